// The questions asked of a list of country ids: at war with a country, and
// the summed land and naval ratings, with an id that has no country and an
// empty list.
#include <gtest/gtest.h>

#include <vector>

#include "country/DiplomacyTestSupport.h"
#include "country/diplomacy/MemberQueries.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"

namespace qz::test {
namespace {

// Country 9 never exists.
constexpr u32 kNoCountry = 9;

class MemberQueries : public DiplomacyTest {
 protected:
  void SetUp() override {
    DiplomacyTest::SetUp();
    // economy, land, territorial, naval, diplomacy
    CreateCountry(1)->ratings = {50.0f, 10.5f, 30.0f, 2.25f, 70.0f};
    CreateCountry(2)->ratings = {60.0f, 4.0f, 40.0f, 7.5f, 80.0f};
    CreateCountry(3)->ratings = {90.0f, 1.25f, 20.0f, 3.0f, 10.0f};
    AddWar({1}, {3});
    RecomputeRelationFlags();
  }
};

TEST_F(MemberQueries, AnyMemberAtWarWithSkipsTheIdsWithoutACountry) {
  struct Case {
    std::vector<u32> members;
    u32 country;
    bool expected;
  };
  const std::vector<Case> cases{
      {{1, 2, kNoCountry}, 3, true},
      {{kNoCountry, 2, 1}, 3, true},  // the country at war comes last
      {{1, 2, kNoCountry}, 2, false},
      {{2, 3}, 1, true},
      {{kNoCountry, 2}, 3, false},
      {{1}, 1, false},  // nobody is at war with itself
      {{}, 3, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnyMemberAtWarWith(c.members, c.country), c.expected) << "country " << c.country;
  }
}

TEST_F(MemberQueries, SumsTakeTheLandAndTheNavalRatings) {
  const std::vector<u32> members{1, kNoCountry, 2};
  EXPECT_DOUBLE_EQ(SumMemberLandRating(members), 14.5);
  EXPECT_DOUBLE_EQ(SumMemberNavalRating(members), 9.75);
  const std::vector<u32> onlyMissing{kNoCountry};
  EXPECT_DOUBLE_EQ(SumMemberLandRating(onlyMissing), 0.0);
  EXPECT_DOUBLE_EQ(SumMemberNavalRating(onlyMissing), 0.0);
  const std::vector<u32> none;
  EXPECT_DOUBLE_EQ(SumMemberLandRating(none), 0.0);
  EXPECT_DOUBLE_EQ(SumMemberNavalRating(none), 0.0);
}

}  // namespace
}  // namespace qz::test

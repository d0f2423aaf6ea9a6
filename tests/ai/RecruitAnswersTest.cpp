// The recruit answers the King keeps while it hands out provinces: kept
// within a scope until forgotten, one country's at a time, and never kept
// outside a scope.
#include <gtest/gtest.h>

#include "ai/king/RecruitAnswers.h"
#include "country/state/GlobalState.h"
#include "military/UnitFixture.h"

namespace qz::test {
namespace {

class RecruitAnswersTest : public UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    GlobalState().fantasy = 1;  // every arm, whatever the unit tables give England
    england->manpower = 50.0f;
    england->treasury = 100000.0f;
    CProvince& p = Use(kCity);
    CityIn(p, 0.0f).SetPopulation(20000.0f);
    p.tax = 9;
    p.owner = england;
    p.controller = england;
  }
  void TearDown() override {
    GlobalState().fantasy = 0;
    UnitFixture::TearDown();
  }
  static constexpr u32 kCity = 12;
};

TEST_F(RecruitAnswersTest, AnAnswerIsKeptInAScopeUntilForgotten) {
  CProvince& p = GetProvince(kCity);
  ASSERT_TRUE(england->CanRecruitArmy(kCity, 0, 0, 0));
  {
    const CRecruitAnswerScope scope;
    EXPECT_TRUE(MayRecruitIn(*england, kCity));
    p.controller = france;  // occupied: nobody recruits there now
    ASSERT_FALSE(england->CanRecruitArmy(kCity, 0, 0, 0));
    EXPECT_TRUE(MayRecruitIn(*england, kCity));
    ForgetRecruitAnswers();
    EXPECT_FALSE(MayRecruitIn(*england, kCity));
    p.controller = england;
    EXPECT_FALSE(MayRecruitIn(*england, kCity));
  }
  // Out of the scope every question is asked afresh.
  EXPECT_TRUE(MayRecruitIn(*england, kCity));
  p.controller = france;
  EXPECT_FALSE(MayRecruitIn(*england, kCity));
}

TEST_F(RecruitAnswersTest, AnotherCountrysQuestionStartsTheAnswersAfresh) {
  CProvince& p = GetProvince(kCity);
  const CRecruitAnswerScope scope;
  EXPECT_TRUE(MayRecruitIn(*england, kCity));
  EXPECT_FALSE(MayRecruitIn(*france, kCity));  // not France's city
  p.controller = france;
  // England's answer was dropped when France asked: asked again, it is no.
  EXPECT_FALSE(MayRecruitIn(*england, kCity));
}

TEST_F(RecruitAnswersTest, TheScopeEndsOnlyWithTheOutermost) {
  CProvince& p = GetProvince(kCity);
  const CRecruitAnswerScope outer;
  {
    const CRecruitAnswerScope inner;
    EXPECT_TRUE(MayRecruitIn(*england, kCity));
  }
  p.controller = france;
  EXPECT_TRUE(MayRecruitIn(*england, kCity));
}

}  // namespace
}  // namespace qz::test

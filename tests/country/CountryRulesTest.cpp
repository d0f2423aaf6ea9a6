// Small rules of the country: the manufactory limit, the temporary monarch
// change, the peace progress of the victory mission, the event bodies and
// the monthly relation drift.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "core/time/GameClock.h"
#include "country/CountryTestSupport.h"
#include "country/diplomacy/DiplomaticMatrix.h"
#include "country/diplomacy/Relations.h"
#include "country/month/CountryEvents.h"
#include "country/object/Country.h"
#include "country/rulers/Monarch.h"
#include "os/system/VirtualTickSource.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::test {
namespace {

class CountryRules : public DatedCountryTest {
 protected:
  void TearDown() override {
    ClearDiplomaticMatrix();
    DatedCountryTest::TearDown();
  }
};

TEST_F(CountryRules, TheManufactoryLimitGrowsWithTheYears) {
  struct Case {
    i32 year;
    u32 country;
    i32 limit;
  };
  const Case cases[] = {
      {1520, 1, 2},  {1500, 3, 2},  {1620, 1, 6},  {1620, 3, 5},  {1699, 7, 7},  {1700, 7, 9},
      {1720, 1, 13}, {1720, 8, 9},  {1720, 10, 9}, {1720, 7, 10}, {1720, 3, 11},
  };
  for (const Case& c : cases) {
    DeleteCountryList();
    CCountry* country = CreateCountry(c.country);
    GameClock()->SetDate({0, 0, c.year});
    EXPECT_EQ(country->GetManufactoryLimit(), c.limit) << c.year << " " << c.country;
  }
}

std::vector<std::pair<i32, std::array<u32, 3>>> MonarchEvents() {
  std::vector<std::pair<i32, std::array<u32, 3>>> found;
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    if (event.GetType() != CQZEVT_SET_MONARCH_VALUES) return;
    const auto* body = BodyOf<CLeaderEventBody>(event);
    found.push_back({body->head.due.DayNumber(), {body->a, body->b, body->c}});
  });
  return found;
}

TEST_F(CountryRules, ATemporaryMonarchChangePostsOneEventNowAndOneDated) {
  CCountry* country = CreateCountry(3);
  country->monarch = std::make_unique<CGeneratedMonarch>();
  country->monarch->adm = 4;
  country->monarch->dip = 12;
  country->monarch->mil = 6;
  country->ChangeMonarchValueTemporarily(1, -9, 6);
  auto events = MonarchEvents();
  ASSERT_EQ(events.size(), 2u);
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events[0].first, 0);
  EXPECT_EQ(events[0].second, (std::array<u32, 3>{4, 18, 6}));
  CGameDate back{0, 6, 1600};
  EXPECT_EQ(events[1].first, back.DayNumber());
  EXPECT_EQ(events[1].second, (std::array<u32, 3>{4, 9, 6}));

  GetScheduler().Clear();
  country->monarch->adm = 3;
  country->ChangeMonarchValueTemporarily(0, 5, 12);
  events = MonarchEvents();
  std::sort(events.begin(), events.end());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].second[0], 1u);
  EXPECT_EQ(events[1].second[0], 3u);

  GetScheduler().Clear();
  country->monarch.reset();
  country->ChangeMonarchValueTemporarily(1, -9, 6);
  EXPECT_TRUE(MonarchEvents().empty());
}

TEST_F(CountryRules, PeaceProgressCountsTheMissionAreasProvincesGained) {
  CCountry* country = CreateCountry(3);
  country->AddPeaceMissionProgress({1, 2});
  EXPECT_FLOAT_EQ(country->missionPercentage, 0.0f);
  for (i32 id : {10, 11, 12, 13}) country->missionArea.AddTail(IntToListValue(id));
  country->AddPeaceMissionProgress({11, 99, 13});
  EXPECT_FLOAT_EQ(country->missionPercentage, 50.5f);
}

TEST_F(CountryRules, ACreateCountryBodyHoldsItsListAfterItsHead) {
  CCreateCountryEvent event(CQZEVT_CREATE_COUNTRY, CObjectId(3, 5), 73, 5, {101, 102, 103});
  EXPECT_EQ(event.GetSize(), 50u);
  EXPECT_EQ(event.GetCount(), 3u);
  const auto at = [&](std::size_t offset) { return ValueAt<u32>(event.GetBodyBytes(), offset); };
  EXPECT_EQ(at(20), 73u);
  EXPECT_EQ(at(24), 5u);
  EXPECT_EQ(at(32), 101u);
  EXPECT_EQ(at(36), 102u);
  EXPECT_EQ(at(40), 103u);
  EXPECT_EQ(event.GetList(), (std::vector<u32>{101, 102, 103}));
  CObjectEvent unit(CQZEVT_SWITCH_ALLEGIANCE, CObjectId(3, 98));
  EXPECT_EQ(unit.GetSize(), 28u);
  EXPECT_TRUE(unit.GetObject().IsNull());
  CLeaderEvent leader(173, CObjectId(3, 1), 1, 2, 3);
  EXPECT_EQ(leader.GetSize(), 32u);
}

class RelationDrift : public CountryRules {
 protected:
  // Both know each other's capitals; cell is the matrix's number for the pair.
  void Pair(CCountry& a, CCountry& k, u32 capitalA, u32 capitalK) {
    a.capital = static_cast<i32>(capitalA);
    k.capital = static_cast<i32>(capitalK);
    used_.push_back(capitalA);
    used_.push_back(capitalK);
    GetProvince(capitalK).Discover(a.GetCountryId());
    GetProvince(capitalA).Discover(k.GetCountryId());
  }
  // The matrix's number for the pair, as the file gives it.
  void Cell(const CCountry& a, const CCountry& k, int value) {
    WriteFile(data_.Path() / "db" / "diplomaticmatrix.csv",
              std::string("x;") + k.GetTag() + ";END\n" + a.GetTag() + ";" + std::to_string(value) + "\nEND\n");
    ASSERT_TRUE(LoadDiplomaticMatrix());
    ASSERT_FLOAT_EQ(DiplomaticMatrixCell(a.GetCountryId(), k.GetCountryId()), static_cast<f32>(value));
  }
};

TEST_F(RelationDrift, AnAlliedPairAboveItsCellDoesNotMove) {
  CCountry* a = CreateCountry(3);
  CCountry* k = CreateCountry(4);
  Pair(*a, *k, 200, 201);
  a->religion.stateReligion = k->religion.stateReligion = 3;
  a->relations->At(4)->value = 100.0f;
  a->relations->At(4)->militaryAlliance = 1;
  k->relations->At(3)->value = 100.0f;
  // Cell 5 by the matrix: its drift is 0.05 + 0.25 - 0.02 = 0.28, held at 0.
  Cell(*a, *k, 5);
  a->UpdateRelationsMonthly();
  EXPECT_FLOAT_EQ(a->relations->At(4)->GetValue(), 100.0f);
  EXPECT_FLOAT_EQ(k->relations->At(3)->GetValue(), 100.0f);
}

TEST_F(RelationDrift, AHostilePairFallsByAtMostFiveTwelfthsOnBothSides) {
  CCountry* a = CreateCountry(3);
  CCountry* k = CreateCountry(4);
  Pair(*a, *k, 200, 201);
  a->religion.stateReligion = k->religion.stateReligion = 3;
  a->relations->At(4)->value = -60.0f;
  a->relations->At(4)->atWar = 1;
  k->relations->At(3)->atWar = 1;
  k->badboy = 16;
  Cell(*a, *k, -3);
  a->UpdateRelationsMonthly();
  EXPECT_FLOAT_EQ(a->relations->At(4)->GetValue(), -60.0f - 0.41666666f);
  EXPECT_FLOAT_EQ(k->relations->At(3)->GetValue(), -60.0f - 0.41666666f);
}

TEST_F(RelationDrift, ACountryWhoseCapitalIsUnknownIsSkipped) {
  CCountry* a = CreateCountry(3);
  CCountry* k = CreateCountry(4);
  k->capital = 202;
  used_.push_back(202);
  a->relations->At(4)->value = -60.0f;
  k->badboy = 30;
  a->UpdateRelationsMonthly();
  EXPECT_FLOAT_EQ(a->relations->At(4)->GetValue(), -60.0f);
  GetProvince(202).Discover(3);
  a->UpdateRelationsMonthly();
  EXPECT_LT(a->relations->At(4)->GetValue(), -60.0f);
}

TEST_F(RelationDrift, ACountryThatKnowsItsOwnCapitalMovesItsRecordTowardItselfToo) {
  CCountry* a = CreateCountry(3);
  a->capital = 200;
  used_.push_back(200);
  GetProvince(200).Discover(3);
  a->religion.stateReligion = 7;  // pagan: no attitude term
  a->badboy = 16;
  // Cell 0, value 0: d = -0.5 - 0.5 = -1.0, held at -5/12.
  a->UpdateRelationsMonthly();
  EXPECT_FLOAT_EQ(a->relations->At(3)->GetValue(), -0.41666666f);
}

}  // namespace
}  // namespace qz::test

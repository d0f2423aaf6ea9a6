// Armies and fleets raised, finished, transferred and lost through the
// country's handlers, with the military's real units behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "country/economy/EconomyHooks.h"
#include "country/handlers/UnitHandlerBodies.h"
#include "country/handlers/UnitLifeHooks.h"
#include "country/requests/RequestBodies.h"
#include "military/UnitFixture.h"
#include "military/units/UnitEventBodies.h"
#include "platform/drawables/DrawList.h"
#include "world/settlements/Construction.h"

namespace qz {
namespace {

constexpr u32 kLifeArmyProvince = 80;
constexpr u32 kLifeFleetProvince = 81;

struct LifeMessage {
  u32 type;
  u32 country;
  u32 province;
};

std::vector<LifeMessage>& LifeMessages() {
  static std::vector<LifeMessage> messages;
  return messages;
}

class UnitLifeTest : public test::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    Use(kLifeArmyProvince);
    Use(kLifeFleetProvince, 5);  // at sea
    GetProvince(kLifeArmyProvince).armyPos = {120, 340};
    GetProvince(kLifeFleetProvince).portPos = {55, 66};
    LifeMessages().clear();
    GetEconomyHooks().postProvinceMessage = [](u32 type, u32 country, const char*, u32 province) {
      LifeMessages().push_back({type, country, province});
    };
  }
  void TearDown() override {
    DeliverKills();
    GetEconomyHooks().postProvinceMessage = nullptr;
    SetDrawList(nullptr);
    UnitFixture::TearDown();
  }

  static CUnit* Made(CNamedObject* object) { return dynamic_cast<CUnit*>(object); }

  // The posted events of a type, in due order.
  static std::vector<std::unique_ptr<CQZEvent>> PostedOfType(u32 type) {
    std::vector<std::unique_ptr<CQZEvent>> kept;
    for (auto& event : Posted()) {
      if (event->GetType() == type) kept.push_back(std::move(event));
    }
    return kept;
  }

  // Delivers every kill event due now (other events due now are dropped);
  // the number delivered.
  static int DeliverKills() {
    int count = 0;
    while (auto event = GetScheduler().PopDueEvent()) {
      if (event->GetType() != CQZEVT_KILL) continue;
      RouteNow(std::move(event));
      ++count;
    }
    return count;
  }
};

TEST_F(UnitLifeTest, ABoughtArmyCostsManpowerAndIsFinishedWhenItsLastArmIsBuilt) {
  england->manpower = 10.0f;
  const CGameDate start(8, 1, 1600);
  const CObjectId id = NewObjectId();
  CUnit* army = Made(england->CreateArmy(kLifeArmyProvince, id, start, 2500, 1500, 9, kNullId, 0, NewObjectId(),
                                         kNullId));
  ASSERT_NE(army, nullptr);
  EXPECT_FLOAT_EQ(england->manpower, 7.0f);  // 2 + 1 + 0
  EXPECT_TRUE(england->unitsUnderConstruction.Contains(army));
  EXPECT_FALSE(england->units.Contains(army));
  EXPECT_FLOAT_EQ(army->morale, 0.5f);
  // The guns take 4 months, the longest of the three.
  const CGameDate end(8, 5, 1600);
  EXPECT_EQ(army->completionDate, end);
  int kinds = 0;
  GetProvince(kLifeArmyProvince).constructions.Each([&](const CConstruction& work) {
    EXPECT_EQ(work.GetKind(), 6);
    EXPECT_EQ(work.endDate, end);
    ++kinds;
  });
  EXPECT_EQ(kinds, 1);
  auto finishes = PostedOfType(CQZEVT_UNIT_FINISH);
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0]->GetBody()->due, end);
  EXPECT_EQ(BodyOf<CUnitFinishBody>(*finishes[0])->flag, 0);
}

TEST_F(UnitLifeTest, ACreatedArmyServesAtOnceWithoutManpowerAndRebelsHaveTheirOwnMorale) {
  england->manpower = 10.0f;
  CUnit* army = Made(england->CreateArmy(kLifeArmyProvince, NewObjectId(), today, 3000, 0, 0, kNullId, 1, kNullId,
                                         kNullId));
  ASSERT_NE(army, nullptr);
  EXPECT_TRUE(england->units.Contains(army));
  EXPECT_FALSE(england->unitsUnderConstruction.Contains(army));
  EXPECT_EQ(army->development, 0);
  EXPECT_TRUE(GetProvince(kLifeArmyProvince).units->Contains(army));
  EXPECT_FLOAT_EQ(england->manpower, 10.0f);
  EXPECT_TRUE(PostedOfType(CQZEVT_UNIT_FINISH).empty());

  CCountry* rebels = CreateCountry(98);
  ASSERT_NE(rebels, nullptr);
  CUnit* rising = Made(rebels->CreateArmy(kLifeArmyProvince, NewObjectId(), today, 1000, 0, 0, kNullId, 1, kNullId,
                                          kNullId));
  ASSERT_NE(rising, nullptr);
  EXPECT_FLOAT_EQ(rising->morale, rebels->GetLandMorale());
}

TEST_F(UnitLifeTest, ABadUnitIdOrProvinceCreatesNothing) {
  const CObjectId taken = NewObjectId();
  ASSERT_NE(england->CreateArmy(kLifeArmyProvince, taken, today, 1000, 0, 0, kNullId, 1, kNullId, kNullId), nullptr);
  const u32 before = static_cast<u32>(england->units.GetCount());
  EXPECT_EQ(england->CreateArmy(kLifeArmyProvince, taken, today, 1000, 0, 0, kNullId, 1, kNullId, kNullId), nullptr);
  EXPECT_EQ(england->CreateArmy(kLifeArmyProvince, kNullId, today, 1000, 0, 0, kNullId, 1, kNullId, kNullId),
            nullptr);
  EXPECT_EQ(england->CreateArmy(kLifeArmyProvince, CountryId(5), today, 1000, 0, 0, kNullId, 1, kNullId, kNullId),
            nullptr);
  EXPECT_EQ(england->CreateFleet(5000, NewObjectId(), today, 1, 0, 0, kNullId, 1, kNullId, kNullId), nullptr);
  EXPECT_EQ(static_cast<u32>(england->units.GetCount()), before);
}

TEST_F(UnitLifeTest, ABoughtArmyWithALeaderIsStillFinishedAndRecorded) {
  england->manpower = 10.0f;
  CUnit* army = Made(england->CreateArmy(kLifeArmyProvince, NewObjectId(), today, 1000, 0, 0, NewObjectId(), 0,
                                         NewObjectId(), kNullId));
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(PostedOfType(CQZEVT_UNIT_FINISH).size(), 1u);
  EXPECT_FLOAT_EQ(england->manpower, 9.0f);
}

TEST_F(UnitLifeTest, AFleetTakesItsLongestShipAndAShipyardMarksItsWork) {
  const CGameDate start(0, 0, 1600);
  CUnit* fleet = Made(england->CreateFleet(kLifeFleetProvince, NewObjectId(), start, 1, 0, 1, kNullId, 0,
                                           NewObjectId(), kNullId));
  ASSERT_NE(fleet, nullptr);
  EXPECT_EQ(fleet->completionDate, CGameDate(0, 9, 1600));  // the warship's 9 months, not the transport's 6
  int kind = 0;
  GetProvince(kLifeFleetProvince).constructions.Each([&](const CConstruction& work) { kind = work.GetKind(); });
  EXPECT_EQ(kind, 7);

  CCity& city = CityIn(GetProvince(kLifeArmyProvince), 1.0f);
  city.SetBuilding(CityBuilding::kShipyard, true);
  Made(england->CreateFleet(kLifeArmyProvince, NewObjectId(), start, 1, 0, 0, kNullId, 0, NewObjectId(), kNullId));
  GetProvince(kLifeArmyProvince).constructions.Each([&](const CConstruction& work) { kind = work.GetKind(); });
  EXPECT_EQ(kind, 13);
}

TEST_F(UnitLifeTest, DeletingAFleetTakesItsArmiesOnceAndCountsTheirMenAsWornAway) {
  CNavalUnit* fleet = Fleet(england, kLifeFleetProvince, 0, 0, 4);
  CLandUnit* first = Army(england, 0, 1000.4f);
  CLandUnit* second = Army(england, 0, 500, 200, 2);
  fleet->Embark(*first);
  fleet->Embark(*second);
  const CObjectId ids[3] = {fleet->GetId(), first->GetId(), second->GetId()};
  england->DeleteUnit(fleet->GetId());
  EXPECT_FLOAT_EQ(england->Losses(kLossAttrition, kInfantry), 1001.0f + 500.0f);
  EXPECT_FLOAT_EQ(england->Losses(kLossAttrition, kCavalry), 200.0f);
  EXPECT_FLOAT_EQ(england->Losses(kLossAttrition, kArtillery), 2.0f);
  EXPECT_TRUE(england->units.IsEmpty());
  england->DeleteUnit(ids[0]);
  england->DeleteUnit(ids[1]);
  EXPECT_FLOAT_EQ(england->Losses(kLossAttrition, kInfantry), 1501.0f);
  EXPECT_EQ(DeliverKills(), 3);
  for (const CObjectId& id : ids) EXPECT_EQ(FindObjectById(id), nullptr);
  england->DeleteUnit(ids[0]);
  EXPECT_EQ(DeliverKills(), 0);
}

TEST_F(UnitLifeTest, OnlyAWipedOutUnitOfTheLocalPlayerIsAnnounced) {
  SetControllerType(1, kControllerLocalHuman);
  CLandUnit* remnant = Army(england, kLifeArmyProvince, 0.4f);
  england->DeleteUnit(remnant->GetId());
  EXPECT_TRUE(LifeMessages().empty());  // 0.4 men count as 1

  CNavalUnit* transports = Fleet(england, kLifeFleetProvince, 0, 0, 3);
  england->DeleteUnit(transports->GetId());
  ASSERT_EQ(LifeMessages().size(), 1u);
  EXPECT_EQ(LifeMessages()[0].type, 124u);
  EXPECT_EQ(LifeMessages()[0].province, kLifeFleetProvince);

  CNavalUnit* french = Fleet(france, kLifeFleetProvince, 0, 0, 3);
  france->DeleteUnit(french->GetId());
  EXPECT_EQ(LifeMessages().size(), 1u);
  SetControllerType(1, kControllerComputer);
}

TEST_F(UnitLifeTest, ADisbandedUnitLeavesNoPictureAndCountsItsMenAsDisbanded) {
  SetDrawList(new CDrawList);
  CLandUnit* lost = Army(england, kLifeArmyProvince, 800);
  england->DeleteUnit(lost->GetId());
  EXPECT_EQ(GetDrawList()->GetCount(), 1);

  CLandUnit* sent = Army(england, kLifeArmyProvince, 1500.7f, 300);
  CPayloadEvent<CObjectOrderBody> disband(CQZEVT_DISBAND_UNIT, CountryId(1));
  disband.Body().object = sent->GetId();
  england->HandleEvent(disband);
  EXPECT_EQ(GetDrawList()->GetCount(), 1);
  EXPECT_FLOAT_EQ(england->Losses(kLossDisband, kInfantry), 1500.0f);
  EXPECT_FLOAT_EQ(england->Losses(kLossDisband, kCavalry), 300.0f);
  EXPECT_TRUE(england->units.IsEmpty());
  CDrawList* list = GetDrawList();
  SetDrawList(nullptr);
  while (const CListCell* cell = list->GetFirst()) list->RemoveAndDelete(CDrawList::RecordOf(cell)->object, 0);
  delete list;
}

TEST_F(UnitLifeTest, ALossOfAnUnknownCauseOrOfNoNumberIsIgnored) {
  CLandUnit* army = Army(england, kLifeArmyProvince, 3000);
  const f32 cases[][2] = {{600.0f, 3.0f}, {std::numeric_limits<f32>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<f32>::infinity(), 1.0f}};
  for (const auto& c : cases) {
    CPayloadEvent<CUnitLossEventBody> loss(CQZEVT_UNITLOSSES, CountryId(1));
    loss.Body().unit = army->GetId();
    loss.Body().amount = c[0];
    loss.Body().cause = static_cast<u8>(c[1]);
    england->HandleEvent(loss);
    EXPECT_FLOAT_EQ(army->infantry, 3000.0f);
  }
  CPayloadEvent<CUnitLossEventBody> loss(CQZEVT_UNITLOSSES, CountryId(1));
  loss.Body().unit = army->GetId();
  loss.Body().amount = 600.0f;
  loss.Body().cause = 1;
  england->HandleEvent(loss);
  EXPECT_FLOAT_EQ(army->infantry, 2400.0f);
}

// --- transfers ---------------------------------------------------------------

struct ArmTransferCase {
  f32 giverShips;
  i32 count;
  f32 giverAfter;
  f32 takerAfter;
};

class UnitTransferTest : public UnitLifeTest, public ::testing::WithParamInterface<ArmTransferCase> {};

TEST_P(UnitTransferTest, OnlyACountTheGiverHoldsMoves) {
  const ArmTransferCase& c = GetParam();
  CNavalUnit* giver = Fleet(england, kLifeFleetProvince, c.giverShips);
  CNavalUnit* taker = Fleet(england, kLifeFleetProvince, 2);
  CPayloadEvent<CArmTransferBody> move(CQZEVT_TRANSFER_WARSHIPS, CountryId(1));
  move.Body().giver = giver->GetId();
  move.Body().taker = taker->GetId();
  move.Body().count = c.count;
  england->HandleEvent(move);
  EXPECT_FLOAT_EQ(giver->warships, c.giverAfter);
  EXPECT_FLOAT_EQ(taker->warships, c.takerAfter);
}

INSTANTIATE_TEST_SUITE_P(Counts, UnitTransferTest,
                         ::testing::Values(ArmTransferCase{5, 3, 2, 5}, ArmTransferCase{4, 5, 4, 2},
                                           ArmTransferCase{4, -1, 4, 2}, ArmTransferCase{4, 0, 4, 2},
                                           ArmTransferCase{4.6f, 4, 0, 6}));

TEST_F(UnitLifeTest, MovedShipsAverageMoraleAndBothFleetsKeepTheEarlierDateAtSea) {
  CNavalUnit* giver = Fleet(england, kLifeFleetProvince, 5);
  CNavalUnit* taker = Fleet(england, kLifeFleetProvince, 2);
  giver->morale = 0.5f;
  taker->morale = 1.0f;
  giver->atSeaSince = CGameDate::FromDayNumber(1000);
  taker->atSeaSince = CGameDate::FromDayNumber(1300);
  CPayloadEvent<CArmTransferBody> move(CQZEVT_TRANSFER_WARSHIPS, CountryId(1));
  move.Body().giver = giver->GetId();
  move.Body().taker = taker->GetId();
  move.Body().count = 3;
  england->HandleEvent(move);
  EXPECT_FLOAT_EQ(taker->morale, 0.7f);
  EXPECT_EQ(giver->atSeaSince.DayNumber(), 1000);
  EXPECT_EQ(taker->atSeaSince.DayNumber(), 1000);
}

TEST_F(UnitLifeTest, ATransferBetweenOneUnitOrWithAnotherCountrysChangesNothing) {
  CLandUnit* own = Army(england, kLifeArmyProvince, 5000);
  CLandUnit* french = Army(france, kLifeArmyProvince, 1000);
  for (const CObjectId& taker : {own->GetId(), french->GetId()}) {
    CPayloadEvent<CArmTransferBody> move(CQZEVT_TRANSFER_INFANTRY, CountryId(1));
    move.Body().giver = own->GetId();
    move.Body().taker = taker;
    move.Body().count = 2;
    england->HandleEvent(move);
  }
  EXPECT_FLOAT_EQ(own->infantry, 5000.0f);
  EXPECT_FLOAT_EQ(french->infantry, 1000.0f);
}

}  // namespace
}  // namespace qz

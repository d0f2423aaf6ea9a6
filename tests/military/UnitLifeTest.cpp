// Armies and fleets raised, finished, transferred and lost through the
// country's handlers, with the military's real units behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/events/CoreEvents.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "country/economy/EconomyHooks.h"
#include "country/handlers/UnitHandlerBodies.h"
#include "country/handlers/UnitLifeHooks.h"
#include "country/requests/RequestBodies.h"
#include "core/KeywordFormatTestSupport.h"
#include "core/keywords/StatementReader.h"
#include "core/packets/Packet.h"
#include "core/packets/PacketLoopback.h"
#include "country/rulers/Monarch.h"
#include "country/state/GlobalState.h"
#include "military/UnitFixture.h"
#include "military/leaders/LeaderManager.h"
#include "military/units/UnitEventBodies.h"
#include "platform/GraphicsTestSupport.h"
#include "platform/drawables/DrawList.h"
#include "world/view/ProvinceSprite.h"
#include "world/settlements/Construction.h"

namespace qz {
namespace {

// Takes units through their life by way of the country that owns them: raised, built, announced,
// worn down, merged, deleted, and put under leaders and rulers. A test calls the country directly
// or hands it an event, then reads back the unit, the country's totals and what the scheduler
// holds. Province messages pass through a hook into one static list, which the set-up empties.
// Deletion has two steps: DeleteUnit takes the unit off the country's list at once, and the object
// goes when its kill event is routed, so tear-down routes the waiting kills before the countries
// go.
constexpr u32 kLifeArmyProvince = 80;
constexpr u32 kLifeFleetProvince = 81;

// Keeps the three arguments of a province message that the tests compare; the hook drops the text
// argument.
struct LifeMessage {
  u32 type;
  u32 country;
  u32 province;
};

// The hook set in SetUp captures nothing, so the list has to be reachable without a capture. Being
// static it outlives a test, and a test that expects a fresh count has to clear it or count on
// from the earlier total.
std::vector<LifeMessage>& LifeMessages() {
  static std::vector<LifeMessage> messages;
  return messages;
}

class UnitLifeTest : public test::UnitFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first: it resets the id space and the scheduler and creates the
    // countries. The provinces are then taken through Use, which notes them so that tear-down puts
    // them back.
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
    // Kills still waiting are routed while the countries exist. The base tear-down deletes the
    // country list and clears the scheduler, and with it the events that would have deleted those
    // units.
    DeliverKills();
    GetEconomyHooks().postProvinceMessage = nullptr;
    // A failed ASSERT leaves a test before its own reset of the draw list, so the global pointer
    // is cleared here as well.
    SetDrawList(nullptr);
    UnitFixture::TearDown();
  }

  // Creation answers with a named object, or null when it refuses. The cast passes a null through,
  // so one check for null covers both a refusal and an object that is no unit.
  static CUnit* Made(CNamedObject* object) { return dynamic_cast<CUnit*>(object); }

  // The posted events of a type, in due order.
  static std::vector<std::unique_ptr<CQZEvent>> PostedOfType(u32 type) {
    // Posted pops the scheduler until it is empty, so events of other types are destroyed here
    // too. A second call finds just what was posted in between; a test can ask for one type per
    // batch of events.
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
    // The event is out of the scheduler before it is routed, so a handler may post more meanwhile,
    // and whatever is due is picked up by this same loop.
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
  // The eighth argument chooses the path. With 0 the army is bought: it costs manpower, waits
  // among the units under construction and gets a finish event. With 1, as in the next test, it
  // serves at once and costs nothing.
  CUnit* army = Made(england->CreateArmy(kLifeArmyProvince, id, start, 2500, 1500, 9, kNullId, 0, NewObjectId(),
                                         kNullId));
  ASSERT_NE(army, nullptr);
  // Each arm is charged in whole thousands by itself: 2500 gives 2, 1500 gives 1 and 9 guns give
  // 0, so 10 falls to 7. Adding the men up first would charge 4 and leave 6.
  EXPECT_FLOAT_EQ(england->manpower, 7.0f);  // 2 + 1 + 0
  EXPECT_TRUE(england->unitsUnderConstruction.Contains(army));
  EXPECT_FALSE(england->units.Contains(army));
  EXPECT_FLOAT_EQ(army->morale, 0.5f);
  // The guns take 4 months, the longest of the three.
  const CGameDate end(8, 5, 1600);
  EXPECT_EQ(army->completionDate, end);
  int kinds = 0;
  // The end date is held in three places: the unit, the province's construction entry and the
  // finish event. They have to agree, so each is compared with the same value. One entry stands
  // for the whole army, not one per arm, which is what the count checks.
  GetProvince(kLifeArmyProvince).constructions.Each([&](const CConstruction& work) {
    EXPECT_EQ(work.GetKind(), 6);
    EXPECT_EQ(work.endDate, end);
    ++kinds;
  });
  EXPECT_EQ(kinds, 1);
  auto finishes = PostedOfType(CQZEVT_UNIT_FINISH);
  ASSERT_EQ(finishes.size(), 1u);
  // Month 1 plus the 4 months of the guns is month 5, on the same day.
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
  // The province's list is filled through the fixture's addUnitToProvince hook, so this shows that
  // creation really placed the unit and did not just list it with the country.
  EXPECT_TRUE(GetProvince(kLifeArmyProvince).units->Contains(army));
  EXPECT_FLOAT_EQ(england->manpower, 10.0f);
  EXPECT_TRUE(PostedOfType(CQZEVT_UNIT_FINISH).empty());

  CCountry* rebels = CreateCountry(98);
  ASSERT_NE(rebels, nullptr);
  CUnit* rising = Made(rebels->CreateArmy(kLifeArmyProvince, NewObjectId(), today, 1000, 0, 0, kNullId, 1, kNullId,
                                          kNullId));
  ASSERT_NE(rising, nullptr);
  // Compared with what the rebel country itself answers, not with a fixed number, so the check
  // holds whatever that country's land morale is. The bought army of the previous test started at
  // 0.5 instead.
  EXPECT_FLOAT_EQ(rising->morale, rebels->GetLandMorale());
}

// A rising is news to the local player (England here): "REVOLT" when it is
// at home, "REVOLTOTHER" naming the controller, or the owner when the rebels
// already hold the province; nothing where nobody holds it. A pirate fleet
// is news only where the local player knows the sea.
TEST_F(UnitLifeTest, RebelArmiesAndPirateFleetsAreAnnouncedToTheLocalPlayer) {
  // Country 1 becomes the local player for this test, and goes back to the computer at its end.
  SetControllerType(1, kControllerLocalHuman);
  CCountry* rebels = CreateCountry(98);
  CCountry* pirates = CreateCountry(96);
  ASSERT_NE(rebels, nullptr);
  ASSERT_NE(pirates, nullptr);
  struct Case {
    CCountry* owner;
    CCountry* controller;
    std::vector<LifeMessage> heard;
  };
  // The controller decides first, and the owner counts when the rebels are in control. France's
  // province under England gives 113 with country 1, and England's under France gives 120 with
  // country 2. With the rebels in control, England's gives 113 but carries the controller's number
  // 98, while France's gives 120 and names the owner, 2.
  const std::vector<Case> cases = {
      {england, england, {{113, 1, kLifeArmyProvince}}},
      {france, england, {{113, 1, kLifeArmyProvince}}},
      {england, rebels, {{113, 98, kLifeArmyProvince}}},
      {france, rebels, {{120, 2, kLifeArmyProvince}}},
      {england, france, {{120, 2, kLifeArmyProvince}}},
      {nullptr, nullptr, {}},
  };
  CProvince& province = GetProvince(kLifeArmyProvince);
  for (const Case& c : cases) {
    LifeMessages().clear();
    province.owner = c.owner;
    province.controller = c.controller;
    ASSERT_NE(rebels->CreateArmy(kLifeArmyProvince, NewObjectId(), today, 1000, 0, 0, kNullId, 1, kNullId, kNullId),
              nullptr);
    // The number of messages is asserted first because the loop indexes the recorded list by the
    // expected length; with fewer messages it would read past the end.
    ASSERT_EQ(LifeMessages().size(), c.heard.size());
    for (std::size_t i = 0; i < c.heard.size(); ++i) {
      EXPECT_EQ(LifeMessages()[i].type, c.heard[i].type);
      EXPECT_EQ(LifeMessages()[i].country, c.heard[i].country);
      EXPECT_EQ(LifeMessages()[i].province, c.heard[i].province);
    }
  }
  // Owner and controller were set by hand, so they are cleared by hand before the countries they
  // point to are deleted.
  province.owner = province.controller = nullptr;

  LifeMessages().clear();
  // The same fleet is raised twice, and the one thing changed in between is that country 1 gets to
  // know the sea province. The silence here and the single message afterwards therefore depend on
  // that knowledge alone.
  ASSERT_NE(pirates->CreateFleet(kLifeFleetProvince, NewObjectId(), today, 2, 0, 0, kNullId, 1, kNullId, kNullId),
            nullptr);
  EXPECT_TRUE(LifeMessages().empty());
  Know(kLifeFleetProvince, 1);
  ASSERT_NE(pirates->CreateFleet(kLifeFleetProvince, NewObjectId(), today, 2, 0, 0, kNullId, 1, kNullId, kNullId),
            nullptr);
  ASSERT_EQ(LifeMessages().size(), 1u);
  EXPECT_EQ(LifeMessages()[0].type, 114u);
  EXPECT_EQ(LifeMessages()[0].country, 1u);
  EXPECT_EQ(LifeMessages()[0].province, kLifeFleetProvince);
  SetControllerType(1, kControllerComputer);
}

TEST_F(UnitLifeTest, ABadUnitIdOrProvinceCreatesNothing) {
  // This id is used up by the first army, which has to succeed: the refusal of the second then
  // comes from the id and not from the other arguments, which are the same.
  const CObjectId taken = NewObjectId();
  ASSERT_NE(england->CreateArmy(kLifeArmyProvince, taken, today, 1000, 0, 0, kNullId, 1, kNullId, kNullId), nullptr);
  const u32 before = static_cast<u32>(england->units.GetCount());
  EXPECT_EQ(england->CreateArmy(kLifeArmyProvince, taken, today, 1000, 0, 0, kNullId, 1, kNullId, kNullId), nullptr);
  EXPECT_EQ(england->CreateArmy(kLifeArmyProvince, kNullId, today, 1000, 0, 0, kNullId, 1, kNullId, kNullId),
            nullptr);
  // An id made for a country is refused for an army, just as the null id and the taken one are.
  EXPECT_EQ(england->CreateArmy(kLifeArmyProvince, CountryId(5), today, 1000, 0, 0, kNullId, 1, kNullId, kNullId),
            nullptr);
  EXPECT_EQ(england->CreateFleet(5000, NewObjectId(), today, 1, 0, 0, kNullId, 1, kNullId, kNullId), nullptr);
  // The count is checked besides the null answers, since a refused unit could still have been
  // linked into the country's list. The fleet for province 5000 is covered by it too.
  EXPECT_EQ(static_cast<u32>(england->units.GetCount()), before);
}

TEST_F(UnitLifeTest, ABoughtArmyWithALeaderIsStillFinishedAndRecorded) {
  england->manpower = 10.0f;
  // The seventh argument names a leader for whom the test makes no object. The purchase must still
  // run to its end: one finish event, and 1000 men charged as 1 manpower, from 10 to 9.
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
  // The lambda overwrites kind for each entry, so with the single work expected here it ends as
  // that work's kind.
  GetProvince(kLifeFleetProvince).constructions.Each([&](const CConstruction& work) { kind = work.GetKind(); });
  EXPECT_EQ(kind, 7);

  // The second fleet is raised in the land province, whose city has a shipyard, and its work is
  // marked 13 where the sea province gave 7.
  CCity& city = CityIn(GetProvince(kLifeArmyProvince), 1.0f);
  city.SetBuilding(CityBuilding::kShipyard, true);
  Made(england->CreateFleet(kLifeArmyProvince, NewObjectId(), start, 1, 0, 0, kNullId, 0, NewObjectId(), kNullId));
  GetProvince(kLifeArmyProvince).constructions.Each([&](const CConstruction& work) { kind = work.GetKind(); });
  // The variable still held 7 from the first fleet, so a missing construction entry would fail
  // here and not pass by accident.
  EXPECT_EQ(kind, 13);
}

TEST_F(UnitLifeTest, DeletingAFleetTakesItsArmiesOnceAndCountsTheirMenAsWornAway) {
  CNavalUnit* fleet = Fleet(england, kLifeFleetProvince, 0, 0, 4);
  // Province 0 leaves an army unplaced, since the fixture moves a unit just when the number is not
  // 0. Both armies then go straight aboard.
  CLandUnit* first = Army(england, 0, 1000.4f);
  CLandUnit* second = Army(england, 0, 500, 200, 2);
  fleet->Embark(*first);
  fleet->Embark(*second);
  // The ids are copied now because the objects are gone once their kills are delivered, and the
  // checks after that can use nothing but ids.
  const CObjectId ids[3] = {fleet->GetId(), first->GetId(), second->GetId()};
  england->DeleteUnit(fleet->GetId());
  // The men aboard are rounded up to whole men: 1000.4 counts as 1001, and with the second army's
  // 500 the total is 1501.
  EXPECT_FLOAT_EQ(england->Losses(kLossAttrition, kInfantry), 1001.0f + 500.0f);
  EXPECT_FLOAT_EQ(england->Losses(kLossAttrition, kCavalry), 200.0f);
  EXPECT_FLOAT_EQ(england->Losses(kLossAttrition, kArtillery), 2.0f);
  EXPECT_TRUE(england->units.IsEmpty());
  // Until the kills are routed the objects can still be found by id. Deleting the fleet or an army
  // again in that time must neither count the men twice nor post another kill: the infantry lost
  // stays at 1501, and three kills come out for three units.
  england->DeleteUnit(ids[0]);
  england->DeleteUnit(ids[1]);
  EXPECT_FLOAT_EQ(england->Losses(kLossAttrition, kInfantry), 1501.0f);
  EXPECT_EQ(DeliverKills(), 3);
  for (const CObjectId& id : ids) EXPECT_EQ(FindObjectById(id), nullptr);
  // With the object gone the id finds nothing, and the call passes without posting a kill.
  england->DeleteUnit(ids[0]);
  EXPECT_EQ(DeliverKills(), 0);
}

TEST_F(UnitLifeTest, OnlyAWipedOutUnitOfTheLocalPlayerIsAnnounced) {
  SetControllerType(1, kControllerLocalHuman);
  CLandUnit* remnant = Army(england, kLifeArmyProvince, 0.4f);
  england->DeleteUnit(remnant->GetId());
  EXPECT_TRUE(LifeMessages().empty());  // 0.4 men count as 1

  // A fleet of nothing but transports is announced although it has 3 ships, unlike the remnant
  // army, whose fraction of a man is enough to keep the message away.
  CNavalUnit* transports = Fleet(england, kLifeFleetProvince, 0, 0, 3);
  england->DeleteUnit(transports->GetId());
  ASSERT_EQ(LifeMessages().size(), 1u);
  EXPECT_EQ(LifeMessages()[0].type, 124u);
  EXPECT_EQ(LifeMessages()[0].province, kLifeFleetProvince);

  CNavalUnit* french = Fleet(france, kLifeFleetProvince, 0, 0, 3);
  france->DeleteUnit(french->GetId());
  // The list was not cleared, so it still holds the one English message; the same loss on the
  // French side added none.
  EXPECT_EQ(LifeMessages().size(), 1u);
  SetControllerType(1, kControllerComputer);
}

TEST_F(UnitLifeTest, ADisbandedUnitLeavesNoPictureAndCountsItsMenAsDisbanded) {
  SetDrawList(new CDrawList);
  CLandUnit* lost = Army(england, kLifeArmyProvince, 800);
  england->DeleteUnit(lost->GetId());
  // The lost army's picture is the one entry, and it is the mark the disbanding below is measured
  // against: the count has to stay at 1.
  EXPECT_EQ(GetDrawList()->GetCount(), 1);

  CLandUnit* sent = Army(england, kLifeArmyProvince, 1500.7f, 300);
  CPayloadEvent<CObjectOrderBody> disband(CQZEVT_DISBAND_UNIT, CountryId(1));
  disband.Body().object = sent->GetId();
  england->HandleEvent(disband);
  EXPECT_EQ(GetDrawList()->GetCount(), 1);
  // Disbanded men are rounded down, 1500.7 to 1500, whereas men lost by wear with their fleet are
  // rounded up.
  EXPECT_FLOAT_EQ(england->Losses(kLossDisband, kInfantry), 1500.0f);
  EXPECT_FLOAT_EQ(england->Losses(kLossDisband, kCavalry), 300.0f);
  EXPECT_TRUE(england->units.IsEmpty());
  CDrawList* list = GetDrawList();
  // The global pointer is cleared first, so GetDrawList no longer hands out the list while its
  // pictures are deleted one by one and the list after them.
  SetDrawList(nullptr);
  while (const CListCell* cell = list->GetFirst()) list->RemoveAndDelete(CDrawList::RecordOf(cell)->object, 0);
  delete list;
}

// A sunk fleet leaves the picture of a sinking ship (type 1, action 24,
// direction 1, the fleet's culture and level) where it was drawn; the
// picture fades and leaves the draw list after 180 clock ticks, so that the
// map keeps no wrecks for the rest of the game.
TEST_F(UnitLifeTest, ASunkFleetLeavesASinkingPictureThatFadesAway) {
  SetDrawList(new CDrawList);
  CNavalUnit* fleet = Fleet(england, kLifeFleetProvince, 0, 0, 3);
  // Copied before the deletion, because the culture and level expected of the picture are those of
  // the fleet's own map sprite.
  const CSpriteKeys before = fleet->GetMapSprite()->GetKeys();
  england->DeleteUnit(fleet->GetId());
  CDrawList* list = GetDrawList();
  ASSERT_EQ(list->GetCount(), 1);
  auto* picture = dynamic_cast<CFadingUnitSprite*>(CDrawList::RecordOf(list->GetFirst())->object);
  ASSERT_NE(picture, nullptr);
  const CSpriteKeys keys = picture->GetKeys();
  EXPECT_EQ(keys.type, 1);
  EXPECT_EQ(keys.action, 24);
  EXPECT_EQ(keys.direction, 1);
  EXPECT_EQ(keys.culture, before.culture);
  EXPECT_EQ(keys.level, before.level);
  // The ticks add up inside the picture: 179 leave it standing, and 1 more reaches the limit of
  // 180.
  test::TickEvent most(179), last(1);
  EXPECT_EQ(picture->HandleEvent(most), kNotConsumed);
  // The answer only asks the caller to remove and delete the picture. Here the test is the caller,
  // so the picture is still listed and the loop below deletes it.
  EXPECT_EQ(picture->HandleEvent(last), kRemoveAndDelete);
  SetDrawList(nullptr);
  while (const CListCell* cell = list->GetFirst()) list->RemoveAndDelete(CDrawList::RecordOf(cell)->object, 0);
  delete list;
}

TEST_F(UnitLifeTest, ALossOfAnUnknownCauseOrOfNoNumberIsIgnored) {
  CLandUnit* army = Army(england, kLifeArmyProvince, 3000);
  // Each pair is an amount and a cause. The first has a good amount with an unknown cause, 3; the
  // other two have causes that are accepted elsewhere but amounts that are not finite.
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
  // The same amount with cause 1 is taken, 3000 less 600, which shows that the events above were
  // turned down for their values and not for their form.
  EXPECT_FLOAT_EQ(army->infantry, 2400.0f);
}

// --- transfers ---------------------------------------------------------------

struct ArmTransferCase {
  f32 giverShips;
  i32 count;
  f32 giverAfter;
  // The taker starts with 2 ships in every case, so a 2 here means that nothing moved.
  f32 takerAfter;
};

// The base is already a gtest fixture, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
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

// With 5 ships, giving 3 leaves 2 and makes the taker 2 + 3 = 5. Asking 5 of 4, or a count of -1
// or 0, moves nothing. A strength of 4.6 can give up to 5: asking 4 leaves the giver 0, not 0.6,
// and asking 6 is refused with the 4.6 untouched.
INSTANTIATE_TEST_SUITE_P(Counts, UnitTransferTest,
                         ::testing::Values(ArmTransferCase{5, 3, 2, 5}, ArmTransferCase{4, 5, 4, 2},
                                           ArmTransferCase{4, -1, 4, 2}, ArmTransferCase{4, 0, 4, 2},
                                           ArmTransferCase{4.6f, 4, 0, 6},
                                           // A merge moves the strength rounded up; the
                                           // giver keeps nothing and loses nobody.
                                           ArmTransferCase{4.6f, 5, 0, 7}, ArmTransferCase{4.6f, 6, 4.6f, 2}));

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
  // Morale is weighted by ships: 2 at 1.0 and 3 at 0.5 make 3.5 over 5 ships, which is 0.7. A
  // plain average would give 0.75.
  EXPECT_FLOAT_EQ(taker->morale, 0.7f);
  EXPECT_EQ(giver->atSeaSince.DayNumber(), 1000);
  // The taker's date goes back from day 1300 to 1000, so a merge cannot make ships look fresher
  // from port than they are.
  EXPECT_EQ(taker->atSeaSince.DayNumber(), 1000);
}

TEST_F(UnitLifeTest, ATransferBetweenOneUnitOrWithAnotherCountrysChangesNothing) {
  CLandUnit* own = Army(england, kLifeArmyProvince, 5000);
  CLandUnit* french = Army(france, kLifeArmyProvince, 1000);
  // The first round names one army as both giver and taker, the second gives to a French one; both
  // must leave the strengths alone.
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

// --- leaders and rulers --------------------------------------------------------

class RulerLifeTest : public UnitLifeTest {
 protected:
  void SetUp() override {
    UnitLifeTest::SetUp();
    CreateLeaderManager();
  }
  void TearDown() override {
    // Units and countries go before the leader manager, the reverse of the set-up. The base
    // tear-down then routes kills and deletes the countries once more, and has nothing left to do.
    DeliverKills();
    DeleteCountryList();
    DestroyLeaderManager();
    UnitLifeTest::TearDown();
  }
  // The start is read from today when the event is built, so a test that moves the date must do it
  // first. The end in 1600 is what the event states, not when a generated leader dies once he has
  // a command.
  static std::unique_ptr<CQZEvent> LeaderCreation(u32 country, const CObjectId& id, u32 category) {
    LeaderValues values;
    values.rank = 25;
    values.category = category;
    values.id = id;
    values.name = "Pedro";
    values.start = today;
    values.end = CGameDate(0, 0, 1600);
    return std::make_unique<CCreateLeaderEvent>(CQZEVT_CREATE_LEADER, CountryId(country), values);
  }
  // Unit and leader are named by id alone, so both have to be known to the receiver before this
  // event is handled.
  static std::unique_ptr<CQZEvent> Activation(u32 country, const CObjectId& unit, const CObjectId& leader) {
    auto event = std::make_unique<CPayloadEvent<CLeaderToUnitBody>>(CQZEVT_ACTIVATE_LEADER, CountryId(country));
    event->Body().unit = unit;
    event->Body().leader = leader;
    return event;
  }
};

TEST_F(RulerLifeTest, AGeneratedLeaderTakesCommandForTwelveYearsAndAConquistadorBringsAColonist) {
  today = CGameDate(2, 2, 1550);
  CLandUnit* army = Army(england, kLifeArmyProvince, 1000);
  const CObjectId leaderId(4712, 700);
  england->HandleEvent(*LeaderCreation(1, leaderId, leader_category::kConquistador));
  england->colonists = 5.5f;
  england->HandleEvent(*Activation(1, army->GetId(), leaderId));
  ASSERT_EQ(army->Leaders().size(), 1u);
  EXPECT_EQ(army->Leaders()[0]->GetId(), leaderId);
  // One colonist on top of 5.5 would make 6.5, so the test sees both the gain and the limit.
  EXPECT_FLOAT_EQ(england->colonists, 6.0f);  // held to the limit of 6
  auto deaths = PostedOfType(CQZEVT_KILL_LEADER);
  ASSERT_EQ(deaths.size(), 1u);
  // Twelve years from the activation in 1550, although the leader's own values end in 1600.
  EXPECT_EQ(deaths[0]->GetBody()->due, CGameDate(2, 2, 1562));
  // Reading the posted events took this one out of the scheduler, so the test hands it to the
  // country itself.
  england->HandleEvent(*deaths[0]);
  EXPECT_TRUE(army->Leaders().empty());
  EXPECT_EQ(LeaderFromId(leaderId), nullptr);
}

TEST_F(RulerLifeTest, AHistoricalLeaderLeavesTheLeaderTableForHisUnit) {
  test::TextFile file(
      R"(historicalleader = { id = { type = 4712 id = 710 } name = "Gonzalo" category = 1
      startdate = { year = 1500 month = january day = 1 } deathdate = { year = 1515 month = january day = 1 } } })");
  CStatementReader reader(file.Path(), "r");
  ASSERT_EQ(england->leaderTable.Read(reader), 0);
  ASSERT_EQ(england->leaderTable.GetCount(), 1u);
  CHistoricalLeader* leader = england->leaderTable.At(0);
  leader->SetOwner(england);
  CLandUnit* army = Army(england, kLifeArmyProvince, 1000);
  england->HandleEvent(*Activation(1, army->GetId(), leader->GetId()));
  // Activation moves him: he leaves the table as he joins the army, so he is not held in two
  // places.
  EXPECT_EQ(england->leaderTable.GetCount(), 0u);
  ASSERT_EQ(army->Leaders().size(), 1u);
  EXPECT_STREQ(army->Leaders()[0]->GetName(), "Gonzalo");
  // No death is posted for him on taking command, unlike the generated leader, who gets one twelve
  // years on.
  EXPECT_TRUE(PostedOfType(CQZEVT_KILL_LEADER).empty());
  // Killed in command, he leaves his army and the game.
  const CObjectId gonzalo = army->Leaders()[0]->GetId();
  CPayloadEvent<COneIdBody> kill(CQZEVT_KILL_LEADER, CountryId(1));
  kill.Body().id = gonzalo;
  england->HandleEvent(kill);
  EXPECT_TRUE(army->Leaders().empty());
  EXPECT_EQ(LeaderFromId(gonzalo), nullptr);
}

TEST_F(RulerLifeTest, ARulerCrownedOnTheFirstDayIsNotAnnounced) {
  std::vector<u32> said;
  // The hook's lambda captures nothing and reaches the local vector through this static pointer,
  // which is set anew on each run because a static is initialised just once.
  static std::vector<u32>* sink = nullptr;
  sink = &said;
  GetEconomyHooks().postGameMessage = [](u32 type, u32, u32, const char*, const char*) { sink->push_back(type); };
  // The start of the game is set to the current date, and this is the condition that keeps the
  // accession quiet.
  GlobalState().startDate = today;
  england->major = 1;
  test::TextFile file(
      R"(historicalmonarch = { id = { type = 4712 id = 720 } name = "Henry" MIL = 7 DIP = 6 ADM = 5
      startdate = { year = 1500 month = january day = 1 } deathdate = { year = 1530 month = january day = 1 } } })");
  CStatementReader reader(file.Path(), "r");
  ASSERT_EQ(england->monarchTable.Read(reader), 0);
  CPayloadEvent<CAccessionBody> crown(CQZEVT_ACTIVATE_MONARCH, CountryId(1));
  // Kind and number together are the id given in the text, 4712 and 720, by which the monarch is
  // found in the table.
  crown.Body().leaderKind = 4712;
  crown.Body().leaderNumber = 720;
  crown.Body().country = 1;
  england->HandleEvent(crown);
  ASSERT_TRUE(england->monarch);
  EXPECT_STREQ(england->GetRulerName(), "Henry");
  EXPECT_EQ(england->monarchTable.GetCount(), 0u);
  EXPECT_TRUE(said.empty());
  // Taken away before the test returns, as the hook writes to a vector that ends with it.
  GetEconomyHooks().postGameMessage = nullptr;
}

// A client is sent what the host decided: a revolt's army, a leader made and
// put at the head of an army, a new ruler and an army changing sides.
TEST_F(RulerLifeTest, AClientGivenTheHostsEventsEndsWithItsUnitsLeadersAndRuler) {
  CCountry* rebels = CreateCountry(98);
  ASSERT_NE(rebels, nullptr);
  CLoopbackPair pair;
  pair.Install();
  // The receiving side must act as a client, so the router is told that this is not the host.
  GetRouterHooks().isHost = [] { return false; };
  const CObjectId rising(4712, 900);
  const CObjectId royal(4712, 901);
  const CObjectId captain(4712, 902);
  std::vector<std::unique_ptr<CQZEvent>> sent;
  const auto army = [](u32 country, const CObjectId& id, u32 infantry) {
    auto event = std::make_unique<CPayloadEvent<CArmyBody>>(CQZEVT_CREATE_ARMY, CountryId(country));
    event->Body().province = kLifeArmyProvince;
    event->Body().army = id;
    event->Body().infantry = infantry;
    return event;
  };
  // The order matters: the activation needs both the royal army and the captain, and the change of
  // sides comes last so that the captain is already in command when his army goes over.
  sent.push_back(army(98, rising, 4000));
  sent.push_back(army(1, royal, 6000));
  sent.push_back(LeaderCreation(1, captain, leader_category::kGeneral));
  sent.push_back(Activation(1, royal, captain));
  LeaderValues ruler;
  ruler.id = CObjectId(4712, 903);
  ruler.name = "Henry";
  ruler.category = leader_category::kMonarch;
  sent.push_back(std::make_unique<CCreateMonarchEvent>(CQZEVT_CREATE_MONARCH, CountryId(1), ruler,
                                                       std::array<u32, 3>{6, 7, 8}));
  // Sent to country 98, which gains the army, and not to England, which loses it.
  auto turn = std::make_unique<CPayloadEvent<CObjectOrderBody>>(CQZEVT_SWITCH_ALLEGIANCE, CountryId(98));
  turn->Body().object = royal;
  sent.push_back(std::move(turn));
  for (const auto& event : sent) pair.Local().Send(CPacketEvent::MakePacket(*event)->Message());
  // Two armies, the leader, his activation, the monarch and the change of sides make 6. Receiving
  // does not finish the work; the events take effect when the scheduler routes them.
  EXPECT_EQ(pair.Remote().ReceiveAll(), 6u);
  GetScheduler().RouteAllDue();

  // Looked up by the ids the sender chose, so this also shows that the ids came through the
  // packets unchanged.
  CUnit* risen = UnitFromId(rising);
  CUnit* turned = UnitFromId(royal);
  ASSERT_NE(risen, nullptr);
  ASSERT_NE(turned, nullptr);
  EXPECT_TRUE(rebels->units.Contains(risen));
  EXPECT_TRUE(GetProvince(kLifeArmyProvince).units->Contains(risen));
  EXPECT_TRUE(rebels->units.Contains(turned));
  EXPECT_FALSE(england->units.Contains(turned));
  EXPECT_EQ(turned->GetOwner(), rebels);
  // The captain stays at the head of the army when it changes owner.
  ASSERT_EQ(turned->Leaders().size(), 1u);
  EXPECT_EQ(turned->Leaders()[0]->GetId(), captain);
  ASSERT_TRUE(england->monarch);
  EXPECT_STREQ(england->GetRulerName(), "Henry");
  // The first of the three values sent, 6, is the military one.
  EXPECT_EQ(england->monarch->mil, 6);
  GetRouterHooks().isHost = nullptr;
}

}  // namespace
}  // namespace qz

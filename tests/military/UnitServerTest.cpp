// The unit server: the timing of a march, replacing and appending
// destinations, cancels, refused steps, boarding, galleys off shore and the
// monthly pass.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <optional>
#include <string>

#include "ServerFixture.h"
#include "core/KeywordFormatTestSupport.h"
#include "core/base/GameRand.h"
#include "core/events/EventTrust.h"
#include "core/events/Router.h"
#include "core/keywords/StatementReader.h"
#include "country/object/CountryHooks.h"
#include "core/events/Scheduler.h"
#include "core/time/ClockEvents.h"
#include "military/units/UnitEventBodies.h"
#include "military/units/UnitRecords.h"
#include "world/rules/PathSearch.h"

namespace qz::test {
namespace {

// A road west to east: plains, plains, forest, plains; a side road from
// the start to another plain.
constexpr u32 kStart = 1101, kPlains = 1102, kForest = 1103, kEnd = 1104, kSide = 1105;

class UnitServerTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    Place(kStart, 0, 0);
    Place(kPlains, 0, 10);
    Place(kForest, 1, 20);
    Place(kEnd, 0, 30);
    Place(kSide, 0, -10);
    Link({{kStart, kPlains}, {kPlains, kForest}, {kForest, kEnd}, {kStart, kSide}});
  }
  void TearDown() override {
    GetPathSearchHooks() = saved_;
    ServerFixture::TearDown();
  }
  PathSearchHooks saved_ = GetPathSearchHooks();
};

TEST_F(UnitServerTest, ThreeThousandFootMarchOverPlainsForestAndPlainsIn15And22And15Days) {
  CLandUnit* army = Army(england, kStart, 3000);
  const CGameDate start = today;
  server.AddDestination(*army, kEnd, 1);
  ASSERT_EQ(army->Path(), (std::vector<u32>{kPlains, kForest, kEnd}));
  EXPECT_EQ(ArmedSteps(), 1);
  std::vector<std::pair<u32, i32>> arrivals;
  for (int day = 0; day < 60; ++day) {
    const u32 before = army->GetLocation();
    Advance(1);
    if (army->GetLocation() != before) arrivals.emplace_back(army->GetLocation(), DaysSince(start));
  }
  const std::vector<std::pair<u32, i32>> expected = {{kPlains, 15}, {kForest, 37}, {kEnd, 52}};
  EXPECT_EQ(arrivals, expected);
  EXPECT_TRUE(army->Path().empty());
  EXPECT_EQ(ArmedSteps(), 0);
}

TEST_F(UnitServerTest, ANewDestinationEqualToTheLocationCancelsTheMove) {
  CLandUnit* army = Army(england, kStart, 3000);
  server.AddDestination(*army, kEnd, 1);
  Advance(3);
  server.AddDestination(*army, kStart, 1);
  EXPECT_TRUE(army->Path().empty());
  EXPECT_EQ(ArmedSteps(), 0);
  Advance(30);
  EXPECT_EQ(army->GetLocation(), kStart);
  // Standing still, the same order searches from the location and finds
  // nothing to do.
  server.AddDestination(*army, kStart, 1);
  EXPECT_TRUE(army->Path().empty());
}

TEST_F(UnitServerTest, AppendingKeepsTheRunningStep) {
  CLandUnit* army = Army(england, kStart, 3000);
  server.AddDestination(*army, kPlains, 1);
  const CQZEvent* step = army->pendingStep;
  const CGameDate due = army->stepDue;
  Advance(5);
  server.AddDestination(*army, kEnd, 0);
  EXPECT_EQ(army->Path(), (std::vector<u32>{kPlains, kForest, kEnd}));
  EXPECT_EQ(army->pendingStep, step);
  EXPECT_EQ(army->stepDue, due);
  EXPECT_EQ(ArmedSteps(), 1);
}

TEST_F(UnitServerTest, ANewFirstStepDisarmsThePendingOneAndStepsFromToday) {
  CLandUnit* army = Army(england, kStart, 3000);
  server.AddDestination(*army, kEnd, 1);
  Advance(5);
  server.AddDestination(*army, kSide, 1);
  EXPECT_EQ(army->Path(), (std::vector<u32>{kSide}));
  EXPECT_EQ(ArmedSteps(), 1);
  int disarmed = 0;
  GetScheduler().ForEachEvent([&disarmed](CQZEvent& e) {
    if (e.GetType() == CQZEVT_UNNAMED_57 && e.GetBody()->receiver.IsNull()) ++disarmed;
  });
  EXPECT_EQ(disarmed, 1);
  EXPECT_EQ(army->stepStart, today);
  EXPECT_EQ(army->stepDue.DayNumber() - today.DayNumber(), 15);
  Advance(15);
  EXPECT_EQ(army->GetLocation(), kSide);
}

TEST_F(UnitServerTest, TheSameFirstStepKeepsItsTiming) {
  CLandUnit* army = Army(england, kStart, 3000);
  server.AddDestination(*army, kEnd, 1);
  const CQZEvent* step = army->pendingStep;
  const CGameDate due = army->stepDue;
  Advance(5);
  server.AddDestination(*army, kForest, 1);
  EXPECT_EQ(army->Path(), (std::vector<u32>{kPlains, kForest}));
  EXPECT_EQ(army->pendingStep, step);
  EXPECT_EQ(army->stepDue, due);
}

TEST_F(UnitServerTest, AStepOfNoDaysTakesOne) {
  GetPathSearchHooks().stepTime = [](const CUnit*, const CProvince&, const CProvince&, const CNeighbourRecord&) {
    return 0;
  };
  CLandUnit* army = Army(england, kStart, 3000);
  server.AddDestination(*army, kPlains, 1);
  EXPECT_EQ(army->stepDue.DayNumber() - today.DayNumber(), 1);
  Advance(1);
  EXPECT_EQ(army->GetLocation(), kPlains);
}

// A computer player's orders inside a day, one province after another, as
// the host of a networked game takes them: their paths reach the unit only
// after the day's other events (here: a hold). Each is laid on the path the
// one before gave, and the march is timed as if the paths had come at once.
TEST_F(UnitServerTest, OrdersWhosePathsComeLaterAreLaidOnEachOtherAndTheMarchIsTimed) {
  for (const bool held : {false, true}) {
    GetScheduler().Clear();
    CLandUnit* army = Army(england, kStart, 3000);
    const CGameDate start = today;
    {
      std::optional<CHostDecisionHold> hold;
      if (held) hold.emplace();
      server.AddDestination(*army, kPlains, 1);
      server.AddDestination(*army, kForest, 0);
      server.AddDestination(*army, kEnd, 0);
      EXPECT_EQ(army->Path().empty(), held);
    }
    RouteDue();
    EXPECT_EQ(army->Path(), (std::vector<u32>{kPlains, kForest, kEnd})) << held;
    EXPECT_EQ(ArmedSteps(), 1) << held;
    EXPECT_EQ(army->stepDue.DayNumber() - start.DayNumber(), 15) << held;
    std::vector<std::pair<u32, i32>> arrivals;
    for (int day = 0; day < 60; ++day) {
      const u32 before = army->GetLocation();
      Advance(1);
      if (army->GetLocation() != before) arrivals.emplace_back(army->GetLocation(), DaysSince(start));
    }
    EXPECT_EQ(arrivals, (std::vector<std::pair<u32, i32>>{{kPlains, 15}, {kForest, 37}, {kEnd, 52}})) << held;
    england->units.Remove(army);
    delete army;
  }
}

// A halt given before the held order's path has come stops that order too.
TEST_F(UnitServerTest, AHaltAfterAHeldOrderStopsIt) {
  CLandUnit* army = Army(england, kStart, 3000);
  {
    const CHostDecisionHold hold;
    server.AddDestination(*army, kEnd, 1);
    server.CancelMove(*army);
  }
  RouteDue();
  EXPECT_TRUE(army->Path().empty());
  EXPECT_EQ(ArmedSteps(), 0);
  Advance(20);
  EXPECT_EQ(army->GetLocation(), kStart);
}

// A networked host takes the day's orders at its end: here a march ordered
// inside the day reaches the army only after a battle began there (its
// step disarmed by the stop). A battle going on stops the army again, the
// path gone; an army the battle has left meanwhile marches on, its first
// step timed from the day the path came.
TEST_F(UnitServerTest, AHeldMarchThatReachesAnArmyStoppedByABattleStopsOrMarchesOn) {
  for (const bool fighting : {true, false}) {
    GetScheduler().Clear();
    CLandUnit* army = Army(england, kStart, 3000);
    CNamedObject battle("battle");
    {
      const CHostDecisionHold hold;
      server.AddDestination(*army, kEnd, 1);
      army->CombatStarted(&battle, 1);
      if (!fighting) army->CombatEnded(&battle);
    }
    EXPECT_EQ(ArmedSteps(), 0) << fighting;
    RouteDue();
    if (fighting) {
      EXPECT_TRUE(army->Path().empty());
      EXPECT_EQ(ArmedSteps(), 0);
      army->CombatEnded(&battle);
    } else {
      EXPECT_EQ(army->Path(), (std::vector<u32>{kPlains, kForest, kEnd}));
      EXPECT_EQ(ArmedSteps(), 1);
    }
    Advance(15);
    EXPECT_EQ(army->GetLocation(), fighting ? kStart : kPlains) << fighting;
    england->units.Remove(army);
    delete army;
  }
}

// An army five days into a march ordered inside a day, saved and read
// back: the block holds the ten days left and reads back to the same bytes,
// and the army read takes its step on the same day.
TEST_F(UnitServerTest, AnArmyInMidMoveFromHeldOrdersReadsBackTheSameBytes) {
  CLandUnit* army = Army(england, kStart, 3000);
  {
    const CHostDecisionHold hold;
    server.AddDestination(*army, kPlains, 1);
    server.AddDestination(*army, kEnd, 0);
  }
  RouteDue();
  Advance(5);
  const auto written = [](const CUnit& unit) {
    std::unique_ptr<CListNode> tree(WriteCountryUnit(unit));
    return tree ? WrittenNode(*tree) : std::string();
  };
  const std::string first = written(*army);
  EXPECT_NE(first.find("movetime = 10 "), std::string::npos) << first;
  EXPECT_NE(first.find("movement = { 1102 1103 1104 }"), std::string::npos) << first;
  TextFile file("landunit = " + first);
  CStatementReader reader(file.Path(), "r");
  reader.SetCurrentObject(england);
  ASSERT_EQ(reader.ReadStatement(), 1);
  ASSERT_EQ(GetCountryHooks().readUnit(*england, false, reader), 0);
  const CUnit* read = static_cast<CUnit*>(CTypedPtrList<CNamedObject>::ValueOf(england->units.GetLast()));
  ASSERT_NE(read, army);
  EXPECT_EQ(written(*read), first);
  EXPECT_EQ(read->stepDue, army->stepDue);
}

TEST_F(UnitServerTest, AnOwnedProvinceUnknownAndBarredIsRevealedAndTheMoveCancelled) {
  const struct {
    bool owned;
    bool revealed;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    GetScheduler().Clear();
    CLandUnit* army = Army(england, kStart, 3000);
    server.AddDestination(*army, kForest, 1);
    GetProvince(kPlains).knownBy[1] = 0;
    GetProvince(kPlains).owner = c.owned ? france : nullptr;
    Advance(15);
    EXPECT_EQ(army->GetLocation(), kStart);
    EXPECT_TRUE(army->Path().empty());
    int discoveries = 0;
    GetScheduler().ForEachEvent([&](CQZEvent& e) {
      const auto* body = BodyOf<CUnitWordBody>(e);
      if (e.GetType() == CQZEVT_DISCOVERPROVINCE && body && body->word == kPlains) ++discoveries;
    });
    for (const SentEvent& s : Sent(CQZEVT_DISCOVERPROVINCE)) discoveries += s.Word(20) == kPlains ? 1 : 0;
    EXPECT_EQ(discoveries > 0, c.revealed) << c.owned;
    Know(kPlains, 1);
    GetProvince(kPlains).owner = nullptr;
    army->MoveToProvince(kStart);
  }
}

// A retreating army whose next step is barred looks for a refuge. Its
// only one is a sea where its country's fleet, in a battle, has room by
// count but may take nobody aboard: the order to it is dropped, and the army,
// with nowhere to go, is deleted rather than left on a path no step takes.
TEST_F(UnitServerTest, ARetreatingArmyThatCannotReachItsRefugeIsDeleted) {
  constexpr u32 kSea = 1106;
  Place(kSea, 5, 20).area = 139;
  Link({{kStart, kPlains}, {kPlains, kForest}, {kForest, kEnd}, {kStart, kSide}, {kStart, kSea}});
  CNavalUnit* fleet = Fleet(england, kSea, 5);
  CNamedObject battle("battle");
  fleet->CombatStarted(&battle, 1);
  CLandUnit* army = Army(england, kStart, 3000);
  army->retreating = 1;
  const CObjectId armyId = army->GetId();
  ASSERT_TRUE(server.AddDestination(*army, kPlains, 1));
  for (const u32 barred : {kPlains, kSide}) {
    GetProvince(barred).knownBy[1] = 0;
    GetProvince(barred).owner = france;
  }
  Advance(15);
  const std::vector<SentEvent> deleted = Sent(CQZEVT_UNITDELETE);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].Id(20), armyId);
  EXPECT_EQ(ArmedSteps(), 0);
  fleet->CombatEnded(&battle);
}

TEST_F(UnitServerTest, DeletedAndUnfinishedUnitsTakeNoOrder) {
  CLandUnit* army = Army(england, kStart, 3000);
  auto event = std::make_unique<CUnitEvent<CAddDestinationBody>>(CQZEVT_UNITMOVE_ADD_DEST, kUnitServerId);
  event->Body().unit = army->GetId();
  event->Body().province = kEnd;
  event->Body().flag = 1;
  army->development = 1;
  server.OnEvent(*event);
  EXPECT_TRUE(army->Path().empty());
  army->development = 0;
  army->deleted = 1;
  server.OnEvent(*event);
  EXPECT_TRUE(army->Path().empty());
  army->deleted = 0;
  server.OnEvent(*event);
  EXPECT_EQ(army->Path().size(), 3u);
}

TEST_F(UnitServerTest, ADeletedUnitLeavesNoArmedStep) {
  CLandUnit* army = Army(england, kStart, 3000);
  server.AddDestination(*army, kEnd, 1);
  ASSERT_EQ(ArmedSteps(), 1);
  england->units.Remove(army);
  delete army;
  EXPECT_EQ(ArmedSteps(), 0);
  Advance(20);
}

// An army of 8,000 steps onto a sea zone where the roomiest fleet has room
// for 5 regiments: 5,000 board, the other 3,000 split off first.
TEST_F(UnitServerTest, AnArmyTooLargeForTheRoomiestFleetBoardsWhatFits) {
  constexpr u32 kSea = 1106;
  Place(kSea, 5, 20).area = 139;
  Link({{kStart, kSea}});
  CNavalUnit* small = Fleet(england, kSea, 3);
  CNavalUnit* roomy = Fleet(england, kSea, 5);
  CLandUnit* army = Army(england, kStart, 8000);
  server.BoardFleets(kSea, *army);
  const std::vector<SentEvent> created = Sent(CQZEVT_CREATE_ARMY);
  ASSERT_EQ(created.size(), 1u);
  const CObjectId newArmy = created[0].Id(52);
  const std::vector<SentEvent> infantry = Sent(CQZEVT_TRANSFER_INFANTRY);
  ASSERT_EQ(infantry.size(), 1u);
  EXPECT_EQ(infantry[0].Id(20), army->GetId());
  EXPECT_EQ(infantry[0].Id(28), newArmy);
  EXPECT_EQ(infantry[0].Word(36), 3000u);
  // The 5,000 board the roomiest fleet; the 3,000 split off, made at once
  // by the country, are offered to the next fleet with room.
  const std::vector<SentEvent> boarding = Sent(CQZEVT_UNITMOVE);
  ASSERT_EQ(boarding.size(), 2u);
  EXPECT_EQ(boarding[0].receiver, army->GetId());
  EXPECT_EQ(boarding[0].Id(24), roomy->GetId());
  EXPECT_EQ(boarding[1].receiver, newArmy);
  EXPECT_EQ(boarding[1].Id(24), small->GetId());
}

// The landing is timed from the sea where the carrying fleet lies: 3,000
// foot (pace 2) landing on a plain with no port take trunc(1.0 x 30 / 2) =
// 15 days, as a march over it would.
TEST_F(UnitServerTest, AnArmyAboardLandsInTheDaysOfTheStepFromItsFleetsSea) {
  constexpr u32 kSea = 1106, kShore = 1109;
  Place(kSea, 5, 20).area = 139;
  Place(kShore, 0, 30);
  Link({{kStart, kSea}, {kSea, kShore}});
  CNavalUnit* fleet = Fleet(england, kSea, 5);
  CLandUnit* army = Army(england, kStart, 3000);
  server.AddDestination(*army, kSea, 1);
  for (int day = 0; day < 40 && army->carrier == nullptr; ++day) Advance(1);
  ASSERT_EQ(army->carrier, fleet);
  ASSERT_EQ(army->GetLocation(), 0u);
  const CGameDate start = today;
  server.AddDestination(*army, kShore, 1);
  ASSERT_EQ(army->Path(), (std::vector<u32>{kShore}));
  EXPECT_EQ(army->stepDue.DayNumber() - start.DayNumber(), 15);
  Advance(14);
  EXPECT_EQ(army->carrier, fleet);
  Advance(1);
  EXPECT_EQ(army->GetLocation(), kShore);
  EXPECT_EQ(army->carrier, nullptr);
}

TEST_F(UnitServerTest, GalleysOffShoreFounderOutsideTheShelteredSeas) {
  constexpr u32 kSeaA = 1107, kSeaB = 1108;
  Place(kSeaA, 5, 40).area = 139;
  Place(kSeaB, 5, 50).area = 139;
  Link({{kSeaA, kSeaB}});
  const struct {
    i32 region;
    bool losses;
  } cases[] = {{12, true}, {40, false}, {43, false}, {44, false}};
  for (const auto& c : cases) {
    GetScheduler().Clear();
    GetProvince(kSeaB).region = c.region;
    CNavalUnit* fleet = Fleet(england, kSeaA, 0, 10);
    server.AddDestination(*fleet, kSeaB, 1);
    // The host alone draws them, from its own stream.
    LocalRand().Seed(7);
    i32 expected = 0;
    for (int i = 0; i < 10; ++i) expected += LocalRoll() % 100 < 20 ? 1 : 0;
    ASSERT_GT(expected, 0);
    LocalRand().Seed(7);
    Advance(30);
    const std::vector<SentEvent> losses = Sent(CQZEVT_UNITSIZELOSSES);
    if (!c.losses) {
      EXPECT_TRUE(losses.empty()) << c.region;
      continue;
    }
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_FLOAT_EQ(std::bit_cast<f32>(losses[0].Word(28)), 0.0f);
    EXPECT_FLOAT_EQ(std::bit_cast<f32>(losses[0].Word(32)), static_cast<f32>(expected));
  }
}

TEST_F(UnitServerTest, TheMonthDeletesAnIdleRetreatingUnitAndTellsOthersOfMorale) {
  CLandUnit* fleeing = Army(england, kStart, 3000);
  fleeing->retreating = 1;
  CLandUnit* resting = Army(england, kStart, 3000);
  // Out of its own lands an army recovers towards full morale: 0.5 + 0.3.
  resting->exiled = 1;
  resting->morale = 0.5f;
  server.MonthlyPass();
  const std::vector<SentEvent> deleted = Sent(CQZEVT_UNITDELETE);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].Id(20), fleeing->GetId());
  EXPECT_EQ(deleted[0].receiver, CountryId(1));
  const std::vector<SentEvent> morale = Sent(CQZEVT_SET_RETREAT_MORALE);
  ASSERT_EQ(morale.size(), 1u);
  EXPECT_EQ(morale[0].receiver, resting->GetId());
  EXPECT_FLOAT_EQ(std::bit_cast<f32>(morale[0].Word(20)), 0.8f);
}

// The month reaches the server inside the month's routing; its pass waits
// in the queue, addressed to the server, so that what it sends comes after
// the month on every machine.
TEST_F(UnitServerTest, TheMonthsPassIsQueuedBehindTheMonth) {
  CLandUnit* fleeing = Army(england, kStart, 3000);
  fleeing->retreating = 1;
  CDateChangeEvent month(CQZEVT_TIMER_MONTH, today);
  server.OnEvent(month);
  EXPECT_TRUE(Sent(CQZEVT_UNITDELETE).empty());
  u32 queued = 0;
  GetScheduler().ForEachEvent([&queued](CQZEvent& event) {
    if (event.GetType() == CQZEVT_TIMER_MONTH && event.GetBody()->receiver == kUnitServerId) ++queued;
  });
  EXPECT_EQ(queued, 1u);
  CDateChangeEvent pass(CQZEVT_TIMER_MONTH, today);
  pass.GetBody()->receiver = kUnitServerId;
  server.OnEvent(pass);
  EXPECT_EQ(Sent(CQZEVT_UNITDELETE).size(), 1u);
}

TEST(UnitServerTrust, TheStepAndThePacificationAreTheHostsOwnAndMoveOrdersAreChecked) {
  EXPECT_EQ(GetTrustRule(CQZEVT_UNNAMED_57), TrustRule::kNobody);
  EXPECT_EQ(GetTrustRule(CQZEVT_PACIFY_NATIVE), TrustRule::kNobody);
  EXPECT_EQ(GetTrustRule(CQZEVT_UNITMOVE_ADD_DEST), TrustRule::kHostRequest);
  EXPECT_EQ(GetTrustRule(CQZEVT_REQUEST_TRANSFER_INFANTRY), TrustRule::kHostRequest);
}

}  // namespace
}  // namespace qz::test

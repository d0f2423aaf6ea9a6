// The host's unit requests: what a transfer moves, the detachments, the
// siege and cover forces, merges, and the fix of an overloaded fleet. The
// country's handlers of the executed events come later, so these tests read
// the events that went out.
#include <gtest/gtest.h>

#include <bit>
#include <memory>

#include "ServerFixture.h"
#include "core/events/Router.h"
#include "game/HostRequestDispatcher.h"
#include "country/requests/RequestBodies.h"
#include "military/servers/UnitRequests.h"
#include "military/units/UnitEventBodies.h"

namespace qz::test {
namespace {

// Unit requests are handed straight to the host's handler, and the events that come out are
// checked by type, order and amount. A request is built as an event with a body naming one or two
// units and an amount, then executed, and the test reads what was sent. The overload tests work on
// a fleet that carries more than it can hold and call its fix directly. Two of them hold the
// host's decisions back, so there the scheduler's queue is popped by hand and nothing in it is
// applied.
constexpr u32 kHere = 1111;

class UnitRequestsTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    Place(kHere, 0, 0);
  }
  // Runs the request at once, without routing it through the scheduler. Requests about a single
  // unit leave the second id null and the amount zero. Merges have their own body type, so the
  // merge tests build their events themselves.
  static void Request(u32 type, const CObjectId& first, const CObjectId& second = kNullId, u32 amount = 0) {
    auto event = std::make_unique<CPayloadEvent<CUnitRequestBody>>(type, CObjectId{IdKind::kHostManager, 1});
    event->Body().first = first;
    event->Body().second = second;
    event->Body().amount = amount;
    ExecuteUnitRequest(*event);
  }
  // The amounts of the transfers that went out, in order.
  static std::vector<std::pair<u32, u32>> Transfers() {
    std::vector<std::pair<u32, u32>> seen;
    for (const SentEvent& s : Sent()) {
      // The range test relies on the transfer types being numbered in one run from infantry to
      // galleys; a type inserted between them would be picked up here too. The amount is the word
      // at 36, behind the ids of the giving unit at 20 and the taking unit at 28.
      if (s.type >= CQZEVT_TRANSFER_INFANTRY && s.type <= CQZEVT_TRANSFER_GALLEYS) seen.emplace_back(s.type, s.Word(36));
    }
    return seen;
  }
};

TEST_F(UnitRequestsTest, AskingForTooMuchOfAnArmMovesItAll) {
  CLandUnit* army = Army(england, kHere, 1500);
  CLandUnit* other = Army(england, kHere, 1000);
  const struct {
    u32 asked;
    // Taking 400 leaves 1,100 men and stands as asked. Taking 600 would leave only 900, so all
    // 1,500 go. Requests beyond the strength are cut down to it, up to the largest u32.
    u32 moved;
  } cases[] = {{600, 1500}, {400, 400}, {5000, 1500}, {0xFFFFFFFFu, 1500}};
  for (const auto& c : cases) {
    // The check takes the amount by reference and rewrites it, so each case needs its own copy.
    u32 amount = c.asked;
    EXPECT_TRUE(CheckTransfer(CQZEVT_REQUEST_TRANSFER_INFANTRY, army, other, amount));
    EXPECT_EQ(amount, c.moved) << c.asked;
  }
  CNavalUnit* fleet = Fleet(england, kHere, 6);
  CNavalUnit* second = Fleet(england, kHere, 2);
  // Ships are not cut down as men are: asking for 7 of 6 is refused outright, while asking for
  // exactly 6 passes.
  u32 ships = 7;
  EXPECT_FALSE(CheckTransfer(CQZEVT_REQUEST_TRANSFER_WARSHIPS, fleet, second, ships));
  ships = 6;
  EXPECT_TRUE(CheckTransfer(CQZEVT_REQUEST_TRANSFER_WARSHIPS, fleet, second, ships));
  // The executed request must send the corrected amount, 1,500, and not the 600 it was given.
  Request(CQZEVT_REQUEST_TRANSFER_INFANTRY, army->GetId(), other->GetId(), 600);
  EXPECT_EQ(Transfers(), (std::vector<std::pair<u32, u32>>{{CQZEVT_TRANSFER_INFANTRY, 1500}}));
}

TEST_F(UnitRequestsTest, TransfersAndMergesNeedTwoDistinctUnitsOfOneOwnerKindAndPlace) {
  constexpr u32 kElsewhere = 1112;
  Place(kElsewhere, 0, 10);
  CLandUnit* army = Army(england, kHere, 5000);
  CLandUnit* french = Army(france, kHere, 5000);
  CLandUnit* away = Army(england, kElsewhere, 5000);
  CNavalUnit* fleet = Fleet(england, kHere, 5);
  // Each partner breaks one condition: the army itself, another owner, another province, another
  // kind of unit. Nothing clears the scheduler between rounds, so the single check after the loop
  // covers them all.
  for (const CUnit* other : std::vector<const CUnit*>{army, french, away, fleet}) {
    Request(CQZEVT_REQUEST_TRANSFER_INFANTRY, army->GetId(), other->GetId(), 2000);
    auto merge = std::make_unique<CPayloadEvent<CMergeUnitsBody>>(CQZEVT_REQUEST_MERGE, CObjectId{IdKind::kHostManager, 1});
    merge->Body().kept = army->GetId();
    merge->Body().merged = other->GetId();
    ExecuteUnitRequest(*merge);
  }
  EXPECT_TRUE(Sent().empty());
}

TEST_F(UnitRequestsTest, AMergeMovesEverythingThenDisbandsTheSource) {
  CLandUnit* kept = Army(england, kHere, 5000);
  CLandUnit* merged = Army(england, kHere, 3000, 1000, 8);
  auto merge = std::make_unique<CPayloadEvent<CMergeUnitsBody>>(CQZEVT_REQUEST_MERGE, CObjectId{IdKind::kHostManager, 1});
  merge->Body().kept = kept->GetId();
  merge->Body().merged = merged->GetId();
  ExecuteUnitRequest(*merge);
  std::vector<u32> types;
  for (const SentEvent& s : Sent()) types.push_back(s.type);
  // The order matters: the disbanding has to come after the transfers, or the men and leaders
  // would have no unit left to come from.
  EXPECT_EQ(types, (std::vector<u32>{CQZEVT_TRANSFER_INFANTRY, CQZEVT_TRANSFER_CAVALRY, CQZEVT_TRANSFER_ARTILLERY,
                                     CQZEVT_TRANSFER_ALL_LEADERS, CQZEVT_DISBAND_UNIT}));
  EXPECT_EQ(Transfers()[2].second, 8u);
}

TEST_F(UnitRequestsTest, WarshipDetachmentsTakeAQuarterUpToTen) {
  const struct {
    f32 warships;
    int created;
    u32 detached;
  } cases[] = {{4, 0, 0}, {20, 1, 5}, {40, 1, 10}, {60, 1, 10}};
  // A quarter of 4 is a single ship, and no fleet is created for it. A quarter of 60 would be 15,
  // which the limit cuts to 10.
  for (const auto& c : cases) {
    // Drops the events of the case before, which would otherwise be counted again.
    GetScheduler().Clear();
    CNavalUnit* fleet = Fleet(england, kHere, c.warships);
    Request(CQZEVT_REQUEST_CREATE_WARSHIPS_DETACHMENT, fleet->GetId());
    EXPECT_EQ(static_cast<int>(Sent(CQZEVT_CREATE_FLEET).size()), c.created) << c.warships;
    if (c.created == 0) continue;
    EXPECT_EQ(Transfers(), (std::vector<std::pair<u32, u32>>{{CQZEVT_TRANSFER_WARSHIPS, c.detached}}));
  }
}

TEST_F(UnitRequestsTest, ALandDetachmentTakesAQuarterOfTheFootAndATenthOfTheHorse) {
  CLandUnit* army = Army(england, kHere, 20000, 3000);
  Request(CQZEVT_REQUEST_CREATE_DETACHMENT, army->GetId());
  ASSERT_EQ(Sent(CQZEVT_CREATE_ARMY).size(), 1u);
  // A quarter of 20,000 foot would be 5,000, so the limit of 4,000 already applies here; the 300
  // horse are a plain tenth of 3,000.
  EXPECT_EQ(Transfers(),
            (std::vector<std::pair<u32, u32>>{{CQZEVT_TRANSFER_INFANTRY, 4000}, {CQZEVT_TRANSFER_CAVALRY, 300}}));
  GetScheduler().Clear();
  CLandUnit* large = Army(england, kHere, 40000, 30000);
  Request(CQZEVT_REQUEST_CREATE_DETACHMENT, large->GetId());
  // Both limits apply: 10,000 foot are cut to 4,000 and 3,000 horse to 1,000.
  EXPECT_EQ(Transfers(),
            (std::vector<std::pair<u32, u32>>{{CQZEVT_TRANSFER_INFANTRY, 4000}, {CQZEVT_TRANSFER_CAVALRY, 1000}}));
}

// At a fortress of level 2 the siege force is 12,000 men.
TEST_F(UnitRequestsTest, TheSiegeForceOfALevelTwoFortressIsTwelveThousand) {
  CityIn(GetProvince(kHere), 2.0f);
  GetUnitHooks().combatKind = [](const CNamedObject*) { return 4; };
  CNamedObject siege("siege");
  CLandUnit* small = Army(france, kHere, 10000);
  CLandUnit* large = Army(france, kHere, 12000, 12000);
  small->CombatStarted(&siege, 1);
  large->CombatStarted(&siege, 1);
  // Without this the empty result below could mean that the army was not besieging at all, rather
  // than that its 10,000 men fall short of 12,000.
  ASSERT_TRUE(small->IsBesieging());
  Request(CQZEVT_REQUEST_DETACH_SIEGE_FORCE, small->GetId());
  EXPECT_TRUE(Sent().empty());
  Request(CQZEVT_REQUEST_DETACH_SIEGE_FORCE, large->GetId());
  // The 12,000 come out of 24,000 men, 6,000 from each arm. The artillery transfer goes out even
  // with an amount of zero.
  EXPECT_EQ(Transfers(), (std::vector<std::pair<u32, u32>>{{CQZEVT_TRANSFER_INFANTRY, 6000},
                                                          {CQZEVT_TRANSFER_CAVALRY, 6000},
                                                          {CQZEVT_TRANSFER_ARTILLERY, 0}}));
  GetScheduler().Clear();
  // The cover force is half of it: 6,000 of the 10,000.
  Request(CQZEVT_REQUEST_DETACH_COVER_FORCE, small->GetId());
  EXPECT_EQ(Transfers()[0], (std::pair<u32, u32>{CQZEVT_TRANSFER_INFANTRY, 6000}));
  // The siege is a local object whose address both armies were given, so they leave the combat
  // before it is destroyed.
  small->CombatEnded(&siege);
  large->CombatEnded(&siege);
}

// Fleet A carries 6 regiments on room for 4 (4 warships).
class OverloadTest : public UnitRequestsTest {
 protected:
  void SetUp() override {
    UnitRequestsTest::SetUp();
    constexpr u32 kSea = 1113;
    Place(kSea, 5, 20).area = 139;
    a = Fleet(england, kSea, 4);
    b = Fleet(england, kSea, 4);
    first = Army(england, kHere, 4000);
    second = Army(england, kHere, 2000);
    a->Embark(*first);
    a->Embark(*second);
    // The thirds expected by the tests come from these two numbers: 2 of 6 regiments are too many.
    // A failure here keeps the test body from running.
    ASSERT_EQ(WholeCargo(*a), 6);
    ASSERT_EQ(WholeCapacity(*a), 4);
  }
  CNavalUnit* a = nullptr;
  CNavalUnit* b = nullptr;
  CLandUnit* first = nullptr;
  CLandUnit* second = nullptr;
};

TEST_F(OverloadTest, TheExcessShareMovesIntoTheFirstArmyOfARoomyFleet) {
  CLandUnit* target = Army(england, kHere, 1000);
  b->Embark(*target);
  // The other fleet has room for 4 and carries 1, so the 2 excess regiments fit. Shares are
  // truncated to whole men.
  FixFleetOverload(*a, b);
  // A third of each army moves: 1,333 of 4,000 and 666 of 2,000.
  const std::vector<SentEvent> infantry = Sent(CQZEVT_TRANSFER_INFANTRY);
  ASSERT_EQ(infantry.size(), 2u);
  EXPECT_EQ(infantry[0].Word(36), 1333u);
  EXPECT_EQ(infantry[1].Word(36), 666u);
  EXPECT_EQ(infantry[0].Id(28), target->GetId());
  EXPECT_TRUE(Sent(CQZEVT_UNITLOSSES).empty());
}

TEST_F(OverloadTest, AnEmptyRoomyFleetFirstGetsAnArmy) {
  FixFleetOverload(*a, b);
  const std::vector<SentEvent> created = Sent(CQZEVT_CREATE_ARMY_ON_FLEET);
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].receiver, CountryId(1));
  EXPECT_EQ(created[0].Id(52), b->GetId());
  EXPECT_EQ(created[0].Word(68) + created[0].Word(72) + created[0].Word(76), 0u);
  // No men move in the same call; the new army is created empty.
  EXPECT_TRUE(Sent(CQZEVT_TRANSFER_INFANTRY).empty());
}

TEST_F(OverloadTest, WithoutRoomElsewhereTheArmiesAboardTakeLossesAndTheFixEnds) {
  // Without warships the second fleet has no room, though it is still passed as the candidate.
  b->warships = 0;
  FixFleetOverload(*a, b);
  const std::vector<SentEvent> losses = Sent(CQZEVT_UNITLOSSES);
  ASSERT_FALSE(losses.empty());
  // The first round: a third of 4 and of 2 regiments, in men.
  EXPECT_EQ(losses[0].Id(20), first->GetId());
  // Losses travel as the bits of a float and keep their fraction, about 1,333.33, unlike the whole
  // men of a transfer.
  EXPECT_NEAR(std::bit_cast<f32>(losses[0].Word(28)), 4000.0f / 3.0f, 0.5f);
  EXPECT_NEAR(std::bit_cast<f32>(losses[1].Word(28)), 2000.0f / 3.0f, 0.5f);
  // The country applies each round's losses, so the armies shrink round by
  // round until they fit, and the fix ends.
  EXPECT_LE(WholeCargo(*a), WholeCapacity(*a));
  EXPECT_LT(losses.size(), 20u);
}

// While the host's decisions wait for the day's end the losses are not
// applied at once; one round is taken, a third of 4 and of 2 regiments,
// and not the same third again round after round.
TEST_F(OverloadTest, WhileDecisionsWaitOneRoundOfLossesIsTaken) {
  b->warships = 0;
  {
    const CHostDecisionHold hold;
    FixFleetOverload(*a, b);
  }
  std::vector<std::pair<CObjectId, f32>> losses;
  while (auto event = GetScheduler().PopDueEvent()) {
    if (event->GetType() != CQZEVT_UNITLOSSES) continue;
    const auto* body = BodyOf<CUnitLossesBody>(*event);
    ASSERT_NE(body, nullptr);
    losses.emplace_back(body->unit, body->amount);
  }
  // One event for each army aboard makes exactly one round.
  ASSERT_EQ(losses.size(), 2u);
  EXPECT_EQ(losses[0].first, first->GetId());
  EXPECT_NEAR(losses[0].second, 4000.0f / 3.0f, 0.5f);
  EXPECT_EQ(losses[1].first, second->GetId());
  EXPECT_NEAR(losses[1].second, 2000.0f / 3.0f, 0.5f);
  // The popped events were never applied, so the cargo is unchanged.
  EXPECT_EQ(WholeCargo(*a), 6);
}

// A ship moved while the decisions wait is not yet gone when the fix would
// look: the fix is asked for behind the move, to run once it is applied.
TEST_F(OverloadTest, WhileDecisionsWaitAShipMoveAsksForTheFixBehindIt) {
  {
    const CHostDecisionHold hold;
    Request(CQZEVT_REQUEST_TRANSFER_WARSHIPS, a->GetId(), b->GetId(), 1);
  }
  std::vector<u32> types;
  std::vector<std::unique_ptr<CQZEvent>> queued;
  while (auto event = GetScheduler().PopDueEvent()) {
    types.push_back(event->GetType());
    // Keeping the events alive keeps the body pointer taken from the second one valid below.
    queued.push_back(std::move(event));
  }
  ASSERT_EQ(types, (std::vector<u32>{CQZEVT_TRANSFER_WARSHIPS, CQZEVT_REQUEST_TRANSFER_OVERLOAD_FIX}));
  const auto* again = BodyOf<CUnitRequestBody>(*queued[1]);
  ASSERT_NE(again, nullptr);
  // The fix names the giving fleet first and the receiving one second, the same order as in the
  // ship move.
  EXPECT_EQ(again->first, a->GetId());
  EXPECT_EQ(again->second, b->GetId());
  EXPECT_EQ(queued[1]->GetBody()->receiver, (CObjectId{IdKind::kHostManager, host_manager::kAll}));
}

}  // namespace
}  // namespace qz::test

// The day of battle with known tables and seeded dice: the losses of a
// phase, the phases' lengths, breaking and retreating, the rout in Europe,
// decisive victories and god mode.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CombatFixture.h"
#include "core/events/AgentNotices.h"
#include "core/events/EventTypes.h"
#include "country/object/CountryTable.h"
#include "country/rulers/Leader.h"
#include "platform/sound/SoundPattern.h"
#include "support/TestSupport.h"

namespace qz::test {
namespace {

// Fights small battles with known tables and checks what a day, a phase, a retreat or an ending
// does to both sides. Battle takes the attacker first; a test then lets Days pass or calls one
// step on the combat or a side directly. The outcome is read from the sides' fields, the units, or
// the events sent. Tests call SendOutgoingPackets before the part they measure, so that Results
// and Sent leave out the events of the battle's start. Notice hooks, the host hook and the
// controller type are put back after use, as they outlive the battle.
class CombatDayTest : public CombatFixture {
 protected:
  // 201 is the battlefield and 202 the linked neighbour that tests name as the place to retreat
  // to.
  void SetUp() override {
    CombatFixture::SetUp();
    Field(201, 0, 0);
    Field(202, 0, 10);
    Link({{201, 202}});
  }
  // The result events of the days so far: fire flag, men, morale, attacker.
  struct Result {
    u32 fire;
    f32 men;
    f32 morale;
    bool attacker;
  };
  // The fields are read at fixed byte offsets, so a change to the event's layout has to be
  // followed here. A day on which neither side breaks gives two results, one for each side.
  static std::vector<Result> Results() {
    std::vector<Result> results;
    for (const SentEvent& e : Sent(CQZEVT_COMBAT_RESULT)) {
      results.push_back({e.Word(28), ValueAt<f32>(e.bytes.data(), 32), ValueAt<f32>(e.bytes.data(), 36),
                         e.bytes[40] != 0});
    }
    return results;
  }
};

TEST_F(CombatDayTest, APhaseCostsFactorTimesStrengthTimesAFifthEachDay) {
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  CLandUnit* b = Soldiers(france, 201, 8000.0f);
  CCombat* combat = Battle(*a, *b);
  ASSERT_NE(combat, nullptr);
  ASSERT_TRUE(combat->firePhase);
  const CCombatSide& att = combat->Attacker();
  const CCombatSide& def = combat->Defender();
  const CCombatTables& t = CombatTables();
  // A side's loss comes from the other side's die and strength: England loses by France's roll and
  // France's 8,000 men. The morale loss uses the same die but no strength.
  EXPECT_FLOAT_EQ(att.menLoss, t.Casualty(2, def.die) * 8000.0f * 0.2f);
  EXPECT_FLOAT_EQ(att.moraleLoss, t.MoraleFactor(2, def.die) * 0.2f);
  EXPECT_FLOAT_EQ(def.menLoss, t.Casualty(2, att.die) * 10000.0f * 0.2f);
  // Both sides shrink during the three days, yet each day must cost the attacker this same amount:
  // the losses are not worked out again from the smaller armies within a phase.
  const f32 dayLoss = att.menLoss;
  GetScheduler().SendOutgoingPackets();
  Days(3);
  std::vector<Result> results = Results();
  ASSERT_EQ(results.size(), 6u);
  for (const Result& r : results) {
    EXPECT_EQ(r.fire, 1u);
    if (r.attacker) { EXPECT_FLOAT_EQ(r.men, dayLoss); }
  }
  EXPECT_NEAR(a->infantry, 10000.0f - 3 * dayLoss, 1.0f);
}

TEST_F(CombatDayTest, TheFirstPhaseLastsFourDaysAndTheOthersFive) {
  CCombatTables tables = KnownTables();
  for (int c = 0; c < kCombatColumns; ++c) {
    // Entries 16 and up of each column's 32 are the morale factors; column 1, row 2 is 32 + 16 + 2
    // = 50. At 0 neither side can break and cut the battle short.
    for (int r = 0; r < kCombatRows; ++r) tables.results[c * 32 + 16 + r] = 0.0f;  // nobody breaks
  }
  SetCombatTables(tables);
  CLandUnit* a = Soldiers(england, 201, 50000.0f);
  CLandUnit* b = Soldiers(france, 201, 50000.0f);
  Battle(*a, *b);
  GetScheduler().SendOutgoingPackets();
  Days(14);
  std::vector<u32> phases;
  for (const Result& r : Results()) {
    // Only the attacker's results are kept, so that each day counts once: 4 of fire, 5 of shock
    // and 5 of fire make the 14.
    if (r.attacker) phases.push_back(r.fire);
  }
  const std::vector<u32> expected = {1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
  EXPECT_EQ(phases, expected);
}

// One man a side has too little fire under these factors, and the choice is made as the battle
// starts: shock is on before any day has passed.
TEST_F(CombatDayTest, WithoutFirePowerABattleIsFoughtInShockAlone) {
  SetLandFactors(0.05f, 1.0f, 0.0f, 0.0f);
  CLandUnit* a = Soldiers(england, 201, 1.0f);
  CLandUnit* b = Soldiers(france, 201, 1.0f);
  CCombat* combat = Battle(*a, *b);
  ASSERT_NE(combat, nullptr);
  EXPECT_FALSE(combat->HasFirePhase());
  EXPECT_EQ(combat->firePhase, 0);
}

TEST_F(CombatDayTest, NoResultColumnAndABrokenOpponentInflictNothing) {
  SetCombatTables(KnownTables(-1));
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  CLandUnit* b = Soldiers(france, 201, 10000.0f);
  CCombat* combat = Battle(*a, *b);
  EXPECT_FLOAT_EQ(combat->Attacker().menLoss, 0.0f);
  EXPECT_FLOAT_EQ(combat->Defender().moraleLoss, 0.0f);
  SetCombatTables(KnownTables());
  // The battle began under tables that gave no result column, so the column is set by hand; from
  // here on only the defender's morale decides.
  combat->Defender().fireColumn = 2;
  // 0.4 itself counts as broken, and a broken opponent inflicts nothing; at 0.41 it does harm
  // again.
  combat->Defender().morale = 0.4f;
  combat->Attacker().ComputeLosses(combat->Defender(), true);
  EXPECT_FLOAT_EQ(combat->Attacker().menLoss, 0.0f);
  combat->Defender().morale = 0.41f;
  combat->Attacker().ComputeLosses(combat->Defender(), true);
  EXPECT_GT(combat->Attacker().menLoss, 0.0f);
}

TEST_F(CombatDayTest, DiceAndBonusesReadRowsInsideTheTable) {
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  CLandUnit* b = Soldiers(france, 201, 10000.0f);
  CCombat* combat = Battle(*a, *b);
  CCombatSide& att = combat->Attacker();
  CCombatSide& def = combat->Defender();
  struct Case {
    int die;
    int modifier;
    int row;
  };
  // The row is die plus bonus, held within 0 to 15: 0 - 1 gives row 0, 9 + 8 = 17 gives row 15,
  // and 4 + 2 gives row 6. Without the limits the first two would read outside the column.
  for (const Case& c : {Case{0, -1, 0}, Case{9, 8, 15}, Case{4, 2, 6}}) {
    def.die = c.die;
    def.fireModifier = c.modifier;
    att.ComputeLosses(def, true);
    EXPECT_FLOAT_EQ(att.menLoss, CombatTables().Casualty(2, c.row) * 10000.0f * 0.2f) << c.die << " " << c.modifier;
  }
}

TEST_F(CombatDayTest, BrokenMoraleBecomesFourTenthsAndTheSideRetreats) {
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  CLandUnit* b = Soldiers(france, 201, 10000.0f);
  CCombat* combat = Battle(*a, *b);
  // A loss of 1.5 takes the side below the breaking point. Its morale is then set to 0.4 rather
  // than left at the difference, and passed on to its unit.
  combat->Attacker().ApplyLosses(0.0f, 1.5f);
  EXPECT_FLOAT_EQ(combat->Attacker().morale, 0.4f);
  EXPECT_FLOAT_EQ(a->morale, 0.4f);
  EXPECT_TRUE(combat->Attacker().retreating);
  EXPECT_TRUE(a->retreating);
  // The retreat moved the army out: the battle is decided for France.
  EXPECT_TRUE(combat->Attacker().retreated);
}

TEST_F(CombatDayTest, LossesAreSharedByStrength) {
  CLandUnit* a1 = Soldiers(england, 201, 6000.0f);
  CLandUnit* a2 = Soldiers(england, 201, 2000.0f);
  CLandUnit* b = Soldiers(france, 201, 10000.0f);
  CCombat* combat = Battle(*a1, *b);
  // a2 was not handed to Battle: England's other army in 201 joins the side all the same.
  ASSERT_TRUE(combat->Attacker().units.Contains(a2));
  // 800 men out of 8,000 are a tenth of each army: 600 from a1 and 200 from a2.
  combat->Attacker().ApplyLosses(800.0f, 0.0f);
  EXPECT_NEAR(a1->infantry, 5400.0f, 1.0f);
  EXPECT_NEAR(a2->infantry, 1800.0f, 1.0f);
}

TEST_F(CombatDayTest, AGodModeSideLosesHalfItsMoraleAndNeverBreaks) {
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  CLandUnit* b = Soldiers(france, 201, 10000.0f);
  CCombat* combat = Battle(*a, *b);
  england->godMode = 1;
  combat->Attacker().morale = 1.0f;
  // Half of 0.08 is lost, which takes 1.0 to 0.96. Half of 5.0 would go far below 0, so the next
  // call stops at 0.9.
  combat->Attacker().ApplyLosses(0.0f, 0.08f);
  EXPECT_FLOAT_EQ(combat->Attacker().morale, 0.96f);
  combat->Attacker().ApplyLosses(0.0f, 5.0f);
  EXPECT_FLOAT_EQ(combat->Attacker().morale, 0.9f);
  // The 0.9 is only a stop on the way down: a side already below it is neither lowered nor lifted.
  combat->Attacker().morale = 0.7f;
  combat->Attacker().ApplyLosses(0.0f, 5.0f);
  EXPECT_FLOAT_EQ(combat->Attacker().morale, 0.7f);
  EXPECT_FALSE(combat->Attacker().retreating);
}

TEST_F(CombatDayTest, InEuropeATenthOfTheEnemyGivesWay) {
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  // 900 men are under 1,000, a tenth of the enemy, so France gives way by numbers on the first
  // day.
  CLandUnit* b = Soldiers(france, 201, 900.0f);
  ASSERT_NE(Battle(*a, *b), nullptr);
  GetScheduler().SendOutgoingPackets();
  Days(1);
  const std::vector<SentEvent> retreats = Sent(CQZEVT_COMBAT_RETREAT);
  ASSERT_EQ(retreats.size(), 1u);
  EXPECT_EQ(retreats[0].bytes[32], 0);  // the defender
  EXPECT_EQ(FirstCombat(201), nullptr);  // decided and gone
  // France holds no province to fall back on: the routed army is lost.
  EXPECT_FALSE(france->units.Contains(b));
}

TEST_F(CombatDayTest, ATenthAndMoreStandsItsGround) {
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  // After the first day's losses (60 men) still more than a tenth.
  CLandUnit* b = Soldiers(france, 201, 1100.0f);
  // 1,100 less 60 leaves 1,040, against a tenth that is at most 1,000.
  ASSERT_NE(Battle(*a, *b), nullptr);
  GetScheduler().SendOutgoingPackets();
  Days(1);
  EXPECT_TRUE(Sent(CQZEVT_COMBAT_RETREAT).empty());
}

TEST_F(CombatDayTest, DecisiveVictoriesNeedTwoThirdsOfTheLoserAndHalfAsMuchOfTheWinner) {
  CLandUnit* a = Soldiers(england, 201, 20000.0f);
  CLandUnit* b = Soldiers(france, 201, 15000.0f);
  CCombat* combat = Battle(*a, *b);
  struct Case {
    f32 winnerLoss;
    f32 loserLoss;
    bool decisive;
  };
  // 10,000 of 15,000 men reach two thirds. In the second case the winner lost nearly as many as
  // the loser; in the third the loser lost only 9,000, three fifths. The flag must be written on
  // each call, or the first case's yes would stay.
  for (const Case& c : {Case{4000.0f, 10000.0f, true}, Case{9980.0f, 10000.0f, false},
                        Case{4000.0f, 9000.0f, false}}) {
    // Losses are counted as the starting men less those now present, so each case sets what is
    // left.
    a->infantry = 20000.0f - c.winnerLoss;
    b->infantry = 15000.0f - c.loserLoss;
    combat->RollDecisiveVictory(combat->Attacker(), combat->Defender());
    EXPECT_EQ(combat->decisiveVictory != 0, c.decisive) << c.winnerLoss << " " << c.loserLoss;
  }
}

TEST_F(CombatDayTest, ADrawTellsNobodyOfAVictory) {
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  CLandUnit* b = Soldiers(france, 201, 10000.0f);
  CCombat* combat = Battle(*a, *b);
  static std::vector<u32> outcomes;
  outcomes.clear();
  GetAgentNoticeHooks().combatNotice = [](u32 a2, CNamedObject*, u32, bool) { outcomes.push_back(a2); };
  GetScheduler().SendOutgoingPackets();
  // Neither side has retreated, so Finish finds no winner: both sides' notices carry 2, a draw,
  // and neither a won nor a lost event goes out.
  combat->Finish();
  GetAgentNoticeHooks().combatNotice = nullptr;
  EXPECT_TRUE(Sent(CQZEVT_PROVBATTLEWON).empty());
  EXPECT_TRUE(Sent(CQZEVT_PROVBATTLELOST).empty());
  EXPECT_EQ(outcomes, (std::vector<u32>{2, 2}));
}

TEST_F(CombatDayTest, AWinnerTellsItsCountryWithTheLosersIds) {
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  CLandUnit* b = Soldiers(france, 201, 10000.0f);
  CCombat* combat = Battle(*a, *b);
  GetScheduler().SendOutgoingPackets();
  // RouteCombatDue then routes what the order brought about, and the battle ends with England as
  // the winner.
  combat->Defender().OrderRetreat(202);
  RouteCombatDue();
  const std::vector<SentEvent> won = Sent(CQZEVT_PROVBATTLEWON);
  ASSERT_EQ(won.size(), 1u);
  EXPECT_EQ(won[0].receiver, CountryId(1));
  EXPECT_EQ(won[0].bytes.size(), 36u);
  EXPECT_EQ(won[0].Word(20), 201u);
  EXPECT_EQ(won[0].Word(32), 2u);
  ASSERT_EQ(Sent(CQZEVT_PROVBATTLELOST).size(), 1u);
  EXPECT_EQ(Sent(CQZEVT_PROVBATTLELOST)[0].bytes.size(), 28u);
  EXPECT_EQ(Sent(CQZEVT_PROVBATTLELOST)[0].receiver, CountryId(2));
}

TEST_F(CombatDayTest, AWonEventCarriesEveryLoserAfterItsHead) {
  GetScheduler().SendOutgoingPackets();
  RouteBattleWon(CQZEVT_PROVBATTLEWON, 1, 201, true, {2, 5, 7});
  const std::vector<SentEvent> won = Sent(CQZEVT_PROVBATTLEWON);
  ASSERT_EQ(won.size(), 1u);
  // A head of 32 bytes and three ids of 4 make 44; the single loser of the test above made 36. The
  // count of losers stands at 28, and the ids follow from 32 in the order given.
  ASSERT_EQ(won[0].bytes.size(), 44u);
  EXPECT_EQ(won[0].Word(20), 201u);
  EXPECT_EQ(won[0].Word(24) & 0xFFFFu, 1u);
  EXPECT_EQ(won[0].Word(28) & 0xFFFFu, 3u);
  EXPECT_EQ(won[0].Word(32), 2u);
  EXPECT_EQ(won[0].Word(36), 5u);
  EXPECT_EQ(won[0].Word(40), 7u);
}

// A combat's started, next-day and ended events are combat-unit events of
// 40 bytes: a number at 20 (none here), the combat at 24, a date at 32.
TEST_F(CombatDayTest, ACombatsOwnEventsNameItAtTheirObjectField) {
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  CLandUnit* b = Soldiers(france, 201, 10000.0f);
  CCombat* combat = Battle(*a, *b);
  ASSERT_NE(combat, nullptr);
  const CObjectId id = combat->GetId();
  const std::vector<SentEvent> started = Sent(CQZEVT_COMBAT_STARTED);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].bytes.size(), 40u);
  EXPECT_EQ(started[0].Word(20), 0u);
  EXPECT_EQ(started[0].Id(24), id);
  int phases = 0;
  // The next-day event is still waiting in the scheduler, not yet sent, so it is looked for there
  // and wrapped as a SentEvent to read its id in the same way.
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    if (event.GetType() != CQZEVT_COMBAT_PHASE) return;
    ++phases;
    const u8* body = event.GetBodyBytes();
    SentEvent phase{event.GetType(), {}, std::vector<u8>(body, body + event.GetSize())};
    EXPECT_EQ(phase.bytes.size(), 40u);
    EXPECT_EQ(phase.Id(24), id);
  });
  EXPECT_EQ(phases, 1);
  GetScheduler().SendOutgoingPackets();
  combat->Defender().OrderRetreat(202);
  RouteCombatDue();
  const std::vector<SentEvent> ended = Sent(CQZEVT_COMBAT_ENDED);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].bytes.size(), 40u);
  EXPECT_EQ(ended[0].Id(24), id);
  EXPECT_EQ(FirstCombat(201), nullptr);
}

// Each case on a field of its own: the terrain class, both sides' cavalry,
// then the attacker's terrain penalty and both sides' cavalry bonuses.
TEST_F(CombatDayTest, MountainsLowerTheAttackersRowsAndOnlyOpenGroundGivesTheCavalryBonus) {
  struct Case {
    int terrain;
    f32 attackerHorse;
    f32 defenderHorse;
    i32 penalty;
    i32 attackerBonus;
    i32 defenderBonus;
  };
  // The bonus needs more than twice the enemy's cavalry, as 2,000 against 1,000 gives none, and in
  // these cases shows only on terrain 0 and 3. The penalty of -1 falls on the attacker alone, on
  // terrain 2.
  const Case cases[] = {{0, 3000.0f, 1000.0f, 0, 1, 0}, {1, 3000.0f, 1000.0f, 0, 0, 0}, {2, 3000.0f, 1000.0f, -1, 0, 0},
                        {3, 3000.0f, 1000.0f, 0, 1, 0}, {4, 3000.0f, 1000.0f, 0, 0, 0}, {0, 2000.0f, 1000.0f, 0, 0, 0},
                        {3, 0.0f, 1000.0f, 0, 0, 1},    {2, 0.0f, 1000.0f, -1, 0, 0}};
  u32 id = 210;
  for (const Case& c : cases) {
    Field(id, c.terrain, 0);
    CLandUnit* a = Soldiers(england, id, 10000.0f, c.attackerHorse);
    CLandUnit* b = Soldiers(france, id, 10000.0f, c.defenderHorse);
    CCombat* combat = Battle(*a, *b);
    ASSERT_NE(combat, nullptr) << id;
    auto& att = dynamic_cast<CLandCombatSide&>(combat->Attacker());
    auto& def = dynamic_cast<CLandCombatSide&>(combat->Defender());
    EXPECT_EQ(att.terrainPenalty, c.penalty) << id;
    EXPECT_EQ(att.cavalryBonus, c.attackerBonus) << id;
    EXPECT_EQ(def.terrainPenalty, 0) << id;
    EXPECT_EQ(def.cavalryBonus, c.defenderBonus) << id;
    // Fixed modifiers leave terrain and cavalry as the only differences. Terrain lowers both rows,
    // cavalry raises shock alone: the first case gives the attacker shock 1 + 1 + 0 = 2, the third
    // fire 2 - 1 = 1 and shock 1 + 0 - 1 = 0.
    att.fireModifier = def.fireModifier = 2;
    att.shockModifier = def.shockModifier = 1;
    EXPECT_EQ(att.GetFireBonus(), 2 + c.penalty) << id;
    EXPECT_EQ(att.GetShockBonus(), 1 + c.attackerBonus + c.penalty) << id;
    EXPECT_EQ(def.GetFireBonus(), 2) << id;
    EXPECT_EQ(def.GetShockBonus(), 1 + c.defenderBonus) << id;
    // A new province for each case keeps the armies of the earlier battles, which are not cleared
    // away, out of the next one.
    ++id;
  }
}

TEST_F(CombatDayTest, AFleetOffItsLeadersOwnCoastGainsOneOnBothRows) {
  Field(230, 5, 20);
  Field(231, 0, 30);
  Link({{230, 231}});
  // England owns the province next to 230 and France is given none, so only the English defender
  // is in home waters. The owner is set before the battle starts.
  GetProvince(231).owner = england;
  CNavalUnit* a = Fleet(france, 230, 20.0f);
  CNavalUnit* b = Fleet(england, 230, 20.0f);
  a->morale = b->morale = 1.0f;
  CCombat* combat = Battle(*a, *b);
  ASSERT_NE(combat, nullptr);
  auto& att = dynamic_cast<CNavalCombatSide&>(combat->Attacker());
  auto& def = dynamic_cast<CNavalCombatSide&>(combat->Defender());
  EXPECT_EQ(att.homeWaters, 0);
  EXPECT_EQ(def.homeWaters, 1);
  att.fireModifier = def.fireModifier = 2;
  att.shockModifier = def.shockModifier = 1;
  EXPECT_EQ(att.GetFireBonus(), 2);
  EXPECT_EQ(att.GetShockBonus(), 1);
  EXPECT_EQ(def.GetFireBonus(), 3);
  EXPECT_EQ(def.GetShockBonus(), 2);
}

// The attacker retreats, the defender pursues: the pursuer's manoeuvre
// less the retreating leader's, 2 more for twice the cavalry, 1 for more
// than half of it, never below 0.
TEST_F(CombatDayTest, PursuitWeighsTheLeadersManoeuvreAndTheCavalry) {
  struct Case {
    i32 retreatingManoeuvre;
    i32 pursuingManoeuvre;
    f32 retreatingHorse;
    f32 pursuingHorse;
    int value;
    int withoutLeaders;
  };
  // 2,000 horse against 1,000 is already twice, 1,999 only more than half. Leaders at 1 against 3
  // would give -2, held at 0. With no cavalry on either side 0 still counts as twice 0, hence 3 +
  // 2 = 5.
  const Case cases[] = {{0, 0, 1000.0f, 2000.0f, 2, 2}, {0, 0, 1000.0f, 1999.0f, 1, 1}, {0, 0, 3000.0f, 1000.0f, 0, 0},
                        {3, 1, 3000.0f, 1000.0f, 0, 0}, {1, 4, 3000.0f, 1000.0f, 3, 0}, {1, 4, 0.0f, 0.0f, 5, 2}};
  u32 id = 240;
  for (const Case& c : cases) {
    Field(id, 0, 0);
    CLandUnit* a = Soldiers(england, id, 10000.0f, c.retreatingHorse);
    CLandUnit* b = Soldiers(france, id, 10000.0f, c.pursuingHorse);
    CCombat* combat = Battle(*a, *b);
    ASSERT_NE(combat, nullptr) << id;
    CCombatSide& retreating = combat->Attacker();
    CCombatSide& pursuing = combat->Defender();
    CGeneratedLeader slow;
    CGeneratedLeader quick;
    slow.manoeuvre = c.retreatingManoeuvre;
    quick.manoeuvre = c.pursuingManoeuvre;
    // slow and quick live only for this round, so the sides' own leaders are kept and put back
    // before the two are destroyed.
    CLeader* const kept[2] = {retreating.leader, pursuing.leader};
    retreating.leader = &slow;
    pursuing.leader = &quick;
    EXPECT_EQ(combat->GetPursuitValue(retreating, pursuing), c.value) << id;
    // Without leaders manoeuvre counts for nothing and the cavalry alone decides: the last case
    // falls from 5 to 2.
    retreating.leader = nullptr;
    pursuing.leader = nullptr;
    EXPECT_EQ(combat->GetPursuitValue(retreating, pursuing), c.withoutLeaders) << id;
    retreating.leader = kept[0];
    pursuing.leader = kept[1];
    ++id;
  }
}


// Nothing divides the loss on a side of no strength; its units, down to
// nothing, are killed in action, and the side keeps its morale as a side
// whose units all fell does.
TEST_F(CombatDayTest, ASideOfNoStrengthLosesItsEmptyUnitsAndKeepsItsMorale) {
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  CLandUnit* b = Soldiers(france, 201, 10000.0f);
  CCombat* combat = Battle(*a, *b);
  // Made at province 0, away from the field, so that it enters the side only through AddUnit
  // below.
  CLandUnit* empty = Soldiers(england, 0, 0.0f);
  empty->morale = 0.1f;
  CCombatSide& side = combat->Attacker();
  side.morale = 0.8f;
  // With a gone the side's strength is 0, so neither the joining nor the loss has anything to
  // weigh by: morale stays 0.8 instead of moving towards the newcomer's 0.1.
  side.units.Remove(a);
  side.AddUnit(empty, true);
  EXPECT_FLOAT_EQ(side.morale, 0.8f);
  side.ApplyLosses(500.0f, 0.3f);
  EXPECT_FALSE(side.units.Contains(empty));
  EXPECT_FALSE(england->units.Contains(empty));
  EXPECT_FLOAT_EQ(side.morale, 0.8f);
  side.units.Add(a);
}


TEST_F(CombatDayTest, WhenTheAttackerBreaksOnTheFirstDayTheDefendersResultIsNotPosted) {
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  CLandUnit* b = Soldiers(france, 201, 10000.0f);
  CCombat* combat = Battle(*a, *b);
  ASSERT_TRUE(combat->firePhase);
  // This is far below the breaking point, so the first day breaks the attacker. The attacker's
  // result is posted first, and the break ends the day's work before the defender's turn.
  combat->Attacker().morale = 0.001f;
  GetScheduler().SendOutgoingPackets();
  Days(1);
  const std::vector<Result> results = Results();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].attacker);
}


TEST_F(CombatDayTest, ANavalBattleAlwaysAlternatesFireAndShock) {
  // As in the land test, no morale loss means no early end, and the phases must keep the same 4, 5
  // and 5 days.
  CCombatTables tables = KnownTables();
  for (int c = 0; c < kCombatColumns; ++c) {
    for (int r = 0; r < kCombatRows; ++r) tables.results[c * 32 + 16 + r] = 0.0f;  // nobody breaks
  }
  SetCombatTables(tables);
  Field(203, 5, 20);
  CNavalUnit* a = Fleet(england, 203, 40.0f);
  CNavalUnit* b = Fleet(france, 203, 40.0f);
  a->morale = b->morale = 1.0f;
  CCombat* combat = Battle(*a, *b);
  ASSERT_NE(combat, nullptr);
  EXPECT_EQ(combat->Kind(), 2);
  GetScheduler().SendOutgoingPackets();
  Days(14);
  std::vector<u32> phases;
  for (const Result& r : Results()) {
    if (r.attacker) phases.push_back(r.fire);
  }
  const std::vector<u32> expected = {1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
  EXPECT_EQ(phases, expected);
}


TEST_F(CombatDayTest, TheLocalPlayersBattlePlaysThePatternOfItsPhase) {
  // Set before the battle starts, so that England's side counts as the local player's when the
  // first phase begins its sound.
  SetControllerType(1, kControllerLocalHuman);
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  CLandUnit* b = Soldiers(france, 201, 10000.0f);
  auto* combat = dynamic_cast<CLandCombat*>(Battle(*a, *b));
  ASSERT_NE(combat, nullptr);
  EXPECT_TRUE(combat->Sounds().IsPlaying(true));
  EXPECT_FALSE(combat->Sounds().IsPlaying(false));
  // The change of phase must stop the fire pattern as the shock pattern starts, so that the two do
  // not play together.
  combat->BeginPhase(false);
  EXPECT_FALSE(combat->Sounds().IsPlaying(true));
  EXPECT_TRUE(combat->Sounds().IsPlaying(false));
  // Taking the battle off its province must also stop its pattern; a leftover would show in the
  // player's count.
  GetProvince(201).RemoveCombat(combat->GetId());
  EXPECT_EQ(GetPatternPlayer().Count(), 0u);
  SetControllerType(1, kControllerComputer);
}


// The host takes a side's fallen units off the field at once; the others
// only when its word comes. The day's morale must not hang on which came
// first: with every unit fallen the side keeps its morale on every machine.
TEST_F(CombatDayTest, ASideWhoseUnitsAllFallKeepsItsMoraleOnEveryMachine) {
  for (const bool host : {true, false}) {
    SCOPED_TRACE(host ? "host" : "client");
    const u32 field = host ? 201 : 202;
    CLandUnit* a = Soldiers(england, field, 1000.0f);
    CLandUnit* b = Soldiers(france, field, 10000.0f);
    CCombat* combat = Battle(*a, *b);
    ASSERT_NE(combat, nullptr);
    combat->Attacker().morale = 0.9f;
    combat->Defender().morale = 0.9f;
    // The battle is started as host and only then does the machine become a client, so both rounds
    // begin alike.
    if (!host) GetRouterHooks().isHost = [] { return false; };
    // A side with a unit still standing takes the day's morale.
    combat->Defender().ApplyLosses(1000.0f, 0.05f);
    EXPECT_FLOAT_EQ(combat->Defender().morale, 0.85f);
    // All 1,000 men fall. The loss of 0.05 would leave 0.85, but the side stays at 0.9 on host and
    // client alike.
    combat->Attacker().ApplyLosses(1000.0f, 0.05f);
    EXPECT_FLOAT_EQ(combat->Attacker().morale, 0.9f);
    EXPECT_EQ(combat->Attacker().retreated != 0, host) << "the host alone takes the fallen off at once";
    GetRouterHooks().isHost = [] { return true; };
  }
}

// A client marks the beaten side retreated where the host takes its units
// off the field, and leaves the units to the host's word.
TEST_F(CombatDayTest, AClientMarksARetreatWhereTheHostMovesTheUnitsOff) {
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  CLandUnit* b = Soldiers(france, 201, 10000.0f);
  CCombat* combat = Battle(*a, *b);
  ASSERT_NE(combat, nullptr);
  GetRouterHooks().isHost = [] { return false; };
  combat->Retreat(0, true);
  GetRouterHooks().isHost = [] { return true; };
  EXPECT_TRUE(combat->Attacker().retreating);
  EXPECT_TRUE(combat->Attacker().retreated);
  EXPECT_TRUE(combat->Attacker().units.Contains(a));
  EXPECT_FALSE(combat->Defender().retreated);
}


// A leader of the unit's country, listed with the unit, of the manoeuvre.
CLeader* Lead(CLandUnit& unit, CCountry* owner, i32 manoeuvre) {
  auto* leader = new CGeneratedLeader;  // the unit owns it from now on
  leader->manoeuvre = manoeuvre;
  leader->SetOwner(owner);
  unit.AddLeader(leader);
  return leader;
}

// Pursuers of manoeuvre 3 after a side led at 1 cost it twice its day's
// men on each retreat ordered; the second order replaces the province.
TEST_F(CombatDayTest, ARetreatOrderedTwiceTakesTheNewProvinceAndIsPursuedEachTime) {
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  CLandUnit* b = Soldiers(france, 201, 10000.0f);
  Lead(*a, england, 1);
  Lead(*b, france, 3);
  CCombat* combat = Battle(*a, *b);
  ASSERT_NE(combat, nullptr);
  CCombatSide& att = combat->Attacker();
  ASSERT_NE(att.leader, nullptr);
  ASSERT_EQ(att.leader->manoeuvre, 1);
  // Copied before the retreats as the measure for both pursuit results, which cost men but no
  // morale.
  const f32 dayLoss = att.menLoss;
  ASSERT_GT(dayLoss, 0.0f);
  GetScheduler().SendOutgoingPackets();
  att.Retreat(202);
  EXPECT_EQ(att.retreatProvince, 202u);
  att.Retreat(203);
  EXPECT_EQ(att.retreatProvince, 203u);
  const std::vector<Result> results = Results();
  ASSERT_EQ(results.size(), 2u);
  for (const Result& r : results) {
    EXPECT_TRUE(r.attacker);
    EXPECT_FLOAT_EQ(r.men, 2.0f * dayLoss);
    EXPECT_FLOAT_EQ(r.morale, 0.0f);
  }
  // The side being pursued better than it pursues goes unpunished.
  GetScheduler().SendOutgoingPackets();
  combat->Defender().Retreat(202);
  // A pursuit worth nothing sends no result at all, not one with zero men.
  EXPECT_TRUE(Results().empty());
}

TEST_F(CombatDayTest, AUnitJoiningARetreatingSideFallsBackAtOnce) {
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  CLandUnit* b = Soldiers(france, 201, 10000.0f);
  CCombat* combat = Battle(*a, *b);
  ASSERT_NE(combat, nullptr);
  combat->Defender().Retreat(202);
  CLandUnit* late = Soldiers(france, 201, 1000.0f);
  // False puts the army on the defender's side, which is already retreating, so it takes over that
  // side's retreat province, 202.
  combat->AddUnit(late, false);
  EXPECT_TRUE(combat->Defender().units.Contains(late));
  EXPECT_TRUE(late->retreating);
  EXPECT_EQ(late->retreatTarget, 202u);
}


TEST_F(CombatDayTest, ABattleWithNobodyListedOnASideIsNoLongerValid) {
  CLandUnit* a = Soldiers(england, 201, 10000.0f);
  CLandUnit* b = Soldiers(france, 201, 10000.0f);
  CCombat* combat = Battle(*a, *b);
  ASSERT_NE(combat, nullptr);
  EXPECT_TRUE(combat->IsValid());
  // The units stay listed; emptying the list of countries is enough to make the battle invalid.
  combat->Defender().countries.clear();
  EXPECT_FALSE(combat->IsValid());
}


// The computer players hear of a battle once as its first notice, whether
// that goes to the winners or, with none listed, to the losers.
TEST_F(CombatDayTest, TheBattlesFirstNoticeIsMarkedFirstWhicheverSideItGoesTo) {
  using Notice = std::pair<u32, bool>;
  struct Case {
    bool winnersListed;
    std::vector<Notice> expected;
  };
  // 2 is the outcome of a draw. With both sides listed only the first of the two notices carries
  // the mark; with the defenders' list empty the single notice left must carry it.
  const std::vector<Case> cases = {{true, {{2, true}, {2, false}}}, {false, {{2, true}}}};
  for (const Case& c : cases) {
    CLandUnit* a = Soldiers(england, 201, 10000.0f);
    CLandUnit* b = Soldiers(france, 201, 10000.0f);
    CCombat* combat = Battle(*a, *b);
    ASSERT_NE(combat, nullptr);
    static std::vector<Notice> notices;
    notices.clear();
    GetAgentNoticeHooks().combatNotice = [](u32 outcome, CNamedObject*, u32, bool first) {
      notices.emplace_back(outcome, first);
    };
    // A draw: the defenders stand in the winners' place.
    if (!c.winnersListed) combat->Defender().countries.clear();
    combat->Finish();
    GetAgentNoticeHooks().combatNotice = nullptr;
    EXPECT_EQ(notices, c.expected) << c.winnersListed;
    // Routes what Finish left due, as the next round fights on the same field 201.
    RouteCombatDue();
  }
}


// Two thirds of 49,503 men are 32,968 (32,968.998): so many fallen make
// the victory decisive.
TEST_F(CombatDayTest, TwoThirdsOfALargeArmyAreCountedToTheMan) {
  CLandUnit* a = Soldiers(england, 201, 60000.0f);
  CLandUnit* b = Soldiers(france, 201, 49503.0f);
  CCombat* combat = Battle(*a, *b);
  ASSERT_NE(combat, nullptr);
  ASSERT_EQ(combat->Defender().startingMen, 49503);
  // The winner's 1,000 fallen of 60,000 are few enough, so the loser's men alone decide.
  a->infantry = 59000.0f;
  // The limit is 0.666 of the starting men cut to a whole number: 49,503 × 0.666 = 32,968.998
  // gives 32,968. A product rounded up to 32,969 would refuse this case; the next one, a man
  // short, has to fail.
  b->infantry = 49503.0f - 32968.0f;
  combat->RollDecisiveVictory(combat->Attacker(), combat->Defender());
  EXPECT_EQ(combat->decisiveVictory, 1);
  b->infantry = 49503.0f - 32967.0f;
  combat->RollDecisiveVictory(combat->Attacker(), combat->Defender());
  EXPECT_EQ(combat->decisiveVictory, 0);
}

}  // namespace
}  // namespace qz::test

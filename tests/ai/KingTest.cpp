// The King: its ticks, its start and stop, the provinces it manages, and the
// claims its plans file on its nine resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "KingSupport.h"
#include "ai/agents/AITickReceiver.h"
#include "ai/king/KingSupport.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdSpace.h"
#include "country/diplomacy/Relations.h"
#include "country/object/CountryList.h"
#include "country/province/Territory.h"
#include "country/state/GlobalState.h"

namespace qz::test {
namespace {

// Adds nothing to KingFixture. The tests that go through a running King first give England its
// stocks, units and provinces, then call InitCountrySpecifics, which starts the King with what it
// finds. Claims follow a fixed path from there: a plan files one with a Request call, Distribute
// serves that resource's queue, and the test reads the plan's reserve or units and the claims left
// over.
class KingTest : public KingFixture {};

// Both bounds are inclusive, and the shortest and longest delays drawn must equal them exactly, so
// a range that is too narrow fails as surely as one that is too wide.
struct KingDelayCase {
  u8 major;
  bool atWar;
  u32 low;
  u32 high;
};

// The two reductions multiply and fractions are dropped: a major country at war has an eighth of
// 20 to 39, and 2.5 and 4.875 become 2 and 4.
TEST_F(KingTest, TheTickDelayHalvesForAMajorCountryAndQuartersAtWar) {
  const KingDelayCase cases[] = {
      {0, false, 20, 39},  // a minor country at peace
      {1, false, 10, 19},  // a major one at peace
      {0, true, 5, 9},     // a minor one at war
      {1, true, 2, 4},     // a major one at war
  };
  // A fixed seed makes the draws the same in every run, so whether 3000 of them reach both ends of
  // a range is not left to chance.
  AIRand().Seed(11);
  for (const KingDelayCase& c : cases) {
    england->major = c.major;
    england->relations->At(france->GetCountryId())->atWar = c.atWar ? 1 : 0;
    // The war is written straight into the relation with France, so the country's own war flag has
    // to be worked out again before a delay is drawn.
    england->relations->UpdateAtWarFlag();
    u32 low = std::numeric_limits<u32>::max();
    u32 high = 0;
    for (int i = 0; i < 3000; ++i) {
      const u32 delay = king->TickDelay();
      low = std::min(low, delay);
      high = std::max(high, delay);
    }
    EXPECT_EQ(low, c.low) << int(c.major) << c.atWar;
    EXPECT_EQ(high, c.high) << int(c.major) << c.atWar;
  }
}

TEST_F(KingTest, StartTakesTheUnitsProvincesAndStocksAndSchedulesItsTick) {
  england->treasury = 250.0f;
  england->manpower = 12.0f;
  england->colonists = 2.0f;
  england->diplomats = 3.0f;
  england->merchants = 1.0f;
  CLandUnit* army = Army(england, Use(12).provinceId, 1000);
  CNavalUnit* fleet = Fleet(england, Use(900, 5).provinceId, 3);
  Use(13);
  // Only province 13 goes on England's list. Province 12, where the army stands, is left off it,
  // and so the King's provinces must come out as 13 alone.
  england->ownedProvinces.AddTail(IntToListValue(13));
  player->InitCountrySpecifics();
  ASSERT_TRUE(king->IsStarted());
  EXPECT_EQ(army->GetAgent(), king);
  EXPECT_EQ(fleet->GetAgent(), king);
  EXPECT_EQ(*king->GetArmyList(), (std::vector<CUnit*>{army}));
  EXPECT_EQ(*king->GetFleetList(), (std::vector<CUnit*>{fleet}));
  EXPECT_EQ(king->Provinces(), (std::vector<CProvince*>{&GetProvince(13)}));
  EXPECT_EQ(GetProvince(13).agent, king);
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kMoney), 250.0f);
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kManpower), 12.0f);
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kColonists), 2.0f);
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kDiplomats), 3.0f);
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kMerchants), 1.0f);
  // The first tick, 20 to 39 days on, waits in the agents' own heap.
  EXPECT_GE(GetScheduler().AgentHeapCount(), 1u);
}

// The pool of 5 could meet the claim for 3, so the empty reserve afterwards shows that the tick
// itself hands out no manpower, not that the stock was short. The claim stays queued at its full
// amount.
TEST_F(KingTest, ATickForManpowerIsConsumedAndItsPendingMarkStays) {
  england->manpower = 5.0f;
  player->InitCountrySpecifics();
  TakingPlan* plan = NewPlan(10.0f);
  king->RequestManpower(*plan, 3.0f);
  ASSERT_TRUE(king->IsTickPending(ai_resource::kManpower));
  PassDays(1);
  EXPECT_TRUE(king->IsTickPending(ai_resource::kManpower));
  EXPECT_FLOAT_EQ(plan->GetManpowerReserve(), 0.0f);
  ASSERT_EQ(king->ClaimQueue(ai_resource::kManpower).size(), 1u);
  EXPECT_FLOAT_EQ(king->ClaimQueue(ai_resource::kManpower)[0]->GetAmount(), 3.0f);
}

TEST_F(KingTest, StopFreesEveryUnitZeroesThePoolsAndLeavesTheKingSilent) {
  england->treasury = 100.0f;
  england->colonists = 2.0f;
  CLandUnit* army = Army(england, Use(12).provinceId, 1000);
  player->InitCountrySpecifics();
  TakingPlan* plan = NewPlan(5.0f);
  // The plan is deleted once its kill is delivered, so its pointer is useless by then. The number
  // is kept so that the registry can be asked whether the plan is gone.
  const CObjectId planId = plan->GetId();
  king->Stop();
  EXPECT_FALSE(king->IsStarted());
  EXPECT_EQ(army->GetAgent(), nullptr);
  EXPECT_TRUE(king->GetArmyList()->empty());
  // Runs over every resource number up to kMerchants, so colonists and money, which were stocked
  // above, are checked along with pools that were empty from the start.
  for (u32 r = 0; r <= ai_resource::kMerchants; ++r) EXPECT_FLOAT_EQ(king->GetPool(r), 0.0f) << r;
  EXPECT_TRUE(king->Children().empty());
  // Every pending tick arrives and none is scheduled again (the builder's
  // comes at most 199 days on); the plan dies.
  PassDays(200);
  EXPECT_EQ(GetScheduler().AgentHeapCount(), 0u);
  EXPECT_EQ(FindReceiver(planId), nullptr);
  // A stopped King takes nothing more.
  player->AddColonists(1.0f);
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kColonists), 0.0f);
}

// The King is told only the former owner and the province number. The new owner must already stand
// on the province before the call, as it does in both halves of the test.
TEST_F(KingTest, AWonProvinceIsManagedByTheKingAndALostOneLeavesItsList) {
  player->InitCountrySpecifics();
  CProvince& province = Use(14);
  province.owner = england;
  king->OnProvinceOwnerChanged(france->GetCountryId(), 14);
  EXPECT_EQ(king->Provinces(), (std::vector<CProvince*>{&province}));
  EXPECT_EQ(province.agent, king);
  province.owner = france;
  king->OnProvinceOwnerChanged(england->GetCountryId(), 14);
  EXPECT_TRUE(king->Provinces().empty());
  EXPECT_EQ(province.agent, nullptr);
}

TEST_F(KingTest, ALiftedBlockadeOffersAManagedHarbourToThePortClaimsAgain) {
  CProvince& harbour = Use(12);
  harbour.tax = 5;
  CityIn(harbour, 1.0f).SetPopulation(20000.0f);
  PortIn(harbour);
  harbour.owner = england;
  harbour.controller = england;
  england->ownedProvinces.AddTail(IntToListValue(12));
  CProvince& foreign = Use(13);
  CityIn(foreign, 1.0f);
  PortIn(foreign);
  player->InitCountrySpecifics();
  ASSERT_EQ(harbour.agent, king);
  // Checks the setup: the harbour has a city, tax and people enough for a recruit limit above
  // zero, so a later failure cannot be put down to a harbour with no recruits.
  ASSERT_GT(england->GetProvinceRecruitLimit(12), 0);
  TakingPlan* plan = NewPlan(20.0f);
  king->RequestPortProvince(*plan, &harbour);
  king->Distribute(ai_resource::kPortProvinces);
  // This is the state the rest depends on: one port claim still open and no tick waiting for it. A
  // pending mark seen later can then only come from one of the OnProvinceChanged calls.
  ASSERT_EQ(king->ClaimQueue(ai_resource::kPortProvinces).size(), 1u);
  ASSERT_FALSE(king->IsTickPending(ai_resource::kPortProvinces));
  // A blockade laid, or lifted from a harbour the King does not manage,
  // changes nothing.
  king->OnProvinceChanged(12, 1);
  king->OnProvinceChanged(13, 0);
  EXPECT_FALSE(king->IsTickPending(ai_resource::kPortProvinces));
  king->OnProvinceChanged(12, 0);
  EXPECT_TRUE(king->IsTickPending(ai_resource::kPortProvinces));
  // The recruiting claims have no queue to serve.
  EXPECT_FALSE(king->IsTickPending(ai_resource::kRecruitProvinces));
}

TEST_F(KingTest, ARecruitingClaimTakesTheNearestProvinceThatMayRecruitNotANearerOneThatMayNot) {
  // Every arm, whatever the unit tables give England.
  struct Fantasy {
    // The old value is put back by the destructor and not at the end of the test, because a failed
    // ASSERT returns early and would otherwise leave the global flag set for the tests that
    // follow.
    u8 was = GlobalState().fantasy;
    Fantasy() { GlobalState().fantasy = 1; }
    ~Fantasy() { GlobalState().fantasy = was; }
  } fantasy;
  // Money and men are plentiful, so it is the state of each province that decides whether an army
  // may be recruited there.
  england->treasury = 100000.0f;
  england->manpower = 100.0f;
  for (const u32 id : {12u, 13u, 14u, 15u}) {
    CProvince& p = Use(id);
    p.tax = 5;
    CityIn(p, 1.0f).SetPopulation(20000.0f);
    p.owner = p.controller = england;
    england->ownedProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
  }
  CProvince& target = GetProvince(12);
  // The target itself scores best but is held by France: no recruits there.
  target.controller = france;
  player->InitCountrySpecifics();
  // Occupation does not take a province out of the King's hands: the target is still owned by
  // England, so all four are managed although only three can recruit.
  ASSERT_EQ(king->Provinces().size(), 4u);
  ASSERT_FALSE(england->CanRecruitArmy(12, 0, 0, 0));
  std::vector<CProvince*> open;
  for (const u32 id : {13u, 14u, 15u}) {
    ASSERT_TRUE(england->CanRecruitArmy(id, 0, 0, 0)) << id;
    open.push_back(&GetProvince(id));
  }
  const auto nearer = [&](const CProvince* a, const CProvince* b) {
    return king::RecruitProvinceScore(*a, &target, false) < king::RecruitProvinceScore(*b, &target, false);
  };
  // The lowest score wins. The expected province is worked out with the King's own scoring
  // function over the three that may recruit, so the test does not depend on where the map puts
  // them. On a tie min_element gives the first, in the order 13, 14, 15.
  CProvince* nearest = *std::min_element(open.begin(), open.end(), nearer);
  TakingPlan* plan = NewPlan(20.0f);
  king->RequestRecruitProvince(*plan, &target);
  king->Distribute(ai_resource::kRecruitProvinces);
  EXPECT_EQ(*plan->GetArmyBuildProvinces(), (std::vector<CProvince*>{nearest}));
  // Being granted moves the province from the King to the plan, while the target, passed over,
  // stays with the King.
  EXPECT_EQ(nearest->agent, plan);
  EXPECT_EQ(target.agent, king);
}

TEST_F(KingTest, ACountryDeletedDuringPlayStopsItsKingAtOnceAndTheKingDiesAtItsKill) {
  CLandUnit* army = Army(england, Use(12).provinceId, 1000);
  player->InitCountrySpecifics();
  NewPlan(5.0f);
  const CObjectId kingId = king->GetId();
  // The King's children: its plan and its household (the diplomat and the
  // relation agents).
  const u32 agents = 1u + static_cast<u32>(king->Children().size());
  // Annexed from inside one of its own answers: the country goes at once.
  CountryList()->Remove(england);
  delete england;
  // Both england and player pointed at the object just deleted and are cleared together. The king
  // pointer may still be read here, because the King outlives his country until Pump delivers the
  // kill; after that only kingId is used.
  england = nullptr;
  player = nullptr;
  ASSERT_NE(FindReceiver(kingId), nullptr);
  EXPECT_FALSE(king->IsStarted());
  EXPECT_EQ(king->GetCountry(), nullptr);
  EXPECT_EQ(DyingAgentCount(), agents);  // the King and its children
  Pump();
  EXPECT_EQ(FindReceiver(kingId), nullptr);
  EXPECT_EQ(DyingAgentCount(), 0u);
  (void)army;
}

TEST_F(KingTest, ANationBornDuringPlayStartsItsKingAsTheGameStartWould) {
  CProvince& province = Use(14);
  province.SetOwner(france);
  const u32 born = 40;
  // The body is 36 bytes and the last field written, the province number at offset 32, ends
  // exactly there. The new country's number goes at 20 and the two-byte count of provinces at 28.
  // A longer list of provinces would need a larger body.
  CFixedBodyEvent event(CQZEVT_CREATE_COUNTRY, CountryId(france->GetCountryId()), 36);
  auto* bytes = reinterpret_cast<u8*>(event.GetBody());
  const u16 count = 1;
  const u32 listed = province.provinceId;
  std::memcpy(bytes + 20, &born, 4);
  std::memcpy(bytes + 28, &count, 2);
  std::memcpy(bytes + 32, &listed, 4);
  france->HandleEvent(event);
  auto* nation = dynamic_cast<CAIPlayer*>(GetCountry(born));
  ASSERT_NE(nation, nullptr);
  // The test never calls InitCountrySpecifics for the new nation, so a running King here can only
  // have been started by the creation event.
  ASSERT_NE(nation->ActiveKing(), nullptr);
  EXPECT_EQ(nation->ActiveKing()->Provinces(), (std::vector<CProvince*>{&province}));
  EXPECT_EQ(province.agent, nation->ActiveKing());
}

// --- claims ---------------------------------------------------------------------------------

struct RobCase {
  f32 holderPriority;
  f32 granted;  // what the priority-50 claim ends with
};

// The treasury of 100 is split into 30 with the holder and 70 in the pool, so a claim for 80 is 10
// short. At 49.8 the holder is 0.2 below the claim and gives up 10, ending with 20. At 49.95 the
// gap is only 0.05, so it keeps its 30 and the claim ends with 70.
TEST_F(KingTest, AClaimRobsOnlyHoldersMoreThanATenthBelowIt) {
  const RobCase cases[] = {{49.8f, 80.0f}, {49.95f, 70.0f}};
  for (const RobCase& c : cases) {
    england->treasury = 100.0f;
    player->InitCountrySpecifics();
    TakingPlan* holder = NewPlan(c.holderPriority);
    holder->AddMoneyReserve(30.0f);
    // The reserve was put on the plan directly, so the King has to be told separately that this
    // plan holds money. Without that he would have no holder to count against the treasury or to
    // rob.
    king->AddHolder(ai_resource::kMoney, holder);
    king->SubMoneyReserve(0.0f);  // the pool makes room for what the holder holds
    ASSERT_FLOAT_EQ(king->GetPool(ai_resource::kMoney), 70.0f);
    TakingPlan* asking = NewPlan(50.0f);
    king->RequestMoney(*asking, 80.0f);
    king->Distribute(ai_resource::kMoney);
    EXPECT_FLOAT_EQ(asking->GetMoneyReserve(), c.granted) << c.holderPriority;
    EXPECT_FLOAT_EQ(holder->GetMoneyReserve(), 100.0f - c.granted) << c.holderPriority;
    // What the holder lost, it asks for again: exactly that.
    const CAIBudgetAccount* refiled = holder->GetClaim(ai_resource::kMoney);
    if (c.granted > 70.0f) {
      ASSERT_NE(refiled, nullptr);
      EXPECT_FLOAT_EQ(refiled->GetAmount(), 10.0f);
    } else {
      EXPECT_EQ(refiled, nullptr);
    }
    // Each case needs a new country and King, so the fixture is taken down and built again by
    // hand. The set-up after the last case is matched by the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(KingTest, TheMoneyPoolNeverExceedsTheTreasuryLessWhatThePlansHold) {
  england->treasury = 100.0f;
  player->InitCountrySpecifics();
  TakingPlan* holder = NewPlan(3.0f);
  holder->AddMoneyReserve(30.0f);
  king->AddHolder(ai_resource::kMoney, holder);
  // The pool already stands at 70, the treasury's 100 less the 30 held, so adding 100 is cut back
  // to 70 and does not reach 170.
  king->AddMoneyReserve(100.0f);
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kMoney), 70.0f);
  king->SubMoneyReserve(500.0f);
  // Never below nothing: back to what the treasury leaves.
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kMoney), 70.0f);
}

// The claim is still filed, but with an amount of zero, and a negative request is treated the same
// way. NaN needs care of its own because every ordering comparison with it is false, so a plain
// test for less than zero lets it through.
TEST_F(KingTest, AClaimThatIsNotFiniteAsksForNothing) {
  player->InitCountrySpecifics();
  TakingPlan* plan = NewPlan(3.0f);
  king->RequestColonists(*plan, std::numeric_limits<f32>::infinity());
  ASSERT_NE(plan->GetClaim(ai_resource::kColonists), nullptr);
  EXPECT_FLOAT_EQ(plan->GetClaim(ai_resource::kColonists)->GetAmount(), 0.0f);
  king->RequestColonists(*plan, std::numeric_limits<f32>::quiet_NaN());
  EXPECT_FLOAT_EQ(plan->GetClaim(ai_resource::kColonists)->GetAmount(), 0.0f);
  king->RequestColonists(*plan, -4.0f);
  EXPECT_FLOAT_EQ(plan->GetClaim(ai_resource::kColonists)->GetAmount(), 0.0f);
}

TEST_F(KingTest, AnArmyClaimTakesAtMostAHundredCandidates) {
  CProvince& at = Use(12);
  for (int i = 0; i < 120; ++i) Army(england, at.provinceId, 1000);
  player->InitCountrySpecifics();
  TakingPlan* plan = NewPlan(20.0f);
  // A thousand million men can never be met by 120 armies of 1000, so the claim goes on wanting
  // more and only the limit on candidates can stop it at 100.
  king->RequestArmy(*plan, 1.0e9f, 0, 0, &at, 0);
  king->Distribute(ai_resource::kArmies);
  EXPECT_EQ(plan->GetArmyList()->size(), 100u);
  EXPECT_EQ(king->GetArmyList()->size(), 20u);
}

// A plan that takes only the second army offered, and on taking it swells
// its ranks, as a merge with an army of its own would.
class SwellingPlan : public TestPlan {
 public:
  using TestPlan::TestPlan;
  bool OfferArmy(CUnit& unit) override {
    // The first offer is turned down before anything is changed. This lets the test see that a
    // refused army adds nothing to the claim's counts.
    if (++offers_ < 2) return false;
    // The ranks grow before the offer returns, so a King who read the army's strength only
    // afterwards would see the larger numbers.
    unit.Arm(0) += 5000.0f;
    unit.Arm(2) += 7.0f;
    AcceptUnit(unit);
    return true;
  }

 private:
  int offers_ = 0;
};

// The taken army counts as 1501, 1 and 3, from 1500.25, 0.5 and 2.5. Counted after the offer it
// would be 6501 foot and 10 guns, and the refused 900 men would show in the infantry if they were
// added.
TEST_F(KingTest, AnArmyClaimCountsATakenArmyRoundedUpAsItStoodBeforeTheOffer) {
  CProvince& at = Use(12);
  Army(england, at.provinceId, 900.0f, 0.0f, 0.0f);  // refused
  Army(england, at.provinceId, 1500.25f, 0.5f, 2.5f);
  player->InitCountrySpecifics();
  auto* plan = NewPlan<SwellingPlan>(20.0f);
  king->RequestArmy(*plan, 1.0e9f, 0, 0, &at, 0);
  king->Distribute(ai_resource::kArmies);
  const auto* claim = static_cast<const CAIArmyAccount*>(plan->GetClaim(ai_resource::kArmies));
  ASSERT_NE(claim, nullptr);
  EXPECT_EQ(claim->infantry, 1501);
  EXPECT_EQ(claim->cavalry, 1);
  EXPECT_EQ(claim->artillery, 3);
  EXPECT_EQ(plan->GetArmyList()->size(), 1u);
}

TEST_F(KingTest, AnUnmetArmyClaimAsksForOneBuildPlanAndExplorersForNone) {
  // The hook's lambda captures nothing, so its counter must be static. It is set to zero again on
  // the next line because a static keeps its value if the test is repeated in the same process.
  static int builds = 0;
  builds = 0;
  GetAIKingParts().makeArmyBuildPlan = [](CAIKing&, CAIPlan&, CAIArmyAccount&) {
    ++builds;
    // Answering true tells the King that a build plan was made. The claim stays unmet, yet the
    // second Distribute must not ask for another.
    return true;
  };
  player->InitCountrySpecifics();
  TakingPlan* plan = NewPlan(20.0f);
  king->RequestArmy(*plan, 5000.0f, 0, 0, &Use(12), 0);
  king->Distribute(ai_resource::kArmies);
  king->Distribute(ai_resource::kArmies);
  EXPECT_EQ(builds, 1);
  TakingPlan* explorer = NewPlan(20.0f);
  // The last argument, 2 here and 0 above, marks the claim as one for explorers. The count staying
  // at 1 also shows that the first plan's open claim is still not asked for twice.
  king->RequestArmy(*explorer, 5000.0f, 0, 0, &Use(12), 2);
  king->Distribute(ai_resource::kArmies);
  EXPECT_EQ(builds, 1);
}

TEST_F(KingTest, AFleetClaimTakesAFleetInGoodOrder) {
  CProvince& sea = Use(900, 5);
  // In harbour, where no attrition wears it down; walls or none.
  CProvince& harbour = Use(12);
  CityIn(harbour, 0.0f);
  PortIn(harbour);
  harbour.portSeaZone = sea.provinceId;
  CNavalUnit* fleet = Fleet(england, harbour.provinceId, 5);
  // These four checks settle beforehand that the fleet can be taken at all: little worn, in the
  // harbour, with a sea to sail from and free. If the claim then fails, the fault lies in the
  // handing out and not in the setup.
  ASSERT_LT(fleet->GetAttritionLosses(), 0.9f);
  ASSERT_EQ(fleet->GetLocation(), harbour.provinceId);
  ASSERT_NE(king::FleetSea(*fleet), nullptr);
  ASSERT_TRUE(king::IsFree(*fleet));
  player->InitCountrySpecifics();
  TakingPlan* plan = NewPlan(20.0f);
  king->RequestFleet(*plan, 0.0f, 5, &sea, 0);
  king->Distribute(ai_resource::kFleets);
  EXPECT_EQ(fleet->GetAgent(), plan);
  // Met: the claim is settled and gone.
  EXPECT_EQ(plan->GetClaim(ai_resource::kFleets), nullptr);
  EXPECT_TRUE(king->ClaimQueue(ai_resource::kFleets).empty());
}

struct FleetCase {
  bool cargo;
  i32 missing;
  f32 combat;
  f32 attrition;
  bool taken;
};

// Attrition must be below 0.9, so 0.89 passes and 0.9 does not, and cargo rules a fleet out
// whatever the other values. With no ships missing, the combat value decides alone and must be at
// least 0.1; with three missing, a combat value of 0 is enough.
TEST(KingFleetClaims, AFleetWornDownOrCarryingTroopsIsNotTaken) {
  const FleetCase cases[] = {
      {false, 3, 0.0f, 0.0f, true},   {false, 3, 0.0f, 0.89f, true}, {false, 3, 0.0f, 0.9f, false},
      {true, 3, 5.0f, 0.0f, false},   {false, 0, 0.1f, 0.0f, true},  {false, 0, 0.09f, 0.0f, false},
  };
  for (const FleetCase& c : cases) {
    EXPECT_EQ(king::FleetQualifies(c.cargo, c.missing, c.combat, c.attrition), c.taken)
        << c.cargo << " " << c.missing << " " << c.combat << " " << c.attrition;
  }
}

// --- the recruiting and port provinces' scores ----------------------------------------------------

TEST(KingProvinceScores, TheRecruitingProvinceFollowsItsScore) {
  // Provinces on no map: every distance is 0, the territories decide.
  CTerritory home(CTerritory::kLand);
  CTerritory next(CTerritory::kLand);
  CTerritory far(CTerritory::kLand);
  // The link is made in both directions, as neighbours are listed on each territory separately.
  // The third territory is linked to neither and so stands for land that cannot be reached by one
  // step.
  home.neighbours.push_back({&next, 1});
  next.neighbours.push_back({&home, 1});
  CProvince target;
  CProvince sameLand;
  CProvince nextLand;
  CProvince farLand;
  target.territory = &home;
  sameLand.territory = &home;
  nextLand.territory = &next;
  farLand.territory = &far;
  // The score is a sum in which lower is better: 0 for the target's own territory, 40000 for a
  // neighbouring one and 4000000 for any other, with 250000 more when the flag is set. A flagged
  // province at home therefore loses to an unflagged one next door, but a flagged neighbour at
  // 290000 still beats distant land.
  EXPECT_DOUBLE_EQ(king::RecruitProvinceScore(sameLand, &target, false), 0.0);
  EXPECT_DOUBLE_EQ(king::RecruitProvinceScore(sameLand, &target, true), 250000.0);
  EXPECT_DOUBLE_EQ(king::RecruitProvinceScore(nextLand, &target, false), 40000.0);
  EXPECT_DOUBLE_EQ(king::RecruitProvinceScore(nextLand, &target, true), 290000.0);
  EXPECT_DOUBLE_EQ(king::RecruitProvinceScore(farLand, &target, false), 4000000.0);
  // Without a target territory any other territory counts as next to it.
  CProvince nowhere;
  EXPECT_DOUBLE_EQ(king::RecruitProvinceScore(farLand, &nowhere, false), 40000.0);
}

// Three amounts add up: 1000000 for land other than the target's, 9000000 less for a shipyard and
// 9000000 more for a strait. Distant land with a shipyard gives -8000000, and a shipyard and a
// strait cancel out. A target without a territory adds nothing for other land, unlike in the
// recruiting score, where it counts as next door.
TEST(KingProvinceScores, TheHarbourFollowsItsScore) {
  CTerritory home(CTerritory::kLand);
  CTerritory far(CTerritory::kLand);
  CProvince target;
  CProvince sameLand;
  CProvince farLand;
  CProvince nowhere;
  target.territory = &home;
  sameLand.territory = &home;
  farLand.territory = &far;
  struct PortCase {
    const CProvince* province;
    const CProvince* target;
    bool shipyard;
    bool strait;
    double score;
  };
  const PortCase cases[] = {
      {&sameLand, &target, false, false, 0.0},        {&farLand, &target, false, false, 1000000.0},
      {&farLand, &target, true, false, -8000000.0},   {&farLand, &nowhere, false, false, 0.0},
      {&sameLand, &target, false, true, 9000000.0},   {&sameLand, &target, true, true, 0.0},
      {&farLand, &target, false, true, 10000000.0},   {&farLand, &nowhere, true, true, 0.0},
  };
  for (const PortCase& c : cases) {
    EXPECT_DOUBLE_EQ(king::PortProvinceScore(*c.province, c.target, c.shipyard, c.strait), c.score)
        << c.shipyard << " " << c.strait;
  }
}

}  // namespace
}  // namespace qz::test

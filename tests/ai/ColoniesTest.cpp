// A computer country reaching overseas: the colonist and trader plans with
// their money, colonist and price checks, the merchant agent's scores and
// its plan, the colonial agent's lists and choices, and the exploration and
// native plans' scores and ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "../core/KeywordFormatTestSupport.h"
#include "AISaveSupport.h"
#include "KingSupport.h"
#include "ai/king/KingSave.h"
#include "core/keywords/ValueNode.h"
#include "ai/colonies/AIColonialAgent.h"
#include "ai/colonies/AIExplorePlans.h"
#include "ai/colonies/AIMerchantAgent.h"
#include "ai/colonies/AISettlementPlans.h"
#include "core/files/DataPath.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdSpace.h"
#include "country/economy/LevelTables.h"
#include "country/economy/TechBase.h"
#include "country/object/AIPreferences.h"
#include "country/province/CentreOfTrade.h"
#include "country/state/GlobalState.h"
#include "world/map/MapConstants.h"
#include "world/map/MapProvinceAccess.h"
#include "world/settlements/TradingPost.h"

namespace qz::test {
namespace {

// Builds small maps by hand and runs England's settlement, merchant, exploration and native plans
// on them. A test shapes and links provinces, sets who knows and owns them, then starts a plan or
// agent and checks its scores, lists, claims, reserves or what the country has left. Money and
// colonists reach a plan as reserves, and an addition that completes them makes the plan price and
// test its target again before it sends. The fixture points global hooks at its own members and
// takes them back afterwards, since provinces and hooks outlive a test.
class ColoniesRecordAccess : public CMapProvinceAccess {
 public:
  int GetTerrainClass(u32 id) const override { return IsMapProvince(id) ? GetProvince(id).terrain : 0; }
  int GetAreaIndex(u32 id) const override { return IsMapProvince(id) ? GetProvince(id).area : 0; }
};

using ColoniesHost = EventTypeRecorder;

// A static pointer handed out by reference, so the static Holder() can reach the recorder of the
// running test without a fixture instance.
ColoniesHost*& Host() {
  static ColoniesHost* host = nullptr;
  return host;
}

// A settlement plan whose price, test and request the test sets.
class PricedPlan final : public CAISettlementPlan {
 public:
  using CAISettlementPlan::CAISettlementPlan;
  // PlanTypes() lists this number, which tells the stand-alone test plan from the plans an agent
  // starts by itself.
  int GetPlanType() const override { return 23; }
  f64 price = 34.6;
  bool allowed = true;
  int sent = 0;

 protected:
  f64 Price() const override { return price; }
  bool CanSend() const override { return allowed; }
  // Only counts, so the country's colonists and treasury stay as they are and a test can tell
  // exactly when the plan decided to send.
  void Send() override { ++sent; }
};

class ColoniesTest : public KingFixture {
 protected:
  void SetUp() override {
    KingFixture::SetUp();
    // The sample world's level tables let the levels go past 0.
    const std::filesystem::path root = DataRoot();
    // The root is switched only while the level tables load and put back right after, so later
    // path lookups see the one that was set before.
    SetDataRoot(TestDataDir());
    LoadLevelTables();
    SetDataRoot(root);
    SetMapProvinceAccess(&access_);
    Host() = &host_;
    // The hook is asked at the time of use, so it finds whichever recorder Host() points to then.
    GetIdSpaceHooks().hostDispatcher = [] { return static_cast<CIdHolder*>(&Holder()); };
    england->aiPreferences = std::make_unique<CAIPreferences>();
    // Later checks count from these stocks: one colonist sent leaves 4, one merchant sent leaves
    // 2.
    england->treasury = 1000.0f;
    england->colonists = 5.0f;
    england->merchants = 3.0f;
  }
  void TearDown() override {
    // Only provinces that went through Shape() are reset. A test that sets owners, natives or
    // trading posts on another province would leave them to the next test.
    for (u32 id : shaped_) {
      CProvince& p = GetProvince(id);
      p.natives = 0;
      p.negotiation = 0;
      p.wilderness = 0;
      p.tax = 0;
      p.region = 0;
      p.continent = 0;
      p.owner = nullptr;
      p.controller = nullptr;
      p.cot = nullptr;
      p.tradingPost = nullptr;
      p.knownBy.fill(0);
    }
    // Freed after the loop above, because the provinces hold plain pointers to these centres and
    // posts.
    centres_.clear();
    posts_.clear();
    GlobalState().fantasy = 0;
    // The hook goes before the host pointer it reads, and both go before the fixture's recorder is
    // destroyed.
    GetIdSpaceHooks().hostDispatcher = nullptr;
    Host() = nullptr;
    SetMapProvinceAccess(nullptr);
    KingFixture::TearDown();
  }
  static CIdHolder& Holder() {
    static CIdHolder holder;
    // The holder lives as long as the program while the recorder changes with each test, so the
    // owner is set afresh on every call.
    holder.SetOwner(Host());
    return holder;
  }
  // Notes the id for TearDown and then prepares the province. Shaping the same id twice is
  // harmless, as the reset only writes the same empty values again.
  CProvince& Shape(u32 id, int terrain) {
    shaped_.push_back(id);
    return Use(id, terrain);
  }
  static void Link(const std::vector<std::pair<u32, u32>>& links) { LinkProvinces(links); }
  // Sets owner and controller together but tells nobody. A test that wants an agent to notice must
  // call OnSettlementChanged itself.
  void Own(u32 id, CCountry* country) {
    GetProvince(id).owner = country;
    GetProvince(id).controller = country;
  }
  // A centre of trade hosted in the province, of a value.
  CCentreOfTrade& CentreIn(u32 id, f32 value) {
    // Each centre has its own allocation, so the province's pointer and the returned reference
    // stay good when the vector grows.
    centres_.push_back(std::make_unique<CCentreOfTrade>());
    CCentreOfTrade& centre = *centres_.back();
    centre.provinceId = id;
    centre.value = value;
    GetProvince(id).cot = &centre;
    return centre;
  }
  // The newest post stays reachable as posts_.back(), through which tests raise its level later
  // on.
  void TradingPostIn(u32 id, f32 level) {
    posts_.push_back(std::make_unique<CTradingPost>());
    posts_.back()->level = level;
    GetProvince(id).tradingPost = posts_.back().get();
  }
  PricedPlan* StartPriced(f64 price) {
    auto* plan = new PricedPlan(king);
    // The price is set before SetUp and Start, so the first request for money is already worked
    // out from it.
    plan->price = price;
    plan->SetUp(king, 70);
    king->AddChild(plan);
    plan->Start();
    return plan;
  }
  // A colonial agent of the King's, started.
  CAIColonialAgent* Colonial() {
    auto* agent = new CAIColonialAgent(*king);
    agent->SetParent(king);
    king->AddChild(agent);
    // Start sorts the provinces as they stand now into the agent's lists. Later changes have to be
    // reported to the agent, so a test shapes its map before this call.
    agent->Start();
    return agent;
  }
  // Keeps the order of the children and passes over those that are not plans, so the last entry is
  // the plan added last.
  static std::vector<int> PlanTypes(const CAIAgent& agent) {
    std::vector<int> types;
    for (CAIAgent* child : agent.Children()) {
      if (CAIPlan* plan = child->AsPlan()) types.push_back(plan->GetPlanType());
    }
    return types;
  }

  ColoniesRecordAccess access_;
  ColoniesHost host_;
  std::vector<u32> shaped_;
  std::vector<std::unique_ptr<CCentreOfTrade>> centres_;
  std::vector<std::unique_ptr<CTradingPost>> posts_;
};

// --- colonist and trader plans ------------------------------------------------------------

TEST(SettlementPrice, ThePricePlusOneCutToWholeDucats) {
  // 34.6 + 1 = 35.6 is cut to 35, and 34.0 gives 35 too. -7 + 1 would be -6 but stops at 0. The
  // upper stop is 2 to the 24th, up to which an f32 holds every whole number exactly.
  const struct {
    f64 price;
    f64 whole;
  } cases[] = {{34.6, 35.0}, {34.0, 35.0}, {0.0, 1.0}, {-7.0, 0.0}, {1.0e12, 16777216.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(CAISettlementPlan::WholePrice(c.price), c.whole) << c.price;
  // Not-a-number comes out below zero, which keeps it apart from the 0 that a negative price
  // gives.
  EXPECT_LT(CAISettlementPlan::WholePrice(std::numeric_limits<f64>::quiet_NaN()), 0.0);
  EXPECT_DOUBLE_EQ(CAISettlementPlan::WholePrice(std::numeric_limits<f64>::infinity()), 16777216.0);
}

TEST_F(ColoniesTest, ASendWaitsForMoneyAndColonistAndCountsAHundredthShortAsEnough) {
  PricedPlan* plan = StartPriced(34.6);
  EXPECT_FLOAT_EQ(plan->GetMoneyNeeded(), 35.0f);
  EXPECT_FLOAT_EQ(plan->GetColonistsNeeded(), 1.0f);
  ASSERT_NE(plan->GetClaim(ai_resource::kMoney), nullptr);
  EXPECT_FLOAT_EQ(plan->GetClaim(ai_resource::kMoney)->GetAmount(), 35.0f);
  ASSERT_NE(plan->GetClaim(ai_resource::kColonists), nullptr);
  EXPECT_FLOAT_EQ(plan->GetClaim(ai_resource::kColonists)->GetAmount(), 1.0f);
  // Money alone sends nothing; the colonist completes the pair, and the check that follows finds
  // 34.98 against 35.
  plan->AddMoneyReserve(34.98f);
  plan->AddColonistReserve(1.0f);
  EXPECT_EQ(plan->sent, 0);  // 0.02 short
  // The colonist stays in reserve while the money goes back to 0, so the next addition is the one
  // that triggers the check, with exactly 34.99.
  plan->SubMoneyReserve(34.98f);
  plan->AddMoneyReserve(34.99f);
  EXPECT_EQ(plan->sent, 1);  // 0.01 short
  EXPECT_TRUE(plan->IsFinished());
  EXPECT_FLOAT_EQ(plan->GetColonistReserve(), 0.0f);
}

TEST_F(ColoniesTest, ARisenPriceAsksForTheDifferenceAndTheSameWholeNumberSends) {
  PricedPlan* plan = StartPriced(34.6);
  // The request for 35 was made at the start and does not follow the price by itself. The plan
  // notices the rise when its reserves meet the old request: 35.2 + 1 = 36.2, cut to 36.
  plan->price = 35.2;  // 36 now
  plan->AddColonistReserve(1.0f);
  plan->AddMoneyReserve(35.0f);
  EXPECT_EQ(plan->sent, 0);
  EXPECT_FLOAT_EQ(plan->GetMoneyNeeded(), 36.0f);
  EXPECT_FLOAT_EQ(plan->GetClaim(ai_resource::kMoney)->GetAmount(), 36.0f);
  plan->price = 34.9;  // 35, below what is asked: nothing more
  // Brings the reserve to 36, which meets the raised request and more than covers the new price of
  // 35.
  plan->AddMoneyReserve(1.0f);
  EXPECT_EQ(plan->sent, 1);
}

TEST_F(ColoniesTest, AFailingTestCancelsAndTheColonistAndMoneyGoBackToTheKing) {
  player->InitCountrySpecifics();
  ASSERT_TRUE(king->IsStarted());
  PricedPlan* plan = StartPriced(20.0);
  plan->allowed = false;
  // Read after the plan has started and before the grants, so equal pools at the end mean that
  // both grants came back in full.
  const f32 money = king->GetPool(ai_resource::kMoney);
  const f32 colonists = king->GetPool(ai_resource::kColonists);
  // 21 is the whole price of 20 + 1. The colonist given next completes the reserves and sets off
  // the failing test.
  king->GiveMoney(*plan, 21.0f);
  king->GiveColonists(*plan, 1.0f);
  EXPECT_TRUE(plan->IsCancelled());
  EXPECT_EQ(plan->sent, 0);
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kMoney), money);
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kColonists), colonists);
}

TEST_F(ColoniesTest, AComputerCountrySendsAColonistToAFreeCoastalProvince) {
  // Land 70 beside sea 71 makes the coast, and England, country 1, must know both.
  Shape(70, 0);
  Shape(71, 5);
  Link({{70, 71}});
  Know(70, 1);
  Know(71, 1);
  player->InitCountrySpecifics();
  auto* plan = new CAIColonistPlan(king);
  plan->SetUp(king, 70);
  king->AddChild(plan);
  plan->Start();
  // Checks the country's own rule first, so a failure further down points at the plan and not at
  // the map.
  ASSERT_TRUE(england->CanSendColonist(70));
  // The id is kept because the plan is gone two days later, and its pointer may not be used then.
  const CObjectId id = plan->GetId();
  PassDays(2);  // the King grants the money and the colonist; the plan ends
  EXPECT_EQ(FindReceiver(id), nullptr);
  // The request went out and was carried out: one colonist and his price
  // fewer.
  EXPECT_FLOAT_EQ(england->colonists, 4.0f);
  EXPECT_LT(england->treasury, 1000.0f);
}

// --- merchants -------------------------------------------------------------------------------

TEST_F(ColoniesTest, CentresScoreFiveTimesAtHomeAndMoreWhereFewForeignMerchantsStand) {
  england->technology->SetLevel(kTradeTech, 3);
  Shape(80, 0);
  Shape(81, 0);
  Know(80, 1);
  Know(81, 1);
  Own(80, england);
  Own(81, france);
  // Both centres are worth 100 and hold ten merchants, so at first only ownership sets their
  // scores apart: 5 × 100 = 500 at home against 100 abroad.
  CCentreOfTrade& home = CentreIn(80, 100.0f);
  CCentreOfTrade& abroad = CentreIn(81, 100.0f);
  home.merchantTotal = 10;
  abroad.merchantTotal = 10;
  EXPECT_FLOAT_EQ(CAIMerchantAgent::CentreScore(*england, 80), 500.0f);
  // Ten merchants: the value as it is (the capital lies on top of it).
  EXPECT_FLOAT_EQ(CAIMerchantAgent::CentreScore(*england, 81), 100.0f);
  // Five merchants lift 100 to 150, and a single one lifts it to 225, which is 150 × 1.5.
  abroad.merchantTotal = 5;
  EXPECT_FLOAT_EQ(CAIMerchantAgent::CentreScore(*england, 81), 150.0f);
  abroad.merchantTotal = 1;
  EXPECT_FLOAT_EQ(CAIMerchantAgent::CentreScore(*england, 81), 225.0f);
  // Where it may not go, -1.
  GetProvince(81).knownBy[1] = 0;
  // Only England's knowledge of the province was taken away; the centre and its merchants are as
  // before.
  EXPECT_FLOAT_EQ(CAIMerchantAgent::CentreScore(*england, 81), -1.0f);
}

TEST_F(ColoniesTest, AMerchantPlanAsksForARiseAndFinishesWithTheMerchantSent) {
  england->technology->SetLevel(kTradeTech, 3);
  Shape(80, 0);
  Know(80, 1);
  Own(80, england);
  CentreIn(80, 100.0f);
  player->InitCountrySpecifics();
  auto* agent = new CAIMerchantAgent(*king);
  agent->SetParent(king);
  king->AddChild(agent);
  auto* plan = new CAIMerchantPlan(king);
  // The parent is the merchant agent and not the king, so the plan is also added to that agent's
  // children.
  plan->SetUp(agent, 80);
  agent->AddChild(plan);
  plan->Start();
  EXPECT_FLOAT_EQ(plan->GetPriority(), 85.0f);
  const f32 asked = plan->GetMoneyRequested();
  EXPECT_FLOAT_EQ(asked, std::trunc(static_cast<f32>(england->GetMerchantCost(80))));
  // The price is pushed up past what was asked before the grant.
  plan->AddMerchantReserve(1.0f);
  GetProvince(80).climate = 4;  // a harsh climate costs more
  const f64 risen = std::trunc(england->GetMerchantCost(80));
  // The rise must show in whole ducats, or the old request would still be enough and the next
  // steps would prove nothing.
  ASSERT_GT(risen, asked);
  // Paying the old amount makes the plan price the merchant again: none leaves, and the request
  // grows to the new cost.
  plan->AddMoneyReserve(asked);
  EXPECT_FLOAT_EQ(england->merchants, 3.0f);
  EXPECT_FLOAT_EQ(plan->GetMoneyRequested(), static_cast<f32>(risen));
  plan->AddMoneyReserve(static_cast<f32>(risen) - asked);
  EXPECT_TRUE(plan->IsFinished());
  EXPECT_FLOAT_EQ(england->merchants, 2.0f);
  EXPECT_FLOAT_EQ(plan->GetMerchantReserve(), 0.0f);
}

TEST_F(ColoniesTest, ATradersWeightOfNoneStillConsidersOnADrawOfNought) {
  // The weight is 0: only a draw of 0 lets the agent go on; with no centre
  // to score it then starts nothing, but it scored them.
  player->InitCountrySpecifics();
  auto* agent = new CAIMerchantAgent(*king);
  agent->SetParent(king);
  king->AddChild(agent);
  // Runs the base class's Start alone, so the only considering done is by the calls in the loop
  // below.
  agent->CAIAgent::Start();
  int considered = 0;
  for (int i = 0; i < 400; ++i) {
    // The counter belongs to the class and not to this agent, so only its change across one call
    // says anything.
    const u64 before = CAIMerchantAgent::ScoredCentres();
    const u32 state = AIRand().State();
    const int draw = AIRoll() % 100;
    // The draw above was a look ahead. Putting the state back makes the agent draw the same
    // number, so the test knows beforehand what it will get.
    AIRand().Seed(state);
    agent->ConsiderMerchantPlan();
    if (draw == 0) ++considered;
    // Scored centres only after a draw of 0 (the fixture may hold none).
    if (draw != 0) { EXPECT_EQ(CAIMerchantAgent::ScoredCentres(), before); }
  }
  // With a chance of 1 in 100, 400 rounds should bring about four draws of 0. Without one, the
  // checks above would have covered only the other case.
  EXPECT_GT(considered, 0);
}

// --- the colonial agent ----------------------------------------------------------------------------

TEST_F(ColoniesTest, LandExplorationsOneAFiveFrontierProvincesAtMostFive) {
  // Province 200 is a hub with twenty neighbours, 201 to 220, that touch nothing else, so its
  // discovery alone can fill the frontier.
  Shape(200, 0);
  std::vector<std::pair<u32, u32>> links;
  for (u32 id = 201; id <= 220; ++id) {
    Shape(id, 0);
    links.emplace_back(200, id);
  }
  Link(links);
  CAIColonialAgent fresh(*king);
  fresh.SetParent(king);
  // Only the base Start runs, so the frontier holds just what the calls below report.
  fresh.CAIAgent::Start();
  Know(200, 1);
  // Twelve of the twenty neighbours are known, which leaves 213 to 220 as the frontier.
  for (u32 id = 201; id <= 212; ++id) Know(id, 1);
  // 200 discovered with 8 unknown neighbours...
  fresh.OnProvinceDiscovered(1, 200);
  EXPECT_EQ(fresh.ListOf(CAIColonialAgent::kLandFrontier).size(), 8u);
  EXPECT_EQ(fresh.LandExplorationLimit(), 2u);
  // With the twelve forgotten, reporting 200 again must add them beside the eight already listed,
  // and the total of 20 shows that none is entered twice.
  for (u32 id = 201; id <= 212; ++id) GetProvince(id).knownBy[1] = 0;
  GetProvince(200).knownBy[1] = 1;
  fresh.OnProvinceDiscovered(1, 200);
  EXPECT_EQ(fresh.ListOf(CAIColonialAgent::kLandFrontier).size(), 20u);
  // The sizes 8, 20 and 12 give 2, 5 and 3, which fits one plus a fifth of the size in whole
  // numbers: 20 / 5 + 1 = 5.
  EXPECT_EQ(fresh.LandExplorationLimit(), 5u);
  // Each discovered province leaves the frontier, 20 - 8 = 12. Their only neighbour, 200, is known
  // already, so nothing new comes in.
  for (u32 id = 209; id <= 216; ++id) {
    GetProvince(id).knownBy[1] = 1;
    fresh.OnProvinceDiscovered(1, id);
  }
  EXPECT_EQ(fresh.ListOf(CAIColonialAgent::kLandFrontier).size(), 12u);
  EXPECT_EQ(fresh.LandExplorationLimit(), 3u);
}

TEST_F(ColoniesTest, WarlikeNativesScoreNothingAndPeacefulOnesDivideTheScore) {
  CAIColonialAgent agent(*king);
  CProvince& p = Shape(90, 0);
  p.tax = 5;
  // 2 × 5 + 250 = 260 with no neighbours.
  EXPECT_EQ(agent.SettlementScore(p), 260);
  p.natives = 100;
  p.negotiation = 1;
  // Peaceful natives at negotiation 1 halve the score: 260 / 2 = 130.
  EXPECT_EQ(agent.SettlementScore(p), 130);
  p.negotiation = 5;
  EXPECT_EQ(agent.SettlementScore(p), 0);
  p.wilderness = 10;
  p.natives = 0;
  // Ten points of wilderness take off 30, so 260 becomes 230. Negotiation is still 5 here, which
  // shows that it counts only while there are natives.
  EXPECT_EQ(agent.SettlementScore(p), 230);
}

TEST_F(ColoniesTest, WithoutTradeLevelTwoEveryNewSettlementIsAColonist) {
  england->technology->SetLevel(kTradeTech, 1);
  CAIColonialAgent agent(*king);
  Shape(90, 0);
  england->aiPreferences->weights[kWeightTradingPost] = 100;
  ASSERT_FALSE(england->technology->HasTradeLevel(2));
  // However much it likes trading posts, and drawing nothing.
  const u32 state = AIRand().State();
  EXPECT_TRUE(agent.PrefersColonist(90));
  // An unchanged state proves that the answer came before any draw, so the level test has to stay
  // ahead of the random choice.
  EXPECT_EQ(AIRand().State(), state);
  england->technology->SetLevel(kTradeTech, 2);
  ASSERT_TRUE(england->technology->HasTradeLevel(2));
  // Only the trade level differs from the call above, so the liking for trading posts now takes
  // effect.
  EXPECT_FALSE(agent.PrefersColonist(90));
}

TEST_F(ColoniesTest, AnEmptyColonistListDrawnStartsNothingAndATradingPostAtSixMoves) {
  Shape(91, 0);
  Own(91, england);
  TradingPostIn(91, 2.0f);
  player->InitCountrySpecifics();
  CAIColonialAgent* agent = Colonial();
  // A trading post of ours became one of the trader targets.
  england->aiPreferences->weights[kWeightTradingPost] = 100;
  // The province is reported first while nobody owns it and then again as England's, and the
  // second report must file it by its trading post.
  GetProvince(91).owner = nullptr;
  Know(91, 1);
  agent->OnSettlementChanged(0, 91);
  Own(91, england);
  agent->OnSettlementChanged(1, 91);
  ASSERT_TRUE(agent->Holds(CAIColonialAgent::kTraderTargets, 91));
  // S = 1: the draw of 0 picks the colonist list, which is empty.
  const std::size_t before = agent->Children().size();
  // Drawing an empty list is a normal outcome: the agent starts no plan and does not fall back on
  // the trader targets.
  agent->ConsiderSettlement();
  EXPECT_EQ(agent->Children().size(), before);
  // Level 5 stays; level 6 moves to the colonist targets.
  posts_.back()->level = 5.0f;
  // The level was changed behind the agent's back; this report is what makes it sort the province
  // again.
  agent->OnSettlementChanged(1, 91);
  EXPECT_TRUE(agent->Holds(CAIColonialAgent::kTraderTargets, 91));
  posts_.back()->level = 6.0f;
  agent->OnSettlementChanged(1, 91);
  // Both lists are checked, because a move must take the province out of the old one as well.
  EXPECT_FALSE(agent->Holds(CAIColonialAgent::kTraderTargets, 91));
  EXPECT_TRUE(agent->Holds(CAIColonialAgent::kColonistTargets, 91));
}

TEST_F(ColoniesTest, InFantasyModeATradingPostOfAnyLevelMoves) {
  Shape(91, 0);
  Own(91, england);
  TradingPostIn(91, 1.0f);
  player->InitCountrySpecifics();
  CAIColonialAgent* agent = Colonial();
  england->aiPreferences->weights[kWeightTradingPost] = 100;
  GetProvince(91).owner = nullptr;
  Know(91, 1);
  agent->OnSettlementChanged(0, 91);
  Own(91, england);
  agent->OnSettlementChanged(1, 91);
  ASSERT_TRUE(agent->Holds(CAIColonialAgent::kTraderTargets, 91));
  // Set only once the province is a trader target. The next report is the same as the last one, so
  // the flag alone explains the move at level 1.
  GlobalState().fantasy = 1;
  agent->OnSettlementChanged(1, 91);
  EXPECT_TRUE(agent->Holds(CAIColonialAgent::kColonistTargets, 91));
}

TEST_F(ColoniesTest, AColonialNationSetsOutByShipOverLandWithSettlersAndAgainstNatives) {
  england->colonialNation = 1;
  // One warship gives the country a way to explore the sea.
  england->unitCounts[kWarships] = 1;
  // Home 100 on the coast of sea 101; free land 102 across it with natives
  // that fight; unknown land 103 beyond; unknown sea 104.
  for (const auto& [id, terrain] : std::vector<std::pair<u32, int>>{{100, 0}, {101, 5}, {102, 0}, {103, 0}, {104, 5}}) {
    Shape(id, terrain);
  }
  GetProvince(104).area = kSeaArea;
  Link({{100, 101}, {101, 102}, {102, 103}, {101, 104}});
  // Knowledge is kept both on the province and in the country's own list, so both are filled. 103
  // and 104 stay unknown and become the land and sea frontier.
  for (u32 id : {100u, 101u, 102u}) {
    Know(id, 1);
    england->knownProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
  }
  Own(100, england);
  england->capital = 100;
  CProvince& wild = GetProvince(102);
  wild.natives = 50;
  wild.negotiation = 3;
  // The high tax gives the province a large settlement score, 2 × 400 + 250 = 1050 before its
  // natives and neighbours count.
  wild.tax = 400;
  // No household of its own: the test's agent is the only one.
  GetAIKingParts().startColonialAgent = nullptr;
  GetAIKingParts().startMerchantAgent = nullptr;
  player->InitCountrySpecifics();
  // Must be set before Colonial(), whose Start does the sorting into lists.
  wild.negotiation = 6;  // classified as a native target...
  CAIColonialAgent* agent = Colonial();
  EXPECT_TRUE(agent->Holds(CAIColonialAgent::kSeaFrontier, 104));
  EXPECT_TRUE(agent->Holds(CAIColonialAgent::kLandFrontier, 103));
  EXPECT_TRUE(agent->Holds(CAIColonialAgent::kNativeTargets, 102));
  // Starting the agent has already launched one plan of each kind, in the order sea, land,
  // natives.
  EXPECT_EQ(PlanTypes(*agent), (std::vector<int>{CAISeaExplorePlan::kPlanType, CAILandExplorePlan::kPlanType,
                                                 CAINativePlan::kPlanType}));
  // ... whose natives fight too hard to settle: only a milder people is.
  wild.negotiation = 3;
  agent->ConsiderSettlement();
  // New plans join at the end, so the last type is the one that ConsiderSettlement has just
  // started.
  EXPECT_EQ(PlanTypes(*agent).back(), CAIColonistPlan::kPlanType);
}

TEST_F(ColoniesTest, ACountryWithoutColonistsStartsNothingButItsSettlersStillTry) {
  england->colonists = 0.0f;
  england->colonialNation = 0;
  player->InitCountrySpecifics();
  CAIColonialAgent* agent = Colonial();
  auto* plan = new PricedPlan(king);
  plan->SetUp(agent, 70);
  agent->AddChild(plan);
  plan->Start();
  // The base class's versions fill the reserves without the settlement plan's own check, so the
  // plan is ready but has not sent when the tick comes.
  plan->CAIPlan::AddMoneyReserve(35.0f);
  plan->CAIPlan::AddColonistReserve(1.0f);
  // The country's colonists and its yearly gain together must not exceed 1, or the agent could
  // start plans of its own.
  ASSERT_LE(static_cast<f64>(england->colonists) + england->GetYearlyColonists(), 1.0);
  agent->OnTick(0);
  EXPECT_EQ(plan->sent, 1);
  // The finished plan may or may not still be among the children; either way no other type may
  // appear.
  EXPECT_TRUE(PlanTypes(*agent).empty() || PlanTypes(*agent) == std::vector<int>{23});
}

// --- explorations ------------------------------------------------------------------------------

TEST_F(ColoniesTest, SeaZonesScoreTheirUnknownCoastsAndTheirOcean) {
  CProvince& zone = Shape(110, 5);
  Shape(111, 0).tax = 6;
  Shape(112, 5);
  Link({{110, 111}, {110, 112}});
  // England knows both neighbours but not zone 110 itself, which shows that the score comes from
  // the neighbours.
  Know(111, 1);
  Know(112, 1);
  // Every neighbour known: nothing, even for an unknown zone.
  EXPECT_FLOAT_EQ(CAISeaExplorePlan::ZoneScore(*england, zone), 0.0f);
  // From here the coast counts: 20 plus its tax of 6 makes 26, and region 30 adds 100 more for
  // England.
  GetProvince(111).knownBy[1] = 0;
  const struct {
    i32 region;
    u32 country;
    f32 score;
  } cases[] = {{30, 1, 20.0f + 6.0f + 100.0f}, {49, 1, 26.0f}, {55, 1, 26.0f}, {26, 1, 26.0f}};
  for (const auto& c : cases) {
    zone.region = c.region;
    EXPECT_FLOAT_EQ(CAISeaExplorePlan::ZoneScore(*england, zone), c.score) << c.region;
  }
  // Portugal does not know coast 111 either, so it starts from the same 26. Region 49 gives it 10
  // more, while England gets nothing extra there.
  CCountry* portugal = CreateCountry(5);
  Know(112, 5);
  zone.region = 49;
  EXPECT_FLOAT_EQ(CAISeaExplorePlan::ZoneScore(*portugal, zone), 36.0f);
}

TEST_F(ColoniesTest, LandOnAnotherContinentIsOutOfReachWithGalleysOnly) {
  // The capital's province is on continent 2 and the target on continent 1, so an army would have
  // to cross the sea.
  Shape(120, 0).continent = 2;
  Shape(121, 0).continent = 1;
  Own(120, england);
  england->capital = 120;
  england->unitCounts[kGalleys] = 4;
  EXPECT_FLOAT_EQ(CAILandExplorePlan::LandScore(*england, GetProvince(121)), -1.0f);
  EXPECT_FLOAT_EQ(CAINativePlan::NativeScore(*england, GetProvince(121)), -1.0f);
  // The home continent needs no ships and scores as usual.
  EXPECT_FLOAT_EQ(CAILandExplorePlan::LandScore(*england, GetProvince(120)), 1.0f);
  // One transport opens what four galleys could not, so the kind of ship matters and not the
  // number.
  england->unitCounts[kTransports] = 1;
  EXPECT_FLOAT_EQ(CAILandExplorePlan::LandScore(*england, GetProvince(121)), 1.0f);
}

TEST_F(ColoniesTest, ANativePlanAsksFiftyTimesThreeStrengthAndAKnownTargetEndsAnExploration) {
  CProvince& wild = Shape(130, 0);
  wild.natives = 3;
  // 50 × 3 × 3 natives = 450.
  EXPECT_FLOAT_EQ(CAINativePlan::StrengthWanted(wild), 450.0f);
  player->InitCountrySpecifics();
  auto* native = new CAINativePlan(king);
  native->SetUp(king, 130);
  king->AddChild(native);
  native->Start();
  // The claim on armies is an account type of its own that also carries the kind of army. The cast
  // gives null if the plan registered a plain claim.
  const auto* claim = dynamic_cast<const CAIArmyAccount*>(native->GetClaim(ai_resource::kArmies));
  ASSERT_NE(claim, nullptr);
  EXPECT_FLOAT_EQ(claim->GetAmount(), 450.0f);
  EXPECT_EQ(claim->kind, 0u);

  Shape(131, 0);
  auto* land = new CAILandExplorePlan(king);
  land->SetUp(king, 131);
  king->AddChild(land);
  land->Start();
  const auto* asked = dynamic_cast<const CAIArmyAccount*>(land->GetClaim(ai_resource::kArmies));
  ASSERT_NE(asked, nullptr);
  // An exploration asks for another kind of army than a native plan, 2 against 0.
  EXPECT_EQ(asked->kind, 2u);
  // The target is looked at on each tick: while it is unknown the plan goes on, and the first tick
  // after it becomes known cancels it.
  land->OnTick(0);
  EXPECT_FALSE(land->IsCancelled());
  Know(131, 1);
  land->OnTick(0);
  EXPECT_TRUE(land->IsCancelled());
}

// --- the save -----------------------------------------------------------------------------------

TEST_F(ColoniesTest, TheColonialAndMerchantAgentsAndTheirPlansAreSavedAndTakenUpAsTheyWere) {
  Shape(91, 0);
  Own(91, england);
  TradingPostIn(91, 2.0f);
  Shape(92, 0);
  player->InitCountrySpecifics();
  CAIColonialAgent* agent = nullptr;
  CAIMerchantAgent* merchants = nullptr;
  // Here the king's own agents are used, those started by InitCountrySpecifics, because the save
  // has to cover the household as the game builds it.
  for (CAIAgent* child : king->Children()) {
    if (auto* found = dynamic_cast<CAIColonialAgent*>(child)) agent = found;
    if (auto* found = dynamic_cast<CAIMerchantAgent*>(child)) merchants = found;
  }
  ASSERT_NE(agent, nullptr);
  ASSERT_NE(merchants, nullptr);
  england->aiPreferences->weights[kWeightTradingPost] = 100;
  // Files 91 under the trader targets, so the save has a list that is not empty to carry.
  GetProvince(91).owner = nullptr;
  Know(91, 1);
  agent->OnSettlementChanged(0, 91);
  Own(91, england);
  agent->OnSettlementChanged(1, 91);
  ASSERT_TRUE(agent->Holds(CAIColonialAgent::kTraderTargets, 91));
  auto* colonist = new CAIColonistPlan(king);
  colonist->SetUp(agent, 92);
  agent->AddChild(colonist);
  colonist->Start();
  auto* merchant = new CAIMerchantPlan(king);
  merchant->SetUp(merchants, 91);
  merchants->AddChild(merchant);
  merchant->Start();
  // Ids and values are copied now, since the objects behind these pointers do not survive the stop
  // below.
  const CObjectId agentId = agent->GetId();
  const CObjectId colonistId = colonist->GetId();
  const CObjectId merchantId = merchant->GetId();
  const f32 needed = colonist->GetMoneyNeeded();
  const std::vector<u32> traders = agent->ListOf(CAIColonialAgent::kTraderTargets);
  const std::string text = WrittenAiBlock();

  // The old household has to be gone before the text is read: the pump lets the stopped agents go,
  // and the two clears drop ticks and subscriptions that would otherwise reach the new ones.
  king->Stop();
  Pump();
  GetScheduler().Clear();
  ClearChannels();
  ASSERT_TRUE(king->Children().empty());
  // Reading only keeps the data; TakeUpSavedKings then builds the agents and plans from it, so the
  // order is fixed.
  ASSERT_TRUE(ReadAiBlock(text));
  ASSERT_TRUE(TakeUpSavedKings());
  // Finds an object by its saved id and gives null when nobody holds that id, which the checks
  // below report as a failure.
  const auto owner = [](const CObjectId& id) -> CNamedObject* {
    CReceiverIdHolder* holder = FindReceiver(id);
    return holder ? holder->GetOwner() : nullptr;
  };
  auto* taken = dynamic_cast<CAIColonialAgent*>(owner(agentId));
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->ListOf(CAIColonialAgent::kTraderTargets), traders);
  EXPECT_TRUE(taken->IsStarted());
  auto* takenColonist = dynamic_cast<CAIColonistPlan*>(owner(colonistId));
  ASSERT_NE(takenColonist, nullptr);
  // The plan must hang under the new agent again, not merely exist.
  EXPECT_EQ(takenColonist->GetParent(), taken);
  EXPECT_EQ(takenColonist->GetTargetId(), 92u);
  EXPECT_FLOAT_EQ(takenColonist->GetMoneyNeeded(), needed);
  auto* takenMerchant = dynamic_cast<CAIMerchantPlan*>(owner(merchantId));
  ASSERT_NE(takenMerchant, nullptr);
  EXPECT_EQ(takenMerchant->GetTargetId(), 91u);
  EXPECT_NE(takenMerchant->GetClaim(ai_resource::kMerchants), nullptr);
  // Writing the restored household must give the same text, which also covers saved values that no
  // check above names.
  EXPECT_EQ(WrittenAiBlock(), text);
  // The data read is held outside the fixture, so it is dropped here before another test runs.
  ForgetSavedKings();
}

}  // namespace
}  // namespace qz::test

// The military ministers: their ten candidates, the decision under the
// limit of four plans, the household notice of a watched province, the
// front's check for invasions, and the King's Generals (the capital's
// first, war fronts only for the King's own wars across the sea).
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../AISaveSupport.h"
#include "../KingSupport.h"
#include "ai/king/KingSave.h"
#include "core/objects/IdSpace.h"
#include "ai/agents/AIChannels.h"
#include "ai/military/AIGeneral.h"
#include "ai/military/AIMilitaryPlan.h"
#include "country/province/Territory.h"

namespace qz::test {
namespace {

// What happened to the fake plans, in order.
std::vector<std::string>& Log() {
  // The log is one object for the whole test program, because a plan's destructor has to reach it
  // with no fixture at hand. Entries therefore carry over from test to test unless cleared.
  static std::vector<std::string> log;
  return log;
}

// A military plan of a given priority that starts and ends without asking
// the King for anything; every province is worth its fixed priority.
class FakePlan final : public CAIMilitaryPlan {
 public:
  // The priority is set here as well as in EvaluateTarget, so a plan made by hand can be ranked
  // without ever being given a target. Type 12 alone makes it a defence plan; the default 2 is an
  // ordinary one.
  FakePlan(CAIAgent* owner, f32 priority, std::string name, int type = 2)
      : CAIMilitaryPlan(owner), worth_(priority), name_(std::move(name)), type_(type) {
    SetPriority(priority);
  }
  // Deletion is logged so that the tests can tell a plan the minister freed from one it merely
  // refused or cancelled.
  ~FakePlan() override { Log().push_back("deleted " + name_); }
  int GetPlanType() const override { return type_; }
  bool IsDefencePlan() const override { return type_ == 12; }
  // The copy's name gains an apostrophe, so the log tells the template "conquest" from its
  // successor "conquest'". It is built from worth_, not from the current priority, and carries
  // over neither target nor accepts.
  std::unique_ptr<CAIMilitaryPlan> CreateLike(CAIAgent* owner) const override {
    return std::make_unique<FakePlan>(owner, worth_, name_ + "'", type_);
  }
  // Whatever the province, the priority comes back to worth_. Candidates from one template thus
  // tie, and only the order in which provinces are considered decides which comes first.
  void EvaluateTarget(CProvince* province, CTerritory* /*front*/) override {
    SetTargetProvince(province);
    SetPriority(worth_);
  }
  f32 Morale(const CCountry* /*country*/) const override { return 1.0f; }
  // The offer is logged before the answer is given, so a refusal leaves its trace too and the
  // tests can read the order in which the plans were asked.
  bool ReceiveUnit(CUnit& /*unit*/) override {
    Log().push_back("offered " + name_);
    return accepts;
  }
  void Start() override {
    CAIProvincePlan::Start();
    Log().push_back("started " + name_);
  }
  // Logged before the base class acts, so that "cancelled" stands ahead of any entry the
  // cancelling itself sets off, such as the deletion of the plan.
  void Cancel() override {
    Log().push_back("cancelled " + name_);
    CAIProvincePlan::Cancel();
  }
  // Goes straight to the agent's own release and passes over any steps of the plan classes in
  // between, which keeps the fake from dealing with units or the King.
  void ReleaseAll() override { CAIAgent::ReleaseAll(); }
  bool accepts = false;

 private:
  // Kept apart from the priority held by the base class, so that EvaluateTarget and CreateLike
  // still have the first value after the priority has been changed.
  f32 worth_;
  std::string name_;
  int type_;
};

// A General whose templates and front the test sets.
class TestGeneral final : public CAIGeneral {
 public:
  using CAIGeneral::CAIGeneral;
  using CAIMilitaryMinister::SetTemplate;
  using CAIMilitaryMinister::StartFront;
  // A negative fixedValue means that the real valuation is used; zero and above replace it. Zero
  // is thus a value a test can fix, and -1 is the default so that tests of the valuation itself
  // need set nothing.
  f32 ProvinceValue(const CProvince& province) const override {
    return fixedValue < 0.0f ? CAIGeneral::ProvinceValue(province) : fixedValue;
  }
  f32 fixedValue = -1.0f;
};

// Hears the household notices of channel 20.
class NoticeListener final : public CAIAgent {
 public:
  NoticeListener() : CAIAgent(nullptr) {}
  // The listener is built with a null owner, so it names itself when asked for one.
  CAIAgent* GetOwner() override { return this; }
  // The three numbers come in the order of Notice's fields: the country whose minister raised the
  // notice, the owner of the army seen, and the province it stands in.
  void OnHouseholdNotice(u32 a, u32 b, u32 c, f32 value) override { notices.push_back({a, b, c, value}); }
  struct Notice {
    u32 country;
    u32 other;
    u32 province;
    f32 value;
  };
  std::vector<Notice> notices;
};

// The fixture owns the territories in lands, while provinces, countries, neighbour lists and the
// General refer to them by plain pointer. Whatever a test adds to a country's list must be taken
// out again before the lands go. The helpers put plans and candidates in place directly, so that a
// test can set the exact state a decision starts from.
class MinisterTest : public KingFixture {
 protected:
  void SetUp() override {
    KingFixture::SetUp();
    // The log outlives each test, so entries from the end of the one before would otherwise stand
    // at the head of this one's.
    Log().clear();
  }
  void TearDown() override {
    // The General goes first, while the King it was built on and the provinces its plans aim at
    // still exist; the base class takes those down last.
    general.reset();
    // These lists point into lands, which is freed only with the fixture object. Emptied here,
    // they leave the base class no territories to find on its way down.
    england->territories.clear();
    france->territories.clear();
    KingFixture::TearDown();
  }
  // A started General for the front, without templates or plans of its own.
  TestGeneral& NewGeneral(CTerritory& front) {
    // A second call destroys the General of the first, so a reference from an earlier call must
    // not be used after it.
    general = std::make_unique<TestGeneral>(*king);
    general->SetParent(king);
    general->StartFront(front);
    return *general;
  }
  // A running plan of the General's.
  FakePlan* Running(f32 priority, const std::string& name, int type = 2) {
    // The plan skips the candidate list and Decide, so no limit applies and the places can be
    // filled at will. Its start is logged, which is why tests clear the log after setting up. The
    // General holds it from AddChild on, and the tests do not delete it.
    auto* plan = new FakePlan(king, priority, name, type);
    plan->SetParent(general.get());
    general->AddChild(plan);
    plan->Start();
    return plan;
  }
  // The plan is not yet a child of the General. It belongs to the test until AddCandidate returns
  // true; on false the test still has to delete it.
  FakePlan* Candidate(f32 priority, const std::string& name) {
    auto* plan = new FakePlan(king, priority, name);
    plan->SetParent(general.get());
    return plan;
  }
  // A land territory of the country's provinces.
  CTerritory& Land(CCountry* owner, std::initializer_list<u32> ids) {
    // Each territory has its own allocation, so the references handed out stay good when the
    // vector grows.
    lands.push_back(std::make_unique<CTerritory>(CTerritory::kLand));
    CTerritory& land = *lands.back();
    for (const u32 id : ids) {
      CProvince& province = Use(id);
      // Owner and controller start out the same. A test that wants a province occupied changes
      // only the controller afterwards and leaves it in its owner's territory.
      province.owner = owner;
      province.controller = owner;
      province.territory = &land;
      land.provinces.push_back(&province);
    }
    return land;
  }
  // The sea has no provinces of its own until a test adds them; for most tests its place among the
  // neighbours is enough.
  CTerritory& Sea() {
    lands.push_back(std::make_unique<CTerritory>(CTerritory::kSea));
    return *lands.back();
  }
  // Joins territories, not provinces, for which LinkProvinces is used. The link is entered on both
  // sides, so that a search can cross it from either one.
  static void Link(CTerritory& a, CTerritory& b) {
    a.neighbours.push_back({&b, 1});
    b.neighbours.push_back({&a, 1});
  }

  std::vector<std::unique_ptr<CTerritory>> lands;
  // Declared after lands, so that it would be destroyed before them even without the reset in
  // TearDown.
  std::unique_ptr<TestGeneral> general;
};

// --- the ten candidates -------------------------------------------------------------------------

TEST_F(MinisterTest, AnEleventhCandidateAboveTheTenthPushesItOutAndOneEqualToItIsRefused) {
  CTerritory& front = Land(england, {20});
  NewGeneral(front);
  for (int i = 0; i < 10; ++i) {
    // The priorities run from 20 for c0 down to 20 - 9 = 11 for c9, so the list is full and its
    // tenth place is held by 11.
    ASSERT_TRUE(general->AddCandidate(Candidate(static_cast<f32>(20 - i), "c" + std::to_string(i))));
  }
  ASSERT_EQ(general->CandidateCount(), 10);
  // Equal to the tenth (11): refused, the list unchanged.
  FakePlan* equal = Candidate(11.0f, "equal");
  EXPECT_FALSE(general->AddCandidate(equal));
  EXPECT_EQ(general->CandidateCount(), 10);
  EXPECT_EQ(general->Candidate(9)->GetPriority(), 11.0f);
  // A refused candidate was not taken over, so it is deleted here; the log is cleared after that
  // to drop its entry.
  delete equal;
  Log().clear();
  // Above it (11.5): taken in tenth place, the old tenth deleted.
  FakePlan* better = Candidate(11.5f, "better");
  EXPECT_TRUE(general->AddCandidate(better));
  EXPECT_EQ(general->CandidateCount(), 10);
  EXPECT_EQ(general->Candidate(9), better);
  EXPECT_EQ(Log(), (std::vector<std::string>{"deleted c9"}));
  // A new best goes first and pushes the tail out.
  FakePlan* best = Candidate(30.0f, "best");
  EXPECT_TRUE(general->AddCandidate(best));
  EXPECT_EQ(general->Candidate(0), best);
  // The list stood at 20 down to 12 with 11.5 in tenth place. The 30 in front moves each one place
  // back, the 11.5 falls out and the 12 is now tenth.
  EXPECT_EQ(general->Candidate(9)->GetPriority(), 12.0f);
  EXPECT_EQ(general->CandidateCount(), 10);
}

TEST_F(MinisterTest, EqualCandidatesKeepTheirOrderOfArrival) {
  CTerritory& front = Land(england, {20});
  NewGeneral(front);
  FakePlan* first = Candidate(4.0f, "first");
  FakePlan* second = Candidate(4.0f, "second");
  // Both are 4.0, so a later candidate passes an earlier one only if it is strictly better. This
  // keeps the ranking independent of anything but arrival.
  general->AddCandidate(first);
  general->AddCandidate(second);
  EXPECT_EQ(general->Candidate(0), first);
  EXPECT_EQ(general->Candidate(1), second);
  // One decision a day on, whatever number of candidates came.
  EXPECT_TRUE(general->IsDecisionPending());
}

// --- deciding under the limit of four --------------------------------------------------------------

TEST_F(MinisterTest, WithFourRunningACandidateOfThreeDisplacesTheWeakestOfTwoPointNineAfterStarting) {
  CTerritory& front = Land(england, {20});
  NewGeneral(front);
  Running(5.0f, "a");
  Running(4.0f, "b");
  Running(3.5f, "c");
  Running(2.9f, "weak");
  general->AddCandidate(Candidate(3.0f, "new"));
  Log().clear();
  // Called directly instead of letting the day pass, so that nothing else enters the log in
  // between.
  general->Decide();
  const std::vector<std::string> expected{"started new", "cancelled weak"};
  ASSERT_GE(Log().size(), 2u);
  // Only the first two entries are compared, since the cancelled plan may be deleted afterwards
  // and add more. The order matters: the new plan is running before the weakest is given up.
  EXPECT_EQ(std::vector<std::string>(Log().begin(), Log().begin() + 2), expected);
  // Three of the old plans and the new one: 5.0, 4.0, 3.5 and 3.0.
  EXPECT_EQ(general->Children().size(), 4u);
  EXPECT_EQ(general->CandidateCount(), 0);
  EXPECT_FALSE(general->IsDecisionPending());
}

TEST_F(MinisterTest, WithFourRunningACandidateOfTwoPointNineDoesNotDisplaceTheWeakest) {
  CTerritory& front = Land(england, {20});
  NewGeneral(front);
  Running(5.0f, "a");
  Running(4.0f, "b");
  Running(3.5f, "c");
  FakePlan* weak = Running(2.9f, "weak");
  general->AddCandidate(Candidate(2.9f, "same"));
  Log().clear();
  general->Decide();
  // Displacing needs a strictly higher priority, so 2.9 against 2.9 changes nothing. The losing
  // candidate is deleted at once and not kept for the next decision.
  EXPECT_EQ(Log(), (std::vector<std::string>{"deleted same"}));
  EXPECT_EQ(general->Children().size(), 4u);
  EXPECT_TRUE(weak->IsStarted());
}

TEST_F(MinisterTest, TheDefencePlanCountsTowardFourButIsNeverTheWeakestNorDisplaced) {
  CTerritory& front = Land(england, {20});
  NewGeneral(front);
  FakePlan* defence = Running(0.5f, "defence", 12);
  Running(5.0f, "a");
  Running(4.0f, "b");
  // Room for one more beside the defence plan and two others.
  general->AddCandidate(Candidate(1.0f, "third"));
  general->Decide();
  EXPECT_EQ(general->Children().size(), 4u);
  // The defence plan's 0.5 is lower, yet the answer is the 1.0 just started: the defence plan is
  // passed over in the search.
  EXPECT_EQ(general->WeakestPlan()->GetPriority(), 1.0f);
  // Full: a better candidate displaces the weakest other plan, never the
  // defence plan of priority 0.5.
  general->AddCandidate(Candidate(2.0f, "fourth"));
  Log().clear();
  general->Decide();
  // 2.0 beats the weakest other plan at 1.0. Had the defence plan been compared, it would have
  // been the one to go.
  EXPECT_EQ(std::vector<std::string>(Log().begin(), Log().begin() + 2),
            (std::vector<std::string>{"started fourth", "cancelled third"}));
  EXPECT_TRUE(defence->IsStarted());
  EXPECT_EQ(general->FindDefencePlan(), defence);
  EXPECT_EQ(general->Children().size(), 4u);
}

TEST_F(MinisterTest, ARunningPlanOrACandidateForAProvinceKeepsAnotherAway) {
  CTerritory& front = Land(england, {20, 21});
  NewGeneral(front);
  // The General takes the template over and uses it up as a candidate when a province is
  // considered, putting a new one from CreateLike in its place.
  general->SetTemplate(CAIMilitaryMinister::kConquest, new FakePlan(king, 7.0f, "conquest"));
  EXPECT_TRUE(general->ConsiderProvince(CAIMilitaryMinister::kConquest, GetProvince(20)));
  // Province 20 is already the target of the first candidate, so the same call now gives false and
  // adds nothing.
  EXPECT_FALSE(general->ConsiderProvince(CAIMilitaryMinister::kConquest, GetProvince(20)));
  // The template taken was replaced by a fresh one.
  EXPECT_NE(general->Template(CAIMilitaryMinister::kConquest), general->Candidate(0));
  // Of the front's two provinces 20 is refused again and 21 is taken. One success is enough for
  // true, and the count goes from one to two.
  EXPECT_TRUE(general->ConsiderProvinces(CAIMilitaryMinister::kConquest, front.provinces));
  EXPECT_EQ(general->CandidateCount(), 2);
}

// --- units offered ---------------------------------------------------------------------------------------

TEST_F(MinisterTest, AUnitGoesToTheFirstPlanThatTakesItAndNeverToTheDefencePlan) {
  // Provinces on no map: every target is as near as any other, and the
  // plans are asked in the order they started.
  CTerritory& front = Land(england, {20, 21});
  NewGeneral(front);
  // The defence plan aims at the very province the army stands in, and is still not asked.
  Running(0.5f, "defence", 12)->SetTargetProvince(&GetProvince(20));
  FakePlan* first = Running(5.0f, "first");
  first->SetTargetProvince(&GetProvince(21));
  FakePlan* second = Running(4.0f, "second");
  second->SetTargetProvince(&GetProvince(20));
  CLandUnit* army = Army(england, 20, 1000);
  Log().clear();
  // Nobody takes it: both asked, the General refuses it.
  EXPECT_FALSE(general->ReceiveUnit(*army));
  EXPECT_EQ(Log(), (std::vector<std::string>{"offered first", "offered second"}));
  // The refusal is remembered for this army, apart from the false that ReceiveUnit returns.
  EXPECT_TRUE(general->HasRejected(*army));
  // The first that takes it ends the offers.
  first->accepts = true;
  Log().clear();
  // OfferUnit asks the plans again although the army is marked as rejected, and stops at the first
  // that accepts, so "second" does not appear.
  EXPECT_TRUE(general->OfferUnit(*army));
  EXPECT_EQ(Log(), (std::vector<std::string>{"offered first"}));
}

// --- the household notice ----------------------------------------------------------------------------

TEST_F(MinisterTest, AProvinceWorthJustUnderATenthRaisesNoNoticeAndATenthDoes) {
  CTerritory& front = Land(england, {20});
  TestGeneral& minister = NewGeneral(front);
  NoticeListener listener;
  listener.AssignNewId();
  Subscribe(listener, ai_channel::kHousehold, false);
  // No war is declared between the two countries: a foreign army in a watched province is enough,
  // and the fixed value alone decides whether the notice goes out.
  CLandUnit* army = Army(france, 20, 1000);
  minister.fixedValue = 0.0999f;
  minister.OnUnitNotice(*army);
  EXPECT_TRUE(listener.notices.empty());
  // The limit is inclusive: 0.0999 stays silent, 0.1 itself is reported.
  minister.fixedValue = 0.1f;
  minister.OnUnitNotice(*army);
  ASSERT_EQ(listener.notices.size(), 1u);
  EXPECT_EQ(listener.notices[0].country, england->GetCountryId());
  EXPECT_EQ(listener.notices[0].other, france->GetCountryId());
  EXPECT_EQ(listener.notices[0].province, 20u);
  EXPECT_FLOAT_EQ(listener.notices[0].value, 0.1f);
  // The listener lives only as long as this test, so it must leave the channel before the channel
  // can call it again.
  Unsubscribe(listener, ai_channel::kHousehold);
}

TEST_F(MinisterTest, AnEnemyArmyInTheFrontIsWorthItsThreatAndTheFrontIsWorthItsNearness) {
  CTerritory& front = Land(england, {20});
  TestGeneral& minister = NewGeneral(front);
  AtWar(england, france);
  // 10,000 enemy men fill the threat: 0.6 + 0.4 for an own province.
  Army(france, 20, 10000);
  EXPECT_FLOAT_EQ(minister.ProvinceValue(GetProvince(20)), 1.0f);
  // 5,000 of them: 0.3 + 0.4.
  CProvince& other = Use(22);
  // Province 22 is not in the front's list, but being England's own it still gets the full 0.4 for
  // nearness. The threat is 0.6 x 5,000 / 10,000 = 0.3.
  other.owner = england;
  Army(france, 22, 5000);
  EXPECT_FLOAT_EQ(minister.ProvinceValue(other), 0.7f);
}

TEST_F(MinisterTest, AnAllysArmyInTheFrontWeighsNothingAndAStrangersHalfAnEnemys) {
  CTerritory& front = Land(england, {20});
  TestGeneral& minister = NewGeneral(front);
  CCountry* ally = CreateCountry(3);
  CCountry* stranger = CreateCountry(4);
  // The relation is set from both sides, so the ally counts as one whichever country's record is
  // read.
  england->relations->At(ally->GetCountryId())->sameWarSide = 1;
  ally->relations->At(england->GetCountryId())->sameWarSide = 1;
  Army(ally, 20, 10000);
  Army(england, 20, 10000);
  // Our own and our ally's men leave only the nearness of an own province.
  EXPECT_FLOAT_EQ(minister.ProvinceValue(GetProvince(20)), 0.4f);
  // 10,000 strangers: 0.6 x 0.5 + 0.4.
  Army(stranger, 20, 10000);
  // The 20,000 friendly men are still there and take nothing off the strangers' weight: 0.3 + 0.4
  // = 0.7.
  EXPECT_FLOAT_EQ(minister.ProvinceValue(GetProvince(20)), 0.7f);
}

TEST_F(MinisterTest, AStoppedGeneralDeletesItsTemplates) {
  CTerritory& front = Land(england, {20});
  TestGeneral& minister = NewGeneral(front);
  minister.SetTemplate(CAIMilitaryMinister::kConquest, new FakePlan(king, 9.0f, "conquest", 11));
  minister.ReleaseAll();
  EXPECT_EQ(minister.Template(CAIMilitaryMinister::kConquest), nullptr);
  EXPECT_EQ(Log(), std::vector<std::string>{"deleted conquest"});
  // Without a template there is nothing to make a candidate from, so considering a province fails
  // quietly even though the province itself would do.
  EXPECT_FALSE(minister.ConsiderProvince(CAIMilitaryMinister::kConquest, GetProvince(20)));
}

TEST_F(MinisterTest, OurOwnCapitalsLandBeyondTheFrontIsConsideredForConquestAtOnce) {
  // Beyond the front lies our capital's land, partly held by the enemy: it
  // is searched for conquests although its owner is not at war with us.
  CTerritory& front = Land(england, {20});
  CTerritory& home = Land(england, {21, 22});
  Link(front, home);
  england->capital = 21;
  AtWar(england, france);
  // Only the controller changes. The land stays England's, so an ordinary search for lands of an
  // enemy owner would pass it by.
  GetProvince(22).controller = france;
  TestGeneral& minister = NewGeneral(front);
  minister.SetTemplate(CAIMilitaryMinister::kConquest, new FakePlan(king, 9.0f, "conquest", 11));
  EXPECT_TRUE(minister.FindConquestTarget());
  ASSERT_GT(minister.CandidateCount(), 0);
  // The check is on the land, not on which of its two provinces was picked.
  EXPECT_EQ(minister.Candidate(0)->GetTargetProvince()->territory, &home);
}

TEST_F(MinisterTest, TheConquestSearchWalksOnInTheOrderOfTheLandsLowestProvinceWhateverTheLinksSay) {
  // A reloaded game builds its lands afresh and lists their neighbours
  // otherwise than play linked them; the search goes the same way.
  CTerritory& front = Land(england, {20});
  CCountry* nearAlly = CreateCountry(3);
  CCountry* farAlly = CreateCountry(4);
  for (CCountry* ally : {nearAlly, farAlly}) {
    england->relations->At(ally->GetCountryId())->sameWarSide = 1;
    ally->relations->At(england->GetCountryId())->sameWarSide = 1;
  }
  CTerritory& highAlly = Land(farAlly, {45});
  CTerritory& lowAlly = Land(nearAlly, {41});
  CTerritory& beyondHigh = Land(france, {46});
  CTerritory& beyondLow = Land(france, {42});
  // The land of 45 is linked first on purpose. A walk in the order of the links would reach France
  // through 45 at 46; in the order of lowest provinces 41 comes before 45, and the search arrives
  // at 42.
  Link(front, highAlly);
  Link(front, lowAlly);
  Link(highAlly, beyondHigh);
  Link(lowAlly, beyondLow);
  AtWar(england, france);
  TestGeneral& minister = NewGeneral(front);
  minister.SetTemplate(CAIMilitaryMinister::kConquest, new FakePlan(king, 9.0f, "conquest", 11));
  EXPECT_TRUE(minister.FindConquestTarget());
  // One candidate only: the search ends with the first land that yields a target and does not go
  // on to 46.
  ASSERT_EQ(minister.CandidateCount(), 1);
  EXPECT_EQ(minister.Candidate(0)->GetTargetProvince()->territory, &beyondLow);
}

TEST_F(MinisterTest, AProvinceIsNotOursOnAnEdgeOfOursOrInlandAmongOurOwn) {
  CTerritory& front = Land(england, {20, 21, 22});
  TestGeneral& minister = NewGeneral(front);
  Use(23, 5);
  Use(24).owner = france;
  LinkProvinces({{20, 21}, {21, 22}, {22, 23}, {20, 24}});
  // 21 lies among our own; 22 touches the sea, 20 France; 24 is France's.
  struct Case {
    u32 province;
    int status;
  };
  // The status is 3 for our own province with only our own around it, 2 for our own beside water
  // or foreign land, and 0 for one that is not ours.
  for (const Case& c : {Case{21, 3}, Case{22, 2}, Case{20, 2}, Case{24, 0}}) {
    EXPECT_EQ(minister.ProvinceStatus(GetProvince(c.province)), c.status) << c.province;
  }
}

// --- the front's check ---------------------------------------------------------------------------------

TEST_F(MinisterTest, AFrontAQuarterLostStartsNoInvasionAndOneMoreLostProvinceDoes) {
  CTerritory& front = Land(england, {20, 21, 22, 23, 24, 25, 26, 27});
  TestGeneral& minister = NewGeneral(front);
  minister.SetTemplate(CAIMilitaryMinister::kInvasion, new FakePlan(king, 9.0f, "invasion", 16));
  // Two of eight provinces are lost, exactly 0.25, which is not yet enough. The third makes 3 / 8
  // = 0.375 and passes the limit.
  GetProvince(20).controller = france;
  GetProvince(21).controller = france;
  minister.CheckFront();
  EXPECT_EQ(minister.CandidateCount(), 0);
  GetProvince(22).controller = france;
  minister.CheckFront();
  EXPECT_GT(minister.CandidateCount(), 0);
}

TEST_F(MinisterTest, AnEmptyFrontConsidersNoInvasion) {
  CTerritory empty(CTerritory::kLand);
  TestGeneral& minister = NewGeneral(empty);
  minister.SetTemplate(CAIMilitaryMinister::kInvasion, new FakePlan(king, 9.0f, "invasion", 16));
  // With no provinces there is no lost share to work out, and the check ends without a candidate
  // although a template is at hand.
  minister.CheckFront();
  EXPECT_EQ(minister.CandidateCount(), 0);
}

// --- the King's Generals -------------------------------------------------------------------------------

TEST_F(MinisterTest, TheCapitalsGeneralIsFirstWhateverTheOrderOfCreation) {
  CTerritory& outer = Land(england, {30});
  CTerritory& home = Land(england, {31});
  england->capital = 31;
  ASSERT_TRUE(home.HoldsOwnerCapital());
  // The outer land comes first here, so the order checked below cannot be that of creation.
  king->CreateGeneral(outer);
  king->CreateGeneral(home);
  ASSERT_EQ(king->Generals().size(), 2u);
  const auto front = GetAIKingParts().frontOf;
  EXPECT_EQ(front(*king->Generals()[0]), &home);
  EXPECT_EQ(front(*king->Generals()[1]), &outer);
  // A second call for a front already held makes nobody.
  king->CreateGeneral(home);
  EXPECT_EQ(king->Generals().size(), 2u);
}

TEST_F(MinisterTest, AWarOfTwoOtherCountriesMakesNoGeneral) {
  player->InitCountrySpecifics();
  england->coastalShare = 0.5f;
  CCountry* spain = CreateCountry(4);
  CTerritory& across = Land(spain, {40});
  Link(across, Sea());
  spain->territories.push_back(&across);
  // Counted only now, because InitCountrySpecifics can itself give the King Generals.
  const std::size_t before = king->Generals().size();
  king->OnWarBetween(france->GetCountryId(), spain->GetCountryId());
  EXPECT_EQ(king->Generals().size(), before);
  // TearDown empties only England's and France's lists, so Spain's is emptied here before its
  // territory is freed.
  spain->territories.clear();
}

TEST_F(MinisterTest, AWarFrontGeneralOnlyForAnEnemyLandAcrossTheSea) {
  player->InitCountrySpecifics();
  england->coastalShare = 0.5f;
  CTerritory& ours = Land(england, {50});
  CTerritory& bordering = Land(france, {51});
  CTerritory& across = Land(france, {52});
  CTerritory& sea = Sea();
  Link(ours, bordering);
  // The bordering land touches the sea too, so a coast alone does not earn a General: the land
  // border with England rules it out.
  Link(bordering, sea);
  Link(across, sea);
  france->territories = {&bordering};
  const std::size_t before = king->Generals().size();
  king->OnWarBetween(england->GetCountryId(), france->GetCountryId());
  EXPECT_EQ(king->Generals().size(), before);
  france->territories = {&bordering, &across};
  // The same war is announced again, now with both lands listed, and adds one General, for the
  // land reached only by sea.
  king->OnWarBetween(england->GetCountryId(), france->GetCountryId());
  ASSERT_EQ(king->Generals().size(), before + 1);
  auto* made = dynamic_cast<CAIMilitaryMinister*>(king->Generals().back());
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsWarFrontGeneral());
  EXPECT_EQ(made->GetFront(), &across);
}


TEST_F(MinisterTest, WarFrontGeneralsComeInTheOrderOfTheirLowestProvinceWhateverTheListSays) {
  player->InitCountrySpecifics();
  england->coastalShare = 0.5f;
  // A reloaded game may list the enemy's lands otherwise than play made
  // them; the Generals come in the same order either way.
  CTerritory& high = Land(france, {57});
  CTerritory& low = Land(france, {56});
  CTerritory& sea = Sea();
  Link(high, sea);
  Link(low, sea);
  // Listed with 57 ahead of 56, so a General for each in list order would come out the wrong way
  // round.
  france->territories = {&high, &low};
  const std::size_t before = king->Generals().size();
  king->OnWarBetween(england->GetCountryId(), france->GetCountryId());
  ASSERT_EQ(king->Generals().size(), before + 2);
  auto at = king->Generals().begin();
  std::advance(at, static_cast<std::ptrdiff_t>(before));
  auto* first = dynamic_cast<CAIMilitaryMinister*>(*at);
  auto* second = dynamic_cast<CAIMilitaryMinister*>(*std::next(at));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetFront(), &low);
  EXPECT_EQ(second->GetFront(), &high);
}

// --- the save ------------------------------------------------------------------------------------------

TEST_F(MinisterTest, TheGeneralsAndAdmiralsComeBackFromTheSaveAsTheyWere) {
  CTerritory& home = Land(england, {60, 61});
  CTerritory& sea = Sea();
  CProvince& water = Use(62, 5);
  // Sea() makes an empty territory, so the water province and the sea are tied to each other by
  // hand, as Land does for land.
  water.territory = &sea;
  sea.provinces.push_back(&water);
  Link(home, sea);
  england->capital = 60;
  england->territories = {&home};
  player->InitCountrySpecifics();
  ASSERT_EQ(king->Generals().size(), 1u);
  ASSERT_EQ(king->Admirals().size(), 1u);
  // The ids are copied out, since the ministers themselves are gone once the King stops.
  const CObjectId generalId = king->Generals()[0]->GetId();
  const CObjectId admiralId = king->Admirals()[0]->GetId();
  PassDays(2);
  const std::string text = WrittenAiBlock();

  // Ministers, pending events, scheduled work and subscriptions are all cleared before reading, so
  // that what is found afterwards can only have come from the text.
  king->Stop();
  Pump();
  GetScheduler().Clear();
  ClearChannels();
  ASSERT_TRUE(king->Generals().empty());
  // Reading and taking up are two steps in this order: the kings are taken up from what the block
  // left behind.
  ASSERT_TRUE(ReadAiBlock(text));
  ASSERT_TRUE(TakeUpSavedKings());

  ASSERT_EQ(king->Generals().size(), 1u);
  ASSERT_EQ(king->Admirals().size(), 1u);
  EXPECT_EQ(king->Generals()[0]->GetId(), generalId);
  EXPECT_EQ(king->Admirals()[0]->GetId(), admiralId);
  // This local name hides the fixture's own general, which is not used in this test.
  auto* general = dynamic_cast<CAIMilitaryMinister*>(king->Generals()[0]);
  auto* admiral = dynamic_cast<CAIMilitaryMinister*>(king->Admirals()[0]);
  ASSERT_NE(general, nullptr);
  ASSERT_NE(admiral, nullptr);
  EXPECT_EQ(general->GetFront(), &home);
  EXPECT_EQ(admiral->GetFront(), &sea);
  EXPECT_EQ(general->GetPlanLimit(), 4);
  EXPECT_TRUE(general->IsStarted());
  // Written again, the same text.
  EXPECT_EQ(WrittenAiBlock(), text);
}

}  // namespace
}  // namespace qz::test

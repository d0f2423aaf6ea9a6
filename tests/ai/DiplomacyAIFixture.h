/*
 * Puts the computer's diplomacy in a known state before each test and undoes the shared changes
 * afterwards. SetUp empties the global diplomatic lists, reseeds the AI's random numbers and
 * points a static slot at the test's own recorder, through which the host hook finds it; Count
 * then reads the recorded event types. A test normally calls StartEngland first, because AgentOf
 * and StartDeclaration work on its King. The helpers put new objects straight into the global
 * lists. Of these only AddWar refreshes the relation flags, so a test that adds a vassalage calls
 * RecomputeRelationFlags itself.
 */
#pragma once
// A computer England whose diplomacy the tests drive: its diplomat and
// relation agents, the diplomatic lists emptied around each test, and
// helpers that add alliances, wars and peace offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "KingSupport.h"
#include "ai/agents/AITickReceiver.h"
#include "ai/diplomacy/AIDiplomacyPlan.h"
#include "ai/diplomacy/AIDiplomat.h"
#include "ai/diplomacy/AIRelationAgent.h"
#include "ai/king/KingSave.h"
#include "core/base/Diagnostics.h"
#include "core/objects/IdHolders.h"
#include "core/objects/IdSpace.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/state/GlobalState.h"

namespace qz::test {

using DiplomacyRequestRecorder = EventTypeRecorder;

// Returns a reference to the static pointer, so SetUp and TearDown can assign through it. The
// hook's lambda captures nothing and reaches the current recorder this way.
inline DiplomacyRequestRecorder*& DiplomacyRecorder() {
  static DiplomacyRequestRecorder* recorder = nullptr;
  return recorder;
}

// A plan whose score the test sets and whose request it counts.
class ScoredPlan final : public CAIDiplomacyPlan {
 public:
  ScoredPlan(CAIAgent* owner, f32 score) : CAIDiplomacyPlan(owner), score_(score) {}
  int GetPlanType() const override { return 28; }
  void EvaluatePriority() override { SetPriority(score_); }
  bool CanAct() const override { return true; }
  // The count is static because the diplomat may delete a plan once it has acted or been turned
  // down, and a count in the object would go with it. SetUp sets it back to 0.
  void Act() override { ++Acted(); }
  static int& Acted() {
    static int acted = 0;
    return acted;
  }

 private:
  f32 score_;
};

class DiplomacyAITest : public KingFixture {
 protected:
  void SetUp() override {
    KingFixture::SetUp();
    ClearDiplomacyLists();
    DiplomacyRecorder() = &host_;
    GetIdSpaceHooks().hostDispatcher = [] { return static_cast<CIdHolder*>(&Holder()); };
    ScoredPlan::Acted() = 0;
    AIRand().Seed(5);
  }
  void TearDown() override {
    // A failed ASSERT leaves a test before its own clean-up, so the peace switch and the trace
    // sink, both shared by the whole program, are put back here as well.
    GlobalState().aiPeaceful = 0;
    SetTraceSink({});
    ForgetSavedKings();
    // The hook goes before the recorder pointer is cleared; otherwise a late request could reach a
    // holder whose owner is null.
    GetIdSpaceHooks().hostDispatcher = nullptr;
    DiplomacyRecorder() = nullptr;
    KingFixture::TearDown();
    ClearDiplomacyLists();
  }
  static CIdHolder& Holder() {
    static CIdHolder holder;
    // The owner is set again at each call, so the one static holder follows the recorder of the
    // test now running.
    holder.SetOwner(DiplomacyRecorder());
    return holder;
  }
  // Starts England's King, with its diplomat and relation agents.
  // England's running declaration of war on France, with its diplomat.
  CAIDeclareWarPlan* StartDeclaration(CAIDiplomat* diplomat) {
    // Goes round AdoptPlan and the King's pool: the plan is made a child directly and is handed
    // its whole diplomat. The diplomat comes after Start, so that a running plan receives it.
    auto* plan = new CAIDeclareWarPlan(king);
    plan->SetUp(diplomat, 2);
    plan->SetPriority(10.0f);
    diplomat->AddChild(plan);
    plan->Start();
    plan->AddDiplomatReserve(1.0f);
    return plan;
  }
  CAIDiplomat* StartEngland() {
    player->InitCountrySpecifics();
    for (CAIAgent* child : king->Children()) {
      if (auto* diplomat = dynamic_cast<CAIDiplomat*>(child)) return diplomat;
    }
    return nullptr;
  }
  // Gives null when the King has no agent for the country, as after a stop or for the rebels.
  CAIRelationAgent* AgentOf(u32 id) { return dynamic_cast<CAIRelationAgent*>(king->RelationAgent(id)); }
  // Changes a's view of b and leaves b's view of a alone; a test that needs both sets both.
  static void SetRelation(CCountry* a, u32 b, f32 value) { a->relations->At(b)->SetValue(value); }
  u32 Count(u32 type) const { return static_cast<u32>(std::count(host_.types.begin(), host_.types.end(), type)); }
  static CAlliance* AddAlliance(u32 type, std::vector<u32> members) {
    auto* alliance = new CAlliance;
    alliance->Init();
    alliance->SetId(NewObjectId());
    alliance->type = type;
    alliance->members = std::move(members);
    DiplomacyLists().alliances.AddTail(alliance);
    return alliance;
  }
  static std::unique_ptr<CAlliance> Side(std::vector<u32> members) {
    auto side = std::make_unique<CAlliance>();
    side->Init();
    side->SetId(NewObjectId());
    side->type = alliance_type::kWarSide;
    side->members = std::move(members);
    return side;
  }
  static CWar* AddWar(std::vector<u32> attackers, std::vector<u32> defenders) {
    auto* war = new CWar;
    war->SetId(NewObjectId());
    war->SetSide(true, Side(std::move(attackers)));
    war->SetSide(false, Side(std::move(defenders)));
    // The war starts today, so its age is 0. Tests about long wars move the start back or today
    // forward.
    war->start = today;
    war->end = today;
    DiplomacyLists().wars.AddTail(war);
    RecomputeRelationFlags();
    return war;
  }
  static CPeaceOffer* AddOffer(const CWar& war, u32 from, u32 to) {
    auto* offer = new CPeaceOffer;
    offer->SetId(NewObjectId());
    offer->war = war.GetId();
    offer->from = from;
    offer->to = to;
    DiplomacyLists().peace.AddTail(offer);
    return offer;
  }

  // Lives for one test, so the counts of one test do not run into the next.
  DiplomacyRequestRecorder host_;
};
}  // namespace qz::test

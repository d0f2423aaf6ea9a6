#pragma once
// A computer England with its King for the tests of the computer country:
// the unit fixture's countries made as computer players, the ai area
// installed, and every King and agent gone before the countries.
#include <gtest/gtest.h>

#include "AIAgentSupport.h"
#include "ai/AIInstaller.h"
#include "ai/agents/AIAgent.h"
#include "ai/king/AIKing.h"
#include "ai/king/AIPlayer.h"
#include "country/object/CountryHooks.h"
#include "country/object/TagTable.h"
#include "core/events/Event.h"
#include "core/objects/NamedObject.h"
#include "military/UnitFixture.h"

namespace qz::test {

// A stand-in for the host's managers: the type of each event it is sent.
struct EventTypeRecorder : CNamedObject {
  int HandleEvent(CQZEvent& event) override {
    types.push_back(event.GetType());
    return 3;
  }
  std::vector<u32> types;
};

// A plan that takes every unit it is offered.
class TakingPlan : public TestPlan {
 public:
  using TestPlan::TestPlan;
  bool OfferArmy(CUnit& unit) override {
    AcceptUnit(unit);
    return true;
  }
  bool OfferFleet(CUnit& unit) override {
    AcceptUnit(unit);
    return true;
  }
};

class KingFixture : public UnitFixture {
 protected:
  void SetUp() override {
    GetCountryHooks().newComputerPlayer = &NewComputerPlayer;
    UnitFixture::SetUp();
    ClearChannels();
    InstallAiArea();
    player = dynamic_cast<CAIPlayer*>(england);
    ASSERT_NE(player, nullptr);
    king = player->King();
    ASSERT_NE(king, nullptr);
  }
  void TearDown() override {
    for (u32 id = 0; id < kCountrySlots; ++id) {
      if (CCountry* country = GetCountry(id)) country->DetachComputerPlayer();
    }
    DeleteDyingAgents();
    ClearChannels();
    GetAIKingHooks() = {};
    GetAIKingParts() = {};
    GetAIUnitServerHooks() = {};
    GetCountryHooks().newComputerPlayer = nullptr;
    UnitFixture::TearDown();
  }
  // A started plan of the King's at a priority.
  template <class Plan = TakingPlan>
  Plan* NewPlan(f32 priority, int type = 11) {
    auto* plan = new Plan(king, priority, type);
    plan->SetParent(king);
    plan->SetPriority(priority);
    king->AddChild(plan);
    plan->Start();
    return plan;
  }
  // Delivers what is due today.
  static void Pump() { GetScheduler().RouteAllDue(); }
  // Moves the date on and delivers what falls due.
  static void PassDays(i32 days) {
    for (i32 day = 0; day < days; ++day) {
      today.AddDays(1);
      Pump();
    }
  }

  CAIPlayer* player = nullptr;
  CAIKing* king = nullptr;
};

// Every computer country but `keep` (none when null) stops playing by the
// computer: a King a saved block does not name would start afresh.
inline void CancelComputerPlayersExcept(const CAIPlayer* keep) {
  for (u32 id = 0; id < kCountrySlots; ++id) {
    auto* other = dynamic_cast<CAIPlayer*>(GetCountry(id));
    if (other && other != keep) other->CancelComputerPlayer();
  }
}

}  // namespace qz::test

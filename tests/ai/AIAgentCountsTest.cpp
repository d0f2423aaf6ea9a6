// The counts each agent keeps of the units that name it (as their agent or
// among their refusers) against a plain walk over every country's units.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "AIAgentSupport.h"
#include "ai/AIInstaller.h"
#include "military/UnitFixture.h"

namespace qz::test {
namespace {

// The refuser the drop test takes off.
const CAIAgent* dropping = nullptr;

struct Naming {
  u32 held = 0;
  u32 refusals = 0;
};

class AIAgentCountsTest : public UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    ClearChannels();
    InstallAiArea();
    for (CCountry* country : {england, france}) {
      for (int i = 0; i < 4; ++i) units_.push_back(Army(country, 0, 1000));
      units_.push_back(Fleet(country, 0, 5));
    }
  }
  void TearDown() override {
    for (CAIAgent*& agent : agents_) {
      delete agent;
      agent = nullptr;
    }
    ClearChannels();
    GetAIKingHooks() = {};
    GetAIUnitServerHooks() = {};
    UnitFixture::TearDown();
  }

  // What a plain walk over both countries' lists finds naming the address.
  Naming Walk(std::uintptr_t agent) const {
    Naming naming;
    for (CCountry* country : {england, france}) {
      country->units.Each([&](CNamedObject* object) {
        auto* unit = dynamic_cast<CUnit*>(object);
        if (!unit) return;
        if (reinterpret_cast<std::uintptr_t>(unit->GetAgent()) == agent) ++naming.held;
        for (const CAIAgent* by : unit->RejectedBy()) {
          if (reinterpret_cast<std::uintptr_t>(by) == agent) ++naming.refusals;
        }
      });
    }
    return naming;
  }
  static std::uintptr_t Address(const CAIAgent* agent) { return reinterpret_cast<std::uintptr_t>(agent); }

  void ExpectCountsMatchTheWalk(int step) const {
    for (const CAIAgent* agent : agents_) {
      const Naming naming = Walk(Address(agent));
      ASSERT_EQ(agent->HeldUnitCount(), naming.held) << "step " << step;
      ASSERT_EQ(agent->RefusalCount(), naming.refusals) << "step " << step;
    }
  }

  CAIAgent* NewAgent() {
    auto* agent = new RecordingAgent(nullptr, england);
    agent->AssignNewId();
    agent->Start();
    return agent;
  }

  std::vector<CUnit*> units_;
  std::array<CAIAgent*, 4> agents_{};
};

TEST_F(AIAgentCountsTest, CountsAgreeWithAWalkOverRandomHandOversRefusalsAndDeaths) {
  for (CAIAgent*& agent : agents_) agent = NewAgent();
  std::mt19937 draw(7);
  const auto pick = [&draw](std::size_t n) { return static_cast<std::size_t>(draw() % n); };
  for (int step = 0; step < 4000; ++step) {
    CUnit& unit = *units_[pick(units_.size())];
    const std::size_t slot = pick(agents_.size());
    CAIAgent& agent = *agents_[slot];
    switch (pick(10)) {
      case 0:
        CAIAgent::SetUnitAgent(unit, &agent);
        break;
      case 1:
        CAIAgent::SetUnitAgent(unit, nullptr);
        break;
      case 2:
        agent.AcceptUnit(unit);
        break;
      case 3:
        agent.RejectUnit(unit);
        break;
      case 4:
        agent.RemoveRejected(unit);
        break;
      case 5:
        agent.ClearRejectedUnits();
        break;
      case 6:
        // As the game's callers do: an agent refuses a unit once.
        if (std::find(unit.RejectedBy().begin(), unit.RejectedBy().end(), &agent) == unit.RejectedBy().end()) {
          CAIAgent::AddRefuser(unit, agent, pick(2) == 0);
        }
        break;
      case 7:
        CAIAgent::RemoveRefuser(unit, agent);
        break;
      case 8:
        CAIAgent::ClearRefusers(unit);
        break;
      default: {
        // A death: no unit may name the freed agent afterwards.
        const std::uintptr_t gone = Address(&agent);
        delete &agent;
        agents_[slot] = NewAgent();
        const Naming left = Walk(gone);
        if (Address(agents_[slot]) != gone) {
          ASSERT_EQ(left.held, 0u) << "step " << step;
          ASSERT_EQ(left.refusals, 0u) << "step " << step;
        }
        break;
      }
    }
    ExpectCountsMatchTheWalk(step);
  }
}

TEST_F(AIAgentCountsTest, DroppedRefusersAreCountedOff) {
  for (CAIAgent*& agent : agents_) agent = NewAgent();
  CUnit& unit = *units_[0];
  CAIAgent::AddRefuser(unit, *agents_[0], true);
  CAIAgent::AddRefuser(unit, *agents_[1], true);
  CAIAgent::AddRefuser(unit, *agents_[2], false);
  dropping = agents_[0];
  const u32 dropped =
      CAIAgent::DropRefusersIf(unit, [](const CAIAgent& agent, const CUnit&) { return &agent == dropping; });
  EXPECT_EQ(dropped, 1u);
  EXPECT_EQ(unit.RejectedBy(), (std::vector<CAIAgent*>{agents_[1], agents_[2]}));
  EXPECT_EQ(agents_[0]->RefusalCount(), 0u);
  EXPECT_EQ(agents_[1]->RefusalCount(), 1u);
  EXPECT_EQ(agents_[2]->RefusalCount(), 1u);
  ExpectCountsMatchTheWalk(0);
}

TEST_F(AIAgentCountsTest, AUnitLeavingTheGameIsCountedOffItsAgentAndRefusers) {
  for (CAIAgent*& agent : agents_) agent = NewAgent();
  CUnit& unit = *units_[1];
  agents_[0]->AcceptUnit(unit);
  agents_[1]->AddRejected(unit);
  agents_[2]->AddRejected(unit);
  OnUnitLeavesGame(unit);
  for (const CAIAgent* agent : agents_) {
    EXPECT_EQ(agent->HeldUnitCount(), 0u);
    EXPECT_EQ(agent->RefusalCount(), 0u);
  }
  ExpectCountsMatchTheWalk(0);
}

TEST_F(AIAgentCountsTest, RefusalsLeaveBothListsAsAPlainLookUpInTheAgentsListWouldThroughRandomRefusals) {
  for (CAIAgent*& agent : agents_) agent = NewAgent();
  // The lists as the plain rule makes them: an agent lists a unit it
  // refuses at the end, once; the unit names its newest refuser first.
  std::array<std::vector<CUnit*>, 4> listed;
  std::vector<std::vector<std::size_t>> refusers(units_.size());
  std::mt19937 draw(11);
  const auto pick = [&draw](std::size_t n) { return static_cast<std::size_t>(draw() % n); };
  const auto forget = [&](std::size_t slot, std::size_t u) {
    auto& by = refusers[u];
    by.erase(std::remove(by.begin(), by.end(), slot), by.end());
  };
  for (int step = 0; step < 4000; ++step) {
    const std::size_t u = pick(units_.size());
    CUnit& unit = *units_[u];
    const std::size_t slot = pick(agents_.size());
    std::vector<CUnit*>& list = listed[slot];
    switch (pick(8)) {
      case 0:
        agents_[slot]->RemoveRejected(unit);
        if (const auto at = std::find(list.begin(), list.end(), &unit); at != list.end()) list.erase(at);
        forget(slot, u);
        break;
      case 1:
        agents_[slot]->ClearRejectedUnits();
        for (std::size_t i = 0; i < units_.size(); ++i) forget(slot, i);
        list.clear();
        break;
      case 2:
        delete agents_[slot];
        agents_[slot] = NewAgent();
        for (std::size_t i = 0; i < units_.size(); ++i) forget(slot, i);
        list.clear();
        break;
      default:
        agents_[slot]->AddRejected(unit);
        if (std::find(list.begin(), list.end(), &unit) == list.end()) {
          list.push_back(&unit);
          refusers[u].insert(refusers[u].begin(), slot);
        }
        break;
    }
    for (std::size_t a = 0; a < agents_.size(); ++a) {
      ASSERT_EQ(agents_[a]->RejectedUnits(), listed[a]) << "step " << step << ", agent " << a;
    }
    for (std::size_t i = 0; i < units_.size(); ++i) {
      std::vector<CAIAgent*> named;
      for (const std::size_t a : refusers[i]) named.push_back(agents_[a]);
      ASSERT_EQ(units_[i]->RejectedBy(), named) << "step " << step << ", unit " << i;
    }
  }
}

}  // namespace
}  // namespace qz::test

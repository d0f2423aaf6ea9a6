/*
 * Supplies the agents that the AI tests set up and question. RecordingAgent answers the base class
 * from plain public members, so a test can set its state directly and then read what was handed
 * over. Additions to reserves and plan removals share one log, which keeps their order. Channel
 * notices go to heard and tick payloads to ticks. TestPlan holds its priority back until
 * EvaluatePriority runs.
 */
#pragma once
// Agents for the tests of the computer players' machinery: an owner that
// keeps reserves, armies and fleets and records what it is handed, and a
// plan of a chosen type and priority.
#include <array>
#include <string>
#include <vector>

#include "ai/agents/AIAgent.h"
#include "ai/agents/AIChannels.h"
#include "ai/plans/AIProvincePlan.h"
#include "military/units/Unit.h"

namespace qz::test {

class RecordingAgent : public CAIAgent {
 public:
  explicit RecordingAgent(CAIAgent* owner = nullptr, CCountry* country = nullptr)
      : CAIAgent(country), owner_(owner) {}
  // Without an owner the agent answers with itself, so a caller gets a usable pointer even at the
  // root of the tree.
  CAIAgent* GetOwner() override { return owner_ ? owner_ : this; }
  f32 GetMoneyReserve() const override { return reserves[kMoney]; }
  void AddMoneyReserve(f32 x) override { AddHeld(kMoney, x); }
  // Subtractions are neither logged nor clamped: a reserve may go below zero, and log shows
  // additions only.
  void SubMoneyReserve(f32 x) override { reserves[kMoney] -= x; }
  f32 GetManpowerReserve() const override { return reserves[kManpower]; }
  void AddManpowerReserve(f32 x) override { AddHeld(kManpower, x); }
  void SubManpowerReserve(f32 x) override { reserves[kManpower] -= x; }
  f32 GetColonistReserve() const override { return reserves[kColonists]; }
  void AddColonistReserve(f32 x) override { AddHeld(kColonists, x); }
  void SubColonistReserve(f32 x) override { reserves[kColonists] -= x; }
  f32 GetDiplomatReserve() const override { return reserves[kDiplomats]; }
  void AddDiplomatReserve(f32 x) override { AddHeld(kDiplomats, x); }
  void SubDiplomatReserve(f32 x) override { reserves[kDiplomats] -= x; }
  f32 GetMerchantReserve() const override { return reserves[kMerchants]; }
  void AddMerchantReserve(f32 x) override { AddHeld(kMerchants, x); }
  void SubMerchantReserve(f32 x) override { reserves[kMerchants] -= x; }
  // Nothing in this class fills armies; the base does so through this pointer when a unit is
  // accepted.
  std::vector<CUnit*>* GetArmyList() override { return &armies; }
  std::vector<CUnit*>* GetFleetList() override { return &fleets; }
  // Armies and fleets draw on the same quota, accepts.
  bool OfferArmy(CUnit& unit) override { return Take(unit); }
  bool OfferFleet(CUnit& unit) override { return Take(unit); }
  std::vector<CProvince*>* GetArmyBuildProvinces() override { return &armyProvinces; }
  void AddArmyBuildProvince(CProvince& p) override { armyProvinces.push_back(&p); }
  bool RemoveArmyBuildProvince(CProvince& p) override { return Erase(armyProvinces, &p); }
  void OnPlanRemoved(CAIPlan*) override { log.push_back("plan removed"); }
  void OnTick(u32 payload) override { ticks.push_back(payload); }
  void OnWarBetween(u32 a, u32 b) override { heard.push_back("war " + std::to_string(a) + " " + std::to_string(b)); }
  void OnProvinceOwnerChanged(u32 a, u32 b) override {
    heard.push_back("owner " + std::to_string(a) + " " + std::to_string(b));
  }
  void OnArmyCreated(CUnit&) override { heard.push_back(std::string(GetName()) + " created"); }
  void OnArmyDeleted(CUnit& unit) override {
    // Records whether the unit still had an agent at the notice, which shows if the release came
    // first.
    heard.push_back(std::string(GetName()) + (unit.GetAgent() ? " deleted, held" : " deleted, free"));
  }
  void OnArmyMoved(CUnit&) override { heard.push_back(std::string(GetName()) + " moved"); }

  // Every add is logged with its resource's number, so that the order of a
  // hand-back can be checked.
  void AddHeld(Resource r, f32 x) {
    reserves[static_cast<std::size_t>(r)] += x;
    log.push_back("add " + std::to_string(static_cast<int>(r)));
  }
  bool Take(CUnit& unit) {
    // A refusal happens before the unit is touched, so it keeps the agent it had.
    if (accepts <= 0) return false;
    --accepts;
    AcceptUnit(unit);
    return true;
  }
  template <class T>
  static bool Erase(std::vector<T*>& list, T* value) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (*it == value) {
        // The erase invalidates the iterator, so the loop must end here; a duplicate further on
        // stays.
        list.erase(it);
        return true;
      }
    }
    return false;
  }

  std::array<f32, kResourceCount> reserves{};
  std::vector<CUnit*> armies;
  std::vector<CUnit*> fleets;
  std::vector<CProvince*> armyProvinces;
  std::vector<std::string> log;
  std::vector<std::string> heard;
  std::vector<u32> ticks;
  int accepts = 1000;

 private:
  // Not owned; null marks a root agent.
  CAIAgent* owner_;
};

class TestPlan : public CAIProvincePlan {
 public:
  TestPlan(CAIAgent* owner, f32 evaluated, int type = 11) : CAIProvincePlan(owner), evaluated_(evaluated), type_(type) {}
  int GetPlanType() const override { return type_; }
  // Until this runs, the value given to the constructor has no effect on the plan's rank.
  void EvaluatePriority() override { SetPriority(evaluated_); }

 private:
  f32 evaluated_;
  int type_;
};

}  // namespace qz::test

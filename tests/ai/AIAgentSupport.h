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
  CAIAgent* GetOwner() override { return owner_ ? owner_ : this; }
  f32 GetReserve(Resource r) const override { return reserves[static_cast<std::size_t>(r)]; }
  void AddReserve(Resource r, f32 x) override {
    reserves[static_cast<std::size_t>(r)] += x;
    log.push_back("add " + std::to_string(static_cast<int>(r)));
  }
  void SubReserve(Resource r, f32 x) override { reserves[static_cast<std::size_t>(r)] -= x; }
  std::vector<CUnit*>* GetArmyList() override { return &armies; }
  std::vector<CUnit*>* GetFleetList() override { return &fleets; }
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
    heard.push_back(std::string(GetName()) + (unit.GetAgent() ? " deleted, held" : " deleted, free"));
  }
  void OnArmyMoved(CUnit&) override { heard.push_back(std::string(GetName()) + " moved"); }

  bool Take(CUnit& unit) {
    if (accepts <= 0) return false;
    --accepts;
    AcceptUnit(unit);
    return true;
  }
  template <class T>
  static bool Erase(std::vector<T*>& list, T* value) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (*it == value) {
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
  CAIAgent* owner_;
};

class TestPlan : public CAIProvincePlan {
 public:
  TestPlan(CAIAgent* owner, f32 evaluated, int type = 11) : CAIProvincePlan(owner), evaluated_(evaluated), type_(type) {}
  int GetPlanType() const override { return type_; }
  void EvaluatePriority() override { SetPriority(evaluated_); }

 private:
  f32 evaluated_;
  int type_;
};

}  // namespace qz::test

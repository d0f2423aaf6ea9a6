#pragma once
// The colonial agent: the King's household agent that extends the country
// overseas. It keeps the provinces worth exploring (the land and sea
// frontiers), settling (candidates its preferences favour and the others,
// its colonies and trading posts to grow) and clearing of natives, and runs
// four kinds of plans on them: sea and land explorations, settlements (a
// colonist or a trader) and native attacks.
//
// Every list holds a province once; an id taken from a list is checked
// before use.
#include <array>
#include <vector>

#include "ai/agents/AIAgent.h"

namespace qz {

class CAIKing;
class CProvince;

class CAIColonialAgent final : public CAIAgent {
 public:
  enum List : int {
    kLandFrontier,     // unknown land next to known provinces
    kSeaFrontier,      // unknown sea zones
    kPreferred,        // free land and own colonies the preferences favour
    kNativeTargets,    // provinces whose natives are to be fought
    kTraderTargets,    // own trading posts to receive more traders
    kColonistTargets,  // own settlements to receive colonists
    kOthers,           // free land and own colonies the preferences do not favour
    kListCount
  };

  explicit CAIColonialAgent(CAIKing& king);

  CAIAgent* GetOwner() override;
  // Hears of settlements, leaders and discoveries, classifies what the
  // country knows and draws its frontiers; a colonial nation sets out at
  // once: sea exploration, land exploration, a settlement, a native attack.
  void Start() override;
  void ReleaseAll() override;
  void OnTick(u32 payload) override;
  void OnProvinceDiscovered(u32 country, u32 province) override;
  void OnSettlementChanged(u32 country, u32 province) override;
  void OnLeaderNotice(u32 country, u32 kind) override;
  void OnChildFinished(CAIAgent* child) override { ChildEnded(child); }
  void OnChildCancelled(CAIAgent* child) override { ChildEnded(child); }

  void ClassifyProvince(u32 provinceId);
  void ConsiderSettlement();
  // The best province of a list for a settlement: the highest whole score
  // above the send's cost (0 when none).
  u32 PickSettlementTarget(List list) const;
  i32 SettlementScore(const CProvince& province) const;
  // True for a colonist, false for a trader; may draw.
  bool PrefersColonist(u32 provinceId);
  bool StartSeaExploration() { return StartExploration(true); }
  bool StartLandExploration() { return StartExploration(false); }
  bool StartNativeAttack();
  // How many land explorations the frontier allows: one a five provinces
  // and one more, at most five.
  u32 LandExplorationLimit() const;

  const std::vector<u32>& ListOf(List list) const { return lists_[static_cast<std::size_t>(list)]; }
  bool Holds(List list, u32 provinceId) const;
  // Candidate provinces scored for exploration plans since the start (the
  // benchmark's counter).
  static u64& TrialEvaluations();

 private:
  void ChildEnded(CAIAgent* child);
  void BuildFrontiers();
  void AddUnknownLandAround(u32 provinceId);
  bool StartExploration(bool sea);
  void StartSettlementPlan(bool colonist, u32 provinceId);
  bool Append(List list, u32 provinceId);
  bool Remove(List list, u32 provinceId);
  i32 Weight(u32 which) const;

  CAIKing* king_;
  std::array<std::vector<u32>, kListCount> lists_{};

  friend class CAgentSave;
};

}  // namespace qz

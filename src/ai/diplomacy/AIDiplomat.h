#pragma once
// CAIDiplomat: the minister that conducts a computer country's foreign
// policy. It never speaks to other countries itself: on its own tick and on
// the news of wars, peaces, colonies, merchants, religion and battles it
// asks the relation agent of the country concerned to propose something;
// the agent builds a plan and hands it back here, where at most three run
// at once (AdoptPlan).
//
// Life: made and started by the King's start (its household) -> ticking
// every 20 to 191 days by the AI aggressiveness -> stopped with the King.
// Files: AIDiplomat.cpp (life, tick, alliances, gestures, hooks),
// HistoricalClaims.cpp (easy targets and the claims table).
#include "ai/agents/AIMinister.h"
#include "core/time/GameDate.h"

namespace qz {

class CAIDiplomacyPlan;
class CAIRelationAgent;

class CAIDiplomat : public CAIMinister {
 public:
  static constexpr u32 kMaxPlans = 3;
  static constexpr f32 kMinPriority = 0.001f;

  explicit CAIDiplomat(CAIAgent* king);

  void Start() override;
  void ReleaseAll() override;
  void OnTick(u32 payload) override;
  void OnChildFinished(CAIAgent* child) override { ReleaseChild(child); }
  void OnChildCancelled(CAIAgent* child) override { ReleaseChild(child); }

  // Keeps a plan above 0.001 while fewer than three run (added and
  // started); deletes any other at once. True when kept.
  bool AdoptPlan(CAIDiplomacyPlan* plan);
  // Today as the last contact with the country; null date when it has no
  // relation agent.
  CGameDate MarkContact(u32 countryId);
  u32 RunningPlans() const;
  // The relation agent for a country id; null for one without (the
  // rebels, natives and pirates among them).
  CAIRelationAgent* AgentOf(u32 countryId) const;

  // --- what the tick runs, each usable alone ----------------------------------
  // War weariness over every enemy; returns the weariness left.
  i32 ConsiderPeace();
  u32 FindDynasticCandidate() const;
  u32 FindVassalCandidate() const;
  u32 FindRival() const;
  u32 FindAlliancePartner() const;
  void ReviewAlliances();
  void SendRelationGesture(u32 countryId);
  bool IsEasyTarget(u32 target) const;
  void PursueHistoricalClaims();
  // Days to the next tick at an aggressiveness, from two draws.
  static u32 TickDelay(i32 aggressiveness, int draw3, int drawSpread);

  // --- news ------------------------------------------------------------------------
  void OnCombatEvent(u32 flag, CNamedObject* combat, u32 countryId) override;
  void OnHouseholdNotice(u32 a, u32 b, u32 province, f32 value) override;
  void OnArmyOrdered(u32 province) override;
  void OnCasusBelli(u32 a, u32 b) override;
  void OnTradeRefused(u32 a, u32 b) override;
  void OnPeaceBetween(u32 a, u32 b) override;
  void OnWarBetween(u32 a, u32 b) override;
  void OnReligionChanged(u32 country) override;
  void OnSettlementChanged(u32 country, u32 province) override;
  void OnMerchantSucceeded(u32 country, u32 province) override;

  // Counters for the benchmarks: plans admitted and deleted.
  static u32& PlansAdopted();
  static u32& PlansDeleted();

 private:
  void ConsiderFreeCountry();
  void UpdatePlans();
  void SendGestures();
  u32 OwnId() const;
};

}  // namespace qz

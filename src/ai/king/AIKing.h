#pragma once
// CAIKing: the head of a computer country and the root of its agent tree.
// It holds everything its plans may use (five pools, the armies and fleets
// nobody else holds, the provinces it manages), grants the plans' claims in
// the order of their priorities (AIKingClaims.cpp, AIKingGrants.cpp), and on
// each of its ticks runs the country's policy. The household, the Generals
// and Admirals and the economic policy come from the areas that build them,
// through AIKingParts; unset, the King does without them.
//
// Life: made inactive with its computer country -> Start (at the country's
// InitCountrySpecifics) -> ticking every 2 to 39 days -> Stop (silent for
// good). Files: AIKing.cpp (life, tick, provinces, units to ministers),
// AIKingClaims.cpp (pools, queues, requests, distribution), AIKingGrants.cpp
// (what one claim takes from one holder).
#include <array>
#include <vector>

#include "ai/agents/AIAgent.h"
#include "ai/plans/AIBudgetAccount.h"

namespace qz {

class CAIKing;
class CAIMinister;
class CAIPlan;
class CTerritory;

// _CQZEVT_TICK_RESOURCE_ (211): the resource (0 to 8) to distribute.
struct CAIResourceTickBody {
  CEventBody head;
  u32 resource;
};
static_assert(sizeof(CAIResourceTickBody) == 24 && offsetof(CAIResourceTickBody, resource) == 20);

// What the King needs of the agents built after it. Each unset entry is
// skipped.
struct AIKingParts {
  // Start step 5, the household under the King in its order: the merchant
  // agent; the diplomat (answered: the parent of the relation agents; null:
  // the King is their parent); the colonial agent; the builder. Each made,
  // added and started.
  void (*startMerchantAgent)(CAIKing& king) = nullptr;
  CAIAgent* (*startHousehold)(CAIKing& king) = nullptr;
  void (*startColonialAgent)(CAIKing& king) = nullptr;
  // The last of the household, the builder: made, added and started.
  void (*startBuilder)(CAIKing& king) = nullptr;
  // Start step 6: the relation agent for a country id, not yet started.
  CAIAgent* (*makeRelationAgent)(CAIKing& king, u32 countryId) = nullptr;
  // Start step 7 and tick step 2: consider a manufactory plan.
  void (*considerManufactory)(CAIKing& king) = nullptr;
  // The tick's policy steps, each in its place: 1 the budget, 3 the
  // military targets, 4 the fleet and army build plans, 5 the tolerance, 7
  // disbanding one unit.
  void (*tickStep)(CAIKing& king, int step) = nullptr;
  // A General for a land territory (war front: one of an enemy's), an
  // Admiral for a sea; null when none is made. The King attaches and lists
  // it, then has it set up on its front (it takes its number on attaching,
  // so it can tick only after).
  CAIMinister* (*makeGeneral)(CAIKing& king, CTerritory& front, bool warFront) = nullptr;
  CAIMinister* (*makeAdmiral)(CAIKing& king, CTerritory& sea) = nullptr;
  void (*setUpMinister)(CAIMinister& minister, CTerritory& front) = nullptr;
  // The front a General or an Admiral works on.
  CTerritory* (*frontOf)(const CAIMinister& minister) = nullptr;
  // A General's current main plan (null without one).
  CAIPlan* (*mainPlanOf)(CAIMinister& general) = nullptr;
  // Its share of the Generals' plans (0.25 x priority / sum).
  void (*setPlanShare)(CAIPlan& plan, f32 share) = nullptr;
  // A General's main plan plans afresh (a new rival to guard against).
  void (*replanPlan)(CAIPlan& plan) = nullptr;
  // An army claim the candidates cannot meet: the army build plan for it,
  // attached to the asking plan and started; false when none was made.
  bool (*makeArmyBuildPlan)(CAIKing& king, CAIPlan& asking, CAIArmyAccount& claim) = nullptr;
};
AIKingParts& GetAIKingParts();

class CAIKing : public CAIAgent {
 public:
  static constexpr u32 kResources = ai_resource::kCount;

  explicit CAIKing(CCountry* country);
  ~CAIKing() override;

  // --- agent slots ------------------------------------------------------------
  CAIAgent* GetOwner() override { return this; }
  bool IsKing() const override { return true; }
  const char* GetAgentName() const override { return "King"; }
  int HandleEvent(CQZEvent& event) override;
  void OnTick(u32 payload) override;
  void Start() override;
  // Silent for good: no channel, no child, no unit, empty pools.
  void Stop();
  // Stops and forgets the country (deleted under the King's feet); the
  // King dies at its KILL.
  void Abandon();
  void OnChildFinished(CAIAgent* child) override { ForgetChild(child); }
  void OnChildCancelled(CAIAgent* child) override { ForgetChild(child); }
  void QueuePlan(u32 queue, CAIPlan* plan) override;
  void OnPlanRemoved(CAIPlan* plan) override;

  // --- news ---------------------------------------------------------------------
  void OnArmyMoved(CUnit& unit) override { OnArmyAvailable(unit); }
  void OnFleetMoved(CUnit& unit) override { OnFleetAvailable(unit); }
  void OnPeaceBetween(u32 a, u32 b) override;
  void OnWarBetween(u32 a, u32 b) override;
  void OnProvinceOwnerChanged(u32 country, u32 province) override;
  // A blockade lifted from a harbour the King manages: the port claims may
  // be met there again.
  void OnProvinceChanged(u32 province, u32 blockaded) override;
  void OnArmyAvailable(CUnit& unit);
  void OnFleetAvailable(CUnit& unit);
  // The computer player's calls.
  void OnTerritoryAdded(CTerritory& territory);
  void OnTerritoryRemoved(CTerritory& territory);
  void OnSeaAdded(CTerritory& sea);
  void OnSeaRemoved(CTerritory& sea);
  void OnProvinceFreed(CProvince& province);
  // A value joins the country's value list / leaves it: the plans about
  // that subject end.

  // --- pools (AIKingClaims.cpp) -------------------------------------------------------
  f32 GetMoneyReserve() const override { return GetPool(kMoney); }
  void AddMoneyReserve(f32 amount) override { AddToPool(kMoney, amount); }
  void SubMoneyReserve(f32 amount) override { SubFromPool(kMoney, amount); }
  f32 GetManpowerReserve() const override { return GetPool(kManpower); }
  void AddManpowerReserve(f32 amount) override { AddToPool(kManpower, amount); }
  void SubManpowerReserve(f32 amount) override { SubFromPool(kManpower, amount); }
  f32 GetColonistReserve() const override { return GetPool(kColonists); }
  void AddColonistReserve(f32 amount) override { AddToPool(kColonists, amount); }
  void SubColonistReserve(f32 amount) override { SubFromPool(kColonists, amount); }
  f32 GetDiplomatReserve() const override { return GetPool(kDiplomats); }
  void AddDiplomatReserve(f32 amount) override { AddToPool(kDiplomats, amount); }
  void SubDiplomatReserve(f32 amount) override { SubFromPool(kDiplomats, amount); }
  f32 GetMerchantReserve() const override { return GetPool(kMerchants); }
  void AddMerchantReserve(f32 amount) override { AddToPool(kMerchants, amount); }
  void SubMerchantReserve(f32 amount) override { SubFromPool(kMerchants, amount); }
  f32 GetPool(u32 resource) const { return resource < pools_.size() ? pools_[resource] : 0.0f; }

  // --- units and provinces --------------------------------------------------------------
  std::vector<CUnit*>* GetArmyList() override { return &armies_; }
  std::vector<CUnit*>* GetFleetList() override { return &fleets_; }
  bool OfferArmy(CUnit& unit) override { return ReceiveArmy(unit); }
  bool OfferFleet(CUnit& unit) override { return ReceiveFleet(unit); }
  bool ReceiveArmy(CUnit& unit);
  bool ReceiveFleet(CUnit& unit);
  // Both province resources hand out from the one province list; a province
  // handed back to the King is offered again.
  std::vector<CProvince*>* GetArmyBuildProvinces() override { return &provinces_; }
  std::vector<CProvince*>* GetFleetBuildProvinces() override { return &provinces_; }
  void AddArmyBuildProvince(CProvince& province) override { OfferProvince(province); }
  void AddFleetBuildProvince(CProvince& province) override { OfferProvince(province); }
  bool RemoveArmyBuildProvince(CProvince& /*province*/) override { return false; }
  bool RemoveFleetBuildProvince(CProvince& /*province*/) override { return false; }
  const std::vector<CProvince*>& Provinces() const { return provinces_; }
  void OfferProvince(CProvince& province);
  bool ManagesProvince(const CProvince& province) const;

  // --- claims (AIKingClaims.cpp) ---------------------------------------------------------
  void RequestMoney(CAIPlan& plan, f32 amount) { RequestPool(plan, ai_resource::kMoney, amount); }
  void RequestManpower(CAIPlan& plan, f32 amount) { RequestPool(plan, ai_resource::kManpower, amount); }
  void RequestColonists(CAIPlan& plan, f32 amount) { RequestPool(plan, ai_resource::kColonists, amount); }
  void RequestDiplomats(CAIPlan& plan, f32 amount) { RequestPool(plan, ai_resource::kDiplomats, amount); }
  void RequestMerchants(CAIPlan& plan, f32 amount) { RequestPool(plan, ai_resource::kMerchants, amount); }
  void RequestArmy(CAIPlan& plan, f32 strength, i32 firstWord, i32 secondWord, CProvince* target, u32 kind);
  void RequestFleet(CAIPlan& plan, f32 strength, i32 ships, CProvince* target, u32 kind);
  void RequestRecruitProvince(CAIPlan& plan, CProvince* target);
  void RequestPortProvince(CAIPlan& plan, CProvince* target);
  void ReleaseClaims(CAIPlan& plan);
  void PostResourceTick(u32 resource);
  void AddHolder(u32 resource, CAIAgent* agent);
  const std::vector<CAIBudgetAccount*>& ClaimQueue(u32 resource) const { return queues_.at(resource); }
  const std::vector<CAIAgent*>& Holders(u32 resource) const { return holders_.at(resource); }
  bool IsTickPending(u32 resource) const { return resource < kResources && tickPending_[resource] != 0; }
  // Hands out what a resource's claims ask, highest priority first.
  void Distribute(u32 resource);
  u32 ClaimCount() const;

  // --- ministers ---------------------------------------------------------------------------
  const std::vector<CAIMinister*>& Generals() const { return generals_; }
  const std::vector<CAIMinister*>& Admirals() const { return admirals_; }
  CAIMinister* FindAdmiral(const CTerritory* sea) const;
  CAIAgent* RelationAgent(u32 countryId) const;
  void CreateGeneral(CTerritory& territory, bool warFront = false);
  void CreateAdmiral(CTerritory& sea);
  // The delay to the next tick: 20 to 39 days, halved for a major country,
  // quartered at war, at least 2.
  u32 TickDelay() const;
  // Plan bookkeeping the economy and arms plans keep with the King.
  CAIPlan* fleetBuildPlan = nullptr;
  CAIPlan* armyBuildPlan = nullptr;
  // The manufactory plan's news: its manufactory is under way, or it was
  // dropped; either way another may be considered at once.
  void OnFacilityStarted(u32 provinceId);
  void OnFacilityDropped(u32 provinceId);
  u8 manufactoryPlanPending = 0;
  u8 stabilityPlanPending = 0;
  u8 boostPlanPending = 0;
  std::array<i32, 6> targets{};  // infantry, cavalry, artillery, warships, galleys, transports
  // The country a declaration of war is being prepared against (0: none):
  // the garrisons guard the land that borders it.
  u32 warTarget = 0;
  // Names the rival and has the plan of every General plan afresh for it.
  void SetWarTarget(u32 countryId);

 private:
  void RequestPool(CAIPlan& plan, u32 resource, f32 amount);
  CAIBudgetAccount* ClaimOf(CAIPlan& plan, u32 resource, bool& created);
  void Enqueue(CAIBudgetAccount* claim);
  // The reserve operations all read and change the one array of pools.
  void AddToPool(Resource resource, f32 amount);
  void SubFromPool(Resource resource, f32 amount);
  void CapPool(u32 resource);
  f32 HeldMoney() const;
  void GrantFromHolder(CAIBudgetAccount& claim, CAIAgent& holder);
  void GrantPool(CAIBudgetAccount& claim, CAIAgent& holder);
  void GrantProvince(CAIProvinceAccount& claim, CAIAgent& holder);
  void GrantArmies(CAIArmyAccount& claim);
  void GrantFleets(CAIFleetAccount& claim);
  void RobHolders(CAIBudgetAccount& claim);
  void SettleQueue(u32 resource);
  void HandArmiesToGenerals();
  void HandFleetsToAdmirals();
  void CheckProvince(CProvince& province);
  void ReweightGenerals();
  void ForgetChild(CAIAgent* child);
  void PostOwnerArea();
  void DestroyForeignTradingPosts();
  bool IsMyCountry(u32 countryId) const;

  std::array<std::vector<CAIBudgetAccount*>, kResources> queues_{};
  std::array<std::vector<CAIAgent*>, kResources> holders_{};
  std::array<u8, kResources> tickPending_{};
  u8 robbing_ = 0;
  std::array<f32, 5> pools_{};
  std::vector<CUnit*> armies_;
  std::vector<CUnit*> fleets_;
  std::vector<CProvince*> provinces_;
  std::array<CAIAgent*, 99> relationAgents_{};
  std::vector<CAIMinister*> generals_;
  std::vector<CAIMinister*> admirals_;

  friend class CAgentSave;
};

// The active King of a country (null: none, or not started).
CAIKing* ActiveKingOf(u32 countryId);

}  // namespace qz

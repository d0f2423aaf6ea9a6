#pragma once
// CAIMilitaryMinister: a King's minister for one front, a territory. The
// General fights for a land territory (its own, or an enemy's across the
// sea for a war front), the Admiral for a sea. A minister keeps one
// template plan of each kind it runs, evaluates them against provinces as
// the map changes, ranks the worthwhile ones as at most ten candidates and,
// a day later, starts the best: at most four plans run at once, and a
// better candidate displaces the weakest running one. The defence plan is
// never the weakest and never displaced, but it counts toward the four.
//
// Plans a minister starts are owned by the King (its budget serves them)
// and are children of the minister, which hears of their end and looks for
// new work. Units the King hands the minister go to the nearest running
// plan that takes them.
//
// Files: AIMilitaryMinister.cpp (candidates, decisions, unit offers, the
// minister's news), AIGeneral.cpp, AIAdmiral.cpp, MilitaryInstaller.cpp.
#include <array>
#include <initializer_list>
#include <vector>

#include "ai/agents/AIMinister.h"
#include "ai/military/MilitaryPlanKinds.h"

namespace qz {

class CAIKing;
class CAIMilitaryPlan;
class CProvince;
class CTerritory;
class CUnit;

// The territories next to one, by their lowest province: a loaded game
// rebuilds its territories' links in another order than play made them, and
// must walk them as the saved game did.
std::vector<CTerritory*> OrderedNeighbours(const CTerritory& territory);
// The same order for a list of territories.
std::vector<CTerritory*> OrderedTerritories(const std::vector<CTerritory*>& territories);

class CAIMilitaryMinister : public CAIMinister, public MilitaryPlanKinds {
 public:
  static constexpr int kMaxCandidates = 10;
  static constexpr i32 kPlanLimit = 4;

  explicit CAIMilitaryMinister(CAIKing& king);
  // Deletes the templates and any candidates still waiting.
  ~CAIMilitaryMinister() override;

  CAIKing& King() const { return *king_; }
  CTerritory* GetFront() const { return front_; }
  CProvince* GetRallyProvince() const { return rally_; }
  // 0 before the set-up: such a minister considers nothing.
  i32 GetPlanLimit() const { return planLimit_; }
  virtual bool IsGeneral() const { return false; }
  virtual bool IsAdmiral() const { return false; }
  virtual bool IsWarFrontGeneral() const { return false; }

  // --- set-up and life ----------------------------------------------------------
  // Makes the templates, takes the front, chooses the rally province,
  // starts, schedules the first tick and subscribes to the channels.
  virtual void SetUp(CTerritory& front) = 0;
  // Unsubscribes (a General also deletes its templates), then ends every
  // running plan.
  void ReleaseAll() override;
  void OnTick(u32 payload) override;
  void OnChildFinished(CAIAgent* child) override;
  void OnChildCancelled(CAIAgent* child) override;

  // --- what the plans ask of the minister ------------------------------------------
  // A unit handed to the minister: offered to the running plans (the
  // Admiral first gathers fleets in its rally province). False, and the
  // unit rejected, when no plan takes it.
  virtual bool ReceiveUnit(CUnit& unit) = 0;
  // The rally province chosen again (a port lost, a province changed hands).
  virtual void ChooseRallyProvince() = 0;
  // The minister's own units (the Admiral's fleets on their way to the
  // rally province; units the King handed and no plan has taken yet).
  std::vector<CUnit*>* GetArmyList() override { return &units_; }
  std::vector<CUnit*>* GetFleetList() override { return &units_; }
  bool OfferArmy(CUnit& unit) override { return ReceiveUnit(unit); }
  bool OfferFleet(CUnit& unit) override { return ReceiveUnit(unit); }
  // The running defence plan (the General's), or null.
  CAIMilitaryPlan* FindDefencePlan() const;

  // --- candidates and decisions ------------------------------------------------------
  // A plan of a kind for one province: nothing when a running plan or a
  // candidate targets it already; else the template is evaluated and, worth
  // 0 or more and taken, replaced by a fresh one. Whether it was taken.
  bool ConsiderProvince(int kind, CProvince& province);
  // The same over a list; with a near province, a target bordering it
  // ranks 5 higher. Whether any was taken.
  bool ConsiderProvinces(int kind, const std::vector<CProvince*>& provinces, const CProvince* near = nullptr);
  // Inserted by priority, highest first; equal keeps the earlier first. A
  // plan that does not beat the tenth is refused; one that does pushes the
  // tenth out, which is deleted. Schedules the decision a day on.
  bool AddCandidate(CAIMilitaryPlan* plan);
  // Starts the best candidates while fewer than the limit run, then at
  // most one more in place of a weaker running plan; the rest are deleted.
  void Decide();
  // A running plan (not the defence plan) or a candidate about the province.
  CAIMilitaryPlan* FindPlanFor(const CProvince& province) const;
  // A running plan of a type about the province.
  CAIMilitaryPlan* RunningPlanFor(const CProvince& province, int planType) const;
  // The running plan other than the defence plan with the lowest priority.
  CAIMilitaryPlan* WeakestPlan() const;
  // Offers the unit to the running plans (not the defence plan) that do
  // not hold it yet, nearest target first. Whether one took it.
  bool OfferUnit(CUnit& unit);
  int CandidateCount() const { return candidateCount_; }
  CAIMilitaryPlan* Candidate(int place) const;
  CAIMilitaryPlan* Template(int kind) const;
  bool IsDecisionPending() const { return decisionPending_ != 0; }

  // --- the twelve a General and an Admiral answer -------------------------------------
  // What a province of the front is worth watching, 0 to 1.
  virtual f32 ProvinceValue(const CProvince& province) const = 0;
  virtual bool ConsiderWar() = 0;
  virtual bool ConsiderProvinceAttack(CProvince& province) = 0;
  virtual bool ConsiderAttacks() = 0;
  virtual bool ConsiderProvinceConquest(CProvince& province) = 0;
  virtual void ConsiderPeace() = 0;
  virtual void ConsiderDefence() = 0;
  virtual void OnPlanEnded(int planType, CProvince* province, bool succeeded) = 0;
  // A unit seen moving: the minister's own unit goes on; another in a
  // province of the front worth 0.1 or more raises the household notice
  // (channel 20), and an enemy's is considered for an attack.
  virtual void OnUnitNotice(CUnit& unit);

  // --- news ----------------------------------------------------------------------------
  void OnProvinceOwnerChanged(u32 country, u32 province) override;
  void OnPeaceBetween(u32 a, u32 b) override;
  void OnWarBetween(u32 a, u32 b) override;

 protected:
  // Front, limit, rally province, start, first tick, channels 18, 19, 22.
  void StartFront(CTerritory& front);
  void SetTemplate(int kind, CAIMilitaryPlan* plan);
  void SetRallyProvince(CProvince* province) { rally_ = province; }
  void SetFront(CTerritory* front) { front_ = front; }
  bool IsMine(u32 countryId) const;
  // The provinces of the front (empty without one).
  std::vector<CProvince*> FrontProvinces() const;
  // The channels subscribed beyond 18, 19 and 22, dropped again at the stop.
  void SubscribeAlso(std::initializer_list<int> channels);
  // Hands every unit the minister holds back to the King.
  void ReleaseAllUnits();
  // The template of a kind evaluated for a province; its priority.
  f32 EvaluateTemplate(int kind, CProvince& province);
  // The template taken as a candidate: a fresh one in its place.
  void RenewTemplate(int kind);
  void DeleteCandidates();
  void DeleteTemplates();

 private:
  CAIKing* king_;
  i32 planLimit_ = 0;
  CProvince* rally_ = nullptr;
  CTerritory* front_ = nullptr;
  std::array<CAIMilitaryPlan*, kKindCount> templates_{};
  std::array<CAIMilitaryPlan*, kMaxCandidates> candidates_{};
  CAIMilitaryPlan* overflow_ = nullptr;
  i32 candidateCount_ = 0;
  u8 decisionPending_ = 0;
  std::vector<int> channels_;
  std::vector<CUnit*> units_;

  friend class CAgentSave;
};

}  // namespace qz

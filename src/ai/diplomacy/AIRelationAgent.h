#pragma once
// CAIRelationAgent: what a computer country remembers about one other
// country (T). It scores T for the diplomat (alliance, rivalry, strength),
// decides the answers to the offers T makes, and owns the proposals: each
// checks its own conditions, builds one diplomatic plan and hands it to the
// diplomat, which admits it or deletes it.
//
// The King makes one for every real country id when it starts, under the
// diplomat; they live as long as the King. Every look-up of T answers false
// or 0 when T no longer exists.
//
// Files: AIRelationAgent.cpp (scores, proposals, peace terms),
// RelationAnswers.cpp (the answers).
#include <memory>

#include "ai/agents/AIAgent.h"
#include "core/objects/ObjectId.h"
#include "core/time/GameDate.h"

namespace qz {

class CAIDiplomat;
class CAIDiplomacyPlan;
class CPeaceOffer;
class CProvince;

// Why a war was declared, which makes its peace harder or easier.
namespace war_reason {
inline constexpr u32 kNone = 0;
inline constexpr u32 kHistoricalClaim = 3;
inline constexpr u32 kOrdinary = 4;
inline constexpr u32 kRebelArmy = 5;
}  // namespace war_reason

class CAIRelationAgent : public CAIAgent {
 public:
  CAIRelationAgent(CAIAgent* king, u32 countryId);

  CAIAgent* GetOwner() override { return king_; }
  void Start() override;
  u32 CountryIdOfT() const { return countryId_; }

  // --- memory -----------------------------------------------------------------------
  u32 peaceAnswerMode = 0;
  u32 stance = 0;
  CGameDate lastContact;
  i32 bestPeaceValue = 0;
  i32 bestPeaceScore = 0;
  void UpdateStance();

  // --- scores -----------------------------------------------------------------------
  bool IsContactDue() const;
  f32 AllianceScore(u32 rival) const;
  f32 RivalryScore() const;
  bool IsEnemyOverrun() const;
  bool WarBalance() const;
  // The provinces of a peace's terms, scored for own.
  f32 ProvinceScore(const CProvince& province, u32 other, bool giving) const;
  // The peace plan is not made when the terms would undo a victory goal.
  bool ConflictsWithVictoryGoal(const CPeaceOffer& terms) const;
  // Null when no usable terms can be built.
  std::unique_ptr<CPeaceOffer> BuildPeaceTerms();

  // --- proposals ------------------------------------------------------------------
  void ConsiderDeclareWar(u32 reason, f32 priority);
  void ProposePeace();
  void ProposeRoyalMarriage();
  void InviteToAlliance();
  void ProposeLeaveAlliance();
  void ProposeMilitaryAlliance();
  void ProposeJoinAlliance();
  void ProposeVassalisation();
  void ProposeAnnexation();
  void ProposeBreakVassalage();
  void ProposeLiftTradeRefusal();
  void ProposeRefuseTrade();
  void ProposeGift();
  void ProposeShareExploration();

  // --- answers (RelationAnswers.cpp) -----------------------------------------------
  bool AcceptsLoan(f64 amount, f64 interestPercent) const;
  bool AcceptsCallToArms(const CObjectId& alliance, const CObjectId& war, u32 enemy) const;
  bool AllowsJoinRequest(const CObjectId& alliance) const;
  bool AcceptsAnnexation() const;
  bool AcceptsPeace(const CObjectId& offer);
  bool CountryExists() const;
  bool AcceptsShareExploration() const;
  bool AcceptsAllianceInvitation(const CObjectId& alliance) const;
  bool AcceptsRoyalMarriage();
  bool AcceptsVassalisation() const;

  // How many proposals built a plan, for the benchmarks.
  static u32& ProposalCount();

 private:
  CCountry* Them() const;
  CAIDiplomat* Diplomat() const;
  f32 R() const;       // own's value for T
  f32 RPrime() const;  // T's value for own
  f64 EmperorBonus(f64 value) const;
  bool PeaceRollSucceeds(i32 warScore) const;
  // Sets the plan up under the diplomat and hands it over; false when the
  // diplomat deleted it.
  bool Hand(std::unique_ptr<CAIDiplomacyPlan> plan, bool evaluate);
  i32 AcceptsPeaceChance(const CPeaceOffer& offer, bool& decided, bool& answer);

  CAIAgent* king_;
  u32 countryId_;

  friend class CAgentSave;
};

}  // namespace qz

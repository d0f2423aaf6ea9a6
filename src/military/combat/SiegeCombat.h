#pragma once
// CSiegeCombat: an army against the city of a province. The siege moves
// between three modes held in its kind: 3 the city is only covered (no
// progress), 4 besieged (one siege roll a month), 5 assault (daily fire and
// shock phases as in a land battle). Its defender is the fortress side,
// whose one unit is the garrison the siege raises when it begins; its
// attacker is the besieger side.
//
// Strength thresholds, S being the besiegers' strength and L the whole
// fortress level: S >= L x 5,000 besieges, S >= L x 2,500 covers, less
// cannot stay.
#include <memory>

#include "military/combat/BattleSounds.h"
#include "military/combat/LandNavalCombat.h"
#include "military/combat/SiegeSprite.h"

namespace qz {

class CCity;
class CLandUnit;
class CLeader;
class CSiegeCombat;

class CSiegeBesiegerSide final : public CLandCombatSide {
 public:
  CSiegeBesiegerSide(CSiegeCombat& siege);
  void SetOpponent(CCombatSide& opponent) override;
  f32 GetFireStrength() const override;
  f32 GetShockStrength() const override;
  int GetFireBonus() const override;
  int GetShockBonus() const override;
  f32 GetFixedValue() const override { return 100.0f; }
  void OrderRetreat(u32 provinceId) override;
  // The country leading the besiegers decides whom the besieged province
  // supplies: when it changes, the province's neighbours recompute their
  // supply for the country before and the country after.
  void SetLeader(CLeader* newLeader) override;

 private:
  // The leader's country; the province's owner without a leader.
  CCountry* CountryLedBy(const CLeader* commander) const;

  CSiegeCombat& siege_;
};

class CFortressSide final : public CCombatSide {
 public:
  CFortressSide(CSiegeCombat& siege);
  ~CFortressSide() override;
  void SetOpponent(CCombatSide& opponent) override;
  int GetFortLevel() const override;
  void Prepare() override;
  bool RemoveUnit(CUnit* unit) override;
  bool DestroyUnit(CUnit* unit) override;
  void EndCombat() override;
  void RetreatUnits() override;
  void OnUnitRemoved(CUnit& unit) override;

  // Every machine, on the garrison event: the garrison joins the side.
  void CreateGarrison(const CObjectId& unitId, const CObjectId& leaderId, i32 infantry, i32 cavalry,
                      i32 artillery);
  CLandUnit* Garrison() const { return garrison_; }
  void DeleteGarrison();
  void FortressDamage(f32 amount);
  void CityDamage(f32 amount);

 private:
  CSiegeCombat& siege_;
  CLandUnit* garrison_ = nullptr;
};

class CSiegeCombat final : public CLandCombat {
 public:
  // Raises the garrison on the host unless told otherwise (a save that
  // names its garrison raises it itself).
  CSiegeCombat(CProvince& province, const CObjectId& id, bool raiseGarrison = true);
  ~CSiegeCombat() override;

  int HandleEvent(CQZEvent& event) override;
  const char* GetKindName() const override { return "Siegecombat"; }
  CSiegeCombat* AsSiege() override { return this; }
  int GetPursuitValue(const CCombatSide& retreating, const CCombatSide& pursuing) const override;
  void AddUnit(CUnit* unit, bool asAttacker) override;
  bool RemoveUnit(CUnit* unit) override;
  bool JoinArrivingUnit(CUnit& unit) override;
  void Start() override;
  void ScheduleNextDay() override;
  void BeginPhase(bool fire) override;
  void DayStep() override;

  void StartAssault();
  void PostChangeMode(int mode);
  void ChangeMode(int mode);
  void SiegeRoll(i32 roll);
  // Routes the garrison's creation (host): its id, leader and arms. A
  // garrison read from a save keeps its unit's own commander: making a new
  // leader would draw names and ids the running game never drew.
  void RaiseGarrison(const CObjectId& unitId, bool newLeader = true);
  void RecomputeNumbers();
  int SiegeModifier() const;
  // A capital's fall counts as decisive: the city's capital flag becomes
  // the decisive-victory flag. The end of a siege decides its own.
  void MarkCapitalSiege(CCombatSide& winner, CCombatSide& loser);
  i32 BesiegerStrength() const { return Attacker().Strength(); }
  bool CanCover() const { return BesiegerStrength() >= fortLevel * 2500; }
  bool CanBesiege() const { return BesiegerStrength() >= fortLevel * 5000; }
  // A besieging unit is also engaged in a battle.
  bool BesiegerInBattle() const;
  CFortressSide& Fortress() const { return static_cast<CFortressSide&>(Defender()); }
  CCity* City() const;
  // The besiegers' camp that the province shows.
  CSiegeSprite* MapSprite() const { return mapSprite_.get(); }
  // The cannonade each roll starts over where the local player takes part.
  const CSiegeSound& RollSound() const { return rollSound_; }

  i32 breaches = 0;
  i32 artilleryClass = -1;
  i32 besiegerSiegeRating = 0;
  i32 siegeProgress = 0;
  i32 garrisonSiegeRating = 0;
  i32 fortLevel = 0;
  i32 terrainBonus = 2;
  f32 supplyShortage = 0.0f;

 private:
  void CancelPendingPhases();
  void ScheduleIn(int days, int months);
  void RefreshSidesMorale();
  void PostRoll();
  void GarrisonLosses();
  // The leader made for the garrison on the host, until the garrison takes it.
  std::unique_ptr<CLeader> garrisonLeader_;
  std::unique_ptr<CSiegeSprite> mapSprite_;
  CSiegeSound rollSound_;
};

}  // namespace qz

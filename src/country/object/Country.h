#pragma once
// CCountry: the game state of one country (ids 1 to 98), made by the country
// factory (CountryTable.h) and reached through the country table. It holds
// the treasury and manpower, religion, technology and stability, relations,
// provinces, cities, trading posts and units, loans, ruler and minister,
// missions and victory points, and takes every event of the game through
// HandleEvent (CountryDispatch.cpp), which calls one overridable handler
// per event type. The computer player, the local player's interface and the
// three fixed-rule countries derive from it.
//
// What the country owns and a later area builds (units, missions) it holds
// as CNamedObject pointers and reaches through CountryHooks; the records of
// its own area (ledger, technology, religion, modifiers, minister, monarch,
// relations, shields, AI preferences, victory points) are classes of
// country/ that the work bringing their rules fills in. Its fields lie in
// its plain base CCountryData (CountryData.h), so that this header holds
// the rules.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "core/objects/IdHolders.h"
#include "core/objects/NamedObject.h"
#include "core/objects/ObjectId.h"
#include "core/objects/PtrList.h"
#include "core/time/GameDate.h"
#include "country/economy/TechBase.h"
#include "country/object/CountryData.h"
#include "country/object/CountryRecords.h"
#include "country/object/VictoryPoints.h"

namespace qz {

class CAlliance;
class CLoan;
class CPeaceOffer;
struct CPeaceTerms;
class CProvince;
class CListNode;
class CStatementReader;
class CUnitStack;
class CValueNode;

class CCountry : public CNamedObject, public CCountryData {
 public:
  static constexpr u32 kDefaultCapital = 399;

  CCountry();
  ~CCountry() override;
  CCountry(const CCountry&) = delete;
  CCountry& operator=(const CCountry&) = delete;

  // --- identity ------------------------------------------------------------
  u32 GetCountryId() const { return countryId_; }
  const char* GetTag() const { return tag.data(); }
  // The factory's part: id, tag and name, and the address {3, id}.
  void SetIdentity(u32 countryId);
  CIdHolder& IdHolder() { return idHolder_; }

  // --- events (CountryDispatch.cpp) ----------------------------------------
  // One handler per event type of 21..316 that has one; every other type is
  // forwarded to the country's parts and answers 0.
  int HandleEvent(CQZEvent& event) override;
  void ForwardEventToParts(CQZEvent& event);

  // --- the country block of scenarios and save games (CountrySection.cpp,
  // CountryWrite.cpp) --------------------------------------------------------
  // After "country = { tag = XXX": up to and including the closing brace,
  // then the closing steps (default tables, capital, budget shares, AI
  // file). 0; -2 after an error (the rest of the block skipped, the closing
  // steps run); -1 when the file ended inside the block.
  int Read(CStatementReader& reader) override;
  // A new list of the block's pairs in save order; the caller owns it.
  CListNode* Write() const;
  void WriteRunningState(CListNode& list) const;
  void WriteMonthValues(CListNode& list) const;
  // The rest of a scenario's top-level "mission" block for this country.
  virtual int ReadScenarioMission(CStatementReader& reader);
  // "db\monarchs\monarchs.TAG" and "db\leaders\leaders.TAG": 0 without
  // the file, else the table's result.
  int LoadDefaultMonarchs(CStatementReader& reader);
  int LoadDefaultLeaders(CStatementReader& reader);
  // The same outside a file being read (a nation born in the game): the
  // entries' owner is `current`, or this country without one.
  int LoadDefaultMonarchs(CNamedObject* current = nullptr);
  int LoadDefaultLeaders(CNamedObject* current = nullptr);

  // --- missions and game-event requests (CountryMissions.cpp) ---------------
  // Into the first free active slot, leaving the mission list; false with
  // every slot taken (nothing changes).
  bool AddActiveMission(const CObjectId& mission);
  // Nothing when the id is not active.
  void RemoveActiveMission(const CObjectId& mission);
  bool HasMissionOfKind(u32 kind) const;
  void RequestNewMission(u32 kind);
  // Each posts only when the id resolves.
  void ActivateMission(const CObjectId& mission);
  // The random number travels with the request, so every machine that
  // executes the event uses the same; the one-argument form draws it from
  // the game's stream (for the host's own use), a player's choice passes
  // one from its interface's stream, which no other machine shares.
  void ExecuteGameEvent(const CObjectId& event);
  void ExecuteGameEvent(const CObjectId& event, u32 random);

  // --- the clock's mission work (CountryMonthMissions.cpp) -------------------
  // The month's choice among the offered missions for the local player, and
  // a new mission asked for in place of each finished one.
  void UpdateMissionsMonthly();
  // On the host: a mission of every kind the country does not hold.
  void RequestMissingMissions();
  // On the host, once a game day: an active mission that is completed or has
  // failed says so to the country.
  void CheckActiveMissions();
  // At the start: the active missions' texts, and deadlines at most 20 years
  // ahead.
  void RefreshActiveMissions();

  // --- set-up hooks ----------------------------------------------------------
  // The computer player lets go of the country's agents: its head stops and
  // no unit keeps an agent. Empty here.
  virtual void CancelComputerPlayer() {}
  virtual i32 InitCountrySpecifics();
  // The game's teardown, before the countries go: the computer player
  // deletes its agents while countries, units and the scheduler still exist.
  // 0; nothing here.
  virtual i32 DetachComputerPlayer() { return 0; }
  // Reads the AI file (under "ai\") into the AI preferences.
  void LoadAIFile();
  // Slot hooks the subclasses fill; empty here.
  virtual void AfterLoad() {}
  // A notice that the player's view of the country changed (a settlement
  // founded, a construction begun, a country annexed, the game started);
  // the main interface marks itself there.
  virtual void NotifyInterface() {}
  virtual void OnRebelHook() {}

  // --- money ---------------------------------------------------------------
  virtual void AddMoneyRaw(f32 amount, u32 category);
  void AddMoney(u32 incomeCategory, f32 amount);
  void SubtractMoney(u32 expenseCategory, f32 amount);
  double GetPriceFactor() const;
  // The ruler's values as the economy reads them: at most 9; 3 without a
  // ruler (CountryMonarch.cpp).
  i32 GetMonarchMil() const;
  i32 GetMonarchDip() const;
  i32 GetMonarchAdm() const;
  f32 GetLoanSize() const;
  // While fewer than five of the country's loans are the bank's.
  bool CanTakeLoan() const;
  i32 CountBankLoans() const;
  i32 GetExtendedLoans() const { return extendedLoans; }
  void NormaliseBudgetShares();

  // --- yearly rates and monthly accruals (CountryAccruals.cpp) ---------------
  f64 GetYearlyColonists() const;
  f64 GetYearlyMerchants() const;
  f64 GetYearlyDiplomats() const;
  std::string GetYearlyColonistsText() const;
  std::string GetYearlyMerchantsText() const;
  std::string GetYearlyDiplomatsText() const;
  // Stocks stay between 0 and their limit.
  virtual void AddColonists(f32 n);
  virtual void AddMerchants(f32 n);
  virtual void AddDiplomats(f32 n);
  void AccrueColonists();
  void AccrueMerchants();
  void AccrueDiplomats();
  f32 GetMaxMerchants() const;
  // Grows only while manpower is below twice the manpower income.
  virtual void AddManpower(f32 n);
  f64 GetYearlyIncomeEstimate() const;
  f32 GetMonthlyTaxIncome() const;
  void AddYearlyDirectTax();
  void UpdateCitiesMonthly();

  // --- the month's and the year's work (CountryMonth.cpp) --------------------
  void PayMaintenance();
  // The bank's loans run out: cities, stability, research and loans pay.
  void GoBankrupt();
  void UpdateStanding();
  void ExtendMilitaryAllianceAtWar();
  void AddReligiousUnrest();
  // The five ratings (CountryRatings.cpp).
  void UpdateBudget();
  // The monthly drift of relations with every country whose capital is
  // known (CountryRelationsDrift.cpp).
  void UpdateRelationsMonthly();
  virtual bool IsComputerPlayer() const { return false; }
  i32 GetLandLevel() const;
  i32 GetNavalLevel() const;
  // At least 2: grows with the years from 1520, faster for England, slower
  // for Spain, Turkey and (before 1700) Russia (CountryRules.cpp).
  i32 GetManufactoryLimit() const;
  void AddPeaceMissionProgress(const std::vector<u32>& provinces);
  using CMonarchRestore = qz::CMonarchRestore;
  // which: 0 ADM, 1 DIP, 2 MIL; the value drops by the amount now and
  // returns after the months. Nothing without a ruler.
  void ChangeMonarchValueTemporarily(u32 which, i32 amount, i32 months);
  // Queues the end of a temporary change and keeps it for the save.
  void PostMonarchRestore(const CMonarchRestore& restore);
  // The same for the undoing of a game event's change.
  void PostEventUndo(const CEventUndo& undo);
  void RecountGoodsProduction();
  void OnWarStatusChanged();

  // --- revolts and civil war (CountryRevolts.cpp) ---------------------------
  // The revolt roll of each controlled province (its risk plus the extra)
  // and the civil-war roll; on the host.
  void CheckRevolts(i32 extra);
  void StartCivilWar();
  // A rebel army rises in the province; nothing when the rebels are off or
  // already hold it, or when nobody controls it.
  void RevoltInProvince(u32 provinceId);
  void MonthlyRevoltUpdate();
  // Gives birth to at most one nation whose core the rebels hold; true
  // when it did. Forced: no waiting year, no roll, no war.
  bool RevoltStep(bool forced);
  // The same, never choosing a nation of the list; adds the one it chose.
  bool RevoltStep(bool forced, std::vector<u32>& born);
  void BreakCountry();
  i32 CountRebelHeldProvinces() const;
  // Controlled provinces with a town or city (a colony does not count).
  i32 CountControlledFullCities() const;
  // Remembers a game event that has run its course: when, and its id.
  void ArchiveGameEvent(const CGameDate& date, const CObjectId& eventId);

  // --- who stands with whom, groups (CountryPredicates.cpp) ------------------
  // Pirates, natives and rebels (96..98) are at war with everybody else.
  bool IsOnSameSide(u32 id) const;
  bool IsAtWarWith(u32 id) const;
  bool HasTreatyWith(u32 id) const;
  // The same-war-side byte of the relation toward the country.
  bool IsOnSameWarSide(u32 id) const;
  // Whether the country's units may enter the province, and whether the
  // treaty of the zones opens it to Spain or Portugal (ProvinceAccess.cpp).
  bool MayEnterProvince(const CProvince& province) const;
  bool HasTreatyZoneAccess(const CProvince& province) const;
  // Whether the stack may storm the fortress it besieges: some of it
  // besieges; the side of the first unit's combat is this country's, with at
  // least half its land morale; land level 1 and one whole infantry. False
  // when the first unit fights nowhere. Defined with the units' other order
  // checks (military/units/UnitOrderChecks.cpp).
  bool CanAssault(const CUnitStack& stack) const;
  bool IsAtWar() const;
  // True for a country that does not exist, and for faiths that will not
  // ally: protestants against catholics (until the peace of religion),
  // muslims against christians, pagans against all others, sunni against
  // shiite.
  bool IsReligiousEnemyOf(u32 id) const;
  // Moves this country's relation toward the other and sets the other's
  // toward this one to the same value.
  void ChangeRelation(u32 otherId, f32 amount);
  bool IsMajor() const;
  bool IsColonialNation() const;
  bool IsNonEuropeanPower() const;
  bool IsImperialState() const;
  bool IsEmperor() const;
  // The current monarch's name (the country's without one) and record id
  // (-1 without one).
  const char* GetRulerName() const;
  i32 GetMonarchId() const;
  // The sprite set of the country's land units; ids of no group of their
  // own show the common European set.
  i32 GetUnitSpriteSet() const;
  // The text-database name of the mission area, or the area's own name.
  const char* GetKeyText() const;

  // --- supply (CountrySupply.cpp) ---------------------------------------------
  // Clears the supply counts of the provinces the country controls, then
  // rebuilds the regions of its own provinces it controls.
  static void RecomputeControlledProvinces(CCountry* country);

  // --- stability, losses, units ----------------------------------------------
  double GetStability() const;
  void SetStability(i32 level);
  void IncreaseStability(i32 n);
  void DecreaseStability(i32 n);
  // On the host: a modifier of the kind that lasts year × 12 + month months
  // of the duration (the day does not count); nothing without a duration.
  // Every machine's country takes it from _CQZEVT_CHANGE_MODIFIER_, so that
  // prices, tax and revolt risk stay alike everywhere.
  void AddTimedModifier(u32 kind, f32 value, const CGameDate& duration);
  void LoseInfantry(f32 amount, u32 cause) { Lose(kInfantry, amount, cause); }
  void LoseCavalry(f32 amount, u32 cause) { Lose(kCavalry, amount, cause); }
  void LoseArtillery(f32 amount, u32 cause) { Lose(kArtillery, amount, cause); }
  void LoseWarships(f32 amount, u32 cause) { Lose(kWarships, amount, cause); }
  void LoseGalleys(f32 amount, u32 cause) { Lose(kGalleys, amount, cause); }
  void LoseTransports(f32 amount, u32 cause) { Lose(kTransports, amount, cause); }
  f32 Losses(u32 cause, u32 arm) const;
  // Per-arm sums over the units under construction.
  f32 UnderConstruction(u32 arm) const;
  // The same in whole men, guns or ships of each unit; a country's total of
  // an arm is its unit count plus this.
  f32 WholeUnderConstruction(u32 arm) const;
  f32 GetInfantryUnderConstruction() const { return UnderConstruction(kInfantry); }
  f32 GetCavalryUnderConstruction() const { return UnderConstruction(kCavalry); }
  f32 GetArtilleryUnderConstruction() const { return UnderConstruction(kArtillery); }
  f32 GetWarshipsUnderConstruction() const { return UnderConstruction(kWarships); }
  f32 GetGalleysUnderConstruction() const { return UnderConstruction(kGalleys); }
  f32 GetTransportsUnderConstruction() const { return UnderConstruction(kTransports); }
  // An arm's units in service plus those under construction, in whole men,
  // guns or ships. The per-arm counts are virtual: the player's interface
  // may answer them itself.
  u32 GetArmCount(u32 arm) const;
  virtual u32 GetInfantryCount() const { return GetArmCount(kInfantry); }
  virtual u32 GetCavalryCount() const { return GetArmCount(kCavalry); }
  virtual u32 GetArtilleryCount() const { return GetArmCount(kArtillery); }
  // The three land arms through the counts above, for the computer player.
  void GetLandCounts(std::array<i32, 3>& out) const;
  virtual u32 GetWarshipCount() const { return GetArmCount(kWarships); }
  virtual u32 GetGalleyCount() const { return GetArmCount(kGalleys); }
  virtual u32 GetTransportCount() const { return GetArmCount(kTransports); }

  // --- units raised and lost (country/handlers/UnitCreation.cpp,
  // UnitDeletion.cpp) ----------------------------------------------------------
  // A new army or fleet under the unit id: created (flag 1) it is in service
  // at once; bought (flag 0) it is finished at the start date plus its build
  // time. Null when nothing could be made (the id is null, taken or not a
  // unit's, or the province is neither 0 nor on the map).
  CNamedObject* CreateArmy(u32 provinceId, const CObjectId& unitId, CGameDate start, i32 infantry, i32 cavalry,
                           i32 artillery, const CObjectId& leaderId, u8 created, const CObjectId& constructionId,
                           const CObjectId& agentId);
  CNamedObject* CreateFleet(u32 provinceId, const CObjectId& unitId, CGameDate start, i32 warships, i32 galleys,
                            i32 transports, const CObjectId& leaderId, u8 created, const CObjectId& constructionId,
                            const CObjectId& agentId);
  // Takes the unit out of every list, marks it deleted and posts its kill
  // event; a fleet's armies go with it. Always 0.
  virtual i32 DeleteUnit(const CObjectId& unitId);
  // The local player's interface drops a deleted unit from its selection.
  virtual void DeselectDeletedUnit(CNamedObject* /*unit*/) {}

  // --- technology (CountryTechnology.cpp) -----------------------------------
  CTechnology& GetLandTech();
  CTechnology& GetNavalTech();
  CTechnology& GetInfraTech();
  CTechnology& GetTradeTech();
  // Add to a track. On a level gained the local player is told, and every
  // unit of the country takes the new level. True on a gain.
  bool AddLandResearch(i32 points) { return AddResearch(kLandTech, points); }
  bool AddNavalResearch(i32 points) { return AddResearch(kNavalTech, points); }
  bool AddInfraResearch(i32 points) { return AddResearch(kInfraTech, points); }
  bool AddTradeResearch(i32 points) { return AddResearch(kTradeTech, points); }
  bool AddStabilityResearch(i32 points);
  bool AddResearch(u32 track, i32 points);
  void RefreshUnits();
  bool IsLocalPlayer() const;
  // The monthly base points of a track and their breakdown text.
  i32 GetTechPoints(u32 track) const;
  i32 GetLandTechPoints() const { return GetTechPoints(kLandTech); }
  i32 GetNavalTechPoints() const { return GetTechPoints(kNavalTech); }
  i32 GetInfraTechPoints() const { return GetTechPoints(kInfraTech); }
  i32 GetTradeTechPoints() const { return GetTechPoints(kTradeTech); }
  std::string GetTechPointsText(u32 track) const;
  std::string GetLandPointsText() const { return GetTechPointsText(kLandTech); }
  std::string GetNavalPointsText() const { return GetTechPointsText(kNavalTech); }
  std::string GetInfraPointsText() const { return GetTechPointsText(kInfraTech); }
  std::string GetTradePointsText() const { return GetTechPointsText(kTradeTech); }
  i32 GetStabilityPoints() const;
  std::string GetStabilityPointsText() const;
  // Countries refusing trade with this one (none while it refuses all).
  i32 CountTradeRefusals() const;
  // The points a track gains for lagging behind the best of its group.
  i32 GetCatchUp(u32 track) const;
  i32 GetLandCatchUp() const { return GetCatchUp(kLandTech); }
  i32 GetNavalCatchUp() const { return GetCatchUp(kNavalTech); }
  i32 GetInfraCatchUp() const { return GetCatchUp(kInfraTech); }
  i32 GetTradeCatchUp() const { return GetCatchUp(kTradeTech); }
  f32 GetTechCostFactor() const;
  // The budget shares of the running period's income go to research, the
  // stability and the treasury; a track that cannot advance sends its
  // share to the treasury and the share becomes 0.
  void InvestMonthlyIncome();
  virtual void ConsiderReligionChange() {}
  f64 ApplyStabilityTaxFactor(f32 value) const;
  f64 GetProductionEfficiency() const;
  f64 GetTradeEfficiency() const;
  // 1 for the reformed and shiite faiths, the religion's term of both morales.
  f64 GetReligionMoraleBonus() const;
  f64 GetLandMoraleBase() const;
  f64 GetNavalMoraleBase() const;
  f32 GetLandMorale() const;
  f32 GetNavalMorale() const;
  // Columns of the current level rows.
  f32 GetLandInfantryFactorA() const;
  f32 GetLandCavalryFactorA() const;
  f32 GetLandArtilleryFactorA() const;
  f32 GetLandInfantryFactorB() const;
  f32 GetLandCavalryFactorB() const;
  f32 GetLandArtilleryFactorB() const;
  i32 GetLandPriceAddition() const;
  i32 GetLandUnitPicture() const;
  f32 GetNavalWarshipFactorA() const;
  f32 GetNavalGalleyFactorA() const;
  f32 GetNavalWarshipFactorB() const;
  f32 GetNavalGalleyFactorB() const;
  f32 GetNavalValue36() const;
  i32 GetNavalPriceAddition() const;
  i32 GetNavalUnitPicture() const;

  // --- unit prices and arms (CountryUnitPrices.cpp) ---------------------------
  i32 GetHandicap() const;
  i32 GetInfantryCost() const;
  i32 GetCavalryCost() const;
  i32 GetArtilleryCost() const;
  i32 GetWarshipCost() const;
  i32 GetGalleyCost() const;
  i32 GetTransportCost() const;
  f64 GetArmyPrice(i32 infantry, i32 cavalry, i32 artillery) const;
  f64 GetFleetPrice(i32 warships, i32 galleys, i32 transports) const;
  f64 GetInfantryMaintenance() const;
  f64 GetCavalryMaintenance() const;
  f64 GetArtilleryMaintenance() const;
  f64 GetWarshipMaintenance() const;
  f64 GetGalleyMaintenance() const;
  f64 GetTransportMaintenance() const;
  CGameDate GetInfantryBuildTime() const;
  CGameDate GetCavalryBuildTime() const;
  CGameDate GetArtilleryBuildTime() const;
  CGameDate GetWarshipBuildTime() const;
  CGameDate GetGalleyBuildTime() const;
  CGameDate GetTransportBuildTime() const;
  i32 GetPrice50() const { return ScaledPrice(50.0); }
  i32 GetPrice100() const { return ScaledPrice(100.0); }
  i32 GetPrice250() const { return ScaledPrice(250.0); }
  i32 GetPrice1000() const { return ScaledPrice(1000.0); }
  // Which arms the country may field at all: its cost class for the type
  // (or fantasy mode), and for artillery and transports a technology level.
  virtual bool HasInfantry() const;
  virtual bool HasCavalry() const;
  virtual bool HasArtillery() const;
  virtual bool HasWarships() const;
  virtual bool HasGalleys() const;
  virtual bool HasTransports() const;

  // --- provinces, capital, victory mission (CountryProvinces.cpp) ----------
  // Province 399 until a city carries the capital mark; then that city's
  // province, or else the best city's, which then receives the mark.
  void UpdateCapital();
  void RecomputeProvinceStatistics();
  // The owned provinces' total income as the statistics sum it, each step
  // truncated: what totalProvinceValue holds once recomputed.
  i32 MeasureProvinceValue() const;
  void UpdateManpowerIncome();
  // The era's colonist and trader factors together, truncated.
  void UpdateEraBaseValue();
  void UpdateCapitalDistances();
  // trigger: the mission type achieved, or -1 for the monthly update.
  void UpdateVictoryProgress(i32 trigger);
  void CountUnitsByState();
  void CancelLoansFrom(u32 lenderId);
  double GetFortressCost(u32 provinceId) const;
  // Merges the annexed country into this one and deletes it
  // (CountryAnnexation.cpp). Nothing happens for a missing country or for
  // this country itself.
  void TransferProvinces(u32 annexedId);
  bool OwnsProvince(u32 provinceId) const;
  // The host routes _CQZEVT_GET_MERCHANT_ to itself on every machine once
  // per merchant, as it does colonists and diplomats; a client sends none.
  void GrantMerchants(i32 count);
  // The treaty of the zones (event flag 0 on, 4 off) bars Spain from zone A
  // and Portugal from zone B (CountrySettlements.cpp).
  bool IsTreatyZoneBarred(const CProvince& province) const;

  // --- requests to the host (country/requests/HostRequests.cpp,
  // DiplomacyRequests.cpp, UnitRequests.cpp) -----------------------------------
  // Each builds one event (or a short sequence) and hands it to its routing;
  // a request whose check fails, or whose arguments cannot travel (a count
  // below zero, a value that is not finite), sends nothing.
  void RequestBuildFacility(u32 provinceId, u32 facilityKind);
  // How long any facility takes to build, as a duration: two years.
  static CGameDate GetFacilityBuildTime(u32 facilityKind);
  // A unit led by a historical leader is cut down to one unit's remainder
  // (1,000 men, or one ship) instead.
  void RequestDisbandUnit(CNamedObject& unit);
  void RequestSplitArmy(const CObjectId& unit);
  void RequestCreateDetachment(const CObjectId& unit);
  void RequestCreateWarshipsDetachment(const CObjectId& unit);
  void RequestDetachSiegeForce(const CObjectId& unit);
  void RequestDetachCoverForce(const CObjectId& unit);
  // Every listed unit that besieges asks the combat server to storm its
  // siege; the others are skipped.
  void OrderAssault(std::span<const CObjectId> units);
  void RequestCancelConstruction(const CObjectId& construction);
  // provinceId: where the unit that attacks stands.
  void RequestNativeAttack(u32 provinceId);
  void BoostTradeEfficiency();
  void BoostProductionEfficiency();
  void BoostStability();
  void BoostLandTech();
  void BoostNavalTech();
  // The bank's loan of GetLoanSize at GetLoanInterest for five years.
  void RequestLoan();
  void AcceptLoanOffer(const CObjectId& lender, i32 amount, u32 interest, const CGameDate& expiry);
  void DeclineLoanOffer(const CObjectId& lender, i32 amount);
  // Of the country's own loans only; an unknown id sends nothing.
  void RequestPayLoan(const CObjectId& loan);
  void RequestCancelLoan(const CObjectId& loan);
  void RequestExtendLoan(const CObjectId& loan);
  void RequestInvestmentChange(f32 a1, f32 a2, f32 a3, f32 a4, f32 a5, f32 a6);
  void RequestSetMaintenance(f32 army, f32 navy);
  void RequestExpandFortress(u32 provinceId);
  void RequestBuildImprovement(u32 provinceId, u32 improvementKind);
  void RequestChangeTolerance(const std::array<f32, 8>& values);
  void RequestChangeReligion(u32 newReligion);
  // Diplomacy.
  void RequestOfferAnnexation(u32 target);
  void AcceptAnnexation(u32 annexer);
  void DeclineAnnexation(u32 annexer);
  void RequestInviteAlliance(const CObjectId& alliance, u32 invitee);
  void RequestAskJoinAlliance(const CObjectId& alliance);
  void AcceptAllianceInvitation(const CObjectId& alliance, u32 inviter);
  void AllowAllianceJoin(const CObjectId& alliance, u32 asker);
  void DeclineAllianceInvitation(const CObjectId& alliance, u32 inviter);
  void RefuseAllianceJoin(const CObjectId& alliance, u32 asker);
  void RequestLeaveAlliance(const CObjectId& alliance);
  void RequestBanFromAlliance(const CObjectId& alliance, u32 banned);
  void HonorAlliance(const CObjectId& a, const CObjectId& b, const CObjectId& c, u32 enemy, u32 caller);
  void DishonorAlliance(const CObjectId& a, const CObjectId& b, const CObjectId& c, u32 enemy, u32 caller);
  void RequestSetupWar(u32 target);
  // The same request for a country that may not exist yet (a nation whose
  // birth is still on its way); the host's checks judge it when it arrives.
  static void RequestSetupWarFor(u32 declarer, u32 target);
  // The proposal's war must still exist and it names at most 3 provinces.
  void RequestCreatePeaceOffer(const CPeaceOffer& proposal);
  void RequestAcceptPeace(u32 offeringCountry, const CObjectId& offer);
  void RequestDeclinePeace(u32 offeringCountry, const CObjectId& offer);
  void RequestRefuseTrade(u32 other);
  void RequestUnrefuseTrade(u32 other);
  // kind: the diplomacy window's action number; 25 to 27 carry a price.
  void RequestRelation(u32 kind, u32 other);

  // --- requests and notices to countries (country/requests/CountryNotices.cpp)
  void SendColonist(u32 provinceId);
  void SendTrader(u32 provinceId);
  void SendMerchant(u32 provinceId);
  void RequestExceptionalTaxes();
  void OfferLoan(u32 borrower, i32 amount, u32 interest, const CGameDate& duration);
  void SendGift(u32 other, i32 amount);
  // The new alliance's id, then the invitation of the partner.
  void CreateAlliance(u32 allianceType, u32 partner);
  // Each member of the military alliance not yet at war with the enemy nor
  // called is asked to honour it; answers how many were asked (0 without
  // the alliance).
  i32 CallAllies(u32 enemy, const CObjectId& b, const CObjectId& c);
  // Joins the ally's war through this country's own war with the opposing
  // leader; nothing without such a war or without the ally's war.
  void MergeWar(const CObjectId& war, u32 ally);
  void InviteToWarPact(const CObjectId& pact, u32 other);
  void DeclineWarPact(u32 other);
  void AskShareExploration(u32 other);
  void AcceptShareExploration(u32 other);
  void DeclineShareExploration(u32 other);
  void StealExploration(u32 other);
  // Only in a province the country owns.
  void BuildArmy(const CObjectId& unit, u32 provinceId, u32 infantry, u32 cavalry, u32 artillery,
                 const CObjectId& agent);
  void BuildFleet(const CObjectId& unit, u32 provinceId, u16 warships, u16 galleys, u16 transports,
                  const CObjectId& agent);
  void PostCreateArmy(const CObjectId& unit, u32 provinceId, u32 infantry, u32 cavalry, u32 artillery);
  void PostCreateFleet(const CObjectId& unit, u32 provinceId, u16 warships, u16 galleys, u16 transports);
  void SetGodMode(u8 flag);
  void GrantColonists(i32 count);
  void GrantDiplomats(i32 count);
  void RefreshWindows();
  // A casus belli for one year against the target to each listed country.
  void GiveCasusBelli(const std::vector<u32>& countries, u32 target);
  // After the host accepted a diplomatic request: the diplomat is used, the
  // next send date set, then the event goes everywhere.
  virtual void UseDiplomat(std::unique_ptr<CQZEvent> event, u32 target);
  // In percent: at least 5 before a stock exchange halves it.
  u32 GetLoanInterest() const;
  // The country's own loan of that id; null for an unknown one.
  const CLoan* GetLoanById(const CObjectId& loan) const;
  // Records work of this country in the province on every machine: the
  // construction (kind, flags a, map position b, c) under the given id,
  // whose local expiry is due on the end date. A fleet's work hides the
  // port until it ends. Provinces outside the map record nothing.
  void ScheduleConstructionEnd(i32 kind, u32 provinceId, const CGameDate& endDate, i32 a, i32 b, i32 c,
                               const CObjectId& constructionId);

  // --- settlements founded, journeys under way, exploration shared
  // (country/handlers/) ------------------------------------------------------
  void CreateTradingPost(u32 provinceId);
  void CreateColony(u32 provinceId);
  // Both countries end with every province either of them knows.
  void ShareExplorationWith(u32 otherId);
  using CJourney = qz::CJourney;
  std::vector<CJourney> journeys;
  void WriteJourneys(CListNode& list) const;
  // The block after its "{": 0, -1 when the input ends inside it.
  int ReadJourney(CStatementReader& reader);
  void PostJourneyEnd(const CJourney& journey) const;
  u32 lastSettledProvince = 0;

  // --- colonists, traders and merchants (country/province/CountryJourneys.cpp)
  // Journeys as date offsets; prices before trunc; chances in percent.
  CGameDate GetColonistArrivalDate(u32 provinceId) const;
  CGameDate GetTraderArrivalDate(u32 provinceId) const;
  CGameDate GetMerchantArrivalDate(u32 provinceId) const;
  f64 GetColonistCost(u32 provinceId) const;
  virtual i32 GetColonisationChance(u32 provinceId) const;
  f64 GetTradingPostCost(u32 provinceId) const;
  i32 GetTradingPostChance(u32 provinceId) const;
  f64 GetMerchantCost(u32 provinceId) const;
  // The province is not used: the price depends on the type and the country.
  f64 GetFacilityCost(u32 provinceId, u32 facilityType) const;
  f32 GetBestLeaderValueInProvince(u32 provinceId) const;
  // The merchant's chance of a place in a centre, 1 to 99.
  i32 GetMerchantChance() const;

  // --- can-build and can-send queries (country/province/CountryBuildQueries.cpp,
  // CountrySendQueries.cpp) ---------------------------------------------------
  // Provinces outside the map answer 0 or false.
  i32 GetProvinceRecruitLimit(u32 provinceId) const;
  virtual i32 GetUnitUnderConstructionSize(u32 provinceId) const;
  i32 GetAvailableInfantry(u32 provinceId) const;
  i32 GetAvailableCavalry(u32 provinceId) const;
  i32 GetAvailableArtillery(u32 provinceId) const;
  i32 GetAvailableShips(u32 provinceId) const;
  bool CanRecruitInfantry(u32 provinceId) const;
  bool CanRecruitCavalry(u32 provinceId) const;
  bool CanRecruitArtillery(u32 provinceId) const;
  bool CanBuildWarship(u32 provinceId) const;
  bool CanBuildGalley(u32 provinceId) const;
  bool CanBuildTransport(u32 provinceId) const;
  bool CanAffordArmy(i32 infantry, i32 cavalry, i32 artillery) const;
  bool CanAffordFleet(u32 warships, u32 galleys, u32 transports) const;
  bool CanRecruitArmy(u32 provinceId, i32 infantry, i32 cavalry, i32 artillery) const;
  bool CanBuildFleet(u32 provinceId, i32 warships, i32 galleys, i32 transports) const;
  u32 GetMaxFortressLevel() const;
  bool CanExpandFortress(u32 provinceId) const;
  bool CanBuildImprovement(u32 provinceId, u32 kind) const;
  virtual bool CanTargetColonist(u32 provinceId) const;
  virtual bool CanTargetTrader(u32 provinceId) const;
  virtual bool CanTargetMerchant(u32 provinceId) const;
  bool IsMerchantBlocked(u32 provinceId) const;
  bool CanSendColonist(u32 provinceId) const;
  bool CanSendTrader(u32 provinceId) const;
  bool CanSendMerchant(u32 provinceId) const;
  bool CanBoostTradeEfficiency() const;
  bool CanBoostProductionEfficiency() const;
  bool CanBoostStability() const;
  bool CanBoostLandTech() const;
  bool CanBoostNavalTech() const;

  // --- diplomat, annexation and facility checks (country/diplomacy/DiplomatChecks.cpp)
  CProvince* GetCapitalProvince() const;
  bool CanSendDiplomat(u32 target) const;
  bool CanSendDiplomatFor(u32 action, u32 target) const;
  bool CanProposeAlliance(u32 target) const;
  bool CanAnnex(u32 target) const;
  bool CanVassalize(u32 target) const;
  bool CanDestroyTradingPost(u32 provinceId) const;
  bool CanStartConstruction(u32 provinceId) const;
  bool CanBuildFacility(u32 provinceId, u32 facilityType) const;

  // --- diplomatic candidates (country/diplomacy/DiplomaticCandidates.cpp) ----
  // Whether an action toward a country or an alliance may be taken now; each
  // answers false at its first failing condition and changes nothing.
  virtual bool CanDeclareWar(u32 id) const;
  virtual bool CanRefuseTrade(u32 id) const;
  virtual bool CanResumeTrade(u32 id) const;
  bool HasRecentPeaceWith(u32 id) const;
  bool CanOfferDynasticAlliance(u32 id) const;
  bool CanBreakAlliance(u32 id) const;
  bool CanLeaveAlliance(const CAlliance* alliance) const;
  bool CanBanFromAlliance(const CAlliance* alliance, u32 id) const;
  bool CanInviteToMilitaryAlliance(u32 id) const;
  bool CanInviteIntoAlliance(const CAlliance* alliance, u32 id) const;
  bool CanInviteToAlliance(u32 id) const;
  bool CanAskToJoinAlliance(const CAlliance* alliance) const;
  bool CanAskToJoinWar(const CObjectId& war, u32 id) const;
  bool CanOfferPeace(u32 id) const;
  // The peace window's form of the offer test: our party and their party
  // are countries, or 0 for the whole side (then its leader speaks). False
  // when the war already holds an offer between the same parties (country to
  // country, country to side, side to side, either way); otherwise whether a
  // diplomat may go to their party, or to their side's leader.
  bool CanOfferPeaceBetween(u32 ourParty, u32 theirParty, const CAlliance& ourSide, const CAlliance& theirSide,
                            const CObjectId& war) const;
  bool CanDemandAnnexation(u32 id) const;
  bool CanDemandConversion(u32 id) const;
  bool CanRaiseExceptionalTaxes() const;
  // In combat: pagans against all, protestants against catholics until the
  // peace of religion, christians against muslims before 1700, sunni
  // against shiite.
  bool IsReligiousFoe(const CCountry& other) const;
  bool SharesFaithWith(const CCountry& other) const;
  bool CanConvertTo(u32 religionId) const;
  bool IsPeaceItemFree(u32 id) const;

  // --- alliances, war and peace (country/diplomacy/CountryAlliances.cpp,
  // CountryWar.cpp) ------------------------------------------------------------
  void AddAllianceMember(const CObjectId& alliance, u32 countryId);
  void RemoveAllianceMember(const CObjectId& alliance, u32 countryId);
  // Asks to leave the royal marriage, or the vassalage, held with the country.
  void LeaveAllianceWith(u32 countryId);
  void LeaveCurrentAlliance(u32 countryId);
  void SetPeaceWith(u32 countryId);
  void SetAtWarWith(u32 countryId);
  // The at-war flag again; a change stamps today as the last day at war and at peace.
  void UpdateWarStatus();
  // Adds to the victory point total; answers the new total.
  f32 AddVictoryPoints(f32 points);
  // Called after a declaration while the country is in an alliance: the
  // computer player and the local player's interface call their allies.
  virtual void CallAlliesToArms(u32 enemy, const CObjectId& war, const CObjectId& side, u32 flag);
  // The terms of a peace all have accepted, carried out by the offering
  // country (country/handlers/CountryPeace.cpp).
  void CarryOutPeace(const CPeaceTerms& terms);

  // God mode: shields under "BAF", double arrivals.
  virtual void ApplyGodMode(bool on);
  // The value list of slots 25 and 26.
  virtual void AddToValueList(i32 value);
  virtual void RemoveFromValueList(i32 value);

  // --- handlers --------------------------------------------------------------
  // Each answers a handler result; a handler whose rules come later does
  // nothing and answers 3, the clock, loss, deletion, game-event and
  // leader-death handlers 0 (see CountryHandlers.cpp).
  virtual int OnTimerMonth(CQZEvent& event);
  virtual int OnTimerYear(CQZEvent& event);
  virtual int OnTickLoop(CQZEvent& event);
  // Once a date's work is done, on every machine at the same point (the
  // clock's dateDone): the war and peace dates are stamped, and a treasury
  // below 0 asks for a loan or goes bankrupt.
  void OnDateDone();
  virtual int OnUnitDelete(CQZEvent& event);
  virtual int OnUnitLosses(CQZEvent& event);
  virtual int OnRenameObject(CQZEvent& event);
  virtual int OnBuildFacility(CQZEvent& event);
  virtual int OnDisbandUnit(CQZEvent& event);
  virtual int OnGameStarted(CQZEvent& event);
  virtual int OnExceptionalTaxes(CQZEvent& event);
  virtual int OnUseColonist(CQZEvent& event);
  virtual int OnUseDiplomat(CQZEvent& event);
  virtual int OnUseMerchant(CQZEvent& event);
  virtual int OnGetColonist(CQZEvent& event);
  virtual int OnGetMerchant(CQZEvent& event);
  virtual int OnGetDiplomat(CQZEvent& event);
  virtual int OnGainMoney(CQZEvent& event);
  virtual int OnLoseMoney(CQZEvent& event);
  virtual int OnGetLoan(CQZEvent& event);
  virtual int OnCancelLoan(CQZEvent& event);
  virtual int OnPayLoan(CQZEvent& event);
  virtual int OnExtendLoan(CQZEvent& event);
  virtual int OnAskExtendLoan(CQZEvent& event);
  virtual int OnOfferLoan(CQZEvent& event);
  virtual int OnAcceptLoanMessage(CQZEvent& event);
  virtual int OnDeclineLoanMessage(CQZEvent& event);
  virtual int OnTransferInfantry(CQZEvent& event);
  virtual int OnTransferArtillery(CQZEvent& event);
  virtual int OnTransferCavalry(CQZEvent& event);
  virtual int OnTransferWarships(CQZEvent& event);
  virtual int OnTransferTransports(CQZEvent& event);
  virtual int OnTransferGalleys(CQZEvent& event);
  virtual int OnTransferAllArmies(CQZEvent& event);
  virtual int OnTransferAllLeaders(CQZEvent& event);
  virtual int OnTransferOneLeader(CQZEvent& event);
  virtual int OnResetCityCounters(CQZEvent& event);
  virtual int OnExecBuildFacility(CQZEvent& event);
  virtual int OnBuildFacilityFailed(CQZEvent& event);
  virtual int OnIncreaseStability(CQZEvent& event);
  virtual int OnDecreaseStability(CQZEvent& event);
  virtual int OnBoostInvestment(CQZEvent& event);
  virtual int OnCreateArmy(CQZEvent& event);
  virtual int OnBuildArmy(CQZEvent& event);
  virtual int OnCreateArmyOnFleet(CQZEvent& event);
  virtual int OnBuildFleet(CQZEvent& event);
  virtual int OnCreateFleet(CQZEvent& event);
  virtual int OnProvinceChangeControl(CQZEvent& event);
  virtual int OnProvinceBattleWon(CQZEvent& event);
  virtual int OnProvinceBattleLost(CQZEvent& event);
  virtual int OnProvinceSiegeWon(CQZEvent& event);
  virtual int OnProvinceSiegeLost(CQZEvent& event);
  virtual int OnDiscoverProvince(CQZEvent& event);
  virtual int OnSendStatus(CQZEvent& event);
  virtual int OnLoseTradeLevel(CQZEvent& event);
  virtual int OnSendColonist(CQZEvent& event);
  virtual int OnColonise(CQZEvent& event);
  virtual int OnColonistArrived(CQZEvent& event);
  virtual int OnColonisationFailed(CQZEvent& event);
  virtual int OnColonisationBounced(CQZEvent& event);
  virtual int OnSendTrader(CQZEvent& event);
  virtual int OnTraderArrived(CQZEvent& event);
  virtual int OnEstablishTradePost(CQZEvent& event);
  virtual int OnTradePostFailed(CQZEvent& event);
  virtual int OnTradePostBounced(CQZEvent& event);
  virtual int OnSendMerchant(CQZEvent& event);
  virtual int OnRequestMerchantSuccess(CQZEvent& event);
  virtual int OnMerchantSuccess(CQZEvent& event);
  virtual int OnStartExpandingFortress(CQZEvent& event);
  virtual int OnExpandFortress(CQZEvent& event);
  virtual int OnGiveCasusBelli(CQZEvent& event);
  virtual int OnChangeModifier(CQZEvent& event);
  virtual int OnCreateLeader(CQZEvent& event);
  virtual int OnActivateLeader(CQZEvent& event);
  virtual int OnKillLeader(CQZEvent& event);
  virtual int OnCreateMonarch(CQZEvent& event);
  virtual int OnSetMonarchValues(CQZEvent& event);
  virtual int OnActivateMonarch(CQZEvent& event);
  virtual int OnInvestmentChange(CQZEvent& event);
  virtual int OnInviteToWarPact(CQZEvent& event);
  virtual int OnMergeWar(CQZEvent& event);
  virtual int OnDeclineWarPact(CQZEvent& event);
  virtual int OnExecuteEvent(CQZEvent& event);
  virtual int OnMissionActivated(CQZEvent& event);
  virtual int OnRequestNewMission(CQZEvent& event);
  virtual int OnMissionCompleted(CQZEvent& event);
  virtual int OnMissionFailed(CQZEvent& event);
  virtual int OnCreateCountry(CQZEvent& event);
  virtual int OnInflation(CQZEvent& event);
  virtual int OnSetSendDate(CQZEvent& event);
  virtual int OnSwitchAllegiance(CQZEvent& event);
  virtual int OnEcoTypeGoods(CQZEvent& event);
  virtual int OnMonarchUpdate(CQZEvent& event);
  virtual int OnSetMaintenance(CQZEvent& event);
  virtual int OnCreateAlliance(CQZEvent& event);
  virtual int OnAllianceAddOffer(CQZEvent& event);
  virtual int OnAllianceSubOffer(CQZEvent& event);
  virtual int OnCreateWarSide(CQZEvent& event);
  virtual int OnWeDeclareWar(CQZEvent& event);
  virtual int OnTheyDeclareWar(CQZEvent& event);
  virtual int OnRequestHonorAlliance(CQZEvent& event);
  virtual int OnJoinWar(CQZEvent& event);
  virtual int OnOfferPeace(CQZEvent& event);
  virtual int OnOfferAnnexation(CQZEvent& event);
  virtual int OnAnnexation(CQZEvent& event);
  virtual int OnAnnexationDeclined(CQZEvent& event);
  virtual int OnDestroyAlliance(CQZEvent& event);
  virtual int OnJoinAlliance(CQZEvent& event);
  virtual int OnLeaveAlliance(CQZEvent& event);
  virtual int OnInviteAlliance(CQZEvent& event);
  virtual int OnAskJoinAlliance(CQZEvent& event);
  virtual int OnBannedFromAlliance(CQZEvent& event);
  virtual int OnAllianceOfferDeclined(CQZEvent& event);
  virtual int OnAllianceJoinDeclined(CQZEvent& event);
  virtual int OnAcceptPeace(CQZEvent& event);
  virtual int OnDeclinePeace(CQZEvent& event);
  virtual int OnCreatePeaceOffer(CQZEvent& event);
  virtual int OnSetupWar(CQZEvent& event);
  virtual int OnDishonorAlliance(CQZEvent& event);
  virtual int OnHonorAlliance(CQZEvent& event);
  virtual int OnRefuseTrade(CQZEvent& event);
  virtual int OnUnrefuseTrade(CQZEvent& event);
  virtual int OnChangeTolerance(CQZEvent& event);
  virtual int OnChangeReligion(CQZEvent& event);
  virtual int OnAskShareExploration(CQZEvent& event);
  virtual int OnAcceptShareExploration(CQZEvent& event);
  virtual int OnDeclineShareExploration(CQZEvent& event);
  virtual int OnStealExploration(CQZEvent& event);
  virtual int OnDiscoverCountry(CQZEvent& event);
  virtual int OnSendGift(CQZEvent& event);
  virtual int OnDestroyTradePost(CQZEvent& event);
  virtual int OnCountryBroken(CQZEvent& event);
  virtual int OnNewEmperor(CQZEvent& event);
  virtual int OnCancelConstruction(CQZEvent& event);
  virtual int OnStartBuildImprovement(CQZEvent& event);
  virtual int OnFinishBuildImprovement(CQZEvent& event);
  virtual int OnChangeTradeEfficiency(CQZEvent& event);
  virtual int OnChangeProductionEfficiency(CQZEvent& event);
  virtual int OnTradeRestrictions(CQZEvent& event);
  virtual int OnCreateCentreOfTrade(CQZEvent& event);
  virtual int OnCreateBank(CQZEvent& event);
  virtual int OnCreateStock(CQZEvent& event);
  virtual int OnGoldLost(CQZEvent& event);
  virtual int OnRelation(CQZEvent& event);
  virtual int OnWhitePeace(CQZEvent& event);
  virtual int OnCheckEcoData(CQZEvent& event);
  virtual int OnUnitSizeLosses(CQZEvent& event);
  // A proposal of another country (a CTwoWordBody: the proposing country,
  // then the proposal's kind). No event type reaches it through the
  // dispatch; the local player's interface answers the exchange of
  // discoveries (kind 7) with its pop-up. Here it does nothing (3).
  virtual int OnProposal(CQZEvent& event);
  // Shared bodies of the handlers above.
  int IgnoreEvent(CQZEvent& event);
  int OnSettlementBounced(CQZEvent& event);
  int OnAllianceQuestion(CQZEvent& event);
  int OnNewMission(CQZEvent& event);
  void EndMission(const CQZEvent& event, bool met);
  // The dispatch's own entries for the god-mode pair, the minister's pair
  // and the victory points of type 314.
  int EnableGodMode(CQZEvent& event);
  int DisableGodMode(CQZEvent& event);
  int PassToMinister(CQZEvent& event);
  int AddVictoryPointsEvent(CQZEvent& event);
  // Points only the host draws, added on every machine through type 314.
  void GainVictoryPointsEverywhere(u32 category, f32 amount);

  // --- fields (the rest are CCountryData's: CountryData.h) -----------------
  CVictoryPoints baseVictoryPoints{this};

 private:
  void Lose(u32 arm, f32 amount, u32 cause);
  i32 ScaledPrice(f64 amount) const;
  f64 Maintenance(i32 price, u32 arm, f64 scale) const;
  f64 ArmCountOperation(u32 arm) const;
  void DeleteMissions();
  void DeleteUnits(CTypedPtrList<CNamedObject>& list);

  CIdHolder idHolder_{this};
  u32 countryId_ = 0;
};

}  // namespace qz

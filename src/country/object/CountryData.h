#pragma once
// CCountryData: the fields of a country, the plain base of CCountry
// (Country.h), which holds the rules that read and change them. Inherited
// publicly, they stay members of the class for its users (country->treasury,
// CCountry::kTextSize, CCountry::CEventUndo). The victory points stay in the
// class: they are made with the country itself.
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "core/Types.h"
#include "core/objects/ObjectId.h"
#include "core/objects/PtrList.h"
#include "core/time/GameDate.h"
#include "country/economy/Ledger.h"
#include "country/economy/TechBase.h"
#include "country/object/CountryRecords.h"
#include "country/rulers/CountryReligion.h"
#include "country/rulers/LeaderTable.h"
#include "country/rulers/Minister.h"
#include "country/rulers/MonarchTable.h"

namespace qz {

class CAIPreferences;
class CCountryShields;
class CModifierSet;
class CMonarch;
class CNamedObject;
class CRelations;
class CTerritory;

struct CCountryData {
  static constexpr std::size_t kTextSize = 256;
  static constexpr u32 kActiveMissionSlots = 3;
  static constexpr u32 kFacilityTypes = 6;

  CGameDate religionChangeDate;
  u8 major = 0;
  u8 colonialNation = 0;
  std::array<char, kTextSize> tag{};
  CCountryReligion religion;
  std::unique_ptr<CAIPreferences> aiPreferences;
  std::array<char, kTextSize> aiFile{};
  std::array<f32, 5> ratings{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};  // economy, land, territorial, naval, diplomacy
  f32 coastalShare = 0;
  i32 standing = 0;
  i32 eraValue = 0;
  CGameDate lastPeace;
  std::unique_ptr<CRelations> relations;
  std::unique_ptr<CCountryShields> shields;
  std::array<CGameDate, 99> diplomaticDates{};
  std::array<CGameDate, 99> warDates{};
  CGameDate war;
  i32 badboy = 0;
  std::unique_ptr<CTechBase> technology;
  i32 colonialAttempts = 0;
  f32 revolt = 0;
  f32 treasury = 0;
  std::unique_ptr<CLedger> ledger;
  f32 lastMonthIncome = 0;
  f32 inflation = 0;
  f32 income = 0;
  f32 merchants = 0;
  f32 colonists = 0;
  f32 diplomats = 0;
  CGameDate lastBankruptcy;
  i32 extendedLoans = 0;
  // Budget shares, in this order; they sum to 1.
  f32 navalShare = 0.2f;
  f32 landShare = 0.2f;
  f32 productionShare = 0.2f;
  f32 tradeShare = 0.2f;
  f32 stabilityShare = 0.0f;
  f32 treasuryShare = 0.2f;
  i32 cancelledLoans = 0;
  f32 manpower = 10.0f;
  f32 manpowerIncome = 0;
  f32 bureaucracy = 1.0f;
  COwningPtrList loans;
  std::unique_ptr<CModifierSet> modifiers;
  // Province statistics (RecomputeProvinceStatistics).
  std::array<i32, kFacilityTypes> manufactoryCounts{};
  i32 fullCities = 0;
  i32 colonies = 0;
  i32 citiesWithFirstManufactory = 0;
  i32 citiesWithSecondManufactoryOnly = 0;
  i32 shipyards = 0;
  i32 centresOfTrade = 0;
  i32 coastalNationalProvinces = 0;
  i32 coastalNationalReformed = 0;
  i32 coastalNationalProtestant = 0;
  i32 coastalOtherFaith = 0;
  u8 regionalFlag = 0;
  u8 refusesTradeWithAll = 0;
  u8 bank = 0;
  u8 stock = 0;
  std::array<i32, 2> leaderCounts{};  // kinds 2 and 3
  CPtrList missionArea;               // province ids (IntToListValue)
  i32 missionType = -1;
  std::array<char, kTextSize> missionName{};
  std::array<char, kTextSize> missionAreaName{};
  f32 missionPercentage = 0;
  i32 missionTarget = 0;
  // The provinces won less the provinces lost since a province-count game
  // (game type 2) began; its goal and its ranking count these, not the
  // provinces the scenario handed out. Kept by CProvince::ChangeOwner.
  i32 provinceCounter = 0;
  // What map mode 8 marks: the kind (0 to 8, -1 none) and its list of
  // province ids (kinds 0, 1, 2, 8) or country ids (kind 3).
  i32 targetKind = -1;
  std::vector<u32> targetList;
  std::array<i32, kArmCount> unitCounts{};
  // Every man and ship the country has raised, by arm.
  std::array<i32, kArmCount> raisedCounts{};
  u8 godMode = 0;
  // Units are CNamedObject here; military makes them.
  CTypedPtrList<CNamedObject> units;
  CTypedPtrList<CNamedObject> unitsUnderConstruction;
  // Attrition, combat and disband losses.
  std::array<CLossRecord, kLossCauseCount> losses{};
  f32 landMaintenance = 1.0f;
  f32 navalMaintenance = 1.0f;
  // The local player's country holds every country's travelling colonists
  // and traders (CMecenat); the list offers them every event and deletes
  // those whose journey is over.
  COwningPtrList mecenats;
  COwningPtrList cities;
  COwningPtrList tradingPosts;
  // Province ids (IntToListValue).
  CPtrList ownedProvinces;
  CPtrList knownProvinces;
  CPtrList controlledProvinces;
  CPtrList nationalProvinces;
  // Its land territories (country/province/Territory.h makes and frees them).
  std::vector<CTerritory*> territories;
  i32 warTax = 0;         // above 0 while war taxes are raised
  u8 withholdsGold = 0;   // gold of other continents is not paid out
  // The ends of temporary changes of the ruler's values still to come: the
  // queued events that restore them are not saved, so a save keeps these
  // (the keys of the block's running state: country/blocks/CountryBlockKeys.h).
  std::vector<CMonarchRestore> monarchRestores;
  using CEventUndo = qz::CEventUndo;
  std::vector<CEventUndo> eventUndos;
  using CPendingRename = qz::CPendingRename;
  std::vector<CPendingRename> pendingRenames;
  using CPendingRandomEvent = qz::CPendingRandomEvent;
  std::optional<CPendingRandomEvent> pendingRandomEvent;
  // Read from a save and not yet queued again.
  u8 pendingRandomEventRead = 0;
  u8 monthValuesRead = 0;
  u8 manpowerIncomeRead = 0;
  std::array<f32, 19> tradedGoods{};  // per goods index: what its merchants trade
  std::array<f32, 19> goodsProduction{};  // per goods index: its provinces' output
  i32 totalProvinceValue = 0;
  std::array<u8, 99> neighbourFlags{};
  std::array<f32, 99> borderShares{};
  std::array<f32, 99> capitalDistances{};
  i32 capital = 0;
  u8 annexed = 0;
  CMinister minister;
  std::unique_ptr<CMonarch> monarch;
  CMonarchTable monarchTable;
  LeaderTable leaderTable;
  f32 victoryPoints = 0;
  f32 victoryPointTotal = 0;
  u32 activeMissionCount = 0;
  std::array<CObjectId, kActiveMissionSlots> activeMissions{};
  std::vector<CObjectId> missions;
  // The mission this machine's player last took in the missions window, so
  // that the host's answer is not announced as the month's new choice.
  CObjectId missionTakenByPlayer;
  std::vector<CDatedId> gameEvents;
  std::vector<CDatedId> archivedGameEvents;
  std::vector<i32> valueList;
  // Two further lists of the same class that only the country readers fill.
  CPtrList extraListA;
  CPtrList extraListB;
  i32 dynamism = 0;
};

}  // namespace qz

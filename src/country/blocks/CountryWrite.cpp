// The country's block of save games, in the order the reader expects. The
// monarch and leader tables are always written, even empty, so a saved
// country never takes the db\ defaults when it is read back.
#include <algorithm>

#include "core/events/Scheduler.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/time/GameDateText.h"
#include "country/blocks/CountryBlockKeys.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/Loan.h"
#include "country/missions/CountryMission.h"
#include "core/objects/ObjectIdText.h"
#include "country/object/Country.h"
#include "country/object/FixedRuleCountries.h"
#include "country/object/CountryHooks.h"
#include "country/object/TagTable.h"
#include "country/rulers/ModifierSet.h"
#include "country/rulers/Monarch.h"
#include "world/settlements/Settlement.h"

namespace qz {
namespace {

void Pair(CListNode& list, u32 key, CValueNode* value) { list.Add(new CValuePair(key, value)); }
void Int(CListNode& list, u32 key, i32 value) { Pair(list, key, new CIntegerNode(value)); }
void Float(CListNode& list, u32 key, f32 value) { Pair(list, key, new CFloatNode(value)); }
void Bool(CListNode& list, u32 key, u8 value) { Pair(list, key, new CBoolValue(value != 0)); }
void Text(CListNode& list, u32 key, const char* value) { Pair(list, key, new CStringNode(value)); }

CListNode* IdList(const CPtrList& ids) {
  auto* list = new CListNode;
  for (const CListCell* cell = ids.GetFirst(); cell != nullptr; cell = cell->next) {
    if (!cell->removed) list->Add(new CIntegerNode(ListValueToInt(cell->value)));
  }
  return list;
}

CListNode* DatedTags(const std::array<CGameDate, 99>& dates) {
  auto* list = new CListNode;
  for (u32 id = 1; id < dates.size(); ++id) {
    if (dates[id].year <= 0) continue;
    list->Add(new CValuePair(new CIdentifierNode(CountryIdToTag(id)), WriteGameDate(dates[id])));
  }
  return list;
}

void EachObject(const COwningPtrList& list, CListNode& out, u32 key) {
  for (const CListCell* cell = list.GetFirst(); cell != nullptr; cell = cell->next) {
    if (cell->removed) continue;
    const auto* object = static_cast<const CNamedObject*>(cell->value);
    if (const auto* loan = dynamic_cast<const CLoan*>(object)) {
      Pair(out, key, loan->Write());
    } else if (const auto* settlement = dynamic_cast<const CSettlement*>(object)) {
      Pair(out, key, settlement->ToValueNode());
    }
  }
}

CListNode* ArchivedGameEvents(const std::vector<CDatedId>& events) {
  auto* list = new CListNode;
  for (const CDatedId& entry : events) {
    list->Add(WriteGameDate(entry.date));
    list->Add(new CIntegerNode(static_cast<i32>(entry.id.id)));
  }
  return list;
}

}  // namespace

CListNode* CCountry::Write() const {
  auto* list = new CListNode;
  CListNode& l = *list;
  Pair(l, kw::tag, new CIdentifierNode(GetTag()));
  Text(l, kw::ai, aiFile.data());
  Int(l, kw::badboy, badboy);
  Int(l, kw::colonialattempts, colonialAttempts);
  Bool(l, kw::colonialnation, colonialNation);
  Bool(l, kw::major, major);
  Bool(l, kw::bank, bank);
  Bool(l, kw::stock, stock);
  Pair(l, kw::ledger, ledger->Write());
  Pair(l, kw::basevp, baseVictoryPoints.Write());
  Float(l, kw::vp, victoryPointTotal);
  Float(l, kw::vp, victoryPoints);
  Pair(l, kw::modifiers, modifiers->Write());
  Pair(l, kw::lastbankruptcy, WriteGameDate(lastBankruptcy));
  Pair(l, kw::war, WriteGameDate(war));
  Pair(l, kw::lastpeace, WriteGameDate(lastPeace));
  Pair(l, kw::combatlosses, losses[kLossCombat].Write());
  Pair(l, kw::attritionlosses, losses[kLossAttrition].Write());
  Pair(l, kw::disbandlosses, losses[kLossDisband].Write());
  Int(l, kw::cancelledloans, cancelledLoans);
  Int(l, kw::extendedloans, extendedLoans);
  Float(l, kw::treasury, treasury);
  Float(l, kw::income, income);
  Float(l, kw::inflation, inflation);
  Float(l, kw::beuraucracy, bureaucracy);
  Float(l, kw::revolt, revolt);
  Float(l, kw::manpower, manpower);
  Float(l, kw::landmaintenance, landMaintenance);
  Float(l, kw::navalmaintenance, navalMaintenance);
  Float(l, kw::navalpercentage, navalShare);
  Float(l, kw::landpercentage, landShare);
  Float(l, kw::tepercentage, tradeShare);
  Float(l, kw::pepercentage, productionShare);
  Float(l, kw::stabilitypercentage, stabilityShare);
  Float(l, kw::treasurypercentage, treasuryShare);
  Pair(l, kw::religion, religion.Write());
  // Written whenever a minister holds the post: a minister who outlived the
  // monarch who named him is still the country's.
  if (!minister.id.IsNull()) Pair(l, kw::minister, minister.Write());
  if (monarch) Pair(l, monarch->IsHistorical() ? kw::historicalmonarch : kw::monarch, monarch->Write());
  Pair(l, kw::diplomacy, relations->Write());
  Pair(l, kw::changedreligion, WriteGameDate(religionChangeDate));
  Float(l, kw::missionpercentage, missionPercentage);
  Int(l, kw::missiontype, missionType + 1);
  Text(l, kw::missionareaname, missionAreaName.data());
  Text(l, kw::missionname, missionName.data());
  Pair(l, kw::missionarea, IdList(missionArea));
  Pair(l, kw::knownprovinces, IdList(knownProvinces));
  Pair(l, kw::ownedprovinces, IdList(ownedProvinces));
  Pair(l, kw::controlledprovinces, IdList(controlledProvinces));
  Pair(l, kw::nationalprovinces, IdList(nationalProvinces));
  EachObject(loans, l, kw::loan);
  EachObject(cities, l, kw::city);
  EachObject(tradingPosts, l, kw::tradingpost);
  Pair(l, kw::monarchtable, monarchTable.Write());
  Pair(l, kw::leadertable, leaderTable.Write());
  if (const auto writeUnits = GetCountryHooks().writeUnits) writeUnits(*this, l);
  Pair(l, kw::technology, technology->Write());
  for (const CObjectId& id : activeMissions) {
    if (const CCountryMission* mission = FindMission(id)) Pair(l, kw::mission, mission->Write());
  }
  if (!archivedGameEvents.empty()) Pair(l, kw::archivedgameevents, ArchivedGameEvents(archivedGameEvents));
  Pair(l, kw::diplomaticdates, DatedTags(diplomaticDates));
  Pair(l, kw::wardates, DatedTags(warDates));
  Float(l, kw::colonists, colonists);
  Float(l, kw::diplomats, diplomats);
  Float(l, kw::merchants, merchants);
  Int(l, kw::dynamism, dynamism);
  WriteRunningState(l);
  return list;
}

// What a running game holds and a scenario never does, under keys written
// only when set, so that older saves read as before.
void CCountry::WriteRunningState(CListNode& l) const {
  if (warTax > 0) l.Add(new CValuePair(new CIdentifierNode(country_block::kWarTaxKey), new CIntegerNode(warTax)));
  if (withholdsGold != 0) {
    l.Add(new CValuePair(new CIdentifierNode(country_block::kWithholdGoldKey), new CIdentifierNode(kw::yes)));
  }
  if (refusesTradeWithAll != 0) {
    l.Add(new CValuePair(new CIdentifierNode(country_block::kTradeRestrictionsKey), new CIdentifierNode(kw::yes)));
  }
  // The pirates' next appearance and the sea they last appeared in.
  if (const auto* pirates = dynamic_cast<const CPirateCountry*>(this);
      pirates && (pirates->nextSpawnDate.DayNumber() > 0 || pirates->lastSpawnProvince != 0)) {
    auto* spawn = new CListNode;
    spawn->Add(new CIntegerNode(pirates->nextSpawnDate.DayNumber()));
    spawn->Add(new CIntegerNode(static_cast<i32>(pirates->lastSpawnProvince)));
    l.Add(new CValuePair(new CIdentifierNode(CPirateCountry::kSpawnKey), spawn));
  }
  WriteMonthValues(l);
  WriteJourneys(l);
  for (const CObjectId& id : missions) {
    if (const CCountryMission* mission = FindMission(id)) {
      l.Add(new CValuePair(new CIdentifierNode(country_block::kOfferedMissionKey), mission->Write()));
    }
  }
  if (const auto writeExtras = GetCountryHooks().writeRunningExtras) writeExtras(*this, l);
  const i32 today = CurrentGameDate().DayNumber();
  for (const CMonarchRestore& restore : monarchRestores) {
    if (restore.date.DayNumber() <= today) continue;
    auto* block = new CListNode;
    Pair(*block, kw::date, WriteGameDate(restore.date));
    Int(*block, kw::ADM, restore.adm);
    Int(*block, kw::DIP, restore.dip);
    Int(*block, kw::MIL, restore.mil);
    l.Add(new CValuePair(new CIdentifierNode(country_block::kMonarchRestoreKey), block));
  }
  for (const CEventUndo& undo : eventUndos) {
    if (undo.date.DayNumber() <= today) continue;
    auto* block = new CListNode;
    Pair(*block, kw::date, WriteGameDate(undo.date));
    Int(*block, kw::type, static_cast<i32>(undo.type));
    l.Add(new CValuePair(new CIdentifierNode(country_block::kEventUndoKey), block));
  }
  for (const CPendingRename& rename : pendingRenames) {
    if (rename.date.DayNumber() <= today) continue;
    auto* block = new CListNode;
    Pair(*block, kw::date, WriteGameDate(rename.date));
    block->Add(new CValuePair(kw::id, ObjectIdToValueNode(rename.object)));
    block->Add(new CValuePair(kw::name, new CStringNode(rename.name)));
    l.Add(new CValuePair(new CIdentifierNode(country_block::kPendingRenameKey), block));
  }
  if (pendingRandomEvent) {
    auto* block = new CListNode;
    Pair(*block, kw::date, WriteGameDate(pendingRandomEvent->date));
    Int(*block, kw::event, static_cast<i32>(pendingRandomEvent->event));
    Int(*block, kw::value, static_cast<i32>(pendingRandomEvent->random));
    l.Add(new CValuePair(new CIdentifierNode(country_block::kRandomEventKey), block));
  }
}

void CCountry::WriteMonthValues(CListNode& l) const {
  const bool rated = std::any_of(ratings.begin(), ratings.end(), [](f32 r) { return r != 1.0f; });
  if (rated) {
    auto* list = new CListNode;
    for (const f32 rating : ratings) list->Add(new CFloatNode(rating));
    l.Add(new CValuePair(new CIdentifierNode(country_block::kRatingsKey), list));
  }
  if (lastMonthIncome != 0.0f) {
    l.Add(new CValuePair(new CIdentifierNode(country_block::kLastIncomeKey), new CFloatNode(lastMonthIncome)));
  }
  if (manpowerIncome != 0.0f) {
    l.Add(new CValuePair(new CIdentifierNode(country_block::kManpowerIncomeKey), new CFloatNode(manpowerIncome)));
  }
  if (standing != 0) l.Add(new CValuePair(new CIdentifierNode(country_block::kStandingKey), new CIntegerNode(standing)));
  if (provinceCounter != 0) {
    l.Add(new CValuePair(new CIdentifierNode(country_block::kProvinceCounterKey), new CIntegerNode(provinceCounter)));
  }
  // With units in service or under construction the counts are written even
  // at zero: a load without them derives them anew from the units, and the
  // counts follow losses by their own rounding, so they may stand at zero
  // beside a regiment.
  const bool units = this->units.GetCount() > 0 || unitsUnderConstruction.GetCount() > 0;
  if (units || std::any_of(unitCounts.begin(), unitCounts.end(), [](i32 n) { return n != 0; })) {
    auto* list = new CListNode;
    for (const i32 count : unitCounts) list->Add(new CIntegerNode(count));
    l.Add(new CValuePair(new CIdentifierNode(country_block::kArmCountsKey), list));
  }
}

}  // namespace qz

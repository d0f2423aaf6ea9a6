#include "military/combat/CombatSave.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "core/base/Diagnostics.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"
#include "core/objects/ObjectIdText.h"
#include "core/time/GameDateText.h"
#include "military/combat/Combat.h"
#include "military/combat/CombatEvents.h"
#include "military/combat/CombatSide.h"
#include "military/combat/CombatTables.h"
#include "military/combat/SiegeCombat.h"
#include "military/leaders/LeaderManager.h"
#include "country/rulers/Leader.h"
#include "military/units/LandUnit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/BlockValues.h"

namespace qz {
namespace {

constexpr std::string_view kRunKey = "combat_run";
constexpr std::string_view kPhaseKey = "phase";
constexpr std::string_view kDayKey = "phase_day";
constexpr std::string_view kDiceKey = "dice";
constexpr std::string_view kLossesKey = "losses";
constexpr std::string_view kMenKey = "men";
constexpr std::string_view kNextKey = "next";
// Each side's table columns and its two set-up bonuses, attacker first, as
// the battle began: "setup = { 2 3 0 1 1 1 -1 0 }".
constexpr std::string_view kSetUpKey = "setup";
constexpr std::size_t kSetUpWords = 8;
constexpr std::string_view kGarrisonKey = "garrison";
constexpr std::string_view kGarrisonMoraleKey = "garrison_morale";
constexpr std::string_view kGarrisonLeaderKey = "garrison_leader";

bool& ReadingFlag() {
  static bool reading = false;
  return reading;
}

constexpr u32 kTypeKeywords[] = {kw::land, kw::naval, kw::cover, kw::siege, kw::assault};

CListNode* NumberList(std::initializer_list<f32> values) {
  auto* list = new CListNode;
  for (f32 value : values) list->Add(new CFloatNode(value));
  return list;
}

CListNode* IntList(std::initializer_list<i32> values) {
  auto* list = new CListNode;
  for (i32 value : values) list->Add(new CIntegerNode(value));
  return list;
}

CListNode* UnitIds(const CCombatSide& side) {
  auto* list = new CListNode;
  side.units.ForEachUnit([list](CUnit* unit) { list->Add(new CValuePair(kw::id, ObjectIdToValueNode(unit->GetId()))); });
  return list;
}

void AddPair(CListNode& list, std::string_view key, CValueNode* value) {
  list.Add(new CValuePair(new CIdentifierNode(key), value));
}

// The day the host holds the combat's next day for; false when none waits.
bool PendingDay(const CCombat& combat, CGameDate& due) {
  bool found = false;
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    if (found || event.GetType() != CQZEVT_COMBAT_PHASE || event.GetBody()->receiver != combat.GetId()) return;
    due = event.GetBody()->due;
    found = true;
  });
  return found;
}

CListNode* WriteRun(const CCombat& combat) {
  auto* run = new CListNode;
  const CCombatSide& a = combat.Attacker();
  const CCombatSide& d = combat.Defender();
  AddPair(*run, kPhaseKey, new CIntegerNode(combat.firePhase));
  AddPair(*run, kDayKey, new CIntegerNode(combat.phaseDay));
  AddPair(*run, kDiceKey, IntList({a.die, d.die}));
  AddPair(*run, kLossesKey, NumberList({a.menLoss, a.moraleLoss, d.menLoss, d.moraleLoss}));
  AddPair(*run, kMenKey, IntList({a.startingMen, d.startingMen}));
  if (!IsSiegeKind(combat.Kind())) {
    const std::array<i32, 2> ab = a.SetUpBonuses();
    const std::array<i32, 2> db = d.SetUpBonuses();
    AddPair(*run, kSetUpKey,
            IntList({a.fireColumn, a.shockColumn, ab[0], ab[1], d.fireColumn, d.shockColumn, db[0], db[1]}));
  }
  CGameDate due;
  if (PendingDay(combat, due)) AddPair(*run, kNextKey, WriteGameDate(due));
  const CSiegeCombat* siege = const_cast<CCombat&>(combat).AsSiege();
  if (const CLandUnit* garrison = siege ? siege->Fortress().Garrison() : nullptr) {
    AddPair(*run, kGarrisonKey, ObjectIdToValueNode(garrison->GetId()));
    AddPair(*run, kGarrisonMoraleKey, new CFloatNode(garrison->morale));
    // The leader the host made for the garrison: a loaded siege raises the
    // garrison again under him, or it would fight leaderless.
    if (!garrison->Leaders().empty() && !garrison->GetCommander()->IsHistorical()) {
      AddPair(*run, kGarrisonLeaderKey, garrison->GetCommander()->Write());
    }
  }
  return run;
}

// --- reading ----------------------------------------------------------------------------------

struct CRunState {
  bool present = false;
  i32 phase = 1;
  i32 day = 0;
  std::vector<f32> dice;
  std::vector<f32> losses;
  std::vector<f32> men;
  std::vector<f32> setUp;
  CGameDate next;
  CObjectId garrison;
  f32 garrisonMorale = -1.0f;
  std::unique_ptr<CLeader> garrisonLeader;
};

struct CCombatBlock {
  CObjectId id;
  int kind = 0;
  u32 province = 0;
  CGameDate date;
  std::vector<f32> morale;
  std::vector<CObjectId> attackers;
  std::vector<CObjectId> defenders;
  i32 infantry = -1, cavalry = -1, artillery = -1;
  i32 progress = 0;
  f32 shortage = 0.0f;
  i32 breaches = 0;
  CRunState run;
};

std::vector<f32> FloatList(CStatementReader& reader) {
  std::vector<f32> values;
  CPtrList list;
  if (reader.ReadFloatList(list) != 0) return values;
  list.ForEach([&values](void* value) { values.push_back(ListValueToFloat(value)); });
  return values;
}

int ReadIdList(CStatementReader& reader, std::vector<CObjectId>& ids) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next <= 0) return next;
    if (reader.KeyId() != kw::id || !reader.ValueIsBlock()) {
      reader.SkipValue();
      continue;
    }
    CObjectId id;
    if (ReadObjectId(reader, id) != 0) return -1;
    ids.push_back(id);
  }
}

int ReadFortress(CStatementReader& reader, CCombatBlock& block) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next <= 0) return next;
    switch (reader.KeyId()) {
      case kw::infantry: ReadNumberValue(reader, block.infantry); break;
      case kw::cavalry: ReadNumberValue(reader, block.cavalry); break;
      case kw::artillery: ReadNumberValue(reader, block.artillery); break;
      default: break;
    }
    reader.SkipValue();
  }
}

int ReadRun(CStatementReader& reader, CRunState& run) {
  run.present = true;
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next <= 0) return next;
    const std::string_view key = reader.Key().text;
    const bool block = reader.ValueIsBlock();
    if (key == kPhaseKey) {
      ReadNumberValue(reader, run.phase);
    } else if (key == kDayKey) {
      ReadNumberValue(reader, run.day);
    } else if (key == kGarrisonMoraleKey) {
      ReadFloatValue(reader, run.garrisonMorale);
    } else if (block && (key == kDiceKey || key == kLossesKey || key == kMenKey)) {
      (key == kDiceKey ? run.dice : key == kLossesKey ? run.losses : run.men) = FloatList(reader);
      continue;
    } else if (block && key == kSetUpKey) {
      run.setUp = FloatList(reader);
      continue;
    } else if (block && key == kNextKey) {
      if (ReadGameDate(reader, run.next) != 0) return -1;
      continue;
    } else if (block && key == kGarrisonKey) {
      if (ReadObjectId(reader, run.garrison) != 0) return -1;
      continue;
    } else if (block && key == kGarrisonLeaderKey) {
      auto leader = std::make_unique<CGeneratedLeader>();
      if (leader->Read(reader) != 0) return -1;
      // A number of the leader table's must stay within it.
      const CObjectId id = leader->GetId();
      if (id.kind != IdKind::kLeader || id.id < CLeaderManager::kSlotCount) run.garrisonLeader = std::move(leader);
      continue;
    }
    reader.SkipValue();
  }
}

int KindOf(u32 keyword) {
  for (int i = 0; i < 5; ++i) {
    if (kTypeKeywords[i] == keyword) return i + 1;
  }
  return 0;
}

int ReadBlock(CStatementReader& reader, CCombatBlock& block) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next <= 0) return next;
    const bool isBlock = reader.ValueIsBlock();
    bool consumed = isBlock;
    int read = 0;
    switch (reader.KeyId()) {
      case kw::id:
        if (isBlock) read = ReadObjectId(reader, block.id);
        break;
      case kw::type: block.kind = KindOf(reader.ValueId()); break;
      case kw::province: {
        i32 number = 0;
        if (ReadNumberValue(reader, number)) block.province = static_cast<u32>(number);
        break;
      }
      case kw::date:
        if (isBlock) read = ReadGameDate(reader, block.date);
        break;
      case kw::morale:
        if (isBlock) block.morale = FloatList(reader);
        break;
      case kw::attackers:
        if (isBlock) read = ReadIdList(reader, block.attackers);
        break;
      case kw::defenders:
        if (isBlock) read = ReadIdList(reader, block.defenders);
        break;
      case kw::fortress:
        if (isBlock) read = ReadFortress(reader, block);
        break;
      case kw::siege_p: ReadNumberValue(reader, block.progress); break;
      case kw::siege_d: ReadFloatValue(reader, block.shortage); break;
      case kw::siege_breaches: ReadNumberValue(reader, block.breaches); break;
      default:
        if (isBlock && std::string_view(reader.Key().text) == kRunKey) {
          read = ReadRun(reader, block.run);
        } else {
          consumed = false;
        }
        break;
    }
    if (read != 0) return -1;
    if (!consumed) reader.SkipValue();
  }
}

// The units the block lists, each a unit of the province and named once.
bool ResolveUnits(const CCombatBlock& block, std::vector<CUnit*>& attackers, std::vector<CUnit*>& defenders) {
  std::vector<CUnit*> seen;
  const auto resolve = [&](const std::vector<CObjectId>& ids, std::vector<CUnit*>& out) {
    for (const CObjectId& id : ids) {
      CUnit* unit = UnitFromId(id);
      if (!unit || unit->deleted || unit->GetLocation() != block.province) return false;
      if (std::find(seen.begin(), seen.end(), unit) != seen.end()) return false;
      seen.push_back(unit);
      out.push_back(unit);
    }
    return true;
  };
  // A siege's defender is its garrison, which the siege raises again from
  // the "fortress" block: the units a save keeps are the besiegers.
  if (IsSiegeKind(block.kind)) return resolve(block.attackers, attackers);
  return resolve(block.attackers, attackers) && resolve(block.defenders, defenders);
}

// A column the tables can give (or none), and the bonuses as SetOpponent
// makes them.
i32 SavedColumn(f32 value) { return std::clamp(static_cast<i32>(value), kNoColumn, kCombatColumns - 1); }

void RestoreSetUp(CCombatSide& a, CCombatSide& d, const std::vector<f32>& words) {
  for (std::size_t i = 0; i < kSetUpWords; ++i) {
    if (!std::isfinite(words[i])) return;
  }
  a.fireColumn = SavedColumn(words[0]);
  a.shockColumn = SavedColumn(words[1]);
  a.RestoreSetUpBonuses({static_cast<i32>(words[2]), static_cast<i32>(words[3])});
  d.fireColumn = SavedColumn(words[4]);
  d.shockColumn = SavedColumn(words[5]);
  d.RestoreSetUpBonuses({static_cast<i32>(words[6]), static_cast<i32>(words[7])});
}

void RestoreRun(CCombat& combat, const CRunState& run) {
  CCombatSide& a = combat.Attacker();
  CCombatSide& d = combat.Defender();
  a.SetOpponent(d);
  d.SetOpponent(a);
  if (run.setUp.size() == kSetUpWords && !IsSiegeKind(combat.Kind())) RestoreSetUp(a, d, run.setUp);
  combat.RestorePhase(run.phase != 0, run.day);
  if (run.dice.size() == 2) {
    a.die = std::clamp(static_cast<i32>(run.dice[0]), 0, 9);
    d.die = std::clamp(static_cast<i32>(run.dice[1]), 0, 9);
  }
  if (run.losses.size() == 4) {
    a.menLoss = std::max(0.0f, run.losses[0]);
    a.moraleLoss = std::max(0.0f, run.losses[1]);
    d.menLoss = std::max(0.0f, run.losses[2]);
    d.moraleLoss = std::max(0.0f, run.losses[3]);
  }
  if (run.men.size() == 2) {
    a.startingMen = static_cast<i32>(run.men[0]);
    d.startingMen = static_cast<i32>(run.men[1]);
  }
  if (IsHost() && run.next.DayNumber() >= 1) PostCombatUnitEventAt(CQZEVT_COMBAT_PHASE, combat.GetId(), run.next);
}

void Drop(CCombat& combat, const char* why) {
  DebugTrace("Combat block dropped: %s (%s)\n", why, combat.GetName());
  combat.Province().RemoveCombat(combat.GetId());
}

}  // namespace

bool IsReadingCombat() { return ReadingFlag(); }

CListNode* WriteCombat(const CCombat& combat) {
  auto* list = new CListNode;
  const CCombatSide& a = combat.Attacker();
  const CCombatSide& d = combat.Defender();
  list->Add(new CValuePair(kw::id, ObjectIdToValueNode(combat.GetId())));
  const int kind = combat.Kind();
  if (kind >= 1 && kind <= 5) list->Add(new CValuePair(kw::type, new CIdentifierNode(kTypeKeywords[kind - 1])));
  list->Add(new CValuePair(kw::province, new CIntegerNode(static_cast<i32>(combat.ProvinceId()))));
  list->Add(new CValuePair(kw::date, WriteGameDate(combat.startDate)));
  list->Add(new CValuePair(kw::morale, NumberList({a.morale, d.morale})));
  list->Add(new CValuePair(kw::attackers, UnitIds(a)));
  if (const CSiegeCombat* siege = const_cast<CCombat&>(combat).AsSiege()) {
    auto* fortress = new CListNode;
    fortress->Add(new CValuePair(kw::infantry, new CIntegerNode(d.units.TotalInfantry())));
    fortress->Add(new CValuePair(kw::cavalry, new CIntegerNode(d.units.TotalCavalry())));
    fortress->Add(new CValuePair(kw::artillery, new CIntegerNode(d.units.TotalArtillery())));
    list->Add(new CValuePair(kw::fortress, fortress));
    list->Add(new CValuePair(kw::siege_p, new CIntegerNode(siege->siegeProgress)));
    list->Add(new CValuePair(kw::siege_d, new CFloatNode(siege->supplyShortage)));
    list->Add(new CValuePair(kw::siege_breaches, new CIntegerNode(siege->breaches)));
  }
  list->Add(new CValuePair(kw::defenders, UnitIds(d)));
  if (!combat.ended) AddPair(*list, kRunKey, WriteRun(combat));
  return list;
}

int WriteCombats(const SectionEmit& emit) {
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& province = GetProvince(id);
    for (const CCombat* combat : CombatsIn(province)) {
      if (const int result = emit(WriteCombat(*combat)); result != 0) return result;
    }
  }
  return 0;
}

int ReadCombat(CStatementReader& reader) {
  if (!reader.ValueIsBlock()) {
    reader.SkipValue();
    return 0;
  }
  CCombatBlock block;
  if (ReadBlock(reader, block) < 0) return -1;
  if (!IsMapProvince(block.province) || block.kind == 0 || block.id.IsNull() || FindObjectById(block.id)) {
    DebugTrace("Combat block of province %u refused\n", block.province);
    return 0;
  }
  std::vector<CUnit*> attackers;
  std::vector<CUnit*> defenders;
  if (!ResolveUnits(block, attackers, defenders)) {
    DebugTrace("Combat block of province %u names a unit that is not there\n", block.province);
    return 0;
  }
  CProvince& province = GetProvince(block.province);
  ReadingFlag() = true;
  CCombat* combat = AsCombat(province.CreateCombat(block.date, block.kind, block.id));
  ReadingFlag() = false;
  if (!combat) return 0;
  combat->startDate = block.date;
  CSiegeCombat* siege = combat->AsSiege();
  if (siege && IsHost()) {
    const bool saved = !block.run.garrison.IsNull();
    siege->RaiseGarrison(saved ? block.run.garrison : NewObjectId(), !saved);
  }
  if (siege) {
    if (CLandUnit* garrison = siege->Fortress().Garrison(); garrison && block.infantry >= 0) {
      garrison->infantry = static_cast<f32>(block.infantry);
      garrison->cavalry = static_cast<f32>(std::max(0, block.cavalry));
      garrison->artillery = static_cast<f32>(std::max(0, block.artillery));
      if (block.run.garrisonMorale >= 0.0f) garrison->morale = block.run.garrisonMorale;
      if (block.run.garrisonLeader && garrison->Leaders().empty()) {
        block.run.garrisonLeader->SetOwner(siege->Province().GetController());
        garrison->AddLeader(block.run.garrisonLeader.release());
        siege->Fortress().Prepare();
      }
    }
    siege->siegeProgress = std::clamp(block.progress, 0, 8);
    siege->supplyShortage = std::max(0.0f, block.shortage);
    siege->breaches = std::max(0, block.breaches);
  }
  if (!IsHost()) return 0;
  if (block.run.present) {
    combat->restoring = 1;
    for (CUnit* unit : attackers) combat->AddUnit(unit, true);
    for (CUnit* unit : defenders) combat->AddUnit(unit, false);
    combat->restoring = 0;
    if (combat->Attacker().units.IsEmpty() || combat->Defender().units.IsEmpty()) {
      Drop(*combat, "a side without units");
      return 0;
    }
    if (siege) siege->kind = block.kind;
    RestoreRun(*combat, block.run);
  } else {
    for (CUnit* unit : attackers) combat->PostAddUnitAsAttacker(unit);
    for (CUnit* unit : defenders) combat->PostAddUnitAsDefender(unit);
    if (combat->Attacker().units.IsEmpty() || combat->Defender().units.IsEmpty()) {
      Drop(*combat, "a side without units");
      return 0;
    }
    RouteCombatNotice(CQZEVT_COMBAT_STARTED, combat->GetId(), combat->GetId());
  }
  if (block.morale.size() == 2) {
    combat->Attacker().morale = block.morale[0];
    combat->Defender().morale = block.morale[1];
  }
  return 0;
}

}  // namespace qz

// The "landunit" and "navalunit" blocks of scenarios and save games.
//
//   landunit = { id = { type = 4712 id = 3 } name = "1st Army" location = 236
//       date = { ... } development = no morale = 2.5 leader = { ... }
//       movetime = 3 movement = { 237 238 } infantry = 9000 cavalry = 2000
//       artillery = 10 }
//
// A fleet's block adds "warships", "galleys", "transports", "port" (the date
// it last left port, written at sea) and one "landunit" block per army
// aboard. Every id, province and leader number read is checked.
#include <memory>
#include <string_view>

#include "core/base/Diagnostics.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/RepeatLimits.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"
#include "core/objects/ObjectIdText.h"
#include "core/time/GameClock.h"
#include "core/time/GameDateText.h"
#include "country/diplomacy/DiplomacyText.h"
#include "country/object/Country.h"
#include "country/rulers/Leader.h"
#include "military/leaders/LeaderEvents.h"
#include "military/leaders/LeaderManager.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/UnitEventBodies.h"
#include "military/units/UnitRecords.h"

#include <algorithm>
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr const char* kIllegalArgument = "Illegal Argument";
// An army's exile, and a unit's entry number, kept apart from the format's
// own keys.
constexpr std::string_view kExiledKey = "exiled";
constexpr std::string_view kEntryKey = "entry";
constexpr const char* kNoLeftCurly = "No left curly";

// What a block leaves for its closing steps.
struct PendingRecord {
  u32 location = 0;
  std::vector<u32> path;
  u8 retreat = 0;
  bool hasPath = false;
  // The finish is posted once the block is read: its id and completion
  // date may come after "development".
  bool postFinish = false;
};

bool LeaderNumberAllowed(const CLeader& leader) {
  const CObjectId& id = leader.GetId();
  return id.kind != IdKind::kLeader || id.id < CLeaderManager::kSlotCount;
}

// A leader block after its "=": the unit takes the leader, unless the
// block has no "{", the unit holds as many leaders as a unit may, or the
// block names a leader number beyond the table.
void ReadLeader(CUnit& unit, CStatementReader& reader, CCountry* country, bool historical) {
  if (!reader.ValueIsBlock()) {
    reader.Error(kNoLeftCurly);
    return;
  }
  if (unit.Leaders().size() >= read_limit::kLeadersPerUnit) {
    reader.RefuseRepeated(kw::leader, "Too many leaders in one unit: the rest are left out");
    return;
  }
  std::unique_ptr<CLeader> leader;
  if (historical) {
    leader = std::make_unique<CHistoricalLeader>();
  } else {
    leader = std::make_unique<CGeneratedLeader>();
  }
  leader->Read(reader);
  if (!LeaderNumberAllowed(*leader)) {
    DebugTrace("leader number %u of unit %s is beyond the leader table\n", leader->GetId().id, unit.GetName());
    return;
  }
  leader->SetOwner(country);
  if (historical) {
    leader->arrivalScheduled = 1;
    if (auto enter = GetLeaderHooks().registerLeader) enter(*leader);
    unit.AdoptLeader(std::move(leader));
    return;
  }
  CLeader* added = leader.release();
  unit.AddLeader(added);
  if (!added->GetId().IsNull() && country) {
    auto kill = std::make_unique<CPayloadEvent<CLeaderIdBody>>(CQZEVT_KILL_LEADER, CountryId(country->GetCountryId()));
    kill->Body().leader = added->GetId();
    PostEventAt(std::move(kill), added->endDate);
  }
}

// The "movement" list: only provinces of the map are kept.
int ReadPath(CStatementReader& reader, PendingRecord& pending) {
  if (!reader.ValueIsBlock()) return -2;
  CPtrList list;
  if (reader.ReadIntList(list) != 0) return -2;
  pending.path.clear();
  for (CListCell* cell = list.GetFirst(); cell; cell = cell->next) {
    const i32 id = ListValueToInt(cell->value);
    if (IsMapProvince(static_cast<u32>(id))) {
      pending.path.push_back(static_cast<u32>(id));
    } else {
      DebugTrace("movement province %d is not on the map\n", id);
    }
  }
  pending.hasPath = true;
  return 0;
}

void PostFinish(CUnit& unit) {
  if (!IsHost()) return;
  PostEventEverywhereAt(std::make_unique<CUnitFinishEvent>(CQZEVT_UNIT_FINISH, unit.GetId(), 0),
                        unit.completionDate);
}

// One statement of the keys every unit block has: 1 taken, 0 not one of
// them, -2 the block must end.
int ReadCommonUnitKey(CUnit& unit, CStatementReader& reader, PendingRecord& pending) {
  CCountry* country = CountryBeingRead(reader);
  switch (reader.KeyId()) {
    case kw::id:
      if (reader.ValueIsBlock()) {
        CObjectId id;
        if (ReadObjectId(reader, id) == 0 && !id.IsNull()) unit.IdHolder().SetId(id);
      }
      return 1;
    case kw::name:
      if (reader.ValueId() == tok::kString) unit.SetName(reader.Value().text);
      return 1;
    case kw::location: {
      i32 id = 0;
      if (!ValueAsInt(reader, id)) return 1;
      if (IsMapProvince(static_cast<u32>(id))) {
        pending.location = static_cast<u32>(id);
      } else if (id != 0) {  // 0: an army aboard a fleet, as a save writes it
        DebugTrace("unit %s: location %d is not on the map\n", unit.GetName(), id);
      }
      return 1;
    }
    case kw::date:
      // A date with a stray key keeps what it read; the block reads on.
      if (reader.ValueIsBlock()) ReadGameDate(reader, unit.completionDate);
      return 1;
    case kw::development:
      if (reader.ValueId() == kw::yes) {
        unit.development = 1;
        pending.postFinish = true;
      } else if (reader.ValueId() != kw::no) {
        reader.Error(kIllegalArgument);
      }
      return 1;
    case kw::morale: {
      f32 value = 0.0f;
      if (ValueAsFloat(reader, value)) unit.morale = value;
      return 1;
    }
    case kw::historicalleader: ReadLeader(unit, reader, country, true); return 1;
    case kw::leader: ReadLeader(unit, reader, country, false); return 1;
    case kw::movetime: {
      i32 days = 0;
      if (!ValueAsInt(reader, days)) return 1;
      unit.stepStart = CurrentGameDate();
      unit.stepDue = CurrentGameDate();
      unit.stepDue.AddDays(days);
      return 1;
    }
    case kw::retreat:
      if (reader.ValueId() == kw::yes) pending.retreat = 1;
      return 1;
    case kw::movement: return ReadPath(reader, pending) == 0 ? 1 : -2;
    default:
      if (std::string_view(reader.Key().text) == kEntryKey) {
        i32 order = 0;
        if (ValueAsInt(reader, order) && order > 0) unit.entryOrder = static_cast<u32>(order);
        return 1;
      }
      return 0;
  }
}

// After the block's "}".
void CloseRecord(CUnit& unit, const PendingRecord& pending) {
  if (unit.GetId().IsNull()) unit.IdHolder().SetId(NewSharedObjectId());
  if (pending.postFinish) PostFinish(unit);
  unit.RefreshStrengthBar();
  unit.RefreshPicture();
  unit.SetProvinceId(pending.location);
  if (pending.retreat) unit.SetRetreating();
  if (!pending.hasPath || pending.path.empty()) return;
  if (pending.retreat) unit.retreatTarget = pending.path.front();
  unit.SetMovePath(true, pending.path);
  if (!IsHost()) return;
  auto step = std::make_unique<CUnitEvent<CMoveStepBody>>(CQZEVT_UNNAMED_57, kUnitServerId);
  step->Body().unit = unit.GetId();
  step->Body().province = static_cast<u16>(pending.path.front());
  unit.pendingStep = step.get();
  PostEventAt(std::move(step), unit.stepDue);
}

// The statements of a block; `own` takes the keys of the unit's kind.
template <class OwnKey>
int ReadUnitBlock(CUnit& unit, CStatementReader& reader, OwnKey&& own) {
  PendingRecord pending;
  unit.development = 0;
  const int inside = reader.Depth();
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) break;
    if (next < 0) return -1;
    const int common = ReadCommonUnitKey(unit, reader, pending);
    // The block is given up whole: its caller reads on after it.
    if (common < 0) return reader.SkipOutTo(inside - 1) == 0 ? -2 : -1;
    if (common == 0) own();
    // A leader or army block given up half-read leaves the rest of it.
    if (reader.SkipOutTo(inside) != 0) return -1;
  }
  CloseRecord(unit, pending);
  return 0;
}

// No army or fleet comes near ten million of anything; held below that, an
// army's size (a gun counting 100 men) still fits an i32.
constexpr f32 kMostOfAnArm = 1.0e7f;

void ReadArm(CStatementReader& reader, f32& arm) {
  f32 value = 0.0f;
  if (ValueAsFloat(reader, value) && value >= 0.0f) arm = std::min(value, kMostOfAnArm);
}

CListNode* WriteArms(CListNode* list, u32 k0, f32 a0, u32 k1, f32 a1, u32 k2, f32 a2) {
  list->Add(new CValuePair(k0, new CFloatNode(a0)));
  list->Add(new CValuePair(k1, new CFloatNode(a1)));
  list->Add(new CValuePair(k2, new CFloatNode(a2)));
  return list;
}

// Counts one more unit block of the country's: false (the block skipped,
// the first refusal in the file reported) once the country or the file
// holds as many units as it may.
bool TakeUnitBlock(const CCountry* country, CStatementReader& reader) {
  if (country != nullptr &&
      country->units.GetCount() + country->unitsUnderConstruction.GetCount() >= read_limit::kUnitsPerCountry) {
    reader.RefuseRepeated(kw::landunit, "Too many units in one country: the rest are left out");
    return false;
  }
  return reader.TakeRepeated(kw::unit, read_limit::kUnits, "Too many units: the rest are left out");
}

}  // namespace

CListNode* CUnit::WriteCommon() const {
  auto* list = new CListNode;
  list->Add(new CValuePair(kw::id, ObjectIdToValueNode(GetId())));
  list->Add(new CValuePair(kw::name, new CStringNode(GetName())));
  list->Add(new CValuePair(kw::location, new CIntegerNode(static_cast<i32>(provinceId))));
  list->Add(new CValuePair(kw::date, WriteGameDate(completionDate)));
  list->Add(new CValuePair(kw::development, new CIdentifierNode(development ? kw::yes : kw::no)));
  list->Add(new CValuePair(kw::morale, new CFloatNode(morale)));
  // Last first: a unit read back puts each leader it reads at the front of
  // its list, so the list comes back in the order it had.
  for (auto it = leaders_.rbegin(); it != leaders_.rend(); ++it) {
    const CLeader* leader = *it;
    list->Add(new CValuePair(leader->IsHistorical() ? kw::historicalleader : kw::leader, leader->Write()));
  }
  if (!path_.empty()) {
    list->Add(new CValuePair(kw::movetime, new CIntegerNode(stepDue.DayNumber() - CurrentGameDate().DayNumber())));
    auto* ids = new CListNode;
    for (u32 id : path_) ids->Add(new CIntegerNode(static_cast<i32>(id)));
    list->Add(new CValuePair(kw::movement, ids));
  }
  if (retreating) list->Add(new CValuePair(kw::retreat, new CIdentifierNode(kw::yes)));
  if (entryOrder != 0) {
    list->Add(new CValuePair(new CIdentifierNode(kEntryKey), new CIntegerNode(static_cast<i32>(entryOrder))));
  }
  return list;
}

int CLandUnit::Read(CStatementReader& reader) {
  return ReadUnitBlock(*this, reader, [&] {
    if (std::string_view(reader.Key().text) == kExiledKey) {
      if (reader.ValueId() == kw::yes || reader.ValueId() == kw::no) {
        exiled = reader.ValueId() == kw::yes ? 1 : 0;
        exiledFromSave = 1;
      } else {
        reader.Error(kIllegalArgument);
      }
      reader.SkipValue();
      return;
    }
    switch (reader.KeyId()) {
      case kw::infantry: ReadArm(reader, infantry); break;
      case kw::cavalry: ReadArm(reader, cavalry); break;
      case kw::artillery: ReadArm(reader, artillery); break;
      default: reader.SkipValue(); break;
    }
  });
}

CListNode* CLandUnit::Write() const {
  CListNode* list =
      WriteArms(WriteCommon(), kw::infantry, infantry, kw::cavalry, cavalry, kw::artillery, artillery);
  list->Add(new CValuePair(new CIdentifierNode(kExiledKey), new CIdentifierNode(exiled ? kw::yes : kw::no)));
  return list;
}

int CNavalUnit::Read(CStatementReader& reader) {
  return ReadUnitBlock(*this, reader, [&] {
    switch (reader.KeyId()) {
      case kw::warships: ReadArm(reader, warships); break;
      case kw::galleys: ReadArm(reader, galleys); break;
      case kw::transports: ReadArm(reader, transports); break;
      case kw::port:
        // A date outside the calendar is no voyage's: the fleet is taken to
        // have left port on the day of the load, as one saved without it.
        if (reader.ValueIsBlock()) {
          CGameDate left;
          if (ReadGameDate(reader, left) == 0 && IsInCalendar(left)) atSeaSince = left;
        }
        break;
      case kw::landunit: {
        if (!reader.ValueIsBlock()) {
          reader.Error(kNoLeftCurly);
          break;
        }
        if (!TakeUnitBlock(GetOwner(), reader)) break;
        auto* army = new CLandUnit(GetOwner());
        army->ResetUpdateState();
        army->Read(reader);
        if (GetOwner()) GetOwner()->units.AddTail(army);
        Embark(*army);
        army->RefreshStrengthBar();
        break;
      }
      default: reader.SkipValue(); break;
    }
  });
}

CListNode* CNavalUnit::Write() const {
  CListNode* list =
      WriteArms(WriteCommon(), kw::warships, warships, kw::galleys, galleys, kw::transports, transports);
  // The day it left port even in the month it left: a fleet read without
  // one counts from the day of the load, and the months at sea it shows at
  // the next month's attrition would be the load's, not the voyage's.
  if (HasAtSeaDate() && IsMapProvince(provinceId) && GetProvince(provinceId).terrain >= kTerrainSea) {
    list->Add(new CValuePair(kw::port, WriteGameDate(atSeaSince)));
  }
  cargo_.Each([&](CUnit* army) { list->Add(new CValuePair(kw::landunit, army->Write())); });
  return list;
}

int ReadCountryUnit(CCountry& country, bool naval, CStatementReader& reader) {
  if (!TakeUnitBlock(&country, reader)) return 0;
  CUnit* unit = naval ? static_cast<CUnit*>(new CNavalUnit(&country)) : new CLandUnit(&country);
  const int result = unit->Read(reader);
  if (unit->development) {
    country.unitsUnderConstruction.AddTail(unit);
  } else {
    unit->ResetUpdateState();
    country.units.AddTail(unit);
    if (CNavalUnit* fleet = unit->AsNavalUnit()) {
      fleet->PlaceAsRead();
    } else {
      unit->PlaceAsRead();
    }
  }
  unit->AddToCountryTotals();
  return result;
}

CListNode* WriteCountryUnit(const CUnit& unit) {
  const CLandUnit* army = unit.AsLandUnit();
  if (army && army->carrier) return nullptr;
  return unit.Write();
}

}  // namespace qz

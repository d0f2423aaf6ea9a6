#include "events/game/HistoricalEvents.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <set>
#include <tuple>

#include "core/base/Diagnostics.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/CsvReader.h"
#include "core/files/DataPath.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/objects/IdSpace.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"
#include "country/object/TagTable.h"
#include "country/rulers/Leader.h"
#include "country/rulers/Monarch.h"
#include "core/base/GameRand.h"
#include "events/game/EventArchive.h"
#include "events/game/EventChoices.h"
#include "events/game/EventKinds.h"
#include "events/game/GameEvent.h"

namespace qz {
namespace {

constexpr u32 kFieldsOfRow = 13;
constexpr u32 kFieldsOfKind7 = 12;
constexpr i32 kDaysAfterAccession = 5;
constexpr u32 kHistoricalMessage = 4;
constexpr u32 kCasusBelliMonths = 12;

std::vector<CHistoricalEventRecord>& Records() {
  static std::vector<CHistoricalEventRecord> records;
  return records;
}

// The reigns whose events this game has queued: country, ruler's id.
using Reign = std::tuple<u32, u32, u32>;
std::set<Reign>& QueuedReigns() {
  static std::set<Reign> reigns;
  return reigns;
}

Reign ReignOf(u32 countryId, const CObjectId& ruler) { return {countryId, ruler.kind, ruler.id}; }

u32 CountryOfTag(std::string_view tag) { return TagToCountryId(std::string(tag)); }

// The kind's own fields, after the first four.
void ReadKindFields(const std::vector<std::string_view>& f, CHistoricalEventRecord& r) {
  switch (r.kind) {
    case 7: return;
    case 10:
      r.paramA = RecordFieldInt(f[4]);
      r.paramB = RecordFieldInt(f[5]);
      r.paramC = RecordFieldInt(f[6]);
      r.text2 = RecordFieldText(f[7]);
      r.name = RecordFieldText(f[8]);
      return;
    case 24:
      r.paramA = static_cast<i32>(CountryOfTag(f[4]));
      r.paramB = static_cast<i32>(CountryOfTag(f[5]));
      r.paramC = static_cast<i32>(CountryOfTag(f[6]));
      r.name = RecordFieldText(f[8]);
      return;
    case 50:
      r.paramA = RecordFieldInt(f[4]);
      r.text2 = RecordFieldText(f[5]);
      r.paramB = static_cast<i32>(CountryOfTag(f[5]));
      r.name = RecordFieldText(f[8]);
      return;
    case 57:
      r.paramA = RecordFieldInt(f[4]);
      r.name = RecordFieldText(f[8]);
      return;
    case 1: case 11: case 13: case 15: case 17: case 18: case 25: case 26: case 27: case 28: case 33: case 35:
    case 36: case 38: case 40: case 41: case 52: case 58:
      r.name = RecordFieldText(f[8]);
      return;
    default:
      return;
  }
}


bool ShowsProvince(u32 kind) { return kind == 1 || kind == 7 || kind == 27 || kind == 35 || kind == 36 || kind == 57 || kind == 58; }

void PostStartEvent(const CCountry& country, const CHistoricalEventRecord& record, const CGameDate& due) {
  auto start = std::make_unique<CPayloadEvent<CStartEventBody>>(CQZEVT_START_EVENT, kEventHostId);
  CStartEventBody& body = start->Body();
  body.monarch = record.monarch;
  body.paramA = record.paramA;
  body.paramB = record.paramB;
  body.paramC = record.paramC;
  body.param0 = record.param0;
  std::memcpy(body.text2, record.text2.data(), std::min(record.text2.size(), sizeof body.text2 - 1));
  body.kind = record.kind;
  body.country = country.GetCountryId();
  PostEventAt(std::move(start), due);
}

// Queues the monarch's records; strict: a record of delay 0 whose day is
// past is not queued either.
// The monarch is matched by the whole id: a ruler the game made has an id
// of another kind whose number may equal a table's.
void ScheduleRecords(CCountry& country, const CObjectId& monarch, const CGameDate& accession, bool strict) {
  if (monarch.kind != IdKind::kLeader) return;
  const CGameDate today = CurrentGameDate();
  for (const CHistoricalEventRecord& record : Records()) {
    if (record.monarch != monarch) continue;
    CGameDate due = accession;
    if (record.delayMonths > 0) {
      due.AddMonths(static_cast<i32>(record.delayMonths));
    } else {
      due.AddDays(kDaysAfterAccession);
    }
    const bool future = due.IsAfter(today);
    if ((record.delayMonths > 0 || strict) && !future) continue;
    PostStartEvent(country, record, due);
  }
}

// The ruler's leader: the country's own when it is the one, else the
// table's of that number.
const CLeader* MonarchLeader(const CCountry& country, i32 monarchId) {
  if (country.monarch && country.GetMonarchId() == monarchId) return &country.monarch->Leader();
  return LeaderFromId(CObjectId(IdKind::kLeader, static_cast<u32>(monarchId)));
}

// The day a record of the ruler falls due: the delay's months after the
// accession, or five days after it.
CGameDate RecordDueDate(const CHistoricalEventRecord& record, const CGameDate& accession) {
  CGameDate due = accession;
  if (record.delayMonths > 0) {
    due.AddMonths(static_cast<i32>(record.delayMonths));
  } else {
    due.AddDays(kDaysAfterAccession);
  }
  return due;
}

// The record of the list a payload came from, for its display name and its
// place in the archive. Two records of one ruler may carry the same kind and
// parameters (two victories of one reign): the one whose day is today is
// it, else the first.
const CHistoricalEventRecord* FindRecord(const CHistoricalEventRecord& run, const CCountry& country) {
  const CLeader* leader = MonarchLeader(country, static_cast<i32>(run.monarch.id));
  const CHistoricalEventRecord* first = nullptr;
  for (const CHistoricalEventRecord& record : Records()) {
    if (record.monarch != run.monarch || record.kind != run.kind || record.param0 != run.param0 ||
        record.paramA != run.paramA || record.paramB != run.paramB || record.paramC != run.paramC ||
        record.text2 != run.text2) {
      continue;
    }
    if (leader && leader->GetId() == run.monarch &&
        RecordDueDate(record, leader->startDate).DayNumber() == CurrentGameDate().DayNumber()) {
      return &record;
    }
    if (!first) first = &record;
  }
  return first;
}

void ShowHistoricalMessage(const CGameEvent& event) {
  const MessageSlots& slots = GetMessageSlots();
  const i32 id = static_cast<i32>(event.country->GetCountryId());
  if (ShowsProvince(event.GetKind())) {
    if (slots.post4At) {
      slots.post4At(kHistoricalMessage, id, event.GetName(), event.description, event.effect, event.history,
                    static_cast<i32>(event.province));
    }
  } else if (slots.post4) {
    slots.post4(kHistoricalMessage, id, event.GetName(), event.description, event.effect, event.history);
  }
}

// Every machine prepares the record (from the random value they share), so
// every machine archives it alike; only the host applies it.
void ExecuteHistoricalRecord(CGameEvent& event, const CHistoricalEventRecord& record) {
  event.SetKind(record.kind);
  const bool local = event.country->GetCountryId() == LocalPlayerCountryId();
  if (!RecordKindRuns(record.kind)) return;
  event.ResetSteps();
  event.text2 = record.text2;
  if (!PrepareFromRecord(event, record)) return;
  const CHistoricalEventRecord* listed = FindRecord(record, *event.country);
  if (listed) event.recordName = listed->name;
  // A record that asks the ruler a question asks it whatever its own effect
  // finds, and tells it with the question's text.
  const CEventDecision* decision = listed ? DecisionOfRecord(*listed) : nullptr;
  const u8 effectApplies = event.applies;
  if (decision) {
    if (event.recordName.empty()) event.recordName = TextDB().GetText(decision->nameKey.c_str());
    event.applies = 1;
  }
  event.BuildEventTexts();
  if (decision) event.description = TextDB().GetText(decision->questionKey.c_str());
  if (event.applies && listed) {
    ArchiveEvent(*event.country, RecordEventId(static_cast<std::size_t>(listed - Records().data())), event.description);
  }
  const bool shown = event.applies != 0;
  event.applies = effectApplies;
  if (IsHost()) event.Apply();
  if (shown && local && !event.country->IsComputerPlayer()) ShowHistoricalMessage(event);
  // A computer player answers as history did: the first choice, asked of
  // the host as a player asks it.
  if (decision && IsHost() && event.country->IsComputerPlayer()) {
    const auto index = static_cast<std::size_t>(decision - EventDecisions().data());
    event.country->ExecuteGameEvent(ChoiceEventId(index, 0), static_cast<u32>(LocalRoll()));
  }
}

}  // namespace

std::vector<std::string_view> SplitRecordFields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t end = line.find(';');
    fields.push_back(line.substr(0, end));
    if (end == std::string_view::npos) break;
    line.remove_prefix(end + 1);
  }
  return fields;
}

// Like atoi: leading blanks, a sign, digits; anything else ends it.
i32 RecordFieldInt(std::string_view field) {
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  i32 value = 0;
  std::from_chars(field.data(), field.data() + field.size(), value);
  return value;
}

std::string RecordFieldText(std::string_view field) {
  return std::string(field.substr(0, std::min(field.size(), kRecordTextSize - 1)));
}

bool RecordKindRuns(u32 kind) {
  static constexpr u32 kKinds[] = {1, 7, 10, 11, 13, 15, 17, 18, 24, 25, 26, 27, 28,
                                   33, 35, 36, 38, 40, 41, 50, 52, 57, 58};
  return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

// The kind's prepare, with the record's own parameters where it has them;
// false when the record names a country that is gone.
bool PrepareFromRecord(CGameEvent& event, const CHistoricalEventRecord& record) {
  switch (record.kind) {
    case 10:
      event.params = {record.param0, record.paramA, record.paramB, record.paramC};
      event.applies = 1;
      return true;
    case 24:
      event.Prepare();
      event.params[1] = record.paramA;
      if (record.paramA <= 0 || !GetCountry(static_cast<u32>(record.paramA))) return false;
      event.applies = 1;
      return true;
    case 50: {
      event.Prepare();
      // Without a candidate the prepare left the months unset.
      event.params[2] = kCasusBelliMonths;
      event.params[0] = record.paramB;
      event.params[1] = record.paramA;
      const CCountry* target = record.paramB > 0 ? GetCountry(static_cast<u32>(record.paramB)) : nullptr;
      if (!target) return false;
      event.province = static_cast<u32>(std::max(target->capital, 0));
      event.applies = 1;
      return true;
    }
    default:
      event.Prepare();
      return true;
  }
}

bool ParseHistoricalEventRow(std::string_view line, CHistoricalEventRecord& record) {
  const std::vector<std::string_view> fields = SplitRecordFields(line);
  if (fields.size() < 4) {
    DebugTrace("historical event row of %zu fields skipped\n", fields.size());
    return false;
  }
  record = {};
  const i32 monarch = RecordFieldInt(fields[0]);
  const i32 delay = RecordFieldInt(fields[1]);
  const i32 kind = RecordFieldInt(fields[2]);
  if (monarch < 0 || monarch >= kMaxHistoricalMonarchId || kind < 1 || kind > static_cast<i32>(kMaxHistoricalKind) ||
      delay < 0) {
    DebugTrace("historical event row of monarch %d, kind %d skipped\n", monarch, kind);
    return false;
  }
  const u32 needed = kind == 7 ? kFieldsOfKind7 : kFieldsOfRow;
  if (fields.size() < needed) {
    DebugTrace("historical event row of monarch %d has %zu of its %u fields\n", monarch, fields.size(), needed);
    return false;
  }
  record.monarch = CObjectId(IdKind::kLeader, static_cast<u32>(monarch));
  record.delayMonths = static_cast<u32>(delay);
  record.kind = static_cast<u32>(kind);
  record.param0 = RecordFieldInt(fields[3]);
  ReadKindFields(fields, record);
  return true;
}

void LoadHistoricalEvents() {
  Records().clear();
  CCsvReader reader(DataPath("db\\historical events monarchs.csv"));
  reader.SkipLines(1);
  std::string line;
  while (reader.ReadLine(line)) {
    if (line.empty()) continue;
    CHistoricalEventRecord record;
    if (ParseHistoricalEventRow(line, record)) Records().push_back(std::move(record));
  }
  LoadEventDecisions();
}

void FreeHistoricalEvents() {
  FreeEventDecisions();
  Records().clear();
}

const std::vector<CHistoricalEventRecord>& HistoricalEventRecords() { return Records(); }

void ScheduleMonarchEvents(CCountry& country, i32 monarchId) {
  if (!OptionOn(kWordHistoricalEvents) || monarchId < 0) return;
  const CLeader* leader = MonarchLeader(country, monarchId);
  if (!leader) return;
  QueuedReigns().insert(ReignOf(country.GetCountryId(), leader->GetId()));
  ScheduleRecords(country, leader->GetId(), leader->startDate, false);
}

void ForgetQueuedReigns() { QueuedReigns().clear(); }

void ScheduleReigningMonarchEvents() {
  if (!OptionOn(kWordHistoricalEvents)) return;
  for (u32 id = 0; id < kCountrySlotCount; ++id) {
    CCountry* country = GetCountry(id);
    if (!country || !country->monarch) continue;
    const CLeader& leader = country->monarch->Leader();
    if (!QueuedReigns().insert(ReignOf(id, leader.GetId())).second) continue;
    ScheduleRecords(*country, leader.GetId(), leader.startDate, true);
  }
}

void RunStartEvent(const CQZEvent& event) {
  const auto* body = BodyOf<CStartEventBody>(event);
  if (!body || body->country >= kCountrySlotCount || body->kind < 1 || body->kind > kMaxHistoricalKind) return;
  CCountry* country = GetCountry(body->country);
  if (!country) return;
  CHistoricalEventRecord record;
  record.kind = body->kind;
  record.monarch = body->monarch;
  record.paramA = body->paramA;
  record.paramB = body->paramB;
  record.paramC = body->paramC;
  record.param0 = body->param0;
  record.text2.assign(body->text2, strnlen(body->text2, sizeof body->text2));
  CHistoricalEvent temporary(0);
  temporary.country = country;
  temporary.random = HistoricalRecordRandom(record, body->country, CurrentGameDate());
  ExecuteHistoricalRecord(temporary, record);
}

std::string ListHistoricalEventNames(i32 monarchId) {
  const char* none = TextDB().GetText("FEOPT_EVENS_NO");
  if (!OptionOn(kWordHistoricalEvents) || monarchId < 0) return none;
  std::vector<const std::string*> names;
  const CObjectId monarch(IdKind::kLeader, static_cast<u32>(monarchId));
  for (const CHistoricalEventRecord& record : Records()) {
    if (record.monarch == monarch && !record.name.empty()) names.push_back(&record.name);
  }
  if (names.empty()) return none;
  std::string text = *names.front();
  for (std::size_t i = 1; i < names.size(); ++i) {
    text += i + 1 == names.size() ? " & " : ", ";
    text += *names[i];
  }
  return text;
}

u32 HistoricalRecordRandom(const CHistoricalEventRecord& record, u32 countryId, const CGameDate& date) {
  // FNV-1a over the record's numbers and the day: every machine alike.
  u32 hash = 2166136261u;
  const auto mix = [&hash](u32 value) {
    for (int i = 0; i < 4; ++i) {
      hash ^= (value >> (8 * i)) & 0xFFu;
      hash *= 16777619u;
    }
  };
  mix(record.kind);
  mix(record.monarch.id);
  mix(static_cast<u32>(record.param0));
  mix(static_cast<u32>(record.paramA));
  mix(static_cast<u32>(record.paramB));
  mix(static_cast<u32>(record.paramC));
  mix(countryId);
  mix(static_cast<u32>(date.DayNumber()));
  return hash & 0x7FFFFFFFu;
}

}  // namespace qz

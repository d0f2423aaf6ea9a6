#include "events/game/EventChoices.h"

#include <memory>
#include <utility>

#include "core/base/Diagnostics.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/CsvReader.h"
#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "core/objects/IdSpace.h"
#include "country/missions/CountryMission.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "events/game/EventArchive.h"

namespace qz {
namespace {

constexpr std::size_t kDecisionFields = 19;
constexpr std::size_t kChoiceFields = 7;
constexpr std::size_t kFirstChoiceField = 5;
constexpr u32 kChoiceRandomMask = 0x7FFFFFFFu;

std::vector<CEventDecision>& Decisions() {
  static std::vector<CEventDecision> decisions;
  return decisions;
}

u32 ChoiceTagCountry(std::string_view tag) { return TagToCountryId(std::string(tag)); }

// The effect of a choice: the record's fields as a row of the records'
// file carries them for its kind.
bool ParseChoice(const std::vector<std::string_view>& f, std::size_t at, CEventChoiceDef& choice) {
  choice.textKey = RecordFieldText(f[at]);
  CHistoricalEventRecord& r = choice.effect;
  const i32 kind = RecordFieldInt(f[at + 1]);
  if (choice.textKey.empty() || kind < 1 || !RecordKindRuns(static_cast<u32>(kind))) return false;
  r.kind = static_cast<u32>(kind);
  r.param0 = RecordFieldInt(f[at + 2]);
  r.text2 = RecordFieldText(f[at + 6]);
  if (r.kind == 24) {
    r.paramA = static_cast<i32>(ChoiceTagCountry(f[at + 3]));
    r.paramB = static_cast<i32>(ChoiceTagCountry(f[at + 4]));
    r.paramC = static_cast<i32>(ChoiceTagCountry(f[at + 5]));
    r.text2.clear();
    return true;
  }
  r.paramA = RecordFieldInt(f[at + 3]);
  r.paramB = RecordFieldInt(f[at + 4]);
  r.paramC = RecordFieldInt(f[at + 5]);
  if (r.kind == 50) r.paramB = static_cast<i32>(ChoiceTagCountry(r.text2));
  return true;
}

CCountry* ChooserOf(const CObjectId& id) {
  if (id.kind != IdKind::kCountry || id.id >= kCountrySlotCount) return nullptr;
  return GetCountry(id.id);
}

}  // namespace

bool ParseEventDecisionRow(std::string_view line, CEventDecision& decision) {
  const std::vector<std::string_view> fields = SplitRecordFields(line);
  decision = {};
  if (fields.size() < kDecisionFields) {
    DebugTrace("event decision row of %zu of its %zu fields skipped\n", fields.size(), kDecisionFields);
    return false;
  }
  const i32 monarch = RecordFieldInt(fields[0]);
  const i32 delay = RecordFieldInt(fields[1]);
  const i32 kind = RecordFieldInt(fields[2]);
  decision.nameKey = RecordFieldText(fields[3]);
  decision.questionKey = RecordFieldText(fields[4]);
  if (monarch < 0 || monarch >= kMaxHistoricalMonarchId || delay < 0 || kind < 1 ||
      kind > static_cast<i32>(kMaxHistoricalKind) || decision.questionKey.empty()) {
    DebugTrace("event decision row of monarch %d, kind %d skipped\n", monarch, kind);
    return false;
  }
  decision.monarch = CObjectId(IdKind::kLeader, static_cast<u32>(monarch));
  decision.delayMonths = static_cast<u32>(delay);
  decision.kind = static_cast<u32>(kind);
  for (std::size_t n = 0; n < decision.choices.size(); ++n) {
    if (!ParseChoice(fields, kFirstChoiceField + n * kChoiceFields, decision.choices[n])) {
      DebugTrace("event decision row of monarch %d: choice %zu is none a record can carry\n", monarch, n + 1);
      return false;
    }
  }
  return true;
}

void LoadEventDecisions() {
  Decisions().clear();
  CCsvReader reader(DataPath("db\\event choices.csv"));
  reader.SkipLines(1);
  std::string line;
  while (reader.ReadLine(line) && Decisions().size() < kMaxEventDecisions) {
    if (line.empty()) continue;
    CEventDecision decision;
    if (!ParseEventDecisionRow(line, decision)) continue;
    // A decision belongs to one record of the loaded file, and to it alone.
    const CHistoricalEventRecord* record = nullptr;
    for (const CHistoricalEventRecord& each : HistoricalEventRecords()) {
      if (each.monarch == decision.monarch && each.delayMonths == decision.delayMonths && each.kind == decision.kind) {
        record = &each;
        break;
      }
    }
    if (!record || DecisionOfRecord(*record)) {
      DebugTrace("event decision of monarch %u names no record of its own\n", decision.monarch.id);
      continue;
    }
    Decisions().push_back(std::move(decision));
  }
}

void FreeEventDecisions() { Decisions().clear(); }

const std::vector<CEventDecision>& EventDecisions() { return Decisions(); }

CObjectId ChoiceEventId(std::size_t decision, std::size_t n) {
  return CObjectId(IdKind::kRegistered, kChoiceEventIdBase + static_cast<u32>(decision * 2 + n));
}

const CEventDecision* DecisionOfRecord(const CHistoricalEventRecord& record) {
  for (const CEventDecision& decision : Decisions()) {
    if (decision.monarch == record.monarch && decision.delayMonths == record.delayMonths &&
        decision.kind == record.kind) {
      return &decision;
    }
  }
  return nullptr;
}

bool ChoiceOfId(const CObjectId& id, std::size_t& decision, std::size_t& n) {
  if (id.kind != IdKind::kRegistered || id.id < kChoiceEventIdBase) return false;
  const std::size_t index = id.id - kChoiceEventIdBase;
  if (index / 2 >= Decisions().size()) return false;
  decision = index / 2;
  n = index % 2;
  return true;
}

CEventChoice::CEventChoice(std::size_t decision, std::size_t n)
    : CGameEvent(ChoiceEventId(decision, n).id), decision_(decision), n_(n) {}

const CEventChoiceDef& CEventChoice::Def() const { return Decisions()[decision_].choices[n_]; }

// On every machine, from the host's event: prepared from its random value,
// told to the country and kept in its archive alike everywhere; applied on
// the host as a record is.
int CEventChoice::HandleEvent(CQZEvent& event) {
  if (event.GetType() != CQZEVT_EXECUTE_EVENT) return kNotConsumed;
  const auto* body = BodyOf<CExecuteEventBody>(event);
  CCountry* chooser = body ? ChooserOf(body->country) : nullptr;
  if (!chooser || decision_ >= Decisions().size()) return kConsumed;
  const CHistoricalEventRecord& effect = Def().effect;
  country = chooser;
  random = body->random & kChoiceRandomMask;
  SetKind(effect.kind);
  ResetSteps();
  text2 = effect.text2;
  recordName = TextDB().GetText(Def().textKey.c_str());
  const bool prepared = PrepareFromRecord(*this, effect);
  // The choice is made whether or not its effect finds its target: its
  // texts are built either way.
  const u8 applied = prepared ? applies : u8{0};
  applies = 1;
  BuildEventTexts();
  applies = applied;
  fired = 1;
  PlaySounds();
  KeepArchivedEventText(*chooser, CurrentGameDate(), GetId(), description);
  auto told = std::make_unique<CPayloadEvent<CExecuteEventBody>>(CQZEVT_EXECUTE_EVENT, CountryId(chooser->GetCountryId()));
  told->Body().event = GetId();
  told->Body().country = body->country;
  told->Body().random = body->random;
  RouteNow(std::move(told));
  if (prepared && IsHost()) Apply();
  return kConsumed;
}

}  // namespace qz

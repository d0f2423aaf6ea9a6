#include "events/game/EventArchive.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "core/events/Scheduler.h"
#include "core/files/TextDB.h"
#include "core/objects/IdSpace.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/object/CountryHooks.h"
#include "events/game/EventChoices.h"
#include "events/game/GameEvent.h"
#include "events/game/HistoricalEvents.h"

namespace qz {
namespace {

// country, day number, id kind, id number
using TextKey = std::tuple<u32, i32, u16, u32>;

std::map<TextKey, std::string>& KeptTexts() {
  static std::map<TextKey, std::string> texts;
  return texts;
}

TextKey KeyOf(u32 countryId, const CDatedId& entry) {
  return {countryId, entry.date.DayNumber(), entry.id.kind, entry.id.id};
}

const char* KindText(const char* prefix, u32 kind) { return TextDB().GetText(prefix + std::to_string(kind)); }

CGameEvent* RegisteredEvent(const CObjectId& id) {
  CReceiverIdHolder* holder = FindReceiver(id);
  return holder ? dynamic_cast<CGameEvent*>(holder->GetOwner()) : nullptr;
}

// The record an id of the records' range names, or null.
const CHistoricalEventRecord* RecordOf(const CObjectId& id) {
  if (id.kind != IdKind::kRegistered || id.id < kRecordEventIdBase) return nullptr;
  const auto& records = HistoricalEventRecords();
  const std::size_t index = id.id - kRecordEventIdBase;
  return index < records.size() ? &records[index] : nullptr;
}

// After a load the text read is gone: a decision's question, else the
// kind's historical note.
std::string FallbackDescription(const CDatedId& entry, u32 kind) {
  if (const CHistoricalEventRecord* record = RecordOf(entry.id)) {
    if (const CEventDecision* decision = DecisionOfRecord(*record)) return TextDB().GetText(decision->questionKey.c_str());
  }
  return KindText("EVENTHIST", kind);
}

}  // namespace

CObjectId RecordEventId(std::size_t index) {
  return CObjectId(IdKind::kRegistered, kRecordEventIdBase + static_cast<u32>(index));
}

void ArchiveEvent(CCountry& country, const CObjectId& eventId, const std::string& description) {
  const CDatedId entry{CurrentGameDate(), eventId};
  country.ArchiveGameEvent(entry.date, entry.id);
  if (!description.empty()) KeptTexts()[KeyOf(country.GetCountryId(), entry)] = description;
}

void ArchiveWorldEvent(const CGameEvent& event) {
  for (u32 id = 0; id < kCountrySlotCount; ++id) {
    CCountry* country = GetCountry(id);
    if (country && IsRealCountry(id)) ArchiveEvent(*country, event.GetId(), event.description);
  }
}

void KeepArchivedEventText(const CCountry& country, const CGameDate& date, const CObjectId& eventId,
                           const std::string& description) {
  if (!description.empty()) KeptTexts()[KeyOf(country.GetCountryId(), CDatedId{date, eventId})] = description;
}

void ForgetArchivedEventTexts() { KeptTexts().clear(); }

u32 ArchivedEventChoices(const CDatedId& entry, std::array<CEventOption, 2>& out) {
  out = {};
  if (const CHistoricalEventRecord* record = RecordOf(entry.id)) {
    const CEventDecision* decision = DecisionOfRecord(*record);
    if (!decision) return 0;
    const auto index = static_cast<std::size_t>(decision - EventDecisions().data());
    for (std::size_t n = 0; n < out.size(); ++n) {
      out[n] = {TextDB().GetText(decision->choices[n].textKey.c_str()), ChoiceEventId(index, n)};
    }
    return static_cast<u32>(out.size());
  }
  const CGameEvent* event = RegisteredEvent(entry.id);
  if (!event) return 0;
  const u32 count = std::min<u32>(event->optionCount, static_cast<u32>(out.size()));
  for (u32 n = 0; n < count; ++n) out[n] = event->options[n];
  return count;
}

bool ArchivedChoiceTaken(const CCountry& country, const CDatedId& entry) {
  std::array<CEventOption, 2> choices;
  const u32 count = ArchivedEventChoices(entry, choices);
  const auto& archive = country.archivedGameEvents;
  auto at = std::find_if(archive.begin(), archive.end(), [&](const CDatedId& each) {
    return each.id == entry.id && each.date.DayNumber() == entry.date.DayNumber();
  });
  if (at == archive.end()) return false;
  return std::any_of(at + 1, archive.end(), [&](const CDatedId& later) {
    for (u32 n = 0; n < count; ++n) {
      if (!choices[n].id.IsNull() && later.id == choices[n].id) return true;
    }
    return false;
  });
}

bool DescribeGameEvent(const CObjectId& id, CGameEventNotice& out) {
  const CGameEvent* event = RegisteredEvent(id);
  if (!event) return false;
  out.eventClass = static_cast<u32>(event->GetEventClass());
  out.name = event->GetName();
  out.description = event->description;
  out.effect = event->effect;
  out.history = event->history;
  return true;
}

bool DescribeArchivedEvent(const CCountry& country, const CDatedId& entry, CArchivedEventView& out) {
  out = {};
  u32 kind = 0;
  if (const CHistoricalEventRecord* record = RecordOf(entry.id)) {
    kind = record->kind;
    out.name = record->name.empty() ? KindText("EVENTNAME", kind) : record->name;
    const CEventDecision* decision = DecisionOfRecord(*record);
    if (decision && record->name.empty()) out.name = TextDB().GetText(decision->nameKey.c_str());
  } else if (const CGameEvent* event = RegisteredEvent(entry.id)) {
    kind = event->GetEventId();
    out.name = KindText("EVENTNAME", kind);
    if (const auto* choice = dynamic_cast<const CEventChoice*>(event)) {
      kind = choice->Def().effect.kind;
      out.name = TextDB().GetText(choice->Def().textKey.c_str());
    }
  } else {
    return false;
  }
  if (!ArchivedChoiceTaken(country, entry)) out.optionCount = ArchivedEventChoices(entry, out.options);
  const auto kept = KeptTexts().find(KeyOf(country.GetCountryId(), entry));
  out.description = kept != KeptTexts().end() ? kept->second : FallbackDescription(entry, kind);
  return true;
}

bool CountryMayChooseEventOption(const CCountry& country, const CObjectId& option) {
  if (option.IsNull()) return false;
  const CGameDate today = CurrentGameDate();
  for (const CDatedId& entry : country.archivedGameEvents) {
    std::array<CEventOption, 2> choices;
    const u32 count = ArchivedEventChoices(entry, choices);
    bool offered = false;
    for (u32 n = 0; n < count; ++n) offered = offered || choices[n].id == option;
    if (offered && ArchivedEventHasFired(entry, today) && !ArchivedChoiceTaken(country, entry)) return true;
  }
  return false;
}

bool ArchivedEventHasFired(const CDatedId& entry, const CGameDate& today) {
  if (!entry.date.IsAfter(today)) return true;
  const CGameEvent* event = RegisteredEvent(entry.id);
  return event && event->fired != 0;
}

}  // namespace qz

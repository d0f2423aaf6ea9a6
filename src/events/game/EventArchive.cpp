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

void ForgetArchivedEventTexts() { KeptTexts().clear(); }

bool DescribeArchivedEvent(const CCountry& country, const CDatedId& entry, CArchivedEventView& out) {
  out = {};
  u32 kind = 0;
  if (const CHistoricalEventRecord* record = RecordOf(entry.id)) {
    kind = record->kind;
    out.name = record->name.empty() ? KindText("EVENTNAME", kind) : record->name;
  } else if (const CGameEvent* event = RegisteredEvent(entry.id)) {
    kind = event->GetEventId();
    out.name = KindText("EVENTNAME", kind);
    out.optionCount = std::min<u32>(event->optionCount, static_cast<u32>(out.options.size()));
    for (u32 n = 0; n < out.optionCount; ++n) out.options[n] = event->options[n];
  } else {
    return false;
  }
  const auto kept = KeptTexts().find(KeyOf(country.GetCountryId(), entry));
  out.description = kept != KeptTexts().end() ? kept->second : KindText("EVENTHIST", kind);
  return true;
}

bool CountryMayChooseEventOption(const CCountry& country, const CObjectId& option) {
  const CGameDate today = CurrentGameDate();
  for (const CDatedId& entry : country.archivedGameEvents) {
    const CGameEvent* event = RegisteredEvent(entry.id);
    if (event && event->OffersOption(option) && ArchivedEventHasFired(entry, today)) return true;
  }
  return false;
}

bool ArchivedEventHasFired(const CDatedId& entry, const CGameDate& today) {
  if (!entry.date.IsAfter(today)) return true;
  const CGameEvent* event = RegisteredEvent(entry.id);
  return event && event->fired != 0;
}

}  // namespace qz

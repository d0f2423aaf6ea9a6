#pragma once
// The historical events of monarchs: each row of "db\historical events
// monarchs.csv" ties an event to a monarch (the leader-table id {6, n}), a
// delay after the accession and an effect kind with its parameters. When a
// monarch takes the throne every machine queues its events locally as dated
// _CQZEVT_START_EVENT_s; each runs for the country on a temporary event.
//
//   monarch;delay;kind;param0;a;b;c;text2;name;...   13 fields (12 for kind 7)
//
// A row with a monarch id of 5,000 or more, a kind outside 1..58 or too few
// fields is traced and skipped.
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "core/events/Event.h"
#include "core/objects/ObjectId.h"
#include "core/time/GameDate.h"

namespace qz {

class CCountry;
class CQZEvent;

inline constexpr i32 kMaxHistoricalMonarchId = 5000;
inline constexpr u32 kMaxHistoricalKind = 58;
inline constexpr std::size_t kRecordTextSize = 64;

struct CHistoricalEventRecord {
  u32 kind = 0;
  i32 param0 = 0;
  u32 delayMonths = 0;  // 0: five days after the accession
  CObjectId monarch;    // {6, n}
  i32 paramA = 0;
  i32 paramB = 0;
  i32 paramC = 0;
  std::string text2;  // a tag (kind 50) or a minister's name (kind 10)
  std::string name;   // the name in lists
};

// _CQZEVT_START_EVENT_ (300).
struct CStartEventBody {
  CEventBody head;
  CObjectId monarch;
  i32 paramA;
  i32 paramB;
  i32 paramC;
  i32 param0;
  char text2[64];
  u32 kind;
  u32 country;
};
static_assert(sizeof(CStartEventBody) == 116 && offsetof(CStartEventBody, monarch) == 20 &&
              offsetof(CStartEventBody, paramA) == 28 && offsetof(CStartEventBody, param0) == 40 &&
              offsetof(CStartEventBody, text2) == 44 && offsetof(CStartEventBody, kind) == 108 &&
              offsetof(CStartEventBody, country) == 112);

// The fields of a row, split at ';'; a field as atoi reads it; a text
// field cut to 63 characters.
std::vector<std::string_view> SplitRecordFields(std::string_view line);
i32 RecordFieldInt(std::string_view field);
std::string RecordFieldText(std::string_view field);
// Whether a record of that kind runs (the kinds the records carry).
bool RecordKindRuns(u32 kind);

class CGameEvent;
// The kind's prepare step for the event, with the record's own parameters
// where the kind takes them; false when the record names a country that is
// gone.
bool PrepareFromRecord(CGameEvent& event, const CHistoricalEventRecord& record);

// Start-up reads the file; shut-down frees the records.
void LoadHistoricalEvents();
void FreeHistoricalEvents();
const std::vector<CHistoricalEventRecord>& HistoricalEventRecords();
// One row's fields; false (and traced) for a row that is skipped.
bool ParseHistoricalEventRow(std::string_view line, CHistoricalEventRecord& record);

// Queues the events of the country's new monarch, locally, on their dates:
// a record already past at the accession is not queued; one of delay 0 is
// queued five days after the accession whatever today is.
void ScheduleMonarchEvents(CCountry& country, i32 monarchId);
// At the game start, and again after a load: the events still to come of
// each reigning monarch, strictly after today (a past one of delay 0 is
// not run again).
void ScheduleReigningMonarchEvents();
// A new game has queued no reign's events yet.
void ForgetQueuedReigns();

// _CQZEVT_START_EVENT_ at the manager: runs the record for its country.
void RunStartEvent(const CQZEvent& event);

// "a, b & c": the names of the monarch's events, or the text of
// "FEOPT_EVENS_NO" when the option is off or there are none.
std::string ListHistoricalEventNames(i32 monarchId);

// The random value of a record's run: the same on every machine.
u32 HistoricalRecordRandom(const CHistoricalEventRecord& record, u32 countryId, const CGameDate& date);

}  // namespace qz

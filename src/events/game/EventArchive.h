#pragma once
// The events that befell a country, as its event window lists them: every
// game event that happens to a country is appended to the country's archive
// ({date, event id}, saved with the country) on every machine alike, so the
// machines keep the same state.
//
//   {7, 1..59}      a random event that applied to the country;
//   {7, 101..1101}  a special event of the world, for every real country;
//   {7, 2000 + n}   the n-th historical record of the loaded file, when it
//                   ran for the country (the records have no event object
//                   of their own, so their place in the file names them).
//
// The text the player read is kept beside the archive for this session only
// (a presentation copy, never saved); after a load the window falls back to
// the event's historical note.
#include <array>
#include <cstddef>
#include <string>

#include "core/Types.h"
#include "core/objects/ObjectId.h"
#include "core/time/GameDate.h"

namespace qz {

class CCountry;
class CGameEvent;
struct CDatedId;

inline constexpr u32 kRecordEventIdBase = 2000;

// The id of the n-th historical record.
CObjectId RecordEventId(std::size_t index);

// Appends the event to the country's archive with today's date and keeps
// its description for this session.
void ArchiveEvent(CCountry& country, const CObjectId& eventId, const std::string& description);
// A special event of the world: archived for every real country that exists.
void ArchiveWorldEvent(const CGameEvent& event);
// Keeps the description of an event the country is about to archive.
void KeepArchivedEventText(const CCountry& country, const CGameDate& date, const CObjectId& eventId,
                           const std::string& description);
// Forgets the kept descriptions (a new game).
void ForgetArchivedEventTexts();

// One choice an event may offer: its text and the receiver {7, id} that
// executes it.
struct CEventOption {
  std::string text;
  CObjectId id;
};

// What the event window shows of one archived event.
struct CArchivedEventView {
  std::string name;
  std::string description;
  std::array<CEventOption, 2> options;
  u32 optionCount = 0;
};

// The choices an archived entry's event offers, taken or not; the count.
u32 ArchivedEventChoices(const CDatedId& entry, std::array<CEventOption, 2>& out);
// Whether one of the entry's choices has been carried out for the country
// since: a later entry of its archive is one of them. A decision is made
// once.
bool ArchivedChoiceTaken(const CCountry& country, const CDatedId& entry);
// The game event {7, id} as a country tells it (the countries' hook).
struct CGameEventNotice;
bool DescribeGameEvent(const CObjectId& id, CGameEventNotice& out);

// The event an archived id names, as the country's window shows it, its
// choices only while none has been taken; false
// when no event of that id can be found (a record beyond the loaded file, an
// id of another kind).
bool DescribeArchivedEvent(const CCountry& country, const CDatedId& entry, CArchivedEventView& out);
// Whether the entry counts as fired: its event has happened in this game,
// or its date is not after today.
bool ArchivedEventHasFired(const CDatedId& entry, const CGameDate& today);
// Whether an event that has befallen the country (fired, in its archive)
// offers the choice of that id, not yet taken: what a player may ask the
// host to execute.
bool CountryMayChooseEventOption(const CCountry& country, const CObjectId& option);

}  // namespace qz

#pragma once
// CRandomEventManager: the owner of every game event, at the address {2, 7}
// (the router hands that address to the event-flag store, which passes
// _CQZEVT_EXECUTE_EVENT_ and _CQZEVT_START_EVENT_ on). Made by the game
// start, deleted with the game.
//
// Each major country waits for exactly one random event at a time: the game
// start schedules the first, 24 to 47 months ahead, and each one that falls
// due schedules the next. The one a country waits for is kept in the country
// for the save; a loaded game queues that same one again and starts no
// second. An event the console or the world forces starts no chain.
#include <array>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "core/objects/ObjectId.h"
#include "events/game/EventChoices.h"
#include "events/game/GameEvent.h"

namespace qz {

class CQZEvent;

inline constexpr u32 kEventTableSize = 100;
// Scheduling draws among these ids; the missing ones move on to the next.
inline constexpr u32 kRandomDrawCount = 59;

// The ids of the 50 random events and of the six special events.
inline constexpr std::array<u32, 50> kRandomEventIds{
    1,  2,  3,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 24, 25, 26, 27, 28, 29, 30,
    31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 52, 54, 57, 58, 59};
inline constexpr std::array<u32, 6> kSpecialEventIds{101, 102, 204, 302, 1101, 401};

class CRandomEventManager {
 public:
  // Reads "db\RandomEvents.csv" and makes the events.
  CRandomEventManager();
  ~CRandomEventManager();
  CRandomEventManager(const CRandomEventManager&) = delete;
  CRandomEventManager& operator=(const CRandomEventManager&) = delete;

  // On the host: the country's next random event. A country whose save
  // kept the one it waited for queues that one again instead.
  void ScheduleRandomEvent(u32 countryId);
  // The console's event command: entries 1 to 100 of an existing event,
  // for a country that exists; forced, so no chain follows.
  void TriggerEvent(u32 countryId, u32 n);
  // _CQZEVT_EXECUTE_EVENT_ and _CQZEVT_START_EVENT_ addressed to {2, 7}.
  int OnEvent(CQZEvent& event);

  // The event a draw of n (1 to 59) gives: the first existing one from n
  // on, after 59 coming 1; 0 when none exists.
  u32 ResolveDraw(u32 n) const;
  // The event of table entry n (1 to 100); null when none exists.
  CGameEvent* EventAt(u32 n) const;
  // Whether the table read its 100 lines.
  bool TableComplete() const { return tableComplete_; }

 private:
  void ReadTable();
  int OnExecuteEvent(CQZEvent& event);
  CGameEvent* FindEvent(const CObjectId& id) const;

  std::array<CObjectId, kEventTableSize> table_{};
  std::vector<std::unique_ptr<CRandomEvent>> randomEvents_;
  std::vector<std::unique_ptr<CHistoricalEvent>> historicalEvents_;
  // The choices of the decisions, two a decision.
  std::vector<std::unique_ptr<CEventChoice>> choices_;
  bool tableComplete_ = false;
};

// The manager of the running game (null without one).
CRandomEventManager* RandomEventManager();
void CreateRandomEventManager();
void DestroyRandomEventManager();

}  // namespace qz

#pragma once
// CGameEvent: an event of the game that a country lives through (a plague, a
// regency, a new bank) and that the player sees as a message with a name, a
// description, a historical note and an effect. Its kind picks three steps
// (EventKinds.h): prepare decides whether it can happen and picks targets,
// texts fills the text parameters, apply changes the game on the host.
//
//   CRandomEvent      {7, n}, n = 1..59: the random events of every major
//                     country, one pending at a time per country.
//   CHistoricalEvent  {7, 101..1101}: the reforms and treaties the world's
//                     progress sets off; unregistered ones run the records
//                     tied to a monarch's reign (HistoricalEvents.h).
//
// Every machine prepares an event from the random value that it carries, so
// every machine reaches the same choice and texts; only the host applies.
#include <array>
#include <string>

#include "core/events/Event.h"
#include "core/objects/IdHolders.h"
#include "core/objects/NamedObject.h"
#include "events/game/EventArchive.h"

namespace qz {

class CCountry;

inline constexpr std::size_t kEventTextSize = 2048;
inline constexpr std::size_t kEventParamSize = 256;

// The sound effects of an event that happens.
inline constexpr i32 kEventSoundLow = 46;
inline constexpr i32 kEventSoundHigh = 47;

class CGameEvent : public CNamedObject {
 public:
  // eventId 0: an event that is not registered (a historical record's).
  explicit CGameEvent(u32 eventId);
  ~CGameEvent() override;
  CGameEvent(const CGameEvent&) = delete;
  CGameEvent& operator=(const CGameEvent&) = delete;

  // The base only plays the event sounds.
  int HandleEvent(CQZEvent& event) override;
  virtual int GetEventClass() const { return 0; }
  // Takes the address {7, id}; 0 leaves it unregistered.
  virtual void SetEventId(u32 id);

  u32 GetEventId() const { return eventId_; }
  const CObjectId& GetId() const { return holder_.GetId(); }
  // The kind that picks the steps and the text keys: the event id, or the
  // record's kind while a historical record runs.
  u32 GetKind() const { return kind_; }
  void SetKind(u32 kind) { kind_ = kind; }

  // The three steps of the kind; a kind without steps never applies.
  void Prepare();
  void BuildEventTexts();
  void Apply();

  // The two sounds of an event that happens: its own, then one at random
  // (from the interface's stream: only this machine hears it).
  void PlaySounds() const;

  u8 forced = 0;
  CCountry* country = nullptr;
  std::string description;
  std::string history;
  std::string effect;
  u32 random = 0;
  std::array<i32, 4> params{};
  std::array<std::string, 3> effectParams;
  std::array<std::string, 3> descParams;
  u8 applies = 0;
  u32 province = 0;
  // The unit a step chose (kinds 31 and 32).
  CObjectId target;
  // A historical record's text: the minister's name of kind 10.
  std::string text2;
  // The list name of the historical record this run comes from (the
  // ruler's list of events shows it; the message bears the kind's name).
  std::string recordName;
  // Set once the event has happened in this game (to any country).
  u8 fired = 0;
  // The choices the event offers the countries it befell, the first before
  // the second; each names the game event {7, id} that carries it out.
  // The event window shows them, and the host lets a player ask only for
  // a choice an event of its own country's archive offers.
  std::array<CEventOption, 2> options;
  u32 optionCount = 0;
  // Whether one of its choices is the event of that id.
  bool OffersOption(const CObjectId& id) const;

  // The step state is cleared before each prepare.
  void ResetSteps();

 private:
  CReceiverIdHolder holder_{this};
  u32 eventId_ = 0;
  u32 kind_ = 0;
};

class CRandomEvent final : public CGameEvent {
 public:
  explicit CRandomEvent(u32 eventId) : CGameEvent(eventId) {}
  int GetEventClass() const override { return 1; }
  // _CQZEVT_EXECUTE_EVENT_ addressed to the event: prepare, show, apply.
  int HandleEvent(CQZEvent& event) override;
};

class CHistoricalEvent final : public CGameEvent {
 public:
  explicit CHistoricalEvent(u32 eventId) : CGameEvent(eventId) {}
  int GetEventClass() const override { return 2; }
  // A special event's execution: every machine prepares and applies it.
  int HandleEvent(CQZEvent& event) override;
  // Runs the event at once for its country, without an incoming event.
  void RunNow();
};

// The extra value the random event's message carries, by event id.
i32 RandomEventMessageExtra(u32 eventId);
// Whether a random event that happens plays the higher sound first.
bool PlaysHighSoundFirst(u32 eventId);

}  // namespace qz

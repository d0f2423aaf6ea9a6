#include "events/game/RandomEventManager.h"

#include <memory>
#include <string>

#include "core/base/Diagnostics.h"
#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/CsvReader.h"
#include "core/files/DataPath.h"
#include "core/files/SettingsFile.h"
#include "core/objects/IdSpace.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "events/EventFlagStore.h"
#include "events/game/EventArchive.h"
#include "events/game/HistoricalEvents.h"

namespace qz {
namespace {

constexpr u32 kLastChainedId = 100;
constexpr u32 kMinDelayMonths = 24;
constexpr u32 kDelayRange = 24;

CRandomEventManager*& CurrentManager() {
  static CRandomEventManager* manager = nullptr;
  return manager;
}

CCountry* CountryOfId(const CObjectId& id) {
  if (id.kind != IdKind::kCountry || id.id >= kCountrySlotCount) return nullptr;
  return GetCountry(id.id);
}

std::unique_ptr<CPayloadEvent<CExecuteEventBody>> NewExecuteEvent(const CObjectId& to, const CObjectId& event,
                                                                  const CObjectId& country, u32 random) {
  auto execute = std::make_unique<CPayloadEvent<CExecuteEventBody>>(CQZEVT_EXECUTE_EVENT, to);
  execute->Body().event = event;
  execute->Body().country = country;
  execute->Body().random = random;
  return execute;
}

u32 FreshRandom() { return static_cast<u32>(LocalRoll()); }

}  // namespace

CRandomEventManager::CRandomEventManager() {
  ReadTable();
  for (u32 id : kRandomEventIds) randomEvents_.push_back(std::make_unique<CRandomEvent>(id));
  for (u32 id : kSpecialEventIds) historicalEvents_.push_back(std::make_unique<CHistoricalEvent>(id));
  for (std::size_t d = 0; d < EventDecisions().size(); ++d) {
    for (std::size_t n = 0; n < 2; ++n) choices_.push_back(std::make_unique<CEventChoice>(d, n));
  }
}

CRandomEventManager::~CRandomEventManager() = default;

// The two numbers of each line are not used: entry n - 1 is always {7, n}.
void CRandomEventManager::ReadTable() {
  for (u32 n = 1; n <= kEventTableSize; ++n) table_[n - 1] = CObjectId(IdKind::kRegistered, n);
  CCsvReader reader(DataPath("db\\RandomEvents.csv"));
  reader.SkipLines(1);
  u32 lines = 0;
  std::string line;
  while (lines < kEventTableSize && reader.ReadLine(line)) ++lines;
  tableComplete_ = lines == kEventTableSize;
  if (!tableComplete_) DebugTrace("db\\RandomEvents.csv holds %u of its 100 lines\n", lines);
}

CGameEvent* CRandomEventManager::FindEvent(const CObjectId& id) const {
  if (id.kind != IdKind::kRegistered) return nullptr;
  for (const auto& event : randomEvents_) {
    if (event->GetId() == id) return event.get();
  }
  for (const auto& event : historicalEvents_) {
    if (event->GetId() == id) return event.get();
  }
  std::size_t decision = 0, n = 0;
  if (ChoiceOfId(id, decision, n) && decision * 2 + n < choices_.size()) return choices_[decision * 2 + n].get();
  return nullptr;
}

CGameEvent* CRandomEventManager::EventAt(u32 n) const {
  if (n < 1 || n > kEventTableSize) return nullptr;
  return FindEvent(table_[n - 1]);
}

u32 CRandomEventManager::ResolveDraw(u32 first) const {
  if (first < 1 || first > kRandomDrawCount) return 0;
  u32 n = first;
  while (!EventAt(n)) {
    n = n % kRandomDrawCount + 1;
    if (n == first) return 0;
  }
  return n;
}

void CRandomEventManager::ScheduleRandomEvent(u32 countryId) {
  CCountry* country = countryId < kCountrySlotCount ? GetCountry(countryId) : nullptr;
  if (!country) return;
  // A loaded game waits for the event its save waited for.
  if (country->pendingRandomEventRead && country->pendingRandomEvent) {
    country->pendingRandomEventRead = 0;
    const CCountry::CPendingRandomEvent& pending = *country->pendingRandomEvent;
    PostEventEverywhereAt(NewExecuteEvent(kEventHostId, CObjectId(IdKind::kRegistered, pending.event),
                                          CountryId(countryId), pending.random),
                          pending.date);
    return;
  }
  // One pending event a country: a second request while it waits is none.
  if (country->pendingRandomEvent && country->pendingRandomEvent->date.IsAfter(CurrentGameDate())) return;
  const i32 delay = static_cast<i32>(static_cast<u32>(LocalRoll()) % kDelayRange + kMinDelayMonths);
  const u32 n = ResolveDraw(static_cast<u32>(LocalRoll()) % kRandomDrawCount + 1);
  if (n == 0) return;
  EventAt(n)->forced = 0;
  CGameDate due = CurrentGameDate();
  due.AddMonths(delay);
  const u32 random = FreshRandom();
  country->pendingRandomEvent = CCountry::CPendingRandomEvent{due, n, random};
  PostEventEverywhereAt(NewExecuteEvent(kEventHostId, CObjectId(IdKind::kRegistered, n), CountryId(countryId), random),
                        due);
}

void CRandomEventManager::TriggerEvent(u32 countryId, u32 n) {
  CGameEvent* event = EventAt(n);
  if (!event || countryId >= kCountrySlotCount || !GetCountry(countryId)) return;
  event->forced = 1;
  PostEventNow(NewExecuteEvent(kEventHostId, event->GetId(), CountryId(countryId), FreshRandom()));
}

int CRandomEventManager::OnEvent(CQZEvent& event) {
  if (event.GetBody()->receiver != kEventHostId) return kNotConsumed;
  if (event.GetType() == CQZEVT_START_EVENT) {
    RunStartEvent(event);
    return kConsumed;
  }
  if (event.GetType() == CQZEVT_EXECUTE_EVENT) return OnExecuteEvent(event);
  return kNotConsumed;
}

int CRandomEventManager::OnExecuteEvent(CQZEvent& event) {
  const auto* body = BodyOf<CExecuteEventBody>(event);
  CGameEvent* target = body ? FindEvent(body->event) : nullptr;
  if (!target) return kConsumed;
  if (target->GetEventClass() == 2) {
    if (IsHost()) {
      RouteEventEverywhereNow(
          NewExecuteEvent(target->GetId(), target->GetId(), CountryId(LocalPlayerCountryId()), FreshRandom()));
    }
    return kConsumed;
  }
  CCountry* country = CountryOfId(body->country);
  if (!country) return kConsumed;
  target->country = country;
  // The forced mark belongs to the one execution it was set for.
  const bool forced = target->forced != 0;
  target->forced = 0;
  if (!IsHost()) return kConsumed;
  // A decision is made once, by the country it befell: a second choice, or
  // one the country was never asked, is dropped whoever asked for it.
  std::size_t decision = 0, n = 0;
  if (ChoiceOfId(target->GetId(), decision, n) && !CountryMayChooseEventOption(*country, target->GetId())) {
    DebugTrace("choice %u for country %u dropped: not open to it\n", target->GetEventId(), country->GetCountryId());
    return kConsumed;
  }
  RouteEventEverywhereNow(NewExecuteEvent(target->GetId(), target->GetId(), body->country, FreshRandom()));
  // Only the event the country waits for continues its chain: a forced
  // one, or one a peer or a mission sent, starts no second chain.
  const auto& pending = country->pendingRandomEvent;
  const bool awaited = pending && pending->event == target->GetEventId() && pending->random == body->random;
  if (!awaited) return kConsumed;
  country->pendingRandomEvent.reset();
  if (target->GetEventId() <= kLastChainedId && !forced && OptionOn(kWordRandomEvents)) {
    ScheduleRandomEvent(country->GetCountryId());
  }
  return kConsumed;
}

CRandomEventManager* RandomEventManager() { return CurrentManager(); }

void CreateRandomEventManager() {
  DestroyRandomEventManager();
  CurrentManager() = new CRandomEventManager;
}

void DestroyRandomEventManager() {
  delete CurrentManager();
  CurrentManager() = nullptr;
}

}  // namespace qz

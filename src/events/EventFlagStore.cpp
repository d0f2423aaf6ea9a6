#include "events/EventFlagStore.h"

#include <memory>

#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/files/TextDB.h"
#include "core/objects/IdSpace.h"
#include "core/time/ClockEvents.h"
#include "core/time/GameClock.h"
#include "country/diplomacy/DiplomaticMatrix.h"
#include "country/rulers/CountryReligion.h"
#include "country/state/EventFlagIndices.h"
#include "world/map/FixedIds.h"
#include "world/provinces/ProvinceServices.h"

namespace qz {
namespace {

constexpr f32 kProgressDone = 100.0f;

CEventFlagStore*& Current() {
  static CEventFlagStore* store = nullptr;
  return store;
}

// The first payload word of the session's and the end of game's events.
struct CLeadWordBody {
  CEventBody head;
  u32 value;
};

CCountry* CountryAt(u32 countryId) {
  const auto countryAt = GetProvinceServices().countryAt;
  return countryAt && countryId < kCountrySlotCount ? countryAt(countryId) : nullptr;
}

// The country exists and follows the Pope (catholic or counter-reformed).
bool IsCatholicCountry(u32 countryId) {
  const CCountry* country = CountryAt(countryId);
  if (!country) return false;
  const auto religion = GetProvinceServices().stateReligion;
  const int faith = religion ? religion(country) : kPagan;
  return faith == kCatholic || faith == kCounterReformed;
}

bool FlagHook(int index) { return Current() && index >= 0 && Current()->GetFlag(static_cast<u32>(index)); }

CReceiverIdHolder* StoreHook() { return Current(); }

struct ReligiousEvent {
  u32 flag;
  const char* nameKey;
};
constexpr ReligiousEvent kReligiousEvents[] = {
    {kProtestantFlag, "EVENTNAME101"},
    {kReformedFlag, "EVENTNAME204"},
    {kCounterReformFlag, "EVENTNAME102"},
    {kCounterReformEndFlag, "EVENTNAME302"}};

const ReligiousEvent* NextReligiousEvent() {
  if (!Current()) return &kReligiousEvents[0];
  for (const ReligiousEvent& event : kReligiousEvents) {
    if (!Current()->GetRawFlag(event.flag)) return &event;
  }
  return nullptr;
}

void PostSpecialEvent(u32 eventId) {
  auto execute = std::make_unique<CPayloadEvent<CExecuteEventBody>>(CQZEVT_EXECUTE_EVENT, kEventHostId);
  execute->Body().event = CObjectId(IdKind::kRegistered, eventId);
  execute->Body().random = static_cast<u32>(Rand());
  RouteNow(std::move(execute));
}

// The counter-reformation ends: counter-reformed countries, the rebels'
// included, become catholic.
void EndCounterReformation() {
  for (u32 id = 1; id < kCountrySlotCount; ++id) {
    const CCountry* country = CountryAt(id);
    const auto religion = GetProvinceServices().stateReligion;
    if (!country || !religion || religion(country) != kCounterReformed) continue;
    struct Body {
      CEventBody head;
      u32 country;
      u32 religion;
    };
    auto change = std::make_unique<CPayloadEvent<Body>>(CQZEVT_EXEC_CHANGE_RELIGION, CountryId(id));
    change->Body().country = id;
    change->Body().religion = kCatholic;
    PostEventEverywhereNow(std::move(change));
  }
}

}  // namespace

EventFlagStoreHooks& GetEventFlagStoreHooks() {
  static EventFlagStoreHooks hooks;
  return hooks;
}

CEventFlagStore::CEventFlagStore() { SetId(kEventFlagStoreId); }

CEventFlagStore::~CEventFlagStore() = default;

bool CEventFlagStore::GetFlag(u32 index) const {
  if (index != kTreatyZoneFlag) return GetRawFlag(index);
  if (IsCatholicCountry(kSpain) || IsCatholicCountry(kPortugal)) return GetRawFlag(kTreatyZoneFlag);
  return !GetRawFlag(kCounterReformEndFlag) && GetRawFlag(kTreatyZoneFlag);
}

void CEventFlagStore::SetRawFlag(u32 index, bool set) {
  if (index < kEventFlagCount) flags_[index] = set ? 1 : 0;
}

void CEventFlagStore::SetProgress(u32 index, f32 value) {
  if (index < kEventFlagCount) progress_[index] = value;
}

int CEventFlagStore::HandleEvent(CQZEvent& event) {
  const EventFlagStoreHooks& hooks = GetEventFlagStoreHooks();
  const auto* word = BodyOf<CLeadWordBody>(event);
  switch (event.GetType()) {
    case CQZEVT_EXECUTE_EVENT:
    case CQZEVT_START_EVENT:
      if (hooks.randomEventManager) hooks.randomEventManager(event);
      return kNotConsumed;
    case CQZEVT_SETEVENTFLAG:
      OnSetEventFlag(event);
      return kNotConsumed;
    case CQZEVT_UNNAMED_303:
      if (CGameClock* clock = GameClock()) clock->StopGameTime();
      if (hooks.endOfGame && word) hooks.endOfGame(word->value);
      return kNotConsumed;
    case CQZEVT_TIMER_DATE:
      return ApplyTimerDateEvent(event);
    case CQZEVT_PING:
      if (hooks.ping && word) hooks.ping(word->value);
      return kNotConsumed;
    case kEventPlayerByteType:
      if (hooks.clearPlayerByte && word) hooks.clearPlayerByte(word->value);
      return kConsumed;
    default:
      return kNotConsumed;
  }
}

void CEventFlagStore::OnSetEventFlag(const CQZEvent& event) {
  const auto* body = BodyOf<CSetEventFlagBody>(event);
  if (!body || body->index >= kEventFlagCount) return;
  flags_[body->index] = body->value > 0 ? 1 : 0;
  if (body->index == kJapanClosedFlag) RefuseTradeWithRealCountries(kJapan);
}

CEventFlagStore* EventFlagStore() { return Current(); }

void CreateEventFlagStore() {
  DestroyEventFlagStore();
  Current() = new CEventFlagStore;
  GetRouterHooks().eventFlagStore = &StoreHook;
  GetProvinceServices().eventFlag = &FlagHook;
}

void DestroyEventFlagStore() {
  if (!Current()) return;
  GetRouterHooks().eventFlagStore = nullptr;
  GetProvinceServices().eventFlag = nullptr;
  delete Current();
  Current() = nullptr;
}

void SetEventFlag(u32 index, i32 value) {
  auto set = std::make_unique<CPayloadEvent<CSetEventFlagBody>>(CQZEVT_SETEVENTFLAG, kEventFlagStoreId);
  set->Body().value = value;
  set->Body().index = index;
  RouteEventEverywhereNow(std::move(set));
}

const char* GetNextReligiousEventName() {
  const ReligiousEvent* next = NextReligiousEvent();
  return next ? TextDB().GetText(next->nameKey) : nullptr;
}

f64 GetNextReligiousEventProgress() {
  const ReligiousEvent* next = NextReligiousEvent();
  return next && Current() ? Current()->GetProgress(next->flag) * 0.01 : 0.0;
}

void CheckSpecialEvents() {
  const CEventFlagStore* store = Current();
  if (!store || !IsHost()) return;
  const auto flag = [store](u32 index) { return store->GetRawFlag(index); };
  const auto done = [store](u32 index) { return store->GetProgress(index) > kProgressDone; };
  const auto fantasy = GetReligionHooks().isFantasyMode;
  if (!(fantasy && fantasy()) && CountryAt(kJapan) && !flag(kJapanClosedFlag) && done(kJapanClosedFlag)) {
    PostSpecialEvent(401);
  }
  if (!flag(kProtestantFlag) && done(kProtestantFlag)) PostSpecialEvent(101);
  if (!flag(kReformedFlag) && flag(kProtestantFlag) && done(kReformedFlag)) PostSpecialEvent(204);
  if (flag(kReformedFlag) && !flag(kCounterReformFlag) && (IsCatholicCountry(kSpain) || IsCatholicCountry(kFrance)) &&
      done(kCounterReformFlag)) {
    PostSpecialEvent(102);
  }
  if (!flag(kCounterReformEndFlag) && flag(kCounterReformFlag) && done(kCounterReformEndFlag)) {
    PostSpecialEvent(302);
    EndCounterReformation();
  }
}

}  // namespace qz

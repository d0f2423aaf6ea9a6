#include "events/game/GameEvent.h"

#include <algorithm>
#include <string>

#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "core/objects/IdSpace.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"
#include "events/EventFlagStore.h"
#include "events/game/EventArchive.h"
#include "events/game/EventKinds.h"
#include "events/game/GameEventHooks.h"
#include "events/game/ResearchEvent.h"

namespace qz {
namespace {

constexpr u32 kPositiveMask = 0x7FFFFFFFu;
constexpr u32 kRandomEventMessage = 4;
constexpr u32 kHistoricalEventMessage = 6;
// Above these ids a random event with a province offers to go there.
constexpr u32 kLastIdWithoutGoTo = 2;
// The kinds up to here happen to a country.
constexpr u32 kLastCountryKind = 100;

std::string KeyOf(const char* prefix, u32 kind) { return prefix + std::to_string(kind); }

void PlayEffect(i32 effect) {
  if (auto play = GetCountryHooks().playEffect) play(effect);
}

void AddLogLine(const CGameEvent& event) {
  auto add = GetGameEventHooks().addLogLine;
  if (!add) return;
  const std::string line = FormatText("%s: %s", {event.GetName(), event.description});
  add(line.c_str(), -1);
}

// The country of a payload: {3, id} of a country that exists.
CCountry* PayloadCountry(const CObjectId& id) {
  if (id.kind != IdKind::kCountry || id.id >= kCountrySlotCount) return nullptr;
  return GetCountry(id.id);
}

bool IsLocalHuman(const CCountry* country) {
  return country && country->GetCountryId() == LocalPlayerCountryId() && !country->IsComputerPlayer();
}

void ShowRandomEventMessage(const CGameEvent& event) {
  const MessageSlots& slots = GetMessageSlots();
  const i32 countryId = static_cast<i32>(event.country->GetCountryId());
  const i32 extra = RandomEventMessageExtra(event.GetEventId());
  if (event.province == 0) {
    if (slots.post4Ex) {
      slots.post4Ex(kRandomEventMessage, countryId, event.GetName(), event.description, event.effect, event.history,
                    extra);
    }
  } else if (event.GetEventId() > kLastIdWithoutGoTo && slots.post4At) {
    slots.post4At(kRandomEventMessage, countryId, event.GetName(), event.description, event.effect, event.history,
                  static_cast<i32>(event.province));
  }
  AddLogLine(event);
}

}  // namespace

GameEventHooks& GetGameEventHooks() {
  static GameEventHooks hooks;
  return hooks;
}

i32 RandomEventMessageExtra(u32 eventId) {
  switch (eventId) {
    case 9: case 10: case 11: case 12: case 47: return 22;
    case 24: case 25: return 2;
    case 33: return 23;
    case 34: return 24;
    case 39: case 52: return 10;
    case 48: case 49: return 21;
    default: return -1;
  }
}

bool PlaysHighSoundFirst(u32 eventId) {
  static constexpr u32 kHigh[] = {1, 2, 3, 8, 9, 11, 12, 14, 15, 30, 31, 32, 39, 41, 42, 43, 44, 45, 47, 48};
  return std::find(std::begin(kHigh), std::end(kHigh), eventId) != std::end(kHigh);
}

CGameEvent::CGameEvent(u32 eventId) : CNamedObject("event") { SetEventId(eventId); }

CGameEvent::~CGameEvent() = default;

int CGameEvent::HandleEvent(CQZEvent&) {
  PlaySounds();
  return kNotConsumed;
}

bool CGameEvent::OffersOption(const CObjectId& id) const {
  const u32 count = std::min<u32>(optionCount, static_cast<u32>(options.size()));
  for (u32 n = 0; n < count; ++n) {
    if (!id.IsNull() && options[n].id == id) return true;
  }
  return false;
}

void CGameEvent::SetEventId(u32 id) {
  eventId_ = id;
  kind_ = id;
  if (id == 0) {
    holder_.Unregister();
    return;
  }
  holder_.SetId(CObjectId(IdKind::kRegistered, id));
}

void CGameEvent::ResetSteps() {
  params.fill(0);
  for (std::string& text : effectParams) text.clear();
  for (std::string& text : descParams) text.clear();
  applies = 0;
  province = 0;
  target = kNullId;
}

void CGameEvent::Prepare() {
  const KindSteps* steps = FindKindSteps(kind_);
  // The special events (above 100) belong to the world, not to a country.
  if (!steps || (!country && kind_ <= kLastCountryKind)) {
    applies = 0;
    return;
  }
  if (!steps->prepare) {
    applies = 1;
    return;
  }
  steps->prepare(*this);
}

void CGameEvent::BuildEventTexts() {
  if (auto prepared = GetGameEventHooks().prepared) prepared(*this);
  if (!applies) return;
  const KindSteps* steps = FindKindSteps(kind_);
  if (steps && steps->texts) steps->texts(*this);
  CTextDB& texts = TextDB();
  SetName(texts.GetText(KeyOf("EVENTNAME", kind_)));
  history = texts.GetText(KeyOf("EVENTHIST", kind_));
  effect = FormatText(texts.GetText(KeyOf("EVENTEFFE", kind_)), {effectParams[0], effectParams[1], effectParams[2]});
  std::string format = texts.GetText(KeyOf("EVENTDESC", kind_));
  if (auto expand = GetMessageSlots().expandMasterTitle) expand(format);
  description = FormatText(format, {descParams[0], descParams[1], descParams[2]});
}

void CGameEvent::Apply() {
  if (!applies && !AppliesWhateverPrepared(kind_)) return;
  const KindSteps* steps = FindKindSteps(kind_);
  if (steps && steps->apply && (country || kind_ > kLastCountryKind)) steps->apply(*this);
}

void CGameEvent::PlaySounds() const {
  PlayEffect(PlaysHighSoundFirst(eventId_) ? kEventSoundHigh : kEventSoundLow);
  // Only this machine hears it: the interface's own stream.
  PlayEffect(PresentationRand().Next() % 2 == 0 ? kEventSoundHigh : kEventSoundLow);
}

int CRandomEvent::HandleEvent(CQZEvent& event) {
  if (event.GetType() == kResearchEventType) return ApplyResearchEvent(GetEventId(), event);
  if (event.GetType() != CQZEVT_EXECUTE_EVENT) return kNotConsumed;
  const auto* body = BodyOf<CExecuteEventBody>(event);
  CCountry* target = body ? PayloadCountry(body->country) : nullptr;
  if (!target) return kConsumed;
  random = body->random & kPositiveMask;
  country = target;
  ResetSteps();
  recordName.clear();
  text2.clear();
  Prepare();
  BuildEventTexts();
  if (!applies) return kConsumed;
  fired = 1;
  // Every machine keeps the country's record alike.
  ArchiveEvent(*country, GetId(), description);
  PlaySounds();
  // Only the machine of the human player who leads the country shows it.
  if (IsLocalHuman(country)) ShowRandomEventMessage(*this);
  if (IsHost()) Apply();
  return kConsumed;
}

int CHistoricalEvent::HandleEvent(CQZEvent& event) {
  if (event.GetType() != CQZEVT_EXECUTE_EVENT) return kNotConsumed;
  const auto* body = BodyOf<CExecuteEventBody>(event);
  if (!body) return kConsumed;
  PlaySounds();
  random = body->random & kPositiveMask;
  country = PayloadCountry(body->country);
  ResetSteps();
  Prepare();
  BuildEventTexts();
  province = 0;
  if (!applies) return kConsumed;
  fired = 1;
  ArchiveWorldEvent(*this);
  AddLogLine(*this);
  if (auto post3 = GetMessageSlots().post3) {
    post3(kHistoricalEventMessage, static_cast<i32>(LocalPlayerCountryId()), GetName(), description, history);
  }
  // Every machine sets the flag; setting it twice changes nothing.
  Apply();
  return kConsumed;
}

void CHistoricalEvent::RunNow() {
  PlaySounds();
  ResetSteps();
  Prepare();
  BuildEventTexts();
  province = 0;
  if (!applies) return;
  if (country && country->GetCountryId() == LocalPlayerCountryId()) {
    if (auto post2 = GetMessageSlots().post2) {
      post2(kHistoricalEventMessage, static_cast<i32>(LocalPlayerCountryId()), GetName(), description);
    }
  }
  Apply();
}

}  // namespace qz

#include "country/object/Country.h"

#include "core/events/EventClasses.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "country/missions/CountryMission.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"

// The country's handlers until the rules of each arrive: nothing changes.
// Clock, loss, unit-deletion, game-event and leader-death handlers answer 0
// so that events for all receivers go on to the next country; every other
// handler answers 3. The clock's handlers are in CountryMonth.cpp.
namespace qz {
namespace {

// "RANEVENT" and "HISTEVENT".
constexpr u32 kRandomEventMessage = 4;
constexpr u32 kHistoricalEventMessage = 6;

void ShowGameEventNotice(u32 countryId, const CGameEventNotice& notice) {
  const MessageSlots& slots = GetMessageSlots();
  const i32 id = static_cast<i32>(countryId);
  if (notice.eventClass == kGameEventClassRandom) {
    if (slots.post4) slots.post4(kRandomEventMessage, id, notice.name, notice.description, notice.effect, notice.history);
    return;
  }
  if (slots.post3) slots.post3(kHistoricalEventMessage, id, notice.name, notice.description, notice.history);
}

}  // namespace

int CCountry::IgnoreEvent(CQZEvent&) { return kConsumed; }




// Two event types each share one body through slots of their own, so that a
// subclass can answer them apart.
int CCountry::OnColonisationBounced(CQZEvent& event) { return OnSettlementBounced(event); }
int CCountry::OnTradePostBounced(CQZEvent& event) { return OnSettlementBounced(event); }
int CCountry::OnInviteAlliance(CQZEvent& event) { return OnAllianceQuestion(event); }
int CCountry::OnAskJoinAlliance(CQZEvent& event) { return OnAllianceQuestion(event); }

int CCountry::OnAskExtendLoan(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnOfferLoan(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnSendStatus(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnInviteToWarPact(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnDeclineWarPact(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnEcoTypeGoods(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnOfferAnnexation(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnAskShareExploration(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnProposal(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnDeclineShareExploration(CQZEvent& event) { return IgnoreEvent(event); }

// A game event that happened to this country, handed to it on every machine
// alike: the local player reads it, and every machine keeps it in the
// country's archive on the day it was due. An event that names no random or
// historical event is kept nowhere, on any machine, so the archives agree.
int CCountry::OnExecuteEvent(CQZEvent& event) {
  const auto* body = BodyOf<CExecuteEventBody>(event);
  const auto describe = GetCountryHooks().describeGameEvent;
  CGameEventNotice notice;
  if (!body || !describe || !describe(body->event, notice)) return kNotConsumed;
  if (notice.eventClass != kGameEventClassRandom && notice.eventClass != kGameEventClassHistorical) return kNotConsumed;
  if (GetCountryId() == LocalPlayerCountryId() && !IsComputerPlayer()) ShowGameEventNotice(GetCountryId(), notice);
  const CGameDate& due = event.GetBody()->due;
  ArchiveGameEvent(due.IsDueNow() ? CurrentGameDate() : due, body->event);
  return kNotConsumed;
}

}  // namespace qz
// Rulers and leaders take their places: a ruler made by the host's leader
// manager, a ruler crowned from the country's table of rulers or made in
// play, leaders made, put at the head of a unit, and buried; an emperor
// elected.
#include <memory>
#include <string>

#include "core/events/CoreEvents.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "country/handlers/HandlerSupport.h"
#include "country/handlers/UnitHandlerBodies.h"
#include "country/handlers/UnitLifeHooks.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"
#include "country/rulers/Leader.h"
#include "country/rulers/Monarch.h"
#include "country/state/GlobalState.h"

namespace qz {
namespace {

constexpr u32 kNewMonarchMessage = 0;
constexpr u32 kNewMonarchOtherMessage = 8;
constexpr u32 kEmperorMessage = 99;
constexpr u32 kDiplomaticVictoryPoints = 3;
constexpr f32 kEmperorVictoryPoints = 50.0f;
constexpr i32 kGeneratedLeaderMonths = 12 * 12;

bool IsAfterGameStart() { return CurrentGameDate().DayNumber() > GlobalState().startDate.DayNumber(); }

// The local player hears of his own new ruler with the events of the reign
// to come; of another's with the names of country and ruler.
void AnnounceNewRuler(const CCountry& country) {
  const auto post = GetMessageSlots().post3;
  if (!post || LocalPlayerCountryId() == 0) return;
  const i32 subject = static_cast<i32>(country.GetCountryId());
  const char* ruler = country.GetRulerName() ? country.GetRulerName() : "";
  if (country.GetCountryId() == LocalPlayerCountryId()) {
    const auto names = GetUnitLifeHooks().monarchEventNames;
    const std::string events = names ? names(country.GetMonarchId()) : std::string();
    post(kNewMonarchMessage, subject, "", ruler, events);
  } else {
    post(kNewMonarchOtherMessage, subject, country.GetName(), ruler, country.GetName());
  }
}

}  // namespace

int CCountry::OnCreateMonarch(CQZEvent& event) {
  const auto* body = BodyOf<CCreateMonarchBody>(event);
  if (!body) return kConsumed;
  // The host made this ruler itself and crowned it then.
  if (monarch && monarch->Leader().GetId() == body->leader) return kConsumed;
  auto ruler = std::make_unique<CGeneratedMonarch>();
  monarch.reset();
  ruler->SetFromEvent(*body);
  ruler->Leader().SetOwner(this);
  monarch = std::move(ruler);
  return kConsumed;
}

int CCountry::OnActivateMonarch(CQZEvent& event) {
  const auto* body = BodyOf<CAccessionBody>(event);
  if (!body) return kConsumed;
  CLeader* leader = LeaderFromId(CObjectId(static_cast<u16>(body->leaderKind), body->leaderNumber));
  CMonarch* record = leader ? MonarchOf(leader) : nullptr;
  if (!record) return kConsumed;
  // Only a ruler still waiting in this country's table takes the throne.
  std::unique_ptr<CHistoricalMonarch> crowned = monarchTable.Release(record);
  if (!crowned) return kConsumed;
  if (const auto drop = GetLeaderHooks().dropSuccession; drop && monarch) drop(*monarch);
  monarch = std::move(crowned);
  monarch->Leader().SetOwner(this);
  if (auto schedule = GetUnitLifeHooks().scheduleMonarchEvents) schedule(*this, GetMonarchId());
  const bool afterStart = IsAfterGameStart();
  if (major && afterStart) AnnounceNewRuler(*this);
  if (IsHost() && IsEmperor() && afterStart) GlobalState().ElectEmperor();
  return kConsumed;
}

int CCountry::OnCreateLeader(CQZEvent& event) {
  const auto* body = BodyOf<CCreateLeaderBody>(event);
  if (!body || LeaderFromId(body->leader)) return kConsumed;
  auto leader = std::make_unique<CGeneratedLeader>();
  leader->InitFromEvent(*body);
  leader->SetOwner(this);
  if (auto keep = GetUnitLifeHooks().keepCreatedLeader) keep(std::move(leader));
  return kConsumed;
}

int CCountry::OnActivateLeader(CQZEvent& event) {
  const auto* body = BodyOf<CLeaderToUnitBody>(event);
  CLeader* leader = body ? LeaderFromId(body->leader) : nullptr;
  // Only a leader of this country takes command here.
  if (!leader || leader->GetOwner() != this) return kConsumed;
  const UnitLifeHooks& hooks = GetUnitLifeHooks();
  const bool historical = leader->IsHistorical();
  const CObjectId leaderId = leader->GetId();
  const u32 category = leader->category;
  CUnitFacts facts;
  CNamedObject* unit = FindUnitWithFacts(body->unit, facts);
  if (unit && !facts.deleted) {
    std::unique_ptr<CHistoricalLeader> owned = historical ? leaderTable.Release(leader) : nullptr;
    if (owned && hooks.adoptUnitLeader) {
      hooks.adoptUnitLeader(unit, std::move(owned));
    } else if (hooks.addUnitLeader) {
      hooks.addUnitLeader(unit, leaderId);
    }
    if (historical && facts.unfinished && hooks.finishUnitNow) hooks.finishUnitNow(unit);
  }
  if (historical) {
    leaderTable.Remove(leader);
  } else {
    CGameDate end = CurrentGameDate();
    end.AddMonths(kGeneratedLeaderMonths);
    leader->endDate = end;
    auto kill = std::make_unique<CPayloadEvent<COneIdBody>>(CQZEVT_KILL_LEADER, CountryId(GetCountryId()));
    kill->Body().id = leaderId;
    PostEventAt(std::move(kill), end);
  }
  if (category == leader_category::kConquistador || category == leader_category::kExplorer) AddColonists(1.0f);
  return kConsumed;
}

int CCountry::OnKillLeader(CQZEvent& event) {
  const auto* body = BodyOf<COneIdBody>(event);
  CLeader* leader = body ? LeaderFromId(body->id) : nullptr;
  // A ruler's own person is succeeded, never killed here.
  if (!leader || leader->monarch) return kNotConsumed;
  std::unique_ptr<CLeader> owned;
  if (auto release = GetUnitLifeHooks().releaseLeader) owned = release(leader);
  if (!owned) leaderTable.Remove(leader);
  return kNotConsumed;
}

int CCountry::OnNewEmperor(CQZEvent&) {
  GlobalState().emperor = GetCountryId();
  if (const auto post = GetMessageSlots().post3At; post && LocalPlayerCountryId() != 0) {
    const i32 goTo = handlers::CapitalToGoTo(*this);
    post(kEmperorMessage, static_cast<i32>(GetCountryId()), "", GetRulerName() ? GetRulerName() : "", GetName(), goTo);
  }
  baseVictoryPoints.Add(kDiplomaticVictoryPoints, kEmperorVictoryPoints);
  return kConsumed;
}

}  // namespace qz

// Plugs the global state and the diplomatic records into the hooks of the
// areas built before them.
#include <algorithm>

#include "core/events/EventClasses.h"
#include "core/events/Router.h"
#include "core/keywords/ValueNode.h"
#include "core/saves/SaveGameHooks.h"
#include "core/time/GameClock.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/rulers/CountryReligion.h"
#include "country/state/GlobalState.h"
#include "world/provinces/ProvinceServices.h"

namespace qz {
namespace {

int GlobalStateEvent(CQZEvent& event) { return GlobalState().HandleEvent(event); }

int ReadGlobalData(CStatementReader& reader) { return GlobalState().Read(reader); }

int WriteGlobalData(const SectionEmit& emit) { return emit(GlobalState().Write()); }

CGameDate StartDate() { return GlobalState().startDate; }

// The rules of a day, once its dated events have run: countries by id, then
// the alliances in their list's order; the same on every machine and
// whatever number of days a frame carries.
void DateDone() {
  for (u32 id = 1; id < kCountrySlots; ++id) {
    if (CCountry* country = GetCountry(id)) country->OnDateDone();
  }
  CFixedBodyEvent tick(CQZEVT_TIMER_TICK_LOOP, IdAll);
  DiplomacyLists().alliances.OfferEvent(tick);
  if (const auto local = GetGlobalStateHooks().localPlayerDayDone) local();
}

// The host's end of a day: each country's tick loop by id (its missions, the
// pirates), then the world's checks. What they decide reaches the clients
// after the host's day mark, where they take it too.
void DayEnded() {
  CFixedBodyEvent tick(CQZEVT_TIMER_TICK_LOOP, IdAll);
  for (u32 id = 1; id < kCountrySlots; ++id) {
    if (CCountry* country = GetCountry(id)) country->OnTickLoop(tick);
  }
  if (const auto checks = GetGlobalStateHooks().worldDayChecks) checks();
}

bool AtWarWith(const CCountry* country, u32 otherId) { return country && country->IsAtWarWith(otherId); }

bool OnSameSide(const CCountry* country, u32 otherId) { return country && country->IsOnSameSide(otherId); }

void Erase(std::vector<u32>& ids, u32 id) { std::erase(ids, id); }

// An annexed country leaves its alliances and war sides, its enemies make
// peace with it, and its peace offers go.
void LeaveDiplomacy(u32 countryId) {
  CDiplomacyLists& lists = DiplomacyLists();
  EachInList<CAlliance>(lists.alliances, [&](CAlliance& a) {
    a.members.Remove(countryId);
    Erase(a.calledToArms, countryId);
  });
  EachInList<CWar>(lists.wars, [&](CWar& war) {
    for (CAlliance* side : {war.attackers.get(), war.defenders.get()}) {
      if (!side) continue;
      side->members.Remove(countryId);
      Erase(side->calledToArms, countryId);
    }
  });
  std::vector<CPeaceOffer*> offers;
  EachInList<CPeaceOffer>(lists.peace, [&](CPeaceOffer& o) {
    if (o.Names(countryId)) offers.push_back(&o);
  });
  for (CPeaceOffer* offer : offers) lists.peace.RemoveAndDelete(offer);
  for (u32 id = 0; id < kCountrySlots; ++id) {
    CCountry* country = GetCountry(id);
    if (!country || !country->relations) continue;
    country->relations->At(countryId)->atWar = 0;
    if (id == countryId)
      for (u32 other = 0; other < kCountrySlots; ++other) country->relations->At(other)->atWar = 0;
  }
}

}  // namespace

void InstallGlobalState() {
  GetRouterHooks().globalState = &GlobalStateEvent;
  GetSaveGameHooks().readGlobalData = &ReadGlobalData;
  GetSaveGameHooks().writeGlobalData = &WriteGlobalData;
  GetClockHooks().startDate = &StartDate;
  GetClockHooks().dateDone = &DateDone;
  GetClockHooks().dayEnded = &DayEnded;
  GetProvinceServices().isAtWarWith = &AtWarWith;
  GetProvinceServices().isOnSameSide = &OnSameSide;
  GetReligionHooks().isFantasyMode = &IsFantasyMode;
  GetCountryHooks().rebuildRelationFlags = &RecomputeRelationFlags;
  GetCountryHooks().leaveDiplomacy = &LeaveDiplomacy;
}

}  // namespace qz

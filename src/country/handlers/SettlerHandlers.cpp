// Colonists and traders: sent (paid and scheduled on the host, marked on the
// map everywhere), arriving, founding or growing a colony or trading post,
// failing and bouncing back; the founding operations themselves.
#include <algorithm>
#include <memory>
#include <utility>

#include "core/base/GameRand.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "country/blocks/CountryMecenats.h"
#include "country/handlers/HandlerSupport.h"
#include "country/missions/CountryMission.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/province/COTList.h"
#include "country/province/Territory.h"
#include "country/state/GlobalState.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Discoveries.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/rules/Mecenat.h"
#include "world/settlements/City.h"
#include "world/settlements/Construction.h"
#include "world/settlements/TradingPost.h"

namespace qz {
namespace {

// Carries colonists and traders from departure to settlement as a chain of events sharing one body
// layout. SendSettlerJourney charges the country, records the journey and, on the host, posts an
// end already fixed as arrival or failure. On arrival the journey record and map figure go on
// every machine, then the host alone routes either the founding event or a bounce. The founding
// handlers take the province over, create or grow the settlement once per settler, and finish in
// AfterSettling.
constexpr u32 kExpenseColonist = 5;
constexpr u32 kExpenseTrader = 6;
constexpr f32 kColonistsPerArrival = 100.0f;
// The population must be strictly above this after the newcomers are counted; see GrowColony.
constexpr f32 kNativesJoinAbove = 600.0f;
constexpr i32 kColonisedForGood = 9999;
constexpr u32 kOwnerAgentsA = 22;
constexpr u32 kOwnerAgentsB = 23;
constexpr u32 kFirstColonyKinds = 4;   // establishments 1..4: colonies
constexpr u32 kFirstPostKinds = 5;     // establishments 5..7: trading posts
constexpr f32 kFirstEstablishmentPoints = 5.0f;
constexpr u32 kEuropeContinent = 2;
constexpr u32 kDeathmatchGame = 2;
constexpr u32 kColonialRivalryEvent = 1101;
constexpr CObjectId kSettlerEventExecutor{2, 7};

// What differs between colonists and traders on the road: the expense category, the two possible
// end events, the construction entry and the look of the figure. Both kinds share the code of
// SendSettlerJourney.
struct SettlerJourneyKind {
  u32 expense;
  u32 arrival;
  u32 failure;
  i32 construction;
  bool traders;
};

constexpr SettlerJourneyKind kColonistJourney{kExpenseColonist, CQZEVT_COLONIST_ARRIVED, CQZEVT_COLONISATION_FAILED,
                                              CConstruction::kColony, false};
constexpr SettlerJourneyKind kTraderJourney{kExpenseTrader, CQZEVT_TRADER_ARRIVED, CQZEVT_ESTABLISH_TRADEPOST_FAILED,
                                            CConstruction::kTradingPost, true};

// The marker's id travels split over two words of the body, its kind in c and its number in d. The
// same pair identifies the journey record when the end event arrives.
CObjectId MarkerOf(const CSendColonistBody& body) {
  CObjectId id;
  id.kind = static_cast<u16>(body.c);
  id.id = body.d;
  return id;
}

// The same body under another type, addressed to the country.
std::unique_ptr<CSendColonistEvent> SettlerFollowUp(u32 type, const CCountry& country, const CSendColonistBody& body) {
  // Only a to d are carried on: count, province and marker. The date, price and outcome of the
  // send are not, so handlers of follow-up events must not rely on them.
  return std::make_unique<CSendColonistEvent>(type, CountryId(country.GetCountryId()), body.a, body.b, body.c, body.d);
}

void RemoveJourneyMarker(const CCountry& country, u32 provinceId) {
  RemoveLocalFigure(country.GetCountryId(), provinceId);
}

// The journey record leaves the country when its end arrives.
void ForgetJourney(CCountry& country, u32 type, u32 provinceId, const CObjectId& marker) {
  // Type, province and marker must all agree, because several journeys may head for the same
  // province. Only the first match is erased, and no match is no error.
  auto& list = country.journeys;
  const auto found = std::find_if(list.begin(), list.end(), [&](const CCountry::CJourney& j) {
    return j.type == type && j.province == provinceId && j.marker == marker;
  });
  if (found != list.end()) list.erase(found);
}

void SendSettlerJourney(CCountry& country, CQZEvent& event, const SettlerJourneyKind& kind) {
  const CSendColonistBody* body = BodyOf<CSendColonistBody>(event);
  if (!body || !IsMapProvince(body->b)) return;
  const CObjectId self = CountryId(country.GetCountryId());
  // The outcome was settled before the send was routed: 1 means arrival, any other value failure.
  // Machines therefore agree on it without rolling here.
  const u32 endType = body->unused48 == 1 ? kind.arrival : kind.failure;
  // Every machine takes the colonist and the price from the send the host
  // routed to all; only the journey's end is the host's to post.
  RouteNow(std::make_unique<CPlainEvent>(CQZEVT_USE_COLONIST, self));
  handlers::RouteMoneyNow(country, CQZEVT_LOSEMONEY, handlers::WholeAmount(body->value), kind.expense);
  // Posted by the host alone, since the event goes to every machine; if each one posted it, the
  // end would arrive several times.
  if (IsHost()) PostEventEverywhereAt(SettlerFollowUp(endType, country, *body), body->date);
  const CObjectId marker = MarkerOf(*body);
  // The record stores the end event's type, not the send's, because ForgetJourney compares it with
  // the type of the event that ends the journey.
  country.journeys.push_back({endType, body->b, body->date, static_cast<i32>(body->a), marker});
  country.ScheduleConstructionEnd(kind.construction, body->b, body->date, 1, 0, 0, marker);
  const CGameDate today = CurrentGameDate();
  // The figure needs the length of the journey, passed as a date counted from day 0. Leaving on
  // day 1000 to arrive on day 1030 gives 30; an arrival already past gives 0 instead of a negative
  // length.
  const i32 days = std::max(body->date.DayNumber() - today.DayNumber(), 0);
  auto figure = std::make_unique<CMecenat>(country.GetCountryId(), static_cast<u32>(country.capital), body->b,
                                           CGameDate::FromDayNumber(days), body->unused48 == 1, kind.traders);
  figure->id = marker;
  AddLocalFigure(std::move(figure));
  country.RefreshWindows();
}

// The settler arrived: the marker goes everywhere, the host decides.
void SettlerArrives(CCountry& country, CQZEvent& event, bool trader) {
  const CSendColonistBody* body = BodyOf<CSendColonistBody>(event);
  if (!body) return;
  ForgetJourney(country, event.GetType(), body->b, MarkerOf(*body));
  RemoveJourneyMarker(country, body->b);
  // The record and the figure are cleared above this test so that it happens on every machine.
  // Past it, only the host goes on, so a single decision is routed to all.
  if (!IsHost() || !IsMapProvince(body->b)) return;
  const CProvince& province = GetProvince(body->b);
  // The owner is looked at on arrival, not at departure: a province taken by another country
  // during the journey makes the settlers bounce.
  const bool free = province.owner == nullptr || province.owner == &country;
  u32 next = 0;
  if (trader) {
    // A trader also needs a province without a city. In the country's own province with a city, a
    // colonist goes on to colonise while a trader bounces.
    next = free && province.city == nullptr ? CQZEVT_ESTABLISH_TRADEPOST : CQZEVT_ESTABLISH_TRADEPOST_BOUNCED;
  } else {
    next = free ? CQZEVT_COLONISE : CQZEVT_COLONISATION_BOUNCED;
  }
  RouteEventEverywhereNow(SettlerFollowUp(next, country, *body));
}

// With godMode at 1 each settler counts twice: one colonist sent to empty land founds a colony of
// 100 and then grows it by another 100.
i32 ArrivalCount(const CCountry& country, const CSendColonistBody& body) {
  const i32 count = static_cast<i32>(body.a);
  return country.godMode == 1 ? count * 2 : count;
}

// The loss is counted per neighbouring land province, not per country: an owner of three of them
// loses 3 points. The founding loops call this once per settler, so two settlers cost that owner
// 6.
void LowerNeighbourRelations(CCountry& country, const CProvince& province) {
  const CProvinceNeighbours& neighbours = province.Neighbours();
  for (int i = 0; i < neighbours.GetLandCount(); ++i) {
    const u32 id = neighbours.At(i).provinceId;
    if (!IsMapProvince(id)) continue;
    const CCountry* owner = GetProvince(id).owner;
    if (owner && owner != &country) country.ChangeRelation(owner->GetCountryId(), -1.0f);
  }
}

void AddEstablishmentPoints(CCountry& country, const CProvince& province, u32 first, u32 last) {
  CEstablishments* records = GlobalState().establishments.get();
  if (!records) return;
  // The record is updated whether or not points follow; they are given only when the number
  // returned lies between first and last, both included.
  const u32 made = records->Update(province);
  if (made >= first && made <= last) country.baseVictoryPoints.Add(kVpEstablishment, kFirstEstablishmentPoints);
}

// Needs an existing city. The newcomers are added before natives are considered: with natives at
// 3, a city of 500 reaches 600 and nothing more happens, while one of 600 reaches 700, takes in 3
// * 100 and ends at 1000 with no natives left.
void GrowColony(CCountry& country, CProvince& province) {
  CCity& city = *province.city;
  city.SetPopulation(city.GetPopulation() + kColonistsPerArrival);
  if (province.natives > 0 && city.GetPopulation() > kNativesJoinAbove) {
    city.SetPopulation(city.GetPopulation() + kColonistsPerArrival * static_cast<f32>(province.natives));
    province.SetNatives(0);
    // When natives join, the province keeps its religion; otherwise it takes the state religion of
    // the settling country.
    return;
  }
  province.religion = static_cast<i32>(country.religion.stateReligion);
}

// What a settlement arriving changes around it: territories, exile, the
// player's view, the computer players and the victory progress.
void AfterSettling(CCountry& country, CProvince& province, CCountry* oldOwner, i32 progress) {
  // Also when the country grows its own colony: the province went to the
  // end of its owned list, whose order the territories follow.
  UpdateTerritoriesOnOwnerChange(province, &country, oldOwner, true);
  // Only the armies standing in the settled province can have lost or won
  // the right to be there.
  if (const auto update = GetProvinceServices().updateExiled) update(province);
  handlers::RecolourMap();
  country.NotifyInterface();
  SetMapDirty();
  country.RefreshWindows();
  if (auto notify = GetProvinceServices().notifyAgents) {
    notify(static_cast<int>(kOwnerAgentsA), &country, province.provinceId);
    notify(static_cast<int>(kOwnerAgentsB), &country, province.provinceId);
  }
  country.lastSettledProvince = province.provinceId;
  // Kind 2 is updated for either sort of settlement, then the kind given by the caller: 5 for a
  // colony, 6 for a trading post.
  country.UpdateVictoryProgress(2);
  country.UpdateVictoryProgress(progress);
}

bool CatholicPower(u32 id) {
  const CCountry* c = GetCountry(id);
  return c && (c->religion.stateReligion == 3 || c->religion.stateReligion == 2);
}

// A colony far from Europe may stir the catholic powers' rivalry.
void MaybeStirColonialRivalry(const CCountry& country, const CProvince& province) {
  if (!IsHost()) return;
  const auto gameType = GetCountryHooks().gameType;
  if (gameType && gameType() == kDeathmatchGame) return;
  if (province.continent == static_cast<i32>(kEuropeContinent)) return;
  const auto flag = GetProvinceServices().eventFlag;
  if (flag && flag(0)) return;
  static constexpr u32 kPowers[] = {8, 5, 46};
  for (u32 id : kPowers) {
    // One failure ends the matter: all three powers must exist with state religion 2 or 3, and the
    // settling country must not be one of them.
    if (!CatholicPower(id) || country.GetCountryId() == id) return;
  }
  auto event = std::make_unique<CPayloadEvent<CExecuteEventBody>>(CQZEVT_EXECUTE_EVENT, kSettlerEventExecutor);
  event->Body().event = CObjectId{7, kColonialRivalryEvent};
  // Rolled on the host only, since other machines returned at the top, and carried in the event's
  // body.
  event->Body().random = static_cast<u32>(LocalRoll());
  PostEventNow(std::move(event));
}

}  // namespace

// Makes a post at level 1 and hands it to the country's list. It sets the controller but not the
// owner, so OnEstablishTradePost changes the owner before calling it.
void CCountry::CreateTradingPost(u32 provinceId) {
  if (!IsMapProvince(provinceId)) return;
  NotifyInterface();
  auto* post = new CTradingPost;
  post->SetLevel(1.0f);
  CProvince& province = GetProvince(provinceId);
  province.SetController(this);
  post->SetLocation(provinceId);
  tradingPosts.AddTail(post);
  SetMapDirty();
  handlers::RecomputeEveryCountry();
  CentresOfTrade().AssignProvince(provinceId);
  if (IsHost() && GetCountryHooks().nameNewSettlement) GetCountryHooks().nameNewSettlement(*this, post);
}

// Founds a city of 100 people. Owner and religion are left to the caller: OnColonise changes the
// owner before the call and sets the religion after it.
void CCountry::CreateColony(u32 provinceId) {
  if (!IsMapProvince(provinceId)) return;
  NotifyInterface();
  auto* city = new CCity;
  city->SetPopulation(kColonistsPerArrival);
  city->SetLocation(provinceId);
  cities.AddTail(city);
  city->RefreshSprites();
  CProvince& province = GetProvince(provinceId);
  province.SetController(this);
  handlers::RecomputeEveryCountry();
  CentresOfTrade().AssignProvince(provinceId);
  // A port sea zone of 0 means there is none to discover.
  if (province.portSeaZone != 0) DiscoverProvince(countryId_, province.portSeaZone);
  SetMapDirty();
  // The province's second name is given on every machine first, so it cannot overwrite a name the
  // host's hook sets afterwards.
  city->SetName(province.secondName.data());
  if (IsHost() && GetCountryHooks().nameNewSettlement) GetCountryHooks().nameNewSettlement(*this, city);
}

int CCountry::OnSendColonist(CQZEvent& event) {
  SendSettlerJourney(*this, event, kColonistJourney);
  return kConsumed;
}

int CCountry::OnSendTrader(CQZEvent& event) {
  SendSettlerJourney(*this, event, kTraderJourney);
  return kConsumed;
}

int CCountry::OnColonistArrived(CQZEvent& event) {
  SettlerArrives(*this, event, false);
  return kConsumed;
}

int CCountry::OnTraderArrived(CQZEvent& event) {
  SettlerArrives(*this, event, true);
  return kConsumed;
}

int CCountry::OnColonise(CQZEvent& event) {
  const CSendColonistBody* body = BodyOf<CSendColonistBody>(event);
  if (!body || !IsMapProvince(body->b)) return kConsumed;
  CProvince& province = GetProvince(body->b);
  colonialAttempts = kColonisedForGood;
  province.unnamedByte = 0;  // no longer under construction
  // Read before ChangeOwner replaces it; AfterSettling needs the former owner, which is null for
  // unowned land.
  CCountry* oldOwner = province.owner;
  province.ChangeOwner(this);
  const i32 n = ArrivalCount(*this, *body);
  for (i32 i = 0; i < n; ++i) {
    // Tested afresh for each settler: the first may found the colony and the next ones then grow
    // it. The founding points are therefore added once, not once per settler.
    if (province.city == nullptr) {
      CreateColony(province.provinceId);
      province.religion = static_cast<i32>(religion.stateReligion);
      baseVictoryPoints.Add(kVpEstablishment, 0.8f);
      AddEstablishmentPoints(*this, province, 1, kFirstColonyKinds);
    } else {
      GrowColony(*this, province);
    }
    LowerNeighbourRelations(*this, province);
  }
  AfterSettling(*this, province, oldOwner, 5);
  MaybeStirColonialRivalry(*this, province);
  return kConsumed;
}

int CCountry::OnEstablishTradePost(CQZEvent& event) {
  const CSendColonistBody* body = BodyOf<CSendColonistBody>(event);
  if (!body || !IsMapProvince(body->b)) return kConsumed;
  CProvince& province = GetProvince(body->b);
  province.unnamedByte = 0;
  CCountry* oldOwner = province.owner;
  province.ChangeOwner(this);
  const i32 n = ArrivalCount(*this, *body);
  for (i32 i = 0; i < n; ++i) {
    if (province.tradingPost == nullptr) {
      CreateTradingPost(province.provinceId);
      baseVictoryPoints.Add(kVpEstablishment, 0.4f);
      AddEstablishmentPoints(*this, province, kFirstPostKinds, kEstablishmentCount);
    } else {
      // Each settler after the founding adds one level: three traders on empty land leave a post
      // at level 1 + 1 + 1 = 3.
      province.tradingPost->SetLevel(province.tradingPost->GetLevel() + 1.0f);
    }
    LowerNeighbourRelations(*this, province);
  }
  AfterSettling(*this, province, oldOwner, 6);
  return kConsumed;
}

int CCountry::OnColonisationFailed(CQZEvent& event) {
  if (const CSendColonistBody* body = BodyOf<CSendColonistBody>(event)) {
    ForgetJourney(*this, event.GetType(), body->b, MarkerOf(*body));
    RemoveJourneyMarker(*this, body->b);
  }
  // Counted even when the body cannot be read. A failed trader, handled below, does not raise this
  // count.
  ++colonialAttempts;
  return kConsumed;
}

int CCountry::OnTradePostFailed(CQZEvent& event) {
  if (const CSendColonistBody* body = BodyOf<CSendColonistBody>(event)) {
    ForgetJourney(*this, event.GetType(), body->b, MarkerOf(*body));
    RemoveJourneyMarker(*this, body->b);
  }
  return kConsumed;
}

int CCountry::OnSettlementBounced(CQZEvent& event) {
  // The settlers go back to the country's stock by the count sent, without the godMode doubling.
  // The price paid at departure is not returned here.
  if (const CSendColonistBody* body = BodyOf<CSendColonistBody>(event)) AddColonists(static_cast<f32>(body->a));
  return kConsumed;
}

// Rebuilds the end event from the journey record, with the same four words SettlerFollowUp would
// give it, so ForgetJourney can match it on arrival. There is no host test in here, unlike in
// SendSettlerJourney, so calling it on several machines would post the end several times.
void CCountry::PostJourneyEnd(const CJourney& journey) const {
  auto event = std::make_unique<CSendColonistEvent>(journey.type, CountryId(countryId_), static_cast<u32>(journey.count),
                                                    journey.province, journey.marker.kind, journey.marker.id);
  PostEventEverywhereAt(std::move(event), journey.arrival);
}

}  // namespace qz

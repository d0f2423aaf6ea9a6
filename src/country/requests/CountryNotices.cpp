// The requests and notices a country addresses to countries, applied by the
// receiving country on every machine: colonists, traders and merchants,
// armies and fleets, loans offered, gifts, alliances made, war pacts,
// exploration shared, grants, casus belli and the diplomat's use.
#include <algorithm>
#include <vector>

#include "core/base/GameRand.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "country/economy/Loan.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryPredicates.h"
#include "country/province/CentreOfTrade.h"
#include "country/requests/RequestBodies.h"
#include "country/requests/RequestPosting.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {

using requests::NewRequest;

namespace {

// The two expense categories of the CQZEVT_LOSEMONEY bodies below. The category field is not
// always one of these: a CQZEVT_SENDGIFT body carries the giver's country id there.
constexpr u32 kExpenseLoanGiven = 12;
constexpr u32 kExpenseGiftGiven = 14;
// The settlers' farewell, heard by the player who sends them.
constexpr i32 kSettlersLeaveSound = 56;

// The hook may be unset, so it is tested before the call, and only the country of the local player
// makes the sound.
void PlaySettlersLeave(const CCountry& country) {
  auto play = GetCountryHooks().playEffect;
  if (play && country.IsLocalPlayer()) play(kSettlersLeaveSound);
}

// A journey's offset as a number of days.
i32 JourneyDays(const CGameDate& offset) { return offset.DayNumber(); }

// A set cot pointer is not enough: the centre must also name this very province as its own. The
// range test comes first so that GetProvince is only asked for map provinces.
bool HostsCentre(u32 provinceId) {
  if (!IsMapProvince(provinceId)) return false;
  const CProvince& province = GetProvince(provinceId);
  return province.cot && province.cot->provinceId == provinceId;
}

// A colonist's or trader's journey: the price, the arrival, and on the host
// the roll of its chance; a failed roll may bring the natives down on the
// settlers, posted before the journey itself.
void SendSettler(u32 type, u32 countryId, u32 provinceId, f64 price, const CGameDate& offset, i32 chance) {
  auto event = std::make_unique<CSendColonistEvent>(type, requests::Own(countryId), 1, provinceId, 0, 0);
  CSendColonistBody& body = event->Body();
  // The journey gets its own id before any roll is made, so a journey that fails carries one as
  // well.
  const CObjectId journey = NewObjectId();
  body.c = journey.kind;
  body.d = journey.id;
  body.value = static_cast<f32>(price);
  body.unused48 = 1;  // the outcome byte: arrives and settles
  const i32 days = JourneyDays(offset);
  const CGameDate today = CurrentGameDate();
  // A client's roll is the host's: it runs the request again when it arrives.
  if (!IsTutorialGame() && IsHost() && LocalRoll() % 100 > chance) {
    // Reached only when the remainder is above the chance: with a chance of 60, a remainder of 60
    // still settles and 61 fails. The tutorial and the client tests stand before the roll, so
    // neither draws a number and the byte stays 1 there.
    body.unused48 = 0;
    const i32 tolerance = GetProvince(provinceId).tolerance;
    // A second, separate roll that only a failed journey makes. A tolerance of 3 brings the attack
    // on remainders below 30, a tolerance of 10 on every one.
    if (LocalRoll() % 100 < 10 * tolerance) {
      auto attack = NewRequest<CSimpleBody>(CQZEVT_REQUEST_NATIVE_ATTACK, kNativesHostId);
      attack->Body().value = provinceId;
      CGameDate when = today;
      // Counted from today, like the arrival, plus 2 to 5 days: a journey of 30 days puts the
      // attack 32 to 35 days ahead, so it falls after the settlers are due.
      when.AddDays(days + 2 + LocalRoll() % 4);
      PostEventHostOrRemoteAt(std::move(attack), when);
    }
  }
  // The offset is a length of time and not a calendar date, so it is added to today to give the
  // arrival.
  body.date = today;
  body.date.AddDays(days);
  // The body lives inside the event, so every field has to be filled in before the event is moved
  // away here.
  requests::RouteOwnRequest(std::move(event));
}

}  // namespace

// Nothing is heard or sent when the country may not send a colonist. The price, the offset and the
// chance are worked out now and handed to SendSettler, so the journey keeps the terms of the day
// it set out.
void CCountry::SendColonist(u32 provinceId) {
  if (!CanSendColonist(provinceId)) return;
  PlaySettlersLeave(*this);
  SendSettler(CQZEVT_SEND_COLONIST, countryId_, provinceId, GetColonistCost(provinceId),
              GetColonistArrivalDate(provinceId), GetColonisationChance(provinceId));
}

// The same path as SendColonist, with the trading post's price, chance and travel time; the event
// type tells the two journeys apart.
void CCountry::SendTrader(u32 provinceId) {
  if (!CanSendTrader(provinceId)) return;
  PlaySettlersLeave(*this);
  SendSettler(CQZEVT_SEND_TRADER, countryId_, provinceId, GetTradingPostCost(provinceId),
              GetTraderArrivalDate(provinceId), GetTradingPostChance(provinceId));
}

// Efficiency and stability lose any fraction before the sum. A whole step of efficiency is worth
// 50 points, one of stability 5 and one of the monarch's skill 3: efficiency 0, stability 1 and
// skill 5 give 5 * (10 + 1) + 15 = 70. The clamp leaves every merchant some chance to fail and
// some to succeed.
i32 CCountry::GetMerchantChance() const {
  const i32 efficiency = static_cast<i32>(GetTradeEfficiency());
  const i32 stability = static_cast<i32>(GetStability());
  const i32 chance = 5 * (10 * (efficiency + 1) + stability) + 3 * GetMonarchAdm();
  return std::clamp(chance, 1, 99);
}

// Besides the general permission, the province must itself be the seat of a centre of trade.
void CCountry::SendMerchant(u32 provinceId) {
  if (!CanSendMerchant(provinceId) || !HostsCentre(provinceId)) return;
  auto event = NewRequest<CMerchantBody>(CQZEVT_SEND_MERCHANT, requests::Own(countryId_));
  CMerchantBody& body = event->Body();
  body.count = 1;
  body.province = provinceId;
  // As with the settlers, the arrival getter returns an offset, which Plus turns into a date.
  body.arrival.date = CurrentGameDate().Plus(GetMerchantArrivalDate(provinceId));
  body.price = static_cast<f32>(GetMerchantCost(provinceId));
  body.success = 1;
  // Only the host outside the tutorial rolls; elsewhere the 1 set above stands. An outcome of 2 or
  // more counts as success, anything lower as failure.
  if (!IsTutorialGame() && IsHost()) body.success = RollOutcome(GetMerchantChance()) >= 2 ? 1 : 0;
  requests::RouteOwnRequest(std::move(event));
}

void CCountry::RequestExceptionalTaxes() {
  requests::PostOwnRequest(std::make_unique<CPlainEvent>(CQZEVT_EXCEPTIONAL_TAXES, requests::Own(countryId_)));
}

// One call makes two events: the offer, addressed to the borrower with its due date, and the
// lender's payment, addressed to this country. A negative amount stops both, while zero lets both
// through.
void CCountry::OfferLoan(u32 borrower, i32 amount, u32 interest, const CGameDate& duration) {
  if (amount < 0) return;
  // A 32-bit float holds whole numbers exactly up to 16,777,216; a larger sum may be rounded, but
  // both events take the same converted value and so agree.
  const f32 money = static_cast<f32>(amount);
  const CGameDate expiry = CurrentGameDate().Plus(duration);
  requests::PostOwnRequest(
      std::make_unique<CLoanEvent>(CQZEVT_OFFERLOAN, CountryId(borrower), requests::Own(countryId_), money, interest,
                                   expiry, borrower));
  auto paid = NewRequest<CMoneyBody>(CQZEVT_LOSEMONEY, requests::Own(countryId_));
  paid->Body().amount = money;
  paid->Body().category = kExpenseLoanGiven;
  requests::PostFromHost(std::move(paid));
}

// Built like OfferLoan: the receiver's event and the giver's payment carry the same sum, and a
// negative amount makes neither.
void CCountry::SendGift(u32 other, i32 amount) {
  if (amount < 0) return;
  const f32 money = static_cast<f32>(amount);
  auto gift = NewRequest<CMoneyBody>(CQZEVT_SENDGIFT, CountryId(other));
  gift->Body().amount = money;
  gift->Body().category = countryId_;  // the giver
  requests::PostOwnRequest(std::move(gift));
  auto paid = NewRequest<CMoneyBody>(CQZEVT_LOSEMONEY, requests::Own(countryId_));
  paid->Body().amount = money;
  paid->Body().category = kExpenseGiftGiven;
  requests::RouteFromHost(std::move(paid));
}

void CCountry::CreateAlliance(u32 allianceType, u32 partner) {
  auto event = NewRequest<CCreateAllianceBody>(CQZEVT_CREATE_ALLIANCE, requests::Own(countryId_));
  // The id is chosen here and not by whoever handles the event, because the invitation below must
  // name the same alliance.
  const CObjectId alliance = NewObjectId();
  event->Body().alliance = alliance;
  event->Body().country = countryId_;
  event->Body().date.date = CurrentGameDate();
  event->Body().type = allianceType;
  requests::RouteOwnRequest(std::move(event));
  // Sent after the creation, since the invitation refers to the alliance by its id alone.
  RequestInviteAlliance(alliance, partner);
}

// The event goes to the invited country, so the body has to name the one that invites.
void CCountry::InviteToWarPact(const CObjectId& pact, u32 other) {
  auto event = NewRequest<CAllianceRequestBody>(CQZEVT_INVITE_TO_WARPACT, CountryId(other));
  event->Body().alliance = pact;
  event->Body().country = countryId_;
  requests::PostOwnRequest(std::move(event));
}

void CCountry::DeclineWarPact(u32 other) {
  requests::PostOwnRequest(std::make_unique<CPlainEvent>(CQZEVT_DECLINE_WARPACT, CountryId(other)));
}

namespace {

// Shared by the four exploration calls: the recipient is the event's address, the country named in
// the body is the other party.
std::unique_ptr<CPayloadEvent<CTwoWordBody>> ExplorationNotice(u32 type, const CObjectId& to, u32 country) {
  auto event = NewRequest<CTwoWordBody>(type, to);
  event->Body().first = country;
  event->Body().second = 1;
  return event;
}

}  // namespace

void CCountry::AskShareExploration(u32 other) {
  requests::PostOwnRequest(ExplorationNotice(CQZEVT_ASK_SHARE_EXPLORATION, CountryId(other), countryId_));
}
void CCountry::AcceptShareExploration(u32 other) {
  requests::PostOwnRequest(ExplorationNotice(CQZEVT_ACCEPT_SHARE_EXPLORATION, CountryId(other), countryId_));
}
void CCountry::DeclineShareExploration(u32 other) {
  requests::PostOwnRequest(ExplorationNotice(CQZEVT_DECLINE_SHARE_EXPLORATION, CountryId(other), countryId_));
}
// The roles are turned round here: the event is addressed to this country and the body names the
// one stolen from. It also goes out through PostFromHost, unlike the three calls above.
void CCountry::StealExploration(u32 other) {
  requests::PostFromHost(ExplorationNotice(CQZEVT_STEAL_EXPLORATION, requests::Own(countryId_), other));
}

// --- armies and fleets ---------------------------------------------------------------------

namespace {

// Used both for armies ordered by a country and for armies simply created; the callers differ in
// event type, agent and the way the event is sent.
std::unique_ptr<CPayloadEvent<CArmyBody>> ArmyEvent(u32 type, u32 countryId, const CObjectId& unit, u32 provinceId,
                                                     u32 infantry, u32 cavalry, u32 artillery, const CObjectId& agent) {
  auto event = NewRequest<CArmyBody>(type, requests::Own(countryId));
  CArmyBody& body = event->Body();
  body.province = provinceId;
  body.agent = agent;
  body.date.date = CurrentGameDate();
  body.army = unit;
  body.infantry = infantry;
  body.cavalry = cavalry;
  body.artillery = artillery;
  // Each event draws a new construction id, separate from the id of the unit, and the created
  // armies get one too.
  body.construction = NewObjectId();
  return event;
}

// The fleet's counterpart of ArmyEvent, with 16-bit ship counts.
std::unique_ptr<CPayloadEvent<CFleetBody>> FleetEvent(u32 type, u32 countryId, const CObjectId& unit, u32 provinceId,
                                                      u16 warships, u16 galleys, u16 transports,
                                                      const CObjectId& agent) {
  auto event = NewRequest<CFleetBody>(type, requests::Own(countryId));
  CFleetBody& body = event->Body();
  body.province = provinceId;
  body.agent = agent;
  body.date.date = CurrentGameDate();
  body.fleet = unit;
  body.warships = warships;
  body.galleys = galleys;
  body.transports = transports;
  body.construction = NewObjectId();
  return event;
}

}  // namespace

// An order for a province the country does not own is dropped without any notice to the caller.
void CCountry::BuildArmy(const CObjectId& unit, u32 provinceId, u32 infantry, u32 cavalry, u32 artillery,
                         const CObjectId& agent) {
  if (!OwnsProvince(provinceId)) return;
  requests::RouteOwnRequest(
      ArmyEvent(CQZEVT_BUILD_ARMY, countryId_, unit, provinceId, infantry, cavalry, artillery, agent));
}

void CCountry::BuildFleet(const CObjectId& unit, u32 provinceId, u16 warships, u16 galleys, u16 transports,
                          const CObjectId& agent) {
  if (!OwnsProvince(provinceId)) return;
  requests::RouteOwnRequest(
      FleetEvent(CQZEVT_BUILD_FLEET, countryId_, unit, provinceId, warships, galleys, transports, agent));
}

// Unlike BuildArmy, this does not ask who owns the province, so the caller must choose a fitting
// one. No agent is involved, hence the null id.
void CCountry::PostCreateArmy(const CObjectId& unit, u32 provinceId, u32 infantry, u32 cavalry, u32 artillery) {
  requests::RouteFromHost(
      ArmyEvent(CQZEVT_CREATE_ARMY, countryId_, unit, provinceId, infantry, cavalry, artillery, kNullId));
}

void CCountry::PostCreateFleet(const CObjectId& unit, u32 provinceId, u16 warships, u16 galleys, u16 transports) {
  requests::RouteFromHost(
      FleetEvent(CQZEVT_CREATE_FLEET, countryId_, unit, provinceId, warships, galleys, transports, kNullId));
}

// --- grants, god mode, windows, casus belli, diplomats -------------------------------------

void CCountry::SetGodMode(u8 flag) {
  const u32 type = flag > 0 ? CQZEVT_ENABLE_GODMODE : CQZEVT_DISABLE_GODMODE;
  requests::RouteFromHost(std::make_unique<CPlainEvent>(type, requests::Own(countryId_)));
}

// A plain event has no room for a number, so each colonist is an event of its own: a count of 3
// sends three, and zero or less sends none. The merchants and diplomats below work the same way.
void CCountry::GrantColonists(i32 count) {
  for (i32 i = 0; i < count; ++i) {
    requests::RouteFromHost(std::make_unique<CPlainEvent>(CQZEVT_GET_COLONIST, requests::Own(countryId_)));
  }
}

void CCountry::GrantMerchants(i32 count) {
  for (i32 i = 0; i < count; ++i) {
    requests::RouteFromHost(std::make_unique<CPlainEvent>(CQZEVT_GET_MERCHANT, requests::Own(countryId_)));
  }
}

void CCountry::GrantDiplomats(i32 count) {
  for (i32 i = 0; i < count; ++i) {
    requests::RouteFromHost(std::make_unique<CPlainEvent>(CQZEVT_GET_DIPLOMAT, requests::Own(countryId_)));
  }
}

void CCountry::RefreshWindows() { PostEventNow(std::make_unique<CPlainEvent>(CQZEVT_REFRESHWINDOWS, IdAll)); }

void CCountry::GiveCasusBelli(const std::vector<u32>& countries, u32 target) {
  CGameDate until = CurrentGameDate();
  // Moved on once, before the loop, so every country in the list gets the same end date, one year
  // from today.
  until.AddYears(1);
  for (u32 country : countries) {
    auto event = NewRequest<CCasusBelliBody>(CQZEVT_GIVECB, CountryId(country));
    event->Body().until.date = until;
    event->Body().against = CountryId(target);
    event->Body().permanent = 1;
    RouteNow(std::move(event));
  }
}

// Takes over the caller's event and sends it last, after the diplomat's use and the new send date,
// both addressed to this country.
void CCountry::UseDiplomat(std::unique_ptr<CQZEvent> event, u32 target) {
  RouteEventEverywhereNow(std::make_unique<CPlainEvent>(CQZEVT_USE_DIPLOMAT, requests::Own(countryId_)));
  auto next = NewRequest<CSendDateBody>(CQZEVT_SET_SEND_DATE, requests::Own(countryId_));
  next->Body().target = target;
  next->Body().date.date = CurrentGameDate();
  // The date kept for this target is a month after today, not the day of sending.
  next->Body().date.date.AddMonths(1);
  RouteEventEverywhereNow(std::move(next));
  RouteEventEverywhereNow(std::move(event));
}

}  // namespace qz

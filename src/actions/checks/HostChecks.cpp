/*
 * Decides on the host what a client's events may do. CheckHostRequest passes or refuses a request
 * and overwrites some fields with the host's own values, CheckNotice passes or refuses messages
 * between countries, and RunOwnRequest carries a country's request out itself, through CCountry or
 * through a freshly built event. All three take the acting country from the packet's sender and
 * hold the event's fields against it. Loan offers and exploration asks are remembered in two
 * lists, so an answer counts only after the matching entry was recorded. InstallHostChecks hooks
 * all this in, along with saving and loading the lists.
 */
#include "actions/checks/HostChecks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "actions/checks/DiplomaticChecks.h"
#include "core/base/Diagnostics.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/base/NumberText.h"
#include "core/objects/IdSpace.h"
#include "core/packets/PacketBridge.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/economy/Loan.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/handlers/UnitHandlerBodies.h"
#include "country/handlers/UnitLifeHooks.h"
#include "country/missions/CountryMission.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/requests/RequestBodies.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/Construction.h"

namespace qz {
namespace {

// One country's wish to share exploration with another, kept from the time CheckNotice records it
// until RunExplorationAccept takes it out or the lists are cleared.
struct CExplorationAsk {
  u32 asker = 0;
  u32 asked = 0;
};

// Offers from one country to another that are still open. RecordLoanOffer adds to the list; the
// borrower's acceptance in CheckBankOrOfferedLoan or refusal in RunLoanDecline removes the entry.
std::vector<COpenLoanOffer>& LoanOffers() {
  static std::vector<COpenLoanOffer> offers;
  return offers;
}
std::vector<CExplorationAsk>& ExplorationAsks() {
  static std::vector<CExplorationAsk> asks;
  return asks;
}

// The country a client plays, when it is one of the table.
CCountry* Played(const CPacketSender& from) {
  // The id is held to 1 to 98 before the table is read, so a number outside it ends in nullptr,
  // which the callers take as a refusal.
  if (from.country < 1 || from.country > 98) return nullptr;
  return GetCountry(from.country);
}

bool IsCountryOfTable(u32 id) { return id >= 1 && id <= 98 && GetCountry(id) != nullptr; }

// A new object's id: of the sender's own kind, and not yet anyone's.
bool IsFreshId(const CObjectId& id, const CPacketSender& from) {
  // Each player makes ids of its own kind: player 2 may use only kRunTimeBase + 2, so two clients
  // can't pick the same id at the same moment. The number 0 is refused within that kind.
  if (id.kind != IdKind::kRunTimeBase + from.player || id.id == 0) return false;
  // An id can be taken by an object or by an event receiver, so both lookups must come back empty.
  return FindObjectById(id) == nullptr && FindReceiver(id) == nullptr;
}

bool Finite(f32 value) { return std::isfinite(value); }

CObjectId ReceiverOf(const CQZEvent& event) { return event.GetBody()->receiver; }

template <class TBody>
const TBody* Body(const CQZEvent& event) {
  return BodyOf<TBody>(event);
}
template <class TBody>
TBody* MutableBody(CQZEvent& event) {
  // The body is handed out for writing so that the host can replace values in the event itself. An
  // event shorter than TBody gives nullptr, so a caller must test the pointer before it writes.
  return event.GetSize() < sizeof(TBody) ? nullptr : reinterpret_cast<TBody*>(event.GetBody());
}

// The unit or construction an order names belongs to the country.
bool OwnsUnit(const CCountry& country, const CObjectId& id) {
  // The id leads to a holder and the holder to its object, which must then be found among the
  // country's units. An unknown id ends at nullptr and a false answer.
  const CObjectIdHolder* holder = FindObjectById(id);
  const CNamedObject* unit = holder ? holder->GetOwner() : nullptr;
  if (!unit) return false;
  bool found = false;
  country.units.Each([&](const CNamedObject* own) { found = found || own == unit; });
  return found;
}

bool OwnsConstruction(const CCountry& country, const CObjectId& id) {
  const CObjectIdHolder* holder = FindObjectById(id);
  const auto* construction = holder ? dynamic_cast<const CConstruction*>(holder->GetOwner()) : nullptr;
  return construction && construction->country == country.GetCountryId();
}

// The facts of a unit of the country's that is not gone; false when the
// unit is another's, gone, or no unit at all.
bool OwnUnitFacts(const CCountry& country, const CNamedObject* unit, CUnitFacts& facts) {
  // The facts come through a hook; with none installed no unit counts as the country's own, and
  // the checks built on this refuse.
  const auto read = GetUnitLifeHooks().unitFacts;
  return unit && read && read(unit, facts) && facts.owner == &country && !facts.deleted;
}

// Asks more than OwnsUnit: the unit must also be naval and not deleted.
bool IsOwnFleet(const CCountry& country, const CObjectId& id) {
  if (!OwnsUnit(country, id)) return false;
  const CObjectIdHolder* holder = FindObjectById(id);
  CUnitFacts facts;
  return holder && OwnUnitFacts(country, holder->GetOwner(), facts) && facts.naval;
}

// An army (not aboard) or a fleet of the country's stands in the province.
bool HasOwnUnitIn(const CCountry& country, u32 provinceId, bool naval) {
  if (!IsMapProvince(provinceId)) return false;
  bool found = false;
  country.units.Each([&](const CNamedObject* unit) {
    CUnitFacts facts;
    // The test of found keeps the first match; without it, a later unit standing elsewhere would
    // set the answer back to false.
    if (!found && OwnUnitFacts(country, unit, facts)) found = facts.naval == naval && facts.location == provinceId;
  });
  return found;
}

bool HasUnitIn(const CCountry& country, u32 provinceId) {
  auto where = GetCountryHooks().unitProvince;
  if (!where || !IsMapProvince(provinceId)) return false;
  bool found = false;
  country.units.Each([&](const CNamedObject* unit) { found = found || where(unit) == provinceId; });
  return found;
}

// --- requests to the host's managers -------------------------------------------------------

bool CheckFacility(CQZEvent& event, CCountry& country, const CPacketSender& from) {
  auto* body = MutableBody<CBuildFacilityBody>(event);
  if (!body || body->country != country.GetCountryId() || !IsFreshId(body->facility, from)) return false;
  if (!country.CanBuildFacility(body->province, body->kind)) return false;
  // The host's price and date, whatever the client wrote.
  body->price = static_cast<f32>(country.GetFacilityCost(body->province, body->kind));
  body->completion.date = CurrentGameDate();
  // The completion date is counted from the host's current date, 720 days on, so a client can't
  // shorten the work.
  body->completion.date.AddDays(720);
  body->none = kNullId;
  return true;
}

// One request serves two kinds of lender. With the bank as body->other, the country's own rules
// set the amount and interest; with a country there, the terms come from the recorded offer.
// Either way the client's figures are overwritten.
bool CheckBankOrOfferedLoan(CQZEvent& event, CCountry& country) {
  auto* body = MutableBody<CLoanBody>(event);
  if (!body || body->countryId != country.GetCountryId()) return false;
  if (body->other == kBankId) {
    if (!country.CanTakeLoan()) return false;
    body->amount = country.GetLoanSize();
    body->interest = country.GetLoanInterest();
    return true;
  }
  if (body->other.kind != IdKind::kCountry) return false;
  auto& offers = LoanOffers();
  // Country 5 offering 200 at interest 4 to country 12 left {5, 12, 200, 4}. When 12 names 5 as
  // the other party, the loan gets 200 and 4 and the entry goes. Where one lender has several
  // offers open to the same borrower, the earliest in the list is taken.
  const auto offer = std::find_if(offers.begin(), offers.end(), [&](const COpenLoanOffer& o) {
    return o.lender == body->other.id && o.borrower == country.GetCountryId();
  });
  if (offer == offers.end()) return false;
  body->amount = static_cast<f32>(offer->amount);
  body->interest = offer->interest;
  offers.erase(offer);
  return true;
}

bool CheckOwnLoan(const CQZEvent& event, const CCountry& country) {
  const auto* body = Body<CLoanBody>(event);
  return body && body->countryId == country.GetCountryId() && country.GetLoanById(body->loan) != nullptr;
}

// Checks only who is named where; whether the alliance exists and the step is allowed is left to
// AllowsDiplomaticRequest. The peace answers share this body and pass through here too, with the
// offer's maker in first.
bool CheckAllianceRequest(const CQZEvent& event, u32 sender) {
  const auto* body = Body<CAllianceRequestBody>(event);
  if (!body) return false;
  const u32 type = event.GetType();
  // The join is answered either by the invited country (+32) or by the
  // member that lets an asker in (+20).
  if (type == CQZEVT_REQ_JOIN_ALLIANCE) {
    if (body->country == sender) return IsCountryOfTable(body->first);
    return body->first == sender && IsCountryOfTable(body->country);
  }
  if (body->country != sender) return false;
  // Leaving concerns no second country, so first must be 0, which IsCountryOfTable would refuse.
  if (type == CQZEVT_REQ_LEAVE_ALLIANCE) return body->first == 0;
  return IsCountryOfTable(body->first);
}

bool CheckTwoWords(const CQZEvent& event, u32 sender, bool senderFirst) {
  const auto* body = Body<CTwoWordBody>(event);
  if (!body) return false;
  // senderFirst tells which word must be the sender. When 5 offers to annex 12, the words are 5
  // and 12 and the flag is true. In 12's answer the words are still 5 and 12, but the flag is
  // false because the sender is now the second.
  const u32 own = senderFirst ? body->first : body->second;
  const u32 other = senderFirst ? body->second : body->first;
  return own == sender && IsCountryOfTable(other) && other != sender;
}

bool CheckEconomyValues(CQZEvent& event, CCountry& country, const CPacketSender& from) {
  const u32 id = country.GetCountryId();
  switch (event.GetType()) {
    case CQZEVT_REQ_BOOST_INVESTMENT: {
      auto* body = MutableBody<CBoostBody>(event);
      if (!body || body->country != id || body->track > 4) return false;
      // The amount is fixed by the host; whatever the client wrote there is lost.
      body->amount = 200.0f;
      return true;
    }
    case CQZEVT_REQUEST_INVESTMENT_CHANGE: {
      const auto* body = Body<CInvestmentBody>(event);
      if (!body || body->country != id) return false;
      return std::all_of(std::begin(body->shares), std::end(body->shares),
                         [](f32 share) { return Finite(share) && share >= 0.0f && share <= 1.0f; });
    }
    case CQZEVT_REQUEST_SET_MAINTENANCE: {
      const auto* body = Body<CMaintenanceBody>(event);
      return body && body->country == id && Finite(body->army) && Finite(body->navy) && body->army >= 0.0f &&
             body->navy >= 0.0f && body->army <= 1.0f && body->navy <= 1.0f;
    }
    case CQZEVT_REQ_START_EXPANDING_FORTRESS: {
      const auto* body = Body<CProvinceRequestBody>(event);
      return body && body->country == id && IsFreshId(body->object, from) && country.CanExpandFortress(body->province);
    }
    case CQZEVT_REQ_START_BUILD_IMPROVEMENT: {
      const auto* body = Body<CImprovementRequestBody>(event);
      return body && body->country == id && IsFreshId(body->object, from) &&
             country.CanBuildImprovement(body->province, body->kind);
    }
    case CQZEVT_REQ_CHANGE_TOLERANCE: {
      const auto* body = Body<CToleranceBody>(event);
      return body && body->country == id;
    }
    case CQZEVT_REQ_CHANGE_RELIGION: {
      const auto* body = Body<CTwoWordBody>(event);
      // Only the number's range is tested here. CheckHostRequest asks AllowsDiplomaticRequest
      // next, and there CanConvertTo decides.
      return body && body->first == id && body->second <= 7;
    }
    default:
      return false;
  }
}

// Makes sure the sender acts in its own name. A type not listed must be refused here, because
// CheckHostRequest sends the types it has no case for to this function, and
// AllowsDiplomaticRequest says true to those it doesn't know.
bool CheckDiplomacy(CQZEvent& event, u32 sender) {
  switch (event.GetType()) {
    case CQZEVT_REQ_OFFER_ANNEXATION:
    case CQZEVT_REQ_REFUSETRADE:
    case CQZEVT_REQ_UNREFUSETRADE:
      return CheckTwoWords(event, sender, true);
    case CQZEVT_REQ_SET_ANNEXATION:
    case CQZEVT_REQ_DECLINE_ANNEXATION:
      return CheckTwoWords(event, sender, false);
    case CQZEVT_REQ_JOIN_ALLIANCE:
    case CQZEVT_REQ_LEAVE_ALLIANCE:
    case CQZEVT_REQ_INVITE_ALLIANCE:
    case CQZEVT_REQ_ASKJOIN_ALLIANCE:
    case CQZEVT_REQ_BANNED_FROM_ALLIANCE:
    case CQZEVT_REQ_DECLINE_ALLIANCE_OFFER:
    case CQZEVT_REQ_DECLINE_ALLIANCE_JOIN:
    case CQZEVT_REQ_ACCEPT_PEACE:
    case CQZEVT_REQ_DECLINE_PEACE:
      return CheckAllianceRequest(event, sender);
    case CQZEVT_REQ_HONOR_ALLIANCE:
    case CQZEVT_REQ_DISHONOR_ALLIANCE: {
      const auto* body = Body<CCallBody>(event);
      return body && body->country == sender && IsCountryOfTable(body->enemy) && IsCountryOfTable(body->caller);
    }
    case CQZEVT_REQ_SETUP_WAR: {
      auto* body = MutableBody<CSetupWarBody>(event);
      if (!body || body->declarer != sender || !IsCountryOfTable(body->target) || body->target == sender) {
        return false;
      }
      for (CObjectId& id : body->ids) id = kNullId;  // the host fills them
      return true;
    }
    case CQZEVT_REQ_RELATION: {
      auto* body = MutableBody<CRelationBody>(event);
      if (!body || body->country != sender || !IsCountryOfTable(body->other) || body->other == sender) return false;
      // The price follows from the kind alone: kind 26 costs 100, and a kind other than 25, 26 or
      // 27 costs nothing. Whether a diplomat may be sent for that kind is asked afterwards, by
      // CanSendDiplomatFor.
      body->price = body->kind == 25 ? 250.0f : body->kind == 26 ? 100.0f : body->kind == 27 ? 25.0f : 0.0f;
      return true;
    }
    default:
      return false;
  }
}

// Asks whether the units or construction an order names belong to the sender, or whether it has a
// unit in the province named; the rules of the order itself are not looked at here.
bool CheckUnitOrder(const CQZEvent& event, const CCountry& country) {
  switch (event.GetType()) {
    case CQZEVT_UNITMOVE_ADD_DEST: {
      const auto* body = Body<CMoveOrderBody>(event);
      return body && IsMapProvince(body->province) && OwnsUnit(country, body->unit);
    }
    case CQZEVT_REQUEST_TRANSFER_INFANTRY:
    case CQZEVT_REQUEST_TRANSFER_ARTILLERY:
    case CQZEVT_REQUEST_TRANSFER_CAVALRY:
    case CQZEVT_REQUEST_TRANSFER_WARSHIPS:
    case CQZEVT_REQUEST_TRANSFER_TRANSPORTS:
    case CQZEVT_REQUEST_TRANSFER_GALLEYS:
    case CQZEVT_REQUEST_MERGE: {
      const auto* body = Body<CMergeUnitsBody>(event);
      // Merging a unit with itself would name one object in both roles, as the one kept and the
      // one merged into it, so equal ids are refused.
      return body && !(body->kept == body->merged) && OwnsUnit(country, body->kept) && OwnsUnit(country, body->merged);
    }
    case CQZEVT_REQUEST_TRANSFER_OVERLOAD_FIX: {
      // The transfers' body: the two fleets whose loads are mended lie at
      // the kept and merged places. Two armies aboard one fleet name it
      // twice, which mends nothing.
      const auto* body = Body<CMergeUnitsBody>(event);
      return body && IsOwnFleet(country, body->kept) && IsOwnFleet(country, body->merged);
    }
    case CQZEVT_REQUEST_CANCEL_CONSTRUCTION: {
      const auto* body = Body<CObjectOrderBody>(event);
      return body && OwnsConstruction(country, body->object);
    }
    case CQZEVT_REQUEST_NATIVE_ATTACK: {
      const auto* body = Body<CSimpleBody>(event);
      return body && HasUnitIn(country, body->value);
    }
    default: {
      const auto* body = Body<CObjectOrderBody>(event);
      return body && OwnsUnit(country, body->object);
    }
  }
}

// --- a country's own requests, run again on the host ---------------------------------------

bool AddressedToItself(const CQZEvent& event, const CCountry& country) {
  return ReceiverOf(event) == CountryId(country.GetCountryId());
}

// A country asks the host for a mission of a kind for itself.
bool CheckMissionRequest(const CQZEvent& event, const CCountry& country) {
  constexpr u32 kLastMissionKind = 10;
  const auto* body = Body<CRequestMissionBody>(event);
  return body && AddressedToItself(event, country) && body->kind <= kLastMissionKind;
}

// The mission the player takes must be one offered to its country.
bool RunMissionActivation(const CQZEvent& event, CCountry& country) {
  const auto* body = Body<CMissionActivatedBody>(event);
  if (!body || !AddressedToItself(event, country) || body->country != CountryId(country.GetCountryId())) return false;
  if (std::find(country.missions.begin(), country.missions.end(), body->mission) == country.missions.end()) return false;
  country.ActivateMission(body->mission);
  return true;
}

bool RunArmy(const CQZEvent& event, CCountry& country, const CPacketSender& from) {
  const auto* body = Body<CArmyBody>(event);
  if (!body || !AddressedToItself(event, country) || !IsFreshId(body->army, from)) return false;
  // The country's check with no amounts asks whether recruiting is possible
  // at all there; an order of nothing is no order.
  if (body->infantry == 0 && body->cavalry == 0 && body->artillery == 0) return false;
  // Counts are unsigned in the body but signed in CanRecruitArmy. One too large for an i32, such
  // as 0x80000001, is passed as -1, so it can't turn into some other amount in the cast.
  const auto men = [](u32 n) { return n > 0x7FFFFFFFu ? -1 : static_cast<i32>(n); };
  if (!country.CanRecruitArmy(body->province, men(body->infantry), men(body->cavalry), men(body->artillery))) {
    return false;
  }
  // Only the host's own computer players order units for their agents; a
  // peer's agent id is dropped.
  country.BuildArmy(body->army, body->province, body->infantry, body->cavalry, body->artillery,
                    from.host ? body->agent : kNullId);
  return true;
}

bool RunFleet(const CQZEvent& event, CCountry& country, const CPacketSender& from) {
  const auto* body = Body<CFleetBody>(event);
  if (!body || !AddressedToItself(event, country) || !IsFreshId(body->fleet, from)) return false;
  if (body->warships == 0 && body->galleys == 0 && body->transports == 0) return false;
  if (!country.CanBuildFleet(body->province, body->warships, body->galleys, body->transports)) return false;
  country.BuildFleet(body->fleet, body->province, body->warships, body->galleys, body->transports,
                     from.host ? body->agent : kNullId);
  return true;
}

// The empty army, army aboard or fleet the unit windows make beside one of
// the country's own as a partner for a reorganisation: under a fresh id of
// the sender's, with no men or ships and no leader; an army in a province
// where one of its armies stands or aboard one of its fleets, a fleet where
// one of its fleets lies. The host makes it today, and the id stays the
// client's so that its window finds the partner when it arrives.
bool RunEmptyPartner(const CQZEvent& event, const CCountry& country, const CPacketSender& from) {
  if (!AddressedToItself(event, country)) return false;
  const CObjectId self = CountryId(country.GetCountryId());
  switch (event.GetType()) {
    case CQZEVT_CREATE_ARMY: {
      const auto* body = Body<CArmyBody>(event);
      if (!body || !IsFreshId(body->army, from) || body->infantry || body->cavalry || body->artillery) return false;
      // The last argument of HasOwnUnitIn picks the kind of unit that must stand there: false for
      // an army here, true for a fleet in the next case.
      if (!body->leader.IsNull() || !body->agent.IsNull() || !HasOwnUnitIn(country, body->province, false)) return false;
      // The client's own event isn't passed on. A copy is built with only the fields set below, so
      // anything else the client wrote is left behind.
      auto copy = std::make_unique<CPayloadEvent<CArmyBody>>(CQZEVT_CREATE_ARMY, self);
      copy->Body().province = body->province;
      copy->Body().date.date = CurrentGameDate();
      copy->Body().army = body->army;
      RouteEventEverywhereNow(std::move(copy));
      return true;
    }
    case CQZEVT_CREATE_FLEET: {
      const auto* body = Body<CFleetBody>(event);
      if (!body || !IsFreshId(body->fleet, from) || body->warships || body->galleys || body->transports) return false;
      if (!body->leader.IsNull() || !body->agent.IsNull() || !HasOwnUnitIn(country, body->province, true)) return false;
      auto copy = std::make_unique<CPayloadEvent<CFleetBody>>(CQZEVT_CREATE_FLEET, self);
      copy->Body().province = body->province;
      copy->Body().date.date = CurrentGameDate();
      copy->Body().fleet = body->fleet;
      RouteEventEverywhereNow(std::move(copy));
      return true;
    }
    case CQZEVT_CREATE_ARMY_ON_FLEET: {
      const auto* body = Body<CArmyOnFleetBody>(event);
      if (!body || !IsFreshId(body->army, from) || body->infantry || body->cavalry || body->artillery) return false;
      if (!IsOwnFleet(country, body->fleet)) return false;
      auto copy = std::make_unique<CPayloadEvent<CArmyOnFleetBody>>(CQZEVT_CREATE_ARMY_ON_FLEET, self);
      copy->Body().army = body->army;
      copy->Body().fleet = body->fleet;
      RouteEventEverywhereNow(std::move(copy));
      return true;
    }
    default:
      return false;
  }
}

// The sender is the lender, named in body->other, and countryId is the borrower. The offer is made
// through OfferLoan and then recorded, so that the borrower's later request finds its terms in
// LoanOffers.
bool RunLoanOffer(const CQZEvent& event, CCountry& country) {
  const auto* body = Body<CLoanBody>(event);
  if (!body || body->other != CountryId(country.GetCountryId())) return false;
  const u32 borrower = body->countryId;
  if (!IsCountryOfTable(borrower) || borrower == country.GetCountryId()) return false;
  // With a treasury of 300.5, an offer of 300 passes and one of 301 fails. The tests also keep a
  // negative or non-finite value from the cast to i32 below.
  if (!Finite(body->amount) || body->amount < 0.0f || body->amount > country.treasury) return false;
  const CGameDate today = CurrentGameDate();
  // A date of today or earlier is refused, so the span handed to OfferLoan always runs into the
  // future.
  if (!body->date.IsAfter(today)) return false;
  const i32 amount = static_cast<i32>(body->amount);
  country.OfferLoan(borrower, amount, body->interest, body->date.Minus(today));
  // The whole amount is recorded, not the client's fraction: an offer of 150.7 is both made and
  // kept as 150.
  RecordLoanOffer({country.GetCountryId(), borrower, amount, body->interest});
  return true;
}

bool RunLoanDecline(const CQZEvent& event, CCountry& country) {
  const auto* body = Body<CTwoWordBody>(event);
  const CObjectId lender = ReceiverOf(event);
  if (!body || body->first != country.GetCountryId() || lender.kind != IdKind::kCountry) return false;
  auto& offers = LoanOffers();
  const auto offer = std::find_if(offers.begin(), offers.end(), [&](const COpenLoanOffer& o) {
    return o.lender == lender.id && o.borrower == country.GetCountryId();
  });
  if (offer == offers.end()) return false;
  // Saved before the erase, because DeclineLoanOffer still needs the amount once the entry has
  // gone.
  const i32 amount = offer->amount;
  offers.erase(offer);
  country.DeclineLoanOffer(lender, amount);
  return true;
}

// Answers the ask that CheckNotice recorded. When 5 asks 12, {5, 12} is stored; 12 then accepts
// with first = 12 in an event addressed to 5. An acceptance with no such entry is refused, and a
// successful one uses the entry up.
bool RunExplorationAccept(const CQZEvent& event, CCountry& country) {
  const auto* body = Body<CTwoWordBody>(event);
  const CObjectId asker = ReceiverOf(event);
  if (!body || body->first != country.GetCountryId() || asker.kind != IdKind::kCountry) return false;
  auto& asks = ExplorationAsks();
  const auto ask = std::find_if(asks.begin(), asks.end(), [&](const CExplorationAsk& a) {
    return a.asker == asker.id && a.asked == country.GetCountryId();
  });
  if (ask == asks.end()) return false;
  asks.erase(ask);
  country.AcceptShareExploration(asker.id);
  return true;
}

bool RunGift(const CQZEvent& event, CCountry& country) {
  const auto* body = Body<CMoneyBody>(event);
  const CObjectId to = ReceiverOf(event);
  if (!body || body->category != country.GetCountryId() || to.kind != IdKind::kCountry) return false;
  if (!IsCountryOfTable(to.id) || to.id == country.GetCountryId()) return false;
  if (!Finite(body->amount) || body->amount < 0.0f || body->amount > country.treasury) return false;
  // The fraction is dropped: a gift of 99.9 is sent as 99.
  country.SendGift(to.id, static_cast<i32>(body->amount));
  return true;
}

bool RunNewAlliance(const CQZEvent& event, CCountry& country, const CPacketSender& from) {
  const auto* body = Body<CCreateAllianceBody>(event);
  if (!body || !AddressedToItself(event, country) || body->country != country.GetCountryId()) return false;
  if (!IsFreshId(body->alliance, from)) return false;
  // The types are tested as separate values, so 0, 3 or 5 is refused.
  if (body->type != 1 && body->type != 2 && body->type != 4) return false;
  // The founding event is built anew from the id, the country and the type, with the host's own
  // date; the client's date isn't used.
  auto copy = std::make_unique<CPayloadEvent<CCreateAllianceBody>>(CQZEVT_CREATE_ALLIANCE, ReceiverOf(event));
  copy->Body().alliance = body->alliance;
  copy->Body().country = body->country;
  copy->Body().date.date = CurrentGameDate();
  copy->Body().type = body->type;
  RouteEventEverywhereNow(std::move(copy));
  return true;
}

// A new name for a unit of the country's, or for the city or trading post
// of a province it owns; a name of at least one character that ends inside
// its field.
bool RunRename(const CQZEvent& event, const CCountry& country) {
  const auto* body = Body<CRenameObjectBody>(event);
  if (!body || !AddressedToItself(event, country)) return false;
  // strnlen stops at the field's size, so a name without an end comes back as exactly that size
  // and is refused. If the field held 32 bytes, the longest name accepted would have 31
  // characters.
  const std::size_t length = strnlen(body->name, sizeof(body->name));
  if (length == 0 || length == sizeof(body->name)) return false;
  if (body->object.kind == IdKind::kProvince) {
    if (!IsMapProvince(body->object.id)) return false;
    const CProvince& province = GetProvince(body->object.id);
    if (province.GetOwner() != &country || (!province.city && !province.tradingPost)) return false;
  } else if (!OwnsUnit(country, body->object)) {
    return false;
  }
  auto copy = std::make_unique<CPayloadEvent<CRenameObjectBody>>(CQZEVT_RENAME_OBJECT, ReceiverOf(event));
  copy->Body().object = body->object;
  // Only length bytes are copied and the end is written by hand, so whatever followed the name in
  // the client's field isn't sent on. length is below the field's size here, which leaves room for
  // the closing zero.
  std::memcpy(copy->Body().name, body->name, length);
  copy->Body().name[length] = '\0';
  RouteEventEverywhereNow(std::move(copy));
  return true;
}

// The country's own war against the leader of the side opposite its ally
// goes into the ally's war, as CCountry::MergeWar would ask it here.
bool RunMergeWar(const CQZEvent& event, CCountry& country) {
  const auto* body = Body<CMergeWarBody>(event);
  if (!body || !AddressedToItself(event, country) || !country.relations) return false;
  const CWar* war = FindWarById(body->war);
  const CWar* own = FindWarById(body->ownWar);
  // Both wars must exist, be different and have both their sides; this has to hold before
  // war->defenders or war->attackers is read for its leader below.
  if (!war || !own || war == own || !war->HasBothSides() || !own->HasBothSides()) return false;
  const u32 self = country.GetCountryId();
  if (body->ally == self || !IsCountryOfTable(body->ally)) return false;
  // The ally must already be fighting in the war and the country itself must not; otherwise there
  // would be no side to join, or the country would be in it already.
  if (!war->IsAttacker(body->ally) && !war->IsDefender(body->ally)) return false;
  if (war->IsAttacker(self) || war->IsDefender(self)) return false;
  // The enemy is the leader of the side the ally is fighting. If ally 7 is among the attackers and
  // 9 leads the defenders, the country's own war with 9 must be the one named in ownWar.
  const u32 enemy = war->IsAttacker(body->ally) ? war->defenders->Leader() : war->attackers->Leader();
  if (country.relations->GetWarIdWith(enemy) != body->ownWar) return false;
  country.MergeWar(body->war, body->ally);
  return true;
}

// A call to arms from the country to a fellow member of its military
// alliance, against a country of the table, not yet called in it.
bool RunCallToArms(const CQZEvent& event, const CCountry& country) {
  const auto* body = Body<CCallBody>(event);
  const CObjectId to = ReceiverOf(event);
  const u32 self = country.GetCountryId();
  if (!body || body->caller != self || to.kind != IdKind::kCountry || !IsCountryOfTable(to.id) || to.id == self) {
    return false;
  }
  if (!country.relations || !country.relations->IsInMilitaryAlliance()) return false;
  if (body->ids[0] != country.relations->GetMilitaryAllianceId()) return false;
  const CAlliance* alliance = FindAllianceById(body->ids[0]);
  // The one called must belong to this same alliance, and a member whose call still stands in it
  // is not called again.
  if (!alliance || !alliance->IsMember(to.id) || alliance->IsCalledToArms(to.id)) return false;
  if (!IsCountryOfTable(body->enemy) || body->enemy == self || body->enemy == to.id) return false;
  auto copy = std::make_unique<CPayloadEvent<CCallBody>>(CQZEVT_REQUEST_HONOR_ALLIANCE, to);
  copy->Body().ids[0] = body->ids[0];
  copy->Body().ids[1] = body->ids[1];
  copy->Body().ids[2] = body->ids[2];
  copy->Body().enemy = body->enemy;
  copy->Body().caller = self;
  PostEventEverywhereNow(std::move(copy));
  return true;
}

}  // namespace

void ClearOpenOffers() {
  LoanOffers().clear();
  ExplorationAsks().clear();
  ClearOpenDiplomaticQuestions();
}

// Both record functions append without testing anything, so the ids must be checked by the caller,
// as RunLoanOffer, CheckNotice and ReadOpenOffer do.
void RecordLoanOffer(const COpenLoanOffer& offer) { LoanOffers().push_back(offer); }
void RecordExplorationAsk(u32 asker, u32 asked) { ExplorationAsks().push_back({asker, asked}); }

// A unit leaving its combat (29), an assault asked of a siege (33), a move
// cancelled (46): the combat server acts only on the sender's own units.
bool CheckCombatRequest(const CQZEvent& event, const CCountry& country) {
  const auto may = GetCountryHooks().mayAskOfCombat;
  if (!may) return false;
  switch (event.GetType()) {
    case CQZEVT_COMBAT_REMOVE_UNIT_29: {
      const auto* body = Body<CCombatRequestBody>(event);
      return body && OwnsUnit(country, body->unit) && may(country, event.GetType(), body->combat, body->unit);
    }
    case CQZEVT_SIEGE_ASSAULT: {
      const auto* body = Body<CAssaultRequestBody>(event);
      // An assault names no unit, so kNullId is passed in its place and the hook has only the
      // country, the type and the combat to go by. A cancelled move does the reverse and leaves
      // out the combat.
      return body && may(country, event.GetType(), body->combat, kNullId);
    }
    case CQZEVT_UNITMOVECANCEL: {
      const auto* body = Body<CObjectOrderBody>(event);
      return body && OwnsUnit(country, body->object) && may(country, event.GetType(), kNullId, body->object);
    }
    default:
      return false;
  }
}

// A client asks for a game event only of the manager {2, 7}, only for its
// own country, and only a choice that an event that befell its country
// offers (else a forged packet would hand it any windfall at will); an
// event addressed to a game event itself is the host's.
static bool CheckGameEventRequest(const CQZEvent& event, const CCountry& country) {
  const auto* body = Body<CExecuteEventBody>(event);
  if (!body || ReceiverOf(event) != kEventHostId || body->event.kind != IdKind::kRegistered ||
      body->country != CountryId(country.GetCountryId())) {
    return false;
  }
  const auto offered = GetCountryHooks().mayChooseEventOption;
  // With no hook installed, nothing counts as offered, and the request is traced and refused.
  if (offered && offered(country, body->event)) return true;
  DebugTrace("host: country %u asked for game event %u, which no event of its own offers\n", country.GetCountryId(),
             body->event.id);
  return false;
}

// Writes only what the country itself has offered or asked, so an entry is saved under its lender
// or asker and not again under the other country. That id isn't written out; ReadOpenOffer takes
// it from the country being loaded.
void WriteOpenOffers(const CCountry& country, CListNode& list) {
  const u32 id = country.GetCountryId();
  for (const COpenLoanOffer& offer : LoanOffers()) {
    if (offer.lender != id) continue;
    // ReadOpenOffer expects borrower, amount and interest in this order, as v[0], v[1] and v[2];
    // changing one side alone would misread saved games.
    auto* values = new CListNode;
    values->Add(new CIntegerNode(static_cast<i32>(offer.borrower)));
    values->Add(new CIntegerNode(offer.amount));
    values->Add(new CIntegerNode(static_cast<i32>(offer.interest)));
    list.Add(new CValuePair(new CIdentifierNode(kLoanOfferKey), values));
  }
  for (const CExplorationAsk& ask : ExplorationAsks()) {
    if (ask.asker != id) continue;
    list.Add(new CValuePair(new CIdentifierNode(kExplorationAskKey), new CIntegerNode(static_cast<i32>(ask.asked))));
  }
}

// Returns 1 for a key that isn't one of its own, 0 when the statement was dealt with, even if its
// value was dropped, and -1 when the reader fails.
int ReadOpenOffer(CCountry& country, CStatementReader& reader) {
  const std::string_view key = reader.Key().Text();
  const u32 id = country.GetCountryId();
  if (key == kExplorationAskKey) {
    // A block where a number belongs counts as 0, which the range test below drops. The block is
    // still skipped, so that reading can go on at the next statement.
    const i32 asked = reader.ValueIsBlock() ? 0 : TextToInt(reader.Value().text);
    if (reader.ValueIsBlock() && reader.SkipValue() == -1) return -1;
    // An ask of no country of the table, or of itself, is none.
    if (asked >= 1 && asked <= 98 && static_cast<u32>(asked) != id) RecordExplorationAsk(id, static_cast<u32>(asked));
    return 0;
  }
  if (key != kLoanOfferKey) return 1;
  if (!reader.ValueIsBlock()) return 0;
  CPtrList values;
  if (reader.ReadIntList(values) == -1) return -1;
  std::vector<i32> v;
  for (CListCell* cell = values.GetFirst(); cell; cell = cell->next) v.push_back(ListValueToInt(cell->value));
  // The values are tested as signed numbers before the casts: a borrower of -1 fails here, while
  // as a u32 it would be a huge id. An entry that fails is dropped and loading goes on. For
  // country 5, the values 12, 200 and 4 come back as {5, 12, 200, 4}.
  if (v.size() != 3 || v[0] < 1 || v[0] > 98 || static_cast<u32>(v[0]) == id || v[1] < 0 || v[2] < 0) return 0;
  RecordLoanOffer({id, static_cast<u32>(v[0]), v[1], static_cast<u32>(v[2])});
  return 0;
}

// The sender must play a country of the table, and what follows is asked of that country. A true
// answer may come with a changed body, since CheckFacility, CheckBankOrOfferedLoan and some others
// write the host's values into the event.
bool CheckHostRequest(CQZEvent& event, const CPacketSender& from) {
  CCountry* country = Played(from);
  if (!country) return false;
  switch (event.GetType()) {
    case CQZEVT_COMBAT_REMOVE_UNIT_29:
    case CQZEVT_SIEGE_ASSAULT:
    case CQZEVT_UNITMOVECANCEL:
      return CheckCombatRequest(event, *country);
    case CQZEVT_REQ_BUILD_FACILITY:
      return CheckFacility(event, *country, from);
    case CQZEVT_REQ_GETLOAN:
      return CheckBankOrOfferedLoan(event, *country);
    case CQZEVT_REQ_CANCELLOAN:
    case CQZEVT_REQ_PAYLOAN:
    case CQZEVT_REQ_EXTENDLOAN:
      return CheckOwnLoan(event, *country);
    case CQZEVT_REQ_BOOST_INVESTMENT:
    case CQZEVT_REQUEST_INVESTMENT_CHANGE:
    case CQZEVT_REQUEST_SET_MAINTENANCE:
    case CQZEVT_REQ_START_EXPANDING_FORTRESS:
    case CQZEVT_REQ_START_BUILD_IMPROVEMENT:
    case CQZEVT_REQ_CHANGE_TOLERANCE:
    case CQZEVT_REQ_CHANGE_RELIGION:
      // Of these types only the change of religion has a rule in AllowsDiplomaticRequest; the
      // others get true there.
      return CheckEconomyValues(event, *country, from) && AllowsDiplomaticRequest(event, *country);
    case CQZEVT_REQUEST_SPLIT_ARMY:
    case CQZEVT_REQUEST_CREATE_DETACHMENT:
    case CQZEVT_REQUEST_CREATE_WARSHIPS_DETACHMENT:
    case CQZEVT_REQUEST_CREATE_GALLEYS_DETACHMENT:
    case CQZEVT_REQUEST_CREATE_TRANSPORTS_DETACHMENT:
    case CQZEVT_REQUEST_DETACH_SIEGE_FORCE:
    case CQZEVT_REQUEST_DETACH_COVER_FORCE:
    case CQZEVT_REQUEST_DISBAND_UNIT:
    case CQZEVT_REQUEST_MERGE:
    case CQZEVT_REQUEST_CANCEL_CONSTRUCTION:
    case CQZEVT_REQUEST_NATIVE_ATTACK:
    case CQZEVT_UNITMOVE_ADD_DEST:
    case CQZEVT_REQUEST_TRANSFER_INFANTRY:
    case CQZEVT_REQUEST_TRANSFER_ARTILLERY:
    case CQZEVT_REQUEST_TRANSFER_CAVALRY:
    case CQZEVT_REQUEST_TRANSFER_WARSHIPS:
    case CQZEVT_REQUEST_TRANSFER_TRANSPORTS:
    case CQZEVT_REQUEST_TRANSFER_GALLEYS:
    case CQZEVT_REQUEST_TRANSFER_OVERLOAD_FIX:
      return CheckUnitOrder(event, *country);
    case CQZEVT_EXECUTE_EVENT:
      return CheckGameEventRequest(event, *country);
    case CQZEVT_REQUEST_NEW_MISSION:
      return CheckMissionRequest(event, *country);
    // The field checks come first and end the matter on failure, because AllowsDiplomaticRequest
    // records questions and uses up answers; a request with wrong fields must not leave a trace
    // there.
    default:
      // Diplomacy here; a type with no check of its own is refused there.
      return CheckDiplomacy(event, country->GetCountryId()) && AllowsDiplomaticRequest(event, *country);
  }
}

bool CheckNotice(const CQZEvent& event, const CPacketSender& from) {
  const CCountry* country = Played(from);
  const CObjectId to = ReceiverOf(event);
  // A notice goes from one country of the table to a different one. Where a body is read below,
  // the country it names as its author must also be the sender.
  if (!country || to.kind != IdKind::kCountry || !IsCountryOfTable(to.id) || to.id == from.country) return false;
  switch (event.GetType()) {
    case CQZEVT_ACCEPTLOANMSG:
    case CQZEVT_DECLINE_SHARE_EXPLORATION: {
      const auto* body = Body<CTwoWordBody>(event);
      return body && body->first == from.country;
    }
    case CQZEVT_ASK_SHARE_EXPLORATION: {
      const auto* body = Body<CTwoWordBody>(event);
      if (!body || body->first != from.country) return false;
      // Recorded only after the body has passed, so that the receiver's later acceptance finds it
      // in RunExplorationAccept.
      RecordExplorationAsk(from.country, to.id);
      return true;
    }
    case CQZEVT_INVITE_TO_WARPACT: {
      const auto* body = Body<CAllianceRequestBody>(event);
      return body && body->country == from.country;
    }
    case CQZEVT_DECLINE_WARPACT:
      return true;  // no body: it names only the receiver
    default:
      return false;
  }
}

// True means the request has been carried out here, not merely allowed: each branch tests first
// and then calls the country or sends out an event.
bool RunOwnRequest(const CQZEvent& event, const CPacketSender& from) {
  CCountry* country = Played(from);
  if (!country) return false;
  switch (event.GetType()) {
    case CQZEVT_SEND_COLONIST:
    case CQZEVT_SEND_TRADER: {
      const auto* body = Body<CSendColonistBody>(event);
      if (!body || !AddressedToItself(event, *country) || !IsMapProvince(body->b)) return false;
      const bool colonist = event.GetType() == CQZEVT_SEND_COLONIST;
      if (colonist ? !country->CanSendColonist(body->b) : !country->CanSendTrader(body->b)) return false;
      colonist ? country->SendColonist(body->b) : country->SendTrader(body->b);
      return true;
    }
    case CQZEVT_SEND_MERCHANT: {
      const auto* body = Body<CMerchantBody>(event);
      if (!body || !AddressedToItself(event, *country) || !country->CanSendMerchant(body->province)) return false;
      country->SendMerchant(body->province);
      return true;
    }
    case CQZEVT_EXCEPTIONAL_TAXES:
      if (!AddressedToItself(event, *country) || !country->CanRaiseExceptionalTaxes()) return false;
      country->RequestExceptionalTaxes();
      return true;
    case CQZEVT_BUILD_ARMY:
      return RunArmy(event, *country, from);
    case CQZEVT_BUILD_FLEET:
      return RunFleet(event, *country, from);
    case CQZEVT_CREATE_ARMY:
    case CQZEVT_CREATE_FLEET:
    case CQZEVT_CREATE_ARMY_ON_FLEET:
      return RunEmptyPartner(event, *country, from);
    case CQZEVT_OFFERLOAN:
      return RunLoanOffer(event, *country);
    case CQZEVT_DECLINELOANMSG:
      return RunLoanDecline(event, *country);
    case CQZEVT_ACCEPT_SHARE_EXPLORATION:
      return RunExplorationAccept(event, *country);
    case CQZEVT_SENDGIFT:
      return RunGift(event, *country);
    case CQZEVT_CREATE_ALLIANCE:
      return RunNewAlliance(event, *country, from);
    case CQZEVT_MISSION_ACTIVATED:
      return RunMissionActivation(event, *country);
    case CQZEVT_RENAME_OBJECT:
      return RunRename(event, *country);
    case CQZEVT_MERGE_WAR:
      return RunMergeWar(event, *country);
    case CQZEVT_REQUEST_HONOR_ALLIANCE:
      return RunCallToArms(event, *country);
    default:
      return false;
  }
}

// The three request hooks bring a client's events to the functions above, and the two country
// hooks make the open offers part of a country's saved state. Each assignment replaces whatever
// the hook held before.
void InstallHostChecks() {
  PeerRequestHooks& hooks = GetPeerRequestHooks();
  hooks.checkHostRequest = CheckHostRequest;
  hooks.checkNotice = CheckNotice;
  hooks.runOwnRequest = RunOwnRequest;
  CountryHooks& country = GetCountryHooks();
  country.writeRunningExtras = &WriteOpenOffers;
  country.readRunningExtra = &ReadOpenOffer;
}

}  // namespace qz

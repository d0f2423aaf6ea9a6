// The diplomatic requests a country makes of the host: annexation,
// alliances and their calls, war, peace answers, trade refusal and the
// diplomacy window's relation actions.
#include <algorithm>
#include <cmath>

#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/objects/IdSpace.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/requests/RequestBodies.h"
#include "country/requests/RequestPosting.h"

namespace qz {

using requests::NewRequest;

namespace {

void RouteTwoWords(u32 type, u32 first, u32 second) {
  auto event = NewRequest<CTwoWordBody>(type, kDiplomacyHostId);
  event->Body().first = first;
  event->Body().second = second;
  RouteEventHostOrRemoteNow(std::move(event));
}

void RouteAllianceRequest(u32 type, u32 first, const CObjectId& alliance, u32 country) {
  auto event = NewRequest<CAllianceRequestBody>(type, kDiplomacyHostId);
  event->Body().first = first;
  event->Body().alliance = alliance;
  event->Body().country = country;
  RouteEventHostOrRemoteNow(std::move(event));
}

void RouteCall(u32 type, u32 countryId, const CObjectId& a, const CObjectId& b, const CObjectId& c, u32 enemy,
               u32 caller) {
  auto event = NewRequest<CCallBody>(type, kDiplomacyHostId);
  event->Body().country = countryId;
  event->Body().ids[0] = a;
  event->Body().ids[1] = b;
  event->Body().ids[2] = c;
  event->Body().enemy = enemy;
  event->Body().caller = caller;
  RouteEventHostOrRemoteNow(std::move(event));
}

// The price of the diplomacy window's gifts of favour.
f32 RelationPrice(u32 kind) {
  switch (kind) {
    case 25: return 250.0f;
    case 26: return 100.0f;
    case 27: return 25.0f;
    default: return 0.0f;
  }
}

}  // namespace

void CCountry::RequestOfferAnnexation(u32 target) { RouteTwoWords(CQZEVT_REQ_OFFER_ANNEXATION, countryId_, target); }
void CCountry::AcceptAnnexation(u32 annexer) { RouteTwoWords(CQZEVT_REQ_SET_ANNEXATION, annexer, countryId_); }
void CCountry::DeclineAnnexation(u32 annexer) { RouteTwoWords(CQZEVT_REQ_DECLINE_ANNEXATION, annexer, countryId_); }

void CCountry::RequestInviteAlliance(const CObjectId& alliance, u32 invitee) {
  RouteAllianceRequest(CQZEVT_REQ_INVITE_ALLIANCE, invitee, alliance, countryId_);
}
void CCountry::RequestAskJoinAlliance(const CObjectId& alliance) {
  RouteAllianceRequest(CQZEVT_REQ_ASKJOIN_ALLIANCE, countryId_, alliance, countryId_);
}
void CCountry::AcceptAllianceInvitation(const CObjectId& alliance, u32 inviter) {
  RouteAllianceRequest(CQZEVT_REQ_JOIN_ALLIANCE, inviter, alliance, countryId_);
}
void CCountry::AllowAllianceJoin(const CObjectId& alliance, u32 asker) {
  RouteAllianceRequest(CQZEVT_REQ_JOIN_ALLIANCE, countryId_, alliance, asker);
}
void CCountry::DeclineAllianceInvitation(const CObjectId& alliance, u32 inviter) {
  RouteAllianceRequest(CQZEVT_REQ_DECLINE_ALLIANCE_OFFER, inviter, alliance, countryId_);
}
void CCountry::RefuseAllianceJoin(const CObjectId& alliance, u32 asker) {
  RouteAllianceRequest(CQZEVT_REQ_DECLINE_ALLIANCE_JOIN, asker, alliance, countryId_);
}
void CCountry::RequestLeaveAlliance(const CObjectId& alliance) {
  RouteAllianceRequest(CQZEVT_REQ_LEAVE_ALLIANCE, 0, alliance, countryId_);
}
void CCountry::RequestBanFromAlliance(const CObjectId& alliance, u32 banned) {
  RouteAllianceRequest(CQZEVT_REQ_BANNED_FROM_ALLIANCE, banned, alliance, countryId_);
}

void CCountry::HonorAlliance(const CObjectId& a, const CObjectId& b, const CObjectId& c, u32 enemy, u32 caller) {
  RouteCall(CQZEVT_REQ_HONOR_ALLIANCE, countryId_, a, b, c, enemy, caller);
}
void CCountry::DishonorAlliance(const CObjectId& a, const CObjectId& b, const CObjectId& c, u32 enemy, u32 caller) {
  RouteCall(CQZEVT_REQ_DISHONOR_ALLIANCE, countryId_, a, b, c, enemy, caller);
}

void CCountry::RequestSetupWar(u32 target) { RequestSetupWarFor(countryId_, target); }

void CCountry::RequestSetupWarFor(u32 declarer, u32 target) {
  auto event = NewRequest<CSetupWarBody>(CQZEVT_REQ_SETUP_WAR, kDiplomacyHostId);
  event->Body().declarer = declarer;
  event->Body().target = target;
  RouteEventHostOrRemoteNow(std::move(event));
}

void CCountry::RequestCreatePeaceOffer(const CPeaceOffer& proposal) {
  const CWar* war = FindWarById(proposal.war);
  if (!war || proposal.provinceCount > kMaxPeaceProvinces || !std::isfinite(proposal.cash)) return;
  auto event = NewRequest<CPeaceOfferBody>(CQZEVT_REQ_CREATE_PEACE_OFFER, kDiplomacyHostId);
  CPeaceOfferBody& body = event->Body();
  const u32 n = proposal.provinceCount;
  body.country = countryId_;
  body.offer = NewObjectId();
  body.war = war->GetId();
  body.from = countryId_;
  body.to = proposal.to;
  body.demanding = proposal.demanding;
  body.provinceCount = n;
  body.colonies = static_cast<u32>(proposal.colonies);
  for (u32 i = 0; i < n; ++i) {
    body.provinces[i] = proposal.provinces[i];
    body.newOwners[i] = proposal.newOwners[i];
  }
  body.cash = proposal.cash;
  body.value = proposal.value;
  body.separateFrom = proposal.separateFrom;
  body.separateTo = proposal.annexation ? 1 : proposal.separateTo;
  body.annexation = proposal.annexation;
  body.religion = proposal.religion;
  const bool attacking = war->attackers && war->attackers->IsMember(countryId_);
  const CAlliance* ours = attacking ? war->attackers.get() : war->defenders.get();
  const CAlliance* theirs = attacking ? war->defenders.get() : war->attackers.get();
  if (!ours || ours->members.size() < 2) body.separateFrom = 0;
  if (!theirs || theirs->members.size() < 2) body.separateTo = 0;
  const i32 worth = static_cast<i32>(std::trunc(2.0 * n + static_cast<f64>(proposal.cash) * 0.004));
  if (proposal.value > 4) body.isBetter = proposal.demanding ? (worth < proposal.value ? 1 : 0) : 1;
  RouteEventHostOrRemoteNow(std::move(event));
}

i32 CCountry::CallAllies(u32 enemy, const CObjectId& b, const CObjectId& c) {
  if (!relations || !relations->IsInMilitaryAlliance()) return 0;
  const CAlliance* alliance = FindAllianceById(relations->GetMilitaryAllianceId());
  if (!alliance) return 0;
  i32 asked = 0;
  for (u32 member : alliance->members) {
    if (member == countryId_ || alliance->IsCalledToArms(member)) continue;
    const CCountry* ally = GetCountry(member);
    if (!ally || (ally->relations && ally->relations->IsAtWarWith(enemy))) continue;
    auto event = NewRequest<CCallBody>(CQZEVT_REQUEST_HONOR_ALLIANCE, CountryId(member));
    event->Body().ids[0] = alliance->GetId();
    event->Body().ids[1] = b;
    event->Body().ids[2] = c;
    event->Body().enemy = enemy;
    event->Body().caller = countryId_;
    requests::PostOwnRequest(std::move(event));
    ++asked;
  }
  return asked;
}

void CCountry::MergeWar(const CObjectId& warId, u32 ally) {
  const CWar* war = FindWarById(warId);
  if (!war || !war->attackers || !war->defenders || !relations) return;
  const u32 leader = war->attackers->IsMember(ally) ? war->defenders->Leader() : war->attackers->Leader();
  const CObjectId own = relations->GetWarIdWith(leader);
  if (own.IsNull()) return;
  auto event = NewRequest<CMergeWarBody>(CQZEVT_MERGE_WAR, requests::Own(countryId_));
  event->Body().war = warId;
  event->Body().ownWar = own;
  event->Body().ally = ally;
  requests::PostOwnRequest(std::move(event));
}

void CCountry::RequestAcceptPeace(u32 offeringCountry, const CObjectId& offer) {
  RouteAllianceRequest(CQZEVT_REQ_ACCEPT_PEACE, offeringCountry, offer, countryId_);
}
void CCountry::RequestDeclinePeace(u32 offeringCountry, const CObjectId& offer) {
  RouteAllianceRequest(CQZEVT_REQ_DECLINE_PEACE, offeringCountry, offer, countryId_);
}

void CCountry::RequestRefuseTrade(u32 other) { RouteTwoWords(CQZEVT_REQ_REFUSETRADE, countryId_, other); }
void CCountry::RequestUnrefuseTrade(u32 other) { RouteTwoWords(CQZEVT_REQ_UNREFUSETRADE, countryId_, other); }

void CCountry::RequestRelation(u32 kind, u32 other) {
  auto event = NewRequest<CRelationBody>(CQZEVT_REQ_RELATION, kDiplomacyHostId);
  event->Body().price = RelationPrice(kind);
  event->Body().kind = kind;
  event->Body().country = countryId_;
  event->Body().other = other;
  RouteEventHostOrRemoteNow(std::move(event));
}

}  // namespace qz

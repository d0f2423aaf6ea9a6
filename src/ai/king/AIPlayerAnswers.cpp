// The computer country's answers to what other countries offer it: a loan,
// annexation, peace, an alliance, a place in its own alliance, a call to
// arms, a war pact and an exchange of discoveries. Each offer is looked up
// by its id and type; a missing or malformed one is declined.
#include <array>
#include <cmath>

#include "ai/diplomacy/AIRelationAgent.h"
#include "ai/king/AIKing.h"
#include "ai/king/AIPlayer.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/economy/Loan.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/requests/RequestBodies.h"

namespace qz {
namespace {

// The relation agent of the offering country; null without an active King
// or for a country that has none.
CAIRelationAgent* AgentFor(const CAIPlayer& player, u32 countryId) {
  CAIKing* king = player.ActiveKing();
  auto* agent = king ? dynamic_cast<CAIRelationAgent*>(king->RelationAgent(countryId)) : nullptr;
  return agent && agent->IsStarted() ? agent : nullptr;
}

bool IsCountryAddress(const CObjectId& id) { return id.kind == IdKind::kCountry && IsLiveCountryId(id.id); }

}  // namespace

std::array<u32, 99>& CAIPlayer::PeaceOffersAccepted() {
  static std::array<u32, 99> counts{};
  return counts;
}

int CAIPlayer::OnOfferLoan(CQZEvent& event) {
  CCountry::OnOfferLoan(event);
  const CLoanBody* body = BodyOf<CLoanBody>(event);
  if (!body || !IsCountryAddress(body->other) || !ActiveKing()) return kConsumed;
  const bool sound = std::isfinite(body->amount) && body->amount >= 0.0f && body->amount < 2.0e9f;
  const i32 amount = sound ? static_cast<i32>(body->amount) : 0;
  CAIRelationAgent* agent = AgentFor(*this, body->other.id);
  if (sound && agent && agent->AcceptsLoan(amount, body->interest)) {
    AcceptLoanOffer(body->other, amount, body->interest, body->date);
  } else {
    DeclineLoanOffer(body->other, amount);
  }
  return kConsumed;
}

int CAIPlayer::OnOfferAnnexation(CQZEvent& event) {
  CCountry::OnOfferAnnexation(event);
  const CTwoWordBody* body = BodyOf<CTwoWordBody>(event);
  if (!body || !IsLiveCountryId(body->first) || !ActiveKing()) return kConsumed;
  CAIRelationAgent* agent = AgentFor(*this, body->first);
  const u32 annexer = body->first;
  // Accepted, the host may delete this country at once: nothing after.
  if (agent && agent->AcceptsAnnexation()) {
    AcceptAnnexation(annexer);
  } else {
    DeclineAnnexation(annexer);
  }
  return kConsumed;
}

int CAIPlayer::OnOfferPeace(CQZEvent& event) {
  CCountry::OnOfferPeace(event);
  const auto* body = BodyOf<CPeaceAnswerBody>(event);
  if (!body || !ActiveKing()) return kConsumed;
  const u32 offering = body->first;
  const CObjectId offerId = body->alliance;
  const CPeaceOffer* offer = FindPeaceOfferById(offerId);
  if (!offer || !IsLiveCountryId(offering)) {
    RequestDeclinePeace(offering, offerId);
    return kConsumed;
  }
  // A country that holds nothing has nothing to bargain with.
  if (controlledProvinces.IsEmpty()) {
    ++PeaceOffersAccepted()[offering];
    RequestAcceptPeace(offering, offerId);
    return kConsumed;
  }
  CAIRelationAgent* agent = AgentFor(*this, offering);
  if (agent && agent->AcceptsPeace(offerId)) {
    ++PeaceOffersAccepted()[offering];
    RequestAcceptPeace(offering, offerId);
  } else {
    RequestDeclinePeace(offering, offerId);
  }
  return kConsumed;
}

int CAIPlayer::OnInviteAlliance(CQZEvent& event) {
  CCountry::OnInviteAlliance(event);
  const auto* body = BodyOf<CAllianceRequestBody>(event);
  if (!body || !ActiveKing() || !IsLiveCountryId(body->country)) return kConsumed;
  const CAlliance* alliance = FindAllianceById(body->alliance);
  CAIRelationAgent* agent = AgentFor(*this, body->country);
  bool yes = false;
  if (alliance && agent) {
    switch (alliance->type) {
      case alliance_type::kDynastic: yes = agent->AcceptsRoyalMarriage(); break;
      case alliance_type::kVassalization: yes = agent->AcceptsVassalisation(); break;
      case alliance_type::kMilitary: yes = agent->AcceptsAllianceInvitation(body->alliance); break;
      default: break;
    }
  }
  if (yes) {
    AcceptAllianceInvitation(body->alliance, body->country);
  } else {
    DeclineAllianceInvitation(body->alliance, body->country);
  }
  return kConsumed;
}

int CAIPlayer::OnAskJoinAlliance(CQZEvent& event) {
  CCountry::OnAskJoinAlliance(event);
  const auto* body = BodyOf<CAllianceRequestBody>(event);
  if (!body || !ActiveKing() || !IsLiveCountryId(body->country)) return kConsumed;
  CAIRelationAgent* agent = AgentFor(*this, body->country);
  if (agent && agent->AllowsJoinRequest(body->alliance)) {
    AllowAllianceJoin(body->alliance, body->country);
  } else {
    RefuseAllianceJoin(body->alliance, body->country);
  }
  return kConsumed;
}

int CAIPlayer::OnRequestHonorAlliance(CQZEvent& event) {
  CCountry::OnRequestHonorAlliance(event);
  const auto* body = BodyOf<CCallBody>(event);
  if (!body || !ActiveKing() || !IsLiveCountryId(body->caller)) return kConsumed;
  CAIRelationAgent* agent = AgentFor(*this, body->caller);
  if (agent && agent->AcceptsCallToArms(body->ids[0], body->ids[2], body->enemy)) {
    HonorAlliance(body->ids[0], body->ids[1], body->ids[2], body->enemy, body->caller);
  } else {
    DishonorAlliance(body->ids[0], body->ids[1], body->ids[2], body->enemy, body->caller);
  }
  return kConsumed;
}

int CAIPlayer::OnInviteToWarPact(CQZEvent& event) {
  CCountry::OnInviteToWarPact(event);
  const auto* body = BodyOf<CAllianceRequestBody>(event);
  if (!body || !ActiveKing() || !IsLiveCountryId(body->country)) return kConsumed;
  const u32 inviter = body->country;
  const CWar* war = FindWarById(body->alliance);
  CAIRelationAgent* agent = AgentFor(*this, inviter);
  // The pact is the inviter's war: its enemy is the other side's leader.
  u32 enemy = 0;
  if (war && war->HasBothSides()) enemy = war->IsAttacker(inviter) ? war->defenders->Leader() : war->attackers->Leader();
  const CObjectId pactAlliance = relations ? relations->GetMilitaryAllianceId() : CObjectId{};
  if (agent && enemy != 0 && agent->AcceptsCallToArms(pactAlliance, body->alliance, enemy)) {
    MergeWar(body->alliance, inviter);
  } else {
    DeclineWarPact(inviter);
  }
  return kConsumed;
}

int CAIPlayer::OnAskShareExploration(CQZEvent& event) {
  CCountry::OnAskShareExploration(event);
  const CTwoWordBody* body = BodyOf<CTwoWordBody>(event);
  if (!body || !IsLiveCountryId(body->first)) return kConsumed;
  CAIRelationAgent* agent = HasKing() ? AgentFor(*this, body->first) : nullptr;
  if (agent && agent->AcceptsShareExploration()) {
    AcceptShareExploration(body->first);
  } else {
    DeclineShareExploration(body->first);
  }
  return kConsumed;
}

}  // namespace qz

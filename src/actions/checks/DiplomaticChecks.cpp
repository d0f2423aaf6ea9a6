// The host's word on a client's diplomatic requests: each asks the sender's
// country whether it may take the action now, and answers are taken only
// from the country asked, against a question or offer that is still open.
#include "actions/checks/DiplomaticChecks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/objects/IdSpace.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/War.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/requests/RequestBodies.h"

namespace qz {
namespace {

// A question the host relayed and nobody answered yet: an annexation
// offered (kind 0: asker, asked), an invitation into an alliance (kind 1:
// the inviter, the invited) or a request to join one (kind 2: the asker,
// the alliance's leader); and a peace offer's answers already given.
struct COpenQuestion {
  u32 kind = 0;
  // The alliance or peace offer in question. An annexation has no object of its own, so it stands
  // under kNullId and only the two countries tell one from another.
  CObjectId subject;
  // Entries are built as plain lists of values, so the order of these fields matters: asker and
  // asked share a type, and swapping them would still compile but turn each question round. For
  // kPeaceAnswered the asker is the country that has answered, and asked is 0.
  u32 asker = 0;
  u32 asked = 0;
};
enum QuestionKind : u32 { kAnnexQuestion = 0, kInvitation = 1, kJoinAsk = 2, kPeaceAnswered = 3 };

// The one list behind the questions and answers here. TakeAnswer erases from it and the Allows
// functions append to it, so an iterator from FindQuestion must not be kept across either.
std::vector<COpenQuestion>& Questions() {
  static std::vector<COpenQuestion> questions;
  return questions;
}

// All four fields must match, so an answer from a third country, or about another alliance, finds
// nothing.
auto FindQuestion(u32 kind, const CObjectId& subject, u32 asker, u32 asked) {
  return std::find_if(Questions().begin(), Questions().end(), [&](const COpenQuestion& q) {
    return q.kind == kind && q.subject == subject && q.asker == asker && q.asked == asked;
  });
}

// An answer to an open question: taken once.
bool TakeAnswer(u32 kind, const CObjectId& subject, u32 asker, u32 asked) {
  const auto found = FindQuestion(kind, subject, asker, asked);
  if (found == Questions().end()) return false;
  Questions().erase(found);
  return true;
}

template <class TBody>
const TBody* DiplomaticBody(const CQZEvent& event) {
  return BodyOf<TBody>(event);
}

// Only the alliance's leader may invite, and the alliance's type picks which of the country's
// rules is applied to the invited country in body.first. The question is stored only when that
// rule agrees, so a refused invitation leaves nothing that could be accepted later.
bool AllowsInvitation(CCountry& country, const CAllianceRequestBody& body) {
  const CAlliance* alliance = FindAllianceById(body.alliance);
  if (!alliance || alliance->Leader() != country.GetCountryId()) return false;
  bool allowed = false;
  switch (alliance->type) {
    case alliance_type::kDynastic: allowed = country.CanOfferDynasticAlliance(body.first); break;
    case alliance_type::kVassalization: allowed = country.CanVassalize(body.first); break;
    case alliance_type::kMilitary: allowed = country.CanInviteToAlliance(body.first); break;
    default: break;
  }
  if (allowed) Questions().push_back({kInvitation, body.alliance, country.GetCountryId(), body.first});
  return allowed;
}

bool AllowsJoinAsk(CCountry& country, const CAllianceRequestBody& body) {
  const CAlliance* alliance = FindAllianceById(body.alliance);
  if (!country.CanAskToJoinAlliance(alliance)) return false;
  // The question goes to whoever leads the alliance now; AllowsJoin later compares that id with
  // the country letting the asker in.
  Questions().push_back({kJoinAsk, body.alliance, country.GetCountryId(), alliance->Leader()});
  return true;
}

// The join: the invited country accepts (+32 itself, +20 the inviter), or
// the leader lets an asker in (+20 itself, +32 the asker).
bool AllowsJoin(const CCountry& country, const CAllianceRequestBody& body) {
  const u32 me = country.GetCountryId();
  // When country 5 leads and invites 12, the stored pair is (5, 12), and 12 answers with country =
  // 12 and first = 5. When 12 asks instead, the pair is (12, 5), and leader 5 answers with first =
  // 5 and country = 12, which falls to the line below.
  if (body.country == me) return TakeAnswer(kInvitation, body.alliance, body.first, me);
  return TakeAnswer(kJoinAsk, body.alliance, body.country, me);
}

// A peace answer comes from the country offered to or, for an offer to a
// whole side, from a member of that side; each answers once.
bool AllowsPeaceAnswer(const CCountry& country, const CAllianceRequestBody& body) {
  const CPeaceOffer* offer = FindPeaceOfferById(body.alliance);
  const u32 me = country.GetCountryId();
  if (!offer || offer->from != body.first || body.country != me) return false;
  bool asked = offer->to == me;
  // Unless the offer is a separate one, a country on the same side of the war as offer->to may
  // answer as well. With 9 and 11 both defending and an offer made to 9, country 11 passes here.
  if (const CWar* war = FindWarById(offer->war); war && !asked && !offer->separateTo) {
    asked = (war->IsAttacker(offer->to) && war->IsAttacker(me)) || (war->IsDefender(offer->to) && war->IsDefender(me));
  }
  // Unlike the other kinds, a kPeaceAnswered entry found here means refusal. It stays until the
  // whole list is cleared, which is what stops a country from accepting and then declining the
  // same offer.
  if (!asked || FindQuestion(kPeaceAnswered, body.alliance, me, 0) != Questions().end()) return false;
  Questions().push_back({kPeaceAnswered, body.alliance, me, 0});
  return true;
}

bool AllowsPeaceOffer(const CCountry& country, const CPeaceOfferBody& body) {
  if (body.from != country.GetCountryId() || body.provinceCount > 3) return false;
  if (!std::isfinite(body.cash) || body.cash < 0.0f) return false;
  if (!country.CanOfferPeace(body.to)) return false;
  if (body.annexation && !country.CanDemandAnnexation(body.to)) return false;
  return !body.religion || country.CanDemandConversion(body.to);
}

}  // namespace

void ClearOpenDiplomaticQuestions() { Questions().clear(); }

// An allowed question is recorded and an accepted answer is erased, so this must run once for a
// request, and only after the field checks have passed.
bool AllowsDiplomaticRequest(const CQZEvent& event, CCountry& country) {
  const u32 me = country.GetCountryId();
  switch (event.GetType()) {
    case CQZEVT_REQ_OFFER_ANNEXATION: {
      const auto* body = DiplomaticBody<CTwoWordBody>(event);
      if (!body || !country.CanAnnex(body->second)) return false;
      Questions().push_back({kAnnexQuestion, kNullId, me, body->second});
      return true;
    }
    case CQZEVT_REQ_SET_ANNEXATION: {
      const auto* body = DiplomaticBody<CTwoWordBody>(event);
      const CCountry* annexer = body && IsLiveCountryId(body->first) ? GetCountry(body->first) : nullptr;
      // CanAnnex is asked again because things may have changed since the offer. TakeAnswer comes
      // last so that a failed test leaves the question open to a later answer.
      return annexer && annexer->CanAnnex(me) && TakeAnswer(kAnnexQuestion, kNullId, body->first, me);
    }
    case CQZEVT_REQ_DECLINE_ANNEXATION: {
      const auto* body = DiplomaticBody<CTwoWordBody>(event);
      // Declining asks nothing of CanAnnex, so the question can be closed even when the annexation
      // is no longer possible.
      return body && TakeAnswer(kAnnexQuestion, kNullId, body->first, me);
    }
    case CQZEVT_REQ_INVITE_ALLIANCE: {
      const auto* body = DiplomaticBody<CAllianceRequestBody>(event);
      return body && AllowsInvitation(country, *body);
    }
    case CQZEVT_REQ_ASKJOIN_ALLIANCE: {
      const auto* body = DiplomaticBody<CAllianceRequestBody>(event);
      return body && AllowsJoinAsk(country, *body);
    }
    case CQZEVT_REQ_JOIN_ALLIANCE: {
      const auto* body = DiplomaticBody<CAllianceRequestBody>(event);
      return body && AllowsJoin(country, *body);
    }
    case CQZEVT_REQ_DECLINE_ALLIANCE_OFFER: {
      const auto* body = DiplomaticBody<CAllianceRequestBody>(event);
      return body && TakeAnswer(kInvitation, body->alliance, body->first, me);
    }
    case CQZEVT_REQ_DECLINE_ALLIANCE_JOIN: {
      const auto* body = DiplomaticBody<CAllianceRequestBody>(event);
      // In a decline the sender stands in body->country, so the asker is in body->first; when the
      // leader accepts through AllowsJoin, the two places are the other way round.
      return body && TakeAnswer(kJoinAsk, body->alliance, body->first, me);
    }
    case CQZEVT_REQ_LEAVE_ALLIANCE: {
      const auto* body = DiplomaticBody<CAllianceRequestBody>(event);
      return body && country.CanLeaveAlliance(FindAllianceById(body->alliance));
    }
    case CQZEVT_REQ_BANNED_FROM_ALLIANCE: {
      const auto* body = DiplomaticBody<CAllianceRequestBody>(event);
      return body && country.CanBanFromAlliance(FindAllianceById(body->alliance), body->first);
    }
    case CQZEVT_REQ_ACCEPT_PEACE:
    case CQZEVT_REQ_DECLINE_PEACE: {
      const auto* body = DiplomaticBody<CAllianceRequestBody>(event);
      return body && AllowsPeaceAnswer(country, *body);
    }
    case CQZEVT_REQ_CREATE_PEACE_OFFER: {
      const auto* body = DiplomaticBody<CPeaceOfferBody>(event);
      return body && AllowsPeaceOffer(country, *body);
    }
    case CQZEVT_REQ_SETUP_WAR: {
      const auto* body = DiplomaticBody<CSetupWarBody>(event);
      return body && country.CanDeclareWar(body->target);
    }
    case CQZEVT_REQ_REFUSETRADE: {
      const auto* body = DiplomaticBody<CTwoWordBody>(event);
      return body && country.CanRefuseTrade(body->second);
    }
    case CQZEVT_REQ_UNREFUSETRADE: {
      const auto* body = DiplomaticBody<CTwoWordBody>(event);
      return body && country.CanResumeTrade(body->second);
    }
    case CQZEVT_REQ_RELATION: {
      const auto* body = DiplomaticBody<CRelationBody>(event);
      return body && country.CanSendDiplomatFor(body->kind, body->other);
    }
    case CQZEVT_REQ_CHANGE_RELIGION: {
      const auto* body = DiplomaticBody<CTwoWordBody>(event);
      return body && country.CanConvertTo(body->second);
    }
    default:
      return true;
  }
}

}  // namespace qz

#include "actions/executors/DiplomacyExecutor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

#include "actions/executors/ExecutorSupport.h"
#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/objects/IdSpace.h"
#include "core/events/Scheduler.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/object/Country.h"
#include "country/requests/RequestBodies.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

using executors::ExistingCountry;
using executors::SendEverywhere;

// Request 217: a separate peace splits the war of the two parties.
struct CWarSplitRequestBody {
  CEventBody head;
  CObjectId war;
  u32 first = 0;
  u32 second = 0;
};
static_assert(sizeof(CWarSplitRequestBody) == 36 && offsetof(CWarSplitRequestBody, first) == 28 &&
              offsetof(CWarSplitRequestBody, second) == 32);

// Event 218: the war, six fresh ids (the new war, its two sides and three
// spares the handler may use), the two parties.
struct CWarPairBody {
  CEventBody head;
  CObjectId war;
  CObjectId fresh[6];
  u32 first = 0;
  u32 second = 0;
};
static_assert(sizeof(CWarPairBody) == 84 && offsetof(CWarPairBody, fresh) == 28 &&
              offsetof(CWarPairBody, first) == 76 && offsetof(CWarPairBody, second) == 80);

struct CRelationExecBody {
  CEventBody head;
  f32 change = 0;
  u32 copied = 0;
  u32 code = 0;
  u32 actor = 0;
  u32 target = 0;
};
static_assert(sizeof(CRelationExecBody) == 40 && offsetof(CRelationExecBody, copied) == 24 &&
              offsetof(CRelationExecBody, code) == 28 && offsetof(CRelationExecBody, target) == 36);

// Body of the country's discovery of another.
struct CDiscoverCountryBody {
  CEventBody head;
  u32 country = 0;
  u8 known = 0;
  u8 pad[3] = {};
};
static_assert(sizeof(CDiscoverCountryBody) == 28 && offsetof(CDiscoverCountryBody, known) == 24);

constexpr u32 kMaxOfferedProvinces = 3;
constexpr f32 kRelationScale = 0.0033f;

CGameDate NextSendDate() {
  CGameDate date = CurrentGameDate();
  date.AddMonths(1);
  return date;
}

std::unique_ptr<CQZEvent> SendDateEvent(u32 actor, u32 target) {
  auto event = std::make_unique<CPayloadEvent<CSendDateBody>>(CQZEVT_SET_SEND_DATE, CountryId(actor));
  event->Body().target = target;
  event->Body().date.date = NextSendDate();
  return event;
}

std::unique_ptr<CQZEvent> DiplomatUsed(u32 actor) {
  return std::make_unique<CPlainEvent>(CQZEVT_USE_DIPLOMAT, CountryId(actor));
}

// An alliance of the lists (a war's side is no alliance to ask about).
CAlliance* AllianceOf(const CObjectId& id) {
  CAlliance* alliance = FindAllianceById(id);
  return alliance && alliance->type != alliance_type::kWarSide ? alliance : nullptr;
}

CRelation* RecordOf(CCountry& country, u32 other) {
  return country.relations ? country.relations->At(other) : nullptr;
}

std::unique_ptr<CPayloadEvent<CAllianceRequestBody>> AllianceEvent(u32 type, u32 receiver, const CObjectId& alliance,
                                                                   u32 country) {
  auto event = std::make_unique<CPayloadEvent<CAllianceRequestBody>>(type, CountryId(receiver));
  event->Body().alliance = alliance;
  event->Body().country = country;
  return event;
}

std::unique_ptr<CPayloadEvent<CTwoWordBody>> PairEvent(u32 type, u32 receiver, u32 a, u32 b) {
  auto event = std::make_unique<CPayloadEvent<CTwoWordBody>>(type, CountryId(receiver));
  event->Body().first = a;
  event->Body().second = b;
  return event;
}

// --- annexation ------------------------------------------------------------------------------

void Annexation(const CQZEvent& event) {
  const auto* body = BodyOf<CTwoWordBody>(event);
  CCountry* a = body ? ExistingCountry(body->first) : nullptr;
  CCountry* b = body ? ExistingCountry(body->second) : nullptr;
  if (!a || !b) return;
  switch (event.GetType()) {
    case CQZEVT_REQ_OFFER_ANNEXATION:
      if (a->CanAnnex(body->second)) SendEverywhere(PairEvent(CQZEVT_EXEC_OFFER_ANNEXATION, body->second, body->first, body->second));
      return;
    case CQZEVT_REQ_SET_ANNEXATION:
      if (a->CanAnnex(body->second)) SendEverywhere(PairEvent(CQZEVT_EXEC_SET_ANNEXATION, body->first, body->first, body->second));
      return;
    default:
      SendEverywhere(PairEvent(CQZEVT_EXEC_DECLINE_ANNEXATION, body->first, body->first, body->second));
      return;
  }
}

// --- alliances -------------------------------------------------------------------------------

struct CAllianceRequest {
  u32 a = 0;
  u32 c = 0;
  CCountry* countryA = nullptr;  // null when A names nobody
  CCountry* countryC = nullptr;
  CAlliance* alliance = nullptr;
  CObjectId id;
};

void DestroyAlliance(const CAllianceRequest& r) {
  if (!r.countryC || r.alliance->members.empty() || r.alliance->Leader() != r.c) return;
  r.countryC->UseDiplomat(AllianceEvent(CQZEVT_EXEC_DESTROY_ALLIANCE, r.c, r.id, r.c), r.c);
}

void JoinAlliance(const CAllianceRequest& r) {
  if (!r.countryA || !r.countryC || !r.countryC->CanAskToJoinAlliance(r.alliance)) return;
  SendEverywhere(AllianceEvent(CQZEVT_EXEC_JOIN_ALLIANCE, r.a, r.id, r.c));
  SendEverywhere(AllianceEvent(CQZEVT_ALLIANCE_SUB_OFFER, r.a, r.id, r.c));
}

void LeaveAlliance(const CAllianceRequest& r) {
  if (!r.countryC || r.alliance->members.size() < 2 || !r.countryC->CanLeaveAlliance(r.alliance)) return;
  const u32 leaderId = r.alliance->Leader();
  CCountry* leader = ExistingCountry(leaderId);
  if (!leader) return;
  leader->UseDiplomat(AllianceEvent(CQZEVT_EXEC_LEAVE_ALLIANCE, r.c, r.id, r.c), leaderId);
}

void InviteToAlliance(const CAllianceRequest& r) {
  if (!r.countryA || !r.countryC) return;
  const CRelation* tie = RecordOf(*r.countryA, r.c);
  if (r.alliance->type == alliance_type::kDynastic && (!tie || tie->dynasticAlliance != 0)) return;
  MakeCountryKnown(r.a, r.c);
  // The alliance's birth holds an offer open until its first invitation
  // goes out. Both counts are taken before the invitation is delivered: a
  // computer player answers it there and then, and its answer closes the
  // offer it finds.
  const bool newborn = r.alliance->members.size() < 2;
  if (!r.alliance->members.empty() && r.countryA->CanAskToJoinAlliance(r.alliance)) {
    if (CRelation* mark = RecordOf(*r.countryC, r.a)) mark->allianceQuestionPending = 1;
    SendEverywhere(AllianceEvent(CQZEVT_ALLIANCE_ADD_OFFER, r.a, r.id, r.c));
    r.countryC->UseDiplomat(AllianceEvent(CQZEVT_EXEC_INVITE_ALLIANCE, r.a, r.id, r.c), r.a);
  }
  if (newborn) SendEverywhere(AllianceEvent(CQZEVT_ALLIANCE_SUB_OFFER, r.a, r.id, r.c));
}

void AskToJoinAlliance(const CAllianceRequest& r) {
  if (!r.countryA || r.alliance->members.empty() || !r.countryA->CanAskToJoinAlliance(r.alliance)) return;
  const u32 leaderId = r.alliance->Leader();
  if (!ExistingCountry(leaderId)) return;
  MakeCountryKnown(leaderId, r.a);
  if (CRelation* mark = RecordOf(*r.countryA, leaderId)) mark->allianceQuestionPending = 1;
  // Counted before it is delivered, as an invitation is.
  SendEverywhere(AllianceEvent(CQZEVT_ALLIANCE_ADD_OFFER, r.a, r.id, r.a));
  r.countryA->UseDiplomat(AllianceEvent(CQZEVT_EXEC_ASKJOIN_ALLIANCE, leaderId, r.id, r.a), leaderId);
}

void BanFromAlliance(const CAllianceRequest& r) {
  if (!r.countryA || !r.countryC || r.alliance->members.size() < 2) return;
  if (!r.countryC->CanBanFromAlliance(r.alliance, r.a)) return;
  r.countryC->UseDiplomat(AllianceEvent(CQZEVT_EXEC_BANNED_FROM_ALLIANCE, r.a, r.id, r.c), r.c);
}

void DeclineAllianceOffer(const CAllianceRequest& r) {
  if (!r.countryA || !r.countryC || !r.countryC->CanAskToJoinAlliance(r.alliance)) return;
  SendEverywhere(AllianceEvent(CQZEVT_EXEC_DECLINE_ALLIANCE_OFFER, r.a, r.id, r.c));
  SendEverywhere(AllianceEvent(CQZEVT_ALLIANCE_SUB_OFFER, r.a, r.id, r.c));
}

void DeclineAllianceJoin(const CAllianceRequest& r) {
  if (!r.countryA || r.alliance->members.empty()) return;
  SendEverywhere(AllianceEvent(CQZEVT_EXEC_DECLINE_ALLIANCE_JOIN, r.a, r.id, r.alliance->Leader()));
  SendEverywhere(AllianceEvent(CQZEVT_ALLIANCE_SUB_OFFER, r.a, r.id, r.a));
}

void AllianceRequest(const CQZEvent& event) {
  const auto* body = BodyOf<CAllianceRequestBody>(event);
  if (!body) return;
  CAllianceRequest r{body->first, body->country, ExistingCountry(body->first), ExistingCountry(body->country),
                     AllianceOf(body->alliance), body->alliance};
  if (!r.alliance) return;
  switch (event.GetType()) {
    case CQZEVT_REQ_DESTROY_ALLIANCE: DestroyAlliance(r); return;
    case CQZEVT_REQ_JOIN_ALLIANCE: JoinAlliance(r); return;
    case CQZEVT_REQ_LEAVE_ALLIANCE: LeaveAlliance(r); return;
    case CQZEVT_REQ_INVITE_ALLIANCE: InviteToAlliance(r); return;
    case CQZEVT_REQ_ASKJOIN_ALLIANCE: AskToJoinAlliance(r); return;
    case CQZEVT_REQ_BANNED_FROM_ALLIANCE: BanFromAlliance(r); return;
    case CQZEVT_REQ_DECLINE_ALLIANCE_OFFER: DeclineAllianceOffer(r); return;
    default: DeclineAllianceJoin(r); return;
  }
}

// --- peace -----------------------------------------------------------------------------------

void PeaceAnswer(const CQZEvent& event) {
  const auto* body = BodyOf<CPeaceAnswerBody>(event);
  CCountry* a = body ? ExistingCountry(body->first) : nullptr;
  if (!a || !ExistingCountry(body->country) || !a->relations || !a->relations->IsAtWarWith(body->country)) return;
  if (!FindPeaceOfferById(body->alliance)) return;
  const u32 type = event.GetType() == CQZEVT_REQ_ACCEPT_PEACE ? CQZEVT_EXEC_ACCEPT_PEACE : CQZEVT_EXEC_DECLINE_PEACE;
  auto answer = std::make_unique<CPayloadEvent<CPeaceAnswerBody>>(type, CountryId(body->first));
  answer->Body().first = body->first;
  answer->Body().alliance = body->alliance;
  answer->Body().country = body->country;
  SendEverywhere(std::move(answer));
}

bool IsSoundOffer(const CPeaceOfferBody& body) {
  if (!ExistingCountry(body.country) || !ExistingCountry(body.to)) return false;
  if (body.provinceCount > kMaxOfferedProvinces) return false;
  for (u32 i = 0; i < body.provinceCount; ++i) {
    if (!IsMapProvince(body.provinces[i])) return false;
  }
  return std::isfinite(body.cash) && body.cash >= 0.0f;
}

// The offer reaches a country, and both learn when the next may be sent.
void OfferPeaceTo(const CPeaceOfferBody& offer, u32 receiver) {
  auto question = std::make_unique<CPayloadEvent<CPeaceAnswerBody>>(CQZEVT_OFFER_PEACE, CountryId(receiver));
  question->Body().first = offer.country;
  question->Body().alliance = offer.offer;
  question->Body().country = receiver;
  PostEventEverywhereNow(std::move(question));
  PostEventEverywhereNow(SendDateEvent(offer.country, receiver));
}

void CreatePeaceOffer(const CQZEvent& event) {
  const auto* request = BodyOf<CPeaceOfferBody>(event);
  if (!request || !IsSoundOffer(*request)) return;
  const u32 a = request->country;
  const u32 b = request->to;
  auto offer = std::make_unique<CPayloadEvent<CPeaceOfferBody>>(CQZEVT_EXEC_CREATE_PEACE_OFFER, CountryId(a));
  const CEventBody head = offer->Body().head;
  offer->Body() = *request;
  offer->Body().head = head;
  CPeaceOfferBody& body = offer->Body();
  // The last three bytes carry nothing and are not passed on.
  std::fill(std::begin(body.pad97), std::end(body.pad97), u8{0});
  if (body.cash > 0.0f) {
    const CCountry* payer = ExistingCountry(body.demanding != 0 ? b : a);
    // Nobody pays more than the treasury holds.
    if (payer->treasury < body.cash) body.cash = std::max(payer->treasury, 0.0f);
  }
  const CPeaceOfferBody sent = body;
  SendEverywhere(std::move(offer));
  SendEverywhere(DiplomatUsed(a));
  OfferPeaceTo(sent, b);
  if (sent.demanding != 1) return;
  for (u32 i = 0; i < sent.provinceCount; ++i) {
    const CCountry* owner = GetProvince(sent.provinces[i]).GetOwner();
    if (owner && owner->GetCountryId() != b) OfferPeaceTo(sent, owner->GetCountryId());
  }
}

// --- war -------------------------------------------------------------------------------------

void SetUpWar(const CQZEvent& event) {
  const auto* body = BodyOf<CSetupWarBody>(event);
  CCountry* w = body ? ExistingCountry(body->declarer) : nullptr;
  if (!w || !ExistingCountry(body->target) || body->declarer == body->target) return;
  if (!w->CanDeclareWar(body->target)) return;
  // The mark goes first: nothing may declare the same war twice meanwhile.
  if (CRelation* mark = RecordOf(*w, body->target)) mark->warDeclarationPending = 1;
  auto war = std::make_unique<CPayloadEvent<CWarSetupBody>>(CQZEVT_EXEC_SETUP_WAR, CountryId(body->declarer));
  war->Body().war = NewObjectId();
  war->Body().attackerSide = NewObjectId();
  war->Body().defenderSide = NewObjectId();
  war->Body().attacker = body->declarer;
  war->Body().defender = body->target;
  w->UseDiplomat(std::move(war), body->target);
}

void AllianceCall(const CQZEvent& event) {
  const auto* body = BodyOf<CCallBody>(event);
  CCountry* a = body ? ExistingCountry(body->country) : nullptr;
  if (!a || !ExistingCountry(body->enemy) || !a->relations || a->relations->IsAtWarWith(body->enemy)) return;
  if (CRelation* mark = RecordOf(*a, body->enemy)) mark->warDeclarationPending = 1;
  const u32 type =
      event.GetType() == CQZEVT_REQ_HONOR_ALLIANCE ? CQZEVT_EXEC_HONOR_ALLIANCE : CQZEVT_EXEC_DISHONOR_ALLIANCE;
  // The answer carries the call's ids, its enemy and its caller; the
  // answering country is its receiver.
  auto answer = std::make_unique<CPayloadEvent<CCallBody>>(type, CountryId(body->country));
  std::copy(std::begin(body->ids), std::end(body->ids), std::begin(answer->Body().ids));
  answer->Body().enemy = body->enemy;
  answer->Body().caller = body->caller;
  SendEverywhere(std::move(answer));
}

void SplitWar(const CQZEvent& event) {
  const auto* body = BodyOf<CWarSplitRequestBody>(event);
  const CWar* war = body ? FindWarById(body->war) : nullptr;
  if (!war || !ExistingCountry(body->first) || !ExistingCountry(body->second)) return;
  if (!war->IsAttacker(body->first) || !war->IsDefender(body->second)) return;
  auto pair = std::make_unique<CPayloadEvent<CWarPairBody>>(CQZEVT_UNNAMED_218, CountryId(body->first));
  pair->Body().war = body->war;
  for (CObjectId& id : pair->Body().fresh) id = NewObjectId();
  pair->Body().first = body->first;
  pair->Body().second = body->second;
  SendEverywhere(std::move(pair));
}

// --- trade and relations ---------------------------------------------------------------------

void TradeRefusal(const CQZEvent& event) {
  const auto* body = BodyOf<CTwoWordBody>(event);
  if (!body || !ExistingCountry(body->first) || !ExistingCountry(body->second)) return;
  const u32 type = event.GetType() == CQZEVT_REQ_REFUSETRADE ? CQZEVT_EXEC_REFUSETRADE : CQZEVT_EXEC_UNREFUSETRADE;
  SendEverywhere(DiplomatUsed(body->first));
  SendEverywhere(PairEvent(type, body->first, body->first, body->second));
}

void RelationAction(const CQZEvent& event) {
  const auto* body = BodyOf<CRelationBody>(event);
  const CCountry* x = body ? ExistingCountry(body->country) : nullptr;
  if (!x || !ExistingCountry(body->other)) return;
  MakeCountryKnown(body->other, body->country);
  const i32 base = RelationActionBase(body->kind);
  const i32 d = x->GetMonarchDip() + LocalRoll() % 3 - 1;
  const i32 r = LocalRoll() % 100;
  auto result = std::make_unique<CPayloadEvent<CRelationExecBody>>(CQZEVT_EXEC_RELATION, CountryId(body->country));
  result->Body().change = static_cast<f32>(r) * static_cast<f32>(d) * static_cast<f32>(base) * kRelationScale;
  std::memcpy(&result->Body().copied, &body->price, sizeof(u32));
  result->Body().code = body->kind;
  result->Body().actor = body->country;
  result->Body().target = body->other;
  SendEverywhere(DiplomatUsed(body->country));
  SendEverywhere(SendDateEvent(body->country, body->other));
  SendEverywhere(std::move(result));
}

CDiplomacyExecutor*& CurrentDiplomacyExecutor() {
  static CDiplomacyExecutor* executor = nullptr;
  return executor;
}

}  // namespace

i32 RelationActionBase(u32 code) {
  switch (code) {
    case 25: return 100;
    case 26: return 50;
    case 27: return 10;
    case 28: return -10;
    case 29: return -50;
    case 30: return -100;
    default: return 0;
  }
}

void MakeCountryKnown(u32 observer, u32 country) {
  const CCountry* known = ExistingCountry(country);
  if (!known || !ExistingCountry(observer)) return;
  const CProvince* capital = known->GetCapitalProvince();
  if (!capital || capital->IsKnownBy(observer)) return;
  auto discovered = std::make_unique<CPayloadEvent<CDiscoverCountryBody>>(CQZEVT_DISCOVERCOUNTRY, CountryId(observer));
  discovered->Body().country = country;
  discovered->Body().known = 1;
  SendEverywhere(std::move(discovered));
  auto province = std::make_unique<CPayloadEvent<CSimpleBody>>(CQZEVT_DISCOVERPROVINCE, CountryId(observer));
  province->Body().value = capital->provinceId;
  SendEverywhere(std::move(province));
}

int CDiplomacyExecutor::ExecuteDiplomacyRequest(CQZEvent& event) {
  if (!IsHost()) return 0;
  switch (event.GetType()) {
    case CQZEVT_REQ_OFFER_ANNEXATION:
    case CQZEVT_REQ_SET_ANNEXATION:
    case CQZEVT_REQ_DECLINE_ANNEXATION: Annexation(event); break;
    case CQZEVT_REQ_DESTROY_ALLIANCE:
    case CQZEVT_REQ_JOIN_ALLIANCE:
    case CQZEVT_REQ_LEAVE_ALLIANCE:
    case CQZEVT_REQ_INVITE_ALLIANCE:
    case CQZEVT_REQ_ASKJOIN_ALLIANCE:
    case CQZEVT_REQ_BANNED_FROM_ALLIANCE:
    case CQZEVT_REQ_DECLINE_ALLIANCE_OFFER:
    case CQZEVT_REQ_DECLINE_ALLIANCE_JOIN: AllianceRequest(event); break;
    case CQZEVT_REQ_ACCEPT_PEACE:
    case CQZEVT_REQ_DECLINE_PEACE: PeaceAnswer(event); break;
    case CQZEVT_REQ_CREATE_PEACE_OFFER: CreatePeaceOffer(event); break;
    case CQZEVT_REQ_SETUP_WAR: SetUpWar(event); break;
    case CQZEVT_REQ_DISHONOR_ALLIANCE:
    case CQZEVT_REQ_HONOR_ALLIANCE: AllianceCall(event); break;
    case CQZEVT_REQ_REFUSETRADE:
    case CQZEVT_REQ_UNREFUSETRADE: TradeRefusal(event); break;
    case CQZEVT_REQ_RELATION: RelationAction(event); break;
    case CQZEVT_UNNAMED_217: SplitWar(event); break;
    default: break;
  }
  return 0;
}

CDiplomacyExecutor* DiplomacyExecutor() { return CurrentDiplomacyExecutor(); }

void CreateDiplomacyExecutor() {
  DestroyDiplomacyExecutor();
  CurrentDiplomacyExecutor() = new CDiplomacyExecutor;
}

void DestroyDiplomacyExecutor() {
  delete CurrentDiplomacyExecutor();
  CurrentDiplomacyExecutor() = nullptr;
}

int OfferToDiplomacyExecutor(CQZEvent& event) {
  CDiplomacyExecutor* executor = CurrentDiplomacyExecutor();
  return executor ? executor->ExecuteDiplomacyRequest(event) : 0;
}

}  // namespace qz

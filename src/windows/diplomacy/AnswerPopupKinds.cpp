#include "windows/diplomacy/AnswerPopupKinds.h"

#include <algorithm>
#include <cmath>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/economy/Loan.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/requests/RequestBodies.h"
#include "ui/menus/MenuState.h"
#include "ui/screen/MainInterface.h"
#include "windows/WindowSupport.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// Message types and strip icons of the kinds.
constexpr i32 kDynasticType = 50;
constexpr i32 kMilitaryType = 53;
constexpr i32 kJoinType = 59;
constexpr i32 kWarPactType = 63;
constexpr i32 kHonourType = 62;
constexpr i32 kCallType = 61;
constexpr i32 kPeaceType = 40;
constexpr i32 kExchangeType = 87;
constexpr i32 kExpiredLoanType = 10;
constexpr i32 kLoanOfferType = 43;

CCountry* LiveCountry(u32 id) { return id < kCountrySlotCount ? GetCountry(id) : nullptr; }
const char* NameOf(u32 id) { return CountryName(LiveCountry(id)); }

bool AtWarWith(const CCountry& country, u32 other) {
  return country.relations && LiveCountry(other) && country.relations->IsAtWarWith(other);
}

bool InMilitaryAlliance(const CCountry& country) {
  return country.relations && country.relations->IsInMilitaryAlliance();
}

// The names of the members, "A, B and C", without the skipped ones.
std::string MemberNames(const std::vector<u32>& members, u32 skip) {
  std::vector<i32> ids;
  for (u32 member : members) ids.push_back(static_cast<i32>(member));
  std::string names;
  AppendCountryNameList(names, ids, static_cast<i32>(skip), static_cast<i32>(skip));
  return names;
}

std::string Pair(std::string_view key, std::string_view name) { return FormatKey(key, {name}); }

}  // namespace

// --- alliance invitation -----------------------------------------------------------------

CAllianceInvitationPopup::CAllianceInvitationPopup(CMainInterface& owner, const CObjectId& alliance, u32 leader,
                                                   bool dynastic)
    : AnswerPopup(owner, static_cast<i32>(leader), dynastic ? kDynasticType : kMilitaryType, dynastic ? 2 : 0),
      alliance_(alliance), leader_(leader), dynastic_(dynastic) {
  AddLine(OpeningLine("ANSWERINVITATION", NameOf(leader)));
  AddLine(KeyText(dynastic ? "INVDYN" : "INVMIL"));
  const CAlliance* found = FindAllianceById(alliance);
  if (!dynastic && found && found->members.size() > 1) {
    AddLine(KeyText("INVALONG"));
    AddLine(MemberNames(found->members, owner.GetCountryId()));
  } else {
    AddLine("");
    AddLine("");
  }
  AddLine(KeyText("POPDIPLO"));
  AddLine(NameOf(leader));
  FinishText();
}

void CAllianceInvitationPopup::OnAccept() { owner_.AcceptAllianceInvitation(alliance_, leader_); }
void CAllianceInvitationPopup::OnDecline() { owner_.DeclineAllianceInvitation(alliance_, leader_); }

std::string CAllianceInvitationPopup::GetRolloverText() const {
  return Pair(dynastic_ ? "INV_D_ROLL" : "INV_M_ROLL", NameOf(leader_));
}

bool CAllianceInvitationPopup::IsStillValid() {
  const CAlliance* alliance = FindAllianceById(alliance_);
  if (!alliance) return false;
  if (dynastic_) {
    const CRelation* tie = owner_.relations ? owner_.relations->At(leader_) : nullptr;
    return !tie || tie->dynasticAlliance == 0;
  }
  if (InMilitaryAlliance(owner_)) return false;
  return std::none_of(alliance->members.begin(), alliance->members.end(),
                      [&](u32 member) { return AtWarWith(owner_, member); });
}

// --- join request ------------------------------------------------------------------------

CJoinRequestPopup::CJoinRequestPopup(CMainInterface& owner, const CObjectId& alliance, u32 asker)
    : AnswerPopup(owner, static_cast<i32>(asker), kJoinType, 3), alliance_(alliance), asker_(asker) {
  AddLine(OpeningLine("ANSWERJOIN1", NameOf(asker)));
  AddLine(KeyText("ANSWERJOIN2"));
  AddLine(KeyText("ANSWERJOIN3"));
  AddLine("");
  AddLine(KeyText("POPDIPLO"));
  AddLine(NameOf(asker));
  FinishText();
}

void CJoinRequestPopup::OnAccept() { owner_.AllowAllianceJoin(alliance_, asker_); }
void CJoinRequestPopup::OnDecline() { owner_.RefuseAllianceJoin(alliance_, asker_); }

std::string CJoinRequestPopup::GetRolloverText() const {
  return FindAllianceById(alliance_) ? Pair("JOIN_ROLL", NameOf(asker_)) : std::string();
}

// The question stands while there is an alliance to join and an asker free
// to join it.
bool CJoinRequestPopup::IsStillValid() {
  const CCountry* asker = LiveCountry(asker_);
  return asker && FindAllianceById(alliance_) && !InMilitaryAlliance(*asker);
}

// --- war pact ----------------------------------------------------------------------------

CWarPactPopup::CWarPactPopup(CMainInterface& owner, u32 country)
    : AnswerPopup(owner, static_cast<i32>(country), kWarPactType, 4), country_(country) {
  IsStillValid();
  const CWar* war = FindWarById(war_);
  const CAlliance* side = nullptr;
  if (war && war->HasBothSides()) side = war->attackers->IsMember(country) ? war->attackers.get() : war->defenders.get();
  AddLine(OpeningLine("ANSWERWARPACT1", side ? NameOf(side->Leader()) : NameOf(country)));
  AddLine(KeyText("ANSWERWARPACT2"));
  AddLine(KeyText("ANSWERWARPACT3"));
  AddLine(side ? MemberNames(side->members, 0) : std::string());
  AddLine(KeyText("POPDIPLO"));
  AddLine(NameOf(country));
  FinishText();
}

void CWarPactPopup::OnAccept() { owner_.MergeWar(war_, country_); }

bool CWarPactPopup::IsStillValid() {
  war_ = owner_.relations && LiveCountry(country_) ? owner_.relations->GetWarIdWith(country_) : CObjectId{};
  return !war_.IsNull();
}

// --- honour alliance ---------------------------------------------------------------------

CHonourAlliancePopup::CHonourAlliancePopup(CMainInterface& owner, const std::array<CObjectId, 3>& ids, u32 enemy,
                                           u32 ally)
    : AnswerPopup(owner, static_cast<i32>(ally), kHonourType, 1), ids_(ids), enemy_(enemy), ally_(ally) {
  AddLine(OpeningLine("ANSWERHONOR1", NameOf(enemy)));
  AddLine(KeyText("ANSWERHONOR2"));
  AddLine(KeyText("ANSWERHONOR3"));
  AddLine(UpperCased(NameOf(enemy)));
  AddLine(KeyText("POPDIPLO"));
  AddLine(NameOf(ally));
  FinishText();
}

void CHonourAlliancePopup::OnAccept() { owner_.HonorAlliance(ids_[0], ids_[1], ids_[2], enemy_, ally_); }
void CHonourAlliancePopup::OnDecline() { owner_.DishonorAlliance(ids_[0], ids_[1], ids_[2], enemy_, ally_); }
std::string CHonourAlliancePopup::GetRolloverText() const { return Pair("HONOR_ROLL", NameOf(ally_)); }

bool CHonourAlliancePopup::IsStillValid() {
  return FindWarById(ids_[2]) && LiveCountry(ally_) && !AtWarWith(owner_, enemy_);
}

// --- call allies -------------------------------------------------------------------------

CCallAlliesPopup::CCallAlliesPopup(CMainInterface& owner, u32 enemy, const CObjectId& war, const CObjectId& side)
    : AnswerPopup(owner, static_cast<i32>(owner.GetCountryId()), kCallType, 1), enemy_(enemy), war_(war),
      side_(side) {
  AddLine(OpeningLine("ANCALL1", ""));
  AddLine(UpperCased(NameOf(enemy)));
  AddLine(KeyText("ANCALL2"));
  const CAlliance* alliance =
      owner.relations ? FindAllianceById(owner.relations->GetMilitaryAllianceId()) : nullptr;
  AddLine(alliance ? MemberNames(alliance->members, owner.GetCountryId()) : std::string());
  AddLine(KeyText("POPDIPLO"));
  AddLine(owner.GetName());
  FinishText();
}

void CCallAlliesPopup::OnAccept() { owner_.CallAllies(enemy_, war_, side_); }
std::string CCallAlliesPopup::GetRolloverText() const { return KeyText("CALL_ROLL"); }
bool CCallAlliesPopup::IsStillValid() { return InMilitaryAlliance(owner_); }

// --- peace offer -------------------------------------------------------------------------

std::string CPeaceOfferPopup::TermsLine(const CPeaceOffer& offer) {
  std::string line;
  const u32 count = std::min(offer.provinceCount, kMaxPeaceProvinces);
  std::vector<u32> provinces;
  for (u32 i = 0; i < count; ++i) {
    if (IsMapProvince(offer.provinces[i])) provinces.push_back(offer.provinces[i]);
  }
  const f64 cash = std::isfinite(offer.cash) ? std::clamp<f64>(offer.cash, 0.0, 2.0e9) : 0.0;
  if (cash > 0.0) {
    line += FormatKey("PEACECASH", {static_cast<i32>(cash)});
    if (!provinces.empty()) line += KeyText("INVAND");
  }
  for (std::size_t i = 0; i < provinces.size(); ++i) {
    if (i) line += KeyText("INVAND");
    line += FormatKey("PEACEPROV", {GetProvince(provinces[i]).GetName()});
  }
  if (offer.isBetter) line += KeyText("PEACEBETTER");
  return line;
}

CPeaceOfferPopup::CPeaceOfferPopup(CMainInterface& owner, const CObjectId& offer, u32 offering)
    : AnswerPopup(owner, static_cast<i32>(offering), kPeaceType, 5), offer_(offer), offering_(offering) {
  AddLine(OpeningLine("ANSWERPEACE1", NameOf(offering)));
  AddLine(KeyText("ANSWERPEACE2"));
  const CPeaceOffer* terms = FindPeaceOfferById(offer);
  const bool empty = !terms || (terms->provinceCount == 0 && !(terms->cash > 0.0f));
  if (empty) {
    AddLine(KeyText("ANSWERPEACEOFF"));
    AddLine(KeyText("ANSWERPEACEWHI"));
  } else {
    AddLine(KeyText(terms->demanding ? "ANSWERPEACEDEM" : "ANSWERPEACEOFF"));
    AddLine(TermsLine(*terms));
  }
  AddLine(LiveCountry(offering) ? KeyText("POPDIPLO") : "");
  AddLine(NameOf(offering));
  FinishText();
}

void CPeaceOfferPopup::OnAccept() { owner_.RequestAcceptPeace(offering_, offer_); }
void CPeaceOfferPopup::OnDecline() { owner_.RequestDeclinePeace(offering_, offer_); }
std::string CPeaceOfferPopup::GetRolloverText() const { return Pair("PEACE_ROLL", NameOf(offering_)); }

bool CPeaceOfferPopup::IsStillValid() {
  const CPeaceOffer* offer = FindPeaceOfferById(offer_);
  if (!offer || !AtWarWith(owner_, offering_)) return false;
  // A better offer waits for its answer however long it takes.
  if (offer->isBetter) {
    CGameDate tomorrow = CurrentGameDate();
    tomorrow.AddDays(1);
    SetDeadline(tomorrow);
  }
  return true;
}

// --- exchange of maps --------------------------------------------------------------------

CExchangePopup::CExchangePopup(CMainInterface& owner, u32 asker)
    : AnswerPopup(owner, static_cast<i32>(asker), kExchangeType, 6), asker_(asker) {
  AddLine(OpeningLine("ANSWEREXCHANGE1", NameOf(asker)));
  AddLine(KeyText("ANSWEREXCHANGE2"));
  FinishText();
}

void CExchangePopup::OnAccept() { owner_.AcceptShareExploration(asker_); }
void CExchangePopup::OnDecline() { owner_.DeclineShareExploration(asker_); }
std::string CExchangePopup::GetRolloverText() const { return Pair("EXCHANGE_ROLL", NameOf(asker_)); }

// --- expired loan ------------------------------------------------------------------------

CExpiredLoanPopup::CExpiredLoanPopup(CMainInterface& owner, const CObjectId& loan)
    : AnswerPopup(owner, static_cast<i32>(owner.GetCountryId()), kExpiredLoanType, 7), loan_(loan) {
  const CLoan* found = owner.GetLoanById(loan);
  bank_ = !found || found->IsBankLoan();
  amount_ = found ? found->amount : 0;
  const u32 lender = found ? found->lender.id : 0;
  if (!bank_) SetCountry(static_cast<i32>(lender));
  for (const char* key : {"LOANEXPIRED1", "LOANEXPIRED2", "LOANEXPIRED3", "LOANEXPIRED4"}) AddLine(KeyText(key));
  if (bank_) AddLine(FormatKey("EXTBANKLOAN", {amount_}));
  else AddLine(FormatKey("PAYLOANTO", {NameOf(lender), amount_}));
  SetButtonCaptions("BPAYLOAN", bank_ ? "BEXTENDLOAN" : "BCANCELLOAN");
  FinishText();
}

int CExpiredLoanPopup::HandleEvent(CQZEvent& event) {
  // A loan paid or cancelled meanwhile needs no answer.
  if (!IsStillValid()) return kRemoveAndDelete;
  // The loan is extended or cancelled at the end of the game day that
  // passes the deadline, whatever the frames.
  if (event.GetType() == CQZEVT_TIMER_DATE) {
    if (!PastDeadline()) return kNotConsumed;
    OnDecline();
    return kRemoveAndDelete;
  }
  AcceptButton().Enable();
  if (owner_.treasury < static_cast<f32>(amount_)) AcceptButton().Disable();
  return AnswerPopup::HandleEvent(event);
}

void CExpiredLoanPopup::OnAccept() { owner_.RequestPayLoan(loan_); }

void CExpiredLoanPopup::OnDecline() {
  if (bank_) owner_.RequestExtendLoan(loan_);
  else owner_.RequestCancelLoan(loan_);
}

std::string CExpiredLoanPopup::GetRolloverText() const { return KeyText("EXTENDLOAN_ROLL"); }
bool CExpiredLoanPopup::IsStillValid() { return owner_.GetLoanById(loan_) != nullptr; }

// --- loan offer --------------------------------------------------------------------------

CLoanOfferPopup::CLoanOfferPopup(CMainInterface& owner, const CObjectId& lender, i32 amount, u32 interest,
                                 const CGameDate& expiry)
    : AnswerPopup(owner, static_cast<i32>(lender == kBankId ? owner.GetCountryId() : lender.id), kLoanOfferType, 8),
      lender_(lender), amount_(amount), interest_(interest), expiry_(expiry) {
  const char* name = NameOf(lender.id);
  AddLine(OpeningLine("OFRLOAN1", name));
  AddLine(KeyText("OFRLOAN2"));
  AddLine(KeyText("OFRLOAN3"));
  AddLine(FormatKey("OFRLOAN4", {amount_, DurationMonths(), static_cast<i32>(std::min<u32>(interest, 1000))}));
  AddLine(KeyText("POPDIPLO"));
  AddLine(name);
  FinishText();
}

i32 CLoanOfferPopup::DurationMonths() const {
  const i32 days = expiry_.DayNumber() - CurrentGameDate().DayNumber();
  return std::max(days, 0) / kDaysPerMonth;
}

// The loan runs to the date the lender set: the offer's expiry, not a
// length counted from the start of time.
void CLoanOfferPopup::OnAccept() { owner_.AcceptLoanOffer(lender_, amount_, interest_, expiry_); }
void CLoanOfferPopup::OnDecline() { owner_.DeclineLoanOffer(lender_, amount_); }
std::string CLoanOfferPopup::GetRolloverText() const { return Pair("OFRLOAN_ROLL", NameOf(lender_.id)); }

// --- the makers --------------------------------------------------------------------------

namespace {

CDrawable* MakeLoanExpired(CMainInterface& owner, const CAnswerRequest& request) {
  const auto* body = request.event ? BodyOf<CLoanBody>(*request.event) : nullptr;
  if (!body || !owner.GetLoanById(body->loan)) return nullptr;
  return new CExpiredLoanPopup(owner, body->loan);
}

CDrawable* MakeLoanOffer(CMainInterface& owner, const CAnswerRequest& request) {
  const auto* body = request.event ? BodyOf<CLoanBody>(*request.event) : nullptr;
  if (!body || !std::isfinite(body->amount) || body->amount < 0.0f || body->amount > 2.0e9f) return nullptr;
  if (body->other != kBankId && !LiveCountry(body->other.id)) return nullptr;
  return new CLoanOfferPopup(owner, body->other, static_cast<i32>(body->amount), body->interest, body->date);
}

CDrawable* MakePeace(CMainInterface& owner, const CAnswerRequest& request) {
  const auto* body = request.event ? BodyOf<CPeaceAnswerBody>(*request.event) : nullptr;
  if (!body || !LiveCountry(body->first)) return nullptr;
  return new CPeaceOfferPopup(owner, body->alliance, body->first);
}

CDrawable* MakeInvitation(CMainInterface& owner, const CAnswerRequest& request) {
  const auto* body = request.event ? BodyOf<CAllianceRequestBody>(*request.event) : nullptr;
  const CAlliance* alliance = body ? FindAllianceById(body->alliance) : nullptr;
  if (!alliance || !LiveCountry(body->country)) return nullptr;
  return new CAllianceInvitationPopup(owner, body->alliance, body->country, alliance->type == alliance_type::kDynastic);
}

CDrawable* MakeJoin(CMainInterface& owner, const CAnswerRequest& request) {
  const auto* body = request.event ? BodyOf<CAllianceRequestBody>(*request.event) : nullptr;
  if (!body || !LiveCountry(body->country)) return nullptr;
  return new CJoinRequestPopup(owner, body->alliance, body->country);
}

CDrawable* MakeHonour(CMainInterface& owner, const CAnswerRequest& request) {
  const auto* body = request.event ? BodyOf<CCallBody>(*request.event) : nullptr;
  if (!body || !LiveCountry(body->caller) || !LiveCountry(body->enemy)) return nullptr;
  return new CHonourAlliancePopup(owner, {body->ids[0], body->ids[1], body->ids[2]}, body->enemy, body->caller);
}

CDrawable* MakeExchange(CMainInterface& owner, const CAnswerRequest& request) {
  const auto* body = request.event ? BodyOf<CTwoWordBody>(*request.event) : nullptr;
  if (!body || !LiveCountry(body->first) || body->first == owner.GetCountryId()) return nullptr;
  return new CExchangePopup(owner, body->first);
}

CDrawable* MakeWarPact(CMainInterface& owner, const CAnswerRequest& request) {
  const auto* body = request.event ? BodyOf<CAllianceRequestBody>(*request.event) : nullptr;
  if (!body || !LiveCountry(body->country)) return nullptr;
  return new CWarPactPopup(owner, body->country);
}

CDrawable* MakeCallToArms(CMainInterface& owner, const CAnswerRequest& request) {
  if (!LiveCountry(request.country)) return nullptr;
  return new CCallAlliesPopup(owner, request.country, request.war, request.side);
}

}  // namespace

void InstallAnswerPopups() {
  auto& makers = GetMenuHooks().answerPopups;
  auto set = [&](AnswerPopupKind kind, AnswerPopupMaker maker) { makers[static_cast<std::size_t>(kind)] = maker; };
  set(AnswerPopupKind::kLoanExpired, &MakeLoanExpired);
  set(AnswerPopupKind::kLoanOffer, &MakeLoanOffer);
  set(AnswerPopupKind::kPeace, &MakePeace);
  set(AnswerPopupKind::kAllianceInvitation, &MakeInvitation);
  set(AnswerPopupKind::kAskJoinAlliance, &MakeJoin);
  set(AnswerPopupKind::kHonourAlliance, &MakeHonour);
  set(AnswerPopupKind::kExchange, &MakeExchange);
  set(AnswerPopupKind::kWarPact, &MakeWarPact);
  set(AnswerPopupKind::kCallToArms, &MakeCallToArms);
}

}  // namespace qz

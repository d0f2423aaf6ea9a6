/*
 * Carries a diplomatic plan from its score to the country's request. Start asks the King for a
 * diplomat, the grant comes back through AddDiplomatReserve, and OnDiplomatArrived then lets the
 * subclass's CanAct decide between Finish and Cancel. Finish calls Act while the plan still holds
 * its grants, then clears the diplomat and notes the contact. The subclasses supply score, check
 * and request; the gift overrides the arrival step as well, because it needs money too.
 */
#include "ai/diplomacy/AIDiplomacyPlan.h"

#include <algorithm>
#include <cmath>

#include "ai/diplomacy/AIDiplomat.h"
#include "ai/diplomacy/DiplomacySupport.h"
#include "ai/king/AIKing.h"
#include "ai/plans/AIBudgetAccount.h"
#include "core/events/Scheduler.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/rulers/CountryReligion.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// A plan that waits longer than this for its diplomat gives up.
constexpr i32 kLongestWaitDays = 360;
// The diplomats a plan needs, and how close the grant must come.
constexpr f32 kDiplomatsNeeded = 1.0f;
// Holdings from 0.95 to 1.05 count as the one diplomat: HasDiplomat tests the lower bound,
// OnDiplomatArrived the upper.
constexpr f32 kDiplomatSlack = 0.05f;

// Counts over the country's own records for ids 0 to 98; a country without relations counts as
// having none.
i32 DynasticAllianceCount(const CCountry& country) {
  if (!country.relations) return 0;
  i32 count = 0;
  for (u32 id = 0; id < 99; ++id) {
    const CRelation* record = country.relations->At(id);
    if (record && record->dynasticAlliance != 0) ++count;
  }
  return count;
}

// (r - 1) x weight for a rating in which we lead; nothing when T's is 0.
f64 RatingLead(const CCountry& own, const CCountry& other, u32 index, f64 weight) {
  // Ratings of 15 against 10 at weight 10 give (1.5 - 1) x 10 = 5. Being level or behind gives 0,
  // so this term never lowers a score.
  const f64 theirs = diplo::Rating(other, index);
  if (theirs == 0.0) return 0.0;
  const f64 r = diplo::Rating(own, index) / theirs;
  return r > 1.0 ? (r - 1.0) * weight : 0.0;
}

// T's merchants in a centre, whole ones; none for a level that is no number.
i32 MerchantsOf(const CCentreOfTrade& centre, u32 t) {
  const CCOTMerchant* record = centre.Merchant(t);
  // The finite test has to come before the cast, since converting a NaN or an infinity to an
  // integer is undefined. A level of 3.9 counts as 3.
  if (!record || !std::isfinite(record->level)) return 0;
  return static_cast<i32>(std::trunc(record->level));
}

// What T's merchants in the centres of trade in our provinces weigh: many
// of them are a reason to refuse, few or none a reason to allow.
f64 CentreMerchantTerms(const CCountry& own, u32 t, bool refuse) {
  // The steps add up within one centre. When refusing, 6 merchants give 15 + 6 = 21, 4 give 4 and
  // 3 give nothing. When allowing, none gives 5 + 2 = 7, 1 to 3 give 2 and 4 or more give nothing.
  // Each centre in a province of ours adds its own share.
  const CCOTList& centres = CentresOfTrade();
  f64 sum = 0.0;
  for (u32 index = 0; index < centres.Count(); ++index) {
    const CCentreOfTrade* centre = centres.At(index);
    if (!centre || !IsMapProvince(centre->GetProvinceId())) continue;
    if (GetProvince(centre->GetProvinceId()).owner != &own) continue;
    const i32 m = MerchantsOf(*centre, t);
    if (refuse) {
      if (m > 5) sum += 15.0;
      if (m > 3) sum += static_cast<f64>(m);
    } else {
      if (m == 0) sum += 5.0;
      if (m < 4) sum += 2.0;
    }
  }
  return sum;
}

// Reasons to refuse (A) and to allow (B) trade with T.
f64 TradeScore(const CCountry& own, const CCountry& other, bool refuse) {
  const u32 t = other.GetCountryId();
  const CRelations* relations = own.relations.get();
  // The lead goes into both scores, so it cancels out when the trade plans subtract one score from
  // the other.
  const f64 lead = RatingLead(own, other, 0, 10.0);
  if (refuse) {
    f64 a = own.HasTreatyWith(t) ? 0.0 : 10.0;
    if (diplo::HasStandingClaim(own, t)) a += 2.0;
    if (own.IsAtWarWith(t)) a += 10.0;
    a += lead;
    a += CentreMerchantTerms(own, t, true);
    // Only a lead in victory points counts: 40 points ahead adds 10, being behind adds nothing.
    const f64 points = static_cast<f64>(own.victoryPoints) - static_cast<f64>(other.victoryPoints);
    if (points > 0.0) a += 0.25 * points;
    return a;
  }
  const CRelation* record = relations ? relations->At(t) : nullptr;
  f64 b = record && record->dynasticAlliance != 0 ? 2.0 : 0.0;
  if (relations && relations->IsOverlordOf(t)) b += 5.0;
  if (record && record->militaryAlliance != 0) b += 3.0;
  return b + lead + CentreMerchantTerms(own, t, false);
}

}  // namespace

// --- the base ------------------------------------------------------------------------------------

CAIDiplomacyPlan::~CAIDiplomacyPlan() = default;

std::array<u32, kAIPlanTypeCount>& CAIDiplomacyPlan::RequestsByType() {
  static std::array<u32, kAIPlanTypeCount> counts{};
  return counts;
}

void CAIDiplomacyPlan::SetUp(CAIAgent* parent, u32 countryId) {
  SetParent(parent);
  target_ = countryId;
}

CAIKing* CAIDiplomacyPlan::OwnerKing() {
  CAIAgent* owner = GetOwner();
  return owner && owner->IsKing() ? static_cast<CAIKing*>(owner) : nullptr;
}

// No claim on record counts as nothing owed, so a plan holding too many diplomats is then
// cancelled.
bool CAIDiplomacyPlan::HasOpenDiplomatRequest() const {
  const CAIBudgetAccount* claim = GetClaim(ai_resource::kDiplomats);
  return claim && !claim->IsSatisfied();
}

// One-sided: a plan holding two also passes, which is why OnDiplomatArrived tests for the surplus
// before it asks this.
bool CAIDiplomacyPlan::HasDiplomat() const { return kDiplomatsNeeded - diplomatsHeld_ <= kDiplomatSlack; }

void CAIDiplomacyPlan::Start() {
  // The base starts before the request goes out, because a grant is acted on only when IsStarted
  // already holds.
  CAIPlan::Start();
  if (CAIKing* king = OwnerKing()) king->RequestDiplomats(*this, kDiplomatsNeeded);
}

void CAIDiplomacyPlan::AddMoneyReserve(f32 amount) {
  CAIPlan::AddMoneyReserve(amount);
  // The gift also waits for its money.
  if (std::isfinite(amount) && IsStarted()) OnDiplomatArrived();
}

void CAIDiplomacyPlan::AddDiplomatReserve(f32 amount) {
  CAIPlan::AddDiplomatReserve(amount);
  // A NaN added to the count would stay there and make every later comparison false, so such an
  // amount stops here.
  if (!std::isfinite(amount)) return;
  diplomatsHeld_ += amount;
  // This comes last because it may finish or cancel the plan.
  if (IsStarted()) OnDiplomatArrived();
}

void CAIDiplomacyPlan::SubDiplomatReserve(f32 amount) {
  CAIPlan::SubDiplomatReserve(amount);
  if (!std::isfinite(amount)) return;
  diplomatsHeld_ -= amount;
  if (IsStarted()) Cancel();
}

void CAIDiplomacyPlan::OnDiplomatArrived() {
  if (!IsStarted()) return;
  // More than the one it needs: the plan gives up, unless the King still
  // owes it on its request.
  if (diplomatsHeld_ - kDiplomatsNeeded > kDiplomatSlack) {
    if (!HasOpenDiplomatRequest()) Cancel();
    return;
  }
  // Still short, say 0.5 held: the plan keeps waiting for a further grant.
  if (!HasDiplomat()) return;
  if (CanAct()) {
    Finish();
  } else {
    Cancel();
  }
}

void CAIDiplomacyPlan::Update() {
  if (!IsStarted()) return;
  // A wait of 360 days is still allowed; at 361 the plan cancels.
  if (CurrentGameDate().DayNumber() - GetStartDate().DayNumber() > kLongestWaitDays) Cancel();
}

void CAIDiplomacyPlan::Finish() {
  // Act has to run before the reserves are emptied: the gift reads its money reserve there to know
  // how much to send.
  Act();
  const int type = GetPlanType();
  // A type outside the table goes uncounted instead of writing past the array.
  if (type >= 0 && type < kAIPlanTypeCount) ++RequestsByType()[static_cast<std::size_t>(type)];
  // The diplomat is spent on the request: nothing goes back to the King.
  CAIPlan::SubDiplomatReserve(diplomatsHeld_);
  // The call above names CAIPlan because this class's own SubDiplomatReserve would cancel the plan
  // in the middle of its finish.
  diplomatsHeld_ = 0.0f;
  // The diplomat notes the contact, which spaces out the next proposal to
  // the same country (a month at war, a year at peace).
  if (auto* diplomat = dynamic_cast<CAIDiplomat*>(GetParent())) diplomat->MarkContact(target_);
  CAIPlan::Finish();
}

// --- royal marriage --------------------------------------------------------------------------------

f32 RoyalMarriageScore(const CCountry& own, const CCountry& other) {
  const u32 t = other.GetCountryId();
  const bool sameFaith = !IsOtherFaith(other.religion.stateReligion, own.religion.stateReligion);
  f64 a = diplo::HasStandingClaim(own, t) ? 0.0 : 10.0;
  if (!other.IsMajor()) a += 10.0;
  if (sameFaith) a += 20.0;
  if (!other.IsAtWar()) a += 2.0;
  if (diplo::IsNeighbour(own, t)) a += 5.0;
  a += RatingLead(own, other, 1, 5.0) + RatingLead(own, other, 2, 5.0) + RatingLead(own, other, 3, 5.0);
  a += RatingLead(own, other, 0, 10.0) + RatingLead(own, other, 4, 10.0);
  // The relation scales all the reasons so far. A peaceful minor neighbour of our faith, with no
  // claim and no rating leads, sums to 10 + 10 + 20 + 2 + 5 = 47; a relation of 10 makes the
  // factor 3, so 141. Below a relation of -2 the factor is negative, and good reasons then push
  // the score down.
  a *= static_cast<f64>(diplo::Relation(own, t)) * 0.25 + 0.5;
  // The other country's marriages count against it after the scaling, 5 for each, so two turn the
  // 141 above into 131.
  f64 b = 5.0 * DynasticAllianceCount(other);
  if (!sameFaith) b += 20.0;
  return static_cast<f32>(a - b);
}

void CAIRoyalMarriagePlan::EvaluatePriority() {
  const CCountry* own = Own();
  const CCountry* other = diplo::Live(GetTarget());
  SetPriority(own && other ? RoyalMarriageScore(*own, *other) : 0.0f);
}

bool CAIRoyalMarriagePlan::CanAct() const { return Own() && Own()->CanOfferDynasticAlliance(GetTarget()); }
// Own() goes untested here and in the other Act methods: they rely on CanAct, which
// OnDiplomatArrived runs just before Finish.
void CAIRoyalMarriagePlan::Act() { Own()->CreateAlliance(alliance_type::kDynastic, GetTarget()); }

// --- vassals -----------------------------------------------------------------------------------------

void CAIVassalisationPlan::EvaluatePriority() {
  const CCountry* other = diplo::Live(GetTarget());
  // A quarter of the target's yearly income, so 200 a year scores 50.
  SetPriority(other ? static_cast<f32>(0.25 * other->GetYearlyIncomeEstimate()) : 0.0f);
}

bool CAIVassalisationPlan::CanAct() const { return Own() && Own()->CanVassalize(GetTarget()); }
void CAIVassalisationPlan::Act() { Own()->CreateAlliance(alliance_type::kVassalization, GetTarget()); }

// Only a vassal makes this plan, towards its overlord.
bool CAIBreakVassalagePlan::CanAct() const {
  // The overlord is looked up afresh: if it changed or was lost while the plan waited, it no
  // longer matches the target and the plan cancels.
  const CCountry* own = Own();
  const CCountry* overlord = own && own->relations ? own->relations->GetOverlord() : nullptr;
  return overlord && overlord->GetCountryId() == GetTarget() && own->CanSendDiplomat(GetTarget());
}
void CAIBreakVassalagePlan::Act() { Own()->LeaveCurrentAlliance(GetTarget()); }

bool CAIAnnexationPlan::CanAct() const { return Own() && Own()->CanAnnex(GetTarget()); }
void CAIAnnexationPlan::Act() { Own()->RequestOfferAnnexation(GetTarget()); }

// --- discoveries and trade ------------------------------------------------------------------------

f32 ShareExplorationScore(i32 knownOnlyToUs, i32 knownOnlyToThem, int roll) {
  // If 40 provinces are known only to us, they must know more than 10 that we do not; exactly 10
  // scores 0. Two zeros also end here, so there is no offer when neither side has anything to
  // show.
  if (static_cast<f64>(knownOnlyToThem) <= static_cast<f64>(knownOnlyToUs) * 0.25) return 0.0f;
  return roll % 100 < 10 ? 25.0f : 0.0f;
}

void CAIShareExplorationPlan::EvaluatePriority() {
  const CCountry* own = Own();
  if (!own || !diplo::Live(GetTarget()) || !ProvinceTable().HasRecords()) {
    SetPriority(0.0f);
    return;
  }
  const u32 us = own->GetCountryId();
  const u32 them = GetTarget();
  const diplo::ExplorationGap gap = diplo::CountExplorationGap(us, them);
  SetPriority(ShareExplorationScore(gap.onlyUs, gap.onlyThem, AIRoll()));
}

bool CAIShareExplorationPlan::CanAct() const { return Own() && Own()->CanSendDiplomat(GetTarget()); }
void CAIShareExplorationPlan::Act() { Own()->AskShareExploration(GetTarget()); }

void CAIRefuseTradePlan::EvaluatePriority() {
  const CCountry* own = Own();
  const CCountry* other = diplo::Live(GetTarget());
  // Refusing minus allowing. CAIAllowTradePlan takes the opposite difference, so for the same
  // state at most one of the two scores above zero.
  SetPriority(own && other ? static_cast<f32>(TradeScore(*own, *other, true) - TradeScore(*own, *other, false)) : 0.0f);
}
bool CAIRefuseTradePlan::CanAct() const { return Own() && Own()->CanRefuseTrade(GetTarget()); }
void CAIRefuseTradePlan::Act() { Own()->RequestRefuseTrade(GetTarget()); }

void CAIAllowTradePlan::EvaluatePriority() {
  const CCountry* own = Own();
  const CCountry* other = diplo::Live(GetTarget());
  SetPriority(own && other ? static_cast<f32>(TradeScore(*own, *other, false) - TradeScore(*own, *other, true)) : 0.0f);
}
bool CAIAllowTradePlan::CanAct() const { return Own() && Own()->CanResumeTrade(GetTarget()); }
void CAIAllowTradePlan::Act() { Own()->RequestUnrefuseTrade(GetTarget()); }

// --- alliances ------------------------------------------------------------------------------------

bool CAILeaveAlliancePlan::CanAct() const {
  // The target plays no part in this plan: it leaves whichever military alliance we are in at the
  // time, and Act looks that up again.
  const CCountry* own = Own();
  const CAlliance* ours = own && own->relations ? diplo::AllianceById(own->relations->GetMilitaryAllianceId()) : nullptr;
  return ours && own->CanLeaveAlliance(ours);
}
void CAILeaveAlliancePlan::Act() { Own()->RequestLeaveAlliance(Own()->relations->GetMilitaryAllianceId()); }

void CAIInviteAlliancePlan::EvaluatePriority() {
  const CCountry* own = Own();
  // The alliance is fixed here, at scoring, and kept as an id. CanAct resolves the id again, so an
  // alliance that ended during the wait gives null and cancels the plan.
  alliance_ = own && own->relations ? own->relations->GetMilitaryAllianceId() : CObjectId{};
  SetPriority(1.0f);
}
bool CAIInviteAlliancePlan::CanAct() const {
  const CAlliance* alliance = diplo::AllianceById(alliance_);
  return Own() && alliance && Own()->CanInviteIntoAlliance(alliance, GetTarget());
}
void CAIInviteAlliancePlan::Act() { Own()->RequestInviteAlliance(alliance_, GetTarget()); }

void CAIJoinAlliancePlan::EvaluatePriority() {
  const CCountry* other = diplo::Live(GetTarget());
  // Here the alliance is the target's at scoring time. CanAct and Act use only this stored id, so
  // a later move by the target to another alliance does not redirect the request.
  alliance_ = other && other->relations ? other->relations->GetMilitaryAllianceId() : CObjectId{};
  SetPriority(1.0f);
}
bool CAIJoinAlliancePlan::CanAct() const {
  const CAlliance* alliance = diplo::AllianceById(alliance_);
  return Own() && alliance && Own()->CanAskToJoinAlliance(alliance);
}
void CAIJoinAlliancePlan::Act() { Own()->RequestAskJoinAlliance(alliance_); }

bool CAIMilitaryAlliancePlan::CanAct() const { return Own() && Own()->CanProposeAlliance(GetTarget()); }
void CAIMilitaryAlliancePlan::Act() { Own()->CreateAlliance(alliance_type::kMilitary, GetTarget()); }

// --- gift --------------------------------------------------------------------------------------------

f32 CAIGiftPlan::WantedMoney(f64 ownIncome, f64 theirIncome) {
  // Incomes of 300 for us and 80 for them give 80, since a third of ours is 100. With 120 for us
  // the cap is 40 and the floor lifts it to 50. The negated comparison also turns a NaN into 50.
  f64 wanted = theirIncome;
  if (ownIncome / 3.0 < wanted) wanted = ownIncome / 3.0;
  if (!(wanted >= 50.0)) wanted = 50.0;
  return static_cast<f32>(wanted);
}

void CAIGiftPlan::Start() {
  CAIDiplomacyPlan::Start();
  const CCountry* own = Own();
  const CCountry* other = diplo::Live(GetTarget());
  CAIKing* king = OwnerKing();
  // Without these no money is asked for, and the plan waits until Update gives it up.
  if (!own || !other || !king) return;
  king->RequestMoney(*this, WantedMoney(own->GetYearlyIncomeEstimate(), other->GetYearlyIncomeEstimate()));
}

// The gift waits for its money as well as for its diplomat.
void CAIGiftPlan::OnDiplomatArrived() {
  // The two grants may come in either order, and both lead here, so the later one passes the test.
  // One ducat is enough: a partial grant is sent as it is, without waiting for the rest.
  if (!IsStarted() || !HasDiplomat() || GetMoneyReserve() < 1.0f) return;
  CAIDiplomacyPlan::OnDiplomatArrived();
}

bool CAIGiftPlan::CanAct() const { return Own() && Own()->CanSendDiplomat(GetTarget()); }

void CAIGiftPlan::Act() {
  // Only whole ducats are sent: a reserve of 75.6 sends 75 and leaves 0.6 with the plan.
  const i32 money = diplo::Trunc(GetMoneyReserve());
  if (money <= 0) return;
  Own()->SendGift(GetTarget(), money);
  // Spent: the treasury pays it, not the King's pool.
  CAIPlan::SubMoneyReserve(static_cast<f32>(money));
}

}  // namespace qz

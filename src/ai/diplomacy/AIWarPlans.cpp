// The declaration of war, scored by its war total, and the peace offer.
#include <algorithm>
#include <cmath>

#include "ai/diplomacy/AIDiplomacyPlan.h"
#include "ai/diplomacy/AIRelationAgent.h"
#include "ai/diplomacy/DiplomacySupport.h"
#include "ai/king/AIKing.h"
#include "core/events/Scheduler.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/MemberQueries.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/object/AIPreferences.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryRecords.h"
#include "country/object/CountryTable.h"
#include "country/rulers/CountryReligion.h"
#include "country/state/GlobalState.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// The declaration check's spread in days and its retry.
constexpr i32 kDeclarationSpread = 150;
constexpr u32 kDeclarationRetryDays = 7;
constexpr i32 kRecentPeaceMonths = 61;
// How long a bankruptcy weakens a country, as it weakens its land morale.
constexpr u16 kBankruptcyYears = 5;
// Provinces taken across the ocean stay a burden for fifteen years.
constexpr i32 kNewWorldContinent = 2;
constexpr i32 kBurdenStepYears = 5;
constexpr i32 kBurdenSteps = 3;

i32 WarWeight(const CCountry& own) {
  return own.aiPreferences ? own.aiPreferences->Weight(kWeightWar) : 0;
}

// The members of a side: the military alliance a country leads (own) or
// belongs to (T), else the country alone.
std::vector<u32> SideMembers(const CCountry& country, bool mustLead) {
  const CAlliance* alliance =
      country.relations ? diplo::AllianceById(country.relations->GetMilitaryAllianceId()) : nullptr;
  if (alliance && (!mustLead || alliance->Leader() == country.GetCountryId())) return alliance->members;
  return {country.GetCountryId()};
}

f64 SideMen(const std::vector<u32>& members) {
  f64 men = 0.0;
  for (u32 id : members) {
    if (const CCountry* member = diplo::Live(id)) men += member->GetInfantryCount() + member->GetCavalryCount();
  }
  return men;
}

i32 WarsOf(u32 id) {
  i32 count = 0;
  EachInList<CWar>(DiplomacyLists().wars, [&](const CWar& war) {
    if (war.IsAttacker(id) || war.IsDefender(id)) ++count;
  });
  return count;
}

// How far T's capital lies from ours, as the capitals stand today; far
// beyond any figure the war total weighs when either has none. (The
// country's table of distances is worked out when a game starts or is
// loaded, so a capital lost since would weigh otherwise in a loaded game
// than in the game never saved.)
f32 CapitalDistance(const CCountry& own, const CCountry& them) {
  constexpr f32 kFar = 10000.0f;
  const CProvince* ours = own.GetCapitalProvince();
  const CProvince* theirs = them.GetCapitalProvince();
  if (!ours || !theirs) return kFar;
  return ours == theirs ? 0.0f : static_cast<f32>(ProvinceDistance(ours->provinceId, theirs->provinceId));
}

bool MadeRecentPeace(const CCountry& own, u32 other) {
  if (own.HasRecentPeaceWith(other)) return true;
  return other < own.warDates.size() && own.warDates[other].DayNumber() > 0 &&
         diplo::MonthsSince(own.warDates[other]) < kRecentPeaceMonths && !own.IsAtWarWith(other);
}

// Fewer than five years since the country's last bankruptcy.
bool RecoveringFromBankruptcy(const CCountry& country) {
  CGameDate recovered = country.lastBankruptcy;
  recovered.AddYears(kBankruptcyYears);
  return CurrentGameDate().DayNumber() < recovered.DayNumber();
}

// What the country's recent gains across the ocean (not its nation's own
// provinces) take from the balance: 15 in a province's first five years
// under it, 10 in the next five, 5 in the five after.
i32 NewWorldBurden(const CCountry& own) {
  const i32 year = CurrentGameDate().year;
  i32 burden = 0;
  for (const u32 id : ProvinceIds(own.ownedProvinces)) {
    if (!IsMapProvince(id)) continue;
    const CProvince& province = GetProvince(id);
    if (province.continent != kNewWorldContinent || province.IsNationalProvinceOf(&own)) continue;
    // A date after today (a hostile save) counts as today.
    const i32 steps = std::max(year - static_cast<i32>(province.nationalismDate.year), 0) / kBurdenStepYears;
    if (steps < kBurdenSteps) burden += 5 * steps - 15;
  }
  return burden;
}

}  // namespace

// --- declaring war -------------------------------------------------------------------------------

i32 CAIDeclareWarPlan::WarTotal(f32 x) const {
  const CCountry* own = Own();
  const CCountry* them = diplo::Live(GetTarget());
  if (!own || !them) return -1;
  const u32 t = GetTarget();
  const i32 g = diplo::Aggressiveness();
  const i32 p = WarWeight(*own);
  const bool weAtWar = own->IsAtWar();
  const bool theyAtWar = them->IsAtWar();
  const i32 limit = (10 - g) * 2;
  bool quick = false;
  if (!weAtWar && !theyAtWar) {
    if (them->standing < 2 || (them->standing < own->standing && own->IsMajor() && them->IsMajor()) ||
        diplo::HasPermanentClaim(*own, t)) {
      quick = true;
    } else if (!own->IsColonialNation()) {
      quick = AIRoll() % 100 < p;
    } else {
      quick = diplo::HasStandingClaim(*own, t);
    }
  } else if (theyAtWar) {
    quick = diplo::Rating(*them, 1) * 0.5f <= diplo::Rating(*own, 1) && diplo::IsNeighbour(*own, t);
  }
  i32 a1 = 0;
  i32 a2 = 0;
  i32 a3 = 0;
  i32 a4 = 0;
  if (!(them->badboy <= limit && !quick && x <= 0.0f)) {
    if (diplo::HasStandingClaim(*own, t)) a1 = 5;
    if (diplo::IsNeighbour(*own, t)) a4 = 2;
    if (them->victoryPoints > own->victoryPoints) a2 = 2;
    if (diplo::HasPermanentClaim(*own, t)) a2 += 5;
    if (them->GetStability() < 0.0) a1 -= diplo::Trunc(them->GetStability());
    if (own->GetLandLevel() > them->GetLandLevel()) a1 += 2;
    if (them->GetLandMorale() < own->GetLandMorale()) a1 += 5;
    const std::vector<u32> ours = SideMembers(*own, true);
    const std::vector<u32> theirs = SideMembers(*them, false);
    a3 = SumMemberLandRating(ours) > SumMemberLandRating(theirs) ? 4 : -4;
    a1 += them->GetYearlyIncomeEstimate() < own->GetYearlyIncomeEstimate() ? 5 : -5;
    const f64 ourMen = SideMen(ours);
    a3 += ourMen > SideMen(theirs) ? 10 : -10;
    const f64 v = diplo::Relation(*own, t);
    a2 = v < 0.0 ? diplo::Trunc(a2 + 1 - 0.04 * v) : diplo::Trunc(a2 - 1 - 0.04 * v);
    if (own->GetStability() < 0.0) a1 -= 5;
    if (own->HasRecentPeaceWith(t)) a1 -= 50;
    const CProvince* ourCapital = own->GetCapitalProvince();
    const CProvince* theirCapital = them->GetCapitalProvince();
    if (ourCapital && theirCapital && ourCapital->continent != theirCapital->continent && x < 1.0f) a1 -= 10;
    if (!IsOtherFaith(them->religion.stateReligion, own->religion.stateReligion)) a2 -= 5;
    if (weAtWar) a1 -= 50;
    if (own->relations && own->relations->IsOverlordOf(t)) a2 -= 25;
    const CRelation* record = own->relations ? own->relations->At(t) : nullptr;
    if (record && record->dynasticAlliance != 0) a2 -= 10;
    if (diplo::OwnedCount(*own) < 4) a1 -= 25;
    if (own->IsImperialState() && them->IsImperialState() &&
        !IsOtherFaith(them->religion.stateReligion, own->religion.stateReligion)) {
      a2 -= 30;
    }
    const f64 m = static_cast<f64>(own->treasury) + own->GetYearlyIncomeEstimate();
    if (m < 150.0) {
      a1 -= 10;
    } else if (m < 300.0) {
      a1 -= 5;
    } else if (m < 500.0) {
      a1 -= 2;
    }
    if (diplo::OwnedCount(*own) < diplo::OwnedCount(*them) / 4) a1 -= 5;
    if (RecoveringFromBankruptcy(*own)) a1 -= 15;
    if (RecoveringFromBankruptcy(*them)) a1 += 25;
    a3 -= 10 * own->CountRebelHeldProvinces();
    if (ourMen < 5000.0) {
      a3 -= 20;
    } else if (ourMen < 10000.0) {
      a3 -= 10;
    }
    a3 += NewWorldBurden(*own);
  }
  i32 total = a4 + a2 + a3 + a1;
  if (them->badboy > limit && !MadeRecentPeace(*own, t) && diplo::Relation(*own, t) < 150.0f) {
    const i32 c = WarsOf(t);
    const f32 figure = CapitalDistance(*own, *them);
    const bool h = (c < 2 && figure < 10.0f) || (c < 3 && figure < 6.0f);
    if (h || (c < 5 && diplo::IsNeighbour(*own, t))) {
      total += them->badboy;
      if (theyAtWar && total > 0) total = diplo::Trunc(static_cast<f64>(total) * them->badboy);
    }
  }
  if (a3 + a1 < -1 && !theyAtWar) total = -1;
  const u32 us = own->GetCountryId();
  if (us == 5 && t == 8) total /= 5;
  if (us == 8 && t == 5 && own->IsComputerPlayer() && them->IsComputerPlayer()) total -= 100;
  return total;
}

void CAIDeclareWarPlan::EvaluateWar(f32 x, u32 reason) {
  reason_ = reason;
  SetPriority(1.0f);
  const CCountry* own = Own();
  if (!own || !diplo::Live(GetTarget())) {
    SetPriority(-1.0f);
    return;
  }
  const i32 g = diplo::Aggressiveness();
  i64 base = 200 - static_cast<i64>(diplo::Trunc(x));
  if (GetTarget() == LocalPlayerCountryId() && !diplo::IsMultiplayer()) base -= static_cast<i64>(g - 3) * 50;
  base = std::max<i64>(base, 10);
  if (own->IsAtWar()) base *= 2;
  const i64 n = std::max<i64>(3 * (2 * base - WarWeight(*own)), 80);
  const i32 total = WarTotal(x);
  SetPriority(static_cast<i64>(AIRoll()) % n > total ? -1.0f : 10.0f);
}

void CAIDeclareWarPlan::Start() {
  if (CAIKing* king = OwnerKing()) king->SetWarTarget(GetTarget());
  CAIDiplomacyPlan::Start();
}

void CAIDeclareWarPlan::Cancel() {
  if (CAIKing* king = OwnerKing()) king->warTarget = 0;
  CAIDiplomacyPlan::Cancel();
}

bool CAIDeclareWarPlan::DeclarationDue() const {
  const i32 days = CurrentGameDate().DayNumber() - GetStartDate().DayNumber();
  return AIRoll() % kDeclarationSpread < days;
}

void CAIDeclareWarPlan::Retry() {
  if (retryPending_ != 0) return;
  retryPending_ = 1;
  ScheduleTick(kDeclarationRetryDays);
}

void CAIDeclareWarPlan::OnTick(u32 /*payload*/) {
  retryPending_ = 0;
  OnDiplomatArrived();
}

// Runs when the diplomat arrives, then weekly until the declaration is due:
// a plan still waiting for its diplomat has nothing to check.
void CAIDeclareWarPlan::OnDiplomatArrived() {
  if (!IsStarted()) return;
  if (!DeclarationDue() || !HasDiplomat()) {
    Retry();
    return;
  }
  CAIDiplomacyPlan::OnDiplomatArrived();
}

// A declaration planned before the console's switch was thrown is given up.
bool CAIDeclareWarPlan::CanAct() const {
  return GlobalState().aiPeaceful == 0 && Own() && GetPriority() > 0.001f && Own()->CanDeclareWar(GetTarget());
}

std::array<u32, 6>& CAIDeclareWarPlan::DeclarationsByReason() {
  static std::array<u32, 6> counts{};
  return counts;
}

void CAIDeclareWarPlan::Act() {
  Own()->RequestSetupWar(GetTarget());
  if (reason_ < DeclarationsByReason().size()) ++DeclarationsByReason()[reason_];
  CAIKing* king = OwnerKing();
  // The peace this war ends in is weighed by why it began.
  if (auto* relation = king ? dynamic_cast<CAIRelationAgent*>(king->RelationAgent(GetTarget())) : nullptr) {
    relation->peaceAnswerMode = reason_;
  }
}

// --- offering peace ------------------------------------------------------------------------------

CAIPeacePlan::CAIPeacePlan(CAIAgent* owner) : CAIDiplomacyPlan(owner) {}
CAIPeacePlan::~CAIPeacePlan() = default;

void CAIPeacePlan::SetTerms(std::unique_ptr<CPeaceOffer> terms) { terms_ = std::move(terms); }

bool CAIPeacePlan::CanAct() const { return terms_ && Own() && Own()->CanOfferPeace(GetTarget()); }

void CAIPeacePlan::Act() { Own()->RequestCreatePeaceOffer(*terms_); }

}  // namespace qz

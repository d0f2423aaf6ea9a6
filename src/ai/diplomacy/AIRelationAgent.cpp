/*
 * Works out what one country could propose to one other country, countryId_, and hands the result
 * to the diplomat as a plan. Scores such as AllianceScore, RivalryScore and WarBalance read both
 * countries without changing them; the Propose methods add gates and random draws on top. A
 * proposal normally passes IsContactDue, then its own conditions, and ends in Hand, which sets up,
 * evaluates and counts the plan before AdoptPlan takes it over. War declarations and shared
 * exploration do these steps themselves because they evaluate or filter differently. Peace takes
 * the longest path: a chance roll, built terms, a check against the country's own mission, and
 * only then a plan.
 */
#include "ai/diplomacy/AIRelationAgent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ai/diplomacy/AIDiplomacyPlan.h"
#include "ai/diplomacy/AIDiplomat.h"
#include "ai/diplomacy/DiplomacySupport.h"
#include "core/events/Scheduler.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/object/AIPreferences.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/province/ProvinceEconomy.h"
#include "country/state/GlobalState.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// Both intervals are minimums: between one and two intervals contact is a coin toss, and from two
// on it is certain. In peace that means 12 and 24 months, in war 1 and 2.
constexpr i32 kPeaceContactMonths = 12;
constexpr i32 kWarContactMonths = 1;
// Compared with controlled over owned provinces: 2 of 10 gives 0.2 and counts as overrun, 3 of 10
// gives 0.3 and does not.
constexpr f64 kOverrunShare = 0.26;
constexpr i32 kTerritorialVictoryKind = 1;
constexpr i32 kHoldingVictoryKind = 8;

// The count in the terms is not relied on alone; the second bound keeps the loop inside the fixed
// province array.
bool TermsName(const CPeaceOffer& terms, u32 provinceId) {
  for (u32 i = 0; i < terms.provinceCount && i < kMaxPeaceProvinces; ++i) {
    if (terms.provinces[i] == provinceId) return true;
  }
  return false;
}

bool LeadsASide(const CWar& war, u32 id) {
  return (war.attackers && war.attackers->Leader() == id) || (war.defenders && war.defenders->Leader() == id);
}

}  // namespace

// One counter shared by all relation agents, returned by reference so that callers can also reset
// it. It rises before AdoptPlan decides, so plans the diplomat then deletes are included.
u32& CAIRelationAgent::ProposalCount() {
  static u32 count = 0;
  return count;
}

CAIRelationAgent::CAIRelationAgent(CAIAgent* king, u32 countryId)
    : CAIAgent(king ? king->GetCountry() : nullptr), king_(king), countryId_(countryId) {}

void CAIRelationAgent::Start() {
  peaceAnswerMode = war_reason::kNone;
  stance = 0;
  CAIAgent::Start();
  UpdateStance();
}

// The stance only records whether the other country was live at the last call: 3 if so, otherwise
// 0. It does not follow later changes until it is called again.
void CAIRelationAgent::UpdateStance() { stance = Them() ? 3 : 0; }

CCountry* CAIRelationAgent::Them() const { return diplo::Live(countryId_); }

// Null when the parent is missing or is not a diplomat, so each user checks the result before
// setting up a plan.
CAIDiplomat* CAIRelationAgent::Diplomat() const { return dynamic_cast<CAIDiplomat*>(GetParent()); }

f32 CAIRelationAgent::R() const { return GetCountry() ? diplo::Relation(*GetCountry(), countryId_) : 0.0f; }

// The opposite direction of R: their relation towards us, read from their side. Both fall back to
// 0 when a country is missing, which cannot be told apart from a neutral relation.
f32 CAIRelationAgent::RPrime() const {
  const CCountry* them = Them();
  return them && GetCountry() ? diplo::Relation(*them, GetCountry()->GetCountryId()) : 0.0f;
}

f64 CAIRelationAgent::EmperorBonus(f64 value) const {
  const CCountry* them = Them();
  const CCountry* own = GetCountry();
  return them && own && them->IsEmperor() && own->IsImperialState() ? 2.0 * value : value;
}

// --- scores ----------------------------------------------------------------------------------------

bool CAIRelationAgent::IsContactDue() const {
  // In the middle band this consumes a random draw, so two calls on the same day can disagree; ask
  // once per proposal and keep the answer. It does not update lastContact.
  const CCountry* own = GetCountry();
  if (!own || !Them()) return false;
  const i32 interval = own->IsAtWarWith(countryId_) ? kWarContactMonths : kPeaceContactMonths;
  const i32 months = diplo::MonthsSince(lastContact);
  if (months < interval) return false;
  if (months >= 2 * interval) return true;
  return AIRoll() % 100 < 50;
}

// Rates the other country as an ally, optionally against a rival (0 for none). With relation 100
// and ratings 5 and 3 the base is 80; being our neighbour makes it 110, their bordering the rival
// 150, and a border share of 0.2 with that rival scales it by 0.3 to 45.
f32 CAIRelationAgent::AllianceScore(u32 rival) const {
  const CCountry* own = GetCountry();
  const CCountry* them = Them();
  if (!own || !them) return 0.0f;
  const bool theyNeighbour = diplo::IsNeighbour(*own, countryId_);
  // When the rival is next door but the candidate is not, help would have to come by sea, so both
  // need a coast. The -1 marks this refusal, though a bad relation can give negative scores too.
  if (!theyNeighbour && rival != 0 && diplo::IsNeighbour(*own, rival) &&
      (!diplo::HasCoast(*own) || !diplo::HasCoast(*them))) {
    return -1.0f;
  }
  f64 v = R() * (diplo::Rating(*them, 0) + diplo::Rating(*them, 2)) * 0.1;
  if (theyNeighbour) v += 30.0;
  if (rival != 0 && diplo::IsNeighbour(*them, rival)) v += 40.0;
  if (own->IsImperialState() && them->IsImperialState()) v += 100.0;
  if (rival != 0) {
    // The shares are indexed by country id and may be shorter than the id, hence the bound check.
    // The added 0.1 keeps a tenth of the score for a partner without any border to the rival,
    // instead of wiping it out.
    const f64 border = rival < them->borderShares.size() ? them->borderShares[rival] : 0.0;
    v *= border + 0.1;
  }
  return static_cast<f32>(v);
}

// Bad relations and a common border pull the score down; a recent peace and the years since
// own->war push it up. Relation -150 with a neighbour gives -25, five years raise it to -20, and a
// border share of 0.4 leaves -8. Without a border share the result is 0 whatever the relation.
f32 CAIRelationAgent::RivalryScore() const {
  const CCountry* own = GetCountry();
  if (!own || !Them()) return 0.0f;
  f64 v = 0.1 * R();
  if (diplo::IsNeighbour(*own, countryId_)) v -= 10.0;
  if (own->HasRecentPeaceWith(countryId_)) v += 10.0;
  v += CurrentGameDate().year - own->war.year;
  const f64 border = countryId_ < own->borderShares.size() ? own->borderShares[countryId_] : 0.0;
  return static_cast<f32>(v * border);
}

bool CAIRelationAgent::IsEnemyOverrun() const {
  const CCountry* them = Them();
  if (!them) return false;
  const i32 owned = diplo::OwnedCount(*them);
  return owned > 0 && static_cast<f64>(diplo::ControlledCount(*them)) / owned < kOverrunShare;
}

// Adds the war score to banded comparisons of units, income, hold on own provinces and manpower.
// Their hold on their own land is subtracted, so losses on their side count for us. A sum of
// exactly 0 is not in our favour, and without a war the score part is simply 0.
bool CAIRelationAgent::WarBalance() const {
  const CCountry* own = GetCountry();
  const CCountry* them = Them();
  if (!own || !them) return false;
  const CWar* war = diplo::WarWith(*own, countryId_);
  i32 sum = war ? war->GetWarScore(own->GetCountryId(), own->GetCountryId(), countryId_) : 0;
  sum += diplo::StrengthBand(diplo::UnitFireShock(*own), diplo::UnitFireShock(*them));
  sum += diplo::StrengthBand(own->GetYearlyIncomeEstimate(), them->GetYearlyIncomeEstimate());
  sum += diplo::StrengthBand(diplo::ControlledCount(*own), diplo::OwnedCount(*own));
  sum -= diplo::StrengthBand(diplo::ControlledCount(*them), diplo::OwnedCount(*them));
  sum += diplo::StrengthBand(own->manpower, them->manpower);
  return sum > 0;
}

// Values a province for a peace deal with the country `other`. Income 12, fort level 2 and a city
// make 27 when taking, but 73 when giving, so that cheap provinces are ceded first. If it is
// inland, touches their land and lies 30 from their capital, taking it scores 27 + 10 - 6 = 31.
// The result is never below 1.
f32 CAIRelationAgent::ProvinceScore(const CProvince& province, u32 other, bool giving) const {
  const CCountry* own = GetCountry();
  const CCountry* them = diplo::Live(other);
  f64 base = GetTotalIncome(province) + 5.0 * province.GetFortLevel();
  // A city carries its fortress, whatever its level: worth holding on to.
  if (province.city) base += 5.0;
  if (giving) base = 100.0 - base;
  base = std::min(base, 100.0);
  f64 extra = 0.0;
  const bool ownsIt = own && province.GetOwner() == own;
  if (ownsIt && province.IsNationalProvinceOf(own) && !giving) extra += 25.0;
  if (ownsIt && them && province.IsNationalProvinceOf(them) && giving) extra += 15.0;
  if (province.IsCoastal()) {
    extra += 1.0;
  } else {
    // An inland province must border land owned by `other` to avoid the heavy deduction; one such
    // neighbour is enough.
    bool touches = false;
    const CProvinceNeighbours& neighbours = province.Neighbours();
    for (int i = 0; i < neighbours.GetCount(); ++i) {
      const u32 id = neighbours.At(i).provinceId;
      if (IsMapProvince(id) && them && GetProvince(id).GetOwner() == them) touches = true;
    }
    extra += touches ? 10.0 : -35.0;
  }
  const CProvince* capital = them ? them->GetCapitalProvince() : nullptr;
  const f64 distance = capital ? ProvinceDistance(province.provinceId, capital->provinceId) : 0.0;
  const f64 score = base + extra - std::min(10.0, 0.2 * distance);
  return static_cast<f32>(std::max(score, 1.0));
}

bool CAIRelationAgent::ConflictsWithVictoryGoal(const CPeaceOffer& terms) const {
  const CCountry* own = GetCountry();
  if (!own) return false;
  const u32 us = own->GetCountryId();
  // The terms can be written from either side, so we are winning both when we demand and when the
  // other side offers to us.
  const bool winning = (terms.demanding != 0 && terms.from == us) || (terms.demanding == 0 && terms.to == us);
  const std::vector<u32> listed = ProvinceIds(own->missionArea);
  if (own->missionType == kHoldingVictoryKind && !listed.empty()) {
    for (u32 id : listed) {
      if (IsMapProvince(id) && diplo::IdOf(GetProvince(id).GetOwner()) == countryId_) return false;
    }
  }
  if (own->missionType != kTerritorialVictoryKind || listed.empty()) return false;
  i32 total = 0;
  i32 covered = 0;
  for (u32 id : listed) {
    if (!IsMapProvince(id)) continue;
    const CProvince& province = GetProvince(id);
    // While winning, each goal province they own and we occupy must be in the terms. With three
    // held and two named, covered 2 is below total 3 and the peace conflicts with the goal. While
    // losing, naming a single goal province of ours is enough to conflict.
    if (winning && diplo::IdOf(province.GetOwner()) == countryId_ && province.GetController() == own) {
      ++total;
      if (TermsName(terms, id)) ++covered;
    }
    if (province.GetOwner() == own && !winning && TermsName(terms, id)) return true;
  }
  return covered < total;
}

// Tries annexation first, then conversion, then a list of provinces with cash; the first that
// applies ends the search. Null means no war with them or a claim war held open, and the caller
// must then propose nothing.
std::unique_ptr<CPeaceOffer> CAIRelationAgent::BuildPeaceTerms() {
  CCountry* own = GetCountry();
  CCountry* them = Them();
  CWar* war = own && them ? diplo::WarWith(*own, countryId_) : nullptr;
  if (!war) return nullptr;
  const u32 us = own->GetCountryId();
  auto terms = std::make_unique<CPeaceOffer>();
  terms->war = war->GetId();
  terms->from = us;
  terms->to = countryId_;
  terms->value = war->GetWarScore(us, us, countryId_);
  const bool balance = WarBalance();
  // Either sign of success is enough to demand: a favourable balance or a war score of at least 0.
  // We only offer concessions when both are against us.
  const bool weWin = balance || terms->value >= 0;
  terms->demanding = weWin ? 1 : 0;
  terms->separateFrom = LeadsASide(*war, us) ? 0 : 1;
  terms->separateTo = LeadsASide(*war, countryId_) ? 0 : 1;
  if (own->CanDemandAnnexation(countryId_)) {
    terms->annexation = 1;
    return terms;
  }
  // A historical claim is not settled early while the war goes our way,
  // neither for provinces nor for a conversion.
  if (peaceAnswerMode == war_reason::kHistoricalClaim && balance && diplo::MonthsSince(war->start) < 100) {
    return nullptr;
  }
  if (own->CanDemandConversion(countryId_) && us != 10) {
    terms->religion = 1;
    return terms;
  }
  // Candidates are the loser's provinces that the winner itself occupies, without the loser's
  // capital. Provinces held by an ally of the winner are left out.
  const CCountry* loser = weWin ? them : own;
  const CCountry* winner = weWin ? own : them;
  std::vector<std::pair<f32, u32>> scored;
  const CProvince* loserCapital = loser->GetCapitalProvince();
  for (u32 id : ProvinceIds(loser->ownedProvinces)) {
    if (!IsMapProvince(id)) continue;
    const CProvince& province = GetProvince(id);
    if (&province == loserCapital || province.GetController() != winner) continue;
    const f32 score = ProvinceScore(province, countryId_, !weWin);
    if (score > 0.0f) scored.emplace_back(score, id);
  }
  // Highest first; equal scores keep the list's order.
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // Starts with one to three provinces. When losing, half the war score caps it, so a score of -3
  // allows one and -1 none. bestPeaceValue then sets a floor that can override that cap: 8 asks
  // for at least four. The limits on array size and candidates must come last, since n indexes
  // both below.
  i32 n = AIRoll() % 3 + 1;
  if (!weWin) n = std::min(n, std::abs(terms->value) / 2);
  if (2 * n < bestPeaceValue) n = bestPeaceValue / 2;
  n = std::min<i32>(n, static_cast<i32>(kMaxPeaceProvinces));
  n = std::min<i32>(n, static_cast<i32>(scored.size()));
  n = std::max(n, 0);
  terms->provinceCount = static_cast<u32>(n);
  for (i32 i = 0; i < n; ++i) {
    const u32 id = scored[static_cast<std::size_t>(i)].second;
    terms->provinces[static_cast<std::size_t>(i)] = id;
    // The filter above kept only provinces controlled by the winner, so the controller is the new
    // owner.
    terms->newOwners[static_cast<std::size_t>(i)] = diplo::IdOf(GetProvince(id).GetController());
  }
  terms->cash = weWin ? 250.0f : 0.0f;
  return terms;
}

// --- proposals -------------------------------------------------------------------------------------

bool CAIRelationAgent::Hand(std::unique_ptr<CAIDiplomacyPlan> plan, bool evaluate) {
  // SetUp comes before EvaluatePriority so that the plan is tied to its diplomat and country when
  // it is weighed. On the early return the unique_ptr frees the plan; after release it belongs to
  // AdoptPlan, which may delete it at once, so it must not be touched again.
  CAIDiplomat* diplomat = Diplomat();
  if (!diplomat || !plan) return false;
  plan->SetUp(diplomat, countryId_);
  if (evaluate) plan->EvaluatePriority();
  ++ProposalCount();
  return diplomat->AdoptPlan(plan.release());
}

void CAIRelationAgent::ConsiderDeclareWar(u32 reason, f32 priority) {
  // The console's switch keeps every computer country from war.
  if (GlobalState().aiPeaceful != 0) return;
  const CCountry* own = GetCountry();
  const CCountry* them = Them();
  if (!own || !them || !IsStarted() || own->IsAtWarWith(countryId_)) return;
  if (!IsFantasyMode() && own->IsNonEuropeanPower() && them->IsNonEuropeanPower()) return;
  // Tolerates one rebel-held province for every ten cities, up to four: with 25 cities two are
  // accepted and a third stops the war, with fewer than ten a single one does.
  const i32 cities = static_cast<i32>(own->cities.GetCount());
  if (own->CountRebelHeldProvinces() > std::min(cities / 10, 4)) return;
  const u32 us = own->GetCountryId();
  // Country 7 may only attack 35 while 35 lives, then only 54 while that one lives, and anyone
  // once both are gone.
  if (us == 7 && !(countryId_ == 35 || (countryId_ == 54 && !diplo::Live(35)) || (!diplo::Live(35) && !diplo::Live(54)))) {
    return;
  }
  if (us == 10 && diplo::Live(39) && countryId_ != 39) return;
  // A target must be reachable: by land as a neighbour, or by sea with a coast on both sides.
  if (!diplo::IsNeighbour(*own, countryId_) && !(diplo::HasCoast(*own) && diplo::HasCoast(*them))) return;
  // Does not go through Hand because a war plan is weighed by EvaluateWar, which needs the
  // caller's reason and priority.
  auto plan = std::make_unique<CAIDeclareWarPlan>(king_);
  CAIDeclareWarPlan* war = plan.get();
  CAIDiplomat* diplomat = Diplomat();
  if (!diplomat) return;
  war->SetUp(diplomat, countryId_);
  war->EvaluateWar(priority, reason);
  ++ProposalCount();
  diplomat->AdoptPlan(plan.release());
}

// Turns war score s into a percentage and rolls on it. Both countries and their common war must
// exist, as ProposePeace has checked. For a defender with score 2, both sides led by the two
// countries, side ratings of 30 and 20 and no rebels, c is 50 + 15; if they control 10 of their 20
// provinces, 25 more makes 90.
bool CAIRelationAgent::PeaceRollSucceeds(i32 s) const {
  const CCountry* own = GetCountry();
  const CCountry* them = Them();
  const CWar* war = diplo::WarWith(*own, countryId_);
  const i32 m = diplo::MonthsSince(own->war);
  f64 c = 25.0 * std::abs(s);
  bool stronger = diplo::Rating(*own, 0) > diplo::Rating(*them, 0);
  // When the two coastal shares together exceed 1, rating 2 decides who is stronger in place of
  // rating 0.
  if (own->coastalShare + them->coastalShare > 1.0f) stronger = diplo::Rating(*own, 2) > diplo::Rating(*them, 2);
  // A stronger country that is behind in the first six months drops the score part entirely; the
  // later terms can still raise the chance.
  if (s < 0 && stronger && m < 6) c = 0.0;
  const u32 us = own->GetCountryId();
  // The attacker is held back by 5 points for each month short of 32: at month 12 that costs 100,
  // from month 32 nothing.
  if (war->IsAttacker(us)) c -= 5.0 * std::max(0, 32 - m);
  const CAlliance* ours = diplo::SideOf(*war, us);
  const CAlliance* theirs = diplo::OtherSideOf(*war, us);
  // The floor of 1 keeps an empty or missing side from causing a division by zero below.
  const f64 a = std::max(ours ? diplo::SumRatings(ours->members, {0}) : 0.0, 1.0);
  const f64 b = std::max(theirs ? diplo::SumRatings(theirs->members, {0}) : 0.0, 1.0);
  c = diplo::Trunc(c + 10.0 * std::max(a, b) / std::min(a, b));
  const i32 theirOwned = diplo::OwnedCount(*them);
  if (s > 0 && theirOwned > 0) {
    c += diplo::Trunc(50.0 * (theirOwned - diplo::ControlledCount(*them)) / theirOwned);
  }
  // A country that does not lead its side rarely makes peace alone, and a partner that does not
  // lead is a lesser target as well.
  if (!ours || ours->Leader() != us) c -= 50.0;
  if (!theirs || theirs->Leader() != countryId_) c -= 20.0;
  const i32 owned = diplo::OwnedCount(*own);
  // A country that owns nothing has no rebel share to weigh.
  const f64 rebelShare = owned > 0 ? static_cast<f64>(own->CountRebelHeldProvinces()) / owned : 0.0;
  c += diplo::Trunc(10.0 * rebelShare);
  // Stronger on balance while the war goes no better than even: no roll, no offer.
  if (WarBalance() && s <= 0 && rebelShare < 0.25) return false;
  return diplo::Roll100(c);
}

// The cheap legality checks run before IsContactDue and the peace roll, so no random draws are
// spent on a peace that cannot be offered.
void CAIRelationAgent::ProposePeace() {
  CCountry* own = GetCountry();
  if (!own || !Them() || !own->IsAtWarWith(countryId_) || !own->CanOfferPeace(countryId_)) return;
  if (!IsContactDue() || IsTutorialGame()) return;
  CWar* war = diplo::WarWith(*own, countryId_);
  if (!war) return;
  const i32 s = war->GetWarScore(own->GetCountryId(), own->GetCountryId(), countryId_);
  if (!PeaceRollSucceeds(s)) return;
  std::unique_ptr<CPeaceOffer> terms = BuildPeaceTerms();
  if (!terms || ConflictsWithVictoryGoal(*terms)) return;
  auto plan = std::make_unique<CAIPeacePlan>(king_);
  // The terms must be in the plan before Hand evaluates it.
  plan->SetTerms(std::move(terms));
  Hand(std::move(plan), true);
}

void CAIRelationAgent::ProposeRoyalMarriage() {
  const CCountry* own = GetCountry();
  const CCountry* them = Them();
  if (!own || !them || !own->relations) return;
  const CRelation* record = own->relations->At(countryId_);
  const u32 us = own->GetCountryId();
  if ((record && record->dynasticAlliance != 0) || us == 46 || us == 22 || !IsContactDue()) return;
  // Starts at 50 percent and loses 15 for each dynastic alliance they are in and 5 for each of
  // ours. Two of theirs and one of ours leave 15; a shared one costs 20. A chance at or below 0
  // simply fails the roll.
  i32 chance = 50;
  EachInList<CAlliance>(DiplomacyLists().alliances, [&](const CAlliance& alliance) {
    if (alliance.type != alliance_type::kDynastic) return;
    if (alliance.IsMember(countryId_)) chance -= 15;
    if (alliance.IsMember(us)) chance -= 5;
  });
  if (AIRoll() % 100 >= chance) return;
  Hand(std::make_unique<CAIRoyalMarriagePlan>(king_), true);
}

void CAIRelationAgent::InviteToAlliance() {
  if (IsContactDue()) Hand(std::make_unique<CAIInviteAlliancePlan>(king_), true);
}

void CAIRelationAgent::ProposeLeaveAlliance() {
  const CCountry* them = Them();
  // Only a human-played country or one we rate at -150 or worse is considered. The roll then
  // passes for 0 up to their diplomacy value, so a value of 6 succeeds seven times in ten.
  if (!them || !(them->IsComputerPlayer() == false || R() <= -150.0f)) return;
  if (AIRoll() % 10 > them->GetMonarchDip()) return;
  Hand(std::make_unique<CAILeaveAlliancePlan>(king_), true);
}

void CAIRelationAgent::ProposeMilitaryAlliance() {
  if (IsContactDue()) Hand(std::make_unique<CAIMilitaryAlliancePlan>(king_), true);
}

void CAIRelationAgent::ProposeJoinAlliance() {
  const CCountry* them = Them();
  if (!them || !them->relations || !IsContactDue()) return;
  const CAlliance* alliance = diplo::AllianceById(them->relations->GetMilitaryAllianceId());
  // An alliance that already has six members is full for this purpose.
  if (!alliance || alliance->members.size() >= 6) return;
  Hand(std::make_unique<CAIJoinAlliancePlan>(king_), true);
}

// Like the other short proposals, this checks timing only. Whether it makes sense is left to the
// plan's own priority, since AdoptPlan deletes a plan that does not rise above 0.001.
void CAIRelationAgent::ProposeVassalisation() {
  if (IsContactDue()) Hand(std::make_unique<CAIVassalisationPlan>(king_), true);
}

void CAIRelationAgent::ProposeAnnexation() {
  if (IsContactDue()) Hand(std::make_unique<CAIAnnexationPlan>(king_), true);
}

void CAIRelationAgent::ProposeBreakVassalage() {
  if (IsContactDue()) Hand(std::make_unique<CAIBreakVassalagePlan>(king_), true);
}

void CAIRelationAgent::ProposeLiftTradeRefusal() {
  const CCountry* own = GetCountry();
  if (!own || !Them() || !IsContactDue()) return;
  // The chance is in thousandths: a monopoly weight of 40 gives 60, or 6 percent.
  const i32 monopoly = own->aiPreferences ? own->aiPreferences->Weight(kWeightMonopoly) : 0;
  i32 chance = 100 - monopoly;
  const f32 r = R();
  if (r < -150.0f) {
    // The relation-based percentage: how far from the worst the relation is.
    const i32 percent = diplo::Trunc((r + 200.0) / 4.0);
    chance /= 2;
    // Each failed roll halves the chance again; at relation -180 only 5 in 100 rolls stop the
    // loop, so it usually falls to 0. The doubling afterwards undoes the first halving, apart from
    // rounding.
    for (int guard = 0; guard < 16 && chance > 0 && AIRoll() % 100 >= percent; ++guard) chance /= 2;
    chance *= 2;
  }
  if (AIRoll() % 1000 < chance) Hand(std::make_unique<CAIAllowTradePlan>(king_), true);
}

void CAIRelationAgent::ProposeRefuseTrade() {
  const CCountry* own = GetCountry();
  if (!own || !Them() || !IsContactDue()) return;
  i32 chance = own->aiPreferences ? own->aiPreferences->Weight(kWeightMonopoly) : 0;
  const f32 r = R();
  const i32 percent = diplo::Trunc((r + 200.0) / 4.0);
  // Good relations make the refusal less likely: at relation 100 the weight is halved in 75 of 100
  // cases. A weight of 40 for a major country then ends at 10 in 1000.
  if (r >= -150.0f && AIRoll() % 100 < percent) chance /= 2;
  if (own->IsMajor()) chance /= 2;
  if (AIRoll() % 1000 < chance) Hand(std::make_unique<CAIRefuseTradePlan>(king_), true);
}

void CAIRelationAgent::ProposeGift() {
  if (IsContactDue()) Hand(std::make_unique<CAIGiftPlan>(king_), true);
}

void CAIRelationAgent::ProposeShareExploration() {
  const CCountry* own = GetCountry();
  if (!own || !Them() || R() < 100.0f) return;
  // Blocks a second attempt in the calendar year already recorded for this country.
  if (own->diplomaticDates[countryId_].year >= CurrentGameDate().year) return;
  // Set up here instead of through Hand so that a worthless plan is dropped before it is counted
  // or reaches the diplomat; the unique_ptr frees it on return.
  auto plan = std::make_unique<CAIShareExplorationPlan>(king_);
  CAIDiplomat* diplomat = Diplomat();
  if (!diplomat) return;
  plan->SetUp(diplomat, countryId_);
  plan->EvaluatePriority();
  // Only a plan worth something is offered at all.
  if (!(plan->GetPriority() > 0.0f)) return;
  ++ProposalCount();
  diplomat->AdoptPlan(plan.release());
}

}  // namespace qz

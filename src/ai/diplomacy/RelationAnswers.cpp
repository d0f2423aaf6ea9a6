// The relation agent's answers to the offers T makes to own. Every roll
// draws once from the agents' stream and compares with the truncated
// chance; a term whose divisor is 0 is dropped.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ai/agents/UnitCasts.h"
#include "ai/diplomacy/AIDiplomacyPlan.h"
#include "ai/diplomacy/AIDiplomat.h"
#include "ai/diplomacy/AIRelationAgent.h"
#include "ai/diplomacy/DiplomacySupport.h"
#include "core/events/Scheduler.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/economy/Ledger.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/province/ProvinceEconomy.h"
#include "country/rulers/CountryReligion.h"
#include "country/rulers/Leader.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/map/WorldNames.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

constexpr u32 kRebelsId = 98;
// Cities of the other country below this population are passed over in the check on who holds its
// provinces, unless the province has a trading post.
constexpr f32 kFullCityPopulation = 700.0f;

f64 LedgerIncome(const CCountry& country) { return country.ledger ? country.ledger->LastYearIncomeTotal() : 0.0; }
f64 LedgerExpenses(const CCountry& country) { return country.ledger ? country.ledger->LastYearExpenseTotal() : 0.0; }

// The member limit of an alliance the computer weighs joining.
i32 MemberLimit(const CAlliance& alliance) {
  // With the local player's country in the alliance, or in multiplayer, the limit is a flat 4.
  // Otherwise it grows with aggressiveness, from 4 at setting 0 to 8 at setting 4.
  const u32 local = LocalPlayerCountryId();
  if ((local != 0 && alliance.IsMember(local)) || diplo::IsMultiplayer()) return 4;
  return diplo::Aggressiveness() + 4;
}

// Equal ratings count as strong enough. The third rating matters only when the two coastal shares
// add up to more than 1, so 0.7 and 0.4 bring it in while 0.5 and 0.5 do not.
bool AtLeastAsStrong(const CCountry& them, const CCountry& own) {
  if (diplo::Rating(them, 0) < diplo::Rating(own, 0)) return false;
  if (own.coastalShare + them.coastalShare > 1.0f && diplo::Rating(them, 2) < diplo::Rating(own, 2)) return false;
  return true;
}

bool HasUnits(const CCountry& country) { return !country.units.IsEmpty(); }

}  // namespace

bool CAIRelationAgent::CountryExists() const { return Them() != nullptr; }

// Screens the loan first, then rolls on own's finances. A rate under 1 percent is accepted
// whatever the amount, because that test comes before the one on affordability.
bool CAIRelationAgent::AcceptsLoan(f64 amount, f64 percent) const {
  const CCountry* own = GetCountry();
  if (!own || !Them() || !std::isfinite(amount) || amount < 0.0 || !std::isfinite(percent)) return false;
  const f64 q = percent * 0.01;
  if (q < 0.01) return true;
  // The interest may take at most a twentieth of last month's income: 400 at 5 percent costs 20,
  // so own needs an income of 400.
  if (q * amount > 0.05 * own->lastMonthIncome) return false;
  const f64 l1 = LedgerIncome(*own);
  const f64 l2 = LedgerExpenses(*own);
  f64 k = 1.0;
  if (l1 + l2 >= 1.0) k = std::max(1.0, -10.0 * (50.0 - 50.0 * (l1 - l2) / (l1 + l2)));
  // Four times last year's surplus, plus whatever the treasury holds beyond last year's expenses.
  // Income 210, expenses 200, treasury 190 and a 5 percent loan give 40 - 10 = 30 with k at 1;
  // divided by 1.0025 and truncated, that is 29.
  const i32 n = diplo::Trunc((4.0 * (l1 - l2) + (own->treasury - l2)) / k / (q * q + 1.0));
  // The clamp leaves at least a 1 percent chance of either answer, however good or bad the
  // finances are.
  const f64 chance = std::clamp(n * (0.25 * RPrime() + 1.0), 1.0, 99.0);
  return diplo::Roll100(chance);
}

bool CAIRelationAgent::AcceptsCallToArms(const CObjectId& allianceId, const CObjectId& warId, u32 enemy) const {
  const CCountry* own = GetCountry();
  const CCountry* them = Them();
  const CCountry* foe = diplo::Live(enemy);
  if (!own || !them || !foe || !diplo::KnowsCapitalOf(*own, enemy)) return false;
  const f64 rp = RPrime();
  // Above 180 the call is accepted before distance, alliance or war are looked at, so the two ids
  // may name nothing here.
  if (rp > 180.0) return true;
  const bool near = diplo::IsNeighbour(*own, enemy) || diplo::IsNeighbour(*them, enemy);
  // An enemy that borders neither partner is only worth fighting if both it and own have some
  // coast.
  if (!near && !(foe->coastalShare > 0.001f && own->coastalShare > 0.001f)) return false;
  const CAlliance* alliance = FindAllianceById(allianceId);
  const CWar* war = FindWarById(warId);
  if (!alliance || !war) return false;
  f64 c = 80.0 - 10.0 * own->GetStability();
  // An enemy not listed as an attacker is taken to be a defender, and the friendly side is simply
  // the opposite one.
  const CAlliance* enemySide = war->IsAttacker(enemy) ? war->attackers.get() : war->defenders.get();
  const CAlliance* friendlySide = war->IsAttacker(enemy) ? war->defenders.get() : war->attackers.get();
  if (!enemySide) return false;
  f64 f = friendlySide ? diplo::SumRatings(friendlySide->members, {0, 1, 2}) : 0.0;
  for (u32 member : alliance->members) {
    // Alliance members already fighting were summed with the friendly side, so only those still
    // outside the war are added; otherwise they would count twice.
    if (!friendlySide || !friendlySide->IsMember(member)) f += diplo::SumRatings({member}, {0, 1, 2});
  }
  const f64 e = diplo::SumRatings(enemySide->members, {0, 1, 2});
  if (!(e > 0.0)) return false;
  // Stability sets the base, 80 at 0 and 50 at 3, and the strength ratio scales it. At stability 0
  // and RPrime 0, friends rated 60 against enemies rated 120 give 80 * 60 / 120 = 40. The check
  // above keeps the divisor positive.
  c = c * f / e * (0.25 * rp + 1.0);
  c = EmperorBonus(c);
  // The steps add up: 165 passes two of them and gains 50 points, 175 passes all three and gains
  // 75.
  for (f64 step : {150.0, 160.0, 170.0}) {
    if (rp > step) c += 25.0;
  }
  return diplo::Roll100(c);
}

bool CAIRelationAgent::AllowsJoinRequest(const CObjectId& allianceId) const {
  const CCountry* own = GetCountry();
  const CCountry* them = Them();
  const CAlliance* alliance = diplo::AllianceById(allianceId);
  if (!own || !them || !alliance) return false;
  f64 c = 0.25 * RPrime() + 50.0;
  const i32 limit = MemberLimit(*alliance);
  const i32 members = static_cast<i32>(alliance->members.size());
  // Counts the members before the newcomer. With a limit of 4, six members and RPrime at 0, 50 -
  // 66 leaves -16 and the request fails.
  if (members > limit) c -= 33.0 * (members - limit);
  // Doubling follows the size penalty, so a chance already below zero sinks further instead of
  // being rescued.
  if (them->IsEmperor() && own->IsImperialState()) c *= 2.0;
  return diplo::Roll100(c);
}

bool CAIRelationAgent::AcceptsAnnexation() const {
  const CCountry* own = GetCountry();
  const CCountry* them = Them();
  if (!own || !them || R() < -150.0f) return false;
  const f64 a = 25.0 - 2.0 * own->GetStability();
  // Our empty treasury and their income favour the union, within 10 points either way. A treasury
  // of 300 against their income of 500 gives (100 - 300 + 500) * 0.01 = 3.
  const f64 b = std::clamp((100.0 - own->treasury + LedgerIncome(*them)) * 0.01, -10.0, 10.0);
  f64 c = EmperorBonus((a + b) * (0.0025 * RPrime() + 1.0));
  if (diplo::OwnedCount(*them) < diplo::OwnedCount(*own)) return false;
  // Added after the relation and emperor factors, so these 25 points are not scaled by them.
  if (them->IsComputerPlayer() && own->IsComputerPlayer()) c += 25.0;
  return diplo::Roll100(c);
}

bool CAIRelationAgent::AcceptsShareExploration() const {
  const CCountry* own = GetCountry();
  if (!own || !Them() || R() < 0.0f || !ProvinceTable().HasRecords()) return false;
  const u32 us = own->GetCountryId();
  const diplo::ExplorationGap gap = diplo::CountExplorationGap(us, countryId_);
  const i32 a = gap.onlyUs;
  const i32 b = gap.onlyThem;
  // With nothing to learn the offer is refused, which also keeps the division below from being 0 /
  // 0 when both maps match.
  if (b == 0) return false;
  // The share of the differing provinces that only they know. If we alone know 30 and they alone
  // know 10, p is 0.25; each of our units led by an explorer then takes off 0.1, so one explorer
  // leaves about 15 percent.
  f64 p = static_cast<f64>(b) / (a + b);
  own->units.Each([&](CNamedObject* object) {
    const CUnit* unit = ai::UnitOf(object);
    const CLeader* commander = unit ? unit->GetCommander() : nullptr;
    if (commander && commander->category == leader_category::kExplorer) p -= 0.1;
  });
  return diplo::Roll100(100.0 * p);
}

bool CAIRelationAgent::AcceptsAllianceInvitation(const CObjectId& allianceId) const {
  const CCountry* own = GetCountry();
  const CCountry* them = Them();
  const CAlliance* alliance = diplo::AllianceById(allianceId);
  if (!own || !them || R() < -100.0f || !alliance) return false;
  const u32 ourFaith = own->religion.stateReligion;
  const u32 theirFaith = them->religion.stateReligion;
  // f is a fraction of 1 until the final roll multiplies it by 100, so the factors below work on
  // values around 0.5.
  f64 f = IsOtherFaith(theirFaith, ourFaith) ? 0.425 : 0.525;
  if (theirFaith <= static_cast<u32>(kOrthodox) && (ourFaith == static_cast<u32>(kSunni) || ourFaith == static_cast<u32>(kShiite))) f *= 0.45;
  if (own->relations && own->relations->IsAlliedWith(countryId_)) f *= 2.0;
  // Instability makes allies more welcome: the factor is 1.4 at stability 0, 1.1 at 3 and 1.7 at
  // -3.
  f *= 0.1 * (6.0 - own->GetStability()) + 0.8;
  const CAIDiplomat* diplomat = Diplomat();
  const u32 rival = diplomat ? diplomat->FindRival() : 0;
  if (rival != 0 && alliance->IsMember(rival)) {
    const f64 s = diplo::SumRatings(alliance->members, {0, 2});
    // The rival is weighed alone unless it has a military alliance that can be found, in which
    // case that alliance's whole sum replaces its own. A sum of zero skips the ratio.
    f64 q = diplo::SumRatings({rival}, {0, 2});
    const CCountry* theRival = diplo::Live(rival);
    if (theRival && theRival->relations && theRival->relations->IsInMilitaryAlliance()) {
      if (const CAlliance* theirs = diplo::AllianceById(theRival->relations->GetMilitaryAllianceId())) {
        q = diplo::SumRatings(theirs->members, {0, 2});
      }
    }
    if (q > 0.0) f = f * s / q;
  }
  const i32 limit = MemberLimit(*alliance);
  const i32 members = static_cast<i32>(alliance->members.size());
  // f is still a fraction here, so a single member over the limit takes off 50 from a value near
  // 1.
  if (members > limit) f -= 50.0 * (members - limit);
  f = EmperorBonus(f) * (0.25 * RPrime() + 1.0);
  return diplo::Roll100(100.0 * f);
}

bool CAIRelationAgent::AcceptsRoyalMarriage() {
  const CCountry* own = GetCountry();
  const CCountry* them = Them();
  if (!own || !them) return false;
  const u32 us = own->GetCountryId();
  // Countries 46 and 22 turn down every royal marriage, whatever the relation.
  if (us == 46 || us == 22 || R() < -150.0f) return false;
  f64 c = RoyalMarriageScore(*own, *them);
  EachInList<CAlliance>(DiplomacyLists().alliances, [&](const CAlliance& alliance) {
    // Existing ties lower the score, theirs more than ours for dynastic ones. Two dynastic
    // alliances of theirs and a separate one of ours cost 35, and one shared by both costs 20.
    // This happens before the relation factor below scales the result.
    if (alliance.type == alliance_type::kDynastic) {
      if (alliance.IsMember(countryId_)) c -= 15.0;
      if (alliance.IsMember(us)) c -= 5.0;
    } else if (alliance.type == alliance_type::kVassalization) {
      if (alliance.IsMember(countryId_)) c -= 25.0;
      if (alliance.IsMember(us)) c -= 25.0;
    }
  });
  c = EmperorBonus(c) * (0.25 * RPrime() + 1.0);
  return diplo::Roll100(c);
}

bool CAIRelationAgent::AcceptsVassalisation() const {
  const CCountry* own = GetCountry();
  const CCountry* them = Them();
  if (!own || !them) return false;
  const i32 ours = diplo::OwnedCount(*own);
  const i32 theirs = diplo::OwnedCount(*them);
  // The province difference is divided as an integer, so 10 against 3 adds 1, not 1.75.
  f64 c = 5.0 * them->GetMonarchDip() + (theirs - ours) / 4;
  c += diplo::IsNeighbour(*own, countryId_) ? 20.0 : -10.0;
  c -= 5.0 * ours;
  if (ours > static_cast<i32>(own->nationalProvinces.GetCount())) c -= 10.0;
  // Submitting to a country with fewer provinces is all but ruled out, and such a pair misses the
  // bonus for two computer players as well.
  if (theirs < ours) {
    c -= 85.0;
  } else if (them->IsComputerPlayer() && own->IsComputerPlayer()) {
    c += 50.0;
  }
  c = diplo::Trunc(c - 5.0 * own->GetStability());
  c = diplo::Trunc(c + 5.0 * them->GetStability());
  if (own->relations) {
    // A country that is itself an overlord refuses outright, before a roll is drawn.
    for (u32 id = 0; id < 99; ++id) {
      if (own->relations->IsOverlordOf(id)) return false;
    }
  }
  // Example: their monarch's DIP 6, 20 provinces against our 4, neighbours, both computer players,
  // equal stability, and no more provinces than our national ones: 30 + 4 + 20 - 20 + 50 = 84
  // percent.
  return AIRoll() % 100 < c;
}

// --- peace -----------------------------------------------------------------------------------------

bool CAIRelationAgent::AcceptsPeace(const CObjectId& offerId) {
  const CPeaceOffer* offer = FindPeaceOfferById(offerId);
  bool decided = false;
  bool answer = false;
  if (!offer) return false;
  const i32 chance = AcceptsPeaceChance(*offer, decided, answer);
  // A decided answer needs no further roll, and the returned 0 then means nothing. Otherwise the
  // chance is used unclamped, so 100 or more is certain acceptance.
  if (decided) return answer;
  return AIRoll() % 100 < chance;
}

// Starts out as a firm refusal, so each early return gives a final answer, with answer set first
// where that is yes. Only the last lines clear decided and hand back a percentage to roll. The
// call may also update the remembered best offer, even if the roll then fails.
i32 CAIRelationAgent::AcceptsPeaceChance(const CPeaceOffer& offer, bool& decided, bool& answer) {
  decided = true;
  answer = false;
  const CCountry* own = GetCountry();
  const CCountry* them = Them();
  const CWar* war = FindWarById(offer.war);
  if (!own || !them || !war || ConflictsWithVictoryGoal(offer)) return 0;
  const u32 us = own->GetCountryId();
  const i32 s = -offer.value;
  const i32 n = static_cast<i32>(std::min(offer.provinceCount, kMaxPeaceProvinces));
  // The weight of the terms: 2 per province and 1 per 250 in cash, so three provinces and 500 make
  // 8. Cash that is not finite counts as none.
  const f64 v = 2.0 * n + 0.004 * (std::isfinite(offer.cash) ? offer.cash : 0.0f);
  const bool weLose = offer.demanding != 0;
  const bool g = offer.isBetter != 0;
  // What T occupies of ours.
  f64 occupiedIncome = 0.0;
  f64 allIncome = 0.0;
  i32 occupied = 0;
  for (u32 id : ProvinceIds(own->ownedProvinces)) {
    if (!IsMapProvince(id)) continue;
    const CProvince& province = GetProvince(id);
    const f64 income = GetTotalIncome(province);
    allIncome += income;
    // Any province not under our own control counts, whoever holds it.
    if (province.GetController() != own) {
      occupiedIncome += income;
      ++occupied;
    }
  }
  const f64 a = allIncome > 0.0 ? occupiedIncome / allIncome : 0.0;
  i32 k = 0;
  for (i32 i = 0; i < n; ++i) {
    const u32 id = offer.provinces[static_cast<std::size_t>(i)];
    if (IsMapProvince(id) && GetProvince(id).IsNationalProvinceOf(own)) ++k;
  }
  const i32 mw = diplo::MonthsSince(war->start);
  const i32 mc = diplo::MonthsSince(war->end);
  const CAlliance* ourSide = diplo::SideOf(*war, us);
  const bool theyStrong = AtLeastAsStrong(*them, *own);
  // For the first ten years of a war, a separate peace without provinces is refused while none of
  // our income is occupied.
  if (a == 0.0 && n == 0 && offer.separateTo != 0 && mw < 120) return 0;
  f64 p = 0.0;
  if (weLose) {
    if (s >= 0) return 0;
    if (offer.annexation != 0) {
      if (diplo::ControlledCount(*own) == 0 && !HasUnits(*own) && diplo::OwnedCount(*own) < 2) {
        p = 0.99;
      } else {
        // The more we still own, hold and have in the treasury, the less we yield, but t stops at
        // 0.66. Five provinces owned, two controlled and a treasury of 20 give 0.55; against a
        // country of 20 provinces p is 0.45 + 0.2 = 0.65 when mc is 0.
        const f64 t = std::min(0.66, 0.05 * diplo::OwnedCount(*own) + 0.005 * own->treasury +
                                         0.1 * diplo::ControlledCount(*own));
        p = 1.0 - t + 0.01 * diplo::OwnedCount(*them) + 0.05 * mc;
        if (diplo::WarWith(*own, countryId_) && ourSide && ourSide->members.size() > 2) {
          p /= static_cast<f64>(ourSide->members.size());
        }
      }
    } else {
      if (a >= 1.0 && !HasUnits(*own)) {
        answer = true;
        return 0;
      }
      // s is negative here, so heavier terms lower x. With s = -10, v = 6 and k = 1, x is 2 - 0.6
      // - 0.2 = 1.2. Demands beyond the score, such as v = 14, give 0.4 and are then halved.
      f64 x = 2.0 + v / s - 0.2 * k;
      if (-s >= v) {
        x += 0.05 * mc;
      } else {
        x *= 0.5;
      }
      p = x * (0.05 * occupied + a + 0.5);
      if (peaceAnswerMode == war_reason::kHistoricalClaim) p *= 0.25;
    }
  } else if (v < 1.0) {
    bool heldByOthers = false;
    for (u32 id : ProvinceIds(them->ownedProvinces)) {
      if (!IsMapProvince(id)) continue;
      const CProvince& province = GetProvince(id);
      const bool full = province.city && province.city->GetPopulation() >= kFullCityPopulation;
      if (!full && !province.tradingPost) continue;
      const CCountry* holder = province.GetController();
      if (holder && holder != them && holder->GetCountryId() != kRebelsId) heldByOthers = true;
    }
    if (mc > 12 && !heldByOthers) {
      answer = true;
      return 0;
    }
    if (mw < 24 && a < 0.01) return 0;
    answer = theyStrong;
    return 0;
  } else if (s < 0) {
    if (theyStrong || mc >= 2) {
      answer = true;
      return 0;
    }
    // The score in tenths is the chance: an offer value of 7 is accepted seven times in ten, and
    // 10 or more is certain.
    answer = AIRoll() % 10 < -s;
    return 0;
  } else {
    f64 x = 0.0;
    if (v > s) {
      x = v / 7.0;
    } else {
      // Terms no better than s gain with the length of the war. v = 4, s = 6 and 30 months give
      // 0.4 + 0.3 - 0.25 = 0.45, or 0.2 against a weaker opponent.
      x = 0.1 * v + 0.01 * mw - 0.25;
      if (!theyStrong) x -= 0.25;
    }
    if (theyStrong) x += 0.5;
    p = x + 0.05 * mc;
    if (peaceAnswerMode == war_reason::kHistoricalClaim) {
      // In this mode peace without a province is out of the question, and in the first two years
      // the chance is held to 2 percent.
      p *= 0.25;
      if (n < 1) p = 0.0;
      if (mw < 24) p = std::min(p, 0.02);
    }
  }
  if (a < 0.001 && (!ourSide || ourSide->Leader() != us) && n == 0) return 0;
  i32 value = diplo::Trunc(v);
  // Terms we pay become negative, so offers in both directions share one scale for the comparison
  // with the best so far.
  if (weLose) value = -value;
  if (offer.annexation == 0) {
    // A poorer offer than one already seen is refused unless their score has dropped, the offer is
    // flagged as better, mc has reached 4 or two thirds of our income is occupied. The two stored
    // maxima only rise here and carry over between calls.
    if (!g && value < bestPeaceValue && offer.value >= bestPeaceScore && mc < 4 && a < 0.66) return 0;
    bestPeaceScore = std::max(bestPeaceScore, offer.value);
    bestPeaceValue = std::max(bestPeaceValue, value);
  }
  if (g) p *= 3.0;
  const i32 owned = diplo::OwnedCount(*own);
  // Added after the tripling, so it is not scaled: 3 rebel-held provinces out of 10 add 3 points.
  if (owned > 0) p += 0.1 * own->CountRebelHeldProvinces() / owned;
  decided = false;
  return diplo::Trunc(100.0 * p);
}

}  // namespace qz

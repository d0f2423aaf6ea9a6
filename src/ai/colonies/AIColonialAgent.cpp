/*
 * Chooses where a computer country explores, settles and attacks natives, and starts the plans
 * that do so. Province ids sit in lists that BuildFrontiers fills at the start and that the
 * discovery and settlement news keep current. The Start functions and ConsiderSettlement pick a
 * target from those lists and launch a child plan for it. OnTick steps the settlement plans,
 * counts the running ones and tops up whatever is short, while leader news and the end of a
 * settlement plan can start new ones between ticks. Start has to run first, since it subscribes
 * the agent, arms the tick and builds the lists.
 */
#include "ai/colonies/AIColonialAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/agents/AIChannels.h"
#include "ai/colonies/AIExplorePlans.h"
#include "ai/colonies/ColoniesInstaller.h"
#include "ai/colonies/AISettlementPlans.h"
#include "ai/king/AIKing.h"
#include "country/economy/TechBase.h"
#include "country/object/AIPreferences.h"
#include "country/object/Country.h"
#include "country/rulers/Leader.h"
#include "country/state/GlobalState.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

constexpr int kLakeTerrain = 6;
constexpr u32 kPortsCountry = 7;
// The numbers handed to SetPriority when a plan is launched: settlements carry the highest, sea
// exploration by far the lowest.
constexpr f32 kSeaPriority = 25.0f;
constexpr f32 kLandPriority = 52.0f;
constexpr f32 kNativePriority = 51.0f;
constexpr f32 kSettlementPriority = 53.0f;
constexpr f32 kFullCity = 700.0f;

bool IsLandTerrain(const CProvince& province) { return province.terrain < 5; }

bool HoldsFullCity(const CProvince& province) { return province.city && province.city->GetPopulation() >= kFullCity; }

// A city below 700 people with no trading post. Since this implies a city, callers may read
// province.city without a check of their own.
bool HoldsColony(const CProvince& province) {
  return province.city && province.city->GetPopulation() < kFullCity && !province.tradingPost;
}

// A whole number of a float score, held within an i32.
i32 WholeScore(f64 value) {
  if (std::isnan(value)) return std::numeric_limits<i32>::min();
  const f64 cut = std::trunc(std::clamp(value, -2147483648.0, 2147483647.0));
  return static_cast<i32>(cut);
}

bool HasTradeLevel2(const CCountry& country) { return country.technology && country.technology->HasTradeLevel(2); }

}  // namespace

CAIColonialAgent::CAIColonialAgent(CAIKing& king) : CAIAgent(king.GetCountry()), king_(&king) {}

CAIAgent* CAIColonialAgent::GetOwner() { return king_; }

// One counter for the whole process, shared by every colonial agent and returned by reference, so
// a caller can reset it. StartExploration adds one for each frontier province it scores.
u64& CAIColonialAgent::TrialEvaluations() {
  static u64 trials = 0;
  return trials;
}

// A country without preferences weighs everything 0. The percentage rolls then never choose a
// trading post, and ConsiderSettlement has to raise its divisor to 1.
i32 CAIColonialAgent::Weight(u32 which) const {
  const CCountry* country = GetCountry();
  return country && country->aiPreferences ? country->aiPreferences->Weight(static_cast<AIWeight>(which)) : 0;
}

// --- lists ------------------------------------------------------------------------------------

bool CAIColonialAgent::Holds(List list, u32 provinceId) const {
  const std::vector<u32>& ids = ListOf(list);
  return std::find(ids.begin(), ids.end(), provinceId) != ids.end();
}

// Keeps each id at most once per list and keeps the order of arrival. That order matters, because
// the target searches let the earlier entry win a tie.
bool CAIColonialAgent::Append(List list, u32 provinceId) {
  if (!IsMapProvince(provinceId) || Holds(list, provinceId)) return false;
  lists_[static_cast<std::size_t>(list)].push_back(provinceId);
  return true;
}

bool CAIColonialAgent::Remove(List list, u32 provinceId) {
  std::vector<u32>& ids = lists_[static_cast<std::size_t>(list)];
  const auto at = std::find(ids.begin(), ids.end(), provinceId);
  if (at == ids.end()) return false;
  ids.erase(at);
  return true;
}

// Sorts a province into the preferred list or the others, once: one already in any of the four
// settlement lists stays where it is, so a province under settlement is not offered again as a
// fresh candidate.
void CAIColonialAgent::ClassifyProvince(u32 provinceId) {
  const CCountry* country = GetCountry();
  if (!country || !IsMapProvince(provinceId)) return;
  for (const List list : {kPreferred, kTraderTargets, kColonistTargets, kOthers}) {
    if (Holds(list, provinceId)) return;
  }
  const CProvince& province = GetProvince(provinceId);
  // The native list is an addition, not an alternative: the province also goes on to the preferred
  // or other list. Above 4 is the same range in which SettlementScore gives a peopled province 0,
  // so the natives stand in the way of settling it.
  if (province.negotiation > 4 && country->CanTargetTrader(provinceId)) Append(kNativeTargets, provinceId);
  const f32 interest = country->aiPreferences ? country->aiPreferences->ScoreProvince(0.0f, province) : 0.0f;
  Append(interest > 0.0f ? kPreferred : kOthers, provinceId);
}

// Needs a country and a valid map province, as neither is checked here. An unknown province
// bordering several known ones is still listed once, thanks to Append.
void CAIColonialAgent::AddUnknownLandAround(u32 provinceId) {
  const CCountry* country = GetCountry();
  const CProvinceNeighbours& list = GetProvince(provinceId).Neighbours();
  for (int i = 0; i < list.GetCount(); ++i) {
    const u32 id = list.At(i).provinceId;
    if (!IsMapProvince(id)) continue;
    const CProvince& next = GetProvince(id);
    if (IsLandTerrain(next) && !next.IsKnownBy(country->GetCountryId())) Append(kLandFrontier, id);
  }
}

void CAIColonialAgent::BuildFrontiers() {
  const CCountry* country = GetCountry();
  for (const u32 id : ProvinceIds(country->knownProvinces)) {
    if (!IsMapProvince(id)) continue;
    const CProvince& province = GetProvince(id);
    // Land without an owner is a candidate, and so is a colony of this country that is not yet a
    // full city, since it can still take more colonists.
    if ((!province.owner && IsLandTerrain(province)) || (province.owner == country && HoldsColony(province))) {
      ClassifyProvince(id);
    }
  }
  // Record 0 is no province of the map.
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& province = GetProvince(id);
    // An unknown sea zone joins the sea frontier wherever it lies, but unknown land only through a
    // known neighbour. That neighbour may itself be sea, so a coast seen from the water counts;
    // lakes open up nothing.
    if (!province.IsKnownBy(country->GetCountryId())) {
      if (province.area == kSeaArea) Append(kSeaFrontier, id);
    } else if (province.terrain != kLakeTerrain) {
      AddUnknownLandAround(id);
    }
  }
}

// --- life ----------------------------------------------------------------------------------------

void CAIColonialAgent::Start() {
  CCountry* country = GetCountry();
  // A second call must not subscribe the agent again or arm a second chain of ticks, as each tick
  // re-arms itself.
  if (!country || IsStarted()) return;
  CAIAgent::Start();
  Subscribe(*this, ai_channel::kSettlement, false);
  Subscribe(*this, ai_channel::kLeader, false);
  Subscribe(*this, ai_channel::kDiscovery, false);
  ScheduleTick(static_cast<u32>(20 + AIRoll() % 20));
  if (ProvinceTable().HasRecords()) BuildFrontiers();
  // Other countries stop here but keep their subscriptions, lists and tick, so OnTick can start
  // plans later if they come to have colonists.
  if (!country->IsColonialNation()) return;
  StartSeaExploration();
  StartLandExploration();
  ConsiderSettlement();
  StartNativeAttack();
}

// Leaves the three channels that Start joined; a channel added there must be added here too.
void CAIColonialAgent::ReleaseAll() {
  Unsubscribe(*this, ai_channel::kSettlement);
  Unsubscribe(*this, ai_channel::kLeader);
  Unsubscribe(*this, ai_channel::kDiscovery);
  CAIAgent::ReleaseAll();
}

void CAIColonialAgent::ChildEnded(CAIAgent* child) {
  if (!child) return;
  const CAIPlan* plan = child->AsPlan();
  // The type is read before ReleaseChild, so nothing below has to touch the child once it is
  // released.
  const int type = plan ? plan->GetPlanType() : -1;
  ReleaseChild(child);
  if (IsActive() && (type == CAIColonistPlan::kPlanType || type == CAITraderPlan::kPlanType)) ConsiderSettlement();
}

// One land exploration per five frontier provinces, plus one, up to five: 12 provinces allow 12 /
// 5 + 1 = 3, and 20 or more allow 5. An empty frontier still allows one, but StartExploration then
// finds no target.
u32 CAIColonialAgent::LandExplorationLimit() const {
  return std::min<u32>(static_cast<u32>(ListOf(kLandFrontier).size() / 5 + 1), 5);
}

void CAIColonialAgent::OnTick(u32 /*payload*/) {
  // Re-armed before anything else, because the returns below would otherwise end the chain of
  // ticks for good. The next one comes in 20 to 39 days.
  ScheduleTick(static_cast<u32>(20 + AIRoll() % 20));
  CCountry* country = GetCountry();
  if (!country) return;
  u32 settlements = 0;
  u32 seas = 0;
  u32 lands = 0;
  u32 natives = 0;
  // Walks a copy, since TrySend can change the child list. The search compares pointers only and
  // comes before IsStarted, so a child that has gone is never dereferenced.
  for (CAIAgent* child : std::vector<CAIAgent*>(Children())) {
    // A step may end an earlier child: only those still listed count.
    if (std::find(Children().begin(), Children().end(), child) == Children().end() || !child->IsStarted()) continue;
    CAIPlan* plan = child->AsPlan();
    const int type = plan ? plan->GetPlanType() : -1;
    if (type == CAIColonistPlan::kPlanType || type == CAITraderPlan::kPlanType) {
      // Counted before TrySend, so a plan that ends during its step still fills this tick's
      // allowance; ChildEnded has already looked for a successor.
      ++settlements;
      static_cast<CAISettlementPlan*>(plan)->TrySend();
    } else if (type == CAISeaExplorePlan::kPlanType) {
      ++seas;
    } else if (type == CAILandExplorePlan::kPlanType) {
      ++lands;
    } else if (type == CAINativePlan::kPlanType) {
      ++natives;
    }
  }
  const bool colonial = country->IsColonialNation();
  // A country that is no colonial nation goes on only if its colonists in hand and a year's supply
  // together exceed 1: 0.5 and 0.75 pass, 1 and 0 do not.
  if (!colonial && !(static_cast<f64>(country->colonists) + country->GetYearlyColonists() > 1.0)) return;
  const u32 allowance = 1;
  if (settlements < allowance) ConsiderSettlement();
  if (seas < allowance) StartSeaExploration();
  if (lands < LandExplorationLimit()) StartLandExploration();
  if (natives < 2 * allowance) StartNativeAttack();
}

// --- news ----------------------------------------------------------------------------------------

void CAIColonialAgent::OnProvinceDiscovered(u32 countryId, u32 provinceId) {
  const CCountry* country = GetCountry();
  if (!country || !IsActive() || countryId != country->GetCountryId() || !IsMapProvince(provinceId)) return;
  const CProvince& province = GetProvince(provinceId);
  if (province.terrain == kLakeTerrain) return;
  if (IsLandTerrain(province)) {
    if (!province.owner) ClassifyProvince(provinceId);
    // Known land leaves the frontier even when someone owns it; only unowned land becomes a
    // settlement candidate.
    Remove(kLandFrontier, provinceId);
  } else if (country->technology && country->technology->HasNavalLevel13()) {
    Remove(kSeaFrontier, provinceId);
  }
  AddUnknownLandAround(provinceId);
}

void CAIColonialAgent::OnSettlementChanged(u32 countryId, u32 provinceId) {
  const CCountry* country = GetCountry();
  if (!country || !IsActive() || !IsMapProvince(provinceId)) return;
  const CProvince& province = GetProvince(provinceId);
  // A province that has lost its owner becomes a candidate again, provided this country knows it.
  if (!province.owner) {
    if (province.IsKnownBy(country->GetCountryId())) ClassifyProvince(provinceId);
    return;
  }
  const List settled[] = {kPreferred, kTraderTargets, kColonistTargets, kOthers, kNativeTargets};
  if (countryId != country->GetCountryId()) {
    for (const List list : settled) Remove(list, provinceId);
    return;
  }
  if (HoldsFullCity(province)) {
    for (const List list : settled) Remove(list, provinceId);
  }
  // Both removals run before the test; joined in one condition, the second would be skipped
  // whenever the first succeeded.
  const bool preferred = Remove(kPreferred, provinceId);
  const bool other = Remove(kOthers, provinceId);
  if (preferred || other) {
    if (province.city) {
      Append(kColonistTargets, provinceId);
    } else {
      // First step of a settlement without a city: with a weight of 30, rolls 0 to 29 of 100 mark
      // it for traders and the rest for colonists.
      Append(AIRoll() % 100 < Weight(kWeightTradingPost) ? kTraderTargets : kColonistTargets, provinceId);
    }
    return;
  }
  const f32 level = province.GetTradingPostLevel();
  // A trading post above level 5, or of any level when fantasy is set, is ready for colonists, so
  // the province changes lists.
  if (level > 5.0f || (level > 0.0f && GlobalState().fantasy != 0)) {
    Remove(kTraderTargets, provinceId);
    Append(kColonistTargets, provinceId);
  }
}

// Reacts at once instead of waiting for the next tick. The limits on running explorations are
// checked in OnTick, not here.
void CAIColonialAgent::OnLeaderNotice(u32 countryId, u32 kind) {
  const CCountry* country = GetCountry();
  if (!country || !IsActive() || countryId != country->GetCountryId()) return;
  if (kind == leader_category::kExplorer) {
    StartSeaExploration();
  } else if (kind == leader_category::kConquistador) {
    StartLandExploration();
  }
}

// --- settlements ---------------------------------------------------------------------------------

i32 CAIColonialAgent::SettlementScore(const CProvince& province) const {
  const CCountry* country = GetCountry();
  const f64 price = province.goods && std::isfinite(province.goods->price) ? province.goods->price : 0.0;
  // A price of 10 and a tax of 5 give 20 + 10 + 250 = 280. The sum is kept in 64 bits so that
  // large weights cannot overflow before the clamp.
  i64 s = WholeScore(2.0 * price + 2.0 * province.tax + 250.0);
  const i32 neighbour = Weight(kWeightNeighbour);
  const i32 enemies = Weight(kWeightEnemies);
  const CProvinceNeighbours& list = province.Neighbours();
  for (int i = 0; i < list.GetCount(); ++i) {
    const u32 id = list.At(i).provinceId;
    if (!IsMapProvince(id)) continue;
    const CCountry* owner = GetProvince(id).owner;
    if (owner == country) {
      s += neighbour;
    } else if (neighbour > 90) {
      s -= neighbour;
    }
    if (owner && owner != country) s += enemies;
  }
  s -= 3 * static_cast<i64>(province.wilderness);
  s = std::clamp<i64>(s, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max());
  const bool peopled = province.natives > 0 || (province.units && !province.units->IsEmpty());
  if (!peopled) return static_cast<i32>(s);
  // Natives or units present make the target harder: a score of 300 at negotiation 2 becomes 300 /
  // 3 = 100, and from 5 on it is 0.
  if (province.negotiation >= 5) return 0;
  // A negative aggressiveness from a hostile file divides by one at least.
  return static_cast<i32>(s / std::max<i64>(province.negotiation + 1, 1));
}

// Returns the best target of a list, or 0 if none is allowed or none is worth more than its cost,
// because a value has to exceed 0 to be kept.
u32 CAIColonialAgent::PickSettlementTarget(List list) const {
  const CCountry* country = GetCountry();
  if (!country) return 0;
  const bool trade = HasTradeLevel2(*country);
  u32 best = 0;
  i32 bestValue = 0;
  for (const u32 id : ListOf(list)) {
    if (!IsMapProvince(id)) continue;
    const CProvince& province = GetProvince(id);
    f64 cost = 0.0;
    switch (list) {
      case kColonistTargets:
        if (!country->CanTargetColonist(id)) continue;
        cost = country->GetColonistCost(id);
        break;
      case kTraderTargets:
        if (!country->CanTargetTrader(id)) continue;
        cost = country->GetTradingPostCost(id);
        break;
      default:
        if (!((trade && country->CanTargetTrader(id)) || country->CanTargetColonist(id))) continue;
        cost = country->GetTradingPostCost(id);
        break;
    }
    i32 value = WholeScore(static_cast<f64>(SettlementScore(province)) - cost);
    // The population is added for a colony, so among similar targets the one nearest to a full
    // city is finished first.
    if (list == kColonistTargets && HoldsColony(province)) {
      value = WholeScore(static_cast<f64>(value) + province.city->GetPopulation());
    }
    if (value > bestValue) {
      bestValue = value;
      best = id;
    }
  }
  return best;
}

// The order of the tests decides: no trade level 2 or an existing city forces a colonist, then war
// forces a trader, and only then is a roll drawn. Last comes the cost: with a post at 10, a
// colonist costing 60 loses because 50 < 60, while one costing 50 is still taken.
bool CAIColonialAgent::PrefersColonist(u32 provinceId) {
  CCountry* country = GetCountry();
  if (!country || !HasTradeLevel2(*country) || GetProvince(provinceId).city) return true;
  if (country->IsAtWar()) return false;
  if (AIRoll() % 100 < Weight(kWeightTradingPost)) return false;
  if (country->GetColonisationChance(provinceId) < country->GetTradingPostChance(provinceId)) return false;
  return !(5.0 * country->GetTradingPostCost(provinceId) < country->GetColonistCost(provinceId));
}

void CAIColonialAgent::StartSettlementPlan(bool colonist, u32 provinceId) {
  CAISettlementPlan* plan = colonist ? static_cast<CAISettlementPlan*>(new CAIColonistPlan(king_))
                                     : static_cast<CAISettlementPlan*>(new CAITraderPlan(king_));
  ++ColonyCounts().settlementPlans;
  plan->SetUp(this, provinceId);
  AddChild(plan);
  plan->SetPriority(kSettlementPriority);
  plan->Start();
}

void CAIColonialAgent::ConsiderSettlement() {
  if (!GetCountry() || !IsActive()) return;
  // Half the expansion weight, at least 1 because it divides the roll below.
  const i32 m = std::max(Weight(kWeightExpansion) / 2, 1);
  const std::size_t colonists = ListOf(kColonistTargets).size();
  const std::size_t traders = ListOf(kTraderTargets).size();
  const bool noCandidates = ListOf(kPreferred).empty() && ListOf(kOthers).empty();
  if (colonists == 0 && traders == 0 && noCandidates) return;
  const i64 s = static_cast<i64>(colonists + traders);
  // Decides between developing settlements under way and opening a new one. With m = 10 the
  // threshold lies between 10 and 19, so up to 10 settlements always leave room for a new one and
  // 20 or more never do. If no new target proves worthwhile, control falls through to the existing
  // ones.
  const bool existing = s > AIRoll() % m + m || noCandidates;
  if (!existing) {
    const u32 target = PickSettlementTarget(ListOf(kPreferred).empty() ? kOthers : kPreferred);
    if (target != 0) {
      StartSettlementPlan(PrefersColonist(target), target);
      return;
    }
  }
  if (s == 0) return;
  const i64 r = AIRoll() % s;
  if (r <= static_cast<i64>(colonists)) {
    if (const u32 target = PickSettlementTarget(kColonistTargets); target != 0) StartSettlementPlan(true, target);
  } else if (const u32 target = PickSettlementTarget(kTraderTargets); target != 0) {
    StartSettlementPlan(false, target);
  }
}

// --- explorations and natives -------------------------------------------------------------------

bool CAIColonialAgent::StartExploration(bool sea) {
  CCountry* country = GetCountry();
  if (!country || !IsActive()) return false;
  // This one country gets no sea exploration while its regionalFlag is 0.
  if (sea && country->GetCountryId() == kPortsCountry && country->regionalFlag == 0) return false;
  const int type = sea ? CAISeaExplorePlan::kPlanType : CAILandExplorePlan::kPlanType;
  // Targets of started plans of the same kind are left out, so two explorations do not head for
  // the same province.
  std::vector<u32> running;
  for (CAIAgent* child : Children()) {
    auto* plan = dynamic_cast<CAIExplorePlanBase*>(child);
    if (plan && plan->IsStarted() && plan->GetPlanType() == type) running.push_back(plan->GetTargetId());
  }
  u32 kept = 0;
  // Starts far below zero so that a negative score can still win: exploration takes the best there
  // is, unlike settlement, which demands a gain.
  f32 best = -9999999.0f;
  for (const u32 id : ListOf(sea ? kSeaFrontier : kLandFrontier)) {
    if (!IsMapProvince(id) || std::find(running.begin(), running.end(), id) != running.end()) continue;
    ++TrialEvaluations();
    const CProvince& province = GetProvince(id);
    const f32 score = sea ? CAISeaExplorePlan::ZoneScore(*country, province)
                          : CAILandExplorePlan::LandScore(*country, province);
    if (score > best) {
      best = score;
      kept = id;
    }
  }
  if (kept == 0) return false;
  CAIExplorePlanBase* plan = sea ? static_cast<CAIExplorePlanBase*>(new CAISeaExplorePlan(king_))
                                 : static_cast<CAIExplorePlanBase*>(new CAILandExplorePlan(king_));
  ++(sea ? ColonyCounts().seaExplorations : ColonyCounts().landExplorations);
  plan->SetUp(this, kept);
  plan->SetPriority(sea ? kSeaPriority : kLandPriority);
  AddChild(plan);
  plan->Start();
  return true;
}

bool CAIColonialAgent::StartNativeAttack() {
  if (!GetCountry() || !IsActive()) return false;
  struct Weighted {
    u32 province;
    i32 weight;
  };
  std::vector<Weighted> weighted;
  i64 total = 0;
  for (const u32 id : ListOf(kNativeTargets)) {
    if (!IsMapProvince(id)) continue;
    const i32 natives = GetProvince(id).natives;
    if (natives <= 0) continue;
    // Fewer natives weigh more: 30 give 70, and 100 or more give 1, so a strong province remains
    // possible but unlikely.
    const i32 weight = std::max(1, 100 - std::min(natives, 100));
    weighted.push_back({id, weight});
    total += weight;
  }
  if (total <= 0) return false;
  // Walks the weights until the roll is used up: with weights 70 and 1, rolls 0 to 69 pick the
  // first province and 70 the second.
  i64 r = AIRoll() % total;
  for (const Weighted& entry : weighted) {
    r -= entry.weight;
    if (r >= 0) continue;
    auto* plan = new CAINativePlan(king_);
    plan->SetUp(this, entry.province);
    plan->SetPriority(kNativePriority);
    AddChild(plan);
    plan->Start();
    return true;
  }
  return false;
}

}  // namespace qz

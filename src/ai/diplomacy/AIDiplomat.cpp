/*
 * Runs a computer country's diplomacy, from a timed tick and from the news on the channels it
 * joins. Both paths pick countries and ask their relation agents for proposals; the plans that
 * result come to AdoptPlan, which takes them as children or deletes them. The tick weighs peace
 * when at war, a break with the overlord when a vassal, and otherwise marriages, vassals,
 * alliances, wars and gifts. It then updates the running plans, sends gestures and schedules the
 * next tick, so a tick that leaves early schedules none. The news handlers do nothing until the
 * diplomat is started.
 */
#include "ai/diplomacy/AIDiplomat.h"

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <vector>

#include "ai/agents/AIChannels.h"
#include "ai/diplomacy/AIDiplomacyPlan.h"
#include "ai/diplomacy/AIRelationAgent.h"
#include "ai/diplomacy/DiplomacySupport.h"
#include "ai/king/AIKing.h"
#include "core/events/AgentNotices.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/DiplomaticMatrix.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// The King's relation agents are all of the one class, which a compare of
// type ids tells without the cast's walk of the class tree; anything else
// still goes through the cast.
CAIRelationAgent* AsRelationAgent(CAIAgent* agent) {
  if (agent && typeid(*agent) == typeid(CAIRelationAgent)) return static_cast<CAIRelationAgent*>(agent);
  return dynamic_cast<CAIRelationAgent*>(agent);
}

// The highest id the walks take in. The searches for a candidate begin at 1, because they return 0
// for nobody.
constexpr u32 kLastCountryId = 98;
constexpr i32 kFirstSideWeariness = 18;
constexpr i32 kVassalContentment = 150;

// The channels the diplomat listens to, in the order it joins them. The
// alliance notices reach hooks the diplomat leaves empty.
constexpr int kChannels[] = {ai_channel::kTradeRefused,
                             ai_channel::kPeace,
                             ai_channel::kWar,
                             ai_channel::kHousehold,
                             ai_channel::kSettlement,
                             ai_channel::kMerchant,
                             ai_channel::kReligion,
                             ai_channel::kArmyOrdered,
                             ai_channel::kCasusBelli,
                             ai_channel::kCombatEvent,
                             agent_notice::kMilitaryAllianceJoined,
                             agent_notice::kMilitaryAllianceLeft,
                             agent_notice::kMarriageJoined,
                             agent_notice::kMarriageLeft,
                             agent_notice::kVassalageJoined,
                             agent_notice::kVassalageLeft};

// The gesture's event: a relation change of the host's own making.
struct CGestureBody {
  CEventBody head;
  f32 amount = 0;
  u32 price = 0;
  u32 kind = 0;
  u32 country = 0;
  u32 other = 0;
};
// Five fields of four bytes follow a head of 20, which makes 40. A field added, or one of the
// checked offsets moved, stops the build here.
static_assert(sizeof(CGestureBody) == 40 && offsetof(CGestureBody, amount) == 20 &&
              offsetof(CGestureBody, kind) == 28 && offsetof(CGestureBody, other) == 36);
constexpr u32 kGestureKind = 25;

// True when own is the overlord and the other country its vassal, not the other way round.
bool IsVassalOf(const CCountry& own, u32 other) { return own.relations && own.relations->IsOverlordOf(other); }

}  // namespace

// Shared by the diplomats of all countries in the process, as is PlansDeleted. A null plan counts
// in neither.
u32& CAIDiplomat::PlansAdopted() {
  static u32 count = 0;
  return count;
}

u32& CAIDiplomat::PlansDeleted() {
  static u32 count = 0;
  return count;
}

CAIDiplomat::CAIDiplomat(CAIAgent* king) : CAIMinister(king) {}

u32 CAIDiplomat::OwnId() const { return GetCountry() ? GetCountry()->GetCountryId() : 0; }

// Gives null for an id above 98, for an owner that is not the King and for an agent that has not
// started, so callers test the result before they propose anything.
CAIRelationAgent* CAIDiplomat::AgentOf(u32 countryId) const {
  const CAIAgent* owner = const_cast<CAIDiplomat*>(this)->GetOwner();
  if (!owner || !owner->IsKing() || countryId > kLastCountryId) return nullptr;
  CAIRelationAgent* agent = AsRelationAgent(static_cast<const CAIKing*>(owner)->RelationAgent(countryId));
  return agent && agent->IsStarted() ? agent : nullptr;
}

// --- life ----------------------------------------------------------------------------------------

void CAIDiplomat::Start() {
  CAIMinister::Start();
  for (int channel : kChannels) Subscribe(*this, channel, false);
  // The first delay is 1, 3 or 5 plus 0 or 1, so from 1 to 6, which spreads out diplomats that
  // start together.
  const int first = AIRoll() % 3;
  ScheduleTick(static_cast<u32>(1 + 2 * first + AIRoll() % 2));
}

// Stopping leaves the news behind, whether the King stops the household or
// the diplomat is cancelled (a cancel stops the agent too).
void CAIDiplomat::ReleaseAll() {
  for (int channel : kChannels) Unsubscribe(*this, channel);
  CAIMinister::ReleaseAll();
}

// Takes ownership in either case. After true the plan is a started child; after false it has been
// deleted and the caller must not touch it. When kMaxPlans are already running a new plan is
// refused however high its priority, as it does not displace a weaker one.
bool CAIDiplomat::AdoptPlan(CAIDiplomacyPlan* plan) {
  if (!plan) return false;
  if (IsStarted() && plan->GetPriority() > kMinPriority && RunningPlans() < kMaxPlans) {
    AddChild(plan);
    plan->Start();
    ++PlansAdopted();
    return true;
  }
  ++PlansDeleted();
  delete plan;
  return false;
}

u32 CAIDiplomat::RunningPlans() const {
  u32 count = 0;
  for (CAIAgent* child : Children()) {
    if (child->IsPlan()) ++count;
  }
  return count;
}

// Called when a diplomacy plan finishes. An empty date comes back when the country has no started
// agent or is not live, and nothing is recorded then.
CGameDate CAIDiplomat::MarkContact(u32 countryId) {
  CAIRelationAgent* agent = AgentOf(countryId);
  if (!agent || !diplo::Live(countryId)) return {};
  agent->lastContact = CurrentGameDate();
  return agent->lastContact;
}

u32 CAIDiplomat::TickDelay(i32 aggressiveness, int draw3, int drawSpread) {
  // The clamp keeps d between 2 and 6, so the remainder below never divides by zero. At
  // aggressiveness 0, d is 6 and the delay runs from 60 to 120 plus 0 to 71, so 60 to 191. At 4, d
  // is 2 and it runs from 20 to 63.
  const i32 d = 6 - std::clamp(aggressiveness, 0, 4);
  return static_cast<u32>((draw3 % 3 + 2) * d * 5 + drawSpread % (12 * d));
}

// --- the tick ------------------------------------------------------------------------------------

void CAIDiplomat::OnTick(u32 /*payload*/) {
  CCountry* own = GetCountry();
  if (!own) return;
  if (own->IsAtWar()) {
    ConsiderPeace();
  } else if (own->relations && own->relations->IsVassal()) {
    const CCountry* overlord = own->relations->GetOverlord();
    // A vassal whose relation with its overlord is 150 or better stays quiet; below that it
    // proposes the break on every tick.
    if (overlord && diplo::Relation(*own, overlord->GetCountryId()) < kVassalContentment) {
      if (CAIRelationAgent* agent = AgentOf(overlord->GetCountryId())) agent->ProposeBreakVassalage();
    }
  } else {
    ConsiderFreeCountry();
  }
  // From here on the steps are the same in war, vassalage and peace. The plans adopted earlier in
  // this tick are updated along with the older ones.
  PursueHistoricalClaims();
  UpdatePlans();
  SendGestures();
  // The first draw is taken on its own line because C++ does not fix the order in which arguments
  // are evaluated; two draws inside the call could change places.
  const int first = AIRoll();
  ScheduleTick(TickDelay(diplo::Aggressiveness(), first, AIRoll()));
}

i32 CAIDiplomat::ConsiderPeace() {
  CCountry* own = GetCountry();
  // Weariness is the percent chance of asking for peace, and it carries over from one enemy to the
  // next, so the wars met earlier weigh on the later rolls. Ten months at war, with one war of ten
  // months that we began, gives 10 - 18 + 5 x 10 = 42. At three months it is 3 - 18 = -15, and the
  // roll cannot succeed.
  i32 weariness = diplo::MonthsSince(own->war);
  for (u32 id = 0; id <= kLastCountryId; ++id) {
    CWar* war = own->IsAtWarWith(id) ? diplo::WarWith(*own, id) : nullptr;
    if (!war) continue;
    // An enemy without a relation agent (rebels, natives, pirates) weighs
    // on the weariness like any other; there is only no one to ask.
    CAIRelationAgent* agent = AgentOf(id);
    if (war->IsAttacker(OwnId())) weariness -= kFirstSideWeariness;
    const i32 months = diplo::MonthsSince(war->start);
    if (months > 3) weariness += 5 * months;
    if (diplo::ControlledCount(*own) == 0) {
      // With nothing under our control but more than one province owned, peace is proposed without
      // a roll. The reset to 0 makes the roll below fail for this enemy and starts the count
      // afresh for the next. A country with a single province or none gets 50 more on its chance
      // instead.
      if (diplo::OwnedCount(*own) > 1) {
        if (agent) agent->ProposePeace();
        weariness = 0;
      } else {
        weariness += 50;
      }
    }
    const bool overrun = agent && agent->IsEnemyOverrun();
    // An overrun enemy is asked without a draw. The agent is tested last, so an enemy without one
    // still uses up its roll.
    if ((overrun || AIRoll() % 100 < weariness) && agent) agent->ProposePeace();
  }
  return weariness;
}

void CAIDiplomat::ConsiderFreeCountry() {
  CCountry* own = GetCountry();
  if (const u32 spouse = FindDynasticCandidate()) {
    if (CAIRelationAgent* agent = AgentOf(spouse)) agent->ProposeRoyalMarriage();
  }
  if (const u32 vassal = FindVassalCandidate()) {
    if (CAIRelationAgent* agent = AgentOf(vassal)) agent->ProposeVassalisation();
  }
  // The alliances are reviewed on about one such tick in twenty; some of the news handlers call
  // the same review directly.
  if (AIRoll() % 100 < 5) ReviewAlliances();
  const u32 rival = FindRival();
  const f64 income = own->GetYearlyIncomeEstimate();
  for (u32 id = 0; id <= kLastCountryId; ++id) {
    CAIRelationAgent* agent = id != OwnId() ? AgentOf(id) : nullptr;
    const CCountry* other = agent ? diplo::Live(id) : nullptr;
    if (!other) continue;
    const CRelation* record = own->relations ? own->relations->At(id) : nullptr;
    // Either being the rival or holding a cause for war, permanent or not, is enough to have war
    // considered.
    if (id == rival || (record && (record->permanentCasusBelli != 0 || !record->casusBelli.empty()))) {
      agent->ConsiderDeclareWar(war_reason::kOrdinary, 0.0f);
    }
    if (own->relations && own->relations->RefusesTradeWith(id)) agent->ProposeLiftTradeRefusal();
    // The relation above 100 becomes the percentage of our income that must exceed theirs. With a
    // relation of 110 and an income of 400, v is 10, raised to 25, so a country at war with an
    // income under 100 is offered a gift. With an income of 80 it stays 10 and the bar is 8.
    i32 v = diplo::Trunc(diplo::Relation(*own, id) - 100.0);
    if (v > 0 && income > 100.0) v = std::max(v, 25);
    if (other->IsAtWar() && income * v * 0.01 > other->GetYearlyIncomeEstimate()) agent->ProposeGift();
    if (own->GetYearlyColonists() > 0.5 && other->GetYearlyColonists() > 0.5) agent->ProposeShareExploration();
    if (IsVassalOf(*own, id)) agent->ProposeAnnexation();
  }
}

u32 CAIDiplomat::FindDynasticCandidate() const {
  const CCountry* own = GetCountry();
  u32 best = 0;
  // Starting from 0 means that a relation of 0 or less is never chosen. Doubling favours
  // neighbours: one at 60 counts as 120 and beats a distant country at 110. On a tie the lower id
  // stays.
  f64 bestValue = 0.0;
  for (u32 id = 1; id <= kLastCountryId; ++id) {
    const CRelation* record = own->relations ? own->relations->At(id) : nullptr;
    if (id == OwnId() || !IsRealCountry(id) || !diplo::Live(id) || !record || record->dynasticAlliance != 0) continue;
    f64 value = record->GetValue();
    if (diplo::IsNeighbour(*own, id)) value *= 2.0;
    if (value > bestValue) {
      bestValue = value;
      best = id;
    }
  }
  return best;
}

u32 CAIDiplomat::FindVassalCandidate() const {
  const CCountry* own = GetCountry();
  u32 best = 0;
  f64 bestValue = 0.0;
  for (u32 id = 1; id <= kLastCountryId; ++id) {
    // Ranked in the same way as the marriage candidates, but only among countries that
    // CanVassalize accepts now.
    if (id == OwnId() || !IsRealCountry(id) || !diplo::Live(id) || !own->CanVassalize(id)) continue;
    f64 value = diplo::Relation(*own, id);
    if (diplo::IsNeighbour(*own, id)) value *= 2.0;
    if (value > bestValue) {
      bestValue = value;
      best = id;
    }
  }
  return best;
}

u32 CAIDiplomat::FindRival() const {
  const CCountry* own = GetCountry();
  u32 rival = 0;
  // The rival is the country with the most negative score; when none falls below zero the result
  // is 0. Countries whose capital we do not know are left out.
  f32 lowest = 0.0f;
  for (u32 id = 1; id <= kLastCountryId; ++id) {
    const CAIRelationAgent* agent = id != OwnId() ? AgentOf(id) : nullptr;
    if (!agent || !diplo::KnowsCapitalOf(*own, id)) continue;
    const f32 score = agent->RivalryScore();
    if (score < lowest) {
      lowest = score;
      rival = id;
    }
  }
  return rival;
}

u32 CAIDiplomat::FindAlliancePartner() const {
  const CCountry* own = GetCountry();
  const u32 rival = FindRival();
  u32 partner = 0;
  f32 best = 0.0f;
  for (u32 id = 1; id <= kLastCountryId; ++id) {
    const CAIRelationAgent* agent = id != OwnId() ? AgentOf(id) : nullptr;
    const CCountry* other = agent ? diplo::Live(id) : nullptr;
    // A country already in a military alliance is no partner for a new one; ReviewAlliances can
    // reach it by asking to join its alliance.
    if (!other || !other->relations || other->relations->IsInMilitaryAlliance() || !diplo::KnowsCapitalOf(*own, id)) {
      continue;
    }
    f32 score = agent->AllianceScore(rival);
    const CCountry* overlord = other->relations->GetOverlord();
    // The bonus puts our own vassals ahead of the rest: a vassal scoring -5 ends at 99995.
    if (overlord == own) score += 100000.0f;
    if (score > best) {
      best = score;
      partner = id;
    }
  }
  return partner;
}

void CAIDiplomat::ReviewAlliances() {
  CCountry* own = GetCountry();
  // A vassal takes no part. For the others there are three cases below: in no alliance it proposes
  // one or asks to join one, as leader it invites, and as a plain member it may leave.
  if (!own || !own->relations || own->relations->IsVassal()) return;
  const u32 rival = FindRival();
  const i32 g = diplo::Aggressiveness();
  const CAlliance* ours = diplo::AllianceById(own->relations->GetMilitaryAllianceId());
  if (!ours) {
    if (FindAlliancePartner() == 0) return;
    const i32 owned = diplo::OwnedCount(*own);
    // A percent chance that grows with the provinces owned: with 30, a major country has 85 and a
    // minor one 35. From 45 provinces on, a major country always proposes.
    const i32 chance = own->IsMajor() ? owned + 55 : owned + 5;
    if (AIRoll() % 100 < chance) {
      if (const u32 partner = FindAlliancePartner()) {
        if (CAIRelationAgent* agent = AgentOf(partner)) agent->ProposeMilitaryAlliance();
      }
      return;
    }
    // The count covers alliances of every type, not just military ones. With 5 in the list the
    // rolls 0 to 15 go on, which is 16 in 100.
    const i32 alliances = static_cast<i32>(DiplomacyLists().alliances.GetCount());
    if (AIRoll() % 100 > alliances + 10) return;
    u32 leader = 0;
    // An alliance is worth joining only if its leader scores above 20. The size limit follows
    // aggressiveness: at 2, only those with fewer than 6 members are looked at.
    f32 best = 20.0f;
    EachInList<CAlliance>(DiplomacyLists().alliances, [&](const CAlliance& alliance) {
      const i32 members = static_cast<i32>(alliance.members.size());
      if (alliance.type != alliance_type::kMilitary || !alliance.IsActive() || members <= 0 || members >= g + 4) return;
      const CAIRelationAgent* agent = AgentOf(alliance.Leader());
      const f32 score = agent && alliance.Leader() != OwnId() ? agent->AllianceScore(rival) : 0.0f;
      if (score > best) {
        best = score;
        leader = alliance.Leader();
      }
    });
    // The score doubles as the percent chance: 35.7 gives 35 in 100, and 100 or more is certain.
    if (leader != 0 && AIRoll() % 100 < diplo::Trunc(best)) {
      if (CAIRelationAgent* agent = AgentOf(leader)) agent->ProposeJoinAlliance();
    }
    return;
  }
  // Members and leader are copied out first, because the gestures below are routed at once.
  // Nothing after this point reads the alliance itself.
  const std::vector<u32> members = ours->members;
  const u32 leader = ours->Leader();
  for (u32 member : members) {
    // Rolls of 96 to 99 pass, so each fellow member has 4 chances in 100 of a gesture.
    if (member != OwnId() && AIRoll() % 100 > 95) SendRelationGesture(member);
  }
  if (leader == OwnId()) {
    // A leader at the size limit, aggressiveness plus 4, stops inviting.
    if (static_cast<i32>(members.size()) >= g + 4) return;
    const u32 partner = FindAlliancePartner();
    CAIRelationAgent* agent = partner ? AgentOf(partner) : nullptr;
    if (agent && AIRoll() % 100 < diplo::Trunc(agent->AllianceScore(rival))) agent->InviteToAlliance();
    return;
  }
  // No roll here: a member whose relation with the leader is below -100 proposes to leave at every
  // review.
  if (diplo::Relation(*own, leader) < -100.0f) {
    if (CAIRelationAgent* agent = AgentOf(leader)) agent->ProposeLeaveAlliance();
  }
}

void CAIDiplomat::UpdatePlans() {
  // A copy: a plan that ends leaves the list.
  const std::vector<CAIAgent*> children = Children();
  for (CAIAgent* child : children) {
    // The list is read again for each child because an Update may remove others as well. Until it
    // is found there, the copied pointer is only compared and not followed, since its plan may be
    // gone.
    const std::vector<CAIAgent*>& now = Children();
    if (std::find(now.begin(), now.end(), child) == now.end()) continue;
    if (auto* plan = dynamic_cast<CAIDiplomacyPlan*>(child)) plan->Update();
  }
}

void CAIDiplomat::SendGestures() {
  const CCountry* own = GetCountry();
  for (u32 id = 0; id <= kLastCountryId; ++id) {
    // Our own id is walked too; the gesture to ourselves does nothing.
    const CCountry* other = diplo::Live(id);
    if (!other || !other->IsComputerPlayer()) continue;
    const bool vassal = IsVassalOf(*own, id);
    if (!diplo::IsNeighbour(*own, id) && !other->IsMajor() && !vassal) continue;
    // A neighbour or major country has 1 chance in 15. A vassal that misses it gets a second roll
    // at one in two, which makes 8 in 15 together.
    if (AIRoll() % 15 < 1 || (vassal && AIRoll() % 10 < 5)) SendRelationGesture(id);
  }
}

void CAIDiplomat::SendRelationGesture(u32 c) {
  const CCountry* own = GetCountry();
  const CCountry* other = diplo::Live(c);
  // Nothing is sent to ourselves or to the local player's country.
  if (!own || !other || c == OwnId() || c == LocalPlayerCountryId()) return;
  bool send = false;
  const f32 value = diplo::Relation(*own, c);
  // A vassal below 160 always gets the gesture; at 160 or above only a roll under 20 sends it.
  if (IsVassalOf(*own, c) && !(AIRoll() % 100 >= 20 && value >= 160.0f)) send = true;
  const f32 base = static_cast<f32>(StartingRelation(OwnId(), c));
  // A relation that has dropped below its starting value is always answered with a gesture,
  // whoever the country is.
  if (value < base) send = true;
  // The third ground is a smaller neighbour of our faith, sent to one time in five. The halving is
  // in whole numbers: with 21 provinces of ours, half is 10 and the other may own 9 at most.
  const bool kin = base > -50.0f && diplo::IsNeighbour(*own, c) &&
                   other->religion.stateReligion == own->religion.stateReligion &&
                   diplo::OwnedCount(*own) / 2 > diplo::OwnedCount(*other);
  if (!(kin && AIRoll() % 100 < 20) && !send) return;
  auto event = std::make_unique<CPayloadEvent<CGestureBody>>(CQZEVT_EXEC_RELATION, CountryId(OwnId()));
  // The amount runs from 10 to 29.
  event->Body().amount = static_cast<f32>(AIRoll() % 20 + 10);
  event->Body().kind = kGestureKind;
  event->Body().country = OwnId();
  event->Body().other = c;
  RouteEventEverywhereNow(std::move(event));
}

// --- news ------------------------------------------------------------------------------------------

void CAIDiplomat::OnWarBetween(u32 a, u32 b) {
  CCountry* own = GetCountry();
  if (!own || !IsStarted()) return;
  const u32 us = OwnId();
  // In a war of our own, the best peace value and score noted for that enemy are cleared, so the
  // new war does not start with figures from an earlier one.
  if (a == us || b == us) {
    if (CAIRelationAgent* agent = AgentOf(a == us ? b : a)) {
      agent->bestPeaceValue = 0;
      agent->bestPeaceScore = 0;
    }
    own->RequestSetMaintenance(1.0f, 1.0f);
    return;
  }
  const CCountry* first = diplo::Live(a);
  const CCountry* second = diplo::Live(b);
  if (!first || !second) return;
  // In a war between others, b is the side we may help and a the side we may fight. The gift goes
  // to b only when we are at peace, like it at 100 or more, and it earns less than a.
  const f32 withB = diplo::Relation(*own, b);
  if (withB >= 100.0f && !own->IsAtWar() && second->GetYearlyIncomeEstimate() < first->GetYearlyIncomeEstimate()) {
    if (CAIRelationAgent* agent = AgentOf(b)) agent->ProposeGift();
  }
  if (own->IsAtWarWith(a) || !(withB > 0.0f)) return;
  // What the relation with b has above 100 goes along as the weight: 140 passes 40, and anything
  // from just above 0 up to 100 passes 0.
  if (CAIRelationAgent* agent = AgentOf(a)) agent->ConsiderDeclareWar(war_reason::kOrdinary, std::max(0.0f, withB - 100.0f));
}

void CAIDiplomat::OnPeaceBetween(u32 a, u32 b) {
  CCountry* own = GetCountry();
  const u32 us = OwnId();
  if (!own || !IsStarted() || (a != us && b != us)) return;
  if (CAIRelationAgent* agent = AgentOf(a == us ? b : a)) agent->peaceAnswerMode = war_reason::kNone;
  // The second value, raised to 1.0 by OnWarBetween, goes down to half; the first stays full.
  own->RequestSetMaintenance(1.0f, 0.5f);
}

void CAIDiplomat::OnHouseholdNotice(u32 a, u32 b, u32 /*province*/, f32 /*value*/) {
  const CCountry* own = GetCountry();
  if (!own || !IsStarted() || a != OwnId() || b == OwnId() || b >= 96 || !diplo::IsNeighbour(*own, b)) return;
  const f32 value = diplo::Relation(*own, b);
  // A percent chance. With a relation of -20, a Sunni or Shiite state religion and a cause for war
  // it is 6 + 5 + 10 = 21. A relation above 50 starts at -9, so the faith or the cause alone gives
  // at most 1 in 100, and both together 6.
  i32 c = value < 0.0f ? 6 : (value > 50.0f ? -9 : 1);
  const u32 faith = own->religion.stateReligion;
  if (faith == static_cast<u32>(kSunni) || faith == static_cast<u32>(kShiite)) c += 5;
  const CRelation* record = own->relations ? own->relations->At(b) : nullptr;
  if (record && (record->permanentCasusBelli != 0 || !record->casusBelli.empty())) c += 10;
  if (AIRoll() % 100 < c) {
    if (CAIRelationAgent* agent = AgentOf(b)) agent->ConsiderDeclareWar(war_reason::kOrdinary, 0.0f);
  }
}

void CAIDiplomat::OnArmyOrdered(u32 provinceId) {
  const CCountry* own = GetCountry();
  if (!own || !IsStarted() || !IsMapProvince(provinceId)) return;
  const CCountry* owner = GetProvince(provinceId).GetOwner();
  // Only a province of a neighbouring country counts; our own and unowned ones are passed over.
  if (!owner || owner == own || !diplo::IsNeighbour(*owner, OwnId())) return;
  if (CAIRelationAgent* agent = AgentOf(owner->GetCountryId())) agent->ConsiderDeclareWar(war_reason::kRebelArmy, 0.0f);
}

void CAIDiplomat::OnCasusBelli(u32 a, u32 b) {
  const CCountry* own = GetCountry();
  if (!own || !IsStarted()) return;
  // The two sides are treated differently: with a cause against b we weigh war, while as the
  // target, and at peace, we seek a marriage with a and look for allies.
  if (a == OwnId()) {
    if (CAIRelationAgent* agent = AgentOf(b)) agent->ConsiderDeclareWar(war_reason::kOrdinary, 0.0f);
  } else if (b == OwnId() && !own->IsAtWar()) {
    if (CAIRelationAgent* agent = AgentOf(a)) agent->ProposeRoyalMarriage();
    ReviewAlliances();
  }
}

void CAIDiplomat::OnReligionChanged(u32 country) {
  const CCountry* own = GetCountry();
  const CCountry* other = diplo::Live(country);
  if (!own || !other || !IsStarted() || country == OwnId()) return;
  const u32 theirs = other->religion.stateReligion;
  const u32 ours = own->religion.stateReligion;
  const bool reformed = theirs == static_cast<u32>(kProtestant) || theirs == static_cast<u32>(kReformed);
  const bool catholic = ours == static_cast<u32>(kCounterReformed) || ours == static_cast<u32>(kCatholic);
  // This works one way only: a Catholic or Counter-Reformed country reacts to another turning
  // Protestant or Reformed, and the reverse causes nothing.
  if (!reformed || !catholic) return;
  if (CAIRelationAgent* agent = AgentOf(country)) agent->ConsiderDeclareWar(war_reason::kOrdinary, 0.0f);
}

void CAIDiplomat::OnTradeRefused(u32 a, u32 /*b*/) {
  if (!IsStarted() || a == OwnId()) return;
  if (CAIRelationAgent* agent = AgentOf(a)) agent->ConsiderDeclareWar(war_reason::kOrdinary, 0.0f);
}

void CAIDiplomat::OnSettlementChanged(u32 country, u32 provinceId) {
  const CCountry* own = GetCountry();
  if (!own || !IsStarted() || country == OwnId() || !IsMapProvince(provinceId)) return;
  const CProvince& province = GetProvince(provinceId);
  if (!province.GetOwner()) return;
  // The alliances are reviewed wherever the settlement lies; the war check below needs it to
  // border a province of ours.
  ReviewAlliances();
  const CProvinceNeighbours& neighbours = province.Neighbours();
  for (int i = 0; i < neighbours.GetCount(); ++i) {
    const u32 id = neighbours.At(i).provinceId;
    if (!IsMapProvince(id) || GetProvince(id).GetOwner() != own) continue;
    if (CAIRelationAgent* agent = AgentOf(country)) agent->ConsiderDeclareWar(war_reason::kOrdinary, 0.0f);
    // The first bordering province is enough. Going on would have the war considered again for
    // each further one.
    return;
  }
}

void CAIDiplomat::OnMerchantSucceeded(u32 country, u32 provinceId) {
  const CCountry* own = GetCountry();
  if (!own || !IsStarted() || country == OwnId() || !own->OwnsProvince(provinceId)) return;
  CAIRelationAgent* agent = AgentOf(country);
  if (!agent) return;
  agent->ProposeRefuseTrade();
  // Refusing trade is proposed against any such country, but only a neighbour's success also leads
  // to a review of the alliances.
  if (diplo::IsNeighbour(*own, country)) ReviewAlliances();
}

void CAIDiplomat::OnCombatEvent(u32 flag, CNamedObject* /*combat*/, u32 countryId) {
  const CCountry* own = GetCountry();
  // The rebels, natives and pirates have no relation agent: nothing to offer.
  if (!own || !IsStarted() || flag > 1 || !diplo::Live(countryId) || !own->IsAtWarWith(countryId)) return;
  // Unlike ConsiderPeace, this makes no weariness roll, so each such combat brings a proposal.
  if (CAIRelationAgent* agent = AgentOf(countryId)) agent->ProposePeace();
}

}  // namespace qz

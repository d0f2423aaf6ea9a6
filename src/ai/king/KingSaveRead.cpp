// The reading half of CAgentSave: the agents a block names made again under
// their numbers and linked into their Kings' trees, each record's fields
// read back with every number checked, then the units' and provinces'
// agents, the channels' listeners and the agents' dated events.
#include <algorithm>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "ai/agents/AIAgent.h"
#include "ai/agents/AIChannels.h"
#include "ai/agents/AITickReceiver.h"
#include "ai/colonies/AIColonialAgent.h"
#include "ai/colonies/AIExplorePlans.h"
#include "ai/colonies/AIMerchantAgent.h"
#include "ai/colonies/AISettlementPlans.h"
#include "ai/diplomacy/AIDiplomacyPlan.h"
#include "ai/diplomacy/AIDiplomat.h"
#include "ai/diplomacy/AIRelationAgent.h"
#include "ai/economy/AIBuilder.h"
#include "ai/king/AIKing.h"
#include "ai/king/AIPlayer.h"
#include "ai/king/KingSaveFields.h"
#include "ai/military/AIAdmiral.h"
#include "ai/military/AIGeneral.h"
#include "ai/military/AIMilitaryMinister.h"
#include "ai/military/AIMilitaryPlan.h"
#include "ai/plans/AIBoostPlans.h"
#include "ai/plans/AIBudgetAccount.h"
#include "ai/plans/AIBuildPlan.h"
#include "ai/plans/AIImprovementPlans.h"
#include "ai/plans/AIProvincePlan.h"
#include "ai/plans/AITransport.h"
#include "core/base/Diagnostics.h"
#include "core/events/EventHeap.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/province/Territory.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {

using namespace king_save;

CAIAgent* CAgentSave::AgentOf(u32 id, const CCountry* country) const {
  const auto at = made_.find(id);
  if (at == made_.end() || !at->second.agent) return nullptr;
  return country && at->second.agent->GetCountry() != country ? nullptr : at->second.agent;
}

CAIAgent* CAgentSave::ReadAgent(CWordReader& in, const CCountry* country) {
  const i32 id = in.Int(0);
  if (id == 0) return nullptr;
  CAIAgent* agent = AgentOf(static_cast<u32>(id), country);
  if (!agent) DebugTrace("ai: agent #%d named in the save is not there\n", id);
  return agent;
}

CUnit* CAgentSave::ReadUnit(CWordReader& in) {
  const i32 kind = in.Int(0, 0xFFFF);
  const i32 id = in.Int(0);
  CUnit* unit = in.Ok() ? UnitOfId(CObjectId(static_cast<u16>(kind), static_cast<u32>(id))) : nullptr;
  if (!unit && in.Ok()) DebugTrace("ai: unit {%d, %d} named in the save is not there\n", kind, id);
  return unit;
}

void CAgentSave::ReadUnits(CWordReader& in, std::vector<CUnit*>& into) {
  into.clear();
  const i32 count = in.Count();
  for (i32 i = 0; i < count && in.Ok(); ++i) {
    CUnit* unit = ReadUnit(in);
    if (unit && std::find(into.begin(), into.end(), unit) == into.end()) into.push_back(unit);
  }
}

CProvince* CAgentSave::ReadProvince(CWordReader& in) {
  const i32 id = in.Int(0, static_cast<i32>(kLastMapProvince));
  return in.Ok() && id != 0 && ProvinceTable().HasRecords() ? &GetProvince(static_cast<u32>(id)) : nullptr;
}

void CAgentSave::ReadProvinces(CWordReader& in, std::vector<CProvince*>& into) {
  into.clear();
  const i32 count = in.Count();
  for (i32 i = 0; i < count && in.Ok(); ++i) {
    // As saved, a repeat too: a build plan offered one province twice
    // holds it twice, and the game read back must go on as it would.
    if (CProvince* province = ReadProvince(in)) into.push_back(province);
  }
}

bool CAgentSave::MakeAgents() {
  // Every King gives up its number first: the save's numbers are taken
  // anew.
  for (u32 id = kFirstCountry; id <= kLastCountry; ++id) {
    if (CAIPlayer* player = ComputerCountry(id); player && player->King()) player->King()->IdHolder().SetId(kNullId);
  }
  for (const Words& words : block_.agents) {
    CWordReader in(words);
    const i32 id = in.Int(1, static_cast<i32>(block_.counter));
    const i32 kind = in.Int(0);
    const i32 countryId = in.Int(static_cast<i32>(kFirstCountry), static_cast<i32>(kLastCountry));
    const i32 parent = in.Int(0, static_cast<i32>(block_.counter));
    CAIPlayer* player = in.Ok() ? ComputerCountry(static_cast<u32>(countryId)) : nullptr;
    CAIKing* king = player ? player->King() : nullptr;
    const CObjectId agentId(IdKind::kAgent, static_cast<u32>(id));
    if (!king || made_.count(static_cast<u32>(id)) != 0 || FindReceiver(agentId) != nullptr) {
      DebugTrace("ai: agent record #%d of kind %d for country %d dropped\n", id, kind, countryId);
      continue;
    }
    CAIAgent* agent = nullptr;
    if (kind == kKingKind) {
      if (king->GetId().id != 0 || parent != 0) {
        DebugTrace("ai: a second King for country %d dropped\n", countryId);
        continue;
      }
      agent = king;
    } else if (kind == kBuilderKind) {
      agent = new CAIBuilder(*king);
    } else if (kind == kColonialKind) {
      agent = new CAIColonialAgent(*king);
    } else if (kind == kMerchantKind) {
      agent = new CAIMerchantAgent(*king);
    } else if (kind == kDiplomatKind) {
      agent = new CAIDiplomat(king);
    } else if (kind == kRelationKind) {
      // Its country is read with its fields.
      agent = new CAIRelationAgent(king, 0);
    } else if (kind == kGeneralKind) {
      agent = new CAIGeneral(*king);
    } else if (kind == kWarFrontGeneralKind) {
      agent = new CAIWarFrontGeneral(*king);
    } else if (kind == kAdmiralKind) {
      agent = new CAIAdmiral(*king);
    } else {
      agent = MakePlan(kind, king);
    }
    if (!agent) {
      DebugTrace("ai: agent #%d of an unknown kind %d dropped\n", id, kind);
      continue;
    }
    agent->IdHolder().SetId(agentId);
    made_[static_cast<u32>(id)] = Made{agent, king, &words, static_cast<u32>(parent)};
  }
  // A King the save did not name takes a new number after the save's.
  return true;
}

void CAgentSave::LinkTree() {
  std::vector<u32> gone;
  for (auto& [id, made] : made_) {
    if (made.agent->IsKing()) continue;
    const CAIAgent* walk = made.agent;
    u32 parentId = made.parentId;
    bool reaches = false;
    for (std::size_t guard = made_.size() + 1; guard > 0 && parentId != 0; --guard) {
      const CAIAgent* parent = AgentOf(parentId, made.agent->GetCountry());
      if (!parent || parent == walk) break;
      if (parent->IsKing()) {
        reaches = parent == made.king;
        break;
      }
      parentId = made_.at(parent->GetId().id).parentId;
    }
    if (!reaches) gone.push_back(id);
  }
  for (const u32 id : gone) {
    DebugTrace("ai: agent #%u is in no King's tree and is dropped\n", id);
    delete made_.at(id).agent;
    made_.erase(id);
  }
  for (auto& [id, made] : made_) {
    if (!made.agent->IsKing()) made.agent->parent_ = AgentOf(made.parentId, nullptr);
  }
}

bool CAgentSave::IsKingsRelationAgent(const CAIAgent& king, const CAIAgent& child) {
  return king.IsKing() && dynamic_cast<const CAIRelationAgent*>(&child) && child.parent_ &&
         child.parent_->parent_ == &king;
}

void CAgentSave::ReadHead(CAIAgent& agent, CWordReader& in) {
  for (int i = 0; i < 4; ++i) in.Int();
  const i32 flags = in.Int(0, 7);
  agent.started_ = flags & 1;
  agent.cancelled_ = (flags >> 1) & 1;
  agent.finished_ = (flags >> 2) & 1;
  agent.children_.clear();
  const i32 children = in.Count();
  for (i32 i = 0; i < children && in.Ok(); ++i) {
    CAIAgent* child = ReadAgent(in, agent.GetCountry());
    // Only a child that names this agent as its parent, once; the King
    // also lists the relation agents whose parent is its diplomat.
    if (child && (child->parent_ == &agent || IsKingsRelationAgent(agent, *child)) &&
        std::find(agent.children_.begin(), agent.children_.end(), child) == agent.children_.end()) {
      agent.children_.push_back(child);
    }
  }
  std::vector<CUnit*> rejected;
  ReadUnits(in, rejected);
  agent.rejected_ = rejected;
}

void CAgentSave::ReadClaim(CAIKing& king, u32 resource, CWordReader& in) {
  CAIAgent* ownerAgent = ReadAgent(in, king.GetCountry());
  CAIPlan* owner = ownerAgent ? ownerAgent->AsPlan() : nullptr;
  std::unique_ptr<CAIBudgetAccount> claim = CreateAccount(owner, resource);
  claim->SetAmount(in.Float());
  if (auto* army = dynamic_cast<CAIArmyAccount*>(claim.get())) {
    army->kind = static_cast<u32>(in.Int(0, 255));
    army->infantry = in.Int();
    army->cavalry = in.Int();
    army->artillery = in.Int();
    army->buildRequested = static_cast<u8>(in.Int(0, 1));
    army->target = ReadProvince(in);
    army->firstWord = in.Int();
    army->secondWord = in.Int();
  } else if (auto* fleet = dynamic_cast<CAIFleetAccount*>(claim.get())) {
    fleet->kind = static_cast<u32>(in.Int(0, 255));
    fleet->first = in.Int();
    fleet->second = in.Int();
    fleet->third = in.Int();
    fleet->target = ReadProvince(in);
    fleet->missingShips = in.Int();
  } else if (auto* province = dynamic_cast<CAIProvinceAccount*>(claim.get())) {
    province->target = ReadProvince(in);
  }
  if (!in.Ok()) return;
  // One claim a plan and resource.
  if (owner && owner->GetClaim(resource) != nullptr) {
    DebugTrace("ai: a second claim on resource %u of agent #%d dropped\n", resource, owner->GetNumber());
    return;
  }
  if (owner) owner->SetClaim(resource, claim.get());
  king.queues_[resource].push_back(claim.release());
}

void CAgentSave::ReadKing(CAIKing& king, CWordReader& in) {
  // Its relation agents are named again as they are read.
  king.relationAgents_.fill(nullptr);
  king.warTarget = 0;
  for (f32& pool : king.pools_) pool = in.Float();
  for (u8& pending : king.tickPending_) pending = static_cast<u8>(in.Int(0, 1));
  for (i32& target : king.targets) target = in.Int();
  king.manufactoryPlanPending = static_cast<u8>(in.Int(0, 1));
  king.stabilityPlanPending = static_cast<u8>(in.Int(0, 1));
  king.boostPlanPending = static_cast<u8>(in.Int(0, 1));
  CAIAgent* fleetPlan = ReadAgent(in, king.GetCountry());
  CAIAgent* armyPlan = ReadAgent(in, king.GetCountry());
  king.fleetBuildPlan = fleetPlan ? fleetPlan->AsPlan() : nullptr;
  king.armyBuildPlan = armyPlan ? armyPlan->AsPlan() : nullptr;
  ReadUnits(in, king.armies_);
  ReadUnits(in, king.fleets_);
  ReadProvinces(in, king.provinces_);
  for (std::vector<CAIAgent*>& holders : king.holders_) {
    holders.clear();
    const i32 count = in.Count();
    for (i32 i = 0; i < count && in.Ok(); ++i) {
      CAIAgent* holder = ReadAgent(in, king.GetCountry());
      if (holder && std::find(holders.begin(), holders.end(), holder) == holders.end()) holders.push_back(holder);
    }
  }
  // A King is taken up fresh; any claim it still held goes first.
  for (std::vector<CAIBudgetAccount*>& queue : king.queues_) {
    for (CAIBudgetAccount* claim : queue) {
      if (claim->owner) claim->owner->SetClaim(claim->resource, nullptr);
      delete claim;
    }
    queue.clear();
  }
  for (u32 resource = 0; resource < CAIKing::kResources && in.Ok(); ++resource) {
    const i32 count = in.Count();
    for (i32 i = 0; i < count && in.Ok(); ++i) ReadClaim(king, resource, in);
  }
  king.generals_.clear();
  king.admirals_.clear();
  // A save from before the Generals and Admirals ends here.
  if (in.AtEnd()) return;
  for (std::vector<CAIMinister*>* ministers : {&king.generals_, &king.admirals_}) {
    const i32 count = in.Count();
    for (i32 i = 0; i < count && in.Ok(); ++i) {
      CAIAgent* agent = ReadAgent(in, king.GetCountry());
      auto* minister = dynamic_cast<CAIMilitaryMinister*>(agent);
      // Only the King's own child, once, of the list's kind.
      if (!minister || minister->GetParent() != &king || minister->IsAdmiral() != (ministers == &king.admirals_) ||
          std::find(ministers->begin(), ministers->end(), minister) != ministers->end()) {
        continue;
      }
      ministers->push_back(minister);
    }
  }
  // A save from before the war target ends here.
  if (in.AtEnd()) return;
  king.warTarget = static_cast<u32>(in.Int(0, static_cast<i32>(kLastCountry)));
}

void CAgentSave::ReadMinister(CAIMilitaryMinister& minister, CWordReader& in, std::vector<CAIAgent*>* kept) {
  std::vector<CAIAgent*> seen;
  const auto ownPlan = [&](CAIAgent* agent) -> CAIMilitaryPlan* {
    auto* plan = dynamic_cast<CAIMilitaryPlan*>(agent);
    if (!plan || plan->GetParent() != &minister || std::find(seen.begin(), seen.end(), plan) != seen.end()) {
      return nullptr;
    }
    const std::vector<CAIAgent*>& children = minister.children_;
    if (std::find(children.begin(), children.end(), plan) != children.end()) return nullptr;
    seen.push_back(plan);
    if (kept) kept->push_back(plan);
    return plan;
  };
  minister.planLimit_ = in.Int(0, CAIMilitaryMinister::kPlanLimit);
  minister.rally_ = ReadProvince(in);
  CProvince* front = ReadProvince(in);
  minister.front_ = front ? front->territory : nullptr;
  minister.decisionPending_ = static_cast<u8>(in.Int(0, 1));
  for (CAIMilitaryPlan*& plan : minister.templates_) plan = ownPlan(ReadAgent(in, minister.GetCountry()));
  minister.candidates_.fill(nullptr);
  minister.overflow_ = nullptr;
  const i32 count = in.Int(0, CAIMilitaryMinister::kMaxCandidates);
  i32 taken = 0;
  for (i32 place = 0; place < count && in.Ok(); ++place) {
    if (CAIMilitaryPlan* plan = ownPlan(ReadAgent(in, minister.GetCountry()))) {
      minister.candidates_[static_cast<std::size_t>(taken++)] = plan;
    }
  }
  minister.candidateCount_ = taken;
  minister.channels_.clear();
  const i32 channels = in.Count();
  for (i32 i = 0; i < channels && in.Ok(); ++i) {
    const i32 channel = in.Int(0, kAIChannelCount - 1);
    if (in.Ok()) minister.channels_.push_back(channel);
  }
  ReadUnits(in, minister.units_);
}

void CAgentSave::ReadPlan(CAIPlan& plan, CAIKing& king, CWordReader& in) {
  CAIAgent* parent = plan.GetParent();
  CAIPlan* parentPlan = parent ? parent->AsPlan() : nullptr;
  plan.owner_ = &king;
  plan.holder_ = parentPlan ? parentPlan->holder_ : &plan;
  plan.priority_ = in.Float();
  const i32 year = in.Int(-100000, 100000);
  const i32 month = in.Int(-1000, 1000);
  const i32 day = in.Int(-1000, 1000);
  plan.startDate_ = CGameDate(day, month, year);
  for (f32& reserve : plan.reserves_) reserve = in.Float();
  ReadUnits(in, plan.armies_);
  ReadUnits(in, plan.fleets_);
  ReadProvinces(in, plan.armyProvinces_);
  ReadProvinces(in, plan.fleetProvinces_);
  if (auto* province = dynamic_cast<CAIProvincePlan*>(&plan)) province->target_ = ReadProvince(in);
  if (auto* military = dynamic_cast<CAIMilitaryPlan*>(&plan)) {
    std::size_t at = in.Position();
    if (in.Ok() && military->ReadFields(in.All(), at)) {
      in.MoveTo(at);
    } else {
      in.Fail();
    }
  } else if (auto* transport = dynamic_cast<CAITransport*>(&plan)) {
    transport->path_.clear();
    const i32 steps = in.Count();
    for (i32 i = 0; i < steps && in.Ok(); ++i) {
      const i32 id = in.Int(1, static_cast<i32>(kLastMapProvince));
      if (in.Ok()) transport->path_.push_back(static_cast<u32>(id));
    }
    transport->seaPoint_ = ReadProvince(in);
    transport->loading_ = static_cast<u8>(in.Int(0, 1));
  } else if (auto* build = dynamic_cast<CAIBuildPlan*>(&plan)) {
    for (auto* values : {&build->wanted_, &build->order_, &build->quantum_}) {
      for (i32& value : *values) value = in.Int();
    }
    for (f32& strength : build->strength_) strength = in.Float();
    build->pending_ = in.Float();
    ReadProvinces(in, build->inWork_);
    build->ordered_.clear();
    const i32 ordered = in.Count();
    for (i32 i = 0; i < ordered && in.Ok(); ++i) {
      const i32 kind = in.Int(0, 0xFFFF);
      const i32 id = in.Int(0);
      if (in.Ok()) build->ordered_.emplace_back(static_cast<u16>(kind), static_cast<u32>(id));
    }
    ReadProvinces(in, build->candidates_);
  } else if (auto* boost = dynamic_cast<CAIBoostPlan*>(&plan)) {
    boost->needed_ = in.Float();
  } else if (auto* facility = dynamic_cast<CAIFacilityPlan*>(&plan)) {
    facility->kind_ = in.Int(0, 5);
    facility->province_ = static_cast<u32>(in.Int(0, static_cast<i32>(kLastMapProvince)));
    facility->needed_ = in.Float();
    facility->building_ = static_cast<u8>(in.Int(0, 1));
  } else if (auto* improvement = dynamic_cast<CAIImprovementPlan*>(&plan)) {
    improvement->province_ = ReadProvince(in);
    improvement->requested_ = in.Float();
    improvement->done_ = static_cast<u8>(in.Int(0, 1));
  } else if (auto* settlement = dynamic_cast<CAISettlementPlan*>(&plan)) {
    settlement->moneyNeeded_ = in.Float();
    settlement->colonistsNeeded_ = in.Float();
    settlement->province_ = static_cast<u32>(in.Int(1, static_cast<i32>(kLastMapProvince)));
  } else if (auto* merchant = dynamic_cast<CAIMerchantPlan*>(&plan)) {
    merchant->moneyRequested_ = in.Float();
    merchant->merchantsRequested_ = in.Float();
    merchant->province_ = static_cast<u32>(in.Int(1, static_cast<i32>(kLastMapProvince)));
  } else if (auto* explore = dynamic_cast<CAIExplorePlanBase*>(&plan)) {
    explore->target_ = static_cast<u32>(in.Int(0, static_cast<i32>(kLastMapProvince)));
    if (auto* army = dynamic_cast<CAIArmyExplorePlan*>(&plan)) army->explorerSent_ = static_cast<u8>(in.Int(0, 1));
  } else if (auto* diplomacy = dynamic_cast<CAIDiplomacyPlan*>(&plan)) {
    ReadDiplomacyPlan(*diplomacy, in);
  }
}

void CAgentSave::ReadColonial(CAIColonialAgent& agent, CWordReader& in) {
  // The provinces a list holds so far, marked by id: a list may hold
  // hundreds, and a walk of it for each one read took their square.
  std::vector<bool> listed(kLastMapProvince + 1);
  for (std::vector<u32>& ids : agent.lists_) {
    ids.clear();
    const i32 count = in.Count();
    for (i32 i = 0; i < count && in.Ok(); ++i) {
      const i32 id = in.Int(1, static_cast<i32>(kLastMapProvince));
      // A list never holds a province twice.
      if (in.Ok() && !listed[static_cast<u32>(id)]) {
        listed[static_cast<u32>(id)] = true;
        ids.push_back(static_cast<u32>(id));
      }
    }
    for (const u32 id : ids) listed[id] = false;
  }
}

CGameDate CAgentSave::ReadDate(CWordReader& in) {
  const i32 year = in.Int(-100000, 100000);
  const i32 month = in.Int(-1000, 1000);
  const i32 day = in.Int(-1000, 1000);
  return CGameDate(day, month, year);
}

CObjectId CAgentSave::ReadId(CWordReader& in) {
  const i32 kind = in.Int(0, 0xFFFF);
  const i32 id = in.Int(0);
  return in.Ok() ? CObjectId(static_cast<u16>(kind), static_cast<u32>(id)) : CObjectId{};
}

u32 CAgentSave::ReadReason(CWordReader& in) {
  const u32 reason = static_cast<u32>(in.Int(0, 0xFF));
  if (reason == war_reason::kNone || reason == war_reason::kHistoricalClaim || reason == war_reason::kOrdinary ||
      reason == war_reason::kRebelArmy) {
    return reason;
  }
  DebugTrace("ai: an unknown war reason %u read as none\n", reason);
  return war_reason::kNone;
}

void CAgentSave::ReadRelation(CAIRelationAgent& agent, CAIKing& king, CWordReader& in) {
  const i32 country = in.Int(0, static_cast<i32>(kLastCountry));
  agent.peaceAnswerMode = ReadReason(in);
  agent.stance = static_cast<u32>(in.Int(0, 0xFF));
  agent.lastContact = ReadDate(in);
  agent.bestPeaceValue = in.Int();
  agent.bestPeaceScore = in.Int();
  if (!in.Ok()) return;
  agent.countryId_ = static_cast<u32>(country);
  if (king.relationAgents_[agent.countryId_] != nullptr) {
    DebugTrace("ai: a second relation agent for country %d dropped from the King's table\n", country);
    return;
  }
  king.relationAgents_[agent.countryId_] = &agent;
}

void CAgentSave::ReadDiplomacyPlan(CAIDiplomacyPlan& plan, CWordReader& in) {
  plan.target_ = static_cast<u32>(in.Int(0, static_cast<i32>(kLastCountry)));
  plan.diplomatsHeld_ = in.Float();
  if (auto* invite = dynamic_cast<CAIInviteAlliancePlan*>(&plan)) {
    invite->alliance_ = ReadId(in);
  } else if (auto* join = dynamic_cast<CAIJoinAlliancePlan*>(&plan)) {
    join->alliance_ = ReadId(in);
  } else if (auto* war = dynamic_cast<CAIDeclareWarPlan*>(&plan)) {
    war->reason_ = ReadReason(in);
    war->retryPending_ = static_cast<u8>(in.Int(0, 1));
  } else if (auto* peace = dynamic_cast<CAIPeacePlan*>(&plan)) {
    peace->terms_ = ReadTerms(in);
  }
}

std::unique_ptr<CPeaceOffer> CAgentSave::ReadTerms(CWordReader& in) {
  if (in.Int(0, 1) == 0) return nullptr;
  auto terms = std::make_unique<CPeaceOffer>();
  terms->war = ReadId(in);
  terms->from = static_cast<u32>(in.Int(0, static_cast<i32>(kLastCountry)));
  terms->to = static_cast<u32>(in.Int(0, static_cast<i32>(kLastCountry)));
  terms->value = in.Int();
  terms->provinceCount = static_cast<u32>(in.Int(0, static_cast<i32>(kMaxPeaceProvinces)));
  terms->colonies = in.Int();
  for (u32& province : terms->provinces) province = static_cast<u32>(in.Int(0, static_cast<i32>(kLastMapProvince)));
  for (u32& owner : terms->newOwners) owner = static_cast<u32>(in.Int(0, static_cast<i32>(kLastCountry)));
  terms->cash = in.Float();
  for (u8* flag : {&terms->demanding, &terms->separateFrom, &terms->separateTo, &terms->isBetter, &terms->annexation,
                   &terms->religion}) {
    *flag = static_cast<u8>(in.Int(0, 0xFF));
  }
  return in.Ok() ? std::move(terms) : nullptr;
}

void CAgentSave::FillAgents() {
  // Parents before children, so that a plan's holder is its root's.
  std::vector<CAIAgent*> order;
  // Whether an agent is in the order yet, asked of thousands of agents:
  // asked only, never walked, so the set's own order decides nothing.
  std::unordered_set<const CAIAgent*> ordered;
  const auto add = [&](CAIAgent* agent) {
    order.push_back(agent);
    ordered.insert(agent);
  };
  for (auto& [id, made] : made_) {
    if (made.agent->IsKing()) add(made.agent);
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Made& made = made_.at(order[i]->GetId().id);
    CWordReader in(*made.words);
    ReadHead(*order[i], in);
    for (CAIAgent* child : order[i]->children_) add(child);
    // A minister's templates and candidates hang under it without being
    // its children.
    if (auto* minister = dynamic_cast<CAIMilitaryMinister*>(order[i])) {
      std::vector<CAIAgent*> kept;
      ReadMinister(*minister, in, &kept);
      for (CAIAgent* plan : kept) {
        if (!ordered.contains(plan)) add(plan);
      }
    }
  }
  for (CAIAgent* agent : order) {
    const Made& made = made_.at(agent->GetId().id);
    CWordReader in(*made.words);
    ReadHead(*agent, in);
    if (agent->IsKing()) {
      ReadKing(static_cast<CAIKing&>(*agent), in);
    } else if (CAIPlan* plan = agent->AsPlan()) {
      ReadPlan(*plan, *made.king, in);
    } else if (auto* minister = dynamic_cast<CAIMilitaryMinister*>(agent)) {
      ReadMinister(*minister, in, nullptr);
    } else if (auto* colonial = dynamic_cast<CAIColonialAgent*>(agent)) {
      ReadColonial(*colonial, in);
    } else if (auto* relation = dynamic_cast<CAIRelationAgent*>(agent)) {
      ReadRelation(*relation, *made.king, in);
    }
    if (!in.Ok()) DebugTrace("ai: the record of agent #%d ends early or holds a bad value\n", agent->GetNumber());
  }
  // An agent no parent lists as its child goes.
  std::vector<u32> unlisted;
  for (auto& [id, made] : made_) {
    if (!made.agent->IsKing() && !ordered.contains(made.agent)) {
      unlisted.push_back(id);
    }
  }
  for (const u32 id : unlisted) {
    DebugTrace("ai: agent #%u is listed by no parent and is dropped\n", id);
    CAIAgent* agent = made_.at(id).agent;
    agent->parent_ = nullptr;
    made_.erase(id);
    delete agent;
  }
}

void CAgentSave::ReadUnitLinks() {
  // The records are the whole truth: what the loaded game's start may
  // have handed its idle Kings goes first.
  for (u32 country = kFirstCountry; country <= kLastCountry; ++country) {
    if (CCountry* owner = GetCountry(country)) {
      EachUnitOf(*owner, [](CUnit& unit) {
        CAIAgent::SetUnitAgent(unit, nullptr);
        CAIAgent::ClearRefusers(unit);
      });
    }
  }
  if (ProvinceTable().HasRecords()) {
    for (u32 id = 0; id <= kLastMapProvince; ++id) GetProvince(id).agent = nullptr;
  }
  for (const Words& words : block_.units) {
    CWordReader in(words);
    CUnit* unit = ReadUnit(in);
    CAIAgent* agent = ReadAgent(in, nullptr);
    if (!unit) continue;
    if (agent && agent->GetCountry() && agent->GetCountry()->GetCountryId() == unit->GetOwnerId()) {
      CAIAgent::SetUnitAgent(*unit, agent);
    }
    CAIAgent::ClearRefusers(*unit);
    const i32 count = in.Count();
    for (i32 i = 0; i < count && in.Ok(); ++i) {
      CAIAgent* by = ReadAgent(in, nullptr);
      if (by && std::find(unit->RejectedBy().begin(), unit->RejectedBy().end(), by) == unit->RejectedBy().end()) {
        CAIAgent::AddRefuser(*unit, *by, false);
      }
    }
  }
  for (const Words& words : block_.lands) {
    CWordReader in(words);
    while (!in.AtEnd() && in.Ok()) {
      CProvince* province = ReadProvince(in);
      CAIAgent* agent = ReadAgent(in, nullptr);
      if (province && agent) CAIAgent::SetProvinceAgent(*province, agent);
    }
  }
}

void CAgentSave::CheckUnitLinks() {
  u32 dropped = 0;
  const auto keep = [&dropped](std::vector<CUnit*>& list, bool fleets) {
    const std::size_t before = list.size();
    std::erase_if(list, [&](CUnit* unit) {
      CAIAgent* agent = unit->GetAgent();
      return !agent || unit->IsNaval() != fleets || (fleets ? agent->GetFleetList() : agent->GetArmyList()) != &list;
    });
    dropped += static_cast<u32>(before - list.size());
  };
  for (auto& [id, made] : made_) {
    CAIAgent& agent = *made.agent;
    if (agent.IsKing()) {
      keep(static_cast<CAIKing&>(agent).armies_, false);
      keep(static_cast<CAIKing&>(agent).fleets_, true);
    } else if (CAIPlan* plan = agent.AsPlan()) {
      keep(plan->armies_, false);
      keep(plan->fleets_, true);
    } else if (auto* minister = dynamic_cast<CAIMilitaryMinister*>(&agent)) {
      std::erase_if(minister->units_, [&](CUnit* unit) {
        const bool gone = unit->GetAgent() != minister;
        dropped += gone ? 1 : 0;
        return gone;
      });
    }
    const std::size_t before = agent.rejected_.size();
    std::erase_if(agent.rejected_, [&](CUnit* unit) {
      return std::find(unit->RejectedBy().begin(), unit->RejectedBy().end(), &agent) == unit->RejectedBy().end();
    });
    dropped += static_cast<u32>(before - agent.rejected_.size());
  }
  for (u32 country = kFirstCountry; country <= kLastCountry; ++country) {
    CCountry* owner = GetCountry(country);
    if (!owner) continue;
    EachUnitOf(*owner, [&](CUnit& unit) {
      dropped += CAIAgent::DropRefusersIf(
          unit, [](const CAIAgent& agent, const CUnit& refused) { return !agent.HasRejected(refused); });
    });
  }
  if (dropped != 0) DebugTrace("ai: %u unit links of the save that do not agree dropped\n", dropped);
}

void CAgentSave::ReadChannels() {
  for (const Words& words : block_.channels) {
    CWordReader in(words);
    const i32 channel = in.Int(0, kAIChannelCount - 1);
    while (in.Ok() && !in.AtEnd()) {
      if (CAIAgent* agent = ReadAgent(in, nullptr)) Subscribe(*agent, channel, false);
    }
  }
}

void CAgentSave::ReadEvents() {
  std::vector<const CQZEvent*> posted;
  for (const Words& words : block_.events) {
    CWordReader in(words);
    const i32 type = in.Int(0);
    // An agent gone since: its event still waits, and is dropped when due,
    // as in the game saved.
    const i32 number = in.Int(1, static_cast<i32>(block_.counter));
    const i32 year = in.Int(-100000, 100000);
    const i32 month = in.Int(0, 11);
    const i32 day = in.Int(0, 30);
    const i32 value = in.Int();
    const CObjectId receiver(IdKind::kAgent, static_cast<u32>(number));
    std::unique_ptr<CQZEvent> event;
    if (in.Ok() && type == static_cast<i32>(CQZEVT_AI_TICK)) {
      event = std::make_unique<CAITickEvent>(receiver, static_cast<u32>(value));
    } else if (in.Ok() && type == static_cast<i32>(CQZEVT_TICK_RESOURCE) && value >= 0 &&
               value < static_cast<i32>(CAIKing::kResources)) {
      auto tick = std::make_unique<CAIAgentEvent>(CQZEVT_TICK_RESOURCE, receiver);
      tick->Body<CAIResourceTickBody>().resource = static_cast<u32>(value);
      event = std::move(tick);
    }
    if (!event) {
      DebugTrace("ai: a saved event of type %d for agent #%d dropped\n", type, number);
      continue;
    }
    posted.push_back(event.get());
    PostEventAt(std::move(event), CGameDate(day, month, year));
  }
  std::vector<u64> walk;
  for (const CQZEvent* event : posted) walk.push_back(EventFingerprint(*event));
  if (!GetScheduler().ArrangeAgentHeap(walk)) {
    DebugTrace("ai: the saved order of the agents' events does not fit them; the posting order stays\n");
  }
}

}  // namespace qz

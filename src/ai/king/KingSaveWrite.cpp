// The writing half of CAgentSave: each agent's record as words (its head,
// then the fields of its kind: the King's pools, claims and holders, a
// minister's templates and candidates, a plan's reserves and its class's
// own fields, a relation agent's memory), and the plan types a record may
// name.
#include <bit>
#include <memory>
#include <vector>

#include "ai/colonies/AIColonialAgent.h"
#include "ai/colonies/AIExplorePlans.h"
#include "ai/colonies/AIMerchantAgent.h"
#include "ai/colonies/AISettlementPlans.h"
#include "ai/diplomacy/AIDiplomacyPlan.h"
#include "ai/diplomacy/AIDiplomat.h"
#include "ai/diplomacy/AIRelationAgent.h"
#include "ai/economy/AIBuilder.h"
#include "ai/king/AIKing.h"
#include "ai/king/KingSaveFields.h"
#include "ai/military/AIDefencePlan.h"
#include "ai/military/AILandPlans.h"
#include "ai/military/AIMilitaryMinister.h"
#include "ai/military/AIMilitaryPlan.h"
#include "ai/military/AINavalPlans.h"
#include "ai/plans/AIBoostPlans.h"
#include "ai/plans/AIBudgetAccount.h"
#include "ai/plans/AIBuildPlan.h"
#include "ai/plans/AIImprovementPlans.h"
#include "ai/plans/AIProvincePlan.h"
#include "ai/plans/AITransport.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/province/Territory.h"
#include "military/units/Unit.h"
#include "world/provinces/Province.h"

namespace qz {
namespace {

using namespace king_save;

i32 Bits(f32 value) { return std::bit_cast<i32>(value); }

}  // namespace

// Chooses the number that labels an agent's record, or -1 for an agent that cannot be recorded.
// Agents that are not plans get a fixed constant, while a plan is labelled with its own plan type.
// Both share one result, so a new constant must not equal a type that MakePlan accepts.
i32 CAgentSave::KindOf(CAIAgent& agent) {
  if (agent.IsKing()) return kKingKind;
  if (dynamic_cast<CAIBuilder*>(&agent)) return kBuilderKind;
  if (dynamic_cast<CAIColonialAgent*>(&agent)) return kColonialKind;
  if (dynamic_cast<CAIMerchantAgent*>(&agent)) return kMerchantKind;
  if (dynamic_cast<CAIDiplomat*>(&agent)) return kDiplomatKind;
  if (dynamic_cast<CAIRelationAgent*>(&agent)) return kRelationKind;
  if (const auto* minister = dynamic_cast<const CAIMilitaryMinister*>(&agent)) {
    // An admiral is recognised first, so the war front test only separates the two sorts of
    // general.
    if (minister->IsAdmiral()) return kAdmiralKind;
    return minister->IsWarFrontGeneral() ? kWarFrontGeneralKind : kGeneralKind;
  }
  CAIPlan* plan = agent.AsPlan();
  // MakePlan acts here as the list of recordable types: any non-null answer means yes. The probe
  // passes a null king and its result is only compared, never used as an object. A type with no
  // case there, such as 30, ends as -1.
  if (!plan || !MakePlan(plan->GetPlanType(), nullptr, true)) return -1;
  // A military plan's type is only taken from a military plan (another
  // class may answer the same type).
  const bool military = CAIMilitaryPlan::KindOfType(plan->GetPlanType()) >= 0 || plan->GetPlanType() == 17;
  if (military && !dynamic_cast<CAIMilitaryPlan*>(plan)) return -1;
  return plan->GetPlanType();
}

// An agent is referred to by its id alone, with 0 for none, so the pointer has to be resolved
// again once the agents exist. An id above the signed range becomes a negative word, and casting
// it back to unsigned restores it.
void CAgentSave::AgentRef(Words& out, const CAIAgent* agent) {
  out.push_back(agent ? static_cast<i32>(agent->GetId().id) : 0);
}

// Takes two words even for a null unit, which gives 0 0, so the word count never depends on the
// pointer.
void CAgentSave::UnitRef(Words& out, const CUnit* unit) {
  out.push_back(unit ? unit->GetId().kind : 0);
  out.push_back(unit ? static_cast<i32>(unit->GetId().id) : 0);
}

// The count comes first and each unit adds two words, so two units take five words and an empty
// list is a single 0. Null entries keep their place as a zero pair.
void CAgentSave::Units(Words& out, const std::vector<CUnit*>& units) {
  out.push_back(static_cast<i32>(units.size()));
  for (const CUnit* unit : units) UnitRef(out, unit);
}

void CAgentSave::ProvinceRef(Words& out, const CProvince* province) {
  out.push_back(province ? static_cast<i32>(province->provinceId) : 0);
}

// One count, then one word per entry. Null entries are written as 0 and not dropped, which keeps
// the count true.
void CAgentSave::Provinces(Words& out, const std::vector<CProvince*>& provinces) {
  out.push_back(static_cast<i32>(provinces.size()));
  for (const CProvince* province : provinces) ProvinceRef(out, province);
}

// Builds one record: the shared head, then the part for the agent's class. Words carry no names or
// separators, so a reader must take them in exactly this order, and any field added, removed or
// moved here needs the same change on the reading side. The kind comes from the caller and is
// written unchecked; it should be what KindOf gave for this same agent, because the branches below
// go by class, not by that number.
Words CAgentSave::WriteAgent(CAIAgent& agent, i32 kind) {
  Words out;
  AgentRef(out, &agent);
  out.push_back(kind);
  out.push_back(agent.GetCountry() ? static_cast<i32>(agent.GetCountry()->GetCountryId()) : 0);
  AgentRef(out, agent.parent_);
  // Three flags share one word. The shifts bind tighter than the ors, so an agent that has started
  // and finished but was not cancelled gives 1 | 0 | 4 = 5.
  out.push_back(agent.started_ | agent.cancelled_ << 1 | agent.finished_ << 2);
  // Children that KindOf answers with -1 are filtered out before the count is written, because the
  // count precedes the ids and has to match them. Otherwise the list would name agents that have
  // no record kind.
  std::vector<CAIAgent*> children;
  for (CAIAgent* child : agent.children_) {
    if (KindOf(*child) >= 0) children.push_back(child);
  }
  out.push_back(static_cast<i32>(children.size()));
  for (CAIAgent* child : children) AgentRef(out, child);
  Units(out, agent.rejected_);
  // The first matching class decides what follows the head. A builder, merchant agent or diplomat
  // matches none of the branches, so its record ends after the rejected units.
  if (agent.IsKing()) {
    WriteKing(static_cast<CAIKing&>(agent), out);
  } else if (CAIPlan* plan = agent.AsPlan()) {
    WritePlan(*plan, out);
  } else if (auto* minister = dynamic_cast<CAIMilitaryMinister*>(&agent)) {
    WriteMinister(*minister, out);
  } else if (auto* colonial = dynamic_cast<CAIColonialAgent*>(&agent)) {
    // Each list carries its own length, but the number of lists is not written, so writer and
    // reader must agree on it.
    for (const std::vector<u32>& ids : colonial->lists_) {
      out.push_back(static_cast<i32>(ids.size()));
      for (const u32 id : ids) out.push_back(static_cast<i32>(id));
    }
  } else if (auto* relation = dynamic_cast<CAIRelationAgent*>(&agent)) {
    WriteRelation(*relation, out);
  }
  return out;
}

// Every claim starts with its owner and amount, and the class then decides the tail: a plain claim
// takes 2 words, a province claim 3, a fleet claim 8 and an army claim 10. No word here names the
// class, so a reader must learn it some other way before it can find the next claim.
void CAgentSave::WriteClaim(const CAIBudgetAccount& claim, Words& out) {
  AgentRef(out, claim.owner);
  out.push_back(Bits(claim.GetAmount()));
  if (const auto* army = dynamic_cast<const CAIArmyAccount*>(&claim)) {
    // The casts give the braced list a single element type, without which the loop would not
    // compile. The order inside the braces is the order in the record.
    for (const i32 word : {static_cast<i32>(army->kind), army->infantry, army->cavalry, army->artillery,
                           static_cast<i32>(army->buildRequested)}) {
      out.push_back(word);
    }
    ProvinceRef(out, army->target);
    out.push_back(army->firstWord);
    out.push_back(army->secondWord);
  } else if (const auto* fleet = dynamic_cast<const CAIFleetAccount*>(&claim)) {
    for (const i32 word : {static_cast<i32>(fleet->kind), fleet->first, fleet->second, fleet->third}) out.push_back(word);
    ProvinceRef(out, fleet->target);
    out.push_back(fleet->missingShips);
  } else if (const auto* province = dynamic_cast<const CAIProvinceAccount*>(&claim)) {
    ProvinceRef(out, province->target);
  }
}

// A territory is identified by the id of its first province, so finding it again depends on that
// province still belonging to it. A null territory, an empty one or a null first entry gives 0.
void CAgentSave::TerritoryRef(Words& out, const CTerritory* territory) {
  out.push_back(territory && !territory->provinces.empty() && territory->provinces.front()
                    ? static_cast<i32>(territory->provinces.front()->provinceId)
                    : 0);
}

// Collects the plans a military minister holds in its templates and candidate slots, the same ones
// WriteMinister refers to by id. Any other agent gives an empty list. Null slots are skipped,
// slots past candidateCount_ are not looked at, and a plan held in both places is returned twice.
std::vector<CAIAgent*> CAgentSave::KeptPlans(CAIAgent& agent) {
  std::vector<CAIAgent*> kept;
  auto* minister = dynamic_cast<CAIMilitaryMinister*>(&agent);
  if (!minister) return kept;
  for (CAIMilitaryPlan* plan : minister->templates_) {
    if (plan) kept.push_back(plan);
  }
  for (int place = 0; place < minister->candidateCount_; ++place) {
    if (CAIMilitaryPlan* plan = minister->candidates_[static_cast<std::size_t>(place)]) kept.push_back(plan);
  }
  return kept;
}

void CAgentSave::WriteMinister(CAIMilitaryMinister& minister, Words& out) {
  out.push_back(minister.planLimit_);
  ProvinceRef(out, minister.rally_);
  TerritoryRef(out, minister.front_);
  out.push_back(minister.decisionPending_);
  // Unlike KeptPlans, empty templates are written here as 0, so each template keeps its position.
  // Their number is not written.
  for (const CAIMilitaryPlan* plan : minister.templates_) AgentRef(out, plan);
  // The candidate count goes before the ids and also bounds the loop, so it must not exceed the
  // slots that exist.
  out.push_back(minister.candidateCount_);
  for (int place = 0; place < minister.candidateCount_; ++place) {
    AgentRef(out, minister.candidates_[static_cast<std::size_t>(place)]);
  }
  out.push_back(static_cast<i32>(minister.channels_.size()));
  for (const int channel : minister.channels_) out.push_back(channel);
  Units(out, minister.units_);
}

// Writes the King's own state after the shared head. The pools, pending flags and targets have no
// length word, so their sizes are part of the layout, whereas the unit, province, holder and claim
// lists are counted.
void CAgentSave::WriteKing(CAIKing& king, Words& out) {
  for (const f32 pool : king.pools_) out.push_back(Bits(pool));
  for (const u8 pending : king.tickPending_) out.push_back(pending);
  for (const i32 target : king.targets) out.push_back(target);
  out.push_back(king.manufactoryPlanPending);
  out.push_back(king.stabilityPlanPending);
  out.push_back(king.boostPlanPending);
  AgentRef(out, king.fleetBuildPlan);
  AgentRef(out, king.armyBuildPlan);
  Units(out, king.armies_);
  Units(out, king.fleets_);
  Provinces(out, king.provinces_);
  // Each holder list is counted but the number of lists is not. A holder is only an id here; its
  // own data belongs to its own record.
  for (const std::vector<CAIAgent*>& holders : king.holders_) {
    out.push_back(static_cast<i32>(holders.size()));
    for (const CAIAgent* holder : holders) AgentRef(out, holder);
  }
  // Claims are written in full, in queue order, since they have no record of their own to refer
  // to. Entries are dereferenced directly, so a queue must not contain null.
  for (const std::vector<CAIBudgetAccount*>& queue : king.queues_) {
    out.push_back(static_cast<i32>(queue.size()));
    for (const CAIBudgetAccount* claim : queue) WriteClaim(*claim, out);
  }
  // The generals come first and then the admirals, each with its own count, so the two groups stay
  // apart.
  for (const std::vector<CAIMinister*>* ministers : {&king.generals_, &king.admirals_}) {
    out.push_back(static_cast<i32>(ministers->size()));
    for (const CAIMinister* minister : *ministers) AgentRef(out, minister);
  }
  out.push_back(static_cast<i32>(king.warTarget));
}

// Writes what all plans share, then the fields of the plan's class. A class that matches no branch
// adds nothing, so a new plan class with state of its own needs a branch here as well as a case in
// MakePlan.
void CAgentSave::WritePlan(CAIPlan& plan, Words& out) {
  out.push_back(Bits(plan.priority_));
  out.push_back(plan.startDate_.year);
  out.push_back(plan.startDate_.month);
  out.push_back(plan.startDate_.day);
  for (const f32 reserve : plan.reserves_) out.push_back(Bits(reserve));
  Units(out, plan.armies_);
  Units(out, plan.fleets_);
  Provinces(out, plan.armyProvinces_);
  Provinces(out, plan.fleetProvinces_);
  // This test stands outside the chain below on purpose of layout: a province plan writes its
  // target and can still match one of the later branches, so the target always precedes the
  // class's own fields.
  if (auto* province = dynamic_cast<CAIProvincePlan*>(&plan)) ProvinceRef(out, province->target_);
  // Military plans write their own fields through WriteFields, and whatever it appends becomes the
  // tail of the record.
  if (auto* military = dynamic_cast<CAIMilitaryPlan*>(&plan)) {
    military->WriteFields(out);
  } else if (auto* transport = dynamic_cast<CAITransport*>(&plan)) {
    out.push_back(static_cast<i32>(transport->path_.size()));
    for (const u32 id : transport->path_) out.push_back(static_cast<i32>(id));
    ProvinceRef(out, transport->seaPoint_);
    out.push_back(transport->loading_);
  } else if (auto* build = dynamic_cast<CAIBuildPlan*>(&plan)) {
    // The three sets follow one another whole, first wanted_, then order_, then quantum_, with no
    // counts between them, so their sizes are fixed by agreement with the reader.
    for (const auto* values : {&build->wanted_, &build->order_, &build->quantum_}) {
      for (const i32 value : *values) out.push_back(value);
    }
    for (const f32 strength : build->strength_) out.push_back(Bits(strength));
    out.push_back(Bits(build->pending_));
    Provinces(out, build->inWork_);
    out.push_back(static_cast<i32>(build->ordered_.size()));
    // Ordered objects are stored as kind and id pairs, so three of them take seven words with the
    // count.
    for (const CObjectId& id : build->ordered_) {
      out.push_back(id.kind);
      out.push_back(static_cast<i32>(id.id));
    }
    Provinces(out, build->candidates_);
  } else if (auto* boost = dynamic_cast<CAIBoostPlan*>(&plan)) {
    out.push_back(Bits(boost->needed_));
  } else if (auto* facility = dynamic_cast<CAIFacilityPlan*>(&plan)) {
    out.push_back(facility->kind_);
    out.push_back(static_cast<i32>(facility->province_));
    out.push_back(Bits(facility->needed_));
    out.push_back(facility->building_);
  } else if (auto* improvement = dynamic_cast<CAIImprovementPlan*>(&plan)) {
    ProvinceRef(out, improvement->province_);
    out.push_back(Bits(improvement->requested_));
    out.push_back(improvement->done_);
  } else if (auto* settlement = dynamic_cast<CAISettlementPlan*>(&plan)) {
    out.push_back(Bits(settlement->moneyNeeded_));
    out.push_back(Bits(settlement->colonistsNeeded_));
    out.push_back(static_cast<i32>(settlement->province_));
  } else if (auto* merchant = dynamic_cast<CAIMerchantPlan*>(&plan)) {
    out.push_back(Bits(merchant->moneyRequested_));
    out.push_back(Bits(merchant->merchantsRequested_));
    out.push_back(static_cast<i32>(merchant->province_));
  } else if (auto* explore = dynamic_cast<CAIExplorePlanBase*>(&plan)) {
    out.push_back(static_cast<i32>(explore->target_));
    // The base class's target is already out, and only the army variety adds one more word. The
    // reader has to know from the plan type whether that word is there.
    if (auto* army = dynamic_cast<CAIArmyExplorePlan*>(&plan)) out.push_back(army->explorerSent_);
  } else if (auto* diplomacy = dynamic_cast<CAIDiplomacyPlan*>(&plan)) {
    WriteDiplomacyPlan(*diplomacy, out);
  }
}

void CAgentSave::Date(Words& out, const CGameDate& date) {
  out.push_back(date.year);
  out.push_back(date.month);
  out.push_back(date.day);
}

void CAgentSave::IdRef(Words& out, const CObjectId& id) {
  out.push_back(id.kind);
  out.push_back(static_cast<i32>(id.id));
}

// Always eight words: three for the country and the two modes, three for the date and two for the
// best peace seen.
void CAgentSave::WriteRelation(const CAIRelationAgent& agent, Words& out) {
  out.push_back(static_cast<i32>(agent.countryId_));
  out.push_back(static_cast<i32>(agent.peaceAnswerMode));
  out.push_back(static_cast<i32>(agent.stance));
  Date(out, agent.lastContact);
  out.push_back(agent.bestPeaceValue);
  out.push_back(agent.bestPeaceScore);
}

// The target and the held diplomats, stored as float bits, open every diplomacy plan. Only the
// four classes tested below add more; the others end after these two words.
void CAgentSave::WriteDiplomacyPlan(const CAIDiplomacyPlan& plan, Words& out) {
  out.push_back(static_cast<i32>(plan.target_));
  out.push_back(Bits(plan.diplomatsHeld_));
  if (const auto* invite = dynamic_cast<const CAIInviteAlliancePlan*>(&plan)) {
    IdRef(out, invite->alliance_);
  } else if (const auto* join = dynamic_cast<const CAIJoinAlliancePlan*>(&plan)) {
    IdRef(out, join->alliance_);
  } else if (const auto* war = dynamic_cast<const CAIDeclareWarPlan*>(&plan)) {
    out.push_back(static_cast<i32>(war->reason_));
    out.push_back(war->retryPending_);
  } else if (const auto* peace = dynamic_cast<const CAIPeacePlan*>(&plan)) {
    WriteTerms(peace->terms_.get(), out);
  }
}

// The leading word says whether an offer follows, so a peace plan without terms costs a single 0
// and the reader knows to stop there.
void CAgentSave::WriteTerms(const CPeaceOffer* terms, Words& out) {
  out.push_back(terms ? 1 : 0);
  if (!terms) return;
  IdRef(out, terms->war);
  for (const i32 word : {static_cast<i32>(terms->from), static_cast<i32>(terms->to), terms->value,
                         static_cast<i32>(terms->provinceCount), terms->colonies}) {
    out.push_back(word);
  }
  // All entries of both arrays are written, whatever provinceCount says. That keeps the cash and
  // the flags at the same distance from the start, and leaves the count to say how many entries
  // matter.
  for (const u32 province : terms->provinces) out.push_back(static_cast<i32>(province));
  for (const u32 owner : terms->newOwners) out.push_back(static_cast<i32>(owner));
  out.push_back(Bits(terms->cash));
  for (const u8 flag : {terms->demanding, terms->separateFrom, terms->separateTo, terms->isBetter, terms->annexation,
                        terms->religion}) {
    out.push_back(flag);
  }
}

// Turns a plan type into a new plan of the matching class, or null for a type with no case. This
// switch decides both which plans can be recreated and, through KindOf, which are recorded at all,
// so a number must keep its meaning for as long as stored records use it. The plan is constructed
// even for a probe, with whatever king was passed, so every constructor named here has to cope
// with the null king that KindOf passes.
CAIPlan* CAgentSave::MakePlan(int type, CAIKing* king, bool probe) {
  std::unique_ptr<CAIPlan> plan;
  switch (type) {
    case 2: plan = std::make_unique<CAILandAttackPlan>(king); break;
    case 3: plan = std::make_unique<CAINavalAttackPlan>(king); break;
    case 6: plan = std::make_unique<CAITransport>(king); break;
    case 7: plan = std::make_unique<CAIBuildArmyPlan>(king); break;
    case 8: plan = std::make_unique<CAIBuildFleetPlan>(king); break;
    case 11: plan = std::make_unique<CAIConquestPlan>(king); break;
    case 12: plan = std::make_unique<CAIDefencePlan>(king); break;
    case 14: plan = std::make_unique<CAIBreakBlockadePlan>(king); break;
    case 15: plan = std::make_unique<CAIBlockadePlan>(king); break;
    case 16: plan = std::make_unique<CAIInvasionPlan>(king); break;
    case 17: plan = std::make_unique<CAIGarrisonPlan>(king); break;
    case 18: plan = std::make_unique<CAIBoostStabilityPlan>(king); break;
    case 19: plan = std::make_unique<CAIBoostTradePlan>(king); break;
    case 20: plan = std::make_unique<CAIBoostProductionPlan>(king); break;
    case 21: plan = std::make_unique<CAIBoostLandTechPlan>(king); break;
    case 22: plan = std::make_unique<CAIBoostNavalTechPlan>(king); break;
    case 23: plan = std::make_unique<CAIColonistPlan>(king); break;
    case 24: plan = std::make_unique<CAIMerchantPlan>(king); break;
    case 25: plan = std::make_unique<CAITraderPlan>(king); break;
    case 26: plan = std::make_unique<CAIFacilityPlan>(king); break;
    case 50: plan = std::make_unique<CAISeaExplorePlan>(king); break;
    case 51: plan = std::make_unique<CAILandExplorePlan>(king); break;
    case 52: plan = std::make_unique<CAINativePlan>(king); break;
    case 27: plan = std::make_unique<CAIDeclareWarPlan>(king); break;
    case 28: plan = std::make_unique<CAIRoyalMarriagePlan>(king); break;
    case 29: plan = std::make_unique<CAIVassalisationPlan>(king); break;
    case 31: plan = std::make_unique<CAIBreakVassalagePlan>(king); break;
    case 32: plan = std::make_unique<CAIAnnexationPlan>(king); break;
    case 33: plan = std::make_unique<CAIShareExplorationPlan>(king); break;
    case 34: plan = std::make_unique<CAIRefuseTradePlan>(king); break;
    case 35: plan = std::make_unique<CAIAllowTradePlan>(king); break;
    case 41: plan = std::make_unique<CAILeaveAlliancePlan>(king); break;
    case 45: plan = std::make_unique<CAIGiftPlan>(king); break;
    case 46: plan = std::make_unique<CAIPeacePlan>(king); break;
    case 47: plan = std::make_unique<CAIInviteAlliancePlan>(king); break;
    case 48: plan = std::make_unique<CAIJoinAlliancePlan>(king); break;
    case 49: plan = std::make_unique<CAIMilitaryAlliancePlan>(king); break;
    case 53: plan = std::make_unique<CAIBuildBailiffPlan>(king); break;
    case 54: plan = std::make_unique<CAIBuildCityRightsPlan>(king); break;
    case 55: plan = std::make_unique<CAIBuildCourthousePlan>(king); break;
    case 56: plan = std::make_unique<CAIBuildFortressPlan>(king); break;
    case 57: plan = std::make_unique<CAIBuildBarrackPlan>(king); break;
    case 58: plan = std::make_unique<CAIBuildShipyardPlan>(king); break;
    default: return nullptr;
  }
  // The probe's answer is only a non-null marker and must never be dereferenced or deleted. The
  // plan just built is destroyed on return by the unique_ptr.
  if (probe) return reinterpret_cast<CAIPlan*>(1);
  // Ownership passes to the caller, which must delete the plan or hand it to an owner.
  return plan.release();
}

}  // namespace qz

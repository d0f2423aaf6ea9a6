#include "ai/king/KingSave.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "ai/agents/AIChannels.h"
#include "ai/colonies/AIColonialAgent.h"
#include "ai/colonies/AIExplorePlans.h"
#include "ai/colonies/AIMerchantAgent.h"
#include "ai/colonies/AISettlementPlans.h"
#include "ai/diplomacy/AIDiplomacyPlan.h"
#include "ai/diplomacy/AIDiplomat.h"
#include "ai/diplomacy/AIRelationAgent.h"
#include "ai/economy/AIBuilder.h"
#include "ai/military/AIDefencePlan.h"
#include "ai/military/AILandPlans.h"
#include "ai/military/AINavalPlans.h"
#include "ai/king/AIKing.h"
#include "ai/king/AIPlayer.h"
#include "ai/military/AIAdmiral.h"
#include "ai/military/AIGeneral.h"
#include "ai/military/AIMilitaryPlan.h"
#include "country/province/Territory.h"
#include "ai/plans/AIBoostPlans.h"
#include "ai/plans/AIBuildPlan.h"
#include "ai/plans/AIImprovementPlans.h"
#include "ai/plans/AITransport.h"
#include "core/base/Diagnostics.h"
#include "core/events/EventHeap.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/KeywordTable.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/Token.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/object/CountryTable.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/BlockValues.h"

namespace qz {
namespace {

constexpr u32 kFirstCountry = 1;
constexpr u32 kLastCountry = 98;
// The kinds an agent record names besides the plan types 0 to 58.
constexpr i32 kKingKind = 1000;
constexpr i32 kBuilderKind = 1001;
constexpr i32 kColonialKind = 1002;
constexpr i32 kMerchantKind = 1003;
constexpr i32 kDiplomatKind = 1004;
constexpr i32 kRelationKind = 1005;
constexpr i32 kGeneralKind = 1006;
constexpr i32 kWarFrontGeneralKind = 1007;
constexpr i32 kAdmiralKind = 1008;
// More words than any record of a sound save needs: a hostile count stops.
constexpr i32 kMostListed = 100000;

using Words = std::vector<i32>;

struct SavedBlock {
  bool present = false;
  bool hasStream = false;
  u32 stream = 0;
  u32 counter = 0;
  std::vector<Words> agents;
  std::vector<Words> events;
  std::vector<Words> units;
  std::vector<Words> lands;
  std::vector<Words> channels;
};

SavedBlock& Pending() {
  static SavedBlock block;
  return block;
}

i32 Bits(f32 value) { return std::bit_cast<i32>(value); }

// Reads one record's words in order; a word past the end, or one out of its
// range, fails the reader for good.
class CWordReader {
 public:
  explicit CWordReader(const Words& words) : words_(words) {}
  bool Ok() const { return ok_; }
  bool AtEnd() const { return at_ >= words_.size(); }
  i32 Int(i32 low = std::numeric_limits<i32>::min(), i32 high = std::numeric_limits<i32>::max()) {
    if (!ok_ || at_ >= words_.size() || words_[at_] < low || words_[at_] > high) {
      ok_ = false;
      return low > 0 ? low : (high < 0 ? high : 0);
    }
    return words_[at_++];
  }
  // A finite float.
  f32 Float() {
    const f32 value = std::bit_cast<f32>(Int());
    if (std::isfinite(value)) return value;
    ok_ = false;
    return 0.0f;
  }
  i32 Count() { return Int(0, std::min<i32>(kMostListed, static_cast<i32>(words_.size()))); }
  // The words and the position, for a reader of a kind's own fields.
  const Words& All() const { return words_; }
  std::size_t Position() const { return at_; }
  void MoveTo(std::size_t at) { at_ = std::min(at, words_.size()); }
  void Fail() { ok_ = false; }

 private:
  const Words& words_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

const char* KeyText(const CStatementReader& reader) {
  if (reader.KeyId() == tok::kString) return reader.Key().text;
  const char* text = KeywordText(reader.KeyId());
  return text ? text : "";
}

CListNode* WordsNode(const Words& words) {
  auto* list = new CListNode;
  for (const i32 word : words) list->Add(new CIntegerNode(word));
  return list;
}

CValuePair* Pair(const char* key, CValueNode* value) { return new CValuePair(new CIdentifierNode(key), value); }

CAIPlayer* ComputerCountry(u32 id) { return dynamic_cast<CAIPlayer*>(GetCountry(id)); }

template <class F>
void EachUnitOf(CCountry& country, F&& f) {
  for (CTypedPtrList<CNamedObject>* list : {&country.units, &country.unitsUnderConstruction}) {
    list->Each([&](CNamedObject* object) {
      if (auto* unit = dynamic_cast<CUnit*>(object)) f(*unit);
    });
  }
}

}  // namespace

// The one class that reads and writes the agents' private fields.
class CAgentSave {
 public:
  // --- writing ---------------------------------------------------------------------
  static i32 KindOf(CAIAgent& agent) {
    if (agent.IsKing()) return kKingKind;
    if (dynamic_cast<CAIBuilder*>(&agent)) return kBuilderKind;
    if (dynamic_cast<CAIColonialAgent*>(&agent)) return kColonialKind;
    if (dynamic_cast<CAIMerchantAgent*>(&agent)) return kMerchantKind;
    if (dynamic_cast<CAIDiplomat*>(&agent)) return kDiplomatKind;
    if (dynamic_cast<CAIRelationAgent*>(&agent)) return kRelationKind;
    if (const auto* minister = dynamic_cast<const CAIMilitaryMinister*>(&agent)) {
      if (minister->IsAdmiral()) return kAdmiralKind;
      return minister->IsWarFrontGeneral() ? kWarFrontGeneralKind : kGeneralKind;
    }
    CAIPlan* plan = agent.AsPlan();
    if (!plan || !MakePlan(plan->GetPlanType(), nullptr, true)) return -1;
    // A military plan's type is only taken from a military plan (another
    // class may answer the same type).
    const bool military = CAIMilitaryPlan::KindOfType(plan->GetPlanType()) >= 0 || plan->GetPlanType() == 17;
    if (military && !dynamic_cast<CAIMilitaryPlan*>(plan)) return -1;
    return plan->GetPlanType();
  }

  static void AgentRef(Words& out, const CAIAgent* agent) { out.push_back(agent ? static_cast<i32>(agent->GetId().id) : 0); }
  static void UnitRef(Words& out, const CUnit* unit) {
    out.push_back(unit ? unit->GetId().kind : 0);
    out.push_back(unit ? static_cast<i32>(unit->GetId().id) : 0);
  }
  static void Units(Words& out, const std::vector<CUnit*>& units) {
    out.push_back(static_cast<i32>(units.size()));
    for (const CUnit* unit : units) UnitRef(out, unit);
  }
  static void ProvinceRef(Words& out, const CProvince* province) {
    out.push_back(province ? static_cast<i32>(province->provinceId) : 0);
  }
  static void Provinces(Words& out, const std::vector<CProvince*>& provinces) {
    out.push_back(static_cast<i32>(provinces.size()));
    for (const CProvince* province : provinces) ProvinceRef(out, province);
  }

  static Words WriteAgent(CAIAgent& agent, i32 kind) {
    Words out;
    AgentRef(out, &agent);
    out.push_back(kind);
    out.push_back(agent.GetCountry() ? static_cast<i32>(agent.GetCountry()->GetCountryId()) : 0);
    AgentRef(out, agent.parent_);
    out.push_back(agent.started_ | agent.cancelled_ << 1 | agent.finished_ << 2);
    std::vector<CAIAgent*> children;
    for (CAIAgent* child : agent.children_) {
      if (KindOf(*child) >= 0) children.push_back(child);
    }
    out.push_back(static_cast<i32>(children.size()));
    for (CAIAgent* child : children) AgentRef(out, child);
    Units(out, agent.rejected_);
    if (agent.IsKing()) {
      WriteKing(static_cast<CAIKing&>(agent), out);
    } else if (CAIPlan* plan = agent.AsPlan()) {
      WritePlan(*plan, out);
    } else if (auto* minister = dynamic_cast<CAIMilitaryMinister*>(&agent)) {
      WriteMinister(*minister, out);
    } else if (auto* colonial = dynamic_cast<CAIColonialAgent*>(&agent)) {
      for (const std::vector<u32>& ids : colonial->lists_) {
        out.push_back(static_cast<i32>(ids.size()));
        for (const u32 id : ids) out.push_back(static_cast<i32>(id));
      }
    } else if (auto* relation = dynamic_cast<CAIRelationAgent*>(&agent)) {
      WriteRelation(*relation, out);
    }
    return out;
  }

  static void WriteClaim(const CAIBudgetAccount& claim, Words& out) {
    AgentRef(out, claim.owner);
    out.push_back(Bits(claim.GetAmount()));
    if (const auto* army = dynamic_cast<const CAIArmyAccount*>(&claim)) {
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

  // A territory by one of its provinces: the loaded game groups the same
  // provinces again.
  static void TerritoryRef(Words& out, const CTerritory* territory) {
    out.push_back(territory && !territory->provinces.empty() && territory->provinces.front()
                      ? static_cast<i32>(territory->provinces.front()->provinceId)
                      : 0);
  }

  // The plans a minister keeps beside its children: its templates and the
  // candidates waiting for its decision.
  static std::vector<CAIAgent*> KeptPlans(CAIAgent& agent) {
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

  static void WriteMinister(CAIMilitaryMinister& minister, Words& out) {
    out.push_back(minister.planLimit_);
    ProvinceRef(out, minister.rally_);
    TerritoryRef(out, minister.front_);
    out.push_back(minister.decisionPending_);
    for (const CAIMilitaryPlan* plan : minister.templates_) AgentRef(out, plan);
    out.push_back(minister.candidateCount_);
    for (int place = 0; place < minister.candidateCount_; ++place) {
      AgentRef(out, minister.candidates_[static_cast<std::size_t>(place)]);
    }
    out.push_back(static_cast<i32>(minister.channels_.size()));
    for (const int channel : minister.channels_) out.push_back(channel);
    Units(out, minister.units_);
  }

  static void WriteKing(CAIKing& king, Words& out) {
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
    for (const std::vector<CAIAgent*>& holders : king.holders_) {
      out.push_back(static_cast<i32>(holders.size()));
      for (const CAIAgent* holder : holders) AgentRef(out, holder);
    }
    for (const std::vector<CAIBudgetAccount*>& queue : king.queues_) {
      out.push_back(static_cast<i32>(queue.size()));
      for (const CAIBudgetAccount* claim : queue) WriteClaim(*claim, out);
    }
    for (const std::vector<CAIMinister*>* ministers : {&king.generals_, &king.admirals_}) {
      out.push_back(static_cast<i32>(ministers->size()));
      for (const CAIMinister* minister : *ministers) AgentRef(out, minister);
    }
  }

  static void WritePlan(CAIPlan& plan, Words& out) {
    out.push_back(Bits(plan.priority_));
    out.push_back(plan.startDate_.year);
    out.push_back(plan.startDate_.month);
    out.push_back(plan.startDate_.day);
    for (const f32 reserve : plan.reserves_) out.push_back(Bits(reserve));
    Units(out, plan.armies_);
    Units(out, plan.fleets_);
    Provinces(out, plan.armyProvinces_);
    Provinces(out, plan.fleetProvinces_);
    if (auto* province = dynamic_cast<CAIProvincePlan*>(&plan)) ProvinceRef(out, province->target_);
    if (auto* military = dynamic_cast<CAIMilitaryPlan*>(&plan)) {
      military->WriteFields(out);
    } else if (auto* transport = dynamic_cast<CAITransport*>(&plan)) {
      out.push_back(static_cast<i32>(transport->path_.size()));
      for (const u32 id : transport->path_) out.push_back(static_cast<i32>(id));
      ProvinceRef(out, transport->seaPoint_);
      out.push_back(transport->loading_);
    } else if (auto* build = dynamic_cast<CAIBuildPlan*>(&plan)) {
      for (const auto* values : {&build->wanted_, &build->order_, &build->quantum_}) {
        for (const i32 value : *values) out.push_back(value);
      }
      for (const f32 strength : build->strength_) out.push_back(Bits(strength));
      out.push_back(Bits(build->pending_));
      Provinces(out, build->inWork_);
      out.push_back(static_cast<i32>(build->ordered_.size()));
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
      if (auto* army = dynamic_cast<CAIArmyExplorePlan*>(&plan)) out.push_back(army->explorerSent_);
    } else if (auto* diplomacy = dynamic_cast<CAIDiplomacyPlan*>(&plan)) {
      WriteDiplomacyPlan(*diplomacy, out);
    }
  }

  static void Date(Words& out, const CGameDate& date) {
    out.push_back(date.year);
    out.push_back(date.month);
    out.push_back(date.day);
  }
  static void IdRef(Words& out, const CObjectId& id) {
    out.push_back(id.kind);
    out.push_back(static_cast<i32>(id.id));
  }

  // What a relation agent remembers of its country: the reason of its war
  // on it, the last proposal made to it, the best peace it was offered.
  static void WriteRelation(const CAIRelationAgent& agent, Words& out) {
    out.push_back(static_cast<i32>(agent.countryId_));
    out.push_back(static_cast<i32>(agent.peaceAnswerMode));
    out.push_back(static_cast<i32>(agent.stance));
    Date(out, agent.lastContact);
    out.push_back(agent.bestPeaceValue);
    out.push_back(agent.bestPeaceScore);
  }

  static void WriteDiplomacyPlan(const CAIDiplomacyPlan& plan, Words& out) {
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

  static void WriteTerms(const CPeaceOffer* terms, Words& out) {
    out.push_back(terms ? 1 : 0);
    if (!terms) return;
    IdRef(out, terms->war);
    for (const i32 word : {static_cast<i32>(terms->from), static_cast<i32>(terms->to), terms->value,
                           static_cast<i32>(terms->provinceCount), terms->colonies}) {
      out.push_back(word);
    }
    for (const u32 province : terms->provinces) out.push_back(static_cast<i32>(province));
    for (const u32 owner : terms->newOwners) out.push_back(static_cast<i32>(owner));
    out.push_back(Bits(terms->cash));
    for (const u8 flag : {terms->demanding, terms->separateFrom, terms->separateTo, terms->isBetter, terms->annexation,
                          terms->religion}) {
      out.push_back(flag);
    }
  }

  // A plan of a type the save knows, made for the King (null: none); with
  // `probe` only whether the type is known (nothing is made).
  static CAIPlan* MakePlan(int type, CAIKing* king, bool probe = false) {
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
    if (probe) return reinterpret_cast<CAIPlan*>(1);
    return plan.release();
  }

  // --- reading -----------------------------------------------------------------------
  struct Made {
    CAIAgent* agent = nullptr;
    CAIKing* king = nullptr;
    const Words* words = nullptr;
    u32 parentId = 0;
  };

  explicit CAgentSave(const SavedBlock& block) : block_(block) {}

  CAIAgent* AgentOf(u32 id, const CCountry* country) const {
    const auto at = made_.find(id);
    if (at == made_.end() || !at->second.agent) return nullptr;
    return country && at->second.agent->GetCountry() != country ? nullptr : at->second.agent;
  }
  CAIAgent* ReadAgent(CWordReader& in, const CCountry* country) {
    const i32 id = in.Int(0);
    if (id == 0) return nullptr;
    CAIAgent* agent = AgentOf(static_cast<u32>(id), country);
    if (!agent) DebugTrace("ai: agent #%d named in the save is not there\n", id);
    return agent;
  }
  static CUnit* ReadUnit(CWordReader& in) {
    const i32 kind = in.Int(0, 0xFFFF);
    const i32 id = in.Int(0);
    CUnit* unit = in.Ok() ? UnitOfId(CObjectId(static_cast<u16>(kind), static_cast<u32>(id))) : nullptr;
    if (!unit && in.Ok()) DebugTrace("ai: unit {%d, %d} named in the save is not there\n", kind, id);
    return unit;
  }
  static void ReadUnits(CWordReader& in, std::vector<CUnit*>& into) {
    into.clear();
    const i32 count = in.Count();
    for (i32 i = 0; i < count && in.Ok(); ++i) {
      CUnit* unit = ReadUnit(in);
      if (unit && std::find(into.begin(), into.end(), unit) == into.end()) into.push_back(unit);
    }
  }
  static CProvince* ReadProvince(CWordReader& in) {
    const i32 id = in.Int(0, static_cast<i32>(kLastMapProvince));
    return in.Ok() && id != 0 && ProvinceTable().HasRecords() ? &GetProvince(static_cast<u32>(id)) : nullptr;
  }
  static void ReadProvinces(CWordReader& in, std::vector<CProvince*>& into) {
    into.clear();
    const i32 count = in.Count();
    for (i32 i = 0; i < count && in.Ok(); ++i) {
      // As saved, a repeat too: a build plan offered one province twice
      // holds it twice, and the game read back must go on as it would.
      if (CProvince* province = ReadProvince(in)) into.push_back(province);
    }
  }

  // Makes every agent a record names, under the number it had. False when
  // the block cannot be taken up at all.
  bool MakeAgents() {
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

  // Links each agent under its parent; an agent whose line of parents does
  // not reach its own King within the tree goes.
  void LinkTree() {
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

  static bool IsKingsRelationAgent(const CAIAgent& king, const CAIAgent& child) {
    return king.IsKing() && dynamic_cast<const CAIRelationAgent*>(&child) && child.parent_ &&
           child.parent_->parent_ == &king;
  }

  void ReadHead(CAIAgent& agent, CWordReader& in) {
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

  void ReadClaim(CAIKing& king, u32 resource, CWordReader& in) {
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

  void ReadKing(CAIKing& king, CWordReader& in) {
    // Its relation agents are named again as they are read.
    king.relationAgents_.fill(nullptr);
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
  }

  // The minister's fields; the templates and candidates it names must be its
  // own (attached to it), each once.
  void ReadMinister(CAIMilitaryMinister& minister, CWordReader& in, std::vector<CAIAgent*>* kept) {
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

  void ReadPlan(CAIPlan& plan, CAIKing& king, CWordReader& in) {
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

  static void ReadColonial(CAIColonialAgent& agent, CWordReader& in) {
    for (std::vector<u32>& ids : agent.lists_) {
      ids.clear();
      const i32 count = in.Count();
      for (i32 i = 0; i < count && in.Ok(); ++i) {
        const i32 id = in.Int(1, static_cast<i32>(kLastMapProvince));
        // A list never holds a province twice.
        if (in.Ok() && std::find(ids.begin(), ids.end(), static_cast<u32>(id)) == ids.end()) {
          ids.push_back(static_cast<u32>(id));
        }
      }
    }
  }

  static CGameDate ReadDate(CWordReader& in) {
    const i32 year = in.Int(-100000, 100000);
    const i32 month = in.Int(-1000, 1000);
    const i32 day = in.Int(-1000, 1000);
    return CGameDate(day, month, year);
  }
  static CObjectId ReadId(CWordReader& in) {
    const i32 kind = in.Int(0, 0xFFFF);
    const i32 id = in.Int(0);
    return in.Ok() ? CObjectId(static_cast<u16>(kind), static_cast<u32>(id)) : CObjectId{};
  }
  // A war reason the game does not know is read as none.
  static u32 ReadReason(CWordReader& in) {
    const u32 reason = static_cast<u32>(in.Int(0, 0xFF));
    if (reason == war_reason::kNone || reason == war_reason::kHistoricalClaim || reason == war_reason::kOrdinary ||
        reason == war_reason::kRebelArmy) {
      return reason;
    }
    DebugTrace("ai: an unknown war reason %u read as none\n", reason);
    return war_reason::kNone;
  }

  // The King's table names the agent under its country; a second agent
  // for the same country stays out of it.
  static void ReadRelation(CAIRelationAgent& agent, CAIKing& king, CWordReader& in) {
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

  static void ReadDiplomacyPlan(CAIDiplomacyPlan& plan, CWordReader& in) {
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

  static std::unique_ptr<CPeaceOffer> ReadTerms(CWordReader& in) {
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

  void FillAgents() {
    // Parents before children, so that a plan's holder is its root's.
    std::vector<CAIAgent*> order;
    for (auto& [id, made] : made_) {
      if (made.agent->IsKing()) order.push_back(made.agent);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
      const Made& made = made_.at(order[i]->GetId().id);
      CWordReader in(*made.words);
      ReadHead(*order[i], in);
      for (CAIAgent* child : order[i]->children_) order.push_back(child);
      // A minister's templates and candidates hang under it without being
      // its children.
      if (auto* minister = dynamic_cast<CAIMilitaryMinister*>(order[i])) {
        std::vector<CAIAgent*> kept;
        ReadMinister(*minister, in, &kept);
        for (CAIAgent* plan : kept) {
          if (std::find(order.begin(), order.end(), plan) == order.end()) order.push_back(plan);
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
      if (!made.agent->IsKing() && std::find(order.begin(), order.end(), made.agent) == order.end()) {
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

  void ReadUnitLinks() {
    // The records are the whole truth: what the loaded game's start may
    // have handed its idle Kings goes first.
    for (u32 country = kFirstCountry; country <= kLastCountry; ++country) {
      if (CCountry* owner = GetCountry(country)) {
        EachUnitOf(*owner, [](CUnit& unit) {
          unit.SetAgent(nullptr);
          unit.rejectedBy.clear();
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
      unit->rejectedBy.clear();
      const i32 count = in.Count();
      for (i32 i = 0; i < count && in.Ok(); ++i) {
        CAIAgent* by = ReadAgent(in, nullptr);
        if (by && std::find(unit->rejectedBy.begin(), unit->rejectedBy.end(), by) == unit->rejectedBy.end()) {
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

  // A unit stays in an agent's list only when its agent lists it there,
  // and among an agent's refused units only when it names that agent: a
  // hostile file cannot leave a list holding a unit that no deletion would
  // take out of it.
  void CheckUnitLinks() {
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
        return std::find(unit->rejectedBy.begin(), unit->rejectedBy.end(), &agent) == unit->rejectedBy.end();
      });
      dropped += static_cast<u32>(before - agent.rejected_.size());
    }
    for (u32 country = kFirstCountry; country <= kLastCountry; ++country) {
      CCountry* owner = GetCountry(country);
      if (!owner) continue;
      EachUnitOf(*owner, [&](CUnit& unit) {
        const std::size_t before = unit.rejectedBy.size();
        std::erase_if(unit.rejectedBy, [&](const CAIAgent* agent) { return !agent->HasRejected(unit); });
        dropped += static_cast<u32>(before - unit.rejectedBy.size());
      });
    }
    if (dropped != 0) DebugTrace("ai: %u unit links of the save that do not agree dropped\n", dropped);
  }

  void ReadChannels() {
    for (const Words& words : block_.channels) {
      CWordReader in(words);
      const i32 channel = in.Int(0, kAIChannelCount - 1);
      while (in.Ok() && !in.AtEnd()) {
        if (CAIAgent* agent = ReadAgent(in, nullptr)) Subscribe(*agent, channel, false);
      }
    }
  }

  void ReadEvents() {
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

 private:
  const SavedBlock& block_;
  std::map<u32, Made> made_;
};

// --- the block -----------------------------------------------------------------------------

int WriteComputerPlayers(const SectionEmit& emit) {
  bool any = false;
  for (u32 id = kFirstCountry; id <= kLastCountry && !any; ++id) {
    const CAIPlayer* player = ComputerCountry(id);
    any = player && player->King();
  }
  if (!any) return 0;
  auto* list = new CListNode;
  // The stream's state as the bits of a signed number: the format has no other.
  list->Add(new CValuePair(kw::value, new CIntegerNode(static_cast<i32>(AIRand().State()))));
  list->Add(Pair("agents", new CIntegerNode(static_cast<i32>(AgentIdCounter()))));
  std::vector<CAIAgent*> written;
  for (u32 id = kFirstCountry; id <= kLastCountry; ++id) {
    CAIPlayer* player = ComputerCountry(id);
    if (!player || !player->King()) continue;
    std::vector<CAIAgent*> tree{player->King()};
    for (std::size_t i = 0; i < tree.size(); ++i) {
      CAIAgent* agent = tree[i];
      const i32 kind = CAgentSave::KindOf(*agent);
      if (kind < 0) continue;
      written.push_back(agent);
      list->Add(Pair("agent", WordsNode(CAgentSave::WriteAgent(*agent, kind))));
      for (CAIAgent* child : agent->Children()) tree.push_back(child);
      for (CAIAgent* plan : CAgentSave::KeptPlans(*agent)) tree.push_back(plan);
    }
  }
  const auto isWritten = [&written](const CAIAgent* agent) {
    return agent && std::find(written.begin(), written.end(), agent) != written.end();
  };
  GetScheduler().ForEachAgentEvent([&](CQZEvent& event) {
    const CObjectId& receiver = event.GetBody()->receiver;
    if (receiver.kind != IdKind::kAgent || receiver.id == 0) return;
    const CGameDate& due = event.GetBody()->due;
    i32 value = 0;
    if (const auto* tick = dynamic_cast<const CAITickEvent*>(&event)) {
      value = static_cast<i32>(tick->TickPayload());
    } else if (const CAIResourceTickBody* body = BodyOf<CAIResourceTickBody>(event)) {
      value = static_cast<i32>(body->resource);
    }
    list->Add(Pair("event", WordsNode({static_cast<i32>(event.GetType()), static_cast<i32>(receiver.id), due.year,
                                        due.month, due.day, value})));
  });
  for (u32 id = kFirstCountry; id <= kLastCountry; ++id) {
    CCountry* country = GetCountry(id);
    if (!country) continue;
    EachUnitOf(*country, [&](CUnit& unit) {
      if (!isWritten(unit.GetAgent()) && unit.rejectedBy.empty()) return;
      Words words;
      CAgentSave::UnitRef(words, &unit);
      CAgentSave::AgentRef(words, isWritten(unit.GetAgent()) ? unit.GetAgent() : nullptr);
      std::vector<CAIAgent*> by;
      for (CAIAgent* agent : unit.rejectedBy) {
        if (isWritten(agent)) by.push_back(agent);
      }
      words.push_back(static_cast<i32>(by.size()));
      for (const CAIAgent* agent : by) CAgentSave::AgentRef(words, agent);
      list->Add(Pair("unit", WordsNode(words)));
    });
  }
  if (ProvinceTable().HasRecords()) {
    Words lands;
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      const CProvince& province = GetProvince(id);
      if (!isWritten(province.agent)) continue;
      lands.push_back(static_cast<i32>(id));
      CAgentSave::AgentRef(lands, province.agent);
    }
    if (!lands.empty()) list->Add(Pair("land", WordsNode(lands)));
  }
  for (int channel = 0; channel < kAIChannelCount; ++channel) {
    Words words{channel};
    for (const CAIAgent* agent : ChannelListeners(channel)) {
      if (isWritten(agent)) CAgentSave::AgentRef(words, agent);
    }
    if (words.size() > 1) list->Add(Pair("channel", WordsNode(words)));
  }
  return emit(list);
}

int ReadComputerPlayers(CStatementReader& reader) {
  SavedBlock fresh;
  fresh.present = true;
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) break;
    if (next < 0) return -1;
    const std::string_view key = KeyText(reader);
    if (key == "value" || key == "agents") {
      i32 number = 0;
      if (ReadNumberValue(reader, number)) {
        if (key == "value") {
          fresh.hasStream = true;
          fresh.stream = static_cast<u32>(number);
        } else {
          fresh.counter = number > 0 ? static_cast<u32>(number) : 0;
        }
      }
      continue;
    }
    std::vector<Words>* into = key == "agent"     ? &fresh.agents
                               : key == "event"   ? &fresh.events
                               : key == "unit"    ? &fresh.units
                               : key == "land"    ? &fresh.lands
                               : key == "channel" ? &fresh.channels
                                                  : nullptr;
    if (!reader.ValueIsBlock()) continue;
    if (!into) {
      if (reader.SkipBlock() != 0) return -1;
      continue;
    }
    CPtrList values;
    if (reader.ReadIntList(values) != 0) return -1;
    Words words;
    for (CListCell* cell = values.GetFirst(); cell; cell = cell->next) words.push_back(ListValueToInt(cell->value));
    into->push_back(std::move(words));
  }
  Pending() = std::move(fresh);
  return 0;
}

bool SavedKingsPending() { return Pending().present; }

void ForgetSavedKings() { Pending() = SavedBlock{}; }

bool TakeUpSavedKings() {
  if (!Pending().present) return false;
  const SavedBlock block = std::move(Pending());
  Pending() = SavedBlock{};
  CAgentSave save(block);
  save.MakeAgents();
  save.LinkTree();
  save.FillAgents();
  save.ReadUnitLinks();
  save.CheckUnitLinks();
  save.ReadChannels();
  save.ReadEvents();
  // The save's numbers and stream go on; a King it did not name takes a
  // number after them and starts afresh.
  SetAgentIdCounter(std::max(block.counter, AgentIdCounter()));
  if (block.hasStream) AIRand().Seed(block.stream);
  MarkAIStreamSeeded();
  for (u32 id = kFirstCountry; id <= kLastCountry; ++id) {
    CAIPlayer* player = ComputerCountry(id);
    CAIKing* king = player ? player->King() : nullptr;
    if (!king || king->GetId().id != 0) continue;
    king->AssignNewId();
    king->Start();
  }
  return true;
}

}  // namespace qz

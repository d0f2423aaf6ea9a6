#include "ai/agents/AIAgent.h"
#include "ai/agents/AIChannels.h"
#include "ai/economy/AIBuilder.h"
#include "ai/economy/KingEconomy.h"
#include "ai/king/AIKing.h"
#include "core/objects/IdSpace.h"
#include "country/handlers/UnitLifeHooks.h"
#include "country/object/CountryHooks.h"
#include "country/object/Country.h"
#include "military/units/Unit.h"

namespace qz {
namespace {

void RunTickStep(CAIKing& king, int step) {
  switch (step) {
    case 1: SetBudget(king); break;
    case 3: SetMilitaryTargets(king); break;
    case 4: KeepBuildPlans(king); break;
    case 5: SetTolerance(king); break;
    case 7: DisbandOneUnit(king); break;
    default: break;
  }
}

// A unit ordered by a plan is that plan's from the start: only an agent of
// the unit's own country takes it.
void SetUnitAgent(CNamedObject* object, const CObjectId& agentId) {
  auto* unit = dynamic_cast<CUnit*>(object);
  CReceiverIdHolder* holder = agentId.kind == IdKind::kAgent ? FindReceiver(agentId) : nullptr;
  auto* agent = holder ? dynamic_cast<CAIAgent*>(holder->GetOwner()) : nullptr;
  if (!unit || !agent || !agent->IsStarted() || !agent->GetCountry()) return;
  if (agent->GetCountry()->GetCountryId() != unit->GetOwnerId()) return;
  CAIAgent::SetUnitAgent(*unit, agent);
}

// The plan that ordered a unit hears that its construction was cancelled.
void ConstructionCancelled(CNamedObject* object) {
  auto* unit = dynamic_cast<CUnit*>(object);
  if (!unit) return;
  NotifyUnitAgents(unit->IsNaval() ? ai_channel::kBuildCancelled + 1 : ai_channel::kBuildCancelled, *unit);
  // The unit goes now: no agent keeps it.
  CAIAgent::SetUnitAgent(*unit, nullptr);
}

void StartBuilder(CAIKing& king) {
  auto* builder = new CAIBuilder(king);
  builder->SetParent(&king);
  king.AddChild(builder);
  builder->Start();
}

}  // namespace

void InstallKingEconomy() {
  AIKingParts& parts = GetAIKingParts();
  parts.tickStep = &RunTickStep;
  parts.considerManufactory = &ConsiderManufactory;
  parts.startBuilder = &StartBuilder;
  parts.makeArmyBuildPlan = &MakeArmyBuildPlan;
  GetUnitLifeHooks().setUnitAgent = &SetUnitAgent;
  GetCountryHooks().unitConstructionCancelled = &ConstructionCancelled;
}

}  // namespace qz

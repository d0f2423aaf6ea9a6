#include "ai/AIInstaller.h"

#include "ai/agents/AIAgent.h"
#include "ai/agents/AIChannels.h"
#include "ai/colonies/ColoniesInstaller.h"
#include "ai/diplomacy/DiplomacyInstaller.h"
#include "ai/economy/KingEconomy.h"
#include "ai/king/KingInstaller.h"
#include "ai/king/KingSave.h"
#include "ai/military/MilitaryInstaller.h"
#include "ai/rules/FixedRules.h"
#include "core/events/AgentNotices.h"
#include "core/events/Router.h"
#include "country/handlers/UnitLifeHooks.h"
#include "country/object/Country.h"
#include "country/province/Territory.h"
#include "game/GameStartHooks.h"
#include "military/leaders/LeaderManager.h"
#include "military/servers/UnitRequests.h"
#include "military/servers/UnitServer.h"
#include "military/units/NavalUnit.h"
#include "military/units/Unit.h"
#include "military/units/UnitHooks.h"
#include "world/provinces/ProvinceServices.h"

namespace qz {
namespace {

u32 AgentCountryId(const CCountry* country) { return country ? country->GetCountryId() : 0; }

bool IsOneValueChannel(int channel) {
  return channel == ai_channel::kReligion || channel == ai_channel::kSiege || channel == ai_channel::kArmyOrdered;
}

void TellChannel(int channel, u32 a, u32 b) {
  if (IsOneValueChannel(channel)) {
    NotifyAgents(channel, a);
  } else {
    NotifyAgents(channel, a, b);
  }
}

void TellCombat(u32 a, CNamedObject* combat, u32 c, bool flag) {
  if (flag) {
    if (const auto siege = GetAIKingHooks().siegeNotice) siege(combat);
  }
  NotifyAgents(ai_channel::kCombatEvent, a, combat, c);
}

void InstallUnitNews() {
  UnitHooks& units = GetUnitHooks();
  units.notifyAgents = [](CUnit& unit, int channel) { NotifyUnitAgents(channel, unit); };
  units.newUnitForComputerPlayer = [](CUnit& unit) {
    if (unit.IsNaval()) {
      OnFleetCreated(unit);
    } else {
      OnArmyCreated(unit);
    }
  };
  units.unitLeavesGame = [](CUnit& unit) { OnUnitLeavesGame(unit); };
  units.unitChangesSides = [](CUnit& unit) { OnUnitChangesSides(unit); };
  // Told inside the deletion, while the unit still stands where it stood:
  // the plans that held it let it go before the country's lists drop it.
  GetUnitLifeHooks().notifyUnitDeleted = [](CNamedObject* object) {
    CUnit* unit = dynamic_cast<CUnit*>(object);
    if (!unit) return;
    if (unit->IsNaval()) {
      OnFleetDeleted(*unit);
    } else {
      OnArmyDeleted(*unit);
    }
  };
  GetLeaderUnitHooks().notifyNewLeader = [](u32 country, u32 category) {
    NotifyAgents(ai_channel::kLeader, country, category);
  };
}

void InstallProvinceNews() {
  ProvinceServices& provinces = GetProvinceServices();
  provinces.notifyAgents = [](int channel, CCountry* country, u32 provinceId) {
    NotifyAgents(channel, AgentCountryId(country), provinceId);
  };
  provinces.notifyDiscovery = [](u32 country, u32 provinceId) {
    NotifyAgents(ai_channel::kDiscovery, country, provinceId);
  };
  provinces.notifyBlockade = [](u32 provinceId, bool blockaded) { OnProvinceNotice(provinceId, blockaded ? 1 : 0); };
  TerritoryHooks& territories = GetTerritoryHooks();
  territories.linkGained = [](CTerritory* territory, CTerritory* other) {
    if (const auto tell = GetAIKingHooks().territoryLink; tell && IsHost()) tell(territory, other, true);
  };
  territories.linkLost = [](CTerritory* territory, CTerritory* other) {
    if (const auto tell = GetAIKingHooks().territoryLink; tell && IsHost()) tell(territory, other, false);
  };
  territories.removed = [](CTerritory* territory) {
    if (const auto tell = GetAIKingHooks().territoryRemoved; tell && IsHost()) tell(territory);
  };
}

// The unit server's halt and fleet split, which the agents' unit orders use.
void InstallUnitServerCalls() {
  AIUnitServerHooks& hooks = GetAIUnitServerHooks();
  hooks.haltUnit = [](CUnit& unit) {
    if (CUnitServer* server = UnitServer()) server->CancelMove(unit);
  };
  hooks.splitFleetKeeping = [](CUnit& unit, i32 warships, i32 galleys, i32 transports) -> CUnit* {
    CNavalUnit* fleet = unit.AsNavalUnit();
    return fleet ? SplitFleetKeeping(*fleet, warships, galleys, transports) : nullptr;
  };
  // An explorer's fleet split for a plan: the new fleet takes the old one's
  // first leader with it.
  hooks.transferOneLeader = [](CUnit& from, CUnit& to) {
    if (from.Leaders().empty() || !from.Leaders().front()) return;
    TransferOneLeader(from, to.GetId(), from.Leaders().front()->GetId());
  };
  hooks.shipStrength = [](const CCountry* country, int arm) -> f32 {
    if (!country) return 0.0f;
    return arm == 0 ? CNavalUnit::EstimateFleetStrength(*country, 1.0f, 0.0f)
                    : CNavalUnit::EstimateFleetStrength(*country, 0.0f, 1.0f);
  };
}

}  // namespace

void InstallAiArea() {
  InstallUnitServerCalls();
  InstallUnitNews();
  InstallProvinceNews();
  // A loaded game whose save kept its computer players takes them up as
  // they were: they heard of its wars long ago.
  GetRouterHooks().notifyAgentsGameStarted = [] {
    if (!TakeUpSavedKings()) AnnounceWars();
  };
  // The Kings are gone by now; the agents still waiting for their KILL go
  // before the queue is dropped.
  GetGameStartHooks().clearAgentNotifications = [] {
    DeleteDyingAgents();
    ClearChannels();
    ResetAgentIds();
    ForgetSavedKings();
  };
  InstallKings();
  InstallDiplomacy();
  InstallKingEconomy();
  InstallKingColonies();
  InstallKingMilitary();
  InstallFixedRules();
  AgentNoticeHooks& notices = GetAgentNoticeHooks();
  notices.notify = TellChannel;
  notices.combatNotice = TellCombat;
}

}  // namespace qz

#include "core/app/AreaInstallers.h"

#include "core/app/ShellHooks.h"
#include "country/CountryInstaller.h"
#include "country/CountryTable.h"
#include "country/DiplomaticMatrix.h"
#include "country/EconomyTables.h"
#include "country/LevelTables.h"
#include "events/EventFlagStore.h"
#include "military/MilitaryInstaller.h"
#include "military/RandomLeaderNames.h"

namespace qz {

void InstallAreas() {
  InstallCountryArea();
  StartupHooks& startup = GetStartupHooks();
  startup.resetControllerTypes = [] { ResetControllerTypes(); };
  ClearBuildingCostClasses();
  startup.loadTaxStabilityTable = [] { LoadTaxStabilityTable(); };
  startup.loadBuildingCosts = [] { LoadBuildingCosts(); };
  startup.initGlobalState = [] { LoadLevelTables(); };
  GetShutDownHooks().freeGlobalStateTables = [] { FreeLevelTables(); };
  InstallMilitaryArea();
  startup.loadRandomLeaders = [] { LoadRandomLeaderNames(); };
  startup.loadDiplomaticMatrix = [] { LoadDiplomaticMatrix(); };
  startup.createEventFlagStore = [] { CreateEventFlagStore(); };
}

}  // namespace qz

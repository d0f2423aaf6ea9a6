#include "core/app/AreaInstallers.h"

#include "core/app/ShellHooks.h"
#include "country/CountryInstaller.h"
#include "country/CountryTable.h"
#include "country/EconomyTables.h"
#include "country/LevelTables.h"

namespace qz {

void InstallAreas() {
  InstallCountryArea();
  StartupHooks& startup = GetStartupHooks();
  startup.resetControllerTypes = [] { ResetControllerTypes(); };
  ClearBuildingCostClasses();
  startup.loadTaxStabilityTable = [] { LoadTaxStabilityTable(); };
  startup.loadBuildingCosts = [] { LoadBuildingCosts(); };
  // The level tables load with the global state, whoever builds the rest
  // of it.
  startup.initGlobalState = [previous = startup.initGlobalState] {
    if (previous) previous();
    LoadLevelTables();
  };
  ShutDownHooks& shutDown = GetShutDownHooks();
  shutDown.freeGlobalStateTables = [previous = shutDown.freeGlobalStateTables] {
    if (previous) previous();
    FreeLevelTables();
  };
}

}  // namespace qz

#include "core/app/AreaInstallers.h"

#include "core/app/ShellHooks.h"
#include "country/CountryInstaller.h"
#include "country/CountryTable.h"
#include "country/DiplomaticMatrix.h"
#include "events/EventFlagStore.h"
#include "military/MilitaryInstaller.h"
#include "military/RandomLeaderNames.h"
#include "world/SettlementServices.h"

namespace qz {

void InstallAreas() {
  InstallSettlementServices();
  InstallCountryArea();
  GetStartupHooks().resetControllerTypes = [] { ResetControllerTypes(); };
  InstallMilitaryArea();
  GetStartupHooks().loadRandomLeaders = [] { LoadRandomLeaderNames(); };
  GetStartupHooks().loadDiplomaticMatrix = [] { LoadDiplomaticMatrix(); };
  GetStartupHooks().createEventFlagStore = [] { CreateEventFlagStore(); };
}

}  // namespace qz

#include "core/app/AreaInstallers.h"

#include "core/app/ShellHooks.h"
#include "country/CountryInstaller.h"
#include "country/CountryTable.h"

namespace qz {

void InstallAreas() {
  InstallCountryArea();
  GetStartupHooks().resetControllerTypes = [] { ResetControllerTypes(); };
}

}  // namespace qz

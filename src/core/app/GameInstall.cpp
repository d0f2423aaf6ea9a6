#include "core/app/GameInstall.h"

#include "core/Event.h"
#include "core/app/ShellHooks.h"
#include "game/DataChecksum.h"
#include "game/HostRequestDispatcher.h"
#include "game/ScenarioInfo.h"
#include "military/LeaderManager.h"

namespace qz {
namespace {

int OfferToLeaderManager(CQZEvent& event) {
  CLeaderManager* manager = LeaderManager();
  return manager ? manager->HandleEvent(event) : 0;
}

}  // namespace

void InstallGameObject() {
  GetStartupHooks().computeDataChecksum = [] { ComputeDataChecksum(); };
  GetHostManagerHooks().leaderManager = &OfferToLeaderManager;
  InstallScenarioHeader();
}

}  // namespace qz

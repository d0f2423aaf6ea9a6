#include "military/MilitaryInstaller.h"

#include "core/IdSpace.h"
#include "country/Leader.h"
#include "military/LeaderManager.h"
#include "world/ProvinceServices.h"

namespace qz {
namespace {

int RankOf(const CLeader* leader) { return leader ? leader->rank : 0; }

}  // namespace

void InstallMilitaryArea() {
  InstallLeaderManagerHooks();
  GetProvinceServices().leaderRank = &RankOf;
}

}  // namespace qz

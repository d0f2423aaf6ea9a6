#pragma once
// What the benchmarks that run a game share: the sample world from
// $QZ_TEST_DATA (or $QZ_DATA) with its map and texts loaded, every area
// installed, and no front end, so that a started game shows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ProcessFolder.h"
#include "app/install/AreaInstallers.h"
#include "app/shell/ShellHooks.h"
#include "core/base/Diagnostics.h"
#include "core/events/Scheduler.h"
#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "core/time/GameClock.h"
#include "world/map/WorldMap.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::bench {

// The sample world as the data folder and a user folder of the benchmark's
// own; false (the state marked with the reason) when there is no world.
inline bool UseSampleWorld(benchmark::State& state, const char* userFolder) {
  const char* world = std::getenv("QZ_TEST_DATA");
  if (!world) world = std::getenv("QZ_DATA");
  if (!world) {
    state.SkipWithError("set QZ_TEST_DATA to a generated sample world");
    return false;
  }
  SetDataRoot(world);
  SetUserRoot(ProcessFolder(userFolder));
  return true;
}

// False (the state marked with the reason) when there is no world to load.
inline bool LoadSampleWorld(benchmark::State& state, const char* userFolder) {
  if (!UseSampleWorld(state, userFolder)) return false;
  SetCriticalBox([](const std::string&) { return CriticalAnswer::Ignore; });
  InstallAreas();
  GetFrameHooks().isFrontEndShowing = [] { return false; };
  InstallProvinceTable();
  if (!LoadWorldMap() || !TextDB().Load(0)) {
    state.SkipWithError("the sample world's map did not load");
    return false;
  }
  return true;
}

// What a whole-game run (CHeadlessRun) starts: the all-computer grand
// campaign of seed 1.
inline void AskForAllComputerCampaign() {
  setenv("QZ_SCENARIO", "1492.qzg", 1);
  setenv("QZ_COUNTRY", "", 1);
  setenv("QZ_SEED", "1", 1);
  unsetenv("QZ_LOAD");
  unsetenv("QZ_DAYS");
}

// The computer players' own events of `days` days, day by day, the date set
// by hand: how many were routed.
inline u64 RouteAgentDays(int days) {
  u64 routed = 0;
  for (int day = 0; day < days; ++day) {
    CGameDate date = GameClock()->GetDate();
    date.AddDays(1);
    GameClock()->SetDate(date);
    routed += GetScheduler().RouteDueAgentEvents();
  }
  return routed;
}

}  // namespace qz::bench

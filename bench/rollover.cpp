// The tooltip of the game screen and the month's automatic merchants, in the
// grand campaign played by England: UpdateRollover at 100 points of the
// screen (the top bar, the side bar and the map round London; aim: under
// 200 µs each) and the automatic merchants' passes for five merchants over
// every centre of trade (aim: under 1 ms). The sample world comes from
// $QZ_TEST_DATA.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "ProcessFolder.h"
#include "WindowScreen.h"
#include "app/install/AreaInstallers.h"
#include "app/shell/ShellHooks.h"
#include "core/base/Diagnostics.h"
#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "game/GameStart.h"
#include "platform/drawables/DrawList.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/Button.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/ProvinceTable.h"

namespace {

using namespace qz;

// The campaign with England as the local player; its interface, or null.
CMainInterface* StartEnglishCampaign(benchmark::State& state) {
  const std::filesystem::path user = bench::ProcessFolder("qz-bench-rollover");
  std::filesystem::create_directories(user);
  SetUserRoot(user);
  SetCriticalBox([](const std::string&) { return CriticalAnswer::Ignore; });
  InstallAreas();
  GetFrameHooks().isFrontEndShowing = [] { return false; };
  InstallProvinceTable();
  if (!LoadWorldMap() || !TextDB().Load(0)) {
    state.SkipWithError("the sample world's map did not load");
    return nullptr;
  }
  LoadButtonStyles();
  CreateSidebar();
  if (const u32 england = TagToCountryId("ENG"); england != 0) SetControllerType(england, kControllerLocalHuman);
  CreateGameObject("scenarios\\1492.qzg", 1);
  CMainInterface* ui = CurrentPlayerInterface();
  if (!ui || !IsGameRunning()) state.SkipWithError("the campaign did not start with England's interface");
  return ui;
}

// The game goes before the scheduler and the tables it leaves events and
// units in.
void EndCampaign() {
  DeleteGameObject();
  DeleteSidebar();
  FreeButtonStyles();
}

void BM_UpdateRollover(benchmark::State& state) {
  const std::unique_ptr<CScreen> screen = bench::OpenWindowScreen(state);
  if (!screen) return;
  CDrawList drawList;
  SetDrawList(&drawList);
  CMainInterface* ui = StartEnglishCampaign(state);
  if (!ui) return;
  const CMapPoint london = GetProvinceCentre(ui->capital);
  SetMapZoom(1);
  SetMapScroll(london.x, london.y);
  // Ten rows of ten points: the top bar's row, then the map (the first
  // column over the side bar).
  i32 points[100][2];
  for (int i = 0; i < 100; ++i) {
    points[i][0] = 100 + (i % 10) * 75;
    points[i][1] = i < 10 ? 18 : 40 + (i / 10) * 55;
  }
  int n = 0;
  for (auto _ : state) {
    ui->UpdateRolloverAt(points[n][0], points[n][1]);
    benchmark::DoNotOptimize(ui->InstantText().size());
    n = (n + 1) % 100;
  }
  EndCampaign();
  drawList.RemoveAll();
  SetDrawList(nullptr);
}
BENCHMARK(BM_UpdateRollover)->Unit(benchmark::kMicrosecond);

void BM_AutomaticMerchants(benchmark::State& state) {
  const std::unique_ptr<CScreen> screen = bench::OpenWindowScreen(state);
  if (!screen) return;
  CDrawList drawList;
  SetDrawList(&drawList);
  CMainInterface* ui = StartEnglishCampaign(state);
  if (!ui) return;
  const f32 merchants = ui->merchants;
  ui->merchants = 5.0f;
  int sent = 0;
  for (auto _ : state) {
    ui->RunAutomaticMerchants([ui](u32 province) { return ui->CanSendMerchant(province); },
                              [&sent](u32) { ++sent; });
  }
  benchmark::DoNotOptimize(sent);
  ui->merchants = merchants;
  EndCampaign();
  drawList.RemoveAll();
  SetDrawList(nullptr);
}
BENCHMARK(BM_AutomaticMerchants)->Unit(benchmark::kMicrosecond);

}  // namespace

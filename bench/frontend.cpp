// The single-player set-up screen: one frame with the grand campaign chosen
// and England's nation panel showing (the frame's events, then its drawing;
// aim: under 1 ms), choosing the campaign in the scenario list (its header
// read, the shields made; aim: under 20 ms), and opening the main menu. The
// whole shell starts headless over the sample world from $QZ_TEST_DATA.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ProcessFolder.h"
#include "app/install/FrontEndInstall.h"
#include "app/headless/HeadlessRun.h"
#include "core/base/Diagnostics.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/files/DataPath.h"
#include "country/object/TagTable.h"
#include "frontend/FrontEndManager.h"
#include "frontend/panels/CountryChooser.h"
#include "frontend/screens/SinglePlayerSetupScreen.h"
#include "core/input/InputEvents.h"

namespace {

using namespace qz;

// The shell started with the set-up screen open, or null (state marked).
std::unique_ptr<CHeadlessRun> StartSetup(benchmark::State& state) {
  const char* world = std::getenv("QZ_TEST_DATA");
  if (!world) {
    state.SkipWithError("set QZ_TEST_DATA to a generated sample world");
    return nullptr;
  }
  SetDataRoot(world);
  const std::filesystem::path user = bench::ProcessFolder("qz-bench-frontend");
  std::filesystem::create_directories(user);
  SetUserRoot(user);
  SetCriticalBox([](const std::string&) { return CriticalAnswer::Ignore; });
  InstallFrontEnd();
  auto run = std::make_unique<CHeadlessRun>();
  if (!run->StartUp()) {
    state.SkipWithError("the shell did not start");
    return nullptr;
  }
  FrontEndManager().DeleteScreen();
  FrontEndManager().CreateScreen(screen_id::kSinglePlayer);
  return run;
}

std::unique_ptr<CInputEvent> MouseAt(u32 type, i32 x, i32 y) {
  auto event = std::make_unique<CInputEvent>(type, IdAll);
  event->Input().x = x;
  event->Input().y = y;
  return event;
}

CSinglePlayerSetupScreen* Setup() {
  return dynamic_cast<CSinglePlayerSetupScreen*>(FrontEndManager().CurrentScreen());
}

CFileListItem* CampaignLine(CSinglePlayerSetupScreen& setup) {
  for (i32 i = 0; i < setup.scenarios->LineCount(); ++i) {
    if (setup.scenarios->Item(i)->name == "1492") return setup.scenarios->Item(i);
  }
  return nullptr;
}

// The set-up screen and its campaign line, or nulls (state marked).
struct SetupAndCampaign {
  CSinglePlayerSetupScreen* setup = nullptr;
  CFileListItem* campaign = nullptr;
};
SetupAndCampaign FindCampaign(benchmark::State& state, const std::unique_ptr<CHeadlessRun>& run) {
  SetupAndCampaign found;
  found.setup = run ? Setup() : nullptr;
  found.campaign = found.setup ? CampaignLine(*found.setup) : nullptr;
  if (!found.campaign && run) state.SkipWithError("no set-up screen with the campaign");
  return found;
}

void BM_SetupFrame(benchmark::State& state) {
  std::unique_ptr<CHeadlessRun> run = StartSetup(state);
  const auto [setup, campaign] = FindCampaign(state, run);
  if (!campaign) return;
  setup->ChooseFile(*campaign);
  auto tick = std::make_unique<CPlainEvent>(CQZEVT_TIMER_TICK_LOOP, IdAll);
  for (u32 i = 0; i < kScreenInputGuard; ++i) setup->HandleEvent(*tick);
  for (int i = 0; i < setup->chooser->Count(); ++i) {
    const CCountryButton& shield = *setup->chooser->Shield(i);
    if (shield.countryId != TagToCountryId("ENG")) continue;
    auto press = MouseAt(CQZEVT_MOUSELBDOWN, shield.x + 10, shield.y + 10);
    setup->HandleEvent(*press);
  }
  if (!setup->nationPanel) {
    state.SkipWithError("England's nation panel did not open");
    return;
  }
  auto move = MouseAt(CQZEVT_MOUSEMOVE, 700, 420);
  for (auto _ : state) {
    setup->HandleEvent(*tick);
    setup->HandleEvent(*move);
    setup->Draw(0);
    benchmark::ClobberMemory();
  }
  run->Finish();
}
BENCHMARK(BM_SetupFrame)->Unit(benchmark::kMicrosecond);

void BM_ChooseCampaign(benchmark::State& state) {
  std::unique_ptr<CHeadlessRun> run = StartSetup(state);
  const auto [setup, campaign] = FindCampaign(state, run);
  if (!campaign) return;
  for (auto _ : state) {
    setup->ChooseFile(*campaign);
    benchmark::ClobberMemory();
  }
  run->Finish();
}
BENCHMARK(BM_ChooseCampaign)->Unit(benchmark::kMillisecond);

// Opening the main menu as start-up's last step does, the shared shadows
// included (aim: a small share of start-up's 0.5 s).
void BM_OpenMainMenu(benchmark::State& state) {
  std::unique_ptr<CHeadlessRun> run = StartSetup(state);
  if (!run) return;
  for (auto _ : state) {
    FrontEndManager().DeleteScreen();
    FreeFrontEndShadows();
    FrontEndManager().CreateScreen(screen_id::kMainMenu);
    benchmark::ClobberMemory();
  }
  run->Finish();
}
BENCHMARK(BM_OpenMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace

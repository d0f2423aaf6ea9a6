// The game messages: a post shown only in the log (the text formed, filled
// and wrapped into the strip; aim: at most 10 us), and one frame with a full
// log of 100 lines and 20 open message boxes (aim: at most 2 ms). The sample
// world comes from $QZ_TEST_DATA.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files/TextDB.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "reports/messages/MessageBoxes.h"
#include "reports/messages/MessageCenter.h"
#include "reports/messages/MessageLog.h"
#include "reports/messages/MessageTypes.h"
#include "ui/toolkit/UiHooks.h"
#include "WindowScreen.h"

namespace {

using namespace qz;

std::vector<CDrawable*> gBenchWindows;

void LogItem(std::string_view line, i32 province, i32 extra, i32 type) {
  auto item = std::make_unique<CMessageLogItem>(line);
  item->province = province;
  item->extra = extra;
  item->type = type;
  GetMessageLog()->AddLine(std::move(item));
}

bool OpenMessageScreen(benchmark::State& state, std::unique_ptr<CScreen>& screen) {
  screen = bench::OpenWindowScreen(state);
  if (!screen) return false;
  TextDB().Load(0);
  ResetMessageTypeTable();
  CreateMessageLog();
  MessageCenterHooks& hooks = GetMessageCenterHooks();
  hooks = {};
  hooks.addLogItem = &LogItem;
  hooks.openBox = [](const MessageBoxRequest& request) { OpenMessageBox(request); };
  hooks.dateText = [] { return std::string("3 March 1500"); };
  hooks.localVictoryPoints = [] { return 250; };
  GetUiHooks().addWindow = [](CDrawable* window) { gBenchWindows.push_back(window); };
  GetUiHooks().removeWindow = [](CDrawable* window) { std::erase(gBenchWindows, window); };
  return true;
}

void CloseMessageScreen() {
  while (!gBenchWindows.empty()) delete gBenchWindows.back();
  GetUiHooks() = {};
  GetMessageCenterHooks() = {};
  DeleteMessageLog();
  TextDB().DeleteAll();
  FreeFrameLineTable();
  ReleaseWindowFrames();
  DestroyStartupFonts();
  DeleteFontCache();
}

void BM_LogOnlyPost(benchmark::State& state) {
  std::unique_ptr<CScreen> screen;
  if (!OpenMessageScreen(state, screen)) return;
  constexpr u32 kMerchantSettles = 21;  // shown in the log only
  for (auto _ : state) {
    MessageCenter().Post2At(kMerchantSettles, 1, "Lisboa", "Lisboa", 220);
    GetMessageLog()->Trim();
  }
  CloseMessageScreen();
}
BENCHMARK(BM_LogOnlyPost)->Unit(benchmark::kMicrosecond);

void BM_FullLogAndTwentyBoxes(benchmark::State& state) {
  std::unique_ptr<CScreen> screen;
  if (!OpenMessageScreen(state, screen)) return;
  for (int i = 0; i < CMessageLog::kKeptItems; ++i) {
    LogItem("12 May 1510 : Our merchant has settled in the centre of trade of Lisboa, number " + std::to_string(i),
            220, -1, 21);
  }
  constexpr u32 kNewCentre = 34;  // a box with two buttons
  for (int i = 0; i < 20; ++i) MessageCenter().Post2At(kNewCentre, 1, "Sevilla", "Sevilla", 219);
  CImage* back = GetScreenImage();
  for (auto _ : state) {
    back->Fill(RgbTo16(40, 60, 80));
    ResetFreeSpans();
    for (CDrawable* window : gBenchWindows) window->Draw(0);
    GetMessageLog()->Draw();
    benchmark::ClobberMemory();
  }
  state.counters["boxes"] = static_cast<double>(gBenchWindows.size());
  CloseMessageScreen();
}
BENCHMARK(BM_FullLogAndTwentyBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace

#pragma once
// The screen the window benchmarks draw on: the sample world of
// $QZ_TEST_DATA, an 800 x 600 headless screen, the start-up fonts and the
// window frames with their free-span table. Null (the benchmark skipped
// with an error) without a sample world.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/shell/StartupFonts.h"
#include "core/files/DataPath.h"
#include "os/display/HeadlessDisplay.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Screen.h"
#include "ui/toolkit/WindowFrame.h"

namespace qz::bench {

inline std::unique_ptr<CScreen> OpenWindowScreen(benchmark::State& state) {
  const char* world = std::getenv("QZ_TEST_DATA");
  if (!world) {
    state.SkipWithError("set QZ_TEST_DATA to a generated sample world");
    return nullptr;
  }
  SetDataRoot(world);
  auto screen = std::make_unique<CScreen>(std::make_unique<os::HeadlessDisplay>());
  screen->SetDisplayMode(800, 600, 16);
  CreateFontCache();
  LoadStartupFonts();
  CreateWindowFrames();
  BuildFrameLineTable();
  return screen;
}

}  // namespace qz::bench

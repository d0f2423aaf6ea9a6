#pragma once
// The province windows' tests: the sample world's provinces with a clean
// country table, an 800 x 600 headless screen with the fonts, texts and
// button styles, the side bar, and the local player (country 1) as the main
// interface, whose window table this area fills. Helpers make the input
// events the side bar would pass, and dump the screen to PNG.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/shell/StartupFonts.h"
#include "core/input/Input.h"
#include "core/input/InputEvents.h"
#include "core/keywords/StatementReader.h"
#include "country/RequestWorldTest.h"
#include "country/economy/EconomyTables.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "os/display/HeadlessDisplay.h"
#include "platform/drawables/DrawList.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "support/FramePng.h"
#include "ui/map/IconLayout.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/InfoWindow.h"
#include "ui/toolkit/UiHooks.h"
#include "ui/toolkit/WindowFrame.h"
#include "windows/WindowSupport.h"
#include "windows/WindowsInstaller.h"
#include "world/map/MapGeometry.h"

namespace qz::test {

class WindowWorldTest : public RequestWorldTest {
 protected:
  void SetUp() override {
    RequestWorldTest::SetUp();
    SetDataRoot(TestDataDir());
    // The unit classes every country may raise, and the townscape's layout.
    LoadBuildingCosts();
    layout_.reset(ReadIconLayoutFile(DataPath("gfx\\interface\\piw\\plains.txt")));
    SetPixelFormat(kFormat565);
    screen_ = std::make_unique<CScreen>(std::make_unique<os::HeadlessDisplay>());
    ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
    CreateFontCache();
    LoadStartupFonts();
    SetDrawList(&drawList_);
    LoadButtonStyles();
    CreateWindowFrames();
    BuildFrameLineTable();
    InputState() = {};
    GetUiHooks() = {};
    CreateSidebar();
    InfoWindowMakers() = {};
    InstallWindowsArea();
    GetWindowSeams() = {};
    GetCountryHooks().newLocalPlayer = []() -> CCountry* { return new CMainInterface; };
    SetControllerType(kPlayer, kControllerLocalHuman);
    ui_ = static_cast<CMainInterface*>(CreateCountry(kPlayer));
    ASSERT_NE(ui_, nullptr);
    ui_->treasury = 100000.0f;
    ui_->manpower = 50.0f;
  }
  void TearDown() override {
    ClearProvinceSelection();
    DeleteCountryList();
    ui_ = nullptr;
    InfoWindowMakers() = {};
    GetWindowSeams() = {};
    GetCountryHooks().newLocalPlayer = nullptr;
    DeleteSidebar();
    GetUiHooks() = {};
    FreeFrameLineTable();
    ReleaseWindowFrames();
    FreeButtonStyles();
    drawList_.RemoveAll();
    SetDrawList(nullptr);
    DestroyStartupFonts();
    DeleteFontCache();
    InputState() = {};
    screen_.reset();
    for (u32 id : used_) GetProvince(id).picture = nullptr;
    layout_.reset();
    ClearBuildingCostClasses();
    RequestWorldTest::TearDown();
  }

  // An own city in a coastal province, selected.
  u32 OwnCity(f32 population, i32 tax = 9) {
    u32 id = 0, next = 0;
    EXPECT_TRUE(FindCoastalPair(id, next));
    Use(id).tax = tax;
    PlaceCity(id, ui_, population);
    GetProvince(id).picture = layout_.get();
    ui_->nationalProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
    SelectProvince(id);
    return id;
  }

  int Send(CInfoWindow& window, u32 type, i32 x = 0, i32 y = 0) {
    auto e = std::make_unique<CInputEvent>(type, IdAll);
    e->Input().x = x;
    e->Input().y = y;
    InputState().mouse = {x, y};
    return window.HandleEvent(*e);
  }
  int Click(CInfoWindow& window, i32 x, i32 y) {
    InputState().leftButton = 1;
    Send(window, CQZEVT_MOUSELBDOWN, x, y);
    InputState().leftButton = 0;
    return Send(window, CQZEVT_MOUSELBUP, x, y);
  }
  template <class T>
  T& Open(i32 id) {
    ui_->ShowWindow(id);
    EXPECT_EQ(ui_->GetOpenWindowId(), id);
    return *dynamic_cast<T*>(ui_->GetWindow(id));
  }
  void Dump(const std::string& name) {
    CImage* b = GetScreenImage();
    for (i32 row = 0; row < b->height; ++row) std::memset(b->Row(row), 0, static_cast<std::size_t>(b->width) * 2);
    if (CInfoWindow* open = ui_->GetWindow(ui_->GetOpenWindowId())) open->Draw(0);
    WriteFramePng(FrameDumpDir() / (name + ".png"), reinterpret_cast<const u16*>(b->pixels), b->width, b->height,
                  b->rowStride);
  }

  static constexpr u32 kPlayer = 1;
  std::unique_ptr<CScreen> screen_;
  CDrawList drawList_;
  CMainInterface* ui_ = nullptr;
  std::unique_ptr<CIconLayout> layout_;
};

}  // namespace qz::test

#pragma once
// The fixture of the front-end screen tests: the shell started with the
// front end installed and the standard game type, events handed straight
// to a screen or panel, and frames dumped as pictures to look at.
#include <gtest/gtest.h>

#include <string>

#include "app/ShellFixture.h"
#include "app/install/FrontEndInstall.h"
#include "core/files/SettingsFile.h"
#include "frontend/screens/FrontEndScreen.h"
#include "game/GameGlobals.h"
#include "game/ScenarioInfo.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "support/FramePng.h"
#include "ui/UiFixture.h"

namespace qz::test {

class FrontEndScreenTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InstallFrontEnd();
    ASSERT_TRUE(Run().StartUp());
    SetGameType(game_type::kStandard);
  }
  void TearDown() override {
    SetGameType(game_type::kStandard);
    run_.reset();
    GetScenarioInfoHooks() = {};
    ShellTest::TearDown();
  }

  template <class T>
  int Send(T& target, u32 type, i32 x = 0, i32 y = 0, u32 code = 0) {
    auto event = MakeInput(type, x, y, code);
    return target.HandleEvent(*event);
  }
  template <class T>
  int Click(T& target, i32 x, i32 y) {
    Send(target, CQZEVT_MOUSELBDOWN, x, y);
    return Send(target, CQZEVT_MOUSELBUP, x, y);
  }
  template <class T>
  void PassGuard(T& screen) {
    for (u32 i = 0; i < kScreenInputGuard; ++i) Send(screen, CQZEVT_TIMER_TICK_LOOP);
  }
  void Dump(const std::string& name) {
    CImage* back = GetScreenImage();
    WriteFramePng(FrameDumpDir() / (name + ".png"), reinterpret_cast<const u16*>(back->pixels), back->width,
                  back->height, back->rowStride);
  }
  CSettingsFile& Settings() { return *SettingsFile(); }
};

}  // namespace qz::test

// The briefing windows drawn on the screen and dumped for looking at: the
// scenario window of each game type, the end window as winner and as loser,
// the objectives of the Italian War with a victory-condition box open, and
// the hint window. Each frame must show the gold of its texts.
//
// Under scripts/screenshot (QZ_BRIEFING_HOLD_MS set and a DISPLAY) the same
// frames are shown one after another in a real window.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/keywords/StatementReader.h"
#include "os/display/DisplayDevice.h"
#include "platform/pictures/Colour.h"
#include "reports/briefing/BriefingFixture.h"
#include "reports/briefing/BriefingTexts.h"
#include "reports/briefing/EndGameWindow.h"
#include "reports/briefing/HintWindow.h"
#include "reports/briefing/ObjectivesWindow.h"
#include "reports/briefing/ScenarioInfoWindow.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/TextBox.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::test {
namespace {

class BriefingFramesTest : public BriefingTest {
 protected:
  std::unique_ptr<os::DisplayDevice> MakeDisplay() override {
    if (!Holding()) return BriefingTest::MakeDisplay();
    return os::CreateSdlDisplay();
  }
  void SetUp() override {
    BriefingTest::SetUp();
    const char* tags[] = {"FRA", "SPA", "VEN", "MLO", "ENG", "POR"};
    for (int i = 0; i < 6; ++i) {
      CCountry& country = WithPoints(tags[i], 180.0f - 25.0f * static_cast<f32>(i));
      std::snprintf(country.missionAreaName.data(), country.missionAreaName.size(), "ITALIANWAR_%s_GOAL", tags[i]);
    }
    GetCountry(TagToCountryId("ENG"))->major = 0;
    GetCountry(TagToCountryId("POR"))->major = 0;
  }
  static bool Holding() { return std::getenv("QZ_BRIEFING_HOLD_MS") && std::getenv("DISPLAY"); }

  void Background() {
    Back()->Fill(RgbTo16(40, 60, 80));
    ResetFreeSpans();
  }
  int CountColour(const CWindowFrame& w, u16 colour) const {
    int n = 0;
    for (i32 y = w.y; y < w.y + w.height; ++y)
      for (i32 x = w.x; x < w.x + w.width; ++x) n += Pixel(x, y) == colour ? 1 : 0;
    return n;
  }
  // Draws the windows, dumps the frame and, under the screenshot script,
  // shows it for a while.
  void Show(const std::string& name, std::initializer_list<CWindowFrame*> windows) {
    Background();
    for (CWindowFrame* w : windows) w->Draw(0);
    Dump(name);
    // The briefing's own windows write in gold (a text box does not).
    for (CWindowFrame* w : windows) {
      if (!dynamic_cast<CTextBox*>(w)) { EXPECT_GT(CountColour(*w, RgbTo16(255, 189, 0)), 30) << name; }
    }
    if (!Holding()) return;
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(std::getenv("QZ_BRIEFING_HOLD_MS")));
    while (std::chrono::steady_clock::now() < end) {
      PresentFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }
};

TEST_F(BriefingFramesTest, TheScenarioWindowOfEachGameType) {
  settings_.SetWord(kWordMissions, 1);
  settings_.SetWord(kWordBaseVictoryPoints, 1);
  for (u32 type = 0; type < 4; ++type) {
    SetGameType(type);
    CScenarioInfoWindow* window = OpenScenarioInfoWindow(TagToCountryId("FRA"), GameTypeName(type));
    ASSERT_NE(window, nullptr);
    Show(std::string("briefing-scenario-") + GameTypeName(type), {window});
    delete window;
  }
}

TEST_F(BriefingFramesTest, TheEndWindowAsWinnerAndAsLoser) {
  CEndGameWindow* won = OpenEndGameWindow(TagToCountryId("FRA"), TagToCountryId("FRA"));
  Show("briefing-end-winner", {won});
  delete won;
  CEndGameWindow* lost = OpenEndGameWindow(TagToCountryId("SPA"), TagToCountryId("FRA"));
  Show("briefing-end-loser", {lost});
}

TEST_F(BriefingFramesTest, TheObjectivesOfAMissionGameWithAVictoryConditionBox) {
  SetGameType(game_type::kScenarioMissions);
  GetProvince(701).SetName("Naples");
  GetProvince(702).SetName("Gaeta");
  CCountry& france = *GetCountry(TagToCountryId("FRA"));
  france.missionType = 0;
  for (const i32 id : {701, 702, 701}) france.missionArea.AddTail(IntToListValue(id));
  const f32 progress[] = {45, 20, 70, 5};
  const char* tags[] = {"FRA", "SPA", "VEN", "MLO"};
  for (int i = 0; i < 4; ++i) GetCountry(TagToCountryId(tags[i]))->missionPercentage = progress[i];
  SetControllerType(TagToCountryId("FRA"), kControllerLocalHuman);
  CObjectivesWindow* window = OpenObjectivesWindow(TagToCountryId("FRA"));
  ASSERT_NE(window, nullptr);
  window->x = 240;
  CObjectiveRow* own = window->Row(1);
  ASSERT_EQ(own->Country(), TagToCountryId("FRA"));
  ShowVictoryCondition(*own);
  auto* box = dynamic_cast<CTextBox*>(BriefingWindows().back());
  ASSERT_NE(box, nullptr);
  box->x = 420;
  box->y = 60;
  Show("briefing-objectives-mission", {box, window});
  GetProvince(701).SetName("");
  GetProvince(702).SetName("");
}

TEST_F(BriefingFramesTest, TheObjectivesOfAStandardGame) {
  CObjectivesWindow* window = OpenObjectivesWindow(TagToCountryId("POR"));
  Show("briefing-objectives-standard", {window});
}

TEST_F(BriefingFramesTest, TheHintWindow) {
  settings_.SetWord(kWordShowHints, 1);
  settings_.SetWord(kWordNextHint, 6);
  CHintWindow* window = OpenHintWindow();
  ASSERT_NE(window, nullptr);
  Show("briefing-hint", {window});
}

}  // namespace
}  // namespace qz::test

// Every text the game screen draws stays inside its box: the grand
// campaign's windows as the window gallery opens them (England's and
// Castile's shots that stand on the first day) and every tooltip their
// points raise, each drawn with the fonts' recorder set. A text whose pen
// covered cells outside its box (the clip it was drawn with, the picture it
// was drawn into, or the box its drawer named) is reported with the shot,
// the text and both rectangles.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "app/gallery/GalleryShots.h"
#include "app/gallery/GalleryShows.h"
#include "core/input/Input.h"
#include "core/time/GameClock.h"
#include "platform/fonts/TextRecorder.h"
#include "platform/pictures/Image.h"
#include "reports/messages/MessageCenter.h"
#include "support/FramePng.h"
#include "ui/screen/MainInterface.h"

namespace qz {
namespace {

std::string RectText(const CRect& r) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%d,%d)-(%d,%d)", r.left, r.top, r.right, r.bottom);
  return buffer;
}

// Collects the texts that left their boxes, once each, with where they
// were seen first.
class OverrunLog {
 public:
  OverrunLog() {
    SetTextRecorder([this](const DrawnText& text) { Take(text); });
  }
  ~OverrunLog() { SetTextRecorder({}); }
  OverrunLog(const OverrunLog&) = delete;
  OverrunLog& operator=(const OverrunLog&) = delete;

  void SetPlace(std::string place) { place_ = std::move(place); }
  int Texts() const { return texts_; }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  void Take(const DrawnText& text) {
    ++texts_;
    if (text.box.Contains(text.covered)) return;
    if (!seen_.insert(text.text + "|" + RectText(text.box)).second) return;
    lines_.push_back(place_ + ": \"" + text.text + "\" (" + text.font + ") covers " + RectText(text.covered) +
                     " outside its box " + RectText(text.box));
  }

  std::string place_;
  std::set<std::string> seen_;
  std::vector<std::string> lines_;
  int texts_ = 0;
};

// The screen points the tooltips are raised at: the whole screen on a
// coarse grid, the window panel on the left finer.
std::vector<std::pair<i32, i32>> TooltipPoints() {
  std::vector<std::pair<i32, i32>> points;
  for (i32 y = 2; y < 600; y += 4) {
    for (i32 x = 2; x < 800; x += x < 232 ? 4 : 12) points.emplace_back(x, y);
  }
  return points;
}

struct TooltipPoint {
  i32 x = -1;
  i32 y = -1;
  std::size_t length = 0;
};

// Raises every distinct tooltip of the screen as it stands and draws its
// box with the delayed line shown; answers how many, and where the longest
// stands.
int DrawEveryTooltip(CMainInterface& ui, OverrunLog& log, const std::string& shot, TooltipPoint& longest) {
  std::set<std::pair<std::string, std::string>> shown;
  for (const auto& [x, y] : TooltipPoints()) {
    InputState().mouse = {x, y};
    ui.UpdateRolloverAt(x, y);
    if (ui.InstantText().empty() && ui.DelayedText().empty()) continue;
    if (!shown.insert({ui.InstantText(), ui.DelayedText()}).second) continue;
    const CGameClock* clock = GameClock();
    InputState().lastMoveTick = (clock ? clock->Ticks() : 0) - 1000;
    log.SetPlace(shot + " tooltip at (" + std::to_string(x) + "," + std::to_string(y) + ")");
    ui.DrawRollover();
    const std::size_t length = ui.InstantText().size() + ui.DelayedText().size();
    if (length > longest.length) longest = {x, y, length};
  }
  return static_cast<int>(shown.size());
}

class TextFitCampaignTest : public test::ScenarioStartTest {
 protected:
  void TearDown() override {
    gallery::RolloverShow().active = false;
    ScenarioStartTest::TearDown();
  }

  // Starts the game as the gallery runs it: each message box is answered as
  // it opens (the log keeps its lines), so none covers the windows.
  bool StartAsTheGallery() {
    if (!Run().StartUp()) return false;
    GetMessageCenterHooks().openBox = [](const MessageBoxRequest&) {};
    GetMessageCenterHooks().openEventWindow = [](std::string_view, std::string_view, std::string_view, i32) {};
    return WaitForTime();
  }

  // Opens each shot that stands on the first days, draws a frame and its
  // tooltips; answers what left its box.
  std::vector<std::string> WalkShots(const std::vector<gallery::Shot>& shots, bool tooltips) {
    CMainInterface* ui = CurrentPlayerInterface();
    EXPECT_NE(ui, nullptr);
    if (!ui) return {};
    OverrunLog log;
    int opened = 0;
    int tips = 0;
    for (const gallery::Shot& shot : shots) {
      if (shot.ready) continue;  // waits for a battle months away
      log.SetPlace(shot.name);
      if (!shot.open(*ui)) continue;
      ++opened;
      run_->RunFrames(1, 1);
      DumpShot(shot.name);
      TooltipPoint longest;
      if (tooltips) tips += DrawEveryTooltip(*ui, log, shot.name, longest);
      gallery::RolloverShow().active = false;
      if (longest.length > 0) ShowTooltipAt(*ui, longest, std::string(shot.name) + "-tooltip");
    }
    std::fprintf(stderr, "text fit: %d shots, %d tooltips, %d texts drawn\n", opened, tips, log.Texts());
    EXPECT_GT(opened, 0);
    EXPECT_GT(log.Texts(), 0);
    return log.Lines();
  }

  // The frame as the player sees it, for a look (frames/text-fit/).
  void DumpShot(const std::string& name) { DumpFrame(std::filesystem::path("text-fit") / (name + ".png")); }

  // A frame with the pointer at rest over the point, its tooltip drawn
  // over it.
  void ShowTooltipAt(CMainInterface& ui, const TooltipPoint& at, const std::string& name) {
    run_->RunFrames(1, 1);
    InputState().mouse = {at.x, at.y};
    const CGameClock* clock = GameClock();
    InputState().lastMoveTick = (clock ? clock->Ticks() : 0) - 1000;
    ui.UpdateRolloverAt(at.x, at.y);
    ui.DrawRollover();
    DumpShot(name);
  }

  static std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
  }
};

TEST_F(TextFitCampaignTest, EnglandsWindowsAndTooltipsKeepTheirTextsInTheirBoxes) {
  ChooseScenario("1492.qzg", "ENG");
  ASSERT_TRUE(StartAsTheGallery());
  const std::vector<std::string> overruns = WalkShots(gallery::EnglandShots(), true);
  EXPECT_TRUE(overruns.empty()) << overruns.size() << " texts outside their boxes:\n" << Joined(overruns);
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(TextFitCampaignTest, CastilesWindowsKeepTheirTextsInTheirBoxes) {
  ChooseScenario("1492.qzg", "SPA");
  ASSERT_TRUE(StartAsTheGallery());
  const std::vector<std::string> overruns = WalkShots(gallery::CastileShots(), true);
  EXPECT_TRUE(overruns.empty()) << overruns.size() << " texts outside their boxes:\n" << Joined(overruns);
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz

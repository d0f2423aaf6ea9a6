// The event window in the running grand campaign, Castile 1492: a game
// event posted through the message centre opens it over the map, rolled; a
// click on the scroll unrolls it. Both frames are dumped as the game drew
// them (frames/campaign_event_rolled.png, campaign_event_open.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "ShellFixture.h"
#include "core/events/EventTypes.h"
#include "core/input/InputEvents.h"
#include "core/time/GameClock.h"
#include "os/display/HeadlessDisplay.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "reports/messages/EventWindow.h"
#include "reports/messages/MessageCenter.h"
#include "support/FramePng.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/PictureButton.h"

namespace qz {
namespace {

CEventWindow* gOpened = nullptr;

class EventWindowCampaignTest : public test::ScenarioStartTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ChooseScenario("1492.qzg", "SPA");
    gOpened = nullptr;
  }
  void TearDown() override {
    gOpened = nullptr;
    ScenarioStartTest::TearDown();
  }
  // Pixels of the log's gold inside the window's rectangle.
  static int GoldIn(const CImage& frame, const CEventWindow& window) {
    const u16 gold = RgbTo16(255, 189, 0);
    int n = 0;
    for (i32 y = std::max(window.y, 0); y < std::min(window.y + window.height, frame.height); ++y) {
      const auto* row = reinterpret_cast<const u16*>(frame.pixels + static_cast<std::size_t>(y) * frame.rowStride);
      for (i32 x = std::max(window.x, 0); x < std::min(window.x + window.width, frame.width); ++x) {
        n += row[x] == gold ? 1 : 0;
      }
    }
    return n;
  }
};

TEST_F(EventWindowCampaignTest, AnEventOpensRolledAndUnrollsOverTheMap) {
  ASSERT_TRUE(Start());
  MessageCenterHooks& hooks = GetMessageCenterHooks();
  ASSERT_NE(hooks.openEventWindow, nullptr);
  const auto previous = hooks.openEventWindow;
  hooks.openEventWindow = [](std::string_view title, std::string_view text, std::string_view detail, i32 province) {
    gOpened = OpenEventWindow(title, text, detail, province);
  };
  run_->RunFrames(2, 1);
  std::string detail;
  for (int i = 0; i < 6; ++i) {
    detail += "Boabdil hands the keys of the Alhambra to the Catholic Monarchs, and the last Moorish kingdom of "
              "Iberia passes to the crowns of Castile and Aragon. ";
  }
  // An event message (kind 4) of the player's country, on its capital.
  MessageCenter().Post3At(4, static_cast<i32>(CurrentPlayerInterface()->GetCountryId()), "The Fall of Granada",
                          "2 January 1492", detail, CurrentPlayerInterface()->capital);
  hooks.openEventWindow = previous;
  ASSERT_NE(gOpened, nullptr);
  CEventWindow& window = *gOpened;
  EXPECT_TRUE(window.IsRolledUp());
  run_->RunFrames(2, 1);
  const CImage* rolled = DumpFrame("campaign_event_rolled.png");
  ASSERT_NE(rolled, nullptr);
  EXPECT_GT(GoldIn(*rolled, window), 20);
  // The player clicks the scroll.
  CPictureButton* scroll = window.ScrollButton();
  ASSERT_NE(scroll, nullptr);
  const i32 px = scroll->x + scroll->GetWidth() / 2;
  const i32 py = scroll->y + scroll->GetHeight() / 2;
  for (u32 type : {CQZEVT_MOUSELBDOWN, CQZEVT_MOUSELBUP}) {
    auto click = std::make_unique<CInputEvent>(type, IdAll);
    click->Input().x = px;
    click->Input().y = py;
    window.HandleEvent(*click);
  }
  ASSERT_FALSE(window.IsRolledUp());
  run_->RunFrames(2, 1);
  const CImage* open = DumpFrame("campaign_event_open.png");
  ASSERT_NE(open, nullptr);
  EXPECT_FALSE(window.Lines().empty());
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz

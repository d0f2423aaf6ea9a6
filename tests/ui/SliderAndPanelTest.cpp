// Radio groups, sliders and their balance, the information window's stars
// and button ids, and the chat entry panel.
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Rect.h"
#include "ui/toolkit/ChatEntryPanel.h"
#include "ui/toolkit/InfoWindow.h"
#include "ui/toolkit/RadioGroup.h"
#include "ui/toolkit/Slider.h"

namespace qz {
namespace {

using test::UiTest;

constexpr const char* kArrowDown = "gfx\\interface\\menu\\scrollbar_bottom.bmp";
constexpr const char* kArrowUp = "gfx\\interface\\menu\\scrollbar_top.bmp";
constexpr const char* kKnob = "gfx\\interface\\menu\\scrollbar_bar.bmp";
constexpr const char* kTrack = "gfx\\interface\\frontend\\bg_dropdown_1.bmp";  // 152 wide

TEST_F(UiTest, SelectedRadioButtonStaysDownAndUnknownIdReleasesAll) {
  CRadioGroup group;
  group.SetSurface(Back());
  for (int i = 0; i < 3; ++i) {
    CRadioButton* b = group.AddButton(kArrowUp, i);
    b->homeX = 100 + 30 * i;
    b->homeY = 100;
  }
  group.Select(1);
  group.Draw(0);
  Click(group, 135, 105);  // the selected one
  EXPECT_TRUE(group.buttons[1]->IsDown());
  EXPECT_EQ(group.selectedId, 1u);
  Click(group, 165, 105);
  EXPECT_EQ(group.selectedId, 2u);
  EXPECT_TRUE(group.buttons[1]->IsUp());
  group.Select(9);
  for (auto& b : group.buttons) EXPECT_TRUE(b->IsUp());
}

class SliderTest : public UiTest {
 protected:
  std::unique_ptr<CSlider> Make(float value) {
    auto s = std::make_unique<CSlider>(0.0f, 100.0f, value, 5.0f, kArrowDown, kArrowUp, kKnob, kTrack);
    s->SetPosition(200, 200);
    return s;
  }
};

TEST_F(SliderTest, DragPastEitherEndGivesMinOrMax) {
  auto s = Make(50.0f);
  const i32 knobX = s->knob->x + s->knob->GetWidth() / 2, knobY = s->knob->y + s->knob->GetHeight() / 2;
  InputState().leftButton = 1;
  Send(*s, CQZEVT_MOUSELBDOWN, knobX, knobY);
  InputState().mouse = {50, knobY};
  EXPECT_EQ(s->HandleEvent(*test::MakeInput(CQZEVT_MOUSELBHELD)), kConsumed);
  EXPECT_EQ(s->value, 0.0f);
  InputState().mouse = {700, knobY};
  s->HandleEvent(*test::MakeInput(CQZEVT_MOUSELBHELD));
  EXPECT_EQ(s->value, 100.0f);
  EXPECT_TRUE(s->changed);
}

TEST_F(SliderTest, StepButtonsMoveByTheStepWithinTheRange) {
  auto s = Make(98.0f);
  Click(*s, s->upButton->x + 4, s->upButton->y + 4);
  EXPECT_EQ(s->value, 100.0f);
  Click(*s, s->downButton->x + 4, s->downButton->y + 4);
  EXPECT_EQ(s->value, 95.0f);
}

TEST_F(SliderTest, AddValueStopsAtTheEndsAndALockedSliderDoesNotMove) {
  auto s = Make(10.0f);
  EXPECT_EQ(s->AddValue(-4.0f), -4.0f);
  EXPECT_EQ(s->AddValue(-20.0f), -6.0f);
  EXPECT_EQ(s->value, 0.0f);
  EXPECT_EQ(s->AddValue(0.0f), 0.0f);
  const i32 kx = s->knob->x + 2, ky = s->knob->y + 2;
  InputState().leftButton = 1;
  Send(*s->knob, CQZEVT_MOUSELBDOWN, kx, ky);
  Send(*s->knob, CQZEVT_MOUSELBDOUBLECLICK, kx, ky);
  EXPECT_TRUE(s->IsLocked());
  EXPECT_EQ(s->AddValue(30.0f), 0.0f);
  EXPECT_EQ(s->value, 0.0f);
}

TEST_F(SliderTest, BalanceSpreadsTheMoveOverTheOthers) {
  struct Case {
    float b, c;          // the other two before
    float bAfter, cAfter;
  };
  // The first slider (40) moves up by 10; the others share the 10 equally
  // while they have room above their minimum.
  for (const Case& k : {Case{30.0f, 20.0f, 25.0f, 15.0f}, Case{30.0f, 3.0f, 25.0f, 0.0f}}) {
    auto a = Make(40.0f), b = Make(k.b), c = Make(k.c);
    CSliderGroup group{{a.get(), b.get(), c.get()}, 40.0f + k.b + k.c};
    a->AddValue(10.0f);
    group.Balance();
    EXPECT_EQ(a->value, 50.0f);
    EXPECT_EQ(b->value, k.bAfter);
    EXPECT_EQ(c->value, k.cAfter);
  }
  // A locked slider is neither moved nor counted.
  auto a = Make(40.0f), b = Make(30.0f), c = Make(20.0f);
  c->knob->disabled = 1;
  CSliderGroup group{{a.get(), b.get(), c.get()}, 90.0f};
  a->AddValue(10.0f);
  group.Balance();
  EXPECT_EQ(b->value, 20.0f);
  EXPECT_EQ(c->value, 20.0f);
}

TEST_F(SliderTest, EmptyRangePutsTheKnobAtTheLeft) {
  CSlider s(5.0f, 5.0f, 5.0f, 1.0f, kArrowDown, kArrowUp, kKnob, kTrack);
  s.SetPosition(200, 200);
  EXPECT_EQ(s.knob->x, 200 - s.knob->GetWidth() / 2);
}

struct Commands {
  static inline std::vector<i32> ids;
};

TEST_F(UiTest, InfoWindowStarsAndButtonIds) {
  Commands::ids.clear();
  GetUiHooks().onCommand = [](i32 id) { Commands::ids.push_back(id); };
  CInfoWindow window(nullptr, "gfx\\interface\\iw_mecenatplacement.bmp");
  for (i32 id : {12, 95, 100, 93}) window.OnButton(id);
  EXPECT_EQ(Commands::ids, (std::vector<i32>{12, 93}));
  struct Case {
    float value, limit;
    int stars;
  };
  for (const Case& c : {Case{0.0f, 10.0f, 1}, {10.0f, 10.0f, 5}, {50.0f, 10.0f, 5}, {5.0f, 10.0f, 3},
                        {0.5f, 0.0f, 3}, {2.0f, -4.0f, 5}}) {
    EXPECT_EQ(window.DrawRating(300, 300, c.value, c.limit, 2, true), c.stars) << c.value << "/" << c.limit;
    EXPECT_EQ(window.ratings[2], c.stars);
    EXPECT_EQ(window.stars->currentFrame, c.stars - 1);
  }
}

struct Session {
  static inline std::vector<std::pair<i32, bool>> receives;
};

// Four players in the session, of countries 10 to 13.
void SetFourPlayers(UiHooks& h) {
  h.playerCount = [] { return 4; };
  h.playerCountry = [](i32 p) { return p + 10; };
  h.countryName = [](i32 c) -> const char* {
    static const char* const names[] = {"Castile", "Portugal", "France", "England"};
    return c >= 10 && c < 14 ? names[c - 10] : nullptr;
  };
}

TEST_F(UiTest, ChatPanelHasOneButtonPerPlayerAndTheLocalOneIsDisabled) {
  Session::receives.clear();
  UiHooks& h = GetUiHooks();
  SetFourPlayers(h);
  h.isLocalHuman = [](i32 c) { return c == 11; };
  h.playerInitiallySelected = [](i32 p) { return p == 2; };
  h.setPlayerReceivesChat = [](i32 p, bool r) { Session::receives.emplace_back(p, r); };
  CChatEntryPanel panel(100, 500);
  i32 count = 0;
  for (const auto& b : panel.playerButtons) count += b ? 1 : 0;
  ASSERT_EQ(count, 4);
  EXPECT_TRUE(panel.playerButtons[1]->disabled);
  EXPECT_TRUE(panel.playerButtons[2]->IsDown());
  EXPECT_GT(panel.playerButtons[0]->y, panel.playerButtons[3]->y);  // stacked upwards
  CPictureButton& england = *panel.playerButtons[3];
  InputState().leftButton = 1;
  EXPECT_EQ(Send(panel, CQZEVT_MOUSELBDOWN, england.x + 2, england.y + 3), kConsumed);
  EXPECT_EQ(Session::receives, (std::vector<std::pair<i32, bool>>{{3, true}}));
  EXPECT_EQ(Key(panel, 'a'), kConsumed);
  EXPECT_STREQ(panel.GetText(), "a");
  Back()->Fill(RgbTo16(120, 120, 120));
  panel.Draw(0);
  Dump("ui-chat-entry-panel");
}

// Whether the frame (of width w) of a button's four holds a pixel of colour.
bool FrameHolds(CImageBase& image, i32 frame, i32 w, u16 colour) {
  const u8* pixels = image.Lock();
  bool found = false;
  for (i32 y = 0; pixels && y < image.height && !found; ++y) {
    const auto* row = reinterpret_cast<const u16*>(image.Row(y));
    for (i32 x = frame * w; x < (frame + 1) * w && !found; ++x) found = row[x] == colour;
  }
  image.Unlock();
  return found;
}

// Cell height 14 of the bold Garamond: each button is 15 rows high and sits
// 15 rows above the one before, the first ending one row below the entry's
// top; the darkened area runs from 8 left of the entry over all four.
TEST_F(UiTest, ChatPanelButtonsStackUpwardsFromTheEntryLineInFourFrames) {
  UiHooks& h = GetUiHooks();
  SetFourPlayers(h);
  CChatEntryPanel panel(100, 500);
  EXPECT_EQ(panel.darkened, (CRect{92, 440, 800, 600}));
  const i32 tops[] = {487, 472, 457, 442};
  const u16 colours[] = {RgbTo16(128, 128, 128), RgbTo16(255, 255, 255), RgbTo16(255, 255, 0), RgbTo16(64, 64, 64)};
  for (i32 i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    CPictureButton& button = *panel.playerButtons[static_cast<std::size_t>(i)];
    EXPECT_EQ(button.x, 100);
    EXPECT_EQ(button.y, tops[i]);
    EXPECT_EQ(button.GetHeight(), 15);
    const i32 w = button.GetWidth();
    EXPECT_EQ(w % 4, 0);
    CImageBase& image = *button.GetImage();
    EXPECT_EQ(image.width, 4 * w);
    for (i32 frame = 0; frame < 4; ++frame) {
      EXPECT_TRUE(FrameHolds(image, frame, w, colours[frame])) << "frame " << frame;
      EXPECT_FALSE(FrameHolds(image, frame, w, colours[(frame + 1) % 4])) << "frame " << frame;
    }
  }
}

}  // namespace
}  // namespace qz

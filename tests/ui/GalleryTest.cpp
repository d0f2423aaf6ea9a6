// A gallery of every widget of the toolkit in each of its states, drawn into
// the back buffer: dumped as a PNG by the headless test, and shown in a real
// window under Xvfb (ui_gallery_screenshot.sh) for scripts/screenshot.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "UiFixture.h"
#include "core/events/Scheduler.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "ui/toolkit/ButtonSet.h"
#include "ui/toolkit/ConfirmDialog.h"
#include "ui/toolkit/DropDown.h"
#include "ui/toolkit/InfoWindow.h"
#include "ui/toolkit/MessageBox.h"
#include "ui/toolkit/RadioGroup.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/ScrollList.h"
#include "ui/toolkit/Slider.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/TextEntry.h"

namespace qz {
namespace {

CBitmapFont* Font(const char* name) { return CFontCache::GetFont(name); }

void Caption(const char* text, i32 x, i32 y) {
  Font("gfx\\fonts\\garamond14bold.bmp")->DrawTextShadow(text, x, y, GetScreenImage(), RgbTo16(255, 255, 255));
}

// Frames and dialogs go first: they draw through the free-span table, so
// what they cover is not painted again by later frames.
void DrawGallery() {
  CImage* back = GetScreenImage();
  back->Fill(RgbTo16(52, 72, 96));
  ResetFreeSpans();

  // Text buttons of both styles in their four looks.
  Caption("Text buttons: plain, over, down, disabled", 10, 4);
  CButton large("Declare war", Font("gfx\\fonts\\garamond18bold.bmp"), 0);
  CButton small("Offer peace", Font("gfx\\fonts\\garamond14.bmp"), 0);
  for (int look = 0; look < 4; ++look) {
    large.SetFrame(look);
    large.SetPosition(10 + look * (large.GetWidth() + 6), 22);
    large.Draw(0);
    small.SetFrame(look);
    small.SetPosition(10 + look * (small.GetWidth() + 6), 52);
    small.Draw(0);
  }

  // Picture buttons: the four scroll-bar styles, four frames each.
  Caption("Arrows and knobs of the four scroll-bar styles", 10, 76);
  const char* pieces[] = {"gfx\\interface\\menu\\scrollbar_top.bmp", "gfx\\interface\\menu\\scrollbar_bottom.bmp",
                          "gfx\\interface\\menu\\scrollbar_bar.bmp", "GFX\\interface\\menu\\scrollbar_small_upp.bmp",
                          "GFX\\interface\\frontend\\scrollbar_top.bmp", "gfx\\interface\\eyr\\scrollbar_dark_knapp.bmp"};
  for (int p = 0; p < 6; ++p) {
    CPictureButton b(pieces[p], 0, -1);
    for (int f = 0; f < 4; ++f) {
      b.SetFrame(f);
      b.SetPosition(10 + f * 20 + p * 90, 96);
      b.Draw(0);
    }
  }

  // Interface buttons of buttons.txt: plain, down, disabled, a text button.
  Caption("Interface buttons", 560, 4);
  CButtonSet set("config\\buttons.txt");
  const i32 ids[] = {0, 26, 46, 93, 60, 88};
  for (int i = 0; i < 6; ++i) {
    CInterfaceButton* b = set.GetButton(ids[i]);
    b->SetPosition(560 + i * 38, 24);
    if (i == 1) b->SetDown();
    if (i == 2) set.DisableButton(ids[i]);
    b->Draw(0);
  }
  CInterfaceButton* gift = set.GetButton(57);
  gift->SetPosition(560, 62);
  gift->Draw(0);

  // A scroll box with its bar, and a scrolled list with a selected and a
  // hovered row and its bar.
  Caption("Scroll box", 10, 130);
  CScrollBox box(150, 90, 0);
  box.SetPosition(10, 168);
  for (int i = 0; i < 10; ++i) box.AddLink("Province " + std::to_string(i), i, i != 3, kNullId);
  box.ScrollDown();
  box.Line(2)->shown = 1;
  box.Draw(0);

  Caption("Scrolled list", 200, 130);
  CScrollList list(200, 140, 170, 5, "Countries", Font("gfx\\fonts\\garamond14bold.bmp"),
                   Font("gfx\\fonts\\garamond14.bmp"), "gfx\\interface\\menu\\scrollbar_bottom.bmp",
                   "gfx\\interface\\menu\\scrollbar_top.bmp");
  list.centreRows = 0;
  const char* names[] = {"Castile", "Portugal", "France", "England", "Venice", "Genoa", "Austria"};
  for (int i = 0; i < 7; ++i) list.AddItem(names[i], i, i != 5, nullptr, nullptr);
  list.top = 1;
  list.selected = 2;
  list.hover = 3;
  list.Draw(0);

  // Text entry (focused with its caret, then plain) and the drop-down,
  // closed and open.
  Caption("Text entry", 420, 130);
  CTextEntry entry(420, 150, 160, 40, Font("gfx\\fonts\\garamond18bold.bmp"), back, "Lisbon 1498");
  entry.SetColourCode("%777");
  entry.shadow = 1;
  entry.caret = 6;
  entry.selected = 0;
  entry.Draw(0);
  CTextEntry quiet(420, 176, 160, 40, Font("gfx\\fonts\\garamond14.bmp"), back, "not focused");
  quiet.focused = 0;
  quiet.SetColourCode("%357");
  quiet.Draw(0);
  Caption("Drop-down, closed and open", 600, 130);
  CDropDown closedDrop;
  closedDrop.SetPosition(600, 150);
  closedDrop.Draw(0);
  CDropDown openDrop;
  openDrop.AddEntry("Game of Anna", 1);
  openDrop.AddEntry("Game of Maria", 2);
  openDrop.AddNote("(full)");
  openDrop.closed = 0;
  openDrop.SetPosition(600, 186);
  openDrop.Draw(0);

  // Slider with its knob, and a locked one; a radio group.
  Caption("Sliders, the second locked", 10, 290);
  CSlider slider(0, 100, 30, 5, "gfx\\interface\\menu\\scrollbar_small_upp.bmp",
                 "gfx\\interface\\menu\\scrollbar_small_upp.bmp", "gfx\\interface\\menu\\scrollbar_bar.bmp",
                 "gfx\\interface\\frontend\\bg_dropdown_1.bmp");
  slider.SetTarget(back);
  slider.SetPosition(30, 312);
  slider.Draw(0);
  CSlider locked(0, 100, 80, 5, "gfx\\interface\\menu\\scrollbar_small_upp.bmp",
                 "gfx\\interface\\menu\\scrollbar_small_upp.bmp", "gfx\\interface\\menu\\scrollbar_bar.bmp",
                 "gfx\\interface\\frontend\\bg_dropdown_1.bmp");
  locked.SetTarget(back);
  locked.SetPosition(30, 350);
  locked.knob->lockX = locked.knob->x;
  locked.knob->lockY = locked.knob->y;
  locked.knob->ShowDisabledFrame();
  locked.knob->disabled = 1;
  locked.Draw(0);
  Caption("Radio group", 220, 290);
  CRadioGroup radio;
  radio.SetSurface(back);
  for (int i = 0; i < 4; ++i) {
    CRadioButton* b = radio.AddButton("gfx\\interface\\button area\\btn_square.bmp", i);
    b->homeX = 220 + i * 36;
    b->homeY = 312;
  }
  radio.Select(2);
  radio.Draw(0);

  // The stars of an information window.
  Caption("Ratings", 220, 352);
  CInfoWindow window(nullptr, "gfx\\interface\\iw_mecenatplacement.bmp");
  window.stars->SetTarget(back);
  for (int level = 0; level < 5; ++level) {
    window.DrawRating(220, 372 + 16 * level, static_cast<float>(level), 4.0f, level, false);
  }
  window.placement->SetTarget(back);
  window.placement->SetPosition(380, 300);
  window.placement->Draw(0);

  // A confirmation dialog, a message box and a text box.
  CConfirmDialog confirm("Shall we build a fortress in Lisbon for 200 ducats?", 1, nullptr);
  confirm.x = 470;
  confirm.y = 300;
  confirm.okButton->SetPosition(confirm.x + 240 - confirm.okButton->GetWidth() / 2, confirm.y + confirm.frame->height - 30);
  confirm.cancelButton->SetPosition(confirm.x + 80 - confirm.cancelButton->GetWidth() / 2, confirm.y + confirm.frame->height - 30);
  confirm.Draw(0);
  CMessageBox message(0);
  message.SetText("Portugal;A treaty;signed at Tordesillas;Castile agrees;the line of demarcation;370 leagues;"
                  "west of the Cape Verde islands");
  message.Layout();
  message.x = 470;
  message.y = 450;
  message.Draw(0);
  CTextBox text("A notice", "The fleet has reached the Cape of Good Hope.", 666);
  text.x = 20;
  text.y = 430;
  text.Draw(0);
  GetScheduler().Clear();
}

using test::UiTest;

TEST_F(UiTest, WidgetGallery) {
  DrawGallery();
  Dump("ui-gallery");
  // The top-left text button's plain look holds its white caption.
  bool white = false;
  for (int y = 22; y < 46; ++y)
    for (int x = 10; x < 100; ++x) white |= Pixel(x, y) == 0xFFFF;
  EXPECT_TRUE(white);
}

class UiGalleryUnderXvfb : public UiTest {
 protected:
  // A real window only where the screenshot script asks for one.
  std::unique_ptr<os::DisplayDevice> MakeDisplay() override {
    if (!std::getenv("QZ_UI_GALLERY_HOLD_MS") || !std::getenv("DISPLAY")) return UiTest::MakeDisplay();
    return os::CreateSdlDisplay();
  }
};

TEST_F(UiGalleryUnderXvfb, ShowsTheGallery) {
  const char* hold = std::getenv("QZ_UI_GALLERY_HOLD_MS");
  if (!hold || !std::getenv("DISPLAY")) GTEST_SKIP() << "runs under scripts/screenshot only";
  DrawGallery();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(hold));
  while (std::chrono::steady_clock::now() < end) {
    PresentFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
}

}  // namespace
}  // namespace qz

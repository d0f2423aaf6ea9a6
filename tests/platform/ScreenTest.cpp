#include <gtest/gtest.h>

#include <cstring>

#include "GraphicsTestSupport.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"

namespace qz {
namespace {

using test::ScreenTest;

TEST_F(ScreenTest, ModesAreSortedByDepthThenPixelCount) {
  ASSERT_TRUE(screen_->displayAvailable);
  ASSERT_EQ(screen_->modes.size(), 4u);
  EXPECT_EQ(screen_->modes[0].bitsPerPixel, 8u);
  EXPECT_EQ(screen_->modes[1].width, 640u);
  EXPECT_EQ(screen_->modes[2].width, 800u);
  EXPECT_EQ(screen_->modes[3].width, 1024u);
}

TEST_F(ScreenTest, SettingTheGameModeMakesTheBuffers) {
  ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
  EXPECT_EQ(GetScreenWidth(), 800);
  EXPECT_EQ(GetScreenHeight(), 600);
  EXPECT_NE(GetScreenPixels(), nullptr);
  EXPECT_EQ(GetScreenPitch(), 1600);
  EXPECT_EQ(screen_->pixelFormat, kFormat565);
  EXPECT_EQ(screen_->colourKey, 0x07E0);
  EXPECT_EQ(screen_->screenRect, (CRect{0, 0, 800, 600}));
  EXPECT_EQ(screen_->GetFrontImage()->storageKind, kStorageAttached);
  // The same mode again re-creates the surfaces and keeps the mode records.
  ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
  EXPECT_EQ(screen_->modes.size(), 4u);
  EXPECT_FALSE(screen_->SetDisplayMode(1280, 1024, 16));
}

// The front end's shadows draw into the back buffer: they are let go each
// time it is replaced and when the screen goes, never left pointing at a
// buffer that is gone. Keeping a back buffer of the same size keeps them.
TEST_F(ScreenTest, TheShadowsGoWithTheBackBufferTheyDrawInto) {
  static int freed = 0;
  freed = 0;
  const ScreenHooks saved = GetScreenHooks();
  GetScreenHooks().freeFrontEndShadows = [] { ++freed; };
  ASSERT_TRUE(screen_->SetDisplayMode(640, 480, 16));
  EXPECT_EQ(freed, 1);
  ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
  EXPECT_EQ(freed, 2);
  ASSERT_TRUE(screen_->RestoreDisplayMode(800, 600, 16));
  EXPECT_EQ(freed, 2);
  screen_.reset();
  EXPECT_EQ(freed, 3);
  GetScreenHooks() = saved;
}

TEST_F(ScreenTest, PresentCopiesTheBackBufferToTheDisplay) {
  ASSERT_TRUE(screen_->SetDisplayMode(640, 480, 16));
  CImage* back = GetScreenImage();
  back->Fill(RgbTo16(10, 200, 90));
  back->DarkenRect({0, 0, 100, 100});
  PresentFrame();
  ASSERT_EQ(display_->PresentCount(), 1);
  ASSERT_EQ(display_->FrameWidth(), 640);
  EXPECT_EQ(display_->Frame()[5], HalvePixel(RgbTo16(10, 200, 90)));
  EXPECT_EQ(display_->Frame()[479 * 640 + 639], RgbTo16(10, 200, 90));
  screen_->SetApplicationActive(false);
  PresentFrame();
  EXPECT_EQ(display_->PresentCount(), 1);
}

TEST_F(ScreenTest, PresentRectCopiesOnlyThatPart) {
  ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
  GetScreenImage()->Fill(0x1234);
  PresentFrame();
  GetScreenImage()->Fill(0x4321);
  screen_->PresentRect({0, 509, 800, 600});
  EXPECT_EQ(display_->Frame()[508 * 800 + 3], 0x1234);
  EXPECT_EQ(display_->Frame()[509 * 800 + 3], 0x4321);
}

// A moved window's rectangle does not shift the picture: each frame is shown
// from the display's top-left corner over the whole 800 x 600.
TEST_F(ScreenTest, PresentShowsTheWholeGameScreenWhereverTheWindowMoved) {
  ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
  GetScreenImage()->Fill(0x1234);
  u16 corner = 0x4321;
  std::memcpy(GetScreenImage()->Row(0), &corner, 2);
  screen_->SetScreenRect({100, 50, 900, 650});
  PresentFrame();
  EXPECT_EQ(screen_->screenRect, (CRect{0, 0, 800, 600}));
  EXPECT_EQ(display_->Frame()[0], 0x4321);
  EXPECT_EQ(display_->Frame()[599 * 800 + 799], 0x1234);
}

TEST_F(ScreenTest, CursorIsDrawnOncePerFlipAndCutAtTheEdges) {
  ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
  GetScreenImage()->Fill(0x1234);
  const int slot = screen_->AddCursorImage("gfx\\interface\\cursor_select.bmp");
  ASSERT_EQ(slot, 1);
  ASSERT_EQ(screen_->cursorCount, 2);
  CImage* cursor = screen_->cursors[1].get();
  ASSERT_EQ(cursor->storageKind, kStorageSurface);
  ASSERT_TRUE(cursor->surface->HasColourKey());

  // Index 0 and an index equal to the count draw no cursor.
  for (int index : {0, 2}) {
    screen_->SetCursorIndex(index);
    display_->SetCursorPos(100, 100);
    PresentFrame();
    EXPECT_EQ(display_->Frame()[110 * 800 + 105], 0x1234) << index;
  }
  screen_->SetCursorIndex(slot);
  PresentFrame();
  EXPECT_NE(display_->Frame()[110 * 800 + 105], 0x1234);
  EXPECT_EQ(display_->Frame()[100 * 800 + 130], 0x1234);  // pure green stays transparent

  // At the bottom-right corner only the part on the surface is drawn.
  display_->SetCursorPos(795, 598);
  PresentFrame();
  CDirectDraw* dd = screen_->GetDirectDrawObject();
  EXPECT_EQ(dd->cursorRect, (CRect{0, 0, 5, 2}));
  EXPECT_NE(display_->Frame()[599 * 800 + 796], 0x1234);

  // A second draw before the flip draws nothing.
  dd->cursorDrawn = false;
  dd->DrawCursor(cursor, screen_->cursors[0].get(), true);
  EXPECT_TRUE(dd->cursorDrawn);
  display_->SetCursorPos(10, 10);
  dd->DrawCursor(cursor, screen_->cursors[0].get(), true);
  EXPECT_EQ(dd->cursorX, 795);
}

TEST_F(ScreenTest, CursorListHoldsSixteenCursors) {
  ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(screen_->AddCursorImage("gfx\\interface\\cursor_small.bmp"), i);
  EXPECT_EQ(screen_->AddCursorImage("gfx\\interface\\cursor_small.bmp"), -1);
  screen_->FreeCursorImages();
  EXPECT_EQ(screen_->cursorCount, 0);
}

TEST_F(ScreenTest, ScreenshotsTakeTheNextFreeNumberAndTheRealSize) {
  test::TempDir user;
  const auto previous = UserRoot();
  SetUserRoot(user.Path());
  ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
  GetScreenImage()->Fill(RgbTo16(255, 128, 8));
  test::WriteFile(user.Path() / "ScreenSave0.bmp", "x");
  test::WriteFile(user.Path() / "ScreenSave1.bmp", "x");
  ASSERT_TRUE(screen_->TakeScreenshot());
  const std::string shot = test::ReadFile(user.Path() / "ScreenSave2.bmp");
  ASSERT_EQ(shot.size(), 1440054u);
  EXPECT_EQ(shot.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<u8>(shot[54]), 8);     // blue
  EXPECT_EQ(static_cast<u8>(shot[55]), 128);   // green
  EXPECT_EQ(static_cast<u8>(shot[56]), 248);   // red

  ASSERT_TRUE(screen_->SetDisplayMode(640, 480, 16));
  ASSERT_TRUE(screen_->TakeScreenshot());
  EXPECT_EQ(test::ReadFile(user.Path() / "ScreenSave3.bmp").size(), 54u + 640 * 480 * 3);
  SetUserRoot(previous);
}

class Screen555Test : public ScreenTest {
  void Configure(os::HeadlessDisplay& display) override { display.UseFormat555(true); }
};

TEST_F(Screen555Test, ModeChangeRebuildsEveryPaletteForTheFormat) {
  CPalette* palette = GetPalette("palette.act");
  SetPixelFormat(kFormat565);
  palette->BuildColourTables();
  ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
  EXPECT_EQ(screen_->pixelFormat, kFormat555);
  EXPECT_EQ(screen_->colourKey, 0x03E0);
  const PaletteEntry& e = palette->entries[200];
  EXPECT_EQ(palette->normal[200], RgbTo16(e.red, e.green, e.blue) * 0x10001u);
  EXPECT_EQ(RgbTo16(255, 255, 255), 0x7FFF);
}

class ScreenOddFormatTest : public ScreenTest {
  void Configure(os::HeadlessDisplay& display) override { display.SetFormat({16, 0xF000, 0x0F00, 0x00F0}); }
};

TEST_F(ScreenOddFormatTest, AnUnknownGreenMaskIsRefused) {
  EXPECT_FALSE(screen_->SetDisplayMode(800, 600, 16));
  EXPECT_EQ(screen_->pixelFormat, kFormatUnsupported);
  EXPECT_EQ(RgbTo16(255, 255, 255), 0);
  EXPECT_FALSE(screen_->TakeScreenshot());
}

class NoDisplayTest : public ScreenTest {
  void Configure(os::HeadlessDisplay& display) override { display.failOpen = true; }
};

TEST_F(NoDisplayTest, WithoutADisplayEveryModeChangeFails) {
  EXPECT_FALSE(screen_->displayAvailable);
  EXPECT_FALSE(screen_->SetDisplayMode(800, 600, 16));
  EXPECT_EQ(GetScreenImage(), nullptr);
  PresentFrame();
}

TEST_F(ScreenTest, SurfaceLossIsRestoredByTheLock) {
  ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
  CImage image(16, 16, 16, kStorageSurface);
  ASSERT_EQ(image.storageKind, kStorageSurface);
  display_->MarkLost(image.surface);
  EXPECT_NE(image.Lock(), nullptr);
  image.Unlock();
  EXPECT_FALSE(image.surface->IsLost());
}

TEST_F(ScreenTest, SizedSurfaceFallsBackToTheNoImagePicture) {
  ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
  display_->failVideoMemory = true;
  display_->failSystemMemory = true;
  CImage image(16, 16, 16, kStorageSurface);
  EXPECT_EQ(image.storageKind, kStorageMemory);
  EXPECT_EQ(image.fileName, "no image.bmp");
  EXPECT_EQ(image.width, 64);
  CImage only(16, 16, 16, kStorageSurfaceOnly);
  EXPECT_EQ(only.storageKind, kStorageSurfaceOnly);
  EXPECT_EQ(only.surface, nullptr);
}

TEST_F(ScreenTest, OffscreenSurfacesPreferVideoMemory) {
  ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
  CDirectDraw* dd = screen_->GetDirectDrawObject();
  CImage first(10, 10, 16, kStorageSurface);
  EXPECT_EQ(dd->videoMemoryPixels, 100u);
  display_->failVideoMemory = true;
  CImage second(10, 20, 16, kStorageSurface);
  EXPECT_EQ(dd->systemMemoryPixels, 200u);
  EXPECT_EQ(second.storageKind, kStorageSurface);
}

}  // namespace
}  // namespace qz

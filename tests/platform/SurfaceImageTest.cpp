#include <gtest/gtest.h>

#include <cstring>

#include "BmpBuilder.h"
#include "GraphicsTestSupport.h"
#include "core/events/Event.h"
#include "platform/drawables/DrawList.h"
#include "platform/pictures/SurfaceImage.h"

namespace qz {
namespace {

using test::TickEvent;

class SurfaceImageTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_TRUE(screen_->SetDisplayMode(800, 600, 16));
    SetDataRoot(dir_.Path());
    // A strip of four 8 x 4 frames; frame f is filled with index 2 + f, with a
    // transparent top-left pixel in each.
    test::BmpSpec s; s.width = 32; s.height = 4; s.bits = 8; s.table = test::GreyTable();
    s.pixels = test::Rows(32, 4, 1, [](int x, int y) {
      return std::vector<u8>{static_cast<u8>((x % 8 == 0 && y == 0) ? 0 : 2 + x / 8)};
    });
    test::WriteFile(dir_.Path() / "strip.bmp", test::BuildBmp(s));
  }
  test::TempDir dir_;
};

TEST_F(SurfaceImageTest, TwoSurfaceImagesShareOnePicture) {
  const u32 before = SharedImageCount();
  auto* a = new CSurfaceImage("strip.bmp");
  auto* b = new CSurfaceImage("STRIP.BMP");
  EXPECT_EQ(a->GetImage(), b->GetImage());
  EXPECT_EQ(a->GetImage()->refCount, 2);
  EXPECT_EQ(CSurfaceImage::LiveCount(), 2);
  delete a;
  EXPECT_EQ(SharedImageCount(), before + 1);
  delete b;
  EXPECT_EQ(SharedImageCount(), before);
  EXPECT_EQ(CSurfaceImage::LiveCount(), 0);
}

TEST_F(SurfaceImageTest, ConstructionDefaults) {
  CSurfaceImage image("strip.bmp");
  EXPECT_STREQ(image.GetName(), "strip.bmp");
  EXPECT_EQ(image.GetTarget(), GetScreenImage());
  EXPECT_EQ(image.clip, (CRect{0, 0, 800, 600}));
  EXPECT_EQ(image.fade, 32);
  EXPECT_EQ(image.frameCount, 1);
  EXPECT_EQ(image.GetWidth(), 32);
  EXPECT_EQ(image.GetHeight(), 4);
  EXPECT_FALSE(image.IsAnimating());
}

struct AdvanceCase {
  bool playOnce;
  int frame;
  int accumulator;
  bool animating;
};

TEST_F(SurfaceImageTest, AdvancingFramesWrapsOrStops) {
  const AdvanceCase cases[] = {{false, 1, 5, true}, {true, 0, 0, false}};
  for (const AdvanceCase& c : cases) {
    CSurfaceImage image("strip.bmp");
    image.SetFrameCount(4);
    image.SetFrame(3);
    image.ticksPerFrame = 10;
    image.playOnce = c.playOnce;
    image.AdvanceFrames(25);
    EXPECT_EQ(image.currentFrame, c.frame);
    EXPECT_EQ(image.tickAccumulator, c.accumulator);
    EXPECT_EQ(image.IsAnimating(), c.animating);
    EXPECT_TRUE(image.finished);
    EXPECT_EQ(image.source, (CRect{c.frame * 8, 0, c.frame * 8 + 8, 4}));
  }
}

TEST_F(SurfaceImageTest, FrameCountZeroCountsAsOne) {
  CSurfaceImage image("strip.bmp");
  image.SetFrameCount(0);
  EXPECT_EQ(image.frameCount, 1);
  EXPECT_EQ(image.frameWidth, 32);
}

TEST_F(SurfaceImageTest, NextFrameCountsTicks) {
  CSurfaceImage image("strip.bmp");
  image.SetFrameCount(2);
  image.ticksPerFrame = 2;
  image.NextFrame();
  EXPECT_EQ(image.currentFrame, 0);
  image.NextFrame();
  EXPECT_EQ(image.currentFrame, 1);
  image.NextFrame();
  image.NextFrame();
  EXPECT_EQ(image.currentFrame, 0);
  EXPECT_TRUE(image.finished);
}

// Ticks are counted while the picture stands still; the first tick after
// the animation is switched on then shows the next frame at once.
TEST_F(SurfaceImageTest, NextFrameCountsTicksWhileStill) {
  CSurfaceImage image("strip.bmp");
  image.SetFrameCount(2);
  image.NextFrame();
  image.NextFrame();
  EXPECT_EQ(image.currentFrame, 0);
  EXPECT_EQ(image.tickAccumulator, 2);
  image.ticksPerFrame = 3;
  image.NextFrame();
  EXPECT_EQ(image.currentFrame, 1);
  EXPECT_EQ(image.tickAccumulator, 0);
  EXPECT_FALSE(image.finished);
}

TEST_F(SurfaceImageTest, OneShotEffectEndsItsLifeThroughTheDrawList) {
  CDrawList list;
  auto* effect = new CSurfaceImage("strip.bmp");
  effect->SetFrameCount(4);
  effect->ticksPerFrame = 3;
  effect->playOnce = 1;
  effect->deleteWhenFinished = 1;
  list.Add(effect, 401);
  TickEvent some(6);
  EXPECT_EQ(list.OfferEvent(some), kNotConsumed);
  EXPECT_EQ(effect->currentFrame, 2);
  TickEvent rest(6);
  EXPECT_EQ(list.OfferEvent(rest), kConsumed);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(CSurfaceImage::LiveCount(), 0);
}

TEST_F(SurfaceImageTest, HitTestWithHotspotAndTransparency) {
  CSurfaceImage image("strip.bmp");
  image.SetFrameCount(4);
  image.SetFrame(1);
  image.SetPosition(100, 100);
  image.SetHotspot(10, 10);
  EXPECT_FALSE(image.HitTest(90, 90));  // the frame's transparent corner
  EXPECT_TRUE(image.HitTest(91, 90));
  EXPECT_FALSE(image.HitTest(98, 90));  // past the 8-pixel frame
  EXPECT_FALSE(image.HitTest(91, 94));
  image.solidHit = 1;
  EXPECT_TRUE(image.HitTest(90, 90));
}

TEST_F(SurfaceImageTest, DrawsItsFrameAndFadesRunLengthFrames) {
  CPalette* palette = GetPalette("palette.act");
  CSurfaceImage image("strip.bmp");
  image.SetPalette(palette);
  image.SetFrameCount(4);
  image.SetFrame(2);
  image.SetPosition(20, 30);
  CImage* back = GetScreenImage();
  back->Fill(RgbTo16(0, 0, 248));
  image.Draw(0);
  EXPECT_EQ(test::PixelAt(*back, 21, 30), static_cast<u16>(palette->normal[4]));
  EXPECT_EQ(test::PixelAt(*back, 20, 30), RgbTo16(0, 0, 248));
  EXPECT_EQ(test::PixelAt(*back, 28, 30), RgbTo16(0, 0, 248));

  ASSERT_TRUE(image.PackFrames());
  back->Fill(RgbTo16(0, 0, 248));
  image.fade = 16;
  image.Draw(0);
  EXPECT_EQ(image.GetImage()->storageKind, kStorageTranslucent);
  const u16 half = test::PixelAt(*back, 21, 31);
  image.fade = 32;
  image.Draw(0);
  EXPECT_EQ(image.GetImage()->storageKind, kStorageMemory);
  const u16 opaque = test::PixelAt(*back, 21, 31);
  EXPECT_EQ(opaque, static_cast<u16>(palette->normal[4]));
  EXPECT_NE(half, opaque);
  EXPECT_NE(half, RgbTo16(0, 0, 248));
  image.hidden = 1;
  back->Fill(0);
  image.Draw(0);
  EXPECT_EQ(test::PixelAt(*back, 21, 31), 0);
}

TEST_F(SurfaceImageTest, PrivateCopiesAndSizedImages) {
  CSurfaceImage a("strip.bmp");
  CSurfaceImage b("strip.bmp");
  ASSERT_TRUE(b.MakePrivateImage());
  EXPECT_NE(a.GetImage(), b.GetImage());
  EXPECT_EQ(a.GetImage()->refCount, 1);
  CSurfaceImage sized(16, 8, 16);
  EXPECT_STREQ(sized.GetName(), "sized image");
  EXPECT_FALSE(sized.MakePrivateImage());
  EXPECT_EQ(test::PixelAt(*sized.GetImage(), 15, 7), GetColourKey());
  EXPECT_TRUE(sized.ReleaseImage());
  EXPECT_FALSE(sized.ReleaseImage());
  sized.Draw(0);
  EXPECT_FALSE(sized.HitTest(0, 0));
}

// A private copy is what reading the file again would give, and painting it
// leaves the cache's picture alone; a missing file's copy is empty too.
TEST_F(SurfaceImageTest, APrivateCopyEqualsAFreshReadOfItsFile) {
  for (const char* file : {"strip.bmp", "gone.bmp"}) {
    SCOPED_TRACE(file);
    CSurfaceImage shared(file);
    CSurfaceImage own(file);
    own.MakePrivateImage();
    const CSharedImage fresh(file);
    const CSharedImage& copy = *own.GetImage();
    ASSERT_NE(&copy, shared.GetImage());
    EXPECT_EQ(copy.width, fresh.width);
    EXPECT_EQ(copy.height, fresh.height);
    EXPECT_EQ(copy.bitsPerPixel, fresh.bitsPerPixel);
    EXPECT_EQ(copy.bytesPerPixel, fresh.bytesPerPixel);
    EXPECT_EQ(copy.coloursUsed, fresh.coloursUsed);
    EXPECT_EQ(copy.rowStride, fresh.rowStride);
    EXPECT_EQ(copy.strideAsRead, fresh.strideAsRead);
    EXPECT_EQ(copy.storageKind, fresh.storageKind);
    EXPECT_EQ(copy.palette, fresh.palette);
    EXPECT_EQ(copy.hasColourKey, fresh.hasColourKey);
    EXPECT_EQ(copy.fileName, fresh.fileName);
    EXPECT_STREQ(copy.cacheName.data(), fresh.cacheName.data());
    EXPECT_EQ(copy.pixels == nullptr, fresh.pixels == nullptr);
    if (!fresh.pixels) continue;
    const std::size_t bytes = static_cast<std::size_t>(fresh.rowStride) * static_cast<std::size_t>(fresh.height);
    ASSERT_GT(bytes, 0u);
    EXPECT_EQ(std::memcmp(copy.pixels, fresh.pixels, bytes), 0);
    own.GetImage()->pixels[0] = static_cast<u8>(fresh.pixels[0] ^ 0xFF);
    EXPECT_EQ(shared.GetImage()->pixels[0], fresh.pixels[0]);
  }
}

// A picture packed into run-length frames keeps no pixels of its own; a
// private copy of it is the picture of its file, whole and unpacked.
TEST_F(SurfaceImageTest, APrivateCopyOfAPackedPictureIsReadFromItsFile) {
  CSurfaceImage shared("strip.bmp");
  shared.SetFrameCount(4);
  ASSERT_TRUE(shared.PackFrames());
  CSurfaceImage own("strip.bmp");
  ASSERT_TRUE(own.MakePrivateImage());
  const CSharedImage& copy = *own.GetImage();
  ASSERT_NE(&copy, shared.GetImage());
  EXPECT_FALSE(copy.pixelsPacked);
  EXPECT_FALSE(copy.HasRunLengthFrames());
  ASSERT_NE(copy.pixels, nullptr);
  EXPECT_EQ(copy.width, 32);
  EXPECT_EQ(copy.height, 4);
  EXPECT_STREQ(copy.cacheName.data(), "strip.bmp");
  // Row 1 of frame 2 (columns 16 to 23) holds index 4; its top-left is 0.
  EXPECT_EQ(copy.Row(1)[17], 4);
  EXPECT_EQ(copy.Row(0)[16], 0);
  EXPECT_EQ(shared.GetImage()->refCount, 1);
}

TEST_F(SurfaceImageTest, AMissingPictureDrawsNothing) {
  CSurfaceImage image("gone.bmp");
  EXPECT_EQ(image.GetWidth(), 0);
  image.Draw(0);
  EXPECT_FALSE(image.HitTest(0, 0));
}

}  // namespace
}  // namespace qz

#include <gtest/gtest.h>

#include "MapPicture.h"
#include "SampleWorld.h"
#include "support/FramePng.h"
#include "world/MapConstants.h"

namespace qz::test {
namespace {

// The whole map at the smallest zoom, provinces in colours of their own and
// outlined, written to the frame folder ($QZ_FRAME_DIR or frames/ in the
// build folder) for looking at.
TEST(MapPicture, WholeMapAtSmallestZoom) {
  ASSERT_TRUE(LoadSampleWorldMap());
  const MapPicture picture = RenderWholeMap(kMaxZoomShift, true);
  ASSERT_EQ(picture.width, 1184);
  ASSERT_EQ(picture.height, 456);
  const auto path = FrameDumpDir() / "world_map_zoom4.png";
  ASSERT_TRUE(WriteMapPicture(path, picture));
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(ReadPngRgb(path, &width, &height, &rgb));
  EXPECT_EQ(width, 1184);
  EXPECT_EQ(height, 456);
}

// Western Europe at full size, where the provinces are smallest.
TEST(MapPicture, EuropeAtFullSize) {
  ASSERT_TRUE(LoadSampleWorldMap());
  const MapPicture picture = RenderMap(0, 8600, 1500, 1600, 1100, true);
  EXPECT_TRUE(WriteMapPicture(FrameDumpDir() / "world_map_europe_zoom0.png", picture));
}

}  // namespace
}  // namespace qz::test

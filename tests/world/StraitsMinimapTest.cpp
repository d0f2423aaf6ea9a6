// Straits from "db\straits.csv" and the minimap's pictures, clicks and
// view frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeMapProvinces.h"
#include "core/events/EventTypes.h"
#include "core/files/DataPath.h"
#include "core/input/InputEvents.h"
#include "support/TestSupport.h"
#include "world/map/MapGeometry.h"
#include "world/map/Neighbours.h"
#include "world/map/Straits.h"
#include "world/provinces/Province.h"
#include "world/view/Minimap.h"
#include "world/view/ProvinceDraw.h"

namespace qz::test {
namespace {

class ScratchData : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = DataRoot();
    dir_ = std::filesystem::temp_directory_path() / ("qz-straits-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "db");
    SetDataRoot(dir_);
  }
  void TearDown() override {
    FreeStraitIcons();
    ClearAllNeighbours();
    SetDataRoot(saved_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path saved_;
  std::filesystem::path dir_;
};

TEST_F(ScratchData, OneRowThenTheEndMakesOneIcon) {
  WriteFile(dir_ / "db" / "straits.csv", "100;200\n-1;-1\n300;400\n");
  LoadStraits();
  ASSERT_EQ(StraitIcons().size(), 1u);
  EXPECT_EQ(StraitIcons()[0]->GetX(), 100);
  EXPECT_EQ(StraitIcons()[0]->GetY(), 200);
  // The fixed links join both ends as strait crossings.
  EXPECT_TRUE(ProvinceNeighbours(307).IsNeighbour(309));
  EXPECT_TRUE(ProvinceNeighbours(309).IsNeighbour(307));
  EXPECT_TRUE(ProvinceNeighbours(357).HasBorderKind1());
}

TEST_F(ScratchData, FileWithoutEndRowAndMissingFile) {
  WriteFile(dir_ / "db" / "straits.csv", "1;2\n3;4\n");
  LoadStraits();
  EXPECT_EQ(StraitIcons().size(), 2u);
  LoadStraits();
  EXPECT_EQ(StraitIcons().size(), 2u) << "a second load replaces the icons";
  std::filesystem::remove(dir_ / "db" / "straits.csv");
  LoadStraits();
  EXPECT_TRUE(StraitIcons().empty());
  EXPECT_TRUE(ProvinceNeighbours(686).IsNeighbour(687));
}

TEST_F(ScratchData, MissingOrMismatchedPicturesMeanNoMinimap) {
  std::vector<u8> fog(kMapBlockColumns * kMapBlockRows, 0);
  CMinimap none(fog.data());
  EXPECT_FALSE(none.IsShown());
  CInputEvent up(CQZEVT_MOUSELBUP, {});
  up.Input().x = 40;
  up.Input().y = 510;
  EXPECT_EQ(none.HandleEvent(up), kNotConsumed);
  EXPECT_EQ(none.Draw(3), 0);
  EXPECT_EQ(none.MinimapToMap(40, 510).x, 0);
}

class SampleMinimap : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = DataRoot();
    SetDataRoot(TestDataDir());
    ResetMapView();
    SetViewport(224, 0, 800, 608);
  }
  void TearDown() override {
    ResetMapView();
    SetDataRoot(saved_);
  }
  std::filesystem::path saved_;
  std::vector<u8> fog_ = std::vector<u8>(kMapBlockColumns * kMapBlockRows, 0);
};

TEST_F(SampleMinimap, ClicksCentreTheViewOnlyOnThePicture) {
  CMinimap minimap(fog_.data());
  ASSERT_TRUE(minimap.IsShown());
  const i32 w = minimap.Width();
  const i32 h = minimap.Height();
  CInputEvent up(CQZEVT_MOUSELBUP, {});
  up.Input().x = 32 + w / 2;
  up.Input().y = 504 + h / 2;
  EXPECT_EQ(minimap.HandleEvent(up), kConsumed);
  EXPECT_EQ(MapViewState().centre.x, (w / 2) * kMapWidth / w);
  EXPECT_EQ(MapViewState().centre.y, (h / 2) * kMapHeight / h);
  const CMapPoint centre = MapViewState().centre;
  // One pixel right of the picture: a press is consumed, a release does
  // not scroll.
  CInputEvent down(CQZEVT_MOUSELBDOWN, {});
  down.Input().x = 32 + w;
  down.Input().y = 504;
  EXPECT_EQ(minimap.HandleEvent(down), kConsumed);
  up.Input().x = 32 + w;
  EXPECT_EQ(minimap.HandleEvent(up), kNotConsumed);
  EXPECT_EQ(MapViewState().centre, centre);
}

TEST_F(SampleMinimap, FogByteFourShowsTheFullPictureFiveTheBlank) {
  CMinimap minimap(fog_.data());
  ASSERT_TRUE(minimap.IsShown());
  CImage full("gfx\\map\\minimapfull.bmp", kLoadToMemory);
  CImage empty("gfx\\map\\minimapempty.bmp", kLoadToMemory);
  std::fill(fog_.begin(), fog_.end(), 4);
  minimap.Compose();
  const auto pixel = [](const CImageBase& image, int x, int y) { return reinterpret_cast<const u16*>(image.Row(y))[x]; };
  EXPECT_EQ(pixel(*minimap.Composed(), 10, 10), pixel(full, 10, 10));
  std::fill(fog_.begin(), fog_.end(), 5);
  minimap.Compose();
  EXPECT_EQ(pixel(*minimap.Composed(), 10, 10), pixel(empty, 10, 10));
}

TEST(ProvinceDrawing, LabelOffsetsByZoom) {
  const CMapPoint expected[] = {{0, 28}, {12, 40}, {6, 24}, {3, 14}, {0, 10}};
  for (int z = 0; z <= 4; ++z) EXPECT_EQ(LabelOffset(z), expected[z]) << z;
}

// A capital's stability icon: truncate(stability + 3), kept within 0..6.
TEST(ProvinceDrawing, StabilityIconFrameByStability) {
  const struct {
    double stability;
    i32 frame;
  } cases[] = {{-3.0, 0}, {-2.5, 0}, {-2.0, 1}, {0.0, 3}, {1.9, 4}, {3.0, 6}, {4.0, 6}, {-5.0, 0}};
  for (const auto& c : cases) EXPECT_EQ(StabilityIconFrame(c.stability), c.frame) << c.stability;
}

TEST(ProvinceDrawing, UndiscoveredProvinceDrawsNothing) {
  CProvince province;
  province.SetProvinceId(5);
  province.seen = 0;
  // A label font that would be used at once if anything drew.
  province.label[0] = 'X';
  EXPECT_EQ(DrawProvince(province, 0), 0);
  EXPECT_EQ(DrawMapItems(province, 0), 0);
}

}  // namespace
}  // namespace qz::test

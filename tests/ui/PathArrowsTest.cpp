// The path arrows: the points' directions and tangents, the samples of the
// curve, the wrap of the map, the growing ribbon, the travelled part and
// the drawing of the ribbon's segments.
#include <cstring>
#include <memory>

#include "UiFixture.h"
#include "country/state/GlobalState.h"
#include "military/units/LandUnit.h"
#include "platform/pictures/Screen.h"
#include "ui/map/PathArrows.h"
#include "world/map/MapGeometry.h"

namespace qz::test {
namespace {

class PathArrowsTest : public UiTest {
 protected:
  static u16 PixelAt(CImage& image, i32 x, i32 y) {
    image.Lock();
    u16 value = 0;
    std::memcpy(&value, image.Row(y) + x * 2, sizeof value);
    image.Unlock();
    return value;
  }
  void SetUp() override {
    UiTest::SetUp();
    LoadPathArrowResources();
  }
  void TearDown() override {
    FreePathArrowResources();
    GlobalState().startDate = CGameDate{};
    UiTest::TearDown();
  }
};

TEST(DirectionOfVectorTest, EachOfTheEightWaysByItsAngle) {
  const struct {
    f32 dx, dy;
    i32 direction;
  } cases[] = {{0, -10, 0}, {10, -10, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4},
               {-10, 10, 5}, {-10, 0, 6}, {-10, -10, 7}, {-10, 1, 6}, {-10, -1, 6}};
  for (const auto& c : cases) EXPECT_EQ(DirectionOfVector(c.dx, c.dy), c.direction) << c.dx << "," << c.dy;
}

TEST_F(PathArrowsTest, OnePointHasNoSamplesAndTwoHaveSixteen) {
  CPathArrows arrows(nullptr);
  arrows.AddPoint(100, 100, 1);
  arrows.FinishPath();
  EXPECT_TRUE(arrows.Samples().empty());
  EXPECT_EQ(arrows.Draw(0), 0);
  arrows.AddPoint(200, 100, 1);
  arrows.FinishPath();
  EXPECT_EQ(arrows.Samples().size(), 16u);
  EXPECT_EQ(arrows.GetSegmentCount(), 1);
}

TEST_F(PathArrowsTest, AStraightStepSamplesTheLineWithSidePointsSixAcross) {
  CPathArrows arrows(nullptr);
  arrows.AddPoint(100, 100, 1);
  arrows.AddPoint(260, 100, 1);
  arrows.FinishPath();
  // Tangents equal the step, so the curve is the line: x = 100 + 160 t,
  // t = 0.1 + k / 16.
  const CPathSample& first = arrows.Samples()[0];
  EXPECT_EQ(first.cx, 116);
  EXPECT_EQ(first.cy, 100);
  // Side points stand 6 either side of the previous position (the start).
  EXPECT_EQ(first.ax, 100);
  EXPECT_EQ(first.ay, 106);
  EXPECT_EQ(first.bx, 100);
  EXPECT_EQ(first.by, 94);
  EXPECT_EQ(arrows.Samples()[1].cx, 126);  // 100 + 160 × 0.1625
  EXPECT_EQ(arrows.Points()[0].direction, 2);
}

TEST_F(PathArrowsTest, AStepAcrossTheWrapLineTakesTheShortWay) {
  CPathArrows arrows(nullptr);
  arrows.AddPoint(18900, 500, 1);
  arrows.AddPoint(40, 500, 1);
  arrows.FinishPath();
  EXPECT_EQ(arrows.Points()[0].direction, 2);  // east, not west
  EXPECT_EQ(arrows.Points()[1].tangentX, 84.0f);
  EXPECT_EQ(arrows.Samples()[0].cx, 18908);  // 18,900 + 84 × 0.1
}

TEST_F(PathArrowsTest, AStepOfNoLengthKeepsItsSidePointsAtTheCentre) {
  CPathArrows arrows(nullptr);
  arrows.AddPoint(300, 300, 1);
  arrows.AddPoint(300, 300, 1);
  arrows.FinishPath();
  for (const CPathSample& s : arrows.Samples()) {
    EXPECT_EQ(s.ax, 300);
    EXPECT_EQ(s.by, 300);
  }
}

TEST_F(PathArrowsTest, TheMiddlePointsTangentIsHalfTheWayFromItsNeighbours) {
  CPathArrows arrows(nullptr);
  arrows.AddPoint(0, 0, 1);
  arrows.AddPoint(100, 0, 1);
  arrows.AddPoint(100, 100, 1);
  EXPECT_EQ(arrows.Points()[1].tangentX, 50.0f);
  EXPECT_EQ(arrows.Points()[1].tangentY, 50.0f);
  EXPECT_EQ(arrows.Points()[2].tangentX, 0.0f);
  EXPECT_EQ(arrows.Points()[2].tangentY, 100.0f);
  EXPECT_EQ(arrows.Points()[1].direction, 4);  // down: south
}

TEST_F(PathArrowsTest, AnAnimatedRibbonGrowsOneSampleATickAndShrinksOnArrival) {
  CPathArrows arrows(nullptr);
  for (i32 x : {0, 100, 200}) arrows.AddPoint(x, 0, 1);
  arrows.FinishPath();
  arrows.Show(true);
  EXPECT_TRUE(arrows.IsRegistered());
  EXPECT_EQ(arrows.GetDrawnLimit(), 1);
  arrows.Advance(1, 0.0);
  EXPECT_EQ(arrows.GetDrawnLimit(), 2);
  arrows.Advance(20, 0.0);
  EXPECT_EQ(arrows.GetDrawnLimit(), 22);
  arrows.Advance(100, 0.0);
  EXPECT_EQ(arrows.GetDrawnLimit(), 32);
  arrows.RemoveFirstPoint();
  EXPECT_EQ(arrows.GetDrawnLimit(), 16);
  EXPECT_EQ(arrows.GetStepsDone(), 1);
  EXPECT_EQ(arrows.GetSegmentCount(), 2);  // kept from the first finish
  EXPECT_EQ(arrows.Samples().size(), 16u);
  arrows.Hide();
  EXPECT_FALSE(arrows.IsRegistered());
  CPathArrows still(nullptr);
  still.AddPoint(0, 0, 1);
  still.AddPoint(10, 0, 1);
  still.FinishPath();
  still.Show(false);
  EXPECT_EQ(still.GetDrawnLimit(), 16);
}

TEST_F(PathArrowsTest, HalfWayInTimeTheFirstEightSamplesAreTravelled) {
  CLandUnit army(nullptr);
  GlobalState().startDate = CGameDate(0, 0, 1492);
  army.stepStart = CGameDate(0, 0, 1500);
  army.stepDue = CGameDate(10, 0, 1500);
  CPathArrows arrows(&army);
  arrows.AddPoint(0, 0, 1);
  arrows.AddPoint(100, 0, 1);
  arrows.FinishPath();
  const f64 a = army.stepStart.DayNumber();
  arrows.Advance(0, a + 5.0);
  EXPECT_EQ(arrows.GetTravelled(), 8);
  arrows.Advance(0, a + 50.0);
  EXPECT_EQ(arrows.GetTravelled(), 16);  // held to the segments
  arrows.Advance(0, a - 3.0);
  EXPECT_EQ(arrows.GetTravelled(), 0);
  // Equal dates: the step has not begun (and nothing divides by 0).
  army.stepDue = army.stepStart;
  arrows.Advance(0, a + 5.0);
  EXPECT_EQ(arrows.GetTravelled(), 0);
}

// Map points are screen points at zoom 0 with the view at the origin; a
// segment between two plain points is skipped but its samples count.
TEST_F(PathArrowsTest, ASegmentBetweenPlainPointsIsNotDrawn) {
  SetMapZoom(0);
  const CMapPoint origin = ScreenToMap(0, 0);
  const i32 y = 300;
  CPathArrows arrows(nullptr);
  arrows.AddPoint(origin.x + 200, origin.y + y, 0);
  arrows.AddPoint(origin.x + 400, origin.y + y, 0);
  arrows.AddPoint(origin.x + 600, origin.y + y, 1);
  arrows.FinishPath();
  arrows.Show(false);
  CImage* screen = GetScreenImage();
  ASSERT_NE(screen, nullptr);
  screen->Fill(0);
  arrows.Draw(0);
  const CMapPoint first = MapToScreenClamped(origin.x + 300, origin.y + y);
  const CMapPoint second = MapToScreenClamped(origin.x + 500, origin.y + y);
  EXPECT_EQ(PixelAt(*screen, first.x, first.y), 0);
  EXPECT_NE(PixelAt(*screen, second.x, second.y), 0);
  arrows.Hide();
}

// The shadow (it darkens what lies under it) falls (4, 6) below-right at
// zoom 0 and shrinks by the zoom's shift: (1, 1) at zoom 2, close under the
// ribbon.
TEST_F(PathArrowsTest, TheShadowOffsetShrinksWithTheZoom) {
  constexpr u16 kGround = 0x4208;
  const i32 y = 300, x = 400;
  for (const i32 zoom : {0, 2}) {
    SetMapZoom(zoom);
    const CMapPoint origin = ScreenToMap(0, 0);
    CPathArrows arrows(nullptr);
    arrows.AddPoint(origin.x + (200 << zoom), origin.y + (y << zoom), 1);
    arrows.AddPoint(origin.x + (600 << zoom), origin.y + (y << zoom), 1);
    arrows.FinishPath();
    arrows.Show(false);
    CImage* screen = GetScreenImage();
    ASSERT_NE(screen, nullptr);
    screen->Fill(kGround);
    arrows.Draw(0);
    const CMapPoint mid = MapToScreenClamped(origin.x + (x << zoom), origin.y + (y << zoom));
    ASSERT_EQ(mid.y, y);
    if (zoom == 0) {
      // Below the ribbon's edge (6 across), inside the shadow's.
      EXPECT_EQ(PixelAt(*screen, mid.x, y + 9), kGround / 2);
      EXPECT_EQ(PixelAt(*screen, mid.x, y + 14), kGround);
    } else {
      EXPECT_EQ(PixelAt(*screen, mid.x, y + 6), kGround);
      EXPECT_EQ(PixelAt(*screen, mid.x, y + 9), kGround);
    }
    arrows.Hide();
  }
  SetMapZoom(0);
}

// Dumped as path_arrows.png for looking at.
TEST_F(PathArrowsTest, TheRibbonIsGreenBehindAndRedAheadWithItsShadowAndHeads) {
  SetMapZoom(0);
  const CMapPoint origin = ScreenToMap(0, 0);
  CLandUnit army(nullptr);
  GlobalState().startDate = CGameDate(0, 0, 1492);
  army.stepStart = CGameDate(0, 0, 1500);
  army.stepDue = CGameDate(10, 0, 1500);
  CPathArrows arrows(&army);
  arrows.AddPoint(origin.x + 100, origin.y + 300, 1);
  arrows.AddPoint(origin.x + 300, origin.y + 200, 1);
  arrows.AddPoint(origin.x + 500, origin.y + 320, 1);
  arrows.AddPoint(origin.x + 700, origin.y + 250, 1);
  arrows.FinishPath();
  arrows.Show(false);
  arrows.Advance(0, army.stepStart.DayNumber() + 10.0);  // the first step done
  ASSERT_EQ(arrows.GetTravelled(), 16);
  CImage* screen = GetScreenImage();
  ASSERT_NE(screen, nullptr);
  screen->Fill(0x4208);
  arrows.Draw(0);
  // Half-way along each of the first two steps, on the ribbon's middle line.
  const CPathSample& behind = arrows.Samples()[8];
  const CPathSample& ahead = arrows.Samples()[24];
  const CMapPoint b = MapToScreenClamped(behind.cx, behind.cy);
  const CMapPoint a = MapToScreenClamped(ahead.cx, ahead.cy);
  const u16 green = PixelAt(*screen, b.x, b.y), red = PixelAt(*screen, a.x, a.y);
  EXPECT_EQ(green >> 11, 0);
  EXPECT_GT((green >> 5) & 0x3F, 20);
  EXPECT_GT(red >> 11, 10);
  EXPECT_EQ((red >> 5) & 0x3F, 0);
  screen->Lock();
  EXPECT_TRUE(WriteFramePng(FrameDumpDir() / "path_arrows.png", reinterpret_cast<const u16*>(screen->Row(0)),
                            screen->width, screen->height, screen->rowStride));
  screen->Unlock();
  arrows.Hide();
}

}  // namespace
}  // namespace qz::test

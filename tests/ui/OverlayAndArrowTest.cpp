// The overlay layer's members and their hold and remove flags; where the
// info arrows start and how they turn.
#include <memory>

#include <cmath>

#include "UiFixture.h"
#include "core/base/SineTables.h"
#include "ui/screen/InfoArrow.h"
#include "ui/screen/OverlayLayer.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"

namespace qz::test {
namespace {

// A member that counts the events it is offered and answers as told.
class CountedOverlayMember : public CTimedDrawable {
 public:
  explicit CountedOverlayMember(int* offered, int* deleted, int answer = kNotConsumed)
      : offered_(offered), deleted_(deleted), answer_(answer) {}
  ~CountedOverlayMember() override { ++*deleted_; }
  int HandleEvent(CQZEvent&) override {
    ++*offered_;
    return answer_;
  }

 private:
  int* offered_;
  int* deleted_;
  int answer_;
};

class OverlayLayerTest : public UiTest {};

TEST_F(OverlayLayerTest, HeldMembersGetNoEventsAndGoOnlyWithTheirRemoveFlag) {
  int offered = 0, deleted = 0;
  auto layer = std::make_unique<COverlayLayer>();
  auto* plain = new CountedOverlayMember(&offered, &deleted);
  auto* held = new CountedOverlayMember(&offered, &deleted);
  held->hold = 1;
  auto* finished = new CountedOverlayMember(&offered, &deleted, kRemoveAndDelete);
  layer->Add(plain);
  layer->Add(held);
  layer->Add(finished);
  CPlainEvent tick(CQZEVT_TICK_ANIMATIONS, IdAll);
  EXPECT_EQ(layer->HandleEvent(tick), kNotConsumed);
  EXPECT_EQ(offered, 2);  // the held member was passed over
  EXPECT_EQ(deleted, 1);  // the member that answered 1
  EXPECT_EQ(layer->GetCount(), 2u);
  EXPECT_TRUE(layer->Contains(held));
  held->remove = 1;
  layer->HandleEvent(tick);
  EXPECT_EQ(offered, 3);
  EXPECT_EQ(deleted, 2);
  EXPECT_FALSE(layer->Contains(held));
  layer.reset();
  EXPECT_EQ(deleted, 3);
}

TEST(ArrowAngleTest, TheAngleTurnsFromTheOriginToTheTarget) {
  EXPECT_EQ(ArrowAngle({0, 0}, {10, 0}), 90);    // due right
  EXPECT_EQ(ArrowAngle({10, 0}, {0, 0}), 270);   // due left: 180 - 0 + 90
  EXPECT_EQ(ArrowAngle({0, 10}, {0, 0}), 0);     // straight up: -90 + 90
  EXPECT_EQ(ArrowAngle({0, 0}, {0, 10}), 180);   // straight down
  EXPECT_EQ(ArrowAngle({0, 30}, {40, 0}), 54);    // up and right: asin(-0.6) = -36.87, truncated -36
  EXPECT_EQ(ArrowAngle({40, 30}, {0, 0}), 306);  // up and left: 180 + 36 + 90
  EXPECT_EQ(ArrowAngle({5, 5}, {5, 5}), 0);      // one point: no direction
}

class InfoArrowTest : public UiTest {};

TEST_F(InfoArrowTest, APointArrowNearTheCornerStartsBelowAndLeftOfIt) {
  CInfoArrow corner(790, 10, nullptr);
  EXPECT_EQ(corner.origin, (CArrowPoint{758, 42}));
  EXPECT_EQ(corner.target, (CArrowPoint{790, 10}));
  CInfoArrow open(400, 300, nullptr);
  EXPECT_EQ(open.origin, (CArrowPoint{432, 268}));
  EXPECT_EQ(open.textWindow, nullptr);
}

TEST_F(InfoArrowTest, AButtonArrowWithoutItsButtonStaysWhereItWas) {
  CInfoArrow lost(93, "Pause here");
  EXPECT_EQ(lost.origin, (CArrowPoint{0, 0}));
  EXPECT_EQ(lost.angle, 0);
  ASSERT_NE(lost.textWindow, nullptr);
  CPlainEvent tick(CQZEVT_TICK_ANIMATIONS, IdAll);
  EXPECT_EQ(lost.HandleEvent(tick), kNotConsumed);
  lost.Draw(0);
}

TEST_F(InfoArrowTest, AProvinceArrowOffTheMapDrawsNothingAndAnExpiryEventEndsIt) {
  CInfoArrow nowhere(CGameDate(0, 0, 300), 5000, 0);
  CPlainEvent tick(CQZEVT_TICK_ANIMATIONS, IdAll);
  EXPECT_EQ(nowhere.HandleEvent(tick), kNotConsumed);
  EXPECT_EQ(nowhere.Draw(0), 0);
  CPlainEvent expiry(184, IdAll);
  EXPECT_EQ(nowhere.HandleEvent(expiry), kRemoveAndDelete);
}

// A province arrow stands on the screen where the map shows its province, at
// whatever zoom: near the view's middle 32 screen pixels from the province's
// point, turned at it; far away, held inside the view. Measured on the map
// instead of the screen, the arrow would stand 4 times too far out at zoom 2.
class ProvinceArrowTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    BuildSineTables();
    ASSERT_TRUE(IsWorldMapLoaded() || LoadWorldMap());
    saved_ = MapViewState();
    SetViewport(224, 0, 800, 608);
    // A province in the map's middle, where no scroll is held at an edge.
    for (u32 id = 1; id <= kLastMapProvince && province_ == 0; ++id) {
      const CMapPoint c = GetProvinceCentre(static_cast<i32>(id));
      if (c.x > 6000 && c.x < 12000 && c.y > 1500 && c.y < 3500) province_ = id;
    }
    ASSERT_NE(province_, 0u);
    centre_ = GetProvinceCentre(static_cast<i32>(province_));
  }
  void TearDown() override {
    MapViewState() = saved_;
    UiTest::TearDown();
  }
  // The arrow's place after a tick, the map at zoom z scrolled so that the
  // province lies (dx, dy) screen pixels from the view's middle.
  CArrowPoint StandAt(int zoom, i32 dx, i32 dy) {
    SetMapZoom(zoom);
    SetMapScroll(centre_.x - (dx << zoom), centre_.y - (dy << zoom));
    CInfoArrow arrow(CGameDate(0, 0, 300), province_, 0);
    CPlainEvent tick(CQZEVT_TICK_ANIMATIONS, IdAll);
    arrow.HandleEvent(tick);
    return {arrow.image->x, arrow.image->y};
  }
  CMapViewState saved_;
  u32 province_ = 0;
  CMapPoint centre_;
};

TEST_F(ProvinceArrowTest, NearTheViewItStandsBesideItsProvinceAtZoomZeroAndTwo) {
  for (const int zoom : {0, 2}) {
    SCOPED_TRACE(zoom);
    const CArrowPoint at = StandAt(zoom, -90, -60);
    CMapPoint province;
    ASSERT_TRUE(MapToScreen(centre_.x, centre_.y, province));
    const double dx = at.x - province.x, dy = at.y - province.y;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 32.0, 1.5) << at.x << "," << at.y << " for " << province.x << ","
                                                          << province.y;
    // Up and left of the middle, the arrow points up and left: it stands
    // below and right of the province.
    EXPECT_GT(at.x, province.x);
    EXPECT_GT(at.y, province.y);
  }
}

TEST_F(ProvinceArrowTest, FarAwayItIsHeldInsideTheViewAtZoomZeroAndTwo) {
  for (const int zoom : {0, 2}) {
    SCOPED_TRACE(zoom);
    // The province 1,500 screen pixels right of the middle: the arrow stands
    // at the view's right edge, 48 pixels in.
    const CArrowPoint at = StandAt(zoom, 1500, 0);
    EXPECT_EQ(at.x, 800 - 48);
    EXPECT_GE(at.y, 32);
    EXPECT_LE(at.y, 608 - 112);
  }
}

}  // namespace
}  // namespace qz::test

// The unit markers of one province: the fan, the layers, the hidden ones
// beyond ten, the hit tests of the markers and of the cargo, the label.
#include <gtest/gtest.h>

#include <vector>

#include "UnitFixture.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteView.h"
#include "military/units/UnitStack.h"

namespace qz::test {
namespace {

constexpr i32 kAnchorX = 500;
constexpr i32 kAnchorY = 300;

class UnitStackMarkersTest : public UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    GetSpriteViewHooks() = {};  // map points are screen points
  }
  // A marker picture 8 pixels wide and 4 high, opaque everywhere, its hotspot at its
  // top left corner.
  static void Solid(CUnit& unit) {
    CSprite& sprite = unit.GetMapSprite()->GetSprite();
    sprite.MakeSized(8, 4, 16);
    sprite.solidHit = 1;
    sprite.hotspotX = 0;
    sprite.hotspotY = 0;
  }
  static i32 X(const CUnit& unit) { return unit.GetMapSprite()->GetX(); }
};

TEST_F(UnitStackMarkersTest, TheFanAlternatesRightAndLeftSixPixelsApart) {
  const struct {
    i32 n;
    i32 offset;
  } cases[] = {{1, 6}, {2, 12}, {3, 0}, {4, 18}, {5, -6}, {6, 24}, {7, -12}, {9, -18}, {10, 36}};
  for (const auto& c : cases) EXPECT_EQ(CUnitStack::MarkerOffset(c.n), c.offset) << c.n;
}

TEST_F(UnitStackMarkersTest, ThreeArmiesFanOutCountedFromTheSizeDownwards) {
  Use(300);
  CUnitStack stack;
  std::vector<CUnit*> armies;
  for (int i = 0; i < 3; ++i) armies.push_back(Army(england, 300, 1000));
  for (CUnit* a : armies) stack.Add(a);
  stack.PlaceMarkers(kAnchorX, kAnchorY);
  // n = 3, 2, 1: offsets 0, 12, 6.
  EXPECT_EQ(X(*armies[0]), kAnchorX);
  EXPECT_EQ(X(*armies[1]), kAnchorX + 12);
  EXPECT_EQ(X(*armies[2]), kAnchorX + 6);
  for (CUnit* a : armies) {
    EXPECT_EQ(a->GetMapSprite()->GetY(), kAnchorY);
    EXPECT_FALSE(a->GetMapSprite()->IsHidden());
  }
}

TEST_F(UnitStackMarkersTest, EachLayerFansAloneAndShowsAtMostTen) {
  Use(300);
  CUnitStack stack;
  std::vector<CUnit*> standing;
  for (int i = 0; i < 12; ++i) standing.push_back(Army(england, 300, 1000));
  CUnit* moving = Army(england, 300, 1000);
  moving->sprite.mode = 3;
  for (CUnit* a : standing) stack.Add(a);
  stack.Add(moving);
  stack.PlaceMarkers(kAnchorX, kAnchorY);
  for (size_t i = 0; i < standing.size(); ++i) EXPECT_EQ(standing[i]->GetMapSprite()->IsHidden(), i >= 10) << i;
  // Alone in its layer: n = 1.
  EXPECT_EQ(X(*moving), kAnchorX + 6);
  EXPECT_FALSE(moving->GetMapSprite()->IsHidden());
}

TEST_F(UnitStackMarkersTest, TheFirstShownMarkerUnderThePointIsHit) {
  Use(300);
  CUnitStack stack;
  CUnit* a = Army(england, 300, 1000);
  CUnit* b = Army(england, 300, 1000);
  Solid(*a);
  Solid(*b);
  stack.Add(a);
  stack.Add(b);
  stack.PlaceMarkers(kAnchorX, kAnchorY);
  // a (n = 2) covers +12 to +19, b (n = 1) +6 to +13: pixel +13 lies in
  // both, a first; +7 only in b.
  EXPECT_EQ(stack.HitTestMarkers(kAnchorX + 13, kAnchorY + 1), a);
  EXPECT_EQ(stack.HitTestMarkers(kAnchorX + 7, kAnchorY + 1), b);
  EXPECT_EQ(stack.HitTestMarkers(kAnchorX - 40, kAnchorY + 1), nullptr);
  a->GetMapSprite()->Show(false);
  EXPECT_EQ(stack.HitTestMarkers(kAnchorX + 13, kAnchorY + 1), b);
}

TEST_F(UnitStackMarkersTest, TheCargoMarkerAnswersWithTheFirstUnitAboard) {
  Use(300, 5);
  CUnitStack stack;
  CNavalUnit* empty = Fleet(england, 300, 5);
  CNavalUnit* laden = Fleet(england, 300, 5);
  CLandUnit* first = Army(england, 0, 1000);
  CLandUnit* second = Army(england, 0, 1000);
  laden->Embark(*first);
  laden->Embark(*second);
  for (CUnit* u : std::vector<CUnit*>{empty, laden, first}) Solid(*u);
  stack.Add(empty);
  stack.Add(laden);
  stack.PlaceMarkers(kAnchorX, kAnchorY);
  // The laden fleet (n = 1) stands at +6; its cargo marker 8 right, 10 up.
  ASSERT_EQ(X(*laden), kAnchorX + 6);
  EXPECT_EQ(X(*first), kAnchorX + 14);
  EXPECT_EQ(first->GetMapSprite()->GetY(), kAnchorY - 10);
  EXPECT_EQ(stack.HitTestCargoMarkers(kAnchorX + 15, kAnchorY - 9), first);
  // Where no cargo marker stands the fleets themselves do not answer.
  EXPECT_EQ(stack.HitTestCargoMarkers(kAnchorX + 13, kAnchorY + 1), nullptr);
  EXPECT_EQ(stack.HitTestMarkers(kAnchorX + 13, kAnchorY + 1), empty);
}

TEST_F(UnitStackMarkersTest, TheLabelCountsThousandsOfMenOrShips) {
  Use(300);
  Use(301, 5);
  const struct {
    std::vector<f32> men;
    i32 label;
  } armies[] = {{{12000}, 12}, {{400}, 1}, {{1400, 1200}, 3}, {{}, 0}};
  for (const auto& c : armies) {
    CUnitStack stack;
    for (f32 m : c.men) stack.Add(Army(england, 300, m));
    EXPECT_EQ(stack.MarkerLabelValue(), c.label);
  }
  CUnitStack fleets;
  fleets.Add(Fleet(england, 301, 5, 2, 3));
  fleets.Add(Fleet(england, 301, 1));
  EXPECT_EQ(fleets.MarkerLabelValue(), 11);
}

}  // namespace
}  // namespace qz::test

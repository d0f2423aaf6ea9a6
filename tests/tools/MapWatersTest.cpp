// Rivers ranked by their river systems, and the lake check on a small world.
#include <gtest/gtest.h>

#include <vector>

#include "MapShapeChecks.h"
#include "MapWaters.h"

namespace worldgen {
namespace {

TEST(MapWaters, LinesMeetingEndToEndRankAsOneSystem) {
  // Three lines of 3 degrees along the equator joined end to end (one
  // reversed), and a lone line of 1 degree.
  std::vector<Outline> lines = {
      {{0, 0}, {3, 0}},
      {{6, 0}, {3, 0}},
      {{6, 0}, {9, 0}},
      {{20, 5}, {21, 5}},
  };
  const std::vector<River> rivers = RankRivers(lines);
  ASSERT_EQ(rivers.size(), 4u);
  EXPECT_DOUBLE_EQ(rivers[0].strength, rivers[1].strength);
  EXPECT_DOUBLE_EQ(rivers[1].strength, rivers[2].strength);
  EXPECT_TRUE(rivers[0].major);  // a 9-degree system
  EXPECT_FALSE(rivers[3].major);
  EXPECT_LT(rivers[3].strength, rivers[0].strength);
  EXPECT_GT(rivers[3].strength, 0.0);
  EXPECT_LE(rivers[0].strength, 1.0);
}

// A world of 16 x 16 cells: land (1), and a lake (2) on the left half.
WorldModel SmallWorld() {
  WorldModel m;
  m.cellsWide = 16;
  m.cellsHigh = 16;
  m.provinces.resize(3);
  m.provinces[1] = {};
  m.provinces[1].id = 1;
  m.provinces[1].kind = ProvinceKind::Land;
  m.provinces[2] = {};
  m.provinces[2].id = 2;
  m.provinces[2].kind = ProvinceKind::Lake;
  m.provinces[2].group = "Lake Test";
  m.provinces[2].anchor = {8, 8};
  m.raster.assign(256, 1);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) m.raster[static_cast<std::size_t>(y * 16 + x)] = 2;
  }
  return m;
}

TEST(MapWaters, LakeProvinceMustLieOnLakeWater) {
  const WorldModel m = SmallWorld();
  std::vector<std::uint8_t> water(256, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) water[static_cast<std::size_t>(y * 16 + x)] = 1;
  }
  EXPECT_TRUE(CheckLakes(m, water).empty());
  // Water under a quarter of it only: the lake is not on a lake.
  for (int y = 0; y < 16; ++y) {
    for (int x = 2; x < 8; ++x) water[static_cast<std::size_t>(y * 16 + x)] = 0;
  }
  const std::vector<std::string> failures = CheckLakes(m, water);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("lake 2"), std::string::npos);
}

}  // namespace
}  // namespace worldgen

#pragma once
// Small worlds for the path search: provinces placed and linked by the test,
// random worlds from a seeded die, the sample terrain table, and a check
// that a search left no field of its own behind.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <tuple>
#include <vector>

#include "UnitFixture.h"
#include "support/TestSupport.h"
#include "world/map/MapConstants.h"
#include "world/map/MapProvinceAccess.h"
#include "world/rules/TerrainTypes.h"

namespace qz::test {

// The neighbour flags (coastal, sea next to land) read the records' terrain
// and area through the map's access.
class RecordAccess : public CMapProvinceAccess {
 public:
  int GetTerrainClass(u32 id) const override { return IsMapProvince(id) ? GetProvince(id).terrain : 0; }
  int GetAreaIndex(u32 id) const override { return IsMapProvince(id) ? GetProvince(id).area : 0; }
};

// The random worlds' numbers: a small linear congruential sequence, the
// same on every machine; next(n) is below n.
class WorldDice {
 public:
  explicit WorldDice(u32 seed) : seed_(seed) {}
  u32 operator()(u32 below) {
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 16) % below;
  }

 private:
  u32 seed_;
};

class PathSearchTest : public UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    SetMapProvinceAccess(&access_);
  }
  void TearDown() override {
    SetMapProvinceAccess(nullptr);
    for (u32 id : shaped_) {
      CProvince& p = GetProvince(id);
      p.armyPos = {};
      p.continent = 0;
      p.winter = 0;
      p.portSeaZone = 0;
      p.natives = 0;
    }
    ClearTerrainTypes();
    UnitFixture::TearDown();
  }

  // A province of the terrain at a map position.
  CProvince& Place(u32 id, int terrain, i32 x, i32 y = 0) {
    shaped_.push_back(id);
    CProvince& p = Use(id, terrain);
    p.armyPos = {x, y};
    return p;
  }
  // Neighbour lists from the links, both ways, in the order given; the
  // third element marks a strait.
  static void Link(const std::vector<std::tuple<u32, u32, bool>>& links) {
    std::map<u32, std::vector<CNeighbourRecord>> lists;
    for (const auto& [a, b, strait] : links) {
      const u32 kind = strait ? kStraitBorderKind : 0;
      lists[a].push_back({b, kind, 0});
      lists[b].push_back({a, kind, 0});
    }
    for (const auto& [id, records] : lists) {
      CProvinceNeighbours& list = ProvinceNeighbours(id);
      list.Allocate(static_cast<int>(records.size()), static_cast<int>(records.size()));
      for (std::size_t i = 0; i < records.size(); ++i) list.StoreNeighbour(id, static_cast<int>(i), records[i]);
    }
  }
  // A random world's borders: `tries` random pairs of the `count` provinces
  // from `first` on, each pair of two provinces linked (a strait one time in
  // eight where `straits` says so), every neighbour list made afresh.
  static void LinkAtRandom(u32 first, u32 count, int tries, WorldDice& next, bool straits = false) {
    std::vector<std::tuple<u32, u32, bool>> links;
    for (int link = 0; link < tries; ++link) {
      const u32 a = next(count), b = next(count);
      if (a != b) links.emplace_back(first + a, first + b, straits && next(8) == 0);
    }
    for (u32 i = 0; i < count; ++i) ProvinceNeighbours(first + i) = CProvinceNeighbours{};
    Link(links);
  }
  // The terrain table of the sample world.
  void LoadSampleTerrain() {
    WriteFile(data_.Path() / "map" / "terrain types.csv",
              "class;name;factor\r\n0;Plains;1.0\r\n1;Forest;1.5\r\n2;Mountains;2.5\r\n3;Desert;1.5\r\n4;Marsh;2.0\r\n"
              "5;Sea;1.0\r\n6;Lake;1.25\r\n7;Coastal waters;1.0\r\n8;Impassable;1.0\r\n9;Other;1.0\r\n");
    LoadTerrainTypes();
  }
  static bool AllSearchFieldsClear() {
    for (u32 id = 0; id < kProvinceCount; ++id) {
      const CProvince& p = GetProvince(id);
      if (p.searchParent || p.searchCost != 0 || p.searchEstimate != 0 || p.inSearchQueue || p.routeMark) return false;
    }
    return true;
  }

  std::vector<u32> shaped_;
  RecordAccess access_;
};

}  // namespace qz::test

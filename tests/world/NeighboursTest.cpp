#include <gtest/gtest.h>

#include <span>
#include <utility>
#include <vector>

#include "FakeMapProvinces.h"
#include "SampleWorld.h"
#include "world/map/Neighbours.h"
#include "world/rules/LandReach.h"

namespace qz::test {
namespace {

class Neighbours : public ::testing::Test {
 protected:
  void SetUp() override {
    provinces.terrain[3] = kTerrainLake;
    provinces.area[3] = kLakeArea;
    provinces.terrain[5] = kTerrainSea;
    provinces.area[5] = kSeaArea;
  }
  void TearDown() override { ReloadSampleWorldMap(); }

  // A table where province p has the records given, all others none.
  static CAdjacencyTable Table(const std::vector<std::pair<u32, std::vector<CNeighbourRecord>>>& lists) {
    CAdjacencyTable table;
    table.start.assign(kLastMapProvince + 2, 0);
    for (u32 p = 1; p <= kLastMapProvince + 1; ++p) {
      table.start[p] = static_cast<i32>(table.records.size());
      if (p > kLastMapProvince) break;
      for (const auto& [id, records] : lists) {
        if (id == p) table.records.insert(table.records.end(), records.begin(), records.end());
      }
    }
    return table;
  }

  FakeMapProvinces provinces;
};

TEST_F(Neighbours, LakesEndTheLandReachablePart) {
  ApplyAdjacency(Table({{1, {{2, 0, 0}, {3, 0, 0}, {4, 0, 0}}}, {2, {{3, 0, 0}, {1, 0, 0}}}}));
  EXPECT_EQ(ProvinceNeighbours(1).GetCount(), 3);
  EXPECT_EQ(ProvinceNeighbours(1).GetLandCount(), 1);
  EXPECT_TRUE(ProvinceNeighbours(1).IsNeighbour(2));
  EXPECT_FALSE(ProvinceNeighbours(1).IsNeighbour(4));  // hidden behind the lake
  EXPECT_EQ(ProvinceNeighbours(2).GetLandCount(), 0);
  EXPECT_EQ(ProvinceNeighbours(2).GetCount(), 2);
  EXPECT_EQ(ProvinceNeighbours(0).GetCount(), 0);
}

TEST_F(Neighbours, Flags) {
  ApplyAdjacency(Table({{1, {{5, 0, 0}}}, {5, {{1, 0, 0}}}, {6, {{7, kStraitBorderKind, 0}}}, {7, {{6, 0, 0}}}}));
  EXPECT_TRUE(ProvinceNeighbours(1).IsCoastal());
  EXPECT_FALSE(ProvinceNeighbours(1).IsSeaNextToLand());
  EXPECT_TRUE(ProvinceNeighbours(5).IsSeaNextToLand());
  EXPECT_FALSE(ProvinceNeighbours(5).IsCoastal());
  EXPECT_TRUE(ProvinceNeighbours(6).HasBorderKind1());
  EXPECT_FALSE(ProvinceNeighbours(6).IsCoastal());
  EXPECT_FALSE(ProvinceNeighbours(7).HasBorderKind1());
}

TEST_F(Neighbours, AReloadForgetsTheLastMapsFlags) {
  ApplyAdjacency(Table({{1, {{5, 0, 0}}}, {5, {{1, 0, 0}}}, {6, {{7, kStraitBorderKind, 0}}}}));
  ASSERT_TRUE(ProvinceNeighbours(1).IsCoastal());
  ApplyAdjacency(Table({{1, {{2, 0, 0}}}, {6, {{7, 0, 0}}}}));
  EXPECT_FALSE(ProvinceNeighbours(1).IsCoastal());
  EXPECT_FALSE(ProvinceNeighbours(5).IsSeaNextToLand());
  EXPECT_FALSE(ProvinceNeighbours(6).HasBorderKind1());
}

TEST_F(Neighbours, AStraitGoesBeforeTheLakes) {
  ApplyAdjacency(Table({{1, {{2, 0, 0}, {3, 0, 0}, {4, 0, 0}}}}));
  ProvinceNeighbours(1).AddNeighbour(1, {9, kStraitBorderKind, 0});
  const CProvinceNeighbours& list = ProvinceNeighbours(1);
  ASSERT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetLandCount(), 2);
  EXPECT_EQ(list.At(1).provinceId, 9u);
  EXPECT_EQ(list.At(2).provinceId, 3u);
  EXPECT_TRUE(list.IsNeighbour(9));
  EXPECT_TRUE(list.HasBorderKind1());
  EXPECT_EQ(list.At(99).provinceId, 0u);
}

// The provinces stepping into each one, against a plain walk of every
// list, on random tables (repeats, lakes, records beyond the map) and after
// a strait is added to one list.
TEST_F(Neighbours, TheProvincesSteppingIntoOneAreThoseWhoseLandRecordsLeadThere) {
  u32 seed = 4242;
  const auto next = [&seed](u32 below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  const auto plain = [](u32 id) {
    std::vector<u32> from;
    for (u32 p = 1; p <= kLastMapProvince; ++p) {
      for (const CNeighbourRecord& record : ProvinceNeighbours(p).LandRecords()) {
        if (record.provinceId == id) {
          from.push_back(p);
          break;
        }
      }
    }
    return from;
  };
  const auto expectPlain = [&plain] {
    for (u32 id = 0; id < kProvinceCount + 3; ++id) {
      const std::span<const u32> from = ProvincesSteppingInto(id);
      EXPECT_EQ(std::vector<u32>(from.begin(), from.end()), id < kProvinceCount ? plain(id) : std::vector<u32>{})
          << "into " << id;
    }
  };
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::pair<u32, std::vector<CNeighbourRecord>>> lists;
    for (u32 p = 1; p <= 30; ++p) {
      std::vector<CNeighbourRecord> records;
      const u32 count = next(6);
      for (u32 i = 0; i < count; ++i) {
        const u32 to = next(10) == 0 ? kLastMapProvince - next(3) : 1 + next(32);
        records.push_back({to, 0, 0});
      }
      lists.emplace_back(p, records);
    }
    ApplyAdjacency(Table(lists));
    expectPlain();
    ProvinceNeighbours(7).AddNeighbour(7, {1 + next(30), kStraitBorderKind, 0});
    expectPlain();
  }
}

TEST(AdjacencyFile, MalformedTablesAreRefused) {
  auto table = [](u32 total, u32 records) {
    std::vector<u8> bytes((kLastMapProvince + 2) * 4 + records * 12, 0);
    bytes[(kLastMapProvince + 1) * 4] = static_cast<u8>(total);
    for (u32 p = 2; p <= kLastMapProvince; ++p) bytes[p * 4] = static_cast<u8>(total);
    return bytes;
  };
  CAdjacencyTable out;
  std::vector<u8> good = table(1, 1);
  good[(kLastMapProvince + 2) * 4] = 7;  // province 1's record: neighbour 7
  EXPECT_TRUE(ParseAdjacency(good, out));
  EXPECT_EQ(out.records.size(), 1u);
  EXPECT_FALSE(ParseAdjacency(std::vector<u8>(100, 0), out));
  EXPECT_FALSE(ParseAdjacency(table(2, 1), out));  // fewer records than counted
  std::vector<u8> falling = table(1, 1);
  falling[700 * 4] = 0;  // start index 0 after 1
  EXPECT_FALSE(ParseAdjacency(falling, out));
  std::vector<u8> badId = good;
  badId[(kLastMapProvince + 2) * 4] = 0xC5;
  badId[(kLastMapProvince + 2) * 4 + 1] = 0x05;  // 1477
  EXPECT_FALSE(ParseAdjacency(badId, out));
}

}  // namespace
}  // namespace qz::test

// Zoom levels taken out of the grid and put back: kept as they stand while
// the neighbour lists are those their records were checked against, checked
// anew otherwise; the grid's stamp follows every change of its levels; and
// the world map's load takes kept levels for the lightmaps, as the shell's
// start-up does through the world map's hooks.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "BlockRecord.h"
#include "SampleWorld.h"
#include "support/HookTables.h"
#include "support/KeptWorldMap.h"
#include "world/map/BlockDecoder.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGrid.h"
#include "world/map/Neighbours.h"
#include "world/map/WorldMap.h"
#include "world/view/MapView.h"

namespace qz::test {
namespace {

// A level file whose every block is one record: province 1, its right half
// the border toward its neighbour at index `across`.
CFileBytes LevelFile(int level, int across) {
  const std::vector<u8> record =
      BlockRecord({1, EncodeBorderEntry(0, across, 15)}, {1, 0, 0, 0, 0}, {1, 0, 1, 0}, {10, 20, 30, 40});
  CFileBytes file(LevelTableBytes(level), 0);  // every offset 0
  const u32 length = static_cast<u32>(record.size());
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<u8>(length >> (8 * i)));
  file.insert(file.end(), record.begin(), record.end());
  return file;
}

class KeptLevels : public ::testing::Test {
 protected:
  void SetUp() override { Neighbours(2); }
  void TearDown() override {
    grid_.FreeLightmaps();
    ClearAllNeighbours();
  }
  // Province 1 with `count` neighbours, provinces 2 onward.
  static void Neighbours(int count) {
    CProvinceNeighbours& list = ProvinceNeighbours(1);
    list.Allocate(count, count);
    for (int i = 0; i < count; ++i) list.StoreNeighbour(1, i, {static_cast<u32>(2 + i), 0, 0});
  }

  CMapGrid grid_;
};

TEST_F(KeptLevels, PutBackUnderTheSameNeighboursTheyStandAsTheyWere) {
  ASSERT_TRUE(grid_.SetLevel(1, LevelFile(1, 1)));
  const u8* records = grid_.Level(1).packed.data();
  const u32 left = grid_.ProvinceAtPixel(0, 16, 0);
  const u32 right = grid_.ProvinceAtPixel(31, 16, 0);
  EXPECT_EQ(left, 1u);
  std::array<CZoomLevel, kZoomLevelCount> taken = grid_.TakeLevels();
  EXPECT_TRUE(grid_.Level(1).file.empty()) << "taken out whole";
  EXPECT_EQ(grid_.ProvinceAtPixel(0, 16, 0), 0u) << "no level, no province";
  ASSERT_TRUE(grid_.PutLevel(1, std::move(taken[0])));
  EXPECT_EQ(grid_.Level(1).packed.data(), records) << "the very buffer, its views kept";
  EXPECT_EQ(grid_.ProvinceAtPixel(0, 16, 0), left);
  EXPECT_EQ(grid_.ProvinceAtPixel(31, 16, 0), right);
}

// A record is held against the neighbour lists of the moment: one list
// shorter than its border needs fails the level, one still long enough
// passes the check made anew.
TEST_F(KeptLevels, PutBackUnderOtherNeighboursTheyAreCheckedAnew) {
  struct Case {
    int neighboursThen;
    bool kept;
  };
  for (const Case c : {Case{1, false}, Case{3, true}}) {
    Neighbours(2);
    ASSERT_TRUE(grid_.SetLevel(2, LevelFile(2, 1)));
    std::array<CZoomLevel, kZoomLevelCount> taken = grid_.TakeLevels();
    Neighbours(c.neighboursThen);
    EXPECT_EQ(grid_.PutLevel(2, std::move(taken[1])), c.kept) << c.neighboursThen << " neighbours";
    EXPECT_EQ(grid_.Level(2).file.empty(), !c.kept) << c.neighboursThen << " neighbours";
  }
}

TEST_F(KeptLevels, ALevelNeverLoadedPutsBackNothing) {
  EXPECT_FALSE(grid_.PutLevel(3, CZoomLevel{}));
  EXPECT_FALSE(grid_.PutLevel(0, CZoomLevel{}));
  EXPECT_FALSE(grid_.PutLevel(kZoomLevelCount + 1, CZoomLevel{}));
}

TEST_F(KeptLevels, TheStampChangesWithEveryChangeOfTheLevelsAndOnlyThen) {
  std::vector<u64> stamps = {grid_.LevelsStamp()};
  ASSERT_TRUE(grid_.SetLevel(1, LevelFile(1, 1)));
  stamps.push_back(grid_.LevelsStamp());
  grid_.ProvinceAtPixel(0, 16, 0);
  grid_.DecodeMapBlock(40, 16, 0);
  EXPECT_EQ(grid_.LevelsStamp(), stamps.back()) << "reading changes nothing";
  EXPECT_FALSE(grid_.SetLevel(1, CFileBytes(3, 0)));
  stamps.push_back(grid_.LevelsStamp());
  ASSERT_TRUE(grid_.SetLevel(1, LevelFile(1, 1)));
  stamps.push_back(grid_.LevelsStamp());
  std::array<CZoomLevel, kZoomLevelCount> taken = grid_.TakeLevels();
  stamps.push_back(grid_.LevelsStamp());
  ASSERT_TRUE(grid_.PutLevel(1, std::move(taken[0])));
  stamps.push_back(grid_.LevelsStamp());
  grid_.FreeLightmaps();
  stamps.push_back(grid_.LevelsStamp());
  CMapGrid other;
  ASSERT_TRUE(other.SetLevel(1, LevelFile(1, 1)));
  stamps.push_back(other.LevelsStamp());
  for (std::size_t i = 1; i < stamps.size(); ++i) {
    for (std::size_t k = 0; k < i; ++k) EXPECT_NE(stamps[i], stamps[k]) << "change " << i << " and " << k;
  }
}

// The sample world loaded with its own lightmaps, then with the levels that
// load left: the same provinces under the same pixels at every zoom.
TEST(KeptWorldMap, TheLoadTakesKeptLevelsForTheLightmaps) {
  ASSERT_TRUE(ReloadSampleWorldMap());
  const auto probe = [] {
    std::vector<u32> ids;
    for (int z = 0; z <= kMaxZoomShift; ++z) {
      for (i32 x = 100; x < kMapWidth; x += 1231) ids.push_back(MapGrid().ProvinceAtPixel(x, 1500 + 37 * z, z));
    }
    return ids;
  };
  const std::vector<u32> read = probe();
  std::array<const u8*, kZoomLevelCount> buffers{};
  for (int level = 1; level <= kZoomLevelCount; ++level) buffers[level - 1] = MapGrid().Level(level).file.data();

  CMapFiles files = ReadMapTables();
  for (const auto& lightmap : files.lightmaps) EXPECT_FALSE(lightmap.has_value());
  files.keptLevels = TakeZoomLevels();
  EXPECT_FALSE(IsWorldMapLoaded());
  ASSERT_TRUE(LoadWorldMapFrom(std::move(files)));
  EXPECT_TRUE(IsWorldMapLoaded());
  for (int level = 1; level <= kZoomLevelCount; ++level) EXPECT_EQ(MapGrid().Level(level).file.data(), buffers[level - 1]);
  EXPECT_EQ(probe(), read);

  // Without kept levels or lightmaps there is no map.
  EXPECT_FALSE(LoadWorldMapFrom(ReadMapTables()));
  EXPECT_FALSE(IsWorldMapLoaded());
  ASSERT_TRUE(ReloadSampleWorldMap());
}

// The tests' own load keeps the levels it loaded while no one touched them,
// and reads them again once someone has.
TEST(KeptWorldMap, TheTestsLoadReadsTheLevelsAgainOnceTouched) {
  ASSERT_TRUE(ReloadSampleWorldMap());
  ASSERT_TRUE(LoadWorldMapKeepingLevels());
  const u8* first = MapGrid().Level(1).file.data();
  ASSERT_TRUE(LoadWorldMapKeepingLevels());
  EXPECT_EQ(MapGrid().Level(1).file.data(), first) << "kept";
  FreeLightmaps();
  ASSERT_TRUE(LoadWorldMapKeepingLevels()) << "read again";
  EXPECT_TRUE(IsWorldMapLoaded());
  const u8* reread = MapGrid().Level(1).file.data();
  ASSERT_TRUE(MapGrid().SetLevel(5, CFileBytes(MapGrid().Level(5).file)));
  ASSERT_TRUE(LoadWorldMapKeepingLevels()) << "read again";
  EXPECT_NE(MapGrid().Level(1).file.data(), reread);
}

// The shell's start-up and shut-down through the world map's hooks: the
// levels a shut-down put aside come back whole at the next start, and levels
// someone else set are freed as the shut-down frees them.
TEST(KeptWorldMap, TheShellsShutDownPutsItsLevelsAsideForTheNextStart) {
  ASSERT_TRUE(ReloadSampleWorldMap());
  const SavedHookTables hooks;
  KeepZoomLevelsAcrossShellRuns();
  ASSERT_TRUE(InitWorldMap());
  const u8* first = MapGrid().Level(1).file.data();
  FreeWorldMap();
  EXPECT_FALSE(IsWorldMapLoaded());
  EXPECT_TRUE(MapGrid().Level(1).file.empty()) << "put aside, not left in the grid";
  ASSERT_TRUE(InitWorldMap());
  EXPECT_EQ(MapGrid().Level(1).file.data(), first) << "taken back";
  ASSERT_TRUE(MapGrid().SetLevel(5, CFileBytes(MapGrid().Level(5).file)));
  FreeWorldMap();
  EXPECT_TRUE(MapGrid().Level(1).file.empty());
  ASSERT_TRUE(InitWorldMap()) << "read again";
  EXPECT_TRUE(IsWorldMapLoaded());
  ASSERT_TRUE(ReloadSampleWorldMap());
}

}  // namespace
}  // namespace qz::test

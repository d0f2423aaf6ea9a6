#include "world/map/MapFile.h"

#include <gtest/gtest.h>

#include "core/files/DataPath.h"
#include "support/NonRegularFiles.h"
#include "support/TestSupport.h"

namespace qz {
namespace {

class MapFileTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDataRoot(dir.Path()); }
  void TearDown() override { SetDataRoot(test::TestDataDir()); }
  test::TempDir dir;
};

TEST_F(MapFileTest, ReadsARegularFileWhole) {
  test::WriteFile(dir.Path() / "map" / "idgrid.tbl", std::string("\x01\x02\x03", 3));
  const auto bytes = ReadMapFile("map\\idgrid.tbl");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, (CFileBytes{1, 2, 3}));
}

TEST_F(MapFileTest, FifoAndFolderAreRefusedWithinASecond) {
  const auto fifo = dir.Path() / "map" / "idgrid.tbl";
  ASSERT_TRUE(test::MakeFifo(fifo));
  std::optional<CFileBytes> bytes = CFileBytes{};
  const auto took = test::TimeAgainstFifo(fifo, [&] { bytes = ReadMapFile("map\\idgrid.tbl"); });
  EXPECT_LT(took.count(), 1000);
  EXPECT_FALSE(bytes.has_value());

  std::filesystem::create_directories(dir.Path() / "map" / "incgrid.tbl");
  EXPECT_FALSE(ReadMapFile("map\\incgrid.tbl").has_value());
}

}  // namespace
}  // namespace qz

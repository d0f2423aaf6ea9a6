#include "core/files/FileLimits.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/Diagnostics.h"
#include "core/files/CsvReader.h"
#include "core/files/DataPath.h"
#include "core/keywords/Tokenizer.h"
#include "platform/pictures/ByteReader.h"
#include "support/TestSupport.h"
#include "world/map/MapFile.h"

namespace qz {
namespace {

class FileLimitsTest : public ::testing::Test {
 protected:
  // A file of the given size that takes no room on the disk.
  std::filesystem::path Sparse(const std::string& name, u64 size) {
    const auto path = dir.Path() / name;
    std::filesystem::create_directories(path.parent_path());
    test::WriteFile(path, "a;1;\n");
    std::filesystem::resize_file(path, size);
    return path;
  }
  test::TempDir dir;
  test::TraceCapture traces;
  test::CriticalBoxRecorder boxes;
};

TEST_F(FileLimitsTest, OversizedTableIsRefusedAsMissing) {
  EXPECT_TRUE(CCsvReader(Sparse("ok.csv", kMaxTableBytes)).IsOpen());
  EXPECT_TRUE(boxes.Messages().empty());
  EXPECT_FALSE(CCsvReader(Sparse("big.csv", kMaxTableBytes + 1)).IsOpen());
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_NE(boxes.Messages()[0].find("excel file not found"), std::string::npos);
  EXPECT_TRUE(traces.Contains("big.csv refused"));
}

TEST_F(FileLimitsTest, OversizedKeywordTextIsRefusedButWritingIsNotLimited) {
  EXPECT_FALSE(CTokenizer(Sparse("big.qzg", kMaxKeywordTextBytes + 1), "r").IsOpen());
  EXPECT_EQ(boxes.Messages().size(), 1u);
  EXPECT_TRUE(CTokenizer(Sparse("small.qzg", 100), "r", 100).IsOpen());
  EXPECT_FALSE(CTokenizer(Sparse("over.qzg", 101), "r", 100).IsOpen());
  // A file about to be written is emptied first; its old size is no concern.
  EXPECT_TRUE(CTokenizer(Sparse("old.qzg", kMaxKeywordTextBytes + 1), "w").IsOpen());
}

TEST_F(FileLimitsTest, OversizedMapTableIsRefused) {
  SetDataRoot(dir.Path());
  Sparse("map/lightmap1.tbl", kMaxMapTableBytes + 1);
  EXPECT_FALSE(ReadMapFile("map\\lightmap1.tbl").has_value());
  EXPECT_TRUE(traces.Contains("lightmap1.tbl refused"));
  Sparse("map/lightmap2.tbl", 1000);
  EXPECT_EQ(ReadMapFile("map\\lightmap2.tbl").value_or(CFileBytes{}).size(), 1000u);
  SetDataRoot(test::TestDataDir());
}

TEST_F(FileLimitsTest, WholeFileReadStopsAtTheLimitBeforeReading) {
  CFileBytes bytes{1, 2, 3};
  EXPECT_FALSE(ReadFileBytes(Sparse("big.act", kMaxPaletteBytes + 1), &bytes, kMaxPaletteBytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(ReadFileBytes(Sparse("ok.act", 768), &bytes, kMaxPaletteBytes));
  EXPECT_EQ(bytes.size(), 768u);
}

// The limits must leave room for worlds much larger than the sample one.
TEST(FileLimits, SampleWorldFilesAreFarBelowTheirLimits) {
  const auto root = test::TestDataDir();
  ASSERT_TRUE(std::filesystem::is_directory(root));
  int seen = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string ending = entry.path().extension().string();
    u64 limit = 0;
    if (ending == ".csv") limit = kMaxTableBytes;
    if (ending == ".tbl") limit = kMaxMapTableBytes;
    if (ending == ".bmp") limit = kMaxPictureBytes;
    if (ending == ".act") limit = kMaxPaletteBytes;
    if (ending == ".qzg" || ending == ".txt") limit = kMaxKeywordTextBytes;
    if (limit == 0) continue;
    ++seen;
    EXPECT_LE(entry.file_size() * 8, limit) << entry.path();
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace qz

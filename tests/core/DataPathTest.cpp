#include "core/files/DataPath.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TestSupport.h"

namespace qz {
namespace {

class DataPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.Path() / "gfx" / "interface");
    std::ofstream(dir.Path() / "gfx" / "interface" / "win_c.bmp") << "x";
    std::filesystem::create_directories(dir.Path() / "db");
    std::ofstream(dir.Path() / "db" / "province.csv") << "x";
    SetDataRoot(dir.Path());
  }
  void TearDown() override { SetDataRoot("."); }
  test::TempDir dir;
};

TEST_F(DataPathTest, BackslashesAndCaseMapOntoExistingFiles) {
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"db\\province.csv", "db/province.csv"},
      {"DB\\Province.CSV", "db/province.csv"},
      {"GFX\\interface\\WIN_C.bmp", "gfx/interface/win_c.bmp"},
      {"gfx/interface/win_c.bmp", "gfx/interface/win_c.bmp"},
      {".\\db\\\\province.csv", "db/province.csv"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataPath(c.name), dir.Path() / c.expected) << c.name;
  }
}

TEST_F(DataPathTest, MissingFilesKeepTheirSpelling) {
  EXPECT_EQ(DataPath("db\\New.csv"), dir.Path() / "db" / "New.csv");
  EXPECT_EQ(DataPath("Nothing\\Here.txt"), dir.Path() / "Nothing" / "Here.txt");
}

// Folders once found are looked up on the disk no more; what is not yet
// there is looked for again, and setting the root again looks afresh.
TEST_F(DataPathTest, FoldersMadeLaterAndFilesMadeLaterAreFound) {
  EXPECT_EQ(DataPath("Saves\\a.qzg"), dir.Path() / "Saves" / "a.qzg");
  std::filesystem::create_directories(dir.Path() / "saves");
  std::ofstream(dir.Path() / "saves" / "a.qzg") << "x";
  EXPECT_EQ(DataPath("Saves\\a.qzg"), dir.Path() / "saves" / "a.qzg");
  std::ofstream(dir.Path() / "db" / "late.csv") << "x";
  EXPECT_EQ(DataPath("DB\\LATE.csv"), dir.Path() / "db" / "late.csv");
  EXPECT_EQ(DataPath("db\\province.csv"), dir.Path() / "db" / "province.csv");
  std::filesystem::rename(dir.Path() / "db", dir.Path() / "Tables");
  std::filesystem::create_directories(dir.Path() / "DB");
  std::ofstream(dir.Path() / "DB" / "province.csv") << "x";
  SetDataRoot(dir.Path());
  EXPECT_EQ(DataPath("db\\province.csv"), dir.Path() / "DB" / "province.csv");
}

TEST_F(DataPathTest, NamesOutsideTheRootResolveToNothing) {
  for (const char* name : {"..\\secret", "db\\..\\..\\x", "\\etc\\passwd", "/etc/passwd", "C:\\x", ""}) {
    EXPECT_TRUE(DataPath(name).empty()) << name;
  }
}

TEST_F(DataPathTest, UserRootIsSeparate) {
  test::TempDir user;
  SetUserRoot(user.Path());
  EXPECT_EQ(UserPath("config.qz"), user.Path() / "config.qz");
  SetUserRoot(".");
}

}  // namespace
}  // namespace qz

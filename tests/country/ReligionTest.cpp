// State religion, default attitudes, the religion block and the matrix.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/EventCoreFixture.h"
#include "core/KeywordFormatTestSupport.h"
#include "core/files/DataPath.h"
#include "core/keywords/CountryTags.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "country/diplomacy/DiplomaticMatrix.h"
#include "country/rulers/CountryReligion.h"
#include "world/provinces/ProvinceServices.h"

namespace qz {
namespace {

std::array<bool, 6>& Flags() {
  static std::array<bool, 6> flags{};
  return flags;
}

class ReligionTest : public test::EventCoreFixture {
 protected:
  void SetUp() override {
    EventCoreFixture::SetUp();
    Flags() = {};
    saved_ = GetProvinceServices();
    GetProvinceServices().eventFlag = [](int flag) { return flag >= 0 && flag < 6 && Flags()[flag]; };
    GetReligionHooks() = {};
  }
  void TearDown() override {
    GetProvinceServices() = saved_;
    GetReligionHooks() = {};
    EventCoreFixture::TearDown();
  }
  static int ReadInto(CCountryReligion& religion, std::string_view text) {
    test::TextFile file(text);
    CStatementReader reader(file.Path(), "r");
    return religion.Read(reader);
  }
  ProvinceServices saved_;
  test::CriticalBoxRecorder boxes;
};

TEST_F(ReligionTest, DefaultAttitudesByStateReligionAndReformFlags) {
  using Row = std::array<f32, 8>;
  struct Case {
    u32 religion;
    bool f1, f2;
    Row attitudes;
  };
  for (const Case& c : {
           Case{0, true, true, {6, 2, -2, -2, 0, -6, -6, 0}},
           Case{0, true, false, {6, 0, 0, 0, 0, -6, -6, 0}},
           Case{1, false, false, {3, 5, -2, -2, 0, -6, -6, 0}},
           Case{2, false, false, {-5, -5, 10, 10, 3, -3, -3, 0}},
           Case{3, true, true, {-4, -2, 10, 10, 2, -6, -6, 0}},
           Case{3, true, false, {-4, 0, 10, 10, 2, -7, -7, 0}},
           Case{3, false, false, {0, 0, 10, 10, 0, 0, -10, 0}},
           Case{4, false, true, {-3, -3, 0, 0, 10, -4, -4, 0}},
           Case{4, true, false, {-2, 0, -2, -2, 10, -4, -4, 0}},
           Case{4, false, false, {0, 0, -4, -4, 10, -6, -6, 0}},
           Case{5, true, false, {-2, -2, -2, -2, 0, 10, -6, 0}},
           Case{5, false, false, {0, 0, -3, -3, -1, 10, -6, 0}},
           Case{6, true, false, {-2, -2, -2, -2, 0, -6, 10, 0}},
           Case{6, false, true, {0, 0, -3, -3, -1, -6, 10, 0}},
           Case{7, true, true, {0, 0, 0, 0, 0, 0, 0, 0}},
       }) {
    Flags()[1] = c.f1;
    Flags()[2] = c.f2;
    const CCountryReligion record = CCountryReligion::MakeDefault(c.religion);
    EXPECT_EQ(record.stateReligion, c.religion);
    for (u32 r = 0; r < 8; ++r) {
      EXPECT_FLOAT_EQ(record.attitude[r], c.attitudes[r]) << c.religion << " " << c.f1 << c.f2 << " toward " << r;
    }
  }
}

TEST_F(ReligionTest, TypeSetsDefaultsAndACatholicAttitudeFollowsIntoCounterReform) {
  CCountryReligion religion;
  ASSERT_EQ(ReadInto(religion, "type = catholic }"), 0);
  EXPECT_EQ(religion.stateReligion, 3u);
  EXPECT_FLOAT_EQ(religion.attitude[kCatholic], 10);
  EXPECT_FLOAT_EQ(religion.attitude[kCounterReformed], 10);
  EXPECT_FLOAT_EQ(religion.attitude[kShiite], -10);
  EXPECT_FLOAT_EQ(religion.attitude[kSunni], 0);

  ASSERT_EQ(ReadInto(religion, "type = catholic catholic = 4 counterreform = 9 orthodox = -2.5 }"), 0);
  EXPECT_FLOAT_EQ(religion.attitude[kCatholic], 4);
  EXPECT_FLOAT_EQ(religion.attitude[kCounterReformed], 4);
  EXPECT_FLOAT_EQ(religion.attitude[kOrthodox], -2.5f);
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(ReligionTest, BadTypeKeepsTheReligionAndUnknownKeyStops) {
  CCountryReligion religion;
  ASSERT_EQ(ReadInto(religion, "type = sunni }"), 0);
  ASSERT_EQ(ReadInto(religion, "type = zoroastrian }"), 0);
  EXPECT_EQ(religion.stateReligion, 5u);
  EXPECT_FLOAT_EQ(religion.attitude[kSunni], 10);
  EXPECT_NE(boxes.Messages().back().find("Unknown religion"), std::string::npos);
  EXPECT_EQ(ReadInto(religion, "zeal = 3 }"), -2);
  EXPECT_NE(boxes.Messages().back().find("Country : Unexpected field"), std::string::npos);
  EXPECT_EQ(ReadInto(religion, "type = sunni"), -2);
  // An attitude that is no number reads as 0, as the C library reads it.
  ASSERT_EQ(ReadInto(religion, "type = sunni shiite = none }"), 0);
  EXPECT_FLOAT_EQ(religion.attitude[kShiite], 0);
}

TEST_F(ReligionTest, WritesTypeThenAttitudesAndReadsBack) {
  Flags()[1] = true;
  CCountryReligion religion = CCountryReligion::MakeDefault(kOrthodox);
  religion.SetAttitude(kSunni, -1.5f);
  CNodeRef block(religion.Write());
  const std::string text = test::WrittenNode(*block);
  EXPECT_LT(text.find("type = orthodox"), text.find("catholic")) << text;
  EXPECT_LT(text.find("catholic"), text.find("counterreform")) << text;
  CCountryReligion again;
  ASSERT_EQ(ReadInto(again, text.substr(text.find('{') + 1)), 0) << text;
  EXPECT_EQ(again.stateReligion, religion.stateReligion);
  EXPECT_EQ(again.attitude, religion.attitude);
}

TEST_F(ReligionTest, FaithsAndWhatMayBeAdopted) {
  EXPECT_FALSE(IsOtherFaith(kCatholic, kCounterReformed));
  EXPECT_FALSE(IsOtherFaith(kSunni, kSunni));
  EXPECT_TRUE(IsOtherFaith(kProtestant, kReformed));
  EXPECT_TRUE(IsOtherFaith(kSunni, kShiite));

  EXPECT_FALSE(IsReligionAllowed(kProtestant));
  EXPECT_FALSE(IsReligionAllowed(kReformed));
  EXPECT_FALSE(IsReligionAllowed(kCounterReformed));
  EXPECT_TRUE(IsReligionAllowed(kCatholic));
  EXPECT_TRUE(IsReligionAllowed(kPagan));
  Flags() = {false, true, true, true, false, false};
  EXPECT_TRUE(IsReligionAllowed(kProtestant));
  EXPECT_TRUE(IsReligionAllowed(kReformed));
  EXPECT_TRUE(IsReligionAllowed(kCounterReformed));
  Flags()[4] = true;
  EXPECT_FALSE(IsReligionAllowed(kCounterReformed));
  GetReligionHooks().isFantasyMode = [] { return true; };
  EXPECT_TRUE(IsReligionAllowed(kCounterReformed));
}

class MatrixTest : public ReligionTest {
 protected:
  void SetUp() override {
    ReligionTest::SetUp();
    savedTags_ = GetCountryTagHooks();
    GetCountryTagHooks().tagToCountryId = [](std::string_view tag) -> u32 {
      if (tag == "ENG") return 1;
      if (tag == "FRA") return 2;
      if (tag == "CAS") return 8;
      return 0;
    };
    savedRoot_ = DataRoot();
    SetDataRoot(dir_.Path());
  }
  void TearDown() override {
    SetDataRoot(savedRoot_);
    GetCountryTagHooks() = savedTags_;
    ClearDiplomaticMatrix();
    ReligionTest::TearDown();
  }
  void WriteMatrix(std::string_view text) { test::WriteFile(dir_.Path() / "db" / "diplomaticmatrix.csv", text); }

  test::TempDir dir_;
  std::filesystem::path savedRoot_;
  CountryTagHooks savedTags_;
};

TEST_F(MatrixTest, CellsLandUnderTheirTagsIds) {
  WriteMatrix("x;CAS;ENG;FRA;END\nENG;2;0;-3\nCAS;0;5;15;\nFRA;-1;-3;0;9;9\nEND\nENG;7;7;7\n");
  ASSERT_TRUE(LoadDiplomaticMatrix());
  EXPECT_FLOAT_EQ(DiplomaticMatrixCell(1, 8), 2);
  EXPECT_FLOAT_EQ(DiplomaticMatrixCell(1, 2), -3);
  EXPECT_FLOAT_EQ(DiplomaticMatrixCell(8, 1), 5);
  EXPECT_FLOAT_EQ(DiplomaticMatrixCell(2, 8), -1);
  EXPECT_EQ(StartingRelation(8, 1), 100);
  EXPECT_EQ(StartingRelation(8, 2), 200);  // 15 × 20 held at 200
  EXPECT_EQ(StartingRelation(1, 2), -60);
  EXPECT_EQ(StartingRelation(1, 1), 0);  // nothing after END is read
  EXPECT_EQ(StartingRelation(150, 1), 0);
}

TEST_F(MatrixTest, UnknownTagsAndTooManyColumnsLandOnNoCountry) {
  std::string header = "x";
  for (int i = 0; i < 120; ++i) header += ";FRA";
  WriteMatrix(header + ";END\nXYZ;4\nENG;3\nEND\n");
  ASSERT_TRUE(LoadDiplomaticMatrix());
  EXPECT_FLOAT_EQ(DiplomaticMatrixCell(0, 2), 4);
  EXPECT_FLOAT_EQ(DiplomaticMatrixCell(1, 2), 3);
}

TEST_F(MatrixTest, MissingFileLeavesEveryRelationAtZero) {
  WriteMatrix("x;ENG;END\nENG;5\nEND\n");
  ASSERT_TRUE(LoadDiplomaticMatrix());
  std::filesystem::remove(dir_.Path() / "db" / "diplomaticmatrix.csv");
  EXPECT_FALSE(LoadDiplomaticMatrix());
  EXPECT_EQ(StartingRelation(1, 1), 0);
  EXPECT_TRUE(boxes.Messages().empty());
}

}  // namespace
}  // namespace qz

// The monthly victory points: stability, peace and the world firsts.
#include <gtest/gtest.h>

#include "core/files/SettingsFile.h"
#include "core/keywords/StatementReader.h"
#include "country/CountryTestSupport.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/TagTable.h"
#include "country/object/VictoryPoints.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::test {
namespace {

class MonthlyVictoryPoints : public CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    SetSettingsFile(&settings_);
    settings_.SetWord(kWordBaseVictoryPoints, 1);
    a_ = CreateCountry(1);
    b_ = CreateCountry(2);
    for (CCountry* c : {a_, b_}) {
      c->SetStability(0);
      for (u32 track = 0; track < 4; ++track) c->technology->SetLevel(track, 0);
    }
  }
  void TearDown() override {
    SetSettingsFile(nullptr);
    CountryTest::TearDown();
  }
  CSettingsFile settings_;
  CCountry* a_ = nullptr;
  CCountry* b_ = nullptr;
};

TEST_F(MonthlyVictoryPoints, PeaceAndStability) {
  a_->SetStability(3);
  a_->baseVictoryPoints.MonthlyUpdate();
  EXPECT_FLOAT_EQ(a_->baseVictoryPoints.Total(kVpEconomy), 3 * 0.013888f);
  EXPECT_FLOAT_EQ(a_->baseVictoryPoints.Total(kVpDiplomacy), 0.09166667f);
  b_->relations->At(1)->atWar = 1;
  b_->baseVictoryPoints.MonthlyUpdate();
  EXPECT_FLOAT_EQ(b_->baseVictoryPoints.Total(kVpDiplomacy), 0.0f);
}

TEST_F(MonthlyVictoryPoints, TiesForTheLargestArmyBothWinAndNothingIsNoWin) {
  a_->unitCounts[kInfantry] = 100;
  b_->unitCounts[kArtillery] = 1;  // 100 by the army measure
  a_->baseVictoryPoints.MonthlyUpdate();
  b_->baseVictoryPoints.MonthlyUpdate();
  EXPECT_FLOAT_EQ(a_->baseVictoryPoints.Total(kVpEconomy), 0.041666f);
  EXPECT_FLOAT_EQ(b_->baseVictoryPoints.Total(kVpEconomy), 0.041666f);
  EXPECT_FLOAT_EQ(a_->victoryPointTotal, 0.041666f + 0.09166667f);
}

// Each province the rebels hold costs a tenth, taken one after another:
// ten of them leave -1.0000001 in floats, where one product of ten would
// leave -1. A province the rebels own themselves costs nothing.
TEST_F(MonthlyVictoryPoints, EachProvinceHeldByTheRebelsCostsATenth) {
  CCountry* rebels = CreateCountry(kRebelCountry);
  ASSERT_NE(rebels, nullptr);
  b_->relations->At(1)->atWar = 1;
  for (u32 id = 201; id <= 211; ++id) {
    CProvince& province = GetProvince(id);
    province.owner = b_;
    province.controller = id == 211 ? b_ : rebels;
    b_->ownedProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
  }
  b_->baseVictoryPoints.MonthlyUpdate();
  for (u32 id = 201; id <= 211; ++id) GetProvince(id).InitProvinceState();
  EXPECT_EQ(b_->baseVictoryPoints.Total(kVpEconomy), -1.00000012f);
  EXPECT_EQ(b_->victoryPointTotal, -1.00000012f);
}

TEST_F(MonthlyVictoryPoints, NothingWithTheOptionOff) {
  settings_.SetWord(kWordBaseVictoryPoints, 0);
  a_->unitCounts[kWarships] = 5;
  a_->baseVictoryPoints.MonthlyUpdate();
  for (u32 c = 0; c < kVictoryCategoryCount; ++c) EXPECT_EQ(a_->baseVictoryPoints.Total(c), 0.0f);
}

}  // namespace
}  // namespace qz::test

// The grand campaign's start and teardown as the centres of trade and the
// territories see them: the campaign's markets of 1492 become centres, the
// seas and lakes their territories, and the teardown leaves nothing behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "ShellFixture.h"
#include "country/object/TagTable.h"
#include "country/province/COTList.h"
#include "country/province/Territory.h"
#include "game/GameStart.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

class TradeStartTest : public test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    setenv("QZ_SCENARIO", "1492.qzg", 1);
    setenv("QZ_SEED", "5", 1);
  }
  void TearDown() override {
    unsetenv("QZ_SCENARIO");
    unsetenv("QZ_SEED");
    ShellTest::TearDown();
  }
};

TEST_F(TradeStartTest, TheCampaignOpensWithItsCentresAndTerritories) {
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  run.RunFrames(2, 1);
  ASSERT_TRUE(IsGameRunning());
  const CCOTList& list = CentresOfTrade();
  EXPECT_GE(list.Count(), 10u);
  EXPECT_TRUE(HostsCentreOfTrade(GetProvince(338)));  // Holland's towns
  EXPECT_FALSE(HostsCentreOfTrade(GetProvince(247)));  // London waits for England's trade
  for (u32 i = 0; i < list.Count(); ++i) EXPECT_EQ(GetProvince(list.At(i)->provinceId).cot, list.At(i));
  // The merchants of 1492 in Holland: the Hanse and England's Merchant
  // Adventurers at level 2, the Venetian galleys at level 1.
  const CCentreOfTrade* holland = GetProvince(338).cot;
  ASSERT_NE(holland, nullptr);
  for (const auto& [tag, level] : {std::pair{"HSA", 2.0f}, std::pair{"ENG", 2.0f}, std::pair{"VEN", 1.0f}}) {
    const CCOTMerchant* record = holland->Merchant(TagToCountryId(tag));
    ASSERT_NE(record, nullptr) << tag;
    EXPECT_FLOAT_EQ(record->level, level) << tag;
  }
  EXPECT_EQ(holland->Merchant(TagToCountryId("FRA")), nullptr);
  EXPECT_TRUE(TerritoriesBuilt());
  EXPECT_FALSE(SeaTerritories().empty());
  EXPECT_EQ(CriticalBoxCount(), 0) << LastCriticalMessage();

  EXPECT_EQ(run.Finish(), 0);
  EXPECT_EQ(CentresOfTrade().Count(), 0u);
  EXPECT_FALSE(TerritoriesBuilt());
  for (u32 id = 0; id <= 1472; ++id) {
    EXPECT_EQ(GetProvince(id).cot, nullptr);
    EXPECT_EQ(GetProvince(id).territory, nullptr);
  }
}

}  // namespace
}  // namespace qz

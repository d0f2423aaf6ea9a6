// The computer countries reaching overseas in the running grand campaign
// with every country the computer's: from 1492 the colonial nations explore,
// and by 1520 colonies and trading posts are founded (Castile's only in its
// zone, Portugal's only in its own), merchants stand in the centres of
// trade and natives have been fought. The counts are printed by decade.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "ShellFixture.h"
#include "ai/colonies/ColoniesInstaller.h"
#include "core/time/GameClock.h"
#include "country/object/Country.h"
#include "game/GameStart.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

constexpr u32 kPortugal = 5;
constexpr u32 kCastile = 8;

class ColoniesCampaign : public test::ShellTest {
 protected:
  void TearDown() override {
    unsetenv("QZ_SCENARIO");
    unsetenv("QZ_COUNTRY");
    ShellTest::TearDown();
  }
  static bool TimeRuns() { return GameObject() != nullptr && GameClock() != nullptr && GameClock()->IsRunning(); }
  static std::array<u32, kLastMapProvince + 1> Owners() {
    std::array<u32, kLastMapProvince + 1> owners{};
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      if (const CCountry* owner = GetProvince(id).owner) owners[id] = owner->GetCountryId();
    }
    return owners;
  }
  // Who holds a colony or a trading post in each province (0: nobody).
  static std::array<u32, kLastMapProvince + 1> Settlements() {
    std::array<u32, kLastMapProvince + 1> owners{};
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      const CProvince& p = GetProvince(id);
      const bool colony = p.city && p.city->GetPopulation() < 700.0f;
      if (p.owner && (colony || p.tradingPost)) owners[id] = p.owner->GetCountryId();
    }
    return owners;
  }
};

TEST_F(ColoniesCampaign, TheColonialNationsExploreSettleTradeAndFightNatives) {
  setenv("QZ_SCENARIO", "1492.qzg", 1);
  setenv("QZ_COUNTRY", "none", 1);
  ColonyCounts() = {};
  ASSERT_TRUE(Run().StartUp());
  for (int i = 0; i < test::kPatienceFrames && !TimeRuns(); ++i) run_->RunFrames(1, 1);
  ASSERT_TRUE(TimeRuns());
  const auto before = Settlements();
  // Who founded what: a province nobody owned that has an owner ten days on
  // (a town taken in a war had an owner before).
  std::array<u32, kLastMapProvince + 1> founder{};
  auto noteFounders = [&founder, owners = Owners()]() mutable {
    const auto now = Owners();
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      if (owners[id] == 0 && now[id] != 0 && founder[id] == 0) founder[id] = now[id];
    }
    owners = now;
  };
  CColonyCounts firstDecade{};
  u32 newSettlements = 0;
  const test::UnseenDays unseen;
  for (const i32 decade : {1500, 1510, 1520}) {
    for (int guard = 0; guard < 2000 && GameClock()->GetDate().year < decade; ++guard) {
      run_->RunFrames(1, 10 * GameClock()->TicksPerDay());
      noteFounders();
    }
    ASSERT_GE(GameClock()->GetDate().year, decade);
    const CColonyCounts& c = ColonyCounts();
    const auto now = Settlements();
    newSettlements = 0;
    for (u32 id = 1; id <= kLastMapProvince; ++id) newSettlements += now[id] != 0 && now[id] != before[id] ? 1 : 0;
    std::printf("by %d: sea %u land %u settlement plans %u colonists %u traders %u merchant plans %u merchants %u "
                "native attacks %u new settlements %u\n",
                decade, c.seaExplorations, c.landExplorations, c.settlementPlans, c.colonistsSent, c.tradersSent,
                c.merchantPlans, c.merchantsSent, c.nativeAttacks, newSettlements);
    if (decade == 1500) firstDecade = c;
  }
  // Exploring from the first years.
  EXPECT_GE(firstDecade.seaExplorations + firstDecade.landExplorations, 4u);
  const CColonyCounts& c = ColonyCounts();
  EXPECT_GE(c.colonistsSent + c.tradersSent, 40u);
  EXPECT_GE(c.merchantsSent, 20u);
  EXPECT_GE(c.nativeAttacks, 1u);
  EXPECT_GE(newSettlements, 10u);
  // Castile settles only in its zone, Portugal only in its own.
  u32 castilian = 0;
  u32 portuguese = 0;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    if (founder[id] == kCastile) {
      EXPECT_TRUE(GetProvince(id).IsInZoneSPA()) << id;
      ++castilian;
    }
    if (founder[id] == kPortugal) {
      EXPECT_TRUE(GetProvince(id).IsInZonePOR()) << id;
      ++portuguese;
    }
  }
  std::printf("new settlements by 1520: Castile %u, Portugal %u\n", castilian, portuguese);
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz

// The hostile units of a province as a King's hand-out keeps them: every
// answer the same as a fresh count while armies come and go, and nothing
// kept outside the hand-out.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "MilitaryFixture.h"
#include "ai/military/MilitaryPlanSupport.h"
#include "country/object/Country.h"

namespace qz::test {
namespace {

class HostileMemoTest : public MilitaryFixture {
 protected:
  u32 Pick(u32 n) { return std::uniform_int_distribution<u32>(0, n - 1)(rng_); }
  u32 AnyLand() { return kFixtureLand[Pick(static_cast<u32>(kFixtureLand.size()))]; }
  CCountry* AnyOwner() { return Pick(2) == 0 ? england : france; }

  // One random change on the map: a new army, or one of them marching on.
  void ChangeSomething() {
    if (armies_.empty() || Pick(4) == 0) {
      armies_.push_back(Army(AnyOwner(), AnyLand(), static_cast<f32>(500 + 250 * Pick(20)),
                             static_cast<f32>(100 * Pick(5)), static_cast<f32>(Pick(12))));
      return;
    }
    armies_[Pick(static_cast<u32>(armies_.size()))]->MoveToProvince(AnyLand());
  }

  // Every land province, asked for both countries, as the fresh count.
  void ExpectEveryAnswerCounted(int step) {
    for (CCountry* asking : {england, france}) {
      for (u32 id : kFixtureLand) {
        const CProvince& province = GetProvince(id);
        const military::CHostile kept = military::HostileIn(province, *asking);
        const military::CHostile counted = military::CountHostileIn(province, *asking);
        ASSERT_EQ(military::Bits(kept.fire), military::Bits(counted.fire)) << "step " << step << ", province " << id;
        ASSERT_EQ(military::Bits(kept.shock), military::Bits(counted.shock)) << "step " << step << ", province " << id;
        ASSERT_EQ(kept.owner, counted.owner) << "step " << step << ", province " << id;
        ASSERT_EQ(kept.commander, counted.commander) << "step " << step << ", province " << id;
      }
    }
  }

  std::mt19937 rng_{20261217u};
  std::vector<CLandUnit*> armies_;
};

TEST_F(HostileMemoTest, AnswersEveryProvinceAsAFreshCountThroughRandomMarches) {
  const military::CHostileMemoScope scope(england);
  for (int step = 0; step < 400; ++step) {
    ChangeSomething();
    if (step % 40 == 0) {
      // A scope opened within leaves the outer one's memory as it was.
      const military::CHostileMemoScope inner(france);
      ASSERT_NO_FATAL_FAILURE(ExpectEveryAnswerCounted(step));
      continue;
    }
    ASSERT_NO_FATAL_FAILURE(ExpectEveryAnswerCounted(step));
  }
}

TEST_F(HostileMemoTest, OutsideAHandOutAnArmyStrengthenedInPlaceIsCountedAfresh) {
  CLandUnit* army = Army(france, kC, 1000);
  f32 before = 0.0f;
  {
    const military::CHostileMemoScope scope(england);
    before = military::HostileIn(GetProvince(kC), *england).fire;
    ASSERT_GT(before, 0.0f);
  }
  army->infantry = 3000;
  const f32 after = military::HostileIn(GetProvince(kC), *england).fire;
  EXPECT_EQ(military::Bits(after), military::Bits(military::CountHostileIn(GetProvince(kC), *england).fire));
  EXPECT_GT(after, before);
}

}  // namespace
}  // namespace qz::test

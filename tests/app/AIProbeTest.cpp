// The computer players' channels in a running game: a probe agent on the
// war and owner channels hears the wars the grand campaign starts with and
// a province's change of owner, with the old owner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "ai/agents/AIAgent.h"
#include "ai/agents/AIChannels.h"
#include "core/time/GameClock.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "game/GameStart.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// Records what the war and owner channels broadcast while a real game starts and runs, so the test
// can compare plain pairs of ids afterwards. The probe subscribes before StartUp, the frames run
// until the clock does, and only then are the lists read. One province is then handed over to
// provoke a single owner message.
class ProbeAgent : public CAIAgent {
 public:
  ProbeAgent() : CAIAgent(nullptr) {}
  CAIAgent* GetOwner() override { return this; }
  void OnWarBetween(u32 a, u32 b) override { wars.emplace_back(a, b); }
  // The country is the one losing the province, as the check at the end of the test shows.
  void OnProvinceOwnerChanged(u32 country, u32 province) override { owners.emplace_back(country, province); }
  std::vector<std::pair<u32, u32>> wars;
  std::vector<std::pair<u32, u32>> owners;
};

class AIProbe : public test::ShellTest {
 protected:
  void TearDown() override {
    unsetenv("QZ_SCENARIO");
    unsetenv("QZ_COUNTRY");
    // The probe is a local of the test body and is already destroyed when TearDown runs.
    ClearChannels();
    ShellTest::TearDown();
  }
  // The order matters: the clock is asked whether it runs only once it is known to exist.
  static bool TimeRuns() { return GameObject() != nullptr && GameClock() != nullptr && GameClock()->IsRunning(); }
};

TEST_F(AIProbe, AProbeHearsTheWarsAtTheStartAndAChangeOfOwner) {
  setenv("QZ_SCENARIO", "1492.qzg", 1);
  setenv("QZ_COUNTRY", "SPA", 1);
  ProbeAgent probe;
  Subscribe(probe, ai_channel::kWar, false);
  Subscribe(probe, ai_channel::kOwner, false);
  ASSERT_TRUE(Run().StartUp());
  for (int i = 0; i < test::kPatienceFrames && !TimeRuns(); ++i) run_->RunFrames(1, 1);
  ASSERT_TRUE(TimeRuns());
  const u32 england = TagToCountryId("ENG");
  const u32 france = TagToCountryId("FRA");
  // Either order of the two countries counts as the same war.
  const auto heard = [&](u32 a, u32 b) {
    for (const auto& war : probe.wars) {
      if ((war.first == a && war.second == b) || (war.first == b && war.second == a)) return true;
    }
    return false;
  };
  EXPECT_TRUE(heard(england, france));

  u32 english = 0;
  // Zero means none found yet, so the search stops at the first English province that is not a
  // capital.
  for (u32 id = 1; id <= 1472 && english == 0; ++id) {
    const CProvince& province = GetProvince(id);
    if (province.owner && province.owner->GetCountryId() == england && !province.IsCapital()) english = id;
  }
  ASSERT_NE(english, 0u);
  // Drops whatever was heard during the start, so the one entry expected below comes from
  // SetOwner, which must notify before it returns as no frame runs in between.
  probe.owners.clear();
  GetProvince(english).SetOwner(GetCountry(france));
  ASSERT_EQ(probe.owners.size(), 1u);
  EXPECT_EQ(probe.owners[0], std::make_pair(england, english));
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz

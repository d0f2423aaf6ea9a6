// The computer countries' diplomacy in the running grand campaign with
// every country the computer's, 1492 to 1512 on seed 1: peace is offered
// and computer countries accept offers; marriages and military alliances
// are offered; wars are declared for historical claims and for rivals' and
// neighbours' reasons; the vassals of 1492 (Crimea, Wallachia, Prussia,
// Kazan, Pskov) ask to break free while they are discontent, and an
// overlord offers a vassal annexation. The requests are printed per kind
// and decade, with the day the war of England and France that 1492 opens
// ends, and the overlords and vassals of 1512.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "ShellFixture.h"
#include "ai/diplomacy/AIDiplomacyPlan.h"
#include "ai/diplomacy/AIRelationAgent.h"
#include "ai/king/AIPlayer.h"
#include "country/diplomacy/Relations.h"
#include "core/time/GameClock.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "game/GameStart.h"

namespace qz {
namespace {

using Requests = std::array<u32, kAIPlanTypeCount>;

// The fourteen kinds of diplomatic request, by plan type.
constexpr int kKinds[] = {27, 28, 29, 31, 32, 33, 34, 35, 41, 45, 46, 47, 48, 49};

class DiplomacyCampaign : public test::ShellTest {
 protected:
  void TearDown() override {
    unsetenv("QZ_SCENARIO");
    unsetenv("QZ_COUNTRY");
    unsetenv("QZ_SEED");
    ShellTest::TearDown();
  }
  static bool TimeRuns() { return GameObject() != nullptr && GameClock() != nullptr && GameClock()->IsRunning(); }
  static bool AtWar(u32 a, u32 b) {
    const CCountry* first = GetCountry(a);
    return first && GetCountry(b) && first->IsAtWarWith(b);
  }
};

TEST_F(DiplomacyCampaign, TheComputerCountriesMakePeaceMarryAllyVassaliseAndDeclareWar) {
  setenv("QZ_SCENARIO", "1492.qzg", 1);
  setenv("QZ_COUNTRY", "none", 1);
  setenv("QZ_SEED", "1", 1);
  CAIDiplomacyPlan::RequestsByType() = {};
  CAIDeclareWarPlan::DeclarationsByReason() = {};
  CAIPlayer::PeaceOffersAccepted() = {};
  ASSERT_TRUE(Run().StartUp());
  for (int i = 0; i < test::kPatienceFrames && !TimeRuns(); ++i) run_->RunFrames(1, 1);
  ASSERT_TRUE(TimeRuns());
  const u32 england = TagToCountryId("ENG");
  const u32 france = TagToCountryId("FRA");
  ASSERT_TRUE(AtWar(england, france));

  bool warEnded = false;
  bool endedByAcceptance = false;
  // The two countries' acceptances on each of the last days: the host
  // carries an accepted offer out within a few days of the answer.
  std::deque<u32> acceptances;
  Requests before{};
  const test::UnseenDays unseen;
  for (const i32 end : {1500, 1510, 1512}) {
    for (int guard = 0; guard < 4000 && GameClock()->GetDate().year < end; ++guard) {
      const std::array<u32, 99>& accepted = CAIPlayer::PeaceOffersAccepted();
      acceptances.push_back(accepted[england] + accepted[france]);
      if (acceptances.size() > 10) acceptances.pop_front();
      run_->RunFrames(1, GameClock()->TicksPerDay());
      if (!warEnded && !AtWar(england, france)) {
        warEnded = true;
        endedByAcceptance = accepted[england] + accepted[france] > acceptances.front();
        std::printf("England and France make peace on %d-%02d-%02d\n", GameClock()->GetDate().year,
                    GameClock()->GetDate().month + 1, GameClock()->GetDate().day + 1);
      }
    }
    const Requests& now = CAIDiplomacyPlan::RequestsByType();
    std::printf("diplomacy to %d:", end);
    for (const int kind : kKinds) std::printf(" %d:%u", kind, now[kind] - before[kind]);
    std::printf("\n");
    before = now;
  }
  const Requests& total = CAIDiplomacyPlan::RequestsByType();
  const std::array<u32, 6>& reasons = CAIDeclareWarPlan::DeclarationsByReason();
  std::printf("declarations: claims %u, ordinary %u, rebel armies %u\n", reasons[war_reason::kHistoricalClaim],
              reasons[war_reason::kOrdinary], reasons[war_reason::kRebelArmy]);
  std::printf("vassals in %d:", GameClock()->GetDate().year);
  for (u32 id = 1; id < kCountrySlots; ++id) {
    const CCountry* vassal = GetCountry(id);
    const CCountry* overlord = vassal && vassal->relations ? vassal->relations->GetOverlord() : nullptr;
    if (overlord) std::printf(" %s of %s", vassal->GetTag(), overlord->GetTag());
  }
  std::printf("\n");
  u32 accepted = 0;
  for (const u32 count : CAIPlayer::PeaceOffersAccepted()) accepted += count;
  std::printf("peace offers accepted by computer countries: %u; England and France %s\n", accepted,
              warEnded ? (endedByAcceptance ? "made peace on an offer" : "made peace otherwise") : "still at war");
  run_->Finish();

  EXPECT_GT(total[46], 0u);  // peace offers
  EXPECT_GT(accepted, 0u);
  EXPECT_GT(total[28], 0u);  // marriages
  EXPECT_GT(total[49], 0u);  // military alliances
  EXPECT_GT(total[27], 0u);  // declarations of war
  EXPECT_GT(total[31], 0u);  // a vassal asks to break free
  EXPECT_GT(total[32], 0u);  // an overlord offers annexation
  EXPECT_GT(reasons[war_reason::kHistoricalClaim], 0u);
  EXPECT_GT(reasons[war_reason::kOrdinary], 0u);
}

}  // namespace
}  // namespace qz

// The shared state hash, which the machines of a network game compare: it
// leaves out what the host alone holds (its generator, the saved order of
// its queue, the events it keeps to itself or has still to send, the
// natives' measure of a conquistador), and still counts the events every
// machine posts for itself.
#include <gtest/gtest.h>

#include <memory>

#include "ShellFixture.h"
#include "core/app/StateHash.h"
#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/objects/ObjectId.h"
#include "core/time/GameClock.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

class SharedStateHash : public test::ScenarioStartTest {
 protected:
  static CGameDate NextYear() {
    CGameDate date = GameClock()->GetDate();
    date.AddYears(1);
    return date;
  }
};

TEST_F(SharedStateHash, LeavesOutTheHostsGeneratorAndItsOwnEvents) {
  ChooseScenario("1492.qzg", "ENG");
  ASSERT_TRUE(Start());
  const u64 whole = ComputeStateHash();
  const u64 shared = ComputeSharedStateHash();

  SimRand().Next();
  EXPECT_NE(ComputeStateHash(), whole);
  PostEventAt(std::make_unique<CPlainEvent>(CQZEVT_ARRIVE_LEADER, kLeaderManagerId), NextYear());
  PostEventEverywhereAt(std::make_unique<CPlainEvent>(CQZEVT_UNLOOT_PROVINCE, ProvinceId(236)), NextYear());
  PostEventAt(std::make_unique<CPlainEvent>(CQZEVT_GAME_END, IdAll), NextYear());
  EXPECT_EQ(ComputeSharedStateHash(), shared);

  // An event every machine queues for itself counts.
  PostEventAt(std::make_unique<CPlainEvent>(CQZEVT_UNLOOT_PROVINCE, ProvinceId(236)), NextYear());
  EXPECT_NE(ComputeSharedStateHash(), shared);
  run_->Finish();
}

TEST_F(SharedStateHash, LeavesOutTheNativesMeasureOfAConquistadorWhichTheHostAloneTakes) {
  // The host's natives server alone measures a conquistador and marks the
  // province, and its save keeps the mark: the clients never hold it.
  ChooseScenario("1492.qzg", "ENG");
  ASSERT_TRUE(Start());
  const u64 whole = ComputeStateHash();
  const u64 shared = ComputeSharedStateHash();
  GetProvince(236).conquistadorTested = 1;
  EXPECT_NE(ComputeStateHash(), whole);
  EXPECT_EQ(ComputeSharedStateHash(), shared);
  GetProvince(236).natives += 1;
  EXPECT_NE(ComputeSharedStateHash(), shared) << "the rest of the province still counts";
  GetProvince(236).natives -= 1;
  GetProvince(236).conquistadorTested = 0;
  run_->Finish();
}

}  // namespace
}  // namespace qz

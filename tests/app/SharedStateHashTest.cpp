// The shared state hash, which the machines of a network game compare: it
// leaves out what the host alone holds (its generator, the saved order of
// its queue, the events it keeps to itself or has still to send, the
// natives' measure of a conquistador), and still counts the events every
// machine posts for itself.
#include <gtest/gtest.h>

#include <memory>

#include "ShellFixture.h"
#include "app/hash/StateHash.h"
#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/objects/ObjectId.h"
#include "core/time/GameClock.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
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

TEST_F(SharedStateHash, LeavesOutTheHostsMarksOnWarsAndRelations) {
  // The host stamps a war's last action at every day of a battle it alone
  // runs, and marks a war it is declaring or a question awaiting its answer
  // on a relation; a relation at 0 with only such a mark is written by the
  // host alone.
  ChooseScenario("1492.qzg", "ENG");
  ASSERT_TRUE(Start());
  CCountry& england = *GetCountry(TagToCountryId("ENG"));
  CWar* war = england.relations->FindWarWith(TagToCountryId("FRA"));
  ASSERT_NE(war, nullptr) << "the war of 1489 stands in 1492";
  CRelation* quiet = nullptr;
  for (u32 id = 1; id < kCountrySlotCount && !quiet; ++id) {
    CRelation* relation = GetCountry(id) ? england.relations->At(id) : nullptr;
    if (relation && relation->IsDefault()) quiet = relation;
  }
  ASSERT_NE(quiet, nullptr);
  const u64 whole = ComputeStateHash();
  const u64 shared = ComputeSharedStateHash();

  war->end = NextYear();
  quiet->warDeclarationPending = 1;
  EXPECT_NE(ComputeStateHash(), whole);
  EXPECT_EQ(ComputeSharedStateHash(), shared);

  quiet->SetValue(5.0f);
  EXPECT_NE(ComputeSharedStateHash(), shared) << "a relation's value still counts";
  quiet->SetValue(0.0f);
  quiet->warDeclarationPending = 0;
  war->start = NextYear();
  EXPECT_NE(ComputeSharedStateHash(), shared) << "the rest of the war still counts";
  run_->Finish();
}

}  // namespace
}  // namespace qz

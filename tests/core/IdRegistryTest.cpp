#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "core/objects/IdHolders.h"
#include "core/objects/IdSpace.h"
#include "support/TestSupport.h"

namespace qz {
namespace {

class IdSpaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetIdSpaceHooks() = {};
    playerIndex = 2;
    GetIdSpaceHooks().localPlayerIndex = [] { return playerIndex; };
    InitIdSpace(kNullId);
  }
  void TearDown() override {
    ReleaseIdSpace();
    GetIdSpaceHooks() = {};
  }
  static inline int playerIndex = 2;
};

TEST(IdRegistry, HashSeparatesSwappedPartsAndCollisionsAreToldApart) {
  EXPECT_NE(CIdRegistry::Bucket(5, 7), CIdRegistry::Bucket(7, 5));
  // (kind << 16) + id differing by 8191 lands in the same bucket.
  EXPECT_EQ(CIdRegistry::Bucket(7, 100), CIdRegistry::Bucket(7, 100 + 8191));

  CIdRegistry registry;
  struct Holder : CIdHolderBase {
    explicit Holder(CObjectId id) { id_ = id; }
  };
  Holder first({7, 100}), second({7, 100 + 8191});
  registry.Insert(&first);
  registry.Insert(&second);
  EXPECT_EQ(registry.Find(7, 100), &first);
  EXPECT_EQ(registry.Find(7, 100 + 8191), &second);
  EXPECT_EQ(registry.GetCount(), 2u);
  EXPECT_TRUE(registry.Remove(7, 100));
  EXPECT_FALSE(registry.Remove(7, 100));
  EXPECT_EQ(registry.Find(7, 100 + 8191), &second);
  registry.Clear();
  EXPECT_EQ(registry.GetCount(), 0u);
  EXPECT_EQ(registry.Find(7, 100 + 8191), nullptr);
}

// Look-ups, removals by id and by holder, and the count, against a plain
// list of the entries in the order they went in, over many random steps
// whose ids crowd a few buckets.
TEST(IdRegistry, AnswersAsAPlainListOfEntriesThroughRandomSteps) {
  struct Holder : CIdHolderBase {
    explicit Holder(CObjectId id) { id_ = id; }
  };
  std::mt19937 rng(4712u);
  const auto pick = [&](u32 n) { return static_cast<u32>(rng() % n); };
  const auto anyId = [&] {
    const u16 kinds[] = {IdKind::kRegistered, IdKind::kRunTimeBase, IdKind::kAgent};
    return CObjectId(kinds[pick(3)], pick(6) + CIdRegistry::kBuckets * pick(4));
  };
  std::vector<std::unique_ptr<Holder>> holders;
  std::vector<Holder*> entries;  // oldest first
  const auto newest = [&](const CObjectId& id) -> Holder* {
    const auto it = std::find_if(entries.rbegin(), entries.rend(), [&](Holder* h) { return h->GetId() == id; });
    return it == entries.rend() ? nullptr : *it;
  };
  CIdRegistry registry;
  for (int step = 0; step < 4000; ++step) {
    const CObjectId id = anyId();
    switch (pick(4)) {
      case 0:
      case 1:
        holders.push_back(std::make_unique<Holder>(id));
        registry.Insert(holders.back().get());
        entries.push_back(holders.back().get());
        break;
      case 2: {
        Holder* gone = newest(id);
        ASSERT_EQ(registry.Remove(id.kind, id.id), gone != nullptr) << "step " << step;
        if (gone) entries.erase(std::find(entries.rbegin(), entries.rend(), gone).base() - 1);
        break;
      }
      default: {
        if (holders.empty()) break;
        Holder* holder = holders[pick(static_cast<u32>(holders.size()))].get();
        const auto it = std::find(entries.begin(), entries.end(), holder);
        ASSERT_EQ(registry.Remove(holder), it != entries.end()) << "step " << step;
        if (it != entries.end()) entries.erase(it);
        break;
      }
    }
    ASSERT_EQ(registry.GetCount(), entries.size()) << "step " << step;
    const CObjectId asked = anyId();
    ASSERT_EQ(registry.Find(asked.kind, asked.id), newest(asked)) << "step " << step;
  }
}

TEST_F(IdSpaceTest, PlayerTwoNumbersFrom4714One) {
  EXPECT_EQ(NewObjectId(), CObjectId(4714, 1));
  EXPECT_EQ(NewObjectId(), CObjectId(4714, 2));
}

TEST_F(IdSpaceTest, LoadingASaveContinuesOnlyInOwnIdSpace) {
  InitIdSpace({4714, 500});
  EXPECT_EQ(NewObjectId(), CObjectId(4714, 501));
  InitIdSpace({4713, 900});
  EXPECT_EQ(NewObjectId(), CObjectId(4714, 502));
}

// What every machine reads from one file takes the shared kind and the same
// numbers there as on the host, whose own kind it is; the client's own
// numbering goes on apart.
TEST_F(IdSpaceTest, SharedIdsNumberInTheHostsKindOnAClient) {
  InitIdSpace({4712, 40});
  EXPECT_EQ(NewSharedObjectId(), CObjectId(4712, 41));
  EXPECT_EQ(NewObjectId(), CObjectId(4714, 1));
  EXPECT_EQ(NewSharedObjectId(), CObjectId(4712, 42));
  InitIdSpace(kNullId);
  EXPECT_EQ(NewSharedObjectId(), CObjectId(4712, 1));
}

TEST_F(IdSpaceTest, OnTheHostSharedIdsAreItsOwnNumbering) {
  playerIndex = 0;
  InitIdSpace(kNullId);
  InitIdSpace({4712, 40});
  EXPECT_EQ(NewSharedObjectId(), CObjectId(4712, 41));
  EXPECT_EQ(NewObjectId(), CObjectId(4712, 42));
  EXPECT_EQ(NewSharedObjectId(), CObjectId(4712, 43));
}

TEST_F(IdSpaceTest, ReceiverHoldersRegisterAndAreFound) {
  CReceiverIdHolder holder;
  ASSERT_TRUE(holder.AssignNewId());
  EXPECT_EQ(FindReceiver(holder.GetId()), &holder);
  EXPECT_EQ(ReceiverRegistry()->GetCount(), 1u);
  EXPECT_TRUE(holder.Unregister());
  EXPECT_TRUE(holder.IsDead());
  EXPECT_EQ(ReceiverRegistry()->GetCount(), 0u);
  EXPECT_FALSE(holder.Unregister());
}

TEST_F(IdSpaceTest, RekeyingOntoATakenIdReportsDatabaseMismatchAndShadows) {
  test::CriticalBoxRecorder boxes;
  CReceiverIdHolder older, newer;
  older.SetIdParts(7, 42);
  newer.AssignNewId();
  newer.SetIdParts(7, 42);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0], "Database Mismatch");
  EXPECT_EQ(FindReceiver({7, 42}), &newer);
  // The re-keyed holder left its old entry.
  EXPECT_EQ(ReceiverRegistry()->GetCount(), 2u);
}

TEST_F(IdSpaceTest, DestroyingTheOlderOfTwoHoldersKeepsTheNewerFindable) {
  test::CriticalBoxRecorder boxes;
  auto older = std::make_unique<CReceiverIdHolder>();
  auto newer = std::make_unique<CReceiverIdHolder>();
  older->SetIdParts(7, 9);
  newer->SetIdParts(7, 9);
  older.reset();
  EXPECT_EQ(FindReceiver({7, 9}), newer.get());
  newer.reset();
  EXPECT_EQ(FindReceiver({7, 9}), nullptr);
  EXPECT_EQ(ReceiverRegistry()->GetCount(), 0u);
}

TEST_F(IdSpaceTest, AReceiverReKeyedToAKindOutsideTheRegistryLeavesNoEntry) {
  auto leader = std::make_unique<CReceiverIdHolder>();
  leader->SetIdParts(7, 261);
  leader->SetId({IdKind::kLeader, 262});
  EXPECT_EQ(FindReceiver({7, 261}), nullptr);
  EXPECT_EQ(ReceiverRegistry()->GetCount(), 0u);
  leader.reset();
  // A later holder of the first id finds nothing left behind.
  CReceiverIdHolder next;
  next.SetIdParts(7, 261);
  EXPECT_EQ(FindReceiver({7, 261}), &next);
  EXPECT_EQ(ReceiverRegistry()->GetCount(), 1u);
}

TEST_F(IdSpaceTest, ObjectHoldersOfOneIdNeverLeaveDanglingEntries) {
  auto first = std::make_unique<CObjectIdHolder>(CObjectId(4714, 77));
  auto second = std::make_unique<CObjectIdHolder>(CObjectId(4714, 77));
  EXPECT_EQ(FindObjectById({4714, 77}), second.get());
  first.reset();
  EXPECT_EQ(FindObjectById({4714, 77}), second.get());
  second.reset();
  EXPECT_EQ(FindObjectById({4714, 77}), nullptr);
}

// A file may set an object's id to the null one: the holder must not stay
// registered under it after the object is gone.
TEST_F(IdSpaceTest, AnObjectSetToTheNullIdLeavesNoEntry) {
  auto loan = std::make_unique<CObjectIdHolder>(CObjectId(4714, 5));
  loan->SetId(kNullId);
  EXPECT_EQ(FindObjectById({4714, 5}), nullptr);
  loan.reset();
  EXPECT_EQ(ObjectRegistry()->GetCount(), 0u);
  EXPECT_EQ(FindObjectById(kNullId), nullptr);
}

TEST_F(IdSpaceTest, AnObjectGivenTheDeadKindLeavesNoEntry) {
  // A file may name the kind that marks a dead holder; such an id is never
  // registered, so no entry outlives the object.
  auto monarch = std::make_unique<CObjectIdHolder>(CObjectId(IdKind::kDead, 110));
  EXPECT_EQ(ObjectRegistry()->GetCount(), 0u);
  monarch.reset();
  EXPECT_EQ(ObjectRegistry()->GetCount(), 0u);
  EXPECT_EQ(FindObjectById({IdKind::kDead, 110}), nullptr);
}

TEST_F(IdSpaceTest, NonRegistryKindsTouchNoRegistry) {
  CReceiverIdHolder province;
  province.SetId(ProvinceId(12));
  EXPECT_EQ(ReceiverRegistry()->GetCount(), 0u);
  EXPECT_TRUE(province.Unregister());
  EXPECT_TRUE(province.IsDead());
  EXPECT_EQ(ReceiverRegistry()->GetCount(), 0u);

  { CObjectIdHolder neverRegistered; }
  EXPECT_EQ(ObjectRegistry()->GetCount(), 0u);
}

TEST_F(IdSpaceTest, ObjectHolderUnregisterResetsToNull) {
  CObjectIdHolder unit;
  unit.AssignNewId();
  const CObjectId id = unit.GetId();
  EXPECT_EQ(FindObjectById(id), &unit);
  EXPECT_TRUE(unit.Unregister());
  EXPECT_TRUE(unit.GetId().IsNull());
  EXPECT_EQ(FindObjectById(id), nullptr);
  EXPECT_FALSE(unit.Unregister());
}

TEST_F(IdSpaceTest, RegistriesAreGoneAfterRelease) {
  ReleaseIdSpace();
  EXPECT_EQ(FindObjectById({4714, 1}), nullptr);
  EXPECT_EQ(FindReceiver({7, 1}), nullptr);
  EXPECT_EQ(CurrentIdSpace(), kNullId);
}

// Tables indexed by the id itself never see an id outside them.
CReceiverIdHolder g_provinces[3];
CIdHolder g_countries[2];
CIdHolder g_dispatcher;
int g_clearedLeader = -1;

TEST_F(IdSpaceTest, TableKindsResolveThroughHooksWithinBounds) {
  IdSpaceHooks& hooks = GetIdSpaceHooks();
  hooks.province = [](u32 id) { return id < 3 ? &g_provinces[id] : nullptr; };
  hooks.country = [](u32 id) { return id < 2 ? &g_countries[id] : nullptr; };
  hooks.hostDispatcher = [] { return &g_dispatcher; };
  hooks.leader = [](u32) -> CReceiverIdHolder* { return nullptr; };

  EXPECT_EQ(FindReceiver(ProvinceId(2)), &g_provinces[2]);
  EXPECT_EQ(FindReceiver(ProvinceId(3)), nullptr);
  EXPECT_EQ(FindReceiver(ProvinceId(0xFFFFFFFFu)), nullptr);
  EXPECT_EQ(FindIdHolder(CountryId(1)), &g_countries[1]);
  EXPECT_EQ(FindIdHolder(CountryId(99)), nullptr);
  EXPECT_EQ(FindIdHolder(CountryId(0x7FFFFFFF)), nullptr);
  EXPECT_EQ(FindIdHolder(kCombatServerId), &g_dispatcher);
  EXPECT_EQ(FindIdHolder(kEventFlagStoreId), nullptr);
  EXPECT_EQ(FindReceiver(IdAll), nullptr);
  EXPECT_EQ(FindReceiver({IdKind::kDead, 1}), nullptr);
}

TEST_F(IdSpaceTest, WithoutHooksTableKindsResolveToNothing) {
  EXPECT_EQ(FindReceiver(ProvinceId(1)), nullptr);
  EXPECT_EQ(FindReceiver({IdKind::kLeader, 1}), nullptr);
  EXPECT_EQ(FindIdHolder(CountryId(1)), nullptr);
  EXPECT_EQ(FindIdHolder(kHostRequestDispatcherId), nullptr);
}

TEST_F(IdSpaceTest, LeaderHoldersClearTheirSlot) {
  GetIdSpaceHooks().clearLeaderSlot = [](u32 slot, const CIdHolderBase*) { g_clearedLeader = static_cast<int>(slot); };
  {
    CIdHolder leader;
    leader.SetId({IdKind::kLeader, 14});
  }
  EXPECT_EQ(g_clearedLeader, 14);
  CReceiverIdHolder receiver;
  receiver.SetId({IdKind::kLeader, 15});
  EXPECT_TRUE(receiver.Unregister());
  EXPECT_EQ(g_clearedLeader, 15);
}

}  // namespace
}  // namespace qz

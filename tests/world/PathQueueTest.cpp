// The path search's queue and the move time of one step.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/rules/PathQueue.h"
#include "world/rules/PathSearch.h"

namespace qz::test {
namespace {

// Provinces A, B, C ... with the given estimates, pushed in order; the
// letters in the order they pop.
std::string PushAndPop(std::initializer_list<float> estimates) {
  std::vector<CProvince> records(estimates.size());
  CPathQueue queue(kProvinceCount);
  std::size_t i = 0;
  for (float e : estimates) {
    records[i].SetProvinceId(static_cast<u32>(i + 1));
    records[i].searchEstimate = e;
    EXPECT_TRUE(queue.Push(records[i]));
    ++i;
  }
  std::string order;
  while (CProvince* p = queue.Pop()) order += static_cast<char>('A' + p->provinceId - 1);
  return order;
}

TEST(PathQueue, PopOrder) {
  EXPECT_EQ(PushAndPop({5, 3, 3, 1}), "DBCA");
  EXPECT_EQ(PushAndPop({2, 2, 2, 2}), "ABDC");
  EXPECT_EQ(PushAndPop({2, 2, 2, 2, 2}), "ABDEC");
  EXPECT_EQ(PushAndPop({4, 4}), "AB");
  EXPECT_EQ(PushAndPop({7}), "A");
  EXPECT_EQ(PushAndPop({9, 1, 8, 2, 7, 3}), "BDFECA");
}

TEST(PathQueue, FlagsFollowPushAndPopNotClear) {
  CPathQueue queue(4);
  CProvince a, b;
  a.searchEstimate = 1;
  b.searchEstimate = 2;
  ASSERT_TRUE(queue.Push(a));
  ASSERT_TRUE(queue.Push(b));
  EXPECT_EQ(a.inSearchQueue, 1);
  EXPECT_EQ(queue.Pop(), &a);
  EXPECT_EQ(a.inSearchQueue, 0);
  queue.Clear();
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(b.inSearchQueue, 1);
  EXPECT_EQ(queue.Pop(), nullptr);
}

TEST(PathQueue, RefusesTwiceQueuedAndOverfull) {
  CPathQueue queue(2);
  CProvince a, b, c;
  EXPECT_TRUE(queue.Push(a));
  EXPECT_FALSE(queue.Push(a));
  EXPECT_TRUE(queue.Push(b));
  EXPECT_FALSE(queue.Push(c));
  EXPECT_EQ(c.inSearchQueue, 0);
  EXPECT_EQ(queue.count, 2u);
}

TEST(PathQueue, TheRunsQueueHoldsEveryRecordUpToTheLastOfTheMap) {
  EXPECT_EQ(PathQueue().GetCapacity(), 1473u);
  EXPECT_EQ(&PathQueue(), &PathQueue());
}

class MoveTimeTest : public ::testing::Test {
 protected:
  // An earlier test of the same process may have loaded the sample world's
  // neighbour lists for these provinces.
  void SetUp() override { ClearLists(); }
  void TearDown() override {
    ClearLists();
    GetPathSearchHooks() = {};
  }
  static void ClearLists() {
    for (u32 id : {kFrom, kTo, kLake}) ProvinceNeighbours(id).Clear();
  }
  static constexpr u32 kFrom = 1200, kTo = 1201, kLake = 1202;
};

TEST_F(MoveTimeTest, ThirtyDaysWithoutALandRecord) {
  const CProvince& from = GetProvince(kFrom);
  const CProvince& to = GetProvince(kTo);
  GetPathSearchHooks().stepTime = [](const CUnit*, const CProvince&, const CProvince&, const CNeighbourRecord& r) {
    return static_cast<i32>(r.borderKind) + 5;
  };
  EXPECT_EQ(CPathSearch::MoveTime(nullptr, from, to), 30);  // no records
  CProvinceNeighbours& list = ProvinceNeighbours(kFrom);
  list.Allocate(2, 1);
  list.StoreNeighbour(kFrom, 0, {kTo, 1, 0});
  list.StoreNeighbour(kFrom, 1, {kLake, 0, 0});
  EXPECT_EQ(CPathSearch::MoveTime(nullptr, from, to), 6);
  EXPECT_EQ(CPathSearch::MoveTime(nullptr, from, GetProvince(kLake)), 30);  // a lake record
  EXPECT_EQ(CPathSearch::MoveTime(nullptr, from, from), 30);                // not its own neighbour
  EXPECT_EQ(CPathSearch::MoveTime(nullptr, to, from), 30);                  // not listed that way
  GetPathSearchHooks().stepTime = nullptr;
  EXPECT_EQ(CPathSearch::MoveTime(nullptr, from, to), 0);
}

}  // namespace
}  // namespace qz::test

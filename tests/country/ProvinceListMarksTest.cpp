// The province marks kept beside a list: which values are marked, what
// makes them stale, and the one added province followed without a walk.
#include <gtest/gtest.h>

#include <vector>

#include "core/keywords/StatementReader.h"
#include "core/objects/PtrList.h"
#include "country/object/ProvinceListMarks.h"
#include "world/map/MapConstants.h"

namespace qz::test {
namespace {

void Fill(CPtrList& list, const std::vector<i32>& values) {
  for (i32 v : values) list.AddTail(IntToListValue(v));
}

TEST(ProvinceListMarks, MarkTheProvinceIdsAndTellWhetherEveryValueWasOne) {
  struct Case {
    std::vector<i32> values;
    std::vector<u32> held;
    std::vector<u32> notHeld;
    bool allProvinceIds;
  };
  const i32 last = static_cast<i32>(kProvinceCount) - 1;
  const std::vector<Case> cases = {
      {{}, {}, {0, 1}, true},
      {{0, 7, 7, last}, {0, 7, static_cast<u32>(last)}, {1, 6, 8}, true},
      {{3, last + 1}, {3}, {static_cast<u32>(last + 1)}, false},
      {{-1, 4}, {4}, {0}, false},
      {{5000, 2}, {2}, {5000}, false},
  };
  for (const Case& c : cases) {
    CPtrList list;
    Fill(list, c.values);
    CProvinceListMarks marks;
    marks.Follow(list);
    for (u32 id : c.held) EXPECT_TRUE(marks.Holds(id)) << id;
    for (u32 id : c.notHeld) EXPECT_FALSE(marks.Holds(id)) << id;
    EXPECT_EQ(marks.AllProvinceIds(), c.allProvinceIds) << c.values.size();
  }
}

TEST(ProvinceListMarks, FollowWalksAgainOnlyAfterTheListChanged) {
  CPtrList list;
  Fill(list, {1, 2});
  CProvinceListMarks marks;
  marks.Follow(list);
  list.Remove(IntToListValue(1));
  marks.Follow(list);
  EXPECT_FALSE(marks.Holds(1));
  EXPECT_TRUE(marks.Holds(2));

  // Another list is walked for its own marks.
  CPtrList other;
  Fill(other, {9});
  marks.Follow(other);
  EXPECT_TRUE(marks.Holds(9));
  EXPECT_FALSE(marks.Holds(2));
}

TEST(ProvinceListMarks, AnAddedProvinceIsFollowedWithoutAWalk) {
  CPtrList list;
  Fill(list, {1});
  CProvinceListMarks marks;
  marks.Follow(list);
  list.AddTail(IntToListValue(6));
  marks.NoteAdded(list, 6);
  EXPECT_TRUE(marks.Holds(6));
  EXPECT_TRUE(marks.AllProvinceIds());
  // The marks now stand for the list as it is: following it keeps them.
  marks.Follow(list);
  EXPECT_TRUE(marks.Holds(1));
  EXPECT_TRUE(marks.Holds(6));

  list.AddTail(IntToListValue(static_cast<i32>(kProvinceCount)));
  marks.NoteAdded(list, kProvinceCount);
  EXPECT_FALSE(marks.AllProvinceIds());
}

}  // namespace
}  // namespace qz::test

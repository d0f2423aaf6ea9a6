/*
 * Checks the pointer lists and the bounded Oblist by changing them and then comparing order,
 * links, counts and stamps. The OfferWalk tests fill an owning list with members of fixed answers,
 * offer one event and read two shared logs, asked and deleted, to see how far the walk came and
 * what the answer did to the member. The plain CPtrList tests store addresses of local ints, so
 * they compare pointers, not values.
 */
#include "core/objects/PtrList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/events/Event.h"
#include "core/objects/NamedObject.h"
#include "core/objects/Oblist.h"
#include "support/TestSupport.h"

namespace qz {
namespace {

// A member that answers a fixed result and records who was asked and who
// was deleted.
struct Member : CNamedObject {
  Member(std::string n, int answer, std::vector<std::string>& asked, std::vector<std::string>& deleted)
      : CNamedObject(n), answer(answer), asked(asked), deleted(deleted) {}
  ~Member() override { deleted.push_back(GetName()); }
  int HandleEvent(CQZEvent&) override {
    asked.push_back(GetName());
    return answer;
  }
  int answer;
  std::vector<std::string>& asked;
  std::vector<std::string>& deleted;
};

std::vector<std::string> Names(const CPtrList& list) {
  std::vector<std::string> names;
  // The cast holds only for lists of CNamedObject; a list of ints would be misread. The walk goes
  // by the links and looks at no removal mark.
  for (CListCell* c = list.GetFirst(); c; c = c->next) names.push_back(static_cast<CNamedObject*>(c->value)->GetName());
  return names;
}

// The members here never look at the event; any real one serves.
CQZEvent& AnyEvent() {
  static CPlainEvent event(CQZEVT_TIMER_MONTH, IdAll);
  return event;
}

class OfferWalk : public ::testing::Test {
 protected:
  void Fill(int a, int b, int c) {
    list.AddTail(new Member("A", a, asked, deleted));
    list.AddTail(new Member("B", b, asked, deleted));
    list.AddTail(new Member("C", c, asked, deleted));
  }
  // Declared before the list, so they are destroyed after it and a member deleted with the list
  // can still log its name.
  std::vector<std::string> asked, deleted;
  COwningPtrList list;
};

TEST_F(OfferWalk, EmptyListIsNotConsumed) { EXPECT_EQ(list.OfferEvent(AnyEvent()), kNotConsumed); }

TEST_F(OfferWalk, NobodyConsumesAllAreAskedLastFirst) {
  Fill(0, 0, 0);
  EXPECT_EQ(list.OfferEvent(AnyEvent()), kNotConsumed);
  EXPECT_EQ(asked, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(OfferWalk, ResultOneRemovesAndDeletes) {
  Fill(0, 1, 0);
  // C answers 0 and the walk goes on; B answers 1 and ends it, so A is not asked. The caller gets
  // kConsumed rather than the member's own 1.
  EXPECT_EQ(list.OfferEvent(AnyEvent()), kConsumed);
  EXPECT_EQ(asked, (std::vector<std::string>{"C", "B"}));
  EXPECT_EQ(deleted, (std::vector<std::string>{"B"}));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(list.GetCount(), 2u);
}

TEST_F(OfferWalk, ResultTwoMovesToTheEnd) {
  Fill(0, 2, 0);
  EXPECT_EQ(list.OfferEvent(AnyEvent()), kConsumed);
  EXPECT_EQ(asked, (std::vector<std::string>{"C", "B"}));
  // Walks start at the tail, so B in last place would be the first one asked about the next event.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_TRUE(deleted.empty());
}

TEST_F(OfferWalk, ResultThreeIsConsumedAndChangesNothing) {
  Fill(0, 0, 3);
  EXPECT_EQ(list.OfferEvent(AnyEvent()), kConsumed);
  EXPECT_EQ(asked, (std::vector<std::string>{"C"}));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(OfferWalk, HandlerRemovingItsNeighbourIsSafe) {
  // B, when asked, removes A (the next cell of the walk) from the list.
  struct Remover : CNamedObject {
    Remover(COwningPtrList& l, CNamedObject*& victim) : CNamedObject("R"), list(l), victim(victim) {}
    int HandleEvent(CQZEvent&) override {
      // Deletes the object the walk would ask next, so the walk must not hand the event to a
      // neighbour it picked before the call. The victim pointer keeps its old address afterwards,
      // hence a single offer in this test.
      list.RemoveAndDelete(victim);
      return 0;
    }
    COwningPtrList& list;
    CNamedObject*& victim;
  };
  CNamedObject* victim = new Member("A", 0, asked, deleted);
  list.AddTail(victim);
  list.AddTail(new Remover(list, victim));
  EXPECT_EQ(list.OfferEvent(AnyEvent()), kNotConsumed);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(deleted, (std::vector<std::string>{"A"}));
  EXPECT_EQ(list.GetCount(), 1u);
}

TEST(PtrList, AddRemoveFindKeepTheLinksRight) {
  CPtrList list;
  int a = 1, b = 2, c = 3, missing = 4;
  // Tail, head and tail again build a, b, c from an insertion order of b, a, c, which covers
  // adding to an empty list and at both ends.
  list.AddTail(&b);
  EXPECT_EQ(list.GetFirst(), list.GetLast());
  list.AddHead(&a);
  list.AddTail(&c);
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_FALSE(list.Remove(&missing));
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_TRUE(list.Contains(&b));
  EXPECT_TRUE(list.Remove(&b));
  EXPECT_FALSE(list.Contains(&b));
  EXPECT_EQ(list.GetFirst()->value, &a);
  EXPECT_EQ(list.GetLast()->value, &c);
  EXPECT_EQ(list.GetFirst()->next, list.GetLast());
  EXPECT_EQ(list.GetLast()->previous, list.GetFirst());
  EXPECT_FALSE(list.RemoveAt(nullptr));
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetFirst(), nullptr);
  EXPECT_EQ(list.GetLast(), nullptr);
}

TEST(PtrList, BusyListOnlyMarksUntilPurged) {
  CPtrList list;
  int a = 1, b = 2;
  list.AddTail(&a);
  CListCell* cb = list.AddTail(&b);
  list.SetBusy(true);
  // RemoveAt reports success although the cell stays counted until PurgeRemoved; Contains treats
  // the value as gone at once.
  EXPECT_TRUE(list.RemoveAt(cb));
  EXPECT_EQ(list.GetCount(), 2u);
  EXPECT_FALSE(list.Contains(&b));
  list.SetBusy(false);
  list.PurgeRemoved();
  EXPECT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.GetLast()->value, &a);
}

TEST(PtrList, ForEachMayRemoveTheCurrentValue) {
  CPtrList list;
  int values[4] = {0, 1, 2, 3};
  for (int& v : values) list.AddTail(&v);
  std::vector<int> seen;
  list.ForEach([&](void* v) {
    seen.push_back(*static_cast<int*>(v));
    list.Remove(v);
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(list.IsEmpty());
}

TEST(Oblist, AcceptsCapacityItemsThenDropsWithTrace) {
  test::TraceCapture traces;
  COblist<int> list;
  for (int i = 0; i < 256; ++i) ASSERT_TRUE(list.AddTail(new int(i)));
  // Values 0 to 255 fill the 256 places. The refused item remains the caller's, so it is deleted
  // here.
  int* extra = new int(256);
  EXPECT_FALSE(list.AddTail(extra));
  delete extra;
  EXPECT_EQ(list.GetCount(), 256u);
  EXPECT_TRUE(traces.Contains("no room for addtail in oblist"));
}

TEST(Oblist, IndexOutsideTheFilledPartAnswersElementZero) {
  test::TraceCapture traces;
  COblist<int> list;
  EXPECT_EQ(list[0], nullptr);
  list.AddTail(new int(10));
  list.AddTail(new int(11));
  EXPECT_EQ(*list[1], 11);
  // Two items are filled, so 2 is the first index past them, 255 is the last place of the capacity
  // but still empty, and 256 is beyond it. Each answers element zero, which holds 10.
  for (i64 index : {i64{-1}, i64{2}, i64{255}, i64{256}, i64{1} << 40}) {
    EXPECT_EQ(*list[index], 10) << index;
  }
  EXPECT_TRUE(traces.Contains("Array bounds violation."));
}

TEST(PtrListMoves, ACellMovesBeforeOrAfterAnotherAndNowhereWithoutBoth) {
  std::vector<std::string> asked, deleted;
  COwningPtrList list;
  auto* a = new Member("A", 0, asked, deleted);
  auto* b = new Member("B", 0, asked, deleted);
  auto* c = new Member("C", 0, asked, deleted);
  list.AddTail(a);
  list.AddTail(b);
  list.AddTail(c);
  // The first argument is the one that moves: C goes before A, then back behind B, then A goes
  // behind C.
  EXPECT_TRUE(list.MoveBefore(c, a));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_TRUE(list.MoveAfter(c, b));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(list.MoveAfter(a, c));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(list.GetLast()->value, a);
  EXPECT_EQ(list.GetFirst()->previous, nullptr);
  // A value can't move relative to itself, and both values must be in the list; a refusal leaves
  // order and count as they were.
  EXPECT_FALSE(list.MoveBefore(a, a));
  int stranger = 0;
  EXPECT_FALSE(list.MoveBefore(&stranger, a));
  EXPECT_FALSE(list.MoveAfter(a, &stranger));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(list.GetCount(), 3u);
  // Walked back from the end, the links agree with the order.
  std::vector<std::string> back;
  for (CListCell* cell = list.GetLast(); cell; cell = cell->previous) back.push_back(static_cast<Member*>(cell->value)->GetName());
  EXPECT_EQ(back, (std::vector<std::string>{"A", "C", "B"}));
}

// Every change of the cells takes a stamp no list has had before; a walk
// or a look-up keeps it.
TEST(PtrListStamp, ChangesWithEveryChangeOfTheCellsOnly) {
  CPtrList list;
  CPtrList other;
  EXPECT_NE(list.Stamp(), other.Stamp());
  int a = 0, b = 0, c = 0;
  std::vector<u64> seen{list.Stamp(), other.Stamp()};
  // Compares with the whole history, not just the last stamp, so a reused number is caught too.
  const auto changed = [&](const char* what) {
    const u64 stamp = list.Stamp();
    EXPECT_EQ(std::find(seen.begin(), seen.end(), stamp), seen.end()) << what;
    seen.push_back(stamp);
  };
  list.AddTail(&a);
  changed("add at the tail");
  list.AddHead(&b);
  changed("add at the head");
  list.AddTail(&c);
  changed("add again");
  const u64 before = list.Stamp();
  EXPECT_TRUE(list.Contains(&a));
  list.ForEach([](void*) {});
  EXPECT_EQ(list.Stamp(), before) << "looked at only";
  EXPECT_TRUE(list.MoveBefore(&c, &b));
  changed("moved");
  list.SetBusy(true);
  // On a busy list the mark and the later purge are two changes, each with its own stamp.
  EXPECT_TRUE(list.Remove(&a));
  changed("marked while busy");
  list.SetBusy(false);
  list.PurgeRemoved();
  changed("purged");
  EXPECT_TRUE(list.Remove(&b));
  changed("removed");
  list.RemoveAll();
  changed("emptied");
}

}  // namespace
}  // namespace qz

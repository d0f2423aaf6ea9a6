#include "core/objects/PtrList.h"

#include <new>

#include "core/objects/NamedObject.h"

namespace qz {
namespace {

// Cells come and go by the hundred thousand (saves read and written, units
// moving between stacks); freed ones are kept for the next list instead of
// going back to the heap each time. One pool a thread, as lists belong to
// the thread that uses them; the pool keeps at most a few tens of thousands.
struct CellPool {
  CListCell* free = nullptr;  // linked through next
  u32 count = 0;
};
#if defined(__SANITIZE_ADDRESS__)
constexpr u32 kKeptCells = 0;  // the checked build sees every stale cell
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr u32 kKeptCells = 0;
#else
constexpr u32 kKeptCells = 1u << 15;
#endif
#else
constexpr u32 kKeptCells = 1u << 15;
#endif
thread_local CellPool t_cells;

CListCell* NewCell(void* value, CListCell* previous, CListCell* next) {
  CellPool& pool = t_cells;
  CListCell* cell = pool.free;
  if (!cell) return new CListCell(value, previous, next);
  pool.free = cell->next;
  --pool.count;
  return new (cell) CListCell(value, previous, next);
}

void FreeCell(CListCell* cell) {
  CellPool& pool = t_cells;
  if (pool.count >= kKeptCells) {
    delete cell;
    return;
  }
  cell->~CListCell();
  cell->next = pool.free;
  pool.free = cell;
  ++pool.count;
}

}  // namespace

CPtrList::~CPtrList() { CPtrList::RemoveAll(); }

u64 CPtrList::NextStamp() {
  static u64 last = 0;
  return ++last;
}

void CPtrList::RemoveAll() {
  for (CListCell* cell = first_; cell;) {
    CListCell* next = cell->next;
    FreeCell(cell);
    cell = next;
  }
  first_ = last_ = nullptr;
  count_ = 0;
  Restamp();
}

CListCell* CPtrList::AddTail(void* value) {
  CListCell* cell = NewCell(value, last_, nullptr);
  if (last_) {
    last_->next = cell;
  } else {
    first_ = cell;
  }
  last_ = cell;
  ++count_;
  Restamp();
  return cell;
}

CListCell* CPtrList::AddHead(void* value) {
  CListCell* cell = NewCell(value, nullptr, first_);
  if (first_) {
    first_->previous = cell;
  } else {
    last_ = cell;
  }
  first_ = cell;
  ++count_;
  Restamp();
  return cell;
}

bool CPtrList::MoveBefore(const void* value, const void* anchor) { return Move(value, anchor, false); }

bool CPtrList::MoveAfter(const void* value, const void* anchor) { return Move(value, anchor, true); }

bool CPtrList::Move(const void* value, const void* anchor, bool after) {
  CListCell* cell = Find(value);
  CListCell* at = Find(anchor);
  if (!cell || !at || cell == at) return false;
  Detach(cell);
  if (after) {
    LinkAfter(cell, at);
  } else {
    LinkBefore(cell, at);
  }
  return true;
}

void CPtrList::Detach(CListCell* cell) {
  Restamp();
  (cell->previous ? cell->previous->next : first_) = cell->next;
  (cell->next ? cell->next->previous : last_) = cell->previous;
}

void CPtrList::LinkBefore(CListCell* cell, CListCell* at) {
  Restamp();
  cell->previous = at->previous;
  cell->next = at;
  (at->previous ? at->previous->next : first_) = cell;
  at->previous = cell;
}

void CPtrList::LinkAfter(CListCell* cell, CListCell* at) {
  Restamp();
  cell->next = at->next;
  cell->previous = at;
  (at->next ? at->next->previous : last_) = cell;
  at->next = cell;
}

void CPtrList::Unlink(CListCell* cell) {
  Detach(cell);
  FreeCell(cell);
  --count_;
}

bool CPtrList::RemoveAt(CListCell* cell) {
  if (!cell) return false;
  if (busy_) {
    cell->removed = 1;
    Restamp();
    return true;
  }
  Unlink(cell);
  return true;
}

void CPtrList::PurgeRemoved() {
  for (CListCell* cell = first_; cell;) {
    CListCell* next = cell->next;
    if (cell->removed) Unlink(cell);
    cell = next;
  }
}

void CPtrList::ForEach(const std::function<void(void*)>& function) {
  for (CListCell* cell = first_; cell;) {
    CListCell* next = cell->next;  // the function may remove the current value
    function(cell->value);
    cell = next;
  }
}

CListCell* CPtrList::FindFrom(CListCell* cell, const void* value) const {
  for (; cell; cell = cell->next) {
    if (!cell->removed && Equals(cell->value, value)) return cell;
  }
  return nullptr;
}

// --- COwningPtrList ------------------------------------------------------------

COwningPtrList::~COwningPtrList() { DeleteAll(); }

void COwningPtrList::DeleteAll() {
  CListCell* cell = first_;
  first_ = last_ = nullptr;
  count_ = 0;
  Restamp();
  while (cell) {
    CListCell* next = cell->next;
    delete static_cast<CNamedObject*>(cell->value);
    FreeCell(cell);
    cell = next;
  }
}

void COwningPtrList::RemoveAndDelete(CNamedObject* object) {
  Remove(object);
  delete object;
}

// The walk goes from the last member to the first and stops at the first
// non-zero answer: 1 removes and deletes that member, 2 moves it to the end
// (so it is asked first next time); either way the event is consumed. The
// list is busy during the walk, so members that handlers remove are only
// marked and the walk never follows a freed cell.
int COwningPtrList::OfferEvent(CQZEvent& event) { return OfferEventExcept(event, nullptr); }

int COwningPtrList::OfferEventExcept(CQZEvent& event, bool (*skip)(const CNamedObject* member)) {
  const bool wasBusy = IsBusy();
  SetBusy(true);
  CNamedObject* answering = nullptr;
  int result = kNotConsumed;
  for (CListCell* cell = last_; cell; cell = cell->previous) {
    if (cell->removed) continue;
    auto* member = static_cast<CNamedObject*>(cell->value);
    if (skip && skip(member)) continue;
    result = member->HandleEvent(event);
    if (result != kNotConsumed) {
      answering = member;
      break;
    }
  }
  SetBusy(wasBusy);
  if (!wasBusy) PurgeRemoved();
  if (!answering) return kNotConsumed;

  if (result == kRemoveAndDelete) {
    RemoveAndDelete(answering);
  } else if (result == kMoveToEnd) {
    if (Remove(answering)) AddTail(answering);
  }
  return kConsumed;
}

}  // namespace qz

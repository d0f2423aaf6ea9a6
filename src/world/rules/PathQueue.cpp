#include "world/rules/PathQueue.h"

#include "core/base/Diagnostics.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"

namespace qz {

CPathQueue::CPathQueue(u32 cap) : items(static_cast<std::size_t>(cap) + 1, nullptr), capacity(cap) {}

bool CPathQueue::IsBefore(const CProvince& a, const CProvince& b) const {
  return a.searchEstimate < b.searchEstimate;
}

bool CPathQueue::Push(CProvince& province) {
  if (province.inSearchQueue) {
    DebugTrace("path queue: province %u is already queued", province.provinceId);
    return false;
  }
  if (count >= capacity) {
    DebugTrace("path queue: full at %u", capacity);
    return false;
  }
  u32 i = ++count;
  while (i > 1 && IsBefore(province, *items[i / 2])) {
    items[i] = items[i / 2];
    i /= 2;
  }
  items[i] = &province;
  province.inSearchQueue = 1;
  return true;
}

CProvince* CPathQueue::Pop() {
  if (count == 0) return nullptr;
  CProvince* top = items[1];
  CProvince* last = items[count];
  --count;
  u32 i = 1;
  while (i <= count / 2) {
    u32 j = 2 * i;
    if (j < count && IsBefore(*items[j + 1], *items[j])) ++j;
    if (IsBefore(*last, *items[j])) break;
    items[i] = items[j];
    i = j;
  }
  items[i] = last;
  top->inSearchQueue = 0;
  return top;
}

CPathQueue& PathQueue() {
  // Built on first use and destroyed once at exit, after every search. One
  // search queues a record at most once, and the map's neighbours lead to
  // no border record: room for records 0 to 1,472 is room for every search.
  // A table that named more would find the queue full, not overrun it.
  static CPathQueue queue(kLastMapProvince + 1);
  return queue;
}

}  // namespace qz

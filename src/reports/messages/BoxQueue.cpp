#include "reports/messages/BoxQueue.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "platform/drawables/Drawable.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {
namespace {

struct BoxQueue {
  std::vector<const CDrawable*> holders;
  std::deque<CDrawable*> waiting;
  // The box of the queue on the screen now; the next comes once it closes.
  const CDrawable* showing = nullptr;
};

BoxQueue& Queue() {
  static BoxQueue queue;
  return queue;
}

void ShowNextBox() {
  BoxQueue& q = Queue();
  if (!q.holders.empty() || q.showing || q.waiting.empty()) return;
  CDrawable* box = q.waiting.front();
  q.waiting.pop_front();
  const auto add = GetUiHooks().addWindow;
  if (!add) {
    delete box;
    return;
  }
  q.showing = box;
  add(box);
}

}  // namespace

void HoldBoxesWhile(const CDrawable* holder) {
  if (!holder) return;
  std::vector<const CDrawable*>& holders = Queue().holders;
  if (std::find(holders.begin(), holders.end(), holder) == holders.end()) holders.push_back(holder);
}

void ReleaseBoxesHeldBy(const CDrawable* holder) {
  std::vector<const CDrawable*>& holders = Queue().holders;
  const auto found = std::find(holders.begin(), holders.end(), holder);
  if (found == holders.end()) return;
  holders.erase(found);
  ShowNextBox();
}

bool BoxesWaitForOpening() {
  const BoxQueue& q = Queue();
  return !q.holders.empty() || q.showing != nullptr || !q.waiting.empty();
}

bool WaitForOpening(CDrawable* box) {
  if (!box || !BoxesWaitForOpening()) return false;
  if (const auto remove = GetUiHooks().removeWindow) remove(box);
  Queue().waiting.push_back(box);
  ShowNextBox();
  return true;
}

void ForgetWaitingBox(const CDrawable* box) {
  BoxQueue& q = Queue();
  q.waiting.erase(std::remove(q.waiting.begin(), q.waiting.end(), box), q.waiting.end());
  if (box == q.showing) {
    q.showing = nullptr;
    ShowNextBox();
  }
}

std::size_t WaitingBoxCount() { return Queue().waiting.size(); }

void ClearBoxQueue() {
  BoxQueue& q = Queue();
  q.holders.clear();
  q.showing = nullptr;
  std::deque<CDrawable*> boxes = std::move(q.waiting);
  q.waiting.clear();
  for (CDrawable* box : boxes) delete box;
}

}  // namespace qz

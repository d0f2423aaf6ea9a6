#include "core/events/Scheduler.h"

#include <map>
#include <utility>

#include "core/base/Diagnostics.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/ScreenEvents.h"
#include "core/events/Router.h"
#include "core/time/ClockEvents.h"

namespace qz {

SchedulerHooks& GetSchedulerHooks() {
  static SchedulerHooks hooks;
  return hooks;
}

CGameDate CurrentGameDate() {
  const auto hook = GetSchedulerHooks().currentDate;
  return hook ? hook() : CGameDate{};
}

u32 ClockTicks() {
  const auto hook = GetSchedulerHooks().clockTicks;
  return hook ? hook() : 0;
}

bool IsNetworked() {
  const auto hook = GetSchedulerHooks().isNetworked;
  return hook && hook();
}

CScheduler& GetScheduler() {
  static CScheduler scheduler;
  return scheduler;
}

void CScheduler::PostEvent(std::unique_ptr<CQZEvent> event, bool immediate) {
  if (!event) return;
  // The clock's next date is not a decision: it comes once the day is done.
  // What a date holds back (CHostDecisionHold) follows that date at once.
  if (immediate && event->toNetwork != 0 && event->toLocal != 0 && event->GetType() != CQZEVT_TIMER_DATE &&
      !HostDecisionsHeld() && DefersHostDecisions()) {
    dayDecisions_.push_back(std::move(event));
    return;
  }
  if (!immediate && !event->GetBody()->due.IsDueNow()) {
    if (event->GetBody()->receiver.kind == IdKind::kAgent) {
      agentHeap_.Push(std::move(event));
    } else {
      heap_.Push(std::move(event));
    }
  } else {
    queue_.push_back(std::move(event));
  }
}

void CScheduler::PostReceived(std::unique_ptr<CQZEvent> event) {
  if (event) received_.push_back(std::move(event));
}

namespace {

std::unique_ptr<CQZEvent> PopFront(std::deque<std::unique_ptr<CQZEvent>>& events) {
  std::unique_ptr<CQZEvent> event = std::move(events.front());
  events.pop_front();
  return event;
}

bool GameHasStarted() {
  const auto started = GetRouterHooks().hasGameStarted;
  return started && started();
}

// A client in a running networked game routes its own dated events of a day
// only where the host's stream says the host routed its own.
bool FollowsHostDays() { return !IsHost() && IsNetworked() && GameHasStarted(); }
bool MarksDaysForClients() { return IsHost() && IsNetworked() && GameHasStarted(); }

bool IsHostDayMarker(const CQZEvent& event) {
  u32 days = 0;
  return ReadTimerDateDays(event, days) && days == 0;
}

}  // namespace

bool CScheduler::DefersHostDecisions() const {
  // Once the day is marked done every decision comes after the day's dated
  // events wherever it is taken: what the held ones decide in their turn is
  // routed at once, so that the code deciding sees what it routed.
  const CGameDate today = CurrentGameDate();
  return MarksDaysForClients() && datedDay_ == today && !(markedDay_ == today);
}

void CScheduler::TakeHostDayMarkers() {
  while (!received_.empty() && IsHostDayMarker(*received_.front())) {
    hostDayDone_ = CurrentGameDate();
    received_.pop_front();
  }
}

std::unique_ptr<CQZEvent> CScheduler::PopDueDated(bool mayRouteToday) {
  const CQZEvent* top = heap_.Top();
  const CQZEvent* agentTop = agentHeap_.Top();
  const bool agentFirst =
      agentTop && (!top || CEventHeap::DateKey(agentTop->GetBody()->due) < CEventHeap::DateKey(top->GetBody()->due));
  const CQZEvent* next = agentFirst ? agentTop : top;
  const CGameDate today = CurrentGameDate();
  if (!next || !today.IsAtOrAfter(next->GetBody()->due)) return nullptr;
  if (!mayRouteToday && !today.IsAfter(next->GetBody()->due)) return nullptr;
  return agentFirst ? agentHeap_.Pop() : heap_.Pop();
}

void CScheduler::MarkDayDoneForClients() {
  if (!MarksDaysForClients()) return;
  const CGameDate today = CurrentGameDate();
  if (markedDay_ == today) return;
  markedDay_ = today;
  RouteEventRemoteNow(std::make_unique<CTimerDateEvent>(0));
}

std::unique_ptr<CQZEvent> CScheduler::PopDueEvent() {
  if (!queue_.empty()) return PopFront(queue_);
  TakeHostDayMarkers();
  const bool following = FollowsHostDays();
  // Once the host has marked today done, what it sent after the mark it
  // decided after its own dated events of today, and so comes after ours.
  if (following && hostDayDone_.IsAtOrAfter(CurrentGameDate())) {
    if (std::unique_ptr<CQZEvent> dated = PopDueDated(true)) return dated;
  }
  // What the host sent before it marked its day done comes before this
  // machine's own dated events of that day; the host's next date waits for
  // them, and ends the host's day as a mark would.
  if (!received_.empty() && received_.front()->GetType() != CQZEVT_TIMER_DATE) return PopFront(received_);
  while (std::unique_ptr<CQZEvent> dated = PopDueDated(!following || !received_.empty())) {
    if (!MarksDaysForClients()) return dated;
    // A dated event the host sends is a decision of its own: after the
    // first dated event of a day it waits for the day's end like the rest.
    if (dated->toNetwork != 0 && DefersHostDecisions()) {
      dayDecisions_.push_back(std::move(dated));
      continue;
    }
    datedDay_ = CurrentGameDate();
    return dated;
  }
  if (!received_.empty()) {
    // Here the host's next date heads what it sent. A day the player must
    // see ends the client's frame, as it ends the host's: the next date
    // waits for the next frame. Only how many days a frame carries changes.
    const auto alone = GetSchedulerHooks().showsDayAlone;
    if (pumping_ && pumpTookDate_ && alone && alone()) return nullptr;
    pumpTookDate_ = pumping_;
    return PopFront(received_);
  }
  MarkDayDoneForClients();
  if (!dayDecisions_.empty()) return PopFront(dayDecisions_);
  return nullptr;
}

bool CScheduler::RouteOneDue() {
  std::unique_ptr<CQZEvent> event = PopDueEvent();
  if (!event) return false;
  RouteNow(std::move(event));
  return true;
}

u32 CScheduler::RouteDueAgentEvents() {
  u32 routed = 0;
  while (const CQZEvent* top = agentHeap_.Top()) {
    if (!CurrentGameDate().IsAtOrAfter(top->GetBody()->due)) break;
    RouteNow(agentHeap_.Pop());
    ++routed;
  }
  return routed;
}

bool CScheduler::TakeNextDay() {
  const auto take = GetSchedulerHooks().takeNextDay;
  return take && take();
}

void CScheduler::RouteAllDue() {
  while (RouteOneDue() || TakeNextDay()) {
  }
}

u32 CScheduler::RouteDueUpTo(u32 limit) {
  u32 routed = 0;
  while (routed < limit && RouteOneDue()) ++routed;
  return routed;
}

u32 CScheduler::PumpDueEvents() {
  const u32 start = ClockTicks();
  // Unsigned: safe across wrap-around.
  const auto spent = [start] { return ClockTicks() - start >= kPumpBudgetTicks; };
  const bool takesDays = IsHost();
  pumping_ = true;
  pumpTookDate_ = false;
  u32 routed = 0;
  while (routed < kPumpEventLimit) {
    if (RouteOneDue()) {
      ++routed;
      if (!takesDays && spent()) break;
      continue;
    }
    // Today is done: a new day only while the frame's budget lasts.
    if (spent() || !TakeNextDay()) break;
  }
  pumping_ = false;
  return routed;
}

void CScheduler::AddInputEvent(std::unique_ptr<CQZEvent> event) {
  if (event) input_.push_back(std::move(event));
}

void CScheduler::RouteInputEvents() {
  // Indexed, because a handler may queue further input while we walk.
  for (std::size_t i = 0; i < input_.size(); ++i) {
    std::unique_ptr<CQZEvent> event = std::move(input_[i]);
    RouteNow(std::move(event));
  }
  input_.clear();
}

void CScheduler::AddOutgoingPacket(std::unique_ptr<CPacketEvent> packet) {
  if (!packet) return;
  if (outgoing_.size() < kOutgoingPacketLimit) {
    outgoing_.push_back(std::move(packet));
    return;
  }
  if (refused_++ == 0) {
    DebugTrace("outgoing packets: more than %u in one frame; type %u and those after it are not sent\n",
               kOutgoingPacketLimit, packet->GetType());
  }
}

void CScheduler::SendOutgoingPackets() {
  std::vector<std::unique_ptr<CPacketEvent>> sending;
  sending.swap(outgoing_);
  for (std::unique_ptr<CPacketEvent>& packet : sending) {
    if (IsNetworked()) RouteEventStamped(*packet);  // a packet's Route sends it
  }
  const u32 refused = refused_;
  refused_ = 0;
  if (refused == 0) return;
  if (const auto overflow = GetSchedulerHooks().outgoingOverflow) overflow(refused);
}

void CScheduler::ForEachEvent(const std::function<void(CQZEvent&)>& function) const {
  // Indexed, so that a function that posts cannot invalidate the walk.
  for (std::size_t i = 0; i < queue_.size(); ++i) function(*queue_[i]);
  for (std::size_t i = 0; i < received_.size(); ++i) function(*received_[i]);
  for (std::size_t i = 0; i < dayDecisions_.size(); ++i) function(*dayDecisions_[i]);
  heap_.ForEach(function);
  agentHeap_.ForEach(function);
}

void CScheduler::ForEachDueNow(const std::function<void(const CQZEvent&)>& function) const {
  for (std::size_t i = 0; i < queue_.size(); ++i) function(*queue_[i]);
  for (std::size_t i = 0; i < dayDecisions_.size(); ++i) function(*dayDecisions_[i]);
}

u32 CScheduler::CancelMatchingEvents(u32 type, const CObjectId& receiver,
                                     const std::function<bool(CQZEvent&)>& predicate) {
  u32 cancelled = 0;
  ForEachEvent([&](CQZEvent& event) {
    CEventBody* body = event.GetBody();
    if (event.GetType() != type || !(body->receiver == receiver)) return;
    if (predicate && !predicate(event)) return;
    body->receiver = kNullId;
    ++cancelled;
  });
  return cancelled;
}

u32 CScheduler::RemoveMatchingEvents(u32 type, const CObjectId& receiver,
                                     const std::function<bool(const CQZEvent&)>& predicate) {
  const auto matches = [&](const CQZEvent& event) {
    return event.GetType() == type && event.GetBody()->receiver == receiver && (!predicate || predicate(event));
  };
  u32 removed = 0;
  for (auto* list : {&queue_, &received_, &dayDecisions_}) {
    removed += static_cast<u32>(std::erase_if(*list, [&](const std::unique_ptr<CQZEvent>& e) { return matches(*e); }));
  }
  return removed + heap_.RemoveIf(matches);
}

void CScheduler::Clear() {
  queue_.clear();
  received_.clear();
  dayDecisions_.clear();
  heap_.Clear();
  agentHeap_.Clear();
  outgoing_.clear();
  refused_ = 0;
  hostDayDone_ = CGameDate{};
  markedDay_ = CGameDate{};
  datedDay_ = CGameDate{};
}

std::vector<u64> CScheduler::HeapWalk() const {
  std::vector<u64> walk;
  heap_.ForEach([&walk](CQZEvent& event) {
    // A window refresh is the screen's: no save keeps it, so the order saved
    // must fit a loaded game's queue without it.
    if (!IsScreenOnlyEvent(event.GetType())) walk.push_back(EventFingerprint(event));
  });
  return walk;
}

std::vector<std::vector<u8>> CScheduler::HeapBodies(const std::function<bool(const CQZEvent&)>& which) const {
  std::vector<std::vector<u8>> bodies;
  heap_.ForEach([&bodies, &which](CQZEvent& event) {
    if (!which(event)) return;
    const u8* bytes = event.GetBodyBytes();
    bodies.emplace_back(bytes, bytes + event.GetSize());
  });
  return bodies;
}

u32 CScheduler::RestoreMissing(const std::vector<u64>& walk, const std::vector<std::vector<u8>>& bodies) {
  // How many of each fingerprint the walk wants beyond what the heap holds.
  std::map<u64, i32> wanted;
  for (const u64 fingerprint : walk) ++wanted[fingerprint];
  heap_.ForEach([&wanted](CQZEvent& event) {
    const auto found = wanted.find(EventFingerprint(event));
    if (found != wanted.end()) --found->second;
  });
  u32 restored = 0;
  for (const std::vector<u8>& body : bodies) {
    if (body.size() < kEventHeadSize || body.size() > CRestoredEvent::kMaxBody) continue;
    auto event = std::make_unique<CRestoredEvent>(body);
    const auto found = wanted.find(EventFingerprint(*event));
    if (found == wanted.end() || found->second <= 0) continue;
    const CGameDate due = event->GetBody()->due;
    if (due.IsDueNow()) continue;
    --found->second;
    PostEventAt(std::move(event), due);
    ++restored;
  }
  return restored;
}

CQZEvent* CScheduler::Peek() const {
  if (!queue_.empty()) return queue_.front().get();
  return received_.empty() ? heap_.Top() : received_.front().get();
}

}  // namespace qz

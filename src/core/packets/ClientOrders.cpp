#include "core/packets/ClientOrders.h"

#include <algorithm>
#include <utility>

#include "core/time/GameClock.h"

namespace qz {
namespace {

// A stamp from a packet may be anything: outside the calendar it counts as
// today, and no client is ahead of the host.
i32 StampDay(const CGameDate& stamp, const CGameDate& today) {
  const i32 now = today.DayNumber();
  if (!IsInCalendar(stamp)) return now;
  return std::min(stamp.DayNumber(), now);
}

}  // namespace

void CClientOrders::Follow(const CGameDate& today) {
  const i32 now = today.DayNumber();
  if (now < lastDay_) Clear();
  lastDay_ = now;
}

CClientOrders::ClientDay& CClientOrders::DayOf(u32 id, i32 today) {
  for (ClientDay& client : reached_) {
    if (client.id == id) return client;
  }
  reached_.push_back({id, today});
  return reached_.back();
}

void CClientOrders::Hold(std::unique_ptr<CQZEvent> event, const CPacketSender& from, const CGameDate& stamp,
                         const CGameDate& today) {
  if (!event) return;
  Follow(today);
  const i32 made = StampDay(stamp, today);
  // An honest client's request is never late; one stamped too early takes
  // effect on the next day.
  const i32 day = std::max(made + kClientOrderDays, today.DayNumber() + 1);
  ClientDay& client = DayOf(from.id, today.DayNumber());
  client.day = std::max(client.day, made);
  orders_.push_back({day, from, arrivals_++, std::move(event)});
}

void CClientOrders::Reached(u32 id, const CGameDate& stamp, const CGameDate& today) {
  Follow(today);
  ClientDay& client = DayOf(id, today.DayNumber());
  client.day = std::max(client.day, StampDay(stamp, today));
}

bool CClientOrders::AllowsDay(const std::vector<u32>& clients, const CGameDate& next, const CGameDate& today) {
  Follow(today);
  const i32 needed = next.DayNumber() - kClientOrderDays + 1;
  return std::all_of(clients.begin(), clients.end(),
                     [&](u32 id) { return DayOf(id, today.DayNumber()).day >= needed; });
}

std::vector<CClientOrders::Order> CClientOrders::TakeDue(const CGameDate& today) {
  Follow(today);
  const i32 now = today.DayNumber();
  auto due = std::stable_partition(orders_.begin(), orders_.end(), [now](const Order& o) { return o.day > now; });
  std::vector<Order> taken(std::make_move_iterator(due), std::make_move_iterator(orders_.end()));
  orders_.erase(due, orders_.end());
  std::sort(taken.begin(), taken.end(), [](const Order& a, const Order& b) {
    if (a.day != b.day) return a.day < b.day;
    if (a.from.player != b.from.player) return a.from.player < b.from.player;
    return a.arrival < b.arrival;
  });
  return taken;
}

void CClientOrders::Clear() {
  orders_.clear();
  reached_.clear();
  arrivals_ = 0;
  lastDay_ = 0;
}

CClientOrders& ClientOrders() {
  static CClientOrders orders;
  return orders;
}

}  // namespace qz

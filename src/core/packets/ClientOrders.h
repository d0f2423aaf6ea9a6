#pragma once
// The host's hold on what its clients ask of the game.
//
// A client's request reaches the host whenever its packets arrive, which
// depends on the machines and the network, never on the game. So that the
// game stays a function of its seed and of the day each order takes effect,
// a request a client made on its day D (the date stamped into the packet
// when it was made) takes effect on the host at the start of day
// D + kClientOrderDays, in the order of (that day, the sender's player index,
// arrival). The host takes a new day only once every client in the game has
// told it (its day mark: a date of zero days, stamped with the day it has
// begun) that it has begun a day late enough for all its requests of that
// day to have arrived: the host leads a client by at most
// kClientOrderDays - 1 days.
//
// Requests that arrive while no game runs (the lobby) take effect at once.
// What is held is not saved: a request still in flight when the game is
// saved is lost with it, as a packet still on the wire would be.
#include <memory>
#include <vector>

#include "core/events/Event.h"
#include "core/events/EventTrust.h"
#include "core/time/GameDate.h"

namespace qz {

inline constexpr i32 kClientOrderDays = 3;

class CClientOrders {
 public:
  // Holds a client's request made on `stamp` (held to the calendar and to
  // today: a client is never ahead of the host).
  void Hold(std::unique_ptr<CQZEvent> event, const CPacketSender& from, const CGameDate& stamp,
            const CGameDate& today);
  // A client has begun day `stamp`: its requests of earlier days are all in.
  void Reached(u32 id, const CGameDate& stamp, const CGameDate& today);
  // Whether every client of `clients` (session ids) has begun a day late
  // enough for the host to take day `next`. A client not heard from yet
  // counts as having begun the day it was first asked about.
  bool AllowsDay(const std::vector<u32>& clients, const CGameDate& next, const CGameDate& today);
  // Takes out, in their order, the requests due to take effect by today.
  struct Order {
    i32 day = 0;  // the day number it takes effect
    CPacketSender from;
    u64 arrival = 0;
    std::unique_ptr<CQZEvent> event;
  };
  std::vector<Order> TakeDue(const CGameDate& today);

  u32 HeldCount() const { return static_cast<u32>(orders_.size()); }
  void Clear();

 private:
  struct ClientDay {
    u32 id = 0;
    i32 day = 0;
  };
  // A date earlier than the last one seen is a new game: what was held
  // belongs to the old one.
  void Follow(const CGameDate& today);
  ClientDay& DayOf(u32 id, i32 today);

  std::vector<Order> orders_;
  std::vector<ClientDay> reached_;
  u64 arrivals_ = 0;
  i32 lastDay_ = 0;
};

// The host's one hold.
CClientOrders& ClientOrders();

}  // namespace qz

// The host's hold on its clients' requests: each takes effect a fixed number
// of days after the day it was made, in the order of that day, the sender
// and arrival, and the host takes a day only once its clients are far
// enough along for every request due by it to have arrived.
#include "core/packets/ClientOrders.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "EventCoreFixture.h"
#include "core/events/EventTypes.h"

namespace qz {
namespace {

using test::Plain;

constexpr CGameDate Day(i32 day) { return CGameDate{day, 0, 1500}; }

CPacketSender Client(u32 player, u32 id) { return CPacketSender{player, false, player + 1, id}; }

// Each request carries its tag in the receiver's id, to tell them apart.
std::unique_ptr<CQZEvent> Request(u32 tag) { return Plain(CQZEVT_SEND_COLONIST, CObjectId(1, tag)); }

std::vector<u32> Tags(const std::vector<CClientOrders::Order>& orders) {
  std::vector<u32> tags;
  for (const CClientOrders::Order& order : orders) tags.push_back(order.event->GetBody()->receiver.id);
  return tags;
}

TEST(ClientOrders, ARequestTakesEffectThreeDaysAfterItsDayInDaySenderAndArrivalOrder) {
  CClientOrders orders;
  // The host is on the 4th; requests made on the 2nd, 3rd and 4th arrive
  // out of the order of their days and senders.
  orders.Hold(Request(1), Client(2, 20), Day(3), Day(3));
  orders.Hold(Request(2), Client(1, 10), Day(3), Day(3));
  orders.Hold(Request(3), Client(2, 20), Day(1), Day(3));
  orders.Hold(Request(4), Client(1, 10), Day(3), Day(3));
  orders.Hold(Request(5), Client(1, 10), Day(2), Day(3));
  EXPECT_TRUE(orders.TakeDue(Day(3)).empty());
  EXPECT_EQ(Tags(orders.TakeDue(Day(4))), (std::vector<u32>{3}));  // made on the 2nd
  EXPECT_EQ(Tags(orders.TakeDue(Day(5))), (std::vector<u32>{5}));
  EXPECT_EQ(Tags(orders.TakeDue(Day(6))), (std::vector<u32>{2, 4, 1}));  // player 1 first, then arrival
  EXPECT_EQ(orders.HeldCount(), 0u);
}

TEST(ClientOrders, TheHostTakesADayOnlyOnceEveryClientHasBegunOneLateEnough) {
  CClientOrders orders;
  const std::vector<u32> clients{10, 20};
  // Unheard clients count as having begun today: the host may lead by two.
  EXPECT_TRUE(orders.AllowsDay(clients, Day(1), Day(0)));
  EXPECT_TRUE(orders.AllowsDay(clients, Day(2), Day(1)));
  EXPECT_FALSE(orders.AllowsDay(clients, Day(3), Day(2)));
  orders.Reached(10, Day(1), Day(2));
  EXPECT_FALSE(orders.AllowsDay(clients, Day(3), Day(2))) << "the other client is still on the first";
  orders.Reached(20, Day(2), Day(2));
  orders.Reached(10, Day(2), Day(2));
  EXPECT_TRUE(orders.AllowsDay(clients, Day(3), Day(2)));
  EXPECT_TRUE(orders.AllowsDay(clients, Day(4), Day(3)));
  EXPECT_FALSE(orders.AllowsDay(clients, Day(5), Day(4)));
  EXPECT_TRUE(orders.AllowsDay({}, Day(9), Day(8))) << "nobody to wait for";
}

TEST(ClientOrders, AHostileStampIsHeldToTheCalendarAndToToday) {
  CClientOrders orders;
  // From the future: no client is ahead of the host, so it counts as today.
  orders.Hold(Request(1), Client(1, 10), Day(25), Day(5));
  // Outside the calendar: today.
  orders.Hold(Request(2), Client(1, 10), CGameDate{40, 13, 3000}, Day(5));
  // Long past: the next day.
  orders.Hold(Request(3), Client(1, 10), Day(0), Day(5));
  EXPECT_EQ(Tags(orders.TakeDue(Day(6))), (std::vector<u32>{3}));
  EXPECT_EQ(Tags(orders.TakeDue(Day(8))), (std::vector<u32>{1, 2}));
  // A far mark does not let the host run ahead of the client's real day.
  orders.Reached(10, Day(28), Day(8));
  EXPECT_FALSE(orders.AllowsDay({10}, Day(11), Day(10)));
}

TEST(ClientOrders, AnEarlierDateIsANewGameThatDropsWhatWasHeld) {
  CClientOrders orders;
  orders.Hold(Request(1), Client(1, 10), Day(20), Day(20));
  orders.Reached(10, Day(20), Day(20));
  EXPECT_EQ(orders.HeldCount(), 1u);
  EXPECT_TRUE(orders.TakeDue(Day(2)).empty());
  EXPECT_EQ(orders.HeldCount(), 0u);
  EXPECT_FALSE(orders.AllowsDay({10}, Day(5), Day(2))) << "the client's day is forgotten with the old game";
}

}  // namespace
}  // namespace qz

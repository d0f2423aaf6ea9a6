// A colonist, trader or merchant the host sends reaches every machine: a
// client that takes the host's send spends the same colonist or merchant
// and the same price as the host, and keeps the merchant's arrival in its
// queue as the host does (the shared state counts it), while the host alone
// answers that arrival.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/objects/IdSpace.h"
#include "core/packets/Packet.h"
#include "core/packets/PacketLoopback.h"
#include "country/RequestWorldTest.h"
#include "country/economy/TechBase.h"
#include "country/province/CentreOfTrade.h"
#include "country/requests/RequestBodies.h"

namespace qz::test {
namespace {

using Bytes = std::vector<u8>;

class SendsOnEveryMachine : public RequestWorldTest {
 protected:
  void SetUp() override {
    RequestWorldTest::SetUp();
    InitIdSpace(kNullId);
    england_ = CreateCountry(1);
    pair_.Install();
    hostHere = true;
    GetRouterHooks().isHost = [] { return hostHere; };
  }
  void TearDown() override {
    GetRouterHooks().isHost = nullptr;
    if (centreProvince_ != 0) GetProvince(centreProvince_).cot = nullptr;
    centre_.reset();
    RequestWorldTest::TearDown();
  }

  // What the host sent to the other machines since the last look.
  std::vector<Bytes> Sent() {
    GetScheduler().RouteAllDue();
    GetScheduler().SendOutgoingPackets();
    std::vector<Bytes> sent(pair_.Remote().Inbox().begin(), pair_.Remote().Inbox().end());
    pair_.Remote().ClearInbox();
    return sent;
  }
  // The client's turn: the host's messages arrive and are handled.
  void ReceiveAsClient(const std::vector<Bytes>& messages) {
    hostHere = false;
    GetScheduler().Clear();
    for (const Bytes& message : messages) pair_.Remote().Send(message);
    EXPECT_EQ(pair_.Local().ReceiveAll(), messages.size());
    GetScheduler().RouteAllDue();
  }
  static std::vector<u32> TypesOf(const std::vector<Bytes>& messages) {
    std::vector<u32> types;
    for (const Bytes& message : messages) types.push_back(LoadU32(message.data(), kPacketHeaderSize));
    return types;
  }
  // The queued events of a type, by their due dates.
  static std::vector<CGameDate> Queued(u32 type) {
    std::vector<CGameDate> dates;
    GetScheduler().ForEachEvent([&](CQZEvent& event) {
      if (event.GetType() == type) dates.push_back(event.GetBody()->due);
    });
    return dates;
  }

  // An unsettled coastal province England knows, and its capital.
  u32 SettlerTarget() {
    u32 target = 0, next = 0;
    EXPECT_TRUE(FindCoastalPair(target, next));
    Use(target).Discover(1);
    england_->capital = static_cast<i32>(target);
    return target;
  }
  // A centre of trade in a land province England holds and knows.
  u32 Centre() {
    for (u32 id = 1; id <= kLastMapProvince && centreProvince_ == 0; ++id) {
      if (GetProvince(id).IsLand() && !GetProvince(id).owner) centreProvince_ = id;
    }
    CProvince& province = Use(centreProvince_);
    province.owner = province.controller = england_;
    province.Discover(1);
    centre_ = std::make_unique<CCentreOfTrade>();
    centre_->SetProvinceId(centreProvince_);
    province.cot = centre_.get();
    england_->capital = static_cast<i32>(centreProvince_);
    return centreProvince_;
  }

  static inline bool hostHere = true;
  CCountry* england_ = nullptr;
  CLoopbackPair pair_;
  u32 centreProvince_ = 0;
  std::unique_ptr<CCentreOfTrade> centre_;
};

TEST_F(SendsOnEveryMachine, AClientSpendsTheColonistAndThePriceOfTheHostsSettler) {
  ASSERT_TRUE(loaded_);
  const u32 target = SettlerTarget();
  england_->technology->SetLevel(kTradeTech, 2);  // traders go from the second level
  struct Case {
    const char* what;
    u32 type;
  };
  const Case cases[] = {{"colonist", CQZEVT_SEND_COLONIST}, {"trader", CQZEVT_SEND_TRADER}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hostHere = true;
    GetScheduler().Clear();
    england_->colonists = 3.0f;
    england_->treasury = 5000.0f;
    const bool colonist = c.type == CQZEVT_SEND_COLONIST;
    ASSERT_TRUE(colonist ? england_->CanSendColonist(target) : england_->CanSendTrader(target));
    colonist ? england_->SendColonist(target) : england_->SendTrader(target);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(TypesOf(sent), std::vector<u32>{c.type});
    const f32 hostColonists = england_->colonists;
    const f32 hostTreasury = england_->treasury;
    EXPECT_FLOAT_EQ(hostColonists, 2.0f);
    EXPECT_LT(hostTreasury, 5000.0f);

    england_->colonists = 3.0f;
    england_->treasury = 5000.0f;
    england_->journeys.clear();
    ReceiveAsClient(sent);
    EXPECT_FLOAT_EQ(england_->colonists, hostColonists);
    EXPECT_FLOAT_EQ(england_->treasury, hostTreasury);
    EXPECT_EQ(england_->journeys.size(), 1u);
    england_->journeys.clear();
    england_->mecenats.DeleteAll();
    GetProvince(target).constructions.DeleteAll();
  }
}

TEST_F(SendsOnEveryMachine, AClientSpendsTheMerchantAndThePriceAndAwaitsTheArrivalAsTheHostDoes) {
  ASSERT_TRUE(loaded_);
  const u32 centre = Centre();
  england_->technology->SetLevel(kTradeTech, 1);
  england_->merchants = 2.0f;
  england_->treasury = 5000.0f;
  ASSERT_TRUE(england_->CanSendMerchant(centre));
  england_->SendMerchant(centre);
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(TypesOf(sent), std::vector<u32>{CQZEVT_SEND_MERCHANT});
  const f32 hostTreasury = england_->treasury;
  EXPECT_FLOAT_EQ(england_->merchants, 1.0f);
  const std::vector<CGameDate> hostArrival = Queued(CQZEVT_REQ_MERCHANT_SUCCESS);
  ASSERT_EQ(hostArrival.size(), 1u);

  england_->merchants = 2.0f;
  england_->treasury = 5000.0f;
  centre_->merchants[1].reset();
  ReceiveAsClient(sent);
  EXPECT_FLOAT_EQ(england_->merchants, 1.0f);
  EXPECT_FLOAT_EQ(england_->treasury, hostTreasury);
  EXPECT_EQ(Queued(CQZEVT_REQ_MERCHANT_SUCCESS), hostArrival);
  ASSERT_NE(centre_->Merchant(1), nullptr);
  EXPECT_EQ(centre_->Merchant(1)->arrivals.size(), 1u);

  // The arrival comes: the client leaves the outcome to the host's word.
  GameClock()->SetDate(hostArrival.front());
  GetScheduler().RouteAllDue();
  EXPECT_EQ(TypesOf(Sent()), std::vector<u32>{});
  EXPECT_TRUE(Queued(CQZEVT_REQ_MERCHANT_SUCCESS).empty());
}

}  // namespace
}  // namespace qz::test

#include "core/packets/PacketBridge.h"
#include "core/time/ClockEvents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "EventCoreFixture.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventSizes.h"
#include "core/packets/PacketLoopback.h"
#include "support/TestSupport.h"

namespace qz {
namespace {

using Bytes = std::vector<u8>;

const CObjectId kTarget = CountryId(17);

u8* MutableBytes(CQZEvent& event) { return reinterpret_cast<u8*>(event.GetBody()); }

// Payload bytes that differ by type and offset, none of them zero.
void FillPattern(CQZEvent& event, u32 from, u32 to) {
  for (u32 i = from; i < to; ++i) MutableBytes(event)[i] = static_cast<u8>((event.GetType() * 7 + i * 13) % 251 + 1);
}

LeaderValues SampleLeader(std::string_view name) {
  return {.rank = 2, .manoeuvre = 4, .fire = 3, .shock = 5, .siege = 1, .special = 6, .category = 7,
          .id = CObjectId(6, 1234), .name = name, .start = CGameDate(3, 4, 1520), .end = CGameDate(5, 6, 1560)};
}

// An event of the type as its poster would build it, with a payload in every
// byte that travels.
std::unique_ptr<CQZEvent> SampleEvent(u32 type) {
  static const u8 scenarioFile[] = {1, 2, 3, 200, 255};
  static const u16 path[] = {12, 13, 14};
  if (type == APPMSG_CHATSTRING) return std::make_unique<CChatEvent>("hello", 3, IdAll);
  if (type == APPMSG_SCENARIO) return std::make_unique<CScenarioAnnounceEvent>("Europe 1492", 77, scenarioFile);
  if (type == CQZEVT_UNITMOVEPATH) return std::make_unique<CMovePathEvent>(CObjectId(4712, 9), 1, path);
  if (type == CQZEVT_CREATE_LEADER) return std::make_unique<CCreateLeaderEvent>(type, kTarget, SampleLeader("Cortes"));
  if (type == CQZEVT_CREATE_MONARCH) {
    return std::make_unique<CCreateMonarchEvent>(type, kTarget, SampleLeader("Isabella"), std::array<u32, 3>{8, 9, 12});
  }
  if (type >= CQZEVT_SEND_COLONIST && type <= CQZEVT_ESTABLISH_TRADEPOST_BOUNCED) {
    auto event = std::make_unique<CSendColonistEvent>(type, kTarget, 1, 2, 3, 4);
    event->Body().value = 2.5f;
    event->Body().date = CGameDate(1, 2, 1600);
    return event;
  }
  const EventTypeInfo& info = GetEventTypeInfo(type);
  if (info.rule == SizeRule::kVariable) {
    auto event = std::make_unique<CVariableBodyEvent>(type, kTarget, 3);
    // The last two bytes of such a body do not travel.
    FillPattern(*event, info.variable.countOffset + 2, event->GetSize() - 2);
    return event;
  }
  if (info.size == kEventHeadSize) return std::make_unique<CPlainEvent>(type, kTarget);
  auto event = std::make_unique<CFixedBodyEvent>(type, kTarget);
  FillPattern(*event, kEventHeadSize, event->GetSize());
  return event;
}

Bytes BodyOfEvent(const CQZEvent& event) { return Bytes(event.GetBodyBytes(), event.GetBodyBytes() + event.GetSize()); }

// The body as it arrives: the sender stamps its date into the due date.
Bytes StampedBody(const CQZEvent& event, const CGameDate& date) {
  Bytes body = BodyOfEvent(event);
  std::memcpy(body.data() + offsetof(CEventBody, due), &date, sizeof date);
  return body;
}

// A message as a peer would send it: header, body, padding to 4.
Bytes MessageFor(const Bytes& body, u32 length) {
  Bytes message(RoundUpTo4(length), 0);
  StoreU16(message.data(), 0, static_cast<u16>(length));
  std::memcpy(message.data() + kPacketHeaderSize, body.data(), std::min<std::size_t>(body.size(), message.size() - 4));
  return message;
}
Bytes MessageFor(const Bytes& body) { return MessageFor(body, static_cast<u32>(body.size() + 2)); }

Bytes HeadOnly(u32 type, u32 size) {
  Bytes body(size, 0);
  StoreU32(body.data(), 0, type);
  StoreU16(body.data(), 12, IdKind::kCountry);
  StoreU32(body.data(), 16, 17);
  return body;
}

class PacketBridgeTest : public test::EventCoreFixture {
 protected:
  void SetUp() override {
    EventCoreFixture::SetUp();
    pair.Install();
  }

  // Routes the event to the network only, ends the frame and lets the remote
  // end receive what was sent; answers the message that travelled.
  Bytes SendAcross(std::unique_ptr<CQZEvent> event) {
    RouteEventRemoteNow(std::move(event));
    GetScheduler().SendOutgoingPackets();
    const auto& inbox = pair.Remote().Inbox();
    if (inbox.size() != 1) return {};
    Bytes message = inbox.front();
    pair.Remote().ReceiveAll();
    return message;
  }

  CLoopbackPair pair;
};

TEST_F(PacketBridgeTest, TwentyByteBodyTravelsAsTwentyFourBytesWithLengthTwentyTwo) {
  const Bytes message = SendAcross(std::make_unique<CPlainEvent>(CQZEVT_GAME_STARTED, IdAll));
  ASSERT_EQ(message.size(), 24u);
  EXPECT_EQ(LoadU16(message.data(), 0), 22u);
  EXPECT_EQ(LoadU16(message.data(), 2), 0u);  // the unused bytes go out as zeros
  EXPECT_EQ(LoadU32(message.data(), 4), CQZEVT_GAME_STARTED);
}

// Every type that travels arrives as its poster's class with its body
// unchanged but for the due date, which the sender stamps with its date;
// the five types nobody may send arrive and are dropped.
TEST_F(PacketBridgeTest, EveryNetworkedTypeRoundTripsThroughTheLoopbackPair) {
  test::CriticalBoxRecorder boxes;
  GetRouterHooks().isHost = [] { return false; };  // a client takes every type from the host
  today = CGameDate(9, 10, 1611);
  u32 travelled = 0;
  u32 refused = 0;
  for (u32 type = 0; type < kEventTypeCount; ++type) {
    if (!HasNetworkSupport(type)) continue;
    SCOPED_TRACE(EventName(type));
    std::unique_ptr<CQZEvent> sample = SampleEvent(type);
    ASSERT_EQ(sample->GetType(), type);
    const Bytes expected = StampedBody(*sample, today);
    const CObjectId sender = sample->GetSender();

    const Bytes message = SendAcross(std::move(sample));
    ASSERT_EQ(message.size(), MessageSizeForBody(static_cast<u32>(expected.size())));
    EXPECT_EQ(LoadU16(message.data(), 0), expected.size() + 2);

    if (GetTrustRule(type) == TrustRule::kNobody) {
      EXPECT_TRUE(GetScheduler().IsEmpty());
      ++refused;
      continue;
    }
    std::unique_ptr<CQZEvent> received = GetScheduler().PopDueEvent();
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(BodyOfEvent(*received), expected);
    EXPECT_EQ(received->GetSender(), sender);
    EXPECT_EQ(received->toNetwork, 0);
    EXPECT_EQ(received->toLocal, 1);
    EXPECT_TRUE(GetScheduler().IsEmpty());
    ++travelled;
  }
  EXPECT_EQ(travelled, 289u);
  EXPECT_EQ(refused, 6u);  // 57, 163, 198, 204, 217, 300
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(PacketBridgeTest, EngineClassesAreRebuiltAsTheirOwnClass) {
  for (u32 type : {APPMSG_CHATSTRING, APPMSG_SCENARIO, CQZEVT_UNITMOVEPATH, CQZEVT_SEND_COLONIST,
                   CQZEVT_ESTABLISH_TRADEPOST_BOUNCED, CQZEVT_CREATE_LEADER, CQZEVT_CREATE_MONARCH}) {
    SendAcross(SampleEvent(type));
    std::unique_ptr<CQZEvent> received = GetScheduler().PopDueEvent();
    ASSERT_NE(received, nullptr) << type;
    const CQZEvent& e = *received;
    const bool engineClass = dynamic_cast<const CChatEvent*>(&e) || dynamic_cast<const CScenarioAnnounceEvent*>(&e) ||
                             dynamic_cast<const CMovePathEvent*>(&e) || dynamic_cast<const CSendColonistEvent*>(&e) ||
                             dynamic_cast<const CCreateLeaderEvent*>(&e) || dynamic_cast<const CCreateMonarchEvent*>(&e);
    EXPECT_TRUE(engineClass) << type;
  }
  SendAcross(SampleEvent(APPMSG_CHATSTRING));
  auto chat = GetScheduler().PopDueEvent();
  ASSERT_NE(dynamic_cast<CChatEvent*>(chat.get()), nullptr);
  EXPECT_EQ(static_cast<CChatEvent&>(*chat).GetText(), "hello");
  EXPECT_EQ(static_cast<CChatEvent&>(*chat).GetPlayerIndex(), 3);
}

// Counted bodies of every size modulo 4: the bytes the message leaves off
// arrive as zeros, which is what the sender had there.
TEST_F(PacketBridgeTest, ChatTextsOfEveryLengthModuloFourRoundTrip) {
  for (std::string text : {"", "a", "ab", "abc", "abcd"}) {
    auto chat = std::make_unique<CChatEvent>(text, -1, IdAll);
    const Bytes expected = StampedBody(*chat, today);
    const Bytes message = SendAcross(std::move(chat));
    EXPECT_EQ(message.size(), RoundUpTo4(static_cast<u32>(expected.size()) + 2)) << text;
    auto received = GetScheduler().PopDueEvent();
    ASSERT_NE(received, nullptr) << text;
    EXPECT_EQ(BodyOfEvent(*received), expected) << text;
    EXPECT_EQ(static_cast<CChatEvent&>(*received).GetText(), text);
  }
}

TEST_F(PacketBridgeTest, ReceivedTimerDateIsLocalOnlyAndRoutingItSendsNothingBack) {
  GetRouterHooks().isHost = [] { return false; };
  SendAcross(std::make_unique<CTimerDateEvent>(2));  // a date of no days would be the host's day mark
  auto received = GetScheduler().PopDueEvent();
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(received->GetSize(), 24);
  u32 days = 0;
  EXPECT_TRUE(ReadTimerDateDays(*received, days));
  EXPECT_EQ(days, 2u);
  EXPECT_EQ(received->toLocal, 1);
  EXPECT_EQ(received->toNetwork, 0);
  RouteNow(std::move(received));
  EXPECT_TRUE(GetScheduler().OutgoingPackets().empty());
  GetRouterHooks().isHost = nullptr;
}

// A body of the wrong size for its type would be dropped by every peer while
// this machine went on with it: it is kept back and counted, and the rest
// still go out.
TEST_F(PacketBridgeTest, AnEventWhoseBodyNoPeerTakesIsNotSent) {
  const u32 before = UnsendableEventCount();
  RouteEventEverywhereNow(std::make_unique<CPlainEvent>(CQZEVT_DECREASE_STABILITY, kTarget));
  EXPECT_TRUE(GetScheduler().OutgoingPackets().empty());
  EXPECT_EQ(UnsendableEventCount(), before + 1);
  RouteEventEverywhereNow(std::make_unique<CFixedBodyEvent>(CQZEVT_DECREASE_STABILITY, kTarget));
  ASSERT_EQ(GetScheduler().OutgoingPackets().size(), 1u);
  EXPECT_EQ(GetScheduler().OutgoingPackets().front()->GetSize(), 44);
  EXPECT_EQ(UnsendableEventCount(), before + 1);
}

TEST_F(PacketBridgeTest, TheHostDropsDateAndEndOfGameEventsFromPeers) {
  for (u32 type : {CQZEVT_TIMER_DATE, CQZEVT_UNNAMED_303}) {
    SendAcross(std::make_unique<CFixedBodyEvent>(type, kEventFlagStoreId));
    EXPECT_TRUE(GetScheduler().QueueIsEmpty()) << type;
  }
}

TEST_F(PacketBridgeTest, ReceivedEventIsPostedDueNowWhateverItsDate) {
  today = CGameDate(0, 0, 1700);  // the sender's date is far ahead of ours
  SendAcross(std::make_unique<CFixedBodyEvent>(CQZEVT_GAINMONEY, kTarget));
  today = CGameDate(0, 0, 1500);
  EXPECT_FALSE(GetScheduler().QueueIsEmpty());
  EXPECT_NE(GetScheduler().PopDueEvent(), nullptr);
}

// Hostile and broken messages: each is traced and dropped, never boxed.
TEST_F(PacketBridgeTest, MalformedMessagesAreDroppedWithoutBoxOrCrash) {
  const Bytes plain = HeadOnly(CQZEVT_GAME_STARTED, 20);
  Bytes chatNoCount = HeadOnly(APPMSG_CHATSTRING, 31);  // T = 0
  Bytes chatTooLong = HeadOnly(APPMSG_CHATSTRING, 36);
  StoreU16(chatTooLong.data(), 24, 50);
  Bytes pathShort = HeadOnly(CQZEVT_UNITMOVEPATH, 42);  // 2 steps of room
  StoreU16(pathShort.data(), 30, 3);
  Bytes listHuge = HeadOnly(CQZEVT_PROVBATTLEWON, 42);
  StoreU16(listHuge.data(), 28, 0xFFFF);
  Bytes truncated = MessageFor(plain);
  truncated.resize(20);
  Bytes trailing = MessageFor(plain);
  trailing.resize(28);
  Bytes lengthBeyond = MessageFor(plain);
  StoreU16(lengthBeyond.data(), 0, 0xFFFF);

  struct Case {
    const char* name;
    Bytes message;
  };
  const Case cases[] = {
      {"three bytes", {22, 0, 0}},
      {"empty", {}},
      {"length below a head", MessageFor(Bytes(8, 0))},
      {"truncated", truncated},
      {"bytes after the length", trailing},
      {"length beyond the message", lengthBeyond},
      {"too long for its type", MessageFor(HeadOnly(CQZEVT_GAME_STARTED, 24))},
      {"too short for its type", MessageFor(HeadOnly(APPMSG_SCENARIO, 24))},
      {"unknown type 317", MessageFor(HeadOnly(317, 20))},
      {"unknown type 0xFFFFFFFF", MessageFor(HeadOnly(0xFFFFFFFFu, 20))},
      {"computer players' tick", MessageFor(HeadOnly(CQZEVT_AI_TICK, 28))},
      {"console toggle", MessageFor(HeadOnly(CQZEVT_TOGGLE_CONSOLE, 20))},
      {"mouse move", MessageFor(HeadOnly(CQZEVT_MOUSEMOVE, 20))},
      {"tick animations", MessageFor(HeadOnly(CQZEVT_TICK_ANIMATIONS, 24))},
      {"chat without a text", MessageFor(chatNoCount)},
      {"chat count beyond its body", MessageFor(chatTooLong)},
      {"path count beyond its body", MessageFor(pathShort)},
      {"list count beyond its body", MessageFor(listHuge)},
  };
  test::CriticalBoxRecorder boxes;
  for (const Case& c : cases) {
    test::TraceCapture traces;
    pair.Local().Send(c.message);
    EXPECT_EQ(pair.Remote().ReceiveAll(), 0u) << c.name;
    EXPECT_TRUE(GetScheduler().IsEmpty()) << c.name;
    EXPECT_FALSE(traces.Lines().empty()) << c.name;
  }
  EXPECT_TRUE(boxes.Messages().empty());
  // The same bytes, made sound, are accepted: the cases fail for their fault.
  pair.Local().Send(MessageFor(plain));
  EXPECT_EQ(pair.Remote().ReceiveAll(), 1u);
}

TEST_F(PacketBridgeTest, UnsupportedTypeTracesTheSameTextTheBoxWouldShow) {
  test::TraceCapture traces;
  EXPECT_FALSE(ReceiveMessage(MessageFor(HeadOnly(CQZEVT_AI_TICK, 28)), CPacketSender{}));
  EXPECT_TRUE(traces.Contains("Event 203 has no network support! Needs fix"));
}

TEST_F(PacketBridgeTest, TextsFromAPeerAreForcedToEndInsideTheirFields) {
  Bytes chat = HeadOnly(APPMSG_CHATSTRING, 36);
  StoreU16(chat.data(), 24, 6);
  std::memcpy(chat.data() + 26, "abcdefghij", 10);  // no NUL within T
  ASSERT_TRUE(ReceiveMessage(MessageFor(chat), CPacketSender{}));
  auto received = GetScheduler().PopDueEvent();
  EXPECT_EQ(static_cast<CChatEvent&>(*received).GetText(), "abcde");

  Bytes scenario = HeadOnly(APPMSG_SCENARIO, 160);
  std::memset(scenario.data() + 24, 'x', 128);
  ASSERT_TRUE(ReceiveMessage(MessageFor(scenario), CPacketSender{}));
  received = GetScheduler().PopDueEvent();
  EXPECT_EQ(std::strlen(static_cast<CScenarioAnnounceEvent&>(*received).Body().name), 127u);

  Bytes leader = HeadOnly(CQZEVT_CREATE_LEADER, 140);
  std::memset(leader.data() + 60, 'y', 64);
  ASSERT_TRUE(ReceiveMessage(MessageFor(leader), CPacketSender{}));
  received = GetScheduler().PopDueEvent();
  EXPECT_EQ(std::strlen(static_cast<CCreateLeaderEvent&>(*received).Body().name), 63u);

  Bytes monarch = HeadOnly(CQZEVT_CREATE_MONARCH, 92);
  std::memset(monarch.data() + 40, 'z', 32);
  ASSERT_TRUE(ReceiveMessage(MessageFor(monarch), CPacketSender{}));
  received = GetScheduler().PopDueEvent();
  EXPECT_EQ(std::strlen(static_cast<CCreateMonarchEvent&>(*received).Body().name), 31u);
}

TEST_F(PacketBridgeTest, WithoutNetworkedSessionPacketsAreDeletedUnsent) {
  GetSchedulerHooks().isNetworked = nullptr;
  RouteEventRemoteNow(std::make_unique<CFixedBodyEvent>(CQZEVT_PING, IdAll));
  ASSERT_EQ(GetScheduler().OutgoingPackets().size(), 1u);
  EXPECT_EQ(GetScheduler().OutgoingPackets()[0]->Send(), kNotConsumed);
  GetScheduler().SendOutgoingPackets();
  EXPECT_TRUE(GetScheduler().OutgoingPackets().empty());
  EXPECT_TRUE(pair.Remote().Inbox().empty());
}

TEST_F(PacketBridgeTest, WhatEitherEndSendsTheOtherReceivesInOrder) {
  for (u32 type : {CQZEVT_PAUSE, CQZEVT_UNPAUSE}) {
    CFixedBodyEvent event(type, IdAll);
    pair.Remote().Send(CPacketEvent::MakePacket(event)->Message());
  }
  EXPECT_TRUE(pair.Remote().Inbox().empty());
  EXPECT_EQ(pair.Local().Inbox().size(), 2u);
  EXPECT_EQ(pair.Local().ReceiveAll(), 2u);
  EXPECT_EQ(GetScheduler().PopDueEvent()->GetType(), CQZEVT_PAUSE);
  EXPECT_EQ(GetScheduler().PopDueEvent()->GetType(), CQZEVT_UNPAUSE);
}


// The sender decides: a client hears the game from the host alone (chat
// from anyone), and the host takes nothing of its clients' without its
// checks, which none installs here.
TEST_F(PacketBridgeTest, WhatAPeerMaySendDependsOnWhoItIs) {
  static bool host = false;
  GetRouterHooks().isHost = [] { return host; };
  const CPacketSender client{1, false, 2};
  const Bytes month = MessageFor(HeadOnly(CQZEVT_TIMER_MONTH, 28));
  const Bytes boost = MessageFor(HeadOnly(CQZEVT_REQ_BOOST_INVESTMENT, 32));
  const Bytes chat = SendAcross(std::make_unique<CChatEvent>("hi", 3, IdAll));
  GetScheduler().Clear();
  EXPECT_TRUE(ReceiveMessage(month, CPacketSender{}));  // the host's word
  EXPECT_FALSE(ReceiveMessage(month, client));
  EXPECT_TRUE(ReceiveMessage(chat, client));
  host = true;
  EXPECT_FALSE(ReceiveMessage(month, client));
  EXPECT_FALSE(ReceiveMessage(boost, client));  // unchecked: dropped
  EXPECT_TRUE(ReceiveMessage(chat, client));
  EXPECT_EQ(GetTrustRule(CQZEVT_KILL), TrustRule::kNobody);
  EXPECT_EQ(GetTrustRule(CQZEVT_SEND_COLONIST), TrustRule::kOwnRequest);
  EXPECT_EQ(GetTrustRule(CQZEVT_CREATE_ARMY), TrustRule::kOwnRequest);  // an empty partner, checked
  EXPECT_EQ(GetTrustRule(CQZEVT_REQUEST_TRANSFER_OVERLOAD_FIX), TrustRule::kHostRequest);
  EXPECT_EQ(GetTrustRule(CQZEVT_ASK_SHARE_EXPLORATION), TrustRule::kNotice);
  EXPECT_EQ(GetTrustRule(CQZEVT_REQ_BUILD_FACILITY), TrustRule::kHostRequest);
  EXPECT_EQ(GetTrustRule(CQZEVT_GAINMONEY), TrustRule::kHostOnly);
  EXPECT_EQ(GetTrustRule(100000), TrustRule::kHostOnly);
}

// A client's end of the game is a request the host alone takes, and only
// through its own hook; another client drops it.
TEST_F(PacketBridgeTest, AClientsEndOfTheGameGoesToTheHostsSaveAndQuit) {
  static bool host = false;
  static std::vector<u32> taken;
  taken.clear();
  GetRouterHooks().isHost = [] { return host; };
  GetPeerRequestHooks().runSaveAndQuit = [](const CQZEvent& event, const CPacketSender& from) {
    taken.push_back(from.player);
    return event.GetType() == CQZEVT_GAME_WINNER;
  };
  const CPacketSender client{2, false, 5};
  const Bytes end = MessageFor(HeadOnly(CQZEVT_GAME_WINNER, 24));
  GetScheduler().Clear();
  EXPECT_FALSE(ReceiveMessage(end, client));  // another client: not the host's word
  EXPECT_TRUE(ReceiveMessage(end, CPacketSender{}));  // the host's end everywhere
  EXPECT_EQ(GetScheduler().PopDueEvent()->GetType(), CQZEVT_GAME_WINNER);
  host = true;
  EXPECT_TRUE(ReceiveMessage(end, client));
  EXPECT_EQ(taken, std::vector<u32>{2});
  EXPECT_EQ(GetScheduler().PopDueEvent(), nullptr);  // the request itself ends nothing
  GetPeerRequestHooks().runSaveAndQuit = nullptr;
  EXPECT_FALSE(ReceiveMessage(end, client));
}

}  // namespace
}  // namespace qz

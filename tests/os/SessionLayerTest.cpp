// The session layer on 127.0.0.1 with ephemeral ports: several layers of
// one process stand for the machines, and raw sockets for misbehaving peers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <poll.h>
#include <string>
#include <vector>

#include "os/net/SessionLayer.h"

namespace qz::os {
namespace {

constexpr u32 kLocalhost = 0x7F000001u;

SessionSettings LayerSettings() {
  SessionSettings s;
  s.application[0] = 'Q';
  s.application[1] = 'Z';
  s.version = 125;
  s.checksum = 0x12345678;
  s.port = 0;
  return s;
}

// What a packet of these tests carries: its sender's own count.
std::vector<u8> Numbered(u32 sequence) {
  return {static_cast<u8>(sequence), static_cast<u8>(sequence >> 8), static_cast<u8>(sequence >> 16), 0xAB};
}
u32 NumberOf(const std::vector<u8>& data) { return data[0] | (data[1] << 8) | (data[2] << 16); }

class SessionLayerTest : public ::testing::Test {
 protected:
  CSessionLayer& MakeHost(SessionSettings settings = LayerSettings()) {
    host_ = std::make_unique<CSessionLayer>(settings, ClockFor(settings));
    EXPECT_TRUE(host_->Host("Quinta test"));
    EXPECT_EQ(host_->CreatePlayer("Host"), 1u);
    return *host_;
  }
  CSessionLayer::Clock ClockFor(const SessionSettings&) {
    return [this] { return now_; };
  }
  NetEndpoint HostAddress() const { return {kLocalhost, host_->Port()}; }
  // A client that joins and is welcomed (or refused: `expectOpen` false).
  CSessionLayer& AddClient(const std::string& name, bool expectOpen = true, SessionSettings settings = LayerSettings()) {
    clients_.push_back(std::make_unique<CSessionLayer>(settings, ClockFor(settings)));
    CSessionLayer& client = *clients_.back();
    EXPECT_TRUE(client.Join(HostAddress(), name, 1000));
    EXPECT_TRUE(PumpUntil([&] { return client.GetJoinStatus() != CSessionLayer::JoinStatus::kJoining; }));
    EXPECT_EQ(client.IsOpen(), expectOpen) << name;
    return client;
  }
  // Polls every layer until `done` or the bound. The host passes on every
  // client's packet, as an owner that finds them all sound, unless
  // `refused_` says otherwise; what is for the host itself is kept.
  template <class F>
  bool PumpUntil(F done, int rounds = 5000) {
    for (int i = 0; i < rounds; ++i) {
      if (host_) {
        host_->Poll();
        if (!holdAtHost_) TakeAtHost();
      }
      for (auto& c : clients_) {
        if (c) c->Poll();
      }
      if (done()) return true;
      poll(nullptr, 0, i < 50 ? 0 : 1);
    }
    return false;
  }
  void TakeAtHost() {
    SessionMessage m;
    while (host_->Receive(m)) {
      if (m.from != 0 && !(refused_ && refused_(m))) host_->PassOn(m);
      if (m.forLocal) hostHeard_.push_back(std::move(m));
    }
  }
  std::vector<SessionMessage> Drain(CSessionLayer& layer) {
    std::vector<SessionMessage> out;
    if (&layer == host_.get()) {
      TakeAtHost();
      return std::exchange(hostHeard_, {});
    }
    SessionMessage m;
    while (layer.Receive(m)) out.push_back(std::move(m));
    return out;
  }
  static std::vector<u32> Ids(const CSessionLayer& layer) {
    std::vector<u32> ids;
    for (const SessionPlayer& p : layer.EnumPlayers()) ids.push_back(p.id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // A raw connection to the host that says what the test wants.
  CSocket RawPeer() { return CSocket::ConnectTcp(HostAddress(), 1000); }
  static void WriteAll(const CSocket& s, const std::vector<u8>& bytes) {
    std::size_t at = 0;
    for (int i = 0; i < 1000 && at < bytes.size(); ++i) {
      const long n = s.Write(std::span<const u8>(bytes).subspan(at));
      ASSERT_GE(n, 0);
      at += static_cast<std::size_t>(n);
    }
  }

  u64 now_ = 1000;
  std::function<bool(const SessionMessage&)> refused_;
  bool holdAtHost_ = false;  // the test takes the host's messages itself
  std::vector<SessionMessage> hostHeard_;
  std::unique_ptr<CSessionLayer> host_;
  std::vector<std::unique_ptr<CSessionLayer>> clients_;
};

TEST_F(SessionLayerTest, ThreeMachinesHoldOnePlayerTable) {
  CSessionLayer& host = MakeHost();
  CSessionLayer& a = AddClient("Anne");
  CSessionLayer& b = AddClient("Bertrand");
  EXPECT_EQ(a.LocalPlayer(), 2u);
  EXPECT_EQ(b.LocalPlayer(), 3u);
  EXPECT_EQ(a.HostPlayer(), 1u);
  EXPECT_EQ(a.Instance(), host.Instance());
  ASSERT_TRUE(PumpUntil([&] { return a.EnumPlayers().size() == 3; }));
  for (const CSessionLayer* layer : {&host, &a, &b}) EXPECT_EQ(Ids(*layer), (std::vector<u32>{1, 2, 3}));
  EXPECT_EQ(b.EnumPlayers()[1].name, "Anne");
  // Each heard of the others' arrival from the layer itself.
  const auto heard = Drain(a);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back().from, 0u);
  EXPECT_EQ(heard.back().notice, SessionNotice::kPlayerCreated);
  EXPECT_EQ(heard.back().player, 3u);
  EXPECT_EQ(heard.back().name, "Bertrand");
}

TEST_F(SessionLayerTest, EveryPacketReachesEveryOtherPlayerInItsSendersOrder) {
  CSessionLayer& host = MakeHost();
  CSessionLayer& a = AddClient("Anne");
  CSessionLayer& b = AddClient("Bertrand");
  ASSERT_TRUE(PumpUntil([&] { return a.EnumPlayers().size() == 3; }));
  for (CSessionLayer* layer : {&host, &a, &b}) Drain(*layer);
  constexpr u32 kCount = 10000;
  // Per receiver, the next number expected from each sender (index = id).
  std::vector<std::vector<u32>> next(3, std::vector<u32>(4, 0));
  std::vector<CSessionLayer*> layers = {&host, &a, &b};
  u32 sent = 0;
  bool inOrder = true;
  bool echoed = false;
  auto take = [&] {
    for (std::size_t r = 0; r < layers.size(); ++r) {
      for (const SessionMessage& m : Drain(*layers[r])) {
        if (m.from == 0) continue;
        if (m.from == layers[r]->LocalPlayer()) echoed = true;
        inOrder = inOrder && NumberOf(m.data) == next[r][m.from];
        ++next[r][m.from];
      }
    }
  };
  while (sent < kCount) {
    for (u32 i = 0; i < 200 && sent < kCount; ++i, ++sent) {
      ASSERT_TRUE(a.Send(Numbered(sent)));
      ASSERT_TRUE(b.Send(Numbered(sent)));
    }
    PumpUntil([] { return true; }, 1);
    take();
  }
  ASSERT_TRUE(PumpUntil([&] {
    take();
    return next[0][2] == kCount && next[0][3] == kCount && next[1][3] == kCount && next[2][2] == kCount;
  }));
  EXPECT_TRUE(inOrder);
  EXPECT_FALSE(echoed);
  EXPECT_EQ(next[1][2], 0u);  // never its own
  EXPECT_EQ(host.DroppedPeers(), 0u);
}

TEST_F(SessionLayerTest, ASearchByAddressFindsTheSessionWithItsChecksumAndVersion) {
  CSessionLayer& host = MakeHost();
  AddClient("Anne");
  CSessionLayer search(LayerSettings(), ClockFor(LayerSettings()));
  ASSERT_TRUE(search.InitializeConnection("127.0.0.1:" + std::to_string(host.Port())));
  ASSERT_TRUE(search.EnumSessions());
  ASSERT_TRUE(PumpUntil([&] {
    search.Poll();
    return !search.Sessions().empty();
  }));
  const FoundSession& found = search.Sessions()[0];
  EXPECT_EQ(found.description.name, "Quinta test");
  EXPECT_EQ(found.description.checksum, 0x12345678u);
  EXPECT_EQ(found.description.version, 125u);
  EXPECT_EQ(found.description.players, 2u);
  EXPECT_EQ(found.description.maximum, 16u);
  EXPECT_FALSE(found.description.joinDisabled);
  EXPECT_EQ(found.endpoint, HostAddress());
  // Asking again at once sends nothing new (the interval), and finds it once.
  EXPECT_TRUE(search.EnumSessions());
  PumpUntil([&] {
    search.Poll();
    return false;
  }, 100);
  EXPECT_EQ(search.Sessions().size(), 1u);
}

TEST_F(SessionLayerTest, AClosedPeerIsDestroyedAtOnceAfterItsLastPackets) {
  CSessionLayer& host = MakeHost();
  CSessionLayer& a = AddClient("Anne");
  CSessionLayer& b = AddClient("Bertrand");
  ASSERT_TRUE(PumpUntil([&] { return b.EnumPlayers().size() == 3; }));
  Drain(b);
  for (u32 i = 0; i < 100; ++i) ASSERT_TRUE(a.Send(Numbered(i)));
  a.Poll();  // written
  clients_[0].reset();
  std::vector<SessionMessage> heard;
  ASSERT_TRUE(PumpUntil([&] {
    for (auto& m : Drain(b)) heard.push_back(std::move(m));
    return !heard.empty() && heard.back().notice == SessionNotice::kPlayerDestroyed;
  }));
  ASSERT_EQ(heard.size(), 101u);
  EXPECT_EQ(NumberOf(heard[99].data), 99u);
  EXPECT_EQ(heard.back().player, 2u);
  EXPECT_EQ(Ids(host), (std::vector<u32>{1, 3}));
  EXPECT_EQ(Ids(b), (std::vector<u32>{1, 3}));
  // Ids are never reused.
  EXPECT_EQ(AddClient("Claude").LocalPlayer(), 4u);
}

TEST_F(SessionLayerTest, ASilentPeerIsLostAfterTheSilenceLimitAndKeepAlivesKeepOthers) {
  CSessionLayer& host = MakeHost();
  CSessionLayer& a = AddClient("Anne");
  CSocket mute = RawPeer();
  ASSERT_TRUE(mute.IsOpen());
  HelloBody hello{LayerSettings().application, 125, LayerSettings().checksum, "Mute"};
  WriteAll(mute, EncodeFrame(FrameKind::kHello, 0, EncodeHello(hello)));
  ASSERT_TRUE(PumpUntil([&] { return host.EnumPlayers().size() == 3; }));
  // Twenty seconds pass a second at a time: Anne's keep-alives hold her.
  for (int s = 0; s < 20; ++s) {
    now_ += 1000;
    PumpUntil([] { return false; }, 3);
  }
  EXPECT_EQ(Ids(host), (std::vector<u32>{1, 2, 3}));
  // Past thirty seconds of silence the mute one is gone, Anne stays.
  for (int s = 0; s < 12; ++s) {
    now_ += 1000;
    PumpUntil([] { return false; }, 3);
  }
  EXPECT_EQ(Ids(host), (std::vector<u32>{1, 2}));
  EXPECT_TRUE(a.IsOpen());
}

TEST_F(SessionLayerTest, TheHostsLeavingLosesTheSession) {
  MakeHost();
  CSessionLayer& a = AddClient("Anne");
  Drain(a);
  host_.reset();
  ASSERT_TRUE(PumpUntil([&] { return !a.IsOpen(); }));
  const auto heard = Drain(a);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].notice, SessionNotice::kSessionLost);
  EXPECT_FALSE(a.Send(Numbered(1)));
}

TEST_F(SessionLayerTest, JoinsAreRefusedWhenFullStartedOrOfAnotherApplication) {
  CSessionLayer& host = MakeHost();
  for (int i = 2; i <= 16; ++i) AddClient("P" + std::to_string(i));
  EXPECT_EQ(host.EnumPlayers().size(), 16u);
  CSessionLayer& seventeenth = AddClient("P17", false);
  EXPECT_EQ(seventeenth.GetJoinStatus(), CSessionLayer::JoinStatus::kRefused);
  EXPECT_EQ(seventeenth.Refusal(), RefuseReason::kFull);

  ASSERT_TRUE(host.DestroyPlayer(16));
  host.SetJoinDisabled(true);
  CSessionLayer& late = AddClient("Late", false);
  EXPECT_EQ(late.Refusal(), RefuseReason::kJoinDisabled);
  host.SetJoinDisabled(false);

  SessionSettings other = LayerSettings();
  other.version = 124;
  CSessionLayer& old = AddClient("Old", false, other);
  EXPECT_EQ(old.Refusal(), RefuseReason::kWrongApplication);
  EXPECT_EQ(host.EnumPlayers().size(), 15u);
}

TEST_F(SessionLayerTest, AMalformedOrOversizedFrameDropsOnlyItsPeer) {
  CSessionLayer& host = MakeHost();
  CSessionLayer& a = AddClient("Anne");
  struct Case {
    const char* what;
    std::vector<u8> bytes;
  };
  const Case cases[] = {
      {"a packet longer than the largest", {0x21, 0x40, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}},
      {"an unknown kind", {0, 0, 0, 0, 77, 0, 0, 0, 0, 0, 0, 0}},
      {"data before the greeting", EncodeFrame(FrameKind::kData, 0, Numbered(1))},
      {"a greeting cut short", EncodeFrame(FrameKind::kHello, 0, std::vector<u8>(10, 1))},
  };
  u32 dropped = 0;
  for (const Case& c : cases) {
    CSocket raw = RawPeer();
    ASSERT_TRUE(raw.IsOpen());
    WriteAll(raw, c.bytes);
    ASSERT_TRUE(PumpUntil([&] { return host.DroppedPeers() == dropped + 1; })) << c.what;
    ++dropped;
  }
  // A welcomed player that speaks of players is dropped too.
  CSocket raw = RawPeer();
  WriteAll(raw, EncodeFrame(FrameKind::kHello, 0, EncodeHello({LayerSettings().application, 125, LayerSettings().checksum, "Liar"})));
  ASSERT_TRUE(PumpUntil([&] { return host.EnumPlayers().size() == 3; }));
  WriteAll(raw, EncodeFrame(FrameKind::kPlayerDestroyed, 2, {}));
  ASSERT_TRUE(PumpUntil([&] { return host.EnumPlayers().size() == 2; }));
  EXPECT_TRUE(a.IsOpen());
  EXPECT_EQ(Ids(host), (std::vector<u32>{1, 2}));
}

TEST_F(SessionLayerTest, AReaderThatStopsFillsOnlyItsOwnQueue) {
  SessionSettings small = LayerSettings();
  small.queueLimit = 64 * 1024;
  CSessionLayer& host = MakeHost(small);
  CSessionLayer& a = AddClient("Anne", true, small);
  AddClient("Stopped", true, small);
  ASSERT_TRUE(PumpUntil([&] { return a.EnumPlayers().size() == 3; }));
  Drain(a);
  std::unique_ptr<CSessionLayer> stopped = std::move(clients_[1]);  // no longer polled, never reads
  const std::vector<u8> big(16000, 7);
  u32 received = 0;
  for (int i = 0; i < 400; ++i) {
    ASSERT_TRUE(host.Send(big));
    PumpUntil([] { return true; }, 1);
    for (const SessionMessage& m : Drain(a)) received += m.from == 1 ? 1 : 0;
  }
  ASSERT_TRUE(PumpUntil([&] {
    for (const SessionMessage& m : Drain(a)) received += m.from == 1 ? 1 : 0;
    return received == 400;
  }));
  EXPECT_EQ(Ids(host), (std::vector<u32>{1, 2}));
  EXPECT_EQ(host.DroppedPeers(), 1u);
}

TEST_F(SessionLayerTest, GroupsHoldKnownPlayersOnceAndForgetLeavers) {
  CSessionLayer& host = MakeHost();
  AddClient("Anne");
  const int group = host.CreateGroup();
  ASSERT_EQ(group, 0);
  EXPECT_TRUE(host.AddPlayerToGroup(group, 2));
  EXPECT_FALSE(host.AddPlayerToGroup(group, 2));
  EXPECT_FALSE(host.AddPlayerToGroup(group, 9));
  EXPECT_FALSE(host.AddPlayerToGroup(10, 2));
  for (int i = 1; i < kMaxSessionGroups; ++i) EXPECT_EQ(host.CreateGroup(), i);
  EXPECT_EQ(host.CreateGroup(), -1);
  EXPECT_TRUE(host.DestroyPlayer(2));
  EXPECT_TRUE(host.GroupMembers(group)->empty());
  EXPECT_TRUE(host.DestroyGroup(group));
  EXPECT_EQ(host.GroupMembers(group), nullptr);
}

// A chat group's line from the host and from a client reaches the listed
// players alone, each once, and never its sender.
TEST_F(SessionLayerTest, APacketForSomePlayersReachesThemAlone) {
  CSessionLayer& host = MakeHost();
  CSessionLayer& a = AddClient("Anne");
  CSessionLayer& b = AddClient("Bertrand");
  CSessionLayer& c = AddClient("Catalina");
  ASSERT_TRUE(PumpUntil([&] { return a.EnumPlayers().size() == 4 && b.EnumPlayers().size() == 4; }));
  std::vector<CSessionLayer*> layers = {&host, &a, &b, &c};
  for (CSessionLayer* layer : layers) Drain(*layer);
  struct Case {
    const char* what;
    CSessionLayer* sender;
    std::vector<u32> to;
    std::vector<u32> reached;  // the local ids that get it
  };
  const Case cases[] = {
      {"host to a client", &host, {3}, {3}},
      {"client to another client", &a, {4}, {4}},
      {"client to the host and a client, one twice", &b, {1, 4, 4}, {1, 4}},
      {"client to itself and the host", &c, {4, 1}, {1}},
  };
  u32 number = 100;
  for (const Case& k : cases) {
    ASSERT_TRUE(k.sender->SendTo(Numbered(number), k.to)) << k.what;
    std::vector<u32> reached;
    PumpUntil([&] {
      for (CSessionLayer* layer : layers) {
        for (const SessionMessage& m : Drain(*layer)) {
          if (m.from == 0) continue;
          EXPECT_EQ(m.from, k.sender->LocalPlayer()) << k.what;
          EXPECT_EQ(NumberOf(m.data), number) << k.what;
          reached.push_back(layer->LocalPlayer());
        }
      }
      return false;
    }, 200);
    std::sort(reached.begin(), reached.end());
    EXPECT_EQ(reached, k.reached) << k.what;
    ++number;
  }
  EXPECT_FALSE(a.SendTo(Numbered(1), {}));
  EXPECT_FALSE(a.SendTo(Numbered(1), std::vector<u32>(17, 1)));
  EXPECT_EQ(host.DroppedPeers(), 0u);
}

// A list the host cannot read drops the peer that sent it.
TEST_F(SessionLayerTest, AMalformedListOfPlayersDropsItsSender) {
  CSessionLayer& host = MakeHost();
  CSocket raw = RawPeer();
  WriteAll(raw, EncodeFrame(FrameKind::kHello, 0, EncodeHello({LayerSettings().application, 125, LayerSettings().checksum, "Liar"})));
  ASSERT_TRUE(PumpUntil([&] { return host.EnumPlayers().size() == 2; }));
  WriteAll(raw, EncodeFrame(FrameKind::kDataTo, 2, EncodeU32(3)));
  ASSERT_TRUE(PumpUntil([&] { return host.EnumPlayers().size() == 1; }));
  EXPECT_EQ(host.DroppedPeers(), 1u);
}

// A connection that has not said hello within the limit goes, whatever it
// sends meanwhile: here the hello a byte a second.
TEST_F(SessionLayerTest, AConnectionThatDoesNotSayHelloInTimeIsClosed) {
  CSessionLayer& host = MakeHost();
  CSocket slow = RawPeer();
  ASSERT_TRUE(slow.IsOpen());
  const std::vector<u8> hello =
      EncodeFrame(FrameKind::kHello, 0, EncodeHello({LayerSettings().application, 125, LayerSettings().checksum, "Slow"}));
  for (std::size_t i = 0; i < 4; ++i) {
    WriteAll(slow, {hello[i]});
    PumpUntil([] { return false; }, 20);
    now_ += 1000;
  }
  EXPECT_EQ(host.ClosedUnwelcomed(), 0u);
  WriteAll(slow, {hello[4]});
  now_ += 1000;
  ASSERT_TRUE(PumpUntil([&] { return host.ClosedUnwelcomed() == 1; }));
  // The rest of its hello comes too late: nobody joined.
  std::vector<u8> rest(hello.begin() + 5, hello.end());
  const long n = slow.Write(rest);
  (void)n;
  PumpUntil([] { return false; }, 50);
  EXPECT_EQ(Ids(host), (std::vector<u32>{1}));
  // An honest player joins at once.
  AddClient("Anne");
  EXPECT_EQ(Ids(host), (std::vector<u32>{1, 2}));
}

// Many connections that never speak: the host keeps few of them, the
// oldest going first, and a player still joins among them.
TEST_F(SessionLayerTest, IdleConnectionsAreBoundedAndAPlayerStillJoins) {
  SessionSettings few = LayerSettings();
  few.pendingLimit = 4;
  CSessionLayer& host = MakeHost(few);
  std::vector<CSocket> idle;
  for (int i = 0; i < 40; ++i) {
    idle.push_back(RawPeer());
    ASSERT_TRUE(idle.back().IsOpen());
  }
  ASSERT_TRUE(PumpUntil([&] { return host.ClosedUnwelcomed() == 36; }));
  CSessionLayer& a = AddClient("Anne", true, few);
  EXPECT_TRUE(a.IsOpen());
  EXPECT_EQ(Ids(host), (std::vector<u32>{1, 2}));
  // The host closed the oldest: the first connections read their end.
  std::array<u8, 16> buffer;
  ASSERT_TRUE(PumpUntil([&] { return idle.front().Read(buffer) < 0; }));
  EXPECT_GE(idle.back().Read(buffer), 0);
}

TEST_F(SessionLayerTest, AClientOfOtherDataIsRefused) {
  CSessionLayer& host = MakeHost();
  SessionSettings other = LayerSettings();
  other.checksum = 0x12345679;
  CSessionLayer& stranger = AddClient("Stranger", false, other);
  EXPECT_EQ(stranger.GetJoinStatus(), CSessionLayer::JoinStatus::kRefused);
  EXPECT_EQ(stranger.Refusal(), RefuseReason::kOtherData);
  EXPECT_EQ(Ids(host), (std::vector<u32>{1}));
}

// The host passes on what its owner finds sound, in the order it came;
// what the owner refuses reaches nobody, and a player who joined after a
// packet came never gets it.
TEST_F(SessionLayerTest, OnlyWhatTheHostPassesOnReachesTheOthersInArrivalOrder) {
  CSessionLayer& host = MakeHost();
  CSessionLayer& a = AddClient("Anne");
  CSessionLayer& b = AddClient("Bertrand");
  ASSERT_TRUE(PumpUntil([&] { return a.EnumPlayers().size() == 3 && b.EnumPlayers().size() == 3; }));
  for (CSessionLayer* layer : {&host, &a, &b}) Drain(*layer);
  // Odd numbers are refused.
  refused_ = [](const SessionMessage& m) { return NumberOf(m.data) % 2 == 1; };
  for (u32 i = 0; i < 20; ++i) ASSERT_TRUE(a.Send(Numbered(i)));
  std::vector<u32> atB;
  std::vector<u32> atHost;
  ASSERT_TRUE(PumpUntil([&] {
    for (const SessionMessage& m : Drain(b)) {
      if (m.from == 2) atB.push_back(NumberOf(m.data));
    }
    for (const SessionMessage& m : Drain(host)) {
      if (m.from == 2) atHost.push_back(NumberOf(m.data));
    }
    return atHost.size() == 20 && atB.size() == 10;
  }));
  EXPECT_EQ(atB, (std::vector<u32>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18}));
  // Held at the host, a packet is not passed on to a player who joined
  // after it came.
  refused_ = nullptr;
  holdAtHost_ = true;
  ASSERT_TRUE(a.Send(Numbered(100)));
  SessionMessage held;
  ASSERT_TRUE(PumpUntil([&] { return host.Receive(held) && held.from == 2; }));
  CSessionLayer& c = AddClient("Catalina");
  ASSERT_TRUE(host.PassOn(held));
  holdAtHost_ = false;
  PumpUntil([] { return false; }, 100);
  for (const SessionMessage& m : Drain(c)) EXPECT_NE(m.from, 2u);
  bool bHeard = false;
  for (const SessionMessage& m : Drain(b)) bHeard = bHeard || (m.from == 2 && NumberOf(m.data) == 100);
  EXPECT_TRUE(bHeard);
  EXPECT_FALSE(a.PassOn(held));
}

// A probe is answered only when whole, never with more bytes than it
// carried, and so many times a second to one address.
TEST_F(SessionLayerTest, ProbesAreAnsweredOnlyWholeAndNoMoreOftenThanAllowed) {
  SessionSettings limited = LayerSettings();
  limited.probeAnswersPerSecond = 3;
  limited.probeAnswersPerSource = 2;
  CSessionLayer& host = MakeHost(limited);
  const NetEndpoint probeAddress{kLocalhost, host.Port()};
  CSocket asker = CSocket::BindUdp(0);
  CSocket other = CSocket::BindUdp(0);
  ASSERT_TRUE(asker.IsOpen() && other.IsOpen());
  const std::vector<u8> probe = EncodeProbe(limited.application);
  EXPECT_GE(probe.size(), kFrameHeaderBytes + kSessionInfoBytes);
  std::vector<u8> shortProbe = EncodeFrame(FrameKind::kProbe, 0, std::vector<u8>(limited.application.begin(), limited.application.end()));
  std::vector<u8> dirty = probe;
  dirty.back() = 1;
  for (const auto* bad : {&shortProbe, &dirty}) ASSERT_TRUE(asker.SendTo(*bad, probeAddress));
  auto answers = [&](const CSocket& socket) {
    u32 count = 0;
    std::array<u8, 512> datagram;
    std::size_t size = 0;
    NetEndpoint from;
    while (socket.ReceiveFrom(datagram, size, from)) {
      EXPECT_LE(size, probe.size());
      ++count;
    }
    return count;
  };
  PumpUntil([] { return false; }, 50);
  EXPECT_EQ(answers(asker), 0u);
  EXPECT_EQ(host.ProbesAnswered(), 0u);
  // Within one second: two answers to one address, whichever of its
  // sockets asks, and nothing more.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(asker.SendTo(probe, probeAddress));
  ASSERT_TRUE(PumpUntil([&] { return host.ProbesAnswered() == 2; }));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(other.SendTo(probe, probeAddress));
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(host.ProbesAnswered(), 2u);
  EXPECT_EQ(answers(asker), 2u);
  EXPECT_EQ(answers(other), 0u);
  // The next second answers again.
  now_ += 1000;
  ASSERT_TRUE(asker.SendTo(probe, probeAddress));
  ASSERT_TRUE(PumpUntil([&] { return host.ProbesAnswered() == 3; }));
}

}  // namespace
}  // namespace qz::os

// The session layer on 127.0.0.1 with ephemeral ports: several layers of
// one process stand for the machines, and raw sockets for misbehaving peers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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
  // Polls every layer until `done` or the bound.
  template <class F>
  bool PumpUntil(F done, int rounds = 5000) {
    for (int i = 0; i < rounds; ++i) {
      if (host_) host_->Poll();
      for (auto& c : clients_) {
        if (c) c->Poll();
      }
      if (done()) return true;
      poll(nullptr, 0, i < 50 ? 0 : 1);
    }
    return false;
  }
  static std::vector<SessionMessage> Drain(CSessionLayer& layer) {
    std::vector<SessionMessage> out;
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
  HelloBody hello{LayerSettings().application, 125, 0, "Mute"};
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
  WriteAll(raw, EncodeFrame(FrameKind::kHello, 0, EncodeHello({LayerSettings().application, 125, 0, "Liar"})));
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
  WriteAll(raw, EncodeFrame(FrameKind::kHello, 0, EncodeHello({LayerSettings().application, 125, 0, "Liar"})));
  ASSERT_TRUE(PumpUntil([&] { return host.EnumPlayers().size() == 2; }));
  WriteAll(raw, EncodeFrame(FrameKind::kDataTo, 2, EncodeU32(3)));
  ASSERT_TRUE(PumpUntil([&] { return host.EnumPlayers().size() == 1; }));
  EXPECT_EQ(host.DroppedPeers(), 1u);
}

}  // namespace
}  // namespace qz::os

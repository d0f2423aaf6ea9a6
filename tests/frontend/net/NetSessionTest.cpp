#include "frontend/net/NetSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/events/CoreEvents.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/DataPath.h"
#include "core/packets/Packet.h"
#include "core/packets/PacketBridge.h"

namespace qz {
namespace {

using Machines = std::vector<CNetSession*>;

os::SessionSettings LoopbackSettings() { return GameSessionSettings(0); }

// Polls every machine until the condition holds, for at most two seconds.
bool PumpUntil(const Machines& machines, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < until) {
    for (CNetSession* machine : machines) machine->PollReceive();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Polls every machine a hundred rounds: what was sent has arrived.
void Settle(const Machines& machines) {
  for (int i = 0; i < 100; ++i) {
    for (CNetSession* machine : machines) machine->PollReceive();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::vector<u32> DrainTypes() {
  std::vector<u32> types;
  while (auto event = GetScheduler().PopDueEvent()) types.push_back(event->GetType());
  return types;
}

bool Contains(const std::vector<u32>& types, u32 type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

std::unique_ptr<CQZEvent> Word(u32 type, u32 value) {
  auto event = std::make_unique<CPayloadEvent<CSessionWordBody>>(type, IdAll);
  event->Body().value = value;
  return event;
}

CPlayerDataBody Record(i32 index, u32 id, const char* name, i32 country, i32 count) {
  CPlayerDataBody body{};
  body.index = index;
  body.playerId = id;
  std::strncpy(body.name, name, sizeof(body.name) - 1);
  body.countryId = country;
  body.playerCount = count;
  return body;
}

// The host's session judges the players' words about themselves, as the
// installed hook does in the game.
CNetSession* judge = nullptr;

class NetSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetScheduler().Clear();
    judge = &host;
    GetPeerRequestHooks().checkOwnPlayer = [](const CQZEvent& event, const CPacketSender& from) {
      return judge->IsSendersOwn(event, from);
    };
    ASSERT_TRUE(host.HostSession("Lisbon"));
  }
  void TearDown() override {
    GetPeerRequestHooks().checkOwnPlayer = nullptr;
    GetRouterHooks().isGameRunning = nullptr;
    GetNetSessionHooks().openHostDropBox = nullptr;
    GetScheduler().Clear();
  }

  std::unique_ptr<CNetSession> Join(const char* name) {
    auto client = std::make_unique<CNetSession>(LoopbackSettings());
    EXPECT_TRUE(client->StartJoin({0x7F000001u, host.Layer().Port()}, name));
    return client;
  }

  // The host and two clients, every table complete.
  void JoinTwo(const char* first = "Anne", const char* second = "Bess") {
    a = Join(first);
    b = Join(second);
    ASSERT_TRUE(PumpUntil(All(), [&] { return a->PlayerCount() == 3 && b->PlayerCount() == 3; }));
  }

  Machines All() const {
    Machines machines{const_cast<CNetSession*>(&host)};
    if (a) machines.push_back(a.get());
    if (b) machines.push_back(b.get());
    return machines;
  }

  CNetSession host{LoopbackSettings()};
  std::unique_ptr<CNetSession> a;
  std::unique_ptr<CNetSession> b;
};

TEST_F(NetSessionTest, ThreeMachinesHoldOneTable) {
  JoinTwo();
  ASSERT_EQ(host.PlayerCount(), 3);
  const char* names[] = {"Lisbon", "Anne", "Bess"};
  for (const CNetSession* machine : All()) {
    for (i32 i = 0; i < 3; ++i) {
      EXPECT_EQ(machine->Player(i).id, host.Player(i).id);
      EXPECT_EQ(machine->Player(i).name, names[i]);
    }
  }
  EXPECT_EQ(host.LocalIndex(), 0);
  EXPECT_EQ(a->LocalIndex(), 1);
  EXPECT_EQ(b->LocalIndex(), 2);
}

TEST_F(NetSessionTest, TheHostsWordOnACountryReachesEveryTable) {
  JoinTwo();
  ASSERT_TRUE(host.SetPlayerCountry(a->LocalId(), 12));
  EXPECT_FALSE(host.SetPlayerCountry(b->LocalId(), 12));  // taken
  EXPECT_FALSE(host.SetPlayerCountry(b->LocalId(), 99));
  ASSERT_TRUE(PumpUntil(All(), [&] { return b->Player(1).country == 12; }));
  EXPECT_STREQ(b->PlayerNameForCountry(12), "Anne");
  EXPECT_EQ(b->PlayerNameForCountry(13), nullptr);
}

// Two players of one name: the one who left goes, by its id.
TEST_F(NetSessionTest, ALeaverGoesByIdAndTheLastRecordIsCleared) {
  JoinTwo("Anne", "Anne");
  const u32 stays = b->LocalId();
  a.reset();
  ASSERT_TRUE(PumpUntil(All(), [&] { return host.PlayerCount() == 2 && b->PlayerCount() == 2; }));
  for (const CNetSession* machine : {static_cast<const CNetSession*>(&host), static_cast<const CNetSession*>(b.get())}) {
    EXPECT_EQ(machine->Player(1).id, stays);
    EXPECT_EQ(machine->Player(2).id, 0u);
    EXPECT_TRUE(machine->Player(2).name.empty());
  }
  EXPECT_EQ(b->LocalIndex(), 1);
}

TEST_F(NetSessionTest, TheGameTimerWaitsForEveryPlayerStart) {
  JoinTwo();
  DrainTypes();
  for (u32 index : {0u, 2u, 7u}) {
    EXPECT_EQ(host.HandleEvent(*Word(CQZEVT_PLAYER_START, index)), kConsumed);
    EXPECT_FALSE(Contains(DrainTypes(), CQZEVT_START_GAME_TIMER)) << index;
  }
  host.HandleEvent(*Word(CQZEVT_PLAYER_START, 1));
  EXPECT_TRUE(Contains(DrainTypes(), CQZEVT_START_GAME_TIMER));
  host.HandleEvent(*Word(CQZEVT_PLAYER_START, 1));
  EXPECT_FALSE(Contains(DrainTypes(), CQZEVT_START_GAME_TIMER));
}

// The host starts once every player still connected has booted up; the
// started session takes nobody new.
TEST_F(NetSessionTest, TheHandshakeCountsOnlyPlayersStillConnected) {
  JoinTwo();
  host.BeginGameStart();
  host.SetGameStartPending(true);
  a->SetGameStartPending(true);
  a->ServiceGameStart();
  EXPECT_FALSE(a->IsGameStartPending());
  ASSERT_TRUE(PumpUntil(All(), [&] {
    while (auto event = GetScheduler().PopDueEvent()) host.HandleEvent(*event);
    return host.Player(1).present;
  }));
  host.ServiceGameStart();
  EXPECT_TRUE(host.IsGameStartPending());  // Bess has not booted up
  b.reset();
  ASSERT_TRUE(PumpUntil(All(), [&] { return host.Layer().EnumPlayers().size() == 2; }));
  DrainTypes();
  host.ServiceGameStart();
  EXPECT_FALSE(host.IsGameStartPending());
  EXPECT_TRUE(Contains(DrainTypes(), CQZEVT_GAME_STARTED));
  EXPECT_TRUE(host.Layer().JoinDisabled());
}

TEST_F(NetSessionTest, SilenceReachesTheLimitAndTheOwnRecordNeverCounts) {
  JoinTwo();
  host.BeginGameStart();
  host.HandleEvent(*Word(CQZEVT_BOOTUP_READY, a->LocalId()));
  EXPECT_FALSE(host.UpdateSilence(0, 999));
  EXPECT_EQ(host.Player(1).silence, 999);
  EXPECT_EQ(host.Player(0).silence, 0);  // the host's own
  EXPECT_EQ(host.Player(2).silence, 0);  // never booted up, not pending
  EXPECT_TRUE(host.UpdateSilence(999, 1000));
  host.OnPing(1);
  host.OnPing(9);  // no such player
  EXPECT_FALSE(host.UpdateSilence(1000, 1001));
  EXPECT_EQ(host.Player(1).silence, 1);
}

// A client that never boots up is as silent on the host as one that stopped.
TEST_F(NetSessionTest, AHandshakeSilentPastTheLimitCounts) {
  JoinTwo();
  host.BeginGameStart();
  host.SetGameStartPending(true);
  EXPECT_TRUE(host.UpdateSilence(0, 1000));
  EXPECT_EQ(host.Player(1).silence, 1000);
  EXPECT_EQ(host.Player(0).silence, 0);
  host.SetGameStartPending(false);
  host.OnPing(1);
  host.OnPing(2);
  EXPECT_FALSE(host.UpdateSilence(1000, 2000));  // nobody present, nothing pending
}

TEST_F(NetSessionTest, PlayerDataIsTakenFromTheHostAloneAndInRange) {
  JoinTwo();
  const struct {
    CPlayerDataBody body;
    bool fromHost;
  } refused[] = {
      {Record(0, 5, "Mallory", -1, 3), false}, {Record(16, 5, "Mallory", -1, 3), true},
      {Record(-1, 5, "Mallory", -1, 3), true}, {Record(0, 5, "Mallory", -1, 0), true},
      {Record(0, 5, "Mallory", -1, 17), true}, {Record(3, 5, "Mallory", -1, 3), true},
      {Record(0, 5, "Mallory", 99, 3), true},  {Record(0, 5, "Mallory", -2, 3), true},
      {Record(0, 0, "Mallory", -1, 3), true},
  };
  for (const auto& c : refused) EXPECT_FALSE(a->ApplyPlayerData(c.body, c.fromHost)) << c.body.index;
  CPlayerDataBody unended = Record(0, 5, "", -1, 3);
  std::memset(unended.name, 'x', sizeof(unended.name));
  EXPECT_FALSE(a->ApplyPlayerData(unended, true));
  EXPECT_EQ(a->Player(0).name, "Lisbon");
  EXPECT_EQ(a->PlayerCount(), 3);
}

// Bess forges the host's records and a date: Anne keeps the host's table and
// drops both.
TEST_F(NetSessionTest, AClientsForgedRecordsAndDateAreDropped) {
  JoinTwo();
  CPayloadEvent<CPlayerDataBody> forged(CQZEVT_PLAYER_DATA, IdAll);
  forged.Body().playerId = b->LocalId();
  std::strcpy(forged.Body().name, "Mallory");
  forged.Body().playerCount = 3;
  CPlainEvent date(CQZEVT_TIMER_DATE, IdAll);
  DrainTypes();
  for (const CQZEvent* event : {static_cast<const CQZEvent*>(&forged), static_cast<const CQZEvent*>(&date)}) {
    ASSERT_TRUE(b->Layer().Send(CPacketEvent::MakePacket(*event)->Message()));
  }
  GetRouterHooks().isHost = [] { return false; };
  const u32 droppedBefore = DroppedMessageCount();
  // The host drops both; nothing of them goes on to Anne.
  const u64 anneTook = a->MessagesTaken();
  ASSERT_TRUE(PumpUntil(All(), [&] { return DroppedMessageCount() >= droppedBefore + 2; }));
  Settle(All());
  EXPECT_EQ(a->MessagesTaken(), anneTook);
  GetRouterHooks().isHost = nullptr;
  EXPECT_EQ(a->Player(0).name, "Lisbon");
  EXPECT_EQ(a->Player(0).id, host.Player(0).id);
  EXPECT_TRUE(DrainTypes().empty());
}

TEST_F(NetSessionTest, APlayersWordAboutItselfMustNameTheSender) {
  JoinTwo();
  const CPacketSender anne = host.SenderOf(a->LocalId());
  EXPECT_EQ(anne.player, 1u);
  EXPECT_FALSE(anne.host);
  EXPECT_TRUE(host.SenderOf(host.LocalId()).host);
  EXPECT_EQ(host.SenderOf(77).player, 16u);
  const struct {
    u32 type;
    u32 value;
    bool own;
  } cases[] = {
      {CQZEVT_PING, 1, true},          {CQZEVT_PING, 2, false},          {CQZEVT_PLAYER_START, 1, true},
      {CQZEVT_PLAYER_START, 0, false}, {CQZEVT_PAUSE, 1, true},          {CQZEVT_BOOTUP_READY, a->LocalId(), true},
      {CQZEVT_BOOTUP_READY, 1, false}, {CQZEVT_UNNAMED_313, b->LocalId(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(host.IsSendersOwn(*Word(c.type, c.value), anne), c.own) << c.type;
  EXPECT_FALSE(host.IsSendersOwn(*Word(CQZEVT_PING, 16), host.SenderOf(77)));
}

// A country claim speaks with the host's voice only when the host sent it:
// the byte a client sets is overwritten on every machine that takes it.
TEST_F(NetSessionTest, AClaimSpeaksForTheHostOnlyWhenTheHostSentIt) {
  JoinTwo();
  DrainTypes();
  CPayloadEvent<CCountryClaimBody> forged(APPMSG_COUNTRY, IdAll);
  forged.Body().playerId = a->LocalId();
  forged.Body().countryId = 3;
  forged.Body().fromHost = 1;
  const auto packet = CPacketEvent::MakePacket(forged);
  ASSERT_NE(packet, nullptr);
  ASSERT_TRUE(a->Send(packet->Message()));
  std::vector<u8> flags;
  ASSERT_TRUE(PumpUntil(All(), [&] {
    while (auto event = GetScheduler().PopDueEvent()) {
      if (const auto* claim = BodyOf<CCountryClaimBody>(*event); claim && event->GetType() == APPMSG_COUNTRY) {
        flags.push_back(claim->fromHost);
      }
    }
    return flags.size() == 2;  // the host's copy and the other client's
  }));
  EXPECT_EQ(flags, (std::vector<u8>{0, 0}));
  flags.clear();
  host.SendPlayerInfo(b->LocalId());
  ASSERT_TRUE(PumpUntil(All(), [&] {
    while (auto event = GetScheduler().PopDueEvent()) {
      if (const auto* claim = BodyOf<CCountryClaimBody>(*event); claim && event->GetType() == APPMSG_COUNTRY) {
        flags.push_back(claim->fromHost);
      }
    }
    return flags.size() == 2;
  }));
  EXPECT_EQ(flags, (std::vector<u8>{1, 1}));
}

// A client confirms its own country only; another player's is the host's
// word and never goes out from a client.
TEST_F(NetSessionTest, AClientConfirmsItsOwnCountryAlone) {
  JoinTwo();
  Settle(All());
  DrainTypes();
  const u64 hostTook = host.MessagesTaken();
  a->SendPlayerInfo(b->LocalId());
  Settle(All());
  EXPECT_EQ(host.MessagesTaken(), hostTook);
  a->SendLocalPlayerInfo();
  ASSERT_TRUE(PumpUntil(All(), [&] { return host.MessagesTaken() > hostTook; }));
  std::vector<u32> claimed;
  while (auto event = GetScheduler().PopDueEvent()) {
    if (const auto* claim = BodyOf<CCountryClaimBody>(*event); claim && event->GetType() == APPMSG_COUNTRY) {
      claimed.push_back(claim->playerId);
    }
  }
  ASSERT_FALSE(claimed.empty());
  for (const u32 id : claimed) EXPECT_EQ(id, a->LocalId());
}

// A chat line longer than 256 bytes, or one that speaks for another player,
// goes nowhere.
TEST_F(NetSessionTest, AClientsChatEndsWithinItsLimitAndNamesItsSender) {
  JoinTwo();
  DrainTypes();
  const struct {
    std::string text;
    i32 sender;
    bool taken;
  } cases[] = {
      {"Bonjour", 1, true},
      {std::string(255, 'x'), 1, true},
      {std::string(256, 'x'), 1, false},
      {"Bonjour", 2, false},
      {"Bonjour", -1, false},
  };
  for (const auto& c : cases) {
    CChatEvent chat(c.text, c.sender, IdAll);
    host.TakeMessage(a->LocalId(), CPacketEvent::MakePacket(chat)->Message());
    EXPECT_EQ(Contains(DrainTypes(), APPMSG_CHATSTRING), c.taken) << c.text.size() << " " << c.sender;
  }
}

// The scenario goes out by name, length and the sum of its bytes.
TEST_F(NetSessionTest, TheScenarioIsAnnouncedWithItsLengthAndSum) {
  a = Join("Anne");
  ASSERT_TRUE(PumpUntil(All(), [&] { return a->PlayerCount() == 2; }));
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qz_net_scenario";
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "tiny.qzg", std::ios::binary);
    out << "AB" << static_cast<char>(0xFF);
  }
  const std::filesystem::path dataRoot = DataRoot();
  SetDataRoot(folder);
  EXPECT_FALSE(host.SendScenarioFile("missing", 7));
  const bool sent = host.SendScenarioFile("tiny", 7);
  SetDataRoot(dataRoot);
  ASSERT_TRUE(sent);
  std::unique_ptr<CQZEvent> announced;
  ASSERT_TRUE(PumpUntil(All(), [&] {
    while (auto event = GetScheduler().PopDueEvent()) {
      if (event->GetType() == APPMSG_SCENARIO) announced = std::move(event);
    }
    return announced != nullptr;
  }));
  const auto& body = static_cast<CScenarioAnnounceEvent&>(*announced).Body();
  EXPECT_EQ(body.seed, 7u);
  EXPECT_EQ(body.fileSize, 3u);
  EXPECT_EQ(body.checksum, 7u + 65u + 66u + 255u);  // as the announcement event sums, every byte unsigned
  std::filesystem::remove_all(folder);
}

int hostDropBoxes = 0;

// While a game runs a leaver keeps its record, no longer counted; a client
// whose host leaves is told, and asked whether to leave.
TEST_F(NetSessionTest, LeavingARunningGame) {
  JoinTwo();
  GetRouterHooks().isGameRunning = [] { return true; };
  GetNetSessionHooks().openHostDropBox = [] { ++hostDropBoxes; };
  host.BeginGameStart();
  host.HandleEvent(*Word(CQZEVT_BOOTUP_READY, b->LocalId()));
  ASSERT_TRUE(host.Player(2).present);
  DrainTypes();
  b.reset();
  ASSERT_TRUE(PumpUntil(All(), [&] { return !host.Player(2).present; }));
  EXPECT_EQ(host.PlayerCount(), 3);
  EXPECT_TRUE(Contains(DrainTypes(), APPMSG_CHATSTRING));
  hostDropBoxes = 0;
  host.CloseSession();
  ASSERT_TRUE(PumpUntil(All(), [&] { return hostDropBoxes == 1; }));
  EXPECT_TRUE(a->IsNetworked());
}

// A group's line goes to its members' machines alone, through the host
// when a client speaks, and shows there as any chat line does.
TEST_F(NetSessionTest, AChatGroupSpeaksToItsMembersAlone) {
  CNetSession alone(LoopbackSettings());
  alone.CreateChatGroup(3);
  alone.SendChatToGroup("nobody", 3);  // no session: no group
  EXPECT_TRUE(DrainTypes().empty());
  JoinTwo();
  Settle(All());  // the joins' records arrive
  DrainTypes();
  struct Case {
    const char* what;
    CNetSession* sender;
    CNetSession* member;
  };
  const Case cases[] = {
      {"the host to Anne", &host, a.get()},
      {"Bess to Anne, past the host", b.get(), a.get()},
      {"Anne to the host", a.get(), &host},
  };
  for (const Case& c : cases) {
    c.sender->CreateChatGroup(3);
    c.sender->AddPlayerToChatGroup(c.member->LocalId(), 3);
    const u64 before = c.member->MessagesTaken();
    c.sender->SendChatToGroup(c.what, 3);
    ASSERT_TRUE(PumpUntil(All(), [&] { return c.member->MessagesTaken() > before; })) << c.what;
    Settle(All());
    std::vector<std::unique_ptr<CQZEvent>> chats;
    while (auto event = GetScheduler().PopDueEvent()) {
      if (event->GetType() == APPMSG_CHATSTRING) chats.push_back(std::move(event));
    }
    // One machine took it: the member's, as a line for all its receivers.
    ASSERT_EQ(chats.size(), 1u) << c.what;
    EXPECT_EQ(chats[0]->GetBody()->receiver, IdAll) << c.what;
    EXPECT_EQ(static_cast<CChatEvent&>(*chats[0]).GetText(), c.what);
    EXPECT_EQ(static_cast<CChatEvent&>(*chats[0]).GetPlayerIndex(), c.sender->LocalIndex()) << c.what;
    c.sender->DestroyChatGroup(3);
  }
  host.SendChatToGroup("again", 3);
  host.SendChatToGroup("out of range", 10);
  host.CreateChatGroup(4);
  host.SendChatToGroup("an empty group", 4);
  Settle(All());
  EXPECT_FALSE(Contains(DrainTypes(), APPMSG_CHATSTRING));
}

TEST_F(NetSessionTest, ALostSessionTellsEveryReceiver) {
  a = Join("Anne");
  ASSERT_TRUE(PumpUntil(All(), [&] { return a->PlayerCount() == 2; }));
  DrainTypes();
  host.CloseSession();
  ASSERT_TRUE(PumpUntil(All(), [&] { return !a->IsOpen(); }));
  auto event = GetScheduler().PopDueEvent();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->GetType(), CQZEVT_SESSION_REMOVED);
  EXPECT_EQ(event->GetBody()->receiver, IdAll);
}

// The host judges a client's packet before it goes on: what it refuses
// reaches no other machine, and what it takes goes on in the order it came.
TEST_F(NetSessionTest, WhatTheHostRefusesReachesNoOtherClient) {
  JoinTwo();
  Settle(All());
  DrainTypes();
  const auto message = [](const CQZEvent& event) {
    const auto packet = CPacketEvent::MakePacket(event);
    const auto bytes = packet->Message();
    return std::vector<u8>(bytes.begin(), bytes.end());
  };
  CPayloadEvent<CSessionWordBody> assault(33, CObjectId{2, 3});  // a request the host has no check for here
  const struct {
    const char* what;
    std::vector<u8> bytes;
  } refused[] = {
      {"a line in Bess's name", message(CChatEvent("forged", 2, IdAll))},
      {"a line past its limit", message(CChatEvent(std::string(400, 'x'), 1, IdAll))},
      {"a ping for another player", message(*Word(CQZEVT_PING, 2))},
      {"a request the host refuses", message(assault)},
      {"the host's own date", message(CPlainEvent(CQZEVT_TIMER_DATE, IdAll))},
      {"bytes that are no packet", {1, 2, 3, 4, 5, 6, 7}},
  };
  const std::vector<u8> sound = message(CChatEvent("sound", 1, IdAll));
  const u64 bessTook = b->MessagesTaken();
  for (const auto& r : refused) ASSERT_TRUE(a->Layer().Send(r.bytes)) << r.what;
  ASSERT_TRUE(a->Layer().Send(sound));
  // A group's line that is no chat line goes to nobody either.
  const u32 bess = b->LocalId();
  ASSERT_TRUE(a->Layer().SendTo(message(*Word(CQZEVT_PING, 1)), std::span<const u32>(&bess, 1)));
  ASSERT_TRUE(PumpUntil(All(), [&] { return b->MessagesTaken() > bessTook; }));
  Settle(All());
  EXPECT_EQ(b->MessagesTaken(), bessTook + 1);
  std::vector<std::string> lines;
  while (auto event = GetScheduler().PopDueEvent()) {
    if (event->GetType() == APPMSG_CHATSTRING) lines.emplace_back(static_cast<CChatEvent&>(*event).GetText());
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"sound", "sound"}));  // the host's and Bess's
  EXPECT_TRUE(a->IsOpen());
}

// What passes goes on in the order it came, a flood of refused packets
// between the lines.
TEST_F(NetSessionTest, WhatPassesGoesOnInArrivalOrder) {
  JoinTwo();
  Settle(All());
  DrainTypes();
  const u64 bessTook = b->MessagesTaken();
  for (int i = 0; i < 50; ++i) {
    const CChatEvent line(std::to_string(i), 1, IdAll);
    ASSERT_TRUE(a->Layer().Send(CPacketEvent::MakePacket(line)->Message()));
    for (int k = 0; k < 20; ++k) {
      const CChatEvent forged("forged", 0, IdAll);
      ASSERT_TRUE(a->Layer().Send(CPacketEvent::MakePacket(forged)->Message()));
    }
  }
  ASSERT_TRUE(PumpUntil(All(), [&] { return b->MessagesTaken() >= bessTook + 50; }));
  Settle(All());
  EXPECT_EQ(b->MessagesTaken(), bessTook + 50);
  std::vector<std::string> lines;
  while (auto event = GetScheduler().PopDueEvent()) {
    if (event->GetType() == APPMSG_CHATSTRING) lines.emplace_back(static_cast<CChatEvent&>(*event).GetText());
  }
  // Every line twice: first the host's copy, then Bess's, which the host
  // passed on once it took it; each machine's copies in Anne's order.
  ASSERT_EQ(lines.size(), 100u);
  std::vector<int> seen(50, 0);
  std::vector<int> firsts;
  std::vector<int> seconds;
  for (const std::string& line : lines) {
    const int n = std::stoi(line);
    (seen[static_cast<std::size_t>(n)]++ == 0 ? firsts : seconds).push_back(n);
  }
  std::vector<int> expected(50);
  for (int i = 0; i < 50; ++i) expected[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(firsts, expected);
  EXPECT_EQ(seconds, expected);
}

}  // namespace
}  // namespace qz

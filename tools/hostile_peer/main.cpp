// hostile_peer: a scripted hostile client of a game's host, over the
// network like any other machine. It tries each class of attack in turn
// (malformed frames, forged hellos, forged lobby packets and requests,
// floods, a peer that stops reading, many idle connections) and after each
// makes an honest join, which must succeed; it checks that what the host
// refuses reaches no other player, and watches the host's memory.
//
//   hostile_peer PORT [HOST_PID]          every class; exit 1 when one fails
//   hostile_peer --idle N PORT [HOST_PID]  N idle connections held open
//                                          while an honest player joins
//   hostile_peer --in-game PORT [HOST_PID] a player of the game to come,
//                                          forging requests once it runs
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/events/EventSizes.h"
#include "core/events/EventTrust.h"
#include "core/events/EventTypes.h"
#include "frontend/net/NetSession.h"
#include "tools/hostile_peer/HostilePeer.h"

using namespace qz;
using namespace qz::hostile;

namespace {

constexpr u32 kLocalhost = 0x7F000001u;
constexpr int kPacketHeader = 4;  // the packet's length word and its two spare bytes
// What one class may leave the host holding: a few of its players' queues
// (4 MB each) and the buffers of the system's allocator.
constexpr long kMemoryGrowthKb = 48 * 1024;

bool failed = false;

void Check(bool good, const char* what) {
  std::printf("  %s: %s\n", good ? "ok" : "FAILED", what);
  std::fflush(stdout);
  failed = failed || !good;
}

// A tool's own draws: nothing of the game's state.
u32 Draw() {
  static u32 state = 0x9E3779B9u;
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

std::vector<u8> Garbage(std::size_t size) {
  std::vector<u8> out(size);
  for (u8& b : out) b = static_cast<u8>(Draw());
  return out;
}

bool HostAlive(const Target& target) { return target.hostPid == 0 || kill(target.hostPid, 0) == 0; }

void AfterClass(const Target& target, const char* name, long memoryBefore) {
  Check(HostAlive(target), "the host still runs");
  Check(HonestJoin(target), "an honest player joins after it");
  const long memory = HostMemoryKb(target);
  if (memory <= 0) return;
  std::printf("  host memory: %ld KB before %s, %ld KB after\n", memoryBefore, name, memory);
  Check(memory - memoryBefore < kMemoryGrowthKb, "the host's memory stays within its queues' bounds");
}

// Reads until the host closes the connection; false when it stays open.
bool ClosedByHost(CPeer& peer, int timeoutMs) {
  const u64 until = NowMs() + static_cast<u64>(timeoutMs);
  while (NowMs() < until) {
    if (!peer.ReadSome()) return true;
    SleepMs(5);
  }
  return false;
}

// A player welcomed by the host, or null.
std::unique_ptr<CPeer> Joined(const Target& target, std::string_view name) {
  auto peer = std::make_unique<CPeer>(target);
  if (!peer->Connect() || !peer->Hello(name, target.checksum) || !peer->AwaitWelcome(5000)) return nullptr;
  return peer;
}

// The index the host's player table gives a player id: its records arrive
// as the session's player data packets, from the host.
i32 IndexIn(const std::vector<std::vector<u8>>& data, u32 player) {
  i32 index = -1;
  for (const std::vector<u8>& message : data) {
    if (message.size() < kPacketHeader + 28) continue;
    const auto word = [&](std::size_t at) {
      return static_cast<u32>(message[at] | (message[at + 1] << 8) | (message[at + 2] << 16) | (message[at + 3] << 24));
    };
    if (word(kPacketHeader) != CQZEVT_PLAYER_DATA) continue;
    if (word(kPacketHeader + 24) == player) index = static_cast<i32>(word(kPacketHeader + 20));
  }
  return index;
}

u32 TypeOf(const std::vector<u8>& message) {
  if (message.size() < kPacketHeader + 4) return ~0u;
  return static_cast<u32>(message[4] | (message[5] << 8) | (message[6] << 16) | (message[7] << 24));
}

std::vector<u8> WordPayload(u32 value) {
  std::vector<u8> out;
  PutU32(out, value);
  return out;
}

// Every request and notice a client could send, each with random bodies of
// its size and of a wrong size; returns the packets sent.
std::vector<std::vector<u8>> SendForgedRequests(CPeer& forger) {
  std::vector<std::vector<u8>> forged;
  for (u32 type = 0; type < kEventTypeCount; ++type) {
    const TrustRule rule = GetTrustRule(type);
    if (rule == TrustRule::kAnyPlayer || rule == TrustRule::kOwnPlayer) continue;
    const u16 size = FixedBodySize(type);
    for (const std::size_t payload : {std::size_t{size > kEventHeadSize ? size - kEventHeadSize : 0u}, std::size_t{3}}) {
      for (int round = 0; round < 3; ++round) {
        forged.push_back(Packet(type, Draw() % 12, Draw() % 2000, Garbage(payload)));
        forger.Write(os::EncodeFrame(os::FrameKind::kData, forger.Player(), forged.back()));
      }
    }
    forger.ReadSome();
  }
  return forged;
}

void MalformedFrames(const Target& target) {
  std::printf("class: malformed frames\n");
  const long before = HostMemoryKb(target);
  std::vector<std::vector<u8>> cases = {
      Garbage(64),
      {0x21, 0x40, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},  // longer than any frame
      {0, 0, 0, 0, 77, 0, 0, 0, 0, 0, 0, 0},       // an unknown kind
      {0, 0, 0, 0, 7, 0, 1, 0, 0, 0, 0, 0},        // the reserved field set
      os::EncodeFrame(os::FrameKind::kData, 0, Garbage(40)),
      os::EncodeFrame(os::FrameKind::kKeepAlive, 0, {}),
      os::EncodeFrame(os::FrameKind::kHello, 0, Garbage(20)),
  };
  bool allClosed = true;
  for (const auto& bytes : cases) {
    CPeer peer(target);
    if (!peer.Connect()) continue;
    peer.Write(bytes);
    allClosed = ClosedByHost(peer, 3000) && allClosed;
  }
  Check(allClosed, "each malformed connection is closed at once");
  // A hello a byte a second: closed within a few seconds all the same.
  CPeer slow(target);
  const std::vector<u8> hello =
      os::EncodeFrame(os::FrameKind::kHello, 0, os::EncodeHello({target.application, target.version, target.checksum, "Slow"}));
  bool closed = false;
  const u64 began = NowMs();
  if (slow.Connect()) {
    for (std::size_t i = 0; i < hello.size() && !closed; ++i) {
      closed = !slow.Write({&hello[i], 1}) || ClosedByHost(slow, 1000);
    }
  }
  Check(closed && NowMs() - began < 10000, "a hello that takes too long is cut off");
  AfterClass(target, "the malformed frames", before);
}

void ForgedHellos(const Target& target) {
  std::printf("class: forged hellos\n");
  const long before = HostMemoryKb(target);
  struct Case {
    const char* what;
    os::ApplicationId application;
    u32 version;
    u32 checksum;
    u32 reason;
  };
  os::ApplicationId other = target.application;
  other[0] ^= 0xFF;
  const Case cases[] = {
      {"another application", other, target.version, target.checksum, 1},
      {"another version", target.application, target.version + 1, target.checksum, 1},
      {"other data", target.application, target.version, target.checksum ^ 0x5A5A5A5Au, 4},
  };
  for (const Case& c : cases) {
    CPeer peer(target);
    std::optional<u32> refusal;
    const bool welcomed = peer.Connect() &&
                          peer.Write(os::EncodeFrame(os::FrameKind::kHello, 0,
                                                     os::EncodeHello({c.application, c.version, c.checksum, "Forger"}))) &&
                          peer.AwaitWelcome(3000, &refusal);
    Check(!welcomed && refusal == c.reason, c.what);
  }
  // A name that never ends, and a second hello once welcomed.
  std::vector<u8> endless = os::EncodeHello({target.application, target.version, target.checksum, ""});
  std::fill(endless.end() - static_cast<std::ptrdiff_t>(os::kSessionNameBytes), endless.end(), 'A');
  CPeer unnamed(target);
  Check(unnamed.Connect() && unnamed.Write(os::EncodeFrame(os::FrameKind::kHello, 0, endless)) && !unnamed.AwaitWelcome(3000) &&
            unnamed.Closed(),
        "a name without its end");
  auto twice = Joined(target, "Twice");
  Check(twice && twice->Hello("Twice", target.checksum) && ClosedByHost(*twice, 3000), "a second hello drops its player");
  AfterClass(target, "the forged hellos", before);
}

// Every packet a client may not send, or may send only of itself, forged:
// the host refuses them, and the other player hears none of them; a sound
// chat line sent behind them reaches it, alone.
void LobbyForgeries(const Target& target) {
  std::printf("class: lobby and file-transfer forgeries, relay order\n");
  const long before = HostMemoryKb(target);
  auto forger = Joined(target, "Forger");
  auto witness = Joined(target, "Witness");
  if (!forger || !witness) return Check(false, "two players join");
  SleepMs(300);
  const i32 own = IndexIn(forger->TakeData(), forger->Player());
  witness->TakeData();
  Check(own >= 0, "the forger learns its index from the host's records");
  std::vector<u8> claim;  // a country claim for the host's player
  PutU32(claim, 1);
  PutU32(claim, 5);
  claim.push_back(1);
  claim.resize(12, 0);
  std::vector<u8> record(88, 0);  // a player record, which only the host sends
  std::vector<u8> ownIndex;
  PutU32(ownIndex, static_cast<u32>(own + 1));
  const std::vector<std::vector<u8>> forged = {
      Packet(CQZEVT_PLAYER_DATA, 0xFFFF, 0xFFFFFFFFu, record),
      Packet(APPMSG_COUNTRY, 0xFFFF, 0xFFFFFFFFu, claim),
      Packet(APPMSG_LOADGAME, 0xFFFF, 0xFFFFFFFFu, {}),
      Packet(APPMSG_SCENARIO, 0xFFFF, 0xFFFFFFFFu, Garbage(140)),
      Packet(CQZEVT_UNNAMED_310, 0xFFFF, 0xFFFFFFFFu, ownIndex),
      Packet(CQZEVT_UNNAMED_313, 0xFFFF, 0xFFFFFFFFu, Garbage(16)),
      Packet(CQZEVT_BOOTUP_READY, 0xFFFF, 0xFFFFFFFFu, std::vector<u8>{1, 0, 0, 0}),
      Packet(CQZEVT_PING, 0xFFFF, 0xFFFFFFFFu, ownIndex),
      Packet(CQZEVT_TIMER_DATE, 0xFFFF, 0xFFFFFFFFu, std::vector<u8>{10, 0, 0, 0}),
      ChatLine(own + 1, "a line in another player's name"),
      ChatLine(own, std::string(2000, 'x')),
      Garbage(7),
  };
  for (const auto& packet : forged) forger->Write(os::EncodeFrame(os::FrameKind::kData, forger->Player(), packet));
  const std::vector<u8> marker = ChatLine(own, "the forger's own line");
  forger->Write(os::EncodeFrame(os::FrameKind::kData, forger->Player(), marker));
  std::vector<std::vector<u8>> heard;
  const u64 until = NowMs() + 3000;
  while (NowMs() < until) {
    for (auto& m : witness->TakeData()) heard.push_back(std::move(m));
    SleepMs(10);
  }
  std::vector<std::vector<u8>> fromForger;
  for (const auto& m : heard) {
    for (const auto& f : forged) {
      if (m == f) fromForger.push_back(m);
    }
  }
  bool markerHeard = false;
  for (const auto& m : heard) markerHeard = markerHeard || m == marker;
  Check(fromForger.empty(), "no refused packet reaches the other player");
  Check(markerHeard, "the sound line behind them does");
  Check(!forger->Closed(), "the forger's connection stays (its packets are dropped, not it)");
  AfterClass(target, "the lobby forgeries", before);
}

// Every request and notice a client could send, with bodies of their size
// and random content, and of wrong sizes.
void ForgedRequests(const Target& target) {
  std::printf("class: forged requests\n");
  const long before = HostMemoryKb(target);
  auto forger = Joined(target, "Requester");
  auto witness = Joined(target, "Witness");
  if (!forger || !witness) return Check(false, "two players join");
  const std::vector<std::vector<u8>> forged = SendForgedRequests(*forger);
  const auto sent = static_cast<u32>(forged.size());
  SleepMs(1500);
  u32 reached = 0;
  for (const auto& m : witness->TakeData()) {
    for (const auto& f : forged) reached += m == f ? 1 : 0;
  }
  std::printf("  %u forged requests sent\n", sent);
  Check(reached == 0, "none reaches the other player as it was sent");
  AfterClass(target, "the forged requests", before);
}

// Refused packets as fast as the host takes them, then sound chat lines:
// the other player hears none of the first, and the host's memory stays.
void Floods(const Target& target) {
  std::printf("class: floods\n");
  const long before = HostMemoryKb(target);
  auto flooder = Joined(target, "Flooder");
  auto witness = Joined(target, "Witness");
  if (!flooder || !witness) return Check(false, "two players join");
  SleepMs(300);
  const i32 own = IndexIn(flooder->TakeData(), flooder->Player());
  const std::vector<u8> refused = os::EncodeFrame(os::FrameKind::kData, flooder->Player(), ChatLine(own + 1, "forged"));
  std::vector<u8> burst;
  for (int i = 0; i < 1000; ++i) burst.insert(burst.end(), refused.begin(), refused.end());
  u64 heardFrames = 0;
  long peak = 0;
  for (int i = 0; i < 100; ++i) {
    if (!flooder->Write(burst)) break;
    heardFrames += witness->TakeDataFrom(flooder->Player()).size();
    flooder->ReadSome();
    peak = std::max(peak, HostMemoryKb(target));
  }
  SleepMs(500);
  heardFrames += witness->TakeDataFrom(flooder->Player()).size();
  std::printf("  100000 refused frames sent; the other player heard %llu of the flooder's; peak host memory %ld KB\n",
              static_cast<unsigned long long>(heardFrames), peak);
  Check(heardFrames == 0, "a refused flood reaches nobody");
  // Frames of a kind a player may not send at all: the flooder is dropped.
  CPeer keepAlive(target);
  if (keepAlive.Connect()) {
    std::vector<u8> junk;
    for (int i = 0; i < 50000; ++i) {
      const auto frame = os::EncodeFrame(os::FrameKind::kKeepAlive, 0, {});
      junk.insert(junk.end(), frame.begin(), frame.end());
    }
    keepAlive.Write(junk);
    Check(ClosedByHost(keepAlive, 3000), "frames before a hello close the connection at once");
  }
  AfterClass(target, "the floods", before);
}

// A player that never reads while another's sound lines are passed on to
// it: its queue fills to the limit and it is dropped, nobody else.
void StoppedReader(const Target& target) {
  std::printf("class: a peer that stops reading\n");
  const long before = HostMemoryKb(target);
  auto stopped = Joined(target, "Stopped");
  auto talker = Joined(target, "Talker");
  if (!stopped || !talker) return Check(false, "two players join");
  SleepMs(300);
  const i32 own = IndexIn(talker->TakeData(), talker->Player());
  const std::vector<u8> line = os::EncodeFrame(os::FrameKind::kData, talker->Player(), ChatLine(own, std::string(240, 'y')));
  std::vector<u8> burst;
  for (int i = 0; i < 200; ++i) burst.insert(burst.end(), line.begin(), line.end());
  // More than the host keeps for one player and the system's buffers hold.
  long peak = 0;
  std::size_t written = 0;
  const u64 until = NowMs() + 30000;
  while (written < (48u << 20) && NowMs() < until && !talker->Closed()) {
    if (!talker->Write(burst)) break;
    written += burst.size();
    talker->TakeData();
    peak = std::max(peak, HostMemoryKb(target));
  }
  std::printf("  %zu KB of sound lines sent; peak host memory %ld KB\n", written >> 10, peak);
  Check(ClosedByHost(*stopped, 20000), "the host drops the player that stopped reading");
  Check(!talker->Closed(), "and keeps the one that talked");
  AfterClass(target, "the stopped reader", before);
}

// Connections that never say a word, as many as asked (bounded by this
// process's files): an honest player joins while they are open.
bool IdleConnections(const Target& target, int count) {
  std::printf("class: %d idle connections\n", count);
  const long before = HostMemoryKb(target);
  std::vector<os::CSocket> idle;
  for (int i = 0; i < count; ++i) {
    os::CSocket socket = os::CSocket::ConnectTcp(target.host, 3000);
    if (!socket.IsOpen()) break;
    idle.push_back(std::move(socket));
  }
  std::printf("  %zu idle connections open; the host holds %ld files\n", idle.size(), HostDescriptors(target));
  const u64 began = NowMs();
  const bool joined = HonestJoin(target);
  std::printf("  an honest join while they are open: %s after %llu ms\n", joined ? "welcomed" : "NOT welcomed",
              static_cast<unsigned long long>(NowMs() - began));
  Check(joined, "an honest player joins among idle connections");
  Check(HostAlive(target), "the host still runs");
  const long memory = HostMemoryKb(target);
  if (memory > 0) std::printf("  host memory: %ld KB before, %ld KB with them open\n", before, memory);
  return joined;
}

// The countries of the host's player records, by player id.
void ReadCountries(const std::vector<std::vector<u8>>& data, std::vector<std::pair<u32, i32>>& countries) {
  for (const std::vector<u8>& m : data) {
    if (TypeOf(m) != CQZEVT_PLAYER_DATA || m.size() < kPacketHeader + 104) continue;
    const auto word = [&](std::size_t at) {
      return static_cast<u32>(m[at] | (m[at + 1] << 8) | (m[at + 2] << 16) | (m[at + 3] << 24));
    };
    const u32 id = word(kPacketHeader + 24);
    const i32 country = static_cast<i32>(word(kPacketHeader + 100));
    std::erase_if(countries, [id](const auto& c) { return c.first == id; });
    countries.emplace_back(id, country);
  }
}

// A player of the running game: it joins the lobby, claims a country the
// others left once the real client has claimed its own, boots up and
// starts with the others, pings as a machine does, and once the game's
// time runs sends every request forged, then leaves. The game goes on for
// the others (the script checks that host and client agree).
bool InGame(const Target& target) {
  std::printf("class: forged requests in a running game\n");
  auto spy = Joined(target, "Spy");
  if (!spy) {
    Check(false, "a player joins the lobby");
    return false;
  }
  std::printf("  joined the lobby; waiting for the game\n");
  std::fflush(stdout);
  bool loading = false;
  bool started = false;
  bool timer = false;
  i32 own = -1;
  u64 lastWord = 0;
  const u64 until = NowMs() + 240000;
  std::vector<std::pair<u32, i32>> countries;
  i32 claim = 0;
  while (!timer && NowMs() < until && !spy->Closed()) {
    const auto fromHost = spy->TakeDataFrom(1);
    ReadCountries(fromHost, countries);
    for (const auto& m : fromHost) {
      const i32 index = IndexIn({m}, spy->Player());
      if (index >= 0) own = index;
      loading = loading || TypeOf(m) == APPMSG_LOADGAME;
      started = started || TypeOf(m) == CQZEVT_GAME_STARTED;
      timer = timer || TypeOf(m) == CQZEVT_START_GAME_TIMER;
    }
    if (NowMs() - lastWord >= 200 && own >= 0) {
      lastWord = NowMs();
      // Once every other player holds a country, claim the next free one
      // until the host grants one.
      const bool othersChose = countries.size() >= 3 && std::all_of(countries.begin(), countries.end(), [&](const auto& c) {
                                 return c.first == spy->Player() || c.second >= 0;
                               });
      const bool mine = std::any_of(countries.begin(), countries.end(),
                                    [&](const auto& c) { return c.first == spy->Player() && c.second >= 0; });
      if (othersChose && !mine && !loading && claim < 98) {
        ++claim;
        while (std::any_of(countries.begin(), countries.end(), [&](const auto& c) { return c.second == claim; })) ++claim;
        std::vector<u8> body;
        PutU32(body, spy->Player());
        PutU32(body, static_cast<u32>(claim));
        body.resize(12, 0);
        spy->Write(os::EncodeFrame(os::FrameKind::kData, spy->Player(), Packet(APPMSG_COUNTRY, 0xFFFF, 0xFFFFFFFFu, body)));
      }
      spy->Write(os::EncodeFrame(os::FrameKind::kData, spy->Player(),
                                 Packet(CQZEVT_PING, 8, 1, WordPayload(static_cast<u32>(own)))));
      if (loading) {
        spy->Write(os::EncodeFrame(os::FrameKind::kData, spy->Player(),
                                   Packet(CQZEVT_BOOTUP_READY, 0xFFFF, 0xFFFFFFFFu, WordPayload(spy->Player()))));
      }
      if (started) {
        spy->Write(os::EncodeFrame(os::FrameKind::kData, spy->Player(),
                                   Packet(CQZEVT_PLAYER_START, 0xFFFF, 0xFFFFFFFFu, WordPayload(static_cast<u32>(own)))));
      }
    }
    SleepMs(5);
  }
  Check(timer, "the game starts with the forger among its players");
  if (!timer) return false;
  std::optional<u32> refusal;
  CPeer late(target);
  const bool answered = late.Connect() && late.Hello("Late", target.checksum) && !late.AwaitWelcome(5000, &refusal) &&
                        refusal == static_cast<u32>(os::RefuseReason::kJoinDisabled);
  Check(answered, "a join during the game is refused at once: the game has started");
  // The host plays its days meanwhile and may be done before the last
  // round: its own end is the script's to judge.
  u32 sent = 0;
  for (int round = 0; round < 5 && HostAlive(target) && !spy->Closed(); ++round) {
    sent += static_cast<u32>(SendForgedRequests(*spy).size());
    spy->Write(os::EncodeFrame(os::FrameKind::kData, spy->Player(),
                               Packet(CQZEVT_PING, 8, 1, WordPayload(static_cast<u32>(own)))));
    SleepMs(100);
  }
  std::printf("  %u forged requests sent while the game ran\n", sent);
  return !failed;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  int first = 1;
  int idle = 0;
  bool inGame = false;
  if (argc > 2 && std::string_view(argv[1]) == "--idle") {
    idle = std::atoi(argv[2]);
    first = 3;
  } else if (argc > 1 && std::string_view(argv[1]) == "--in-game") {
    inGame = true;
    first = 2;
  }
  if (argc <= first) {
    std::fprintf(stderr, "usage: hostile_peer [--idle N | --in-game] PORT [HOST_PID]\n");
    return 2;
  }
  Target target;
  target.host = {kLocalhost, static_cast<u16>(std::atoi(argv[first]))};
  target.application = GameSessionSettings().application;
  if (argc > first + 1) target.hostPid = std::atoi(argv[first + 1]);
  if (!AskHost(target)) {
    std::fprintf(stderr, "hostile_peer: the host does not answer its discovery probe\n");
    return 1;
  }
  std::printf("host at port %u: data checksum %08x, version %u\n", target.host.port, target.checksum, target.version);
  if (inGame) return InGame(target) ? 0 : 1;
  Check(HonestJoin(target), "an honest player joins before anything");
  if (idle > 0) return IdleConnections(target, idle) && !failed ? 0 : 1;
  MalformedFrames(target);
  ForgedHellos(target);
  LobbyForgeries(target);
  ForgedRequests(target);
  Floods(target);
  StoppedReader(target);
  IdleConnections(target, 200);
  std::printf(failed ? "hostile_peer: FAILED\n" : "hostile_peer: every class refused, every honest join welcomed\n");
  return failed ? 1 : 0;
}

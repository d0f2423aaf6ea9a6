// The lobbies' network work over loopback, every machine in one process and
// served in turn as its front-end frame serves it: what arrived is read,
// handled, and what that sent leaves at the frame's end. 16 players
// joining until every machine's table agrees with the host's, and a 1 MB
// scenario sent to one and to seven clients at once, chunk by acknowledged
// chunk. Each reports the frames it took (the counter "frames").
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ProcessFolder.h"
#include "core/events/Scheduler.h"
#include "core/files/DataPath.h"
#include "core/packets/Packet.h"
#include "core/packets/PacketBridge.h"
#include "frontend/lobby/ScenarioTransfer.h"
#include "frontend/net/NetSession.h"

namespace {

using namespace qz;

constexpr int kFrameLimit = 100000;

struct Machines {
  CNetSession host{GameSessionSettings(0)};
  std::vector<std::unique_ptr<CNetSession>> clients;

  bool Open(int clientCount) {
    if (!host.HostSession("host")) return false;
    for (int i = 0; i < clientCount; ++i) {
      clients.push_back(std::make_unique<CNetSession>(GameSessionSettings(0)));
      if (!clients.back()->StartJoin({0x7F000001u, host.Layer().Port()}, "player" + std::to_string(i))) return false;
    }
    return true;
  }
  void Frame() {
    host.PollReceive();
    for (auto& client : clients) client->PollReceive();
    GetScheduler().Clear();
  }
  bool TablesAgree() const {
    const i32 count = static_cast<i32>(clients.size()) + 1;
    if (host.PlayerCount() != count) return false;
    for (const auto& client : clients) {
      if (client->PlayerCount() != count) return false;
      for (i32 i = 0; i < count; ++i) {
        if (client->Player(i).id != host.Player(i).id) return false;
      }
    }
    return true;
  }
};

void BM_SixteenPlayersJoin(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    Machines machines;
    if (!machines.Open(15)) {
      state.SkipWithError("no loopback session");
      return;
    }
    frames = 0;
    while (!machines.TablesAgree() && frames < kFrameLimit) {
      machines.Frame();
      ++frames;
    }
    if (frames >= kFrameLimit) state.SkipWithError("the tables never agreed");
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_SixteenPlayersJoin)->Unit(benchmark::kMillisecond);

// The machine whose lobby is sending now: the lobbies' one send goes out
// through its session.
CNetSession* sending = nullptr;

void SendThroughSession(std::unique_ptr<CQZEvent> event) {
  if (const auto packet = CPacketEvent::MakePacket(*event); packet && sending) sending->Send(packet->Message());
}

// Everything that reached one machine, as events.
std::vector<std::unique_ptr<CQZEvent>> Arrived(CNetSession& machine) {
  std::vector<std::unique_ptr<CQZEvent>> events;
  machine.Layer().Poll();
  os::SessionMessage message;
  while (machine.Layer().Receive(message)) {
    if (message.from == 0) continue;
    const auto packet = CPacketEvent::CopyFromMessage(message.data);
    if (auto event = packet ? CreateEventFromPacket(*packet) : nullptr) events.push_back(std::move(event));
  }
  return events;
}

void BM_OneMegabyteToClients(benchmark::State& state) {
  const int clientCount = static_cast<int>(state.range(0));
  const std::filesystem::path folder =
      bench::ProcessFolder("qz-bench-lobby-" + std::to_string(clientCount));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "scenarios");
  std::ofstream(folder / "scenarios" / "bench.qzg", std::ios::binary) << std::string(1u << 20, 'q');
  const std::filesystem::path previous = UserRoot();
  SetUserRoot(folder);
  const u32 sum = 0 + (1u << 20) * static_cast<u32>('q');
  SetLobbySend(&SendThroughSession);
  int frames = 0;
  for (auto _ : state) {
    Machines machines;
    if (!machines.Open(clientCount)) {
      state.SkipWithError("no loopback session");
      break;
    }
    while (!machines.TablesAgree()) machines.Frame();
    std::vector<std::unique_ptr<CScenarioFileSender>> senders;
    std::vector<std::unique_ptr<CScenarioFileReceiver>> receivers;
    for (int i = 0; i < clientCount; ++i) {
      CNetSession& client = *machines.clients[static_cast<std::size_t>(i)];
      receivers.push_back(std::make_unique<CScenarioFileReceiver>());
      receivers.back()->SetLocalId(client.LocalId());
      receivers.back()->Expect("scenarios\\copy" + std::to_string(i), 1u << 20, sum, 0);
      sending = &machines.host;
      senders.push_back(std::make_unique<CScenarioFileSender>("scenarios\\bench", client.LocalId()));
    }
    frames = 0;
    auto done = [&] {
      for (const auto& receiver : receivers) {
        if (receiver->Completed() == 0) return false;
      }
      return true;
    };
    while (!done() && frames < kFrameLimit) {
      ++frames;
      sending = &machines.host;
      for (const auto& event : Arrived(machines.host)) {
        for (auto& sender : senders) {
          if (sender && sender->HandleEvent(*event) == kRemoveAndDelete) sender.reset();
        }
      }
      machines.host.FlushSends();
      for (int i = 0; i < clientCount; ++i) {
        sending = machines.clients[static_cast<std::size_t>(i)].get();
        for (const auto& event : Arrived(*sending)) receivers[static_cast<std::size_t>(i)]->HandleEvent(*event);
        sending->FlushSends();
      }
      GetScheduler().Clear();
    }
    if (frames >= kFrameLimit) state.SkipWithError("the file never arrived");
    // Each chunk is answered within the frame after it: 64 chunks of a
    // megabyte must not take more than 140 frames.
    if (frames > 140) state.SkipWithError("the transfer took more than 140 frames");
  }
  state.counters["frames"] = frames;
  SetLobbySend(nullptr);
  sending = nullptr;
  SetUserRoot(previous);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OneMegabyteToClients)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace

// The session layer over loopback: a host and one client in one process,
// polled in turn as two machines' main loops would poll them.
#include <benchmark/benchmark.h>

#include <poll.h>

#include <memory>
#include <vector>

#include "os/net/SessionLayer.h"

namespace {

using namespace qz::os;

SessionSettings BenchSettings() {
  SessionSettings s;
  s.application[0] = 'B';
  s.version = 125;
  s.port = 0;
  return s;
}

struct LoopbackPair {
  CSessionLayer host{BenchSettings()};
  CSessionLayer client{BenchSettings()};
  bool Open() {
    if (!host.Host("bench") || host.CreatePlayer("host") == 0) return false;
    if (!client.Join({0x7F000001u, host.Port()}, "client", 1000)) return false;
    for (int i = 0; i < 10000 && !client.IsOpen(); ++i) {
      host.Poll();
      client.Poll();
      poll(nullptr, 0, 0);
    }
    return client.IsOpen();
  }
  void Pump() {
    host.Poll();
    client.Poll();
  }
};

// 10,000 packets of 28 to 90 bytes from the client to the host, until the
// last has arrived.
void BM_TenThousandSmallPackets(benchmark::State& state) {
  LoopbackPair pair;
  if (!pair.Open()) {
    state.SkipWithError("no loopback session");
    return;
  }
  std::vector<std::vector<u8>> packets;
  for (int i = 0; i < 10000; ++i) packets.emplace_back(28 + (i * 7) % 63, static_cast<u8>(i));
  SessionMessage message;
  for (auto _ : state) {
    int received = 0;
    for (const auto& packet : packets) pair.client.Send(packet);
    while (received < 10000) {
      pair.Pump();
      while (pair.host.Receive(message)) received += message.from != 0 ? 1 : 0;
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandSmallPackets)->Unit(benchmark::kMillisecond);

// One packet from the client to the host and one back.
void BM_RoundTrip(benchmark::State& state) {
  LoopbackPair pair;
  if (!pair.Open()) {
    state.SkipWithError("no loopback session");
    return;
  }
  const std::vector<u8> packet(40, 1);
  SessionMessage message;
  while (pair.client.Receive(message)) {
  }
  for (auto _ : state) {
    pair.client.Send(packet);
    bool back = false;
    while (!back) {
      pair.Pump();
      while (pair.host.Receive(message)) {
        if (message.from != 0) pair.host.Send(packet);
      }
      while (pair.client.Receive(message)) back = back || message.from != 0;
    }
  }
}
BENCHMARK(BM_RoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

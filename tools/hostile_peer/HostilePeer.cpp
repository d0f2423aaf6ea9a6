#include "tools/hostile_peer/HostilePeer.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "core/events/CoreEvents.h"
#include "core/objects/ObjectId.h"
#include "core/packets/Packet.h"

namespace qz::hostile {

u64 NowMs() {
  return static_cast<u64>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void PutU32(std::vector<u8>& out, u32 value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<u8>(value >> (8 * i)));
}

bool CPeer::Connect() {
  socket_ = os::CSocket::ConnectTcp(target_.host, 3000);
  return socket_.IsOpen();
}

// Writes everything, waiting for room a while; false when the host closed
// the connection or never made room.
bool CPeer::Write(std::span<const u8> bytes) {
  const u64 until = NowMs() + 3000;
  while (!bytes.empty()) {
    const long n = socket_.Write(bytes);
    if (n < 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
    if (n == 0) {
      if (NowMs() > until) return false;
      SleepMs(1);
    }
  }
  return true;
}

bool CPeer::Hello(std::string_view name, u32 checksum) {
  const os::HelloBody hello{target_.application, target_.version, checksum, std::string(name)};
  return Write(os::EncodeFrame(os::FrameKind::kHello, 0, os::EncodeHello(hello)));
}

bool CPeer::ReadSome() {
  std::array<u8, 16384> chunk;
  for (int i = 0; i < 64; ++i) {
    const long n = socket_.Read(chunk);
    if (n < 0) {
      closed_ = true;
      break;
    }
    if (n == 0) break;
    reader_.Append(std::span<const u8>(chunk.data(), static_cast<std::size_t>(n)));
  }
  os::FrameHeader header;
  std::vector<u8> payload;
  while (reader_.Next(header, payload) == os::CFrameReader::Status::kFrame) {
    if (header.kind == os::FrameKind::kWelcome) {
      if (const auto welcome = os::DecodeWelcome(payload)) player_ = welcome->playerId;
    } else if (header.kind == os::FrameKind::kRefuse) {
      data_.push_back({0xFF, 0xFF});
      data_.push_back(payload);
      senders_.insert(senders_.end(), 2, 0);
    } else if (header.kind == os::FrameKind::kData) {
      data_.push_back(payload);
      senders_.push_back(header.player);
    }
  }
  return !closed_;
}

bool CPeer::AwaitWelcome(int timeoutMs, std::optional<u32>* refusal) {
  const u64 until = NowMs() + static_cast<u64>(timeoutMs);
  while (NowMs() < until) {
    const bool open = ReadSome();
    if (player_ != 0) return true;
    for (std::size_t i = 0; i + 1 < data_.size(); ++i) {
      if (data_[i] == std::vector<u8>{0xFF, 0xFF} && refusal) {
        if (const auto reason = os::DecodeU32(data_[i + 1])) *refusal = *reason;
      }
    }
    if (!open) return false;
    SleepMs(2);
  }
  return false;
}

std::vector<std::vector<u8>> CPeer::TakeData() {
  ReadSome();
  senders_.clear();
  return std::exchange(data_, {});
}

std::vector<std::vector<u8>> CPeer::TakeDataFrom(u32 sender) {
  ReadSome();
  std::vector<std::vector<u8>> taken;
  for (std::size_t i = 0; i < data_.size(); ++i) {
    if (senders_[i] == sender) taken.push_back(std::move(data_[i]));
  }
  data_.clear();
  senders_.clear();
  return taken;
}

bool AskHost(Target& target) {
  os::CSocket socket = os::CSocket::BindUdp(0);
  if (!socket.IsOpen()) return false;
  const std::vector<u8> probe = os::EncodeProbe(target.application);
  for (int attempt = 0; attempt < 50; ++attempt) {
    socket.SendTo(probe, target.host);
    for (int i = 0; i < 100; ++i) {
      std::array<u8, 512> datagram;
      std::size_t size = 0;
      os::NetEndpoint from;
      if (socket.ReceiveFrom(datagram, size, from)) {
        const auto info = os::DecodeSessionInfo(std::span<const u8>(datagram.data(), size).subspan(os::kFrameHeaderBytes));
        if (!info || size < os::kFrameHeaderBytes) continue;
        target.checksum = info->checksum;
        target.version = info->version;
        return true;
      }
      SleepMs(5);
    }
  }
  return false;
}

bool HonestJoin(const Target& target) {
  CPeer peer(target);
  if (!peer.Connect() || !peer.Hello("Honest", target.checksum)) return false;
  return peer.AwaitWelcome(5000);
}

long HostMemoryKb(const Target& target) {
  if (target.hostPid == 0) return 0;
  std::ifstream status("/proc/" + std::to_string(target.hostPid) + "/status");
  std::string word;
  while (status >> word) {
    if (word == "VmRSS:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
  }
  return 0;
}

long HostDescriptors(const Target& target) {
  if (target.hostPid == 0) return -1;
  std::error_code error;
  long count = 0;
  for (std::filesystem::directory_iterator it("/proc/" + std::to_string(target.hostPid) + "/fd", error), end;
       !error && it != end; it.increment(error)) {
    ++count;
  }
  return error ? -1 : count;
}

std::vector<u8> Packet(u32 type, u32 receiverKind, u32 receiverId, std::span<const u8> payload) {
  CObjectId receiver;
  receiver.kind = static_cast<u16>(receiverKind);
  receiver.id = receiverId;
  CFixedBodyEvent event(type, receiver, static_cast<u32>(kEventHeadSize + payload.size()));
  std::copy(payload.begin(), payload.end(), reinterpret_cast<u8*>(event.GetBody()) + kEventHeadSize);
  const auto packet = CPacketEvent::MakePacket(event);
  if (!packet) return {};
  const auto message = packet->Message();
  return {message.begin(), message.end()};
}

std::vector<u8> ChatLine(i32 playerIndex, std::string_view text) {
  const CChatEvent chat(text, playerIndex, IdAll);
  const auto packet = CPacketEvent::MakePacket(chat);
  if (!packet) return {};
  const auto message = packet->Message();
  return {message.begin(), message.end()};
}

}  // namespace qz::hostile

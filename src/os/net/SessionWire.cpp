#include "os/net/SessionWire.h"

#include <algorithm>
#include <cstring>

namespace qz::os {
namespace {

void PutU16(std::vector<u8>& out, u16 v) {
  out.push_back(static_cast<u8>(v));
  out.push_back(static_cast<u8>(v >> 8));
}

void PutU32(std::vector<u8>& out, u32 v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<u8>(v >> (8 * i)));
}

u16 GetU16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }

u32 GetU32(const u8* p) {
  return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
         (static_cast<u32>(p[3]) << 24);
}

// A name in a fixed field: at most 63 characters, the rest zero.
void PutName(std::vector<u8>& out, std::string_view name) {
  const std::size_t n = std::min(name.size(), kSessionNameBytes - 1);
  out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
  out.insert(out.end(), kSessionNameBytes - n, 0);
}

// A fixed name field must end within itself.
std::optional<std::string> GetName(const u8* p) {
  const u8* end = std::find(p, p + kSessionNameBytes, 0);
  if (end == p + kSessionNameBytes) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
}

bool KnownKind(u16 kind) { return kind >= 1 && kind <= 10; }

}  // namespace

std::vector<u8> EncodeFrame(FrameKind kind, u32 player, std::span<const u8> payload) {
  std::vector<u8> out;
  out.reserve(kFrameHeaderBytes + payload.size());
  PutU32(out, static_cast<u32>(payload.size()));
  PutU16(out, static_cast<u16>(kind));
  PutU16(out, 0);
  PutU32(out, player);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

std::vector<u8> EncodeHello(const HelloBody& body) {
  std::vector<u8> out(body.application.begin(), body.application.end());
  PutU32(out, body.version);
  PutU32(out, body.checksum);
  PutName(out, body.playerName);
  return out;
}

std::vector<u8> EncodeWelcome(const WelcomeBody& body) {
  std::vector<u8> out;
  PutU32(out, body.playerId);
  PutU32(out, body.instance);
  PutU32(out, body.hostPlayerId);
  return out;
}

std::vector<u8> EncodeName(std::string_view name) {
  std::vector<u8> out;
  PutName(out, name);
  return out;
}

std::vector<u8> EncodeSessionInfo(const SessionDescription& d) {
  std::vector<u8> out;
  PutU32(out, d.instance);
  PutName(out, d.name);
  out.insert(out.end(), d.application.begin(), d.application.end());
  PutU32(out, d.checksum);
  PutU32(out, d.version);
  PutU32(out, d.joinDisabled ? 1 : 0);
  PutU32(out, d.players);
  PutU32(out, d.maximum);
  return out;
}

std::vector<u8> EncodeU32(u32 value) {
  std::vector<u8> out;
  PutU32(out, value);
  return out;
}

HeaderStatus DecodeFrameHeader(std::span<const u8> bytes, FrameHeader& header) {
  if (bytes.size() < kFrameHeaderBytes) return HeaderStatus::kIncomplete;
  const u8* p = bytes.data();
  const u32 length = GetU32(p);
  const u16 kind = GetU16(p + 4);
  if (!KnownKind(kind) || GetU16(p + 6) != 0 || length > kMaxSessionPayload) return HeaderStatus::kBad;
  header.length = length;
  header.kind = static_cast<FrameKind>(kind);
  header.player = GetU32(p + 8);
  return HeaderStatus::kGood;
}

std::optional<HelloBody> DecodeHello(std::span<const u8> payload) {
  if (payload.size() != kHelloBytes) return std::nullopt;
  HelloBody body;
  const u8* p = payload.data();
  std::copy(p, p + kApplicationIdBytes, body.application.begin());
  p += kApplicationIdBytes;
  body.version = GetU32(p);
  body.checksum = GetU32(p + 4);
  auto name = GetName(p + 8);
  if (!name) return std::nullopt;
  body.playerName = std::move(*name);
  return body;
}

std::optional<WelcomeBody> DecodeWelcome(std::span<const u8> payload) {
  if (payload.size() != kWelcomeBytes) return std::nullopt;
  WelcomeBody body{GetU32(payload.data()), GetU32(payload.data() + 4), GetU32(payload.data() + 8)};
  if (body.playerId == 0 || body.hostPlayerId == 0) return std::nullopt;
  return body;
}

std::optional<std::string> DecodeName(std::span<const u8> payload) {
  if (payload.size() != kSessionNameBytes) return std::nullopt;
  return GetName(payload.data());
}

std::optional<SessionDescription> DecodeSessionInfo(std::span<const u8> payload) {
  if (payload.size() != kSessionInfoBytes) return std::nullopt;
  const u8* p = payload.data();
  SessionDescription d;
  d.instance = GetU32(p);
  auto name = GetName(p + 4);
  if (!name) return std::nullopt;
  d.name = std::move(*name);
  p += 4 + kSessionNameBytes;
  std::copy(p, p + kApplicationIdBytes, d.application.begin());
  p += kApplicationIdBytes;
  d.checksum = GetU32(p);
  d.version = GetU32(p + 4);
  const u32 disabled = GetU32(p + 8);
  d.players = GetU32(p + 12);
  d.maximum = GetU32(p + 16);
  if (disabled > 1 || d.maximum > kMaxSessionPlayers || d.players > d.maximum) return std::nullopt;
  d.joinDisabled = disabled == 1;
  return d;
}

std::vector<u8> EncodeDataTo(std::span<const u32> players, std::span<const u8> packet) {
  std::vector<u8> out;
  out.reserve(4 + 4 * players.size() + packet.size());
  PutU32(out, static_cast<u32>(players.size()));
  for (const u32 id : players) PutU32(out, id);
  out.insert(out.end(), packet.begin(), packet.end());
  return out;
}

std::optional<DataToBody> DecodeDataTo(std::span<const u8> payload) {
  if (payload.size() < 4) return std::nullopt;
  const u32 count = GetU32(payload.data());
  if (count == 0 || count > kMaxSessionPlayers || payload.size() < 4 + 4 * std::size_t{count}) return std::nullopt;
  DataToBody body;
  for (u32 i = 0; i < count; ++i) {
    const u32 id = GetU32(payload.data() + 4 + 4 * std::size_t{i});
    if (id == 0) return std::nullopt;
    body.players.push_back(id);
  }
  body.packet.assign(payload.begin() + 4 + 4 * static_cast<std::ptrdiff_t>(count), payload.end());
  return body;
}

std::vector<u8> EncodeProbe(const ApplicationId& application) {
  std::vector<u8> payload(kProbeBytes, 0);
  std::copy(application.begin(), application.end(), payload.begin());
  return EncodeFrame(FrameKind::kProbe, 0, payload);
}

bool IsProbeFor(std::span<const u8> datagram, const ApplicationId& application) {
  FrameHeader header;
  if (DecodeFrameHeader(datagram, header) != HeaderStatus::kGood || header.kind != FrameKind::kProbe ||
      header.player != 0 || header.length != kProbeBytes || datagram.size() != kFrameHeaderBytes + kProbeBytes) {
    return false;
  }
  const std::span<const u8> payload = datagram.subspan(kFrameHeaderBytes);
  if (!std::equal(application.begin(), application.end(), payload.begin())) return false;
  return std::all_of(payload.begin() + kApplicationIdBytes, payload.end(), [](u8 b) { return b == 0; });
}

std::optional<u32> DecodeU32(std::span<const u8> payload) {
  if (payload.size() != 4) return std::nullopt;
  return GetU32(payload.data());
}

void CFrameReader::Append(std::span<const u8> bytes) {
  if (start_ > 0 && start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  } else if (start_ > kMaxSessionFrame) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

HeaderStatus CFrameReader::PeekHeader(FrameHeader& header) const {
  return DecodeFrameHeader(std::span<const u8>(buffer_.data() + start_, buffer_.size() - start_), header);
}

CFrameReader::Status CFrameReader::Next(FrameHeader& header, std::vector<u8>& payload) {
  const std::span<const u8> waiting(buffer_.data() + start_, buffer_.size() - start_);
  switch (DecodeFrameHeader(waiting, header)) {
    case HeaderStatus::kIncomplete: return Status::kNone;
    case HeaderStatus::kBad: return Status::kBad;
    case HeaderStatus::kGood: break;
  }
  if (waiting.size() < kFrameHeaderBytes + header.length) return Status::kNone;
  payload.assign(waiting.begin() + kFrameHeaderBytes, waiting.begin() + kFrameHeaderBytes + header.length);
  start_ += kFrameHeaderBytes + header.length;
  return Status::kFrame;
}

}  // namespace qz::os

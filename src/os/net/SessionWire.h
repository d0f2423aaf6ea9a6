#pragma once
// The session layer's wire format. Every message on a connection is a frame:
// a 12-byte header (payload length u32, kind u16, zero u16, player id u32),
// then the payload, all little-endian. The player id is the origin of a data
// frame, the subject of a player notice. Discovery datagrams carry one frame
// each. Readers check every length before they allocate or copy anything.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "os/Types.h"

namespace qz::os {

inline constexpr std::size_t kFrameHeaderBytes = 12;
// The largest packet a machine sends in one message.
inline constexpr std::size_t kMaxSessionPayload = 16416;
inline constexpr std::size_t kMaxSessionFrame = kFrameHeaderBytes + kMaxSessionPayload;
// Names of sessions and players: at most 63 characters on the wire.
inline constexpr std::size_t kSessionNameBytes = 64;
inline constexpr std::size_t kApplicationIdBytes = 16;
inline constexpr u32 kMaxSessionPlayers = 16;

using ApplicationId = std::array<u8, kApplicationIdBytes>;

enum class FrameKind : u16 {
  kHello = 1,            // client: application, version, checksum, player name
  kWelcome = 2,          // host: the client's player id, the session instance, the host's player id
  kRefuse = 3,           // host: a reason; the connection closes
  kData = 4,             // a packet of the game, from the player named in the header
  kPlayerCreated = 5,    // host: a player joined (payload: name)
  kPlayerDestroyed = 6,  // host: a player left, after its last packet
  kKeepAlive = 7,        // either side, when it has said nothing for a while
  kProbe = 8,            // discovery: who hosts here? (payload: application id)
  kSessionInfo = 9,      // discovery: the session's description
  kDataTo = 10,          // client: a packet for the listed players only (payload: recipients, packet)
};

// kOtherData: the client's data files differ from the host's (the hello's
// checksum), so it would play another game.
enum class RefuseReason : u32 { kWrongApplication = 1, kFull = 2, kJoinDisabled = 3, kOtherData = 4 };

struct FrameHeader {
  u32 length = 0;
  FrameKind kind = FrameKind::kKeepAlive;
  u32 player = 0;
};

struct HelloBody {
  ApplicationId application{};
  u32 version = 0;
  u32 checksum = 0;
  std::string playerName;
};
inline constexpr std::size_t kHelloBytes = kApplicationIdBytes + 8 + kSessionNameBytes;

struct WelcomeBody {
  u32 playerId = 0;
  u32 instance = 0;
  u32 hostPlayerId = 0;
};
inline constexpr std::size_t kWelcomeBytes = 12;

// What discovery reports of a session.
struct SessionDescription {
  u32 instance = 0;
  std::string name;
  ApplicationId application{};
  u32 checksum = 0;
  u32 version = 0;
  bool joinDisabled = false;
  u32 players = 0;
  u32 maximum = kMaxSessionPlayers;
};
inline constexpr std::size_t kSessionInfoBytes = 4 + kSessionNameBytes + kApplicationIdBytes + 4 + 4 + 4 + 4 + 4;

// A probe: the application id, then zeros up to the size of the answer, so
// that an answer is never larger than the datagram that asked for it (a
// forged sender cannot use the host to send more than it sent itself).
inline constexpr std::size_t kProbeBytes = kSessionInfoBytes;
static_assert(kProbeBytes >= kSessionInfoBytes && kProbeBytes > kApplicationIdBytes);
std::vector<u8> EncodeProbe(const ApplicationId& application);
// Whether a datagram is a whole, well-formed probe for that application:
// its header, its exact size, the id and the zeros behind it.
bool IsProbeFor(std::span<const u8> datagram, const ApplicationId& application);

// A packet for some players only (a chat group's line): a u32 count of
// 1 to 16 player ids, the ids, then the packet.
struct DataToBody {
  std::vector<u32> players;
  std::vector<u8> packet;
};

// A whole frame: header and payload.
std::vector<u8> EncodeFrame(FrameKind kind, u32 player, std::span<const u8> payload);
std::vector<u8> EncodeHello(const HelloBody& body);
std::vector<u8> EncodeWelcome(const WelcomeBody& body);
std::vector<u8> EncodeName(std::string_view name);
std::vector<u8> EncodeSessionInfo(const SessionDescription& description);
std::vector<u8> EncodeU32(u32 value);
std::vector<u8> EncodeDataTo(std::span<const u32> players, std::span<const u8> packet);

// The header at the front of `bytes`: incomplete before 12 bytes, bad when
// malformed (unknown kind, non-zero reserved field, a payload longer than a
// frame may carry).
enum class HeaderStatus { kIncomplete, kBad, kGood };
HeaderStatus DecodeFrameHeader(std::span<const u8> bytes, FrameHeader& header);

std::optional<HelloBody> DecodeHello(std::span<const u8> payload);
std::optional<WelcomeBody> DecodeWelcome(std::span<const u8> payload);
std::optional<std::string> DecodeName(std::span<const u8> payload);
std::optional<SessionDescription> DecodeSessionInfo(std::span<const u8> payload);
std::optional<u32> DecodeU32(std::span<const u8> payload);
// Null for a count outside 1 to 16, a player id 0 or a payload shorter
// than its ids.
std::optional<DataToBody> DecodeDataTo(std::span<const u8> payload);

// Accumulates a connection's bytes and hands out whole frames.
class CFrameReader {
 public:
  // Appends what arrived (the caller reads at most a bounded chunk at a
  // time, and a frame longer than the largest is refused by Next).
  void Append(std::span<const u8> bytes);
  enum class Status { kNone, kFrame, kBad };
  // The next whole frame, its payload in `payload`.
  Status Next(FrameHeader& header, std::vector<u8>& payload);
  // The header of the next frame, before its payload has come.
  HeaderStatus PeekHeader(FrameHeader& header) const;
  std::size_t Waiting() const { return buffer_.size() - start_; }

 private:
  std::vector<u8> buffer_;
  std::size_t start_ = 0;
};

}  // namespace qz::os

#pragma once
// What the hostile peer's attacks share: a connection to the host that
// speaks the session's frames, an honest join, the packets a client could
// forge, and the host's memory as the system reports it.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Types.h"
#include "os/net/SessionWire.h"
#include "os/net/Socket.h"

namespace qz::hostile {

struct Target {
  os::NetEndpoint host;
  os::ApplicationId application{};
  u32 version = 0;
  u32 checksum = 0;  // the host's, as its discovery answer gives it
  int hostPid = 0;   // 0: its memory is not watched
};

// One connection to the host, read and written without blocking.
class CPeer {
 public:
  explicit CPeer(const Target& target) : target_(target) {}
  bool Connect();
  bool Write(std::span<const u8> bytes);
  bool Hello(std::string_view name, u32 checksum);
  // Waits for the host's answer to the hello: the welcome (true, the
  // player id kept) or a refusal or the end (false, `refusal` set when one came).
  bool AwaitWelcome(int timeoutMs, std::optional<u32>* refusal = nullptr);
  // Reads what came; false once the host closed the connection.
  bool ReadSome();
  // The data frames taken so far (their payloads), in order; those of one
  // sender only.
  std::vector<std::vector<u8>> TakeData();
  std::vector<std::vector<u8>> TakeDataFrom(u32 sender);
  bool Closed() const { return closed_; }
  u32 Player() const { return player_; }
  const os::CSocket& Socket() const { return socket_; }

 private:
  Target target_;
  os::CSocket socket_;
  os::CFrameReader reader_;
  std::vector<std::vector<u8>> data_;
  std::vector<u32> senders_;  // of each of data_
  bool closed_ = false;
  u32 player_ = 0;
};

// The host's discovery answer: its application's checksum and version.
bool AskHost(Target& target);
// A player's honest join and leave; false when it was not welcomed within
// a few seconds.
bool HonestJoin(const Target& target);
// The host's resident memory in KB (0 when unknown), and its open files
// (-1 when unknown).
long HostMemoryKb(const Target& target);
long HostDescriptors(const Target& target);

// A game packet: the event head (type, due now, receiver) and its payload.
std::vector<u8> Packet(u32 type, u32 receiverKind, u32 receiverId, std::span<const u8> payload);
// A chat line as a player sends it: its index, then the text.
std::vector<u8> ChatLine(i32 playerIndex, std::string_view text);
void PutU32(std::vector<u8>& out, u32 value);
// Milliseconds of a steady clock.
u64 NowMs();
void SleepMs(int ms);

}  // namespace qz::hostile

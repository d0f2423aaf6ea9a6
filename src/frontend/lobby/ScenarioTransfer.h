#pragma once
// The scenario file transfer of the lobbies. A client that lacks the host's
// scenario (or holds another file under its name) asks for it; the host
// makes a CScenarioFileSender for that player, which sends the file in
// chunks of 16,384 bytes, each acknowledged before the next goes. The
// client's CScenarioFileReceiver writes what arrives to a temporary file in
// the user folder and puts it in place only once its length and sum match
// what the host announced.
//
// Both are handlers of the lobbies' events: 1 finished (delete me), 3
// consumed, 0 not mine. What the receiver takes from the network is checked
// as a state machine: a start it did not ask for, a chunk out of turn, a
// length past the chunk or the file, a size past the scenario limit end the
// transfer with a trace; a peer never opens a box.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/Types.h"
#include "core/objects/NamedObject.h"

namespace qz {

class CBinaryFile;
class CQZEvent;

// Where the lobbies' network-only messages go (the transfer's, the ban, the
// settings, the file request): the other machines only. Tests replace it
// (null: the router's network-only route).
using LobbySend = void (*)(std::unique_ptr<CQZEvent> event);
void SetLobbySend(LobbySend send);
void SendToPeers(std::unique_ptr<CQZEvent> event);

// Whether a name a host announced may be fetched and written: it ends
// within its 128-byte field and names a plain file directly under
// "scenarios\" or "scenarios\save games\" (case ignored), nothing else.
bool IsDownloadableName(std::string_view name);

// How many events a sender waits for an acknowledgement before it gives its
// player up.
inline constexpr u32 kSenderPatience = 20000;

class CScenarioFileSender : public CNamedObject {
 public:
  // scenario: the list path without extension; playerId: the session id of
  // the receiving player. Sends the start (311) unless the file cannot be
  // read, which Failed tells.
  CScenarioFileSender(std::string_view scenario, u32 playerId);
  ~CScenarioFileSender() override;

  int HandleEvent(CQZEvent& event) override;

  bool Failed() const { return failed_; }
  // Nothing heard from the player for kSenderPatience events.
  bool Silent() const { return waited_ > kSenderPatience; }
  u32 FileSize() const { return fileSize_; }
  u32 BytesSent() const { return bytesSent_; }
  u32 PlayerId() const { return playerId_; }
  // The bytes sent as a percentage, 0 to 100; an empty file shows 100.
  i32 Percent() const;

 private:
  std::unique_ptr<CBinaryFile> file_;
  u32 fileSize_ = 0;
  u32 bytesSent_ = 0;
  u32 playerId_ = 0;
  u32 waited_ = 0;
  bool failed_ = false;
};

class CScenarioFileReceiver : public CNamedObject {
 public:
  enum class State : u8 { kIdle, kAsked, kReceiving };

  CScenarioFileReceiver();
  ~CScenarioFileReceiver() override;

  // The client asked the host for the file "<scenario>.qzg" of that length
  // and sum (from the seed): only a transfer of it is taken. False (and
  // nothing asked) for a name that may not be written.
  bool Expect(std::string_view scenario, u32 fileSize, u32 checksum, u32 seed);
  // This machine's player id in the session, which the transfer's events
  // must name.
  void SetLocalId(u32 id) { localId_ = id; }
  int HandleEvent(CQZEvent& event) override;

  State GetState() const { return state_; }
  bool Running() const { return state_ == State::kReceiving; }
  u32 FileSize() const { return fileSize_; }
  u32 BytesReceived() const { return bytesReceived_; }
  // Files written whole and put in place since the receiver was made.
  u32 Completed() const { return completed_; }

 private:
  int Start(const CQZEvent& event);
  int Chunk(const CQZEvent& event);
  void Acknowledge() const;
  void Finish();
  void Abort(const char* why);

  State state_ = State::kIdle;
  std::string scenario_;
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::unique_ptr<CBinaryFile> file_;
  u32 fileSize_ = 0;
  u32 bytesReceived_ = 0;
  u32 expectedSize_ = 0;
  u32 expectedSum_ = 0;
  u32 sum_ = 0;
  u32 completed_ = 0;
  u32 localId_ = 0;
};

}  // namespace qz

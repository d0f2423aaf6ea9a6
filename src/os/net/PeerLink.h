#pragma once
// One TCP connection of the session layer: the bytes read and not yet taken
// as frames, and a bounded queue of bytes to write, written once a pass.
#include <span>
#include <string>
#include <vector>

#include "os/net/SessionWire.h"
#include "os/net/Socket.h"

namespace qz::os {

class CPeerLink {
 public:
  CPeerLink(CSocket socket, std::size_t queueLimit, u64 now);

  // Reads what waits, at most a bounded amount a pass so that one busy peer
  // cannot hold the others; false when the peer closed or failed.
  bool ReadWaiting(u64 now);
  CFrameReader::Status NextFrame(FrameHeader& header, std::vector<u8>& payload) {
    return reader_.Next(header, payload);
  }
  HeaderStatus PeekHeader(FrameHeader& header) const { return reader_.PeekHeader(header); }
  // Queues a whole frame; false when the queue would pass its limit (the
  // peer reads too slowly and is to be dropped).
  bool Queue(const std::vector<u8>& frame, u64 now);
  // Writes what is queued with one call; false when the connection failed.
  bool Flush();
  bool HasQueued() const { return outStart_ < out_.size(); }
  std::size_t Queued() const { return out_.size() - outStart_; }

  u64 Accepted() const { return accepted_; }
  u64 LastHeard() const { return lastHeard_; }
  u64 LastQueued() const { return lastQueued_; }
  const CSocket& Socket() const { return socket_; }

  u32 player = 0;        // 0 until welcomed
  std::string name;
  bool closing = false;  // refused: dropped once its answer is written
  u64 welcomedAt = 0;    // the host's count of arrivals when it was welcomed

 private:
  CSocket socket_;
  CFrameReader reader_;
  std::vector<u8> out_;
  std::size_t outStart_ = 0;
  std::size_t queueLimit_;
  u64 accepted_;
  u64 lastHeard_;
  u64 lastQueued_;
};

}  // namespace qz::os

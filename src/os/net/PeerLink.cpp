#include "os/net/PeerLink.h"

#include <array>

namespace qz::os {
namespace {

constexpr std::size_t kReadChunk = 16384;
constexpr std::size_t kReadPerPass = 256 * 1024;

}  // namespace

CPeerLink::CPeerLink(CSocket socket, std::size_t queueLimit, u64 now)
    : socket_(std::move(socket)), queueLimit_(queueLimit), accepted_(now), lastHeard_(now), lastQueued_(now) {}

bool CPeerLink::ReadWaiting(u64 now) {
  std::array<u8, kReadChunk> chunk;
  for (std::size_t total = 0; total < kReadPerPass;) {
    const long n = socket_.Read(chunk);
    if (n < 0) return false;
    if (n == 0) return true;
    reader_.Append(std::span<const u8>(chunk.data(), static_cast<std::size_t>(n)));
    lastHeard_ = now;
    total += static_cast<std::size_t>(n);
  }
  return true;
}

bool CPeerLink::Queue(const std::vector<u8>& frame, u64 now) {
  if (Queued() + frame.size() > queueLimit_) return false;
  if (outStart_ > 0 && outStart_ == out_.size()) {
    out_.clear();
    outStart_ = 0;
  }
  out_.insert(out_.end(), frame.begin(), frame.end());
  lastQueued_ = now;
  return true;
}

bool CPeerLink::Flush() {
  if (!HasQueued()) return true;
  const long n = socket_.Write(std::span<const u8>(out_.data() + outStart_, out_.size() - outStart_));
  if (n < 0) return false;
  outStart_ += static_cast<std::size_t>(n);
  if (outStart_ == out_.size()) {
    out_.clear();
    outStart_ = 0;
  } else if (outStart_ > queueLimit_) {
    out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(outStart_));
    outStart_ = 0;
  }
  return true;
}

}  // namespace qz::os

#pragma once
// CProbeLimiter: how many discovery answers a host sends. A probe comes in
// a datagram whose sender anyone may forge, so the host answers at most so
// many a second in all and so many a second to any one address: it cannot
// be made to flood a third machine, nor to spend itself on answers.
#include <vector>

#include "os/Types.h"

namespace qz::os {

class CProbeLimiter {
 public:
  // `perSecond` answers a second in all, `perSource` to one address.
  CProbeLimiter(u32 perSecond, u32 perSource);
  // Whether an answer to `address` may go out at `nowMs`; counts it when so.
  bool Allow(u32 address, u64 nowMs);
  // The addresses remembered are bounded: the one counted longest ago
  // makes room for a new one.
  static constexpr std::size_t kSources = 64;

 private:
  struct Source {
    u32 address = 0;
    u64 windowStart = 0;
    u32 answers = 0;
  };
  u32 perSecond_;
  u32 perSource_;
  u64 windowStart_ = 0;
  u32 answers_ = 0;
  bool started_ = false;
  std::vector<Source> sources_;
};

}  // namespace qz::os

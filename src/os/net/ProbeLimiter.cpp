#include "os/net/ProbeLimiter.h"

#include <algorithm>

namespace qz::os {
namespace {

constexpr u64 kWindowMs = 1000;

}  // namespace

CProbeLimiter::CProbeLimiter(u32 perSecond, u32 perSource) : perSecond_(perSecond), perSource_(perSource) {
  sources_.reserve(kSources);
}

bool CProbeLimiter::Allow(u32 address, u64 nowMs) {
  if (!started_ || nowMs - windowStart_ >= kWindowMs) {
    started_ = true;
    windowStart_ = nowMs;
    answers_ = 0;
  }
  if (answers_ >= perSecond_) return false;
  auto source = std::find_if(sources_.begin(), sources_.end(), [address](const Source& s) { return s.address == address; });
  if (source == sources_.end()) {
    if (sources_.size() < kSources) {
      sources_.push_back({address, nowMs, 0});
      source = sources_.end() - 1;
    } else {
      source = std::min_element(sources_.begin(), sources_.end(),
                                [](const Source& a, const Source& b) { return a.windowStart < b.windowStart; });
      *source = {address, nowMs, 0};
    }
  }
  if (nowMs - source->windowStart >= kWindowMs) {
    source->windowStart = nowMs;
    source->answers = 0;
  }
  if (source->answers >= perSource_) return false;
  ++source->answers;
  ++answers_;
  return true;
}

}  // namespace qz::os

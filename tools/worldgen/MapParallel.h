#pragma once
// Runs fn(first, last) over [0, count) split into contiguous slices on a few
// threads. Callers write only to their own slice's results, so the outcome
// does not depend on the number of threads or their timing.
#include <algorithm>
#include <thread>
#include <vector>

namespace worldgen {

template <class Fn>
void ParallelSlices(int count, Fn fn) {
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  if (threads == 1 || count < 2 * threads) {
    fn(0, count);
    return;
  }
  std::vector<std::thread> pool;
  const int slice = (count + threads - 1) / threads;
  for (int t = 0; t < threads; ++t) {
    const int first = t * slice;
    const int last = std::min(count, first + slice);
    if (first >= last) break;
    pool.emplace_back([&fn, first, last] { fn(first, last); });
  }
  for (std::thread& t : pool) t.join();
}

}  // namespace worldgen

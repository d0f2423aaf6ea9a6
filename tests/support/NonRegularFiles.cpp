#include "support/NonRegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <system_error>
#include <thread>

namespace qz::test {

bool MakeFifo(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  return ::mkfifo(path.c_str(), 0600) == 0;
}

std::chrono::milliseconds TimeAgainstFifo(const std::filesystem::path& fifo, const std::function<void()>& work,
                                          std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  std::thread worker([&] {
    work();
    done.set_value();
  });
  if (finished.wait_for(limit) != std::future_status::ready) {
    // Releases readers (and writers) blocked in open until the work ends.
    while (finished.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
      for (int mode : {O_WRONLY, O_RDONLY}) {
        const int descriptor = ::open(fifo.c_str(), mode | O_NONBLOCK);
        if (descriptor >= 0) ::close(descriptor);
      }
    }
  }
  worker.join();
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

}  // namespace qz::test

#pragma once
// Things that stand where a game file is expected but are no regular file,
// and a guard that a reader does not wait on them.
#include <chrono>
#include <filesystem>
#include <functional>

namespace qz::test {

// Makes a FIFO at path (creating its folders); false when the system
// refuses.
bool MakeFifo(const std::filesystem::path& path);

// Runs work on its own thread and answers how long it took. When it has not
// finished after the limit, the FIFO is opened for writing once, which
// releases a reader blocked on it, so the test fails instead of hanging;
// the answer is then longer than the limit.
std::chrono::milliseconds TimeAgainstFifo(const std::filesystem::path& fifo, const std::function<void()>& work,
                                          std::chrono::milliseconds limit = std::chrono::milliseconds(1000));

}  // namespace qz::test

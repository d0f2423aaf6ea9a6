#include "support/TestSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "core/base/Diagnostics.h"
#include "os/system/Backend.h"

namespace qz::test {

std::filesystem::path TestDataDir() {
  if (const char* env = std::getenv("QZ_TEST_DATA")) return env;
  return QZ_TEST_DATA_DIR;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

::testing::AssertionResult SameText(std::string_view got, std::string_view expected) {
  if (got == expected) return ::testing::AssertionSuccess();
  const std::size_t length = std::min(got.size(), expected.size());
  std::size_t at = 0;
  while (at < length && got[at] == expected[at]) ++at;
  const std::size_t lineStart = got.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t from = lineStart == std::string_view::npos || at == 0 ? 0 : lineStart + 1;
  const auto lineOf = [from](std::string_view text) {
    if (from >= text.size()) return std::string_view("(the end)");
    const std::size_t end = text.find('\n', from);
    return text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
  };
  const auto lineNumber = 1 + std::count(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(from), '\n');
  return ::testing::AssertionFailure() << "the texts differ from line " << lineNumber << " (sizes " << got.size()
                                       << " and " << expected.size() << ")\n  got:      " << lineOf(got)
                                       << "\n  expected: " << lineOf(expected);
}

TempDir::TempDir() {
  static std::atomic<int> serial{0};
  path_ = std::filesystem::temp_directory_path() /
          ("qz-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

MediaDecoding::MediaDecoding() { os::DecodeMediaOnHeadless(true); }

MediaDecoding::~MediaDecoding() { os::DecodeMediaOnHeadless(false); }

TraceCapture::TraceCapture() {
  SetTraceSink([this](const std::string& line) { lines_.push_back(line); });
}

TraceCapture::~TraceCapture() { SetTraceSink({}); }

bool TraceCapture::Contains(const std::string& text) const {
  for (const std::string& line : lines_) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

CriticalBoxRecorder::CriticalBoxRecorder() {
  SetCriticalBox([this](const std::string&) {
    messages_.push_back(LastCriticalMessage());
    return CriticalAnswer::Ignore;
  });
}

CriticalBoxRecorder::~CriticalBoxRecorder() { SetCriticalBox({}); }

bool CriticalBoxRecorder::Contains(const std::string& text) const {
  for (const std::string& message : messages_) {
    if (message.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace qz::test

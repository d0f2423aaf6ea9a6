#pragma once
// Helpers shared by the tests of every area.
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace qz::test {

// A value of type T laid at that offset of a byte layout (an event body, a
// record), whatever its alignment.
template <class T>
T ValueAt(const void* bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const unsigned char*>(bytes) + offset, sizeof value);
  return value;
}

// The sample world generated for this test run.
std::filesystem::path TestDataDir();

// Writes bytes to a file (creating its folders), replacing what was there.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
// The whole file as bytes; empty when it does not open.
std::string ReadFile(const std::filesystem::path& path);

// Whether two texts (saves, files) are the same; when not, the failure
// names the first line that differs and shows it from both, which a diff
// of two whole saves would take minutes to print.
::testing::AssertionResult SameText(std::string_view got, std::string_view expected);

// A fresh, empty folder below the system's temporary folder, removed with
// the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Collects DebugTrace lines while alive.
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(const std::string& text) const;

 private:
  std::vector<std::string> lines_;
};

// Asks the headless backend to decode music and video while alive, for a
// test that looks at the decoded sound or pictures.
class MediaDecoding {
 public:
  MediaDecoding();
  ~MediaDecoding();
  MediaDecoding(const MediaDecoding&) = delete;
  MediaDecoding& operator=(const MediaDecoding&) = delete;
};

// Answers every critical box with Ignore and records the messages, so that a
// test can expect (or forbid) boxes.
class CriticalBoxRecorder {
 public:
  CriticalBoxRecorder();
  ~CriticalBoxRecorder();
  const std::vector<std::string>& Messages() const { return messages_; }
  // Whether a recorded message holds the text.
  bool Contains(const std::string& text) const;

 private:
  std::vector<std::string> messages_;
};

}  // namespace qz::test

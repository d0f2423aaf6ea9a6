// Feeds a hostile locator server's reply to the client's reader: a 6-byte
// header whose announced length is held to the reply buffer, then as much
// of the answer as came, its status judged for each request mode and read.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "frontend/net/LocatorClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  const std::span<const std::uint8_t, 6> header(data, 6);
  std::array<char, qz::kLocatorReplyText> answer{};
  const std::size_t length = std::min(qz::LocatorAnswerLength(header), size - 6);
  std::memcpy(answer.data(), data + 6, length);
  answer[length] = '\0';
  for (const std::uint8_t mode : {1, 2}) {
    for (const bool single : {false, true}) (void)qz::LocatorAnswerStatus(header, answer.data(), mode, single);
  }
  (void)qz::ParseLocatorRecord(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

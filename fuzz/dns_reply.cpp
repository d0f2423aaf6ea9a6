// Feeds a hostile DNS server's reply to the name locator's parser: every
// count, length and name pointer comes from the input. Each TXT string of
// an answer is then read as the locator reads an "LX " record.
#include <cstddef>
#include <cstdint>
#include <span>

#include "frontend/net/DnsMessage.h"
#include "frontend/net/LocatorClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto reply = qz::ParseDnsReply(std::span<const std::uint8_t>(data, size));
  if (!reply) return 0;
  for (const qz::DnsRecord& record : reply->answers) {
    for (const std::string& text : record.texts) (void)qz::ParseLocatorRecord(text);
  }
  return 0;
}

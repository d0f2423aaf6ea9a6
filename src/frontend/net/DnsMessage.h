#pragma once
// The DNS messages the name locator exchanges over TCP: a query of one
// question (TXT or SRV) and the parse of a reply. The reply comes from the
// network and may be hostile: every count, length and name pointer is
// checked against the message, names are held to 255 characters and a
// name may follow at most 16 pointers.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"

namespace qz {

inline constexpr u16 kDnsTypeTxt = 16;
inline constexpr u16 kDnsTypeSrv = 33;
inline constexpr u16 kDnsTypeNs = 2;
// Records kept of a reply's answers; more are not read.
inline constexpr std::size_t kDnsAnswerLimit = 64;

// The query with its two-byte length in front, ready for a TCP stream;
// empty when a label is empty or longer than 63 characters.
std::vector<u8> BuildDnsQuery(u16 id, std::string_view name, u16 type);

struct DnsRecord {
  u16 type = 0;
  std::vector<std::string> texts;  // TXT: its strings in order
  u16 priority = 0;                // SRV
  u16 weight = 0;
  u16 port = 0;
  std::string target;
};

struct DnsReply {
  u16 id = 0;
  std::vector<DnsRecord> answers;
  std::string firstNameServer;  // the first NS record of the authority section
};

// The reply without its TCP length; nothing when it is malformed.
std::optional<DnsReply> ParseDnsReply(std::span<const u8> message);

}  // namespace qz

#pragma once
// Reading the map's files into memory, and little-endian access to their
// bytes. Every read is bounded by the buffer; nothing trusts a length found
// in a file.
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "core/files/FileBytes.h"
#include "core/files/FileLimits.h"

namespace qz {

using ByteSpan = std::span<const u8>;

// The whole file of a game name below the data root, or nothing when it is
// missing, unreadable or larger than maxBytes.
std::optional<CFileBytes> ReadMapFile(std::string_view gameName, u64 maxBytes = kMaxMapTableBytes);

inline u32 LoadU32(const u8* p) {
  return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
         (static_cast<u32>(p[3]) << 24);
}
inline i32 LoadI32(const u8* p) { return static_cast<i32>(LoadU32(p)); }
inline u32 LoadU24(const u8* p) {
  return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16);
}
inline u16 LoadU16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }

}  // namespace qz

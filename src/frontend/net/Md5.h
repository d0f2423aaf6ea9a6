#pragma once
// MD5 (RFC 1321) and HMAC-MD5 (RFC 2104): the digest with which the name
// locator signs a request under a key the caller gives.
#include <array>
#include <span>

#include "core/Types.h"

namespace qz {

using Md5Digest = std::array<u8, 16>;

Md5Digest Md5(std::span<const u8> bytes);
// 64-byte blocks; a key longer than a block is replaced by its MD5 first.
Md5Digest HmacMd5(std::span<const u8> key, std::span<const u8> text);

}  // namespace qz

/*
 * Computes MD5 digests over complete byte spans, and keyed digests built from them. Md5 passes
 * whole 64-byte blocks straight from the input to Block, then one or two padded blocks from a
 * local buffer. Four state words carry the result from block to block, so blocks must go in order.
 * HmacMd5 only prepares buffers and leaves the hashing to Md5.
 */
#include "frontend/net/Md5.h"

#include <cstring>
#include <vector>

namespace qz {
namespace {

// Indexed by step: each row of 16 belongs to one of the four rounds in Block.
constexpr u32 kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                             5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                             4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                             6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// The integer parts of 2^32 * |sin(i + 1)|.
constexpr u32 kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// n must lie in 1 to 31, since 0 would shift a 32-bit value by 32, which is undefined; kShifts
// holds 4 to 23.
u32 RotateLeft(u32 x, u32 n) { return (x << n) | (x >> (32 - n)); }

void Block(std::array<u32, 4>& state, const u8* block) {
  u32 words[16];
  for (int i = 0; i < 16; ++i) {
    // Assembling the words low byte first gives the same digest on any machine and needs no
    // alignment; the casts keep the shift by 24 out of the sign bit of int.
    words[i] = static_cast<u32>(block[i * 4]) | static_cast<u32>(block[i * 4 + 1]) << 8 |
               static_cast<u32>(block[i * 4 + 2]) << 16 | static_cast<u32>(block[i * 4 + 3]) << 24;
  }
  u32 a = state[0], b = state[1], c = state[2], d = state[3];
  for (u32 i = 0; i < 64; ++i) {
    u32 f = 0, g = 0;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      // Each round reads all 16 words in another order: step 16 takes word 1, step 17 word 6.
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    const u32 next = d;
    d = c;
    c = b;
    b = b + RotateLeft(a + f + kSines[i] + words[g], kShifts[i]);
    a = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

Md5Digest Md5(std::span<const u8> bytes) {
  std::array<u32, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  std::size_t whole = bytes.size() / 64;
  for (std::size_t i = 0; i < whole; ++i) Block(state, bytes.data() + i * 64);
  // The tail, the 0x80 byte, zeros, and the length in bits.
  u8 tail[128] = {};
  const std::size_t rest = bytes.size() - whole * 64;
  // An empty span may have a null data pointer, which memcpy must not get even for zero bytes.
  if (rest != 0) std::memcpy(tail, bytes.data() + whole * 64, rest);
  tail[rest] = 0x80;
  // The 9 is the 0x80 byte plus eight length bytes: a rest of 55 fills one block exactly, 56 needs
  // a second.
  const std::size_t tailBlocks = rest + 9 <= 64 ? 1 : 2;
  const u64 bits = static_cast<u64>(bytes.size()) * 8;
  for (int i = 0; i < 8; ++i) tail[tailBlocks * 64 - 8 + i] = static_cast<u8>(bits >> (8 * i));
  for (std::size_t i = 0; i < tailBlocks; ++i) Block(state, tail + i * 64);
  Md5Digest digest{};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) digest[i * 4 + k] = static_cast<u8>(state[i] >> (8 * k));
  return digest;
}

Md5Digest HmacMd5(std::span<const u8> key, std::span<const u8> text) {
  constexpr std::size_t kBlock = 64;
  u8 padded[kBlock] = {};
  // A key of exactly 64 bytes is used as it is; shorter ones keep the zeros already in padded.
  if (key.size() > kBlock) {
    const Md5Digest reduced = Md5(key);
    std::memcpy(padded, reduced.data(), reduced.size());
  } else if (!key.empty()) {
    std::memcpy(padded, key.data(), key.size());
  }
  std::vector<u8> inner(kBlock + text.size());
  for (std::size_t i = 0; i < kBlock; ++i) inner[i] = padded[i] ^ 0x36;
  if (!text.empty()) std::memcpy(inner.data() + kBlock, text.data(), text.size());
  const Md5Digest innerDigest = Md5(inner);
  u8 outer[kBlock + 16];
  for (std::size_t i = 0; i < kBlock; ++i) outer[i] = padded[i] ^ 0x5c;
  std::memcpy(outer + kBlock, innerDigest.data(), innerDigest.size());
  return Md5(outer);
}

}  // namespace qz

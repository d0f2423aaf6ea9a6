#pragma once
// Fixed-width integer names for every field that has a byte layout in a file
// or a network packet. Layouts are little-endian and identical on every
// machine; structs copied as bytes static_assert their sizes and offsets.
#include <cstddef>
#include <cstdint>

namespace qz {

using u8 = std::uint8_t;
using i8 = std::int8_t;
using u16 = std::uint16_t;
using i16 = std::int16_t;
using u32 = std::uint32_t;
using i32 = std::int32_t;
using u64 = std::uint64_t;
using i64 = std::int64_t;
using f32 = float;
using f64 = double;

static_assert(sizeof(f32) == 4 && sizeof(f64) == 8);

// Handler results returned by HandleEvent and Route.
inline constexpr int kNotConsumed = 0;
inline constexpr int kRemoveAndDelete = 1;
inline constexpr int kMoveToEnd = 2;
inline constexpr int kConsumed = 3;

}  // namespace qz

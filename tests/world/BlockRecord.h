#pragma once
// Test helper: builds a packed block record from its list entries, quadtree
// bits, leaf indices and light values, in the stored packing.
#include <vector>

#include "core/Types.h"

namespace qz::test {

inline std::vector<u8> BlockRecord(const std::vector<u16>& entries, const std::vector<int>& bits,
                                   const std::vector<int>& indices, const std::vector<int>& lights) {
  std::vector<u8> out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const u16 v = static_cast<u16>(entries[i] | (i + 1 == entries.size() ? 0x8000 : 0));
    out.push_back(static_cast<u8>(v & 0xFF));
    out.push_back(static_cast<u8>(v >> 8));
  }
  auto pack = [&](const std::vector<int>& values, int width) {
    int shift = 0;
    for (const int v : values) {
      for (int b = 0; b < width; ++b) {
        if (shift == 0) out.push_back(0);
        if ((v >> b) & 1) out.back() = static_cast<u8>(out.back() | (1 << shift));
        shift = (shift + 1) % 8;
      }
    }
  };
  pack(bits, 1);
  const std::size_t m = entries.size();
  pack(indices, m <= 1 ? 0 : m == 2 ? 1 : m <= 4 ? 2 : m <= 16 ? 4 : 8);
  for (std::size_t i = 0; i < lights.size(); i += 4) {
    int v[4] = {0, 0, 0, 0};
    for (std::size_t k = 0; k < 4 && i + k < lights.size(); ++k) v[k] = lights[i + k];
    out.push_back(static_cast<u8>(v[0] | (v[1] << 6)));
    out.push_back(static_cast<u8>((v[1] >> 2) | (v[2] << 4)));
    out.push_back(static_cast<u8>((v[2] >> 4) | (v[3] << 2)));
  }
  return out;
}

}  // namespace qz::test

#pragma once
// Test helper: renders the world map from the loaded zoom levels, every
// province in a colour of its own (shaded by the blocks' light values) and
// the borders between provinces of different owners in black, and writes
// it as a PNG for looking at.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/Types.h"

namespace qz::test {

struct MapPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;  // 5-6-5
};

// The part of the map from map pixel (x, y), width x height screen pixels,
// at zoom shift z (0..4), as the blocks of that level show it. With
// `borders`, every province counts as its own owner, so that each land
// province is outlined.
MapPicture RenderMap(int zoom, i32 x, i32 y, int width, int height, bool borders);
// The whole map at zoom shift z.
MapPicture RenderWholeMap(int zoom, bool borders);
// The same with the colour of every leaf chosen by the caller from the
// province id and the leaf's light value (0..63); no borders.
using ProvinceColourFn = std::function<std::uint16_t(u32 provinceId, int light)>;
MapPicture RenderMapColoured(int zoom, i32 x, i32 y, int width, int height, const ProvinceColourFn& colour);
MapPicture RenderWholeMapColoured(int zoom, const ProvinceColourFn& colour);
bool WriteMapPicture(const std::filesystem::path& path, const MapPicture& picture);

}  // namespace qz::test

#pragma once
// Test helper: renders the world map from the loaded zoom levels, every
// province in a colour of its own (shaded by the blocks' light values) and
// the borders between provinces of different owners in black, and writes
// it as a PNG for looking at.
#include <cstdint>
#include <filesystem>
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
bool WriteMapPicture(const std::filesystem::path& path, const MapPicture& picture);

}  // namespace qz::test

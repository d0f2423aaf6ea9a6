#pragma once
// Dumping 16-bit frames (the back buffer, a presented frame, any 16-bit
// picture) to PNG files for looking at, and a stable hash of a frame's
// pixels for golden tests.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qz::test {

// Rows of width 16-bit pixels, pitchBytes apart; 5-6-5 unless format555.
bool WriteFramePng(const std::filesystem::path& path, const std::uint16_t* pixels, int width, int height,
                   int pitchBytes, bool format555 = false);

// Reads an 8-bit RGB or RGBA PNG into rows of red, green, blue bytes.
bool ReadPngRgb(const std::filesystem::path& path, int* width, int* height, std::vector<std::uint8_t>* rgb);

// FNV-1a over the visible pixels (no row padding), as 16 hex digits.
std::string FrameHash(const std::uint16_t* pixels, int width, int height, int pitchBytes);

// Where tests put the frames they dump: $QZ_FRAME_DIR, or frames/ in the
// build folder. Created on demand.
std::filesystem::path FrameDumpDir();

}  // namespace qz::test

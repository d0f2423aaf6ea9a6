// Feeds hostile block records to the block decoder and hostile map tables
// to the world map load. The bytes after the first are decoded as one block
// record. When bit 0x40 of the first byte is set, the first byte also
// chooses a table of a small valid map and how to damage it (overwrite or
// cut at an offset given by the next four bytes), the map is loaded, and a
// map that loads is asked for provinces at points the input gives, each of
// which must be below the province count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/base/Diagnostics.h"
#include "core/files/DataPath.h"
#include "core/files/FileBytes.h"
#include "world/map/BlockDecoder.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"

namespace {

using namespace qz;

void Put32(CFileBytes& out, std::size_t at, u32 v) {
  for (int b = 0; b < 4; ++b) out[at + static_cast<std::size_t>(b)] = static_cast<u8>(v >> (8 * b));
}

// The map's files as they stand, for one load: a load takes the files it
// is given, and the map of this target is damaged and mended in place.
CMapFiles CopyOf(const CMapFiles& files) {
  CMapFiles copy;
  copy.boundBoxes = files.boundBoxes;
  copy.adjacency = files.adjacency;
  copy.idGrid = files.idGrid;
  copy.lightmaps = files.lightmaps;
  copy.incGrid = files.incGrid;
  return copy;
}

// Two provinces side by side; every block shows province 1 but the first,
// which has a border entry to province 2.
CMapFiles SmallMap() {
  CMapFiles files;
  CFileBytes boxes(kProvinceCount * 16, 0);
  Put32(boxes, 16 + 8, 100);
  Put32(boxes, 16 + 12, 100);
  Put32(boxes, 32, 100);
  Put32(boxes, 32 + 8, 200);
  Put32(boxes, 32 + 12, 100);
  files.boundBoxes = boxes;
  CFileBytes adjacency((kLastMapProvince + 2) * 4 + 24, 0);
  Put32(adjacency, 2 * 4, 1);
  for (u32 p = 3; p <= kLastMapProvince + 1; ++p) Put32(adjacency, p * 4, 2);
  Put32(adjacency, (kLastMapProvince + 2) * 4, 2);
  Put32(adjacency, (kLastMapProvince + 2) * 4 + 12, 1);
  files.adjacency = adjacency;
  CFileBytes ids(kIdGridCellCount * kIdGridCellIds * 4, 0);
  Put32(ids, 4, 1);
  Put32(ids, 8, 2);
  files.idGrid = ids;
  // Record A: province 1, one leaf. Record B: province 1 and a border
  // entry towards its first neighbour, top half and bottom half.
  const std::vector<u8> recordA = {0x01, 0x80, 0x00, 20, 0, 0};
  const u16 border = static_cast<u16>(EncodeBorderEntry(0, 0, 15) | 0x8000);
  const std::vector<u8> recordB = {0x01, 0x00, static_cast<u8>(border & 0xFF), static_cast<u8>(border >> 8),
                                   0x01, 0x05, 20, 0x05, 0x00};
  for (int level = 1; level <= kZoomLevelCount; ++level) {
    CFileBytes file(LevelTableBytes(level) + 4, 0);
    file[0] = static_cast<u8>(recordA.size());
    Put32(file, LevelTableBytes(level), static_cast<u32>(recordA.size() + recordB.size()));
    file.insert(file.end(), recordA.begin(), recordA.end());
    file.insert(file.end(), recordB.begin(), recordB.end());
    files.lightmaps[static_cast<std::size_t>(level - 1)] = file;
  }
  CFileBytes fog(kIncGridRecordCount * 8, 0);
  fog[0] = 1;
  fog[1] = 2;
  fog[5] = 40;
  files.incGrid = fog;
  return files;
}

std::optional<CFileBytes>& Table(CMapFiles& files, int which) {
  switch (which) {
    case 0: return files.boundBoxes;
    case 1: return files.adjacency;
    case 2: return files.idGrid;
    case 8: return files.incGrid;
    default: return files.lightmaps[static_cast<std::size_t>((which - 3) % kZoomLevelCount)];
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* data = std::getenv("QZ_TEST_DATA")) SetDataRoot(data);
  SetCriticalBox([](const std::string&) { return CriticalAnswer::Ignore; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qz;
  if (size < 1) return 0;
  const std::span<const u8> body(data + 1, size - 1);

  CBlockDecoder decoder;
  decoder.Parse(body, 0);
  decoder.ResolveEntries({(data[0] & 1) != 0, (data[0] & 2) != 0});
  u8 indices[CBlockDecoder::kBufferStride * CBlockDecoder::kBlockSize];
  decoder.PaintIndices(indices);
  CBlockDecoder::Validate(body, 0);

  if ((data[0] & 0x40) == 0) return 0;
  // The damage is made in place and undone afterwards.
  static CMapFiles files = SmallMap();
  auto& table = Table(files, (data[0] >> 2) % 9);
  std::vector<u8> saved;
  u32 at = 0;
  if (table && body.size() >= 4) {
    at = (body[0] | (body[1] << 8) | (body[2] << 16) | (static_cast<u32>(body[3]) << 24)) % static_cast<u32>(table->size() + 1);
    saved.assign(table->begin() + at, table->end());
    if (data[0] & 0x80) {
      table->resize(at);
    } else {
      for (std::size_t i = 4; i < body.size() && at + i - 4 < table->size(); ++i) (*table)[at + i - 4] = body[i];
    }
  }
  const bool loaded = LoadWorldMapFrom(CopyOf(files));
  if (table && body.size() >= 4) {
    table->resize(at);
    table->insert(table->end(), saved.begin(), saved.end());
  }
  if (!loaded) return 0;
  // Whatever the tables say, a looked-up province indexes the province
  // records: a larger id would read past them.
  for (std::size_t i = 0; i + 4 <= body.size() && i < 64; i += 4) {
    const i32 x = static_cast<i16>(body[i] | (body[i + 1] << 8)) * 4;
    const i32 y = static_cast<i16>(body[i + 2] | (body[i + 3] << 8));
    if (MapGrid().ProvinceAtPixel(x, y, static_cast<int>(i / 4) % 6) >= kProvinceCount) std::abort();
    FogGrid().RefreshProvince(static_cast<u32>(body[i]) * 8);
  }
  if (ProvinceAt(50, 50) >= kProvinceCount) std::abort();
  return 0;
}

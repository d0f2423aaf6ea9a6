// Feeds hostile map tables to the map's readers through files on disk. The
// sample world's tables (QZ_TEST_DATA) are the starting point. The first
// byte chooses the table (low four bits) and what becomes of it
// (high bits): the rest of the input replaces the file, overwrites the
// sample table from an offset given by its first four bytes, cuts the
// sample table at that offset, or a folder stands in the file's place. The
// table is then read back by name and given to its own reader only, so each
// input reads at most one table, and is put right again afterwards.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "FuzzTempDir.h"
#include "core/base/Diagnostics.h"
#include "core/files/DataPath.h"
#include "world/map/IncGrid.h"
#include "world/map/MapConstants.h"
#include "world/map/MapFile.h"
#include "world/map/MapGrid.h"
#include "world/map/MapProvinceAccess.h"
#include "world/map/Neighbours.h"
#include "world/map/WorldMap.h"

namespace {

using namespace qz;

constexpr int kTableCount = 9;

std::unique_ptr<fuzz::TempFolder> g_folder;
CFileBytes g_sample[kTableCount];

std::string GameName(int table) {
  if (table == 0) return "map\\boundbox.tbl";
  if (table == 1) return "map\\adjacent.tbl";
  if (table == 2) return "map\\idgrid.tbl";
  if (table == 8) return "map\\incgrid.tbl";
  return "map\\lightmap" + std::to_string(table - 2) + ".tbl";
}

std::filesystem::path DiskPath(int table) {
  std::string name = GameName(table).substr(4);
  return g_folder->Path() / "map" / name;
}

void WriteAt(const std::filesystem::path& path, std::size_t at, const u8* bytes, std::size_t n) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(at));
  file.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(n));
}

// The sample tables stay on disk; an input damages one in place and Restore
// undoes just that, so that large tables are not copied or rewritten whole
// for every input.
struct Damage {
  int table = 0;
  int mode = 0;
  std::size_t at = 0;
  std::size_t length = 0;
};

Damage PlaceTable(int table, int mode, std::span<const u8> body) {
  const std::filesystem::path path = DiskPath(table);
  const CFileBytes& sample = g_sample[table];
  u32 offset = 0;
  for (std::size_t i = 0; i < 4 && i < body.size(); ++i) offset |= static_cast<u32>(body[i]) << (8 * i);
  Damage damage{table, mode, offset % static_cast<u32>(sample.size() + 1), 0};
  std::error_code ec;
  switch (mode) {
    case 0:
      fuzz::WriteFileBytes(path, body.data(), body.size());
      break;
    case 1:
      damage.length = std::min(body.size() > 4 ? body.size() - 4 : 0, sample.size() - damage.at);
      WriteAt(path, damage.at, body.data() + 4, damage.length);
      break;
    case 2:
      std::filesystem::resize_file(path, damage.at, ec);
      break;
    default:
      std::filesystem::remove(path, ec);
      std::filesystem::create_directory(path, ec);
      break;
  }
  return damage;
}

void Restore(const Damage& damage) {
  const std::filesystem::path path = DiskPath(damage.table);
  const CFileBytes& sample = g_sample[damage.table];
  std::error_code ec;
  switch (damage.mode) {
    case 1:
      WriteAt(path, damage.at, sample.data() + damage.at, damage.length);
      return;
    case 2:
      WriteAt(path, damage.at, sample.data() + damage.at, sample.size() - damage.at);
      return;
    default:
      std::filesystem::remove_all(path, ec);
      fuzz::WriteFileBytes(path, sample.data(), sample.size());
      return;
  }
}

void ReadTable(int table, std::span<const u8> body) {
  static CMapGrid grid;
  static CIncGrid fog;
  const std::string name = GameName(table);
  switch (table) {
    case 0:
      if (const auto bytes = ReadMapFile(name)) SetBoundBoxes(*bytes);
      return;
    case 1:
      LoadAdjacency(name);
      return;
    case 2:
      if (grid.LoadIdGrid()) {
        for (std::size_t i = 0; i + 4 <= body.size() && i < 32; i += 4) {
          grid.IdGridLookup(static_cast<i16>(body[i] | (body[i + 1] << 8)) * 4,
                            static_cast<i16>(body[i + 2] | (body[i + 3] << 8)), body[i] % 4);
        }
      }
      return;
    case 8:
      if (const auto bytes = ReadMapFile(name)) fog.SetRecords(*bytes);
      return;
    default: {
      const int level = table - 2;
      const auto bytes = ReadMapFile(name);
      if (bytes) grid.SetLevel(level, *bytes);
      return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = std::make_unique<fuzz::TempFolder>("map_files");
  SetCriticalBox([](const std::string&) { return CriticalAnswer::Ignore; });
  if (const char* data = std::getenv("QZ_TEST_DATA")) {
    SetDataRoot(data);
    for (int table = 0; table < kTableCount; ++table) {
      g_sample[table] = ReadMapFile(GameName(table)).value_or(CFileBytes{});
    }
  }
  SetDataRoot(g_folder->Path());
  for (int table = 0; table < kTableCount; ++table) {
    fuzz::WriteFileBytes(DiskPath(table), g_sample[table].data(), g_sample[table].size());
  }
  // The neighbour lists ask the province records for lakes.
  MapProvinces().CreateRecords();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The two largest lightmaps take the longest to check: they come up
  // half as often as the other tables.
  static constexpr int kTableOfChoice[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 5, 6, 7, 8};
  const int table = kTableOfChoice[data[0] & 15];
  const int mode = data[0] >> 6;
  const std::span<const u8> body(data + 1, size - 1);
  const Damage damage = PlaceTable(table, mode, body);
  ReadTable(table, body);
  Restore(damage);
  return 0;
}

#include "world/MapFile.h"

#include "core/BinaryFile.h"
#include "core/DataPath.h"
#include "core/Diagnostics.h"

namespace qz {

std::optional<std::vector<u8>> ReadMapFile(std::string_view gameName, std::size_t maxBytes) {
  const std::filesystem::path path = DataPath(gameName);
  if (path.empty() || !CBinaryFile::FileExists(path)) return std::nullopt;
  CBinaryFile file(path);
  if (file.HasError() || file.Size() > maxBytes) {
    DebugTrace(" Error reading file %s (size)!\n", path.string().c_str());
    return std::nullopt;
  }
  std::vector<u8> bytes(file.Size());
  if (!bytes.empty() && !file.Read(bytes.data(), static_cast<u32>(bytes.size()))) return std::nullopt;
  return bytes;
}

}  // namespace qz

#include "world/map/MapFile.h"

#include "core/files/BinaryFile.h"
#include "core/files/DataPath.h"

namespace qz {

std::optional<CFileBytes> ReadMapFile(std::string_view gameName, u64 maxBytes) {
  const std::filesystem::path path = DataPath(gameName);
  if (path.empty() || !CBinaryFile::FileExists(path)) return std::nullopt;
  CBinaryFile file(path);
  if (file.HasError() || !WithinFileLimit(path, file.Size(), maxBytes)) return std::nullopt;
  CFileBytes bytes(file.Size());
  if (!bytes.empty() && !file.Read(bytes.data(), static_cast<u32>(bytes.size()))) return std::nullopt;
  return bytes;
}

}  // namespace qz

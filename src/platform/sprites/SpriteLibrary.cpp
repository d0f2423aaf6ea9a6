#include "platform/sprites/SpriteLibrary.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/base/Diagnostics.h"
#include "core/files/DataPath.h"
#include "core/keywords/StatementReader.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteSet.h"

namespace qz {
namespace {

constexpr const char* kDefinitionFolder = "gfx\\map\\units";

struct SpriteLibrary {
  // Each bucket's newest entry first.
  std::array<std::vector<std::unique_ptr<CSpriteSet>>, kSpriteLibraryBuckets> buckets;
  std::size_t size = 0;
  bool built = false;
};

SpriteLibrary& Library() {
  static SpriteLibrary library;
  return library;
}

bool IsDefinitionName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ending = name.substr(name.size() - 4);
  for (char& c : ending) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return ending == ".spr";
}

struct DefinitionFile {
  std::string name;
  std::filesystem::path path;
  bool operator<(const DefinitionFile& other) const { return name < other.name; }
};

// The folder's listing already names each file as it is on disk, so each is
// opened by that path instead of being looked up below the data root again.
std::vector<DefinitionFile> DefinitionFiles() {
  std::vector<DefinitionFile> files;
  const std::filesystem::path folder = DataPath(kDefinitionFolder);
  if (folder.empty()) return files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    if (IsDefinitionName(name)) files.push_back({std::move(name), it->path()});
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void BuildSpriteLibrary() {
  SpriteLibrary& library = Library();
  if (library.built) return;
  library.built = true;
  const std::vector<DefinitionFile> files = DefinitionFiles();
  if (files.empty()) {
    ReportCritical(" No sprites found! ");
    return;
  }
  for (const DefinitionFile& file : files) {
    std::unique_ptr<CSpriteSet> entry(new CSpriteSet(CSpriteSet::LibraryEntry{}));
    entry->keys_ = SpriteKeysFromFileName(file.name);
    CStatementReader reader(file.path, "r");
    CSprite& sprite = *entry->sprite_;
    sprite.Read(reader);
    sprite.tickAccumulator = 0;
    sprite.ticksPerFrame = sprite.GetSpeed();
    auto& bucket = library.buckets[SpriteKeyBucket(entry->keys_)];
    bucket.insert(bucket.begin(), std::move(entry));
    ++library.size;
  }
}

void FreeSpriteLibrary() {
  SpriteLibrary& library = Library();
  for (auto& bucket : library.buckets) bucket.clear();
  library.size = 0;
  library.built = false;
}

bool IsSpriteLibraryBuilt() { return Library().built; }

std::size_t SpriteLibrarySize() { return Library().size; }

const CSpriteSet* FindSpriteLook(const CSpriteKeys& keys) {
  const SpriteLibrary& library = Library();
  for (const auto& entry : library.buckets[SpriteKeyBucket(keys)]) {
    if (entry->GetKeys() == keys) return entry.get();
  }
  return nullptr;
}

}  // namespace qz

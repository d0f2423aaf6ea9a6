#include "core/files/DataPath.h"

#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/files/NameTree.h"

namespace qz {
namespace fs = std::filesystem;
namespace {

fs::path& DataRootRef() {
  static fs::path root = ".";
  return root;
}

fs::path& UserRootRef() {
  static fs::path root = ".";
  return root;
}

// Splits on both separators; empty and "." components vanish. Returns false
// for an absolute name or one that climbs with "..".
bool SplitGameName(std::string_view name, std::vector<std::string>& parts) {
  if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // drive letter
  std::string current;
  auto flush = [&]() -> bool {
    if (current == "..") return false;
    if (!current.empty() && current != ".") parts.push_back(current);
    current.clear();
    return true;
  };
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!flush()) return false;
    } else if (c == '\0') {
      return false;
    } else {
      current.push_back(c);
    }
  }
  return flush();
}

// The entry of dir whose name equals part ignoring case, or dir/part.
fs::path MatchComponent(const fs::path& dir, const std::string& part) {
  fs::path exact = dir / part;
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (CNameTree::CompareNoCase(it->path().filename().string(), part) == 0) return it->path();
  }
  return exact;
}

// The folders found so far, by the folder they were looked up in and the
// name asked for: start-up alone opens a few thousand files in a few dozen
// folders, and each would otherwise ask the disk for every folder of its
// path again. Files are never remembered (saves come and go), nor a folder
// not found; a new root forgets everything.
class CFolderMemo {
 public:
  fs::path Match(const fs::path& dir, const std::string& part) {
    std::pair<fs::path::string_type, std::string> key{dir.native(), part};
    {
      const std::lock_guard lock(mutex_);
      if (const auto found = folders_.find(key); found != folders_.end()) return found->second;
    }
    fs::path matched = MatchComponent(dir, part);
    std::error_code ec;
    if (!fs::is_directory(matched, ec)) return matched;
    const std::lock_guard lock(mutex_);
    folders_.emplace(std::move(key), matched);
    return matched;
  }
  void Forget() {
    const std::lock_guard lock(mutex_);
    folders_.clear();
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<fs::path::string_type, std::string>, fs::path> folders_;
};

CFolderMemo& FolderMemo() {
  static CFolderMemo memo;
  return memo;
}

}  // namespace

void SetDataRoot(const fs::path& root) {
  DataRootRef() = root;
  FolderMemo().Forget();
}
const fs::path& DataRoot() { return DataRootRef(); }
void SetUserRoot(const fs::path& root) {
  UserRootRef() = root;
  FolderMemo().Forget();
}
const fs::path& UserRoot() { return UserRootRef(); }

fs::path ResolveBelow(const fs::path& root, std::string_view gameName) {
  std::vector<std::string> parts;
  if (!SplitGameName(gameName, parts) || parts.empty()) return {};
  fs::path path = root;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) path = FolderMemo().Match(path, parts[i]);
  return MatchComponent(path, parts.back());
}

fs::path DataPath(std::string_view gameName) { return ResolveBelow(DataRoot(), gameName); }
fs::path UserPath(std::string_view gameName) { return ResolveBelow(UserRoot(), gameName); }

}  // namespace qz

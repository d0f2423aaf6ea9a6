#include "core/DataPath.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <vector>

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

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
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
    if (EqualNoCase(it->path().filename().string(), part)) return it->path();
  }
  return exact;
}

}  // namespace

void SetDataRoot(const fs::path& root) { DataRootRef() = root; }
const fs::path& DataRoot() { return DataRootRef(); }
void SetUserRoot(const fs::path& root) { UserRootRef() = root; }
const fs::path& UserRoot() { return UserRootRef(); }

fs::path ResolveBelow(const fs::path& root, std::string_view gameName) {
  std::vector<std::string> parts;
  if (!SplitGameName(gameName, parts) || parts.empty()) return {};
  fs::path path = root;
  for (const std::string& part : parts) path = MatchComponent(path, part);
  return path;
}

fs::path DataPath(std::string_view gameName) { return ResolveBelow(DataRoot(), gameName); }
fs::path UserPath(std::string_view gameName) { return ResolveBelow(UserRoot(), gameName); }

}  // namespace qz

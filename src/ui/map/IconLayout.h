#pragma once
// The icon layout of a province picture: where the fort, the church, the
// port, the houses, the trees and the other icons stand on the picture the
// province window shows. One layout is read per picture name from
// "gfx\interface\piw\<picture>.txt" and shared by the provinces that show
// that picture.
//
// The file holds one block, e.g.
//   layout = { "fort" = { x = 40 y = 60 } "tree3" = { x = 12 y = 90 } }
// whose names are those of IconKindOf; x is kept 4 larger than written.
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "world/provinces/ProvinceServices.h"

namespace qz {

class CStatementReader;

struct CIconLayoutEntry {
  u32 kind = 0;
  i32 x = 0;
  i32 y = 0;
  i32 extra = -1;  // the province window's number of the icon; -1 none
  i32 tree = 0;    // 1 to 15 for a tree (kind 14), else 0
};
static_assert(sizeof(CIconLayoutEntry) == 20);

inline constexpr u32 kIconKindTree = 14;

class CIconLayout : public CProvincePictureInfo {
 public:
  std::vector<CIconLayoutEntry> entries;
};

// The kind, extra number and tree number of an icon name; false for a name
// the table does not know.
bool IconKindOf(std::string_view name, CIconLayoutEntry& entry);

// Reads the layout block after its "{" into the layout: 0, or -1 when the
// file ends inside it.
int ReadIconLayout(CStatementReader& reader, CIconLayout& layout);

// The layout of a file (empty when the file is missing or holds no block).
CIconLayout* ReadIconLayoutFile(const std::filesystem::path& file);

}  // namespace qz

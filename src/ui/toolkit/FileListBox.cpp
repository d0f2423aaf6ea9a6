#include "ui/toolkit/FileListBox.h"

#include <cctype>
#include <memory>
#include <set>
#include <vector>

#include "core/files/DataPath.h"
#include "os/system/FolderListing.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "ui/toolkit/UiEvents.h"

namespace qz {
namespace {

constexpr i32 kItemHitSlack = 20;

bool EndsWithExtension(const std::string& name, std::string_view extension) {
  if (name.size() < extension.size() + 1) return false;
  const std::size_t dot = name.size() - extension.size() - 1;
  if (name[dot] != '.') return false;
  for (std::size_t i = 0; i < extension.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[dot + 1 + i])) !=
        std::tolower(static_cast<unsigned char>(extension[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string CutToWidth(const CBitmapFont* font, std::string_view name, i32 limit) {
  if (!font) return std::string(name);
  i32 sum = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    sum += font->GetTextWidth(name.substr(i, 1));
    if (sum > limit) return std::string(name.substr(0, i)) + "...";
  }
  return std::string(name);
}

CFileListItem::CFileListItem(CBitmapFont* font_, std::string_view name_, std::string_view directory_, i32 tag_,
                             i32 nameWidth)
    : font(font_), name(name_), directory(directory_), displayName(CutToWidth(font_, name_, nameWidth)), tag(tag_) {}

int CFileListItem::HandleEvent(CQZEvent& event) {
  if (event.GetType() == CQZEVT_MOUSELBUP && ContainsPoint(EventMouseX(event), EventMouseY(event))) selected = 1;
  return kNotConsumed;
}

int CFileListItem::Draw(u32) {
  if (!font || !target) return 0;
  u16 c = RgbTo16(255, 189, 0);
  if (selected) c = RgbTo16(255, 255, 255);
  else if (shown) c = RgbTo16(255, 255, 0);
  font->DrawTextShadow(displayName, x, y, static_cast<CBitmap*>(target), c);
  return 0;
}

i32 CFileListItem::GetHeight() const { return font ? font->GetCellHeight() : 0; }

i32 CFileListItem::GetWidth() const { return font ? font->GetTextWidth(displayName) : 0; }

bool CFileListItem::ContainsPoint(i32 px, i32 py) const {
  return px >= x && px <= x + GetWidth() + kItemHitSlack && py >= y && py <= y + GetHeight();
}

bool CFileListBox::AddFiles(const char* directory, std::string_view extension) {
  const std::string folder = directory ? directory : "";
  std::set<std::string> seen;
  std::vector<std::string> names;
  bool found = false;
  for (const std::filesystem::path& root : {UserPath(folder), DataPath(folder)}) {
    for (const os::FolderEntry& entry : os::ListFolder(root)) {
      if (!EndsWithExtension(entry.name, extension)) continue;
      found = true;
      if (entry.isFolder) continue;
      const std::string stem = entry.name.substr(0, entry.name.find('.'));
      if (stem.empty() || !seen.insert(stem).second) continue;
      // A path the set-up screen could not hold whole is not offered.
      if (folder.size() + 1 + stem.size() >= kGamePathSize) continue;
      names.push_back(stem);
    }
  }
  for (const std::string& stem : names) AddLine(std::make_unique<CFileListItem>(font, stem, folder, -1));
  return found;
}

void CFileListBox::ClearSelection() {
  for (i32 i = 0; i < LineCount(); ++i) {
    if (CFileListItem* item = Item(i)) item->selected = 0;
  }
}

CFileListItem* CFileListBox::Item(i32 index) const {
  if (index < 0 || index >= LineCount()) return nullptr;
  return dynamic_cast<CFileListItem*>(Line(index));
}

}  // namespace qz

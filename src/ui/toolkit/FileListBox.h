#pragma once
// The front end's file lists: CFileListItem is one line (a file's name
// without extension, the folder it was found in, and the name as shown, cut
// to 129 pixels with "..."); CFileListBox is the scroll box that fills
// itself with the game files of one folder. A folder of the game is looked
// for under the user folder first (where saves are written) and then under
// the data folder; a name found in both is listed once.
#include <string>
#include <string_view>

#include "core/Types.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/Widget.h"

namespace qz {

class CBitmapFont;

// The longest "folder\name" a set-up screen keeps; longer paths are not
// listed, since the screen could not hand them over whole.
inline constexpr std::size_t kGamePathSize = 256;
inline constexpr i32 kFileItemNameWidth = 129;

// The name as shown: whole when its glyph advances add up to no more than
// limit pixels, else cut before the first character that goes over, with
// "..." appended.
std::string CutToWidth(const CBitmapFont* font, std::string_view name, i32 limit);

class CFileListItem : public CWidget {
 public:
  CFileListItem(CBitmapFont* font, std::string_view name, std::string_view directory, i32 tag,
                i32 nameWidth = kFileItemNameWidth);

  // Sets the selected flag on a left-button release inside; answers 0.
  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  i32 GetHeight() const override;
  i32 GetWidth() const override;
  bool ContainsPoint(i32 px, i32 py) const override;

  // "directory\name", the game path without extension.
  std::string Path() const { return directory + "\\" + name; }

  CBitmapFont* font;
  std::string name;
  std::string directory;
  std::string displayName;
  i32 tag;
  u8 selected = 0;
};

class CFileListBox : public CScrollBox {
 public:
  CFileListBox(i32 width, i32 height, int style) : CScrollBox(width, height, style) {}

  // Appends an item for every file of the folder whose extension is ext
  // (case ignored); folders are skipped. False when the folder holds no
  // entry of that extension at all, true otherwise, even when none of them
  // made a line.
  bool AddFiles(const char* directory, std::string_view extension);
  // Clears the selected flag of every line.
  void ClearSelection();
  CFileListItem* Item(i32 index) const;
};

}  // namespace qz

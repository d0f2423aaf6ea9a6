#pragma once
// CFileDialog: the in-game chooser of a save-game file. It lists the
// sub-folders (whole names) and the files of one extension (names shown to
// their first '.') of a folder below the user folder, lets the player walk
// into folders and back up (never above the user folder), pick a file or
// type a new name, and reports the chosen path without extension. The owner
// polls its done and accepted flags and then asks GetFileName.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/Types.h"
#include "platform/drawables/Drawable.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/ScrollList.h"
#include "ui/toolkit/TextEntry.h"

namespace qz {

class CFileDialog : public CDrawable {
 public:
  static constexpr std::size_t kFolderSize = 1024;
  static constexpr std::size_t kResultSize = 256;
  static constexpr u32 kFileValue = 0x10000;
  static constexpr u32 kParentValue = 0x20000;

  // folder: a path below the user folder with '\' separators ("scenarios\save
  // games"); null or empty: the user folder itself.
  CFileDialog(std::string_view title, CSurfaceImage* background, std::string_view initialName, const char* folder,
              std::string_view extension);
  ~CFileDialog() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  // folder + "\" + the typed name, at most 255 characters; the caller owns it.
  std::unique_ptr<char[]> GetFileName();
  void ListFolder(const std::string& path, std::string_view extension, bool folders);

  const std::string& Folder() const { return folder; }
  CScrollList& List() const { return *list; }
  CTextEntry& NameField() const { return *nameField; }

  CSurfaceImage* background;
  std::unique_ptr<CPictureButton> cancelButton;
  std::unique_ptr<CPictureButton> okButton;
  std::unique_ptr<CTextEntry> nameField;
  std::unique_ptr<CScrollList> list;
  u8 done = 0;
  u8 accepted = 0;
  std::string folder;
  std::string title;
  std::string extension;
  std::array<char, kResultSize> result{};
  u8 picked = 1;

 private:
  void MakeList();
  void Relist();
  void EnterFolder(std::string_view entryText);
  void GoUp();
  void TakeFileName(std::string_view entryText);
  i32 running = 0;
};

}  // namespace qz

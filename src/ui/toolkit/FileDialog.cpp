#include "ui/toolkit/FileDialog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/files/DataPath.h"
#include "platform/drawables/DrawList.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "ui/toolkit/CaptionWriter.h"
#include "ui/toolkit/UiEvents.h"

namespace qz {

namespace {

constexpr const char* kFont = "gfx\\fonts\\garamond18bold.bmp";

bool HasInnerSeparator(const std::string& path) { return path.size() > 1 && path.find('\\', 1) != std::string::npos; }

bool SameExtension(const std::filesystem::path& file, std::string_view extension) {
  const std::string ext = file.extension().string();
  if (ext.size() != extension.size() + 1) return false;
  for (std::size_t i = 0; i < extension.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(ext[i + 1])) != std::tolower(static_cast<unsigned char>(extension[i]))) return false;
  }
  return true;
}

std::string UpToFirstDot(const std::string& name) { return name.substr(0, name.find('.')); }

// The text of a listed entry without its colour code.
std::string_view WithoutCode(std::string_view text) { return text.size() >= 4 && text[0] == '%' ? text.substr(4) : text; }

}  // namespace

CFileDialog::CFileDialog(std::string_view title_, CSurfaceImage* background_, std::string_view initialName,
                         const char* folder_, std::string_view extension_)
    : background(background_), title(title_), extension(extension_) {
  CBitmapFont* font = CFontCache::GetFont(kFont);
  cancelButton = std::make_unique<CPictureButton>("gfx\\interface\\btn_saveload.bmp", 0, -1);
  okButton = std::make_unique<CPictureButton>("gfx\\interface\\btn_saveload.bmp", 0, -1);
  cancelButton->MakePrivateImage();
  okButton->MakePrivateImage();
  DrawButtonCaption("CANCEL", *cancelButton, font);
  DrawButtonCaption("OK", *okButton, font);
  const std::string initial(initialName.substr(0, std::min<std::size_t>(initialName.size(), 128)));
  nameField = std::make_unique<CTextEntry>(0, 260, 260, 128, font, GetScreenImage(), initial.c_str());
  nameField->SetColourCode("%777");
  nameField->fileNameSafe = 1;
  folder = folder_ ? std::string(folder_).substr(0, kFolderSize - 1) : std::string();
  Relist();
  const i32 bx = background ? background->x : 0, by = background ? background->y : 0;
  okButton->SetPosition(bx + 240 - okButton->GetWidth() / 2, by + 380);
  cancelButton->SetPosition(bx + 114 - cancelButton->GetWidth() / 2, by + 380);
  nameField->SetPosition(bx + 42, by + 335);
  done = 0;
}

CFileDialog::~CFileDialog() = default;

void CFileDialog::MakeList() {
  CBitmapFont* font = CFontCache::GetFont(kFont);
  const i32 bx = background ? background->x : 0, by = background ? background->y : 0;
  list = std::make_unique<CScrollList>(bx + 42, by + 16, 260, 15, "", font, font,
                                       "gfx\\interface\\menu\\scrollbar_bottom.bmp", "gfx\\interface\\menu\\scrollbar_top.bmp");
  if (CDrawList* drawList = GetDrawList()) drawList->RemoveAll(list.get());
  list->centreRows = 0;
}

void CFileDialog::Relist() {
  MakeList();
  running = 0;
  if (HasInnerSeparator(folder)) list->AddItemTruncated("%070[ . . ]", kParentValue, nullptr);
  ListFolder(folder, extension, true);
  ListFolder(folder, extension, false);
  list->top = 0;
}

void CFileDialog::ListFolder(const std::string& path, std::string_view ext, bool folders) {
  const std::filesystem::path root = path.empty() ? UserRoot() : UserPath(path);
  std::error_code ec;
  if (root.empty() || !std::filesystem::is_directory(root, ec)) return;
  // Entries that vanish while the folder is read are skipped.
  for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    if (name.empty()) continue;
    std::error_code statError;
    if (folders) {
      if (name[0] == '.' || entry.is_symlink(statError) || !entry.is_directory(statError)) continue;
      // A folder keeps its whole name: the entry's text is the way into it.
      list->AddItemTruncated("%070[" + name + "]", static_cast<u32>(running++), nullptr);
    } else {
      if (!entry.is_regular_file(statError) || !SameExtension(entry.path(), ext) || name[0] == '.') continue;
      list->AddItemTruncated("%067" + UpToFirstDot(name), kFileValue + static_cast<u32>(running++), nullptr);
    }
  }
}

void CFileDialog::EnterFolder(std::string_view entryText) {
  const std::size_t open = entryText.find('['), close = entryText.rfind(']');
  if (open == std::string_view::npos || close == std::string_view::npos || close <= open) return;
  const std::string_view name = entryText.substr(open + 1, close - open - 1);
  const std::string next = folder.empty() ? std::string(name) : folder + "\\" + std::string(name);
  // A path that would not fit the folder buffer is not entered.
  if (next.size() >= kFolderSize) return;
  folder = next;
  Relist();
}

void CFileDialog::GoUp() {
  const std::size_t cut = folder.rfind('\\');
  if (cut != std::string::npos && cut > 0) folder.resize(cut);
  Relist();
}

void CFileDialog::TakeFileName(std::string_view entryText) { nameField->SetText(WithoutCode(entryText)); }

std::unique_ptr<char[]> CFileDialog::GetFileName() {
  const std::string path = folder.empty() ? std::string(nameField->GetText()) : folder + "\\" + nameField->GetText();
  CopyBounded(result.data(), result.size(), path);
  auto copy = std::make_unique<char[]>(kResultSize);
  CopyBounded(copy.get(), kResultSize, result.data());
  return copy;
}

int CFileDialog::HandleEvent(CQZEvent& event) {
  const u32 type = event.GetType();
  int answer = cancelButton->HandleEvent(event);
  if (answer != kNotConsumed) {
    if (type == CQZEVT_MOUSELBUP) {
      accepted = 0;
      done = 1;
    }
    return answer;
  }
  answer = okButton->HandleEvent(event);
  if (answer != kNotConsumed) {
    if (type != CQZEVT_MOUSELBUP) return answer;
    const i32 value = list->GetSelectedValue();
    const u32 upper = static_cast<u32>(value) & 0xFFFF0000u;
    const char* text = list->GetSelectedFullText();
    if (upper == kParentValue) {
      GoUp();
    } else if (upper != 0) {
      accepted = 1;
      done = 1;
    } else if (text) {
      EnterFolder(text);
    }
    return answer;
  }
  answer = list->HandleEvent(event);
  if (answer == kNotConsumed) {
    answer = nameField->HandleEvent(event);
    if (answer != kNotConsumed && nameField->entered) {
      picked = 0;
      accepted = 1;
      done = 1;
    }
    return answer;
  }
  const i32 value = list->GetSelectedValue();
  const char* text = list->GetSelectedFullText();
  if (value < 0 || !text) return answer;
  const std::string entry = text;
  const bool isFile = (static_cast<u32>(value) & 0xFFFF0000u) == kFileValue;
  if (type == CQZEVT_MOUSELBUP && isFile) {
    TakeFileName(entry);
  } else if (type == CQZEVT_MOUSELBDOUBLECLICK) {
    if (isFile) {
      TakeFileName(entry);
      accepted = 1;
      done = 1;
      picked = 1;
    } else if (static_cast<u32>(value) == kParentValue) {
      GoUp();
    } else {
      EnterFolder(entry);
    }
  }
  return answer;
}

int CFileDialog::Draw(u32 argument) {
  CImage* screen = GetScreenImage();
  if (!screen) return 0;
  const i32 bx = background ? background->x : 0, by = background ? background->y : 0;
  screen->DarkenRect({bx + 32, by + 58, bx + 292, by + 334});
  screen->penColour = RgbTo16(255, 179, 0);
  screen->DrawLine(bx + 32, by + 58, bx + 292, by + 58);
  screen->DrawLine(bx + 32, by + 334, bx + 292, by + 334);
  screen->DrawLine(bx + 32, by + 354, bx + 292, by + 354);
  screen->DrawLine(bx + 32, by + 58, bx + 32, by + 354);
  screen->DrawLine(bx + 292, by + 58, bx + 292, by + 354);
  if (CBitmapFont* font = CFontCache::GetFont(kFont)) {
    const i32 w = background ? background->GetWidth() : 0;
    font->DrawTextCentredShadow(title, bx + w / 2, by + 28, screen, 0xFFFF);
  }
  cancelButton->Draw(argument);
  okButton->Draw(argument);
  list->Draw(argument);
  nameField->Draw(argument);
  return 0;
}

}  // namespace qz

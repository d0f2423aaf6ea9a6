#include "reports/menu/OptionsMenu.h"

#include <string>

#include "core/events/Router.h"
#include "core/files/TextDB.h"
#include "core/input/InputEvents.h"
#include "core/time/GameClock.h"
#include "game/GameStart.h"
#include "game/ScenarioInfo.h"
#include "platform/drawables/DrawList.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "reports/briefing/HintWindow.h"
#include "reports/menu/MenuFiles.h"
#include "reports/menu/OptionsPage.h"
#include "reports/messages/ButtonClick.h"
#include "reports/messages/MessageBoxes.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/toolkit/CaptionWriter.h"
#include "ui/toolkit/FileDialog.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiEvents.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {
namespace {

constexpr const char* kBackground = "gfx\\settings\\setupscreen_bg.bmp";
constexpr const char* kButtonBitmap = "GFX\\interface\\frontend\\btn_frontend_big.bmp";
constexpr const char* kCaptionFont = "gfx\\fonts\\garamond14bold.bmp";
constexpr const char* kHeaderFont = "gfx\\fonts\\garamond18bold.bmp";
constexpr i32 kHeaderY = 32;
// The "no file" notice stays until the player closes it.
constexpr i32 kNoFileLifetime = 666;
// Escape steps back: Back on the buttons, Cancel in a file dialog.
constexpr i32 kEscapeKey = 14;

struct ButtonSpec {
  const char* caption;
  i32 top;
};
// By index: load, save, options, hints, quit, back.
constexpr ButtonSpec kButtons[COptionsMenu::kButtonCount] = {
    {"OPTBTN_LOAD", 157}, {"OPTBTN_SAVE", 110}, {"OPTBTN_OPTIONS", 204},
    {"OPTBTN_HINTS", 251}, {"OPTBTN_QUIT", 298}, {"OPTBTN_BACK", 351},
};

struct MenuHolder {
  std::unique_ptr<COptionsMenu> menu;
  COptionsMenu* open = nullptr;
  // The menu is handling an event: nothing deletes it meanwhile, and events
  // routed from inside its handling pass it by.
  bool busy = false;
};

MenuHolder& Holder() {
  static MenuHolder holder;
  return holder;
}

bool IsEscape(const CQZEvent& event) {
  return event.GetType() == CQZEVT_KEYUP && EventKeyCode(event) == static_cast<u32>(kEscapeKey);
}

bool IsMultiplayerGame() {
  const auto multiplayer = GetGameScreenHooks().isMultiplayer;
  return multiplayer && multiplayer();
}

const char* QuitKey() {
  if (!IsNetworkedSession()) return "QUIT";
  return IsHost() ? "QUITHOST" : "QUITCLIENT";
}

// Hands events to the open menu; after the menu's closing answer (the
// open-menu pointer cleared) it deletes the menu before returning.
class CMenuReceiver final : public CNamedObject {
 public:
  CMenuReceiver() : CNamedObject("OptionsMenu") {}
  int HandleEvent(CQZEvent& event) override {
    MenuHolder& holder = Holder();
    if (!holder.open || holder.busy) return kNotConsumed;
    holder.busy = true;
    const int answer = holder.open->HandleEvent(event);
    holder.busy = false;
    if (!holder.open) holder.menu.reset();
    return answer;
  }
};

CMenuReceiver& Receiver() {
  static CMenuReceiver receiver;
  return receiver;
}

}  // namespace

i32& OptionsMenuX() {
  static i32 x = 0;
  return x;
}

i32& OptionsMenuY() {
  static i32 y = 0;
  return y;
}

COptionsMenu::COptionsMenu() : CDrawable("Drawable") {
  background_ = std::make_unique<CSurfaceImage>(kBackground);
  const i32 x = (GetScreenWidth() - background_->GetWidth()) / 2;
  const i32 y = (GetScreenHeight() - background_->GetHeight()) / 2;
  background_->SetPosition(x, y);
  OptionsMenuX() = x;
  OptionsMenuY() = y;
  CBitmapFont* font = CFontCache::GetFont(kCaptionFont);
  for (i32 i = 0; i < kButtonCount; ++i) {
    auto button = std::make_unique<CPictureButton>(kButtonBitmap, i, i == kBack ? kEscapeKey : -1);
    button->MakePrivateImage();
    DrawButtonCaption(kButtons[i].caption, *button, font);
    button->SetPosition(x + background_->GetWidth() / 2 - button->GetWidth() / 2, y + kButtons[i].top);
    buttons_[static_cast<std::size_t>(i)] = std::move(button);
  }
  // Argument 1: the draw list offers its animation tick only to records of
  // argument 0, and this menu is deleted by its holder alone.
  if (CDrawList* list = GetDrawList()) list->Add(this, kDrawPriority, 1);
  // Time that stood already (a pause, a box) is left to whoever stopped it.
  if (!IsMultiplayerGame()) {
    if (CGameClock* clock = GameClock(); clock && clock->IsRunning()) {
      clock->StopGameTime();
      stoppedTime_ = true;
    }
  }
}

COptionsMenu::~COptionsMenu() {
  fileDialog_.reset();
  optionsPage_.reset();
  if (CDrawList* list = GetDrawList()) list->RemoveAll(this);
  if (Holder().open == this) Holder().open = nullptr;
  if (stoppedTime_) {
    if (CGameClock* clock = GameClock()) clock->Resume();
  }
}

bool COptionsMenu::ContainsPoint(i32 px, i32 py) const {
  const i32 left = background_->x, top = background_->y;
  return px > left && px < left + background_->GetWidth() && py > top && py < top + background_->GetHeight();
}

int COptionsMenu::HandleEvent(CQZEvent& event) {
  CPictureButton& load = *buttons_[kLoad];
  if (IsTutorial() && !load.disabled) load.Disable();
  if (closing) return CloseOnEvent(event);
  if (saveOpen || loadOpen) return HandleFileDialog(event);
  if (optionsOpen) return HandleOptionsPage(event);
  return OfferToButtons(event);
}

// The menu has finished: the event clears the open-menu pointer. The
// player's input and the frame's tick are swallowed; anything the game
// sends to all goes on, since a month or a date lost here would be lost to
// every country.
int COptionsMenu::CloseOnEvent(CQZEvent& event) {
  if (Holder().open == this) Holder().open = nullptr;
  const bool input = dynamic_cast<const CInputEventBase*>(&event) != nullptr;
  return input || event.GetType() == CQZEVT_TIMER_TICK_LOOP ? kConsumed : kNotConsumed;
}

int COptionsMenu::OfferToButtons(CQZEvent& event) {
  for (i32 i = 0; i < kButtonCount; ++i) {
    int answer = kNotConsumed;
    if (ClickedByButton(buttons_[static_cast<std::size_t>(i)].get(), event, answer)) return OnButton(i);
  }
  return kNotConsumed;
}

int COptionsMenu::OnButton(i32 index) {
  switch (index) {
    case kLoad:
      loadOpen = 1;
      OpenFileDialog(false);
      break;
    case kSave:
      saveOpen = 1;
      OpenFileDialog(true);
      break;
    case kOptions:
      optionsPage_ = std::make_unique<COptionsPage>(background_.get());
      optionsOpen = 1;
      break;
    case kHints:
      OpenHintWindow();
      closing = 1;
      break;
    case kQuit:
      OpenQuestionBox(QuitKey(), 0);
      closing = 1;
      if (Holder().open == this) Holder().open = nullptr;
      break;
    default: closing = 1; break;
  }
  return kConsumed;
}

void COptionsMenu::OpenFileDialog(bool save) {
  const std::string name = save ? ProposedSaveName() : std::string();
  fileDialog_ = std::make_unique<CFileDialog>(TextDB().GetText(save ? "SAVEGAME" : "LOADGAME"), background_.get(), name,
                                              kSaveGameFolder, kSaveGameExtension);
}

int COptionsMenu::HandleFileDialog(CQZEvent& event) {
  if (!fileDialog_) {
    saveOpen = loadOpen = 0;
    return kNotConsumed;
  }
  // The dialog itself finishes only on a click; Escape cancels it as its
  // Cancel button does, back to the menu's buttons.
  if (IsEscape(event)) {
    CloseFileDialog();
    return kConsumed;
  }
  const int answer = fileDialog_->HandleEvent(event);
  if (!fileDialog_->done) return answer;
  if (fileDialog_->accepted) {
    const std::unique_ptr<char[]> path = fileDialog_->GetFileName();
    if (saveOpen) AcceptSave(path.get());
    else AcceptLoad(path.get());
    closing = 1;
  }
  CloseFileDialog();
  return answer;
}

void COptionsMenu::CloseFileDialog() {
  fileDialog_.reset();
  saveOpen = 0;
  loadOpen = 0;
}

// The game object writes the file at the end of the frame; a name that
// resolves to no place under the user folder fails there, reported.
void COptionsMenu::AcceptSave(const char* path) {
  CGameStart* game = GameObject();
  if (!game) return;
  game->SetFileName(SaveGameFileName(path));
  game->savePending = 1;
}

void COptionsMenu::AcceptLoad(const char* path) {
  const std::string file = SaveGameFileName(path);
  if (!SaveGameFileExists(file)) {
    new CTextBox(TextDB().GetText("NOFILE"), kNoFileLifetime);
    return;
  }
  CGameStart* game = GameObject();
  if (!game) return;
  game->RequestLoad(file);
}

int COptionsMenu::HandleOptionsPage(CQZEvent& event) {
  if (!optionsPage_) {
    optionsOpen = 0;
    return kNotConsumed;
  }
  const int answer = optionsPage_->HandleEvent(event);
  if (optionsPage_->Done()) {
    optionsPage_.reset();
    optionsOpen = 0;
  }
  return answer;
}

int COptionsMenu::Draw(u32) {
  background_->Draw(0);
  if ((saveOpen || loadOpen) && fileDialog_) {
    fileDialog_->Draw(0);
    return 0;
  }
  if (optionsOpen && optionsPage_) {
    optionsPage_->Draw(0);
    return 0;
  }
  CImage* screen = GetScreenImage();
  if (CBitmapFont* font = CFontCache::GetFont(kHeaderFont); font && screen) {
    font->DrawTextCentred(TextDB().GetText("OPTHEADER"), background_->x + background_->GetWidth() / 2,
                          background_->y + kHeaderY, screen, 0xFFFF);
  }
  for (const auto& button : buttons_) button->Draw(0);
  return 0;
}

COptionsMenu* OpenOptionsMenu() { return Holder().open; }

COptionsMenu* ShowOptionsMenu() {
  MenuHolder& holder = Holder();
  if (holder.menu) return holder.open;
  holder.menu = std::make_unique<COptionsMenu>();
  holder.open = holder.menu.get();
  return holder.open;
}

void CloseOptionsMenu() {
  MenuHolder& holder = Holder();
  holder.open = nullptr;
  if (!holder.busy) holder.menu.reset();
}

CNamedObject* OptionsMenuReceiver() { return Holder().open ? &Receiver() : nullptr; }

}  // namespace qz

#include "ui/screen/Sidebar.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "core/events/Router.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/input/Input.h"
#include "core/input/InputEvents.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/toolkit/ButtonSet.h"
#include "ui/toolkit/InfoWindow.h"
#include "ui/toolkit/UiHooks.h"
#include "ui/toolkit/WindowFrame.h"

namespace qz {
namespace {

constexpr const char* kCursorFiles[kCursorKindCount] = {
    "gfx\\interface\\cursor_attack_army.bmp",  "gfx\\interface\\cursor_attack_navy.bmp",
    "gfx\\interface\\cursor_click.bmp",        "gfx\\interface\\cursor_enterport.bmp",
    "gfx\\interface\\cursor_explore_army.bmp", "gfx\\interface\\cursor_explore_navy.bmp",
    "gfx\\interface\\cursor_illegal.bmp",      "gfx\\interface\\cursor_load.bmp",
    "gfx\\interface\\cursor_move_army.bmp",    "gfx\\interface\\cursor_move_navy.bmp",
    "gfx\\interface\\cursor_select.bmp",       "gfx\\interface\\cursor_send_colonist.bmp",
    "gfx\\interface\\cursor_send_merchant.bmp", "gfx\\interface\\cursor_unload.bmp",
    "gfx\\interface\\cursor_small.bmp",
};
// The dialogs, front-most (the last) first; each frame marks the rows it
// covers and shows nothing of its own over the frames drawn before it.
void DrawDialogs(CDrawableGroup& windows, u32 pass) {
  const bool wasBusy = windows.IsBusy();
  windows.SetBusy(true);
  for (CListCell* cell = windows.GetLast(); cell; cell = cell->previous) {
    if (cell->removed) continue;
    auto* drawable = static_cast<CDrawable*>(static_cast<CNamedObject*>(cell->value));
    if (auto* frame = dynamic_cast<CWindowFrame*>(drawable)) {
      frame->DrawInFreeRows(pass);
    } else {
      drawable->Draw(pass);
    }
  }
  windows.SetBusy(wasBusy);
  if (!wasBusy) windows.PurgeRemoved();
}

// The unload cursor was added after the first eleven; the load order keeps
// the slots of the older cursors where they were.
constexpr int kCursorLoadOrder[kCursorKindCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 11, 12, 14};

constexpr i32 kPriorityPictures = 2000;
constexpr i32 kPriorityButtons = 2200;
constexpr i32 kPriorityDialogs = 2500;
constexpr u32 kKeyPlus = 43;
constexpr u32 kKeyMinus = 45;

CSidebar* gSidebar = nullptr;

bool IsRunningGame() {
  const auto running = GetRouterHooks().isGameRunning;
  return running && running();
}

bool FrontEndShowing() {
  const auto showing = GetGameScreenHooks().isFrontEndShowing;
  return showing && showing();
}

int Offer(EventHook hook, CQZEvent& event) { return hook ? hook(event) : kNotConsumed; }

// The main interface's pause button, when it has one.
int OfferToPauseButton(CQZEvent& event) {
  CMainInterface* ui = CurrentPlayerInterface();
  CInterfaceButton* pause = ui ? ui->GetButton(kPauseButtonId) : nullptr;
  return pause ? pause->HandleEvent(event) : kNotConsumed;
}

int OfferToContextMenu(CQZEvent& event) {
  CMainInterface* ui = CurrentPlayerInterface();
  return ui ? ui->OfferToContextMenu(event) : kNotConsumed;
}

bool ContextMenuOpen() {
  const CMainInterface* ui = CurrentPlayerInterface();
  return ui && ui->IsContextMenuOpen();
}

bool IsSpeedKey(const CQZEvent& event) {
  if (event.GetType() != CQZEVT_KEYUP || !InputState().ctrl) return false;
  const auto* input = dynamic_cast<const CInputEventBase*>(&event);
  return input && (input->Input().code == kKeyPlus || input->Input().code == kKeyMinus);
}

bool IsSpeedUpKey(const CQZEvent& event) {
  const auto* input = dynamic_cast<const CInputEventBase*>(&event);
  return input && input->Input().code == kKeyPlus;
}

void RegisterWithToolkit() {
  UiHooks& ui = GetUiHooks();
  ui.addWindow = [](CDrawable* window) { gSidebar->AddWindow(window); };
  ui.removeWindow = [](CDrawable* window) { gSidebar->RemoveWindow(window); };
  ui.addButton = [](CInterfaceButton* button) { gSidebar->AddButton(button); };
  ui.removeButton = [](CInterfaceButton* button) { gSidebar->RemoveButton(button); };
}

void UnregisterFromToolkit() {
  UiHooks& ui = GetUiHooks();
  ui.addWindow = nullptr;
  ui.removeWindow = nullptr;
  ui.addButton = nullptr;
  ui.removeButton = nullptr;
}

}  // namespace

const char* CursorFileName(int kind) { return kind >= 0 && kind < kCursorKindCount ? kCursorFiles[kind] : nullptr; }

CSidebar::CSidebar() : CDrawable("Drawable") {
  cursors.fill(-1);
  palette = GetPalette("topblob.act");
  LoadHeaderImages();
  bottomFill = std::make_unique<CSurfaceImage>("gfx\\interface\\sidebar_bottom_fill.bmp");
  if (CDrawList* list = GetDrawList()) {
    list->Add(this, kPriorityPictures, kSidebarPassPictures);
    list->Add(this, kPriorityButtons, kSidebarPassButtons);
    list->Add(this, kPriorityDialogs, kSidebarPassDialogs);
  }
  ResetFreeSpans();
  LoadCursors();
}

CSidebar::~CSidebar() {
  if (CDrawList* list = GetDrawList()) list->RemoveAll(this);
  if (CScreen* screen = GetScreen()) screen->FreeCursorImages();
  // The dialogs still open go with the side bar; their destructors must not
  // find it again.
  while (CListCell* cell = windows.GetFirst()) {
    auto* window = static_cast<CDrawable*>(static_cast<CNamedObject*>(cell->value));
    windows.RemoveChild(window);
    delete window;
  }
  // The buttons belong to their button set: only the cells go.
  buttons.CPtrList::RemoveAll();
  handlers.RemoveAll();
}

void CSidebar::LoadHeaderImages() {
  header = std::make_unique<CSurfaceImage>("gfx\\interface\\sidebar_header.bmp");
  header->SetPosition(0, 0);
  bottom = std::make_unique<CSurfaceImage>("gfx\\interface\\sidebar_bottom.bmp");
  bottom->SetPosition(0, kSidebarBottomY);
}

void CSidebar::LoadCursors() {
  CScreen* screen = GetScreen();
  cursors.fill(-1);
  if (!screen) return;
  screen->FreeCursorImages();
  for (int kind : kCursorLoadOrder) cursors[static_cast<std::size_t>(kind)] = screen->AddCursorImage(kCursorFiles[kind]);
}

int CSidebar::CursorSlot(int kind) const {
  return kind >= 0 && kind < kCursorKindCount ? cursors[static_cast<std::size_t>(kind)] : -1;
}

void CSidebar::SetCursor(int kind) {
  const int slot = CursorSlot(kind);
  if (CScreen* screen = GetScreen(); screen && slot >= 0) screen->SetCursorIndex(slot);
}

void CSidebar::AddWindow(CDrawable* window) {
  if (window && !windows.Contains(static_cast<CNamedObject*>(window))) windows.AddChild(window);
}

void CSidebar::RemoveWindow(CDrawable* window) {
  if (window) windows.RemoveChild(window);
}

void CSidebar::DeleteWindows() {
  std::vector<CNamedObject*> copy;
  for (const CListCell* cell = windows.GetFirst(); cell; cell = cell->next) {
    if (!cell->removed) copy.push_back(static_cast<CNamedObject*>(cell->value));
  }
  for (CNamedObject* window : copy) {
    // One that an earlier deletion took with it has left the list.
    if (!windows.Contains(window)) continue;
    windows.Remove(window);
    delete window;
  }
}

void CSidebar::AddButton(CInterfaceButton* button) {
  if (button && !buttons.Contains(static_cast<CNamedObject*>(button))) buttons.AddChild(button);
}

void CSidebar::RemoveButton(CInterfaceButton* button) {
  if (button) buttons.RemoveChild(button);
}

void CSidebar::AddHandler(CNamedObject* handler) {
  if (handler && !handlers.Contains(handler)) handlers.AddTail(handler);
}

void CSidebar::RemoveHandler(CNamedObject* handler) { handlers.Remove(handler); }

void CSidebar::SetExtra(std::unique_ptr<CDrawable> drawable) { extra = std::move(drawable); }

i32 CSidebar::ButtonAt(i32 x, i32 y) const {
  for (CListCell* cell = buttons.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    const auto* button = dynamic_cast<const CInterfaceButton*>(static_cast<CNamedObject*>(cell->value));
    if (button && !button->hidden && button->HitTest(x, y)) return button->id;
  }
  return -1;
}

bool CSidebar::IsCoveredByDialog(i32 x, i32 y) const {
  if (x < 0 || y < 0 || x >= GetScreenWidth() || y >= GetScreenHeight()) return false;
  // The free-span table keeps the free parts of each row: a point that lies
  // in none of them is under a dialog. A table not built covers nothing.
  return HasFreeSpanRow(y) && !IsScreenPointFree(x, y);
}

int CSidebar::HandleEvent(CQZEvent& event) {
  if (!IsRunningGame() || FrontEndShowing()) {
    Offer(GetRouterHooks().frontEnd, event);
    return windows.HandleEvent(event);
  }
  const int menu = OfferToContextMenu(event);
  if (InterfaceLock() == 1) return kNotConsumed;
  if (menu != kNotConsumed) return menu;
  if (const int r = OfferToPauseButton(event)) return r;
  if (const int r = windows.HandleEvent(event)) return r;
  if (const int r = Offer(GetMessageLogSlots().handleEvent, event)) return r;
  return buttons.HandleEvent(event);
}

int CSidebar::OfferToHandlers(CQZEvent& event) {
  int answer = kNotConsumed;
  handlers.Each([&](CNamedObject* handler) {
    if (answer == kNotConsumed && handler->HandleEvent(event) == kConsumed) answer = kConsumed;
  });
  return answer;
}

namespace {
bool YearReportOpen() {
  const auto open = GetYearReportSlots().isOpen;
  return open && open();
}
}  // namespace

int CSidebar::HandleInput(CQZEvent& event) {
  const bool locked = InterfaceLock() != 0;
  const int console = locked ? kNotConsumed : Offer(GetConsoleSlots().handleInput, event);
  if (console == kNotConsumed) {
    if (const auto menu = GetRouterHooks().optionsMenu) {
      if (CNamedObject* options = menu()) return options->HandleEvent(event);
    }
  }
  if (!IsRunningGame() || (FrontEndShowing() && console == kNotConsumed)) {
    if (OfferToHandlers(event) == kConsumed) return kConsumed;
    if (const int r = Offer(GetRouterHooks().frontEnd, event)) return r;
    return windows.HandleEvent(event);
  }
  if (IsSpeedKey(event)) {
    ChangeGameSpeed(IsSpeedUpKey(event));
    return kConsumed;
  }
  return RunningGameInput(event, console);
}

int CSidebar::RunningGameInput(CQZEvent& event, int consoleAnswer) {
  const bool locked = InterfaceLock() != 0;
  if (consoleAnswer != kNotConsumed) return consoleAnswer;
  if (const int r = OfferToContextMenu(event)) return r;
  // The open year report covers the bar, the information window, the
  // message log and the minimap: what it covers gets no input. The boxes
  // drawn over it still take theirs; the book (through the main interface)
  // takes the rest.
  if (YearReportOpen()) {
    const auto covered = [](const CNamedObject* window) { return dynamic_cast<const CInfoWindow*>(window) != nullptr; };
    if (const int r = windows.OfferEventExcept(event, covered)) return r;
    return OfferToHandlers(event);
  }
  if (!locked) {
    if (const int r = OfferToPauseButton(event)) return r;
    if (const int r = OfferChatEntry(event)) return r;
  }
  if (const int r = windows.HandleEvent(event)) return r;
  if (!locked && !ContextMenuOpen()) {
    if (const int r = Offer(GetMessageLogSlots().handleEvent, event)) return r;
  }
  if (!locked) {
    if (const int r = buttons.HandleEvent(event)) return r;
  }
  if (!locked && !ContextMenuOpen()) {
    if (const int r = Offer(GetGameScreenHooks().minimapInput, event)) return r;
  }
  if (OfferToHandlers(event) == kConsumed) return kConsumed;
  return Offer(GetGameScreenHooks().mapInput, event);
}

int CSidebar::OfferChatEntry(CQZEvent& event) {
  CMainInterface* ui = CurrentPlayerInterface();
  return ui ? ui->OfferToChatEntry(event) : kNotConsumed;
}

void CSidebar::ChangeGameSpeed(bool up) {
  CSettingsFile* settings = SettingsFile();
  if (!settings || IsNetworkedSession()) return;
  const u32 speed = settings->Word(kWordGameSpeed);
  if (up && speed >= kMaxGameSpeed) return;
  if (!up && speed == 0) return;
  const u32 next = up ? speed + 1 : speed - 1;
  // The clock reads the speed from the settings at its next step.
  settings->SetWord(kWordGameSpeed, next);
  if (const auto addLine = GetMessageLogSlots().addLine) {
    char key[16];
    std::snprintf(key, sizeof key, "GAMESPEED%u", next);
    addLine(TextDB().GetText(key));
  }
}

void CSidebar::DrawWaitingText() {
  const auto multiplayer = GetGameScreenHooks().isMultiplayer;
  const auto waiting = GetGameScreenHooks().waitingForPlayers;
  if (!multiplayer || !multiplayer() || !waiting || !waiting()) return;
  CBitmapFont* font = CFontCache::GetFont("gfx\\fonts\\garamond14bold.bmp");
  CImage* screen = GetScreenImage();
  if (!font || !screen) return;
  std::string text = TextDB().GetText("WAITING_FOR_PLAYERS");
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  font->DrawTextCentredShadow(text, (GetScreenWidth() - kSidebarWidth) / 2 + kSidebarWidth, 50, screen,
                              RgbTo16(255, 255, 255));
}

int CSidebar::Draw(u32 pass) {
  if (FrontEndShowing()) {
    ResetFreeSpans();
    DrawDialogs(windows, pass);
    return 0;
  }
  if (!IsRunningGame()) return 0;
  if (pass == kSidebarPassButtons) {
    buttons.Draw(pass);
    return 0;
  }
  if (pass != kSidebarPassPictures) {
    // Each dialog marks the rows it covers as it draws.
    ResetFreeSpans();
    DrawDialogs(windows, pass);
    return 0;
  }
  DrawWaitingText();
  if (const auto draw = GetMessageLogSlots().draw) draw();
  if (header) header->Draw(0);
  if (bottom) {
    bottom->SetPosition(0, kSidebarBottomY);
    bottom->Draw(0);
  }
  return 0;
}

CSidebar* GetSidebar() { return gSidebar; }

void CreateSidebar() {
  if (gSidebar) return;
  gSidebar = new CSidebar();
  RegisterWithToolkit();
  GetRouterHooks().sideBar = [](CQZEvent& event) { return gSidebar ? gSidebar->HandleEvent(event) : kNotConsumed; };
  GetRouterHooks().inputHandler = [](CQZEvent& event) {
    return gSidebar ? gSidebar->HandleInput(event) : kNotConsumed;
  };
  GetScreenHooks().reloadSidebarCursors = [] {
    if (gSidebar) gSidebar->LoadCursors();
  };
}

void DeleteSidebar() {
  if (!gSidebar) return;
  UnregisterFromToolkit();
  GetRouterHooks().sideBar = nullptr;
  GetRouterHooks().inputHandler = nullptr;
  GetScreenHooks().reloadSidebarCursors = nullptr;
  CSidebar* sidebar = gSidebar;
  gSidebar = nullptr;
  delete sidebar;
}

}  // namespace qz

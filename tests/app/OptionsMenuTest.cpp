// The in-game menu in the running game, driven by clicks as a player
// drives it: the game screen's menu button opens it over the map and the
// date stands; Back closes it and the date runs again; a save chosen in the
// menu is written at the end of the frame and loads into the same state as
// the same file loaded at start-up; a missing or hostile file is reported
// and the game goes on; quitting asks the right question.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "app/install/MediaHooks.h"
#include "app/hash/StateHash.h"
#include "core/events/Router.h"
#include "core/files/DataPath.h"
#include "core/files/SettingsFile.h"
#include "core/time/GameClock.h"
#include "frontend/net/NetSession.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/state/GlobalState.h"
#include "game/GameStart.h"
#include "game/ScenarioInfo.h"
#include "core/input/InputEvents.h"
#include "os/display/HeadlessDisplay.h"
#include "os/display/HeadlessWindow.h"
#include "os/display/InputSource.h"
#include "world/map/MapGeometry.h"
#include "platform/drawables/DrawList.h"
#include "platform/sound/CdAudioPlayer.h"
#include "platform/sound/SoundSystem.h"
#include "reports/menu/MenuFiles.h"
#include "reports/menu/OptionsMenu.h"
#include "reports/menu/OptionsPage.h"
#include "reports/menu/VolumeSlider.h"
#include "reports/messages/MessageBoxes.h"
#include "reports/messages/MessageLog.h"
#include "reports/messages/MessageSettingsPage.h"
#include "reports/messages/MessageTypes.h"
#include "support/FramePng.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/ButtonSet.h"
#include "ui/toolkit/FileDialog.h"
#include "ui/toolkit/OptionRow.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/Slider.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {
namespace {

using os::InputKind;
using os::MouseMessage;

class OptionsMenuGameTest : public test::ScenarioStartTest {
 protected:
  void TearDown() override {
    unsetenv("QZ_LOAD");
    ScenarioStartTest::TearDown();
  }

  bool StartAs(const char* tag) {
    ChooseScenario("1492.qzg", tag);
    return Start();
  }

  void ClickAt(i32 x, i32 y, int frames = 2) {
    os::HeadlessWindow* window = run_->Window();
    ASSERT_NE(window, nullptr);
    window->SetCursorPos(x, y);
    window->PushInput(MouseMessage(InputKind::kLeftButtonDown, x, y, os::mk::kLeftButton));
    window->PushInput(MouseMessage(InputKind::kLeftButtonUp, x, y));
    run_->RunFrames(frames, 1);
  }
  // The cursor moves there (the frame's poll makes the move event).
  void MoveTo(i32 x, i32 y) {
    run_->Window()->SetCursorPos(x, y);
    run_->RunFrames(1, 1);
    run_->Window()->SetCursorPos(x + 1, y);
    run_->RunFrames(1, 1);
  }
  void Click(const CPictureButton& button) { ClickAt(button.x + button.GetWidth() / 2, button.y + button.GetHeight() / 2); }

  // The game screen's menu button, as the player presses it.
  COptionsMenu* OpenMenuByButton() {
    CMainInterface* ui = CurrentPlayerInterface();
    EXPECT_NE(ui, nullptr);
    if (!ui) return nullptr;
    const CInterfaceButton* button = ui->GetButton(48);
    EXPECT_NE(button, nullptr);
    if (!button) return nullptr;
    Click(*button);
    return OpenOptionsMenu();
  }
  void ClickMenu(COptionsMenu::Button which) { Click(*OpenOptionsMenu()->GetButton(which)); }

  // An input event handed at once to the side bar's input handler, as the
  // frame hands the player's input, without the rest of a frame.
  static int InputNow(u32 type, i32 x, i32 y) {
    CInputEvent event(type, IdAll);
    event.Input().x = x;
    event.Input().y = y;
    const EventHook handler = GetRouterHooks().inputHandler;
    return handler ? handler(event) : kNotConsumed;
  }
  static void ClickNow(const CPictureButton& button) {
    const i32 x = button.x + button.GetWidth() / 2, y = button.y + button.GetHeight() / 2;
    InputNow(CQZEVT_MOUSELBDOWN, x, y);
    InputNow(CQZEVT_MOUSELBUP, x, y);
  }

  // The Escape key as the player presses and releases it.
  void PressEscape() {
    run_->Window()->PushInput(os::KeyMessage(InputKind::kKeyDown, os::vk::kEscape));
    run_->Window()->PushInput(os::KeyMessage(InputKind::kKeyUp, os::vk::kEscape));
    run_->RunFrames(2, 1);
  }

  // Back, then the next event, which only takes the menu down.
  void CloseWithBack() {
    ClickMenu(COptionsMenu::kBack);
    MoveTo(400, 300);
  }

  i32 Today() const { return GameClock()->GetDate().DayNumber(); }
  void RunDay() { run_->RunFrames(4, GameClock()->TicksPerDay()); }

  template <class Window>
  static Window* OpenWindowOf() {
    const CSidebar* sidebar = GetSidebar();
    if (!sidebar) return nullptr;
    for (const CListCell* cell = sidebar->windows.GetFirst(); cell; cell = cell->next) {
      if (cell->removed) continue;
      if (auto* window = dynamic_cast<Window*>(static_cast<CNamedObject*>(cell->value))) return window;
    }
    return nullptr;
  }

  static bool InDrawList(const CDrawable* drawable) {
    const CDrawList* list = GetDrawList();
    if (!list) return false;
    for (const CListCell* cell = list->GetFirst(); cell; cell = cell->next) {
      if (!cell->removed && CDrawList::RecordOf(cell)->object == drawable) return true;
    }
    return false;
  }

  void DumpFrame(const char* name) {
    run_->RunFrames(1, 0);
    const os::HeadlessDisplay* display = run_->Display();
    ASSERT_NE(display, nullptr);
    const int w = display->FrameWidth();
    test::WriteFramePng(test::FrameDumpDir() / name, display->Frame().data(), w, display->FrameHeight(), w * 2);
  }

  // Saves through the menu under the name the dialog proposes (or the one
  // given) and lets the frame end.
  void SaveByMenu(const std::string& name = {}) {
    ASSERT_NE(OpenMenuByButton(), nullptr);
    ClickMenu(COptionsMenu::kSave);
    CFileDialog* dialog = OpenOptionsMenu()->FileDialog();
    ASSERT_NE(dialog, nullptr);
    if (!name.empty()) dialog->NameField().SetText(name);
    Click(*dialog->okButton);
    MoveTo(400, 300);
  }
  void LoadByMenu(const std::string& name) {
    ASSERT_NE(OpenMenuByButton(), nullptr);
    ClickMenu(COptionsMenu::kLoad);
    CFileDialog* dialog = OpenOptionsMenu()->FileDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->NameField().SetText(name);
    Click(*dialog->okButton);
  }

  static std::filesystem::path SaveFile(const std::string& name) {
    return UserPath("scenarios\\save games\\" + name + ".qzg");
  }
};

TEST_F(OptionsMenuGameTest, TheMenuButtonOpensTheMenuAndTheDateStandsUntilBack) {
  ASSERT_TRUE(StartAs("ENG"));
  COptionsMenu* menu = OpenMenuByButton();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(InDrawList(menu));
  EXPECT_FALSE(GameClock()->IsRunning());
  const i32 opened = Today();
  RunDay();
  RunDay();
  EXPECT_EQ(Today(), opened);
  // The map counts the menu as interface; a second command opens nothing.
  const i32 cx = menu->Background()->x + 40, cy = menu->Background()->y + 40;
  ASSERT_NE(GetOptionsMenuSlots().containsPoint, nullptr);
  EXPECT_TRUE(GetOptionsMenuSlots().containsPoint(cx, cy));
  EXPECT_FALSE(GetOptionsMenuSlots().containsPoint(menu->Background()->x, cy));
  CurrentPlayerInterface()->OnCommand(48);
  EXPECT_EQ(OpenOptionsMenu(), menu);
  DumpFrame("options-menu.png");

  // Back, handed in as the side bar hands the player's input: the menu
  // waits for the next event, which it swallows and which only takes it
  // down.
  ClickNow(*menu->GetButton(COptionsMenu::kBack));
  EXPECT_EQ(OpenOptionsMenu(), menu);
  EXPECT_EQ(menu->closing, 1);
  EXPECT_FALSE(GameClock()->IsRunning());
  EXPECT_EQ(InputNow(CQZEVT_MOUSEMOVE, 400, 300), kConsumed);
  EXPECT_EQ(OpenOptionsMenu(), nullptr);
  EXPECT_EQ(GetRouterHooks().optionsMenu(), nullptr);
  EXPECT_FALSE(InDrawList(menu));
  EXPECT_TRUE(GameClock()->IsRunning());
  RunDay();
  RunDay();
  EXPECT_GT(Today(), opened);
  // A new menu opens again.
  ASSERT_NE(OpenMenuByButton(), nullptr);
  CloseWithBack();
  EXPECT_EQ(OpenOptionsMenu(), nullptr);
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(OptionsMenuGameTest, InANetworkGameTheDateRunsOnWhileTheMenuIsOpen) {
  ASSERT_TRUE(StartAs("ENG"));
  GetFrameHooks().isMultiplayer = [] { return true; };
  ASSERT_NE(OpenMenuByButton(), nullptr);
  EXPECT_TRUE(GameClock()->IsRunning());
  const i32 opened = Today();
  RunDay();
  RunDay();
  EXPECT_GT(Today(), opened);
  // Once closed, the menu swallows no event the game sends to all: a month
  // passing would otherwise be lost to every country.
  ClickNow(*OpenOptionsMenu()->GetButton(COptionsMenu::kBack));
  ASSERT_NE(OpenOptionsMenu(), nullptr);
  CPlainEvent month(CQZEVT_TIMER_MONTH, IdAll);
  EXPECT_EQ(GetRouterHooks().optionsMenu()->HandleEvent(month), kNotConsumed);
  EXPECT_EQ(OpenOptionsMenu(), nullptr);
  GetFrameHooks().isMultiplayer = nullptr;
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(OptionsMenuGameTest, EscapeOnTheButtonsIsBack) {
  ASSERT_TRUE(StartAs("ENG"));
  COptionsMenu* menu = OpenMenuByButton();
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(GameClock()->IsRunning());
  const i32 opened = Today();
  PressEscape();
  EXPECT_EQ(OpenOptionsMenu(), nullptr);
  EXPECT_FALSE(InDrawList(menu));
  EXPECT_TRUE(GameClock()->IsRunning());
  RunDay();
  RunDay();
  EXPECT_GT(Today(), opened);
  EXPECT_EQ(run_->Finish(), 0);
}

// Escape goes back one page: from a file dialog or the options page to the
// menu's buttons, from the message settings to the options page, each as
// its Cancel does; from the buttons to the game.
TEST_F(OptionsMenuGameTest, EscapeStepsBackOnePageAtATime) {
  ASSERT_TRUE(StartAs("ENG"));
  SettingsFile()->SetWord(kWordGameSpeed, 2);
  COptionsMenu* menu = OpenMenuByButton();
  ASSERT_NE(menu, nullptr);
  for (const COptionsMenu::Button which : {COptionsMenu::kSave, COptionsMenu::kLoad}) {
    SCOPED_TRACE(which);
    ClickMenu(which);
    ASSERT_NE(menu->FileDialog(), nullptr);
    PressEscape();
    EXPECT_EQ(OpenOptionsMenu(), menu);
    EXPECT_EQ(menu->FileDialog(), nullptr);
    EXPECT_EQ(menu->saveOpen + menu->loadOpen + menu->closing, 0);
    EXPECT_EQ(GameObject()->savePending + GameObject()->loadPending, 0);
  }
  EXPECT_FALSE(std::filesystem::exists(SaveFile(ProposedSaveName())));

  ClickMenu(COptionsMenu::kOptions);
  COptionsPage* page = menu->OptionsPage();
  ASSERT_NE(page, nullptr);
  CWidget* speedLine = page->List().Line(COptionsPage::kSpeedRow);
  ClickAt(speedLine->x + 4, speedLine->y + 4);
  Click(*page->ChoiceRow(COptionsPage::kSpeedRow)->radio.buttons[6]);
  ASSERT_EQ(page->speed, 6);
  PressEscape();
  EXPECT_EQ(menu->OptionsPage(), nullptr);
  EXPECT_EQ(menu->optionsOpen + menu->closing, 0);
  EXPECT_EQ(SettingsFile()->Word(kWordGameSpeed), 2u);

  ClickMenu(COptionsMenu::kOptions);
  page = menu->OptionsPage();
  ASSERT_NE(page, nullptr);
  Click(*page->Messages());
  CMessageSettingsPage& settings = MessageSettingsPage();
  ASSERT_TRUE(settings.IsActive());
  settings.SelectRow(settings.RowsOf(20).front());
  const int before = ReadMessageMode(*FindMessageType(20));
  const int other = before == kModeLog ? kModeBox : kModeLog;
  Click(*settings.Group()->buttons[static_cast<std::size_t>(other - 1)]);
  ASSERT_EQ(ReadMessageMode(*FindMessageType(20)), other);
  PressEscape();
  EXPECT_FALSE(settings.IsActive());
  EXPECT_EQ(ReadMessageMode(*FindMessageType(20)), before);
  ASSERT_EQ(menu->OptionsPage(), page);
  EXPECT_FALSE(page->MessagesOpen());
  PressEscape();
  EXPECT_EQ(menu->OptionsPage(), nullptr);
  EXPECT_EQ(OpenOptionsMenu(), menu);

  PressEscape();
  EXPECT_EQ(OpenOptionsMenu(), nullptr);
  EXPECT_TRUE(GameClock()->IsRunning());
  EXPECT_EQ(run_->Finish(), 0);
}

// The dialogs' own Cancel button leads back to the menu's buttons, not to
// the game: nothing is handed to the game object and the date still stands.
TEST_F(OptionsMenuGameTest, CancelInEitherDialogReturnsToTheMenusButtons) {
  ASSERT_TRUE(StartAs("ENG"));
  COptionsMenu* menu = OpenMenuByButton();
  ASSERT_NE(menu, nullptr);
  const i32 day = Today();
  for (const COptionsMenu::Button which : {COptionsMenu::kSave, COptionsMenu::kLoad}) {
    SCOPED_TRACE(which);
    ClickMenu(which);
    CFileDialog* dialog = menu->FileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(which == COptionsMenu::kSave ? menu->saveOpen : menu->loadOpen, 1);
    Click(*dialog->cancelButton);
    EXPECT_EQ(OpenOptionsMenu(), menu);
    EXPECT_EQ(menu->FileDialog(), nullptr);
    EXPECT_EQ(menu->saveOpen + menu->loadOpen + menu->closing, 0);
    EXPECT_EQ(GameObject()->savePending + GameObject()->loadPending, 0);
    EXPECT_FALSE(GameClock()->IsRunning());
  }
  RunDay();
  EXPECT_EQ(Today(), day);
  EXPECT_FALSE(std::filesystem::exists(SaveFile(ProposedSaveName())));
  CloseWithBack();
  EXPECT_EQ(OpenOptionsMenu(), nullptr);
  EXPECT_TRUE(GameClock()->IsRunning());
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(OptionsMenuGameTest, AClickBesideTheButtonsIsNotConsumed) {
  ASSERT_TRUE(StartAs("ENG"));
  COptionsMenu* menu = OpenMenuByButton();
  ASSERT_NE(menu, nullptr);
  CInputEvent release(CQZEVT_MOUSELBUP, IdAll);
  release.Input().x = menu->Background()->x + 12;
  release.Input().y = menu->Background()->y + 12;
  EXPECT_EQ(GetRouterHooks().optionsMenu()->HandleEvent(release), kNotConsumed);
  EXPECT_EQ(OpenOptionsMenu(), menu);
  EXPECT_EQ(menu->closing, 0);
  CloseWithBack();
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(OptionsMenuGameTest, SavingInJune1520AsPortugalWritesTheProposedNameAndPlayGoesOn) {
  ASSERT_TRUE(StartAs("POR"));
  GameClock()->SetDate(CGameDate(0, 5, 1520));
  ASSERT_NE(OpenMenuByButton(), nullptr);
  ClickMenu(COptionsMenu::kSave);
  CFileDialog* dialog = OpenOptionsMenu()->FileDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(dialog->NameField().GetText(), "Portugal_June_1520");
  EXPECT_EQ(dialog->Folder(), "scenarios\\save games");
  DumpFrame("options-menu-save.png");
  // CANCEL leads back to the buttons.
  Click(*dialog->cancelButton);
  EXPECT_EQ(OpenOptionsMenu()->FileDialog(), nullptr);
  EXPECT_EQ(OpenOptionsMenu()->saveOpen, 0);
  EXPECT_EQ(OpenOptionsMenu()->closing, 0);
  EXPECT_FALSE(std::filesystem::exists(SaveFile("Portugal_June_1520")));

  ClickMenu(COptionsMenu::kSave);
  CGameStart* game = GameObject();
  Click(*OpenOptionsMenu()->FileDialog()->okButton);
  EXPECT_TRUE(std::filesystem::is_regular_file(SaveFile("Portugal_June_1520")));
  EXPECT_EQ(GameObject(), game);
  MoveTo(400, 300);
  EXPECT_EQ(OpenOptionsMenu(), nullptr);
  EXPECT_TRUE(GameClock()->IsRunning());
  const i32 saved = Today();
  RunDay();
  EXPECT_GT(Today(), saved);
  EXPECT_EQ(CriticalBoxCount(), 0) << LastCriticalMessage();
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(OptionsMenuGameTest, AMenuSaveLoadsIntoTheStateOfTheSameFileLoadedAtStartUp) {
  ASSERT_TRUE(StartAs("ENG"));
  for (int day = 0; day < 20; ++day) RunDay();
  const CMapPoint centre = MapViewState().centre;
  SaveByMenu("menu_trip");
  const std::filesystem::path file = SaveFile("menu_trip");
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  const std::string written = test::ReadFile(file);
  // On a few days the game moves away from the save; the load brings it back.
  for (int day = 0; day < 5; ++day) RunDay();
  LoadByMenu("menu_trip");
  ASSERT_TRUE(WaitForTime());
  EXPECT_EQ(OpenOptionsMenu(), nullptr);
  const u64 loaded = ComputeStateHash();
  // The map opens where the player saved it.
  run_->RunFrames(2, 1);
  EXPECT_EQ(MapViewState().centre.x, centre.x);
  EXPECT_EQ(MapViewState().centre.y, centre.y);
  // Saved again under its name, the loaded game writes the same bytes.
  ASSERT_TRUE(GameObject()->SaveNow("scenarios\\save games\\menu_trip.qzg"));
  EXPECT_TRUE(test::ReadFile(file) == written);
  EXPECT_EQ(CriticalBoxCount(), 0) << LastCriticalMessage();
  EXPECT_EQ(run_->Finish(), 0);

  // The same file given to a fresh run at start-up.
  const std::filesystem::path copy = user_.Path() / "menu_trip_copy.qzg";
  std::filesystem::copy_file(file, copy);
  run_.reset();
  ClearHooks();
  unsetenv("QZ_SCENARIO");
  setenv("QZ_LOAD", copy.string().c_str(), 1);
  ASSERT_TRUE(Start());
  EXPECT_EQ(ComputeStateHash(), loaded);
  run_->RunFrames(2, 1);
  EXPECT_EQ(MapViewState().centre.x, centre.x);
  EXPECT_EQ(MapViewState().centre.y, centre.y);
  EXPECT_EQ(run_->Finish(), 0);
}

// The log after a load shows what it showed when the file was written, not
// what came after the save.
TEST_F(OptionsMenuGameTest, AMenuLoadShowsTheLogAsTheSaveLeftIt) {
  ASSERT_TRUE(StartAs("ENG"));
  RunDay();
  GetMessageLog()->AddLine(std::make_unique<CMessageLogItem>("2 January 1492 : before the save"));
  const int before = GetMessageLog()->Count();
  SaveByMenu("log_trip");
  ASSERT_TRUE(std::filesystem::is_regular_file(SaveFile("log_trip")));
  GetMessageLog()->AddLine(std::make_unique<CMessageLogItem>("3 January 1492 : after the save"));
  LoadByMenu("log_trip");
  ASSERT_TRUE(WaitForTime());
  const CMessageLog* log = GetMessageLog();
  ASSERT_NE(log, nullptr);
  ASSERT_GE(log->Count(), before);
  EXPECT_EQ(log->Item(before - 1).text, "2 January 1492 : before the save");
  for (int i = 0; i < log->Count(); ++i) EXPECT_NE(log->Item(i).text, "3 January 1492 : after the save");
  EXPECT_EQ(CriticalBoxCount(), 0) << LastCriticalMessage();
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(OptionsMenuGameTest, LoadingAMissingOrHostileFileIsReportedAndTheGameGoesOn) {
  ASSERT_TRUE(StartAs("ENG"));
  CGameStart* game = GameObject();
  const CCountry* england = GetCountry(TagToCountryId("ENG"));
  // Missing, a folder under the name, and a name climbing out of the folder.
  std::filesystem::create_directories(SaveFile("folder"));
  for (const char* name : {"nothing_here", "folder", "..\\..\\..\\config"}) {
    SCOPED_TRACE(name);
    LoadByMenu(name);
    const CTextBox* notice = OpenWindowOf<CTextBox>();
    ASSERT_NE(notice, nullptr);
    // The menu has closed: the notice stands over the game.
    EXPECT_EQ(OpenOptionsMenu(), nullptr);
    if (std::string(name) == "nothing_here") {
      // For looking at, the notice alone: the game's own boxes closed.
      CloseAllMessageBoxes();
      DumpFrame("options-menu-nofile.png");
    }
    Click(*notice->okButton);
    EXPECT_EQ(OpenWindowOf<CTextBox>(), nullptr);
    MoveTo(400, 300);
    EXPECT_EQ(OpenOptionsMenu(), nullptr);
    EXPECT_EQ(GameObject(), game);
    EXPECT_EQ(GetCountry(TagToCountryId("ENG")), england);
    EXPECT_EQ(GameObject()->loadPending, 0);
  }
  // A file that exists but is no save: the game object refuses it, reports
  // it, and the game goes on.
  std::filesystem::create_directories(SaveFile("hostile").parent_path());
  {
    std::ofstream out(SaveFile("hostile"), std::ios::binary);
    out << "header = { \x01\x02\xff garbage";
  }
  const i32 before = Today();
  LoadByMenu("hostile");
  MoveTo(400, 300);
  EXPECT_EQ(OpenWindowOf<CTextBox>(), nullptr);
  EXPECT_GE(CriticalBoxCount(), 1);
  EXPECT_EQ(GameObject(), game);
  EXPECT_EQ(GetCountry(TagToCountryId("ENG")), england);
  RunDay();
  EXPECT_GT(Today(), before);
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(OptionsMenuGameTest, ASaveNameClimbingOutOfTheFolderWritesNothingAndIsReported) {
  ASSERT_TRUE(StartAs("ENG"));
  SaveByMenu("..\\..\\..\\escaped");
  EXPECT_GE(CriticalBoxCount(), 1);
  EXPECT_FALSE(std::filesystem::exists(user_.Path() / "escaped.qzg"));
  EXPECT_FALSE(std::filesystem::exists(user_.Path().parent_path() / "escaped.qzg"));
  EXPECT_FALSE(std::filesystem::exists(user_.Path().parent_path().parent_path() / "escaped.qzg"));
  EXPECT_NE(GameObject(), nullptr);
  EXPECT_TRUE(GameClock()->IsRunning());
  EXPECT_EQ(run_->Finish(), 0);
}

// A menu still open when its game ends (here: the program ends) goes with
// the game, before the pictures it holds are freed.
TEST_F(OptionsMenuGameTest, AMenuLeftOpenGoesWithItsGame) {
  ASSERT_TRUE(StartAs("ENG"));
  ASSERT_NE(OpenMenuByButton(), nullptr);
  ClickMenu(COptionsMenu::kOptions);
  ASSERT_NE(OpenOptionsMenu()->OptionsPage(), nullptr);
  EXPECT_EQ(run_->Finish(), 0);
  EXPECT_EQ(OpenOptionsMenu(), nullptr);
  EXPECT_EQ(GetRouterHooks().optionsMenu ? GetRouterHooks().optionsMenu() : nullptr, nullptr);
}

struct QuitCase {
  bool networked;
  bool host;
  const char* key;
};

TEST_F(OptionsMenuGameTest, QuitAsksBySessionAndConfirmingEndsTheGame) {
  ASSERT_TRUE(StartAs("ENG"));
  const QuitCase cases[] = {{false, true, "QUIT"}, {true, false, "QUITCLIENT"}, {true, true, "QUITHOST"}};
  static bool host = true;
  static bool networked = false;
  for (const QuitCase& each : cases) {
    SCOPED_TRACE(each.key);
    networked = each.networked;
    host = each.host;
    GetUiHooks().isNetworked = [] { return networked; };
    GetRouterHooks().isHost = [] { return host; };
    COptionsMenu* menu = OpenMenuByButton();
    ASSERT_NE(menu, nullptr);
    ClickMenu(COptionsMenu::kQuit);
    // The menu is gone at once; the question stands alone.
    EXPECT_EQ(OpenOptionsMenu(), nullptr);
    EXPECT_FALSE(InDrawList(menu));
    CQuestionBox* question = OpenWindowOf<CQuestionBox>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Key(), each.key);
    if (std::string(each.key) == "QUIT") {
      // For looking at, the question alone: the game's own boxes closed.
      CloseAllMessageBoxes();
      DumpFrame("options-menu-quit.png");
    }
    // The second button stays in the game.
    Click(*question->Second());
    EXPECT_EQ(OpenWindowOf<CQuestionBox>(), nullptr);
    EXPECT_EQ(GameObject()->gameEnded, 0);
  }
  GetUiHooks().isNetworked = nullptr;
  GetRouterHooks().isHost = nullptr;
  ASSERT_NE(OpenMenuByButton(), nullptr);
  ClickMenu(COptionsMenu::kQuit);
  CQuestionBox* question = OpenWindowOf<CQuestionBox>();
  ASSERT_NE(question, nullptr);
  Click(*question->First());
  EXPECT_TRUE(GameObject() == nullptr || GameObject()->gameEnded != 0);
  EXPECT_EQ(run_->Finish(), 0);
}

// A client whose host has left is asked the same way: waiting keeps the
// game, leaving ends it on this machine alone.
TEST_F(OptionsMenuGameTest, AClientWhoseHostLeftIsAskedWhetherToLeave) {
  ASSERT_TRUE(StartAs("ENG"));
  GetUiHooks().isNetworked = [] { return true; };
  GetRouterHooks().isHost = [] { return false; };
  const auto open = GetNetSessionHooks().openHostDropBox;
  ASSERT_NE(open, nullptr);
  open();
  run_->RunFrames(1, 0);
  CQuestionBox* question = OpenWindowOf<CQuestionBox>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->Key(), "HOST_DROP_MSG_CLIENT");
  Click(*question->Second());
  EXPECT_EQ(OpenWindowOf<CQuestionBox>(), nullptr);
  EXPECT_EQ(GameObject()->gameEnded, 0);
  open();
  question = OpenWindowOf<CQuestionBox>();
  ASSERT_NE(question, nullptr);
  Click(*question->First());
  EXPECT_TRUE(GameObject() == nullptr || GameObject()->gameEnded != 0);
  GetUiHooks().isNetworked = nullptr;
  GetRouterHooks().isHost = nullptr;
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(OptionsMenuGameTest, InATutorialTheLoadButtonIsDisabledAndDoesNothing) {
  ASSERT_TRUE(StartAs("ENG"));
  ASSERT_NE(OpenMenuByButton(), nullptr);
  // A tutorial scenario: the load button turns disabled with the next event.
  ASSERT_NE(ScenarioInfo(), nullptr);
  ScenarioInfo()->tutorial = 1;
  MoveTo(400, 300);
  const CPictureButton* load = OpenOptionsMenu()->GetButton(COptionsMenu::kLoad);
  EXPECT_EQ(load->disabled, 1);
  ClickMenu(COptionsMenu::kLoad);
  EXPECT_EQ(OpenOptionsMenu()->loadOpen, 0);
  EXPECT_EQ(OpenOptionsMenu()->FileDialog(), nullptr);
  ScenarioInfo()->tutorial = 0;
  CloseWithBack();
  EXPECT_EQ(run_->Finish(), 0);
}

// The sound manager as the options page sees it: the volume of all effects.
class VolumeRecorder final : public CSoundSystem {
 public:
  bool LoadSound(i32, const char*, bool) override { return true; }
  void ReleaseSound(i32) override {}
  void Play(i32, bool, i32, i32) override {}
  void Stop(i32) override {}
  void Pause(i32) override {}
  void Resume(i32) override {}
  void SetFrequency(i32, i32) override {}
  void SetPan(i32, i32) override {}
  void SetAllVolumes(i32 level) override { volume = level; }
  void SetVolume(i32, i32) override {}
  bool IsPlaying(i32) override { return false; }
  i32 volume = -1;
};

class OptionsPageGameTest : public OptionsMenuGameTest {
 protected:
  void TearDown() override {
    SetSoundManager(nullptr);
    GetFrameHooks().isMultiplayer = nullptr;
    OptionsMenuGameTest::TearDown();
  }

  COptionsPage* OpenPage() {
    if (!OpenMenuByButton()) return nullptr;
    ClickMenu(COptionsMenu::kOptions);
    return OpenOptionsMenu() ? OpenOptionsMenu()->OptionsPage() : nullptr;
  }
  // A click on a row's label opens it; then a click on one of its choices.
  void OpenRow(COptionsPage& page, COptionsPage::Row row) {
    CWidget* line = page.List().Line(row);
    ClickAt(line->x + 4, line->y + 4);
  }
  void Choose(COptionsPage& page, COptionsPage::Row row, i32 choice) {
    OpenRow(page, row);
    Click(*page.ChoiceRow(row)->radio.buttons[static_cast<std::size_t>(choice)]);
  }
  static u32 Word(int word) { return SettingsFile()->Word(word); }
  static u32 StoredWord(int word) {
    CSettingsFile stored;
    stored.Load();
    return stored.Word(word);
  }
};

TEST_F(OptionsPageGameTest, Speed7WithOkGivesTheClockTheTicksOfSpeed7AndIsStored) {
  ASSERT_TRUE(StartAs("ENG"));
  SettingsFile()->SetWord(kWordGameSpeed, 2);
  COptionsPage* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ChoiceRow(COptionsPage::kSpeedRow)->GetValue(), 2);
  OpenRow(*page, COptionsPage::kSpeedRow);
  EXPECT_EQ(page->ChoiceRow(COptionsPage::kSpeedRow)->selected, 1);
  DumpFrame("options-page-speed.png");
  Click(*page->ChoiceRow(COptionsPage::kSpeedRow)->radio.buttons[7]);
  EXPECT_EQ(page->speed, 7);
  EXPECT_EQ(Word(kWordGameSpeed), 2u);  // a copy until OK
  Click(*page->Ok());
  EXPECT_EQ(OpenOptionsMenu()->OptionsPage(), nullptr);
  EXPECT_EQ(Word(kWordGameSpeed), 7u);
  EXPECT_EQ(StoredWord(kWordGameSpeed), 7u);
  CloseWithBack();
  RunDay();
  EXPECT_EQ(GameClock()->TicksPerDay(), TicksPerDayAtSpeed(7));
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(OptionsPageGameTest, OnlyTheClickedRowShowsItsChoicesAndCancelDropsTheChange) {
  ASSERT_TRUE(StartAs("ENG"));
  SettingsFile()->SetWord(kWordMainInterface, 0);
  COptionsPage* page = OpenPage();
  ASSERT_NE(page, nullptr);
  OpenRow(*page, COptionsPage::kSpeedRow);
  OpenRow(*page, COptionsPage::kAutosaveRow);
  EXPECT_EQ(page->ChoiceRow(COptionsPage::kSpeedRow)->selected, 0);
  EXPECT_EQ(page->ChoiceRow(COptionsPage::kAutosaveRow)->selected, 1);
  Click(*page->ChoiceRow(COptionsPage::kAutosaveRow)->radio.buttons[3]);
  EXPECT_EQ(page->autosave, 3);
  Click(*page->Cancel());
  EXPECT_EQ(OpenOptionsMenu()->OptionsPage(), nullptr);
  EXPECT_EQ(OpenOptionsMenu()->closing, 0);  // back on the buttons
  EXPECT_EQ(Word(kWordMainInterface), 0u);
  CloseWithBack();
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(OptionsPageGameTest, FogOffSetsTheFlagAndRenewsTheShading) {
  ASSERT_TRUE(StartAs("ENG"));
  SettingsFile()->SetWord(kWordFogOfWar, 1);
  GlobalState().fogOfWarOff = 0;
  COptionsPage* page = OpenPage();
  ASSERT_NE(page, nullptr);
  run_->RunFrames(2, 1);  // any shading due is done
  ASSERT_FALSE(CurrentPlayerInterface()->IsShadingDue());
  Choose(*page, COptionsPage::kFogRow, 0);
  ClickNow(*page->Ok());
  EXPECT_EQ(Word(kWordFogOfWar), 0u);
  EXPECT_EQ(GlobalState().fogOfWarOff, 1);
  EXPECT_TRUE(CurrentPlayerInterface()->IsShadingDue());
  run_->RunFrames(1, 1);
  EXPECT_FALSE(CurrentPlayerInterface()->IsShadingDue());
  CloseWithBack();
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(OptionsPageGameTest, TheSliderIsHeardAtOnceAndCancelBringsTheStoredVolumeBack) {
  ASSERT_TRUE(StartAs("ENG"));
  VolumeRecorder sound;
  SetSoundManager(&sound);
  SettingsFile()->SetWord(kWordEffectVolume, 200);
  COptionsPage* page = OpenPage();
  ASSERT_NE(page, nullptr);
  OpenRow(*page, COptionsPage::kVolumeRow);
  CSlider& slider = page->VolumeRow()->Slider();
  EXPECT_EQ(page->VolumeRow()->Value(), 200);
  for (int i = 0; i < 3; ++i) Click(*slider.downButton);
  EXPECT_EQ(page->volume, 197);
  MoveTo(400, 300);
  EXPECT_EQ(sound.volume, 197);
  Click(*page->Cancel());
  EXPECT_EQ(sound.volume, 200);
  EXPECT_EQ(Word(kWordEffectVolume), 200u);
  // OK keeps a new volume.
  ASSERT_NE(OpenOptionsMenu(), nullptr);
  ClickMenu(COptionsMenu::kOptions);
  page = OpenOptionsMenu()->OptionsPage();
  ASSERT_NE(page, nullptr);
  OpenRow(*page, COptionsPage::kVolumeRow);
  Click(*page->VolumeRow()->Slider().upButton);
  Click(*page->Ok());
  EXPECT_EQ(Word(kWordEffectVolume), 201u);
  EXPECT_EQ(sound.volume, 201);
  CloseWithBack();
  SetSoundManager(nullptr);
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(OptionsPageGameTest, InANetworkGameTheChoicesAreDisabledAndTheSliderStillMoves) {
  ASSERT_TRUE(StartAs("ENG"));
  GetFrameHooks().isMultiplayer = [] { return true; };
  SettingsFile()->SetWord(kWordGameSpeed, 3);
  SettingsFile()->SetWord(kWordEffectVolume, 100);
  COptionsPage* page = OpenPage();
  ASSERT_NE(page, nullptr);
  for (const COptionsPage::Row row : {COptionsPage::kSpeedRow, COptionsPage::kFogRow, COptionsPage::kAutosaveRow,
                                      COptionsPage::kMusicRow}) {
    OpenRow(*page, row);
    for (const auto& button : page->ChoiceRow(row)->radio.buttons) EXPECT_EQ(button->disabled, 1) << row;
  }
  Choose(*page, COptionsPage::kSpeedRow, 6);
  EXPECT_EQ(page->speed, 3);
  OpenRow(*page, COptionsPage::kVolumeRow);
  Click(*page->VolumeRow()->Slider().upButton);
  EXPECT_EQ(page->volume, 101);
  Click(*page->Ok());
  EXPECT_EQ(Word(kWordGameSpeed), 3u);
  EXPECT_EQ(Word(kWordEffectVolume), 101u);
  CloseWithBack();
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(OptionsPageGameTest, AMusicWordOfTwoHoldsOneAfterOpeningAndCancelling) {
  ASSERT_TRUE(StartAs("ENG"));
  SettingsFile()->SetWord(kWordMusic, 2);
  COptionsPage* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Word(kWordMusic), 1u);
  Click(*page->Cancel());
  EXPECT_EQ(Word(kWordMusic), 1u);
  CloseWithBack();
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(OptionsPageGameTest, TheMessagesButtonOpensTheSettingsPageWhoseOkWritesTheRecord) {
  ASSERT_TRUE(StartAs("ENG"));
  COptionsPage* page = OpenPage();
  ASSERT_NE(page, nullptr);
  Click(*page->Messages());
  EXPECT_TRUE(page->MessagesOpen());
  CMessageSettingsPage& settings = MessageSettingsPage();
  ASSERT_TRUE(settings.IsActive());
  DumpFrame("options-page-messages.png");
  const std::vector<CMessageSettingsRow*> rows = settings.RowsOf(0);
  ASSERT_FALSE(rows.empty());
  settings.SelectRow(rows.front());
  std::filesystem::remove(CSettingsFile::FilePath());
  Click(*settings.Ok());
  EXPECT_FALSE(page->MessagesOpen());
  EXPECT_FALSE(settings.IsActive());
  EXPECT_TRUE(std::filesystem::is_regular_file(CSettingsFile::FilePath()));
  // Back on the options page, whose OK closes it.
  Click(*page->Ok());
  EXPECT_EQ(OpenOptionsMenu()->OptionsPage(), nullptr);
  CloseWithBack();
  EXPECT_EQ(run_->Finish(), 0);
}

class OptionsPageMusicTest : public OptionsPageGameTest {
 protected:
  void SetUp() override {
    OptionsPageGameTest::SetUp();
    InstallMediaHooks();
  }
  void TearDown() override {
    OptionsPageGameTest::TearDown();
    GetMusicSelectorHooks() = {};
  }
};

TEST_F(OptionsPageMusicTest, MusicOffPausesThePlayingTrackAndOnAgainPlaysTheNext) {
  ASSERT_TRUE(StartAs("ENG"));
  CCdAudioPlayer* cd = MediaCdPlayer();
  ASSERT_NE(cd, nullptr);
  ASSERT_TRUE(cd->IsOpen());
  cd->PlayTrack(2);
  ASSERT_FALSE(cd->IsPaused());
  SettingsFile()->SetWord(kWordMusic, 1);
  COptionsPage* page = OpenPage();
  ASSERT_NE(page, nullptr);
  Choose(*page, COptionsPage::kMusicRow, 0);
  Click(*page->Ok());
  EXPECT_EQ(Word(kWordMusic), 0u);
  EXPECT_TRUE(cd->IsPaused());
  ClickMenu(COptionsMenu::kOptions);
  page = OpenOptionsMenu()->OptionsPage();
  ASSERT_NE(page, nullptr);
  Choose(*page, COptionsPage::kMusicRow, 1);
  Click(*page->Ok());
  EXPECT_EQ(Word(kWordMusic), 1u);
  EXPECT_FALSE(cd->IsPaused());
  // The next track of a game in 1492: the period's or the nation's.
  EXPECT_TRUE(cd->CurrentTrack() == 4 || cd->CurrentTrack() == 2) << cd->CurrentTrack();
  CloseWithBack();
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz

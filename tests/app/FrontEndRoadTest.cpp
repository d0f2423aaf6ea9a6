// The single-player road through the front end, headless, by scripted
// clicks: the main menu, the set-up screen, the grand campaign, England,
// START; then the game runs with England as the local human, and a save of
// it names England's player so that the set-up preselects England. A game
// ended by its result shows the winner or loser screen, whose OK leads back
// to the main menu and a next game that runs as a fresh one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "app/install/FrontEndInstall.h"
#include "app/shell/ShellHooks.h"
#include "app/hash/StateHash.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "app/shell/WindowProc.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/time/GameClock.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "frontend/FrontEndManager.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "frontend/panels/CountryChooser.h"
#include "frontend/panels/VictoryPointPanel.h"
#include "frontend/screens/EndOfGameScreens.h"
#include "frontend/screens/FrontEndScreen.h"
#include "frontend/screens/SinglePlayerSetupScreen.h"
#include "game/GameStart.h"
#include "game/ScenarioInfo.h"
#include "os/display/HeadlessDisplay.h"
#include "os/display/HeadlessWindow.h"
#include "os/display/InputSource.h"
#include "reports/briefing/ScenarioInfoWindow.h"
#include "reports/briefing/HintWindow.h"
#include "reports/console/Console.h"
#include "country/state/GlobalState.h"
#include "ui/toolkit/UiHooks.h"
#include "reports/menu/OptionsMenu.h"
#include "reports/messages/MessageBoxes.h"
#include "reports/tutorial/TutorialScreen.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/ButtonSet.h"
#include "support/FramePng.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/FileListBox.h"
#include "ui/toolkit/PictureButton.h"

namespace qz {
namespace {

using os::InputKind;
using os::MouseMessage;

class FrontEndRoadTest : public test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InstallFrontEnd();
  }
  void TearDown() override {
    run_.reset();
    GetScenarioInfoHooks() = {};
    ShellTest::TearDown();
  }

  // A press and a release at one point, then frames enough for the input
  // guard of a screen the click may open.
  void ClickAt(i32 x, i32 y, int frames = 8) {
    os::HeadlessWindow* window = run_->Window();
    ASSERT_NE(window, nullptr);
    window->SetCursorPos(x, y);
    window->PushInput(MouseMessage(InputKind::kLeftButtonDown, x, y, os::mk::kLeftButton));
    window->PushInput(MouseMessage(InputKind::kLeftButtonUp, x, y));
    run_->RunFrames(frames, 1);
  }

  CSinglePlayerSetupScreen* SetupScreen() {
    return dynamic_cast<CSinglePlayerSetupScreen*>(FrontEndManager().CurrentScreen());
  }

  // The list line of a game file, by name.
  static CFileListItem* LineNamed(CFileListBox& list, const std::string& name) {
    for (i32 i = 0; i < list.LineCount(); ++i) {
      if (CFileListItem* item = list.Item(i); item && item->name == name) return item;
    }
    return nullptr;
  }

  void ClickLine(CFileListBox& list, const std::string& name) {
    CFileListItem* item = LineNamed(list, name);
    ASSERT_NE(item, nullptr) << name;
    ClickAt(item->x + 4, item->y + 4);
  }

  void ClickShieldOf(const char* tag) {
    CSinglePlayerSetupScreen* setup = SetupScreen();
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(setup->chooser, nullptr);
    for (int i = 0; i < setup->chooser->Count(); ++i) {
      CCountryButton* shield = setup->chooser->Shield(i);
      if (shield->countryId != TagToCountryId(tag)) continue;
      ClickAt(shield->x + shield->GetWidth() / 2, shield->y + shield->GetHeight() / 2);
      return;
    }
    FAIL() << "no shield of " << tag;
  }

  void ClickButton(CPictureButton& button) { ClickAt(button.x + 6, button.y + 6); }

  void PressEnter() {
    run_->Window()->PushInput(os::KeyMessage(InputKind::kKeyDown, 0x0D));
    run_->Window()->PushInput(os::KeyMessage(InputKind::kChar, 13));
    run_->Window()->PushInput(os::KeyMessage(InputKind::kKeyUp, 0x0D));
    run_->RunFrames(3, 1);
  }

  static bool ScenarioWindowOpen() {
    const CSidebar* sidebar = GetSidebar();
    if (!sidebar) return false;
    for (const CListCell* cell = sidebar->windows.GetFirst(); cell; cell = cell->next) {
      if (!cell->removed && dynamic_cast<CScenarioInfoWindow*>(static_cast<CNamedObject*>(cell->value))) return true;
    }
    return false;
  }

  // The boxes the start opened take Enter first, one at a time, then the
  // scenario window.
  void PressEnterOnScenarioWindow() {
    for (int i = 0; i < 20 && ScenarioWindowOpen(); ++i) PressEnter();
    EXPECT_FALSE(ScenarioWindowOpen());
  }

  // From the main menu: the grand campaign as England, its seed the given
  // one when not 0, until the game's time runs.
  void StartCampaignAsEngland(u32 seed) {
    OpenSetupScreen();
    ClickLine(*SetupScreen()->scenarios, "1492");
    ClickShieldOf("ENG");
    if (seed != 0) FrontEndManager().seed = seed;
    ClickButton(*SetupScreen()->buttons[setup_button::kStart]);
    // The scenario window waits for the player: Enter presses its button.
    for (int i = 0; i < test::kPatienceFrames && !ScenarioWindowOpen(); ++i) run_->RunFrames(1, 1);
    ASSERT_TRUE(ScenarioWindowOpen());
    EXPECT_FALSE(GameClock() && GameClock()->IsRunning());
    PressEnterOnScenarioWindow();
    for (int i = 0; i < test::kPatienceFrames && !(GameClock() && GameClock()->IsRunning()); ++i) run_->RunFrames(1, 1);
    ASSERT_NE(GameObject(), nullptr);
    ASSERT_TRUE(GameClock() && GameClock()->IsRunning());
  }

  // For looking at: the screen as it stands, into the frame folder.
  void DumpFrame(const char* name) {
    const os::HeadlessDisplay* display = run_->Display();
    ASSERT_NE(display, nullptr);
    const int w = display->FrameWidth();
    test::WriteFramePng(test::FrameDumpDir() / name, display->Frame().data(), w, display->FrameHeight(), w * 2);
  }

  void RunDays(int days) {
    const i32 target = GameClock()->GetDate().DayNumber() + days;
    for (int guard = 0; guard < days * 4 && GameClock()->GetDate().DayNumber() < target; ++guard) {
      run_->RunFrames(1, GameClock()->TicksPerDay());
    }
    ASSERT_EQ(GameClock()->GetDate().DayNumber(), target);
  }

  // A game of 30 days ended with the winner given, as the end-of-game
  // window does through the game object's result; the screen it ends on.
  i32 PlayAndEndWith(const char* winnerTag, std::vector<std::string>& videos) {
    const auto play = GetFrameHooks().playVideo;
    GetFrameHooks().playVideo = [&videos, play](const char* name) {
      videos.emplace_back(name);
      if (play) play(name);
    };
    StartCampaignAsEngland(0);
    RunDays(30);
    GameObject()->gameResult = TagToCountryId(winnerTag);
    run_->RunFrames(2, 1);
    GetFrameHooks().playVideo = play;
    EXPECT_EQ(GameObject(), nullptr);
    const CFrontEndScreen* screen = FrontEndManager().CurrentScreen();
    return screen ? screen->GetOwnId() : -1;
  }

  // From the main menu to the set-up screen.
  void OpenSetupScreen() {
    run_->RunFrames(8, 1);
    ASSERT_TRUE(FrontEndManager().IsShowing());
    ASSERT_EQ(FrontEndManager().CurrentScreen()->GetOwnId(), screen_id::kMainMenu);
    ClickAt(400, 350);
    ASSERT_NE(SetupScreen(), nullptr);
  }
};

// The tutorial is one of the set-up's scenarios: chosen with Portugal, the
// game opens on the tutorial screen, whose first message waits for the
// player once the scenario window is answered.
TEST_F(FrontEndRoadTest, TheTutorialIsListedAndStartsOnTheTutorialScreen) {
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  OpenSetupScreen();
  ClickLine(*SetupScreen()->scenarios, "tutorial");
  EXPECT_STREQ(SetupScreen()->GetScenarioName(), "scenarios\\tutorial");
  ClickShieldOf("POR");
  ClickButton(*SetupScreen()->buttons[setup_button::kStart]);
  ASSERT_NE(GameObject(), nullptr);
  CTutorialScreen* tutorial = CurrentTutorialScreen();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->GetCountryId(), TagToCountryId("POR"));
  PressEnterOnScenarioWindow();
  run.RunFrames(4, 1);
  EXPECT_NE(tutorial->OpenMessage(), 0u) << "the welcome waits for the player";
  EXPECT_EQ(CriticalBoxCount(), 0) << LastCriticalMessage();
}

TEST_F(FrontEndRoadTest, ScriptedClicksStartTheGrandCampaignAsEngland) {
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  OpenSetupScreen();
  ClickLine(*SetupScreen()->scenarios, "1492");
  ASSERT_NE(SetupScreen()->chooser, nullptr);
  EXPECT_STREQ(SetupScreen()->GetScenarioName(), "scenarios\\1492");
  EXPECT_TRUE(SetupScreen()->buttons[setup_button::kStart]->disabled);
  ClickShieldOf("ENG");
  ASSERT_GE(SetupScreen()->chosenNation, 0);
  ClickButton(*SetupScreen()->buttons[setup_button::kStart]);

  // The front end has handed the game over: the waiting picture, then the
  // game with England as this machine's human.
  EXPECT_FALSE(FrontEndManager().IsShowing());
  EXPECT_TRUE(FrontEndManager().GameStartSet());
  EXPECT_EQ(FrontEndManager().HistoryCount(), 0);
  EXPECT_EQ(FrontEndManager().CurrentScreen(), nullptr);
  ASSERT_NE(GameObject(), nullptr);
  EXPECT_EQ(GameObject()->seed, FrontEndManager().Seed());
  EXPECT_EQ(GetControllerType(TagToCountryId("ENG")), static_cast<u32>(kControllerLocalHuman));
  EXPECT_NE(GetControllerType(TagToCountryId("FRA")), static_cast<u32>(kControllerLocalHuman));
  ASSERT_NE(GameClock(), nullptr);
  // Time waits for the scenario window's button; for looking at, the window
  // over the map.
  EXPECT_TRUE(ScenarioWindowOpen());
  run.RunFrames(2, 1);
  DumpFrame("front-end-scenario-window.png");
  PressEnterOnScenarioWindow();
  const i32 before = GameClock()->GetDate().DayNumber();
  run.RunFrames(60, 4);
  EXPECT_GT(GameClock()->GetDate().DayNumber(), before);
  EXPECT_EQ(CriticalBoxCount(), 0) << LastCriticalMessage();

  // A save of this game names England's player; the set-up preselects it.
  ASSERT_NE(SettingsFile(), nullptr);
  SettingsFile()->SetPlayerName("Anne");
  std::filesystem::create_directories(user_.Path() / "scenarios" / "save games");
  ASSERT_TRUE(GameObject()->SaveNow("scenarios\\save games\\road.qzg"));
  DeleteGameObject();
  FrontEndManager().CreateScreen(screen_id::kMainMenu);
  run.RunFrames(8, 1);
  ClickAt(400, 350);
  ASSERT_NE(SetupScreen(), nullptr);
  ClickLine(*SetupScreen()->savedGames, "road");
  ASSERT_NE(SetupScreen()->chooser, nullptr);
  EXPECT_EQ(SetupScreen()->ChosenCountryId(), TagToCountryId("ENG"));
  ASSERT_GE(SetupScreen()->log->LineCount(), 1);
  const auto* line = dynamic_cast<const CTextLabel*>(SetupScreen()->log->Line(0));
  ASSERT_NE(line, nullptr);
  EXPECT_NE(std::strstr(line->GetText(), ": Anne"), nullptr) << line->GetText();
  EXPECT_EQ(run.Finish(), 0);
}

TEST_F(FrontEndRoadTest, StartUpShowsTheMainMenu) {
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  run.RunFrames(3, 1);
  EXPECT_TRUE(FrontEndManager().IsShowing());
  ASSERT_NE(FrontEndManager().CurrentScreen(), nullptr);
  EXPECT_EQ(FrontEndManager().CurrentScreen()->GetOwnId(), screen_id::kMainMenu);
  EXPECT_EQ(GameObject(), nullptr);
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_EQ(FrontEndManager().CurrentScreen(), nullptr);
}

TEST_F(FrontEndRoadTest, AWonGameEndsOnTheWinnerScreenAndOkLeadsToANextGame) {
  ASSERT_TRUE(Run().StartUp());
  std::vector<std::string> videos;
  ASSERT_EQ(PlayAndEndWith("ENG", videos), screen_id::kWinner);
  EXPECT_EQ(videos, std::vector<std::string>{"avi\\good.avi"});
  auto* winner = dynamic_cast<CEndOfGameScreen*>(FrontEndManager().CurrentScreen());
  ASSERT_NE(winner, nullptr);
  ASSERT_NE(winner->panel, nullptr);
  EXPECT_EQ(winner->panel->localCountry, TagToCountryId("ENG"));
  EXPECT_TRUE(winner->panel->copies[TagToCountryId("FRA")].present);
  // The main interface wrote the result: the points, then the win.
  EXPECT_NE(std::strstr(winner->ResultText(), TextDB().GetText("GAME_WON")), nullptr) << winner->ResultText();
  run_->RunFrames(8, 1);
  DumpFrame("winner.png");
  PressEnter();
  ASSERT_NE(FrontEndManager().CurrentScreen(), nullptr);
  EXPECT_EQ(FrontEndManager().CurrentScreen()->GetOwnId(), screen_id::kMainMenu);
  EXPECT_EQ(FrontEndManager().HistoryCount(), 0);
  // The next game starts from the set-up as the first did.
  StartCampaignAsEngland(0);
  RunDays(30);
  EXPECT_EQ(run_->Finish(), 0);
}

// A second game of one run holds the state of a fresh run with the same
// country and seed: nothing of the first game (its seasons, its rolls) passes
// into the next.
TEST_F(FrontEndRoadTest, TheSecondGameOfARunEqualsAFreshOne) {
  ASSERT_TRUE(Run().StartUp());
  std::vector<std::string> videos;
  ASSERT_EQ(PlayAndEndWith("ENG", videos), screen_id::kWinner);
  run_->RunFrames(8, 1);
  PressEnter();
  StartCampaignAsEngland(0);
  const u32 seed = FrontEndManager().Seed();
  RunDays(30);
  const u64 after = ComputeStateHash();
  EXPECT_EQ(run_->Finish(), 0);
  run_.reset();
  ClearHooks();
  InstallFrontEnd();
  ASSERT_TRUE(Run().StartUp());
  StartCampaignAsEngland(seed);
  RunDays(30);
  EXPECT_EQ(ComputeStateHash(), after);
  EXPECT_EQ(run_->Finish(), 0);
}

// A game's winter and storms end with it.
TEST_F(FrontEndRoadTest, NoWinterPassesFromOneGameToTheNext) {
  ASSERT_TRUE(Run().StartUp());
  StartCampaignAsEngland(0);
  bool anyWinter = false;
  for (int month = 0; month < 12 && !anyWinter; ++month) {
    RunDays(30);
    for (u32 id = 1; id <= kLastMapProvince && !anyWinter; ++id) anyWinter = GetProvince(id).IsWinter();
  }
  ASSERT_TRUE(anyWinter);
  DeleteGameObject();
  for (u32 id = 1; id < kProvinceCount; ++id) {
    EXPECT_FALSE(GetProvince(id).IsWinter()) << id;
    EXPECT_EQ(GetProvince(id).storm, 0) << id;
  }
  EXPECT_EQ(run_->Finish(), 0);
}


// The road from a network game to a game alone: the game this machine hosts
// ends, the points taken for the winner's screen end its session, the main
// menu empties the player table, and the next game started from the set-up
// is a game alone: its start waits for no other machine, the in-game menu
// stops the date and the console takes its cheat words.
TEST_F(FrontEndRoadTest, ANetworkGamesEndLeavesTheNextGameAGameAlone) {
  ASSERT_TRUE(Run().StartUp());
  const u16 port = SessionPort();
  SetSessionPort(0);
  DeleteNetSession();
  CreateNetSession();
  ASSERT_TRUE(NetSession()->HostSession("Anne"));
  NetSession()->RefreshPlayers();
  ASSERT_GE(NetSession()->PlayerCount(), 1);
  ASSERT_TRUE(IsNetworked());
  std::vector<std::string> videos;
  ASSERT_EQ(PlayAndEndWith("ENG", videos), screen_id::kWinner);
  ASSERT_NE(NetSession(), nullptr);
  EXPECT_FALSE(NetSession()->IsNetworked()) << "the winner's points end the session";
  EXPECT_FALSE(NetSession()->IsHost());
  EXPECT_FALSE(IsNetworked());
  run_->RunFrames(8, 1);
  PressEnter();
  ASSERT_NE(FrontEndManager().CurrentScreen(), nullptr);
  ASSERT_EQ(FrontEndManager().CurrentScreen()->GetOwnId(), screen_id::kMainMenu);
  // The main menu's table: the local player alone, nobody's name, no country.
  EXPECT_EQ(NetSession()->PlayerCount(), 1);
  for (i32 i = 0; i < 16; ++i) {
    EXPECT_TRUE(NetSession()->Player(i).name.empty()) << i;
    EXPECT_EQ(NetSession()->Player(i).country, -1) << i;
  }
  StartCampaignAsEngland(0);
  EXPECT_FALSE(IsNetworked());
  EXPECT_FALSE(IsNetworkedSession());
  EXPECT_FALSE(NetSession()->IsGameStartPending());
  // The in-game menu stops the date of a game alone.
  CurrentPlayerInterface()->OnCommand(48);
  run_->RunFrames(2, 1);
  ASSERT_NE(OpenOptionsMenu(), nullptr);
  EXPECT_FALSE(GameClock()->IsRunning());
  // A cheat word is taken.
  CConsole* console = Console();
  ASSERT_NE(console, nullptr);
  GlobalState().totalControl = 0;
  console->SetInput("cardinaux");
  console->Execute();
  EXPECT_EQ(GlobalState().totalControl, 1);
  GlobalState().totalControl = 0;
  EXPECT_EQ(run_->Finish(), 0);
  SetSessionPort(port);
}

TEST_F(FrontEndRoadTest, AGameWonByAnotherEndsOnTheLoserScreen) {
  ASSERT_TRUE(Run().StartUp());
  std::vector<std::string> videos;
  ASSERT_EQ(PlayAndEndWith("FRA", videos), screen_id::kLoser);
  EXPECT_EQ(videos, std::vector<std::string>{"avi\\bad.avi"});
  auto* loser = dynamic_cast<CEndOfGameScreen*>(FrontEndManager().CurrentScreen());
  ASSERT_NE(loser, nullptr);
  EXPECT_NE(loser->panel, nullptr);
  EXPECT_NE(std::strstr(loser->ResultText(), TextDB().GetText("GAME_LOST")), nullptr) << loser->ResultText();
  run_->RunFrames(8, 1);
  DumpFrame("loser.png");
  PressEnter();
  ASSERT_NE(FrontEndManager().CurrentScreen(), nullptr);
  EXPECT_EQ(FrontEndManager().CurrentScreen()->GetOwnId(), screen_id::kMainMenu);
  EXPECT_EQ(run_->Finish(), 0);
}

// Quit from the in-game menu, confirmed, is the player's surrender: the game
// ends without a winner, with the defeat's video and on the loser screen,
// which says the crown was laid down; its OK leads to the main menu, which
// starts the next game.
TEST_F(FrontEndRoadTest, QuittingFromTheMenuLeadsBackToTheMainMenu) {
  ASSERT_TRUE(Run().StartUp());
  StartCampaignAsEngland(0);
  RunDays(3);
  std::vector<std::string> videos;
  const auto play = GetFrameHooks().playVideo;
  GetFrameHooks().playVideo = [&videos](const char* name) { videos.emplace_back(name); };
  const CInterfaceButton* menuButton = CurrentPlayerInterface()->GetButton(48);
  ASSERT_NE(menuButton, nullptr);
  ClickAt(menuButton->x + menuButton->GetWidth() / 2, menuButton->y + menuButton->GetHeight() / 2, 2);
  COptionsMenu* menu = OpenOptionsMenu();
  ASSERT_NE(menu, nullptr);
  ClickButton(*menu->GetButton(COptionsMenu::kQuit));
  CQuestionBox* question = nullptr;
  for (const CListCell* cell = GetSidebar()->windows.GetFirst(); cell && !question; cell = cell->next) {
    if (!cell->removed) question = dynamic_cast<CQuestionBox*>(static_cast<CNamedObject*>(cell->value));
  }
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->Key(), "QUIT");
  ClickButton(*question->First());
  for (int i = 0; i < test::kPatienceFrames && GameObject() != nullptr; ++i) run_->RunFrames(1, 1);
  GetFrameHooks().playVideo = play;
  EXPECT_EQ(GameObject(), nullptr);
  EXPECT_EQ(videos, std::vector<std::string>{"avi\\bad.avi"});
  ASSERT_TRUE(FrontEndManager().IsShowing());
  auto* loser = dynamic_cast<CEndOfGameScreen*>(FrontEndManager().CurrentScreen());
  ASSERT_NE(loser, nullptr);
  EXPECT_EQ(loser->GetOwnId(), screen_id::kLoser);
  EXPECT_STREQ(loser->ResultText(), TextDB().GetText("GAME_SURRENDER"));
  ASSERT_NE(loser->panel, nullptr);
  EXPECT_EQ(loser->panel->localCountry, TagToCountryId("ENG"));
  run_->RunFrames(8, 1);
  DumpFrame("quit-end-screen.png");
  // Nothing of the game stands over the front end: not its hint window.
  for (const CListCell* cell = GetSidebar()->windows.GetFirst(); cell; cell = cell->next) {
    EXPECT_TRUE(cell->removed || !dynamic_cast<CHintWindow*>(static_cast<CNamedObject*>(cell->value)));
  }
  PressEnter();
  ASSERT_NE(FrontEndManager().CurrentScreen(), nullptr);
  EXPECT_EQ(FrontEndManager().CurrentScreen()->GetOwnId(), screen_id::kMainMenu);
  EXPECT_EQ(FrontEndManager().HistoryCount(), 0);
  EXPECT_EQ(OpenOptionsMenu(), nullptr);
  StartCampaignAsEngland(0);
  RunDays(3);
  EXPECT_EQ(run_->Finish(), 0);
}

class DevelopmentStartWithFrontEndTest : public test::CampaignStartTest {
 protected:
  void SetUp() override {
    CampaignStartTest::SetUp();
    // The program's one manager outlives the runs of earlier tests: a game
    // started from its set-up screen left it showing.
    FrontEndManager().DeleteScreen();
    FrontEndManager().showing = 0;
    FrontEndManager().gameStart = 0;
    InstallFrontEnd();
  }
  void TearDown() override {
    run_.reset();
    GetScenarioInfoHooks() = {};
    CampaignStartTest::TearDown();
  }
};

TEST_F(DevelopmentStartWithFrontEndTest, NoMainMenuWaitsBehindTheGame) {
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  run.RunFrames(3, 1);
  EXPECT_EQ(FrontEndManager().CurrentScreen(), nullptr);
  EXPECT_FALSE(FrontEndManager().IsShowing());
  ASSERT_NE(GameObject(), nullptr);
  // Escape is the main menu's exit key: here it must not end the game.
  run.Window()->PushInput(os::KeyMessage(InputKind::kKeyDown, 0x1B));
  run.Window()->PushInput(os::KeyMessage(InputKind::kKeyUp, 0x1B));
  EXPECT_EQ(run.RunFrames(5, 1), 5);
  EXPECT_NE(GameObject(), nullptr);
  EXPECT_EQ(run.Finish(), 0);
}

}  // namespace
}  // namespace qz

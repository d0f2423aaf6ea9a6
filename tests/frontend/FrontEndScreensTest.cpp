// The front-end screens and panels over the started shell: the manager's
// steps, the file lists, the shields, the options box, the victory chooser
// and the set-up screen, driven by events given to them directly. Frames
// of each are dumped as pictures to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "frontend/FrontEndScreenFixture.h"
#include "app/install/FrontEndInstall.h"
#include "core/events/Router.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "os/system/SystemTime.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "frontend/FrontEndManager.h"
#include "frontend/lobby/ScenarioTransfer.h"
#include "frontend/lobby/PlayerRow.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "frontend/panels/CountryChooser.h"
#include "frontend/panels/GameOptionsBox.h"
#include "frontend/panels/NationInfoPanel.h"
#include "frontend/panels/VictoryChooser.h"
#include "platform/pictures/Colour.h"
#include "ui/toolkit/TextLineList.h"
#include "frontend/screens/CreditsScreen.h"
#include "frontend/screens/FrontEndScreen.h"
#include "frontend/screens/SinglePlayerSetupScreen.h"
#include "game/GameGlobals.h"
#include "game/GameStart.h"
#include "game/ScenarioInfo.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "support/FramePng.h"
#include "ui/UiFixture.h"
#include "ui/toolkit/FileListBox.h"
#include "ui/toolkit/OptionRow.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/TextEntry.h"
#include "ui/toolkit/Widget.h"

namespace qz {
namespace {

using FrontEndScreensTest = test::FrontEndScreenTest;

// The guard counts events and swallows them whole: five presses at 400, 350 are answered as
// consumed but reach no button, and the sixth, at the same spot, opens the set-up. The five checks
// inside the loop matter, because a guard that let go one event early would still end on the right
// screen.
TEST_F(FrontEndScreensTest, AScreenSwallowsItsFirstFiveEvents) {
  CFrontEndManager& manager = FrontEndManager();
  ASSERT_EQ(manager.CurrentScreen()->GetOwnId(), screen_id::kMainMenu);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Send(manager, CQZEVT_MOUSELBDOWN, 400, 350), kConsumed);
    EXPECT_EQ(manager.CurrentScreen()->GetOwnId(), screen_id::kMainMenu);
  }
  EXPECT_EQ(Send(manager, CQZEVT_MOUSELBDOWN, 400, 350), kConsumed);
  ASSERT_NE(manager.CurrentScreen(), nullptr);
  EXPECT_EQ(manager.CurrentScreen()->GetOwnId(), screen_id::kSinglePlayer);
  // Going forward leaves one entry behind for the way back. The base victory points word is also
  // checked, since it has to read 1 once the set-up has opened.
  ASSERT_EQ(manager.HistoryCount(), 1);
  EXPECT_EQ(manager.HistoryAt(0), 0u);
  EXPECT_EQ(Settings().Word(kWordBaseVictoryPoints), 1u);
}

// The guard has to be passed twice, once on the main menu and again on the set-up, because a new
// screen starts with its own guard. Without the second pass the click on BACK would be swallowed.
TEST_F(FrontEndScreensTest, BackFromTheSetUpEmptiesTheHistoryAtTheMainMenu) {
  CFrontEndManager& manager = FrontEndManager();
  PassGuard(manager);
  Send(manager, CQZEVT_MOUSELBDOWN, 400, 350);
  auto* setup = dynamic_cast<CSinglePlayerSetupScreen*>(manager.CurrentScreen());
  ASSERT_NE(setup, nullptr);
  PassGuard(manager);
  // The button belongs to the set-up screen, which the click closes. Neither this reference nor
  // the set-up pointer may be used after the click, so the checks below ask the manager only.
  CPictureButton& back = *setup->buttons[setup_button::kBack];
  Click(manager, back.x + 5, back.y + 5);
  ASSERT_NE(manager.CurrentScreen(), nullptr);
  EXPECT_EQ(manager.CurrentScreen()->GetOwnId(), screen_id::kMainMenu);
  EXPECT_EQ(manager.HistoryCount(), 0);
  EXPECT_TRUE(manager.IsShowing());
}

TEST_F(FrontEndScreensTest, IdsWithoutAScreenChangeNothing) {
  CFrontEndManager& manager = FrontEndManager();
  CFrontEndScreen* before = manager.CurrentScreen();
  manager.CreateScreen(9);
  manager.CreateScreen(13);
  manager.CreateScreen(-1);
  EXPECT_EQ(manager.CurrentScreen(), before);
  // History and start mark are set by hand so that there is something to clear. Creating the main
  // menu must empty both; left at their starting values, the last two checks would prove nothing.
  manager.history[0] = 1;
  manager.historyCount = 1;
  manager.gameStart = 1;
  manager.CreateScreen(screen_id::kMainMenu);
  EXPECT_EQ(manager.HistoryCount(), 0);
  EXPECT_FALSE(manager.GameStartSet());
}

// A fixed clock reading with zeros for the weekday, the second and the last field, so that the
// seed is tried where parts of the time contribute nothing and must still not come out as 0.
os::SystemTime SundayAtSecondZero() { return {2026, 12, 0, 13, 10, 30, 0, 0}; }

TEST_F(FrontEndScreensTest, TheSetUpMakesASeedFromTheTimeOfDay) {
  // The seed is made while the set-up screen is created, so the fixed clock has to be in place
  // before that call. It is taken away straight afterwards, because the time source is shared and
  // would otherwise stay fixed for later tests.
  os::SetSystemTimeSource(&SundayAtSecondZero);
  FrontEndManager().CreateScreen(screen_id::kSinglePlayer);
  os::SetSystemTimeSource(nullptr);
  EXPECT_EQ(FrontEndManager().Seed(), MakeSeed(SundayAtSecondZero()));
  EXPECT_NE(FrontEndManager().Seed(), 0u);
}

// A screen that goes forward to itself, for the history's bound.
class CLoopScreen : public CFrontEndScreen {
 public:
  // With the guard at 0 the very first event reaches HandleEvent. Every event is then answered as
  // finished and the next id is the screen's own, so one event makes exactly one forward step in
  // the manager.
  CLoopScreen() : CFrontEndScreen(nullptr) { inputGuard = 0; }
  int HandleEvent(CQZEvent&) override { return kScreenFinished; }
  i32 GetOwnId() const override { return 3; }
  i32 GetNextId() const override { return 3; }
};

TEST_F(FrontEndScreensTest, TheHistoryKeepsNoMoreThanTenIds) {
  // The maker is registered globally under id 3, an id this test borrows. It must be in place
  // before CreateScreen and during the ticks, since each forward step makes a new loop screen
  // through it.
  SetScreenMaker(3, [] { return std::unique_ptr<CFrontEndScreen>(std::make_unique<CLoopScreen>()); });
  CFrontEndManager& manager = FrontEndManager();
  manager.CreateScreen(3);
  // Fourteen forward steps are more than the history can hold, so the count must stop at
  // kHistorySize instead of growing or running past the array.
  for (int i = 0; i < 14; ++i) Send(manager, CQZEVT_TIMER_TICK_LOOP);
  SetScreenMaker(3, nullptr);
  EXPECT_EQ(manager.HistoryCount(), static_cast<i32>(kHistorySize));
  // Going to the main menu replaces the loop screen, which is still current although its maker is
  // gone, and empties the full history.
  manager.CreateScreen(screen_id::kMainMenu);
}

TEST_F(FrontEndScreensTest, TheMainMenuShows) {
  FrontEndManager().Draw(0);
  Dump("frontend-main-menu");
  auto* back = GetScreenImage();
  // The big buttons' gold rim stands where the buttons are.
  u16 pixel = 0;
  // The picture holds two bytes a pixel, so column 400 begins at byte 800 of its row. Copying the
  // two bytes reads the pixel without casting the row pointer. Any colour but 0 shows that
  // something was drawn there.
  std::memcpy(&pixel, back->Row(341) + 400 * 2, 2);
  EXPECT_NE(pixel, 0u);
}

TEST_F(FrontEndScreensTest, TheCreditsScrollAndAnyKeyLeaves) {
  CFrontEndManager& manager = FrontEndManager();
  // The main menu is dropped before the credits are made because the two use different screen
  // widths: 640 for the credits, 800 for the menu. The last checks make sure that leaving brings
  // back both the width and the shared button shadows.
  manager.DeleteScreen();
  manager.CreateScreen(screen_id::kCredits);
  auto* credits = dynamic_cast<CCreditsScreen*>(manager.CurrentScreen());
  ASSERT_NE(credits, nullptr);
  EXPECT_EQ(GetScreenWidth(), 640);
  EXPECT_GT(credits->store->LineCount(), 5);
  for (int i = 0; i < 300; ++i) Send(manager, CQZEVT_TIMER_TICK_LOOP);
  // The last window slot is the one new lines enter by. Once it no longer holds the blank line,
  // the ticks have scrolled at least one line of the store into view.
  EXPECT_NE(credits->window[kCreditsWindowLines - 1], credits->blank.get());
  manager.Draw(0);
  Dump("frontend-credits");
  // The key goes through the manager, which replaces the credits with the main menu, so the
  // credits pointer must not be used from here on.
  EXPECT_EQ(Send(manager, CQZEVT_KEYUP, 0, 0, 'x'), kConsumed);
  ASSERT_NE(manager.CurrentScreen(), nullptr);
  EXPECT_EQ(manager.CurrentScreen()->GetOwnId(), screen_id::kMainMenu);
  EXPECT_EQ(GetScreenWidth(), 800);
  EXPECT_NE(SharedShadows().bigButton, nullptr);
}

TEST_F(FrontEndScreensTest, AfterTheLastLineABlankLineAndTheFirstAgain) {
  CFrontEndManager& manager = FrontEndManager();
  manager.DeleteScreen();
  manager.CreateScreen(screen_id::kCredits);
  auto* credits = dynamic_cast<CCreditsScreen*>(manager.CurrentScreen());
  ASSERT_NE(credits, nullptr);
  const i32 count = credits->store->LineCount();
  ASSERT_GT(count, 0);
  for (i32 line = 0; line < count; ++line) {
    // With no pixels left to move, the next Scroll has to fetch a new line at once. This saves
    // sending the many ticks that a whole line's height would take.
    credits->pixelsLeft = 0;
    credits->Scroll();
    EXPECT_EQ(credits->window[kCreditsWindowLines - 1], credits->store->Line(line));
  }
  credits->pixelsLeft = 0;
  credits->Scroll();
  EXPECT_EQ(credits->window[kCreditsWindowLines - 1], credits->blank.get());
  credits->pixelsLeft = 0;
  credits->Scroll();
  EXPECT_EQ(credits->window[kCreditsWindowLines - 1], credits->store->Line(0));
}

TEST_F(FrontEndScreensTest, FileListsFindGameFilesByTheirFirstName) {
  // Five entries give two lines. UPPER.QZG shows that the extension is matched without regard to
  // case, and a.b.qzg that the name ends at its first dot. The folder, the text file and the name
  // of 264 characters give no line.
  const std::filesystem::path folder = user_.Path() / "lists";
  std::filesystem::create_directories(folder / "folder.qzg");
  test::WriteFile(folder / "UPPER.QZG", "x");
  test::WriteFile(folder / "a.b.qzg", "x");
  test::WriteFile(folder / "notes.txt", "x");
  test::WriteFile(folder / (std::string(260, 'n') + ".qzg"), "x");
  CFileListBox list(134, 220, 1);
  ASSERT_TRUE(list.AddFiles("lists", "qzg"));
  ASSERT_EQ(list.LineCount(), 2);
  // UPPER is expected before a, an order that a sort blind to case would reverse.
  EXPECT_EQ(list.Item(0)->name, "UPPER");
  EXPECT_EQ(list.Item(1)->name, "a");
  // An item's path is its folder and its shortened name joined by a backslash, without the
  // extension.
  EXPECT_EQ(list.Item(1)->Path(), "lists\\a");
  CFileListBox empty(134, 220, 1);
  EXPECT_FALSE(empty.AddFiles("no such folder", "qzg"));
  EXPECT_EQ(empty.LineCount(), 0);
  // The answer says whether the search found anything, not whether a line
  // was made: a folder that ends in the extension is found and skipped.
  std::filesystem::create_directories(user_.Path() / "folders only" / "old.qzg");
  CFileListBox foldersOnly(134, 220, 1);
  EXPECT_TRUE(foldersOnly.AddFiles("folders only", "qzg"));
  EXPECT_EQ(foldersOnly.LineCount(), 0);
}

// A name whose letters' advances in the font add up to exactly width
// pixels, made of at most two letters; empty when none does.
std::string NameOfWidth(CBitmapFont& font, i32 width) {
  for (char a = 'a'; a <= 'z'; ++a) {
    for (char b = 'a'; b <= 'z'; ++b) {
      const i32 wa = font.GetTextWidth(std::string(1, a));
      const i32 wb = font.GetTextWidth(std::string(1, b));
      // A letter without width must be skipped: as the first letter it would keep the inner loop
      // running for ever, and as the second it would make the remainder a division by zero.
      if (wa <= 0 || wb <= 0) continue;
      for (i32 na = 0; na * wa <= width; ++na) {
        // The loop's condition keeps this from going below 0. When it is exactly 0 the second
        // letter is used no times and the name consists of the first letter alone.
        const i32 rest = width - na * wa;
        if (rest % wb != 0) continue;
        return std::string(static_cast<std::size_t>(na), a) + std::string(static_cast<std::size_t>(rest / wb), b);
      }
    }
  }
  return {};
}

// A file line keeps a name of 129 pixels whole, a player row one of 149;
// a letter more is cut before it and gets "...".
TEST_F(FrontEndScreensTest, ANameAsWideAsItsLineIsKeptAndALetterMoreIsCut) {
  CBitmapFont* font = CFontCache::GetFont("gfx\\fonts\\garamond14.bmp");
  ASSERT_NE(font, nullptr);
  const std::string file = NameOfWidth(*font, 129);
  const std::string player = NameOfWidth(*font, 149);
  // An empty name would mean that the font offers no exact fit. The test stops here then, as the
  // comparisons below would no longer try the limit.
  ASSERT_FALSE(file.empty());
  ASSERT_FALSE(player.empty());
  EXPECT_EQ(CFileListItem(font, file, "scenarios", -1).displayName, file);
  // The whole fitting name stands in front of the dots, so the dots are not counted against the
  // limit. A cut that made room for them would lose further letters and fail here.
  EXPECT_EQ(CFileListItem(font, file + "m", "scenarios", -1).displayName, file + "...");
  EXPECT_EQ(CPlayerRow(font, player, 0).displayName, player);
  EXPECT_EQ(CPlayerRow(font, player + "m", 0).displayName, player + "...");
}

TEST_F(FrontEndScreensTest, AGameFileInBothFoldersIsListedOnce) {
  std::filesystem::create_directories(user_.Path() / "scenarios");
  // The name 1492 is also that of the game's own scenario, which other tests load without writing
  // it. The list searches both places, so it meets the name twice and must keep one line for it.
  test::WriteFile(user_.Path() / "scenarios" / "1492.qzg", "x");
  CFileListBox list(134, 220, 1);
  ASSERT_TRUE(list.AddFiles("scenarios", "qzg"));
  int seen = 0;
  // Counting, instead of stopping at the first match, tells a missing line (0) and a doubled one
  // (2) apart from the single line wanted.
  for (i32 i = 0; i < list.LineCount(); ++i) seen += list.Item(i)->name == "1492" ? 1 : 0;
  EXPECT_EQ(seen, 1);
}

TEST_F(FrontEndScreensTest, ASecondClickOnTheChosenShieldDropsTheChoice) {
  CCountryChooser chooser("scenarios\\1492");
  ASSERT_EQ(chooser.Count(), 8);
  CCountryButton& first = *chooser.Shield(0);
  EXPECT_EQ(first.x, 246);
  // Shields stand 64 pixels apart from column 246, so the eighth, index 7, begins at 694.
  EXPECT_EQ(chooser.Shield(7)->x, 246 + 64 * 7);
  Click(chooser, first.x + 10, first.y + 10);
  EXPECT_EQ(chooser.GetSelectedIndex(), 0);
  // The same click works as a switch: the first makes the index 0, the second puts it back to -1,
  // which stands for no choice.
  Click(chooser, first.x + 10, first.y + 10);
  EXPECT_EQ(chooser.GetSelectedIndex(), -1);
  chooser.SelectCountry(TagToCountryId("ENG"));
  EXPECT_GE(chooser.GetSelectedIndex(), 0);
  // Country id 0 clears the choice, just as a second click does.
  chooser.SelectCountry(0);
  EXPECT_EQ(chooser.GetSelectedIndex(), -1);
}

TEST_F(FrontEndScreensTest, EachNameUnderAShieldStaysInItsShieldsSlot) {
  CCountryChooser chooser("scenarios\\1492");
  ASSERT_EQ(chooser.Count(), 8);
  const CBitmapFont* font = CFontCache::GetFont("gfx\\fonts\\garamond14bold.bmp");
  ASSERT_NE(font, nullptr);
  for (int i = 0; i < chooser.Count(); ++i) {
    const CCountryButton& shield = *chooser.Shield(i);
    const std::string shown = shield.ShownName(*font);
    SCOPED_TRACE(CountryDisplayName(shield.countryId));
    // Names are centred 64 pixels apart: no line wider than 60 leaves a gap.
    const std::size_t br = shown.find('\n');
    // For a name without a break, br is npos and substr takes the whole string, so one-line names
    // are measured here too. The second line is measured only when there is one.
    EXPECT_LE(font->GetTextWidth(shown.substr(0, br)), 60);
    if (br != std::string::npos) {
      EXPECT_LE(font->GetTextWidth(shown.substr(br + 1)), 60);
    }
    EXPECT_FALSE(shown.empty());
  }
  const auto shownFor = [&](const char* tag) {
    for (int i = 0; i < chooser.Count(); ++i) {
      if (chooser.Shield(i)->countryId == TagToCountryId(tag)) return chooser.Shield(i)->ShownName(*font);
    }
    // A tag without a shield gives an empty string, so the comparison fails with a readable
    // message instead of reading a shield that is not there.
    return std::string();
  };
  EXPECT_EQ(shownFor("ENG"), "England");
  // Too wide for one line, it takes two, broken at its blank.
  EXPECT_EQ(shownFor("TUR"), "Ottoman\nEmpire");
}

TEST_F(FrontEndScreensTest, ASavedGameKeepsItsSpeedWord) {
  std::filesystem::create_directories(user_.Path() / "scenarios" / "save games");
  test::WriteFile(user_.Path() / "scenarios" / "save games" / "quick.qzg",
                  "header = {\n name = \"Quick\"\n saved = yes\n startyear = 1492\n endyear = 1792\n"
                  " set_gamespeed = 4\n ENG = { countrydifficulty = 2 }\n}\n");
  // The word starts at 2 so that the 4 found afterwards can only have come from the file's
  // set_gamespeed. Making the chooser reads the file and stores the word, so this line must come
  // first.
  Settings().SetWord(kWordGameSpeed, 2);
  CCountryChooser chooser("scenarios\\save games\\quick");
  ASSERT_NE(chooser.Info(), nullptr);
  EXPECT_EQ(chooser.Info()->saved, 1);
  EXPECT_EQ(Settings().Word(kWordGameSpeed), 4u);
  EXPECT_EQ(chooser.Count(), 1);
}

// One nation whose history is written out and whose advice is a text key.
class NationPanelTest : public FrontEndScreensTest {
 protected:
  // The order matters: the chooser reads the scenario file when it is made, and the panel takes
  // plain pointers to the chooser's info and to both buttons. If a fatal check fails here, the
  // test body does not run.
  void SetUp() override {
    FrontEndScreensTest::SetUp();
    test::WriteFile(user_.Path() / "scenarios" / "plain.qzg",
                    "header = {\n name = \"Plain\"\n startyear = 1492\n endyear = 1792\n"
                    " ENG = { desc = \"Written out here\" countrytactics = \"FESTR_STRATEGY\" numgold = 13 }\n}\n");
    back_ = MakeFrontEndButton(kButtonFile, "FEBTN_BACK", -1);
    strategy_ = MakeFrontEndButton(kButtonFile, "FESTR_STRATEGY", -1);
    chooser_ = std::make_unique<CCountryChooser>("scenarios\\plain");
    ASSERT_EQ(chooser_->Count(), 1);
    panel_ = std::make_unique<CNationInfoPanel>(chooser_->Info(), 0, back_.get(), strategy_.get());
  }
  // The panel goes before the chooser whose info it was given. The buttons are members of the
  // fixture and live on until after this, so the panel never outlasts them. Resetting a pointer
  // that SetUp did not get to fill does no harm.
  void TearDown() override {
    panel_.reset();
    chooser_.reset();
    FrontEndScreensTest::TearDown();
  }
  static std::string FirstLine(const CScrollBox& box) {
    // The boxes read here hold text labels, which the cast relies on. An empty box gives an empty
    // string.
    return box.LineCount() ? std::string(static_cast<CTextLabel*>(box.Line(0))->GetText()) : std::string();
  }
  std::unique_ptr<CPictureButton> back_;
  std::unique_ptr<CPictureButton> strategy_;
  std::unique_ptr<CCountryChooser> chooser_;
  std::unique_ptr<CNationInfoPanel> panel_;
};

// Both buttons share the place 310, 304, and the one not in use is parked at -1000, out of reach
// of any click. That is why the same click at 315, 309 goes forward the first time and back the
// second.
TEST_F(NationPanelTest, StrategyAndReturnSwapPlacesAndPages) {
  EXPECT_EQ(strategy_->x, 310);
  EXPECT_EQ(strategy_->y, 304);
  EXPECT_EQ(back_->x, -1000);
  EXPECT_FALSE(panel_->ShowsStrategy());
  Click(*panel_, 315, 309);
  EXPECT_TRUE(panel_->ShowsStrategy());
  EXPECT_EQ(back_->x, 310);
  EXPECT_EQ(back_->y, 304);
  EXPECT_EQ(strategy_->x, -1000);
  Click(*panel_, 315, 309);
  EXPECT_FALSE(panel_->ShowsStrategy());
  EXPECT_EQ(strategy_->x, 310);
  EXPECT_EQ(back_->y, -1000);
}

TEST_F(NationPanelTest, AFieldWithoutAKnownKeyShowsAsWritten) {
  EXPECT_EQ(FirstLine(*panel_->description), "Written out here");
  // The file gives a text key for the tactics, so the key's text appears; the history is no key
  // and is shown word for word.
  EXPECT_EQ(FirstLine(*panel_->strategy), "Strategy");
}

TEST_F(NationPanelTest, TheTitleNamesTheNationAndThePage) {
  struct Case {
    u32 gameType;
    bool strategyPage;
    const char* title;
  };
  for (const Case c : {Case{game_type::kStandard, false, "ENGLAND HISTORY"},
                       Case{game_type::kStandard, true, "ENGLAND - STRATEGY"},
                       Case{game_type::kScenarioMissions, false, "ENGLAND - MISSION INFO"},
                       Case{game_type::kScenarioMissions, true, "ENGLAND - MISSION - STRATEGY"}}) {
    // The title is made when asked for, from the current game type and page, so one panel can
    // serve all four cases.
    SetGameType(c.gameType);
    // The page carries over from the case before, so a click is sent only when it differs. Here
    // that means a click in the second, third and fourth cases; a click in every case would put
    // the first on the wrong page.
    if (panel_->ShowsStrategy() != c.strategyPage) Click(*panel_, 315, 309);
    EXPECT_STREQ(panel_->Title().data(), c.title);
  }
  panel_->Draw(0);
  Dump("frontend-nation-panel-mission-strategy");
}

class OptionsBoxTest : public FrontEndScreensTest {
 protected:
  void SetUp() override {
    FrontEndScreensTest::SetUp();
    back_ = MakeFrontEndButton(kButtonFile, "FEBTN_BACK", -1);
    accept_ = MakeFrontEndButton(kButtonFile, "FEBTN_ACCEPT", -1);
    // The scenario info is shared by the whole program. Presets left there by another test would
    // lock rows in the box.
    ResetScenarioInfo();
  }
  void TearDown() override {
    box_.reset();
    FrontEndScreensTest::TearDown();
  }
  // The box takes its values from the settings and the scenario info while it is built, so a test
  // must set those before calling this. It borrows the two buttons, which is why TearDown destroys
  // the box while they still exist.
  CGameOptionsBox& Box() {
    box_ = std::make_unique<CGameOptionsBox>(back_.get(), accept_.get());
    box_->Rebuild();
    return *box_;
  }
  // Needs a box made by Box first. The button can be clicked before anything is drawn, unlike the
  // rows, which Draw puts in place.
  int Accept() { return Click(*box_, accept_->x + 5, accept_->y + 5); }
  std::unique_ptr<CPictureButton> back_;
  std::unique_ptr<CPictureButton> accept_;
  std::unique_ptr<CGameOptionsBox> box_;
};

// The row counts from 0 while the stored speed starts at 2. Row value 0 is stored as 2, and in the
// set-up test further down row value 2 is stored as 4.
TEST_F(OptionsBoxTest, AcceptingUntouchedRowsStoresSpeedTwo) {
  Settings().SetWord(kWordGameSpeed, 0);
  CGameOptionsBox& box = Box();
  EXPECT_EQ(box.Row(option_row::kGameSpeed)->GetValue(), 0);
  EXPECT_EQ(Accept(), kScreenFinished);
  EXPECT_EQ(box.result, 1);
  EXPECT_EQ(Settings().Word(kWordGameSpeed), 2u);
}

TEST_F(OptionsBoxTest, AcceptingOutsideASessionSendsNothing) {
  // The counter is static so that the lambda can reach it without a capture. It is set to 0
  // separately because a static keeps its value when the test is repeated in one process.
  static int sent = 0;
  sent = 0;
  SetLobbySend([](std::unique_ptr<CQZEvent>) { ++sent; });
  ASSERT_FALSE(NetSession() && NetSession()->IsNetworked());
  Box();
  EXPECT_EQ(Accept(), kScreenFinished);
  SetLobbySend(nullptr);
  EXPECT_EQ(sent, 0);
}

TEST_F(OptionsBoxTest, ChoosingBothEventsSetsBothWords) {
  Settings().SetWord(kWordRandomEvents, 0);
  Settings().SetWord(kWordHistoricalEvents, 0);
  CGameOptionsBox& box = Box();
  COptionRow& row = *box.Row(option_row::kEvents);
  box.Draw(0);  // places the rows
  // The first click only opens the row. Its radio buttons can be clicked after that, which is why
  // the choice takes two clicks.
  Click(box, row.x + 4, row.y + 4);
  EXPECT_EQ(box.openRow, &row);
  CRadioButton& both = *row.radio.buttons[3];
  Click(box, both.x + 4, both.y + 4);
  // One row stands for two settings: value 3 is both kinds of events, and accepting it turns each
  // word from 0 to 1.
  EXPECT_EQ(row.GetValue(), 3);
  box.Draw(0);
  Dump("frontend-options");
  Accept();
  EXPECT_EQ(Settings().Word(kWordRandomEvents), 1u);
  EXPECT_EQ(Settings().Word(kWordHistoricalEvents), 1u);
}

TEST_F(OptionsBoxTest, AScenarioSpeedPresetIsStoredAndLocksTheRow) {
  ScenarioInfo()->optionMode = 1;
  // Presets count from 0 like the row, so 0 is stored as speed 2. It is stored as the box is
  // built, without ACCEPT. Fog of war has no preset here and its row stays open.
  ScenarioInfo()->settings[2] = 0;  // "set_gamespeed"
  Settings().SetWord(kWordBaseVictoryPoints, 0);
  CGameOptionsBox& box = Box();
  EXPECT_EQ(Settings().Word(kWordGameSpeed), 2u);
  EXPECT_EQ(Settings().Word(kWordBaseVictoryPoints), 1u);
  EXPECT_EQ(box.Row(option_row::kGameSpeed)->enabled, 0);
  EXPECT_EQ(box.Row(option_row::kFogOfWar)->enabled, 1);
}

TEST_F(OptionsBoxTest, SupremacyWithoutMissionsBringsBasePointsBack) {
  SetGameType(game_type::kVictory);
  Settings().SetWord(kWordMissions, 0);
  Settings().SetWord(kWordBaseVictoryPoints, 0);
  CGameOptionsBox& box = Box();
  // A mouse move that hits nothing gives the box an event to handle before the checks. The word
  // and the row must both read 1: a row left at 0 would put the old value back on ACCEPT.
  Send(box, CQZEVT_MOUSEMOVE, 10, 10);
  EXPECT_EQ(Settings().Word(kWordBaseVictoryPoints), 1u);
  EXPECT_EQ(box.Row(option_row::kBaseVictoryPoints)->GetValue(), 1);
}

TEST_F(OptionsBoxTest, AnOptionModeGameTypeLeavesOneRadio) {
  ScenarioInfo()->optionMode = 1;
  ScenarioInfo()->gameType = 2;
  std::array<i32, 3> values{1792, 500, 50};
  CVictoryChooser chooser(values.data(), accept_.get(), back_.get(), false);
  chooser.SetValues(1492, 1792, 1792, 500, 50, 2);
  int enabled = 0;
  // The radio buttons are in the order of the game types, so type 2 leaves index 2 open and
  // disables the others.
  for (const auto& button : chooser.radio.buttons) enabled += button->disabled ? 0 : 1;
  EXPECT_EQ(enabled, 1);
  EXPECT_FALSE(chooser.radio.buttons[2]->disabled);
  EXPECT_EQ(GameType(), 2u);
}

// Accepting pulls each value into its range and writes it both to the caller's array and back into
// the field. The year must lie after the start year, so 1400 becomes 1492 + 1 = 1493, and a
// deathmatch value of 5 is raised to 10.
TEST_F(OptionsBoxTest, TheVictoryChooserHoldsTypedValues) {
  std::array<i32, 3> values{1792, 500, 50};
  CVictoryChooser chooser(values.data(), accept_.get(), back_.get(), false);
  chooser.SetValues(1492, 1792, 1792, 500, 50, 0);
  chooser.Field(0)->SetText("1400");
  chooser.Field(2)->SetText("5");
  chooser.Draw(0);
  Dump("frontend-victory");
  EXPECT_EQ(Click(chooser, accept_->x + 5, accept_->y + 5), kScreenFinished);
  EXPECT_EQ(chooser.result, 1);
  EXPECT_EQ(values[0], 1493);
  EXPECT_EQ(values[2], 10);
  EXPECT_STREQ(chooser.Field(0)->GetText(), "1493");
}

// A victory description writes, in its box's colour, the lines that fit in
// its 40 pixels, one under the other, and none that would run into the next
// description below it.
TEST_F(OptionsBoxTest, AVictoryDescriptionShowsOnlyTheLinesThatFitItsBox) {
  CTextLineList box(322, 40, 0);
  box.SetPosition(378, 161);
  std::string text;
  // This makes 320 characters, enough to wrap into at least three lines at a width of 322 pixels,
  // so that there is a line too many for the box.
  for (int i = 0; i < 40; ++i) text += "victory ";
  box.AddText(text);
  ASSERT_GE(box.LineCount(), 3);
  const i32 lineHeight = box.Line(0)->GetHeight();
  ASSERT_GT(lineHeight, 0);
  // Whole lines only. With a line height of 16, 40 / 16 gives 2: lines start at 161 and 177, while
  // a third at 193 would end at 209, beyond the box's end at 201.
  const i32 fitting = 40 / lineHeight;
  CImage& screen = *GetScreenImage();
  // The screen is blanked first so that grey pixels left by earlier drawing are not counted as
  // text.
  screen.Fill(0);
  const u16 grey = RgbTo16(128, 128, 128);
  box.textColour = grey;
  box.Draw(0);
  // Counts the pixels of exactly the text colour inside the box's columns, over the given rows,
  // stopping at the bottom of the screen.
  const auto inColour = [&](i32 top, i32 rows) {
    int n = 0;
    for (i32 y = top; y < top + rows && y < screen.height; ++y) {
      const auto* row = reinterpret_cast<const u16*>(screen.Row(y));
      for (i32 x = 378; x < 378 + 322; ++x) n += row[x] == grey ? 1 : 0;
    }
    return n;
  };
  // A line must show grey just when its index is below the number that fits, so this catches a
  // missing line as well as one too many.
  for (i32 i = 0; i < 3; ++i) EXPECT_EQ(inColour(161 + i * lineHeight, lineHeight) > 0, i < fitting) << i;
  EXPECT_EQ(inColour(201, 40), 0);
}

// A client sees the host's options: an opened row's values are all
// disabled, and OK closes the box without touching the settings.
TEST_F(OptionsBoxTest, OnAClientTheRowsAreDisabledAndOkChangesNothing) {
  // The hook is shared by the whole program, so the old one is kept and put back once the clicks
  // are done. The replacement must be in place before the box is built and while it handles
  // events.
  const auto previous = GetRouterHooks().isHost;
  GetRouterHooks().isHost = [] { return false; };
  Settings().SetWord(kWordFogOfWar, 1);
  CGameOptionsBox& box = Box();
  box.Draw(0);  // places the rows
  COptionRow& row = *box.Row(option_row::kFogOfWar);
  Click(box, row.x + 4, row.y + 4);
  ASSERT_EQ(box.openRow, &row);
  CRadioButton& off = *row.radio.buttons[0];
  Click(box, off.x + 4, off.y + 4);
  for (const auto& button : row.radio.buttons) EXPECT_TRUE(button->disabled) << button->id;
  EXPECT_EQ(row.GetValue(), 1);
  box.Draw(0);
  Dump("frontend-options-client");
  // ACCEPT has no effect for a client, and the click passes through unused. The box's own OK
  // button closes it instead, with the same result of 1 that accepting gives.
  EXPECT_EQ(Click(box, accept_->x + 5, accept_->y + 5), kNotConsumed);
  CPictureButton& ok = *box.okButton;
  EXPECT_EQ(Click(box, ok.x + 5, ok.y + 5), kScreenFinished);
  GetRouterHooks().isHost = previous;
  EXPECT_EQ(box.result, 1);
  EXPECT_EQ(Settings().Word(kWordFogOfWar), 1u);
}

// The values are held whichever type is chosen, not just the one that decides the game. The year
// 1900 falls to the scenario's last year, 1792, and 999 falls to 750, while 320 is within its
// range and stays.
TEST_F(OptionsBoxTest, AcceptingSupremacyStillHoldsTheYearAndTheDeathmatchValue) {
  std::array<i32, 3> values{1792, 500, 50};
  CVictoryChooser chooser(values.data(), accept_.get(), back_.get(), false);
  chooser.SetValues(1492, 1792, 1792, 500, 50, 1);
  chooser.Field(0)->SetText("1900");
  chooser.Field(1)->SetText("320");
  chooser.Field(2)->SetText("999");
  EXPECT_EQ(Click(chooser, accept_->x + 5, accept_->y + 5), kScreenFinished);
  EXPECT_EQ(chooser.result, 1);
  EXPECT_EQ(chooser.GetSelectedType(), 1);
  EXPECT_EQ(values[0], 1792);
  EXPECT_EQ(values[1], 320);
  EXPECT_EQ(values[2], 750);
  EXPECT_STREQ(chooser.Field(2)->GetText(), "750");
}

// Read-only, as a client sees it: no type can be chosen, and BACK closes
// the panel with result 0 and the values as they were.
TEST_F(OptionsBoxTest, AReadOnlyVictoryChooserOnlyGoesBack) {
  std::array<i32, 3> values{1600, 500, 50};
  // No buttons are handed in, so the chooser supplies its own BACK button, centred on column 510.
  // A button 100 pixels wide would begin at 460.
  CVictoryChooser chooser(values.data(), nullptr, nullptr, true);
  chooser.SetValues(1492, 1792, 1600, 500, 50, 0);
  CRadioButton& deathmatch = *chooser.radio.buttons[2];
  Click(chooser, deathmatch.x + 4, deathmatch.y + 4);
  EXPECT_EQ(chooser.GetSelectedType(), 0);
  for (const auto& button : chooser.radio.buttons) EXPECT_TRUE(button->disabled) << button->id;
  chooser.Draw(0);
  Dump("frontend-victory-read-only");
  CPictureButton& back = *chooser.backButton;
  EXPECT_EQ(back.x, 510 - back.GetWidth() / 2);
  EXPECT_EQ(back.y, 305);
  EXPECT_EQ(Click(chooser, back.x + 5, back.y + 5), kScreenFinished);
  EXPECT_EQ(chooser.result, 0);
  EXPECT_EQ(values, (std::array<i32, 3>{1600, 500, 50}));
}

class SetupScreenTest : public FrontEndScreensTest {
 protected:
  void SetUp() override {
    FrontEndScreensTest::SetUp();
    FrontEndManager().CreateScreen(screen_id::kSinglePlayer);
    // The manager owns the screen and this is only a view of it. Creating another screen makes the
    // pointer useless.
    setup_ = dynamic_cast<CSinglePlayerSetupScreen*>(FrontEndManager().CurrentScreen());
    ASSERT_NE(setup_, nullptr);
    PassGuard(*setup_);
  }
  // Searches the scenarios before the saved games and takes the first match. A name found in
  // neither marks the test as failed but returns only from here, so the calling test goes on.
  void Choose(const std::string& name) {
    for (CFileListBox* list : {setup_->scenarios.get(), setup_->savedGames.get()}) {
      for (i32 i = 0; i < list->LineCount(); ++i) {
        if (list->Item(i)->name == name) return setup_->ChooseFile(*list->Item(i));
      }
    }
    FAIL() << name;
  }
  void Press(int button) {
    CPictureButton& b = *setup_->buttons[button];
    Click(*setup_, b.x + 5, b.y + 5);
  }
  // Clicks through the screen as a player would, so picking the country already chosen drops it
  // again. A tag without a shield clicks nothing.
  void PickShield(const char* tag) {
    for (int i = 0; i < setup_->chooser->Count(); ++i) {
      CCountryButton& shield = *setup_->chooser->Shield(i);
      if (shield.countryId == TagToCountryId(tag)) Click(*setup_, shield.x + 10, shield.y + 10);
    }
  }
  CSinglePlayerSetupScreen* setup_ = nullptr;
};

TEST_F(SetupScreenTest, StartWaitsForACountry) {
  Choose("1492");
  // The state of START is brought up to date while the screen handles an event, so a mouse move on
  // empty ground is sent before each look at it.
  Send(*setup_, CQZEVT_MOUSEMOVE, 5, 5);
  EXPECT_TRUE(setup_->buttons[setup_button::kStart]->disabled);
  PickShield("ENG");
  Send(*setup_, CQZEVT_MOUSEMOVE, 5, 5);
  EXPECT_FALSE(setup_->buttons[setup_button::kStart]->disabled);
  ASSERT_NE(setup_->nationPanel, nullptr);
  setup_->Draw(0);
  Dump("frontend-setup-nation");
  const auto title = setup_->nationPanel->Title();
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // title begins with the name.
  EXPECT_EQ(std::string(title.data()).rfind("ENGLAND", 0), 0u) << title.data();
}

TEST_F(SetupScreenTest, AcceptedOptionsLogOnlyTheChangedRows) {
  Choose("1492");
  PickShield("ENG");
  Settings().SetWord(kWordGameSpeed, 2);
  // Line numbers start at 0, so the count taken now is also the number of the line that accepting
  // will add.
  const i32 before = setup_->log->LineCount();
  Press(setup_button::kOptions);
  ASSERT_TRUE(setup_->optionsOpen);
  setup_->Draw(0);
  setup_->options->Row(option_row::kGameSpeed)->radio.Select(2);
  Press(setup_button::kAccept);
  EXPECT_FALSE(setup_->optionsOpen);
  EXPECT_EQ(Settings().Word(kWordGameSpeed), 4u);
  ASSERT_EQ(setup_->log->LineCount(), before + 1);
  const auto* line = dynamic_cast<CTextLabel*>(setup_->log->Line(before));
  ASSERT_NE(line, nullptr);
  const std::string expected = std::string(TextDB().GetText("FEOPT_GAMESPEED")) + " is now " +
                               TextDB().GetText("FEOPT_GAMESPEED4");
  EXPECT_EQ(std::string(line->GetText()), expected);
}

TEST_F(SetupScreenTest, ACancelledVictoryPanelRestoresItsValues) {
  Choose("1492");
  PickShield("ENG");
  const auto before = setup_->victoryValues;
  Press(setup_button::kVictory);
  ASSERT_TRUE(setup_->victoryOpen);
  setup_->victory->Field(0)->SetText("1600");
  CRadioButton& supremacy = *setup_->victory->radio.buttons[1];
  // This click changes the game type as well and takes the focus from the year field, so
  // cancelling has two things to undo.
  Click(*setup_, supremacy.x + 4, supremacy.y + 4);
  Send(*setup_, CQZEVT_MOUSEMOVE, 5, 5);  // the field loses its focus and is read
  // Checked before cancelling: if the typed year had never been taken in, finding the old values
  // afterwards would prove nothing.
  EXPECT_EQ(setup_->victoryValues[0], 1600);
  Press(setup_button::kCancel);
  EXPECT_FALSE(setup_->victoryOpen);
  EXPECT_EQ(setup_->victoryValues, before);
  EXPECT_EQ(GameType(), game_type::kStandard);
}

TEST_F(SetupScreenTest, StartHandsThePlayerTheChosenCountryAndNotesItInThisMachinesRecord) {
  Choose("1492");
  PickShield("FRA");
  Send(*setup_, CQZEVT_MOUSEMOVE, 5, 5);
  CPictureButton& start = *setup_->buttons[setup_button::kStart];
  ASSERT_FALSE(start.disabled);
  // Press and release are sent separately because the release's answer is wanted, and Press gives
  // none back. They go to the screen and not through the manager, so the screen stays in place
  // after it reports that it is finished.
  Send(*setup_, CQZEVT_MOUSELBDOWN, start.x + 5, start.y + 5);
  EXPECT_EQ(Send(*setup_, CQZEVT_MOUSELBUP, start.x + 5, start.y + 5), kScreenFinished);
  EXPECT_EQ(GetControllerType(TagToCountryId("FRA")), static_cast<u32>(kControllerLocalHuman));
  EXPECT_NE(GetControllerType(TagToCountryId("ENG")), static_cast<u32>(kControllerLocalHuman));
  const CNetSession* session = NetSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(SessionPlayerCountry(session->LocalIndex()), static_cast<i32>(TagToCountryId("FRA")));
}

// The options box leaves the shields above it free: a shield clicked while
// it shows is chosen, and the box stays open.
TEST_F(SetupScreenTest, WhileTheOptionsShowAShieldStillChoosesItsCountry) {
  Choose("1492");
  PickShield("ENG");
  Press(setup_button::kOptions);
  ASSERT_TRUE(setup_->optionsOpen);
  PickShield("FRA");
  EXPECT_TRUE(setup_->optionsOpen);
  EXPECT_EQ(setup_->ChosenCountryId(), TagToCountryId("FRA"));
}

// Left alone, the victory panel's values are the game's: a standard game
// ends in its scenario's last year; a changed year wins over it.
TEST_F(SetupScreenTest, AScenarioLeftAloneEndsInItsOwnLastYear) {
  // The year 1700 belongs to neither scenario, so it cannot be mistaken for a right answer. The
  // end year then goes from 1700 to 1514 with the first file, to 1792 with the second, and to 1600
  // once the player accepts a changed one.
  SetVictoryParameters({1700, 500, 50});
  Choose("flodden");
  ASSERT_NE(setup_->chooser, nullptr);
  EXPECT_EQ(GameType(), game_type::kStandard);
  EXPECT_EQ(GetVictoryParameters().endYear, 1514);
  EXPECT_EQ(GameEndDate().year, 1514);
  Choose("1492");
  EXPECT_EQ(GetVictoryParameters().endYear, 1792);
  PickShield("ENG");
  Press(setup_button::kVictory);
  ASSERT_TRUE(setup_->victoryOpen);
  setup_->victory->Field(0)->SetText("1600");
  Send(*setup_, CQZEVT_MOUSEMOVE, 5, 5);
  Press(setup_button::kAccept);
  EXPECT_FALSE(setup_->victoryOpen);
  EXPECT_EQ(GetVictoryParameters().endYear, 1600);
  EXPECT_EQ(GameEndDate().year, 1600);
}

// A new set-up starts from the game's own victory values: what an earlier
// game was won by (here a network game's) does not carry over unseen.
TEST_F(SetupScreenTest, ANewSetUpDoesNotKeepAnEarlierGamesVictoryValues) {
  // All three values differ from the ones expected below, so each check can tell a fresh start
  // from a leftover.
  SetVictoryParameters({1600, 300, 20});
  FrontEndManager().CreateScreen(screen_id::kSinglePlayer);
  ASSERT_NE(dynamic_cast<CSinglePlayerSetupScreen*>(FrontEndManager().CurrentScreen()), nullptr);
  // The old set-up screen was replaced by the call above, so the pointer to it is cleared.
  setup_ = nullptr;
  const VictoryParameters& now = GetVictoryParameters();
  EXPECT_EQ(now.endYear, 1792);
  EXPECT_EQ(now.supremacyPoints, 500);
  EXPECT_EQ(now.deathmatchPoints, 50);
}

// The Tordesillas game fixes its type and a few options, which the set-up
// applies and locks, and shows each nation's mission from the text database.
TEST_F(SetupScreenTest, TheTordesillasGameFixesItsTypeAndOptions) {
  // Each word starts as the opposite of what the scenario fixes, so all five have to change and
  // none can pass by chance.
  Settings().SetWord(kWordFogOfWar, 0);
  Settings().SetWord(kWordRandomEvents, 1);
  Settings().SetWord(kWordHistoricalEvents, 0);
  Settings().SetWord(kWordMissions, 0);
  Settings().SetWord(kWordBaseVictoryPoints, 1);
  Choose("tordesillas");
  ASSERT_NE(setup_->chooser, nullptr);
  const CScenarioInfo& info = *setup_->chooser->Info();
  EXPECT_EQ(info.gameType, 3);
  EXPECT_EQ(info.optionMode, 1);
  EXPECT_EQ(info.endYear, 1550);
  EXPECT_EQ(GameType(), game_type::kScenarioMissions);
  EXPECT_EQ(setup_->chooser->Count(), 2);
  int enabled = 0;
  for (const auto& button : setup_->victory->radio.buttons) enabled += button->disabled ? 0 : 1;
  EXPECT_EQ(enabled, 1);
  // The open radio button has the index of the scenario's game type, 3.
  EXPECT_FALSE(setup_->victory->radio.buttons[3]->disabled);

  PickShield("POR");
  ASSERT_NE(setup_->nationPanel, nullptr);
  const std::string title = setup_->nationPanel->Title().data();
  EXPECT_EQ(title.rfind("PORTUGAL - ", 0), 0u) << title;
  const CScrollBox& mission = *setup_->nationPanel->missionDescription;
  ASSERT_GT(mission.LineCount(), 0);
  const auto* first = dynamic_cast<const CTextLabel*>(mission.Line(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::string(first->GetText()).rfind("Portugal's half", 0), 0u) << first->GetText();
  // Portugal's text was seen in the panel; for the other nation it is enough that its key does not
  // give the answer for unknown keys.
  EXPECT_STRNE(TextDB().GetText("TORDESILLAS_SPA_TACTICS"), CTextDB::kUnknownText);
  setup_->Draw(0);
  Dump("frontend-setup-tordesillas");

  Press(setup_button::kOptions);
  ASSERT_TRUE(setup_->optionsOpen);
  CGameOptionsBox& box = *setup_->options;
  EXPECT_EQ(Settings().Word(kWordFogOfWar), 1u);
  EXPECT_EQ(Settings().Word(kWordRandomEvents), 0u);
  EXPECT_EQ(Settings().Word(kWordHistoricalEvents), 1u);
  EXPECT_EQ(Settings().Word(kWordMissions), 1u);
  EXPECT_EQ(Settings().Word(kWordBaseVictoryPoints), 0u);
  // Five settings but four rows, since random and historical events share one. The five rows
  // listed after these have no preset and must stay open to the player.
  const int locked[] = {option_row::kFogOfWar, option_row::kEvents, option_row::kMissions,
                        option_row::kBaseVictoryPoints};
  for (const int row : locked) EXPECT_EQ(box.Row(row)->enabled, 0) << row;
  const int open[] = {option_row::kDifficulty, option_row::kAiAggressiveness, option_row::kGameSpeed,
                      option_row::kConquerCapital, option_row::kAutosave};
  for (const int row : open) EXPECT_EQ(box.Row(row)->enabled, 1) << row;
  setup_->Draw(0);
  Dump("frontend-options-tordesillas");
}

}  // namespace
}  // namespace qz

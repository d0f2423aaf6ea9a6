// The end of a game: the victory-point panel's ranking worked by hand on
// small fixtures of countries with set points, its bars counted in pixels,
// and the winner and loser screens left by Enter for the main menu. Frames
// of both screens are dumped as pictures to look at.
#include <gtest/gtest.h>

#include <string>

#include "frontend/FrontEndScreenFixture.h"
#include "app/install/FrontEndInstall.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "country/object/TagTable.h"
#include "frontend/FrontEndManager.h"
#include "frontend/panels/VictoryPointPanel.h"
#include "frontend/screens/EndOfGameScreens.h"
#include "game/GameGlobals.h"
#include "platform/drawables/ProgressBar.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "support/FramePng.h"
#include "ui/UiFixture.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/RadioGroup.h"

namespace qz {
namespace {

// Points in the order economy, peace, battles, diplomacy, establishment,
// discoveries, missions.
using VpPoints = std::array<f32, kPanelCategories>;

// Builds the copy of one country that took part, with a shield path made from the country's tag.
// The path must be spelled as in EveryRealCountryHasItsShieldFile below, which checks that those
// bitmaps exist. The other members, such as provinceCount, missionProgress and player, keep their
// defaults until a test sets them.
VictoryPointCopy VpCopyOf(u32 id, const VpPoints& points) {
  VictoryPointCopy copy;
  copy.present = true;
  copy.points = points;
  copy.shieldFile = std::string("GFX\\map\\shields\\shield_") + CountryIdToTag(id) + ".bmp";
  return copy;
}

// Nine countries, ids 1 to 9:
//        military (peace + battles)   resources (eco + disc + est)   total
//   1    5 + 5 = 10                   10                             21
//   2    20                           0                              22
//   3    3                            3 + 3 + 3 = 9                  18
//   4    10                           0                              10
//   5    0                            30                             30
//   6    1 + 1 = 2                    1 + 1 + 1 = 3                  7
//   7    15                           0                              15
//   8    0                            5 + 5 = 10                     10
//   9    0                            0                              1
VictoryPointCopies VpNineCountries() {
  // The index of a slot is the country's id, so slot 0 and the slots past 9 stay as they were
  // initialised. The total also takes in diplomacy and missions, which the two group sums leave
  // out: for country 3 it is 3 + 0 + 3 + 3 + 3 + 3 + 3 = 18.
  VictoryPointCopies copies{};
  copies[1] = VpCopyOf(1, {10, 5, 5, 1, 0, 0, 0});
  copies[2] = VpCopyOf(2, {0, 20, 0, 2, 0, 0, 0});
  copies[3] = VpCopyOf(3, {3, 0, 3, 3, 3, 3, 3});
  copies[4] = VpCopyOf(4, {0, 10, 0, 0, 0, 0, 0});
  copies[5] = VpCopyOf(5, {30, 0, 0, 0, 0, 0, 0});
  copies[6] = VpCopyOf(6, {1, 1, 1, 1, 1, 1, 1});
  copies[7] = VpCopyOf(7, {0, 0, 15, 0, 0, 0, 0});
  copies[8] = VpCopyOf(8, {0, 0, 0, 0, 5, 5, 0});
  copies[9] = VpCopyOf(9, {0, 0, 0, 0, 0, 0, 1});
  return copies;
}

// Keeps the zeros of empty rows, so one comparison covers both the order and the number of filled
// rows.
std::vector<u32> VpRowIds(const VictoryPointPage& page) {
  std::vector<u32> ids;
  for (const VictoryPointRow& row : page.rows) ids.push_back(row.countryId);
  return ids;
}

// One page ranked for one local country. The first seven rows go by rank. localListed is true when
// the local country is among them, and row eight is then empty; otherwise row eight is given to
// the local country, whatever its rank.
struct VpRankingCase {
  i32 page;
  u32 local;
  std::vector<u32> rows;  // eight ids, 0 for an empty row
  bool localListed;
};

TEST(VictoryPointRanking, PagesRankByTheirSumsAndEqualValuesKeepIdOrder) {
  // On the resources page 2, 4, 7 and 9 all have 0. Ids 2 and 4 take the last two ranked rows, and
  // row eight passes over 7 because it belongs to the local country 9.
  const VpRankingCase cases[] = {
      // 1 and 4 tie at 10, 5 and 8 at 0: the lower id first.
      {vp_page::kMilitary, 8, {2, 7, 1, 4, 3, 6, 5, 8}, false},
      {vp_page::kResources, 9, {5, 1, 8, 3, 6, 2, 4, 9}, false},
      {vp_page::kTotal, 6, {5, 2, 1, 3, 7, 4, 8, 6}, false},
      {vp_page::kTotal, 8, {5, 2, 1, 3, 7, 4, 8, 0}, true},
      {vp_page::kDiplomacy, 1, {3, 2, 1, 6, 4, 5, 7, 0}, true},
      {vp_page::kMissions, 9, {3, 6, 9, 1, 2, 4, 5, 0}, true},
  };
  const VictoryPointCopies copies = VpNineCountries();
  for (const VpRankingCase& c : cases) {
    const VictoryPointPage page = RankVictoryPoints(copies, c.page, game_type::kStandard, c.local);
    EXPECT_EQ(VpRowIds(page), c.rows) << "page " << c.page << " local " << c.local;
    EXPECT_EQ(page.localListed, c.localListed) << "page " << c.page;
  }
}

TEST(VictoryPointRanking, TheEighthRowCarriesTheLocalCountrysValue) {
  // Country 6 has one point in each of the seven categories, so its total is 7, while the row
  // above it holds 10. The value must come from the local country's own copy.
  const VictoryPointPage page = RankVictoryPoints(VpNineCountries(), vp_page::kTotal, game_type::kStandard, 6);
  EXPECT_EQ(page.rows[7].countryId, 6u);
  EXPECT_FLOAT_EQ(page.rows[7].value, 7.0f);
  EXPECT_FLOAT_EQ(page.rows[0].value, 30.0f);
}

TEST(VictoryPointRanking, FourCountriesFillFourRowsAndLeaveTheRestEmpty) {
  // The filled slots lie far apart and their ids do not follow their points, so the rows must
  // close up without gaps and in order of value. Country 30 has -3 and is still listed, in fourth
  // place: a negative total does not drop a country.
  VictoryPointCopies copies{};
  copies[10] = VpCopyOf(10, {1, 0, 0, 0, 0, 0, 0});
  copies[20] = VpCopyOf(20, {4, 0, 0, 0, 0, 0, 0});
  copies[30] = VpCopyOf(30, {-3, 0, 0, 0, 0, 0, 0});
  copies[40] = VpCopyOf(40, {2, 0, 0, 0, 0, 0, 0});
  const VictoryPointPage page = RankVictoryPoints(copies, vp_page::kTotal, game_type::kStandard, 30);
  EXPECT_EQ(VpRowIds(page), (std::vector<u32>{20, 40, 10, 30, 0, 0, 0, 0}));
  EXPECT_TRUE(page.localListed);
}

TEST(VictoryPointRanking, DeathmatchAndMissionTotalsRankByProvincesAndProgress) {
  VictoryPointCopies copies = VpNineCountries();
  // Provinces and progress set against the points, so the order shows
  // which measure counts.
  for (u32 id = 1; id <= 9; ++id) {
    copies[id].provinceCount = static_cast<i32>(id);
    // The remainder by 50 makes the values repeat, so 1 and 6, 2 and 7, 3 and 8, and 4 and 9 tie
    // and the id order is tested here too.
    copies[id].missionProgress = static_cast<i32>(100 - 10 * id) % 50;
  }
  // Progress: 1:90%50=40, 2:30, 3:20, 4:10, 5:0, 6:40, 7:30, 8:20, 9:10.
  const VictoryPointPage deathmatch = RankVictoryPoints(copies, vp_page::kTotal, game_type::kDeathmatch, 1);
  // The local country 1 is ninth with one province and takes row eight, so country 2, with two
  // provinces, is not shown.
  EXPECT_EQ(VpRowIds(deathmatch), (std::vector<u32>{9, 8, 7, 6, 5, 4, 3, 1}));
  const VictoryPointPage missions = RankVictoryPoints(copies, vp_page::kTotal, game_type::kScenarioMissions, 5);
  // Countries 4 and 9 tie at 10 for the seventh row and the lower id gets it. Row eight then goes
  // to the local country 5 with 0, ahead of 9.
  EXPECT_EQ(VpRowIds(missions), (std::vector<u32>{1, 6, 2, 7, 3, 8, 4, 5}));
  EXPECT_FLOAT_EQ(missions.rows[0].value, 40.0f);
}

TEST(VictoryPointRanking, BarsFillByTheColumnsLargestValueAndNeverBeyond) {
  // The first argument is the value, the second the largest value of its column: 40 of 80 gives
  // 50. A negative value gives an empty bar. A largest value of zero or less gives a full bar, so
  // it must be caught before it is used as a divisor.
  EXPECT_EQ(BarPercentage(80, 80), 100);
  EXPECT_EQ(BarPercentage(40, 80), 50);
  EXPECT_EQ(BarPercentage(0, 80), 0);
  EXPECT_EQ(BarPercentage(-5, 80), 0);
  EXPECT_EQ(BarPercentage(3, 0), 100);
  EXPECT_EQ(BarPercentage(3, -7), 100);
}

// For the tests that draw, click or load bitmaps and so need the shell running. The ranking tests
// above do without it, since RankVictoryPoints works on plain copies.
class EndOfGameScreensTest : public test::FrontEndScreenTest {
 protected:
  // An end-of-game screen made by the manager, its panel over the copies.
  CEndOfGameScreen& ScreenWithPanel(i32 id, u32 local, VictoryPointCopies copies, u32 gameType) {
    // The id must be that of the winner or loser screen, or the cast below yields null. The new
    // panel replaces whatever panel the screen held. The reference is to the manager's current
    // screen, so the tests finish with it before they create the next one.
    FrontEndManager().CreateScreen(id);
    auto* screen = dynamic_cast<CEndOfGameScreen*>(FrontEndManager().CurrentScreen());
    EXPECT_NE(screen, nullptr);
    screen->panel = std::make_unique<CVictoryPointPanel>(local, std::move(copies), gameType);
    return *screen;
  }
};

TEST_F(EndOfGameScreensTest, EnterOnEitherScreenReturnsToTheMainMenuWithAnEmptyHistory) {
  for (const i32 id : {screen_id::kWinner, screen_id::kLoser}) {
    CFrontEndManager& manager = FrontEndManager();
    manager.CreateScreen(id);
    ASSERT_NE(manager.CurrentScreen(), nullptr);
    EXPECT_EQ(manager.CurrentScreen()->GetOwnId(), id);
    EXPECT_EQ(manager.CurrentScreen()->GetNextId(), screen_id::kMainMenu);
    // Ticks are sent first so that the key arrives after the screen's input guard has run out.
    PassGuard(manager);
    Send(manager, CQZEVT_KEYUP, 0, 0, 13);
    // The current screen is asked for again because the key replaces it; a pointer taken before
    // the key would not show the change.
    ASSERT_NE(manager.CurrentScreen(), nullptr);
    EXPECT_EQ(manager.CurrentScreen()->GetOwnId(), screen_id::kMainMenu) << id;
    // With no history left, there is no way back from the main menu into the finished game's
    // screen.
    EXPECT_EQ(manager.HistoryCount(), 0);
    EXPECT_TRUE(manager.IsShowing());
  }
}

TEST_F(EndOfGameScreensTest, TheResultTextKeepsAtMost255Characters) {
  CWinnerScreen screen;
  // 300 characters go in and 255 must come out. The shorter text set afterwards must replace the
  // long one entirely, with none of its tail left behind.
  screen.SetResultText(std::string(300, 'x'));
  EXPECT_EQ(std::string(screen.ResultText()), std::string(255, 'x'));
  screen.SetResultText("Won");
  EXPECT_STREQ(screen.ResultText(), "Won");
}

TEST_F(EndOfGameScreensTest, ALocalCountryEighthStandsInRowEightAtTheBottom) {
  // Country 6 is eighth by total, so it is outside the seven ranked rows and gets row eight. Rows
  // are 60 pixels apart: the first shield is at 79, the seventh at 79 + 6 * 60 = 439 and the
  // eighth at 79 + 7 * 60 = 499.
  CVictoryPointPanel outside(6, VpNineCountries(), game_type::kStandard);
  ASSERT_NE(outside.shields[7], nullptr);
  EXPECT_EQ(outside.shields[7]->x, 54);
  EXPECT_EQ(outside.shields[7]->y, 499);
  ASSERT_NE(outside.shields[0], nullptr);
  EXPECT_EQ(outside.shields[0]->y, 79);
  EXPECT_EQ(outside.shields[6]->y, 79 + 360);
  // Country 8 is seventh by total, so it already has a ranked row. Row eight then has the id 0 and
  // no shield, and code that walks the shields must expect null there.
  CVictoryPointPanel inside(8, VpNineCountries(), game_type::kStandard);
  EXPECT_EQ(inside.shields[7], nullptr);
  EXPECT_EQ(inside.shown.rows[7].countryId, 0u);
}

TEST_F(EndOfGameScreensTest, PageButtonsSwitchPagesInStandardGamesOnly) {
  CVictoryPointPanel panel(8, VpNineCountries(), game_type::kStandard);
  ASSERT_NE(panel.pageButtons, nullptr);
  EXPECT_EQ(panel.pageButtons->GetCount(), kPanelPages);
  EXPECT_EQ(panel.page, vp_page::kTotal);
  CRadioButton& military = *panel.pageButtons->buttons[0];
  EXPECT_EQ(military.x, 256);
  EXPECT_EQ(military.y, 33);
  // The press and the release both land four pixels inside the button's corner, which makes a
  // click. The panel must then rank again by itself: country 2 leads with 20, and the two columns
  // are peace and battles.
  Send(panel, CQZEVT_MOUSELBDOWN, military.x + 4, military.y + 4);
  Send(panel, CQZEVT_MOUSELBUP, military.x + 4, military.y + 4);
  EXPECT_EQ(panel.page, vp_page::kMilitary);
  EXPECT_EQ(panel.shown.rows[0].countryId, 2u);
  EXPECT_EQ(panel.shown.columnCount, 2);
  // These game types rank by a single measure, so the panel stays on the total page and
  // pageButtons is null.
  for (const u32 type : {game_type::kDeathmatch, game_type::kScenarioMissions}) {
    CVictoryPointPanel alone(8, VpNineCountries(), type);
    EXPECT_EQ(alone.pageButtons, nullptr) << type;
    EXPECT_EQ(alone.page, vp_page::kTotal);
  }
}

TEST_F(EndOfGameScreensTest, ARowWithoutItsShieldFileStillShows) {
  VictoryPointCopies copies = VpNineCountries();
  // Country 5 leads the total page with 30, so the missing bitmap falls on the first row. Only
  // that row's shield is null; the row keeps its place and the next one still gets its picture.
  copies[5].shieldFile = "GFX\\map\\shields\\shield_NONE_SUCH.bmp";
  CVictoryPointPanel panel(5, std::move(copies), game_type::kStandard);
  EXPECT_EQ(panel.shown.rows[0].countryId, 5u);
  EXPECT_EQ(panel.shields[0], nullptr);
  EXPECT_NE(panel.shields[1], nullptr);
}

// Every real country has the shield that the panel names for it.
TEST_F(EndOfGameScreensTest, EveryRealCountryHasItsShieldFile) {
  // Id 0 marks an empty row and is left out. A width above zero is taken as the sign that the
  // bitmap was loaded.
  for (u32 id = 1; id < kPanelCountrySlots; ++id) {
    if (!IsRealCountry(id)) continue;
    const std::string file = std::string("GFX\\map\\shields\\shield_") + CountryIdToTag(id) + ".bmp";
    CSurfaceImage shield(file);
    EXPECT_GT(shield.GetWidth(), 0) << file;
  }
}

// The row offset is added before the cast, so rowStride counts in units of pixels, while x counts
// 16-bit pixels. The coordinates are not checked and must lie inside the screen image.
u16 VpPixelAt(i32 x, i32 y) {
  CImage* back = GetScreenImage();
  return reinterpret_cast<const u16*>(back->pixels + static_cast<std::ptrdiff_t>(y) * back->rowStride)[x];
}

// Counts the columns of the bar's top line that the fill wrote: the fill's
// colours have no more red than 26, where the darkened white behind the
// frame keeps about half of it.
int VpFilledColumns(i32 x, i32 y, i32 width) {
  int filled = 0;
  // Two columns more than the width are looked at, so a fill that runs past its end is counted and
  // fails the test.
  for (i32 i = 0; i <= width + 1; ++i) {
    const u16 pixel = VpPixelAt(x + i, y);
    // The top five bits are red, scaled from 0..31 to 0..255. A red of 4 gives 32 and counts as
    // filled, 5 gives 41 and does not.
    if ((pixel >> 11) * 255 / 31 <= 40) ++filled;
  }
  return filled;
}

TEST_F(EndOfGameScreensTest, BarsFillToTheirShareOfTheColumnsLargestValue) {
  VictoryPointCopies copies{};
  copies[1] = VpCopyOf(1, {100, 0, 0, 0, 0, 0, 0});
  copies[2] = VpCopyOf(2, {50, 0, 0, 0, 0, 0, 0});
  copies[3] = VpCopyOf(3, {-5, 0, 0, 0, 0, 0, 0});
  CVictoryPointPanel panel(1, std::move(copies), game_type::kStandard);
  // The screen must be white before the panel is drawn, because VpFilledColumns tells the dark
  // fill from what is left of that white.
  GetScreenImage()->Fill(0xFFFF);
  panel.Draw(0);
  // One column: bars 346 pixels wide at x 284, rows 60 pixels apart from 94.
  EXPECT_EQ(VpFilledColumns(284, 94, 346), 347);
  // Half of 346 is 173, and the fill writes one column more than its length, as the full bar's 347
  // shows. One column either way is allowed for rounding.
  EXPECT_NEAR(VpFilledColumns(284, 154, 346), 174, 1);
  EXPECT_EQ(VpFilledColumns(284, 214, 346), 0);
  // The number stands over the bar: white pixels in its middle.
  int white = 0;
  for (i32 y = 96; y < 108; ++y)
    for (i32 x = 284 + 173 - 20; x < 284 + 173 + 20; ++x) white += VpPixelAt(x, y) == 0xFFFF ? 1 : 0;
  // The box holds 40 by 12 pixels on the full bar of the first row. The fill is dark there, so
  // pure white can only come from the digits.
  EXPECT_GT(white, 10);
}

// Under each country's name: the player who played it, as the session
// named them when the game ended; the local player by the settings' name
// when no session named it; "Computer" for the rest.
TEST_F(EndOfGameScreensTest, EveryPlayerOfTheGameIsNamedUnderItsCountry) {
  SettingsFile()->SetPlayerName("Isabel");
  VictoryPointCopies copies = VpNineCountries();
  copies[2].player = "Lucrezia";
  copies[3].player = "Cesare";
  // The copies are passed without a move because the second panel needs them again.
  CVictoryPointPanel alone(6, copies, game_type::kStandard);
  EXPECT_STREQ(alone.PlayerLine(2), "Lucrezia");
  EXPECT_STREQ(alone.PlayerLine(3), "Cesare");
  EXPECT_STREQ(alone.PlayerLine(6), "Isabel");
  EXPECT_STREQ(alone.PlayerLine(5), TextDB().GetText("AICONTROLL"));
  // This id is one past the last slot, and must give the computer's text instead of a read beyond
  // the copies.
  EXPECT_STREQ(alone.PlayerLine(kPanelCountrySlots), TextDB().GetText("AICONTROLL"));
  // The local country 2 has a name from the session, which goes before the settings' name. Country
  // 6 is no longer local and has no name, so it counts as the computer's.
  CVictoryPointPanel named(2, copies, game_type::kStandard);
  EXPECT_STREQ(named.PlayerLine(2), "Lucrezia");
  EXPECT_STREQ(named.PlayerLine(6), TextDB().GetText("AICONTROLL"));
}

TEST_F(EndOfGameScreensTest, FramesOfBothScreensOnEveryPage) {
  SettingsFile()->SetPlayerName("Isabel");
  CEndOfGameScreen& winner = ScreenWithPanel(screen_id::kWinner, 6, VpNineCountries(), game_type::kStandard);
  const char* names[kPanelPages] = {"military", "resources", "diplomacy", "missions", "total"};
  for (i32 page = 0; page < kPanelPages; ++page) {
    // The page is set directly instead of by a click, so the button's selection and the rows have
    // to be brought into line by hand before drawing.
    winner.panel->page = page;
    winner.panel->pageButtons->Select(page);
    winner.panel->BuildPage();
    // The OK button takes its place with the screen's first event.
    Send(winner, CQZEVT_TIMER_TICK_LOOP);
    winner.Draw(0);
    Dump(std::string("end_of_game_winner_") + names[page]);
  }
  CEndOfGameScreen& loser = ScreenWithPanel(screen_id::kLoser, 8, VpNineCountries(), game_type::kStandard);
  Send(loser, CQZEVT_TIMER_TICK_LOOP);
  loser.Draw(0);
  Dump("end_of_game_loser");
  VictoryPointCopies copies = VpNineCountries();
  // Provinces run from 3 to 27 with the id. The local country 2 is eighth with 6, so this picture
  // shows a filled row eight, while the loser's picture before it has none.
  for (u32 id = 1; id <= 9; ++id) copies[id].provinceCount = static_cast<i32>(3 * id);
  CEndOfGameScreen& deathmatch = ScreenWithPanel(screen_id::kLoser, 2, std::move(copies), game_type::kDeathmatch);
  Send(deathmatch, CQZEVT_TIMER_TICK_LOOP);
  deathmatch.Draw(0);
  Dump("end_of_game_deathmatch");
}

}  // namespace
}  // namespace qz

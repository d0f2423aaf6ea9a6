// The year report's page base, chapters, graph pages and the values the
// twelve graphs sample.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "YearReportFixture.h"
#include "core/keywords/StatementReader.h"
#include "country/economy/TechBase.h"
#include "game/GameGlobals.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "reports/yearreport/ChapterGraphPages.h"
#include "reports/yearreport/GraphPage.h"
#include "reports/yearreport/YearReportPage.h"

namespace qz::test {
namespace {

// A page that counts how often it was shown and hidden.
class CountingPage : public CYearReportPage {
 public:
  CountingPage() : CYearReportPage("probe") {}
  // Only counts and does not call the base, so the numbers reflect the chapter's calls alone.
  void OnShow() override { ++shown; }
  void OnHide() override { ++hidden; }
  int shown = 0;
  int hidden = 0;
};

// AddPage takes a unique_ptr to the base class by reference, so the page is first moved into a
// variable of that type. The raw pointer is taken before ownership goes to the chapter and is good
// for as long as the chapter keeps the page.
CountingPage* AddCountingPage(CYearReportChapter& chapter) {
  auto page = std::make_unique<CountingPage>();
  CountingPage* raw = page.get();
  std::unique_ptr<CYearReportPage> base = std::move(page);
  chapter.AddPage(base);
  return raw;
}

// A text of exactly that width in the title font, or "" when the font's
// characters cannot add up to it.
std::string TitleOfWidth(i32 pixels) {
  const CBitmapFont* font = CFontCache::GetFont(kYearReportTitleFont);
  // made[w] is a text of width w and reached[w] tells whether one was found. The extra element
  // makes the index pixels itself valid.
  std::vector<std::string> made(static_cast<std::size_t>(pixels) + 1);
  std::vector<bool> reached(static_cast<std::size_t>(pixels) + 1, false);
  reached[0] = true;
  // Going upwards is enough because each added character leads to a larger width, so made[w] is
  // final when w is visited.
  for (i32 w = 0; w < pixels; ++w) {
    if (!reached[static_cast<std::size_t>(w)]) continue;
    for (char c = 'a'; c <= 'z'; ++c) {
      const i32 next = w + font->GetTextWidth(std::string(1, c));
      // Skips characters without width, which would make no progress, widths past the end of the
      // vectors, and widths that already have a text.
      if (next <= w || next > pixels || reached[static_cast<std::size_t>(next)]) continue;
      reached[static_cast<std::size_t>(next)] = true;
      made[static_cast<std::size_t>(next)] = made[static_cast<std::size_t>(w)] + c;
    }
  }
  // Still empty if the width was not reached; callers assert the measured width before relying on
  // the text.
  return made[static_cast<std::size_t>(pixels)];
}

TEST_F(YearReportTest, APageDrawsTheBackgroundOfItsNumberAndTheBannerOfItsTitle) {
  CYearReportPage page("x");
  page.pageNumber = 5;
  EXPECT_EQ(page.BackgroundNumber(), 2);
  page.pageNumber = 0;
  EXPECT_EQ(page.BackgroundNumber(), 1);
  // 131 pixels is the widest title that keeps the small banner. One pixel more switches to the
  // large one, whose title stands 3 pixels higher.
  page.title = TitleOfWidth(131);
  ASSERT_EQ(CFontCache::GetFont(kYearReportTitleFont)->GetTextWidth(page.title), 131);
  EXPECT_FALSE(page.UsesLargeBanner());
  EXPECT_EQ(page.TitleY(), 58);
  page.title = TitleOfWidth(132);
  ASSERT_EQ(CFontCache::GetFont(kYearReportTitleFont)->GetTextWidth(page.title), 132);
  EXPECT_TRUE(page.UsesLargeBanner());
  EXPECT_EQ(page.TitleY(), 55);
}

TEST_F(YearReportTest, AChapterShowsItsCurrentPageAgainForAnIndexBeyondItsPages) {
  CYearReportChapter chapter;
  CountingPage* first = AddCountingPage(chapter);
  CountingPage* second = AddCountingPage(chapter);
  chapter.SetCurrent(1);
  EXPECT_EQ(second->shown, 1);
  // The index is one past the last page. The chapter stays on page 1 but hides and shows it again,
  // which is why second has one hide and two shows.
  chapter.SetCurrent(2);
  EXPECT_EQ(chapter.current, 1);
  EXPECT_EQ(second->hidden, 1);
  EXPECT_EQ(second->shown, 2);
  chapter.Next();
  EXPECT_EQ(chapter.current, 1);
  chapter.Previous();
  // The second call has no earlier page to go to, so current stays at 0.
  chapter.Previous();
  EXPECT_EQ(chapter.current, 0);
  EXPECT_EQ(first->shown, 2);
  EXPECT_FALSE(chapter.HasPrevious());
  EXPECT_TRUE(chapter.HasNext());
}

TEST_F(YearReportTest, AChapterHoldsAtMostTwoHundredAndFiftySixPages) {
  CYearReportChapter chapter;
  for (int i = 0; i < 256; ++i) AddCountingPage(chapter);
  // Has to exist before the refused AddPage so that it catches the trace.
  TraceCapture traces;
  std::unique_ptr<CYearReportPage> extra = std::make_unique<CountingPage>();
  EXPECT_FALSE(chapter.AddPage(extra));
  // A refused page stays with the caller, since AddPage did not take the pointer.
  EXPECT_NE(extra, nullptr);
  EXPECT_EQ(chapter.Count(), 256);
  EXPECT_TRUE(traces.Contains("no room for addtail in oblist\n"));
}

TEST_F(YearReportTest, ASeriesDropsItsThreeHundredAndSecondValueButFollowsItsMaximum) {
  CGraphSeries series("ENG", 0xFFFF);
  // Fills the series to its limit of 301 values. The 50 that follows is not stored, yet it still
  // raises the maximum.
  for (int i = 0; i < 301; ++i) series.Append(1.0f);
  series.Append(50.0f);
  EXPECT_EQ(series.Count(), 301);
  EXPECT_FLOAT_EQ(series.maximum, 50.0f);
}

TEST_F(YearReportTest, TheGraphLaysOutSevenBoxesOnTwoRowsAndLabelsTopThreeOnce) {
  CYearReportGraphPage page("Graph");
  static const char* const kNames[7] = {"A", "B", "C", "D", "E", "F", "G"};
  for (const char* name : kNames) {
    auto series = std::make_unique<CGraphSeries>(name, 0xFFFF);
    series->Append(0.0f);
    page.AddSeries(std::move(series));
  }
  // The one value above zero, which makes the top of the scale 3.
  page.Series(0).Append(3.0f);
  ClearScreen();
  // Drawing also works out the legend positions, the top and the label rows, so they can be read
  // only afterwards.
  page.DrawPage(Back());
  // Boxes are 86 pixels apart and six fit on a row: 102 + 5 * 86 = 532. The seventh starts again
  // at 102, 20 pixels lower.
  static const i32 kX[7] = {102, 188, 274, 360, 446, 532, 102};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(page.Series(i).x, kX[i]) << i;
    EXPECT_EQ(page.Series(i).y, i < 6 ? 405 : 425) << i;
  }
  // The label rows checked next are 47 pixels apart, so the jump from 239 to 333 is the repeated 1
  // left out at 286.
  EXPECT_FLOAT_EQ(page.top, 3.0f);
  // 3, 2, 1, (1 again: not drawn), 0 down the axis.
  EXPECT_EQ(page.valueLabelRows, (std::vector<i32>{145, 192, 239, 333}));
  // The numbers stand alone, without the font's colour escape of the years.
  EXPECT_EQ(page.FormatValue(3), "3");
  EXPECT_EQ(page.FormatValue(-12), "-12");
}

TEST_F(YearReportTest, ALongNameIsCutBeforeTheNextBox) {
  const u16 red = RgbTo16(255, 0, 0);
  CYearReportGraphPage page("Graph");
  auto series = std::make_unique<CGraphSeries>("A NAME FAR WIDER THAN ANY COLUMN OF THE LEGEND", red);
  series->Append(0.0f);
  page.AddSeries(std::move(series));
  // The pixel counts below cover what DrawPage draws only if nothing is left on the screen from
  // before.
  ClearScreen();
  page.DrawPage(Back());
  // The underline in the series' colour runs under the cut label and stops
  // short of the next box, 86 pixels on from the first.
  EXPECT_GT(ColourIn(red, 102, 405, 150, 430), 40);
  // The next box would start at 102 + 86 = 188, so neither the underline nor, in the next check,
  // the white text may reach 186.
  EXPECT_EQ(ColourIn(red, 186, 405, 800, 430), 0);
  EXPECT_EQ(ColourIn(0xFFFF, 186, 405, 800, 430), 0);
}

TEST_F(YearReportTest, EveryCurveEndsAtTheLastSeriesLastYear) {
  const u16 red = RgbTo16(255, 0, 0);
  const u16 blue = RgbTo16(0, 0, 255);
  CYearReportGraphPage page("Graph");
  // The first curve jumps to the top only in its third year; the last
  // series has two years, so the jump is never drawn.
  auto rising = std::make_unique<CGraphSeries>("A", red);
  for (const f32 v : {1.0f, 1.0f, 10.0f}) rising->Append(v);
  page.AddSeries(std::move(rising));
  auto shorter = std::make_unique<CGraphSeries>("B", blue);
  for (const f32 v : {5.0f, 5.0f}) shorter->Append(v);
  page.AddSeries(std::move(shorter));
  ClearScreen();
  page.DrawPage(Back());
  // The last series added has two values, so the last index is 1 for each curve, and the 10 at
  // index 2 of the first is cut off. It still counts for the top of the scale.
  EXPECT_EQ(page.lastIndex, 1);
  // Top is 10, so 1 stands a tenth of the plot above the base line and
  // nothing of the first curve reaches the upper half.
  EXPECT_EQ(ColourIn(red, 106, 110, 625, 240), 0);
  // With a plot 235 pixels high, 1 of 10 stands about 23 pixels above the base line at 377, inside
  // this band. More than 400 red pixels show that the line crosses the width of the plot.
  EXPECT_GT(ColourIn(red, 106, 240, 625, 377), 400);
  Dump("eyr_graph_last_series");
}

TEST_F(YearReportTest, OneValueDrawsNoCurveAndZeroSitsJustAboveTheBaseLine) {
  const u16 red = RgbTo16(255, 0, 0);
  CGraphSeries lonely("A", red);
  // A curve joins neighbouring years, so a single value has nothing to join.
  lonely.Append(7.0f);
  ClearScreen();
  lonely.DrawSeries(Back(), 0, 0, 1.0f);
  EXPECT_EQ(ColourIn(red, 0, 0, 800, 600), 0);
  CGraphSeries flat("B", red);
  flat.Append(0.0f);
  // Unclamped, -4 on a scale of 10 would land 94 pixels below the base line (235 * 4 / 10). It is
  // drawn at the same height as 0 instead.
  flat.Append(-4.0f);
  // Set by hand because the series is drawn here without a page.
  flat.plotHeight = 235;
  flat.DrawSeries(Back(), 0, 1, 10.0f);
  // ColourIn leaves out its right and bottom edges, so this counts row 376 alone, and the next
  // check finds row 377 and everything below it empty.
  EXPECT_GT(ColourIn(red, 105, 376, 625, 377), 400);
  EXPECT_EQ(ColourIn(red, 0, 377, 800, 600), 0);
}

TEST_F(YearReportTest, AGraphOfZerosStillHasAScale) {
  CYearReportGraphPage page("Zeros");
  auto series = std::make_unique<CGraphSeries>("A", 0xFFFF);
  series->Append(0.0f);
  series->Append(0.0f);
  page.AddSeries(std::move(series));
  page.DrawPage(Back());
  // Both values are 0, so the largest value cannot serve as the top; 1 stands in and keeps the
  // scale above zero.
  EXPECT_FLOAT_EQ(page.top, 1.0f);
}

struct SampleCase {
  const char* what;
  f32 expected;
};

TEST_F(YearReportTest, TheCountryGraphsSampleTheirValues) {
  CCountry& england = Major("ENG");
  // Clears whatever the country starts with, so that the sums below come from this test's numbers
  // alone.
  england.unitCounts.fill(0);
  // Each piece of artillery counts as 1000 men in the army size: 2 * 1000 + 3000 + 10000 = 15000.
  england.unitCounts[kArtillery] = 2;
  england.unitCounts[kCavalry] = 3000;
  england.unitCounts[kInfantry] = 10000;
  england.ledger->AddIncome(0, 500.0f);
  england.ledger->AddExpense(0, 100.0f);
  england.ledger->AddExpense(1, 50.0f);
  england.ledger->AddExpense(kExpenseInterest, 25.0f);
  // Not deducted from wealth. Categories 0 and 1 and the interest are: 500 - 100 - 50 - 25 = 325.
  england.ledger->AddExpense(2, 999.0f);
  england.ownedProvinces.AddTail(IntToListValue(12));
  england.ownedProvinces.AddTail(IntToListValue(13));
  england.victoryPointTotal = 41.0f;

  EXPECT_FLOAT_EQ(CArmySizeGraphPage().GetCountryValue(england), 15000.0f);
  EXPECT_FLOAT_EQ(CWealthGraphPage().GetCountryValue(england), 325.0f);
  EXPECT_FLOAT_EQ(CTerritorySizeGraphPage().GetCountryValue(england), 2.0f);
  england.unitCounts.fill(0);
  EXPECT_FLOAT_EQ(CArmySizeGraphPage().GetCountryValue(england), 0.0f);
  EXPECT_FLOAT_EQ(CNavySizeGraphPage().GetCountryValue(england), 0.0f);

  // The game type is global, so it is put back at the end for the tests that follow.
  const u32 savedType = GameType();
  SetGameType(game_type::kDeathmatch);
  england.provinceCounter = 5;  // won in the game; it owns 2
  EXPECT_FLOAT_EQ(CVictoryPointsGraphPage().GetCountryValue(england), 5.0f);
  SetGameType(game_type::kStandard);
  // Standard and victory games chart victoryPointTotal, while the deathmatch above charts the
  // province counter.
  EXPECT_FLOAT_EQ(CVictoryPointsGraphPage().GetCountryValue(england), 41.0f);
  SetGameType(game_type::kVictory);
  EXPECT_FLOAT_EQ(CVictoryPointsGraphPage().GetCountryValue(england), 41.0f);
  // A mission game charts how far each country has come with its missions.
  england.missionPercentage = 62.5f;
  SetGameType(game_type::kScenarioMissions);
  EXPECT_FLOAT_EQ(CVictoryPointsGraphPage().GetCountryValue(england), 62.5f);
  SetGameType(savedType);
}

// The category graphs chart the local player's ledger alone, a curve per
// category, whatever other countries booked.
TEST_F(YearReportTest, TheCategoryGraphsSampleTheLocalPlayersYearByCategory) {
  CCountry& england = Major("ENG");
  CCountry& france = Major("FRA");
  // Marks England as the local player, which makes its ledger the one the category pages read.
  // France's 999 must not show up in the tax curve.
  SetControllerType(england.GetCountryId(), kControllerLocalHuman);
  england.ledger->AddIncome(0, 120.0f);
  england.ledger->AddIncome(10, 7.5f);
  england.ledger->AddExpense(14, 33.0f);
  france.ledger->AddIncome(0, 999.0f);
  CIncomeGraphPage income;
  CExpenseGraphPage expense;
  income.SampleYear();
  expense.SampleYear();
  // Lowers category 0 from 120 to 20 between the two samples, so the curve falls while its maximum
  // stays at 120.
  england.ledger->AddIncome(0, -100.0f);
  income.SampleYear();
  const CGraphSeries* tax = income.FindSeries(IncomeCategoryKey(0));
  ASSERT_NE(tax, nullptr);
  EXPECT_EQ(tax->values, (std::vector<f32>{120.0f, 20.0f}));
  EXPECT_FLOAT_EQ(tax->maximum, 120.0f);
  // Sampling does not empty the ledger, so an amount booked once is read again by the second call.
  EXPECT_EQ(income.FindSeries(IncomeCategoryKey(10))->values, (std::vector<f32>{7.5f, 7.5f}));
  // A category without bookings still gets a 0 for each sample, which keeps the curves equally
  // long.
  EXPECT_EQ(income.FindSeries(IncomeCategoryKey(3))->values, (std::vector<f32>{0.0f, 0.0f}));
  EXPECT_EQ(expense.FindSeries(ExpenseCategoryKey(14))->values, (std::vector<f32>{33.0f}));
  EXPECT_EQ(expense.FindSeries(ExpenseCategoryKey(0))->values, (std::vector<f32>{0.0f}));
}

// A track whose next level costs what the test says.
class PricedTrack : public CTechnology {
 public:
  explicit PricedTrack(i32 price) : CTechnology(kLandTech), price_(price) {}
  i32 ResearchCost() const override { return price_; }
  // Well above the level 3 used below, so the cap does not interfere with SetLevel.
  i32 MaxLevel() const override { return 60; }

 private:
  i32 price_;
};

TEST_F(YearReportTest, ALevelWithAQuarterOfItsPointsAndATrackWithoutCost) {
  PricedTrack track(200);
  track.SetLevel(3);
  ASSERT_EQ(track.GetLevel(), 3);
  track.researchPoints = 50;
  // 50 of the 200 points for the next level are a quarter, so 3 + 50 / 200 = 3.25.
  EXPECT_FLOAT_EQ(FractionalLevel(track), 3.25f);
  // A price of 0 gives no fraction to work out, so the points are ignored and the plain level is
  // returned.
  PricedTrack free(0);
  free.SetLevel(3);
  free.researchPoints = 50;
  EXPECT_FLOAT_EQ(FractionalLevel(free), static_cast<f32>(free.GetLevel()));
}

TEST_F(YearReportTest, ThePriceFactorSamplesAsAPercentage) {
  CCountry& england = Major("ENG");
  // The difference between the price factor and inflation is what the country adds on its own.
  // Taking it off first brings the factor to 0.15: with an addition of 0.05, inflation becomes
  // 0.10.
  england.inflation = 0.15f - static_cast<f32>(england.GetPriceFactor() - england.inflation);
  // Compared with a tolerance because the float steps above need not give exactly 15.
  EXPECT_NEAR(CInflationGraphPage().GetCountryValue(england), 15.0f, 1e-3f);
}

TEST_F(YearReportTest, EveryMajorCountryHasASeriesAndOnlyMajorsAreSampled) {
  CCountry& england = Major("ENG");
  // Id 40 is none of the great powers of the start.
  CCountry* minor = CreateCountry(40);
  ASSERT_NE(minor, nullptr);
  // Cleared before the page is built, because the page already has its series when the constructor
  // returns.
  minor->major = 0;
  CArmySizeGraphPage page;
  ASSERT_EQ(page.SeriesCount(), 1);
  EXPECT_EQ(page.Series(0).name, "ENG");
  england.unitCounts.fill(0);
  england.unitCounts[kInfantry] = 5000;
  page.SampleYear();
  page.SampleYear();
  ASSERT_EQ(page.Series(0).Count(), 2);
  EXPECT_FLOAT_EQ(page.Series(0).values[1], 5000.0f);
  // Series names are matched with their case, so "eng" does not find "ENG".
  EXPECT_EQ(page.FindSeries("eng"), nullptr);
}

TEST_F(YearReportTest, TheExpenseGraphHasFifteenCurvesOnThreeRows) {
  CExpenseGraphPage page;
  ASSERT_EQ(page.SeriesCount(), 15);
  EXPECT_EQ(page.Series(0).name, "EXPENSEAM");
  // The rows are assigned while drawing. With six boxes to a row, series 0 to 5 stand at 405, 6 to
  // 11 at 425 and 12 to 14 at 445.
  page.DrawPage(Back());
  EXPECT_EQ(page.Series(5).y, 405);
  EXPECT_EQ(page.Series(6).y, 425);
  EXPECT_EQ(page.Series(12).y, 445);
  EXPECT_EQ(page.Series(14).y, 445);
  CIncomeGraphPage income;
  ASSERT_EQ(income.SeriesCount(), 11);
  // Eleven colours that differ from each other.
  for (int i = 0; i < 11; ++i)
    for (int j = i + 1; j < 11; ++j) EXPECT_NE(income.Series(i).colour, income.Series(j).colour) << i << " " << j;
}

}  // namespace
}  // namespace qz::test

// The year report book over the grand campaign as England: a new game takes
// its first sample, every year's end adds one to each graph and closes the
// ledgers, and every page of the book draws (frames/eyr_page_NN.png).
// QZ_EYR_YEARS runs more years than the default two, for a longer look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ShellFixture.h"
#include "core/time/GameClock.h"
#include "country/economy/Ledger.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/handlers/UnitHandlerBodies.h"
#include "country/rulers/Monarch.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/keywords/StatementReader.h"
#include "core/KeywordFormatTestSupport.h"
#include "game/GameStart.h"
#include "os/display/HeadlessWindow.h"
#include "os/display/InputSource.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "world/map/MapGeometry.h"
#include "reports/yearreport/GraphPage.h"
#include "reports/yearreport/MonarchPages.h"
#include "reports/yearreport/YearReportBook.h"
#include "ui/toolkit/RadioGroup.h"
#include "support/FramePng.h"

namespace qz {
namespace {

class YearReportCampaign : public test::CampaignStartTest {
 protected:
  void RunToNextYear() {
    const i32 year = GameClock()->GetDate().year;
    for (int guard = 0; guard < 2000 && GameClock()->GetDate().year == year; ++guard) {
      run_->RunFrames(1, GameClock()->TicksPerDay());
    }
  }
  static int Years() {
    const char* years = std::getenv("QZ_EYR_YEARS");
    return years ? std::max(1, std::atoi(years)) : 2;
  }
};

TEST_F(YearReportCampaign, EveryYearAddsASampleAndEveryPageDraws) {
  ASSERT_TRUE(Start());
  CYearReportBook* book = GetYearReportBook();
  ASSERT_NE(book, nullptr);
  ASSERT_TRUE(book->IsBuilt());
  auto* army = dynamic_cast<CYearReportGraphPage*>(book->PageByNumber(23));
  ASSERT_NE(army, nullptr);
  const CGraphSeries* england = army->FindSeries("ENG");
  ASSERT_NE(england, nullptr);
  EXPECT_EQ(england->Count(), 1);
  const int years = Years();
  for (int year = 0; year < years; ++year) RunToNextYear();
  EXPECT_EQ(england->Count(), years + 1);
  EXPECT_GT(england->maximum, 0.0f);
  const CCountry* eng = GetCountry(TagToCountryId("ENG"));
  ASSERT_NE(eng, nullptr);
  EXPECT_GT(eng->ledger->LastYearIncomeTotal(), 0.0f);

  book->Open();
  for (i32 page = 0; page < CYearReportBook::kPageCount; ++page) {
    book->ShowPage(page);
    book->Draw();
    CImage* screen = GetScreenImage();
    ASSERT_NE(screen, nullptr);
    char name[32];
    std::snprintf(name, sizeof name, "eyr_page_%02d.png", page);
    test::WriteFramePng(test::FrameDumpDir() / name, reinterpret_cast<const u16*>(screen->pixels), screen->width,
                        screen->height, screen->rowStride, GetPixelFormat() == kFormat555);
  }
  book->Close();
  EXPECT_EQ(run_->Finish(), 0);
}

// The player opens the book and clicks a chapter's tab at its foot, as
// the mouse does in a window: the chapter opens at its first page. The
// book's exit closes it on the map as the player left it.
TEST_F(YearReportCampaign, AClickOnAChaptersTabOpensIt) {
  ASSERT_TRUE(Start());
  CYearReportBook* book = GetYearReportBook();
  ASSERT_NE(book, nullptr);
  run_->RunFrames(2, 1);
  const CMapPoint origin = MapViewState().origin;
  book->Open();
  run_->RunFrames(2, 1);
  const auto click = [&](const CPictureButton& button) {
    const i32 x = button.x + button.GetWidth() / 2;
    const i32 y = button.y + button.GetHeight() / 2;
    os::HeadlessWindow* window = run_->Window();
    ASSERT_NE(window, nullptr);
    window->SetCursorPos(x, y);
    window->PushInput(os::MouseMessage(os::InputKind::kLeftButtonDown, x, y, os::mk::kLeftButton));
    window->PushInput(os::MouseMessage(os::InputKind::kLeftButtonUp, x, y));
    run_->RunFrames(3, 1);
  };
  // The first two tabs lie over the bar and the message log behind the book.
  for (const u32 tab : {3u, 1u, 0u, 6u}) {
    click(*book->ChapterButtons().buttons[tab]);
    EXPECT_EQ(book->CurrentChapter(), static_cast<i32>(tab)) << "tab " << tab;
  }
  // A series' box on the first page, where the province's window lies
  // behind the book, shows and hides its curve.
  click(*book->ChapterButtons().buttons[0]);
  auto* points = dynamic_cast<CYearReportGraphPage*>(book->PageByNumber(0));
  ASSERT_NE(points, nullptr);
  ASSERT_GT(points->SeriesCount(), 0);
  CGraphSeries& first = points->Series(0);
  EXPECT_TRUE(first.IsChecked()) << "every curve starts shown";
  click(first);
  EXPECT_FALSE(first.IsChecked()) << "at " << first.x << "," << first.y;
  click(first);
  EXPECT_TRUE(first.IsChecked());
  click(book->ExitButton());
  EXPECT_FALSE(book->IsOpen());
  EXPECT_EQ(MapViewState().origin.x, origin.x) << "the map stays where the player left it";
  EXPECT_EQ(MapViewState().origin.y, origin.y);
  EXPECT_EQ(run_->Finish(), 0);
}

// England's ruler of 1492 leaves the throne to one of its table: the year
// report lists him among the previous rulers, and only him.
TEST_F(YearReportCampaign, ANewRulerOfThePlayersCountryRecordsTheOutgoingOne) {
  ASSERT_TRUE(Start());
  CYearReportBook* book = GetYearReportBook();
  ASSERT_NE(book, nullptr);
  auto* previous = dynamic_cast<CPreviousMonarchsPage*>(book->PageByNumber(3));
  ASSERT_NE(previous, nullptr);
  ASSERT_TRUE(previous->records.empty());
  CCountry* england = GetCountry(TagToCountryId("ENG"));
  ASSERT_NE(england, nullptr);
  ASSERT_TRUE(england->monarch);
  const std::string outgoing = england->GetRulerName();
  test::TextFile file(
      R"(historicalmonarch = { id = { type = 4712 id = 7720 } name = "Arthur" MIL = 7 DIP = 6 ADM = 5
      startdate = { year = 1492 month = january day = 2 } deathdate = { year = 1530 month = january day = 1 } } })");
  CStatementReader reader(file.Path(), "r");
  ASSERT_EQ(england->monarchTable.Read(reader), 0);

  CPayloadEvent<CAccessionBody> stranger(CQZEVT_ACTIVATE_MONARCH, CountryId(england->GetCountryId()));
  stranger.Body().leaderKind = 4712;
  stranger.Body().leaderNumber = 7799;
  england->HandleEvent(stranger);
  EXPECT_TRUE(previous->records.empty());

  CPayloadEvent<CAccessionBody> crown(CQZEVT_ACTIVATE_MONARCH, CountryId(england->GetCountryId()));
  crown.Body().leaderKind = 4712;
  crown.Body().leaderNumber = 7720;
  crown.Body().country = england->GetCountryId();
  england->HandleEvent(crown);
  EXPECT_STREQ(england->GetRulerName(), "Arthur");
  ASSERT_EQ(previous->records.size(), 1u);
  EXPECT_EQ(previous->records[0].name, outgoing);
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz

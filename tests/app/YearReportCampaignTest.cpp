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
#include "game/GameStart.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "reports/yearreport/GraphPage.h"
#include "reports/yearreport/YearReportBook.h"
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

}  // namespace
}  // namespace qz

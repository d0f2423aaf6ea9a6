// The year report book: navigation, the pause, the year's end, the save
// game's "eyr" section, the table pages and the monarch chapter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "YearReportFixture.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"
#include "core/saves/YearReportSections.h"
#include "country/rulers/Monarch.h"
#include "events/missions/Mission.h"
#include "platform/fonts/BitmapFont.h"
#include "reports/yearreport/ChapterGraphPages.h"
#include "reports/yearreport/MonarchPages.h"
#include "reports/yearreport/TablePage.h"
#include "reports/yearreport/YearReportBook.h"
#include "support/SameTree.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/toolkit/RadioGroup.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/Widget.h"

namespace qz::test {
namespace {

// Drives the year report book with page numbers, mouse and key input and year-end events, then
// checks the pages, ledgers, posted events and save text that result. The fixture installs hooks,
// picks two countries and builds a book of its own, and its teardown puts the hooks back. The save
// section tests work on the book behind GetYearReportBook() instead, because the section's hooks
// reach their pages through it. Table and monarch tests make single pages and fill them through
// OnShow. This flag is what the multiplayer hook answers, so a test can change the kind of game
// while the hook stays installed.
bool gBookTestNetworked = false;

class YearReportBookTest : public YearReportTest {
 protected:
  void SetUp() override {
    YearReportTest::SetUp();
    // Copied after the base SetUp, so that TearDown brings back the hooks as the base fixture left
    // them.
    savedHooks_ = GetYearReportHooks();
    GetGameScreenHooks().isMultiplayer = [] { return gBookTestNetworked; };
    GetUiHooks().localPlayerIndex = [] { return 2u; };
    // The flag outlives a test, so a network game set by an earlier one must not carry over.
    gBookTestNetworked = false;
    england_ = &Major("ENG");
    france_ = &Major("FRA");
    book_ = std::make_unique<CYearReportBook>();
    book_->BuildPages();
    // From here a reset does nothing. The tests that read a section install a reset that builds
    // the pages.
    GetYearReportHooks().reset = [] {};
  }
  void TearDown() override {
    // The book goes first, while the hooks and the countries of the base fixture are still there
    // for its destructor.
    book_.reset();
    GetYearReportHooks() = savedHooks_;
    GetGameScreenHooks() = {};
    YearReportTest::TearDown();
  }

  std::vector<u32> PostedPauses() const {
    std::vector<u32> pauses;
    // This looks through the events still waiting in the scheduler and takes none out, so a pause
    // posted earlier in a test is counted again until the scheduler is cleared.
    GetScheduler().ForEachEvent([&](CQZEvent& e) {
      if (e.GetType() == CQZEVT_PAUSE) pauses.push_back(e.GetType());
    });
    return pauses;
  }
  // The page number the book shows.
  i32 ShownPage() {
    // The number of each chapter's first page; the index inside the chapter is added to it.
    // Chapter 4 at index 6 is page 22 + 6 = 28.
    static const i32 kFirst[7] = {0, 4, 16, 20, 22, 29, 32};
    return kFirst[book_->CurrentChapter()] + book_->Chapter(book_->CurrentChapter()).current;
  }
  // A whole click: press and release at the same point, five pixels in from the left edge and
  // halfway down. The shared input state is changed before each event is handled, so that code
  // reading either the event or the state sees the same mouse.
  void Press(CPictureButton& button) {
    const i32 x = button.x + 5;
    const i32 y = button.y + button.GetHeight() / 2;
    InputState().leftButton = 1;
    auto down = MakeInput(CQZEVT_MOUSELBDOWN, x, y);
    InputState().mouse = {x, y};
    book_->HandleEvent(*down);
    InputState().leftButton = 0;
    auto up = MakeInput(CQZEVT_MOUSELBUP, x, y);
    book_->HandleEvent(*up);
  }

  YearReportHooks savedHooks_;
  // Both countries belong to the game's data and are only borrowed here.
  CCountry* england_ = nullptr;
  CCountry* france_ = nullptr;
  std::unique_ptr<CYearReportBook> book_;
};

// The page counts through the whole book, the index starts at zero again in each chapter.
struct PlaceCase {
  i32 page, chapter, index;
};

TEST_F(YearReportBookTest, EveryPageLiesInItsChapter) {
  // The cases sit on the chapters' edges: page 3 is the last of chapter 0 and page 4 the first of
  // chapter 1, whose last is 4 + 11 = 15. A wrong chapter length shifts at least one of them.
  static const PlaceCase kCases[] = {{0, 0, 0},  {3, 0, 3}, {4, 1, 0},  {15, 1, 11}, {16, 2, 0}, {20, 3, 0},
                                     {22, 4, 0}, {28, 4, 6}, {29, 5, 0}, {31, 5, 2},  {32, 6, 0}};
  for (const PlaceCase& c : kCases) {
    book_->ShowPage(c.page);
    EXPECT_EQ(book_->CurrentChapter(), c.chapter) << c.page;
    EXPECT_EQ(book_->Chapter(c.chapter).current, c.index) << c.page;
    EXPECT_EQ(book_->PageByNumber(c.page)->pageNumber, c.page);
  }
  // A number no button should carry changes nothing.
  book_->ShowPage(33);
  // With 33 one past the last page and -1 one below the first, the book must stay on page 32, the
  // last one the loop opened.
  book_->ShowPage(-1);
  EXPECT_EQ(ShownPage(), 32);
  for (i32 chapter = 0; chapter < 7; ++chapter) EXPECT_GE(book_->Chapter(chapter).Count(), 1);
}

TEST_F(YearReportBookTest, ForwardAndBackCrossChaptersAndStopAtTheEnds) {
  book_->Open();
  // Page 3 is the last of its chapter, so one step forward has to change the chapter, and with it
  // the selected tab, as well as the page.
  book_->ShowPage(3);
  Press(book_->ForwardButton());
  EXPECT_EQ(ShownPage(), 4);
  EXPECT_EQ(book_->ChapterButtons().selectedId, 1u);
  Press(book_->BackButton());
  EXPECT_EQ(ShownPage(), 3);
  EXPECT_EQ(book_->ChapterButtons().selectedId, 0u);
  book_->ShowPage(0);
  // The arrows' disabled state is looked at after a mouse move has gone through the book, not
  // straight after ShowPage.
  auto move = MakeInput(CQZEVT_MOUSEMOVE, 1, 1);
  book_->HandleEvent(*move);
  EXPECT_TRUE(book_->BackButton().disabled);
  EXPECT_FALSE(book_->ForwardButton().disabled);
  book_->ShowPage(32);
  book_->HandleEvent(*move);
  EXPECT_TRUE(book_->ForwardButton().disabled);
  EXPECT_FALSE(book_->BackButton().disabled);
}

// A chapter's tab at the foot of the book opens that chapter at its first
// page, from any page of another.
TEST_F(YearReportBookTest, AChaptersTabOpensItsFirstPage) {
  book_->Open();
  book_->ShowPage(2);
  // The tabs go forward, to the last chapter, back to the first and into the middle. The test
  // starts on page 2, so landing on a first page cannot come from keeping the old index.
  const struct {
    u32 tab;
    i32 page;
  } cases[] = {{2, 16}, {6, 32}, {0, 0}, {4, 22}};
  for (const auto& c : cases) {
    Press(*book_->ChapterButtons().buttons[c.tab]);
    EXPECT_EQ(book_->CurrentChapter(), static_cast<i32>(c.tab));
    EXPECT_EQ(ShownPage(), c.page) << "tab " << c.tab;
    EXPECT_EQ(book_->ChapterButtons().selectedId, c.tab);
  }
}

TEST_F(YearReportBookTest, TheOpenBookTakesEveryClickAndKey) {
  auto click = MakeInput(CQZEVT_MOUSELBUP, 5, 5);
  // The same click is sent before opening, while open and after closing. Only the open book may
  // consume it; a closed one has to leave it to whatever lies beneath.
  EXPECT_EQ(book_->HandleEvent(*click), kNotConsumed);
  book_->Open();
  EXPECT_EQ(book_->HandleEvent(*click), kConsumed);
  auto key = MakeInput(CQZEVT_KEYUP, 0, 0, 65);
  EXPECT_EQ(book_->HandleEvent(*key), kConsumed);
  book_->Close();
  EXPECT_EQ(book_->HandleEvent(*click), kNotConsumed);
}

TEST_F(YearReportBookTest, OpeningPausesAGameAloneNotANetworkGame) {
  GetRouterHooks().isGameRunning = [] { return true; };
  // The clock has to run before the book opens, or there would be nothing for it to pause.
  GameClock()->Resume();
  ASSERT_TRUE(GameClock()->IsRunning());
  book_->Open();
  EXPECT_EQ(PostedPauses().size(), 1u);
  EXPECT_EQ(book_->pausedByOther, 0);
  book_->Close();
  // The pause of the first half is still waiting and would spoil the check for an empty list
  // below.
  GetScheduler().Clear();
  gBookTestNetworked = true;
  book_->Open();
  EXPECT_TRUE(PostedPauses().empty());
  EXPECT_EQ(book_->pausedByOther, 1);
  // The clock is stopped by other means while the book is open; closing the book must still post
  // no pause event.
  GameClock()->StopGameTime();
  book_->Close();
  EXPECT_TRUE(PostedPauses().empty());
  // This class's TearDown does not touch the router's hooks, so the test takes its own one out.
  GetRouterHooks().isGameRunning = nullptr;
}

TEST_F(YearReportBookTest, TheYearsEndSamplesAndClosesEveryLedger) {
  england_->ledger->AddIncome(0, 120.0f);
  france_->ledger->AddIncome(1, 30.0f);
  CPlainEvent yearEnd(CQZEVT_UNNAMED_177, IdAll);
  EXPECT_EQ(book_->HandleEvent(yearEnd), kConsumed);
  // Closing a ledger moves this year's amounts to last year and starts this year again at zero.
  EXPECT_FLOAT_EQ(england_->ledger->LastYearIncome()[0], 120.0f);
  EXPECT_FLOAT_EQ(england_->ledger->ThisYearIncome()[0], 0.0f);
  EXPECT_FLOAT_EQ(france_->ledger->LastYearIncome()[1], 30.0f);
  EXPECT_FLOAT_EQ(france_->ledger->ThisYearIncome()[1], 0.0f);
  // The wealth graph took the year before it closed.
  auto* wealth = dynamic_cast<CYearReportGraphPage*>(book_->PageByNumber(4));
  ASSERT_NE(wealth, nullptr);
  ASSERT_EQ(wealth->FindSeries("ENG")->Count(), 1);
  // The order matters: had the ledgers been closed before the sample, the graph would have read
  // the zero that closing leaves, not 120.
  EXPECT_FLOAT_EQ(wealth->FindSeries("ENG")->values[0], 120.0f);
  // A new game's sample and then N year ends: N + 1 values.
  book_->SampleYear();
  for (int year = 0; year < 3; ++year) book_->HandleEvent(yearEnd);
  // One value from the first year's end, one from the direct sample and three from the loop make
  // five.
  EXPECT_EQ(wealth->FindSeries("ENG")->Count(), 5);
}

// Writes the book's section and reads it into a fresh book.
std::string WriteSection(CYearReportBook& book, const std::filesystem::path& path) {
  // The hook writes the pages of the book behind GetYearReportBook(), so the caller has to pass
  // that same book.
  GetYearReportHooks().writePage = [](int page) -> CValueNode* { return GetYearReportBook()->WritePage(page); };
  CStatementReader writer(path, "w");
  const CNodeRef pair(new CValuePair(kw::eyr, WriteYearReport()));
  EXPECT_EQ(pair->Write(writer, 0), 0);
  // The writer is closed before the file is read back, so that no text is still held in its
  // buffer.
  writer.Close();
  (void)book;
  return ReadFile(path);
}

TEST_F(YearReportBookTest, TheSectionReadsBackTheSameSeriesAndMonarchs) {
  // The shared book is thrown away and made anew, so nothing an earlier test left in it can get
  // into the section. A new book has no pages until BuildPages.
  DeleteYearReportBook();
  CreateYearReportBook();
  CYearReportBook& book = *GetYearReportBook();
  book.BuildPages();
  england_->ledger->AddIncome(0, 80.5f);
  book.SampleYear();
  england_->ledger->AddIncome(0, 19.5f);
  // Sampling does not close the ledger, so the second value is the running sum 80.5 + 19.5 = 100,
  // which is checked after reading.
  book.SampleYear();
  auto* monarchs = dynamic_cast<CPreviousMonarchsPage*>(book.PageByNumber(3));
  ASSERT_NE(monarchs, nullptr);
  // Dates are day, month and year. The fraction in the points shows up any rounding when the two
  // written files are compared.
  monarchs->records.push_back({"Henry VII", {21, 7, 1485}, {20, 3, 1509}, 8, 6, 5, 12.5f});
  TempDir dir;
  const std::string first = WriteSection(book, dir.Path() / "eyr.qzg");
  EXPECT_NE(first.find("ENG"), std::string::npos);
  EXPECT_NE(first.find("Henry VII"), std::string::npos);

  // Reading calls the reset first, and the pages must exist before readPage fills them. The hooks
  // look the book up at each call, so they also serve the book created below.
  GetYearReportHooks().reset = [] { GetYearReportBook()->BuildPages(); };
  GetYearReportHooks().readPage = [](int page, CStatementReader& reader) {
    return GetYearReportBook()->ReadPage(page, reader);
  };
  DeleteYearReportBook();
  CreateYearReportBook();
  {
    CStatementReader reader(dir.Path() / "eyr.qzg", "r");
    ASSERT_EQ(reader.ReadStatement(), 1);
    ASSERT_EQ(ReadYearReport(reader), 0);
  }
  CYearReportBook& again = *GetYearReportBook();
  EXPECT_TRUE(again.IsBuilt());
  auto* wealth = dynamic_cast<CYearReportGraphPage*>(again.PageByNumber(4));
  ASSERT_EQ(wealth->FindSeries("ENG")->Count(), 2);
  EXPECT_FLOAT_EQ(wealth->FindSeries("ENG")->values[1], 100.0f);
  EXPECT_FLOAT_EQ(wealth->FindSeries("ENG")->maximum, 100.0f);
  auto* read = dynamic_cast<CPreviousMonarchsPage*>(again.PageByNumber(3));
  ASSERT_EQ(read->records.size(), 1u);
  EXPECT_EQ(read->records[0].name, "Henry VII");
  EXPECT_EQ(read->records[0].deathDate.year, 1509);
  EXPECT_EQ(read->records[0].adm, 8);
  // Writing again must give the same text, which covers the series and fields not checked one by
  // one above.
  EXPECT_EQ(WriteSection(again, dir.Path() / "again.qzg"), first);
  DeleteYearReportBook();
}

// A country annexed since its years were sampled is no major of the loaded
// game: its series is made again in its place, so the book is written again
// as it was read.
TEST_F(YearReportBookTest, AnAnnexedCountrysSeriesReadsBackInItsPlace) {
  DeleteYearReportBook();
  CreateYearReportBook();
  CYearReportBook& book = *GetYearReportBook();
  book.BuildPages();
  england_->ledger->AddIncome(0, 80.0f);
  france_->ledger->AddIncome(0, 60.0f);
  book.SampleYear();
  TempDir dir;
  const std::string first = WriteSection(book, dir.Path() / "eyr.qzg");
  ASSERT_LT(first.find("ENG"), first.find("FRA"));

  GetYearReportHooks().reset = [] { GetYearReportBook()->BuildPages(); };
  GetYearReportHooks().readPage = [](int page, CStatementReader& reader) {
    return GetYearReportBook()->ReadPage(page, reader);
  };
  // France stops being a major only after the section is written, so BuildPages makes no series
  // for it and reading has to add one.
  france_->major = 0;
  DeleteYearReportBook();
  CreateYearReportBook();
  {
    CStatementReader reader(dir.Path() / "eyr.qzg", "r");
    ASSERT_EQ(reader.ReadStatement(), 1);
    ASSERT_EQ(ReadYearReport(reader), 0);
  }
  auto* wealth = dynamic_cast<CYearReportGraphPage*>(GetYearReportBook()->PageByNumber(4));
  ASSERT_NE(wealth, nullptr);
  ASSERT_NE(wealth->FindSeries("FRA"), nullptr);
  EXPECT_FLOAT_EQ(wealth->FindSeries("FRA")->values[0], 60.0f);
  EXPECT_EQ(WriteSection(*GetYearReportBook(), dir.Path() / "again.qzg"), first);
  // The country is borrowed from the fixture, so its flag goes back to what it was.
  france_->major = 1;
  DeleteYearReportBook();
}

TEST_F(YearReportBookTest, ADamagedSectionIsReportedAndReadPast) {
  DeleteYearReportBook();
  CreateYearReportBook();
  GetYearReportHooks().reset = [] { GetYearReportBook()->BuildPages(); };
  GetYearReportHooks().readPage = [](int page, CStatementReader& reader) {
    return GetYearReportBook()->ReadPage(page, reader);
  };
  TempDir dir;
  // Each page mixes bad parts with good ones. The tag XYZ, the category NOTACATEGORY and the field
  // colour are reported; nan and inf drop out of England's values, leaving 1 and 4. What follows a
  // bad part must still be read, down to the second monarch.
  WriteFile(dir.Path() / "bad.qzg",
            "eyr = { army = { XYZ = { 1 2 } SWE = { 5 } ENG = { 1, nan, inf, 4 } }"
            " income = { NOTACATEGORY = { 3 } INCOMETAX = { 7 8 } }"
            " monarch = { monarch = { name = \"Edward\" colour = red ADM = 3 } monarch = { name = \"Ann\" } } }\n");
  {
    CStatementReader reader(dir.Path() / "bad.qzg", "r");
    ASSERT_EQ(reader.ReadStatement(), 1);
    EXPECT_EQ(ReadYearReport(reader), 0);
  }
  CYearReportBook& book = *GetYearReportBook();
  auto* army = dynamic_cast<CYearReportGraphPage*>(book.PageByNumber(23));
  EXPECT_EQ(army->FindSeries("ENG")->values, (std::vector<f32>{1.0f, 4.0f}));
  auto* income = dynamic_cast<CYearReportGraphPage*>(book.PageByNumber(10));
  EXPECT_EQ(income->FindSeries("INCOMETAX")->values, (std::vector<f32>{7.0f, 8.0f}));
  auto* monarchs = dynamic_cast<CPreviousMonarchsPage*>(book.PageByNumber(3));
  ASSERT_EQ(monarchs->records.size(), 2u);
  EXPECT_EQ(monarchs->records[0].name, "Edward");
  EXPECT_EQ(monarchs->records[1].name, "Ann");
  EXPECT_TRUE(boxes_.Contains("unknown country tag"));
  EXPECT_TRUE(boxes_.Contains("Unknown line type"));
  EXPECT_TRUE(boxes_.Contains("EYRMonarch : Unexpected field"));

  WriteFile(dir.Path() / "unknown.qzg", "eyr = { fleets = { ENG = { 1 } } }\n");
  CStatementReader reader(dir.Path() / "unknown.qzg", "r");
  ASSERT_EQ(reader.ReadStatement(), 1);
  // An unknown page name is different from damage inside a known page: it ends the reading with
  // -2, where the section above still returned 0.
  EXPECT_EQ(ReadYearReport(reader), -2);
  EXPECT_TRUE(boxes_.Contains("unknown EYR page"));
  DeleteYearReportBook();
}

// --- tables ------------------------------------------------------------------

class NumberTable : public CYearReportTablePage {
 public:
  // The font is set before the columns, because a column of width 0 takes its width from its
  // header text in that font.
  NumberTable() : CYearReportTablePage("Numbers", 140) {
    SetHeaderFont("gfx\\fonts\\garamond14bold.bmp");
    AddTextColumn("Name", 100, "");
    AddTextColumn("Money", 0, "");
    AddTextColumn("Share", 0, "");
  }
  void AddNumbers(const char* name, f32 money, f32 share) {
    // The row is made for three cells, one for each column, and belongs to the table once AddRow
    // has it.
    auto row = std::make_unique<CTableRow>(*this, 3);
    row->AddCell(std::make_unique<CTextCell>(name));
    row->AddCell(std::make_unique<CMoneyCell>(money));
    row->AddCell(std::make_unique<CPercentCell>(share));
    AddRow(std::move(row));
  }
  bool HasTotalRow() const override { return true; }
};

std::vector<std::string> FirstColumn(const CYearReportTablePage& page) {
  // The texts keep the "%000" that the cells put before their words, so expected values have to
  // carry it too.
  std::vector<std::string> texts;
  for (i32 i = 0; i < page.RowCount(); ++i) texts.push_back(page.Row(i)->Cell(0)->text);
  return texts;
}

TEST_F(YearReportBookTest, AHeaderIsAtLeastItsTextAndTwelvePixelsWide) {
  NumberTable table;
  const i32 text = table.headerFont->GetTextWidth("Money");
  // Column n lies between edges n and n + 1, so "Money", column 1, is measured from edge 1 to edge
  // 2.
  EXPECT_EQ(table.edges[2] - table.edges[1], text + 12);
  table.AddTextColumn("Wide", 120, "");
  EXPECT_EQ(table.edges[4] - table.edges[3], 120);
  EXPECT_EQ(table.tableWidth, table.edges[4]);
}

TEST_F(YearReportBookTest, ASecondClickOnTheSortedHeaderReversesTheRows) {
  NumberTable table;
  table.AddNumbers("b", 2, 10);
  table.AddNumbers("c", 3, 20);
  table.AddNumbers("a", 1, 30);
  table.OnShow();
  EXPECT_EQ(FirstColumn(table), (std::vector<std::string>{"%000a", "%000b", "%000c"}));
  ASSERT_NE(table.TotalRow(), nullptr);
  EXPECT_EQ(table.TotalRow()->Cell(0)->text, "%000Total");
  // The totals are the sums of the columns: 2 + 3 + 1 = 6 and 10 + 20 + 30 = 60.
  EXPECT_EQ(table.TotalRow()->Cell(1)->text, "%0006 $");
  EXPECT_EQ(table.TotalRow()->Cell(2)->text, "%00060\\%");
  CRadioButton& header = *table.Header().buttons[0];
  const i32 x = header.x + 3, y = header.y + 3;
  InputState().mouse = {x, y};
  auto down = MakeInput(CQZEVT_MOUSELBDOWN, x, y);
  auto up = MakeInput(CQZEVT_MOUSELBUP, x, y);
  table.HandleEvent(*down);
  EXPECT_EQ(table.HandleEvent(*up), kConsumed);
  EXPECT_EQ(FirstColumn(table), (std::vector<std::string>{"%000c", "%000b", "%000a"}));
  // Another header sorts by its column in the order now chosen.
  CRadioButton& money = *table.Header().buttons[1];
  InputState().mouse = {money.x + 3, money.y + 3};
  auto down2 = MakeInput(CQZEVT_MOUSELBDOWN, money.x + 3, money.y + 3);
  auto up2 = MakeInput(CQZEVT_MOUSELBUP, money.x + 3, money.y + 3);
  table.HandleEvent(*down2);
  table.HandleEvent(*up2);
  // The money column falls 3, 2, 1 along with c, b, a. Had the new header gone back to ascending
  // order, the rows would read a, b, c.
  EXPECT_EQ(FirstColumn(table), (std::vector<std::string>{"%000c", "%000b", "%000a"}));
  EXPECT_EQ(table.sortColumn, 1);
  table.OnHide();
  // Hiding drops the rows and the total, so the next OnShow starts from an empty table.
  EXPECT_EQ(table.RowCount(), 0);
  EXPECT_EQ(table.TotalRow(), nullptr);
}

TEST_F(YearReportBookTest, ASymbolHeaderIsAsLargeAsATextHeaderOfItsWidth) {
  NumberTable table;
  const i32 symbolWidth = table.Symbols().frameWidth;
  const i32 fontHeight = table.headerFont->GetCellHeight();
  table.AddSymbolColumn(2, 0, "Gold");
  // The three text columns hold buttons 0 to 2, so the first symbol header is button 3.
  CRadioButton& symbol = *table.Header().buttons[3];
  EXPECT_EQ(table.edges[4] - table.edges[3], symbolWidth);
  EXPECT_EQ(symbol.frameWidth, symbolWidth / 4 * 4 + 6);
  EXPECT_EQ(symbol.GetHeight(), fontHeight + 8);
  table.AddSymbolColumn(3, 41, "Cotton");
  // The button's width is cut to a multiple of four and six are added: 41 becomes 40, then 46. The
  // column itself stays 41 wide.
  EXPECT_EQ(table.Header().buttons[4]->frameWidth, 46);
  EXPECT_EQ(table.edges[5] - table.edges[4], 41);
  table.AddNumbers("a", 1, 1);
  table.OnShow();
  ClearScreen();
  table.DrawPage(Back());
  Dump("eyr_table_symbol_headers");
}

TEST_F(YearReportBookTest, ThreeRowsShadeOnlyTheSecond) {
  NumberTable table;
  for (const char* name : {"a", "b", "c"}) table.AddNumbers(name, 1, 1);
  table.OnShow();
  // Each call answers and then turns the shading over, starting with an unshaded row.
  EXPECT_FALSE(table.TakeShading());
  EXPECT_TRUE(table.TakeShading());
  EXPECT_FALSE(table.TakeShading());
  ClearScreen();
  table.DrawPage(Back());
  Dump("eyr_table_three_rows");
}

TEST_F(YearReportBookTest, ATableWithoutRowsHasNoTotalRow) {
  NumberTable table;
  table.OnShow();
  // HasTotalRow is true for this table, but with no rows to add up none is made, and drawing has
  // to cope with the null.
  EXPECT_EQ(table.TotalRow(), nullptr);
  table.DrawPage(Back());
}

// --- monarch chapter -----------------------------------------------------------

TEST_F(YearReportBookTest, RatingsNameTheMonarchsValues) {
  static const std::pair<i32, const char*> kCases[] = {
      {3, "EYRVPOOR"}, {4, "EYRPOOR"}, {6, "EYRAVERAGE"}, {7, "EYRGOOD"}, {8, "EYRVGOOD"}, {12, "EYREXCELLENT"}};
  for (const auto& [value, key] : kCases) EXPECT_STREQ(MonarchRatingText(value), TextDB().GetText(key)) << value;
}

TEST_F(YearReportBookTest, TheMonarchsTableShowsEachReignsOwnPoints) {
  CPreviousMonarchsPage page;
  page.records.push_back({"First", {0, 0, 1500}, {0, 0, 1510}, 9, 5, 5, 10.0f});
  page.records.push_back({"Second", {0, 0, 1510}, {0, 0, 1520}, 4, 5, 5, 25.0f});
  page.records.push_back({"Third", {0, 0, 1520}, {0, 0, 1530}, 4, 5, 5, 45.0f});
  page.OnShow();
  ASSERT_EQ(page.RowCount(), 3);
  // A record holds the country's running total at the end of the reign, so a row shows the
  // difference from the one before: 10, then 25 - 10 = 15, then 45 - 25 = 20.
  EXPECT_EQ(page.Row(0)->Cell(6)->text, "%00010");
  EXPECT_EQ(page.Row(1)->Cell(6)->text, "%00015");
  EXPECT_EQ(page.Row(2)->Cell(6)->text, "%00020");
  EXPECT_EQ(page.Row(2)->Cell(5)->text, "%0001530");
}

TEST_F(YearReportBookTest, TheSourcesTableHasSevenRowsAndTheirTotal) {
  for (u32 category = 0; category < 7; ++category) england_->baseVictoryPoints.SetTotal(category, 1.0f + category);
  // The page is given no country; it finds England as the one the local human plays.
  SetControllerType(england_->GetCountryId(), kControllerLocalHuman);
  CVictoryPointSourcesPage page;
  page.OnShow();
  EXPECT_EQ(page.RowCount(), 7);
  ASSERT_NE(page.TotalRow(), nullptr);
  // The seven categories hold 1 to 7, which add up to 28.
  EXPECT_EQ(page.TotalRow()->Cell(1)->text, "%00028");
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

TEST_F(YearReportBookTest, ARulerTheGameCannotFindLeavesNoRecord) {
  CPreviousMonarchsPage page;
  page.RecordMonarch(nullptr);
  // This ruler is never given an id, so looking it up finds nothing and its values must not be
  // recorded.
  CGeneratedMonarch stranger;
  stranger.adm = 11;
  page.RecordMonarch(&stranger);
  EXPECT_TRUE(page.records.empty());
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// Rulers and missions are found by their ids: these tests number them.
class YearReportIdTest : public YearReportBookTest {
 protected:
  void SetUp() override {
    YearReportBookTest::SetUp();
    // The id space is started afresh after the base SetUp, so the ids given out in a test do not
    // depend on the tests before it.
    ReleaseIdSpace();
    InitIdSpace(kNullId);
  }
  void TearDown() override {
    ReleaseIdSpace();
    YearReportBookTest::TearDown();
  }
};

// The outgoing ruler's values are kept up to 9; the reigning one closes the
// table with "---" for its end and the points of its own reign so far.
TEST_F(YearReportIdTest, ARecordedRulerKeepsValuesUpToNineAndTheReigningOneEndsInDashes) {
  SetControllerType(england_->GetCountryId(), kControllerLocalHuman);
  CGeneratedMonarch outgoing;
  outgoing.Leader().SetName("Henry VII");
  outgoing.Leader().startDate = {21, 7, 1485};
  outgoing.Leader().endDate = {20, 3, 1509};
  // The ruler is found again through its id, so it needs one before RecordMonarch is called.
  ASSERT_TRUE(outgoing.Leader().IdHolder().AssignNewId());
  outgoing.adm = 11;
  outgoing.dip = 5;
  outgoing.mil = 8;
  // The record takes the total as it stands at this moment; the 50 set later must not change it.
  england_->victoryPointTotal = 30.0f;
  CPreviousMonarchsPage page;
  page.RecordMonarch(&outgoing);
  ASSERT_EQ(page.records.size(), 1u);
  EXPECT_EQ(page.records[0].adm, 9);
  EXPECT_EQ(page.records[0].dip, 5);
  EXPECT_EQ(page.records[0].mil, 8);
  EXPECT_FLOAT_EQ(page.records[0].vp, 30.0f);
  EXPECT_EQ(page.records[0].startDate.year, 1485);
  EXPECT_EQ(page.records[0].deathDate.year, 1509);

  england_->monarch = std::make_unique<CGeneratedMonarch>();
  CMonarch& reigning = *england_->monarch;
  reigning.Leader().SetName("Henry VIII");
  reigning.Leader().startDate = {21, 3, 1509};
  ASSERT_TRUE(reigning.Leader().IdHolder().AssignNewId());
  reigning.adm = 4;
  reigning.dip = 6;
  reigning.mil = 7;
  england_->victoryPointTotal = 50.0f;
  page.OnShow();
  ASSERT_EQ(page.RowCount(), 2);
  const auto text = [](const char* key) { return std::string("%000") + TextDB().GetText(key); };
  // Columns: name, ADM, MIL, DIP, start, end, points.
  const std::vector<std::string> kFirst = {"%000Henry VII", text("EYREXCELLENT"), text("EYRVGOOD"), text("EYRAVERAGE"),
                                           "%0001485",     "%0001509",          "%00030"};
  // The reigning ruler has no record: its row is made from the country's monarch. Its points are
  // the present 50 less the 30 recorded at the last reign's end, so 20.
  const std::vector<std::string> kSecond = {"%000Henry VIII", text("EYRPOOR"), text("EYRGOOD"), text("EYRAVERAGE"),
                                            "%0001509",      "%000---",       "%00020"};
  for (i32 c = 0; c < 7; ++c) {
    EXPECT_EQ(page.Row(0)->Cell(c)->text, kFirst[static_cast<std::size_t>(c)]) << c;
    EXPECT_EQ(page.Row(1)->Cell(c)->text, kSecond[static_cast<std::size_t>(c)]) << c;
  }
  page.OnHide();
  england_->monarch.reset();
}

class GoalMission final : public missions::CMission {
 public:
  GoalMission(CCountry* country, const char* title, const char* goal) : CMission(country, 3) {
    // The page knows missions by id only, so the mission needs one before it can be listed.
    TakeNewId();
    title_ = title;
    description_ = goal;
  }
  u32 Test() const override { return kMissionRunning; }
  void ChooseTarget() override {}
  // The override does nothing, so the goal set in the constructor stays the description that the
  // page shows.
  void BuildTexts() override {}
};

std::vector<std::string> MissionLines(const CYearReportTextPage& page) {
  std::vector<std::string> texts;
  // A page without a box gives an empty list, and a line that is no label gives "(other)", so an
  // unexpected line shows up in the comparison and is not passed over.
  for (i32 i = 0; page.Box() && i < page.Box()->LineCount(); ++i) {
    const auto* label = dynamic_cast<const CTextLabel*>(page.Box()->Line(i));
    texts.push_back(label ? label->GetText() : "(other)");
  }
  return texts;
}

// Each running mission: the heading line, then its goal as the description
// words it; an id that names no mission leaves the heading alone.
TEST_F(YearReportIdTest, MissionsInProgressShowEachGoalUnderItsHeading) {
  SetControllerType(england_->GetCountryId(), kControllerLocalHuman);
  GoalMission calais(england_, "Calais", "Take Calais");
  england_->activeMissions = {};
  england_->activeMissionCount = 0;
  ASSERT_TRUE(england_->AddActiveMission(calais.GetId()));
  // AddActiveMission accepts an id that belongs to no mission; it is the page that has to cope
  // with it when building its lines.
  ASSERT_TRUE(england_->AddActiveMission(CObjectId(IdKind::kRunTimeBase, 987654)));
  CMissionsInProgressPage page;
  page.OnShow();
  const std::string heading = TextDB().GetText("EYRVPINPROGRESS");
  EXPECT_EQ(MissionLines(page), (std::vector<std::string>{heading, "Take Calais", heading}));
  page.OnHide();
  // The country outlives the local mission, so its list must not keep the id.
  england_->activeMissions = {};
  england_->activeMissionCount = 0;
}

}  // namespace
}  // namespace qz::test

#include "reports/yearreport/YearReportBook.h"

#include <string>

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/files/TextDB.h"
#include "core/keywords/StatementReader.h"
#include "core/time/GameClock.h"
#include "country/economy/Ledger.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "reports/yearreport/ChapterGraphPages.h"
#include "reports/yearreport/DiplomacyPages.h"
#include "reports/yearreport/EconomyTablePages.h"
#include "reports/yearreport/EstablishmentPages.h"
#include "reports/yearreport/MilitaryTablePages.h"
#include "reports/yearreport/MonarchPages.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/toolkit/RadioGroup.h"
#include "ui/toolkit/WindowFrame.h"
#include "world/view/MapView.h"

namespace qz {
namespace {

constexpr std::array<i32, CYearReportBook::kChapterCount> kFirstPageOfChapter = {0, 4, 16, 20, 22, 29, 32};

struct ChapterButtonSpec {
  const char* picture;
  i32 x;
  const char* tooltipKey;
};

constexpr std::array<ChapterButtonSpec, CYearReportBook::kChapterCount> kChapterButtons = {{
    {"eyr_btn_monarchy.bmp", 50, "CHAPTER_MONARCH"},
    {"eyr_btn_economy.bmp", 146, "CHAPTER_ECONOMY"},
    {"eyr_btn_diplomacy.bmp", 230, "CHAPTER_DIPLOMACY"},
    {"eyr_btn_technology.bmp", 314, "CHAPTER_TECHNOLOGY"},
    {"eyr_btn_military.bmp", 398, "CHAPTER_MILITARY"},
    {"eyr_btn_establishments.bmp", 482, "CHAPTER_ESTABLISHMENTS"},
    {"eyr_btn_history.bmp", 562, "CHAPTER_HISTORY"},
}};
constexpr i32 kChapterButtonY = 522;

std::string BookPictureName(const char* name) { return std::string("gfx\\interface\\eyr\\") + name; }

std::unique_ptr<CSurfaceImage> BookPicture(const char* name, i32 x, i32 y) {
  auto picture = std::make_unique<CSurfaceImage>(BookPictureName(name));
  picture->SetPosition(x, y);
  picture->SetTarget(GetScreenImage());
  return picture;
}

std::unique_ptr<CPictureButton> BookButton(const char* name, i32 x, i32 y, i32 key) {
  auto button = std::make_unique<CPictureButton>(BookPictureName(name), 0, key);
  button->SetPosition(x, y);
  button->SetTarget(GetScreenImage());
  return button;
}

// A new page of the book by its number.
std::unique_ptr<CYearReportPage> MakePage(i32 number) {
  switch (number) {
    case 0: return std::make_unique<CVictoryPointsGraphPage>();
    case 1: return std::make_unique<CMissionsInProgressPage>();
    case 2: return std::make_unique<CVictoryPointSourcesPage>();
    case 3: return std::make_unique<CPreviousMonarchsPage>();
    case 4: return std::make_unique<CWealthGraphPage>();
    case 5: return std::make_unique<CPEGraphPage>();
    case 6: return std::make_unique<CTEGraphPage>();
    case 7: return std::make_unique<CInflationGraphPage>();
    case 8: return std::make_unique<CIncomeTablePage>();
    case 9: return std::make_unique<CExpenseTablePage>();
    case 10: return std::make_unique<CIncomeGraphPage>();
    case 11: return std::make_unique<CExpenseGraphPage>();
    case 12: return std::make_unique<CProvinceValuePage>();
    case 13: return std::make_unique<CTradePage>();
    case 14: return std::make_unique<CLoansPage>();
    case 15: return std::make_unique<CMaintenancePage>();
    case 16: return std::make_unique<CFriendsPage>();
    case 17: return std::make_unique<CEnemiesPage>();
    case 18: return std::make_unique<CAlliancesPage>();
    case 19: return std::make_unique<CWarsPage>();
    case 20: return std::make_unique<CLandTechGraphPage>();
    case 21: return std::make_unique<CNavalTechGraphPage>();
    case 22: return std::make_unique<CLeadersPage>();
    case 23: return std::make_unique<CArmySizeGraphPage>();
    case 24: return std::make_unique<CNavySizeGraphPage>();
    case 25: return std::make_unique<CArmiesPage>();
    case 26: return std::make_unique<CFleetsPage>();
    case 27: return std::make_unique<CRecruitsPage>();
    case 28: return std::make_unique<CLossesPage>();
    case 29: return std::make_unique<CTerritorySizeGraphPage>();
    case 30: return std::make_unique<CProvincesPage>();
    case 31: return std::make_unique<CColoniesPage>();
    case 32: return std::make_unique<CHistoryPage>();
    default: return nullptr;
  }
}

bool IsBookInput(u32 type) {
  return type == CQZEVT_MOUSEMOVE || type == CQZEVT_MOUSELBUP || type == CQZEVT_MOUSELBDOWN ||
         type == CQZEVT_MOUSELBHELD || type == CQZEVT_MOUSELBDOUBLECLICK || type == CQZEVT_KEYUP;
}

bool GameTimeRuns() {
  const CGameClock* clock = GameClock();
  return clock && clock->IsRunning();
}

bool Multiplayer() {
  const auto multiplayer = GetGameScreenHooks().isMultiplayer;
  return multiplayer && multiplayer();
}

void SetEnabled(CPictureButton& button, bool enabled) {
  if (!enabled) {
    if (button.disabled) return;
    if (button.IsDown()) button.SetUp();
    button.Disable();
    return;
  }
  if (button.disabled) button.Enable();
}

std::unique_ptr<CYearReportBook>& BookSlot() {
  static std::unique_ptr<CYearReportBook> book;
  return book;
}

}  // namespace

BookPlace PlaceOfPage(i32 number) {
  i32 chapter = 5;
  if (number < 4) chapter = 0;
  else if (number < 16) chapter = 1;
  else if (number < 20) chapter = 2;
  else if (number < 22) chapter = 3;
  else if (number < 29) chapter = 4;
  else if (number > 31) chapter = 6;
  return {chapter, number - kFirstPageOfChapter[static_cast<std::size_t>(chapter)]};
}

CYearReportBook::CYearReportBook()
    : chapterButtons_(std::make_unique<CRadioGroup>()),
      top_(BookPicture("eyr_top.bmp", 0, 0)),
      bottom_(BookPicture("eyr_bottom.bmp", 0, 522)),
      right_(BookPicture("eyr_right.bmp", 696, 33)),
      back_(BookButton("eyr_btn_back.bmp", 272, 481, 3)),
      forward_(BookButton("eyr_btn_forward.bmp", 388, 481, 4)),
      exit_(BookButton("eyr_btn_exit.bmp", 720, 196, 14)) {
  chapterButtons_->SetSurface(GetScreenImage());
  for (std::size_t i = 0; i < kChapterButtons.size(); ++i) {
    CRadioButton* button = chapterButtons_->AddButton(BookPictureName(kChapterButtons[i].picture), static_cast<i32>(i));
    button->homeX = kChapterButtons[i].x;
    button->homeY = kChapterButtonY;
    button->SetPosition(button->homeX, button->homeY);
  }
  chapterButtons_->Select(0);
}

CYearReportBook::~CYearReportBook() {
  if (open_) SetOpenFlag(false);
}

void CYearReportBook::BuildPages() {
  for (CYearReportChapter& chapter : chapters_) chapter.Clear();
  for (i32 number = 0; number < kPageCount; ++number) {
    std::unique_ptr<CYearReportPage> page = MakePage(number);
    if (!page) continue;
    chapters_[static_cast<std::size_t>(PlaceOfPage(number).chapter)].AddPage(page);
  }
  built = 1;
}

void CYearReportBook::SampleYear() {
  for (CYearReportChapter& chapter : chapters_) chapter.SampleYear();
}

void CYearReportBook::ShowPage(i32 number) {
  // The number comes from a button of a data file.
  if (number < 0 || number >= kPageCount) return;
  const BookPlace place = PlaceOfPage(number);
  currentChapter = place.chapter;
  chapterButtons_->Select(currentChapter);
  Chapter(currentChapter).SetCurrent(place.index);
}

CYearReportPage* CYearReportBook::PageByNumber(i32 number) {
  for (CYearReportChapter& chapter : chapters_) {
    if (number < chapter.Count()) return chapter.Page(number);
    number -= chapter.Count();
  }
  return nullptr;
}

void CYearReportBook::SetOpenFlag(bool open) {
  open_ = open;
  if (CMapView* view = GetMapView()) view->mapHidden = open;
}

void CYearReportBook::Open() {
  Chapter(currentChapter).ShowCurrent();
  SetOpenFlag(true);
  pausedByOther = 0;
  if (GameTimeRuns() && !Multiplayer()) {
    PostPlayerPauseEverywhere();
  } else {
    pausedByOther = 1;
  }
}

void CYearReportBook::Close() {
  Chapter(currentChapter).HideCurrent();
  SetOpenFlag(false);
  // The same request again lifts the pause the book made.
  if (!GameTimeRuns() && !Multiplayer() && pausedByOther == 0) PostPlayerPauseEverywhere();
}

void CYearReportBook::UpdateArrowStates() {
  CYearReportChapter& chapter = Chapter(currentChapter);
  SetEnabled(*forward_, chapter.HasNext() || currentChapter <= 5);
  SetEnabled(*back_, chapter.HasPrevious() || currentChapter != 0);
}

void CYearReportBook::TurnToChapter(i32 chapter) {
  Close();
  currentChapter = chapter;
  Chapter(currentChapter).SetCurrent(0);
  SetOpenFlag(true);
}

int CYearReportBook::OnBack() {
  CYearReportChapter& chapter = Chapter(currentChapter);
  if (chapter.HasPrevious()) {
    chapter.Previous();
  } else if (currentChapter > 0) {
    TurnToChapter(currentChapter - 1);
    chapterButtons_->Select(currentChapter);
    CYearReportChapter& previous = Chapter(currentChapter);
    while (previous.HasNext()) previous.Next();
  }
  back_->SetUp();
  return kConsumed;
}

int CYearReportBook::OnForward() {
  CYearReportChapter& chapter = Chapter(currentChapter);
  if (chapter.HasNext()) {
    chapter.Next();
    if (back_->disabled) back_->Enable();
  } else if (currentChapter < kChapterCount - 1) {
    TurnToChapter(currentChapter + 1);
    chapterButtons_->Select(currentChapter);
  }
  forward_->SetUp();
  return kConsumed;
}

int CYearReportBook::HandleEvent(CQZEvent& event) {
  const u32 type = event.GetType();
  if (type == CQZEVT_UNNAMED_177) {
    SampleYear();
    for (u32 id = 0; id < kCountrySlots; ++id) {
      if (CCountry* country = GetCountry(id); country && country->ledger) country->ledger->EndYear();
    }
    return kConsumed;
  }
  if (!open_) return kNotConsumed;
  if (type == CQZEVT_REFRESHWINDOWS) {
    Close();
    Open();
  }
  UpdateArrowStates();
  exit_->HandleEvent(event);
  if (exit_->clicked) {
    Close();
    exit_->SetUp();
    return kConsumed;
  }
  if (chapterButtons_->HandleEvent(event) != kNotConsumed) {
    TurnToChapter(static_cast<i32>(chapterButtons_->selectedId));
    return kConsumed;
  }
  back_->HandleEvent(event);
  if (back_->IsDown()) return OnBack();
  forward_->HandleEvent(event);
  if (forward_->IsDown()) return OnForward();
  const int answer = Chapter(currentChapter).HandleEvent(event);
  // While open the book is the only thing the player touches.
  if (answer == kNotConsumed && IsBookInput(type)) return kConsumed;
  return answer;
}

void CYearReportBook::Draw() {
  if (!open_) return;
  CImage* screen = GetScreenImage();
  top_->Draw(0);
  bottom_->Draw(0);
  right_->Draw(0);
  Chapter(currentChapter).Draw(screen);
  back_->Draw(0);
  forward_->Draw(0);
  chapterButtons_->Draw(0);
  exit_->Draw(0);
}

const char* CYearReportBook::NeighbourTitle(bool forward) {
  CYearReportChapter& chapter = Chapter(currentChapter);
  if (forward) {
    if (chapter.HasNext()) return chapter.Page(chapter.current + 1)->Title();
    if (currentChapter >= kChapterCount - 1) return nullptr;
    CYearReportPage* first = Chapter(currentChapter + 1).Page(0);
    return first ? first->Title() : nullptr;
  }
  if (chapter.HasPrevious()) return chapter.Page(chapter.current - 1)->Title();
  if (currentChapter == 0) return nullptr;
  CYearReportChapter& previous = Chapter(currentChapter - 1);
  CYearReportPage* last = previous.Page(previous.Count() - 1);
  return last ? last->Title() : nullptr;
}

const char* CYearReportBook::GetRolloverText(i32 x, i32 y) {
  if (const char* text = Chapter(currentChapter).GetRolloverText(x, y)) return text;
  if (exit_->HitTest(x, y)) return TextDB().GetText("EYR_EXIT_ROLLOVER");
  if (back_->HitTest(x, y)) return NeighbourTitle(false);
  if (forward_->HitTest(x, y)) return NeighbourTitle(true);
  for (const auto& button : chapterButtons_->buttons) {
    if (button->HitTest(x, y)) return TextDB().GetText(kChapterButtons[static_cast<std::size_t>(button->id)].tooltipKey);
  }
  return nullptr;
}

const char* CYearReportBook::GetDelayedRolloverText(i32 x, i32 y) {
  return Chapter(currentChapter).GetDelayedRolloverText(x, y);
}

int CYearReportBook::ReadPage(i32 number, CStatementReader& reader) {
  CYearReportPage* page = PageByNumber(number);
  return page ? page->Read(reader) : reader.SkipBlock();
}

CValueNode* CYearReportBook::WritePage(i32 number) {
  CYearReportPage* page = PageByNumber(number);
  return page ? page->Write() : nullptr;
}

CYearReportBook* GetYearReportBook() { return BookSlot().get(); }

void CreateYearReportBook() { BookSlot() = std::make_unique<CYearReportBook>(); }

void DeleteYearReportBook() { BookSlot().reset(); }

}  // namespace qz

#pragma once
// CYearReportBook: the history of the game year by year, shown to the
// player as a book of 33 pages in seven chapters (monarch, economy,
// diplomacy, technology, military, establishments, history). It samples its
// graphs when a new game starts and at every year's end, and then closes
// the year of every country's ledger. While open it covers the map, takes
// every click and key, and pauses a game played alone.
#include <array>
#include <memory>

#include "core/Types.h"
#include "reports/yearreport/YearReportPage.h"

namespace qz {

class CPictureButton;
class CRadioGroup;
class CStatementReader;
class CSurfaceImage;
class CValueNode;

class CYearReportBook {
 public:
  static constexpr i32 kChapterCount = 7;
  static constexpr i32 kPageCount = 33;

  CYearReportBook();
  ~CYearReportBook();
  CYearReportBook(const CYearReportBook&) = delete;
  CYearReportBook& operator=(const CYearReportBook&) = delete;

  // Makes the 33 pages afresh (a loaded game reads its series into them).
  void BuildPages();
  void SampleYear();
  // Turns to a page by its number in the book; another number is ignored.
  void ShowPage(i32 number);
  // The page of that number (0 to 32); null before the pages exist.
  CYearReportPage* PageByNumber(i32 number);
  void Open();
  void Close();
  int HandleEvent(CQZEvent& event);
  void Draw();
  const char* GetRolloverText(i32 x, i32 y);
  const char* GetDelayedRolloverText(i32 x, i32 y);

  // The save game's blocks of the pages that keep their history.
  int ReadPage(i32 number, CStatementReader& reader);
  CValueNode* WritePage(i32 number);

  bool IsOpen() const { return open_; }
  bool IsBuilt() const { return built != 0; }
  i32 CurrentChapter() const { return currentChapter; }
  CYearReportChapter& Chapter(i32 index) { return chapters_[static_cast<std::size_t>(index)]; }
  CPictureButton& BackButton() { return *back_; }
  CPictureButton& ForwardButton() { return *forward_; }
  CPictureButton& ExitButton() { return *exit_; }
  CRadioGroup& ChapterButtons() { return *chapterButtons_; }

  i32 currentChapter = 0;
  u8 built = 0;
  u8 pausedByOther = 0;

 private:
  void SetOpenFlag(bool open);
  void UpdateArrowStates();
  void TurnToChapter(i32 chapter);
  int OnBack();
  int OnForward();
  const char* NeighbourTitle(bool forward);

  std::array<CYearReportChapter, kChapterCount> chapters_;
  std::unique_ptr<CRadioGroup> chapterButtons_;
  std::unique_ptr<CSurfaceImage> top_;
  std::unique_ptr<CSurfaceImage> bottom_;
  std::unique_ptr<CSurfaceImage> right_;
  std::unique_ptr<CPictureButton> back_;
  std::unique_ptr<CPictureButton> forward_;
  std::unique_ptr<CPictureButton> exit_;
  bool open_ = false;
};

// The chapter a page number lies in and its index there.
struct BookPlace {
  i32 chapter;
  i32 index;
};
BookPlace PlaceOfPage(i32 number);

// The local player's book while a game exists (null otherwise).
CYearReportBook* GetYearReportBook();
void CreateYearReportBook();
void DeleteYearReportBook();

}  // namespace qz

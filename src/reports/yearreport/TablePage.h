#pragma once
// The table pages of the year report book: a header of column buttons (a
// text or a symbol each) on a stone tablet, rows of cells in a dark
// scrolling box and an optional total row. A click on a header sorts the
// rows by its column; a second click on it reverses the order. The chapter
// pages declare their columns when made and fill their rows when shown.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "reports/yearreport/YearReportPage.h"
#include "ui/toolkit/Widget.h"

namespace qz {

class CBitmapFont;
class CRadioGroup;
class CYearReportTablePage;

// One cell: a text that starts with the font's colour escape, and a value.
class CTableCell {
 public:
  explicit CTableCell(std::string cellText, f32 cellValue = 0.0f) : text(std::move(cellText)), value(cellValue) {}
  virtual ~CTableCell() = default;

  virtual f32 GetValue() const { return 0.0f; }
  virtual bool IsLess(const CTableCell&) const { return false; }
  virtual bool IsCentred() const { return false; }
  virtual bool HasSymbol() const { return false; }
  virtual bool IsMoney() const { return false; }
  virtual bool IsPercent() const { return false; }
  virtual i32 GetSymbol() const { return 0; }

  std::string text;
  f32 value = 0.0f;
};

class CTextCell : public CTableCell {
 public:
  explicit CTextCell(std::string_view cellText) : CTableCell("%000" + std::string(cellText)) {}
  // Byte order of the texts.
  bool IsLess(const CTableCell& other) const override { return text < other.text; }
};

class CEmptyCell : public CTableCell {
 public:
  CEmptyCell() : CTableCell("%000") {}
};

class CNumberCell : public CTableCell {
 public:
  explicit CNumberCell(f32 cellValue) : CNumberCell(cellValue, "%.0f") {}
  f32 GetValue() const override { return value; }
  bool IsLess(const CTableCell& other) const override { return value < other.value; }
  bool IsCentred() const override { return true; }

 protected:
  CNumberCell(f32 cellValue, const char* format);
};

class CMoneyCell : public CNumberCell {
 public:
  explicit CMoneyCell(f32 cellValue) : CNumberCell(cellValue, "%.0f $") {}
  bool IsMoney() const override { return true; }
};

class CPercentCell : public CNumberCell {
 public:
  // "\%" is how the font shows a percent sign after a number.
  explicit CPercentCell(f32 cellValue) : CNumberCell(cellValue, "%.0f\\%%") {}
  bool IsPercent() const override { return true; }
};

// A picture of the symbols strip: 1 to 18 the goods, 29 to 34 the arms,
// 35 to 43 ratings, leader kinds and the fortress. It is not centred, so a
// total row leaves its column empty.
class CSymbolCell : public CTableCell {
 public:
  explicit CSymbolCell(i32 symbolIndex) : CTableCell("%000"), symbol(symbolIndex) {}
  bool IsLess(const CTableCell& other) const override { return symbol < other.GetSymbol(); }
  bool HasSymbol() const override { return true; }
  i32 GetSymbol() const override { return symbol; }

  i32 symbol;
};

// A fortress level shown as its word ("EYRFORT1" to "EYRFORT6", any other
// level "EYRFORT0"); it sorts by the level, not by the word.
class CFortLevelCell : public CTableCell {
 public:
  explicit CFortLevelCell(f32 level);
  f32 GetValue() const override { return value; }
  bool IsLess(const CTableCell& other) const override { return value < other.value; }
  bool IsCentred() const override { return true; }
};

// The fortress word's key of a level.
const char* FortLevelKey(f32 level);

// A strength of men or ships as a whole number: the smallest one not below
// it, held inside the integer range (a value that is no number shows 0).
std::unique_ptr<CTableCell> StrengthCell(f32 strength);

// Months read from a save may lie outside the year: they count on from
// January (month 13 is February, month -1 December).
i32 MonthOfYear(i32 month);
// The texts of the short ("JAN" .. "DEC", May "MAYS") and long month keys.
const char* ShortMonthText(i32 month);
const char* LongMonthText(i32 month);

class CTableRow : public CWidget {
 public:
  CTableRow(CYearReportTablePage& page, i32 capacity);

  i32 GetHeight() const override { return 20; }
  i32 GetWidth() const override;
  int Draw(u32 argument) override;
  // Appends while there is room; the row owns the cell.
  void AddCell(std::unique_ptr<CTableCell> cell);
  i32 CellCount() const { return static_cast<i32>(cells_.size()); }
  // The cell; the first one after a trace when the index is off (null in
  // a row without cells).
  const CTableCell* Cell(i32 index) const;

 private:
  CYearReportTablePage& page_;
  i32 capacity_;
  std::vector<std::unique_ptr<CTableCell>> cells_;
};

class CYearReportTablePage : public CYearReportPage {
 public:
  static constexpr i32 kHeaderHeight = 24;
  static constexpr i32 kSymbolCount = 44;

  CYearReportTablePage(std::string_view title, i32 boxHeight);
  ~CYearReportTablePage() override;

  int HandleEvent(CQZEvent& event) override;
  void DrawPage(CImage* target) override;
  // Sorts the rows the chapter page has added and adds the total row.
  void OnShow() override;
  void OnHide() override { Clear(); }
  i32 GetX() const override { return centreX - tableWidth / 2; }
  const char* GetRolloverText(i32 x, i32 y) override;
  virtual bool HasTotalRow() const { return false; }
  virtual void BuildTotalRow();

  void SetHeaderFont(const char* fontName);
  void AddTextColumn(std::string_view header, i32 width, std::string_view rollover);
  void AddSymbolColumn(i32 symbol, i32 width, std::string_view rollover);
  void AddRow(std::unique_ptr<CTableRow> row);
  void Sort(i32 column);
  void Clear();

  i32 ColumnCount() const { return static_cast<i32>(edges.size()) - 1; }
  i32 RowCount() const;
  CTableRow* Row(i32 index) const;
  // The row the player last clicked in the rows box (null when none); it
  // goes with the rows, and ForgetClickedRow drops it at once.
  CTableRow* ClickedRow() const;
  void ForgetClickedRow();
  const CTableRow* TotalRow() const { return totalRow_.get(); }
  CRadioGroup& Header() { return *header_; }
  CSurfaceImage& Symbols() { return *symbols_; }
  // The row drawn next is shaded (every second one).
  bool TakeShading();

  // Edge 0 is 0; edge k + 1 is edge k plus the width of column k.
  std::vector<i32> edges{0};
  i32 tableWidth = 0;
  i32 boxHeight;
  u8 sortAscending = 1;
  i32 sortColumn = 0;
  CBitmapFont* headerFont = nullptr;

 private:
  struct Column {
    std::string header;  // empty for a symbol column
    std::string rollover;
  };
  void AddColumn(i32 width, Column column, std::unique_ptr<class CRadioButton> button);
  // A header frame of a column's width: rounded down to four pixels, and six
  // more; as high as the header font and eight more.
  static i32 HeaderFrameWidth(i32 width);
  i32 HeaderHeight() const;
  std::unique_ptr<class CRadioButton> MakeHeaderButton(i32 frameWidth);
  void PlaceHeader();
  void PlaceBox();
  void DrawTablet(CImage* target);

  std::unique_ptr<CRadioGroup> header_;
  std::vector<Column> columns_;
  std::unique_ptr<CTableRow> totalRow_;
  std::unique_ptr<class CScrollBox> box_;
  std::unique_ptr<CSurfaceImage> symbols_;
  std::vector<std::unique_ptr<CSurfaceImage>> tablet_;
  // The header strip's top below the table's top: 1, or 0 when the last
  // column added was a symbol's.
  i32 headerTop_ = 1;
  bool shade_ = false;
  std::string rolloverBuffer_;
};

}  // namespace qz

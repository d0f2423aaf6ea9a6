/*
 * Builds a sortable table from columns and rows of cells, and draws it as a framed tablet with a
 * scrolling box. Columns come first: each one extends the shared list of edges, from which the
 * header buttons, the cells, the dividing lines and the table's centred position are worked out.
 * Rows live in the scroll box. Showing the page sorts them by the remembered column and direction,
 * then adds up the total row where the page has one. Events go to the header before the box, and a
 * header click sorts again. Drawing runs from back to front: page, rows, header, then the frame
 * with the total row.
 */
#include "reports/yearreport/TablePage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/Diagnostics.h"
#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/files/TextDB.h"
#include "core/time/GameDate.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Rect.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/RadioGroup.h"
#include "ui/toolkit/ScrollBox.h"

namespace qz {
namespace {

constexpr u16 kTableWhite = 0xFFFF;
constexpr int kTableBoxStyle = 3;
// Shared by the shaded rows and the header strip, so a change here alters both.
constexpr int kShadeLevel = 6;
constexpr const char* kRowFont = "gfx\\fonts\\garamond14.bmp";

// The tooltips of the symbols strip's frames 1 to 43.
constexpr std::array<const char*, CYearReportTablePage::kSymbolCount> kSymbolRollovers = {
    "Error using the first entry in static char *rollOvers[]",
    "_EYRSYMBOL_CLOTH_ROLLOVER_",
    "_EYRSYMBOL_GOLD_ROLLOVER_",
    "_EYRSYMBOL_COTTON_ROLLOVER_",
    "_EYRSYMBOL_FISH_ROLLOVER_",
    "_EYRSYMBOL_FURS_ROLLOVER_",
    "_EYRSYMBOL_GRAIN_ROLLOVER_",
    "_EYRSYMBOL_IVORY_ROLLOVER_",
    "_EYRSYMBOL_METAL_ROLLOVER_",
    "_EYRSYMBOL_MINERALS_ROLLOVER_",
    "_EYRSYMBOL_PRODUCTS_OF_THE_ORIENT_ROLLOVER_",
    "_EYRSYMBOL_NAVAL_SUPPLIES_ROLLOVER_",
    "_EYRSYMBOL_SALT_ROLLOVER_",
    "_EYRSYMBOL_SLAVES_ROLLOVER_",
    "_EYRSYMBOL_SPICE_ROLLOVER_",
    "_EYRSYMBOL_SUGAR_ROLLOVER_",
    "_EYRSYMBOL_TOBACCO_ROLLOVER_",
    "_EYRSYMBOL_WINE_ROLLOVER_",
    "_EYRSYMBOL_WOOL_ROLLOVER_",
    "_EYRSYMBOL_SUCCESS_ROLLOVER_",
    "_EYRSYMBOL_FAILURE_ROLLOVER_",
    "_EYRSYMBOL_PROGRESS_ROLLOVER_",
    "_EYRSYMBOL_RANK1_ROLLOVER_",
    "_EYRSYMBOL_RANK2_ROLLOVER_",
    "_EYRSYMBOL_RANK3_ROLLOVER_",
    "_EYRSYMBOL_RANK4_ROLLOVER_",
    "_EYRSYMBOL_RANK5_ROLLOVER_",
    "_EYRSYMBOL_RANK6_ROLLOVER_",
    "_EYRSYMBOL_RANK7_ROLLOVER_",
    "_EYRSYMBOL_INFANTRY_ROLLOVER_",
    "_EYRSYMBOL_CAVALRY_ROLLOVER_",
    "_EYRSYMBOL_ARTILLERY_ROLLOVER_",
    "_EYRSYMBOL_WARSHIPS_ROLLOVER_",
    "_EYRSYMBOL_GALLEYS_ROLLOVER_",
    "_EYRSYMBOL_TRANSPORTS_ROLLOVER_",
    "_EYRSYMBOL_MANUEVER_ROLLOVER_",
    "_EYRSYMBOL_FIRE_ROLLOVER_",
    "_EYRSYMBOL_SHOCK_ROLLOVER_",
    "_EYRSYMBOL_SIEGE_ROLLOVER_",
    "_EYRSYMBOL_GENERAL_ROLLOVER_",
    "_EYRSYMBOL_ADMIRAL_ROLLOVER_",
    "_EYRSYMBOL_CONQUISTADOR_ROLLOVER_",
    "_EYRSYMBOL_EXPLORER_ROLLOVER_",
    "_EYRSYMBOL_FORTRESS_ROLLOVER_",
};

// Guards both the strip's frames and the tooltip list: 0 and anything from 44 up are refused, so
// entry 0 of the list is not reached through it.
bool IsDrawnSymbol(i32 symbol) { return symbol >= 1 && symbol < CYearReportTablePage::kSymbolCount; }

// The tablet pieces in the order the frame uses them.
enum TabletPiece : std::size_t {
  kUpperLeft, kUpperCentre, kUpperRight, kLowerLeft, kLowerCentre, kLowerRight,
  kMiddleLeft, kMiddleRight, kLineV, kLineH, kCentre, kTabletPieces
};
// Must stay in the order of the enum above: the constructor loads the pieces by walking this list,
// and DrawTablet picks them by the enum's values.
constexpr std::array<const char*, kTabletPieces> kTabletNames = {
    "eyr_tablet_uleft.bmp", "eyr_tablet_ucent.bmp",   "eyr_tablet_uright.bmp", "eyr_tablet_lleft.bmp",
    "eyr_tablet_lcenter.bmp", "eyr_tablet_lright.bmp", "eyr_tablet_mleft.bmp",  "eyr_tablet_mright.bmp",
    "eyr_tablet_linev.bmp",  "eyr_tablet_lineh.bmp",  "eyr_tablet_center.bmp",
};

// Draws a piece again and again from x0 to x1 (or y0 to y1), the last copy
// cut at the end.
void TileAcross(CSurfaceImage& piece, i32 x0, i32 x1, i32 y, CImage* target) {
  // The loop below advances by the width, so a piece without one would never reach x1.
  const i32 w = piece.GetWidth();
  if (w <= 0) return;
  piece.SetTarget(target);
  piece.SetClipRect(x0, 0, x1, GetScreenHeight());
  // A piece 30 wide laid from 100 to 180 is drawn at 100, 130 and 160, and the clip cuts the last
  // copy at 180.
  for (i32 x = x0; x < x1; x += w) {
    piece.SetPosition(x, y);
    piece.Draw(0);
  }
  // The clip stays with the piece, so it is opened to the whole screen again for whatever draws
  // the piece next.
  piece.SetClipRect(0, 0, GetScreenWidth(), GetScreenHeight());
}

// The same method as TileAcross with the axes exchanged. DrawTablet calls it repeatedly with one
// line piece, once for each inner edge.
void TileDown(CSurfaceImage& piece, i32 x, i32 y0, i32 y1, CImage* target) {
  const i32 h = piece.GetHeight();
  if (h <= 0) return;
  piece.SetTarget(target);
  piece.SetClipRect(0, y0, GetScreenWidth(), y1);
  for (i32 y = y0; y < y1; y += h) {
    piece.SetPosition(x, y);
    piece.Draw(0);
  }
  piece.SetClipRect(0, 0, GetScreenWidth(), GetScreenHeight());
}

void DrawPieceAt(CSurfaceImage& piece, i32 x, i32 y, CImage* target) {
  piece.SetTarget(target);
  piece.SetPosition(x, y);
  piece.Draw(0);
}

// The header cells' grounds, one per frame: light paper under the plain
// black text, dark leather under the gold of the hovered and chosen one,
// grey when disabled.
void PaintHeaderGrounds(CImageBase& image, i32 frameWidth) {
  // One colour for each button frame, in the same order as the text escapes in AddTextColumn; the
  // two lists have to change together.
  static constexpr std::array<std::array<int, 3>, 4> kGrounds = {
      {{214, 198, 160}, {92, 58, 30}, {70, 42, 22}, {90, 90, 90}}};
  // The loop writes two bytes for each pixel, so an image of another depth is left as it is.
  if (image.bytesPerPixel != 2) return;
  for (std::size_t k = 0; k < kGrounds.size(); ++k) {
    const u16 colour = RgbTo16(kGrounds[k][0], kGrounds[k][1], kGrounds[k][2]);
    const i32 x0 = static_cast<i32>(k) * frameWidth;
    for (i32 y = 0; y < image.height; ++y) {
      u8* row = image.Row(y);
      // The second bound keeps the last frame inside the row when the image is narrower than four
      // frames.
      for (i32 x = x0; x < x0 + frameWidth && x < image.width; ++x) std::memcpy(row + x * 2, &colour, 2);
    }
  }
}

}  // namespace

// The value is kept unrounded beside the word: levels 2.0 and 2.7 both show the word of level 2,
// but 2.7 sorts after 2.0.
CFortLevelCell::CFortLevelCell(f32 level) : CTableCell(std::string("%000") + TextDB().GetText(FortLevelKey(level)), level) {}

const char* FortLevelKey(f32 level) {
  static constexpr std::array<const char*, 7> kKeys = {"EYRFORT0", "EYRFORT1", "EYRFORT2", "EYRFORT3",
                                                       "EYRFORT4", "EYRFORT5", "EYRFORT6"};
  // Compared before any conversion: a level far outside is no fortress word.
  if (!(level >= 1.0f && level < 7.0f)) return kKeys[0];
  // The conversion drops the fraction, so 3.9 takes the key of level 3. The test above is written
  // as a negation so that a value that is no number also ends at key 0.
  return kKeys[static_cast<std::size_t>(level)];
}

std::unique_ptr<CTableCell> StrengthCell(f32 strength) {
  constexpr double kHighest = 2147483647.0;
  constexpr double kLowest = -2147483648.0;
  // The work is done in double because f32 cannot hold the upper limit 2147483647 exactly. A
  // strength of 12.1 becomes 13.
  double whole = std::ceil(static_cast<double>(strength));
  // This has to come before the clamp, which would let such a value through, and converting it to
  // an integer is undefined.
  if (std::isnan(whole)) whole = 0.0;
  whole = std::clamp(whole, kLowest, kHighest);
  // Passing through an integer also removes a negative zero: -0.5 rounds up to -0, which would
  // otherwise be printed with its sign.
  return std::make_unique<CNumberCell>(static_cast<f32>(static_cast<i32>(whole)));
}

// The remainder keeps the sign of the month, hence the added 12: -13 gives -1, then 11. The result
// lies in 0 to 11, which the key table below relies on.
i32 MonthOfYear(i32 month) { return ((month % 12) + 12) % 12; }

const char* ShortMonthText(i32 month) {
  static constexpr std::array<const char*, 12> kKeys = {"JAN", "FEB", "MAR", "APR", "MAYS", "JUN",
                                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  return TextDB().GetText(kKeys[static_cast<std::size_t>(MonthOfYear(month))]);
}

const char* LongMonthText(i32 month) { return TextDB().GetText(MonthNameKey(MonthOfYear(month))); }

// Only the text is rounded; sorting and totals use the full value. The buffer is large enough for
// every f32, as the largest has 39 digits before the sign and suffix. The colour escape is added
// after formatting because its percent sign would be read as part of the format.
CNumberCell::CNumberCell(f32 cellValue, const char* format) : CTableCell("", cellValue) {
  char number[64];
  std::snprintf(number, sizeof number, format, static_cast<double>(cellValue));
  text = "%000" + std::string(number);
}

// --- row -------------------------------------------------------------------

CTableRow::CTableRow(CYearReportTablePage& page, i32 capacity) : page_(page), capacity_(capacity) {}

i32 CTableRow::GetWidth() const {
  // Edge n is the right end of column n - 1, so a row of three cells reaches to edge 3. A row with
  // fewer cells than the table has columns is narrower than the table, and one with more cells
  // takes the table's width.
  const auto index = static_cast<std::size_t>(CellCount());
  return index < page_.edges.size() ? page_.edges[index] : page_.tableWidth;
}

void CTableRow::AddCell(std::unique_ptr<CTableCell> cell) {
  // A cell beyond the capacity is destroyed here without a trace message.
  if (CellCount() >= capacity_) return;
  cells_.push_back(std::move(cell));
}

const CTableCell* CTableRow::Cell(i32 index) const {
  // Tested before the bounds, since the fallback to the first cell needs one to exist. Sort
  // depends on this null to recognise rows without cells.
  if (cells_.empty()) return nullptr;
  if (index < 0 || index >= CellCount()) {
    DebugTrace("Array bounds violation.");
    return cells_.front().get();
  }
  return cells_[static_cast<std::size_t>(index)].get();
}

int CTableRow::Draw(u32) {
  CImage* screen = GetScreenImage();
  if (!screen) return 0;
  const std::vector<i32>& edges = page_.edges;
  // Asking also flips the page's flag, so it must be done exactly once for each row drawn, or the
  // stripes lose their rhythm.
  if (page_.TakeShading()) {
    screen->LightenRect({x + 4, y + 2, x + GetWidth() + 1, y + 22}, kShadeLevel);
  }
  CBitmapFont* font = CFontCache::GetFont(kRowFont);
  CSurfaceImage& symbols = page_.Symbols();
  // Each cell needs the edge on its right as well, so cells beyond the last column are not drawn.
  for (i32 i = 0; i < CellCount() && static_cast<std::size_t>(i) + 1 < edges.size(); ++i) {
    const CTableCell& cell = *cells_[static_cast<std::size_t>(i)];
    const i32 left = edges[static_cast<std::size_t>(i)];
    const i32 right = edges[static_cast<std::size_t>(i) + 1];
    if (cell.HasSymbol() && IsDrawnSymbol(cell.GetSymbol())) {
      symbols.SetFrame(cell.GetSymbol());
      symbols.SetTarget(screen);
      // With edges 40 and 80 and a symbol 20 wide, the picture starts at x + 50, in the middle of
      // the column.
      symbols.SetPosition(x + left + (right - left) / 2 - symbols.frameWidth / 2, y + 12 - symbols.GetHeight() / 2);
      symbols.Draw(0);
    }
    // Symbols come from the strip and are already drawn, so a missing font costs the row only its
    // texts.
    if (!font) continue;
    if (cell.IsCentred()) {
      font->DrawTextCentred(cell.text, x + (left + right) / 2, y + 5, screen, kTableWhite);
    } else {
      // Long texts are cut three pixels before the column's right edge so they do not run into the
      // next cell. Only the right side of this clip narrows anything within the screen.
      const CRect clip{0, 0, x + right - 3, GetScreenHeight()};
      font->DrawText(cell.text, x + left + 5, y + 6, screen, kTableWhite, &clip);
    }
  }
  return 0;
}

// --- table page ------------------------------------------------------------

CYearReportTablePage::CYearReportTablePage(std::string_view titleText, i32 height)
    : CYearReportPage(titleText),
      boxHeight(height),
      header_(std::make_unique<CRadioGroup>()),
      box_(std::make_unique<CScrollBox>(kContentWidth, height, kTableBoxStyle)),
      symbols_(std::make_unique<CSurfaceImage>("gfx\\interface\\eyr\\eyr_symbols_strip.bmp")) {
  header_->SetSurface(GetScreenImage());
  symbols_->SetFrameCount(kSymbolCount);
  symbols_->SetPalette(GetPalette("eyr_symbols_palette.bmp"));
  for (const char* name : kTabletNames) {
    tablet_.push_back(std::make_unique<CSurfaceImage>(std::string("gfx\\interface\\eyr\\") + name));
  }
}

CYearReportTablePage::~CYearReportTablePage() = default;

// Call this before adding columns: the font is read while a header is measured and painted, and
// headers already made are not painted again.
void CYearReportTablePage::SetHeaderFont(const char* fontName) { headerFont = CFontCache::GetFont(fontName); }

void CYearReportTablePage::AddTextColumn(std::string_view headerText, i32 width, std::string_view rollover) {
  const std::string text(headerText);
  const i32 textWidth = headerFont ? headerFont->GetTextWidth(text) : 0;
  // A width of 0 asks for a fitting one, and a width too small for the text is raised. A text 50
  // wide in a column of 40 gives 62, and from that a button frame of 66.
  if (width == 0 || width < textWidth + 12) width = textWidth + 12;
  const i32 fontHeight = headerFont ? headerFont->GetCellHeight() : 0;
  const i32 frameWidth = HeaderFrameWidth(width);
  const i32 height = HeaderHeight();
  auto button = MakeHeaderButton(frameWidth);
  if (headerFont) {
    static constexpr std::array<const char*, 4> kEscapes = {"%000", "%067", "%067", "%555"};
    for (i32 k = 0; k < 4; ++k) {
      // The text is painted once into each of the four frames, 11 pixels from the frame's left;
      // with frames 66 wide it starts at 11, 77, 143 and 209.
      headerFont->DrawText(kEscapes[static_cast<std::size_t>(k)] + text, k * frameWidth + 11,
                           std::max(0, (height - fontHeight) / 2), button->GetImage(), kTableWhite);
    }
  }
  // The stored header has no colour escape because the tooltip puts it after the "sort by" words.
  AddColumn(width, {text, std::string(rollover)}, std::move(button));
  headerTop_ = 1;
}

void CYearReportTablePage::AddSymbolColumn(i32 symbol, i32 width, std::string_view rollover) {
  const i32 symbolWidth = symbols_->frameWidth;
  // Only 0 is replaced; unlike a text column, one narrower than its symbol is not widened.
  if (width == 0) width = symbolWidth;
  // A symbol header is as large as a text header of that width, the
  // symbol centred at the top of each frame.
  const i32 frameWidth = HeaderFrameWidth(width);
  auto button = MakeHeaderButton(frameWidth);
  // A symbol outside the strip leaves the button blank, but the column is still added and can be
  // sorted by.
  if (IsDrawnSymbol(symbol)) {
    symbols_->SetFrame(symbol);
    symbols_->SetTarget(button->GetImage());
    // For a width of 30 the frame is 34, so a symbol 20 wide is inset by 7. A symbol wider than
    // the frame starts at the frame's left edge.
    const i32 inset = std::max(0, frameWidth / 2 - symbolWidth / 2);
    for (i32 k = 0; k < 4; ++k) {
      symbols_->SetPosition(k * frameWidth + inset, 0);
      symbols_->Draw(0);
    }
  }
  // The empty header text is what tells GetRolloverText to use the rollover given here.
  AddColumn(width, {std::string(), std::string(rollover)}, std::move(button));
  headerTop_ = 0;
}

// The frame comes out three to six pixels wider than its column (60 and 63 both give 66), so
// neighbouring headers overlap slightly. A negative width counts as 0 and gives 6.
i32 CYearReportTablePage::HeaderFrameWidth(i32 width) { return std::max(width, 0) / 4 * 4 + 6; }

i32 CYearReportTablePage::HeaderHeight() const { return (headerFont ? headerFont->GetCellHeight() : 0) + 8; }

std::unique_ptr<CRadioButton> CYearReportTablePage::MakeHeaderButton(i32 frameWidth) {
  // The column is not added yet, so the count is the new column's index. HandleEvent takes the
  // selected id as the column to sort by, so the two must agree.
  auto button = std::make_unique<CRadioButton>("gfx\\dummy.bmp", ColumnCount());
  button->MakeSized(frameWidth * 4, HeaderHeight(), 16);
  button->SetFrameCount(4);
  // Painted grounds: the button's own colour key would show as a green box
  // behind the header.
  if (CSharedImage* image = button->GetImage()) PaintHeaderGrounds(*image, frameWidth);
  return button;
}

void CYearReportTablePage::AddColumn(i32 width, Column column, std::unique_ptr<CRadioButton> button) {
  // The whole header cell answers a click, not just the letters.
  button->solidHit = 1;
  button->SetTarget(GetScreenImage());
  header_->buttons.push_back(std::move(button));
  columns_.push_back(std::move(column));
  // Buttons, columns and edges grow together, so one index means the same column in all three.
  // Widths of 62 and 30 give the edges 0, 62 and 92.
  edges.push_back(edges.back() + width);
  tableWidth = edges.back();
  // The table is centred, so every new column moves its left side and all earlier headers have to
  // move along.
  PlaceHeader();
  // The first column starts out selected, matching the initial sort column 0.
  if (ColumnCount() == 1) header_->Select(0);
}

void CYearReportTablePage::PlaceHeader() {
  for (std::size_t i = 0; i < header_->buttons.size(); ++i) {
    CRadioButton& button = *header_->buttons[i];
    // Each button is centred on its column. Between edges 62 and 92 the middle is 77, so a frame
    // of 34 starts at 60, two pixels before the column.
    button.homeX = GetX() + (edges[i] + edges[i + 1]) / 2 - button.frameWidth / 2;
    button.homeY = GetY() + 2;
    button.SetPosition(button.homeX, button.homeY);
  }
}

// The box was made with the full content width before any column existed, so the scroll bar is set
// from the table's present width. Both events and drawing call this first.
void CYearReportTablePage::PlaceBox() {
  box_->SetPosition(GetX(), GetY() + kHeaderHeight);
  box_->MoveScrollBar(GetX() + tableWidth + 16 - box_->barRight);
}

void CYearReportTablePage::AddRow(std::unique_ptr<CTableRow> row) { box_->AddLine(std::move(row)); }

i32 CYearReportTablePage::RowCount() const { return box_->LineCount(); }

CTableRow* CYearReportTablePage::Row(i32 index) const {
  if (index < 0 || index >= RowCount()) return nullptr;
  // The cast holds because only AddRow and Sort put lines into the box, and both put in table
  // rows.
  return static_cast<CTableRow*>(box_->Line(index));
}

CTableRow* CYearReportTablePage::ClickedRow() const { return static_cast<CTableRow*>(box_->GetClickedLine()); }

void CYearReportTablePage::ForgetClickedRow() { box_->SetClickedLine(nullptr); }

// DrawPage clears the flag before the rows, so the first row drawn is plain and the second shaded.
// The total row is drawn last and takes its turn too: it is shaded after an odd number of rows.
bool CYearReportTablePage::TakeShading() {
  const bool shaded = shade_;
  shade_ = !shade_;
  return shaded;
}

// A page must have added its rows by now. The sort column and direction survive Clear, so a page
// shown again keeps the player's last choice.
void CYearReportTablePage::OnShow() {
  PlaceHeader();
  Sort(sortColumn);
  if (HasTotalRow()) BuildTotalRow();
}

void CYearReportTablePage::Sort(i32 column) {
  // The box is empty from here until the rows are handed back below.
  std::vector<std::unique_ptr<CWidget>> rows = box_->TakeLines();
  std::vector<std::unique_ptr<CWidget>> sorted;
  // Each row goes after every row it does not come before: equal rows keep
  // their order, in either direction (read backwards, the ascending order
  // would turn equal rows round). The rows placed so far are in order, so
  // the place is found by halving (a table of a thousand provinces sorts at
  // once).
  sorted.reserve(rows.size());
  const bool ascending = sortAscending != 0;
  for (auto& line : rows) {
    // A row too short for this column is judged by its first cell. A row without cells gives null
    // and goes to the end.
    const CTableCell* cell = static_cast<CTableRow&>(*line).Cell(column);
    auto place = sorted.end();
    if (cell) {
      place = std::upper_bound(sorted.begin(), sorted.end(), cell,
                               [column, ascending](const CTableCell* value, const std::unique_ptr<CWidget>& row) {
                                 const CTableCell* other = static_cast<CTableRow&>(*row).Cell(column);
                                 // Rows without cells count as coming after the value, which keeps
                                 // them behind all the others in both directions.
                                 if (!other) return true;
                                 // For 5, 3 and a second 5, ascending gives 3, 5, 5 and descending
                                 // 5, 5, 3, with the first 5 ahead of the second both times. Cells
                                 // that are never less than another simply keep their order.
                                 return ascending ? value->IsLess(*other) : other->IsLess(*value);
                               });
    }
    sorted.insert(place, std::move(line));
  }
  for (auto& line : sorted) box_->AddLine(std::move(line));
  box_->ScrollToTop();
}

void CYearReportTablePage::BuildTotalRow() {
  // Dropped first, so a table that has become empty shows no old total.
  totalRow_.reset();
  // Without rows there is nothing to add up, nor a first row to read the
  // columns' kinds from.
  const CTableRow* first = Row(0);
  if (!first) return;
  std::vector<f32> sums(static_cast<std::size_t>(ColumnCount()), 0.0f);
  for (i32 r = 0; r < RowCount(); ++r) {
    const CTableRow& row = *Row(r);
    // Text and symbol cells report 0, so they can be added without a test of their kind.
    for (i32 i = 0; i < row.CellCount() && i < ColumnCount(); ++i) sums[static_cast<std::size_t>(i)] += row.Cell(i)->GetValue();
  }
  totalRow_ = std::make_unique<CTableRow>(*this, ColumnCount());
  for (i32 i = 0; i < ColumnCount(); ++i) {
    const CTableCell* kind = i < first->CellCount() ? first->Cell(i) : nullptr;
    const f32 sum = sums[static_cast<std::size_t>(i)];
    // The first row alone decides how a column is totalled. Columns that are not centred hold no
    // sum; the first of the table carries the word for the total instead, so a table that starts
    // with numbers shows no such word.
    if (!kind || !kind->IsCentred()) {
      if (i == 0) totalRow_->AddCell(std::make_unique<CTextCell>(TextDB().GetText("EYRTOTAL")));
      else totalRow_->AddCell(std::make_unique<CEmptyCell>());
    } else if (kind->IsPercent()) {
      // Percentages are added, not averaged: 40 and 35 show as 75.
      totalRow_->AddCell(std::make_unique<CPercentCell>(sum));
    } else if (kind->IsMoney()) {
      totalRow_->AddCell(std::make_unique<CMoneyCell>(sum));
    } else {
      totalRow_->AddCell(std::make_unique<CNumberCell>(sum));
    }
  }
}

void CYearReportTablePage::Clear() {
  // The returned rows are not kept, so they are destroyed here along with their cells.
  box_->TakeLines();
  totalRow_.reset();
}

int CYearReportTablePage::HandleEvent(CQZEvent& event) {
  PlaceBox();
  const int answer = header_->HandleEvent(event);
  // Only the release of the left button sorts; other events go on to the box even when the header
  // has consumed them.
  if (answer == kConsumed && event.GetType() == CQZEVT_MOUSELBUP) {
    const i32 selected = static_cast<i32>(header_->selectedId);
    // The direction turns only on a repeated click. Another column keeps the current one, so after
    // a descending sort it is sorted descending as well. The totals need no rebuilding, since
    // order does not change them.
    if (selected == sortColumn) sortAscending = sortAscending ? 0 : 1;
    sortColumn = selected;
    Sort(sortColumn);
    return kConsumed;
  }
  return box_->HandleEvent(event);
}

void CYearReportTablePage::DrawPage(CImage* target) {
  PlaceBox();
  CYearReportPage::DrawPage(target);
  CImage* screen = GetScreenImage();
  // Without this reset the stripes would depend on how many rows the previous drawing went
  // through.
  shade_ = false;
  box_->Draw(0);
  if (screen) {
    // The header strip starts a row lower under text headers than under a
    // symbol header, as the last column added decides.
    screen->LightenRect({GetX() + 1 + 2, GetY() + headerTop_ + 1, GetX() + tableWidth, GetY() + 23}, kShadeLevel);
  }
  PlaceHeader();
  header_->Draw(0);
  DrawTablet(screen);
}

void CYearReportTablePage::DrawTablet(CImage* target) {
  const i32 left = GetX();
  const i32 right = left + tableWidth;
  const i32 top = GetY();
  // The extra 20 is the height of a row. It is reserved whenever the page has totals, even if
  // there are no rows and so no total row to draw.
  const i32 bottom = top + kHeaderHeight + boxHeight + (HasTotalRow() ? 20 : 0);
  CSurfaceImage& upperLeft = *tablet_[kUpperLeft];
  // The upper left corner's size places the left side and the whole top of the frame, so those
  // pieces have to match it.
  const i32 side = upperLeft.GetWidth();
  const i32 cap = upperLeft.GetHeight();
  DrawPieceAt(upperLeft, left - side, top - cap, target);
  TileAcross(*tablet_[kUpperCentre], left, right, top - cap, target);
  DrawPieceAt(*tablet_[kUpperRight], right, top - cap, target);
  TileDown(*tablet_[kMiddleLeft], left - side, top, bottom, target);
  TileDown(*tablet_[kMiddleRight], right, top, bottom, target);
  DrawPieceAt(*tablet_[kLowerLeft], left - side, bottom, target);
  TileAcross(*tablet_[kLowerCentre], left, right, bottom, target);
  DrawPieceAt(*tablet_[kLowerRight], right, bottom, target);
  // Only inner edges get a line, as the side pieces close the table. Edges 0, 62 and 92 give one
  // line, at 62.
  for (std::size_t i = 1; i + 1 < edges.size(); ++i) TileDown(*tablet_[kLineV], left + edges[i], top, bottom, target);
  TileAcross(*tablet_[kLineH], left, right, top + kHeaderHeight - 1, target);
  if (totalRow_) {
    totalRow_->SetPosition(left, top + kHeaderHeight + boxHeight);
    totalRow_->Draw(0);
  }
}

const char* CYearReportTablePage::GetRolloverText(i32 px, i32 py) {
  // Below the box lie only the total row and the frame, which have no tooltips.
  if (py >= GetY() + kHeaderHeight + boxHeight) return nullptr;
  for (i32 r = 0; r < RowCount(); ++r) {
    const CTableRow& row = *Row(r);
    if (!row.ContainsPoint(px, py)) continue;
    // The search runs from the right, so the last symbol cell of a row supplies the tooltip for
    // the whole row.
    for (i32 i = row.CellCount() - 1; i >= 0; --i) {
      const CTableCell* cell = row.Cell(i);
      if (!cell->HasSymbol()) continue;
      // Symbols outside the strip have no tooltip.
      if (!IsDrawnSymbol(cell->GetSymbol())) return nullptr;
      return TextDB().GetText(kSymbolRollovers[static_cast<std::size_t>(cell->GetSymbol())]);
    }
  }
  // Going backwards lets the right-hand button answer where two headers overlap.
  for (std::size_t i = header_->buttons.size(); i-- > 0;) {
    if (!header_->buttons[i]->HitTest(px, py)) continue;
    const Column& column = columns_[i];
    if (!column.header.empty()) {
      // The text is kept in a member because the caller receives a bare pointer; the next header
      // tooltip overwrites it.
      rolloverBuffer_ = std::string(TextDB().GetText("EYRSORTBY")) + " " + column.header;
      return rolloverBuffer_.c_str();
    }
    return column.rollover.empty() ? nullptr : column.rollover.c_str();
  }
  return nullptr;
}

}  // namespace qz

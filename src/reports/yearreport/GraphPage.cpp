/*
 * Draws graphs of yearly values: one curve per series, toggled by its check box, with value and
 * year labels around the plot. Values arrive by Append, either from the yearly sampling or from a
 * saved block, and Write puts them back out under the series' names. On a draw, LayOutBoxes must
 * run first, as it sets the origin, base line and height of the series and the page's top and last
 * index, which the scale, the curves and the labels then use. The country page keeps its series in
 * order of country id and relies on that order when a load has to insert one.
 */
#include "reports/yearreport/GraphPage.h"

#include <algorithm>
#include <cstddef>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/base/Diagnostics.h"
#include "core/events/Scheduler.h"
#include "core/files/TextDB.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/Token.h"
#include "core/keywords/Tokenizer.h"
#include "core/keywords/ValueNode.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/fonts/TextWrap.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Rect.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"

namespace qz {
namespace {

constexpr u16 kGraphWhite = 0xFFFF;
constexpr i32 kCurveWidth = 520;
constexpr i32 kAxisX = 100;
constexpr i32 kPlotTop = 110;
constexpr i32 kBaseY = 377;
// A box that would start beyond this x goes to the next row. From 102 in steps of 86 the boxes
// stand at 102, 188, 274, 360, 446 and 532; the next would be at 618, so a row holds six.
constexpr i32 kLastBoxX = 600;
// Room kept between a check box's label and the next box.
constexpr i32 kLabelGap = 4;
constexpr std::array<i32, 5> kValueLabelY = {145, 192, 239, 286, 333};
constexpr std::array<i32, 5> kYearLabelX = {103, 220, 335, 450, 565};
constexpr i32 kYearLabelY = 384;

// A value's height on the screen, held between the plot's top and the row
// just above the base line before it becomes a pixel row.
i32 PlotRow(i32 baseY, i32 plotHeight, f32 scale, f32 value) {
  // Worked in double and held to the limits before the cast, because casting a value outside the
  // range of i32 is undefined. With baseY 377, height 200 and scale 2, the value 50 gives row 277,
  // 0 is lifted from 377 to 376, and 150 is held at 177 instead of 77.
  const double y = static_cast<double>(baseY) - static_cast<double>(scale) * value;
  const double lowest = baseY - 1;
  // A height of at least 1 keeps the highest row from falling below the lowest one when the height
  // is 0.
  const double highest = baseY - std::max(plotHeight, 1);
  if (!(y <= lowest)) return baseY - 1;  // NaN lands on the base line too
  if (y < highest) return static_cast<i32>(highest);
  return static_cast<i32>(y);
}

}  // namespace

std::string YearReportText(const char* key) { return TextDB().GetText(key); }

// --- check box and series --------------------------------------------------

CGraphCheckBox::CGraphCheckBox(std::string_view nameKey, u16 boxColour)
    : CPictureButton("gfx\\interface\\eyr\\eyr_btn_check_false.bmp", 0, -1), name(nameKey), colour(boxColour) {
  // A toggle: it stays down (the curve shown) until clicked again.
  autoRelease = 0;
}

void CGraphCheckBox::DrawBox(CImage* screen) {
  // Without a font the label is left out, but the box and its underline are still drawn; the
  // underline then covers only the box and the 3 pixel gap.
  CBitmapFont* font = CFontCache::GetFont("gfx\\fonts\\garamond14.bmp");
  const i32 w = GetWidth();
  const i32 h = GetHeight();
  // The boxes stand a fixed step apart, so a long name ("Ottoman Empire")
  // would run over its right neighbour's box: it is cut to its column.
  std::string label = "%000" + std::string(TextDB().GetText(name));
  // The label gets what the column leaves after the box, the gap of 3 and the gap to the
  // neighbour: a box 16 pixels wide leaves 86 - 16 - 3 - 4 = 63. The cut comes before the
  // measuring, so the underline is as long as the text really drawn.
  if (font) label = CutToFit(*font, label, CYearReportGraphPage::kBoxStep - w - 3 - kLabelGap);
  const i32 labelWidth = font ? font->GetTextWidth(label) : 0;
  if (font) font->DrawText(label, x + w + 3, y + (h / 2 - font->GetCellHeight() / 2), screen, kGraphWhite);
  if (screen) {
    screen->penColour = colour;
    // Two lines on neighbouring rows make an underline two pixels thick.
    screen->DrawLine(x, y + h + 1, x + w + 3 + labelWidth, y + h + 1);
    screen->DrawLine(x, y + h, x + w + 3 + labelWidth, y + h);
  }
  SetTarget(screen);
  Draw(0);
}

void CGraphSeries::Append(f32 value) {
  if (Count() < kCapacity) {
    values.push_back(value);
  } else {
    DebugTrace("no room for addtail in oblist\n");
  }
  // The maximum starts at 0 and Append only raises it, so a series of negative values leaves it at
  // 0.
  if (value > maximum) maximum = value;
}

// Expects the opening brace to be consumed already. Values go in through Append, behind those the
// series already holds, so the maximum and the capacity are kept up as they are for sampled years.
int CGraphSeries::Read(CStatementReader& reader) {
  CTokenizer& tokens = reader.Tokenizer();
  for (;;) {
    if (!tokens.Next()) return reader.EndOfInput();
    const CToken& token = tokens.Current();
    if (token.id == tok::kClose) return 0;
    // A nested block is skipped whole, so its numbers do not join the curve and its closing brace
    // is not taken for the end of this one.
    if (token.id == tok::kOpen) {
      if (reader.SkipBlock() == -1) return -1;
      continue;
    }
    if (token.id != tok::kNumber && token.id != tok::kFloat) continue;
    // A damaged save may hold anything: only finite values join the curve.
    const f32 value = std::strtof(std::string(token.Text()).c_str(), nullptr);
    // An infinite value would become the maximum and bring the page's scale down to 0, pressing
    // the curves onto the base line.
    if (std::isfinite(value)) Append(value);
  }
}

CListNode* CGraphSeries::WriteValues() const {
  auto* list = new CListNode;
  for (const f32 value : values) list->Add(new CFloatNode(value));
  return list;
}

void CGraphSeries::DrawSeries(CImage* screen, i32 first, i32 last, f32 scale) const {
  last = std::min(last, Count() - 1);
  // A line needs two values. This also keeps the division below from dividing by zero, and holding
  // last to the series keeps the read of value i + 1 inside the vector.
  if (last - first < 1 || !screen || first < 0) return;
  screen->penColour = colour;
  // The values 0 to 10 make ten steps of 52 pixels, from x 105 to 625.
  const f32 step = static_cast<f32>(kCurveWidth) / static_cast<f32>(last - first);
  f32 px = static_cast<f32>(xOrigin);
  i32 previousX = static_cast<i32>(px);
  for (i32 i = first; i < last; ++i) {
    // The position is summed as a float and cut to a pixel only for drawing. With seven steps of
    // about 74.3, adding whole pixels would end at 518 instead of 520.
    px += step;
    const i32 currentX = static_cast<i32>(px);
    const i32 y1 = PlotRow(baseY, plotHeight, scale, values[static_cast<std::size_t>(i)]);
    const i32 y2 = PlotRow(baseY, plotHeight, scale, values[static_cast<std::size_t>(i) + 1]);
    screen->DrawSmoothLine(previousX, y1, currentX, y2);
    previousX = currentX;
  }
}

// --- graph page -------------------------------------------------------------

CYearReportGraphPage::CYearReportGraphPage(std::string_view titleText)
    : CYearReportPage(titleText),
      verticalAxis_(std::make_unique<CSurfaceImage>("gfx\\interface\\eyr\\eyr_graph_vline.bmp")),
      horizontalAxis_(std::make_unique<CSurfaceImage>("gfx\\interface\\eyr\\eyr_graph_hline.bmp")) {
  verticalAxis_->SetPosition(kAxisX, kPlotTop);
  horizontalAxis_->SetPosition(kAxisX, kBaseY);
}

CYearReportGraphPage::~CYearReportGraphPage() = default;

void CYearReportGraphPage::AddSeries(std::unique_ptr<CGraphSeries> series) {
  // Down means checked, so a new series shows its curve until the player clicks its box.
  series->SetDown();
  series_.push_back(std::move(series));
}

// An index beyond the end appends. Series are held by pointer, so pointers from FindSeries stay
// good when an insertion shifts the list.
void CYearReportGraphPage::InsertSeries(std::size_t index, std::unique_ptr<CGraphSeries> series) {
  series->SetDown();
  series_.insert(series_.begin() + static_cast<std::ptrdiff_t>(std::min(index, series_.size())), std::move(series));
}

CGraphSeries* CYearReportGraphPage::FindSeries(std::string_view name) const {
  for (const auto& series : series_) {
    if (series->name == name) return series.get();
  }
  return nullptr;
}

std::string CYearReportGraphPage::FormatValue(i32 value) const {
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

int CYearReportGraphPage::HandleEvent(CQZEvent& event) {
  for (auto& series : series_) {
    // The first box with a nonzero answer ends the search; the boxes after it do not see the
    // event.
    if (const int answer = series->HandleEvent(event)) return answer;
  }
  return 0;
}

// The base page reads past its saved block and fills nothing; a page that wants its values back
// overrides this, as CCountryGraphPage does.
int CYearReportGraphPage::Read(CStatementReader& reader) { return reader.SkipBlock(); }

void CYearReportGraphPage::LayOutBoxes() {
  i32 boxX = kFirstBoxX;
  i32 boxY = kFirstBoxY;
  top = 0.0f;
  lastIndex = -1;
  for (auto& series : series_) {
    // Every curve ends at the last series' last year: a country that lost
    // its rank (and stopped growing) cuts the others short when it is last.
    lastIndex = series->Count() - 1;
    // Hidden series count as well, so hiding a curve does not change the scale of the others.
    top = std::max(top, series->maximum);
    if (boxX > kLastBoxX) {
      boxX = kFirstBoxX;
      boxY += kBoxRowStep;
    }
    series->xOrigin = kFirstBoxX + 3;
    series->baseY = kBaseY;
    // The height comes from the axis picture, as the scale in DrawPage does, so the largest value
    // lands exactly on the highest row PlotRow allows.
    series->plotHeight = verticalAxis_->GetHeight();
    series->SetPosition(boxX, boxY);
    boxX += kBoxStep;
  }
  top = std::max(top, GetMinimumTop());
  // A graph of nothing but zeros still needs a scale.
  if (!(top > 0.0f)) top = 1.0f;
}

void CYearReportGraphPage::DrawPage(CImage* target) {
  const i32 year = CurrentGameDate().year;
  // The first series sets the start: with 8 values in the year 1500 the graph begins in 1492.
  // DrawLabels reads this later.
  startYear = series_.empty() ? 1492 : year - series_.front()->Count();
  CYearReportPage::DrawPage(target);
  LayOutBoxes();
  CImage* screen = GetScreenImage();
  // LayOutBoxes leaves top above zero, so this division must stay after it.
  const f32 scale = static_cast<f32>(verticalAxis_->GetHeight()) / top;
  for (auto& series : series_) {
    // An unchecked series loses only its curve; its box is still drawn, so it can be switched on
    // again.
    if (series->IsChecked()) series->DrawSeries(screen, 0, lastIndex, scale);
    series->DrawBox(screen);
  }
  horizontalAxis_->SetTarget(target);
  horizontalAxis_->Draw(0);
  verticalAxis_->SetTarget(target);
  verticalAxis_->Draw(0);
  DrawLabels(screen);
}

void CYearReportGraphPage::DrawLabels(CImage* screen) {
  // Cleared before the font test, so that a draw without labels does not leave the rows of the one
  // before.
  valueLabelRows.clear();
  CBitmapFont* font = CFontCache::GetFont("gfx\\fonts\\arial10.bmp");
  if (!font) return;
  const i32 year = CurrentGameDate().year;
  std::vector<std::string> shown;
  for (i32 i = 0; i < 5; ++i) {
    // The labels run from top down to a fifth of it, cut to whole numbers. A top of 50 gives 50,
    // 40, 30, 20, 10; a top of 2 gives 2, 1, 1, 0, 0, of which only the first 2, 1 and 0 are
    // drawn, in their own rows.
    const std::string text = FormatValue(static_cast<i32>((5 - i) * static_cast<double>(top) * 0.2));
    if (std::find(shown.begin(), shown.end(), text) == shown.end()) {
      shown.push_back(text);
      valueLabelRows.push_back(kValueLabelY[static_cast<std::size_t>(i)]);
      font->DrawText(text, kAxisX - font->GetTextWidth(text), kValueLabelY[static_cast<std::size_t>(i)], screen,
                     kGraphWhite);
    }
    char yearText[32];
    // The labels stand at fifths of the span and stop at four fifths: from 1492 to 1502 they read
    // 1492, 1494, 1496, 1498 and 1500.
    const i32 labelYear = static_cast<i32>((year - startYear) * i * 0.2 + startYear);
    std::snprintf(yearText, sizeof yearText, "%%000%d", labelYear);
    font->DrawTextCentred(yearText, kYearLabelX[static_cast<std::size_t>(i)], kYearLabelY, screen, kGraphWhite);
  }
}

CValueNode* CYearReportGraphPage::Write() const {
  auto* list = new CListNode;
  // A series without a sample says nothing, and a load makes none for it:
  // writing it would make a reloaded game save other bytes.
  for (const auto& series : series_) {
    if (series->Count() == 0) continue;
    list->Add(new CValuePair(new CIdentifierNode(std::string_view(series->name)), series->WriteValues()));
  }
  return list;
}

int CYearReportGraphPage::ReadSeriesBlock(CStatementReader& reader, std::string (*nameOf)(const char* key),
                                          const char* complaint) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next != 1) return next;
    const u32 keyId = reader.KeyId();
    // Numbers and punctuation name no series; keywords and words do.
    if (keyId < 10 || (keyId >= tok::kNumber && keyId != tok::kString)) {
      if (reader.ValueIsBlock() && reader.SkipValue() == -1) return -1;
      continue;
    }
    const std::string name = nameOf(std::string(reader.Key().Text()).c_str());
    CGraphSeries* series = name.empty() ? nullptr : SeriesToRead(name);
    if (name.empty()) reader.Error(complaint);
    if (!reader.ValueIsBlock()) continue;
    // The block is consumed whether a series wants it or not; otherwise the next statement would
    // be read from the middle of its numbers.
    const int result = series ? series->Read(reader) : reader.SkipValue();
    if (result == -1) return -1;
  }
}

// --- country graph page -----------------------------------------------------

namespace {

std::string CanonicalTag(const char* key) {
  // Going through the id and back gives the spelling the series are named by, so that FindSeries
  // can match it. Id 0 counts as no country and gives an empty name.
  const u32 id = TagToCountryId(key);
  return id == 0 ? std::string() : std::string(CountryIdToTag(id));
}

}  // namespace

namespace {

u16 CountrySeriesColour(u32 id) {
  const u32 rgb = GetCountryColor(id);
  // The lowest byte is passed first: 0x332211 is split into 0x11, 0x22 and 0x33.
  return RgbTo16(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                 static_cast<int>((rgb >> 16) & 0xFF));
}

}  // namespace

CCountryGraphPage::CCountryGraphPage(std::string_view titleText) : CYearReportGraphPage(titleText) {
  // Walking the ids upwards puts the series in id order, which SeriesToRead needs to find the
  // place of one it adds.
  for (u32 id = 0; id < kCountrySlots; ++id) {
    const CCountry* country = GetCountry(id);
    if (!country || !country->IsMajor()) continue;
    AddSeries(std::make_unique<CGraphSeries>(CountryIdToTag(id), CountrySeriesColour(id)));
  }
}

CGraphSeries* CCountryGraphPage::SeriesToRead(const std::string& name) {
  if (CGraphSeries* found = FindSeries(name)) return found;
  const u32 id = TagToCountryId(name.c_str());
  if (id == 0) return nullptr;
  std::size_t at = 0;
  // Stops at the first series with a higher id: with the ids 3, 8 and 12 present, 9 goes in at
  // index 2, before 12.
  while (at < static_cast<std::size_t>(SeriesCount()) && TagToCountryId(Series(static_cast<i32>(at)).name.c_str()) < id) {
    ++at;
  }
  InsertSeries(at, std::make_unique<CGraphSeries>(CountryIdToTag(id), CountrySeriesColour(id)));
  return FindSeries(name);
}

int CCountryGraphPage::Read(CStatementReader& reader) {
  return ReadSeriesBlock(reader, &CanonicalTag, "unknown country tag");
}

void CCountryGraphPage::SampleYear() {
  for (u32 id = 0; id < kCountrySlots; ++id) {
    CCountry* country = GetCountry(id);
    // A country that is no major this year gets no value, so its series stops growing while the
    // others go on.
    if (!country || !country->IsMajor()) continue;
    CGraphSeries* series = FindSeries(CountryIdToTag(id));
    if (series) series->Append(GetCountryValue(*country));
  }
}

}  // namespace qz

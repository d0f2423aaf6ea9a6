#pragma once
// The graph pages of the year report book: one curve per series over the
// years of the game, a check box with each series' coloured name under the
// plot that shows or hides its curve, five value labels up the side and
// five year labels along the foot. CCountryGraphPage has a series per major
// country and samples their values itself once a year.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "reports/yearreport/YearReportPage.h"
#include "ui/toolkit/PictureButton.h"

namespace qz {

class CCountry;
class CListNode;

// The check box under a graph: down while its curve shows; a click toggles
// it.
class CGraphCheckBox : public CPictureButton {
 public:
  CGraphCheckBox(std::string_view nameKey, u16 boxColour);

  // The label (the text of the name key), its underline in the box's
  // colour, then the box.
  void DrawBox(CImage* screen);
  bool IsChecked() const { return IsDown(); }

  std::string name;
  u16 colour = 0;
};

class CGraphSeries : public CGraphCheckBox {
 public:
  static constexpr i32 kCapacity = 301;

  CGraphSeries(std::string_view nameKey, u16 boxColour) : CGraphCheckBox(nameKey, boxColour) {}

  // Appends a value while there is room (a full series traces and drops
  // it); the maximum follows every value, dropped or kept.
  void Append(f32 value);
  // The values after the block's "{" up to its "}": numbers, commas
  // optional. 0, or -1 when the input ends.
  int Read(CStatementReader& reader);
  CListNode* WriteValues() const;
  // The curve from value first to value last across 520 pixels.
  void DrawSeries(CImage* screen, i32 first, i32 last, f32 scale) const;

  i32 Count() const { return static_cast<i32>(values.size()); }

  std::vector<f32> values;
  i32 xOrigin = 105;
  i32 baseY = 377;
  // The plot's height above the base line; points are held inside it.
  i32 plotHeight = 0;
  f32 maximum = 0.0f;
};

class CYearReportGraphPage : public CYearReportPage {
 public:
  static constexpr i32 kFirstBoxX = 102;
  static constexpr i32 kFirstBoxY = 405;
  static constexpr i32 kBoxStep = 86;
  static constexpr i32 kBoxRowStep = 20;

  explicit CYearReportGraphPage(std::string_view title);
  ~CYearReportGraphPage() override;

  int HandleEvent(CQZEvent& event) override;
  int Read(CStatementReader& reader) override;
  void DrawPage(CImage* target) override;
  CValueNode* Write() const override;
  virtual void AddSeries(std::unique_ptr<CGraphSeries> series);
  // A value label's text: the number alone, drawn in the labels' white.
  virtual std::string FormatValue(i32 value) const;
  virtual f32 GetMinimumTop() const { return 0.0f; }

  CGraphSeries* FindSeries(std::string_view name) const;
  i32 SeriesCount() const { return static_cast<i32>(series_.size()); }
  CGraphSeries& Series(i32 index) const { return *series_[static_cast<std::size_t>(index)]; }

  // The layout the last Draw worked out, for tests: the first year shown
  // and the largest value.
  i32 startYear = 1492;
  f32 top = 0.0f;
  // The last value index every curve is drawn to.
  i32 lastIndex = -1;
  // The rows of the value labels drawn (a repeated text is left out).
  std::vector<i32> valueLabelRows;

 protected:
  // Reads the page's block: each statement whose key names a series hands
  // its value to that series; others are reported with complaint (unless
  // null) and read past. 0 at the block's "}", -1 at the end of input.
  int ReadSeriesBlock(CStatementReader& reader, std::string (*nameOf)(const char* key),
                      const char* complaint);
  // The series a saved block of this name fills; null: the block is read
  // past.
  virtual CGraphSeries* SeriesToRead(const std::string& name) { return FindSeries(name); }
  // Puts a series in at the index (held to the list), set down as AddSeries
  // does.
  void InsertSeries(std::size_t index, std::unique_ptr<CGraphSeries> series);

 private:
  void LayOutBoxes();
  void DrawLabels(CImage* screen);

  std::vector<std::unique_ptr<CGraphSeries>> series_;
  std::unique_ptr<CSurfaceImage> verticalAxis_;
  std::unique_ptr<CSurfaceImage> horizontalAxis_;
};

class CCountryGraphPage : public CYearReportGraphPage {
 public:
  // One series per existing major country, named by its tag and coloured
  // as its map colour.
  explicit CCountryGraphPage(std::string_view title);

  int Read(CStatementReader& reader) override;
  void SampleYear() override;
  virtual f32 GetCountryValue(CCountry&) const { return 0.0f; }

 protected:
  // A saved series of a country that is no major now (annexed since) keeps
  // its years: it is made again in its place by country id.
  CGraphSeries* SeriesToRead(const std::string& name) override;
};

// The title a page shows: the text of its key.
std::string YearReportText(const char* key);

}  // namespace qz

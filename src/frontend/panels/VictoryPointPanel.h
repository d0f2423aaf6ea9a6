#pragma once
// CVictoryPointPanel: the table of the winner and loser screens. It takes a
// copy of every real country's victory points when the game ends and shows
// the seven best on one of five pages (military, resources, diplomacy,
// missions, total), with shields, names, who played them, and the points as
// numbers and bars. When the local country is not among the seven it stands
// in an eighth row at the bottom. A deathmatch or mission game shows the
// total page alone, ranked by provinces held or by mission progress.
#include <array>
#include <memory>
#include <string>

#include "core/Types.h"
#include "platform/drawables/Drawable.h"

namespace qz {

class CPictureButton;
class CProgressBar;
class CRadioGroup;

inline constexpr u32 kPanelCountrySlots = 99;
inline constexpr int kPanelCategories = 7;
inline constexpr int kPanelRows = 8;
inline constexpr int kPanelRankedRows = 7;
inline constexpr int kPanelPages = 5;
inline constexpr int kPanelMaxColumns = 3;

namespace vp_page {
inline constexpr i32 kMilitary = 0;
inline constexpr i32 kResources = 1;
inline constexpr i32 kDiplomacy = 2;
inline constexpr i32 kMissions = 3;
inline constexpr i32 kTotal = 4;
}  // namespace vp_page

// What the panel keeps of one country when the game ends.
struct VictoryPointCopy {
  bool present = false;
  // In the order economy, peace, battles, diplomacy, establishment,
  // discoveries, missions.
  std::array<f32, kPanelCategories> points{};
  std::string shieldFile;
  i32 provinceCount = 0;
  i32 missionProgress = 0;
  // The player who played it, taken while the game's session still names
  // them; empty for a computer country.
  std::string player;
};
using VictoryPointCopies = std::array<VictoryPointCopy, kPanelCountrySlots>;

// Every existing real country of the running game.
VictoryPointCopies CopyVictoryPoints();

struct VictoryPointRow {
  u32 countryId = 0;  // 0: an empty row
  f32 value = 0;
};

struct VictoryPointPage {
  std::array<VictoryPointRow, kPanelRows> rows{};
  bool localListed = false;
  int columnCount = 1;
  std::array<const char*, kPanelMaxColumns> headerKeys{};
};

// The page's ranking: the seven best present countries (higher value
// first, equal values in id order), then the local country in row 8 when
// it is present and not among them.
VictoryPointPage RankVictoryPoints(const VictoryPointCopies& copies, i32 page, u32 gameType, u32 localCountry);
// The value of a country in a column of the page, as drawn.
i32 ColumnValue(const VictoryPointCopy& copy, i32 page, u32 gameType, int column);
// A bar's filling: value × 100 / maximum, held to 0..100; the maximum is at
// least 1.
i32 BarPercentage(i32 value, i32 columnMaximum);

class CVictoryPointPanel : public CDrawable {
 public:
  static constexpr i32 kShieldX = 54;
  static constexpr i32 kFirstRowY = 79;
  static constexpr i32 kRowStep = 60;
  static constexpr i32 kNameX = 118;

  // The panel of the local country over the running game's countries.
  explicit CVictoryPointPanel(u32 localCountry);
  CVictoryPointPanel(u32 localCountry, VictoryPointCopies copies, u32 gameType);
  ~CVictoryPointPanel() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;

  void BuildPage();
  // The bar x positions of the page's columns.
  i32 BarX(int column) const;
  i32 ColumnMaximum(int column) const;
  // The line under a country's name: who played it, or the text of
  // "AICONTROLL" for the computer.
  const char* PlayerLine(u32 countryId) const;

  u32 localCountry;
  u32 gameType;
  VictoryPointCopies copies;
  i32 page = vp_page::kTotal;
  std::unique_ptr<CRadioGroup> pageButtons;
  VictoryPointPage shown;
  std::array<std::unique_ptr<CPictureButton>, kPanelRows> shields;
  std::unique_ptr<CProgressBar> bars;

 private:
  void MakePageButtons();
  void DrawRow(int row);
  void DrawHeaders();
  void DrawBars(int row);
};

}  // namespace qz

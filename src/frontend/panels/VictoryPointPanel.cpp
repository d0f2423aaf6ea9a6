#include "frontend/panels/VictoryPointPanel.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/events/Event.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/object/VictoryPoints.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "frontend/net/PlayerNames.h"
#include "frontend/screens/FrontEndScreen.h"
#include "game/GameGlobals.h"
#include "platform/drawables/ProgressBar.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "ui/toolkit/CaptionWriter.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/RadioGroup.h"

namespace qz {
namespace {

constexpr const char* kVpBigFont = "gfx\\fonts\\garamond20bold.bmp";
constexpr const char* kVpSmallFont = "gfx\\fonts\\garamond14bold.bmp";
constexpr i32 kVpPageButtonY = 33;
constexpr i32 kVpPageButtonX[kPanelPages] = {256, 352, 448, 544, 640};
constexpr const char* kVpPageCaptions[kPanelPages] = {"FINVP_MILITARY", "FINVP_RESOURCE", "FINVP_DIPLOMACY",
                                                      "FINVP_MISSION", "FINVP_TOTAL"};

struct VpPageColumns {
  int count;
  std::array<const char*, kPanelMaxColumns> keys;
  std::array<int, kPanelMaxColumns> categories;  // -1: the page's own value
};

constexpr VpPageColumns kVpColumns[kPanelPages] = {
    {2, {"VP_PEACE", "VP_BATTLE", nullptr}, {kVpPeace, kVpBattle, -1}},
    {3, {"VP_ECONOMY", "VP_DISCOVERIES", "VP_ESTABLISHMENT"}, {kVpEconomy, kVpDiscovery, kVpEstablishment}},
    {1, {"VP_DIPLOMACY", nullptr, nullptr}, {kVpDiplomacy, -1, -1}},
    {1, {"VP_MISSION", nullptr, nullptr}, {kVpMission, -1, -1}},
    {1, {nullptr, nullptr, nullptr}, {-1, -1, -1}},
};

u32 VpWidthFor(int columns) {
  if (columns == 2) return 156;
  if (columns == 3) return 104;
  return 346;
}

u16 VpGold() { return RgbTo16(255, 189, 0); }

i32 ValidPage(i32 page) { return page < 0 || page >= kPanelPages ? vp_page::kTotal : page; }

f32 RowValue(const VictoryPointCopy& copy, i32 page, u32 gameType) {
  const auto& p = copy.points;
  switch (ValidPage(page)) {
    case vp_page::kMilitary: return p[kVpPeace] + p[kVpBattle];
    case vp_page::kResources: return p[kVpEconomy] + p[kVpDiscovery] + p[kVpEstablishment];
    case vp_page::kDiplomacy: return p[kVpDiplomacy];
    case vp_page::kMissions: return p[kVpMission];
    default: break;
  }
  if (gameType == game_type::kScenarioMissions) return static_cast<f32>(copy.missionProgress);
  if (gameType == game_type::kDeathmatch) return static_cast<f32>(copy.provinceCount);
  f32 sum = 0;
  for (const f32 v : p) sum += v;
  return sum;
}

}  // namespace

VictoryPointCopies CopyVictoryPoints() {
  VictoryPointCopies copies{};
  for (u32 id = 0; id < kPanelCountrySlots; ++id) {
    const CCountry* country = GetCountry(id);
    if (!country || !IsRealCountry(id)) continue;
    VictoryPointCopy& copy = copies[id];
    copy.present = true;
    for (int c = 0; c < kPanelCategories; ++c) copy.points[static_cast<std::size_t>(c)] = country->baseVictoryPoints.Total(static_cast<u32>(c));
    copy.shieldFile = std::string("GFX\\map\\shields\\shield_") + CountryIdToTag(id) + ".bmp";
    copy.provinceCount = country->provinceCounter;
    copy.missionProgress = static_cast<i32>(country->missionPercentage);
    // Every machine names every player of a network game, not only its own.
    copy.player = GetPlayerNameForCountry(id);
  }
  return copies;
}

VictoryPointPage RankVictoryPoints(const VictoryPointCopies& copies, i32 page, u32 gameType, u32 localCountry) {
  page = ValidPage(page);
  std::vector<VictoryPointRow> ranked;
  for (u32 id = 0; id < kPanelCountrySlots; ++id) {
    if (copies[id].present) ranked.push_back({id, RowValue(copies[id], page, gameType)});
  }
  // Ids go in ascending, so a stable sort keeps equal values in id order.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const VictoryPointRow& a, const VictoryPointRow& b) { return a.value > b.value; });
  VictoryPointPage result;
  const std::size_t listed = std::min<std::size_t>(ranked.size(), kPanelRankedRows);
  for (std::size_t i = 0; i < listed; ++i) {
    result.rows[i] = ranked[i];
    if (ranked[i].countryId == localCountry) result.localListed = true;
  }
  if (!result.localListed && localCountry < kPanelCountrySlots && copies[localCountry].present) {
    result.rows[kPanelRankedRows] = {localCountry, RowValue(copies[localCountry], page, gameType)};
  }
  const VpPageColumns& columns = kVpColumns[page];
  result.columnCount = columns.count;
  result.headerKeys = columns.keys;
  return result;
}

i32 ColumnValue(const VictoryPointCopy& copy, i32 page, u32 gameType, int column) {
  page = ValidPage(page);
  if (column < 0 || column >= kPanelMaxColumns) return 0;
  const int category = kVpColumns[page].categories[static_cast<std::size_t>(column)];
  if (category < 0) return static_cast<i32>(RowValue(copy, page, gameType));
  return static_cast<i32>(copy.points[static_cast<std::size_t>(category)]);
}

i32 BarPercentage(i32 value, i32 columnMaximum) {
  const i64 maximum = std::max<i32>(columnMaximum, 1);
  return static_cast<i32>(std::clamp<i64>(static_cast<i64>(value) * 100 / maximum, 0, 100));
}

const char* CVictoryPointPanel::PlayerLine(u32 countryId) const {
  if (countryId < kPanelCountrySlots && !copies[countryId].player.empty()) return copies[countryId].player.c_str();
  if (countryId == localCountry && SettingsFile()) return SettingsFile()->PlayerName();
  return TextDB().GetText("AICONTROLL");
}

CVictoryPointPanel::CVictoryPointPanel(u32 local) : CVictoryPointPanel(local, CopyVictoryPoints(), GameType()) {}

CVictoryPointPanel::CVictoryPointPanel(u32 local, VictoryPointCopies taken, u32 type)
    : localCountry(local), gameType(type), copies(std::move(taken)) {
  if (gameType != game_type::kDeathmatch && gameType != game_type::kScenarioMissions) MakePageButtons();
  BuildPage();
  // The points are taken: the game that made them is over, and so is its
  // network session.
  if (CNetSession* session = NetSession()) session->CloseAfterLastPackets();
}

CVictoryPointPanel::~CVictoryPointPanel() = default;

void CVictoryPointPanel::MakePageButtons() {
  pageButtons = std::make_unique<CRadioGroup>();
  pageButtons->SetSurface(GetScreenImage());
  CBitmapFont* font = CFontCache::GetFont(kVpSmallFont);
  for (int i = 0; i < kPanelPages; ++i) {
    const char* file = i == vp_page::kTotal ? "GFX\\interface\\frontend\\btn_radio_flik_2.bmp"
                                            : "GFX\\interface\\frontend\\btn_radio_flik.bmp";
    CRadioButton* button = pageButtons->AddButton(file, i);
    button->MakePrivateImage();
    DrawButtonCaption(kVpPageCaptions[i], *button, font);
    button->homeX = kVpPageButtonX[i];
    button->homeY = kVpPageButtonY;
    button->SetPosition(button->homeX, button->homeY);
  }
  pageButtons->Select(vp_page::kTotal);
}

void CVictoryPointPanel::BuildPage() {
  shown = RankVictoryPoints(copies, page, gameType, localCountry);
  bars = std::make_unique<CProgressBar>(100, VpWidthFor(shown.columnCount), 26, 101, 0);
  CPalette* palette = GetPalette("shield palette.bmp");
  for (int r = 0; r < kPanelRows; ++r) {
    auto& shield = shields[static_cast<std::size_t>(r)];
    shield.reset();
    const u32 id = shown.rows[static_cast<std::size_t>(r)].countryId;
    if (id == 0 || copies[id].shieldFile.empty()) continue;
    auto button = std::make_unique<CPictureButton>(copies[id].shieldFile, static_cast<i32>(id), -1);
    // A missing shield file leaves the row without a shield.
    if (button->GetWidth() <= 0) continue;
    if (palette) button->SetPalette(palette);
    button->SetPosition(kShieldX, kFirstRowY + kRowStep * r);
    shield = std::move(button);
  }
}

int CVictoryPointPanel::HandleEvent(CQZEvent& event) {
  if (!pageButtons) return kNotConsumed;
  if (pageButtons->HandleEvent(event) == kNotConsumed) return kNotConsumed;
  const i32 selected = static_cast<i32>(pageButtons->selectedId);
  if (selected != page && selected >= 0 && selected < kPanelPages) {
    page = selected;
    BuildPage();
  }
  return kNotConsumed;
}

i32 CVictoryPointPanel::BarX(int column) const {
  if (column == 0) return 284;
  if (shown.columnCount == 2) return 460;
  return column == 1 ? 408 : 532;
}

i32 CVictoryPointPanel::ColumnMaximum(int column) const {
  i32 maximum = 1;
  for (const VictoryPointRow& row : shown.rows) {
    if (row.countryId == 0) continue;
    maximum = std::max(maximum, ColumnValue(copies[row.countryId], page, gameType, column));
  }
  return maximum;
}

void CVictoryPointPanel::DrawHeaders() {
  CImage* screen = GetScreenImage();
  CBitmapFont* font = CFontCache::GetFont(kVpSmallFont);
  if (!screen || !font) return;
  font->DrawTextShadow(TextDB().GetText("VP_COUNTRY"), kNameX, 70, screen, VpGold());
  const i32 two[] = {284, 457};
  const i32 three[] = {284, 408, 532};
  for (int c = 0; c < shown.columnCount; ++c) {
    // The total page's one column goes without a header.
    const char* key = shown.headerKeys[static_cast<std::size_t>(c)];
    if (!key) continue;
    const i32 x = shown.columnCount == 3 ? three[c] : shown.columnCount == 2 ? two[c] : 284;
    font->DrawTextShadow(TextDB().GetText(key), x, 68, screen, VpGold());
  }
}

void CVictoryPointPanel::DrawBars(int row) {
  const u32 id = shown.rows[static_cast<std::size_t>(row)].countryId;
  bars->target = GetScreenImage();
  for (int c = 0; c < shown.columnCount; ++c) {
    const i32 value = ColumnValue(copies[id], page, gameType, c);
    bars->SetPosition(BarX(c), 94 + kRowStep * row);
    bars->value = value;
    bars->percentage = BarPercentage(value, ColumnMaximum(c));
    bars->Draw(0);
  }
}

void CVictoryPointPanel::DrawRow(int row) {
  const VictoryPointRow& entry = shown.rows[static_cast<std::size_t>(row)];
  if (entry.countryId == 0) return;
  if (auto& shield = shields[static_cast<std::size_t>(row)]) shield->Draw(0);
  CImage* screen = GetScreenImage();
  CBitmapFont* big = CFontCache::GetFont(kVpBigFont);
  CBitmapFont* small = CFontCache::GetFont(kVpSmallFont);
  const i32 offset = kRowStep * row;
  if (screen && big) {
    big->DrawTextShadow(CountryDisplayName(entry.countryId), kNameX, 88 + offset, screen, VpGold());
    char number[24];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(entry.value));
    big->DrawTextCentredShadow(number, 688, 102 + offset - big->GetCellHeight() / 2, screen, VpGold());
    if (small) {
      small->DrawTextShadow(PlayerLine(entry.countryId), kNameX, 88 + offset + big->GetCellHeight(),
                            screen, 0xFFFF);
    }
  }
  DrawBars(row);
}

int CVictoryPointPanel::Draw(u32 argument) {
  if (pageButtons) {
    pageButtons->Draw(argument);
  } else if (CImage* screen = GetScreenImage()) {
    // Without page buttons a gilded rule stands above the table.
    screen->penColour = RgbTo16(188, 150, 92);
    screen->DrawLine(256, 56, 731, 55);
    screen->penColour = RgbTo16(110, 60, 10);
    screen->DrawLine(256, 55, 731, 54);
  }
  for (int r = 0; r < kPanelRows; ++r) DrawRow(r);
  DrawHeaders();
  return 0;
}

}  // namespace qz

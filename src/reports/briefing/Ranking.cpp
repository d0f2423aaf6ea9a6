#include "reports/briefing/Ranking.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "core/base/CopyUpper.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "game/GameGlobals.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Palette.h"
#include "reports/briefing/BriefingTexts.h"
#include "ui/toolkit/PictureButton.h"

namespace qz {
namespace {

constexpr f32 kEmptyPlace = -500.0f;

struct Place {
  u32 country = 0;
  f32 total = kEmptyPlace;
};

std::vector<u32> StandardRanking(u32 localCountry) {
  std::array<Place, kStandardRankingPlaces> places{};
  for (u32 id = 1; id <= kLastBriefedCountry; ++id) {
    const CCountry* country = GetCountry(id);
    if (!country || !(country->victoryPointTotal > places.back().total)) continue;
    places.back() = {id, country->victoryPointTotal};
    // Up past every smaller total: an equal one, earlier in id order, stays ahead.
    for (std::size_t i = places.size() - 1; i > 0 && places[i - 1].total < places[i].total; --i) {
      std::swap(places[i - 1], places[i]);
    }
  }
  bool localRanked = false;
  for (const Place& place : places) localRanked = localRanked || (place.country != 0 && place.country == localCountry);
  if (!localRanked && localCountry != 0 && GetCountry(localCountry)) {
    places.back() = {localCountry, GetCountry(localCountry)->victoryPointTotal};
  }
  std::vector<u32> ranking;
  for (const Place& place : places) {
    if (place.country != 0) ranking.push_back(place.country);
  }
  return ranking;
}

std::vector<u32> Competitors(std::size_t limit) {
  std::vector<u32> ids;
  for (u32 id = 1; id <= kLastBriefedCountry && ids.size() < limit; ++id) {
    const CCountry* country = GetCountry(id);
    if (country && country->major) ids.push_back(id);
  }
  return ids;
}

f32 Progress(u32 id) {
  const CCountry* country = GetCountry(id);
  return country ? country->missionPercentage : 0.0f;
}

std::vector<u32> MissionRanking() {
  std::vector<u32> ids = Competitors(kMissionRankingPlaces);
  for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
    for (std::size_t j = i + 1; j < ids.size(); ++j) {
      if (Progress(ids[j]) > Progress(ids[i])) std::swap(ids[i], ids[j]);
    }
  }
  return ids;
}

std::string UpperName(u32 id) {
  char upper[256];
  CopyUpper(CountryDisplayName(id), upper, sizeof upper);
  return upper;
}

}  // namespace

std::vector<u32> BuildRanking(u32 gameType, u32 localCountry) {
  switch (gameType) {
    case game_type::kDeathmatch:
      return Competitors(kLastBriefedCountry);
    case game_type::kScenarioMissions:
      return MissionRanking();
    default:
      return StandardRanking(localCountry);
  }
}

CRankingRow::CRankingRow(u32 country, CImageBase* surface)
    : country_(country),
      shield_(std::make_unique<CPictureButton>(GetShieldFileName(country), 0, -1)),
      surface_(surface) {
  if (CPalette* palette = GetPalette("shield palette.bmp")) shield_->SetPalette(palette);
  SetTarget(surface);
}

CRankingRow::~CRankingRow() = default;

int CRankingRow::Draw(u32 argument) {
  shield_->SetTarget(surface_);
  shield_->SetPosition(x + kShieldX, y);
  shield_->Draw(argument);
  CBitmapFont* large = CFontCache::GetFont(kBriefingLargeFont);
  CBitmapFont* bold = CFontCache::GetFont(kBriefingBoldFont);
  const CCountry* country = GetCountry(country_);
  if (!surface_ || !large || !bold || !country) return 0;
  const u16 white = RgbTo16(255, 255, 255);
  const std::string name = UpperName(country_);
  switch (GameType()) {
    case game_type::kDeathmatch:
      large->DrawTextShadow(std::to_string(country->provinceCounter), x + 72, y + 7, surface_, white);
      bold->DrawTextShadow(name, x + 136, y + 9, surface_, white);
      break;
    case game_type::kScenarioMissions:
      large->DrawTextShadow(std::to_string(std::lround(country->missionPercentage)) + "\\%", x + 72, y + 7, surface_,
                            white);
      bold->DrawTextShadow(name, x + 136, y + 3, surface_, white);
      bold->DrawTextShadow(country->GetKeyText(), x + 136, y + 3 + bold->GetCellHeight(), surface_,
                           RgbTo16(255, 189, 0));
      break;
    default:
      large->DrawTextShadow(std::to_string(std::lround(country->victoryPointTotal)), x + 72, y + 7, surface_, white);
      bold->DrawTextShadow(name, x + 136, y + 9, surface_, white);
      break;
  }
  return 0;
}

}  // namespace qz

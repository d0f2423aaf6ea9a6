#include "windows/combat/BattleWindows.h"

#include <algorithm>
#include <string>

#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "military/combat/Combat.h"
#include "military/combat/CombatSide.h"
#include "military/units/Unit.h"
#include "military/units/UnitStack.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteSet.h"
#include "ui/screen/MainInterface.h"
#include "windows/WindowSupport.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"

namespace qz {
namespace {

constexpr i32 kShipTicksPerFrame = 10;
constexpr i32 kPuffTicksPerFrame = 2;

void DrawCounts(i32 column, i32 top, const std::array<i32, 3>& counts) {
  CBitmapFont* font = RegularFont();
  CImage* screen = GetScreenImage();
  if (!font || !screen) return;
  for (std::size_t row = 0; row < 3; ++row) {
    font->DrawTextCentred(std::to_string(counts[row]), column, top + BattleWindow::kCountRowY[row], screen, ValueColour());
  }
}

// The caption: a heading over the province where the first selected unit
// stands.
void Caption(CMainInterface& ui, const char* heading) {
  const CUnit* first = CTypedPtrList<CUnit>::ValueOf(ui.Selection().Units().GetFirst());
  const CProvince* where = first ? ProvinceById(first->GetLocation()) : nullptr;
  ui.SetWindowCaption(KeyText(heading), where ? where->GetName() : "");
}

}  // namespace

// --- land -------------------------------------------------------------------------------

CLandBattleWindow::CLandBattleWindow(CMainInterface& owner) : BattleWindow(owner, kBackground) {}

void CLandBattleWindow::OnOpen() {
  BattleWindow::OnOpen();
  ClearProvinceSelection();
  SetMapDirty();
  Caption(Owner(), "HEAD_LAN");
}

int CLandBattleWindow::Draw(u32 argument) {
  ClearDrawnFigures();
  BattleWindow::Draw(argument);
  if (hidden || x < 0) return 0;
  DrawPhaseRow();
  const CCombat* combat = CombatOfShownUnit();
  if (!combat) return 0;
  if (combat->Kind() != combat_kind::kAssault) DrawUnitFigures(combat->Defender().units, x + 88, y + 81);
  DrawUnitFigures(combat->Attacker().units, x + 84, y + 98);
  return 0;
}

void CLandBattleWindow::DrawArmCounts(const CCombatSide& side, i32 column) {
  DrawCounts(column, y, {side.units.TotalInfantry(), side.units.TotalCavalry(), side.units.TotalArtillery()});
}

// --- naval ------------------------------------------------------------------------------

const std::array<CNavalBattleWindow::Place, 3> CNavalBattleWindow::kShipA = {{{40, 79}, {52, 74}, {24, 74}}};
const std::array<CNavalBattleWindow::Place, 3> CNavalBattleWindow::kShipB = {{{120, 101}, {104, 96}, {102, 103}}};
const std::array<std::array<CNavalBattleWindow::Place, 4>, 3> CNavalBattleWindow::kPuffsA = {{
    {{{60, 94}, {50, 97}, {-100, -100}, {-100, -100}}},
    {{{64, 102}, {58, 104}, {54, 105}, {-100, -100}}},
    {{{30, 99}, {42, 97}, {52, 95}, {62, 92}}},
}};
const std::array<std::array<CNavalBattleWindow::Place, 4>, 3> CNavalBattleWindow::kPuffsB = {{
    {{{94, 96}, {80, 99}, {-100, -100}, {-100, -100}}},
    {{{74, 98}, {70, 102}, {64, 105}, {-100, -100}}},
    {{{88, 100}, {80, 103}, {70, 105}, {98, 97}}},
}};

CNavalBattleWindow::CNavalBattleWindow(CMainInterface& owner) : BattleWindow(owner, kBackground) {}

CNavalBattleWindow::~CNavalBattleWindow() = default;

void CNavalBattleWindow::LoadArmPictures() {
  const char* files[3] = {"warships.bmp", "galleys.bmp", "transports.bmp"};
  for (std::size_t arm = 0; arm < 3; ++arm) {
    armPictures_[arm] = Picture((std::string("gfx\\interface\\reorganisation\\") + files[arm]).c_str());
  }
}

f32 CNavalBattleWindow::GetMoraleScale() const {
  f32 scale = 1.0f;
  const CCombat* combat = ShownCombat();
  if (!combat) return scale;
  for (const CCombatSide* side : {&combat->Attacker(), &combat->Defender()}) {
    for (u32 id : side->countries) {
      if (const CCountry* country = GetCountry(id)) scale = std::max(scale, country->GetNavalMorale());
    }
  }
  return scale;
}

// A fleet's arms lie in the other order: warships first.
void CNavalBattleWindow::DrawArmCounts(const CCombatSide& side, i32 column) {
  DrawCounts(column, y, {side.units.TotalArtillery(), side.units.TotalCavalry(), side.units.TotalInfantry()});
}

i32 CNavalBattleWindow::BuildSide(const CCombatSide& side, bool sideA) {
  std::unique_ptr<CSurfaceImage>& ship = sideA ? shipA_ : shipB_;
  ship.reset();
  CUnit* first = CTypedPtrList<CUnit>::ValueOf(side.units.Units().GetFirst());
  const CSpriteSet* figure = first ? first->GetMapSprite() : nullptr;
  if (!figure) return 0;
  // The size level the figure shows; then its look, keyed here when the map
  // has not placed the fleet yet (it still shows the placeholder).
  const i32 level = std::clamp(figure->GetKeys().level, 1, 3);
  KeyUnitFigure(*first);
  const CSprite& sprite = figure->GetSprite();
  ship = std::make_unique<CSurfaceImage>(sprite.GetFileName());
  ship->SetFrameCount(sprite.frameCount);
  ship->SetFrame(0);
  if (CPalette* palette = sprite.GetSpritePalette() ? sprite.GetSpritePalette() : sprite.GetPalette()) {
    ship->SetPalette(palette);
  }
  ship->tickAccumulator = 0;
  ship->ticksPerFrame = kShipTicksPerFrame;
  ship->finished = 0;
  const Place at = (sideA ? kShipA : kShipB)[static_cast<std::size_t>(level - 1)];
  ship->SetPosition(x + at.x, y + at.y);
  const auto& row = (sideA ? kPuffsA : kPuffsB)[static_cast<std::size_t>(level - 1)];
  for (i32 i = 0; i <= level; ++i) {
    auto puff = std::make_unique<CSurfaceImage>(sideA ? "gfx\\interface\\T-NAVY A-SMOKE D-SE.bmp"
                                                      : "gfx\\interface\\T-NAVY A-SMOKE D-NW.bmp");
    puff->SetFrameCount(sideA ? 45 : 51);
    puff->SetPalette(::qz::GetPalette("navysmoke palette.bmp"));
    puff->SetFrame(sideA ? 5 * i : 20 + 5 * i);
    puff->tickAccumulator = 0;
    puff->ticksPerFrame = kPuffTicksPerFrame;
    puff->finished = 0;
    const Place slot = row[static_cast<std::size_t>(i)];
    puff->SetPosition(x + slot.x, y + slot.y);
    puffs_.push_back(std::move(puff));
  }
  return level;
}

void CNavalBattleWindow::OnOpen() {
  BattleWindow::OnOpen();
  ClearProvinceSelection();
  SetMapDirty();
  puffs_.clear();
  shipA_.reset();
  shipB_.reset();
  if (const CCombat* combat = ShownCombat()) {
    BuildSide(combat->Attacker(), true);
    BuildSide(combat->Defender(), false);
  }
  Caption(Owner(), "HEAD_NAV");
}

int CNavalBattleWindow::HandleEvent(CQZEvent& event) {
  const CUnit* unit = ShownUnit();
  if (!unit || !unit->GetBattle()) {
    Owner().WindowForSelection();
    return kNotConsumed;
  }
  if (shipA_) shipA_->HandleEvent(event);
  if (shipB_) shipB_->HandleEvent(event);
  for (auto& puff : puffs_) puff->HandleEvent(event);
  return BattleWindow::HandleEvent(event);
}

int CNavalBattleWindow::Draw(u32 argument) {
  BattleWindow::Draw(argument);
  if (hidden || x < 0) return 0;
  DrawPhaseRow();
  if (shipA_) shipA_->Draw(0);
  for (auto& puff : puffs_) puff->Draw(0);
  if (shipB_) shipB_->Draw(0);
  return 0;
}

}  // namespace qz

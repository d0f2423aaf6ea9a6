#include "windows/combat/SiegeWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "military/combat/Combat.h"
#include "military/combat/CombatSide.h"
#include "military/combat/SiegeCombat.h"
#include "military/units/Unit.h"
#include "military/units/UnitOrderChecks.h"
#include "military/units/UnitStack.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/ButtonSet.h"
#include "ui/toolkit/UiHooks.h"
#include "windows/WindowSupport.h"
#include "world/provinces/Province.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

constexpr i32 kButtonRowY = 319;
// The carved frame round the window: a button stands inside it.
constexpr i32 kFrameWidth = 10;
constexpr i32 kAssaultSound = 9;
constexpr i32 kSiegeForceSound = 23;
constexpr i32 kCoverForceSound = 24;

struct Column {
  i32 id;
  i32 centre;
};
constexpr Column kColumns[] = {{CSiegeWindow::kCoverForce, 38}, {CSiegeWindow::kAssault, 112},
                               {CSiegeWindow::kSiegeForce, 186}};

CSiegeCombat* SiegeOf(const CProvince* province) {
  if (!province || !province->city || !province->city->IsBesieged()) return nullptr;
  CCombat* combat = AsCombat(province->city->siege);
  return combat ? combat->AsSiege() : nullptr;
}

}  // namespace

CSiegeWindow::CSiegeWindow(CMainInterface& owner) : BattleWindow(owner, kBackground) {
  level_ = Picture("gfx\\interface\\crb\\siege_levels.bmp", kLevelFrames);
  breach_ = Picture("gfx\\interface\\crb\\breach.bmp");
  ratings_ = Picture("gfx\\interface\\crb\\siege_ratings.bmp");
  blockade_ = Picture("gfx\\interface\\siege_lock.bmp");
  for (i32 id : {kSiegeForce, kCoverForce, kAssault}) {
    if (CInterfaceButton* button = owner.GetButton(id)) button->listener = this;
  }
}

CSiegeWindow::~CSiegeWindow() {
  for (i32 id : {kSiegeForce, kCoverForce, kAssault}) {
    CInterfaceButton* button = Owner().GetButton(id);
    if (button && button->listener == this) button->listener = nullptr;
  }
}

// --- the siege shown --------------------------------------------------------------------

i32 CSiegeWindow::LevelFrame(i32 level) { return std::clamp(level, 0, kLevelFrames - 1); }

const char* CSiegeWindow::LevelKey(i32 level) {
  if (level < -5) return "CRBSIEGE1";
  if (level < 0) return "CRBSIEGE2";
  if (level < 3) return "CRBSIEGE3";
  if (level < 5) return "CRBSIEGE4";
  if (level < 9) return "CRBSIEGE5";
  return "CRBSIEGE6";
}

u32 CSiegeWindow::Province() const { return Owner().siegeWindowProvince; }

CSiegeCombat* CSiegeWindow::Siege() const { return SiegeOf(ProvinceById(Province())); }

bool CSiegeWindow::PlayerBesieges() const {
  const CSiegeCombat* siege = Siege();
  if (!siege) return false;
  const std::vector<u32>& countries = siege->Attacker().countries;
  return std::find(countries.begin(), countries.end(), Owner().GetCountryId()) != countries.end();
}

// --- opening ----------------------------------------------------------------------------

void CSiegeWindow::OnOpen() {
  CMainInterface& ui = Owner();
  CUnit* first = FirstSelected();
  CCombat* combat = nullptr;
  if (!first) {
    combat = SiegeOf(SelectedProvince());
  } else {
    ui.SetSelectedObject(first);
    combat = AsCombat(first->GetSiege());
  }
  PlaceButtons();
  if (!combat) {
    ui.siegeWindowProvince = 0;
    ui.ShowWindow(kWindowEmpty);
    return;
  }
  ui.siegeWindowProvince = combat->ProvinceId();
  BattleWindow::OnOpen();
  SetShownCombat(combat);
  const CProvince* where = ProvinceById(combat->ProvinceId());
  ui.SetWindowCaption(KeyText("HEAD_SIE"), where ? where->GetName() : "");
}

// Each button centred on its column, but held inside the window's frame, so
// that a wide caption never reaches past the window.
void CSiegeWindow::PlaceButtons() {
  for (const Column& column : kColumns) {
    CInterfaceButton* button = Owner().GetButton(column.id);
    if (!button) continue;
    const i32 right = x + GetWidth() - kFrameWidth - button->GetWidth();
    const i32 left = std::max(std::min(x + column.centre - button->GetWidth() / 2, right), x + kFrameWidth);
    button->SetPosition(left, y + kButtonRowY);
    button->listener = this;
  }
}

// --- events -----------------------------------------------------------------------------

void CSiegeWindow::Enable(i32 id, bool enabled) {
  CButtonSet& buttons = Owner().Buttons();
  CInterfaceButton* button = Owner().GetButton(id);
  if (!button) return;
  if (!enabled) {
    buttons.DisableButton(id);
  } else if (button->disabled) {
    buttons.EnableButton(id);
  }
}

void CSiegeWindow::DisableAll() {
  for (i32 id : {kCoverForce, kSiegeForce, kAssault}) Enable(id, false);
}

void CSiegeWindow::RefreshButtons() {
  CMainInterface& ui = Owner();
  const CUnit* first = FirstSelected();
  Enable(kSiegeForce, first && HasAssaultStrength(*first));
  Enable(kCoverForce, first && HasSiegeStrength(*first));
  const bool assault = ui.CanAssault(ui.Selection());
  Enable(kAssault, assault);
  CInterfaceButton* button = ui.GetButton(kAssault);
  if (!button) return;
  if (assault) {
    button->SetRolloverTexts(KeyText("BUTTON_0088"), "");
  } else if (ui.Selection().LandInfantry() < 1) {
    button->SetRolloverTexts(KeyText("ASSAULT_NOINF"), "");
  }
}

int CSiegeWindow::HandleEvent(CQZEvent& event) {
  CMainInterface& ui = Owner();
  level_->HandleEvent(event);
  CSiegeCombat* siege = Siege();
  if (!siege) {
    // The city is relieved or taken.
    if (!ui.Selection().IsEmpty()) {
      ui.WindowForSelection();
    } else {
      ui.ShowWindow(kWindowOwnProvince);
    }
    return CInfoWindow::HandleEvent(event);
  }
  SetShownCombat(siege);
  if (!PlayerBesieges()) {
    DisableAll();
    return CInfoWindow::HandleEvent(event);
  }
  if (ui.Selection().IsEmpty()) return CInfoWindow::HandleEvent(event);
  if (ui.Selection().AllInOneProvince()) {
    ui.WindowForSelection();
    if (ui.GetOpenWindowId() != kWindowSiege) return kNotConsumed;
  }
  RefreshButtons();
  if (siege->Kind() == combat_kind::kAssault) {
    ui.WindowForSelection();
    if (ui.GetOpenWindowId() != kWindowSiege) return kNotConsumed;
  }
  if (const int order = ui.IssueMoveOrder(event); order != kNotConsumed) return order;
  return CInfoWindow::HandleEvent(event);
}

void CSiegeWindow::OnButton(i32 id) {
  CMainInterface& ui = Owner();
  switch (id) {
    case kAssault: {
      PlayUiEffect(kAssaultSound);
      std::vector<CObjectId> units;
      ui.Selection().ForEachUnit([&units](CUnit* unit) { units.push_back(unit->GetId()); });
      ui.OrderAssault(units);
      return;
    }
    case kSiegeForce:
    case kCoverForce: {
      PlayUiEffect(id == kSiegeForce ? kSiegeForceSound : kCoverForceSound);
      const CUnit* unit = ui.GetSelectedObject();
      if (!unit) return;
      if (id == kSiegeForce) {
        ui.RequestDetachSiegeForce(unit->GetId());
      } else {
        ui.RequestDetachCoverForce(unit->GetId());
      }
      return;
    }
    default: CInfoWindow::OnButton(id); return;
  }
}

// --- drawing ----------------------------------------------------------------------------

void CSiegeWindow::DrawArmCounts(const CCombatSide& side, i32 column) {
  CBitmapFont* font = RegularFont();
  CImage* screen = GetScreenImage();
  if (!font || !screen) return;
  const bool garrison = !side.IsAttacker();
  const u16 colour = garrison ? RgbTo16(128, 128, 128) : ValueColour();
  if (garrison) font->DrawTextCentred(KeyText("GARRISON"), column, y + 203, screen, colour);
  const i32 counts[3] = {side.units.TotalInfantry(), side.units.TotalCavalry(), side.units.TotalArtillery()};
  for (std::size_t row = 0; row < 3; ++row) {
    font->DrawTextCentred(std::to_string(counts[row]), column, y + kCountRowY[row], screen, colour);
  }
}

int CSiegeWindow::Draw(u32 argument) {
  CSiegeCombat* siege = Siege();
  if (!siege || hidden || x < 0) return 0;
  SetShownCombat(siege);
  CInfoWindow::Draw(argument);
  DrawArmPictures();
  if (!IsSiegeKind(siege->Kind())) return 0;
  level_->SetFrame(LevelFrame(siege->siegeProgress));
  level_->SetPosition(x + 20, y + 74);
  level_->Draw(0);
  ratings_->SetPosition(x + 14, y + 127);
  ratings_->Draw(0);
  DrawSide(siege->Attacker(), true);
  DrawSide(siege->Defender(), false);
  breach_->SetPosition(x + 150, y + 149);
  if (siege->breaches > 0) breach_->Draw(0);
  if (CBitmapFont* bold = BoldFont(); bold && GetScreenImage()) {
    bold->DrawTextCentredShadow(std::to_string(siege->besiegerSiegeRating), x + 20, y + 133, GetScreenImage(),
                                ValueColour());
    bold->DrawTextCentredShadow(std::to_string(siege->garrisonSiegeRating), x + 206, y + 133, GetScreenImage(),
                                ValueColour());
  }
  const CProvince* province = ProvinceById(siege->ProvinceId());
  if (province && province->blockaded) {
    blockade_->SetPosition(x + 194, y + 164);
    blockade_->Draw(0);
  }
  return 0;
}

// --- rollovers --------------------------------------------------------------------------

const char* CSiegeWindow::OnRolloverInstant(i32 px, i32 py) {
  const CSiegeCombat* siege = Siege();
  level_->SetPosition(x + 20, y + 74);
  breach_->SetPosition(x + 150, y + 149);
  const bool overLevel = Over(*level_, px, py);
  if (overLevel && siege && IsSiegeKind(siege->Kind())) return KeyText(LevelKey(siege->siegeProgress));
  if (!overLevel && Over(*breach_, px, py)) return KeyText("CRBBREACH");
  return AttritionRollover(px, py, false);
}

const char* CSiegeWindow::OnRolloverDelayed(i32 px, i32 py) { return AttritionRollover(px, py, true); }

}  // namespace qz

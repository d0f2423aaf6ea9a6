/*
 * Shows a running battle: each side's shield, attrition, morale and arms, with the phase row and
 * the unit figures drawn by methods of their own apart from Draw. OnOpen keeps the ids of the
 * first selected unit and its combat instead of pointers, and later calls look them up again, so a
 * deleted unit or an ended combat comes back as null. HandleEvent offers each event as a move
 * order first, leaves the window when the battle is over for the unit, and otherwise renews the
 * combat id. One picture object often serves both sides, so it is moved into place before each
 * draw or hit test.
 */
#include "windows/combat/BattleWindow.h"

#include <algorithm>
#include <cmath>

#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/rulers/Leader.h"
#include "military/combat/Combat.h"
#include "military/combat/CombatSide.h"
#include "military/units/Unit.h"
#include "military/units/UnitStack.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteSet.h"
#include "ui/screen/MainInterface.h"
#include "windows/WindowSupport.h"
#include "windows/units/UnitStrip.h"
#include "world/provinces/Province.h"

namespace qz {
namespace {

constexpr const char* kReorganisation = "gfx\\interface\\reorganisation\\";
constexpr i32 kAttritionFrames = 4;
constexpr i32 kShieldFrames = 4;
constexpr i32 kArmX = 86;
constexpr i32 kArmY[3] = {208, 244, 279};

// Horizontal offsets from the window's left edge, one set for each side. The heights are the same
// for both and stand in DrawSide.
struct SidePlaces {
  i32 shieldX;
  i32 attritionX;
  i32 attritionTextX;
  i32 moraleX;
  i32 countX;
  i32 barX;
};
constexpr SidePlaces kSideA{14, 68, 90, 60, 50, 20};
constexpr SidePlaces kSideB{150, 120, 142, 164, 174, 120};

// The stored owner id wins, the owner object is asked only when that id is 0, and a leader with
// neither gives 0.
u32 LeaderCountry(const CLeader& leader) {
  if (leader.ownerId != 0) return leader.ownerId;
  return leader.GetOwner() ? leader.GetOwner()->GetCountryId() : 0;
}

// Side A's fraction of the phase's power; one half when neither side has any.
f32 ShareOfA(f32 powerA, f32 powerB) { return powerA + powerB > 0.0f ? powerA / (powerA + powerB) : 0.5f; }

}  // namespace

BattleWindow::BattleWindow(CMainInterface& owner, const char* background)
    : CInfoWindow(&owner, background), ui_(owner) {
  // Each arm has a picture from the start, so a draw before OnOpen meets no null pointer;
  // LoadArmPictures replaces them. The shield and background placeholders below serve the same
  // end.
  for (auto& arm : armPictures_) arm = Picture("gfx\\interface\\reorganisation\\btn_pil_ner.bmp");
  shield_ = std::unique_ptr<CSurfaceImage>(CSurfaceImage::CreatePlaceholder());
  background_ = std::unique_ptr<CSurfaceImage>(CSurfaceImage::CreatePlaceholder());
  attrition_ = Picture("gfx\\interface\\reorganisation\\attrition.bmp", kAttritionFrames);
  fire_ = Picture("gfx\\interface\\reorganisation\\fire.bmp");
  shock_ = Picture("gfx\\interface\\reorganisation\\shock.bmp");
  gauge_ = Picture("gfx\\interface\\crb\\winner_gauge.bmp", kGaugeFrames);
}

BattleWindow::~BattleWindow() = default;

std::unique_ptr<CSurfaceImage> BattleWindow::Picture(const char* file, i32 frames) {
  auto picture = std::make_unique<CSurfaceImage>(file);
  picture->SetFrameCount(frames);
  picture->SetFrame(0);
  return picture;
}

// --- what the window shows --------------------------------------------------------------

CUnit* BattleWindow::FirstSelected() const { return CTypedPtrList<CUnit>::ValueOf(ui_.Selection().Units().GetFirst()); }

// A unit marked deleted may still be found by its id, so the flag is tested as well.
CUnit* BattleWindow::ShownUnit() const {
  CUnit* unit = UnitFromId(unitId_);
  return unit && !unit->deleted ? unit : nullptr;
}

CCombat* BattleWindow::ShownCombat() const {
  CCombat* combat = CombatFromId(combatId_);
  return combat && !combat->ended ? combat : nullptr;
}

// Goes through the unit and not the stored id, so it follows the unit into another combat. Unlike
// ShownCombat it does not ask whether the combat has ended.
CCombat* BattleWindow::CombatOfShownUnit() const {
  const CUnit* unit = ShownUnit();
  return unit ? AsCombat(unit->GetCombat()) : nullptr;
}

void BattleWindow::SetShownCombat(const CCombat* combat) { combatId_ = combat ? combat->GetId() : kNullId; }

// The leader's unit counts only while it is in this side's stack; otherwise the first unit stands
// in. Callers test the result for null.
CUnit* BattleWindow::CommanderUnit(const CCombatSide& side) {
  CUnit* led = side.leader ? side.leader->GetUnit() : nullptr;
  if (led && side.units.Contains(led)) return led;
  return CTypedPtrList<CUnit>::ValueOf(side.units.Units().GetFirst());
}

// --- figures ----------------------------------------------------------------------------

i32 BattleWindow::GaugeFrame(f32 a, f32 b) {
  // Raising both to at least 1 keeps the division from meeting zero.
  a = std::max(a, 1.0f);
  b = std::max(b, 1.0f);
  const f32 r = a / b;
  // The steps fall, so the first one reached gives the frame. 300 against 100 is 3.0 and gives
  // frame 1, equal sides give 4, and 100 against 500 is 0.2 and falls through to 8.
  static constexpr f32 kSteps[8] = {4.0f, 3.0f, 2.0f, 1.5f, 0.66f, 0.5f, 0.33f, 0.25f};
  for (i32 frame = 0; frame < 8; ++frame) {
    if (r >= kSteps[frame]) return frame;
  }
  return 8;
}

// A negative number brings its own sign, so only the plus is added, and zero stays bare.
std::string BattleWindow::RollText(i32 difference) {
  return difference > 0 ? "+" + std::to_string(difference) : std::to_string(difference);
}

i32 BattleWindow::ShareTenths(f32 powerA, f32 powerB) { return static_cast<i32>(ShareOfA(powerA, powerB) * 10.0f); }

i32 BattleWindow::DefenderShareTenths(f32 powerA, f32 powerB) {
  return static_cast<i32>((1.0f - ShareOfA(powerA, powerB)) * 10.0f);
}

// An assault has its own picture whatever the terrain. Winter matters only for terrains 1 and 2,
// and values outside 0 to 4 give the sea. OnOpen builds the file name from the answer.
const char* BattleWindow::BackgroundName(const CCombat& combat) {
  if (combat.Kind() == combat_kind::kAssault) return "assault";
  const CProvince& p = combat.Province();
  switch (p.terrain) {
    case 0: return "plains1";
    case 1: return p.IsWinter() ? "forestwinter1" : "forest1";
    case 2: return p.IsWinter() ? "mountainwinter1" : "mountain1";
    case 3: return "desert1";
    case 4: return "marsh1";
    default: return "sea1";
  }
}

// Limits are inclusive, so 2.5 is STRONG and anything just below it is DISCIPLINED. The word
// follows the side's absolute morale, while the bar in DrawSide is relative to GetMoraleScale.
const char* BattleWindow::MoraleKey(f32 morale) {
  if (morale >= 4.5f) return "INVINCIBLE";
  if (morale >= 3.5f) return "VERYSTRONG";
  if (morale >= 2.5f) return "STRONG";
  if (morale >= 1.5f) return "DISCIPLINED";
  if (morale >= 0.75f) return "WEAK";
  if (morale >= 0.25f) return "BREAKING";
  return "PANIC";
}

std::pair<f32, f32> BattleWindow::GetStrengthPair() const {
  const CCombat* combat = CombatOfShownUnit();
  // Equal strengths put the gauge on its middle frame, 4.
  if (!combat) return {1.0f, 1.0f};
  auto strength = [](const CCombatSide& side) {
    // Fire 40 and shock 60 at morale 2.5 make 250. The floor of 1 covers a side with no units or
    // no morale.
    return std::max(1.0f, (side.units.TotalFire() + side.units.TotalShock()) * side.morale);
  };
  return {strength(combat->Attacker()), strength(combat->Defender())};
}

// The highest land morale among the countries of both sides, and never below 1. Both bars are
// divided by the same scale, so their lengths can be compared: at a scale of 4, a morale of 3
// fills three quarters.
f32 BattleWindow::GetMoraleScale() const {
  f32 scale = 1.0f;
  const CCombat* combat = ShownCombat();
  if (!combat) return scale;
  for (const CCombatSide* side : {&combat->Attacker(), &combat->Defender()}) {
    for (u32 id : side->countries) {
      if (const CCountry* country = GetCountry(id)) scale = std::max(scale, country->GetLandMorale());
    }
  }
  return scale;
}

void BattleWindow::LoadArmPictures() {
  const std::string n = std::to_string(ui_.GetLandUnitPicture());
  const char* arms[3] = {"infantry", "cavalry", "artillery"};
  for (std::size_t arm = 0; arm < 3; ++arm) {
    // The temporary string lives until the whole statement ends, so its c_str() is valid for the
    // load.
    armPictures_[arm] = Picture((std::string(kReorganisation) + arms[arm] + n + ".bmp").c_str());
  }
}

// --- opening and events -----------------------------------------------------------------

void BattleWindow::OnOpen() {
  // Loaded at each opening, so the arms follow the country's present picture number.
  LoadArmPictures();
  for (std::size_t arm = 0; arm < 3; ++arm) armPictures_[arm]->SetPosition(x + kArmX, y + kArmY[arm]);
  // Without a selection the ids kept from before stay in use.
  if (CUnit* first = FirstSelected()) {
    unitId_ = first->GetId();
    SetShownCombat(AsCombat(first->GetCombat()));
  }
  const CCombat* combat = ShownCombat();
  // Without a combat the background picture stays as it was.
  if (!combat) return;
  backgroundFile_ = std::string("gfx\\interface\\crb\\combatbg_") + BackgroundName(*combat) + ".bmp";
  background_ = Picture(backgroundFile_.c_str());
  background_->SetPosition(x + 20, y + 74);
}

int BattleWindow::HandleEvent(CQZEvent& event) {
  // Move orders come first, so a unit can be ordered away while its battle is on show.
  if (const int order = ui_.IssueMoveOrder(event); order != kNotConsumed) return order;
  const CUnit* unit = ShownUnit();
  const CUnit* first = FirstSelected();
  // The window gives way when the shown unit is gone or no longer fighting, or when the first
  // selected unit besieges or covers a siege. The event goes back unconsumed, so others may still
  // use it.
  if (!unit || !unit->IsFighting() || (first && (first->IsBesieging() || first->IsCoveringSiege()))) {
    ui_.WindowForSelection();
    return kNotConsumed;
  }
  // The unit may have passed into another combat since the last event, so the stored id is
  // renewed.
  SetShownCombat(CombatOfShownUnit());
  return CInfoWindow::HandleEvent(event);
}

// --- drawing ----------------------------------------------------------------------------

void BattleWindow::DrawArmPictures() {
  for (std::size_t arm = 0; arm < 3; ++arm) {
    armPictures_[arm]->SetPosition(x + kArmX, y + kArmY[arm]);
    armPictures_[arm]->Draw(0);
  }
}

int BattleWindow::Draw(u32 argument) {
  CInfoWindow::Draw(argument);
  if (hidden || x < 0) return 0;
  if (const CCombat* combat = CombatOfShownUnit()) {
    // Must come before the sides are drawn: DrawSide scales the morale bar with GetMoraleScale,
    // which reads the stored combat id.
    SetShownCombat(combat);
    DrawSide(combat->Attacker(), true);
    DrawSide(combat->Defender(), false);
  }
  // Drawn even without a combat, since the arms do not depend on one.
  DrawArmPictures();
  return 0;
}

void BattleWindow::DrawSide(const CCombatSide& side, bool isSideA) {
  // A side without a leader shows nothing at all, its counts and morale bar included.
  if (!side.leader) return;
  const SidePlaces& at = isSideA ? kSideA : kSideB;
  CImage* screen = GetScreenImage();
  // The same shield picture is loaded, placed and drawn for one side and then for the other, so it
  // holds the side drawn last.
  LoadFramed(*shield_, GetShieldFileName(LeaderCountry(*side.leader)), kShieldFrames, "shield palette.bmp");
  shield_->SetPosition(x + at.shieldX, y + 11);
  shield_->Draw(0);
  CUnit* unit = CommanderUnit(side);
  CBitmapFont* font = RegularFont();
  if (unit) {
    attrition_->SetFrame(AttritionFrame(*unit));
    attrition_->SetPosition(x + at.attritionX, y + 56);
    attrition_->Draw(0);
    if (font && screen) {
      // The rate is a fraction: 0.05 is shown as 5.
      const std::string rate = FormatText("%.0f", {unit->GetAttritionRate() * 100.0f});
      font->DrawTextCentredShadow(rate, x + at.attritionTextX, y + 56, screen, ValueColour());
    }
  }
  if (font && screen) font->DrawTextCentredShadow(KeyText(MoraleKey(side.morale)), x + at.moraleX, y + 175, screen, ValueColour());
  DrawArmCounts(side, x + at.countX);
  DrawMoraleBar(side.morale / GetMoraleScale(), x + at.barX, y + 192, kMoraleBarWidth, kMoraleBarHeight);
}

void BattleWindow::DrawMoraleBar(f32 fraction, i32 bx, i32 by, i32 width, i32 height) {
  CImage* screen = GetScreenImage();
  // The pixels are written as 16-bit values, so other depths are refused. The negated comparison
  // turns away NaN as well as zero and negative fractions.
  if (!screen || screen->bitsPerPixel != 16 || !(fraction > 0.0f)) return;
  fraction = std::min(fraction, 1.0f);
  // A bar 40 wide at a fraction of 0.75 fills 30 pixels.
  const i32 filled = static_cast<i32>(static_cast<f32>(width) * fraction);
  const u16 colour = RgbTo16(31, 98, 22);
  // The rows are written straight into the image, so the bar is cut to the screen first; without
  // this, a window partly off the edge would write outside the image. A bar wholly outside leaves
  // an empty range and draws nothing.
  const i32 left = std::max(bx, 0);
  const i32 right = std::min(bx + filled, screen->width);
  const i32 top = std::max(by, 0);
  const i32 bottom = std::min(by + height, screen->height);
  for (i32 row = top; row < bottom; ++row) {
    u16* pixels = reinterpret_cast<u16*>(screen->Row(row));
    for (i32 col = left; col < right; ++col) pixels[col] = colour;
  }
}

void BattleWindow::DrawPhaseRow() {
  const CCombat* combat = CombatOfShownUnit();
  if (!combat) return;
  background_->SetPosition(x + 20, y + 74);
  background_->Draw(0);
  // The phase picks the icon and which strength is compared, so the two always belong together.
  const bool fire = combat->firePhase != 0;
  CSurfaceImage& icon = fire ? *fire_ : *shock_;
  icon.SetPosition(x + 20, y + 158);
  icon.Draw(0);
  // The same icon object is drawn a second time at the defender's place.
  icon.SetPosition(x + 168, y + 74);
  icon.Draw(0);
  const CCombatSide& a = combat->Attacker();
  const CCombatSide& b = combat->Defender();
  const f32 powerA = fire ? a.GetFireStrength() : a.GetShockStrength();
  const f32 powerB = fire ? b.GetFireStrength() : b.GetShockStrength();
  CBitmapFont* bold = BoldFont();
  CImage* screen = GetScreenImage();
  if (bold && screen) {
    const std::string shareA = std::to_string(ShareTenths(powerA, powerB));
    const std::string shareB = std::to_string(DefenderShareTenths(powerA, powerB));
    bold->DrawTextRightShadow(shareA, x + 43, y + 159, screen, ValueColour());
    bold->DrawTextRightShadow(shareB, x + 199, y + 75, screen, ValueColour());
    // Only the difference is shown, from side A's view: dice of 7 and 4 give +3, and 4 and 7 give
    // -3.
    bold->DrawTextRightShadow(RollText(a.die - b.die), x + 59, y + 159, screen, ValueColour());
  }
  const auto [sa, sb] = GetStrengthPair();
  gauge_->SetFrame(GaugeFrame(sa, sb));
  gauge_->SetPosition(x + 72, y + 11);
  gauge_->Draw(0);
}

void BattleWindow::DrawUnitFigures(const CUnitStack& units, i32 fx, i32 fy) {
  std::array<const CSprite*, 3> sprites{};
  std::size_t count = 0;
  units.ForEachUnit([&](CUnit* unit) {
    // At most three figures are kept; the walk runs on over the remaining units without effect.
    if (count >= sprites.size()) return;
    // Keyed here: a unit the map has not placed yet (beyond the player's
    // sight, or just arrived) still holds the placeholder picture.
    const CSpriteSet* set = KeyUnitFigure(*unit);
    if (set) sprites[count++] = &set->GetSprite();
  });
  // A lone figure is moved one step in, to the place the second of three would take.
  if (count == 1) {
    fx += 20;
    fy += 8;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const CSprite& sprite = *sprites[i];
    // Built anew for each figure at each draw and gone at the end of the loop; only its position
    // is kept.
    CSurfaceImage picture(sprite.GetFileName());
    picture.SetFrameCount(sprite.frameCount);
    picture.SetFrame(sprite.currentFrame);
    // The sprite's own palette is preferred and the general one is the fallback. With neither, the
    // picture keeps the palette it was loaded with.
    if (CPalette* palette = sprite.GetSpritePalette() ? sprite.GetSpritePalette() : sprite.GetPalette()) {
      picture.SetPalette(palette);
    }
    picture.SetPosition(fx, fy);
    picture.Draw(0);
    // Positions are only appended here, so those of earlier calls stay in the list.
    figures_.push_back({fx, fy});
    fx += 20;
    fy += 8;
  }
}

// --- rollovers --------------------------------------------------------------------------

bool BattleWindow::Over(const CSurfaceImage& picture, i32 px, i32 py) {
  // The left and top edges count as inside, the right and bottom ones do not.
  return px >= picture.x && py >= picture.y && px < picture.x + picture.GetWidth() &&
         py < picture.y + picture.GetHeight();
}

const char* BattleWindow::ArmRollover(i32 px, i32 py) const {
  const i32 dx = px - x;
  const i32 dy = py - y;
  // Both bounds are exclusive, here and in the bands below, so the lines between the bands give no
  // text.
  if (dx <= 86 || dx >= 137) return nullptr;
  const bool naval = ui_.SelectionIsNaval();
  if (dy > 208 && dy < 238) return KeyText(naval ? "CRBWAR" : "CRBINF");
  if (dy > 238 && dy < 274) return KeyText(naval ? "CRBGAL" : "CRBCAV");
  if (dy > 275 && dy < 310) return KeyText(naval ? "CRBTRA" : "CRBART");
  return nullptr;
}

const char* BattleWindow::OnRolloverInstant(i32 px, i32 py) {
  const CCombat* combat = CombatOfShownUnit();
  gauge_->SetPosition(x + 72, y + 11);
  if (Over(*gauge_, px, py)) {
    // The text follows the frame the gauge was last given, held within its range so that the key
    // stays one of the gauge's.
    rollover_ = "RATIO" + std::to_string(std::clamp(gauge_->currentFrame, 0, kGaugeFrames - 1));
    return KeyText(rollover_);
  }
  // Without a combat the texts of the fire phase are used.
  const bool fire = !combat || combat->firePhase != 0;
  // The shock picture serves as the hit area in both phases. Moving it does no harm, since
  // DrawPhaseRow places its icon again before drawing.
  shock_->SetPosition(x + 20, y + 158);
  if (Over(*shock_, px, py)) return KeyText(fire ? "CRB_ROLL_AFIRE" : "CRB_ROLL_ASHOCK");
  shock_->SetPosition(x + 168, y + 74);
  if (Over(*shock_, px, py)) return KeyText(fire ? "CRB_ROLL_DFIRE" : "CRB_ROLL_DSHOCK");
  return ArmRollover(px, py);
}

const char* BattleWindow::OnRolloverDelayed(i32 px, i32 py) {
  gauge_->SetPosition(x + 72, y + 11);
  if (Over(*gauge_, px, py)) return KeyText("RATIO_D");
  // The two offsets stand for the two icon places, 20 with height 158 and 168 with height 74, and
  // both have the same text.
  for (i32 ix : {20, 168}) {
    shock_->SetPosition(x + ix, y + (ix == 20 ? 158 : 74));
    if (Over(*shock_, px, py)) return KeyText("CRB_ROLL_DADA");
  }
  return nullptr;
}

const char* BattleWindow::AttritionRollover(i32 px, i32 py, bool delayed) {
  const CCombat* combat = ShownCombat();
  if (!combat) return nullptr;
  for (const bool sideA : {true, false}) {
    const CCombatSide& side = combat->SideOf(sideA);
    // The shared attrition picture is moved to each side's place in turn for the test, and
    // DrawSide places it again before drawing.
    attrition_->SetPosition(x + (sideA ? kSideA.attritionX : kSideB.attritionX), y + 56);
    // A side without a leader is passed over, as DrawSide shows no attrition for it.
    CUnit* unit = side.leader ? CommanderUnit(side) : nullptr;
    if (!unit || !Over(*attrition_, px, py)) continue;
    // Kept in rollover_ so that the returned pointer outlives the call; the next text stored there
    // replaces it.
    rollover_ = delayed ? unit->GetAttritionDescription() : unit->GetAttritionText();
    return rollover_.c_str();
  }
  return nullptr;
}

}  // namespace qz

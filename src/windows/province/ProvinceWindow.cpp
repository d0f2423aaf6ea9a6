#include "windows/province/ProvinceWindow.h"

#include <algorithm>
#include <cmath>

#include "core/base/Diagnostics.h"
#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/province/ProvinceEconomy.h"
#include "military/servers/NativesServer.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "ui/map/IconLayout.h"
#include "ui/screen/MainInterface.h"
#include "windows/WindowSupport.h"
#include "windows/province/TownscapeRules.h"
#include "world/provinces/Province.h"
#include "world/provinces/TradeGoods.h"
#include "world/settlements/City.h"
#include "world/settlements/TradingPost.h"

namespace qz {
namespace {

constexpr const char* kBackground = "gfx\\interface\\iw_province.bmp";
constexpr const char* kBuildings = "gfx\\interface\\piw\\buildings\\";
constexpr const char* kPiwPalette = "piw.bmp";
constexpr i32 kPulseTicksPerFrame = 5;
constexpr i32 kKeyEscape = 14;

struct ButtonFrames {
  i32 id;
  i32 frames;
};
constexpr ButtonFrames kButtonFrames[] = {{kButtonFortress, 7}, {kButtonManufactory, 6}, {kButtonBarracks, 2},
                                          {kButtonPort, 3},     {kButtonBailiff, 6},     {kButtonCityRights, 6},
                                          {kButtonCourthouse, 6}};
constexpr i32 kTownButtons[] = {kButtonFortress, kButtonManufactory, kButtonBarracks, kButtonPort,
                                kButtonSettlement, kButtonBailiff, kButtonCityRights, kButtonCourthouse};

std::unique_ptr<CSurfaceImage> Picture(const std::string& file, i32 frames, const char* palette) {
  auto picture = std::make_unique<CSurfaceImage>(file);
  picture->SetFrameCount(frames);
  picture->SetFrame(0);
  if (palette) picture->SetPalette(GetPalette(palette));
  return picture;
}

std::unique_ptr<CSurfaceImage> Building(const char* name, i32 frames, const char* palette) {
  return Picture(std::string(kBuildings) + name, frames, palette);
}

// The empty-province box carries its four lines from the start.
void WriteEmptyBox(CSurfaceImage& box) {
  if (!box.MakePrivateImage() || !box.GetImage()) return;
  CImage* surface = box.GetImage();
  const i32 middle = box.GetWidth() / 2;
  const u16 colour = RgbTo16(255, 192, 0);
  if (CBitmapFont* bold = BoldFont()) bold->DrawTextCentredShadow(KeyText("PIWEMPTYT"), middle, 20, surface, colour);
  CBitmapFont* font = RegularFont();
  if (!font) return;
  const i32 line = font->GetCellHeight();
  const char* keys[] = {"PIWEMPTY1", "PIWEMPTY2", "PIWEMPTY3"};
  for (i32 i = 0; i < 3; ++i) font->DrawTextCentredShadow(KeyText(keys[i]), middle, 40 + i * line, surface, colour);
}

}  // namespace

CProvinceWindow::CProvinceWindow(CMainInterface& owner) : CInfoWindow(&owner, kBackground), ui_(owner) {
  for (std::size_t i = 0; i < houses_.size(); ++i) {
    houses_[i] = Building(("house" + std::to_string(i + 1) + ".bmp").c_str(), kHouseFrames, kPiwPalette);
  }
  for (std::size_t i = 0; i < trees_.size(); ++i) {
    trees_[i] = Building(("tree" + std::to_string(i + 1) + ".bmp").c_str(), kTreeFrames, kPiwPalette);
  }
  natives_ = Building("native.bmp", kNativesFrames, kPiwPalette);
  fortification_ = Building("Fortutbyggd.bmp", kFortificationFrames, kPiwPalette);
  blockade_ = Building("blockade.bmp", 1, nullptr);
  siege_ = Building("siege.bmp", 1, nullptr);
  shield_ = std::unique_ptr<CSurfaceImage>(CSurfaceImage::CreatePlaceholder());
  goodsPlate_ = Picture("gfx\\interface\\crest.bmp", 1, "crest_palette.bmp");
  goods_ = Building("resource.bmp", kGoodsFrames, "resource.bmp");
  pulse_ = Picture("gfx\\interface\\anim_puls.bmp", 16, "anim_puls_palette.bmp");
  pulse_->ticksPerFrame = kPulseTicksPerFrame;
  banner_ = Picture("gfx\\interface\\sidebar_banner2.bmp", 1, nullptr);
  emptyBox_ = Picture("gfx\\interface\\msgbox_empty_province.bmp", 1, nullptr);
  WriteEmptyBox(*emptyBox_);
  lockRight_ = Picture("gfx\\interface\\piw_lock_right.bmp", 1, kPiwPalette);
  lockLeft_ = Picture("gfx\\interface\\piw_lock_left.bmp", 1, kPiwPalette);

  panel_ = Picture("gfx\\interface\\bg_buildmanufact.bmp", 1, nullptr);
  if (panel_->MakePrivateImage() && panel_->GetImage()) {
    struct Line {
      const char* key;
      i32 y;
    };
    constexpr Line kLines[] = {{"MANARTS1", 27}, {"MANARTS2", 38}, {"MANWEAP1", 70},  {"MANWEAP2", 81},
                               {"MANNAV1", 101}, {"MANNAV2", 112}, {"MANREF1", 145},  {"MANREF2", 156},
                               {"MANGOOD1", 180}, {"MANGOOD2", 191}};
    if (CBitmapFont* bold = BoldFont()) {
      for (const Line& line : kLines) bold->DrawTextShadow(KeyText(line.key), 46, line.y, panel_->GetImage(), LabelColour());
    }
  }
  const char* facilityFiles[kFacilityTypes] = {"btn_arts.bmp", "btn_weapons.bmp", "btn_naval.bmp", "btn_refinery.bmp",
                                               "btn_manufgoods.bmp"};
  for (std::size_t i = 0; i < facilityButtons_.size(); ++i) {
    facilityButtons_[i] = std::make_unique<CPictureButton>(std::string("gfx\\interface\\") + facilityFiles[i], 0, -1);
  }
  panelCancel_ = std::make_unique<CButton>(KeyText("CANCEL"), BoldFont(), 0);
  panelCancel_->key = kKeyEscape;
  // A building button that "config\buttons.txt" lacks is left out of the
  // townscape; the trace says so once.
  static bool reported = false;
  for (i32 id : kTownButtons) {
    if (CInterfaceButton* button = Button(id)) {
      button->listener = this;
    } else if (!reported) {
      DebugTrace("Province window: button %d is missing from config\\buttons.txt\n", id);
    }
  }
  for (i32 id : kTownButtons) reported = reported || Button(id) == nullptr;
}

CProvinceWindow::~CProvinceWindow() {
  for (i32 id : kTownButtons) {
    CInterfaceButton* button = Button(id);
    if (button && button->listener == this) button->listener = nullptr;
  }
}

const CCountry& CProvinceWindow::Player() const { return ui_; }

CInterfaceButton* CProvinceWindow::Button(i32 id) const { return ui_.GetButton(id); }

const CIconLayout* CProvinceWindow::LayoutOf(const CProvince& province) const {
  return dynamic_cast<const CIconLayout*>(province.picture);
}

// --- opening ------------------------------------------------------------------

void CProvinceWindow::SetCaption(const CProvince& province) {
  ui_.SetWindowCaption(UpperCased(province.GetName()), SettlementHeading(province));
}

void CProvinceWindow::PlacePanel() {
  panel_->SetPosition(PanelX(), PanelY());
  constexpr i32 kRows[kFacilityTypes] = {83, 125, 161, 198, 238};
  for (std::size_t i = 0; i < facilityButtons_.size(); ++i) facilityButtons_[i]->SetPosition(x + 46, y + kRows[i]);
  const i32 middle = PanelX() + panel_->GetWidth() / 2;
  panelCancel_->SetPosition(middle - panelCancel_->GetWidth() / 2, PanelY() + 207);
}

void CProvinceWindow::PaintBackground(const CProvince& province) {
  // The window's picture is its own copy, painted again at every opening.
  Load(kBackground);
  if (!MakePrivateImage() || !GetImage()) return;
  CSurfaceImage land(std::string("gfx\\interface\\piw\\backgrounds\\") + TownscapeBackground(province) + ".bmp");
  land.SetPalette(qz::GetPalette("piwbg_palette.bmp"));
  land.SetTarget(GetImage());
  land.SetPosition(4, 0);
  land.Draw(0);
  if (!province.IsCoastal()) return;
  CSurfaceImage coast("gfx\\interface\\piw\\backgrounds\\coast.bmp");
  coast.SetPalette(qz::GetPalette("piwbg_palette.bmp"));
  coast.SetTarget(GetImage());
  coast.SetPosition(4, 224);
  coast.Draw(0);
}

void CProvinceWindow::DressButtons(const CProvince& province) {
  for (const ButtonFrames& b : kButtonFrames) {
    CInterfaceButton* button = Button(b.id);
    if (!button) continue;
    button->SetFrameCount(b.frames);
    button->SetPalette(qz::GetPalette(kPiwPalette));
  }
  CInterfaceButton* settlement = Button(kButtonSettlement);
  if (!settlement) return;
  const i32 religion = province.owner ? static_cast<i32>(province.owner->religion.stateReligion) : province.religion;
  const SettlementPicture picture = SettlementPictureOf(province.tradingPost != nullptr, religion);
  LoadFramed(*settlement, std::string(kBuildings) + picture.file, picture.frames, kPiwPalette);
}

void CProvinceWindow::OnOpen() {
  CProvince* province = SelectedProvince();
  ui_.currentProvince = SelectedProvinceId();
  choiceMode_ = false;
  hoveredRow_ = 1;
  PlacePanel();
  if (!province) return;
  SetCaption(*province);
  PaintBackground(*province);
  DressButtons(*province);
}

// --- drawing --------------------------------------------------------------------

void CProvinceWindow::SetFrames(const CProvince& province) {
  auto frame = [&](i32 id, i32 f) {
    if (CInterfaceButton* button = Button(id)) button->SetFrame(std::clamp(f, 0, std::max(button->frameCount - 1, 0)));
  };
  frame(kButtonSettlement, SettlementButtonFrame(province));
  const i32 treeFrame = TreeFrame(province.climate);
  for (auto& tree : trees_) tree->SetFrame(treeFrame);
  const CCity* city = province.city;
  if (!city) return;
  const i32 fortress = FortressFrame(*city);
  frame(kButtonFortress, fortress);
  fortification_->SetFrame(fortress);
  frame(kButtonManufactory, static_cast<i32>(std::min<u32>(city->GetManufactory(), 5)));
  frame(kButtonBarracks, province.HasBarrack() ? 1 : 0);
  frame(kButtonPort, province.HasShipyard() ? 2 : 0);
  const TownStyle style = TownStyleOf(province.GetReligion(), province.climate);
  frame(kButtonBailiff, style.building + (province.HasBailiff() ? 1 : 0));
  frame(kButtonCityRights, style.building + (province.HasCityRights() ? 1 : 0));
  frame(kButtonCourthouse, style.building + (province.HasCourthouse() ? 1 : 0));
  const i32 level = TownLevel(province);
  for (std::size_t i = 0; i < houses_.size(); ++i) houses_[i]->SetFrame(HouseFrame(static_cast<i32>(i + 1), style.house, level));
}

void CProvinceWindow::DrawButtonAt(CInterfaceButton& button, i32 px, i32 py, u32 argument) {
  const i32 homeX = button.x;
  const i32 homeY = button.y;
  const CRect homeClip = button.clip;
  button.SetClipRect(x + 4, y, x + GetWidth() - 4, y + GetHeight());
  button.SetPosition(px, py);
  button.Draw(argument);
  button.SetPosition(homeX, homeY);
  button.SetClipRect(homeClip);
}

void CProvinceWindow::DrawNatives(const CProvince& province, i32 px, i32 py) {
  if (province.natives <= 0) return;
  natives_->SetFrame(std::clamp(NativesFrame(ProvinceTypeClass(province.provinceId)), 0, kNativesFrames - 1));
  natives_->SetPosition(px, py);
  natives_->Draw(0);
}

void CProvinceWindow::DrawTownscape(const CProvince& province, u32 argument) {
  const CIconLayout* layout = LayoutOf(province);
  if (!layout) return;
  const CRect clip{x + 4, y, x + GetWidth() - 4, y + GetHeight()};
  for (const CIconLayoutEntry& entry : layout->entries) {
    const i32 px = x + entry.x;
    const i32 py = y + entry.y;
    const TownEntryView view = ViewOfEntry(entry.kind, entry.tree, entry.extra, province);
    CSurfaceImage* picture = nullptr;
    // Houses, trees, the blockade and the siege stay inside the painted
    // townscape; the fortification is drawn whole.
    bool clipped = true;
    switch (view.item) {
      case TownItem::kHouse: picture = houses_[static_cast<std::size_t>(view.index - 1)].get(); break;
      case TownItem::kTree: picture = trees_[static_cast<std::size_t>(view.index - 1)].get(); break;
      case TownItem::kBlockade: picture = blockade_.get(); break;
      case TownItem::kSiege: picture = siege_.get(); break;
      case TownItem::kFortification:
        picture = fortification_.get();
        clipped = false;
        break;
      case TownItem::kNatives: DrawNatives(province, px, py); break;
      case TownItem::kButton:
        if (CInterfaceButton* button = Button(entry.extra)) DrawButtonAt(*button, px, py, argument);
        break;
      case TownItem::kNothing: break;
    }
    if (!picture) continue;
    if (clipped) picture->SetClipRect(clip);
    picture->SetPosition(px, py);
    picture->Draw(argument);
  }
}

void CProvinceWindow::DrawFigures(const CProvince& province) {
  CBitmapFont* bold = BoldFont();
  CImage* screen = GetScreenImage();
  if (!bold || !screen) return;
  const u16 colour = RgbTo16(255, 192, 0);
  const i32 production = static_cast<i32>(std::trunc(std::clamp(GetTradeValue(province) * 12.0f, -1.0e9f, 1.0e9f)));
  const i32 income = static_cast<i32>(std::trunc(std::clamp(GetTotalIncome(province), -1.0e9f, 1.0e9f)));
  bold->DrawTextCentredShadow(std::to_string(production), x + 153, y + 18, screen, colour);
  bold->DrawTextCentredShadow(std::to_string(income), x + 74, y + 18, screen, colour);
}

void CProvinceWindow::DrawOccupation(const CCountry& country, i32 px, i32 py) {
  pulse_->SetPosition(px, py);
  pulse_->Draw(0);
  shield_->Load(GetSmallShieldFileName(country.GetCountryId()));
  shield_->SetFrameCount(4);
  shield_->SetPalette(qz::GetPalette("shield palette.bmp"));
  shield_->SetPosition(px - 2, py + 2);
  shield_->Draw(0);
}

void CProvinceWindow::DrawPanel(u32 argument) {
  panel_->Draw(argument);
  for (auto& button : facilityButtons_) button->Draw(argument);
  panelCancel_->Draw(argument);
}

int CProvinceWindow::Draw(u32 argument) {
  CInfoWindow::Draw(argument);
  const CProvince* province = SelectedProvince();
  if (hidden || x < 0 || !province) return 0;
  SetCaption(*province);
  SetFrames(*province);
  DrawTownscape(*province, argument);
  goodsPlate_->SetPosition(x + 52, y);
  goodsPlate_->Draw(argument);
  const i32 goodsIndex = province->goods ? static_cast<i32>(province->goods->index) : 0;
  goods_->SetFrame(std::clamp(goodsIndex, 0, kGoodsFrames - 1));
  goods_->SetPosition(x + 82, y + 4);
  goods_->Draw(argument);
  if (province->owner) {
    shield_->Load(GetShieldFileName(province->owner->GetCountryId()));
    shield_->SetFrameCount(4);
    shield_->SetPalette(qz::GetPalette("shield palette.bmp"));
    shield_->SetPosition(x + 168, y + 6);
    shield_->Draw(argument);
  }
  if (province->controller && province->controller != province->owner) {
    DrawOccupation(*province->controller, x + 168, y + 308);
    if (province->city) DrawOccupation(*province->controller, x + 128, y + 260);
  }
  DrawFigures(*province);
  if (province->city && province->blockaded) {
    lockRight_->SetPosition(x + 152, y + 30);
    lockRight_->Draw(argument);
    lockLeft_->SetPosition(x + 54, y + 30);
    lockLeft_->Draw(argument);
  }
  banner_->SetPosition(0, 440);
  banner_->Draw(argument);
  if (!province->HasSettlement()) {
    emptyBox_->SetPosition(x + (GetWidth() - emptyBox_->GetWidth()) / 2, y + (GetHeight() - emptyBox_->GetHeight()) / 2);
    emptyBox_->Draw(argument);
  }
  if (choiceMode_) DrawPanel(argument);
  return 0;
}

// --- input ------------------------------------------------------------------------

int CProvinceWindow::OfferToButtons(const CProvince& province, CQZEvent& event) {
  const CIconLayout* layout = LayoutOf(province);
  if (!layout) return kNotConsumed;
  for (const CIconLayoutEntry& entry : layout->entries) {
    if (!IsTownButtonKind(entry.kind) || !ButtonTakesPart(entry.extra, province)) continue;
    CInterfaceButton* button = Button(entry.extra);
    if (!button) continue;
    const i32 homeX = button->x;
    const i32 homeY = button->y;
    button->SetPosition(x + entry.x, y + entry.y);
    const int answer = button->HandleEvent(event);
    // A click may have opened another window, which parks the bar's buttons:
    // the button goes back to where that left it.
    if (button->x == x + entry.x && button->y == y + entry.y) button->SetPosition(homeX, homeY);
    if (answer != kNotConsumed) return answer;
  }
  return kNotConsumed;
}

int CProvinceWindow::HandleEvent(CQZEvent& event) {
  const CProvince* province = SelectedProvince();
  if (!province) return CInfoWindow::HandleEvent(event);
  if (province->city && province->city->IsBesieged()) {
    ui_.ClearUnitSelection();
    ui_.ShowWindow(kWindowSiege);
    return kNotConsumed;
  }
  if (province->controller && province->controller != &Player()) {
    ui_.ShowWindow(kWindowForeignProvince);
    return kNotConsumed;
  }
  if (choiceMode_) {
    if (const int answer = HandlePanel(event); answer != kNotConsumed) return answer;
    return CInfoWindow::HandleEvent(event);
  }
  const u32 type = event.GetType();
  i32 px = 0, py = 0;
  const bool pointed = EventPoint(event, px, py);
  goods_->SetPosition(x + 82, y + 4);
  if (type == CQZEVT_MOUSELBUP && pointed && goods_->HitTest(px, py)) {
    ui_.ShowWindow(kWindowTradeGood);
    return kConsumed;
  }
  UpdateBuildButtons();
  pulse_->HandleEvent(event);
  if (type == CQZEVT_MOUSELBDOUBLECLICK && Player().CanRecruitArmy(province->provinceId, 0, 0, 0)) {
    ui_.ShowWindow(kWindowArmyPurchase);
    return kConsumed;
  }
  if (province->HasSettlement()) {
    if (const int answer = OfferToButtons(*province, event); answer != kNotConsumed) return answer;
  }
  return CInfoWindow::HandleEvent(event);
}

}  // namespace qz

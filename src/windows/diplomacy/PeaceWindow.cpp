#include "windows/diplomacy/PeaceWindow.h"

#include <algorithm>
#include <cmath>

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/keywords/StatementReader.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/rulers/CountryReligion.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/UiEvents.h"
#include "windows/WindowSupport.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldNames.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

constexpr const char* kPeaceBackground = "gfx\\interface\\iw_peace.bmp";
constexpr const char* kResolutionDir = "gfx\\interface\\peace resolution\\";
constexpr const char* kButtonAreaDir = "gfx\\interface\\button area\\";
constexpr i32 kPeaceOkKey = 13;
constexpr i32 kPeaceEscapeKey = 14;
// A city this large goes to the country that holds it; a smaller one, or a
// province without one, is left for the host to settle.
constexpr f32 kCityGoesToOccupier = 700.0f;
constexpr i32 kMostTombs = 7;
// Plus stays enabled up to these amounts: the offer's 250 and 500, the
// demand's 2,000.
constexpr f32 kLastOfferStep = 300.0f;
constexpr f32 kLastDemandStep = 1750.0f;
constexpr i32 kWarScoreMost = 7;
constexpr i32 kShieldX = 14;
constexpr i32 kShieldY = 22;
constexpr i32 kPeaceListX = 24;
constexpr i32 kPeaceListY = 134;
constexpr i32 kChoiceX = 26;
constexpr std::array<i32, 3> kChoiceY = {168, 212, 256};
constexpr i32 kButtonRow = 319;

u16 PeaceGold() { return RgbTo16(255, 192, 0); }

bool PeaceButtonClicked(CButton& button, CQZEvent& event, int& answer) {
  answer = button.HandleEvent(event);
  if (!button.clicked) return false;
  button.SetUp();
  if (answer == kNotConsumed) answer = kConsumed;
  return true;
}

bool Pressed(CPictureButton& button, CQZEvent& event, int& answer) {
  answer = button.HandleEvent(event);
  return button.clicked != 0;
}

void PlacePeaceButton(CButton& button, i32 centreX, i32 top) { button.SetPosition(centreX - button.GetWidth() / 2, top); }

std::unique_ptr<CPictureButton> ShieldButton(u32 country) {
  auto shield = std::make_unique<CPictureButton>(GetSmallShieldFileName(country), 0, -1);
  shield->SetFrameCount(4);
  shield->SetFrame(0);
  shield->SetPalette(GetPalette("shield palette.bmp"));
  // A toggle: a press puts it down, the next one up.
  shield->autoRelease = 0;
  return shield;
}

std::vector<u32> MembersOr(const CAlliance* side, bool whole, u32 alone) {
  if (whole && side) return side->members;
  return {alone};
}

bool IsCapitalProvince(const CProvince& province, u32 id, const CCountry& owner) {
  if (province.city && province.city->IsCapitalCity()) return true;
  return owner.capital > 0 && static_cast<u32>(owner.capital) == id;
}

// The religion's name as the conversion names it: the counter-reformed
// faith is the catholic one.
const char* FaithName(u32 religion) {
  return ReligionText(religion == kCounterReformed ? static_cast<u32>(kCatholic) : religion);
}

}  // namespace

// --- a row of the province list ------------------------------------------------------------

CPeaceProvinceRow::CPeaceProvinceRow(CBitmapFont* font, u32 province, i32 width, const char* controllerName)
    : CLinkLabel(font, IsMapProvince(province) ? GetProvince(province).GetName() : "", width,
                 static_cast<i32>(province), 0, 0),
      controllerName_(controllerName ? controllerName : ""),
      goto_(std::make_unique<CPictureButton>(std::string(kResolutionDir) + "btn_goto.bmp", 0, -1)) {
  enabled = 1;
  goto_->SetPosition(-1000, -1000);
}

CPeaceProvinceRow::~CPeaceProvinceRow() = default;

void CPeaceProvinceRow::SetPosition(i32 newX, i32 newY) {
  CLinkLabel::SetPosition(newX, newY);
  goto_->SetPosition(newX + kGotoX, newY);
}

int CPeaceProvinceRow::HandleEvent(CQZEvent& event) {
  const int answer = goto_->HandleEvent(event);
  if (!goto_->clicked) return event.GetType() == CQZEVT_MOUSELBUP ? kNotConsumed : answer;
  goto_->SetUp();
  if (IsMapProvince(Province())) {
    const CMapPoint centre = GetProvinceCentre(static_cast<i32>(Province()));
    SetMapScroll(centre.x, centre.y);
    SetMapDirty();
  }
  return kConsumed;
}

int CPeaceProvinceRow::Draw(u32 argument) {
  if (!font || !target) return 0;
  auto* bitmap = dynamic_cast<CBitmap*>(target);
  if (!bitmap) return 0;
  const u16 colour = shown ? RgbTo16(255, 255, 255) : PeaceGold();
  font->DrawText(shownText.data(), x, y, bitmap, colour);
  font->DrawText(controllerName_, x + kControllerX, y, bitmap, colour);
  goto_->Draw(argument);
  return 0;
}

// --- the window ----------------------------------------------------------------------------

CPeaceWindow::CPeaceWindow(CMainInterface& owner) : CInfoWindow(&owner, kPeaceBackground), ui_(owner) {
  plus_ = std::make_unique<CPictureButton>(std::string(kButtonAreaDir) + "btn_plus.bmp", 0, '+');
  minus_ = std::make_unique<CPictureButton>(std::string(kButtonAreaDir) + "btn_minus.bmp", 0, '-');
  cancel_ = std::make_unique<CButton>(KeyText("CANCEL"), BoldFont(), 0);
  cancel_->key = kPeaceEscapeKey;
  send_ = std::make_unique<CButton>(KeyText("PCSEND"), RegularFont(), 0);
  send_->key = kPeaceOkKey;
  offerButton_ = std::make_unique<CPictureButton>(std::string(kResolutionDir) + "btn_offer.bmp", 0, -1);
  noTribute_ = std::make_unique<CPictureButton>(std::string(kResolutionDir) + "btn_notribute.bmp", 0, -1);
  demand_ = std::make_unique<CPictureButton>(std::string(kResolutionDir) + "btn_demand.bmp", 0, -1);
  tomb_ = std::make_unique<CSurfaceImage>(std::string(kResolutionDir) + "tomb.bmp");
  tomb_->SetFrameCount(4);
  star_ = std::make_unique<CSurfaceImage>(std::string(kResolutionDir) + "star.bmp");
  star_->SetFrameCount(3);
  chest_ = std::make_unique<CSurfaceImage>(std::string(kResolutionDir) + "chest.bmp");
  heavens_ = std::make_unique<CSurfaceImage>(std::string(kResolutionDir) + "heavens.bmp");
  list_ = std::make_unique<CScrollBox>(kListWidth, kListHeight, 0);
  ourShield_ = ShieldButton(0);
  theirShield_ = ShieldButton(0);
  for (CPictureButton* button : {plus_.get(), minus_.get(), offerButton_.get(), noTribute_.get(), demand_.get(),
                                 static_cast<CPictureButton*>(cancel_.get()), static_cast<CPictureButton*>(send_.get())}) {
    button->SetPosition(-1000, -1000);
  }
}

CPeaceWindow::~CPeaceWindow() = default;

const char* CPeaceWindow::Keep(std::string text) {
  rollover_ = std::move(text);
  return rollover_.c_str();
}

CWar* CPeaceWindow::War() const { return war_.IsNull() ? nullptr : FindWarById(war_); }

CCountry* CPeaceWindow::EnemyCountry() const {
  CCountry* enemy = enemy_ < kCountrySlotCount ? GetCountry(enemy_) : nullptr;
  return enemy == &ui_ ? nullptr : enemy;
}

const CAlliance* CPeaceWindow::OurSide() const {
  const CWar* war = War();
  if (!war || !war->HasBothSides()) return nullptr;
  return war->defenders->IsMember(ui_.GetCountryId()) ? war->defenders.get() : war->attackers.get();
}

const CAlliance* CPeaceWindow::TheirSide() const {
  const CWar* war = War();
  if (!war || !war->HasBothSides()) return nullptr;
  return war->defenders->IsMember(ui_.GetCountryId()) ? war->attackers.get() : war->defenders.get();
}

bool CPeaceWindow::LeadsOurSide() const {
  const CAlliance* ours = OurSide();
  return ours && ours->Leader() == ui_.GetCountryId();
}

bool CPeaceWindow::EnemyLeadsTheirSide() const {
  const CAlliance* theirs = TheirSide();
  return theirs && theirs->Leader() == enemy_;
}

u32 CPeaceWindow::OurParty() const { return ourShield_->IsDown() ? 0 : ui_.GetCountryId(); }
u32 CPeaceWindow::TheirParty() const { return theirShield_->IsDown() ? 0 : enemy_; }

i32 CPeaceWindow::OfferValue() const {
  if (!offer_) return 0;
  const f64 cash = std::isfinite(offer_->cash) ? offer_->cash : 0.0;
  return static_cast<i32>(offer_->provinceCount) * 2 - static_cast<i32>(std::trunc(cash * -0.004));
}

bool CPeaceWindow::MayOfferNow() const {
  const CAlliance* ours = OurSide();
  const CAlliance* theirs = TheirSide();
  return ours && theirs && ui_.CanOfferPeaceBetween(OurParty(), TheirParty(), *ours, *theirs, war_);
}

i32 CPeaceWindow::HeavensY() const { return y + (page_ == kCompositionPage ? 84 : 117); }

std::vector<i32> CPeaceWindow::StarFrames(i32 warScore, i32 value) {
  std::vector<i32> frames;
  for (i32 i = 0; i < std::min(warScore, kWarScoreMost); ++i) frames.push_back(i < value ? 1 : 2);
  return frames;
}

std::vector<i32> CPeaceWindow::TombFrames(i32 warScore, i32 value) {
  std::vector<i32> frames;
  if (warScore >= 0) return frames;
  const i32 loss = -warScore;
  const i32 count = std::min(std::max(loss, value), kMostTombs);
  for (i32 i = 0; i < count; ++i) {
    if (i >= value) frames.push_back(1);
    else frames.push_back(i < loss ? 2 : 3);
  }
  return frames;
}

std::vector<u32> CPeaceWindow::ListedProvinces() const {
  std::vector<u32> ids;
  for (i32 i = 0; list_ && i < list_->LineCount(); ++i) {
    if (const auto* row = dynamic_cast<const CPeaceProvinceRow*>(list_->Line(i))) ids.push_back(row->Province());
  }
  return ids;
}

u32 CPeaceWindow::ControllerOf(u32 province) const {
  return province < controllerByProvince_.size() ? controllerByProvince_[province] : 0;
}

// --- opening and the offer ----------------------------------------------------------------

void CPeaceWindow::OnOpen() {
  ui_.SetWindowCaption(KeyText("HEAD_PEA"), "");
  enemy_ = ui_.targetCountry;
  const CCountry* enemy = EnemyCountry();
  MakeSpecialPage(enemy && ui_.CanDemandAnnexation(enemy_));
  send_->SetUp();
  cancel_->SetUp();
  demanding_ = 0;
  page_ = kChoicePage;
  PrepareOffer();
  if (ui_.GetOpenWindowId() != kWindowPeace) return;
  if (enemy && ui_.CanDemandAnnexation(enemy_)) page_ = kAnnexationPage;
  else if (enemy && ui_.CanDemandConversion(enemy_)) page_ = kConversionPage;
  PlaceControls();
}

void CPeaceWindow::OnClose() { offer_.reset(); }

// The special button and its message for annexation or conversion.
void CPeaceWindow::MakeSpecialPage(bool annexation) {
  special_ = std::make_unique<CButton>(KeyText(annexation ? "PCANNEX" : "PCCONVERT"), RegularFont(), 0);
  special_->SetPosition(-1000, -1000);
  message_ = std::make_unique<CScrollBox>(176, 120, 0);
  message_->SetFont(RegularFont());
  message_->textColour = RgbTo16(255, 255, 255);
  message_->SetSurface(GetScreenImage());
  const CCountry* enemy = EnemyCountry();
  const char* name = CountryName(enemy);
  // The messages name each faith as it is; only the heavens' rollover
  // speaks of the counter-reformed faith as the catholic one.
  if (annexation) {
    message_->AddText(FormatKey("PCAMSG", {name, enemy ? ReligionText(enemy->religion.stateReligion) : ""}));
  } else {
    message_->AddText(FormatKey("PCRMSG", {name, ReligionText(ui_.religion.stateReligion)}));
  }
}

void CPeaceWindow::PrepareOffer() {
  const CObjectId warId = ui_.relations ? ui_.relations->GetWarIdWith(enemy_) : CObjectId{};
  war_ = warId;
  const CWar* war = War();
  if (!war || !war->HasBothSides()) {
    offer_.reset();
    ui_.ShowWindow(kWindowDiplomacy);
    return;
  }
  offer_ = std::make_unique<CPeaceOffer>();
  offer_->war = war_;
  offer_->provinceCount = 0;
  offer_->cash = 0;
  warScore_ = std::clamp(war->GetWarScore(ui_.GetCountryId(), ui_.GetCountryId(), enemy_), -kWarScoreMost,
                         kWarScoreMost);
  ourShield_ = ShieldButton(ui_.GetCountryId());
  theirShield_ = ShieldButton(enemy_);
  ourShield_->SetDown();
  theirShield_->SetDown();
  PlaceControls();
  RebuildList();
}

void CPeaceWindow::RebuildList() {
  list_ = std::make_unique<CScrollBox>(kListWidth, kListHeight, 0);
  list_->SetFont(RegularFont());
  list_->textColour = PeaceGold();
  list_->SetSurface(GetScreenImage());
  list_->SetPosition(x + kPeaceListX, y + kPeaceListY);
  controllerByProvince_.fill(0);
  const CCountry* enemy = EnemyCountry();
  if (!enemy) return;
  const CAlliance* ours = OurSide();
  const CAlliance* theirs = TheirSide();
  const bool ourWhole = ourShield_->IsDown();
  const bool theirWhole = theirShield_->IsDown();
  if (!demanding_) {
    // Our own provinces that their side holds.
    for (u32 controller : MembersOr(theirs, theirWhole, enemy_)) {
      if (const CCountry* holder = GetCountry(controller)) AddRows(ui_, *holder);
    }
    return;
  }
  // Their provinces that our side holds.
  for (u32 owner : MembersOr(theirs, theirWhole, enemy_)) {
    const CCountry* loser = GetCountry(owner);
    if (!loser) continue;
    for (u32 controller : MembersOr(ours, ourWhole, ui_.GetCountryId())) {
      if (const CCountry* holder = GetCountry(controller)) AddRows(*loser, *holder);
    }
  }
}

void CPeaceWindow::AddRows(const CCountry& owner, const CCountry& controller) {
  for (const CListCell* cell = owner.ownedProvinces.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    const i32 raw = ListValueToInt(cell->value);
    if (raw <= 0 || !IsMapProvince(static_cast<u32>(raw))) continue;
    const u32 id = static_cast<u32>(raw);
    const CProvince& province = GetProvince(id);
    if (province.GetController() != &controller || province.GetOwner() != &owner) continue;
    if (IsCapitalProvince(province, id, owner)) continue;
    if (!owner.IsPeaceItemFree(id) || !controller.IsPeaceItemFree(id)) continue;
    if (controllerByProvince_[id] != 0) continue;
    list_->AddLine(std::make_unique<CPeaceProvinceRow>(RegularFont(), id, kListWidth, controller.GetName()));
    controllerByProvince_[id] = controller.GetCountryId();
  }
}

void CPeaceWindow::StartComposition(bool demand) {
  demanding_ = demand ? 1 : 0;
  if (offer_) {
    offer_->provinceCount = 0;
    offer_->cash = 0;
  }
  RebuildList();
  page_ = kCompositionPage;
  PlaceControls();
}

void CPeaceWindow::ChooseProvince(u32 province) {
  if (!offer_ || !IsMapProvince(province)) return;
  const u32 count = std::min(offer_->provinceCount, kMaxPeaceProvinces);
  if (offer_->IsItem(province)) return;
  if (count < kMaxPeaceProvinces) {
    const CCity* city = GetProvince(province).city;
    const bool large = city && city->GetPopulation() >= kCityGoesToOccupier;
    offer_->provinces[count] = province;
    offer_->newOwners[count] = large ? ControllerOf(province) : 0;
    offer_->provinceCount = count + 1;
  }
  RebuildList();
}

bool CPeaceWindow::ReleaseInChosenBox(i32 px, i32 py) {
  if (px <= x + kChosenLeft || px >= x + kChosenRight) return false;
  if (py < y + kChosenTop || py > y + kChosenBottom) return false;
  if (!offer_) return true;
  const u32 row = static_cast<u32>((py - (y + kChosenTop)) / kChosenRow);
  const u32 count = std::min(offer_->provinceCount, kMaxPeaceProvinces);
  // Only a filled row drops its province: an empty one, or the fourth
  // pixel row of the box, reads nothing past the terms.
  if (row >= count) return true;
  for (u32 i = row; i + 1 < count; ++i) {
    offer_->provinces[i] = offer_->provinces[i + 1];
    offer_->newOwners[i] = offer_->newOwners[i + 1];
  }
  offer_->provinces[count - 1] = 0;
  offer_->newOwners[count - 1] = 0;
  offer_->provinceCount = count - 1;
  return true;
}

void CPeaceWindow::Leave() { ui_.ShowWindow(ui_.ReturnFlag() ? kWindowEmpty : kWindowDiplomacy); }

void CPeaceWindow::SendOffer() {
  const CAlliance* ours = OurSide();
  const CAlliance* theirs = TheirSide();
  if (!offer_ || !ours || !theirs) return Leave();
  const u32 theirParty = TheirParty();
  offer_->to = theirParty;
  offer_->separateTo = 1;
  if (theirParty == 0 || theirs->members.size() == 1) {
    offer_->to = theirs->Leader();
    offer_->separateTo = 0;
  }
  const u32 ourParty = OurParty();
  offer_->from = ourParty;
  offer_->separateFrom = 1;
  if (ourParty == 0 || ours->members.size() == 1) {
    offer_->from = ours->Leader();
    offer_->separateFrom = 0;
  }
  offer_->demanding = demanding_;
  offer_->value = warScore_;
  ui_.RequestCreatePeaceOffer(*offer_);
  Leave();
}

// --- events --------------------------------------------------------------------------------

void CPeaceWindow::EnableControls() {
  if (LeadsOurSide()) ourShield_->Enable();
  else {
    ourShield_->SetUp();
    ourShield_->Disable();
  }
  if (EnemyLeadsTheirSide()) theirShield_->Enable();
  else {
    theirShield_->SetUp();
    theirShield_->Disable();
  }
  if (warScore_ < 1) demand_->Disable();
  else demand_->Enable();
  const f32 cash = offer_ ? offer_->cash : 0.0f;
  const bool plusAllowed = cash <= kLastDemandStep &&
                           (demanding_ || (cash + kCashStep <= ui_.treasury && cash <= kLastOfferStep));
  if (plusAllowed) plus_->Enable();
  else plus_->Disable();
  if (cash > 0.0f) minus_->Enable();
  else minus_->Disable();
  if (OfferValue() == 0 || !MayOfferNow()) send_->Disable();
  else send_->Enable();
  if (special_) {
    const bool annexation = page_ == kAnnexationPage;
    const bool allowed = MayOfferNow() && (annexation ? ui_.CanDemandAnnexation(enemy_) : ui_.CanDemandConversion(enemy_));
    if (allowed) special_->Enable();
    else special_->Disable();
  }
}

int CPeaceWindow::HandleEvent(CQZEvent& event) {
  if (!EnemyCountry()) {
    ui_.ShowWindow(kWindowEmpty);
    return kNotConsumed;
  }
  const CAlliance* ours = OurSide();
  const CAlliance* theirs = TheirSide();
  if (!offer_ || !ours || !theirs || ours->members.empty() || theirs->members.empty()) {
    ui_.ShowWindow(kWindowDiplomacy);
    return kNotConsumed;
  }
  PlaceControls();
  EnableControls();
  int answer = kNotConsumed;
  switch (page_) {
    case kChoicePage: answer = OnChoicePage(event); break;
    case kCompositionPage: answer = OnCompositionPage(event); break;
    default: answer = OnSpecialPage(event); break;
  }
  if (ui_.GetOpenWindowId() != kWindowPeace) return answer == kNotConsumed ? kConsumed : answer;
  if (answer == kNotConsumed) answer = OnShields(event);
  if (answer == kNotConsumed) answer = OnCancel(event);
  if (answer != kNotConsumed) return answer;
  return CInfoWindow::HandleEvent(event);
}

int CPeaceWindow::OnChoicePage(CQZEvent& event) {
  int answer = kNotConsumed;
  if (Pressed(*demand_, event, answer)) {
    demand_->SetUp();
    StartComposition(true);
    return kConsumed;
  }
  if (answer == kNotConsumed && Pressed(*noTribute_, event, answer)) {
    noTribute_->SetUp();
    demanding_ = 0;
    if (offer_) {
      offer_->provinceCount = 0;
      offer_->cash = 0;
    }
    SendOffer();
    return kConsumed;
  }
  if (answer == kNotConsumed && Pressed(*offerButton_, event, answer)) {
    offerButton_->SetUp();
    StartComposition(false);
    return kConsumed;
  }
  return answer;
}

int CPeaceWindow::OnCompositionPage(CQZEvent& event) {
  int answer = kNotConsumed;
  if (PeaceButtonClicked(*send_, event, answer)) {
    SendOffer();
    return answer;
  }
  if (answer == kNotConsumed) {
    answer = plus_->HandleEvent(event);
    if (plus_->fire && offer_) offer_->cash = std::min<f32>(offer_->cash + kCashStep, kMostCash);
  }
  if (answer == kNotConsumed) {
    answer = minus_->HandleEvent(event);
    if (minus_->fire && offer_) offer_->cash = std::max<f32>(offer_->cash - kCashStep, 0.0f);
  }
  // A release lets both go: the next press is a press again.
  if (event.GetType() == CQZEVT_MOUSELBUP) {
    for (CPictureButton* button : {plus_.get(), minus_.get()}) {
      if (!button->disabled) button->SetUp();
    }
  }
  if (answer == kNotConsumed) {
    list_->SetPosition(x + kPeaceListX, y + kPeaceListY);
    answer = list_->HandleEvent(event);
    const auto* row = dynamic_cast<const CPeaceProvinceRow*>(list_->GetClickedLine());
    if (answer != kNotConsumed && row) {
      const u32 province = row->Province();
      list_->SetClickedLine(nullptr);
      ChooseProvince(province);
    }
  }
  if (answer == kNotConsumed && event.GetType() == CQZEVT_MOUSELBUP) {
    i32 px = 0, py = 0;
    if (EventPoint(event, px, py) && ReleaseInChosenBox(px, py)) answer = kConsumed;
  }
  return answer;
}

int CPeaceWindow::OnSpecialPage(CQZEvent& event) {
  int answer = kNotConsumed;
  if (!special_ || !PeaceButtonClicked(*special_, event, answer)) return answer;
  demanding_ = 1;
  if (offer_) {
    offer_->provinceCount = 0;
    offer_->cash = 0;
    if (page_ == kAnnexationPage) offer_->annexation = 1;
    else offer_->religion = 1;
  }
  SendOffer();
  return answer;
}

int CPeaceWindow::OnShields(CQZEvent& event) {
  int answer = kNotConsumed;
  for (CPictureButton* shield : {ourShield_.get(), theirShield_.get()}) {
    if (Pressed(*shield, event, answer)) {
      // The other side's provinces change with who speaks: the list follows.
      if (page_ == kCompositionPage) RebuildList();
      return kConsumed;
    }
    if (answer != kNotConsumed) return answer;
  }
  return answer;
}

int CPeaceWindow::OnCancel(CQZEvent& event) {
  int answer = kNotConsumed;
  if (!PeaceButtonClicked(*cancel_, event, answer)) return answer;
  if (page_ == kChoicePage || page_ == kCompositionPage) {
    Leave();
    return answer;
  }
  if (page_ == kAnnexationPage && ui_.CanDemandConversion(enemy_)) {
    MakeSpecialPage(false);
    PrepareOffer();
    page_ = kConversionPage;
  } else {
    page_ = kChoicePage;
  }
  PlaceControls();
  return answer;
}

// --- placing and drawing -------------------------------------------------------------------

void CPeaceWindow::PlaceControls() {
  for (CPictureButton* button : {plus_.get(), minus_.get(), offerButton_.get(), noTribute_.get(), demand_.get(),
                                 static_cast<CPictureButton*>(send_.get())}) {
    button->SetPosition(-1000, -1000);
  }
  if (special_) special_->SetPosition(-1000, -1000);
  ourShield_->SetPosition(x + kShieldX, y + kShieldY);
  theirShield_->SetPosition(x + kShieldX, y + kShieldY + std::max(ourShield_->GetHeight(), 1) + 4);
  if (list_) list_->SetPosition(x + kPeaceListX, y + kPeaceListY);
  if (message_) message_->SetPosition(x + 24, y + 160);
  switch (page_) {
    case kChoicePage:
      demand_->SetPosition(x + kChoiceX, y + kChoiceY[0]);
      noTribute_->SetPosition(x + kChoiceX, y + kChoiceY[1]);
      offerButton_->SetPosition(x + kChoiceX, y + kChoiceY[2]);
      PlacePeaceButton(*cancel_, x + 112, y + kButtonRow);
      break;
    case kCompositionPage:
      plus_->SetPosition(x + 192, y + 262);
      minus_->SetPosition(x + 192, y + 288);
      PlacePeaceButton(*send_, x + 66, y + kButtonRow);
      PlacePeaceButton(*cancel_, x + 158, y + kButtonRow);
      break;
    default:
      if (special_) PlacePeaceButton(*special_, x + 66, y + kButtonRow);
      PlacePeaceButton(*cancel_, x + 158, y + kButtonRow);
      break;
  }
}

int CPeaceWindow::Draw(u32 argument) {
  CInfoWindow::Draw(argument);
  if (hidden || x < 0) return 0;
  PlaceControls();
  DrawHeader();
  DrawWarScore(argument);
  ourShield_->Draw(argument);
  theirShield_->Draw(argument);
  switch (page_) {
    case kChoicePage: DrawChoice(argument); break;
    case kCompositionPage: DrawComposition(argument); break;
    default:
      if (message_) message_->Draw(argument);
      if (special_) special_->Draw(argument);
      break;
  }
  cancel_->Draw(argument);
  return 0;
}

void CPeaceWindow::DrawHeader() {
  CImage* screen = GetScreenImage();
  if (!screen) return;
  auto partyLine = [&](u32 party, const CCountry* country) {
    return FormatKey(party == 0 ? "POLEADER" : "PONATION", {CountryName(country)});
  };
  if (CBitmapFont* bold = BoldFont()) {
    bold->DrawTextCentred(partyLine(OurParty(), &ui_), x + 112, y + 24, screen, PeaceGold());
    bold->DrawTextCentred(partyLine(TheirParty(), EnemyCountry()), x + 112, y + 58, screen, PeaceGold());
  }
  if (CBitmapFont* font = RegularFont()) font->DrawTextCentred(KeyText("PONEGBLABLA"), x + 112, y + 41, screen, PeaceGold());
}

void CPeaceWindow::DrawWarScore(u32 argument) {
  const i32 top = HeavensY();
  heavens_->SetPosition(x + 20, top);
  heavens_->Draw(argument);
  const i32 value = OfferValue();
  const std::vector<i32> stars = StarFrames(warScore_, value);
  for (std::size_t i = 0; i < stars.size(); ++i) {
    star_->SetFrame(stars[i]);
    star_->SetPosition(x + 116 + 12 * static_cast<i32>(i), top + 11);
    star_->Draw(argument);
  }
  const std::vector<i32> tombs = TombFrames(warScore_, value);
  for (std::size_t i = 0; i < tombs.size(); ++i) {
    tomb_->SetFrame(tombs[i]);
    tomb_->SetPosition(x + 96 - 12 * static_cast<i32>(i), top + 11);
    tomb_->Draw(argument);
  }
}

void CPeaceWindow::DrawChoice(u32 argument) {
  CImage* screen = GetScreenImage();
  static constexpr const char* kLabels[] = {"PODEMAND", "PONO", "POOFFER"};
  CPictureButton* buttons[] = {demand_.get(), noTribute_.get(), offerButton_.get()};
  CBitmapFont* font = BoldFont();
  for (std::size_t i = 0; i < 3; ++i) {
    buttons[i]->Draw(argument);
    if (font && screen) {
      const i32 labelY = buttons[i]->y + std::max(buttons[i]->GetHeight() - font->GetCellHeight(), 0) / 2;
      font->DrawText(KeyText(kLabels[i]), buttons[i]->x + buttons[i]->GetWidth() + 8, labelY, screen, PeaceGold());
    }
  }
}

void CPeaceWindow::DrawComposition(u32 argument) {
  CImage* screen = GetScreenImage();
  CBitmapFont* font = RegularFont();
  CBitmapFont* bold = BoldFont();
  if (screen) {
    // The list's and the chosen provinces' boxes, darkened and framed.
    for (const CRect box : {CRect{x + 20, y + kPeaceListY - 18, x + 206, y + kPeaceListY + kListHeight + 6},
                            CRect{x + kChosenLeft - 2, y + kChosenTop - 4, x + kChosenRight + 2, y + kChosenBottom + 3}}) {
      screen->DarkenRect(box);
      screen->penColour = RgbTo16(150, 120, 40);
      screen->DrawLine(box.left, box.top, box.right, box.top);
      screen->DrawLine(box.left, box.bottom, box.right, box.bottom);
      screen->DrawLine(box.left, box.top, box.left, box.bottom);
      screen->DrawLine(box.right, box.top, box.right, box.bottom);
    }
  }
  if (font && screen) {
    const i32 headY = y + kPeaceListY - 16;
    font->DrawText(KeyText("POPROVINCE"), x + kPeaceListX, headY, screen, PeaceGold());
    font->DrawText(KeyText("PORECIVER"), x + kPeaceListX + CPeaceProvinceRow::kControllerX, headY, screen, PeaceGold());
    font->DrawText(KeyText("POGOTO"), x + kPeaceListX + CPeaceProvinceRow::kGotoX - 8, headY, screen, PeaceGold());
    screen->penColour = PeaceGold();
    screen->DrawLine(x + kPeaceListX, y + kPeaceListY - 2, x + kPeaceListX + kListWidth + 8, y + kPeaceListY - 2);
  }
  list_->SetPosition(x + kPeaceListX, y + kPeaceListY);
  list_->Draw(argument);
  if (offer_ && font && screen) {
    const u32 count = std::min(offer_->provinceCount, kMaxPeaceProvinces);
    for (u32 i = 0; i < count; ++i) {
      const u32 id = offer_->provinces[i];
      if (!IsMapProvince(id)) continue;
      font->DrawText(GetProvince(id).GetName(), x + kChosenLeft + 4, y + kChosenTop + static_cast<i32>(i) * kChosenRow,
                     screen, RgbTo16(255, 255, 255));
    }
  }
  chest_->SetPosition(x + 150, y + 258);
  chest_->Draw(argument);
  if (bold && screen) {
    const i32 cash = offer_ && std::isfinite(offer_->cash) ? static_cast<i32>(offer_->cash) : 0;
    bold->DrawTextCentred(FormatText("%d", {cash}), x + 150 + chest_->GetWidth() / 2, y + 258 + chest_->GetHeight() + 2,
                          screen, PeaceGold());
  }
  plus_->Draw(argument);
  minus_->Draw(argument);
  send_->Draw(argument);
}

// --- tooltips ------------------------------------------------------------------------------

const char* CPeaceWindow::HeavensText() {
  if (page_ == kAnnexationPage) return KeyText("PO_PD_I");
  if (page_ == kConversionPage) return Keep(FormatKey("PO_PD_J", {FaithName(ui_.religion.stateReligion)}));
  static constexpr const char* kByScore[] = {"PO_PD_A", "PO_PD_B", "PO_PD_B", "PO_PD_C", "PO_PD_C",
                                             "PO_PD_D", "PO_PD_D", "PO_PD_D", "PO_PD_E", "PO_PD_E",
                                             "PO_PD_F", "PO_PD_F", "PO_PD_G", "PO_PD_G", "PO_PD_H"};
  const i32 index = std::clamp(warScore_, -kWarScoreMost, kWarScoreMost) + kWarScoreMost;
  return KeyText(kByScore[index]);
}

const char* CPeaceWindow::OnRolloverInstant(i32 px, i32 py) {
  const i32 top = HeavensY();
  if (px >= x + 20 && px < x + 20 + heavens_->GetWidth() && py >= top && py < top + heavens_->GetHeight()) {
    return HeavensText();
  }
  if (page_ != kCompositionPage) return nullptr;
  const char* terms = KeyText(demanding_ ? "POROLLDEMAND" : "POROLLOFFER");
  if (offer_ && px > x + kChosenLeft && px < x + kChosenRight && py >= y + kChosenTop && py <= y + kChosenBottom) {
    const u32 row = static_cast<u32>((py - (y + kChosenTop)) / kChosenRow);
    if (row < std::min(offer_->provinceCount, kMaxPeaceProvinces) && IsMapProvince(offer_->provinces[row])) {
      return Keep(FormatKey("POROLLPROV", {GetProvince(offer_->provinces[row]).GetName(), terms}));
    }
    return nullptr;
  }
  if (plus_->HitTest(px, py)) return Keep(FormatKey("POROLLPLUS", {terms}));
  if (minus_->HitTest(px, py)) return Keep(FormatKey("POROLLMINUS", {terms}));
  for (i32 i = list_->FirstVisible(); i < list_->LineCount(); ++i) {
    auto* row = dynamic_cast<CPeaceProvinceRow*>(list_->Line(i));
    if (!row || row->y >= list_->y + list_->height) continue;
    if (row->GotoButton().HitTest(px, py)) return KeyText("POROLLCENTER");
    if (row->ContainsPoint(px, py) && IsMapProvince(row->Province())) {
      return Keep(FormatKey(demanding_ ? "POROLLDEMPROV" : "POROLLOFFPROV", {GetProvince(row->Province()).GetName()}));
    }
  }
  return nullptr;
}

}  // namespace qz

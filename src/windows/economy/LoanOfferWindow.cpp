#include "windows/economy/LoanOfferWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/objects/IdSpace.h"
#include "core/time/GameDate.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Screen.h"
#include "ui/screen/MainInterface.h"
#include "windows/WindowSupport.h"

namespace qz {
namespace {

constexpr const char* kLoanBackground = "gfx\\interface\\iw_loans.bmp";
constexpr const char* kArrowDir = "gfx\\interface\\reorganisation\\";
constexpr i32 kBackKey = 14;
constexpr std::array<i32, 3> kSteps = {10, 1, 1};
constexpr std::array<i32, 3> kUpY = {58, 124, 192};
constexpr std::array<i32, 3> kDownY = {80, 146, 216};
constexpr i32 kValueFrames = 6;
constexpr i32 kHourglassFrames = 12;

}  // namespace

CLoanOfferWindow::CLoanOfferWindow(CMainInterface& owner) : CInfoWindow(&owner, kLoanBackground), ui_(owner) {
  back_ = std::make_unique<CButton>(KeyText("BACK"), BoldFont(), 0);
  back_->key = kBackKey;
  for (std::size_t i = 0; i < up_.size(); ++i) {
    // Each arrow shows the way it moves its value: "btn_pil_ner" points up,
    // "btn_pil_upp" down (the purchase windows' pair).
    up_[i] = std::make_unique<CPictureButton>(std::string(kArrowDir) + "btn_pil_ner.bmp", 0, -1);
    down_[i] = std::make_unique<CPictureButton>(std::string(kArrowDir) + "btn_pil_upp.bmp", 0, -1);
    up_[i]->SetPosition(-1000, -1000);
    down_[i]->SetPosition(-1000, -1000);
  }
  hourglass_ = std::make_unique<CSurfaceImage>("gfx\\interface\\timglas.bmp");
  hourglass_->SetFrameCount(kHourglassFrames);
  valuePicture_ = std::make_unique<CSurfaceImage>("gfx\\interface\\anim_value.bmp");
  valuePicture_->SetFrameCount(kValueFrames);
  if (CInterfaceButton* offer = ui_.GetButton(kOfferButton)) offer->listener = this;
}

CLoanOfferWindow::~CLoanOfferWindow() {
  CInterfaceButton* offer = ui_.GetButton(kOfferButton);
  if (offer && offer->listener == this) offer->listener = nullptr;
}

i32 CLoanOfferWindow::AmountFrame(i32 amount) { return std::clamp(amount / 50, 0, kValueFrames - 1); }
i32 CLoanOfferWindow::RateFrame(i32 rate) { return std::clamp(rate * 6 / 10, 0, kValueFrames - 1); }
i32 CLoanOfferWindow::LengthFrame(i32 months) { return std::clamp(months * 12 / 300, 0, kHourglassFrames - 1); }

void CLoanOfferWindow::ClampValues() {
  const f64 treasury = static_cast<f64>(ui_.treasury);
  const f64 money = std::isfinite(treasury) ? std::clamp(std::trunc(treasury), -2.0e9, 2.0e9) : 0.0;
  maxima_[kAmount] = static_cast<i32>(money) / 2;
  // The maximum first, then the floor: a player with less than 2 may still
  // offer 1.
  for (std::size_t i = 0; i < values_.size(); ++i) {
    values_[i] = std::min(values_[i], maxima_[i]);
    values_[i] = std::max(values_[i], 1);
  }
}

void CLoanOfferWindow::GoBack() { ui_.ShowWindow(ui_.ReturnFlag() ? kWindowEmpty : kWindowDiplomacy); }

void CLoanOfferWindow::OnOpen() {
  ui_.SetWindowCaption(KeyText("HEAD_LOA"), "");
  if (CInterfaceButton* offer = ui_.GetButton(kOfferButton)) {
    offer->listener = this;
    offer->SetPosition(x + 112 - offer->GetWidth() / 2, y + 272);
    ui_.Buttons().EnableButton(kOfferButton);
  }
  back_->SetPosition(x + (GetWidth() - back_->GetWidth()) / 2, y + 302);
  for (std::size_t i = 0; i < up_.size(); ++i) {
    up_[i]->SetPosition(x + 180, y + kUpY[i]);
    down_[i]->SetPosition(x + 180, y + kDownY[i]);
    up_[i]->SetUp();
    down_[i]->SetUp();
  }
  values_ = {100, 20, 36};
  ClampValues();
  // A loan goes only to another country that exists.
  const u32 target = ui_.targetCountry;
  if (target == ui_.GetCountryId() || target >= kCountrySlotCount || !GetCountry(target)) GoBack();
}

int CLoanOfferWindow::HandleEvent(CQZEvent& event) {
  ClampValues();
  int answer = back_->HandleEvent(event);
  if (back_->clicked) {
    back_->SetUp();
    GoBack();
  }
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (answer == kNotConsumed) {
      answer = up_[i]->HandleEvent(event);
      if (up_[i]->fire) values_[i] += kSteps[i];
    }
    if (answer == kNotConsumed) {
      answer = down_[i]->HandleEvent(event);
      if (down_[i]->fire) values_[i] -= kSteps[i];
    }
    values_[i] = std::max(std::min(values_[i], maxima_[i]), 1);
  }
  if (ui_.GetOpenWindowId() == kWindowLoanOffer) ui_.Buttons().EnableButton(kOfferButton);
  if (answer != kNotConsumed) return answer;
  return CInfoWindow::HandleEvent(event);
}

void CLoanOfferWindow::OnButton(i32 id) {
  if (id != kOfferButton) return CInfoWindow::OnButton(id);
  CGameDate length{0, 0, 0};
  length.AddMonths(Value(kLength));
  ui_.OfferLoan(ui_.targetCountry, Value(kAmount), static_cast<u32>(Value(kRate)), length);
  GoBack();
}

int CLoanOfferWindow::Draw(u32 argument) {
  CInfoWindow::Draw(argument);
  if (hidden || x < 0) return 0;
  CBitmapFont* font = RegularFont();
  CImage* screen = GetScreenImage();
  if (font && screen) {
    const u16 white = 0xFFFF;
    font->DrawTextCentredShadow(KeyText("LWTITLE"), x + 112, y + 11, screen, white);
    const CCountry* target = ui_.targetCountry < kCountrySlotCount ? GetCountry(ui_.targetCountry) : nullptr;
    font->DrawTextCentredShadow(CountryName(target), x + 112, y + 11 + font->GetCellHeight() + 8, screen, white);
    font->DrawTextCentredShadow(KeyText("LWAMOUNT"), x + 136, y + 106, screen, white);
    font->DrawTextCentredShadow(KeyText("LWRATE"), x + 136, y + 174, screen, white);
    font->DrawTextCentredShadow(KeyText("LWLENGTH"), x + 136, y + 244, screen, white);
    // The amount in ducats; the closing sign is a colour mark to the font and
    // draws nothing.
    font->DrawTextCentredShadow(FormatText("%d D%", {Value(kAmount)}), x + 136, y + 65, screen, white);
    font->DrawTextCentredShadow(FormatText("%d \\%c", {Value(kRate), '%'}), x + 136, y + 131, screen, white);
    font->DrawTextCentredShadow(FormatText("%d %s", {Value(kLength), KeyText("LWMONTHS")}), x + 136, y + 199, screen,
                                white);
  }
  for (std::size_t i = 0; i < up_.size(); ++i) {
    up_[i]->Draw(argument);
    down_[i]->Draw(argument);
  }
  back_->Draw(argument);
  valuePicture_->SetFrame(AmountFrame(Value(kAmount)));
  valuePicture_->SetPosition(x + 20, y + 58);
  valuePicture_->Draw(argument);
  valuePicture_->SetFrame(RateFrame(Value(kRate)));
  valuePicture_->SetPosition(x + 20, y + 124);
  valuePicture_->Draw(argument);
  hourglass_->SetFrame(LengthFrame(Value(kLength)));
  hourglass_->SetPosition(x + 34, y + 187);
  hourglass_->Draw(argument);
  return 0;
}

}  // namespace qz

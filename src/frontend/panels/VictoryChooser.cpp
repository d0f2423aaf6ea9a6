#include "frontend/panels/VictoryChooser.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/events/Event.h"
#include "core/files/TextDB.h"
#include "frontend/screens/FrontEndScreen.h"
#include "game/GameGlobals.h"
#include "game/ScenarioInfo.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/TextEntry.h"
#include "ui/toolkit/TextLineList.h"

namespace qz {
namespace {

constexpr const char* kLabelFont = "gfx\\fonts\\garamond14bold.bmp";
constexpr const char* kMeasureFont = "gfx\\fonts\\garamond14.bmp";
constexpr const char* kFieldFont = "gfx\\fonts\\garamond18bold.bmp";
constexpr i32 kDescriptionWidth = 322;
constexpr i32 kAcceptKeyCode = 0x61;  // 'a'
constexpr i32 kEscapeKeyCode = 0x0E;

const char* const kTypeLabels[kVictoryTypes] = {"FEVIC_STANDARD", "FEVIC_SUPREMACY", "FEVIC_DEATHMATCH",
                                                "FEVIC_MISSION"};
const char* const kTypeDescriptions[kVictoryTypes] = {"FEVIC_STANDARD_DESC", "FEVIC_SUPREMACY_DESC",
                                                      "FEVIC_DEATHMATCH_DESC", "FEVIC_MISSION_DESC"};

struct VictoryFieldSpec {
  i32 fieldX;  // added to the description's width
  i32 fieldY;
  i32 digits;
  const char* initial;
  i32 boxX;
  i32 boxY;
};
constexpr VictoryFieldSpec kVictoryFieldSpecs[kVictoryFields] = {
    {394, 157, 4, "1792", 388, 155},
    {394, 197, 3, "500", 386, 195},
    {394, 237, 3, "500", 386, 235},
};

i32 FieldNumber(const CTextEntry& field) {
  return static_cast<i32>(std::clamp<long>(std::strtol(field.GetText(), nullptr, 10), -99999, 99999));
}

}  // namespace

i32 HeldEndYear(i32 typed, i32 minimumYear, i32 maximumYear) {
  if (typed <= minimumYear) typed = minimumYear + 1;
  if (typed > maximumYear) typed = maximumYear;
  return typed;
}

i32 HeldDeathmatch(i32 typed) { return std::clamp(typed, 10, 750); }

CVictoryChooser::CVictoryChooser(i32* values_, CPictureButton* accept, CPictureButton* cancel, bool readOnly_)
    : values(values_), readOnly(readOnly_ ? 1 : 0), acceptButton(accept), cancelButton(cancel) {
  if (readOnly) {
    backButton = MakeFrontEndButton(kButtonFile, "FEBTN_BACK", -1);
    backButton->SetPosition(510 - backButton->GetWidth() / 2, 305);
  } else {
    if (acceptButton) {
      acceptButton->SetPosition(374, 305);
      acceptButton->key = kAcceptKeyCode;
    }
    if (cancelButton) {
      cancelButton->SetPosition(520, 305);
      cancelButton->key = kEscapeKeyCode;
    }
  }
  radio.SetSurface(GetScreenImage());
  for (int i = 0; i < kVictoryTypes; ++i) {
    CRadioButton* button = radio.AddButton("gfx\\settings\\btn_radio.bmp", i);
    button->homeX = 246;
    button->homeY = 159 + 40 * i;
    button->SetPosition(button->homeX, button->homeY);
    if (readOnly) button->Disable();
  }
  CBitmapFont* measure = CFontCache::GetFont(kMeasureFont);
  for (int i = 0; i < kVictoryTypes; ++i) {
    auto box = std::make_unique<CTextLineList>(kDescriptionWidth, 40, 0);
    box->SetPosition(378, 161 + 40 * i);
    box->textColour = 0xFFFF;
    box->AddText(TextDB().GetText(kTypeDescriptions[i]));
    descriptions[static_cast<std::size_t>(i)] = std::move(box);
  }
  radio.Select(static_cast<i32>(std::min<u32>(GameType(), kVictoryTypes - 1)));
  CBitmapFont* fieldFont = CFontCache::GetFont(kFieldFont);
  for (int i = 0; i < kVictoryFields; ++i) {
    const VictoryFieldSpec& entry = kVictoryFieldSpecs[i];
    const i32 w = measure ? std::min(measure->GetTextWidth(TextDB().GetText(kTypeDescriptions[i])), kDescriptionWidth)
                          : 0;
    auto field = std::make_unique<CTextEntry>(entry.fieldX + w, entry.fieldY, 64, entry.digits, fieldFont,
                                              GetScreenImage(), entry.initial);
    field->SetColourCode("%777");
    field->digitsOnly = 1;
    field->focused = i == 0 ? 1 : 0;
    fields[static_cast<std::size_t>(i)] = std::move(field);
    auto box = std::make_unique<CSurfaceImage>("gfx\\interface\\frontend\\editbox.bmp");
    box->SetFrameCount(2);
    box->SetFrame(i == 0 ? 0 : 1);
    box->SetPosition(entry.boxX + w, entry.boxY);
    editBoxes[static_cast<std::size_t>(i)] = std::move(box);
  }
}

CVictoryChooser::~CVictoryChooser() {
  for (CPictureButton* button : {acceptButton, cancelButton}) {
    if (!button) continue;
    button->SetPosition(-1000, -1000);
    button->key = -1;
  }
}

void CVictoryChooser::SetValues(i32 minYear, i32 maxYear, i32 endYear, i32 supremacy, i32 deathmatch, i32 gameType) {
  minimumYear = minYear;
  maximumYear = maxYear;
  const i32 shown[kVictoryFields] = {endYear, supremacy, deathmatch};
  for (int i = 0; i < kVictoryFields; ++i) fields[static_cast<std::size_t>(i)]->SetText(std::to_string(shown[i]));
  const i32 type = std::clamp(gameType, 0, kVictoryTypes - 1);
  radio.Select(type);
  radio.EnableAll();
  const CScenarioInfo* info = ScenarioInfo();
  if (info && info->optionMode != 0 && info->gameType != -1) radio.DisableOthers();
  if (readOnly) {
    for (auto& button : radio.buttons) button->Disable();
  }
  SetGameType(static_cast<u32>(type));
}

void CVictoryChooser::Normalise(int field) {
  CTextEntry& entry = *fields[static_cast<std::size_t>(field)];
  const i32 typed = FieldNumber(entry);
  if (field == 0) {
    values[0] = HeldEndYear(typed, minimumYear, maximumYear);
    entry.SetText(std::to_string(values[0]));
  } else if (field == 1) {
    values[1] = typed;
  } else {
    values[2] = HeldDeathmatch(typed);
    entry.SetText(std::to_string(values[2]));
  }
}

void CVictoryChooser::FocusSelectedField() {
  const i32 type = GetSelectedType();
  if (type < kVictoryFields && fields[static_cast<std::size_t>(type)]->focused) return;
  for (int i = 0; i < kVictoryFields; ++i) {
    const bool chosen = i == type;
    fields[static_cast<std::size_t>(i)]->focused = chosen ? 1 : 0;
    fields[static_cast<std::size_t>(i)]->caretVisible = chosen ? 1 : 0;
    editBoxes[static_cast<std::size_t>(i)]->SetFrame(chosen ? 0 : 1);
    if (!chosen) Normalise(i);
  }
}

int CVictoryChooser::HandleEvent(CQZEvent& event) {
  if (readOnly) {
    if (backButton->HandleEvent(event) != kNotConsumed && backButton->IsDown()) {
      result = 0;
      return kScreenFinished;
    }
    for (auto& field : fields) {
      field->focused = 0;
      field->caretVisible = 0;
    }
    return kNotConsumed;
  }
  if (const int answer = radio.HandleEvent(event); answer != kNotConsumed) return answer;
  if (acceptButton && ButtonClicked(*acceptButton, event)) {
    Normalise(1);
    Normalise(0);
    Normalise(2);
    result = 1;
    return kScreenFinished;
  }
  if (cancelButton && ButtonClicked(*cancelButton, event)) {
    result = 0;
    return kScreenFinished;
  }
  const i32 type = GetSelectedType();
  if (type >= 0 && type < kVictoryFields) {
    CTextEntry& field = *fields[static_cast<std::size_t>(type)];
    if (field.HandleEvent(event) != kNotConsumed) {
      if (field.entered) {
        field.entered = 0;
        Normalise(type);
      }
      return kConsumed;
    }
  }
  FocusSelectedField();
  return kNotConsumed;
}

int CVictoryChooser::Draw(u32 argument) {
  CImage* screen = GetScreenImage();
  CBitmapFont* label = CFontCache::GetFont(kLabelFont);
  if (readOnly) radio.DisableOthers();
  radio.Draw(argument);
  if (label && screen) label->DrawTextShadow(TextDB().GetText("FEVIC_HEADER"), 262, 128, screen, 0xFFFF);
  const i32 selected = GetSelectedType();
  for (int i = 0; i < kVictoryTypes; ++i) {
    const u16 colour = i == selected ? RgbTo16(255, 255, 255) : RgbTo16(128, 128, 128);
    if (label && screen) label->DrawTextShadow(TextDB().GetText(kTypeLabels[i]), 262, 161 + 40 * i, screen, colour);
    CTextLineList& box = *descriptions[static_cast<std::size_t>(i)];
    box.textColour = colour;
    box.Draw(argument);
  }
  if (readOnly) {
    backButton->Draw(argument);
  } else {
    if (acceptButton) acceptButton->Draw(argument);
    if (cancelButton) cancelButton->Draw(argument);
  }
  for (int i = 0; i < kVictoryFields; ++i) {
    editBoxes[static_cast<std::size_t>(i)]->Draw(argument);
    fields[static_cast<std::size_t>(i)]->Draw(argument);
  }
  return 0;
}

}  // namespace qz

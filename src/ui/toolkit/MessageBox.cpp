#include "ui/toolkit/MessageBox.h"

#include <algorithm>

#include "core/base/CopyUpper.h"
#include "core/files/TextDB.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Palette.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {

namespace {

struct PartStyle {
  const char* font;
  int r, g, b;
};

const PartStyle kPartStyles[CMessageBox::kPartCount] = {
    {"gfx\\fonts\\garamond14.bmp", 255, 189, 0},     {"gfx\\fonts\\garamond20bold.bmp", 255, 255, 255},
    {"gfx\\fonts\\garamond14.bmp", 255, 189, 0},     {"gfx\\fonts\\garamond14bold.bmp", 255, 255, 255},
    {"gfx\\fonts\\garamond14.bmp", 255, 189, 0},     {"gfx\\fonts\\garamond14bold.bmp", 255, 255, 255},
    {"gfx\\fonts\\garamond14.bmp", 255, 189, 0},     {"gfx\\fonts\\garamond14.bmp", 255, 189, 0},
};

constexpr i32 kPartWidth = 160;
constexpr i32 kPartHeight = 320;
constexpr std::size_t kFieldLimit = 511;

bool IsValidPart(int index) { return index >= 0 && index < CMessageBox::kPartCount; }

std::unique_ptr<CScrollBox> MakePart(CBitmapFont* font, u16 colour, i32 width) {
  auto part = std::make_unique<CScrollBox>(width, kPartHeight, 0);
  part->SetFont(font);
  part->textColour = colour;
  part->centred = 1;
  return part;
}

std::unique_ptr<CSurfaceImage> LoadPicture(const std::string& file, const char* palette, int frames) {
  auto picture = std::make_unique<CSurfaceImage>(file);
  picture->SetFrameCount(frames);
  picture->SetFrame(0);
  picture->SetPalette(GetPalette(palette));
  return picture;
}

}  // namespace

CMessageBox::CMessageBox(i32 country_) : country(country_) {
  for (int i = 0; i < kPartCount; ++i) {
    const PartStyle& s = kPartStyles[i];
    parts[static_cast<std::size_t>(i)] = MakePart(CFontCache::GetFont(s.font), RgbTo16(s.r, s.g, s.b), kPartWidth);
  }
  if (GetUiHooks().addWindow) GetUiHooks().addWindow(this);
}

CMessageBox::~CMessageBox() {
  if (GetUiHooks().removeWindow) GetUiHooks().removeWindow(this);
}

void CMessageBox::SetPart(int index, CBitmapFont* font, u16 colour, i32 width) {
  if (!IsValidPart(index)) return;
  parts[static_cast<std::size_t>(index)] = MakePart(font, colour, width);
}

std::vector<std::string> CMessageBox::PartLines(int index) const {
  std::vector<std::string> texts;
  if (!IsValidPart(index)) return texts;
  parts[static_cast<std::size_t>(index)]->ForEachLabel(
      [](CTextLabel& label, void* out) { static_cast<std::vector<std::string>*>(out)->push_back(label.GetText()); },
      &texts);
  return texts;
}

void CMessageBox::SetPartStyle(int index, CBitmapFont* font, u16 colour) {
  if (!IsValidPart(index)) return;
  // Labels are drawn in their font when they are made: the lines already
  // there are made again in the new one, wrapped to its widths.
  const std::vector<std::string> texts = PartLines(index);
  auto fresh = MakePart(font, colour, parts[static_cast<std::size_t>(index)]->width);
  for (const std::string& text : texts) fresh->AddText(text);
  parts[static_cast<std::size_t>(index)] = std::move(fresh);
}

void CMessageBox::UpperCasePart(int index) {
  if (!IsValidPart(index)) return;
  CScrollBox& part = *parts[static_cast<std::size_t>(index)];
  // Labels are fixed at construction: each line is made anew in upper case.
  std::vector<std::string> texts = PartLines(index);
  auto fresh = MakePart(part.font, part.textColour, part.width);
  for (std::string& t : texts) {
    for (char& c : t) c = UpperCodePage(c);
    fresh->AddLine(std::make_unique<CTextLabel>(fresh->font, t, fresh->width, fresh->textColour, fresh->centred));
  }
  parts[static_cast<std::size_t>(index)] = std::move(fresh);
}

void CMessageBox::SetKeyPrefix(std::string_view text) { CopyBounded(keyPrefix.data(), keyPrefix.size(), text); }

void CMessageBox::SetText(std::string_view text) {
  std::string field;
  int index = 0;
  auto flush = [&] {
    if (index == 3 || index == 5) {
      for (char& c : field) c = UpperCodePage(c);
    }
    parts[static_cast<std::size_t>(index)]->AddText(field);
    field.clear();
  };
  for (const char c : text) {
    if (c == ';') {
      flush();
      if (++index >= 7) return;
      continue;
    }
    if (field.size() < kFieldLimit) field.push_back(c);
  }
  flush();
}

i32 CMessageBox::PartHeight(const CScrollBox& part) {
  return part.LineCount() * (part.font ? part.font->GetCellHeight() : 0) + 5;
}

void CMessageBox::Layout() {
  i32 h = 116;
  for (int i = 2; i < kPartCount; ++i) h += PartHeight(*parts[static_cast<std::size_t>(i)]);
  Create(nullptr, 320, h, 16);
  for (auto& part : parts) part->SetSurface(Surface());
  SetCountry(country);
  i32 py = 17;
  for (auto& part : parts) {
    part->SetPosition((320 - part->width) / 2, py);
    part->Draw(0);
    py += PartHeight(*part);
  }
}

void CMessageBox::SetCountry(i32 country_) {
  smallShield.reset();
  shield.reset();
  flare.reset();
  const UiHooks& hooks = GetUiHooks();
  if (hooks.smallShieldFileName) smallShield = LoadPicture(hooks.smallShieldFileName(country_), "shield palette.bmp", 4);
  if (hooks.shieldFileName) shield = LoadPicture(hooks.shieldFileName(country_), "shield palette.bmp", 4);
  flare = LoadPicture("gfx\\map\\shields\\shield_flarp_" + std::string(keyPrefix.data()) + ".bmp", "palette_medal.bmp", 1);
  CImage* surface = Surface();
  if (!surface) return;
  for (auto [px, py] : {std::pair{8, 52}, {250, 52}}) {
    flare->SetTarget(surface);
    flare->SetPosition(px, py);
    flare->Draw(0);
  }
  if (!shield) return;
  for (auto [px, py] : {std::pair{12, 14}, {254, 14}}) {
    shield->SetTarget(surface);
    shield->SetPosition(px, py);
    shield->Draw(0);
  }
}

CMessageTypeBox::CMessageTypeBox(u32 messageType_, i32 country_) : CMessageBox(country_), messageType(messageType_) {
  const UiHooks& h = GetUiHooks();
  if (!h.messagePausesAllowed || !h.messagePausesAllowed() || IsNetworkedSession()) return;
  pauseWasActive = h.isMessagePaused && h.isMessagePaused() ? 1 : 0;
  if (h.typeAsksPause && h.typeAsksPause(messageType) && !pauseWasActive && h.pauseForMessage) h.pauseForMessage();
}

CMessageTypeBox::~CMessageTypeBox() {
  const UiHooks& h = GetUiHooks();
  if (IsNetworkedSession() || !h.typeAsksPause || !h.typeAsksPause(messageType) || pauseWasActive) return;
  if (h.resumeFromMessage) h.resumeFromMessage();
}

bool AppendCountryNameList(std::string& buffer, const std::vector<i32>& list, i32 skipA, i32 skipB) {
  bool skipped = false;
  for (i32 skip : {skipA, skipB}) skipped |= std::find(list.begin(), list.end(), skip) != list.end();
  // Only the names that are written count, so an id the country table does
  // not know leaves no dangling separator behind.
  std::vector<std::string> names;
  for (i32 id : list) {
    const char* name = id != skipA && id != skipB ? UiCountryName(id) : nullptr;
    if (name) names.emplace_back(name);
  }
  AppendNameList(buffer, names);
  return skipped;
}

}  // namespace qz

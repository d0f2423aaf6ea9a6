#include "frontend/panels/CountryChooser.h"

#include <algorithm>

#include "core/events/Event.h"
#include "core/files/SettingsFile.h"
#include "core/keywords/StatementReader.h"
#include "core/saves/SaveGameReader.h"
#include "country/object/TagTable.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "frontend/panels/OptionPresets.h"
#include "game/GameStart.h"
#include "game/ScenarioInfo.h"
#include "os/system/OpenFile.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/fonts/TextWrap.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/FileListBox.h"

namespace qz {
namespace {

constexpr int kFlareFrames = 100;
constexpr const char* kShieldFont = "gfx\\fonts\\garamond14bold.bmp";
// Blank pixels kept between two neighbouring names.
constexpr i32 kShieldNameGap = 4;
constexpr int kLagDotFrames = 5;
// Lag ticks one dot stands for, and the most that still shows a dot.
constexpr i32 kLagTicksPerDot = 20;
constexpr i32 kMostLagWithDots = kLagTicksPerDot * kLagDotFrames;

// Reads the first object of the file, the header every scenario and save
// begins with; the rest is read when the game starts.
CScenarioInfo* ReadHeader(std::string_view scenarioName) {
  ResetScenarioInfo();
  const std::filesystem::path file = ResolveGameFile(std::string(scenarioName) + ".qzg");
  if (file.empty() || !os::IsRegularFile(file)) return ScenarioInfo();
  CStatementReader reader(file, "r");
  ReadSaveFile(reader);
  reader.Close();
  return ScenarioInfo();
}

std::unique_ptr<CSurfaceImage> LoadPacked(const char* file, int frames, i32 kind) {
  auto picture = std::make_unique<CSurfaceImage>(file);
  picture->SetFrameCount(frames);
  picture->PackFrames();
  if (CSharedImage* image = picture->GetImage()) image->storageKind = kind;
  return picture;
}

}  // namespace

i32& FlareFrameCounter() {
  static i32 counter = 0;
  return counter;
}

int LagDots(i32 lagTicks) {
  if (lagTicks > kMostLagWithDots) return 0;
  if (lagTicks <= kLagTicksPerDot) return kLagDotFrames;
  return kLagDotFrames - (lagTicks - 1) / kLagTicksPerDot;
}

CCountryButton::CCountryButton(std::string_view bitmap, u32 id)
    : CPictureButton(bitmap, 0, -1), countryId(id), dots(std::make_unique<CSurfaceImage>("gfx\\interface\\prickar.bmp")) {
  dots->SetFrameCount(kLagDotFrames);
}

CCountryButton::~CCountryButton() = default;

// One mark for every other player who holds this shield's country: only the
// host hears every player, so only the host shows them.
void CCountryButton::DrawLagMarks() {
  const CNetSession* session = NetSession();
  if (!session || !session->IsNetworked() || !session->IsHost()) return;
  for (i32 i = 0; i < session->PlayerCount() && i < kMaxNetPlayers; ++i) {
    const NetPlayerRecord& record = session->Player(i);
    if (i == session->LocalIndex() || record.id == 0 || record.country != static_cast<i32>(countryId)) continue;
    DrawLagMark(LagDots(session->LagTicks(i)));
  }
}

void CCountryButton::DrawLagMark(int count) {
  const i32 centre = x + GetWidth() / 2;
  const i32 top = y + GetHeight() - dots->GetHeight() - 12;
  if (count == 0) {
    CBitmapFont* font = CFontCache::GetFont(kShieldFont);
    if (CImage* screen = GetScreenImage(); font && screen) {
      font->DrawTextCentredShadow("Lagging", centre, top, screen, RgbTo16(255, 0, 0));
    }
    return;
  }
  dots->SetFrame(count - 1);
  const i32 left = centre - count * dots->GetWidth() / 2;
  for (int i = 0; i < count; ++i) {
    dots->SetPosition(left + i * dots->GetWidth(), top);
    dots->Draw(0);
  }
}

int CCountryButton::Draw(u32 argument) {
  if (greyed) Disable();
  else Enable();
  CPictureButton::Draw(argument);
  // Over the picture, so that no shield's art hides them.
  DrawLagMarks();
  CBitmapFont* font = CFontCache::GetFont(kShieldFont);
  CImage* screen = GetScreenImage();
  if (!font || !screen) return 0;
  const std::string name = ShownName(*font);
  if (name.empty()) return 0;
  u16 colour = 0;
  if (disabled) colour = RgbTo16(128, 128, 128);
  else if (state == 0) colour = RgbTo16(255, 255, 255);
  else colour = RgbTo16(255, 255, 0);
  // Each line centred under the shield.
  i32 lineY = y + GetHeight();
  for (std::size_t start = 0; start <= name.size(); lineY += font->GetCellHeight()) {
    const std::size_t end = std::min(name.find('\n', start), name.size());
    font->DrawTextCentredShadow(std::string_view(name).substr(start, end - start), x + GetWidth() / 2, lineY, screen,
                                colour);
    start = end + 1;
  }
  return 0;
}

std::string CCountryButton::ShownName(const CBitmapFont& font) const {
  const char* name = CountryDisplayName(countryId);
  if (!name) return {};
  constexpr i32 kRoom = kShieldSpacing - kShieldNameGap;
  const std::string_view whole = name;
  if (font.GetTextWidth(whole) <= kRoom) return std::string(whole);
  // Two lines, broken at the last blank that leaves the first one whole;
  // what still does not fit is cut with "...".
  for (std::size_t blank = whole.rfind(' '); blank != std::string_view::npos && blank > 0;
       blank = whole.rfind(' ', blank - 1)) {
    const std::string_view first = whole.substr(0, blank);
    if (font.GetTextWidth(first) > kRoom) continue;
    return std::string(first) + "\n" + CutToFit(font, whole.substr(blank + 1), kRoom);
  }
  return CutToFit(font, whole, kRoom);
}

CCountryChooser::CCountryChooser(std::string_view name) : scenarioName(name) {
  info = ReadHeader(name);
  count = info ? static_cast<int>(std::min<u32>(info->NationCount(), kShieldSlots)) : 0;
  CPalette* palette = GetPalette("shield palette.bmp");
  for (int i = 0; i < count; ++i) {
    const u32 id = info->NationOrder()[static_cast<std::size_t>(i)];
    const char* tag = CountryIdToTag(id);
    const std::string file = std::string("gfx\\map\\shields\\shield_") + (tag ? tag : "") + ".bmp";
    auto shield = std::make_unique<CCountryButton>(file, id);
    shield->SetPosition(246 + kShieldSpacing * i, 27);
    if (palette) shield->SetPalette(palette);
    shield->autoRelease = 0;
    shields[static_cast<std::size_t>(i)] = std::move(shield);
  }
  flare = LoadPacked("gfx\\interface\\frontend\\shield_flare.bmp", kFlareFrames, kStorageLighten);
  shadow = LoadPacked("gfx\\interface\\frontend\\shield_shadow.bmp", 1, kStorageDarken);
  if (info && info->saved && SettingsFile()) ApplySavedPresets(*info, *SettingsFile());
}

CCountryChooser::~CCountryChooser() = default;

CCountryButton* CCountryChooser::Shield(int index) const {
  if (index < 0 || index >= count) return nullptr;
  return shields[static_cast<std::size_t>(index)].get();
}

int CCountryChooser::HandleEvent(CQZEvent& event) {
  i32& frame = FlareFrameCounter();
  if (++frame >= kFlareFrames - 1) frame = 0;
  flare->SetFrame(frame);
  for (int i = 0; i < count; ++i) {
    CCountryButton& shield = *shields[static_cast<std::size_t>(i)];
    if (shield.disabled || shield.greyed) continue;
    if (shield.HandleEvent(event) == kNotConsumed) continue;
    if (shield.IsDown()) {
      for (int j = 0; j < count; ++j) {
        CCountryButton& other = *shields[static_cast<std::size_t>(j)];
        if (j != i && !other.disabled) other.SetUp();
      }
      selectedIndex = i;
    } else {
      selectedIndex = -1;
    }
    return kConsumed;
  }
  return kNotConsumed;
}

int CCountryChooser::Draw(u32 argument) {
  for (int i = 0; i < count; ++i) {
    if (i == selectedIndex) continue;
    CCountryButton& shield = *shields[static_cast<std::size_t>(i)];
    shadow->SetPosition(shield.x, shield.y - 4);
    shadow->Draw(argument);
    shield.Draw(argument);
  }
  if (CCountryButton* chosen = Shield(selectedIndex)) {
    flare->SetPosition(chosen->x - 34, chosen->y - 34);
    flare->Draw(argument);
    chosen->Draw(argument);
  }
  return 0;
}

void CCountryChooser::SelectCountry(u32 countryId) {
  for (int i = 0; i < count; ++i) {
    CCountryButton& shield = *shields[static_cast<std::size_t>(i)];
    if (shield.countryId != countryId) continue;
    shield.SetDown();
    selectedIndex = i;
    return;
  }
  for (int i = 0; i < count; ++i) {
    CCountryButton& shield = *shields[static_cast<std::size_t>(i)];
    if (!shield.disabled) shield.SetUp();
  }
  selectedIndex = -1;
}

void CCountryChooser::SetShieldGreyed(int index, u8 flag) {
  if (CCountryButton* shield = Shield(index)) shield->greyed = flag;
}

}  // namespace qz

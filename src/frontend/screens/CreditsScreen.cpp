#include "frontend/screens/CreditsScreen.h"

#include <string>
#include <vector>

#include "core/events/Event.h"
#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/screens/CreditsFile.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/ByteReader.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/ScrollBox.h"

namespace qz {
namespace {

constexpr const char* kCreditsFont = "gfx\\fonts\\garamond14.bmp";
constexpr u64 kCreditsFileLimit = 1u << 20;

void FillStore(CScrollBox& store) {
  CFileBytes bytes;
  if (!ReadFileBytes(DataPath("db\\credits.txt"), &bytes, kCreditsFileLimit)) return;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  CBitmapFont* standard = CFontCache::GetFont(kCreditsFont);
  const u16 gold = RgbTo16(255, 189, 0);
  for (const CreditLine& line : ParseCredits(text)) {
    if (line.font >= 0) store.SetFont(CFontCache::GetFont(CreditsFontFile(line.font)));
    if (line.fromKey) store.AddTextColoured(TextDB().GetText(line.text), RgbTo16(255, 255, 255));
    else store.AddTextColoured(line.text, gold);
    store.SetFont(standard);
  }
}

bool IsSpacer(const CWidget* line) {
  const auto* label = dynamic_cast<const CTextLabel*>(line);
  return label && label->GetText()[0] == '!';
}

}  // namespace

CCreditsScreen::CCreditsScreen() : CFrontEndScreen(kStartBackground) {
  if (const auto set = GetFrontEndHooks().setCreditsDisplay) set();
  store = std::make_unique<CScrollBox>(620, 460, 0);
  back = std::make_unique<CSurfaceImage>("gfx\\interface\\frontend\\credits\\back.bmp");
  topBar = std::make_unique<CSurfaceImage>("gfx\\interface\\frontend\\credits\\bar.bmp");
  bottomBar = std::make_unique<CSurfaceImage>("gfx\\interface\\frontend\\credits\\bar.bmp");
  FillStore(*store);
  blank = std::make_unique<CTextLabel>(CFontCache::GetFont(kCreditsFont), " ", 620, 0, 0);
  blank->SetTarget(GetScreenImage());
  window.fill(blank.get());
}

CCreditsScreen::~CCreditsScreen() {
  store.reset();
  back.reset();
  topBar.reset();
  bottomBar.reset();
  if (const auto reset = GetFrontEndHooks().resetDisplay) reset();
  ReloadFrontEndShadows();
}

void CCreditsScreen::Scroll() {
  if (pixelsLeft <= 0) {
    for (int i = 0; i + 1 < kCreditsWindowLines; ++i) window[static_cast<std::size_t>(i)] = window[static_cast<std::size_t>(i + 1)];
    CWidget* entering = blank.get();
    if (nextLine >= 0 && nextLine < store->LineCount()) entering = store->Line(nextLine);
    else nextLine = -1;
    window[kCreditsWindowLines - 1] = entering;
    pixelsLeft = entering->GetHeight();
    ++nextLine;
  }
  --pixelsLeft;
}

int CCreditsScreen::HandleEvent(CQZEvent& event) {
  if (const int guard = CFrontEndScreen::HandleEvent(event); guard != kNotConsumed) return guard;
  switch (event.GetType()) {
    case CQZEVT_MOUSELBUP:
    case CQZEVT_KEYUP:
      forward = 0;
      return kScreenFinished;
    case CQZEVT_TIMER_TICK_LOOP:
      Scroll();
      return kNotConsumed;
    default:
      return kNotConsumed;
  }
}

int CCreditsScreen::Draw(u32 argument) {
  CImage* screen = GetScreenImage();
  if (!screen) return 0;
  screen->Fill(0);
  back->SetTarget(screen);
  back->SetPosition(0, 20);
  back->Draw(argument);
  i32 y = pixelsLeft + 480;
  for (int i = kCreditsWindowLines - 1; i >= 1; --i) {
    CWidget* line = window[static_cast<std::size_t>(i)];
    if (!IsSpacer(line)) {
      line->SetTarget(screen);
      line->SetPosition(0, y);
      line->Draw(argument);
    }
    y -= line->GetHeight();
  }
  for (CSurfaceImage* bar : {topBar.get(), bottomBar.get()}) bar->SetTarget(screen);
  topBar->SetPosition(0, 0);
  topBar->Draw(argument);
  bottomBar->SetPosition(0, 460);
  bottomBar->Draw(argument);
  return 0;
}

}  // namespace qz

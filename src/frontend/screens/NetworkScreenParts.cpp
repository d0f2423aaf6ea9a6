#include "frontend/screens/NetworkScreenParts.h"

#include <chrono>

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/TextEntry.h"
#include "ui/toolkit/UiEvents.h"

namespace qz {
namespace {

constexpr i32 kScreenCentre = 400;

u64 SteadyMs() {
  return static_cast<u64>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

ScreenClock& Clock() {
  static ScreenClock clock = &SteadyMs;
  return clock;
}

}  // namespace

std::unique_ptr<CSurfaceImage> MakeTitledBox(const char* file, std::string_view key, const char* font, i32 textY,
                                             i32 y) {
  auto box = std::make_unique<CSurfaceImage>(file);
  box->MakePrivateImage();
  box->SetPosition(kScreenCentre - box->GetWidth() / 2, y);
  CImageBase* image = box->GetImage();
  CBitmapFont* titleFont = CFontCache::GetFont(font);
  if (image && titleFont && image->bitsPerPixel == 16) {
    titleFont->DrawTextCentred(TextDB().GetText(key), box->GetWidth() / 2, textY, image, RgbTo16(255, 255, 255));
  }
  return box;
}

bool FieldTakesKey(const CTextEntry& field, const CQZEvent& event) {
  return event.GetType() == CQZEVT_KEYUP && field.focused && EventKeyCode(event) != kEscapeKeyCode;
}

void EnableWhen(CPictureButton& button, bool condition) {
  if (condition) {
    if (button.disabled) button.Enable();
    return;
  }
  if (!button.disabled) button.Disable();
}

const char* SettingsPlayerName() {
  const CSettingsFile* settings = SettingsFile();
  return settings && settings->PlayerName()[0] != '\0' ? settings->PlayerName() : nullptr;
}

bool RestartNetSession(bool search, std::string_view address) {
  if (CNetSession* session = NetSession()) session->CloseSession();
  DeleteNetSession();
  CreateNetSession();
  return !search || InitializeConnection(address);
}

u64 ScreenClockMs() { return Clock()(); }
void SetScreenClock(ScreenClock clock) { Clock() = clock ? clock : &SteadyMs; }


}  // namespace qz

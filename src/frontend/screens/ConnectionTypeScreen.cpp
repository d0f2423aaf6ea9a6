#include "frontend/screens/ConnectionTypeScreen.h"

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/files/SettingsFile.h"
#include "frontend/FrontEndManager.h"
#include "frontend/screens/NetworkScreenParts.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/TextEntry.h"
#include "ui/toolkit/Widget.h"

namespace qz {
namespace {

struct ConnectionButtonSpec {
  const char* captionKey;
  i32 key;
  i32 nextId;
  i32 y;
};

constexpr ConnectionButtonSpec kConnectionButtons[CConnectionTypeScreen::kButtonCount] = {
    {"FECONNBTN_IPX", 'l', screen_id::kSessionList, 340},
    {"FECONNBTN_TCPIP", 'i', screen_id::kAddressEntry, 380},
    {"FEBTN_BACK", kEscapeKeyCode, -1, 420},
};

}  // namespace

CConnectionTypeScreen::CConnectionTypeScreen() : CFrontEndScreen(kStartBackground) {
  if (const CSettingsFile* settings = SettingsFile()) CopyBounded(playerName.data(), playerName.size(), settings->PlayerName());
  for (int i = 0; i < kButtonCount; ++i) {
    const ConnectionButtonSpec& row = kConnectionButtons[i];
    buttons[i] = MakeFrontEndButton(kBigButtonFile, row.captionKey, row.key);
    buttons[i]->SetPosition(400 - buttons[i]->GetWidth() / 2, row.y);
  }
  nameBox = MakeTitledBox(kDoubleBoxFile, "FECONN_ENTERNAME", kButtonFont, 11, 460);
  nameEntry = std::make_unique<CTextEntry>(nameBox->x + 30, nameBox->y + 38, 115, kPlayerNameLength,
                                           CFontCache::GetFont(kFieldFont), GetScreenImage(), playerName.data());
  nameEntry->SetColourCode("%777");
  // The caret after the name: typing goes on from it.
  nameEntry->caret = nameEntry->Length();
  PostPointerPosition();
}

CConnectionTypeScreen::~CConnectionTypeScreen() = default;

void CConnectionTypeScreen::TakeName() { CopyBounded(playerName.data(), playerName.size(), nameEntry->GetText()); }

int CConnectionTypeScreen::OfferToButtons(CQZEvent& event) {
  for (int i = 0; i < kButtonCount; ++i) {
    const int answer = buttons[i]->HandleEvent(event);
    if (answer == kNotConsumed) continue;
    if (!buttons[i]->clicked) return answer;
    TakeName();
    if (i == kBack) {
      forward = 0;
    } else {
      nextId = kConnectionButtons[i].nextId;
    }
    return kScreenFinished;
  }
  return kNotConsumed;
}

// The buttons see the pointer first: the field takes every release of the
// left button, and a click on a button must press it. Keys go to the field
// while it has the focus.
int CConnectionTypeScreen::HandleEvent(CQZEvent& event) {
  if (const int guard = CFrontEndScreen::HandleEvent(event); guard != kNotConsumed) return guard;
  if (!FieldTakesKey(*nameEntry, event)) {
    if (const int answer = OfferToButtons(event); answer != kNotConsumed) return answer;
  }
  const int answer = nameEntry->HandleEvent(event);
  if (answer == kNotConsumed) return kNotConsumed;
  if (nameEntry->entered) {
    nameEntry->entered = 0;
    TakeName();
  }
  return answer;
}

int CConnectionTypeScreen::Draw(u32 argument) {
  CFrontEndScreen::Draw(argument);
  DrawShadowAt(SharedShadows().doubleBox.get(), nameBox->x - 8, nameBox->y);
  nameBox->Draw(argument);
  nameEntry->Draw(argument);
  for (const auto& button : buttons) {
    DrawShadowAt(SharedShadows().bigButton.get(), button->x - 8, button->y);
    button->Draw(argument);
  }
  return 0;
}

}  // namespace qz

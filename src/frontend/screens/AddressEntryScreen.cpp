#include "frontend/screens/AddressEntryScreen.h"

#include "core/base/Diagnostics.h"
#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "frontend/FrontEndManager.h"
#include "frontend/net/LocatorClient.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "frontend/screens/NetworkScreenParts.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/TextEntry.h"
#include "ui/toolkit/UiEvents.h"

namespace qz {
namespace {

constexpr i32 kFailBoxLifetime = 666;

struct AddressButtonSpec {
  const char* captionKey;
  i32 key;
  i32 y;
};

constexpr AddressButtonSpec kAddressButtons[CAddressEntryScreen::kButtonCount] = {
    {"FETCPIPXBTN_HOST", 'h', 340},
    {"FETCPIPXBTN_JOIN", 'j', 380},
    {"FEBTN_BACK", kEscapeKeyCode, 420},
};

AddressLocator& Locator() {
  static AddressLocator locator = &LocateTypedAddress;
  return locator;
}


}  // namespace

void SetAddressLocator(AddressLocator locator) { Locator() = locator ? locator : &LocateTypedAddress; }

CAddressEntryScreen::CAddressEntryScreen() : CFrontEndScreen(kStartBackground) {
  for (int i = 0; i < kButtonCount; ++i) {
    const AddressButtonSpec& row = kAddressButtons[i];
    buttons[i] = MakeFrontEndButton(kBigButtonFile, row.captionKey, row.key);
    buttons[i]->SetPosition(400 - buttons[i]->GetWidth() / 2, row.y);
  }
  addressBox = MakeTitledBox(kDoubleBoxFile, "FETCPIPX_IPADDRESS", "gfx\\fonts\\garamond20bold.bmp", 11, 460);
  const CSettingsFile* settings = SettingsFile();
  addressField = std::make_unique<CTextEntry>(addressBox->x + 30, addressBox->y + 38, 115, kAddressFieldLength,
                                              CFontCache::GetFont(kFieldFont), GetScreenImage(),
                                              settings ? settings->HostAddress() : "");
  addressField->SetColourCode("%777");
  addressField->caret = addressField->Length();
  EnableWhen(*buttons[kJoin], addressField->Length() > 0);
  RestartNetSession(true);
}

CAddressEntryScreen::~CAddressEntryScreen() = default;

void CAddressEntryScreen::StoreAddress(bool save) {
  CSettingsFile* settings = SettingsFile();
  if (!settings) return;
  settings->SetHostAddress(addressField->GetText());
  if (save) settings->Save();
}

int CAddressEntryScreen::Host() {
  if (!HostSession(SettingsPlayerName())) {
    DebugTrace("address entry: cannot host a session\n");
    RestartNetSession(true);
    return kConsumed;
  }
  StoreAddress(false);
  nextId = screen_id::kHostLobby;
  return kScreenFinished;
}

// The search itself runs over the frames that follow (FollowSearch).
int CAddressEntryScreen::Join() {
  const std::string typed = addressField->GetText();
  if (typed.empty()) return kConsumed;
  std::string address = typed;
  if (typed.find('@') != std::string::npos && !Locator()(typed, address)) {
    DebugTrace("address entry: the locator found no address for %s\n", typed.c_str());
    return kConsumed;
  }
  StoreAddress(true);
  if (!RestartNetSession(true, address)) {
    DebugTrace("address entry: cannot search %s\n", address.c_str());
    return kConsumed;
  }
  SetSessionCount(0);
  EnumSessions();
  stage = Stage::kSearching;
  stageStarted = ScreenClockMs();
  return kConsumed;
}

void CAddressEntryScreen::FailSearch() {
  stage = Stage::kIdle;
  if (CNetSession* session = NetSession()) session->CloseSession();
  ShowFailBox("FETCP_FAIL", "FETCP_FAILTEXT");
}

// A box over the screen whose text names the address typed.
void CAddressEntryScreen::ShowFailBox(const char* titleKey, const char* textKey) {
  const CSettingsFile* settings = SettingsFile();
  const std::string text = FormatText(TextDB().GetText(textKey), {settings ? settings->HostAddress() : ""});
  failBox = std::make_unique<CTextBox>(TextDB().GetText(titleKey), text, kFailBoxLifetime);
}

// The box is the screen's own: the front end offers its input to the
// screen alone, so the screen hands it on, and the box holds the pointer
// and the keys until it closes.
int CAddressEntryScreen::OfferToFailBox(CQZEvent& event) {
  if (failBox->HandleEvent(event) == kRemoveAndDelete) {
    failBox.reset();
    return kConsumed;
  }
  return IsMouseEvent(event.GetType()) || event.GetType() == CQZEVT_KEYUP ? kConsumed : kNotConsumed;
}

int CAddressEntryScreen::FollowSearch() {
  CNetSession* session = NetSession();
  if (!session) {
    stage = Stage::kIdle;
    return kNotConsumed;
  }
  if (session->GetSessionCount() == 0) {
    if (ScreenClockMs() - stageStarted >= kSearchMs) {
      FailSearch();
      return kNotConsumed;
    }
    session->EnumSessions();
    return kNotConsumed;
  }
  const os::NetEndpoint host = session->ListedSession(0)->endpoint;
  const char* name = SettingsPlayerName();
  if (!session->StartJoin(host, name ? name : kDefaultSessionName)) {
    DebugTrace("address entry: the host found does not take the connection\n");
    stage = Stage::kIdle;
    session->CloseSession();
    return kNotConsumed;
  }
  stage = Stage::kJoining;
  stageStarted = ScreenClockMs();
  return kNotConsumed;
}

// The session's receive pump, once a main-loop pass, completes the join.
int CAddressEntryScreen::FollowJoin() {
  CNetSession* session = NetSession();
  if (session && session->IsNetworked()) {
    stage = Stage::kIdle;
    nextId = screen_id::kClientLobby;
    return kScreenFinished;
  }
  if (session && session->IsJoining() && ScreenClockMs() - stageStarted < kJoinPatienceMs) return kNotConsumed;
  DebugTrace("address entry: the join failed\n");
  stage = Stage::kIdle;
  if (!session) return kNotConsumed;
  session->CloseSession();
  // A host whose data differ from this machine's says so: the player reads
  // why, rather than wondering.
  if (session->JoinRefusal() == os::RefuseReason::kOtherData) ShowFailBox("FETCP_OTHERDATA", "FETCP_OTHERDATATEXT");
  return kNotConsumed;
}

int CAddressEntryScreen::OfferToButtons(CQZEvent& event) {
  for (int i = 0; i < kButtonCount; ++i) {
    const int answer = buttons[i]->HandleEvent(event);
    if (answer == kNotConsumed) continue;
    if (!buttons[i]->clicked) return answer;
    if (i == kHost) return Host();
    if (i == kJoin) return Join();
    StoreAddress(false);
    forward = 0;
    return kScreenFinished;
  }
  return kNotConsumed;
}

int CAddressEntryScreen::OfferToField(CQZEvent& event) {
  const int answer = addressField->HandleEvent(event);
  if (answer == kNotConsumed) return kNotConsumed;
  if (addressField->entered) {
    addressField->entered = 0;
    StoreAddress(false);
  }
  return answer;
}

int CAddressEntryScreen::HandleEvent(CQZEvent& event) {
  if (const int guard = CFrontEndScreen::HandleEvent(event); guard != kNotConsumed) return guard;
  if (failBox) return OfferToFailBox(event);
  if (stage == Stage::kSearching) return FollowSearch();
  if (stage == Stage::kJoining) return FollowJoin();
  int answer = kNotConsumed;
  if (!FieldTakesKey(*addressField, event)) answer = OfferToButtons(event);
  if (answer == kNotConsumed) answer = OfferToField(event);
  EnableWhen(*buttons[kJoin], addressField->Length() > 0);
  return answer;
}

int CAddressEntryScreen::Draw(u32 argument) {
  CFrontEndScreen::Draw(argument);
  DrawShadowAt(SharedShadows().doubleBox.get(), addressBox->x - 8, addressBox->y);
  addressBox->Draw(argument);
  addressField->Draw(argument);
  for (const auto& button : buttons) {
    DrawShadowAt(SharedShadows().bigButton.get(), button->x - 8, button->y);
    button->Draw(argument);
  }
  if (failBox) failBox->Draw(argument);
  return 0;
}

}  // namespace qz

#include "frontend/screens/SessionListScreen.h"

#include <string>

#include "core/base/CopyUpper.h"
#include "core/base/Diagnostics.h"
#include "core/events/Event.h"
#include "core/files/SettingsFile.h"
#include "core/time/GameClock.h"
#include "frontend/FrontEndManager.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "frontend/screens/NetworkScreenParts.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/DropDown.h"
#include "ui/toolkit/PictureButton.h"

namespace qz {
namespace {

struct SessionButtonSpec {
  const char* file;
  const char* captionKey;
  i32 key;
  i32 y;
};

constexpr SessionButtonSpec kSessionButtons[CSessionListScreen::kButtonCount] = {
    {kBigButtonFile, "FETCPIPXBTN_HOST", 'h', 340},
    {kButtonFile, "FETCPIPXBTN_JOIN", 'j', 444},
    {kBigButtonFile, "FEBTN_BACK", kEscapeKeyCode, 500},
};

std::string Upper(std::string_view name) {
  std::string upper;
  upper.reserve(name.size());
  for (const char c : name) upper.push_back(UpperCodePage(c));
  return upper;
}


}  // namespace

CSessionListScreen::CSessionListScreen() : CFrontEndScreen(kStartBackground) {
  for (int i = 0; i < kButtonCount; ++i) {
    const SessionButtonSpec& row = kSessionButtons[i];
    buttons[i] = MakeFrontEndButton(row.file, row.captionKey, row.key);
    buttons[i]->SetPosition(400 - buttons[i]->GetWidth() / 2, row.y);
  }
  buttons[kJoin]->Disable();
  sessionBox = MakeTitledBox(kTripleBoxFile, "FETCPIPX_CHOOSEGAME", kButtonFont, 10, 380);
  sessionList = std::make_unique<CDropDown>();
  sessionList->SetPosition(sessionBox->x + 14, sessionBox->y + 26);
  // No game time passes behind the search for a game.
  if (CGameClock* clock = GameClock()) clock->StopGameTime();
  StartAfresh();
}

CSessionListScreen::~CSessionListScreen() = default;

// A new session object searching the local network: the address is left
// empty, so the probe goes out by broadcast (and to this machine).
void CSessionListScreen::StartAfresh() {
  if (!RestartNetSession(true)) DebugTrace("session list: the local search cannot start\n");
}

void CSessionListScreen::AddJoinableSession(std::string_view name, i32 index) {
  sessionList->AddEntry(Upper(name), index);
}

void CSessionListScreen::AddUnjoinableSession(std::string_view name) { sessionList->AddNote(Upper(name)); }

void CSessionListScreen::ListFoundSessions() {
  const CNetSession* session = NetSession();
  if (!session) return;
  for (u32 i = 0; i < session->GetSessionCount(); ++i) {
    const os::FoundSession* listed = session->ListedSession(i);
    if (!listed) continue;
    const std::string& name = listed->description.name;
    if (!session->IsJoinable(i)) {
      AddUnjoinableSession(name);
      continue;
    }
    // The list keeps the first session of a name; a later one of the same
    // name (in any case) is not offered.
    bool known = false;
    for (const os::NetEndpoint& endpoint : found) known = known || endpoint == listed->endpoint;
    if (known) continue;
    const i32 before = sessionList->list->LineCount();
    AddJoinableSession(name, static_cast<i32>(found.size()));
    if (sessionList->list->LineCount() != before) found.push_back(listed->endpoint);
  }
}

int CSessionListScreen::Host() {
  if (HostSession(SettingsPlayerName())) {
    nextId = screen_id::kHostLobby;
    return kScreenFinished;
  }
  DebugTrace("session list: cannot host a session\n");
  StartAfresh();
  return kConsumed;
}

int CSessionListScreen::Join() {
  const i32 value = sessionList->GetSelectedValue();
  CNetSession* session = NetSession();
  if (!session || value < 0 || static_cast<std::size_t>(value) >= found.size()) return kConsumed;
  const char* name = SettingsPlayerName();
  if (!session->StartJoin(found[static_cast<std::size_t>(value)], name ? name : kDefaultSessionName)) {
    StartAfresh();
    return kConsumed;
  }
  joining = true;
  joinStarted = ScreenClockMs();
  return kConsumed;
}

// The session's receive pump, once a main-loop pass, completes the join.
int CSessionListScreen::FollowJoin() {
  CNetSession* session = NetSession();
  if (session && session->IsNetworked()) {
    joining = false;
    nextId = screen_id::kClientLobby;
    return kScreenFinished;
  }
  const bool waiting = session && session->IsJoining() && ScreenClockMs() - joinStarted < kJoinPatienceMs;
  if (waiting) return kNotConsumed;
  DebugTrace("session list: the join failed\n");
  joining = false;
  StartAfresh();
  return kNotConsumed;
}

int CSessionListScreen::OfferToButtons(CQZEvent& event) {
  for (int i = 0; i < kButtonCount; ++i) {
    const int answer = buttons[i]->HandleEvent(event);
    if (answer == kNotConsumed) continue;
    if (!buttons[i]->clicked) return answer;
    if (i == kHost) return Host();
    if (i == kJoin) return Join();
    if (CNetSession* session = NetSession()) session->CloseSession();
    forward = 0;
    return kScreenFinished;
  }
  return kNotConsumed;
}

int CSessionListScreen::HandleEvent(CQZEvent& event) {
  if (const int guard = CFrontEndScreen::HandleEvent(event); guard != kNotConsumed) {
    buttons[kHost]->SetUp();
    return guard;
  }
  if (joining) return FollowJoin();
  EnumSessions();
  ListFoundSessions();
  if (const int answer = sessionList->HandleEvent(event); answer != kNotConsumed) return answer;
  EnableWhen(*buttons[kJoin], sessionList->GetSelectedValue() >= 0);
  if (!sessionList->IsClosed()) return kNotConsumed;
  return OfferToButtons(event);
}

int CSessionListScreen::Draw(u32 argument) {
  CFrontEndScreen::Draw(argument);
  DrawShadowAt(SharedShadows().tripleBox.get(), sessionBox->x - 8, sessionBox->y);
  sessionBox->Draw(argument);
  DrawShadowAt(SharedShadows().bigButton.get(), buttons[kHost]->x - 8, buttons[kHost]->y);
  DrawShadowAt(SharedShadows().bigButton.get(), buttons[kBack]->x - 8, buttons[kBack]->y);
  for (const auto& button : buttons) button->Draw(argument);
  sessionList->Draw(argument);
  return 0;
}

}  // namespace qz

#include "frontend/lobby/ClientLobbyScreen.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/base/Diagnostics.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/files/BinaryFile.h"
#include "core/files/FileLimits.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "country/object/TagTable.h"
#include "frontend/FrontEndManager.h"
#include "frontend/lobby/BanDialog.h"
#include "frontend/lobby/LobbyEvents.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "frontend/net/SessionEvents.h"
#include "frontend/panels/CountryChooser.h"
#include "frontend/panels/GameOptionsBox.h"
#include "frontend/panels/NationInfoPanel.h"
#include "frontend/panels/VictoryChooser.h"
#include "game/GameStart.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/UiEvents.h"

namespace qz {
namespace {

using namespace lobby_button;

// The file's length and sum as the host counts them; false when it does not
// read.
bool ReadSum(std::string_view name, u32 seed, u32& size, u32& sum) {
  CBinaryFile file(ResolveGameFile(std::string(name) + ".qzg"));
  if (!file.IsOpen() || file.Size() > kMaxKeywordTextBytes) return false;
  std::vector<u8> bytes(file.Size());
  if (!bytes.empty() && !file.Read(bytes.data(), static_cast<u32>(bytes.size()))) return false;
  size = static_cast<u32>(bytes.size());
  sum = CScenarioAnnounceEvent::Checksum(seed, bytes);
  return true;
}

}  // namespace

CClientLobbyScreen::CClientLobbyScreen() : CLobbyScreen(false) {}

CClientLobbyScreen::~CClientLobbyScreen() = default;

i32 CClientLobbyScreen::DownloadPercent() const {
  if (!receiver.Running()) return -1;
  if (receiver.FileSize() == 0) return 100;
  return static_cast<i32>(u64{receiver.BytesReceived()} * 100 / receiver.FileSize());
}

// --- the lobby messages ------------------------------------------------------------

void CClientLobbyScreen::RequestScenario(std::string_view name, u32 fileSize, u32 checksum, u32 seed) {
  chooser.reset();
  nationPanel.reset();
  chosenNation = -1;
  scenarioName[0] = '\0';
  if (name != requestedName) {
    requestedName = name;
    requests = 0;
  }
  if (requests >= kScenarioRequestLimit) {
    DebugTrace("lobby: %s was asked for %u times; no more\n", requestedName.c_str(), requests);
    return;
  }
  if (receiver.Running()) return;  // the file is on its way
  if (!receiver.Expect(name, fileSize, checksum, seed)) return;
  ++requests;
  auto request = std::make_unique<CPayloadEvent<CSessionWordBody>>(CQZEVT_UNNAMED_310, IdAll);
  request->Body().value = static_cast<u32>(LocalIndex());
  SendToPeers(std::move(request));
}

void CClientLobbyScreen::TakeAnnouncement(const CQZEvent& event) {
  const auto* body = BodyOf<CScenarioAnnounceBody>(event);
  if (!body) return;
  const char* end = static_cast<const char*>(std::memchr(body->name, 0, sizeof body->name));
  const std::string_view name(body->name, end ? static_cast<std::size_t>(end - body->name) : 0);
  if (!end || !IsDownloadableName(name)) {
    DebugTrace("lobby: an announced scenario name was refused\n");
    return;
  }
  FrontEndManager().seed = body->seed;
  if (chooser && name == scenarioName.data()) return;
  u32 size = 0;
  u32 sum = 0;
  if (!ReadSum(name, body->seed, size, sum) || size != body->fileSize || sum != body->checksum) {
    RequestScenario(name, body->fileSize, body->checksum, body->seed);
    return;
  }
  requests = 0;
  // The file came from the host, perhaps through this lobby: what does not
  // read in it is traced, never shown in a box.
  const CTracedCriticals traced;
  SettleLocalCountry(TakeScenario(name));
}

// The host's word on a player's country: this player's own record and
// shield follow it; a refused claim thereby goes back.
void CClientLobbyScreen::TakeClaimAnswer(const CQZEvent& event) {
  const auto* claim = BodyOf<CCountryClaimBody>(event);
  CNetSession* session = Session();
  if (!claim || !session || claim->fromHost != 1 || claim->playerId != session->LocalId()) return;
  if (!IsSelectable(claim->countryId)) {
    DebugTrace("lobby: the host's word on country %d dropped\n", claim->countryId);
    return;
  }
  session->SetLocalCountry(claim->countryId);
  if (!chooser) return;
  chooser->SelectCountry(claim->countryId < 0 ? 0u : static_cast<u32>(claim->countryId));
  const i32 index = chooser->GetSelectedIndex();
  if (index == chosenNation) return;
  if (index < 0) {
    chosenNation = -1;
    nationPanel.reset();
    infoOpen = 0;
  } else {
    ShowNation(index);
  }
}

void CClientLobbyScreen::TakeOptions(const CQZEvent& event) {
  const auto* body = BodyOf<COptionWordsBody>(event);
  if (!body || !SettingsFile()) return;
  if (!AreValidOptions(*body)) {
    DebugTrace("lobby: game options out of range dropped\n");
    return;
  }
  for (int option = 0; option < kLoggedOptionCount; ++option) {
    const int word = LoggedOptionWord(option);
    const u32 now = body->words[word - SettingsRecord::kFirstWord];
    chat.LogSettingChange(LobbySetting(word), now, option);
    SettingsFile()->SetWord(word, now);
  }
  options->Rebuild();
}

int CClientLobbyScreen::TakeBan(const CQZEvent& event) {
  const auto* word = BodyOf<CSessionWordBody>(event);
  if (!word || static_cast<i32>(word->value) != LocalIndex()) return kConsumed;
  if (CNetSession* session = Session()) session->CloseSession();
  // The lobby stays behind its notice and goes back once the notice closes.
  banNotice = std::make_unique<CBanDialog>();
  forward = 0;
  return kConsumed;
}

// The notice is the lobby's own: the front end offers its input to the
// screen alone, so the screen hands it on; the notice holds the pointer and
// the keys until its OK (or its lifetime) closes it, and then the lobby
// goes back.
int CClientLobbyScreen::OfferToBanNotice(CQZEvent& event) {
  if (banNotice->HandleEvent(event) == kRemoveAndDelete) {
    banNotice.reset();
    forward = 0;
    return kScreenFinished;
  }
  return IsMouseEvent(event.GetType()) || event.GetType() == CQZEVT_KEYUP ? kConsumed : kNotConsumed;
}

int CClientLobbyScreen::TakeGameStart() {
  if (!chooser || !Info()) {
    DebugTrace("lobby: the game cannot start without its scenario\n");
    return kConsumed;
  }
  AssignControllers();
  forward = 1;
  return kScreenFinished;
}

int CClientLobbyScreen::HandleLobbyMessage(CQZEvent& event) {
  if (const int common = HandleCommonMessage(event); common != kNotConsumed) return common;
  switch (event.GetType()) {
    case APPMSG_LOADGAME: return TakeGameStart();
    case APPMSG_SCENARIO: TakeAnnouncement(event); return kConsumed;
    case APPMSG_COUNTRY: TakeClaimAnswer(event); return kConsumed;
    case APPSET_OPTIONS: TakeOptions(event); return kNotConsumed;  // taken; the rest of the screen may see it too
    case CQZEVT_PLAYER_DATA: return kConsumed;  // the session took it as it came
    case CQZEVT_UNNAMED_307: return TakeBan(event);
    default: return kNotConsumed;
  }
}

// --- the buttons and panels ----------------------------------------------------------

void CClientLobbyScreen::ButtonsFollowPanels() {
  if (!optionsOpen) SetButtons({kOptions, kInfo}, !victoryOpen);
  if (!victoryOpen) SetButtons({kVictory, kInfo}, !optionsOpen);
  if (!chooser || chosenNation < 0) SetButtons({kVictory}, chooser != nullptr && !optionsOpen);
}

int CClientLobbyScreen::OfferToOptions(CQZEvent& event) {
  const int answer = options->HandleEvent(event);
  if (answer != kScreenFinished) return answer;
  ClosePanels();
  buttons[kOptions]->SetUp();
  return kConsumed;
}

int CClientLobbyScreen::OfferToChooser(CQZEvent& event) {
  GreyTakenShields();
  if (chooser->HandleEvent(event) == kNotConsumed) return kNotConsumed;
  if (FollowChooser() == -1) buttons[kInfo]->SetUp();
  return kConsumed;
}

int CClientLobbyScreen::HandleLobbyButtons(CQZEvent& event) {
  if (AnyPanelOpen()) return kNotConsumed;
  for (const int i : {kVictory, kOptions, kBack}) {
    CPictureButton& button = *buttons[i];
    if (!ButtonClicked(button, event)) continue;
    const bool down = PressPanelButton(button);
    switch (i) {
      case kVictory:
        if (!Info()) return kConsumed;
        OpenVictoryPanel(down);
        return kConsumed;
      case kOptions:
        optionsOpen = down ? 1 : 0;
        if (optionsOpen) options->Rebuild();
        return kConsumed;
      default:
        forward = 0;
        if (CNetSession* session = Session()) session->CloseSession();
        return kScreenFinished;
    }
  }
  if (victoryOpen) buttons[kVictory]->SetDown();
  else if (optionsOpen) buttons[kOptions]->SetDown();
  else if (chosenNation >= 0) buttons[kInfo]->SetDown();
  return kNotConsumed;
}

int CClientLobbyScreen::HandleEvent(CQZEvent& event) {
  if (const int guard = CFrontEndScreen::HandleEvent(event); guard != kNotConsumed) return guard;
  if (banNotice) return OfferToBanNotice(event);
  if (const CNetSession* session = Session()) receiver.SetLocalId(session->LocalId());
  if (const int answer = receiver.HandleEvent(event); answer != kNotConsumed) return answer;
  ButtonsFollowPanels();
  if (const int answer = HandleLobbyMessage(event); answer != kNotConsumed) return answer;
  if (const int answer = chat.OfferToBox(event); answer != kNotConsumed) return answer;
  if (optionsOpen) {
    if (const int answer = OfferToOptions(event); answer != kNotConsumed) return answer;
  }
  if (chooser) {
    if (!AnyPanelOpen()) {
      if (const int answer = OfferToChooser(event); answer != kNotConsumed) return answer;
      if (nationPanel) {
        if (const int answer = nationPanel->HandleEvent(event); answer != kNotConsumed) return answer;
      }
    }
    if (victoryOpen) {
      const int answer = victory->HandleEvent(event);
      if (answer == kScreenFinished) {
        ClosePanels();
        buttons[kVictory]->SetUp();
        return kConsumed;
      }
      if (answer != kNotConsumed) return answer;
    }
  }
  if (const int answer = HandleLobbyButtons(event); answer != kNotConsumed) return answer;
  return chat.OfferToEntry(event, LocalIndex());
}

// --- drawing -----------------------------------------------------------------------

void CClientLobbyScreen::DrawPlayers() {
  const CNetSession* session = Session();
  CImage* screen = GetScreenImage();
  CBitmapFont* font = CFontCache::GetFont(kLobbyRowFont);
  CBitmapFont* title = CFontCache::GetFont(kLobbyTitleFont);
  if (!session || !screen || !font || !title) return;
  const i32 percent = DownloadPercent();
  const std::string percentText = std::to_string(percent) + "\\%";
  for (i32 i = 0; i < session->PlayerCount(); ++i) {
    const NetPlayerRecord& record = session->Player(i);
    if (record.name.empty()) continue;
    const i32 y = 421 + i * title->GetCellHeight();
    font->DrawText(record.name, 36, y, screen, 0xFFFF);
    const bool own = i == session->LocalIndex();
    if (record.country >= 0) {
      const char* name = CountryDisplayName(static_cast<u32>(record.country));
      font->DrawTextRight(percent >= 0 ? std::string_view(percentText) : std::string_view(name ? name : ""), 186, y,
                          screen, 0xFFFF);
    } else if (own && percent >= 0) {
      font->DrawTextRight(percentText, 186, y, screen, 0xFFFF);
    } else {
      font->DrawText(TextDB().GetText("FESTR_NOSELECTION"), 122, y, screen, RgbTo16(192, 64, 0));
    }
  }
}

int CClientLobbyScreen::Draw(u32 argument) {
  DrawCommon(argument, "FESTR_WAITSCENARIO");
  DrawLobbyButtons(argument);
  DrawPlayers();
  if (banNotice) banNotice->Draw(argument);
  return 0;
}

}  // namespace qz

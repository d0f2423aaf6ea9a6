#include "frontend/lobby/HostLobbyScreen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/base/Diagnostics.h"
#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "frontend/FrontEndManager.h"
#include "frontend/lobby/ScenarioTransfer.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "frontend/net/SessionEvents.h"
#include "frontend/panels/CountryChooser.h"
#include "frontend/panels/GameOptionsBox.h"
#include "frontend/panels/NationInfoPanel.h"
#include "frontend/panels/VictoryChooser.h"
#include "game/ScenarioInfo.h"
#include "platform/drawables/ProgressBar.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/ScrollBox.h"

namespace qz {
namespace {

using namespace lobby_button;

constexpr i32 kRowsShown = 8;


std::unique_ptr<CQZEvent> WordEvent(u32 type, u32 value) {
  auto event = std::make_unique<CPayloadEvent<CSessionWordBody>>(type, IdAll);
  event->Body().value = value;
  return event;
}

}  // namespace

CHostLobbyScreen::CHostLobbyScreen() : CLobbyScreen(true) {
  scenarios = std::make_unique<CFileListBox>(134, 220, 1);
  scenarios->SetPosition(36, 110);
  scenarios->AddFiles("scenarios", "qzg");
  scenarios->AddFiles("scenarios\\save games", "qzg");
  CBitmapFont* rowFont = CFontCache::GetFont(kLobbyRowFont);
  const i32 rowHeight = rowFont ? rowFont->GetCellHeight() : 14;
  players = std::make_unique<CFileListBox>(130, kRowsShown * rowHeight + 1, 1);
  players->SetPosition(36, 420);
  banButton = MakeFrontEndButton(kButtonFile, "FEBTN_BAN", -1);
  banButton->SetPosition(34, 544);
  uploadBar = std::make_unique<CProgressBar>(1000, 150, 26, 101, 0);
  RebuildPlayerList();
}

CHostLobbyScreen::~CHostLobbyScreen() = default;

i32 CHostLobbyScreen::SelectedPlayer() const {
  for (i32 i = 0; i < players->LineCount(); ++i) {
    const auto* row = dynamic_cast<const CPlayerRow*>(players->Line(i));
    if (row && row->selected) return row->PlayerIndex();
  }
  return -1;
}

bool CHostLobbyScreen::CanStart() const {
  const CNetSession* session = Session();
  if (!session || !chooser || victoryOpen || session->PlayerCount() < 2) return false;
  for (i32 i = 0; i < session->PlayerCount(); ++i) {
    if (session->Player(i).country < 0) return false;
  }
  return true;
}

// --- the players and their downloads -------------------------------------------

int CHostLobbyScreen::OfferToSenders(CQZEvent& event) {
  for (auto& sender : senders) {
    if (!sender) continue;
    const int answer = sender->HandleEvent(event);
    if (answer == kRemoveAndDelete) {
      sender.reset();
      return kConsumed;
    }
    if (answer != kNotConsumed) return answer;
  }
  return kNotConsumed;
}

// A sender whose player left or stopped answering goes, and its slot with it.
void CHostLobbyScreen::DropGoneSenders() {
  const CNetSession* session = Session();
  for (auto& sender : senders) {
    if (!sender) continue;
    const bool gone = !session || session->IndexOf(sender->PlayerId()) < 0;
    if (gone || sender->Silent() || sender->Failed()) {
      DebugTrace("lobby: the transfer to player %u ended\n", sender->PlayerId());
      sender.reset();
    }
  }
}

void CHostLobbyScreen::StartSender(const CQZEvent& event) {
  const auto* word = BodyOf<CSessionWordBody>(event);
  const CNetSession* session = Session();
  if (!word || !session || scenarioName[0] == '\0') return;
  if (word->value >= static_cast<u32>(session->PlayerCount()) || word->value >= kSenderSlots) {
    DebugTrace("lobby: a file request for player %u dropped\n", word->value);
    return;
  }
  auto& slot = senders[word->value];
  if (slot) return;  // one transfer a player at a time
  const u32 id = session->Player(static_cast<i32>(word->value)).id;
  slot = std::make_unique<CScenarioFileSender>(scenarioName.data(), id);
  if (slot->Failed()) slot.reset();
}

void CHostLobbyScreen::RebuildPlayerList() {
  players->TakeLines();
  const CNetSession* session = Session();
  if (!session) return;
  for (i32 i = 0; i < session->PlayerCount(); ++i) {
    const NetPlayerRecord& record = session->Player(i);
    if (record.name.empty()) continue;
    players->AddLine(std::make_unique<CPlayerRow>(CFontCache::GetFont(kLobbyRowFont), record.name, i));
  }
  players->ScrollToTop();
}

int CHostLobbyScreen::OfferToPlayerList(CQZEvent& event) {
  if (players->HandleEvent(event) == kNotConsumed) return kNotConsumed;
  auto* clicked = dynamic_cast<CPlayerRow*>(players->GetClickedLine());
  for (i32 i = 0; i < players->LineCount(); ++i) {
    if (auto* row = dynamic_cast<CPlayerRow*>(players->Line(i))) row->selected = row == clicked ? 1 : 0;
  }
  return kConsumed;
}

int CHostLobbyScreen::OfferToBan(CQZEvent& event) {
  const i32 selected = SelectedPlayer();
  if (selected < 0 || selected == LocalIndex()) {
    banButton->Disable();
    return kNotConsumed;
  }
  banButton->Enable();
  if (!ButtonClicked(*banButton, event)) return kNotConsumed;
  SendToPeers(WordEvent(CQZEVT_UNNAMED_307, static_cast<u32>(selected)));
  return kConsumed;
}

// --- the lobby messages ------------------------------------------------------------

void CHostLobbyScreen::SendVictory() const {
  auto event = std::make_unique<CPayloadEvent<CVictorySettingsBody>>(APPSET_VICTORY, IdAll);
  event->Body().type = victoryValues.type;
  event->Body().endYear = victoryValues.endYear;
  event->Body().supremacy = victoryValues.supremacy;
  event->Body().deathmatch = victoryValues.deathmatch;
  SendToPeers(std::move(event));
}

// Every player who joins or finishes a download hears the whole lobby.
void CHostLobbyScreen::AnnounceAll() {
  if (scenarioName[0] != '\0') {
    if (CNetSession* session = Session()) session->SendScenarioFile(scenarioName.data(), FrontEndManager().Seed());
    SendVictory();
  }
  SendOptionWords();
}

// A claim is granted when nobody holds the country and it is one of the
// scenario's; the claimant hears the host's word either way.
void CHostLobbyScreen::DecideClaim(const CQZEvent& event) {
  const auto* claim = BodyOf<CCountryClaimBody>(event);
  CNetSession* session = Session();
  if (!claim || !session || session->IndexOf(claim->playerId) < 0) return;
  if (!IsSelectable(claim->countryId)) {
    DebugTrace("lobby: a claim of country %d dropped\n", claim->countryId);
  } else {
    session->SetPlayerCountry(claim->playerId, claim->countryId);
  }
  session->SendPlayerInfo(claim->playerId);
}

int CHostLobbyScreen::HandleLobbyMessage(CQZEvent& event) {
  CNetSession* session = Session();
  if (session) session->RefreshPlayers();
  if (const int common = HandleCommonMessage(event); common != kNotConsumed) return common;
  switch (event.GetType()) {
    case APPMSG_COUNTRY: DecideClaim(event); return kConsumed;
    case CQZEVT_UNNAMED_7: AnnounceAll(); return kConsumed;
    case CQZEVT_UNNAMED_310: StartSender(event); return kConsumed;
    default: return kNotConsumed;
  }
}

// --- the buttons and panels ----------------------------------------------------------

void CHostLobbyScreen::ButtonsFollowPanels() {
  if (!optionsOpen) {
    if (victoryOpen) SetButtons({kStart, kOptions, kInfo}, false);
    else SetButtons({kOptions, kInfo}, true);
  }
  if (!victoryOpen) {
    if (optionsOpen) SetButtons({kStart, kVictory, kInfo}, false);
    else SetButtons({kVictory, kInfo}, true);
  }
}

int CHostLobbyScreen::HandleLobbyButtons(CQZEvent& event) {
  for (const int i : {kVictory, kOptions, kStart, kBack}) {
    CPictureButton& button = *buttons[i];
    if (!ButtonClicked(button, event)) continue;
    const bool down = PressPanelButton(button);
    switch (i) {
      case kVictory:
        if (!Info()) return kConsumed;
        OpenVictoryPanel(down);
        return kConsumed;
      case kOptions:
        if (!optionsOpen && down) {
          optionsOpen = 1;
          TakeSavedOptions();
          options->Rebuild();
        } else {
          optionsOpen = 0;
        }
        return kConsumed;
      case kStart:
        if (!CanStart()) return kConsumed;
        AssignControllers();
        BeginGameStart();
        forward = 1;
        return kScreenFinished;
      default:
        SendToPeers(std::make_unique<CPlainEvent>(CQZEVT_SESSION_REMOVED, IdAll));
        GetScheduler().SendOutgoingPackets();
        forward = 0;
        if (CNetSession* session = Session()) session->CloseSession();
        return kScreenFinished;
    }
  }
  if (victoryOpen) buttons[kVictory]->SetDown();
  else if (optionsOpen) buttons[kOptions]->SetDown();
  else if (infoOpen && chosenNation >= 0) buttons[kInfo]->SetDown();
  return kNotConsumed;
}

void CHostLobbyScreen::TakeSavedOptions() {
  for (int w = 0; w < kLobbyOptionWords; ++w) savedOptions[static_cast<std::size_t>(w)] = LobbySetting(SettingsRecord::kFirstWord + w);
}

void CHostLobbyScreen::ChooseScenario(CFileListItem& item) {
  item.selected = 1;
  const i32 automatic = TakeScenario(item.Path());
  if (!Info()) return;
  if (CNetSession* session = Session()) session->SendScenarioFile(scenarioName.data(), FrontEndManager().Seed());
  SendVictory();
  SendOptionWords();
  SettleLocalCountry(automatic);
}

int CHostLobbyScreen::OfferToScenarioList(CQZEvent& event) {
  if (scenarios->HandleEvent(event) == kNotConsumed) return kNotConsumed;
  auto* item = dynamic_cast<CFileListItem*>(scenarios->GetClickedLine());
  if (item && event.GetType() == CQZEVT_MOUSELBUP) {
    scenarios->ClearSelection();
    ChooseScenario(*item);
  }
  return kConsumed;
}

int CHostLobbyScreen::OfferToOptions(CQZEvent& event) {
  const int answer = options->HandleEvent(event);
  if (answer != kScreenFinished) return answer == kNotConsumed ? kNotConsumed : kConsumed;
  optionsOpen = 0;
  infoOpen = 1;
  buttons[kOptions]->SetUp();
  for (int option = 0; option < kLoggedOptionCount; ++option) {
    const int word = LoggedOptionWord(option);
    chat.LogSettingChange(savedOptions[static_cast<std::size_t>(word - SettingsRecord::kFirstWord)], LobbySetting(word),
                          option);
  }
  // The box itself has sent the accepted options.
  return kConsumed;
}

int CHostLobbyScreen::OfferToChooser(CQZEvent& event) {
  GreyTakenShields();
  const int answer = chooser->HandleEvent(event);
  if (answer == kNotConsumed) return kNotConsumed;
  FollowChooser();
  return answer;
}

int CHostLobbyScreen::OfferToVictory(CQZEvent& event) {
  const int answer = victory->HandleEvent(event);
  if (answer != kScreenFinished) return answer;
  if (victory->result == 1) {
    ClosePanels();
    const LobbyVictory chosen{panelValues[0], panelValues[1], panelValues[2], victory->GetSelectedType()};
    auto message = std::make_unique<CPayloadEvent<CVictorySettingsBody>>(APPSET_VICTORY, IdAll);
    message->Body().type = chosen.type;
    message->Body().endYear = chosen.endYear;
    message->Body().supremacy = chosen.supremacy;
    message->Body().deathmatch = chosen.deathmatch;
    PostEventEverywhereNow(std::move(message));
    // Supremacy needs something to count: base points come on when
    // missions are off too. The type just chosen decides.
    if (chosen.type == 1 && LobbySetting(kWordBaseVictoryPoints) == 0 && LobbySetting(kWordMissions) == 0 && SettingsFile()) {
      const u32 before = LobbySetting(kWordBaseVictoryPoints);
      SettingsFile()->SetWord(kWordBaseVictoryPoints, 1);
      chat.LogSettingChange(before, 1, static_cast<int>(LoggedOption::kBaseVictoryPoints));
      SendOptionWords();
    }
  } else {
    victoryValues = savedVictory;
    ClosePanels();
  }
  panelValues = {victoryValues.endYear, victoryValues.supremacy, victoryValues.deathmatch};
  buttons[kVictory]->SetUp();
  return kConsumed;
}

int CHostLobbyScreen::HandleEvent(CQZEvent& event) {
  if (const int answer = OfferToSenders(event); answer != kNotConsumed) return answer;
  DropGoneSenders();
  ButtonsFollowPanels();
  if (CNetSession* session = Session(); session && session->PlayersChanged()) {
    session->ClearPlayersChanged();
    RebuildPlayerList();
  }
  if (const int guard = CFrontEndScreen::HandleEvent(event); guard != kNotConsumed) return guard;
  if (const int answer = HandleLobbyMessage(event); answer != kNotConsumed) return answer;
  if (const int answer = OfferToPlayerList(event); answer != kNotConsumed) return answer;
  if (const int answer = OfferToBan(event); answer != kNotConsumed) return answer;
  if (const int answer = chat.OfferToBox(event); answer != kNotConsumed) return answer;
  if (!AnyPanelOpen()) {
    if (const int answer = HandleLobbyButtons(event); answer != kNotConsumed) return answer;
  }
  if (const int answer = OfferToScenarioList(event); answer != kNotConsumed) return answer;
  if (optionsOpen) {
    if (const int answer = OfferToOptions(event); answer != kNotConsumed) return answer;
  }
  if (chooser && !AnyPanelOpen()) {
    if (const int answer = OfferToChooser(event); answer != kNotConsumed) return answer;
  }
  if (nationPanel && !AnyPanelOpen()) {
    if (const int answer = nationPanel->HandleEvent(event); answer != kNotConsumed) return answer;
  }
  if (victoryOpen) {
    if (const int answer = OfferToVictory(event); answer != kNotConsumed) return answer;
  }
  if (const int answer = chat.OfferToEntry(event, LocalIndex()); answer != kNotConsumed) return answer;
  if (CanStart()) {
    buttons[kStart]->Enable();
  } else {
    buttons[kStart]->Disable();
  }
  return kNotConsumed;
}

int CHostLobbyScreen::Draw(u32 argument) {
  DrawCommon(argument, "FESTR_NOSCENARIO");
  scenarios->Draw(argument);
  DrawLobbyButtons(argument);
  for (int i = 0; i < kSenderSlots; ++i) {
    const CScenarioFileSender* sender = senders[static_cast<std::size_t>(i)].get();
    if (!sender) continue;
    uploadBar->SetPosition(36, 420 + 12 * i);
    uploadBar->percentage = sender->Percent();
    uploadBar->value = sender->Percent();
    uploadBar->Draw(argument);
  }
  players->Draw(argument);
  banButton->Draw(argument);
  return 0;
}

}  // namespace qz

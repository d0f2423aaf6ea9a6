#pragma once
// CHostLobbyScreen (screen 6): the machine that hosts the session picks the
// scenario or saved game, the victory conditions and the game options, its
// own country, watches the players join and download the scenario, may ban
// a player, chats, and starts the game once every player holds a country.
// Everything it decides reaches the clients as lobby messages; it decides
// each client's country claim (the first claim of a country wins) and
// sends the scenario file to a client that asks for it.
#include <array>
#include <memory>

#include "frontend/lobby/LobbyEvents.h"
#include "frontend/lobby/LobbyScreen.h"
#include "frontend/lobby/PlayerRow.h"

namespace qz {

class CProgressBar;
class CScenarioFileSender;
class CScrollBox;

inline constexpr int kSenderSlots = 16;

class CHostLobbyScreen : public CLobbyScreen {
 public:
  CHostLobbyScreen();
  ~CHostLobbyScreen() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  i32 GetOwnId() const override { return 6; }

  // The lobby message handling (the host's side); 0 for events of others.
  int HandleLobbyMessage(CQZEvent& event);
  // Choosing a list item: the scenario is taken and announced.
  void ChooseScenario(CFileListItem& item);
  // START: usable while every player holds a country, at least two are
  // there and the victory panel is closed.
  bool CanStart() const;
  // The player index of the selected row, -1 for none.
  i32 SelectedPlayer() const;
  CScenarioFileSender* Sender(int slot) const { return senders[static_cast<std::size_t>(slot)].get(); }

  std::unique_ptr<CFileListBox> scenarios;
  std::unique_ptr<CFileListBox> players;
  std::unique_ptr<CPictureButton> banButton;
  std::array<std::unique_ptr<CScenarioFileSender>, kSenderSlots> senders;
  std::unique_ptr<CProgressBar> uploadBar;
  std::array<u32, kLobbyOptionWords> savedOptions{};

 private:
  int OfferToSenders(CQZEvent& event);
  void DropGoneSenders();
  void RebuildPlayerList();
  void ButtonsFollowPanels();
  int OfferToPlayerList(CQZEvent& event);
  int OfferToBan(CQZEvent& event);
  int HandleLobbyButtons(CQZEvent& event);
  int OfferToScenarioList(CQZEvent& event);
  int OfferToOptions(CQZEvent& event);
  int OfferToChooser(CQZEvent& event);
  int OfferToVictory(CQZEvent& event);
  void DecideClaim(const CQZEvent& event);
  void StartSender(const CQZEvent& event);
  void AnnounceAll();
  void SendVictory() const;
  void TakeSavedOptions();
};

}  // namespace qz

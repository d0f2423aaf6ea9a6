#pragma once
// CClientLobbyScreen (screen 5): a machine that joined a session follows
// the host's lobby. It receives the scenario, the victory conditions and
// the options, downloads a scenario it lacks (or holds in another version),
// lets its player claim a country (the host decides whether it is free),
// chat and look at the victory conditions and options, and follows the host
// into the game or back out. Only the host's messages change anything here;
// each value is checked first.
#include <memory>
#include <string>

#include "frontend/lobby/LobbyScreen.h"
#include "frontend/lobby/ScenarioTransfer.h"

namespace qz {

// How often one scenario is asked for before the client gives up on it.
inline constexpr u32 kScenarioRequestLimit = 3;

class CClientLobbyScreen : public CLobbyScreen {
 public:
  CClientLobbyScreen();
  ~CClientLobbyScreen() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  i32 GetOwnId() const override { return 5; }

  // The lobby message handling (the client's side); 0 for events of others.
  int HandleLobbyMessage(CQZEvent& event);
  // The download's percentage, or -1 while none runs.
  i32 DownloadPercent() const;

  CScenarioFileReceiver receiver;
  std::string requestedName;
  u32 requests = 0;

 private:
  void TakeAnnouncement(const CQZEvent& event);
  void RequestScenario(std::string_view name, u32 fileSize, u32 checksum, u32 seed);
  void TakeClaimAnswer(const CQZEvent& event);
  void TakeOptions(const CQZEvent& event);
  int TakeBan(const CQZEvent& event);
  int TakeGameStart();
  void ButtonsFollowPanels();
  int OfferToOptions(CQZEvent& event);
  int OfferToChooser(CQZEvent& event);
  int HandleLobbyButtons(CQZEvent& event);
  void DrawPlayers();
};

}  // namespace qz

#include "frontend/FrontEndScreens.h"

#include <memory>

#include "frontend/FrontEndManager.h"
#include "frontend/lobby/ClientLobbyScreen.h"
#include "frontend/lobby/HostLobbyScreen.h"
#include "frontend/screens/AddressEntryScreen.h"
#include "frontend/screens/ConnectionTypeScreen.h"
#include "frontend/screens/CreditsScreen.h"
#include "frontend/screens/EndOfGameScreens.h"
#include "frontend/screens/IntroReplayScreen.h"
#include "frontend/screens/MainMenuScreen.h"
#include "frontend/screens/SessionListScreen.h"
#include "frontend/screens/SinglePlayerSetupScreen.h"

namespace qz {
namespace {

template <class Screen>
std::unique_ptr<CFrontEndScreen> MakeScreen() {
  return std::make_unique<Screen>();
}

}  // namespace

void InstallFrontEndScreens() {
  SetScreenMaker(screen_id::kMainMenu, &MakeScreen<CMainMenuScreen>);
  SetScreenMaker(screen_id::kSinglePlayer, &MakeScreen<CSinglePlayerSetupScreen>);
  SetScreenMaker(screen_id::kConnection, &MakeScreen<CConnectionTypeScreen>);
  SetScreenMaker(screen_id::kSessionList, &MakeScreen<CSessionListScreen>);
  SetScreenMaker(screen_id::kAddressEntry, &MakeScreen<CAddressEntryScreen>);
  SetScreenMaker(screen_id::kClientLobby, &MakeScreen<CClientLobbyScreen>);
  SetScreenMaker(screen_id::kHostLobby, &MakeScreen<CHostLobbyScreen>);
  SetScreenMaker(screen_id::kIntroReplay, &MakeScreen<CIntroReplayScreen>);
  SetScreenMaker(screen_id::kCredits, &MakeScreen<CCreditsScreen>);
  SetScreenMaker(screen_id::kWinner, &MakeScreen<CWinnerScreen>);
  SetScreenMaker(screen_id::kLoser, &MakeScreen<CLoserScreen>);
}

}  // namespace qz

#include "app/headless/NetworkStart.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/install/GameInstall.h"
#include "app/shell/ShellHooks.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/packets/Packet.h"
#include "country/object/TagTable.h"
#include "core/input/InputEvents.h"
#include "frontend/FrontEndManager.h"
#include "frontend/lobby/ClientLobbyScreen.h"
#include "frontend/lobby/HostLobbyScreen.h"
#include "frontend/panels/CountryChooser.h"
#include "frontend/screens/AddressEntryScreen.h"
#include "frontend/screens/ConnectionTypeScreen.h"
#include "frontend/screens/MainMenuScreen.h"
#include "frontend/screens/SessionListScreen.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "game/GameStartHooks.h"
#include "os/net/Socket.h"
#include "ui/toolkit/DropDown.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/TextEntry.h"

namespace qz {
namespace {

constexpr auto kJoinPatience = std::chrono::seconds(30);
constexpr int kJoinAttemptMs = 1000;
constexpr u32 kBackspaceKey = 8;

// How a machine reaches its lobby: opened at once, or from the main menu
// by the clicks and keys of a player (QZ_ROAD=menu), or only as far as the
// local network's list of games, to see the host there (QZ_ROAD=search).
enum class Road { kDirect, kMenu, kSearch };

struct NetworkStart {
  bool asked = false;
  bool host = false;
  bool opened = false;
  Road road = Road::kDirect;
  bool addressTyped = false;
  std::string address;  // a client's host
  std::string scenario;  // the host's list path, "scenarios\\NAME"
  std::string tag;
  u32 seed = 0;
  i32 players = 2;
  std::chrono::steady_clock::time_point began;
};

NetworkStart& Start() {
  static NetworkStart start;
  return start;
}

i32 OwnCountry() {
  const u32 id = TagToCountryId(Start().tag);
  return id != 0 ? static_cast<i32>(id) : -1;
}

i32 CountriesHeld(const CNetSession& session) {
  i32 held = 0;
  for (i32 i = 0; i < session.PlayerCount(); ++i) held += session.Player(i).country >= 0 ? 1 : 0;
  return held;
}

// Ends the process from inside the main loop. The shell still stands, so
// exit() would run the statics' destructors in the reverse order of their
// making: the app's state, made first, would go last and call hook tables
// already gone. Nothing is left to save; what was printed is flushed.
[[noreturn]] void LeaveNow(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

void Fail(const char* why) {
  std::fprintf(stderr, "quinta: %s\n", why);
  LeaveNow(kDevelopmentStartFailed);
}

bool SamePathNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A client's player name: QZ_NAME when set (so the machines of a test
// tell their players apart), else "Player".
const char* ClientPlayerName() {
  const char* name = std::getenv("QZ_NAME");
  return name && *name ? name : "Player";
}

void OpenAsHost(CNetSession& session) {
  if (!session.HostSession("Host")) Fail("cannot host a session on that port");
  std::printf("hosting on port %u\n", static_cast<unsigned>(session.Layer().Port()));
  std::fflush(stdout);
}

// The host may come up after its clients: they try again until it answers.
bool OpenAsClient(CNetSession& session) {
  os::NetEndpoint endpoint;
  if (!os::ResolveEndpoint(Start().address, os::kDefaultSessionPort, endpoint)) Fail("cannot read QZ_JOIN");
  if (session.JoinAddress(endpoint, ClientPlayerName(), kJoinAttemptMs)) return true;
  if (std::chrono::steady_clock::now() - Start().began > kJoinPatience) Fail("no session to join at QZ_JOIN");
  return false;
}

// A player's click: pressed and released at one point of the screen.
void ClickAt(i32 x, i32 y) {
  for (const u32 type : {CQZEVT_MOUSELBDOWN, CQZEVT_MOUSELBUP}) {
    CInputEvent click(type, IdAll);
    click.Input().x = x;
    click.Input().y = y;
    FrontEndManager().HandleEvent(click);
  }
}

void ClickButton(const CPictureButton& button) { ClickAt(button.x + button.GetWidth() / 2, button.y + button.GetHeight() / 2); }

void PressKey(u32 code) {
  CInputEvent key(CQZEVT_KEYUP, IdAll);
  key.Input().code = code;
  FrontEndManager().HandleEvent(key);
}

// Typed into the field that has the focus, what stood there erased first.
void TypeOver(const CTextEntry& field, std::string_view text) {
  for (i32 i = field.Length(); i > 0; --i) PressKey(kBackspaceKey);
  for (const char c : text) PressKey(static_cast<u8>(c));
}

const char* RoadPlayerName() {
  if (Start().road == Road::kSearch) return "Seeker";
  return Start().host ? "Host" : ClientPlayerName();
}

void TakeConnection(CConnectionTypeScreen& screen) {
  TypeOver(*screen.nameEntry, RoadPlayerName());
  const bool local = Start().road == Road::kSearch;
  ClickButton(*screen.buttons[local ? CConnectionTypeScreen::kLocal : CConnectionTypeScreen::kInternet]);
}

void TakeAddressEntry(CAddressEntryScreen& screen) {
  if (Start().host) {
    ClickButton(*screen.buttons[CAddressEntryScreen::kHost]);
    return;
  }
  if (screen.stage != CAddressEntryScreen::Stage::kIdle) return;
  if (Start().addressTyped) Fail("no game answered at QZ_JOIN's address");
  TypeOver(*screen.addressField, Start().address);
  Start().addressTyped = true;
  ClickButton(*screen.buttons[CAddressEntryScreen::kJoin]);
}

// The searcher reports the first game its list shows and leaves.
void TakeSessionList(CSessionListScreen& screen) {
  if (screen.sessionList->list->LineCount() == 0) {
    if (std::chrono::steady_clock::now() - Start().began > kJoinPatience) Fail("the local search found no game");
    return;
  }
  const auto* line = dynamic_cast<const CTextLabel*>(screen.sessionList->list->Line(0));
  std::printf("found %s\n", line ? line->GetText() : "");
  std::fflush(stdout);
  // Its work is done: no game follows.
  LeaveNow(0);
}

// One step of a player's way from the main menu to the lobby: the next
// screen takes clicks once its first events have passed.
void WalkTheRoad() {
  CFrontEndScreen* screen = FrontEndManager().CurrentScreen();
  // A development start shows no main menu: the road begins by making it.
  if (!screen) FrontEndManager().CreateScreen(screen_id::kMainMenu);
  if (!screen || screen->inputGuard != 0) return;
  if (auto* menu = dynamic_cast<CMainMenuScreen*>(screen)) {
    ClickButton(*menu->buttons[CMainMenuScreen::kMultiplayer]);
  } else if (auto* connection = dynamic_cast<CConnectionTypeScreen*>(screen)) {
    TakeConnection(*connection);
  } else if (auto* address = dynamic_cast<CAddressEntryScreen*>(screen)) {
    TakeAddressEntry(*address);
  } else if (auto* list = dynamic_cast<CSessionListScreen*>(screen)) {
    TakeSessionList(*list);
  }
}

bool InLobby() {
  CFrontEndScreen* screen = FrontEndManager().CurrentScreen();
  return dynamic_cast<CLobbyScreen*>(screen) != nullptr;
}

// The player's shield, clicked once the screen takes clicks and while the
// lobby shows another choice (the host may have refused one).
void ClickOwnShield(CLobbyScreen& lobby) {
  if (!lobby.chooser || lobby.inputGuard != 0) return;
  for (int i = 0; i < lobby.chooser->Count(); ++i) {
    if (lobby.CountryAt(i) != OwnCountry()) continue;
    if (lobby.chooser->GetSelectedIndex() == i) return;
    if (const CCountryButton* shield = lobby.chooser->Shield(i)) ClickButton(*shield);
    return;
  }
}

void ChooseListedScenario(CHostLobbyScreen& lobby) {
  if (lobby.chooser) return;
  for (i32 i = 0; i < lobby.scenarios->LineCount(); ++i) {
    CFileListItem* item = lobby.scenarios->Item(i);
    if (item && SamePathNoCase(item->Path(), Start().scenario)) {
      lobby.ChooseScenario(*item);
      return;
    }
  }
  Fail("the host lobby does not list QZ_SCENARIO");
}

void HostStep(CNetSession& session, CHostLobbyScreen& lobby) {
  ChooseListedScenario(lobby);
  ClickOwnShield(lobby);
  if (CountriesHeld(session) >= Start().players && lobby.CanStart() && lobby.inputGuard == 0) {
    ClickButton(*lobby.buttons[lobby_button::kStart]);
  }
}

void Step() {
  NetworkStart& start = Start();
  CNetSession* session = NetSession();
  if (!session || FrontEndManager().GameStartSet()) return;
  if (!start.opened && start.road != Road::kDirect) {
    if (start.road == Road::kMenu && OwnCountry() < 0) Fail("QZ_COUNTRY names no country: a network game needs each machine's");
    WalkTheRoad();
    if (!InLobby()) return;
    start.opened = true;
    if (start.host) {
      // The screens made the session afresh on the way.
      if (const CNetSession* open = NetSession()) std::printf("hosting on port %u\n", static_cast<unsigned>(open->Layer().Port()));
      std::fflush(stdout);
      FrontEndManager().seed = start.seed;
    }
    return;
  }
  if (!start.opened) {
    if (OwnCountry() < 0) Fail("QZ_COUNTRY names no country: a network game needs each machine's");
    if (start.host) {
      OpenAsHost(*session);
      start.opened = true;
    } else {
      start.opened = OpenAsClient(*session);
    }
    if (!start.opened) return;
    FrontEndManager().CreateScreen(start.host ? screen_id::kHostLobby : screen_id::kClientLobby);
    // The seed of the game travels from the host's lobby.
    if (start.host) FrontEndManager().seed = start.seed;
    return;
  }
  CFrontEndScreen* screen = FrontEndManager().CurrentScreen();
  if (auto* host = dynamic_cast<CHostLobbyScreen*>(screen)) {
    HostStep(*session, *host);
  } else if (auto* client = dynamic_cast<CClientLobbyScreen*>(screen)) {
    ClickOwnShield(*client);
  } else if (!FrontEndManager().GameStartSet()) {
    Fail("the lobby closed before its game started");
  }
}

// Nobody reads the scenario window: its player closes it at once.
void CloseScenarioWindow(u32, const char*) {
  auto started = std::make_unique<CPayloadEvent<CSessionWordBody>>(CQZEVT_PLAYER_START, IdAll);
  started->Body().value = LocalPlayerIndex();
  PostEventEverywhereNow(std::move(started));
}

}  // namespace

bool NetworkStartAsked() { return Start().asked; }
bool NetworkStartIsHost() { return Start().host; }
bool NetworkStartReady() { return FrontEndManager().GameStartSet(); }

void InstallNetworkStart(std::string_view scenario, u32 seed) {
  const char* host = std::getenv("QZ_HOST");
  const char* join = std::getenv("QZ_JOIN");
  const bool hosting = host != nullptr && *host != '\0';
  if (!hosting && (join == nullptr || *join == '\0')) return;
  NetworkStart& start = Start();
  start = NetworkStart{};
  start.asked = true;
  start.host = hosting;
  start.address = hosting ? "" : join;
  start.began = std::chrono::steady_clock::now();
  start.scenario = scenario;
  start.seed = seed;
  if (const char* tag = std::getenv("QZ_COUNTRY")) start.tag = tag;
  if (const char* players = std::getenv("QZ_PLAYERS")) start.players = std::clamp(std::atoi(players), 1, kMaxNetPlayers);
  if (hosting) SetSessionPort(static_cast<u16>(std::strtoul(host, nullptr, 10)));
  if (const char* road = std::getenv("QZ_ROAD"); road && std::string_view(road) == "menu") start.road = Road::kMenu;
  if (const char* road = std::getenv("QZ_ROAD"); road && std::string_view(road) == "search") {
    start.road = Road::kSearch;
    // The searcher looks on the local network at the port QZ_JOIN names.
    os::NetEndpoint endpoint;
    if (os::ResolveEndpoint(start.address, os::kDefaultSessionPort, endpoint)) SetSessionPort(endpoint.port);
  }

  FrameHooks& frame = GetFrameHooks();
  // The lobbies show until their game starts; the game is the one they
  // agreed on, with the host's seed.
  frame.isFrontEndShowing = [] { return !FrontEndManager().GameStartSet(); };
  frame.scenarioName = [] { return std::string(FrontEndManager().ScenarioName()); };
  frame.gameSeed = [] { return FrontEndManager().Seed(); };
  frame.receiveAll = [] {
    PollReceive();
    Step();
  };
  GameStartHooks& game = GetGameStartHooks();
  if (!game.openScenarioInfoScreen) game.openScenarioInfoScreen = &CloseScenarioWindow;
}

}  // namespace qz

// The way to a network game over the started shell: the connection screen
// (the name kept however it is left), the session list with hosts made in
// this process on 127.0.0.1 (listed once, grey when of another version,
// JOIN and HOST as a player uses them) and the address entry (the address
// kept, a join by address, a dead address ending in the "FETCP_FAIL"
// box). The searches run on a clock the tests turn.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/events/Router.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/time/GameClock.h"
#include "frontend/FrontEndManager.h"
#include "frontend/FrontEndScreenFixture.h"
#include "frontend/lobby/ClientLobbyScreen.h"
#include "frontend/lobby/HostLobbyScreen.h"
#include "frontend/net/LocatorClient.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "frontend/screens/AddressEntryScreen.h"
#include "frontend/screens/ConnectionTypeScreen.h"
#include "frontend/screens/MainMenuScreen.h"
#include "frontend/screens/NetworkScreenParts.h"
#include "frontend/screens/SessionListScreen.h"
#include "os/net/Socket.h"
#include "support/FakeLocatorServers.h"
#include "ui/toolkit/DropDown.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/TextEntry.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {
namespace {

constexpr u32 kBackspace = 8;

// Returns a reference so that a test can turn the clock by assignment, and is a function so that
// the clock lambda needs no capture. Milliseconds.
u64& FakeNow() {
  static u64 now = 0;
  return now;
}

// Shared ground for the screen tests: a fixed player name, an empty host address and a clock that
// stands until a test moves it. The clock hook, the locator hook and the session port are global,
// so TearDown puts them back for the next test.
class NetworkScreensTest : public test::FrontEndScreenTest {
 protected:
  void SetUp() override {
    FrontEndScreenTest::SetUp();
    FakeNow() = 1000;
    SetScreenClock([] { return FakeNow(); });
    // Kept because OpenHost and some tests set another port, which must not carry over.
    previousPort_ = SessionPort();
    Settings().SetPlayerName("Anne");
    Settings().SetHostAddress("");
  }
  void TearDown() override {
    // The screen goes first, while the clock and the session it may use are still there; the
    // session is closed after it and the base fixture comes last.
    FrontEndManager().DeleteScreen();
    SetScreenClock(nullptr);
    SetAddressLocator(nullptr);
    SetSessionPort(previousPort_);
    if (CNetSession* session = NetSession()) session->CloseSession();
    FrontEndScreenTest::TearDown();
  }

  template <class T>
  void Type(T& target, std::string_view text) {
    // Each character travels as one key-up with its code in the last argument. The cast through u8
    // keeps a character above 127 from turning negative where char is signed.
    for (const char c : text) Send(target, CQZEVT_KEYUP, 0, 0, static_cast<u8>(c));
  }
  template <class T>
  void Erase(T& target, int count) {
    for (int i = 0; i < count; ++i) Send(target, CQZEVT_KEYUP, 0, 0, kBackspace);
  }
  template <class T>
  int ClickButton(T& target, const CPictureButton& button) {
    // Aims at the middle of the button, so the tests hold when a layout moves it.
    return Click(target, button.x + button.GetWidth() / 2, button.y + button.GetHeight() / 2);
  }

  // Frames: the session's receive pump, the other machines' and a tick to
  // the target, until the condition holds (three seconds at most).
  template <class T>
  bool Frames(T& target, const std::function<bool()>& done, std::initializer_list<CNetSession*> others = {}) {
    // Measured on the real clock, not on FakeNow: packets need real time to cross the sockets, and
    // turning the fake clock must neither shorten nor stretch the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < until) {
      // Looked up anew in each round, so that a session created or closed during a tick is not
      // held over. Receiving comes before the tick, which lets the screen act on what has just
      // arrived.
      if (CNetSession* session = NetSession()) session->PollReceive();
      for (CNetSession* other : others) other->PollReceive();
      Send(target, CQZEVT_TIMER_TICK_LOOP);
      // Checked after the tick, so at least one full frame has passed before the answer can be
      // true.
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // The main menu, multiplayer, and the connection screen.
  CConnectionTypeScreen& ToConnectionScreen() {
    CFrontEndManager& manager = FrontEndManager();
    manager.CreateScreen(screen_id::kMainMenu);
    PassGuard(manager);
    auto* menu = dynamic_cast<CMainMenuScreen*>(manager.CurrentScreen());
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns a reference.
    EXPECT_NE(menu, nullptr);
    if (menu) ClickButton(manager, *menu->buttons[CMainMenuScreen::kMultiplayer]);
    auto* screen = dynamic_cast<CConnectionTypeScreen*>(manager.CurrentScreen());
    EXPECT_NE(screen, nullptr);
    PassGuard(manager);
    return *screen;
  }

  u16 previousPort_ = 0;
};

// --- the connection screen ---------------------------------------------------------

TEST_F(NetworkScreensTest, TheMultiplayerButtonLeadsToTheConnectionScreen) {
  CConnectionTypeScreen& screen = ToConnectionScreen();
  EXPECT_STREQ(screen.nameEntry->GetText(), "Anne");
  CFrontEndManager& manager = FrontEndManager();
  // One entry for the one step away from the main menu; the step after it adds a second, as the
  // test of the two ways shows.
  ASSERT_EQ(manager.HistoryCount(), 1);
  EXPECT_EQ(manager.HistoryAt(0), 0u);
  EXPECT_EQ(Settings().Word(kWordBaseVictoryPoints), 1u);
}

TEST_F(NetworkScreensTest, BackStillStoresTheTypedName) {
  CConnectionTypeScreen& screen = ToConnectionScreen();
  CFrontEndManager& manager = FrontEndManager();
  // Four backspaces take away the "Anne" that SetUp stored. Enter is not pressed here, so it is
  // leaving by BACK that has to store the new name.
  Erase(manager, 4);
  Type(manager, "Bess");
  ClickButton(manager, *screen.buttons[CConnectionTypeScreen::kBack]);
  ASSERT_NE(manager.CurrentScreen(), nullptr);
  EXPECT_EQ(manager.CurrentScreen()->GetOwnId(), screen_id::kMainMenu);
  EXPECT_STREQ(Settings().PlayerName(), "Bess");
}

TEST_F(NetworkScreensTest, EnterTakesTheNameAndStaysAndEscapeIsBack) {
  CConnectionTypeScreen& screen = ToConnectionScreen();
  CFrontEndManager& manager = FrontEndManager();
  // Letters that press buttons are typed while the field has the focus.
  Erase(manager, 4);
  Type(manager, "Lili");
  Send(manager, CQZEVT_KEYUP, 0, 0, kEnterKeyCode);
  EXPECT_EQ(manager.CurrentScreen(), &screen);
  // After Enter the name is read from the screen, and after Escape from the settings, which covers
  // both places where it is kept.
  EXPECT_STREQ(screen.GetPlayerName(), "Lili");
  Send(manager, CQZEVT_KEYUP, 0, 0, kEscapeKeyCode);
  ASSERT_NE(manager.CurrentScreen(), nullptr);
  EXPECT_EQ(manager.CurrentScreen()->GetOwnId(), screen_id::kMainMenu);
  EXPECT_STREQ(Settings().PlayerName(), "Lili");
}

TEST_F(NetworkScreensTest, TheNameTakesSixteenCharacters) {
  CConnectionTypeScreen& screen = ToConnectionScreen();
  Erase(FrontEndManager(), 4);
  // 21 letters are typed and the field keeps the first 16, a to p; the other five are dropped and
  // do not push out earlier ones.
  Type(FrontEndManager(), "abcdefghijklmnopqrstu");
  EXPECT_STREQ(screen.nameEntry->GetText(), "abcdefghijklmnop");
}

TEST_F(NetworkScreensTest, TheTwoWaysLeadToTheSessionListAndTheAddressEntry) {
  const struct {
    int button;
    i32 screen;
  } cases[] = {{CConnectionTypeScreen::kLocal, screen_id::kSessionList},
               {CConnectionTypeScreen::kInternet, screen_id::kAddressEntry}};
  for (const auto& c : cases) {
    // Each pass begins at the main menu again, which also starts the history over: the count is 2
    // in the second pass too, not a continuation of the first.
    CConnectionTypeScreen& screen = ToConnectionScreen();
    CFrontEndManager& manager = FrontEndManager();
    ClickButton(manager, *screen.buttons[c.button]);
    ASSERT_NE(manager.CurrentScreen(), nullptr);
    EXPECT_EQ(manager.CurrentScreen()->GetOwnId(), c.screen);
    ASSERT_EQ(manager.HistoryCount(), 2);
    EXPECT_EQ(manager.HistoryAt(1), 2u);
  }
}

// --- the session list --------------------------------------------------------------

class SessionListTest : public NetworkScreensTest {
 protected:
  // A host on 127.0.0.1 at a free port, where this machine's search looks.
  void OpenHost(const char* name, u32 version = kSessionDataVersion) {
    os::SessionSettings settings = GameSessionSettings(0);
    settings.version = version;
    host_ = std::make_unique<CNetSession>(settings);
    ASSERT_TRUE(host_->HostSession(name));
    // The search asks at the session port, so this points it at the host just opened. The same
    // setting makes this port the one the machine itself would host on, which the failed-host test
    // relies on.
    SetSessionPort(host_->Layer().Port());
  }
  // Makes the list directly, without the menus before it. Tests that need a host call OpenHost
  // first, so that the port is set by the time the screen exists.
  CSessionListScreen& MakeScreen() {
    FrontEndManager().CreateScreen(screen_id::kSessionList);
    auto* screen = dynamic_cast<CSessionListScreen*>(FrontEndManager().CurrentScreen());
    EXPECT_NE(screen, nullptr);
    PassGuard(FrontEndManager());
    return *screen;
  }
  // Belongs to the fixture and so lasts beyond TearDown, unless a test resets it to free its port.
  std::unique_ptr<CNetSession> host_;
};

TEST_F(SessionListTest, ANameIsListedOnceWhateverItsCase) {
  CSessionListScreen& screen = MakeScreen();
  screen.AddJoinableSession("Anne", 0);
  screen.AddJoinableSession("ANNE", 1);
  screen.AddUnjoinableSession("anne");
  // The three spellings make one line. The selected value 0 shows that the first entry was kept
  // and that neither the second, with value 1, nor the unjoinable one replaced it.
  ASSERT_EQ(screen.sessionList->list->LineCount(), 1);
  EXPECT_EQ(screen.sessionList->GetSelectedValue(), 0);
}

TEST_F(SessionListTest, GameTimeStandsStillWhileTheListShows) {
  CGameClock* clock = GameClock();
  ASSERT_NE(clock, nullptr);
  // The hooks are global, so the whole set is copied and put back right after Resume. The made-up
  // answer that a game is running lasts for that one call and is gone before the screen is made.
  const RouterHooks saved = GetRouterHooks();
  GetRouterHooks().isGameRunning = [] { return true; };
  clock->Resume();
  GetRouterHooks() = saved;
  // Without this check a clock that had never started would pass the test below.
  ASSERT_TRUE(clock->IsRunning());
  MakeScreen();
  EXPECT_FALSE(clock->IsRunning());
}

TEST_F(SessionListTest, AHostFoundTwiceIsListedOnceAndJoinFollowsTheChoice) {
  OpenHost("Bess");
  CSessionListScreen& screen = MakeScreen();
  CFrontEndManager& manager = FrontEndManager();
  EXPECT_TRUE(screen.buttons[CSessionListScreen::kJoin]->disabled);
  ASSERT_TRUE(Frames(manager, [&] { return screen.sessionList->list->LineCount() == 1; }, {host_.get()}));
  // A second search finds it again.
  FakeNow() += 2000;
  // The condition is never true, so the full three seconds of frames pass. That gives a second
  // answer from the host time to arrive and to make a duplicate line, if it were going to.
  Frames(manager, [] { return false; }, {host_.get()});
  EXPECT_EQ(screen.sessionList->list->LineCount(), 1);
  EXPECT_EQ(screen.found.size(), 1u);
  // The host is chosen without a click, and that choice is what enables JOIN, which was disabled
  // while the list was empty.
  EXPECT_EQ(screen.sessionList->GetSelectedValue(), 0);
  EXPECT_FALSE(screen.buttons[CSessionListScreen::kJoin]->disabled);
}

TEST_F(SessionListTest, AnotherVersionShowsGreyAndCannotBeChosen) {
  OpenHost("Cleo", kSessionDataVersion + 1);
  CSessionListScreen& screen = MakeScreen();
  CFrontEndManager& manager = FrontEndManager();
  ASSERT_TRUE(Frames(manager, [&] { return screen.sessionList->list->LineCount() == 1; }, {host_.get()}));
  // -1 means that nothing is chosen. A grey line is in the list but not in found, which holds just
  // the sessions that can be joined, so the two counts may differ.
  EXPECT_EQ(screen.sessionList->GetSelectedValue(), -1);
  EXPECT_TRUE(screen.found.empty());
  // Clicking the grey line chooses nothing, and JOIN stays disabled.
  ClickButton(manager, *screen.sessionList->openButton);
  CWidget* line = screen.sessionList->list->Line(0);
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->IsSelectable());
  // A frame after the click, so that a choice wrongly made would have had time to reach JOIN.
  Send(manager, CQZEVT_TIMER_TICK_LOOP);
  EXPECT_EQ(screen.sessionList->GetSelectedValue(), -1);
  EXPECT_TRUE(screen.buttons[CSessionListScreen::kJoin]->disabled);
  // Even a click on the disabled button must leave the screen where it is.
  ClickButton(manager, *screen.buttons[CSessionListScreen::kJoin]);
  EXPECT_EQ(manager.CurrentScreen(), &screen);
}

TEST_F(SessionListTest, ButtonsDoNothingWhileTheListIsOpen) {
  CSessionListScreen& screen = MakeScreen();
  CFrontEndManager& manager = FrontEndManager();
  ClickButton(manager, *screen.sessionList->openButton);
  ASSERT_FALSE(screen.sessionList->IsClosed());
  const CPictureButton& back = *screen.buttons[CSessionListScreen::kBack];
  // BACK is clicked at its own place while the list is open; the click must not get through to it.
  ClickButton(manager, back);
  EXPECT_EQ(manager.CurrentScreen(), &screen);
  // The open list lies over BACK; a click beside it closes it, and BACK works.
  Click(manager, 100, 100);
  ASSERT_TRUE(screen.sessionList->IsClosed());
  ClickButton(manager, back);
  ASSERT_NE(manager.CurrentScreen(), nullptr);
  // The list was made directly and not reached through the menus, so the test asks just that BACK
  // leaves it, not where it leads.
  EXPECT_NE(manager.CurrentScreen()->GetOwnId(), screen_id::kSessionList);
}

TEST_F(SessionListTest, AfterAFailedHostHostWorks) {
  // Another session holds the port this machine would host on.
  OpenHost("Dora");
  CSessionListScreen& screen = MakeScreen();
  CFrontEndManager& manager = FrontEndManager();
  ClickButton(manager, *screen.buttons[CSessionListScreen::kHost]);
  ASSERT_EQ(manager.CurrentScreen(), &screen);
  ASSERT_NE(NetSession(), nullptr);
  // After the failure a session object remains but is off the network, and from that state the
  // second try has to start.
  EXPECT_FALSE(NetSession()->IsNetworked());
  // Closes the other session and frees the port, so the same button can now succeed without the
  // screen being made again.
  host_.reset();
  ClickButton(manager, *screen.buttons[CSessionListScreen::kHost]);
  ASSERT_NE(manager.CurrentScreen(), nullptr);
  EXPECT_NE(dynamic_cast<CHostLobbyScreen*>(manager.CurrentScreen()), nullptr);
  ASSERT_NE(NetSession(), nullptr);
  EXPECT_TRUE(NetSession()->IsHost());
  // The host is player 0 of its own session, under the name from the settings.
  EXPECT_STREQ(NetSession()->Player(0).name.c_str(), "Anne");
}

TEST_F(SessionListTest, JoinLeadsToTheClientLobby) {
  OpenHost("Erin");
  CSessionListScreen& screen = MakeScreen();
  CFrontEndManager& manager = FrontEndManager();
  // Waits for a choice and not for a line, because a line may be grey and JOIN needs a chosen
  // session.
  ASSERT_TRUE(Frames(manager, [&] { return screen.sessionList->GetSelectedValue() == 0; }, {host_.get()}));
  Send(manager, CQZEVT_TIMER_TICK_LOOP);
  ClickButton(manager, *screen.buttons[CSessionListScreen::kJoin]);
  // The host is pumped as well, since it has to receive the join request before the client can
  // move on.
  ASSERT_TRUE(Frames(manager, [&] { return dynamic_cast<CClientLobbyScreen*>(manager.CurrentScreen()) != nullptr; },
                     {host_.get()}));
  // A wait of its own: the client's screen and the host's player list are separate states, and the
  // one does not prove the other.
  ASSERT_TRUE(Frames(manager, [&] { return host_->PlayerCount() == 2; }, {host_.get()}));
  EXPECT_EQ(host_->Player(1).name, "Anne");
}

// --- the address entry -------------------------------------------------------------

class AddressEntryTest : public NetworkScreensTest {
 protected:
  CAddressEntryScreen& MakeScreen() {
    FrontEndManager().CreateScreen(screen_id::kAddressEntry);
    auto* screen = dynamic_cast<CAddressEntryScreen*>(FrontEndManager().CurrentScreen());
    EXPECT_NE(screen, nullptr);
    PassGuard(FrontEndManager());
    return *screen;
  }
};

TEST_F(AddressEntryTest, AnEmptyFieldDisablesJoinButHostWorks) {
  // The screen opens its session at once: a free port, not the game's own,
  // which another test on this machine may hold.
  SetSessionPort(0);
  CAddressEntryScreen& screen = MakeScreen();
  CFrontEndManager& manager = FrontEndManager();
  EXPECT_TRUE(screen.buttons[CAddressEntryScreen::kJoin]->disabled);
  // One letter is enough to enable JOIN. The button follows whether the field is empty, not
  // whether the text makes sense as an address.
  Type(manager, "x");
  EXPECT_FALSE(screen.buttons[CAddressEntryScreen::kJoin]->disabled);
  Erase(manager, 1);
  EXPECT_TRUE(screen.buttons[CAddressEntryScreen::kJoin]->disabled);
  ClickButton(manager, *screen.buttons[CAddressEntryScreen::kHost]);
  EXPECT_NE(dynamic_cast<CHostLobbyScreen*>(manager.CurrentScreen()), nullptr);
}

TEST_F(AddressEntryTest, EnterStoresTheAddressAndBackToo) {
  CAddressEntryScreen& screen = MakeScreen();
  CFrontEndManager& manager = FrontEndManager();
  Type(manager, "harbour.example");
  Send(manager, CQZEVT_KEYUP, 0, 0, kEnterKeyCode);
  EXPECT_EQ(manager.CurrentScreen(), &screen);
  EXPECT_STREQ(Settings().HostAddress(), "harbour.example");
  // Enter left the text and the focus in place, so these characters are added to the end. Escape
  // then stores the longer text, without a second Enter.
  Type(manager, ":7");
  Send(manager, CQZEVT_KEYUP, 0, 0, kEscapeKeyCode);
  EXPECT_STREQ(Settings().HostAddress(), "harbour.example:7");
}

TEST_F(AddressEntryTest, TheFieldKeepsWhatTheSettingsKeep) {
  CAddressEntryScreen& screen = MakeScreen();
  // Of 40 digits the field takes 31, and the settings give back the same 31, so what the player
  // sees is what is stored.
  Type(FrontEndManager(), std::string(40, '9'));
  EXPECT_EQ(screen.addressField->Length(), 31);
  Send(FrontEndManager(), CQZEVT_KEYUP, 0, 0, kEnterKeyCode);
  EXPECT_EQ(std::string(Settings().HostAddress()), std::string(31, '9'));
}

TEST_F(AddressEntryTest, AnAddressWithItsPortJoinsAndTheClientLobbyShows) {
  CNetSession host(GameSessionSettings(0));
  ASSERT_TRUE(host.HostSession("Host"));
  CAddressEntryScreen& screen = MakeScreen();
  CFrontEndManager& manager = FrontEndManager();
  // The session port is not set to the host's here, so the join has to take the port from the
  // typed text.
  const std::string address = "127.0.0.1:" + std::to_string(host.Layer().Port());
  Type(manager, address);
  ClickButton(manager, *screen.buttons[CAddressEntryScreen::kJoin]);
  EXPECT_EQ(screen.stage, CAddressEntryScreen::Stage::kSearching);
  ASSERT_TRUE(Frames(manager, [&] { return dynamic_cast<CClientLobbyScreen*>(manager.CurrentScreen()) != nullptr; },
                     {&host}));
  // Enter was not pressed: JOIN stores the address by itself, port included.
  EXPECT_STREQ(Settings().HostAddress(), address.c_str());
  ASSERT_TRUE(Frames(manager, [&] { return host.PlayerCount() == 2; }, {&host}));
}

TEST_F(AddressEntryTest, ADeadAddressBringsTheFailBoxAfterTheSearchWhileFramesGoOn) {
  // A port nobody answers on: one that was free a moment ago.
  u16 deadPort = 0;
  {
    // Hosting finds a free port, and the end of this block closes the session, so that nothing
    // listens there when the screen searches.
    CNetSession probe(GameSessionSettings(0));
    ASSERT_TRUE(probe.HostSession("Gone"));
    deadPort = probe.Layer().Port();
  }
  CAddressEntryScreen& screen = MakeScreen();
  CFrontEndManager& manager = FrontEndManager();
  const std::string address = "127.0.0.1:" + std::to_string(deadPort);
  Type(manager, address);
  ClickButton(manager, *screen.buttons[CAddressEntryScreen::kJoin]);
  ASSERT_EQ(screen.stage, CAddressEntryScreen::Stage::kSearching);
  // Frames go on while the search waits; the screen still draws.
  for (int i = 0; i < 50; ++i) {
    // 50 frames of 100 ms make 5000 ms on the fake clock, and the search must still be running
    // after them. The loop needs no real waiting.
    FakeNow() += 100;
    Send(manager, CQZEVT_TIMER_TICK_LOOP);
    manager.Draw(0);
  }
  EXPECT_EQ(screen.stage, CAddressEntryScreen::Stage::kSearching);
  EXPECT_EQ(screen.failBox, nullptr);
  // Added to the 5000 ms already gone, this is past the end of the search wherever the search
  // began within the test. The one tick that follows has to notice it.
  FakeNow() += CAddressEntryScreen::kSearchMs;
  Send(manager, CQZEVT_TIMER_TICK_LOOP);
  EXPECT_EQ(screen.stage, CAddressEntryScreen::Stage::kIdle);
  ASSERT_NE(screen.failBox, nullptr);
  EXPECT_EQ(manager.CurrentScreen(), &screen);
  manager.Draw(0);
  Dump("frontend-address-entry-fail");
  // The box holds the keys and the pointer: BACK's key does nothing, its OK
  // (Enter) closes it, and the screen takes input again.
  Send(manager, CQZEVT_KEYUP, 0, 0, kEscapeKeyCode);
  EXPECT_EQ(manager.CurrentScreen(), &screen);
  Send(manager, CQZEVT_KEYUP, 0, 0, kEnterKeyCode);
  EXPECT_EQ(screen.failBox, nullptr);
  // The same key that the box swallowed above now leaves the screen, which shows that input has
  // come back.
  Send(manager, CQZEVT_KEYUP, 0, 0, kEscapeKeyCode);
  ASSERT_NE(manager.CurrentScreen(), nullptr);
  EXPECT_NE(manager.CurrentScreen()->GetOwnId(), screen_id::kAddressEntry);
}

// A host of other data files refuses the join, and the joining player
// reads why over the screen it stays on.
TEST_F(AddressEntryTest, AHostOfOtherDataRefusesTheJoinAndThePlayerReadsWhy) {
  os::SessionSettings other = GameSessionSettings(0);
  // Flips a single bit, so the checksum differs from this machine's for certain while the version
  // and the other settings still agree.
  other.checksum ^= 0x00010000u;
  CNetSession host(other);
  ASSERT_TRUE(host.HostSession("Host"));
  CAddressEntryScreen& screen = MakeScreen();
  CFrontEndManager& manager = FrontEndManager();
  Type(manager, "127.0.0.1:" + std::to_string(host.Layer().Port()));
  ClickButton(manager, *screen.buttons[CAddressEntryScreen::kJoin]);
  ASSERT_TRUE(Frames(manager, [&] { return screen.failBox != nullptr; }, {&host}));
  EXPECT_EQ(manager.CurrentScreen(), &screen);
  EXPECT_EQ(screen.stage, CAddressEntryScreen::Stage::kIdle);
  ASSERT_NE(NetSession(), nullptr);
  // The reason stays readable in the session after the join has ended and the session has left the
  // network. The host still counts just itself.
  EXPECT_EQ(NetSession()->JoinRefusal(), os::RefuseReason::kOtherData);
  EXPECT_FALSE(NetSession()->IsNetworked());
  EXPECT_EQ(host.PlayerCount(), 1);
  EXPECT_STREQ(TextDB().GetText("FETCP_OTHERDATA"), "Other game data");
  manager.Draw(0);
  Dump("frontend-address-entry-other-data");
  Send(manager, CQZEVT_KEYUP, 0, 0, kEnterKeyCode);
  EXPECT_EQ(screen.failBox, nullptr);
}

TEST_F(AddressEntryTest, ANameAtADomainGoesThroughTheLocatorAndTheTypedTextIsKept) {
  CNetSession host(GameSessionSettings(0));
  ASSERT_TRUE(host.HostSession("Host"));
  // Static because the locator lambda has no captures. It is assigned on a line of its own, since
  // a static's initialiser would run once and keep an old port if the test were repeated.
  static std::string located;
  located = "127.0.0.1:" + std::to_string(host.Layer().Port());
  SetAddressLocator([](const std::string& typed, std::string& address) {
    if (typed != "player@example.test") return false;
    address = located;
    return true;
  });
  CAddressEntryScreen& screen = MakeScreen();
  CFrontEndManager& manager = FrontEndManager();
  Type(manager, "player@example.test");
  ClickButton(manager, *screen.buttons[CAddressEntryScreen::kJoin]);
  ASSERT_TRUE(Frames(manager, [&] { return dynamic_cast<CClientLobbyScreen*>(manager.CurrentScreen()) != nullptr; },
                     {&host}));
  // The typed name is stored, not the address it led to, so a later join can ask the locator
  // again.
  EXPECT_STREQ(Settings().HostAddress(), "player@example.test");
}

TEST_F(AddressEntryTest, ANameAtADomainJoinsThroughTheFakeLocator) {
  CNetSession host(GameSessionSettings(0));
  ASSERT_TRUE(host.HostSession("Host"));
  test::FakeDnsServer dns;
  test::FakeLocatorServer locator;
  // Two steps lie between the name and the host: the TXT record for the domain gives the locator's
  // port and address, and the locator answers with the host's address.
  dns.AddTxt("example.test", {"LX 1 0 " + std::to_string(locator.Port()) + " 127.0.0.1"});
  locator.SetAnswer(1, "127.0.0.1:" + std::to_string(host.Layer().Port()));
  // Sends the client's name lookup to the fake server, so it has to be set before JOIN is clicked.
  setenv(kLocatorServerVariable, dns.Address().c_str(), 1);
  CAddressEntryScreen& screen = MakeScreen();
  CFrontEndManager& manager = FrontEndManager();
  Type(manager, "Player@Example.test");
  ClickButton(manager, *screen.buttons[CAddressEntryScreen::kJoin]);
  const bool joined = Frames(
      manager, [&] { return dynamic_cast<CClientLobbyScreen*>(manager.CurrentScreen()) != nullptr; }, {&host});
  // Comes before the ASSERT, which leaves the test when it fails and would let the variable reach
  // the tests after it.
  unsetenv(kLocatorServerVariable);
  ASSERT_TRUE(joined);
  // The settings keep the capitals as typed, while the request below carries the name in lower
  // case with a newline at its end.
  EXPECT_STREQ(Settings().HostAddress(), "Player@Example.test");
  ASSERT_EQ(locator.Requests().size(), 1u);
  EXPECT_EQ(locator.Requests()[0].body, "player@example.test\n");
}

TEST_F(AddressEntryTest, AnAddressTheLocatorCannotFindShowsNothingAndStays) {
  SetAddressLocator([](const std::string&, std::string&) { return false; });
  CAddressEntryScreen& screen = MakeScreen();
  CFrontEndManager& manager = FrontEndManager();
  Type(manager, "nobody@example.test");
  ClickButton(manager, *screen.buttons[CAddressEntryScreen::kJoin]);
  // Nothing is searched for when the locator finds no address: the stage is idle right after the
  // click, and no box opens, unlike for a dead address.
  EXPECT_EQ(screen.stage, CAddressEntryScreen::Stage::kIdle);
  EXPECT_EQ(manager.CurrentScreen(), &screen);
  EXPECT_EQ(screen.failBox, nullptr);
}

// --- pictures ------------------------------------------------------------------------

TEST_F(SessionListTest, ScreensAreDrawn) {
  ToConnectionScreen();
  FrontEndManager().Draw(0);
  Dump("frontend-connection");
  OpenHost("Joinable");
  CSessionListScreen& screen = MakeScreen();
  CFrontEndManager& manager = FrontEndManager();
  ASSERT_TRUE(Frames(manager, [&] { return screen.sessionList->GetSelectedValue() == 0; }, {host_.get()}));
  // Added by hand, so that the picture shows a grey line beside the joinable one without a second
  // host.
  screen.AddUnjoinableSession("Other version");
  ClickButton(manager, *screen.sessionList->openButton);
  manager.Draw(0);
  Dump("frontend-session-list");
  // Goes straight from the open session list to the address entry, so one test draws all three
  // screens.
  FrontEndManager().CreateScreen(screen_id::kAddressEntry);
  PassGuard(manager);
  Type(manager, "127.0.0.1");
  manager.Draw(0);
  Dump("frontend-address-entry");
}

}  // namespace
}  // namespace qz

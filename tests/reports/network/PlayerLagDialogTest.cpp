// The player lag dialog over a session of faked records: who is listed,
// when the host may drop, how each way out forgets the silence or drops the
// players, the window capped to the screen, and the frame's open and close.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "core/events/CoreEvents.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/time/ClockEvents.h"
#include "core/time/GameClock.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "core/events/Scheduler.h"
#include "core/files/DataPath.h"
#include "game/GameStart.h"
#include "reports/briefing/BriefingEvents.h"
#include "reports/briefing/BriefingFixture.h"
#include "support/TestSupport.h"
#include "reports/network/NetworkSessionSlots.h"
#include "reports/network/PlayerLagDialog.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/ScrollBox.h"

namespace qz {
namespace {

struct FakeSession {
  std::array<LagPlayerRecord, 16> records{};
  i32 count = 0;
  i32 local = 0;
  bool host = true;
  bool open = true;
  std::vector<u32> forgotten;
  std::vector<u32> dropped;
};

FakeSession& Fake() {
  static FakeSession session;
  return session;
}

class PlayerLagDialogTest : public test::BriefingTest {
 protected:
  void SetUp() override {
    BriefingTest::SetUp();
    Fake() = {};
    savedRouter_ = GetRouterHooks();
    GetRouterHooks().isGameRunning = [] { return true; };
    NetworkSessionSlots& slots = GetNetworkSessionSlots();
    slots.isOpen = [] { return Fake().open; };
    slots.isHost = [] { return Fake().host; };
    slots.playerCount = [] { return Fake().count; };
    slots.localPlayer = [] { return Fake().local; };
    slots.player = [](i32 index, LagPlayerRecord& out) {
      if (index < 0 || index >= Fake().count) return false;
      out = Fake().records[static_cast<std::size_t>(index)];
      return true;
    };
    slots.forgetSilence = [](u32 id) { Fake().forgotten.push_back(id); };
    slots.dropPlayer = [](u32 id) { Fake().dropped.push_back(id); };
    // The game began on the clock's date, whatever game an earlier test left
    // in the global state: a closed dialog gives time back.
    savedClock_ = GetClockHooks();
    GetClockHooks().startDate = [] { return GameClockDate(); };
    GameClock()->Resume();
  }
  void TearDown() override {
    EndPlayerLagDialog();
    GetNetworkSessionSlots() = {};
    BriefingTest::TearDown();
    GetRouterHooks() = savedRouter_;
    GetClockHooks() = savedClock_;
  }

  // Players 0 .. n-1 with ids 100 + index, present, silence as given.
  static void Players(std::initializer_list<i32> silences) {
    FakeSession& fake = Fake();
    fake.count = 0;
    for (const i32 silence : silences) {
      LagPlayerRecord& record = fake.records[static_cast<std::size_t>(fake.count)];
      record = {static_cast<u32>(100 + fake.count), "Player" + std::to_string(fake.count), true, silence};
      ++fake.count;
    }
  }

  std::unique_ptr<CPlayerLagDialog> Open() {
    auto dialog = std::make_unique<CPlayerLagDialog>();
    dialog->Init();
    return dialog;
  }

  static std::vector<u32> ListedIds(const CPlayerLagDialog& dialog) {
    std::vector<u32> ids;
    for (const LagPlayerRecord& record : dialog.Listed()) ids.push_back(record.id);
    return ids;
  }

  int Tick(CPlayerLagDialog& dialog, u32 elapsed) {
    CTickAnimationsEvent tick(elapsed);
    return dialog.HandleEvent(tick);
  }

  // The chat lines waiting in the scheduler, with their flags.
  struct PostedChat {
    std::string text;
    u8 toNetwork, toLocal;
    bool operator==(const PostedChat&) const = default;
  };
  static std::vector<PostedChat> Chat() {
    std::vector<PostedChat> lines;
    GetScheduler().ForEachEvent([&](CQZEvent& e) {
      if (const auto* chat = dynamic_cast<const CChatEvent*>(&e)) {
        lines.push_back({std::string(chat->GetText()), e.toNetwork, e.toLocal});
      }
    });
    return lines;
  }

  RouterHooks savedRouter_;
  ClockHooks savedClock_;
};

TEST_F(PlayerLagDialogTest, ListsThePresentOthersSilentPastTheLimitAndStopsTime) {
  // Player 0 is this machine; 3 is absent; 2 is silent 998 ticks and 4 ticks
  // have passed since the clock's step, which lists it; 5 is silent 995.
  Players({5000, 1000, 998, 5000, 2000, 995});
  Fake().records[3].present = false;
  Ticks(4);
  ASSERT_TRUE(GameClock()->IsRunning());
  auto dialog = Open();
  EXPECT_FALSE(GameClock()->IsRunning());
  EXPECT_EQ(ListedIds(*dialog), (std::vector<u32>{101, 102, 104}));
  EXPECT_EQ(dialog->List()->LineCount(), 3);
  EXPECT_EQ(static_cast<CLagPlayerRow*>(dialog->List()->Line(0))->Name(), "Player1");
  EXPECT_TRUE(dialog->DropButton()->disabled);
  EXPECT_EQ(test::BriefingWindows(), std::vector<CDrawable*>{dialog.get()});
  // The frame takes whole tiles of 16 pixels.
  EXPECT_EQ(dialog->width, CPlayerLagDialog::kWidth / 16 * 16);
  EXPECT_EQ(dialog->height, (6 * 82 + 40) / 16 * 16);
  // Closing gives game time back.
  dialog.reset();
  EXPECT_TRUE(GameClock()->IsRunning());
  EXPECT_TRUE(test::BriefingWindows().empty());
}

TEST_F(PlayerLagDialogTest, TheHostMayDropAfter990TicksOpenAClientNever) {
  for (const bool host : {true, false}) {
    Fake().host = host;
    Players({0, 2000});
    auto dialog = Open();
    EXPECT_EQ(Tick(*dialog, 500), kNotConsumed);
    Tick(*dialog, 489);
    EXPECT_EQ(dialog->OpenTicks(), 989);
    EXPECT_TRUE(dialog->DropButton()->disabled);
    Tick(*dialog, 1);
    EXPECT_EQ(dialog->DropButton()->disabled, host ? 0 : 1) << host;
    Tick(*dialog, 100000);
    EXPECT_EQ(dialog->DropButton()->disabled, host ? 0 : 1) << host;
  }
}

TEST_F(PlayerLagDialogTest, TheSilenceOverTheSessionGoneOrAPlayerLeftClosesItForgettingTheSilence) {
  struct Case {
    const char* what;
    void (*change)(CPlayerLagDialog&);
  };
  const Case cases[] = {
      {"heard again", [](CPlayerLagDialog& d) { d.waiting = 0; }},
      {"session closed", [](CPlayerLagDialog&) { Fake().open = false; }},
      {"a player left", [](CPlayerLagDialog&) { Fake().count = 2; }},
  };
  for (const Case& c : cases) {
    Fake() = {};
    Players({0, 2000, 3000});
    auto dialog = Open();
    EXPECT_EQ(Tick(*dialog, 1), kNotConsumed) << c.what;
    c.change(*dialog);
    EXPECT_EQ(Tick(*dialog, 1), kRemoveAndDelete) << c.what;
    EXPECT_EQ(Fake().forgotten, (std::vector<u32>{101, 102})) << c.what;
    EXPECT_TRUE(Fake().dropped.empty()) << c.what;
  }
}

TEST_F(PlayerLagDialogTest, KeepWaitingForgetsTheSilenceDropRemovesTheSilentPlayers) {
  Players({0, 2000, 50, 3000});
  auto waiting = Open();
  EXPECT_EQ(ClickButton(*waiting, waiting->WaitButton()), kRemoveAndDelete);
  EXPECT_EQ(Fake().forgotten, (std::vector<u32>{101, 103}));
  EXPECT_TRUE(Fake().dropped.empty());
  waiting.reset();
  Fake().forgotten.clear();
  auto dropping = Open();
  // Disabled, the button does nothing.
  EXPECT_NE(ClickButton(*dropping, dropping->DropButton()), kRemoveAndDelete);
  EXPECT_TRUE(Fake().dropped.empty());
  Tick(*dropping, 990);
  EXPECT_EQ(ClickButton(*dropping, dropping->DropButton()), kRemoveAndDelete);
  EXPECT_EQ(Fake().dropped, (std::vector<u32>{101, 103}));
  EXPECT_EQ(Fake().forgotten, (std::vector<u32>{101, 103}));
}

// Two clients fall silent at different times: the second joins the open
// list, and drop-and-continue drops both; one heard again leaves the list
// and is not dropped.
TEST_F(PlayerLagDialogTest, APlayerSilentAfterTheDialogOpenedJoinsItsListAndIsDroppedToo) {
  struct Case {
    const char* what;
    bool firstHeardAgain;
    std::vector<u32> dropped;
  };
  const Case cases[] = {
      {"both still silent", false, {101, 102}},
      {"the first heard again", true, {102}},
  };
  for (const Case& c : cases) {
    Fake() = {};
    Players({0, 2000, 0});
    Fake().records[1].name = "Lucrezia";
    Fake().records[2].name = "Cesare";
    auto dialog = Open();
    EXPECT_EQ(ListedIds(*dialog), std::vector<u32>{101}) << c.what;
    // Cesare's silence is still short of the limit: nothing changes.
    Fake().records[2].silence = 999;
    EXPECT_EQ(Tick(*dialog, 400), kNotConsumed) << c.what;
    EXPECT_EQ(ListedIds(*dialog), std::vector<u32>{101}) << c.what;
    Fake().records[2].silence = 1000;
    EXPECT_EQ(Tick(*dialog, 400), kNotConsumed) << c.what;
    EXPECT_EQ(ListedIds(*dialog), (std::vector<u32>{101, 102})) << c.what;
    ASSERT_EQ(dialog->List()->LineCount(), 2) << c.what;
    EXPECT_EQ(static_cast<CLagPlayerRow*>(dialog->List()->Line(0))->Name(), "Lucrezia") << c.what;
    EXPECT_EQ(static_cast<CLagPlayerRow*>(dialog->List()->Line(1))->Name(), "Cesare") << c.what;
    if (c.firstHeardAgain) Fake().records[1].silence = 0;
    // 990 ticks open in all: the host may drop.
    Tick(*dialog, 190);
    EXPECT_EQ(dialog->List()->LineCount(), static_cast<i32>(c.dropped.size())) << c.what;
    EXPECT_EQ(ClickButton(*dialog, dialog->DropButton()), kRemoveAndDelete) << c.what;
    EXPECT_EQ(Fake().dropped, c.dropped) << c.what;
    EXPECT_EQ(Fake().forgotten, c.dropped) << c.what;
  }
}

// The list keeps its players while nobody is silent any more: the frame
// closes the dialog then, and keep-waiting forgets who was listed.
TEST_F(PlayerLagDialogTest, WhenEverybodyIsHeardAgainTheListStaysUntilTheFrameClosesIt) {
  Players({0, 2000, 3000});
  auto dialog = Open();
  Fake().records[1].silence = 0;
  Fake().records[2].silence = 0;
  Tick(*dialog, 1);
  EXPECT_EQ(ListedIds(*dialog), (std::vector<u32>{101, 102}));
  dialog->waiting = 0;
  EXPECT_EQ(Tick(*dialog, 1), kRemoveAndDelete);
  EXPECT_EQ(Fake().forgotten, (std::vector<u32>{101, 102}));
}

TEST_F(PlayerLagDialogTest, SixteenPlayersFitTheScreenAndTheirListScrolls) {
  Players({0, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000});
  auto dialog = Open();
  EXPECT_EQ(dialog->Listed().size(), 15u);
  EXPECT_LE(dialog->height, GetScreenHeight());
  EXPECT_GT(dialog->height, GetScreenHeight() - 16);
  EXPECT_GE(dialog->y, 0);
  Send(*dialog, CQZEVT_MOUSEMOVE, 0, 0);
  for (const CButton* button : {dialog->SaveQuitButton(), dialog->DropButton(), dialog->WaitButton()}) {
    EXPECT_GE(button->y, dialog->y + dialog->List()->height + 34);
    EXPECT_LE(button->y + button->GetHeight(), dialog->y + dialog->height);
  }
  EXPECT_TRUE(dialog->List()->IsScrollable());
}

TEST_F(PlayerLagDialogTest, TheFrameOpensOneDialogThatItsEndClosesAndTwoSilentPlayersAreDrawn) {
  Players({0, 2000, 1500});
  Fake().records[1].name = "Lucrezia";
  Fake().records[2].name = "Cesare";
  ShowPlayerLagDialog();
  CPlayerLagDialog* dialog = CurrentPlayerLagDialog();
  ASSERT_NE(dialog, nullptr);
  ShowPlayerLagDialog();
  EXPECT_EQ(test::BriefingWindows().size(), 1u);
  EXPECT_TRUE(PlayerLagHoldsTime());
  EXPECT_FALSE(GameClock()->IsRunning());
  ClearScreen();
  dialog->Draw(0);
  Dump("reports-player-lag-two-silent");
  const i32 left = dialog->x;
  const i32 top = dialog->y;
  EXPECT_GT(ColourIn(RgbTo16(255, 0, 0), left, top, left + dialog->width, top + dialog->height), 0);
  EXPECT_GT(ColourIn(RgbTo16(255, 189, 0), left, top, left + dialog->width, top + dialog->height), 0);
  EndPlayerLagDialog();
  EXPECT_EQ(CurrentPlayerLagDialog(), nullptr);
  EXPECT_FALSE(PlayerLagHoldsTime());
  // The dialog draws nothing more and goes at its next event.
  EXPECT_EQ(Tick(*dialog, 1), kRemoveAndDelete);
  delete dialog;
  EXPECT_TRUE(GameClock()->IsRunning());
}

TEST_F(PlayerLagDialogTest, WithoutASideBarNoDialogOpens) {
  GetUiHooks().addWindow = nullptr;
  Players({0, 2000});
  ShowPlayerLagDialog();
  EXPECT_EQ(CurrentPlayerLagDialog(), nullptr);
  EXPECT_FALSE(PlayerLagHoldsTime());
}

// Save-and-quit on each kind of machine: the save asked of the game object
// first; once written, the host ends the game everywhere, a client asks the
// host and waits, a client whose host is the silent one ends its own game;
// a failed save leaves the dialog waiting.
TEST_F(PlayerLagDialogTest, SaveAndQuitEndsTheGameOnlyOnceTheSaveIsWritten) {
  test::TempDir user;
  const std::filesystem::path userRoot = UserRoot();
  SetUserRoot(user.Path());
  test::WriteFile(user.Path() / "scenarios" / "plain.qzg", "header = { name = \"Plain\" ENG = { desc = \"England\" } }\n");
  CreateGameObject("scenarios\\plain.qzg", 7);
  ASSERT_NE(GameObject(), nullptr);
  GetRouterHooks().isHost = [] { return Fake().host; };
  struct Case {
    const char* what;
    bool host;
    i32 silentPlayer;  // 0: the host
    bool written;
    int answer;
    u8 network, local;  // the end's flags; 0xFF: no end posted
  };
  const Case cases[] = {
      {"host", true, 1, true, kRemoveAndDelete, 1, 1},
      {"client, another silent", false, 1, true, kNotConsumed, 1, 0},
      {"client, the host silent", false, 0, true, kRemoveAndDelete, 0, 1},
      {"host, the save failed", true, 1, false, kNotConsumed, 0xFF, 0xFF},
  };
  for (const Case& c : cases) {
    Fake() = {};
    Fake().host = c.host;
    Players({0, 0, 0});
    Fake().local = c.host ? 0 : c.silentPlayer == 0 ? 1 : 2;
    Fake().records[static_cast<std::size_t>(c.silentPlayer)].silence = 2000;
    GetScheduler().Clear();
    auto dialog = Open();
    ASSERT_EQ(dialog->Listed().size(), 1u) << c.what;
    EXPECT_EQ(ClickButton(*dialog, dialog->SaveQuitButton()), kConsumed) << c.what;
    EXPECT_EQ(GameObject()->savePending, 1) << c.what;
    EXPECT_EQ(Tick(*dialog, 1), kNotConsumed) << c.what;  // the save has not run yet
    GameObject()->savePending = 0;
    ++(c.written ? GameObject()->savesWritten : GameObject()->savesFailed);
    EXPECT_EQ(Tick(*dialog, 1), c.answer) << c.what;
    std::vector<std::pair<u8, u8>> ends;
    GetScheduler().ForEachEvent([&](CQZEvent& e) {
      if (e.GetType() == CQZEVT_GAME_WINNER) ends.emplace_back(e.toNetwork, e.toLocal);
    });
    // Nobody else waits for the host's own save-and-quit.
    EXPECT_TRUE(Chat().empty()) << c.what;
    if (c.network == 0xFF) {
      EXPECT_TRUE(ends.empty()) << c.what;
      EXPECT_FALSE(dialog->Saving()) << c.what;
      EXPECT_FALSE(GameClock()->IsRunning()) << c.what;
    } else {
      ASSERT_EQ(ends.size(), 1u) << c.what;
      EXPECT_EQ(ends[0], std::make_pair(c.network, c.local)) << c.what;
    }
    EXPECT_EQ(dialog->AskedHost(), !c.host && c.silentPlayer != 0) << c.what;
    // Asked of the host, the client waits: another click changes nothing.
    if (dialog->AskedHost()) {
      EXPECT_NE(ClickButton(*dialog, dialog->SaveQuitButton()), kRemoveAndDelete);
      EXPECT_EQ(GameObject()->savePending, 0);
    }
    dialog.reset();
    GameClock()->Resume();
  }
  DeleteGameObject();
  SetUserRoot(userRoot);
}

// The host takes a client's save-and-quit only as the end without a winner
// and only while its own dialog waits.
TEST_F(PlayerLagDialogTest, TheHostCarriesOutAClientsSaveAndQuitWhileItWaits) {
  CBriefingWordEvent end(CQZEVT_GAME_WINNER, static_cast<u32>(-1));
  CBriefingWordEvent won(CQZEVT_GAME_WINNER, 5);
  CBriefingWordEvent other(CQZEVT_PLAYER_START, static_cast<u32>(-1));
  Players({0, 2000, 0});
  EXPECT_FALSE(TakeSaveAndQuitRequest(end));  // nobody silent here
  ShowPlayerLagDialog();
  CPlayerLagDialog* dialog = CurrentPlayerLagDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(TakeSaveAndQuitRequest(won));
  EXPECT_FALSE(TakeSaveAndQuitRequest(other));
  Fake().host = false;
  EXPECT_FALSE(TakeSaveAndQuitRequest(end));
  Fake().host = true;
  EXPECT_FALSE(dialog->Saving());
  // Without a game object nothing can be saved, so nothing ends.
  EXPECT_TRUE(TakeSaveAndQuitRequest(end));
  EndPlayerLagDialog();
  EXPECT_EQ(Tick(*dialog, 1), kRemoveAndDelete);
  delete dialog;
}

// A client's save-and-quit whose save fails on the host: the host's
// dialog stays and its chat tells everybody; the client, having heard no
// end for ten seconds, takes clicks again and may ask once more.
TEST_F(PlayerLagDialogTest, AClientsSaveAndQuitThatFailsOnTheHostLeavesNobodyWaiting) {
  test::TempDir user;
  const std::filesystem::path userRoot = UserRoot();
  SetUserRoot(user.Path());
  test::WriteFile(user.Path() / "scenarios" / "plain.qzg", "header = { name = \"Plain\" ENG = { desc = \"England\" } }\n");
  CreateGameObject("scenarios\\plain.qzg", 7);
  ASSERT_NE(GameObject(), nullptr);
  GetRouterHooks().isHost = [] { return Fake().host; };
  CBriefingWordEvent end(CQZEVT_GAME_WINNER, static_cast<u32>(-1));

  // The host: player 2 is silent, player 1 asked.
  Players({0, 0, 2000});
  GetScheduler().Clear();
  ShowPlayerLagDialog();
  CPlayerLagDialog* host = CurrentPlayerLagDialog();
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(TakeSaveAndQuitRequest(end));
  EXPECT_EQ(GameObject()->savePending, 1);
  GameObject()->savePending = 0;
  ++GameObject()->savesFailed;
  EXPECT_EQ(Tick(*host, 1), kNotConsumed);
  EXPECT_FALSE(host->Saving());
  EXPECT_EQ(Chat(), (std::vector<PostedChat>{{"<The host could not save the game. The game goes on>", 1, 1}}));
  // Said once: the next event repeats nothing.
  GetScheduler().Clear();
  EXPECT_EQ(Tick(*host, 1), kNotConsumed);
  EXPECT_TRUE(Chat().empty());
  EXPECT_FALSE(GameClock()->IsRunning());
  EndPlayerLagDialog();
  EXPECT_EQ(Tick(*host, 1), kRemoveAndDelete);
  delete host;

  // The client that asked: its save is written, its end sent to the host.
  Fake() = {};
  Fake().host = false;
  Fake().local = 1;
  Players({0, 0, 2000});
  GetScheduler().Clear();
  auto client = Open();
  EXPECT_EQ(ClickButton(*client, client->SaveQuitButton()), kConsumed);
  GameObject()->savePending = 0;
  ++GameObject()->savesWritten;
  EXPECT_EQ(Tick(*client, 1), kNotConsumed);
  EXPECT_TRUE(client->AskedHost());
  EXPECT_EQ(Tick(*client, 667), kNotConsumed);
  EXPECT_TRUE(client->AskedHost());
  EXPECT_NE(ClickButton(*client, client->SaveQuitButton()), kRemoveAndDelete);
  EXPECT_EQ(GameObject()->savePending, 0);
  EXPECT_EQ(Tick(*client, 1), kNotConsumed);
  EXPECT_FALSE(client->Saving());
  EXPECT_FALSE(GameClock()->IsRunning());
  // Free again: keep-waiting works, and so does another save-and-quit.
  EXPECT_EQ(ClickButton(*client, client->SaveQuitButton()), kConsumed);
  EXPECT_EQ(GameObject()->savePending, 1);
  GameObject()->savePending = 0;
  client.reset();
  GameClock()->Resume();
  DeleteGameObject();
  SetUserRoot(userRoot);
}

TEST_F(PlayerLagDialogTest, SaveAndQuitNamesItsFileAfterTheYear) {
  EXPECT_EQ(PlayerDropSaveName(1650), "scenarios\\save games\\playerdrop1650.qzg");
  EXPECT_EQ(PlayerDropSaveName(1492), "scenarios\\save games\\playerdrop1492.qzg");
}

}  // namespace
}  // namespace qz

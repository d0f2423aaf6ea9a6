// The lobbies over the started shell: the chat and its log lines, the
// client's handling of the host's messages (the scenario missing, stale or
// taken, victory and options, a ban), the host's decisions (claims, START,
// BAN, BACK) with a second session joined in this process, and frames of
// both lobbies dumped as pictures to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/base/Diagnostics.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/files/DataPath.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "country/object/TagTable.h"
#include "frontend/FrontEndManager.h"
#include "frontend/FrontEndScreenFixture.h"
#include "frontend/lobby/ClientLobbyScreen.h"
#include "frontend/lobby/HostLobbyScreen.h"
#include "frontend/lobby/LobbyChat.h"
#include "frontend/lobby/LobbyEvents.h"
#include "frontend/lobby/PlayerRow.h"
#include "frontend/lobby/ScenarioTransfer.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "frontend/panels/CountryChooser.h"
#include "frontend/panels/VictoryChooser.h"
#include "game/ScenarioInfo.h"
#include "reports/briefing/BriefingEvents.h"
#include "reports/briefing/BriefingHooks.h"
#include "platform/pictures/Colour.h"
#include "support/TestSupport.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/TextEntry.h"

namespace qz {
namespace {

using namespace lobby_button;

std::vector<std::unique_ptr<CQZEvent>>& Outgoing() {
  static std::vector<std::unique_ptr<CQZEvent>> sent;
  return sent;
}

std::vector<u32> OutgoingTypes() {
  std::vector<u32> types;
  for (const auto& event : Outgoing()) types.push_back(event->GetType());
  return types;
}

// The player-start word the scenario window's button queued, or null.
const CQZEvent* QueuedPlayerStart() {
  const CQZEvent* found = nullptr;
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    if (event.GetType() == CQZEVT_PLAYER_START) found = &event;
  });
  return found;
}

// The events of a type queued on this machine, in queue order.
std::vector<const CQZEvent*> Queued(u32 type) {
  std::vector<const CQZEvent*> found;
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    if (event.GetType() == type) found.push_back(&event);
  });
  return found;
}

// The screen's pixels in a rectangle, row by row.
std::vector<u16> ScreenPixels(i32 left, i32 top, i32 width, i32 height) {
  const CImage* screen = GetScreenImage();
  std::vector<u16> pixels;
  for (i32 y = top; y < top + height; ++y) {
    const auto* row = reinterpret_cast<const u16*>(screen->Row(y));
    pixels.insert(pixels.end(), row + left, row + left + width);
  }
  return pixels;
}

std::unique_ptr<CQZEvent> LobbyWord(u32 type, u32 value) {
  auto event = std::make_unique<CPayloadEvent<CSessionWordBody>>(type, IdAll);
  event->Body().value = value;
  return event;
}

std::unique_ptr<CQZEvent> Victory(i32 type, i32 endYear, i32 supremacy, i32 deathmatch) {
  auto event = std::make_unique<CPayloadEvent<CVictorySettingsBody>>(APPSET_VICTORY, IdAll);
  event->Body().type = type;
  event->Body().endYear = endYear;
  event->Body().supremacy = supremacy;
  event->Body().deathmatch = deathmatch;
  return event;
}

std::vector<u8> FileBytes(const std::filesystem::path& path) {
  const std::string text = test::ReadFile(path);
  return {text.begin(), text.end()};
}

class LobbyTest : public test::FrontEndScreenTest {
 protected:
  void SetUp() override {
    FrontEndScreenTest::SetUp();
    previousUser_ = UserRoot();
    SetUserRoot(user_.Path());
    Outgoing().clear();
    SetLobbySend([](std::unique_ptr<CQZEvent> event) { Outgoing().push_back(std::move(event)); });
    Settings().SetPlayerName("Anne");
  }
  void TearDown() override {
    SetLobbySend(nullptr);
    Outgoing().clear();
    if (CNetSession* session = NetSession()) session->CloseSession();
    SetUserRoot(previousUser_);
    FrontEndScreenTest::TearDown();
  }

  // "APPMSG_SCENARIO" as the host sends it for a file of those bytes.
  static CScenarioAnnounceEvent Announce(const char* name, u32 seed, const std::vector<u8>& bytes) {
    return CScenarioAnnounceEvent(name, seed, bytes);
  }

  test::TempDir user_;
  std::filesystem::path previousUser_;
};

// --- the chat ------------------------------------------------------------------------

TEST_F(LobbyTest, ASpeedChangeLogsOneLineNamingTheNewSpeed) {
  CLobbyChat chat;
  chat.LogSettingChange(4, 4, static_cast<int>(LoggedOption::kGameSpeed));
  EXPECT_EQ(chat.LineCount(), 0);
  chat.LogSettingChange(4, 6, static_cast<int>(LoggedOption::kGameSpeed));
  ASSERT_EQ(chat.LineCount(), 1);
  const std::string line = chat.LineText(0);
  EXPECT_NE(line.find(TextDB().GetText("FEOPT_GAMESPEED6")), std::string::npos) << line;
  EXPECT_NE(line.find(TextDB().GetText("FEOPT_GAMESPEED")), std::string::npos) << line;
  EXPECT_EQ(chat.LineColour(0), RgbTo16(0, 255, 0));
}

TEST_F(LobbyTest, VictoryLogLinesAndTheMissionLineWithoutANumber) {
  CLobbyChat chat;
  chat.LogVictoryChange(0, 1600, 500, 50);
  chat.LogVictoryChange(2, 1600, 500, 120);
  chat.LogVictoryChange(3, 1600, 500, 50);
  ASSERT_EQ(chat.LineCount(), 3);
  EXPECT_NE(std::string(chat.LineText(0)).find("1600"), std::string::npos);
  EXPECT_NE(std::string(chat.LineText(1)).find("120"), std::string::npos);
  const std::string mission = chat.LineText(2);
  EXPECT_EQ(mission, TextDB().GetText("FEVIC_MISSION_LOG"));
  EXPECT_EQ(mission.find_first_of("0123456789"), std::string::npos);
}

TEST_F(LobbyTest, ChatIsWhiteHereYellowFromOthersGreenFromTheSession) {
  CLobbyChat chat;
  chat.TakeChat(CChatEvent("<Anne> : hello", 1, IdAll), 1);
  chat.TakeChat(CChatEvent("<Bess> : hi", 2, IdAll), 1);
  chat.TakeChat(CChatEvent("<Cleo has joined>", -1, IdAll), 1);
  ASSERT_EQ(chat.LineCount(), 3);
  EXPECT_EQ(chat.LineColour(0), RgbTo16(255, 255, 255));
  EXPECT_EQ(chat.LineColour(1), RgbTo16(255, 255, 0));
  EXPECT_EQ(chat.LineColour(2), RgbTo16(0, 255, 0));
}

TEST_F(LobbyTest, TheChatKeepsItsLast500LinesAndCutsLongOnes) {
  CLobbyChat chat;
  for (int i = 0; i < 600; ++i) chat.AddLogLine("line " + std::to_string(i));
  ASSERT_EQ(chat.LineCount(), 500);
  EXPECT_STREQ(chat.LineText(0), "line 100");
  EXPECT_STREQ(chat.LineText(499), "line 599");
  chat.TakeChat(CChatEvent(std::string(1000, 'x'), 1, IdAll), 0);
  EXPECT_LE(std::strlen(chat.LineText(499)), 256u);
}

// Every value a logged option may take has its own name; difficulty 0 is
// the fifth level, and the speeds are named from 2 up.
TEST_F(LobbyTest, EachLoggedValueIsNamedByItsOwnKey) {
  struct Case {
    LoggedOption option;
    u32 value;
    const char* key;
  };
  const Case cases[] = {
      {LoggedOption::kAiAggressiveness, 0, "FEOPT_AI_LEVEL1"}, {LoggedOption::kAiAggressiveness, 4, "FEOPT_AI_LEVEL5"},
      {LoggedOption::kDifficulty, 0, "FE_DIFFI5"},             {LoggedOption::kDifficulty, 4, "FE_DIFFI1"},
      {LoggedOption::kGameSpeed, 2, "FEOPT_GAMESPEED2"},       {LoggedOption::kGameSpeed, 7, "FEOPT_GAMESPEED7"},
      {LoggedOption::kFogOfWar, 0, "FEOPT_OFF"},               {LoggedOption::kFogOfWar, 1, "FEOPT_ON"},
      {LoggedOption::kRandomEvents, 2, "FEOPT_EVENS_NO"},      {LoggedOption::kHistoricalEvents, 3, "FEOPT_EVENTS_RANDOM"},
      {LoggedOption::kConquerCapital, 4, "FEOPT_EVENTS_HISTORICAL"},
      {LoggedOption::kBaseVictoryPoints, 5, "FEOPT_EVENTS_BOTH"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(LoggedValueKey(static_cast<int>(c.option), c.value), c.key) << static_cast<int>(c.option) << " "
                                                                             << c.value;
  }
}

// --- the client ----------------------------------------------------------------------

// Polls this machine's session and another one until the condition holds.
// Real sockets answer when the machine lets them: on a loaded one a join
// took more than three seconds. The bound only keeps a join that never
// completes from running into ctest's timeout of ten minutes.
bool PumpBoth(CNetSession& other, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (std::chrono::steady_clock::now() < until) {
    NetSession()->PollReceive();
    other.PollReceive();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// This machine has joined a host made in the process.
class ClientLobbyTest : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    // Made only now: the host admits machines with its own data checksum,
    // which the shell's start-up has just worked out.
    host_ = std::make_unique<CNetSession>(GameSessionSettings(0));
    ASSERT_TRUE(host_->HostSession("Host"));
    ASSERT_TRUE(NetSession()->StartJoin({0x7F000001u, host_->Layer().Port()}, "Anne"));
    ASSERT_TRUE(PumpBoth(*host_, [&] { return NetSession()->PlayerCount() == 2 && NetSession()->LocalIndex() == 1; }));
    GetScheduler().Clear();
    screen_ = std::make_unique<CClientLobbyScreen>();
    PassGuard(*screen_);
  }
  void TearDown() override {
    screen_.reset();
    GetScheduler().Clear();
    LobbyTest::TearDown();
    host_.reset();
  }
  std::unique_ptr<CNetSession> host_;
  // The campaign as the host announces it: its own bytes.
  void AnnounceCampaign(u32 seed = 5) {
    const auto bytes = FileBytes(test::TestDataDir() / "scenarios" / "1492.qzg");
    auto event = Announce("scenarios\\1492", seed, bytes);
    EXPECT_EQ(screen_->HandleEvent(event), kConsumed);
  }
  std::unique_ptr<CClientLobbyScreen> screen_;
};

// A new lobby tells the widgets where the pointer already is.
TEST_F(ClientLobbyTest, ANewLobbyPostsThePointerPosition) {
  GetScheduler().Clear();
  const CClientLobbyScreen lobby;
  const auto moves = Queued(CQZEVT_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0]->toNetwork, 0);
  GetScheduler().Clear();
}

// A confirmed entry goes to every machine, this one included, behind the
// player's name, cut to the 255 characters a chat line holds.
TEST_F(ClientLobbyTest, AConfirmedEntryGoesEverywhereBehindThePlayersName) {
  GetScheduler().Clear();
  const std::string typed(256, 'y');
  screen_->chat.entry->SetText(typed);
  ASSERT_EQ(screen_->chat.entry->Length(), 256);
  screen_->chat.entry->caret = 256;
  EXPECT_EQ(Send(*screen_, CQZEVT_KEYUP, 0, 0, 13), kConsumed);
  const auto lines = Queued(APPMSG_CHATSTRING);
  ASSERT_EQ(lines.size(), 1u);
  const auto* line = dynamic_cast<const CChatEvent*>(lines[0]);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetText(), "<Anne> : " + typed.substr(0, 255 - 9));
  EXPECT_EQ(line->GetPlayerIndex(), 1);
  EXPECT_EQ(line->toNetwork, 1);
  EXPECT_EQ(line->toLocal, 1);
  EXPECT_EQ(screen_->chat.entry->Length(), 0);
  EXPECT_EQ(screen_->chat.entry->entered, 0);
  // Nothing shows until the line comes back through the router.
  EXPECT_EQ(screen_->chat.LineCount(), 0);
  CChatEvent back(line->GetText(), 1, IdAll);
  GetScheduler().Clear();
  EXPECT_EQ(screen_->HandleEvent(back), kConsumed);
  ASSERT_EQ(screen_->chat.LineCount(), 1);
  EXPECT_EQ(screen_->chat.LineColour(0), RgbTo16(255, 255, 255));
}

// A saved game's line is "country : player", one blank each side of the
// colon, and both parts must match exactly.
TEST_F(ClientLobbyTest, ASavedGameLineMatchesOnlyInItsExactForm) {
  AnnounceCampaign();
  const std::string france = CountryDisplayName(TagToCountryId("FRA"));
  for (const std::string& line : {france + " :  Anne", france + " : Anne ", france + "  : Anne", france + " : Bess",
                                  france + " Anne", std::string("Nowhere : Anne")}) {
    EXPECT_EQ(screen_->AutoSelectSavedCountry(line), -1) << line;
  }
  const i32 index = screen_->AutoSelectSavedCountry(france + " : Anne");
  ASSERT_GE(index, 0);
  EXPECT_EQ(screen_->CountryAt(index), static_cast<i32>(TagToCountryId("FRA")));
}

TEST_F(ClientLobbyTest, WithoutAScenarioItWaitsAndVictoryStaysDisabled) {
  screen_->Draw(0);
  EXPECT_TRUE(screen_->buttons[kVictory]->disabled);
  EXPECT_EQ(screen_->chooser, nullptr);
  // A victory message without a scenario is ignored.
  screen_->HandleEvent(*Victory(1, 1600, 400, 50));
  EXPECT_EQ(screen_->chat.LineCount(), 0);
}

TEST_F(ClientLobbyTest, AMissingScenarioIsAskedForAndAMatchingOneTaken) {
  auto missing = Announce("scenarios\\nowhere", 3, std::vector<u8>(10, 1));
  screen_->HandleEvent(missing);
  EXPECT_EQ(OutgoingTypes(), std::vector<u32>{CQZEVT_UNNAMED_310});
  EXPECT_EQ(screen_->chooser, nullptr);
  EXPECT_EQ(screen_->receiver.GetState(), CScenarioFileReceiver::State::kAsked);

  Outgoing().clear();
  AnnounceCampaign(5);
  EXPECT_TRUE(Outgoing().empty());
  ASSERT_NE(screen_->chooser, nullptr);
  EXPECT_STREQ(screen_->GetScenarioName(), "scenarios\\1492");
  EXPECT_EQ(FrontEndManager().Seed(), 5u);
  EXPECT_GT(screen_->chooser->Count(), 1);
  EXPECT_EQ(screen_->chosenNation, -1);
}

TEST_F(ClientLobbyTest, AStaleCopyIsFetchedAgainAndRequestsAreLimited) {
  const std::vector<u8> hosts = {'a', 'b', 'c', 'd'};
  test::WriteFile(user_.Path() / "scenarios" / "stale.qzg", "abce");
  for (u32 i = 0; i < kScenarioRequestLimit + 2; ++i) {
    auto stale = Announce("scenarios\\stale", 0, hosts);
    screen_->HandleEvent(stale);
  }
  EXPECT_EQ(Outgoing().size(), kScenarioRequestLimit);
  EXPECT_EQ(screen_->chooser, nullptr);
}

TEST_F(ClientLobbyTest, AHostileNameIsNeitherOpenedNorAskedFor) {
  auto hostile = Announce("..\\..\\x", 0, std::vector<u8>(4, 0));
  screen_->HandleEvent(hostile);
  EXPECT_TRUE(Outgoing().empty());
  EXPECT_EQ(screen_->receiver.GetState(), CScenarioFileReceiver::State::kIdle);
}

TEST_F(ClientLobbyTest, TheDownloadShowsARisingPercentageThenTheChooser) {
  const auto bytes = FileBytes(test::TestDataDir() / "scenarios" / "1492.qzg");
  // The campaign under a name this machine lacks.
  auto announce = Announce("scenarios\\fetched", 2, bytes);
  screen_->HandleEvent(announce);
  ASSERT_EQ(screen_->receiver.GetState(), CScenarioFileReceiver::State::kAsked);
  auto start = std::make_unique<CPayloadEvent<CFileStartBody>>(CQZEVT_UNNAMED_311, IdAll);
  start->Body().playerId = NetSession()->LocalId();
  start->Body().fileSize = static_cast<u32>(bytes.size());
  screen_->HandleEvent(*start);
  EXPECT_EQ(screen_->DownloadPercent(), 0);
  auto chunk = std::make_unique<CPayloadEvent<CFileChunkBody>>(CQZEVT_UNNAMED_312, IdAll);
  chunk->Body().playerId = NetSession()->LocalId();
  chunk->Body().length = static_cast<u32>(bytes.size() / 2);
  std::memcpy(chunk->Body().data, bytes.data(), bytes.size() / 2);
  screen_->HandleEvent(*chunk);
  const i32 half = screen_->DownloadPercent();
  EXPECT_GE(half, 49);
  EXPECT_LE(half, 50);
  screen_->Draw(0);
  Dump("frontend-client-lobby-downloading");
  chunk->Body().length = static_cast<u32>(bytes.size() - bytes.size() / 2);
  std::memcpy(chunk->Body().data, bytes.data() + bytes.size() / 2, chunk->Body().length);
  screen_->HandleEvent(*chunk);
  EXPECT_EQ(screen_->DownloadPercent(), -1);
  EXPECT_EQ(test::ReadFile(user_.Path() / "scenarios" / "fetched.qzg"), test::ReadFile(test::TestDataDir() / "scenarios" / "1492.qzg"));
  // The host's next announcement now finds the file.
  screen_->HandleEvent(announce);
  EXPECT_NE(screen_->chooser, nullptr);
}

TEST_F(ClientLobbyTest, VictoryAndOptionsAreCheckedAndLoggedOnlyWhenTheyChange) {
  AnnounceCampaign();
  const i32 lines = screen_->chat.LineCount();
  const CScenarioInfo& info = *screen_->Info();
  // The values the scenario gave: no line.
  screen_->HandleEvent(*Victory(screen_->victoryValues.type, info.endYear, 500, 50));
  EXPECT_EQ(screen_->chat.LineCount(), lines);
  // Out of range: the type, the years, the deathmatch value.
  const std::array<std::array<i32, 4>, 6> bad = {{{4, info.endYear, 500, 50},
                                                   {0, info.startYear, 500, 50},
                                                   {0, info.endYear + 1, 500, 50},
                                                   {2, info.endYear, 500, 9},
                                                   {2, info.endYear, 500, 751},
                                                   {-1, info.endYear, 500, 50}}};
  for (const auto& v : bad) screen_->HandleEvent(*Victory(v[0], v[1], v[2], v[3]));
  EXPECT_EQ(screen_->chat.LineCount(), lines);
  screen_->HandleEvent(*Victory(2, info.endYear, 500, 120));
  EXPECT_EQ(screen_->chat.LineCount(), lines + 1);
  EXPECT_EQ(screen_->victoryValues.deathmatch, 120);

  // Options: only the speed changes from 4 to 6.
  Settings().SetWord(kWordGameSpeed, 4);
  auto options = std::make_unique<CPayloadEvent<COptionWordsBody>>(APPSET_OPTIONS, IdAll);
  for (int w = 0; w < kLobbyOptionWords; ++w) options->Body().words[w] = Settings().Word(SettingsRecord::kFirstWord + w);
  screen_->HandleEvent(*options);
  EXPECT_EQ(screen_->chat.LineCount(), lines + 1);
  options->Body().words[kWordGameSpeed - SettingsRecord::kFirstWord] = 6;
  screen_->HandleEvent(*options);
  ASSERT_EQ(screen_->chat.LineCount(), lines + 2);
  EXPECT_NE(std::string(screen_->chat.LineText(lines + 1)).find(TextDB().GetText("FEOPT_GAMESPEED6")),
            std::string::npos);
  EXPECT_EQ(Settings().Word(kWordGameSpeed), 6u);
  // The message is taken and left for the rest of the screen.
  options->Body().words[kWordGameSpeed - SettingsRecord::kFirstWord] = 5;
  EXPECT_EQ(screen_->HandleLobbyMessage(*options), kNotConsumed);
  EXPECT_EQ(Settings().Word(kWordGameSpeed), 5u);
  ASSERT_EQ(screen_->chat.LineCount(), lines + 3);
  options->Body().words[kWordGameSpeed - SettingsRecord::kFirstWord] = 6;
  screen_->HandleEvent(*options);
  // A switch set to 2 spoils the whole message.
  options->Body().words[kWordFogOfWar - SettingsRecord::kFirstWord] = 2;
  options->Body().words[kWordGameSpeed - SettingsRecord::kFirstWord] = 3;
  screen_->HandleEvent(*options);
  EXPECT_EQ(Settings().Word(kWordGameSpeed), 6u);
}

// Whatever the host's panel accepts is taken: its supremacy field holds 0
// to 999 and its deathmatch field 10 to 750.
TEST_F(ClientLobbyTest, EveryVictoryTheHostsPanelAcceptsIsTaken) {
  AnnounceCampaign();
  const CScenarioInfo& info = *screen_->Info();
  struct Case {
    i32 type, endYear, supremacy, deathmatch;
  };
  for (const Case c : {Case{1, info.endYear, 0, 50}, Case{1, info.endYear, 999, 50}, Case{2, info.startYear + 1, 999, 10},
                       Case{2, info.endYear, 0, 750}}) {
    const i32 lines = screen_->chat.LineCount();
    screen_->HandleEvent(*Victory(c.type, c.endYear, c.supremacy, c.deathmatch));
    EXPECT_EQ(screen_->victoryValues, (LobbyVictory{c.endYear, c.supremacy, c.deathmatch, c.type}));
    EXPECT_EQ(screen_->chat.LineCount(), lines + 1);
  }
}

TEST_F(ClientLobbyTest, ABanForAnotherPlayerChangesNothingOneForThisPlayerLeavesAfterItsNotice) {
  AnnounceCampaign();
  EXPECT_EQ(screen_->HandleEvent(*LobbyWord(CQZEVT_UNNAMED_307, 3)), kConsumed);
  EXPECT_EQ(screen_->forward, 1);
  EXPECT_EQ(screen_->banNotice, nullptr);
  EXPECT_EQ(screen_->HandleEvent(*LobbyWord(CQZEVT_UNNAMED_307, static_cast<u32>(NetSession()->LocalIndex()))),
            kConsumed);
  EXPECT_EQ(screen_->forward, 0);
  ASSERT_NE(screen_->banNotice, nullptr);
  EXPECT_FALSE(NetSession()->IsNetworked());
  screen_->Draw(0);
  Dump("frontend-client-lobby-banned");
  // The notice holds the pointer and the keys: BACK and a shield under it
  // do nothing, Escape does nothing; its OK (Enter) closes it and the lobby
  // goes back.
  CPictureButton& back = *screen_->buttons[kBack];
  EXPECT_EQ(Click(*screen_, back.x + 5, back.y + 5), kConsumed);
  CCountryButton& shield = *screen_->chooser->Shield(0);
  EXPECT_EQ(Click(*screen_, shield.x + 10, shield.y + 10), kConsumed);
  EXPECT_EQ(screen_->chosenNation, -1);
  EXPECT_EQ(Send(*screen_, CQZEVT_KEYUP, 0, 0, 14), kConsumed);
  ASSERT_NE(screen_->banNotice, nullptr);
  EXPECT_EQ(Send(*screen_, CQZEVT_KEYUP, 0, 0, 13), kScreenFinished);
  EXPECT_EQ(screen_->banNotice, nullptr);
  EXPECT_EQ(screen_->forward, 0);
}

// The scenario window's button asks the joined session itself: this
// machine is a client of index 1, so its word goes to every machine.
TEST_F(ClientLobbyTest, TheBriefingSeesAJoinedClientWhoseReadyWordGoesEverywhere) {
  EXPECT_TRUE(BriefingIsMultiplayer());
  EXPECT_FALSE(BriefingIsHost());
  EXPECT_EQ(BriefingLocalPlayerIndex(), 1u);
  PostScenarioStart();
  const CQZEvent* ready = QueuedPlayerStart();
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(BodyOf<CSessionWordBody>(*ready)->value, 1u);
  EXPECT_EQ(ready->toNetwork, 1);
  EXPECT_EQ(ready->toLocal, 1);
  GetScheduler().Clear();
  // Out of the session the window starts the date itself.
  NetSession()->CloseSession();
  EXPECT_FALSE(BriefingIsMultiplayer());
  EXPECT_TRUE(BriefingIsHost());
  PostScenarioStart();
  EXPECT_EQ(QueuedPlayerStart(), nullptr);
}

TEST_F(ClientLobbyTest, TheHostLeavingSendsTheLobbyBack) {
  CPlainEvent removed(CQZEVT_SESSION_REMOVED, IdAll);
  EXPECT_EQ(screen_->HandleEvent(removed), kScreenFinished);
  EXPECT_EQ(screen_->forward, 0);
}

TEST_F(ClientLobbyTest, TheGameStartsOnlyWithItsScenario) {
  CPlainEvent load(APPMSG_LOADGAME, IdAll);
  EXPECT_EQ(screen_->HandleEvent(load), kConsumed);
  AnnounceCampaign();
  EXPECT_EQ(screen_->HandleEvent(load), kScreenFinished);
  EXPECT_EQ(screen_->forward, 1);
}

TEST_F(ClientLobbyTest, AScenarioThatDoesNotReadOpensNoBox) {
  const std::string broken = "header = {\n name = \"Broken\"\n nosuchfield = 3\n}\n";
  test::WriteFile(user_.Path() / "scenarios" / "broken.qzg", broken);
  const int boxes = CriticalBoxCount();
  const test::TraceCapture traces;
  auto announce = Announce("scenarios\\broken", 4, std::vector<u8>(broken.begin(), broken.end()));
  screen_->HandleEvent(announce);
  EXPECT_EQ(CriticalBoxCount(), boxes);
  EXPECT_TRUE(traces.Contains("ERROR")) << (traces.Lines().empty() ? std::string("no traces") : traces.Lines().back());
}

TEST_F(ClientLobbyTest, ASavedGameOffersThisPlayerOnlyItsCountry) {
  const std::string france = CountryDisplayName(TagToCountryId("FRA"));
  const std::string england = CountryDisplayName(TagToCountryId("ENG"));
  const std::string file = "header = {\n name = \"Duel\"\n saved = yes\n startyear = 1492\n endyear = 1792\n"
                           " ENG = { playername = \"" + england + " : Bess\" }\n"
                           " FRA = { playername = \"" + france + " : Anne\" }\n"
                           " SPA = { }\n}\n";
  test::WriteFile(user_.Path() / "scenarios" / "save games" / "duel.qzg", file);
  const std::vector<u8> bytes(file.begin(), file.end());
  auto announce = Announce("scenarios\\save games\\duel", 1, bytes);
  screen_->HandleEvent(announce);
  ASSERT_NE(screen_->chooser, nullptr);
  ASSERT_GE(screen_->chosenNation, 0);
  EXPECT_EQ(screen_->CountryAt(screen_->chosenNation), static_cast<i32>(TagToCountryId("FRA")));
  EXPECT_EQ(NetSession()->Player(NetSession()->LocalIndex()).country, static_cast<i32>(TagToCountryId("FRA")));
  screen_->GreyTakenShields();
  for (int i = 0; i < screen_->chooser->Count(); ++i) {
    const CCountryButton& shield = *screen_->chooser->Shield(i);
    EXPECT_EQ(shield.greyed, shield.countryId == TagToCountryId("FRA") ? 0 : 1) << shield.countryId;
  }
  // Both players' lines are logged in green.
  ASSERT_EQ(screen_->chat.LineCount(), 2);
  EXPECT_EQ(screen_->chat.LineColour(0), RgbTo16(0, 255, 0));
}

TEST_F(ClientLobbyTest, ARefusedClaimTakesTheShieldBackAndOnlyTheHostsWordCounts) {
  AnnounceCampaign();
  const i32 france = static_cast<i32>(TagToCountryId("FRA"));
  for (int i = 0; i < screen_->chooser->Count(); ++i) {
    CCountryButton& shield = *screen_->chooser->Shield(i);
    if (static_cast<i32>(shield.countryId) == france) Click(*screen_, shield.x + 10, shield.y + 10);
  }
  ASSERT_GE(screen_->chosenNation, 0);
  EXPECT_EQ(NetSession()->Player(1).country, france);
  CPayloadEvent<CCountryClaimBody> answer(APPMSG_COUNTRY, IdAll);
  answer.Body().playerId = NetSession()->LocalId();
  answer.Body().countryId = -1;
  // Without the host's voice the word changes nothing.
  answer.Body().fromHost = 0;
  screen_->HandleEvent(answer);
  EXPECT_GE(screen_->chosenNation, 0);
  answer.Body().fromHost = 1;
  screen_->HandleEvent(answer);
  EXPECT_EQ(screen_->chosenNation, -1);
  EXPECT_EQ(screen_->chooser->GetSelectedIndex(), -1);
  EXPECT_EQ(NetSession()->Player(1).country, -1);
}

TEST_F(ClientLobbyTest, TheClientLobbyShowsShieldsNationAndReadOnlyPanels) {
  AnnounceCampaign();
  for (int i = 0; i < screen_->chooser->Count(); ++i) {
    CCountryButton& shield = *screen_->chooser->Shield(i);
    if (shield.countryId == TagToCountryId("FRA")) Click(*screen_, shield.x + 10, shield.y + 10);
  }
  ASSERT_NE(screen_->nationPanel, nullptr);
  screen_->Draw(0);
  Dump("frontend-client-lobby-nation");
  // The host holds England: its shield is greyed here, France's is not.
  ASSERT_TRUE(host_->SetPlayerCountry(host_->LocalId(), static_cast<i32>(TagToCountryId("ENG"))));
  ASSERT_TRUE(PumpBoth(*host_, [&] { return NetSession()->Player(0).country == static_cast<i32>(TagToCountryId("ENG")); }));
  screen_->GreyTakenShields();
  for (int i = 0; i < screen_->chooser->Count(); ++i) {
    const CCountryButton& shield = *screen_->chooser->Shield(i);
    EXPECT_EQ(shield.greyed, shield.countryId == TagToCountryId("ENG") ? 1 : 0) << shield.countryId;
  }
  CPictureButton& victory = *screen_->buttons[kVictory];
  Click(*screen_, victory.x + 5, victory.y + 5);
  EXPECT_EQ(screen_->victoryOpen, 1);
  EXPECT_EQ(screen_->victory->readOnly, 1);
  screen_->Draw(0);
  Dump("frontend-client-lobby-victory");
}

// --- the host --------------------------------------------------------------------------

class HostLobbyTest : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    // This machine hosts on a free port, not the game's own, which another
    // test or game on this machine may hold at the same time.
    previousPort_ = SessionPort();
    SetSessionPort(0);
    DeleteNetSession();
    CreateNetSession();
    ASSERT_TRUE(NetSession()->HostSession("Anne"));
    guest_ = std::make_unique<CNetSession>(GameSessionSettings(0));
    ASSERT_TRUE(guest_->StartJoin({0x7F000001u, NetSession()->Layer().Port()}, "Bess"));
    ASSERT_TRUE(PumpBoth(*guest_, [&] { return NetSession()->PlayerCount() == 2 && guest_->PlayerCount() == 2; }));
    GetScheduler().Clear();
    // A scenario of about 60 KB that this machine alone holds.
    std::string big = test::ReadFile(test::TestDataDir() / "scenarios" / "1492.qzg");
    while (big.size() < 60000) big += "# a long comment that only pads the host's own scenario file\n";
    test::WriteFile(user_.Path() / "scenarios" / "big.qzg", big);
    screen_ = std::make_unique<CHostLobbyScreen>();
    PassGuard(*screen_);
  }
  void TearDown() override {
    screen_.reset();
    guest_.reset();
    GetScheduler().Clear();
    LobbyTest::TearDown();
    SetSessionPort(previousPort_);
  }
  void ChooseCampaign(const char* path = "scenarios\\1492") {
    for (i32 i = 0; i < screen_->scenarios->LineCount(); ++i) {
      CFileListItem* item = screen_->scenarios->Item(i);
      if (item && item->Path() == path) return screen_->ChooseScenario(*item);
    }
    FAIL() << path << " is not listed";
  }
  void Claim(u32 id, const char* tag) {
    CPayloadEvent<CCountryClaimBody> claim(APPMSG_COUNTRY, IdAll);
    claim.Body().playerId = id;
    claim.Body().countryId = static_cast<i32>(TagToCountryId(tag));
    screen_->HandleEvent(claim);
  }
  void PickShield(const char* tag) {
    for (int i = 0; i < screen_->chooser->Count(); ++i) {
      CCountryButton& shield = *screen_->chooser->Shield(i);
      if (shield.countryId == TagToCountryId(tag)) Click(*screen_, shield.x + 10, shield.y + 10);
    }
  }
  i32 CountryOf(i32 index) const { return NetSession()->Player(index).country; }

  u16 previousPort_ = 0;
  std::unique_ptr<CNetSession> guest_;
  std::unique_ptr<CHostLobbyScreen> screen_;
};

TEST_F(HostLobbyTest, StartWaitsForBothCountriesAndTheFirstClaimWins) {
  ChooseCampaign();
  Send(*screen_, CQZEVT_MOUSEMOVE, 5, 5);
  EXPECT_TRUE(screen_->buttons[kStart]->disabled);
  PickShield("ENG");
  EXPECT_EQ(CountryOf(0), static_cast<i32>(TagToCountryId("ENG")));
  Send(*screen_, CQZEVT_MOUSEMOVE, 5, 5);
  EXPECT_TRUE(screen_->buttons[kStart]->disabled);
  // The guest asks for the host's country: refused; then for France.
  Claim(guest_->LocalId(), "ENG");
  EXPECT_EQ(CountryOf(1), -1);
  Claim(guest_->LocalId(), "FRA");
  EXPECT_EQ(CountryOf(1), static_cast<i32>(TagToCountryId("FRA")));
  // A country the scenario does not offer, and a stranger's claim.
  Claim(guest_->LocalId(), "XXX");
  Claim(999, "SPA");
  EXPECT_EQ(CountryOf(1), static_cast<i32>(TagToCountryId("FRA")));
  Send(*screen_, CQZEVT_MOUSEMOVE, 5, 5);
  EXPECT_FALSE(screen_->buttons[kStart]->disabled);
  // The guest's table hears the host's word.
  EXPECT_TRUE(PumpBoth(*guest_, [&] { return guest_->Player(1).country == static_cast<i32>(TagToCountryId("FRA")); }));
  screen_->Draw(0);
  Dump("frontend-host-lobby-two-players");
  CPictureButton& start = *screen_->buttons[kStart];
  EXPECT_EQ(Click(*screen_, start.x + 5, start.y + 5), kScreenFinished);
  EXPECT_EQ(screen_->forward, 1);
}

TEST_F(HostLobbyTest, ARequestStartsOneSenderAndTheBarShowsIt) {
  ChooseCampaign("scenarios\\big");
  Outgoing().clear();
  screen_->HandleEvent(*LobbyWord(CQZEVT_UNNAMED_310, 1));
  screen_->HandleEvent(*LobbyWord(CQZEVT_UNNAMED_310, 1));
  screen_->HandleEvent(*LobbyWord(CQZEVT_UNNAMED_310, 99));
  ASSERT_NE(screen_->Sender(1), nullptr);
  EXPECT_EQ(screen_->Sender(1)->PlayerId(), guest_->LocalId());
  EXPECT_EQ(OutgoingTypes(), std::vector<u32>{CQZEVT_UNNAMED_311});
  screen_->HandleEvent(*LobbyWord(CQZEVT_UNNAMED_313, guest_->LocalId()));
  EXPECT_EQ(screen_->Sender(1)->BytesSent(), kFileChunkBytes);
  EXPECT_EQ(screen_->Sender(1)->Percent(), static_cast<i32>(u64{kFileChunkBytes} * 100 / screen_->Sender(1)->FileSize()));
  // Another player's acknowledgement moves nothing.
  screen_->HandleEvent(*LobbyWord(CQZEVT_UNNAMED_313, NetSession()->LocalId()));
  EXPECT_EQ(screen_->Sender(1)->BytesSent(), kFileChunkBytes);
  screen_->Draw(0);
  Dump("frontend-host-lobby-uploading");
}

TEST_F(HostLobbyTest, BanGoesToTheSelectedGuestNeverTheHost) {
  ChooseCampaign();
  screen_->Draw(0);
  auto* hostRow = dynamic_cast<CPlayerRow*>(screen_->players->Line(0));
  auto* guestRow = dynamic_cast<CPlayerRow*>(screen_->players->Line(1));
  ASSERT_NE(hostRow, nullptr);
  ASSERT_NE(guestRow, nullptr);
  hostRow->selected = 1;
  Outgoing().clear();
  Click(*screen_, screen_->banButton->x + 5, screen_->banButton->y + 5);
  EXPECT_TRUE(Outgoing().empty());
  hostRow->selected = 0;
  guestRow->selected = 1;
  Click(*screen_, screen_->banButton->x + 5, screen_->banButton->y + 5);
  ASSERT_EQ(OutgoingTypes(), std::vector<u32>{CQZEVT_UNNAMED_307});
  EXPECT_EQ(BodyOf<CSessionWordBody>(*Outgoing()[0])->value, 1u);
}

// Each row of the host's player list names the player and, right-aligned
// beside the name, the country chosen in capitals or that none is chosen.
TEST_F(HostLobbyTest, APlayerRowShowsTheChosenCountryOrThatNoneIsChosen) {
  ChooseCampaign();
  PickShield("ENG");
  screen_->Draw(0);
  auto* hostRow = dynamic_cast<CPlayerRow*>(screen_->players->Line(0));
  auto* guestRow = dynamic_cast<CPlayerRow*>(screen_->players->Line(1));
  ASSERT_NE(hostRow, nullptr);
  ASSERT_NE(guestRow, nullptr);
  EXPECT_EQ(hostRow->displayName, "Anne");
  EXPECT_EQ(PlayerRowCountryText(SessionPlayerCountry(hostRow->PlayerIndex())), "ENGLAND");
  EXPECT_EQ(PlayerRowCountryText(SessionPlayerCountry(guestRow->PlayerIndex())),
            std::string(TextDB().GetText("FESTR_NOSELECTION")));
  guestRow->selected = 1;
  screen_->Draw(0);
  Dump("frontend-host-lobby-player-rows");
}

TEST_F(HostLobbyTest, TheBriefingSeesTheHostWhoseReadyWordStaysHere) {
  EXPECT_TRUE(BriefingIsMultiplayer());
  EXPECT_TRUE(BriefingIsHost());
  EXPECT_EQ(BriefingLocalPlayerIndex(), 0u);
  PostScenarioStart();
  const CQZEvent* ready = QueuedPlayerStart();
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(BodyOf<CSessionWordBody>(*ready)->value, 0u);
  EXPECT_EQ(ready->toNetwork, 0);
  GetScheduler().Clear();
}

TEST(LagDotsTest, EachTwentyTicksOfLagTakeADotAndPastAHundredItIsLagging) {
  struct Case {
    i32 lag;
    int dots;
  };
  for (const Case c : {Case{-3, 5}, Case{0, 5}, Case{20, 5}, Case{21, 4}, Case{40, 4}, Case{41, 3}, Case{60, 3},
                       Case{61, 2}, Case{80, 2}, Case{81, 1}, Case{100, 1}, Case{101, 0}, Case{5000, 0}}) {
    EXPECT_EQ(LagDots(c.lag), c.dots) << c.lag;
  }
}

TEST_F(HostLobbyTest, AGuestsShieldShowsItsLagAsDotsThenLagging) {
  ChooseCampaign();
  CCountryButton* france = nullptr;
  for (int i = 0; i < screen_->chooser->Count(); ++i) {
    if (screen_->chooser->Shield(i)->countryId == TagToCountryId("FRA")) france = screen_->chooser->Shield(i);
  }
  ASSERT_NE(france, nullptr);
  // The strip above the foot of France's shield, where its marks stand.
  const auto marks = [&] {
    screen_->Draw(0);
    return ScreenPixels(france->x - 8, france->y + france->GetHeight() - 36, france->GetWidth() + 16, 30);
  };
  const auto redCount = [](const std::vector<u16>& pixels) {
    return std::count(pixels.begin(), pixels.end(), RgbTo16(255, 0, 0));
  };
  const std::vector<u16> unheld = marks();
  Claim(guest_->LocalId(), "FRA");
  CNetSession& session = *NetSession();
  // Out of the lobby screen and the start's handshake nobody is counted.
  EXPECT_FALSE(session.UpdateSilence(0, 400));
  EXPECT_EQ(session.LagTicks(1), 0);
  // The host's lobby counts the guest: 110 ticks since its ping is 10 late.
  FrontEndManager().CreateScreen(screen_id::kHostLobby);
  session.OnPing(1);
  session.UpdateSilence(400, 510);
  EXPECT_EQ(session.LagTicks(1), 10);
  EXPECT_EQ(session.LagTicks(0), 0);
  const std::vector<u16> fiveDots = marks();
  Dump("frontend-host-lobby-lag-dots");
  session.UpdateSilence(510, 590);
  EXPECT_EQ(session.LagTicks(1), 90);
  const std::vector<u16> oneDot = marks();
  // The middle of the dots' row, inside the shield's picture: the marks
  // stand over the picture, so even a single dot shows there.
  const i32 dotTop = france->y + france->GetHeight() - france->dots->GetHeight() - 12;
  const auto overPicture = [&] {
    return ScreenPixels(france->x + france->GetWidth() / 2 - 4, dotTop, 8, france->dots->GetHeight());
  };
  const std::vector<u16> oneDotOverPicture = overPicture();
  session.UpdateSilence(590, 650);
  EXPECT_EQ(session.LagTicks(1), 150);
  const std::vector<u16> lagging = marks();
  EXPECT_NE(oneDotOverPicture, overPicture());
  Dump("frontend-host-lobby-lagging");
  FrontEndManager().DeleteScreen();
  EXPECT_NE(fiveDots, unheld);
  EXPECT_NE(oneDot, fiveDots);
  EXPECT_NE(oneDot, unheld);
  EXPECT_GT(redCount(lagging), redCount(unheld));
  // A ping heard again: the guest is on time.
  session.OnPing(1);
  EXPECT_EQ(session.LagTicks(1), 0);
}

// The options box accepted on the host sends the 14 option words once; the
// lobby adds no copy of its own.
TEST_F(HostLobbyTest, AcceptedOptionsGoToTheClientsOnce) {
  ChooseCampaign();
  Settings().SetWord(kWordGameSpeed, 5);
  Settings().SetWord(kWordMainInterface, 3);
  Outgoing().clear();
  CPictureButton& optionsButton = *screen_->buttons[kOptions];
  Click(*screen_, optionsButton.x + 5, optionsButton.y + 5);
  ASSERT_EQ(screen_->optionsOpen, 1);
  EXPECT_TRUE(Outgoing().empty());
  CPictureButton& accept = *screen_->buttons[kAccept];
  Click(*screen_, accept.x + 5, accept.y + 5);
  EXPECT_EQ(screen_->optionsOpen, 0);
  ASSERT_EQ(OutgoingTypes(), std::vector<u32>{APPSET_OPTIONS});
  const auto* body = BodyOf<COptionWordsBody>(*Outgoing()[0]);
  ASSERT_NE(body, nullptr);
  // From the computer aggressiveness on: the speed third, the autosave twelfth.
  EXPECT_EQ(body->words[2], 5u);
  EXPECT_EQ(body->words[11], 3u);
}

TEST_F(HostLobbyTest, BackTellsEveryClientAndClosesTheSession) {
  CPictureButton& back = *screen_->buttons[kBack];
  EXPECT_EQ(Click(*screen_, back.x + 5, back.y + 5), kScreenFinished);
  EXPECT_EQ(screen_->forward, 0);
  EXPECT_EQ(OutgoingTypes(), std::vector<u32>{CQZEVT_SESSION_REMOVED});
  EXPECT_FALSE(NetSession()->IsNetworked());
}

}  // namespace
}  // namespace qz

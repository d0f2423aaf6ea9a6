// The game object: the start's steps and what they post and make, the checks
// after a load, the natives of a fantasy scenario, saving and loading, and
// the teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "core/objects/IdSpace.h"
#include "country/CountryTestSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryList.h"
#include "game/GameGlobals.h"
#include "game/GameStart.h"
#include "game/GameStartHooks.h"
#include "game/HostRequestDispatcher.h"
#include "game/ScenarioInfo.h"
#include "support/KeptWorldMap.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

struct Posted {
  u32 type;
  CGameDate due;
};

class GameStartTest : public test::CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    userRoot_ = UserRoot();
    SetUserRoot(user_.Path());
    SetDataRoot(test::TestDataDir());
    InstallProvinceTable();
    ASSERT_TRUE(test::LoadWorldMapKeepingLevels() && TextDB().Load(0));
    InstallScenarioHeader();
    GetScheduler().Clear();
    GetGameStartHooks().onStep = [this](int step) { steps_.push_back(step); };
  }
  void TearDown() override {
    DeleteGameObject();
    GetGameStartHooks() = {};
    GetProvinceServices().cityIsColony = nullptr;
    GetSchedulerHooks().isNetworked = nullptr;
    GetScheduler().Clear();
    SetGameType(0);
    SetUserRoot(userRoot_);
    CountryTest::TearDown();
  }

  void WriteScenario(const std::string& name, const std::string& text) {
    test::WriteFile(user_.Path() / "scenarios" / name, text);
  }

  // What the start left queued, due now first, then by date.
  static std::vector<Posted> Queued() {
    std::vector<Posted> events;
    GetScheduler().ForEachEvent(
        [&](CQZEvent& event) { events.push_back({event.GetType(), event.GetBody()->due}); });
    return events;
  }
  static const Posted* Find(const std::vector<Posted>& events, u32 type) {
    const auto found = std::find_if(events.begin(), events.end(), [&](const Posted& p) { return p.type == type; });
    return found == events.end() ? nullptr : &*found;
  }

  test::TempDir user_;
  std::filesystem::path userRoot_;
  std::vector<int> steps_;
};

constexpr const char* kPlainScenario = "header = { name = \"Plain\" ENG = { desc = \"England\" } }\n";

TEST_F(GameStartTest, RunsItsThirtyStepsAndMakesTheGame) {
  WriteScenario("plain.qzg", kPlainScenario);
  CreateGameObject("scenarios\\plain.qzg", 7);
  ASSERT_NE(GameObject(), nullptr);
  std::vector<int> all(30);
  for (int i = 0; i < 30; ++i) all[static_cast<std::size_t>(i)] = i + 1;
  EXPECT_EQ(steps_, all);
  EXPECT_TRUE(IsGameRunning());
  EXPECT_EQ(GameObject()->clockHeld, 1);
  EXPECT_NE(HostRequestDispatcher(), nullptr);
  ASSERT_NE(ScenarioInfo(), nullptr);
  EXPECT_EQ(ScenarioInfo()->name, "Plain");
  EXPECT_EQ(GetProvince(247).area, 44);  // the province table was read
  EXPECT_TRUE(boxes_.Messages().empty());
}

TEST_F(GameStartTest, MakesTheFixedRuleCountriesInOrder) {
  WriteScenario("plain.qzg", kPlainScenario);
  CreateGameObject("scenarios\\plain.qzg", 7);
  // Each new country goes to the head of the broadcast list.
  std::vector<u32> ids;
  for (CListCell* cell = CountryList()->GetFirst(); cell != nullptr; cell = cell->next) {
    ids.push_back(static_cast<CCountry*>(cell->value)->GetCountryId());
  }
  EXPECT_EQ(ids, (std::vector<u32>{97, 96, 98}));
}

TEST_F(GameStartTest, PostsTheEndOfAStandardGameFor1792AndTheStart) {
  WriteScenario("plain.qzg", kPlainScenario);
  GetGameStartHooks().endDate = [] { return CGameDate(0, 0, 1700); };
  CreateGameObject("scenarios\\plain.qzg", 7);
  const std::vector<Posted> events = Queued();
  const Posted* end = Find(events, CQZEVT_GAME_END);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->due.year, 1792);
  ASSERT_NE(Find(events, CQZEVT_GAME_STARTED), nullptr);
  // Time waits for the scenario window's button.
  EXPECT_EQ(Find(events, CQZEVT_START_GAME_TIMER), nullptr);
}

TEST_F(GameStartTest, AStandardGameEndsInTheYearChosenOnTheSetUpScreen) {
  WriteScenario("plain.qzg", kPlainScenario);
  GetGameStartHooks().endDate = [] { return CGameDate(0, 0, 1700); };
  SetVictoryParameters({1650, 500, 50});
  CreateGameObject("scenarios\\plain.qzg", 7);
  const std::vector<Posted> events = Queued();
  SetVictoryParameters({});
  const Posted* end = Find(events, CQZEVT_GAME_END);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->due.year, 1650);
}

TEST_F(GameStartTest, OtherGameTypesKeepTheFilesEndDate) {
  WriteScenario("plain.qzg", kPlainScenario);
  GetGameStartHooks().endDate = [] { return CGameDate(3, 4, 1700); };
  for (const u32 type : {1u, 2u, 3u}) {
    GetScheduler().Clear();
    SetGameType(type);
    CreateGameObject("scenarios\\plain.qzg", 7);
    const std::vector<Posted> events = Queued();
    const Posted* end = Find(events, CQZEVT_GAME_END);
    ASSERT_NE(end, nullptr) << type;
    EXPECT_EQ(end->due, CGameDate(3, 4, 1700)) << type;
  }
}

TEST_F(GameStartTest, ANetworkedClientPostsNeitherEndNorStart) {
  WriteScenario("plain.qzg", kPlainScenario);
  bool handshake = false;
  GetRouterHooks().isHost = [] { return false; };
  GetSchedulerHooks().isNetworked = [] { return true; };
  GetGameStartHooks().hasDirectPlay = [] { return true; };
  GetGameStartHooks().setStartHandshake = [&] { handshake = true; };
  CreateGameObject("scenarios\\plain.qzg", 7);
  const std::vector<Posted> events = Queued();
  EXPECT_EQ(Find(events, CQZEVT_GAME_END), nullptr);
  EXPECT_EQ(Find(events, CQZEVT_GAME_STARTED), nullptr);
  EXPECT_TRUE(handshake);
}

TEST_F(GameStartTest, TheScenarioScreenTakesOverLettingTimeRun) {
  WriteScenario("plain.qzg", kPlainScenario);
  std::string key;
  GetGameStartHooks().openScenarioInfoScreen = [&](u32, const char* typeKey) { key = typeKey; };
  SetGameType(3);
  CreateGameObject("scenarios\\plain.qzg", 7);
  EXPECT_EQ(key, "SCENARIOMISS");
  const std::vector<Posted> events = Queued();
  EXPECT_EQ(Find(events, CQZEVT_START_GAME_TIMER), nullptr);
}

TEST_F(GameStartTest, NeverConsumesAnEvent) {
  WriteScenario("plain.qzg", kPlainScenario);
  int monthly = 0;
  GetGameStartHooks().centresMonthlyFirst = [&] { ++monthly; };
  GetGameStartHooks().centresMonthlySecond = [&] { ++monthly; };
  CreateGameObject("scenarios\\plain.qzg", 7);
  CGameStart& game = *GameObject();
  for (const u32 type : {CQZEVT_TIMER_MONTH, CQZEVT_TIMER_YEAR, CQZEVT_GAME_END, CQZEVT_GAME_STARTED}) {
    CPlainEvent event(type, IdAll);
    EXPECT_EQ(game.HandleEvent(event), 0) << type;
  }
  EXPECT_EQ(monthly, 3);
  EXPECT_EQ(game.gameEnded, 1);
  EXPECT_EQ(game.gameStarted, 1);
}

TEST_F(GameStartTest, OwnershipErrorsGiveOneReport) {
  CCountry* england = CreateCountry(1);
  for (const u32 id : {240u, 241u, 242u}) {
    GetProvince(id).owner = england;
    GetProvince(id).controller = england;
  }
  EXPECT_FALSE(CheckScenarioOwnership());
  EXPECT_EQ(boxes_.Messages().size(), 1u);
  ASSERT_FALSE(boxes_.Messages().empty());
  EXPECT_NE(boxes_.Messages()[0].find("Scenario files had errors"), std::string::npos);
  for (const u32 id : {240u, 241u, 242u}) GetProvince(id).owner = GetProvince(id).controller = nullptr;
  EXPECT_TRUE(CheckScenarioOwnership());
  EXPECT_EQ(boxes_.Messages().size(), 1u);
}

TEST_F(GameStartTest, AFullCityLosesItsNatives) {
  // The city itself belongs to a later subsystem; the check asks only its
  // colony test.
  alignas(8) static unsigned char cityStandIn[64];
  CProvince& province = GetProvince(300);
  province.city = reinterpret_cast<CCity*>(cityStandIn);
  province.nativesMax = 40;
  province.natives = 25;
  GetProvinceServices().cityIsColony = [](const CCity*) { return false; };
  CheckScenarioOwnership();
  EXPECT_EQ(province.natives, 0);
  EXPECT_EQ(province.nativesMax, 0);
  // A saved game's city grew there during play: its natives stay as saved.
  province.nativesMax = 40;
  province.natives = 25;
  ResetScenarioInfo().saved = 1;
  CheckScenarioOwnership();
  EXPECT_EQ(province.natives, 25);
  EXPECT_EQ(province.nativesMax, 40);
  DeleteScenarioInfo();
  province.city = nullptr;
}

TEST_F(GameStartTest, OneSeedGivesTheSameNativesTwice) {
  std::vector<std::array<i32, 5>> first;
  for (int run = 0; run < 2; ++run) {
    DrawRandomNatives(1234);
    std::vector<std::array<i32, 5>> drawn;
    for (u32 id = 0; id <= 1472; ++id) {
      const CProvince& p = GetProvince(id);
      drawn.push_back({p.wilderness, p.tax, p.negotiation, p.tolerance, p.natives});
    }
    if (run == 0) first = drawn;
    else EXPECT_EQ(drawn, first);
  }
  DrawRandomNatives(99);
  bool differs = false;
  for (u32 id = 0; id <= 1472; ++id) {
    const CProvince& p = GetProvince(id);
    differs = differs || std::array<i32, 5>{p.wilderness, p.tax, p.negotiation, p.tolerance, p.natives} != first[id];
  }
  EXPECT_TRUE(differs);
}

TEST_F(GameStartTest, AFantasyScenarioDrawsItsNativesButASaveKeepsThem) {
  WriteScenario("fantasy.qzg", "header = { name = \"F\" }\n");
  WriteScenario("saved.qzg", "header = { name = \"F\" saved = yes }\n");
  const auto taxes = [] {
    std::vector<i32> all;
    for (u32 id = 1; id <= 1472; ++id) all.push_back(GetProvince(id).tax);
    return all;
  };
  CreateGameObject("scenarios\\fantasy.qzg", 11);
  const std::vector<i32> fromTable = taxes();
  GetGameStartHooks().isFantasy = [] { return true; };
  CreateGameObject("scenarios\\fantasy.qzg", 11);
  const std::vector<i32> drawn = taxes();
  EXPECT_NE(drawn, fromTable);
  CreateGameObject("scenarios\\saved.qzg", 11);
  EXPECT_EQ(taxes(), fromTable);
  CreateGameObject("scenarios\\fantasy.qzg", 11);
  EXPECT_EQ(taxes(), drawn);
}

TEST_F(GameStartTest, NativesOfSeasAndOfLand) {
  DrawRandomNatives(5);
  for (u32 id = 1; id <= 1472; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.IsSea() || p.IsLake()) {
      EXPECT_EQ(p.nativesMax, 0) << id;
      EXPECT_EQ(p.tax, 0) << id;
    } else {
      EXPECT_GE(p.tax, 6) << id;
      EXPECT_LE(p.tax, 20) << id;
      EXPECT_EQ(p.natives, p.nativesMax) << id;
      EXPECT_FLOAT_EQ(p.efficiency, 1.0f) << id;
    }
  }
}

TEST_F(GameStartTest, TeardownLeavesNoGame) {
  WriteScenario("plain.qzg", kPlainScenario);
  CreateGameObject("scenarios\\plain.qzg", 7);
  DeleteGameObject();
  EXPECT_EQ(GameObject(), nullptr);
  EXPECT_FALSE(IsGameRunning());
  EXPECT_EQ(HostRequestDispatcher(), nullptr);
  EXPECT_EQ(ScenarioInfo(), nullptr);
  EXPECT_EQ(CountryList(), nullptr);
  EXPECT_EQ(GetCountry(98), nullptr);
  EXPECT_TRUE(GetScheduler().IsEmpty());
  EXPECT_EQ(ReceiverRegistry(), nullptr);
}

TEST_F(GameStartTest, SavingWritesTheGameAndItsSettingsFile) {
  WriteScenario("plain.qzg", kPlainScenario);
  CreateGameObject("scenarios\\plain.qzg", 7);
  GameObject()->SetFileName("mysave");
  GameObject()->savePending = 1;
  GameObject()->RunPendingSave();
  const std::string saved = test::ReadFile(user_.Path() / "mysave");
  EXPECT_EQ(saved.rfind("header", 0), 0u) << saved;
  EXPECT_NE(saved.find("saved = yes"), std::string::npos);
  EXPECT_NE(saved.find("optionfile = \"mysave.cfg\""), std::string::npos);
  EXPECT_EQ(GameObject()->savePending, 0);
}

TEST_F(GameStartTest, AFailedSaveKeepsTheOldFile) {
  WriteScenario("plain.qzg", kPlainScenario);
  CreateGameObject("scenarios\\plain.qzg", 7);
  test::WriteFile(user_.Path() / "kept", "old save");
  std::filesystem::create_directories(user_.Path() / "kept.tmp");  // the temporary file cannot be made
  EXPECT_FALSE(GameObject()->SaveNow("kept"));
  EXPECT_EQ(test::ReadFile(user_.Path() / "kept"), "old save");
}

TEST_F(GameStartTest, AMissingOrBrokenSaveKeepsTheGame) {
  WriteScenario("plain.qzg", kPlainScenario);
  WriteScenario("broken.qzg", "header = { name = \"cut\" ");
  CreateGameObject("scenarios\\plain.qzg", 7);
  CGameStart* game = GameObject();
  CCountry* rebels = GetCountry(98);
  for (const char* name : {"scenarios\\missing.qzg", "scenarios\\broken.qzg"}) {
    steps_.clear();
    game->SetFileName(name);
    game->loadPending = 1;
    game->RunPendingSave();
    EXPECT_TRUE(steps_.empty()) << name;
    EXPECT_EQ(GameObject(), game);
    EXPECT_EQ(GetCountry(98), rebels);
    EXPECT_TRUE(IsGameRunning());
  }
  const auto& messages = boxes_.Messages();
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.find("Cannot load") != std::string::npos; }),
            2);
}

TEST_F(GameStartTest, ALoadStartsTheGameAgainFromTheFile) {
  WriteScenario("plain.qzg", kPlainScenario);
  WriteScenario("other.qzg", "header = { name = \"Other\" }\n");
  CreateGameObject("scenarios\\plain.qzg", 7);
  GameObject()->SetFileName("scenarios\\other.qzg");
  GameObject()->loadPending = 1;
  steps_.clear();
  GameObject()->RunPendingSave();
  EXPECT_EQ(steps_.size(), 30u);
  ASSERT_NE(ScenarioInfo(), nullptr);
  EXPECT_EQ(ScenarioInfo()->name, "Other");
  EXPECT_NE(GetCountry(98), nullptr);
}

}  // namespace
}  // namespace qz

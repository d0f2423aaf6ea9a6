// The main interface deciding a game: the rank messages, the victory checks
// of the three game types, a surrender, the end-of-game texts; and the
// settlement heading and relation summary of the tooltips.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../UiFixture.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/TextFormat.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdSpace.h"
#include "country/diplomacy/Relations.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"
#include "game/GameGlobals.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/screen/Sidebar.h"
#include "ui/screen/VictoryEvents.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/TradingPost.h"

namespace qz::test {
namespace {

struct Posted {
  u32 type;
  i32 country;
  std::string text;
};

struct Trail {
  static inline std::vector<Posted> messages;
  static inline std::vector<std::pair<u32, u8>> routed;  // type, to the network
  static inline bool multiplayer = false;
};

class GameDecisionTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(IsWorldMapLoaded() || LoadWorldMap());
    GetRouterHooks() = {};
    GetRouterHooks().isHost = [] { return true; };
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    GetScheduler().Clear();
    GetGameScreenHooks() = {};
    Trail::messages.clear();
    Trail::routed.clear();
    Trail::multiplayer = false;
    GetMessageSlots().post1 = [](u32 type, i32 country, TextArg a1) {
      Trail::messages.push_back({type, country, std::string(a1.Text())});
      return 0;
    };
    CreateSidebar();
    ui_ = std::make_unique<CMainInterface>();
  }
  void TearDown() override {
    for (CCountry* country : countries_) delete country;
    ui_.reset();
    DeleteSidebar();
    GetScheduler().Clear();
    GetMessageSlots() = {};
    GetRouterHooks() = {};
    GetGameScreenHooks() = {};
    SetGameType(game_type::kStandard);
    SetVictoryParameters({});
    ReleaseIdSpace();
    UiTest::TearDown();
  }

  CCountry* Country(u32 id, f32 points) {
    CCountry* country = CreateCountry(id);
    if (country) {
      country->victoryPoints = points;
      countries_.push_back(country);
    }
    return country;
  }

  // The victory events waiting in the scheduler: winner and flag.
  static std::vector<std::pair<i32, u8>> VictoryEvents() {
    std::vector<std::pair<i32, u8>> found;
    GetScheduler().ForEachEvent([&](CQZEvent& event) {
      if (event.GetType() != CQZEVT_UNNAMED_303) return;
      const auto* body = BodyOf<CVictoryBody>(event);
      if (body) found.emplace_back(body->winner, body->flag);
    });
    return found;
  }

  static std::string T(const char* key) { return TextDB().GetText(key); }

  std::unique_ptr<CMainInterface> ui_;
  std::vector<CCountry*> countries_;
};

TEST_F(GameDecisionTest, RankMessagesFollowTheHundredsThePointsCross) {
  struct Case {
    f32 from;
    f32 to;
    u32 type;  // 0: no message
    const char* key;
  };
  const Case cases[] = {
      {95, 105, 146, "MESS_RANK2"},  {105, 150, 0, nullptr},        {210, 190, 147, "MESS_RANK2"},
      {20, -10, 147, "MESS_RANK0"},  {480, 520, 146, "MESS_RANK6"}, {150, 150, 0, nullptr},
      {-10, -20, 0, nullptr},        {590, 610, 0, nullptr},       {250, -30, 147, "MESS_RANK0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    Trail::messages.clear();
    ui_->rankPoints = c.from;
    ui_->victoryPoints = c.to;
    ui_->PostRankMessages();
    EXPECT_EQ(ui_->rankPoints, c.to);
    if (c.type == 0) {
      EXPECT_TRUE(Trail::messages.empty());
      continue;
    }
    ASSERT_EQ(Trail::messages.size(), 1u);
    EXPECT_EQ(Trail::messages[0].type, c.type);
    EXPECT_EQ(Trail::messages[0].text, T(c.key));
  }
}

TEST_F(GameDecisionTest, TheMonthPostsRankMessagesExceptInAMissionGame) {
  ui_->victoryPoints = 105;
  ui_->rankPoints = 95;
  SetGameType(game_type::kScenarioMissions);
  CPlainEvent month(CQZEVT_TIMER_MONTH, IdAll);
  ui_->DecideGame(month);
  EXPECT_TRUE(Trail::messages.empty());
  SetGameType(game_type::kStandard);
  ui_->DecideGame(month);
  EXPECT_EQ(Trail::messages.size(), 1u);
}

TEST_F(GameDecisionTest, TwoCountriesAtFiveHundredPointsTheLowerIdWinsOnce) {
  SetGameType(game_type::kVictory);
  ASSERT_NE(Country(7, 500.0f), nullptr);
  ASSERT_NE(Country(3, 500.9f), nullptr);
  ASSERT_NE(Country(5, 499.9f), nullptr);
  ui_->CheckVictory();
  EXPECT_EQ(VictoryEvents(), (std::vector<std::pair<i32, u8>>{{3, 1}}));
  EXPECT_EQ(ui_->victorySent, 1);
  ui_->CheckVictory();
  EXPECT_EQ(VictoryEvents().size(), 1u);
}

TEST_F(GameDecisionTest, TheChosenSupremacyPointsAreTheOnesToReach) {
  SetGameType(game_type::kVictory);
  SetVictoryParameters({1792, 600, 50});
  Country(4, 550.0f);
  ui_->CheckVictory();
  EXPECT_TRUE(VictoryEvents().empty());
  countries_.back()->victoryPoints = 600.0f;
  ui_->CheckVictory();
  EXPECT_EQ(VictoryEvents(), (std::vector<std::pair<i32, u8>>{{4, 1}}));
}

TEST_F(GameDecisionTest, FiftyProvincesWinTheProvinceCountGameAndTheChosenCountHolds) {
  SetGameType(game_type::kDeathmatch);
  CCountry* country = Country(6, 0.0f);
  ASSERT_NE(country, nullptr);
  // The provinces the scenario gave count for nothing; those won do.
  for (i32 id = 1; id <= 60; ++id) country->ownedProvinces.AddTail(IntToListValue(id));
  country->provinceCounter = 49;
  ui_->CheckVictory();
  EXPECT_TRUE(VictoryEvents().empty());
  country->provinceCounter = 50;
  ui_->CheckVictory();
  EXPECT_EQ(VictoryEvents(), (std::vector<std::pair<i32, u8>>{{6, 1}}));

  // A smaller count chosen on the set-up screen is enough.
  GetScheduler().Clear();
  ui_->victorySent = 0;
  SetVictoryParameters({1792, 500, 20});
  country->provinceCounter = 20;
  ui_->CheckVictory();
  EXPECT_EQ(VictoryEvents().size(), 1u);
  country->ownedProvinces.RemoveAll();
}

TEST_F(GameDecisionTest, AClientDecidesNothing) {
  GetRouterHooks().isHost = [] { return false; };
  SetGameType(game_type::kVictory);
  Country(2, 900.0f);
  ui_->CheckVictory();
  EXPECT_TRUE(VictoryEvents().empty());
  EXPECT_EQ(ui_->victorySent, 0);
}

TEST_F(GameDecisionTest, AFulfilledMissionPostsItsVictoryOnce) {
  SetGameType(game_type::kScenarioMissions);
  ui_->missionPercentage = 99.9f;
  CPlainEvent event(CQZEVT_REFRESHWINDOWS, IdAll);
  ui_->HandleEvent(event);
  EXPECT_TRUE(VictoryEvents().empty());
  ui_->missionPercentage = 100.0f;
  ui_->HandleEvent(event);
  ui_->HandleEvent(event);
  const auto posted = VictoryEvents();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].first, static_cast<i32>(ui_->GetCountryId()));
}

TEST_F(GameDecisionTest, TheEndTextsNameThePointsAndASurrenderAlwaysReadsAsOne) {
  ui_->victoryPoints = 412.7f;
  EXPECT_EQ(ui_->EndOfGameText(true, false), FormatText(T("GAME_NORMAL"), {412}) + "\n" + T("GAME_WON"));
  EXPECT_EQ(ui_->EndOfGameText(false, false), FormatText(T("GAME_NORMAL"), {412}) + "\n" + T("GAME_LOST"));
  EXPECT_EQ(ui_->EndOfGameText(false, true), T("GAME_SURRENDER"));
  SetGameType(game_type::kScenarioMissions);
  EXPECT_EQ(ui_->EndOfGameText(true, false), FormatText(T("GAME_MISSION"), {7}) + "\n" + T("GAME_WON"));
  EXPECT_EQ(ui_->EndOfGameText(false, true), T("GAME_SURRENDER"));
}

// A dialog of the side bar that counts its deletion and leaves the list
// itself, as the game's dialogs do; one may take another with it.
class CCountedDialog : public CDrawable {
 public:
  CCountedDialog(int& deleted, CCountedDialog* takes = nullptr) : deleted_(deleted), takes_(takes) {}
  ~CCountedDialog() override {
    ++deleted_;
    if (CSidebar* sidebar = GetSidebar()) sidebar->RemoveWindow(this);
    delete takes_;
  }
  CCountedDialog(const CCountedDialog&) = delete;
  CCountedDialog& operator=(const CCountedDialog&) = delete;

 private:
  int& deleted_;
  CCountedDialog* takes_;
};

// The display the screen presents to, which counts the pages shown.
class EndOfGameTest : public GameDecisionTest {
 protected:
  std::unique_ptr<os::DisplayDevice> MakeDisplay() override {
    auto display = std::make_unique<os::HeadlessDisplay>();
    display_ = display.get();
    return display;
  }
  static inline os::HeadlessDisplay* display_ = nullptr;
};

TEST_F(EndOfGameTest, TheScreenShowsOnBothPagesAndTheGamesDialogsGo) {
  static std::vector<std::string> trail;
  trail.clear();
  GetEndOfGameSlots().openScreen = [](bool won, const char* text, u32) {
    trail.push_back(std::string(won ? "won: " : "lost: ") + text);
  };
  GetEndOfGameSlots().drawScreen = [] { trail.push_back("drawn after " + std::to_string(display_->PresentCount())); };
  ui_->victoryPoints = 120.0f;
  CSidebar* sidebar = GetSidebar();
  ASSERT_NE(sidebar, nullptr);
  ui_->DrawInterface(2);  // the top bar's frame joins the list
  int deleted = 0;
  auto* taken = new CCountedDialog(deleted);
  sidebar->AddWindow(new CCountedDialog(deleted));
  sidebar->AddWindow(new CCountedDialog(deleted, taken));
  sidebar->AddWindow(taken);
  const int pages = display_->PresentCount();
  ui_->ShowEndOfGame();
  EXPECT_EQ(trail, (std::vector<std::string>{"lost: " + FormatText(T("GAME_NORMAL"), {120}) + "\n" + T("GAME_LOST"),
                                              "drawn after " + std::to_string(pages)}));
  EXPECT_EQ(display_->PresentCount(), pages + 2);
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(sidebar->windows.GetCount(), 0u);
  GetEndOfGameSlots() = {};
}

int RecordRouted(CQZEvent& event) {
  Trail::routed.emplace_back(event.GetType(), event.toNetwork);
  return kNotConsumed;
}

TEST_F(GameDecisionTest, ASurrenderEndsTheGameEverywhereOnlyForANetworkHost) {
  GetRouterHooks().frontEnd = &RecordRouted;
  GetGameScreenHooks().isMultiplayer = [] { return Trail::multiplayer; };
  auto surrender = [&](i32 value) {
    CPayloadEvent<CWinnerBody> event(CQZEVT_UNNAMED_305, IdAll);
    event.Body().winner = value;
    return ui_->HandleEvent(event);
  };
  EXPECT_EQ(surrender(1), kConsumed);
  EXPECT_TRUE(Trail::routed.empty());
  EXPECT_EQ(surrender(0), kConsumed);
  ASSERT_EQ(Trail::routed.size(), 1u);
  EXPECT_EQ(Trail::routed[0], (std::pair<u32, u8>{CQZEVT_GAME_END, 0}));
  Trail::multiplayer = true;
  surrender(0);
  ASSERT_EQ(Trail::routed.size(), 2u);
  EXPECT_EQ(Trail::routed[1], (std::pair<u32, u8>{CQZEVT_GAME_END, 1}));
  GetRouterHooks().isHost = [] { return false; };
  surrender(0);
  ASSERT_EQ(Trail::routed.size(), 3u);
  EXPECT_EQ(Trail::routed[2].second, 0);
}

TEST_F(GameDecisionTest, TheSettlementHeadingNamesAPostAColonyAndACity) {
  const u32 id = 236;
  CProvince& p = GetProvince(id);
  EXPECT_EQ(CMainInterface::GetSettlementHeading(id), "");
  CCity city;
  city.SetPopulation(300.0f);
  p.city = &city;
  EXPECT_EQ(CMainInterface::GetSettlementHeading(id), T("HEAD_COL"));
  city.SetPopulation(5000.0f);
  EXPECT_EQ(CMainInterface::GetSettlementHeading(id), T("HEAD_CITY"));
  p.city = nullptr;
  CTradingPost post;
  p.tradingPost = &post;
  EXPECT_EQ(CMainInterface::GetSettlementHeading(id), T("HEAD_TP"));
  p.tradingPost = nullptr;
  EXPECT_EQ(CMainInterface::GetSettlementHeading(0), "");
}

TEST_F(GameDecisionTest, TheRelationSummaryListsItsFactsInOrderWithTheValueLast) {
  CCountry* a = Country(3, 0);
  CCountry* b = Country(7, 0);
  ASSERT_TRUE(a && b && a->relations && b->relations);
  EXPECT_EQ(CMainInterface::GetRelationSummary(a, a), "");
  a->relations->At(7)->value = 0.0f;
  EXPECT_EQ(CMainInterface::GetRelationSummary(a, b),
            FormatText(T("ALR_RELATION"), {a->GetName(), b->GetName(), '+', 0}));
  a->relations->At(7)->value = -35.0f;
  b->relations->At(3)->refusesTrade = 1;
  CCasusBelli reason;
  a->relations->At(7)->casusBelli.push_back(reason);
  const std::string expected = FormatText(T("ALR_TRADE"), {b->GetName(), a->GetName()}) + "\n" +
                               FormatText(T("ALR_PERMCB"), {a->GetName(), b->GetName()}) + "\n" +
                               FormatText(T("ALR_RELATION"), {a->GetName(), b->GetName(), ' ', -35});
  EXPECT_EQ(CMainInterface::GetRelationSummary(a, b), expected);
  EXPECT_NE(expected.find(" -35"), std::string::npos);
}

}  // namespace
}  // namespace qz::test

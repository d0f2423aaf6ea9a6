// The console in the grand campaign for England, driven by the keyboard as
// the player drives it: F12 opens it over the map and keeps the map's keys
// from the interface; "save probe" writes the save at the end of the frame
// and "load probe" loads it into the state the same file gives at start-up;
// "load nosuch" keeps the game. The words that change the game, each on the
// state it changes; the open console over the map, dumped as a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "app/hash/StateHash.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/files/DataPath.h"
#include "country/missions/CountryMission.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/state/GlobalState.h"
#include "events/EventFlagStore.h"
#include "events/game/RandomEventManager.h"
#include "military/units/Unit.h"
#include "os/display/HeadlessDisplay.h"
#include "os/display/InputSource.h"
#include "reports/console/Console.h"
#include "support/FramePng.h"
#include "ui/screen/MainInterface.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

using os::InputKind;

class ConsoleCampaignTest : public test::ScenarioStartTest {
 protected:
  void SetUp() override {
    ScenarioStartTest::SetUp();
    ChooseScenario("1492.qzg", "ENG");
    ClearSwitches();
  }
  void TearDown() override {
    unsetenv("QZ_LOAD");
    ClearSwitches();
    ScenarioStartTest::TearDown();
  }
  static void ClearSwitches() {
    CGlobalState& g = GlobalState();
    g.totalControl = g.noTroopLimits = g.aiPeaceful = g.nativesAsleep = g.rebelsOff = 0;
  }

  void Press(u32 key) {
    run_->Window()->PushInput(os::KeyMessage(InputKind::kKeyDown, key));
    run_->Window()->PushInput(os::KeyMessage(InputKind::kKeyUp, key));
  }
  // Typed as characters, then Enter; one frame takes them all.
  void TypeLine(std::string_view line) {
    for (const char c : line) run_->Window()->PushInput(os::KeyMessage(InputKind::kChar, static_cast<unsigned char>(c)));
    run_->Window()->PushInput(os::KeyMessage(InputKind::kChar, CConsole::kKeyEnter));
    run_->RunFrames(1, 1);
  }
  // A word run at once, as Enter runs it; what it printed, in order.
  static std::vector<std::string> Run(std::string_view line) {
    CConsole* console = Console();
    EXPECT_NE(console, nullptr);
    if (!console) return {};
    console->SetInput(line);
    console->Execute();
    console->SetInput("");
    std::vector<std::string> lines;
    for (i32 i = 0; const CConsole::Line* each = console->LineAt(i); ++i) {
      if (each->kind == CConsole::kCommandLine) break;
      lines.insert(lines.begin(), each->text);
    }
    return lines;
  }
  static CCountry& Country(const char* tag) {
    CCountry* country = GetCountry(TagToCountryId(tag));
    EXPECT_NE(country, nullptr) << tag;
    return *country;
  }
  static std::filesystem::path ConsoleSave(const char* name) {
    return UserPath(std::string("scenarios\\") + name + ".qzg");
  }
  void RunDay() { run_->RunFrames(4, GameClock()->TicksPerDay()); }
};

TEST_F(ConsoleCampaignTest, F12OpensTheConsoleWhichKeepsTheMapsKeysFromTheInterface) {
  ASSERT_TRUE(Start());
  CConsole* console = Console();
  ASSERT_NE(console, nullptr);
  EXPECT_FALSE(console->IsOpen());
  // Home centres the map on the capital while the console is closed.
  SetMapScroll(0, 0);
  Press(os::vk::kHome);
  run_->RunFrames(1, 1);
  const CMapPoint atCapital = GetMapScroll();
  ASSERT_FALSE(atCapital.x == 0 && atCapital.y == 0);

  SetMapScroll(0, 0);
  Press(os::vk::kF12);
  run_->RunFrames(1, 1);
  ASSERT_TRUE(console->IsOpen());
  const CMapPoint away = GetMapScroll();
  ASSERT_FALSE(away.x == atCapital.x && away.y == atCapital.y);
  Press(os::vk::kHome);
  run_->RunFrames(1, 1);
  EXPECT_EQ(GetMapScroll().x, away.x);
  EXPECT_EQ(GetMapScroll().y, away.y);
  TypeLine("Help");
  EXPECT_EQ(console->LineAt(0)->text, "%070READY.\n");
  EXPECT_EQ(console->Input(), "");
  // The texts reloaded under the running game: the screen goes on drawing
  // what it holds.
  TypeLine("language 1");
  EXPECT_EQ(console->LineAt(0)->text, "Language: English");
  for (int day = 0; day < 3; ++day) RunDay();
  for (const i32 x : {20, 120, 400, 700}) {
    run_->Window()->SetCursorPos(x, 580);
    run_->RunFrames(2, 1);
  }
  Press(os::vk::kF12);
  run_->RunFrames(1, 1);
  EXPECT_FALSE(console->IsOpen());
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(ConsoleCampaignTest, ASaveTypedInTheConsoleLoadsIntoTheStateOfTheSameFileLoadedAtStartUp) {
  ASSERT_TRUE(Start());
  for (int day = 0; day < 20; ++day) RunDay();
  Press(os::vk::kF12);
  TypeLine("save probe");
  const std::filesystem::path file = ConsoleSave("probe");
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  const std::string written = test::ReadFile(file);
  for (int day = 0; day < 5; ++day) RunDay();

  // A file that is not there keeps the game, and its name.
  const std::string name = GameObject()->FileName();
  const CGameStart* game = GameObject();
  TypeLine("load nosuch");
  EXPECT_EQ(GameObject(), game);
  EXPECT_EQ(GameObject()->FileName(), name);
  EXPECT_TRUE(TimeRuns());
  EXPECT_EQ(CriticalBoxCount(), 1);
  ResetCriticalBoxCount();
  // Names that would leave the scenarios folder are refused.
  EXPECT_EQ(Run("load ..probe"), (std::vector<std::string>{"\n%007Usage :  %077load %077filename\n", "\n"}));
  EXPECT_EQ(Run("save a/b"), (std::vector<std::string>{"\n%007Usage :  %077save %077filename\n", "\n"}));

  // A save and a load typed in one frame: each keeps its own file.
  for (const char c : std::string_view("save twin")) {
    run_->Window()->PushInput(os::KeyMessage(InputKind::kChar, static_cast<unsigned char>(c)));
  }
  run_->Window()->PushInput(os::KeyMessage(InputKind::kChar, CConsole::kKeyEnter));
  TypeLine("load probe");
  EXPECT_TRUE(std::filesystem::is_regular_file(ConsoleSave("twin")));
  ASSERT_TRUE(WaitForTime());
  const u64 loaded = ComputeStateHash();
  ASSERT_NE(Console(), nullptr);  // the console outlives the load
  ASSERT_TRUE(GameObject()->SaveNow("scenarios\\probe.qzg"));
  EXPECT_TRUE(test::ReadFile(file) == written);
  EXPECT_EQ(CriticalBoxCount(), 0) << LastCriticalMessage();
  EXPECT_EQ(run_->Finish(), 0);

  const std::filesystem::path copy = user_.Path() / "probe_copy.qzg";
  std::filesystem::copy_file(file, copy);
  run_.reset();
  ClearHooks();
  unsetenv("QZ_SCENARIO");
  setenv("QZ_LOAD", copy.string().c_str(), 1);
  ASSERT_TRUE(Start());
  EXPECT_EQ(ComputeStateHash(), loaded);
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(ConsoleCampaignTest, TheWordsChangeWhatTheySay) {
  ASSERT_TRUE(Start());
  CCountry& england = Country("ENG");
  CCountry& france = Country("FRA");

  const f32 treasury = england.treasury;
  EXPECT_EQ(Run("quetzarin"), (std::vector<std::string>{"[CHEAT] Yeah, gimme those $50000!\n", "\n"}));
  EXPECT_FLOAT_EQ(england.treasury, treasury + 50000.0f);

  england.SetStability(-2);
  Run("velmar");
  EXPECT_EQ(england.GetStability(), 3.0);

  Run("farsight");
  for (u32 id = 1; id <= kLastMapProvince; ++id) ASSERT_TRUE(GetProvince(id).IsKnownBy(england.GetCountryId())) << id;

  CProvince* capital = england.GetCapitalProvince();
  ASSERT_TRUE(capital && capital->city);
  const f32 people = capital->city->GetPopulation();
  Run("plume");
  EXPECT_FLOAT_EQ(capital->city->GetPopulation(), people + 10000.0f);

  // Each switch word twice from clear: its on line, its off line, clear.
  const struct {
    const char* word;
    u8 CGlobalState::*flag;
    const char* on;
    const char* off;
  } switches[] = {
      {"cardinaux", &CGlobalState::totalControl, "[CHEAT ON] You have now total control!\n",
       "[CHEAT OFF] You have lost total control!\n"},
      {"palvon", &CGlobalState::nativesAsleep, "[CHEAT ON] The natives went to sleep!\n",
       "[CHEAT OFF] Somebody woke up the natives!\n"},
      {"MIRE", &CGlobalState::rebelsOff, "[CHEAT ON] All rebels have been defeated!\n",
       "[CHEAT OFF] Rebels are hiding in the closet again!\n"},
      {"brask", &CGlobalState::aiPeaceful, "[CHEAT ON] The AI is a chicken and won't declare war!\n",
       "[CHEAT OFF] The AI gets courageous and may declare war again!\n"},
  };
  for (const auto& each : switches) {
    ASSERT_EQ(GlobalState().*each.flag, 0) << each.word;
    EXPECT_EQ(Run(each.word), (std::vector<std::string>{each.on, "\n"}));
    EXPECT_EQ(GlobalState().*each.flag, 1) << each.word;
    EXPECT_EQ(Run(each.word), (std::vector<std::string>{each.off, "\n"}));
    EXPECT_EQ(GlobalState().*each.flag, 0) << each.word;
  }
  const u8 fog = GlobalState().fogOfWarOff;
  Run("stormhelde");
  EXPECT_NE(GlobalState().fogOfWarOff, fog);
  Run("stormhelde");
  EXPECT_EQ(GlobalState().fogOfWarOff, fog);
  EXPECT_EQ(Run("ironcrowntsar"), (std::vector<std::string>{"[CHEAT] No troop limits!\n", "\n"}));
  EXPECT_EQ(Run("ironcrowntsar").front(), "[CHEAT] No troop limits!\n");
  EXPECT_EQ(GlobalState().noTroopLimits, 1);  // never cleared by the word

  // Total control: a French army obeys the player.
  CUnit* french = nullptr;
  france.units.Each([&](CNamedObject* object) {
    if (!french) french = dynamic_cast<CUnit*>(object);
  });
  CMainInterface* ui = CurrentPlayerInterface();
  ASSERT_TRUE(french && ui);
  EXPECT_FALSE(ui->CanCommandUnit(*french));
  Run("cardinaux");
  EXPECT_TRUE(ui->CanCommandUnit(*french));
  Run("cardinaux");

  // God mode, on and off.
  EXPECT_EQ(Run("fogbreak").size(), 2u);
  EXPECT_EQ(england.godMode, 1);
  EXPECT_EQ(Run("fogbreak").front(), "[CHEAT OFF] Playing like everybody else...\n");
  EXPECT_EQ(england.godMode, 0);
}

// The six switches hold through months and years of the game they were set
// in, and are not saved: the next game of the same run, a load typed in the
// console, begins with them clear and the fog as the game option has it.
TEST_F(ConsoleCampaignTest, TheSwitchesHoldThroughTheGameAndTheNextGameBeginsWithThemClear) {
  ASSERT_TRUE(Start());
  const u8 CGlobalState::*const flags[] = {&CGlobalState::totalControl, &CGlobalState::fogOfWarOff,
                                           &CGlobalState::noTroopLimits, &CGlobalState::nativesAsleep,
                                           &CGlobalState::rebelsOff, &CGlobalState::aiPeaceful};
  ASSERT_EQ(GlobalState().fogOfWarOff, 0) << "the campaign's fog option is on";
  for (const char* word : {"cardinaux", "stormhelde", "ironcrowntsar", "palvon", "mire", "brask"}) Run(word);
  for (const auto flag : flags) ASSERT_EQ(GlobalState().*flag, 1);
  // Four hundred days: months, a year's turn, the options page left alone.
  for (int frame = 0; frame < 40; ++frame) {
    run_->RunFrames(1, GameClock()->TicksPerDay() * 10);
    for (std::size_t i = 0; i < std::size(flags); ++i) {
      ASSERT_EQ(GlobalState().*flags[i], 1) << "switch " << i << " on " << GameClock()->GetDate().day << "."
                                            << GameClock()->GetDate().month + 1 << "." << GameClock()->GetDate().year;
    }
  }
  Press(os::vk::kF12);
  TypeLine("save probe");
  ASSERT_TRUE(std::filesystem::is_regular_file(ConsoleSave("probe")));
  EXPECT_EQ(test::ReadFile(ConsoleSave("probe")).find("fogofwaroff"), std::string::npos);
  TypeLine("load probe");
  ASSERT_TRUE(WaitForTime());
  for (std::size_t i = 0; i < std::size(flags); ++i) EXPECT_EQ(GlobalState().*flags[i], 0) << "switch " << i;
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(ConsoleCampaignTest, EventRevoltInfoAndAiReachTheirCountries) {
  ASSERT_TRUE(Start());
  CCountry& england = Country("ENG");
  CCountry& france = Country("FRA");

  // "event 12 fra": event 12 of the table, forced, for France.
  const CGameEvent* twelve = RandomEventManager() ? RandomEventManager()->EventAt(12) : nullptr;
  ASSERT_NE(twelve, nullptr);
  // Twelve's executions waiting, for France and for anybody.
  const auto waiting = [&](bool franceOnly) {
    int n = 0;
    GetScheduler().ForEachEvent([&](CQZEvent& event) {
      const auto* body = event.GetType() == CQZEVT_EXECUTE_EVENT ? BodyOf<CExecuteEventBody>(event) : nullptr;
      if (!body || body->event != twelve->GetId()) return;
      if (!franceOnly || body->country == CountryId(france.GetCountryId())) ++n;
    });
    return n;
  };
  GetScheduler().RouteAllDue();
  const int forFrance = waiting(true), forAll = waiting(false);
  EXPECT_EQ(Run("event 12 fra"), std::vector<std::string>{"\n"});
  EXPECT_EQ(waiting(true), forFrance + 1);
  EXPECT_EQ(waiting(false), forAll + 1);
  EXPECT_EQ(twelve->forced, 1);
  const u32 queued = GetScheduler().Count();
  EXPECT_EQ(Run("event 12 zzz"), (std::vector<std::string>{"\n%007Usage :  %077event eid (cid)\n", "\n"}));
  EXPECT_EQ(GetScheduler().Count(), queued);

  // A revolt only in the player's own province.
  const u32 paris = static_cast<u32>(france.capital);
  ASSERT_TRUE(IsMapProvince(paris));
  EXPECT_EQ(Run("revolt " + std::to_string(paris)), std::vector<std::string>{"\n"});
  EXPECT_EQ(Run("revolt 0"), std::vector<std::string>{"\n"});
  EXPECT_EQ(Run("revolt 99999"), std::vector<std::string>{"\n"});
  EXPECT_EQ(GetScheduler().Count(), queued);

  const std::vector<std::string> info = Run("info eng");
  ASSERT_EQ(info.size(), 4u);
  EXPECT_EQ(info[0], std::string("%777Country: ") + england.GetName() + "\n");
  EXPECT_EQ(info[1], "%777Treasury: " + std::to_string(std::lround(england.treasury)) + " ducats\n");
  EXPECT_EQ(info[2], "%777Est. Income: " + std::to_string(std::lround(england.GetYearlyIncomeEstimate())) +
                         " ducats/year\n");
  EXPECT_EQ(Run("info xyz"), (std::vector<std::string>{"%007Unknown country!\n", "\n"}));
  EXPECT_EQ(Run("info"), (std::vector<std::string>{"\n%007Usage :  %077info cid\n", "\n"}));
  // On the host a computer country's King reports its agents: the Ottomans'
  // one land has its General, which runs the land's defence plan.
  const std::vector<std::string> turkey = Run("info TUR");
  ASSERT_GE(turkey.size(), 8u);
  EXPECT_EQ(turkey[3].rfind("%777AI King: ", 0), 0u);
  EXPECT_EQ(turkey[4].rfind("%777AI Money Owners: ", 0), 0u);
  EXPECT_EQ(turkey[turkey.size() - 2], "%6661 generals with 1 plans\n");

  EXPECT_EQ(Run("ai tur"), std::vector<std::string>{"\n"});
  const std::string report = test::ReadFile(UserPath("ai_info.txt"));
  const std::string head = std::string("\r\n\r\n\r\n") + Country("TUR").GetName() + "\r\n-------------------\r\n";
  EXPECT_EQ(report.rfind(head + "* (_CAI_PLAN_DEFEND_) for ", 0), 0u) << report;
  EXPECT_TRUE(report.ends_with("(Prio 20.00)\r\n")) << report;
  Run("ai eng");  // a human country: nothing appended
  EXPECT_EQ(test::ReadFile(UserPath("ai_info.txt")), report);
  EXPECT_EQ(run_->Finish(), 0);
}

// The event-flag words flip the stored flag of their store (the treaty 0,
// the Protestants 1, the Reformed 2, the council 3) and say which way it
// went: typed twice they print two different lines and leave the flag as it
// was. Japan's word only ever closes Japan.
TEST_F(ConsoleCampaignTest, TheEventFlagWordsFlipTheirFlagAndTypedTwiceLeaveItAsItWas) {
  ASSERT_TRUE(Start());
  const struct {
    const char* word;
    u32 flag;
  } words[] = {{"tlcauvawbkr", 0}, {"WENDLE", 1}, {"brisco", 2}, {"Glimp", 3}};
  for (const auto& each : words) {
    SCOPED_TRACE(each.word);
    ASSERT_NE(EventFlagStore(), nullptr);
    const bool before = EventFlagStore()->GetRawFlag(each.flag);
    const std::vector<std::string> first = Run(each.word);
    EXPECT_EQ(EventFlagStore()->GetRawFlag(each.flag), !before);
    const std::vector<std::string> second = Run(each.word);
    EXPECT_EQ(EventFlagStore()->GetRawFlag(each.flag), before);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(first[0].rfind("[CHEAT] ", 0), 0u) << first[0];
    EXPECT_EQ(second[0].rfind("[CHEAT] ", 0), 0u) << second[0];
    EXPECT_NE(first[0], second[0]);
    EXPECT_EQ(first[1], "\n");
    EXPECT_EQ(second[1], "\n");
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Run("tarvek"), (std::vector<std::string>{"[CHEAT] Japan is now closed!\n", "\n"}));
    EXPECT_TRUE(EventFlagStore()->GetRawFlag(5));
  }
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(ConsoleCampaignTest, TheOpenConsoleOverTheMap) {
  ASSERT_TRUE(Start());
  Press(os::vk::kF12);
  run_->RunFrames(1, 1);
  TypeLine("help");
  TypeLine("quetzarin");
  // A line of the widest characters runs off the panel; the cursor is
  // kept on the screen.
  for (int i = 0; i < CConsole::kInputLimit; ++i) {
    run_->Window()->PushInput(os::KeyMessage(InputKind::kChar, 'W'));
  }
  for (int i = 0; i < 8; ++i) run_->RunFrames(1, 0);
  const os::HeadlessDisplay* display = run_->Display();
  ASSERT_NE(display, nullptr);
  const int w = display->FrameWidth();
  test::WriteFramePng(test::FrameDumpDir() / "console-open.png", display->Frame().data(), w, display->FrameHeight(),
                      w * 2);
  EXPECT_EQ(Console()->Input(), std::string(CConsole::kInputLimit, 'W'));
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz

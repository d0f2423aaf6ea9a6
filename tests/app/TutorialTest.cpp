// The tutorial on the headless game: the sea road to India for Portugal.
// The screen's steps one by one (discoveries, merchants, messages that hold
// the date, what may be built, the script's war), a save in the middle of
// the lesson, the whole lesson played by a script of the player's actions,
// and a frame of a message with arrows at a button, a point and a province
// (frames/tutorial_arrows.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/files/TextDB.h"
#include "core/input/InputEvents.h"
#include "core/objects/IdSpace.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/Alliance.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/requests/RequestBodies.h"
#include "game/ScenarioInfo.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "os/display/HeadlessDisplay.h"
#include "platform/pictures/Palette.h"
#include "reports/messages/MessageBoxes.h"
#include "reports/messages/MessageCenter.h"
#include "reports/messages/MessageLog.h"
#include "reports/tutorial/TutorialScreen.h"
#include "support/FramePng.h"
#include "ui/screen/InfoArrow.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/ButtonSet.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

u32 Tag(const char* tag) { return TagToCountryId(tag); }

std::string Ids(const std::vector<u32>& ids) {
  std::string text;
  for (const u32 id : ids) text += ";" + std::to_string(id);
  return text;
}

class TutorialTest : public test::ScenarioStartTest {
 protected:
  void SetUp() override {
    ScenarioStartTest::SetUp();
    ChooseScenario("tutorial.qzg", "POR");
  }

  static CTutorialScreen* Screen() { return CurrentTutorialScreen(); }

  // Starts the tutorial and answers its first message, as a player would.
  bool StartTutorial() {
    if (!Run().StartUp()) return false;
    for (int i = 0; i < test::kPatienceFrames && !(Screen() && Screen()->OpenMessage() != 0); ++i) run_->RunFrames(1, 1);
    if (!Screen() || Screen()->OpenMessage() == 0) return false;
    CloseMessage();
    return WaitForTime();
  }

  // The player presses Enter on the open box.
  static void CloseMessage() {
    auto key = std::make_unique<CInputEvent>(CQZEVT_KEYUP, IdAll);
    key->Input().code = 13;
    if (CSidebar* sidebar = GetSidebar()) sidebar->HandleInput(*key);
  }

  // Replaces the lesson with these lines.
  static void Script(const std::vector<std::string>& lines) {
    std::vector<std::unique_ptr<CTutorialStep>> script;
    for (const std::string& line : lines) script.push_back(ParseTutorialStep(line));
    Screen()->SetScript(std::move(script));
  }

  void Frames(int n) { run_->RunFrames(n, 1); }
  void Days(int n) { run_->RunFrames(n, GameClock()->TicksPerDay()); }

  // Land provinces Portugal does not know, the first n.
  static std::vector<u32> UnknownLand(std::size_t n) {
    std::vector<u32> ids;
    for (u32 id = 1; id <= kLastMapProvince && ids.size() < n; ++id) {
      const CProvince& p = GetProvince(id);
      if (p.IsLand() && !p.IsKnownBy(Tag("POR"))) ids.push_back(id);
    }
    return ids;
  }

  // --- the player of the whole lesson -----------------------------------------

  static void DiscoverAsExplorer(u32 province) {
    auto event = std::make_unique<CPayloadEvent<CSimpleBody>>(CQZEVT_DISCOVERPROVINCE, CountryId(Tag("POR")));
    event->Body().value = province;
    RouteEventEverywhereNow(std::move(event));
  }

  // A known land province nobody holds, without a settlement, for a trader.
  static u32 OpenCoast() {
    const CTutorialScreen* s = Screen();
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      const CProvince& p = GetProvince(id);
      if (p.IsLand() && !p.owner && !p.HasSettlement() && p.IsKnownBy(s->GetCountryId()) && s->CanSendTrader(id)) {
        return id;
      }
    }
    return 0;
  }

  static void Settle(u32 province, bool colony) {
    CTutorialScreen* s = Screen();
    DiscoverAsExplorer(province);
    s->colonists = std::max(s->colonists, 1.0f);
    s->treasury = std::max(s->treasury, 5000.0f);
    if (colony) {
      s->SendColonist(province);
    } else {
      s->SendTrader(province);
    }
  }

  static CLandUnit* OwnArmyIn(u32 province) {
    CLandUnit* found = nullptr;
    Screen()->units.Each([&](CNamedObject* object) {
      auto* army = dynamic_cast<CLandUnit*>(object);
      if (!found && army && army->GetLocation() == province) found = army;
    });
    return found;
  }

  static CNavalUnit* OwnFleetIn(u32 province) {
    CNavalUnit* found = nullptr;
    Screen()->units.Each([&](CNamedObject* object) {
      auto* fleet = dynamic_cast<CNavalUnit*>(object);
      if (!found && fleet && fleet->GetLocation() == province) found = fleet;
    });
    return found;
  }

  // A colony of his that the natives took while the lesson went on: the
  // player brings soldiers, who take it back.
  static void RetakeColony(u32 province) {
    CTutorialScreen* s = Screen();
    const CProvince& p = GetProvince(province);
    if (p.GetOwner() == s && p.GetController() != s) s->PostCreateArmy(NewObjectId(), province, 3000, 0, 0);
  }

  // What a player does while the step waits for him; each step once.
  void Act(const CTutorialStep& step) {
    CTutorialScreen* s = Screen();
    const u32 lisbon = static_cast<u32>(s->capital);
    switch (step.action) {
      case kTutorialCheckNumNavies:
        for (int i = 0; i < step.numberA; ++i) s->PostCreateFleet(NewObjectId(), lisbon, 0, 0, 2);
        break;
      case kTutorialCheckNumArmies:
        for (int i = 0; i < step.numberA; ++i) s->PostCreateArmy(NewObjectId(), lisbon, 3000, 0, 0);
        break;
      case kTutorialDiscover:
        for (const i32 id : step.arguments) DiscoverAsExplorer(static_cast<u32>(id));
        break;
      case kTutorialCheckTradeLevel:
        while (s->technology->GetLevel(kTradeTech) < step.numberB) s->AddTradeResearch(100000);
        break;
      case kTutorialColonization:
        for (const i32 id : step.arguments) Settle(static_cast<u32>(id), true);
        break;
      case kTutorialCheckNumTradingPosts:
        if (const u32 coast = OpenCoast()) Settle(coast, false);
        break;
      case kTutorialCheckIfAnyLoadedUnits:
        if (CNavalUnit* fleet = OwnFleetIn(lisbon); fleet && OwnArmyIn(lisbon)) fleet->Embark(*OwnArmyIn(lisbon));
        break;
      case kTutorialNativesCleared:
        for (const i32 id : step.arguments) GetProvince(static_cast<u32>(id)).SetNatives(0);
        break;
      case kTutorialCheckForCities:
        for (const i32 id : step.arguments) RetakeColony(static_cast<u32>(id));
        break;
      case kTutorialCheckForArmies:
        s->PostCreateArmy(NewObjectId(), static_cast<u32>(s->RememberedProvince()), static_cast<u32>(step.numberA), 0,
                          0);
        break;
      case kTutorialCheckMilAlliance:
        for (const i32 id : step.arguments) {
          s->CreateAlliance(alliance_type::kMilitary, static_cast<u32>(id));
          run_->RunFrames(2, 1);
          if (s->relations) GetCountry(static_cast<u32>(id))->AcceptAllianceInvitation(s->relations->GetMilitaryAllianceId(), s->GetCountryId());
        }
        break;
      default: break;
    }
  }

  // Plays until the script is done or the days run out; the actions of the
  // steps in the order they were met.
  std::vector<i32> PlayLesson(i32 stopAtStep = -1) {
    std::vector<i32> met;
    i32 acted = -1;
    for (int day = 0; day < 4000; ++day) {
      CTutorialScreen* s = Screen();
      if (!s || (!s->CurrentStep() && s->StepsLeft() == 0)) break;
      if (stopAtStep >= 0 && s->StepCounter() == stopAtStep && s->CurrentStep()) break;
      if (const CTutorialStep* step = s->CurrentStep()) {
        // Acting runs frames, in which the step may finish and go.
        const i32 action = step->action;
        if (s->StepCounter() != acted) {
          acted = s->StepCounter();
          met.push_back(action);
          Act(*step);
        }
        if (action == kTutorialShowMessage && s->OpenMessage() != 0) CloseMessage();
      }
      run_->RunFrames(1, GameClock()->TicksPerDay());
    }
    return met;
  }

  static void MerchantSuccess(u32 province) {
    auto event = std::make_unique<CPayloadEvent<CMerchantBody>>(CQZEVT_EXEC_MERCHANT_SUCCESS, CountryId(Tag("POR")));
    event->Body().province = province;
    event->Body().count = 1;
    event->Body().success = 1;
    Screen()->HandleEvent(*event);
  }
};

TEST_F(TutorialTest, ThePortugueseLessonIsPlayedOnTheTutorialScreen) {
  ASSERT_TRUE(StartTutorial());
  ASSERT_NE(Screen(), nullptr);
  EXPECT_EQ(Screen()->GetCountryId(), Tag("POR"));
  EXPECT_TRUE(IsTutorial());
  EXPECT_GE(Screen()->StepCounter(), 2) << "the buttons were disabled and the welcome was shown";
  EXPECT_GT(Screen()->StepsLeft(), 50u);
  // Every keyword of the script is one of the 27, and all 27 are used.
  const auto script = LoadTutorialScript("");
  std::vector<bool> used(kTutorialActionCount, false);
  for (const auto& step : script) used[static_cast<std::size_t>(step->action)] = true;
  EXPECT_EQ(std::count(used.begin(), used.end(), true), kTutorialActionCount);
  run_->Finish();
}

TEST_F(TutorialTest, AnUnknownKeywordMakesNoStepAndTheStepsAroundItRunInOrder) {
  ASSERT_TRUE(StartTutorial());
  Script({"EnableCavalry", "Dance;1;2;3;4", "CheckNumArmies;0;50;0", "AlwaysSuccess"});
  Frames(4);
  EXPECT_EQ(Screen()->StepCounter(), 2) << "the unknown line made no step";
  ASSERT_NE(Screen()->CurrentStep(), nullptr);
  EXPECT_EQ(Screen()->CurrentStep()->action, kTutorialCheckNumArmies);
  EXPECT_EQ(Screen()->cavalryEnabled, 1);
  EXPECT_EQ(Screen()->alwaysSuccess, 0) << "not before the armies";
  run_->Finish();
}

TEST_F(TutorialTest, ASavedStepCounterTakesUpTheScriptThere) {
  ASSERT_TRUE(StartTutorial());
  const std::vector<std::string> lines = {"AlwaysSuccess", "EnableCavalry", "AddArrowsPos;0;0;0;100;120",
                                          "DisableButtons;0;0;0;BUTTON_ZOOM_IN", "CheckNumArmies;0;50;0",
                                          "CheckNumNavies;0;50;0"};
  struct Case {
    i32 saved;
    std::size_t left;
    i32 counter;
    bool restored;
  };
  // Below 2 nothing is done; beyond the script the lesson is over.
  const Case cases[] = {{-3, 6, 0, false}, {0, 6, 0, false}, {1, 6, 0, false}, {5, 2, 4, true}, {99, 0, 98, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    Script(lines);
    CTutorialScreen* s = Screen();
    s->alwaysSuccess = 0;
    s->cavalryEnabled = 0;
    s->Buttons().EnableButton(6);
    s->SetTutorialStep(c.saved);
    EXPECT_EQ(s->StepsLeft(), c.left);
    EXPECT_EQ(s->StepCounter(), c.counter);
    EXPECT_EQ(s->alwaysSuccess, c.restored ? 1 : 0);
    EXPECT_EQ(s->cavalryEnabled, c.restored ? 1 : 0);
    EXPECT_EQ(s->ArrowCount(), c.restored ? 1u : 0u);
    EXPECT_EQ(s->GetButton(6)->disabled != 0, c.restored);
    if (c.left > 0) {
      Frames(1);
      EXPECT_EQ(s->StepCounter(), c.counter + 1) << "the saved step begins again, counted once";
    }
  }
  run_->Finish();
}

TEST_F(TutorialTest, DiscoverWaitsForAnyOrForAll) {
  ASSERT_TRUE(StartTutorial());
  const std::vector<u32> three = UnknownLand(3);
  ASSERT_EQ(three.size(), 3u);
  for (const int all : {0, 1}) {
    SCOPED_TRACE(all ? "all" : "any");
    const std::vector<u32> places = all ? UnknownLand(3) : three;
    Script({"Discover;" + std::to_string(all) + ";0;0" + Ids(places), "EnableCavalry"});
    Frames(2);
    ASSERT_NE(Screen()->CurrentStep(), nullptr);
    EXPECT_EQ(Screen()->CurrentStep()->action, kTutorialDiscover);
    DiscoverProvince(Tag("POR"), places[1]);
    Frames(2);
    if (all) {
      ASSERT_NE(Screen()->CurrentStep(), nullptr) << "one of three is not all";
      DiscoverProvince(Tag("POR"), places[0]);
      DiscoverProvince(Tag("POR"), places[2]);
      Frames(2);
    }
    EXPECT_EQ(Screen()->CurrentStep(), nullptr);
    EXPECT_EQ(Screen()->StepsLeft(), 0u);
    EXPECT_EQ(Screen()->StepCounter(), 2);
  }
  run_->Finish();
}

TEST_F(TutorialTest, CheckMerchantWaitsForAnyOrForAllItsCentres) {
  ASSERT_TRUE(StartTutorial());
  for (const int all : {0, 1}) {
    SCOPED_TRACE(all ? "all" : "any");
    Script({"CheckMerchant;" + std::to_string(all) + ";0;0;100;200"});
    Frames(1);
    ASSERT_NE(Screen()->CurrentStep(), nullptr);
    MerchantSuccess(300);
    EXPECT_NE(Screen()->CurrentStep(), nullptr) << "a centre not listed";
    MerchantSuccess(200);
    if (all) {
      EXPECT_NE(Screen()->CurrentStep(), nullptr);
      MerchantSuccess(200);
      EXPECT_NE(Screen()->CurrentStep(), nullptr) << "the same centre twice is one";
      MerchantSuccess(100);
    }
    EXPECT_EQ(Screen()->CurrentStep(), nullptr);
  }
  run_->Finish();
}

TEST_F(TutorialTest, AMessageHoldsTheDateUntilItIsClosed) {
  ASSERT_TRUE(StartTutorial());
  Script({"ShowMessage;0;0;0;TUT_CAPE_1;TUT_CAPE_2;TUT_CAPE_3;TUT_CAPE_4", "EnableCavalry"});
  Frames(2);
  const u32 box = Screen()->OpenMessage();
  ASSERT_NE(box, 0u) << Screen()->StepCounter() << " " << (Screen()->CurrentStep() ? Screen()->CurrentStep()->action : -1)
                     << " " << Screen()->StepsLeft();
  EXPECT_TRUE(IsMessageBoxOpen(box));
  const CGameDate held = GameClock()->GetDate();
  Days(5);
  EXPECT_EQ(GameClock()->GetDate(), held) << "the date stands while the box is open";
  EXPECT_EQ(Screen()->cavalryEnabled, 0);
  CloseMessage();
  EXPECT_FALSE(IsMessageBoxOpen(box));
  Frames(1);
  EXPECT_EQ(Screen()->CurrentStep(), nullptr) << "the message is done on the next tick loop";
  EXPECT_EQ(Screen()->cavalryEnabled, 0);
  Frames(1);
  EXPECT_EQ(Screen()->cavalryEnabled, 1) << "the next step begins on the tick loop after";
  Days(3);
  EXPECT_NE(GameClock()->GetDate(), held) << "time runs again";
  run_->Finish();
}

TEST_F(TutorialTest, AMessageShownInTheLogOnlyDoesNotHoldTheGame) {
  ASSERT_TRUE(StartTutorial());
  const MessageCenterHooks saved = GetMessageCenterHooks();
  GetMessageCenterHooks().openBox = [](const MessageBoxRequest&) {};
  Script({"ShowMessage;0;0;0;TUT_CAPE_1;TUT_CAPE_2;TUT_CAPE_3;TUT_CAPE_4", "EnableCavalry"});
  Frames(3);
  EXPECT_EQ(Screen()->OpenMessage(), 0u);
  EXPECT_EQ(Screen()->cavalryEnabled, 1);
  const CGameDate before = GameClock()->GetDate();
  Days(3);
  EXPECT_NE(GameClock()->GetDate(), before);
  run_->Finish();
  GetMessageCenterHooks() = saved;
}

TEST_F(TutorialTest, NoWarshipsNoGalleysCavalryLateColonistsAlwaysSettle) {
  ASSERT_TRUE(StartTutorial());
  CTutorialScreen* screen = Screen();
  const u32 lisbon = static_cast<u32>(screen->capital);
  EXPECT_FALSE(screen->HasWarships());
  EXPECT_FALSE(screen->HasGalleys());
  EXPECT_FALSE(screen->CanBuildWarship(lisbon));
  EXPECT_FALSE(screen->CanBuildGalley(lisbon));
  EXPECT_FALSE(screen->HasCavalry());
  EXPECT_FALSE(screen->CanRecruitCavalry(lisbon));
  const std::vector<u32> open = UnknownLand(1);
  const i32 ownChance = screen->CCountry::GetColonisationChance(open[0]);
  EXPECT_EQ(screen->GetColonisationChance(open[0]), ownChance);
  Script({"EnableCavalry", "AlwaysSuccess;0;0;0;" + std::to_string(open[0])});
  Frames(3);
  EXPECT_TRUE(screen->HasCavalry());
  EXPECT_FALSE(screen->HasWarships());
  EXPECT_EQ(screen->GetColonisationChance(open[0]), 100);
  EXPECT_EQ(screen->GetColonisationChance(lisbon), 100);
  run_->Finish();
}

TEST_F(TutorialTest, TheScriptsWarOnMoroccoAndNoneOfThePlayersOwn) {
  ASSERT_TRUE(StartTutorial());
  CTutorialScreen* screen = Screen();
  const u32 morocco = Tag("MOR");
  Script({"DiscoverCapital;0;0;0;MOR", "DeclareWar;0;0;0;MOR"});
  Frames(1);
  EXPECT_FALSE(screen->CanDeclareWar(morocco)) << "before the step";
  Frames(4);
  EXPECT_TRUE(screen->IsAtWarWith(morocco));
  EXPECT_TRUE(GetCountry(morocco)->IsAtWarWith(Tag("POR")));
  EXPECT_FALSE(screen->CanDeclareWar(Tag("SPA"))) << "the player declares no war himself";
  EXPECT_FALSE(screen->CanDeclareWar(Tag("ENG")));
  run_->Finish();
}

TEST_F(TutorialTest, TheWholeLessonPlayedFromItsFirstStepToItsLast) {
  ASSERT_TRUE(Run().StartUp());
  for (int i = 0; i < test::kPatienceFrames && !Screen(); ++i) run_->RunFrames(1, 1);
  ASSERT_NE(Screen(), nullptr);
  const std::size_t total = LoadTutorialScript("").size();
  const std::vector<i32> met = PlayLesson();
  CTutorialScreen* s = Screen();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->CurrentStep(), nullptr);
  EXPECT_EQ(s->StepsLeft(), 0u);
  EXPECT_EQ(static_cast<std::size_t>(s->StepCounter()), total);
  EXPECT_FALSE(met.empty());
  // What the lesson leaves: the war on Morocco, the alliance with England,
  // the colonies, cavalry and every button again.
  EXPECT_TRUE(s->IsAtWarWith(Tag("MOR")));
  ASSERT_NE(s->relations, nullptr);
  EXPECT_NE(s->relations->FindMilitaryAllianceWith(Tag("ENG")), nullptr);
  EXPECT_TRUE(s->HasCavalry());
  EXPECT_EQ(s->alwaysSuccess, 1);
  EXPECT_NE(GetProvince(static_cast<u32>(s->RememberedProvince())).city, nullptr);
  EXPECT_EQ(s->ArrowCount(), 0u);
  EXPECT_LT(GameClock()->GetDate().year, 1500) << "the lesson ends before the scenario";
  run_->Finish();
}

TEST_F(TutorialTest, ATutorialSavedDuringStepSevenGoesOnWithStepSeven) {
  ASSERT_TRUE(Run().StartUp());
  for (int i = 0; i < test::kPatienceFrames && !Screen(); ++i) run_->RunFrames(1, 1);
  ASSERT_NE(Screen(), nullptr);
  PlayLesson(7);
  ASSERT_EQ(Screen()->StepCounter(), 7);
  ASSERT_NE(Screen()->CurrentStep(), nullptr);
  const i32 action = Screen()->CurrentStep()->action;
  const std::string game = "scenarios\\save games\\lesson.qzg";
  std::filesystem::create_directories(UserPath(game).parent_path());
  ASSERT_TRUE(GameObject()->SaveNow(game));
  const CTutorialScreen* before = Screen();
  GameObject()->SetFileName(game);
  GameObject()->loadPending = 1;
  run_->RunFrames(1, 0);
  for (int i = 0; i < test::kPatienceFrames && !(Screen() && Screen()->CurrentStep()); ++i) run_->RunFrames(1, 1);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_NE(Screen(), before) << "a new screen for the loaded game";
  ASSERT_NE(Screen()->CurrentStep(), nullptr);
  EXPECT_EQ(Screen()->StepCounter(), 7);
  EXPECT_EQ(Screen()->CurrentStep()->action, action);
  run_->Finish();
}

// A headless run answers every box as it opens, so the lesson stands between
// two steps at the end of a frame. Loaded again, the game's first frames
// start its clock but let no time pass: the lesson must wait for time, as
// the unsaved game would, so that the loaded game saved at once is the same.
TEST_F(TutorialTest, ALoadedLessonTakesItsNextStepOnlyOnceTimeHasPassed) {
  const MessageCenterHooks saved = GetMessageCenterHooks();
  GetMessageCenterHooks().openBox = [](const MessageBoxRequest&) {};
  ASSERT_TRUE(Run().StartUp());
  for (int i = 0; i < test::kPatienceFrames && !Screen(); ++i) run_->RunFrames(1, 1);
  ASSERT_NE(Screen(), nullptr);
  // Step 5 removes the arrows at once: after it the lesson stands between
  // steps 5 and 6 until the next tick loop.
  for (int i = 0; i < 200 && !(Screen()->StepCounter() >= 5 && !Screen()->CurrentStep()); ++i) Days(1);
  ASSERT_EQ(Screen()->CurrentStep(), nullptr);
  const i32 counter = Screen()->StepCounter();
  const i32 savedStep = Screen()->SavedStep();
  EXPECT_EQ(savedStep, counter + 1);
  const std::string game = "scenarios\\save games\\between.qzg";
  std::filesystem::create_directories(UserPath(game).parent_path());
  ASSERT_TRUE(GameObject()->SaveNow(game));
  GameObject()->SetFileName(game);
  GameObject()->loadPending = 1;
  run_->RunFrames(1, 0);
  for (int i = 0; i < test::kPatienceFrames && !(Screen() && GameClock() && GameClock()->IsRunning()); ++i) {
    run_->RunFrames(1, 0);
  }
  ASSERT_NE(Screen(), nullptr);
  ASSERT_TRUE(GameClock()->IsRunning());
  const CGameDate loadedOn = GameClock()->GetDate();
  // Frames without time: the lesson stands.
  run_->RunFrames(3, 0);
  EXPECT_EQ(Screen()->StepCounter(), counter);
  EXPECT_EQ(Screen()->CurrentStep(), nullptr);
  EXPECT_EQ(Screen()->SavedStep(), savedStep) << "saved again at once, the step is the one read";
  // A frame with a day in it: the next step begins.
  Days(1);
  EXPECT_NE(GameClock()->GetDate(), loadedOn);
  EXPECT_EQ(Screen()->StepCounter(), counter + 1);
  run_->Finish();
  GetMessageCenterHooks() = saved;
}

// The lesson points at the map by the names the map gives its provinces.
TEST_F(TutorialTest, TheLessonNamesThePlacesItPointsAtAsTheMapDoes) {
  ASSERT_TRUE(StartTutorial());
  const auto script = LoadTutorialScript("");
  std::vector<i32> pointedAt;
  for (const auto& step : script) {
    if (step->action == kTutorialAddArrowsPid) pointedAt.insert(pointedAt.end(), step->arguments.begin(), step->arguments.end());
  }
  ASSERT_FALSE(pointedAt.empty());
  std::string texts;
  for (const char* key : {"TUT_LISBON_1", "TUT_LISBON_2", "TUT_CAPE_2", "TUT_INDIA_4", "TUT_COLONY_2", "TUT_BRAZIL_4"}) {
    texts += std::string(TextDB().GetText(key)) + "\n";
  }
  for (const i32 id : pointedAt) {
    const std::string name = GetProvince(static_cast<u32>(id)).GetName();
    ASSERT_FALSE(name.empty());
    EXPECT_NE(texts.find(name), std::string::npos) << "province " << id << " is " << name << " on the map";
  }
  EXPECT_NE(std::string(TextDB().GetText("TUT_LISBON_2")).find(GetProvince(static_cast<u32>(Screen()->capital)).GetName()),
            std::string::npos);
  run_->Finish();
}

// An arrow stands over the lesson's box, and a province the box would hide
// is brought beside it.
TEST_F(TutorialTest, ArrowsStandOverTheBoxAndTheProvinceItWouldHideIsMovedBesideIt) {
  ASSERT_TRUE(StartTutorial());
  const u32 lisbon = static_cast<u32>(Screen()->capital);
  // The box opens over the map's middle: the arrow points into it, and Lisbon
  // is put there first.
  CentreMapOnMessageProvince(static_cast<i32>(lisbon));
  Frames(1);
  Script({"AddArrowsPos;0;0;0;360;300", "AddArrowsPid;0;0;0;" + std::to_string(lisbon),
          "ShowMessage;0;0;0;TUT_LISBON_1;TUT_LISBON_2;TUT_LISBON_3;TUT_LISBON_4"});
  for (int i = 0; i < 20 && Screen()->OpenMessage() == 0; ++i) Frames(1);
  const CMessageButtonsBox* box = FindMessageBox(Screen()->OpenMessage());
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(Screen()->ArrowCount(), 2u);
  Frames(2);
  // The province's centre is in view and clear of the box.
  const CMapPoint centre = GetProvinceCentre(static_cast<i32>(lisbon));
  CMapPoint at;
  MapToScreen(centre.x, centre.y, at);
  const CMapViewState& view = MapViewState();
  EXPECT_TRUE(at.x >= view.viewport[0] && at.x < view.viewport[2] && at.y >= view.viewport[1] && at.y < view.viewport[3])
      << at.x << "," << at.y;
  EXPECT_FALSE(at.x >= box->x && at.x < box->x + box->width && at.y >= box->y && at.y < box->y + box->height)
      << at.x << "," << at.y << " under the box at " << box->x << "," << box->y;
  // The point arrow's picture over the box: its filled pixels are on the screen.
  const CInfoArrow* arrow = Screen()->Arrow(0);
  ASSERT_NE(arrow, nullptr);
  ASSERT_TRUE(box->ContainsPoint(arrow->origin.x, arrow->origin.y));
  const CPalette* palette = GetPalette("arrows.act");
  ASSERT_NE(palette, nullptr);
  const u16 fill = static_cast<u16>(palette->Table(kBrightnessNormal)[3]);
  // A bright body over a dark shadow: the arrow reads over the map and the bar.
  const PaletteEntry body = palette->entries[3], shadow = palette->entries[1];
  EXPECT_GT(body.red + body.green + body.blue, 3 * 120);
  EXPECT_LT(shadow.red + shadow.green + shadow.blue, 3 * 60);
  const std::vector<u16>& frame = run_->Display()->Frame();
  int filled = 0;
  for (i32 y = arrow->origin.y - 32; y < arrow->origin.y + 32; ++y) {
    for (i32 x = arrow->origin.x - 32; x < arrow->origin.x + 32; ++x) {
      if (x >= 0 && y >= 0 && x < 800 && y < 600) filled += frame[static_cast<std::size_t>(y * 800 + x)] == fill ? 1 : 0;
    }
  }
  EXPECT_GT(filled, 200) << "the arrow is drawn over the box";
  test::WriteFramePng(test::FrameDumpDir() / "tutorial_arrow_over_box.png", frame.data(), 800, 600, 1600);
  run_->Finish();
}

// Every province the lesson points at is kept clear of its box, the second
// as well as the first: with the first in view and clear, the map still
// moves when the second lies under the box.
TEST_F(TutorialTest, EveryProvinceAnArrowPointsAtIsKeptClearOfTheBox) {
  ASSERT_TRUE(StartTutorial());
  const std::string message = "ShowMessage;0;0;0;TUT_LISBON_1;TUT_LISBON_2;TUT_LISBON_3;TUT_LISBON_4";
  // Where the lesson's box stands.
  Script({message});
  for (int i = 0; i < 20 && Screen()->OpenMessage() == 0; ++i) Frames(1);
  const CMessageButtonsBox* first = FindMessageBox(Screen()->OpenMessage());
  ASSERT_NE(first, nullptr);
  const i32 boxX = first->x, boxY = first->y, boxW = first->width, boxH = first->height;
  CloseMessage();
  Frames(3);
  ASSERT_EQ(Screen()->OpenMessage(), 0u);
  // Lisbon under the middle of the box.
  const u32 lisbon = static_cast<u32>(Screen()->capital);
  const CMapViewState& view = MapViewState();
  const CMapPoint centre = GetProvinceCentre(static_cast<i32>(lisbon));
  SetMapScroll(centre.x - ((boxX + boxW / 2 - (view.viewport[0] + view.viewport[2]) / 2) << view.zoom),
               centre.y - ((boxY + boxH / 2 - (view.viewport[1] + view.viewport[3]) / 2) << view.zoom));
  const auto onScreen = [](u32 id) {
    const CMapPoint c = GetProvinceCentre(static_cast<i32>(id));
    CMapPoint at;
    MapToScreen(c.x, c.y, at);
    return at;
  };
  const auto inView = [&](const CMapPoint& at) {
    return at.x >= view.viewport[0] && at.x < view.viewport[2] && at.y >= view.viewport[1] && at.y < view.viewport[3];
  };
  const auto underBox = [&](const CMapPoint& at, i32 margin) {
    return at.x > boxX - margin && at.x < boxX + boxW + margin && at.y > boxY - margin && at.y < boxY + boxH + margin;
  };
  ASSERT_TRUE(underBox(onScreen(lisbon), 0));
  // Another province in view, well clear of the box, the nearest such to
  // Lisbon, so that the two fit beside the box together: the first arrow's.
  u32 clear = 0;
  i64 nearest = 0;
  const CMapPoint under = onScreen(lisbon);
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CMapPoint at = onScreen(id);
    if (id == lisbon || !GetProvince(id).IsLand() || !inView(at) || at.x <= view.viewport[0] + 40 ||
        at.y <= view.viewport[1] + 40 || underBox(at, 80)) {
      continue;
    }
    const i64 d = i64{at.x - under.x} * (at.x - under.x) + i64{at.y - under.y} * (at.y - under.y);
    if (clear == 0 || d < nearest) clear = id, nearest = d;
  }
  ASSERT_NE(clear, 0u);
  Script({"AddArrowsPid;0;0;0;" + std::to_string(clear) + ";" + std::to_string(lisbon), message});
  for (int i = 0; i < 20 && Screen()->OpenMessage() == 0; ++i) Frames(1);
  const CMessageButtonsBox* box = FindMessageBox(Screen()->OpenMessage());
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(Screen()->ArrowCount(), 2u);
  Frames(2);
  for (const u32 id : {clear, lisbon}) {
    const CMapPoint at = onScreen(id);
    EXPECT_TRUE(inView(at)) << id << " at " << at.x << "," << at.y;
    EXPECT_FALSE(at.x >= box->x && at.x < box->x + box->width && at.y >= box->y && at.y < box->y + box->height)
        << id << " at " << at.x << "," << at.y << " under the box at " << box->x << "," << box->y;
  }
  run_->Finish();
}

TEST_F(TutorialTest, AMessageWithArrowsAtAButtonAPointAndAProvince) {
  ASSERT_TRUE(StartTutorial());
  // Castile's capital stands in view beside Lisbon, clear of the box.
  const u32 castile = static_cast<u32>(GetCountry(Tag("SPA"))->capital);
  Script({"AddArrows;0;0;0;BUTTON_ZOOM_IN", "AddArrowsPos;0;0;0;736;12", "AddArrowsPid;0;0;0;" + std::to_string(castile),
          "ShowMessage;0;0;0;TUT_LISBON_1;TUT_LISBON_2;TUT_LISBON_3;TUT_LISBON_4"});
  for (int i = 0; i < 20 && Screen()->OpenMessage() == 0; ++i) Frames(1);
  ASSERT_NE(Screen()->OpenMessage(), 0u);
  ASSERT_EQ(Screen()->ArrowCount(), 3u);
  EXPECT_EQ(Screen()->Arrow(0)->buttonId, 6u);
  EXPECT_EQ(Screen()->Arrow(1)->target, (CArrowPoint{736, 12}));
  EXPECT_EQ(Screen()->Arrow(2)->province, castile);
  Frames(3);
  const os::HeadlessDisplay* display = run_->Display();
  ASSERT_NE(display, nullptr);
  const std::vector<u16>& frame = display->Frame();
  ASSERT_EQ(frame.size(), 800u * 600u);
  test::WriteFramePng(test::FrameDumpDir() / "tutorial_arrows.png", frame.data(), 800, 600, 1600);
  run_->Finish();
}

}  // namespace
}  // namespace qz

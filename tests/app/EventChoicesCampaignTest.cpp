// The decisions of history in the running grand campaign: the Alhambra
// Decree (March 1492) asks Castile whether to hold to the edict or take the
// ducats. Played by a person, the question waits in the event window, also
// through a save and its load, and the choice clicked there is carried out;
// played by the computer, Castile holds to the edict as history did.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>

#include "ShellFixture.h"
#include "core/events/EventTypes.h"
#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "core/input/InputEvents.h"
#include "core/time/GameClock.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "events/game/EventArchive.h"
#include "events/game/EventChoices.h"
#include "game/GameStart.h"
#include "support/FramePng.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/Button.h"
#include "windows/country/EventInfoWindow.h"

namespace qz {
namespace {

// The decree is the first decision of the sample world.
constexpr std::size_t kDecree = 0;

class EventChoicesCampaignTest : public test::ScenarioStartTest {
 protected:
  void RunDays(int days) {
    const i32 target = GameClock()->GetDate().DayNumber() + days;
    for (int guard = 0; guard < days * 4 && GameClock()->GetDate().DayNumber() < target; ++guard) {
      run_->RunFrames(1, GameClock()->TicksPerDay());
    }
  }
  static CCountry& Castile() { return *GetCountry(TagToCountryId("SPA")); }

  // The archived decree once it has come, within half a year.
  std::optional<CDatedId> WaitForDecree() {
    for (int day = 0; day < 180; ++day) {
      for (const CDatedId& entry : Castile().archivedGameEvents) {
        std::array<CEventOption, 2> choices;
        if (ArchivedEventChoices(entry, choices) == 2 && choices[0].id == ChoiceEventId(kDecree, 0)) return entry;
      }
      RunDays(1);
    }
    return std::nullopt;
  }

  std::string Save(const std::string& name) {
    const std::string game = "scenarios\\save games\\" + name + ".qzg";
    std::filesystem::create_directories(UserPath(game).parent_path());
    EXPECT_TRUE(GameObject()->SaveNow(game));
    return game;
  }
  bool Load(const std::string& game) {
    GameObject()->SetFileName(game);
    GameObject()->loadPending = 1;
    run_->RunFrames(1, 0);
    return WaitForTime();
  }

  static void Click(CDrawable& window, const CButton& button) {
    for (const u32 type : {CQZEVT_MOUSELBDOWN, CQZEVT_MOUSELBUP}) {
      auto click = std::make_unique<CInputEvent>(type, IdAll);
      click->Input().x = button.x + button.GetWidth() / 2;
      click->Input().y = button.y + button.GetHeight() / 2;
      window.HandleEvent(*click);
    }
  }

  // The event window open on the entry, as the player picks its line.
  static CEventInfoWindow* ShowDecree(const CDatedId& entry) {
    CMainInterface* ui = CurrentPlayerInterface();
    if (!ui) return nullptr;
    ui->ShowWindow(kWindowEventInfo);
    auto* window = dynamic_cast<CEventInfoWindow*>(ui->GetWindow(kWindowEventInfo));
    if (window) window->ShowEventInfo(&entry);
    return window;
  }
};

TEST_F(EventChoicesCampaignTest, CastileChoosesAtTheDecreeAfterASaveAndALoad) {
  ChooseScenario("1492.qzg", "SPA");
  ASSERT_TRUE(Start());
  const std::optional<CDatedId> decree = WaitForDecree();
  ASSERT_TRUE(decree.has_value());
  CEventInfoWindow* window = ShowDecree(*decree);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->FirstOption(), nullptr);
  ASSERT_NE(window->SecondOption(), nullptr);
  // The question waits through a save and its load.
  const std::string game = Save("decree");
  ASSERT_TRUE(Load(game));
  window = ShowDecree(*decree);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->SecondOption(), nullptr) << "the decree's question is gone after the load";
  EXPECT_STREQ(window->SecondOption()->GetLabel(), TextDB().GetText("EVENTCHOICE1_2"));
  // The ducats: clicked in the window, carried out on the next day.
  const f32 before = (Castile().treasury + Castile().income);
  Click(*window, *window->SecondOption());
  EXPECT_EQ(window->SecondOption(), nullptr) << "the buttons go with the click";
  RunDays(1);
  const CDatedId& last = Castile().archivedGameEvents.back();
  EXPECT_EQ(last.id, ChoiceEventId(kDecree, 1));
  EXPECT_GE((Castile().treasury + Castile().income) - before, 199.0f);
  // Made once.
  CArchivedEventView view;
  ASSERT_TRUE(DescribeArchivedEvent(Castile(), *decree, view));
  EXPECT_EQ(view.optionCount, 0u);
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(EventChoicesCampaignTest, ACastileOfTheComputerHoldsToTheEdict) {
  ChooseScenario("1492.qzg", "ENG");
  ASSERT_TRUE(Start());
  const std::optional<CDatedId> decree = WaitForDecree();
  ASSERT_TRUE(decree.has_value());
  RunDays(1);
  bool held = false;
  for (const CDatedId& entry : Castile().archivedGameEvents) held = held || entry.id == ChoiceEventId(kDecree, 0);
  EXPECT_TRUE(held);
  CArchivedEventView view;
  ASSERT_TRUE(DescribeArchivedEvent(Castile(), *decree, view));
  EXPECT_EQ(view.optionCount, 0u);
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz

// The country, event information, missions and religion windows in the main
// interface over the sample world: stars and standing, the arrows' walk of
// the countries, the rows' tooltips; the events that fired and their panel
// with its choices; the missions' accept rule and the re-roll of the offer;
// the tolerance sliders and what closing sends.
#include <cmath>
#include <numeric>
#include <vector>

#include "WindowWorldTest.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/base/GameRand.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "core/packets/Packet.h"
#include "country/missions/CountryMission.h"
#include "country/requests/RequestBodies.h"
#include "country/requests/RequestPosting.h"
#include "events/EventFlagStore.h"
#include "events/game/EventArchive.h"
#include "events/game/GameEvent.h"
#include "events/missions/Mission.h"
#include "game/GameGlobals.h"
#include "windows/country/CountryWindow.h"
#include "windows/country/EventInfoWindow.h"
#include "windows/country/MissionsWindow.h"
#include "windows/country/ReligionWindow.h"
#include "world/map/WorldNames.h"

namespace qz::test {
namespace {

// The first seed of the interface's stream whose first rolls (0 to 99) give
// exactly `below` of `rolls` under 7.
u32 SeedWithRollsBelowSeven(i32 below, i32 rolls) {
  // The search ends only on a match, so `below` must lie between 0 and `rolls`. Asking for 3 of 2
  // would never return.
  for (u32 seed = 0;; ++seed) {
    // Each seed gets a fresh generator, so the count starts at the stream's very first roll. A
    // test that uses the seed must therefore seed the interface's stream just before the rolls it
    // wants to steer.
    GameRand roll(seed);
    i32 count = 0;
    for (i32 k = 0; k < rolls; ++k) count += roll.Next() % 100 < 7 ? 1 : 0;
    if (count == below) return seed;
  }
}

// The events of a type that left for the host (packets) or wait in the
// queue to be routed (posted ones).
std::vector<const CQZEvent*> SentOfType(u32 type) {
  // The pointers are borrowed from the scheduler, which keeps the events. They must be read before
  // the scheduler is cleared again, so the tests clear it before the action they watch and not
  // after.
  std::vector<const CQZEvent*> sent;
  for (const auto& packet : GetScheduler().OutgoingPackets()) {
    if (packet->GetType() == type) sent.push_back(packet.get());
  }
  // Both places fill one list, so a size of 1 also shows that the request was not both sent and
  // posted.
  GetScheduler().ForEachEvent([&sent, type](CQZEvent& event) {
    if (event.GetType() == type) sent.push_back(&event);
  });
  return sent;
}

// The common fixture of the windows below. A test prepares the countries, opens a window with
// Open, drives it with Click or Send, and then reads either the window's own state or, through
// SentOfType, the requests it left in the scheduler.
class CountryWindows : public WindowWorldTest {
 protected:
  // The base fixture goes first. The scheduler is emptied last, so that nothing the set-up left
  // there is counted as a request of the window under test.
  void SetUp() override {
    WindowWorldTest::SetUp();
    // The registries the events and missions are found in.
    InitIdSpace(kNullId);
    // The confirmations' seam as the game has it.
    InstallWindowsArea();
    // A client: what the windows ask leaves as packets for the host.
    GetRouterHooks().isHost = [] { return false; };
    GetScheduler().Clear();
  }
  // The hook, the event lookup and the game type are global and would reach the next test if they
  // stayed set. The id space is released after the base's teardown, so it still stands while that
  // runs.
  void TearDown() override {
    GetRouterHooks().isHost = nullptr;
    GetEventInfoLookup() = {};
    SetGameType(0);
    WindowWorldTest::TearDown();
    ReleaseIdSpace();
  }
  // A country with its capital in a land province the player knows (or not).
  CCountry* CountryWithCapital(u32 id, bool known) {
    // A country the world already holds is reused, so this works for the player's country as well
    // as for new ones.
    CCountry* c = GetCountry(id) ? GetCountry(id) : CreateCountry(id);
    if (!c) return nullptr;
    // The search goes on behind the last capital given out, so no two countries share a province.
    // If the first call takes province 12, the next one starts at 13. With no land left the result
    // is null, which the tests assert against.
    for (u32 p = nextCapital_; p <= kLastMapProvince; ++p) {
      if (!GetProvince(p).IsLand()) continue;
      // What the player knows is kept on the province and not on the country, so a country counts
      // as undiscovered through its capital's province.
      Use(p).knownBy[kPlayer] = known ? 1 : 0;
      c->capital = static_cast<i32>(p);
      nextCapital_ = p + 1;
      return c;
    }
    return nullptr;
  }
  // gtest builds a new fixture object for each test, so every test starts its search at 10 again.
  u32 nextCapital_ = 10;
};

// --- the country window --------------------------------------------------------------

TEST_F(CountryWindows, StabilityOfMinusThreeShowsOneStarAndPlusThreeFive) {
  ASSERT_TRUE(loaded_);
  const struct {
    i32 stability;
    i32 stars;
  } kCases[] = {{-3, 1}, {0, 3}, {3, 5}};
  // The window is opened anew after each change of the stability, so the stars read belong to the
  // value just set. The cases are the two ends and the middle of the scale.
  for (const auto& c : kCases) {
    ui_->SetStability(c.stability);
    auto& window = Open<CCountryWindow>(kWindowCountry);
    EXPECT_EQ(window.ratings[0], c.stars) << "stability " << c.stability;
  }
}

TEST_F(CountryWindows, TheBestCountryOfARatingShowsFiveStarsAndNothingOne) {
  ASSERT_TRUE(loaded_);
  CCountry* other = CountryWithCapital(2, true);
  ASSERT_NE(other, nullptr);
  // The country's ratings stand in another order than the window's rows. The first value feeds row
  // 1 (economy), the second row 4 (land) and the fifth row 2 (diplomacy). The third and fourth are
  // equal in both countries, which gives row 5 its tie. Row 0 is the stability.
  ui_->ratings = {50.0f, 0.0f, 1.0f, 8.0f, 3.0f};
  other->ratings = {10.0f, 40.0f, 1.0f, 8.0f, 30.0f};
  auto& window = Open<CCountryWindow>(kWindowCountry);
  // The stars are 1 + trunc(share of the best * 4.999). The best itself, 50 of 50, gives 1 + 4 =
  // 5, while a factor of 5 would give it a sixth star. Nothing, 0 of 40, gives 1.
  EXPECT_EQ(window.ratings[1], 5);  // economy: the best
  EXPECT_EQ(window.ratings[4], 1);  // land: none
  EXPECT_EQ(window.ratings[5], 5);  // naval: equal to the best
  EXPECT_EQ(window.ratings[2], 1);  // diplomacy 3 of 30: 1 + trunc(0.4999)
  // The open window switches to the other country and works out its stars again. Land is now 40 of
  // 40 and so five stars.
  window.SetCountry(2);
  EXPECT_EQ(window.ShownCountry(), 2u);
  EXPECT_EQ(window.ratings[1], 1);  // 10 of 50: 1 + trunc(0.9998)
  EXPECT_EQ(window.ratings[4], 5);
}

TEST_F(CountryWindows, TheNextArrowGoesOnFrom98At1SkippingWhatThePlayerDoesNotKnow) {
  ASSERT_TRUE(loaded_);
  // Among these four countries just the player's and 3 can be shown, so each walk below has a
  // single right answer.
  ASSERT_NE(CountryWithCapital(kPlayer, true), nullptr);
  ASSERT_NE(CountryWithCapital(2, false), nullptr);  // capital undiscovered
  ASSERT_NE(CountryWithCapital(3, true), nullptr);
  ASSERT_NE(CountryWithCapital(95, true), nullptr);  // not a real country
  // 4 to 94 and 96 to 98 do not exist.
  EXPECT_EQ(NextShownCountry(98, 1, kPlayer), kPlayer);
  // Going up passes 2, whose capital is unknown, and lands on 3.
  EXPECT_EQ(NextShownCountry(kPlayer, 1, kPlayer), 3u);
  EXPECT_EQ(NextShownCountry(3, 1, kPlayer), kPlayer);
  // Going down wraps around to 98 and descends past 95, which is no real country, until it meets
  // 3.
  EXPECT_EQ(NextShownCountry(kPlayer, -1, kPlayer), 3u);
  // Through the window: the arrow at its place below the stars.
  auto& window = Open<CCountryWindow>(kWindowCountry);
  EXPECT_EQ(window.ShownCountry(), kPlayer);
  CPictureButton& next = window.NextArrow();
  // The click point comes from the arrow's own place and size, so the test does not depend on
  // fixed coordinates.
  Click(window, next.x + next.GetWidth() / 2, next.y + next.GetHeight() / 2);
  EXPECT_EQ(window.ShownCountry(), 3u);
  CPictureButton& previous = window.PreviousArrow();
  Click(window, previous.x + previous.GetWidth() / 2, previous.y + previous.GetHeight() / 2);
  EXPECT_EQ(window.ShownCountry(), kPlayer);
}

TEST_F(CountryWindows, TheArrowsStopAfterOneTurnWhenNoCountryQualifies) {
  ASSERT_TRUE(loaded_);
  // Not even the player's own country qualifies here, so a walk without a limit of one turn would
  // not end.
  ASSERT_NE(CountryWithCapital(kPlayer, false), nullptr);
  EXPECT_EQ(NextShownCountry(kPlayer, 1, kPlayer), kPlayer);
  EXPECT_EQ(NextShownCountry(kPlayer, -1, kPlayer), kPlayer);
  // When nothing qualifies the start comes back as it was given, even 98, for which no country
  // exists.
  EXPECT_EQ(NextShownCountry(98, 1, kPlayer), 98u);
}

TEST_F(CountryWindows, StandingAndScoreFollowTheGameType) {
  ASSERT_TRUE(loaded_);
  CCountry* b = CountryWithCapital(2, true);
  CCountry* c = CountryWithCapital(3, true);
  ASSERT_TRUE(b && c);
  // The player's 12.75 points stand behind 40 and 30, hence "#3". The score is cut off and not
  // rounded, so 12.75 shows as "12" and the 77.9 percent below as "77".
  ui_->victoryPoints = 12.75f;
  b->victoryPoints = 40.0f;
  c->victoryPoints = 30.0f;
  ui_->missionPercentage = 77.9f;
  auto& window = Open<CCountryWindow>(kWindowCountry);
  EXPECT_EQ(window.StandingText(), "#3");
  EXPECT_TRUE(window.StandingIsLarge());
  EXPECT_EQ(window.ScoreText(), "12");
  // The type changes while the window is open, so SetCountry is called again with the same country
  // to get texts for the new type. The other two countries were given victory points but no
  // mission percentage, which puts the player first.
  SetGameType(3);
  window.SetCountry(kPlayer);
  EXPECT_EQ(window.ScoreText(), "77\\%");  // the font shows "\%" as a percent sign
  EXPECT_EQ(window.StandingText(), "#1");
  SetGameType(2);
  ui_->ownedProvinces.AddTail(IntToListValue(5));
  ui_->ownedProvinces.AddTail(IntToListValue(6));
  // Two provinces are owned but the counter says 3, so the expected "3" can come only from the
  // counter.
  ui_->provinceCounter = 3;  // won in the game, whatever it owns
  window.SetCountry(kPlayer);
  EXPECT_EQ(window.ScoreText(), "3");
  EXPECT_EQ(window.StandingText(), "#1");
}

TEST_F(CountryWindows, ARowsTooltipNamesTheCountryAndTheWordOfItsStarsAndBelowTheRowsNothing) {
  ASSERT_TRUE(loaded_);
  // A stability of 3 gives five stars, which is the word COWEXCELLENT expected for the first row.
  ui_->SetStability(3);
  auto& window = Open<CCountryWindow>(kWindowCountry);
  const char* text = window.OnRolloverInstant(window.x + 40, window.y + 235);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), FormatKey("COWROLL0", {ui_->GetName(), KeyText("COWEXCELLENT")}));
  // The rows start 231 below the window's top and are 14 high. This point is 231 + 70 + 3 = 304,
  // three pixels into row 5. The word is taken from the stars the window shows, so the check does
  // not depend on the naval rating of the sample world.
  const char* naval = window.OnRolloverInstant(window.x + 40, window.y + 231 + 5 * 14 + 3);
  ASSERT_NE(naval, nullptr);
  EXPECT_EQ(std::string(naval), FormatKey("COWROLL5", {ui_->GetName(), KeyText(StarWordKey(window.ratings[5]))}));
  // Six rows of 14 end at 231 + 84 = 315, which makes 315 the first line below them.
  for (i32 dy = 315; dy <= 318; ++dy) EXPECT_EQ(window.OnRolloverInstant(window.x + 40, window.y + dy), nullptr) << dy;
  // No ruler: nothing to tell of his events.
  EXPECT_EQ(window.OnRolloverInstant(window.x + 5, window.y + 150), nullptr);
}

TEST_F(CountryWindows, StarWordsByCount) {
  // Indexed by the number of stars. A count of 0 shares its word with 1, so six entries cover 0 to
  // 5.
  const char* kWords[] = {"COWVERYWEAK", "COWVERYWEAK", "COWWEAK", "COWNORMAL", "COWGOOD", "COWEXCELLENT"};
  for (i32 stars = 0; stars <= 5; ++stars) EXPECT_STREQ(StarWordKey(stars), kWords[stars]) << stars;
}

TEST_F(CountryWindows, TheReligionPictureOpensTheReligionWindowAndBackTheEmptyOne) {
  ASSERT_TRUE(loaded_);
  auto& window = Open<CCountryWindow>(kWindowCountry);
  CSurfaceImage& icon = window.ReligionIcon();
  Click(window, icon.x + 2, icon.y + 2);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowReligion);
  // The click on the picture has put the religion window in this one's place, so the country
  // window is opened again before its back button is tried.
  auto& again = Open<CCountryWindow>(kWindowCountry);
  CButton& back = again.BackButton();
  Click(again, back.x + back.GetWidth() / 2, back.y + back.GetHeight() / 2);
  EXPECT_NE(ui_->GetOpenWindowId(), kWindowCountry);
}

TEST_F(CountryWindows, ViewCountryOfTheMenuShowsThatCountry) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(CountryWithCapital(3, true), nullptr);
  ShowCountryWindow(*ui_, 3);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowCountry);
  EXPECT_EQ(dynamic_cast<CCountryWindow*>(ui_->GetWindow(kWindowCountry))->ShownCountry(), 3u);
  // The hook is checked before it is called below, since a call through an empty one would end the
  // whole test run.
  ASSERT_NE(GetMenuHooks().setCountryWindowCountry, nullptr);
  // ShowCountryWindow opens the window and picks the country in one step. The hook is given a
  // window that is already open, so the window is shown first.
  ui_->ShowWindow(kWindowCountry);
  GetMenuHooks().setCountryWindowCountry(*ui_, 3);
  EXPECT_EQ(dynamic_cast<CCountryWindow*>(ui_->GetWindow(kWindowCountry))->ShownCountry(), 3u);
}

// --- the event information window ---------------------------------------------------------

// Events of the fixture: {7, n} for n below 100 with a name, a text and
// n % 3 choices; 99 cannot be found.
bool gFixtureEventGone = false;

// The lookup that the event tests plug in. It goes by the entry's number alone: 4 has one choice,
// 5 has two and 6 has none. Returning false means that the event cannot be found, which leaves it
// out of the list or takes its panel away.
bool DescribeFixture(const CCountry&, const CDatedId& entry, CArchivedEventView& out) {
  if (entry.id.id == 99 || gFixtureEventGone) return false;
  out = {};
  out.name = "Event " + std::to_string(entry.id.id);
  out.description = "What befell us.";
  out.optionCount = entry.id.id % 3;
  // Both choices are filled in whatever the count, so the window has to go by optionCount and not
  // by the texts. Their ids lie far above the archived numbers and cannot be mistaken for an
  // entry.
  out.options[0] = {"Yes", CObjectId(IdKind::kRegistered, 5000)};
  out.options[1] = {"No", CObjectId(IdKind::kRegistered, 5001)};
  return true;
}

// The country fixture with DescribeFixture as the event lookup. The flag for a vanished event
// lives outside the fixture object and is therefore reset for each test, while the lookup itself
// is put back by the base's TearDown.
class EventWindow : public CountryWindows {
 protected:
  void SetUp() override {
    CountryWindows::SetUp();
    gFixtureEventGone = false;
    GetEventInfoLookup().describe = &DescribeFixture;
  }
  // Negative days lie in the past, 0 is today and positive days are still to come. The id's kind
  // is the one under which the game's events are registered.
  void Archive(i32 daysFromToday, u32 id) {
    CGameDate date = CurrentGameDate();
    date.AddDays(daysFromToday);
    ui_->ArchiveGameEvent(date, CObjectId(IdKind::kRegistered, id));
  }
  void PickLine(CEventInfoWindow& window, i32 line) {
    CScrollBox& list = *window.EventList();
    Click(window, list.x + 10, list.y + line * list.Line(0)->GetHeight() + 3);
  }
};

TEST_F(EventWindow, OnlyFiredEventsThatCanBeFoundAreListedAndNoneShowsNoPanel) {
  ASSERT_TRUE(loaded_);
  auto& empty = Open<CEventInfoWindow>(kWindowEventInfo);
  EXPECT_EQ(empty.EventList()->LineCount(), 0);
  EXPECT_FALSE(empty.PanelShown());
  Archive(-30, 4);
  Archive(0, 5);
  Archive(10, 6);   // not yet
  Archive(-2, 99);  // gone
  // Of the four entries 4 and 5 remain: an event dated today already counts as fired. The window
  // is opened again so that its list is built from the archive as it stands now.
  auto& window = Open<CEventInfoWindow>(kWindowEventInfo);
  ASSERT_EQ(window.EventList()->LineCount(), 2);
  EXPECT_FALSE(window.PanelShown());
}

TEST_F(EventWindow, APickedLineShowsItsPanelBesideTheWindowWithOneChoiceAtTheLowerRight) {
  ASSERT_TRUE(loaded_);
  Archive(-3, 4);  // one choice
  auto& window = Open<CEventInfoWindow>(kWindowEventInfo);
  PickLine(window, 0);
  ASSERT_TRUE(window.PanelShown());
  EXPECT_EQ(window.ShownEvent().name, "Event 4");
  // The side panel belongs to the interface and not to the window. It starts exactly at the
  // window's right edge and at the same height.
  const CSurfaceImage& panel = *ui_->SidePanel();
  EXPECT_EQ(panel.x, window.x + window.GetWidth());
  EXPECT_EQ(panel.y, window.y);
  ASSERT_NE(window.FirstOption(), nullptr);
  EXPECT_EQ(window.SecondOption(), nullptr);
  CButton& first = *window.FirstOption();
  // The button's right and lower edges meet those of the panel, which is measured here with the
  // window's own width and height.
  EXPECT_EQ(first.x + first.GetWidth(), panel.x + window.GetWidth());
  EXPECT_EQ(first.y + first.GetHeight(), panel.y + window.GetHeight());
}

TEST_F(EventWindow, AChoiceAsksTheHostToExecuteItsEvent) {
  ASSERT_TRUE(loaded_);
  // The two events that the choices name exist for the whole test, so their ids can be resolved
  // when the button is clicked.
  CGameEvent yes(5000);
  CGameEvent no(5001);
  Archive(-3, 5);  // two choices
  auto& window = Open<CEventInfoWindow>(kWindowEventInfo);
  PickLine(window, 0);
  ASSERT_NE(window.SecondOption(), nullptr);
  CButton& second = *window.SecondOption();
  EXPECT_EQ(second.x, ui_->SidePanel()->x);
  // Cleared after the line was picked, so that just the requests of the click itself are counted.
  GetScheduler().Clear();
  Click(window, second.x + second.GetWidth() / 2, second.y + second.GetHeight() / 2);
  const auto sent = SentOfType(CQZEVT_EXECUTE_EVENT);
  ASSERT_EQ(sent.size(), 1u);
  // The second button must ask for the second choice's event, 5001, and name the player's country
  // as the one it befalls.
  EXPECT_EQ(BodyOf<CExecuteEventBody>(*sent[0])->event, CObjectId(IdKind::kRegistered, 5001));
  EXPECT_EQ(BodyOf<CExecuteEventBody>(*sent[0])->country, CObjectId(IdKind::kCountry, kPlayer));
}

TEST_F(EventWindow, APickedEventThatHasGoneRemovesThePanel) {
  ASSERT_TRUE(loaded_);
  Archive(-3, 4);
  auto& window = Open<CEventInfoWindow>(kWindowEventInfo);
  PickLine(window, 0);
  ASSERT_TRUE(window.PanelShown());
  // The line is already in the list when the event vanishes, so the second pick finds no
  // description for a line that can still be clicked.
  gFixtureEventGone = true;
  PickLine(window, 0);
  EXPECT_FALSE(window.PanelShown());
  // The panel is hidden by moving it off the left of the screen. The image itself stays, so it can
  // still be asked for its place.
  EXPECT_LT(ui_->SidePanel()->x, 0);
}

TEST_F(EventWindow, TheGamesEventsAreFoundByTheirIdsAndRecordsByTheirPlace) {
  ASSERT_TRUE(loaded_);
  // Drops DescribeFixture, so that the entries are looked up among the game's own events.
  GetEventInfoLookup() = {};
  CGameEvent plague(13);
  ASSERT_NE(ReceiverRegistry(), nullptr);
  EXPECT_EQ(plague.GetId(), CObjectId(IdKind::kRegistered, 13));
  ASSERT_NE(FindReceiver(plague.GetId()), nullptr);
  // The cast gives the address of the event's CNamedObject part, which need not be the address of
  // the whole object.
  EXPECT_EQ(FindReceiver(plague.GetId())->GetOwner(), static_cast<CNamedObject*>(&plague));
  CArchivedEventView view;
  EXPECT_TRUE(DescribeArchivedEvent(*ui_, {CurrentGameDate(), CObjectId(IdKind::kRegistered, 13)}, view));
  EXPECT_EQ(view.name, KeyText("EVENTNAME13"));
  EXPECT_EQ(view.optionCount, 0u);
  // No event with the number 14 was made, so its id resolves to nothing.
  EXPECT_FALSE(DescribeArchivedEvent(*ui_, {CurrentGameDate(), CObjectId(IdKind::kRegistered, 14)}, view));
  // No record file is loaded here: a record's id finds nothing.
  EXPECT_FALSE(DescribeArchivedEvent(*ui_, {CurrentGameDate(), RecordEventId(0)}, view));
  // The archive keeps the text read for this session.
  ArchiveEvent(*ui_, plague.GetId(), "The plague has come to our cities.");
  ASSERT_FALSE(ui_->archivedGameEvents.empty());
  // The new entry stands at the end of the archive, and its description is the text handed over
  // above instead of the one from the text table.
  EXPECT_TRUE(DescribeArchivedEvent(*ui_, ui_->archivedGameEvents.back(), view));
  EXPECT_EQ(view.description, "The plague has come to our cities.");
  ForgetArchivedEventTexts();
  EXPECT_TRUE(DescribeArchivedEvent(*ui_, ui_->archivedGameEvents.back(), view));
  // Forgetting the texts leaves the entry itself in place. Its description falls back to the
  // event's history text, here key EVENTHIST13.
  EXPECT_EQ(view.description, KeyText("EVENTHIST13"));
  // A future entry counts once its event has happened in this game.
  CGameDate later = CurrentGameDate();
  later.AddDays(40);
  EXPECT_FALSE(ArchivedEventHasFired({later, plague.GetId()}, CurrentGameDate()));
  // The date still lies 40 days ahead. The event's own mark is enough to make the entry count.
  plague.fired = 1;
  EXPECT_TRUE(ArchivedEventHasFired({later, plague.GetId()}, CurrentGameDate()));
}

// The game's own event objects carry the choices the window shows; a
// choice asks for its event with a number from the interface's stream, and
// the game's stream, which every machine shares, is left alone.
TEST_F(EventWindow, AGameEventsChoicesShowAndAChoiceLeavesTheGamesStreamAlone) {
  ASSERT_TRUE(loaded_);
  // Without DescribeFixture the window reads the choices from the event objects themselves.
  GetEventInfoLookup() = {};
  CGameEvent council(30);
  CGameEvent windfall(46);
  CGameEvent nothing(47);
  // A choice holds the id of the event it leads to and not the object, so all three events have to
  // live until the click is done.
  council.options[0] = {"Take the gold", windfall.GetId()};
  council.options[1] = {"Refuse it", nothing.GetId()};
  council.optionCount = 2;
  Archive(-3, 30);
  auto& window = Open<CEventInfoWindow>(kWindowEventInfo);
  ASSERT_EQ(window.EventList()->LineCount(), 1);
  PickLine(window, 0);
  ASSERT_TRUE(window.PanelShown());
  EXPECT_EQ(window.ShownEvent().name, KeyText("EVENTNAME30"));
  ASSERT_EQ(window.ShownEvent().optionCount, 2u);
  EXPECT_EQ(window.ShownEvent().options[0].text, "Take the gold");
  ASSERT_NE(window.FirstOption(), nullptr);
  ASSERT_NE(window.SecondOption(), nullptr);
  // For looking at: the window with its panel and both choices.
  Dump("event-window-choices");
  // Nothing here is checked, and without a screen image it is skipped. The panel is drawn before
  // the window because the window's choice buttons lie on it.
  if (CImage* screen = GetScreenImage()) {
    ui_->SidePanel()->Draw(0);
    window.Draw(0);
    WriteFramePng(FrameDumpDir() / "event-window-choices.png", reinterpret_cast<const u16*>(screen->pixels),
                  screen->width, screen->height, screen->rowStride);
  }
  CButton& first = *window.FirstOption();
  const u32 gameStream = SimRand().State();
  // A copy of the interface's generator tells the next number without using it up. It has to be
  // taken right before the click, since any roll in between would shift the expected number.
  GameRand interface = ui_->InterfaceRand();
  const u32 expected = static_cast<u32>(interface.Next());
  GetScheduler().Clear();
  Click(window, first.x + first.GetWidth() / 2, first.y + first.GetHeight() / 2);
  const auto sent = SentOfType(CQZEVT_EXECUTE_EVENT);
  ASSERT_EQ(sent.size(), 1u);
  const auto* body = BodyOf<CExecuteEventBody>(*sent[0]);
  EXPECT_EQ(sent[0]->GetBody()->receiver, kEventHostId);
  EXPECT_EQ(body->event, windfall.GetId());
  EXPECT_EQ(body->country, CObjectId(IdKind::kCountry, kPlayer));
  EXPECT_EQ(body->random, expected);
  // The shared stream must not have moved at all, because a roll made on one machine alone would
  // set its game apart from the others.
  EXPECT_EQ(SimRand().State(), gameStream);
  // More choices than the panel has buttons: the first two show.
  council.optionCount = 7;
  // Picking the line again makes the window read the event anew, and the seven choices are cut to
  // two.
  PickLine(window, 0);
  EXPECT_EQ(window.ShownEvent().optionCount, 2u);
}

// --- the missions window -------------------------------------------------------------------

class FixtureMission final : public missions::CMission {
 public:
  // The reward is set after SetKindValues, so the values of kind 3 cannot replace it. The id taken
  // first is what the country's lists refer to, and the texts are set here because BuildTexts does
  // nothing.
  FixtureMission(CCountry* country, const char* title, i32 reward) : CMission(country, 3) {
    TakeNewId();
    SetKindValues();
    value_ = reward;
    title_ = title;
    description_ = std::string("The goal of ") + title;
  }
  // The state is whatever the test writes into `status`, running unless changed, so a mission can
  // be failed or completed without a goal in the world.
  u32 Test() const override { return status; }
  void ChooseTarget() override {}
  void BuildTexts() override {}
  u32 status = kMissionRunning;
};

// The country's lists hold mission ids while `owned_` holds the objects. Offers are worth 20
// points and running missions 30, so the points on the panel tell which list a shown mission comes
// from.
class MissionsWindowTest : public CountryWindows {
 protected:
  // The reference stays valid when further missions are added, because the vector moves its
  // pointers and not the missions.
  FixtureMission& Offer(const char* title) {
    owned_.push_back(std::make_unique<FixtureMission>(ui_, title, 20));
    ui_->missions.push_back(owned_.back()->GetId());
    return *owned_.back();
  }
  FixtureMission& Activate(const char* title) {
    owned_.push_back(std::make_unique<FixtureMission>(ui_, title, 30));
    ui_->AddActiveMission(owned_.back()->GetId());
    return *owned_.back();
  }
  // Works like PickLine of the event windows: equal line heights, an unscrolled list and at least
  // one line are needed.
  void Pick(CMissionsWindow& window, CScrollBox& list, i32 line) {
    Click(window, list.x + 10, list.y + line * list.Line(0)->GetHeight() + 3);
  }
  // The country's lists are emptied before the missions go, so no id is left without its object.
  // The missions in turn go before the base releases the id space.
  void TearDown() override {
    ui_->missions.clear();
    ui_->activeMissions = {};
    ui_->activeMissionCount = 0;
    owned_.clear();
    CountryWindows::TearDown();
  }
  std::vector<std::unique_ptr<FixtureMission>> owned_;
};

TEST_F(MissionsWindowTest, MissingAndDecidedOffersAreLeftOut) {
  ASSERT_TRUE(loaded_);
  Offer("Take Calais");
  Offer("Hold Guyenne").status = kMissionFailed;
  // An id that belongs to none of the missions made here. With the failed offer above, one of
  // three offers is left to show.
  ui_->missions.push_back(CObjectId(IdKind::kRunTimeBase, 987654));
  Activate("Marry Burgundy");
  auto& window = Open<CMissionsWindow>(kWindowMissions);
  EXPECT_EQ(window.AvailableList()->LineCount(), 1);
  EXPECT_EQ(window.CurrentList()->LineCount(), 1);
  EXPECT_FALSE(window.PanelShown());
  // The heading stands on the caption's upper line, the lower one empty.
  EXPECT_EQ(ui_->GetCaptionName(), KeyText("HEAD_MIS"));
  EXPECT_EQ(ui_->GetCaptionHeading(), "");
}

TEST_F(MissionsWindowTest, WithThreeRunningAcceptStaysDisabled) {
  ASSERT_TRUE(loaded_);
  Offer("Take Calais");
  Activate("A");
  Activate("B");
  Activate("C");
  auto& window = Open<CMissionsWindow>(kWindowMissions);
  Pick(window, *window.AvailableList(), 0);
  ASSERT_TRUE(window.PanelShown());
  // The button's state is read after one more event has reached the window. Three running missions
  // fill the country's places, so even a picked offer cannot be accepted.
  Send(window, CQZEVT_MOUSEMOVE, 5, 5);
  EXPECT_TRUE(window.AcceptButton().disabled);
}

TEST_F(MissionsWindowTest, PickingACurrentMissionClearsTheOfferedSelectionAndDisablesAccept) {
  ASSERT_TRUE(loaded_);
  Offer("Take Calais");
  Activate("Marry Burgundy");
  auto& window = Open<CMissionsWindow>(kWindowMissions);
  Pick(window, *window.AvailableList(), 0);
  ASSERT_NE(window.AvailableList()->GetClickedLine(), nullptr);
  Send(window, CQZEVT_MOUSEMOVE, 5, 5);
  EXPECT_FALSE(window.AcceptButton().disabled);
  EXPECT_EQ(window.ShownSuccessPoints(), 20);
  Pick(window, *window.CurrentList(), 0);
  // The two lists share one selection: a pick in one clears the other, and the points change from
  // the offer's 20 to the running mission's 30.
  EXPECT_EQ(window.AvailableList()->GetClickedLine(), nullptr);
  EXPECT_EQ(window.ShownSuccessPoints(), 30);
  Send(window, CQZEVT_MOUSEMOVE, 5, 5);
  EXPECT_TRUE(window.AcceptButton().disabled);
}

TEST_F(MissionsWindowTest, AcceptAsksForTheMissionAndReopensWithoutAReroll) {
  ASSERT_TRUE(loaded_);
  const FixtureMission& offered = Offer("Take Calais");
  Offer("Hold Guyenne");
  auto& window = Open<CMissionsWindow>(kWindowMissions);
  // Both offers' rolls would ask for new missions on any other closing.
  ui_->InterfaceRand().Seed(SeedWithRollsBelowSeven(2, 2));
  Pick(window, *window.AvailableList(), 0);
  Send(window, CQZEVT_MOUSEMOVE, 5, 5);
  GetScheduler().Clear();
  CButton& accept = window.AcceptButton();
  Click(window, accept.x + accept.GetWidth() / 2, accept.y + accept.GetHeight() / 2);
  const auto activated = SentOfType(CQZEVT_MISSION_ACTIVATED);
  ASSERT_EQ(activated.size(), 1u);
  EXPECT_EQ(BodyOf<CMissionActivatedBody>(*activated[0])->mission, offered.GetId());
  // With both rolls below seven a re-roll could not pass unseen, so an empty list shows that
  // accepting skips it.
  EXPECT_TRUE(SentOfType(CQZEVT_REQUEST_NEW_MISSION).empty());
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowMissions);
  EXPECT_FALSE(window.PanelShown());
}

TEST_F(MissionsWindowTest, LeavingAsksForANewMissionForEachOpenOfferWhoseRollIsBelowSeven) {
  ASSERT_TRUE(loaded_);
  Offer("Take Calais");
  Offer("Hold Guyenne").status = kMissionCompleted;
  Offer("Settle Ireland");
  // The two open offers take the stream's first two rolls.
  const u32 both = SeedWithRollsBelowSeven(2, 2);
  const u32 none = SeedWithRollsBelowSeven(0, 2);
  // Each round opens, seeds, clears and then leaves, so the rolls and the requests belong to the
  // leaving alone. With `both` the two running offers ask for a new mission each. The completed
  // one asks for none and uses up no roll.
  for (const auto& [seed, expected] : {std::pair{both, 2}, std::pair{none, 0}}) {
    Open<CMissionsWindow>(kWindowMissions);
    ui_->InterfaceRand().Seed(seed);
    GetScheduler().Clear();
    ui_->ShowWindow(kWindowEmpty);
    EXPECT_EQ(static_cast<i32>(SentOfType(CQZEVT_REQUEST_NEW_MISSION).size()), expected) << seed;
  }
}

TEST_F(MissionsWindowTest, CloseOnThePanelRollsTheOffersToo) {
  ASSERT_TRUE(loaded_);
  Offer("Take Calais");
  // One offer means one roll, so a seed whose first roll is below seven is enough to make closing
  // the panel ask.
  const u32 seed = SeedWithRollsBelowSeven(1, 1);
  auto& window = Open<CMissionsWindow>(kWindowMissions);
  Pick(window, *window.AvailableList(), 0);
  ASSERT_TRUE(window.PanelShown());
  ui_->InterfaceRand().Seed(seed);
  GetScheduler().Clear();
  CButton& close = window.CloseButton();
  Click(window, close.x + close.GetWidth() / 2, close.y + close.GetHeight() / 2);
  const auto asked = SentOfType(CQZEVT_REQUEST_NEW_MISSION);
  ASSERT_EQ(asked.size(), 1u);
  // The request names the kind of the offer it is to replace, here the 3 that FixtureMission gives
  // its base class.
  EXPECT_EQ(BodyOf<CRequestMissionBody>(*asked[0])->kind, 3u);
  EXPECT_FALSE(window.PanelShown());
}

TEST_F(MissionsWindowTest, ADeadlineBeforeTheYear1000IsAPeriodFromToday) {
  // The fields are day, month and year. A period of {0, 0, 5} is added to today, so the year
  // becomes 1600 + 5 = 1605 while day and month stay. The year 1612 further down is not below 1000
  // and is shown as it is.
  const CGameDate today{4, 2, 1600};
  const CGameDate fiveYears{0, 0, 5};
  const CGameDate shown = ShownDeadline(fiveYears, today);
  EXPECT_EQ(shown.year, 1605);
  EXPECT_EQ(shown.month, 2);
  EXPECT_EQ(shown.day, 4);
  const CGameDate date{9, 6, 1612};
  EXPECT_EQ(ShownDeadline(date, today).year, 1612);
  EXPECT_EQ(ShownDeadline(date, today).month, 6);
}

// --- the religion window -------------------------------------------------------------------

class ReligionWindowTest : public CountryWindows {
 protected:
  // The store of the event flags is made anew for each test, so no reform that one test lets
  // happen is still there in the next.
  void SetUp() override {
    CountryWindows::SetUp();
    CreateEventFlagStore();
  }
  void TearDown() override {
    DestroyEventFlagStore();
    CountryWindows::TearDown();
  }
  // The attitudes stand in the order of the religion constants, protestant first and pagan last.
  // An empty list sets them all to 0.
  void Faith(u32 religion, std::array<f32, 8> attitudes) {
    ui_->religion.stateReligion = religion;
    ui_->religion.attitude = attitudes;
  }
  // Null means that there was no such request or more than one. The body belongs to the event in
  // the scheduler and is gone once that is cleared.
  const CToleranceBody* SentTolerances() {
    const auto sent = SentOfType(CQZEVT_REQ_CHANGE_TOLERANCE);
    return sent.size() == 1 ? BodyOf<CToleranceBody>(*sent[0]) : nullptr;
  }
  // Adds up the sliders in the group and nothing else, so attitudes without a slider do not count
  // towards the balance.
  static f32 GroupSum(const CSliderGroup& group) {
    f32 sum = 0;
    for (const CSlider* s : group.sliders) sum += s->value;
    return sum;
  }
};

TEST_F(ReligionWindowTest, AChristianSeesOneMuslimSliderAndClosingSendsShiiteAsSunni) {
  ASSERT_TRUE(loaded_);
  //            prot  ref  cref  cath  orth  sunni  shiite  pagan
  Faith(kCatholic, {-4, -4, 6, 10, 2, -6, -9, -3});
  auto& window = Open<CReligionWindow>(kWindowReligion);
  const auto& labels = window.SliderLabels();
  EXPECT_EQ(std::count(labels.begin(), labels.end(), std::string(KeyText("MOSLEM"))), 1);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), std::string(ReligionText(kShiite))), 0);
  const auto& group = window.Group().sliders;
  EXPECT_EQ(std::count(group.begin(), group.end(), &window.Slider(kShiite)), 0);
  EXPECT_EQ(std::count(group.begin(), group.end(), &window.Slider(kCounterReformed)), 0);
  EXPECT_EQ(std::count(group.begin(), group.end(), &window.Slider(kPagan)), 0);
  GetScheduler().Clear();
  ui_->ShowWindow(kWindowEmpty);
  const CToleranceBody* body = SentTolerances();
  ASSERT_NE(body, nullptr);
  // The attitudes differ at first, -9 for shiite and -6 for sunni, so equal values show that the
  // single Muslim slider stands for both. Counter-reformed and pagan have no slider and go out
  // unchanged as 6 and -3.
  EXPECT_EQ(body->values[kShiite], body->values[kSunni]);
  EXPECT_EQ(body->values[kCounterReformed], 6);
  EXPECT_EQ(body->values[kPagan], -3);
  EXPECT_EQ(body->values[kCatholic], 10);
}

TEST_F(ReligionWindowTest, AMuslimSeesNoReformedSliderAndClosingSendsReformedAsProtestant) {
  ASSERT_TRUE(loaded_);
  // The flags are set before the window is opened, so it is built with them in place.
  for (u32 flag = 1; flag <= 2; ++flag) EventFlagStore()->SetRawFlag(flag, true);
  Faith(kSunni, {-5, -8, -2, -2, -1, 10, 4, -4});
  auto& window = Open<CReligionWindow>(kWindowReligion);
  const auto& group = window.Group().sliders;
  EXPECT_EQ(std::count(group.begin(), group.end(), &window.Slider(kReformed)), 0);
  EXPECT_EQ(std::count(group.begin(), group.end(), &window.Slider(kProtestant)), 1);
  EXPECT_EQ(std::count(group.begin(), group.end(), &window.Slider(kShiite)), 1);
  const auto& labels = window.SliderLabels();
  EXPECT_EQ(std::count(labels.begin(), labels.end(), std::string(KeyText("MOSLEM"))), 0);
  GetScheduler().Clear();
  ui_->ShowWindow(kWindowEmpty);
  const CToleranceBody* body = SentTolerances();
  ASSERT_NE(body, nullptr);
  // Reformed started at -8 and protestant at -5, so they can be equal only if the one takes over
  // the other's value.
  EXPECT_EQ(body->values[kReformed], body->values[kProtestant]);
  EXPECT_EQ(body->values[kPagan], -4);
}

TEST_F(ReligionWindowTest, UnbalancedTolerancesSumToNothingAfterTheFirstEvent) {
  ASSERT_TRUE(loaded_);
  Faith(kCatholic, {0, 0, 0, 10, 3, -2, -2, 0});
  auto& window = Open<CReligionWindow>(kWindowReligion);
  // The sliders start at 10 + 3 - 2 = 11. The shiite -2 has no slider for a catholic and is not
  // part of the sum.
  EXPECT_GT(GroupSum(window.Group()), 1.0f);
  Send(window, CQZEVT_MOUSEMOVE, 700, 500);
  // The first event balances the group. A small margin is left because the values are floats.
  EXPECT_NEAR(GroupSum(window.Group()), 0.0f, 1e-4f);
}

TEST_F(ReligionWindowTest, TheOwnReligionKeepsConvertDisabledAnotherAsksAndOKConverts) {
  ASSERT_TRUE(loaded_);
  // The Reformation has come: a catholic may turn protestant.
  EventFlagStore()->SetRawFlag(1, true);
  Faith(kCatholic, {});
  const u32 other = kProtestant;
  ASSERT_TRUE(ui_->CanConvertTo(other));
  auto& window = Open<CReligionWindow>(kWindowReligion);
  Send(window, CQZEVT_MOUSEMOVE, 700, 500);
  EXPECT_TRUE(window.ConvertButton().disabled);
  // The first choice below the state religion's, at (22, 51).
  ASSERT_EQ(window.Choices().GetCount(), 2);
  const CRadioButton& radio = *window.Choices().buttons[1];
  EXPECT_EQ(radio.x, window.x + 22);
  EXPECT_EQ(radio.y, window.y + 51);
  Click(window, radio.x + radio.GetWidth() / 2, radio.y + radio.GetHeight() / 2);
  EXPECT_EQ(window.Choices().selectedId, other);
  Send(window, CQZEVT_MOUSEMOVE, 700, 500);
  EXPECT_FALSE(window.ConvertButton().disabled);
  CButton& convert = window.ConvertButton();
  Click(window, convert.x + convert.GetWidth() / 2, convert.y + convert.GetHeight() / 2);
  // The click sends nothing yet. It opens the confirmation and keeps the chosen religion in
  // `pending`, and the request leaves once the action is confirmed.
  ASSERT_NE(ui_->GetConfirmDialog(), nullptr);
  EXPECT_EQ(ui_->pending.religion, other);
  GetScheduler().Clear();
  ui_->ExecuteConfirmedAction(4);
  const auto sent = SentOfType(CQZEVT_REQ_CHANGE_RELIGION);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(BodyOf<CTwoWordBody>(*sent[0])->second, other);
  EXPECT_NE(ui_->GetOpenWindowId(), kWindowReligion);
}

TEST_F(ReligionWindowTest, AChangeOfReligionWhileOpenSendsNoTolerances) {
  ASSERT_TRUE(loaded_);
  Faith(kCatholic, {});
  Open<CReligionWindow>(kWindowReligion);
  // The sliders were laid out for the catholic faith. After the change their values no longer fit
  // the country, so closing must not send them.
  ui_->religion.stateReligion = kOrthodox;
  GetScheduler().Clear();
  ui_->ShowWindow(kWindowEmpty);
  EXPECT_TRUE(SentOfType(CQZEVT_REQ_CHANGE_TOLERANCE).empty());
}

TEST_F(ReligionWindowTest, OnceTheFourReformsHaveComeNoNextEventIsShown) {
  ASSERT_TRUE(loaded_);
  Faith(kCatholic, {});
  auto& window = Open<CReligionWindow>(kWindowReligion);
  EXPECT_TRUE(window.ShowsNextEvent());
  for (u32 flag = 1; flag <= 3; ++flag) EventFlagStore()->SetRawFlag(flag, true);
  // The same window is asked without any event in between, so the answer follows the flags
  // directly. Three of the four are not enough to end it.
  EXPECT_TRUE(window.ShowsNextEvent());
  EventFlagStore()->SetRawFlag(4, true);
  EXPECT_FALSE(window.ShowsNextEvent());
}

// The first argument is the religion of the slider and the second the state religion.
TEST_F(ReligionWindowTest, ToleranceSlidersByFaith) {
  EXPECT_TRUE(HasToleranceSlider(kCatholic, kCatholic));
  EXPECT_FALSE(HasToleranceSlider(kShiite, kCatholic));
  EXPECT_FALSE(HasToleranceSlider(kPagan, kCatholic));
  EXPECT_FALSE(HasToleranceSlider(kCounterReformed, kCatholic));
  EXPECT_TRUE(HasToleranceSlider(kSunni, kCatholic));
  EXPECT_TRUE(HasToleranceSlider(kShiite, kSunni));
  EXPECT_TRUE(HasToleranceSlider(kPagan, kPagan));
  // Each value is its place plus one, so a result tells where it came from: 6 is the sunni place,
  // 1 the protestant one, and 7 is shiite keeping its own.
  const std::array<f32, 8> values{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(TolerancesToSend(values, kCatholic)[kShiite], 6.0f);
  EXPECT_EQ(TolerancesToSend(values, kShiite)[kReformed], 1.0f);
  EXPECT_EQ(TolerancesToSend(values, kShiite)[kShiite], 7.0f);
}

}  // namespace
}  // namespace qz::test

// The army and navy windows in the main interface over the sample world:
// the strip's figures, the single and stack views, the other units' row and
// its arrows, the bar's commands and the requests they post, the
// reorganisation view's transfers, the clean-up on closing and unloading.
// The interface plays a client here, so that what it asks of the host
// leaves as packets or waits in the queue where the tests read it.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "UnitWindowsFixture.h"
#include "core/events/EventTypes.h"
#include "country/rulers/Leader.h"
#include "windows/units/ArmyWindow.h"
#include "windows/units/NavyWindow.h"

namespace qz::test {
namespace {

// The unit's arms go in as infantry, cavalry and guns, and the three texts come back in the same
// order. The dot groups thousands, so 999 cavalry has none.
TEST_F(UnitWindows, OneArmyShowsItsArmsInThousandsAndItsRegiments) {
  ASSERT_TRUE(loaded_);
  CLandUnit* army = Army(home_, 12500, 999, 20);
  auto& window = OpenOn<CArmyWindow>({army});
  EXPECT_EQ(window.GetView(), CUnitWindow::kSingleView);
  ASSERT_NE(window.MainStrip(), nullptr);
  EXPECT_EQ(window.MainStrip()->CountTexts(), (std::array<std::string, 3>{"12.500", "999", "20"}));
  // 13 + 1 regiments of men and 2 of guns.
  EXPECT_EQ(window.MainStrip()->WeightText(), "16");
  // A fifth of a gun still weighs a whole regiment. Each arm is taken up to the next regiment, so
  // 0.2 guns gives 1, just as 12500 men give 13.
  CLandUnit* guns = Army(home_, 0, 0, 0.2f);
  EXPECT_EQ(OpenOn<CArmyWindow>({guns}).MainStrip()->WeightText(), "1");
  // A round thousand is the smallest figure that takes the dot. The caption is read after three
  // openings in a row and must name the unit selected last.
  CLandUnit* thousand = Army(home_, 1000);
  EXPECT_EQ(OpenOn<CArmyWindow>({thousand}).MainStrip()->CountTexts()[0], "1.000");
  EXPECT_EQ(ui_->GetCaptionName(), thousand->GetName());
}

// For a fleet the weight text is load over room, not regiments. The load is counted in thousands
// of men taken up, so 2500 men aboard show as 3 of 8.
TEST_F(UnitWindows, AFleetOfThreeOneAndTwoHasRoomForEight) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CNavalUnit* fleet = Fleet(sea_, 3, 1, 2);
  auto& window = OpenOn<CNavyWindow>({fleet});
  EXPECT_EQ(window.MainStrip()->CountTexts(), (std::array<std::string, 3>{"3", "1", "2"}));
  EXPECT_EQ(window.MainStrip()->WeightText(), "0/8");
  // No event or new opening comes between boarding and the second reading, so the strip has to
  // work its text out from the fleet as it stands when asked.
  Aboard(*fleet, 2500);
  EXPECT_EQ(window.MainStrip()->WeightText(), "3/8");
}

TEST_F(UnitWindows, MenAreCountedInThousandsAsTheyStandFromAThousandWholeMenOn) {
  ASSERT_TRUE(loaded_);
  struct Case {
    f32 infantry;
    f32 cavalry;
    std::array<std::string, 3> shown;
  } cases[] = {
      {999, 1000, {"999", "1.000", "0"}},
      {12500, 0, {"12.500", "0", "0"}},
      // Fractions of a man are shown as they stand, not taken up first.
      {1500.4f, 2000.6f, {"1.500", "2.001", "0"}},
  };
  // The strip rounds to the nearest man: 1500.4 becomes 1.500 and 2000.6 becomes 2.001. The
  // rollover of a row takes fractions up instead, so the two must not share one rounding.
  for (const Case& c : cases) {
    CLandUnit* army = Army(home_, c.infantry, c.cavalry);
    EXPECT_EQ(OpenOn<CArmyWindow>({army}).MainStrip()->CountTexts(), c.shown) << c.infantry;
  }
}

// The picture depends on where the fleet is and on the province's storm value. In port it is frame
// 0, beside land 1 when calm and 3 in a storm, and on calm open sea 2.
TEST_F(UnitWindows, AFleetsAttritionPictureFollowsItsWaters) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  u32 open = 0;
  // The search stops at the first sea province without land beside it. Ids start at 1, so that 0
  // can mean none was found, which the later assertion relies on.
  for (u32 id = 1; id < kProvinceCount && open == 0; ++id) {
    if (IsMapProvince(id) && GetProvince(id).IsSea() && !GetProvince(id).IsSeaNextToLand()) open = id;
  }
  // The frames expected for the fleet off shore hold only if this sea touches land, so a world
  // where it does not stops the test here.
  ASSERT_TRUE(GetProvince(sea_).IsSeaNextToLand());
  CNavalUnit* inPort = Fleet(home_, 2);
  CNavalUnit* offShore = Fleet(sea_, 2);
  EXPECT_EQ(AttritionFrame(*inPort), 0);
  CProvince& shore = Use(sea_);
  // The old storm value is kept and written back, as the test changes the province itself. The
  // checks in between are EXPECTs, which do not return, so a failed one cannot skip the restoring.
  const u8 storm = shore.storm;
  shore.storm = 0;
  EXPECT_EQ(AttritionFrame(*offShore), 1);
  shore.storm = 1;
  EXPECT_EQ(AttritionFrame(*offShore), 3);
  shore.storm = storm;
  // Open sea, out of sight of land.
  ASSERT_NE(open, 0u);
  CProvince& far = Use(open);
  CNavalUnit* farOut = Fleet(open, 2);
  const u8 openStorm = far.storm;
  far.storm = 0;
  EXPECT_EQ(AttritionFrame(*farOut), 2);
  far.storm = openStorm;
  // The fleet is taken off the open sea's list by hand, so that the list keeps no pointer to a
  // unit that lives only as long as the test.
  far.units->Remove(farOut);
}

// With several units selected the main strip shows their sums: 1000 and 2000 men make 3.000. The
// weight of 5 is three regiments of infantry, one of cavalry for the 500 and one for the 10 guns.
TEST_F(UnitWindows, TwoArmiesShowTheStackAndSpreadOverTwoProvincesHideMergeAndReorganise) {
  ASSERT_TRUE(loaded_);
  CLandUnit* a = Army(home_, 1000, 500);
  CLandUnit* b = Army(home_, 2000, 0, 10);
  auto& window = OpenOn<CArmyWindow>({a, b});
  EXPECT_EQ(window.GetView(), CUnitWindow::kStackView);
  EXPECT_EQ(window.Heading(), "2 armies");
  EXPECT_EQ(window.MainStrip()->CountTexts(), (std::array<std::string, 3>{"3.000", "500", "10"}));
  EXPECT_EQ(window.MainStrip()->WeightText(), "5");
  Touch(window);
  EXPECT_TRUE(Shown(CUnitWindow::kMerge));
  EXPECT_TRUE(Shown(CUnitWindow::kReorganise));
  EXPECT_FALSE(Bar(CUnitWindow::kMerge).disabled);
  EXPECT_FALSE(Shown(CUnitWindow::kSplit));
  EXPECT_FALSE(Shown(CUnitWindow::kDetach));
  // Moving an army by hand takes all three steps, because the province's list and the army's own
  // province id must agree. The selection itself is not changed, and the window learns of the move
  // only at the next event.
  GetProvince(home_).units->Remove(b);
  b->provinceId = next_;
  GetProvince(next_).units->AddTail(b);
  Touch(window);
  EXPECT_FALSE(Shown(CUnitWindow::kMerge));
  EXPECT_FALSE(Shown(CUnitWindow::kReorganise));
}

// The main army is left out of the rows, so six others fill exactly two pages. The right arrow
// moves the start from 0 to 3, and the left one takes it back only to 2, which gives others 2, 3
// and 4.
TEST_F(UnitWindows, ThreeRowsPageForwardByThreeAndBackByOne) {
  ASSERT_TRUE(loaded_);
  CLandUnit* main = Army(home_, 5000);
  std::vector<CLandUnit*> others;
  // The sizes all differ, but the rows are expected in the order in which the armies were made,
  // not by size.
  for (int i = 0; i < 6; ++i) others.push_back(Army(home_, 1000.0f + 100.0f * i));
  auto& window = OpenOn<CArmyWindow>({main});
  Touch(window);
  // The lambda reads the rows anew at each call, so the same helper serves before and after each
  // press.
  const auto rows = [&window] {
    std::vector<CUnit*> shown;
    for (i32 i = 0; i < CUnitWindow::kRows; ++i) shown.push_back(window.Row(i).GetUnit());
    return shown;
  };
  EXPECT_EQ(rows(), (std::vector<CUnit*>{others[0], others[1], others[2]}));
  EXPECT_FALSE(window.ArrowButton(CUnitWindow::kListRight).disabled);
  EXPECT_TRUE(window.ArrowButton(CUnitWindow::kListLeft).disabled);
  Press(window, window.ArrowButton(CUnitWindow::kListRight));
  EXPECT_EQ(rows(), (std::vector<CUnit*>{others[3], others[4], others[5]}));
  Touch(window);
  // With the start at 3 the last row holds the sixth army and nothing follows it, so the right
  // arrow has to be disabled after the next event.
  EXPECT_TRUE(window.ArrowButton(CUnitWindow::kListRight).disabled);
  Press(window, window.ArrowButton(CUnitWindow::kListLeft));
  EXPECT_EQ(rows(), (std::vector<CUnit*>{others[2], others[3], others[4]}));
}

// Four others stand beside the main army. A step of three would start at the fourth and fill one
// row only, so the list goes back to its head and the press shows the same three rows again.
TEST_F(UnitWindows, FiveUnitsShowThreeRowsAndAPageTooShortStartsAgainFromTheHead) {
  ASSERT_TRUE(loaded_);
  CLandUnit* main = Army(home_, 5000);
  std::vector<CLandUnit*> others;
  for (int i = 0; i < 4; ++i) others.push_back(Army(home_, 1000));
  auto& window = OpenOn<CArmyWindow>({main});
  Touch(window);
  EXPECT_EQ(window.RowsFilled(), 3);
  EXPECT_EQ(window.Row(0).GetUnit(), others[0]);
  Press(window, window.ArrowButton(CUnitWindow::kListRight));
  EXPECT_EQ(window.RowsFilled(), 3);
  EXPECT_EQ(window.Row(0).GetUnit(), others[0]);
  // A unit alone shows no rows.
  CLandUnit* alone = Army(next_, 1000);
  auto& single = OpenOn<CArmyWindow>({alone});
  Touch(single);
  EXPECT_EQ(single.RowsFilled(), 0);
}

// Foreign units are listed among the rows beside the player's own, so the click handler has to
// tell them apart. The foreign row's click is handed back as not consumed and leaves the selection
// alone.
TEST_F(UnitWindows, AForeignRowIgnoresAClickAndAnOwnRowTakesTheSelection) {
  ASSERT_TRUE(loaded_);
  CLandUnit* main = Army(home_, 5000);
  CLandUnit* foreign = Army(home_, 3000, 0, 0, &Foreigner());
  CLandUnit* own = Army(home_, 2000);
  auto& window = OpenOn<CArmyWindow>({main});
  Touch(window);
  ASSERT_EQ(window.Row(0).GetUnit(), foreign);
  ASSERT_EQ(window.Row(1).GetUnit(), own);
  const CUnitListRow& row0 = window.Row(0);
  EXPECT_EQ(Click(window, row0.CentreX(), row0.Bottom() - 5), kNotConsumed);
  EXPECT_EQ(ui_->Selection().GetCount(), 1u);
  EXPECT_TRUE(ui_->Selection().Contains(main));
  const CUnitListRow& row1 = window.Row(1);
  // A click on an own row replaces the selection instead of adding to it: the former army drops
  // out, and the window stays open with the clicked army in its main strip.
  Click(window, row1.CentreX(), row1.Bottom() - 5);
  EXPECT_TRUE(ui_->Selection().Contains(own));
  EXPECT_FALSE(ui_->Selection().Contains(main));
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowArmy);
  EXPECT_EQ(window.MainStrip()->GetUnit(), own);
}

TEST_F(UnitWindows, ARowNamesItsUnitWithItsWholeArmsAndTheArmPicturesNameTheirArms) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CLandUnit* main = Army(home_, 5000);
  CLandUnit* other = Army(home_, 2500.5f, 300, 4.2f);
  auto& window = OpenOn<CArmyWindow>({main});
  Touch(window);
  ASSERT_EQ(window.Row(0).GetUnit(), other);
  const CUnitListRow& row = window.Row(0);
  const char* text = window.OnRolloverInstant(row.CentreX(), row.Bottom() - 5);
  // The text must be known not to be null before a std::string is made from it, which is undefined
  // for a null pointer. The later EXPECT_STREQ checks accept null and need no such guard.
  ASSERT_NE(text, nullptr);
  // Arms are taken up to whole numbers here: 2500.5 men become 2501 and 4.2 guns become 5. The
  // figures stand plain, without the dot the strip puts into thousands.
  EXPECT_EQ(std::string(text), std::string(other->GetName()) + " (2501/300/5)");
  // The middle of the picture is worked out from its place and size, so the check goes on working
  // if the window's layout moves.
  const auto centre = [](CSurfaceImage& p) {
    return std::array<i32, 2>{p.x + p.GetWidth() / 2, p.y + p.GetHeight() / 2};
  };
  const char* armyArms[3] = {"ANWINFANTRY", "ANWCAVALRY", "ANWARTILLERY"};
  for (int arm = 0; arm < 3; ++arm) {
    const auto at = centre(window.ArmPicture(arm));
    EXPECT_STREQ(window.OnRolloverInstant(at[0], at[1]), KeyText(armyArms[arm])) << arm;
  }
  CNavalUnit* fleet = Fleet(sea_, 2);
  auto& navy = OpenOn<CNavyWindow>({fleet});
  Touch(navy);
  const char* navyArms[3] = {"ANWWARSHIPS", "ANWGALLEYS", "ANWTRANSPORTS"};
  for (int arm = 0; arm < 3; ++arm) {
    const auto at = centre(navy.ArmPicture(arm));
    EXPECT_STREQ(navy.OnRolloverInstant(at[0], at[1]), KeyText(navyArms[arm])) << arm;
  }
}

TEST_F(UnitWindows, TheNativesButtonFollowsTheArmysOwnProvinceAndAsksTheHost) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CProvince& home = Use(home_);
  // The province's own count is kept for the last line of the test. Only EXPECTs come in between,
  // so a failed check still reaches the restoring.
  const i32 natives = home.natives;
  home.natives = 0;
  CLandUnit* army = Army(home_, 3000);
  auto& window = OpenOn<CArmyWindow>({army});
  Touch(window);
  EXPECT_TRUE(Bar(CArmyWindow::kAttackNatives).disabled);
  // The disabled state is read after an event, but visibility and place only after a draw. Keep
  // the draw ahead of those checks when adding cases.
  window.Draw(0);
  EXPECT_FALSE(Shown(CArmyWindow::kAttackNatives));
  // The button keeps the window as its listener even while it is hidden.
  EXPECT_EQ(Bar(CArmyWindow::kAttackNatives).listener, &window);

  home.natives = 3;
  Touch(window);
  EXPECT_FALSE(Bar(CArmyWindow::kAttackNatives).disabled);
  window.Draw(0);
  CInterfaceButton& button = Bar(CArmyWindow::kAttackNatives);
  EXPECT_EQ(button.x + button.GetWidth() / 2, window.x + 112);
  EXPECT_EQ(button.y, window.y + 299);
  GetScheduler().Clear();
  window.OnButton(CArmyWindow::kAttackNatives);
  std::vector<u32> asked;
  // The request may still wait in the scheduler or already stand among the outgoing packets, so
  // both are searched. Comparing the whole list also shows that it was asked once only, with the
  // province's id as its value.
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    if (event.GetType() == CQZEVT_REQUEST_NATIVE_ATTACK) asked.push_back(BodyOf<CSimpleBody>(event)->value);
  });
  for (const auto& packet : GetScheduler().OutgoingPackets()) {
    if (packet->GetType() == CQZEVT_REQUEST_NATIVE_ATTACK) asked.push_back(BodyOf<CSimpleBody>(*packet)->value);
  }
  EXPECT_EQ(asked, std::vector<u32>{home_});

  // Without natives the button is disabled while the selection stands in
  // one province, but not in the reorganisation view.
  home.natives = 0;
  Touch(window);
  EXPECT_TRUE(Bar(CArmyWindow::kAttackNatives).disabled);
  CLandUnit* partner = Army(home_, 2000);
  window.SetPartner(*partner);
  Touch(window);
  EXPECT_FALSE(Bar(CArmyWindow::kAttackNatives).disabled);

  // Spread over two provinces, it stays enabled whatever the army may do.
  CLandUnit* away = Army(next_, 1000);
  auto& spread = OpenOn<CArmyWindow>({army, away});
  Touch(spread);
  EXPECT_FALSE(Bar(CArmyWindow::kAttackNatives).disabled);

  // Aboard a fleet: the caption names the fleet's waters, and the army's own
  // province (none) shows no button.
  CNavalUnit* fleet = Fleet(sea_, 2, 0, 4);
  CLandUnit* aboard = Aboard(*fleet, 1000);
  auto& carried = OpenOn<CArmyWindow>({aboard});
  Touch(carried);
  carried.Draw(0);
  // The army aboard has no province of its own, so the heading has to come from where its carrier
  // is.
  EXPECT_EQ(ui_->GetCaptionHeading(), GetProvince(sea_).GetName());
  EXPECT_FALSE(Shown(CArmyWindow::kAttackNatives));
  home.natives = natives;
}

// Only the monarch case gives frame 0. Others get their rank plus one up to rank 4, so rank 3
// gives 4. Ranks 4 to 24 share frame 5, as does the negative rank, and from 25 on it is 6. The
// cases sit on both sides of each limit.
TEST_F(UnitWindows, RankFramesAndTheKingsTitle) {
  struct Case {
    i32 rank;
    bool monarch;
    i32 frame;
  } cases[] = {{0, true, 0}, {0, false, 1}, {1, false, 2}, {2, false, 3}, {3, false, 4},
               {4, false, 5}, {24, false, 5}, {-3, false, 5}, {25, false, 6}, {100, false, 6}};
  for (const Case& c : cases) {
    CLeader leader;
    leader.rank = c.rank;
    leader.category = c.monarch ? leader_category::kMonarch : leader_category::kGeneral;
    EXPECT_EQ(RankFrame(leader), c.frame) << c.rank << (c.monarch ? " monarch" : "");
  }
}

TEST_F(UnitWindows, ThreeLeadersCycleAndOneLeaderHasNoButton) {
  ASSERT_TRUE(loaded_);
  CLandUnit* army = Army(home_, 3000);
  for (i32 rank : {2, 3, 4}) {
    auto* leader = new CLeader;
    leader->rank = rank;
    army->AddLeader(leader);
  }
  auto& window = OpenOn<CArmyWindow>({army});
  Touch(window);
  CUnitStrip& strip = *window.MainStrip();
  EXPECT_EQ(strip.ShownLeader(), 0u);
  std::vector<u32> shown;
  // Three presses over three leaders give 1, 2 and then 0 again. The strip is therefore back at
  // the first leader, of rank 2, when the rank picture is read below.
  for (int i = 0; i < 3; ++i) {
    Press(window, strip.LeaderButton());
    shown.push_back(strip.ShownLeader());
  }
  EXPECT_EQ(shown, (std::vector<u32>{1, 2, 0}));
  const CPictureButton& button = strip.LeaderButton();
  EXPECT_STREQ(window.OnRolloverInstant(button.x + 2, button.y + 2), KeyText("ANWVIERWLEADER"));
  // The commander, of rank 2, is a general.
  const CSurfaceImage& rank = strip.RankPicture();
  EXPECT_STREQ(window.OnRolloverInstant(rank.x + 2, rank.y + 2), KeyText("RANKGENERAL"));

  CLandUnit* single = Army(next_, 3000);
  auto* leader = new CLeader;
  leader->rank = 0;
  single->AddLeader(leader);
  auto& other = OpenOn<CArmyWindow>({single});
  Touch(other);
  CUnitStrip& lone = *other.MainStrip();
  const CPictureButton& none = lone.LeaderButton();
  const char* text = other.OnRolloverInstant(none.x + 2, none.y + 2);
  // With one leader the spot may answer nothing or some other text, but not the button's own. The
  // null test comes first so that no string is made from a null pointer.
  EXPECT_TRUE(text == nullptr || std::string(text) != KeyText("ANWVIERWLEADER"));
  // Even a press sent straight to the button must leave the index at 0, the only valid one for a
  // single leader.
  Press(other, lone.LeaderButton());
  EXPECT_EQ(lone.ShownLeader(), 0u);
  // Rank 0 but no monarch: the top field rank.
  const CSurfaceImage& top = lone.RankPicture();
  EXPECT_STREQ(other.OnRolloverInstant(top.x + 2, top.y + 2), KeyText("RANKFMARSHAL"));
}

TEST_F(UnitWindows, TheMoraleBarIsEmptyWithoutAMeasureAndFullAtMost) {
  ASSERT_TRUE(loaded_);
  CLandUnit* army = Army(home_, 3000);
  auto& window = OpenOn<CArmyWindow>({army});
  CUnitStrip& strip = *window.MainStrip();
  // The bar's filling is at most the picture's width less two, and the lengths below are measured
  // against that.
  const i32 inner = strip.MoraleBar().GetWidth() - 2;
  // The half and full cases mean something only with a positive measure: with 0, half of it would
  // be 0 as well and the bar could not be half full.
  ASSERT_GT(ui_->GetLandMorale(), 0.0f);
  army->morale = ui_->GetLandMorale() / 2;
  // Half morale is rounded to the nearest pixel, and halves go up: an inner width of 41 would give
  // 21.
  EXPECT_EQ(strip.MoraleBarWidth(), static_cast<i32>(std::lround(inner / 2.0)));
  army->morale = 1000.0f;
  EXPECT_EQ(strip.MoraleBarWidth(), inner);
  // For values that make no sense only the range is checked, not an exact length. NaN fails every
  // ordinary comparison, so a plain clamp could let it through, and the draw has to cope with it
  // too.
  for (f32 bad : {-1.0f, std::numeric_limits<f32>::quiet_NaN(), std::numeric_limits<f32>::infinity()}) {
    army->morale = bad;
    EXPECT_GE(strip.MoraleBarWidth(), 0) << bad;
    EXPECT_LE(strip.MoraleBarWidth(), inner) << bad;
    window.Draw(0);
  }
  // A strip whose unit went draws nothing and answers no rollover.
  ui_->ShowWindow(kWindowEmpty);
  CUnitStrip gone(*army, false);
  // The army leaves both lists before the erase destroys it, as they hold plain pointers. The
  // strip outlives its unit on purpose and has to answer null, not the old pointer.
  ui_->units.Remove(army);
  GetProvince(home_).units->Remove(army);
  units_.erase(std::find_if(units_.begin(), units_.end(), [army](const auto& u) { return u.get() == army; }));
  EXPECT_EQ(gone.GetUnit(), nullptr);
  gone.Draw(0);
  EXPECT_EQ(gone.GetRolloverText(gone.X() + 60, gone.Y() + 20), nullptr);
  // A strip without a unit gives an empty text, not the "0" an army without infantry would show.
  EXPECT_EQ(gone.CountTexts()[0], "");
}

// An army too small to split keeps the button in view but disabled, unlike the stack view, which
// hides it. The limit is tried from just below with 1999 men.
TEST_F(UnitWindows, SplitNeedsTwoThousandMenOrTenShipsAndPostsItsRequest) {
  ASSERT_TRUE(loaded_);
  CLandUnit* small = Army(home_, 1999);
  auto& window = OpenOn<CArmyWindow>({small});
  Touch(window);
  EXPECT_TRUE(Shown(CUnitWindow::kSplit));
  EXPECT_TRUE(Bar(CUnitWindow::kSplit).disabled);
  // Guns count toward the limit: 1900 men with a single gun may split, while 1999 men without one
  // may not.
  CLandUnit* big = Army(next_, 1900, 0, 1);
  OpenOn<CArmyWindow>({big});
  // The reference from the first opening is used on purpose. There is one army window, filled anew
  // at each opening, so it now speaks for the second army and its request carries that army's id.
  Touch(window);
  EXPECT_FALSE(Bar(CUnitWindow::kSplit).disabled);
  GetScheduler().Clear();
  window.OnButton(CUnitWindow::kSplit);
  EXPECT_EQ(Queued(), (std::vector<Request>{{CQZEVT_REQUEST_SPLIT_ARMY, big->GetId(), kNullId, 0}}));
  // The context menu's row presses the bar button: its listener is the window.
  GetScheduler().Clear();
  OpenOn<CArmyWindow>({big});
  for (i32 id : {CUnitWindow::kSplit, CUnitWindow::kNewPartner, CUnitWindow::kReorganise, CUnitWindow::kDisband,
                 CUnitWindow::kMerge}) {
    EXPECT_EQ(Bar(id).listener, &window) << id;
  }
  Bar(CUnitWindow::kSplit).listener->OnButton(CUnitWindow::kSplit);
  EXPECT_EQ(Queued(), (std::vector<Request>{{CQZEVT_REQUEST_SPLIT_ARMY, big->GetId(), kNullId, 0}}));
  ASSERT_NE(sea_, 0u);
  struct Case {
    f32 warships;
    bool enabled;
  };
  // Nine and ten warships stand on either side of the limit for fleets.
  for (const Case c : {Case{9, false}, Case{10, true}}) {
    CNavalUnit* fleet = Fleet(sea_, c.warships);
    auto& navy = OpenOn<CNavyWindow>({fleet});
    Touch(navy);
    EXPECT_EQ(!Bar(CUnitWindow::kSplit).disabled, c.enabled) << c.warships;
  }
}

// Less than half a man still enables the arrow, so the test is for more than nothing, not for a
// full step. The request names the fixed step of 1000 all the same, with the giver first and the
// receiver second.
TEST_F(UnitWindows, AlmostNoInfantryStillGivesAThousandToThePartner) {
  ASSERT_TRUE(loaded_);
  CLandUnit* main = Army(home_, 5000);
  CLandUnit* partner = Army(home_, 0.4f);
  auto& window = OpenOn<CArmyWindow>({main, partner});
  window.OnButton(CUnitWindow::kReorganise);
  EXPECT_EQ(window.GetView(), CUnitWindow::kReorganiseView);
  ASSERT_NE(window.PartnerStrip(), nullptr);
  EXPECT_EQ(window.PartnerStrip()->GetUnit(), partner);
  Touch(window);
  EXPECT_FALSE(window.UpButton(0).disabled);
  // The up arrows take from the partner, which has neither cavalry nor guns, so those two are
  // disabled. The down arrow takes from the main army and its 5000 men.
  EXPECT_TRUE(window.UpButton(1).disabled);
  EXPECT_TRUE(window.UpButton(2).disabled);
  EXPECT_FALSE(window.DownButton(0).disabled);
  GetScheduler().Clear();
  Press(window, window.UpButton(0));
  EXPECT_EQ(Queued(), (std::vector<Request>{{CQZEVT_REQUEST_TRANSFER_INFANTRY, partner->GetId(), main->GetId(), 1000}}));
}

TEST_F(UnitWindows, GalleysGoOneShipAtATimeAndTheFleetsLoadIsMended) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CNavalUnit* main = Fleet(sea_, 4);
  CNavalUnit* partner = Fleet(sea_, 1, 3);
  auto& window = OpenOn<CNavyWindow>({main, partner});
  window.OnButton(CUnitWindow::kReorganise);
  Touch(window);
  GetScheduler().Clear();
  Press(window, window.UpButton(1));
  // Ships move by 1 where infantry moves by 1000. The request to mend the load has to follow the
  // transfer, since it deals with the fleets as the transfer leaves them.
  EXPECT_EQ(Queued(), (std::vector<Request>{{CQZEVT_REQUEST_TRANSFER_GALLEYS, partner->GetId(), main->GetId(), 1},
                                            {CQZEVT_REQUEST_TRANSFER_OVERLOAD_FIX, partner->GetId(), main->GetId(), 0}}));
}

TEST_F(UnitWindows, ArmiesAboardTwoFleetsAskForTheFleetsLoadAfterEachTransfer) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CNavalUnit* first = Fleet(sea_, 2, 0, 4);
  CNavalUnit* second = Fleet(sea_, 2, 0, 4);
  CLandUnit* a = Aboard(*first, 3000);
  CLandUnit* b = Aboard(*second, 2000);
  auto& window = OpenOn<CArmyWindow>({a, b});
  window.OnButton(CUnitWindow::kReorganise);
  ASSERT_EQ(window.GetView(), CUnitWindow::kReorganiseView);
  Touch(window);
  GetScheduler().Clear();
  Press(window, window.DownButton(0));
  // The transfer names the two armies, but the mending names the fleets that carry them, as the
  // load belongs to the carriers. Their order follows the armies': the giver's fleet comes first.
  EXPECT_EQ(Queued(), (std::vector<Request>{{CQZEVT_REQUEST_TRANSFER_INFANTRY, a->GetId(), b->GetId(), 1000},
                                            {CQZEVT_REQUEST_TRANSFER_OVERLOAD_FIX, first->GetId(), second->GetId(), 0}}));
  // Aboard, the merge stays disabled in the army window.
  EXPECT_TRUE(Bar(CUnitWindow::kMerge).disabled);
  // Armies ashore ask for no fix.
  CLandUnit* c = Army(home_, 3000);
  CLandUnit* d = Army(home_, 2000);
  auto& land = OpenOn<CArmyWindow>({c, d});
  land.OnButton(CUnitWindow::kReorganise);
  Touch(land);
  GetScheduler().Clear();
  Press(land, land.DownButton(0));
  EXPECT_EQ(Queued(), (std::vector<Request>{{CQZEVT_REQUEST_TRANSFER_INFANTRY, c->GetId(), d->GetId(), 1000}}));
}

// The back button does not return to the single view the window was opened in. The heading has one
// fixed plural form, hence "1 armies", and merge and reorganise are shown though only one unit is
// selected.
TEST_F(UnitWindows, BackReturnsToTheStackViewEvenForOneUnit) {
  ASSERT_TRUE(loaded_);
  CLandUnit* main = Army(home_, 5000);
  CLandUnit* other = Army(home_, 2000);
  auto& window = OpenOn<CArmyWindow>({main});
  window.SetPartner(*other);
  EXPECT_EQ(window.GetView(), CUnitWindow::kReorganiseView);
  Touch(window);
  EXPECT_TRUE(Shown(CUnitWindow::kNewPartner));
  EXPECT_FALSE(Bar(CUnitWindow::kNewPartner).disabled);
  Press(window, window.BackButton());
  EXPECT_EQ(window.GetView(), CUnitWindow::kStackView);
  EXPECT_EQ(window.Heading(), "1 armies");
  EXPECT_EQ(window.MainStrip()->GetUnit(), main);
  EXPECT_EQ(window.MainStrip()->CountTexts()[0], "5.000");
  Touch(window);
  EXPECT_TRUE(Shown(CUnitWindow::kMerge));
  EXPECT_TRUE(Shown(CUnitWindow::kReorganise));
}

TEST_F(UnitWindows, BackShowsTheStackViewOverTheReorganisedUnitAlone) {
  ASSERT_TRUE(loaded_);
  CLandUnit* main = Army(home_, 5000);
  CLandUnit* partner = Army(home_, 2000, 1000);
  auto& window = OpenOn<CArmyWindow>({main, partner});
  EXPECT_EQ(window.MainStrip()->CountTexts()[0], "7.000");
  window.OnButton(CUnitWindow::kReorganise);
  ASSERT_EQ(window.GetView(), CUnitWindow::kReorganiseView);
  Touch(window);
  Press(window, window.BackButton());
  EXPECT_EQ(window.GetView(), CUnitWindow::kStackView);
  EXPECT_EQ(window.Heading(), "2 armies");
  // The strip no longer holds the stack, so it shows the main army's 5000 men and none of the
  // partner's cavalry. The heading goes on counting the selection, which still has both.
  EXPECT_EQ(window.MainStrip()->GetStack(), nullptr);
  EXPECT_EQ(window.MainStrip()->CountTexts(), (std::array<std::string, 3>{"5.000", "0", "0"}));
}

TEST_F(UnitWindows, ThePartnerArrowsStepToTheNextOwnUnit) {
  ASSERT_TRUE(loaded_);
  CLandUnit* main = Army(home_, 5000);
  CLandUnit* first = Army(home_, 2000);
  Army(home_, 2500, 0, 0, &Foreigner());
  CLandUnit* last = Army(home_, 3000);
  auto& window = OpenOn<CArmyWindow>({main});
  window.SetPartner(*first);
  // The foreign army between the two is passed over. The main army also stands earlier in the list
  // but is no candidate for its own partner, so nothing comes before the first one.
  EXPECT_EQ(window.NextCandidate(*first), last);
  EXPECT_EQ(window.PreviousCandidate(*first), nullptr);
  Touch(window);
  EXPECT_TRUE(window.ArrowButton(CUnitWindow::kPartnerLeft).disabled);
  Press(window, window.ArrowButton(CUnitWindow::kPartnerRight));
  EXPECT_EQ(window.PartnerStrip()->GetUnit(), last);
}

TEST_F(UnitWindows, ClosingMergesTheEmptyPartnerIntoTheLargestOwnArmy) {
  ASSERT_TRUE(loaded_);
  CLandUnit* main = Army(home_, 5000);
  CLandUnit* empty = Army(home_, 0);
  CLandUnit* largest = Army(home_, 8000);
  Army(home_, 20000, 0, 0, &Foreigner());
  auto& window = OpenOn<CArmyWindow>({main});
  window.SetPartner(*empty);
  GetScheduler().Clear();
  ui_->ShowWindow(kWindowEmpty);
  // The receiver comes first and the emptied army second. Of the player's armies 8000 beats 5000,
  // and the foreign 20000 does not count. The merge leaves at once as a packet, which is why the
  // queue is empty.
  EXPECT_EQ(Sent(), (std::vector<Request>{{CQZEVT_REQUEST_MERGE, largest->GetId(), empty->GetId(), 0}}));
  EXPECT_TRUE(Queued().empty());
}

TEST_F(UnitWindows, ClosingDisbandsAnEmptyArmyWithNoOwnArmyBesideIt) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CLandUnit* empty = Army(home_, 0);
  Army(home_, 20000, 0, 0, &Foreigner());
  Fleet(home_, 10);  // a fleet in port takes no army
  OpenOn<CArmyWindow>({empty});
  GetScheduler().Clear();
  ui_->ShowWindow(kWindowEmpty);
  EXPECT_TRUE(Sent().empty());
  // Unlike the merge, this request waits in the queue. Closing posts it without the question that
  // the disband button puts first.
  EXPECT_EQ(Queued(), (std::vector<Request>{{CQZEVT_REQUEST_DISBAND_UNIT, empty->GetId(), kNullId, 0}}));
}

TEST_F(UnitWindows, AnEmptiedArmyAboardGoesIntoTheLargestArmyAboardTheSameFleet) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CNavalUnit* fleet = Fleet(sea_, 2, 0, 6);
  CNavalUnit* other = Fleet(sea_, 2, 0, 6);
  CLandUnit* main = Aboard(*fleet, 2000);
  CLandUnit* empty = Aboard(*fleet, 0);
  // The army of 9000 is the larger one but sails with the other fleet, so the emptied army joins
  // the 2000 aboard its own. Neither selecting it nor pairing with it was needed for closing to
  // find it.
  Aboard(*other, 9000);
  OpenOn<CArmyWindow>({main});
  GetScheduler().Clear();
  ui_->ShowWindow(kWindowEmpty);
  EXPECT_EQ(Sent(), (std::vector<Request>{{CQZEVT_REQUEST_MERGE, main->GetId(), empty->GetId(), 0}}));
}

TEST_F(UnitWindows, UnloadingTwoLoadedFleetsSelectsTheirArmiesAndOpensTheArmyWindow) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CNavalUnit* f1 = Fleet(sea_, 2, 0, 4);
  CNavalUnit* f2 = Fleet(sea_, 2, 0, 4);
  CLandUnit* a = Aboard(*f1, 2000);
  CLandUnit* b = Aboard(*f1, 1000);
  CLandUnit* c = Aboard(*f2, 3000);
  auto& window = OpenOn<CNavyWindow>({f1, f2});
  // Unloading needs land within reach, so a world without it ends the test here and not in a less
  // clear failure further down.
  ASSERT_TRUE(f1->CanLandNearby());
  Touch(window);
  EXPECT_TRUE(Shown(CNavyWindow::kUnload));
  // The list is static so that the lambda can use it without a capture. It outlives the test body
  // and has to be cleared before use.
  static std::vector<i32> heard;
  heard.clear();
  GetUiHooks().playEffect = [](i32 effect) { heard.push_back(effect); };
  window.OnButton(CNavyWindow::kUnload);
  // The landing's sound, once for the whole selection.
  EXPECT_EQ(heard, std::vector<i32>{7});
  // Both armies of the first fleet and the one of the second are selected, and no fleet stays
  // among them. The change from naval to land units is what brings up the army window.
  EXPECT_EQ(ui_->Selection().GetCount(), 3u);
  for (CUnit* army : {static_cast<CUnit*>(a), static_cast<CUnit*>(b), static_cast<CUnit*>(c)}) {
    EXPECT_TRUE(ui_->Selection().Contains(army));
  }
  EXPECT_FALSE(ui_->SelectionIsNaval());
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowArmy);
}

TEST_F(UnitWindows, NoLandToGoAshoreSaysSoAndAnEmptyFleetHasNoUnloadButton) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CNavalUnit* empty = Fleet(sea_, 2);
  auto& window = OpenOn<CNavyWindow>({empty});
  Touch(window);
  EXPECT_FALSE(Shown(CNavyWindow::kUnload));
  CNavalUnit* loaded = Fleet(sea_, 2, 0, 4);
  Aboard(*loaded, 1000);
  // Land nobody has seen, with no explorer aboard: nowhere to go ashore.
  const CProvinceNeighbours& list = GetProvince(sea_).Neighbours();
  // The ids of the land neighbours are gathered first and changed afterwards, so the neighbour
  // list is not being walked while the provinces are written to.
  std::vector<u32> shores;
  for (int i = 0; i < list.GetCount(); ++i) {
    const u32 id = list.At(i).provinceId;
    if (IsMapProvince(id) && GetProvince(id).IsLand()) shores.push_back(id);
  }
  for (u32 id : shores) Use(id).knownBy[kPlayer] = 0;
  OpenOn<CNavyWindow>({loaded});
  Touch(window);
  EXPECT_FALSE(Shown(CNavyWindow::kUnload));
  const size_t before = GetSidebar()->windows.GetCount();
  static std::vector<i32> heard;
  heard.clear();
  GetUiHooks().playEffect = [](i32 effect) { heard.push_back(effect); };
  // The button is hidden, so the command is given straight to the window. It must refuse by
  // itself: one more window appears in the sidebar, no sound is played, and the fleet stays
  // selected.
  window.OnButton(CNavyWindow::kUnload);
  EXPECT_EQ(GetSidebar()->windows.GetCount(), before + 1);  // "NOUNLOADSPACE"
  EXPECT_TRUE(heard.empty());  // nobody lands
  EXPECT_TRUE(ui_->SelectionIsNaval());
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowNavy);
}

TEST_F(UnitWindows, DisbandAsksFirst) {
  ASSERT_TRUE(loaded_);
  CLandUnit* army = Army(home_, 3000);
  auto& window = OpenOn<CArmyWindow>({army});
  Touch(window);
  EXPECT_TRUE(Shown(CUnitWindow::kDisband));
  EXPECT_FALSE(Bar(CUnitWindow::kDisband).disabled);
  GetScheduler().Clear();
  window.OnButton(CUnitWindow::kDisband);
  EXPECT_NE(ui_->GetConfirmDialog(), nullptr);
  // Pressing the button only opens the question. The request may not be in the queue until the
  // confirmed action is carried out.
  EXPECT_TRUE(Queued().empty());
  ui_->ExecuteConfirmedAction(3);
  EXPECT_EQ(Queued(), (std::vector<Request>{{CQZEVT_REQUEST_DISBAND_UNIT, army->GetId(), kNullId, 0}}));
}

// Apart from its two opening assertions this test checks nothing itself; it brings the windows
// into four typical states and dumps each. The event before every dump lets the window settle its
// rows and buttons first.
TEST_F(UnitWindows, TheFramesOfTheArmyAndNavyWindows) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CLandUnit* army = Army(home_, 12500, 999, 20);
  auto* leader = new CLeader;
  leader->rank = 2;
  leader->manoeuvre = 3;
  leader->fire = 4;
  leader->shock = 3;
  leader->siege = 1;
  army->AddLeader(leader);
  // These two armies are not selected. They stand in the same province to fill the other units'
  // rows in the first picture.
  Army(home_, 3000);
  Army(home_, 2000, 500);
  Touch(OpenOn<CArmyWindow>({army}));
  DumpWithBar("unit_window_army");
  CLandUnit* other = Army(home_, 4000, 1000);
  auto& stack = OpenOn<CArmyWindow>({army, other});
  Touch(stack);
  DumpWithBar("unit_window_stack");
  // The reorganisation picture continues from the stack picture, with the same window and the same
  // two armies, so the order of these steps matters.
  stack.OnButton(CUnitWindow::kReorganise);
  Touch(stack);
  DumpWithBar("unit_window_reorganise");
  CNavalUnit* fleet = Fleet(sea_, 4, 0, 4);
  Aboard(*fleet, 3000);
  auto& navy = OpenOn<CNavyWindow>({fleet});
  Touch(navy);
  DumpWithBar("unit_window_navy");
}
}  // namespace
}  // namespace qz::test

// The province windows in the main interface over the sample world: the
// purchase windows' order from opening to the request, the province
// window's building buttons and the reasons its tooltips give, the foreign
// province window's capital, post and bands, and the sea zone's ice.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "WindowWorldTest.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/packets/Packet.h"
#include "country/economy/TechBase.h"
#include "country/province/ProvinceEconomy.h"
#include "country/requests/RequestBodies.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "ui/map/IconLayout.h"
#include "windows/province/ForeignProvinceWindow.h"
#include "windows/province/ProvinceWindow.h"
#include "windows/province/SeaZoneWindow.h"
#include "windows/purchase/PurchaseUnitWindows.h"
#include "world/map/WorldNames.h"
#include "world/settlements/TradingPost.h"

namespace qz::test {
namespace {

// Adds one reader to the shared window fixture, so that a test can judge a click by the request it
// leaves in the scheduler's outgoing queue instead of by a change in the country. The tests below
// work on the fixture's loaded world through ui_, which is both the interface and the player's
// country.
class ProvinceWindows : public WindowWorldTest {
 protected:
  // Packets of other types are passed over, so further traffic in the queue does not disturb the
  // count. The bodies belong to the queued packets and have to be read before the queue is
  // cleared.
  static std::vector<const CArmyBody*> ArmiesRequested() {
    std::vector<const CArmyBody*> bodies;
    for (const auto& packet : GetScheduler().OutgoingPackets()) {
      if (packet->GetType() == CQZEVT_BUILD_ARMY) bodies.push_back(BodyOf<CArmyBody>(*packet));
    }
    return bodies;
  }
};

// Follows one order through its whole life: opening creates it empty, raising fills it, OK turns
// it into a request and drops it.
TEST_F(ProvinceWindows, PurchaseOpensEmptyThenThreeRaisesPlaceAnArmyOfThreeThousand) {
  ASSERT_TRUE(loaded_);
  const u32 id = OwnCity(20000.0f);
  auto& window = Open<PurchaseArmyWindow>(kWindowArmyPurchase);
  ASSERT_NE(window.Order(), nullptr);
  for (i32 c = 0; c < 3; ++c) EXPECT_EQ(window.Order()->Whole(c), 0);
  EXPECT_TRUE(window.OkButton().disabled);
  EXPECT_EQ(ui_->currentProvince, id);
  const i32 before = window.Available(0, id);
  // Three raises need 3,000 men at hand; with fewer, the count below would say more about the city
  // than about the raising.
  ASSERT_GE(before, 3000);
  // One step of the first kind is 1,000 men, so three single steps give 3 x 1,000 = 3,000.
  for (int k = 0; k < 3; ++k) window.IncreaseOrder(1, 0);
  EXPECT_EQ(window.Order()->Whole(0), 3000);
  // The order counts as already raised: the available row falls with it.
  EXPECT_EQ(window.Available(0, id), before - 3000);
  // The raises above were direct calls that went round the window's event path. A pointer move is
  // sent through it before the OK button's state is read again.
  Send(window, CQZEVT_MOUSEMOVE, 5, 110);
  EXPECT_FALSE(window.OkButton().disabled);
  // Copied now because OK discards the order: Order() is null afterwards, and the id could no
  // longer be read for the comparison below.
  const CObjectId orderId = window.Order()->id;
  window.OnButton(PurchaseWindow::kOkId);
  const auto armies = ArmiesRequested();
  ASSERT_EQ(armies.size(), 1u);
  EXPECT_EQ(armies[0]->province, id);
  EXPECT_EQ(armies[0]->infantry, 3000u);
  EXPECT_EQ(armies[0]->cavalry, 0u);
  EXPECT_EQ(armies[0]->artillery, 0u);
  EXPECT_NE(armies[0]->army, kNullId);
  // The requested army carries an id of its own; the order's id belongs to the window's working
  // copy and must not travel with the request.
  EXPECT_NE(armies[0]->army, orderId);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowOwnProvince);
  EXPECT_EQ(window.Order(), nullptr);
}

TEST_F(ProvinceWindows, LoweringNeverGoesBelowNothingAndTenGunsAreStrengthOneThousand) {
  ASSERT_TRUE(loaded_);
  OwnCity(20000.0f);
  auto& window = Open<PurchaseArmyWindow>(kWindowArmyPurchase);
  // The order starts at 0 guns, so one step down has nothing to take away and has to stop at 0
  // instead of going to a negative amount.
  window.DecreaseOrder(1, 2);
  EXPECT_EQ(window.Order()->Whole(2), 0);
  PurchaseOrder order;
  order.amounts = {0.0f, 0.0f, 10.0f};
  // Strength weighs the kinds differently: ten guns count as 1,000, which is 100 for each gun.
  EXPECT_EQ(window.Strength(order), 1000);
  order.amounts = {0.2f, 0.0f, 0.0f};  // read upward
  // 0.2 reads as 1 because a started unit counts as a whole one; cutting off the fraction would
  // give 0.
  EXPECT_EQ(order.Whole(0), 1);
}

// The barrack button's instant text names the first reason that holds, in
// the order of the list; a refusal for a reason outside it says nothing
// when the price is at hand.
TEST_F(ProvinceWindows, TheBarrackTextGivesTheFirstReasonThatHolds) {
  ASSERT_TRUE(loaded_);
  const u32 id = OwnCity(20000.0f);
  ui_->religion.stateReligion = kCatholic;  // a pagan country builds nothing
  // The price factor is pinned at 0.2 and asserted, because the expected texts are formatted with
  // the finished price of 300. Another factor would make every priced text differ for a reason
  // that has nothing to do with the order of the list.
  ui_->inflation = 0.2f;
  ASSERT_NEAR(ui_->GetPriceFactor(), 0.2, 1e-6);
  const std::string name = GetProvince(id).GetName();
  // (0.2 + 1) x 250 = 300.
  const std::string buildable = FormatText(KeyText("PURCHASEBAR_I1"), {300});
  const std::string built = FormatText(KeyText("PURCHASEBAR_IF1"), {name.c_str()});
  const std::string unaffordable = FormatText(KeyText("PURCHASEBAR_IF3"), {300});
  struct Case {
    const char* what;
    i32 landLevel;
    bool barrack;
    bool national;
    f32 treasury;
    bool held;
    const char* expected;  // null: no text
  };
  // The rows where two reasons hold at once settle the order: a built barrack wins over a level
  // too low, and the level wins over a province that is not national. Level 30 against 31 and 299
  // against a price of 300 each sit one step from the limit. The text pointers borrow from the
  // strings above, which must outlive the table.
  const Case cases[] = {
      {"buildable", 31, false, true, 5000.0f, true, buildable.c_str()},
      {"built already", 31, true, true, 5000.0f, true, built.c_str()},
      {"built, level too low", 30, true, true, 5000.0f, true, built.c_str()},
      {"level 30", 30, false, true, 5000.0f, true, KeyText("PURCHASEBAR_IF2")},
      {"level 30 and not national", 30, false, false, 5000.0f, true, KeyText("PURCHASEBAR_IF2")},
      {"not national", 31, false, false, 5000.0f, true, KeyText("PURCHASEBAR_IF5")},
      {"299 in the treasury", 31, false, true, 299.0f, true, unaffordable.c_str()},
      {"held by another, price at hand", 31, false, true, 5000.0f, false, nullptr},
  };
  CCountry* other = CreateCountry(41);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one world, so each one sets level, building, national list, treasury and
    // owner afresh; a value left out here would carry over from the row before.
    ui_->technology->SetLevel(kLandTech, c.landLevel);
    GetProvince(id).city->SetBuilding(CityBuilding::kBarrack, c.barrack);
    // Removed first and added back only when wanted, so that the province does not gather a second
    // entry from one row to the next.
    ui_->nationalProvinces.Remove(IntToListValue(static_cast<i32>(id)));
    if (c.national) ui_->nationalProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
    ui_->treasury = c.treasury;
    GetProvince(id).owner = GetProvince(id).controller = c.held ? static_cast<CCountry*>(ui_) : other;
    // The selection comes before the opening, since the window takes its province from what is
    // selected when it opens.
    SelectProvince(id);
    auto& window = Open<PurchaseArmyWindow>(kWindowArmyPurchase);
    window.Draw(0);
    CButton* button = window.ImprovementButton();
    ASSERT_NE(button, nullptr);
    // Two pixels in from the corner puts the pointer inside the button rather than on its edge.
    const char* text = window.OnRolloverInstant(button->x + 2, button->y + 2);
    if (!c.expected) {
      EXPECT_EQ(text, nullptr);
    } else {
      ASSERT_NE(text, nullptr);
      EXPECT_STREQ(text, c.expected);
    }
    // The delayed text is the same in every row, whether the building is allowed, refused or
    // already there; only the instant text depends on the reason.
    EXPECT_STREQ(window.OnRolloverDelayed(button->x + 2, button->y + 2), KeyText("PURCHASEBAR_D"));
  }
}

// The shipyard's list asks the province's tax income before the naval
// level, the other way round from the barrack's.
TEST_F(ProvinceWindows, TheShipyardTextAsksTheTaxIncomeBeforeTheNavalLevel) {
  ASSERT_TRUE(loaded_);
  const u32 id = OwnCity(20000.0f, 20);
  ui_->religion.stateReligion = kCatholic;
  ui_->inflation = 0.2f;
  ASSERT_NEAR(ui_->GetPriceFactor(), 0.2, 1e-6);
  // (0.2 + 1) x 1000 = 1200.
  const std::string buildable = FormatText(KeyText("PURCHASESHIP_I1"), {1200});
  struct Case {
    const char* what;
    i32 tax;
    i32 navalLevel;
    const char* expected;
  };
  // The second row decides the order: with tax 1 and naval level 15 both reasons hold, and the
  // income text has to appear. The last two rows show each reason alone, and the first shows the
  // price when neither holds.
  const Case cases[] = {
      {"buildable", 20, 16, buildable.c_str()},
      {"poor and naval level 15", 1, 15, KeyText("PURCHASESHIP_IF5")},
      {"poor", 1, 16, KeyText("PURCHASESHIP_IF5")},
      {"naval level 15", 20, 15, KeyText("PURCHASESHIP_IF2")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GetProvince(id).tax = c.tax;
    // The rows rely on tax 1 giving an income below 6 and tax 20 giving at least 6. Checking that
    // for each row makes a changed income rule fail here instead of as a puzzling wrong text.
    ASSERT_EQ(GetTaxIncome(GetProvince(id)) < 6.0f, c.tax == 1);
    ui_->technology->SetLevel(kNavalTech, c.navalLevel);
    SelectProvince(id);
    auto& window = Open<PurchaseNavyWindow>(kWindowNavyPurchase);
    window.Draw(0);
    CButton* button = window.ImprovementButton();
    ASSERT_NE(button, nullptr);
    const char* text = window.OnRolloverInstant(button->x + 2, button->y + 2);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, c.expected);
    EXPECT_STREQ(window.OnRolloverDelayed(button->x + 2, button->y + 2), KeyText("PURCHASESHIP_D"));
  }
}

TEST_F(ProvinceWindows, TheFleetsAvailableRowRepeatsOneNumber) {
  ASSERT_TRUE(loaded_);
  const u32 id = OwnCity(20000.0f);
  auto& window = Open<PurchaseNavyWindow>(kWindowNavyPurchase);
  // Ships at hand are not split by kind: the row shows the country's single count for the province
  // three times, unlike an army's men, which are asked for by kind.
  EXPECT_EQ(window.Available(0, id), window.Available(1, id));
  EXPECT_EQ(window.Available(1, id), window.Available(2, id));
  EXPECT_EQ(window.Available(0, id), ui_->GetAvailableShips(id));
}

TEST_F(ProvinceWindows, AShipOnOrderTakesAShipsRoomOnlyInItsOwnProvince) {
  ASSERT_TRUE(loaded_);
  const u32 id = OwnCity(20000.0f, 20);
  GetProvince(id).city->SetBuilding(CityBuilding::kShipyard, true);
  auto& window = Open<PurchaseNavyWindow>(kWindowNavyPurchase);
  const i32 before = ui_->GetAvailableShips(id);
  // At least one ship must be available, or the raise of the second kind below would have no room
  // to take.
  ASSERT_GE(before, 1);
  window.IncreaseOrder(1, 1);
  ASSERT_EQ(window.Order()->Whole(1), 1);
  // 5,000 men of room a ship, counted while the window is open.
  EXPECT_EQ(window.OrderedUnitSize(id), 5000);
  // The room is tied to the province the order is for, so another id gets 0 even while the order
  // is open.
  EXPECT_EQ(window.OrderedUnitSize(id + 1), 0);
  EXPECT_EQ(ui_->GetAvailableShips(id), before - 1);
  // Leaving the purchase window ends the order's claim. With 4 ships at hand the count would go 4,
  // then 3 with one on order, then back to 4, with nothing requested.
  ui_->ShowWindow(kWindowOwnProvince);
  EXPECT_EQ(ui_->GetAvailableShips(id), before);
}

TEST_F(ProvinceWindows, CancelGoesBackToTheProvinceWindow) {
  ASSERT_TRUE(loaded_);
  OwnCity(20000.0f);
  auto& window = Open<PurchaseNavyWindow>(kWindowNavyPurchase);
  // Cancel ends in the same window as a confirmed order does, so the player returns to the
  // province either way.
  window.OnButton(PurchaseWindow::kCancelId);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowOwnProvince);
}

TEST_F(ProvinceWindows, BarracksAndPortOpenThePurchaseWindowsAndTheSettlementTheForeignWindow) {
  ASSERT_TRUE(loaded_);
  OwnCity(20000.0f);
  auto& window = Open<CProvinceWindow>(kWindowOwnProvince);
  window.OnButton(25);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowArmyPurchase);
  ui_->ShowWindow(kWindowOwnProvince);
  window.OnButton(26);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowNavyPurchase);
  ui_->ShowWindow(kWindowOwnProvince);
  // Button 24 opens no other window: the province window stays open and switches to its choice
  // panel, so both the mode and the unchanged window id are checked.
  window.OnButton(24);
  EXPECT_TRUE(window.InChoiceMode());
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowOwnProvince);
}

TEST_F(ProvinceWindows, BuildingButtonsAskTheirConfirmations) {
  ASSERT_TRUE(loaded_);
  OwnCity(20000.0f);
  // Static so that the lambda below can reach it without a capture. It outlives a single run of
  // the test, hence the clearing before use.
  static std::vector<i32> asked;
  asked.clear();
  // The seam is replaced by a recorder, so pressing a button leaves the number of its question and
  // no dialog has to be answered.
  GetWindowSeams().askConfirmation = [](CMainInterface&, i32 action) { asked.push_back(action); };
  auto& window = Open<CProvinceWindow>(kWindowOwnProvince);
  for (i32 id : {22, 89, 90, 91}) window.OnButton(id);
  // The question numbers do not follow the button ids: 22 asks 1 and 89 asks 5, but 90 asks 7 and
  // 91 asks 6.
  EXPECT_EQ(asked, (std::vector<i32>{1, 5, 7, 6}));
}

// The interface's own questions: OK on the fortress sends its expansion,
// OK on the panel's manufactory its building, for the window's province,
// as a client sends them to the host.
TEST_F(ProvinceWindows, OKOnABuildingsQuestionSendsItsRequest) {
  ASSERT_TRUE(loaded_);
  const u32 id = OwnCity(20000.0f);
  InstallWindowsArea();
  // As a client, the request is left in the outgoing queue where it can be inspected. The hook is
  // global, so it is taken out again at the end of the test.
  GetRouterHooks().isHost = [] { return false; };
  auto& window = Open<CProvinceWindow>(kWindowOwnProvince);
  // Collects the queued packets of one type. The pointers are borrowed from the queue, so each
  // result is used up before the next Clear.
  const auto sentOfType = [](u32 type) {
    std::vector<const CQZEvent*> sent;
    for (const auto& packet : GetScheduler().OutgoingPackets()) {
      if (packet->GetType() == type) sent.push_back(packet.get());
    }
    return sent;
  };
  // Emptied before the click, so that the single packet expected below can only stem from this
  // question.
  GetScheduler().Clear();
  window.OnButton(22);
  ASSERT_NE(ui_->GetConfirmDialog(), nullptr);
  // 1 is the number that button 22 asks with; confirming it under another number would run a
  // different action.
  ui_->ExecuteConfirmedAction(1);
  const auto fortress = sentOfType(CQZEVT_REQ_START_EXPANDING_FORTRESS);
  ASSERT_EQ(fortress.size(), 1u);
  EXPECT_EQ(BodyOf<CProvinceRequestBody>(*fortress[0])->province, id);
  // The panel's second manufactory, once a Christian country's arms allow
  // it: asked about the window's province, ordered on OK.
  ui_->religion.stateReligion = kCatholic;
  ui_->technology->SetLevel(kLandTech, 17);
  ASSERT_TRUE(ui_->CanBuildFacility(id, 2));
  GetScheduler().Clear();
  // The chosen kind is kept in the interface rather than passed with the question, so it has to be
  // set before the question is raised. It comes back as kind 2 in the request.
  ui_->chosenFacility = 2;
  GetWindowSeams().askConfirmation(*ui_, 0);
  ASSERT_NE(ui_->GetConfirmDialog(), nullptr);
  ui_->ExecuteConfirmedAction(0);
  const auto facility = sentOfType(CQZEVT_REQ_BUILD_FACILITY);
  ASSERT_EQ(facility.size(), 1u);
  EXPECT_EQ(BodyOf<CBuildFacilityBody>(*facility[0])->province, id);
  EXPECT_EQ(BodyOf<CBuildFacilityBody>(*facility[0])->kind, 2u);
  GetRouterHooks().isHost = nullptr;
}

TEST_F(ProvinceWindows, EnableStatesFollowTheCountrysChecks) {
  ASSERT_TRUE(loaded_);
  const u32 id = OwnCity(20000.0f);
  auto& window = Open<CProvinceWindow>(kWindowOwnProvince);
  window.UpdateBuildButtons();
  // The button's flag is a number, compared with 0 to give a bool that can be matched against the
  // country's checks. An id for which the interface holds no button reads as not disabled.
  auto disabled = [&](i32 button) { return ui_->GetButton(button) && ui_->GetButton(button)->disabled != 0; };
  EXPECT_EQ(disabled(22), !ui_->CanExpandFortress(id));
  EXPECT_EQ(disabled(25), !ui_->CanRecruitArmy(id, 0, 0, 0));
  EXPECT_EQ(disabled(26), !ui_->CanBuildFleet(id, 0, 0, 0));
  // The improvement kinds 2, 3 and 4 follow the order of the buttons, unlike the question numbers
  // 5, 7 and 6 that the same buttons ask with.
  EXPECT_EQ(disabled(89), !ui_->CanBuildImprovement(id, 2));
  EXPECT_EQ(disabled(90), !ui_->CanBuildImprovement(id, 3));
  EXPECT_EQ(disabled(91), !ui_->CanBuildImprovement(id, 4));
  // A city of 20,000 may raise troops with the treasury full.
  EXPECT_FALSE(disabled(25));
  // A colony may start no manufactory.
  GetProvince(id).city->SetPopulation(400.0f);
  // The states are worked out by this call, so it is repeated after the population drops to 400;
  // the states read before belong to the city of 20,000.
  window.UpdateBuildButtons();
  EXPECT_TRUE(disabled(24));
}

TEST_F(ProvinceWindows, AFortressAtLevelSixGivesTheFirstReasonWhateverElseHolds) {
  ASSERT_TRUE(loaded_);
  const u32 id = OwnCity(20000.0f);
  auto& window = Open<CProvinceWindow>(kWindowOwnProvince);
  CCity& city = *GetProvince(id).city;
  city.fortress.SetLevel(6.0f);
  // An increase under way and an empty treasury are set on top of level 6, so several reasons
  // stand together and only the order of the checks picks the text.
  city.fortress.increase = 1;
  ui_->treasury = 0.0f;
  ASSERT_FALSE(ui_->CanExpandFortress(id));
  // The tooltip of the fortress over its place in the layout.
  const auto* layout = dynamic_cast<const CIconLayout*>(GetProvince(id).picture);
  ASSERT_NE(layout, nullptr);
  const auto fort = std::find_if(layout->entries.begin(), layout->entries.end(), [](const CIconLayoutEntry& e) { return e.kind == 5; });
  ASSERT_NE(fort, layout->entries.end());
  // The middle of the fortress picture (44 by 36).
  const i32 px = window.x + fort->x + 22;
  const i32 py = window.y + fort->y + 26;
  const char* text = window.OnRolloverInstant(px, py);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, KeyText("PIWEXPANDFORTERR7"));
  // Only the level changes. The increase and the empty treasury still stand, so the text moves on
  // to a later reason instead of becoming the one for a possible expansion.
  city.fortress.SetLevel(2.0f);
  EXPECT_STREQ(window.OnRolloverInstant(px, py), KeyText("PIWEXPANDFORTERR1"));
  // A colony's barracks explain why.
  city.SetPopulation(400.0f);
  const auto barracks = std::find_if(layout->entries.begin(), layout->entries.end(), [](const CIconLayoutEntry& e) { return e.kind == 7; });
  ASSERT_NE(barracks, layout->entries.end());
  // On the recruiting tent of the empty barracks' ground.
  EXPECT_STREQ(window.OnRolloverInstant(window.x + barracks->x + 15, window.y + barracks->y + 22), KeyText("PIWBUILDTROOPS_COL"));
}

TEST_F(ProvinceWindows, APostBesideACityShowsThePostsPictureAndOnlyTheSettlementAnswers) {
  ASSERT_TRUE(loaded_);
  const u32 id = OwnCity(20000.0f);
  CProvince& province = GetProvince(id);
  // City and post stand in the province together, which is the case in question: the post has to
  // win although a full city is there.
  province.tradingPost = PlacePost(id, 2.0f);
  auto& window = Open<CProvinceWindow>(kWindowOwnProvince);
  // The trading post's strip has 6 frames, the churches 11.
  ASSERT_NE(ui_->GetButton(63), nullptr);
  EXPECT_EQ(ui_->GetButton(63)->frameCount, 6);
  const auto* layout = dynamic_cast<const CIconLayout*>(province.picture);
  ASSERT_NE(layout, nullptr);
  // Every text raised over a layout entry's ground (48 by 48 from its corner).
  auto textsOver = [&](u32 kind) {
    std::vector<std::string> texts;
    for (const CIconLayoutEntry& entry : layout->entries) {
      if (entry.kind != kind) continue;
      for (i32 dy = 0; dy < 48; dy += 2) {
        for (i32 dx = 0; dx < 48; dx += 2) {
          const char* text = window.OnRolloverInstant(window.x + entry.x + dx, window.y + entry.y + dy);
          if (text && std::find(texts.begin(), texts.end(), text) == texts.end()) texts.emplace_back(text);
        }
      }
    }
    return texts;
  };
  // With a post only the settlement button takes part: the fortress and
  // the barracks stand silent, the church answers.
  EXPECT_TRUE(textsOver(5).empty());
  EXPECT_TRUE(textsOver(7).empty());
  EXPECT_EQ(textsOver(0), std::vector<std::string>{KeyText("PIWPROVINFO")});
  province.tradingPost = nullptr;
}

TEST_F(ProvinceWindows, ForeignWindowWithNothingSelectedShowsTheCapital) {
  ASSERT_TRUE(loaded_);
  const u32 id = OwnCity(20000.0f);
  ui_->capital = static_cast<i32>(id);
  // With no selection the window falls back on the capital. It also writes that choice into the
  // selection and the current province, so later code sees the same province as the window.
  ClearProvinceSelection();
  ui_->ShowWindow(kWindowForeignProvince);
  EXPECT_EQ(SelectedProvinceId(), id);
  EXPECT_EQ(ui_->currentProvince, id);
}

TEST_F(ProvinceWindows, ForeignPostBandsAndUnownedHandOver) {
  ASSERT_TRUE(loaded_);
  u32 id = 0, next = 0;
  ASSERT_TRUE(FindCoastalPair(id, next));
  CCountry* portugal = CreateCountry(2);
  ASSERT_NE(portugal, nullptr);
  CProvince& province = Use(next);
  province.owner = province.controller = portugal;
  CTradingPost* post = PlacePost(next, 3.0f);
  province.tradingPost = post;
  SelectProvince(next);
  auto& window = Open<CForeignProvinceWindow>(kWindowForeignProvince);
  // A post shows ten people a level, so level 3 gives 30; no city is consulted.
  EXPECT_EQ(ShownPopulation(province), 30);
  EXPECT_STREQ(FortressKey(province), "EYRFORT0");
  // At dy 117 the instant band is the fortress's, the delayed the supply's.
  const i32 px = window.x + 100;
  EXPECT_STREQ(window.OnRolloverInstant(px, window.y + 117), KeyText("HPFORTI1"));
  EXPECT_STREQ(window.OnRolloverDelayed(px, window.y + 117), province.GetSupplyText(ui_).c_str());
  EXPECT_EQ(window.OnRolloverInstant(window.x + 40, window.y + 330), nullptr);
  // A province without an owner goes to the province window on land.
  province.tradingPost = nullptr;
  // With neither post nor owner there is nothing foreign to show. Asking for the foreign window
  // then ends in the own province window, so the id requested and the id opened differ.
  province.owner = province.controller = nullptr;
  ui_->ShowWindow(kWindowForeignProvince);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowOwnProvince);
}

TEST_F(ProvinceWindows, AFreezingSeaInWinterShowsIceAndItsStorm) {
  ASSERT_TRUE(loaded_);
  u32 sea = 0;
  // The loop stops at the first sea, because sea becomes non-zero; 0 is kept to mean that none was
  // found.
  for (u32 id = 1; id <= kLastMapProvince && !sea; ++id) {
    if (GetProvince(id).IsSea()) sea = id;
  }
  ASSERT_NE(sea, 0u);
  CProvince& zone = Use(sea);
  // Ice needs a sea that can freeze and winter together. The storm is added to show that the
  // heading still names the ice.
  zone.freezes = 1;
  zone.winter = 1;
  zone.storm = 1;
  SelectProvince(sea);
  Open<CSeaZoneWindow>(kWindowSeaZone);
  Dump("sea-zone-icy");
  EXPECT_EQ(ui_->GetCaptionHeading(), KeyText("SEA_ICEY"));
  zone.freezes = 0;
  zone.winter = 0;
  zone.storm = 0;
}

TEST_F(ProvinceWindows, TheWindowsDrawAPicture) {
  ASSERT_TRUE(loaded_);
  const u32 id = OwnCity(20000.0f);
  GetProvince(id).city->fortress.SetLevel(3.0f);
  Open<CProvinceWindow>(kWindowOwnProvince);
  Dump("province-window");
  Open<PurchaseArmyWindow>(kWindowArmyPurchase);
  Dump("purchase-army");
  Open<PurchaseNavyWindow>(kWindowNavyPurchase);
  Dump("purchase-navy");
  // The heading belongs to the window opened last, here the fleet purchase.
  EXPECT_EQ(ui_->GetCaptionHeading(), KeyText("HEAD_NAC"));
}


TEST_F(ProvinceWindows, ThePanelsHoveredRowFollowsThePointerByBands) {
  ASSERT_TRUE(loaded_);
  OwnCity(20000.0f);
  auto& window = Open<CProvinceWindow>(kWindowOwnProvince);
  window.OnButton(24);
  ASSERT_TRUE(window.InChoiceMode());
  EXPECT_EQ(window.HoveredRow(), 1);
  struct Case {
    i32 dy;
    i32 row;
  };
  // Bands 16-56, 58-92, 94-129, 131-169, 171-206; a gap leaves the row.
  for (const Case& c : {Case{16, 1}, Case{60, 2}, Case{57, 2}, Case{129, 3}, Case{150, 4}, Case{206, 5}, Case{300, 5}}) {
    Send(window, CQZEVT_MOUSEMOVE, window.PanelX() + 20, window.PanelY() + c.dy);
    EXPECT_EQ(window.HoveredRow(), c.row) << c.dy;
  }
  // Outside 8 < dx < 136 the row stays.
  Send(window, CQZEVT_MOUSEMOVE, window.PanelX() + 140, window.PanelY() + 20);
  EXPECT_EQ(window.HoveredRow(), 5);
  // Opening again leaves choice mode with the first row.
  ui_->ShowWindow(kWindowOwnProvince);
  EXPECT_FALSE(window.InChoiceMode());
  EXPECT_EQ(window.HoveredRow(), 1);
}

// Every figure of a foreign city (population, revolt risk, manpower,
// fortress, attrition) is written in gold like its label; only the supply
// figure has colours of its own.
TEST_F(ProvinceWindows, AForeignCitysFiguresAreGold) {
  ASSERT_TRUE(loaded_);
  u32 id = 0, next = 0;
  ASSERT_TRUE(FindCoastalPair(id, next));
  CCountry* portugal = CreateCountry(2);
  ASSERT_NE(portugal, nullptr);
  PlaceCity(next, portugal, 20000.0f);
  SelectProvince(next);
  auto& window = Open<CForeignProvinceWindow>(kWindowForeignProvince);
  CImage* screen = GetScreenImage();
  ASSERT_NE(screen, nullptr);
  // The pixels are read as 16-bit values below, so another depth would make the counts
  // meaningless.
  ASSERT_EQ(screen->bitsPerPixel, 16);
  struct Counts {
    i32 gold = 0;
    i32 white = 0;
  };
  // The value column of the rows above and below the supply row.
  auto count = [&] {
    Counts counts;
    // Two bands, 60 to 114 and 130 to 144; the 16 pixel rows between them hold the supply figure,
    // which may be in other colours and would spoil the count.
    for (const auto& [top, bottom] : {std::pair{60, 114}, std::pair{130, 144}}) {
      for (i32 py = window.y + top; py < window.y + bottom; ++py) {
        const u16* row = reinterpret_cast<const u16*>(screen->Row(py));
        for (i32 px = window.x + 146; px < window.x + window.GetWidth(); ++px) {
          counts.gold += row[px] == RgbTo16(255, 189, 0) ? 1 : 0;
          counts.white += row[px] == RgbTo16(255, 255, 255) ? 1 : 0;
        }
      }
    }
    return counts;
  };
  auto clear = [&] {
    for (i32 row = 0; row < screen->height; ++row) std::memset(screen->Row(row), 0, static_cast<std::size_t>(screen->width) * 2);
  };
  clear();
  // The background is drawn alone at the window's own place to find how much gold and white it
  // brings itself. What the full window adds beyond that is the writing: more gold, and not one
  // more white pixel.
  CSurfaceImage background("gfx\\interface\\iw_hprovince.bmp");
  background.SetPosition(window.x, window.y);
  background.Draw(0);
  const Counts bare = count();
  clear();
  window.Draw(0);
  const Counts painted = count();
  EXPECT_GT(painted.gold, bare.gold);
  EXPECT_EQ(painted.white, bare.white);
  Dump("province-foreign");
}

TEST_F(ProvinceWindows, WithoutACentreOfTradeTheIconTakesNoClickAndThePostCannotBeBurnt) {
  ASSERT_TRUE(loaded_);
  u32 id = 0, next = 0;
  ASSERT_TRUE(FindCoastalPair(id, next));
  CCountry* portugal = CreateCountry(2);
  ASSERT_NE(portugal, nullptr);
  CProvince& province = Use(next);
  province.owner = province.controller = portugal;
  province.cot = nullptr;
  SelectProvince(next);
  auto& window = Open<CForeignProvinceWindow>(kWindowForeignProvince);
  // Remembered before the click, because a click on a centre of trade's icon would show itself in
  // the map's scroll; here the scroll must stay as it was.
  const CMapPoint before = GetMapScroll();
  EXPECT_EQ(Click(window, window.x + 40, window.y + 166), kNotConsumed);
  EXPECT_EQ(GetMapScroll().x, before.x);
  EXPECT_EQ(GetMapScroll().y, before.y);
  // Not at war with the owner: button 94 is off screen and Back is centred.
  Send(window, CQZEVT_MOUSEMOVE, 5, 5);
  // The layout checked below holds only while the post cannot be destroyed, so that is made
  // certain first.
  ASSERT_FALSE(ui_->CanDestroyTradingPost(next));
  if (const CInterfaceButton* burn = ui_->GetButton(CForeignProvinceWindow::kDestroyPostButton)) {
    EXPECT_LT(burn->x, 0);
  }
  // Back is centred on 112 pixels from the window's left side: a button 80 wide would start at 112
  // - 40 = 72.
  EXPECT_EQ(window.BackButton().x, window.x + 112 - window.BackButton().GetWidth() / 2);
}

}  // namespace
}  // namespace qz::test

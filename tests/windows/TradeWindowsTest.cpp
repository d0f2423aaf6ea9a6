// The centre-of-trade window (4), the merchant placement window (15) and the
// colonist window (14) in the main interface over the sample world: the
// ladder's places, the share, the merchants under way, the refusal reasons
// in their order, the province list, map clicks and moves, the switch, the
// refresh; the colonist window's preview, send, colours and reasons.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "WindowWorldTest.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/packets/Packet.h"
#include "platform/sprites/Sprite.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/TechBase.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/province/MapModes.h"
#include "country/requests/RequestBodies.h"
#include "world/provinces/TradeGoods.h"
#include "windows/colonists/ColonistWindow.h"
#include "windows/colonists/MerchantPlacementWindow.h"
#include "windows/trade/TradeCentreWindow.h"
#include "world/view/MapModeState.h"

namespace qz::test {
namespace {

// Puts the interface's own country ui_ at trade level 3 with three merchants and three colonists,
// so that sending is possible until a test takes something away. A typical test makes a centre
// with Centre, adds records with Trader, opens the window, sends it clicks or mouse moves, and
// reads the posted packets back with Sent.
class TradeWindows : public WindowWorldTest {
 protected:
  void SetUp() override {
    WindowWorldTest::SetUp();
    ui_->technology->SetLevel(kTradeTech, 3);
    ui_->merchants = 3.0f;
    ui_->colonists = 3.0f;
    // The interface acts as a client here: the tests look for its requests among the scheduler's
    // outgoing packets, not for their effects on the world.
    GetRouterHooks().isHost = [] { return false; };
    // Several tests expect exactly one packet of a type, so nothing may be left over from before.
    GetScheduler().Clear();
  }
  void TearDown() override {
    // The window goes first, while the centre it shows still exists; after that the centres can be
    // cleared.
    ui_->ShowWindow(kWindowEmpty);
    CentresOfTrade().Clear();
    GetRouterHooks().isHost = nullptr;
    WindowWorldTest::TearDown();
  }

  // A centre in a land province owned by a fresh country 40, known to the
  // player; its records are added by Trader.
  CCentreOfTrade* Centre(u32 province, bool owned = true) {
    Use(province);
    // With owned false the province keeps no owner at all, which the test of an ownerless centre
    // relies on.
    if (owned) {
      CCountry* owner = Country(40);
      GetProvince(province).owner = GetProvince(province).controller = owner;
    }
    // An unknown province is the first reason for refusing a merchant, so without this mark the
    // send button would be disabled in each test.
    GetProvince(province).knownBy[kPlayer] = 1;
    CCOTList& list = CentresOfTrade();
    // The registration inside the check does real work and must stay. It also links the centre to
    // its province, which is where the returned pointer is read from.
    EXPECT_TRUE(list.RegisterCentre(list.NewCentre(province)));
    return GetProvince(province).cot;
  }
  // Finds the country or makes it, so two centres in one test can both belong to country 40
  // without creating it twice.
  CCountry* Country(u32 id) {
    if (CCountry* existing = GetCountry(id)) return existing;
    return CreateCountry(id);
  }
  // Puts in a new record for the country, replacing one it already had, so a reference from an
  // earlier call for the same country must not be used afterwards. The sums are made here once: a
  // level changed later through the reference is not summed by itself, and a test that needs a
  // certain total sets the centre's value after this call.
  CCOTMerchant& Trader(CCentreOfTrade& centre, u32 country, f32 level, f32 value = 0.0f) {
    Country(country);
    centre.merchants[country] = std::make_unique<CCOTMerchant>();
    CCOTMerchant& record = *centre.merchants[country];
    record.country = country;
    record.level = level;
    record.value = value;
    centre.SumMerchants();
    return record;
  }
  // The first land province from a start id on.
  static u32 Land(u32 from) {
    // The search includes the start id and the last map province. Held land is passed over, so a
    // province that Centre has given an owner is not found a second time.
    for (u32 id = from; id <= kLastMapProvince; ++id) {
      if (GetProvince(id).IsLand() && !GetProvince(id).owner) return id;
    }
    // No such land is left. Zero is not a usable province, so callers that walk through the land
    // test for it.
    return 0;
  }
  // A screen point right of the side bar over a land province that the
  // test accepts, and that province.
  bool PointOver(bool (*accept)(u32), i32& px, i32& py, u32& province) {
    // Looks at a grid eight pixels apart, row by row, and stops at the first hit. The three
    // results are written only on success, which is why callers assert the return value before
    // using them.
    for (i32 sy = 120; sy < 560; sy += 8) {
      for (i32 sx = 260; sx < 790; sx += 8) {
        // Points on the interface are left out because a click there belongs to a panel or button
        // and not to the map.
        if (ui_->IsOverInterface(sx, sy)) continue;
        const CMapPoint at = ScreenToMap(sx, sy);
        const u32 id = ProvinceAt(at.x, at.y);
        // The id is checked before accept sees it, since accept looks the province up.
        if (!IsMapProvince(id) || !accept(id)) continue;
        px = sx, py = sy, province = id;
        return true;
      }
    }
    return false;
  }
  // The pointers belong to the scheduler's packets and hold just as long as those stay in its
  // outgoing list.
  std::vector<const CQZEvent*> Sent(u32 type) {
    std::vector<const CQZEvent*> sent;
    for (const auto& packet : GetScheduler().OutgoingPackets()) {
      if (packet->GetType() == type) sent.push_back(packet.get());
    }
    return sent;
  }
  // The selected centre must be set before the window opens, because the window takes its province
  // from there. Calling this again shows the centre afresh, with the records as they are then.
  CTradeCentreWindow& OpenCentre(u32 province) {
    ui_->selectedTradeCentre = province;
    return Open<CTradeCentreWindow>(kWindowTradeCentre);
  }
  // Turns false for a province once Centre has given it an owner, so points have to be looked for
  // before the centre is made.
  static bool AnyLand(u32 id) { return GetProvince(id).IsLand() && !GetProvince(id).owner; }
};

// --- the centre of trade ------------------------------------------------------------------------

TEST_F(TradeWindows, TheShareIsTheOwnValueAgainstTheTotalAndZeroWithoutTrade) {
  // A total of zero gives a share of zero and no division; otherwise 5 of 20 gives 25 percent.
  EXPECT_FLOAT_EQ(TradeShare(5.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(TradeShare(0.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(TradeShare(5.0f, 20.0f), 25.0f);
  ASSERT_TRUE(loaded_);
  CCentreOfTrade* centre = Centre(Land(300));
  Trader(*centre, kPlayer, 2.0f, 7.9f);
  // Set after Trader so that the total is zero while the player's record still holds 7.9.
  centre->value = 0.0f;
  auto& window = OpenCentre(centre->GetProvinceId());
  EXPECT_EQ(window.ShownProvince(), centre->GetProvinceId());
  EXPECT_FLOAT_EQ(window.TotalValue(), 0.0f);
  EXPECT_FLOAT_EQ(window.PlayerShare(), 0.0f);
  // The own value counts whole: 7 of 28.
  centre->value = 28.0f;
  // The window has to be shown again to take in the new total. The value 7.9 is cut to 7, and 7 *
  // 100 / 28 is 25; uncut it would give about 28.2.
  window.ShowCentreOfTrade(centre->GetProvinceId());
  EXPECT_FLOAT_EQ(window.PlayerShare(), 25.0f);
}

TEST_F(TradeWindows, ShieldsStandTwentyApartAndSqueezeFromSixCountriesOn) {
  struct Case {
    i32 countries;
    i32 spacing;
  };
  // Up to five countries keep the full 20 pixels. From six on the expected steps equal 90 divided
  // by the count, cut to whole pixels: 90 / 6 is 15, 90 / 8 is 11 and 90 / 10 is 9.
  for (const Case c : {Case{1, 20}, Case{5, 20}, Case{6, 15}, Case{8, 11}, Case{10, 9}}) {
    EXPECT_EQ(LadderSpacing(c.countries), c.spacing) << c.countries;
  }
  ASSERT_TRUE(loaded_);
  CCentreOfTrade* centre = Centre(Land(300));
  // Eight countries, 2 to 9, on one level, so they share a single row of the ladder.
  for (u32 id = 2; id < 10; ++id) Trader(*centre, id, 2.5f);
  auto& window = OpenCentre(centre->GetProvinceId());
  const auto& hits = window.ShieldHits();
  ASSERT_EQ(hits.size(), 8u);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].country, 2 + i);
    // The shields keep their width of 20 while the step is 11, so neighbours overlap by 9 pixels
    // and the last one starts at 82 + 77 = 159. They stand in the order of the country ids.
    EXPECT_EQ(hits[i].left, window.x + 82 + 11 * static_cast<i32>(i));
    EXPECT_EQ(hits[i].top, window.y + 228);
    EXPECT_EQ(hits[i].right - hits[i].left, 20);
  }
}

TEST_F(TradeWindows, AMonopolysShieldSitsAtItsPlaceWhateverTheRowHolds) {
  ASSERT_TRUE(loaded_);
  CCentreOfTrade* centre = Centre(Land(300));
  Trader(*centre, 2, 1.0f);
  // Level 6 is the monopoly. Its shield has a place of its own at 160, 53 and does not take the
  // next place in a row beginning at 82.
  Trader(*centre, 3, 6.0f);
  auto& window = OpenCentre(centre->GetProvinceId());
  const auto& hits = window.ShieldHits();
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].country, 2u);
  EXPECT_EQ(hits[0].left, window.x + 82);
  EXPECT_EQ(hits[0].top, window.y + 270);
  EXPECT_EQ(hits[1].country, 3u);
  EXPECT_EQ(hits[1].left, window.x + 160);
  EXPECT_EQ(hits[1].top, window.y + 53);
  // Over the monopoly's shield the tooltip says so.
  EXPECT_STREQ(window.OnRolloverInstant(hits[1].left + 5, hits[1].top + 5), KeyText("COTIWMONOPOLYD"));
}

TEST_F(TradeWindows, AtMostSixMerchantsUnderWayArePictured) {
  ASSERT_TRUE(loaded_);
  CCentreOfTrade* centre = Centre(Land(300));
  CCOTMerchant& own = Trader(*centre, kPlayer, 1.0f);
  // The pairs give the merchants under way and the pictures expected: up to six the two agree, and
  // eight still give six.
  for (const auto& [under, pictured] : {std::pair{0, 0}, std::pair{3, 3}, std::pair{6, 6}, std::pair{8, 6}}) {
    own.arrivals.clear();
    // Empty arrivals will do, as it is their number that is tested. Each round opens the centre
    // again so that the window counts them anew.
    for (int i = 0; i < under; ++i) own.arrivals.push_back(std::make_unique<CMerchantArrival>());
    auto& window = OpenCentre(centre->GetProvinceId());
    EXPECT_EQ(window.PendingPictures(), pictured) << under;
  }
}

TEST_F(TradeWindows, SendPostsTheMerchantForTheShownCentre) {
  ASSERT_TRUE(loaded_);
  CCentreOfTrade* centre = Centre(Land(300));
  const u32 shown = centre->GetProvinceId();
  auto& window = OpenCentre(shown);
  // Makes sure that a missing packet further down would be the button's doing and not a refusal.
  ASSERT_TRUE(ui_->CanSendMerchant(shown));
  CButton& send = window.SendButton();
  Click(window, send.x + 4, send.y + 4);
  const auto merchants = Sent(CQZEVT_SEND_MERCHANT);
  ASSERT_EQ(merchants.size(), 1u);
  // Fixes the number of the event, so that a renumbering of the event types fails here.
  EXPECT_EQ(CQZEVT_SEND_MERCHANT, 155u);
  EXPECT_EQ(BodyOf<CMerchantBody>(*merchants[0])->province, shown);
  // Posting the request does not close this window, and the text over the button is still the one
  // for a possible send.
  EXPECT_STREQ(window.OnRolloverDelayed(send.x + 4, send.y + 4), KeyText("COTIWSENDOK_D"));
}

// Each reason is mended in turn: the next one in the list shows.
TEST_F(TradeWindows, TheRefusalsComeInTheirOrder) {
  ASSERT_TRUE(loaded_);
  CCentreOfTrade* centre = Centre(Land(300));
  const u32 shown = centre->GetProvinceId();
  // From here on all the obstacles are set up together: a level of 5.5, seven arrivals, an unknown
  // province, no trade level, half a merchant, a refusing owner and an empty treasury. Each key
  // can then show only if it comes before those still standing.
  CCOTMerchant& own = Trader(*centre, kPlayer, 5.5f);
  Trader(*centre, 2, 1.0f);
  for (int i = 0; i < 7; ++i) own.arrivals.push_back(std::make_unique<CMerchantArrival>());
  GetProvince(shown).knownBy[kPlayer] = 0;
  // Level 0 runs into two reasons. Raising it to 2 ends the first, COTIWSENDERR4_I, but
  // COTIWSENDERR5_I stays until level 3.
  ui_->technology->SetLevel(kTradeTech, 0);
  ui_->merchants = 0.5f;
  // The refusal is read from the owner's relation to the player, not from the player's relation to
  // the owner.
  GetProvince(shown).owner->relations->At(kPlayer)->refusesTrade = 1;
  ui_->treasury = -1.0f;
  auto& window = OpenCentre(shown);
  // The window sets the state of its buttons when it handles a mouse move, so a change in the
  // world needs one before disabled is read.
  Send(window, CQZEVT_MOUSEMOVE, 400, 300);
  ASSERT_TRUE(window.SendButton().disabled);
  // Each entry pairs the key expected while its reason holds with the change that removes that
  // reason. The order of the entries is what is tested, and it does not follow the numbers in the
  // keys: number 8 comes first.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"COTIWSENDERR8_I", [&] { GetProvince(shown).knownBy[kPlayer] = 1; }},
      {"COTIWSENDERR4_I", [&] { ui_->technology->SetLevel(kTradeTech, 2); }},
      {"COTIWSENDERR5_I", [&] { ui_->technology->SetLevel(kTradeTech, 3); }},
      {"COTIWSENDERR6_I", [&] { own.level = 4.0f; }},
      {"COTIWSENDERR1_I", [&] { ui_->merchants = 2.0f; }},
      {"COTIWSENDERR2_I", [&] { GetProvince(shown).owner->relations->At(kPlayer)->refusesTrade = 0; }},
      {"COTIWSENDERR3_I", [&] { ui_->treasury = 100000.0f; }},
      {"COTIWSENDERR7_I", [&] { own.arrivals.clear(); }},
  };
  for (const auto& [key, mend] : steps) {
    // The key is worked out anew at each call, so no mouse move is needed between the steps,
    // unlike for the button below.
    EXPECT_STREQ(window.SendRefusalKey(), key);
    mend();
  }
  // Null means that no reason is left and the merchant may go.
  EXPECT_EQ(window.SendRefusalKey(), nullptr);
  Send(window, CQZEVT_MOUSEMOVE, 400, 300);
  EXPECT_FALSE(window.SendButton().disabled);
}

TEST_F(TradeWindows, ACentreWithoutOwnerNamesNoneAndRefusesNobody) {
  ASSERT_TRUE(loaded_);
  CCentreOfTrade* centre = Centre(Land(300), false);
  const u32 shown = centre->GetProvinceId();
  Trader(*centre, 2, 2.0f);
  auto& window = OpenCentre(shown);
  ASSERT_EQ(window.ShownProvince(), shown);
  // The place of the owner's name is filled with an empty text, and the window must not look for a
  // country that is not there.
  const std::string expected = FormatKey("COTIWCENTER_I", {GetProvince(shown).GetName(), ""});
  EXPECT_EQ(std::string(window.OnRolloverInstant(window.x + 50, window.y + 20)), expected);
  ui_->merchants = 2.0f;
  // In the list of reasons the owner's refusal comes just before the money. With the money short,
  // getting COTIWSENDERR3_I shows that the refusal was passed over where there is no owner.
  ui_->treasury = -1.0f;
  EXPECT_STREQ(window.SendRefusalKey(), "COTIWSENDERR3_I");
  // Reading with at makes an empty ladder fail the test instead of reaching past the end.
  const CShieldHit hit = window.ShieldHits().at(0);
  const std::string shield = window.OnRolloverInstant(hit.left + 5, hit.top + 5);
  EXPECT_EQ(shield.find(KeyText("COTIW_REFUSED")), std::string::npos);
}

TEST_F(TradeWindows, TheDelayedShieldTextIsFormattedWhole) {
  ASSERT_TRUE(loaded_);
  CCentreOfTrade* centre = Centre(Land(300));
  Trader(*centre, 2, 3.0f, 12.5f);
  // The total is set after the record is added, so the text must show 40 beside the record's own
  // 12.5.
  centre->value = 40.0f;
  auto& window = OpenCentre(centre->GetProvinceId());
  const CShieldHit hit = window.ShieldHits().at(0);
  const std::string text = window.OnRolloverDelayed(hit.left + 5, hit.top + 5);
  const std::string name = GetCountry(2)->GetName();
  // The order and the kinds of the arguments have to match the conversions in the text of the key:
  // total, level, name, efficiency in percent, name, value, name.
  EXPECT_EQ(text, FormatKey("COTIW_DRO", {40, 3, name, static_cast<i32>(GetCountry(2)->GetTradeEfficiency() * 100.0),
                                           name, 12.5, name}));
  // A conversion still standing in the text would mean that part of it was never formatted.
  for (const char* conversion : {"%d", "%s", "%f", "%.1f"}) EXPECT_EQ(text.find(conversion), std::string::npos);
}

TEST_F(TradeWindows, TheProvinceListHoldsTwentyLinesHighestValueFirst) {
  ASSERT_TRUE(loaded_);
  CCentreOfTrade* centre = Centre(Land(300));
  // Thirty member provinces with towns of mixed sizes trading one good, so
  // values differ.
  CGoods cloth("CLO", 10);
  // One price for all provinces leaves the size of the town to make the difference in value.
  cloth.price = 6.0f;
  std::vector<std::pair<u32, CGoods*>> goods;
  u32 id = 1;
  for (int n = 0; n < 30; ++n) {
    // Going on from the id after the last one found gives thirty different provinces, and the
    // assertion stops the test if the map runs out of free land.
    id = Land(id + 1);
    ASSERT_NE(id, 0u);
    Use(id).cot = centre;
    // The province's own goods are kept before being replaced, because cloth lives only as long as
    // this test.
    goods.emplace_back(id, GetProvince(id).goods);
    GetProvince(id).goods = &cloth;
    // As 7 and 30 have no common factor, n * 7 % 30 takes each value from 0 to 29 once. The sizes
    // run from 1000 to 27100 in mixed order, 1000 first and then 7300, so a sorted list cannot
    // come from the order of placing.
    PlaceCity(id, Country(41), 1000.0f + 900.0f * static_cast<f32>((n * 7) % 30));
  }
  const std::string list = CentreProvinceList(*centre);
  std::istringstream lines(list);
  std::string line;
  // Every line of the list starts with its value, which atoi reads up to the first character that
  // is not a digit.
  std::vector<i32> values;
  while (std::getline(lines, line)) values.push_back(std::atoi(line.c_str()));
  ASSERT_EQ(values.size(), 20u);
  // Sorted when read backwards means highest first, with equal neighbours allowed. The next check
  // makes sure that the values are not simply all the same.
  EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));
  EXPECT_GT(values.front(), values.back());
  // The tooltip over the figures gives the same list.
  auto& window = OpenCentre(centre->GetProvinceId());
  EXPECT_EQ(std::string(window.OnRolloverDelayed(window.x + 190, window.y + 20)), list);
  // The provinces outlive the test, so they must not keep pointers to the centre or to the local
  // goods.
  for (const auto& [member, own] : goods) {
    GetProvince(member).cot = nullptr;
    GetProvince(member).goods = own;
  }
}

TEST_F(TradeWindows, AMapClickOnACentresProvinceSwitchesToItOtherLandIsNotTaken) {
  ASSERT_TRUE(loaded_);
  i32 px = 0, py = 0;
  u32 clicked = 0;
  ASSERT_TRUE(PointOver(&AnyLand, px, py, clicked));
  // If the click falls on province 300, the search for the first centre begins one further on,
  // leaving 300 free for the second.
  CCentreOfTrade* first = Centre(Land(clicked == 300 ? 301 : 300));
  auto& window = OpenCentre(first->GetProvinceId());
  ASSERT_EQ(window.ShownProvince(), first->GetProvinceId());
  // Land without a centre is not the window's business: the click is passed on and the shown
  // centre stays.
  EXPECT_EQ(Click(window, px, py), kNotConsumed);
  EXPECT_EQ(window.ShownProvince(), first->GetProvinceId());
  // The same point is clicked again; only the centre beneath it is new, so the different answer
  // comes from that.
  CCentreOfTrade* second = Centre(clicked);
  EXPECT_EQ(Click(window, px, py), kConsumed);
  EXPECT_EQ(window.ShownProvince(), second->GetProvinceId());
}

TEST_F(TradeWindows, TheSwitchSetsTheAutomaticMerchantsAndARefreshRepaints) {
  ASSERT_TRUE(loaded_);
  CCentreOfTrade* centre = Centre(Land(300));
  auto& window = OpenCentre(centre->GetProvinceId());
  // The two clicks below rely on the switch starting off, as each click turns the flag over.
  ASSERT_EQ(ui_->autoMerchants, 0);
  CPictureButton& toggle = window.AutoSwitch();
  Click(window, toggle.x + 2, toggle.y + 2);
  EXPECT_EQ(ui_->autoMerchants, 1);
  Click(window, toggle.x + 2, toggle.y + 2);
  EXPECT_EQ(ui_->autoMerchants, 0);
  // Opening again shows the flag as it stands.
  ui_->autoMerchants = 1;
  // Showing the window again keeps the same window object, so the reference taken above still
  // holds.
  ui_->ShowWindow(kWindowTradeCentre);
  EXPECT_TRUE(window.AutoSwitch().IsDown());
  EXPECT_TRUE(window.ShieldHits().empty());
  // The record is added while the window is open. The shield places were worked out when it was
  // shown, so it takes the refresh event to bring the new one in.
  Trader(*centre, 2, 1.0f);
  CPlainEvent refresh(CQZEVT_REFRESHWINDOWS, IdAll);
  window.HandleEvent(refresh);
  EXPECT_EQ(window.ShieldHits().size(), 1u);
  Dump("trade_centre_window");
}

TEST_F(TradeWindows, CommandFortyTwoOpensTheCapitalsCentreAndTheMapShowsTheCentres) {
  ASSERT_TRUE(loaded_);
  const u32 capital = Land(300);
  // Command 42 starts from the capital and needs no selected centre. The capital's province
  // belongs to country 40 here, so the command does not ask who owns it.
  ui_->capital = static_cast<i32>(capital);
  CCentreOfTrade* centre = Centre(capital);
  ui_->OnCommand(42);
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowTradeCentre);
  auto* window = dynamic_cast<CTradeCentreWindow*>(ui_->GetWindow(kWindowTradeCentre));
  EXPECT_EQ(window->ShownProvince(), centre->GetProvinceId());
  EXPECT_EQ(CurrentMapMode().mode, kMapModeCentresOfTrade);
  // Opening saves the map mode in use and closing puts it back, so the depth goes from 0 to 1 and
  // to 0 again.
  EXPECT_EQ(ui_->MapModeDepth(), 1u);
  ui_->ShowWindow(kWindowEmpty);
  EXPECT_EQ(ui_->MapModeDepth(), 0u);
}

// --- the merchant placement window -----------------------------------------------------------

TEST_F(TradeWindows, ThePickerFollowsThePointerWithOneMapModeSaved) {
  ASSERT_TRUE(loaded_);
  i32 px = 0, py = 0;
  u32 under = 0;
  // The point is found while the land is still free; with an owner set by Centre it would no
  // longer be accepted.
  ASSERT_TRUE(PointOver(&AnyLand, px, py, under));
  CCentreOfTrade* first = Centre(Land(under == 300 ? 301 : 300));
  ui_->selectedTradeCentre = first->GetProvinceId();
  // Command 45 opens the picker on the selected centre, so that has to be set first.
  ui_->OnCommand(45);
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowTradeCentreCancel);
  auto& window = *dynamic_cast<CMerchantPlacementWindow*>(ui_->GetWindow(kWindowTradeCentreCancel));
  EXPECT_EQ(window.ShownProvince(), first->GetProvinceId());
  EXPECT_EQ(ui_->MapModeDepth(), 1u);
  // A move over land without a centre changes nothing.
  Send(window, CQZEVT_MOUSEMOVE, px, py);
  EXPECT_EQ(window.ShownProvince(), first->GetProvinceId());
  CCentreOfTrade* second = Centre(under);
  // Repeated moves over one centre must not save the map mode again: three saves would need three
  // closings to undo, and the map would be left in the wrong mode.
  for (int i = 0; i < 3; ++i) {
    Send(window, CQZEVT_MOUSEMOVE, px, py);
    EXPECT_EQ(window.ShownProvince(), second->GetProvinceId());
    EXPECT_EQ(ui_->MapModeDepth(), 1u);
    EXPECT_EQ(CurrentMapMode().mode, kMapModeCentresOfTrade);
  }
  // A refresh puts the saved mode back and shows the centre again in the
  // picker's mode, one deep.
  CPlainEvent refresh(CQZEVT_REFRESHWINDOWS, IdAll);
  window.HandleEvent(refresh);
  EXPECT_EQ(ui_->MapModeDepth(), 1u);
  EXPECT_EQ(CurrentMapMode().mode, kMapModeCentresOfTrade);
  EXPECT_EQ(window.ShownProvince(), second->GetProvinceId());
  Dump("merchant_placement_window");
  CButton& cancel = window.CancelButton();
  // Cancelling both closes the picker and gives back the one saved map mode.
  EXPECT_EQ(Click(window, cancel.x + 4, cancel.y + 4), kConsumed);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowEmpty);
  EXPECT_EQ(ui_->MapModeDepth(), 0u);
}

TEST_F(TradeWindows, APickersClickAsksForTheClickedCentreAndOtherClicksAreTaken) {
  ASSERT_TRUE(loaded_);
  InstallWindowsArea();
  i32 px = 0, py = 0;
  u32 under = 0;
  ASSERT_TRUE(PointOver(&AnyLand, px, py, under));
  CCentreOfTrade* shownFirst = Centre(Land(under == 300 ? 301 : 300));
  ui_->selectedTradeCentre = shownFirst->GetProvinceId();
  auto& window = Open<CMerchantPlacementWindow>(kWindowTradeCentreCancel);
  // Starts from another province, so that the check after the second click can tell that the click
  // has moved it.
  ui_->currentProvince = shownFirst->GetProvinceId();
  // No centre there: the click is the picker's, and nothing is asked.
  EXPECT_EQ(Click(window, px, py), kConsumed);
  EXPECT_EQ(ui_->GetConfirmDialog(), nullptr);
  Centre(under);
  ASSERT_TRUE(ui_->CanSendMerchant(under));
  EXPECT_EQ(Click(window, px, py), kConsumed);
  ASSERT_NE(ui_->GetConfirmDialog(), nullptr);
  // The click sends nothing by itself. It notes the target and opens the question.
  EXPECT_EQ(ui_->pending.province, under);
  EXPECT_EQ(ui_->currentProvince, under);
  // Runs the action without pressing the dialog's button. No province is passed in, so the one in
  // the packet has to come from what the click has noted.
  ui_->ExecuteConfirmedAction(CMerchantPlacementWindow::kMerchantAction);
  const auto merchants = Sent(CQZEVT_SEND_MERCHANT);
  ASSERT_EQ(merchants.size(), 1u);
  EXPECT_EQ(BodyOf<CMerchantBody>(*merchants[0])->province, under);
}

// The panel covers the map: a click on it, even above a province where a
// merchant may go, is the picker's and asks nothing (the map click does).
TEST_F(TradeWindows, APickersClickOnItsPanelAsksNothing) {
  ASSERT_TRUE(loaded_);
  InstallWindowsArea();
  CCentreOfTrade* shownFirst = Centre(Land(300));
  ui_->selectedTradeCentre = shownFirst->GetProvinceId();
  auto& window = Open<CMerchantPlacementWindow>(kWindowTradeCentreCancel);
  // Land seen right of the side bar is scrolled beneath the panel.
  i32 mapX = 0, mapY = 0;
  u32 seen = 0;
  ASSERT_TRUE(PointOver(&AnyLand, mapX, mapY, seen));
  const CMapViewState& view = MapViewState();
  // Puts the map back on every way out of the test, a failed assertion included. It holds its own
  // copy of the centre, because view refers to the live state that the scrolling changes.
  struct ScrollBack {
    CMapPoint centre;
    ~ScrollBack() { SetMapScroll(centre.x, centre.y); }
  } const scrollBack{view.centre};
  // Map units for one screen pixel, doubled with each step of zoom: zoom 2 gives 4.
  const i32 scale = 1 << view.zoom;
  // Moves the map so that the land seen at mapX, mapY comes to lie at 112, 150 inside the panel.
  // At scale 2, a point 300 pixels right of that place needs the centre moved 600 units to the
  // right.
  SetMapScroll(scrollBack.centre.x + (mapX - (window.x + 112)) * scale,
               scrollBack.centre.y + (mapY - (window.y + 150)) * scale);
  // Below zero means not found yet. The break leaves just the inner loop, so the outer one tests
  // px as well.
  i32 px = -1, py = -1;
  u32 under = 0;
  for (i32 sy = window.y + 40; sy < window.y + 280 && px < 0; sy += 4) {
    for (i32 sx = window.x + 8; sx < window.x + window.GetWidth() - 8; sx += 4) {
      const CMapPoint at = ScreenToMap(sx, sy);
      const u32 id = ProvinceAt(at.x, at.y);
      // The opposite of PointOver: the point has to be on the interface, with free land without a
      // centre beneath it.
      if (!ui_->IsOverInterface(sx, sy) || !IsMapProvince(id) || !AnyLand(id) || GetProvince(id).cot) continue;
      px = sx, py = sy, under = id;
      break;
    }
  }
  ASSERT_GE(px, 0) << "no unheld land beneath the panel";
  Centre(under);
  // A merchant could go to this province, so if no question is asked the panel must be the cause
  // and not a refusal.
  ASSERT_TRUE(ui_->CanSendMerchant(under));
  EXPECT_EQ(Click(window, px, py), kConsumed);
  EXPECT_EQ(ui_->GetConfirmDialog(), nullptr);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowTradeCentreCancel);
  EXPECT_TRUE(Sent(CQZEVT_SEND_MERCHANT).empty());
}

// --- the colonist window --------------------------------------------------------------------

TEST_F(TradeWindows, ChancesAreRedToTwentyInTheColumnsColourToSixtyGreenAbove) {
  const u16 column = RgbTo16(255, 192, 0);
  struct Case {
    i32 chance;
    u16 colour;
  };
  // The cases stand on both sides of each limit: 20 is still red and 21 is not, 60 still has the
  // column's colour and 61 is green.
  for (const Case c : {Case{0, RgbTo16(224, 0, 0)}, Case{20, RgbTo16(224, 0, 0)}, Case{21, column}, Case{60, column},
                       Case{61, RgbTo16(0, 224, 0)}, Case{100, RgbTo16(0, 224, 0)}}) {
    EXPECT_EQ(ChanceColour(c.chance, column), c.colour) << c.chance;
  }
  // The date is used as a length of time in days, months and years: 2 * 12 + 3 is 27 months, and
  // the 29 days are dropped.
  EXPECT_EQ(JourneyMonths(CGameDate{29, 3, 2}), 27);
  EXPECT_EQ(JourneyMonths(CGameDate{10, 0, 0}), 0);
}

TEST_F(TradeWindows, GoldIsAlwaysVeryHighOtherGoodsByTheirPrice) {
  struct Case {
    i32 price;
    u32 goods;
    const char* key;
  };
  // The limits by price are 3, 7, 15 and 20. The last case has a price of 1, yet goods number 2
  // gives the highest word whatever the price.
  for (const Case c : {Case{2, 0, "CWVLOW"}, Case{3, 0, "CWLOW"}, Case{6, 1, "CWLOW"}, Case{7, 3, "CWMEDIUM"},
                       Case{14, 3, "CWMEDIUM"}, Case{15, 3, "CWHIGH"}, Case{19, 3, "CWHIGH"}, Case{20, 3, "CWVHIGH"},
                       Case{1, 2, "CWVHIGH"}}) {
    EXPECT_STREQ(GoodsValueKey(c.price, c.goods), c.key) << c.price << " " << c.goods;
  }
  // Ties the number 2 used above to the key of gold.
  EXPECT_EQ(GoodsIndexOfKey("GOLD"), 2);
  for (const auto& [tolerance, key] : {std::pair{0, "CWNNONE"}, std::pair{2, "CWNVLOW"}, std::pair{3, "CWNLOW"},
                                      std::pair{6, "CWNMEDIUM"}, std::pair{7, "CWNHIGH"}, std::pair{8, "CWNVHIGH"},
                                      std::pair{9, "CWNEHIGH"}}) {
    EXPECT_STREQ(NativeToleranceKey(tolerance), key);
  }
}

TEST_F(TradeWindows, WithoutTargetOverTheInterfaceOnlyThePanelAndBackShow) {
  ASSERT_TRUE(loaded_);
  ui_->OnCommand(43);
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowColonist);
  auto& window = *dynamic_cast<CColonistWindow*>(ui_->GetWindow(kWindowColonist));
  EXPECT_EQ(CurrentMapMode().mode, kMapModeColonisation);
  EXPECT_EQ(window.Target(), 0u);
  // A point on the side bar, so there is no province under the pointer that could be previewed.
  InputState().mouse = {100, 200};
  window.Draw(0);
  EXPECT_TRUE(window.ShowedPanelOnly());
  EXPECT_EQ(window.ShownProvince(), 0u);
  Dump("colonist_window_preview");
}

TEST_F(TradeWindows, APickThenSendPostsTheColonistWithPriceAndArrival) {
  ASSERT_TRUE(loaded_);
  i32 px = 0, py = 0;
  u32 island = 0;
  // The test passed in must not capture anything, because PointOver takes a plain function
  // pointer.
  ASSERT_TRUE(PointOver(
      [](u32 id) {
        const CProvince& p = GetProvince(id);
        return p.IsLand() && p.IsCoastal() && !p.owner && !p.city;
      },
      px, py, island));
  Use(island).knownBy[kPlayer] = 1;
  auto& window = Open<CColonistWindow>(kWindowColonist);
  EXPECT_EQ(Click(window, px, py), kConsumed);
  ASSERT_EQ(window.Target(), island);
  window.Draw(0);
  EXPECT_FALSE(window.ShowedPanelOnly());
  Dump("colonist_window_target");
  // Price and arrival are taken before the click, as the send closes the window and changes the
  // country's last target.
  const f64 price = ui_->GetColonistCost(island);
  CGameDate arrival = CurrentGameDate();
  // The journey comes as a date that stands for a length, so its day number is added to the
  // current date.
  arrival.AddDays(ui_->GetColonistArrivalDate(island).DayNumber());
  Send(window, CQZEVT_MOUSEMOVE, 400, 300);
  CButton& send = window.SendColonistButton();
  ASSERT_FALSE(send.disabled);
  Click(window, send.x + 4, send.y + 4);
  const auto colonists = Sent(CQZEVT_SEND_COLONIST);
  ASSERT_EQ(colonists.size(), 1u);
  EXPECT_EQ(CQZEVT_SEND_COLONIST, 145u);
  const CSendColonistBody* settler = BodyOf<CSendColonistBody>(*colonists[0]);
  // The body carries the target province in b and the price as a 32-bit float, so the price is
  // compared in that width.
  EXPECT_EQ(settler->b, island);
  EXPECT_FLOAT_EQ(settler->value, static_cast<f32>(price));
  EXPECT_EQ(settler->date, arrival);
  EXPECT_EQ(ui_->lastColonistTarget, island);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowEmpty);
}

// The settlement box of a native target shows the natives' own look, as
// the map does: the band of a small people before its camp, the village of
// a larger one alone, frames and all.
TEST_F(TradeWindows, ANativeTargetShowsItsCampOrVillageInTheSettlementBox) {
  ASSERT_TRUE(loaded_);
  u32 island = 0;
  // Land gives 0 when nothing more is found, which ends the loop and leaves island at 0 for the
  // assertion below.
  for (u32 id = Land(300); id != 0 && !island; id = Land(id + 1)) {
    if (GetProvince(id).IsCoastal() && !GetProvince(id).city && !GetProvince(id).tradingPost) island = id;
  }
  ASSERT_NE(island, 0u);
  CProvince& p = Use(island);
  p.knownBy[kPlayer] = 1;
  p.nativesMax = 100;
  auto& window = Open<CColonistWindow>(kWindowColonist);
  ASSERT_TRUE(window.SetTarget(island));
  struct Case {
    i32 natives;
    const char* picture;
    const char* camp;  // the camp behind it: a file's start, or none
  };
  // Of at most 100 natives, 12 show a band with a camp behind it, 60 a village alone, and none the
  // empty picture.
  for (const Case c : {Case{12, "natives_band_", "natives_camp_"}, Case{60, "natives_village_", ""},
                       Case{0, "gfx\\empty.bmp", ""}}) {
    // The window picks its pictures while drawing, so each count needs a new draw before the files
    // are read.
    p.SetNatives(c.natives);
    window.Draw(0);
    EXPECT_NE(window.SettlementFile().find(c.picture), std::string::npos) << c.natives << " " << window.SettlementFile();
    if (*c.camp) {
      EXPECT_NE(window.CampFile().find(c.camp), std::string::npos) << c.natives << " " << window.CampFile();
      EXPECT_EQ(window.CampFile(), p.nativesCamp.GetSprite().GetFileName());
    } else {
      EXPECT_EQ(window.CampFile(), "");
    }
    // Without natives there is no look on the map to compare with.
    if (c.natives == 0) continue;
    if (c.natives == 12) Dump("colonist_window_native_band");
    if (c.natives == 60) Dump("colonist_window_native_village");
    const CSprite& look = p.nativesIcon.GetSprite();
    EXPECT_EQ(window.SettlementFile(), look.GetFileName());
    EXPECT_EQ(look.frameCount, 4);
  }
}

// Only a stock below zero is named as the reason: half a colonist disables
// the button, and with the money there and the target on the coast no
// colonist reason holds, so the button says nothing.
TEST_F(TradeWindows, HalfAColonistDisablesTheButtonWithoutNamingTheStock) {
  ASSERT_TRUE(loaded_);
  u32 coastal = 0, next = 0;
  ASSERT_TRUE(FindCoastalPair(coastal, next));
  Use(coastal).knownBy[kPlayer] = 1;
  auto& window = Open<CColonistWindow>(kWindowColonist);
  ASSERT_TRUE(window.SetTarget(coastal));
  CButton& send = window.SendColonistButton();
  struct Case {
    f32 stock;
    bool disabled;
    const char* expected;  // null: no text
  };
  // Both 0.5 and 0.0 are too little for a colonist but not below zero, so the button is disabled
  // and says nothing. At -0.5 the stock itself is named.
  const Case cases[] = {{0.5f, true, nullptr}, {0.0f, true, nullptr}, {-0.5f, true, KeyText("CCWCOLONISTS")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stock);
    ui_->colonists = c.stock;
    Send(window, CQZEVT_MOUSEMOVE, 400, 300);
    EXPECT_EQ(send.disabled, c.disabled);
    // The text is asked for while the button is disabled, so a disabled button must still answer.
    const char* text = window.OnRolloverInstant(send.x + 4, send.y + 4);
    if (!c.expected) {
      EXPECT_EQ(text, nullptr);
    } else {
      ASSERT_NE(text, nullptr);
      EXPECT_STREQ(text, c.expected);
    }
  }
  ui_->colonists = 2.0f;
  Send(window, CQZEVT_MOUSEMOVE, 400, 300);
  EXPECT_FALSE(send.disabled);
  EXPECT_EQ(std::string(window.OnRolloverInstant(send.x + 4, send.y + 4)),
            FormatKey("CCWEMPTY", {GetProvince(coastal).GetName()}));
}

TEST_F(TradeWindows, TheTraderButtonPostsATraderToTheTarget) {
  ASSERT_TRUE(loaded_);
  u32 coastal = 0, next = 0;
  ASSERT_TRUE(FindCoastalPair(coastal, next));
  Use(coastal).knownBy[kPlayer] = 1;
  auto& window = Open<CColonistWindow>(kWindowColonist);
  ASSERT_TRUE(window.SetTarget(coastal));
  Send(window, CQZEVT_MOUSEMOVE, 400, 300);
  CButton& trader = window.SendTraderButton();
  ASSERT_FALSE(trader.disabled);
  EXPECT_STREQ(window.OnRolloverDelayed(trader.x + 4, trader.y + 4), KeyText("CCWEMPTYTP2"));
  Click(window, trader.x + 4, trader.y + 4);
  const auto traders = Sent(CQZEVT_SEND_TRADER);
  ASSERT_EQ(traders.size(), 1u);
  EXPECT_EQ(CQZEVT_SEND_TRADER, 150u);
  // Trader and colonist requests share one body type; it is the type of the packet that tells them
  // apart, hence the check that no colonist was sent as well.
  EXPECT_EQ(BodyOf<CSendColonistBody>(*traders[0])->b, coastal);
  EXPECT_TRUE(Sent(CQZEVT_SEND_COLONIST).empty());
  EXPECT_EQ(ui_->lastColonistTarget, coastal);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowEmpty);
}

TEST_F(TradeWindows, ATradersColumnWhereATownStandsIsAllGrey) {
  ASSERT_TRUE(loaded_);
  const u32 town = OwnCity(2000.0f);
  GetProvince(town).knownBy[kPlayer] = 1;
  // Gold at the lowest price still reads as very high.
  CGoods gold("GOLD", 30);
  // Gold is known by its index and not by its name or price, so the index is set by hand.
  gold.index = 2;
  gold.price = 1.0f;
  CGoods* own = GetProvince(town).goods;
  GetProvince(town).goods = &gold;
  auto& window = Open<CColonistWindow>(kWindowColonist);
  ASSERT_TRUE(window.SetTarget(town));
  window.Draw(0);
  // The province gets its goods back right after the draw and before the first check, so a failure
  // below cannot leave it with the local gold. The window has kept its text by then.
  GetProvince(town).goods = own;
  EXPECT_EQ(window.GoodsValueText(), KeyText("CWVHIGH"));
  const u16 grey = RgbTo16(128, 128, 128);
  EXPECT_EQ(window.TraderColumnColour(), grey);
  EXPECT_EQ(window.TraderChanceColour(), grey);
  // The town closes the province to traders but not to colonists, so the greying must stay in the
  // trader's column.
  EXPECT_NE(window.ColonistChanceColour(), grey);
  Send(window, CQZEVT_MOUSEMOVE, 400, 300);
  CButton& trader = window.SendTraderButton();
  EXPECT_TRUE(trader.disabled);
  EXPECT_STREQ(window.OnRolloverInstant(trader.x + 4, trader.y + 4), KeyText("CCWCITY"));
}

}  // namespace
}  // namespace qz::test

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
#include <memory>
#include <string>
#include <vector>

#include "WindowWorldTest.h"
#include "actions/checks/HostChecks.h"
#include "app/hash/StateHash.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "core/packets/Packet.h"
#include "core/packets/PacketBridge.h"
#include "core/packets/PacketLoopback.h"
#include "country/handlers/UnitLifeHooks.h"
#include "country/requests/RequestBodies.h"
#include "country/rulers/Leader.h"
#include "military/servers/UnitRequests.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/UnitLife.h"
#include "windows/units/ArmyWindow.h"
#include "windows/units/NavyWindow.h"
#include "world/map/Neighbours.h"

namespace qz::test {
namespace {

struct Request {
  u32 type;
  CObjectId first;
  CObjectId second;
  u32 amount;
  bool operator==(const Request&) const = default;
};

class UnitWindows : public WindowWorldTest {
 protected:
  void SetUp() override {
    WindowWorldTest::SetUp();
    savedCountryHooks_ = GetCountryHooks();
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    GetRouterHooks().isHost = [] { return false; };
    // What the military tells the country of a unit it disbands.
    GetCountryHooks().unitRevoltFacts = [](const CNamedObject* object, u32& owner, CObjectId& id, CGameDate& date,
                                           bool& army, f32& infantry) {
      const auto* unit = dynamic_cast<const CUnit*>(object);
      if (!unit) return false;
      owner = unit->GetOwnerId();
      id = unit->GetId();
      date = unit->completionDate;
      army = unit->IsLand();
      infantry = unit->IsLand() ? unit->Arm(0) : 0.0f;
      return true;
    };
    GetScheduler().Clear();
    ASSERT_TRUE(FindCoastalPair(home_, next_));
    Use(home_);
    Use(next_);
    sea_ = 0;
    const CProvinceNeighbours& list = GetProvince(home_).Neighbours();
    for (int i = 0; i < list.GetCount() && sea_ == 0; ++i) {
      const u32 id = list.At(i).provinceId;
      if (IsMapProvince(id) && GetProvince(id).IsSea()) sea_ = id;
    }
    if (sea_) Use(sea_);
    for (u32 id : {home_, next_, sea_}) {
      if (id) GetProvince(id).knownBy[kPlayer] = 1;
    }
  }
  void TearDown() override {
    ui_->ShowWindow(kWindowEmpty);
    ui_->ClearUnitSelection();
    for (auto& unit : units_) {
      if (unit->GetOwner()) unit->GetOwner()->units.Remove(unit.get());
      if (CNavalUnit* fleet = unit->AsNavalUnit()) {
        std::vector<CLandUnit*> cargo;
        fleet->Cargo().Each([&cargo](CUnit* army) { cargo.push_back(army->AsLandUnit()); });
        for (CLandUnit* army : cargo) fleet->Disembark(*army);
      }
    }
    for (u32 id : {home_, next_, sea_}) {
      if (id) GetProvince(id).units->RemoveAll();
    }
    units_.clear();
    ReleaseIdSpace();
    GetScheduler().Clear();
    GetRouterHooks() = {};
    GetCountryHooks() = savedCountryHooks_;
    WindowWorldTest::TearDown();
  }

  CCountry& Foreigner() {
    if (!foreigner_) foreigner_ = CreateCountry(2);
    return *foreigner_;
  }

  template <class T>
  T* Make(u32 province, std::array<f32, 3> arms, CCountry* owner = nullptr) {
    owner = owner ? owner : ui_;
    auto unit = std::make_unique<T>(owner);
    unit->IdHolder().SetId(NewObjectId());
    unit->provinceId = province;
    unit->morale = 2.0f;
    for (int arm = 0; arm < 3; ++arm) unit->Arm(arm) = arms[static_cast<std::size_t>(arm)];
    T* raw = unit.get();
    units_.push_back(std::move(unit));
    owner->units.AddTail(raw);
    if (province) GetProvince(province).units->AddTail(raw);
    return raw;
  }
  CLandUnit* Army(u32 province, f32 infantry, f32 cavalry = 0, f32 artillery = 0, CCountry* owner = nullptr) {
    return Make<CLandUnit>(province, {infantry, cavalry, artillery}, owner);
  }
  CNavalUnit* Fleet(u32 province, f32 warships, f32 galleys = 0, f32 transports = 0) {
    return Make<CNavalUnit>(province, {warships, galleys, transports});
  }
  CLandUnit* Aboard(CNavalUnit& fleet, f32 infantry) {
    CLandUnit* army = Army(0, infantry);
    fleet.Embark(*army);
    return army;
  }

  template <class T>
  T& OpenOn(std::initializer_list<CUnit*> selected) {
    ui_->ClearUnitSelection();
    for (CUnit* unit : selected) ui_->SelectUnit(unit);
    ui_->WindowForSelection();
    const i32 id = (*selected.begin())->IsNaval() ? kWindowNavy : kWindowArmy;
    EXPECT_EQ(ui_->GetOpenWindowId(), id);
    return *dynamic_cast<T*>(ui_->GetWindow(id));
  }

  // A mouse move: the event every view answers with its buttons' states.
  void Touch(CInfoWindow& window) { Send(window, CQZEVT_MOUSEMOVE, 700, 500); }
  CInterfaceButton& Bar(i32 id) {
    CInterfaceButton* button = ui_->GetButton(id);
    EXPECT_NE(button, nullptr) << id;
    return *button;
  }
  bool Shown(i32 id) { return Bar(id).x >= 0; }

  // The requests waiting in the queue and those sent as packets, in order.
  static std::vector<Request> Queued() {
    std::vector<Request> found;
    GetScheduler().ForEachEvent([&found](CQZEvent& event) { found.push_back(Read(event)); });
    return found;
  }
  static std::vector<Request> Sent() {
    std::vector<Request> found;
    for (const auto& packet : GetScheduler().OutgoingPackets()) found.push_back(Read(*packet));
    return found;
  }
  static Request Read(const CQZEvent& event) {
    const u32 type = event.GetType();
    if (type == CQZEVT_REQUEST_MERGE) {
      const auto* body = BodyOf<CMergeUnitsBody>(event);
      return {type, body->kept, body->merged, 0};
    }
    if (type >= CQZEVT_REQUEST_TRANSFER_INFANTRY && type <= CQZEVT_REQUEST_TRANSFER_GALLEYS) {
      const auto* body = BodyOf<CUnitRequestBody>(event);
      return {type, body->first, body->second, body->amount};
    }
    if (type == CQZEVT_REQUEST_TRANSFER_OVERLOAD_FIX) {
      const auto* body = BodyOf<CUnitRequestBody>(event);
      return {type, body->first, body->second, body->amount};
    }
    if (const auto* order = BodyOf<CObjectOrderBody>(event)) return {type, order->object, kNullId, 0};
    return {type, kNullId, kNullId, 0};
  }

  // The open window with the bar's unit buttons it placed, as PNG.
  void DumpWithBar(const std::string& name) {
    CImage* b = GetScreenImage();
    for (i32 row = 0; row < b->height; ++row) std::memset(b->Row(row), 0, static_cast<std::size_t>(b->width) * 2);
    if (CInfoWindow* open = ui_->GetWindow(ui_->GetOpenWindowId())) open->Draw(0);
    for (i32 id : {12, 13, 14, 15, 16, 20, 21, 44}) {
      CInterfaceButton* button = ui_->GetButton(id);
      if (button && button->x >= 0) button->Draw(0);
    }
    WriteFramePng(FrameDumpDir() / (name + ".png"), reinterpret_cast<const u16*>(b->pixels), b->width, b->height,
                  b->rowStride);
  }

  // Presses a picture button in its middle, where its picture is solid.
  void Press(CInfoWindow& window, const CSurfaceImage& button) {
    Click(window, button.x + button.GetWidth() / 2, button.y + button.GetHeight() / 2);
  }

  u32 home_ = 0;
  u32 next_ = 0;
  u32 sea_ = 0;
  CCountry* foreigner_ = nullptr;
  CountryHooks savedCountryHooks_;
  std::vector<std::unique_ptr<CUnit>> units_;
};

TEST_F(UnitWindows, OneArmyShowsItsArmsInThousandsAndItsRegiments) {
  ASSERT_TRUE(loaded_);
  CLandUnit* army = Army(home_, 12500, 999, 20);
  auto& window = OpenOn<CArmyWindow>({army});
  EXPECT_EQ(window.GetView(), CUnitWindow::kSingleView);
  ASSERT_NE(window.MainStrip(), nullptr);
  EXPECT_EQ(window.MainStrip()->CountTexts(), (std::array<std::string, 3>{"12.500", "999", "20"}));
  // 13 + 1 regiments of men and 2 of guns.
  EXPECT_EQ(window.MainStrip()->WeightText(), "16");
  CLandUnit* guns = Army(home_, 0, 0, 0.2f);
  EXPECT_EQ(OpenOn<CArmyWindow>({guns}).MainStrip()->WeightText(), "1");
  CLandUnit* thousand = Army(home_, 1000);
  EXPECT_EQ(OpenOn<CArmyWindow>({thousand}).MainStrip()->CountTexts()[0], "1.000");
  EXPECT_EQ(ui_->GetCaptionName(), thousand->GetName());
}

TEST_F(UnitWindows, AFleetOfThreeOneAndTwoHasRoomForEight) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CNavalUnit* fleet = Fleet(sea_, 3, 1, 2);
  auto& window = OpenOn<CNavyWindow>({fleet});
  EXPECT_EQ(window.MainStrip()->CountTexts(), (std::array<std::string, 3>{"3", "1", "2"}));
  EXPECT_EQ(window.MainStrip()->WeightText(), "0/8");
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
  for (const Case& c : cases) {
    CLandUnit* army = Army(home_, c.infantry, c.cavalry);
    EXPECT_EQ(OpenOn<CArmyWindow>({army}).MainStrip()->CountTexts(), c.shown) << c.infantry;
  }
}

TEST_F(UnitWindows, AFleetsAttritionPictureFollowsItsWaters) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  u32 open = 0;
  for (u32 id = 1; id < kProvinceCount && open == 0; ++id) {
    if (IsMapProvince(id) && GetProvince(id).IsSea() && !GetProvince(id).IsSeaNextToLand()) open = id;
  }
  ASSERT_TRUE(GetProvince(sea_).IsSeaNextToLand());
  CNavalUnit* inPort = Fleet(home_, 2);
  CNavalUnit* offShore = Fleet(sea_, 2);
  EXPECT_EQ(AttritionFrame(*inPort), 0);
  CProvince& shore = Use(sea_);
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
  far.units->Remove(farOut);
}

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
  GetProvince(home_).units->Remove(b);
  b->provinceId = next_;
  GetProvince(next_).units->AddTail(b);
  Touch(window);
  EXPECT_FALSE(Shown(CUnitWindow::kMerge));
  EXPECT_FALSE(Shown(CUnitWindow::kReorganise));
}

TEST_F(UnitWindows, ThreeRowsPageForwardByThreeAndBackByOne) {
  ASSERT_TRUE(loaded_);
  CLandUnit* main = Army(home_, 5000);
  std::vector<CLandUnit*> others;
  for (int i = 0; i < 6; ++i) others.push_back(Army(home_, 1000.0f + 100.0f * i));
  auto& window = OpenOn<CArmyWindow>({main});
  Touch(window);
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
  EXPECT_TRUE(window.ArrowButton(CUnitWindow::kListRight).disabled);
  Press(window, window.ArrowButton(CUnitWindow::kListLeft));
  EXPECT_EQ(rows(), (std::vector<CUnit*>{others[2], others[3], others[4]}));
}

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
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), std::string(other->GetName()) + " (2501/300/5)");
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
  const i32 natives = home.natives;
  home.natives = 0;
  CLandUnit* army = Army(home_, 3000);
  auto& window = OpenOn<CArmyWindow>({army});
  Touch(window);
  EXPECT_TRUE(Bar(CArmyWindow::kAttackNatives).disabled);
  window.Draw(0);
  EXPECT_FALSE(Shown(CArmyWindow::kAttackNatives));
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
  EXPECT_EQ(ui_->GetCaptionHeading(), GetProvince(sea_).GetName());
  EXPECT_FALSE(Shown(CArmyWindow::kAttackNatives));
  home.natives = natives;
}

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
  EXPECT_TRUE(text == nullptr || std::string(text) != KeyText("ANWVIERWLEADER"));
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
  const i32 inner = strip.MoraleBar().GetWidth() - 2;
  ASSERT_GT(ui_->GetLandMorale(), 0.0f);
  army->morale = ui_->GetLandMorale() / 2;
  EXPECT_EQ(strip.MoraleBarWidth(), static_cast<i32>(std::lround(inner / 2.0)));
  army->morale = 1000.0f;
  EXPECT_EQ(strip.MoraleBarWidth(), inner);
  for (f32 bad : {-1.0f, std::numeric_limits<f32>::quiet_NaN(), std::numeric_limits<f32>::infinity()}) {
    army->morale = bad;
    EXPECT_GE(strip.MoraleBarWidth(), 0) << bad;
    EXPECT_LE(strip.MoraleBarWidth(), inner) << bad;
    window.Draw(0);
  }
  // A strip whose unit went draws nothing and answers no rollover.
  ui_->ShowWindow(kWindowEmpty);
  CUnitStrip gone(*army, false);
  ui_->units.Remove(army);
  GetProvince(home_).units->Remove(army);
  units_.erase(std::find_if(units_.begin(), units_.end(), [army](const auto& u) { return u.get() == army; }));
  EXPECT_EQ(gone.GetUnit(), nullptr);
  gone.Draw(0);
  EXPECT_EQ(gone.GetRolloverText(gone.X() + 60, gone.Y() + 20), nullptr);
  EXPECT_EQ(gone.CountTexts()[0], "");
}

TEST_F(UnitWindows, SplitNeedsTwoThousandMenOrTenShipsAndPostsItsRequest) {
  ASSERT_TRUE(loaded_);
  CLandUnit* small = Army(home_, 1999);
  auto& window = OpenOn<CArmyWindow>({small});
  Touch(window);
  EXPECT_TRUE(Shown(CUnitWindow::kSplit));
  EXPECT_TRUE(Bar(CUnitWindow::kSplit).disabled);
  CLandUnit* big = Army(next_, 1900, 0, 1);
  OpenOn<CArmyWindow>({big});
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
  for (const Case c : {Case{9, false}, Case{10, true}}) {
    CNavalUnit* fleet = Fleet(sea_, c.warships);
    auto& navy = OpenOn<CNavyWindow>({fleet});
    Touch(navy);
    EXPECT_EQ(!Bar(CUnitWindow::kSplit).disabled, c.enabled) << c.warships;
  }
}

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
  EXPECT_EQ(Queued(), (std::vector<Request>{{CQZEVT_REQUEST_DISBAND_UNIT, empty->GetId(), kNullId, 0}}));
}

TEST_F(UnitWindows, AnEmptiedArmyAboardGoesIntoTheLargestArmyAboardTheSameFleet) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CNavalUnit* fleet = Fleet(sea_, 2, 0, 6);
  CNavalUnit* other = Fleet(sea_, 2, 0, 6);
  CLandUnit* main = Aboard(*fleet, 2000);
  CLandUnit* empty = Aboard(*fleet, 0);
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
  ASSERT_TRUE(f1->CanLandNearby());
  Touch(window);
  EXPECT_TRUE(Shown(CNavyWindow::kUnload));
  static std::vector<i32> heard;
  heard.clear();
  GetUiHooks().playEffect = [](i32 effect) { heard.push_back(effect); };
  window.OnButton(CNavyWindow::kUnload);
  // The landing's sound, once for the whole selection.
  EXPECT_EQ(heard, std::vector<i32>{7});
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
  EXPECT_TRUE(Queued().empty());
  ui_->ExecuteConfirmedAction(3);
  EXPECT_EQ(Queued(), (std::vector<Request>{{CQZEVT_REQUEST_DISBAND_UNIT, army->GetId(), kNullId, 0}}));
}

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
  Army(home_, 3000);
  Army(home_, 2000, 500);
  Touch(OpenOn<CArmyWindow>({army}));
  DumpWithBar("unit_window_army");
  CLandUnit* other = Army(home_, 4000, 1000);
  auto& stack = OpenOn<CArmyWindow>({army, other});
  Touch(stack);
  DumpWithBar("unit_window_stack");
  stack.OnButton(CUnitWindow::kReorganise);
  Touch(stack);
  DumpWithBar("unit_window_reorganise");
  CNavalUnit* fleet = Fleet(sea_, 4, 0, 4);
  Aboard(*fleet, 3000);
  auto& navy = OpenOn<CNavyWindow>({fleet});
  Touch(navy);
  DumpWithBar("unit_window_navy");
}

// --- a client's window and the host ----------------------------------------------------------

using Bytes = std::vector<u8>;

// The player's window on a client (player 1), with the host's checks in the
// same process: what the client sends is taken over the loopback link under
// the client's identity, as the host would take it, and what the host then
// routes everywhere is made here at once and sent back.
class UnitWindowsOnAClient : public UnitWindows {
 protected:
  void SetUp() override {
    UnitWindows::SetUp();
    savedLife_ = GetUnitLifeHooks();
    InstallUnitLifeHooks();
    GetIdSpaceHooks().localPlayerIndex = [] { return 1; };
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    InstallHostChecks();
    pair_.Install();
    pair_.Remote().SetSender(kClient);
    host = false;
    GetRouterHooks().isHost = [] { return host; };
  }
  void TearDown() override {
    // The units the host made join those the test frees.
    for (CTypedPtrList<CNamedObject>* list : {&ui_->units, &ui_->unitsUnderConstruction}) {
      std::vector<CUnit*> made;
      list->Each([&](CNamedObject* object) {
        auto* unit = dynamic_cast<CUnit*>(object);
        const bool known = std::any_of(units_.begin(), units_.end(), [unit](const auto& u) { return u.get() == unit; });
        if (unit && !known) made.push_back(unit);
      });
      for (CUnit* unit : made) {
        list->Remove(unit);
        if (unit->GetOwner() && list == &ui_->unitsUnderConstruction) unit->GetOwner()->units.AddTail(unit);
        units_.emplace_back(unit);
      }
    }
    GetPeerRequestHooks() = {};
    GetIdSpaceHooks().localPlayerIndex = nullptr;
    GetUnitLifeHooks() = savedLife_;
    UnitWindows::TearDown();
  }

  // What the client has sent since the last call.
  std::vector<Bytes> ClientSends() {
    host = false;
    GetScheduler().RouteAllDue();
    GetScheduler().SendOutgoingPackets();
    std::vector<Bytes> sent(pair_.Remote().Inbox().begin(), pair_.Remote().Inbox().end());
    pair_.Remote().ClearInbox();
    return sent;
  }
  // The host takes the messages; answers how many took effect. What it
  // sends on to every machine is in HostSent.
  u32 HostTakes(const std::vector<Bytes>& messages) {
    host = true;
    for (const Bytes& message : messages) pair_.Remote().Send(message);
    const u32 taken = pair_.Local().ReceiveAll();
    GetScheduler().SendOutgoingPackets();
    hostSent_.assign(pair_.Remote().Inbox().begin(), pair_.Remote().Inbox().end());
    pair_.Remote().ClearInbox();
    host = false;
    return taken;
  }
  static u32 TypeOf(const Bytes& message) { return LoadU32(message.data(), kPacketHeaderSize); }
  static std::vector<u32> Types(const std::vector<Bytes>& messages) {
    std::vector<u32> types;
    for (const Bytes& message : messages) types.push_back(TypeOf(message));
    return types;
  }
  static Bytes MessageOf(const CQZEvent& event) {
    std::unique_ptr<CPacketEvent> packet = CPacketEvent::MakePacket(event);
    return Bytes(packet->Message().begin(), packet->Message().end());
  }
  // The id a creation the host sent back made, at the byte its body holds it.
  static CObjectId MadeId(const Bytes& message) {
    const u32 type = TypeOf(message);
    const std::size_t at = kPacketHeaderSize + (type == CQZEVT_CREATE_ARMY     ? offsetof(CArmyBody, army)
                                                : type == CQZEVT_CREATE_FLEET ? offsetof(CFleetBody, fleet)
                                                                               : offsetof(CNewArmyOnFleetBody, army));
    return {static_cast<u16>(message[at] | (message[at + 1] << 8)), LoadU32(message.data(), at + 4)};
  }

  static constexpr CPacketSender kClient{1, false, kPlayer};
  static inline bool host = false;
  CLoopbackPair pair_;
  std::vector<Bytes> hostSent_;
  UnitLifeHooks savedLife_;
};

TEST_F(UnitWindowsOnAClient, TheHostMakesTheNewPartnerAndTheWindowTakesItWhenItComes) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CLandUnit* ashore = Army(home_, 5000);
  CNavalUnit* fleet = Fleet(sea_, 4, 0, 4);
  CNavalUnit* carrier = Fleet(sea_, 2, 0, 6);
  CLandUnit* aboard = Aboard(*carrier, 3000);
  struct Case {
    const char* name;
    CUnit* unit;
    u32 type;
  };
  for (const Case& c : {Case{"an army", ashore, CQZEVT_CREATE_ARMY}, Case{"a fleet", fleet, CQZEVT_CREATE_FLEET},
                        Case{"an army aboard", aboard, CQZEVT_CREATE_ARMY_ON_FLEET}}) {
    SCOPED_TRACE(c.name);
    ui_->ClearUnitSelection();
    ui_->SelectUnit(c.unit);
    ui_->WindowForSelection();
    auto& window = *dynamic_cast<CUnitWindow*>(ui_->GetWindow(ui_->GetOpenWindowId()));
    ClientSends();
    GetScheduler().Clear();
    // Reorganising a lone unit asks for an empty partner: the client makes
    // nothing itself and asks the host once.
    const std::size_t before = ui_->units.GetCount();
    window.OnButton(CUnitWindow::kReorganise);
    EXPECT_EQ(ui_->units.GetCount(), before);
    EXPECT_NE(window.GetView(), CUnitWindow::kReorganiseView);
    const std::vector<Bytes> sent = ClientSends();
    ASSERT_EQ(Types(sent), std::vector<u32>{c.type});
    // The host makes it under the client's id and tells every machine.
    EXPECT_EQ(HostTakes(sent), 1u);
    ASSERT_EQ(Types(hostSent_), std::vector<u32>{c.type});
    const CObjectId id = MadeId(hostSent_[0]);
    EXPECT_EQ(id.kind, IdKind::kRunTimeBase + 1);
    CUnit* partner = UnitFromId(id);
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->GetOwner(), ui_);
    EXPECT_EQ(partner->IsNaval(), c.unit->IsNaval());
    EXPECT_EQ(partner->Arm(0) + partner->Arm(1) + partner->Arm(2), 0.0f);
    if (c.unit == aboard) {
      EXPECT_EQ(partner->AsLandUnit()->carrier, carrier);
    } else {
      EXPECT_EQ(partner->GetLocation(), c.unit->GetLocation());
    }
    // The window pairs with it at its next event.
    Touch(window);
    EXPECT_EQ(window.GetView(), CUnitWindow::kReorganiseView);
    ASSERT_NE(window.PartnerStrip(), nullptr);
    EXPECT_EQ(window.PartnerStrip()->GetUnit(), partner);
    // A step of the first arm into it reaches the host's unit requests; for
    // fleets, the mending of their loads too.
    Touch(window);
    Press(window, window.DownButton(0));
    const std::vector<Bytes> transfer = ClientSends();
    ASSERT_FALSE(transfer.empty());
    EXPECT_EQ(HostTakes(transfer), transfer.size());
    GetScheduler().Clear();
    ui_->ShowWindow(kWindowEmpty);
    ClientSends();
    GetScheduler().Clear();
  }
}

TEST_F(UnitWindowsOnAClient, APartnerThatComesAfterTheWindowMovedOnIsNotTakenAndGoesOnClosing) {
  ASSERT_TRUE(loaded_);
  CLandUnit* first = Army(home_, 5000);
  CLandUnit* second = Army(home_, 3000);
  auto& window = OpenOn<CArmyWindow>({first});
  ClientSends();
  GetScheduler().Clear();
  window.OnButton(CUnitWindow::kNewPartner);
  const std::vector<Bytes> sent = ClientSends();
  ASSERT_EQ(Types(sent), std::vector<u32>{CQZEVT_CREATE_ARMY});
  // The player turns to the other army before the host answers.
  OpenOn<CArmyWindow>({second});
  EXPECT_EQ(HostTakes(sent), 1u);
  CUnit* partner = UnitFromId(MadeId(hostSent_[0]));
  ASSERT_NE(partner, nullptr);
  Touch(window);
  EXPECT_NE(window.GetView(), CUnitWindow::kReorganiseView);
  EXPECT_EQ(window.MainStrip()->GetUnit(), second);
  // Closing takes the empty army away, into the largest army there.
  GetScheduler().Clear();
  ui_->ShowWindow(kWindowEmpty);
  EXPECT_EQ(Sent(), (std::vector<Request>{{CQZEVT_REQUEST_MERGE, first->GetId(), partner->GetId(), 0}}));
}

// On the host of a network game, the new fleet keeps the date every
// machine made it with: the host alone giving it the selected fleet's would
// part the host from its clients.
TEST_F(UnitWindowsOnAClient, TheHostsOwnNewFleetKeepsTheDateEveryMachineMadeItWith) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CNavalUnit* fleet = Fleet(sea_, 4);
  const CGameDate longAgo(0, 0, 1480);
  fleet->SetAtSeaSince(longAgo);
  host = true;
  auto& window = OpenOn<CNavyWindow>({fleet});
  window.OnButton(CUnitWindow::kNewPartner);
  host = false;
  ASSERT_NE(window.PartnerStrip(), nullptr);
  const CNavalUnit* partner = window.PartnerStrip()->GetUnit()->AsNavalUnit();
  ASSERT_NE(partner, nullptr);
  EXPECT_FALSE(partner->atSeaSince == longAgo);
  // Sent to every machine as it was made here.
  ClientSends();
}

TEST_F(UnitWindowsOnAClient, ForgedPartnersAndLoadMendingLeaveTheStateAsItWas) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CLandUnit* army = Army(home_, 5000);
  CNavalUnit* fleet = Fleet(sea_, 4, 0, 4);
  CNavalUnit* other = Fleet(sea_, 2);
  CNavalUnit* foreignFleet = Make<CNavalUnit>(sea_, {3, 0, 0}, &Foreigner());
  Army(next_, 4000, 0, 0, &Foreigner());
  const CObjectId fresh{static_cast<u16>(IdKind::kRunTimeBase + 1), 5000};
  const CLandUnit* second = Army(home_, 100);
  const auto army131 = [&](u32 to, const CObjectId& id, u32 province, u32 infantry, const CObjectId& leader) {
    CPayloadEvent<CArmyBody> e(CQZEVT_CREATE_ARMY, CountryId(to));
    e.Body().province = province;
    e.Body().army = id;
    e.Body().infantry = infantry;
    e.Body().leader = leader;
    return MessageOf(e);
  };
  const auto fleet135 = [&](const CObjectId& id, u32 province, u16 warships) {
    CPayloadEvent<CFleetBody> e(CQZEVT_CREATE_FLEET, CountryId(kPlayer));
    e.Body().province = province;
    e.Body().fleet = id;
    e.Body().warships = warships;
    return MessageOf(e);
  };
  const auto aboard133 = [&](const CObjectId& id, const CObjectId& carrier, u32 infantry) {
    CPayloadEvent<CNewArmyOnFleetBody> e(CQZEVT_CREATE_ARMY_ON_FLEET, CountryId(kPlayer));
    e.Body().army = id;
    e.Body().fleet = carrier;
    e.Body().troops[0] = infantry;
    return MessageOf(e);
  };
  const auto fix121 = [&](const CObjectId& a, const CObjectId& b) {
    CPayloadEvent<CUnitRequestBody> e(CQZEVT_REQUEST_TRANSFER_OVERLOAD_FIX, kUnitRequestsId);
    e.Body().first = a;
    e.Body().second = b;
    return MessageOf(e);
  };
  // The honest ones first, so that each forged one is known to fail on its
  // own fault.
  const auto ownId = [](u32 n) { return CObjectId{static_cast<u16>(IdKind::kRunTimeBase + 1), n}; };
  const Bytes honest[] = {army131(kPlayer, ownId(5001), home_, 0, kNullId), fleet135(ownId(5002), sea_, 0),
                          aboard133(ownId(5003), fleet->GetId(), 0), fix121(fleet->GetId(), other->GetId()),
                          fix121(fleet->GetId(), fleet->GetId())};
  for (const Bytes& message : honest) {
    EXPECT_EQ(HostTakes({message}), 1u) << TypeOf(message);
    GetScheduler().Clear();
  }
  const struct {
    const char* name;
    Bytes message;
  } cases[] = {
      {"an empty army for another country", army131(2, fresh, next_, 0, kNullId)},
      {"an army with men", army131(kPlayer, fresh, home_, 1000, kNullId)},
      {"an army with a leader", army131(kPlayer, fresh, home_, 0, {static_cast<u16>(IdKind::kRunTimeBase + 1), 77})},
      {"an army under another player's id", army131(kPlayer, {static_cast<u16>(IdKind::kRunTimeBase + 2), 5000},
                                                    home_, 0, kNullId)},
      {"an army under an id in use", army131(kPlayer, army->GetId(), home_, 0, kNullId)},
      {"an army where the country has none", army131(kPlayer, fresh, next_, 0, kNullId)},
      {"an army off the map", army131(kPlayer, fresh, 5000, 0, kNullId)},
      {"a fleet with ships", fleet135(fresh, sea_, 5)},
      {"a fleet where the country has no fleet", fleet135(fresh, home_, 0)},
      {"an army aboard another's fleet", aboard133(fresh, foreignFleet->GetId(), 0)},
      {"an army aboard an army", aboard133(fresh, army->GetId(), 0)},
      {"an army aboard with men", aboard133(fresh, fleet->GetId(), 500)},
      {"the load of another's fleet", fix121(fleet->GetId(), foreignFleet->GetId())},
      {"the load of a fleet nobody has", fix121(fleet->GetId(), {static_cast<u16>(IdKind::kRunTimeBase + 1), 9999})},
      {"the load of two armies", fix121(army->GetId(), second->GetId())},
  };
  for (const auto& forged : cases) {
    SCOPED_TRACE(forged.name);
    const u64 before = ComputeStateHash();
    const std::size_t units = ui_->units.GetCount();
    EXPECT_EQ(HostTakes({forged.message}), 0u);
    EXPECT_TRUE(hostSent_.empty());
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(UnitFromId(fresh), nullptr);
    EXPECT_EQ(ui_->units.GetCount(), units);
    EXPECT_EQ(ComputeStateHash(), before);
  }
}

}  // namespace
}  // namespace qz::test

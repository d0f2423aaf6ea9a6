/*
 * Lets tests build armies and fleets, open the army or navy window on a selection and read the
 * resulting requests in a form that can be compared. SetUp picks two neighbouring coastal
 * provinces and a sea beside the first, and starts a fresh id space. Army, Fleet and Aboard then
 * make units that the fixture owns, while countries and provinces hold plain pointers to them.
 * OpenOn selects units and opens their window, and Queued and Sent read what was asked for.
 * TearDown undoes the links before it frees the units.
 */
#pragma once
// The army and navy windows over the sample world, with the units the tests
// make and the requests the interface posts, as a client would.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "WindowWorldTest.h"
#include "core/events/EventClasses.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "country/object/CountryHooks.h"
#include "country/requests/RequestBodies.h"
#include "military/servers/UnitRequests.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "ui/screen/MainInterface.h"
#include "world/map/Neighbours.h"

namespace qz::test {

// One request boiled down to its type, two object ids and an amount. Parts that a request does not
// have are kNullId or 0, so whole lists can be compared with ==.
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
    // Saved before the hook below is replaced; TearDown puts the whole set back.
    savedCountryHooks_ = GetCountryHooks();
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    GetRouterHooks().isHost = [] { return false; };
    // What the military tells the country of a unit it disbands.
    GetCountryHooks().unitRevoltFacts = [](const CNamedObject* object, u32& owner, CObjectId& id, CGameDate& date,
                                           bool& army, f32& infantry) {
      const auto* unit = dynamic_cast<const CUnit*>(object);
      // An object that is not a unit leaves the results untouched and is reported by false.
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
    // Stays 0 if the first province has no sea beside it, so a test that needs water has to check
    // it.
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
    // Owners and fleets hold plain pointers, so these links are cut while all the units still
    // exist.
    for (auto& unit : units_) {
      if (unit->GetOwner()) unit->GetOwner()->units.Remove(unit.get());
      if (CNavalUnit* fleet = unit->AsNavalUnit()) {
        std::vector<CLandUnit*> cargo;
        // The cargo is copied first, because Disembark changes the very list that would be walked.
        fleet->Cargo().Each([&cargo](CUnit* army) { cargo.push_back(army->AsLandUnit()); });
        for (CLandUnit* army : cargo) fleet->Disembark(*army);
      }
    }
    for (u32 id : {home_, next_, sea_}) {
      if (id) GetProvince(id).units->RemoveAll();
    }
    units_.clear();
    // The ids are released after the units that carry them are gone.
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
    // Without an owner given, the unit belongs to the player's country.
    owner = owner ? owner : ui_;
    auto unit = std::make_unique<T>(owner);
    unit->IdHolder().SetId(NewObjectId());
    unit->provinceId = province;
    unit->morale = 2.0f;
    for (int arm = 0; arm < 3; ++arm) unit->Arm(arm) = arms[static_cast<std::size_t>(arm)];
    T* raw = unit.get();
    units_.push_back(std::move(unit));
    owner->units.AddTail(raw);
    // Province 0 means that the unit stands nowhere on the map, as with an army made to go aboard
    // a fleet.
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
    // The first unit decides which window is expected, so the list must not be empty.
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
  // A bar button that is not shown has a negative x.
  bool Shown(i32 id) { return Bar(id).x >= 0; }

  // The requests waiting in the queue and those sent as packets, in order.
  static std::vector<Request> Queued() {
    // The queue holds requests not yet handled, while Sent reads those already made into packets.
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
    // Relies on the transfer types being numbered without a gap from infantry to galleys, as they
    // share one body.
    if (type >= CQZEVT_REQUEST_TRANSFER_INFANTRY && type <= CQZEVT_REQUEST_TRANSFER_GALLEYS) {
      const auto* body = BodyOf<CUnitRequestBody>(event);
      return {type, body->first, body->second, body->amount};
    }
    if (type == CQZEVT_REQUEST_TRANSFER_OVERLOAD_FIX) {
      const auto* body = BodyOf<CUnitRequestBody>(event);
      return {type, body->first, body->second, body->amount};
    }
    // Tried last, for requests about a single object. Any other body leaves just the type.
    if (const auto* order = BodyOf<CObjectOrderBody>(event)) return {type, order->object, kNullId, 0};
    return {type, kNullId, kNullId, 0};
  }

  // The open window with the bar's unit buttons it placed, as PNG.
  void DumpWithBar(const std::string& name) {
    CImage* b = GetScreenImage();
    // Two bytes to a pixel, cleared row by row because rows may lie further apart than their
    // width.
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
  // The hooks as they were before SetUp changed them.
  CountryHooks savedCountryHooks_;
  // Sole owner of the units made here; the pointers that Make returns end with it.
  std::vector<std::unique_ptr<CUnit>> units_;
};

}  // namespace qz::test

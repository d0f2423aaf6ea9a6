// The unit windows' commands: the bar's split, detach, new partner,
// reorganise, disband and merge; the reorganisation view with its transfer
// buttons and strip arrows; and the clean-up on closing, which takes away
// the units the transfers left empty.
#include <memory>
#include <vector>

#include "core/base/Diagnostics.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "country/requests/CountryRequestsApi.h"
#include "country/requests/RequestBodies.h"
#include "country/requests/RequestPosting.h"
#include "military/servers/UnitRequests.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/UnitOrderChecks.h"
#include "military/units/UnitStack.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/UiHooks.h"
#include "windows/units/UnitWindow.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr i32 kArmySound = 7;
constexpr i32 kFleetSound = 8;
constexpr i32 kAskDisband = 3;

CObjectId OwnerAddress(const CUnit& unit) { return CountryId(unit.GetOwnerId()); }

// The empty unit the new-partner button makes, beside the selected one. It
// is the country's own request: made here and on every machine at once on
// the host, asked of the host by a client, whose window takes the partner
// when the host's creation comes back under the same id.
void CreateEmptyPartner(const CUnit& beside, const CObjectId& id) {
  const CLandUnit* army = beside.AsLandUnit();
  if (army && army->carrier) {
    auto event = std::make_unique<CPayloadEvent<CNewArmyOnFleetBody>>(CQZEVT_CREATE_ARMY_ON_FLEET, OwnerAddress(beside));
    event->Body().army = id;
    event->Body().fleet = army->carrier->GetId();
    event->Body().secondId = NewObjectId();
    requests::RouteOwnRequest(std::move(event));
    return;
  }
  if (beside.IsNaval()) {
    auto event = std::make_unique<CPayloadEvent<CFleetBody>>(CQZEVT_CREATE_FLEET, OwnerAddress(beside));
    event->Body().province = beside.GetLocation();
    event->Body().date.date = CurrentGameDate();
    event->Body().fleet = id;
    event->Body().construction = NewObjectId();
    requests::RouteOwnRequest(std::move(event));
    return;
  }
  auto event = std::make_unique<CPayloadEvent<CArmyBody>>(CQZEVT_CREATE_ARMY, OwnerAddress(beside));
  event->Body().province = beside.GetLocation();
  event->Body().date.date = CurrentGameDate();
  event->Body().army = id;
  event->Body().construction = NewObjectId();
  requests::RouteOwnRequest(std::move(event));
}

CNavalUnit* CarrierOf(const CUnit& unit) {
  const CLandUnit* army = unit.AsLandUnit();
  return army ? army->carrier : nullptr;
}

}  // namespace

void PostUnitTransfer(u32 type, const CUnit& from, const CUnit& to, u32 amount) {
  auto event = std::make_unique<CPayloadEvent<CUnitRequestBody>>(type, kUnitRequestsId);
  event->Body().first = from.GetId();
  event->Body().second = to.GetId();
  event->Body().amount = amount;
  PostEventEverywhereNow(std::move(event));
}

void CUnitWindow::OnButton(i32 id) {
  switch (id) {
    case kSplit: Split(); return;
    case kDetach: Detach(); return;
    case kNewPartner: NewPartner(); return;
    case kReorganise: Reorganise(); return;
    case kDisband: Disband(); return;
    case kMerge: Merge(); return;
    default: CInfoWindow::OnButton(id); return;
  }
}

void CUnitWindow::Split() {
  if (CUnit* unit = ui_.GetSelectedObject(); unit && CanSplitUnit(*unit)) ui_.RequestSplitArmy(unit->GetId());
  firstListed_ = kNullId;
  ui_.WindowForSelection();
}

void CUnitWindow::Detach() {
  CUnit* unit = ui_.GetSelectedObject();
  if (!unit) return;
  if (unit->IsNaval()) {
    PlayUiEffect(kFleetSound);
    ui_.RequestCreateWarshipsDetachment(unit->GetId());
  } else {
    PlayUiEffect(kArmySound);
    ui_.RequestCreateDetachment(unit->GetId());
  }
}

void CUnitWindow::NewPartner() {
  const CObjectId id = NewObjectId();
  CUnit* selected = ui_.GetSelectedObject();
  if (!selected) return;
  CreateEmptyPartner(*selected, id);
  CUnit* made = UnitFromId(id);
  if (!made) {
    // A client's request is on its way to the host.
    if (!IsHost()) {
      awaitedPartner_ = id;
      awaitedBeside_ = selected->GetId();
    }
    return;
  }
  const i32 open = ui_.GetOpenWindowId();
  if (open == kWindowArmy || open == kWindowNavy) SetPartner(*made);
  // Alone, the new fleet counts its time at sea from the selected fleet's.
  // In a network game only this machine would, which would part it from
  // the others; the first transfer gives both fleets the earlier date on
  // every machine anyway.
  CNavalUnit* fleet = made->AsNavalUnit();
  const CNavalUnit* from = selected->AsNavalUnit();
  if (fleet && from && !IsNetworked()) fleet->SetAtSeaSince(from->atSeaSince);
}

// The partner the host made for a client's window, once it has come: taken
// while the window still shows the unit it was asked beside, given up when
// the window has moved on. The fleet keeps the at-sea date it was made with
// (see NewPartner).
void CUnitWindow::TakeAwaitedPartner() {
  if (awaitedPartner_.IsNull()) return;
  const CUnit* main = MainUnit();
  if (!main || main->GetId() != awaitedBeside_) {
    awaitedPartner_ = kNullId;
    return;
  }
  CUnit* made = UnitFromId(awaitedPartner_);
  if (!made) return;
  awaitedPartner_ = kNullId;
  if (made->deleted || made->GetOwner() != &ui_) return;
  SetPartner(*made);
}

void CUnitWindow::Reorganise() {
  bool second = false;
  CUnit* partner = nullptr;
  ui_.Selection().ForEachUnit([&](CUnit* unit) {
    if (second && !partner && unit->GetOwner() == &ui_) partner = unit;
    second = true;
  });
  if (partner) {
    SetPartner(*partner);
  } else {
    NewPartner();
  }
}

void CUnitWindow::Disband() {
  CUnit* selected = ui_.GetSelectedObject();
  if (ui_.Selection().IsEmpty() && selected) ui_.SelectUnit(selected);
  ui_.pending.disbandList.clear();
  ui_.AskConfirmation(kAskDisband);
}

void CUnitWindow::Merge() {
  if (!ui_.GetSelectedObject() || !CanMergeUnits(ui_.Selection())) return;
  partner_.reset();
  std::vector<CObjectId> ids;
  ui_.Selection().ForEachUnit([&ids](CUnit* unit) { ids.push_back(unit->GetId()); });
  RequestMergeUnits(ids);
  ui_.ClearUnitSelection();
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    CUnit* survivor = UnitFromId(*it);
    if (!survivor || survivor->deleted) continue;
    ui_.SelectUnit(survivor);
    break;
  }
  ui_.WindowForSelection();
}

// --- the strips ---------------------------------------------------------------------------

void CUnitWindow::SetMainUnit(CUnit& unit) { main_ = MakeStrip(unit, false); }

void CUnitWindow::SetPartner(CUnit& unit) {
  partner_ = MakeStrip(unit, true);
  view_ = kReorganiseView;
  if (main_) main_->SetStack(nullptr);
}

// --- the reorganisation view ------------------------------------------------------------------

int CUnitWindow::ReorganiseView(CQZEvent& event) {
  CUnit* unit = MainUnit();
  CUnit* partner = PartnerUnit();
  if (!unit || !partner || !IsUnitIdle(*unit) || !IsUnitIdle(*partner)) {
    ui_.RefreshWindow();
    return kNotConsumed;
  }
  const bool aboard = unit->IsLand() && CarrierOf(*unit);
  PlaceBar(kMerge, 38, CanMergeUnits(ui_.Selection()) && !(IsArmyWindow() && aboard));
  PlaceBar(kNewPartner, 112, true);
  int answer = back_->HandleEvent(event);
  if (back_->IsDown()) {
    back_->SetUp();
    // The stack view's heading and buttons, over the strip of the unit just
    // reorganised (not the selection's totals).
    view_ = kStackView;
    return kConsumed;
  }
  if (answer != kNotConsumed) return answer;
  answer = static_cast<int>(main_->HandleEvent(event));
  if (answer == kNotConsumed && partner_) answer = static_cast<int>(partner_->HandleEvent(event));
  if (answer == kNotConsumed) answer = TransferButtons(event);
  if (answer == kNotConsumed) answer = StripArrows(event);
  return answer;
}

int CUnitWindow::TransferButtons(CQZEvent& event) {
  for (int arm = 0; arm < 3; ++arm) {
    const std::size_t i = static_cast<std::size_t>(arm);
    CPictureButton& up = *up_[i];
    CPictureButton& down = *down_[i];
    partner_ && partner_->CanGive(arm) ? up.Enable() : up.Disable();
    int answer = up.HandleEvent(event);
    if (up.fire) {
      CUnit* from = PartnerUnit();
      CUnit* to = MainUnit();
      if (from && to) RequestTransfer(*from, *to, 1, arm);
    }
    if (answer != kNotConsumed) return answer;
    main_->CanGive(arm) ? down.Enable() : down.Disable();
    answer = down.HandleEvent(event);
    if (down.fire) {
      CUnit* from = MainUnit();
      CUnit* to = PartnerUnit();
      if (from && to) RequestTransfer(*from, *to, 1, arm);
    }
    if (answer != kNotConsumed) return answer;
    answer = armPictures_[i]->HandleEvent(event);
    if (answer != kNotConsumed) return answer;
  }
  return kNotConsumed;
}

int CUnitWindow::StripArrows(CQZEvent& event) {
  CUnit* unit = MainUnit();
  CUnit* partner = PartnerUnit();
  struct Step {
    Arrow arrow;
    CUnit* target;
    bool partnerStrip;
  };
  const Step steps[] = {{kMainLeft, unit ? PreviousCandidate(*unit) : nullptr, false},
                        {kMainRight, unit ? NextCandidate(*unit) : nullptr, false},
                        {kPartnerLeft, partner ? PreviousCandidate(*partner) : nullptr, true},
                        {kPartnerRight, partner ? NextCandidate(*partner) : nullptr, true}};
  int answer = kNotConsumed;
  for (const Step& step : steps) {
    CPictureButton& arrow = *arrows_[static_cast<std::size_t>(step.arrow)];
    step.target ? arrow.Enable() : arrow.Disable();
    answer = arrow.HandleEvent(event);
    if (Fired(arrow) && step.target) {
      if (step.partnerStrip) {
        SetPartner(*step.target);
      } else {
        SetMainUnit(*step.target);
      }
    }
    if (answer != kNotConsumed) return answer;
  }
  return answer;
}

// --- the clean-up on close -------------------------------------------------------------------------

void CUnitWindow::OnClose() {
  if (ui_.unitCleanupRunning || ui_.Selection().IsEmpty()) return;
  ui_.unitCleanupRunning = 1;
  RemoveEmptied();
  ui_.unitCleanupRunning = 0;
}

// Every unit of the player's standing with the first selected unit that the
// transfers left empty goes into the largest unit of the same kind and
// owner beside it (an army aboard a fleet: one aboard the same fleet), or is
// disbanded when there is none. A foreign unit never takes it, nor a fleet
// an army's leaders.
void CUnitWindow::RemoveEmptied() {
  const CUnit* first = FirstSelected();
  if (!first) return;
  const u32 place = first->GetLocation();
  const CNavalUnit* carrier = CarrierOf(*first);
  std::vector<CObjectId> emptied;
  ui_.units.Each([&](CNamedObject* object) {
    const auto* unit = dynamic_cast<const CUnit*>(object);
    if (!unit || unit->deleted || UnitWindowSize(*unit) >= 1) return;
    const bool here = carrier ? CarrierOf(*unit) == carrier : unit->GetLocation() == place && !CarrierOf(*unit);
    if (here) emptied.push_back(unit->GetId());
  });
  for (const CObjectId& id : emptied) {
    CUnit* unit = UnitFromId(id);
    if (!unit || unit->deleted) continue;
    const CTypedPtrList<CUnit>* list = nullptr;
    if (const CNavalUnit* fleet = CarrierOf(*unit)) {
      list = &fleet->Cargo();
    } else if (IsMapProvince(unit->GetLocation())) {
      list = GetProvince(unit->GetLocation()).units.get();
    }
    CUnit* largest = nullptr;
    if (list) {
      list->Each([&](CUnit* other) {
        if (other == unit || other->deleted || other->GetOwner() != unit->GetOwner()) return;
        if (other->IsNaval() != unit->IsNaval() || CarrierOf(*other) != CarrierOf(*unit)) return;
        const i32 size = UnitWindowSize(*other);
        if (size > 0 && (!largest || size > UnitWindowSize(*largest))) largest = other;
      });
    }
    DebugTrace("Interface: Unit #%d is killed cause its empty!", static_cast<int>(id.id));
    if (!largest) {
      ui_.RequestDisbandUnit(*unit);
    } else {
      const CObjectId pair[2] = {largest->GetId(), unit->GetId()};
      RequestMergeUnits(pair);
    }
  }
}

}  // namespace qz

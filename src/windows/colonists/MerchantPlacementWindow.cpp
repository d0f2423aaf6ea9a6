#include "windows/colonists/MerchantPlacementWindow.h"

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "ui/screen/MainInterface.h"
#include "windows/WindowSupport.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr i32 kCancelKey = 14;

}  // namespace

CMerchantPlacementWindow::CMerchantPlacementWindow(CMainInterface& owner) : CTradeCentreWindow(owner) {
  cancel_ = std::make_unique<CButton>(KeyText("CANCEL"), BoldFont(), 0);
  cancel_->key = kCancelKey;
  cancel_->SetPosition(-1000, -1000);
}

CMerchantPlacementWindow::~CMerchantPlacementWindow() = default;

// The centre-of-trade window's opening pushes the map mode once and shows
// the centres; the shading follows at once, not at the next event.
void CMerchantPlacementWindow::OnOpen() {
  CTradeCentreWindow::OnOpen();
  Owner().UpdateProvinceShading();
  PlaceCancel();
}

void CMerchantPlacementWindow::PlaceCancel() { cancel_->SetPosition(x, y + GetHeight() - cancel_->GetHeight()); }

int CMerchantPlacementWindow::Draw(u32 argument) {
  CTradeCentreWindow::Draw(argument);
  if (hidden || x < 0) return 0;
  PlaceCancel();
  cancel_->Draw(argument);
  return 0;
}

void CMerchantPlacementWindow::Reopen(u32 province) {
  CMapViewState& view = MapViewState();
  const bool redraw = view.redraw;
  const int zoom = view.zoom;
  OnClose();
  Owner().selectedTradeCentre = province;
  OnOpen();
  view.redraw = redraw;
  SetMapZoom(zoom);
}

int CMerchantPlacementWindow::HandleEvent(CQZEvent& event) {
  PlaceCancel();
  int answer = cancel_->HandleEvent(event);
  if (cancel_->clicked) {
    cancel_->SetUp();
    Owner().ShowWindow(kWindowEmpty);
    return kConsumed;
  }
  const u32 type = event.GetType();
  // A refresh puts the map mode back first, then shows the centre afresh in
  // the picker's own mode: the stack neither grows nor empties.
  if (type == CQZEVT_REFRESHWINDOWS) {
    Reopen(ShownProvince());
    return CInfoWindow::HandleEvent(event);
  }
  if (answer == kNotConsumed) answer = CTradeCentreWindow::HandleEvent(event);
  if (answer != kNotConsumed) return answer;
  i32 px = 0, py = 0;
  if (!EventPoint(event, px, py)) return answer;
  if (type == CQZEVT_MOUSELBUP) return OnLeftRelease(px, py);
  if (type == CQZEVT_MOUSEMOVE) OnMove(px, py);
  return answer;
}

// Every release is the picker's: one on a centre where a merchant may go
// makes that province the interface's current one and asks for the OK, so
// the merchant goes to the centre clicked.
int CMerchantPlacementWindow::OnLeftRelease(i32 px, i32 py) {
  if (Owner().IsOverInterface(px, py)) return kConsumed;
  const u32 province = ProvinceUnder(px, py);
  if (!Owner().CanSendMerchant(province)) return kConsumed;
  SelectProvince(province);
  Owner().currentProvince = province;
  AskConfirmation(Owner(), kMerchantAction);
  return kConsumed;
}

void CMerchantPlacementWindow::OnMove(i32 px, i32 py) {
  if (Owner().IsOverInterface(px, py)) return;
  const u32 location = CentreLocation(ProvinceUnder(px, py));
  if (location == 0 || location == ShownProvince()) return;
  Reopen(location);
}

}  // namespace qz

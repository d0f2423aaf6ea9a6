// The commands of the context menus: the minimap's locate rows, the
// cancellation of work under way, "select all", and the province, country
// and centre-of-trade rows, which act on the province remembered when the
// menu opened.
#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "country/object/CountryTable.h"
#include "military/units/Unit.h"
#include "ui/menus/SelectionDots.h"
#include "ui/screen/MainInterface.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/Construction.h"

namespace qz {
namespace {

constexpr i32 kDotDays = 10;
constexpr u32 kLastCountry = 98;

// A country id a button carries: only 1 to 98 with a country there.
CCountry* CountryNamedBy(i32 value) {
  if (value < 1 || static_cast<u32>(value) > kLastCountry) return nullptr;
  return GetCountry(static_cast<u32>(value));
}

CCountry* OwnerCountryOf(u32 province) { return IsMapProvince(province) ? GetProvince(province).GetOwner() : nullptr; }

}  // namespace

void CMainInterface::ScheduleDotsRefresh() {
  CGameDate due = CurrentGameDate();
  due.AddDays(kDotDays);
  PostEventAt(std::make_unique<CPlainEvent>(CQZEVT_UNNAMED_287, CountryId(GetCountryId())), due);
}

bool CMainInterface::OnMenuCommand(i32 id) {
  const u32 province = menuState_.province;
  switch (id) {
    case 0: case 1: case 2: case 3: case 4: case 5:
      if (dots_) dots_->RefreshDots(id + 1);
      ScheduleDotsRefresh();
      return true;
    case 70:
      // Work finished meanwhile is no longer in its province's list.
      if (const CConstruction* work = FindConstruction(menuState_.constructionProvince, menuState_.construction)) {
        RequestCancelConstruction(work->GetId());
      }
      return true;
    case 73: {
      ClearUnitSelection();
      for (const CObjectId& unitId : menuState_.units) {
        CUnit* unit = UnitFromId(unitId);
        if (!unit || unit->GetOwner() != this) continue;
        if (!selection_.IsEmpty() && unit->IsNaval() != (selectionNaval_ != 0)) continue;
        SelectUnit(unit);
      }
      WindowForSelection();
      return true;
    }
    case 75: SelectProvince(province); ShowWindow(kWindowForeignProvince); return true;
    case 76:
    case 83: SelectProvince(province); ShowWindow(kWindowOwnProvince); return true;
    case 77: SendColonist(province); return true;
    case 78: SendTrader(province); return true;
    case 79: {
      CCountry* country = CountryNamedBy(ButtonValue(79));
      if (!country) country = OwnerCountryOf(province);
      // The window opens on the player's own country; then it is given the
      // one asked for.
      ShowWindow(kWindowCountry);
      if (country) {
        if (const auto set = GetMenuHooks().setCountryWindowCountry) set(*this, country->GetCountryId());
      }
      return true;
    }
    case 80: {
      const CCountry* country = openWindow_ == kWindowDiplomacy ? CountryNamedBy(ButtonValue(80)) : nullptr;
      if (country && IsMapProvince(static_cast<u32>(country->capital))) {
        menuState_.province = static_cast<u32>(country->capital);
      }
      SelectProvince(menuState_.province);
      ShowWindow(kWindowDiplomacy);
      return true;
    }
    case 81:
      if (const CCountry* owner = OwnerCountryOf(province)) RequestUnrefuseTrade(owner->GetCountryId());
      return true;
    case 82:
      if (const CCountry* owner = OwnerCountryOf(province)) RequestRefuseTrade(owner->GetCountryId());
      return true;
    case 84: pending.province = province; AskConfirmation(2); return true;
    case 85: SelectProvince(province); return true;
    case 86:
      SelectProvince(province);
      if (const CCountry* owner = OwnerCountryOf(province)) targetCountry = owner->GetCountryId();
      ShowWindow(kWindowLoanOffer);
      return true;
    case 87: SelectProvince(province); pending.province = province; AskConfirmation(9); return true;
    case 88: SelectProvince(province); pending.province = province; AskConfirmation(8); return true;
    default: return false;
  }
}

}  // namespace qz

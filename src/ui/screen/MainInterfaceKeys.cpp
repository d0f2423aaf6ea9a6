// The main interface's keys: the capital, walking the country's units, the
// chat line, the game-type window, screenshots and the ten unit groups on
// the digit keys, which a save keeps.
#include <algorithm>
#include <vector>

#include "core/input/Input.h"
#include "core/input/InputEvents.h"
#include "core/objects/IdSpace.h"
#include "core/saves/InterfaceSections.h"
#include "military/units/Unit.h"
#include "platform/pictures/Screen.h"
#include "platform/sound/SoundSystem.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/toolkit/ChatEntryPanel.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/view/MapModeState.h"

namespace qz {
namespace {

constexpr u32 kKeyCapital = 16;
constexpr u32 kKeyGameType = 255;
constexpr u32 kKeyNextUnit = 260;
constexpr u32 kKeyPreviousUnit = 261;
constexpr u32 kKeyScreenshot = 266;
constexpr u32 kKeyChat = 267;
constexpr i32 kStoreGroupSound = 4;
constexpr i32 kRecallGroupSound = 0;
constexpr i32 kChatX = 232;
constexpr i32 kChatY = 560;

// The save's record counts group1 .. group9, group0: digit 1 is its first.
std::size_t RecordIndex(i32 digit) { return static_cast<std::size_t>((digit + 9) % 10); }

CUnit* LiveUnit(const CObjectId& id) {
  CUnit* unit = UnitFromId(id);
  return unit && !unit->deleted ? unit : nullptr;
}

// The units of the country's list, in order.
std::vector<CUnit*> CountryUnits(const CCountry& country) {
  std::vector<CUnit*> units;
  country.units.Each([&](CNamedObject* object) {
    if (auto* unit = dynamic_cast<CUnit*>(object); unit && !unit->deleted) units.push_back(unit);
  });
  return units;
}

CMapPoint UnitPoint(const CUnit& unit) { return GetProvinceCentre(static_cast<i32>(unit.GetLocation())); }

// An east-west offset taken the short way round the world.
i32 WrappedOffset(i32 dx) {
  if (dx > kMapWidth / 2) return dx - kMapWidth;
  if (dx < -kMapWidth / 2) return dx + kMapWidth;
  return dx;
}

void CentreMapOn(const CMapPoint& point) {
  SetMapScroll(point.x, point.y);
  SetMapDirty();
}

}  // namespace

int CMainInterface::OnKeyUp(CQZEvent& event) {
  const auto* input = dynamic_cast<const CInputEventBase*>(&event);
  if (!input) return kNotConsumed;
  return OnKey(input->Input().code, InputState().ctrl != 0);
}

int CMainInterface::OnKey(u32 code, bool ctrl) {
  if (code >= '0' && code <= '9') {
    if ((MapModeState().flags & kMapFlagUnits) == 0) return kNotConsumed;
    const i32 digit = static_cast<i32>(code - '0');
    if (ctrl) StoreGroup(digit);
    else RecallGroup(digit);
    return kConsumed;
  }
  switch (code) {
    case kKeyCapital:
      if (IsMapProvince(static_cast<u32>(capital))) CentreMapOn(GetProvinceCentre(capital));
      return kConsumed;
    case kKeyNextUnit:
    case kKeyPreviousUnit: {
      const std::vector<CUnit*> units = CountryUnits(*this);
      CUnit* first = nullptr;
      selection_.ForEachUnit([&](CUnit* unit) {
        if (!first) first = unit;
      });
      if (!first || units.empty()) return kNotConsumed;
      const auto at = std::find(units.begin(), units.end(), first);
      std::size_t index = at == units.end() ? 0 : static_cast<std::size_t>(at - units.begin());
      index = code == kKeyNextUnit ? (index + 1) % units.size() : (index + units.size() - 1) % units.size();
      ClearUnitSelection();
      SelectUnit(units[index]);
      CentreMapOn(UnitPoint(*units[index]));
      WindowForSelection();
      return kNotConsumed;
    }
    case kKeyChat: {
      const auto multiplayer = GetGameScreenHooks().isMultiplayer;
      if (!multiplayer || !multiplayer()) return kNotConsumed;
      // The key a second time finishes the line being typed.
      if (chatEntry) {
        chatEntry->entered = 1;
        return kConsumed;
      }
      if (const auto hide = GetMessageLogSlots().hideForChat) hide();
      chatEntry = std::make_unique<CChatEntryPanel>(kChatX, kChatY);
      return kConsumed;
    }
    case kKeyGameType: {
      const GameTypeSlots& slots = GetGameTypeSlots();
      if (slots.openWindow && !(slots.isWindowOpen && slots.isWindowOpen())) slots.openWindow();
      return kConsumed;
    }
    case kKeyScreenshot:
      if (CScreen* screen = GetScreen()) screen->TakeScreenshot();
      return kConsumed;
    default: return kNotConsumed;
  }
}

void CMainInterface::StoreGroup(i32 digit) {
  if (digit < 0 || digit > 9) return;
  std::vector<CObjectId>& group = groups_[static_cast<std::size_t>(digit)];
  group.clear();
  selection_.ForEachUnit([&](CUnit* unit) { group.push_back(unit->GetId()); });
  PlayEffect(kStoreGroupSound);
}

void CMainInterface::RecallGroup(i32 digit) {
  if (digit < 0 || digit > 9) return;
  if (digit == lastGroup_ && !selection_.IsEmpty()) {
    // The mean of the offsets from the first unit, each the short way round,
    // so a group across the map's edge is not centred on the far side.
    CMapPoint origin{};
    i64 dx = 0;
    i64 dy = 0;
    i64 count = 0;
    selection_.ForEachUnit([&](CUnit* unit) {
      const CMapPoint at = UnitPoint(*unit);
      if (count == 0) origin = at;
      dx += WrappedOffset(at.x - origin.x);
      dy += at.y - origin.y;
      ++count;
    });
    i32 x = origin.x + static_cast<i32>(dx / count);
    if (x < 0) x += kMapWidth;
    if (x >= kMapWidth) x -= kMapWidth;
    CentreMapOn({x, origin.y + static_cast<i32>(dy / count)});
  }
  ClearUnitSelection();
  for (const CObjectId& id : groups_[static_cast<std::size_t>(digit)]) {
    if (CUnit* unit = LiveUnit(id)) SelectUnit(unit);
  }
  PlayEffect(kRecallGroupSound);
  WindowForSelection();
  // SelectUnit forgets the group recalled last: this one is it now.
  lastGroup_ = digit;
}

const std::vector<CObjectId>& CMainInterface::Group(i32 digit) const {
  static const std::vector<CObjectId> kNone;
  return digit >= 0 && digit <= 9 ? groups_[static_cast<std::size_t>(digit)] : kNone;
}

void CMainInterface::CollectGroups(CInterfaceState& state) const {
  for (i32 digit = 0; digit < 10; ++digit) state.controlGroups[RecordIndex(digit)] = Group(digit);
  state.merchant = autoMerchants;
}

void CMainInterface::ApplyGroups(const CInterfaceState& state) {
  for (i32 digit = 0; digit < 10; ++digit) {
    const std::vector<CObjectId>& saved = state.controlGroups[RecordIndex(digit)];
    groups_[static_cast<std::size_t>(digit)].assign(saved.begin(), saved.end());
  }
  autoMerchants = state.merchant;
}

}  // namespace qz

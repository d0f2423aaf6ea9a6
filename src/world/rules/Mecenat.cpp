#include "world/rules/Mecenat.h"

#include <algorithm>
#include <cmath>

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "core/keywords/CountryTags.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/ObjectIdText.h"
#include "core/objects/PtrList.h"
#include "core/time/GameClock.h"
#include "core/time/GameDateText.h"
#include "platform/drawables/DrawList.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteView.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/MapProvinceAccess.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/rules/PathSearch.h"
#include "world/settlements/BlockValues.h"

namespace qz {
namespace {

constexpr u32 kLastCountryId = 98;

double DayFraction() {
  const CGameClock* clock = GameClock();
  const double f = clock ? static_cast<double>(clock->DayFraction()) : 0.0;
  return std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0;
}

// Land provinces show the figure at their unit marker, water at its centre.
CMapPoint PositionOf(u32 provinceId) {
  const CProvince& p = GetProvince(provinceId);
  if (p.IsLand() && !(p.armyPos == CMapPoint{})) return p.armyPos;
  return p.GetCentre();
}

// The shorter way east or west on the wrapping map.
i32 WrappedDx(i32 from, i32 to) {
  i32 dx = to - from;
  if (dx > kMapWidth / 2) dx -= kMapWidth;
  if (dx < -kMapWidth / 2) dx += kMapWidth;
  return dx;
}

// The compass direction of a leg on the map (y grows southwards); a leg
// that goes nowhere faces north.
int DirectionFrame(i32 dx, i32 dy) {
  if (dx == 0 && dy == 0) return kDirN;
  return DirectionFromDelta(0, 0, dx, dy);
}

u32 LocalPlayer() {
  const auto& local = GetMapViewHooks().localPlayerCountry;
  return local ? local() : 0;
}

bool IsUsableCountry(u32 id) { return id >= 1 && id <= kLastCountryId; }

}  // namespace

CMecenat::CMecenat() { sprite.SetType(kSpriteType); }

CMecenat::CMecenat(u32 ownerId, u32 from, u32 to, const CGameDate& journey, bool succeeds, bool trader)
    : owner(ownerId), source(from), destination(to), success(succeeds ? 1 : 0),
      traders(trader ? 1 : 0) {
  sprite.SetType(kSpriteType);
  const CGameDate today = GameClockDate();
  arrival = today.Plus(journey);
  BuildPath(today);
  Update(today, 0.0);
}

void CMecenat::BuildPath(const CGameDate& start) {
  waypoints.clear();
  if (!IsMapProvince(source) || !IsMapProvince(destination)) return;
  std::vector<u32> route;
  const PathSearchHooks& hooks = GetPathSearchHooks();
  if (hooks.findRoute) {
    if (!hooks.findRoute(PathPolicy::kLand, source, destination, route))
      if (!hooks.findRoute(PathPolicy::kSea, source, destination, route)) route.clear();
  }
  // Without a route the figure walks straight to its goal; a route that
  // leaves the map or misses the goal counts as none.
  const bool usable = !route.empty() && route.back() == destination &&
                      std::all_of(route.begin(), route.end(), [](u32 id) { return IsMapProvince(id); });
  if (!usable) route.assign(1, destination);
  waypoints.push_back({PositionOf(source), source, start});
  const i32 days = std::max(arrival.DayNumber() - start.DayNumber(), 0);
  const i32 steps = static_cast<i32>(route.size());
  for (i32 k = 1; k <= steps; ++k) {
    CGameDate date = start;
    date.AddDays(static_cast<i32>(static_cast<i64>(days) * k / steps));
    waypoints.push_back({PositionOf(route[static_cast<std::size_t>(k - 1)]), route[static_cast<std::size_t>(k - 1)], date});
  }
  waypoints.back().date = arrival;
}

void CMecenat::Update(const CGameDate& now, double dayFraction) {
  if (waypoints.empty()) return;
  const double t = now.DayNumber() + dayFraction;
  std::size_t leg = 0;
  while (leg + 2 < waypoints.size() && t >= waypoints[leg + 1].date.DayNumber()) ++leg;
  const CMecenatWaypoint& a = waypoints[leg];
  const CMecenatWaypoint& b = waypoints[std::min(leg + 1, waypoints.size() - 1)];
  const double span = b.date.DayNumber() - a.date.DayNumber();
  const double share = span > 0 ? std::clamp((t - a.date.DayNumber()) / span, 0.0, 1.0) : 1.0;
  const i32 dx = WrappedDx(a.position.x, b.position.x);
  const i32 dy = b.position.y - a.position.y;
  i32 x = a.position.x + static_cast<i32>(std::lround(dx * share));
  x = (x % kMapWidth + kMapWidth) % kMapWidth;
  position = {x, a.position.y + static_cast<i32>(std::lround(dy * share))};
  frame = DirectionFrame(dx, dy);
  currentProvince = share < 0.5 ? a.provinceId : b.provinceId;
  sprite.SetPosition(position.x, position.y);
  const bool atSea = IsMapProvince(currentProvince) && !GetProvince(currentProvince).IsLand();
  const i32 action = atSea ? kActionShip : (traders ? kActionWagon : kActionWalk);
  const CSpriteKeys& keys = sprite.GetKeys();
  const i32 level = traders ? kLevelTrader : kLevelColonist;
  // A new key set restarts the look's animation: only a changed one is set.
  if (keys.action != action || keys.direction != frame || keys.level != level) {
    sprite.SetKey(keys.culture, kSpriteType, action, frame, level);
  }
}

CMecenat::~CMecenat() {
  if (!shown_) return;
  if (CDrawList* list = GetDrawList()) list->RemoveAll(this);
}

void CMecenat::ShowOnMap() {
  CDrawList* list = GetDrawList();
  if (shown_ || !list) return;
  list->Add(this, kDrawPriority);
  shown_ = true;
}

bool CMecenat::IsDrawnNow() const {
  if (!IsMapProvince(currentProvince) || !SpriteUnitsShown()) return false;
  if (owner != 0 && owner == LocalPlayer()) return true;
  return MapProvinces().IsSeen(currentProvince) && MapProvinces().IsVisible(currentProvince);
}

int CMecenat::Draw(u32 argument) {
  if (!IsDrawnNow()) return 0;
  return sprite.Draw(argument);
}

int CMecenat::HandleEvent(CQZEvent& event) {
  // The animation tick comes from the draw list alone, which would delete
  // a figure that answered 1: the figure's list owns it.
  // Each frame's tick moves the figure along its way and turns its frames.
  if (event.GetType() == CQZEVT_TICK_ANIMATIONS) {
    Update(GameClockDate(), DayFraction());
    sprite.HandleEvent(event);
    return kNotConsumed;
  }
  return IsOver(GameClockDate()) ? kRemoveAndDelete : kNotConsumed;
}

int CMecenat::Read(CStatementReader& reader) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) break;
    if (next != 1) return -2;
    switch (reader.KeyId()) {
      case kw::id: {
        if (!reader.ValueIsBlock()) break;
        if (ReadObjectId(reader, id) != 0) return -2;
        continue;
      }
      case kw::tag:
        owner = LookupCountryTag(reader.Value().text);
        break;
      case kw::source:
      case kw::destination: {
        i32 read = 0;
        if (!ReadNumberValue(reader, read) || !IsMapProvince(static_cast<u32>(read))) {
          reader.Error("Mecenat : Unknown province");
          break;
        }
        (reader.KeyId() == kw::source ? source : destination) = static_cast<u32>(read);
        break;
      }
      case kw::success: success = ValueIsYes(reader) ? 1 : 0; break;
      case kw::traders: traders = ValueIsYes(reader) ? 1 : 0; break;
      case kw::date: {
        const int read = ReadGameDateValue(reader, arrival, "No left curly");
        if (read == 1) break;
        if (read != 0) return -2;
        continue;
      }
      default:
        reader.Error("Mecenat : Unexpected field");
        reader.SkipValue();
        return -2;
    }
    reader.SkipValue();
  }
  if (!IsUsableCountry(owner) || !IsMapProvince(source) || !IsMapProvince(destination)) {
    reader.Error("Mecenat : Incomplete");
    return -2;
  }
  BuildPath(GameClockDate());
  Update(GameClockDate(), DayFraction());
  return 0;
}

CListNode* CMecenat::Write() const {
  auto* block = new CListNode;
  block->Add(new CValuePair(kw::id, ObjectIdToValueNode(id)));
  block->Add(new CValuePair(kw::tag, new CObjectIdNode(CountryId(owner))));
  block->Add(new CValuePair(kw::source, new CIntegerNode(static_cast<i32>(source))));
  block->Add(new CValuePair(kw::destination, new CIntegerNode(static_cast<i32>(destination))));
  block->Add(new CValuePair(kw::success, new CBoolValue(success != 0)));
  block->Add(new CValuePair(kw::date, WriteGameDate(arrival)));
  block->Add(new CValuePair(kw::traders, new CBoolValue(traders != 0)));
  return block;
}

std::string CMecenat::GetRolloverText() const {
  const std::string when = FormatGameDate(arrival, TextDB().GetText(MonthNameKey(arrival.month)));
  const char* where = IsMapProvince(destination) ? GetProvince(destination).GetName() : "";
  return FormatText(TextDB().GetText("MECENATROLLOVER"), {where, when});
}

std::string MecenatRolloverAt(const CPtrList& list, const CMapPoint& at, i32 radius) {
  for (CListCell* cell = list.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    const auto* figure = static_cast<const CMecenat*>(cell->value);
    if (!figure || !IsMapProvince(figure->GetCurrentProvince()) || !GetProvince(figure->GetCurrentProvince()).seen)
      continue;
    const CMapPoint& p = figure->GetPosition();
    if (std::abs(WrappedDx(at.x, p.x)) <= radius && std::abs(p.y - at.y) <= radius) return figure->GetRolloverText();
  }
  return {};
}

}  // namespace qz

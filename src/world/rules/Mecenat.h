#pragma once
// CMecenat: the small figure that walks across the map while a colonist or a
// trader travels from the sending country's capital to the target province.
// It only shows the journey: the outcome is decided by the country's events.
// The figure keeps its route as waypoints {position, province, date}: the
// source at the start date, the steps of the route with the journey time
// spread evenly over them, and the destination at the arrival date. Each
// frame it stands between the two waypoints around the current game time,
// in proportion to the share of that leg that has passed.
//
// The figures of every country live in the local player's country's list,
// which offers them events: a figure whose journey has ended answers
// kRemoveAndDelete and the list deletes it. Once shown on the map a figure
// stands in the draw list with the units, takes the animation tick there
// and draws where the local player sees it (its own country's figures
// always); it leaves the draw list when it is deleted. Its look: a settler
// walking or a trader's cart on land, a ship at sea, turned to its leg.
// The list is saved as "mecenat" blocks:
//
//   mecenat = { id = { type = 4712 id = 9 } tag = ENG source = 236
//               destination = 811 success = yes date = { ... } traders = no }
#include <string>
#include <vector>

#include "core/Types.h"
#include "core/objects/ObjectId.h"
#include "core/time/GameDate.h"
#include "platform/drawables/Drawable.h"
#include "platform/sprites/SpriteSet.h"
#include "world/map/MapRect.h"

namespace qz {

class CListNode;
class CPtrList;

struct CMecenatWaypoint {
  CMapPoint position;
  u32 provinceId = 0;
  CGameDate date;
};

class CMecenat : public CDrawable {
 public:
  // Frames of the figure: the eight directions of the map sprites, north
  // first, clockwise.
  static constexpr int kDirections = 8;
  // The map sprites' type of the figure ("t-mec"), its actions (walking
  // on land, a cart for a trader, a ship at sea) and its levels (1 a
  // colonist, 2 a trader).
  static constexpr i32 kSpriteType = 13;
  static constexpr i32 kActionWalk = 1;
  static constexpr i32 kActionShip = 17;
  static constexpr i32 kActionWagon = 18;
  static constexpr i32 kLevelColonist = 1;
  static constexpr i32 kLevelTrader = 2;
  // With the units in the draw list.
  static constexpr i32 kDrawPriority = 401;

  // For the save-game reader, which fills the fields.
  CMecenat();
  // A journey that starts today and lasts `journey` (a duration).
  CMecenat(u32 ownerId, u32 source, u32 destination, const CGameDate& journey, bool success, bool traders);

  ~CMecenat() override;

  // The animation tick of each frame (from the draw list) moves the figure
  // and turns its frames, and answers 0. Any other event: kRemoveAndDelete
  // once the arrival date has come, else 0.
  int HandleEvent(CQZEvent& event) override;
  // The figure where the local player sees its current province, or
  // always when it is the local player's own, and units are shown.
  int Draw(u32 argument) override;
  // Enters the figure in the draw list (once).
  void ShowOnMap();
  bool IsShownOnMap() const { return shown_; }
  // Whether Draw would paint it now.
  bool IsDrawnNow() const;
  // The block after its "{": 0 at the closing brace with a usable figure
  // (known owner, source and destination on the map), -2 otherwise.
  int Read(CStatementReader& reader) override;
  CListNode* Write() const;

  // Places the figure for `now` and the share of today already gone.
  void Update(const CGameDate& now, double dayFraction);
  bool IsOver(const CGameDate& now) const { return now.IsAtOrAfter(arrival); }

  // "MECENATROLLOVER" with the destination's name and the arrival date.
  std::string GetRolloverText() const;

  const std::vector<CMecenatWaypoint>& Waypoints() const { return waypoints; }
  const CMapPoint& GetPosition() const { return position; }
  int GetFrame() const { return frame; }
  u32 GetCurrentProvince() const { return currentProvince; }

  CObjectId id;
  u32 owner = 0;
  u32 source = 0;
  u32 destination = 0;
  CGameDate arrival;
  u8 success = 0;
  u8 traders = 0;
  // The figure's symbol, placed and turned by Update; the map draws it.
  CSpriteSet sprite;

 private:
  // The route from `start` (its first waypoint's date) to the arrival.
  void BuildPath(const CGameDate& start);

  std::vector<CMecenatWaypoint> waypoints;
  CMapPoint position;
  int frame = 0;
  u32 currentProvince = 0;
  bool shown_ = false;
};

// The figure of `list` under the map point (within `radius` map pixels), in
// a province the local player sees; its rollover text, or "" for none.
std::string MecenatRolloverAt(const CPtrList& list, const CMapPoint& at, i32 radius);

}  // namespace qz

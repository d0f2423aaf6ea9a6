#pragma once
// CSiegeSprite: a siege's picture on the map, the besiegers' camp before the
// walls of the province's city, or their siege tower while they storm them.
// It stands in the draw list with the units from the siege's start to its
// deletion and draws only while the local player sees the province and units
// are shown; a siege that has ended draws nothing more.
#include "core/Types.h"
#include "platform/sprites/SpriteSet.h"
#include "world/map/MapRect.h"

namespace qz {

class CProvince;

class CSiegeSprite final : public CSpriteSet {
 public:
  static constexpr i32 kDrawPriority = 401;
  // The map sprites' type of a siege ("t-siege") and the storm's action
  // ("a-siegetower"); the camp has no action of its own.
  static constexpr i32 kSpriteType = 10;
  static constexpr i32 kActionSiegeTower = 26;
  static constexpr i32 kActionCamp = 27;

  // Placed in the province (off the map for a province without one) and
  // entered in the draw list when there is one.
  explicit CSiegeSprite(const CProvince& province);
  ~CSiegeSprite() override;

  // The animation tick turns its frames; never asks to be deleted: the
  // siege owns it.
  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;

  // The camp or, in an assault, the siege tower.
  void ShowAssault(bool assault);
  // The animation starts over from its first frame.
  void RestartAnimation();
  void SetEnded() { ended_ = true; }
  bool IsDrawnNow() const;

  // Where the camp stands: between the city and the province's army place,
  // a little aside from the army's side, so that neither the walls nor the
  // besiegers hide it.
  static CMapPoint CampPosition(const CProvince& province);

 private:
  u32 provinceId_ = 0;
  bool ended_ = false;
  bool listed_ = false;
};

}  // namespace qz

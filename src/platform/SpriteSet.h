#pragma once
// CSpriteSet: a map symbol (an army, a city, a loot fire, a strait icon)
// chosen by five keys: type, culture, action, direction and level. Changing
// a key selects the look of those keys from the sprite library, none when
// the library holds no entry for them. This is the symbol's bookkeeping:
// the keys, its map position, its frame and whether it is hidden; the
// library and the drawing of the looks are added with the sprite
// definitions.
#include "core/Types.h"
#include "platform/Drawable.h"

namespace qz {

struct CSpriteKeys {
  i32 type = 18;  // the value after each table's last name means "none"
  i32 culture = 19;
  i32 action = 27;
  i32 direction = 10;
  i32 level = 1;
  friend constexpr bool operator==(const CSpriteKeys&, const CSpriteKeys&) = default;
};

class CSpriteSet : public CDrawable {
 public:
  // Sprite types the map uses by number.
  static constexpr i32 kTypeLoot = 15;
  static constexpr i32 kTypeStrait = 16;

  CSpriteSet();
  ~CSpriteSet() override;
  CSpriteSet(const CSpriteSet&) = delete;
  CSpriteSet& operator=(const CSpriteSet&) = delete;

  void SetKey(i32 culture, i32 type, i32 action, i32 direction, i32 level);
  void SetType(i32 type);
  void SetCulture(i32 culture);
  void SetAction(i32 action);
  void SetDirection(i32 direction);
  void SetLevel(i32 level);
  const CSpriteKeys& GetKeys() const { return keys_; }

  void SetPosition(i32 x, i32 y) {
    x_ = x;
    y_ = y;
  }
  i32 GetX() const { return x_; }
  i32 GetY() const { return y_; }
  void SetFrame(i32 index) { frame_ = index; }
  i32 GetFrame() const { return frame_; }
  void Show(bool shown) { hidden_ = shown ? 0 : 1; }
  bool IsHidden() const { return hidden_ != 0; }

  // How many sprite sets are alive.
  static int LiveCount();

 private:
  // Picks the look of the current keys (none while no library is loaded).
  void SelectLook() {}

  CSpriteKeys keys_;
  i32 x_ = 0;
  i32 y_ = 0;
  i32 frame_ = 0;
  u8 hidden_ = 0;
};

}  // namespace qz

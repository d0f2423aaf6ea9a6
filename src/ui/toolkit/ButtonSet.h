#pragma once
// The interface buttons of "config\buttons.txt". CButtonSet holds up to 101
// CInterfaceButton objects by fixed id (0 to 100); windows fetch them with
// GetButton, place, enable, disable and hide them. A click calls the
// button's listener with its id, and a button with an "up" list releases the
// listed buttons and stays down (radio behaviour). Kinds: "press", "hold"
// (an accelerating repeat while held), "lighted" (building plaques) and
// "generic" (a text button whose "bitmap" is a text key).
//
// The reader is strict about what it stores: a block without a known id is
// reported and dropped, a second block of one id replaces the first, and bad
// tokens of an "up" list are reported and skipped.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/ButtonListener.h"

namespace qz {

class CStatementReader;
class CButtonSet;

inline constexpr i32 kButtonSlots = 101;

// The id of a button name (case ignored), or -1.
i32 ButtonIdOfName(std::string_view name);
// The key code of a "shortcut" value.
i32 ShortcutKeyCode(std::string_view value);

class CInterfaceButton : public CButton {
 public:
  enum class Kind { kPress, kHold, kLighted, kGeneric };

  CInterfaceButton(CButtonSet* set, Kind kind);
  ~CInterfaceButton() override;

  int HandleEvent(CQZEvent& event) override;
  // Reads the block's fields up to its "}"; false when reading must stop.
  virtual bool ReadBlock(CStatementReader& reader);
  int Draw(u32 argument) override;
  void SetPosition(i32 x, i32 y) override;
  virtual void OnClick();
  void OnPressed() override { OnClick(); }
  void OnReleased() override { OnClick(); }
  void ShowPlainFrame() override;
  void ShowDownFrame() override;
  void ShowOverFrame() override;
  void ShowDisabledFrame() override;
  virtual void SetHomePosition(i32 x, i32 y) {
    homeX = x;
    homeY = y;
  }
  virtual bool IsTextButton() const { return kind == Kind::kGeneric; }
  virtual bool UsesBuildingBackground() const { return kind == Kind::kLighted; }
  void SetRolloverTexts(std::string_view upper, std::string_view lower);

  Kind kind;
  CButtonListener* listener = nullptr;
  std::array<char, kLabelTextSize> upperText{};
  std::array<char, kLabelTextSize> lowerText{};
  i32 homeX = 0;
  i32 homeY = 0;
  std::vector<i32> upList;
  // What the button hands its listener beside its id: a menu entry that
  // stands for the button stores its own value here (a country id, a report
  // page) before it calls the listener; the rollover texts are formatted
  // with it too. 0 after loading.
  i32 value = 0;
  CSurfaceImage icon;
  CButtonSet* set;
  u8 shadow = 0;
  i32 holdTicks = 0;

 private:
  void ReadUpList(CStatementReader& reader);
};

class CButtonSet {
 public:
  explicit CButtonSet(std::string_view fileName);
  // An empty set, for a caller that loads it from its own reader.
  CButtonSet() = default;
  ~CButtonSet();
  CButtonSet(const CButtonSet&) = delete;
  CButtonSet& operator=(const CButtonSet&) = delete;

  // 0 at the end of the file, -2 after "Unexpected field".
  int Load(CStatementReader& reader);
  CInterfaceButton* GetButton(i32 id) const;
  void EnableButton(i32 id);
  void DisableButton(i32 id);
  void HideButton(i32 id);
  void HideAll();
  // Gives every present button the listener.
  void SetListener(CButtonListener* listener);

  std::array<std::unique_ptr<CInterfaceButton>, kButtonSlots> buttons{};
  CSurfaceImage* shadowImage = nullptr;

 private:
  void Store(std::unique_ptr<CInterfaceButton> button, i32 id);
};

}  // namespace qz

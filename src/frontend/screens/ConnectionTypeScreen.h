#pragma once
// CConnectionTypeScreen (screen 2): the player types the name others will
// see and chooses how to find a game: on the local network (the session
// list, screen 3) or by an address on the Internet (screen 4). However the
// screen is left, the manager stores the typed name in the settings.
#include <array>
#include <memory>

#include "frontend/screens/FrontEndScreen.h"

namespace qz {

class CTextEntry;

inline constexpr std::size_t kPlayerNameField = 64;
inline constexpr i32 kPlayerNameLength = 16;

class CConnectionTypeScreen : public CFrontEndScreen {
 public:
  static constexpr int kButtonCount = 3;
  enum Button : int { kLocal = 0, kInternet, kBack };

  CConnectionTypeScreen();
  ~CConnectionTypeScreen() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  i32 GetOwnId() const override { return 2; }
  i32 GetNextId() const override { return nextId; }
  const char* GetPlayerName() const override { return playerName.data(); }

  std::array<std::unique_ptr<CPictureButton>, kButtonCount> buttons;
  std::unique_ptr<CSurfaceImage> nameBox;
  std::unique_ptr<CTextEntry> nameEntry;
  i32 nextId = -1;
  std::array<char, kPlayerNameField> playerName{};

 private:
  void TakeName();
  int OfferToButtons(CQZEvent& event);
};

}  // namespace qz

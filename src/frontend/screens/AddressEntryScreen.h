#pragma once
// CAddressEntryScreen (screen 4): the player types where the game is: a
// host name or a dotted address (with ":port" when the host uses another
// port), or name@domain, which the name locator turns into an address.
// HOST opens a game of our own (screen 6); JOIN searches the address for a
// game over frames, about ten seconds at most, joins the first found
// (screen 5), and shows "FETCP_FAIL" when none answered. The typed text
// stays in the settings for the next time.
#include <array>
#include <memory>
#include <string>

#include "frontend/screens/FrontEndScreen.h"

namespace qz {

class CTextBox;
class CTextEntry;

// What the settings record keeps of a typed address.
inline constexpr i32 kAddressFieldLength = 31;

// Turns name@domain into a host address; false (nothing shown) when the
// locator cannot. Replaceable for tests; by default the name locator.
using AddressLocator = bool (*)(const std::string& typed, std::string& address);
void SetAddressLocator(AddressLocator locator);

class CAddressEntryScreen : public CFrontEndScreen {
 public:
  static constexpr int kButtonCount = 3;
  enum Button : int { kHost = 0, kJoin, kBack };
  enum class Stage { kIdle, kSearching, kJoining };
  // The search: 101 looks 100 ms apart, as long as a host may take to
  // answer on the Internet; then the join's own patience.
  static constexpr u64 kSearchMs = 10100;
  static constexpr u64 kJoinPatienceMs = 5000;

  CAddressEntryScreen();
  ~CAddressEntryScreen() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  i32 GetOwnId() const override { return 4; }
  i32 GetNextId() const override { return nextId; }

  std::array<std::unique_ptr<CPictureButton>, kButtonCount> buttons;
  std::unique_ptr<CSurfaceImage> addressBox;
  std::unique_ptr<CTextEntry> addressField;
  // "FETCP_FAIL" over the screen: it takes the input until its OK closes it.
  std::unique_ptr<CTextBox> failBox;
  i32 nextId = -1;
  Stage stage = Stage::kIdle;
  u64 stageStarted = 0;

 private:
  int OfferToButtons(CQZEvent& event);
  int OfferToField(CQZEvent& event);
  int OfferToFailBox(CQZEvent& event);
  void StoreAddress(bool save);
  int Host();
  int Join();
  int FollowSearch();
  int FollowJoin();
  void FailSearch();
  void ShowFailBox(const char* titleKey, const char* textKey);
};

}  // namespace qz

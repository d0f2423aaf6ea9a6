#pragma once
// CTutorialScreen: the local player's main interface in a tutorial scenario.
// It runs the tutorial's script one step at a time on the tick loop while
// game time runs (a step that waits is asked again on the next one), points
// at buttons, places and provinces with arrows drawn over everything else (a
// province the lesson's box would hide is brought beside it), and keeps a
// new player to the lesson: no warships or galleys, cavalry only once the
// script allows it, colonists that always settle once the script says so,
// and no war but the script's own.
//
// The open message of a "ShowMessage" step is known by the serial of its box
// in the side bar, never by a pointer: the player closes the box, the side
// bar deletes it, and the step sees only that the serial is gone.
#include <deque>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "reports/tutorial/TutorialScript.h"
#include "ui/screen/MainInterface.h"

namespace qz {

class CInfoArrow;

class CTutorialScreen : public CMainInterface {
 public:
  // Loads the script the scenario header names (empty: db\tutorial.csv).
  CTutorialScreen();
  // A script given whole (tests).
  explicit CTutorialScreen(std::vector<std::unique_ptr<CTutorialStep>> script);
  ~CTutorialScreen() override;

  int HandleEvent(CQZEvent& event) override;
  int DrawInterface(u32 pass) override;
  bool HasCavalry() const override { return cavalryEnabled != 0; }
  bool HasWarships() const override { return false; }
  bool HasGalleys() const override { return false; }
  i32 GetColonisationChance(u32 provinceId) const override;
  int OnMerchantSuccess(CQZEvent& event) override;
  // The script's own war: the country's test for the targets of the current
  // "DeclareWar" step (the host's execution of its request asks this), and
  // false for every other country, so the player declares no war himself.
  bool CanDeclareWar(u32 id) const override;

  // Replaces the script and begins it anew (a scenario's own lesson, tests).
  void SetScript(std::vector<std::unique_ptr<CTutorialStep>> script);

  // One step of the script (the tick loop's).
  void RunTutorialStep();
  // A saved game's step counter: the first n - 1 steps are done (what they
  // left on the screen is put back), the n-th is the next to begin (it
  // begins again). A counter beyond the script ends it.
  void SetTutorialStep(i32 n);
  // The counter a save keeps: the current step's, or between two steps the
  // next one's, so that no finished step runs again after a load.
  i32 SavedStep() const;

  i32 StepCounter() const { return stepCounter_; }
  const CTutorialStep* CurrentStep() const { return current_.get(); }
  std::size_t StepsLeft() const { return script_.size(); }
  std::size_t ArrowCount() const { return arrows_.size(); }
  const CInfoArrow* Arrow(std::size_t i) const { return i < arrows_.size() ? arrows_[i].get() : nullptr; }
  // The serial of the open message box (0 while none).
  u32 OpenMessage() const { return openMessage_; }
  i32 RememberedProvince() const { return rememberedProvince_; }

  u8 alwaysSuccess = 0;
  u8 cavalryEnabled = 0;
  // Nothing in the tutorial sets it; while it is clear the player's own
  // declarations of war are refused.
  u8 ownWarsAllowed = 0;

 private:
  void RestoreDoneStep(const CTutorialStep& step);
  void ForgetMessage();
  void ShowArrowedProvincesBesideBox();
  // True when the step is done.
  bool Act(CTutorialStep& step);
  bool ShowMessage(CTutorialStep& step);
  bool ArrowAction(const CTutorialStep& step);
  void SetNatives(const CTutorialStep& step) const;
  bool Discovered(const CTutorialStep& step) const;
  i32 CountUnits(bool naval) const;
  bool HasOwnCity(u32 province) const;
  bool Colonised(const CTutorialStep& step) const;
  bool NativesCleared(const CTutorialStep& step) const;
  void CreateCentres(const CTutorialStep& step) const;
  void SendMerchants(const CTutorialStep& step);
  void ShowProvinceWindow(const CTutorialStep& step);
  bool InAlliance(const CTutorialStep& step) const;
  void DiscoverCapitals(const CTutorialStep& step);
  bool CheckForCities(const CTutorialStep& step);
  bool ArmiesInRemembered(const CTutorialStep& step) const;
  void DeclareWar(const CTutorialStep& step);
  bool AnyLoadedUnits() const;
  void SetButtons(const CTutorialStep& step, bool enable);
  void ApplyDisabledButtons();
  // Any (all-flag 0) or every (all-flag set) of count listed items.
  static bool Enough(const CTutorialStep& step, std::size_t met);

  std::deque<std::unique_ptr<CTutorialStep>> script_;
  std::unique_ptr<CTutorialStep> current_;
  i32 stepCounter_ = 0;
  i32 rememberedProvince_ = 0;
  u32 openMessage_ = 0;
  // The clock's game ticks at the last tick loop: a step runs only once
  // they have moved.
  u32 ticksAtLastLoop_ = 0;
  u8 messageShown_ = 0;
  // The lesson's message has just been closed: the next step needs no time.
  u8 messageClosed_ = 0;
  u8 pausedForMessage_ = 0;
  // The "CheckMerchant" values already matched by merchant successes.
  std::vector<i32> merchantsArrived_;
  std::vector<i32> disabledButtons_;
  std::vector<std::unique_ptr<CInfoArrow>> arrows_;
};

// The local player's tutorial screen, or null outside a tutorial.
CTutorialScreen* CurrentTutorialScreen();

}  // namespace qz

#pragma once
// CSinglePlayerSetupScreen (screen 1): the player picks a scenario or a
// saved game from two lists, a country of it from the shields, may read
// the country's information, set the victory condition and the game
// options, and starts the game. A log box lists in green what the chosen
// file or the player changed.
#include <array>
#include <memory>
#include <string_view>

#include "frontend/screens/FrontEndScreen.h"
#include "frontend/screens/SetupButtons.h"
#include "ui/toolkit/FileListBox.h"

namespace qz {

class CCountryChooser;
class CGameOptionsBox;
class CNationInfoPanel;
class CScrollBox;
class CVictoryChooser;

inline constexpr int kOptionWordCount = 14;

class CSinglePlayerSetupScreen : public CFrontEndScreen {
 public:
  CSinglePlayerSetupScreen();
  ~CSinglePlayerSetupScreen() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  i32 GetOwnId() const override { return 1; }
  i32 GetNextId() const override { return 12; }
  const char* GetScenarioName() const override { return scenarioName.data(); }

  // What a click on a list line does.
  void ChooseFile(CFileListItem& item);
  bool AnyPanelOpen() const { return victoryOpen || optionsOpen; }
  // The country id of the chosen nation, 0 for none.
  u32 ChosenCountryId() const;

  std::array<i32, 4> victoryValues{};
  std::array<i32, 4> savedVictoryValues{};
  std::unique_ptr<CFileListBox> scenarios;
  std::unique_ptr<CFileListBox> savedGames;
  std::array<std::unique_ptr<CPictureButton>, kSetupButtonCount> buttons;
  std::array<char, kGamePathSize> scenarioName{};
  std::unique_ptr<CCountryChooser> chooser;
  CFileListItem* chosenItem = nullptr;
  i32 chosenNation = -1;
  u8 victoryOpen = 0;
  u8 optionsAccepted = 0;
  u8 optionsOpen = 0;
  std::unique_ptr<CNationInfoPanel> nationPanel;
  std::unique_ptr<CVictoryChooser> victory;
  std::unique_ptr<CGameOptionsBox> options;
  std::unique_ptr<CScrollBox> log;
  std::array<u32, kOptionWordCount> optionValues{};

 private:
  void UpdateButtonAvailability();
  int OfferToFileLists(CQZEvent& event);
  int OfferToOptions(CQZEvent& event);
  int OfferToChooser(CQZEvent& event);
  int OfferToVictory(CQZEvent& event);
  int OfferToButtons(CQZEvent& event);
  void AcceptVictory();
  void LogChangedOptions();
  void PreselectPlayersCountry();
  void ShowNation(i32 index);
  void ClosePanels();
  void AddLogLine(std::string_view text, int scrolls);
  void SetButtons(std::initializer_list<int> indexes, bool enabled);
};

}  // namespace qz

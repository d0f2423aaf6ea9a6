#pragma once
// CLobbyScreen: what the host's and the joining player's lobbies share. The
// ten buttons of the set-up (INFO, VICTORY, OPTIONS, START, BACK and the
// five the panels borrow), the harbour picture behind chat and players, the
// chat, the country shields of the chosen scenario with the nation's
// information, the victory panel and the options box, the four victory
// values, and the lobby messages both sides take alike: chat, the victory
// conditions, a player removed, the session gone. Every value a message
// carries is checked before it indexes or changes anything.
#include <array>
#include <memory>
#include <string_view>

#include "core/Types.h"
#include "frontend/lobby/LobbyChat.h"
#include "frontend/screens/FrontEndScreen.h"
#include "frontend/screens/SetupButtons.h"
#include "ui/toolkit/FileListBox.h"

namespace qz {

class CCountryChooser;
class CGameOptionsBox;
class CNationInfoPanel;
class CNetSession;
class CPictureButton;
class CScenarioInfo;
class CSurfaceImage;
class CVictoryChooser;
struct COptionWordsBody;
struct CVictorySettingsBody;

inline constexpr int kLobbyButtonCount = kSetupButtonCount;
inline constexpr i32 kLastSelectableCountry = 98;
inline constexpr const char* kMultiplayerPicture = "GFX\\interface\\frontend\\bg_multiplayer.bmp";
inline constexpr const char* kLobbyRowFont = "gfx\\fonts\\garamond14.bmp";
inline constexpr const char* kLobbyTitleFont = "gfx\\fonts\\garamond20bold.bmp";

// A word of the settings record, 0 without one.
u32 LobbySetting(int word);

// The lobbies show the set-up screen's buttons.
namespace lobby_button = setup_button;

// The victory settings in the order of their message: end year of the
// standard game, supremacy and deathmatch values, and the type.
struct LobbyVictory {
  i32 endYear = 0;
  i32 supremacy = 500;
  i32 deathmatch = 50;
  i32 type = 0;
  bool operator==(const LobbyVictory&) const = default;
};

// Whether a victory message may be taken for a scenario of these years:
// type 0 to 3, an end year after the first and not past the last, a
// deathmatch value of 10 to 750 and a supremacy value of 0 to 99999, so
// that whatever the host's victory panel accepts is taken everywhere.
bool IsValidVictory(const CVictorySettingsBody& body, i32 firstYear, i32 lastYear);
// Whether each of the nine shown option words is within its values.
bool AreValidOptions(const COptionWordsBody& body);

class CLobbyScreen : public CFrontEndScreen {
 public:
  explicit CLobbyScreen(bool host);
  ~CLobbyScreen() override;

  i32 GetNextId() const override { return 12; }
  const char* GetScenarioName() const override { return scenarioName.data(); }

  bool AnyPanelOpen() const { return victoryOpen || optionsOpen; }
  CScenarioInfo* Info() const;
  // The country at chooser index i, -1 for none.
  i32 CountryAt(i32 index) const;
  // Whether a country may be claimed: -1, or a nation of the chosen scenario.
  bool IsSelectable(i32 country) const;
  // The saved game's line "country : player" for this player: its country's
  // shield alone stays usable and is selected. Answers the chooser index
  // selected, -1 when the line is not this player's or names no nation.
  i32 AutoSelectSavedCountry(std::string_view line);
  // Greys the shields of countries other players hold (and, in a saved game
  // that names this player, every shield but its country's).
  void GreyTakenShields();

  LobbyVictory victoryValues;
  LobbyVictory savedVictory;
  std::array<i32, 3> panelValues{};  // the victory panel edits these
  std::array<std::unique_ptr<CPictureButton>, kLobbyButtonCount> buttons;
  std::unique_ptr<CSurfaceImage> picture;
  CLobbyChat chat;
  std::array<char, kGamePathSize> scenarioName{};
  std::unique_ptr<CCountryChooser> chooser;
  i32 chosenNation = -1;
  i32 savedGameCountry = -1;  // the only country a saved game offers this player
  std::unique_ptr<CNationInfoPanel> nationPanel;
  std::unique_ptr<CVictoryChooser> victory;
  std::unique_ptr<CGameOptionsBox> options;
  u8 victoryOpen = 0;
  u8 optionsOpen = 0;
  u8 infoOpen = 0;

 protected:
  static CNetSession* Session();
  static i32 LocalIndex();
  void SetButtons(std::initializer_list<int> indexes, bool enabled);
  void ClosePanels();
  void ShowNation(i32 index);
  // A scenario taken: its shields with no choice, the saved game's player
  // lines, its settings file, its victory values. Answers the chooser index
  // a saved game's line gave this player, -1 for none.
  i32 TakeScenario(std::string_view name);
  // After a new scenario the local player holds no country, unless a saved
  // game's line gave it one (the chooser index given), which it then claims.
  void SettleLocalCountry(i32 automatic);
  // The local player's country becomes -1, announced when it was not.
  void ForgetLocalCountry();
  void SetLocalCountry(i32 country);
  // After the chooser took an event: no shield selected forgets the local
  // country; another one shows its nation and claims it. Answers the
  // chooser index selected.
  i32 FollowChooser();
  // A panel button clicked: when it went down, the other panel buttons come
  // up and their panels close. Answers whether it is down.
  bool PressPanelButton(CPictureButton& button);

  // The messages both lobbies take alike; 0 when the event is not one.
  int HandleCommonMessage(CQZEvent& event);
  // "APPSET_VICTORY": applied and logged when valid and different.
  void TakeVictory(const CQZEvent& event);
  void ApplyVictory(const LobbyVictory& values);
  void OpenVictoryPanel(bool down);

  // Everything up to the chat; the buttons come after what each lobby
  // draws between.
  void DrawCommon(u32 argument, const char* noScenarioKey);
  void DrawLobbyButtons(u32 argument);
};

}  // namespace qz

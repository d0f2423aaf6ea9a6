/*
 * Holds the lobby state that the host and the joining players share, and keeps the session, the
 * game's victory globals and the panels in step with it. TakeScenario comes first: it replaces the
 * country chooser and resets the victory values, and most other methods work on that chooser or do
 * nothing without one. A shield picked there goes through FollowChooser to SetLocalCountry, which
 * records and announces it. Victory settings from a peer go through TakeVictory, which checks them
 * before ApplyVictory stores and logs them. Drawing comes in two steps, DrawCommon and then
 * DrawLobbyButtons.
 */
#include "frontend/lobby/LobbyScreen.h"

#include <algorithm>
#include <string>

#include "core/base/Diagnostics.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventTypes.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "country/object/TagTable.h"
#include "frontend/lobby/LobbyEvents.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "frontend/panels/CountryChooser.h"
#include "frontend/panels/GameOptionsBox.h"
#include "frontend/panels/NationInfoPanel.h"
#include "frontend/panels/VictoryChooser.h"
#include "game/GameGlobals.h"
#include "game/GameStart.h"
#include "game/ScenarioInfo.h"
#include "game/SelectableNation.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/PictureButton.h"

namespace qz {
namespace {

using namespace lobby_button;

// The same supremacy and deathmatch values that a fresh LobbyVictory starts with.
constexpr i32 kSupremacyDefault = 500;
constexpr i32 kDeathmatchDefault = 50;
constexpr i32 kSupremacyLimit = 99999;

// The value each shown option word may take.
constexpr u32 kOptionMaxima[kLoggedOptionCount] = {4, 4, 7, 1, 1, 1, 1, 1, 1};

// A saved game writes its player lines as "country : player": one blank
// on each side of the first colon separates the two parts.
std::string_view CountryPart(std::string_view line, std::size_t colon) {
  // With "France : Bob" the colon is at 7, so this part is "France " and loses its blank. The
  // colon must be a position that was found, not npos.
  std::string_view part = line.substr(0, colon);
  if (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  return part;
}

std::string_view PlayerPart(std::string_view line, std::size_t colon) {
  // "France : Bob" gives " Bob", then "Bob". Only the first colon separates, so a player's name
  // may itself contain one.
  std::string_view part = line.substr(colon + 1);
  if (!part.empty() && part.front() == ' ') part.remove_prefix(1);
  return part;
}

// Finds the first country from 1 to 98 whose shown name matches exactly, letter case included. The
// search starts at 1, which leaves 0 free to mean that none matched.
u32 CountryIdByDisplayName(std::string_view name) {
  for (u32 id = 1; id <= static_cast<u32>(kLastSelectableCountry); ++id) {
    const char* shown = CountryDisplayName(id);
    if (shown && name == shown) return id;
  }
  return 0;
}

}  // namespace

u32 LobbySetting(int word) { return SettingsFile() ? SettingsFile()->Word(word) : 0; }

// All three values must be in range whatever the type, so a standard game with a deathmatch value
// of 9 is refused. For a scenario of 1400 to 1500 the end year 1400 is refused, while 1401 and
// 1500 pass.
bool IsValidVictory(const CVictorySettingsBody& body, i32 firstYear, i32 lastYear) {
  return body.type >= 0 && body.type <= 3 && body.endYear > firstYear && body.endYear <= lastYear &&
         body.deathmatch >= 10 && body.deathmatch <= 750 && body.supremacy >= 0 && body.supremacy <= kSupremacyLimit;
}

bool AreValidOptions(const COptionWordsBody& body) {
  for (int option = 0; option < kLoggedOptionCount; ++option) {
    // Options are known by their word number in the settings record, while the body's array starts
    // at kFirstWord; the difference is the index. The words are unsigned, so an upper bound is the
    // only test needed.
    const int at = LoggedOptionWord(option) - SettingsRecord::kFirstWord;
    if (body.words[at] > kOptionMaxima[option]) return false;
  }
  return true;
}

CLobbyScreen::CLobbyScreen(bool host) : CFrontEndScreen(kFrontEndBackground) {
  for (int i = 0; i < kLobbyButtonCount; ++i) {
    buttons[i] = MakeFrontEndButton(kButtonFile, kSetupButtons[i].caption, -1);
    const bool offScreen = i == kStart && !host;  // a client cannot start the game
    if (!offScreen) buttons[i]->SetPosition(kSetupButtons[i].x, kSetupButtons[i].y);
    if (kSetupButtons[i].toggles) buttons[i]->autoRelease = 0;
  }
  buttons[kVictory]->Disable();
  picture = std::make_unique<CSurfaceImage>(kMultiplayerPicture);
  picture->SetPosition(230, 366);
  // The panel gets the address of panelValues, so that array must stay where it is and is refilled
  // in place. The panels also borrow raw button pointers: the buttons must exist before this
  // point, and because they are declared before the panels they are destroyed after them.
  victory = std::make_unique<CVictoryChooser>(panelValues.data(), host ? buttons[kAccept].get() : nullptr,
                                              host ? buttons[kCancel].get() : nullptr, !host);
  options = std::make_unique<CGameOptionsBox>(buttons[kOptionsBack].get(), buttons[kAccept].get());
  // The buttons under the pointer light up before it first moves.
  PostPointerPosition();
}

CLobbyScreen::~CLobbyScreen() = default;

CNetSession* CLobbyScreen::Session() { return NetSession(); }

i32 CLobbyScreen::LocalIndex() {
  const CNetSession* session = Session();
  return session ? session->LocalIndex() : 0;
}

// Null without a chooser, and possibly null with one, since a scenario may yield no information;
// callers have to test it.
CScenarioInfo* CLobbyScreen::Info() const { return chooser ? chooser->Info() : nullptr; }

i32 CLobbyScreen::CountryAt(i32 index) const {
  const CScenarioInfo* info = Info();
  if (!info || index < 0 || static_cast<std::size_t>(index) >= info->NationOrder().size()) return -1;
  return static_cast<i32>(info->NationOrder()[static_cast<std::size_t>(index)]);
}

bool CLobbyScreen::IsSelectable(i32 country) const {
  // -1 stands for giving a country up, so it is allowed even before a scenario is chosen.
  if (country == -1) return true;
  if (!chooser || country < 1 || country > kLastSelectableCountry) return false;
  for (int i = 0; i < chooser->Count(); ++i) {
    if (CountryAt(i) == country) return true;
  }
  return false;
}

void CLobbyScreen::SetButtons(std::initializer_list<int> indexes, bool enabled) {
  for (const int i : indexes) {
    if (enabled) buttons[i]->Enable();
    else buttons[i]->Disable();
  }
}

// Clears the flags only. The buttons keep their state and nationPanel stays alive, so it shows
// again once neither the victory panel nor the options box is open.
void CLobbyScreen::ClosePanels() { victoryOpen = optionsOpen = infoOpen = 0; }

void CLobbyScreen::ShowNation(i32 index) {
  nationPanel.reset();
  // Remembered even when no panel gets built, because FollowChooser compares against it to notice
  // a new choice.
  chosenNation = index;
  if (chooser && chooser->Info() && index >= 0) {
    nationPanel = std::make_unique<CNationInfoPanel>(chooser->Info(), index, buttons[kPanelBack].get(),
                                                     buttons[kStrategy].get());
    infoOpen = 1;
  }
}

i32 CLobbyScreen::AutoSelectSavedCountry(std::string_view line) {
  if (!chooser || !Info()) return -1;
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return -1;
  const char* player = SettingsFile() ? SettingsFile()->PlayerName() : "";
  // The name must match exactly; another player's line leaves the chooser untouched.
  if (PlayerPart(line, colon) != player) return -1;
  const u32 id = CountryIdByDisplayName(CountryPart(line, colon));
  if (id == 0 || !IsSelectable(static_cast<i32>(id))) return -1;
  // Every shield is greyed first and then only the selected one is freed. savedGameCountry keeps
  // that choice, so GreyTakenShields reaches the same result when it works the shields out again.
  for (int k = 0; k < chooser->Count(); ++k) chooser->SetShieldGreyed(k, 1);
  chooser->SelectCountry(id);
  const i32 index = chooser->GetSelectedIndex();
  if (index >= 0) chooser->SetShieldGreyed(index, 0);
  if (index >= 0) savedGameCountry = static_cast<i32>(id);
  return index;
}

// Works out every shield afresh on each draw, so one becomes usable again when its holder leaves
// or picks another country. The local player's own country does not count as taken. Without a
// session only the saved game's limit applies.
void CLobbyScreen::GreyTakenShields() {
  if (!chooser) return;
  const CNetSession* session = Session();
  for (int i = 0; i < chooser->Count(); ++i) {
    const i32 country = CountryAt(i);
    bool taken = false;
    for (i32 p = 0; session && p < session->PlayerCount(); ++p) {
      taken = taken || (p != session->LocalIndex() && session->Player(p).country == country);
    }
    const bool barred = savedGameCountry >= 0 && country != savedGameCountry;
    chooser->SetShieldGreyed(i, taken || barred ? 1 : 0);
  }
}

i32 CLobbyScreen::TakeScenario(std::string_view name) {
  // Everything tied to the old scenario goes first. savedGameCountry in particular must be -1
  // before the player lines are read, or the old game's country would go on barring the new
  // shields.
  chooser.reset();
  nationPanel.reset();
  chosenNation = -1;
  savedGameCountry = -1;
  CopyBounded(scenarioName.data(), scenarioName.size(), name);
  chooser = std::make_unique<CCountryChooser>(name);
  CScenarioInfo* info = chooser->Info();
  ClosePanels();
  SetButtons({kInfo, kVictory, kStart}, false);
  // The scenario gave no information: the chooser stays, the three buttons stay disabled and the
  // victory values keep what they had.
  if (!info) return -1;
  // A saved game offers each of its players the country listed with the
  // player's name, and that choice stands as the player's country.
  i32 automatic = -1;
  // Each line with a player's name is logged, whoever it belongs to. If several name the local
  // player, the last one that can be selected wins.
  for (int i = 0; i < chooser->Count(); ++i) {
    const CSelectableNation* nation = info->Nation(static_cast<u32>(CountryAt(i)));
    if (!nation || nation->playerName.empty()) continue;
    if (const i32 index = AutoSelectSavedCountry(nation->playerName); index >= 0) automatic = index;
    chat.AddLogLine(nation->playerName);
  }
  if (!info->optionFile.empty() && SettingsFile()) {
    const std::filesystem::path file = ResolveGameFile(info->optionFile);
    if (!file.empty()) SettingsFile()->Import(file);
  }
  // -1 means the scenario sets no type and gives the standard game, 0; other numbers are held to 0
  // to 3, so 7 becomes 3.
  const i32 type = info->gameType != -1 ? std::clamp(info->gameType, 0, 3) : 0;
  victoryValues = {info->endYear, kSupremacyDefault, kDeathmatchDefault, type};
  // The same values go to the game's globals, the array the panel edits and the panel itself.
  // ApplyVictory does this too but also writes a log line, which a newly taken scenario does not
  // get.
  SetVictoryParameters({victoryValues.endYear, victoryValues.supremacy, victoryValues.deathmatch});
  SetGameType(static_cast<u32>(type));
  panelValues = {victoryValues.endYear, victoryValues.supremacy, victoryValues.deathmatch};
  victory->SetValues(info->startYear, info->endYear, victoryValues.endYear, victoryValues.supremacy,
                     victoryValues.deathmatch, type);
  return automatic;
}

void CLobbyScreen::SettleLocalCountry(i32 automatic) {
  // The old claim belongs to the previous scenario, so it is given up before any new one is made.
  // The index must come from the TakeScenario call that built the present chooser.
  ForgetLocalCountry();
  if (automatic < 0) return;
  ShowNation(automatic);
  SetLocalCountry(CountryAt(automatic));
}

// Needs a chooser. A repeated event on the shield already chosen changes nothing, because the
// index equals chosenNation.
i32 CLobbyScreen::FollowChooser() {
  const i32 index = chooser->GetSelectedIndex();
  if (index == -1) {
    chosenNation = -1;
    nationPanel.reset();
    infoOpen = 0;
    ForgetLocalCountry();
  } else if (index != chosenNation) {
    ShowNation(index);
    const CNetSession* session = Session();
    const i32 local = LocalIndex();
    const i32 country = CountryAt(index);
    // Claims the country only when the session does not already hold it for this player, which
    // saves a needless announcement.
    if (session && local >= 0 && local < session->PlayerCount() && session->Player(local).country != country) {
      SetLocalCountry(country);
    }
  }
  return index;
}

bool CLobbyScreen::PressPanelButton(CPictureButton& button) {
  // Read before the loop, which raises all three panel buttons, the clicked one included; SetDown
  // then puts that one back. A button that came up leaves the panels as they are, so closing its
  // panel is left to the caller.
  const bool down = button.IsDown();
  if (down) {
    for (const int k : {kInfo, kVictory, kOptions}) buttons[k]->SetUp();
    ClosePanels();
    button.SetDown();
  }
  return down;
}

void CLobbyScreen::ForgetLocalCountry() {
  const CNetSession* session = Session();
  const i32 local = LocalIndex();
  // The index is checked before it reaches Player, and a country that is already -1 ends here, so
  // nothing is announced twice.
  if (!session || local < 0 || local >= session->PlayerCount() || session->Player(local).country == -1) return;
  SetLocalCountry(-1);
}

void CLobbyScreen::SetLocalCountry(i32 country) {
  CNetSession* session = Session();
  if (!session) return;
  // The host changes its own entry in the player list by id, while a client sets its local
  // country. Both then announce it. The country is not checked here.
  if (session->IsHost()) session->SetPlayerCountry(session->LocalId(), country);
  else session->SetLocalCountry(country);
  session->SendLocalPlayerInfo();
}

// Stores the values everywhere they are kept and logs them, without checking or sending them.
// Without scenario information the panel gets 0 for both years.
void CLobbyScreen::ApplyVictory(const LobbyVictory& values) {
  victoryValues = values;
  SetVictoryParameters({values.endYear, values.supremacy, values.deathmatch});
  SetGameType(static_cast<u32>(values.type));
  panelValues = {values.endYear, values.supremacy, values.deathmatch};
  const CScenarioInfo* info = Info();
  victory->SetValues(info ? info->startYear : 0, info ? info->endYear : 0, values.endYear, values.supremacy,
                     values.deathmatch, values.type);
  chat.LogVictoryChange(values.type, values.endYear, values.supremacy, values.deathmatch);
}

void CLobbyScreen::TakeVictory(const CQZEvent& event) {
  const auto* body = BodyOf<CVictorySettingsBody>(event);
  const CScenarioInfo* info = Info();
  // Without a scenario there are no years to check the end year against, so the message is
  // dropped.
  if (!body || !info) return;
  if (!IsValidVictory(*body, info->startYear, info->endYear)) {
    DebugTrace("lobby: victory settings dropped: type %d, values %d %d %d\n", body->type, body->endYear,
               body->supremacy, body->deathmatch);
    return;
  }
  // The message carries the type first and LobbyVictory holds it last, so the order changes here.
  // Equal values stop below, which keeps a repeated message from logging a second line.
  const LobbyVictory values{body->endYear, body->supremacy, body->deathmatch, body->type};
  if (values == victoryValues) return;
  ApplyVictory(values);
}

int CLobbyScreen::HandleCommonMessage(CQZEvent& event) {
  CNetSession* session = Session();
  switch (event.GetType()) {
    case APPMSG_CHATSTRING: return chat.TakeChat(event, LocalIndex());
    case APPSET_VICTORY: TakeVictory(event); return kConsumed;
    case CQZEVT_PLAYER_REMOVE: {
      const auto* word = BodyOf<CSessionWordBody>(event);
      if (!word || !session) return kConsumed;
      // A value such as 0xFFFFFFFF becomes -1 here and is dropped by the range test. The local
      // player's own index is refused too.
      const i32 index = static_cast<i32>(word->value);
      if (index < 0 || index >= session->PlayerCount() || index == session->LocalIndex()) {
        DebugTrace("lobby: removal of player %d dropped\n", index);
        return kConsumed;
      }
      // The id has to be read while the entry is still in the list, so the player is destroyed
      // before the entry is removed.
      session->DestroyPlayer(session->Player(index).id);
      session->RemovePlayer(index);
      return kConsumed;
    }
    case CQZEVT_SESSION_REMOVED:
      forward = 0;
      return kScreenFinished;
    default: return kNotConsumed;
  }
}

void CLobbyScreen::OpenVictoryPanel(bool down) {
  victoryOpen = down ? 1 : 0;
  optionsOpen = infoOpen = 0;
  // Keeps the values as they stood before any editing. The panel is then refilled from
  // victoryValues, so edits left over from an earlier opening are gone. Needs scenario
  // information, since Info() is dereferenced.
  savedVictory = victoryValues;
  const CScenarioInfo& info = *Info();
  panelValues = {victoryValues.endYear, victoryValues.supremacy, victoryValues.deathmatch};
  victory->SetValues(info.startYear, info.endYear, victoryValues.endYear, victoryValues.supremacy,
                     victoryValues.deathmatch, victoryValues.type);
}

void CLobbyScreen::DrawCommon(u32 argument, const char* noScenarioKey) {
  CFrontEndScreen::Draw(argument);
  picture->Draw(argument);
  // The shadows are drawn here, 8 to the left of their buttons, and the buttons come later in
  // DrawLobbyButtons, so they lie on top.
  for (const int i : {kInfo, kVictory, kOptions, kStart, kBack}) {
    DrawShadowAt(SharedShadows().button.get(), buttons[i]->x - 8, buttons[i]->y);
  }
  CImage* screen = GetScreenImage();
  CBitmapFont* title = CFontCache::GetFont(kLobbyTitleFont);
  if (title && screen) {
    title->DrawTextCentredShadow(TextDB().GetText("FESTR_SCENARIOS"), 112, 66, screen, 0xFFFF);
    title->DrawTextCentredShadow(TextDB().GetText("FESTR_PLAYERS"), 112, 390, screen, 0xFFFF);
  }
  if (optionsOpen) options->Draw(argument);
  // Repeated on every draw, so the buttons cannot stay usable while no scenario is chosen. The
  // options box needs no scenario and is drawn either way.
  if (!chooser) {
    buttons[kInfo]->SetUp();
    SetButtons({kVictory, kStart}, false);
    if (!optionsOpen && title && screen) {
      title->DrawTextCentredShadow(TextDB().GetText(noScenarioKey), 494, 226, screen, 0xFFFF);
    }
  } else {
    GreyTakenShields();
    chooser->Draw(argument);
    // The nation's information gives way to an open victory panel or options box, and the hint to
    // choose a country appears only when none of the three is shown.
    if (nationPanel && !AnyPanelOpen()) nationPanel->Draw(argument);
    if (victoryOpen) victory->Draw(argument);
    if (!nationPanel && !AnyPanelOpen() && title && screen) {
      title->DrawTextCentredShadow(TextDB().GetText("FESTR_NOCOUNTRY"), 494, 226, screen, 0xFFFF);
    }
  }
  chat.Draw(argument);
}

void CLobbyScreen::DrawLobbyButtons(u32 argument) {
  for (const int i : {kInfo, kVictory, kOptions, kStart, kBack}) buttons[i]->Draw(argument);
}

}  // namespace qz

#include "frontend/screens/SinglePlayerSetupScreen.h"

#include <algorithm>
#include <string>

#include "core/events/Event.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "frontend/panels/CountryChooser.h"
#include "frontend/panels/GameOptionsBox.h"
#include "frontend/panels/NationInfoPanel.h"
#include "frontend/panels/VictoryChooser.h"
#include "game/GameGlobals.h"
#include "game/GameStart.h"
#include "game/ScenarioInfo.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/UiEvents.h"

namespace qz {
namespace {

using namespace setup_button;

constexpr i32 kSupremacyDefault = 500;
constexpr i32 kDeathmatchDefault = 50;
constexpr i32 kLastCountryId = 98;
constexpr const char* kLogFont = "gfx\\fonts\\garamond14.bmp";
constexpr const char* kTitleFont = "gfx\\fonts\\garamond20bold.bmp";

// The option words compared after the options were accepted, with the key
// that names each in the log and how its value is named.
enum class ValueNames { kAiLevels, kDifficulty, kSpeeds, kSwitch };
struct LoggedOption {
  int word;
  const char* key;
  ValueNames names;
};
constexpr LoggedOption kLoggedOptions[] = {
    {kWordAiAggressiveness, "FEOPT_AIAGGRE", ValueNames::kAiLevels},
    {kWordDifficulty, "FEOPT_DIFFICULTY", ValueNames::kDifficulty},
    {kWordGameSpeed, "FEOPT_GAMESPEED", ValueNames::kSpeeds},
    {kWordFogOfWar, "FEOPT_FOGOFWAR", ValueNames::kSwitch},
    {kWordRandomEvents, "FEOPT_RANDOM", ValueNames::kSwitch},
    {kWordHistoricalEvents, "FEOPT_MONARCH", ValueNames::kSwitch},
    {kWordConquerCapital, "FEOPT_CONQCAP", ValueNames::kSwitch},
    {kWordMissions, "FEOPT_MISSIONS", ValueNames::kSwitch},
    {kWordBaseVictoryPoints, "FEOPT_BASEVP", ValueNames::kSwitch},
};

// The key naming a settings value; words outside their range name the
// nearest value, so no word can index past the keys.
std::string ValueKey(ValueNames names, u32 value) {
  switch (names) {
    case ValueNames::kAiLevels: return "FEOPT_AI_LEVEL" + std::to_string(std::min<u32>(value, 4) + 1);
    case ValueNames::kDifficulty: return "FE_DIFFI" + std::to_string(5 - std::min<u32>(value, 4));
    case ValueNames::kSpeeds: return "FEOPT_GAMESPEED" + std::to_string(std::clamp<u32>(value, 2, 7));
    case ValueNames::kSwitch: return value != 0 ? "FEOPT_ON" : "FEOPT_OFF";
  }
  return "FEOPT_OFF";
}

u32 Setting(int word) { return SettingsFile() ? SettingsFile()->Word(word) : 0; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The player record of this machine names the country it plays, for those
// who read it from the session.
void RecordLocalCountry(u32 countryId) {
  CNetSession* session = NetSession();
  if (!session || countryId == 0) return;
  const i32 index = session->LocalIndex();
  if (index < 0 || index >= session->PlayerCount()) return;
  if (session->Player(index).country == static_cast<i32>(countryId)) return;
  session->SetLocalCountry(static_cast<i32>(countryId));
  session->SendPlayerData(index);
}

u32 CountryIdByDisplayName(std::string_view name) {
  for (u32 id = 1; id <= kLastCountryId; ++id) {
    const char* shown = CountryDisplayName(id);
    if (shown && name == shown) return id;
  }
  return 0;
}

}  // namespace

CSinglePlayerSetupScreen::CSinglePlayerSetupScreen() : CFrontEndScreen(kFrontEndBackground) {
  for (int i = 0; i < kSetupButtonCount; ++i) {
    buttons[i] = MakeFrontEndButton(kButtonFile, kSetupButtons[i].caption, -1);
    buttons[i]->SetPosition(kSetupButtons[i].x, kSetupButtons[i].y);
    if (kSetupButtons[i].toggles) buttons[i]->autoRelease = 0;
  }
  scenarios = std::make_unique<CFileListBox>(134, 220, 1);
  scenarios->SetPosition(36, 110);
  scenarios->AddFiles("scenarios", "qzg");
  savedGames = std::make_unique<CFileListBox>(134, 142, 1);
  savedGames->SetPosition(36, 420);
  savedGames->AddFiles("scenarios\\save games", "qzg");
  // A new set-up starts from the game's own victory values, not from what an
  // earlier game was given.
  SetVictoryParameters({});
  victory = std::make_unique<CVictoryChooser>(victoryValues.data(), buttons[kAccept].get(), buttons[kCancel].get(),
                                              false);
  PostPointerPosition();
  options = std::make_unique<CGameOptionsBox>(buttons[kOptionsBack].get(), buttons[kAccept].get());
  log = std::make_unique<CScrollBox>(354, 161, 1);
  log->SetPosition(246, 390);
}

CSinglePlayerSetupScreen::~CSinglePlayerSetupScreen() = default;

u32 CSinglePlayerSetupScreen::ChosenCountryId() const {
  if (!chooser || !chooser->Info() || chosenNation < 0) return 0;
  const auto& order = chooser->Info()->NationOrder();
  return static_cast<std::size_t>(chosenNation) < order.size() ? order[static_cast<std::size_t>(chosenNation)] : 0;
}

void CSinglePlayerSetupScreen::SetButtons(std::initializer_list<int> indexes, bool enabled) {
  for (const int i : indexes) {
    if (enabled) buttons[i]->Enable();
    else buttons[i]->Disable();
  }
}

void CSinglePlayerSetupScreen::UpdateButtonAvailability() {
  if (victoryOpen) SetButtons({kStart, kOptions, kInfo, kBack}, false);
  else if (!optionsOpen) SetButtons({kStart, kOptions, kInfo, kBack}, true);
  if (optionsOpen) SetButtons({kStart, kVictory, kInfo, kBack}, false);
  else if (!victoryOpen) SetButtons({kStart, kVictory, kInfo, kBack}, true);
  if (!AnyPanelOpen() && chosenNation < 0) buttons[kStart]->Disable();
}

void CSinglePlayerSetupScreen::AddLogLine(std::string_view text, int scrolls) {
  auto line = std::make_unique<CTextLabel>(CFontCache::GetFont(kLogFont), text, 346, RgbTo16(0, 255, 0), 0);
  log->AddLine(std::move(line));
  for (int i = 0; i < scrolls; ++i) {
    if (log->IsOverflowing()) log->ScrollDown();
  }
}

void CSinglePlayerSetupScreen::ClosePanels() {
  victoryOpen = 0;
  optionsOpen = 0;
}

void CSinglePlayerSetupScreen::ShowNation(i32 index) {
  nationPanel.reset();
  chosenNation = index;
  if (chooser && index >= 0) {
    nationPanel = std::make_unique<CNationInfoPanel>(chooser->Info(), index, buttons[kPanelBack].get(),
                                                     buttons[kStrategy].get());
  }
}

void CSinglePlayerSetupScreen::PreselectPlayersCountry() {
  CScenarioInfo* info = chooser->Info();
  const char* player = SettingsFile() ? SettingsFile()->PlayerName() : "";
  for (int i = 0; i < chooser->Count(); ++i) {
    const CSelectableNation* nation = info->Nation(info->NationOrder()[static_cast<std::size_t>(i)]);
    if (!nation || nation->playerName.empty()) continue;
    const std::string_view line = nation->playerName;
    AddLogLine(line, 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    if (!EqualsIgnoringCase(TrimBlanks(line.substr(colon + 1)), player)) continue;
    const u32 id = CountryIdByDisplayName(TrimBlanks(line.substr(0, colon)));
    if (id == 0 || info->Nation(id) == nullptr) continue;
    for (int k = 0; k < chooser->Count(); ++k) chooser->SetShieldGreyed(k, 1);
    chooser->SelectCountry(id);
    chooser->SetShieldGreyed(chooser->GetSelectedIndex(), 0);
    ShowNation(chooser->GetSelectedIndex());
  }
}

void CSinglePlayerSetupScreen::ChooseFile(CFileListItem& item) {
  item.selected = 1;
  chooser.reset();
  nationPanel.reset();
  const std::string path = item.Path();
  chooser = std::make_unique<CCountryChooser>(path);
  chosenNation = -1;
  CopyBounded(scenarioName.data(), scenarioName.size(), path);
  CScenarioInfo* info = chooser->Info();
  if (!info) return;
  PreselectPlayersCountry();
  if (!info->optionFile.empty() && SettingsFile()) {
    const std::filesystem::path file = ResolveGameFile(info->optionFile);
    if (!file.empty()) SettingsFile()->Import(file);
  }
  const i32 type = info->gameType != -1 ? std::clamp(info->gameType, 0, 3) : 0;
  ClosePanels();
  // A country the save names for this player keeps its information showing.
  if (chosenNation < 0) nationPanel.reset();
  buttons[kVictory]->Disable();
  buttons[kStart]->Disable();
  victoryValues = {info->endYear, kSupremacyDefault, kDeathmatchDefault, type};
  victory->SetValues(info->startYear, info->endYear, info->endYear, kSupremacyDefault, kDeathmatchDefault, type);
  // The game is won as the panel shows it even when the player leaves the
  // panel alone: a scenario ending in 1514 ends then, not in the campaign's
  // last year. A file that names no last year keeps the standard one.
  if (info->endYear > 0) SetVictoryParameters({info->endYear, kSupremacyDefault, kDeathmatchDefault});
}

int CSinglePlayerSetupScreen::OfferToFileLists(CQZEvent& event) {
  for (CFileListBox* list : {scenarios.get(), savedGames.get()}) {
    if (list->HandleEvent(event) == kNotConsumed) continue;
    scenarios->ClearSelection();
    savedGames->ClearSelection();
    chosenItem = dynamic_cast<CFileListItem*>(list->GetClickedLine());
    if (chosenItem && event.GetType() == CQZEVT_MOUSELBUP) ChooseFile(*chosenItem);
    return kConsumed;
  }
  return kNotConsumed;
}

void CSinglePlayerSetupScreen::LogChangedOptions() {
  const std::string format = std::string(TextDB().GetText("FECLI_HOSTSET1")) + TextDB().GetText("FECLI_HOSTSET2");
  for (const LoggedOption& option : kLoggedOptions) {
    const u32 now = Setting(option.word);
    const u32 before = optionValues[static_cast<std::size_t>(option.word - SettingsRecord::kFirstWord)];
    if (now == before) continue;
    const std::string valueKey = ValueKey(option.names, now);
    AddLogLine(FormatText(format, {TextDB().GetText(option.key), TextDB().GetText(valueKey)}), 1);
  }
}

int CSinglePlayerSetupScreen::OfferToOptions(CQZEvent& event) {
  buttons[kStart]->Disable();
  const int answer = options->HandleEvent(event);
  if (answer != kScreenFinished) return answer;  // 0: the shields and buttons may still take it
  optionsAccepted = 1;
  ClosePanels();
  LogChangedOptions();
  buttons[kOptions]->SetUp();
  buttons[kStart]->Enable();
  return kConsumed;
}

int CSinglePlayerSetupScreen::OfferToChooser(CQZEvent& event) {
  if (chooser->HandleEvent(event) == kNotConsumed) return kNotConsumed;
  const i32 index = chooser->GetSelectedIndex();
  if (index == -1) {
    chosenNation = -1;
    chooser->SelectCountry(0);
    nationPanel.reset();
    optionsAccepted = 0;
  } else if (index != chosenNation) {
    ShowNation(index);
  }
  return kConsumed;
}

void CSinglePlayerSetupScreen::AcceptVictory() {
  const i32 type = victory->GetSelectedType();
  victoryValues[3] = type;
  if (victoryValues == savedVictoryValues) return;
  SetVictoryParameters({victoryValues[0], victoryValues[1], victoryValues[2]});
  SetGameType(static_cast<u32>(type));
  const CScenarioInfo* info = chooser ? chooser->Info() : nullptr;
  victory->SetValues(info ? info->startYear : 0, info ? info->endYear : 0, victoryValues[0], victoryValues[1],
                     victoryValues[2], type);
  switch (type) {
    case 0: AddLogLine(FormatText(TextDB().GetText("FEVIC_STANDARD_LOG"), {victoryValues[0]}), 3); break;
    case 1: AddLogLine(FormatText(TextDB().GetText("FEVIC_SUPREMACY_LOG"), {victoryValues[1]}), 3); break;
    case 2: AddLogLine(FormatText(TextDB().GetText("FEVIC_DEATHMATCH_LOG"), {victoryValues[2]}), 3); break;
    default: AddLogLine(TextDB().GetText("FEVIC_MISSION_LOG"), 3); break;
  }
  if (type == 1 && Setting(kWordBaseVictoryPoints) == 0 && Setting(kWordMissions) == 0 && SettingsFile()) {
    SettingsFile()->SetWord(kWordBaseVictoryPoints, 1);
    const std::string format = std::string(TextDB().GetText("FECLI_HOSTSET1")) + TextDB().GetText("FECLI_HOSTSET2");
    AddLogLine(FormatText(format, {TextDB().GetText("FEOPT_BASEVP"), TextDB().GetText("FEOPT_ON")}), 1);
  }
}

int CSinglePlayerSetupScreen::OfferToVictory(CQZEvent& event) {
  buttons[kStart]->Disable();
  const int answer = victory->HandleEvent(event);
  if (answer != kScreenFinished) return answer;
  if (victory->result == 0) {
    victoryValues = savedVictoryValues;
    SetGameType(static_cast<u32>(std::clamp(savedVictoryValues[3], 0, 3)));
  } else {
    AcceptVictory();
  }
  ClosePanels();
  optionsAccepted = 0;
  buttons[kVictory]->SetUp();
  return kConsumed;
}

int CSinglePlayerSetupScreen::OfferToButtons(CQZEvent& event) {
  if (AnyPanelOpen()) return kNotConsumed;
  for (const int i : {kVictory, kOptions, kStart, kBack}) {
    CPictureButton& button = *buttons[i];
    if (!ButtonClicked(button, event)) continue;
    const bool down = button.IsDown();
    if (down) {
      for (const int k : {kInfo, kVictory, kOptions}) buttons[k]->SetUp();
      ClosePanels();
      optionsAccepted = 0;
      button.SetDown();
    }
    switch (i) {
      case kVictory: {
        if (!chooser || !chooser->Info()) return kConsumed;
        victoryOpen = down ? 1 : 0;
        savedVictoryValues = victoryValues;
        const CScenarioInfo& info = *chooser->Info();
        victory->SetValues(info.startYear, info.endYear, victoryValues[0], victoryValues[1], victoryValues[2],
                           victoryValues[3]);
        return kConsumed;
      }
      case kOptions:
        if (!optionsOpen) {
          optionsOpen = down ? 1 : 0;
          for (int w = 0; w < kOptionWordCount; ++w) optionValues[static_cast<std::size_t>(w)] = Setting(SettingsRecord::kFirstWord + w);
          options->Rebuild();
        }
        return kConsumed;
      case kStart: {
        // Every country plays itself except the one the player chose.
        ResetControllerTypes();
        const u32 id = ChosenCountryId();
        if (id != 0) SetControllerType(id, kControllerLocalHuman);
        RecordLocalCountry(id);
        return kScreenFinished;
      }
      default:
        forward = 0;
        return kScreenFinished;
    }
  }
  if (chosenNation >= 0) buttons[kInfo]->SetDown();
  return kNotConsumed;
}

int CSinglePlayerSetupScreen::HandleEvent(CQZEvent& event) {
  if (const int guard = CFrontEndScreen::HandleEvent(event); guard != kNotConsumed) return guard;
  UpdateButtonAvailability();
  if (const int answer = log->HandleEvent(event); answer != kNotConsumed) return answer;
  if (const int answer = OfferToFileLists(event); answer != kNotConsumed) return answer;
  if (optionsOpen) {
    if (const int answer = OfferToOptions(event); answer != kNotConsumed) return answer;
  }
  if (chosenNation < 0) SetButtons({kVictory, kStart, kInfo}, false);
  if (chooser) {
    if (const int answer = OfferToChooser(event); answer != kNotConsumed) return answer;
    if (nationPanel && !AnyPanelOpen()) {
      if (const int answer = nationPanel->HandleEvent(event); answer != kNotConsumed) return answer;
    }
    if (victoryOpen) {
      if (const int answer = OfferToVictory(event); answer != kNotConsumed) return answer;
    }
  }
  return OfferToButtons(event);
}

int CSinglePlayerSetupScreen::Draw(u32 argument) {
  CFrontEndScreen::Draw(argument);
  for (const int i : {kInfo, kVictory, kOptions, kStart, kBack}) {
    DrawShadowAt(SharedShadows().button.get(), buttons[i]->x - 8, buttons[i]->y);
  }
  log->Draw(argument);
  CImage* screen = GetScreenImage();
  CBitmapFont* title = CFontCache::GetFont(kTitleFont);
  if (title && screen) {
    title->DrawTextCentredShadow(TextDB().GetText("FESTR_SCENARIOS"), 112, 66, screen, 0xFFFF);
    title->DrawTextCentredShadow(TextDB().GetText("FESTR_SAVEDGAMES"), 112, 390, screen, 0xFFFF);
  }
  if (optionsOpen) options->Draw(argument);
  if (chooser) {
    chooser->Draw(argument);
    if (nationPanel && !AnyPanelOpen()) nationPanel->Draw(argument);
    if (victoryOpen) victory->Draw(argument);
    if (!nationPanel && !AnyPanelOpen() && title && screen) {
      title->DrawTextCentredShadow(TextDB().GetText("FESTR_NOCOUNTRY"), 494, 226, screen, 0xFFFF);
    }
  } else if (!optionsOpen && title && screen) {
    title->DrawTextCentredShadow(TextDB().GetText("FESTR_NOSCENARIO"), 494, 226, screen, 0xFFFF);
  }
  scenarios->Draw(argument);
  savedGames->Draw(argument);
  for (const int i : {kInfo, kVictory, kOptions, kStart, kBack}) buttons[i]->Draw(argument);
  return 0;
}

}  // namespace qz

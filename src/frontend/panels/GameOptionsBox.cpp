#include "frontend/panels/GameOptionsBox.h"

#include <algorithm>
#include <memory>

#include "core/events/Event.h"
#include "core/events/EventClasses.h"
#include "core/events/Router.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "frontend/lobby/LobbyEvents.h"
#include "frontend/lobby/ScenarioTransfer.h"
#include "frontend/net/NetService.h"
#include "frontend/panels/OptionPresets.h"
#include "frontend/screens/FrontEndScreen.h"
#include "game/GameGlobals.h"
#include "game/ScenarioInfo.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/FileListBox.h"
#include "ui/toolkit/OptionRow.h"
#include "ui/toolkit/PictureButton.h"

namespace qz {
namespace {

constexpr i32 kSpeedOffset = 2;

const char* const kDifficultyKeys[] = {"FE_DIFFI5", "FE_DIFFI4", "FE_DIFFI3", "FE_DIFFI2", "FE_DIFFI1"};
const char* const kAiKeys[] = {"FEOPT_AI_LEVEL1", "FEOPT_AI_LEVEL2", "FEOPT_AI_LEVEL3", "FEOPT_AI_LEVEL4",
                               "FEOPT_AI_LEVEL5"};
const char* const kSpeedKeys[] = {"FEOPT_GAMESPEED2", "FEOPT_GAMESPEED3", "FEOPT_GAMESPEED4", "FEOPT_GAMESPEED5",
                                  "FEOPT_GAMESPEED6"};
const char* const kSwitchKeys[] = {"FEOPT_OFF", "FEOPT_ON"};
const char* const kEventKeys[] = {"FEOPT_EVENS_NO", "FEOPT_EVENTS_RANDOM", "FEOPT_EVENTS_HISTORICAL",
                                  "FEOPT_EVENTS_BOTH"};
const char* const kAutosaveKeys[] = {"FEOPT_AUTOSAVE1", "FEOPT_AUTOSAVE2", "FEOPT_AUTOSAVE3", "FEOPT_AUTOSAVE4",
                                     "FEOPT_AUTOSAVE5"};

struct OptionRowSpec {
  const char* label;
  int word;
  i32 count;
  const char* const* keys;
  int preset;  // the scenario preset that locks the row, -1 none
};

constexpr OptionRowSpec kOptionRows[kOptionRowCount] = {
    {"FEOPT_DIFFICULTY", kWordDifficulty, 5, kDifficultyKeys, preset::kDifficulty},
    {"FEOPT_AIAGGRE", kWordAiAggressiveness, 5, kAiKeys, preset::kAiAggressiveness},
    {"FEOPT_GAMESPEED", kWordGameSpeed, 5, kSpeedKeys, preset::kGameSpeed},
    {"FEOPT_FOGOFWAR", kWordFogOfWar, 2, kSwitchKeys, preset::kFogOfWar},
    {"FEOPT_GAMEEVENTS", kWordRandomEvents, 4, kEventKeys, preset::kRandomEvents},
    {"FEOPT_CONQCAP", kWordConquerCapital, 2, kSwitchKeys, preset::kConquerCapital},
    {"FEOPT_MISSIONS", kWordMissions, 2, kSwitchKeys, preset::kMissions},
    {"FEOPT_BASEVP", kWordBaseVictoryPoints, 2, kSwitchKeys, preset::kBaseVictoryPoints},
    {"FEOPT_AUTOSAVE", kWordMainInterface, 5, kAutosaveKeys, -1},
};

u32 SettingWord(int word) { return SettingsFile() ? SettingsFile()->Word(word) : 0; }

void SetSettingWord(int word, u32 value) {
  if (SettingsFile()) SettingsFile()->SetWord(word, value);
}

bool InOptionMode() { return ScenarioInfo() && ScenarioInfo()->optionMode == 1; }

bool RowLocked(int row) {
  const CScenarioInfo* info = ScenarioInfo();
  if (!info || info->optionMode != 1) return false;
  const int index = kOptionRows[row].preset;
  if (index < 0) return false;
  if (row == option_row::kEvents) {
    return info->settings[preset::kRandomEvents] != -1 || info->settings[preset::kHistoricalEvents] != -1;
  }
  return info->settings[static_cast<std::size_t>(index)] != -1;
}

}  // namespace

i32 OptionRowCount(int row) { return row >= 0 && row < kOptionRowCount ? kOptionRows[row].count : 1; }

const char* OptionLabelKey(int row) { return row >= 0 && row < kOptionRowCount ? kOptionRows[row].label : ""; }

const char* OptionValueKey(int row, i32 value) {
  if (row < 0 || row >= kOptionRowCount) return "";
  return kOptionRows[row].keys[std::clamp(value, 0, kOptionRows[row].count - 1)];
}

void SendOptionWords() {
  auto event = std::make_unique<CPayloadEvent<COptionWordsBody>>(APPSET_OPTIONS, IdAll);
  for (int w = 0; w < kLobbyOptionWords; ++w) event->Body().words[w] = SettingWord(SettingsRecord::kFirstWord + w);
  SendToPeers(std::move(event));
}

i32 OptionRowValue(int row) {
  if (row < 0 || row >= kOptionRowCount) return 0;
  const OptionRowSpec& entry = kOptionRows[row];
  i64 value = SettingWord(entry.word);
  if (row == option_row::kGameSpeed) value -= kSpeedOffset;
  // Switches read any non-zero word as on; the events row is two switches.
  if (row == option_row::kEvents) {
    value = (SettingWord(kWordRandomEvents) != 0 ? 1 : 0) + (SettingWord(kWordHistoricalEvents) != 0 ? 2 : 0);
  } else if (entry.count == 2) {
    value = value != 0 ? 1 : 0;
  }
  return static_cast<i32>(std::clamp<i64>(value, 0, entry.count - 1));
}

CGameOptionsBox::CGameOptionsBox(CPictureButton* back, CPictureButton* accept)
    : frame(std::make_unique<CSurfaceImage>("gfx\\interface\\frontend\\box_options.bmp")),
      backButton(back),
      acceptButton(accept),
      okButton(MakeFrontEndButton(kButtonFile, "FEOPT_OK", -1)) {
  frame->SetPosition(238, 146);
  PlaceButtons();
}

CGameOptionsBox::~CGameOptionsBox() = default;

void CGameOptionsBox::PlaceButtons() {
  if (acceptButton) acceptButton->SetPosition(374, 305);
  if (backButton) backButton->SetPosition(520, 305);
  okButton->SetPosition(510 - okButton->GetWidth() / 2, 306);
}

COptionRow* CGameOptionsBox::Row(int rowId) const {
  if (!rows || rowId < 0 || rowId >= rows->LineCount()) return nullptr;
  return dynamic_cast<COptionRow*>(rows->Line(rowId));
}

void CGameOptionsBox::Rebuild() {
  PlaceButtons();
  rows = std::make_unique<CFileListBox>(158, 222, 0);
  rows->SetPosition(246, 150);
  rows->clearClickOnRelease = 0;
  openRow = nullptr;
  if (InOptionMode() && SettingsFile()) ApplyScenarioPresets(*ScenarioInfo(), *SettingsFile());
  CBitmapFont* font = CFontCache::GetFont(kButtonFont);
  for (int row = 0; row < kOptionRowCount; ++row) {
    const OptionRowSpec& entry = kOptionRows[row];
    auto line = std::make_unique<COptionRow>(font, TextDB().GetText(entry.label), OptionRowValue(row), entry.count,
                                             entry.keys, row);
    line->enabled = RowLocked(row) ? 0 : 1;
    line->readOnly = IsHost() ? 0 : 1;
    rows->AddLine(std::move(line));
  }
}

void CGameOptionsBox::StoreRows() {
  for (int row = 0; row < kOptionRowCount; ++row) {
    const COptionRow* line = Row(row);
    if (!line) continue;
    const u32 value = static_cast<u32>(line->GetValue());
    if (row == option_row::kEvents) {
      SetSettingWord(kWordRandomEvents, value & 1u);
      SetSettingWord(kWordHistoricalEvents, (value >> 1) & 1u);
    } else if (row == option_row::kGameSpeed) {
      SetSettingWord(kWordGameSpeed, value + kSpeedOffset);
    } else {
      SetSettingWord(kOptionRows[row].word, value);
    }
  }
}

void CGameOptionsBox::TrackOpenRow() {
  auto* chosen = dynamic_cast<COptionRow*>(rows->GetClickedLine());
  if (!chosen) return;
  if (chosen == openRow) {
    openRow->selected = 1;
    return;
  }
  if (openRow) openRow->selected = 0;
  openRow = chosen;
}

int CGameOptionsBox::HandleEvent(CQZEvent& event) {
  if (IsHost()) {
    // Supremacy needs something to count: base points come back on when
    // missions are off too.
    if (GameType() == game_type::kVictory && SettingWord(kWordMissions) == 0 &&
        SettingWord(kWordBaseVictoryPoints) == 0) {
      SetSettingWord(kWordBaseVictoryPoints, 1);
      Rebuild();
    }
    if (acceptButton && ButtonClicked(*acceptButton, event)) {
      result = 1;
      StoreRows();
      // The other machines take the host's options as they are accepted.
      if (IsSessionNetworked()) SendOptionWords();
      return kScreenFinished;
    }
    if (backButton && ButtonClicked(*backButton, event)) {
      result = 0;
      return kScreenFinished;
    }
  } else if (ButtonClicked(*okButton, event)) {
    result = 1;
    return kScreenFinished;
  }
  if (!rows) return kNotConsumed;
  const int answer = rows->HandleEvent(event);
  if (answer != kNotConsumed) TrackOpenRow();
  return answer;
}

int CGameOptionsBox::Draw(u32 argument) {
  CImage* screen = GetScreenImage();
  if (CBitmapFont* font = CFontCache::GetFont(kButtonFont); font && screen) {
    font->DrawText(TextDB().GetText("FEOPT_HEADER"), 246, 128, screen, 0xFFFF);
  }
  frame->Draw(argument);
  if (IsHost()) {
    if (backButton) backButton->Draw(argument);
    if (acceptButton) acceptButton->Draw(argument);
  } else {
    okButton->Draw(argument);
  }
  if (rows) rows->Draw(argument);
  return 0;
}

}  // namespace qz

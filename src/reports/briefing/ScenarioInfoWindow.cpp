#include "reports/briefing/ScenarioInfoWindow.h"

#include "core/files/SettingsFile.h"
#include "reports/briefing/BriefingEvents.h"
#include "reports/briefing/BriefingHooks.h"
#include "reports/briefing/BriefingTexts.h"
#include "reports/briefing/HintWindow.h"
#include "reports/messages/BoxQueue.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {
namespace {

constexpr BriefingStyles kScenarioStyles = {{{kBriefingPlainFont, 255, 189, 0},
                                             {kBriefingLargeFont, 255, 255, 255},
                                             {kBriefingPlainFont, 255, 189, 0},
                                             {kBriefingBoldFont, 255, 255, 255},
                                             {kBriefingPlainFont, 255, 189, 0},
                                             {kBriefingPlainFont, 255, 189, 0},
                                             {kBriefingPlainFont, 255, 189, 0},
                                             {kBriefingPlainFont, 255, 189, 0}}};
constexpr u32 kScenarioCapitals = 1u << 3;

bool HintsShown() {
  const CSettingsFile* settings = SettingsFile();
  return settings && settings->Word(kWordShowHints) != 0;
}

}  // namespace

CScenarioInfoWindow::CScenarioInfoWindow(u32 country) : CBriefingWindow(country, kScenarioStyles, kScenarioCapitals) {}

CScenarioInfoWindow::~CScenarioInfoWindow() { ReleaseBoxesHeldBy(this); }

void CScenarioInfoWindow::Fill(std::string_view typeName) { SetTexts(ScenarioInfoText(typeName)); }

void CScenarioInfoWindow::CreateButton() { CBriefingWindow::CreateButton("RESUME_BUTTON"); }

void CScenarioInfoWindow::Press() {
  PostScenarioStart();
  // The hint window opened here belongs to the opening: the news still waits.
  if (HintsShown()) HoldBoxesWhile(OpenHintWindow());
}

int CScenarioInfoWindow::HandleEvent(CQZEvent& event) {
  int answer = kNotConsumed;
  if (ButtonClicked(event, answer)) {
    Press();
    return kRemoveAndDelete;
  }
  if (answer != kNotConsumed) return answer;
  return CBriefingWindow::HandleEvent(event);
}

CScenarioInfoWindow* OpenScenarioInfoWindow(u32 country, std::string_view typeName) {
  auto* window = new CScenarioInfoWindow(country);
  window->Fill(typeName);
  window->CreateButton();
  // Nobody would press the button: the game begins at once.
  if (GetBriefingHooks().answerAtOnce || !GetUiHooks().addWindow) {
    delete window;
    CScenarioInfoWindow::Press();
    return nullptr;
  }
  // The game's first box: what the start brings waits behind it.
  HoldBoxesWhile(window);
  return window;
}

}  // namespace qz

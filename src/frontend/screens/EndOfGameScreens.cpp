#include "frontend/screens/EndOfGameScreens.h"

#include <algorithm>
#include <cstring>

#include "core/events/Event.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "frontend/panels/VictoryPointPanel.h"
#include "ui/toolkit/PictureButton.h"

namespace qz {
namespace {

constexpr i32 kEndOfGameEnterKey = 13;

}  // namespace

CEndOfGameScreen::CEndOfGameScreen(const char* backgroundFile) : CFrontEndScreen(backgroundFile) {
  okButton = MakeFrontEndButton(kBigButtonFile, "FEOPT_OK", kEndOfGameEnterKey);
}

CEndOfGameScreen::~CEndOfGameScreen() = default;

void CEndOfGameScreen::SetResultText(std::string_view text) {
  const std::size_t n = std::min(text.size(), resultText.size() - 1);
  std::memcpy(resultText.data(), text.data(), n);
  resultText[n] = '\0';
}

void CEndOfGameScreen::CreateVictoryPointPanel(u32 countryId) {
  panel = std::make_unique<CVictoryPointPanel>(countryId);
}

int CEndOfGameScreen::HandleEvent(CQZEvent& event) {
  okButton->SetPosition(kOkX, kOkY);
  if (const int guard = CFrontEndScreen::HandleEvent(event); guard != kNotConsumed) return guard;
  if (const int answer = okButton->HandleEvent(event); answer != kNotConsumed) {
    if (!okButton->clicked) return answer;
    // OK leaves the ended game for the main menu: a network game's session
    // ends with it.
    if (CNetSession* session = NetSession()) session->CloseAfterLastPackets();
    return kScreenFinished;
  }
  if (panel) panel->HandleEvent(event);
  return kNotConsumed;
}

int CEndOfGameScreen::Draw(u32 argument) {
  CFrontEndScreen::Draw(argument);
  if (panel) panel->Draw(argument);
  okButton->Draw(argument);
  return 0;
}

}  // namespace qz

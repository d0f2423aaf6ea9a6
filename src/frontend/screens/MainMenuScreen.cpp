#include "frontend/screens/MainMenuScreen.h"

#include "core/events/Event.h"
#include "core/files/SettingsFile.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/FrontEndManager.h"
#include "frontend/net/NetService.h"
#include "game/DataChecksum.h"
#include "game/GameGlobals.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/PictureButton.h"

namespace qz {
namespace {

constexpr i32 kEscapeKey = 14;

struct MainMenuButtonSpec {
  const char* captionKey;
  i32 key;
  i32 nextId;
  i32 y;
};

constexpr MainMenuButtonSpec kMainMenuButtons[CMainMenuScreen::kButtonCount] = {
    {"FEMAINBTN_SINGLE", 's', screen_id::kSinglePlayer, 340},
    {"FEMAINBTN_MULTIPLAYER", 'm', screen_id::kConnection, 380},
    {"FEMAINBTN_CREDITS", 'c', screen_id::kCredits, 420},
    {"FEMAINBTN_REPLAYINTRO", 'i', screen_id::kIntroReplay, 460},
    {"FEMAINBTN_EXIT", kEscapeKey, -1, 500},
};

void TurnBaseVictoryPointsOn() {
  if (CSettingsFile* settings = SettingsFile()) settings->SetWord(kWordBaseVictoryPoints, 1);
}

}  // namespace

CMainMenuScreen::CMainMenuScreen() : CFrontEndScreen(kStartBackground) {
  for (int i = 0; i < kButtonCount; ++i) {
    buttons[i] = MakeFrontEndButton(kBigButtonFile, kMainMenuButtons[i].captionKey, kMainMenuButtons[i].key);
    buttons[i]->SetPosition(400 - buttons[i]->GetWidth() / 2, kMainMenuButtons[i].y);
  }
  SetGameType(game_type::kStandard);
  // Every road starts here with an empty player table: no player of a
  // game before stays in it.
  ResetPlayers();
}

CMainMenuScreen::~CMainMenuScreen() = default;

int CMainMenuScreen::HandleEvent(CQZEvent& event) {
  if (const int guard = CFrontEndScreen::HandleEvent(event); guard != kNotConsumed) return guard;
  for (int i = 0; i < kButtonCount; ++i) {
    const int answer = buttons[i]->HandleEvent(event);
    if (answer == kNotConsumed) continue;
    if (buttons[i]->disabled) return answer;
    if (i == kExit) {
      if (const auto quit = GetFrontEndHooks().quitProgram) quit();
      return answer;
    }
    if (i == kSingle || i == kMultiplayer) TurnBaseVictoryPointsOn();
    nextId = kMainMenuButtons[i].nextId;
    return kScreenFinished;
  }
  return kNotConsumed;
}

int CMainMenuScreen::Draw(u32 argument) {
  CFrontEndScreen::Draw(argument);
  for (const auto& button : buttons) {
    DrawShadowAt(SharedShadows().bigButton.get(), button->x - 8, button->y);
    button->Draw(argument);
  }
  CImage* screen = GetScreenImage();
  if (CBitmapFont* font = CFontCache::GetFont("gfx\\fonts\\arial10.bmp"); font && screen) {
    font->DrawTextShadow(VersionRecord().text, 1, 1, screen, 0xFFFF);
  }
  return 0;
}

}  // namespace qz

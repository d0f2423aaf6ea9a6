#include "frontend/screens/FrontEndScreen.h"

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/input/Input.h"
#include "core/input/InputEvents.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/CaptionWriter.h"
#include "ui/toolkit/PictureButton.h"

namespace qz {
namespace {

std::unique_ptr<CSurfaceImage> LoadShadow(const char* file) {
  auto shadow = std::make_unique<CSurfaceImage>(file);
  shadow->PackFrames();
  if (CSharedImage* image = shadow->GetImage()) image->storageKind = kStorageDarken;
  return shadow;
}

void LoadShadows() {
  FrontEndShadows& shadows = SharedShadows();
  shadows.button = LoadShadow("gfx\\interface\\frontend\\btn_frontend_shadow.bmp");
  shadows.bigButton = LoadShadow("gfx\\interface\\frontend\\btn_frontend_big_shadow.bmp");
  shadows.doubleBox = LoadShadow("gfx\\interface\\frontend\\box_doublesize_shadow.bmp");
  shadows.tripleBox = LoadShadow("gfx\\interface\\frontend\\box_triplesize_shadow.bmp");
}

}  // namespace

FrontEndShadows& SharedShadows() {
  static FrontEndShadows shadows;
  return shadows;
}

void ReloadFrontEndShadows() {
  FreeFrontEndShadows();
  LoadShadows();
}

void FreeFrontEndShadows() {
  FrontEndShadows& shadows = SharedShadows();
  shadows.button.reset();
  shadows.bigButton.reset();
  shadows.doubleBox.reset();
  shadows.tripleBox.reset();
}

std::unique_ptr<CPictureButton> MakeFrontEndButton(const char* bitmap, std::string_view captionKey, i32 key) {
  auto button = std::make_unique<CPictureButton>(bitmap, 0, key);
  button->MakePrivateImage();
  DrawButtonCaption(captionKey, *button, CFontCache::GetFont(kButtonFont));
  button->SetPosition(-100, -100);
  return button;
}

bool ButtonClicked(CPictureButton& button, CQZEvent& event) {
  return button.HandleEvent(event) != kNotConsumed && button.clicked;
}

void PostPointerPosition() {
  auto move = std::make_unique<CInputEvent>(CQZEVT_MOUSEMOVE, IdAll);
  move->Input().x = GetMousePosition().x;
  move->Input().y = GetMousePosition().y;
  PostEventNow(std::move(move));
}

void DrawShadowAt(CSurfaceImage* shadow, i32 x, i32 y) {
  if (!shadow) return;
  shadow->SetPosition(x, y);
  shadow->Draw(0);
}

CFrontEndScreen::CFrontEndScreen(const char* backgroundFile) {
  if (!SharedShadows().button) LoadShadows();
  if (backgroundFile) background = std::make_unique<CSurfaceImage>(backgroundFile);
}

CFrontEndScreen::~CFrontEndScreen() = default;

int CFrontEndScreen::HandleEvent(CQZEvent&) {
  if (inputGuard == 0) return kNotConsumed;
  --inputGuard;
  return kConsumed;
}

int CFrontEndScreen::Draw(u32) {
  CImage* screen = GetScreenImage();
  if (!background || !screen || !background->GetImage()) return 0;
  background->GetImage()->Blit(0, 0, 0, 0, 800, 600, nullptr, screen, nullptr);
  return 0;
}

}  // namespace qz

#include "platform/pictures/Screen.h"

#include <algorithm>
#include <cstdio>

#include "core/base/Diagnostics.h"
#include "core/files/BinaryFile.h"
#include "core/files/DataPath.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Palette.h"

namespace qz {
namespace {

CScreen* g_screen = nullptr;

constexpr const char* kDefaultPalette = "palette.act";
constexpr const char* kSelectCursor = "gfx\\interface\\cursor_select.bmp";
constexpr int kMaxScreenshots = 100000;
constexpr i32 kGameWidth = 800;
constexpr i32 kGameHeight = 600;

#pragma pack(push, 1)
struct ScreenshotHeader {
  BmpFileHeader file;
  BmpInfoHeader info;
};
#pragma pack(pop)
static_assert(sizeof(ScreenshotHeader) == 54);

void FreeFrontEndShadowsThroughHook() {
  if (GetScreenHooks().freeFrontEndShadows) GetScreenHooks().freeFrontEndShadows();
}

}  // namespace

ScreenHooks& GetScreenHooks() {
  static ScreenHooks hooks;
  return hooks;
}

CScreen* GetScreen() { return g_screen; }

CScreen::CScreen(bool skipDisplay) { Open(nullptr, skipDisplay); }

CScreen::CScreen(std::unique_ptr<os::DisplayDevice> device) { Open(std::move(device), false); }

void CScreen::Open(std::unique_ptr<os::DisplayDevice> device, bool skipDisplay) {
  g_screen = this;
  directDraw = std::make_unique<CDirectDraw>();
  SetDirectDraw(directDraw.get());
  if (!skipDisplay) displayAvailable = device ? directDraw->Create(std::move(device)) : directDraw->Create();
  SetDefaultPalette(kDefaultPalette);
  modes.resize(directDraw->CountModes());
  directDraw->GetModes(modes.data(), static_cast<u32>(modes.size()));
  std::stable_sort(modes.begin(), modes.end(), [](const DisplayModeRecord& a, const DisplayModeRecord& b) {
    if (a.bitsPerPixel != b.bitsPerPixel) return a.bitsPerPixel < b.bitsPerPixel;
    return u64{a.width} * a.height < u64{b.width} * b.height;
  });
}

CScreen::~CScreen() {
  FreeFrontEndShadowsThroughHook();
  modes.clear();
  backBuffer.reset();
  frontImage.reset();
  FreeCursorImages();
  directDraw->Release();
  directDraw.reset();
  SetDirectDraw(nullptr);
  if (g_screen == this) g_screen = nullptr;
}

bool CScreen::ChangeMode(i32 width, i32 height, i32 bitsPerPixel, bool keepBackBuffer) {
  if (!displayAvailable) return false;
  if (!keepBackBuffer || !backBuffer || backBuffer->width != width || backBuffer->height != height) {
    FreeFrontEndShadowsThroughHook();
    backBuffer.reset();
  }
  frontImage.reset();
  if (!directDraw->SetMode(width, height, bitsPerPixel, true)) return false;
  if (!backBuffer) backBuffer = std::make_unique<CImage>(width, height, bitsPerPixel, kStorageMemory);
  frontImage = std::make_unique<CImage>(width, height, bitsPerPixel, kStorageAttached);
  frontImage->AttachSurface(directDraw->drawSurface, directDraw->surfaceDesc.pitch);
  screenRect = {0, 0, directDraw->surfaceDesc.width, directDraw->surfaceDesc.height};
  const u32 green = directDraw->pixelFormat.greenMask;
  if (green == 0x07E0 || green == 0x03E0) {
    pixelFormat = green == 0x07E0 ? kFormat565 : kFormat555;
    colourKey = static_cast<u16>(green);
    SetPixelFormat(pixelFormat);
    RebuildPaletteTables();
    return true;
  }
  pixelFormat = kFormatUnsupported;
  SetPixelFormat(pixelFormat);
  return false;
}

bool CScreen::SetDisplayMode(i32 width, i32 height, i32 bitsPerPixel) {
  return ChangeMode(width, height, bitsPerPixel, false);
}

bool CScreen::RestoreDisplayMode(i32 width, i32 height, i32 bitsPerPixel) {
  const bool result = ChangeMode(width, height, bitsPerPixel, true);
  const os::DisplayPixelFormat& f = directDraw->pixelFormat;
  DebugTrace("\nRGBFormat = %d ,r=%d g=%d b=%d \n", static_cast<int>(f.rgbBitCount), static_cast<int>(f.redMask),
             static_cast<int>(f.greenMask), static_cast<int>(f.blueMask));
  return result;
}

void CScreen::Reset(bool keepBackBuffer) {
  FreeFrontEndShadowsThroughHook();
  if (keepBackBuffer) RestoreDisplayMode(kGameWidth, kGameHeight, 16);
  else SetDisplayMode(kGameWidth, kGameHeight, 16);
  FreeCursorImages();
  if (GetScreenHooks().reloadSidebarCursors) GetScreenHooks().reloadSidebarCursors();
  SetCursorIndex(AddCursorImage(kSelectCursor));
}

void CScreen::ResetDisplay() { Reset(false); }

bool CScreen::ShowsInWindow() const {
  const os::DisplayDevice* device = directDraw ? directDraw->Device() : nullptr;
  return device != nullptr && device->ShowsInWindow();
}

void CScreen::RestoreAfterActivation() { Reset(true); }

void CScreen::PresentFrame() {
  if (!applicationActive || !backBuffer || !frontImage) return;
  // The game fills the whole display: a moved window's rectangle is not
  // where the picture goes.
  screenRect = {0, 0, kGameWidth, kGameHeight};
  CRect clip = screenRect;
  backBuffer->Blit(clip.left, clip.top, 0, 0, backBuffer->width, backBuffer->height, &clip, frontImage.get(),
                   nullptr);
  if (cursorIndex >= 1 && cursorIndex < cursorCount) {
    directDraw->DrawCursor(cursors[cursorIndex].get(), cursors[0].get(), true);
  }
  directDraw->Flip();
}

void CScreen::PresentRect(const CRect& rect) {
  if (!applicationActive || !backBuffer || !frontImage) return;
  CRect clip = rect;
  backBuffer->Blit(rect.left, rect.top, rect.left, rect.top, rect.right, rect.bottom, &clip, frontImage.get(),
                   nullptr);
  directDraw->Flip();
}

int CScreen::AddCursorImage(std::string_view fileName) {
  if (cursorCount == 0) {
    cursors[0] = std::make_unique<CImage>(fileName, kLoadToSurface);
    cursorCount = 1;
  }
  if (cursorCount >= kCursorSlots) return -1;
  auto cursor = std::make_unique<CImage>(fileName, kLoadToSurface);
  if (cursor->surface) directDraw->SetColourKey(cursor->surface);
  cursors[cursorCount] = std::move(cursor);
  return cursorCount++;
}

void CScreen::FreeCursorImages() {
  for (auto& cursor : cursors) cursor.reset();
  cursorCount = 0;
}

bool CScreen::TakeScreenshot() {
  if (!backBuffer || !backBuffer->pixels) return false;
  std::filesystem::path path;
  for (int n = 0; n < kMaxScreenshots; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "ScreenSave%d.bmp", n);
    path = UserPath(name);
    if (!std::filesystem::exists(path)) break;
  }
  // Only a regular file is written: a FIFO under the name would hold the game.
  CBinaryFile file(path, "wb");
  if (file.HasError()) return false;
  // The real mode size, rows padded to four bytes.
  const i32 w = backBuffer->width, h = backBuffer->height;
  const u32 rowBytes = (static_cast<u32>(w) * 3 + 3) & ~3u;
  ScreenshotHeader header{};
  header.file = {kBmpSignature, 54 + rowBytes * static_cast<u32>(h), 0, 54};
  header.info = {40, w, h, 1, 24, 0, 0, 2834, 2834, 0, 0};
  if (!file.Write(&header, sizeof header) || pixelFormat == kFormatUnsupported) return false;
  std::vector<u8> row(rowBytes, 0);
  for (i32 y = h - 1; y >= 0; --y) {
    const u8* in = backBuffer->Row(y);
    for (i32 x = 0; x < w; ++x) {
      const u16 p = static_cast<u16>(in[x * 2] | (in[x * 2 + 1] << 8));
      const bool is565 = pixelFormat == kFormat565;
      row[x * 3] = static_cast<u8>((p & 31) * 8);
      row[x * 3 + 1] = static_cast<u8>(is565 ? ((p >> 3) & 252) : ((p >> 2) & 248));
      row[x * 3 + 2] = static_cast<u8>(is565 ? ((p >> 8) & 248) : ((p >> 7) & 248));
    }
    if (!file.Write(row.data(), rowBytes)) return false;
  }
  return true;
}

i32 GetScreenWidth() { return g_screen && g_screen->backBuffer ? g_screen->backBuffer->width : 0; }
i32 GetScreenHeight() { return g_screen && g_screen->backBuffer ? g_screen->backBuffer->height : 0; }
u8* GetScreenPixels() { return g_screen && g_screen->backBuffer ? g_screen->backBuffer->pixels : nullptr; }
i32 GetScreenPitch() { return g_screen && g_screen->backBuffer ? g_screen->backBuffer->rowStride : 0; }
CImage* GetScreenImage() { return g_screen ? g_screen->backBuffer.get() : nullptr; }

void PresentFrame() {
  if (g_screen) g_screen->PresentFrame();
}

}  // namespace qz

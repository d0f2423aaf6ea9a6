#include "platform/drawables/ChatDisplay.h"

#include <algorithm>

#include "core/base/Diagnostics.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventTypes.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"

namespace qz {

ChatHooks& GetChatHooks() {
  static ChatHooks hooks;
  return hooks;
}

CChatDisplay::CChatDisplay() = default;

CChatDisplay::~CChatDisplay() = default;

int CChatDisplay::HandleEvent(CQZEvent& event) {
  const u32 type = event.GetType();
  if (type == APPMSG_CHATSTRING) {
    // The event class keeps the text inside its body and ends it there.
    if (const auto* chat = dynamic_cast<const CChatEvent*>(&event)) {
      AddLine(chat->GetPlayerIndex(), chat->GetText());
    } else {
      DebugTrace("Chat: event without a chat body ignored\n");
    }
  }
  // Lines expire only on the animation tick.
  if (type == CQZEVT_TICK_ANIMATIONS) OfferToTimers(event);
  return kNotConsumed;
}

void CChatDisplay::AddLine(i32 sender, std::string_view text) {
  const ChatHooks& hooks = GetChatHooks();
  const char* name = sender >= 0 && sender < kMaxSessionPlayers && hooks.playerName ? hooks.playerName(sender) : nullptr;
  auto line = std::make_unique<CChatLine>();
  if (name) {
    line->text = name;
    line->text += " : ";
  }
  line->text += text;
  line->timer = std::make_unique<CCountdown>(kLineLifetime, nullptr);
  const CChatLine& added = *line;
  lines_.push_back(std::move(line));
  if (hooks.addToMessageLog) hooks.addToMessageLog(added.text);
}

void CChatDisplay::OfferToTimers(CQZEvent& event) {
  std::erase_if(lines_, [&event](const std::unique_ptr<CChatLine>& line) {
    return line->timer->HandleEvent(event) == kRemoveAndDelete;
  });
}

int CChatDisplay::Draw(u32) {
  CBitmapFont* font = CFontCache::GetFont(kChatFont);
  CImage* screen = GetScreenImage();
  if (!font || !screen) return 0;
  const i32 lineHeight = font->GetCellHeight();
  i32 y = 2 * lineHeight;
  const u16 colour = RgbTo16(153, 246, 237);
  for (const auto& line : lines_) {
    font->DrawTextShadow(line->text, kLeft, y, screen, colour, nullptr);
    y += lineHeight;
  }
  return 0;
}

}  // namespace qz

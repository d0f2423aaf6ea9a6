#pragma once
// What the three screens on the way to a network game share: the framed
// plate with its title written in, the rule by which a typed field and the
// buttons share keys, a button enabled or disabled as a condition says, a
// fresh network session, and the clock of their searches.
#include <memory>
#include <string_view>

#include "core/Types.h"

namespace qz {

class CPictureButton;
class CQZEvent;
class CSurfaceImage;
class CTextEntry;

inline constexpr const char* kDoubleBoxFile = "GFX\\interface\\frontend\\box_doublesize.bmp";
inline constexpr const char* kTripleBoxFile = "GFX\\interface\\frontend\\box_triplesize.bmp";
inline constexpr const char* kFieldFont = "gfx\\fonts\\garamond18bold.bmp";
inline constexpr i32 kEscapeKeyCode = 14;
inline constexpr i32 kEnterKeyCode = 13;

// A private copy of the plate with the key's text written once, centred
// on half its width at `textY`, white and without shadow; centred on
// x = 400 with its top at `y`.
std::unique_ptr<CSurfaceImage> MakeTitledBox(const char* file, std::string_view key, const char* font, i32 textY,
                                             i32 y);

// A field with the focus takes every key but Escape, so that the letters
// that press buttons can be typed; Escape stays the BACK key.
bool FieldTakesKey(const CTextEntry& field, const CQZEvent& event);

// A button whose use depends on the screen: disabled (its repeat ended
// first) while the condition fails, plain again once it holds.
void EnableWhen(CPictureButton& button, bool condition);

// The player name of the settings, which names a hosted session and the
// local player; null when none was typed.
const char* SettingsPlayerName();

// The session object is closed, deleted and made again; with `search` it
// also looks for sessions at the address (empty: the local network).
// False when the search cannot start.
bool RestartNetSession(bool search, std::string_view address = {});

// Milliseconds of a steady clock for the searches and joins of these
// screens; tests put a clock of their own in (null: the real one again).
using ScreenClock = u64 (*)();
u64 ScreenClockMs();
void SetScreenClock(ScreenClock clock);

}  // namespace qz

#pragma once
// The slots through which the areas below the reports (the rules, the
// military, the events, the computer players, the windows) post game
// messages to the local player and ask how the message types show. The
// message output fills them at start-up; unset (a test, a tool): nothing is
// posted and no offer opens as a box. The values are texts or integers, as
// each type's texts expect.
#include <string>

#include "core/Types.h"
#include "core/files/TextFormat.h"

namespace qz {

struct MessageSlots {
  int (*post0)(u32 type, i32 country) = nullptr;
  int (*post0Ex)(u32 type, i32 country, i32 extra) = nullptr;
  int (*post1)(u32 type, i32 country, TextArg a1) = nullptr;
  void (*post2)(u32 type, i32 country, TextArg a1, TextArg a2) = nullptr;
  int (*post2At)(u32 type, i32 country, TextArg a1, TextArg a2, i32 province) = nullptr;
  int (*post2Ex)(u32 type, i32 country, TextArg a1, TextArg a2, i32 extra) = nullptr;
  int (*post3)(u32 type, i32 country, TextArg a1, TextArg a2, TextArg a3) = nullptr;
  int (*post3At)(u32 type, i32 country, TextArg a1, TextArg a2, TextArg a3, i32 province) = nullptr;
  int (*post3Ex)(u32 type, i32 country, TextArg a1, TextArg a2, TextArg a3, i32 extra) = nullptr;
  int (*post4)(u32 type, i32 country, TextArg a1, TextArg a2, TextArg a3, TextArg a4) = nullptr;
  int (*post4At)(u32 type, i32 country, TextArg a1, TextArg a2, TextArg a3, TextArg a4, i32 province) = nullptr;
  int (*post4Ex)(u32 type, i32 country, TextArg a1, TextArg a2, TextArg a3, TextArg a4, i32 extra) = nullptr;
  int (*post5)(u32 type, i32 country, TextArg a1, TextArg a2, TextArg a3, TextArg a4, TextArg a5) = nullptr;
  int (*post5At)(u32 type, i32 country, TextArg a1, TextArg a2, TextArg a3, TextArg a4, TextArg a5,
                 i32 province) = nullptr;
  // Whether a diplomatic offer of this type opens as a box (else a tab).
  bool (*showsAnswerBox)(u32 type) = nullptr;
  // Every "%t" of a text becomes the local player's form of address.
  void (*expandMasterTitle)(std::string& text) = nullptr;
  // The display settings box of a type, at a screen point.
  void (*openProperties)(i32 type, i32 x, i32 y) = nullptr;
};
MessageSlots& GetMessageSlots();

}  // namespace qz

#pragma once
// Records, while it lives, the game messages the country's handlers post
// through the message slots (type, subject country, texts in order, the
// province to go to) and the sound effects they play; the slots and the
// effect player are put back as they were when it goes.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/Types.h"
#include "core/files/TextFormat.h"
#include "country/object/CountryHooks.h"
#include "country/object/MessageSlots.h"

namespace qz::test {

struct PostedMessage {
  u32 type = 0;
  i32 country = 0;
  std::vector<std::string> texts;
  i32 province = -1;
};

class PostedMessages {
 public:
  PostedMessages() : slots_(GetMessageSlots()), play_(GetCountryHooks().playEffect) {
    Messages().clear();
    Effects().clear();
    MessageSlots& slots = GetMessageSlots();
    slots.post2 = [](u32 t, i32 c, TextArg a, TextArg b) { Keep(t, c, {a, b}, -1); };
    slots.post2At = [](u32 t, i32 c, TextArg a, TextArg b, i32 p) { return Keep(t, c, {a, b}, p); };
    slots.post3 = [](u32 t, i32 c, TextArg a, TextArg b, TextArg d) { return Keep(t, c, {a, b, d}, -1); };
    slots.post3At = [](u32 t, i32 c, TextArg a, TextArg b, TextArg d, i32 p) { return Keep(t, c, {a, b, d}, p); };
    slots.post4 = [](u32 t, i32 c, TextArg a, TextArg b, TextArg d, TextArg e) {
      return Keep(t, c, {a, b, d, e}, -1);
    };
    slots.post4At = [](u32 t, i32 c, TextArg a, TextArg b, TextArg d, TextArg e, i32 p) {
      return Keep(t, c, {a, b, d, e}, p);
    };
    slots.post5At = [](u32 t, i32 c, TextArg a, TextArg b, TextArg d, TextArg e, TextArg f, i32 p) {
      return Keep(t, c, {a, b, d, e, f}, p);
    };
    GetCountryHooks().playEffect = [](i32 effect) { Effects().push_back(effect); };
  }
  ~PostedMessages() {
    GetMessageSlots() = slots_;
    GetCountryHooks().playEffect = play_;
  }
  PostedMessages(const PostedMessages&) = delete;
  PostedMessages& operator=(const PostedMessages&) = delete;

  const std::vector<PostedMessage>& All() const { return Messages(); }
  const std::vector<i32>& Sounds() const { return Effects(); }
  // The messages of one type, in the order they were posted.
  std::vector<PostedMessage> OfType(u32 type) const {
    std::vector<PostedMessage> found;
    for (const PostedMessage& m : Messages()) {
      if (m.type == type) found.push_back(m);
    }
    return found;
  }

 private:
  static std::vector<PostedMessage>& Messages() {
    static std::vector<PostedMessage> messages;
    return messages;
  }
  static std::vector<i32>& Effects() {
    static std::vector<i32> effects;
    return effects;
  }
  static std::string TextOf(const TextArg& arg) {
    switch (arg.GetKind()) {
      case TextArg::Kind::Integer: return std::to_string(arg.Integer());
      case TextArg::Kind::Real: return std::to_string(arg.Real());
      case TextArg::Kind::Text: return std::string(arg.Text());
    }
    return {};
  }
  static int Keep(u32 type, i32 country, std::initializer_list<TextArg> args, i32 province) {
    PostedMessage m{type, country, {}, province};
    for (const TextArg& arg : args) m.texts.push_back(TextOf(arg));
    Messages().push_back(std::move(m));
    return 1;
  }

  MessageSlots slots_;
  void (*play_)(i32) = nullptr;
};

}  // namespace qz::test

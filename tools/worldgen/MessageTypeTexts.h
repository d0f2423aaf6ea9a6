#pragma once
// The texts of one message type: the name the settings list shows, the box's
// header and parts (the first empty part ends the box), the log line and the
// two button captions. Each text carries the conversions of the values its
// posters fill in, in their order.
#include <span>

namespace worldgen {

struct MessageTypeTexts {
  const char* key;
  const char* setup;
  const char* header;
  const char* parts[5];
  const char* log;
  const char* firstButton;
  const char* secondButton;  // null: a box with one button
};

// The types whose posters are the country's monthly steps, its treasury,
// the alliances and the units' arrivals.
std::span<const MessageTypeTexts> EarlyMessageTypeTexts();
// Every other type.
std::span<const MessageTypeTexts> MessageTypeTextsOfPlay();

}  // namespace worldgen

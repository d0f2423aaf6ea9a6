#pragma once
// The texts of the game events (EventTexts.cpp) and the records of the
// historical events of monarchs (HistoricalEventData.cpp).
#include <array>
#include <string_view>
#include <vector>

#include "RulerData.h"

namespace worldgen {

struct Context;

struct EventText {
  int id;
  std::string_view name;  // empty for the special events, named elsewhere
  std::string_view history;
  std::string_view effect;       // at most EffectParams(id) "%s"
  std::string_view description;  // at most DescriptionParams(id) "%s", and "%t"
};

const std::vector<EventText>& RandomEventTexts();
const std::vector<EventText>& SpecialEventTexts();
void AddEventTexts(Context& ctx);

// How many text parameters the game fills for an event's effect and
// description.
int EffectParams(int id);
int DescriptionParams(int id);

// A real event of a monarch's reign: the ruler by tag, name and year of
// accession, the day it happened, the effect kind and its parameters.
struct HistoricalEventRow {
  std::string_view tag;
  std::string_view ruler;
  int accessionYear;
  Day day;
  int kind;
  int param0, a, b, c;
  std::string_view text2;  // kind 10 the minister, kind 24 three tags "FRA SPA HAB", kind 50 a tag
  std::string_view name;
};
const std::vector<HistoricalEventRow>& HistoricalEventRows();

// A choice of a decision: its text and the effect a record of that kind
// carries, with the record's parameters.
struct EventChoiceRow {
  std::string_view text;
  int kind;
  int param0, a, b, c;
  std::string_view text2;
};

// A question history put to a ruler at one of the records above (named by
// its ruler, day and kind): the choice made first, then the one refused.
struct EventDecisionRow {
  std::string_view tag;
  std::string_view ruler;
  int accessionYear;
  Day day;
  int kind;
  std::string_view name;  // the record's, or its own when the record has none
  std::string_view question;
  std::array<EventChoiceRow, 2> choices;
};
const std::vector<EventDecisionRow>& EventDecisionRows();

}  // namespace worldgen

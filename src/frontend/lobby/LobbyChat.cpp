/*
 * Turns chat events, changed game options and changed victory conditions into coloured labels in a
 * bounded scroll box, and a confirmed entry text into a chat event. A typed line is not put in the
 * box here: it is posted to every machine and comes back through TakeChat, so its sender sees it
 * by the same path as the others. Log lines go straight into the local box. Both paths end in
 * AddLine, which cuts the text, drops the oldest lines and scrolls. A table of rules supplies the
 * text keys for the option log.
 */
#include "frontend/lobby/LobbyChat.h"

#include <algorithm>
#include <string>

#include "core/events/CoreEvents.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/TextEntry.h"
#include "ui/toolkit/Widget.h"

namespace qz {
namespace {

constexpr const char* kChatFont = "gfx\\fonts\\garamond14.bmp";
constexpr i32 kLabelWidth = 346;

// How one logged option is worded. valueCount must be at least 1 and no more than the length of
// the array behind values, because LoggedValueKey holds its index to valueCount - 1.
struct LoggedOptionRule {
  int word;
  const char* key;
  const char* const* values;
  u32 valueCount;
  u32 offset;  // subtracted from the word before it indexes the values
};

constexpr const char* kAiLevels[] = {"FEOPT_AI_LEVEL1", "FEOPT_AI_LEVEL2", "FEOPT_AI_LEVEL3", "FEOPT_AI_LEVEL4",
                                     "FEOPT_AI_LEVEL5"};
// Difficulty 0 is the hardest, shown by the fifth level's text.
constexpr const char* kDifficulties[] = {"FE_DIFFI5", "FE_DIFFI4", "FE_DIFFI3", "FE_DIFFI2", "FE_DIFFI1"};
constexpr const char* kSpeeds[] = {"FEOPT_GAMESPEED2", "FEOPT_GAMESPEED3", "FEOPT_GAMESPEED4",
                                   "FEOPT_GAMESPEED5", "FEOPT_GAMESPEED6", "FEOPT_GAMESPEED7"};
// The switches share the value names of the event choices.
constexpr const char* kSwitches[] = {"FEOPT_OFF", "FEOPT_ON", "FEOPT_EVENS_NO", "FEOPT_EVENTS_RANDOM",
                                     "FEOPT_EVENTS_HISTORICAL", "FEOPT_EVENTS_BOTH"};

// The rows stand in the order of LoggedOption, since RuleOf takes the option number as the row
// index.
constexpr LoggedOptionRule kLoggedOptionRules[kLoggedOptionCount] = {
    {kWordAiAggressiveness, "FEOPT_AIAGGRE", kAiLevels, 5, 0},
    {kWordDifficulty, "FEOPT_DIFFICULTY", kDifficulties, 5, 0},
    {kWordGameSpeed, "FEOPT_GAMESPEED", kSpeeds, 6, 2},
    {kWordFogOfWar, "FEOPT_FOGOFWAR", kSwitches, 6, 0},
    {kWordRandomEvents, "FEOPT_RANDOM", kSwitches, 6, 0},
    {kWordHistoricalEvents, "FEOPT_MONARCH", kSwitches, 6, 0},
    {kWordConquerCapital, "FEOPT_CONQCAP", kSwitches, 6, 0},
    {kWordMissions, "FEOPT_MISSIONS", kSwitches, 6, 0},
    {kWordBaseVictoryPoints, "FEOPT_BASEVP", kSwitches, 6, 0},
};

// An option outside the table is held to its ends: -1 gives row 0 and 9 gives row 8.
const LoggedOptionRule& RuleOf(int option) { return kLoggedOptionRules[std::clamp(option, 0, kLoggedOptionCount - 1)]; }

u16 White() { return RgbTo16(255, 255, 255); }
u16 Yellow() { return RgbTo16(255, 255, 0); }
u16 Green() { return RgbTo16(0, 255, 0); }

// Null for an index outside the box or a line that is not a text label; LineText then answers an
// empty string and LineColour 0.
const CTextLabel* LabelAt(const CScrollBox& box, i32 index) {
  if (index < 0 || index >= box.LineCount()) return nullptr;
  return dynamic_cast<const CTextLabel*>(box.Line(index));
}

}  // namespace

int LoggedOptionWord(int option) { return RuleOf(option).word; }
const char* LoggedOptionKey(int option) { return RuleOf(option).key; }

const char* LoggedValueKey(int option, u32 value) {
  const LoggedOptionRule& rule = RuleOf(option);
  // The offset comes off only when the value is larger, because the unsigned subtraction would
  // otherwise wrap. Game speed 4 gives index 2, FEOPT_GAMESPEED4; speed 1 gives index 0; speed 9
  // gives 7, held to 5, FEOPT_GAMESPEED7.
  const u32 index = value > rule.offset ? value - rule.offset : 0;
  return rule.values[std::min(index, rule.valueCount - 1)];
}

CLobbyChat::CLobbyChat() {
  box = std::make_unique<CScrollBox>(354, 161, 1);
  box->SetPosition(246, 390);
  entry = std::make_unique<CTextEntry>(254, 565, 354, kChatEntryLimit, CFontCache::GetFont(kChatFont),
                                       GetScreenImage(), "");
  entry->colour = 0xFFFF;
}

// Defined here, where the box and entry classes are complete: unique_ptr needs the full types to
// delete them, and the header only declares them.
CLobbyChat::~CLobbyChat() = default;

void CLobbyChat::AddLine(std::string_view text, u16 colour) {
  // A peer's line is shown whole up to the chat's limit, never longer.
  const std::string_view shown = text.substr(0, std::min<std::size_t>(text.size(), kChatEntryLimit));
  box->AddLine(std::make_unique<CTextLabel>(CFontCache::GetFont(kChatFont), shown, kLabelWidth, colour, 0));
  while (box->LineCount() > kChatLinesKept) box->RemoveFirstLine();
  // Stops as soon as the box no longer reports an overflow; the bound of three ends the loop even
  // if it goes on reporting one.
  for (int i = 0; i < 3 && box->IsOverflowing(); ++i) box->ScrollDown();
}

void CLobbyChat::AddLogLine(std::string_view text) { AddLine(text, Green()); }

int CLobbyChat::TakeChat(const CQZEvent& event, i32 localIndex) {
  const auto* chat = dynamic_cast<const CChatEvent*>(&event);
  if (!chat) return kConsumed;
  const i32 sender = chat->GetPlayerIndex();
  // The sender -1 is tested first, so a line that belongs to no player stays green even if
  // localIndex is -1 too.
  const u16 colour = sender == -1 ? Green() : sender == localIndex ? White() : Yellow();
  AddLine(chat->GetText(), colour);
  return kConsumed;
}

int CLobbyChat::OfferToBox(CQZEvent& event) { return box->HandleEvent(event); }

int CLobbyChat::OfferToEntry(CQZEvent& event, i32 localIndex) {
  if (entry->HandleEvent(event) == kNotConsumed) return kNotConsumed;
  if (!entry->entered) return kConsumed;
  // Lowered at once, so that the next event the entry takes does not send the same line again.
  entry->entered = 0;
  const std::string_view text = entry->GetText() ? entry->GetText() : "";
  if (!text.empty()) {
    const char* name = SettingsFile() ? SettingsFile()->PlayerName() : "";
    // Bob typing hi gives "<Bob> : hi". The name and the punctuation count towards the limit, so a
    // long text loses its tail: a line of 256 characters is cut to 255.
    std::string line = FormatText("<%s> : %s", {std::string_view(name), text});
    // Every machine refuses a longer line: it is cut to fit, its NUL included.
    if (line.size() >= kChatEntryLimit) line.resize(kChatEntryLimit - 1);
    PostEventEverywhereNow(std::make_unique<CChatEvent>(line, localIndex, IdAll));
  }
  entry->Clear();
  return kConsumed;
}

void CLobbyChat::LogSettingChange(u32 oldValue, u32 newValue, int option) {
  if (oldValue == newValue) return;
  // The two entries join into one format, which takes the option's name first and its new value
  // second.
  const std::string format = std::string(TextDB().GetText("FECLI_HOSTSET1")) + TextDB().GetText("FECLI_HOSTSET2");
  AddLogLine(FormatText(format, {TextDB().GetText(LoggedOptionKey(option)),
                                 TextDB().GetText(LoggedValueKey(option, newValue))}));
}

void CLobbyChat::LogVictoryChange(i32 type, i32 endYear, i32 supremacy, i32 deathmatch) {
  // Only the value that belongs to the chosen type is logged. Type 3, like any number outside 0 to
  // 2, gets the mission text, which takes no value.
  switch (type) {
    case 0: AddLogLine(FormatText(TextDB().GetText("FEVIC_STANDARD_LOG"), {endYear})); break;
    case 1: AddLogLine(FormatText(TextDB().GetText("FEVIC_SUPREMACY_LOG"), {supremacy})); break;
    case 2: AddLogLine(FormatText(TextDB().GetText("FEVIC_DEATHMATCH_LOG"), {deathmatch})); break;
    default: AddLogLine(TextDB().GetText("FEVIC_MISSION_LOG")); break;
  }
}

void CLobbyChat::Draw(u32 argument) {
  entry->Draw(argument);
  box->Draw(argument);
}

i32 CLobbyChat::LineCount() const { return box->LineCount(); }

const char* CLobbyChat::LineText(i32 index) const {
  const CTextLabel* label = LabelAt(*box, index);
  return label ? label->GetShownText() : "";
}

u16 CLobbyChat::LineColour(i32 index) const {
  const CTextLabel* label = LabelAt(*box, index);
  return label ? label->colour : 0;
}

}  // namespace qz

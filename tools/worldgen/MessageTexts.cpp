// Text keys of the game messages: the texts of every message type (a
// header, the box's parts, the log line, the buttons and the settings name of
// each; MessageTypeTexts.cpp), the forms of address, the display modes and
// headers of the message settings, and the pause texts.
#include <string>

#include "Generator.h"
#include "MessageTypeTexts.h"

namespace worldgen {
namespace {

// The forms of address, rising with the player's victory points.
const char* const kMasterCalls[] = {"My Lord",       "Your Grace",   "Your Highness",
                                    "Your Royal Highness", "Your Majesty", "Your Imperial Majesty"};

void AddTypeTexts(Context& ctx, const MessageTypeTexts& t) {
  const std::string key = t.key;
  ctx.AddText(key + "_SETUP", t.setup);
  // A box shows its first part small on top and its second large below: the
  // type's name goes first, its heading second, and the message after them,
  // where the box grows with it. The box text ends at the first empty part.
  ctx.AddText(key + "_HEADER", t.setup);
  ctx.AddText(key + "_1", t.header);
  for (int i = 0; i < 5; ++i) ctx.AddText(key + "_" + std::to_string(i + 2), t.parts[i]);
  ctx.AddText(key + "_LOG", t.log);
  ctx.AddText(key + "_BTN1", t.firstButton);
  if (t.secondButton) ctx.AddText(key + "_BTN2", t.secondButton);
}

// The yes/no questions that are no message type: a header, parts and two
// buttons each.
struct QuestionTexts {
  const char* key;
  const char* label;     // small, on top
  const char* question;  // large, below it
  const char* parts[2];
  const char* yes;
  const char* no;
};
const QuestionTexts kQuestions[] = {
    {"QUIT", "Quit", "QUIT THE GAME?", {"The game ends here.", ""}, "Quit", "Stay"},
    {"QUITHOST", "Quit", "QUIT THE GAME?", {"You are the host: the game ends for every player.", ""}, "Quit", "Stay"},
    {"QUITCLIENT", "Leave", "LEAVE THE GAME?", {"The other players play on without you.", ""}, "Leave", "Stay"},
    {"HOST_DROP_MSG_CLIENT", "The host has left", "LEAVE THE GAME?", {"The host has left the game.", ""}, "Leave",
     "Wait"},
};

void AddQuestionTexts(Context& ctx) {
  for (const QuestionTexts& q : kQuestions) {
    const std::string key = q.key;
    ctx.AddText(key + "_HEADER", q.label);
    ctx.AddText(key + "_1", q.question);
    ctx.AddText(key + "_2", q.parts[0]);
    ctx.AddText(key + "_3", q.parts[1]);
    ctx.AddText(key + "_4", "");
    ctx.AddText(key + "_BTN1", q.yes);
    ctx.AddText(key + "_BTN2", q.no);
  }
}

bool Run(Context& ctx) {
  AddQuestionTexts(ctx);
  for (auto group : {EarlyMessageTypeTexts(), MessageTypeTextsOfPlay()}) {
    for (const MessageTypeTexts& t : group) AddTypeTexts(ctx, t);
  }
  for (int rank = 0; rank < 6; ++rank) ctx.AddText("MESS_MASTERCALL" + std::to_string(rank + 1), kMasterCalls[rank]);
  static const char* const kTexts[][2] = {
      {"DO_NOT_DISPLAY", "Do not display"},
      {"DISPLAY_IN_LOG", "Show in the message log"},
      {"DISPLAY_TAB", "Show as a tab"},
      {"DISPLAY_IN_BOX", "Show in a box"},
      {"DISPLAY_PAUSE", "Show in a box and pause"},
      {"HEADER_MISSIONS_AND_MONARCHS", "Missions and monarchs"},
      {"HEADER_ECONOMICAL", "Economy and trade"},
      {"HEADER_DIPLOMATIC", "Diplomacy"},
      {"HEADER_BATTLES_AND_MILITARY", "Battles and the military"},
      {"HEADER_COLONIZATION_AND_EXPLORATION", "Colonization and exploration"},
      {"MESSAGE_HEADER", "MESSAGES"},
      {"MESSAGE_HEADER_PROPERTIES", "MESSAGE SETTINGS"},
      {"DEFAULT", "Default"},
      {"History", "History"},
      {"HISTORY", "History"},
      {"NEWMON_BTN2", "Country"},
      {"EVENTWINDOW_GOTO", "Go there"},
      {"EVENTWINDOW_CLOSE", "Close"},
      {"PAUSE", "GAME PAUSED"},
      {"NOPAUSE", "No pause left"},
      {"PAUSEREMOVAL", "The pause may be lifted in %d seconds"},
      {"PAUSETIMEOUT", "The game pauses in %d seconds"},
  };
  for (const auto& text : kTexts) ctx.AddText(text[0], text[1]);
  return true;
}

const bool registered = RegisterStep({"message texts", 372, &Run});

}  // namespace
}  // namespace worldgen

#pragma once
// A play script: the steps of a scripted player, one per line, read by the
// play-through driver (PlayScriptDriver.h). Blank lines and lines starting
// with '#' are skipped; a step is its verb and the words after it:
//
//   wait FRAMES            let that many frames pass
//   until CONDITION [ARG]  wait until it holds (see the driver for the list)
//   click TARGET           a left click (press and release) at the target
//   rclick TARGET          a right click
//   point TARGET           the pointer rests on the target (its rollovers)
//   key NAME               a key pressed and released: enter, escape,
//                          backspace, delete, home, end, f1 .. f12, or a
//                          virtual-key number
//   type TEXT              the rest of the line typed, character by character
//   shot NAME              a picture of the screen for the capturing script
//   boxes answer|leave    from now on click the first button of each
//                          message box as it opens, or leave them
//   end                    the game quits
//
// A TARGET is "X Y" in screen pixels or a word naming what to click and its
// argument ("shield ENG", "bar 48"): the driver finds where it stands.
#include <string>
#include <string_view>
#include <vector>

namespace qz {

struct PlayStep {
  std::string verb;
  std::vector<std::string> words;
  std::string rest;  // the line after the verb, as written ("type")
  int line = 0;
};

struct PlayScriptParse {
  std::vector<PlayStep> steps;
  std::string error;  // empty when every line was understood
};

// Reads a script; an unknown verb or a step without its words is an error
// naming the line, and no steps are given then.
PlayScriptParse ParsePlayScript(std::string_view text);

// The virtual-key number of a key's name; 0 for a name it does not know.
unsigned KeyCodeOfName(std::string_view name);

}  // namespace qz

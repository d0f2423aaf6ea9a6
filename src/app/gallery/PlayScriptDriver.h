#pragma once
// The play-through driver: with QZ_PLAY_SCRIPT naming a play script
// (PlayScript.h) and QZ_PLAY_MARKS a hand-over folder, the game plays the
// script from its main menu on as a player would: each click and key is
// posted to the game's window as the window system would post it, and the
// pointer is moved to a click's point first. A "shot" step writes
// NAME.ready into the folder once the screen has stood for a few frames and
// waits until the capturing script removes it. A condition that does not
// come true in time, or a target that cannot be found, writes "failed" with
// the step's line into the folder and ends the game with exit code 3; the
// end of the script writes "done" and ends it with 0.
//
// The conditions of "until":
//   screen main|setup|winner|loser   the front end shows that screen
//   scenario-window                  the scenario information waits
//   no-scenario-window               it has gone
//   running                          the game's date moves
//   stopped                          the game's date stands
//   window N                         the main interface shows window N
//   report | no-report               the year-report book is open | closed
//   menu | no-menu                   the in-game menu is open | closed
//   dialog                           its save or load dialog is open
//   question                         a question box waits
//   hint | no-hint                   the hint window is open | closed
//   selected                         the player has a unit selected
//   days N                           N game days have passed since the first
//                                    day the script saw
//
// The targets of "click" and "rclick", besides "X Y":
//   scenario NAME | saved NAME       a line of the set-up screen's lists
//   shield TAG                       a country's shield on the set-up screen
//   start                            the set-up screen's START
//   bar ID                           a button of the game screen's bar
//   menu load|save|options|hints|quit|back   a button of the in-game menu
//   field | ok                       the file dialog's name field, its OK
//   question                         the question box's first button
//   resume                           the scenario information's button
//   hint-close                       the hint window's close button
//   army TAG                         the figure of a country's first army
//                                    on the screen
//   province ID                      the middle of a province on the map
namespace qz {

void InstallPlayScript();

}  // namespace qz

#pragma once
// The game's news waits for the game's opening. While the scenario briefing
// that opens a game shows, and the hint window it opens as it closes, a
// message box or event window that opens waits off the screen, made whole
// (a type that pauses the game has paused it already), instead of covering
// the briefing; once the last of them has closed, the waiting boxes come
// one at a time in the order they opened, each once the one before it has
// closed, and a box that opens meanwhile joins the end of the line. With
// the line empty, boxes open as they come, where the cascade places them.
// The queue owns what waits; the end of a game deletes it.
#include <cstddef>

namespace qz {

class CDrawable;

// The window holds the boxes back until ReleaseBoxesHeldBy names it.
void HoldBoxesWhile(const CDrawable* holder);
// The holder has closed: with no holder left, the first waiting box comes.
void ReleaseBoxesHeldBy(const CDrawable* holder);
// True while a holder is open or boxes of the line remain to be closed.
bool BoxesWaitForOpening();
// Takes a box just made off the side bar's list to wait for its turn, while
// the line lasts; false (the box stays where it is) otherwise.
bool WaitForOpening(CDrawable* box);
// A box of the line is deleted: it leaves the line, and when it was the one
// shown, the next comes.
void ForgetWaitingBox(const CDrawable* box);
std::size_t WaitingBoxCount();
// The end of a game: no holder, and what waits is deleted unseen.
void ClearBoxQueue();

}  // namespace qz

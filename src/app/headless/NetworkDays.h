#pragma once
// A headless network game of the development start (core/app/NetworkStart.h):
// the host runs DAYS game days, held back while a client falls behind, and
// leaves; a client plays on until the host has gone and everything it sent
// has arrived. Each prints "days N, game days per second X" and
// "state <hash>" as a single-player run does.
//
// QZ_PACED=SECONDS runs the game in real time instead, for that many
// seconds of the wall clock: each frame feeds the clock the ticks that
// passed, so a process that stops (SIGSTOP) falls silent as a machine whose
// player left the keyboard would. Each machine prints "at S date D" once a
// second (D the game day's number) and "lag open at S date D" or "lag
// closed at S date D" as its player lag dialog opens or closes, and "chat:
// LINE" for each chat line it shows. At second 2 it types QZ_CONSOLE's
// lines (';' between them) into the console and prints what each prints as
// "console: LINE". QZ_PAUSE_AT=E[,E...] presses the pause button once for
// each entry E, printing "pause pressed at S": "S" at second S, "dN" at the
// first second this machine's date stands N days past the one it started
// with, "+N" N seconds after the first second this machine showed the pause
// held (its count-in over); the seconds are this machine's own, so "dN" and
// "+N" keep two machines' presses in step whenever each started. While
// paused, each second prints "pause at S: LINE", the line the pause control
// shows. QZ_LAG_PRESS=save|drop|wait presses that button of
// the lag dialog two seconds after it opens (drop once it is enabled),
// printing "lag pressed NAME at S"; a game that ends prints "game ended at
// date D winner W" (-1: without a winner). The run
// ends after SECONDS, or when the session is lost, with "days N" and the
// state line.
#include "core/Types.h"

namespace qz {

class CHeadlessRun;

// The exit code of the run.
int RunNetworkDays(CHeadlessRun& run, u32 days);

}  // namespace qz

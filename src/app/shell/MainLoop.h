#pragma once
// The main loop and the two frames.
//
// The loop never sleeps: each pass takes every waiting window message, lets
// the network session receive, and, while the application is active and no
// quit is pending, runs the front-end frame or the in-game frame. All timing
// comes from the game clock's tick counter. After the pass in which the quit
// was taken the loop ends and ShutDown runs, once.
//
// GameFrame: clock step, start handshake, cursor and input, the event pump
// (at most 3 clock ticks), handshake, province shading, drawing, the end of a
// game, the waiting picture, the flip, the network keep-alive and lag check,
// the queued packets, the per-frame tick event, a pending save or load.
// FrontEndFrame: cursor and input, the tick event, clock step, every due
// event, drawing, flip, the lobby keep-alive, the queued packets.
namespace qz {

// Runs passes until the quit, then ShutDown; answers the quit code.
int RunMainLoop();
// One pass; false once the loop is to end.
bool MainLoopPass();

void GameFrame();
void FrontEndFrame();

}  // namespace qz

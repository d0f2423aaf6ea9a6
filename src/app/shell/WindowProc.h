#pragma once
// The window procedure and the message pumps.
//
// WindowProc turns the main window's messages into input (core/input/Input.h),
// follows activation, stops a playing video on Escape or a click, passes the
// end of a CD track to the music selector, and records the quit that a
// closed window or the system asks for. It never shuts down itself: the main
// loop runs ShutDown once, after the pass in which the quit was taken, so no
// frame and no file load is ever cut off in the middle.
#include <functional>

#include "os/display/Window.h"

namespace qz {

// Handles one message; answers 0 (every message is handled here).
int WindowProc(const os::WindowMessage& message);

// Takes at most one waiting message and hands it to WindowProc; answers
// false when none waited or a quit has been asked for. The file readers call
// it (through the file hooks) while they read.
bool PumpOneMessage();
// Takes every waiting message.
void PumpAllMessages();
// While update answers true (a video plays): one message, then update again.
void PumpWhileVideo(const std::function<bool()>& update);

// Records the quit with its code, as a quit message would.
void RequestQuit(int code);

// Connects the window to the input code and the file readers, and back.
void ConnectWindow();
void DisconnectWindow();

}  // namespace qz

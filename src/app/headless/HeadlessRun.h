#pragma once
// CHeadlessRun: the whole game on the headless backend, for tests and
// benchmarks. Start-up runs with a headless display, the headless window
// (whose messages the caller scripts) and a virtual clock that moves only
// when frames are run; each frame is one pass of the main loop after the
// clock has advanced by a number of 15 ms ticks. The back buffer can be
// looked at between frames. The headless audio device, while something
// holds it, moves its mixer on by as much sound as the frames' ticks last,
// so its voices count what would have sounded. Finish asks to quit, runs
// the last pass and shuts down; the destructor does so when the caller did
// not.
#include <functional>
#include <string>

#include "core/Types.h"

namespace qz {

namespace os {
class HeadlessAudioDevice;
class HeadlessDisplay;
class HeadlessWindow;
class VirtualTickSource;
}  // namespace os

class CImage;

class CHeadlessRun {
 public:
  explicit CHeadlessRun(std::string commandLine = {});
  ~CHeadlessRun();
  CHeadlessRun(const CHeadlessRun&) = delete;
  CHeadlessRun& operator=(const CHeadlessRun&) = delete;

  // Set before StartUp: adjusts the display and the timer device.
  std::function<void(os::HeadlessDisplay&)> configureDisplay;
  std::function<void(os::VirtualTickSource&)> configureTicks;

  // False when start-up ended the program (ExitCode tells with what).
  bool StartUp();
  // Runs up to n passes of the main loop, advancing the clock by
  // ticksPerFrame ticks before each; answers how many ran before the loop
  // ended.
  int RunFrames(int n, u32 ticksPerFrame);
  // Quits, runs the last pass, shuts down and destroys the fonts; answers
  // the quit code. Does nothing once the run is over.
  int Finish();

  bool IsRunning() const { return running_; }
  int ExitCode() const { return exitCode_; }

  // Valid from StartUp until the display goes at shut-down; null otherwise.
  os::HeadlessDisplay* Display() const { return display_; }
  // The window from its creation in start-up until shut-down; null otherwise.
  os::HeadlessWindow* Window() const;
  os::VirtualTickSource* Ticks() const { return ticks_; }
  // The sound output while the sound manager, the music or a video holds it.
  os::HeadlessAudioDevice* Audio() const;
  // The screen's back buffer, or null.
  const CImage* BackBuffer() const;

 private:
  std::string commandLine_;
  os::HeadlessDisplay* display_ = nullptr;
  os::VirtualTickSource* ticks_ = nullptr;
  bool running_ = false;
  bool loopEnded_ = false;
  int exitCode_ = 0;
};

}  // namespace qz

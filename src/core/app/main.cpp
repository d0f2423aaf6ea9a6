// The game's entry point: where the data and the player's files are, the
// command line, then the application shell.
//
// QZ_DATA names the data folder ("data" by default), QZ_USER the folder the
// game writes to (the working folder by default). QZ_EXIT_AT_MAIN_LOOP ends
// the program as soon as start-up is over, for the start-up benchmark.
// QZ_DAYS=N on the headless backend runs N game days of the game that
// QZ_SCENARIO names as fast as they go, reports the pace and ends.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/DataPath.h"
#include "core/app/AreaInstallers.h"
#include "core/app/HeadlessDays.h"
#include "core/app/MediaHooks.h"
#include "core/app/ShellHooks.h"
#include "core/app/Startup.h"
#include "core/app/WindowProc.h"
#include "os/Backend.h"

int main(int argc, char** argv) {
  const char* data = std::getenv("QZ_DATA");
  qz::SetDataRoot(data ? std::filesystem::path(data) : std::filesystem::path("data"));
  if (const char* user = std::getenv("QZ_USER")) qz::SetUserRoot(user);
  if (std::getenv("QZ_EXIT_AT_MAIN_LOOP")) qz::GetStartupHooks().onEnterMainLoop = [] { qz::RequestQuit(0); };

  qz::InstallAreas();
  qz::InstallMediaHooks();

  qz::AppOptions options;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) options.commandLine += ' ';
    options.commandLine += argv[i];
  }
  const char* days = std::getenv("QZ_DAYS");
  if (days != nullptr && qz::os::HeadlessBackendChosen()) {
    return qz::RunHeadlessDays(static_cast<qz::u32>(std::strtoul(days, nullptr, 10)), std::move(options.commandLine));
  }
  return qz::WinMain(std::move(options));
}

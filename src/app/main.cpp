// The game's entry point: where the data and the player's files are, the
// command line, then the application shell.
//
// QZ_DATA names the data folder ("data" by default), QZ_USER the folder the
// game writes to (the working folder by default; a second copy of the game
// on the machine takes a free one beside it, core/files/UserFolder.h). QZ_EXIT_AT_MAIN_LOOP ends
// the program as soon as start-up is over, for the start-up benchmark: 0 when
// the main loop was reached with the world map loaded, else non-zero.
// QZ_DAYS=N on the headless backend runs N game days of the game that
// QZ_SCENARIO (or the save game QZ_LOAD) names as fast as they go, reports
// the pace, writes the save game QZ_SAVE when set, prints "state <hash>" and
// ends.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/gallery/PlayScriptDriver.h"
#include "app/install/AreaInstallers.h"
#include "app/install/FrontEndInstall.h"
#include "app/install/GameInstall.h"
#include "app/headless/HeadlessDays.h"
#include "app/install/MediaHooks.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/Startup.h"
#include "app/shell/WindowProc.h"
#include "core/files/DataPath.h"
#include "core/files/UserFolder.h"
#include "os/system/Backend.h"
#include "world/map/WorldMap.h"

namespace {

constexpr int kNoWorldAtMainLoop = 3;

// The user folder QZ_USER names (the working folder without it), or, while
// another copy of the game holds that one, a free one beside it; held until
// the program ends.
void TakeUserFolder(const char* asked) {
  static qz::os::CFileLock lock;
  const std::filesystem::path wanted = asked != nullptr && *asked != '\0' ? asked : ".";
  const qz::UserFolderChoice choice = qz::ChooseUserFolder(wanted, lock);
  qz::SetUserRoot(choice.folder);
  if (choice.moved) {
    std::fprintf(stderr, "quinta: %s is in use by another copy of the game; this copy keeps its settings, saves and "
                         "logs in %s\n", wanted.c_str(), choice.folder.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* data = std::getenv("QZ_DATA");
  qz::SetDataRoot(data ? std::filesystem::path(data) : std::filesystem::path("data"));
  TakeUserFolder(std::getenv("QZ_USER"));
  const bool exitAtMainLoop = std::getenv("QZ_EXIT_AT_MAIN_LOOP") != nullptr;
  static bool reachedMainLoop = false;
  if (exitAtMainLoop) {
    qz::GetStartupHooks().onEnterMainLoop = [] {
      reachedMainLoop = true;
      qz::RequestQuit(qz::IsWorldMapLoaded() ? 0 : kNoWorldAtMainLoop);
    };
  }

  qz::InstallAreas();
  qz::InstallMediaHooks();
  qz::InstallFrontEnd();
  qz::InstallPlayScript();
  if (const std::string& error = qz::DevelopmentStartError(); !error.empty()) {
    std::fprintf(stderr, "quinta: %s\n", error.c_str());
    return qz::kDevelopmentStartFailed;
  }

  qz::AppOptions options;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) options.commandLine += ' ';
    options.commandLine += argv[i];
  }
  const char* days = std::getenv("QZ_DAYS");
  if (qz::os::HeadlessBackendChosen() && !qz::DevelopmentStartAsked()) {
    std::fprintf(stderr, "quinta: the headless backend shows no window, and the front end waits for input only a "
                         "window gives; set QZ_SCENARIO or QZ_LOAD to start a game\n");
  }
  if (days != nullptr && qz::os::HeadlessBackendChosen()) {
    return qz::RunHeadlessDays(static_cast<qz::u32>(std::strtoul(days, nullptr, 10)), std::move(options.commandLine));
  }
  const int code = qz::WinMain(std::move(options));
  if (!exitAtMainLoop) return code;
  // A start-up that fell short must not pass for a fast one.
  if (!reachedMainLoop) {
    std::fprintf(stderr, "start-up ended before the main loop\n");
    return code != 0 ? code : kNoWorldAtMainLoop;
  }
  if (code == kNoWorldAtMainLoop) std::fprintf(stderr, "the main loop began without the world map\n");
  return code;
}

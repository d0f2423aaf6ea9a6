// Start-up and shut-down on the headless backend: the order of the steps,
// the log files, the command line, and the ways start-up can end the program.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "app/shell/ShutDown.h"
#include "app/shell/Startup.h"
#include "app/shell/WindowProc.h"
#include "core/files/SettingsFile.h"
#include "os/display/HeadlessDisplay.h"
#include "os/display/HeadlessWindow.h"
#include "os/system/VirtualTickSource.h"
#include "world/map/WorldMap.h"

namespace qz {
namespace {

using test::ShellTest;

const std::vector<std::string> kStartupOrder = {
    "missions", "data checksum", "netlog mutex", "log files", "settings", "terrain types", "sine tables",
    "blend tables", "text database", "keyword map", "random leaders", "unit names", "colony names",
    "combat tables", "historical monarchs", "window", "display", "video player", "keyboard", "cd drive",
    "video mode", "opening videos", "cd music", "game mode", "placeholder image", "font cache", "fonts",
    "town picture", "event-flag store", "loading bar",
    "INIT_SOUND", "version probe", "sound manager", "sound effects", "effect volume", "music selector",
    "network session", "diplomatic matrix",
    "INIT_INTERFACE", "palettes", "button bar pictures", "tax and stability", "controller types",
    "frame line table", "map view", "building costs", "window frames", "draw list", "side bar", "cursor",
    "interface overlay",
    "game clock",
    "INIT_GAMEMAP_SPRITES", "world map",
    "INIT_GLOBALS", "global state",
    "front end", "remove loading bar",
};

const std::vector<std::string> kShutDownOrder = {
    "game clock", "settings", "game object", "cd music", "music selector", "interface overlay",
    "version probe", "video player", "message log", "button bar pictures", "sound manager", "console",
    "map view", "side bar", "window frames", "historical monarchs", "missions", "front-end shadows",
    "frame line table", "draw list", "global state", "display", "keyboard", "network session",
    "combat tables", "placeholder image", "shared images", "font cache", "netlog mutex",
};

TEST_F(ShellTest, StartUpRunsItsStepsInOrderAndEndsInTheMainLoop) {
  bool inMainLoop = false;
  GetStartupHooks().onEnterMainLoop = [&] { inMainLoop = true; };
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  EXPECT_EQ(startupSteps_, kStartupOrder);
  EXPECT_TRUE(inMainLoop);
  EXPECT_TRUE(IsWorldMapLoaded());
  EXPECT_EQ(CriticalBoxCount(), 0) << LastCriticalMessage();
  EXPECT_TRUE(shutDownSteps_.empty());

  EXPECT_EQ(run.RunFrames(3, 1), 3);
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_EQ(shutDownSteps_, kShutDownOrder);
  EXPECT_EQ(App().screen, nullptr);
  EXPECT_EQ(App().settings, nullptr);
  EXPECT_EQ(SettingsFile(), nullptr);
  EXPECT_EQ(App().window, nullptr);
}

TEST_F(ShellTest, HookStepsCallTheirHooksInStartUpOrder) {
  std::vector<std::string> calls;
  StartupHooks& hooks = GetStartupHooks();
  hooks.loadMissions = [&] { calls.push_back("missions"); };
  hooks.createSoundManager = [&] { calls.push_back("sound"); };
  hooks.loadSoundEffect = [&](u32 slot, const char* file) {
    if (slot == 0 || slot == 58 || slot == 62) calls.push_back(std::to_string(slot) + " " + file);
  };
  hooks.createMapView = [&] { calls.push_back("map view"); };
  hooks.openFrontEnd = [&] { calls.push_back("front end"); };
  ASSERT_TRUE(Run().StartUp());
  const std::vector<std::string> expected = {"missions", "sound", "0 sfx\\wave\\if_click.wav",
                                             "58 sfx\\wave\\if_GIM_failure.wav", "62 sfx\\wave\\if_GIM_failure.wav",
                                             "map view", "front end"};
  EXPECT_EQ(calls, expected);
}

TEST_F(ShellTest, LogFilesAreCreatedEmpty) {
  for (const char* name : {"log.txt", "debug.txt", "netlog.txt"}) test::WriteFile(user_.Path() / name, "old lines");
  ASSERT_TRUE(Run().StartUp());
  for (const char* name : {"log.txt", "debug.txt", "netlog.txt"}) {
    ASSERT_TRUE(std::filesystem::exists(user_.Path() / name)) << name;
    EXPECT_EQ(std::filesystem::file_size(user_.Path() / name), 0u) << name;
  }
}

TEST_F(ShellTest, OnlyTheWholeWordNomusicDisablesMusic) {
  const struct {
    const char* line;
    bool disabled;
  } cases[] = {
      {"nomusic", true}, {"NoMusic", true}, {"NOMUSIC", true}, {"nomusicx", false},
      {"nomusic x", false}, {"", false}, {"music", false},
  };
  for (const auto& c : cases) {
    bool playerSawIt = false;
    GetStartupHooks().createCdAudioPlayer = [&] { playerSawIt = IsMusicDisabled(); };
    CHeadlessRun& run = Run(c.line);
    ASSERT_TRUE(run.StartUp()) << c.line;
    EXPECT_EQ(IsMusicDisabled(), c.disabled) << '"' << c.line << '"';
    EXPECT_EQ(playerSawIt, c.disabled) << '"' << c.line << '"';
    run.Finish();
  }
}

TEST_F(ShellTest, AFailedDisplayModeShowsItsBoxAndShutsDownOnce) {
  const struct {
    os::DisplayMode missing;
    const char* message;
    const char* lastStep;
  } cases[] = {
      {{800, 600, 16}, "Fatal error: Could not initialize Video!\n", "game mode"},
      {{640, 480, 16}, "Fatal error: Could not initialize Video for Fmv!\n", "video mode"},
  };
  for (const auto& c : cases) {
    startupSteps_.clear();
    shutDownSteps_.clear();
    CHeadlessRun& run = Run();
    run.configureDisplay = [&](os::HeadlessDisplay& display) {
      std::vector<os::DisplayMode> modes;
      for (const os::DisplayMode& m : display.EnumerateModes()) {
        if (m.width != c.missing.width || m.height != c.missing.height) modes.push_back(m);
      }
      display.SetModes(modes);
    };
    const int boxesBefore = static_cast<int>(boxes_.Messages().size());
    EXPECT_FALSE(run.StartUp());
    // A game that cannot show itself has failed, whatever the box answered.
    EXPECT_EQ(run.ExitCode(), 1);
    ASSERT_EQ(boxes_.Messages().size(), static_cast<std::size_t>(boxesBefore + 1));
    EXPECT_EQ(boxes_.Messages().back(), c.message);
    EXPECT_EQ(startupSteps_.back(), c.lastStep);
    EXPECT_EQ(shutDownSteps_, kShutDownOrder);
    // A second ShutDown does nothing.
    ShutDown();
    EXPECT_EQ(CountOf(shutDownSteps_, "display"), 1);
    EXPECT_EQ(App().screen, nullptr);
  }
}

TEST_F(ShellTest, NoWindowEndsStartUpWithoutShutDown) {
  AppOptions options;
  options.systemBoxes = false;
  options.makeDisplay = [] { return std::unique_ptr<os::DisplayDevice>(); };
  EXPECT_EQ(WinMain(std::move(options)), 1);
  EXPECT_EQ(startupSteps_.back(), "window");
  EXPECT_EQ(CountOf(startupSteps_, "settings"), 1);
  EXPECT_TRUE(shutDownSteps_.empty());
  EXPECT_EQ(App().screen, nullptr);
  // The next run drops the settings of this one, and the global with them.
  ResetAppState({});
  EXPECT_EQ(SettingsFile(), nullptr);
}

TEST_F(ShellTest, AClockThatCannotStartShowsTwoBoxesAndTheGameGoesOn) {
  CHeadlessRun& run = Run();
  run.configureTicks = [](os::VirtualTickSource& ticks) { ticks.setFails = true; };
  ASSERT_TRUE(run.StartUp());
  ASSERT_EQ(boxes_.Messages().size(), 2u);
  EXPECT_EQ(boxes_.Messages()[0], "Fatal error: Could not initialize timer! ");
  EXPECT_EQ(boxes_.Messages()[1], "Fatal error: Could not initialize timer! ");
  EXPECT_EQ(startupSteps_, kStartupOrder);
  EXPECT_EQ(run.RunFrames(2, 1), 2);
  run.Finish();
  // The clock without a timer reports itself at shut-down.
  EXPECT_EQ(boxes_.Messages().back(), "Timer didn't shut down properly\r\n");
}

TEST_F(ShellTest, AQuitDuringAFileLoadShutsDownOnceAfterStartUp) {
  GetStartupHooks().onStep = [this](const char* step) {
    startupSteps_.emplace_back(step);
    // Closing the window while the world map loads: the map reader takes
    // the message between two files.
    if (std::string(step) == "world map") run_->Window()->Push(os::WindowMessageKind::kDestroy);
  };
  std::vector<std::string> stepsWhenQuitSeen;
  GetStartupHooks().onEnterMainLoop = [&] { stepsWhenQuitSeen = startupSteps_; };
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  EXPECT_TRUE(App().quitRequested);
  EXPECT_EQ(run.Window()->Waiting(), 0u);
  EXPECT_TRUE(IsWorldMapLoaded());
  EXPECT_EQ(startupSteps_, kStartupOrder);
  EXPECT_TRUE(shutDownSteps_.empty()) << "no shut-down inside a file load";
  // The first pass takes no frame and ends the loop.
  EXPECT_EQ(run.RunFrames(5, 1), 1);
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_EQ(shutDownSteps_, kShutDownOrder);
}

}  // namespace
}  // namespace qz

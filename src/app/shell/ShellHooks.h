#pragma once
// What the application shell asks of the subsystems that are built after it
// (sound, video, CD music, the interface, the map view, the global state, the
// event-flag store, the front end, the network session, the game object).
// Each subsystem fills its hooks when it is built; an unset hook is skipped,
// so the shell runs (and the game starts into its main loop) without them.
//
// Start-up and shut-down run their steps from named tables (Startup.h,
// ShutDown.h); every step whose subsystem is not the shell's own calls the
// hook of the same name here.
#include <functional>
#include <string>

#include "core/Types.h"

namespace qz {

struct StartupHooks {
  // Observes every step by its name as it runs (tests, traces).
  std::function<void(const char* step)> onStep;

  std::function<void()> loadMissions;            // "db\missions.csv"
  std::function<void()> computeDataChecksum;     // the data files' checksum
  std::function<void()> loadTerrainTypes;        // "map\terrain types.csv"
  std::function<void()> loadRandomLeaders;       // "db\leaders\randomleaders.csv"
  std::function<void()> loadUnitNames;           // "db\armynames.csv", "db\navynames.csv"
  std::function<void()> loadColonyNames;         // "db\colonynames.csv"
  std::function<void()> createCombatTables;
  std::function<void()> loadHistoricalMonarchs;  // "db\historical events monarchs.csv"
  std::function<void()> createVideoPlayer;
  std::function<void()> createKeyboard;
  std::function<void()> findCdDrive;
  // Reads IsMusicDisabled(); then track 2 starts through playCdTrack.
  std::function<void()> createCdAudioPlayer;
  std::function<void(u32 track)> playCdTrack;
  std::function<void()> createEventFlagStore;

  // "INIT_SOUND"
  std::function<void()> createVersionProbe;
  std::function<void()> createSoundManager;
  std::function<void(u32 slot, const char* fileName)> loadSoundEffect;  // under "sfx\wave\", flag 1
  std::function<void(u32 volume)> setEffectVolume;                      // 0 to 255
  std::function<void()> createMusicSelector;
  std::function<void()> createNetSession;
  std::function<void()> loadDiplomaticMatrix;

  // "INIT_INTERFACE"
  std::function<void()> loadButtonBarImages;  // "tb", "tbsmall", interface colours
  std::function<void()> loadTaxStabilityTable;
  std::function<void()> resetControllerTypes;
  std::function<void()> buildFrameLineTable;
  std::function<void()> createMapView;
  std::function<void()> loadBuildingCosts;
  std::function<void()> createWindowFrames;  // the 16- and 8-pixel dialogue frames
  std::function<void()> createSidebar;
  std::function<void()> createInterfaceOverlay;  // draw priority 2499

  // "INIT_GLOBALS"
  std::function<void()> initGlobalState;
  // Opens front-end screen 0, the main menu.
  std::function<void()> openFrontEnd;

  // Called once start-up is over, as the main loop begins (benchmarks).
  std::function<void()> onEnterMainLoop;
};

struct ShutDownHooks {
  std::function<void(const char* step)> onStep;

  std::function<void()> deleteCdAudioPlayer;
  std::function<void()> freeMusicSelector;
  std::function<void()> deleteInterfaceOverlay;
  std::function<void()> deleteVersionProbe;
  std::function<void()> deleteVideoPlayer;
  std::function<void()> deleteMessageLog;
  std::function<void()> freeButtonBarImages;
  std::function<void()> deleteSoundManager;
  std::function<void()> deleteConsole;
  // When the map view exists: frees the minimap and the map's drawing
  // objects, then deletes the map view.
  std::function<void()> releaseMapView;
  std::function<void()> deleteSidebar;
  std::function<void()> releaseWindowFrames;
  std::function<void()> freeHistoricalMonarchs;
  std::function<void()> freeMissions;
  std::function<void()> freeFrameLineTable;
  std::function<void()> freeGlobalStateTables;
  std::function<void()> deleteKeyboard;
  std::function<void()> closeNetSession;  // close, then delete the session object
  std::function<void()> freeCombatTables;
  // The front end's open screen goes before its shadow pictures.
  std::function<void()> deleteFrontEndScreen;
};

// What the main loop, the two frames and the window procedure ask.
struct FrameHooks {
  // The video player.
  std::function<bool()> isVideoPlaying;
  // One step of the playing video; its answer (false once the video has
  // ended) becomes the playing flag.
  std::function<bool()> updateVideo;
  std::function<void()> stopVideo;    // also clears its playing flag
  std::function<void(const char* fileName)> playVideo;  // to its end or until stopped

  // The front end. Unset isFrontEndShowing: the front end shows.
  std::function<bool()> isFrontEndShowing;
  std::function<void()> drawFrontEnd;
  // The id of the open front-end screen, -1 when none is open (5 and 6 are
  // the lobbies).
  std::function<int()> frontEndScreenId;
  // What the front end hands over when a game starts.
  std::function<std::string()> scenarioName;
  std::function<u32()> gameSeed;

  // The game object.
  std::function<void(const std::string& fileName, u32 seed)> createGameObject;  // winner none
  std::function<void()> deleteGameObject;
  std::function<bool()> hasGameObject;
  std::function<bool()> isDrawingHeld;
  std::function<u32()> gameWinner;  // a country id, 0 while the game goes on
  std::function<u32()> localPlayerCountryId;
  std::function<void()> runPendingSaveLoad;

  // The network session.
  std::function<bool()> hasNetSession;  // the session object exists
  std::function<void()> receiveAll;
  // What the front-end frame sent leaves at once, not at the next pass: a
  // lobby's transfer waits for each chunk's answer.
  std::function<void()> flushSends;
  std::function<void()> runStartHandshake;
  std::function<bool()> isMultiplayer;
  std::function<u32()> localPlayerIndex;
  std::function<bool(u32 ticksAtLastStep, u32 ticksNow)> checkLag;  // true while a player lags
  std::function<void()> showLagDialog;  // created and shown, lagging flag set
  std::function<void()> endLagDialog;   // lagging flag cleared, dialog forgotten

  // The interface.
  std::function<bool()> wantsProvinceShading;
  std::function<void()> updateProvinceShading;
  std::function<void()> drawConsole;
  std::function<void()> reloadSidebarHeaderImages;
  std::function<void()> showEndOfGame;

  // CD music: the player's device id, and the selector's next track.
  std::function<u32()> cdDeviceId;
  std::function<void()> playNextTrack;
};

StartupHooks& GetStartupHooks();
ShutDownHooks& GetShutDownHooks();
FrameHooks& GetFrameHooks();

// Calls a hook when it is set; answers its result, or `otherwise`.
inline void CallHook(const std::function<void()>& hook) {
  if (hook) hook();
}
template <class R>
R AskHook(const std::function<R()>& hook, R otherwise) {
  return hook ? hook() : otherwise;
}

}  // namespace qz

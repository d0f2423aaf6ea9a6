#pragma once
// CGameStart: the game object. Creating it turns a scenario file or a save
// game and a random seed into a running game (StartGame, in thirty steps);
// it carries out the saves and loads the player asks for at the end of an
// in-game frame, receives the month and year ticks for the centres of trade,
// and tears the game down again (EndGame, also its destructor).
//
// What the start makes for later subsystems goes through GameStartHooks;
// unset entries are skipped, so a game starts with what exists.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/Types.h"
#include "core/objects/NamedObject.h"
#include "core/time/GameDate.h"

namespace qz {

class CSurfaceImage;
class CLoadingBar;

class CGameStart : public CNamedObject {
 public:
  // Stores the seed, copies the file name and runs StartGame.
  CGameStart(std::string_view fileName, u32 seed);
  ~CGameStart() override;
  CGameStart(const CGameStart&) = delete;
  CGameStart& operator=(const CGameStart&) = delete;

  bool StartGame();
  void LoadScenario(std::string_view fileName);
  void EndGame();

  void SetFileName(std::string_view name);
  const std::string& FileName() const;
  // The last step of every in-game frame: a pending save, then a pending load.
  void RunPendingSave();
  // A save at the end of the frame, under its own name whatever load is
  // asked for before then.
  void RequestSave(std::string_view fileName);
  // A load at the end of the frame; when that file cannot start a game the
  // running one goes on under its own file name.
  void RequestLoad(std::string_view fileName);
  // Writes the game to the file now; true when it was written.
  bool SaveNow(std::string_view fileName);
  // The date the game ends: the scenario's, and in a standard game in the
  // year the player chose.
  CGameDate EndDate() const;

  // Never consumes an event: month and year ticks drive the centres of
  // trade; 79 and 78 set the end and started flags.
  int HandleEvent(CQZEvent& event) override;

  u32 seed = 0;
  u32 gameResult = 0;
  u8 gameEnded = 0;
  u8 gameStarted = 0;
  u8 clockHeld = 0;
  u8 loadPending = 0;
  u8 savePending = 0;
  // The local player gave up: the end of the game names no winner.
  u8 surrendered = 0;

 private:
  void ShowPhase(const char* key, i32 percent);
  void PostGameEnd();
  void PostGameStarted();
  bool LoadCanStart() const;

  std::unique_ptr<CSurfaceImage> placeholder_;
  // The running game's file name while a requested load waits, and the
  // name of a requested save.
  std::string fileBeforeLoad_;
  std::string saveFile_;
  std::unique_ptr<CLoadingBar> loadingBar_;
};

// The game object; null while none exists.
CGameStart* GameObject();
// Deletes the previous game object, then makes one for the file and seed;
// makes none (reported) when the file starts outside the calendar.
void CreateGameObject(std::string_view fileName, u32 seed);
void DeleteGameObject();

// The checks after a load: settlements, owners and controllers of the
// provinces, centres of trade without owner; one "Scenario files had
// errors" for all. Full cities lose their natives. True when all was well.
bool CheckScenarioOwnership();
// The natives of a fantasy scenario, drawn from the seed.
void DrawRandomNatives(u32 seed);

// Deletes the centre-of-trade table and makes an empty one, empties the
// country table and forgets every discovery while the map view exists.
void ResetWorldState();

// The day the game ends: the scenario's end date, in the year the player
// chose for a standard game.
CGameDate GameEndDate();

bool IsGameRunning();
bool IsFrontEndShowing();
bool HasGameStarted();

// The game file named by a game path: a save under the user folder when one
// exists there, else the file of the data folder.
std::filesystem::path ResolveGameFile(std::string_view name);
// Whether the file exists and begins with a readable header block, as every
// scenario and save game does.
bool GameFileReads(const std::filesystem::path& path);

}  // namespace qz

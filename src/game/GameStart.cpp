#include "game/GameStart.h"

#include <memory>

#include "core/base/Diagnostics.h"
#include "core/base/GameRand.h"
#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/DataPath.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdSpace.h"
#include "core/saves/SaveGameReader.h"
#include "core/saves/SaveGameWriter.h"
#include "core/time/GameClock.h"
#include "country/object/Country.h"
#include "country/object/CountryList.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/state/GlobalState.h"
#include "game/GameGlobals.h"
#include "game/GameStartHooks.h"
#include "game/HostRequestDispatcher.h"
#include "game/ScenarioCalendar.h"
#include "game/ScenarioInfo.h"
#include "os/system/OpenFile.h"
#include "platform/drawables/LoadingBar.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr i32 kLoadingBarPriority = 300;
constexpr i16 kStandardEndYear = 1792;
constexpr CGameDate kDefaultEndDate{0, 0, kStandardEndYear};
// The fixed-rule countries the start makes when the file did not, in this order.
constexpr u32 kFixedRuleCountries[] = {kRebelCountry, kPirateCountry, kNativeCountry};

CGameStart*& CurrentGameStart() {
  static CGameStart* game = nullptr;
  return game;
}

u8& GameRunningByte() {
  static u8 running = 0;
  return running;
}

GameStartHooks& Hooks() { return GetGameStartHooks(); }

void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

void Step(int number) {
  if (Hooks().onStep) Hooks().onStep(number);
}

bool MapViewExists() { return Hooks().mapViewExists && Hooks().mapViewExists(); }

void ForgetDiscoveries() {
  if (!MapViewExists()) return;
  for (u32 id = 0; id <= kLastMapProvince; ++id) GetProvince(id).ClearDiscovery();
}

const char* GameTypeKey(u32 type) {
  switch (type) {
    case game_type::kVictory: return "VICTORYGAME";
    case game_type::kDeathmatch: return "DEATHMATCH";
    case game_type::kScenarioMissions: return "SCENARIOMISS";
    default: return "STANDARDGAME";
  }
}

// The router's and the clock's view of the game object.
int OfferToGameObject(CQZEvent& event) {
  CGameStart* game = CurrentGameStart();
  return game ? game->HandleEvent(event) : 0;
}
bool GameHeld() { return CurrentGameStart() != nullptr && CurrentGameStart()->clockHeld != 0; }
void ClearGameHold() {
  if (CurrentGameStart()) CurrentGameStart()->clockHeld = 0;
}

void InstallRouting() {
  RouterHooks& router = GetRouterHooks();
  router.gameObject = &OfferToGameObject;
  router.hasGameStarted = &HasGameStarted;
  router.isGameRunning = &IsGameRunning;
  router.clearGameHold = &ClearGameHold;
  GetClockHooks().isGameHeld = &GameHeld;
}

void RemoveRouting() {
  RouterHooks& router = GetRouterHooks();
  router.gameObject = nullptr;
  router.hasGameStarted = nullptr;
  router.isGameRunning = nullptr;
  router.clearGameHold = nullptr;
  GetClockHooks().isGameHeld = nullptr;
}

void CreateHostManagers() {
  const GameStartHooks& hooks = Hooks();
  Call(hooks.createCombatServer);
  Call(hooks.createUnitServer);
  Call(hooks.createCountryRequestExecutor);
  Call(hooks.createLeaderManager);
  Call(hooks.createRandomEventManager);
  Call(hooks.createNativesServer);
  Call(hooks.createDiplomacyExecutor);
  Call(hooks.createConsole);
}

}  // namespace

CGameStart::CGameStart(std::string_view fileName, u32 gameSeed) : CNamedObject("game") {
  seed = gameSeed;
  loadPending = 0;
  savePending = 0;
  SetFileName(fileName);
  CurrentGameStart() = this;
  InstallRouting();
  StartGame();
}

CGameStart::~CGameStart() {
  EndGame();
  if (CurrentGameStart() == this) {
    CurrentGameStart() = nullptr;
    RemoveRouting();
  }
}

void CGameStart::SetFileName(std::string_view name) { SetGameFileName(name); }

const std::string& CGameStart::FileName() const { return GameFileName(); }

void CGameStart::ShowPhase(const char* key, i32 percent) {
  if (!loadingBar_) return;
  loadingBar_->percent = percent;
  loadingBar_->SetText(TextDB().GetText(key));
  loadingBar_->Draw(0);
}

bool CGameStart::StartGame() {
  const GameStartHooks& hooks = Hooks();
  // Reading a scenario rolls (generated leaders' names and lifetimes): every
  // game starts the generator where a fresh process does, so a second game of
  // a run, or a machine of a network game that played before, rolls the same
  // as the others. A save's own generator state is restored while it is read.
  // The machine's own stream starts afresh too, as in a fresh process.
  SimRand() = GameRand{};
  LocalRand() = GameRand{};
  clockHeld = 1;
  Step(1);
  InitIdSpace(kNullId);
  Step(2);
  if (GetScreen() != nullptr) {
    loadingBar_ = std::make_unique<CLoadingBar>(kLoadingBarPriority);
    loadingBar_->Load();
  }
  ShowPhase("INIT_PROVINCES", 22);
  Step(3);
  gameEnded = 0;
  gameStarted = 0;
  Step(4);
  if (GetScreen() != nullptr) placeholder_.reset(CSurfaceImage::CreatePlaceholder());
  Step(5);
  SetDefaultPalette("palette.act");
  Step(6);
  Call(hooks.resetCentresOfTrade);
  Step(7);
  ClearCountryTable();
  Step(8);
  ForgetDiscoveries();
  Step(9);
  ClearCountryTable();
  Step(10);
  CreateHostRequestDispatcher();
  Step(11);
  Call(hooks.createEventFlagStore);
  Step(12);
  CreateHostManagers();
  Step(13);
  LoadProvinces();
  Step(14);
  ShowPhase("INIT_SCENARIO", 44);
  Step(15);
  LoadScenario(FileName());
  Step(16);
  Call(hooks.recomputeRelationFlags);
  Step(17);
  PostGameEnd();
  Step(18);
  if (hooks.assignProvinceToCentre) {
    for (u32 id = 0; id <= kLastMapProvince; ++id) hooks.assignProvinceToCentre(id);
  }
  Step(19);
  Call(hooks.addMapViewToDrawList);
  Step(20);
  Call(hooks.loadPathArrows);
  Step(21);
  for (const u32 id : kFixedRuleCountries) {
    if (GetCountry(id) != nullptr) continue;
    // As if read from a section of its own, so that the same country read
    // back from a save is the same: its capital and budget shares settled.
    if (CCountry* country = CreateCountry(id)) {
      country->UpdateCapital();
      country->NormaliseBudgetShares();
    }
  }
  // Every country of a save now exists: they take their turns as the game
  // saved took them.
  GlobalState().TakeUpSavedCountryOrder();
  Step(22);
  Call(hooks.setUpCountryMaps);
  Call(hooks.buildTerritories);
  Step(23);
  if (const u32 local = LocalPlayerCountryId(); local != 0 && hooks.showKnownProvinces) {
    hooks.showKnownProvinces(local);
  }
  Step(24);
  PostGameStarted();
  Step(25);
  if (hooks.isFantasy && hooks.isFantasy()) {
    const CScenarioInfo* info = ScenarioInfo();
    if (info == nullptr || info->saved == 0) DrawRandomNatives(seed);
  }
  Step(26);
  ShowPhase("INIT_SCRIPT", 88);
  loadingBar_.reset();
  Step(27);
  Call(hooks.resetHistoricalEvents);
  Step(28);
  // The scenario window's button lets time run.
  if (hooks.openScenarioInfoScreen) hooks.openScenarioInfoScreen(LocalPlayerCountryId(), GameTypeKey(GameType()));
  Step(29);
  GameRunningByte() = 1;
  Step(30);
  return true;
}

void CGameStart::LoadScenario(std::string_view fileName) {
  Call(Hooks().createMessageLog);
  if (Hooks().restoreMessageLog) Hooks().restoreMessageLog(fileName);
  CreateCountryList();
  CStatementReader reader(ResolveGameFile(fileName), "r");
  ReadAllObjects(reader);
  CheckScenarioOwnership();
  reader.Close();
}

CGameDate GameEndDate() {
  const GameStartHooks& hooks = GetGameStartHooks();
  CGameDate end = hooks.endDate ? hooks.endDate() : kDefaultEndDate;
  // A standard game ends on 1 January of the year the player chose on the
  // set-up screen: its last day is the one before.
  if (GameType() == game_type::kStandard) end.year = static_cast<i16>(GetVictoryParameters().endYear);
  return end;
}

CGameDate CGameStart::EndDate() const { return GameEndDate(); }

void CGameStart::PostGameEnd() {
  if (!IsHost()) return;
  PostEventAt(std::make_unique<CPlainEvent>(CQZEVT_GAME_END, IdAll), GameEndDate());
}

void CGameStart::PostGameStarted() {
  const GameStartHooks& hooks = Hooks();
  const bool directPlay = hooks.hasDirectPlay && hooks.hasDirectPlay();
  if (directPlay && IsNetworked()) {
    Call(hooks.setStartHandshake);
    return;
  }
  PostEventNow(std::make_unique<CPlainEvent>(CQZEVT_GAME_STARTED, IdAll));
  if (directPlay) Call(hooks.clearGameStartPending);
}

void CGameStart::EndGame() {
  const GameStartHooks& hooks = Hooks();
  if (CGameClock* clock = GameClock()) clock->StopAndClearGameTicks();
  GameRunningByte() = 0;
  Call(hooks.deletePathArrows);
  // The computer players go while the countries, their units and the
  // scheduler still exist.
  for (u32 id = 0; id < kCountrySlots; ++id) {
    if (CCountry* country = GetCountry(id)) country->DetachComputerPlayer();
  }
  Call(hooks.clearAgentNotifications);
  Call(hooks.releaseCountryMaps);
  placeholder_.reset();
  loadingBar_.reset();
  if (ProvinceTable().HasRecords()) {
    for (u32 id = 0; id <= kLastMapProvince; ++id) GetProvince(id).ClearContents();
    // The records past the map roll seasons too, and their winter seeds the
    // next roll: none may pass into the next game.
    for (u32 id = 0; id < kProvinceCount; ++id) GetProvince(id).ClearSeason();
    FreeProvinceGoods();
  }
  Call(hooks.closeMessageBoxes);
  Call(hooks.deleteRandomEventManager);
  Call(hooks.deleteDiplomacyExecutor);
  Call(hooks.deleteNativesServer);
  Call(hooks.clearTerritories);
  Call(hooks.deleteCentresOfTrade);
  GetScheduler().Clear();
  Call(hooks.deleteUnitServer);
  // Each game counts its units' entries from its own start. Not on reading
  // the global data: a scenario's included units have entered by then.
  GlobalState().unitEntries = 0;
  Call(hooks.deleteCountryRequestExecutor);
  Call(hooks.deleteCombatServer);
  DeleteScenarioInfo();
  DeleteHostRequestDispatcher();
  Call(hooks.deleteEventFlagStore);
  Call(hooks.removeMapViewFromDrawList);
  Call(hooks.deleteDiplomacyLists);
  DeleteCountryList();
  Call(hooks.deleteLeaderManager);
  ReleaseIdSpace();
}

bool CGameStart::LoadCanStart() const { return GameFileReads(ResolveGameFile(FileName())); }

bool GameFileReads(const std::filesystem::path& path) {
  if (!os::IsRegularFile(path)) return false;
  CStatementReader reader(path, "r");
  const bool header = reader.ReadStatement() == 1 && reader.KeyId() == kw::header && reader.ValueIsBlock();
  return header && reader.SkipBlock() == 0 && ScenarioStartsInCalendar(path);
}

void CGameStart::RunPendingSave() {
  if (savePending == 0 && loadPending == 0) return;
  GetScheduler().RouteAllDue();
  if (savePending != 0) {
    savePending = 0;
    const std::string file = saveFile_.empty() ? FileName() : saveFile_;
    saveFile_.clear();
    // The save names the game after its file; a load asked for keeps its own.
    const std::string loadFile = loadPending != 0 ? FileName() : std::string();
    if (SaveNow(file)) ++savesWritten;
    else ++savesFailed;
    if (loadPending != 0) {
      fileBeforeLoad_ = FileName();
      SetFileName(loadFile);
    }
  }
  if (loadPending != 0) {
    loadPending = 0;
    // A file that is missing, does not begin with a readable header or
    // starts outside the calendar would leave no game at all: the running
    // one stays.
    if (!LoadCanStart()) {
      ReportCritical("Cannot load %s", FileName().c_str());
      if (!fileBeforeLoad_.empty()) SetFileName(fileBeforeLoad_);
      fileBeforeLoad_.clear();
      return;
    }
    fileBeforeLoad_.clear();
    const GameStartHooks& hooks = Hooks();
    Call(hooks.showLoadPicture);
    EndGame();
    StartGame();
    Call(hooks.hideLoadPicture);
  }
}

void CGameStart::RequestSave(std::string_view fileName) {
  saveFile_ = fileName;
  savePending = 1;
}

void CGameStart::RequestLoad(std::string_view fileName) {
  if (loadPending == 0) fileBeforeLoad_ = FileName();
  SetFileName(fileName);
  loadPending = 1;
}

bool CGameStart::SaveNow(std::string_view fileName) {
  SetFileName(fileName);
  CGameClock* clock = GameClock();
  if (clock) clock->StopGameTime();
  const bool saved = WriteSaveGame(UserPath(FileName())) == 0;
  if (saved && Hooks().keepMessageLog) Hooks().keepMessageLog(FileName());
  // The settings go beside the save, under the name the header gave them.
  const CScenarioInfo* info = ScenarioInfo();
  CSettingsFile* settings = SettingsFile();
  if (saved && info != nullptr && settings != nullptr && !settings->SaveAs(UserPath(info->optionFile))) {
    ReportCritical("Cannot write %s", info->optionFile.c_str());
  }
  if (clock) clock->Resume();
  return saved;
}

int CGameStart::HandleEvent(CQZEvent& event) {
  const GameStartHooks& hooks = Hooks();
  switch (event.GetType()) {
    case CQZEVT_TIMER_YEAR: Call(hooks.centresYearly); break;
    case CQZEVT_TIMER_MONTH:
      Call(hooks.centresMonthlyFirst);
      Call(hooks.centresMonthlySecond);
      break;
    case CQZEVT_GAME_END: gameEnded = 1; break;
    case CQZEVT_TIMER_TICK_LOOP:
      if (gameStarted != 0) GlobalState().TakeUpSavedRunningState();
      break;
    case CQZEVT_GAME_STARTED:
      gameStarted = 1;
      Call(hooks.centresAtStart ? hooks.centresAtStart : hooks.centresMonthlySecond);
      break;
    default: break;
  }
  return 0;
}

CGameStart* GameObject() { return CurrentGameStart(); }

void CreateGameObject(std::string_view fileName, u32 seed) {
  DeleteGameObject();
  if (!ScenarioStartsInCalendar(ResolveGameFile(fileName))) return;
  new CGameStart(fileName, seed);
  CurrentGameStart()->gameResult = 0;
}

void DeleteGameObject() { delete CurrentGameStart(); }

void ResetWorldState() {
  Call(Hooks().resetCentresOfTrade);
  ClearCountryTable();
  ForgetDiscoveries();
}

bool IsGameRunning() { return !IsFrontEndShowing() && GameRunningByte() == 1; }

bool IsFrontEndShowing() { return Hooks().isFrontEndShowing && Hooks().isFrontEndShowing(); }

bool HasGameStarted() { return CurrentGameStart() != nullptr && CurrentGameStart()->gameStarted != 0; }

std::filesystem::path ResolveGameFile(std::string_view name) {
  std::filesystem::path saved = UserPath(name);
  if (!saved.empty() && os::IsRegularFile(saved)) return saved;
  return DataPath(name);
}

}  // namespace qz

#include "app/install/GameInstall.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/install/FillIfUnset.h"
#include "app/headless/NetworkStart.h"
#include "app/shell/ScreenSteps.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/WindowProc.h"
#include "core/events/Event.h"
#include "core/files/DataPath.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/COTList.h"
#include "country/province/Territory.h"
#include "country/state/GlobalState.h"
#include "events/EventFlagStore.h"
#include "frontend/net/NetService.h"
#include "game/DataChecksum.h"
#include "game/GameStart.h"
#include "game/GameStartHooks.h"
#include "game/HostRequestDispatcher.h"
#include "game/SaveSections.h"
#include "game/ScenarioInfo.h"
#include "military/leaders/LeaderManager.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "reports/briefing/BriefingHooks.h"

namespace qz {
namespace {

// The town on the screen while a load rebuilds the game.
std::unique_ptr<CImage>& LoadPicture() {
  static std::unique_ptr<CImage> picture;
  return picture;
}

int OfferToLeaderManager(CQZEvent& event) {
  CLeaderManager* manager = LeaderManager();
  return manager ? manager->HandleEvent(event) : 0;
}

// The development aid that stands in for the front end: QZ_SCENARIO names a
// file under scenarios\ ("1492.qzg") or QZ_LOAD a save game on the disk (it
// wins), QZ_COUNTRY the local player's tag ("none" or empty: nobody, an
// all-computer game), QZ_SEED the seed; the game starts at once.
struct DevelopmentStart {
  std::string scenario;  // the game path without ".qzg"
  std::string country;
  u32 seed = 0;
  bool asked = false;
  std::string error;
};

DevelopmentStart& Aid() {
  static DevelopmentStart aid;
  return aid;
}

std::string WithoutExtension(std::string name) {
  constexpr std::string_view kExtension = ".qzg";
  if (name.size() >= kExtension.size() && name.compare(name.size() - kExtension.size(), std::string::npos,
                                                       kExtension.data()) == 0) {
    name.resize(name.size() - kExtension.size());
  }
  return name;
}


// The game path of the save game QZ_LOAD names, or empty (the reason in the
// aid's error) when it cannot be read.
std::string CopyLoadedGame(const char* file) {
  DevelopmentStart& aid = Aid();
  if (!GameFileReads(file)) {
    aid.error = std::string("cannot load ") + file + ": no save game there, or it does not begin with its header";
    return {};
  }
  const std::filesystem::path target = UserPath(kDevelopmentSaveGame);
  std::error_code error;
  if (target.empty()) {
    aid.error = std::string("cannot load ") + file + ": the game has no folder to keep it in";
    return {};
  }
  std::filesystem::create_directories(target.parent_path(), error);
  if (!std::filesystem::copy_file(file, target, std::filesystem::copy_options::overwrite_existing, error)) {
    aid.error = std::string("cannot load ") + file + ": " + error.message();
    return {};
  }
  return WithoutExtension(kDevelopmentSaveGame);
}

// The game path of the scenario QZ_SCENARIO names, or empty (the reason in
// the aid's error) when no scenario of that name reads.
std::string FindScenario(const char* name) {
  const std::string game = "scenarios\\" + WithoutExtension(name);
  if (GameFileReads(ResolveGameFile(game + ".qzg"))) return game;
  Aid().error = std::string("cannot start ") + name + ": no scenario of that name under " +
                DataPath("scenarios").string() + ", or it does not begin with its header";
  return {};
}

// The local player's country must be one of the scenario's: refused as the
// game object is made, the run ends with the reason.
bool LocalCountryExists() {
  const std::string& tag = Aid().country;
  if (tag.empty() || GetCountry(TagToCountryId(tag)) != nullptr) return true;
  std::fprintf(stderr, "quinta: cannot play %s: no country of that tag in %s\n", tag.c_str(), Aid().scenario.c_str());
  RequestQuit(kDevelopmentStartFailed);
  return false;
}

void InstallDevelopmentStart() {
  const char* scenario = std::getenv("QZ_SCENARIO");
  const char* load = std::getenv("QZ_LOAD");
  const char* join = std::getenv("QZ_JOIN");
  const bool loading = load != nullptr && *load != '\0';
  // A joining machine plays the scenario its host's lobby announces.
  const bool joining = join != nullptr && *join != '\0';
  Aid() = DevelopmentStart{};
  GetBriefingHooks().answerAtOnce = false;
  if (!loading && !joining && (scenario == nullptr || *scenario == '\0')) return;
  DevelopmentStart& aid = Aid();
  aid.asked = true;
  // Nobody is there to press the briefing windows' buttons.
  GetBriefingHooks().answerAtOnce = true;
  if (!joining) {
    aid.scenario = loading ? CopyLoadedGame(load) : FindScenario(scenario);
    if (aid.scenario.empty()) return;
  }
  const char* country = std::getenv("QZ_COUNTRY");
  aid.country = country ? country : "";
  // "none": nobody plays; every country is the computer's.
  if (aid.country == "none") aid.country.clear();
  const char* seed = std::getenv("QZ_SEED");
  aid.seed = seed ? static_cast<u32>(std::strtoul(seed, nullptr, 10)) : 0;
  FrameHooks& frame = GetFrameHooks();
  frame.isFrontEndShowing = [] { return false; };
  frame.scenarioName = [] { return Aid().scenario; };
  frame.gameSeed = [] { return Aid().seed; };
  InstallNetworkStart(aid.scenario, aid.seed);
}

// Where a test has put its own entry, it stays.
void InstallFrameHooks() {
  FrameHooks& frame = GetFrameHooks();
  FillIfUnset(frame.createGameObject, [](const std::string& fileName, u32 seed) {
    if (NetworkStartAsked()) {
      AssignControllers();
    } else if (const u32 local = TagToCountryId(Aid().country); local != 0) {
      SetControllerType(local, kControllerLocalHuman);
    }
    CreateGameObject(fileName, seed);
    LocalCountryExists();
  });
  FillIfUnset(frame.deleteGameObject, [] { DeleteGameObject(); });
  FillIfUnset(frame.hasGameObject, [] { return GameObject() != nullptr; });
  FillIfUnset(frame.gameWinner, [] { return GameObject() ? GameObject()->gameResult : 0u; });
  FillIfUnset(frame.localPlayerCountryId, [] { return LocalPlayerCountryId(); });
  FillIfUnset(frame.runPendingSaveLoad, [] {
    if (CGameStart* game = GameObject()) game->RunPendingSave();
  });
}

void InstallGameStartHooks() {
  GameStartHooks& hooks = GetGameStartHooks();
  hooks.createEventFlagStore = [] { CreateEventFlagStore(); };
  hooks.deleteEventFlagStore = [] { DestroyEventFlagStore(); };
  hooks.createLeaderManager = [] {
    CreateLeaderManager();
    // A new game's fleets have failed no coastal check yet; a save game's
    // global data brings its own count.
    GlobalState().coastalDiscoveryFailures = 0;
  };
  hooks.deleteLeaderManager = [] { DestroyLeaderManager(); };
  hooks.endDate = [] { return GlobalState().endDate; };
  hooks.isFantasy = [] { return GlobalState().fantasy != 0; };
  hooks.recomputeRelationFlags = [] { RecomputeRelationFlags(); };
  hooks.deleteDiplomacyLists = [] { ClearDiplomacyLists(); };
  hooks.isFrontEndShowing = [] { return AskHook(GetFrameHooks().isFrontEndShowing, true); };
  hooks.resetCentresOfTrade = [] { CentresOfTrade().Clear(); };
  hooks.assignProvinceToCentre = [](u32 id) { CentresOfTrade().AssignProvince(id); };
  hooks.centresYearly = [] { CentresOfTrade().YearlyUpdate(); };
  hooks.centresMonthlyFirst = [] { CentresOfTrade().MonthlyUpdate(); };
  hooks.centresMonthlySecond = [] { CentresOfTrade().RecomputeValues(); };
  hooks.centresAtStart = [] { CentresOfTrade().RecomputeValuesAtStart(); };
  hooks.ownerlessCentreCount = [] { return CentresOfTrade().CountOwnerless(); };
  hooks.deleteCentresOfTrade = [] { CentresOfTrade().Clear(); };
  hooks.buildTerritories = [] { BuildTerritories(); };
  hooks.clearTerritories = [] { ClearTerritories(); };
  hooks.showLoadPicture = [] {
    if (GetScreen() != nullptr) LoadPicture() = ShowFullScreenPicture(kTownPicture);
  };
  hooks.hideLoadPicture = [] { LoadPicture().reset(); };
}

}  // namespace

const std::string& DevelopmentStartError() { return Aid().error; }

bool DevelopmentStartAsked() { return Aid().asked; }

void InstallGameObject() {
  GetStartupHooks().computeDataChecksum = [] { ComputeDataChecksum(); };
  GetHostManagerHooks().leaderManager = &OfferToLeaderManager;
  InstallScenarioHeader();
  InstallSaveSections();
  InstallGameStartHooks();
  InstallFrameHooks();
  InstallDevelopmentStart();
}

}  // namespace qz

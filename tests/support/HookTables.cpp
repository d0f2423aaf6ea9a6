#include "support/HookTables.h"

#include <type_traits>

#include "ai/agents/AIAgent.h"
#include "ai/agents/AIChannels.h"
#include "ai/military/AIMilitaryPlan.h"
#include "app/shell/ShellHooks.h"
#include "core/events/AgentNotices.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/BinaryFile.h"
#include "core/files/SettingsFile.h"
#include "core/input/Input.h"
#include "core/keywords/CountryTags.h"
#include "core/objects/IdSpace.h"
#include "core/packets/PacketBridge.h"
#include "core/saves/InterfaceSections.h"
#include "core/saves/SaveGameHooks.h"
#include "core/saves/YearReportSections.h"
#include "core/time/GameClock.h"
#include "country/economy/EconomyHooks.h"
#include "country/handlers/UnitLifeHooks.h"
#include "country/object/CountryHooks.h"
#include "country/object/FixedRuleCountries.h"
#include "country/object/MessageSlots.h"
#include "country/province/Territory.h"
#include "country/rulers/CountryReligion.h"
#include "country/rulers/Leader.h"
#include "country/state/GlobalState.h"
#include "events/EventFlagStore.h"
#include "events/game/GameEventHooks.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/net/NetSession.h"
#include "game/GameStartHooks.h"
#include "game/HostRequestDispatcher.h"
#include "game/ScenarioInfo.h"
#include "military/leaders/LeaderManager.h"
#include "military/units/UnitHooks.h"
#include "platform/drawables/ChatDisplay.h"
#include "platform/pictures/Screen.h"
#include "platform/sound/CdAudioPlayer.h"
#include "platform/sound/DirectSound.h"
#include "platform/sprites/SpriteView.h"
#include "reports/briefing/BriefingHooks.h"
#include "reports/console/ConsoleSession.h"
#include "reports/menu/OptionsMenuHooks.h"
#include "reports/messages/MessageBoxes.h"
#include "reports/messages/MessageCenter.h"
#include "reports/messages/MessageLog.h"
#include "reports/network/NetworkSessionSlots.h"
#include "ui/menus/MenuState.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/toolkit/UiHooks.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/ProvinceServices.h"
#include "world/rules/PathSearch.h"
#include "world/rules/ProvinceRuleServices.h"
#include "world/view/ProvinceDraw.h"
#include "world/view/ProvinceSprite.h"

// Every table, by its accessor.
#define QZ_HOOK_TABLES(X) \
  X(GetAIKingHooks) \
  X(GetAIMilitaryPlanHooks) \
  X(GetAIUnitServerHooks) \
  X(GetAgentNoticeHooks) \
  X(GetBriefingHooks) \
  X(GetBriefingSessionSlots) \
  X(GetChatHooks) \
  X(GetClockHooks) \
  X(GetConsoleSessionSlots) \
  X(GetConsoleSlots) \
  X(GetCountryHooks) \
  X(GetCountryTagHooks) \
  X(GetEconomyHooks) \
  X(GetEndOfGameSlots) \
  X(GetEventFlagStoreHooks) \
  X(GetFileHooks) \
  X(GetFixedRuleCountryHooks) \
  X(GetFrameHooks) \
  X(GetFrontEndHooks) \
  X(GetGameEventHooks) \
  X(GetGameScreenHooks) \
  X(GetGameStartHooks) \
  X(GetGameTypeSlots) \
  X(GetGlobalStateHooks) \
  X(GetHostManagerHooks) \
  X(GetIdSpaceHooks) \
  X(GetInputHooks) \
  X(GetInterfaceStateHooks) \
  X(GetLeaderHooks) \
  X(GetLeaderUnitHooks) \
  X(GetMapViewHooks) \
  X(GetMenuHooks) \
  X(GetMessageBoxHooks) \
  X(GetMessageCenterHooks) \
  X(GetMessageLogHooks) \
  X(GetMessageLogSlots) \
  X(GetMessageSlots) \
  X(GetMusicSelectorHooks) \
  X(GetNetSessionHooks) \
  X(GetNetworkSessionSlots) \
  X(GetObjectivesSlots) \
  X(GetOptionsMenuHooks) \
  X(GetOptionsMenuSlots) \
  X(GetPathSearchHooks) \
  X(GetPauseControlSlots) \
  X(GetPeerRequestHooks) \
  X(GetProvinceDrawHooks) \
  X(GetProvinceRuleServices) \
  X(GetProvinceServices) \
  X(GetProvinceSpriteHooks) \
  X(GetReligionHooks) \
  X(GetRouterHooks) \
  X(GetSaveGameHooks) \
  X(GetScenarioInfoHooks) \
  X(GetSchedulerHooks) \
  X(GetScreenHooks) \
  X(GetSettingsHooks) \
  X(GetShutDownHooks) \
  X(GetSoundHooks) \
  X(GetSpriteViewHooks) \
  X(GetStartupHooks) \
  X(GetTerritoryHooks) \
  X(GetUiHooks) \
  X(GetUnitHooks) \
  X(GetUnitLifeHooks) \
  X(GetWorldMapHooks) \
  X(GetYearReportHooks) \
  X(GetYearReportSlots)

namespace qz::test {

struct SavedHookTables::Tables {
#define QZ_SAVED_TABLE(get) std::remove_reference_t<decltype(get())> get##_ = get();
  QZ_HOOK_TABLES(QZ_SAVED_TABLE)
#undef QZ_SAVED_TABLE
};

SavedHookTables::SavedHookTables() : tables_(std::make_unique<Tables>()) {}

SavedHookTables::~SavedHookTables() {
#define QZ_RESTORED_TABLE(get) get() = tables_->get##_;
  QZ_HOOK_TABLES(QZ_RESTORED_TABLE)
#undef QZ_RESTORED_TABLE
}

}  // namespace qz::test

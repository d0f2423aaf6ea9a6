// The console's cheat words, for single player only: each changes the
// player's country or flips one of the world's switches, then prints its
// line and an empty one. A switch word toggles; it prints the line of the
// state it leaves.
#include <array>

#include "core/objects/IdSpace.h"
#include "country/object/Country.h"
#include "country/state/EventFlagIndices.h"
#include "country/state/GlobalState.h"
#include "events/EventFlagStore.h"
#include "reports/console/Console.h"
#include "reports/console/ConsoleWords.h"
#include "ui/screen/MainInterface.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz::console {
namespace {

constexpr u32 kCheatIncomeCategory = 6;
constexpr f32 kCheatMoney = 50000.0f;
constexpr f32 kCheatManpower = 1000.0f;
constexpr i32 kCheatPeople = 10;  // colonists, merchants
constexpr i32 kCheatResearch = 100;
constexpr f32 kCheatDiplomats = 10.0f;
constexpr f32 kCheatSouls = 10000.0f;
constexpr i32 kPerfectStability = 3;

// Flips the switch; answers whether it is on now.
bool Toggle(u8& flag) {
  flag = flag ? 0 : 1;
  return flag != 0;
}

// Flips a stored event flag through the store's own event (routed at once,
// so the store holds the new value when the call returns); answers whether
// it is set now. The stored flag, not the rule read through it: the treaty
// zone's rule also asks who is catholic, and reading that would flip the
// flag on again and again.
bool ToggleEventFlag(u32 index) {
  const CEventFlagStore* store = EventFlagStore();
  if (!store) return false;
  SetEventFlag(index, store->GetRawFlag(index) ? 0 : 1);
  return EventFlagStore() && EventFlagStore()->GetRawFlag(index);
}

void Say(CConsole& console, bool on, const char* onLine, const char* offLine) { console.Print(on ? onLine : offLine); }

void TotalControl(CConsole& c, CCountry*) {
  Say(c, Toggle(GlobalState().totalControl), "[CHEAT ON] You have now total control!\n",
      "[CHEAT OFF] You have lost total control!\n");
}

void FogOfWar(CConsole& c, CCountry* local) {
  const bool gone = Toggle(GlobalState().fogOfWarOff);
  if (local) local->NotifyInterface();
  Say(c, gone, "[CHEAT ON] The fog of war is now gone!\n", "[CHEAT OFF] A misty fog of war suddenly appears!\n");
}

void NoTroopLimits(CConsole& c, CCountry*) {
  GlobalState().noTroopLimits = 1;
  c.Print("[CHEAT] No troop limits!\n");
}

void NativesAsleep(CConsole& c, CCountry*) {
  Say(c, Toggle(GlobalState().nativesAsleep), "[CHEAT ON] The natives went to sleep!\n",
      "[CHEAT OFF] Somebody woke up the natives!\n");
}

void RebelsDefeated(CConsole& c, CCountry*) {
  Say(c, Toggle(GlobalState().rebelsOff), "[CHEAT ON] All rebels have been defeated!\n",
      "[CHEAT OFF] Rebels are hiding in the closet again!\n");
}

void AiPeaceful(CConsole& c, CCountry*) {
  Say(c, Toggle(GlobalState().aiPeaceful), "[CHEAT ON] The AI is a chicken and won't declare war!\n",
      "[CHEAT OFF] The AI gets courageous and may declare war again!\n");
}

void FarSight(CConsole& c, CCountry* local) {
  if (local) {
    const u32 me = local->GetCountryId();
    CDiscoveries* record = GlobalState().discoveries.get();
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      DiscoverProvinceAndShow(me, id);
      if (record) record->Update(me, GetProvince(id));
    }
  }
  c.Print("[CHEAT] You open your eyes and discover a whole world!\n");
}

void GodMode(CConsole& c, CCountry* local) {
  if (local) {
    local->SetGodMode(local->godMode ? 0 : 1);
    if (CMainInterface* ui = CurrentPlayerInterface()) ui->ReloadShield();
  }
  Say(c, local && local->godMode, "[CHEAT ON] God mode: your settlers and merchants count twice!\n",
      "[CHEAT OFF] Playing like everybody else...\n");
}

void Money(CConsole& c, CCountry* local) {
  if (local) local->AddMoney(kCheatIncomeCategory, kCheatMoney);
  c.Print("[CHEAT] Yeah, gimme those $50000!\n");
}

void Manpower(CConsole& c, CCountry* local) {
  if (local) local->AddManpower(kCheatManpower);
  c.Print("[CHEAT] Yeah, gimme those cannonfodder!\n");
}

void Colonists(CConsole& c, CCountry* local) {
  if (local) local->GrantColonists(kCheatPeople);
  c.Print("[CHEAT] 10 new colonists at your service!\n");
}

void Merchants(CConsole& c, CCountry* local) {
  if (local) local->GrantMerchants(kCheatPeople);
  c.Print("[CHEAT] 10 new merchants report for duty!\n");
}

void NavalTech(CConsole& c, CCountry* local) {
  if (local) local->AddNavalResearch(kCheatResearch);
  c.Print("[CHEAT] Your NavalTech is increased!\n");
}

void LandTech(CConsole& c, CCountry* local) {
  if (local) local->AddLandResearch(kCheatResearch);
  c.Print("[CHEAT] Your LandTech is increased!\n");
}

void Stability(CConsole& c, CCountry* local) {
  if (local) local->SetStability(kPerfectStability);
  c.Print("[CHEAT] Perfect stability!\n");
}

void InfraTech(CConsole& c, CCountry* local) {
  if (local) local->AddInfraResearch(kCheatResearch);
  c.Print("[CHEAT] Your production efficieny is improved!\n");
}

// A country without a capital city gains nobody.
void CapitalSouls(CConsole& c, CCountry* local) {
  CProvince* capital = local ? local->GetCapitalProvince() : nullptr;
  if (capital && capital->city) capital->city->SetPopulation(capital->city->GetPopulation() + kCheatSouls);
  c.Print("[CHEAT] Our Capital have gotten 10000 more souls!\n");
}

void TradeTech(CConsole& c, CCountry* local) {
  if (local) local->AddTradeResearch(kCheatResearch);
  c.Print("[CHEAT] Your trade efficieny is improved!\n");
}

void Diplomats(CConsole& c, CCountry* local) {
  if (local) local->AddDiplomats(kCheatDiplomats);
  c.Print("[CHEAT] You gained 10 diplomats!\n");
}

void Protestants(CConsole& c, CCountry*) {
  Say(c, ToggleEventFlag(kProtestantFlag), "[CHEAT] The Protestant reformation has been invented!\n",
      "[CHEAT] Everybody forgot the Protestant reformation!\n");
}

void JapanClosed(CConsole& c, CCountry*) {
  SetEventFlag(kJapanClosedFlag, 1);
  c.Print("[CHEAT] Japan is now closed!\n");
}

void Council(CConsole& c, CCountry*) {
  Say(c, ToggleEventFlag(kCounterReformFlag), "[CHEAT] The Catholic council has taken place!\n",
      "[CHEAT] Everybody forgot the Catholic council!\n");
}

void Reformer(CConsole& c, CCountry*) {
  Say(c, ToggleEventFlag(kReformedFlag), "[CHEAT] The reformer arrived and did his work!\n",
      "[CHEAT] Everybody forgot the reformer and his work!\n");
}

void Treaty(CConsole& c, CCountry*) {
  Say(c, ToggleEventFlag(kTreatyZoneFlag), "[CHEAT] The treaty dividing the colonial world has been signed!\n",
      "[CHEAT] The treaty dividing the colonial world has been unsigned!\n");
}

struct Cheat {
  const char* word;
  void (*run)(CConsole& console, CCountry* local);
};

constexpr std::array<Cheat, 24> kCheats = {{
    {"cardinaux", &TotalControl},  {"stormhelde", &FogOfWar},   {"ironcrowntsar", &NoTroopLimits},
    {"palvon", &NativesAsleep},    {"mire", &RebelsDefeated},   {"brask", &AiPeaceful},
    {"farsight", &FarSight},       {"fogbreak", &GodMode},      {"quetzarin", &Money},
    {"grimlockarmys", &Manpower},  {"willowmere", &Colonists},  {"norvik", &Merchants},
    {"skiff", &NavalTech},         {"brondale", &LandTech},     {"velmar", &Stability},
    {"hastigan", &InfraTech},      {"plume", &CapitalSouls},    {"zent", &TradeTech},
    {"corvani", &Diplomats},       {"wendle", &Protestants},    {"tarvek", &JapanClosed},
    {"glimp", &Council},           {"brisco", &Reformer},       {"tlcauvawbkr", &Treaty},
}};

}  // namespace

bool RunCheatWord(CConsole& console, std::string_view word) {
  for (const Cheat& cheat : kCheats) {
    if (!SameWord(word, cheat.word)) continue;
    cheat.run(console, LocalCountry());
    EmptyLine(console);
    return true;
  }
  return false;
}

}  // namespace qz::console

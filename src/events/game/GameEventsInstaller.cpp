#include "events/game/GameEventsInstaller.h"

#include "core/events/Event.h"
#include "country/handlers/UnitLifeHooks.h"
#include "country/month/CountryRequests.h"
#include "country/object/CountryHooks.h"
#include "events/EventFlagStore.h"
#include "events/game/EventArchive.h"
#include "events/game/HistoricalEvents.h"
#include "events/game/RandomEventManager.h"
#include "game/GameStartHooks.h"
#include "military/servers/NativesServer.h"

namespace qz {
namespace {

int OfferToManager(CQZEvent& event) {
  CRandomEventManager* manager = RandomEventManager();
  return manager ? manager->OnEvent(event) : kNotConsumed;
}

// The country's requests of the rules built later: the random events here,
// the city counters' roll the natives server's.
class CGameEventRequests final : public CountryRequests {
 public:
  void ScheduleRandomEvent(u32 countryId) override {
    if (CRandomEventManager* manager = RandomEventManager()) manager->ScheduleRandomEvent(countryId);
  }
  void MaybeResetCityCounters(u32 provinceId, i32 chance) override { qz::MaybeResetCityCounters(provinceId, chance); }
};

}  // namespace

void InstallGameEvents() {
  GetEventFlagStoreHooks().randomEventManager = &OfferToManager;
  GameStartHooks& start = GetGameStartHooks();
  start.createRandomEventManager = [] {
    ForgetQueuedReigns();
    ForgetArchivedEventTexts();
    CreateRandomEventManager();
  };
  start.deleteRandomEventManager = [] { DestroyRandomEventManager(); };
  start.resetHistoricalEvents = [] { ScheduleReigningMonarchEvents(); };
  GetUnitLifeHooks().scheduleMonarchEvents = [](CCountry& country, i32 monarchId) {
    ScheduleMonarchEvents(country, monarchId);
  };
  GetUnitLifeHooks().monarchEventNames = [](i32 monarchId) { return ListHistoricalEventNames(monarchId); };
  GetCountryHooks().mayChooseEventOption = &CountryMayChooseEventOption;
  GetCountryHooks().describeGameEvent = &DescribeGameEvent;
  static CGameEventRequests requests;
  SetCountryRequests(&requests);
}

}  // namespace qz

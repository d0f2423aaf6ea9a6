// Who may send the game events' types: the historical events are queued by
// every machine for itself, and a client asks for a game event only of the
// manager, for its own country.
#include <gtest/gtest.h>

#include <memory>

#include "actions/checks/HostChecks.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTrust.h"
#include "core/events/EventTypes.h"
#include "core/objects/IdSpace.h"
#include "core/events/Scheduler.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "core/packets/PacketBridge.h"
#include "country/CountryTestSupport.h"
#include "country/object/CountryTable.h"
#include "events/EventFlagStore.h"
#include "events/game/EventArchive.h"
#include "events/game/GameEvent.h"
#include "events/game/ResearchEvent.h"

namespace qz {
namespace {

class GameEventTrust : public test::CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    InitIdSpace(kNullId);
    InstallHostChecks();
    GetCountryHooks().mayChooseEventOption = &CountryMayChooseEventOption;
    CreateCountry(1);
    CreateCountry(2);
    // A council that befell both countries offers a windfall (46) or
    // nothing (47); a plague (13) offers none.
    council_ = std::make_unique<CGameEvent>(30);
    council_->options[0] = {"Take the gold", CObjectId(IdKind::kRegistered, 46)};
    council_->options[1] = {"Refuse it", CObjectId(IdKind::kRegistered, 47)};
    council_->optionCount = 2;
    plague_ = std::make_unique<CGameEvent>(13);
    plague_->options[0] = {"Pray", CObjectId(IdKind::kRegistered, 48)};
    for (u32 id : {1u, 2u}) GetCountry(id)->ArchiveGameEvent(Yesterday(), council_->GetId());
  }
  void TearDown() override {
    council_.reset();
    plague_.reset();
    GetCountryHooks().mayChooseEventOption = nullptr;
    ReleaseIdSpace();
    CountryTest::TearDown();
  }
  static CGameDate Yesterday() {
    CGameDate date = CurrentGameDate();
    date.AddDays(-1);
    return date;
  }
  static bool Asked(const CObjectId& to, const CObjectId& country, u32 option = 46) {
    CPayloadEvent<CExecuteEventBody> ask(CQZEVT_EXECUTE_EVENT, to);
    ask.Body().event = CObjectId(IdKind::kRegistered, option);
    ask.Body().country = country;
    const CPacketSender client{1, false, 1};
    return GetPeerRequestHooks().checkHostRequest(ask, client);
  }
  std::unique_ptr<CGameEvent> council_;
  std::unique_ptr<CGameEvent> plague_;
};

TEST_F(GameEventTrust, TheTypesOfTheGameEventsAreTheHostsOrNobodys) {
  EXPECT_EQ(GetTrustRule(CQZEVT_START_EVENT), TrustRule::kNobody);
  EXPECT_EQ(GetTrustRule(kResearchEventType), TrustRule::kHostOnly);
  EXPECT_EQ(GetTrustRule(CQZEVT_EXECUTE_EVENT), TrustRule::kHostRequest);
}

TEST_F(GameEventTrust, AClientAsksOnlyTheManagerAndOnlyForItsOwnCountry) {
  EXPECT_TRUE(Asked(kEventHostId, CountryId(1)));
  EXPECT_FALSE(Asked(kEventHostId, CountryId(2)));
  EXPECT_FALSE(Asked(CObjectId(IdKind::kRegistered, 46), CountryId(1)));
}

TEST_F(GameEventTrust, AClientChoosesOnlyWhatAnEventThatBefellItsCountryOffers) {
  EXPECT_TRUE(Asked(kEventHostId, CountryId(1), 46));
  EXPECT_TRUE(Asked(kEventHostId, CountryId(1), 47));
  // Not a choice of the council; the plague's choices count only while
  // the event offers them (its count is 0).
  EXPECT_FALSE(Asked(kEventHostId, CountryId(1), 45));
  EXPECT_FALSE(Asked(kEventHostId, CountryId(1), 48));
  // A random event named at the client's word, or the Reformation.
  EXPECT_FALSE(Asked(kEventHostId, CountryId(1), 7));
  EXPECT_FALSE(Asked(kEventHostId, CountryId(1), 101));
  // A plague that befell the country with a choice given.
  plague_->optionCount = 1;
  EXPECT_FALSE(Asked(kEventHostId, CountryId(1), 48));
  CGameDate later = CurrentGameDate();
  later.AddDays(30);
  GetCountry(1)->ArchiveGameEvent(later, plague_->GetId());
  EXPECT_FALSE(Asked(kEventHostId, CountryId(1), 48)) << "an entry of a later day has not befallen it";
  GetCountry(1)->ArchiveGameEvent(Yesterday(), plague_->GetId());
  EXPECT_TRUE(Asked(kEventHostId, CountryId(1), 48));
  // An event that befell another country only.
  GetCountry(1)->archivedGameEvents.clear();
  EXPECT_FALSE(Asked(kEventHostId, CountryId(1), 46));
  // No events area to ask: refused.
  GetCountry(1)->ArchiveGameEvent(Yesterday(), council_->GetId());
  GetCountryHooks().mayChooseEventOption = nullptr;
  EXPECT_FALSE(Asked(kEventHostId, CountryId(1), 46));
}

}  // namespace
}  // namespace qz

// The Holy League of 1512 makes peace with France: the offer and the
// League's four acceptances posted as the host's diplomacy manager sends
// them give Venice back Brescia and Bergamo and end the war.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "ShellFixture.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/objects/IdSpace.h"
#include "core/time/GameClock.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/requests/RequestBodies.h"
#include "game/GameStart.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

class LeaguePeace : public test::ScenarioStartTest {
 protected:
  bool StartLeague() {
    ChooseScenario("league.qzg", "VEN");
    return Start();
  }
  static u32 Id(const char* tag) { return TagToCountryId(tag); }
  // Venice's provinces that France controls.
  static std::vector<u32> HeldByFrance() {
    std::vector<u32> held;
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      const CProvince& p = GetProvince(id);
      if (p.GetOwner() && p.GetOwner()->GetCountryId() == Id("VEN") && p.GetController() &&
          p.GetController()->GetCountryId() == Id("FRA")) {
        held.push_back(id);
      }
    }
    return held;
  }
};

TEST_F(LeaguePeace, TheLeaguesAcceptedPeaceReturnsTheOccupiedProvincesToVenice) {
  ASSERT_TRUE(StartLeague());
  CCountry* france = GetCountry(Id("FRA"));
  ASSERT_NE(france, nullptr);
  const std::vector<u32> held = HeldByFrance();
  ASSERT_EQ(held.size(), 2u);
  CWar* war = france->relations->FindWarWith(Id("VEN"));
  ASSERT_NE(war, nullptr);
  ASSERT_TRUE(war->HasBothSides());
  EXPECT_EQ(war->attackers->members.size(), 4u);
  EXPECT_EQ(war->attackers->Leader(), Id("PAP"));

  // France offers the League's leader peace on the borders of before; each
  // of the League's four members is asked and accepts.
  const CObjectId offer = NewObjectId();
  auto create = std::make_unique<CPayloadEvent<CPeaceOfferBody>>(CQZEVT_EXEC_CREATE_PEACE_OFFER, CountryId(Id("FRA")));
  create->Body().offer = offer;
  create->Body().war = war->GetId();
  create->Body().from = Id("FRA");
  create->Body().to = Id("PAP");
  RouteEventEverywhereNow(std::move(create));
  const std::vector<u32> league = war->attackers->members;
  for (u32 type : {CQZEVT_OFFER_PEACE, CQZEVT_EXEC_ACCEPT_PEACE}) {
    for (u32 member : league) {
      auto answer = std::make_unique<CPayloadEvent<CPeaceAnswerBody>>(type, CountryId(Id("FRA")));
      answer->Body().first = Id("FRA");
      answer->Body().alliance = offer;
      answer->Body().country = member;
      RouteEventEverywhereNow(std::move(answer));
    }
  }

  EXPECT_TRUE(HeldByFrance().empty());
  for (u32 id : held) EXPECT_EQ(GetProvince(id).GetController(), GetCountry(Id("VEN"))) << id;
  for (const char* tag : {"PAP", "VEN", "SPA", "ENG"}) {
    EXPECT_FALSE(france->relations->IsAtWarWith(Id(tag))) << tag;
    EXPECT_FALSE(GetCountry(Id(tag))->relations->IsAtWarWith(Id("FRA"))) << tag;
  }
  EXPECT_EQ(france->relations->FindWarWith(Id("VEN")), nullptr);
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz

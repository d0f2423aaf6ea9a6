// The fleets in the port of a taken province: the host sends every one but
// the taker's own to the port's sea zone.
#include <gtest/gtest.h>

#include <vector>

#include "ServerFixture.h"
#include "core/events/EventTypes.h"
#include "military/units/NavalUnit.h"
#include "military/units/PortFleets.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz::test {
namespace {

constexpr u32 kHaven = 1101, kSea = 1106, kOpenSea = 1107;

class PortFleetsTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    Place(kHaven, 0, 0);
    Place(kSea, 5, 10);
    Place(kOpenSea, 5, 20);
    Link({{kHaven, kSea}, {kSea, kOpenSea}});
    GetProvince(kHaven).portSeaZone = kSea;
    port_.seaZone = kSea;
    port_.provinceId = kHaven;
    GetProvince(kHaven).port = &port_;
  }
  void TearDown() override {
    GetProvince(kHaven).port = nullptr;
    GetProvince(kHaven).portSeaZone = 0;
    port_.EmptyShips();
    ServerFixture::TearDown();
  }
  CNavalUnit* Lying(CCountry* owner) {
    CNavalUnit* fleet = Fleet(owner, kHaven, 4);
    if (!port_.ships.Contains(fleet)) port_.AddShip(fleet);
    return fleet;
  }
  // The units sent on, each with the province it is sent to.
  static std::vector<std::pair<CObjectId, u32>> Orders() {
    std::vector<std::pair<CObjectId, u32>> orders;
    for (const SentEvent& sent : Sent(CQZEVT_UNITMOVE_ADD_DEST)) {
      orders.emplace_back(sent.Id(20), sent.Word(28) & 0xFFFF);
    }
    return orders;
  }
  CCityPortSprite port_;
};

TEST_F(PortFleetsTest, EveryFleetButTheTakersOwnPutsToSea) {
  CNavalUnit* french = Lying(france);
  Lying(england);
  CNavalUnit* secondFrench = Lying(france);
  SendPortFleetsOn(kHaven, england->GetCountryId());
  EXPECT_EQ(Orders(), (std::vector<std::pair<CObjectId, u32>>{{french->GetId(), kSea}, {secondFrench->GetId(), kSea}}));
}

TEST_F(PortFleetsTest, NoPortOrNoSeaSendsNobody) {
  Lying(france);
  SendPortFleetsOn(kOpenSea, england->GetCountryId());
  port_.seaZone = 0;
  GetProvince(kHaven).portSeaZone = 0;
  SendPortFleetsOn(kHaven, england->GetCountryId());
  SendPortFleetsOn(0, england->GetCountryId());
  EXPECT_TRUE(Orders().empty());
}

}  // namespace
}  // namespace qz::test

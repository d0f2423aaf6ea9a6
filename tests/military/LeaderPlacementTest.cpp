// Where an arriving leader takes command: a conquistador's army of his own,
// an explorer's fleet in the nearest harbour, the strongest unit otherwise,
// and the city an arrival province leads to.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "country/requests/RequestBodies.h"
#include "military/UnitFixture.h"
#include "military/leaders/LeaderPlacement.h"
#include "military/units/Unit.h"
#include "world/map/WorldMap.h"

namespace qz {
namespace {

// Inland capital 10 with its neighbour 11 (a port city), a far port city 12
// of another area, the sea 13, and an uncontrolled city 14 beside 11.
class LeaderPlacementTest : public test::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    Shape(10, 1, {0, 0});
    Shape(11, 1, {100, 0});
    Shape(12, 2, {900, 0});
    Use(13, 5);
    Shape(14, 1, {120, 0});
    PortIn(GetProvince(11));
    PortIn(GetProvince(12));
    test::LinkProvinces({{10, 11}, {11, 14}, {11, 13}});
    for (u32 id : {10u, 11u, 12u}) Hold(id);
    GetProvince(14).owner = france;
    GetProvince(14).controller = france;
    england->capital = 10;
  }
  void TearDown() override {
    centres_.clear();
    SetCentres();
    UnitFixture::TearDown();
  }
  // A province of the area with a city, whose box is centred on the point.
  CProvince& Shape(u32 id, i32 area, CMapPoint centre) {
    CProvince& p = Use(id);
    p.area = area;
    CityIn(p, 0.0f);
    centres_[id] = centre;
    SetCentres();
    return p;
  }
  void SetCentres() {
    std::vector<u8> boxes(kProvinceCount * 16, 0);
    for (const auto& [id, c] : centres_) {
      const i32 box[4] = {c.x - 10, c.y + 10, c.x + 10, c.y + 30};
      std::memcpy(boxes.data() + id * 16, box, sizeof box);
    }
    ASSERT_TRUE(SetBoundBoxes(boxes));
  }
  void Hold(u32 id) {
    GetProvince(id).owner = england;
    GetProvince(id).controller = england;
    england->ownedProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
  }
  CGeneratedLeader& Arriving(u32 category, u32 arrival = 0) {
    leaders_.push_back(std::make_unique<CGeneratedLeader>());
    CGeneratedLeader& leader = *leaders_.back();
    leader.category = category;
    leader.arrivalProvince = arrival;
    leader.SetOwner(england);
    return leader;
  }
  // The creation the placement sent for the id: its type and province.
  struct Made {
    u32 type = 0;
    u32 province = 0;
    u32 men = 0;
    u32 ships = 0;
  };
  static Made Creation(const CObjectId& id) {
    for (const auto& packet : GetScheduler().OutgoingPackets()) {
      if (packet->GetType() == CQZEVT_CREATE_ARMY) {
        const auto* body = BodyOf<CArmyBody>(*packet);
        if (body && body->army == id) return {CQZEVT_CREATE_ARMY, body->province, body->infantry, 0};
      } else if (packet->GetType() == CQZEVT_CREATE_FLEET) {
        const auto* body = BodyOf<CFleetBody>(*packet);
        if (body && body->fleet == id) return {CQZEVT_CREATE_FLEET, body->province, 0, body->warships};
      }
    }
    return {};
  }
  std::vector<std::unique_ptr<CGeneratedLeader>> leaders_;
  std::map<u32, CMapPoint> centres_;
};

TEST_F(LeaderPlacementTest, TheArrivalLeadsToTheNearestCityTheOwnerHolds) {
  struct Case {
    u32 arrival;
    u32 city;
  };
  // Its own city; the sea itself; a held neighbour of a foreign city; a
  // city of the same area (12 alone in area 2) for the far province 15.
  Use(15).area = 2;
  for (const Case c : {Case{11, 11}, Case{13, 13}, Case{14, 11}, Case{15, 12}}) {
    EXPECT_EQ(NearestOwnCity(Arriving(leader_category::kGeneral), c.arrival), c.city) << c.arrival;
  }
}

TEST_F(LeaderPlacementTest, WithoutANearCityTheNearestPortCityAndThenTheCapital) {
  CProvince& far = Use(16);
  far.area = 7;
  centres_[16] = {800, 0};
  SetCentres();
  EXPECT_EQ(NearestOwnCity(Arriving(leader_category::kGeneral), 16), 12u);
  GetProvince(11).port = nullptr;
  GetProvince(12).port = nullptr;
  EXPECT_EQ(NearestOwnCity(Arriving(leader_category::kGeneral), 16), 10u);
}

TEST_F(LeaderPlacementTest, AConquistadorRaisesAThousandMenWhereHeArrives) {
  const CObjectId army = FindUnitForLeader(Arriving(leader_category::kConquistador));
  ASSERT_FALSE(army.IsNull());
  const Made made = Creation(army);
  EXPECT_EQ(made.type, static_cast<u32>(CQZEVT_CREATE_ARMY));
  EXPECT_EQ(made.province, 10u);
  EXPECT_EQ(made.men, 1000u);
}

TEST_F(LeaderPlacementTest, AnExplorerFromTheInlandCapitalGetsThreeShipsInTheHarbour) {
  Army(england, 10, 20000);  // never his: explorers sail
  const CObjectId fleet = FindUnitForLeader(Arriving(leader_category::kExplorer));
  ASSERT_FALSE(fleet.IsNull());
  const Made made = Creation(fleet);
  EXPECT_EQ(made.type, static_cast<u32>(CQZEVT_CREATE_FLEET));
  EXPECT_EQ(made.province, 11u);
  EXPECT_EQ(made.ships, 3u);
}

TEST_F(LeaderPlacementTest, AnExplorerArrivingAtAForeignPortSailsFromTheOwnHarbourBeside) {
  const CObjectId fleet = FindUnitForLeader(Arriving(leader_category::kExplorer, 14));
  EXPECT_EQ(Creation(fleet).province, 11u);
}

TEST_F(LeaderPlacementTest, AnExplorerWithoutAHarbourJoinsTheStrongestArmy) {
  GetProvince(11).port = nullptr;
  GetProvince(12).port = nullptr;
  Army(england, 10, 3000);
  CLandUnit* strong = Army(england, 10, 9000);
  EXPECT_EQ(FindUnitForLeader(Arriving(leader_category::kExplorer)), strong->GetId());
  EXPECT_TRUE(GetScheduler().OutgoingPackets().empty());
}

TEST_F(LeaderPlacementTest, AnAdmiralWithoutAFleetGetsOneShipInTheHarbourAndAGeneralAnArmy) {
  const CObjectId fleet = FindUnitForLeader(Arriving(leader_category::kAdmiral));
  EXPECT_EQ(Creation(fleet).type, static_cast<u32>(CQZEVT_CREATE_FLEET));
  EXPECT_EQ(Creation(fleet).ships, 1u);
  EXPECT_EQ(Creation(fleet).province, 11u);
  const CObjectId army = FindUnitForLeader(Arriving(leader_category::kGeneral));
  EXPECT_EQ(Creation(army).type, static_cast<u32>(CQZEVT_CREATE_ARMY));
  EXPECT_EQ(Creation(army).province, 10u);
}

}  // namespace
}  // namespace qz

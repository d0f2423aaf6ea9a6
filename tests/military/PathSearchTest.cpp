// The path search on small graphs of its own, its policies, and the days
// one step of a move takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <limits>
#include <vector>

#include "UnitFixture.h"
#include "military/paths/FailedMarches.h"
#include "military/paths/PathCosts.h"
#include "military/paths/PathPolicies.h"
#include "military/units/StrengthWitness.h"
#include "support/TestSupport.h"
#include "world/map/MapConstants.h"
#include "world/map/MapProvinceAccess.h"
#include "world/rules/LandReach.h"
#include "world/rules/PathSearch.h"
#include "world/rules/TerrainTypes.h"

namespace qz::test {
namespace {

// The neighbour flags (coastal, sea next to land) read the records' terrain
// and area through the map's access.
class RecordAccess : public CMapProvinceAccess {
 public:
  int GetTerrainClass(u32 id) const override { return IsMapProvince(id) ? GetProvince(id).terrain : 0; }
  int GetAreaIndex(u32 id) const override { return IsMapProvince(id) ? GetProvince(id).area : 0; }
};

// The random worlds' numbers: a small linear congruential sequence, the
// same on every machine; next(n) is below n.
class WorldDice {
 public:
  explicit WorldDice(u32 seed) : seed_(seed) {}
  u32 operator()(u32 below) {
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 16) % below;
  }

 private:
  u32 seed_;
};

class PathSearchTest : public UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    SetMapProvinceAccess(&access_);
  }
  void TearDown() override {
    SetMapProvinceAccess(nullptr);
    for (u32 id : shaped_) {
      CProvince& p = GetProvince(id);
      p.armyPos = {};
      p.continent = 0;
      p.winter = 0;
      p.portSeaZone = 0;
      p.natives = 0;
    }
    ClearTerrainTypes();
    UnitFixture::TearDown();
  }

  // A province of the terrain at a map position.
  CProvince& Place(u32 id, int terrain, i32 x, i32 y = 0) {
    shaped_.push_back(id);
    CProvince& p = Use(id, terrain);
    p.armyPos = {x, y};
    return p;
  }
  // Neighbour lists from the links, both ways, in the order given; the
  // third element marks a strait.
  static void Link(const std::vector<std::tuple<u32, u32, bool>>& links) {
    std::map<u32, std::vector<CNeighbourRecord>> lists;
    for (const auto& [a, b, strait] : links) {
      const u32 kind = strait ? kStraitBorderKind : 0;
      lists[a].push_back({b, kind, 0});
      lists[b].push_back({a, kind, 0});
    }
    for (const auto& [id, records] : lists) {
      CProvinceNeighbours& list = ProvinceNeighbours(id);
      list.Allocate(static_cast<int>(records.size()), static_cast<int>(records.size()));
      for (std::size_t i = 0; i < records.size(); ++i) list.StoreNeighbour(id, static_cast<int>(i), records[i]);
    }
  }
  // A random world's borders: `tries` random pairs of the `count` provinces
  // from `first` on, each pair of two provinces linked (a strait one time in
  // eight where `straits` says so), every neighbour list made afresh.
  static void LinkAtRandom(u32 first, u32 count, int tries, WorldDice& next, bool straits = false) {
    std::vector<std::tuple<u32, u32, bool>> links;
    for (int link = 0; link < tries; ++link) {
      const u32 a = next(count), b = next(count);
      if (a != b) links.emplace_back(first + a, first + b, straits && next(8) == 0);
    }
    for (u32 i = 0; i < count; ++i) ProvinceNeighbours(first + i) = CProvinceNeighbours{};
    Link(links);
  }
  // The terrain table of the sample world.
  void LoadSampleTerrain() {
    WriteFile(data_.Path() / "map" / "terrain types.csv",
              "class;name;factor\r\n0;Plains;1.0\r\n1;Forest;1.5\r\n2;Mountains;2.5\r\n3;Desert;1.5\r\n4;Marsh;2.0\r\n"
              "5;Sea;1.0\r\n6;Lake;1.25\r\n7;Coastal waters;1.0\r\n8;Impassable;1.0\r\n9;Other;1.0\r\n");
    LoadTerrainTypes();
  }
  static bool AllSearchFieldsClear() {
    for (u32 id = 0; id < kProvinceCount; ++id) {
      const CProvince& p = GetProvince(id);
      if (p.searchParent || p.searchCost != 0 || p.searchEstimate != 0 || p.inSearchQueue || p.routeMark) return false;
    }
    return true;
  }

  std::vector<u32> shaped_;
  RecordAccess access_;
};

// Two small sea graphs in one world (every step 1.0; a strait, and winter
// at either end, add 0.5 each; estimates 0.002 a map unit of distance; A1
// and A2 lie on their goals and are in winter):
//   re-parenting: S1 -> A1 (cost 1.5, estimate 1.5) -> G1 reaches G1 at
//     1.5 + 2 = 3.5; S1 -> B1 (estimate 1 + 1 = 2) -> G1 costs 1 + 1 = 2,
//     found after G1 was first reached;
//   equal estimates: S2 -> A2 -> G2 pushes G2 at 3.5 with estimate 3.5
//     after B2 (1 + 2.5 = 3.5); B2 pops first and reaches G2 at 2.5. Were
//     G2 lifted above B2, the path would run through A2.
TEST_F(PathSearchTest, SearchCasesOnSmallGraphs) {
  constexpr u32 S1 = 1001, A1 = 1002, B1 = 1003, G1 = 1004, S2 = 1011, A2 = 1012, B2 = 1013, G2 = 1014, Lone = 1020;
  Place(S1, 5, 2000);
  Place(A1, 5, 0).winter = 1;
  Place(B1, 5, 500);
  Place(G1, 5, 0);
  Place(S2, 5, 2000);
  Place(A2, 5, 0).winter = 1;
  Place(B2, 5, 1250);
  Place(G2, 5, 0);
  Place(Lone, 5, 100);
  Link({{S1, A1, false}, {S1, B1, false}, {A1, G1, true}, {B1, G1, false},
        {S2, A2, false}, {S2, B2, false}, {A2, G2, true}, {B2, G2, true}});
  // Records naming ids outside the map are never entered.
  CProvinceNeighbours& s1 = ProvinceNeighbours(S1);
  const std::vector<CNeighbourRecord> kept(s1.Records().begin(), s1.Records().end());
  s1.Allocate(static_cast<int>(kept.size()) + 2, static_cast<int>(kept.size()) + 2);
  s1.StoreNeighbour(S1, 0, {kBorderProvinceVisible, 0, 0});
  s1.StoreNeighbour(S1, 1, {0, 0, 0});
  for (std::size_t i = 0; i < kept.size(); ++i) s1.StoreNeighbour(S1, static_cast<int>(i) + 2, kept[i]);

  const struct {
    const char* name;
    u32 start;
    u32 goal;
    bool found;
    std::vector<u32> path;
  } cases[] = {
      {"start is the goal", S1, S1, false, {}},
      {"start 0", 0, G1, false, {}},
      {"goal 0", S1, 0, false, {}},
      {"goal off the map", S1, kBorderProvinceVisible, false, {}},
      {"start off the map", 2000, G1, false, {}},
      {"neighbouring goal", S1, A1, true, {A1}},
      {"dear, then cheap", S1, G1, true, {B1, G1}},
      {"equal estimate stays below", S2, G2, true, {B2, G2}},
      {"no way there", S1, Lone, false, {}},
  };
  const CWorldPathPolicy world;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPathSearch search(world);
    EXPECT_EQ(search.FindPath(nullptr, c.start, c.goal), c.found);
    EXPECT_EQ(search.Path(), c.path);
    EXPECT_TRUE(AllSearchFieldsClear());
  }
}

TEST_F(PathSearchTest, ARefusedStartTouchesNothing) {
  CProvince& p = Place(1001, 5, 0);
  Place(1002, 5, 10);
  Link({{1001, 1002, false}});
  p.searchCost = 7.0f;  // not a search's value: it must survive
  const CWorldPathPolicy world;
  CPathSearch search(world);
  EXPECT_FALSE(search.FindPath(nullptr, 1001, 1001));
  EXPECT_EQ(p.searchCost, 7.0f);
  p.searchCost = 0;
}

// A policy that asks for a second search in the middle of its own.
class NestingPolicy : public CWorldPathPolicy {
 public:
  f32 StepCost(const CUnit* unit, const CProvince& current, const CProvince& next,
               const CNeighbourRecord& entry) const override {
    CPathSearch inner(*this);
    nestedAnswers.push_back(inner.FindPath(nullptr, current.provinceId, next.provinceId));
    return CWorldPathPolicy::StepCost(unit, current, next, entry);
  }
  mutable std::vector<bool> nestedAnswers;
};

TEST_F(PathSearchTest, ASearchAskedForDuringAnotherIsRefused) {
  Place(1001, 5, 0);
  Place(1002, 5, 10);
  Place(1003, 5, 20);
  Link({{1001, 1002, false}, {1002, 1003, false}});
  const NestingPolicy policy;
  CPathSearch search(policy);
  EXPECT_TRUE(search.FindPath(nullptr, 1001, 1003));
  EXPECT_EQ(search.Path(), (std::vector<u32>{1002, 1003}));
  ASSERT_FALSE(policy.nestedAnswers.empty());
  for (bool answer : policy.nestedAnswers) EXPECT_FALSE(answer);
  EXPECT_TRUE(AllSearchFieldsClear());
  // Afterwards searches run again.
  const CWorldPathPolicy world;
  CPathSearch again(world);
  EXPECT_TRUE(again.FindPath(nullptr, 1001, 1002));
}

TEST_F(PathSearchTest, TheEstimateTakesTheShorterWayRoundTheMapEdge) {
  const CProvince& land = Place(1001, 0, 100, 700);
  const CProvince& goal = Place(1002, 0, 18900, 700);
  const CProvince& sea = Place(1003, 5, 100, 700);
  EXPECT_FLOAT_EQ(PathHeuristic(nullptr, land, goal), 1.728f);  // 144 × 0.012
  EXPECT_FLOAT_EQ(PathHeuristic(nullptr, sea, goal), 0.288f);   // 144 × 0.002
  EXPECT_FLOAT_EQ(PathHeuristic(nullptr, goal, land), 1.728f);
  const CProvince& near = Place(1004, 0, 400, 300);  // 300 east, 400 north: 500
  EXPECT_FLOAT_EQ(PathHeuristic(nullptr, near, land), 6.0f);
}

TEST_F(PathSearchTest, AFleetLeavesAPortOnlyByItsOwnSeaZone) {
  constexpr u32 Port = 1030, Own = 1031, Other = 1032;
  CProvince& port = Place(Port, 0, 0);
  Place(Own, 5, 300);
  Place(Other, 5, 100);
  port.portSeaZone = Own;
  PortIn(port);
  Link({{Port, Other, false}, {Port, Own, false}, {Own, Other, false}});
  for (u32 id : {Port, Own, Other}) Know(id, 1);
  CNavalUnit* fleet = Fleet(england, Port, 3);
  const CSeaPathPolicy sea;
  CPathSearch search(sea);
  ASSERT_TRUE(search.FindPath(fleet, Port, Other));
  EXPECT_EQ(search.Path(), (std::vector<u32>{Own, Other}));
  ASSERT_TRUE(search.FindPath(fleet, Other, Port));
  EXPECT_EQ(search.Path(), (std::vector<u32>{Own, Port}));
  // The world's routes ask no unit: the same rule.
  ASSERT_TRUE(search.FindPath(nullptr, Port, Other));
  EXPECT_EQ(search.Path(), (std::vector<u32>{Own, Other}));
  EXPECT_TRUE(AllSearchFieldsClear());
}

TEST_F(PathSearchTest, AnArmyWalksRoundTheSeaAndIsOrderedOntoTheCoast) {
  constexpr u32 A = 1040, B = 1041, C = 1042, Sea = 1043;
  Place(A, 0, 0);
  Place(B, 0, 100);
  Place(C, 0, 200);
  CProvince& sea = Place(Sea, 5, 100, 100);
  Link({{A, Sea, false}, {Sea, C, false}, {A, B, false}, {B, C, false}});
  for (u32 id : {A, B, C, Sea}) Know(id, 1);
  ASSERT_TRUE(sea.IsSeaNextToLand());
  CLandUnit* army = Army(england, A, 1000);
  const CLandPathPolicy land;
  CPathSearch search(land);
  ASSERT_TRUE(search.FindPath(army, A, C));
  EXPECT_EQ(search.Path(), (std::vector<u32>{B, C}));
  ASSERT_TRUE(search.FindPath(army, A, Sea));
  EXPECT_EQ(search.Path(), (std::vector<u32>{Sea}));
}

TEST_F(PathSearchTest, TheConquestRouteAvoidsLakesMarksFromTheSeaAndFearsEnemyLand) {
  LoadSampleTerrain();
  const CConquestPathPolicy conquest;
  CProvince& sea = Place(1050, 5, 0);
  CProvince& shore = Place(1051, 0, 100);
  CProvince& inland = Place(1052, 0, 200);
  CProvince& far = Place(1053, 0, 300);
  // The mark: a province of the sea area, then whatever is reached from a
  // marked one; land reached from unmarked land stays unmarked.
  conquest.Touch(sea);
  EXPECT_EQ(sea.routeMark, 1);
  shore.searchParent = &sea;
  conquest.Touch(shore);
  EXPECT_EQ(shore.routeMark, 1);
  far.searchParent = &inland;
  conquest.Touch(far);
  EXPECT_EQ(far.routeMark, 0);
  shore.searchParent = nullptr;
  far.searchParent = nullptr;
  // A marked shore does not put to sea again; an unmarked one may.
  CLandUnit* army = Army(england, 0, 1000);
  for (u32 id : {1050u, 1051u, 1052u, 1053u}) Know(id, 1);
  const CNeighbourRecord entry{1050, 0, 0};
  EXPECT_FALSE(conquest.IsPassable(army, far, shore, sea, entry));
  shore.routeMark = 0;
  EXPECT_TRUE(conquest.IsPassable(army, far, shore, sea, entry));
  for (CProvince* p : {&sea, &shore, &far}) {
    p->searchParent = nullptr;
    p->routeMark = 0;
  }
  // Land a country at war holds costs three times as much; the sea two
  // thirds.
  EXPECT_FLOAT_EQ(conquest.StepCost(army, shore, inland, {1052, 0, 0}), 1.0f);
  AtWar(england, france);
  inland.controller = france;
  EXPECT_FLOAT_EQ(conquest.StepCost(army, shore, inland, {1052, 0, 0}), 3.0f);
  EXPECT_FLOAT_EQ(conquest.StepCost(army, shore, sea, {1050, 0, 0}), 0.6666667f);
  inland.controller = nullptr;

  // A lake (area 140) is never entered, even where it is the short way.
  CProvince& lake = Place(1054, 6, 150);
  lake.area = kLakeArea;
  Know(1054, 1);
  Link({{1051, 1054, false}, {1054, 1053, false}, {1051, 1052, false}, {1052, 1053, false}});
  CPathSearch search(conquest);
  ASSERT_TRUE(search.FindPath(army, 1051, 1053));
  EXPECT_EQ(search.Path(), (std::vector<u32>{1052, 1053}));
  EXPECT_TRUE(AllSearchFieldsClear());
}

TEST_F(PathSearchTest, TheKnownWorldRouteOfACountryOutsideTheTableFindsNothing) {
  Place(1001, 5, 0);
  Place(1002, 5, 10);
  Link({{1001, 1002, false}});
  for (u32 id : {1001u, 1002u}) Know(id, 1);
  const CKnownWorldPathPolicy knownToEngland(1);
  CPathSearch known(knownToEngland);
  EXPECT_TRUE(known.FindPath(nullptr, 1001, 1002));
  for (u32 country : {99u, 1000u, 0xFFFFFFFFu}) {
    const CKnownWorldPathPolicy outside(country);
    CPathSearch search(outside);
    EXPECT_FALSE(search.FindPath(nullptr, 1001, 1002)) << country;
  }
}

TEST_F(PathSearchTest, AGreatManoeuvreLeavesUnknownLandDearerThanNothing) {
  CLandUnit* army = Army(england, 0, 1000);
  CGeneratedLeader& general = army->DefaultLeader();
  general.category = leader_category::kGeneral;
  general.manoeuvre = 1;
  EXPECT_FLOAT_EQ(army->GetUnknownLandFactor(), 6.35f);
  general.category = leader_category::kExplorer;
  general.manoeuvre = 30;  // 2.2 + 1.5 - 4.5 would be -0.8
  EXPECT_FLOAT_EQ(army->GetUnknownLandFactor(), 0.1f);
  Place(1001, 0, 0);
  const CProvince& unknown = Place(1002, 0, 10);
  EXPECT_GT(BaseStepCost(army, GetProvince(1001), unknown, {1002, 0, 0}), 0.0f);
}

// Days of one step, worked by hand: (terrain factor, + 0.5 across a strait,
// × 2 in continent 5) × 30 / pace, rounded down; a fleet into or out of
// port 15 / pace.
TEST_F(PathSearchTest, MoveTimes) {
  LoadSampleTerrain();
  constexpr u32 From = 1060, Plains = 1061, Forest = 1062, Mountains = 1063, Strait = 1064, Africa = 1065,
                Unknown = 1066, SeaA = 1067, SeaB = 1068, Far = 1069;
  Place(From, 0, 0);
  Place(Plains, 0, 10);
  Place(Forest, 1, 20);
  Place(Mountains, 2, 30);
  Place(Strait, 0, 40);
  Place(Africa, 0, 50).continent = 5;
  Place(Unknown, 0, 60);
  Place(SeaA, 5, 70);
  Place(SeaB, 5, 80);
  Place(Far, 0, 90);
  for (u32 id = From; id <= Far; ++id) {
    GetProvince(id).climate = 1;
    if (GetProvince(id).continent == 0) GetProvince(id).continent = 2;
    if (id != Unknown) Know(id, 1);
  }
  Link({{From, Plains, false}, {From, Forest, false}, {From, Mountains, false}, {From, Strait, true},
        {From, Africa, false}, {From, Unknown, false}, {From, SeaA, false}, {SeaA, SeaB, false}});
  CLandUnit* foot = Army(england, 0, 1000);
  foot->DefaultLeader().category = leader_category::kGeneral;
  foot->DefaultLeader().manoeuvre = 1;
  CLandUnit* guns = Army(england, 0, 1000, 0, 1);
  CNavalUnit* fleet = Fleet(england, 0, 2);
  ASSERT_FLOAT_EQ(foot->GetMoveTimeFactor(), 2.0f);
  ASSERT_FLOAT_EQ(guns->GetMoveTimeFactor(), 1.5f);
  ASSERT_FLOAT_EQ(fleet->GetMoveTimeFactor(), 3.0f);
  const struct {
    const char* name;
    const CUnit* unit;
    u32 from;
    u32 to;
    i32 days;
  } cases[] = {
      {"plains", foot, From, Plains, 15},
      {"forest", foot, From, Forest, 22},
      {"mountains", foot, From, Mountains, 37},
      {"plains across a strait", foot, From, Strait, 22},
      {"plains of continent 5", foot, From, Africa, 30},
      {"with guns on plains", guns, From, Plains, 20},
      {"unknown plains", foot, From, Unknown, 95},
      {"sea to sea", fleet, SeaA, SeaB, 10},
      {"out of port", fleet, From, SeaA, 5},
      {"into port", fleet, SeaA, From, 5},
      {"no neighbour", foot, From, Far, 30},
      {"off the map", foot, From, 0, 30},
  };
  for (const auto& c : cases) EXPECT_EQ(GetMoveTime(c.unit, c.from, c.to), c.days) << c.name;
}

TEST_F(PathSearchTest, TheTravellingFiguresFindRoutesByLandThenBySea) {
  constexpr u32 A = 1070, B = 1071, Sea = 1072, Port = 1073;
  Place(A, 0, 0);
  Place(B, 0, 100);
  Place(Sea, 5, 200);
  CProvince& port = Place(Port, 0, 300);
  port.portSeaZone = Sea;
  PortIn(port);
  CProvince& a = GetProvince(A);
  a.portSeaZone = Sea;
  PortIn(a);
  Link({{A, B, false}, {A, Sea, false}, {Sea, Port, false}});
  const PathSearchHooks& hooks = GetPathSearchHooks();
  ASSERT_TRUE(hooks.findRoute);
  std::vector<u32> route;
  EXPECT_TRUE(hooks.findRoute(PathPolicy::kLand, A, B, route));
  EXPECT_EQ(route, (std::vector<u32>{B}));
  EXPECT_FALSE(hooks.findRoute(PathPolicy::kLand, A, Port, route));
  EXPECT_TRUE(hooks.findRoute(PathPolicy::kSea, A, Port, route));
  EXPECT_EQ(route, (std::vector<u32>{Sea, Port}));
}

// Two islands and the water between them: A1 and A2 on one, B1 on the
// other, S off both coasts, O open sea beside S and off no land. A march
// never crosses water, so what the land masses rule out no search finds.
TEST_F(PathSearchTest, LandMassesRuleOutMarchesAcrossTheWater) {
  constexpr u32 A1 = 1080, A2 = 1081, B1 = 1082, S = 1083, O = 1084;
  Place(A1, 0, 0);
  Place(A2, 0, 100);
  Place(B1, 0, 300);
  Place(S, 5, 200);
  Place(O, 5, 200, 100);
  const std::vector<std::tuple<u32, u32, bool>> islands = {{A1, A2, false}, {A2, S, false}, {S, B1, false}, {S, O, false}};
  Link(islands);
  struct Case {
    const char* name;
    u32 start, goal;
    bool may;
  };
  const Case cases[] = {
      {"along the island", A1, A2, true},
      {"onto the coast's waters", A1, S, true},
      {"over the water to the other island", A1, B1, false},
      {"and back", B1, A2, false},
      {"from the water ashore and inland", S, A1, true},
      {"to open sea that touches no land", A1, O, false},
      {"from open sea with no step ashore", O, A1, false},
      {"one step straight into the goal", O, S, true},
  };
  const CLandPathPolicy land;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MayReachOverLand(c.start, c.goal), c.may);
    if (!c.may) {
      EXPECT_FALSE(CPathSearch(land).FindPath(nullptr, c.start, c.goal));
    }
  }
  // A land bridge joins the islands: the masses follow the new lists.
  std::vector<std::tuple<u32, u32, bool>> bridged = islands;
  bridged.emplace_back(A2, B1, false);
  Link(bridged);
  EXPECT_TRUE(MayReachOverLand(A1, B1));
  CPathSearch search(land);
  ASSERT_TRUE(search.FindPath(nullptr, A1, B1));
  EXPECT_EQ(search.Path(), (std::vector<u32>{A2, B1}));
}

// On small random worlds of land and sea, a march finds a route exactly
// when a walk from the start reaches the goal through land alone, onto land
// or onto waters off a coast: ruling out whole land masses loses no route.
TEST_F(PathSearchTest, AMarchFindsARouteExactlyWhenTheLandJoinsStartAndGoal) {
  constexpr u32 kFirst = 1090, kCount = 12;
  WorldDice next(12345);
  const CLandPathPolicy land;
  for (int world = 0; world < 25; ++world) {
    SCOPED_TRACE(world);
    std::vector<bool> isLand(kCount);
    for (u32 i = 0; i < kCount; ++i) {
      isLand[i] = next(10) < 6;
      Place(kFirst + i, isLand[i] ? 0 : 5, static_cast<i32>(100 * i));
    }
    std::vector<std::tuple<u32, u32, bool>> links;
    std::vector<std::vector<u32>> around(kCount);
    for (int link = 0; link < 13; ++link) {
      const u32 a = next(kCount), b = next(kCount);
      if (a == b) continue;
      links.emplace_back(kFirst + a, kFirst + b, false);
      around[a].push_back(b);
      around[b].push_back(a);
    }
    for (u32 i = 0; i < kCount; ++i) {
      if (around[i].empty()) ProvinceNeighbours(kFirst + i) = CProvinceNeighbours{};
    }
    Link(links);
    for (u32 start = 0; start < kCount; ++start) {
      // Every province a walk reaches whose steps before the last are on land.
      std::vector<bool> reached(kCount);
      std::vector<u32> walk{start};
      while (!walk.empty()) {
        const u32 at = walk.back();
        walk.pop_back();
        for (u32 to : around[at]) {
          if (reached[to]) continue;
          reached[to] = true;
          if (isLand[to]) walk.push_back(to);
        }
      }
      for (u32 goal = 0; goal < kCount; ++goal) {
        if (goal == start) continue;
        const bool offACoast = std::any_of(around[goal].begin(), around[goal].end(), [&](u32 n) { return isLand[n]; });
        const bool expected = reached[goal] && (isLand[goal] || offACoast);
        EXPECT_EQ(CPathSearch(land).FindPath(nullptr, kFirst + start, kFirst + goal), expected)
            << "from " << start << " to " << goal;
      }
    }
  }
}

// While a King grants its armies the map stands still: a march that found
// no way is remembered, and an army like it (of the same country, exiled
// or not alike, on land of the same owner, and no stronger than any wall
// that stopped the first lets pass) standing where that march reached is
// told there is none without a search. Natives bar the only way from S1
// and S2 to G.
TEST_F(PathSearchTest, AMarchThatFoundNoWayIsRememberedForArmiesLikeIt) {
  constexpr u32 S1 = 1100, S2 = 1101, N = 1102, G = 1103, Away = 1104;
  Place(S1, 0, 0);
  Place(S2, 0, 100);
  Place(N, 0, 200).natives = 500;
  Place(G, 0, 300);
  Place(Away, 0, 500);
  Link({{S1, S2, false}, {S2, N, false}, {N, G, false}});
  for (u32 id : {S1, S2, N, G, Away}) Know(id, 1);
  CLandUnit* first = Army(england, S1, 1000);
  CLandUnit* weaker = Army(england, S2, 500);
  CLandUnit* stronger = Army(england, S2, 2000);
  CLandUnit* elsewhere = Army(england, Away, 100);
  CLandUnit* foreign = Army(france, S2, 100);
  const CAILandPathPolicy march;
  EXPECT_FALSE(CPathSearch(march).FindPath(first, S1, G));
  EXPECT_FALSE(IsKnownFailedMarch(*weaker, S2, G)) << "nothing is remembered outside a grant";
  {
    const CFailedMarchScope grant;
    EXPECT_FALSE(CPathSearch(march).FindPath(first, S1, G));
    EXPECT_TRUE(IsKnownFailedMarch(*weaker, S2, G));
    const u64 before = CPathSearch::SearchCount();
    EXPECT_FALSE(CPathSearch(march).FindPath(weaker, S2, G));
    EXPECT_EQ(CPathSearch::SearchCount(), before + 1);
    EXPECT_TRUE(IsKnownFailedMarch(*stronger, S2, G)) << "no wall asked for men: the natives stop any army alike";
    EXPECT_FALSE(IsKnownFailedMarch(*weaker, S2, N)) << "another goal";
    EXPECT_FALSE(IsKnownFailedMarch(*elsewhere, Away, G)) << "a start the march never reached";
    EXPECT_FALSE(IsKnownFailedMarch(*foreign, S2, G)) << "another country";
    weaker->exiled = 1;
    EXPECT_FALSE(IsKnownFailedMarch(*weaker, S2, G)) << "an exiled army passes the natives";
    EXPECT_TRUE(CPathSearch(march).FindPath(weaker, S2, G));
    weaker->exiled = 0;
  }
  EXPECT_FALSE(IsKnownFailedMarch(*weaker, S2, G)) << "forgotten when the grant ends";
}

// France's walled town F (level 1: 2,500 men pass), at war with England,
// bars the only way from S to G: an army of 1,000 men finds no way, and so
// does any other below 2,500 men, stronger or weaker; 3,000 men may pass.
TEST_F(PathSearchTest, AMarchStoppedByWallsIsRememberedForArmiesTheWallsStopToo) {
  constexpr u32 S = 1140, F = 1141, G = 1142;
  Place(S, 0, 0);
  CProvince& town = Place(F, 0, 100);
  town.owner = town.controller = france;
  CityIn(town, 1.0f);
  Place(G, 0, 200);
  Link({{S, F, false}, {F, G, false}});
  for (u32 id : {S, F, G}) Know(id, 1);
  AtWar(england, france);
  const CAILandPathPolicy march;
  const CFailedMarchScope grant;
  EXPECT_FALSE(CPathSearch(march).FindPath(Army(england, S, 1000), S, G));
  struct Case {
    f32 men;
    bool known;
  };
  for (const Case c : {Case{500, true}, Case{2000, true}, Case{2499, true}, Case{3000, false}}) {
    CLandUnit* army = Army(england, S, c.men);
    EXPECT_EQ(IsKnownFailedMarch(*army, S, G), c.known) << c.men;
    EXPECT_EQ(CPathSearch(march).FindPath(army, S, G), !c.known) << c.men;
  }
}

// A march that found no way reached all its army may reach: an army like
// it finds no way from there to any goal that none of those provinces
// borders either. From S the natives of N bar the way east to G and H; W
// lies on the near side.
TEST_F(PathSearchTest, AMarchThatFoundNoWayRulesOutEveryGoalBeyondWhatItReached) {
  constexpr u32 W = 1120, S = 1121, N = 1122, G = 1123, H = 1124;
  Place(W, 0, 0);
  Place(S, 0, 100);
  Place(N, 0, 200).natives = 500;
  Place(G, 0, 300);
  Place(H, 0, 400);
  Link({{W, S, false}, {S, N, false}, {N, G, false}, {G, H, false}});
  for (u32 id : {W, S, N, G, H}) Know(id, 1);
  CLandUnit* first = Army(england, S, 1000);
  CLandUnit* other = Army(england, W, 800);
  const CAILandPathPolicy march;
  const CFailedMarchScope grant;
  EXPECT_FALSE(CPathSearch(march).FindPath(first, S, G));
  struct Case {
    u32 start;
    u32 goal;
    bool known;
    const char* why;
  };
  for (const Case c : {Case{W, H, true, "beyond the natives too"}, Case{S, H, true, "from the first start"},
                       Case{W, N, false, "the natives' province borders what was reached"},
                       Case{S, W, false, "reached"}}) {
    EXPECT_EQ(IsKnownFailedMarch(*other, c.start, c.goal), c.known) << c.why;
  }
  const u64 before = CPathSearch::SearchCount();
  EXPECT_FALSE(CPathSearch(march).FindPath(other, W, H));
  EXPECT_EQ(CPathSearch::SearchCount(), before + 1);
  EXPECT_TRUE(CPathSearch(march).FindPath(other, W, N)) << "a goal is entered whoever holds it";
}

// On small random worlds of land, sea and lakes, with natives here and
// there and units of two countries and strengths, every march, voyage and
// conquest route asked in one grant, in a random order, finds what the same
// search finds outside any grant, where nothing is remembered.
TEST_F(PathSearchTest, SearchesInAGrantAnswerAsTheyDoOutsideOneOnRandomWorlds) {
  constexpr u32 kFirst = 1130, kCount = 12;
  WorldDice next(777);
  const CAILandPathPolicy march;
  const CAISeaPathPolicy voyage;
  const CConquestPathPolicy conquest;
  const std::vector<const CPathPolicy*> policies{&march, &voyage, &conquest};
  struct Ask {
    const CPathPolicy* policy;
    CUnit* unit;
    u32 start;
    u32 goal;
  };
  int rememberedAnswers = 0;
  for (int world = 0; world < 40; ++world) {
    SCOPED_TRACE(world);
    for (u32 i = 0; i < kCount; ++i) {
      const u32 kind = next(10);  // 0-5 land, 6-8 sea, 9 lake
      CProvince& p = Place(kFirst + i, kind < 6 ? 0 : (kind < 9 ? 5 : 6), static_cast<i32>(100 * i));
      p.area = kind < 6 ? 1 : (kind < 9 ? kSeaArea : kLakeArea);
      p.natives = kind < 6 && next(10) < 3 ? 500 : 0;
      Know(kFirst + i, 1);
      Know(kFirst + i, 2);
    }
    LinkAtRandom(kFirst, kCount, 16, next);
    ForgetLandMasses();
    std::vector<Ask> asks;
    for (int ask = 0; ask < 60; ++ask) {
      const CPathPolicy* policy = policies[next(3)];
      const u32 start = kFirst + next(kCount), goal = kFirst + next(kCount);
      CCountry* owner = next(2) == 0 ? england : france;
      const f32 strength = static_cast<f32>(100 * (1 + next(5)));
      CUnit* unit = policy == &voyage ? static_cast<CUnit*>(Fleet(owner, start, strength / 100.0f))
                                      : static_cast<CUnit*>(Army(owner, start, strength));
      asks.push_back({policy, unit, start, goal});
    }
    std::vector<std::pair<bool, std::vector<u32>>> plain;
    for (const Ask& ask : asks) {
      CPathSearch search(*ask.policy);
      const bool found = search.FindPath(ask.unit, ask.start, ask.goal);
      plain.emplace_back(found, search.Path());
    }
    const CFailedMarchScope grant;
    for (std::size_t i = 0; i < asks.size(); ++i) {
      const Ask& ask = asks[i];
      const u64 before = CPathSearch::SearchCount();
      CPathSearch search(*ask.policy);
      EXPECT_EQ(search.FindPath(ask.unit, ask.start, ask.goal), plain[i].first)
          << "ask " << i << " from " << ask.start << " to " << ask.goal;
      EXPECT_EQ(search.Path(), plain[i].second) << "ask " << i;
      EXPECT_EQ(CPathSearch::SearchCount(), before + 1);
      if (ask.policy->MayReach(ask.unit, GetProvince(ask.start), GetProvince(ask.goal)) == false) ++rememberedAnswers;
    }
  }
  EXPECT_GT(rememberedAnswers, 100) << "the worlds give the memory work";
}

// The computer players' march asking its start check before anything of
// the map's shape.
class StartFirstMarch : public CAILandPathPolicy {
 public:
  bool MayReachByShape(const CProvince& /*start*/, const CProvince& /*goal*/) const override { return true; }
};

// On small random worlds of land masses parted by sea and lakes, with
// natives, unknown provinces and a neighbour's land the armies may not
// enter, a march that asks the map's shape before its start check answers
// every ask as one that asks the start check first, while a King grants its
// armies and outside: the same way or none, the marches remembered alike.
TEST_F(PathSearchTest, AMarchAskingTheShapeFirstAnswersAsOneAskingTheStartFirstOnRandomWorlds) {
  constexpr u32 kFirst = 1130, kCount = 12;
  WorldDice next(4242);
  const CAILandPathPolicy shapeFirst;
  const StartFirstMarch startFirst;
  int shapeRefused = 0, found = 0, lost = 0;
  for (int world = 0; world < 60; ++world) {
    SCOPED_TRACE(world);
    for (u32 i = 0; i < kCount; ++i) {
      const u32 kind = next(10);  // 0-6 land, 7-8 sea, 9 lake
      CProvince& p = Place(kFirst + i, kind < 7 ? 0 : (kind < 9 ? 5 : 6), static_cast<i32>(100 * i));
      p.area = kind < 7 ? 1 : (kind < 9 ? kSeaArea : kLakeArea);
      p.natives = kind < 7 && next(10) < 2 ? 500 : 0;
      p.owner = p.controller = kind < 7 && next(10) < 3 ? france : nullptr;
      p.knownBy[1] = 0;
      if (next(10) < 8) Know(kFirst + i, 1);
    }
    LinkAtRandom(kFirst, kCount, 14, next);
    ForgetLandMasses();
    std::vector<std::tuple<CUnit*, u32, u32>> asks;
    for (int ask = 0; ask < 40; ++ask) {
      const u32 start = kFirst + next(kCount), goal = kFirst + next(kCount);
      asks.emplace_back(Army(england, start, static_cast<f32>(1000 * (1 + next(4)))), start, goal);
    }
    for (const bool granting : {false, true}) {
      std::vector<std::pair<bool, std::vector<u32>>> answers[2];
      for (const int order : {0, 1}) {
        const CPathPolicy& policy = order == 0 ? static_cast<const CPathPolicy&>(shapeFirst) : startFirst;
        std::optional<CFailedMarchScope> grant;
        if (granting) grant.emplace();
        for (const auto& [unit, start, goal] : asks) {
          CPathSearch search(policy);
          const bool way = search.FindPath(unit, start, goal);
          answers[order].emplace_back(way, search.Path());
        }
      }
      ASSERT_EQ(answers[0].size(), asks.size());
      for (std::size_t i = 0; i < asks.size(); ++i) {
        const auto& [unit, start, goal] = asks[i];
        EXPECT_EQ(answers[0][i], answers[1][i]) << "ask " << i << " from " << start << " to " << goal;
        if (granting) continue;
        (answers[0][i].first ? found : lost) += 1;
        if (!shapeFirst.MayReachByShape(GetProvince(start), GetProvince(goal))) ++shapeRefused;
      }
    }
  }
  EXPECT_GT(shapeRefused, 300) << "the worlds part the land";
  EXPECT_GT(found, 300) << "and join it elsewhere";
  EXPECT_GT(lost, 800) << "and shut other ways";
}

// On small random worlds of land, sea and lakes, with natives, unknown
// provinces, a walled town and armies of two countries at war, a conquest
// route is told it has no way into its goal only when the search finds none.
TEST_F(PathSearchTest, AGoalWithNoWayInIsOneTheConquestRouteFindsNoWayToOnRandomWorlds) {
  constexpr u32 kFirst = 1130, kCount = 12;
  WorldDice next(2024);
  const CConquestPathPolicy conquest;
  AtWar(england, france);
  CLandUnit* enemy = Army(france, 0, 1000);
  int shut = 0, found = 0;
  for (int world = 0; world < 60; ++world) {
    SCOPED_TRACE(world);
    for (u32 i = 0; i < kCount; ++i) {
      const u32 kind = next(10);  // 0-5 land, 6-8 sea, 9 lake
      CProvince& p = Place(kFirst + i, kind < 6 ? 0 : (kind < 9 ? 5 : 6), static_cast<i32>(100 * i));
      p.area = kind < 6 ? 1 : (kind < 9 ? kSeaArea : kLakeArea);
      p.natives = kind < 6 && next(10) < 3 ? 500 : 0;
      p.owner = p.controller = nullptr;
      p.city = nullptr;
      p.knownBy[1] = p.knownBy[2] = 0;
      if (next(10) < 8) Know(kFirst + i, 1);
      Know(kFirst + i, 2);
    }
    CProvince& town = GetProvince(kFirst + next(kCount));
    if (town.IsLand()) {
      town.owner = town.controller = france;
      CityIn(town, 1.0f);
    }
    LinkAtRandom(kFirst, kCount, 16, next);
    ForgetLandMasses();
    enemy->MoveToProvince(kFirst + next(kCount));
    for (int ask = 0; ask < 30; ++ask) {
      const u32 start = kFirst + next(kCount), goal = kFirst + next(kCount);
      CLandUnit* army = Army(england, start, static_cast<f32>(1000 * (1 + next(4))));
      CPathSearch search(conquest);
      const bool way = search.FindPath(army, start, goal);
      found += way ? 1 : 0;
      if (conquest.HasWayIntoGoal(*army, start, goal)) continue;
      ++shut;
      EXPECT_FALSE(way) << "from " << start << " to " << goal;
    }
  }
  EXPECT_GT(shut, 200) << "the worlds wall goals in";
  EXPECT_GT(found, 100) << "and leave ways to others";
}

// The computer players' voyage asked the plain way: the fleet's step test
// and, short of the goal, no enemy in the water, every time a step is weighed.
class PlainVoyage : public CAISeaPathPolicy {
 public:
  bool IsPassable(const CUnit* unit, const CProvince& goal, const CProvince& current, const CProvince& next,
                  const CNeighbourRecord& entry) const override {
    if (!CSeaPathPolicy::IsPassable(unit, goal, current, next, entry)) return false;
    return &next == &goal || !unit || !next.HasEnemyUnitOf(unit->GetOwnerId());
  }
};

// On small random worlds of sea and ports, with unknown waters, a hostile
// harbour and enemy fleets here and there, a voyage that answers each
// water's entry once a search finds what the plain one finds, the same
// way, ties and all.
TEST_F(PathSearchTest, AVoyageAnswersEachWatersEntryOnceAndFindsThePlainWayOnRandomWorlds) {
  constexpr u32 kFirst = 1130, kCount = 14;
  WorldDice next(99);
  const CAISeaPathPolicy voyage;
  const PlainVoyage plain;
  AtWar(england, france);
  std::vector<CNavalUnit*> enemies{Fleet(france, 0, 5), Fleet(france, 0, 5)};
  int found = 0, lost = 0;
  for (int world = 0; world < 60; ++world) {
    SCOPED_TRACE(world);
    for (u32 i = 0; i < kCount; ++i) {
      const bool land = next(10) < 3;
      CProvince& p = Place(kFirst + i, land ? 0 : 5, static_cast<i32>(100 * next(20)), static_cast<i32>(100 * next(5)));
      p.area = land ? 1 : kSeaArea;
      p.port = nullptr;
      p.portSeaZone = 0;
      p.owner = p.controller = nullptr;
      p.knownBy[1] = 0;
      if (next(10) < 8) Know(kFirst + i, 1);
    }
    LinkAtRandom(kFirst, kCount, 24, next, true);
    for (u32 i = 0; i < kCount; ++i) {
      CProvince& p = GetProvince(kFirst + i);
      const auto records = p.Neighbours().LandRecords();
      if (!p.IsLand() || records.empty()) continue;
      const u32 sea = records[next(static_cast<u32>(records.size()))].provinceId;
      if (!GetProvince(sea).IsSea()) continue;
      PortIn(p);
      p.portSeaZone = sea;
      if (next(3) == 0) p.owner = p.controller = france;
    }
    ForgetLandMasses();
    for (CNavalUnit* enemy : enemies) enemy->MoveToProvince(kFirst + next(kCount));
    for (int ask = 0; ask < 30; ++ask) {
      const u32 start = kFirst + next(kCount), goal = kFirst + next(kCount);
      CNavalUnit* fleet = Fleet(england, start, static_cast<f32>(1 + next(5)));
      CPathSearch once(voyage), plainly(plain);
      const bool way = once.FindPath(fleet, start, goal);
      EXPECT_EQ(way, plainly.FindPath(fleet, start, goal)) << "from " << start << " to " << goal;
      EXPECT_EQ(once.Path(), plainly.Path()) << "from " << start << " to " << goal;
      (way ? found : lost) += 1;
    }
  }
  EXPECT_GT(found, 200) << "the worlds leave ways";
  EXPECT_GT(lost, 200) << "and shut others";
}

// The strength tests a route search asks, witnessed: each answer bounds the
// strengths that would have been answered alike.
TEST(StrengthWitness, EachTestBoundsTheStrengthsAnsweredAlike) {
  EXPECT_TRUE(HasStrengthFor(3000, 2500));
  BeginStrengthWitness();
  EXPECT_TRUE(HasStrengthFor(3000, 2500));
  EXPECT_TRUE(HasStrengthFor(3000, 2000));
  EXPECT_FALSE(HasStrengthFor(3000, 7500));
  EXPECT_FALSE(HasStrengthFor(3000, 5000));
  const CStrengthRange range = EndStrengthWitness();
  EXPECT_EQ(range.atLeast, 2500);
  EXPECT_EQ(range.below, 5000);
  struct Case {
    i32 strength;
    bool alike;
  };
  for (const Case c : {Case{2499, false}, Case{2500, true}, Case{4999, true}, Case{5000, false}}) {
    EXPECT_EQ(range.Holds(c.strength), c.alike) << c.strength;
  }
  HasStrengthFor(100, 2500);
  BeginStrengthWitness();
  const CStrengthRange untested = EndStrengthWitness();
  EXPECT_TRUE(untested.Holds(std::numeric_limits<i32>::min()));
  EXPECT_TRUE(untested.Holds(std::numeric_limits<i32>::max() - 1));
}

// A conquest route that found no way is remembered while a King grants its
// armies, for the same start and an army alike of a strength the first
// search's fortress tests answer alike; and what a route free to put to
// sea again could reach from there is walked, which rules out any goal
// beyond it for an army alike and no stronger, from anywhere in it. From S
// the only way to G leads through France's walled town F (level 1: 2,500
// men pass) and then the natives of N, who bar it.
TEST_F(PathSearchTest, AConquestRouteThatFoundNoWayIsRememberedForItsStartAndAlikeStrengths) {
  constexpr u32 S = 1110, F = 1111, N = 1112, G = 1113;
  Place(S, 0, 0);
  CProvince& town = Place(F, 0, 100);
  town.owner = town.controller = france;
  CityIn(town, 1.0f);
  Place(N, 0, 200).natives = 500;
  Place(G, 0, 300);
  Link({{S, F, false}, {F, N, false}, {N, G, false}});
  for (u32 id : {S, F, N, G}) Know(id, 1);
  AtWar(england, france);
  CLandUnit* first = Army(england, S, 3000);
  CLandUnit* alike = Army(england, S, 2600);
  CLandUnit* weak = Army(england, S, 2000);
  CLandUnit* weaker = Army(england, S, 1000);
  CLandUnit* inTheTown = Army(england, F, 3000);
  const CConquestPathPolicy route;
  EXPECT_FALSE(CPathSearch(route).FindPath(first, S, G));
  EXPECT_FALSE(IsKnownFailedRoute(*alike, S, G)) << "nothing is remembered outside a grant";
  {
    const CFailedMarchScope grant;
    EXPECT_FALSE(CPathSearch(route).FindPath(first, S, G));
    EXPECT_TRUE(IsKnownFailedRoute(*alike, S, G)) << "the walls let 2,600 men pass as they let 3,000";
    EXPECT_FALSE(IsKnownFailedRoute(*weak, S, G)) << "the walls stop 2,000 men";
    EXPECT_FALSE(IsKnownFailedRoute(*inTheTown, F, G)) << "another start";
    EXPECT_FALSE(IsKnownFailedRoute(*first, S, N)) << "another goal";
    first->exiled = 1;
    EXPECT_FALSE(IsKnownFailedRoute(*first, S, G)) << "an exiled army is asked otherwise";
    first->exiled = 0;
    struct Case {
      CLandUnit* army;
      u32 start;
      u32 goal;
      bool beyond;
      const char* why;
    };
    for (const Case c : {Case{weak, S, G, true, "no stronger, it reaches no further than the first"},
                         Case{first, F, G, true, "from anywhere the first could reach"},
                         Case{first, F, N, false, "the natives' province borders what the first reached"},
                         Case{inTheTown, F, G, false, "on France's land, it is asked otherwise"}}) {
      EXPECT_EQ(IsBeyondRouteReach(*c.army, c.start, c.goal), c.beyond) << c.why;
    }
  }
  {
    const CFailedMarchScope grant;
    EXPECT_FALSE(CPathSearch(route).FindPath(weak, S, G));
    EXPECT_TRUE(IsKnownFailedRoute(*weaker, S, G)) << "the walls stop 1,000 men as they stop 2,000";
  }
  EXPECT_FALSE(IsKnownFailedRoute(*alike, S, G)) << "forgotten when the grant ends";
}

// A country's answer whether it may enter a province is remembered only
// while a King grants (the outermost scope), for that country and province.
TEST_F(PathSearchTest, ACountrysEntryAnswerIsRememberedOnlyWhileAKingGrants) {
  RememberCountryEntry(1, 1130, false);
  EXPECT_FALSE(KnownCountryEntry(1, 1130).has_value());
  {
    const CFailedMarchScope grant;
    EXPECT_FALSE(KnownCountryEntry(1, 1130).has_value());
    RememberCountryEntry(1, 1130, false);
    RememberCountryEntry(2, 1131, true);
    { const CFailedMarchScope claim; }
    EXPECT_EQ(KnownCountryEntry(1, 1130), std::optional<bool>(false));
    EXPECT_EQ(KnownCountryEntry(2, 1131), std::optional<bool>(true));
    EXPECT_FALSE(KnownCountryEntry(2, 1130).has_value());
    EXPECT_FALSE(KnownCountryEntry(1, 1131).has_value());
  }
  EXPECT_FALSE(KnownCountryEntry(1, 1130).has_value());
}

// Known land, French or nobody's, England and France at peace and then at
// war: England's armies may set foot in French land only at war, France's
// always; a conquest route's start check answers so while a King grants
// (each country asked once a goal) as outside.
TEST_F(PathSearchTest, AConquestRoutesStartCheckWhileAKingGrantsAnswersWhoseTheGoalIs) {
  constexpr u32 kFirst = 1130, kCount = 8;
  WorldDice next(515);
  const CConquestPathPolicy conquest;
  CLandUnit* ours = Army(england, kFirst, 1000);
  CLandUnit* theirs = Army(france, kFirst, 1000);
  int refused = 0;
  for (const bool war : {false, true}) {
    if (war) AtWar(england, france);
    for (u32 i = 0; i < kCount; ++i) {
      CProvince& p = Place(kFirst + i, 0, static_cast<i32>(100 * i));
      p.area = 1;
      p.owner = p.controller = i > 0 && next(2) == 0 ? france : nullptr;
      Know(kFirst + i, 1);
      Know(kFirst + i, 2);
    }
    const CFailedMarchScope grant;
    for (int round = 0; round < 2; ++round) {
      for (u32 i = 1; i < kCount; ++i) {
        const CProvince& start = GetProvince(kFirst);
        const CProvince& goal = GetProvince(kFirst + i);
        const bool french = goal.owner == france;
        SCOPED_TRACE(goal.provinceId);
        EXPECT_EQ(conquest.StartCheck(ours, start, goal), war || !french);
        EXPECT_TRUE(conquest.StartCheck(theirs, start, goal));
        refused += conquest.StartCheck(ours, start, goal) ? 0 : 1;
      }
    }
  }
  EXPECT_GT(refused, 2) << "French land at peace shuts England out";
}

}  // namespace
}  // namespace qz::test

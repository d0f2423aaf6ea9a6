// The path search on small graphs of its own, its policies, and the days
// one step of a move takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "PathSearchFixture.h"
#include "military/paths/FailedMarches.h"
#include "military/paths/PathCosts.h"
#include "military/paths/PathPolicies.h"
#include "world/rules/LandReach.h"
#include "world/rules/PathSearch.h"

namespace qz::test {
namespace {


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

}  // namespace
}  // namespace qz::test

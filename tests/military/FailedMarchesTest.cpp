// What the path searches remember while a King grants its armies: marches,
// conquest routes and countries' entry answers that found no way, the
// strengths a wall or treaty zone asked for, and the same answers as
// searches outside a grant on random worlds.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "PathSearchFixture.h"
#include "military/paths/FailedMarches.h"
#include "military/paths/PathPolicies.h"
#include "military/units/StrengthWitness.h"
#include "world/rules/LandReach.h"
#include "world/rules/PathSearch.h"

namespace qz::test {
namespace {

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

// Battles and sieges in whole games: the Armada and Lord Howard's fleet
// meet in the Channel; at Flodden the Scots besiege Norham, Surrey comes up
// and the battle decides who holds the field; and a client fed the host's
// packets sees the same armies, fleets, combats and controllers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "ShellFixture.h"
#include "ai/king/AIKing.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/packets/PacketBridge.h"
#include "core/time/GameClock.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "game/GameStart.h"
#include "military/combat/Combat.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

std::vector<std::vector<u8>>& Outbox() {
  static std::vector<std::vector<u8>> outbox;
  return outbox;
}

// What every machine must agree on of a unit: where it stands, its way,
// its three arms and its morale.
struct UnitState {
  u32 location;
  std::vector<u32> path;
  f32 arms[3];
  f32 morale;
};

// A combat as every machine holds it: its kind and the units of each side.
struct CombatState {
  int kind;
  std::set<std::string> attackers;
  std::set<std::string> defenders;
  bool operator==(const CombatState&) const = default;
};

struct WorldState {
  std::map<std::string, UnitState> units;
  std::map<u32, std::vector<CombatState>> combats;  // by province
  std::map<u32, u32> controllers;                    // province to country id
};

class CombatCampaign : public test::ShellTest {
 protected:
  void TearDown() override {
    unsetenv("QZ_SCENARIO");
    unsetenv("QZ_COUNTRY");
    ShellTest::TearDown();
  }
  bool Start(const char* scenario, const char* country) {
    setenv("QZ_SCENARIO", scenario, 1);
    setenv("QZ_COUNTRY", country, 1);
    if (!Run().StartUp()) return false;
    for (int i = 0; i < test::kPatienceFrames && !TimeRuns(); ++i) run_->RunFrames(1, 1);
    return TimeRuns();
  }
  static bool TimeRuns() { return GameObject() != nullptr && GameClock() != nullptr && GameClock()->IsRunning(); }
  void RunDay() {
    const i32 day = GameClock()->GetDate().DayNumber();
    for (int guard = 0; guard < 50 && GameClock()->GetDate().DayNumber() == day; ++guard) {
      run_->RunFrames(1, GameClock()->TicksPerDay());
    }
  }
  static CUnit* UnitNamed(const char* tag, const std::string& name) {
    CCountry* country = GetCountry(TagToCountryId(tag));
    CUnit* found = nullptr;
    if (!country) return nullptr;
    country->units.Each([&](CNamedObject* object) {
      if (auto* unit = dynamic_cast<CUnit*>(object); unit && name == unit->GetName()) found = unit;
    });
    return found;
  }
  static std::string NameOf(const CUnit& unit) {
    return std::string(unit.GetOwner() ? unit.GetOwner()->GetTag() : "?") + ":" + unit.GetName();
  }
  static WorldState State() {
    WorldState state;
    for (u32 id = 1; id < kCountrySlots; ++id) {
      CCountry* country = GetCountry(id);
      if (!country) continue;
      country->units.Each([&](CNamedObject* object) {
        auto* unit = dynamic_cast<CUnit*>(object);
        if (!unit) return;
        UnitState s{unit->GetLocation(), unit->Path(), {0, 0, 0}, unit->morale};
        if (const CLandUnit* army = unit->AsLandUnit()) {
          s.arms[0] = army->infantry;
          s.arms[1] = army->cavalry;
          s.arms[2] = army->artillery;
        } else if (const auto* fleet = dynamic_cast<const CNavalUnit*>(unit)) {
          s.arms[0] = fleet->warships;
          s.arms[1] = fleet->galleys;
          s.arms[2] = fleet->transports;
        }
        state.units[NameOf(*unit)] = s;
      });
    }
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      const CProvince& p = GetProvince(id);
      if (p.controller) state.controllers[id] = p.controller->GetCountryId();
      if (!p.HasCombats()) continue;
      for (const CCombat* combat : CombatsIn(p)) {
        CombatState c{combat->Kind(), {}, {}};
        combat->Attacker().units.ForEachUnit([&](CUnit* unit) { c.attackers.insert(NameOf(*unit)); });
        combat->Defender().units.ForEachUnit([&](CUnit* unit) { c.defenders.insert(NameOf(*unit)); });
        state.combats[id].push_back(c);
      }
    }
    return state;
  }
  static void ExpectSameWorld(const WorldState& client, const WorldState& host) {
    EXPECT_EQ(client.controllers, host.controllers);
    EXPECT_EQ(client.combats, host.combats);
    ASSERT_EQ(client.units.size(), host.units.size());
    for (const auto& [name, state] : host.units) {
      ASSERT_TRUE(client.units.contains(name)) << name;
      const UnitState& seen = client.units.at(name);
      EXPECT_EQ(seen.location, state.location) << name;
      EXPECT_EQ(seen.path, state.path) << name;
      for (int arm = 0; arm < 3; ++arm) EXPECT_FLOAT_EQ(seen.arms[arm], state.arms[arm]) << name << " " << arm;
      EXPECT_FLOAT_EQ(seen.morale, state.morale) << name;
    }
  }

  // Plays the scenario for the host's country for `days`, keeping what it
  // sends; then feeds it, message by message, to a client's game of the
  // same file played by `clientCountry`, and compares the two worlds.
  // The country's computer player plays no more: its units keep the
  // marches the scenario gave them (its Generals would send them to their
  // own targets).
  static void SilenceComputerPlayer(const char* tag) {
    if (CAIKing* king = ActiveKingOf(TagToCountryId(tag))) king->Stop();
  }

  void ReplayOnAClient(const char* scenario, const char* hostCountry, const char* clientCountry, int days,
                       int expectCombatsAtLeast, const char* silenced = nullptr) {
    ASSERT_TRUE(Start(scenario, hostCountry));
    if (silenced) SilenceComputerPlayer(silenced);
    Outbox().clear();
    GetSchedulerHooks().isNetworked = [] { return true; };
    GetSchedulerHooks().sendMessage = [](std::span<const u8> message) {
      Outbox().emplace_back(message.begin(), message.end());
    };
    const i32 start = GameClock()->GetDate().DayNumber();
    int combatDays = 0;
    for (int day = 0; day < days; ++day) {
      RunDay();
      combatDays += State().combats.empty() ? 0 : 1;
    }
    EXPECT_GE(combatDays, expectCombatsAtLeast);
    const WorldState host = State();
    const i32 end = GameClock()->GetDate().DayNumber();
    EXPECT_EQ(run_->Finish(), 0);
    run_.reset();
    ClearHooks();
    ASSERT_FALSE(Outbox().empty());

    setenv("QZ_SCENARIO", scenario, 1);
    setenv("QZ_COUNTRY", clientCountry, 1);
    ASSERT_TRUE(Run().StartUp());
    GetRouterHooks().isHost = [] { return false; };
    for (int i = 0; i < test::kPatienceFrames && !TimeRuns(); ++i) run_->RunFrames(1, 1);
    ASSERT_TRUE(TimeRuns());
    ASSERT_EQ(GameClock()->GetDate().DayNumber(), start);
    // A client's days pass only with the host's date events, which travel
    // among the messages: each message in turn, a frame after each.
    const CPacketSender fromHost{0, true, 0};
    for (const std::vector<u8>& message : Outbox()) {
      ReceiveMessage(message, fromHost);
      run_->RunFrames(1, 1);
    }
    EXPECT_EQ(GameClock()->GetDate().DayNumber(), end);
    ExpectSameWorld(State(), host);
    EXPECT_EQ(run_->Finish(), 0);
  }
};

f32 Ships(const CUnit* unit) {
  const auto* fleet = dynamic_cast<const CNavalUnit*>(unit);
  return fleet ? fleet->warships + fleet->galleys + fleet->transports : 0.0f;
}

TEST_F(CombatCampaign, TheArmadaAndHowardsFleetFightInTheChannel) {
  ASSERT_TRUE(Start("armada1588.qzg", "ENG"));
  CUnit* armada = UnitNamed("SPA", "La Felicisima Armada");
  CUnit* howard = UnitNamed("ENG", "Lord Howard's Fleet");
  ASSERT_NE(armada, nullptr);
  ASSERT_NE(howard, nullptr);
  ASSERT_TRUE(armada->IsNaval());
  ASSERT_TRUE(howard->IsNaval());
  ASSERT_FALSE(armada->Path().empty());
  ASSERT_FALSE(howard->Path().empty());
  // The tercios sail aboard.
  ASSERT_EQ(dynamic_cast<CNavalUnit*>(armada)->GetCargoRegiments(), 20);
  // The Channel: the waters either fleet's way crosses.
  std::set<u32> channel{armada->GetLocation()};
  channel.insert(armada->Path().begin(), armada->Path().end());
  channel.insert(howard->Path().begin(), howard->Path().end());
  for (const u32 id : channel) ASSERT_TRUE(GetProvince(id).IsSea()) << id;
  const f32 before = Ships(armada) + Ships(howard);

  u32 where = 0;
  for (int day = 0; day < 30 && where == 0; ++day) {
    RunDay();
    armada = UnitNamed("SPA", "La Felicisima Armada");
    howard = UnitNamed("ENG", "Lord Howard's Fleet");
    ASSERT_NE(armada, nullptr) << day;
    ASSERT_NE(howard, nullptr) << day;
    const CCombat* battle = AsCombat(armada->GetBattle());
    if (battle && battle->Kind() == 2 && battle->Holds(*howard)) where = battle->ProvinceId();
  }
  ASSERT_NE(where, 0u) << "the fleets never fought";
  EXPECT_TRUE(channel.contains(where)) << where;
  for (int day = 0; day < 10; ++day) RunDay();
  EXPECT_LT(Ships(UnitNamed("SPA", "La Felicisima Armada")) + Ships(UnitNamed("ENG", "Lord Howard's Fleet")), before);
  EXPECT_EQ(run_->Finish(), 0);
}

// Both armies march at twice their countries' morale, so the battle in the
// woods of Norham lasts months rather than the weeks of two armies at their
// countries' morale on plains.
TEST_F(CombatCampaign, AtFloddenTheScotsBesiegeNorhamAndTheBattleDecidesTheField) {
  ASSERT_TRUE(Start("flodden.qzg", "ENG"));
  SilenceComputerPlayer("SCO");
  CUnit* surrey = UnitNamed("ENG", "The Earl of Surrey's Army");
  CUnit* scots = UnitNamed("SCO", "The Host of Scotland");
  ASSERT_NE(surrey, nullptr);
  ASSERT_NE(scots, nullptr);
  const u32 norham = surrey->Path().back();
  ASSERT_EQ(scots->Path().back(), norham);
  const u32 england = TagToCountryId("ENG");
  const u32 scotland = TagToCountryId("SCO");
  const auto onBothSides = [&](const CCombat& combat) {
    const auto holds = [&](u32 country) {
      return combat.Attacker().units.HasUnitOf(country) || combat.Defender().units.HasUnitOf(country);
    };
    return holds(england) && holds(scotland);
  };
  int besiegedOn = -1;
  int foughtFrom = -1;
  int decidedOn = -1;
  for (int day = 0; day < 200 && decidedOn < 0; ++day) {
    RunDay();
    bool battle = false;
    for (const CCombat* combat : CombatsIn(GetProvince(norham))) {
      if (IsSiegeKind(combat->Kind()) && combat->Attacker().units.HasUnitOf(scotland) && besiegedOn < 0) {
        besiegedOn = day;
      }
      if (combat->Kind() == 1 && onBothSides(*combat)) battle = true;
    }
    if (battle && foughtFrom < 0) foughtFrom = day;
    if (!battle && foughtFrom >= 0) decidedOn = day;
  }
  // The Scots come first and sit down before the castle; Surrey comes up.
  ASSERT_GE(besiegedOn, 0);
  ASSERT_GT(foughtFrom, besiegedOn);
  ASSERT_GT(decidedOn, foughtFrom) << "the battle was never decided";
  // The winner holds the field; the loser's army has left it or is gone.
  surrey = UnitNamed("ENG", "The Earl of Surrey's Army");
  scots = UnitNamed("SCO", "The Host of Scotland");
  const bool englishHold = surrey && surrey->GetLocation() == norham && !surrey->retreating;
  const bool scotsHold = scots && scots->GetLocation() == norham && !scots->retreating;
  ASSERT_NE(englishHold, scotsHold);
  const CCountry* controller = GetProvince(norham).controller;
  ASSERT_NE(controller, nullptr);
  if (englishHold) {
    EXPECT_EQ(controller->GetCountryId(), england);
    for (const CCombat* combat : CombatsIn(GetProvince(norham))) {
      EXPECT_FALSE(combat->Attacker().units.HasUnitOf(scotland)) << "the siege outlived its army";
    }
  } else {
    // Norham's walls still stand between the Scots and the town: the
    // siege goes on unless it has already fallen to them.
    bool siege = false;
    for (const CCombat* combat : CombatsIn(GetProvince(norham))) siege = siege || IsSiegeKind(combat->Kind());
    EXPECT_TRUE(siege || controller->GetCountryId() == scotland);
  }
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(CombatCampaign, AClientFedTheHostsPacketsSeesTheSameSiegeAndBattleAtFlodden) {
  ReplayOnAClient("flodden.qzg", "ENG", "SCO", 40, 5, "SCO");
}

TEST_F(CombatCampaign, AClientFedTheHostsPacketsSeesTheSameBattleInTheChannel) {
  ReplayOnAClient("armada1588.qzg", "ENG", "SPA", 20, 1);
}

}  // namespace
}  // namespace qz

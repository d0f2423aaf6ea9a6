// Armies on the march in whole games: the campaign's Northern Levy, whose
// file gives it a step due on the twelfth day, and the two armies of the
// Flodden game marching on Norham.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/packets/PacketBridge.h"
#include "core/time/GameClock.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "game/GameStart.h"
#include "military/units/LandUnit.h"
#include "military/units/Unit.h"

namespace qz {
namespace {

// What the host sent.
struct SentMessage {
  std::vector<u8> bytes;
};
std::vector<SentMessage>& Outbox() {
  static std::vector<SentMessage> outbox;
  return outbox;
}

// What every machine must agree on of a unit.
struct UnitState {
  u32 location;
  std::vector<u32> path;
  f32 infantry;
  f32 cavalry;
  f32 artillery;
  f32 morale;
  bool operator==(const UnitState&) const = default;
};

class UnitMarch : public test::ShellTest {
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
  static std::map<std::string, UnitState> UnitStates() {
    std::map<std::string, UnitState> states;
    for (u32 id = 1; id < 99; ++id) {
      CCountry* country = GetCountry(id);
      if (!country) continue;
      country->units.Each([&](CNamedObject* object) {
        const auto* army = dynamic_cast<const CLandUnit*>(object);
        if (!army) return;
        states[army->GetName()] = {army->GetLocation(), army->Path(), army->infantry, army->cavalry, army->artillery,
                                   army->morale};
      });
    }
    return states;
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
};

TEST_F(UnitMarch, TheNorthernLevyArrivesOnTheTwelfthDay) {
  ASSERT_TRUE(Start("1492.qzg", "ENG"));
  CUnit* levy = UnitNamed("ENG", "Northern Levy");
  ASSERT_NE(levy, nullptr);
  ASSERT_EQ(levy->Path().size(), 1u);
  const u32 from = levy->GetLocation();
  const u32 home = levy->Path().front();
  const i32 start = GameClock()->GetDate().DayNumber();
  while (GameClock()->GetDate().DayNumber() - start < 11) {
    RunDay();
    ASSERT_EQ(levy->GetLocation(), from) << GameClock()->GetDate().DayNumber() - start;
  }
  RunDay();
  EXPECT_EQ(GameClock()->GetDate().DayNumber() - start, 12);
  EXPECT_EQ(levy->GetLocation(), home);
  EXPECT_TRUE(levy->Path().empty());
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(UnitMarch, AtFloddenBothArmiesMarchOnNorham) {
  ASSERT_TRUE(Start("flodden.qzg", "ENG"));
  CUnit* surrey = UnitNamed("ENG", "The Earl of Surrey's Army");
  CUnit* scots = UnitNamed("SCO", "The Host of Scotland");
  ASSERT_NE(surrey, nullptr);
  ASSERT_NE(scots, nullptr);
  ASSERT_FALSE(surrey->Path().empty());
  ASSERT_FALSE(scots->Path().empty());
  const u32 surreyFrom = surrey->GetLocation();
  const u32 scotsFrom = scots->GetLocation();
  EXPECT_EQ(surrey->Path().back(), scots->Path().back());
  for (int day = 0; day < 30; ++day) RunDay();
  EXPECT_NE(surrey->GetLocation(), surreyFrom);
  EXPECT_NE(scots->GetLocation(), scotsFrom);
  EXPECT_EQ(run_->Finish(), 0);
}

// The host's packets fed on their days to a client's game of the same file
// leave every army where the host has it, with its path, arms and morale.
TEST_F(UnitMarch, AClientFedTheHostsPacketsSeesTheSameArmies) {
  ASSERT_TRUE(Start("flodden.qzg", "ENG"));
  Outbox().clear();
  GetSchedulerHooks().isNetworked = [] { return true; };
  GetSchedulerHooks().sendMessage = [](std::span<const u8> message) {
    Outbox().push_back({std::vector<u8>(message.begin(), message.end())});
  };
  const i32 start = GameClock()->GetDate().DayNumber();
  for (int day = 0; day < 30; ++day) RunDay();
  ASSERT_EQ(GameClock()->GetDate().DayNumber(), start + 30);
  const std::map<std::string, UnitState> host = UnitStates();
  const i32 end = GameClock()->GetDate().DayNumber();
  EXPECT_EQ(run_->Finish(), 0);
  run_.reset();
  ClearHooks();
  ASSERT_FALSE(Outbox().empty());

  setenv("QZ_SCENARIO", "flodden.qzg", 1);
  setenv("QZ_COUNTRY", "SCO", 1);
  ASSERT_TRUE(Run().StartUp());
  GetRouterHooks().isHost = [] { return false; };
  for (int i = 0; i < test::kPatienceFrames && !TimeRuns(); ++i) run_->RunFrames(1, 1);
  ASSERT_TRUE(TimeRuns());
  ASSERT_EQ(GameClock()->GetDate().DayNumber(), start);
  // A client's days pass only with the host's date events, which travel
  // among the messages: each message in turn, a frame after each.
  const CPacketSender fromHost{0, true, 0};
  for (const SentMessage& message : Outbox()) {
    ReceiveMessage(message.bytes, fromHost);
    run_->RunFrames(1, 1);
  }
  EXPECT_EQ(GameClock()->GetDate().DayNumber(), end);
  const std::map<std::string, UnitState> client = UnitStates();
  ASSERT_EQ(client.size(), host.size());
  for (const auto& [name, state] : host) {
    ASSERT_TRUE(client.contains(name)) << name;
    const UnitState& seen = client.at(name);
    EXPECT_EQ(seen.location, state.location) << name;
    EXPECT_EQ(seen.path, state.path) << name;
    EXPECT_FLOAT_EQ(seen.infantry, state.infantry) << name;
    EXPECT_FLOAT_EQ(seen.cavalry, state.cavalry) << name;
    EXPECT_FLOAT_EQ(seen.artillery, state.artillery) << name;
    EXPECT_FLOAT_EQ(seen.morale, state.morale) << name;
  }
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz

// Running combats in a save: a battle and a siege read back into the same
// combats, going on exactly where they were; a block naming no units is
// dropped; the text written again is the same; a loaded battle keeps the
// bonuses and columns of its first day.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CombatFixture.h"
#include "core/events/EventTypes.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "military/combat/CombatSave.h"
#include "military/combat/CombatTables.h"
#include "military/combat/LandNavalCombat.h"
#include "support/TestSupport.h"
#include "world/settlements/City.h"

namespace qz::test {
namespace {

class CombatSaveTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    Field(501, 0, 0);
    Field(502, 0, 10);
    Link({{501, 502}});
  }
  std::string Text(const CCombat& combat) {
    const std::filesystem::path path = dir_.Path() / "combat.qzg";
    {
      CStatementReader writer(path, "w");
      const CNodeRef held(WriteCombat(combat));
      const CValuePair pair(kw::combat, held.get());
      pair.Write(writer, 0);
      writer.Close();
    }
    return ReadFile(path);
  }
  // The combat goes as a load replaces the game; the text brings it back.
  CCombat* Reload(CCombat* combat, const std::string& text) {
    const CObjectId id = combat->GetId();
    GetScheduler().CancelMatchingEvents(CQZEVT_COMBAT_PHASE, id, {});
    GetProvince(combat->ProvinceId()).RemoveCombat(id);
    const std::filesystem::path path = dir_.Path() / "load.qzg";
    WriteFile(path, text);
    CStatementReader reader(path, "r");
    reader.ReadStatement();
    EXPECT_EQ(reader.KeyId(), kw::combat);
    EXPECT_EQ(ReadCombat(reader), 0);
    return CombatFromId(id);
  }
  static int PendingCount(const CObjectId& id) {
    int count = 0;
    GetScheduler().ForEachEvent([&](CQZEvent& e) {
      if (e.GetType() == CQZEVT_COMBAT_PHASE && e.GetBody()->receiver == id) ++count;
    });
    return count;
  }
  static int PendingDays(const CObjectId& id) {
    int found = -1;
    GetScheduler().ForEachEvent([&](CQZEvent& e) {
      if (e.GetType() == CQZEVT_COMBAT_PHASE && e.GetBody()->receiver == id) found = e.GetBody()->due.DayNumber();
    });
    return found;
  }

  TempDir dir_;
};

TEST_F(CombatSaveTest, ABattleReadsBackWhereItWas) {
  CLandUnit* a = Soldiers(england, 501, 30000.0f);
  CLandUnit* b = Soldiers(france, 501, 28000.0f);
  CCombat* combat = Battle(*a, *b);
  Days(6);
  ASSERT_EQ(FirstCombat(501), combat);
  const std::string text = Text(*combat);
  const int due = PendingDays(combat->GetId());
  const f32 attackerLoss = combat->Attacker().menLoss;
  const int day = combat->phaseDay;
  const u8 fire = combat->firePhase;
  CCombat* again = Reload(combat, text);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Kind(), 1);
  EXPECT_TRUE(again->Attacker().units.Contains(a));
  EXPECT_TRUE(again->Defender().units.Contains(b));
  EXPECT_EQ(again->phaseDay, day);
  EXPECT_EQ(again->firePhase, fire);
  EXPECT_FLOAT_EQ(again->Attacker().menLoss, attackerLoss);
  EXPECT_EQ(PendingDays(again->GetId()), due);
  EXPECT_EQ(PendingCount(again->GetId()), 1);
  EXPECT_EQ(a->GetBattle(), again);
  EXPECT_EQ(Text(*again), text);
  // The next day costs what it would have cost.
  const f32 before = a->infantry;
  Days(1);
  EXPECT_NEAR(a->infantry, before - attackerLoss, 1.0f);
}

// The cavalry's bonus is the one of the battle's first day: a loaded battle
// keeps it (and the table columns) though the horsemen have fallen since.
TEST_F(CombatSaveTest, ALoadedBattleKeepsTheBonusesOfItsFirstDay) {
  CLandUnit* a = Soldiers(england, 501, 10000.0f, 9000.0f);
  CLandUnit* b = Soldiers(france, 501, 20000.0f, 1000.0f);
  CCombat* combat = Battle(*a, *b);
  auto* attacker = dynamic_cast<CLandCombatSide*>(&combat->Attacker());
  ASSERT_NE(attacker, nullptr);
  ASSERT_EQ(attacker->cavalryBonus, 1);
  const i32 fireColumn = attacker->fireColumn;
  const std::string text = Text(*combat);
  EXPECT_NE(text.find("setup = { "), std::string::npos) << text;
  a->cavalry = 500.0f;
  CCombat* again = Reload(combat, text);
  ASSERT_NE(again, nullptr);
  auto* loaded = dynamic_cast<CLandCombatSide*>(&again->Attacker());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->cavalryBonus, 1);
  EXPECT_EQ(loaded->fireColumn, fireColumn);
  EXPECT_EQ(Text(*again), text);
}

// A battle gone with its next day still queued: the day is cancelled in
// place, so nothing falls due to the battle and a save keeps the queue's
// order (no loaded game would queue that day again).
TEST_F(CombatSaveTest, ABattleGoneLeavesNoNextDayForItself) {
  CLandUnit* a = Soldiers(england, 501, 10000.0f);
  CLandUnit* b = Soldiers(france, 501, 20000.0f);
  CCombat* combat = Battle(*a, *b);
  const CObjectId id = combat->GetId();
  ASSERT_EQ(PendingCount(id), 1);
  GetProvince(501).RemoveCombat(id);
  EXPECT_EQ(PendingCount(id), 0);
}

// Numbers no battle could have set up are brought into their ranges.
TEST_F(CombatSaveTest, AHostileSetUpIsBroughtIntoRange) {
  CLandUnit* a = Soldiers(england, 501, 10000.0f);
  CLandUnit* b = Soldiers(france, 501, 20000.0f);
  CCombat* combat = Battle(*a, *b);
  std::string text = Text(*combat);
  const std::size_t at = text.find("setup = { ");
  ASSERT_NE(at, std::string::npos) << text;
  const std::size_t end = text.find('}', at);
  text.replace(at, end - at + 1, "setup = { 99 -7 -5 4 2 3 8 -9 }");
  CCombat* again = Reload(combat, text);
  ASSERT_NE(again, nullptr);
  auto* attacker = dynamic_cast<CLandCombatSide*>(&again->Attacker());
  auto* defender = dynamic_cast<CLandCombatSide*>(&again->Defender());
  ASSERT_TRUE(attacker && defender);
  EXPECT_EQ(attacker->fireColumn, kCombatColumns - 1);
  EXPECT_EQ(attacker->shockColumn, kNoColumn);
  EXPECT_EQ(attacker->terrainPenalty, -1);
  EXPECT_EQ(attacker->cavalryBonus, 1);
  EXPECT_EQ(defender->terrainPenalty, 0);
  EXPECT_EQ(defender->cavalryBonus, 0);
}

TEST_F(CombatSaveTest, ASiegeReadsBackWithItsGarrisonAndProgress) {
  CCity& city = CityIn(GetProvince(501), 2.0f);
  city.SetPopulation(8000.0f);
  GetProvince(501).owner = france;
  GetProvince(501).controller = france;
  CLandUnit* army = Soldiers(england, 501, 12000.0f);
  CombatServer()->CreateCombat(GetProvince(501), 3, *army, nullptr);
  RouteCombatDue();
  CSiegeCombat* siege = FirstCombat(501)->AsSiege();
  ASSERT_NE(siege, nullptr);
  EXPECT_EQ(siege->Kind(), 4);
  siege->siegeProgress = 5;
  siege->breaches = 1;
  siege->supplyShortage = 0.6f;
  const CObjectId garrison = siege->Fortress().Garrison()->GetId();
  const std::string text = Text(*siege);
  CCombat* again = Reload(siege, text);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->AsSiege(), nullptr);
  EXPECT_EQ(again->Kind(), 4);
  EXPECT_EQ(again->AsSiege()->siegeProgress, 5);
  EXPECT_EQ(again->AsSiege()->breaches, 1);
  ASSERT_NE(again->AsSiege()->Fortress().Garrison(), nullptr);
  EXPECT_EQ(again->AsSiege()->Fortress().Garrison()->GetId(), garrison);
  EXPECT_EQ(Text(*again), text);
}

// A storm saved with the run that lets a loaded game go on comes back a
// storm, on the day it was.
TEST_F(CombatSaveTest, AStormSavedWithItsRunComesBackAStorm) {
  CCity& city = CityIn(GetProvince(501), 2.0f);
  city.SetPopulation(8000.0f);
  GetProvince(501).owner = france;
  GetProvince(501).controller = france;
  CLandUnit* army = Soldiers(england, 501, 12000.0f);
  CombatServer()->CreateCombat(GetProvince(501), 3, *army, nullptr);
  RouteCombatDue();
  CSiegeCombat* siege = FirstCombat(501)->AsSiege();
  ASSERT_NE(siege, nullptr);
  siege->StartAssault();
  RouteCombatDue();
  ASSERT_EQ(siege->Kind(), 5);
  const std::string text = Text(*siege);
  ASSERT_NE(text.find("combat_run"), std::string::npos) << text;
  const int due = PendingDays(siege->GetId());
  CCombat* again = Reload(siege, text);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Kind(), 5);
  EXPECT_TRUE(again->Attacker().units.Contains(army));
  EXPECT_EQ(PendingDays(again->GetId()), due);
  EXPECT_EQ(Text(*again), text);
}

// A block as the save writes it for a storm, without the run that lets a
// loaded game go on: the siege comes back covered and is besieged again as
// soon as its besiegers are strong enough (walls of level 2: 10,000 men).
TEST_F(CombatSaveTest, ASavedAssaultComesBackCoveredAndIsBesiegedWhenStrongEnough) {
  CCity& city = CityIn(GetProvince(501), 2.0f);
  city.SetPopulation(8000.0f);
  GetProvince(501).owner = france;
  GetProvince(501).controller = france;
  struct Case {
    f32 men;
    int kind;
  };
  u32 number = 910;
  for (const Case& c : {Case{12000.0f, 4}, Case{6000.0f, 3}}) {
    CLandUnit* army = Soldiers(england, 501, c.men);
    const std::string ids =
        "{ type = " + std::to_string(army->GetId().kind) + " id = " + std::to_string(army->GetId().id) + " }";
    const std::filesystem::path path = dir_.Path() / "assault.qzg";
    WriteFile(path, "combat = { id = { type = 4712 id = " + std::to_string(number) +
                        " } type = assault province = 501 attackers = { id = " + ids +
                        " } fortress = { infantry = 3000 cavalry = 0 artillery = 4 } siege_p = 2 defenders = { } }\n");
    CStatementReader reader(path, "r");
    reader.ReadStatement();
    EXPECT_EQ(ReadCombat(reader), 0);
    RouteCombatDue();
    CCombat* combat = FirstCombat(501);
    ASSERT_NE(combat, nullptr) << c.men;
    ASSERT_NE(combat->AsSiege(), nullptr) << c.men;
    EXPECT_EQ(combat->Kind(), c.kind) << c.men;
    EXPECT_EQ(combat->AsSiege()->siegeProgress, 2) << c.men;
    ASSERT_NE(combat->AsSiege()->Fortress().Garrison(), nullptr) << c.men;
    EXPECT_FLOAT_EQ(combat->AsSiege()->Fortress().Garrison()->infantry, 3000.0f) << c.men;
    GetProvince(501).RemoveCombat(combat->GetId());
    england->DeleteUnit(army->GetId());
    GetScheduler().RouteAllDue();
    ++number;
  }
}

TEST_F(CombatSaveTest, ABlockWithoutUnitsOrOffTheMapIsDropped) {
  for (const char* text : {"combat = { id = { type = 4712 id = 900 } type = land province = 501 }\n",
                           "combat = { id = { type = 4712 id = 901 } type = land province = 1473 }\n",
                           "combat = { id = { type = 4712 id = 902 } type = battle province = 501 }\n"}) {
    const std::filesystem::path path = dir_.Path() / "bad.qzg";
    WriteFile(path, text);
    CStatementReader reader(path, "r");
    reader.ReadStatement();
    EXPECT_EQ(ReadCombat(reader), 0);
    EXPECT_EQ(FirstCombat(501), nullptr) << text;
  }
}

TEST_F(CombatSaveTest, AUnitListedTwiceOrElsewhereIsRefused) {
  CLandUnit* a = Soldiers(england, 501, 3000.0f);
  CLandUnit* away = Soldiers(france, 502, 3000.0f);
  const std::string ids = "{ type = " + std::to_string(a->GetId().kind) + " id = " + std::to_string(a->GetId().id) + " }";
  const std::string far = "{ type = " + std::to_string(away->GetId().kind) + " id = " + std::to_string(away->GetId().id) + " }";
  for (const std::string& lists : {"attackers = { id = " + ids + " } defenders = { id = " + ids + " }",
                                   "attackers = { id = " + ids + " } defenders = { id = " + far + " }"}) {
    const std::filesystem::path path = dir_.Path() / "twice.qzg";
    WriteFile(path, "combat = { id = { type = 4712 id = 903 } type = land province = 501 " + lists + " }\n");
    CStatementReader reader(path, "r");
    reader.ReadStatement();
    EXPECT_EQ(ReadCombat(reader), 0);
    EXPECT_EQ(FirstCombat(501), nullptr) << lists;
  }
}

}  // namespace
}  // namespace qz::test

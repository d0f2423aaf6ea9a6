// The siege on the map: the camp a begun siege makes, which its province
// reaches through the city it besieges (the draw list holds nothing of it),
// and which stays out of reach once the siege ends; the camp's animation and
// the cannonade of its roll.
#include <gtest/gtest.h>

#include <vector>

#include "CombatFixture.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "country/object/CountryTable.h"
#include "military/combat/SiegeSprite.h"
#include "platform/drawables/DrawList.h"
#include "platform/sprites/Sprite.h"
#include "world/provinces/ProvinceServices.h"
#include "world/settlements/City.h"

namespace qz::test {
namespace {

class SiegeSpriteTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    SetDrawList(&list_);
    CProvince& p = Field(401, 0, 0);
    Field(402, 0, 10);
    Link({{401, 402}});
    p.owner = france;
    p.controller = france;
    p.cityPos = {100, 50};
    p.armyPos = {120, 70};
  }
  void TearDown() override {
    CombatFixture::TearDown();
    SetDrawList(nullptr);
  }
  CSiegeCombat* Besiege(f32 men) {
    CCity& city = CityIn(GetProvince(401), 2.0f);
    city.SetPopulation(8000.0f);
    city.SetProvinceId(401);  // the siege links a city of its own province only
    CLandUnit* army = Soldiers(england, 401, men);
    CombatServer()->CreateCombat(GetProvince(401), 3, *army, nullptr);
    RouteCombatDue();
    CCombat* combat = FirstCombat(401);
    return combat ? combat->AsSiege() : nullptr;
  }
  // The siege pictures the draw list holds.
  std::vector<CSiegeSprite*> Listed() const {
    std::vector<CSiegeSprite*> found;
    for (CListCell* cell = list_.GetFirst(); cell; cell = cell->next) {
      if (cell->removed) continue;
      if (auto* sprite = dynamic_cast<CSiegeSprite*>(CDrawList::RecordOf(cell)->object)) found.push_back(sprite);
    }
    return found;
  }

  CDrawList list_;
};

TEST_F(SiegeSpriteTest, ABegunSiegeMakesItsCampForTheProvinceAndNothingForTheDrawList) {
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  EXPECT_TRUE(Listed().empty()) << "the province draws the camp";
  const CSiegeSprite& camp = *siege->MapSprite();
  EXPECT_EQ(camp.GetKeys().type, 10) << "t-siege";
  EXPECT_EQ(camp.GetKeys().action, 27) << "the camp: no action";
  const CCity* city = GetProvince(401).city;
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(city->IsBesieged());
  const auto campOf = GetProvinceServices().siegeCamp;
  ASSERT_NE(campOf, nullptr);
  EXPECT_EQ(campOf(city->siege), siege->MapSprite());
}

TEST_F(SiegeSpriteTest, TheStormLeavesTheCampAsItIs) {
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  siege->StartAssault();
  ASSERT_EQ(siege->Kind(), 5);
  EXPECT_EQ(siege->MapSprite()->GetKeys().action, 27) << "the city shows the tower";
  EXPECT_TRUE(Listed().empty());
}

TEST_F(SiegeSpriteTest, TheRollStartsTheCampsAnimationOver) {
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  CSprite& sprite = siege->MapSprite()->GetSprite();
  sprite.tickAccumulator = 7;
  sprite.currentFrame = sprite.frameCount > 1 ? 1 : 0;
  siege->SiegeRoll(4 - siege->SiegeModifier());  // nothing but the supply
  EXPECT_EQ(sprite.tickAccumulator, 0);
  EXPECT_EQ(sprite.currentFrame, 0);
}

TEST_F(SiegeSpriteTest, TheRollSoundsOnlyWhereTheLocalPlayerTakesPart) {
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  siege->SiegeRoll(4 - siege->SiegeModifier());
  EXPECT_FALSE(siege->RollSound().IsPlaying()) << "nobody plays here";
  SetControllerType(france->GetCountryId(), 1);  // the besieged
  siege->SiegeRoll(4 - siege->SiegeModifier());
  EXPECT_TRUE(siege->RollSound().IsPlaying());
  SetControllerType(france->GetCountryId(), 0);
}

TEST_F(SiegeSpriteTest, TheSurrenderEndsTheSiegeAndTakesItsCampOffTheMap) {
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  siege->SiegeRoll(14 - siege->SiegeModifier());  // the garrison gives up
  RouteCombatDue();
  ASSERT_TRUE(siege->IsDecided());
  siege->Finish();  // as the day's step does once the siege is decided
  RouteCombatDue();
  EXPECT_EQ(FirstCombat(401), nullptr) << "the siege is over";
  const CCity* city = GetProvince(401).city;
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->siege, nullptr) << "and its camp out of the province's reach";
}

}  // namespace
}  // namespace qz::test

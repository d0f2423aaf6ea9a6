// The siege on the map: the camp a begun siege puts in the draw list
// between the city and the army's place, its siege tower while the walls
// are stormed, what the player sees of it, and its going when the siege
// ends; the cannonade of its roll.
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
#include "world/map/MapProvinceAccess.h"
#include "world/settlements/City.h"

namespace qz::test {
namespace {

// What the local player sees of a province: its own marks.
class SeenAccess : public ServerMapAccess {
 public:
  bool IsVisible(u32 id) const override { return IsMapProvince(id) && GetProvince(id).visible != 0; }
  bool IsSeen(u32 id) const override { return IsMapProvince(id) && GetProvince(id).seen != 0; }
};

class SiegeSpriteTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    SetMapProvinceAccess(&access_);
    SetDrawList(&list_);
    CProvince& p = Field(401, 0, 0);
    Field(402, 0, 10);
    Link({{401, 402}});
    p.owner = france;
    p.controller = france;
    p.cityPos = {100, 50};
    p.armyPos = {120, 70};
    p.seen = 1;
    p.visible = 1;
  }
  void TearDown() override {
    CombatFixture::TearDown();
    SetDrawList(nullptr);
  }
  CSiegeCombat* Besiege(f32 men) {
    CCity& city = CityIn(GetProvince(401), 2.0f);
    city.SetPopulation(8000.0f);
    CLandUnit* army = Soldiers(england, 401, men);
    CombatServer()->CreateCombat(GetProvince(401), 3, *army, nullptr);
    RouteCombatDue();
    CCombat* combat = FirstCombat(401);
    return combat ? combat->AsSiege() : nullptr;
  }
  // The siege pictures the draw list holds, with their priorities.
  std::vector<std::pair<CSiegeSprite*, i32>> Listed() const {
    std::vector<std::pair<CSiegeSprite*, i32>> found;
    for (CListCell* cell = list_.GetFirst(); cell; cell = cell->next) {
      if (cell->removed) continue;
      const CDrawRecord* record = CDrawList::RecordOf(cell);
      if (auto* sprite = dynamic_cast<CSiegeSprite*>(record->object)) found.emplace_back(sprite, record->priority);
    }
    return found;
  }

  SeenAccess access_;
  CDrawList list_;
};

TEST_F(SiegeSpriteTest, ABegunSiegePutsItsCampInTheDrawListBetweenTheCityAndTheArmy) {
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  const auto listed = Listed();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].first, siege->MapSprite());
  EXPECT_EQ(listed[0].second, 401) << "with the units";
  const CSiegeSprite& camp = *siege->MapSprite();
  EXPECT_EQ(camp.GetX(), 98) << "the middle, 110, and aside from the army to the east";
  EXPECT_EQ(camp.GetY(), 60);
  EXPECT_EQ(camp.GetKeys().type, 10) << "t-siege";
  EXPECT_EQ(camp.GetKeys().action, 27) << "the camp: no action";
  EXPECT_TRUE(camp.IsDrawnNow());
}

TEST_F(SiegeSpriteTest, TheCampStandsBetweenCityAndArmyAsideFromTheArmy) {
  struct Case {
    CMapPoint city, army, camp;
  };
  CProvince& p = GetProvince(402);
  for (const Case& c : {Case{{100, 50}, {120, 70}, {98, 60}}, Case{{120, 50}, {100, 70}, {122, 60}},
                        Case{{100, 50}, {100, 90}, {88, 70}}}) {
    p.cityPos = c.city;
    p.armyPos = c.army;
    EXPECT_EQ(CSiegeSprite::CampPosition(p), c.camp) << c.city.x << "," << c.city.y << " " << c.army.x;
  }
}

TEST_F(SiegeSpriteTest, TheStormShowsTheSiegeTowerAndTheSiegeHeldAgainTheCamp) {
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  siege->StartAssault();
  ASSERT_EQ(siege->Kind(), 5);
  EXPECT_EQ(siege->MapSprite()->GetKeys().action, 26) << "a-siegetower";
  siege->Attacker().OrderRetreat(0);
  ASSERT_EQ(siege->Kind(), 4);
  EXPECT_EQ(siege->MapSprite()->GetKeys().action, 27);
}

TEST_F(SiegeSpriteTest, TheCampShowsOnlyWhereThePlayerSeesTheProvince) {
  CSiegeCombat* siege = Besiege(10000.0f);
  ASSERT_NE(siege, nullptr);
  CProvince& p = GetProvince(401);
  struct Case {
    u8 seen, visible;
    bool drawn;
  };
  for (const Case& c : {Case{1, 1, true}, Case{1, 0, false}, Case{0, 1, false}}) {
    p.seen = c.seen;
    p.visible = c.visible;
    EXPECT_EQ(siege->MapSprite()->IsDrawnNow(), c.drawn) << int(c.seen) << " " << int(c.visible);
  }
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
  ASSERT_EQ(Listed().size(), 1u);
  siege->SiegeRoll(14 - siege->SiegeModifier());  // the garrison gives up
  RouteCombatDue();
  ASSERT_TRUE(siege->IsDecided());
  siege->Finish();  // as the day's step does once the siege is decided
  RouteCombatDue();
  EXPECT_EQ(FirstCombat(401), nullptr) << "the siege is over";
  EXPECT_TRUE(Listed().empty()) << "and its camp gone from the draw list";
}

}  // namespace
}  // namespace qz::test

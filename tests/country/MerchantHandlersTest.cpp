// Merchants over the sample world: settling in a centre of trade, a full
// presence sending the merchant home, the contest's score and chance, and
// the count a merchant event carries.
#include <gtest/gtest.h>

#include <memory>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "country/RequestWorldTest.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/TechBase.h"
#include "country/handlers/HandlerSupport.h"
#include "country/object/Country.h"
#include "country/province/CentreOfTrade.h"
#include "country/requests/RequestBodies.h"
#include "country/rulers/Monarch.h"

namespace qz::test {
namespace {

class MerchantHandlers : public RequestWorldTest {
 protected:
  void TearDown() override {
    if (centreProvince_ != 0) GetProvince(centreProvince_).cot = nullptr;
    centre_.reset();
    RequestWorldTest::TearDown();
  }
  // A centre of trade hosted by a land province the owner holds.
  CCentreOfTrade& MakeCentre(CCountry* owner) {
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      if (!GetProvince(id).IsLand() || GetProvince(id).owner) continue;
      centreProvince_ = id;
      break;
    }
    CProvince& province = Use(centreProvince_);
    province.owner = province.controller = owner;
    centre_ = std::make_unique<CCentreOfTrade>();
    centre_->SetProvinceId(centreProvince_);
    province.cot = centre_.get();
    return *centre_;
  }
  static void SetPresence(CCentreOfTrade& centre, u32 country, f32 level) {
    centre.merchants[country] = std::make_unique<CCOTMerchant>();
    centre.merchants[country]->country = country;
    centre.merchants[country]->level = level;
    centre.SumMerchants();
  }
  std::unique_ptr<CPayloadEvent<CMerchantBody>> Execution(u32 country, u32 count, u8 success) const {
    auto event = std::make_unique<CPayloadEvent<CMerchantBody>>(CQZEVT_EXEC_MERCHANT_SUCCESS, CountryId(country));
    event->Body().province = centreProvince_;
    event->Body().count = count;
    event->Body().success = success;
    return event;
  }
  static void Rule(CCountry& c, i32 adm, i32 stability) {
    c.monarch = std::make_unique<CGeneratedMonarch>();
    c.monarch->adm = adm;
    c.SetStability(stability);
  }

  u32 centreProvince_ = 0;
  std::unique_ptr<CCentreOfTrade> centre_;
};

TEST_F(MerchantHandlers, AMerchantSettlesAndASixthGoesBackToTheStock) {
  ASSERT_TRUE(loaded_);
  CCountry* venice = CreateCountry(30);
  CCentreOfTrade& centre = MakeCentre(venice);
  auto first = Execution(30, 1, 1);
  EXPECT_EQ(venice->HandleEvent(*first), 3);
  ASSERT_NE(centre.Merchant(30), nullptr);
  EXPECT_FLOAT_EQ(centre.Merchant(30)->level, 1.0f);
  EXPECT_EQ(centre.merchantTotal, 1u);

  centre.merchants[30]->level = 6.0f;
  centre.SumMerchants();
  venice->merchants = 0.0f;
  auto sixth = Execution(30, 1, 1);
  venice->HandleEvent(*sixth);
  EXPECT_FLOAT_EQ(centre.Merchant(30)->level, 6.0f);
  EXPECT_FLOAT_EQ(venice->merchants, 1.0f) << "the merchant returns to the stock";
}

TEST_F(MerchantHandlers, OnlyACountOfOneCarriesAMerchantTwiceInGodMode) {
  ASSERT_TRUE(loaded_);
  CCountry* venice = CreateCountry(30);
  CCentreOfTrade& centre = MakeCentre(venice);
  struct Case {
    u32 count;
    u8 god;
    f32 placed;
  };
  const Case cases[] = {{1, 0, 1.0f}, {static_cast<u32>(-1), 0, 1.0f}, {1, 1, 2.0f}, {2, 0, 0.0f}, {7, 1, 0.0f},
                        {0, 0, 0.0f}, {static_cast<u32>(-1), 1, 0.0f}};
  for (const Case& c : cases) {
    centre.merchants[30].reset();
    venice->godMode = c.god;
    auto event = Execution(30, c.count, 1);
    venice->HandleEvent(*event);
    const f32 level = centre.Merchant(30) ? centre.Merchant(30)->level : 0.0f;
    EXPECT_FLOAT_EQ(level, c.placed) << c.count << " god " << int(c.god);
  }
}

TEST_F(MerchantHandlers, TheContestScoreAndChanceWorkedByHand) {
  ASSERT_TRUE(loaded_);
  CCountry* self = CreateCountry(30);
  CCountry* rival = CreateCountry(40);
  self->religion.stateReligion = 0;
  rival->religion.stateReligion = 7;
  // At war, not major, refusing trade, not allied.
  self->relations->At(40)->atWar = 1;
  rival->relations->At(30)->refusesTrade = 1;
  rival->merchants = 2.5f;
  rival->technology->SetLevel(kTradeTech, 10);  // trade efficiency 0.6
  Rule(*rival, 4, -1);
  ASSERT_NEAR(rival->GetTradeEfficiency(), 0.6, 1e-6);
  ASSERT_FALSE(rival->IsMajor());
  // 7 + 10 + 20 + 9 + 4 + 5 + 3 + (10 - 4) - trunc(2 x 2.5) - 20 x 0.6 = 47
  EXPECT_EQ(MerchantRivalScore(*self, *rival, 3.0f, 7), 47);

  self->technology->SetLevel(kTradeTech, 10);
  self->manufactoryCounts[4] = 60;  // refineries: 0.6 more, 1.2 in all
  Rule(*self, 7, 1);
  ASSERT_NEAR(self->GetTradeEfficiency(), 1.2, 1e-6);
  // d1 = trunc(1.2 - 0.6) + 1 = 1; d2 = trunc(1 - -1) + 10 = 12; 5 x 12 + 3 x (7 - 4)
  EXPECT_EQ(MerchantDisplacementChance(*self, *rival), 69);

  // A friendlier rival scores less, never below 1.
  rival->relations->At(30)->refusesTrade = 0;
  self->relations->At(40)->atWar = 0;
  rival->merchants = 6.0f;
  EXPECT_EQ(MerchantRivalScore(*self, *rival, 1.0f, 0), 1);
}

TEST_F(MerchantHandlers, OnlyAnArrivingMerchantEndsTheOldestJourney) {
  ASSERT_TRUE(loaded_);
  CCountry* venice = CreateCountry(30);
  CCentreOfTrade& centre = MakeCentre(venice);
  SetPresence(centre, 30, 2.0f);
  for (int i = 0; i < 2; ++i) centre.merchants[30]->arrivals.push_back(std::make_unique<CMerchantArrival>());
  // The execution after a contest without a rival: count -1, outcome 0.
  auto retry = Execution(30, static_cast<u32>(-1), 0);
  venice->HandleEvent(*retry);
  EXPECT_EQ(centre.Merchant(30)->arrivals.size(), 2u) << "the merchants still under way keep their records";
  auto arriving = Execution(30, 1, 1);
  venice->HandleEvent(*arriving);
  EXPECT_EQ(centre.Merchant(30)->arrivals.size(), 1u);
  EXPECT_FLOAT_EQ(centre.Merchant(30)->level, 3.0f);
}

TEST_F(MerchantHandlers, ADisplacedMerchantLeavesAndCostsRelations) {
  ASSERT_TRUE(loaded_);
  CCountry* loser = CreateCountry(30);
  CCountry* winner = CreateCountry(40);
  CCentreOfTrade& centre = MakeCentre(loser);
  SetPresence(centre, 30, 1.0f);
  struct LoseBody {
    CEventBody head;
    u32 province;
    u8 unused[20];
    u32 loser;
    u32 displacer;
  };
  static_assert(sizeof(LoseBody) == 52);
  CPayloadEvent<LoseBody> lose(CQZEVT_LOSE_TRADELEVEL, CountryId(30));
  lose.Body().province = centreProvince_;
  lose.Body().loser = 30;
  lose.Body().displacer = 40;
  EXPECT_EQ(loser->HandleEvent(lose), 3);
  EXPECT_EQ(centre.Merchant(30), nullptr) << "below one merchant the presence goes";
  EXPECT_EQ(centre.merchantTotal, 0u);
  EXPECT_FLOAT_EQ(loser->relations->At(40)->GetValue(), -5.0f);
  EXPECT_FLOAT_EQ(winner->relations->At(30)->GetValue(), -5.0f);
}

}  // namespace
}  // namespace qz::test

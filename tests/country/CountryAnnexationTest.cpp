// Annexation: provinces, control, knowledge, units, stability and the end of
// the annexed country.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "country/CountryTestSupport.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/SettlementEvents.h"

namespace qz::test {
namespace {

class Annexation : public CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    GetScheduler().Clear();
    b_ = CreateCountry(2);   // annexing
    a_ = CreateCountry(38);  // annexed
    c_ = CreateCountry(3);   // a third
    rebels_ = CreateCountry(98);
  }
  void TearDown() override {
    for (u32 id = 1; id <= 1472; ++id) GetProvince(id).owner = GetProvince(id).controller = nullptr;
    GetScheduler().Clear();
    GetCountryHooks() = {};
    CountryTest::TearDown();
  }
  static void Own(CCountry* owner, u32 id, CCountry* controller) {
    GetProvince(id).owner = owner;
    GetProvince(id).controller = controller;
    owner->ownedProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
    if (controller) controller->controlledProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
  }
  static bool Lists(const CPtrList& list, u32 id) { return list.Contains(IntToListValue(static_cast<i32>(id))); }

  CCountry* a_ = nullptr;
  CCountry* b_ = nullptr;
  CCountry* c_ = nullptr;
  CCountry* rebels_ = nullptr;
};

TEST_F(Annexation, ProvincesPassWithTheirControl) {
  Own(a_, 290, a_);      // plain: to B, controlled by B
  CCountry* d = CreateCountry(19);
  Own(a_, 291, d);       // held by D at peace with B: D owns it, B controls it
  Own(a_, 292, rebels_); // held by the rebels: B owns it, rebels keep control
  Own(a_, 293, c_);      // held by C at war with B: C owns and keeps control
  b_->relations->At(3)->atWar = 1;
  c_->relations->At(2)->atWar = 1;
  Own(b_, 294, a_);      // B's province occupied by A: back to B's control
  a_->knownProvinces.AddTail(IntToListValue(700));
  b_->badboy = 1;
  const u32 annexedId = a_->GetCountryId();
  b_->TransferProvinces(annexedId);

  EXPECT_EQ(GetCountry(annexedId), nullptr);
  EXPECT_EQ(CountryList()->GetCount(), 4u);
  EXPECT_EQ(b_->badboy, 5);
  EXPECT_EQ(GetProvince(290).owner, b_);
  EXPECT_EQ(GetProvince(290).controller, b_);
  EXPECT_TRUE(Lists(b_->ownedProvinces, 290));
  EXPECT_EQ(GetProvince(291).owner, d);
  EXPECT_EQ(GetProvince(291).controller, b_);
  EXPECT_EQ(GetProvince(292).owner, b_);
  EXPECT_EQ(GetProvince(292).controller, rebels_);
  EXPECT_EQ(GetProvince(293).owner, c_);
  EXPECT_EQ(GetProvince(293).controller, c_);
  EXPECT_TRUE(Lists(c_->ownedProvinces, 293));
  EXPECT_EQ(GetProvince(294).controller, b_);
  EXPECT_TRUE(Lists(b_->knownProvinces, 700));
  EXPECT_TRUE(GetProvince(290).IsKnownBy(2));
}

// Pirates, natives and rebels take no control from another country's hands,
// as no country takes it from theirs.
TEST_F(Annexation, ASpecialAnnexerTakesNoControlFromOthers) {
  Own(a_, 290, a_);  // the annexed country's own: to the rebels, owner and controller
  Own(a_, 293, c_);  // held by C, at peace by its relations: C owns and keeps it
  rebels_->TransferProvinces(38);

  EXPECT_EQ(GetProvince(290).owner, rebels_);
  EXPECT_EQ(GetProvince(290).controller, rebels_);
  EXPECT_EQ(GetProvince(293).owner, c_);
  EXPECT_EQ(GetProvince(293).controller, c_);
  EXPECT_FALSE(Lists(rebels_->controlledProvinces, 293));
}

TEST_F(Annexation, TheAnnexedCountryKnowsNothingAfterwards) {
  Own(a_, 290, a_);
  a_->knownProvinces.AddTail(IntToListValue(700));
  GetProvince(290).knownBy[38] = 1;
  GetProvince(700).knownBy[38] = 1;
  GetProvince(700).knownBy[3] = 1;
  b_->TransferProvinces(38);

  EXPECT_FALSE(GetProvince(290).IsKnownBy(38));
  EXPECT_FALSE(GetProvince(700).IsKnownBy(38));
  // The others keep what they knew, and the annexing country learns it.
  EXPECT_TRUE(GetProvince(700).IsKnownBy(3));
  EXPECT_TRUE(GetProvince(700).IsKnownBy(2));
  for (const u32 id : {290u, 700u}) GetProvince(id).knownBy.fill(0);
}

// A unit that the merge hands over.
class Unit : public CNamedObject {};

TEST_F(Annexation, UnitsStabilityAndScheduledEventsFollow) {
  GetCountryHooks().unitArmSizes = [](const CNamedObject*, std::array<f32, 6>& sizes) {
    sizes[kInfantry] = 2.2f;
    sizes[kCavalry] = 1.0f;
  };
  auto* unit = new Unit;
  a_->units.AddTail(unit);
  a_->unitsUnderConstruction.AddTail(new Unit);
  a_->SetStability(2);
  b_->SetStability(1);
  GetScheduler().PostEvent(std::make_unique<CPlainEvent>(CQZEVT_GAINMONEY, CountryId(38)), true);
  GetScheduler().PostEvent(std::make_unique<CPlainEvent>(CQZEVT_GAINMONEY, CountryId(3)), true);

  EXPECT_FLOAT_EQ(a_->GetInfantryUnderConstruction(), 2.2f);
  EXPECT_FLOAT_EQ(a_->GetArtilleryUnderConstruction(), 0.0f);
  b_->TransferProvinces(38);
  EXPECT_EQ(b_->units.GetCount(), 1u);
  EXPECT_EQ(b_->units.GetFirst()->value, unit);
  EXPECT_EQ(b_->unitsUnderConstruction.GetCount(), 1u);
  EXPECT_EQ(b_->unitCounts[kInfantry], 6);  // 3 a unit, rounded up
  EXPECT_EQ(b_->unitCounts[kCavalry], 2);
  EXPECT_EQ(b_->GetStability(), 2.0);
  std::vector<CObjectId> receivers;
  GetScheduler().ForEachEvent([&](CQZEvent& event) { receivers.push_back(event.GetBody()->receiver); });
  EXPECT_EQ(receivers, (std::vector<CObjectId>{kNullId, CountryId(3)}));
}

// A fortress raised or a building put up in a city of the annexed country
// finishes for the annexer, as a game saved and loaded before the end would
// have it; what the annexed country awaited elsewhere goes nowhere.
TEST_F(Annexation, TheWorksUnderWayInItsCitiesFinishForTheAnnexer) {
  Own(a_, 290, a_);
  Own(a_, 291, a_);
  auto* city = new CCity;  // not in the annexed country's list, which its end deletes
  city->SetLocation(290);
  auto post = [](u32 type, u32 province) {
    auto event = std::make_unique<CPayloadEvent<CImprovementBody>>(type, CountryId(38));
    event->Body().province = province;
    GetScheduler().PostEvent(std::move(event), true);
  };
  post(CQZEVT_EXPAND_FORTRESS, 290);
  post(CQZEVT_FINISH_BUILD_IMPROVEMENT, 290);
  post(CQZEVT_BUILD_FACILITY, 290);
  post(CQZEVT_EXPAND_FORTRESS, 291);  // no city there
  post(CQZEVT_GAINMONEY, 290);

  b_->TransferProvinces(38);
  std::vector<std::pair<u32, CObjectId>> receivers;
  GetScheduler().ForEachEvent([&](CQZEvent& event) { receivers.emplace_back(event.GetType(), event.GetBody()->receiver); });
  const std::vector<std::pair<u32, CObjectId>> expected{{CQZEVT_EXPAND_FORTRESS, CountryId(2)},
                                                        {CQZEVT_FINISH_BUILD_IMPROVEMENT, CountryId(2)},
                                                        {CQZEVT_BUILD_FACILITY, CountryId(2)},
                                                        {CQZEVT_EXPAND_FORTRESS, kNullId},
                                                        {CQZEVT_GAINMONEY, kNullId}};
  EXPECT_EQ(receivers, expected);
  delete city;
}

TEST_F(Annexation, NothingForAMissingCountryOrItself) {
  b_->TransferProvinces(40);
  b_->TransferProvinces(2);
  EXPECT_EQ(GetCountry(2), b_);
  EXPECT_EQ(b_->badboy, 0);
}

}  // namespace
}  // namespace qz::test

// Discovery over the sample world: the special areas and their points, the
// owner's capital learnt with a province, stolen and shared exploration,
// and renaming.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/PtrList.h"
#include "country/PostedMessages.h"
#include "country/RequestWorldTest.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/requests/RequestBodies.h"
#include "country/state/GlobalState.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Discoveries.h"
#include "world/settlements/City.h"

namespace qz::test {
namespace {

class DiscoveryHandlers : public RequestWorldTest {
 protected:
  void SetUp() override {
    RequestWorldTest::SetUp();
    SetSettingsFile(&settings_);
    settings_.SetWord(kWordBaseVictoryPoints, 1);
    GlobalState().discoveries = std::make_unique<CDiscoveries>();
  }
  void TearDown() override {
    for (u32 id : touched_) GetProvince(id).ClearDiscovery();
    GlobalState().discoveries.reset();
    SetSettingsFile(nullptr);
    RequestWorldTest::TearDown();
  }
  void Discover(CCountry& country, u32 province) {
    touched_.push_back(province);
    CPayloadEvent<CSimpleBody> event(CQZEVT_DISCOVERPROVINCE, CountryId(country.GetCountryId()));
    event.Body().value = province;
    EXPECT_EQ(country.HandleEvent(event), 3);
  }
  static u32 FirstLandOf(i32 continent, u32 after = 0) {
    for (u32 id = after + 1; id <= kLastMapProvince; ++id) {
      if (GetProvince(id).IsLand() && GetProvince(id).continent == continent) return id;
    }
    return 0;
  }
  f32 Points(const CCountry& c) const { return c.baseVictoryPoints.Total(kVpDiscovery); }

  CSettingsFile settings_;
  std::vector<u32> touched_;
};

TEST_F(DiscoveryHandlers, TheFirstAmericanLandClaimsTheNewWorldOnce) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  CCountry* england = CreateCountry(1);
  const u32 first = FirstLandOf(1);
  ASSERT_NE(first, 0u);
  Discover(*spain, first);
  EXPECT_TRUE(GetProvince(first).IsKnownBy(5));
  EXPECT_FLOAT_EQ(Points(*spain), 50.0f);
  EXPECT_EQ(GlobalState().discoveries->made[1], 1);
  // Nobody's second: another American province may claim a smaller area
  // of its own, never the New World again.
  Discover(*england, FirstLandOf(1, first));
  EXPECT_LT(Points(*england), 50.0f);
  EXPECT_FLOAT_EQ(Points(*spain), 50.0f);
}

TEST_F(DiscoveryHandlers, CapeHornIsOneProvinceAndWaranyaClaimsNothing) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  Discover(*spain, 1240);
  EXPECT_EQ(GlobalState().discoveries->made[5], 1);
  EXPECT_FLOAT_EQ(Points(*spain), 10.0f);
  Discover(*spain, 727);
  EXPECT_FLOAT_EQ(Points(*spain), 10.0f);
  EXPECT_EQ(GlobalState().discoveries->made[17], 0) << "Australia's landfall is 720 to 726";
}

TEST_F(DiscoveryHandlers, AForeignProvinceRevealsItsOwnersCapitalAndABadOneEndsTheChain) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  CCountry* england = CreateCountry(1);
  Use(245).owner = england;
  england->capital = 247;
  touched_.push_back(247);
  Discover(*spain, 245);
  EXPECT_TRUE(GetProvince(247).IsKnownBy(5)) << "the owner's capital";

  // An owner without a capital, and a province off the map, end at once.
  CCountry* france = CreateCountry(2);
  Use(180).owner = france;
  france->capital = 0;
  Discover(*spain, 180);
  Discover(*spain, 4000);
  EXPECT_TRUE(GetProvince(180).IsKnownBy(5));
}

TEST_F(DiscoveryHandlers, StealingTenWithFourKnownDiscoversSix) {
  ASSERT_TRUE(loaded_);
  CCountry* thief = CreateCountry(5);
  CCountry* victim = CreateCountry(1);
  for (u32 id = 400; id < 410; ++id) {
    touched_.push_back(id);
    victim->knownProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
    DiscoverProvince(1, id);
  }
  for (u32 id = 400; id < 404; ++id) DiscoverProvince(5, id);
  u32 before = 0;
  for (u32 id = 1; id <= kLastMapProvince; ++id) before += GetProvince(id).IsKnownBy(5) ? 1 : 0;
  CPayloadEvent<CTwoWordBody> steal(CQZEVT_STEAL_EXPLORATION, CountryId(5));
  steal.Body().first = 1;
  steal.Body().second = 1;
  EXPECT_EQ(thief->HandleEvent(steal), 3);
  u32 after = 0;
  for (u32 id = 1; id <= kLastMapProvince; ++id) after += GetProvince(id).IsKnownBy(5) ? 1 : 0;
  EXPECT_EQ(after - before, 6u);

  steal.Body().first = 77;  // nobody: nothing
  EXPECT_EQ(thief->HandleEvent(steal), 3);
}

TEST_F(DiscoveryHandlers, SharingLeavesBothWithTheUnionAndMajorsFriendlier) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  CCountry* portugal = CreateCountry(8);
  spain->major = portugal->major = 1;
  for (u32 id : {500u, 501u, 502u}) touched_.push_back(id);
  DiscoverProvince(5, 500);
  DiscoverProvince(8, 501);
  DiscoverProvince(8, 502);
  CPayloadEvent<CTwoWordBody> accept(CQZEVT_ACCEPT_SHARE_EXPLORATION, CountryId(5));
  accept.Body().first = 8;
  accept.Body().second = 1;
  spain->HandleEvent(accept);
  for (u32 id : {500u, 501u, 502u}) {
    EXPECT_TRUE(GetProvince(id).IsKnownBy(5)) << id;
    EXPECT_TRUE(GetProvince(id).IsKnownBy(8)) << id;
  }
  EXPECT_FLOAT_EQ(spain->relations->At(8)->GetValue(), 5.0f);
  EXPECT_FLOAT_EQ(portugal->relations->At(5)->GetValue(), 5.0f);
}

TEST_F(DiscoveryHandlers, ARenameIsCutToTheNamesRoomAndAlwaysEnds) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  CCity* city = PlaceCity(200, spain, 300.0f);
  struct RenameBody {
    CEventBody head;
    CObjectId object;
    char name[300];
  };
  CPayloadEvent<RenameBody> rename(CQZEVT_RENAME_OBJECT, CountryId(5));
  rename.Body().object = ProvinceId(200);
  std::memcpy(rename.Body().name, "Santo Domingo", 14);
  spain->HandleEvent(rename);
  EXPECT_STREQ(city->GetName(), "Santo Domingo");

  // No end inside the body: the name stops at the body's end, cut to 255.
  std::memset(rename.Body().name, 'x', sizeof rename.Body().name);
  spain->HandleEvent(rename);
  EXPECT_EQ(std::strlen(city->GetName()), 255u);
}

// Another country's discovery is news for the local player: the discoverer
// heads it and is named twice, then the province, which the box goes to. The
// local player's own discovery is not news of this kind.
TEST_F(DiscoveryHandlers, AnotherCountrysDiscoveryIsNewsUnderItsOwnName) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  CCountry* england = CreateCountry(1);
  SetControllerType(1, kControllerLocalHuman);
  PostedMessages posted;
  Discover(*spain, 727);
  Discover(*england, 728);
  SetControllerType(1, kControllerComputer);
  const std::vector<PostedMessage> news = posted.OfType(145);
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(news[0].country, 5);
  EXPECT_EQ(news[0].texts, (std::vector<std::string>{spain->GetName(), spain->GetName(), GetProvince(727).GetName()}));
  EXPECT_EQ(news[0].province, 727);
}

// The first discovery of Cape Horn: "EXPLORESPEC" for the local player with
// an empty text, the area's name and its 10 points, and the province to go
// to.
TEST_F(DiscoveryHandlers, AGreatDiscoveryNamesTheAreaAndItsPoints) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  SetControllerType(5, kControllerLocalHuman);
  PostedMessages posted;
  Discover(*spain, 1240);
  SetControllerType(5, kControllerComputer);
  const std::vector<PostedMessage> news = posted.OfType(148);
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(news[0].country, 5);
  EXPECT_EQ(news[0].texts, (std::vector<std::string>{"", TextDB().GetText("SPEC_CAPEHORN"), "10"}));
  EXPECT_EQ(news[0].province, 1240);
}

// Without victory points the area is claimed all the same, silently: the
// next discoverer cannot have it either.
TEST_F(DiscoveryHandlers, WithoutVictoryPointsTheAreaIsClaimedWithoutNews) {
  ASSERT_TRUE(loaded_);
  settings_.SetWord(kWordBaseVictoryPoints, 0);
  CCountry* spain = CreateCountry(5);
  CCountry* england = CreateCountry(1);
  SetControllerType(5, kControllerLocalHuman);
  PostedMessages posted;
  Discover(*spain, 1240);
  SetControllerType(5, kControllerComputer);
  EXPECT_EQ(GlobalState().discoveries->made[5], 1);
  EXPECT_TRUE(posted.OfType(148).empty());
  EXPECT_FLOAT_EQ(Points(*spain), 0.0f);
  settings_.SetWord(kWordBaseVictoryPoints, 1);
  Discover(*england, 1240);
  EXPECT_FLOAT_EQ(Points(*england), 0.0f);
}

// A country's own province does not stop the chain: its capital, not yet
// known, is learnt like any owner's.
TEST_F(DiscoveryHandlers, AnOwnProvinceRevealsTheOwnCapitalToo) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  Use(245).owner = spain;
  spain->capital = 247;
  touched_.push_back(247);
  Discover(*spain, 245);
  EXPECT_TRUE(GetProvince(247).IsKnownBy(5));
}

}  // namespace
}  // namespace qz::test

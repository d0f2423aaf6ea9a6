// Revolts and civil war: the chance table, a revolt's rebel army, the
// switches that keep revolts away, and the break-up that always ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/keywords/CountryTags.h"
#include "core/keywords/StatementReader.h"
#include "core/time/GameClock.h"
#include "country/CountryTestSupport.h"
#include "country/economy/EconomyHooks.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/TagTable.h"
#include "country/state/GlobalState.h"
#include "os/system/VirtualTickSource.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::test {
namespace {

struct ArmyBody {
  CEventBody head;
  u32 province;
  u8 unused[36];
  u32 infantry, cavalry, artillery;
  u8 rest[16];
};
static_assert(sizeof(ArmyBody) == 88);

class CountryRevolts : public DatedCountryTest {
 protected:
  void TearDown() override {
    GlobalState().rebelsOff = 0;
    GetCountryHooks().isTutorial = nullptr;
    for (u32 id : used_) GetProvince(id).revoltCountry = 0;
    DatedCountryTest::TearDown();
  }
  CProvince& Held(CCountry& owner, u32 id, i32 tax) {
    CProvince& p = GetProvince(id);
    used_.push_back(id);
    p.owner = p.controller = &owner;
    p.tax = tax;
    p.continent = 2;
    p.region = 1;
    owner.ownedProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
    owner.controlledProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
    return p;
  }
  // One nation that may rise from 1500 to 1800, its core and its extras.
  void RevoltRecord(u32 country, const std::string& minimum, const std::string& extra) {
    const std::string record = std::string(CountryIdToTag(country)) +
                               " = { date = { year = 1500 month = january day = 1 } expirydate = { year = 1800 "
                               "month = january day = 1 } minimum = { " +
                               minimum + " } extra = { " + extra + " } }\n";
    WriteFile(data_.Path() / "db" / "revolt.txt", record);
    ASSERT_TRUE(GlobalState().LoadRevoltRecords());
  }
  static std::vector<ArmyBody> Armies() {
    std::vector<ArmyBody> armies;
    GetScheduler().ForEachEvent([&](CQZEvent& event) {
      if (event.GetType() == CQZEVT_CREATE_ARMY) armies.push_back(*BodyOf<ArmyBody>(event));
    });
    return armies;
  }
  // A seed whose first draw is r modulo m.
  static u32 SeedDrawing(int r, int m) { return SeedDrawingAfter(0, r, m); }
  // A seed whose draw after `skipped` others is r modulo m.
  static u32 SeedDrawingAfter(int skipped, int r, int m) {
    for (u32 seed = 1;; ++seed) {
      GameRand probe(seed);
      for (int i = 0; i < skipped; ++i) probe.Next();
      if (probe.Next() % m == r) return seed;
    }
  }
};

TEST(CivilWar, TheChanceFollowsStabilityProvincesAndTheCountry) {
  struct Case {
    i32 stability, provinces;
    u32 country;
    bool major;
    i32 chance;
  };
  const Case cases[] = {
      {-3, 40, 1, true, 18}, {-3, 40, 1, false, 1}, {-3, 40, 2, true, 36}, {-3, 40, 8, true, 9},
      {1, 40, 1, true, 6},   {-4, 40, 1, true, 35}, {3, 40, 1, true, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CivilWarChance(c.stability, c.provinces, c.country, c.major), c.chance)
        << c.stability << " " << c.country << " " << c.major;
  }
}

TEST_F(CountryRevolts, ACivilWarBreaksOutWhenTheRollFallsBelowTheChance) {
  struct Case {
    u32 country;
    u8 major;
    i32 chance;  // in 10,000, with stability -3 and 40 provinces
  };
  const Case cases[] = {{1, 1, 18}, {1, 0, 1}, {2, 1, 36}};
  static std::vector<u32> messages;
  GetEconomyHooks().postGameMessage = [](u32 type, u32, u32, const char*, const char*) { messages.push_back(type); };
  // Five provinces roll for revolts first; with the rebels off none rises.
  GlobalState().rebelsOff = 1;
  for (const Case& c : cases) {
    for (int draw : {c.chance - 1, c.chance}) {
      DeleteCountryList();
      for (u32 id : used_) GetProvince(id).InitProvinceState();
      used_.clear();
      messages.clear();
      CCountry* country = CreateCountry(c.country);
      country->major = c.major;
      country->SetStability(-3);
      for (u32 id = 200; id < 205; ++id) Held(*country, id, 1);
      for (u32 id = 205; id < 240; ++id) country->ownedProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
      LocalRand().Seed(SeedDrawingAfter(5, draw, 10000));
      country->CheckRevolts(0);
      const bool broke = !messages.empty() && messages.back() == 103;
      EXPECT_EQ(broke, draw < c.chance) << c.country << " " << int{c.major} << " draw " << draw;
    }
  }
  GetEconomyHooks().postGameMessage = nullptr;
}

TEST_F(CountryRevolts, ARebornNationIsAnnouncedToEveryMachineWithItsCoreAndTheHeldExtras) {
  CCountry* owner = CreateCountry(3);
  CCountry* rebels = CreateCountry(98);
  for (u32 id : {200u, 201u, 202u, 203u}) Held(*owner, id, 1).controller = rebels;
  GetProvince(203).controller = owner;  // an extra the rebels do not hold
  RevoltRecord(70, "200 201", "202 203");
  GetScheduler().Clear();
  ASSERT_TRUE(owner->RevoltStep(true));
  const CPacketEvent* birth = nullptr;
  for (const auto& packet : GetScheduler().OutgoingPackets()) {
    if (packet->GetType() == CQZEVT_CREATE_COUNTRY) birth = packet.get();
  }
  ASSERT_NE(birth, nullptr);
  EXPECT_EQ(birth->GetSize(), 50u);
  const auto at = [&](std::size_t offset) { return ValueAt<u32>(birth->GetBodyBytes(), offset); };
  EXPECT_EQ(at(20), 70u);
  EXPECT_EQ(at(24), 3u);
  EXPECT_EQ(at(32), 200u);
  EXPECT_EQ(at(36), 201u);
  EXPECT_EQ(at(40), 202u);
}

TEST_F(CountryRevolts, TheEnglishRisingOf1600RaisesFiveThousandAndTwoGuns) {
  CCountry* england = CreateCountry(1);
  england->major = 1;
  england->SetStability(0);
  Held(*england, 200, 6);
  LocalRand().Seed(SeedDrawing(4, 10));
  england->RevoltInProvince(200);
  const auto armies = Armies();
  ASSERT_EQ(armies.size(), 1u);
  EXPECT_EQ(armies[0].province, 200u);
  EXPECT_EQ(armies[0].infantry, 5000u);
  EXPECT_EQ(armies[0].cavalry, 0u);
  EXPECT_EQ(armies[0].artillery, 2u);
  EXPECT_EQ(armies[0].head.receiver, (CObjectId{3, 98}));
}

TEST_F(CountryRevolts, NoRevoltWithTheRebelsOffInTheTutorialOrWithoutAController) {
  CCountry* england = CreateCountry(1);
  CProvince& p = Held(*england, 200, 6);
  Held(*england, 201, 6);
  GlobalState().rebelsOff = 1;
  england->RevoltInProvince(200);
  EXPECT_TRUE(Armies().empty());
  GlobalState().rebelsOff = 0;
  p.controller = nullptr;
  england->RevoltInProvince(200);
  EXPECT_TRUE(Armies().empty());
  p.controller = england;
  GetCountryHooks().isTutorial = [] { return true; };
  england->CheckRevolts(500);
  EXPECT_TRUE(Armies().empty());
}

TEST_F(CountryRevolts, TheBreakUpEndsEvenWhereNoNationIsBorn) {
  CCountry* owner = CreateCountry(3);
  CCountry* rebels = CreateCountry(98);
  for (u32 id : {200u, 201u}) {
    Held(*owner, id, 1).controller = rebels;
  }
  // Country 80 is never a proper country: its birth is refused.
  RevoltRecord(80, "200 201", "");
  ASSERT_EQ(GetProvince(200).revoltCountry, 80u);
  // Country 80 never appears, and the loop must still end; the broken
  // country then takes back what the rebels held.
  owner->BreakCountry();
  EXPECT_EQ(GetCountry(80), nullptr);
  EXPECT_EQ(owner->CountRebelHeldProvinces(), 0);
}

// The clients learn of a break-up only after their month has run, so the
// host's month must not see it either: the rebels hold their provinces (and
// keep their armies) until the month is over.
TEST_F(CountryRevolts, ACountryBrokenInItsMonthIsBrokenOnlyAfterTheMonth) {
  CCountry* owner = CreateCountry(3);
  CCountry* rebels = CreateCountry(98);
  for (u32 id : {200u, 201u}) Held(*owner, id, 1).controller = rebels;
  RevoltRecord(80, "200 201", "");
  GetScheduler().Clear();
  CFixedBodyEvent month(CQZEVT_TIMER_MONTH, IdAll);
  owner->HandleEvent(month);
  EXPECT_EQ(owner->CountRebelHeldProvinces(), 2);
  GetScheduler().RouteAllDue();
  EXPECT_EQ(owner->CountRebelHeldProvinces(), 0);
}

// Rebels that rose in 1598 have held the core for over a year by 1600: the
// unforced step then rolls rand() % 100 < 50. Only the host makes the step,
// so the roll comes from its own stream and the game's generator, drawn alike
// on every machine, is left alone. ("ITA" is never born, so nothing else
// follows the choice.)
TEST_F(CountryRevolts, AnUnforcedRebirthRollsBelowFiftyOnTheHostsOwnStream) {
  CCountry* owner = CreateCountry(3);
  CCountry* rebels = CreateCountry(98);
  for (u32 id : {200u, 201u}) Held(*owner, id, 1).controller = rebels;
  RevoltRecord(80, "200 201", "");
  CNamedObject rising("rebel army");
  GetProvince(200).units->AddTail(static_cast<CUnit*>(static_cast<void*>(&rising)));
  GetCountryHooks().unitRevoltFacts = [](const CNamedObject*, u32& owner, CObjectId& id, CGameDate& date, bool& army,
                                         f32& infantry) {
    owner = 98;
    id = CObjectId{4712, 1};
    date = CGameDate(0, 0, 1598);
    army = true;
    infantry = 1000.0f;
    return true;
  };
  for (int draw : {49, 50}) {
    SCOPED_TRACE(draw);
    GetScheduler().Clear();
    SimRand().Seed(7);
    LocalRand().Seed(SeedDrawing(draw, 100));
    EXPECT_EQ(owner->RevoltStep(false), draw < 50);
    EXPECT_EQ(SimRand().State(), 7u);
  }
  GetProvince(200).units->RemoveAll();
  GetCountryHooks().unitRevoltFacts = nullptr;
}

}  // namespace
}  // namespace qz::test

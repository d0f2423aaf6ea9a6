// The province record's own behaviour, with the parts of the game around
// it played by fakes behind the province services.
#include <array>
#include <map>

#include <gtest/gtest.h>

#include "core/objects/IdSpace.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/map/WorldNames.h"
#include "world/provinces/ProvinceList.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::test {
namespace {

// A country, unit or leader of the fakes is an entry of these tables,
// addressed by a pointer into them.
struct FakeCountry {
  // SetUp gives each entry its own index as id, so Country(5) and countryId agree.
  u32 id = 0;
  int religion = kCatholic;
  // Read only in the direction it is set: atWar[1] on country 5 does not make country 1 at war
  // with 5.
  std::array<bool, 99> atWar{};
  std::array<bool, 99> sameSide{};
};
// The unit fakes read these fields at the moment of the call, so a test can change a unit that is
// already in a province's list.
struct FakeUnit {
  const FakeCountry* owner = nullptr;
  bool inactive = false;
  int strength = 0;
  const FakeCountry* commander = nullptr;  // a leader is any address
  int rank = 0;
};

// Static because the service lambdas capture nothing and still have to reach this state. It
// therefore outlives a single test, and SetUp has to reset every table.
struct World {
  static inline std::array<FakeCountry, 99> countries;
  static inline std::array<bool, 6> flags{};
  static inline std::map<const void*, float> population;
  static inline std::map<const void*, float> level;
  static inline std::map<const void*, int> ranks;
  static inline int deletedPosts = 0;
  static inline std::vector<std::pair<u32, u32>> notified;
};

// The game's pointer types serve only as addresses here. A pointer made this way must go back
// through AsCountry or AsUnit before it is read, since no real CCountry or CUnit lies behind it.
const FakeCountry* AsCountry(const CCountry* c) { return reinterpret_cast<const FakeCountry*>(c); }
// Indexes without a range check; countryAt tests id < 99 before it calls this.
CCountry* Country(u32 id) { return reinterpret_cast<CCountry*>(&World::countries[id]); }
const FakeUnit* AsUnit(const CUnit* u) { return reinterpret_cast<const FakeUnit*>(u); }

class ProvinceRecord : public ::testing::Test {
 protected:
  // The current services are saved before the first one is replaced. A service not assigned here
  // keeps whatever it was before, such as the graphics and type-class ones the tests mention.
  void SetUp() override {
    saved_ = GetProvinceServices();
    ProvinceServices& s = GetProvinceServices();
    s.countryId = [](const CCountry* c) { return AsCountry(c)->id; };
    s.stateReligion = [](const CCountry* c) { return AsCountry(c)->religion; };
    s.isAtWarWith = [](const CCountry* c, u32 other) { return other < 99 && AsCountry(c)->atWar[other]; };
    s.isOnSameSide = [](const CCountry* c, u32 other) { return other < 99 && AsCountry(c)->sameSide[other]; };
    s.countryAt = [](u32 id) { return id < 99 ? Country(id) : nullptr; };
    // The range test comes before the cast, so a negative number reads as a flag that is not set
    // instead of a huge index.
    s.eventFlag = [](int n) { return n >= 0 && n < 6 && World::flags[static_cast<std::size_t>(n)]; };
    // The map's operator[] adds a missing entry as zero, so a city that a test never filled in has
    // a population of 0. Levels and ranks work the same way.
    s.cityPopulation = [](const CCity* c) { return World::population[c]; };
    s.citySetPopulation = [](CCity* c, float v) { World::population[c] = v; };
    s.tradingPostLevel = [](const CTradingPost* t) { return World::level[t]; };
    // Counts the call and frees nothing, because the posts in these tests are local variables.
    s.deleteTradingPost = [](CTradingPost*) { ++World::deletedPosts; };
    s.unitOwner = [](const CUnit* u) { return reinterpret_cast<const CCountry*>(AsUnit(u)->owner); };
    s.unitInactive = [](const CUnit* u) { return AsUnit(u)->inactive; };
    s.unitStrength = [](const CUnit* u) { return AsUnit(u)->strength; };
    s.unitCommander = [](const CUnit* u) { return reinterpret_cast<const CLeader*>(AsUnit(u)->commander); };
    s.leaderRank = [](const CLeader* l) { return World::ranks[l]; };
    s.notifyDiscovery = [](u32 c, u32 p) { World::notified.emplace_back(c, p); };
    // Only the id is given; the other members take their defaults, which makes every country
    // Catholic, at war with nobody and on nobody's side.
    for (u32 id = 0; id < 99; ++id) World::countries[id] = FakeCountry{id};
    World::flags.fill(false);
    World::population.clear();
    World::level.clear();
    World::ranks.clear();
    World::deletedPosts = 0;
    World::notified.clear();
  }
  // The provinces live in a table shared by all tests, so each one that was used is emptied again.
  // The saved services are back in place before that clean-up runs.
  void TearDown() override {
    GetProvinceServices() = saved_;
    for (u32 id : used_) {
      CProvince& p = GetProvince(id);
      p.ClearContents();
      p.InitProvinceState();
      p.ClearDiscovery();
      // InitProvinceState keeps the terrain, as ResetKeepsGeographyAndClearsState checks, so it is
      // set back by hand.
      p.terrain = 0;
      p.lakes = {};
    }
  }
  // Call this for a province the test changes; one fetched with GetProvince alone is not cleaned
  // up. Asking twice for the same id only cleans it twice.
  CProvince& Use(u32 id) {
    used_.push_back(id);
    return GetProvince(id);
  }
  CUnit* Unit(FakeUnit& u) { return reinterpret_cast<CUnit*>(&u); }

  ProvinceServices saved_;
  std::vector<u32> used_;
};

TEST_F(ProvinceRecord, NewRecordIsAnEmptyProvince) {
  // A local record rather than one from the table, so no earlier test can have touched it and
  // TearDown has nothing to reset.
  CProvince p;
  EXPECT_STREQ(p.GetName(), "Drawable");
  EXPECT_EQ(p.shade, 15);
  EXPECT_EQ(p.lootIcon.GetKeys().type, CSpriteSet::kTypeLoot);
  EXPECT_FALSE(p.HasSettlement());
  EXPECT_EQ(p.GetSettlement(), nullptr);
  EXPECT_EQ(p.GetFortLevel(), 0);
  EXPECT_FALSE(p.HasShipyard() || p.HasBarrack() || p.HasBailiff() || p.HasCityRights() || p.HasCourthouse());
  EXPECT_FALSE(p.IsCapital());
  EXPECT_FALSE(p.HasUnits());
  EXPECT_FALSE(p.HasCombats());
  EXPECT_EQ(p.stormStrip, nullptr);  // no graphics service in the tests
}

TEST_F(ProvinceRecord, ProtestantAndReformedCountAsCatholicUntilAllowed) {
  CProvince& p = Use(20);
  p.religion = kProtestant;
  EXPECT_EQ(p.GetReligion(), kCatholic);
  // The record keeps kProtestant throughout and only the answer of GetReligion changes, so the
  // mapping happens on reading and not on storing.
  World::flags[1] = true;
  EXPECT_EQ(p.GetReligion(), kProtestant);
  // Flag 1 is still set here, which shows that it does not open Reformed as well; that takes flag
  // 2.
  p.religion = kReformed;
  EXPECT_EQ(p.GetReligion(), kCatholic);
  World::flags[2] = true;
  EXPECT_EQ(p.GetReligion(), kReformed);
  p.religion = kShiite;
  EXPECT_EQ(p.GetReligion(), kShiite);
}

TEST_F(ProvinceRecord, ImperialStatusByIdOwnerAndFlag) {
  // With no owner the answer rests on the id alone. The list goes through close neighbours with
  // different answers, such as 302, 303 and 304.
  const std::vector<std::pair<u32, bool>> unowned = {{302, true}, {303, false}, {304, true}, {316, false},
                                                     {336, true}, {338, true},  {351, true},  {370, false},
                                                     {388, true}, {389, true},  {399, false}, {405, true}};
  for (const auto& [id, imperial] : unowned) EXPECT_EQ(Use(id).IsImperialProvince(), imperial) << id;
  // Flag 4 turns 389 from true to false but leaves 302 imperial. It stays set for the owner checks
  // that follow.
  World::flags[4] = true;
  EXPECT_FALSE(GetProvince(389).IsImperialProvince());
  EXPECT_FALSE(GetProvince(403).IsImperialProvince());
  EXPECT_TRUE(GetProvince(302).IsImperialProvince());
  CProvince& holland = Use(338);
  holland.owner = Country(4);
  EXPECT_FALSE(holland.IsImperialProvince());
  holland.owner = Country(3);
  EXPECT_TRUE(holland.IsImperialProvince());
  CProvince& rhine = Use(302);
  rhine.owner = Country(2);  // France's provinces never count
  EXPECT_FALSE(rhine.IsImperialProvince());
  rhine.owner = Country(3);
  // Country 3 held this same province as a Catholic one line earlier, so the owner's religion
  // alone makes the difference.
  World::countries[3].religion = kSunni;
  EXPECT_FALSE(rhine.IsImperialProvince());
}

TEST_F(ProvinceRecord, CityReplacesATradingPostAndGainsItsPeople) {
  CProvince& p = Use(21);
  // The two ints only lend their addresses, which the fakes use as keys into World::level and
  // World::population.
  int post = 0, city = 0;
  auto* tradingPost = reinterpret_cast<CTradingPost*>(&post);
  auto* newCity = reinterpret_cast<CCity*>(&city);
  World::level[tradingPost] = 2.0f;
  World::population[newCity] = 300.0f;
  p.SetTradingPost(tradingPost);
  EXPECT_TRUE(p.HasSettlement());
  // Both fake values have to be in place by now, as this call takes the post's level over into the
  // city: 300 people and a post of level 2.0 give 320.
  p.SetCity(newCity);
  EXPECT_EQ(p.tradingPost, nullptr);
  EXPECT_EQ(p.city, newCity);
  EXPECT_FLOAT_EQ(World::population[newCity], 320.0f);
  EXPECT_EQ(World::deletedPosts, 1);
  // The city is the address of a local int that is gone when TearDown clears the province, so the
  // pointer is taken out first.
  p.city = nullptr;
}

TEST_F(ProvinceRecord, ShadeAndMapColour) {
  CProvince& p = Use(22);
  // The shade stays within 0 to 31: 40 is cut to 31, and 31 - 50 = -19 is raised to 0.
  p.SetShade(40);
  EXPECT_EQ(p.shade, 31);
  p.AddShade(-50);
  EXPECT_EQ(p.shade, 0);
  p.SetShownInColour(true);
  p.SetMapColour(7);
  EXPECT_EQ(p.colourColumn, 7u);
  // Out of colour the column lies 32 higher, so 7 becomes 39. A colour set in that state gets the
  // same offset, 9 + 32 = 41, and loses it when colour returns.
  p.SetShownInColour(false);
  EXPECT_EQ(p.colourColumn, 39u);
  p.SetMapColour(9);
  EXPECT_EQ(p.colourColumn, 41u);
  p.SetShownInColour(true);
  EXPECT_EQ(p.colourColumn, 9u);
}

TEST_F(ProvinceRecord, NativesAreCappedAndShownAtTheManufactory) {
  CProvince& p = Use(23);
  p.nativesMax = 200;
  p.manufactoryPos = {640, 320};
  p.terrain = 2;
  p.SetNatives(500);
  EXPECT_EQ(p.natives, 200);
  EXPECT_FALSE(p.nativesIcon.IsHidden());
  EXPECT_EQ(p.nativesIcon.GetX(), 640);
  // Class 2 (here the terrain, without the type-class service): "ind"; 200
  // natives make a village.
  EXPECT_EQ(p.nativesIcon.GetKeys(), (CSpriteKeys{3, 15, 27, 10, 1}));
  p.SetNatives(0);
  EXPECT_EQ(p.natives, 0);
  EXPECT_TRUE(p.nativesIcon.IsHidden());
}

// The natives' look by type class and number: a camp of the class's culture
// below 31, a village from 31, where "mus" takes the "ind" village.
TEST(NativesLook, ByTypeClassAndNumber) {
  // These are the values expected in the sprite keys, named for this table; the initialisers below
  // give culture, type and action in that order.
  constexpr i32 kArmy = 0, kCity = 3, kStand = 0, kNone = 27;
  struct Case {
    int typeClass;
    i32 natives;
    NativesLook look;
  };
  // The pairs 30 and 31 for classes 1 and 4 fix the limit between camp and village. Class 4
  // changes culture with it, from 17 to 15. Classes -1 and 10, on either side of the known range,
  // get the look of class 3.
  const Case cases[] = {
      {0, 1, {12, kArmy, kStand}},   {1, 30, {12, kArmy, kStand}},  {1, 31, {12, kCity, kNone}},
      {2, 10, {15, kArmy, kStand}},  {2, 500, {15, kCity, kNone}},  {3, 5, {16, kArmy, kStand}},
      {3, 36, {16, kCity, kNone}},   {4, 30, {17, kArmy, kStand}},  {4, 31, {15, kCity, kNone}},
      {9, 200, {15, kCity, kNone}},  {5, 20, {13, kArmy, kStand}},  {8, 40, {13, kCity, kNone}},
      {6, 2, {14, kArmy, kStand}},   {7, 99, {14, kCity, kNone}},   {-1, 3, {16, kArmy, kStand}},
      {10, 31, {16, kCity, kNone}},
  };
  for (const Case& c : cases) {
    const NativesLook look = NativesLookFor(c.typeClass, c.natives);
    EXPECT_EQ(look.culture, c.look.culture) << c.typeClass << " " << c.natives;
    EXPECT_EQ(look.type, c.look.type) << c.typeClass << " " << c.natives;
    EXPECT_EQ(look.action, c.look.action) << c.typeClass << " " << c.natives;
  }
}

// A shrinking people turns its village back into a camp; the keys follow the
// stored number, which the maximum caps.
TEST_F(ProvinceRecord, NativesKeysFollowTheCappedNumber) {
  CProvince& p = Use(25);
  // The 36 asked for would make a village, but the stored 30 is still a camp, so the keys tell
  // which of the two numbers was used.
  p.nativesMax = 30;
  p.terrain = 4;
  p.SetNatives(36);
  EXPECT_EQ(p.natives, 30);
  EXPECT_EQ(p.nativesIcon.GetKeys(), (CSpriteKeys{0, 17, 0, 10, 1}));
  p.nativesMax = 40;
  // The number has to be given again, since the record holds 30 by now and raising the maximum
  // alone changes nothing.
  p.SetNatives(36);
  EXPECT_EQ(p.nativesIcon.GetKeys(), (CSpriteKeys{3, 15, 27, 10, 1}));
  p.SetNatives(12);
  EXPECT_EQ(p.nativesIcon.GetKeys(), (CSpriteKeys{0, 17, 0, 10, 1}));
}

TEST_F(ProvinceRecord, UnitsAtWarNeutralAndOnTheSameSide) {
  CProvince& p = Use(24);
  // War is set only on the unit owner's side and friendship only on country 1's side. The checks
  // pass only if the war question goes to the owner and the same-side question to the viewing
  // country.
  World::countries[5].atWar[1] = true;   // 5 fights 1
  World::countries[1].sameSide[6] = true;
  int leaderA = 0, leaderB = 0;
  World::ranks[&leaderA] = 3;
  World::ranks[&leaderB] = 1;
  // The cast only fits the field's type; the leader's address is used as a key into World::ranks
  // and is never read as a country.
  FakeUnit enemy{&World::countries[5], false, 40, reinterpret_cast<FakeCountry*>(&leaderA)};
  FakeUnit idle{&World::countries[5], true, 10, reinterpret_cast<FakeCountry*>(&leaderB)};
  FakeUnit friendly{&World::countries[6], false, 25};
  FakeUnit other{&World::countries[7], false, 5};
  for (FakeUnit* u : {&enemy, &idle, &friendly, &other}) p.units->AddTail(Unit(*u));
  EXPECT_TRUE(p.HasUnits());
  EXPECT_TRUE(p.HasEnemyUnitOf(1));
  EXPECT_FALSE(p.HasEnemyUnitOf(2));
  const CUnitStrengths sums = p.SumUnitStrengths(Country(1));
  // 40 from the active unit and 10 from the inactive one: strength is summed whether or not a unit
  // is active.
  EXPECT_EQ(sums.atWar, 50);
  EXPECT_EQ(sums.sameSide, 25);
  EXPECT_EQ(sums.neutral, 5);
  // The inactive unit still counts for the commander: rank 1 beats rank 3.
  EXPECT_EQ(p.GetStrongestEnemyCommander(1), reinterpret_cast<const CLeader*>(&leaderB));
  EXPECT_EQ(p.GetStrongestEnemyCommander(2), nullptr);
  idle.inactive = false;
  // Only the formerly idle unit is left in the list, so the answer below can come from no other.
  p.units->Clear();
  p.units->AddTail(Unit(idle));
  EXPECT_TRUE(p.HasEnemyUnitOf(1));
}

TEST_F(ProvinceRecord, ForeignLandBorderLooksAtLandNeighboursOnly) {
  CProvince& p = Use(30);
  CProvince& land = Use(31);
  CProvince& sea = Use(32);
  // Terrain 5 counts as sea here, so the foreign owner of 32 must not make a border.
  sea.terrain = 5;
  p.owner = Country(1);
  land.owner = Country(1);
  sea.owner = Country(2);
  CProvinceNeighbours& list = ProvinceNeighbours(30);
  // Neighbour lists are shared and TearDown does not touch them, so the test keeps a copy and puts
  // it back. A failed EXPECT does not leave the test, so the last line still runs.
  const CProvinceNeighbours saved = list;
  list.Allocate(2, 2);
  list.StoreNeighbour(30, 0, {31, 0, 0});
  list.StoreNeighbour(30, 1, {32, 0, 0});
  EXPECT_FALSE(p.HasForeignLandBorder());
  land.owner = Country(3);
  EXPECT_TRUE(p.HasForeignLandBorder());
  EXPECT_TRUE(p.IsNeighbour(31));
  EXPECT_FALSE(p.IsNeighbour(33));
  list = saved;
}

TEST_F(ProvinceRecord, DiscoveryMarksTheCountryAndTheListedLakes) {
  CProvince& p = Use(40);
  CProvince& lake = Use(1460);
  CProvince& other = Use(1461);
  lake.terrain = other.terrain = 6;
  p.lakes = {1460, 41, 0};
  lake.lakes = {1461, 0, 0};
  other.lakes = {1460, 0, 0};  // lakes that list each other end the walk
  // The walk goes from 40 to 1460 and on to 1461, which points back to 1460.
  p.Discover(7);
  EXPECT_TRUE(p.discovered);
  EXPECT_TRUE(p.IsKnownBy(7));
  EXPECT_FALSE(p.IsKnownBy(8));
  EXPECT_TRUE(lake.IsKnownBy(7));
  EXPECT_TRUE(other.IsKnownBy(7));
  EXPECT_FALSE(GetProvince(41).IsKnownBy(7));  // not a lake
  EXPECT_EQ(World::notified.front(), (std::pair<u32, u32>{7, 40}));
  p.Discover(250);  // no such country: nothing
  // One notice each for 40, 1460 and 1461: the circle of lakes reports none twice, and country 250
  // adds nothing.
  EXPECT_EQ(World::notified.size(), 3u);
}

TEST_F(ProvinceRecord, ResetKeepsGeographyAndClearsState) {
  CProvince& p = Use(50);
  p.terrain = 1;
  p.cityPos = {5, 6};
  p.owner = Country(3);
  p.looted = 1;
  p.pirates = 9;
  p.shade = 3;
  p.combats = std::make_unique<COwningPtrList>();
  p.InitProvinceState();
  EXPECT_EQ(p.terrain, 1);
  EXPECT_EQ(p.cityPos, (CMapPoint{5, 6}));
  EXPECT_EQ(p.owner, nullptr);
  EXPECT_EQ(p.looted, 0);
  EXPECT_EQ(p.pirates, 0);
  // Back to the 15 of a new record, not to zero.
  EXPECT_EQ(p.shade, 15);
  EXPECT_EQ(p.combats, nullptr);
}

TEST_F(ProvinceRecord, ReceiverIdIsKindFourAndTheIdSpaceFindsIt) {
  InstallProvinceTable();
  EXPECT_EQ(GetProvince(77).GetId(), ProvinceId(77));
  // The lookup yields the holder inside the record, not the record itself. It works only between
  // installing and uninstalling the table.
  EXPECT_EQ(FindReceiver(ProvinceId(77)), &GetProvince(77).idHolder);
  EXPECT_EQ(FindReceiver(ProvinceId(1477)), nullptr);
  UninstallProvinceTable();
  EXPECT_EQ(FindReceiver(ProvinceId(77)), nullptr);
}

TEST_F(ProvinceRecord, OutOfRangeIdsGetTheNullProvince) {
  // The caller always gets a reference, so a bad id raises no error, and a write through it would
  // land in province 0. The second id is what -1 becomes as a u32.
  EXPECT_EQ(&GetProvince(1477), &GetProvince(0));
  EXPECT_EQ(&GetProvince(0xFFFFFFFFu), &GetProvince(0));
}

TEST(ProvinceList, FindsAProvinceByItsId) {
  CProvinceList list;
  list.AddTail(&GetProvince(3));
  list.AddTail(&GetProvince(9));
  // A separate object that shares only the id with the listed province, so a match cannot come
  // from comparing addresses.
  CProvince copy;
  copy.SetProvinceId(9);
  EXPECT_TRUE(list.Contains(&copy));
  copy.SetProvinceId(10);
  EXPECT_FALSE(list.Contains(&copy));
  EXPECT_TRUE(list.Remove(&GetProvince(3)));
  EXPECT_EQ(list.GetCount(), 1u);
}

}  // namespace
}  // namespace qz::test

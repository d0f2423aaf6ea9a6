// The province's units, blockade, control changes and events over the
// sample world. Units are stand-ins that the unit queries of the province
// services answer for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/DataPath.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdSpace.h"
#include "core/time/ClockEvents.h"
#include "country/SampleWorldCountryTest.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/LevelTables.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/Construction.h"
#include "world/settlements/SettlementEvents.h"
#include "world/settlements/SettlementServices.h"

namespace qz::test {
namespace {

// Stands in for a unit: its address is passed off as a CUnit pointer, and the queries installed in
// SetUp read these fields. The tests fill it by position as owner, fleet, moving, warships,
// galleys, so a new field belongs at the end. By default it is an ownerless fleet at anchor with
// no ships.
struct FakeUnit {
  CCountry* owner = nullptr;
  bool fleet = true;
  bool moving = false;
  f32 warships = 0.0f;
  f32 galleys = 0.0f;
};

// Fake and AsUnit only relabel the address; there is no CUnit behind it. Whatever the province
// wants to know about such a unit must come through a service the fixture has replaced, since a
// direct read of a CUnit member would hit FakeUnit's bytes.
const FakeUnit* Fake(const CUnit* unit) { return reinterpret_cast<const FakeUnit*>(unit); }
CUnit* AsUnit(FakeUnit& unit) { return reinterpret_cast<CUnit*>(&unit); }

// Event body with a single number after the common head. The religion and the production facility
// events below both carry their new value in it.
struct CWordBody {
  CEventBody head;
  i32 word;
};

class ProvinceControl : public SampleWorldCountryTest {
 protected:
  void SetUp() override {
    SampleWorldCountryTest::SetUp();
    InstallSettlementServices();
    ProvinceServices& s = GetProvinceServices();
    s.unitOwner = [](const CUnit* u) -> const CCountry* { return Fake(u)->owner; };
    s.unitIsFleet = [](const CUnit* u) { return Fake(u)->fleet; };
    s.unitIsMoving = [](const CUnit* u) { return Fake(u)->moving; };
    s.unitWarships = [](const CUnit* u) { return Fake(u)->warships; };
    s.unitGalleys = [](const CUnit* u) { return Fake(u)->galleys; };
    GetScheduler().Clear();
    // The level tables are read from the test data, while the root that was set before is kept in
    // a copy and put back straight after, so later loads are not redirected.
    const std::filesystem::path root = DataRoot();
    SetDataRoot(TestDataDir());
    LoadLevelTables();
    SetDataRoot(root);
    InitIdSpace(kNullId);
  }
  void TearDown() override {
    ProvinceServices& s = GetProvinceServices();
    s.unitOwner = nullptr;
    s.unitIsFleet = s.unitIsMoving = nullptr;
    s.unitWarships = s.unitGalleys = nullptr;
    // The unit lists and port pointers may still hold addresses of locals from the finished test.
    // They are dropped here, ahead of ClearContents, so that the clearing has no dead unit or port
    // to follow.
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      GetProvince(id).units->RemoveAll();
      GetProvince(id).port = nullptr;
    }
    GetScheduler().Clear();
    for (u32 id = 1; id <= kLastMapProvince; ++id) GetProvince(id).ClearContents();
    // The id space goes only after the provinces' contents, because a construction left in a
    // province may still hold an id from it.
    ReleaseIdSpace();
    SampleWorldCountryTest::TearDown();
  }

  // A coastal land province and the sea its port lies in.
  static std::pair<u32, u32> Coast() {
    // Takes the lowest land id that has a sea among its neighbours, so repeated calls within a
    // test give the same pair. The entries counted by GetLandCount can be seas as well, which is
    // why each one is checked with IsSea.
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      const CProvince& p = GetProvince(id);
      if (!p.IsLand()) continue;
      const CProvinceNeighbours& list = p.Neighbours();
      for (int i = 0; i < list.GetLandCount(); ++i) {
        const u32 n = list.At(i).provinceId;
        if (IsMapProvince(n) && GetProvince(n).IsSea()) return {id, n};
      }
    }
    // Zero is no map province, so {0, 0} tells the caller that no coast was found.
    return {0, 0};
  }

  // Each country keeps its own record of the other, so the flag is set on both sides. Both
  // countries must have been created before this is called.
  static void AtWar(CCountry* a, CCountry* b) {
    a->relations->At(b->GetCountryId())->atWar = 1;
    b->relations->At(a->GetCountryId())->atWar = 1;
  }
};

TEST_F(ProvinceControl, ABlockadeNeedsNavalLevelNineteenAndShipsAtAnchor) {
  ASSERT_TRUE(loaded_);
  const auto [landId, seaId] = Coast();
  ASSERT_NE(landId, 0u);
  CProvince& land = GetProvince(landId);
  CProvince& sea = GetProvince(seaId);
  CCountry* home = CreateCountry(1);
  CCountry* enemy = CreateCountry(2);
  AtWar(home, enemy);
  CCityPortSprite port;
  land.port = &port;
  land.portSeaZone = seaId;
  // The fields are written directly, so the country's own lists of owned and controlled provinces
  // stay as they were; the blockade is judged from the province's side here.
  land.owner = land.controller = home;

  // A blockade that starts or ends has the province's supply recomputed; the
  // walk clears a stale mark (-1) of a neighbour that carries no supply.
  CProvince* neighbour = nullptr;
  const CProvinceNeighbours& list = land.Neighbours();
  for (int i = 0; i < list.GetLandCount() && !neighbour; ++i) {
    const u32 n = list.At(i).provinceId;
    if (IsMapProvince(n) && GetProvince(n).IsLand()) neighbour = &GetProvince(n);
  }
  ASSERT_NE(neighbour, nullptr);
  struct Row {
    i32 navalLevel;
    bool moving;
    u8 blockaded;
  };
  // Each of the first two rows misses one condition: level 18 is one short with the fleet at
  // anchor, and at level 19 the fleet is still moving. Only the third row, level 19 and at anchor,
  // blockades.
  for (const Row row : {Row{18, false, 0}, Row{19, true, 0}, Row{19, false, 1}}) {
    SCOPED_TRACE(row.navalLevel);
    const bool recomputes = row.blockaded == 1;
    enemy->technology->SetLevel(kNavalTech, row.navalLevel);
    FakeUnit fleet{enemy, true, row.moving, 4.0f, 2.0f};  // 4 + 2/2 = 5
    // The mark is set to -1 before the fleet arrives and again before it leaves, so each check
    // speaks for one call alone. In the third row both calls turn it to 0; in the other two the
    // blockade never changes and it stays -1.
    neighbour->supplyCount = -1;
    sea.AddUnit(AsUnit(fleet));
    EXPECT_EQ(land.blockaded, row.blockaded);
    EXPECT_EQ(neighbour->supplyCount, recomputes ? 0 : -1);
    neighbour->supplyCount = -1;
    sea.RemoveUnit(AsUnit(fleet));
    EXPECT_EQ(land.blockaded, 0);
    EXPECT_EQ(neighbour->supplyCount, recomputes ? 0 : -1);
  }
  // A passing third row already leaves 0 here; this keeps a -1 from outlasting the test if that
  // row fails.
  neighbour->supplyCount = 0;
}

TEST_F(ProvinceControl, PiratesPressTheCoastAndOthersDoNot) {
  ASSERT_TRUE(loaded_);
  const auto [landId, seaId] = Coast();
  CProvince& land = GetProvince(landId);
  land.portSeaZone = seaId;
  land.owner = land.controller = CreateCountry(1);
  CCountry* pirates = CreateCountry(kPirateCountry);
  ASSERT_NE(pirates, nullptr);
  // The merchant has more warships than the raiders, so a count that ignored ownership would show
  // at once: 9 after the first fleet and 15.5 before rounding after the second, instead of 0 and
  // 7.
  FakeUnit merchant{CreateCountry(2), true, false, 9.0f, 0.0f};
  GetProvince(seaId).AddUnit(AsUnit(merchant));
  EXPECT_EQ(land.pirates, 0);
  FakeUnit raiders{pirates, true, false, 6.5f, 0.0f};
  GetProvince(seaId).AddUnit(AsUnit(raiders));
  // 6.5 warships count as 7: the half is rounded up.
  EXPECT_EQ(land.pirates, 7);
}

TEST_F(ProvinceControl, TheLocalPlayersUnitIsListedFirst) {
  ASSERT_TRUE(loaded_);
  SetControllerType(1, kControllerLocalHuman);
  CCountry* local = CreateCountry(1);
  CCountry* other = CreateCountry(2);
  CProvince& p = GetProvince(Coast().first);
  // The local player's unit comes second of three, so it can reach the front only by being moved
  // ahead of a. Once b is removed, a leads again, which shows that a and c kept their order behind
  // it.
  FakeUnit a{other, false}, b{local, false}, c{other, false};
  p.AddUnit(AsUnit(a));
  p.AddUnit(AsUnit(b));
  p.AddUnit(AsUnit(c));
  EXPECT_EQ(p.units->GetFirst()->value, static_cast<void*>(&b));
  EXPECT_EQ(p.units->GetCount(), 3u);
  p.RemoveUnit(AsUnit(b));
  EXPECT_EQ(p.units->GetFirst()->value, static_cast<void*>(&a));
}

TEST_F(ProvinceControl, SetOwnerKeepsAnOccupierAndHandsOverOwnControl) {
  ASSERT_TRUE(loaded_);
  CCountry* a = CreateCountry(1);
  CCountry* b = CreateCountry(2);
  CCountry* occupier = CreateCountry(3);
  CProvince& p = GetProvince(Coast().first);
  p.ChangeOwner(a);
  // SetLocation ties the city to the province and AddTail puts it on the owner's list. Both are
  // needed for SetOwner to have a city to hand from one country's list to the other's.
  auto* city = new CCity;
  city->SetPopulation(6000.0f);
  city->SetLocation(p.provinceId);
  a->cities.AddTail(city);
  // With a third country in control, the change of owner from a to b must leave control alone.
  p.SetController(occupier);
  p.SetOwner(b);
  EXPECT_EQ(p.owner, b);
  EXPECT_EQ(p.controller, occupier);
  EXPECT_TRUE(a->cities.IsEmpty());  // the city went with the province
  EXPECT_TRUE(b->cities.Contains(static_cast<CNamedObject*>(city)));
  EXPECT_FALSE(a->ownedProvinces.Contains(IntToListValue(static_cast<i32>(p.provinceId))));
  EXPECT_TRUE(b->ownedProvinces.Contains(IntToListValue(static_cast<i32>(p.provinceId))));

  // Now the owner b controls the province itself, so when it passes back to a, control goes along
  // and both countries' controlled lists follow.
  p.SetController(b);
  p.SetOwner(a);
  EXPECT_EQ(p.controller, a);
  EXPECT_TRUE(a->controlledProvinces.Contains(IntToListValue(static_cast<i32>(p.provinceId))));
  EXPECT_FALSE(b->controlledProvinces.Contains(IntToListValue(static_cast<i32>(p.provinceId))));
}

// The hooks set in the province count test are lambdas without captures, so the values they report
// live out here, where the loop over the games can change them.
u32 g_gameType = 0;
bool g_running = false;

// Returns fewer ids than asked for if the map runs out of land, so the caller checks the size.
std::vector<u32> LandProvinces(std::size_t count) {
  std::vector<u32> ids;
  for (u32 id = 1; id <= kLastMapProvince && ids.size() < count; ++id) {
    if (GetProvince(id).IsLand()) ids.push_back(id);
  }
  return ids;
}

// Three provinces change hands in turn; after each step both countries'
// counters, worked by hand: a province won +1, one lost -1.
TEST_F(ProvinceControl, AProvinceCountGameCountsWhatChangesHandsWhileItRuns) {
  ASSERT_TRUE(loaded_);
  GetCountryHooks().gameType = [] { return g_gameType; };
  GetRouterHooks().isGameRunning = [] { return g_running; };
  // One change of hands: act is given the three provinces and both countries and uses those it
  // needs, while a and b are the counters expected once it is done.
  struct Step {
    const char* what;
    std::function<void(CProvince&, CProvince&, CProvince&, CCountry*, CCountry*)> act;
    i32 a, b;
  };
  // The expected numbers build on the steps before, so the order matters. When B takes p, A falls
  // from 2 to 1 and B rises from 1 to 2. Giving q to A, who already has it, counts nothing, and
  // leaving r to nobody takes B from 2 to 1. Both ChangeOwner and SetOwner have to count.
  const Step steps[] = {
      {"A takes p from nobody", [](CProvince& p, CProvince&, CProvince&, CCountry* a, CCountry*) { p.ChangeOwner(a); }, 1, 0},
      {"A takes q", [](CProvince&, CProvince& q, CProvince&, CCountry* a, CCountry*) { q.ChangeOwner(a); }, 2, 0},
      {"B takes r", [](CProvince&, CProvince&, CProvince& r, CCountry*, CCountry* b) { r.ChangeOwner(b); }, 2, 1},
      {"B takes p from A", [](CProvince& p, CProvince&, CProvince&, CCountry*, CCountry* b) { p.SetOwner(b); }, 1, 2},
      {"A keeps q", [](CProvince&, CProvince& q, CProvince&, CCountry* a, CCountry*) { q.ChangeOwner(a); }, 1, 2},
      {"r is left to nobody", [](CProvince&, CProvince&, CProvince& r, CCountry*, CCountry*) { r.ClearOwnership(); }, 1, 1},
      {"B takes q from A", [](CProvince&, CProvince& q, CProvince&, CCountry*, CCountry* b) { q.SetOwner(b); }, 0, 2},
  };
  struct Game {
    u32 type;
    bool running;
    bool counts;
  };
  // Only type 2 counts, and only while the game runs. The second game is the same type while
  // loading, and the last two run with other types; in those three the counters must stay 0
  // through every step.
  for (const Game game : {Game{2, true, true}, Game{2, false, false}, Game{0, true, false}, Game{3, true, false}}) {
    SCOPED_TRACE(testing::Message() << "game type " << game.type << (game.running ? ", running" : ", loading"));
    g_gameType = game.type;
    g_running = game.running;
    // The countries are created anew for each game, so the counters start from 0 again.
    CCountry* a = CreateCountry(1);
    CCountry* b = CreateCountry(2);
    const std::vector<u32> land = LandProvinces(3);
    ASSERT_EQ(land.size(), 3u);
    CProvince& p = GetProvince(land[0]);
    CProvince& q = GetProvince(land[1]);
    CProvince& r = GetProvince(land[2]);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      step.act(p, q, r, a, b);
      EXPECT_EQ(a->provinceCounter, game.counts ? step.a : 0);
      EXPECT_EQ(b->provinceCounter, game.counts ? step.b : 0);
    }
    // The provinces let go of their owners before the countries are deleted; otherwise they would
    // carry pointers to deleted countries into the next game.
    for (CProvince* province : {&p, &q, &r}) province->ClearOwnership();
    DeleteCountryList();
  }
  GetCountryHooks().gameType = nullptr;
  GetRouterHooks().isGameRunning = nullptr;
}

TEST_F(ProvinceControl, ClearOwnershipSendsTheFleetsOutAndDeletesTheCity) {
  ASSERT_TRUE(loaded_);
  // The lambda in the service slot captures nothing, so the record it writes to is static. It
  // outlives the test and is therefore emptied before use.
  static std::vector<std::pair<CUnit*, u32>> moved;
  moved.clear();
  GetProvinceServices().moveUnitTo = [](CUnit* unit, u32 id) { moved.emplace_back(unit, id); };
  const auto [landId, seaId] = Coast();
  CProvince& p = GetProvince(landId);
  CCountry* owner = CreateCountry(1);
  p.ChangeOwner(owner);
  p.SetControllerQuiet(owner);
  auto* city = new CCity;
  city->SetPopulation(6000.0f);
  city->SetLocation(landId);
  owner->cities.AddTail(city);
  CCityPortSprite port;
  // A fleet in port is sent to the port's own sea zone, so this is the id that the recorded move
  // must show.
  port.seaZone = seaId;
  p.port = &port;
  FakeUnit fleet{owner, true};
  port.AddShip(&fleet);

  p.ClearOwnership();
  GetProvinceServices().moveUnitTo = nullptr;
  EXPECT_EQ(p.owner, nullptr);
  EXPECT_EQ(p.controller, nullptr);
  EXPECT_EQ(p.city, nullptr);
  // The port is a local of this test: clearing the ownership detaches it from the province without
  // deleting it, and its ship list can still be read below.
  EXPECT_EQ(p.port, nullptr);
  EXPECT_TRUE(owner->cities.IsEmpty());
  EXPECT_FALSE(owner->ownedProvinces.Contains(IntToListValue(static_cast<i32>(landId))));
  EXPECT_FALSE(owner->controlledProvinces.Contains(IntToListValue(static_cast<i32>(landId))));
  // Exactly one move is expected, as one ship lay in port, and the ship must also have left the
  // port's list.
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].first, AsUnit(fleet));
  EXPECT_EQ(moved[0].second, seaId);
  EXPECT_TRUE(port.ships.IsEmpty());
}

TEST_F(ProvinceControl, TheGameStartGivesAnOwnedProvinceItsController) {
  ASSERT_TRUE(loaded_);
  CProvince& p = GetProvince(Coast().first);
  CCountry* owner = CreateCountry(1);
  p.ChangeOwner(owner);
  // The event is handed straight to the province instead of being routed; a result of 0 means it
  // was acted on, where the refused events further down give 3.
  CPlainEvent started(CQZEVT_GAME_STARTED, p.GetId());
  EXPECT_EQ(p.HandleEvent(started), 0);
  EXPECT_EQ(p.controller, owner);
  EXPECT_TRUE(owner->controlledProvinces.Contains(IntToListValue(static_cast<i32>(p.provinceId))));
}

// A loaded game reads the pirates' fleets before the coast's controller, so
// their raid counted for nobody: the start counts it again.
TEST_F(ProvinceControl, TheGameStartCountsThePiratesOffTheCoast) {
  ASSERT_TRUE(loaded_);
  const auto [landId, seaId] = Coast();
  CProvince& land = GetProvince(landId);
  land.portSeaZone = seaId;
  FakeUnit raiders{CreateCountry(kPirateCountry), true, false, 1.5f, 0.0f};
  GetProvince(seaId).AddUnit(AsUnit(raiders));  // no controller yet: nobody's coast
  EXPECT_EQ(land.pirates, 0);
  // Setting the fields directly sets off no recount, so the raid is still 0 until the start event
  // arrives. Then 1.5 warships count as 2.
  land.owner = land.controller = CreateCountry(1);
  CPlainEvent started(CQZEVT_GAME_STARTED, land.GetId());
  land.HandleEvent(started);
  EXPECT_EQ(land.pirates, 2);
}

TEST_F(ProvinceControl, LootEndsAYearLaterOnTheHost) {
  ASSERT_TRUE(loaded_);
  CProvince& p = GetProvince(Coast().first);
  CPlainEvent loot(CQZEVT_LOOT_PROVINCE, p.GetId());
  EXPECT_EQ(p.HandleEvent(loot), 0);
  EXPECT_EQ(p.looted, 1);
  // The clock does not move during the test, so a date worked out after the event matches the one
  // the province worked out while handling it.
  CGameDate due = CurrentGameDate();
  due.AddYears(1);
  EXPECT_EQ(p.unlootDate, due);
  ASSERT_EQ(GetScheduler().Count(), 1u);
  // The queued event is only counted; the test sends one of its own to end the looting, without
  // moving the clock a year on.
  CPlainEvent unloot(CQZEVT_UNLOOT_PROVINCE, p.GetId());
  p.HandleEvent(unloot);
  EXPECT_EQ(p.looted, 0);
}

// A client keeps the same recovery day as the host, which alone sends the
// event that ends the looting.
TEST_F(ProvinceControl, AClientKeepsTheLootsEndButQueuesNothing) {
  ASSERT_TRUE(loaded_);
  // The hook is needed only while the loot event is handled and is cleared right afterwards, ahead
  // of the checks.
  GetRouterHooks().isHost = [] { return false; };
  CProvince& p = GetProvince(Coast().first);
  CPlainEvent loot(CQZEVT_LOOT_PROVINCE, p.GetId());
  p.HandleEvent(loot);
  GetRouterHooks().isHost = nullptr;
  EXPECT_EQ(p.looted, 1);
  CGameDate due = CurrentGameDate();
  due.AddYears(1);
  EXPECT_EQ(p.unlootDate, due);
  EXPECT_EQ(GetScheduler().Count(), 0u);
  // Nothing was queued to end the looting, so the mark is taken off by hand.
  p.looted = 0;
}

TEST_F(ProvinceControl, EventsActOnlyOnWhatIsTheProvincesOwn) {
  ASSERT_TRUE(loaded_);
  CProvince& here = GetProvince(Coast().first);
  // The next id merely has to be another province; it need not be land or lie beside the first.
  CProvince& there = GetProvince(Coast().first + 1);
  CConstruction* foreign = there.constructions.Add(3, 0, 0, 0, CGameDate(0, 0, 1500), there.provinceId, 0);
  // An event names a construction by id, so the construction needs one before it can be the target
  // of an expiry.
  ASSERT_TRUE(foreign->idHolder.AssignNewId());
  CPayloadEvent<CExpireConstructionBody> expire(CQZEVT_EXPIRE_CONSTRUCTION, here.GetId());
  expire.Body().construction = foreign->GetId();
  EXPECT_EQ(here.HandleEvent(expire), 3);
  EXPECT_TRUE(there.constructions.Contains(foreign));

  // The same construction is named once more, this time to the province that holds it, and now it
  // goes. The check looks at the list and not at the pointer, which should not be used after this.
  CPayloadEvent<CExpireConstructionBody> own(CQZEVT_EXPIRE_CONSTRUCTION, there.GetId());
  own.Body().construction = foreign->GetId();
  there.HandleEvent(own);
  EXPECT_TRUE(there.constructions.IsEmpty());

  // Religions are 0..7, manufactories 0..5: other numbers change nothing.
  here.religion = 3;
  // 8 is the first number past the end and -1 the first below the start. The result 3 reports the
  // refusal, and the religion set above stays.
  for (i32 bad : {8, -1, 1000}) {
    CPayloadEvent<CWordBody> religion(CQZEVT_CHANGE_RELIGION_PROVINCE, here.GetId());
    religion.Body().word = bad;
    EXPECT_EQ(here.HandleEvent(religion), 3);
    EXPECT_EQ(here.religion, 3);
  }
  CPayloadEvent<CWordBody> good(CQZEVT_CHANGE_RELIGION_PROVINCE, here.GetId());
  good.Body().word = 5;
  here.HandleEvent(good);
  EXPECT_EQ(here.religion, 5);

  // This city is on no country's list, so the test keeps ownership of it. SetLocation alone is
  // what lets an event sent to the province reach it.
  auto city = std::make_unique<CCity>();
  city->SetPopulation(6000.0f);
  city->SetLocation(here.provinceId);
  for (i32 bad : {6, -2}) {
    CPayloadEvent<CWordBody> facility(CQZEVT_CREATE_PRODUCTION_FACILITY, here.GetId());
    facility.Body().word = bad;
    here.HandleEvent(facility);
    // A new city's manufactory is 0, so 0 here means that nothing was written; the valid 2 below
    // shows that the event does arrive.
    EXPECT_EQ(city->GetManufactory(), 0u);
  }
  CPayloadEvent<CWordBody> facility(CQZEVT_CREATE_PRODUCTION_FACILITY, here.GetId());
  facility.Body().word = 2;
  here.HandleEvent(facility);
  EXPECT_EQ(city->GetManufactory(), 2u);
}

TEST_F(ProvinceControl, CombatsOfOtherKindsOrProvincesAreLeftAlone) {
  ASSERT_TRUE(loaded_);
  GetProvinceServices().createCombat = [](CProvince&, int, const CObjectId&, const CGameDate&) -> CNamedObject* {
    auto* combat = new CConstruction;  // any registered object stands in for a combat
    combat->idHolder.AssignNewId();
    return combat;
  };
  CProvince& here = GetProvince(Coast().first);
  CProvince& there = GetProvince(Coast().first + 1);
  EXPECT_EQ(here.CreateCombat(CGameDate(), 9, CObjectId{}), nullptr);
  // Kinds 3 and 1 are both accepted. The battle is created second yet stands first in the list.
  CNamedObject* siege = here.CreateCombat(CGameDate(), 3, CObjectId{});
  CNamedObject* battle = here.CreateCombat(CGameDate(), 1, CObjectId{});
  CNamedObject* elsewhere = there.CreateCombat(CGameDate(), 1, CObjectId{});
  ASSERT_NE(siege, nullptr);
  EXPECT_EQ(here.combats->GetFirst()->value, static_cast<void*>(battle));
  auto idOf = [](CNamedObject* object) { return static_cast<CConstruction*>(object)->GetId(); };
  // An id belonging to the other province's combat must change neither list, so both counts are
  // checked before the real removals.
  here.RemoveCombat(idOf(elsewhere));
  EXPECT_EQ(here.combats->GetCount(), 2u);
  EXPECT_EQ(there.combats->GetCount(), 1u);
  here.RemoveCombat(idOf(battle));
  here.RemoveCombat(idOf(siege));
  // The list itself goes with its last combat, so a province without combats has a null pointer
  // here and not an empty list.
  EXPECT_EQ(here.combats, nullptr);
  there.RemoveCombat(idOf(elsewhere));
  GetProvinceServices().createCombat = nullptr;
}

}  // namespace
}  // namespace qz::test

// The "landunit" and "navalunit" blocks: reading, writing, the events they
// schedule, and the checks of what a file may hold.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/KeywordFormatTestSupport.h"
#include "core/events/EventTypes.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/RepeatLimits.h"
#include "core/saves/SaveGameHooks.h"
#include "core/saves/SaveGameReader.h"
#include "country/object/TagTable.h"
#include "game/SaveSections.h"
#include "core/keywords/StatementReader.h"
#include "country/object/CountryHooks.h"
#include "country/state/GlobalState.h"
#include "military/UnitFixture.h"
#include "military/units/UnitEventBodies.h"
#include "military/units/Unit.h"
#include "military/units/UnitRecords.h"

namespace qz {
namespace {

class UnitRecordsTest : public test::UnitFixture {
 protected:
  // Reads one "landunit = { ... }" or "navalunit = { ... }" statement into a
  // new unit of England, as the country section would.
  int ReadEntry(const std::string& text) {
    test::TextFile file(text);
    CStatementReader reader(file.Path(), "r");
    reader.SetCurrentObject(england);
    if (reader.ReadStatement() != 1) return -9;
    return GetCountryHooks().readUnit(*england, reader.KeyId() == kw::navalunit, reader);
  }
  CUnit* Last() const { return static_cast<CUnit*>(CTypedPtrList<CNamedObject>::ValueOf(england->units.GetLast())); }
  static std::string Written(const CUnit& unit) {
    std::unique_ptr<CListNode> tree(WriteCountryUnit(unit));
    return tree ? test::WrittenNode(*tree) : std::string();
  }
  static u32 CountPosted(u32 type) {
    u32 n = 0;
    GetScheduler().ForEachEvent([&](CQZEvent& e) { n += e.GetType() == type ? 1 : 0; });
    return n;
  }
};

TEST_F(UnitRecordsTest, AnArmyBlockRoundTrips) {
  Use(120);
  Use(121);
  Use(122);
  ASSERT_EQ(ReadEntry("landunit = { id = { type = 4712 id = 77 } name = \"1st Army\" location = 120 "
                      "date = { day = 5 month = march year = 1500 } development = no morale = 2.5 "
                      "leader = { name = \"Talbot\" category = general rank = 4 movement = 3 fire = 2 "
                      "shock = 1 siege = 0 startdate = { day = 1 month = january year = 1495 } "
                      "deathdate = { day = 1 month = january year = 1520 } } "
                      "movetime = 4 movement = { 121 122 } retreat = yes "
                      "infantry = 9000 cavalry = 2000.5 artillery = 10 }"),
            0);
  CUnit* army = Last();
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(army->GetId(), CObjectId(4712, 77));
  EXPECT_STREQ(army->GetName(), "1st Army");
  EXPECT_EQ(army->GetLocation(), 120u);
  EXPECT_FLOAT_EQ(army->morale, 2.5f);
  EXPECT_EQ(army->Path(), (std::vector<u32>{121, 122}));
  EXPECT_EQ(army->retreating, 1);
  EXPECT_EQ(army->retreatTarget, 121u);
  ASSERT_EQ(army->Leaders().size(), 1u);
  EXPECT_STREQ(army->Leaders().front()->GetName(), "Talbot");
  EXPECT_EQ(army->Leaders().front()->GetOwner(), england);
  EXPECT_FLOAT_EQ(army->Arm(1), 2000.5f);
  EXPECT_TRUE(GetProvince(120).units->Contains(army));

  const std::string first = Written(*army);
  EXPECT_NE(first.find("movetime = 4"), std::string::npos) << first;
  EXPECT_NE(first.find("retreat = yes"), std::string::npos) << first;
  ASSERT_EQ(ReadEntry("landunit = " + first), 0);
  EXPECT_EQ(Written(*Last()), first);
}

// An army's exile follows its entries and the wars' changes, not the map of
// the day: the save keeps it, and the loaded game's start takes it as kept
// instead of measuring it afresh; a later change measures it again.
TEST_F(UnitRecordsTest, AnArmysExileIsKeptThroughTheLoadedGamesStart) {
  Use(120);
  ASSERT_EQ(ReadEntry("landunit = { id = { type = 4712 id = 78 } location = 120 infantry = 900 exiled = yes }"), 0);
  CUnit* army = Last();
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(army->exiled, 1);
  EXPECT_NE(Written(*army).find("exiled = yes"), std::string::npos) << Written(*army);
  // England may enter its own province: the start keeps the saved exile,
  // any later change measures it afresh.
  GetProvince(120).owner = GetProvince(120).controller = england;
  GetCountryHooks().startExiled(england->units);
  EXPECT_EQ(army->exiled, 1);
  GetCountryHooks().updateExiled(england->units);
  EXPECT_EQ(army->exiled, 0);
  // An army the start did not reach (aboard a fleet, say) is measured
  // afresh by the first change after it, not kept for ever.
  ASSERT_EQ(ReadEntry("landunit = { id = { type = 4712 id = 80 } location = 120 infantry = 900 exiled = yes }"), 0);
  GetCountryHooks().updateExiled(england->units);
  EXPECT_EQ(Last()->exiled, 0);
  EXPECT_NE(Written(*army).find("exiled = no"), std::string::npos) << Written(*army);
  // A word that is neither yes nor no changes nothing.
  ASSERT_EQ(ReadEntry("landunit = { id = { type = 4712 id = 79 } location = 120 infantry = 900 exiled = 5 }"), 0);
  EXPECT_EQ(Last()->exiled, 0);
  EXPECT_EQ(Last()->exiledFromSave, 0);
}

// A province lists its units in the order they came (the local player's
// newest first, the others' oldest first); a loaded game, which places them
// as it reads them, lays each list out again by the saved entries, and its
// count of entries goes on from the save's, not from the placing.
TEST_F(UnitRecordsTest, AProvinceListsItsUnitsInTheOrderTheyCameAfterALoad) {
  Use(120);
  GlobalState().unitEntries = 9;
  for (const char* entry : {"7", "3", "5"}) {
    ASSERT_EQ(ReadEntry(std::string("landunit = { location = 120 infantry = 900 entry = ") + entry + " }"), 0);
  }
  EXPECT_EQ(GlobalState().unitEntries, 9u);
  const auto order = [] {
    std::vector<u32> entries;
    GetProvince(120).units->Each([&](CUnit* unit) { entries.push_back(unit->entryOrder); });
    return entries;
  };
  ASSERT_EQ(order().size(), 3u);
  ASSERT_NE(GetSaveGameHooks().objectsRead, nullptr);
  GetSaveGameHooks().objectsRead();
  const bool local = england->IsLocalPlayer();
  EXPECT_EQ(order(), local ? (std::vector<u32>{7, 5, 3}) : (std::vector<u32>{3, 5, 7}));
  EXPECT_NE(Written(*Last()).find("entry = 5"), std::string::npos) << Written(*Last());
  // The next entry is the count's next.
  EXPECT_EQ(NextUnitEntryOrder(), 10u);
  GlobalState().unitEntries = 0;
}

// A port takes its fleets at the tail as they come in, whoever owns them;
// fleets read in port in another order lie there again in the order they
// entered, or the loaded game walks them otherwise than the saved one did.
TEST_F(UnitRecordsTest, APortListsItsFleetsInTheOrderTheyCameAfterALoad) {
  CProvince& harbour = Use(124);
  PortIn(harbour);
  GlobalState().unitEntries = 9;
  for (const char* entry : {"8", "2", "6"}) {
    ASSERT_EQ(ReadEntry(std::string("navalunit = { location = 124 galleys = 4 entry = ") + entry + " }"), 0);
  }
  ASSERT_NE(harbour.port, nullptr);
  const auto order = [&] {
    std::vector<u32> entries;
    for (const CListCell* cell = harbour.port->ships.GetFirst(); cell; cell = cell->next) {
      entries.push_back(static_cast<const CUnit*>(cell->value)->entryOrder);
    }
    return entries;
  };
  ASSERT_EQ(order(), (std::vector<u32>{8, 2, 6}));
  GetSaveGameHooks().objectsRead();
  EXPECT_EQ(order(), (std::vector<u32>{2, 6, 8}));
  GlobalState().unitEntries = 0;
}

TEST_F(UnitRecordsTest, ArmsBeyondAnyArmyAreHeldAtTenMillion) {
  // A file's 3e15 men would overflow the army's size; negative ones are left.
  Use(128);
  ASSERT_EQ(ReadEntry("landunit = { location = 128 infantry = 3033333333333333 cavalry = -5 artillery = 900000000000 }"), 0);
  const CUnit* army = Last();
  ASSERT_NE(army, nullptr);
  EXPECT_FLOAT_EQ(army->Arm(0), 1.0e7f);
  EXPECT_FLOAT_EQ(army->Arm(1), 0.0f);
  EXPECT_FLOAT_EQ(army->Arm(2), 1.0e7f);
  EXPECT_EQ(army->GetSize(), 10000000 + 100 * 10000000);
}

TEST_F(UnitRecordsTest, ArmiesAboardAreReadIntoTheFleetAndWrittenInsideIt) {
  Use(123, 5);
  ASSERT_EQ(ReadEntry("navalunit = { name = \"Home Fleet\" location = 123 warships = 4 transports = 6 "
                      "landunit = { name = \"A\" infantry = 3000 } landunit = { name = \"B\" cavalry = 1000 } }"),
            0);
  ASSERT_EQ(england->units.GetCount(), 3u);
  CUnit* fleet = static_cast<CUnit*>(CTypedPtrList<CNamedObject>::ValueOf(england->units.GetLast()));
  ASSERT_TRUE(fleet->IsNaval());
  EXPECT_EQ(fleet->AsNavalUnit()->GetCargoRegiments(), 4);
  const CUnit* a = static_cast<CUnit*>(CTypedPtrList<CNamedObject>::ValueOf(england->units.GetFirst()));
  EXPECT_EQ(a->AsLandUnit()->carrier, fleet);
  EXPECT_EQ(a->GetLocation(), 0u);
  EXPECT_EQ(WriteCountryUnit(*a), nullptr);  // written by its fleet
  const std::string text = Written(*fleet);
  EXPECT_NE(text.find("landunit"), std::string::npos);
  EXPECT_NE(text.find("\"B\""), std::string::npos);
  EXPECT_EQ(text.find(" port ="), std::string::npos);  // no date since it left port
}

// A fleet's months at sea count from the day it left port. A fleet read
// without that day counts from the day of the load, so the day is saved
// even in the month the fleet left, when no month at sea has yet passed.
TEST_F(UnitRecordsTest, AFleetAtSeaKeepsTheDayItLeftPortEvenInThatMonth) {
  Use(123, 5);
  today = CGameDate(10, 2, 1500);  // 11 March 1500
  ASSERT_EQ(ReadEntry("navalunit = { name = \"Out\" location = 123 warships = 2 "
                      "port = { year = 1500 month = march day = 4 } }"),
            0);
  const CNavalUnit* fleet = Last()->AsNavalUnit();
  ASSERT_NE(fleet, nullptr);
  EXPECT_EQ(fleet->atSeaSince, CGameDate(4, 2, 1500));
  const std::string text = Written(*fleet);
  EXPECT_NE(text.find("port = { year = 1500 month = march day = 4 }"), std::string::npos) << text;

  ASSERT_EQ(ReadEntry("navalunit = " + text), 0);
  EXPECT_EQ(Last()->AsNavalUnit()->atSeaSince, CGameDate(4, 2, 1500));
  EXPECT_EQ(Written(*Last()), text);

  // A day outside the calendar is no voyage's: the fleet keeps the one it
  // was made with, as a fleet read without any.
  ASSERT_EQ(ReadEntry("navalunit = { location = 123 warships = 1 port = { year = 30000 month = march day = 4 } }"), 0);
  EXPECT_NE(Last()->AsNavalUnit()->atSeaSince, CGameDate(4, 2, 30000));
  ASSERT_EQ(ReadEntry("navalunit = { location = 123 warships = 1 port = { year = 1500 month = march day = 45 } }"), 0);
  EXPECT_NE(Last()->AsNavalUnit()->atSeaSince, CGameDate(45, 2, 1500));
}

// A fleet saved in port with an army aboard (the army boarded there and
// waits to sail) is read with the army still aboard: placing the fleet in
// its port must not land it.
TEST_F(UnitRecordsTest, AFleetReadInPortKeepsItsArmyAboard) {
  CProvince& harbour = Use(124);
  PortIn(harbour);
  ASSERT_EQ(ReadEntry("navalunit = { name = \"Waiting\" location = 124 transports = 3 "
                      "landunit = { name = \"Aboard\" location = 0 artillery = 3000 } }"),
            0);
  CNavalUnit* fleet = Last()->AsNavalUnit();
  ASSERT_NE(fleet, nullptr);
  EXPECT_EQ(fleet->GetLocation(), 124u);
  EXPECT_TRUE(fleet->HasCargo());
  const CUnit* army = static_cast<CUnit*>(CTypedPtrList<CNamedObject>::ValueOf(england->units.GetFirst()));
  ASSERT_NE(army->AsLandUnit(), nullptr);
  EXPECT_EQ(army->AsLandUnit()->carrier, fleet);
  EXPECT_EQ(army->GetLocation(), 0u);
  EXPECT_FALSE(GetProvince(124).units->Contains(const_cast<CUnit*>(army)));
  EXPECT_NE(Written(*fleet).find("\"Aboard\""), std::string::npos);
}

// Losses in port leave parts of ships; a harbour makes whole ships only of
// a fleet sailing in, so a fleet read in port holds what the save counted.
TEST_F(UnitRecordsTest, AFleetReadInPortKeepsItsPartsOfShips) {
  CProvince& harbour = Use(124);
  PortIn(harbour);
  ASSERT_EQ(ReadEntry("navalunit = { name = \"Battered\" location = 124 warships = 2.5 galleys = 0.25 "
                      "transports = 1.3333333 }"),
            0);
  CNavalUnit* fleet = Last()->AsNavalUnit();
  ASSERT_NE(fleet, nullptr);
  EXPECT_EQ(fleet->inPort, 1);
  EXPECT_FLOAT_EQ(fleet->warships, 2.5f);
  EXPECT_FLOAT_EQ(fleet->galleys, 0.25f);
  EXPECT_FLOAT_EQ(fleet->transports, 1.3333333f);
}

// A save keeps the cargo inside its fleet and a load puts it just before
// the fleet: the country's list must already stand so, or the two games
// walk their units in different orders.
TEST_F(UnitRecordsTest, ALoadedCountryListsItsUnitsAsTheSavedOneDid) {
  Use(120);
  Use(123, 5);
  CLandUnit* ashore = Army(england, 120, 1000);
  CLandUnit* first = Army(england, 0, 1000);
  CNavalUnit* fleet = Fleet(england, 123, 2, 0, 6);
  CLandUnit* second = Army(england, 0, 1000);
  CLandUnit* third = Army(england, 0, 1000);
  ashore->SetName("ashore");
  first->SetName("first");
  fleet->SetName("fleet");
  second->SetName("second");
  third->SetName("third");
  fleet->Embark(*second);
  fleet->Embark(*first);
  fleet->Embark(*third);
  fleet->Disembark(*second);
  const std::vector<std::string> order{"ashore", "first", "third", "fleet", "second"};
  std::vector<std::string> names, texts;
  england->units.Each([&](CNamedObject* unit) {
    names.push_back(unit->GetName());
    const std::string text = Written(*static_cast<CUnit*>(unit));
    if (!text.empty()) texts.push_back((static_cast<CUnit*>(unit)->IsNaval() ? "navalunit = " : "landunit = ") + text);
  });
  EXPECT_EQ(names, order);
  const u32 before = england->units.GetCount();
  for (const std::string& text : texts) ASSERT_EQ(ReadEntry(text), 0);
  std::vector<std::string> loaded;
  u32 index = 0;
  england->units.Each([&](CNamedObject* unit) {
    if (index++ >= before) loaded.push_back(unit->GetName());
  });
  EXPECT_EQ(loaded, order);
}

TEST_F(UnitRecordsTest, DevelopmentPostsOneFinishOnTheHostAndNoneOnAClient) {
  Use(124);
  ASSERT_EQ(ReadEntry("landunit = { location = 124 date = { day = 2 month = june year = 1500 } "
                      "development = yes infantry = 1000 }"),
            0);
  EXPECT_EQ(england->unitsUnderConstruction.GetCount(), 1u);
  EXPECT_EQ(england->units.GetCount(), 0u);
  EXPECT_EQ(CountPosted(CQZEVT_UNIT_FINISH), 1u);
  auto events = Posted();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->GetBody()->due, CGameDate(2, 5, 1500));
  EXPECT_EQ(events[0]->toNetwork, 1);

  GetRouterHooks().isHost = [] { return false; };
  ASSERT_EQ(ReadEntry("landunit = { location = 124 development = yes infantry = 1000 }"), 0);
  EXPECT_EQ(CountPosted(CQZEVT_UNIT_FINISH), 0u);
}

TEST_F(UnitRecordsTest, TheFinishIsAddressedToTheUnitWhateverTheKeyOrder) {
  // No "id" (the unit gets one when its block ends) and the date after
  // "development": the finish still names the unit and its date.
  Use(124);
  ASSERT_EQ(ReadEntry("landunit = { location = 124 development = yes "
                      "date = { day = 9 month = july year = 1500 } infantry = 1000 }"),
            0);
  ASSERT_EQ(england->unitsUnderConstruction.GetCount(), 1u);
  const auto* unit = static_cast<const CUnit*>(
      CTypedPtrList<CNamedObject>::ValueOf(england->unitsUnderConstruction.GetFirst()));
  ASSERT_FALSE(unit->GetId().IsNull());
  auto events = Posted();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->GetBody()->receiver, unit->GetId());
  EXPECT_EQ(events[0]->GetBody()->due, CGameDate(9, 6, 1500));
}

TEST_F(UnitRecordsTest, MovetimeThreeWithTwoProvincesSchedulesOneStep) {
  Use(125);
  Use(126);
  Use(127);
  ASSERT_EQ(ReadEntry("landunit = { location = 125 movetime = 3 movement = { 126 127 } infantry = 500 }"), 0);
  EXPECT_EQ(Last()->stepDue, CGameDate(3, 0, 1500));
  auto events = Posted();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->GetType(), CQZEVT_UNNAMED_57);
  const auto* step = BodyOf<CMoveStepBody>(*events[0]);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->head.receiver, kUnitServerId);
  EXPECT_EQ(step->unit, Last()->GetId());
  EXPECT_EQ(step->province, 126);
  EXPECT_EQ(step->head.due, CGameDate(3, 0, 1500));
}

TEST_F(UnitRecordsTest, ABlockWithoutAnIdGetsARunTimeId) {
  ASSERT_EQ(ReadEntry("landunit = { infantry = 100 }"), 0);
  EXPECT_EQ(Last()->GetId().kind, 4712);
  EXPECT_NE(Last()->GetId().id, 0u);
  EXPECT_EQ(UnitFromId(Last()->GetId()), Last());
}

TEST_F(UnitRecordsTest, ProvincesAndLeaderNumbersOutsideTheirTablesAreRefused) {
  Use(128);
  ASSERT_EQ(ReadEntry("landunit = { location = 1473 movetime = 2 movement = { 0 128 99999 -4 } "
                      "historicalleader = { id = { type = 6 id = 6000 } name = \"Nobody\" } infantry = 100 }"),
            0);
  CUnit* army = Last();
  EXPECT_EQ(army->GetLocation(), 0u);
  EXPECT_EQ(army->Path(), (std::vector<u32>{128}));
  EXPECT_TRUE(army->Leaders().empty());
  EXPECT_TRUE(GetProvince(1473).units->IsEmpty());
}

// A generated scenario of a hundred thousand armies in one province: the
// country takes as many as a country may hold, the rest are refused with one
// report, and the reader goes on with the next section.
TEST_F(UnitRecordsTest, AScenarioOfAHundredThousandArmiesIsCutAtWhatACountryMayHold) {
  Use(120);
  InstallSaveSections();
  const std::string army =
      "  landunit = { name = \"Levy\" location = 120 date = { year = 1500 month = january day = 0 } "
      "development = no morale = 2.0 infantry = 1000 }\n";
  std::string text = "country = {\n  tag = " + std::string(CountryIdToTag(1)) + "\n";
  text.reserve(army.size() * 100000 + 200);
  for (int i = 0; i < 100000; ++i) text += army;
  text += "}\ncountry = { tag = " + std::string(CountryIdToTag(2)) + " manpower = 7 }\n";
  test::TextFile file(text);
  CStatementReader reader(file.Path(), "r");
  const auto before = boxes_.Messages().size();
  ReadAllObjects(reader);

  EXPECT_EQ(england->units.GetCount(), read_limit::kUnitsPerCountry);
  EXPECT_EQ(GetProvince(120).units->GetCount(), read_limit::kUnitsPerCountry);
  EXPECT_EQ(boxes_.Messages().size(), before + 1);
  EXPECT_TRUE(boxes_.Contains("Too many units in one country"));
  EXPECT_FLOAT_EQ(france->manpower, 7.0f);
  GetSaveGameHooks() = {};
}

// A unit takes each leader it reads at the front of its list, as its
// commander; a save and a load leave the list, and so the commander, as it
// was.
TEST_F(UnitRecordsTest, ASaveAndALoadKeepTheUnitsLeadersInTheirOrder) {
  Use(128);
  ASSERT_EQ(ReadEntry("landunit = { location = 128 infantry = 100 "
                      "leader = { name = \"Elder\" category = general rank = 4 } "
                      "leader = { name = \"Younger\" category = general rank = 4 } }"),
            0);
  const auto names = [](const CUnit& unit) {
    std::vector<std::string> list;
    for (const CLeader* leader : unit.Leaders()) list.push_back(leader->GetName());
    return list;
  };
  const std::vector<std::string> read{"Younger", "Elder"};
  EXPECT_EQ(names(*Last()), read);
  const std::string first = Written(*Last());
  ASSERT_LT(first.find("Elder"), first.find("Younger")) << first;  // last first
  ASSERT_EQ(ReadEntry("landunit = " + first), 0);
  EXPECT_EQ(names(*Last()), read);
  EXPECT_EQ(Written(*Last()), first);
}

TEST_F(UnitRecordsTest, AUnitTakesNoMoreLeadersThanAUnitMayHold) {
  Use(128);
  std::string text = "landunit = { location = 128 infantry = 100 ";
  for (u32 i = 0; i < read_limit::kLeadersPerUnit + 5; ++i) {
    text += "leader = { name = \"L" + std::to_string(i) + "\" category = general rank = 4 }\n";
  }
  const auto before = boxes_.Messages().size();
  ASSERT_EQ(ReadEntry(text + "}"), 0);
  EXPECT_EQ(Last()->Leaders().size(), read_limit::kLeadersPerUnit);
  EXPECT_EQ(boxes_.Messages().size(), before + 1);
}

TEST_F(UnitRecordsTest, ABadMovementListEndsTheBlockAndAWordAsDevelopmentIsReported) {
  EXPECT_EQ(ReadEntry("landunit = { movement = 12 infantry = 100 }"), -2);
  const auto before = boxes_.Messages().size();
  ASSERT_EQ(ReadEntry("landunit = { development = maybe infantry = 100 }"), 0);
  EXPECT_EQ(boxes_.Messages().size(), before + 1);
}

TEST_F(UnitRecordsTest, ALeaderOrDateGivenUpHalfReadLeavesTheRestOfItsUnitToBeRead) {
  Use(128);
  ASSERT_EQ(ReadEntry("landunit = { location = 128 leader = { name = \"Odd\" sword = { long } rank = 4 } "
                      "infantry = 500 cavalry = 20 }"),
            0);
  EXPECT_TRUE(boxes_.Contains("Leader : unexpected field"));
  CUnit* army = Last();
  ASSERT_NE(army, nullptr);
  EXPECT_FLOAT_EQ(army->Arm(0), 500.0f);
  EXPECT_FLOAT_EQ(army->Arm(1), 20.0f);
  EXPECT_EQ(army->GetLocation(), 128u);

  ASSERT_EQ(ReadEntry("landunit = { location = 128 date = { year = 1501 hour = 3 day = 4 } infantry = 300 }"), 0);
  EXPECT_TRUE(boxes_.Contains("Date : Unexpected field"));
  CGameDate expected = GlobalState().startDate;  // a new unit's date, the year read over it
  expected.year = 1501;
  EXPECT_EQ(Last()->completionDate, expected);
  EXPECT_FLOAT_EQ(Last()->Arm(0), 300.0f);
}

TEST_F(UnitRecordsTest, ABadMovementListSkipsTheRestOfItsBlock) {
  // What follows the unit's block is the caller's again.
  test::TextFile file("landunit = { movement = 12 infantry = { 100 } } badboy = 3");
  CStatementReader reader(file.Path(), "r");
  reader.SetCurrentObject(england);
  ASSERT_EQ(reader.ReadStatement(), 1);
  EXPECT_EQ(GetCountryHooks().readUnit(*england, false, reader), -2);
  ASSERT_EQ(reader.ReadStatement(), 1);
  EXPECT_EQ(reader.KeyId(), kw::badboy);
}

TEST_F(UnitRecordsTest, TheCoastalFailureCountIsSavedWithTheGlobalsWhenNotZero) {
  CGlobalState& globals = GlobalState();
  globals.coastalDiscoveryFailures = 0;
  std::unique_ptr<CListNode> none(globals.Write());
  EXPECT_EQ(test::WrittenNode(*none).find("failure"), std::string::npos);
  globals.coastalDiscoveryFailures = 6;
  std::unique_ptr<CListNode> six(globals.Write());
  const std::string text = test::WrittenNode(*six);
  EXPECT_NE(text.find("failure = 6"), std::string::npos) << text;
  globals.coastalDiscoveryFailures = 0;
  test::TextFile file("failure = 6 }");
  CStatementReader reader(file.Path(), "r");
  EXPECT_EQ(globals.Read(reader), 0);
  EXPECT_EQ(CUnit::CoastalDiscoveryFailures(), 6u);
  globals.coastalDiscoveryFailures = 0;
}

}  // namespace
}  // namespace qz

namespace qz {
namespace {

// The grand campaign of the sample world: England's armies and fleets.
TEST_F(UnitRecordsTest, TheGrandCampaignGivesEnglandArmiesAndFleetsOfEveryKind) {
  CStatementReader reader(test::TestDataDir() / "scenarios" / "1492.inc", "r");  // the campaign's sections
  reader.SetCurrentObject(england);
  bool inEngland = false;
  while (reader.ReadStatement() == 1) {
    if (reader.KeyId() != kw::country || !reader.ValueIsBlock()) {
      reader.SkipValue();
      continue;
    }
    while (reader.ReadStatementInBlock() == 1) {
      if (reader.KeyId() == kw::tag) inEngland = std::string_view(reader.Value().text) == "ENG";
      if (inEngland && (reader.KeyId() == kw::landunit || reader.KeyId() == kw::navalunit)) {
        ASSERT_EQ(GetCountryHooks().readUnit(*england, reader.KeyId() == kw::navalunit, reader), 0);
      } else {
        reader.SkipValue();
      }
    }
    inEngland = false;
  }
  int led = 0, moving = 0, aboard = 0, fleets = 0;
  england->units.Each([&](CNamedObject* object) {
    const auto* unit = static_cast<CUnit*>(object);
    led += unit->Leaders().empty() ? 0 : 1;
    moving += unit->Path().empty() ? 0 : 1;
    aboard += unit->IsLand() && unit->AsLandUnit()->carrier ? 1 : 0;
    fleets += unit->IsNaval() ? 1 : 0;
  });
  EXPECT_EQ(led, 1);
  EXPECT_EQ(moving, 1);
  EXPECT_EQ(aboard, 1);
  EXPECT_EQ(fleets, 2);
  EXPECT_EQ(england->unitsUnderConstruction.GetCount(), 1u);
}

}  // namespace
}  // namespace qz

// Names of new armies, fleets and colonies: the lists read from the name
// tables, the free name, the fallback "<province> <kind>", the explorer's
// expedition and the colonial names with their prefixes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ServerFixture.h"
#include "core/events/EventClasses.h"
#include "core/files/TextDB.h"
#include "core/keywords/StatementReader.h"
#include "military/servers/UnitNames.h"
#include "world/provinces/Areas.h"

namespace qz::test {
namespace {

// Drives ChooseName and ChooseColonyName over small tables and reads the chosen name from the
// rename event each call posts to the scheduler. The fixture loads the text table and sets up the
// provinces; a test that needs name lists writes its own csv file and loads it before choosing.
// Clearing the scheduler between two choices keeps an earlier rename from passing for a later one.
constexpr u32 kYork = 1121, kLand = 1122, kElsewhere = 1123, kHumber = 1124;

class UnitNamesTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    // Every row of the text table carries the ten languages.
    std::string texts = "#KEY;LANGUAGE0;\r\n";
    const std::pair<const char*, const char*> rows[] = {{"UNITNAMEARMY", "Army"},
                                                        {"UNITNAMEEXP", "%s's Expedition"},
                                                        {"UNITNAMEFLEET", "Fleet"},
                                                        {"UNITNAMEREGIMENT", "Regiment"},
                                                        {"UNITNAMESQUADRON", "Squadron"}};
    for (const auto& [key, text] : rows) {
      texts += key;
      // The same text fills all ten language columns, so the expected names hold whichever
      // language is selected.
      for (int language = 0; language < 10; ++language) texts += std::string(";") + text;
      texts += ";\r\n";
    }
    WriteFile(data_.Path() / "config" / "text.csv", texts + "END;\r\n");
    TextDB().Load(0);
    Place(kYork, 0, 0).SetName("York");
    Place(kLand, 0, 10);
    Place(kElsewhere, 0, 20);
    Place(kHumber, 5, 30).SetName("Humber");
    GetProvince(kHumber).area = 139;
  }
  void TearDown() override {
    // Lists and texts outlive a test. A list left behind would supply a name where the next test
    // expects the fallback.
    ClearNameLists();
    TextDB().DeleteAll();
    GetProvince(kYork).SetName("");
    GetProvince(kHumber).SetName("");
    ServerFixture::TearDown();
  }
  // The name of the last rename posted, and its object.
  static std::string LastRename(CObjectId* object = nullptr) {
    std::string name;
    // A later rename overwrites an earlier one, so the last one visited stays. With no rename
    // posted the result is empty and the object is left untouched.
    GetScheduler().ForEachEvent([&](CQZEvent& e) {
      const auto* body = BodyOf<CRenameObjectBody>(e);
      if (e.GetType() != CQZEVT_RENAME_OBJECT || !body) return;
      // strnlen stops at the end of the fixed array, so a name that fills it without a terminator
      // is not read past its end.
      name.assign(body->name, strnlen(body->name, sizeof body->name));
      if (object) *object = body->object;
    });
    return name;
  }
};

TEST_F(UnitNamesTest, WithoutListsAUnitIsNamedAfterItsProvinceAndSize) {
  const struct {
    bool fleet;
    f32 size;
    const char* name;
  } cases[] = {{false, 9999, "York Regiment"}, {false, 10000, "York Army"}, {true, 9, "Humber Squadron"},
               {true, 10, "Humber Fleet"}};
  for (const auto& c : cases) {
    GetScheduler().Clear();
    CUnit* unit = c.fleet ? static_cast<CUnit*>(Fleet(england, kHumber, c.size)) : Army(england, kYork, c.size);
    unit->ChooseName();
    CObjectId object;
    EXPECT_EQ(LastRename(&object), c.name);
    EXPECT_EQ(object, unit->GetId());
  }
}

TEST_F(UnitNamesTest, TheFirstListedNameNoUnitOfTheOwnerBearsIsTaken) {
  WriteFile(data_.Path() / "db" / "armynames.csv",
            "tag;name\r\nENG;Trained Bands of London\r\nXXX;Nobody's Men\r\nENG;Yeomen of the Guard\r\nFRA;Regiment de "
            "Picardie\r\n");
  // The last row has no line break after it and must still be read.
  WriteFile(data_.Path() / "db" / "navynames.csv", "tag;name\r\nENG;Channel Squadron");
  LoadUnitNames();
  ASSERT_EQ(NameListsOf(1).armies.size(), 2u);
  EXPECT_EQ(NameListsOf(1).fleets, (std::vector<std::string>{"Channel Squadron"}));
  CLandUnit* first = Army(england, kYork, 3000);
  // The case differs from the table's, yet the name counts as taken, so the second army gets the
  // next in the list.
  first->SetName("TRAINED BANDS of london");
  CLandUnit* second = Army(england, kYork, 3000);
  second->ChooseName();
  EXPECT_EQ(LastRename(), "Yeomen of the Guard");
  GetScheduler().Clear();
  Army(france, kYork, 3000)->ChooseName();
  EXPECT_EQ(LastRename(), "Regiment de Picardie");
}

TEST_F(UnitNamesTest, AnExplorersUnitIsHisExpedition) {
  CNavalUnit* fleet = Fleet(england, kYork, 3);
  fleet->DefaultLeader().category = leader_category::kExplorer;
  fleet->DefaultLeader().SetName("John Cabot");
  fleet->ChooseName();
  EXPECT_EQ(LastRename(), "John Cabot's Expedition");
}

TEST_F(UnitNamesTest, LongNamesAreCutTo63Characters) {
  GetProvince(kYork).SetName(std::string(60, 'Y').c_str());
  Army(england, kYork, 3000)->ChooseName();
  // "York" is now 60 letters; with " Regiment" that makes 69 characters, and the cut at 63 leaves
  // " Re".
  EXPECT_EQ(LastRename(), std::string(60, 'Y') + " Re");
}

TEST_F(UnitNamesTest, AColonyListedByProvinceKeepsItsNameEvenWhereItIsUsed) {
  // Each row tests one kind of place: a province number, a region, or "any" in either case. The
  // unknown region and the number 1999 are dropped, and the XXX row must not reach England's
  // reserve.
  WriteFile(data_.Path() / "db" / "colonynames.csv",
            "tag;name;where\r\nENG;Jamestown;1122\r\nENG;Boston;North America\r\nENG;Baltimore;ANY\r\n"
            "ENG;Atlantis;Nowhere Land\r\nENG;Avalon;1999\r\nXXX;Vinland;any\r\n");
  LoadColonyNames();
  const CountryNameLists& lists = NameListsOf(1);
  ASSERT_EQ(lists.byProvince.size(), 1u);
  ASSERT_EQ(lists.byRegion.size(), 1u);
  EXPECT_EQ(lists.byRegion[0].number, GetRegionIndex("North America"));
  EXPECT_EQ(lists.anywhere, (std::vector<std::string>{"Baltimore"}));
  CityIn(GetProvince(kElsewhere), 0).SetName("Jamestown");
  GetProvince(kLand).owner = england;
  ChooseColonyName(kLand);
  CObjectId object;
  EXPECT_EQ(LastRename(&object), "Jamestown");
  EXPECT_EQ(object, ProvinceId(kLand));
  // Elsewhere in North America the region's name is free; once it is a
  // city's, the reserve is next.
  GetScheduler().Clear();
  GetProvince(kElsewhere).owner = england;
  GetProvince(kElsewhere).region = GetRegionIndex("North America");
  ChooseColonyName(kElsewhere);
  EXPECT_EQ(LastRename(), "Boston");
  // Lower case still counts as the same name, so Boston is in use and the choice falls to
  // Baltimore.
  GetProvince(kElsewhere).city->SetName("boston");
  GetScheduler().Clear();
  ChooseColonyName(kElsewhere);
  EXPECT_EQ(LastRename(), "Baltimore");
}

TEST_F(UnitNamesTest, PortugalsNewLandsAreNova) {
  CCountry* portugal = CreateCountry(5);
  GetProvince(kYork).continent = 2;
  // York is the one province in the owner's list, so it must supply the name after the prefix.
  portugal->ownedProvinces.AddTail(IntToListValue(static_cast<i32>(kYork)));
  GetProvince(kLand).owner = portugal;
  ChooseColonyName(kLand);
  EXPECT_EQ(LastRename(), "Nova York");
  GetScheduler().Clear();
  // York stays in Portugal's list too; only the owner of the new land decides between "Nova" and
  // "New".
  GetProvince(kLand).owner = england;
  england->ownedProvinces.AddTail(IntToListValue(static_cast<i32>(kYork)));
  ChooseColonyName(kLand);
  EXPECT_EQ(LastRename(), "New York");
}

}  // namespace
}  // namespace qz::test

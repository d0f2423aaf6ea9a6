// The grand campaign's standing forces of 1 January 1492: every great power
// has its armies and fleets of the sources the generator cites, of the
// sizes taken there, in the provinces where they stood (the country's
// capital where the sources put them there) and led by the commanders they
// name; every unit of the campaign stands where its country may, and the
// campaign reads without a complaint about a unit or leader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/base/Diagnostics.h"
#include "core/time/GameClock.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/rulers/Leader.h"
#include "game/GameStart.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

class CampaignForces : public test::CampaignStartTest {
 protected:
  void SetUp() override {
    test::CampaignStartTest::SetUp();
    SetTraceSink([this](const std::string& line) { traces_.push_back(line); });
  }
  void TearDown() override {
    SetTraceSink({});
    test::CampaignStartTest::TearDown();
  }
  bool Start() {
    if (!Run().StartUp()) return false;
    for (int i = 0; i < test::kPatienceFrames && !TimeRuns(); ++i) run_->RunFrames(1, 1);
    return TimeRuns();
  }
  static bool TimeRuns() { return GameObject() != nullptr && GameClock() != nullptr && GameClock()->IsRunning(); }
  static const CCountry* Nation(const char* tag) { return GetCountry(TagToCountryId(tag)); }

  std::vector<std::string> traces_;
};

const CUnit* CampaignUnitNamed(const CCountry& country, const std::string& name) {
  const CUnit* found = nullptr;
  country.units.Each([&](const CNamedObject* object) {
    if (found == nullptr && name == object->GetName()) found = static_cast<const CUnit*>(object);
  });
  return found;
}

// A force as the sources give it: the men (foot, horse, guns) or ships
// (warships, galleys, transports), the regiments that makes worked by hand
// (a thousand men or ten guns a regiment, each arm rounded up), where it
// stands (the province of the sample map, whose owner is `in`), whether
// that is the country's capital, and its commander ("" for none).
struct ForceCase {
  const char* tag;
  const char* name;
  bool naval;
  int a, b, c;
  int regiments;
  int province;
  const char* in;
  bool atCapital;
  const char* commander;
};

// Sizes and commanders from the sources cited in tools/worldgen/Forces1492.cpp
// (and, for England and Castile, ArmiesStep.cpp and ScenarioSectionsStep.cpp).
const ForceCase kForces1492[] = {
    {"ENG", "The King's Army", false, 12000, 2000, 20, 16, 247, "ENG", true, "John de Vere, Earl of Oxford"},
    {"ENG", "Channel Fleet", true, 6, 0, 8, 0, 247, "ENG", true, ""},
    {"SPA", "The Host of Santa Fe", false, 40000, 10000, 20, 52, 357, "SPA", false, ""},
    // Columbus comes from Castile's commanders on 3 August 1492, not with it.
    {"SPA", "Fleet of the Indies", true, 3, 0, 0, 0, 353, "SPA", false, ""},
    // 4,000 lances of four fighting men.
    {"FRA", "Compagnies d'ordonnance", false, 0, 16000, 0, 16, 280, "FRA", true, "Louis de La Tremoille"},
    // 6,000 foot, 800 horse and 12 guns: six, one and two regiments.
    {"FRA", "Army of Picardy", false, 6000, 800, 12, 9, 281, "FRA", false, "Philippe de Crevecoeur, lord of Esquerdes"},
    {"FRA", "Squadron of Normandy", true, 6, 0, 0, 0, 280, "FRA", true, "Louis Malet de Graville"},
    // Rapallo, 1495: seven galleys and two fuste, two galleons.
    {"FRA", "Galleys of Provence", true, 2, 9, 0, 0, 301, "FRA", false, ""},
    {"TUR", "Janissaries", false, 7841, 0, 0, 8, 465, "TUR", true, ""},
    // Half each of about 40,000; of the Ottoman provinces of the sample map
    // the capital's is the one nearest Kutahya.
    {"TUR", "Sipahis of Rumelia", false, 0, 20000, 0, 20, 464, "TUR", false, ""},
    {"TUR", "Sipahis of Anatolia", false, 0, 20000, 0, 20, 465, "TUR", true, ""},
    {"TUR", "Fleet of Gallipoli", true, 0, 80, 0, 0, 464, "TUR", false, "Hersekzade Ahmed Pasha"},
    {"VEN", "Fleet of the Gulf", true, 0, 7, 0, 0, 451, "VEN", false, ""},
    // 40% of Ferdinand's 5,000, in the camp of Santa Fe beside Castile's host.
    {"ARG", "Catalans of King Ferdinand", false, 2000, 0, 0, 2, 357, "SPA", false, ""},
    {"POR", "Caravels of the Mina", true, 11, 0, 0, 0, 356, "POR", true, "Diogo de Azambuja"},
    {"NAP", "Men-at-arms of the Crown", false, 0, 1000, 0, 1, 396, "NAP", true, "Alfonso, Duke of Calabria"},
    // 14 squadrons x 25 lances x 4 men.
    {"MLO", "Army of Lodovico Sforza", false, 10000, 1400, 0, 12, 385, "MLO", true, "Galeazzo Sanseverino"},
    // 26 squadrons x 25 lances x 5 men.
    {"PAP", "Army of the Church", false, 0, 3250, 0, 4, 391, "PAP", true, "Niccolo Orsini di Pitigliano"},
    {"HAB", "Army of the King of the Romans", false, 8000, 4000, 0, 12, 388, "HAB", true, ""},
    {"HUN", "The Black Army", false, 8000, 20000, 0, 28, 406, "HUN", false, "Pal Kinizsi"},
    {"POL", "Permanent Defence", false, 1200, 900, 0, 3, 326, "POL", false, "Jan Karnkowski"},
    {"RUS", "Host of the Grand Prince", false, 0, 20000, 0, 20, 424, "RUS", true, ""},
    {"SCO", "Flower and Yellow Carvel", true, 2, 0, 0, 0, 255, "SCO", true, "Sir Andrew Wood"},
    {"DAN", "The King's Ships", true, 3, 0, 0, 0, 307, "DAN", true, ""},
    {"SWE", "Levy of Sten Sture", false, 8000, 1000, 0, 9, 267, "SWE", true, "Nils Bosson Sture"},
    {"MAM", "Army of Egypt", false, 0, 40000, 0, 40, 488, "MAM", true, "Azbak min Tutukh"},
    {"AZT", "Xiquipilli of Tenochtitlan", false, 8000, 0, 0, 8, 35, "AZT", true, ""},
    {"INC", "Host of the Sapa Inca", false, 30000, 0, 0, 30, 178, "INC", true, ""},
};

void ExpectForceArms(const CUnit& unit, const ForceCase& c) {
  if (c.naval) {
    const CNavalUnit* fleet = unit.AsNavalUnit();
    ASSERT_NE(fleet, nullptr);
    EXPECT_EQ(fleet->warships, static_cast<f32>(c.a));
    EXPECT_EQ(fleet->galleys, static_cast<f32>(c.b));
    EXPECT_EQ(fleet->transports, static_cast<f32>(c.c));
    return;
  }
  const CLandUnit* army = unit.AsLandUnit();
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(army->infantry, static_cast<f32>(c.a));
  EXPECT_EQ(army->cavalry, static_cast<f32>(c.b));
  EXPECT_EQ(army->artillery, static_cast<f32>(c.c));
  EXPECT_EQ(army->GetRegiments(), c.regiments);
}

TEST_F(CampaignForces, EveryGreatPowerHasItsStandingForcesOfTheSources) {
  ASSERT_TRUE(Start());
  for (const ForceCase& c : kForces1492) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.name);
    const CCountry* country = Nation(c.tag);
    ASSERT_NE(country, nullptr);
    const CUnit* unit = CampaignUnitNamed(*country, c.name);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->IsNaval(), c.naval);
    ExpectForceArms(*unit, c);
    EXPECT_EQ(unit->GetLocation(), static_cast<u32>(c.province));
    EXPECT_EQ(GetProvince(unit->GetLocation()).GetOwner(), Nation(c.in));
    EXPECT_EQ(static_cast<u32>(country->capital) == unit->GetLocation(), c.atCapital);
    if (*c.commander == '\0') {
      EXPECT_TRUE(unit->Leaders().empty());
    } else {
      ASSERT_EQ(unit->Leaders().size(), 1u);
      EXPECT_STREQ(unit->Leaders().front()->GetName(), c.commander);
    }
  }
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(CampaignForces, EveryUnitStandsWhereItsCountryMayAndNothingIsReportedAboutThem) {
  ASSERT_TRUE(Start());
  int units = 0;
  for (u32 id = 1; id < 99; ++id) {
    const CCountry* country = GetCountry(id);
    if (country == nullptr) continue;
    country->units.Each([&](const CNamedObject* object) {
      const auto* unit = static_cast<const CUnit*>(object);
      SCOPED_TRACE(unit->GetName());
      ++units;
      if (unit->IsLand() && unit->AsLandUnit()->carrier != nullptr) return;  // aboard a fleet
      const CProvince& province = GetProvince(unit->GetLocation());
      if (unit->IsNaval() && province.terrain >= kTerrainSea) return;  // a squadron at sea
      // Aragon's Catalans camp at Castilian Santa Fe, which they entered as
      // Castile's side in the war on Granada; that war ends in a white
      // peace at the start, and marching them home is the units' work.
      if (std::string(unit->GetName()) == "Catalans of King Ferdinand") return;
      EXPECT_TRUE(province.GetOwner() == country || country->MayEnterProvince(province));
    });
  }
  // England's five (its new levy is still being raised), Castile's two and
  // the twenty-four of the table.
  EXPECT_EQ(units, 31);
  // The unit and leader readers trace a province off the map and a leader
  // number beyond the table; the statement reader's complaints are boxes.
  for (const std::string& line : traces_) {
    EXPECT_EQ(line.find("is not on the map"), std::string::npos) << line;
    EXPECT_EQ(line.find("beyond the leader table"), std::string::npos) << line;
  }
  EXPECT_EQ(CriticalBoxCount(), 0) << LastCriticalMessage();
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz

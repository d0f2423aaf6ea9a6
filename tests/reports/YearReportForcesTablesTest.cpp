// The military and establishments chapters' tables: leaders by unit with
// their kind and rank symbols, armies and fleets with whole strengths and
// their totals, units being raised, losses by cause, and the provinces and
// colonies pages with their fortress words and control.
#include <gtest/gtest.h>

#include "YearReportTablesFixture.h"
#include "country/rulers/Leader.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "reports/yearreport/EstablishmentPages.h"
#include "reports/yearreport/MilitaryTablePages.h"

namespace qz::test {
namespace {

// Fills england_ with units, losses and provinces, then checks the rows, symbols, order and totals
// the report's table pages make of them. A page reads its data in OnShow, so a test sets up the
// country first, shows the page next and reads its cells last. The helpers put each unit in one of
// two lists, raised or under construction, and that choice decides which page lists it. Expected
// cells are compared with the font's colour escape in front, so "%0001501" is the number 1501.
class ForcesTables : public YearReportTablesTest {
 protected:
  // Strengths are floats so that a test can pass fractions and check how a page rounds them. With
  // raised false the army goes to unitsUnderConstruction, which the recruits page lists and the
  // armies page leaves out.
  CLandUnit& Army(const char* name, f32 infantry, f32 cavalry, f32 artillery, bool raised = true) {
    auto* army = new CLandUnit(england_);
    army->SetName(name);
    army->infantry = infantry;
    army->cavalry = cavalry;
    army->artillery = artillery;
    (raised ? england_->units : england_->unitsUnderConstruction).AddTail(army);
    return *army;
  }
  // Puts fleets in the same two lists as Army does, so a page over raised units has to tell the
  // two kinds apart itself.
  CNavalUnit& Fleet(const char* name, f32 warships, f32 galleys, f32 transports, bool raised = true) {
    auto* fleet = new CNavalUnit(england_);
    fleet->SetName(name);
    fleet->warships = warships;
    fleet->galleys = galleys;
    fleet->transports = transports;
    (raised ? england_->units : england_->unitsUnderConstruction).AddTail(fleet);
    return *fleet;
  }
  // The leader is moved into the unit, and the returned reference is to the one the unit took, so
  // a test can still set its skills before the page is shown.
  static CLeader& Lead(CUnit& unit, const char* name, u32 category, i32 rank) {
    auto leader = std::make_unique<CHistoricalLeader>();
    leader->SetName(name);
    leader->category = category;
    leader->rank = rank;
    leader->startDate = {0, 0, 1490};
    return *unit.AdoptLeader(std::move(leader));
  }
};

// --- leaders ---------------------------------------------------------------------

TEST_F(ForcesTables, NoLeadersNoRowsAndAUnitWithTwoLeadersGivesTwoRows) {
  CLeadersPage empty;
  // An army without a leader, so that the page is tested on a unit it must skip and not merely on
  // an empty list.
  Army("Unled", 1000, 0, 0);
  empty.OnShow();
  EXPECT_EQ(empty.RowCount(), 0);
  EXPECT_EQ(empty.TotalRow(), nullptr);

  CLandUnit& army = Army("Northern Army", 5000, 0, 0);
  Lead(army, "Surrey", leader_category::kGeneral, 1);
  Lead(army, "Dacre", leader_category::kGeneral, 2);
  CNavalUnit& fleet = Fleet("Channel Fleet", 10, 0, 0);
  CLeader& admiral = Lead(fleet, "Howard", leader_category::kAdmiral, 0);
  admiral.manoeuvre = 4;
  admiral.siege = 1;
  CLeadersPage page;
  page.OnShow();
  ASSERT_EQ(page.RowCount(), 3);
  // The unit names stand in the order of their leaders' names, Dacre, Howard, Surrey, which is why
  // the army appears on both sides of the fleet.
  EXPECT_EQ(Column(page, 3), (std::vector<std::string>{"%000Northern Army", "%000Channel Fleet", "%000Northern Army"}));
  for (i32 r = 0; r < 3; ++r) {
    if (Cell(page, r, 0) != "%000Howard") continue;
    EXPECT_EQ(page.Row(r)->Cell(1)->GetSymbol(), 40);
    EXPECT_EQ(page.Row(r)->Cell(2)->GetSymbol(), 23);
    EXPECT_EQ(Cell(page, r, 4), "%0001490");
    // Manoeuvre, set to 4 above, stands in column 5, and siege, set to 1, in column 8.
    EXPECT_EQ(Cell(page, r, 5), "%0004");
    EXPECT_EQ(Cell(page, r, 8), "%0001");
  }
}

TEST(LeaderSymbols, RanksAndKinds) {
  struct Case {
    u32 category;
    i32 rank;
    i32 symbol;
  };
  // The category matters at rank 0, where 4 gives 22 but 0 and 1 give 23. Ranks 1 to 3 give 24 to
  // 26, and the ranks outside that scale tried here, 4, 100 and -1, share 28.
  const Case cases[] = {{0, 0, 23}, {1, 0, 23}, {4, 0, 22}, {4, 1, 24}, {0, 2, 25},
                        {0, 3, 26}, {0, 4, 28}, {0, 100, 28}, {0, -1, 28}};
  for (const Case& c : cases) EXPECT_EQ(LeaderRankSymbol(c.category, c.rank), c.symbol) << c.category << "/" << c.rank;
}

// --- armies, fleets, recruits, losses ---------------------------------------------

TEST_F(ForcesTables, ArmiesShowWholeStrengthsAndTheTotalSumsWhatIsShown) {
  // Fractions round up: 1500.2 shows as 1501, 999.5 as 1000 and the second army's 0.2 as 1, while
  // a whole 2.0 stays 2.
  Army("First", 1500.2f, 999.5f, 2.0f);
  Army("Second", 0.0f, 0.2f, 0.0f);
  // Shares the units list with the armies and must not become a third row of their page.
  Fleet("Ships", 3, 0, 0);
  CArmiesPage page;
  page.OnShow();
  ASSERT_EQ(page.RowCount(), 2);
  EXPECT_EQ(Cell(page, 0, 0), "%000First");
  EXPECT_EQ(Cell(page, 0, 4), "%0001501");
  EXPECT_EQ(Cell(page, 0, 5), "%0001000");
  EXPECT_EQ(Cell(page, 0, 6), "%0002");
  ASSERT_NE(page.TotalRow(), nullptr);
  EXPECT_EQ(page.TotalRow()->Cell(5)->text, "%0001001");  // 1000 + 1, not 999.7 rounded
  EXPECT_EQ(page.TotalRow()->Cell(0)->text, Text("EYRTOTAL"));

  CFleetsPage fleets;
  fleets.OnShow();
  ASSERT_EQ(fleets.RowCount(), 1);
  EXPECT_EQ(Cell(fleets, 0, 4), "%0003");
}

TEST_F(ForcesTables, AFleetBeingRaisedShowsNoMenAndAnArmyNoShips) {
  CNavalUnit& fleet = Fleet("New Fleet", 4, 2, 1, false);
  fleet.completionDate = {0, 13, 1493};  // a month past the year, from a save: February
  CLandUnit& army = Army("New Army", 2000, 500, 3, false);
  army.completionDate = {0, 6, 1492};
  CRecruitsPage page;
  page.OnShow();
  ASSERT_EQ(page.RowCount(), 2);
  for (i32 r = 0; r < 2; ++r) {
    // The rows are told apart by completion month. Months count from 0, so the fleet's month 13
    // wraps to 1, February, while its year stays 1493.
    const bool isFleet = Cell(page, r, 9).find(TextDB().GetText("FEBRUARY")) != std::string::npos;
    // Three columns of men come first, then three of ships, and the arms a unit cannot have read 0
    // instead of blank.
    const std::vector<std::string> expected =
        isFleet ? std::vector<std::string>{"%0000", "%0000", "%0000", "%0004", "%0002", "%0001"}
                : std::vector<std::string>{"%0002000", "%000500", "%0003", "%0000", "%0000", "%0000"};
    for (i32 c = 0; c < 6; ++c) EXPECT_EQ(Cell(page, r, 3 + c), expected[static_cast<std::size_t>(c)]) << r << "/" << c;
  }
  // Both stand nowhere yet: equal places keep the list's order.
  EXPECT_EQ(Column(page, 9), (std::vector<std::string>{Text("FEBRUARY") + " 1493", Text("JULY") + " 1492"}));
  // Units being raised are not in the armies table.
  CArmiesPage armies;
  armies.OnShow();
  EXPECT_EQ(armies.RowCount(), 0);
  EXPECT_EQ(armies.TotalRow(), nullptr);
}

TEST_F(ForcesTables, LossesAddTheirThreeCausesInOrderOfTheArms) {
  england_->losses[kLossCombat].cavalry = 100;
  england_->losses[kLossAttrition].cavalry = 20;
  england_->losses[kLossDisband].cavalry = 5;
  CLossesPage page;
  page.OnShow();
  // Six rows appear although only cavalry has losses; an arm without any shows zeros.
  ASSERT_EQ(page.RowCount(), 6);
  std::vector<i32> symbols;
  for (i32 r = 0; r < 6; ++r) symbols.push_back(page.Row(r)->Cell(0)->GetSymbol());
  EXPECT_EQ(symbols, (std::vector<i32>{29, 30, 31, 32, 33, 34}));
  // Row 1 is the cavalry: 100 + 20 + 5 = 125, followed by the three causes.
  EXPECT_EQ(Cell(page, 1, 1), "%000125");
  EXPECT_EQ(Cell(page, 1, 2), "%000100");
  EXPECT_EQ(Cell(page, 1, 3), "%00020");
  EXPECT_EQ(Cell(page, 1, 4), "%0005");
  EXPECT_EQ(Cell(page, 0, 1), "%0000");
}

// --- establishments --------------------------------------------------------------

TEST_F(ForcesTables, ATownOf700IsAProvinceAndOf699AColony) {
  CityIn(Owned(41, "Alpha"), 700.0f, 6.0f);
  CityIn(Owned(42, "Beta"), 699.0f, 1.0f);
  CProvince& both = Owned(43, "Gamma");
  CityIn(both, 9000.0f, 7.0f);
  // A trading post beside a large town puts Gamma in both tables, as a province for its 9000
  // people and as a post in the colonies.
  PostIn(both, 3.0f);
  CProvince& occupied = Owned(44, "Delta");
  CityIn(occupied, 5000.0f);
  // Still owned but held by France, so Delta keeps its row and shows NO in the control column,
  // which is blank for Alpha.
  occupied.controller = france_;
  Owned(45, "Epsilon");  // nothing there
  CProvince& foreign = Owned(46, "Zeta");
  CityIn(foreign, 5000.0f);
  // Zeta's town is large enough, but with France as owner it appears in neither table.
  foreign.owner = france_;

  CProvincesPage provinces;
  provinces.OnShow();
  EXPECT_EQ(Column(provinces, 0), (std::vector<std::string>{"%000Alpha", "%000Delta", "%000Gamma"}));
  EXPECT_EQ(Cell(provinces, 0, 4), "%000700");
  EXPECT_EQ(Cell(provinces, 0, 6), Text("EYRFORT6"));
  EXPECT_EQ(Cell(provinces, 2, 6), Text("EYRFORT0"));  // a level of 7 from a save
  EXPECT_EQ(Cell(provinces, 0, 7), "%000 ");
  EXPECT_EQ(Cell(provinces, 1, 7), Text("NO"));

  CColoniesPage colonies;
  colonies.OnShow();
  EXPECT_EQ(Column(colonies, 1), (std::vector<std::string>{"%000Beta", "%000Gamma"}));
  // Sorted by the first column, the kind: "Colony" before "Trading post".
  EXPECT_EQ(Cell(colonies, 0, 0), Text("EYRCOLCOL"));
  EXPECT_EQ(Cell(colonies, 0, 4), "%000699");
  EXPECT_EQ(Cell(colonies, 0, 5), Text("EYRFORT1"));
  EXPECT_EQ(Cell(colonies, 1, 0), Text("EYRCOLTP"));
  // For a trading post this column holds the post's own value, 3, and not the 9000 people of the
  // town beside it.
  EXPECT_EQ(Cell(colonies, 1, 4), "%0003");
}

TEST_F(ForcesTables, SortingTheProvincesByFortressFollowsTheLevel) {
  CityIn(Owned(51, "Ashby"), 6000.0f, 6.0f);
  CityIn(Owned(52, "Bourne"), 6000.0f, 0.0f);
  CityIn(Owned(53, "Crewe"), 6000.0f, 2.0f);
  CProvincesPage page;
  // Has to be set before OnShow for the rows to come out in this order.
  page.sortColumn = 6;
  page.OnShow();
  // Levels 0, 2, 6. This is neither the order of creation nor that of the names, so a sort on
  // another column would show.
  EXPECT_EQ(Column(page, 0), (std::vector<std::string>{"%000Bourne", "%000Crewe", "%000Ashby"}));
}

}  // namespace
}  // namespace qz::test

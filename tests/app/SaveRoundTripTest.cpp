// The whole save round trip on the headless game: a game saved, loaded and
// saved again gives the same bytes, for the grand campaign and for every
// fixture scenario; a game saved, reloaded and run for a year ends in the
// same state as the same game never saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "app/hash/StateHash.h"
#include "core/base/Diagnostics.h"
#include "core/files/DataPath.h"
#include "core/saves/SaveGameWriter.h"
#include "core/time/GameClock.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "game/GameStart.h"
#include "game/ScenarioInfo.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

class SaveRoundTrip : public test::ShellTest {
 protected:
  void TearDown() override {
    unsetenv("QZ_SCENARIO");
    unsetenv("QZ_COUNTRY");
    unsetenv("QZ_SEED");
    ShellTest::TearDown();
  }

  // Starts the scenario with the player's country and runs frames until
  // the game's time runs.
  bool Start(const char* scenario, const char* country = "ENG") {
    setenv("QZ_SCENARIO", scenario, 1);
    setenv("QZ_COUNTRY", country, 1);
    setenv("QZ_SEED", "3", 1);
    CHeadlessRun& run = Run();
    if (!run.StartUp()) return false;
    return WaitForTime();
  }
  bool WaitForTime() {
    for (int i = 0; i < test::kPatienceFrames && !TimeRuns(); ++i) run_->RunFrames(1, 1);
    return TimeRuns();
  }
  static const CCountry* Nation(const char* tag) { return GetCountry(TagToCountryId(tag)); }
  static bool TimeRuns() { return GameObject() != nullptr && GameClock() != nullptr && GameClock()->IsRunning(); }

  // Saves the game as the player does, as "scenarios\save games\NAME.qzg"
  // of the user folder; the file's bytes.
  std::string Save(const std::string& name) {
    const std::string game = "scenarios\\save games\\" + name + ".qzg";
    std::filesystem::create_directories(UserPath(game).parent_path());
    EXPECT_TRUE(GameObject()->SaveNow(game));
    return test::ReadFile(UserPath(game));
  }
  // Loads that save in place of the running game, as the player's load does.
  bool Load(const std::string& name) {
    GameObject()->SetFileName("scenarios\\save games\\" + name + ".qzg");
    GameObject()->loadPending = 1;
    run_->RunFrames(1, 0);
    return WaitForTime();
  }
  // Runs whole days until the date is that many days after now, unseen:
  // what a save keeps does not depend on what was drawn.
  void RunDays(int days) {
    const test::UnseenDays unseen;
    const i32 target = GameClock()->GetDate().DayNumber() + days;
    for (int guard = 0; guard < days * 4 && GameClock()->GetDate().DayNumber() < target; ++guard) {
      run_->RunFrames(1, GameClock()->TicksPerDay());
    }
    ASSERT_EQ(GameClock()->GetDate().DayNumber(), target);
  }
};

TEST_F(SaveRoundTrip, TheGrandCampaignSavesLoadsAndSavesTheSameBytes) {
  ASSERT_TRUE(Start("1492.qzg"));
  // The campaign's countries hold their 1492 lands.
  const CCountry* spain = GetCountry(TagToCountryId("SPA"));
  ASSERT_NE(spain, nullptr);
  EXPECT_GT(spain->ownedProvinces.GetCount(), 0u);
  EXPECT_NE(spain->capital, static_cast<i32>(CCountry::kDefaultCapital));
  RunDays(30);
  // The alliances of 1492 outlast the first month.
  const CCountry* france = Nation("FRA");
  ASSERT_NE(france, nullptr);
  EXPECT_TRUE(france->relations->IsAlliedWith(TagToCountryId("SCO")));
  const std::string first = Save("first");
  ASSERT_FALSE(first.empty());
  // The garrison aboard the Western Squadron is saved at location 0, which
  // the reader takes as aboard, without a complaint.
  std::vector<std::string> traces;
  SetTraceSink([&traces](const std::string& line) { traces.push_back(line); });
  const bool loaded = Load("first");
  SetTraceSink({});
  ASSERT_TRUE(loaded);
  for (const std::string& line : traces) EXPECT_EQ(line.find("is not on the map"), std::string::npos) << line;
  EXPECT_EQ(ScenarioInfo()->saved, 1);
  EXPECT_TRUE(test::SameText(Save("first"), first));
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(SaveRoundTrip, EveryFixtureSavesLoadsAndSavesTheSameBytes) {
  // Each played by one of its own countries (a start with a country the
  // scenario lacks is refused); the fantasy world has none, so nobody.
  // Tordesillas takes its units from an include read before its global data.
  const std::pair<const char*, const char*> fixtures[] = {{"fantasy.qzg", ""},    {"sections.qzg", "ENG"},
                                                          {"neighbours.qzg", "ENG"}, {"vassal.qzg", "TUR"},
                                                          {"debtors.qzg", "FRA"},   {"rebels.qzg", "SPA"},
                                                          {"league.qzg", "VEN"},    {"flodden.qzg", "SCO"},
                                                          {"armada1588.qzg", "SPA"}, {"tordesillas.qzg", "ENG"}};
  for (const auto& [scenario, country] : fixtures) {
    SCOPED_TRACE(scenario);
    ASSERT_TRUE(Start(scenario, country));
    const std::string first = Save("first");
    ASSERT_TRUE(Load("first"));
    EXPECT_TRUE(test::SameText(Save("first"), first));
    run_->Finish();
  }
}

TEST_F(SaveRoundTrip, TheSectionsFixtureKeepsWhatItCarries) {
  ASSERT_TRUE(Start("sections.qzg"));
  const CCountry* england = GetCountry(TagToCountryId("ENG"));
  ASSERT_NE(england, nullptr);
  EXPECT_FLOAT_EQ(england->treasury, 120.5f);  // a save game: no difficulty factor
  EXPECT_EQ(england->loans.GetCount(), 1u);
  EXPECT_EQ(england->archivedGameEvents.size(), 2u);
  EXPECT_EQ(GetProvince(12).GetOwner(), england);
  EXPECT_EQ(GetProvince(12).looted, 1);
  EXPECT_FLOAT_EQ(GetProvince(12).ferocity, 2.7f);
  EXPECT_EQ(GetProvince(12).tax, 5);
  const std::string text = Save("kept");
  EXPECT_NE(text.find("ferocity = 2.700000"), std::string::npos);
  EXPECT_NE(text.find("Reginald Bray"), std::string::npos);
  run_->Finish();
}

TEST_F(SaveRoundTrip, TheNeighboursShareALandBorderAndEachHasACapitalAndAnArmy) {
  ASSERT_TRUE(Start("neighbours.qzg"));
  const CCountry* england = Nation("ENG");
  const CCountry* scotland = Nation("SCO");
  ASSERT_TRUE(england != nullptr && scotland != nullptr);
  bool border = false;
  for (u32 id = 1; id <= kLastMapProvince && !border; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.GetOwner() != england) continue;
    const CProvinceNeighbours& list = p.Neighbours();
    for (int i = 0; i < list.GetCount(); ++i) {
      if (GetProvince(list.At(i).provinceId).GetOwner() == scotland) border = true;
    }
  }
  EXPECT_TRUE(border);
  for (const CCountry* country : {england, scotland}) {
    EXPECT_GT(country->cities.GetCount(), 1u);
    EXPECT_NE(country->capital, static_cast<i32>(CCountry::kDefaultCapital));
    EXPECT_EQ(country->units.GetCount(), 1u);
  }
  run_->Finish();
}

// The natives measure a conquistador once, drawing the game's numbers as they
// do: a loaded game that forgot it measured him again at his next step and
// parted from the game never saved.
TEST_F(SaveRoundTrip, ALoadedGameRemembersWhereTheNativesMeasuredAConquistador) {
  ASSERT_TRUE(Start("neighbours.qzg"));
  const CCountry* england = Nation("ENG");
  const CCountry* scotland = Nation("SCO");
  ASSERT_TRUE(england != nullptr && scotland != nullptr);
  const auto measured = static_cast<u32>(england->capital);
  const auto unmeasured = static_cast<u32>(scotland->capital);
  ASSERT_TRUE(IsMapProvince(measured) && IsMapProvince(unmeasured));
  GetProvince(measured).conquistadorTested = 1;
  ASSERT_EQ(GetProvince(unmeasured).conquistadorTested, 0);
  const std::string first = Save("measured");
  ASSERT_TRUE(Load("measured"));
  EXPECT_EQ(GetProvince(measured).conquistadorTested, 1);
  EXPECT_EQ(GetProvince(unmeasured).conquistadorTested, 0);
  EXPECT_TRUE(test::SameText(Save("measured"), first));
  run_->Finish();
}

TEST_F(SaveRoundTrip, TheVassalFixtureBindsCrimeaToTheSultan) {
  ASSERT_TRUE(Start("vassal.qzg", "TUR"));
  const CCountry* turkey = Nation("TUR");
  const CCountry* crimea = Nation("CRI");
  ASSERT_TRUE(turkey != nullptr && crimea != nullptr);
  EXPECT_TRUE(turkey->relations->IsOverlordOf(TagToCountryId("CRI")));
  EXPECT_TRUE(crimea->relations->IsVassal());
  EXPECT_FALSE(turkey->relations->IsVassal());
  run_->Finish();
}

TEST_F(SaveRoundTrip, TheDebtorsOweFourAndFiveBankLoansWithEmptyTreasuries) {
  ASSERT_TRUE(Start("debtors.qzg", "FRA"));
  const CCountry* france = Nation("FRA");
  const CCountry* austria = Nation("HAB");
  ASSERT_TRUE(france != nullptr && austria != nullptr);
  // The treasuries are judged as each day is done, on every machine alike.
  RunDays(1);
  // Four bank loans and an empty treasury: the country asks for a fifth,
  // and the host grants it.
  EXPECT_EQ(france->loans.GetCount(), 5u);
  EXPECT_GT(france->treasury, 0.0f);
  // Five: bankrupt once the first day is done, the bank's loans written off;
  // France's loan stands.
  EXPECT_EQ(austria->loans.GetCount(), 1u);
  EXPECT_FLOAT_EQ(austria->treasury, 0.0f);
  run_->Finish();
}

TEST_F(SaveRoundTrip, TheRebelsHoldTheHeartOfAKingdomThatMayRiseAgain) {
  ASSERT_TRUE(Start("rebels.qzg", "SPA"));
  const CCountry* spain = Nation("SPA");
  ASSERT_NE(spain, nullptr);
  EXPECT_EQ(Nation("GRA"), nullptr);
  std::vector<u32> held;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CCountry* controller = GetProvince(id).GetController();
    if (controller != nullptr && controller->GetCountryId() == kRebelCountry) held.push_back(id);
  }
  ASSERT_EQ(held.size(), 1u);
  const CProvince& granada = GetProvince(held[0]);
  EXPECT_EQ(granada.GetOwner(), spain);
  EXPECT_EQ(granada.revoltCountry, TagToCountryId("GRA"));
  // The rising that holds it stands there, dated from its first day.
  ASSERT_NE(GetCountry(kRebelCountry), nullptr);
  EXPECT_EQ(GetCountry(kRebelCountry)->units.GetCount(), 1u);
  run_->Finish();
}

TEST_F(SaveRoundTrip, AReloadedGameEndsItsYearInTheSameState) {
  ASSERT_TRUE(Start("1492.qzg"));
  Save("start");
  ASSERT_TRUE(Load("start"));
  RunDays(360);
  const u64 reloaded = ComputeStateHash();
  run_->Finish();

  ASSERT_TRUE(Start("1492.qzg"));
  RunDays(360);
  const u64 never = ComputeStateHash();
  // A different game ends elsewhere, so the hash tells games apart.
  RunDays(1);
  const u64 later = ComputeStateHash();
  run_->Finish();
  EXPECT_EQ(reloaded, never);
  EXPECT_NE(later, never);
}

// A loaded game opens where the player was: the map on the same point at
// the same zoom.
TEST_F(SaveRoundTrip, ALoadedGameOpensTheMapWhereThePlayerLeftIt) {
  ASSERT_TRUE(Start("1492.qzg"));
  run_->RunFrames(2, 1);
  const CMapPoint centre = MapViewState().centre;
  const CMapPoint origin = MapViewState().origin;
  const int zoom = MapViewState().zoom;
  Save("view");
  ASSERT_TRUE(Load("view"));
  run_->RunFrames(2, 1);
  EXPECT_EQ(MapViewState().zoom, zoom);
  EXPECT_EQ(MapViewState().centre.x, centre.x);
  EXPECT_EQ(MapViewState().centre.y, centre.y);
  EXPECT_EQ(MapViewState().origin.x, origin.x);
  EXPECT_EQ(MapViewState().origin.y, origin.y);
  run_->Finish();
}

// The places among the countries are worked out as a month begins and
// weighed by the computer players all month (a country placed first or
// second is an easy mark for a war): a game saved in mid-month and loaded
// has each country in the place it held, not unplaced until the next month.
TEST_F(SaveRoundTrip, AGameSavedInMidMonthKeepsEveryCountrysPlace) {
  ASSERT_TRUE(Start("1492.qzg"));
  RunDays(30 * 2 + 14);
  std::vector<i32> before;
  for (u32 id = 1; id < 99; ++id) before.push_back(GetCountry(id) ? GetCountry(id)->standing : -1);
  // The month has placed them: at least first and another place.
  ASSERT_NE(std::count(before.begin(), before.end(), 1), 0);
  ASSERT_GT(*std::max_element(before.begin(), before.end()), 1);
  Save("places");
  ASSERT_TRUE(Load("places"));
  std::vector<i32> after;
  for (u32 id = 1; id < 99; ++id) after.push_back(GetCountry(id) ? GetCountry(id)->standing : -1);
  EXPECT_EQ(after, before);
  run_->Finish();
}

// Random and historical events have come and are waiting when the game is
// saved in mid-year: the reloaded game waits for the same ones, and its
// computer players, their ledgers' last month and its queue without the
// leftovers of cancelled constructions go on as the saved game's.
TEST_F(SaveRoundTrip, AGameWithEventsSavedInMidYearEndsTheNextYearInTheSameState) {
  ASSERT_TRUE(Start("1492.qzg"));
  RunDays(30 * 12 * 2 + 30 * 7 + 11);
  Save("events");
  ASSERT_TRUE(Load("events"));
  RunDays(360);
  const u64 reloaded = ComputeStateHash();
  run_->Finish();

  ASSERT_TRUE(Start("1492.qzg"));
  RunDays(30 * 12 * 2 + 30 * 7 + 11 + 360);
  const u64 never = ComputeStateHash();
  run_->Finish();
  EXPECT_EQ(reloaded, never);
}

}  // namespace
}  // namespace qz

// The Indies of 1501 on the headless game: what the scenario holds, a
// colonist of Spain arriving on its date, and the same journey saved and
// loaded half way arriving on the same day.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ShellFixture.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/files/DataPath.h"
#include "core/time/GameClock.h"
#include "country/economy/Loan.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/CentreOfTrade.h"
#include "country/province/COTList.h"
#include "game/GameStart.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

// The journey every test sends: forty days, whatever the distance.
constexpr i32 kColonialJourneyDays = 40;

// Drives the colonial scenario as Spain through a running headless game. Start must come first,
// since the other helpers work on the live clock, countries and provinces. OpenIndies picks a
// target, SendColonist puts a journey on its way there, RunDays moves the calendar, and Save and
// Load can come between two runs of days. Spain is looked up again on each call, so no country
// pointer has to outlive a load.
class ColonialScenario : public test::ScenarioStartTest {
 protected:
  bool Start() {
    ChooseScenario("colonial.qzg", "SPA");
    return ScenarioStartTest::Start();
  }
  static CCountry* Spain() { return GetCountry(TagToCountryId("SPA")); }
  // The target is an absolute day number, so frames that do not complete a day do no harm. The
  // guard allows four frames for each day, 80 for a run of 20, so a stopped clock fails the check
  // below instead of hanging. Running past the target fails it too.
  void RunDays(int days) {
    const i32 target = GameClock()->GetDate().DayNumber() + days;
    for (int guard = 0; guard < days * 4 && GameClock()->GetDate().DayNumber() < target; ++guard) {
      run_->RunFrames(1, GameClock()->TicksPerDay());
    }
    ASSERT_EQ(GameClock()->GetDate().DayNumber(), target);
  }
  void Save(const std::string& name) {
    const std::string game = "scenarios\\save games\\" + name + ".qzg";
    // The save's folder is created beforehand, so that a fresh user directory does not make the
    // save fail.
    std::filesystem::create_directories(UserPath(game).parent_path());
    EXPECT_TRUE(GameObject()->SaveNow(game));
  }
  bool Load(const std::string& name) {
    GameObject()->SetFileName("scenarios\\save games\\" + name + ".qzg");
    // Loading is only requested here: the single frame of zero ticks lets the game act on the
    // flag, and the wait then lasts until time runs again.
    GameObject()->loadPending = 1;
    run_->RunFrames(1, 0);
    return WaitForTime();
  }
  // A province Spain knows that nobody holds: the Indies of Columbus.
  static u32 OpenIndies() {
    // Returns the first match in the order of Spain's known provinces, or 0 when none qualifies,
    // so callers must check for 0.
    const CCountry* spain = Spain();
    for (const u32 id : ProvinceIds(spain->knownProvinces)) {
      const CProvince& p = GetProvince(id);
      if (IsMapProvince(id) && p.IsLand() && !p.owner && !p.HasSettlement() && p.continent == 1) return id;
    }
    return 0;
  }
  // Spain's colonist leaves today, bound to arrive after the journey.
  static CGameDate SendColonist(u32 province) {
    CCountry* spain = Spain();
    // Gives Spain exactly one colonist, whatever the scenario left it, to match the one being
    // sent.
    spain->colonists = 1.0f;
    auto send = std::make_unique<CSendColonistEvent>(CQZEVT_SEND_COLONIST, CountryId(spain->GetCountryId()), 1,
                                                     province, 0, 0);
    send->Body().unused48 = 1;
    CGameDate arrival = GameClock()->GetDate();
    arrival.AddDays(kColonialJourneyDays);
    // The event carries its own arrival date, today plus forty days, which is also returned for
    // the test to compare with the clock.
    send->Body().date = arrival;
    RouteEventEverywhereNow(std::move(send));
    return arrival;
  }
};

TEST_F(ColonialScenario, SantoDomingoTheIndiesAndTheRialto) {
  ASSERT_TRUE(Start());
  const CCountry* spain = Spain();
  ASSERT_NE(spain, nullptr);
  // Days and months count from zero, so this is the first of January 1501.
  EXPECT_EQ(GameClock()->GetDate(), CGameDate(0, 0, 1501));
  const CCity* santoDomingo = nullptr;
  for (const u32 id : ProvinceIds(spain->ownedProvinces)) {
    const CCity* city = GetProvince(id).city;
    if (city && std::string(city->GetName()) == "Santo Domingo") santoDomingo = city;
  }
  ASSERT_NE(santoDomingo, nullptr);
  EXPECT_TRUE(santoDomingo->IsColony());
  EXPECT_NE(OpenIndies(), 0u) << "the Caribbean is discovered and nobody's";

  bool owesGenoa = false;
  for (CListCell* cell = spain->loans.GetFirst(); cell; cell = cell->next) {
    const auto* loan = static_cast<const CLoan*>(static_cast<CNamedObject*>(cell->value));
    owesGenoa = owesGenoa || loan->lender == CountryId(TagToCountryId("GEN"));
  }
  EXPECT_TRUE(owesGenoa);

  const CCentreOfTrade* rialto = nullptr;
  for (u32 i = 0; i < CentresOfTrade().Count(); ++i) {
    const CCentreOfTrade* centre = CentresOfTrade().At(i);
    // The Rialto is recognised by its Venetian merchant, not by a name or province.
    if (centre && centre->Merchant(TagToCountryId("VEN"))) rialto = centre;
  }
  ASSERT_NE(rialto, nullptr);
  EXPECT_FLOAT_EQ(rialto->Merchant(TagToCountryId("VEN"))->level, 6.0f);
  for (const char* tag : {"GEN", "POR", "SPA"}) EXPECT_NE(rialto->Merchant(TagToCountryId(tag)), nullptr) << tag;
  run_->Finish();
}

TEST_F(ColonialScenario, AColonistFoundsItsColonyOnItsArrivalDateSavedOrNot) {
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "saved half way" : "straight");
    ASSERT_TRUE(Start());
    // A province id, unlike a pointer, still means the same place after the load.
    const u32 where = OpenIndies();
    ASSERT_NE(where, 0u);
    const CGameDate arrival = SendColonist(where);
    EXPECT_EQ(Spain()->journeys.size(), 1u);
    RunDays(kColonialJourneyDays / 2);
    if (saved) {
      Save("indies");
      ASSERT_TRUE(Load("indies"));
      ASSERT_EQ(Spain()->journeys.size(), 1u) << "the journey survives the save";
    }
    // 20 days and then 19 make 39, the eve of arrival; the single day that follows completes the
    // forty.
    RunDays(kColonialJourneyDays / 2 - 1);
    EXPECT_EQ(GetProvince(where).city, nullptr) << "not before the day";
    RunDays(1);
    EXPECT_EQ(GameClock()->GetDate(), arrival);
    ASSERT_NE(GetProvince(where).city, nullptr);
    EXPECT_FLOAT_EQ(GetProvince(where).city->GetPopulation(), 100.0f);
    EXPECT_EQ(GetProvince(where).owner, Spain());
    EXPECT_TRUE(Spain()->journeys.empty());
    // Ends this game before the next pass starts a new one.
    run_->Finish();
  }
}

}  // namespace
}  // namespace qz

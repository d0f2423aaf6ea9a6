// The start of a game for a country, the era value, the military alliance
// held on at war, and what a change of war status asks of the units and the
// combat server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/files/SettingsFile.h"
#include "core/objects/IdSpace.h"
#include "core/time/ClockEvents.h"
#include "core/time/GameClock.h"
#include "country/CountryTestSupport.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/Relations.h"
#include "country/month/CountryRequests.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/rulers/Monarch.h"
#include "country/state/GlobalState.h"

namespace qz::test {
namespace {

class StartRequests : public CountryRequests {
 public:
  void ScheduleRandomEvent(u32 countryId) override { randomEvents.push_back(countryId); }
  void MaybeResetCityCounters(u32, i32) override {}
  std::vector<u32> randomEvents;
};

// The local player's interface, as far as the start's notice goes.
class NoticedCountry : public CCountry {
 public:
  void NotifyInterface() override { ++notices; }
  int notices = 0;
};

// What the start and a change of war status hand to the units, the leader
// manager and the combat server.
struct Calls {
  std::vector<u32> monarchsFor;
  std::vector<CNamedObject*> prepared;
  f32 landMorale = 0;
  f32 navalMorale = 0;
  int exileUpdates = 0;
  std::vector<u32> combatChecks;
};
Calls* calls = nullptr;

class CountryGameStart : public DatedCountryTest {
 protected:
  void SetUp() override {
    DatedCountryTest::SetUp();
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    SetSettingsFile(&settings_);
    SetCountryRequests(&requests_);
    calls = &calls_;
    CountryHooks& hooks = GetCountryHooks();
    saved_ = hooks;
    hooks.newLocalPlayer = []() -> CCountry* { return new NoticedCountry(); };
    hooks.generateMonarch = [](CCountry& c) {
      calls->monarchsFor.push_back(c.GetCountryId());
      c.monarch = std::make_unique<CGeneratedMonarch>();
    };
    hooks.prepareUnitAtStart = [](CNamedObject* unit, f32 land, f32 naval) {
      calls->prepared.push_back(unit);
      calls->landMorale = land;
      calls->navalMorale = naval;
    };
    hooks.updateExiled = [](const CTypedPtrList<CNamedObject>&) { ++calls->exileUpdates; };
    hooks.validateCombats = [](CCountry& c) { calls->combatChecks.push_back(c.GetCountryId()); };
    GlobalState().colonists = {};
    GlobalState().traders = {};
    GlobalState().fogOfWarOff = 0;
  }
  void TearDown() override {
    GetCountryHooks() = saved_;
    calls = nullptr;
    DiplomacyLists().alliances.DeleteAll();
    GlobalState().colonists = {};
    GlobalState().traders = {};
    GlobalState().fogOfWarOff = 0;
    SetCountryRequests(nullptr);
    SetSettingsFile(nullptr);
    DatedCountryTest::TearDown();
    ReleaseIdSpace();
  }
  static int Start(CCountry& country) {
    CPlainEvent event(CQZEVT_GAME_STARTED, country.IdHolder().GetId());
    return country.OnGameStarted(event);
  }
  static int Month(CCountry& country) {
    CDateChangeEvent event(CQZEVT_TIMER_MONTH, GameClock()->GetDate());
    return country.OnTimerMonth(event);
  }
  static void AtWar(CCountry& a, CCountry& b) {
    a.relations->At(b.GetCountryId())->atWar = 1;
    b.relations->At(a.GetCountryId())->atWar = 1;
    a.relations->UpdateAtWarFlag();
    b.relations->UpdateAtWarFlag();
  }

  CSettingsFile settings_;
  StartRequests requests_;
  Calls calls_;
  CountryHooks saved_;
};

TEST_F(CountryGameStart, ACountryWithoutARulerGetsOneAndEveryUnitIsPrepared) {
  CCountry* england = CreateCountry(1);
  CCountry* france = CreateCountry(2);
  france->monarch = std::make_unique<CGeneratedMonarch>();
  CNamedObject first;
  CNamedObject second;
  england->units.AddTail(&first);
  england->units.AddTail(&second);

  EXPECT_EQ(Start(*england), kNotConsumed);
  EXPECT_EQ(Start(*france), kNotConsumed);
  england->units.RemoveAll();

  EXPECT_EQ(calls_.monarchsFor, std::vector<u32>{1});
  EXPECT_EQ(calls_.prepared, (std::vector<CNamedObject*>{&first, &second}));
  EXPECT_FLOAT_EQ(calls_.landMorale, england->GetLandMorale());
  EXPECT_FLOAT_EQ(calls_.navalMorale, england->GetNavalMorale());
  EXPECT_EQ(calls_.exileUpdates, 2);
}

TEST_F(CountryGameStart, TheLocalPlayersStartSetsTheFogAndEveryStartNoticesTheInterface) {
  SetControllerType(1, 1);
  auto* player = dynamic_cast<NoticedCountry*>(CreateCountry(1));
  ASSERT_NE(player, nullptr);
  CCountry* france = CreateCountry(2);

  settings_.SetWord(kWordFogOfWar, 1);
  Start(*france);
  EXPECT_EQ(GlobalState().fogOfWarOff, 0);  // only the local player's start sets it
  EXPECT_EQ(player->notices, 1);
  settings_.SetWord(kWordFogOfWar, 0);
  Start(*france);
  EXPECT_EQ(GlobalState().fogOfWarOff, 0);
  Start(*player);
  EXPECT_EQ(GlobalState().fogOfWarOff, 1);
  settings_.SetWord(kWordFogOfWar, 1);
  Start(*player);
  EXPECT_EQ(GlobalState().fogOfWarOff, 0);
  EXPECT_EQ(player->notices, 4);
}

TEST_F(CountryGameStart, TheHostSchedulesTheFirstRandomEventOfEachMajorWhileTheOptionIsOn) {
  struct Case {
    bool host;
    u8 major;
    u32 option;
    bool tutorial;
    bool scheduled;
  };
  const Case cases[] = {
      {true, 1, 1, false, true},  {false, 1, 1, false, false}, {true, 0, 1, false, false},
      {true, 1, 0, false, false}, {true, 1, 1, true, false},
  };
  for (const Case& c : cases) {
    DeleteCountryList();
    requests_.randomEvents.clear();
    static bool host;
    static bool tutorial;
    host = c.host;
    tutorial = c.tutorial;
    GetRouterHooks().isHost = [] { return host; };
    GetCountryHooks().isTutorial = [] { return tutorial; };
    settings_.SetWord(kWordRandomEvents, c.option);
    CCountry* england = CreateCountry(1);
    england->major = c.major;
    Start(*england);
    EXPECT_EQ(requests_.randomEvents, c.scheduled ? std::vector<u32>{1} : std::vector<u32>{})
        << c.host << int{c.major} << c.option << c.tutorial;
  }
}

TEST_F(CountryGameStart, TheEraIsTheBandOfTheCurrentYear) {
  CFactorTable table{};
  for (u32 era = 0; era < 7; ++era) {
    table[era].factor[0] = static_cast<f32>(era) + 0.25f;
    table[era].factor[98] = static_cast<f32>(era) + 0.5f;
  }
  struct Case {
    i16 year;
    f32 first;
  };
  const Case cases[] = {{1492, 0.25f}, {1519, 0.25f}, {1520, 1.25f}, {1559, 1.25f}, {1560, 2.25f},
                        {1614, 2.25f}, {1615, 3.25f}, {1664, 3.25f}, {1665, 4.25f}, {1699, 4.25f},
                        {1700, 5.25f}, {1759, 5.25f}, {1760, 6.25f}, {1793, 6.25f}};
  for (const Case& c : cases) {
    GameClock()->SetDate({0, 0, c.year});
    EXPECT_FLOAT_EQ(EraValue(table, 0), c.first) << c.year;
    EXPECT_FLOAT_EQ(EraValue(table, 98), c.first + 0.25f) << c.year;
    EXPECT_FLOAT_EQ(EraValue(table, 99), 0.0f) << c.year;
  }
}

TEST_F(CountryGameStart, TheEraValueIsTheColonistAndTraderFactorsTogetherCutToAWholeNumber) {
  CCountry* portugal = CreateCountry(5);
  CCountry* england = CreateCountry(1);
  // 1600 lies in the third band: Portugal 1.1 + 1.2, England 1.0 + 0.7.
  GlobalState().colonists[2].factor[5] = 1.1f;
  GlobalState().traders[2].factor[5] = 1.2f;
  GlobalState().colonists[2].factor[1] = 1.0f;
  GlobalState().traders[2].factor[1] = 0.7f;
  GlobalState().colonists[1].factor[1] = 3.0f;  // the band before: not read

  Start(*portugal);
  EXPECT_EQ(portugal->eraValue, 2);
  portugal->eraValue = 0;
  Month(*portugal);
  EXPECT_EQ(portugal->eraValue, 2);
  Month(*england);
  EXPECT_EQ(england->eraValue, 1);
}

TEST_F(CountryGameStart, AtWarAMilitaryAllianceHoldsForTenYearsFromEachMonth) {
  CCountry* england = CreateCountry(1);
  CCountry* portugal = CreateCountry(5);
  CCountry* france = CreateCountry(2);
  auto* alliance = new CAlliance();
  alliance->type = alliance_type::kMilitary;
  alliance->members = {1, 5};
  alliance->SetId(NewObjectId());
  alliance->expiry = {0, 0, 1601};
  DiplomacyLists().alliances.AddTail(alliance);

  Month(*england);  // at peace: the alliance keeps its date
  EXPECT_EQ(alliance->expiry.DayNumber(), CGameDate(0, 0, 1601).DayNumber());

  AtWar(*england, *france);
  GameClock()->SetDate({14, 2, 1600});
  Month(*england);
  EXPECT_EQ(alliance->expiry.DayNumber(), CGameDate(14, 2, 1610).DayNumber());
  Month(*portugal);  // the ally at peace moves nothing
  EXPECT_EQ(alliance->expiry.DayNumber(), CGameDate(14, 2, 1610).DayNumber());
}

TEST_F(CountryGameStart, AChangeOfWarStatusChecksTheBattlesOnTheHostAndTheExileEverywhere) {
  CCountry* england = CreateCountry(1);
  england->OnWarStatusChanged();
  EXPECT_EQ(calls_.combatChecks, std::vector<u32>{1});
  EXPECT_EQ(calls_.exileUpdates, 1);

  GetRouterHooks().isHost = [] { return false; };
  england->OnWarStatusChanged();
  EXPECT_EQ(calls_.combatChecks, std::vector<u32>{1});
  EXPECT_EQ(calls_.exileUpdates, 2);
}

// The host ends the battles a change of war status leaves without a war
// only after the blockades, control and exile are laid out again: the other
// machines hear of those ends after their own change.
TEST_F(CountryGameStart, TheHostChecksTheBattlesAfterTheExile) {
  static std::vector<std::string> order;
  order.clear();
  GetCountryHooks().updateExiled = [](const CTypedPtrList<CNamedObject>&) { order.push_back("exile"); };
  GetCountryHooks().validateCombats = [](CCountry&) { order.push_back("battles"); };
  CreateCountry(1)->OnWarStatusChanged();
  EXPECT_EQ(order, (std::vector<std::string>{"exile", "battles"}));
}

}  // namespace
}  // namespace qz::test

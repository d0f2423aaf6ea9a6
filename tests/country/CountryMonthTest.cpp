// The country's month and year: tax, tribute, war subsidy, accruals, city
// growth, bankruptcy, ratings, relation drift and the investment events.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <memory>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/keywords/StatementReader.h"
#include "core/time/ClockEvents.h"
#include "core/time/GameClock.h"
#include "country/CountryTestSupport.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/EconomyHooks.h"
#include "country/economy/Ledger.h"
#include "country/economy/LevelTables.h"
#include "country/economy/Loan.h"
#include "country/economy/TechBase.h"
#include "country/month/CountryRequests.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/province/CentreOfTrade.h"
#include "country/state/GlobalState.h"
#include "game/HostRequestDispatcher.h"
#include "os/system/VirtualTickSource.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/SettlementServices.h"

namespace qz::test {
namespace {

class RecordedRequests : public CountryRequests {
 public:
  void ScheduleRandomEvent(u32) override {}
  void MaybeResetCityCounters(u32, i32) override {}
  // The borrowers of the bank loans the host's economy manager was asked for.
  std::vector<u32> loans;
};

RecordedRequests* g_recorded = nullptr;

// The host's economy manager, as far as the bank's loans go.
int RecordLoanRequest(CQZEvent& event) {
  const auto* body = BodyOf<CLoanBody>(event);
  if (event.GetType() == CQZEVT_REQ_GETLOAN && body && body->other == kBankId && g_recorded) {
    g_recorded->loans.push_back(body->countryId);
  }
  return 0;
}

class CountryMonth : public DatedCountryTest {
 protected:
  void SetUp() override {
    DatedCountryTest::SetUp();
    InstallSettlementServices();
    SetCountryRequests(&requests_);
    g_recorded = &requests_;
    CreateHostRequestDispatcher();
    GetHostManagerHooks().countryRequests = RecordLoanRequest;
  }
  void TearDown() override {
    GetHostManagerHooks() = {};
    DeleteHostRequestDispatcher();
    g_recorded = nullptr;
    SetCountryRequests(nullptr);
    DiplomacyLists().alliances.DeleteAll();
    for (u32 id : used_) {
      CProvince& p = GetProvince(id);
      if (p.owner && p.city) p.owner->cities.Remove(static_cast<CNamedObject*>(p.city));
      delete p.city;
      p.city = nullptr;
    }
    DatedCountryTest::TearDown();
  }
  // A province of the country with a city of that population and yearly tax.
  CCity& Own(CCountry& country, u32 id, f32 population, i32 tax) {
    CProvince& p = GetProvince(id);
    used_.push_back(id);
    p.terrain = 0;
    p.tax = tax;
    p.owner = p.controller = &country;
    auto* city = new CCity();
    city->SetPopulation(population);
    city->SetLocation(id);
    p.city = city;
    country.cities.AddTail(static_cast<CNamedObject*>(city));
    country.ownedProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
    return *city;
  }
  static int Month(CCountry& country) {
    CDateChangeEvent event(CQZEVT_TIMER_MONTH, GameClock()->GetDate());
    return country.OnTimerMonth(event);
  }
  static int Year(CCountry& country) {
    CDateChangeEvent event(CQZEVT_TIMER_YEAR, GameClock()->GetDate());
    return country.OnTimerYear(event);
  }

  RecordedRequests requests_;
};

// In a province-count game a country stands one place lower for each
// country whose counter is higher and for each whose mission progress is
// higher; the provinces it owns count for nothing. By hand: the first is
// passed by the second's counter (7 > 5) and the third's progress, the
// second by the third's progress, the third by both counters.
TEST_F(CountryMonth, AProvinceCountGamePlacesByTheCounterAndTheMissionProgress) {
  const auto savedType = GetCountryHooks().gameType;
  GetCountryHooks().gameType = [] { return 2u; };
  CCountry* first = CreateCountry(1);
  CCountry* second = CreateCountry(2);
  CCountry* third = CreateCountry(3);
  for (i32 id = 100; id < 110; ++id) first->ownedProvinces.AddTail(IntToListValue(id));
  first->provinceCounter = 5;
  second->provinceCounter = 7;
  third->provinceCounter = 3;
  third->missionPercentage = 50.0f;
  for (CCountry* country : {first, second, third}) country->UpdateStanding();
  EXPECT_EQ(first->standing, 3);
  EXPECT_EQ(second->standing, 2);
  EXPECT_EQ(third->standing, 3);
  first->ownedProvinces.RemoveAll();
  GetCountryHooks().gameType = savedType;
}

TEST_F(CountryMonth, AVassalPaysHalfItsTaxToItsOverlord) {
  CCountry* overlord = CreateCountry(1);
  CCountry* vassal = CreateCountry(3);
  Own(*vassal, 200, 1000.0f, 120);  // 120 a year: 10 a month
  auto* tie = new CAlliance();
  tie->type = alliance_type::kVassalization;
  tie->members = {1, 3};
  DiplomacyLists().alliances.AddTail(tie);
  ASSERT_FLOAT_EQ(vassal->GetMonthlyTaxIncome(), 10.0f);
  EXPECT_EQ(Month(*vassal), kNotConsumed);
  EXPECT_FLOAT_EQ(overlord->ledger->LastMonthIncome()[0] + overlord->ledger->Income(0), 5.0f);
  EXPECT_FLOAT_EQ(vassal->ledger->LastMonthIncome()[0], 5.0f);
}

// The subsidy goes by the value of the minor's provinces as the month counts
// them (a figure held from an earlier count would not do: a game loaded
// counts them afresh).
i32 g_provinceValue = 0;

TEST_F(CountryMonth, AMinorAtWarGetsASubsidyAndManpower) {
  const auto savedValue = GetCountryHooks().provinceTotalIncome;
  GetCountryHooks().provinceTotalIncome = [](u32) { return static_cast<f32>(g_provinceValue); };
  struct Case {
    u32 faith;
    u8 major;
    i32 value;
    f32 money;
  };
  const Case cases[] = {
      {kSunni, 0, 80, 20.0f / 12.0f + 5.0f},
      {kSunni, 0, 100, 0.0f},
      {kCatholic, 0, 100, 100.0f / 12.0f + 5.0f},
      {kSunni, 1, 80, 0.0f},
  };
  for (const Case& c : cases) {
    DeleteCountryList();
    CCountry* minor = CreateCountry(3);
    CCountry* enemy = CreateCountry(4);
    minor->religion.stateReligion = c.faith;
    minor->major = c.major;
    Own(*minor, 200, 1000.0f, 0);
    g_provinceValue = c.value;
    minor->totalProvinceValue = 0;  // as last counted
    minor->relations->At(4)->atWar = 1;
    enemy->relations->At(3)->atWar = 1;
    minor->relations->UpdateAtWarFlag();
    ASSERT_TRUE(minor->IsAtWar());
    minor->manpower = 0.0f;
    minor->manpowerIncome = 100.0f;
    Month(*minor);
    // The subsidy and the month's floor of 1 manpower from the cities.
    EXPECT_NEAR(minor->ledger->LastMonthIncome()[0], c.money, 1e-5) << c.value;
    EXPECT_FLOAT_EQ(minor->manpower, c.major ? 1.0f : 2.0f) << c.value;
    EXPECT_EQ(minor->totalProvinceValue, c.value);
    CProvince& held = GetProvince(200);
    minor->cities.RemoveAll();
    delete held.city;
    held.city = nullptr;
    held.owner = held.controller = nullptr;
  }
  GetCountryHooks().provinceTotalIncome = savedValue;
}

TEST_F(CountryMonth, BadboyFallsInYearsDivisibleByFour) {
  CCountry* country = CreateCountry(3);
  country->badboy = 3;
  GameClock()->SetDate({0, 0, 1600});
  Year(*country);
  EXPECT_EQ(country->badboy, 2);
  GameClock()->SetDate({0, 0, 1601});
  Year(*country);
  EXPECT_EQ(country->badboy, 2);
  country->badboy = 0;
  GameClock()->SetDate({0, 0, 1604});
  Year(*country);
  EXPECT_EQ(country->badboy, 0);
}

TEST_F(CountryMonth, GoldAboveAThirdOfTheYearsIncomeInflates) {
  struct Case {
    f32 gold, other, inflation;
  };
  const Case cases[] = {{33.0f, 67.0f, 0.0f}, {50.0f, 50.0f, 0.005f}, {0.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    DeleteCountryList();
    CCountry* country = CreateCountry(3);
    country->ledger->AddIncome(4, c.gold);
    country->ledger->AddIncome(1, c.other);
    country->ledger->AddIncome(3, 1000.0f);  // manufactories do not count
    Year(*country);
    EXPECT_NEAR(country->inflation, c.inflation, 1e-7) << c.gold;
  }
}

TEST_F(CountryMonth, TheLedgerRollsAndTheTreasuryFollowsTaxAndInflationTheTreasuryShare) {
  CCountry* country = CreateCountry(3);
  Own(*country, 200, 1000.0f, 240);  // 20 a month
  country->treasuryShare = 1.0f;
  country->navalShare = country->landShare = country->tradeShare = country->productionShare = 0.0f;
  Month(*country);
  EXPECT_FLOAT_EQ(country->ledger->LastMonthIncome()[0], 20.0f);
  EXPECT_FLOAT_EQ(country->ledger->Income(0), 0.0f);
  EXPECT_NEAR(country->inflation, 0.0008333333f, 1e-9);
}

TEST_F(CountryMonth, AztecsAndIncasStayAtLevelZero) {
  std::string land = "level;year;...\n";
  for (int n = 0; n < 10; ++n) land += std::to_string(n) + ";1500;100;110;120;130;140;150;1.5;1.25;0;0;name\n";
  FreeLevelTables();
  WriteFile(data_.Path() / "db" / "land.csv", land);
  LoadLevelTables();
  for (u32 id : {65u, 66u}) {
    CCountry* country = CreateCountry(id);
    country->technology->SetLevel(kLandTech, 3);
    ASSERT_EQ(country->technology->GetLevel(kLandTech), 3);
    Month(*country);
    EXPECT_EQ(country->technology->GetLevel(kLandTech), 0);
  }
  CCountry* other = CreateCountry(67);
  other->technology->SetLevel(kLandTech, 3);
  Month(*other);
  EXPECT_GE(other->technology->GetLevel(kLandTech), 3);
  FreeLevelTables();
}

TEST_F(CountryMonth, EveryRatingIsAtLeastOne) {
  CCountry* country = CreateCountry(3);
  country->treasury = -5000.0f;
  country->SetStability(-3);
  country->UpdateBudget();
  for (f32 rating : country->ratings) EXPECT_GE(rating, 1.0f);
}

// Diplomacy from 2 x stability + 5 x DIP + 0.02 x treasury = 0 + 15 + 20:
// ties and wars with major countries (POL and HUN always count as major)
// weigh more than with minor ones; two major wars cost 10, any other war 5.
TEST_F(CountryMonth, DiplomacyRatingWeighsTiesAndWarsByMajorCountries) {
  struct Case {
    std::vector<u32> wars;
    std::vector<u32> dynastic;
    std::vector<u32> military;
    f32 rating;
  };
  const std::vector<Case> cases = {
      {{}, {}, {}, 35.0f},
      {{13, 5}, {}, {}, 25.0f},  // POL's flag is clear, yet a major war
      {{5, 4}, {}, {}, 30.0f},
      {{4}, {}, {}, 30.0f},
      {{13}, {}, {}, 30.0f},
      {{}, {13, 4}, {}, 39.0f},  // +3 major, +1 minor
      {{}, {}, {32, 4}, 38.5f},  // +3 major (HUN), +0.5 minor
  };
  CCountry* country = CreateCountry(3);
  CCountry* poland = CreateCountry(13);
  CCountry* major = CreateCountry(5);
  CCountry* minor = CreateCountry(4);
  CCountry* hungary = CreateCountry(32);
  poland->major = 0;
  hungary->major = 0;
  major->major = 1;
  minor->major = 0;
  country->SetStability(0);
  for (const Case& c : cases) {
    country->treasury = 1000.0f;
    for (u32 id : {13u, 5u, 4u, 32u}) {
      CRelation* r = country->relations->At(id);
      r->atWar = r->dynasticAlliance = r->militaryAlliance = 0;
    }
    for (u32 id : c.wars) country->relations->At(id)->atWar = 1;
    for (u32 id : c.dynastic) country->relations->At(id)->dynasticAlliance = 1;
    for (u32 id : c.military) country->relations->At(id)->militaryAlliance = 1;
    country->UpdateBudget();
    EXPECT_FLOAT_EQ(country->ratings[4], c.rating) << c.wars.size() << " wars";
  }
}

// A bankruptcy under 12 months ago costs 10 economy points, under 60 months
// 5, later nothing; the months count from 1 January 1600.
TEST_F(CountryMonth, EconomyRatingRemembersARecentBankruptcy) {
  struct Case {
    CGameDate bankrupt;
    f32 penalty;
  };
  const std::vector<Case> cases = {
      {{0, 1, 1599}, -10.0f},  // 11 months
      {{0, 0, 1599}, -5.0f},   // 12 months
      {{0, 1, 1595}, -5.0f},   // 59 months
      {{0, 0, 1595}, 0.0f},    // 60 months
  };
  CCountry* country = CreateCountry(3);
  country->treasury = 10000.0f;
  country->UpdateBudget();
  const f32 never = country->ratings[0];
  ASSERT_GT(never, 12.0f);
  for (const Case& c : cases) {
    country->lastBankruptcy = c.bankrupt;
    country->UpdateBudget();
    EXPECT_NEAR(country->ratings[0] - never, c.penalty, 1e-3f) << c.bankrupt.year << "/" << c.bankrupt.month;
  }
}

TEST_F(CountryMonth, UnrestAtHomeCarriesTheReformAlong) {
  static std::array<f32, 6> progress{};
  progress = {};
  const GlobalStateHooks saved = GetGlobalStateHooks();
  GetGlobalStateHooks().progress = [](u32 i) { return progress[i]; };
  GetGlobalStateHooks().setProgress = [](u32 i, f32 v) { progress[i] = v; };
  CCountry* country = CreateCountry(3);
  country->religion.stateReligion = kProtestant;
  country->SetStability(-1);
  progress[2] = 100.95f;
  country->AddReligiousUnrest();
  EXPECT_FLOAT_EQ(progress[2], 101.0f);
  country->religion.stateReligion = kCatholic;
  country->AddReligiousUnrest();
  EXPECT_FLOAT_EQ(progress[1], 0.08f);
  country->SetStability(0);
  country->AddReligiousUnrest();
  EXPECT_FLOAT_EQ(progress[1], 0.08f);
  GetGlobalStateHooks() = saved;
}

TEST_F(CountryMonth, AMinorNeverHoldsMoreThanOneMerchant) {
  CCountry* minor = CreateCountry(14);
  minor->AddMerchants(5.0f);
  EXPECT_FLOAT_EQ(minor->merchants, 1.0f);
  minor->major = 1;
  minor->AddMerchants(9.0f);
  EXPECT_FLOAT_EQ(minor->merchants, 6.0f);
  minor->AddColonists(-3.0f);
  EXPECT_FLOAT_EQ(minor->colonists, 0.0f);
  minor->major = 0;
  EXPECT_LE(minor->GetYearlyMerchants(), 1.0);
}

TEST_F(CountryMonth, ManpowerGrowsOnlyBelowTwiceItsIncome) {
  CCountry* country = CreateCountry(3);
  country->manpowerIncome = 5.0f;
  country->manpower = 9.0f;
  country->AddManpower(1.0f);
  EXPECT_FLOAT_EQ(country->manpower, 10.0f);
  country->AddManpower(1.0f);
  EXPECT_FLOAT_EQ(country->manpower, 10.0f);
}

TEST_F(CountryMonth, ATownStaysATownAndAColonyBelowTenIsLost) {
  CCountry* country = CreateCountry(3);
  country->manpowerIncome = 100.0f;
  CCity& town = Own(*country, 200, 700.0f, 0);
  Own(*country, 201, 5.0f, 0);
  country->UpdateCitiesMonthly();
  EXPECT_GE(town.GetPopulation(), 700.0f);
  EXPECT_EQ(GetProvince(201).city, nullptr);
  EXPECT_EQ(GetProvince(201).owner, nullptr);
  EXPECT_EQ(country->cities.GetCount(), 1u);
}

TEST_F(CountryMonth, AColonyBelowTenThatHostsACentreOfTradeStaysAtTen) {
  CCountry* country = CreateCountry(3);
  CCity& colony = Own(*country, 201, 5.0f, 0);
  CCentreOfTrade centre;
  centre.SetProvinceId(201);  // the centre stands in the colony itself
  GetProvince(201).cot = &centre;
  country->UpdateCitiesMonthly();
  GetProvince(201).cot = nullptr;
  EXPECT_EQ(GetProvince(201).city, &colony);
  EXPECT_EQ(GetProvince(201).owner, country);
  EXPECT_FLOAT_EQ(colony.GetPopulation(), 10.0f);
  EXPECT_EQ(country->colonies, 1);
}

struct LostProvinceMessage {
  u32 type = 0, country = 0, province = 0;
  std::string name;
};
std::vector<LostProvinceMessage> g_lost;

TEST_F(CountryMonth, AColonyBelowTenThatOnlyTradesWithACentreIsLostAndTheMessageNamesItsProvince) {
  CCountry* country = CreateCountry(3);
  SetControllerType(3, kControllerLocalHuman);
  Own(*country, 200, 2000.0f, 0);  // the centre's host, a town
  Own(*country, 201, 5.0f, 0);     // a colony that trades there
  CCentreOfTrade centre;
  centre.SetProvinceId(200);
  GetProvince(200).cot = &centre;
  GetProvince(201).cot = &centre;
  const std::string name = GetProvince(201).GetName();
  g_lost.clear();
  GetEconomyHooks().postProvinceMessage = [](u32 type, u32 id, const char* text, u32 province) {
    g_lost.push_back({type, id, province, text});
  };
  country->UpdateCitiesMonthly();
  GetEconomyHooks().postProvinceMessage = nullptr;
  SetControllerType(3, kControllerComputer);
  GetProvince(200).cot = nullptr;
  GetProvince(201).cot = nullptr;
  EXPECT_EQ(GetProvince(201).city, nullptr);
  EXPECT_EQ(GetProvince(201).owner, nullptr);
  EXPECT_EQ(country->colonies, 1);  // it was counted before it was lost
  ASSERT_EQ(g_lost.size(), 1u);
  EXPECT_EQ(g_lost[0].type, 117u);
  EXPECT_EQ(g_lost[0].country, 3u);
  EXPECT_EQ(g_lost[0].name, name);
  EXPECT_EQ(g_lost[0].province, 201u);
}

TEST_F(CountryMonth, WithFourBankLoansANegativeTreasuryAsksTheHostForALoan) {
  GetRouterHooks().isHost = [] { return true; };
  CCountry* country = CreateCountry(3);
  for (int i = 0; i < 4; ++i) {
    auto* loan = new CLoan(country->IdHolder().GetId());
    loan->lender = kBankId;
    country->loans.AddTail(loan);
  }
  country->treasury = -1.0f;
  country->OnDateDone();
  EXPECT_EQ(requests_.loans, std::vector<u32>{3});
  EXPECT_FLOAT_EQ(country->treasury, -1.0f);
}

TEST_F(CountryMonth, WithFiveBankLoansTheCountryGoesBankrupt) {
  CCountry* country = CreateCountry(3);
  CCity& city = Own(*country, 200, 750.0f, 0);
  for (int i = 0; i < 5; ++i) {
    auto* loan = new CLoan(country->IdHolder().GetId());
    loan->lender = kBankId;
    country->loans.AddTail(loan);
  }
  auto* privateLoan = new CLoan(country->IdHolder().GetId());
  privateLoan->lender = CObjectId(IdKind::kCountry, 4);
  country->loans.AddTail(privateLoan);
  country->treasury = -1.0f;
  country->extendedLoans = 2;
  // A frame leaves it: frames fall on different dates on each machine.
  CPlainEvent tick(CQZEVT_TIMER_TICK_LOOP, kNullId);
  country->OnTickLoop(tick);
  EXPECT_FLOAT_EQ(country->treasury, -1.0f);
  EXPECT_EQ(country->loans.GetCount(), 6u);
  country->OnDateDone();
  EXPECT_TRUE(requests_.loans.empty());
  EXPECT_FLOAT_EQ(country->treasury, 0.0f);
  EXPECT_EQ(country->GetStability(), 0.0);  // from 3
  EXPECT_FLOAT_EQ(country->inflation, 0.2f);
  EXPECT_EQ(country->loans.GetCount(), 1u);
  EXPECT_EQ(country->extendedLoans, 0);
  EXPECT_FLOAT_EQ(city.GetPopulation(), 700.0f);
  EXPECT_EQ(country->lastBankruptcy, (CGameDate{0, 0, 1600}));
}

TEST_F(CountryMonth, InvestmentSharesAreHeldNormalisedAndNonNumbersRejected) {
  CCountry* country = CreateCountry(3);
  struct Body {
    CEventBody head;
    u32 unused;
    f32 shares[6];
  };
  const auto send = [&](std::array<f32, 6> shares) {
    CPayloadEvent<Body> event(CQZEVT_INVESTMENT_CHANGE, country->IdHolder().GetId());
    for (int i = 0; i < 6; ++i) event.Body().shares[i] = shares[static_cast<std::size_t>(i)];
    EXPECT_EQ(country->OnInvestmentChange(event), kConsumed);
  };
  send({0.1f, 0.2f, 0.3f, 0.1f, 0.0f, 0.3f});
  EXPECT_FLOAT_EQ(country->tradeShare, 0.3f);
  EXPECT_FLOAT_EQ(country->productionShare, 0.1f);
  const f32 before = country->navalShare;
  send({std::numeric_limits<f32>::quiet_NaN(), 0.2f, 0.3f, 0.1f, 0.0f, 0.3f});
  EXPECT_FLOAT_EQ(country->navalShare, before);
  send({5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f});
  const f32 sum = country->navalShare + country->landShare + country->tradeShare + country->productionShare +
                  country->stabilityShare + country->treasuryShare;
  EXPECT_NEAR(sum, 1.0f, 1e-6);
}

}  // namespace
}  // namespace qz::test

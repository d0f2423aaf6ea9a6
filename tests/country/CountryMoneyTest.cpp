// Money, budget shares, timed modifiers, stability and losses of a country.
#include "country/object/Country.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "country/CountryTestSupport.h"
#include "country/economy/Ledger.h"
#include "country/economy/TechBase.h"
#include "country/requests/RequestBodies.h"
#include "country/rulers/ModifierSet.h"

namespace qz::test {
namespace {

// Each test sets fields on a country, calls one of its methods and compares the fields afterwards.
// Money tests also read the ledger, which books the full amount whichever of treasury and income
// carried it. Modifiers take a longer path: AddTimedModifier only queues an event, and the country
// changes once HandleEvent receives it, so those tests use a fixture that empties the shared
// scheduler queue.
TEST(CountryMoney, PeriodIncomeCategoriesWaitForTheMonth) {
  for (u32 category = 0; category <= 10; ++category) {
    CCountry country;
    country.treasury = 100.0f;
    country.AddMoney(category, 25.0f);
    // Categories 5 to 8 go straight into the treasury, giving 125; the others raise the income and
    // leave the treasury at 100.
    const bool period = category <= 4 || category == 9 || category == 10;
    EXPECT_FLOAT_EQ(country.income, period ? 25.0f : 0.0f) << category;
    EXPECT_FLOAT_EQ(country.treasury, period ? 100.0f : 125.0f) << category;
    EXPECT_FLOAT_EQ(country.ledger->Income(category), 25.0f) << category;
  }
}

// For categories 0 and 1 the treasury pays first, and if it would end below zero the income gives
// the smaller of the shortfall and what it holds. In each row treasury plus income falls by
// exactly the amount: 100 + 50 less 130 leaves 0 + 20.
TEST(CountryMoney, SubtractMoneyTakesAShortfallFromTheIncome) {
  struct Case {
    u32 category;
    f32 treasury, income, amount;
    f32 treasuryAfter, incomeAfter;
  };
  const std::vector<Case> cases = {
      {0, 100, 50, 30, 70, 50},     // enough in the treasury
      {0, 100, 50, 130, 0, 20},     // shortfall 30 from the income
      {1, 100, 20, 150, -30, 0},    // shortfall 50, only 20 of income: the treasury pays 130
      {1, -10, 40, 20, 0, 10},      // in debt: the shortfall of 30 comes from the income, 10 of it pays the debt
      {0, -500, 300, 20, -220, 0},  // shortfall 520, the income holds 300: 280 of it pays the debt
      {0, 10, -5, 30, -20, -5},     // an income below zero gives nothing
      {2, 100, 50, 130, -30, 50},   // other categories never touch the income
      {14, 0, 50, 10, -10, 50},
  };
  for (const Case& c : cases) {
    // A fresh country for each row keeps ledger expenses from adding up, so the total can be
    // compared with a single amount.
    CCountry country;
    country.treasury = c.treasury;
    country.income = c.income;
    country.SubtractMoney(c.category, c.amount);
    EXPECT_FLOAT_EQ(country.treasury, c.treasuryAfter) << c.category << " " << c.amount;
    EXPECT_FLOAT_EQ(country.income, c.incomeAfter) << c.category << " " << c.amount;
    EXPECT_FLOAT_EQ(country.ledger->Expense(c.category), c.amount);
  }
}

TEST(CountryMoney, LoanSizeAndPriceFactor) {
  CCountry country;
  EXPECT_EQ(country.GetLoanSize(), 200.0f);
  country.bank = 1;
  EXPECT_EQ(country.GetLoanSize(), 500.0f);
  country.stock = 1;
  EXPECT_EQ(country.GetLoanSize(), 1000.0f);
  country.inflation = 0.25f;
  // 0.25 is exact in binary, so widening the float loses nothing; the later check with 0.1f needs
  // a tolerance.
  EXPECT_DOUBLE_EQ(country.GetPriceFactor(), 0.25);
}

// The rows below fill this by position, so reordering the fields would silently change their
// meaning.
struct Shares {
  f32 naval, land, stability, trade, production, treasury;
};

void ExpectShares(const CCountry& c, const Shares& s) {
  EXPECT_FLOAT_EQ(c.navalShare, s.naval);
  EXPECT_FLOAT_EQ(c.landShare, s.land);
  EXPECT_FLOAT_EQ(c.stabilityShare, s.stability);
  EXPECT_FLOAT_EQ(c.tradeShare, s.trade);
  EXPECT_FLOAT_EQ(c.productionShare, s.production);
  EXPECT_FLOAT_EQ(c.treasuryShare, s.treasury);
}

// Naval is served first, land next, and the treasury gets what is left of 1, whatever it held
// before. In the first row naval takes 0.5, land's 0.6 is cut to the remaining 0.5 and the rest
// drop to 0; with all shares at zero the treasury gets the whole 1.
TEST(CountryMoney, BudgetSharesAreNormalisedByPriority) {
  struct Case {
    Shares before, after;
  };
  const std::vector<Case> cases = {
      {{0.5f, 0.6f, 0.2f, 0.1f, 0.0f, 0.3f}, {0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f}},
      {{0.2f, 0.2f, 0.0f, 0.2f, 0.2f, 0.9f}, {0.2f, 0.2f, 0.0f, 0.2f, 0.2f, 0.2f}},
      {{1.5f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
      {{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    CCountry country;
    country.navalShare = c.before.naval;
    country.landShare = c.before.land;
    country.stabilityShare = c.before.stability;
    country.tradeShare = c.before.trade;
    country.productionShare = c.before.production;
    country.treasuryShare = c.before.treasury;
    country.NormaliseBudgetShares();
    ExpectShares(country, c.after);
  }
}

// The clamped value is what is stored: raising 3 by 2 leaves 3, so lowering by 5 then gives -2 and
// not 0.
TEST(CountryStability, HeldWithinMinusThreeAndThree) {
  CCountry country;
  EXPECT_EQ(country.GetStability(), 3.0);
  country.IncreaseStability(2);
  EXPECT_EQ(country.GetStability(), 3.0);
  country.DecreaseStability(5);
  EXPECT_EQ(country.GetStability(), -2.0);
  country.DecreaseStability(4);
  EXPECT_EQ(country.GetStability(), -3.0);
  country.SetStability(1);
  // The setter has to reach the technology object too, which reports stability itself.
  EXPECT_EQ(country.technology->GetStability(), 1);
}

// A timed modifier is the host's to give: it travels to every machine's
// country for year × 12 + month months of its duration, the day left out.
class TimedModifiers : public CountryTest {
 protected:
  // The scheduler is shared between tests, so events left here would turn up in the next one.
  void TearDown() override {
    GetScheduler().Clear();
    CountryTest::TearDown();
  }
  // The modifier events queued now, taken off the queue.
  static std::vector<std::unique_ptr<CQZEvent>> Sent() {
    std::vector<std::unique_ptr<CQZEvent>> sent;
    // Due events of other types are popped and dropped as well, so a second call sees only what
    // was queued since.
    while (auto event = GetScheduler().PopDueEvent()) {
      if (event->GetType() == CQZEVT_CHANGE_MODIFIER) sent.push_back(std::move(event));
    }
    return sent;
  }
};

TEST_F(TimedModifiers, TheHostSendsTheMonthsOfTheDurationToEveryMachine) {
  struct Case {
    u32 kind;
    f32 value;
    // The braces give day, month, year: {15, 3, 1} is 1 × 12 + 3 = 15 months.
    CGameDate duration;
    i16 months;  // 0: nothing is sent
  };
  const std::vector<Case> cases = {
      {2, 0.25f, {15, 3, 1}, 15},  // 1 year and 3 months; the day does not count
      {3, 3.0f, {0, 0, 1}, 12},
      {1, -1.0f, {0, 6, 0}, 6},
      {0, 1.0f, {20, 0, 0}, 0},    // days alone are no duration
      {4, 1.0f, {0, 0, 1}, 0},     // no such kind
  };
  CCountry* england = CreateCountry(1);
  ASSERT_NE(england, nullptr);
  for (const Case& c : cases) {
    // The country is reused for all rows, so leftovers must go before the next event is counted.
    GetScheduler().Clear();
    england->AddTimedModifier(c.kind, c.value, c.duration);
    const auto sent = Sent();
    if (c.months == 0) {
      EXPECT_TRUE(sent.empty()) << c.kind;
      continue;
    }
    // A fatal check, because the lines below read sent[0].
    ASSERT_EQ(sent.size(), 1u) << c.kind;
    // Both flags are needed: one carries the event to the other machines, the other has the host's
    // own country handle it too.
    EXPECT_EQ(sent[0]->toNetwork, 1);
    EXPECT_EQ(sent[0]->toLocal, 1);
    EXPECT_EQ(sent[0]->GetBody()->receiver, CountryId(1));
    const auto* body = BodyOf<CModifierChangeBody>(*sent[0]);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->kind, c.kind);
    EXPECT_EQ(body->months, c.months);
    EXPECT_FLOAT_EQ(body->value, c.value);
  }
  // Nothing changes until the event arrives; then prices rise by kind 2.
  EXPECT_TRUE(england->modifiers->Entries().empty());
  england->inflation = 0.1f;
  england->AddTimedModifier(2, 0.25f, {0, 0, 1});
  auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  // Sent() took the event off the queue, so it is delivered by hand. The loop's events were never
  // delivered, which leaves 0.1 inflation + 0.25 = 0.35.
  england->HandleEvent(*sent[0]);
  EXPECT_NEAR(england->GetPriceFactor(), 0.35, 1e-6);
}

TEST_F(TimedModifiers, AClientGivesNone) {
  CCountry* england = CreateCountry(1);
  ASSERT_NE(england, nullptr);
  // The same call queues an event in the host test, so an empty queue here comes from this hook
  // alone.
  GetRouterHooks().isHost = [] { return false; };
  GetScheduler().Clear();
  england->AddTimedModifier(2, 0.25f, {0, 0, 1});
  EXPECT_TRUE(Sent().empty());
}

// Only whole units leave the count: 3.7 takes 3 of the 10 infantry and 0.5 takes none, leaving 7.
// The count stops at 0, yet the record keeps the full loss, so 4 galleys are recorded although 1
// was held.
TEST(CountryLosses, CountsDropByWholeUnitsAndRecordsKeepFractions) {
  CCountry country;
  country.unitCounts[kInfantry] = 10;
  country.unitCounts[kGalleys] = 1;
  country.LoseInfantry(3.7f, kLossCombat);
  country.LoseInfantry(0.5f, kLossAttrition);
  country.LoseGalleys(4.0f, kLossDisband);
  country.LoseCavalry(1.0f, 7);  // no such cause: counted, not recorded
  EXPECT_EQ(country.unitCounts[kInfantry], 7);
  EXPECT_EQ(country.unitCounts[kGalleys], 0);
  EXPECT_EQ(country.unitCounts[kCavalry], 0);
  EXPECT_FLOAT_EQ(country.Losses(kLossCombat, kInfantry), 3.7f);
  EXPECT_FLOAT_EQ(country.Losses(kLossAttrition, kInfantry), 0.5f);
  EXPECT_FLOAT_EQ(country.Losses(kLossDisband, kGalleys), 4.0f);
  // Reading an unknown cause gives 0, just as recording under it is ignored.
  EXPECT_FLOAT_EQ(country.Losses(7, kCavalry), 0.0f);
}

// Duplicates are kept and a removal takes out one entry: 4, 4, 9 becomes 4, 9. Removing the absent
// 12 changes nothing.
TEST(CountryLists, ValueListAddsAndRemovesOne) {
  CCountry country;
  country.AddToValueList(4);
  country.AddToValueList(4);
  country.AddToValueList(9);
  country.RemoveFromValueList(4);
  country.RemoveFromValueList(12);
  EXPECT_EQ(country.valueList, (std::vector<i32>{4, 9}));
}

}  // namespace
}  // namespace qz::test

// Money, loans and buildings over the sample world: the loan messages,
// extensions and defaults, hostile money and loan events, city rights and
// inflation, gifts, the cancellation filter and the trade-policy toggle.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/events/CoreEvents.h"
#include "core/events/EventClasses.h"
#include "core/events/EventHeap.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdHolders.h"
#include "core/objects/IdSpace.h"
#include "country/PostedMessages.h"
#include "country/RequestWorldTest.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/EconomyHooks.h"
#include "country/economy/Ledger.h"
#include "country/economy/Loan.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/requests/RequestBodies.h"
#include "world/settlements/City.h"
#include "world/settlements/Construction.h"
#include "world/settlements/SettlementEvents.h"

namespace qz::test {
namespace {

std::vector<u32> gMoneyMessages;

class MoneyBuildingHandlers : public RequestWorldTest {
 protected:
  void SetUp() override {
    RequestWorldTest::SetUp();
    InitIdSpace(kNullId);  // loans and constructions are found by their ids
    gMoneyMessages.clear();
    GetEconomyHooks().postGameMessage = [](u32 type, u32, u32, const char*, const char*) {
      gMoneyMessages.push_back(type);
    };
  }
  void TearDown() override {
    GetEconomyHooks().postGameMessage = nullptr;
    SetControllerType(5, kControllerComputer);
    RequestWorldTest::TearDown();
    ReleaseIdSpace();
  }
  static std::unique_ptr<CLoanEvent> TakeLoan(u32 borrower, const CObjectId& id, const CObjectId& lender, f32 amount,
                                              u32 interest) {
    auto event = std::make_unique<CLoanEvent>(CQZEVT_EXEC_GETLOAN, CountryId(borrower), lender, amount, interest,
                                              CGameDate(0, 0, 1605), 0);
    event->Body().loan = id;
    return event;
  }
  static std::unique_ptr<CPayloadEvent<CObjectOrderBody>> LoanOrder(u32 type, u32 borrower, const CObjectId& id) {
    auto event = std::make_unique<CPayloadEvent<CObjectOrderBody>>(type, CountryId(borrower));
    event->Body().object = id;
    return event;
  }
  static std::vector<const CLoan*> Loans(const CCountry& c) {
    std::vector<const CLoan*> out;
    for (CListCell* cell = c.loans.GetFirst(); cell; cell = cell->next) {
      if (!cell->removed) out.push_back(static_cast<const CLoan*>(static_cast<CNamedObject*>(cell->value)));
    }
    return out;
  }
};

TEST_F(MoneyBuildingHandlers, ABankLoanTellsAutoloanWhenTheTreasuryStaysEmpty) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  SetControllerType(5, kControllerLocalHuman);
  spain->treasury = -500.0f;
  auto automatic = TakeLoan(5, NewObjectId(), kBankId, 200.0f, 5);
  EXPECT_EQ(spain->HandleEvent(*automatic), 3);
  EXPECT_FLOAT_EQ(spain->treasury, -300.0f);
  EXPECT_FLOAT_EQ(spain->inflation, 0.01f);
  spain->treasury = 0.0f;
  auto manual = TakeLoan(5, NewObjectId(), kBankId, 200.0f, 5);
  spain->HandleEvent(*manual);
  EXPECT_EQ(gMoneyMessages, (std::vector<u32>{12, 13}));  // "AUTOLOAN", then "MANULOAN"
  ASSERT_EQ(Loans(*spain).size(), 2u);
  EXPECT_EQ(Loans(*spain)[0]->amount, 200);
}

TEST_F(MoneyBuildingHandlers, AHostileLoanMakesNoLoan) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  const CObjectId taken = NewObjectId();
  auto first = TakeLoan(5, taken, kBankId, 100.0f, 5);
  spain->HandleEvent(*first);
  const f32 treasury = spain->treasury;
  struct Hostile {
    CObjectId id;
    CObjectId lender;
    f32 amount;
  };
  const Hostile hostile[] = {
      {NewObjectId(), CObjectId{IdKind::kCountry, 77}, 100.0f},  // no such lender
      {taken, kBankId, 100.0f},                                  // an id already registered
      {NewObjectId(), kBankId, std::numeric_limits<f32>::quiet_NaN()},
      {NewObjectId(), kBankId, -50.0f},
  };
  for (const Hostile& h : hostile) {
    auto event = TakeLoan(5, h.id, h.lender, h.amount, 5);
    EXPECT_EQ(spain->HandleEvent(*event), 3);
  }
  EXPECT_EQ(Loans(*spain).size(), 1u);
  EXPECT_FLOAT_EQ(spain->treasury, treasury);
}

TEST_F(MoneyBuildingHandlers, AnExtensionRaisesEveryBankLoanByThree) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  CreateCountry(6);
  const CObjectId a = NewObjectId();
  const CObjectId b = NewObjectId();
  const CObjectId c = NewObjectId();
  auto la = TakeLoan(5, a, kBankId, 100.0f, 5);
  auto lb = TakeLoan(5, b, kBankId, 100.0f, 6);
  auto lc = TakeLoan(5, c, CountryId(6), 100.0f, 4);
  spain->HandleEvent(*la);
  spain->HandleEvent(*lb);
  spain->HandleEvent(*lc);
  auto extend = LoanOrder(CQZEVT_EXEC_EXTENDLOAN, 5, a);
  spain->HandleEvent(*extend);
  const auto loans = Loans(*spain);
  ASSERT_EQ(loans.size(), 3u);
  EXPECT_EQ(loans[0]->interest, 8u);
  EXPECT_EQ(loans[1]->interest, 9u);
  EXPECT_EQ(loans[2]->interest, 4u) << "a country's loan keeps its interest";
  EXPECT_EQ(loans[0]->expiryDate, CGameDate(0, 0, 1610));
}

TEST_F(MoneyBuildingHandlers, ADefaultCostsTwentyFiveBothWaysAndAVanishedLenderNothing) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  CCountry* genoa = CreateCountry(6);
  const CObjectId owed = NewObjectId();
  auto loan = TakeLoan(5, owed, CountryId(6), 300.0f, 5);
  spain->HandleEvent(*loan);
  spain->SetStability(1);
  auto cancel = LoanOrder(CQZEVT_EXEC_CANCELLOAN, 5, owed);
  EXPECT_EQ(spain->HandleEvent(*cancel), 3);
  EXPECT_TRUE(Loans(*spain).empty());
  EXPECT_EQ(spain->cancelledLoans, 1);
  EXPECT_EQ(spain->GetStability(), 0.0);
  EXPECT_FLOAT_EQ(spain->relations->At(6)->GetValue(), -25.0f);
  EXPECT_FLOAT_EQ(genoa->relations->At(5)->GetValue(), -25.0f);

  // The lender is gone: the loan still ends, nobody is paid.
  const CObjectId orphan = NewObjectId();
  auto second = TakeLoan(5, orphan, CountryId(6), 300.0f, 5);
  spain->HandleEvent(*second);
  const f32 lenderTreasury = genoa->treasury;
  ClearCountrySlot(6);
  auto pay = LoanOrder(CQZEVT_EXEC_PAYLOAN, 5, orphan);
  EXPECT_EQ(spain->HandleEvent(*pay), 3);
  EXPECT_TRUE(Loans(*spain).empty());
  EXPECT_FLOAT_EQ(genoa->treasury, lenderTreasury) << "nobody is credited";
}

TEST_F(MoneyBuildingHandlers, MoneyEventsOutsideTheLedgerChangeNothing) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  spain->treasury = 100.0f;
  struct Case {
    u32 type;
    f32 amount;
    u32 category;
    f32 treasury;
  };
  const Case cases[] = {
      {CQZEVT_GAINMONEY, 50.0f, 6, 150.0f},
      {CQZEVT_GAINMONEY, 50.0f, kIncomeCategories, 150.0f},
      {CQZEVT_LOSEMONEY, 25.0f, 7, 125.0f},
      {CQZEVT_LOSEMONEY, 25.0f, 99, 125.0f},
      {CQZEVT_LOSEMONEY, std::numeric_limits<f32>::infinity(), 7, 125.0f},
      {CQZEVT_INFLATION, std::numeric_limits<f32>::quiet_NaN(), 0, 125.0f},
  };
  for (const Case& c : cases) {
    CPayloadEvent<CMoneyBody> event(c.type, CountryId(5));
    event.Body().amount = c.amount;
    event.Body().category = c.category;
    EXPECT_EQ(spain->HandleEvent(event), 3);
    EXPECT_FLOAT_EQ(spain->treasury, c.treasury) << c.type << " " << c.category;
  }
  EXPECT_FLOAT_EQ(spain->inflation, 0.0f);
}

// A boost's amount arrives in a packet: one that no treasury holds changes
// nothing, where its research points would not fit a number.
TEST_F(MoneyBuildingHandlers, ABoostOfMoreThanAnyTreasuryChangesNothing) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  ASSERT_NE(spain->technology, nullptr);
  spain->treasury = 1000.0f;
  const auto boost = [&](f32 amount) {
    CPayloadEvent<CBoostBody> event(CQZEVT_EXEC_BOOST_INVESTMENT, CountryId(5));
    event.Body().amount = amount;
    event.Body().track = 3;
    return spain->HandleEvent(event);
  };
  const i32 points = spain->GetLandTechPoints();
  for (const f32 amount : {-1.0e30f, 1.0e30f, 4.3e9f}) {
    EXPECT_EQ(boost(amount), 3);
    EXPECT_FLOAT_EQ(spain->treasury, 1000.0f) << amount;
    EXPECT_EQ(spain->GetLandTechPoints(), points) << amount;
  }
  // A boost a treasury can pay is paid.
  EXPECT_EQ(boost(200.0f), 3);
  EXPECT_FLOAT_EQ(spain->treasury, 800.0f);
}

std::vector<std::string> gMoneyNotices;

// The whole part of the treasury is compared; a difference opens a notice
// that stays 666 seconds.
TEST_F(MoneyBuildingHandlers, TheMoneyCheckShowsAMismatchOnly) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  spain->treasury = 100.7f;
  gMoneyNotices.clear();
  GetEconomyHooks().showTextBox = [](const char* text, i32 lifetime) {
    gMoneyNotices.push_back(text);
    EXPECT_EQ(lifetime, 666);
  };
  for (u32 seen : {100u, 99u}) {
    CPayloadEvent<CSimpleBody> check(CQZEVT_CHECK_ECO_DATA, CountryId(5));
    check.Body().value = seen;
    EXPECT_EQ(spain->HandleEvent(check), 3);
  }
  GetEconomyHooks().showTextBox = nullptr;
  ASSERT_EQ(gMoneyNotices.size(), 1u);
  EXPECT_EQ(gMoneyNotices[0], std::string(spain->GetName()) + " has a potential money mismatch\n");
}

TEST_F(MoneyBuildingHandlers, CityRightsCostFiftyFiveAndLowerInflation) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  PlaceCity(200, spain, 6000.0f);
  struct Case {
    f32 inflation;
    f32 cost;
    f32 after;
  };
  for (const Case& c : {Case{0.1f, 55.0f, 0.09f}, Case{0.005f, 50.0f, 0.0f}}) {
    GetScheduler().Clear();
    spain->inflation = c.inflation;
    spain->treasury = 1000.0f;
    CPayloadEvent<CImprovementRequestBody> start(CQZEVT_EXEC_START_BUILD_IMPROVEMENT, CountryId(5));
    start.Body().province = 200;
    start.Body().kind = 3;
    start.Body().object = NewObjectId();
    start.Body().country = 5;
    spain->HandleEvent(start);
    EXPECT_FLOAT_EQ(spain->treasury, 1000.0f - c.cost);
    bool finishesInAMonth = false;
    GetScheduler().ForEachEvent([&](CQZEvent& event) {
      finishesInAMonth = finishesInAMonth || (event.GetType() == CQZEVT_FINISH_BUILD_IMPROVEMENT &&
                                              event.GetBody()->due == CGameDate(0, 1, 1600));
    });
    EXPECT_TRUE(finishesInAMonth);
    CPayloadEvent<CImprovementBody> finish(CQZEVT_FINISH_BUILD_IMPROVEMENT, CountryId(5));
    finish.Body().province = 200;
    finish.Body().improvement = 3;
    spain->HandleEvent(finish);
    EXPECT_TRUE(GetProvince(200).HasCityRights());
    EXPECT_NEAR(spain->inflation, c.after, 1e-6);
  }
}

// A loaded game queues an improvement's completion again from its city, with
// the province and the improvement alone; the game that started the work
// queues the same bytes, so the saved order of the queue fits the loaded one.
TEST_F(MoneyBuildingHandlers, AnImprovementsCompletionIsQueuedAsALoadedCityQueuesIt) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  PlaceCity(200, spain, 6000.0f);
  GetScheduler().Clear();
  spain->treasury = 1000.0f;
  CPayloadEvent<CImprovementRequestBody> start(CQZEVT_EXEC_START_BUILD_IMPROVEMENT, CountryId(5));
  start.Body().province = 200;
  start.Body().kind = 3;
  start.Body().object = NewObjectId();
  start.Body().country = 5;
  spain->HandleEvent(start);
  CPayloadEvent<CImprovementBody> again(CQZEVT_FINISH_BUILD_IMPROVEMENT, CountryId(5));
  again.Body().province = 200;
  again.Body().improvement = 3;
  again.GetBody()->due = CGameDate(0, 1, 1600);  // a month after the start
  u32 finishes = 0;
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    if (event.GetType() != CQZEVT_FINISH_BUILD_IMPROVEMENT) return;
    ++finishes;
    EXPECT_EQ(event.GetSize(), sizeof(CImprovementBody));
    EXPECT_EQ(EventFingerprint(event), EventFingerprint(again));
  });
  EXPECT_EQ(finishes, 1u);
  GetScheduler().Clear();
}

TEST_F(MoneyBuildingHandlers, AGiftRaisesRelationsByItsShareOfLastMonthsIncome) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  CCountry* france = CreateCountry(2);
  struct Case {
    f32 income;
    f32 rise;
  };
  for (const Case& c : {Case{20.0f, 2.0f}, Case{200.0f, 0.5f}}) {
    spain->ledger = std::make_unique<CLedger>();
    spain->ledger->AddIncome(0, c.income);
    spain->ledger->EndMonth();
    spain->relations->At(2)->SetValue(0.0f);
    CPayloadEvent<CMoneyBody> gift(CQZEVT_SENDGIFT, CountryId(5));
    gift.Body().amount = 100.0f;
    gift.Body().category = 2;
    spain->HandleEvent(gift);
    EXPECT_FLOAT_EQ(spain->relations->At(2)->GetValue(), c.rise);
    EXPECT_FLOAT_EQ(france->relations->At(5)->GetValue(), c.rise);
  }
}

TEST_F(MoneyBuildingHandlers, CancellingAColonyDropsItsPendingSendOnly) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  Use(300);
  Use(301);
  const CObjectId colony = NewObjectId();
  spain->ScheduleConstructionEnd(CConstruction::kColony, 300, CGameDate(0, 5, 1600), 1, 0, 0, colony);
  for (u32 province : {300u, 301u}) {
    auto send = std::make_unique<CSendColonistEvent>(CQZEVT_SEND_COLONIST, CountryId(5), 1, province, 0, 0);
    PostEventAt(std::move(send), CGameDate(0, 4, 1600));
  }
  CPayloadEvent<CObjectOrderBody> cancel(CQZEVT_CANCEL_CONSTRUCTION, CountryId(5));
  cancel.Body().object = colony;
  EXPECT_EQ(spain->HandleEvent(cancel), 3);
  // The send to the colony's province and the colony's dated expiry leave
  // the queue (a game saved and loaded would not hold them); the other
  // send stays as it was.
  std::vector<std::pair<u32, bool>> sends;
  u32 expiries = 0;
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    if (event.GetType() == CQZEVT_EXPIRE_CONSTRUCTION) ++expiries;
    if (event.GetType() != CQZEVT_SEND_COLONIST) return;
    const auto* body = BodyOf<CSendColonistBody>(event);
    sends.emplace_back(body->b, event.GetBody()->receiver.IsNull());
  });
  EXPECT_EQ(sends, (std::vector<std::pair<u32, bool>>{{301u, false}}));
  EXPECT_EQ(expiries, 0u);

  // An army's construction runs no filter: a trader pending there stays.
  const CObjectId army = NewObjectId();
  spain->ScheduleConstructionEnd(CConstruction::kArmy, 301, CGameDate(0, 5, 1600), 1, 0, 0, army);
  PostEventAt(std::make_unique<CSendColonistEvent>(CQZEVT_SEND_TRADER, CountryId(5), 1, 301, 0, 0),
              CGameDate(0, 4, 1600));
  cancel.Body().object = army;
  spain->HandleEvent(cancel);
  u32 tradersKept = 0;
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    if (event.GetType() == CQZEVT_SEND_TRADER && !event.GetBody()->receiver.IsNull()) ++tradersKept;
  });
  EXPECT_EQ(tradersKept, 1u);
}

TEST_F(MoneyBuildingHandlers, TwoTradeRestrictionsLeaveTheFlagAndOddFacilitiesNothing) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  CPlainEvent toggle(CQZEVT_TRADE_RESTRICTIONS, CountryId(5));
  spain->HandleEvent(toggle);
  EXPECT_EQ(spain->refusesTradeWithAll, 1);
  spain->HandleEvent(toggle);
  EXPECT_EQ(spain->refusesTradeWithAll, 0);

  PlaceCity(200, spain, 6000.0f);
  spain->treasury = 500.0f;
  for (u32 kind : {0u, 6u, 99u}) {
    CPayloadEvent<CBuildFacilityBody> build(CQZEVT_EXEC_BUILD_FACILITY, CountryId(5));
    build.Body().province = 200;
    build.Body().price = 100.0f;
    build.Body().kind = kind;
    spain->HandleEvent(build);
  }
  EXPECT_FLOAT_EQ(spain->treasury, 500.0f);
  EXPECT_EQ(GetProvince(200).city->facilityUnderConstruction, 0u);
}

// A lender's answer reaches the local player who offered the loan, naming
// the lender twice, with its capital to go to; another country's answer, or
// one from a country that does not exist, reaches nobody.
TEST_F(MoneyBuildingHandlers, ALoanAnswerNamesTheLenderAndGoesToItsCapital) {
  CCountry* spain = CreateCountry(5);
  CCountry* england = CreateCountry(1);
  CreateCountry(2);
  england->capital = 236;
  SetControllerType(5, kControllerLocalHuman);
  PostedMessages posted;
  for (u32 type : {CQZEVT_ACCEPTLOANMSG, CQZEVT_DECLINELOANMSG}) {
    CPayloadEvent<CTwoWordBody> answer(type, CountryId(5));
    answer.Body().first = 1;
    EXPECT_EQ(spain->HandleEvent(answer), 3);
    answer.Body().first = 77;
    spain->HandleEvent(answer);
    CPayloadEvent<CTwoWordBody> elsewhere(type, CountryId(2));
    elsewhere.Body().first = 1;
    GetCountry(2)->HandleEvent(elsewhere);
  }
  ASSERT_EQ(posted.All().size(), 2u);
  const u32 types[] = {48, 49};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(posted.All()[i].type, types[i]);
    EXPECT_EQ(posted.All()[i].country, 5);
    EXPECT_EQ(posted.All()[i].texts, (std::vector<std::string>{england->GetName(), england->GetName()}));
    EXPECT_EQ(posted.All()[i].province, 236);
  }
}

}  // namespace
}  // namespace qz::test

// The host's economic executor: a boost only when the country may make it,
// loans under the host's ids and terms, and requests that name no country
// or no loan, or carry values out of range, dropped before anything moves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "actions/executors/CountryRequestExecutor.h"
#include "core/events/EventClasses.h"
#include "core/events/EventSizes.h"
#include "core/events/EventTypes.h"
#include "core/objects/IdSpace.h"
#include "core/packets/Packet.h"
#include "core/packets/PacketLoopback.h"
#include "country/RequestWorldTest.h"
#include "country/economy/Loan.h"
#include "country/economy/TechBase.h"
#include "country/requests/RequestBodies.h"
#include "game/HostRequestDispatcher.h"

namespace qz::test {
namespace {

class CountryRequestExecutorTest : public RequestWorldTest {
 public:
  void SetUp() override {
    RequestWorldTest::SetUp();
    InitIdSpace(kNullId);
    france_ = CreateCountry(2);
    france_->treasury = 1000.0f;
    pair_.Install();
    hostHere = true;
    GetRouterHooks().isHost = [] { return hostHere; };
    CreateHostRequestDispatcher();
    GetHostManagerHooks().countryRequests = &OfferToCountryRequestExecutor;
    CreateCountryRequestExecutor();
  }
  void TearDown() override {
    DestroyCountryRequestExecutor();
    GetHostManagerHooks().countryRequests = nullptr;
    DeleteHostRequestDispatcher();
    GetRouterHooks().isHost = nullptr;
    RequestWorldTest::TearDown();
  }

  // The types of what went out to the other machines since the last look.
  std::vector<u32> SentTypes() {
    GetScheduler().SendOutgoingPackets();
    std::vector<u32> types;
    for (const auto& message : pair_.Remote().Inbox()) types.push_back(LoadU32(message.data(), kPacketHeaderSize));
    sent_.assign(pair_.Remote().Inbox().begin(), pair_.Remote().Inbox().end());
    pair_.Remote().ClearInbox();
    return types;
  }

  static void Execute(std::unique_ptr<CQZEvent> event) {
    CountryRequestExecutor()->ExecuteCountryRequest(*event);
  }

  static std::unique_ptr<CPayloadEvent<CBoostBody>> BoostRequest(u32 country, u32 index) {
    auto event = std::make_unique<CPayloadEvent<CBoostBody>>(CQZEVT_REQ_BOOST_INVESTMENT, CCountryRequestExecutor::kId);
    event->Body().amount = 200.0f;
    event->Body().track = index;
    event->Body().country = country;
    return event;
  }

  static inline bool hostHere = true;
  CCountry* france_ = nullptr;
  CLoopbackPair pair_;
  std::vector<std::vector<u8>> sent_;
};

TEST_F(CountryRequestExecutorTest, AStabilityBoostNeedsTheMoneyAndTheDate) {
  ASSERT_TRUE(loaded_);
  struct Case {
    const char* what;
    f32 treasury;
    bool waiting;
    std::vector<u32> sent;
  };
  const Case cases[] = {
      {"150 in money: nothing", 150.0f, false, {}},
      {"250 and the date reached: the boost for everybody", 250.0f, false, {CQZEVT_EXEC_BOOST_INVESTMENT}},
      {"250 but the date not reached: nothing", 250.0f, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    france_->treasury = c.treasury;
    france_->technology->Stability() = CStability();
    if (c.waiting) france_->technology->Stability().StartBoostWait();
    Execute(BoostRequest(2, 2));
    EXPECT_EQ(SentTypes(), c.sent);
  }
}

TEST_F(CountryRequestExecutorTest, OutOfRangeRequestsAreDropped) {
  ASSERT_TRUE(loaded_);
  france_->treasury = 5000.0f;
  // Countries outside the table or not there.
  Execute(BoostRequest(99, 2));
  Execute(BoostRequest(3, 2));
  auto religion = std::make_unique<CPayloadEvent<CTwoWordBody>>(CQZEVT_REQ_CHANGE_RELIGION, CCountryRequestExecutor::kId);
  religion->Body().first = 2;
  religion->Body().second = 8;
  Execute(std::move(religion));
  const f32 badShares[] = {-0.1f, NAN, INFINITY};
  for (f32 bad : badShares) {
    auto sliders = std::make_unique<CPayloadEvent<CInvestmentBody>>(CQZEVT_REQUEST_INVESTMENT_CHANGE,
                                                                   CCountryRequestExecutor::kId);
    sliders->Body().country = 2;
    sliders->Body().shares[3] = bad;
    Execute(std::move(sliders));
  }
  EXPECT_EQ(SentTypes(), std::vector<u32>{});
  // The same faith request within range goes out.
  auto faith = std::make_unique<CPayloadEvent<CTwoWordBody>>(CQZEVT_REQ_CHANGE_RELIGION, CCountryRequestExecutor::kId);
  faith->Body().first = 2;
  faith->Body().second = 7;
  Execute(std::move(faith));
  EXPECT_EQ(SentTypes(), std::vector<u32>{CQZEVT_EXEC_CHANGE_RELIGION});
}

// Only the five tracks 0 to 4 are judged; a boost of any other index goes
// out as it came, and the country's handler takes no money for it.
TEST_F(CountryRequestExecutorTest, ABoostPastTheFiveTracksIsNotJudged) {
  ASSERT_TRUE(loaded_);
  france_->treasury = 150.0f;
  Execute(BoostRequest(2, 4));
  EXPECT_EQ(SentTypes(), std::vector<u32>{});
  Execute(BoostRequest(2, 5));
  EXPECT_EQ(SentTypes(), std::vector<u32>{CQZEVT_EXEC_BOOST_INVESTMENT});
  EXPECT_EQ(france_->treasury, 150.0f);
}

TEST_F(CountryRequestExecutorTest, LoanAnswersNeedALoanOfTheBorrower) {
  ASSERT_TRUE(loaded_);
  // An id of nothing, and the id of an object that is no loan (a country's
  // own address is no object at all; a fresh id names nothing).
  for (u32 type : {CQZEVT_REQ_CANCELLOAN, CQZEVT_REQ_PAYLOAN, CQZEVT_REQ_EXTENDLOAN}) {
    auto request = std::make_unique<CLoanEvent>(type, CCountryRequestExecutor::kId, kBankId, 100.0f, 5,
                                                CurrentGameDate(), 2);
    request->Body().loan = NewObjectId();
    Execute(std::move(request));
  }
  EXPECT_EQ(SentTypes(), std::vector<u32>{});
}

TEST_F(CountryRequestExecutorTest, BadLoanRequestsAreDropped) {
  ASSERT_TRUE(loaded_);
  struct Case {
    const char* what;
    CObjectId lender;
    f32 amount;
  };
  const Case cases[] = {
      {"a lender that is nobody", CountryId(5), 100.0f},
      {"a lender of no kind of country", CObjectId{IdKind::kHostManager, 12}, 100.0f},
      {"no amount", kBankId, 0.0f},
      {"a negative amount", kBankId, -10.0f},
      {"an amount that is no number", kBankId, NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Execute(std::make_unique<CLoanEvent>(CQZEVT_REQ_GETLOAN, CCountryRequestExecutor::kId, c.lender, c.amount, 5,
                                         CurrentGameDate(), 2));
    EXPECT_EQ(SentTypes(), std::vector<u32>{});
  }
}

TEST_F(CountryRequestExecutorTest, ALoanHasTheHostsNewIdOnEveryMachine) {
  ASSERT_TRUE(loaded_);
  const f32 before = france_->treasury;
  france_->RequestLoan();
  ASSERT_EQ(SentTypes(), std::vector<u32>{CQZEVT_EXEC_GETLOAN});
  ASSERT_EQ(france_->loans.GetCount(), 1u);
  auto* loan = static_cast<CLoan*>(static_cast<CNamedObject*>(france_->loans.GetFirst()->value));
  const CObjectId id = loan->IdHolder().GetId();
  EXPECT_FALSE(id.IsNull());
  const i32 amount = loan->amount;
  EXPECT_GT(france_->treasury, before);

  // A client that receives the host's event makes the same loan.
  const std::vector<u8> message = sent_.front();
  france_->loans.DeleteAll();
  france_->treasury = before;
  hostHere = false;
  pair_.Remote().Send(message);
  EXPECT_EQ(pair_.Local().ReceiveAll(), 1u);
  GetScheduler().RouteAllDue();
  const CLoan* replayed = france_->GetLoanById(id);
  ASSERT_NE(replayed, nullptr);
  EXPECT_EQ(replayed->amount, amount);
  hostHere = true;

  // Now that the loan exists, paying it goes out with the host's terms.
  auto pay = std::make_unique<CLoanEvent>(CQZEVT_REQ_PAYLOAN, CCountryRequestExecutor::kId, CountryId(9), 1.0f, 99,
                                          CurrentGameDate(), 2);
  pay->Body().loan = id;
  Execute(std::move(pay));
  ASSERT_EQ(SentTypes(), std::vector<u32>{CQZEVT_EXEC_PAYLOAN});
  EXPECT_EQ(france_->GetLoanById(id), nullptr);
}

}  // namespace
}  // namespace qz::test

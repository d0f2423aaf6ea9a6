// The computer country: what it hands its King, how it repays its loans,
// its religion policy, its province limits and its mission points.
#include <gtest/gtest.h>

#include <vector>

#include "KingSupport.h"
#include "core/events/EventClasses.h"
#include "core/objects/IdSpace.h"
#include "country/economy/Loan.h"
#include "country/month/CountryEvents.h"
#include "country/object/TagTable.h"
#include "country/requests/RequestBodies.h"
#include "world/provinces/ProvinceServices.h"

namespace qz::test {
namespace {

// What the host is asked: each request's type and its second word.
struct HostRecorder : CNamedObject {
  int HandleEvent(CQZEvent& event) override {
    const auto* words = BodyOf<CTwoWordBody>(event);
    // An event without a two-word body is still recorded, with 0 as its second word.
    requests.emplace_back(event.GetType(), words ? words->second : 0u);
    return 3;
  }
  std::vector<std::pair<u32, u32>> requests;
};

// A static slot, because the dispatcher hook captures nothing and must still find the recorder of
// the running test.
HostRecorder*& Recorder() {
  static HostRecorder* recorder = nullptr;
  return recorder;
}

std::array<bool, 6>& Flags() {
  static std::array<bool, 6> flags{};
  return flags;
}

class AIPlayerTest : public KingFixture {
 protected:
  void SetUp() override {
    KingFixture::SetUp();
    Recorder() = &host_;
    GetIdSpaceHooks().hostDispatcher = [] { return static_cast<CIdHolder*>(&Holder()); };
    Flags() = {};
    // The range is checked before the array is read, so a flag outside 0 to 5 simply counts as not
    // set.
    GetProvinceServices().eventFlag = [](int flag) { return flag >= 0 && flag < 6 && Flags()[flag]; };
  }
  void TearDown() override {
    GetProvinceServices().eventFlag = nullptr;
    GetIdSpaceHooks().hostDispatcher = nullptr;
    Recorder() = nullptr;
    // The loans' ids leave the registry before the base fixture is taken down. The loans
    // themselves are not deleted here; they remain in their borrowers' lists.
    for (CLoan* loan : loans_) loan->IdHolder().Unregister();
    KingFixture::TearDown();
  }
  static CIdHolder& Holder() {
    static CIdHolder holder;
    holder.SetOwner(Recorder());
    return holder;
  }
  // The loan gets its id before anything refers to it, since the request to repay names the loan
  // by id and not by pointer.
  CLoan* LoanOf(CCountry* borrower, i32 amount) {
    auto* loan = new CLoan(CountryId(borrower->GetCountryId()));
    loan->IdHolder().SetId(NewObjectId());
    loan->amount = amount;
    borrower->loans.AddTail(loan);
    loans_.push_back(loan);
    return loan;
  }
  static std::unique_ptr<CLoanEvent> AskToRepay(CCountry* borrower, CLoan& loan) {
    auto ask = std::make_unique<CLoanEvent>(CQZEVT_ASKEXTENDLOAN, CountryId(borrower->GetCountryId()), kBankId,
                                            static_cast<f32>(loan.amount), 10, today, borrower->GetCountryId());
    // The constructor is given only the amount, so the loan's id has to be entered in the body
    // separately.
    ask->Body().loan = loan.IdHolder().GetId();
    return ask;
  }
  u32 Count(u32 type) const {
    u32 n = 0;
    for (const auto& request : host_.requests) n += request.first == type ? 1 : 0;
    return n;
  }

  HostRecorder host_;
  std::vector<CLoan*> loans_;
};

TEST_F(AIPlayerTest, AskedToRepay100With40ItReceives102AndAsksToPay) {
  england->treasury = 40.0f;
  CLoan* loan = LoanOf(england, 100);
  auto ask = AskToRepay(england, *loan);
  player->OnAskExtendLoan(*ask);
  // 40 in hand plus the 102 received makes 142. The loan is still unpaid, because paying is only a
  // request that waits in the scheduler.
  EXPECT_FLOAT_EQ(england->treasury, 142.0f);
  // Delivers the request to the recorder, which notes it and pays nothing.
  GetScheduler().RouteAllDue();
  EXPECT_EQ(Count(CQZEVT_REQ_PAYLOAN), 1u);
}

TEST_F(AIPlayerTest, ALoanItDoesNotOweMintsNothing) {
  // 40 would not cover the 500, so only the question of whose loan it is keeps the treasury
  // unchanged.
  england->treasury = 40.0f;
  CLoan* foreign = LoanOf(france, 500);
  // The request is addressed to England although the loan stands in France's list.
  auto ask = AskToRepay(england, *foreign);
  player->OnAskExtendLoan(*ask);
  GetScheduler().RouteAllDue();
  EXPECT_FLOAT_EQ(england->treasury, 40.0f);
  // Nor is a loan of another country's paid.
  EXPECT_EQ(Count(CQZEVT_REQ_PAYLOAN), 0u);
}

TEST_F(AIPlayerTest, WithEnoughInHandItOnlyAsksToPay) {
  england->treasury = 150.0f;
  CLoan* loan = LoanOf(england, 100);
  auto ask = AskToRepay(england, *loan);
  player->OnAskExtendLoan(*ask);
  GetScheduler().RouteAllDue();
  // 150 already covers the 100, so nothing is added.
  EXPECT_FLOAT_EQ(england->treasury, 150.0f);
  EXPECT_EQ(Count(CQZEVT_REQ_PAYLOAN), 1u);
}

// before and added go in; after is the stock that results, and handed is what reaches the king's
// pool.
struct StockCase {
  f32 before;
  f32 added;
  f32 after;
  f32 handed;
};

TEST_F(AIPlayerTest, WhatTheColonistsRiseByGoesToTheKing) {
  player->InitCountrySpecifics();
  // 5 + 3 stops at 6, so only the 1 actually gained is handed on. 1 - 2 stops at 0 and hands on
  // nothing. 2 + 1.5 stays below the limit and is handed on in full.
  const StockCase cases[] = {{5.0f, 3.0f, 6.0f, 1.0f}, {1.0f, -2.0f, 0.0f, 0.0f}, {2.0f, 1.5f, 3.5f, 1.5f}};
  for (const StockCase& c : cases) {
    england->colonists = c.before;
    // Empties the pool before each row, so that what it holds afterwards came from this row alone.
    king->SubColonistReserve(king->GetPool(ai_resource::kColonists));
    player->AddColonists(c.added);
    EXPECT_FLOAT_EQ(england->colonists, c.after) << c.before << " + " << c.added;
    EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kColonists), c.handed) << c.before << " + " << c.added;
  }
}

TEST_F(AIPlayerTest, MoneyFollowsIntoTheKingsPoolButNothingForNothing) {
  // Set before InitCountrySpecifics, so that the king's pool and the treasury both stand at 100
  // when the changes begin.
  england->treasury = 100.0f;
  player->InitCountrySpecifics();
  player->AddMoneyRaw(0.0f, 3);
  EXPECT_FLOAT_EQ(england->treasury, 100.0f);
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kMoney), 100.0f);
  player->AddMoneyRaw(50.0f, 3);
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kMoney), 150.0f);
  player->AddMoneyRaw(-30.0f, 4);
  EXPECT_FLOAT_EQ(england->treasury, 120.0f);
  // A loss is passed on like a gain: 150 - 30 leaves 120 in the pool as well as in the treasury.
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kMoney), 120.0f);
  // Category 0 leaves the pool alone.
  player->AddMoneyRaw(10.0f, 0);
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kMoney), 120.0f);
}

// One date with its circumstances. flag2 is the state of event flag 2, and changed is the date of
// the last change of religion.
struct ReligionCase {
  CGameDate today;
  bool flag2;
  CGameDate changed;
  u32 requested;  // kPagan: nothing
};

TEST_F(AIPlayerTest, EnglandTurnsProtestantIn1531AndReformedFrom1534) {
  // Dates read day, month, year, with day and month counted from 0. The last two rows differ by
  // one month: a change less than six years back blocks the next one, while exactly six years
  // allows it. Flag 2 moves the target from Protestant in 1531 to Reformed in 1534.
  const ReligionCase cases[] = {
      {{29, 11, 1530}, false, {}, kPagan},         {{0, 0, 1531}, false, {}, kProtestant},
      {{0, 0, 1533}, true, {}, kPagan},            {{0, 0, 1534}, true, {}, kReformed},
      {{0, 0, 1540}, false, {0, 1, 1534}, kPagan},  // changed 5 years 11 months back
      {{0, 0, 1540}, false, {0, 0, 1534}, kProtestant},
  };
  // Flag 1 stays set for all rows; only flag 2 varies.
  Flags()[1] = true;
  for (const ReligionCase& c : cases) {
    host_.requests.clear();
    today = c.today;
    Flags()[2] = c.flag2;
    // Set back for each row, so that every row starts from a Catholic country.
    england->religion.stateReligion = kCatholic;
    england->religionChangeDate = c.changed;
    player->ConsiderReligionChange();
    GetScheduler().RouteAllDue();
    const u32 asked = Count(CQZEVT_REQ_CHANGE_RELIGION) == 1 ? host_.requests.back().second : u32{kPagan};
    EXPECT_EQ(asked, c.requested) << c.today.year << " flag2 " << c.flag2;
  }
}

TEST_F(AIPlayerTest, ACountryAlreadyOfItsTargetOrOffTheTableKeepsItsReligion) {
  Flags()[1] = true;
  today = {0, 0, 1600};
  // With flag 2 unset England's target is Protestant, which it already is, so the year 1600 brings
  // no request.
  england->religion.stateReligion = kProtestant;
  player->ConsiderReligionChange();
  GetScheduler().RouteAllDue();
  EXPECT_EQ(Count(CQZEVT_REQ_CHANGE_RELIGION), 0u);
  // A tag that is not in the table gives an empty result, so the caller has to check before
  // reading a target.
  EXPECT_FALSE(ReligionTargetOf("FRA", false).has_value());
  ASSERT_TRUE(ReligionTargetOf("SWE", true).has_value());
  EXPECT_EQ(ReligionTargetOf("SWE", true)->religion, static_cast<u32>(kProtestant));
  EXPECT_EQ(ReligionTargetOf("SWE", true)->year, 1527);
}

TEST(AIPlayerRules, TheMonthsMissionChanceAndPoints) {
  EXPECT_EQ(MissionPointChance(true, 4, 4), 8);
  EXPECT_EQ(MissionPointChance(true, 0, 0), 2);
  EXPECT_EQ(MissionPointChance(true, 3, 1), 4);
  // The first argument overrides the others: the same 4 and 4 that give 8 above give 0 when it is
  // false.
  EXPECT_EQ(MissionPointChance(false, 4, 4), 0);
  EXPECT_EQ(MissionPoints(0), 30);
  EXPECT_EQ(MissionPoints(5), 50);
  EXPECT_EQ(MissionPoints(10), 2);
  // 11 and -1 lie just past either end of the range and earn nothing, while 0 and 10 still count.
  EXPECT_EQ(MissionPoints(11), 0);
  EXPECT_EQ(MissionPoints(-1), 0);
}

TEST_F(AIPlayerTest, CastileTargetsOnlyItsZoneAndAMuslimCountryOnlyItsContinents) {
  CCountry* castile = CreateCountry(TagToCountryId("SPA"));
  // Checked at once because the country is dereferenced below.
  ASSERT_NE(castile, nullptr);
  Use(10);
  Use(300);
  EXPECT_TRUE(ComputerMayTarget(*castile, 10));
  EXPECT_FALSE(ComputerMayTarget(*castile, 300));
  // Makes England the Muslim country of this test. The same province is then moved through four
  // continents, of which only 3 and 5 are allowed.
  england->religion.stateReligion = kSunni;
  for (const auto& [continent, allowed] : {std::pair{2, false}, {3, true}, {4, false}, {5, true}}) {
    GetProvince(300).continent = continent;
    EXPECT_EQ(ComputerMayTarget(*england, 300), allowed) << continent;
  }
  GetProvince(300).continent = 0;
}

TEST_F(AIPlayerTest, OnlyAUnitThatIsNowItsOwnGoesToTheKing) {
  player->InitCountrySpecifics();
  // Both armies belong to France at first, so each one has to change its owner before the king may
  // have it.
  CLandUnit* turning = Army(france, Use(12).provinceId, 1000);
  CLandUnit* gone = Army(france, Use(12).provinceId, 1000);
  gone->deleted = 1;  // the country's handler refuses it
  for (CUnit* unit : {static_cast<CUnit*>(turning), static_cast<CUnit*>(gone)}) {
    CObjectEvent switched(CQZEVT_SWITCH_ALLEGIANCE, CountryId(england->GetCountryId()));
    switched.SetObject(unit->GetId());
    player->OnSwitchAllegiance(switched);
  }
  EXPECT_TRUE(england->units.Contains(turning));
  // The king receives the army only after the country has really taken it in; for the refused one
  // neither its list nor its agent changes.
  EXPECT_EQ(turning->GetAgent(), king);
  EXPECT_FALSE(england->units.Contains(gone));
  EXPECT_EQ(gone->GetAgent(), nullptr);
  gone->deleted = 0;
}

// Gone over to a country whose computer player does not take it (as the
// rebels' does not), the unit leaves the plan of the country it served: a
// loaded game would not give it back.
TEST_F(AIPlayerTest, AUnitGoneOverLeavesThePlanOfTheCountryItServed) {
  TakingPlan* plan = NewPlan(5.0f);
  CLandUnit* army = Army(england, Use(12).provinceId, 1000);
  // A second army in the same plan shows that only the one that went over is removed.
  CLandUnit* staying = Army(england, Use(12).provinceId, 500);
  ASSERT_TRUE(plan->OfferArmy(*army));
  ASSERT_TRUE(plan->OfferArmy(*staying));
  ASSERT_EQ(army->GetAgent(), plan);
  CObjectEvent switched(CQZEVT_SWITCH_ALLEGIANCE, CountryId(france->GetCountryId()));
  switched.SetObject(army->GetId());
  // The qualified call runs the plain country's handler, without anything a computer player would
  // add, so the release from the old plan must happen there.
  france->CCountry::OnSwitchAllegiance(switched);

  EXPECT_EQ(army->GetOwner(), france);
  EXPECT_EQ(army->GetAgent(), nullptr);
  // The plan's list has to lose the army as well as the army its agent pointer; either one alone
  // would leave the two sides in disagreement.
  EXPECT_EQ(*plan->GetArmyList(), std::vector<CUnit*>{staying});
  EXPECT_EQ(staying->GetAgent(), plan);
}

}  // namespace
}  // namespace qz::test

// The leader manager: registration and scheduling, its requests, new
// leaders and monarchs, and the random leader names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/KeywordFormatTestSupport.h"
#include "core/base/GameRand.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdSpace.h"
#include "country/CountryTestSupport.h"
#include "country/PostedMessages.h"
#include "country/handlers/UnitLifeHooks.h"
#include "country/object/CountryTable.h"
#include "country/state/GlobalState.h"
#include "country/object/Country.h"
#include "country/rulers/LeaderTable.h"
#include "country/rulers/MonarchTable.h"
#include "military/MilitaryInstaller.h"
#include "military/leaders/LeaderEvents.h"
#include "military/leaders/LeaderManager.h"
#include "military/leaders/RandomLeaderNames.h"

namespace qz {
namespace {

// The clock of these tests: SetUp points the scheduler's date hook at it, so a test moves time by
// assigning a new date. Arguments run day, month, year, and months count from zero: "april day =
// 20" of 1509 is CGameDate(20, 3, 1509).
CGameDate g_today(0, 0, 1500);

// Gives each test an empty scheduler, a new id space, a leader manager and country 1, with the
// date back at 1500. The tests then watch two outlets of the scheduler: the dated queue through
// Posted and the packets to other machines through OutgoingTypes.
class LeaderManagerTest : public test::CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    GetScheduler().Clear();
    GetIdSpaceHooks().leader = nullptr;
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    g_today = CGameDate(0, 0, 1500);
    // The hook reads g_today at each call, so a date assigned in the middle of a test takes effect
    // at once.
    GetSchedulerHooks().currentDate = [] { return g_today; };
    InstallMilitaryArea();
    CreateLeaderManager();
    // The name lists are global and outlive the fixture. A name left by another test would break
    // the case where a created leader falls back on his country's name.
    FreeRandomLeaderNames();
    england_ = CreateCountry(1);
    // A fatal failure in SetUp makes googletest skip the test body, so the tests use england_
    // without checking it again.
    ASSERT_NE(england_, nullptr);
  }
  // Runs even when a test body stopped at a failed ASSERT. The date hook is dropped with the other
  // scheduler hooks, so later suites do not go on reading g_today.
  void TearDown() override {
    england_ = nullptr;
    DestroyLeaderManager();
    FreeRandomLeaderNames();
    GetScheduler().Clear();
    GetSchedulerHooks() = {};
    CountryTest::TearDown();
  }

  // The dated events the manager posted, earliest first.
  static std::vector<std::unique_ptr<CQZEvent>> Posted() {
    // Popping drains the queue, so a second call returns just what was posted in between. The
    // caller owns the events and may hand one back to the manager, as the replacement test does
    // with a death.
    std::vector<std::unique_ptr<CQZEvent>> events;
    while (auto event = GetScheduler().Pop()) events.push_back(std::move(event));
    return events;
  }
  // Unlike Posted this leaves the packets where they are. A test that checks several steps must
  // clear the scheduler between them, or the earlier packets are counted again.
  static std::vector<u32> OutgoingTypes() {
    std::vector<u32> types;
    for (const auto& packet : GetScheduler().OutgoingPackets()) types.push_back(packet->GetType());
    return types;
  }
  // Builds a leader of country 1 without registering him. Number 0 leaves his id unset. The test
  // keeps ownership while the manager works on a reference, so resetting the pointer is how a test
  // makes a leader vanish.
  static std::unique_ptr<CHistoricalLeader> Leader(u32 number, CGameDate start, CGameDate end) {
    auto leader = std::make_unique<CHistoricalLeader>();
    if (number) leader->IdHolder().SetId({IdKind::kLeader, number});
    leader->startDate = start;
    leader->endDate = end;
    leader->ownerId = 1;
    return leader;
  }

  // A plain pointer to the country made in SetUp; the fixture does not delete it, just drops it
  // before the base class tears down.
  CCountry* england_ = nullptr;
};

TEST_F(LeaderManagerTest, AFutureLeaderArrivesOnItsStartAndIsAskedToLeaveOnItsEnd) {
  auto leader = Leader(12, CGameDate(0, 3, 1510), CGameDate(5, 6, 1530));
  LeaderManager()->RegisterLeader(*leader);
  EXPECT_EQ(LeaderFromId({IdKind::kLeader, 12}), leader.get());
  // The start in 1510 lies after today's 1500, so registration posts an arrival and sets this
  // flag. A leader whose start has passed keeps it at 0.
  EXPECT_EQ(leader->arrivalScheduled, 1);
  const auto events = Posted();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]->GetType(), CQZEVT_ARRIVE_LEADER);
  EXPECT_EQ(events[0]->GetBody()->due, CGameDate(0, 3, 1510));
  EXPECT_EQ(BodyOf<CLeaderIdBody>(*events[0])->leader, CObjectId(6, 12));
  EXPECT_EQ(events[1]->GetType(), CQZEVT_REQUEST_REPLACEMENT_LEADER);
  EXPECT_EQ(events[1]->GetBody()->due, CGameDate(5, 6, 1530));
  // The request comes back to the manager itself, whose HandleEvent then decides whether the
  // leader is still there to be killed.
  EXPECT_EQ(events[1]->GetBody()->receiver, kLeaderManagerId);
  EXPECT_EQ(BodyOf<CReplacementLeaderBody>(*events[1])->country, 1u);
  EXPECT_TRUE(BodyOf<CReplacementLeaderBody>(*events[1])->unit.IsNull());
}

// A leader gone before he came (his country annexed) leaves no arrival or
// death in the queue: a loaded game, which never reads him, would not hold
// them, and the queue's layout would part from the saved one's.
TEST_F(LeaderManagerTest, ALeaderGoneForGoodTakesHisArrivalAndDeathFromTheQueue) {
  // The dates interleave: 14 arrives, 15 arrives, 14 ends, 15 ends. Taking out 15 removes the
  // second and fourth of four entries, and the two left must still pop in date order.
  auto stays = Leader(14, CGameDate(0, 3, 1510), CGameDate(5, 6, 1530));
  auto goes = Leader(15, CGameDate(0, 4, 1510), CGameDate(5, 7, 1530));
  LeaderManager()->RegisterLeader(*stays);
  LeaderManager()->RegisterLeader(*goes);
  ASSERT_EQ(GetScheduler().HeapCount(), 4u);
  // Destroying the object is all it takes: no call to the manager is made, yet the id slot and
  // both queued events must go.
  goes.reset();
  EXPECT_EQ(LeaderFromId({IdKind::kLeader, 15}), nullptr);
  const auto events = Posted();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(BodyOf<CLeaderIdBody>(*events[0])->leader, CObjectId(6, 14));
  EXPECT_EQ(BodyOf<CReplacementLeaderBody>(*events[1])->leader, CObjectId(6, 14));
}

TEST_F(LeaderManagerTest, ALeaderAlreadyActiveIsRegisteredWithoutArrival) {
  // The start in 1490 is already past and the end in 1520 still ahead, so of the usual pair of
  // events just the replacement request is posted.
  auto leader = Leader(13, CGameDate(0, 0, 1490), CGameDate(0, 0, 1520));
  SimRand().Seed(3);
  LeaderManager()->RegisterLeader(*leader);
  EXPECT_EQ(leader->arrivalScheduled, 0);
  EXPECT_EQ(leader->endDate, CGameDate(0, 0, 1520));  // only an arriving leader gets a death day
  const auto events = Posted();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->GetType(), CQZEVT_REQUEST_REPLACEMENT_LEADER);
}

TEST_F(LeaderManagerTest, AnArrivingLeaderWithAYearOnlyDeathDiesOnARandomDay) {
  auto leader = Leader(14, CGameDate(0, 0, 1510), CGameDate(0, 0, 1540));
  SimRand().Seed(11);
  // A second generator with the same seed foretells the draws. The order matters: the day comes
  // first (0 to 29), then the month (0 to 11). One more draw before them, or the two swapped,
  // would give another date.
  GameRand expected(11);
  const int day = expected.Next() % 30;
  const int month = expected.Next() % 12;
  LeaderManager()->RegisterLeader(*leader);
  EXPECT_EQ(leader->endDate, CGameDate(day, month, 1540));
}

TEST_F(LeaderManagerTest, DuplicateAndOutOfRangeNumbersAreNotRegistered) {
  test::TraceCapture traces;
  // All three are already active, so each would post exactly one event if accepted. The single
  // event counted below therefore proves that the two refused leaders were not scheduled either.
  auto first = Leader(20, CGameDate(0, 0, 1490), CGameDate(0, 0, 1520));
  auto second = Leader(20, CGameDate(0, 0, 1490), CGameDate(0, 0, 1520));
  auto beyond = Leader(5000, CGameDate(0, 0, 1490), CGameDate(0, 0, 1520));
  LeaderManager()->RegisterLeader(*first);
  LeaderManager()->RegisterLeader(*second);
  LeaderManager()->RegisterLeader(*beyond);
  EXPECT_EQ(LeaderFromId({IdKind::kLeader, 20}), first.get());
  EXPECT_EQ(LeaderFromId({IdKind::kLeader, 5000}), nullptr);
  EXPECT_TRUE(traces.Contains("leader number 20 is taken"));
  EXPECT_TRUE(traces.Contains("leader number 5000 is beyond"));
  EXPECT_EQ(Posted().size(), 1u);  // only the registered one is scheduled
  second.reset();                  // the duplicate leaves the slot to its owner
  EXPECT_EQ(LeaderFromId({IdKind::kLeader, 20}), first.get());
  first.reset();
  EXPECT_EQ(LeaderFromId({IdKind::kLeader, 20}), nullptr);
}

TEST_F(LeaderManagerTest, LeaderTableAndMonarchTableRegisterWithTheManager) {
  test::TextFile file(R"(historicalleader = { id = { type = 6 id = 40 } name = "Drake" category = explorer }
      historicalleader = { id = { type = 6 id = 41 } name = "Hawkins" category = admiral }
      historicalmonarch = { id = { type = 6 id = 42 } name = "Henry VIII"
          startdate = { year = 1509 month = april day = 20 } deathdate = { year = 1547 month = january day = 27 } }
      historicalmonarch = { id = { type = 6 id = 43 } name = "Edward VI"
          startdate = { year = 1547 month = january day = 27 } deathdate = { year = 1553 month = july day = 5 } } })");
  CStatementReader reader(file.Path(), "r");
  // The current object becomes the owner of the records read, so it has to be set before Read; the
  // owner check on Hawkins depends on it.
  reader.SetCurrentObject(england_);
  LeaderTable leaders;
  ASSERT_EQ(leaders.Read(reader), -2);  // stops at the first monarch
  EXPECT_STREQ(LeaderFromId({6, 41})->GetName(), "Hawkins");
  EXPECT_EQ(LeaderFromId({6, 41})->GetOwner(), england_);
  // Empties the queue so that the count of two further down covers the monarchs alone.
  GetScheduler().Clear();

  test::TextFile monarchs(R"(historicalmonarch = { id = { type = 6 id = 42 } name = "Henry VIII"
          startdate = { year = 1509 month = april day = 20 } deathdate = { year = 1547 month = january day = 27 } }
      historicalmonarch = { id = { type = 6 id = 43 } name = "Edward VI"
          startdate = { year = 1547 month = january day = 27 } deathdate = { year = 1553 month = july day = 5 } })");
  CStatementReader monarchReader(monarchs.Path(), "r");
  monarchReader.SetCurrentObject(england_);
  CMonarchTable table;
  ASSERT_EQ(table.ReadFile(monarchReader), 0);
  // What the id space holds is the leader inside the monarch's record, not a copy. MonarchOf goes
  // the other way, from that leader back to his record.
  EXPECT_EQ(LeaderFromId({6, 43}), &table.At(1)->Leader());
  EXPECT_EQ(MonarchOf(LeaderFromId({6, 42})), table.At(0));
  const auto events = Posted();
  // One activation for each monarch, sent to the country and not to the manager. Their death dates
  // post nothing at this point, unlike those of historical leaders.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]->GetType(), CQZEVT_ACTIVATE_MONARCH);
  EXPECT_EQ(events[0]->GetBody()->receiver, CountryId(1));
  EXPECT_EQ(events[0]->GetBody()->due, CGameDate(20, 3, 1509));
  EXPECT_EQ(BodyOf<CMonarchLeaderBody>(*events[0])->leaderNumber, 42u);
  EXPECT_EQ(BodyOf<CMonarchLeaderBody>(*events[1])->leaderNumber, 43u);
  EXPECT_EQ(table.At(0)->scheduled, 1);
  table.Clear();  // deleting a record empties its slot
  EXPECT_EQ(LeaderFromId({6, 42}), nullptr);
}

TEST_F(LeaderManagerTest, ReplacementRequestKillsTheLeaderEverywhereOnlyWhileItExists) {
  auto leader = Leader(50, CGameDate(0, 0, 1490), CGameDate(0, 0, 1520));
  LeaderManager()->RegisterLeader(*leader);
  auto death = Posted();
  ASSERT_EQ(death.size(), 1u);
  // Handling the request just sends the kill packet; the leader object lives on until the test
  // resets it. The same event can thus be handled again afterwards, when its id leads to nobody
  // and nothing may be sent.
  LeaderManager()->HandleEvent(*death[0]);
  EXPECT_EQ(OutgoingTypes(), std::vector<u32>{CQZEVT_KILL_LEADER});
  GetScheduler().Clear();
  leader.reset();
  LeaderManager()->HandleEvent(*death[0]);
  EXPECT_TRUE(OutgoingTypes().empty());
}

TEST_F(LeaderManagerTest, NewLeaderRequestsNeedAUnitWithoutALeader) {
  // Static, so the hook below can read it without a capture and the test can change the answer
  // between two identical requests.
  static bool hasLeader = true;
  GetLeaderUnitHooks().unitExists = [](const CObjectId& unit) { return unit == CObjectId(4712, 77); };
  GetLeaderUnitHooks().unitHasLeader = [](const CObjectId&) { return hasLeader; };
  CPayloadEvent<CNewLeaderBody> request(CQZEVT_REQUEST_NEW_LEADER, kLeaderManagerId);
  request.Body().country = 1;
  request.Body().unitKind = 4712;
  request.Body().unitNumber = 77;
  request.Body().category = -1;
  LeaderManager()->HandleEvent(request);
  EXPECT_TRUE(OutgoingTypes().empty());
  hasLeader = false;
  LeaderManager()->HandleEvent(request);
  // The order is part of the check: the packet that creates the leader goes out before the one
  // that activates him in his unit.
  EXPECT_EQ(OutgoingTypes(), (std::vector<u32>{CQZEVT_CREATE_LEADER, CQZEVT_ACTIVATE_LEADER}));
  GetScheduler().Clear();
  request.Body().country = 2;  // no such country: nothing is made
  LeaderManager()->HandleEvent(request);
  EXPECT_TRUE(OutgoingTypes().empty());
  GetLeaderUnitHooks() = {};
}

TEST_F(LeaderManagerTest, CreatedLeadersAreNamedFromTheGroupOrAfterTheirCountry) {
  EXPECT_EQ(LeaderManager()->CreateLeader(99, kNullId, 0), nullptr);
  EXPECT_EQ(LeaderManager()->CreateLeader(2, kNullId, 0), nullptr);  // no such country
  // Category -1 leaves the choice to the manager, which makes a general. The caller owns the
  // returned leader, hence the unique_ptr.
  std::unique_ptr<CLeader> unnamed(LeaderManager()->CreateLeader(1, kNullId, -1));
  ASSERT_NE(unnamed, nullptr);
  EXPECT_STREQ(unnamed->GetName(), england_->GetName());
  EXPECT_EQ(unnamed->category, leader_category::kGeneral);
  EXPECT_EQ(unnamed->GetOwner(), england_);
  EXPECT_EQ(unnamed->rank, 25);
  // Created leaders take ids of the run-time kind, apart from the kLeader kind that leaders read
  // from files carry.
  EXPECT_EQ(unnamed->GetId().kind, IdKind::kRunTimeBase);
  // Added after the first leader was made, so the same call now finds a name. With a single name
  // in the group, any draw gives "Howard".
  AddRandomLeaderName(1, "Howard");
  std::unique_ptr<CLeader> named(LeaderManager()->CreateLeader(1, kNullId, leader_category::kConquistador));
  EXPECT_STREQ(named->GetName(), "Howard");
  EXPECT_EQ(named->manoeuvre, 3);
  EXPECT_EQ(named->fire, 2);
}

// The host's manager alone makes leaders and sends them (a garrison's new
// commander among them): were their names drawn from the game's generator,
// the host's would part from every other machine's, and the next battle's
// dice with it.
TEST_F(LeaderManagerTest, LeadersAreDrawnFromThisMachinesOwnStream) {
  AddRandomLeaderName(1, "Howard");
  AddRandomLeaderName(1, "Drake");
  // Seeds the game's shared generator, whose state then reads 5. Finding 5 again after the
  // creation proves that nothing was drawn from it, while the local state must have moved away
  // from 9.
  SRand(5);
  LocalRand().Seed(9);
  std::unique_ptr<CLeader> leader(LeaderManager()->CreateLeader(1, kNullId, -1));
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(SimRand().State(), 5u);
  EXPECT_NE(LocalRand().State(), 9u);
}

TEST_F(LeaderManagerTest, MonarchReplacementOnlyForTheReigningMonarch) {
  auto ruler = std::make_unique<CGeneratedMonarch>();
  ruler->Leader().IdHolder().SetId({4712, 500});
  england_->monarch = std::move(ruler);
  CPayloadEvent<CMonarchLeaderBody> request(CQZEVT_REQUEST_REPLACEMENT_MONARCH, kLeaderManagerId);
  // Number 501 is not the reigning 500, so this stands for a request that outlived its ruler: the
  // monarch stays and no packet is sent.
  request.Body().leaderKind = 4712;
  request.Body().leaderNumber = 501;
  request.Body().country = 1;
  LeaderManager()->HandleEvent(request);
  EXPECT_EQ(england_->monarch->Leader().GetId(), CObjectId(4712, 500));
  EXPECT_TRUE(OutgoingTypes().empty());

  request.Body().leaderNumber = 500;
  // Moved away from the 1500 of SetUp, so the start date checked below must come from the current
  // day.
  g_today = CGameDate(3, 4, 1600);
  LeaderManager()->HandleEvent(request);
  const CMonarch& next = *england_->monarch;
  EXPECT_NE(next.Leader().GetId(), CObjectId(4712, 500));
  EXPECT_EQ(next.Leader().category, leader_category::kMonarch);
  EXPECT_EQ(next.mil, 7);
  EXPECT_EQ(next.Leader().startDate, g_today);
  EXPECT_EQ(OutgoingTypes(), std::vector<u32>{CQZEVT_CREATE_MONARCH});
  // The other machines learn the end the host set (a reign of whole years
  // from today), and the host's succession falls due on it.
  const CCreateMonarchEvent sent(*GetScheduler().OutgoingPackets()[0]);
  EXPECT_EQ(sent.Body().end, next.Leader().endDate);
  EXPECT_TRUE(next.Leader().endDate.IsAfter(g_today));
  const auto events = Posted();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->GetType(), CQZEVT_REQUEST_REPLACEMENT_MONARCH);
  EXPECT_EQ(events[0]->GetBody()->due, next.Leader().endDate);
  // The new request names the new monarch, so when it falls due it passes the same check against
  // the reigning ruler that 500 passed here.
  EXPECT_EQ(BodyOf<CMonarchLeaderBody>(*events[0])->leaderNumber, next.Leader().GetId().id);
}

// A ruler of the table crowned before a generated ruler's death day takes
// that ruler's queued succession away with him: no save would keep it.
TEST_F(LeaderManagerTest, ACrownedRulerOfTheTableDropsHisPredecessorsSuccession) {
  g_today = CGameDate(3, 4, 1600);
  CMonarch& generated = LeaderManager()->CreateMonarch(*england_);
  test::TextFile monarchs(R"(historicalmonarch = { id = { type = 6 id = 44 } name = "James I"
          startdate = { year = 1603 month = march day = 24 } deathdate = { year = 1625 month = march day = 27 } })");
  CStatementReader reader(monarchs.Path(), "r");
  reader.SetCurrentObject(england_);
  ASSERT_EQ(england_->monarchTable.ReadFile(reader), 0);
  // Copied before the crowning, which replaces the generated ruler. The count afterwards then
  // needs his number alone and not his object.
  const CObjectId predecessor = generated.Leader().GetId();
  auto succession = [predecessor] {
    int found = 0;
    // Walks the queue without popping, since Posted would remove the very entry under test. An
    // event counts as 1 when its type, its body and the leader number all match.
    GetScheduler().ForEachEvent([&](CQZEvent& e) {
      const auto* body = BodyOf<CMonarchLeaderBody>(e);
      found += e.GetType() == CQZEVT_REQUEST_REPLACEMENT_MONARCH && body && body->leaderNumber == predecessor.id;
    });
    return found;
  };
  ASSERT_EQ(succession(), 1);
  CPayloadEvent<CMonarchLeaderBody> crown(CQZEVT_ACTIVATE_MONARCH, CountryId(1));
  crown.Body().leaderKind = IdKind::kLeader;
  crown.Body().leaderNumber = 44;
  crown.Body().country = 1;
  england_->HandleEvent(crown);
  ASSERT_NE(england_->monarch, nullptr);
  EXPECT_EQ(england_->monarch->Leader().GetId(), CObjectId(IdKind::kLeader, 44));
  EXPECT_EQ(succession(), 0);
  england_->monarchTable.Clear();
}

// A major country's ruler crowned after the game's first day is news: his
// own player reads "NEWMON" (type 0) with an empty text, the ruler and the
// events of his reign; any other player "NEWMONOTHER" (8) with the country,
// the ruler and the country again. An emperor chosen by the electors is
// "EMPEROR" (99) for everybody: an empty text, the ruler, the country, and
// its capital to go to.
TEST_F(LeaderManagerTest, ACrownedRulerAndANewEmperorAreNewsWithTheirNames) {
  g_today = CGameDate(3, 4, 1603);
  // The game began in 1600 and today is 1603, so the crownings below fall after the first day and
  // count as news.
  GlobalState().startDate = CGameDate(0, 0, 1600);
  england_->major = 1;
  england_->capital = 236;
  test::TextFile monarchs(R"(historicalmonarch = { id = { type = 6 id = 44 } name = "James I"
          startdate = { year = 1603 month = march day = 24 } deathdate = { year = 1625 month = march day = 27 } }
          historicalmonarch = { id = { type = 6 id = 45 } name = "Charles I"
          startdate = { year = 1625 month = march day = 27 } deathdate = { year = 1649 month = january day = 30 } })");
  CStatementReader reader(monarchs.Path(), "r");
  reader.SetCurrentObject(england_);
  ASSERT_EQ(england_->monarchTable.ReadFile(reader), 0);
  UnitLifeHooks& hooks = GetUnitLifeHooks();
  const auto names = hooks.monarchEventNames;
  hooks.monarchEventNames = [](i32 id) { return "the reign of " + std::to_string(id); };
  auto crown = [this](u32 number) {
    CPayloadEvent<CMonarchLeaderBody> event(CQZEVT_ACTIVATE_MONARCH, CountryId(1));
    event.Body().leaderKind = IdKind::kLeader;
    event.Body().leaderNumber = number;
    event.Body().country = 1;
    england_->HandleEvent(event);
  };
  test::PostedMessages posted;
  // Who sits at this machine decides the message. Country 1 is human for the first crowning and
  // gives type 0; before the second, country 1 goes to the computer and country 2 to the human,
  // which gives type 8. Each type must therefore appear once.
  SetControllerType(1, kControllerLocalHuman);
  crown(44);
  CFixedBodyEvent emperor(CQZEVT_NEW_EMPEROR, CountryId(1));
  // Has to follow the first crowning: the event names no ruler, and the message takes "James I"
  // from the country's present monarch.
  england_->HandleEvent(emperor);
  EXPECT_EQ(GlobalState().emperor, 1u);
  GlobalState().emperor = kDefaultEmperor;  // no election at the next crowning
  SetControllerType(1, kControllerComputer);
  SetControllerType(2, kControllerLocalHuman);
  crown(45);
  SetControllerType(2, kControllerComputer);
  hooks.monarchEventNames = names;
  england_->monarchTable.Clear();

  const std::string england = england_->GetName();
  const std::vector<test::PostedMessage> own = posted.OfType(0);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].country, 1);
  EXPECT_EQ(own[0].texts, (std::vector<std::string>{"", "James I", "the reign of 44"}));
  const std::vector<test::PostedMessage> elected = posted.OfType(99);
  ASSERT_EQ(elected.size(), 1u);
  EXPECT_EQ(elected[0].country, 1);
  EXPECT_EQ(elected[0].texts, (std::vector<std::string>{"", "James I", england}));
  EXPECT_EQ(elected[0].province, 236);
  const std::vector<test::PostedMessage> abroad = posted.OfType(8);
  ASSERT_EQ(abroad.size(), 1u);
  EXPECT_EQ(abroad[0].country, 1);
  EXPECT_EQ(abroad[0].texts, (std::vector<std::string>{england, "Charles I", england}));
  GlobalState().startDate = CGameDate();
}

TEST_F(LeaderManagerTest, OnAClientTheManagerDecidesNothing) {
  // Registration still fills the id slot on a client, so the leader can be found by id. The
  // arrival and the death that a host would post for these dates are left out.
  GetRouterHooks().isHost = [] { return false; };
  auto leader = Leader(60, CGameDate(0, 0, 1510), CGameDate(0, 0, 1520));
  LeaderManager()->RegisterLeader(*leader);
  EXPECT_EQ(LeaderFromId({6, 60}), leader.get());
  EXPECT_TRUE(Posted().empty());
}

TEST(RandomLeaderNames, NameGroupsShareLists) {
  struct Case {
    u32 country, group;
  };
  // Several countries may draw on one list: 14 and 64 both use 94, and 96 uses that of country 1.
  // Country 31 stands for those that keep their own number.
  for (const Case c : {Case{1, 1}, Case{14, 94}, Case{64, 94}, Case{83, 30}, Case{22, 8}, Case{85, 80},
                       Case{96, 1}, Case{86, 7}, Case{91, 2}, Case{79, 9}, Case{90, 25}, Case{92, 13},
                       Case{31, 31}}) {
    EXPECT_EQ(LeaderNameGroup(c.country), c.group) << c.country;
  }
}

TEST(RandomLeaderNames, ListsHoldAtMost256AndTheFileIsReadWhole) {
  test::TraceCapture traces;
  FreeRandomLeaderNames();
  // Names 0 to 256 are offered; the list is full after "Name255", so the last one is refused with
  // a trace and the count stays at 256.
  for (int i = 0; i < 257; ++i) AddRandomLeaderName(30, "Name" + std::to_string(i));
  EXPECT_EQ(RandomLeaderNameCount(30), 256u);
  EXPECT_TRUE(traces.Contains("no room for addtail in oblist"));
  EXPECT_EQ(GetRandomLeaderName(83, 300), "Name44");  // group 30, 300 mod 256

  test::TempDir dir;
  const std::filesystem::path previous = DataRoot();
  SetDataRoot(dir.Path());
  InstallCountryArea();
  // Line by line: Howard counts; Seymour counts and his third field is ignored; the unknown tag
  // XXX puts Nobody in group 0; a tag without a name adds nothing; Grey lacks the line feed. That
  // leaves two names for group 1.
  test::WriteFile(dir.Path() / "db" / "leaders" / "randomleaders.csv",
                  "ENG;Howard\nENG;Seymour;extra\nXXX;Nobody\nENG\nENG;Grey");
  EXPECT_TRUE(LoadRandomLeaderNames());
  EXPECT_EQ(RandomLeaderNameCount(1), 2u);  // a last line without a line feed is not counted
  EXPECT_EQ(RandomLeaderNameCount(0), 1u);
  // Loading replaces the lists: the 256 names added by hand above are gone.
  EXPECT_EQ(RandomLeaderNameCount(30), 0u);
  // The index wraps around the list and counts from zero: 3 mod 2 is 1, the second name.
  EXPECT_EQ(GetRandomLeaderName(1, 3), "Seymour");
  SetDataRoot(previous);
  FreeRandomLeaderNames();
}


TEST(RandomLeaderNames, TheSampleWorldNamesTheLeadersOfItsGroups) {
  // Set up before the load, so that a critical message raised while reading would be recorded and
  // fail the last check.
  test::CriticalBoxRecorder boxes;
  const std::filesystem::path previous = DataRoot();
  SetDataRoot(test::TestDataDir());
  InstallCountryArea();
  ASSERT_TRUE(LoadRandomLeaderNames());
  for (u32 group : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 13u, 25u, 30u, 80u, 94u}) {
    EXPECT_GE(RandomLeaderNameCount(group), 15u) << group;
    EXPECT_LE(RandomLeaderNameCount(group), 256u) << group;
  }
  // Names under an unknown tag are gathered in group 0, so an empty group 0 shows that each tag
  // was recognised.
  EXPECT_EQ(RandomLeaderNameCount(0), 0u);  // every tag of the file is known
  EXPECT_TRUE(boxes.Messages().empty());
  FreeRandomLeaderNames();
  SetDataRoot(previous);
}

}  // namespace
}  // namespace qz

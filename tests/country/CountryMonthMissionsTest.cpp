// The missions in the country's clock work: the month's choice among the
// offered missions and its random draws, the requests for finished and
// missing kinds, the host's frame check with its outcome events and the
// deadlines cut at the start of a game.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "core/objects/IdHolders.h"
#include "core/objects/IdSpace.h"
#include "core/packets/Packet.h"
#include "core/time/ClockEvents.h"
#include "core/time/GameClock.h"
#include "country/CountryTestSupport.h"
#include "country/economy/EconomyHooks.h"
#include "country/economy/LevelTables.h"
#include "country/economy/TechBase.h"
#include "country/missions/CountryMission.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/state/GlobalState.h"
#include "world/provinces/Province.h"
#include "world/rules/LandReach.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::test {
namespace {

// A mission of the events area, as far as the country's clock sees one.
class FakeMission : public CCountryMission {
 public:
  FakeMission(u32 kind, u32 number, u32 status)
      : kind_(kind), status_(status), holder_({IdKind::kRunTimeBase, number}, this) {}
  u32 GetKind() const override { return kind_; }
  CValueNode* Write() const override { return nullptr; }
  const CObjectId& GetId() const override { return holder_.GetId(); }
  u32 Test() const override {
    if (onTest) onTest();
    return status_;
  }
  i32 GetTarget() const override { return target; }
  CGameDate GetDeadline() const override { return deadline; }
  void SetDeadline(const CGameDate& date) override { deadline = date; }
  const char* GetTitle() const override { return title.c_str(); }
  void ComposeTexts() override { ++composed; }

  i32 target = 0;
  CGameDate deadline;
  std::string title = "A title";
  int composed = 0;
  // Something the test runs each time the mission is tested.
  std::function<void()> onTest;

 private:
  u32 kind_;
  u32 status_;
  CObjectIdHolder holder_;
};

struct WindowMessage {
  u32 type;
  u32 country;
  std::string first;
  std::string second;
  u32 window;
};
std::vector<WindowMessage> g_messages;

// Never registered.
constexpr CObjectId kUnknownMission{IdKind::kRunTimeBase, 999};
constexpr u32 kLandProvince = 300;
constexpr u32 kSeaProvince = 301;

class MonthMissions : public DatedCountryTest {
 protected:
  void SetUp() override {
    DatedCountryTest::SetUp();
    InitIdSpace(kNullId);
    settings_.SetWord(kWordMissions, 1);
    SetSettingsFile(&settings_);
    g_messages.clear();
    GetEconomyHooks().postWindowMessage = [](u32 type, u32 country, const char* first, const char* second,
                                             u32 window) {
      g_messages.push_back({type, country, first, second, window});
    };
    // Levels up to 29 on land and at sea.
    LevelTable(kLandTech).Rows().assign(30, CLevelRow{});
    LevelTable(kNavalTech).Rows().assign(30, CLevelRow{});
    used_ = {kLandProvince, kSeaProvince};
    savedTerrain_ = {GetProvince(kLandProvince).terrain, GetProvince(kSeaProvince).terrain};
    GetProvince(kLandProvince).terrain = 0;
    GetProvince(kSeaProvince).terrain = 5;
    ForgetLandMasses();
  }
  void TearDown() override {
    GetProvince(kLandProvince).terrain = savedTerrain_[0];
    GetProvince(kSeaProvince).terrain = savedTerrain_[1];
    ForgetLandMasses();
    FreeLevelTables();
    GetEconomyHooks().postWindowMessage = nullptr;
    SetSettingsFile(nullptr);
    DatedCountryTest::TearDown();  // the countries delete the missions they hold
    ReleaseIdSpace();
  }

  // The local player's country, id 3.
  static CCountry& Player() {
    CCountry* country = CreateCountry(3);
    SetControllerType(3, kControllerLocalHuman);
    return *country;
  }
  FakeMission& Make(u32 kind, u32 status) { return *new FakeMission(kind, ++made_, status); }
  FakeMission& Offer(CCountry& country, u32 kind, u32 status = kMissionRunning) {
    FakeMission& mission = Make(kind, status);
    country.missions.push_back(mission.GetId());
    return mission;
  }
  FakeMission& Activate(CCountry& country, u32 kind, u32 status = kMissionRunning) {
    FakeMission& mission = Make(kind, status);
    EXPECT_TRUE(country.AddActiveMission(mission.GetId()));
    return mission;
  }

  // The kinds asked for since the last call, each checked to come from the
  // country as its own request.
  static std::vector<u32> RequestedKinds(u32 countryId) {
    std::vector<u32> kinds;
    while (auto event = GetScheduler().PopDueEvent()) {
      if (event->GetType() != CQZEVT_REQUEST_NEW_MISSION) continue;
      const auto* body = BodyOf<CRequestMissionBody>(*event);
      EXPECT_NE(body, nullptr);
      if (!body) continue;
      EXPECT_EQ(body->head.receiver, CountryId(countryId));
      kinds.push_back(body->kind);
    }
    return kinds;
  }
  // The missions whose activation went out to the other machines.
  static std::vector<CObjectId> Activated() {
    std::vector<CObjectId> ids;
    for (const auto& packet : GetScheduler().OutgoingPackets()) {
      if (packet->GetType() != CQZEVT_MISSION_ACTIVATED) continue;
      if (const auto* body = BodyOf<CMissionActivatedBody>(*packet)) ids.push_back(body->mission);
    }
    return ids;
  }

  CSettingsFile settings_;

 private:
  u32 made_ = 0;
  std::array<i32, 2> savedTerrain_{};
};

// Draws of the seed 1: 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358.
// Of the seed 6: 58, 6673, 30119 (each 3 modulo 5 for the first two).

TEST_F(MonthMissions, ThreeOffersRuledOutActivateNothing) {
  CCountry& country = Player();
  country.coastalShare = 0.9f;  // kind 4 fails on the naval level alone
  Offer(country, 4);
  Offer(country, 4);
  Offer(country, 6).target = static_cast<i32>(kLandProvince);  // no conquistador
  LocalRand().Seed(1);
  country.UpdateMissionsMonthly();
  EXPECT_TRUE(Activated().empty());
  EXPECT_TRUE(g_messages.empty());
  EXPECT_TRUE(RequestedKinds(3).empty());
  EXPECT_EQ(LocalRoll(), 26500);  // one draw each
}

TEST_F(MonthMissions, TheEarlierOfTwoEqualScoresWinsAndIsAnnounced) {
  CCountry& country = Player();
  FakeMission& first = Offer(country, 9);  // 58 % 5 = 3
  Offer(country, 2);                       // 6673 % 5 = 3
  first.title = "Ally with Castile";
  LocalRand().Seed(6);
  country.UpdateMissionsMonthly();
  EXPECT_EQ(Activated(), std::vector<CObjectId>{first.GetId()});
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0].type, 7u);
  EXPECT_EQ(g_messages[0].country, 3u);
  EXPECT_EQ(g_messages[0].first, "");
  EXPECT_EQ(g_messages[0].second, "Ally with Castile");
  EXPECT_EQ(g_messages[0].window, 18u);
  // The activation's body: the mission, then the country.
  for (const auto& packet : GetScheduler().OutgoingPackets()) {
    if (packet->GetType() != CQZEVT_MISSION_ACTIVATED) continue;
    const auto* body = BodyOf<CMissionActivatedBody>(*packet);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->head.receiver, CountryId(3));
    EXPECT_EQ(body->country, CountryId(3));
  }
}

// The month's choice is the host's, for every country a person plays: a
// client makes none (it would reach the host on whatever day the network
// carried it), and the host takes one for another machine's player at once,
// leaving the message to that machine.
TEST_F(MonthMissions, TheHostChoosesForEveryPlayersCountryAndAClientForNone) {
  CCountry& country = Player();
  FakeMission& first = Offer(country, 9);
  LocalRand().Seed(6);
  GetRouterHooks().isHost = [] { return false; };
  country.UpdateMissionsMonthly();
  GetRouterHooks().isHost = nullptr;
  EXPECT_TRUE(Activated().empty());
  EXPECT_TRUE(g_messages.empty());
  EXPECT_EQ(country.activeMissionCount, 0u);
  EXPECT_EQ(LocalRoll(), 58) << "the client drew nothing";

  const struct {
    u32 id;
    u32 controller;
    bool chooses;
  } cases[] = {{4, kControllerRemoteHuman, true}, {5, kControllerComputer, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.controller);
    CCountry& other = *CreateCountry(c.id);
    SetControllerType(c.id, c.controller);
    FakeMission& offered = Offer(other, 9);
    GetScheduler().Clear();
    LocalRand().Seed(6);
    other.UpdateMissionsMonthly();
    EXPECT_EQ(Activated(), c.chooses ? std::vector<CObjectId>{offered.GetId()} : std::vector<CObjectId>{});
    EXPECT_EQ(other.activeMissionCount, c.chooses ? 1u : 0u);
    EXPECT_TRUE(g_messages.empty());
  }
  EXPECT_EQ(country.missions, std::vector<CObjectId>{first.GetId()});
}

// At a client the host's choice is announced as it arrives; a mission the
// player took in the missions window is not.
TEST_F(MonthMissions, AClientAnnouncesTheHostsChoiceButNotItsPlayersOwn) {
  CCountry& country = Player();
  FakeMission& chosen = Offer(country, 9);
  FakeMission& taken = Offer(country, 2);
  chosen.title = "Ally with Castile";
  GetRouterHooks().isHost = [] { return false; };
  const auto arrive = [&](const FakeMission& mission) {
    CPayloadEvent<CMissionActivatedBody> event(CQZEVT_MISSION_ACTIVATED, CountryId(3));
    event.Body().mission = mission.GetId();
    event.Body().country = CountryId(3);
    country.HandleEvent(event);
  };
  arrive(chosen);
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0].type, 7u);
  EXPECT_EQ(g_messages[0].second, "Ally with Castile");
  EXPECT_EQ(g_messages[0].window, 18u);
  country.ActivateMission(taken.GetId());
  arrive(taken);
  GetRouterHooks().isHost = nullptr;
  EXPECT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(country.activeMissionCount, 2u);
}

// A client's choice in the missions window goes to the host alone: the
// mission becomes active when the host's copy arrives, on the host's day, as
// on every other machine. The host applies its own at once and sends it.
TEST_F(MonthMissions, AClientsChoiceWaitsForTheHostsCopy) {
  CCountry& country = Player();
  FakeMission& taken = Offer(country, 2);
  GetRouterHooks().isHost = [] { return false; };
  country.ActivateMission(taken.GetId());
  GetRouterHooks().isHost = nullptr;
  EXPECT_EQ(Activated(), std::vector<CObjectId>{taken.GetId()});
  EXPECT_EQ(country.activeMissionCount, 0u);

  FakeMission& chosen = Offer(country, 9);
  country.ActivateMission(chosen.GetId());
  EXPECT_EQ(Activated(), (std::vector<CObjectId>{taken.GetId(), chosen.GetId()}));
  EXPECT_EQ(country.activeMissionCount, 1u);
}

TEST_F(MonthMissions, DrawsComeInOrderAndATieKeepsTheEarlier) {
  CCountry& country = Player();
  Offer(country, 0);                       // 41 % 5 + 18467 % 5 = 1 + 2 = 3
  FakeMission& fifth = Offer(country, 5);  // 6334 % 5 - 26500 % 2 = 4 - 0 = 4
  Offer(country, 1);                       // 19169 % 5 + 15724 % 2 = 4 + 0 = 4
  LocalRand().Seed(1);
  country.UpdateMissionsMonthly();
  EXPECT_EQ(Activated(), std::vector<CObjectId>{fifth.GetId()});
  EXPECT_EQ(LocalRoll(), 11478);  // six draws
}

TEST_F(MonthMissions, SettlingMissionsFollowTheYearlyColonists) {
  // A catholic major with no shipyard: the yearly colonists are its era
  // value, or 0 without a coast.
  struct Case {
    f32 coastalShare;
    i32 eraValue;
    u32 winner;  // index among the three offers
    int nextDraw;
  };
  const Case cases[] = {
      // y = 3: 1 + 18467 % 4 = 4; 6334 % 5 = 4 (no better); 26500 % 5 + 19169 % 4 = 0 + 1 = 1.
      {0.5f, 3, 0, 15724},
      // y = 0: 1 - 10; 18467 % 5 = 2; 6334 % 5 - 10 = -6.
      {0.0f, 3, 1, 26500},
      // y = 1 draws nothing more: 1; 18467 % 5 = 2; 6334 % 5 = 4.
      {0.5f, 1, 2, 26500},
  };
  for (const Case& c : cases) {
    DeleteCountryList();
    GetScheduler().Clear();
    CCountry& country = Player();
    country.major = 1;
    country.religion.stateReligion = kCatholic;
    country.coastalShare = c.coastalShare;
    country.eraValue = c.eraValue;
    ASSERT_EQ(country.GetYearlyColonists(), c.coastalShare > 0.0f ? c.eraValue : 0.0);
    const CObjectId offers[] = {Offer(country, 7).GetId(), Offer(country, 2).GetId(), Offer(country, 8).GetId()};
    LocalRand().Seed(1);
    country.UpdateMissionsMonthly();
    EXPECT_EQ(Activated(), std::vector<CObjectId>{offers[c.winner]}) << c.eraValue << " " << c.coastalShare;
    EXPECT_EQ(LocalRoll(), c.nextDraw) << c.eraValue << " " << c.coastalShare;
  }
}

TEST_F(MonthMissions, AShipyardNeedsNavalLevelSixteenAndAFifthOfTheCoast) {
  struct Case {
    i32 navalLevel;
    f32 coastalShare;
    bool activated;
  };
  const Case cases[] = {
      {0, 0.5f, false}, {15, 0.9f, false}, {16, 0.5f, true}, {16, 0.15f, true}, {16, 0.14f, false},
  };
  for (const Case& c : cases) {
    DeleteCountryList();
    GetScheduler().Clear();
    CCountry& country = Player();
    country.technology->SetLevel(kNavalTech, c.navalLevel);
    country.coastalShare = c.coastalShare;
    Offer(country, 4);
    LocalRand().Seed(1);
    country.UpdateMissionsMonthly();  // 41 % 5 = 1 when allowed
    EXPECT_EQ(Activated().size(), c.activated ? 1u : 0u) << c.navalLevel << " " << c.coastalShare;
    EXPECT_EQ(LocalRoll(), 18467);  // the shipyard rule draws nothing more
  }
}

TEST_F(MonthMissions, DiscoveryNeedsTheRightLeaderAndTechnologyForItsTarget) {
  struct Case {
    i32 target;
    i32 conquistadors, explorers;
    i32 landLevel, navalLevel;
    bool activated;
  };
  const i32 land = static_cast<i32>(kLandProvince);
  const i32 sea = static_cast<i32>(kSeaProvince);
  const Case cases[] = {
      {land, 1, 0, 11, 0, true},   {land, 0, 1, 11, 21, false}, {land, 1, 0, 10, 0, false},
      {sea, 0, 1, 0, 21, true},    {sea, 1, 0, 11, 21, false},  {sea, 0, 1, 0, 20, false},
      {0, 1, 1, 29, 29, false},    {1473, 1, 1, 29, 29, false}, {-5, 1, 1, 29, 29, false},
      {100000, 1, 1, 29, 29, false},
  };
  for (const Case& c : cases) {
    DeleteCountryList();
    GetScheduler().Clear();
    CCountry& country = Player();
    country.technology->SetLevel(kLandTech, c.landLevel);
    country.technology->SetLevel(kNavalTech, c.navalLevel);
    country.leaderCounts = {c.conquistadors, c.explorers};
    Offer(country, 6).target = c.target;
    LocalRand().Seed(1);
    country.UpdateMissionsMonthly();
    EXPECT_EQ(Activated().size(), c.activated ? 1u : 0u) << c.target << " " << c.conquistadors << c.explorers;
  }
}

TEST_F(MonthMissions, AFinishedOfferIsAskedForTwiceWithNoMissionActiveAndOnceWithOne) {
  CCountry& country = Player();
  Offer(country, 5, kMissionCompleted);
  FakeMission& running = Offer(country, 2);
  LocalRand().Seed(1);
  country.UpdateMissionsMonthly();
  EXPECT_EQ(RequestedKinds(3), (std::vector<u32>{5, 5}));
  EXPECT_EQ(Activated(), std::vector<CObjectId>{running.GetId()});
  EXPECT_EQ(LocalRoll(), 18467);  // the finished offer draws nothing
  // The activation moved the running offer into an active slot.
  EXPECT_EQ(country.missions.size(), 1u);
  EXPECT_EQ(country.activeMissions[0], running.GetId());

  DeleteCountryList();
  GetScheduler().Clear();
  CCountry& busy = Player();
  Activate(busy, 0);
  Offer(busy, 8, kMissionFailed);
  Offer(busy, 2);
  LocalRand().Seed(1);
  busy.UpdateMissionsMonthly();
  EXPECT_EQ(RequestedKinds(3), std::vector<u32>{8});
  EXPECT_TRUE(Activated().empty());
  EXPECT_EQ(LocalRoll(), 41);
}

TEST_F(MonthMissions, OnlyAPlayersCountryWithMissionsOnChooses) {
  CCountry& country = Player();
  Offer(country, 2);
  Offer(country, 3, kMissionFailed);
  settings_.SetWord(kWordMissions, 0);
  country.UpdateMissionsMonthly();
  SetSettingsFile(nullptr);
  country.UpdateMissionsMonthly();
  SetSettingsFile(&settings_);
  settings_.SetWord(kWordMissions, 1);
  SetControllerType(3, kControllerComputer);
  country.UpdateMissionsMonthly();
  EXPECT_TRUE(Activated().empty());
  EXPECT_TRUE(RequestedKinds(3).empty());
  // The month itself does it for the local player (a minor asks for no
  // missing kinds).
  SetControllerType(3, kControllerLocalHuman);
  CDateChangeEvent month(CQZEVT_TIMER_MONTH, GameClock()->GetDate());
  country.OnTimerMonth(month);
  EXPECT_EQ(Activated().size(), 1u);
  EXPECT_EQ(RequestedKinds(3), (std::vector<u32>{3, 3}));
}

TEST_F(MonthMissions, UnknownIdsAndAListGrownDuringTheWalkAreSafe) {
  CCountry& country = Player();
  country.missions.push_back(kUnknownMission);
  FakeMission& first = Offer(country, 9);   // 41 % 5 = 1
  FakeMission& second = Offer(country, 2);  // 18467 % 5 = 2
  country.missions.push_back(kUnknownMission);
  // Testing the first grows the list until it moves in memory: the walk
  // still goes over the offers it began with.
  bool grown = false;
  first.onTest = [&country, &grown, this] {
    if (grown) return;
    grown = true;
    for (int i = 0; i < 64; ++i) country.missions.push_back(Make(3, kMissionFailed).GetId());
  };
  LocalRand().Seed(1);
  country.UpdateMissionsMonthly();
  EXPECT_EQ(Activated(), std::vector<CObjectId>{second.GetId()});
  EXPECT_EQ(LocalRoll(), 6334);  // the new offers were not scored
  // They are all finished: the second walk, over the list as it now is,
  // asks once for each.
  EXPECT_EQ(RequestedKinds(3), std::vector<u32>(64, 3));
}

TEST_F(MonthMissions, OnlyMissingKindsAreRequested) {
  CCountry& country = Player();
  Activate(country, 3);
  Offer(country, 0);
  Offer(country, 10, kMissionFailed);  // held all the same
  country.missions.push_back(kUnknownMission);
  country.RequestMissingMissions();
  EXPECT_EQ(RequestedKinds(3), (std::vector<u32>{1, 2, 4, 5, 6, 7, 8, 9}));
}

TEST_F(MonthMissions, TheHostsDailyCheckTellsTheCountryOfEachOutcome) {
  CCountry& country = Player();
  // The outcomes' handlers may delete the missions: their ids are kept here.
  const CObjectId completed = Activate(country, 1, kMissionCompleted).GetId();
  country.activeMissions[1] = kUnknownMission;
  ++country.activeMissionCount;
  const CObjectId failed = Activate(country, 4, kMissionFailed).GetId();
  ASSERT_EQ(country.activeMissions[2], failed);
  GetRouterHooks().isHost = [] { return false; };
  CPlainEvent tick(CQZEVT_TIMER_TICK_LOOP, kNullId);
  country.OnTickLoop(tick);
  EXPECT_TRUE(GetScheduler().OutgoingPackets().empty());  // a client leaves it to the host

  GetRouterHooks().isHost = [] { return true; };
  country.OnTickLoop(tick);
  struct Outcome {
    u32 type;
    CObjectId receiver, mission, country;
    bool operator==(const Outcome&) const = default;
  };
  std::vector<Outcome> outcomes;
  for (const auto& packet : GetScheduler().OutgoingPackets()) {
    const auto* body = BodyOf<CMissionOutcomeBody>(*packet);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(packet->GetSize(), 36u);
    outcomes.push_back({packet->GetType(), body->head.receiver, body->mission, body->country});
  }
  const Outcome expected[] = {
      {CQZEVT_MISSION_COMPLETED, CountryId(3), completed, CountryId(3)},
      {CQZEVT_MISSION_FAILED, CountryId(3), failed, CountryId(3)},
  };
  EXPECT_EQ(outcomes, std::vector<Outcome>(std::begin(expected), std::end(expected)));

  // A running mission says nothing.
  GetScheduler().Clear();
  DeleteCountryList();
  CCountry& calm = Player();
  Activate(calm, 0);
  calm.OnTickLoop(tick);
  EXPECT_TRUE(GetScheduler().OutgoingPackets().empty());
}

// The frame's tick loop passes the country by; the host's end of the day
// runs its check once a game day, whatever number of days a frame carries.
TEST_F(MonthMissions, TheMissionCheckRunsWithTheDaysRulesNotInAFrame) {
  CCountry& country = Player();
  Activate(country, 1, kMissionCompleted);
  GetRouterHooks().isHost = [] { return true; };
  CPlainEvent tick(CQZEVT_TIMER_TICK_LOOP, IdAll);
  country.HandleEvent(tick);
  EXPECT_TRUE(GetScheduler().OutgoingPackets().empty());

  ASSERT_NE(GetClockHooks().dayEnded, nullptr);  // the country area is installed
  GetClockHooks().dayEnded();
  ASSERT_EQ(GetScheduler().OutgoingPackets().size(), 1u);
  EXPECT_EQ(GetScheduler().OutgoingPackets().front()->GetType(), CQZEVT_MISSION_COMPLETED);
}

TEST_F(MonthMissions, AtTheStartDeadlinesLieAtMostTwentyYearsAhead) {
  CCountry& country = Player();  // 1 January 1600
  FakeMission& far = Activate(country, 0);
  FakeMission& near = Activate(country, 1);
  FakeMission& edge = Activate(country, 2);
  FakeMission& offered = Offer(country, 3);
  far.deadline = {14, 6, 1630};
  near.deadline = {3, 2, 1605};
  edge.deadline = {29, 11, 1620};
  offered.deadline = {0, 0, 1700};
  country.RefreshActiveMissions();
  EXPECT_EQ(far.deadline, (CGameDate{14, 6, 1620}));
  EXPECT_EQ(near.deadline, (CGameDate{3, 2, 1605}));
  EXPECT_EQ(edge.deadline, (CGameDate{29, 11, 1620}));
  EXPECT_EQ(offered.deadline, (CGameDate{0, 0, 1700}));
  EXPECT_EQ(far.composed + near.composed + edge.composed, 3);
  EXPECT_EQ(offered.composed, 0);
  // A slot whose mission is gone is passed over.
  country.activeMissions[1] = kUnknownMission;
  country.RefreshActiveMissions();
  EXPECT_EQ(far.composed, 2);
  delete &near;  // no longer the country's
}

}  // namespace
}  // namespace qz::test

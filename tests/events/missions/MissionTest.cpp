// Missions: the templates of the table and the automatic targets, what
// Test answers for every kind before, during and after its time, the save's
// mission block, and an outcome that counts once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/KeywordFormatTestSupport.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"
#include "country/RequestWorldTest.h"
#include "country/diplomacy/Relations.h"
#include "country/missions/CountryMission.h"
#include "events/missions/Mission.h"
#include "events/missions/MissionTemplates.h"
#include "world/map/Neighbours.h"

namespace qz::test {
namespace {

using missions::CMission;
using missions::CreateMission;
using missions::LoadMissionsFrom;
using missions::MakeMission;

constexpr CGameDate kOffered{0, 0, 5};     // not yet active: five years to come
constexpr CGameDate kRunning{0, 0, 1601};  // active, the deadline ahead
constexpr CGameDate kExpired{0, 0, 1599};  // active, the deadline passed

class MissionTest : public RequestWorldTest {
 public:
  void SetUp() override {
    RequestWorldTest::SetUp();
    InitIdSpace(kNullId);
    england_ = CreateCountry(1);
    france_ = CreateCountry(2);
    missions::FreeMissions();
  }
  void TearDown() override {
    missions::FreeMissions();
    RequestWorldTest::TearDown();
  }

  // A land province with two land neighbours.
  static bool FindLandTriple(u32& centre, u32& first, u32& second) {
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      const CProvince& p = GetProvince(id);
      if (!p.IsLand() || p.Neighbours().GetLandCount() < 2) continue;
      const u32 a = p.Neighbours().At(0).provinceId;
      const u32 b = p.Neighbours().At(1).provinceId;
      if (!IsMapProvince(a) || !IsMapProvince(b) || !GetProvince(a).IsLand() || !GetProvince(b).IsLand()) continue;
      centre = id;
      first = a;
      second = b;
      return true;
    }
    return false;
  }
  void Own(u32 id, CCountry* owner) {
    CProvince& p = Use(id);
    p.owner = p.controller = owner;
    if (owner) owner->ownedProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
  }
  std::filesystem::path Table(const std::string& rows) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "qz-mission-table.csv";
    std::ofstream(path, std::ios::binary) << "TAG;kind;firstYear;lastYear;target\n" << rows;
    return path;
  }
  std::unique_ptr<CMission> Province(u32 kind, u32 target, CGameDate deadline) {
    std::unique_ptr<CMission> m(MakeMission(france_, kind));
    m->SetTarget(static_cast<i32>(target));
    m->SetDeadline(deadline);
    return m;
  }

  CCountry* england_ = nullptr;
  CCountry* france_ = nullptr;
};

TEST_F(MissionTest, TheTableSkipsBadRowsAndReadsOn) {
  const std::filesystem::path path = Table(
      "SPA;0;1495;1504;5\n"
      "SPA;11;1495;1504;5\n"   // no such kind
      "SPA;0;1495;1504;0\n"    // no province
      "SPA;1;1495;1504;1473\n" // beyond the map
      "SPA;5;1494;1559;FRA;Atlantis\n"
      "SPA;5;1494;1559;FRA;Southern Europe\n"
      "HAB;10;1495;1497;SPA\n"
      "XXX;0;1495;1504;5\n");  // no such tag: the end
  EXPECT_EQ(LoadMissionsFrom(path), 3u);
  ASSERT_EQ(missions::TemplatesOf(8).size(), 2u);
  EXPECT_EQ(missions::TemplatesOf(8)[1].target, 2);
  EXPECT_EQ(missions::TemplatesOf(8)[1].region, 11);
  ASSERT_EQ(missions::TemplatesOf(3).size(), 1u);
  EXPECT_EQ(missions::TemplatesOf(3)[0].target, 8);
  std::filesystem::remove(path);
}

// The first row without a known tag (or with none) ends the table.
TEST_F(MissionTest, ARowWithoutAKnownTagEndsTheTable) {
  const struct {
    const char* stop;
  } cases[] = {{"XXX;0;1495;1504;5\n"}, {";0;1495;1504;5\n"}, {"\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stop);
    const std::filesystem::path path = Table(std::string("SPA;0;1495;1504;5\n") + c.stop + "SPA;1;1495;1504;6\n");
    EXPECT_EQ(LoadMissionsFrom(path), 1u);
    ASSERT_EQ(missions::TemplatesOf(8).size(), 1u);
    EXPECT_EQ(missions::TemplatesOf(8)[0].target, 5);
    std::filesystem::remove(path);
  }
}

// Only real countries are offered: however well we stand with "ITA" (80)
// or "MER" (95), the alliance goes to the real country.
TEST_F(MissionTest, ACountryMissionChoosesAmongRealCountriesOnly) {
  ASSERT_TRUE(loaded_);
  u32 capital = 10;
  for (u32 id : {3u, 80u, 95u}) {
    CCountry* other = CreateCountry(id);
    other->capital = static_cast<i32>(capital);
    Use(capital).knownBy[2] = 1;
    ++capital;
    france_->relations->At(id)->SetValue(id == 3 ? -100.0f : 150.0f);
  }
  std::unique_ptr<CMission> alliance(CreateMission(*france_, 9));
  ASSERT_TRUE(alliance->HasTarget());
  EXPECT_EQ(alliance->GetTarget(), 3);
}

TEST_F(MissionTest, TemplatesAndAutomaticTargets) {
  ASSERT_TRUE(loaded_);
  u32 home = 0, rich = 0, poor = 0;
  ASSERT_TRUE(FindLandTriple(home, rich, poor));
  Own(home, france_);
  Own(rich, england_);
  Own(poor, england_);
  GetProvince(rich).tax = 9;
  GetProvince(poor).tax = 2;
  for (u32 id : {home, rich, poor}) GetProvince(id).knownBy[2] = 1;

  // Kind 0 with no template: the richest foreign neighbour.
  std::unique_ptr<CMission> automatic(CreateMission(*france_, 0));
  ASSERT_TRUE(automatic->HasTarget());
  EXPECT_EQ(automatic->GetTarget(), static_cast<i32>(rich));

  // A template of the year whose goal is met (the province is ours already)
  // is refused: the automatic target instead.
  LoadMissionsFrom(Table("FRA;0;1590;1610;" + std::to_string(home) + "\n"));
  std::unique_ptr<CMission> refused(CreateMission(*france_, 0));
  EXPECT_EQ(refused->GetTarget(), static_cast<i32>(rich));
  // One whose goal stands open is taken.
  LoadMissionsFrom(Table("FRA;0;1590;1610;" + std::to_string(poor) + "\n"));
  std::unique_ptr<CMission> taken(CreateMission(*france_, 0));
  EXPECT_EQ(taken->GetTarget(), static_cast<i32>(poor));
  EXPECT_STRNE(taken->GetTitle(), "");
  // Outside its years it is not.
  LoadMissionsFrom(Table("FRA;0;1490;1500;" + std::to_string(poor) + "\n"));
  std::unique_ptr<CMission> late(CreateMission(*france_, 0));
  EXPECT_EQ(late->GetTarget(), static_cast<i32>(rich));

  // A capital is no target, however rich.
  missions::FreeMissions();
  PlaceCity(rich, england_, 20000.0f)->MakeCapital();
  std::unique_ptr<CMission> noCapital(CreateMission(*france_, 0));
  EXPECT_EQ(noCapital->GetTarget(), static_cast<i32>(poor));

  // Kind 4 without the naval level: no template, no target.
  std::unique_ptr<CMission> shipyard(CreateMission(*france_, 4));
  EXPECT_FALSE(shipyard->HasTarget());
  EXPECT_EQ(CreateMission(*france_, 11), nullptr);
}

TEST_F(MissionTest, ProvinceKindsAsTestSeesThem) {
  ASSERT_TRUE(loaded_);
  u32 p = 0, q = 0, r = 0;
  ASSERT_TRUE(FindLandTriple(p, q, r));
  struct Case {
    const char* what;
    u32 kind;
    CCountry* owner;
    CCountry* controller;
    bool known;
    CGameDate deadline;
    u32 expected;
  };
  CCountry* const fr = france_;
  CCountry* const en = england_;
  const Case cases[] = {
      {"take: offered, theirs", 0, en, en, true, kOffered, kMissionRunning},
      {"take: offered, ours already", 0, fr, fr, true, kOffered, kMissionFailed},
      {"take: nobody's", 0, nullptr, nullptr, true, kRunning, kMissionFailed},
      {"take: unknown to us", 0, en, en, false, kRunning, kMissionFailed},
      {"take: active", 0, en, en, true, kRunning, kMissionRunning},
      {"take: expired, ours and held", 0, fr, fr, true, kExpired, kMissionCompleted},
      {"take: expired, ours but occupied", 0, fr, en, true, kExpired, kMissionFailed},
      {"keep: offered, ours", 1, fr, fr, true, kOffered, kMissionRunning},
      {"keep: offered, theirs", 1, en, en, true, kOffered, kMissionFailed},
      {"keep: active", 1, en, en, true, kRunning, kMissionRunning},
      {"keep: expired, held", 1, fr, fr, true, kExpired, kMissionCompleted},
      {"keep: expired, lost", 1, en, en, true, kExpired, kMissionFailed},
      {"shipyard: no fortress", 4, fr, fr, true, kRunning, kMissionFailed},
      {"discover: found", 6, nullptr, nullptr, true, kExpired, kMissionCompleted},
      {"discover: active", 6, nullptr, nullptr, false, kRunning, kMissionRunning},
      {"discover: expired", 6, nullptr, nullptr, false, kExpired, kMissionFailed},
      {"city: empty and known", 7, nullptr, nullptr, true, kRunning, kMissionRunning},
      {"city: someone else's", 7, en, en, true, kRunning, kMissionFailed},
      {"city: unknown", 7, nullptr, nullptr, false, kRunning, kMissionFailed},
      {"city: expired", 7, nullptr, nullptr, true, kExpired, kMissionFailed},
      {"post: empty and known", 8, nullptr, nullptr, true, kOffered, kMissionRunning},
      {"post: owned", 8, en, en, true, kRunning, kMissionFailed},
      {"post: unknown", 8, nullptr, nullptr, false, kRunning, kMissionFailed},
      {"post: expired", 8, nullptr, nullptr, true, kExpired, kMissionFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CProvince& province = Use(p);
    province.owner = c.owner;
    province.controller = c.controller;
    province.knownBy[2] = c.known ? 1 : 0;
    EXPECT_EQ(Province(c.kind, p, c.deadline)->Test(), c.expected);
  }
  // A city of ours completes the colony at once.
  PlaceCity(p, france_, 800.0f);
  EXPECT_EQ(Province(7, p, kRunning)->Test(), kMissionCompleted);
}

TEST_F(MissionTest, ACountryMissionCompletesWhenItsTargetIsGone) {
  ASSERT_TRUE(loaded_);
  struct Case {
    const char* what;
    u32 kind;
    u32 target;
    CGameDate deadline;
    u32 expected;
  };
  const Case cases[] = {
      {"annex: running", 3, 1, kRunning, kMissionRunning},
      {"annex: expired", 3, 1, kExpired, kMissionFailed},
      {"annex: gone", 3, 7, kRunning, kMissionCompleted},
      {"vassal: gone", 2, 7, kRunning, kMissionCompleted},
      {"alliance: gone", 9, 7, kExpired, kMissionCompleted},
      {"marriage: expired unmarried", 10, 1, kExpired, kMissionFailed},
      {"marriage: running", 10, 1, kRunning, kMissionRunning},
      {"region: gone", 5, 7, kExpired, kMissionCompleted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CMission> m(MakeMission(france_, c.kind));
    m->SetTarget(static_cast<i32>(c.target));
    m->SetDeadline(c.deadline);
    EXPECT_EQ(m->Test(), c.expected);
  }
}

TEST_F(MissionTest, AMissionBlockRoundTripsAndBadOnesAreDropped) {
  ASSERT_TRUE(loaded_);
  std::unique_ptr<CMission> original(missions::CreateMissionFromFields(*france_, NewObjectId(), kRunning, 5, 1, 11));
  ASSERT_NE(original, nullptr);
  CNodeRef written(original->Write());
  const std::string text = WrittenNode(*written);
  const CObjectId id = original->GetId();
  original.reset();

  TextFile file(text.substr(text.find('{') + 1));
  CStatementReader reader(file.Path(), "r");
  std::unique_ptr<CMission> read(missions::ReadMission(*france_, reader));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetId(), id);
  EXPECT_EQ(read->GetRegion(), 11);
  CNodeRef again(read->Write());
  EXPECT_EQ(WrittenNode(*again), text);

  const char* const bad[] = {
      "value = 3 type = 0 province = 5 }",   // type not first
      "type = 11 province = 5 }",            // no such kind
      "type = 0 province = 0 }",             // no province
      "type = 2 country = 120 }",            // no such country id
  };
  for (const char* block : bad) {
    SCOPED_TRACE(block);
    TextFile badFile(block);
    CStatementReader badReader(badFile.Path(), "r");
    EXPECT_EQ(missions::ReadMission(*france_, badReader), nullptr);
  }
}

TEST_F(MissionTest, AnOutcomeCountsOnceForAnActiveMission) {
  ASSERT_TRUE(loaded_);
  GetRouterHooks().isHost = [] { return true; };
  CMission* active = missions::CreateMissionFromFields(*france_, NewObjectId(), kRunning, 3, 1, 0);
  CMission* offered = missions::CreateMissionFromFields(*france_, NewObjectId(), kOffered, 9, 1, 0);
  ASSERT_TRUE(active && offered);
  const CObjectId activeId = active->GetId();
  const CObjectId offeredId = offered->GetId();
  france_->missions = {offeredId};
  ASSERT_TRUE(france_->AddActiveMission(activeId));
  const auto outcome = [&](u32 type, const CObjectId& mission) {
    CPayloadEvent<CMissionOutcomeBody> event(type, CountryId(2));
    event.Body().mission = mission;
    event.Body().country = CountryId(2);
    france_->HandleEvent(event);
  };
  outcome(CQZEVT_MISSION_FAILED, offeredId);  // not active: nothing
  EXPECT_NE(FindMission(offeredId), nullptr);
  outcome(CQZEVT_MISSION_COMPLETED, activeId);
  EXPECT_EQ(france_->activeMissionCount, 0u);
  EXPECT_EQ(FindMission(activeId), nullptr);
  outcome(CQZEVT_MISSION_COMPLETED, activeId);  // a second copy changes nothing
  EXPECT_EQ(france_->activeMissionCount, 0u);
  u32 requests = 0;
  GetScheduler().ForEachEvent([&](CQZEvent& e) { requests += e.GetType() == CQZEVT_REQUEST_NEW_MISSION ? 1 : 0; });
  EXPECT_EQ(requests, 1u);
  GetRouterHooks().isHost = nullptr;
}

}  // namespace
}  // namespace qz::test

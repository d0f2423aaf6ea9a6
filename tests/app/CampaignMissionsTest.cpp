// A year of the grand campaign with missions on, played as Castile: every
// great power is offered missions, the player's month takes one, each
// outcome is posted once and by the host, and a save with active missions
// reads back to the same bytes. A client fed the host's messages holds the
// same missions and posts no outcome itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/files/DataPath.h"
#include "core/events/EventSizes.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "core/packets/Packet.h"
#include "core/packets/PacketBridge.h"
#include "core/time/GameClock.h"
#include "country/diplomacy/Relations.h"
#include "country/missions/CountryMission.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "game/GameStart.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// The mission outcomes the host sent, by mission id (kind, number): how
// many of each type.
struct Outcome {
  int completed = 0;
  int failed = 0;
};
std::map<std::pair<u32, u32>, Outcome>& Outcomes() {
  static std::map<std::pair<u32, u32>, Outcome> outcomes;
  return outcomes;
}

// Every message the host sent, in order, for a client to be fed.
std::vector<std::vector<u8>>& HostMessages() {
  static std::vector<std::vector<u8>> outbox;
  return outbox;
}

// Every message the game sends is looked at for an outcome; the body of
// one holds the mission's id at 20.
void CountOutcome(std::span<const u8> message) {
  if (message.size() < kPacketHeaderSize + sizeof(CMissionOutcomeBody)) return;
  const u32 type = LoadU32(message.data(), kPacketHeaderSize);
  if (type != CQZEVT_MISSION_COMPLETED && type != CQZEVT_MISSION_FAILED) return;
  const u32 kind = LoadU32(message.data(), kPacketHeaderSize + 20) & 0xFFFFu;
  const u32 number = LoadU32(message.data(), kPacketHeaderSize + 24);
  Outcome& outcome = Outcomes()[{kind, number}];
  (type == CQZEVT_MISSION_COMPLETED ? outcome.completed : outcome.failed) += 1;
}

bool SameReligion(const CCountry& a, const CCountry& b) {
  return a.religion.stateReligion == b.religion.stateReligion;
}

bool KnowsCapitalOf(const CCountry& us, const CCountry& them) {
  const CProvince* capital = them.GetCapitalProvince();
  return capital && capital->IsKnownBy(us.GetCountryId());
}

bool IsVassal(const CCountry& country) { return country.relations && country.relations->IsVassal(); }

f32 RelationTowards(const CCountry& us, u32 them) {
  const CRelation* record = us.relations ? us.relations->At(them) : nullptr;
  return record ? record->GetValue() : 0.0f;
}

// The other countries whose capitals the country knows.
std::vector<const CCountry*> KnownCountries(const CCountry& us) {
  std::vector<const CCountry*> known;
  for (u32 id = 1; id < kCountrySlots; ++id) {
    const CCountry* other = GetCountry(id);
    if (other && other != &us && KnowsCapitalOf(us, *other)) known.push_back(other);
  }
  return known;
}

// Why the automatic choice cannot give the country a mission of the kind
// in its world; empty when nothing rules the kind out.
std::string WhyNotOffered(const CCountry& us, u32 kind) {
  const u32 self = us.GetCountryId();
  switch (kind) {
    case 4:
      return us.GetNavalLevel() < 16 ? "a shipyard wants naval level 16" : "";
    case 7:
    case 8:
      for (u32 id = 1; id <= kLastMapProvince; ++id) {
        const CProvince& p = GetProvince(id);
        if (p.IsLand() && !p.GetOwner() && p.IsKnownBy(self)) return "";
      }
      return "it knows no land without an owner";
    case 2:
      if (IsVassal(us)) return "a vassal makes no vassal";
      for (const CCountry* other : KnownCountries(us)) {
        if (!other->major && SameReligion(us, *other)) return "";
      }
      return "it knows no minor country of its religion";
    case 3:
      // A minor neighbour is chosen when its score, twenty times the
      // relation plus a roll of 0 to 49 less the country's badboy, beats
      // the floor of -1500; it is sure to be only when the worst roll does.
      // (England stands at about -80 with Scotland, its one minor
      // neighbour: a roll below 6 leaves it unchosen.)
      for (const CCountry* other : KnownCountries(us)) {
        const u32 id = other->GetCountryId();
        if (other->major || !us.neighbourFlags[id]) continue;
        if ((static_cast<i32>(RelationTowards(us, id)) - us.badboy) * 20 > -1500) return "";
      }
      return "no minor neighbour it is sure to want";
    case 10:
      if (IsVassal(us)) return "a vassal marries nobody";
      for (const CCountry* other : KnownCountries(us)) {
        const CRelation* record = us.relations ? us.relations->At(other->GetCountryId()) : nullptr;
        if (SameReligion(us, *other) && !(record && record->dynasticAlliance)) return "";
      }
      return "it knows no unmarried country of its religion";
    default:
      return "";
  }
}

// A mission as every machine must hold it: its id, kind, target and
// deadline (before activation the time it gives).
struct MissionSeen {
  u32 idKind = 0;
  u32 id = 0;
  u32 kind = 0;
  i32 target = 0;
  i32 deadline = 0;
  bool operator==(const MissionSeen&) const = default;
};

std::vector<MissionSeen> Seen(std::span<const CObjectId> ids) {
  std::vector<MissionSeen> seen;
  for (const CObjectId& id : ids) {
    if (const CCountryMission* m = FindMission(id)) {
      seen.push_back({id.kind, id.id, m->GetKind(), m->GetTarget(), m->GetDeadline().DayNumber()});
    }
  }
  return seen;
}

// The offered and the active missions of a country.
struct CountryMissionSlots {
  std::vector<MissionSeen> offered;
  std::vector<MissionSeen> active;
};

class CampaignMissions : public test::ShellTest {
 protected:
  void TearDown() override {
    unsetenv("QZ_SCENARIO");
    unsetenv("QZ_COUNTRY");
    unsetenv("QZ_SEED");
    ShellTest::TearDown();
  }
  // The campaign for the country; a client's game takes its days and its
  // missions from the host's messages.
  bool Start(const char* tag = "SPA", bool client = false) {
    setenv("QZ_SCENARIO", "1492.qzg", 1);
    setenv("QZ_COUNTRY", tag, 1);
    setenv("QZ_SEED", "3", 1);
    if (!Run().StartUp()) return false;
    if (client) GetRouterHooks().isHost = [] { return false; };
    if (SettingsFile()) SettingsFile()->SetWord(kWordMissions, 1);
    for (int i = 0; i < test::kPatienceFrames && !TimeRuns(); ++i) run_->RunFrames(1, 1);
    return TimeRuns();
  }
  // Every message the game sends is counted for outcomes, and kept when
  // asked to.
  static void WatchMessages(bool keep) {
    Outcomes().clear();
    HostMessages().clear();
    GetSchedulerHooks().isNetworked = [] { return true; };
    if (keep) {
      GetSchedulerHooks().sendMessage = [](std::span<const u8> message) {
        CountOutcome(message);
        HostMessages().emplace_back(message.begin(), message.end());
      };
    } else {
      GetSchedulerHooks().sendMessage = [](std::span<const u8> message) { CountOutcome(message); };
    }
  }
  // Ends each active mission of the country's now, as if its five years
  // had passed; the ids of those ended.
  static std::vector<CObjectId> ExpireActiveMissions(CCountry& country) {
    std::vector<CObjectId> expiring;
    for (const CObjectId& id : country.activeMissions) {
      CCountryMission* mission = FindMission(id);
      if (!mission) continue;
      CGameDate past = GameClock()->GetDate();
      past.AddDays(-1);
      mission->SetDeadline(past);
      expiring.push_back(id);
    }
    return expiring;
  }
  static std::map<u32, CountryMissionSlots> SlotsOfMajors() {
    std::map<u32, CountryMissionSlots> slots;
    for (u32 id = 1; id < kCountrySlots; ++id) {
      const CCountry* country = GetCountry(id);
      if (!country || !country->major) continue;
      slots[id] = {Seen(country->missions), Seen(country->activeMissions)};
    }
    return slots;
  }
  static bool TimeRuns() { return GameObject() != nullptr && GameClock() != nullptr && GameClock()->IsRunning(); }
  void RunToNextMonth() {
    const i32 month = GameClock()->GetDate().month;
    for (int guard = 0; guard < 200 && GameClock()->GetDate().month == month; ++guard) {
      run_->RunFrames(1, GameClock()->TicksPerDay());
    }
  }
  std::string Save(const std::string& name) {
    const std::string game = "scenarios\\save games\\" + name + ".qzg";
    std::filesystem::create_directories(UserPath(game).parent_path());
    EXPECT_TRUE(GameObject()->SaveNow(game));
    return test::ReadFile(UserPath(game));
  }
  bool Load(const std::string& name) {
    GameObject()->SetFileName("scenarios\\save games\\" + name + ".qzg");
    GameObject()->loadPending = 1;
    run_->RunFrames(1, 0);
    for (int i = 0; i < test::kPatienceFrames && !TimeRuns(); ++i) run_->RunFrames(1, 1);
    return TimeRuns();
  }
  static std::set<u32> OfferedKinds(const CCountry& country) {
    std::set<u32> kinds;
    for (const CObjectId& id : country.missions) {
      if (const CCountryMission* m = FindMission(id)) kinds.insert(m->GetKind());
    }
    for (const CObjectId& id : country.activeMissions) {
      if (const CCountryMission* m = FindMission(id)) kinds.insert(m->GetKind());
    }
    return kinds;
  }
};

TEST_F(CampaignMissions, AYearAsCastile) {
  // The host's messages: each outcome must go out once.
  WatchMessages(false);
  ASSERT_TRUE(Start());
  CCountry* castile = GetCountry(TagToCountryId("SPA"));
  ASSERT_NE(castile, nullptr);
  RunToNextMonth();
  // Every great power holds offers. A kind missing from a power's offers
  // must be one that the automatic choice cannot fill from that power's
  // world in 1492 (WhyNotOffered); the rest are each offered to every power.
  int majors = 0;
  std::set<u32> offered;
  for (u32 id = 1; id < kCountrySlots; ++id) {
    const CCountry* country = GetCountry(id);
    if (!country || !country->major) continue;
    ++majors;
    const std::set<u32> kinds = OfferedKinds(*country);
    offered.insert(kinds.begin(), kinds.end());
    // A province to take, one to keep, a region to drive a power from, a
    // province to discover and an ally: every power's world gives these.
    // (England sees the French coast across the Channel and Scotland's
    // towns beyond the border, so it too has a province to take.)
    for (u32 kind : {0u, 1u, 5u, 6u, 9u}) EXPECT_TRUE(kinds.contains(kind)) << country->GetTag() << " kind " << kind;
    for (u32 kind = 0; kind < 11; ++kind) {
      if (kinds.contains(kind)) continue;
      EXPECT_FALSE(WhyNotOffered(*country, kind).empty()) << country->GetTag() << " lacks kind " << kind;
    }
  }
  // Nobody has the naval level a shipyard mission wants; every other kind
  // is offered to some power.
  EXPECT_EQ(offered, (std::set<u32>{0, 1, 2, 3, 5, 6, 7, 8, 9, 10}));
  EXPECT_GT(majors, 3);
  // The player's month took one.
  EXPECT_GE(castile->activeMissionCount, 1u);
  for (int month = 1; month < 12; ++month) RunToNextMonth();
  EXPECT_GE(castile->activeMissionCount, 1u);
  EXPECT_LE(castile->activeMissionCount, 3u);

  // The save keeps the active missions and reads back to the same bytes.
  const std::string first = Save("missions");
  ASSERT_NE(first.find("mission ="), std::string::npos);
  ASSERT_TRUE(Load("missions"));
  EXPECT_GE(GetCountry(TagToCountryId("SPA"))->activeMissionCount, 1u);
  EXPECT_TRUE(test::SameText(Save("missions"), first));

  // Every outcome of the year went out once; then the player's active
  // missions, their time run out, each end once and leave their slots,
  // however many ticks pass.
  for (const auto& [id, outcome] : Outcomes()) {
    EXPECT_EQ(outcome.completed + outcome.failed, 1) << id.first << ":" << id.second;
  }
  CCountry* loaded = GetCountry(TagToCountryId("SPA"));
  const std::vector<CObjectId> expiring = ExpireActiveMissions(*loaded);
  ASSERT_FALSE(expiring.empty());
  const std::size_t before = Outcomes().size();
  for (int day = 0; day < 5; ++day) run_->RunFrames(1, GameClock()->TicksPerDay());
  EXPECT_EQ(Outcomes().size(), before + expiring.size());
  for (const CObjectId& id : expiring) {
    const Outcome& outcome = Outcomes()[{id.kind, id.id}];
    EXPECT_EQ(outcome.completed + outcome.failed, 1) << id.id;
    for (const CObjectId& active : loaded->activeMissions) EXPECT_FALSE(active == id) << id.id;
  }
  EXPECT_EQ(run_->Finish(), 0);
}

// The host's messages fed to a client's game of the same campaign, as
// Portugal: the client holds every great power's offered and active
// missions as the host does, Castile's ended ones gone from their slots,
// and posts no outcome of its own.
TEST_F(CampaignMissions, AClientFedTheHostsMessagesHoldsItsMissionsAndPostsNoOutcome) {
  WatchMessages(true);
  ASSERT_TRUE(Start());
  CCountry* castile = GetCountry(TagToCountryId("SPA"));
  ASSERT_NE(castile, nullptr);
  const i32 start = GameClock()->GetDate().DayNumber();
  RunToNextMonth();
  const std::vector<CObjectId> expiring = ExpireActiveMissions(*castile);
  ASSERT_FALSE(expiring.empty());
  for (int day = 0; day < 5; ++day) run_->RunFrames(1, GameClock()->TicksPerDay());
  // The next month takes another.
  RunToNextMonth();
  EXPECT_GE(castile->activeMissionCount, 1u);
  const i32 end = GameClock()->GetDate().DayNumber();
  const std::map<u32, CountryMissionSlots> host = SlotsOfMajors();
  const std::map<std::pair<u32, u32>, Outcome> posted = Outcomes();
  EXPECT_EQ(run_->Finish(), 0);
  run_.reset();
  ClearHooks();
  ASSERT_EQ(posted.size(), expiring.size());
  for (const CObjectId& id : expiring) {
    ASSERT_TRUE(posted.contains({id.kind, id.id})) << id.id;
    EXPECT_EQ(posted.at({id.kind, id.id}).completed + posted.at({id.kind, id.id}).failed, 1) << id.id;
  }
  const std::vector<std::vector<u8>> messages = std::move(HostMessages());

  WatchMessages(false);
  ASSERT_TRUE(Start("POR", true));
  ASSERT_EQ(GameClock()->GetDate().DayNumber(), start);
  const CPacketSender fromHost{0, true, 0};
  for (const std::vector<u8>& message : messages) {
    ReceiveMessage(message, fromHost);
    run_->RunFrames(1, 1);
  }
  EXPECT_EQ(GameClock()->GetDate().DayNumber(), end);
  EXPECT_TRUE(Outcomes().empty());
  const std::map<u32, CountryMissionSlots> client = SlotsOfMajors();
  ASSERT_EQ(client.size(), host.size());
  for (const auto& [id, slots] : host) {
    ASSERT_TRUE(client.contains(id)) << CountryIdToTag(id);
    EXPECT_EQ(client.at(id).offered, slots.offered) << CountryIdToTag(id);
    EXPECT_EQ(client.at(id).active, slots.active) << CountryIdToTag(id);
  }
  for (const CObjectId& id : expiring) {
    for (const CObjectId& active : GetCountry(TagToCountryId("SPA"))->activeMissions) {
      EXPECT_FALSE(active == id) << id.id;
    }
  }
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz

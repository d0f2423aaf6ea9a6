// The grand campaign's game events over sixty years: every great power's
// random events come every 24 to 47 months (beside those England's religious
// unrest forces on it), the Reformation and the Reformed
// church come once each, and the rulers' historical events come on their
// days.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ShellFixture.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "core/time/GameClock.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/state/GlobalState.h"
#include "events/game/GameEvent.h"
#include "events/game/GameEventHooks.h"
#include "game/GameStart.h"
#include "reports/messages/MessageCenter.h"

namespace qz {
namespace {

struct Seen {
  u32 eventId;  // 0 for a ruler's historical event
  u32 kind;
  u32 country;
  bool applies;
  std::string record;
  CGameDate day;
};

std::vector<Seen>& SeenEvents() {
  static std::vector<Seen> seen;
  return seen;
}

// The random events forced on a country outside its cadence (England's
// religious unrest): country, event number and day.
struct Forced {
  u32 country;
  u32 eventId;
  CGameDate day;
};

std::vector<Forced>& ForcedEvents() {
  static std::vector<Forced> forced;
  return forced;
}

bool WasForced(const Seen& seen) {
  for (const Forced& forced : ForcedEvents()) {
    if (forced.country == seen.country && forced.eventId == seen.eventId && forced.day == seen.day) return true;
  }
  return false;
}

class CampaignEvents : public test::CampaignStartTest {
 protected:
  void SetUp() override {
    CampaignStartTest::SetUp();
    SeenEvents().clear();
    ForcedEvents().clear();
  }
  void TearDown() override {
    GetGameEventHooks().prepared = nullptr;
    if (forceRandomEvent_) GetGlobalStateHooks().forceRandomEvent = forceRandomEvent_;
    CampaignStartTest::TearDown();
  }
  // Notes every random event the game forces, then lets the game's own
  // hook force it.
  void WatchForcedEvents() {
    forceRandomEvent_ = GetGlobalStateHooks().forceRandomEvent;
    static void (*game)(u32, u32);
    game = forceRandomEvent_;
    GetGlobalStateHooks().forceRandomEvent = [](u32 countryId, u32 n) {
      ForcedEvents().push_back({countryId, n, CurrentGameDate()});
      if (game) game(countryId, n);
    };
  }
  // Nobody reads sixty years of news: each box and event window is
  // answered as it opens, as in a headless run, instead of piling up on the
  // side bar, where every frame would draw them all (the log keeps its
  // lines).
  static void AnswerBoxesAsTheyOpen() {
    GetMessageCenterHooks().openBox = [](const MessageBoxRequest&) {};
    GetMessageCenterHooks().openEventWindow = [](std::string_view, std::string_view, std::string_view, i32) {};
  }
  // Nobody looks at sixty years of frames either.
  void RunDays(int days) {
    const test::UnseenDays unseen;
    const i32 target = GameClock()->GetDate().DayNumber() + days;
    for (int guard = 0; guard < days * 4 && GameClock()->GetDate().DayNumber() < target; ++guard) {
      run_->RunFrames(1, GameClock()->TicksPerDay() * 10);
    }
  }

 private:
  void (*forceRandomEvent_)(u32, u32) = nullptr;
};

TEST_F(CampaignEvents, SixtyYearsOfRandomSpecialAndHistoricalEvents) {
  AnswerBoxesAsTheyOpen();
  ASSERT_TRUE(Start());
  WatchForcedEvents();
  GetGameEventHooks().prepared = [](const CGameEvent& event) {
    const u32 country = event.country ? event.country->GetCountryId() : 0;
    SeenEvents().push_back(
        {event.GetEventId(), event.GetKind(), country, event.applies != 0, event.recordName, CurrentGameDate()});
  };
  RunDays(60 * 360);
  ASSERT_GE(CurrentGameDate().year, 1551);

  // Every great power's random events: one every 24 to 47 months.
  std::map<u32, std::vector<i32>> days;
  for (const Seen& seen : SeenEvents()) {
    if (seen.eventId >= 1 && seen.eventId <= 59 && !WasForced(seen)) days[seen.country].push_back(seen.day.DayNumber());
  }
  const i32 start = CGameDate(0, 0, 1492).DayNumber();
  for (u32 id = 1; id < kCountrySlotCount; ++id) {
    const CCountry* country = GetCountry(id);
    if (!country || !country->major) continue;
    const std::vector<i32>& when = days[id];
    ASSERT_GE(when.size(), 15u) << country->GetTag();
    i32 previous = start;
    for (i32 day : when) {
      const i32 months = (day - previous) / 30;
      EXPECT_TRUE(months >= 24 && months <= 48) << country->GetTag() << " " << months;
      previous = day;
    }
  }

  // The Reformation comes once, and the Reformed church once after it, both
  // in the years the campaign's reform progress of 1492 leads to.
  std::vector<i32> reformations;
  std::vector<i32> reformed;
  for (const Seen& seen : SeenEvents()) {
    if (seen.eventId == 101) reformations.push_back(seen.day.year);
    if (seen.eventId == 204) reformed.push_back(seen.day.year);
  }
  ASSERT_EQ(reformations.size(), 1u);
  ASSERT_EQ(reformed.size(), 1u);
  RecordProperty("reformation", reformations[0]);
  RecordProperty("reformed_church", reformed[0]);
  EXPECT_TRUE(reformations[0] >= 1510 && reformations[0] <= 1525) << reformations[0];
  EXPECT_TRUE(reformed[0] > reformations[0] && reformed[0] <= 1545) << reformed[0];

  // The rulers' events on their days: the Field of the Cloth of Gold in
  // June 1520, Marignano in September 1515, the Sephardic Jews in 1492.
  const struct {
    const char* record;
    const char* tag;
    i32 year;
    i32 month;  // 0 = January
  } dated[] = {{"The Field of the Cloth of Gold", "ENG", 1520, 5},
               {"The Field of the Cloth of Gold", "FRA", 1520, 5},
               {"The Victory of Marignano", "FRA", 1515, 8},
               {"The Sephardic Jews Welcomed", "TUR", 1492, 6},
               {"The Pilgrimage of Grace", "ENG", 1536, 9}};
  for (const auto& d : dated) {
    int found = 0;
    for (const Seen& seen : SeenEvents()) {
      if (seen.eventId != 0 || seen.record != d.record || seen.country != TagToCountryId(d.tag)) continue;
      ++found;
      EXPECT_EQ(seen.day.year, d.year) << d.record;
      EXPECT_LE(std::abs(seen.day.month - d.month), 1) << d.record;
    }
    EXPECT_EQ(found, 1) << d.record << " " << d.tag;
  }
}

}  // namespace
}  // namespace qz

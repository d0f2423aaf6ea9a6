// The event-flag store: flags, the treaty-zone rule, trade closure, the
// special events' triggers and what the store hands on.
#include "events/EventFlagStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/TextDB.h"
#include "core/objects/IdSpace.h"
#include "country/CountryTestSupport.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/rulers/CountryReligion.h"

namespace qz {
namespace {

std::vector<u32>& Fired() {
  static std::vector<u32> fired;
  return fired;
}

class EventFlagStoreTest : public test::CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    GetScheduler().Clear();
    CreateEventFlagStore();
    Fired().clear();
    GetEventFlagStoreHooks().randomEventManager = [](CQZEvent& event) {
      if (const auto* body = BodyOf<CExecuteEventBody>(event)) Fired().push_back(body->event.id);
      return kNotConsumed;
    };
  }
  void TearDown() override {
    GetEventFlagStoreHooks() = {};
    DestroyEventFlagStore();
    GetScheduler().Clear();
    CountryTest::TearDown();
  }
  static CEventFlagStore& Store() { return *EventFlagStore(); }
  static CCountry* Make(u32 id, int religion) {
    CCountry* country = CreateCountry(id);
    country->religion.stateReligion = static_cast<u32>(religion);
    return country;
  }
  static void SetFlag(u32 index, i32 value) {
    CPayloadEvent<CSetEventFlagBody> set(CQZEVT_SETEVENTFLAG, kEventFlagStoreId);
    set.Body().value = value;
    set.Body().index = index;
    RouteEvent(set);
  }
};

TEST_F(EventFlagStoreTest, TheRouterDeliversItsTwoAddressesToTheStore) {
  SetFlag(2, 1);
  EXPECT_TRUE(Store().GetFlag(2));
  CPayloadEvent<CExecuteEventBody> execute(CQZEVT_EXECUTE_EVENT, kEventHostId);
  execute.Body().event = {7, 33};
  RouteEvent(execute);
  EXPECT_EQ(Fired(), std::vector<u32>{33});
  SetFlag(2, 0);
  EXPECT_FALSE(Store().GetFlag(2));
  SetFlag(2, -4);
  EXPECT_FALSE(Store().GetFlag(2));
}

TEST_F(EventFlagStoreTest, FlagIndexesBeyondFiveAreIgnored) {
  SetFlag(6, 1);
  SetFlag(0xFFFFFFFFu, 1);
  for (u32 i = 0; i < 6; ++i) EXPECT_FALSE(Store().GetFlag(i));
  EXPECT_FALSE(Store().GetFlag(6));
}

TEST_F(EventFlagStoreTest, TreatyFlagOutlivesTheCounterReformationOnlyWithACatholicIberia) {
  SetFlag(0, 1);
  EXPECT_TRUE(Store().GetFlag(0));
  SetFlag(4, 1);
  EXPECT_FALSE(Store().GetFlag(0));  // neither SPA nor POR exists
  CCountry* spain = Make(8, kProtestant);
  EXPECT_FALSE(Store().GetFlag(0));
  spain->religion.stateReligion = kCounterReformed;
  EXPECT_TRUE(Store().GetFlag(0));
  spain->religion.stateReligion = kOrthodox;
  Make(5, kCatholic);
  EXPECT_TRUE(Store().GetFlag(0));
  SetFlag(0, 0);
  EXPECT_FALSE(Store().GetFlag(0));
}

TEST_F(EventFlagStoreTest, ClosingJapanMarksTradeRefusalWhateverTheValue) {
  SetFlag(5, 1);  // no Japan: only the flag
  EXPECT_TRUE(Store().GetFlag(5));
  CCountry* japan = Make(63, kPagan);
  Make(1, kCatholic);
  Make(97, kPagan);  // natives are no real country
  SetFlag(5, 0);
  EXPECT_FALSE(Store().GetFlag(5));
  EXPECT_EQ(japan->relations->At(1)->refusesTrade, 1);
  EXPECT_EQ(japan->relations->At(97)->refusesTrade, 0);
  EXPECT_EQ(japan->relations->At(2)->refusesTrade, 0);  // no such country
}

TEST_F(EventFlagStoreTest, SpecialEventsFireOnlyPastOneHundredAndInTheirOrder) {
  Store().SetProgress(1, 100.0f);
  Store().SetProgress(2, 500.0f);
  Store().SetProgress(3, 500.0f);
  Store().SetProgress(4, 500.0f);
  CheckSpecialEvents();
  EXPECT_TRUE(Fired().empty());
  Store().SetProgress(1, 100.1f);
  CheckSpecialEvents();
  EXPECT_EQ(Fired(), std::vector<u32>{101});

  Fired().clear();
  SetFlag(1, 1);
  CheckSpecialEvents();
  EXPECT_EQ(Fired(), std::vector<u32>{204});  // 102 waits for flag 2, 302 for flag 3

  Fired().clear();
  SetFlag(2, 1);
  CheckSpecialEvents();
  EXPECT_TRUE(Fired().empty());  // 102 needs a catholic SPA or FRA
  Make(2, kCatholic);
  CheckSpecialEvents();
  EXPECT_EQ(Fired(), std::vector<u32>{102});
}

TEST_F(EventFlagStoreTest, EndOfCounterReformationConvertsTheCounterReformed) {
  Make(3, kCounterReformed);
  Make(9, kProtestant);
  Make(98, kCounterReformed);
  SetFlag(3, 1);
  Store().SetProgress(4, 101.0f);
  CheckSpecialEvents();
  EXPECT_EQ(Fired(), std::vector<u32>{302});
  std::vector<u32> converted;
  while (auto event = GetScheduler().PopDueEvent()) {
    if (event->GetType() == CQZEVT_EXEC_CHANGE_RELIGION) converted.push_back(event->GetBody()->receiver.id);
  }
  EXPECT_EQ(converted, (std::vector<u32>{3, 98}));
}

TEST_F(EventFlagStoreTest, JapanCloses401OutsideFantasyGames) {
  Store().SetProgress(5, 200.0f);
  CheckSpecialEvents();
  EXPECT_TRUE(Fired().empty());  // no Japan
  Make(63, kPagan);
  GetReligionHooks().isFantasyMode = [] { return true; };
  CheckSpecialEvents();
  EXPECT_TRUE(Fired().empty());
  GetReligionHooks() = {};
  CheckSpecialEvents();
  EXPECT_EQ(Fired(), std::vector<u32>{401});
}

TEST_F(EventFlagStoreTest, OnAClientNoSpecialEventFires) {
  GetRouterHooks().isHost = [] { return false; };
  Store().SetProgress(1, 150.0f);
  CheckSpecialEvents();
  EXPECT_TRUE(Fired().empty());
}

TEST_F(EventFlagStoreTest, NextReligiousEventAndItsProgress) {
  Store().SetProgress(2, 40.0f);
  SetFlag(1, 1);
  EXPECT_STREQ(GetNextReligiousEventName(), TextDB().GetText("EVENTNAME204"));
  EXPECT_DOUBLE_EQ(GetNextReligiousEventProgress(), 0.4);
  for (u32 flag : {2u, 3u, 4u}) SetFlag(flag, 1);
  EXPECT_EQ(GetNextReligiousEventName(), nullptr);
  EXPECT_EQ(GetNextReligiousEventProgress(), 0.0);
}

TEST_F(EventFlagStoreTest, ReformsOpenReligionsThroughTheStore) {
  EXPECT_FALSE(IsReligionAllowed(kProtestant));
  SetFlag(1, 1);
  EXPECT_TRUE(IsReligionAllowed(kProtestant));
  EXPECT_FLOAT_EQ(CCountryReligion::MakeDefault(kCatholic).attitude[kProtestant], -4);
}

}  // namespace
}  // namespace qz

// The steps of the event kinds: what each prepare chooses from its random
// value and what each apply sends to every machine.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventSizes.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "country/CountryTestSupport.h"
#include "country/month/CountryEvents.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/requests/RequestBodies.h"
#include "country/rulers/ModifierSet.h"
#include "country/rulers/Monarch.h"
#include "country/state/EventFlagIndices.h"
#include "events/EventFlagStore.h"
#include "events/game/EventKinds.h"
#include "events/game/GameEvent.h"
#include "events/game/ResearchEvent.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

class EventKindsTest : public test::DatedCountryTest {
 protected:
  void SetUp() override {
    DatedCountryTest::SetUp();
    CreateEventFlagStore();
    country_ = CreateCountry(1);
    event_ = std::make_unique<CRandomEvent>(0);
    event_->country = country_;
  }
  void TearDown() override {
    event_.reset();
    for (auto& city : cities_) {
      for (u32 id : used_) {
        if (GetProvince(id).city == city.get()) GetProvince(id).city = nullptr;
      }
    }
    cities_.clear();
    DestroyEventFlagStore();
    DatedCountryTest::TearDown();
  }

  // Runs the kind's prepare with the random value.
  CGameEvent& Prepared(u32 kind, u32 random) {
    event_->SetKind(kind);
    event_->random = random;
    event_->ResetSteps();
    event_->Prepare();
    return *event_;
  }

  CProvince& Own(u32 id, bool national = false) {
    CProvince& p = GetProvince(id);
    used_.push_back(id);
    p.owner = p.controller = country_;
    p.continent = 2;
    country_->ownedProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
    if (national) country_->nationalProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
    return p;
  }

  CCity& CityIn(CProvince& province, f32 population, f32 fortress) {
    cities_.push_back(std::make_unique<CCity>());
    CCity& city = *cities_.back();
    city.SetPopulation(population);
    city.fortress.SetLevel(fortress);
    province.city = &city;
    return city;
  }

  template <class T>
  static std::vector<T> Posted(u32 type) {
    std::vector<T> found;
    GetScheduler().ForEachEvent([&](CQZEvent& event) {
      if (event.GetType() == type) found.push_back(*BodyOf<T>(event));
    });
    return found;
  }

  struct Header {
    CEventBody head;
  };

  CCountry* country_ = nullptr;
  std::unique_ptr<CRandomEvent> event_;
  std::vector<std::unique_ptr<CCity>> cities_;
};

TEST_F(EventKindsTest, RegencyWithRandomTenSetsSevenEightAndFour) {
  country_->monarch = std::make_unique<CHistoricalMonarch>();
  CGameEvent& e = Prepared(9, 10);
  ASSERT_TRUE(e.applies);
  e.Apply();
  struct Values {
    CEventBody head;
    u32 adm, dip, mil;
  };
  const std::vector<Values> set = Posted<Values>(CQZEVT_SET_MONARCH_VALUES);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].adm, 7u);
  EXPECT_EQ(set[0].dip, 8u);
  EXPECT_EQ(set[0].mil, 4u);
  EXPECT_EQ(Posted<Header>(CQZEVT_REMOVE_MINISTER).size(), 1u);
  EXPECT_EQ(Posted<Header>(CQZEVT_UNNAMED_210).size(), 1u);
}

// A timed modifier is the host's to give and every machine's to hold: the
// apply sends it to the country, which keeps it only when the event comes.
TEST_F(EventKindsTest, TimedModifiersReachTheCountryThroughItsEvent) {
  struct Case {
    u32 eventKind;
    u32 kind;
    f32 value;
    i16 months;
  };
  // Harvest failure: England (id 1) in 1600 waits 12 months.
  const Case cases[] = {{15, 3, 3.0f, 12}, {16, 1, -1.0f, 12}, {22, 0, 1.0f, 3600}, {44, 3, 5.0f, 12}, {48, 2, 0.25f, 12}};
  for (const Case& c : cases) {
    GetScheduler().Clear();
    country_->modifiers = std::make_unique<CModifierSet>();
    CGameEvent& e = Prepared(c.eventKind, 0);
    e.applies = 1;
    e.Apply();
    EXPECT_EQ(country_->modifiers->Entries().size(), 0u) << c.eventKind;
    std::vector<std::unique_ptr<CQZEvent>> sent;
    while (auto event = GetScheduler().PopDueEvent()) {
      if (event->GetType() == CQZEVT_CHANGE_MODIFIER) sent.push_back(std::move(event));
    }
    ASSERT_EQ(sent.size(), 1u) << c.eventKind;
    EXPECT_EQ(sent[0]->toNetwork, 1) << c.eventKind;
    EXPECT_EQ(sent[0]->GetBody()->receiver, CountryId(1));
    const auto* body = BodyOf<CModifierChangeBody>(*sent[0]);
    EXPECT_EQ(body->kind, c.kind) << c.eventKind;
    EXPECT_EQ(body->months, c.months) << c.eventKind;
    EXPECT_FLOAT_EQ(body->value, c.value) << c.eventKind;
    country_->HandleEvent(*sent[0]);
    ASSERT_EQ(country_->modifiers->Entries().size(), 1u) << c.eventKind;
    EXPECT_FLOAT_EQ(country_->modifiers->GetTotal(c.kind), c.value) << c.eventKind;
  }
  GetScheduler().Clear();
}

// What a kind's apply sends to the other machines must be a body they take:
// the stability and research of misrule once went out in bodies of the wrong
// size, which every client dropped while the host went on with them.
TEST_F(EventKindsTest, EveryKindSendsBodiesThePeersTake) {
  for (u32 kind = 0; kind < 1102; ++kind) {
    const KindSteps* steps = FindKindSteps(kind);
    if (!steps || !steps->apply) continue;
    GetScheduler().Clear();
    CGameEvent& e = Prepared(kind, 7);
    e.applies = 1;
    e.Apply();
    while (auto event = GetScheduler().PopDueEvent()) {
      if (!event->toNetwork) continue;
      EXPECT_EQ(CheckReceivedBody({event->GetBodyBytes(), event->GetSize()}), BodyCheck::kGood)
          << "kind " << kind << " sends " << EventName(event->GetType());
    }
  }
  GetScheduler().Clear();
}

TEST_F(EventKindsTest, AModifierEventOutsideItsRangesIsIgnored) {
  CPayloadEvent<CModifierChangeBody> change(CQZEVT_CHANGE_MODIFIER, CountryId(1));
  change.Body().value = 1.0f;
  change.Body().months = 12;
  change.Body().kind = 4;
  country_->HandleEvent(change);
  change.Body().kind = 1;
  change.Body().months = 0;
  country_->HandleEvent(change);
  change.Body().months = 12;
  change.Body().value = std::numeric_limits<f32>::quiet_NaN();
  country_->HandleEvent(change);
  EXPECT_TRUE(country_->modifiers->Entries().empty());
}

TEST_F(EventKindsTest, RegencyOnlyForARulerOfTheTable) {
  country_->monarch = std::make_unique<CGeneratedMonarch>();
  EXPECT_FALSE(Prepared(9, 10).applies);
  country_->monarch.reset();
  EXPECT_FALSE(Prepared(9, 10).applies);
}

TEST_F(EventKindsTest, TheReformationReachesAProvinceOnlyOnceItHasCome) {
  country_->religion.stateReligion = 3;
  Own(240).religion = 3;
  EXPECT_FALSE(Prepared(8, 0).applies);
  EventFlagStore()->SetRawFlag(kProtestantFlag, true);
  CGameEvent& e = Prepared(8, 0);
  ASSERT_TRUE(e.applies);
  EXPECT_EQ(e.province, 240u);
  EXPECT_EQ(e.params[0], 0);  // catholics turn protestant
}

TEST_F(EventKindsTest, ARevoltNeedsACandidateAndFewerThanFourRebelHeldProvinces) {
  // Without a national province there is no candidate: silent.
  EXPECT_FALSE(Prepared(1, 3).applies);
  for (u32 id = 240; id < 246; ++id) Own(id, true);
  CGameEvent& e = Prepared(1, 3);
  ASSERT_TRUE(e.applies);
  EXPECT_EQ(e.province, 243u);
}

TEST_F(EventKindsTest, TheGoldFleetIsLostOnceUntilTheGoldFlowsAgain) {
  CProvince& mine = Own(700);
  mine.continent = 1;
  static CGoods gold("GOLD", 10);
  mine.goods = &gold;
  ASSERT_TRUE(Prepared(14, 0).applies);
  country_->withholdsGold = 1;
  EXPECT_FALSE(Prepared(14, 0).applies);
  country_->withholdsGold = 0;
  // Nor do the mines of region 13, whose gold goes by land.
  const i32 region = mine.region;
  mine.region = 13;
  EXPECT_FALSE(Prepared(14, 0).applies);
  mine.region = region;
  mine.continent = 2;  // Europe's mines do not count
  EXPECT_FALSE(Prepared(14, 0).applies);
  mine.goods = nullptr;
}

TEST_F(EventKindsTest, ABankComesFrom1540ByTheCountryAndNeverTwice) {
  const struct {
    u32 country;
    i32 year;
    u8 bank;
    bool applies;
  } cases[] = {
      {7, 1539, 0, false},  // too early for anybody
      {7, 1650, 0, true},   // from 1640 ids 7 and 10 qualify at once
      {10, 1650, 0, true},
      {7, 1650, 1, false},  // a country with a bank never does
  };
  for (const auto& c : cases) {
    CCountry* country = GetCountry(c.country) ? GetCountry(c.country) : CreateCountry(c.country);
    country->bank = c.bank;
    GameClock()->SetDate({0, 0, c.year});
    event_->country = country;
    EXPECT_EQ(Prepared(20, 0).applies != 0, c.applies) << c.country << " " << c.year;
  }
}

TEST_F(EventKindsTest, AnInsultNeedsThreeCourtsAndTakesTheFirst) {
  // The search starts at random mod 80 = 10 and steps by 3.
  const u32 courts[] = {10, 13, 16};
  u32 capital = 240;
  for (u32 id : courts) {
    CCountry* court = CreateCountry(id);
    GetProvince(capital).continent = 2;
    used_.push_back(capital);
    court->capital = static_cast<i32>(capital++);
  }
  CGameEvent& e = Prepared(24, 90);
  ASSERT_TRUE(e.applies);
  EXPECT_EQ(e.params[1], 10);
  EXPECT_EQ(e.params[0], 25);
  // With two courts there is none.
  GetCountry(16)->capital = 0;
  EXPECT_FALSE(Prepared(24, 90).applies);
}

TEST_F(EventKindsTest, PlagueTestsOnlyItsFirstProvinceAgainstTheFortressLimit) {
  for (u32 id : {240u, 241u, 242u}) CityIn(Own(id), 10000.0f, 6.0f);
  CGameEvent& e = Prepared(30, 0);
  ASSERT_TRUE(e.applies);
  e.Apply();
  struct CityChange {
    CEventBody head;
    u32 province;
    f32 population, fortress;
    u32 manufactory;
  };
  const std::vector<CityChange> changes = Posted<CityChange>(CQZEVT_UNNAMED_209);
  // A fortress of 6 is not below the limit: only the second and third.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].province, 241u);
  EXPECT_EQ(changes[1].province, 242u);
  EXPECT_FLOAT_EQ(changes[0].population, 5000.0f);
}

TEST_F(EventKindsTest, InventionsAddNoResearchInTheirPrepare) {
  const i32 before = country_->technology->Track(kLandTech).researchPoints;
  CGameEvent& e = Prepared(33, 0);
  ASSERT_TRUE(e.applies);
  EXPECT_GE(e.params[0], 100);
  EXPECT_LE(e.params[0], 1000);
  EXPECT_EQ(country_->technology->Track(kLandTech).researchPoints, before);
}

TEST_F(EventKindsTest, TheResearchEventIsCheckedBeforeItIsAdded) {
  CPayloadEvent<CResearchEventBody> research(kResearchEventType, CObjectId(IdKind::kRegistered, 33));
  research.Body().country = 1;
  research.Body().points = 40;
  EXPECT_EQ(ApplyResearchEvent(33, research), kConsumed);
  research.Body().country = 120;  // no such country: taken, nothing added
  EXPECT_EQ(ApplyResearchEvent(33, research), kConsumed);
  CPlainEvent other(CQZEVT_EXECUTE_EVENT, CObjectId(IdKind::kRegistered, 33));
  EXPECT_EQ(ApplyResearchEvent(33, other), kNotConsumed);
}

TEST_F(EventKindsTest, AKindWithoutACandidateIsSilent) {
  // A country with no provinces, units, ruler or neighbours: every kind
  // that needs a target finds none, and none divides by its empty count.
  for (u32 kind : {1u, 2u, 3u, 7u, 8u, 9u, 10u, 14u, 18u, 24u, 26u, 27u, 29u, 30u, 31u, 32u, 36u, 37u, 39u, 50u, 52u,
                   57u, 58u, 59u}) {
    for (u32 random : {0u, 7u, 0x7FFFFFFFu}) EXPECT_FALSE(Prepared(kind, random).applies) << kind << " " << random;
  }
}

TEST_F(EventKindsTest, AMinisterLostDrawsHisMonthsFromTheEventsValue) {
  const struct {
    u32 random;
    i32 months;
  } cases[] = {{0, 12}, {11, 23}, {12, 12}, {29, 17}};
  for (const auto& c : cases) EXPECT_EQ(Prepared(12, c.random).params[0], c.months) << c.random;
}

TEST_F(EventKindsTest, AKindThatDoesNotExistNeverApplies) {
  for (u32 kind : {4u, 5u, 6u, 19u, 23u, 51u, 53u, 55u, 56u, 60u}) {
    EXPECT_EQ(FindKindSteps(kind), nullptr) << kind;
    EXPECT_FALSE(Prepared(kind, 0).applies) << kind;
  }
}

}  // namespace
}  // namespace qz

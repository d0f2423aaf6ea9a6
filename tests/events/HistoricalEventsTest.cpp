// The historical events of monarchs: the rows of their file, their dates
// after an accession, their runs and the list of their names.
#include "core/files/TextDB.h"
#include "events/game/HistoricalEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "core/time/GameClock.h"
#include "country/CountryTestSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"
#include "country/rulers/Monarch.h"

namespace qz {
namespace {

constexpr const char* kRows =
    "monarch;delay;kind;param0;a;b;c;text;name;;;;\n"
    "17;0;13;0;;;;;The Coronation Gift;;;;;\n"
    "17;12;13;0;;;;;A Tribute;;;;;\n"
    "17;12;40;0;;;;;An Edict;;;;;\n"
    "17;200;10;18;9;4;6;Jean-Baptiste Colbert;Colbert;;;;;\n"
    "17;30;7;0;;;;;;;;\n"
    "17;24;24;0;XXX;FRA;FRA;;The Unknown Court;;;;;\n"
    "18;5;13;0;;;;;Another Ruler's;;;;;\n"
    "5000;5;13;0;;;;;Too High;;;;;\n"
    "17;5;59;0;;;;;No Such Kind;;;;;\n"
    "17;5;13;0;;;;;Too Short\n";

class HistoricalEventsTest : public test::DatedCountryTest {
 protected:
  void SetUp() override {
    DatedCountryTest::SetUp();
    test::WriteFile(data_.Path() / "db" / "historical events monarchs.csv", kRows);
    LoadHistoricalEvents();
    ForgetQueuedReigns();
    previousSettings_ = SettingsFile();
    SetSettingsFile(&settings_);
    settings_.SetWord(kWordHistoricalEvents, 1);
    country_ = CreateCountry(1);
  }
  void TearDown() override {
    FreeHistoricalEvents();
    SetSettingsFile(previousSettings_);
    DatedCountryTest::TearDown();
  }

  // Crowns monarch 17 on the day.
  void Crown(const CGameDate& accession) {
    auto monarch = std::make_unique<CHistoricalMonarch>();
    monarch->Leader().IdHolder().SetId(CObjectId(IdKind::kLeader, 17));
    monarch->Leader().startDate = accession;
    country_->monarch = std::move(monarch);
  }

  static std::vector<CStartEventBody> Queued() {
    std::vector<CStartEventBody> queued;
    GetScheduler().ForEachEvent([&](CQZEvent& event) {
      if (event.GetType() == CQZEVT_START_EVENT) queued.push_back(*BodyOf<CStartEventBody>(event));
    });
    return queued;
  }

  CCountry* country_ = nullptr;
  CSettingsFile settings_;
  CSettingsFile* previousSettings_ = nullptr;
};

TEST_F(HistoricalEventsTest, RowsOfTheFileAreReadOrTracedAndSkipped) {
  const std::vector<CHistoricalEventRecord>& records = HistoricalEventRecords();
  // The monarch of 5,000, kind 59 and the short row are skipped.
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[0].delayMonths, 0u);
  EXPECT_EQ(records[0].name, "The Coronation Gift");
  const CHistoricalEventRecord& colbert = records[3];
  EXPECT_EQ(colbert.kind, 10u);
  EXPECT_EQ(colbert.param0, 18);
  EXPECT_EQ(colbert.paramA, 9);
  EXPECT_EQ(colbert.paramB, 4);
  EXPECT_EQ(colbert.paramC, 6);
  EXPECT_EQ(colbert.text2, "Jean-Baptiste Colbert");
  EXPECT_EQ(records[4].kind, 7u);  // twelve fields and no name
  EXPECT_TRUE(records[4].name.empty());
  EXPECT_EQ(records[5].paramA, 0);  // an unknown tag reads as 0
}

TEST_F(HistoricalEventsTest, NamesReadAsAListWithAnAmpersand) {
  EXPECT_EQ(ListHistoricalEventNames(17),
            "The Coronation Gift, A Tribute, An Edict, Colbert & The Unknown Court");
  EXPECT_EQ(ListHistoricalEventNames(18), "Another Ruler's");
  EXPECT_EQ(ListHistoricalEventNames(19), TextDB().GetText("FEOPT_EVENS_NO"));
  settings_.SetWord(kWordHistoricalEvents, 0);
  EXPECT_EQ(ListHistoricalEventNames(17), TextDB().GetText("FEOPT_EVENS_NO"));
}

TEST_F(HistoricalEventsTest, ANewRulersEventsAreQueuedOnTheirDays) {
  // Crowned ten months ago: the gift of five days after is past but comes.
  CGameDate accession = CurrentGameDate();
  accession.AddMonths(-10);
  Crown(accession);
  ScheduleMonarchEvents(*country_, 17);
  const std::vector<CStartEventBody> queued = Queued();
  ASSERT_EQ(queued.size(), 6u);
  CGameDate fiveDays = accession;
  fiveDays.AddDays(5);
  i32 gifts = 0;
  for (const CStartEventBody& body : queued) {
    EXPECT_EQ(body.country, 1u);
    if (body.kind == 13 && body.head.due == fiveDays) ++gifts;
  }
  EXPECT_EQ(gifts, 1);
}

TEST_F(HistoricalEventsTest, ARecordPastAtTheAccessionIsNotQueued) {
  // Crowned thirteen months ago: the two records of month 12 are past.
  CGameDate accession = CurrentGameDate();
  accession.AddMonths(-13);
  Crown(accession);
  ScheduleMonarchEvents(*country_, 17);
  EXPECT_EQ(Queued().size(), 4u);
}

TEST_F(HistoricalEventsTest, AfterALoadOnlyTheEventsStillToComeAreQueuedAgain) {
  CGameDate accession = CurrentGameDate();
  accession.AddMonths(-10);
  Crown(accession);
  ScheduleReigningMonarchEvents();
  // The gift of delay 0 is past: it is not run again.
  EXPECT_EQ(Queued().size(), 5u);
  // Nor is anything queued twice.
  ScheduleReigningMonarchEvents();
  EXPECT_EQ(Queued().size(), 5u);
}

TEST_F(HistoricalEventsTest, TwoRecordsOfOneDateRunInListOrder) {
  Crown(CurrentGameDate());
  ScheduleMonarchEvents(*country_, 17);
  std::vector<u32> kinds;
  while (std::unique_ptr<CQZEvent> event = GetScheduler().Pop()) {
    const auto* body = BodyOf<CStartEventBody>(*event);
    if (body && body->head.due.DayNumber() == CurrentGameDate().DayNumber() + 360) kinds.push_back(body->kind);
  }
  EXPECT_EQ(kinds, (std::vector<u32>{13, 40}));
}

TEST_F(HistoricalEventsTest, TheOptionOffQueuesNothing) {
  settings_.SetWord(kWordHistoricalEvents, 0);
  Crown(CurrentGameDate());
  ScheduleMonarchEvents(*country_, 17);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(HistoricalEventsTest, ACourtRecordWithAnUnknownFirstTagDoesNothing) {
  CPayloadEvent<CStartEventBody> start(CQZEVT_START_EVENT, kEventHostId);
  start.Body().kind = 24;
  start.Body().paramA = 0;
  start.Body().country = 1;
  GetScheduler().Clear();
  RunStartEvent(start);
  EXPECT_EQ(GetScheduler().Count(), 0u);
}

// The message of a ruler's event bears the name of its kind; the record's
// own name is for the list of the ruler's events.
TEST_F(HistoricalEventsTest, TheMessageBearsTheKindsName) {
  static std::vector<std::string> names;
  names.clear();
  const MessageSlots saved = GetMessageSlots();
  GetMessageSlots().post4 = [](u32, i32, TextArg name, TextArg, TextArg, TextArg) {
    names.emplace_back(name.Text());
    return 0;
  };
  SetControllerType(1, 1);
  CPayloadEvent<CStartEventBody> start(CQZEVT_START_EVENT, kEventHostId);
  start.Body().monarch = CObjectId(IdKind::kLeader, 17);
  start.Body().kind = 13;  // the coronation gift
  start.Body().country = 1;
  RunStartEvent(start);
  GetMessageSlots() = saved;
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], TextDB().GetText("EVENTNAME13"));
  EXPECT_NE(names[0], "The Coronation Gift");
}

TEST_F(HistoricalEventsTest, ARecordsRandomValueIsTheSameOnEveryMachine) {
  const CHistoricalEventRecord& record = HistoricalEventRecords()[1];
  const CGameDate day{0, 5, 1600};
  EXPECT_EQ(HistoricalRecordRandom(record, 1, day), HistoricalRecordRandom(record, 1, day));
  EXPECT_NE(HistoricalRecordRandom(record, 1, day), HistoricalRecordRandom(record, 2, day));
  EXPECT_LT(HistoricalRecordRandom(record, 1, day), 0x80000000u);
}

}  // namespace
}  // namespace qz

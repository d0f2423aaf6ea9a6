// The decisions of the historical events: the rows of their file, and the
// road of a choice from the record that asks it, through the host and the
// choice's own event, to the country that keeps it and the effect the host
// applies; a decision is made once.
#include "events/game/EventChoices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/objects/IdSpace.h"
#include "country/CountryTestSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"
#include "country/rulers/Monarch.h"
#include "country/requests/RequestBodies.h"
#include "events/EventFlagStore.h"
#include "events/game/EventArchive.h"
#include "events/game/GameEventsInstaller.h"
#include "events/game/HistoricalEvents.h"
#include "events/game/RandomEventManager.h"

namespace qz {
namespace {

constexpr const char* kRecords =
    "monarch;delay;kind;param0;a;b;c;text;name;;;;\n"
    "17;12;40;0;;;;;An Edict;;;;;\n"
    "17;24;40;0;;;;;A Council;;;;;\n";

// The first decision asks at the council; the others are skipped: a record
// nobody has, a choice of a kind no record carries, a short row, a second
// decision of the same record.
constexpr const char* kDecisions =
    "monarch;delay;kind;name;question;text1;kind1;param0;a;b;c;text;text2;kind2;param0;a;b;c;text\n"
    "17;24;40;N_COUNCIL;Q_COUNCIL;C_GOLD;13;0;0;0;0;;C_REFORM;50;0;-50;0;0;FRA\n"
    "17;36;40;N_NONE;Q_NONE;C_GOLD;13;0;0;0;0;;C_REFORM;40;0;0;0;0;\n"
    "17;12;40;N_EDICT;Q_EDICT;C_GOLD;59;0;0;0;0;;C_REFORM;40;0;0;0;0;\n"
    "17;12;40;N_EDICT;Q_EDICT;C_GOLD;13\n"
    "17;24;40;N_AGAIN;Q_AGAIN;C_GOLD;13;0;0;0;0;;C_REFORM;40;0;0;0;0;\n";

struct Notice {
  u32 type;
  i32 country;
  std::string name;
};

std::vector<Notice>& Notices() {
  static std::vector<Notice> notices;
  return notices;
}

class EventChoicesTest : public test::DatedCountryTest {
 protected:
  void SetUp() override {
    DatedCountryTest::SetUp();
    InitIdSpace(kNullId);
    std::string table = "id;kind;name\n";
    for (int n = 1; n <= 100; ++n) table += std::to_string(n) + ";" + std::to_string(n) + ";event\n";
    test::WriteFile(data_.Path() / "db" / "RandomEvents.csv", table);
    test::WriteFile(data_.Path() / "db" / "historical events monarchs.csv", kRecords);
    test::WriteFile(data_.Path() / "db" / "event choices.csv", kDecisions);
    LoadHistoricalEvents();
    CreateEventFlagStore();
    InstallGameEvents();
    CreateRandomEventManager();
    ForgetArchivedEventTexts();
    previousSettings_ = SettingsFile();
    SetSettingsFile(&settings_);
    Notices().clear();
    saved_ = GetMessageSlots();
    GetMessageSlots().post4 = [](u32 type, i32 country, TextArg a1, TextArg, TextArg, TextArg) {
      Notices().push_back({type, country, std::string(a1.Text())});
      return 0;
    };
    england_ = CreateCountry(1);
    CreateCountry(2);
    SetControllerType(1, 1);
  }
  void TearDown() override {
    ResetControllerTypes();
    GetMessageSlots() = saved_;
    DestroyRandomEventManager();
    DestroyEventFlagStore();
    FreeHistoricalEvents();
    SetSettingsFile(previousSettings_);
    ReleaseIdSpace();
    DatedCountryTest::TearDown();
  }

  // The council runs for England, as the record's day brings it: two years
  // after the accession of its ruler, the day the edict's record shares
  // kind and parameters with would fall a year ago.
  void HoldCouncil() {
    auto monarch = std::make_unique<CHistoricalMonarch>();
    monarch->Leader().IdHolder().SetId(CObjectId(IdKind::kLeader, 17));
    CGameDate accession = CurrentGameDate();
    accession.AddMonths(-24);
    monarch->Leader().startDate = accession;
    england_->monarch = std::move(monarch);
    CPayloadEvent<CStartEventBody> start(CQZEVT_START_EVENT, kEventHostId);
    const CHistoricalEventRecord& council = HistoricalEventRecords()[1];
    start.Body().monarch = council.monarch;
    start.Body().kind = council.kind;
    start.Body().country = 1;
    RunStartEvent(start);
  }

  // Routes what is queued: the requests and the choices' events; what the
  // host applied is kept by type.
  std::vector<u32> Pump() {
    std::vector<u32> applied;
    for (int guard = 0; guard < 50; ++guard) {
      std::unique_ptr<CQZEvent> event = GetScheduler().PopDueEvent();
      if (!event) event = GetScheduler().Pop();
      if (!event) break;
      if (event->GetType() == CQZEVT_EXECUTE_EVENT) {
        RouteEvent(*event);
      } else {
        applied.push_back(event->GetType());
      }
    }
    return applied;
  }

  static std::vector<CDatedId> Archive(const CCountry& country) { return country.archivedGameEvents; }

  CCountry* england_ = nullptr;
  MessageSlots saved_;
  CSettingsFile settings_;
  CSettingsFile* previousSettings_ = nullptr;
};

TEST_F(EventChoicesTest, RowsNamingARecordOfTheirOwnAreRead) {
  ASSERT_EQ(EventDecisions().size(), 1u);
  const CEventDecision& council = EventDecisions()[0];
  EXPECT_EQ(council.questionKey, "Q_COUNCIL");
  EXPECT_EQ(council.choices[0].textKey, "C_GOLD");
  EXPECT_EQ(council.choices[0].effect.kind, 13u);
  EXPECT_EQ(council.choices[1].effect.kind, 50u);
  EXPECT_EQ(council.choices[1].effect.paramA, -50);
  EXPECT_EQ(council.choices[1].effect.text2, "FRA");
  EXPECT_EQ(DecisionOfRecord(HistoricalEventRecords()[1]), &council);
  EXPECT_EQ(DecisionOfRecord(HistoricalEventRecords()[0]), nullptr);
  // Its two choices are events of their own.
  EXPECT_EQ(ChoiceEventId(0, 0), CObjectId(IdKind::kRegistered, 3000));
  EXPECT_NE(FindReceiver(ChoiceEventId(0, 1)), nullptr);
  EXPECT_EQ(FindReceiver(ChoiceEventId(1, 0)), nullptr);
}

TEST_F(EventChoicesTest, TheCouncilAsksAndTheChoiceTakenIsKeptAndApplied) {
  HoldCouncil();
  std::vector<CDatedId> archive = Archive(*england_);
  ASSERT_EQ(archive.size(), 1u);
  EXPECT_EQ(archive[0].id, RecordEventId(1));
  CArchivedEventView view;
  ASSERT_TRUE(DescribeArchivedEvent(*england_, archive[0], view));
  ASSERT_EQ(view.optionCount, 2u);
  EXPECT_EQ(view.options[0].id, ChoiceEventId(0, 0));
  EXPECT_EQ(view.options[1].id, ChoiceEventId(0, 1));
  EXPECT_NE(view.description.find(TextDB().GetText("Q_COUNCIL")), std::string::npos) << view.description;
  EXPECT_TRUE(CountryMayChooseEventOption(*england_, ChoiceEventId(0, 0)));
  EXPECT_FALSE(CountryMayChooseEventOption(*GetCountry(2), ChoiceEventId(0, 0)));

  // The council's own message has told the player, under its kind's name
  // as every ruler's event; the record's name is the list's.
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].name, TextDB().GetText("EVENTNAME40"));
  Notices().clear();

  // The player takes the gold: asked of the host, carried out by the
  // choice's event, told to England and kept in its archive.
  GetScheduler().Clear();
  england_->ExecuteGameEvent(ChoiceEventId(0, 0), 12345);
  const std::vector<u32> applied = Pump();
  EXPECT_EQ(std::count(applied.begin(), applied.end(), CQZEVT_GAINMONEY), 1);
  archive = Archive(*england_);
  ASSERT_EQ(archive.size(), 2u);
  EXPECT_EQ(archive[1].id, ChoiceEventId(0, 0));
  EXPECT_EQ(archive[1].date.DayNumber(), CurrentGameDate().DayNumber());
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].type, 4u);
  EXPECT_EQ(Notices()[0].country, 1);
  EXPECT_EQ(Notices()[0].name, TextDB().GetText("EVENTNAME13"));

  // Made once: the window offers no more, and a second ask is dropped.
  ASSERT_TRUE(DescribeArchivedEvent(*england_, archive[0], view));
  EXPECT_EQ(view.optionCount, 0u);
  EXPECT_FALSE(CountryMayChooseEventOption(*england_, ChoiceEventId(0, 1)));
  england_->ExecuteGameEvent(ChoiceEventId(0, 1), 777);
  EXPECT_TRUE(Pump().empty());
  EXPECT_EQ(Archive(*england_).size(), 2u);
}

TEST_F(EventChoicesTest, AChoiceNeverAskedOfTheCountryIsDropped) {
  // France was never asked: its word for England's choice changes nothing.
  GetCountry(2)->ExecuteGameEvent(ChoiceEventId(0, 0), 1);
  EXPECT_TRUE(Pump().empty());
  EXPECT_TRUE(Archive(*GetCountry(2)).empty());
}

TEST_F(EventChoicesTest, TheCountryKeepsOnlyTheEventsItCanName) {
  // An executed event told to England that names no random or historical
  // event: kept by no machine.
  CPayloadEvent<CExecuteEventBody> told(CQZEVT_EXECUTE_EVENT, CountryId(1));
  told.Body().event = CObjectId(IdKind::kRegistered, 4);
  told.Body().country = CountryId(1);
  EXPECT_EQ(england_->HandleEvent(told), kNotConsumed);
  EXPECT_TRUE(Archive(*england_).empty());
  // A random event told to it is kept on its due day and shown.
  CPayloadEvent<CExecuteEventBody> plague(CQZEVT_EXECUTE_EVENT, CountryId(1));
  plague.Body().event = CObjectId(IdKind::kRegistered, 13);
  plague.Body().country = CountryId(1);
  plague.GetBody()->due = CGameDate{4, 2, 1600};
  EXPECT_EQ(england_->HandleEvent(plague), kNotConsumed);
  ASSERT_EQ(Archive(*england_).size(), 1u);
  EXPECT_EQ(Archive(*england_)[0].date.DayNumber(), (CGameDate{4, 2, 1600}).DayNumber());
  EXPECT_EQ(Notices().size(), 1u);
}

}  // namespace
}  // namespace qz

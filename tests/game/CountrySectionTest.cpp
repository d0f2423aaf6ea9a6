// The country block of scenarios and save games as the top-level reader
// hands it on: the keys and their rules, the closing steps, the mended
// faults, the writer's order and keys; the scenario's "mission" block; the
// three active-mission slots and the mission and game-event requests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SectionText.h"
#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdHolders.h"
#include "core/objects/IdSpace.h"
#include "core/saves/SaveGameHooks.h"
#include "core/saves/SaveGameReader.h"
#include "country/CountryTestSupport.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Relations.h"
#include "country/missions/CountryMission.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/TagTable.h"
#include "country/rulers/Leader.h"
#include "country/rulers/Monarch.h"
#include "country/rulers/MonarchTable.h"
#include "game/SaveSections.h"
#include "game/ScenarioInfo.h"
#include "world/map/MapProvinceAccess.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz::test {
namespace {

// A mission of the events area, as far as the country sees one.
class FakeMission : public CCountryMission {
 public:
  FakeMission(u32 kind, u32 number) : kind_(kind), holder_({7, number}, this) {}
  u32 GetKind() const override { return kind_; }
  CValueNode* Write() const override {
    auto* list = new CListNode;
    list->Add(new CValuePair(kw::type, new CIntegerNode(static_cast<i32>(kind_))));
    return list;
  }
  const CObjectId& GetId() const override { return holder_.GetId(); }
  u32 Test() const override { return kMissionRunning; }
  i32 GetTarget() const override { return 0; }
  CGameDate GetDeadline() const override { return {}; }
  void SetDeadline(const CGameDate&) override {}
  const char* GetTitle() const override { return ""; }
  void ComposeTexts() override {}

 private:
  u32 kind_;
  CObjectIdHolder holder_;
};

u32 g_missionsMade = 0;

std::string Tag(u32 id) { return CountryIdToTag(id); }

class CountrySection : public CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    InstallScenarioHeader();
    InstallSaveSections();
    ResetScenarioInfo();
    SetSettingsFile(&settings_);
    GetScheduler().Clear();
    InitIdSpace(kNullId);
  }
  void TearDown() override {
    for (u32 id = 1; id <= 1472; ++id) {
      CProvince& province = GetProvince(id);
      province.owner = province.controller = nullptr;
    }
    SetSettingsFile(nullptr);
    GetCountryHooks() = {};
    GetSaveGameHooks() = {};
    DeleteScenarioInfo();
    GetScheduler().Clear();
    DeleteCountryList();  // the countries delete their missions by id
    ReleaseIdSpace();
    g_missionsMade = 0;
    CountryTest::TearDown();
  }

  void Read(std::string_view text) {
    const std::filesystem::path file = data_.Path() / "scenarios" / "test.qzg";
    WriteFile(file, text);
    CStatementReader reader(file, "r");
    ReadAllObjects(reader);
  }
  // The country's block as the writer prints it.
  std::string Written(const CCountry& country) {
    return SectionText((data_.Path()) / "out.txt", kw::country, country.Write());
  }
  bool Reported(const std::string& text) const { return boxes_.Contains(text); }

  CSettingsFile settings_;
};

TEST_F(CountrySection, TreasuryOfAHumanScenarioCountryFollowsTheDifficulty) {
  struct Case {
    u32 controller;
    u32 difficulty;
    bool saved;
    f32 expected;
  };
  const Case cases[] = {
      {kControllerLocalHuman, 0, false, 300.0f},  {kControllerLocalHuman, 4, false, 50.0f},
      {kControllerRemoteHuman, 3, false, 75.0f},  {kControllerLocalHuman, 2, false, 100.0f},
      {kControllerLocalHuman, 0, true, 100.0f},   {kControllerComputer, 0, false, 100.0f},
  };
  for (const Case& c : cases) {
    DeleteCountryList();
    ResetControllerTypes();
    SetControllerType(1, c.controller);
    settings_.SetWord(kWordDifficulty, c.difficulty);
    ResetScenarioInfo().saved = c.saved ? 1 : 0;
    Read("country = { tag = " + Tag(1) + " treasury = 100 }");
    ASSERT_NE(GetCountry(1), nullptr);
    EXPECT_FLOAT_EQ(GetCountry(1)->treasury, c.expected) << c.controller << " " << c.difficulty << " " << c.saved;
  }
}

TEST_F(CountrySection, SharesVictoryPointsAndYesNo) {
  const std::string tag = Tag(2);
  Read("country = { tag = " + tag +
       " navalpercentage = 1.5 major = yes major = no vp = 7 missiontype = 3 }\n"
       "country = { tag = " + Tag(3) + " navalpercentage = -0.2 vp = 7 vp = 4 }");
  const CCountry* a = GetCountry(2);
  const CCountry* b = GetCountry(3);
  ASSERT_TRUE(a && b);
  EXPECT_FLOAT_EQ(a->navalShare, 1.0f);
  EXPECT_FLOAT_EQ(b->navalShare, 0.0f);
  EXPECT_EQ(a->major, 1);
  EXPECT_FLOAT_EQ(a->victoryPoints, 7.0f);
  EXPECT_FLOAT_EQ(a->victoryPointTotal, 7.0f);
  EXPECT_FLOAT_EQ(b->victoryPoints, 4.0f);
  EXPECT_FLOAT_EQ(b->victoryPointTotal, 7.0f);
  EXPECT_EQ(a->missionType, 2);
  const std::string text = Written(*a);
  EXPECT_NE(text.find("missiontype = 3"), std::string::npos);
  // The total first, then the points, so both come back.
  EXPECT_NE(text.find("vp = 7.000000"), std::string::npos);
}

TEST_F(CountrySection, BudgetSharesAreNormalisedAfterTheBlock) {
  Read("country = { tag = " + Tag(4) +
       " navalpercentage = 0.5 landpercentage = 0.6 stabilitypercentage = 0.2 tepercentage = 0.1"
       " pepercentage = 0 treasurypercentage = 0.3 }");
  const CCountry* c = GetCountry(4);
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->navalShare, 0.5f);
  EXPECT_FLOAT_EQ(c->landShare, 0.5f);
  EXPECT_FLOAT_EQ(c->stabilityShare, 0.0f);
  EXPECT_FLOAT_EQ(c->tradeShare, 0.0f);
  EXPECT_FLOAT_EQ(c->productionShare, 0.0f);
  EXPECT_FLOAT_EQ(c->treasuryShare, 0.0f);
}

TEST_F(CountrySection, ProvinceIdsAreCheckedBeforeTheyAreKept) {
  Read("country = { tag = " + Tag(5) + " ownedprovinces = { 12 0 } treasury = 9 }");
  const CCountry* c = GetCountry(5);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->ownedProvinces.GetCount(), 1u);
  EXPECT_EQ(ListValueToInt(c->ownedProvinces.GetFirst()->value), 12);
  EXPECT_EQ(GetProvince(12).GetOwner(), c);
  EXPECT_TRUE(Reported("Illegal province ID  0"));
  // The rest of the section is skipped, and the closing steps still ran.
  EXPECT_FLOAT_EQ(c->treasury, 0.0f);
  EXPECT_FLOAT_EQ(c->treasuryShare + c->navalShare + c->landShare + c->tradeShare + c->productionShare +
                      c->stabilityShare,
                  1.0f);

  Read("country = { tag = " + Tag(6) + " controlledprovinces = { 1473 } knownprovinces = { 7 -1 } }");
  EXPECT_EQ(GetCountry(6)->controlledProvinces.GetCount(), 0u);
  EXPECT_TRUE(Reported("Illegal province ID  1473"));
}

TEST_F(CountrySection, ACityGivenToACountryThatDoesNotOwnItsProvinceMovesWhole) {
  // Country 1 owns province 12; country 2's section puts a city there; when
  // country 3 takes the province, the city leaves country 2's list, so no
  // two lists hold it (the teardown would delete it twice under ASan).
  Read("country = { tag = " + Tag(1) + " ownedprovinces = { 12 } }\n"
       "country = { tag = " + Tag(2) + " city = { location = 12 population = 3000 } }\n"
       "country = { tag = " + Tag(3) + " ownedprovinces = { 12 } }");
  ASSERT_NE(GetProvince(12).city, nullptr);
  const CCountry* taker = GetCountry(3);
  ASSERT_NE(taker, nullptr);
  EXPECT_EQ(GetProvince(12).GetOwner(), taker);
  EXPECT_TRUE(taker->cities.Contains(static_cast<CNamedObject*>(GetProvince(12).city)));
  EXPECT_EQ(GetCountry(2)->cities.GetCount(), 0u);
  EXPECT_EQ(GetCountry(1)->cities.GetCount(), 0u);
}

TEST_F(CountrySection, NegativeColonistsStopWithTheirMessage) {
  Read("country = { tag = " + Tag(7) + " colonists = -1 dynamism = 5 }\ncountry = { tag = " +
       Tag(8) + " colonists = many }");
  EXPECT_TRUE(Reported("Can't have negative colonists"));
  EXPECT_FLOAT_EQ(GetCountry(7)->colonists, 0.0f);  // the stock is kept as none
  EXPECT_EQ(GetCountry(7)->dynamism, 0);
  EXPECT_FLOAT_EQ(GetCountry(8)->colonists, 0.0f);  // a word leaves the field, which is not negative
}

TEST_F(CountrySection, AnUnexpectedKeySkipsToTheBraceAndTheNextSectionIsRead) {
  Read("country = { tag = " + Tag(9) + " nonsense = { 1 2 } badboy = 3 }\ncountry = { tag = " +
       Tag(10) + " badboy = 4 }");
  EXPECT_TRUE(Reported("Country : Unexpected field"));
  EXPECT_EQ(GetCountry(9)->badboy, 0);
  EXPECT_EQ(GetCountry(10)->badboy, 4);
}

TEST_F(CountrySection, ABlockKeyWithoutItsBraceIsReportedAndTheSectionReadsOn) {
  // Taken as a block, each of these would read the country's next
  // statements, and at last its closing brace, as its own.
  for (const char* statement : {"war = 5", "combatlosses = 3", "attritionlosses = many", "disbandlosses = 1",
                                 "religion = catholic", "minister = Colbert"}) {
    DeleteCountryList();
    const std::size_t before = boxes_.Messages().size();
    Read("country = { tag = " + Tag(9) + " " + statement + " badboy = 3 }\ncountry = { tag = " + Tag(10) +
         " badboy = 4 }");
    u32 reports = 0;
    for (std::size_t i = before; i < boxes_.Messages().size(); ++i) {
      if (boxes_.Messages()[i].find("No Left curly") != std::string::npos) ++reports;
    }
    EXPECT_EQ(reports, 1u) << statement;
    ASSERT_NE(GetCountry(9), nullptr) << statement;
    EXPECT_EQ(GetCountry(9)->badboy, 3) << statement;
    ASSERT_NE(GetCountry(10), nullptr) << statement;
    EXPECT_EQ(GetCountry(10)->badboy, 4) << statement;
  }
}

TEST_F(CountrySection, RebelsNativesAndPiratesDoNotLearnTheProvincesTheyHold) {
  // They take provinces in the game without learning them; a real country
  // learns what it holds.
  CMapProvinceAccess* const map = &MapProvinces();
  SetMapProvinceAccess(&ProvinceTable());
  Read("country = { tag = " + Tag(kRebelCountry) + " controlledprovinces = { 12 } }\n"
       "country = { tag = " + Tag(kNativeCountry) + " controlledprovinces = { 13 } }\n"
       "country = { tag = " + Tag(kPirateCountry) + " controlledprovinces = { 14 } }\n"
       "country = { tag = " + Tag(5) + " controlledprovinces = { 15 } }");
  const struct {
    u32 country;
    u32 province;
    bool learnt;
  } cases[] = {{kRebelCountry, 12, false}, {kNativeCountry, 13, false}, {kPirateCountry, 14, false}, {5, 15, true}};
  for (const auto& c : cases) {
    ASSERT_NE(GetCountry(c.country), nullptr) << c.country;
    EXPECT_EQ(GetProvince(c.province).GetController(), GetCountry(c.country)) << c.country;
    EXPECT_EQ(GetProvince(c.province).IsKnownBy(c.country), c.learnt) << c.country;
    EXPECT_EQ(GetCountry(c.country)->knownProvinces.GetCount(), c.learnt ? 1u : 0u) << c.country;
    GetProvince(c.province).ClearDiscovery();
  }
  SetMapProvinceAccess(map);
}

TEST_F(CountrySection, ADateWithAnUnknownKeyIsReportedAndTheSectionReadsOn) {
  // The date keeps what it read before the stray key; the rest of its block
  // is skipped and the country goes on with its own next statement.
  Read("country = { tag = " + Tag(9) + " lastpeace = { year = 1520 colour = { red } }"
       " wardates = { " + Tag(10) + " = { year = 1510 bogus = 1 } " + Tag(11) + " = { year = 1511 } }"
       " badboy = 3 }\ncountry = { tag = " + Tag(10) + " badboy = 4 }");
  EXPECT_TRUE(Reported("Date : Unexpected field"));
  const CCountry* country = GetCountry(9);
  ASSERT_NE(country, nullptr);
  EXPECT_EQ(country->lastPeace.year, 1520);
  EXPECT_EQ(country->warDates[10].year, 1510);
  EXPECT_EQ(country->warDates[11].year, 1511);
  EXPECT_EQ(country->badboy, 3);
  ASSERT_NE(GetCountry(10), nullptr);
  EXPECT_EQ(GetCountry(10)->badboy, 4);
}

TEST_F(CountrySection, AnErrorInsideANestedBlockSkipsTheWholeSection) {
  // The monarch gives up at its stray key, deep inside its date: the rest of
  // the country is skipped, and the next section is read as its own.
  Read("country = { tag = " + Tag(9) + " monarch = { name = \"R\" deathdate = { year = 1500 odd = { 1 } }"
       " ADM = 5 } badboy = 3 }\ncountry = { tag = " + Tag(10) + " badboy = 4 }");
  EXPECT_TRUE(Reported("Date : Unexpected field"));
  EXPECT_EQ(GetCountry(9)->badboy, 0);
  ASSERT_NE(GetCountry(10), nullptr);
  EXPECT_EQ(GetCountry(10)->badboy, 4);
}

TEST_F(CountrySection, AFileEndingInsideASectionStopsTheRead) {
  Read("country = { tag = " + Tag(11) + " badboy = 3 ledger = { ");
  ASSERT_NE(GetCountry(11), nullptr);
  EXPECT_EQ(GetCountry(11)->badboy, 3);
}

TEST_F(CountrySection, DefaultMonarchsAreReadForAScenarioOnly) {
  const std::string tag = Tag(12);
  WriteFile(data_.Path() / "db" / "monarchs" / ("monarchs." + tag),
            "historicalmonarch = { id = { type = 6 id = 4001 } name = \"Ruler\" startdate = { year = 1480 month = "
            "january day = 0 } deathdate = { year = 1520 month = january day = 0 } ADM = 5 DIP = 5 MIL = 5 }\n");
  Read("country = { tag = " + tag + " }");
  EXPECT_EQ(GetCountry(12)->monarchTable.GetCount(), 1u);
  Read("country = { tag = " + Tag(13) + " monarchtable = { } }");
  EXPECT_EQ(GetCountry(13)->monarchTable.GetCount(), 0u);
  // A saved country always carries the key, so the file is never read.
  const std::string text = Written(*GetCountry(13));
  EXPECT_NE(text.find("monarchtable"), std::string::npos);
}

TEST_F(CountrySection, DatesEventsAndTheRunningKeysRoundTrip) {
  const std::string tag = Tag(14);
  const std::string other = Tag(15);
  Read("country = { tag = " + tag + " diplomaticdates = { " + other +
       " = { year = 1500 month = march day = 3 } } wardates = { " + other +
       " = { year = 1501 month = may day = 1 } } archivedgameevents = { { year = 1499 month = june day = 2 } 44 }"
       " treasury = 12.5 income = 2.7 }");
  const CCountry* c = GetCountry(14);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->diplomaticDates[15].year, 1500);
  EXPECT_EQ(c->warDates[15].month, 4);
  ASSERT_EQ(c->archivedGameEvents.size(), 1u);
  EXPECT_EQ(c->archivedGameEvents[0].id, CObjectId(7, 44));
  const std::string first = Written(*c);
  // Read back into another country: the same block.
  DeleteCountryList();
  Read(first);
  ASSERT_NE(GetCountry(14), nullptr);
  EXPECT_EQ(Written(*GetCountry(14)), first);
}

TEST_F(CountrySection, ARunningGamesWarTaxesGoldAndRulerRestoreSurviveTheSave) {
  // War taxes, withheld gold and a temporary change of the ruler's values
  // live only in a running game; the save keeps them under their own keys,
  // and a country without them writes none.
  GetRouterHooks().isHost = [] { return true; };
  Read("country = { tag = " + Tag(16) + " }");
  CCountry* c = GetCountry(16);
  ASSERT_NE(c, nullptr);
  const std::string plain = Written(*c);
  EXPECT_EQ(plain.find("wartax"), std::string::npos);
  EXPECT_EQ(plain.find("monarchrestore"), std::string::npos);

  c->warTax = 3;
  c->withholdsGold = 1;
  c->PostMonarchRestore({CGameDate(4, 6, 1500), 7, 5, 2});
  const std::string saved = Written(*c);
  EXPECT_NE(saved.find("wartax = 3"), std::string::npos);
  EXPECT_NE(saved.find("withholdgold = yes"), std::string::npos);

  DeleteCountryList();
  GetScheduler().Clear();
  Read(saved);
  const CCountry* back = GetCountry(16);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->warTax, 3);
  EXPECT_EQ(back->withholdsGold, 1);
  ASSERT_EQ(back->monarchRestores.size(), 1u);
  EXPECT_EQ(back->monarchRestores[0].date, CGameDate(4, 6, 1500));
  EXPECT_EQ(back->monarchRestores[0].adm, 7);
  EXPECT_EQ(back->monarchRestores[0].mil, 2);
  EXPECT_EQ(GetScheduler().Count(), 1u) << "the restore is queued again";
  EXPECT_EQ(Written(*back), saved);
  GetRouterHooks().isHost = nullptr;
}

u32 ProvinceCountGame() { return 2; }

TEST_F(CountrySection, AProvinceCountGamesCounterSurvivesTheSaveAndTheOwnedProvincesAddNothing) {
  // A game being loaded is not running: the owned provinces it reads are
  // the save's own and leave the counter as the save wrote it.
  GetCountryHooks().gameType = &ProvinceCountGame;
  Read("country = { tag = " + Tag(17) + " }");
  CCountry* c = GetCountry(17);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Written(*c).find("provincecounter"), std::string::npos);
  c->provinceCounter = -3;
  const std::string saved = Written(*c);
  EXPECT_NE(saved.find("provincecounter = -3"), std::string::npos) << saved;

  DeleteCountryList();
  Read("country = { tag = " + Tag(17) + " ownedprovinces = { 5 6 7 } provincecounter = 12 }");
  ASSERT_NE(GetCountry(17), nullptr);
  EXPECT_EQ(GetCountry(17)->provinceCounter, 12);
  DeleteCountryList();
  Read(saved);
  ASSERT_NE(GetCountry(17), nullptr);
  EXPECT_EQ(GetCountry(17)->provinceCounter, -3);
  EXPECT_EQ(Written(*GetCountry(17)), saved);
  // More provinces than the map holds is no count at all.
  DeleteCountryList();
  Read("country = { tag = " + Tag(17) + " provincecounter = 99999 }");
  ASSERT_NE(GetCountry(17), nullptr);
  EXPECT_EQ(GetCountry(17)->provinceCounter, 0);
}

TEST_F(CountrySection, TradeRestrictionsInForceSurviveTheSave) {
  // The game event that lifts them again is queued and saved: a loaded game
  // that forgot them would lift restrictions it no longer held, and hold
  // them for ever after.
  Read("country = { tag = " + Tag(16) + " }");
  CCountry* c = GetCountry(16);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Written(*c).find("traderestrictions"), std::string::npos);
  c->refusesTradeWithAll = 1;
  const std::string saved = Written(*c);
  EXPECT_NE(saved.find("traderestrictions = yes"), std::string::npos);
  DeleteCountryList();
  Read(saved);
  ASSERT_NE(GetCountry(16), nullptr);
  EXPECT_EQ(GetCountry(16)->refusesTradeWithAll, 1);
  EXPECT_EQ(Written(*GetCountry(16)), saved);
}

TEST_F(CountrySection, ArmCountsAtZeroBesideAStandingRegimentSurviveTheSave) {
  // Losses take whole men off the counts by their own rounding, so the counts
  // can stand at zero while a regiment of hundreds is in the field. A block
  // without them has its counts made anew from the units it reads, as the
  // military area's reader does here: the save must write them even at zero.
  GetCountryHooks().readUnit = [](CCountry& country, bool, CStatementReader& reader) {
    country.units.AddTail(new CNamedObject("regiment"));
    country.unitCounts[kInfantry] += 400;
    return reader.SkipBlock();
  };
  GetCountryHooks().writeUnits = [](const CCountry& country, CListNode& list) {
    country.units.Each([&list](CNamedObject*) {
      auto* unit = new CListNode;
      unit->Add(new CValuePair(kw::infantry, new CIntegerNode(400)));
      list.Add(new CValuePair(kw::landunit, unit));
    });
  };
  Read("country = { tag = " + Tag(20) + " landunit = { infantry = 400 } }");
  CCountry* c = GetCountry(20);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->unitCounts[kInfantry], 400);
  c->LoseInfantry(400.0f, 0);
  ASSERT_EQ(c->unitCounts[kInfantry], 0);
  ASSERT_EQ(c->units.GetCount(), 1u);

  const std::string saved = Written(*c);
  EXPECT_NE(saved.find("armcounts = { 0 0 0 0 0 0 }"), std::string::npos) << saved;
  DeleteCountryList();
  Read(saved);
  const CCountry* back = GetCountry(20);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->units.GetCount(), 1u);
  EXPECT_EQ(back->unitCounts[kInfantry], 0);
  EXPECT_EQ(Written(*back), saved);

  // Without units and with every count at zero nothing is written.
  DeleteCountryList();
  Read("country = { tag = " + Tag(20) + " }");
  ASSERT_NE(GetCountry(20), nullptr);
  EXPECT_EQ(Written(*GetCountry(20)).find("armcounts"), std::string::npos);
}

TEST_F(CountrySection, AColonistUnderWaySurvivesTheSaveAndArrivesAgain) {
  // The dated end of a journey lives only in the queue: the save keeps the
  // journey while it travels, and the host posts its end again on load.
  GetRouterHooks().isHost = [] { return true; };
  Read("country = { tag = " + Tag(17) + " }");
  CCountry* c = GetCountry(17);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Written(*c).find("journey"), std::string::npos);
  c->journeys.push_back({CQZEVT_COLONIST_ARRIVED, 811, CGameDate(9, 3, 1501), 1, CObjectId{4712, 9}});
  const std::string saved = Written(*c);
  EXPECT_NE(saved.find("journey = {"), std::string::npos);

  DeleteCountryList();
  GetScheduler().Clear();
  Read(saved);
  const CCountry* back = GetCountry(17);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->journeys.size(), 1u);
  EXPECT_EQ(back->journeys[0].type, CQZEVT_COLONIST_ARRIVED);
  EXPECT_EQ(back->journeys[0].province, 811u);
  EXPECT_EQ(back->journeys[0].arrival, CGameDate(9, 3, 1501));
  EXPECT_EQ(back->journeys[0].marker, (CObjectId{4712, 9}));
  ASSERT_EQ(GetScheduler().Count(), 1u) << "the arrival is queued again";
  EXPECT_EQ(Written(*back), saved);

  // A hostile journey (a type that is no journey's end, a province off the
  // map) is refused and queues nothing.
  DeleteCountryList();
  GetScheduler().Clear();
  Read("country = { tag = " + Tag(17) + " journey = { type = 204 location = 811 date = { year = 1501 } value = 1 }" +
       " journey = { type = 147 location = 4000 date = { year = 1501 } value = 1 } }");
  ASSERT_NE(GetCountry(17), nullptr);
  EXPECT_TRUE(GetCountry(17)->journeys.empty());
  EXPECT_EQ(GetScheduler().Count(), 0u);
  GetRouterHooks().isHost = nullptr;
}

TEST_F(CountrySection, TheWriterFollowsTheTableOrder) {
  Read("country = { tag = " + Tag(24) +
       " minister = { name = \"M\" id = { type = 4712 id = 3 } ADM = 1 DIP = 1 MIL = 1 }"
       " monarch = { name = \"R\" ADM = 5 DIP = 5 MIL = 5 } loan = { amount = 5 interest = 5 tag = bank }"
       " archivedgameevents = { { year = 1492 month = may day = 0 } 3 } }");
  const CNodeRef tree(GetCountry(24)->Write());
  std::vector<u32> keys;
  tree->AsList()->EachChild([&](CValueNode* pair) { keys.push_back(pair->GetKeywordId()); });
  using namespace kw;
  const std::vector<u32> expected{
      tag, ai, badboy, colonialattempts, colonialnation, major, bank, stock, ledger, basevp, vp, vp, modifiers,
      lastbankruptcy, war, lastpeace, combatlosses, attritionlosses, disbandlosses, cancelledloans, extendedloans,
      treasury, income, inflation, beuraucracy, revolt, manpower, landmaintenance, navalmaintenance,
      navalpercentage, landpercentage, tepercentage, pepercentage, stabilitypercentage, treasurypercentage,
      religion, minister, monarch, diplomacy, changedreligion, missionpercentage, missiontype, missionareaname,
      missionname, missionarea, knownprovinces, ownedprovinces, controlledprovinces, nationalprovinces, loan,
      monarchtable, leadertable, technology, archivedgameevents, diplomaticdates, wardates, colonists, diplomats,
      merchants, dynamism};
  EXPECT_EQ(keys, expected);
}

TEST_F(CountrySection, TheMinisterIsWrittenWheneverItIsSet) {
  Read("country = { tag = " + Tag(16) +
       " minister = { name = \"Colbert\" id = { type = 4712 id = 9 } ADM = 9 DIP = 5 MIL = 3 } }");
  EXPECT_NE(Written(*GetCountry(16)).find("Colbert"), std::string::npos);
}

TEST_F(CountrySection, AFourthMissionBlockIsReportedAndDropped) {
  GetCountryHooks().readMission = [](CStatementReader& reader) -> CCountryMission* {
    reader.SkipBlock();
    return new FakeMission(2, 100 + g_missionsMade++);
  };
  Read("country = { tag = " + Tag(17) +
       " mission = { type = 1 } mission = { type = 1 } mission = { type = 1 } mission = { type = 1 } }");
  const CCountry* c = GetCountry(17);
  EXPECT_EQ(c->activeMissionCount, 3u);
  EXPECT_TRUE(Reported("country.activemissions"));
}

TEST_F(CountrySection, WithoutMissionsOrUnitsTheirBlocksAreSkipped) {
  TraceCapture trace;
  Read("country = { tag = " + Tag(18) +
       " mission = { type = 1 target = { 1 2 } } landunit = { name = \"A\" location = { 1 } } badboy = 2 }");
  EXPECT_EQ(GetCountry(18)->badboy, 2);
  EXPECT_EQ(GetCountry(18)->activeMissionCount, 0u);
  EXPECT_TRUE(trace.Contains("mission block"));
}

TEST_F(CountrySection, UnitBlocksGoToTheUnitsReader) {
  static std::vector<bool> naval;
  naval.clear();
  GetCountryHooks().readUnit = [](CCountry&, bool isNaval, CStatementReader& reader) {
    naval.push_back(isNaval);
    return reader.SkipBlock();
  };
  Read("country = { tag = " + Tag(23) + " navalunit = { a = 1 } landunit = { b = { 2 } } badboy = 1 }");
  EXPECT_EQ(naval, (std::vector<bool>{true, false}));
  EXPECT_EQ(GetCountry(23)->badboy, 1);
}

TEST_F(CountrySection, TheScenarioMissionBlock) {
  Read("country = { tag = " + Tag(19) + " }\nmission = { tag = " + Tag(19) +
       " missiontype = 2 missionarea = { 3 4 } missionalliance = { " + Tag(20) +
       " } missionname = \"Conquest\" missionpercentage = 40 }");
  const CCountry* c = GetCountry(19);
  EXPECT_EQ(c->major, 1);
  EXPECT_EQ(c->missionType, 1);
  EXPECT_EQ(c->missionArea.GetCount(), 3u);
  EXPECT_STREQ(c->missionName.data(), "Conquest");
  EXPECT_FLOAT_EQ(c->missionPercentage, 40.0f);
}

class CountryMissions : public CountrySection {};

TEST_F(CountryMissions, SlotsTakeThreeAndRemoveOnlyWhatIsActive) {
  CCountry* c = CreateCountry(21);
  FakeMission a(1, 1), b(2, 2), d(3, 3), e(4, 4);
  c->missions = {d.GetId(), e.GetId()};
  EXPECT_TRUE(c->AddActiveMission(a.GetId()));
  EXPECT_TRUE(c->AddActiveMission(b.GetId()));
  EXPECT_TRUE(c->AddActiveMission(d.GetId()));
  EXPECT_EQ(c->missions.size(), 1u);  // d left the list
  EXPECT_FALSE(c->AddActiveMission(e.GetId()));
  EXPECT_EQ(c->activeMissionCount, 3u);
  EXPECT_EQ(c->missions.size(), 1u);
  EXPECT_TRUE(c->HasMissionOfKind(4));  // e, still in the list
  EXPECT_TRUE(c->HasMissionOfKind(2));
  EXPECT_FALSE(c->HasMissionOfKind(9));
  c->RemoveActiveMission(e.GetId());
  EXPECT_EQ(c->activeMissionCount, 3u);
  c->RemoveActiveMission(b.GetId());
  EXPECT_EQ(c->activeMissionCount, 2u);
  EXPECT_TRUE(c->AddActiveMission(e.GetId()));
  EXPECT_EQ(c->activeMissions[1], e.GetId());
  c->activeMissions = {};  // the missions are this test's, not the country's
  c->missions.clear();
}

TEST_F(CountryMissions, RequestsWithUnknownIdsPostNothing) {
  CCountry* c = CreateCountry(22);
  GetRouterHooks().isHost = [] { return true; };
  c->ActivateMission({7, 999});
  c->ExecuteGameEvent({7, 999});
  EXPECT_EQ(GetScheduler().Count(), 0u);
  c->RequestNewMission(5);
  ASSERT_EQ(GetScheduler().Count(), 1u);
  auto event = GetScheduler().PopDueEvent();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->GetType(), CQZEVT_REQUEST_NEW_MISSION);
  const auto* body = BodyOf<CRequestMissionBody>(*event);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->kind, 5u);
  EXPECT_EQ(body->head.receiver, CObjectId(IdKind::kCountry, 22));
}

// The number an executed game event carries is drawn by the machine that
// posts it, host or client, from its own stream: rand() after srand(5)
// gives 54 (5 x 214013 + 2531011 = 3601076, >> 16 = 54), and the game's
// generator is left where it was.
TEST_F(CountryMissions, AnExecutedGameEventCarriesThePostingMachinesOwnNumber) {
  CCountry* c = CreateCountry(22);
  CReceiverIdHolder gameEvent;
  ASSERT_TRUE(gameEvent.SetId({7, 998}));
  for (const bool host : {true, false}) {
    GetRouterHooks().isHost = host ? +[] { return true; } : +[] { return false; };
    LocalRand().Seed(5);
    SimRand().Seed(9);
    c->ExecuteGameEvent({7, 998});
    ASSERT_EQ(GetScheduler().Count(), 1u);
    auto event = GetScheduler().PopDueEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetType(), CQZEVT_EXECUTE_EVENT);
    const auto* body = BodyOf<CExecuteEventBody>(*event);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->head.receiver, CObjectId(2, 7));
    EXPECT_EQ(body->event, CObjectId(7, 998));
    EXPECT_EQ(body->country, CObjectId(IdKind::kCountry, 22));
    EXPECT_EQ(body->random, 54u) << (host ? "host" : "client");
    EXPECT_EQ(SimRand().State(), 9u);
  }
  GetRouterHooks().isHost = nullptr;
}

TEST_F(CountrySection, AlliancesKeepTheirOpenOffersAndCallsToArms) {
  CAlliance alliance;
  alliance.members = {1, 2};
  alliance.openOffers = 2;
  alliance.calledToArms = {3};
  const std::filesystem::path file = data_.Path() / "alliance.txt";
  const std::string text = SectionText(file, kw::alliance, alliance.Write());
  EXPECT_NE(text.find("openoffers = 2"), std::string::npos) << text;
  CStatementReader reader(file, "r");
  ASSERT_EQ(reader.ReadStatement(), 1);
  CAlliance back;
  EXPECT_EQ(back.Read(reader), 0);
  EXPECT_EQ(back.openOffers, 2);
  EXPECT_EQ(back.calledToArms, std::vector<u32>{3});
  // The keys stay out of an alliance that holds neither.
  CAlliance plain;
  CNodeRef plainTree(plain.Write());
  EXPECT_EQ(plainTree->AsList()->Count(), 6u);
}

TEST_F(CountrySection, AGeneratedRulerReadFromAFileAwaitsItsSuccessionAndAHistoricalOneDoesNot) {
  struct Succession {
    u32 country;
    i32 death;
  };
  static std::vector<Succession> asked;
  asked.clear();
  GetLeaderHooks().scheduleSuccession = [](u32 countryId, const CMonarch& ruler) {
    asked.push_back({countryId, ruler.Leader().endDate.DayNumber()});
  };
  Read("country = { tag = " + Tag(24) +
       " monarch = { name = \"R\" deathdate = { year = 1530 month = march day = 4 } ADM = 5 DIP = 5 MIL = 5 } }"
       " country = { tag = " + Tag(25) +
       " historicalmonarch = { id = { type = 6 id = 4002 } name = \"H\" startdate = { year = 1480 month = january"
       " day = 0 } deathdate = { year = 1520 month = january day = 0 } ADM = 5 DIP = 5 MIL = 5 } }");
  GetLeaderHooks().scheduleSuccession = nullptr;
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].country, 24u);
  EXPECT_EQ(asked[0].death, CGameDate(4, 2, 1530).DayNumber());
}

}  // namespace
}  // namespace qz::test

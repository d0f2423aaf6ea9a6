// The province block of scenarios and save games: which provinces a save
// carries, the keys and their rules, and the end of a looting.
#include <gtest/gtest.h>

#include <string>

#include "SectionText.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/DataPath.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/saves/SaveGameHooks.h"
#include "core/saves/SaveGameReader.h"
#include "country/state/GlobalState.h"
#include "game/ProvinceSection.h"
#include "game/SaveSections.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::test {
namespace {

constexpr u32 kId = 40;

class ProvinceSection : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSaveSections();
    GetScheduler().Clear();
    CProvince& p = GetProvince(kId);
    saved_ = {p.tax, p.initialTax, p.religion, p.initialReligion, p.natives, p.nativesMax};
    p.tax = p.initialTax = 4;
    p.religion = p.initialReligion = 3;
    p.natives = p.nativesMax = 0;
    p.looted = p.winter = p.storm = p.whiteman = p.conquistadorTested = 0;
    p.ferocity = p.efficiency = 0;
  }
  void TearDown() override {
    CProvince& p = GetProvince(kId);
    p.tax = saved_[0];
    p.initialTax = saved_[1];
    p.religion = saved_[2];
    p.initialReligion = saved_[3];
    p.natives = saved_[4];
    p.nativesMax = saved_[5];
    p.looted = p.whiteman = p.conquistadorTested = 0;
    GetGlobalState().fantasy = 0;
    GetSaveGameHooks() = {};
    GetProvinceServices().read = nullptr;
    GetRouterHooks().isHost = nullptr;
    GetScheduler().Clear();
  }
  static CGlobalState& GetGlobalState() { return GlobalState(); }

  void Read(const std::string& text) {
    const std::filesystem::path file = dir_.Path() / "p.qzg";
    WriteFile(file, text);
    CStatementReader reader(file, "r");
    ReadAllObjects(reader);
  }
  std::string Written(const CProvince& province) {
    return SectionText((dir_.Path()) / "out.txt", kw::province, WriteProvince(province));
  }
  bool Reported(const std::string& text) const { return boxes_.Contains(text); }

  TempDir dir_;
  CriticalBoxRecorder boxes_;
  std::array<i32, 6> saved_{};
};

TEST_F(ProvinceSection, AProvinceEqualToItsTableRowIsNotSaved) {
  CProvince& p = GetProvince(kId);
  EXPECT_FALSE(ProvinceNeedsSaving(p));
  struct Case {
    const char* what;
    void (*change)(CProvince&);
  };
  const Case cases[] = {
      {"looted", [](CProvince& q) { q.looted = 1; }},
      {"settled", [](CProvince& q) { q.whiteman = 1; }},
      {"conquistador measured", [](CProvince& q) { q.conquistadorTested = 1; }},
      {"natives", [](CProvince& q) { q.natives = 2; }},
      {"tax", [](CProvince& q) { q.tax = 5; }},
      {"religion", [](CProvince& q) { q.religion = 4; }},
      {"fantasy", [](CProvince&) { GlobalState().fantasy = 1; }},
  };
  for (const Case& c : cases) {
    c.change(p);
    EXPECT_TRUE(ProvinceNeedsSaving(p)) << c.what;
    TearDown();
    SetUp();
  }
}

TEST_F(ProvinceSection, KeysAndTheirRules) {
  Read("province = { id = 40 income = 3 tax = 5 ferocity = 2.7 efficiency = 2 natives = 7 max = 9"
       " religion = orthodox whiteman = yes whiteman = no }");
  const CProvince& p = GetProvince(kId);
  EXPECT_EQ(p.tax, 5);
  EXPECT_FLOAT_EQ(p.ferocity, 2.7f);
  EXPECT_FLOAT_EQ(p.efficiency, 2.0f);
  EXPECT_EQ(p.natives, 7);
  EXPECT_EQ(p.nativesMax, 9);
  EXPECT_EQ(p.religion, 4);
  EXPECT_EQ(p.whiteman, 1);
  const std::string text = Written(p);
  EXPECT_NE(text.find("ferocity = 2.700000"), std::string::npos) << text;
  EXPECT_NE(text.find("religion = orthodox"), std::string::npos) << text;
  // Written only once the natives have measured a conquistador.
  EXPECT_EQ(text.find("conquistador"), std::string::npos) << text;
}

TEST_F(ProvinceSection, TheNativesMeasureAConquistadorOnceEvenAcrossASave) {
  GetProvince(kId).conquistadorTested = 1;
  const std::string text = Written(GetProvince(kId));
  EXPECT_NE(text.find("conquistador = yes"), std::string::npos) << text;
  GetProvince(kId).conquistadorTested = 0;
  Read("province = { id = 40 conquistador = yes }");
  EXPECT_EQ(GetProvince(kId).conquistadorTested, 1);
}

TEST_F(ProvinceSection, AReligionOutsideTheTableWritesNoKey) {
  GetProvince(kId).religion = 9;
  EXPECT_EQ(Written(GetProvince(kId)).find("religion"), std::string::npos);
  Read("province = { id = 40 religion = muslim }");
  EXPECT_TRUE(Reported("Unknown religion"));
  EXPECT_EQ(GetProvince(kId).religion, 9);
}

TEST_F(ProvinceSection, AnIdBeyondTheMapChangesNothing) {
  const i32 before = GetProvince(1472).tax;
  Read("province = { id = 1473 tax = 99 }\nprovince = { id = 40 tax = 6 }");
  EXPECT_TRUE(Reported("illegal province id"));
  EXPECT_EQ(GetProvince(1472).tax, before);
  EXPECT_EQ(GetProvince(kId).tax, 6);  // the next section is read
}

TEST_F(ProvinceSection, AnUnexpectedKeyEndsTheBlockAndTheNextIsRead) {
  Read("province = { id = 40 nonsense = 3 tax = 8 }\nprovince = { id = 40 natives = 2 }");
  EXPECT_TRUE(Reported("Province : Unexpected field"));
  EXPECT_EQ(GetProvince(kId).tax, 4);
  EXPECT_EQ(GetProvince(kId).natives, 2);
}

TEST_F(ProvinceSection, ADateWithAnUnknownKeyIsReportedAndTheSectionReadsOn) {
  const CGameDate before = GetProvince(kId).unlootDate;
  GetProvince(kId).unlootDate = CGameDate();
  Read("province = { id = 40 date = { year = 1495 when = { soon } month = june } tax = 8 }\n"
       "province = { id = 40 natives = 2 }");
  EXPECT_TRUE(Reported("Date : Unexpected field"));
  EXPECT_EQ(GetProvince(kId).unlootDate.year, 1495);
  EXPECT_EQ(GetProvince(kId).unlootDate.month, 0);  // read after the stray key: skipped
  EXPECT_EQ(GetProvince(kId).tax, 8);
  EXPECT_EQ(GetProvince(kId).natives, 2);
  GetProvince(kId).unlootDate = before;
}

TEST_F(ProvinceSection, ADateKeyWithoutItsBraceIsReportedAndTheSectionReadsOn) {
  // Taken as a block, the date would read the province's next statements,
  // and at last its closing brace, as its own.
  const CGameDate before = GetProvince(kId).unlootDate;
  for (const char* statement : {"date = 1495", "nationalism = june"}) {
    GetProvince(kId).tax = 4;
    GetProvince(kId).natives = 0;
    const std::size_t reports = boxes_.Messages().size();
    Read(std::string("province = { id = 40 ") + statement + " tax = 8 }\nprovince = { id = 40 natives = 2 }");
    ASSERT_EQ(boxes_.Messages().size(), reports + 1) << statement;
    EXPECT_NE(boxes_.Messages().back().find("No Left curly"), std::string::npos) << statement;
    EXPECT_EQ(GetProvince(kId).tax, 8) << statement;
    EXPECT_EQ(GetProvince(kId).natives, 2) << statement;
  }
  EXPECT_EQ(GetProvince(kId).unlootDate, before);
}

TEST_F(ProvinceSection, AnUnexpectedKeyWithABlockValueSkipsTheWholeSection) {
  Read("province = { id = 40 nonsense = { 1 { 2 } } tax = 8 }\nprovince = { id = 40 natives = 2 }");
  EXPECT_TRUE(Reported("Province : Unexpected field"));
  EXPECT_EQ(GetProvince(kId).tax, 4);
  EXPECT_EQ(GetProvince(kId).natives, 2);
}

TEST_F(ProvinceSection, LootingEndsByAnEventOnTheHostOnly) {
  GetRouterHooks().isHost = [] { return false; };
  Read("province = { id = 40 date = { year = 1493 month = march day = 0 } looted = yes }");
  EXPECT_EQ(GetProvince(kId).looted, 1);
  EXPECT_EQ(GetScheduler().Count(), 0u);

  GetProvince(kId).looted = 0;
  GetRouterHooks().isHost = [] { return true; };
  Read("province = { id = 40 date = { year = 1493 month = march day = 0 } looted = yes }");
  u32 unloots = 0;
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    if (event.GetType() == CQZEVT_UNLOOT_PROVINCE && event.GetBody()->due.year == 1493) ++unloots;
  });
  EXPECT_EQ(unloots, 1u);
}

TEST_F(ProvinceSection, ALootingSaidTwiceEndsOnce) {
  // The end clears the flag whatever its day: a spare one would cut short
  // a later looting of the same province.
  GetRouterHooks().isHost = [] { return true; };
  Read("province = { id = 40 date = { year = 1493 month = march day = 0 } looted = yes "
       "date = { year = 1494 month = march day = 0 } looted = yes }");
  EXPECT_EQ(GetProvince(kId).looted, 1);
  u32 unloots = 0;
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    if (event.GetType() == CQZEVT_UNLOOT_PROVINCE) ++unloots;
  });
  EXPECT_EQ(unloots, 1u);
}

}  // namespace
}  // namespace qz::test

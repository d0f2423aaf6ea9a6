// The year report book against its budgets: a year's end on the grand
// campaign (every graph samples, then every ledger closes its year) within
// 1 ms; the victory-point graph of 30 countries with 301 years each within
// 2 ms a frame; and the "eyr" section of a game 300 years long written and
// read again within 50 ms, its size reported; the province value table of a
// country holding every land province of the campaign (about a thousand
// rows) built, shown and sorted within 5 ms. The sample world comes from
// $QZ_TEST_DATA.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SampleGame.h"
#include "WindowScreen.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/saves/YearReportSections.h"
#include "game/GameStart.h"
#include "platform/pictures/Screen.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "reports/yearreport/EconomyTablePages.h"
#include "reports/yearreport/GraphPage.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/TradingPost.h"
#include "reports/yearreport/YearReportBook.h"

namespace {

using namespace qz;

bool StartCampaign(benchmark::State& state, const char* folder) {
  if (!bench::LoadSampleWorld(state, folder)) return false;
  CreateGameObject("scenarios\\1492.qzg", 1);
  if (!IsGameRunning() || !GetYearReportBook()) {
    state.SkipWithError("the grand campaign did not start with its book");
    return false;
  }
  GetYearReportBook()->BuildPages();
  return true;
}

void BM_YearEnd(benchmark::State& state) {
  if (!StartCampaign(state, "qz-bench-eyr-year")) return;
  CYearReportBook& book = *GetYearReportBook();
  for (auto _ : state) {
    // A full graph drops its values but still works out the year.
    CPlainEvent yearEnd(CQZEVT_UNNAMED_177, IdAll);
    book.HandleEvent(yearEnd);
  }
  DeleteGameObject();
}
BENCHMARK(BM_YearEnd)->Unit(benchmark::kMicrosecond);

void BM_VictoryGraphFrame(benchmark::State& state) {
  const auto screen = bench::OpenWindowScreen(state);
  if (!screen) return;
  CYearReportGraphPage page("Victory Points");
  for (int country = 0; country < 30; ++country) {
    std::string name = "C";
    name += std::to_string(country);
    auto series = std::make_unique<CGraphSeries>(name, static_cast<u16>(country * 2111));
    for (int year = 0; year < CGraphSeries::kCapacity; ++year) series->Append(static_cast<f32>((year * (country + 3)) % 500));
    page.AddSeries(std::move(series));
  }
  for (auto _ : state) page.DrawPage(GetScreenImage());
  state.counters["values"] = 30.0 * CGraphSeries::kCapacity;
}
BENCHMARK(BM_VictoryGraphFrame)->Unit(benchmark::kMillisecond);

void BM_SectionAfter300Years(benchmark::State& state) {
  if (!StartCampaign(state, "qz-bench-eyr-save")) return;
  CYearReportBook& book = *GetYearReportBook();
  for (int year = 0; year < 300; ++year) book.SampleYear();
  const std::filesystem::path path = bench::ProcessFolder("qz-bench-eyr-save") / "eyr.qzg";
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    {
      CStatementReader writer(path, "w");
      const CNodeRef section(new CValuePair(kw::eyr, WriteYearReport()));
      section->Write(writer, 0);
      writer.Close();
    }
    CStatementReader reader(path, "r");
    if (reader.ReadStatement() == 1) ReadYearReport(reader);
  }
  bytes = std::filesystem::file_size(path);
  state.counters["bytes"] = static_cast<double>(bytes);
  DeleteGameObject();
}
BENCHMARK(BM_SectionAfter300Years)->Unit(benchmark::kMillisecond);

void BM_ProvinceValuePage(benchmark::State& state) {
  if (!StartCampaign(state, "qz-bench-eyr-values")) return;
  const u32 england = TagToCountryId("ENG");
  CCountry* owner = GetCountry(england);
  for (u32 id = 1; id < england; ++id) {
    if (GetControllerType(id) == kControllerLocalHuman) SetControllerType(id, kControllerComputer);
  }
  SetControllerType(england, kControllerLocalHuman);
  if (!owner || LocalPlayerCountryId() != england) {
    state.SkipWithError("England is not the local player");
    DeleteGameObject();
    return;
  }
  // Every land province of the world becomes England's, those without a
  // settlement with a trading post, for the table; all goes back afterwards.
  std::vector<CCountry*> owners(kLastMapProvince + 1, nullptr);
  std::vector<std::unique_ptr<CTradingPost>> posts;
  std::vector<u32> posted;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    CProvince& province = GetProvince(id);
    owners[id] = province.owner;
    if (!province.IsLand()) continue;
    if (!province.HasSettlement()) {
      posts.push_back(std::make_unique<CTradingPost>());
      posts.back()->SetLevel(1.0f);
      province.tradingPost = posts.back().get();
      posted.push_back(id);
    }
    province.owner = owner;
  }
  CProvinceValuePage page;
  i32 rows = 0;
  for (auto _ : state) {
    page.OnShow();
    page.Sort(1);
    rows = page.RowCount();
    page.OnHide();
  }
  state.counters["rows"] = rows;
  for (u32 id = 1; id <= kLastMapProvince; ++id) GetProvince(id).owner = owners[id];
  for (u32 id : posted) GetProvince(id).tradingPost = nullptr;
  DeleteGameObject();
}
BENCHMARK(BM_ProvinceValuePage)->Unit(benchmark::kMillisecond);

}  // namespace

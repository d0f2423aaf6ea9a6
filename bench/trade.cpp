// The centres of trade and territories in the grand campaign: the monthly
// update (merchant totals, victory points, then the centres' values), the
// yearly update (growth, moves and every province's choice of centre) and
// one owner change of a province of the largest country (control, cities,
// territories regrouped).
//
// The campaign's file does not give provinces owners yet, so the benchmark
// hands every land province to one of the campaign's countries by area (so
// that countries hold connected blocks), founds a city of 6,000 in each and
// lets every province choose its centre before timing. The sample world
// comes from $QZ_TEST_DATA (or $QZ_DATA).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "ProcessFolder.h"
#include "app/install/AreaInstallers.h"
#include "app/shell/ShellHooks.h"
#include "core/base/Diagnostics.h"
#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/COTList.h"
#include "country/province/Territory.h"
#include "game/GameStart.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace {

using namespace qz;

const char* SampleWorld() {
  if (const char* env = std::getenv("QZ_TEST_DATA")) return env;
  return std::getenv("QZ_DATA");
}

struct Campaign {
  Campaign();
  ~Campaign() { DeleteGameObject(); }
  bool ready = false;
  CCountry* largest = nullptr;
  CCountry* neighbour = nullptr;
  u32 province = 0;  // of the largest country, with a foreign neighbour
};

bool StartCampaign() {
  if (IsGameRunning()) return true;
  const char* world = SampleWorld();
  if (!world) return false;
  SetDataRoot(world);
  const std::filesystem::path user = bench::ProcessFolder("qz-bench-trade");
  std::filesystem::create_directories(user);
  SetUserRoot(user);
  SetCriticalBox([](const std::string&) { return CriticalAnswer::Ignore; });
  InstallAreas();
  GetFrameHooks().isFrontEndShowing = [] { return false; };
  InstallProvinceTable();
  if (!LoadWorldMap() || !TextDB().Load(0)) return false;
  CreateGameObject("scenarios\\1492.qzg", 1);
  return IsGameRunning();
}

Campaign::Campaign() {
  if (!StartCampaign()) return;
  // The campaign's country sections are not read yet: its great powers
  // stand in for the states of 1492.
  std::vector<CCountry*> countries;
  for (u32 id = 1; id <= 11; ++id) countries.push_back(GetCountry(id) ? GetCountry(id) : CreateCountry(id));
  std::vector<u32> held(kCountrySlots, 0);
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    CProvince& p = GetProvince(id);
    if (!p.IsLand() || p.area <= 0) continue;
    CCountry* owner = countries[static_cast<std::size_t>(p.area) % countries.size()];
    if (!owner) continue;
    auto* city = new CCity;
    city->SetPopulation(6000.0f);
    city->SetLocation(id);
    owner->cities.AddTail(city);
    p.SetOwner(owner);
    p.SetController(owner);
    ++held[owner->GetCountryId()];
  }
  for (CCountry* country : countries) {
    if (country && (!largest || held[country->GetCountryId()] > held[largest->GetCountryId()])) largest = country;
  }
  for (u32 id = 1; id <= kLastMapProvince && province == 0 && largest; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.owner != largest) continue;
    const CProvinceNeighbours& list = p.Neighbours();
    for (int i = 0; i < list.GetLandCount(); ++i) {
      const CProvince& q = GetProvince(list.At(i).provinceId);
      if (q.owner && q.owner != largest) {
        province = id;
        neighbour = q.owner;
        break;
      }
    }
  }
  for (u32 id = 0; id <= kLastMapProvince; ++id) CentresOfTrade().AssignProvince(id);
  ready = province != 0;
}

void BM_CentresMonthly(benchmark::State& state) {
  const Campaign campaign;
  if (!campaign.ready) {
    state.SkipWithError("set QZ_TEST_DATA to a generated sample world");
    return;
  }
  for (auto _ : state) {
    CentresOfTrade().MonthlyUpdate();
    CentresOfTrade().RecomputeValues();
  }
  state.counters["centres"] = CentresOfTrade().Count();
}
BENCHMARK(BM_CentresMonthly)->Unit(benchmark::kMillisecond);

void BM_CentresYearly(benchmark::State& state) {
  const Campaign campaign;
  if (!campaign.ready) {
    state.SkipWithError("set QZ_TEST_DATA to a generated sample world");
    return;
  }
  for (auto _ : state) CentresOfTrade().YearlyUpdate();
  state.counters["centres"] = CentresOfTrade().Count();
}
BENCHMARK(BM_CentresYearly)->Unit(benchmark::kMillisecond);

void BM_OwnerChangeInLargestCountry(benchmark::State& state) {
  const Campaign campaign;
  if (!campaign.ready) {
    state.SkipWithError("set QZ_TEST_DATA to a generated sample world");
    return;
  }
  CProvince& p = GetProvince(campaign.province);
  for (auto _ : state) {
    // Back and forth, one change an iteration.
    p.SetOwner(p.owner == campaign.largest ? campaign.neighbour : campaign.largest);
  }
  state.counters["territories"] = static_cast<double>(campaign.largest->territories.size());
  state.counters["provinces"] = static_cast<double>(campaign.largest->ownedProvinces.GetCount());
}
BENCHMARK(BM_OwnerChangeInLargestCountry)->Unit(benchmark::kMillisecond);

}  // namespace

// The diplomatic lists under load: 98 countries, 100 alliances and 10 wars.
// Rebuilding every relation flag, one tick-loop event offered through the
// global state to the alliances, and the handlers that end wars and
// countries: an accepted peace between sides of three that cedes three
// provinces, a white peace, the annexation of a vassal of 20 provinces
// (each at most 2 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "ProcessFolder.h"
#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/files/DataPath.h"
#include "core/objects/IdSpace.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/War.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/object/CountryInstaller.h"
#include "country/object/CountryList.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/requests/RequestBodies.h"
#include "country/state/GlobalState.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr u32 kAlliances = 100;
constexpr u32 kWars = 10;

std::vector<u32> Members(GameRand& rand, u32 count) {
  std::vector<u32> members;
  while (members.size() < count) {
    const u32 id = 1 + static_cast<u32>(rand.Next()) % 79;
    if (std::find(members.begin(), members.end(), id) == members.end()) members.push_back(id);
  }
  return members;
}

// Countries 1..98 and the lists, once for the whole run.
void SetUpWorld() {
  static bool done = false;
  if (done) return;
  done = true;
  const std::filesystem::path root = bench::ProcessFolder("qz_bench_diplomacy");
  std::filesystem::create_directories(root / "ai");
  for (const char* name : {"default.ai", "holland.ai"}) std::ofstream(root / "ai" / name) << "ai-prefs = { war = 1 }\n";
  SetDataRoot(root);
  InitIdSpace(kNullId);
  InstallCountryArea();
  for (u32 id = 1; id <= 98; ++id) CreateCountry(id);

  GameRand rand(11);
  ClearDiplomacyLists();
  for (u32 i = 0; i < kAlliances; ++i) {
    auto* alliance = new CAlliance;
    alliance->Init();
    alliance->type = i % 2 ? alliance_type::kMilitary : alliance_type::kDynastic;
    alliance->members = Members(rand, 2 + i % 3);
    alliance->expiry = CGameDate(0, 0, 9999);
    DiplomacyLists().alliances.AddTail(alliance);
  }
  for (u32 i = 0; i < kWars; ++i) {
    auto* war = new CWar;
    const std::vector<u32> sides = Members(rand, 6);
    for (bool attacker : {true, false}) {
      auto side = std::make_unique<CAlliance>();
      side->Init();
      side->type = alliance_type::kWarSide;
      side->members = std::vector<u32>(sides.begin() + (attacker ? 0 : 3), sides.begin() + (attacker ? 3 : 6));
      war->SetSide(attacker, std::move(side));
    }
    DiplomacyLists().wars.AddTail(war);
  }
}

void BM_RecomputeRelationFlags(benchmark::State& state) {
  SetUpWorld();
  for (auto _ : state) RecomputeRelationFlags();
}
BENCHMARK(BM_RecomputeRelationFlags)->Unit(benchmark::kMicrosecond);

void BM_TickThroughTheGlobalState(benchmark::State& state) {
  SetUpWorld();
  CFixedBodyEvent tick(CQZEVT_TIMER_TICK_LOOP, IdAll);
  for (auto _ : state) benchmark::DoNotOptimize(GlobalState().HandleEvent(tick));
  if (DiplomacyLists().alliances.GetCount() != kAlliances) state.SkipWithError("an alliance dissolved");
}
BENCHMARK(BM_TickThroughTheGlobalState)->Unit(benchmark::kMicrosecond);

// A war of 82..84 against 85..87, with ids, added to
// the lists; the benchmark's own countries stay out of the random ones.
CWar* AddBenchWar() {
  auto* war = new CWar;
  war->SetId(NewObjectId());
  for (bool attacker : {true, false}) {
    auto side = std::make_unique<CAlliance>();
    side->Init();
    side->type = alliance_type::kWarSide;
    side->SetId(NewObjectId());
    side->members = attacker ? std::vector<u32>{82, 83, 84} : std::vector<u32>{85, 86, 87};
    war->SetSide(attacker, std::move(side));
  }
  DiplomacyLists().wars.AddTail(war);
  RecomputeRelationFlags();
  return war;
}

void BM_AcceptedPeaceOfSidesOfThree(benchmark::State& state) {
  SetUpWorld();
  for (auto _ : state) {
    state.PauseTiming();
    CWar* war = AddBenchWar();
    for (u32 id : {240u, 241u, 242u}) GetProvince(id).SetOwner(GetCountry(85));
    CPayloadEvent<CPeaceOfferBody> create(CQZEVT_EXEC_CREATE_PEACE_OFFER, CountryId(82));
    create.Body().offer = NewObjectId();
    create.Body().war = war->GetId();
    create.Body().from = 82;
    create.Body().to = 85;
    create.Body().demanding = 1;
    create.Body().cash = 300.0f;
    create.Body().provinceCount = 3;
    for (u32 i = 0; i < 3; ++i) create.Body().provinces[i] = 240 + i;
    GetCountry(82)->HandleEvent(create);
    CPayloadEvent<CPeaceAnswerBody> answer(CQZEVT_OFFER_PEACE, CountryId(82));
    answer.Body().alliance = create.Body().offer;
    GetCountry(82)->HandleEvent(answer);
    CPayloadEvent<CPeaceAnswerBody> accept(CQZEVT_EXEC_ACCEPT_PEACE, CountryId(82));
    accept.Body().alliance = create.Body().offer;
    state.ResumeTiming();
    GetCountry(82)->HandleEvent(accept);
  }
  if (DiplomacyLists().wars.GetCount() != kWars) state.SkipWithError("the peace left its war standing");
}
BENCHMARK(BM_AcceptedPeaceOfSidesOfThree)->Unit(benchmark::kMicrosecond);

void BM_WhitePeace(benchmark::State& state) {
  SetUpWorld();
  for (auto _ : state) {
    state.PauseTiming();
    CWar* war = AddBenchWar();
    CPayloadEvent<CWarIdBody> peace(CQZEVT_WHITE_PEACE, CountryId(82));
    peace.Body().war = war->GetId();
    state.ResumeTiming();
    GetCountry(82)->HandleEvent(peace);
  }
  if (DiplomacyLists().wars.GetCount() != kWars) state.SkipWithError("the white peace left its war standing");
}
BENCHMARK(BM_WhitePeace)->Unit(benchmark::kMicrosecond);

void BM_AnnexationOfAVassalOfTwenty(benchmark::State& state) {
  SetUpWorld();
  constexpr u32 kVassal = 81;
  for (auto _ : state) {
    state.PauseTiming();
    if (!GetCountry(kVassal)) CreateCountry(kVassal);
    for (u32 id = 300; id < 320; ++id) GetProvince(id).SetOwner(GetCountry(kVassal));
    CPayloadEvent<CTwoWordBody> annex(CQZEVT_EXEC_SET_ANNEXATION, CountryId(88));
    annex.Body().first = 88;
    annex.Body().second = kVassal;
    state.ResumeTiming();
    GetCountry(88)->HandleEvent(annex);
  }
  if (GetCountry(kVassal)) state.SkipWithError("the vassal was not annexed");
}
BENCHMARK(BM_AnnexationOfAVassalOfTwenty)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qz

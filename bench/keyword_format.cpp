// The keyword text format on a save game of about 5 MB: tokenizing it,
// reading it through the top-level reader into value trees, and writing
// those trees back. Figures are in bytes of the file per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "ProcessFolder.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/Tokenizer.h"
#include "core/objects/ObjectIdText.h"
#include "core/saves/SaveGameReader.h"
#include "core/saves/SaveGameWriter.h"
#include "core/time/GameDateText.h"
#include "support/GenericSaveSections.h"

namespace qz {
namespace {

constexpr std::uintmax_t kTargetSize = 5u << 20;

CListNode* IntList(int count, int seed) {
  CListNode* list = new CListNode;
  for (int i = 0; i < count; ++i) list->Add(new CIntegerNode((seed * 37 + i * 11) % 1473));
  return list;
}

CListNode* ProvinceTree(int id, int round) {
  CListNode* tree = new CListNode;
  tree->Add(new CValuePair(kw::id, new CIntegerNode(id)));
  tree->Add(new CValuePair(kw::name, new CStringNode("Province number " + std::to_string(id))));
  tree->Add(new CValuePair(kw::owningCountry, ObjectIdToValueNode(CountryId(1 + id % 6))));
  tree->Add(new CValuePair(kw::controllingCountry, ObjectIdToValueNode(CountryId(1 + id % 5))));
  tree->Add(new CValuePair(kw::population, new CIntegerNode(1000 + id * 17 % 90000)));
  tree->Add(new CValuePair(kw::value, new CFloatNode(static_cast<f32>(id % 97) / 8.0f)));
  tree->Add(new CValuePair(kw::looted, new CBoolValue(id % 3 == 0)));
  tree->Add(new CValuePair(kw::religion, new CIdentifierNode(kw::catholic + static_cast<u32>(id % 3))));
  tree->Add(new CValuePair(kw::date, WriteGameDate({id % 30, id % 12, 1492 + id % 300})));
  CListNode* city = new CListNode;
  city->Add(new CValuePair(kw::id, ObjectIdToValueNode({4712, static_cast<u32>(id * 3)})));
  city->Add(new CValuePair(kw::level, new CIntegerNode(id % 6)));
  city->Add(new CValuePair(kw::manufactory, new CBoolValue(id % 7 == 0)));
  city->Add(new CValuePair(kw::dateupgraded, WriteGameDate({1, 2, 1550})));
  tree->Add(new CValuePair(kw::city, city));
  tree->Add(new CValuePair(kw::knownprovinces, IntList(12, id + round)));
  return tree;
}

CListNode* CountryTree(int id) {
  CListNode* tree = new CListNode;
  tree->Add(new CValuePair(kw::tag, new CIdentifierNode(std::string_view(test::GenericSaveSections::IdToTag(
                                        static_cast<u32>(id))))));
  tree->Add(new CValuePair(kw::treasury, new CFloatNode(1234.5f + static_cast<f32>(id))));
  tree->Add(new CValuePair(kw::ownedprovinces, IntList(200, id)));
  tree->Add(new CValuePair(kw::knownprovinces, IntList(1400, id + 1)));
  for (int leader = 0; leader < 40; ++leader) {
    CListNode* record = new CListNode;
    record->Add(new CValuePair(kw::name, new CStringNode("Leader " + std::to_string(leader))));
    record->Add(new CValuePair(kw::id, ObjectIdToValueNode({4712, static_cast<u32>(9000 + leader)})));
    record->Add(new CValuePair(kw::startdate, WriteGameDate({0, 3, 1500 + leader})));
    record->Add(new CValuePair(kw::deathdate, WriteGameDate({0, 3, 1540 + leader})));
    tree->Add(new CValuePair(kw::leader, record));
  }
  return tree;
}

// Writes provinces and countries until the file holds about 5 MB.
class SaveFixture {
 public:
  SaveFixture() {
    folder_ = bench::ProcessFolder("qz-bench-keyword");
    std::filesystem::create_directories(folder_);
    path_ = folder_ / "big.qzg";
    test::GenericSaveSections sections;
    sections.multiplayer = true;
    for (int round = 0; size_ < kTargetSize; ++round) {
      for (int id = 0; id <= 1472; ++id) sections.provinces.push_back({0, CNodeRef(ProvinceTree(id, round))});
      for (const auto& [tag, id] : test::GenericSaveSections::kTags) {
        sections.countries.push_back({0, CNodeRef(CountryTree(static_cast<int>(id)))});
      }
      WriteSaveGame(path_);
      size_ = std::filesystem::file_size(path_);
    }
  }
  ~SaveFixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }
  const std::filesystem::path& Folder() const { return folder_; }
  std::uintmax_t Size() const { return size_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path path_;
  std::uintmax_t size_ = 0;
};

const SaveFixture& Fixture() {
  static const SaveFixture fixture;
  return fixture;
}

// The fixture's sections as trees, to be written back.
void ReadFixture(test::GenericSaveSections& sections) {
  sections.multiplayer = true;
  CStatementReader reader(Fixture().Path(), "r");
  ReadAllObjects(reader);
}

void BM_Tokenize(benchmark::State& state) {
  const SaveFixture& fixture = Fixture();
  for (auto _ : state) {
    CTokenizer tokenizer(fixture.Path(), "r");
    std::size_t tokens = 0;
    while (tokenizer.Next()) ++tokens;
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.Size()));
}
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);

void BM_ReadSaveIntoTrees(benchmark::State& state) {
  const SaveFixture& fixture = Fixture();
  for (auto _ : state) {
    test::GenericSaveSections sections;
    CStatementReader reader(fixture.Path(), "r");
    ReadAllObjects(reader);
    benchmark::DoNotOptimize(sections.provinces.size());
    state.PauseTiming();  // releasing the trees is not reading
    sections.provinces.clear();
    sections.countries.clear();
    // The allocator tidies its freed small blocks at the next large
    // request; let that happen here rather than in the next reading.
    std::free(std::malloc(1 << 12));
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.Size()));
}
BENCHMARK(BM_ReadSaveIntoTrees)->Unit(benchmark::kMillisecond);

void BM_WriteTreesBack(benchmark::State& state) {
  const SaveFixture& fixture = Fixture();
  test::GenericSaveSections sections;
  ReadFixture(sections);
  const std::filesystem::path out = fixture.Folder() / "out.qzg";
  std::uintmax_t written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    std::filesystem::remove(out, ec);  // a fresh file: no flush forced by truncation
    state.ResumeTiming();
    CStatementReader writer(out, "w");
    benchmark::DoNotOptimize(WriteSaveFile(writer));
  }
  written = std::filesystem::file_size(out);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
  state.counters["same_size"] = written == fixture.Size() ? 1 : 0;
}
// Wall time: the writes wait on the file system.
BENCHMARK(BM_WriteTreesBack)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole save: temporary file, flush to the disk, rename.
void BM_WriteSaveGameToDisk(benchmark::State& state) {
  const SaveFixture& fixture = Fixture();
  test::GenericSaveSections sections;
  ReadFixture(sections);
  const std::filesystem::path out = fixture.Folder() / "saved.qzg";
  for (auto _ : state) benchmark::DoNotOptimize(WriteSaveGame(out));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(out)));
}
// Wall time: most of it is the wait for the disk's sync.
BENCHMARK(BM_WriteSaveGameToDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qz

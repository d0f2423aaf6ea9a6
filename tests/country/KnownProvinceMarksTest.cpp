// Whether a country knows a province, with each country's known provinces
// marked once between changes of its list, against a plain walk of the list
// over many random changes; and the adding of a province once.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/keywords/StatementReader.h"
#include "country/CountryTestSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/KnownProvinceMarks.h"
#include "world/map/MapConstants.h"

namespace qz::test {
namespace {

// The plain question: the value in a cell not removed.
bool WalkedKnows(const CCountry& country, u32 provinceId) {
  const void* wanted = IntToListValue(static_cast<i32>(provinceId));
  for (const CListCell* cell = country.knownProvinces.GetFirst(); cell; cell = cell->next) {
    if (!cell->removed && cell->value == wanted) return true;
  }
  return false;
}

u32 CountOf(const CCountry& country, u32 provinceId) {
  const void* wanted = IntToListValue(static_cast<i32>(provinceId));
  u32 count = 0;
  for (const CListCell* cell = country.knownProvinces.GetFirst(); cell; cell = cell->next) {
    if (!cell->removed && cell->value == wanted) ++count;
  }
  return count;
}

class KnownProvinceMarks : public CountryTest {
 protected:
  static constexpr u32 kCountries = 4;

  void SetUp() override {
    CountryTest::SetUp();
    for (u32 id = 1; id <= kCountries; ++id) CreateCountry(id);
  }
  void TearDown() override {
    for (u32 id = 1; id <= kCountries; ++id) {
      CPtrList& list = GetCountry(id)->knownProvinces;
      list.SetBusy(false);
      list.RemoveAll();
    }
    CountryTest::TearDown();
  }

  u32 Pick(u32 n) { return static_cast<u32>(rng_() % n); }
  // Mostly a few province ids, so that they come back; now and then the
  // highest id, one past it, or a value that is no province id.
  u32 AnyId() {
    switch (Pick(30)) {
      case 0: return kProvinceCount - 1;
      case 1: return kProvinceCount;
      case 2: return 5000;
      case 3: return static_cast<u32>(-3);
      default: return Pick(25);
    }
  }

  // One random change of one list, by the list's own means or by the
  // adding of a province once.
  void ChangeSomething() {
    CCountry& country = *GetCountry(1 + Pick(kCountries));
    CPtrList& list = country.knownProvinces;
    void* value = IntToListValue(static_cast<i32>(AnyId()));
    switch (Pick(9)) {
      case 0: list.AddTail(value); break;
      case 1: list.AddHead(value); break;
      case 2:
      case 3: list.Remove(value); break;
      case 4: list.SetBusy(true); break;
      case 5:
        list.SetBusy(false);
        list.PurgeRemoved();
        break;
      case 6:
        if (Pick(5) == 0) list.RemoveAll();
        break;
      default: {
        const u32 id = AnyId();
        const u32 before = CountOf(country, id);
        AddKnownProvinceOnce(country, id);
        ASSERT_EQ(CountOf(country, id), before == 0 ? 1u : before) << "province " << id;
        break;
      }
    }
  }

  std::mt19937 rng_{20261217u};
};

TEST_F(KnownProvinceMarks, AnswersEveryProvinceAsThePlainWalkThroughRandomChanges) {
  const u32 asked[] = {0, 1, 7, 12, 24, 25, kProvinceCount - 1, kProvinceCount, 5000, static_cast<u32>(-3)};
  for (int step = 0; step < 3000; ++step) {
    ChangeSomething();
    for (u32 id = 1; id <= kCountries; ++id) {
      const CCountry& country = *GetCountry(id);
      for (u32 province = 0; province < 25; ++province) {
        ASSERT_EQ(KnowsProvince(country, province), WalkedKnows(country, province))
            << "step " << step << ": country " << id << ", province " << province;
      }
      for (u32 province : asked) {
        ASSERT_EQ(KnowsProvince(country, province), WalkedKnows(country, province))
            << "step " << step << ": country " << id << ", province " << province;
      }
    }
  }
}

TEST_F(KnownProvinceMarks, AddsAProvinceOnceAtTheEnd) {
  CCountry& country = *GetCountry(1);
  for (u32 id : {3u, 9u, 3u, 4u, 9u}) AddKnownProvinceOnce(country, id);
  std::vector<i32> held;
  for (const CListCell* cell = country.knownProvinces.GetFirst(); cell; cell = cell->next) {
    held.push_back(ListValueToInt(cell->value));
  }
  EXPECT_EQ(held, (std::vector<i32>{3, 9, 4}));
}

}  // namespace
}  // namespace qz::test

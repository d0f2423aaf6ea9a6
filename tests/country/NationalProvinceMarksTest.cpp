// Whether a country holds a national province of another, with each
// country's provinces marked once between changes of its list, against a
// plain walk of both lists over many random changes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/keywords/StatementReader.h"
#include "country/DiplomacyTestSupport.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"

namespace qz::test {
namespace {

// The plain question: a national province of the owner's, not removed,
// whose value the other's list holds in a cell not removed.
bool WalkedHoldsNationalProvince(const CCountry& other, const CCountry& owner) {
  for (const CListCell* n = owner.nationalProvinces.GetFirst(); n; n = n->next) {
    if (n->removed) continue;
    const void* wanted = IntToListValue(static_cast<i32>(static_cast<u32>(ListValueToInt(n->value))));
    for (const CListCell* o = other.ownedProvinces.GetFirst(); o; o = o->next) {
      if (!o->removed && o->value == wanted) return true;
    }
  }
  return false;
}

class NationalProvinceMarks : public DiplomacyTest {
 protected:
  static constexpr u32 kCountries = 5;

  void SetUp() override {
    DiplomacyTest::SetUp();
    for (u32 id = 1; id <= kCountries; ++id) CreateCountry(id);
  }
  // The lists hold made-up values: they leave before the countries do.
  void TearDown() override {
    for (u32 id = 1; id <= kCountries; ++id) {
      for (CPtrList* list : {&GetCountry(id)->ownedProvinces, &GetCountry(id)->nationalProvinces}) {
        list->SetBusy(false);
        list->RemoveAll();
      }
    }
    DiplomacyTest::TearDown();
  }

  u32 Pick(u32 n) { return static_cast<u32>(rng_() % n); }
  // Mostly a few province ids, so that lists share them; now and then a
  // value that is no province id.
  i32 AnyValue() {
    const u32 roll = Pick(25);
    if (roll == 0) return -3;
    if (roll == 1) return 5000;
    return static_cast<i32>(1 + Pick(30));
  }
  CPtrList& AnyList() {
    CCountry& country = *GetCountry(1 + Pick(kCountries));
    return Pick(2) == 0 ? country.ownedProvinces : country.nationalProvinces;
  }

  // One random change of one list: a value added at either end, one
  // removed (marked only while the list is busy), the busy walk's end, or
  // the list emptied.
  void ChangeSomething() {
    CPtrList& list = AnyList();
    switch (Pick(7)) {
      case 0:
      case 1: list.AddTail(IntToListValue(AnyValue())); break;
      case 2: list.AddHead(IntToListValue(AnyValue())); break;
      case 3: list.Remove(IntToListValue(AnyValue())); break;
      case 4: list.SetBusy(true); break;
      case 5:
        list.SetBusy(false);
        list.PurgeRemoved();
        break;
      default:
        if (Pick(6) == 0) list.RemoveAll();
        break;
    }
  }

  std::mt19937 rng_{20261217u};
};

TEST_F(NationalProvinceMarks, AnswersEveryPairAsThePlainWalkThroughRandomChanges) {
  for (int step = 0; step < 1500; ++step) {
    ChangeSomething();
    for (u32 owner = 1; owner <= kCountries; ++owner) {
      CCountry& us = *GetCountry(owner);
      for (u32 other = 1; other <= kCountries; ++other) {
        if (other == owner) continue;
        CRelation& record = *us.relations->At(other);
        record.owner = &us;
        record.ComputePermanentCasusBelli();
        ASSERT_EQ(record.holdsNationalProvince != 0, WalkedHoldsNationalProvince(*GetCountry(other), us))
            << "step " << step << ": " << other << " holding a national province of " << owner;
      }
    }
  }
}

}  // namespace
}  // namespace qz::test

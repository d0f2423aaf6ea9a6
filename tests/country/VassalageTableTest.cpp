// The vassalage answers, kept in a table between changes of the alliances,
// against a walk of the alliances over many random changes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "country/DiplomacyTestSupport.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"

namespace qz::test {
namespace {

// The plain question: an active vassal alliance that the lord leads and
// the vassal belongs to.
bool WalkedOverlordOf(u32 lord, u32 vassal) {
  return AnyInList<CAlliance>(DiplomacyLists().alliances, [&](const CAlliance& a) {
    return a.type == alliance_type::kVassalization && a.Leader() == lord && a.IsMember(vassal);
  });
}

// The plain question: an alliance of vassalage with the country among its
// members and another country as its leader.
bool WalkedIsVassal(u32 country) {
  return AnyInList<CAlliance>(DiplomacyLists().alliances, [&](const CAlliance& a) {
    return a.type == alliance_type::kVassalization && a.IsMember(country) && a.Leader() != country;
  });
}

class VassalageTable : public DiplomacyTest {
 protected:
  static constexpr u32 kLords = 8;

  void SetUp() override {
    DiplomacyTest::SetUp();
    for (u32 id = 1; id <= kLords; ++id) CreateCountry(id);
  }

  // A country id for a member: mostly one of the countries made, now and
  // then one without a country, at the table's last slot too.
  u32 AnyMember() {
    const u32 roll = Pick(20);
    if (roll == 0) return 98;
    if (roll == 1) return 40 + Pick(20);
    return 1 + Pick(kLords);
  }
  u32 Pick(u32 n) { return static_cast<u32>(rng_() % n); }

  std::vector<CAlliance*> Listed() {
    std::vector<CAlliance*> listed;
    EachInList<CAlliance>(DiplomacyLists().alliances, [&](CAlliance& a) { listed.push_back(&a); });
    return listed;
  }

  // One random change: an alliance made or deleted, or one's members, type
  // or offers changed.
  void ChangeSomething() {
    static constexpr u32 kTypes[] = {alliance_type::kVassalization, alliance_type::kVassalization,
                                     alliance_type::kMilitary, alliance_type::kDynastic};
    const std::vector<CAlliance*> listed = Listed();
    const u32 what = listed.empty() ? 0 : Pick(8);
    if (what == 0) {
      std::vector<u32> members;
      for (u32 n = Pick(4); n > 0; --n) members.push_back(AnyMember());
      AddAlliance(kTypes[Pick(4)], members)->openOffers = static_cast<i32>(Pick(2));
      return;
    }
    CAlliance& a = *listed[Pick(static_cast<u32>(listed.size()))];
    switch (what) {
      case 1: DiplomacyLists().alliances.RemoveAndDelete(&a); break;
      case 2: a.members.push_back(AnyMember()); break;
      case 3:
        if (!a.members.empty()) a.members.Remove(a.members[Pick(static_cast<u32>(a.members.size()))]);
        break;
      case 4: a.members = {AnyMember(), AnyMember()}; break;
      case 5: a.type = kTypes[Pick(4)]; break;
      case 6: a.openOffers = static_cast<i32>(Pick(3)) - 1; break;
      default:
        if (!a.members.empty()) a.members.insert(a.members.begin(), a.members.back());
        break;
    }
  }

  std::mt19937 rng_{20260517u};
};

TEST_F(VassalageTable, AnswersEveryPairAsTheWalkThroughRandomChanges) {
  for (int step = 0; step < 600; ++step) {
    ChangeSomething();
    for (u32 lord = 1; lord <= kLords; ++lord) {
      const CRelations& relations = *GetCountry(lord)->relations;
      for (u32 vassal = 0; vassal < 100; ++vassal) {
        ASSERT_EQ(relations.IsOverlordOf(vassal), WalkedOverlordOf(lord, vassal))
            << "step " << step << ": " << lord << " over " << vassal;
      }
    }
  }
}

TEST_F(VassalageTable, AnswersWhoIsAVassalAsTheWalkThroughRandomChanges) {
  for (int step = 0; step < 600; ++step) {
    ChangeSomething();
    for (u32 country = 1; country <= kLords; ++country) {
      ASSERT_EQ(GetCountry(country)->relations->IsVassal(), WalkedIsVassal(country))
          << "step " << step << ": country " << country;
    }
  }
}

}  // namespace
}  // namespace qz::test

// Territories over the sample world's map: the build, splits and merges of
// owner changes, sea territories by region, and a long run of random owner
// changes that must keep every invariant.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/base/GameRand.h"
#include "core/keywords/StatementReader.h"
#include "country/SampleWorldCountryTest.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/Territory.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz::test {
namespace {

class Territories : public SampleWorldCountryTest {
 protected:
  void TearDown() override {
    ClearTerritories();
    SampleWorldCountryTest::TearDown();
  }

  static void Own(CCountry* country, u32 id) {
    CProvince& p = GetProvince(id);
    p.owner = p.controller = country;
    country->ownedProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
  }

  static std::vector<u32> Leading(u32 id) {
    std::vector<u32> ids;
    const CProvinceNeighbours& list = GetProvince(id).Neighbours();
    for (int i = 0; i < list.GetLandCount(); ++i) {
      const u32 n = list.At(i).provinceId;
      if (IsMapProvince(n) && n != id) ids.push_back(n);
    }
    return ids;
  }

  // Rewrites the neighbours of a few provinces so that they form exactly the
  // given graph (each pair listed once, both ways written).
  static void Wire(const std::vector<u32>& ids, const std::vector<std::pair<u32, u32>>& edges) {
    // Their old neighbours forget them, so that the graph stays symmetric.
    for (u32 id = 0; id < kProvinceCount; ++id) {
      if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
      CProvinceNeighbours& n = ProvinceNeighbours(id);
      std::vector<CNeighbourRecord> kept;
      int keptLand = 0;
      bool touched = false;
      for (int i = 0; i < n.GetCount(); ++i) {
        const CNeighbourRecord record = n.At(i);
        if (std::find(ids.begin(), ids.end(), record.provinceId) != ids.end()) {
          touched = true;
          continue;
        }
        kept.push_back(record);
        if (i < n.GetLandCount()) ++keptLand;
      }
      if (!touched) continue;
      n.Allocate(static_cast<int>(kept.size()), keptLand);
      for (std::size_t i = 0; i < kept.size(); ++i) n.StoreNeighbour(id, static_cast<int>(i), kept[i]);
    }
    std::map<u32, std::vector<u32>> next;
    for (u32 id : ids) next[id];
    for (auto [a, b] : edges) {
      next[a].push_back(b);
      next[b].push_back(a);
    }
    for (auto& [id, list] : next) {
      CProvinceNeighbours& n = ProvinceNeighbours(id);
      n.Allocate(static_cast<int>(list.size()), static_cast<int>(list.size()));
      for (std::size_t i = 0; i < list.size(); ++i) n.StoreNeighbour(id, static_cast<int>(i), {list[i], 0, 0});
    }
  }

  // Land provinces whose neighbours are only each other after Wire.
  static std::vector<u32> IsolatedLand(std::size_t n) {
    std::vector<u32> ids;
    for (u32 id = 1; id <= kLastMapProvince && ids.size() < n; ++id) {
      if (GetProvince(id).IsLand()) ids.push_back(id);
    }
    return ids;
  }

  // The territories as one sees them: every country's, in its list's order,
  // each its provinces and its links (to a sea or lake territory named by
  // its first province, to a land one likewise).
  using Picture = std::vector<std::pair<std::vector<u32>, std::map<u32, u32>>>;
  static Picture Look() {
    Picture picture;
    for (u32 id = 0; id < kCountrySlots; ++id) {
      const CCountry* country = GetCountry(id);
      if (!country) continue;
      for (const CTerritory* t : country->territories) {
        std::vector<u32> members;
        for (const CProvince* p : t->provinces) members.push_back(p->provinceId);
        std::map<u32, u32> links;
        for (const CTerritory::Link& link : t->neighbours) links[link.territory->provinces.front()->provinceId] = link.count;
        picture.emplace_back(members, links);
      }
    }
    return picture;
  }

  // What a game loaded at this moment would build is what the game has.
  void ExpectAsBuilt() {
    const Picture before = Look();
    ClearTerritories();
    BuildTerritories();
    const Picture after = Look();
    EXPECT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < std::min(after.size(), before.size()); ++i) {
      EXPECT_EQ(after[i].first, before[i].first) << "territory " << i;
      EXPECT_EQ(after[i].second, before[i].second) << "territory " << i;
      if (after[i] != before[i]) return;
    }
  }

  // Every invariant the game relies on, checked from scratch.
  static void ExpectInvariants() {
    std::set<CTerritory*> seen;
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      CProvince& p = GetProvince(id);
      if (p.IsLand() && p.owner) {
        ASSERT_NE(p.territory, nullptr) << "province " << id;
        ASSERT_EQ(p.territory->kind, CTerritory::kLand);
        const auto& members = p.territory->provinces;
        EXPECT_EQ(std::count(members.begin(), members.end(), &p), 1) << "province " << id;
        EXPECT_EQ(p.territory->GetOwner(), p.owner) << "province " << id;
      } else if (p.IsLand()) {
        EXPECT_EQ(p.territory, nullptr) << "unowned province " << id;
      }
      if (p.territory) seen.insert(p.territory);
    }
    // Links: ordered pairs of neighbours across two territories.
    std::map<std::pair<CTerritory*, CTerritory*>, u32> pairs;
    for (CTerritory* t : seen) {
      for (CProvince* p : t->provinces) {
        EXPECT_EQ(p->territory, t);
        for (u32 n : Leading(p->provinceId)) {
          CTerritory* u = GetProvince(n).territory;
          if (u && u != t) ++pairs[{t, u}];
        }
      }
    }
    for (CTerritory* t : seen) {
      for (const CTerritory::Link& link : t->neighbours) {
        EXPECT_GE(link.count, 1u);
        const u32 counted = pairs[std::make_pair(t, link.territory)];
        EXPECT_EQ(link.count, counted);
      }
    }
    for (const auto& [key, count] : pairs) {
      const CTerritory::Link* link = key.first->FindLink(key.second);
      ASSERT_NE(link, nullptr);
      EXPECT_EQ(link->count, count);
    }
    for (CTerritory* t : seen) {
      if (t->kind != CTerritory::kLand) continue;
      const auto& list = t->GetOwner()->territories;
      EXPECT_EQ(std::count(list.begin(), list.end(), t), 1);
    }
  }
};

TEST_F(Territories, BuildGroupsOwnedLandAndCountsBorders) {
  ASSERT_TRUE(loaded_);
  CCountry* a = CreateCountry(1);
  CCountry* b = CreateCountry(2);
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    if (GetProvince(id).IsLand() && id % 3 != 0) Own(id % 2 ? a : b, id);
  }
  BuildTerritories();
  ExpectInvariants();
  EXPECT_FALSE(a->territories.empty());
  EXPECT_FALSE(SeaTerritories().empty());
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.area == kSeaArea || p.area == kLakeArea) {
      EXPECT_NE(p.territory, nullptr);
    }
  }
}

TEST_F(Territories, SeaProvincesOfTwoRegionsBelongToTwoTerritories) {
  ASSERT_TRUE(loaded_);
  BuildTerritories();
  bool found = false;
  for (u32 id = 1; id <= kLastMapProvince && !found; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.area != kSeaArea) continue;
    for (u32 n : Leading(id)) {
      const CProvince& q = GetProvince(n);
      if (q.area != kSeaArea) continue;
      if (q.region != p.region) {
        EXPECT_NE(p.territory, q.territory);
        found = true;
      } else {
        EXPECT_EQ(p.territory, q.territory);
      }
    }
  }
  EXPECT_TRUE(found) << "the sample world has no two touching seas of different regions";
  ExpectInvariants();
}

TEST_F(Territories, TakingTheMiddleOfAChainSplitsIt) {
  ASSERT_TRUE(loaded_);
  const std::vector<u32> ids = IsolatedLand(3);
  Wire(ids, {{ids[0], ids[1]}, {ids[1], ids[2]}});
  CCountry* a = CreateCountry(1);
  CCountry* b = CreateCountry(2);
  for (u32 id : ids) Own(a, id);
  BuildTerritories();
  ASSERT_EQ(a->territories.size(), 1u);
  EXPECT_EQ(a->territories[0]->provinces.size(), 3u);

  GetProvince(ids[1]).SetOwner(b);
  ASSERT_EQ(a->territories.size(), 2u);
  EXPECT_NE(GetProvince(ids[0]).territory, GetProvince(ids[2]).territory);
  ASSERT_EQ(b->territories.size(), 1u);
  CTerritory* middle = GetProvince(ids[1]).territory;
  EXPECT_EQ(middle->neighbours.size(), 2u);
  ExpectInvariants();

  // Taking it back merges the two halves again.
  GetProvince(ids[1]).SetOwner(a);
  ASSERT_EQ(a->territories.size(), 1u);
  EXPECT_EQ(a->territories[0]->provinces.size(), 3u);
  EXPECT_TRUE(b->territories.empty());
  ExpectInvariants();
}

// The neighbours of the province taken each still touch their own side, but
// the sides touch only through it: the owner's land falls into two
// territories, as a game loaded now would group it.
TEST_F(Territories, TakingTheMiddleOfALongChainSplitsItAsABuildWould) {
  ASSERT_TRUE(loaded_);
  const std::vector<u32> ids = IsolatedLand(5);
  Wire(ids, {{ids[0], ids[1]}, {ids[1], ids[2]}, {ids[2], ids[3]}, {ids[3], ids[4]}});
  CCountry* a = CreateCountry(1);
  CCountry* b = CreateCountry(2);
  for (u32 id : ids) Own(a, id);
  BuildTerritories();
  ASSERT_EQ(a->territories.size(), 1u);

  GetProvince(ids[2]).SetOwner(b);
  ASSERT_EQ(a->territories.size(), 2u);
  EXPECT_EQ(GetProvince(ids[0]).territory, GetProvince(ids[1]).territory);
  EXPECT_EQ(GetProvince(ids[3]).territory, GetProvince(ids[4]).territory);
  EXPECT_NE(GetProvince(ids[1]).territory, GetProvince(ids[3]).territory);
  EXPECT_EQ(GetProvince(ids[2]).territory->neighbours.size(), 2u);
  ExpectInvariants();
  ExpectAsBuilt();
}

TEST_F(Territories, ConqueringABridgeMergesTwoTerritories) {
  ASSERT_TRUE(loaded_);
  const std::vector<u32> ids = IsolatedLand(4);
  // a0 - b - a2, and a3 beside a2.
  Wire(ids, {{ids[0], ids[1]}, {ids[1], ids[2]}, {ids[2], ids[3]}});
  CCountry* a = CreateCountry(1);
  CCountry* b = CreateCountry(2);
  Own(a, ids[0]);
  Own(b, ids[1]);
  Own(a, ids[2]);
  Own(a, ids[3]);
  BuildTerritories();
  ASSERT_EQ(a->territories.size(), 2u);
  std::vector<CTerritory*> removed;
  static std::vector<CTerritory*>* sink = nullptr;
  sink = &removed;
  GetTerritoryHooks().removed = [](CTerritory* t) { sink->push_back(t); };

  GetProvince(ids[1]).SetOwner(a);
  GetTerritoryHooks().removed = nullptr;
  ASSERT_EQ(a->territories.size(), 1u);
  EXPECT_EQ(a->territories[0]->provinces.size(), 4u);
  // b lost its only province and its territory; a's second territory went in the merge.
  EXPECT_TRUE(b->territories.empty());
  EXPECT_EQ(removed.size(), 2u);
  ExpectInvariants();
}

// A colony grows into a city, or a city dwindles, with no change of owner:
// the territory's count of colonial members follows the cities as they are,
// as a territory built afresh by a load counts them.
TEST_F(Territories, ColonialMembersAreTheCitiesAsTheyAreNow) {
  ASSERT_TRUE(loaded_);
  const std::vector<u32> ids = IsolatedLand(3);
  Wire(ids, {{ids[0], ids[1]}, {ids[1], ids[2]}});
  CCountry* a = CreateCountry(1);
  for (u32 id : ids) Own(a, id);
  CCity colony;
  colony.SetPopulation(500.0f);
  colony.SetLocation(ids[0]);
  CCity city;
  city.SetPopulation(20000.0f);
  city.SetLocation(ids[1]);
  BuildTerritories();
  ASSERT_EQ(a->territories.size(), 1u);
  const CTerritory& land = *a->territories[0];
  EXPECT_EQ(land.CountColonialProvinces(), 2);  // the colony and the empty province

  colony.SetPopulation(900.0f);
  EXPECT_EQ(land.CountColonialProvinces(), 1);
  city.SetPopulation(600.0f);
  EXPECT_EQ(land.CountColonialProvinces(), 2);
  // An owner update without a change of owner counts nothing more or less.
  UpdateTerritoriesOnOwnerChange(GetProvince(ids[0]), a, a, true);
  EXPECT_EQ(land.CountColonialProvinces(), 2);
  EXPECT_EQ(land.provinces.size(), 3u);
}

TEST_F(Territories, AnUnownedProvinceHasNoTerritory) {
  ASSERT_TRUE(loaded_);
  const std::vector<u32> ids = IsolatedLand(2);
  Wire(ids, {{ids[0], ids[1]}});
  CCountry* a = CreateCountry(1);
  Own(a, ids[0]);
  BuildTerritories();
  EXPECT_EQ(GetProvince(ids[1]).territory, nullptr);
  GetProvince(ids[0]).ClearOwnership();
  EXPECT_EQ(GetProvince(ids[0]).territory, nullptr);
  EXPECT_TRUE(a->territories.empty());
}

TEST_F(Territories, RandomOwnerChangesKeepEveryInvariant) {
  ASSERT_TRUE(loaded_);
  std::vector<CCountry*> countries;
  for (u32 id : {1u, 2u, 3u, 4u, 5u}) countries.push_back(CreateCountry(id));
  std::vector<u32> land;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    if (GetProvince(id).IsLand()) land.push_back(id);
  }
  GameRand rand(1234);
  for (u32 id : land) {
    const u32 pick = static_cast<u32>(rand.Next()) % 7;
    if (pick < countries.size()) Own(countries[pick], id);
  }
  BuildTerritories();
  ExpectInvariants();
  for (int step = 0; step < 400; ++step) {
    CProvince& p = GetProvince(land[static_cast<u32>(rand.Next()) % land.size()]);
    const u32 pick = static_cast<u32>(rand.Next()) % 6;
    SCOPED_TRACE(testing::Message() << "step " << step << ", province " << p.provinceId);
    if (pick == 5) {
      p.ClearOwnership();
    } else {
      p.SetOwner(countries[pick]);
    }
    if (step % 10 == 9) {
      ExpectInvariants();
      ExpectAsBuilt();
      if (HasFailure()) return;
    }
  }
  ExpectInvariants();
}

}  // namespace
}  // namespace qz::test

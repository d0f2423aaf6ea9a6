#pragma once
// Countries, provinces and the unit hooks for the tests of armies and
// fleets: a clean event core and id space, the country and military areas
// installed, the province's unit list kept by a fake of the province's own
// AddUnit / RemoveUnit, and every province the test touches put back.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "country/CountryTestSupport.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "military/MilitaryInstaller.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/UnitHooks.h"
#include "platform/sprites/SpriteSet.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/rules/LandReach.h"
#include "world/settlements/City.h"
#include "world/settlements/SettlementServices.h"

namespace qz::test {

// Two-way neighbour lists for each pair, made afresh for every province named.
inline void LinkProvinces(const std::vector<std::pair<u32, u32>>& links) {
  std::map<u32, std::vector<u32>> lists;
  for (const auto& [a, b] : links) {
    lists[a].push_back(b);
    lists[b].push_back(a);
  }
  for (const auto& [id, others] : lists) {
    CProvinceNeighbours& list = ProvinceNeighbours(id);
    list.Allocate(static_cast<int>(others.size()), static_cast<int>(others.size()));
    for (std::size_t i = 0; i < others.size(); ++i) list.StoreNeighbour(id, static_cast<int>(i), {others[i], 0, 0});
  }
}

class UnitFixture : public CountryTest {
 protected:
  // The first sprite set builds the sprite library, which reports that the
  // test's data folder has no sprites; that happens here, unrecorded.
  static void SetUpTestSuite() { CSpriteSet first; }

  void SetUp() override {
    GetRouterHooks() = {};
    GetSchedulerHooks() = {};
    GetScheduler().Clear();
    GetIdSpaceHooks() = {};
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    today = CGameDate(0, 0, 1500);
    GetSchedulerHooks().currentDate = [] { return today; };
    CountryTest::SetUp();
    InstallSettlementServices();
    InstallMilitaryArea();
    GetUnitHooks() = {};
    GetUnitHooks().addUnitToProvince = [](CProvince& p, CUnit* unit) {
      if (!p.units->Contains(unit)) p.units->AddTail(unit);
    };
    GetUnitHooks().removeUnitFromProvince = [](CProvince& p, CUnit* unit) { p.units->Remove(unit); };
    CUnit::CoastalDiscoveryFailures() = 0;
    england = CreateCountry(1);
    france = CreateCountry(2);
  }

  void TearDown() override {
    DeleteCountryList();
    for (u32 id : used_) {
      CProvince& p = GetProvince(id);
      p.city = nullptr;
      p.port = nullptr;
      p.ClearContents();
      p.InitProvinceState();
      p.terrain = 0;
      p.area = 0;
      p.climate = 0;
      p.region = 0;
      ProvinceNeighbours(id) = CProvinceNeighbours{};
    }
    ForgetLandMasses();
    cities_.clear();
    ports_.clear();
    GetUnitHooks() = {};
    GetScheduler().Clear();
    CountryTest::TearDown();
    GetSchedulerHooks() = {};
    GetRouterHooks() = {};
  }

  // A province the test shapes; put back afterwards.
  CProvince& Use(u32 id, int terrain = 0) {
    used_.push_back(id);
    CProvince& p = GetProvince(id);
    p.terrain = terrain;
    if (terrain == 5) p.area = 139;
    ForgetLandMasses();
    return p;
  }
  void Know(u32 provinceId, u32 countryId) { GetProvince(provinceId).knownBy[countryId] = 1; }
  // A city with its fortress level in the province.
  CCity& CityIn(CProvince& p, f32 fortLevel) {
    cities_.push_back(std::make_unique<CCity>());
    cities_.back()->fortress.SetLevel(fortLevel);
    p.city = cities_.back().get();
    return *cities_.back();
  }
  void PortIn(CProvince& p) {
    ports_.push_back(std::make_unique<CCityPortSprite>());
    p.port = ports_.back().get();
  }
  static void AtWar(CCountry* a, CCountry* b) {
    a->relations->At(b->GetCountryId())->atWar = 1;
    b->relations->At(a->GetCountryId())->atWar = 1;
    a->relations->UpdateAtWarFlag();
    b->relations->UpdateAtWarFlag();
  }
  // An army of the country standing in the province (placed, idle).
  CLandUnit* Army(CCountry* owner, u32 province, f32 infantry, f32 cavalry = 0, f32 artillery = 0) {
    auto* army = new CLandUnit(owner);
    army->IdHolder().SetId(NewObjectId());
    army->infantry = infantry;
    army->cavalry = cavalry;
    army->artillery = artillery;
    owner->units.AddTail(army);
    army->ResetUpdateState();
    if (province) army->MoveToProvince(province);
    return army;
  }
  CNavalUnit* Fleet(CCountry* owner, u32 province, f32 warships, f32 galleys = 0, f32 transports = 0) {
    auto* fleet = new CNavalUnit(owner);
    fleet->IdHolder().SetId(NewObjectId());
    fleet->warships = warships;
    fleet->galleys = galleys;
    fleet->transports = transports;
    owner->units.AddTail(fleet);
    fleet->ResetUpdateState();
    if (province) fleet->MoveToProvince(province);
    return fleet;
  }
  // The events posted for later, in due order.
  static std::vector<std::unique_ptr<CQZEvent>> Posted() {
    std::vector<std::unique_ptr<CQZEvent>> events;
    while (auto event = GetScheduler().Pop()) events.push_back(std::move(event));
    return events;
  }

  static inline CGameDate today;
  CCountry* england = nullptr;
  CCountry* france = nullptr;

 private:
  std::vector<u32> used_;
  std::vector<std::unique_ptr<CCity>> cities_;
  std::vector<std::unique_ptr<CCityPortSprite>> ports_;
};

}  // namespace qz::test

#pragma once
// A computer England at war with France on a small map, for the tests of the
// military plans: land provinces 70 to 74 in a row, 74 on the coast of sea
// 75, which opens onto sea 76 (area 139); 77 a coast of France's on 76.
// The unit server records the orders it is told.
#include <gtest/gtest.h>

#include <array>

#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "../KingSupport.h"
#include "ai/military/AIDefencePlan.h"
#include "ai/military/AILandPlans.h"
#include "ai/military/AINavalPlans.h"
#include "core/objects/IdSpace.h"
#include "country/economy/LevelTables.h"
#include "military/units/UnitEventBodies.h"
#include "military/units/UnitHooks.h"
#include "support/TestSupport.h"
#include "world/map/MapConstants.h"
#include "world/map/MapProvinceAccess.h"
#include "world/rules/TerrainTypes.h"

namespace qz::test {

class MilitaryRecordAccess : public CMapProvinceAccess {
 public:
  int GetTerrainClass(u32 id) const override { return IsMapProvince(id) ? GetProvince(id).terrain : 0; }
  int GetAreaIndex(u32 id) const override { return IsMapProvince(id) ? GetProvince(id).area : 0; }
};

struct MilitaryServer : CNamedObject {
  int HandleEvent(CQZEvent& event) override {
    if (const auto* body = BodyOf<CAddDestinationBody>(event); body && event.GetType() == CQZEVT_UNITMOVE_ADD_DEST) {
      orders.emplace_back(body->unit.id, body->province, body->flag);
    }
    return 3;
  }
  std::vector<std::tuple<u32, u32, u8>> orders;
};

inline MilitaryServer*& MilitaryServerSlot() {
  static MilitaryServer* server = nullptr;
  return server;
}

constexpr u32 kA = 70, kB = 71, kC = 72, kD = 73, kCoastE = 74, kSeaF = 75, kOpenG = 76, kPortH = 77;
// The fixture's land provinces: its line from A to H but for the two waters.
constexpr std::array<u32, 6> kFixtureLand{kA, kB, kC, kD, kCoastE, kPortH};

class MilitaryFixture : public KingFixture {
 protected:
  void SetUp() override {
    KingFixture::SetUp();
    SetMapProvinceAccess(&access_);
    MilitaryServerSlot() = &server_;
    GetIdSpaceHooks().hostDispatcher = [] { return static_cast<CIdHolder*>(&Holder()); };
    WriteFile(data_.Path() / "map" / "terrain types.csv",
              "class;name;factor\r\n0;Plains;1.0\r\n1;Forest;1.5\r\n2;Mountains;2.5\r\n3;Desert;1.5\r\n4;Marsh;2.0\r\n"
              "5;Sea;1.0\r\n6;Lake;1.25\r\n7;Coastal waters;1.0\r\n8;Impassable;1.0\r\n9;Other;1.0\r\n");
    LoadTerrainTypes();
    const std::map<u32, int> terrain{{kA, 0}, {kB, 0}, {kC, 0}, {kD, 0}, {kCoastE, 0}, {kSeaF, 5}, {kOpenG, 5}, {kPortH, 0}};
    i32 x = 0;
    for (const auto& [id, kind] : terrain) {
      Use(id, kind).armyPos = {x += 100, 0};
      Know(id, england->GetCountryId());
    }
    GetProvince(kSeaF).area = 0;
    Link({{kA, kB}, {kB, kC}, {kC, kD}, {kD, kCoastE}, {kCoastE, kSeaF}, {kSeaF, kOpenG}, {kOpenG, kPortH}});
    for (u32 id : {kA, kB}) Hold(id, england);
    for (u32 id : {kC, kD, kCoastE, kPortH}) Hold(id, france);
    AtWar(england, france);
    // Every level: a man 0.5 fire and 0.6 shock, a rider 0.8 and 1.2, a gun
    // 2 and 1; a warship 1 and 0.5.
    CLevelRow land;
    land.factor = {0.5f, 0.8f, 2.0f, 0.6f, 1.2f, 1.0f};
    land.value = {0.0f, 2.0f, 0.0f};
    LevelTable(kLandTech).Rows().assign(4, land);
    CLevelRow naval;
    naval.factor = {1.0f, 0.5f, 0.7f, 0.3f, 0.0f, 0.0f};
    naval.value = {0.0f, 2.5f, 0.0f};
    LevelTable(kNavalTech).Rows().assign(4, naval);
    player->InitCountrySpecifics();
    ASSERT_TRUE(king->IsStarted());
  }
  void TearDown() override {
    for (u32 id : {kA, kB, kC, kD, kCoastE, kSeaF, kOpenG, kPortH}) GetProvince(id).armyPos = {};
    ClearTerrainTypes();
    GetIdSpaceHooks().hostDispatcher = nullptr;
    MilitaryServerSlot() = nullptr;
    SetMapProvinceAccess(nullptr);
    GetAIMilitaryPlanHooks() = {};
    FreeLevelTables();
    KingFixture::TearDown();
  }
  static CIdHolder& Holder() {
    static CIdHolder holder;
    holder.SetOwner(MilitaryServerSlot());
    return holder;
  }
  static void Link(const std::vector<std::pair<u32, u32>>& links) { LinkProvinces(links); }
  static void Hold(u32 id, CCountry* country) {
    GetProvince(id).owner = country;
    GetProvince(id).controller = country;
  }
  // A plan of the King's, set on a target and started.
  template <class Plan>
  Plan* StartPlan(u32 target, f32 priority = 30.0f) {
    auto* plan = new Plan(king);
    plan->SetParent(king);
    plan->SetTargetProvince(&GetProvince(target));
    plan->SetPriority(priority);
    king->AddChild(plan);
    plan->Start();
    return plan;
  }
  using Order = std::tuple<u32, u32, u8>;
  static Order To(const CUnit* unit, u32 province, u8 flag) { return {unit->GetId().id, province, flag}; }

  MilitaryRecordAccess access_;
  MilitaryServer server_;
};

}  // namespace qz::test

// An agent's move orders: one destination event per province of the path,
// the first replacing the unit's orders, and a halt when nothing is left.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "AIAgentSupport.h"
#include "ai/AIInstaller.h"
#include "military/UnitFixture.h"
#include "military/paths/PathPolicies.h"
#include "military/units/UnitEventBodies.h"
#include "world/map/MapConstants.h"
#include "world/map/MapProvinceAccess.h"
#include "world/rules/PathSearch.h"

namespace qz::test {
namespace {

// Feeds the path search from the province records. Both answers check the id first, so one outside
// the map yields 0 and reads no record.
class AIMoveRecordAccess : public CMapProvinceAccess {
 public:
  int GetTerrainClass(u32 id) const override { return IsMapProvince(id) ? GetProvince(id).terrain : 0; }
  int GetAreaIndex(u32 id) const override { return IsMapProvince(id) ? GetProvince(id).area : 0; }
};

// What the unit server is sent.
struct AIMoveServer : CNamedObject {
  int HandleEvent(CQZEvent& event) override {
    // Both the body class and the event type must match before the fields are read; BodyOf gives
    // null for another body.
    if (const auto* body = BodyOf<CAddDestinationBody>(event); body && event.GetType() == CQZEVT_UNITMOVE_ADD_DEST) {
      destinations.emplace_back(body->province, body->flag);
    }
    if (event.GetType() == CQZEVT_REQUEST_MERGE) mergeSizes.push_back(event.GetSize());
    return 3;
  }
  std::vector<std::pair<u32, u8>> destinations;
  std::vector<u16> mergeSizes;
};

AIMoveServer*& MoveServer() {
  static AIMoveServer* server = nullptr;
  return server;
}

class AIMoveTest : public UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    // Only lends the address of a member, so TearDown has to withdraw it before the fixture is
    // destroyed.
    SetMapProvinceAccess(&access_);
    MoveServer() = &server_;
    // The lambda captures nothing and so cannot see the fixture. It reaches this test's server
    // through the static pointer set just above.
    GetIdSpaceHooks().hostDispatcher = [] { return static_cast<CIdHolder*>(&Holder()); };
    halted_ = 0;
    GetAIUnitServerHooks().haltUnit = [](CUnit&) { ++halted_; };
    for (u32 id : {60u, 61u, 62u}) Use(id);
    // 60 - 61 - 62
    std::map<u32, std::vector<u32>> links{{60, {61}}, {61, {60, 62}}, {62, {61}}};
    // Each link is stored from both sides, and the only way from 60 to 62 leads through 61.
    for (const auto& [id, others] : links) {
      CProvinceNeighbours& list = ProvinceNeighbours(id);
      list.Allocate(static_cast<int>(others.size()), static_cast<int>(others.size()));
      for (std::size_t i = 0; i < others.size(); ++i) list.StoreNeighbour(id, static_cast<int>(i), {others[i], 0, 0});
    }
  }
  void TearDown() override {
    GetAIUnitServerHooks() = {};
    GetIdSpaceHooks().hostDispatcher = nullptr;
    MoveServer() = nullptr;
    SetMapProvinceAccess(nullptr);
    UnitFixture::TearDown();
  }
  static CIdHolder& Holder() {
    static CIdHolder holder;
    // Set again on every call, because the holder is static while each test has a server of its
    // own.
    holder.SetOwner(MoveServer());
    return holder;
  }

  AIMoveRecordAccess access_;
  AIMoveServer server_;
  // Static for the same reason as the server pointer: the halt hook captures nothing. SetUp
  // therefore has to zero it for each test.
  static inline int halted_ = 0;
};

TEST_F(AIMoveTest, EachProvinceOfThePathIsOneDestinationTheFirstReplacingTheOrders) {
  RecordingAgent agent(nullptr, england);
  CLandUnit* army = Army(england, 60, 1000);
  const CWorldPathPolicy anywhere;
  CPathSearch search(anywhere);
  EXPECT_EQ(agent.MoveUnit(*army, 62, search, 0), 0);
  // The flag 1 marks the event that replaces the old orders; 62 follows with 0 and is appended.
  EXPECT_EQ(server_.destinations, (std::vector<std::pair<u32, u8>>{{61, 1}, {62, 0}}));
  server_.destinations.clear();
  // The last argument skips that many provinces from the start of the path. With 61 left out, 62
  // becomes the first and so carries the replacing flag.
  EXPECT_EQ(agent.MoveUnit(*army, 62, search, 1), 0);
  EXPECT_EQ(server_.destinations, (std::vector<std::pair<u32, u8>>{{62, 1}}));
}

TEST_F(AIMoveTest, AFullySkippedPathHaltsTheUnit) {
  RecordingAgent agent(nullptr, england);
  CLandUnit* army = Army(england, 60, 1000);
  army->SetMovePath(true, {61});
  const CWorldPathPolicy anywhere;
  CPathSearch search(anywhere);
  // The path has two provinces and both are skipped, so nothing is sent; the result is 1 and the
  // unit is halted once.
  EXPECT_EQ(agent.MoveUnit(*army, 62, search, 2), 1);
  EXPECT_TRUE(server_.destinations.empty());
  EXPECT_EQ(halted_, 1);
}

TEST_F(AIMoveTest, ABusyUnitIsNotMovedAndMergingTakesOnlyThisAgentsUnitsOfTheKind) {
  RecordingAgent agent(nullptr, england);
  CLandUnit* army = Army(england, 60, 1000);
  army->busy = 1;
  const CWorldPathPolicy anywhere;
  CPathSearch search(anywhere);
  // Refused with 3 as long as busy is set.
  EXPECT_EQ(agent.MoveUnit(*army, 62, search, 0), 3);
  army->busy = 0;
  CLandUnit* mine = Army(england, 60, 500);
  CLandUnit* other = Army(england, 60, 500);
  agent.Take(*army);
  agent.Take(*mine);
  RecordingAgent stranger(nullptr, england);
  stranger.Take(*other);
  // All three armies stand in province 60, but only mine is on this agent's list, so the
  // stranger's army is left alone.
  EXPECT_TRUE(agent.MergeUnitInto(*army, agent.GetArmyList()));
  // The merged army is released at once, before any server has answered the request.
  EXPECT_EQ(mine->GetAgent(), nullptr);
  EXPECT_EQ(other->GetAgent(), &stranger);
  EXPECT_EQ(agent.armies, (std::vector<CUnit*>{army}));
  EXPECT_EQ(server_.mergeSizes, (std::vector<u16>{36}));
}

}  // namespace
}  // namespace qz::test

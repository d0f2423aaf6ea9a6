// The sea transport of a computer country's army: what the army needs of the
// country's ships, the voyage planned and refused, the march to the coast,
// the fleet asked of the King, loading, sailing, landing and the hand-back,
// and the transports that give up.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "../core/KeywordFormatTestSupport.h"
#include "AISaveSupport.h"
#include "KingSupport.h"
#include "ai/king/KingSave.h"
#include "ai/plans/AITransport.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdRegistry.h"
#include "core/objects/IdSpace.h"
#include "military/paths/PathPolicies.h"
#include "military/units/UnitEventBodies.h"
#include "support/TestSupport.h"
#include "world/map/MapConstants.h"
#include "world/map/MapProvinceAccess.h"
#include "world/rules/TerrainTypes.h"

namespace qz::test {
namespace {

class TransportRecordAccess : public CMapProvinceAccess {
 public:
  int GetTerrainClass(u32 id) const override { return IsMapProvince(id) ? GetProvince(id).terrain : 0; }
  int GetAreaIndex(u32 id) const override { return IsMapProvince(id) ? GetProvince(id).area : 0; }
};

// What the unit server is told: unit number, province, flag.
struct TransportServer : CNamedObject {
  int HandleEvent(CQZEvent& event) override {
    if (const auto* body = BodyOf<CAddDestinationBody>(event); body && event.GetType() == CQZEVT_UNITMOVE_ADD_DEST) {
      orders.emplace_back(body->unit.id, body->province, body->flag);
    }
    return 3;
  }
  std::vector<std::tuple<u32, u32, u8>> orders;
};

TransportServer*& Server() {
  static TransportServer* server = nullptr;
  return server;
}

// Home 60 - coast 61 - sea 62 - sea 63 - shore 64 - goal 65, and 66 beside
// home by land.
constexpr u32 kHome = 60, kCoast = 61, kSea = 62, kOpenSea = 63, kShore = 64, kGoal = 65, kBeside = 66;

class TransportTest : public KingFixture {
 protected:
  void SetUp() override {
    KingFixture::SetUp();
    SetMapProvinceAccess(&access_);
    Server() = &server_;
    GetIdSpaceHooks().hostDispatcher = [] { return static_cast<CIdHolder*>(&Holder()); };
    WriteFile(data_.Path() / "map" / "terrain types.csv",
              "class;name;factor\r\n0;Plains;1.0\r\n1;Forest;1.5\r\n2;Mountains;2.5\r\n3;Desert;1.5\r\n4;Marsh;2.0\r\n"
              "5;Sea;1.0\r\n6;Lake;1.25\r\n7;Coastal waters;1.0\r\n8;Impassable;1.0\r\n9;Other;1.0\r\n");
    LoadTerrainTypes();
    const std::map<u32, int> terrain{{kHome, 0},    {kCoast, 0}, {kSea, 5},   {kOpenSea, 5},
                                     {kShore, 0},   {kGoal, 0},  {kBeside, 0}};
    i32 x = 0;
    for (const auto& [id, kind] : terrain) {
      Use(id, kind).armyPos = {x += 100, 0};
      Know(id, england->GetCountryId());
    }
    Link({{kHome, kCoast}, {kCoast, kSea}, {kSea, kOpenSea}, {kOpenSea, kShore}, {kShore, kGoal}, {kHome, kBeside}});
    england->unitCounts[kTransports] = 1;
    player->InitCountrySpecifics();
    ASSERT_TRUE(king->IsStarted());
    creator = NewPlan(50.0f);
  }
  void TearDown() override {
    for (u32 id : {kHome, kCoast, kSea, kOpenSea, kShore, kGoal, kBeside}) GetProvince(id).armyPos = {};
    ClearTerrainTypes();
    GetIdSpaceHooks().hostDispatcher = nullptr;
    Server() = nullptr;
    SetMapProvinceAccess(nullptr);
    KingFixture::TearDown();
  }
  static CIdHolder& Holder() {
    static CIdHolder holder;
    holder.SetOwner(Server());
    return holder;
  }
  static void Link(const std::vector<std::pair<u32, u32>>& links) { LinkProvinces(links); }
  // An army of the King's, handed to the creating plan.
  CLandUnit* KingsArmy(u32 at, f32 infantry, f32 cavalry = 0, f32 artillery = 0) {
    CLandUnit* army = Army(england, at, infantry, cavalry, artillery);
    creator->AcceptUnit(*army);
    return army;
  }
  CAITransport* OnlyTransport() const {
    for (CAIAgent* child : creator->Children()) {
      if (auto* transport = dynamic_cast<CAITransport*>(child)) return transport;
    }
    return nullptr;
  }
  using Order = std::tuple<u32, u32, u8>;
  static Order To(const CUnit* unit, u32 province, u8 flag) { return {unit->GetId().id, province, flag}; }

  TransportRecordAccess access_;
  TransportServer server_;
  TakingPlan* creator = nullptr;
};

TEST(TransportLoads, ThousandsOfMenAndTensOfGunsEachRoundedUp) {
  const f32 nan = std::numeric_limits<f32>::quiet_NaN();
  const struct {
    f32 infantry, cavalry, artillery;
    i64 loads;
  } cases[] = {
      {10500, 1, 11, 14}, {1000, 0, 0, 1},   {1001, 0, 0, 2},     {999.5f, 0, 0, 1},
      {0, 0, 0, 0},       {0, 0, 10, 1},     {0, 2000, 0.5f, 3},  {-5, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CAITransport::LoadsOf(c.infantry, c.cavalry, c.artillery), c.loads)
        << c.infantry << " " << c.cavalry << " " << c.artillery;
  }
  // A count that is not finite needs more than any fleet carries.
  EXPECT_GT(CAITransport::LoadsOf(nan, 0, 0), 1000000);
  EXPECT_GT(CAITransport::LoadsOf(0, std::numeric_limits<f32>::infinity(), 0), 1000000);
}

TEST_F(TransportTest, FourteenLoadsOnThirteenLoadsOfShipsAreRefused) {
  england->unitCounts[kTransports] = 5;
  england->unitCounts[kGalleys] = 2;
  england->unitCounts[kWarships] = 1;
  EXPECT_DOUBLE_EQ(CAITransport::ShippingCapacity(england), 13.0);
  CLandUnit* army = KingsArmy(kHome, 10500, 1, 11);
  EXPECT_FALSE(creator->ShipUnit(*army, kGoal));
  EXPECT_EQ(OnlyTransport(), nullptr);
  EXPECT_TRUE(server_.orders.empty());
  EXPECT_EQ(army->GetAgent(), creator);
  // One transport more and the same army sails.
  england->unitCounts[kTransports] = 6;
  EXPECT_TRUE(creator->ShipUnit(*army, kGoal));
  EXPECT_NE(OnlyTransport(), nullptr);
}

TEST_F(TransportTest, ARefusedVoyageUsesUpOneAgentNumberAndLeavesTheRegistryAsItWas) {
  england->unitCounts[kTransports] = 5;
  england->unitCounts[kGalleys] = 2;
  england->unitCounts[kWarships] = 1;
  CLandUnit* army = KingsArmy(kHome, 10500, 1, 11);
  const u32 before = AgentIdCounter();
  const u32 entries = ReceiverRegistry()->GetCount();
  EXPECT_FALSE(creator->ShipUnit(*army, kGoal));
  EXPECT_EQ(AgentIdCounter(), before + 1);
  EXPECT_EQ(ReceiverRegistry()->GetCount(), entries);
  // The transport that sails takes the number after the refused one's.
  england->unitCounts[kTransports] = 6;
  ASSERT_TRUE(creator->ShipUnit(*army, kGoal));
  ASSERT_NE(OnlyTransport(), nullptr);
  EXPECT_EQ(OnlyTransport()->GetId().id, before + 2);
  EXPECT_EQ(ReceiverRegistry()->Find(IdKind::kAgent, before + 2), &OnlyTransport()->IdHolder());
}

TEST_F(TransportTest, TheVoyageAskedBeforeATransportIsMadeIsTheOneSetUpPlans) {
  CLandUnit* army = KingsArmy(kHome, 1000);
  std::vector<u32> voyage{99};
  ASSERT_TRUE(CAITransport::FindVoyage(*army, kGoal, england, voyage));
  EXPECT_EQ(voyage, (std::vector<u32>{kCoast, kSea, kOpenSea, kShore, kGoal}));
  CAITransport planned(king);
  planned.SetUpVoyage(kGoal, voyage);
  EXPECT_FLOAT_EQ(planned.GetPriority(), 1.0f);
  EXPECT_EQ(planned.GetTargetProvince(), &GetProvince(kGoal));
  EXPECT_EQ(planned.GetPath(), voyage);
  // An army too large for the ships is refused before any search, and the
  // path given is left as it was.
  CLandUnit* host = KingsArmy(kHome, 10500, 1, 11);
  std::vector<u32> untouched{99};
  EXPECT_FALSE(CAITransport::FindVoyage(*host, kGoal, england, untouched));
  EXPECT_EQ(untouched, (std::vector<u32>{99}));
}

// The path given is left as it was whenever the army is too large for the
// ships, whether or not the goal could be sailed for; a shippable army's
// refused voyage empties it.
TEST_F(TransportTest, OnlyAnArmyTooLargeForTheShipsLeavesTheRefusedVoyagesPathAsItWas) {
  struct Case {
    f32 men;
    f32 guns;
    u32 goal;
    bool found;
    std::vector<u32> path;
  };
  const std::vector<Case> cases{
      {1000, 0, kGoal, true, {kCoast, kSea, kOpenSea, kShore, kGoal}},
      {1000, 0, kSea, false, {}},  // an army sails for land only
      {10500, 11, kGoal, false, {99}},
      {10500, 11, kSea, false, {99}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.men << " men to " << c.goal);
    CLandUnit* army = KingsArmy(kHome, c.men, c.guns > 0 ? 1 : 0, c.guns);
    std::vector<u32> path{99};
    EXPECT_EQ(CAITransport::FindVoyage(*army, c.goal, england, path), c.found);
    EXPECT_EQ(path, c.path);
  }
}

TEST_F(TransportTest, AnArmyAboardAFleetOfAnotherAgentCannotBeCarried) {
  CLandUnit* army = KingsArmy(kCoast, 1000);
  CNavalUnit* fleet = Fleet(england, kSea, 0, 0, 1);
  king->ReceiveFleet(*fleet);
  fleet->Embark(*army);
  CAITransport transport(king);
  transport.SetParent(creator);
  transport.SetUp(*army, kGoal);
  EXPECT_FLOAT_EQ(transport.GetPriority(), -1.0f);
  // With the army's own agent holding the fleet, the voyage starts at sea.
  creator->AcceptUnit(*fleet);
  transport.SetUp(*army, kGoal);
  EXPECT_FLOAT_EQ(transport.GetPriority(), 1.0f);
  EXPECT_EQ(transport.GetPath(), (std::vector<u32>{kOpenSea, kShore, kGoal}));
}

TEST_F(TransportTest, AGoalReachedOverLandIsMarchedToAndFinishedOnArrival) {
  CLandUnit* army = KingsArmy(kHome, 1000);
  ASSERT_TRUE(creator->ShipUnit(*army, kBeside));
  CAITransport* transport = OnlyTransport();
  ASSERT_NE(transport, nullptr);
  EXPECT_FALSE(transport->IsLoading());
  EXPECT_EQ(transport->GetClaim(ai_resource::kFleets), nullptr);
  EXPECT_EQ(server_.orders, (std::vector<Order>{To(army, kBeside, 1)}));
  EXPECT_EQ(army->GetAgent(), transport);
  army->MoveToProvince(kBeside);
  transport->OnArmyMoved(*army);
  EXPECT_TRUE(transport->IsFinished());
  EXPECT_EQ(army->GetAgent(), creator);
  EXPECT_EQ(creator->GetArmyList()->front(), army);
}

TEST_F(TransportTest, TheArmyMarchesToTheCoastSailsLandsAndIsHandedBack) {
  CLandUnit* army = KingsArmy(kHome, 1000);
  ASSERT_TRUE(creator->ShipUnit(*army, kGoal));
  CAITransport* transport = OnlyTransport();
  ASSERT_NE(transport, nullptr);
  EXPECT_EQ(transport->GetPath(), (std::vector<u32>{kCoast, kSea, kOpenSea, kShore, kGoal}));
  // To the coast, and a fleet of one load asked at the first sea zone.
  EXPECT_EQ(server_.orders, (std::vector<Order>{To(army, kCoast, 1)}));
  EXPECT_TRUE(transport->IsLoading());
  EXPECT_EQ(transport->GetSeaPoint(), &GetProvince(kSea));
  const auto* claim = dynamic_cast<const CAIFleetAccount*>(transport->GetClaim(ai_resource::kFleets));
  ASSERT_NE(claim, nullptr);
  EXPECT_EQ(claim->kind, 1u);
  EXPECT_EQ(claim->missingShips, 1);
  EXPECT_EQ(claim->target, &GetProvince(kSea));
  // The army reaches the coast before the fleet comes: it waits.
  server_.orders.clear();
  army->MoveToProvince(kCoast);
  transport->OnArmyMoved(*army);
  EXPECT_TRUE(server_.orders.empty());
  // The King's fleet out at sea is sent to the sea zone.
  CNavalUnit* fleet = Fleet(england, kOpenSea, 0, 0, 1);
  king->ReceiveFleet(*fleet);
  ASSERT_TRUE(transport->OfferFleet(*fleet));
  EXPECT_EQ(fleet->GetAgent(), transport);
  EXPECT_EQ(server_.orders, (std::vector<Order>{To(fleet, kSea, 1)}));
  // It arrives: the army is ordered aboard, and the King sends no more.
  server_.orders.clear();
  fleet->MoveToProvince(kSea);
  transport->OnFleetMoved(*fleet);
  EXPECT_EQ(server_.orders, (std::vector<Order>{To(army, kSea, 1)}));
  EXPECT_TRUE(transport->GetClaim(ai_resource::kFleets)->IsSatisfied());
  // Aboard, the fleet sails to the last sea zone before the shore.
  server_.orders.clear();
  fleet->Embark(*army);
  transport->OnArmyMoved(*army);
  EXPECT_FALSE(transport->IsLoading());
  EXPECT_EQ(transport->GetSeaPoint(), &GetProvince(kShore));
  EXPECT_EQ(server_.orders, (std::vector<Order>{To(fleet, kOpenSea, 1)}));
  // Off the shore the army lands and marches on.
  server_.orders.clear();
  fleet->MoveToProvince(kOpenSea);
  transport->OnFleetMoved(*fleet);
  EXPECT_EQ(server_.orders, (std::vector<Order>{To(army, kShore, 1), To(army, kGoal, 0)}));
  // At the goal: the army to the plan that asked, the fleet to the King.
  fleet->Disembark(*army);
  army->MoveToProvince(kGoal);
  transport->OnArmyMoved(*army);
  EXPECT_TRUE(transport->IsFinished());
  EXPECT_EQ(army->GetAgent(), creator);
  EXPECT_EQ(fleet->GetAgent(), king);
}

TEST_F(TransportTest, AFleetThatCannotLandTheArmyCancelsAndEveryUnitGoesToTheKing) {
  CLandUnit* army = KingsArmy(kCoast, 1000);
  ASSERT_TRUE(creator->ShipUnit(*army, kGoal));
  CAITransport* transport = OnlyTransport();
  ASSERT_NE(transport, nullptr);
  CNavalUnit* fleet = Fleet(england, kSea, 0, 0, 1);
  king->ReceiveFleet(*fleet);
  // Already at the sea zone: the army goes aboard at once.
  ASSERT_TRUE(transport->OfferFleet(*fleet));
  EXPECT_EQ(server_.orders.back(), To(army, kSea, 1));
  fleet->Embark(*army);
  transport->OnArmyMoved(*army);
  // The fleet stops short of the shore: it cannot land the army there.
  transport->OnFleetMoved(*fleet);
  EXPECT_TRUE(transport->IsCancelled());
  // A cancelled transport fails the plan that asked for it.
  EXPECT_TRUE(creator->IsCancelled());
  EXPECT_EQ(fleet->GetAgent(), king);
  EXPECT_EQ(army->GetAgent(), king);
}

TEST_F(TransportTest, NoFleetInAYearAMonthAndADayCancels) {
  today = CGameDate(0, 0, 1600);
  CLandUnit* army = KingsArmy(kHome, 1000);
  ASSERT_TRUE(creator->ShipUnit(*army, kGoal));
  CAITransport* transport = OnlyTransport();
  ASSERT_NE(transport, nullptr);
  today = CGameDate(1, 1, 1601);  // 2 February 1601
  transport->OnTick(0);
  EXPECT_FALSE(transport->IsCancelled());
  today = CGameDate(2, 1, 1601);
  transport->OnTick(0);
  EXPECT_TRUE(transport->IsCancelled());
  EXPECT_EQ(army->GetAgent(), king);
}

TEST_F(TransportTest, TheArmyOutgrowingTheShipsOrLeavingCancels) {
  CLandUnit* army = KingsArmy(kHome, 1000);
  ASSERT_TRUE(creator->ShipUnit(*army, kGoal));
  CAITransport* transport = OnlyTransport();
  ASSERT_NE(transport, nullptr);
  transport->OnTick(0);
  EXPECT_FALSE(transport->IsCancelled());
  army->infantry = 2500;
  transport->OnTick(0);
  EXPECT_TRUE(transport->IsCancelled());
  EXPECT_EQ(army->GetAgent(), king);

  creator = NewPlan(50.0f);
  CLandUnit* other = KingsArmy(kHome, 1000);
  ASSERT_TRUE(creator->ShipUnit(*other, kGoal));
  CAITransport* second = OnlyTransport();
  ASSERT_NE(second, nullptr);
  NewPlan(90.0f)->AcceptUnit(*other);
  EXPECT_TRUE(second->IsCancelled());
}

TEST_F(TransportTest, AFleetOfferedToATransportNotRunningIsRefused) {
  CNavalUnit* fleet = Fleet(england, kSea, 0, 0, 1);
  king->ReceiveFleet(*fleet);
  CAITransport idle(king);
  idle.SetParent(creator);
  EXPECT_FALSE(idle.OfferFleet(*fleet));
  EXPECT_EQ(fleet->GetAgent(), king);
}

TEST_F(TransportTest, ATransportUnderWayIsSavedAndTakenUpAsItWas) {
  CLandUnit* army = Army(england, kHome, 1000);
  king->ReceiveArmy(*army);
  ASSERT_TRUE(king->ShipUnit(*army, kGoal));
  CAITransport* transport = nullptr;
  for (CAIAgent* child : king->Children()) {
    if (auto* found = dynamic_cast<CAITransport*>(child)) transport = found;
  }
  ASSERT_NE(transport, nullptr);
  const CObjectId id = transport->GetId();
  const std::string text = WrittenAiBlock();

  king->Stop();
  Pump();
  GetScheduler().Clear();
  ClearChannels();
  ASSERT_TRUE(king->Children().empty());
  ASSERT_TRUE(ReadAiBlock(text));
  ASSERT_TRUE(TakeUpSavedKings());
  CReceiverIdHolder* holder = FindReceiver(id);
  ASSERT_NE(holder, nullptr);
  auto* taken = dynamic_cast<CAITransport*>(holder->GetOwner());
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->GetPath(), (std::vector<u32>{kCoast, kSea, kOpenSea, kShore, kGoal}));
  EXPECT_EQ(taken->GetSeaPoint(), &GetProvince(kSea));
  EXPECT_TRUE(taken->IsLoading());
  EXPECT_EQ(taken->GetTargetProvinceId(), kGoal);
  EXPECT_EQ(army->GetAgent(), taken);
  EXPECT_EQ(taken->GetArmyList()->front(), army);
  EXPECT_NE(taken->GetClaim(ai_resource::kFleets), nullptr);
  EXPECT_EQ(WrittenAiBlock(), text);
  ForgetSavedKings();
}

}  // namespace
}  // namespace qz::test

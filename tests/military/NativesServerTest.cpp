// The natives server: monthly growth by type class, an attack's native
// army and its pacification, the conquistador's one test, the odds of an
// attack on an army, sleeping natives, and the trading post's end.
#include <gtest/gtest.h>

#include <bit>

#include "ServerFixture.h"
#include "country/object/CountryHooks.h"
#include "country/requests/RequestBodies.h"
#include "country/state/GlobalState.h"
#include "military/servers/NativesServer.h"
#include "military/units/UnitEventBodies.h"
#include "world/settlements/TradingPost.h"

namespace qz::test {
namespace {

// Runs the natives server against one province and judges it mostly by the events it sends. A test
// sets the province's fields, calls one server method, then reads back the counts addressed to the
// province or takes events from the scheduler. Where a test makes several calls, it clears the
// scheduler between them, so that an event left by one call is not counted for the next. Province
// fields, hooks and global state are shared beyond a single test, so they have to be put back
// afterwards.
constexpr u32 kWild = 1131;

// The count outlives each call, so a hook that captures nothing can raise it; a test must zero it
// before use.
int* Counter() {
  static int count = 0;
  return &count;
}

class NativesServerTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    Place(kWild, 0, 0);
  }
  void TearDown() override {
    GlobalState().nativesAsleep = 0;
    CProvince& p = GetProvince(kWild);
    p.natives = p.nativesMax = p.negotiation = 0;
    p.ferocity = 0;
    p.religion = 0;
    ServerFixture::TearDown();
  }
  // The native counts sent for the province, in order.
  static std::vector<u32> NativesSent(u32 provinceId) {
    std::vector<u32> counts;
    for (const SentEvent& s : Sent(CQZVT_SET_NATIVES)) {
      // Events for other provinces are skipped; the native count is read from word 20 of the
      // event.
      if (s.receiver == ProvinceId(provinceId)) counts.push_back(s.Word(20));
    }
    return counts;
  }
  CNativesServer server;
};

// Region 21 is the one region tried with two religions: 5 gives class 4 and 1 gives class 3.
// Regions 0, 5 and 99 give class 4.
TEST_F(NativesServerTest, TheTypeClassFollowsTheRegion) {
  const struct {
    i32 region;
    i32 religion;
    int typeClass;
  } cases[] = {{1, 0, 2}, {2, 0, 1}, {3, 0, 1}, {4, 0, 0}, {13, 0, 9}, {14, 0, 5}, {15, 0, 6}, {16, 0, 8},
               {17, 0, 8}, {19, 0, 8}, {23, 0, 8}, {18, 0, 7}, {21, 5, 4}, {21, 1, 3}, {22, 0, 3}, {5, 0, 4},
               {0, 0, 4}, {99, 0, 4}};
  for (const auto& c : cases) {
    GetProvince(kWild).region = c.region;
    GetProvince(kWild).religion = c.religion;
    EXPECT_EQ(ProvinceTypeClass(kWild), c.typeClass) << c.region;
  }
  // Ids that name no map province also give class 4 instead of failing.
  EXPECT_EQ(ProvinceTypeClass(0), 4);
  EXPECT_EQ(ProvinceTypeClass(5000), 4);
}

// Region 1 adds 1 native a month, region 22 adds 3 and region 14 adds 5. A province at its maximum
// or with no natives is sent nothing, so natives that are wiped out do not return.
TEST_F(NativesServerTest, NativesGrowByClassNeverPastTheMaximumNorBackFromNothing) {
  const struct {
    i32 region;
    i32 natives;
    i32 max;
    i32 sent;  // -1: nothing sent
  } cases[] = {{1, 10, 50, 11}, {22, 10, 50, 13}, {14, 10, 50, 15}, {14, 48, 50, 53}, {14, 50, 50, -1}, {14, 0, 50, -1}};
  for (const auto& c : cases) {
    GetScheduler().Clear();
    CProvince& p = GetProvince(kWild);
    p.region = c.region;
    p.natives = c.natives;
    p.nativesMax = c.max;
    server.MonthlyGrowth();
    const std::vector<u32> sent = NativesSent(kWild);
    if (c.sent < 0) {
      EXPECT_TRUE(sent.empty()) << c.natives;
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], static_cast<u32>(c.sent));
    // The province caps what it is sent at its maximum.
    p.SetNatives(static_cast<i32>(sent[0]));
    // The server does not cap its figure: 48 + 5 goes out as 53 against a maximum of 50, and
    // SetNatives must bring it down.
    EXPECT_LE(p.natives, c.max);
  }
}

TEST_F(NativesServerTest, TenNativesOfSiberiaAttackAsSevenHundredAndFiftyFootAndTwoHundredAndFiftyHorse) {
  CProvince& p = GetProvince(kWild);
  p.region = 13;
  p.natives = 10;
  p.nativesMax = 50;
  server.NativeAttack(kWild);
  // The whole native count goes into the army, so the province is told 0.
  EXPECT_EQ(NativesSent(kWild), (std::vector<u32>{0}));
  std::vector<std::unique_ptr<CQZEvent>> queued;
  while (auto e = GetScheduler().PopDueEvent()) queued.push_back(std::move(e));
  ASSERT_EQ(queued.size(), 1u);
  const auto* army = BodyOf<CArmyBody>(*queued[0]);
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(queued[0]->GetType(), CQZEVT_CREATE_ARMY);
  EXPECT_EQ(queued[0]->GetBody()->receiver, CountryId(97));
  EXPECT_EQ(army->province, kWild);
  // Each native becomes 100 men, three quarters of them foot: 10 natives give 1000 men, 750 foot
  // and 250 horse.
  EXPECT_EQ(army->infantry, 750u);
  EXPECT_EQ(army->cavalry, 250u);
  EXPECT_EQ(army->artillery, 0u);
  const std::vector<std::unique_ptr<CQZEvent>> later = Posted();
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0]->GetType(), CQZEVT_PACIFY_NATIVE);
  EXPECT_EQ(later[0]->GetBody()->receiver, CNativesServer::kId);
  EXPECT_EQ(later[0]->GetBody()->due.DayNumber() - today.DayNumber(), 5);
  // Both events carry the same unit id, which is how the later pacification finds the army this
  // attack creates.
  EXPECT_EQ(BodyOf<CUnitIdBody>(*later[0])->unit, army->army);
}

TEST_F(NativesServerTest, OnlyAnIdleNativeArmyIsPacified) {
  CCountry* natives = CreateCountry(97);
  CLandUnit* army = Army(natives, kWild, 750, 250);
  CLandUnit* english = Army(england, kWild, 750);
  // Counting calls to this hook shows whether Pacify went as far as the revolt or turned the unit
  // away first.
  GetCountryHooks().unitRevoltFacts = [](const CNamedObject*, u32&, CObjectId&, CGameDate&, bool&, f32&) {
    ++*Counter();
    return false;
  };
  *Counter() = 0;
  server.Pacify(english->GetId());
  EXPECT_EQ(*Counter(), 0);
  // The battle is a bare named object, so this hook supplies its combat kind.
  GetUnitHooks().combatKind = [](const CNamedObject*) { return 1; };
  CNamedObject battle("battle");
  army->CombatStarted(&battle, 0);
  server.Pacify(army->GetId());
  EXPECT_EQ(*Counter(), 0);
  army->CombatEnded(&battle);
  GetScheduler().Clear();
  server.Pacify(army->GetId());
  EXPECT_EQ(*Counter(), 1);
  // The hook table outlives the test, so the counting hook is taken out again.
  GetCountryHooks().unitRevoltFacts = nullptr;
}

TEST_F(NativesServerTest, ASecondConquistadorTestDoesNothing) {
  CProvince& p = GetProvince(kWild);
  p.natives = 40;
  p.nativesMax = 50;
  server.ConquistadorTest(kWild);
  ASSERT_EQ(NativesSent(kWild).size(), 1u);
  EXPECT_EQ(p.conquistadorTested, 1);
  // Without this the first test's event would still be found, and the empty check could not speak
  // for the second call.
  GetScheduler().Clear();
  server.ConquistadorTest(kWild);
  EXPECT_TRUE(NativesSent(kWild).empty());
}

// y = (m / 1000 - natives / 10 + a + 25) x ferocity with a = 10 x 3 - 10 x
// manoeuvre 1 = 20: (10 - 5 + 20 + 25) x 1.5 = 75.
TEST_F(NativesServerTest, TenThousandMenAmongFiftyFierceNativesFaceOddsOf75) {
  CCountry* other = CreateCountry(40);
  CLandUnit* army = Army(other, kWild, 10000);
  // The leader's values are fixed here because manoeuvre enters the odds: each point takes 10 from
  // the sum before ferocity multiplies it.
  army->DefaultLeader().manoeuvre = 1;
  army->DefaultLeader().category = leader_category::kGeneral;
  army->DefaultLeader().rank = CLeader::kGeneratedRank;
  CProvince& p = GetProvince(kWild);
  p.natives = 50;
  p.nativesMax = 50;
  p.negotiation = 3;
  p.ferocity = 1.5f;
  EXPECT_EQ(server.AttackOdds(kWild), 75);
  GlobalState().nativesAsleep = 1;
  EXPECT_EQ(server.AttackOdds(kWild), 0);
  // A single refusal might be luck, so the call is repeated; sleeping natives must refuse each
  // time and send no count.
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(server.PerhapsAttack(kWild));
  EXPECT_TRUE(NativesSent(kWild).empty());
  GlobalState().nativesAsleep = 0;
}

TEST_F(NativesServerTest, ATradingPostAwayFromItsCentreIsGivenUp) {
  CTradingPost post;
  CProvince& p = GetProvince(kWild);
  p.owner = england;
  server.DestroyTradingPost(kWild);
  // With no trading post in the province, nothing is queued.
  EXPECT_EQ(GetScheduler().PopDueEvent(), nullptr);
  p.tradingPost = &post;
  server.DestroyTradingPost(kWild);
  const std::unique_ptr<CQZEvent> sent = GetScheduler().PopDueEvent();
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->GetType(), CQZEVT_EXEC_DESTROY_TPOST);
  // The order goes to the province's owner, England, and carries the province id as its value.
  EXPECT_EQ(sent->GetBody()->receiver, CountryId(1));
  EXPECT_EQ(BodyOf<CSimpleBody>(*sent)->value, kWild);
  // The post is a local object, so the province must drop its pointer before the post goes out of
  // scope.
  p.tradingPost = nullptr;
}

}  // namespace
}  // namespace qz::test

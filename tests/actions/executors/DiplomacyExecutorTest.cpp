// The host's diplomacy executor: relation actions with the rolls of the
// rules, peace offers held to the payer's money, alliances left and
// destroyed only as their members may, wars set up with fresh ids and
// split only between the two sides; an invitation, answered at once or
// later, leaves no offer open; every malformed request is dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "actions/executors/DiplomacyExecutor.h"
#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventSizes.h"
#include "core/events/EventTypes.h"
#include "core/objects/IdSpace.h"
#include "core/packets/Packet.h"
#include "core/packets/PacketLoopback.h"
#include "country/RequestWorldTest.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "game/HostRequestDispatcher.h"
#include "country/requests/RequestBodies.h"
#include "country/rulers/Monarch.h"

namespace qz::test {
namespace {

struct CSentEvent {
  u32 type = 0;
  std::vector<u8> bytes;  // the body, from its first byte
  u32 U32(std::size_t at) const { return LoadU32(bytes.data(), at); }
  f32 F32(std::size_t at) const {
    f32 value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
  }
  CObjectId Id(std::size_t at) const {
    return CObjectId{static_cast<u16>(bytes[at] | (bytes[at + 1] << 8)), U32(at + 4)};
  }
};

class DiplomacyExecutorTest : public RequestWorldTest {
 public:
  void SetUp() override {
    RequestWorldTest::SetUp();
    InitIdSpace(kNullId);
    ClearDiplomacyLists();
    england_ = CreateCountry(1);
    france_ = CreateCountry(2);
    for (CCountry* c : {england_, france_}) {
      c->treasury = 1000.0f;
      c->diplomats = 5.0f;
    }
    pair_.Install();
    GetRouterHooks().isHost = [] { return true; };
    CreateDiplomacyExecutor();
  }
  void TearDown() override {
    DestroyDiplomacyExecutor();
    ClearDiplomacyLists();
    GetRouterHooks().isHost = nullptr;
    RequestWorldTest::TearDown();
  }

  std::vector<CSentEvent> Sent() {
    GetScheduler().RouteAllDue();
    GetScheduler().SendOutgoingPackets();
    std::vector<CSentEvent> sent;
    for (const auto& message : pair_.Remote().Inbox()) {
      CSentEvent e;
      e.type = LoadU32(message.data(), kPacketHeaderSize);
      e.bytes.assign(message.begin() + kPacketHeaderSize, message.end());
      sent.push_back(std::move(e));
    }
    pair_.Remote().ClearInbox();
    return sent;
  }
  std::vector<u32> SentTypes() {
    std::vector<u32> types;
    for (const CSentEvent& e : Sent()) types.push_back(e.type);
    return types;
  }
  static void Execute(std::unique_ptr<CQZEvent> event) { DiplomacyExecutor()->ExecuteDiplomacyRequest(*event); }

  // Each knows the other's capital.
  void KnowEachOther() {
    u32 a = 0, b = 0;
    ASSERT_TRUE(FindCoastalPair(a, b));
    england_->capital = static_cast<i32>(a);
    france_->capital = static_cast<i32>(b);
    for (u32 p : {a, b}) {
      Use(p).knownBy[1] = 1;
      GetProvince(p).knownBy[2] = 1;
    }
  }
  static CAlliance* AddAlliance(std::vector<u32> members) {
    auto* alliance = new CAlliance;
    alliance->Init();
    alliance->type = alliance_type::kMilitary;
    alliance->members = std::move(members);
    alliance->SetId(NewObjectId());
    DiplomacyLists().alliances.AddTail(alliance);
    return alliance;
  }
  static std::unique_ptr<CPayloadEvent<CAllianceRequestBody>> AllianceRequest(u32 type, const CAlliance& alliance,
                                                                              u32 a, u32 c) {
    auto event = std::make_unique<CPayloadEvent<CAllianceRequestBody>>(type, CDiplomacyExecutor::kId);
    event->Body().first = a;
    event->Body().alliance = alliance.GetId();
    event->Body().country = c;
    return event;
  }

  CCountry* england_ = nullptr;
  CCountry* france_ = nullptr;
  CLoopbackPair pair_;
};

// A seed whose first two rolls are 0 (mod 3) and 50 (mod 100).
u32 SeedForRolls(int first, int second) {
  for (u32 seed = 1;; ++seed) {
    GameRand rand(seed);
    if (rand.Next() % 3 == first && rand.Next() % 100 == second) return seed;
  }
}

TEST_F(DiplomacyExecutorTest, ARelationActionOfAPoorDiplomatChangesNothingYetUsesHim) {
  ASSERT_TRUE(loaded_);
  KnowEachOther();
  france_->monarch = std::make_unique<CGeneratedMonarch>();
  france_->monarch->dip = 1;
  LocalRand().Seed(SeedForRolls(0, 50));
  auto request = std::make_unique<CPayloadEvent<CRelationBody>>(CQZEVT_REQ_RELATION, CDiplomacyExecutor::kId);
  request->Body().kind = 25;
  request->Body().country = 2;
  request->Body().other = 1;
  Execute(std::move(request));
  const std::vector<CSentEvent> sent = Sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].type, CQZEVT_USE_DIPLOMAT);
  EXPECT_EQ(sent[1].type, CQZEVT_SET_SEND_DATE);
  EXPECT_EQ(sent[2].type, CQZEVT_EXEC_RELATION);
  EXPECT_EQ(sent[2].F32(20), 0.0f);
  EXPECT_EQ(sent[2].U32(28), 25u);
  CGameDate nextMonth = CurrentGameDate();
  nextMonth.AddMonths(1);
  EXPECT_EQ(france_->diplomaticDates[1], nextMonth);
}

TEST_F(DiplomacyExecutorTest, RelationActionBasesFollowTheirCodes) {
  const std::pair<u32, i32> cases[] = {{25, 100}, {26, 50}, {27, 10}, {28, -10}, {29, -50}, {30, -100}, {31, 0}, {0, 0}};
  for (const auto& [code, base] : cases) EXPECT_EQ(RelationActionBase(code), base) << code;
}

std::unique_ptr<CPayloadEvent<CPeaceOfferBody>> PeaceOffer(f32 cash, u32 count, u32 province) {
  auto request = std::make_unique<CPayloadEvent<CPeaceOfferBody>>(CQZEVT_REQ_CREATE_PEACE_OFFER, CDiplomacyExecutor::kId);
  request->Body().country = 2;
  request->Body().offer = NewObjectId();
  request->Body().from = 2;
  request->Body().to = 1;
  request->Body().cash = cash;
  request->Body().provinceCount = count;
  for (u32 i = 0; i < 3; ++i) request->Body().provinces[i] = province;
  return request;
}

TEST_F(DiplomacyExecutorTest, APeaceOfferPaysNoMoreThanThePayerHolds) {
  ASSERT_TRUE(loaded_);
  france_->treasury = 300.0f;
  Execute(PeaceOffer(500.0f, 0, 0));
  const std::vector<CSentEvent> sent = Sent();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].type, CQZEVT_EXEC_CREATE_PEACE_OFFER);
  EXPECT_EQ(sent[0].F32(84), 300.0f);
  EXPECT_EQ(sent[1].type, CQZEVT_USE_DIPLOMAT);
  EXPECT_EQ(sent[2].type, CQZEVT_OFFER_PEACE);
  EXPECT_EQ(sent[2].Id(12).id, 1u);  // to England
  EXPECT_EQ(sent[3].type, CQZEVT_SET_SEND_DATE);
}

TEST_F(DiplomacyExecutorTest, MalformedPeaceOffersAreDropped) {
  ASSERT_TRUE(loaded_);
  struct Case {
    const char* what;
    f32 cash;
    u32 count;
    u32 province;
  };
  const Case cases[] = {
      {"four provinces", 0.0f, 4, 5},          {"a province 0", 0.0f, 1, 0},
      {"a province beyond the map", 0.0f, 2, 1473}, {"money that is no number", NAN, 0, 0},
      {"negative money", -1.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Execute(PeaceOffer(c.cash, c.count, c.province));
    EXPECT_EQ(SentTypes(), std::vector<u32>{});
  }
}

TEST_F(DiplomacyExecutorTest, AlliancesAreLeftAndDestroyedOnlyAsTheirMembersMay) {
  ASSERT_TRUE(loaded_);
  KnowEachOther();
  struct Case {
    const char* what;
    u32 type;
    std::vector<u32> members;
    u32 c;
    std::vector<u32> sent;
  };
  const Case cases[] = {
      {"leaving an alliance of one", CQZEVT_REQ_LEAVE_ALLIANCE, {2}, 2, {}},
      {"leaving an alliance of two", CQZEVT_REQ_LEAVE_ALLIANCE, {1, 2}, 2,
       {CQZEVT_USE_DIPLOMAT, CQZEVT_SET_SEND_DATE, CQZEVT_EXEC_LEAVE_ALLIANCE}},
      {"destroying it, not its leader", CQZEVT_REQ_DESTROY_ALLIANCE, {1, 2}, 2, {}},
      {"destroying it as its leader", CQZEVT_REQ_DESTROY_ALLIANCE, {1, 2}, 1,
       {CQZEVT_USE_DIPLOMAT, CQZEVT_SET_SEND_DATE, CQZEVT_EXEC_DESTROY_ALLIANCE}},
      {"destroying one without members", CQZEVT_REQ_DESTROY_ALLIANCE, {}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CAlliance* alliance = AddAlliance(c.members);
    Execute(AllianceRequest(c.type, *alliance, 0, c.c));
    EXPECT_EQ(SentTypes(), c.sent);
    ClearDiplomacyLists();
  }
}

// A computer player answers an invitation as it is delivered; a person
// answers it later. Either way the invitation to a newborn alliance of one
// leaves no offer open once it is answered, so that the alliance can end
// and its leader leave it.
class AnsweringCountry : public CCountry {
 public:
  int OnInviteAlliance(CQZEvent& event) override {
    CCountry::OnInviteAlliance(event);
    const auto* body = BodyOf<CAllianceRequestBody>(event);

    if (body && answersAtOnce) AcceptAllianceInvitation(body->alliance, body->country);
    return 1;
  }
  static inline bool answersAtOnce = true;
};

TEST_F(DiplomacyExecutorTest, AnInvitationAnsweredAtOnceOrLaterLeavesNoOfferOpen) {
  ASSERT_TRUE(loaded_);
  KnowEachOther();
  CountryHooks& hooks = GetCountryHooks();
  const CountryHooks saved = hooks;
  hooks.newComputerPlayer = []() -> CCountry* { return new AnsweringCountry; };
  CCountry* castile = CreateCountry(3);
  hooks = saved;
  // The answers are requests the host's dispatcher hands to the executor.
  HostManagerHooks& managers = GetHostManagerHooks();
  const HostManagerHooks savedManagers = managers;
  managers.diplomacy = &OfferToDiplomacyExecutor;
  CreateHostRequestDispatcher();
  ASSERT_NE(castile, nullptr);
  castile->diplomats = 5.0f;
  GetProvince(static_cast<u32>(england_->capital)).knownBy[3] = 1;
  for (const bool atOnce : {true, false}) {
    SCOPED_TRACE(atOnce ? "answered at once" : "answered later");
    AnsweringCountry::answersAtOnce = atOnce;
    CAlliance* alliance = AddAlliance({1});
    alliance->openOffers = 1;  // its birth's
    Execute(AllianceRequest(CQZEVT_REQ_INVITE_ALLIANCE, *alliance, 3, 1));
    Sent();
    if (!atOnce) {
      EXPECT_EQ(alliance->openOffers, 1);
      castile->AcceptAllianceInvitation(alliance->GetId(), 1);
      Sent();
    }
    EXPECT_EQ(alliance->members, (std::vector<u32>{1, 3}));
    EXPECT_EQ(alliance->openOffers, 0);
    ClearDiplomacyLists();
  }
  DeleteHostRequestDispatcher();
  managers = savedManagers;
}

TEST_F(DiplomacyExecutorTest, IdsOfTheWrongKindAreUnknown) {
  ASSERT_TRUE(loaded_);
  KnowEachOther();
  // A war's id in an alliance request, an alliance's in a war request.
  CWar* war = new CWar;
  war->SetId(NewObjectId());
  DiplomacyLists().wars.AddTail(war);
  auto leave = std::make_unique<CPayloadEvent<CAllianceRequestBody>>(CQZEVT_REQ_LEAVE_ALLIANCE, CDiplomacyExecutor::kId);
  leave->Body().alliance = war->GetId();
  leave->Body().country = 2;
  Execute(std::move(leave));
  const CAlliance* alliance = AddAlliance({1, 2});
  auto split = std::make_unique<CPayloadEvent<CSimpleBody>>(CQZEVT_UNNAMED_217, CDiplomacyExecutor::kId);
  Execute(std::move(split));
  EXPECT_EQ(SentTypes(), std::vector<u32>{});
  (void)alliance;
}

TEST_F(DiplomacyExecutorTest, AWarSetUpMarksTheCallFirstAndCarriesThreeFreshIds) {
  ASSERT_TRUE(loaded_);
  KnowEachOther();
  auto request = std::make_unique<CPayloadEvent<CSetupWarBody>>(CQZEVT_REQ_SETUP_WAR, CDiplomacyExecutor::kId);
  request->Body().declarer = 2;
  request->Body().target = 1;
  const CObjectId next = CurrentIdSpace();
  Execute(std::move(request));
  const std::vector<CSentEvent> sent = Sent();
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[0].type, CQZEVT_USE_DIPLOMAT);
  EXPECT_EQ(sent[1].type, CQZEVT_SET_SEND_DATE);
  EXPECT_EQ(sent[2].type, CQZEVT_EXEC_SETUP_WAR);
  std::set<u32> ids;
  for (std::size_t at : {20u, 28u, 36u}) {
    const CObjectId id = sent[2].Id(at);
    EXPECT_EQ(id.kind, next.kind);
    EXPECT_GT(id.id, next.id);
    ids.insert(id.id);
  }
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(sent[2].U32(44), 2u);
  EXPECT_EQ(sent[2].U32(48), 1u);
  // Every machine set the war up; the declaration took the mark off again.
  EXPECT_TRUE(france_->relations->IsAtWarWith(1));
  EXPECT_EQ(france_->relations->At(1)->warDeclarationPending, 0);
}

TEST_F(DiplomacyExecutorTest, TheCallMarkStandsBeforeTheSetUpGoesOut) {
  ASSERT_TRUE(loaded_);
  KnowEachOther();
  // The next id already names a war, so the set-up cannot be built here and
  // nothing declares the war: what is left is what the host did first.
  auto* blocking = new CWar;
  const CObjectId next{CurrentIdSpace().kind, CurrentIdSpace().id + 1};
  blocking->SetId(next);
  DiplomacyLists().wars.AddTail(blocking);
  auto request = std::make_unique<CPayloadEvent<CSetupWarBody>>(CQZEVT_REQ_SETUP_WAR, CDiplomacyExecutor::kId);
  request->Body().declarer = 2;
  request->Body().target = 1;
  Execute(std::move(request));
  EXPECT_FALSE(france_->relations->IsAtWarWith(1));
  EXPECT_EQ(france_->relations->At(1)->warDeclarationPending, 1);
  // Marked, the same war is not set up twice.
  Sent();
  auto again = std::make_unique<CPayloadEvent<CSetupWarBody>>(CQZEVT_REQ_SETUP_WAR, CDiplomacyExecutor::kId);
  again->Body().declarer = 2;
  again->Body().target = 1;
  Execute(std::move(again));
  EXPECT_EQ(SentTypes(), std::vector<u32>{});
}

TEST_F(DiplomacyExecutorTest, AWarIsSplitOnlyBetweenItsTwoSides) {
  ASSERT_TRUE(loaded_);
  CCountry* castile = CreateCountry(3);
  ASSERT_NE(castile, nullptr);
  auto* war = new CWar;
  war->SetId(NewObjectId());
  auto attackers = std::make_unique<CAlliance>();
  attackers->type = alliance_type::kWarSide;
  attackers->members = {1, 3};
  auto defenders = std::make_unique<CAlliance>();
  defenders->type = alliance_type::kWarSide;
  defenders->members = {2};
  war->SetSide(true, std::move(attackers));
  war->SetSide(false, std::move(defenders));
  DiplomacyLists().wars.AddTail(war);
  struct Case {
    u32 p, q;
    bool split;
  };
  for (const Case& c : {Case{2, 1, false}, Case{1, 3, false}, Case{5, 2, false}, Case{3, 2, true}}) {
    SCOPED_TRACE(testing::Message() << c.p << " and " << c.q);
    struct {
      CEventBody head;
      CObjectId war;
      u32 p, q;
    } body{};
    auto request = std::make_unique<CPayloadEvent<decltype(body)>>(CQZEVT_UNNAMED_217, CDiplomacyExecutor::kId);
    request->Body().war = war->GetId();
    request->Body().p = c.p;
    request->Body().q = c.q;
    Execute(std::move(request));
    const std::vector<CSentEvent> sent = Sent();
    if (!c.split) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, CQZEVT_UNNAMED_218);
    std::set<u32> fresh;
    for (std::size_t at = 28; at <= 68; at += 8) fresh.insert(sent[0].Id(at).id);
    EXPECT_EQ(fresh.size(), 6u);
    EXPECT_EQ(sent[0].U32(76), 3u);
    EXPECT_EQ(sent[0].U32(80), 2u);
  }
}

}  // namespace
}  // namespace qz::test

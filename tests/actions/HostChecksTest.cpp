// The host's word on a client's requests, over the loopback link with the
// client's identity: honest requests of each kind take effect on the host,
// forged or out-of-range ones leave the whole state as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "actions/checks/HostChecks.h"
#include "app/hash/StateHash.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/objects/IdSpace.h"
#include "core/packets/Packet.h"
#include "core/packets/PacketBridge.h"
#include "core/packets/PacketLoopback.h"
#include "country/RequestWorldTest.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/economy/EconomyTables.h"
#include "country/economy/Loan.h"
#include "country/requests/RequestBodies.h"
#include "world/map/WorldNames.h"

namespace qz::test {
namespace {

using Bytes = std::vector<u8>;

// France, played by player 1 on a client; this machine hosts.
constexpr CPacketSender kFrance{1, false, 2};

class HostChecks : public RequestWorldTest {
 public:
  void SetUp() override {
    RequestWorldTest::SetUp();
    InitIdSpace(kNullId);
    InstallHostChecks();
    ClearOpenOffers();
    england_ = CreateCountry(1);
    france_ = CreateCountry(2);
    for (CCountry* c : {england_, france_}) {
      c->religion.stateReligion = kCatholic;
      c->treasury = 1000.0f;
      c->manpower = 20.0f;
    }
    pair_.Install();
    pair_.Remote().SetSender(kFrance);
    host = true;
    GetRouterHooks().isHost = [] { return host; };
  }
  void TearDown() override {
    GetPeerRequestHooks() = {};
    ClearOpenOffers();
    GetRouterHooks().isHost = nullptr;
    RequestWorldTest::TearDown();
  }

  // What France's client sends for a request of its own.
  std::vector<Bytes> ClientSends(const std::function<void(CCountry&)>& request) {
    host = false;
    request(*france_);
    GetScheduler().RouteAllDue();
    GetScheduler().SendOutgoingPackets();
    std::vector<Bytes> sent(pair_.Remote().Inbox().begin(), pair_.Remote().Inbox().end());
    pair_.Remote().ClearInbox();
    host = true;
    return sent;
  }
  static Bytes MessageOf(const CQZEvent& event) {
    std::unique_ptr<CPacketEvent> packet = CPacketEvent::MakePacket(event);
    return Bytes(packet->Message().begin(), packet->Message().end());
  }
  // The host takes the messages; answers how many took effect.
  u32 HostTakes(const std::vector<Bytes>& messages) {
    for (const Bytes& message : messages) pair_.Remote().Send(message);
    return pair_.Local().ReceiveAll();
  }
  // The types waiting in the host's queue.
  static std::vector<u32> Queued() {
    std::vector<u32> types;
    GetScheduler().ForEachEvent([&](CQZEvent& event) { types.push_back(event.GetType()); });
    return types;
  }
  // A French city of 20,000 and its province.
  u32 FrenchCity() {
    u32 id = 0, next = 0;
    EXPECT_TRUE(FindCoastalPair(id, next));
    Use(id).tax = 4;
    PlaceCity(id, france_, 20000.0f);
    return id;
  }

  static inline bool host = true;
  CCountry* england_ = nullptr;
  CCountry* france_ = nullptr;
  CLoopbackPair pair_;
};

TEST_F(HostChecks, AClientsInvestmentIsOnePacketAndNoChange) {
  ASSERT_TRUE(loaded_);
  const u64 before = ComputeStateHash();
  const std::vector<Bytes> sent = ClientSends([](CCountry& c) { c.BoostStability(); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(LoadU32(sent[0].data(), kPacketHeaderSize), CQZEVT_REQ_BOOST_INVESTMENT);
  EXPECT_EQ(ComputeStateHash(), before);
}

TEST_F(HostChecks, HonestRequestsOfEachKindTakeEffect) {
  ASSERT_TRUE(loaded_);
  // To the host's economy manager: delivered here.
  EXPECT_EQ(HostTakes(ClientSends([](CCountry& c) { c.BoostStability(); })), 1u);
  EXPECT_EQ(Queued(), std::vector<u32>{CQZEVT_REQ_BOOST_INVESTMENT});
  GetScheduler().Clear();
  // France's own: the host runs it again and routes it everywhere. War
  // taxes are raised only at war.
  france_->relations->At(1)->atWar = 1;
  france_->relations->UpdateAtWarFlag();
  EXPECT_EQ(HostTakes(ClientSends([](CCountry& c) { c.RequestExceptionalTaxes(); })), 1u);
  EXPECT_EQ(Queued(), std::vector<u32>{CQZEVT_EXCEPTIONAL_TAXES});
  GetScheduler().Clear();
  // A notice to England, bound to France: routed on as it came.
  EXPECT_EQ(HostTakes(ClientSends([](CCountry& c) { c.AskShareExploration(1); })), 1u);
  EXPECT_EQ(Queued(), std::vector<u32>{CQZEVT_ASK_SHARE_EXPLORATION});
  GetScheduler().Clear();
  // ... and England's answer is then taken against that ask.
  pair_.Remote().SetSender({2, false, 1});
  EXPECT_EQ(HostTakes(ClientSends([this](CCountry&) { england_->AcceptShareExploration(2); })), 1u);
  EXPECT_EQ(Queued(), std::vector<u32>{CQZEVT_ACCEPT_SHARE_EXPLORATION});
  GetScheduler().Clear();
  // Once: the ask is answered.
  EXPECT_EQ(HostTakes(ClientSends([this](CCountry&) { england_->AcceptShareExploration(2); })), 0u);
  GetScheduler().Clear();
  // An army within the limits: 2,000 men of the 2,000 a tax of 4 gives.
  pair_.Remote().SetSender(kFrance);
  const u32 city = FrenchCity();
  france_->treasury = 100000.0f;
  SetBuildingCostClass(2, 0, 1);
  EXPECT_EQ(HostTakes(ClientSends([city](CCountry& c) {
              c.BuildArmy({IdKind::kRunTimeBase + 1, 900}, city, 2000, 0, 0, kNullId);
            })),
            1u);
  // Routed at once everywhere: the purchase's handler has run and asked for
  // the windows to be refreshed (the units themselves are the military's,
  // which this test does not build).
  EXPECT_EQ(Queued(), std::vector<u32>{CQZEVT_REFRESHWINDOWS});
  ClearBuildingCostClasses();
}

struct Forged {
  const char* name;
  std::function<std::vector<Bytes>(HostChecks&)> make;
};

TEST_F(HostChecks, ForgedRequestsLeaveTheStateAsItWas) {
  ASSERT_TRUE(loaded_);
  const u32 city = FrenchCity();
  france_->treasury = 100000.0f;
  // An object of France's, whose id a request may not take again.
  auto* loan = new CLoan(CountryId(2));
  loan->IdHolder().SetId({IdKind::kRunTimeBase + 1, 500});
  france_->loans.AddTail(loan);
  const auto one = [](const CQZEvent& event) { return std::vector<Bytes>{MessageOf(event)}; };
  const std::vector<Forged> cases = {
      {"England's investment", [&](HostChecks&) {
         CPayloadEvent<CBoostBody> e(CQZEVT_REQ_BOOST_INVESTMENT, kEconomyHostId);
         e.Body().amount = 200.0f;
         e.Body().track = 2;
         e.Body().country = 1;
         return one(e);
       }},
      {"an investment track out of range", [&](HostChecks&) {
         CPayloadEvent<CBoostBody> e(CQZEVT_REQ_BOOST_INVESTMENT, kEconomyHostId);
         e.Body().track = 9;
         e.Body().country = 2;
         return one(e);
       }},
      {"an army over the recruit limit", [&](HostChecks& t) {
         return t.ClientSends([city](CCountry& c) { c.BuildArmy({4713, 900}, city, 50000, 0, 0, kNullId); });
       }},
      {"a bank loan beyond its maker's", [&](HostChecks&) {
         CLoanEvent e(CQZEVT_REQ_GETLOAN, kEconomyHostId, {3, 1}, 300.0f, 8, CGameDate(0, 0, 1605), 2);
         return one(e);  // England offered nothing
       }},
      {"money from a peer", [&](HostChecks&) {
         CPayloadEvent<CMoneyBody> e(CQZEVT_GAINMONEY, CountryId(2));
         e.Body().amount = 5000.0f;
         return one(e);
       }},
      {"an army made by a peer", [&](HostChecks&) {
         CPayloadEvent<CArmyBody> e(CQZEVT_CREATE_ARMY, CountryId(2));
         e.Body().province = city;
         e.Body().infantry = 9000;
         return one(e);
       }},
      {"god mode from a peer", [&](HostChecks&) { return one(CPlainEvent(CQZEVT_ENABLE_GODMODE, CountryId(2))); }},
      {"stolen exploration from a peer", [&](HostChecks&) {
         CPayloadEvent<CTwoWordBody> e(CQZEVT_STEAL_EXPLORATION, CountryId(2));
         e.Body().first = 1;
         return one(e);
       }},
      {"a kill from anyone", [&](HostChecks&) { return one(CPlainEvent(CQZEVT_KILL, CountryId(1))); }},
      {"a fortress under a foreign id", [&](HostChecks&) {
         CPayloadEvent<CProvinceRequestBody> e(CQZEVT_REQ_START_EXPANDING_FORTRESS, kEconomyHostId);
         e.Body().province = city;
         e.Body().object = {IdKind::kRunTimeBase + 3, 7};
         e.Body().country = 2;
         return one(e);
       }},
      {"a fortress under a used id", [&](HostChecks&) {
         CPayloadEvent<CProvinceRequestBody> e(CQZEVT_REQ_START_EXPANDING_FORTRESS, kEconomyHostId);
         e.Body().province = city;
         e.Body().object = {IdKind::kRunTimeBase + 1, 500};
         e.Body().country = 2;
         return one(e);
       }},
      {"maintenance that is not a number", [&](HostChecks&) {
         CPayloadEvent<CMaintenanceBody> e(CQZEVT_REQUEST_SET_MAINTENANCE, kEconomyHostId);
         e.Body().country = 2;
         e.Body().army = NAN;
         e.Body().navy = 0.5f;
         return one(e);
       }},
      {"a gift beyond the treasury", [&](HostChecks&) {
         CPayloadEvent<CMoneyBody> e(CQZEVT_SENDGIFT, CountryId(1));
         e.Body().amount = 1e9f;
         e.Body().category = 2;
         return one(e);
       }},
      {"a colonist into a province of its own city", [&](HostChecks&) {
         CSendColonistEvent e(CQZEVT_SEND_COLONIST, CountryId(2), 1, city, 0, 0);
         return one(e);
       }},
      {"a colonist sent in England's name", [&](HostChecks&) {
         CSendColonistEvent e(CQZEVT_SEND_COLONIST, CountryId(1), 1, city, 0, 0);
         return one(e);
       }},
      {"war taxes in peace", [&](HostChecks& t) {
         return t.ClientSends([](CCountry& c) { c.RequestExceptionalTaxes(); });
       }},
      {"a war declared at stability -3", [&](HostChecks&) {
         france_->SetStability(-3);
         CPayloadEvent<CSetupWarBody> e(CQZEVT_REQ_SETUP_WAR, kDiplomacyHostId);
         e.Body().declarer = 2;
         e.Body().target = 1;
         return one(e);
       }},
      {"an annexation accepted that nobody offered", [&](HostChecks&) {
         CPayloadEvent<CTwoWordBody> e(CQZEVT_REQ_SET_ANNEXATION, kDiplomacyHostId);
         e.Body().first = 1;
         e.Body().second = 2;
         return one(e);
       }},
      {"an alliance joined without an invitation", [&](HostChecks&) {
         CPayloadEvent<CAllianceRequestBody> e(CQZEVT_REQ_JOIN_ALLIANCE, kDiplomacyHostId);
         e.Body().first = 1;
         e.Body().alliance = {IdKind::kRunTimeBase + 1, 800};
         e.Body().country = 2;
         return one(e);
       }},
      {"a peace accepted that nobody offered", [&](HostChecks&) {
         CPayloadEvent<CAllianceRequestBody> e(CQZEVT_REQ_ACCEPT_PEACE, kDiplomacyHostId);
         e.Body().first = 1;
         e.Body().alliance = {IdKind::kRunTimeBase + 1, 801};
         e.Body().country = 2;
         return one(e);
       }},
      {"a faith France may not take", [&](HostChecks&) {
         CPayloadEvent<CTwoWordBody> e(CQZEVT_REQ_CHANGE_RELIGION, kEconomyHostId);
         e.Body().first = 2;
         e.Body().second = kShiite;
         return one(e);
       }},
  };
  for (const Forged& forged : cases) {
    SCOPED_TRACE(forged.name);
    const std::vector<Bytes> messages = forged.make(*this);
    ASSERT_FALSE(messages.empty());
    const u64 before = ComputeStateHash();
    EXPECT_EQ(HostTakes(messages), 0u);
    GetScheduler().RouteAllDue();
    GetScheduler().SendOutgoingPackets();
    pair_.Remote().ClearInbox();
    EXPECT_EQ(ComputeStateHash(), before);
  }
  // Even the host cannot send a kill.
  pair_.Remote().SetSender({0, true, 1});
  EXPECT_EQ(HostTakes({MessageOf(CPlainEvent(CQZEVT_KILL, CountryId(1)))}), 0u);
}

// A rename, a war merged into an ally's and a call to arms, each honest
// and forged. Castile (3) fights England beside France; the wars and the
// alliance are of the sample world's shared id kind.
class OwnDiplomacyRuns : public HostChecks {
 public:
  void SetUp() override {
    HostChecks::SetUp();
    ClearDiplomacyLists();
    castile_ = CreateCountry(3);
  }
  void TearDown() override {
    ClearDiplomacyLists();
    HostChecks::TearDown();
  }

  static CWar* AddWar(const CObjectId& id, std::vector<u32> attackers, std::vector<u32> defenders) {
    auto* war = new CWar;
    war->SetId(id);
    war->SetSide(true, Side(std::move(attackers)));
    war->SetSide(false, Side(std::move(defenders)));
    DiplomacyLists().wars.AddTail(war);
    return war;
  }
  static CAlliance* AddMilitaryAlliance(const CObjectId& id, std::vector<u32> members) {
    auto* alliance = new CAlliance;
    alliance->Init();
    alliance->SetId(id);
    alliance->type = alliance_type::kMilitary;
    alliance->members = std::move(members);
    DiplomacyLists().alliances.AddTail(alliance);
    return alliance;
  }
  static Bytes Rename(u32 to, const CObjectId& object, const std::string& name) {
    CPayloadEvent<CRenameObjectBody> e(CQZEVT_RENAME_OBJECT, CountryId(to));
    e.Body().object = object;
    std::memcpy(e.Body().name, name.data(), std::min(name.size(), sizeof(e.Body().name)));
    return MessageOf(e);
  }
  static Bytes Merge(u32 to, const CObjectId& war, const CObjectId& own, u32 ally) {
    CPayloadEvent<CMergeWarBody> e(CQZEVT_MERGE_WAR, CountryId(to));
    e.Body().war = war;
    e.Body().ownWar = own;
    e.Body().ally = ally;
    return MessageOf(e);
  }
  static Bytes Call(u32 to, const CObjectId& alliance, u32 enemy, u32 caller) {
    CPayloadEvent<CCallBody> e(CQZEVT_REQUEST_HONOR_ALLIANCE, CountryId(to));
    e.Body().ids[0] = alliance;
    e.Body().enemy = enemy;
    e.Body().caller = caller;
    return MessageOf(e);
  }
  static std::unique_ptr<CAlliance> Side(std::vector<u32> members) {
    auto side = std::make_unique<CAlliance>();
    side->Init();
    side->type = alliance_type::kWarSide;
    side->members = std::move(members);
    return side;
  }

  static constexpr CObjectId kCastilesWar{4712, 300};
  static constexpr CObjectId kFrancesWar{4712, 301};
  static constexpr CObjectId kAlliance{4712, 310};
  CCountry* castile_ = nullptr;
};

TEST_F(OwnDiplomacyRuns, HonestOnesAreRunAgainAndReachEveryMachine) {
  ASSERT_TRUE(loaded_);
  // A French city renamed: the host applies it at once.
  const u32 city = FrenchCity();
  EXPECT_EQ(HostTakes({Rename(2, ProvinceId(city), "Port-Royal")}), 1u);
  ASSERT_NE(GetProvince(city).city, nullptr);
  EXPECT_STREQ(GetProvince(city).city->GetName(), "Port-Royal");
  GetScheduler().Clear();

  // France's war with England goes into Castile's.
  AddWar(kCastilesWar, {3}, {1});
  AddWar(kFrancesWar, {2}, {1});
  EXPECT_EQ(HostTakes(ClientSends([](CCountry& c) { c.MergeWar(kCastilesWar, 3); })), 1u);
  EXPECT_EQ(Queued(), std::vector<u32>{CQZEVT_MERGE_WAR});
  GetScheduler().Clear();

  // France calls Castile to arms against England.
  ClearDiplomacyLists();
  AddMilitaryAlliance(kAlliance, {2, 3});
  EXPECT_EQ(HostTakes(ClientSends([](CCountry& c) { EXPECT_EQ(c.CallAllies(1, kNullId, kNullId), 1); })), 1u);
  EXPECT_EQ(Queued(), std::vector<u32>{CQZEVT_REQUEST_HONOR_ALLIANCE});
}

TEST_F(OwnDiplomacyRuns, ForgedOnesLeaveTheStateAsItWas) {
  ASSERT_TRUE(loaded_);
  const u32 city = FrenchCity();
  u32 english = 0;
  ASSERT_TRUE(FindInland(english));
  PlaceCity(english, england_, 10000.0f);
  AddWar(kCastilesWar, {3}, {1});
  AddWar(kFrancesWar, {2}, {1});
  AddMilitaryAlliance(kAlliance, {2, 3});
  const std::string endless(64, 'x');
  const struct {
    const char* name;
    Bytes message;
  } cases[] = {
      {"England's city renamed by France", Rename(2, ProvinceId(english), "Nouvelle Londres")},
      {"a rename sent in England's name", Rename(1, ProvinceId(city), "Port-Royal")},
      {"a name without its end", Rename(2, ProvinceId(city), endless)},
      {"an empty name", Rename(2, ProvinceId(city), "")},
      {"a province off the map", Rename(2, ProvinceId(5000), "Nowhere")},
      {"a unit nobody has", Rename(2, {4712, 999}, "Phantom")},
      {"a merge into England's side", Merge(2, kCastilesWar, kFrancesWar, 1)},
      {"a merge of a war France is not in", Merge(2, kFrancesWar, kCastilesWar, 3)},
      {"a merge into a war that is gone", Merge(2, {4712, 999}, kFrancesWar, 3)},
      {"a merge sent for Castile", Merge(3, kCastilesWar, kFrancesWar, 3)},
      {"a call to a country outside the alliance", Call(1, kAlliance, 3, 2)},
      {"a call in Castile's name", Call(3, kAlliance, 1, 3)},
      {"a call through an alliance France is not in", Call(3, {4712, 999}, 1, 2)},
      {"a call against nobody", Call(3, kAlliance, 0, 2)},
  };
  for (const auto& forged : cases) {
    SCOPED_TRACE(forged.name);
    const u64 before = ComputeStateHash();
    EXPECT_EQ(HostTakes({forged.message}), 0u);
    GetScheduler().RouteAllDue();
    GetScheduler().SendOutgoingPackets();
    pair_.Remote().ClearInbox();
    EXPECT_EQ(ComputeStateHash(), before);
    EXPECT_TRUE(Queued().empty());
  }
}

}  // namespace
}  // namespace qz::test

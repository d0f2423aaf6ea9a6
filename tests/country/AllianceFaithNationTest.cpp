// Alliances joined, left and annexations; relation-change texts; a change of
// state religion; the birth of a nation and the breakdown of a beaten one.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/events/AgentNotices.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdSpace.h"
#include "core/files/TextDB.h"
#include "core/time/GameClock.h"
#include "country/DiplomacyTestSupport.h"
#include "country/PostedMessages.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/TechBase.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/requests/RequestBodies.h"
#include "os/system/TickSource.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::test {
namespace {

constexpr std::array<u32, 5> kTreatyCountries{1, 2, 3, 4, 5};
constexpr std::array<u32, 4> kTreatyProvinces{250, 251, 252, 253};

class Treaties : public DiplomacyTest {
 protected:
  void SetUp() override {
    DiplomacyTest::SetUp();
    InitIdSpace(kNullId);
    LoadSampleLevelTables();
    ASSERT_TRUE(CGameClock::Start(15, std::make_unique<os::VirtualTickSource>()));
    GameClock()->SetDate({0, 0, 1600});
    for (u32 id : kTreatyCountries) {
      CCountry* c = CreateCountry(id);
      c->religion.stateReligion = kCatholic;
      c->SetStability(3);
      c->treasury = 100.0f;
    }
  }
  void TearDown() override {
    for (u32 id : kTreatyProvinces) {
      GetProvince(id).InitProvinceState();
      GetProvince(id).ClearDiscovery();
    }
    CGameClock::Stop();
    ReleaseIdSpace();
    FreeLevelTables();
    DiplomacyTest::TearDown();
  }
  static CCountry& C(u32 id) { return *GetCountry(id); }
  static CAlliance* Alliance(u32 type, std::vector<u32> members) {
    CAlliance* alliance = AddAlliance(type, std::move(members));
    alliance->SetId(NewObjectId());
    RecomputeRelationFlags();
    return alliance;
  }
  static void Send(u32 receiver, u32 type, const CObjectId& alliance, u32 other) {
    CPayloadEvent<CAllianceRequestBody> event(type, CountryId(receiver));
    event.Body().alliance = alliance;
    event.Body().country = other;
    C(receiver).HandleEvent(event);
  }
};

TEST_F(Treaties, AVassalsRoyalMarriagesWithItsOverlordVanish) {
  Alliance(alliance_type::kDynastic, {1, 2});
  CAlliance* vassalage = Alliance(alliance_type::kVassalization, {1});
  Send(1, CQZEVT_EXEC_JOIN_ALLIANCE, vassalage->GetId(), 2);
  EXPECT_EQ(vassalage->members, (std::vector<u32>{1, 2}));
  EXPECT_TRUE(C(1).relations->GetDynasticAllianceIdWith(2).IsNull());
  EXPECT_FALSE(C(1).relations->At(2)->dynasticAlliance);
  EXPECT_FLOAT_EQ(C(1).relations->At(2)->GetValue() - C(2).relations->At(1)->GetValue(), 0.0f);
}

TEST_F(Treaties, LeavingAMilitaryAllianceGivesEachMemberAYearsCause) {
  CAlliance* alliance = Alliance(alliance_type::kMilitary, {1, 2, 3});
  Send(2, CQZEVT_EXEC_LEAVE_ALLIANCE, alliance->GetId(), 1);
  EXPECT_EQ(alliance->members, (std::vector<u32>{1, 3}));
  for (u32 m : {1u, 3u}) {
    const auto& causes = C(m).relations->At(2)->casusBelli;
    ASSERT_EQ(causes.size(), 1u) << m;
    EXPECT_EQ(causes.front().expiry, CGameDate(0, 0, 1601));
    EXPECT_EQ(causes.front().temporary, 1);
  }
  EXPECT_EQ(C(2).GetStability(), 2.0);
}

// The local player hears an offer accepted (51), declined (50) and an
// alliance of his left by another (52); another country's news is silent.
TEST_F(Treaties, TheLocalPlayerHearsOffersAcceptedDeclinedAndAlliancesLeft) {
  SetControllerType(1, kControllerLocalHuman);
  PostedMessages posted;
  CAlliance* marriage = Alliance(alliance_type::kDynastic, {1});
  Send(1, CQZEVT_EXEC_JOIN_ALLIANCE, marriage->GetId(), 2);
  CAlliance* military = Alliance(alliance_type::kMilitary, {1, 3});
  Send(1, CQZEVT_EXEC_DECLINE_ALLIANCE_OFFER, military->GetId(), 4);
  Send(1, CQZEVT_EXEC_DECLINE_ALLIANCE_JOIN, military->GetId(), 4);
  Send(2, CQZEVT_EXEC_LEAVE_ALLIANCE, marriage->GetId(), 1);
  Send(4, CQZEVT_EXEC_DECLINE_ALLIANCE_OFFER, military->GetId(), 5);
  CPayloadEvent<CTwoWordBody> declined(CQZEVT_EXEC_DECLINE_ANNEXATION, CountryId(1));
  declined.Body().first = 1;
  declined.Body().second = 4;
  C(1).HandleEvent(declined);
  CPayloadEvent<CTwoWordBody> annex(CQZEVT_EXEC_SET_ANNEXATION, CountryId(1));
  annex.Body().first = 1;
  annex.Body().second = 5;
  C(1).HandleEvent(annex);
  SetControllerType(1, kControllerComputer);
  EXPECT_EQ(posted.Sounds(), (std::vector<i32>{51, 50, 50, 52, 50, 51}));
}

// A refusal of trade is told to the local player on either side with the
// other country (in title and text) and its capital to go to.
TEST_F(Treaties, ARefusalOfTradeIsToldOnBothSidesWithTheOthersCapital) {
  C(1).capital = 250;
  C(2).capital = 251;
  struct Case {
    u32 local;
    u32 type;
    u32 other;
    i32 capital;
  };
  const Case cases[] = {{1, 31, 2, 251}, {2, 29, 1, 250}};
  for (const Case& c : cases) {
    C(1).relations->At(2)->refusesTrade = 0;
    SetControllerType(c.local, kControllerLocalHuman);
    PostedMessages posted;
    CPayloadEvent<CTwoWordBody> refuse(CQZEVT_EXEC_REFUSETRADE, CountryId(1));
    refuse.Body().second = 2;
    C(1).HandleEvent(refuse);
    SetControllerType(c.local, kControllerComputer);
    ASSERT_EQ(posted.All().size(), 1u) << c.local;
    const PostedMessage& told = posted.All().front();
    EXPECT_EQ(told.type, c.type);
    EXPECT_EQ(told.texts, (std::vector<std::string>{C(c.other).GetName(), C(c.other).GetName()}));
    EXPECT_EQ(told.province, c.capital);
  }
}

// A ban names the banning country and the alliance's leader, whose capital
// the message goes to; the banned country leaves.
TEST_F(Treaties, ABanIsToldWithTheBannerAndTheLeadersCapital) {
  C(1).capital = 252;
  CAlliance* alliance = Alliance(alliance_type::kMilitary, {1, 2, 3});
  SetControllerType(5, kControllerLocalHuman);
  PostedMessages posted;
  Send(3, CQZEVT_EXEC_BANNED_FROM_ALLIANCE, alliance->GetId(), 2);
  SetControllerType(5, kControllerComputer);
  EXPECT_EQ(alliance->members, (std::vector<u32>{1, 2}));
  const std::vector<PostedMessage> told = posted.OfType(80);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].texts, (std::vector<std::string>{C(2).GetName(), C(2).GetName(), C(1).GetName()}));
  EXPECT_EQ(told[0].province, 252);
}

TEST_F(Treaties, AnAnnexationCostsANeighbourWhoLikedTheAnnexed) {
  for (u32 j : {3u, 4u, 5u}) C(1).ChangeRelation(j, -C(1).relations->At(j)->GetValue());
  // 3 likes 2 at 160 and borders it: -100 and -40.
  C(3).relations->At(2)->SetValue(160.0f);
  C(3).neighbourFlags[2] = 1;
  // 4 likes 2 at 60 and borders the annexer: -25 and -25.
  C(4).relations->At(2)->SetValue(60.0f);
  C(4).neighbourFlags[1] = 1;
  CPayloadEvent<CTwoWordBody> annex(CQZEVT_EXEC_SET_ANNEXATION, CountryId(1));
  annex.Body().first = 1;
  annex.Body().second = 2;
  C(1).HandleEvent(annex);
  EXPECT_EQ(GetCountry(2), nullptr);
  EXPECT_FLOAT_EQ(C(1).relations->At(3)->GetValue(), -140.0f);
  EXPECT_FLOAT_EQ(C(3).relations->At(1)->GetValue(), -140.0f);
  EXPECT_FLOAT_EQ(C(1).relations->At(4)->GetValue(), -50.0f);
  EXPECT_FLOAT_EQ(C(1).relations->At(5)->GetValue(), 0.0f);
}

// Centres at 250 (both countries trade there) and 251 (only the annexed
// one, with a merchant still on its way).
TEST_F(Treaties, AnAnnexedCountrysMerchantsPassToTheAnnexer) {
  CentresOfTrade().Clear();
  const auto record = [](u32 country, f32 level, f32 value) {
    auto merchant = std::make_unique<CCOTMerchant>();
    merchant->country = country;
    merchant->level = level;
    merchant->value = value;
    return merchant;
  };
  auto shared = CentresOfTrade().NewCentre(250);
  shared->merchants[1] = record(1, 3.0f, 7.0f);
  shared->merchants[2] = record(2, 2.0f, 5.0f);
  shared->merchants[3] = record(3, 4.0f, 1.0f);
  auto alone = CentresOfTrade().NewCentre(251);
  alone->merchants[2] = record(2, 4.0f, 9.0f);
  alone->merchants[2]->arrivals.push_back(std::make_unique<CMerchantArrival>());
  ASSERT_TRUE(CentresOfTrade().RegisterCentre(std::move(shared)));
  ASSERT_TRUE(CentresOfTrade().RegisterCentre(std::move(alone)));
  C(1).relations->At(3)->SetValue(0.0f);

  CPayloadEvent<CTwoWordBody> annex(CQZEVT_EXEC_SET_ANNEXATION, CountryId(1));
  annex.Body().first = 1;
  annex.Body().second = 2;
  C(1).HandleEvent(annex);

  ASSERT_EQ(GetCountry(2), nullptr);
  const CCentreOfTrade& first = *CentresOfTrade().At(0);
  EXPECT_EQ(first.Merchant(2), nullptr);
  ASSERT_NE(first.Merchant(1), nullptr);
  EXPECT_FLOAT_EQ(first.Merchant(1)->level, 5.0f);
  EXPECT_FLOAT_EQ(first.Merchant(1)->value, 12.0f);
  EXPECT_FLOAT_EQ(first.Merchant(3)->level, 4.0f);
  EXPECT_EQ(first.merchantTotal, 9u);
  const CCentreOfTrade& second = *CentresOfTrade().At(1);
  EXPECT_EQ(second.Merchant(2), nullptr);
  ASSERT_NE(second.Merchant(1), nullptr);
  EXPECT_EQ(second.Merchant(1)->country, 1u);
  EXPECT_FLOAT_EQ(second.Merchant(1)->level, 4.0f);
  EXPECT_FLOAT_EQ(second.Merchant(1)->value, 9.0f);
  EXPECT_TRUE(second.Merchant(1)->arrivals.empty());
  EXPECT_EQ(second.merchantTotal, 4u);
  CentresOfTrade().Clear();
}

TEST_F(Treaties, AMergedMerchantRecordKeepsNoMoreThanACountryMay) {
  CentresOfTrade().Clear();
  auto centre = CentresOfTrade().NewCentre(250);
  for (u32 id : {1u, 2u}) {
    centre->merchants[id] = std::make_unique<CCOTMerchant>();
    centre->merchants[id]->country = id;
    centre->merchants[id]->level = 4.0f;
  }
  ASSERT_TRUE(CentresOfTrade().RegisterCentre(std::move(centre)));
  C(1).TransferProvinces(2);
  EXPECT_FLOAT_EQ(CentresOfTrade().At(0)->Merchant(1)->level, CCOTMerchant::kMaxLevel);
  EXPECT_EQ(CentresOfTrade().At(0)->merchantTotal, 6u);
  CentresOfTrade().Clear();
}

TEST_F(Treaties, AnnexationOfAnUnknownCountryChangesNothing) {
  CPayloadEvent<CTwoWordBody> annex(CQZEVT_EXEC_SET_ANNEXATION, CountryId(1));
  annex.Body().first = 1;
  annex.Body().second = 120;
  C(1).HandleEvent(annex);
  EXPECT_FLOAT_EQ(C(1).baseVictoryPoints.Total(kVictoryDiplomacy), 0.0f);
}

// The relation change of a diplomat's insult (kind 29) of -30, with no price:
// the local player reads K's name, the kind, the change, K again and the
// resulting relation, and goes to K's capital. Only the local player's own
// changes are told, and none whose price is -1 or below.
TEST_F(Treaties, ARelationChangeIsToldWithItsFiveTexts) {
  struct ChangeBody {
    CEventBody head;
    f32 change = 0;
    f32 price = 0;
    u32 kind = 0;
    u32 country = 0;
    u32 other = 0;
  };
  C(1).ChangeRelation(2, -C(1).relations->At(2)->GetValue());
  C(2).capital = 250;
  SetControllerType(1, kControllerLocalHuman);
  PostedMessages posted;
  auto send = [](u32 receiver, f32 price) {
    CPayloadEvent<ChangeBody> event(CQZEVT_EXEC_RELATION, CountryId(receiver));
    event.Body().change = -30.0f;
    event.Body().price = price;
    event.Body().kind = 29;
    event.Body().country = receiver;
    event.Body().other = 2;
    C(receiver).HandleEvent(event);
  };
  send(1, 0.0f);
  send(1, -1.0f);
  send(3, 0.0f);
  SetControllerType(1, kControllerComputer);
  CTextDB& t = TextDB();
  ASSERT_EQ(posted.All().size(), 1u);
  const PostedMessage& m = posted.All()[0];
  EXPECT_EQ(m.type, 95u);
  EXPECT_EQ(m.country, 1);
  EXPECT_EQ(m.texts, (std::vector<std::string>{C(2).GetName(), t.GetText("RELCH_A_INSULT"), t.GetText("RELCH_DEC_3"),
                                               C(2).GetName(), t.GetText("RELCH_R_3")}));
  EXPECT_EQ(m.province, 250);
  EXPECT_FLOAT_EQ(C(2).relations->At(1)->GetValue(), -60.0f);
}

TEST(RelationTexts, KeysByChangeAndResult) {
  EXPECT_STREQ(RelationChangeKey(-11.0f), "RELCH_DEC_1");
  EXPECT_STREQ(RelationChangeKey(-11.5f), "RELCH_DEC_2");
  EXPECT_STREQ(RelationChangeKey(11.0f), "RELCH_INC_2");
  EXPECT_STREQ(RelationChangeKey(0.0f), "RELCH_INC_1");
  EXPECT_STREQ(RelationChangeKey(-150.0f), "RELCH_DEC_5");
  EXPECT_STREQ(RelationChangeKey(101.0f), "RELCH_INC_5");
  EXPECT_STREQ(RelationResultKey(175.0f), "RELCH_R_1");
  EXPECT_STREQ(RelationResultKey(176.0f), "RELCH_R_0");
  EXPECT_STREQ(RelationResultKey(-74.0f), "RELCH_R_4");
  EXPECT_STREQ(RelationResultKey(-73.0f), "RELCH_R_3");
  EXPECT_STREQ(RelationResultKey(-200.0f), "RELCH_R_6");
  EXPECT_STREQ(RelationKindKey(29), "RELCH_A_INSULT");
  EXPECT_STREQ(RelationKindKey(3), "RELCH_A_EXCO");
}

class FaithChanges : public Treaties {
 protected:
  void Change(u32 id, u32 faith) {
    CPayloadEvent<CTwoWordBody> change(CQZEVT_EXEC_CHANGE_RELIGION, CountryId(id));
    change.Body().first = id;
    change.Body().second = faith;
    C(id).HandleEvent(change);
  }
  void OwnProvinces(u32 id, u32 n) {
    for (u32 i = 0; i < n; ++i) C(id).ownedProvinces.AddTail(IntToListValue(static_cast<i32>(1 + i)));
  }
};

TEST_F(FaithChanges, ACatholicTurningProtestantIsPaidOnce) {
  OwnProvinces(1, 20);
  C(2).ChangeRelation(1, -C(2).relations->At(1)->GetValue());
  Change(1, kProtestant);
  EXPECT_FLOAT_EQ(C(1).treasury, 600.0f);
  EXPECT_EQ(C(1).religion.stateReligion, static_cast<u32>(kProtestant));
  EXPECT_EQ(C(1).GetStability(), -2.0);
  EXPECT_EQ(C(1).badboy, 1);
  // Catholics think worse of the heretic.
  EXPECT_FLOAT_EQ(C(2).relations->At(1)->GetValue(), -100.0f);
  Change(1, kCatholic);
  Change(1, kProtestant);
  EXPECT_FLOAT_EQ(C(1).treasury, 600.0f);
}

TEST_F(FaithChanges, CounterReformationCostsNothing) {
  C(2).ChangeRelation(1, -C(2).relations->At(1)->GetValue());
  Change(1, kCounterReformed);
  EXPECT_EQ(C(1).religion.stateReligion, static_cast<u32>(kCounterReformed));
  EXPECT_EQ(C(1).GetStability(), 3.0);
  EXPECT_EQ(C(1).badboy, 0);
  EXPECT_FLOAT_EQ(C(2).relations->At(1)->GetValue(), 0.0f);
}

TEST_F(FaithChanges, AFaithOutOfRangeChangesNothing) {
  Change(1, 9);
  EXPECT_EQ(C(1).religion.stateReligion, static_cast<u32>(kCatholic));
  EXPECT_EQ(C(1).GetStability(), 3.0);
}

// Our own turn from the catholic to the protestant faith: an empty text,
// "DECREASE", the faith left and the faith taken. Another country's turn to
// our new faith: its name twice, the faith and "OTHERFRIEND".
TEST_F(FaithChanges, ATurnOfFaithIsToldToUsAndOfOthers) {
  SetControllerType(1, kControllerLocalHuman);
  PostedMessages posted;
  Change(1, kProtestant);
  Change(2, kProtestant);
  Change(3, kOrthodox);
  C(4).religion.stateReligion = kProtestant;
  Change(4, kCatholic);
  SetControllerType(1, kControllerComputer);
  CTextDB& t = TextDB();
  const std::vector<PostedMessage> own = posted.OfType(134);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].country, 1);
  EXPECT_EQ(own[0].texts, (std::vector<std::string>{"", t.GetText("DECREASE"), t.GetText("CATHOLIC"),
                                                     t.GetText("PROTESTANT")}));
  const std::vector<PostedMessage> others = posted.OfType(133);
  ASSERT_EQ(others.size(), 3u);
  const struct {
    u32 country;
    const char* faith;
    const char* stance;
  } expected[] = {{2, "PROTESTANT", "OTHERFRIEND"}, {3, "ORTHODOX", "OTHERNEUTRAL"}, {4, "CATHOLIC", "OTHERHERETIC"}};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string name = C(expected[i].country).GetName();
    EXPECT_EQ(others[i].country, static_cast<i32>(expected[i].country));
    EXPECT_EQ(others[i].texts,
              (std::vector<std::string>{name, name, t.GetText(expected[i].faith), t.GetText(expected[i].stance)}));
  }
}

// What the computer players hear of the country's diplomacy: each notice's
// channel and its two values, in the order sent.
class AgentNews : public Treaties {
 protected:
  struct Notice {
    int channel;
    u32 a;
    u32 b;
    bool operator==(const Notice&) const = default;
    friend void PrintTo(const Notice& n, std::ostream* os) { *os << "{" << n.channel << ", " << n.a << ", " << n.b << "}"; }
  };
  void SetUp() override {
    Treaties::SetUp();
    heard().clear();
    GetAgentNoticeHooks().notify = [](int channel, u32 a, u32 b) { heard().push_back({channel, a, b}); };
  }
  void TearDown() override {
    GetAgentNoticeHooks().notify = nullptr;
    Treaties::TearDown();
  }
  static std::vector<Notice>& heard() {
    static std::vector<Notice> notices;
    return notices;
  }
  template <class Body>
  static void Handle(u32 receiver, u32 type, void (*fill)(Body&)) {
    CPayloadEvent<Body> event(type, CountryId(receiver));
    fill(event.Body());
    C(receiver).HandleEvent(event);
  }
};

TEST_F(AgentNews, DiplomacyIsHeardOnItsChannels) {
  Handle<CTwoWordBody>(1, CQZEVT_EXEC_REFUSETRADE, [](CTwoWordBody& b) { b.second = 2; });
  Handle<CCasusBelliBody>(3, CQZEVT_GIVECB, [](CCasusBelliBody& b) { b.against = CountryId(4); });
  Handle<CTwoWordBody>(5, CQZEVT_EXEC_CHANGE_RELIGION, [](CTwoWordBody& b) { b.second = kProtestant; });
  CAlliance* alliance = Alliance(alliance_type::kMilitary, {1, 2});
  Send(1, CQZEVT_EXEC_JOIN_ALLIANCE, alliance->GetId(), 3);
  Send(2, CQZEVT_EXEC_LEAVE_ALLIANCE, alliance->GetId(), 1);
  CAlliance* marriage = Alliance(alliance_type::kDynastic, {4, 5});
  Send(5, CQZEVT_EXEC_LEAVE_ALLIANCE, marriage->GetId(), 4);
  // The members left behind by 2 gain their cause against it before it is
  // heard to leave.
  EXPECT_EQ(heard(), (std::vector<Notice>{{17, 1, 2},
                                          {28, 3, 4},
                                          {25, 5, 0},
                                          {29, 1, 3},
                                          {28, 1, 2},
                                          {28, 3, 2},
                                          {30, 2, 1},
                                          {32, 5, 4}}));
}

TEST_F(AgentNews, AWhitePeaceIsHeardForEveryPairOfEnemies) {
  CWar* war = AddWar({1}, {2, 3});
  war->SetId(NewObjectId());
  RecomputeRelationFlags();
  CPayloadEvent<CWarIdBody> peace(CQZEVT_WHITE_PEACE, CountryId(1));
  peace.Body().war = war->GetId();
  C(1).HandleEvent(peace);
  EXPECT_EQ(heard(), (std::vector<Notice>{{18, 1, 2}, {18, 1, 3}}));
}

class Nations : public Treaties {};

TEST_F(Nations, ABrokenCountryKeepsWhatTheRebelsHeldAndLosesWhatANeighbourHeld) {
  CCountry* rebels = CreateCountry(kRebelCountry);
  C(2).capital = 250;
  for (u32 id : kTreatyProvinces) GetProvince(id).SetOwner(&C(2));
  GetProvince(250).SetController(&C(3));  // the capital, held by a neighbour
  GetProvince(251).SetController(rebels);
  GetProvince(252).SetController(&C(3));
  CPlainEvent broken(CQZEVT_COUNTRY_BROKEN, CountryId(2));
  C(2).HandleEvent(broken);
  EXPECT_EQ(GetProvince(250).GetOwner(), &C(2));
  EXPECT_EQ(GetProvince(250).GetController(), &C(2));
  EXPECT_EQ(GetProvince(251).GetOwner(), &C(2));
  EXPECT_EQ(GetProvince(251).GetController(), &C(2));
  EXPECT_EQ(GetProvince(252).GetOwner(), &C(3));
  EXPECT_EQ(GetProvince(253).GetController(), &C(2));
  EXPECT_EQ(C(2).GetStability(), 3.0);
}

TEST_F(Nations, ABrokenCountryMakesPeaceWithAllItsEnemies) {
  CWar* war = AddWar({3, 4}, {2});
  war->SetId(NewObjectId());
  RecomputeRelationFlags();
  CPlainEvent broken(CQZEVT_COUNTRY_BROKEN, CountryId(2));
  C(2).HandleEvent(broken);
  EXPECT_EQ(DiplomacyLists().wars.GetCount(), 0u);
  EXPECT_FALSE(C(2).relations->IsAtWarWithAnybody());
  EXPECT_FALSE(C(3).relations->IsAtWarWith(2));
}

// A new country's event: its id, then the count and the provinces.
std::unique_ptr<CFixedBodyEvent> NewNation(u32 id, u16 count, const std::vector<u32>& provinces) {
  auto event = std::make_unique<CFixedBodyEvent>(CQZEVT_CREATE_COUNTRY, CountryId(2),
                                                 static_cast<u32>(32 + 4 * provinces.size()));
  auto* bytes = reinterpret_cast<u8*>(event->GetBody());
  std::memcpy(bytes + 20, &id, 4);
  std::memcpy(bytes + 28, &count, 2);
  for (std::size_t i = 0; i < provinces.size(); ++i) std::memcpy(bytes + 32 + 4 * i, &provinces[i], 4);
  return event;
}

TEST_F(Nations, ANewNationIsBornWithItsProvinces) {
  for (u32 id : kTreatyProvinces) GetProvince(id).SetOwner(&C(2));
  C(2).technology->SetLevel(kLandTech, 5);
  auto event = NewNation(40, 2, {252, 253});
  C(2).HandleEvent(*event);
  ASSERT_NE(GetCountry(40), nullptr);
  EXPECT_EQ(GetProvince(252).GetOwner(), GetCountry(40));
  EXPECT_EQ(GetProvince(253).GetOwner(), GetCountry(40));
  EXPECT_EQ(GetProvince(250).GetOwner(), &C(2));
  EXPECT_EQ(GetCountry(40)->technology->GetLevel(kLandTech), 5);
}

TEST_F(Nations, ANewNationReadsTheRulersAndCommandersOfItsTag) {
  const std::string tag = CountryIdToTag(40);
  WriteFile(data_.Path() / "db" / "monarchs" / ("monarchs." + tag),
            "historicalmonarch = { id = { type = 6 id = 901 } name = \"Yusuf\"\n"
            "  startdate = { year = 1600 month = january day = 0 }\n"
            "  deathdate = { year = 1620 month = january day = 0 } ADM = 5 DIP = 4 MIL = 6 }\n"
            "historicalmonarch = { id = { type = 6 id = 902 } name = \"Ali\"\n"
            "  startdate = { year = 1620 month = january day = 0 }\n"
            "  deathdate = { year = 1640 month = january day = 0 } ADM = 3 DIP = 3 MIL = 3 }\n");
  WriteFile(data_.Path() / "db" / "leaders" / ("leaders." + tag),
            "historicalleader = { id = { type = 6 id = 903 } name = \"Hamid\" category = 1\n"
            "  rank = 2 movement = 3 fire = 2 shock = 4 siege = 0\n"
            "  startdate = { year = 1600 month = january day = 0 }\n"
            "  deathdate = { year = 1630 month = january day = 0 } }\n");
  for (u32 id : kTreatyProvinces) GetProvince(id).SetOwner(&C(2));
  auto event = NewNation(40, 1, {252});
  C(2).HandleEvent(*event);
  ASSERT_NE(GetCountry(40), nullptr);
  EXPECT_EQ(GetCountry(40)->monarchTable.GetCount(), 2u);
  EXPECT_EQ(GetCountry(40)->leaderTable.GetCount(), 1u);
  // A tag with no tables of its own is born with none.
  auto bare = NewNation(41, 1, {253});
  C(2).HandleEvent(*bare);
  ASSERT_NE(GetCountry(41), nullptr);
  EXPECT_EQ(GetCountry(41)->monarchTable.GetCount(), 0u);
  EXPECT_EQ(GetCountry(41)->leaderTable.GetCount(), 0u);
}

TEST_F(Nations, AnInvalidNewNationChangesNothing) {
  for (u32 id : kTreatyProvinces) GetProvince(id).SetOwner(&C(2));
  struct Case {
    const char* name;
    u32 id;
    u16 count;
  };
  const Case cases[] = {{"id 0", 0, 1}, {"id 99", 99, 1}, {"id taken", 3, 1}, {"the pirates", 96, 1}};
  for (const Case& c : cases) {
    auto event = NewNation(c.id, c.count, {252});
    C(2).HandleEvent(*event);
    EXPECT_EQ(GetProvince(252).GetOwner(), &C(2)) << c.name;
  }
  // A count beyond the body takes only the provinces the body holds.
  auto event = NewNation(41, 500, {252});
  C(2).HandleEvent(*event);
  EXPECT_EQ(GetProvince(252).GetOwner(), GetCountry(41));
  EXPECT_EQ(GetProvince(253).GetOwner(), &C(2));
}

// A beaten country's fall: "BROKENUS" (100) for its own player, "BROKENOTHER"
// (101) for any other, each with an empty text and its name.
TEST_F(Nations, ABrokenCountryIsToldToItsPlayerAndToOthers) {
  PostedMessages posted;
  for (u32 local : {2u, 3u}) {
    SetControllerType(local, kControllerLocalHuman);
    CPlainEvent broken(CQZEVT_COUNTRY_BROKEN, CountryId(2));
    C(2).HandleEvent(broken);
    SetControllerType(local, kControllerComputer);
  }
  ASSERT_EQ(posted.All().size(), 2u);
  EXPECT_EQ(posted.All()[0].type, 100u);
  EXPECT_EQ(posted.All()[1].type, 101u);
  for (const PostedMessage& m : posted.All()) {
    EXPECT_EQ(m.country, 2);
    EXPECT_EQ(m.texts, (std::vector<std::string>{"", C(2).GetName()}));
  }
}

// A new nation is news under its own shield: an empty text, its name, and
// the name of the country it rose from.
TEST_F(Nations, ANewNationIsToldUnderItsOwnName) {
  for (u32 id : kTreatyProvinces) GetProvince(id).SetOwner(&C(2));
  SetControllerType(1, kControllerLocalHuman);
  PostedMessages posted;
  auto event = NewNation(40, 1, {252});
  C(2).HandleEvent(*event);
  SetControllerType(1, kControllerComputer);
  ASSERT_NE(GetCountry(40), nullptr);
  const std::vector<PostedMessage> news = posted.OfType(98);
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(news[0].country, 40);
  EXPECT_EQ(news[0].texts, (std::vector<std::string>{"", GetCountry(40)->GetName(), C(2).GetName()}));
}

// A white peace sounds its fanfare (effect 55) for a local player who makes
// it, and not for one who watches.
TEST_F(Nations, AWhitePeaceSoundsForThePlayerWhoMakesIt) {
  PostedMessages posted;
  for (u32 local : {2u, 4u}) {
    CWar* war = AddWar({1}, {2, 3});
    war->SetId(NewObjectId());
    RecomputeRelationFlags();
    SetControllerType(local, kControllerLocalHuman);
    CPayloadEvent<CWarIdBody> peace(CQZEVT_WHITE_PEACE, CountryId(1));
    peace.Body().war = war->GetId();
    C(1).HandleEvent(peace);
    SetControllerType(local, kControllerComputer);
  }
  EXPECT_EQ(posted.Sounds(), (std::vector<i32>{55}));
}

// A lost battle sounds for the local player who lost it: effect 17 on land,
// 19 at sea (terrain class 5 or more); the points fall by 3 for a heavy
// defeat, else by half a point.
TEST_F(Nations, ALostBattleSoundsOnLandAndAtSea) {
  const u32 land = 252;
  const u32 sea = 253;
  const auto terrains = std::make_pair(GetProvince(land).terrain, GetProvince(sea).terrain);
  GetProvince(land).terrain = 4;
  GetProvince(sea).terrain = 5;
  SetControllerType(1, kControllerLocalHuman);
  PostedMessages posted;
  for (u32 province : {land, sea}) {
    CPayloadEvent<CTwoWordBody> lost(CQZEVT_PROVBATTLELOST, CountryId(1));
    lost.Body().first = province;
    lost.Body().second = province == land ? 1 : 0;
    C(1).HandleEvent(lost);
  }
  CPayloadEvent<CTwoWordBody> elsewhere(CQZEVT_PROVBATTLELOST, CountryId(2));
  elsewhere.Body().first = land;
  C(2).HandleEvent(elsewhere);
  SetControllerType(1, kControllerComputer);
  GetProvince(land).terrain = terrains.first;
  GetProvince(sea).terrain = terrains.second;
  EXPECT_EQ(posted.Sounds(), (std::vector<i32>{17, 19}));
}

}  // namespace
}  // namespace qz::test

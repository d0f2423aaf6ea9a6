// Wars declared and ended: the price of a declaration, white peace, a peace
// offer that waits for every answer, the sharing of a peace's cash, the
// terms text, a ceded province, a conversion, an enemy capital taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/AgentNotices.h"
#include "core/events/EventHeap.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/objects/IdSpace.h"
#include "core/time/GameClock.h"
#include "country/DiplomacyTestSupport.h"
#include "country/PostedMessages.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/EconomyHooks.h"
#include "country/economy/TechBase.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/handlers/PeaceTerms.h"
#include "country/month/CountryRequests.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/requests/RequestBodies.h"
#include "os/system/TickSource.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz::test {
namespace {

constexpr std::array<u32, 5> kWarCountries{1, 2, 3, 4, 10};
// Provinces the tests give away and name; they are reset afterwards.
constexpr std::array<u32, 4> kWarProvinces{240, 241, 242, 300};

// A won battle as its event carries it: the province, a flag, the count of
// beaten enemies and the first of them.
struct Won {
  CEventBody head;
  u32 province = 0;
  u32 flag = 0;
  u16 count = 0;
  u16 pad = 0;
  u32 loser = 0;
};

class WarPeace : public DiplomacyTest {
 protected:
  void SetUp() override {
    DiplomacyTest::SetUp();
    InitIdSpace(kNullId);
    std::string texts;
    for (const auto& [key, text] : {std::pair{"PEACETERM_PROV", "%s"}, std::pair{"PEACETERM_CASH", "%s pays %d. "},
                                    std::pair{"PEACETERM_QUO", "As before."}, std::pair{"PEACETERM_CONV", "%s converts."},
                                    std::pair{"ENG", "England"}, std::pair{"FRA", "France"},
                                    std::pair{"HAB", "Austria"}, std::pair{"HOL", "Holland"},
                                    std::pair{"TUR", "Turkey"}, std::pair{"INVAND", " and "}}) {
      texts += std::string(key) + ";" + text + ";;;;;;;;;;\n";  // ten languages
    }
    WriteFile(data_.Path() / "config" / "text.csv", texts);
    TextDB().Load(0);
    previousSettings_ = SettingsFile();
    settings_.SetWord(kWordBaseVictoryPoints, 1);
    SetSettingsFile(&settings_);
    ASSERT_TRUE(CGameClock::Start(15, std::make_unique<os::VirtualTickSource>()));
    GameClock()->SetDate({0, 0, 1600});
    for (std::size_t i = 0; i < kWarProvinces.size(); ++i) {
      continents_[i] = GetProvince(kWarProvinces[i]).continent;
      names_[i] = GetProvince(kWarProvinces[i]).GetName();
    }
    for (u32 id : kWarCountries) {
      CCountry* c = CreateCountry(id);
      c->religion.stateReligion = kCatholic;
      c->SetStability(3);
      c->treasury = 1000.0f;
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < kWarProvinces.size(); ++i) {
      CProvince& province = GetProvince(kWarProvinces[i]);
      province.InitProvinceState();
      province.continent = continents_[i];
      province.SetName(names_[i]);
      province.ClearDiscovery();
    }
    CGameClock::Stop();
    ReleaseIdSpace();
    SetSettingsFile(previousSettings_);
    DiplomacyTest::TearDown();
    TextDB().Load(0);
  }
  static CCountry& C(u32 id) { return *GetCountry(id); }

  std::array<i32, kWarProvinces.size()> continents_{};
  CSettingsFile settings_;
  CSettingsFile* previousSettings_ = nullptr;
  std::array<std::string, kWarProvinces.size()> names_{};

  // A war of the attackers against the defenders with ids of its own.
  static CWar* War(std::vector<u32> attackers, std::vector<u32> defenders) {
    CWar* war = AddWar(std::move(attackers), std::move(defenders));
    war->SetId(NewObjectId());
    war->attackers->SetId(NewObjectId());
    war->defenders->SetId(NewObjectId());
    RecomputeRelationFlags();
    return war;
  }
  static void Declare(u32 attacker, u32 defender) {
    CPayloadEvent<CWarSetupBody> setup(CQZEVT_EXEC_SETUP_WAR, CountryId(attacker));
    setup.Body().war = NewObjectId();
    setup.Body().attackerSide = NewObjectId();
    setup.Body().defenderSide = NewObjectId();
    setup.Body().attacker = attacker;
    setup.Body().defender = defender;
    C(attacker).HandleEvent(setup);
  }
  // The offer as the host's executor sends it, and the count of answers.
  static CObjectId Offer(const CWar& war, u32 from, u32 to, f32 cash, u8 demanding, u8 separateFrom,
                         i32 answers) {
    CPayloadEvent<CPeaceOfferBody> create(CQZEVT_EXEC_CREATE_PEACE_OFFER, CountryId(from));
    create.Body().offer = NewObjectId();
    create.Body().war = war.GetId();
    create.Body().from = from;
    create.Body().to = to;
    create.Body().cash = cash;
    create.Body().demanding = demanding;
    create.Body().separateFrom = separateFrom;
    C(from).HandleEvent(create);
    for (i32 i = 0; i < answers; ++i) C(from).HandleEvent(*Answer(CQZEVT_OFFER_PEACE, from, create.Body().offer));
    return create.Body().offer;
  }
  static std::unique_ptr<CQZEvent> Answer(u32 type, u32 from, const CObjectId& offer) {
    auto answer = std::make_unique<CPayloadEvent<CPeaceAnswerBody>>(type, CountryId(from));
    answer->Body().first = from;
    answer->Body().alliance = offer;
    return answer;
  }
  static void Accept(u32 from, const CObjectId& offer) {
    C(from).HandleEvent(*Answer(CQZEVT_EXEC_ACCEPT_PEACE, from, offer));
  }
};

TEST_F(WarPeace, ADeclarationSoonAfterPeaceCostsFiveStability) {
  C(2).religion.stateReligion = kProtestant;  // no shared faith to cost more
  CCasusBelli cause;
  cause.expiry = CGameDate(0, 0, 1700);
  C(1).relations->At(2)->casusBelli.push_back(cause);
  C(1).warDates[2] = CGameDate(0, 0, 1596);  // 48 months ago
  Declare(1, 2);
  EXPECT_EQ(C(1).GetStability(), -2.0);
  EXPECT_TRUE(C(1).relations->IsAtWarWith(2));
  EXPECT_TRUE(C(2).relations->IsAtWarWith(1));
  EXPECT_EQ(DiplomacyLists().wars.GetCount(), 1u);
}

TEST_F(WarPeace, ADeclarationLongAfterPeaceCostsNone) {
  C(2).religion.stateReligion = kProtestant;
  CCasusBelli cause;
  cause.expiry = CGameDate(0, 0, 1700);
  C(1).relations->At(2)->casusBelli.push_back(cause);
  C(1).warDates[2] = CGameDate(0, 0, 1590);
  Declare(1, 2);
  EXPECT_EQ(C(1).GetStability(), 3.0);
}

TEST_F(WarPeace, BadboyOfADeclarationFromEurope) {
  struct Case {
    bool cause;
    f32 relation;
    i32 badboy;
  };
  const Case cases[] = {{false, 30.0f, 4}, {false, 150.0f, 2}, {true, 30.0f, 1}};
  for (const Case& c : cases) {
    ClearDiplomacyLists();
    for (u32 id : {1u, 2u}) C(id).relations->At(3 - id)->atWar = 0;
    C(1).relations->UpdateAtWarFlag();
    C(1).badboy = 0;
    C(1).capital = 240;
    GetProvince(240).continent = kContinentEurope;
    C(1).relations->At(2)->casusBelli.clear();
    if (c.cause) C(1).relations->At(2)->casusBelli.push_back(CCasusBelli{1, 0, CGameDate(0, 0, 1700)});
    C(1).relations->At(2)->SetValue(c.relation);
    Declare(1, 2);
    EXPECT_EQ(C(1).badboy, c.badboy) << c.cause << " " << c.relation;
    EXPECT_TRUE(C(1).relations->At(2)->casusBelli.empty());  // a temporary cause is used up
  }
}

TEST_F(WarPeace, WhitePeaceEndsTheWarOnBothSides) {
  CWar* war = War({1, 3}, {2});
  GetProvince(300).owner = &C(2);
  GetProvince(300).controller = &C(1);
  C(1).controlledProvinces.AddTail(IntToListValue(300));
  CPayloadEvent<CWarIdBody> peace(CQZEVT_WHITE_PEACE, CountryId(1));
  peace.Body().war = war->GetId();
  C(1).HandleEvent(peace);
  EXPECT_EQ(DiplomacyLists().wars.GetCount(), 0u);
  for (u32 a : {1u, 3u}) {
    EXPECT_FALSE(C(a).relations->IsAtWarWith(2));
    EXPECT_FALSE(C(2).relations->IsAtWarWith(a));
    EXPECT_EQ(C(a).warDates[2], CGameDate(0, 0, 1600));
  }
  EXPECT_FALSE(C(1).relations->IsAtWarWithAnybody());
  EXPECT_EQ(GetProvince(300).GetController(), &C(2));  // the occupied province goes back
}

// The day a country's war ends is its last day at war and its first at
// peace on every machine, whatever dates its frames happened to see.
TEST_F(WarPeace, TheDayTheWarEndsIsStampedOnBothDates) {
  CWar* war = War({1}, {2});
  for (u32 c : {1u, 2u}) C(c).relations->UpdateAtWarFlag();  // as the game's start does
  C(1).war = CGameDate(0, 0, 1590);
  C(1).lastPeace = CGameDate(0, 0, 1580);
  CPayloadEvent<CWarIdBody> peace(CQZEVT_WHITE_PEACE, CountryId(1));
  peace.Body().war = war->GetId();
  C(1).HandleEvent(peace);
  for (u32 c : {1u, 2u}) {
    EXPECT_EQ(C(c).war, CGameDate(0, 0, 1600)) << c;
    EXPECT_EQ(C(c).lastPeace, CGameDate(0, 0, 1600)) << c;
  }
  C(1).lastPeace = CGameDate(0, 0, 1590);
  C(1).SetPeaceWith(2);  // no change of status: the frames' stamps stand
  EXPECT_EQ(C(1).lastPeace, CGameDate(0, 0, 1590));
}

TEST_F(WarPeace, AWhitePeaceOfAWarThatIsGoneChangesNothing) {
  War({1}, {2});
  CPayloadEvent<CWarIdBody> peace(CQZEVT_WHITE_PEACE, CountryId(1));
  peace.Body().war = {IdKind::kRunTimeBase, 77777};
  C(1).HandleEvent(peace);
  EXPECT_EQ(DiplomacyLists().wars.GetCount(), 1u);
  EXPECT_TRUE(C(1).relations->IsAtWarWith(2));
}

TEST_F(WarPeace, AnOfferToThreeNeedsThreeAcceptances) {
  CWar* war = War({1, 3, 4}, {2});
  const CObjectId offer = Offer(*war, 2, 1, 0.0f, 0, 0, 3);
  Accept(2, offer);
  Accept(2, offer);
  EXPECT_NE(FindPeaceOfferById(offer), nullptr);
  EXPECT_EQ(DiplomacyLists().wars.GetCount(), 1u);
  Accept(2, offer);
  EXPECT_EQ(FindPeaceOfferById(offer), nullptr);
  EXPECT_EQ(DiplomacyLists().wars.GetCount(), 0u);
  for (u32 a : {1u, 3u, 4u}) EXPECT_FALSE(C(2).relations->IsAtWarWith(a));
}

TEST_F(WarPeace, OneRefusalAfterTwoAcceptancesDeletesTheOffer) {
  CWar* war = War({1, 3, 4}, {2});
  const CObjectId offer = Offer(*war, 2, 1, 0.0f, 0, 0, 3);
  Accept(2, offer);
  Accept(2, offer);
  C(1).HandleEvent(*Answer(CQZEVT_EXEC_DECLINE_PEACE, 2, offer));
  EXPECT_EQ(FindPeaceOfferById(offer), nullptr);
  EXPECT_EQ(DiplomacyLists().wars.GetCount(), 1u);
  EXPECT_TRUE(C(2).relations->IsAtWarWith(1));
}

TEST_F(WarPeace, ADemandOfThreeHundredIsSharedByTheWholeSide) {
  CWar* war = War({1, 3, 4}, {2});
  const CObjectId offer = Offer(*war, 1, 2, 300.0f, 1, 0, 1);
  Accept(1, offer);
  EXPECT_FLOAT_EQ(C(2).treasury, 700.0f);
  for (u32 a : {1u, 3u, 4u}) EXPECT_FLOAT_EQ(C(a).treasury, 1100.0f) << a;
}

TEST_F(WarPeace, ADemandForItselfAloneGoesToTheOfferingCountry) {
  CWar* war = War({1, 3, 4}, {2});
  const CObjectId offer = Offer(*war, 1, 2, 300.0f, 1, 1, 1);
  Accept(1, offer);
  EXPECT_FLOAT_EQ(C(2).treasury, 700.0f);
  EXPECT_FLOAT_EQ(C(1).treasury, 1300.0f);
  EXPECT_FLOAT_EQ(C(3).treasury, 1000.0f);
  // Country 1 left the war; 3 and 4 fight on, with a cause against it.
  EXPECT_FALSE(C(1).relations->IsAtWarWith(2));
  EXPECT_TRUE(C(3).relations->IsAtWarWith(2));
  EXPECT_FALSE(C(3).relations->At(1)->casusBelli.empty());
  EXPECT_EQ(war->attackers->members, (std::vector<u32>{3, 4}));
}

TEST_F(WarPeace, TheTermsListTheProvincesFromTheLast) {
  const std::array<const char*, 3> names{"A", "B", "C"};
  CPeaceTerms terms;
  terms.provinceCount = 3;
  for (u32 i = 0; i < 3; ++i) {
    terms.provinces[i] = kWarProvinces[i];
    GetProvince(kWarProvinces[i]).SetName(names[i]);
  }
  EXPECT_EQ(PeaceTermsText(terms, 2, 1), "C, B & A.");
  terms.provinceCount = 0;
  EXPECT_EQ(PeaceTermsText(terms, 2, 1), "As before.");
  terms.cash = 250.7f;
  EXPECT_EQ(PeaceTermsText(terms, 2, 1), "France pays 250. ");
  terms.religion = 1;
  EXPECT_EQ(PeaceTermsText(terms, 2, 1), "France converts.");
}

TEST_F(WarPeace, AProvinceCededInEuropeToAnAttackerCostsItOneBadboy) {
  CWar* war = War({1}, {2});
  GetProvince(300).continent = kContinentEurope;
  GetProvince(300).SetOwner(&C(2));
  C(2).badboy = 0;
  CPayloadEvent<CPeaceOfferBody> create(CQZEVT_EXEC_CREATE_PEACE_OFFER, CountryId(1));
  create.Body().offer = NewObjectId();
  create.Body().war = war->GetId();
  create.Body().from = 1;
  create.Body().to = 2;
  create.Body().provinceCount = 1;
  create.Body().provinces[0] = 300;
  create.Body().demanding = 1;
  C(1).HandleEvent(create);
  C(1).HandleEvent(*Answer(CQZEVT_OFFER_PEACE, 1, create.Body().offer));
  Accept(1, create.Body().offer);
  EXPECT_EQ(GetProvince(300).GetOwner(), &C(1));
  EXPECT_EQ(C(1).badboy, 1);
  EXPECT_EQ(C(2).badboy, 0);  // never below 0
}

TEST_F(WarPeace, AConversionByTheTurksMakesSunnisAndGivesFifty) {
  CWar* war = War({10}, {2});
  CPayloadEvent<CPeaceOfferBody> create(CQZEVT_EXEC_CREATE_PEACE_OFFER, CountryId(10));
  create.Body().offer = NewObjectId();
  create.Body().war = war->GetId();
  create.Body().from = 10;
  create.Body().to = 2;
  create.Body().religion = 1;
  create.Body().demanding = 1;
  C(10).HandleEvent(create);
  C(10).HandleEvent(*Answer(CQZEVT_OFFER_PEACE, 10, create.Body().offer));
  const f32 before = C(10).baseVictoryPoints.Total(kVictoryWar);
  Accept(10, create.Body().offer);
  EXPECT_EQ(C(2).religion.stateReligion, static_cast<u32>(kSunni));
  EXPECT_FLOAT_EQ(C(10).baseVictoryPoints.Total(kVictoryWar) - before, 50.0f);
}

TEST_F(WarPeace, AnOfferWithHostileFieldsIsNotMade) {
  CWar* war = War({1}, {2});
  struct Case {
    const char* name;
    void (*spoil)(CPeaceOfferBody&);
  };
  const Case cases[] = {
      {"four provinces", [](CPeaceOfferBody& b) { b.provinceCount = 4; }},
      {"a province off the map", [](CPeaceOfferBody& b) { b.provinceCount = 1; b.provinces[0] = 5000; }},
      {"an owner that does not exist", [](CPeaceOfferBody& b) {
         b.provinceCount = 1;
         b.provinces[0] = 300;
         b.newOwners[0] = 77;
       }},
      {"negative cash", [](CPeaceOfferBody& b) { b.cash = -5.0f; }},
      {"cash that is no number", [](CPeaceOfferBody& b) { b.cash = std::numeric_limits<f32>::quiet_NaN(); }},
      {"a party out of range", [](CPeaceOfferBody& b) { b.to = 120; }},
  };
  for (const Case& c : cases) {
    CPayloadEvent<CPeaceOfferBody> create(CQZEVT_EXEC_CREATE_PEACE_OFFER, CountryId(1));
    create.Body().offer = NewObjectId();
    create.Body().war = war->GetId();
    create.Body().from = 1;
    create.Body().to = 2;
    c.spoil(create.Body());
    C(1).HandleEvent(create);
    EXPECT_EQ(DiplomacyLists().peace.GetCount(), 0u) << c.name;
  }
}

TEST_F(WarPeace, TakingTheEnemysCapitalRevealsItsProvinces) {
  War({1}, {2});
  C(2).capital = 300;
  for (u32 id : {300u, 241u, 242u}) GetProvince(id).SetOwner(&C(2));
  CPayloadEvent<CSimpleBody> taken(CQZEVT_PROVCHANGECONTROL, CountryId(1));
  taken.Body().value = 300;
  C(1).HandleEvent(taken);
  EXPECT_EQ(GetProvince(300).GetController(), &C(1));
  for (u32 id : {300u, 241u, 242u}) EXPECT_TRUE(GetProvince(id).IsKnownBy(1)) << id;
}

// The beaten country's player reads where and by whom: "Our army is beaten
// at %s by %s." (107) on land, "Our fleet is beaten off %s by %s." (109) at sea.
TEST_F(WarPeace, TheBeatenSideHearsThePlaceAndTheWinner) {
  War({1}, {2});
  SetControllerType(2, kControllerLocalHuman);
  static std::vector<std::tuple<u32, std::string, std::string>> told;
  told.clear();
  GetEconomyHooks().postGameMessage = [](u32 type, u32, u32, const char* first, const char* second) {
    told.emplace_back(type, first, second);
  };
  GetProvince(240).SetName("Fontaineville");
  CPayloadEvent<Won> won(CQZEVT_PROVBATTLEWON, CountryId(1));
  won.Body().province = 240;
  won.Body().count = 1;
  won.Body().loser = 2;
  C(1).HandleEvent(won);
  GetEconomyHooks().postGameMessage = nullptr;
  SetControllerType(2, kControllerComputer);
  // Then the news of another's battle (122) goes to the same player.
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(std::get<0>(told[0]), GetProvince(240).IsLand() ? 107u : 109u);
  EXPECT_EQ(std::get<1>(told[0]), "Fontaineville");
  EXPECT_EQ(std::get<2>(told[0]), std::string(C(1).GetName()));
  EXPECT_FALSE(std::get<2>(told[0]).empty());
}

// A battle won notes one more against each beaten enemy, held within 0..7;
// a score read from a file may be any number and still comes out in range.
TEST_F(WarPeace, ABattleWonRaisesTheScoreAgainstTheLoserWithinZeroToSeven) {
  CWar* war = War({1}, {2});
  struct Case {
    i32 before;
    u32 flag;
    i32 after;
  };
  const Case cases[] = {{0, 1, 1}, {3, 0, 3}, {7, 1, 7}, {-5, 1, 0}, {2147483647, 1, 7}, {-2147483647 - 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " flag " << c.flag);
    war->attackerScores.records[1].scores[2] = c.before;
    CPayloadEvent<Won> won(CQZEVT_PROVBATTLEWON, CountryId(1));
    won.Body().province = 240;
    won.Body().flag = c.flag;
    won.Body().count = 1;
    won.Body().loser = 2;
    C(1).HandleEvent(won);
    EXPECT_EQ(war->attackerScores.records[1].scores[2], c.after);
  }
}

// The winner's player reads whom it beat: "Our army wins at %s against %s."
// (108, at sea 110), "Our army takes %s from %s." (111); a third country's
// player reads who won: "A battle is fought at %s by %s." (122), "%s has
// fallen to %s." (121). The winner's own name stood in its own news.
TEST_F(WarPeace, TheWinnerHearsWhomItBeatAndOthersHearTheWinner) {
  War({1}, {2});
  struct Case {
    u32 event;
    u32 listener;
    u32 type;
    u32 named;
  };
  const bool land = GetProvince(240).IsLand();
  const Case cases[] = {
      {CQZEVT_PROVBATTLEWON, 1, land ? 108u : 110u, 2},
      {CQZEVT_PROVBATTLEWON, 3, 122, 1},
      {CQZEVT_PROVSIEGEWON, 1, 111, 2},
      {CQZEVT_PROVSIEGEWON, 3, 121, 1},
  };
  static std::vector<std::tuple<u32, std::string, std::string>> told;
  GetEconomyHooks().postGameMessage = [](u32 type, u32, u32, const char* first, const char* second) {
    told.emplace_back(type, first, second);
  };
  GetProvince(240).SetName("Fontaineville");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.event << " heard by " << c.listener);
    told.clear();
    SetControllerType(c.listener, kControllerLocalHuman);
    CPayloadEvent<Won> won(c.event, CountryId(1));
    won.Body().province = 240;
    won.Body().count = 1;
    won.Body().loser = 2;
    C(1).HandleEvent(won);
    SetControllerType(c.listener, kControllerComputer);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(std::get<0>(told[0]), c.type);
    EXPECT_EQ(std::get<1>(told[0]), "Fontaineville");
    EXPECT_EQ(std::get<2>(told[0]), std::string(C(c.named).GetName()));
  }
  GetEconomyHooks().postGameMessage = nullptr;
}

// The sounds of war reach only the player whose country it is: a
// declaration on us (54), a land battle won (16, at sea 18), a peace made
// (55). The attacker and the beaten side hear nothing of these handlers.
TEST_F(WarPeace, OnlyTheLocalPlayerHearsTheDeclarationTheVictoryAndThePeace) {
  static std::vector<i32> heard;
  const auto savedPlay = GetCountryHooks().playEffect;
  GetCountryHooks().playEffect = [](i32 sound) { heard.push_back(sound); };
  const auto hear = [&](u32 listener, const auto& action) {
    heard.clear();
    SetControllerType(listener, kControllerLocalHuman);
    action();
    SetControllerType(listener, kControllerComputer);
    return heard;
  };
  EXPECT_EQ(hear(2, [] { Declare(1, 2); }), std::vector<i32>{54});
  EXPECT_EQ(hear(3, [] { Declare(3, 4); }), std::vector<i32>{});
  const auto battle = [] {
    CPayloadEvent<Won> won(CQZEVT_PROVBATTLEWON, CountryId(1));
    won.Body().province = 240;
    won.Body().count = 1;
    won.Body().loser = 2;
    C(1).HandleEvent(won);
  };
  EXPECT_EQ(hear(1, battle), std::vector<i32>{GetProvince(240).IsLand() ? 16 : 18});
  EXPECT_EQ(hear(2, battle), std::vector<i32>{});
  CWar* war = C(1).relations->FindWarWith(2);
  ASSERT_NE(war, nullptr);
  const CObjectId offer = Offer(*war, 1, 2, 0.0f, 0, 0, 1);
  EXPECT_EQ(hear(2, [&] { Accept(1, offer); }), std::vector<i32>{55});
  GetCountryHooks().playEffect = savedPlay;
}

// The computer players hear of a war once the defender has taken it in, as
// the attacker against the defender, and of a separate peace between the
// two countries that leave their sides.
TEST_F(WarPeace, TheComputerPlayersHearOfTheWarAndOfTheSeparatePeace) {
  static std::vector<std::array<u32, 3>> notices;
  notices.clear();
  const auto savedNotify = GetAgentNoticeHooks().notify;
  GetAgentNoticeHooks().notify = [](int channel, u32 a, u32 b) { notices.push_back({static_cast<u32>(channel), a, b}); };
  Declare(1, 2);
  EXPECT_EQ(std::count(notices.begin(), notices.end(), std::array<u32, 3>{19, 1, 2}), 1);
  notices.clear();
  CWar* war = War({3, 1}, {4, 2});
  CPayloadEvent<CWarSideBody> split(218, CountryId(1));
  split.Body().war = war->GetId();
  split.Body().newWar = NewObjectId();
  split.Body().firstSide = NewObjectId();
  split.Body().secondSide = NewObjectId();
  split.Body().first = 2;
  split.Body().second = 1;
  C(1).HandleEvent(split);
  GetAgentNoticeHooks().notify = savedNotify;
  EXPECT_EQ(std::count(notices.begin(), notices.end(), std::array<u32, 3>{18, 1, 2}), 1);
  // 1 fights on alone against the rest of 2's side; the old war keeps 3 and 4.
  CWar* alone = FindWarById(split.Body().newWar);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->attackers->members, std::vector<u32>{1});
  EXPECT_EQ(alone->defenders->members, std::vector<u32>{4});
  EXPECT_EQ(war->attackers->members, std::vector<u32>{3});
  EXPECT_EQ(war->defenders->members, std::vector<u32>{4});
}

// The local player who offered a peace has the minimap's marks redrawn ten
// days after its acceptance: event 287 to its own country, due then.
TEST_F(WarPeace, AnAcceptedPeaceRedrawsTheOfferingPlayersMarksTenDaysLater) {
  CWar* war = War({1}, {2});
  const CObjectId offer = Offer(*war, 1, 2, 0.0f, 0, 0, 1);
  GetScheduler().Clear();
  SetControllerType(1, kControllerLocalHuman);
  Accept(1, offer);
  SetControllerType(1, kControllerComputer);
  std::vector<std::pair<CObjectId, CGameDate>> marks;
  std::vector<u64> fingerprints;
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    if (event.GetType() != CQZEVT_UNNAMED_287) return;
    marks.emplace_back(event.GetBody()->receiver, event.GetBody()->due);
    fingerprints.push_back(EventFingerprint(event));
  });
  // The screen's reminder: no save keeps it, so the queue a save lays down
  // leaves it out.
  const std::vector<u64> walk = GetScheduler().HeapWalk();
  for (u64 fingerprint : fingerprints) EXPECT_EQ(std::count(walk.begin(), walk.end(), fingerprint), 0);
  GetScheduler().Clear();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].first, CountryId(1));
  EXPECT_EQ(marks[0].second.day, 10);
  EXPECT_EQ(marks[0].second.month, 0);
  EXPECT_EQ(marks[0].second.year, 1600);
}

// An occupier, on the host, may wreck the manufactory of a city it takes
// (a roll of 10 in 100); an owner taking its own province back may not.
TEST_F(WarPeace, AnOccupierMayWreckTheManufactoryOfACityItTakes) {
  struct Rolls : CountryRequests {
    void ScheduleRandomEvent(u32) override {}
    void MaybeResetCityCounters(u32 province, i32 chance) override { asked.emplace_back(province, chance); }
    std::vector<std::pair<u32, i32>> asked;
  } rolls;
  SetCountryRequests(&rolls);
  War({1}, {2});
  CProvince& province = GetProvince(241);
  province.SetOwner(&C(2));
  province.SetController(&C(2));
  auto* city = new CCity();
  province.city = city;
  const auto take = [&](u32 by) {
    CPayloadEvent<CSimpleBody> taken(CQZEVT_PROVCHANGECONTROL, CountryId(by));
    taken.Body().value = 241;
    C(by).HandleEvent(taken);
  };
  take(1);
  EXPECT_TRUE(rolls.asked.empty()) << "no manufactory, nothing to wreck";
  city->manufactoryType = 1;
  take(2);
  take(1);
  province.city = nullptr;
  delete city;
  SetCountryRequests(nullptr);
  EXPECT_EQ(rolls.asked, (std::vector<std::pair<u32, i32>>{{241, 10}}));
}

// The news of war and peace as the players read it. The defender's player
// reads the envoy's insult and the attacker, and may go to the attacker's
// capital. Every player reads who joined a war, beside whom and against
// whom. The offering player reads the accepting country three times, every
// other player the accepting country twice, the offerer and the terms; both
// may go to the accepting country's capital.
TEST_F(WarPeace, TheNewsOfWarAndPeaceNameTheCountriesAndTheirCapitals) {
  C(1).capital = 240;
  C(4).capital = 241;
  C(10).capital = 242;
  PostedMessages posted;
  SetControllerType(2, kControllerLocalHuman);
  Declare(1, 2);
  SetControllerType(2, kControllerComputer);
  const std::vector<PostedMessage> declared = posted.OfType(39);
  ASSERT_EQ(declared.size(), 1u);
  EXPECT_EQ(declared[0].country, 2);
  ASSERT_EQ(declared[0].texts.size(), 2u);
  EXPECT_EQ(declared[0].texts[1], "England");
  EXPECT_EQ(declared[0].province, 240);

  SetControllerType(4, kControllerLocalHuman);
  CWar* war = War({3}, {4});
  CPayloadEvent<CWarSetupBody> join(CQZEVT_JOIN_WAR, CountryId(10));
  join.Body().war = war->GetId();
  join.Body().attackerSide = war->attackers->GetId();
  C(10).HandleEvent(join);
  const std::vector<PostedMessage> joined = posted.OfType(86);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].country, 10);
  EXPECT_EQ(joined[0].texts, (std::vector<std::string>{"Turkey", "Turkey", "Austria and Turkey", "Holland"}));
  SetControllerType(4, kControllerComputer);

  CWar* other = War({3}, {1});
  SetControllerType(3, kControllerLocalHuman);
  Accept(3, Offer(*other, 3, 1, 0.0f, 0, 0, 1));
  SetControllerType(3, kControllerComputer);
  const std::vector<PostedMessage> ours = posted.OfType(41);
  ASSERT_EQ(ours.size(), 1u);
  EXPECT_EQ(ours[0].country, 1);
  EXPECT_EQ(ours[0].texts, (std::vector<std::string>{"England", "England", "England"}));
  EXPECT_EQ(ours[0].province, 240);

  CWar* third = War({10}, {2});
  SetControllerType(4, kControllerLocalHuman);
  Accept(10, Offer(*third, 10, 2, 0.0f, 0, 0, 1));
  SetControllerType(4, kControllerComputer);
  const std::vector<PostedMessage> theirs = posted.OfType(85);
  ASSERT_EQ(theirs.size(), 1u);
  EXPECT_EQ(theirs[0].country, 2);
  EXPECT_EQ(theirs[0].texts, (std::vector<std::string>{"France", "France", "Turkey", "As before."}));
  EXPECT_EQ(theirs[0].province, -1);
}

// The host sends the fleets lying in a taken province's port on, naming the
// province and the taker; a client leaves that to the host.
TEST_F(WarPeace, TheHostSendsTheFleetsOfATakenPortOn) {
  War({1}, {2});
  CProvince& province = GetProvince(241);
  province.SetOwner(&C(2));
  province.SetController(&C(2));
  static std::vector<std::pair<u32, u32>> sent;
  sent.clear();
  const auto savedSend = GetCountryHooks().sendPortFleetsOn;
  GetCountryHooks().sendPortFleetsOn = [](u32 provinceId, u32 takerId) { sent.emplace_back(provinceId, takerId); };
  const auto take = [](u32 by) {
    CPayloadEvent<CSimpleBody> taken(CQZEVT_PROVCHANGECONTROL, CountryId(by));
    taken.Body().value = 241;
    C(by).HandleEvent(taken);
  };
  take(1);
  const auto savedHost = GetRouterHooks().isHost;
  GetRouterHooks().isHost = [] { return false; };
  take(2);
  GetRouterHooks().isHost = savedHost;
  GetCountryHooks().sendPortFleetsOn = savedSend;
  EXPECT_EQ(sent, (std::vector<std::pair<u32, u32>>{{241, 1}}));
}

}  // namespace
}  // namespace qz::test

// Which diplomatic actions a country may take: war and stability, trade
// refusal after a peace, faiths that will not ally, conversions, demands of
// a victor, leaving an alliance.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "core/files/SettingsFile.h"
#include "core/objects/IdSpace.h"
#include "core/time/GameClock.h"
#include "country/DiplomacyTestSupport.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/state/GlobalState.h"
#include "os/system/TickSource.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::test {
namespace {

// Countries 1, 2, 3 and 10 ("TUR") on 1 June 1600, each with diplomats and
// the others' capitals known, so that the diplomat's own test passes.
class Candidates : public DiplomacyTest {
 protected:
  // The order matters: the clock must be started before GameClock() can be given a date, and the
  // countries must exist before their fields are set. Months count from 0 here, so {0, 5, 1600} is
  // 1 June 1600.
  void SetUp() override {
    DiplomacyTest::SetUp();
    InitIdSpace(kNullId);
    LoadSampleLevelTables();
    ASSERT_TRUE(CGameClock::Start(15, std::make_unique<os::VirtualTickSource>()));
    GameClock()->SetDate({0, 5, 1600});
    const std::array<u32, 4> ids{1, 2, 3, 10};
    const std::array<u32, 4> capitals{240, 300, 330, 430};
    for (std::size_t i = 0; i < ids.size(); ++i) {
      CCountry* c = CreateCountry(ids[i]);
      c->capital = static_cast<i32>(capitals[i]);
      c->diplomats = 3.0f;
      c->religion.stateReligion = kCatholic;
    }
    // Marks each of the four capitals as known by each of the four countries, a country's own
    // capital included: 16 marks in all.
    for (u32 capital : capitals) {
      for (u32 id : ids) GetProvince(capital).knownBy[id] = 1;
    }
    // The flags are static and would carry over from the test before, so each test starts with all
    // eight off.
    flags_.fill(false);
    // The hook captures nothing, which is why flags_ is a static member. A flag number outside 0
    // to 7 reads as not set.
    GetProvinceServices().eventFlag = [](int f) { return f >= 0 && f < 8 && flags_[static_cast<std::size_t>(f)]; };
  }
  // Undoes SetUp roughly in reverse. The hook is cleared first so that nothing can ask for flags
  // after the test, and the base teardown comes last.
  void TearDown() override {
    GetProvinceServices().eventFlag = nullptr;
    // These must stay the same four capitals as in SetUp, or marks would remain on a province for
    // later tests.
    for (u32 capital : {240u, 300u, 330u, 430u}) GetProvince(capital).knownBy.fill(0);
    CGameClock::Stop();
    ReleaseIdSpace();
    FreeLevelTables();
    DiplomacyTest::TearDown();
  }
  static CCountry& C(u32 id) { return *GetCountry(id); }

  static inline std::array<bool, 8> flags_{};
};

TEST_F(Candidates, StabilityMinusThreeCannotDeclareWarMinusTwoCan) {
  C(1).SetStability(-3);
  EXPECT_FALSE(C(1).CanDeclareWar(2));
  C(1).SetStability(-2);
  EXPECT_TRUE(C(1).CanDeclareWar(2));
  EXPECT_FALSE(C(1).CanDeclareWar(1));   // itself
  EXPECT_FALSE(C(1).CanDeclareWar(98));  // the rebels
  // Stability is still -2, which was enough above, so the refusal comes from the military alliance
  // alone.
  C(1).relations->At(2)->militaryAlliance = 1;
  EXPECT_FALSE(C(1).CanDeclareWar(2));
}

// Refusing trade needs three things at once: trade level 4, no peace within 60 months, and no
// refusal already in force. The limit is inclusive: June 1600 to June 1605 is 5 × 12 = 60 months
// and still blocks, while July 1605 makes 61 and frees the country.
TEST_F(Candidates, APeaceBlocksRefusingTradeForSixtyMonths) {
  C(1).technology->SetLevel(kTradeTech, 4);
  C(1).warDates[2] = CGameDate(0, 5, 1600);  // peace on 1 June 1600
  GameClock()->SetDate({0, 5, 1605});        // 60 months on
  EXPECT_FALSE(C(1).CanRefuseTrade(2));
  EXPECT_TRUE(C(1).HasRecentPeaceWith(2));
  GameClock()->SetDate({0, 6, 1605});  // 61 months on
  EXPECT_TRUE(C(1).CanRefuseTrade(2));
  EXPECT_FALSE(C(1).HasRecentPeaceWith(2));
  // The peace has run out by now, so level 3 is the only thing left to refuse the action.
  C(1).technology->SetLevel(kTradeTech, 3);
  EXPECT_FALSE(C(1).CanRefuseTrade(2));
  C(1).technology->SetLevel(kTradeTech, 4);
  // Once trade is refused, the same action is no longer offered and its opposite, resuming, takes
  // its place.
  C(1).relations->At(2)->refusesTrade = 1;
  EXPECT_FALSE(C(1).CanRefuseTrade(2));
  EXPECT_TRUE(C(1).CanResumeTrade(2));
}

TEST_F(Candidates, FaithsThatWillNotAlly) {
  struct Case {
    u32 mine, theirs;
    bool flag4;
    bool enemies;
  };
  // Flag 4 ends the enmity of protestants and catholics, yet leaves sunni and shiite, pagan and
  // orthodox, and sunni and orthodox as enemies. Two countries of one faith are not enemies, nor
  // are catholic and counter-reformed.
  const Case cases[] = {
      {kProtestant, kCatholic, false, true},   {kProtestant, kCatholic, true, false},
      {kReformed, kCounterReformed, false, true}, {kSunni, kShiite, false, true},
      {kSunni, kShiite, true, true},           {kCatholic, kOrthodox, false, false},
      {kPagan, kPagan, false, false},          {kPagan, kOrthodox, true, true},
      {kSunni, kOrthodox, true, true},         {kCatholic, kCounterReformed, false, false},
  };
  for (const Case& c : cases) {
    flags_[4] = c.flag4;
    C(1).religion.stateReligion = c.mine;
    C(2).religion.stateReligion = c.theirs;
    EXPECT_EQ(C(1).IsReligiousEnemyOf(2), c.enemies) << c.mine << " " << c.theirs << " " << c.flag4;
  }
}

// The combat test is a separate rule from IsReligiousEnemyOf. Between protestant and catholic both
// follow flag 4, but here the date counts as well.
TEST_F(Candidates, ReformedIsNoFoeOfCatholicsInCombat) {
  C(1).religion.stateReligion = kReformed;
  C(2).religion.stateReligion = kCatholic;
  EXPECT_FALSE(C(1).IsReligiousFoe(C(2)));
  C(1).religion.stateReligion = kProtestant;
  EXPECT_TRUE(C(1).IsReligiousFoe(C(2)));
  flags_[4] = true;
  EXPECT_FALSE(C(1).IsReligiousFoe(C(2)));
  // Christians and muslims before 1700, not after.
  C(2).religion.stateReligion = kSunni;
  // Country 1 is still protestant and flag 4 is still set, so this also shows that the flag does
  // not reconcile christians with muslims.
  EXPECT_TRUE(C(1).IsReligiousFoe(C(2)));
  GameClock()->SetDate({0, 0, 1700});
  EXPECT_FALSE(C(1).IsReligiousFoe(C(2)));
}

TEST_F(Candidates, APaganConvertsOnlyInFantasyToOrthodoxOrSunni) {
  C(1).religion.stateReligion = kPagan;
  GlobalState().fantasy = 0;
  // The loop covers faiths 0 to 6 and expects a refusal for each, while the next check accepts
  // kPagan; kPagan must therefore lie outside that range.
  for (u32 s = 0; s < 7; ++s) EXPECT_FALSE(C(1).CanConvertTo(s)) << s;
  EXPECT_TRUE(C(1).CanConvertTo(kPagan));  // staying is always allowed
  GlobalState().fantasy = 1;
  for (u32 s = 0; s < 7; ++s) EXPECT_EQ(C(1).CanConvertTo(s), s == kOrthodox || s == kSunni) << s;
  GlobalState().fantasy = 0;
  // A catholic country turns protestant only after the Reformation began.
  C(1).religion.stateReligion = kCatholic;
  EXPECT_FALSE(C(1).CanConvertTo(kProtestant));
  // Only the flag changes between the two checks, so it alone opens the conversion.
  flags_[1] = true;
  EXPECT_TRUE(C(1).CanConvertTo(kProtestant));
}

// A demand needs an ongoing war and a high enough score, and then passes its own conditions: the
// loser's faith for a conversion, the setting and the loser's rank for an annexation. Each check
// changes one of these at a time.
TEST_F(Candidates, DemandsOfAVictor) {
  CSettingsFile settings;
  CSettingsFile* previous = SettingsFile();
  SetSettingsFile(&settings);
  AddWar({10}, {2});
  // The war was put straight into the list, so the flags in the relations have to be worked out
  // again before the demands are asked for.
  RecomputeRelationFlags();
  C(2).religion.stateReligion = kShiite;
  // Holding the capital of a country without a city left: the best score, 7.
  GetProvince(300).controller = &C(10);
  EXPECT_TRUE(C(10).CanDemandConversion(2));
  C(2).religion.stateReligion = kProtestant;
  EXPECT_FALSE(C(10).CanDemandConversion(2));  // the Turks convert shiites only
  settings.SetWord(kWordConquerCapital, 0);
  EXPECT_FALSE(C(10).CanDemandAnnexation(2));
  settings.SetWord(kWordConquerCapital, 1);
  EXPECT_TRUE(C(10).CanDemandAnnexation(2));
  // A major country cannot be annexed, even at the best score and with the setting on.
  C(2).major = 1;
  EXPECT_FALSE(C(10).CanDemandAnnexation(2));
  C(2).major = 0;
  // Without the capital the score is at most 3: neither demand.
  GetProvince(300).controller = nullptr;
  // The faith goes back to shiite and major is already 0, so both refusals below come from the
  // score and not from another condition.
  C(2).religion.stateReligion = kShiite;
  EXPECT_FALSE(C(10).CanDemandConversion(2));
  EXPECT_FALSE(C(10).CanDemandAnnexation(2));
  // The settings object lives on this test's stack, so the global pointer must be put back before
  // it goes out of scope.
  SetSettingsFile(previous);
}

// Country 1, first in the member list, acts as the leader. A call to arms holds back the member
// that was called, and an open offer holds back the leader but not the other member.
TEST_F(Candidates, LeavingAnAllianceWaitsForPeaceAndCalls) {
  CAlliance* alliance = AddAlliance(alliance_type::kMilitary, {1, 2});
  RecomputeRelationFlags();
  EXPECT_TRUE(C(2).CanLeaveAlliance(alliance));
  alliance->calledToArms = {2};
  EXPECT_FALSE(C(2).CanLeaveAlliance(alliance));
  alliance->calledToArms.clear();
  alliance->openOffers = 1;
  EXPECT_FALSE(C(1).CanLeaveAlliance(alliance));  // the leader, with an offer open
  EXPECT_TRUE(C(2).CanLeaveAlliance(alliance));
  // Country 3 is not a member, so it has nothing to leave; a null alliance gives the same answer
  // instead of being read.
  EXPECT_FALSE(C(3).CanLeaveAlliance(alliance));
  EXPECT_FALSE(C(3).CanLeaveAlliance(nullptr));
}

}  // namespace
}  // namespace qz::test

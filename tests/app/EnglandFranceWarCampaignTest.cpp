// The war of England and France fought by their computer players in the grand
// campaign, every country the computer's. The war that 1492 opens with (since
// 1489, nothing taken) ends in a white peace in its first month, so England
// declares war anew on 2 October 1492, as Henry VII crossed to Calais and laid
// siege to Boulogne. In the months of peace before, both countries' defence
// plans garrison provinces on their borders. For up to three years of war the
// Generals gather their armies, march into the enemy's land, besiege walled
// towns and take provinces. Nobody storms: a country needs land technology 1
// to order an assault, and every country of the campaign starts at 0, so the
// storms are printed, not asked for. The fleets' days in the waters of the
// enemy's ports are printed too; a port counts as blockaded only by the fleets
// of a country at naval level 19, so none is in these years. A war that ends
// before three years are out ends in a peace one of the two computer
// countries accepted.
//
// The test sets up what the war needs rather than take it from one course of
// the campaign: England holds a diplomat to declare with, and France's towns
// are walled (in the world France has one walled town), so an army that halts
// in French land meets walls. The war is fought on three seeds, and what the
// Generals did is read over the three: one seed's war may end in a few months
// of marching, or on a field battle that keeps both sides from any town.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "ai/agents/AIMinister.h"
#include "ai/king/AIKing.h"
#include "ai/king/AIPlayer.h"
#include "ai/military/AIDefencePlan.h"
#include "core/time/GameClock.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "game/GameStart.h"
#include "military/combat/SiegeCombat.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

// What one side of the war did in the other's land.
struct CSideAtWar {
  int daysInEnemyLand = 0;
  int largestHost = 0;                         // land units together in one enemy province
  std::set<std::pair<u32, i32>> sieges;        // province and the siege's first day
  std::set<std::pair<u32, i32>> assaults;      // the sieges seen storming
  std::set<u32> provincesTaken;                // enemy provinces it came to control
  int daysBeforeEnemyPorts = 0;                // a fleet in the waters of an enemy port
  std::set<u32> portsBlockaded;                // enemy ports counted as blockaded
};

// A country's peacetime garrisons: the defence plans' garrison plans, those
// with an army, and those guarding a province on a foreign border.
struct CGarrisons {
  int plans = 0;
  int manned = 0;
  int onTheBorder = 0;
};

bool OnAForeignBorder(const CProvince& province) {
  const CProvinceNeighbours& list = province.Neighbours();
  for (int i = 0; i < list.GetLandCount(); ++i) {
    const u32 id = list.At(i).provinceId;
    if (!IsMapProvince(id)) continue;
    const CCountry* owner = GetProvince(id).owner;
    if (owner && owner != province.owner) return true;
  }
  return false;
}

CGarrisons GarrisonsOf(const CCountry& country) {
  CGarrisons seen;
  const auto* player = dynamic_cast<const CAIPlayer*>(&country);
  const CAIKing* king = player ? player->King() : nullptr;
  if (!king) return seen;
  for (const CAIMinister* general : king->Generals()) {
    if (!general) continue;
    for (const CAIAgent* plan : general->Children()) {
      if (!dynamic_cast<const CAIDefencePlan*>(plan)) continue;
      for (const CAIAgent* child : plan->Children()) {
        const auto* garrison = dynamic_cast<const CAIGarrisonPlan*>(child);
        const CProvince* target = garrison ? garrison->GetTargetProvince() : nullptr;
        if (!target) continue;
        ++seen.plans;
        if (!garrison->UnitStack().IsEmpty()) ++seen.manned;
        if (OnAForeignBorder(*target)) ++seen.onTheBorder;
      }
    }
  }
  return seen;
}

class EnglandFranceWar : public test::ScenarioStartTest {
 protected:
  // One day's look at the provinces of `enemy` from `side`'s armies.
  static void Look(const CCountry& side, const CCountry& enemy, CSideAtWar& seen) {
    std::set<u32> enemyWaters;
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      const CProvince& province = GetProvince(id);
      if (province.owner != &enemy) continue;
      if (province.port && IsMapProvince(province.portSeaZone)) enemyWaters.insert(province.portSeaZone);
      if (province.controller == &side) seen.provincesTaken.insert(id);
      if (province.blockaded) seen.portsBlockaded.insert(id);
      auto* siege = province.city ? dynamic_cast<CSiegeCombat*>(province.city->siege) : nullptr;
      if (!siege || province.GetBesieger() != &side) continue;
      const std::pair<u32, i32> key{id, siege->startDate.DayNumber()};
      seen.sieges.insert(key);
      if (siege->Kind() == combat_kind::kAssault) seen.assaults.insert(key);
    }
    std::map<u32, int> hosts;
    bool beforePort = false;
    for (const CListCell* cell = side.units.GetFirst(); cell; cell = cell->next) {
      const auto* unit = cell->removed ? nullptr : dynamic_cast<const CUnit*>(static_cast<CNamedObject*>(cell->value));
      if (!unit || !IsMapProvince(unit->GetLocation())) continue;
      if (unit->IsNaval()) {
        beforePort = beforePort || enemyWaters.count(unit->GetLocation()) > 0;
      } else if (GetProvince(unit->GetLocation()).owner == &enemy) {
        ++hosts[unit->GetLocation()];
      }
    }
    if (!hosts.empty()) ++seen.daysInEnemyLand;
    if (beforePort) ++seen.daysBeforeEnemyPorts;
    for (const auto& [province, count] : hosts) seen.largestHost = std::max(seen.largestHost, count);
  }

  // Walls every French town without walls: the test's war is one of sieges.
  static void WallTheTowns(const CCountry& country) {
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      CProvince& province = GetProvince(id);
      if (province.owner != &country || !province.city || province.GetFortLevel() >= 1) continue;
      province.city->fortress.SetLevel(1.0f);
    }
  }

  // One war of the campaign on `seed`: the months of peace, the crossing and
  // up to three years of war, added to what the sides did over all seeds.
  void FightTheWar(const char* seed, CSideAtWar& english, CSideAtWar& french, std::array<int, 2>& mannedAtPeace) {
    ChooseScenario("1492.qzg", "none");
    setenv("QZ_SEED", seed, 1);
    ASSERT_TRUE(Start());
    CCountry* england = GetCountry(TagToCountryId("ENG"));
    CCountry* france = GetCountry(TagToCountryId("FRA"));
    ASSERT_TRUE(england != nullptr && france != nullptr);
    const test::UnseenDays unseen;
    const u32 eng = england->GetCountryId();
    const u32 fra = france->GetCountryId();

    // The defence plans garrison a country's borders while it is at peace
    // with all; at war with anyone their garrisons go to the Generals.
    const CGameDate crossing{1, 9, 1492};  // 2 October 1492
    for (int guard = 0; guard < 400 && crossing.IsAfter(GameClock()->GetDate()); ++guard) {
      run_->RunFrames(1, GameClock()->TicksPerDay());
      const std::array<const CCountry*, 2> both{england, france};
      for (std::size_t i = 0; i < both.size(); ++i) {
        if (both[i]->IsAtWar()) continue;
        mannedAtPeace[i] = std::max(mannedAtPeace[i], GarrisonsOf(*both[i]).manned);
      }
    }
    ASSERT_FALSE(england->IsAtWarWith(fra)) << "seed " << seed << ": the war of 1489 ended in its first month";
    WallTheTowns(*france);
    england->diplomats = std::max(england->diplomats, 1.0f);
    ASSERT_TRUE(england->CanDeclareWar(fra)) << "seed " << seed;
    england->RequestSetupWar(fra);
    for (int guard = 0; guard < 30 && !england->IsAtWarWith(fra); ++guard) {
      run_->RunFrames(1, GameClock()->TicksPerDay());
    }
    ASSERT_TRUE(england->IsAtWarWith(fra)) << "seed " << seed;

    const i32 start = GameClock()->GetDate().DayNumber();
    i32 lastDay = start;
    // The two countries' accepted peace offers on each of the last days: the
    // host carries an accepted offer out within a few days of the answer.
    const std::array<u32, 99>& accepted = CAIPlayer::PeaceOffersAccepted();
    std::deque<u32> acceptances;
    const CSideAtWar englishBefore = english;
    while (lastDay - start < 1095 && england->IsAtWarWith(fra)) {
      acceptances.push_back(accepted[eng] + accepted[fra]);
      if (acceptances.size() > 10) acceptances.pop_front();
      run_->RunFrames(1, GameClock()->TicksPerDay());
      lastDay = GameClock()->GetDate().DayNumber();
      Look(*england, *france, english);
      Look(*france, *england, french);
    }
    const CGameDate end = GameClock()->GetDate();
    std::printf("seed %s: England %d days in enemy land, %zu sieges, %zu provinces taken\n", seed,
                english.daysInEnemyLand - englishBefore.daysInEnemyLand,
                english.sieges.size() - englishBefore.sieges.size(),
                english.provincesTaken.size() - englishBefore.provincesTaken.size());
    std::printf("land technology at the end: England %d, France %d\n", england->GetLandLevel(), france->GetLandLevel());
    const bool fought = england->IsAtWarWith(fra);
    const bool onAnOffer = !fought && accepted[eng] + accepted[fra] > acceptances.front();
    std::printf("the war ran %d days, to %d-%02d-%02d, %s\n", lastDay - start, end.year, end.month + 1, end.day + 1,
                fought ? "still fought" : (onAnOffer ? "ended in a peace a computer country accepted" : "ended otherwise"));
    EXPECT_EQ(run_->Finish(), 0);
    // Within three years only an offer one of them accepts ends this war.
    EXPECT_TRUE(fought || onAnOffer) << "seed " << seed << ": the war ended, yet on no accepted offer";
  }
};

TEST_F(EnglandFranceWar, TheGeneralsGatherMarchBesiegeAndTakeProvinces) {
  CSideAtWar english;
  CSideAtWar french;
  std::array<int, 2> mannedAtPeace{};  // England's, France's
  for (const char* seed : {"1", "2", "3"}) {
    FightTheWar(seed, english, french, mannedAtPeace);
    if (HasFatalFailure()) return;
  }
  const std::array<const char*, 2> tags{"ENG", "FRA"};
  for (std::size_t i = 0; i < tags.size(); ++i) {
    std::printf("%s at peace: at most %d garrisons with an army\n", tags[i], mannedAtPeace[i]);
    EXPECT_GT(mannedAtPeace[i], 0) << tags[i] << " garrisons no province at peace";
  }
  for (const auto& [name, side] : {std::pair<const char*, const CSideAtWar&>{"England", english}, {"France", french}}) {
    std::printf("%s: %d days in enemy land, at most %d armies together there, %zu sieges, %zu storms, %zu provinces "
                "taken, %d days with a fleet before an enemy port, %zu ports blockaded\n",
                name, side.daysInEnemyLand, side.largestHost, side.sieges.size(), side.assaults.size(),
                side.provincesTaken.size(), side.daysBeforeEnemyPorts, side.portsBlockaded.size());
  }
  EXPECT_GT(english.daysInEnemyLand + french.daysInEnemyLand, 0) << "no army marched into the enemy's land";
  EXPECT_GE(std::max(english.largestHost, french.largestHost), 2) << "no two armies gathered in the enemy's land";
  EXPECT_GT(english.sieges.size() + french.sieges.size(), 0u) << "no city was besieged";
  EXPECT_GT(english.provincesTaken.size() + french.provincesTaken.size(), 0u) << "no province changed controller";
}

}  // namespace
}  // namespace qz

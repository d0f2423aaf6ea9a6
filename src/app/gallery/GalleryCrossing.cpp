#include "app/gallery/GalleryShows.h"

#include <cstdio>
#include <optional>
#include <string>

#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "military/combat/Combat.h"
#include "military/units/LandUnit.h"
#include "ui/screen/MainInterface.h"
#include "windows/combat/SiegeWindow.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::gallery {
namespace {

// The game speed while a shot's subject is far off (the fastest), and while
// a battle's phase stands for its picture (the slowest: the phase must not
// end before the capture).
void SetGameSpeed(u32 speed) {
  if (CSettingsFile* settings = SettingsFile()) settings->SetWord(kWordGameSpeed, speed);
}

// Where the King's Army crosses: it boards the Channel Fleet in the bight off
// England's capital and lands at Boulogne, where the Army of Picardy stands.
constexpr u32 kChannelCrossing = 251;
constexpr u32 kBoulogne = 281;
constexpr u32 kNormandyPort = 280;

// The King's Army carried over the Channel onto the Army of Picardy, by the
// orders a player gives: the war of 1489 ends in a white peace at the first
// month (three years old, nothing taken), England declares war anew once a
// diplomat can go, the fleet puts out into the bight, the army boards it
// and lands at Boulogne. Ready when the army fights there in the phase
// asked for (fire or shock). Then the siege of the town: who wins the battle
// is the dice's, and they fall otherwise whenever anything earlier in the
// campaign draws one more, so once both phases are pictured France's side
// falls back from the field as a side whose morale broke would, and the
// King's Army, holding it, lays siege.
// Each step of the crossing and the siege has a number of game days: a step
// that has not come about by then gives its shots up (the gallery names the
// step and goes on) rather than holding the whole gallery until its time
// runs out.
// Who stands in a province, by name and country, for the messages of a step
// given up.
std::string UnitsIn(u32 province) {
  std::string names = "in " + std::to_string(province) + ":";
  GetProvince(province).units->Each([&names](CNamedObject* object) {
    if (const auto* unit = dynamic_cast<const CUnit*>(object)) {
      // Piece by piece: GCC 12's optimiser takes the chain of temporaries
      // for an overlapping copy and warns.
      names += ' ';
      names += unit->GetName();
      names += " (";
      names += std::to_string(unit->GetOwnerId());
      names += ')';
    }
  });
  return names;
}

class CLandingOrders {
 public:
  bool Ready(CMainInterface& ui, bool fire) {
    CUnit* king = UnitNamed(ui, "The King's Army");
    CUnit* fleet = UnitNamed(ui, "Channel Fleet");
    const u32 france = TagToCountryId("FRA");
    if (!king || !fleet || !GetCountry(france) || !IsMapProvince(kBoulogne)) {
      std::fprintf(stderr, "gallery: the crossing has no %s\n", !king ? "King's Army" : !fleet ? "Channel Fleet" : "France");
      return true;
    }
    if (const CCombat* battle = AsCombat(king->GetBattle())) {
      // The other phase's days pass at the fastest speed: the slowest would
      // hold the gallery for half a minute of the five days a phase lasts,
      // the usual one for ten seconds; a frame carries a day or two, and the
      // phase asked for is seen on its first days.
      if ((battle->firePhase != 0) != fire) {
        SetGameSpeed(kMaxGameSpeed);
        return !Waiting();
      }
      SetGameSpeed(0);
      return true;
    }
    if (step_ >= kLanded) return true;  // landed and the battle is over, or given up: nothing to show
    SetGameSpeed(kMaxGameSpeed);
    Advance(ui, *king, *fleet, france);
    return !Waiting();
  }

  // Ready when the King's Army besieges Boulogne; the game runs at its
  // fastest until the siege is laid, at its slowest while it stands.
  bool SiegeLaid(CMainInterface& ui) {
    CUnit* king = UnitNamed(ui, "The King's Army");
    if (!king || step_ == kGivenUp) return true;
    if (step_ < kSiege) NextStep(kSiege);
    const CCombat* siege = AsCombat(king->GetSiege());
    if (siege && siege->Kind() == combat_kind::kSiege) {
      SetGameSpeed(0);
      return true;
    }
    if (CCombat* battle = AsCombat(king->GetBattle()); battle && !routed_) {
      routed_ = true;
      CCombatSide& french = battle->Attacker().units.Contains(king) ? battle->Defender() : battle->Attacker();
      french.OrderRetreat(0);
    }
    // Beaten, the King's Army has left the town: no siege comes.
    if (!king->GetCombat() && king->GetLocation() != kBoulogne) {
      std::fprintf(stderr, "gallery: the King's Army left Boulogne without a siege\n");
      return true;
    }
    SetGameSpeed(kMaxGameSpeed);
    return !Waiting();
  }

 private:
  static constexpr int kLanded = 4;
  static constexpr int kSiege = 5;
  static constexpr int kGivenUp = 6;
  // The game days a step may take: the longest, the first, waits for the
  // peace of the first month and a diplomat.
  static constexpr i32 kStepDays = 120;

  static void Order(CUnit& unit, u32 province) {
    CUnitStack stack;
    stack.Add(&unit);
    stack.QueueDestination(province, 1);
  }
  void NextStep(int step) {
    step_ = step;
    const CGameDate today = CurrentGameDate();
    stepFrom_ = today;
    std::fprintf(stderr, "gallery: the crossing's step %d on %d.%d.%d\n", step_, today.day + 1, today.month + 1,
                 today.year);
  }
  // The step is still within its days; past them it is given up.
  bool Waiting() {
    if (step_ == kGivenUp) return false;
    if (!stepFrom_) stepFrom_ = CurrentGameDate();
    if (CurrentGameDate().DayNumber() - stepFrom_->DayNumber() <= kStepDays) return true;
    std::fprintf(stderr, "gallery: the crossing's step %d did not come about in %d days (%s): given up\n", step_,
                 kStepDays, where_);
    step_ = kGivenUp;
    return false;
  }
  void Advance(CMainInterface& ui, CUnit& king, CUnit& fleet, u32 france) {
    const bool aboard = king.AsLandUnit() && king.AsLandUnit()->carrier;
    std::snprintf(where_, sizeof where_, "the army in %u, %zu steps ahead, %s; the fleet in %u, %zu steps ahead%s; %s",
                  king.GetLocation(), king.Path().size(), aboard ? "aboard" : "ashore", fleet.GetLocation(),
                  fleet.Path().size(), fleet.GetCombat() ? ", fighting" : "", (UnitsIn(kChannelCrossing) + "; " + UnitsIn(fleet.GetLocation())).c_str());
    switch (step_) {
      case 0:
        if (!ui.IsAtWarWith(france) && ui.CanDeclareWar(france)) {
          ui.RequestSetupWar(france);
          NextStep(1);
        }
        return;
      case 1:
        if (!ui.IsAtWarWith(france)) return;
        // France plays no more here: its squadron, sent at the Western
        // Squadron for the sea battle, would lie on in the bight's mouth,
        // where the Channel Fleet's march to the bight stops. It sails home.
        if (CUnit* normandy = CountryUnitNamed("FRA", "Squadron of Normandy")) Order(*normandy, kNormandyPort);
        Order(fleet, kChannelCrossing);
        // The Western Squadron keeps the bight while the army crosses.
        if (CUnit* escort = UnitNamed(ui, "Western Squadron")) Order(*escort, kChannelCrossing);
        NextStep(2);
        return;
      case 2:
        // A fleet that stopped short (a storm in its way, say) is sent on
        // again, as a player would.
        if (fleet.GetLocation() != kChannelCrossing && fleet.Path().empty() && !fleet.GetCombat()) {
          Order(fleet, kChannelCrossing);
        }
        if (fleet.GetLocation() != kChannelCrossing || !fleet.Path().empty()) return;
        // Boarding takes the roomiest fleet in the bight: the Western
        // Squadron, there first or emptier, carries the army as well.
        if (king.AsLandUnit() && king.AsLandUnit()->carrier) {
          // A fleet lands troops only on a shore its country knows.
          GetProvince(kBoulogne).Discover(ui.GetCountryId());
          Order(king, kBoulogne);
          NextStep(3);
        } else if (king.Path().empty()) {
          Order(king, kChannelCrossing);
        }
        return;
      case 3:
        if (king.GetLocation() == kBoulogne && !king.GetBattle()) NextStep(kLanded);
        return;
      default: return;
    }
  }
  int step_ = 0;
  // Where the army and the fleet stood at the last frame, named when a step
  // is given up.
  char where_[512] = "";
  // The day the step began (the first: the first frame the gallery asks).
  std::optional<CGameDate> stepFrom_;
  bool routed_ = false;
};

CLandingOrders& Landing() {
  static CLandingOrders orders;
  return orders;
}

}  // namespace

// The Norman squadron is ordered out of its port into the sea where the
// Western Squadron keeps the Channel, as France's admiral would; ready when
// the two fight there.
bool SquadronsMeet(CMainInterface& ui) {
  static bool ordered = false;
  CUnit* ours = UnitNamed(ui, "Western Squadron");
  CUnit* theirs = CountryUnitNamed("FRA", "Squadron of Normandy");
  if (!ours || !theirs) return true;
  if (!ordered) {
    ordered = true;
    CUnitStack stack;
    stack.Add(theirs);
    stack.QueueDestination(ours->GetLocation(), 1);
  }
  // The days of the Norman squadron's sailing pass at the fastest speed, the
  // battle's at the usual one: the shot stands while they fight.
  const bool met = ours->GetBattle() != nullptr;
  SetGameSpeed(met ? kDefaultGameSpeed : kMaxGameSpeed);
  return met;
}

// The King's Army in its battle at Boulogne, the map over it.
bool ShowKingsBattle(CMainInterface& ui) {
  CUnit* king = UnitNamed(ui, "The King's Army");
  if (!king || !king->GetBattle()) return false;
  return ShowUnits(ui, {"The King's Army"}) && ui.GetOpenWindowId() == kWindowLandBattle;
}

// The siege window over the King's Army before Boulogne, its three buttons.
bool ShowSiege(CMainInterface& ui) {
  CUnit* king = UnitNamed(ui, "The King's Army");
  if (!king || !king->IsBesieging()) return false;
  return ShowUnits(ui, {"The King's Army"}) && ui.GetOpenWindowId() == kWindowSiege;
}

// The storm of Boulogne once the siege stands. England's land technology of
// 1492 allows none, so the gallery gives it the first level, as the years
// would, and presses the siege window's assault once it is enabled (the
// besiegers' morale may first have to come back from the battle).
bool StormBegun(CMainInterface& ui) {
  // Like the crossing's steps, the storm gives its shot up after 120 game
  // days rather than holding the gallery.
  static std::optional<CGameDate> askedFrom;
  if (!askedFrom) askedFrom = CurrentGameDate();
  if (CurrentGameDate().DayNumber() - askedFrom->DayNumber() > 120) {
    std::fprintf(stderr, "gallery: the storm did not come about in 120 days: given up\n");
    return true;
  }
  CUnit* king = UnitNamed(ui, "The King's Army");
  if (!king) return true;
  if (const CCombat* now = AsCombat(king->GetCombat()); now && now->Kind() == combat_kind::kAssault) return true;
  if (!king->IsBesieging()) return false;
  CCountry* england = GetCountry(ui.GetCountryId());
  if (england && england->technology && england->GetLandLevel() < 1) england->technology->SetLevel(kLandTech, 1);
  if (ui.GetOpenWindowId() != kWindowSiege) ShowUnits(ui, {"The King's Army"});
  CInterfaceButton* assault = ui.GetButton(CSiegeWindow::kAssault);
  if (assault && assault->disabled == 0 && assault->listener) assault->listener->OnButton(CSiegeWindow::kAssault);
  return false;
}

bool ShowStorm(CMainInterface& ui) {
  return ShowUnits(ui, {"The King's Army"}) && ui.GetOpenWindowId() == kWindowLandBattle;
}

bool CrossingReady(CMainInterface& ui, bool fire) { return Landing().Ready(ui, fire); }

bool SiegeLaid(CMainInterface& ui) { return Landing().SiegeLaid(ui); }

}  // namespace qz::gallery

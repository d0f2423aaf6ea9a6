// The missions in the country's clock work: the month's choice of the next
// mission, the requests for new ones, the frame's status check and the
// texts at the start of a game.
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "country/economy/EconomyHooks.h"
#include "country/economy/TechBase.h"
#include "country/missions/CountryMission.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/CountryPredicates.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr u32 kMissionKinds = 11;
// A score that no offered mission can win with.
constexpr i32 kRuledOut = -10;
constexpr u32 kNewMissionMessage = 7;  // "MISSNEW"
constexpr u32 kMissionsWindow = 18;
// A shipyard mission needs a navy worth the name and a coast to build on.
constexpr f32 kShipyardCoastalShare = 0.15f;
// The deadlines a game starts with lie at most this many years ahead.
constexpr i32 kDeadlineYearsAhead = 20;
// rand() never exceeds this, so a wider range draws the same.
constexpr f64 kWidestDraw = GameRand::kRandMax;

bool IsFinished(u32 status) { return status == kMissionFailed || status == kMissionCompleted; }

bool CanGiveShipyard(const CCountry& country) {
  return country.technology && country.technology->HasNavalLevel16() &&
         country.coastalShare >= kShipyardCoastalShare;
}

// A land target needs a conquistador and land units that may explore, a sea
// target an explorer and fleets that may. A target off the map is out of
// reach.
bool CanExplore(const CCountry& country, i32 target) {
  if (target < 1 || !IsMapProvince(static_cast<u32>(target)) || !country.technology) return false;
  const auto [conquistadors, explorers] = country.leaderCounts;
  if (GetProvince(static_cast<u32>(target)).IsLand()) {
    return conquistadors >= 1 && country.technology->CanLandUnitsExplore();
  }
  return explorers >= 1 && country.technology->CanFleetsExplore();
}

// Settling pays only for a country that sends colonists; one that sends
// many may like it the more.
i32 SettlingTerm(f64 yearlyColonists) {
  if (yearlyColonists < 0.5) return kRuledOut;
  if (!(yearlyColonists > 1.0)) return 0;
  const i32 range = static_cast<i32>(std::min(yearlyColonists, kWidestDraw)) + 1;
  return LocalRoll() % range;
}

// The month's liking for an offered mission; below 0 it never wins. The
// draws are the local player's machine's own.
i32 Score(const CCountry& country, const CCountryMission& mission) {
  const i32 score = LocalRoll() % 5;
  switch (mission.GetKind()) {
    case 0: return score + LocalRoll() % 5;
    case 1: return score + LocalRoll() % 2;
    case 4: return CanGiveShipyard(country) ? score : kRuledOut;
    case 5: return score - LocalRoll() % 2;
    case 6: return CanExplore(country, mission.GetTarget()) ? score : kRuledOut;
    case 7:
    case 8: return score + SettlingTerm(country.GetYearlyColonists());
    default: return score;
  }
}

// With no mission active, the best-liked running offer becomes the next
// one, and a finished offer is replaced. The requests and the activation may
// change the offers, so the walk is over a copy.
void ChooseNextMission(CCountry& country) {
  const std::vector<CObjectId> offered = country.missions;
  CObjectId best = kNullId;
  i32 bestScore = -1;
  for (const CObjectId& id : offered) {
    const CCountryMission* mission = FindMission(id);
    if (!mission) continue;
    const u32 status = mission->Test();
    if (IsFinished(status)) {
      const u32 kind = mission->GetKind();
      country.RemoveActiveMission(id);
      country.RequestNewMission(kind);
      continue;
    }
    if (status != kMissionRunning) continue;
    const i32 score = Score(country, *mission);
    if (score > bestScore) {
      bestScore = score;
      best = id;
    }
  }
  const CCountryMission* winner = FindMission(best);
  if (!winner) return;
  // Another machine's player hears of it as the activation arrives there.
  if (country.IsLocalPlayer()) PostNewMissionMessage(country, *winner);
  country.ActivateMission(best);
}

// The month's choice is no order of the player's but a rule: the host makes
// it for every country a person plays, here or at another machine, so that
// it takes effect on the month's first day wherever it is played. Made at
// the player's machine it reached the host whenever the network carried it,
// and one game parted from the next.
bool ChoosesMissionsHere(const CCountry& country) {
  if (!IsHost()) return false;
  return country.IsLocalPlayer() || GetControllerType(country.GetCountryId()) == kControllerRemoteHuman;
}

void RouteOutcome(CCountry& country, u32 type, const CObjectId& mission) {
  const CObjectId self = country.IdHolder().GetId();
  auto event = std::make_unique<CPayloadEvent<CMissionOutcomeBody>>(type, self);
  event->Body().mission = mission;
  event->Body().country = self;
  RouteEventEverywhereNow(std::move(event));
}

}  // namespace

void PostNewMissionMessage(const CCountry& country, const CCountryMission& mission) {
  if (auto post = GetEconomyHooks().postWindowMessage) {
    const char* title = mission.GetTitle();
    post(kNewMissionMessage, country.GetCountryId(), "", title ? title : "", kMissionsWindow);
  }
}

void CCountry::UpdateMissionsMonthly() {
  if (!ChoosesMissionsHere(*this) || !OptionOn(kWordMissions)) return;
  if (activeMissionCount == 0) ChooseNextMission(*this);
  // Whether or not a mission is active, a finished offer asks for its
  // successor (so with none active, twice in the same month).
  const std::vector<CObjectId> offered = missions;
  for (const CObjectId& id : offered) {
    const CCountryMission* mission = FindMission(id);
    if (mission && IsFinished(mission->Test())) RequestNewMission(mission->GetKind());
  }
}

void CCountry::RequestMissingMissions() {
  for (u32 kind = 0; kind < kMissionKinds; ++kind) {
    if (!HasMissionOfKind(kind)) RequestNewMission(kind);
  }
}

// The outcome's handler empties the mission's slot (and may delete the
// mission) before the next slot is looked at, hence the copy.
void CCountry::CheckActiveMissions() {
  const auto slots = activeMissions;
  for (const CObjectId& id : slots) {
    const CCountryMission* mission = FindMission(id);
    if (!mission) continue;
    const u32 status = mission->Test();
    if (status == kMissionCompleted) {
      RouteOutcome(*this, CQZEVT_MISSION_COMPLETED, id);
    } else if (status == kMissionFailed) {
      RouteOutcome(*this, CQZEVT_MISSION_FAILED, id);
    }
  }
}

void CCountry::RefreshActiveMissions() {
  const i32 latest = CurrentGameDate().year + kDeadlineYearsAhead;
  const auto slots = activeMissions;
  for (const CObjectId& id : slots) {
    CCountryMission* mission = FindMission(id);
    if (!mission) continue;
    mission->ComposeTexts();
    CGameDate deadline = mission->GetDeadline();
    if (deadline.year <= latest) continue;
    deadline.year = static_cast<i16>(latest);
    mission->SetDeadline(deadline);
  }
}

}  // namespace qz

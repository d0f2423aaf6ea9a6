// What war does to provinces and scores: a change of control, won and lost
// battles, won and lost sieges.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/base/GameRand.h"
#include "core/events/AgentNotices.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/handlers/HandlerSupport.h"
#include "country/handlers/WarNews.h"
#include "country/month/CountryRequests.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/requests/RequestBodies.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

constexpr u32 kProvinceOccupied = 106;
constexpr u32 kNavalBattleLost = 109, kLandBattleLost = 107;
constexpr u32 kNavalBattleWon = 110, kLandBattleWon = 108, kBattleWonOther = 122;
constexpr u32 kSiegeWon = 111, kSiegeWonOther = 121;
// An occupier may wreck the manufactory of a city it does not own.
constexpr i32 kOccupationCounterChance = 10;

// A won battle or siege: the province, a flag, the count of enemies and
// their ids, as many as the count says and the event holds.
struct CCombatResultHead {
  CEventBody head;
  u32 province = 0;
  u32 flag = 0;
  u16 count = 0;
  u16 pad = 0;
};
static_assert(sizeof(CCombatResultHead) == 32 && offsetof(CCombatResultHead, count) == 28);

std::vector<u32> EnemiesOf(const CQZEvent& event, const CCombatResultHead& head) {
  std::vector<u32> enemies;
  const std::size_t room = (event.GetSize() - sizeof(CCombatResultHead)) / sizeof(u32);
  const auto* ids = reinterpret_cast<const u8*>(event.GetBody()) + sizeof(CCombatResultHead);
  for (std::size_t i = 0; i < std::min<std::size_t>(head.count, room); ++i) {
    u32 id = 0;
    std::copy_n(ids + i * sizeof(u32), sizeof(u32), reinterpret_cast<u8*>(&id));
    if (id >= 1 && id <= 98) enemies.push_back(id);
  }
  return enemies;
}

// The war with the enemy notes today; with a gain the score against it
// rises by one, held within 0..7.
void NoteWarAction(CCountry& country, u32 enemy, bool gain) {
  CWar* war = country.relations ? country.relations->FindWarWith(enemy) : nullptr;
  if (!war) return;
  war->end = CurrentGameDate();
  CWarScoreRecord* record = war->GetParticipantRecord(country.GetCountryId());
  if (!record) return;
  // Taken wide: a score read from a file may be any number, and one more
  // than the largest must not wrap.
  i32& score = record->scores[enemy];
  score = static_cast<i32>(std::clamp<i64>(i64{score} + (gain ? 1 : 0), 0, kMaxWarScore));
}

const CCombatResultHead* CombatHead(const CQZEvent& event) {
  const auto* head = BodyOf<CCombatResultHead>(event);
  return head && IsMapProvince(head->province) ? head : nullptr;
}

// The beaten side hears where and by whom.
void TellEnemy(u32 enemy, u32 type, const CProvince& province, const CCountry& winner) {
  TellCountryOrOthers(enemy, type, 0, province.GetName(), winner.GetName());
}

// The winner's own news names the beaten enemy ("Our army wins at %s
// against %s."); everybody else's names the winner ("A battle is fought at
// %s by %s.", "%s has fallen to %s.").
void TellVictory(const CCountry& winner, u32 ownType, u32 otherType, const CProvince& province, u32 enemy) {
  TellCountryOrOthers(winner.GetCountryId(), ownType, 0, province.GetName(), NameOfCountry(enemy));
  TellCountryOrOthers(winner.GetCountryId(), 0, otherType, province.GetName(), winner.GetName());
}

}  // namespace

int CCountry::OnProvinceChangeControl(CQZEvent& event) {
  const auto* body = BodyOf<CSimpleBody>(event);
  if (!body || !IsMapProvince(body->value)) return kConsumed;
  CProvince& province = GetProvince(body->value);
  if (IsHost()) {
    std::vector<CObjectId> underway;
    province.constructions.Each([&](const CConstruction& c) { underway.push_back(c.GetId()); });
    for (const CObjectId& id : underway) RequestCancelConstruction(id);
  }
  CCountry* owner = province.GetOwner();
  if (owner && owner != this && IsTreatyZoneBarred(province)) {
    if (IsHost()) {
      auto cause = std::make_unique<CPayloadEvent<CCasusBelliBody>>(CQZEVT_GIVECB, CountryId(owner->GetCountryId()));
      cause->Body().until.date = CurrentGameDate();
      cause->Body().until.date.AddYears(1);
      cause->Body().against = CountryId(GetCountryId());
      cause->Body().permanent = 1;
      RouteNow(std::move(cause));
    }
    province.SetOwner(this);
    owner = this;
  }
  CCountry* previous = province.GetController();
  if (previous && previous != this) {
    NoteWarAction(*this, previous->GetCountryId(), false);
    if (GetCountryId() != kNativeCountry) {
      TellCountryOrOthers(previous->GetCountryId(), kProvinceOccupied, 0, province.GetName(), GetName());
    }
  }
  province.SetController(this);
  if (owner && owner != this && owner->capital == static_cast<i32>(body->value)) {
    for (u32 id : ProvinceIds(owner->ownedProvinces)) {
      if (!IsMapProvince(id) || GetProvince(id).IsKnownBy(GetCountryId())) continue;
      knownProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
      GetProvince(id).Discover(GetCountryId());
    }
  }
  if (IsHost()) {
    if (const auto sendOn = GetCountryHooks().sendPortFleetsOn) sendOn(body->value, GetCountryId());
    CountryRequests* requests = GetCountryRequests();
    if (requests && owner != this && province.city && province.city->GetManufactory() != 0) {
      requests->MaybeResetCityCounters(body->value, kOccupationCounterChance);
    }
  }
  TellAgents(agent_notice::kController, GetCountryId(), body->value);
  return kConsumed;
}

int CCountry::OnProvinceBattleWon(CQZEvent& event) {
  const CCombatResultHead* head = CombatHead(event);
  if (!head) return kConsumed;
  CProvince& province = GetProvince(head->province);
  const bool sea = !province.IsLand();
  const std::vector<u32> enemies = EnemiesOf(event, *head);
  for (u32 enemy : enemies) {
    if (IsHost() && LocalRoll() % 100 < 10 && sea && IsRealCountry(enemy)) StealExploration(enemy);
    TellEnemy(enemy, sea ? kNavalBattleLost : kLandBattleLost, province, *this);
    NoteWarAction(*this, enemy, head->flag != 0);
  }
  baseVictoryPoints.Add(kVictoryBattles, head->flag != 0 ? 4.0f : 0.5f);
  if (!enemies.empty()) {
    handlers::PlayIfLocal(*this, sea ? kSeaBattleWonSound : kLandBattleWonSound);
    TellVictory(*this, sea ? kNavalBattleWon : kLandBattleWon, kBattleWonOther, province, enemies.front());
  }
  return kConsumed;
}

int CCountry::OnProvinceSiegeWon(CQZEvent& event) {
  const CCombatResultHead* head = CombatHead(event);
  if (!head) return kConsumed;
  CProvince& province = GetProvince(head->province);
  const std::vector<u32> enemies = EnemiesOf(event, *head);
  if (!enemies.empty()) TellVictory(*this, kSiegeWon, kSiegeWonOther, province, enemies.front());
  for (u32 enemy : enemies) NoteWarAction(*this, enemy, true);
  const i32 size = province.city ? province.city->sizeLevel : 0;
  baseVictoryPoints.Add(kVictoryBattles, static_cast<f32>(size + 1));
  return kConsumed;
}

int CCountry::OnProvinceBattleLost(CQZEvent& event) {
  const auto* body = BodyOf<CTwoWordBody>(event);
  if (!body || !IsMapProvince(body->first)) return kConsumed;
  baseVictoryPoints.Add(kVictoryBattles, body->second != 0 ? -3.0f : -0.5f);
  handlers::PlayIfLocal(*this, GetProvince(body->first).IsLand() ? kLandBattleLostSound : kSeaBattleLostSound);
  return kConsumed;
}

int CCountry::OnProvinceSiegeLost(CQZEvent& event) {
  const auto* body = BodyOf<CSimpleBody>(event);
  if (!body || !IsMapProvince(body->value)) return kConsumed;
  baseVictoryPoints.Add(kVictoryBattles, -static_cast<f32>(GetProvince(body->value).GetFortLevel() + 1));
  return kConsumed;
}

}  // namespace qz

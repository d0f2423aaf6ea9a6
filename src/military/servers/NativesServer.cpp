#include "military/servers/NativesServer.h"

#include <cmath>
#include <memory>

#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/province/CentreOfTrade.h"
#include "country/requests/RequestBodies.h"
#include "country/state/GlobalState.h"
#include "country/rulers/Leader.h"
#include "military/servers/UnitServer.h"
#include "military/units/LandUnit.h"
#include "military/units/UnitEventBodies.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/SpriteSetOwner.h"

namespace qz {
namespace {

std::unique_ptr<CNativesServer>& CurrentNativesServer() {
  static std::unique_ptr<CNativesServer> server;
  return server;
}

constexpr i32 kBestRankStart = 9999;
constexpr u32 kFrance = 2;
constexpr u32 kSpain = 8;

i32 WholeOfArm(f32 value) { return value > 0.0f ? static_cast<i32>(std::ceil(value)) : 0; }

// Natives grow slowly in the Americas, faster in Africa and the north,
// fastest in the crowded lands of Asia.
i32 MonthlyGrowthOf(int typeClass) {
  if (typeClass <= 2) return 1;
  if (typeClass == 3 || typeClass == 4 || typeClass == 9) return 3;
  return 5;
}

u32 LeaderCountry(const CLeader& leader, const CUnit& unit) {
  return leader.GetOwner() ? leader.GetOwner()->GetCountryId() : unit.GetOwnerId();
}

u32 ProvinceOf(const CQZEvent& event) {
  const auto* body = BodyOf<CSimpleBody>(event);
  return body && IsMapProvince(body->value) ? body->value : 0;
}

// An event about the province to its owner, for every machine: routed at
// once, or queued due now.
void TellOwner(u32 type, u32 provinceId, bool atOnce) {
  const CCountry* owner = GetProvince(provinceId).GetOwner();
  if (!owner) return;
  auto event = std::make_unique<CPayloadEvent<CSimpleBody>>(type, CountryId(owner->GetCountryId()));
  event->Body().value = provinceId;
  if (atOnce) {
    RouteEventEverywhereNow(std::move(event));
  } else {
    PostEventEverywhereNow(std::move(event));
  }
}

}  // namespace

int ProvinceTypeClass(u32 provinceId) {
  if (!IsMapProvince(provinceId)) return 4;
  const CProvince& p = GetProvince(provinceId);
  switch (p.region) {
    case 1: return 2;
    case 2:
    case 3: return 1;
    case 4: return 0;
    case 13: return 9;
    case 14: return 5;
    case 15: return 6;
    case 16:
    case 17:
    case 19:
    case 23: return 8;
    case 18: return 7;
    case 21:
    case 22: return p.religion == 5 ? 4 : 3;
    default: return 4;
  }
}

void PostSetNatives(u32 provinceId, i32 count) {
  if (!IsHost() || !IsMapProvince(provinceId)) return;
  auto event = std::make_unique<CPayloadEvent<CSimpleBody>>(CQZVT_SET_NATIVES, ProvinceId(provinceId));
  event->Body().value = static_cast<u32>(count < 0 ? 0 : count);
  RouteEventEverywhereNow(std::move(event));
}

void DisbandIfFree(CUnit* unit) {
  if (!unit || unit->IsFighting() || !unit->GetOwner()) return;
  unit->GetOwner()->RequestDisbandUnit(*unit);
}

void MaybeResetCityCounters(u32 provinceId, i32 chance) {
  if (!IsHost() || !IsMapProvince(provinceId)) return;
  if (LocalRoll() % 100 < chance) TellOwner(CQZEVT_UNNAMED_123, provinceId, true);
}

// --- events -------------------------------------------------------------------------------

int CNativesServer::OnEvent(CQZEvent& event) {
  switch (event.GetType()) {
    case CQZEVT_TIMER_MONTH: MonthlyGrowth(); return 0;
    case CQZEVT_REQUEST_CONQUISTADOR_TEST:
      if (const u32 id = ProvinceOf(event)) ConquistadorTest(id);
      return 0;
    case CQZEVT_REQUEST_NATIVE_ATTACK:
      if (const u32 id = ProvinceOf(event)) NativeAttack(id);
      return 0;
    case CQZEVT_REQUEST_PERHAPS_NATIVE_ATTACK:
      if (const u32 id = ProvinceOf(event)) PerhapsAttack(id);
      return 0;
    case CQZEVT_PACIFY_NATIVE:
      if (const auto* body = BodyOf<CUnitIdBody>(event)) Pacify(body->unit);
      return 0;
    case CQZEVT_REQ_DESTROY_TPOST:
      if (const u32 id = ProvinceOf(event)) DestroyTradingPost(id);
      return 0;
    default: return 0;
  }
}

void CNativesServer::MonthlyGrowth() {
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.natives > 0 && p.natives < p.nativesMax) PostSetNatives(id, p.natives + MonthlyGrowthOf(ProvinceTypeClass(id)));
  }
}

void CNativesServer::ConquistadorTest(u32 provinceId) {
  CProvince& p = GetProvince(provinceId);
  if (p.conquistadorTested) return;
  i32 chance = 40 - LocalRoll() % 20;
  const CLeader* best = nullptr;
  const CUnit* bestUnit = nullptr;
  i32 bestRank = kBestRankStart;
  p.units->Each([&](CUnit* unit) {
    const CLeader* commander = unit ? unit->GetCommander() : nullptr;
    if (!commander || commander->category != leader_category::kConquistador || commander->rank >= bestRank) return;
    best = commander;
    bestUnit = unit;
    bestRank = commander->rank;
  });
  if (best) {
    chance += best->manoeuvre + best->GetShock() + best->GetFire();
    const u32 country = LeaderCountry(*best, *bestUnit);
    if (country == kFrance || country == kSpain) chance += 2;
  }
  if (p.region == 2 || p.region == 3 || p.region == 4) chance += 5;
  p.conquistadorTested = 1;
  PostSetNatives(provinceId, static_cast<i32>(chance * 0.01 * p.natives));
}

void CNativesServer::NativeAttack(u32 provinceId) {
  const CProvince& p = GetProvince(provinceId);
  const f64 s = p.natives * 100.0;
  if (!(s > 0.0)) return;
  u32 infantry = 0;
  u32 cavalry = 0;
  const int typeClass = ProvinceTypeClass(provinceId);
  if (typeClass == 4) {
    infantry = cavalry = static_cast<u32>(s * 0.5);
  } else if (typeClass >= 5 && typeClass <= 8) {
    infantry = static_cast<u32>(s * 0.8);
    cavalry = static_cast<u32>(s * 0.2);
  } else if (typeClass == 9) {
    infantry = static_cast<u32>(s * 0.75);
    cavalry = static_cast<u32>(s * 0.25);
  } else {
    infantry = static_cast<u32>(s);
  }
  PostSetNatives(provinceId, 0);
  const CObjectId army = NewObjectId();
  auto create = std::make_unique<CPayloadEvent<CArmyBody>>(CQZEVT_CREATE_ARMY, CountryId(kNativesCountry));
  CArmyBody& body = create->Body();
  body.province = provinceId;
  body.date.date = CurrentGameDate();
  body.army = army;
  body.construction = NewObjectId();
  body.infantry = infantry;
  body.cavalry = cavalry;
  PostEventEverywhereNow(std::move(create));
  auto pacify = std::make_unique<CUnitEvent<CUnitIdBody>>(CQZEVT_PACIFY_NATIVE, kId);
  pacify->Body().unit = army;
  CGameDate later = CurrentGameDate();
  later.AddDays(kPacifyAfterDays);
  PostEventAt(std::move(pacify), later);
}

i32 CNativesServer::AttackOdds(u32 provinceId) const {
  if (GlobalState().nativesAsleep || !IsMapProvince(provinceId)) return 0;
  const CProvince& p = GetProvince(provinceId);
  if (p.natives <= 0) return 0;
  // The province's "negotiation" figure is how readily its people take up arms.
  i32 a = 10 * p.negotiation;
  i32 men = 0;
  const CLeader* best = nullptr;
  const CUnit* bestUnit = nullptr;
  i32 bestRank = kBestRankStart;
  p.units->Each([&](CUnit* unit) {
    const CLandUnit* army = unit ? unit->AsLandUnit() : nullptr;
    const CLeader* commander = army ? army->GetCommander() : nullptr;
    if (!commander || commander->rank >= bestRank) return;
    best = commander;
    bestUnit = unit;
    bestRank = commander->rank;
    men += WholeOfArm(army->infantry) + WholeOfArm(army->cavalry) + WholeOfArm(army->artillery);
  });
  if (best) {
    a -= 10 * best->manoeuvre;
    const u32 country = LeaderCountry(*best, *bestUnit);
    if (country == kSpain) a += 20;
    if (country == kFrance) a -= 20;
    if (best->category == leader_category::kConquistador) a -= 30;
  }
  return static_cast<i32>(static_cast<f32>(men / 1000 - p.natives / 10 + a + 25) * p.ferocity);
}

bool CNativesServer::PerhapsAttack(u32 provinceId) {
  if (GlobalState().nativesAsleep || GetProvince(provinceId).natives <= 0) return false;
  const i32 odds = AttackOdds(provinceId);
  if (LocalRoll() % 100 >= odds) return false;
  NativeAttack(provinceId);
  return true;
}

void CNativesServer::Pacify(const CObjectId& unitId) {
  CUnit* unit = GetUnitById(unitId);
  if (unit && unit->GetOwnerId() == kNativesCountry) DisbandIfFree(unit);
}

void CNativesServer::DestroyTradingPost(u32 provinceId) {
  const CProvince& p = GetProvince(provinceId);
  if (!p.tradingPost) return;
  // A post whose centre of trade is gone counts as one away from its centre.
  if (p.cot && p.cot->GetProvinceId() == provinceId) return;
  TellOwner(CQZEVT_EXEC_DESTROY_TPOST, provinceId, false);
}

// --- the game's server --------------------------------------------------------------------

CNativesServer* NativesServer() { return CurrentNativesServer().get(); }

void CreateNativesServer() { CurrentNativesServer() = std::make_unique<CNativesServer>(); }

void DestroyNativesServer() { CurrentNativesServer().reset(); }

int OfferToNativesServer(CQZEvent& event) {
  CNativesServer* server = NativesServer();
  return server && IsHost() ? server->OnEvent(event) : 0;
}

}  // namespace qz

// Merchants: sent to a centre of trade, arriving, settling there or
// contesting a rival's place, and displaced; the stocks of colonists,
// merchants and diplomats used and granted.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "core/base/GameRand.h"
#include <string>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "core/time/GameDate.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/TechBase.h"
#include "country/handlers/HandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/province/CentreOfTrade.h"
#include "country/requests/RequestBodies.h"
#include "country/rulers/CountryReligion.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {

// The body of _CQZEVT_LOSE_TRADELEVEL_: the centre's province, the country
// that loses a merchant and the one that displaced it.
struct CLoseTradeLevelBody {
  CEventBody head;
  u32 province = 0;
  u8 unused24[20] = {};
  u32 loser = 0;
  u32 displacer = 0;
};
static_assert(sizeof(CLoseTradeLevelBody) == 52 && offsetof(CLoseTradeLevelBody, province) == 20 &&
              offsetof(CLoseTradeLevelBody, loser) == 44 && offsetof(CLoseTradeLevelBody, displacer) == 48);

// The contest's score of a rival j with merchants there (the first draw is
// the caller's, 0..9).
i32 MerchantRivalScore(const CCountry& self, const CCountry& j, f32 merchantsThere, i32 draw) {
  const u32 jid = j.GetCountryId();
  f64 s = draw + 10;
  if (self.IsAtWarWith(jid)) s += 20;
  if (j.major) s -= 10;
  if (j.IsMajor()) s -= 10;
  s += 3 * std::trunc(merchantsThere);
  if (j.relations && j.relations->RefusesTradeWith(self.GetCountryId())) s += 4;
  if (!self.relations || !self.relations->IsAlliedWith(jid)) s += 5;
  if (IsOtherFaith(self.religion.stateReligion, j.religion.stateReligion)) s += 3;
  s += 10 - j.GetMonarchAdm();
  s -= std::trunc(std::trunc(j.merchants) * j.merchants);
  // Efficiencies are kept in hundredths; the f32 noise of 0.6 must not
  // cost the rival a point.
  s -= std::round(20.0 * j.GetTradeEfficiency() * 1000.0) / 1000.0;
  return std::max(static_cast<i32>(std::trunc(s)), 1);
}

i32 MerchantDisplacementChance(const CCountry& self, const CCountry& rival) {
  const i32 d1 = static_cast<i32>(std::trunc(self.GetTradeEfficiency() - rival.GetTradeEfficiency())) + 1;
  const i32 d2 = static_cast<i32>(std::trunc(self.GetStability() - rival.GetStability())) + 10 * d1;
  return 5 * d2 + 3 * (self.GetMonarchAdm() - rival.GetMonarchAdm());
}

namespace {

constexpr u32 kExpenseMerchant = 7;
constexpr f32 kColonistLimit = 6.0f;
constexpr f32 kDiplomatLimit = 6.0f;
constexpr i32 kFullPresence = 6;
constexpr u32 kMsgMerchantSettled = 21;
constexpr u32 kMsgMerchantLost = 23;
constexpr u32 kMsgMerchantDisplaced = 24;
constexpr u32 kMsgMonopoly = 35;
constexpr u32 kMsgMonopolyOther = 36;
constexpr int kCentreAgents = 24;
constexpr f32 kMerchantPoints = 0.05f;

CCentreOfTrade* CentreAt(u32 provinceId) {
  if (!IsMapProvince(provinceId)) return nullptr;
  CCentreOfTrade* centre = GetProvince(provinceId).cot;
  return centre && centre->provinceId == provinceId ? centre : nullptr;
}

// The count an event carries, doubled in god mode: 1 for a merchant that
// arrives (2 in god mode), -1 for the execution that follows a contest that
// found no rival (-2 in god mode). Any other count carries nothing.
i32 MerchantCount(const CCountry& country, u32 rawCount) {
  const i32 count = static_cast<i32>(rawCount);
  if (count != 1 && count != -1) return 0;
  return country.godMode == 1 ? 2 * count : count;
}

// The passes of the placing loop: a lone -1 still makes one pass, a doubled
// one none.
i32 PlacingPasses(i32 count) {
  if (count == -1) return 1;
  return std::max(count, 0);
}

f32 ClampedStock(f32 value, f32 limit) { return std::clamp(value, 0.0f, limit); }

std::unique_ptr<CPayloadEvent<CMerchantBody>> MerchantEvent(u32 type, u32 countryId, u32 province, u32 count,
                                                            u8 success) {
  auto event = std::make_unique<CPayloadEvent<CMerchantBody>>(type, CountryId(countryId));
  event->Body().province = province;
  event->Body().count = count;
  event->Body().success = success;
  return event;
}

i32 WholeMerchants(const CCOTMerchant* record) { return record ? static_cast<i32>(std::trunc(record->level)) : 0; }

// The rival of a contest: a country with a full presence, else the best
// score; 0 for none.
u32 ChooseRival(const CCountry& self, const CCentreOfTrade& centre) {
  for (u32 id = kCountrySlotCount; id-- > 0;) {
    if (id != self.GetCountryId() && WholeMerchants(centre.Merchant(id)) == kFullPresence && GetCountry(id)) return id;
  }
  i32 best = -100;
  u32 rival = 0;
  for (u32 id = 0; id < kCountrySlotCount; ++id) {
    const CCOTMerchant* record = centre.Merchant(id);
    const CCountry* j = GetCountry(id);
    if (id == self.GetCountryId() || !record || record->level <= 0.0f || !j) continue;
    const i32 score = MerchantRivalScore(self, *j, record->level, Rand() % 10);
    if (score > best) {
      best = score;
      rival = id;
    }
  }
  return rival;
}

void PlaceMerchant(CCountry& self, CCentreOfTrade& centre, u32 provinceId) {
  handlers::TellIfLocalAt(self, kMsgMerchantSettled, provinceId);
  const u32 me = self.GetCountryId();
  std::unique_ptr<CCOTMerchant>& record = centre.merchants[me];
  if (!record) {
    record = std::make_unique<CCOTMerchant>();
    record->country = me;
    record->SetLevel(1.0f);
  } else if (record->level >= static_cast<f32>(kFullPresence)) {
    RouteNow(std::make_unique<CPlainEvent>(CQZEVT_GET_MERCHANT, CountryId(me)));
  } else {
    record->SetLevel(std::min(record->level + 1.0f, static_cast<f32>(kFullPresence)));
    if (record->level > 5.0f) {
      if (self.IsLocalPlayer()) {
        handlers::TellIfLocalAt(self, kMsgMonopoly, provinceId);
      } else if (CCountry* local = GetCountry(LocalPlayerCountryId())) {
        handlers::TellIfLocal(*local, kMsgMonopolyOther, self.GetName(), GetProvince(provinceId).GetName());
      }
    }
  }
  centre.SumMerchants();
  self.baseVictoryPoints.Add(kVpEconomy, kMerchantPoints);
  // The centre's owner learns where the merchants come from; every machine
  // runs this execution, so each tells its own copy.
  const CCountry* owner = GetProvince(provinceId).owner;
  if (self.capital > 0 && owner && !GetProvince(static_cast<u32>(self.capital)).IsKnownBy(owner->GetCountryId())) {
    auto discover = std::make_unique<CPayloadEvent<CSimpleBody>>(CQZEVT_DISCOVERPROVINCE, CountryId(owner->GetCountryId()));
    discover->Body().value = static_cast<u32>(self.capital);
    RouteNow(std::move(discover));
  }
}

// On the host: the merchant finds no room and contests a rival's place.
void ContestPlace(CCountry& self, const CCentreOfTrade& centre, u32 provinceId, u8 success) {
  const u32 rivalId = ChooseRival(self, centre);
  const CCountry* rival = GetCountry(rivalId);
  if (!rival) {
    if (success == 1) {
      PostEventEverywhereNow(
          MerchantEvent(CQZEVT_REQ_MERCHANT_SUCCESS, self.GetCountryId(), provinceId, static_cast<u32>(-1), 0));
    }
    return;
  }
  const i32 roll = RollOutcome(MerchantDisplacementChance(self, *rival));
  if (roll != 2 && roll != 3 && !IsTutorialGame()) return;
  auto lose = std::make_unique<CPayloadEvent<CLoseTradeLevelBody>>(CQZEVT_LOSE_TRADELEVEL, CountryId(rivalId));
  lose->Body().province = provinceId;
  lose->Body().loser = rivalId;
  lose->Body().displacer = self.GetCountryId();
  RouteEventEverywhereNow(std::move(lose));
}

}  // namespace

int CCountry::OnSendMerchant(CQZEvent& event) {
  const CMerchantBody* body = BodyOf<CMerchantBody>(event);
  if (!body) return kConsumed;
  CCentreOfTrade* centre = CentreAt(body->province);
  if (!centre) return kConsumed;
  std::unique_ptr<CCOTMerchant>& record = centre->merchants[countryId_];
  if (!record) {
    record = std::make_unique<CCOTMerchant>();
    record->country = countryId_;
  }
  auto arrival = std::make_unique<CMerchantArrival>();
  arrival->location = body->province;
  arrival->country = countryId_;
  arrival->success = body->success;
  arrival->date = body->arrival.date;
  record->arrivals.push_back(std::move(arrival));
  // Every machine takes the merchant and the price from the send the host
  // routed to all, and keeps the arrival's date as a loaded game does; the
  // host alone answers it.
  RouteNow(std::make_unique<CPlainEvent>(CQZEVT_USE_MERCHANT, CountryId(countryId_)));
  handlers::RouteMoneyNow(*this, CQZEVT_LOSEMONEY, handlers::WholeAmount(body->price), kExpenseMerchant);
  PostEventAt(MerchantEvent(CQZEVT_REQ_MERCHANT_SUCCESS, countryId_, body->province, body->count, body->success),
              body->arrival.date);
  RefreshWindows();
  return kConsumed;
}

int CCountry::OnRequestMerchantSuccess(CQZEvent& event) {
  if (!IsHost()) return kConsumed;
  const CMerchantBody* body = BodyOf<CMerchantBody>(event);
  const CCentreOfTrade* centre = body ? CentreAt(body->province) : nullptr;
  if (!centre) return kConsumed;
  u8 success = body->success;
  const CCOTMerchant* own = centre->Merchant(countryId_);
  if (own && own->level > 4.0f && !(technology && technology->HasTradeLevel(3))) success = 0;
  RouteEventEverywhereNow(MerchantEvent(CQZEVT_EXEC_MERCHANT_SUCCESS, countryId_, body->province, body->count, success));
  return kConsumed;
}

int CCountry::OnMerchantSuccess(CQZEvent& event) {
  const CMerchantBody* body = BodyOf<CMerchantBody>(event);
  CCentreOfTrade* centre = body ? CentreAt(body->province) : nullptr;
  if (!centre) return kConsumed;
  const i32 count = MerchantCount(*this, body->count);
  // Only an arriving merchant ends a journey: the execution after a contest
  // has none of its own, and must leave the next merchant's record alone.
  if (CCOTMerchant* own = centre->Merchant(countryId_); own && count > 0) own->PopArrival();
  const i32 n = PlacingPasses(count);
  for (i32 i = 0; i < n; ++i) {
    if (!IsMerchantBlocked(body->province) && body->success == 1) {
      PlaceMerchant(*this, *centre, body->province);
    } else if (IsHost()) {
      ContestPlace(*this, *centre, body->province, body->success);
    }
  }
  UpdateVictoryProgress(4);
  if (auto notify = GetProvinceServices().notifyAgents) notify(kCentreAgents, this, body->province);
  RefreshWindows();
  return kConsumed;
}

int CCountry::OnLoseTradeLevel(CQZEvent& event) {
  const CLoseTradeLevelBody* body = BodyOf<CLoseTradeLevelBody>(event);
  CCentreOfTrade* centre = body ? CentreAt(body->province) : nullptr;
  if (!centre) return kConsumed;
  std::unique_ptr<CCOTMerchant>& record = centre->merchants[countryId_];
  if (record) {
    record->SetLevel(record->level - 1.0f);
    const std::string left = std::to_string(WholeMerchants(record.get()));
    handlers::TellIfLocal(*this, kMsgMerchantLost, GetProvince(body->province).GetName(), left.c_str());
    if (const CCountry* displacer = GetCountry(body->displacer)) {
      handlers::TellIfLocal(*displacer, kMsgMerchantDisplaced, GetName(), GetProvince(body->province).GetName());
    }
    if (record->level < 1.0f) record.reset();
    ChangeRelation(body->displacer, -5.0f);
  }
  centre->SumMerchants();
  return kConsumed;
}

int CCountry::OnUseColonist(CQZEvent&) {
  colonists = ClampedStock(colonists - 1.0f, kColonistLimit);
  return kConsumed;
}

int CCountry::OnUseDiplomat(CQZEvent&) {
  diplomats = ClampedStock(diplomats - 1.0f, kDiplomatLimit);
  return kConsumed;
}

int CCountry::OnUseMerchant(CQZEvent&) {
  merchants = ClampedStock(merchants - 1.0f, GetMaxMerchants());
  return kConsumed;
}

int CCountry::OnGetColonist(CQZEvent&) {
  AddColonists(1.0f);
  return kConsumed;
}

int CCountry::OnGetMerchant(CQZEvent&) {
  AddMerchants(1.0f);
  return kConsumed;
}

int CCountry::OnGetDiplomat(CQZEvent&) {
  AddDiplomats(1.0f);
  return kConsumed;
}

}  // namespace qz

#include "country/handlers/HandlerSupport.h"

#include <cmath>
#include <memory>

#include "core/events/EventClasses.h"
#include "core/events/Router.h"
#include "core/objects/IdSpace.h"
#include "core/objects/ObjectId.h"
#include "country/economy/EconomyHooks.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/province/MapModes.h"
#include "country/requests/RequestBodies.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::handlers {

f32 WholeAmount(f32 price) { return std::isfinite(price) ? std::trunc(price) : 0.0f; }

void RouteMoneyNow(const CCountry& country, u32 type, f32 amount, u32 category) {
  auto event = std::make_unique<CPayloadEvent<CMoneyBody>>(type, CountryId(country.GetCountryId()));
  event->Body().amount = amount;
  event->Body().category = category;
  RouteNow(std::move(event));
}

void RecomputeEveryCountry() {
  for (u32 id = 0; id < kCountrySlotCount; ++id) {
    if (CCountry* country = GetCountry(id)) country->RecomputeProvinceStatistics();
  }
}

void UpdateEveryExile() {
  const auto update = GetCountryHooks().updateExiled;
  if (!update) return;
  for (u32 id = 0; id < kCountrySlotCount; ++id) {
    if (const CCountry* country = GetCountry(id)) update(country->units);
  }
}

void RecolourMap() { RecolorCurrentMode(); }

void PlayIfLocal(const CCountry& country, i32 effect) {
  const auto play = GetCountryHooks().playEffect;
  if (play && country.IsLocalPlayer()) play(effect);
}

void TellIfLocal(const CCountry& country, u32 type, const char* first, const char* second) {
  const auto post = GetEconomyHooks().postGameMessage;
  if (post && country.IsLocalPlayer()) post(type, 0, country.GetCountryId(), first, second);
}

i32 CapitalToGoTo(const CCountry& country) {
  return IsMapProvince(static_cast<u32>(country.capital)) ? country.capital : -1;
}

void TellIfLocalAt(const CCountry& country, u32 type, u32 provinceId) {
  const auto post = GetEconomyHooks().postProvinceMessage;
  if (!post || !country.IsLocalPlayer() || !IsMapProvince(provinceId)) return;
  post(type, country.GetCountryId(), GetProvince(provinceId).GetName(), provinceId);
}

}  // namespace qz::handlers

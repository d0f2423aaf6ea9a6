#include "country/object/CountryInstaller.h"

#include "core/events/Router.h"
#include "core/keywords/CountryTags.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdSpace.h"
#include "country/economy/Loan.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryList.h"
#include "country/object/CountryTable.h"
#include "country/object/KnownProvinceMarks.h"
#include "country/object/TagTable.h"
#include "country/object/VictoryPoints.h"
#include "country/province/CountrySettlements.h"
#include "country/province/ProvinceControl.h"
#include "country/state/GlobalState.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/ProvinceServices.h"

namespace qz {
namespace {

CIdHolder* CountryHolder(u32 countryId) {
  CCountry* country = GetCountry(countryId);
  return country ? &country->IdHolder() : nullptr;
}

int OfferToCountries(CQZEvent& event) {
  CCountryList* list = CountryList();
  return list ? list->OfferEvent(event) : kNotConsumed;
}

CNamedObject* LocalPlayerCountry() { return GetCountry(LocalPlayerCountryId()); }

u32 IdOfCountry(const CCountry* country) { return country ? country->GetCountryId() : 0; }

int StateReligionOf(const CCountry* country) {
  return country ? static_cast<int>(country->religion.stateReligion) : static_cast<int>(kPagan);
}

void AddKnownProvince(CCountry* country, u32 provinceId) {
  if (country) AddKnownProvinceOnce(*country, provinceId);
}

}  // namespace

void InstallCountryArea() {
  CountryTagHooks& tags = GetCountryTagHooks();
  tags.tagToCountryId = &TagToCountryId;
  tags.countryIdToTag = &CountryIdToTag;

  GetIdSpaceHooks().country = &CountryHolder;
  GetCountryHooks().loanLender = &LoanLenderCountry;

  RouterHooks& router = GetRouterHooks();
  router.countryList = &OfferToCountries;
  router.localPlayerCountry = &LocalPlayerCountry;

  GetMapViewHooks().localPlayerCountry = &LocalPlayerCountryId;

  ProvinceServices& provinces = GetProvinceServices();
  provinces.countryId = &IdOfCountry;
  provinces.stateReligion = &StateReligionOf;
  provinces.countryAt = &GetCountry;
  provinces.localPlayerId = &LocalPlayerCountryId;
  provinces.addKnownProvince = &AddKnownProvince;
  provinces.updateGoodsProduction = [](CCountry* country) { country->RecountGoodsProduction(); };
  provinces.goodsProduction = [](const CCountry* country, int goods) {
    return goods >= 0 && goods < static_cast<int>(country->goodsProduction.size())
               ? static_cast<double>(country->goodsProduction[static_cast<std::size_t>(goods)])
               : 0.0;
  };
  provinces.addEconomicVictoryPoints = [](CCountry* country, double points) {
    country->baseVictoryPoints.Add(kVpEconomy, static_cast<f32>(points));
  };

  InstallGlobalState();
  InstallProvinceRules();
  InstallMecenatHooks();
  InstallCountrySettlements();
  InstallProvinceWork();
}

}  // namespace qz

#pragma once
// The province economy: what a province yields in taxes, production,
// manufactory and trade income, manpower and population growth, what it is
// worth to the computer players and the capital choice, how exposed its
// frontier is, and its monthly work (native attacks, paying merchants and
// production). Everything is computed on demand from the province, its
// settlement, its goods and its owner; only frontierExposure, the merchants'
// yearly income, the goods tallies and the money paid are stored.
//
// The texts are the province window's lines, formatted from the text
// database's keys; the caller keeps the returned text.
#include <string>

#include "core/Types.h"

namespace qz {

class CCountry;
class CProvince;

f32 GetTaxIncome(const CProvince& province);         // yearly
f32 GetProductionIncome(const CProvince& province);  // monthly
f32 GetManufactoryIncome(const CProvince& province);
f32 GetExportIncome(const CProvince& province);
f32 GetHarbourIncome(const CProvince& province, const CCountry* country);
f32 GetTotalIncome(const CProvince& province);  // yearly
f32 GetTradeValue(const CProvince& province);   // monthly, shared by the merchants
// Monthly income of country i's merchants from the province; adds to the
// country's goods tally (so: not a pure query).
f32 GetMerchantIncome(const CProvince& province, u32 countryIndex);
f32 GetManpower(const CProvince& province);
f32 GetPopulationGrowth(const CProvince& province);
// Empty without owner or city.
std::string BuildPopulationGrowthText(const CProvince& province);
f32 GetProvinceValue(const CProvince& province);
// The exposure as the province stands now; ComputeFrontierExposure stores
// it, each month and at the start.
i32 FrontierExposureOf(const CProvince& province);
void ComputeFrontierExposure(CProvince& province);
// The monthly work of _CQZEVT_TIMER_MONTH_.
void ProvinceMonthlyUpdate(CProvince& province);

std::string BuildIncomeText(const CProvince& province);
std::string BuildDelayedIncomeText(const CProvince& province);
std::string BuildTradeShareText(const CProvince& province);
std::string GetTradeShareRolloverText();

// The location term of the population growth (never below -14).
f32 PopulationLocationTerm(const CProvince& province);

}  // namespace qz

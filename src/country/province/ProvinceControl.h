#pragma once
// What the province's control changes and events offer the rest of the
// country area: the blockade refresh of a country whose wars changed, and
// the installation of the province's event handler and of the economy's
// answers to the country (ProvinceServices, CountryHooks).
namespace qz {

class CCountry;
class CProvince;

// The city's works under way in the province (a fortress raised, an
// improvement, a manufactory) finish for the country that now holds it: a
// builder annexed in the meantime would never hear of them, and a game saved
// and loaded dates them anew for the city's owner, so the game going on
// must too.
void ReaddressCityWork(const CProvince& province, const CCountry& from, const CCountry& to);

// UpdateBlockade of every province the country controls.
void RefreshBlockades(CCountry& country);

// The province event handler, the territories' owner-change follow-up and
// the province measures the country reads.
void InstallProvinceWork();

}  // namespace qz

#include "country/object/VictoryPoints.h"

#include <algorithm>
#include <array>

#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "country/blocks/FloatSlots.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr std::array<const char*, kVictoryCategoryCount> kCategoryKeys = {
    "BVPECO", "BVPPEACE", "BVPBATTLE", "BVPDIP", "BVPEST", "BVPDISC", "BVPMISS"};

// The seven world-first measures of a country.
std::array<i32, 7> Measures(const CCountry& country) {
  const auto& units = country.unitCounts;
  return {country.citiesWithFirstManufactory + country.citiesWithSecondManufactoryOnly,
          units[kWarships] + units[kGalleys] + units[kTransports],
          units[kInfantry] + units[kCavalry] + 100 * units[kArtillery],
          country.technology->GetLevel(kLandTech),
          country.technology->GetLevel(kNavalTech),
          country.technology->GetLevel(kInfraTech),
          country.technology->GetLevel(kTradeTech)};
}

bool IsAtWar(CCountry& country) {
  for (u32 id = 0; id < kCountrySlots; ++id) {
    const CRelation* relation = country.relations->At(id);
    if (relation && relation->atWar) return true;
  }
  return false;
}

i32 ProvincesHeldByRebels(const CCountry& country) {
  i32 held = 0;
  for (CListCell* cell = country.ownedProvinces.GetFirst(); cell; cell = cell->next) {
    const i32 id = ListValueToInt(cell->value);
    if (id < 1 || id > static_cast<i32>(kLastMapProvince)) continue;
    const CCountry* controller = GetProvince(static_cast<u32>(id)).GetController();
    if (controller && controller->GetCountryId() == kRebelCountry) ++held;
  }
  return held;
}

}  // namespace

const char* CategoryKey(u32 category) {
  return category < kCategoryKeys.size() ? kCategoryKeys[category] : nullptr;
}

const char* CategoryName(u32 category) {
  const char* key = CategoryKey(category);
  return TextDB().GetText(key ? key : "NONE");
}

bool CVictoryPoints::Counting() const {
  const CSettingsFile* settings = SettingsFile();
  return settings && settings->Word(kWordBaseVictoryPoints) != 0;
}

void CVictoryPoints::Add(u32 category, f32 delta) {
  if (category >= totals_.size() || !Counting()) return;
  totals_[category] += delta;
  if (country_) country_->victoryPointTotal += delta;
}

void CVictoryPoints::MonthlyUpdate() {
  if (!country_ || !Counting()) return;
  CCountry& country = *country_;
  Add(kVpEconomy, static_cast<f32>(country.GetStability() * 0.013888));
  // A tenth off per province, one at a time: the totals are floats, and a
  // single product rounds otherwise than the sum of its steps.
  for (i32 held = ProvincesHeldByRebels(country); held > 0; --held) Add(kVpEconomy, -0.1f);
  if (!IsAtWar(country)) Add(kVpDiplomacy, 0.09166667f);

  std::array<i32, 7> best{};
  for (u32 id = 1; id < kCountrySlots; ++id) {
    if (const CCountry* other = GetCountry(id)) {
      const std::array<i32, 7> theirs = Measures(*other);
      for (std::size_t i = 0; i < best.size(); ++i) best[i] = std::max(best[i], theirs[i]);
    }
  }
  const std::array<i32, 7> mine = Measures(country);
  for (std::size_t i = 0; i < mine.size(); ++i) {
    if (mine[i] > 0 && mine[i] >= best[i]) Add(kVpEconomy, 0.041666f);
  }
}

int CVictoryPoints::Read(CStatementReader& reader) {
  return ReadFloatSlots(reader, totals_, "Too many values for basevp", "basevp: Unexpected field");
}

CValueNode* CVictoryPoints::Write() const {
  auto* list = new CListNode;
  for (f32 total : totals_) list->Add(new CFloatNode(total));
  return list;
}

}  // namespace qz

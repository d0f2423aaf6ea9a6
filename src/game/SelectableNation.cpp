#include "game/SelectableNation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/NumberText.h"
#include "core/files/TextFormat.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/PtrList.h"
#include "country/object/CountryTable.h"
#include "game/ScenarioInfo.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// The texts of the game's fixed buffers: longer ones are cut.
constexpr std::size_t kTextSize = 8192;
// A city below this many people is a colony in the header's counts.
constexpr float kColonyPopulation = 5000.0f;

void ReadText(CStatementReader& reader, std::string& field) {
  if (reader.ValueQuoted()) field.assign(reader.Value().text, 0, kTextSize - 1);
}

void ReadNumber(CStatementReader& reader, i32& field) {
  if (reader.ValueId() == tok::kNumber) field = TextToInt(reader.Value().text);
}

float CityPopulation(const CProvince& province) {
  const auto hook = GetProvinceServices().cityPopulation;
  return hook ? hook(province.city) : 0.0f;
}

struct SettlementCounts {
  i32 cities = 0;
  i32 colonies = 0;
  i32 tradingPosts = 0;
};

SettlementCounts CountSettlements(CCountry& country) {
  SettlementCounts counts;
  for (CListCell* cell = country.ownedProvinces.GetFirst(); cell != nullptr; cell = cell->next) {
    const CProvince& province = GetProvince(static_cast<u32>(ListValueToInt(cell->value)));
    if (province.GetOwner() == nullptr) continue;
    if (province.city != nullptr) {
      ++counts.cities;
      if (CityPopulation(province) < kColonyPopulation) ++counts.colonies;
    }
    if (province.tradingPost != nullptr) ++counts.tradingPosts;
  }
  return counts;
}

// The treasury in whole ducats, cut toward zero; a treasury beyond what the
// written number holds gives its nearest end.
i32 WholeGold(f32 treasury) {
  if (std::isnan(treasury)) return 0;
  const f64 whole = std::trunc(static_cast<f64>(treasury));
  return static_cast<i32>(std::clamp(whole, static_cast<f64>(std::numeric_limits<i32>::min()),
                                     static_cast<f64>(std::numeric_limits<i32>::max())));
}

void AddText(CListNode& list, u32 key, const std::string& text) {
  list.Add(new CValuePair(key, new CStringNode(text)));
}

void AddNumber(CListNode& list, u32 key, i32 number) { list.Add(new CValuePair(key, new CIntegerNode(number))); }

}  // namespace

CSelectableNation::CSelectableNation(u32 countryId) { SetIdentity(countryId); }

CSelectableNation::~CSelectableNation() = default;

int CSelectableNation::Read(CStatementReader& reader) {
  conditionCount = 0;
  conditions.fill(0);
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next != 1) return next;
    switch (reader.KeyId()) {
      case kw::desc:
      case kw::scenariotactics: ReadText(reader, description); break;
      case kw::countrytactics: ReadText(reader, countryTactics); break;
      case kw::missiontactics: ReadText(reader, missionTactics); break;
      case kw::missioncountry: ReadText(reader, missionCountry); break;
      case kw::picture: ReadText(reader, picture); break;
      case kw::playername: ReadText(reader, playerName); break;
      case kw::vpcondition:
        // Room for seven; an eighth is dropped rather than written past them.
        if (reader.ValueId() == tok::kNumber && conditionCount < kMaxConditions) {
          conditions[conditionCount++] = TextToInt(reader.Value().text);
        }
        break;
      case kw::missiontype:
        if (reader.ValueId() == tok::kNumber) missionType = TextToInt(reader.Value().text) - 1;
        break;
      case kw::numcities: ReadNumber(reader, cities); break;
      case kw::numcolonies: ReadNumber(reader, colonies); break;
      case kw::numtradingposts: ReadNumber(reader, tradingPosts); break;
      case kw::numgold: ReadNumber(reader, gold); break;
      case kw::countrydifficulty: difficulty = TextToInt(reader.Value().text); break;
      case kw::countryeconomy: economy = TextToInt(reader.Value().text); break;
      case kw::countrymilitary: military = TextToInt(reader.Value().text); break;
      case kw::countrydiplomacy: diplomacy = TextToInt(reader.Value().text); break;
      default:
        reader.Error("Selectable Nation : Unexpected field");
        return -2;
    }
    if (reader.SkipValue() != 0) return -1;
  }
}

CListNode* CSelectableNation::Write() const {
  auto* list = new CListNode;
  AddText(*list, kw::desc, description);
  AddText(*list, kw::picture, picture);
  AddText(*list, kw::countrytactics, countryTactics);
  AddText(*list, kw::missioncountry, missionCountry);
  AddText(*list, kw::missiontactics, missionTactics);
  const u32 id = GetCountryId();
  if (const auto hook = GetScenarioInfoHooks().networkPlayerName) {
    const std::string player = hook(id);
    if (!player.empty()) AddText(*list, kw::playername, std::string(GetName()) + " : " + player);
  }
  AddNumber(*list, kw::countrydifficulty, difficulty);
  AddNumber(*list, kw::countryeconomy, economy);
  AddNumber(*list, kw::countrymilitary, military);
  AddNumber(*list, kw::countrydiplomacy, diplomacy);
  AddNumber(*list, kw::missiontype, missionType + 1);
  if (CCountry* country = GetCountry(id)) {
    const SettlementCounts counts = CountSettlements(*country);
    AddNumber(*list, kw::numcities, counts.cities);
    AddNumber(*list, kw::numcolonies, counts.colonies);
    AddNumber(*list, kw::numtradingposts, counts.tradingPosts);
    AddNumber(*list, kw::numgold, WholeGold(country->treasury));
  }
  return list;
}

}  // namespace qz

#include "country/diplomacy/War.h"

#include <algorithm>
#include <limits>

#include "core/base/NumberText.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"
#include "core/objects/ObjectIdText.h"
#include "core/time/GameDateText.h"
#include "country/diplomacy/DiplomacyText.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr f32 kFullCityPopulation = 700.0f;

bool HasFullCity(const CProvince& province) {
  return province.city && GetProvinceServices().cityPopulation &&
         GetProvinceServices().cityPopulation(province.city) >= kFullCityPopulation;
}

// A controlled province with a city of 700 people or more.
bool HasFullCityLeft(const CCountry& country) {
  for (CListCell* cell = country.controlledProvinces.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    const u32 id = static_cast<u32>(ListValueToInt(cell->value));
    if (IsMapProvince(id) && HasFullCity(GetProvince(id))) return true;
  }
  return false;
}

bool ControlsCapitalOf(const CCountry& holder, const CCountry& victim) {
  return IsMapProvince(static_cast<u32>(victim.capital)) &&
         GetProvince(static_cast<u32>(victim.capital)).GetController() == &holder;
}

// Full cities that `holder` controls and `owner` owns.
i32 FullCitiesHeld(const CCountry& holder, const CCountry& owner) {
  i32 n = 0;
  for (CListCell* cell = holder.controlledProvinces.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    const u32 id = static_cast<u32>(ListValueToInt(cell->value));
    if (!IsMapProvince(id)) continue;
    const CProvince& province = GetProvince(id);
    if (province.GetOwner() == &owner && province.GetController() == &holder && HasFullCity(province)) ++n;
  }
  return n;
}

// A quoted tag in the key; 0 for any other key.
u32 KeyTag(const CStatementReader& reader) {
  return reader.KeyId() == tok::kString ? TagToCountryId(reader.Key().text) : 0;
}

}  // namespace

// --- score tables ----------------------------------------------------------------

i64 CWarScoreRecord::Sum() const {
  i64 sum = 0;
  for (i32 s : scores) sum += s;
  return sum;
}

int CWarScoreRecord::Read(CStatementReader& reader) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) return 0;
    if (next != 1) return -2;
    const u32 id = KeyTag(reader);
    if (id == 0) {
      reader.Error("illegal tag");
      reader.SkipValue();
      return -2;
    }
    i32 score = 0;
    if (ValueAsInt(reader, score)) scores[id] = score;
    reader.SkipValue();
  }
}

CListNode* CWarScoreRecord::Write() const {
  auto* list = new CListNode;
  for (u32 id = 0; id < scores.size(); ++id)
    if (scores[id] != 0) list->Add(new CValuePair(new CStringNode(CountryIdToTag(id)), new CIntegerNode(scores[id])));
  return list;
}

int CWarSide::Read(CStatementReader& reader) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) return 0;
    if (next != 1) return -2;
    if (reader.KeyId() != tok::kString || !reader.ValueIsBlock()) {
      reader.SkipValue();
      continue;
    }
    const u32 id = KeyTag(reader);
    if (id == 0) {
      reader.Error("illegal tag");
      reader.SkipValue();
      return -2;
    }
    if (records[id].Read(reader) != 0) return -2;
  }
}

CListNode* CWarSide::Write() const {
  auto* list = new CListNode;
  if (!side) return list;
  for (u32 id : side->members)
    if (id < records.size()) list->Add(new CValuePair(new CStringNode(CountryIdToTag(id)), records[id].Write()));
  return list;
}

// --- the war ------------------------------------------------------------------

CWar::CWar() = default;
CWar::~CWar() = default;

void CWar::SetSide(bool attacker, std::unique_ptr<CAlliance> side) {
  (attacker ? attackerScores : defenderScores).side = side.get();
  (attacker ? attackers : defenders) = std::move(side);
}

namespace {

i32 TableScore(const CWarSide& table, const CAlliance* opposing, u32 own, u32 enemy) {
  if (own >= 99 || enemy >= 99) return 0;
  if (own != 0 && enemy != 0) return table.records[own].scores[enemy];
  const i64 opponents = opposing ? static_cast<i64>(opposing->members.size()) : 0;
  // Against an empty side there is nothing to average.
  const auto average = [&](u32 id) { return opponents > 0 ? table.records[id].Sum() / opponents : 0; };
  // Scores read from a file may be any number: the sums are taken wide and
  // the answer held within the integer it is given as.
  const auto held = [](i64 value) {
    return static_cast<i32>(std::clamp<i64>(value, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
  };
  if (own != 0) return held(average(own));
  i64 sum = 0;
  for (u32 id = 0; id < table.records.size(); ++id) sum += average(id);
  return held(sum);
}

}  // namespace

i32 CWar::GetAttackerScore(u32 a, u32 d) const { return TableScore(attackerScores, defenders.get(), a, d); }

i32 CWar::GetDefenderScore(u32 a, u32 d) const { return TableScore(defenderScores, attackers.get(), d, a); }

CWarScoreRecord* CWar::GetParticipantRecord(u32 countryId) {
  if (countryId >= 99) return nullptr;
  return IsAttacker(countryId) ? &attackerScores.records[countryId] : &defenderScores.records[countryId];
}

i32 CWar::GetWarScore(u32 viewer, u32 p, u32 q) const {
  const bool viewerAttacks = IsAttacker(viewer);
  u32 a = viewerAttacks ? p : q;
  u32 d = viewerAttacks ? q : p;
  i32 s = std::clamp(GetAttackerScore(a, d) / 2 - GetDefenderScore(a, d) / 2, -3, 3);
  i32 limit = 6;
  if (a == 0 && attackers && attackers->members.size() == 1) a = attackers->members.front();
  if (d == 0 && defenders && defenders->members.size() == 1) d = defenders->members.front();
  const CCountry* attacker = a ? GetCountry(a) : nullptr;
  const CCountry* defender = d ? GetCountry(d) : nullptr;
  if (attacker && defender) {
    const bool defenderHasCity = HasFullCityLeft(*defender);
    const bool attackerHasCity = HasFullCityLeft(*attacker);
    if (ControlsCapitalOf(*attacker, *defender)) s = defenderHasCity ? s + 3 : kMaxWarScore;
    if (ControlsCapitalOf(*defender, *attacker)) s = attackerHasCity ? s - 3 : -kMaxWarScore;
    s -= FullCitiesHeld(*defender, *attacker);
    s += FullCitiesHeld(*attacker, *defender);
    if (!defenderHasCity || !attackerHasCity) limit = kMaxWarScore;
  }
  s = std::clamp(s, -limit, limit);
  return viewerAttacks ? s : -s;
}

// --- text ------------------------------------------------------------------------

int CWar::ReadSide(CStatementReader& reader, bool attacker) {
  auto side = std::make_unique<CAlliance>();
  side->Init();
  const int read = side->Read(reader);
  SetSide(attacker, std::move(side));
  return read;
}

int CWar::Read(CStatementReader& reader) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == -1) return -2;
    if (next == 0) break;
    const u32 key = reader.KeyId();
    const bool block = key == kw::date || key == kw::enddate || key == kw::attackers || key == kw::defenders ||
                       key == kw::attackerscore || key == kw::defenderscore || key == kw::id;
    if (!block) {
      reader.Error("WAR : Unexpected field");
      reader.SkipValue();
      return -2;
    }
    if (!reader.ValueIsBlock()) {
      reader.Error("no left curly");
      continue;
    }
    int read = 0;
    switch (key) {
      case kw::date: read = ReadGameDate(reader, start); break;
      case kw::enddate: read = ReadGameDate(reader, end); break;
      case kw::attackers: read = ReadSide(reader, true); break;
      case kw::defenders: read = ReadSide(reader, false); break;
      case kw::attackerscore: read = attackerScores.Read(reader); break;
      case kw::defenderscore: read = defenderScores.Read(reader); break;
      default: {
        CObjectId id = GetId();
        read = ReadObjectId(reader, id);
        if (read == 0) idHolder_.SetId(id);
      }
    }
    if (read != 0) return -2;
  }
  if (GetId().IsNull()) idHolder_.SetId({kDiplomacyIdKind, NewSharedObjectId().id});
  if (!HasBothSides()) reader.Error("War specified without both attacker and defender ");
  return 0;
}

CListNode* CWar::Write() const {
  auto* list = new CListNode;
  list->Add(new CValuePair(kw::id, ObjectIdToValueNode(GetId())));
  list->Add(new CValuePair(kw::date, WriteGameDate(start)));
  list->Add(new CValuePair(kw::enddate, WriteGameDate(end)));
  list->Add(new CValuePair(kw::defenderscore, defenderScores.Write()));
  list->Add(new CValuePair(kw::attackerscore, attackerScores.Write()));
  if (attackers) list->Add(new CValuePair(kw::attackers, attackers->Write()));
  if (defenders) list->Add(new CValuePair(kw::defenders, defenders->Write()));
  return list;
}

}  // namespace qz

#include "country/object/KnownProvinceMarks.h"

#include <array>

#include "core/keywords/StatementReader.h"
#include "country/object/Country.h"
#include "country/object/ProvinceListMarks.h"
#include "country/object/TagTable.h"
#include "world/map/MapConstants.h"

namespace qz {
namespace {

// The country's marks, brought up to date; nullptr for an id without a slot.
CProvinceListMarks* MarksOf(const CCountry& country) {
  static std::array<CProvinceListMarks, kCountrySlots> kept;
  const u32 id = country.GetCountryId();
  if (id >= kept.size()) return nullptr;
  kept[id].Follow(country.knownProvinces);
  return &kept[id];
}

}  // namespace

bool KnowsProvince(const CCountry& country, u32 provinceId) {
  CProvinceListMarks* marks = provinceId < kProvinceCount ? MarksOf(country) : nullptr;
  if (!marks) return country.knownProvinces.Contains(IntToListValue(static_cast<i32>(provinceId)));
  return marks->Holds(provinceId);
}

void AddKnownProvinceOnce(CCountry& country, u32 provinceId) {
  CPtrList& list = country.knownProvinces;
  void* value = IntToListValue(static_cast<i32>(provinceId));
  CProvinceListMarks* marks = provinceId < kProvinceCount ? MarksOf(country) : nullptr;
  if (!marks) {
    if (!list.Contains(value)) list.AddTail(value);
    return;
  }
  if (marks->Holds(provinceId)) return;
  list.AddTail(value);
  marks->NoteAdded(list, provinceId);
}

}  // namespace qz

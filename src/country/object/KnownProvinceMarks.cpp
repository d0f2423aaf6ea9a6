#include "country/object/KnownProvinceMarks.h"

#include <array>
#include <bitset>
#include <cstdint>

#include "core/keywords/StatementReader.h"
#include "country/object/Country.h"
#include "country/object/TagTable.h"
#include "world/map/MapConstants.h"

namespace qz {
namespace {

struct KnownMarks {
  const CPtrList* list = nullptr;
  u64 stamp = 0;
  std::bitset<kProvinceCount> known;
};

// Values that are no province id are never asked for through the marks,
// so they are passed over.
void MarkKnown(const CPtrList& list, KnownMarks& marks) {
  marks.known.reset();
  for (const CListCell* cell = list.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    // A province id's value is the id itself (IntToListValue).
    const auto raw = reinterpret_cast<std::uintptr_t>(cell->value);
    if (raw < kProvinceCount) marks.known.set(static_cast<std::size_t>(raw));
  }
  marks.list = &list;
  marks.stamp = list.Stamp();
}

// The country's marks, brought up to date; nullptr for an id without a slot.
KnownMarks* MarksOf(const CCountry& country) {
  static std::array<KnownMarks, kCountrySlots> kept;
  const u32 id = country.GetCountryId();
  if (id >= kept.size()) return nullptr;
  KnownMarks& marks = kept[id];
  const CPtrList& list = country.knownProvinces;
  if (marks.list != &list || marks.stamp != list.Stamp()) MarkKnown(list, marks);
  return &marks;
}

}  // namespace

bool KnowsProvince(const CCountry& country, u32 provinceId) {
  KnownMarks* marks = provinceId < kProvinceCount ? MarksOf(country) : nullptr;
  if (!marks) return country.knownProvinces.Contains(IntToListValue(static_cast<i32>(provinceId)));
  return marks->known.test(provinceId);
}

void AddKnownProvinceOnce(CCountry& country, u32 provinceId) {
  CPtrList& list = country.knownProvinces;
  void* value = IntToListValue(static_cast<i32>(provinceId));
  KnownMarks* marks = provinceId < kProvinceCount ? MarksOf(country) : nullptr;
  if (!marks) {
    if (!list.Contains(value)) list.AddTail(value);
    return;
  }
  if (marks->known.test(provinceId)) return;
  list.AddTail(value);
  // The one change is known, so the marks follow it without a new walk.
  marks->known.set(provinceId);
  marks->stamp = list.Stamp();
}

}  // namespace qz

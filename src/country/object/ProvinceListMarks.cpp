#include "country/object/ProvinceListMarks.h"

#include "core/keywords/StatementReader.h"
#include "core/objects/PtrList.h"

namespace qz {

void CProvinceListMarks::Follow(const CPtrList& list) {
  if (list_ != &list || stamp_ != list.Stamp()) Refresh(list);
}

void CProvinceListMarks::Refresh(const CPtrList& list) {
  held_.reset();
  allProvinceIds_ = true;
  for (const CListCell* cell = list.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    // A province id's value is the id itself (IntToListValue).
    const i32 id = ListValueToInt(cell->value);
    if (id >= 0 && static_cast<u32>(id) < kProvinceCount && IntToListValue(id) == cell->value) {
      held_.set(static_cast<std::size_t>(id));
    } else {
      allProvinceIds_ = false;
    }
  }
  list_ = &list;
  stamp_ = list.Stamp();
}

void CProvinceListMarks::NoteAdded(const CPtrList& list, u32 provinceId) {
  if (provinceId < kProvinceCount) {
    held_.set(provinceId);
  } else {
    allProvinceIds_ = false;
  }
  list_ = &list;
  stamp_ = list.Stamp();
}

}  // namespace qz

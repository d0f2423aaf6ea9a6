#pragma once
// The province ids a country's province list holds, marked by id beside the
// list. Questions such as "does this country know or hold that province?"
// are asked far more often than the lists change, so the marks are kept
// until the list's stamp moves; they are derived from the list and never
// saved.
#include <bitset>

#include "core/Types.h"
#include "world/map/MapConstants.h"

namespace qz {

class CPtrList;

class CProvinceListMarks {
 public:
  // Brings the marks up to date with the list, walking it only when it is
  // another list or has changed since the marks were taken.
  void Follow(const CPtrList& list);
  // Takes the marks afresh from the list.
  void Refresh(const CPtrList& list);
  // The list's one change since the marks were taken was the province
  // added: the marks follow without a walk.
  void NoteAdded(const CPtrList& list, u32 provinceId);

  // Whether the list holds the province id in a cell not removed; ids
  // from kProvinceCount on are never marked.
  bool Holds(u32 provinceId) const { return provinceId < kProvinceCount && held_.test(provinceId); }
  // Whether every value of the list was a province id when the marks were
  // taken; where one was not, a question for that value needs the list.
  bool AllProvinceIds() const { return allProvinceIds_; }

 private:
  const CPtrList* list_ = nullptr;
  u64 stamp_ = 0;
  bool allProvinceIds_ = true;
  std::bitset<kProvinceCount> held_;
};

}  // namespace qz

#pragma once
// The world's three diplomatic lists (alliances, wars, peace offers), which
// the global game state owns, reads and writes, and the derived relation
// flags that every country's records keep from them.
#include <algorithm>
#include <vector>

#include "core/objects/PtrList.h"

namespace qz {

// The list of country ids holds the id.
inline bool ContainsId(const std::vector<u32>& ids, u32 id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

class CAlliance;
class CPeaceOffer;
class CWar;

struct CDiplomacyLists {
  COwningPtrList alliances;  // CAlliance
  COwningPtrList wars;       // CWar
  COwningPtrList peace;      // CPeaceOffer
};

CDiplomacyLists& DiplomacyLists();
// Deletes every alliance, war and offer.
void ClearDiplomacyLists();

template <class T, class F>
void EachInList(const COwningPtrList& list, F&& f) {
  for (CListCell* cell = list.GetFirst(); cell;) {
    CListCell* next = cell->next;
    if (!cell->removed) f(*static_cast<T*>(cell->value));
    cell = next;
  }
}

// Whether some live entry of the list answers the question; stops at the
// first.
template <class T, class F>
bool AnyInList(const COwningPtrList& list, F&& f) {
  for (const CListCell* cell = list.GetFirst(); cell; cell = cell->next) {
    if (!cell->removed && f(*static_cast<const T*>(cell->value))) return true;
  }
  return false;
}

// Clears and sets again the alliance, war-side, at-war and peace flags of
// every existing country's records. At-war is only ever set here.
void RecomputeRelationFlags();

}  // namespace qz

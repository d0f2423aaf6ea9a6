#pragma once
// The province block of scenarios and save games: what a game changes of a
// province that the province table gave it (base tax, religion, natives,
// flags, the loot and nationalism dates, constructions). The province
// records are the world's; the block is the game's, which knows whether the
// game is a fantasy one and reaches the scheduler for the end of a looting.
//
//   province = { id = 412 date = { ... } nationalism = { ... } looted = yes
//       winter = no storm = no whiteman = no natives = 0 income = 5
//       wilderness = 0 tax = 5 ferocity = 2.7 efficiency = 1.5
//       negotiation = 0 tolerance = 0 max = 0 religion = catholic
//       construction = { ... } }
#include "core/Types.h"

namespace qz {

class CListNode;
class CProvince;
class CStatementReader;

// After "id = N": the rest of the block up to its "}". 0; -2 after an
// unknown key (the rest of the block skipped); -1 when the file ends.
int ReadProvince(CProvince& province, CStatementReader& reader);
// A new block of the province; the caller owns it.
CListNode* WriteProvince(const CProvince& province);
// Whether a save game carries the province.
bool ProvinceNeedsSaving(const CProvince& province);

}  // namespace qz

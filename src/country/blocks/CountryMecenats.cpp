// The travelling colonists and traders of every country in the local
// player's country's list, and in the save game: a "mecenat" block read
// joins that list; the list is written in order.
#include "country/blocks/CountryMecenats.h"

#include <memory>
#include <utility>

#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/saves/SaveGameHooks.h"
#include "country/object/Country.h"
#include "country/object/CountryInstaller.h"
#include "country/object/CountryTable.h"
#include "world/rules/Mecenat.h"

namespace qz {
namespace {

CCountry* LocalCountry() { return GetCountry(LocalPlayerCountryId()); }

int ReadMecenat(CStatementReader& reader) {
  auto figure = std::make_unique<CMecenat>();
  const int result = figure->Read(reader);
  if (result != 0) return result;
  AddLocalFigure(std::move(figure));
  return 0;
}

int WriteMecenats(const SectionEmit& emit) {
  const CCountry* local = LocalCountry();
  if (!local) return 0;
  for (CListCell* cell = local->mecenats.GetFirst(); cell; cell = cell->next) {
    if (cell->removed || !cell->value) continue;
    if (const int result = emit(static_cast<const CMecenat*>(cell->value)->Write()); result != 0) return result;
  }
  return 0;
}

}  // namespace

CMecenat* AddLocalFigure(std::unique_ptr<CMecenat> figure) {
  CCountry* local = LocalCountry();
  if (!local || !figure) return nullptr;
  CMecenat* placed = figure.release();
  local->mecenats.AddTail(placed);
  placed->ShowOnMap();
  return placed;
}

bool RemoveLocalFigure(u32 owner, u32 provinceId) {
  CCountry* local = LocalCountry();
  if (!local) return false;
  for (CListCell* cell = local->mecenats.GetFirst(); cell; cell = cell->next) {
    if (cell->removed || !cell->value) continue;
    auto* figure = static_cast<CMecenat*>(static_cast<CNamedObject*>(cell->value));
    if (figure->owner != owner || figure->destination != provinceId) continue;
    local->mecenats.Remove(figure);
    delete figure;
    return true;
  }
  return false;
}

void InstallMecenatHooks() {
  SaveGameHooks& hooks = GetSaveGameHooks();
  hooks.readMecenat = &ReadMecenat;
  hooks.writeMecenats = &WriteMecenats;
}

}  // namespace qz

#include "platform/drawables/DrawList.h"

namespace qz {
namespace {

CDrawList* g_drawList = nullptr;

}  // namespace

CDrawList* GetDrawList() { return g_drawList; }
void SetDrawList(CDrawList* list) { g_drawList = list; }

CDrawList::~CDrawList() {
  CDrawList::RemoveAll();
  if (g_drawList == this) g_drawList = nullptr;
}

void CDrawList::RemoveAll() {
  for (CListCell* cell = first_; cell; cell = cell->next) delete static_cast<CDrawRecord*>(cell->value);
  CPtrList::RemoveAll();
}

void CDrawList::Add(CDrawable* object, i32 priority, u32 argument) {
  auto* record = new CDrawRecord{object, argument, priority};
  CListCell* before = first_;
  while (before && RecordOf(before)->priority < priority) before = before->next;
  if (!before) {
    AddTail(record);
    return;
  }
  auto* cell = new CListCell(record, before->previous, before);
  (before->previous ? before->previous->next : first_) = cell;
  before->previous = cell;
  ++count_;
  Restamp();
}

CListCell* CDrawList::FindRecord(const CDrawable* object, u32 argument) const {
  for (CListCell* cell = first_; cell; cell = cell->next) {
    const CDrawRecord* record = RecordOf(cell);
    if (!cell->removed && record->object == object && record->argument == argument) return cell;
  }
  return nullptr;
}

// While the list is walked a cell is only marked; its record is freed with it
// when the walk sweeps.
void CDrawList::DropCell(CListCell* cell) {
  if (IsBusy()) {
    cell->removed = 1;
    Restamp();
    return;
  }
  delete static_cast<CDrawRecord*>(cell->value);
  Unlink(cell);
}

void CDrawList::Sweep() {
  for (CListCell* cell = first_; cell;) {
    CListCell* next = cell->next;
    if (cell->removed) {
      delete static_cast<CDrawRecord*>(cell->value);
      Unlink(cell);
    }
    cell = next;
  }
}

bool CDrawList::Remove(CDrawable* object, u32 argument) {
  CListCell* cell = FindRecord(object, argument);
  if (!cell) return false;
  DropCell(cell);
  return true;
}

bool CDrawList::Remove(void* object) {
  for (CListCell* cell = first_; cell; cell = cell->next) {
    if (!cell->removed && RecordOf(cell)->object == object) {
      DropCell(cell);
      return true;
    }
  }
  return false;
}

bool CDrawList::RemoveAndDelete(CDrawable* object, u32 argument) {
  if (!Remove(object, argument)) return false;
  delete object;
  return true;
}

void CDrawList::RemoveAll(CDrawable* object) {
  for (CListCell* cell = first_; cell;) {
    CListCell* next = cell->next;
    if (!cell->removed && RecordOf(cell)->object == object) DropCell(cell);
    cell = next;
  }
}

void CDrawList::DrawAll() {
  const bool wasBusy = IsBusy();
  SetBusy(true);
  for (CListCell* cell = first_; cell; cell = cell->next) {
    if (cell->removed) continue;
    const CDrawRecord* record = RecordOf(cell);
    if (record->object) record->object->Draw(record->argument);
  }
  SetBusy(wasBusy);
  if (!wasBusy) Sweep();
}

int CDrawList::OfferEvent(CQZEvent& event) {
  const bool wasBusy = IsBusy();
  SetBusy(true);
  CDrawable* ending = nullptr;
  for (CListCell* cell = last_; cell; cell = cell->previous) {
    if (cell->removed) continue;
    const CDrawRecord* record = RecordOf(cell);
    if (record->argument != 0 || !record->object) continue;
    if (record->object->HandleEvent(event) == kRemoveAndDelete) {
      ending = record->object;
      break;
    }
  }
  SetBusy(wasBusy);
  if (!wasBusy) Sweep();
  if (!ending) return kNotConsumed;
  RemoveAndDelete(ending, 0);
  return kConsumed;
}

CDrawableGroup::~CDrawableGroup() = default;

int CDrawableGroup::Draw(u32 argument) {
  const bool wasBusy = IsBusy();
  SetBusy(true);
  for (CListCell* cell = first_; cell; cell = cell->next) {
    if (!cell->removed) static_cast<CDrawable*>(static_cast<CNamedObject*>(cell->value))->Draw(argument);
  }
  SetBusy(wasBusy);
  if (!wasBusy) PurgeRemoved();
  return 0;
}

void CDrawableGroup::DrawFrontMostFirst(u32 argument) {
  const bool wasBusy = IsBusy();
  SetBusy(true);
  for (CListCell* cell = last_; cell; cell = cell->previous) {
    if (!cell->removed) static_cast<CDrawable*>(static_cast<CNamedObject*>(cell->value))->Draw(argument);
  }
  SetBusy(wasBusy);
  if (!wasBusy) PurgeRemoved();
}

}  // namespace qz

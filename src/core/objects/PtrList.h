#pragma once
// CPtrList: a doubly linked list of pointers that never owns its values.
// While a walker holds the busy flag, RemoveAt only marks cells; the walker
// purges them when it is done, so a handler may remove members mid-walk.
// COwningPtrList owns and deletes its objects and can offer an event to them.
#include <functional>

#include "core/Types.h"

namespace qz {

class CNamedObject;
class CQZEvent;

struct CListCell {
  CListCell(void* v, CListCell* prev, CListCell* nxt) : value(v), previous(prev), next(nxt) {}
  void* value;
  CListCell* previous;
  CListCell* next;
  u8 removed = 0;
};

class CPtrList {
 public:
  CPtrList() = default;
  virtual ~CPtrList();
  CPtrList(const CPtrList&) = delete;
  CPtrList& operator=(const CPtrList&) = delete;

  virtual u32 GetCount() const { return count_; }
  virtual bool IsEmpty() const { return count_ == 0; }
  virtual bool Equals(const void* a, const void* b) const { return a == b; }
  virtual void RemoveAll();
  virtual void Clear() { RemoveAll(); }
  virtual bool Remove(void* value) { return RemoveAt(Find(value)); }
  virtual bool RemoveAt(CListCell* cell);
  virtual void ForEach(const std::function<void(void*)>& function);
  virtual bool Contains(const void* value) const { return Find(value) != nullptr; }
  virtual CListCell* Find(const void* value) const { return FindFrom(first_, value); }
  virtual CListCell* FindFrom(CListCell* cell, const void* value) const;

  CListCell* AddTail(void* value);
  CListCell* AddHead(void* value);
  // Moves the value's cell just before or after the anchor's; false (and
  // nothing moved) when either is missing or they are the same. The cell
  // is relinked, never freed, so a walker holding it goes on safely.
  bool MoveBefore(const void* value, const void* anchor);
  bool MoveAfter(const void* value, const void* anchor);

  CListCell* GetFirst() const { return first_; }
  CListCell* GetLast() const { return last_; }

  // A number that no other list, nor this one in another state, has had:
  // taken afresh at each change of the cells, so that what a walk of the
  // list worked out may be kept for as long as the stamp stays the same.
  u64 Stamp() const { return stamp_; }

  bool IsBusy() const { return busy_ != 0; }
  void SetBusy(bool busy) { busy_ = busy ? 1 : 0; }
  // Unlinks every cell that RemoveAt marked while the list was busy.
  void PurgeRemoved();

 protected:
  void Unlink(CListCell* cell);
  bool Move(const void* value, const void* anchor, bool after);
  void Detach(CListCell* cell);
  void LinkBefore(CListCell* cell, CListCell* at);
  void LinkAfter(CListCell* cell, CListCell* at);
  // Every change of the cells (links, marks, values) takes a new stamp.
  void Restamp() { stamp_ = NextStamp(); }
  static u64 NextStamp();

  CListCell* first_ = nullptr;
  CListCell* last_ = nullptr;
  u32 count_ = 0;
  u8 busy_ = 0;
  u64 stamp_ = NextStamp();
};

// Typed view of a CPtrList for callers that hold one kind of value.
template <class T>
class CTypedPtrList : public CPtrList {
 public:
  CListCell* AddTail(T* value) { return CPtrList::AddTail(value); }
  CListCell* AddHead(T* value) { return CPtrList::AddHead(value); }
  static T* ValueOf(const CListCell* cell) { return cell ? static_cast<T*>(cell->value) : nullptr; }

  template <class F>
  void Each(F&& f) const {
    for (CListCell* cell = first_; cell;) {
      CListCell* next = cell->next;
      if (!cell->removed) f(static_cast<T*>(cell->value));
      cell = next;
    }
  }
};

class COwningPtrList : public CPtrList {
 public:
  ~COwningPtrList() override;

  CListCell* AddTail(CNamedObject* object) { return CPtrList::AddTail(object); }
  CListCell* AddHead(CNamedObject* object) { return CPtrList::AddHead(object); }

  // Deletes every object and frees every cell.
  void DeleteAll();
  void RemoveAndDelete(CNamedObject* object);
  // Offers the event from the last member to the first; see the .cpp.
  virtual int OfferEvent(CQZEvent& event);
  // The same, passing over the members skip answers true for.
  int OfferEventExcept(CQZEvent& event, bool (*skip)(const CNamedObject* member));
};

}  // namespace qz

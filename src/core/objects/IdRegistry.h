#pragma once
// CIdRegistry: a hash table of 8,191 buckets from CObjectId to id holders.
// A later insert of an equal id shadows the earlier one; look-ups return the
// newest. Entries do not own the holders. A holder keeps its id while it is
// registered (it leaves before it takes another), so each entry keeps a copy
// of the id beside the holder: a look-up compares those without reaching
// into every holder of the bucket.
#include <functional>
#include <vector>

#include "core/objects/ObjectId.h"

namespace qz {

class CIdHolderBase;

class CIdRegistry {
 public:
  static constexpr u32 kBuckets = 8191;

  CIdRegistry();

  static u32 Bucket(u16 kind, u32 id) { return ((static_cast<u32>(kind) << 16) + id) % kBuckets; }

  void Insert(CIdHolderBase* holder);
  // Removes the newest entry with this id.
  bool Remove(u16 kind, u32 id);
  // Removes the entry of this very holder (under its current id), so that a
  // shadowed holder never leaves a dangling entry behind.
  bool Remove(const CIdHolderBase* holder);
  CIdHolderBase* Find(u16 kind, u32 id) const;
  void Clear();
  // Visits every entry, bucket by bucket.
  void ForEach(const std::function<void(const CIdHolderBase&)>& visit) const;

  u32 GetCount() const { return count_; }

 private:
  struct Entry {
    CObjectId id;
    CIdHolderBase* holder = nullptr;
  };
  // Each bucket keeps its entries oldest first; the newest is at the back.
  std::vector<std::vector<Entry>> buckets_;
  u32 count_ = 0;
};

}  // namespace qz

#include "core/objects/IdRegistry.h"

#include <algorithm>

#include "core/objects/IdHolders.h"

namespace qz {

CIdRegistry::CIdRegistry() : buckets_(kBuckets) {}

void CIdRegistry::Insert(CIdHolderBase* holder) {
  const CObjectId& id = holder->GetId();
  buckets_[Bucket(id.kind, id.id)].push_back({id, holder});
  ++count_;
}

CIdHolderBase* CIdRegistry::Find(u16 kind, u32 id) const {
  const auto& bucket = buckets_[Bucket(kind, id)];
  for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) {
    if (it->id.kind == kind && it->id.id == id) return it->holder;
  }
  return nullptr;
}

bool CIdRegistry::Remove(u16 kind, u32 id) {
  auto& bucket = buckets_[Bucket(kind, id)];
  for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) {
    if (it->id.kind == kind && it->id.id == id) {
      bucket.erase(std::next(it).base());
      --count_;
      return true;
    }
  }
  return false;
}

bool CIdRegistry::Remove(const CIdHolderBase* holder) {
  const CObjectId& id = holder->GetId();
  auto& bucket = buckets_[Bucket(id.kind, id.id)];
  auto it = std::find_if(bucket.begin(), bucket.end(), [&](const Entry& entry) { return entry.holder == holder; });
  if (it == bucket.end()) return false;
  bucket.erase(it);
  --count_;
  return true;
}

void CIdRegistry::Clear() {
  for (auto& bucket : buckets_) bucket.clear();
  count_ = 0;
}

void CIdRegistry::ForEach(const std::function<void(const CIdHolderBase&)>& visit) const {
  for (const auto& bucket : buckets_) {
    for (const Entry& entry : bucket) visit(*entry.holder);
  }
}

}  // namespace qz

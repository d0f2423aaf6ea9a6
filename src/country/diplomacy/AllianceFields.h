#pragma once
// The fields of an alliance that decide who is whose ally or overlord: its
// member ids, its type and its count of open offers. Every change to one of
// them, and every alliance made or deleted, moves AllianceChangeCount(), so
// that an answer drawn from the whole list of alliances (the vassalages a
// path search asks of every province it steps into) is worked out again
// only when something it rests on has changed.
#include <initializer_list>
#include <vector>

#include "core/Types.h"

namespace qz {

// Moves with each change to an alliance's members, type or open offers and
// with each alliance made, listed or deleted; never saved.
u64 AllianceChangeCount();
void CountAllianceChange();

// The member ids, the leader first. Reads are those of a const vector; the
// changes are the few the game makes, each one counted.
class CAllianceMembers {
 public:
  using const_iterator = std::vector<u32>::const_iterator;
  using value_type = u32;

  CAllianceMembers() = default;
  CAllianceMembers(std::initializer_list<u32> ids) : ids_(ids) {}
  CAllianceMembers(const CAllianceMembers& other) : ids_(other.ids_) {}
  CAllianceMembers& operator=(const CAllianceMembers& other) { return Assign(other.ids_); }
  CAllianceMembers& operator=(const std::vector<u32>& ids) { return Assign(ids); }
  CAllianceMembers& operator=(std::initializer_list<u32> ids) { return Assign(std::vector<u32>(ids)); }

  operator const std::vector<u32>&() const { return ids_; }
  const std::vector<u32>& Ids() const { return ids_; }
  const_iterator begin() const { return ids_.begin(); }
  const_iterator end() const { return ids_.end(); }
  const u32* data() const { return ids_.data(); }
  std::size_t size() const { return ids_.size(); }
  bool empty() const { return ids_.empty(); }
  u32 front() const { return ids_.front(); }
  u32 back() const { return ids_.back(); }
  u32 operator[](std::size_t i) const { return ids_[i]; }

  void push_back(u32 id);
  void insert(const_iterator at, u32 id);
  void erase(const_iterator at);
  // Takes every entry of the id out.
  void Remove(u32 id);
  void clear();

  friend bool operator==(const CAllianceMembers& a, const CAllianceMembers& b) { return a.ids_ == b.ids_; }
  friend bool operator==(const CAllianceMembers& a, const std::vector<u32>& b) { return a.ids_ == b; }

 private:
  CAllianceMembers& Assign(const std::vector<u32>& ids);

  std::vector<u32> ids_;
};

// A number field of an alliance read as the plain number; each write counted.
template <class T>
class CAllianceCounted {
 public:
  constexpr CAllianceCounted(T value = T{}) : value_(value) {}  // NOLINT: reads as the number it holds
  CAllianceCounted(const CAllianceCounted&) = default;
  CAllianceCounted& operator=(const CAllianceCounted& other) { return *this = other.value_; }
  CAllianceCounted& operator=(T value) {
    value_ = value;
    CountAllianceChange();
    return *this;
  }
  CAllianceCounted& operator++() { return *this = static_cast<T>(value_ + 1); }
  CAllianceCounted& operator--() { return *this = static_cast<T>(value_ - 1); }
  operator T() const { return value_; }  // NOLINT: reads as the number it holds

 private:
  T value_;
};

}  // namespace qz

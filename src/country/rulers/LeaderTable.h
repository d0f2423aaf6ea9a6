#pragma once
// LeaderTable: the historical leaders a country's "leadertable" block names,
// owned here and registered with the leader manager as they are read.
//
//   leadertable = { historicalleader = { ... } historicalleader = { ... } }
#include <memory>
#include <vector>

#include "country/rulers/Leader.h"

namespace qz {

class LeaderTable {
 public:
  // After the block's "{": one leader per "historicalleader" block up to the
  // closing brace (0). Any other statement is reported and ends reading
  // with -2; the leaders read before it stay listed and registered.
  int Read(CStatementReader& reader);
  // The same over a whole file ("db\leaders\leaders.TAG"), which ends at its
  // end (0).
  int ReadFile(CStatementReader& reader);
  // One "historicalleader" pair per leader, in list order.
  CListNode* Write() const;

  u32 GetCount() const { return static_cast<u32>(leaders_.size()); }
  CHistoricalLeader* At(u32 index) const { return index < leaders_.size() ? leaders_[index].get() : nullptr; }
  // Deletes the leader when it is listed; false otherwise.
  bool Remove(const CLeader* leader);
  // Hands the leader over when it is listed (it leaves the list); null
  // otherwise.
  std::unique_ptr<CHistoricalLeader> Release(const CLeader* leader);
  // Deletes every leader.
  void Clear() { leaders_.clear(); }

 private:
  int ReadStatements(CStatementReader& reader, bool wholeFile);

  std::vector<std::unique_ptr<CHistoricalLeader>> leaders_;
};

}  // namespace qz

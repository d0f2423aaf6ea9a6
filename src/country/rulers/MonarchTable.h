#pragma once
// CMonarchTable: the historical monarchs a country will have, each
// registered with the leader manager as it is read so that it takes the
// throne on its start date. Read from the country's "monarchtable" block or
// from the whole file "db\monarchs\monarchs.TAG".
#include <memory>
#include <vector>

#include "country/rulers/Monarch.h"

namespace qz {

class CMonarchTable {
 public:
  // After the block's "{": one monarch per "historicalmonarch" block,
  // registered in file order, up to the closing brace (0). Any other key is
  // reported and skipped; a monarch block that fails or the end of the file
  // inside the block ends reading (-2).
  int Read(CStatementReader& reader);
  // The same over a whole file, which ends at its end (0).
  int ReadFile(CStatementReader& reader);
  // One "historicalmonarch" pair per monarch, in list order.
  CListNode* Write() const;

  u32 GetCount() const { return static_cast<u32>(monarchs_.size()); }
  CMonarch* At(u32 index) const { return index < monarchs_.size() ? monarchs_[index].get() : nullptr; }
  // Hands the monarch over when it is listed (it leaves the list); null
  // otherwise.
  std::unique_ptr<CHistoricalMonarch> Release(const CMonarch* monarch);
  // Deletes every monarch (each leaves the leader manager's table).
  void Clear() { monarchs_.clear(); }

 private:
  int ReadStatements(CStatementReader& reader, bool wholeFile);

  std::vector<std::unique_ptr<CHistoricalMonarch>> monarchs_;
};

}  // namespace qz

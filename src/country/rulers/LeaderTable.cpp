#include "country/rulers/LeaderTable.h"

#include <algorithm>

#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "country/blocks/TableBody.h"

namespace qz {

int LeaderTable::Read(CStatementReader& reader) { return ReadStatements(reader, false); }

int LeaderTable::ReadFile(CStatementReader& reader) { return ReadStatements(reader, true); }

int LeaderTable::ReadStatements(CStatementReader& reader, bool wholeFile) {
  for (;;) {
    const TableNext next = NextTableStatement(reader, wholeFile);
    if (next == TableNext::kEnd) return 0;
    if (next == TableNext::kCut) return -2;
    if (next == TableNext::kStrayClose || reader.KeyId() != kw::historicalleader || !reader.ValueIsBlock()) {
      reader.Error("LeaderTable : unexpected field");
      return -2;
    }
    auto leader = std::make_unique<CHistoricalLeader>();
    const int result = leader->Read(reader);
    CHistoricalLeader& read = *leader;
    leaders_.push_back(std::move(leader));
    if (const auto registerLeader = GetLeaderHooks().registerLeader) registerLeader(read);
    if (result != 0) return -2;
  }
}

CListNode* LeaderTable::Write() const {
  auto* list = new CListNode;
  for (const auto& leader : leaders_) list->Add(new CValuePair(kw::historicalleader, leader->Write()));
  return list;
}

bool LeaderTable::Remove(const CLeader* leader) { return Release(leader) != nullptr; }

std::unique_ptr<CHistoricalLeader> LeaderTable::Release(const CLeader* leader) {
  const auto found = std::find_if(leaders_.begin(), leaders_.end(),
                                   [leader](const auto& listed) { return listed.get() == leader; });
  if (found == leaders_.end()) return nullptr;
  std::unique_ptr<CHistoricalLeader> taken = std::move(*found);
  leaders_.erase(found);
  return taken;
}

}  // namespace qz

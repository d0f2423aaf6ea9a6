#include "country/rulers/MonarchTable.h"

#include <algorithm>

#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "country/blocks/TableBody.h"

namespace qz {

int CMonarchTable::Read(CStatementReader& reader) { return ReadStatements(reader, false); }

int CMonarchTable::ReadFile(CStatementReader& reader) { return ReadStatements(reader, true); }

int CMonarchTable::ReadStatements(CStatementReader& reader, bool wholeFile) {
  for (;;) {
    const TableNext next = NextTableStatement(reader, wholeFile);
    if (next == TableNext::kEnd) return 0;
    if (next == TableNext::kCut) return -2;
    if (next == TableNext::kStrayClose || reader.KeyId() != kw::historicalmonarch || !reader.ValueIsBlock()) {
      reader.Error("Monarchtable : Unexpected field");
      if (next == TableNext::kStatement) reader.SkipValue();
      continue;
    }
    auto monarch = std::make_unique<CHistoricalMonarch>();
    const int result = monarch->Read(reader);
    CHistoricalMonarch& read = *monarch;
    monarchs_.push_back(std::move(monarch));
    if (const auto registerMonarch = GetLeaderHooks().registerMonarch) registerMonarch(read);
    if (result != 0) return -2;
  }
}

CListNode* CMonarchTable::Write() const {
  auto* list = new CListNode;
  for (const auto& monarch : monarchs_) list->Add(new CValuePair(kw::historicalmonarch, monarch->Write()));
  return list;
}

std::unique_ptr<CHistoricalMonarch> CMonarchTable::Release(const CMonarch* monarch) {
  const auto found = std::find_if(monarchs_.begin(), monarchs_.end(),
                                   [monarch](const auto& listed) { return listed.get() == monarch; });
  if (found == monarchs_.end()) return nullptr;
  std::unique_ptr<CHistoricalMonarch> taken = std::move(*found);
  monarchs_.erase(found);
  return taken;
}

}  // namespace qz

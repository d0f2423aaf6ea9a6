#include "country/MonarchTable.h"

#include "core/KeywordIds.h"
#include "core/StatementReader.h"
#include "core/ValueNode.h"

namespace qz {

int CMonarchTable::Read(CStatementReader& reader) { return ReadStatements(reader, false); }

int CMonarchTable::ReadFile(CStatementReader& reader) { return ReadStatements(reader, true); }

int CMonarchTable::ReadStatements(CStatementReader& reader, bool wholeFile) {
  for (;;) {
    const int next = reader.ReadStatement();
    if (next == 0) {
      reader.Tokenizer().Next();
      if (!wholeFile) return 0;
      reader.Error("Monarchtable : Unexpected field");
      continue;
    }
    if (next == -1) {
      if (wholeFile) return 0;
      reader.EndOfInput();
      return -2;
    }
    if (next != 1) continue;
    if (reader.KeyId() != kw::historicalmonarch || !reader.ValueIsBlock()) {
      reader.Error("Monarchtable : Unexpected field");
      reader.SkipValue();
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

}  // namespace qz

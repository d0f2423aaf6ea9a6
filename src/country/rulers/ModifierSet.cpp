#include "country/rulers/ModifierSet.h"

#include <algorithm>

#include "core/base/NumberText.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"

namespace qz {

void CModifierSet::Add(u32 kind, f32 value, i32 months) {
  if (kind >= kModifierKindCount) return;
  entries_.push_back({kind, value, months});
  RebuildTotals();
}

void CModifierSet::RebuildTotals() {
  totals_.fill(0.0f);
  for (const CModifier& entry : entries_) totals_[entry.kind] += entry.value;
}

void CModifierSet::MonthlyUpdate() {
  for (CModifier& entry : entries_) --entry.monthsLeft;
  std::erase_if(entries_, [](const CModifier& entry) { return entry.monthsLeft == 0; });
  RebuildTotals();
}

int CModifierSet::Read(CStatementReader& reader) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) {
      RebuildTotals();
      return 0;
    }
    if (next != 1) return -2;
    if (reader.KeyId() != kw::modifiers || !reader.ValueIsBlock()) {
      reader.Error("Modifiers : Unexpected field");
      if (reader.SkipValue() == -1) return -1;
      continue;
    }
    if (ReadEntry(reader) != 0) return -2;
  }
}

// Three "value" statements: kind, value, months. An entry cut short keeps
// what it read; one with a kind outside 0..3 is dropped.
int CModifierSet::ReadEntry(CStatementReader& reader) {
  std::array<f32, 3> values{};
  u32 count = 0;
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) break;
    if (next != 1) return -2;
    if (reader.KeyId() == kw::value && count < values.size()) values[count++] = TextToFloat(reader.Value().text);
    reader.SkipValue();
  }
  const i32 kind = static_cast<i32>(values[0]);
  if (kind >= 0 && static_cast<u32>(kind) < kModifierKindCount) {
    entries_.push_back({static_cast<u32>(kind), values[1], static_cast<i32>(values[2])});
  }
  return 0;
}

CListNode* CModifierSet::Write() const {
  auto* list = new CListNode;
  for (const CModifier& entry : entries_) {
    auto* block = new CListNode;
    block->Add(new CValuePair(kw::value, new CIntegerNode(static_cast<i32>(entry.kind))));
    block->Add(new CValuePair(kw::value, new CFloatNode(entry.value)));
    block->Add(new CValuePair(kw::value, new CIntegerNode(entry.monthsLeft)));
    list->Add(new CValuePair(kw::modifiers, block));
  }
  return list;
}

}  // namespace qz

#pragma once
// The computer players' "ai" save block as text, and that text read back, for
// the tests that save agents and take them up again.
#include <gtest/gtest.h>

#include <string>

#include "../core/KeywordFormatTestSupport.h"
#include "ai/king/KingSave.h"
#include "core/keywords/StatementReader.h"

namespace qz::test {

inline std::string WrittenAiBlock() {
  std::string text;
  EXPECT_EQ(WriteComputerPlayers([&](CValueNode* tree) {
              CNodeRef ref(tree);
              text = "ai = " + WrittenNode(*tree);
              return 0;
            }),
            0);
  return text;
}

inline bool ReadAiBlock(const std::string& text) {
  TextFile file(text);
  CStatementReader reader(file.Path(), "r");
  if (reader.ReadStatement() != 1 || !reader.ValueIsBlock()) return false;
  return ReadComputerPlayers(reader) == 0;
}

}  // namespace qz::test

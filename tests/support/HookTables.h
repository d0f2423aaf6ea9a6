#pragma once
// The tables of hooks and slots through which one area reaches another.
// Installing the areas (the shell's start-up does) fills most of them, and
// the programs of later tests would find them filled: a fixture that
// installs areas keeps one of these, which saves every table as it was
// and puts it back when destroyed.
#include <memory>

namespace qz::test {

class SavedHookTables {
 public:
  SavedHookTables();
  ~SavedHookTables();
  SavedHookTables(const SavedHookTables&) = delete;
  SavedHookTables& operator=(const SavedHookTables&) = delete;

 private:
  struct Tables;
  std::unique_ptr<Tables> tables_;
};

}  // namespace qz::test

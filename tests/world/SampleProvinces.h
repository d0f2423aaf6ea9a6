#pragma once
// The sample world with its provinces: a test suite fixture that installs
// the province table, loads the text database, the map and the province
// table of the generated world once per suite, and gives the map its
// stand-in back afterwards.
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qz::test {

class SampleProvincesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  static bool loaded_;
  static std::vector<std::string> loadTraces_;
};

// The fields of "db\province.csv" of the sample world, row by row (the
// header left out), split at ";" without the game's reader.
std::vector<std::vector<std::string>> SampleProvinceRows();

}  // namespace qz::test

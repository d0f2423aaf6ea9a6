#pragma once
// A clean country table for each test: the area's hooks installed, no
// countries, controller types reset, a data folder with the two AI files
// the factory reads, and every critical box recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "core/DataPath.h"
#include "core/Router.h"
#include "country/CountryInstaller.h"
#include "country/CountryList.h"
#include "country/CountryTable.h"
#include "support/TestSupport.h"

namespace qz::test {

inline constexpr std::string_view kDefaultAI =
    "ai-prefs = { tradingpost = 3 neighbour = 4 enemies = 5 expansion = 6 traders = 7 monopoly = 8 war = 9 }\n";
inline constexpr std::string_view kHollandAI = "ai-prefs = { tradingpost = 40 }\n";

class CountryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = DataRoot();
    WriteFile(data_.Path() / "ai" / "default.ai", kDefaultAI);
    WriteFile(data_.Path() / "ai" / "holland.ai", kHollandAI);
    SetDataRoot(data_.Path());
    InstallCountryArea();
    DeleteCountryList();
    ResetControllerTypes();
    GetRouterHooks().isHost = nullptr;
  }
  void TearDown() override {
    DeleteCountryList();
    ResetControllerTypes();
    GetRouterHooks().isHost = nullptr;
    SetDataRoot(previousRoot_);
  }

  TempDir data_;
  CriticalBoxRecorder boxes_;

 private:
  std::filesystem::path previousRoot_;
};

}  // namespace qz::test

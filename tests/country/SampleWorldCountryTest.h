#pragma once
// A clean country table over the sample world's map and provinces, loaded
// for each test (the map's zoom levels, which no test here writes, read and
// checked once a process); no province has an owner or controller afterwards.
#include <filesystem>

#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "country/CountryTestSupport.h"
#include "support/KeptWorldMap.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::test {

class SampleWorldCountryTest : public CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    const std::filesystem::path root = DataRoot();
    SetDataRoot(TestDataDir());
    InstallProvinceTable();
    loaded_ = LoadWorldMapKeepingLevels() && TextDB().Load(0) && LoadProvinces();
    SetDataRoot(root);
  }
  void TearDown() override {
    DeleteCountryList();
    // The provinces outlive the test; a later test may load the goods table
    // afresh, which would leave them pointing at goods that are gone.
    for (u32 id = 1; id <= 1472; ++id) {
      CProvince& p = GetProvince(id);
      p.owner = p.controller = nullptr;
      p.goods = nullptr;
    }
    CountryTest::TearDown();
  }
  bool loaded_ = false;
};

}  // namespace qz::test

/*
 * Builds the ground that diplomacy tests stand on: a fixture that starts and ends with empty
 * alliance and war lists, and helpers that fill them. A test adds records through AddAlliance and
 * AddWar, which append to the global lists and hand back the raw pointer for further changes. The
 * lists outlive a single test, so they are cleared on both sides of it. Level tables are loaded
 * only on request.
 */
#pragma once
// Countries with empty diplomatic lists, and makers of alliances and wars.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/KeywordFormatTestSupport.h"
#include "core/keywords/StatementReader.h"
#include "country/CountryTestSupport.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/War.h"
#include "country/economy/LevelTables.h"

namespace qz::test {

class DiplomacyTest : public CountryTest {
 protected:
  void SetUp() override {
    // The palettes the shared shields are drawn through.
    for (const char* palette : {"crest_palette.bmp", "yellow_red_p.bmp", "shield palette.bmp"}) {
      // The copies go in before CountryTest::SetUp runs, so data_ must be usable from construction
      // on.
      std::filesystem::create_directories(data_.Path() / "gfx" / "palette");
      std::filesystem::copy_file(TestDataDir() / "gfx" / "palette" / palette, data_.Path() / "gfx" / "palette" / palette,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    CountryTest::SetUp();
    ClearDiplomacyLists();
  }
  void TearDown() override {
    ClearDiplomacyLists();
    CountryTest::TearDown();
  }

  // Init comes first, so that the type and members given here are set last and stand.
  static CAlliance* AddAlliance(u32 type, std::vector<u32> members) {
    auto* alliance = new CAlliance;
    alliance->Init();
    alliance->type = type;
    alliance->members = std::move(members);
    DiplomacyLists().alliances.AddTail(alliance);
    return alliance;
  }
  // The sample world's level tables of the tracks, so that levels hold;
  // FreeLevelTables gives them back.
  void LoadSampleLevelTables() {
    std::filesystem::create_directories(data_.Path() / "db");
    for (const char* table : {"land.csv", "naval.csv", "infra.csv", "trade.csv"}) {
      std::filesystem::copy_file(TestDataDir() / "db" / table, data_.Path() / "db" / table,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    // Tables left from an earlier load are dropped before the copied files are read.
    FreeLevelTables();
    LoadLevelTables();
  }
  static std::unique_ptr<CAlliance> Side(std::vector<u32> members) {
    auto side = std::make_unique<CAlliance>();
    side->Init();
    side->type = alliance_type::kWarSide;
    side->members = std::move(members);
    return side;
  }
  // Both sides are built by Side, which marks them as kWarSide, and the war joins the list only
  // once both are set.
  static CWar* AddWar(std::vector<u32> attackers, std::vector<u32> defenders) {
    auto* war = new CWar;
    war->SetSide(true, Side(std::move(attackers)));
    war->SetSide(false, Side(std::move(defenders)));
    DiplomacyLists().wars.AddTail(war);
    return war;
  }
  // Reads the text (after the block's "{") into the record.
  template <class Record>
  static int ReadInto(Record& record, std::string_view text) {
    // The file is declared before the reader, so it outlives the reader that has its path open.
    TextFile file(text);
    CStatementReader reader(file.Path(), "r");
    return record.Read(reader);
  }
  static std::string Written(CValueNode* node) {
    CNodeRef ref(node);
    return WrittenNode(*ref);
  }
};

}  // namespace qz::test

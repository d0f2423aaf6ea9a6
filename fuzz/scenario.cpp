// Drives the whole scenario and save-game reader over hostile files, with
// every section reader installed: countries (their provinces, cities,
// loans, tables, dates), provinces, the header, the global data and the
// scenario's mission blocks and the year report. What was read is written as a save game and
// the save read again; then the countries go and every province is reset,
// so no run leaves a link to a deleted country or settlement behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzTempDir.h"
#include "app/install/AreaInstallers.h"
#include "core/base/Diagnostics.h"
#include "core/events/Scheduler.h"
#include "core/files/DataPath.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdSpace.h"
#include "core/saves/SaveGameReader.h"
#include "core/saves/SaveGameWriter.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/object/CountryList.h"
#include "country/object/CountryTable.h"
#include "game/ScenarioInfo.h"
#include "reports/yearreport/YearReportBook.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace {

void ReadFile(const std::filesystem::path& file) {
  qz::CStatementReader reader(file, "r");
  qz::ReadAllObjects(reader);
}

void ResetGame() {
  qz::DeleteCountryList();
  qz::ResetControllerTypes();
  for (qz::u32 id = 0; id < qz::kProvinceRecordCount; ++id) {
    qz::CProvince& province = qz::GetProvince(id);
    province.ClearContents();
    province.InitProvinceState();
  }
  qz::ClearDiplomacyLists();
  qz::DeleteScenarioInfo();
  qz::GetScheduler().Clear();
  // The next input's new game empties the registries; releasing them here
  // would make it allocate them anew every time.
  qz::InitIdSpace(qz::kNullId);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qz::fuzz::TempFolder folder("scenario");
  static const bool ready = [] {
    qz::SetCriticalBox([](const std::string&) { return qz::CriticalAnswer::Ignore; });
    // The AI files and default tables of the sample world, when there is one.
    if (const char* world = std::getenv("QZ_TEST_DATA")) qz::SetDataRoot(world);
    qz::InstallAreas();
    qz::InstallProvinceTable();
    // The year report reads and writes its "eyr" section into a book.
    qz::CreateYearReportBook();
    return true;
  }();
  (void)ready;
  const std::filesystem::path input = folder.Path() / "game.qzg";
  const std::filesystem::path output = folder.Path() / "save.qzg";
  qz::fuzz::WriteFileBytes(input, data, size);
  qz::InitIdSpace(qz::kNullId);
  qz::ResetScenarioInfo();
  ReadFile(input);
  if (qz::WriteSaveGame(output) == 0) {
    ResetGame();
    qz::InitIdSpace(qz::kNullId);
    qz::ResetScenarioInfo();
    ReadFile(output);
  }
  ResetGame();
  return 0;
}

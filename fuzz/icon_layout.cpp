// Feeds arbitrary text to the province picture's icon layout reader: every
// entry it keeps has a kind of the table and a tree number in 0 to 15.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzTempDir.h"
#include "core/base/Diagnostics.h"
#include "ui/map/IconLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qz;
  static fuzz::TempFolder folder("icon_layout");
  static const bool ready = [] {
    SetCriticalBox([](const std::string&) { return CriticalAnswer::Ignore; });
    return true;
  }();
  (void)ready;
  const std::filesystem::path input = folder.Path() / "layout.txt";
  fuzz::WriteFileBytes(input, data, size);
  const std::unique_ptr<CIconLayout> layout(ReadIconLayoutFile(input));
  for (const CIconLayoutEntry& entry : layout->entries) {
    if (entry.kind > 17 || entry.tree < 0 || entry.tree > 15) std::abort();
  }
  return 0;
}

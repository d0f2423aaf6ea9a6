// Loads hostile "config\text.csv" files into the text database and formats
// every text found with the checked formatter. The first byte chooses the
// language column (values outside 0 to 9 included).
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzTempDir.h"
#include "core/DataPath.h"
#include "core/Diagnostics.h"
#include "core/TextDB.h"
#include "core/TextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qz::fuzz::TempFolder folder("textdb");
  static const bool ready = [] {
    qz::SetCriticalBox([](const std::string&) { return qz::CriticalAnswer::Ignore; });
    qz::SetDataRoot(folder.Path());
    std::filesystem::create_directories(folder.Path() / "config");
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  {
    std::ofstream out(folder.Path() / "config" / "text.csv", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  qz::CTextDB db;
  db.Load(static_cast<int>(data[0] % 12) - 1);
  std::size_t total = 0;
  db.ForEach([&](void* value) {
    const char* text = static_cast<const char*>(value);
    total += qz::FormatText(text, {7, 2.5, "name", 'x'}).size();
  });
  // A key taken from the start of the file, in another case.
  std::string key;
  for (std::size_t i = 1; i < size && data[i] != ';' && data[i] != '\n' && key.size() < 300; ++i) {
    key.push_back(static_cast<char>(data[i] ^ 0x20));
  }
  total += std::string(db.GetText(key)).size();
  return total == static_cast<std::size_t>(-1) ? 1 : 0;
}

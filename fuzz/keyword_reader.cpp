// Drives the keyword text format over hostile files: the tokenizer alone,
// then the top-level reader of scenarios and save games with every section
// read into value trees, then the writer over what was read. The input is a
// file of the data folder, so that include statements (itself, absent
// files, names outside the folder) are followed too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "../tests/support/GenericSaveSections.h"
#include "FuzzTempDir.h"
#include "core/DataPath.h"
#include "core/Diagnostics.h"
#include "core/InterfaceSections.h"
#include "core/SaveGameReader.h"
#include "core/SaveGameWriter.h"
#include "core/StatementReader.h"
#include "core/Tokenizer.h"
#include "core/ValueTreeReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qz::fuzz::TempFolder folder("keyword");
  static const bool ready = [] {
    qz::SetCriticalBox([](const std::string&) { return qz::CriticalAnswer::Ignore; });
    qz::SetDataRoot(folder.Path());
    std::filesystem::create_directories(folder.Path() / "scenarios");
    return true;
  }();
  (void)ready;
  const std::filesystem::path input = folder.Path() / "scenarios" / "fuzz.qzg";
  const std::filesystem::path output = folder.Path() / "out.qzg";
  // Fresh files rather than truncated ones: truncating a file that holds
  // data makes some file systems flush it to the disk on close.
  std::error_code ec;
  std::filesystem::remove(input, ec);
  std::filesystem::remove(output, ec);
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  std::size_t tokens = 0;
  {
    qz::CTokenizer tokenizer(input, "r");
    while (tokenizer.Peek().id != qz::tok::kEnd && tokenizer.Next()) ++tokens;
  }
  {
    qz::CStatementReader reader(input, "r");
    int result = 0;
    qz::CNodeRef tree(qz::ReadValueFile(reader, result));
  }
  {
    qz::test::GenericSaveSections sections;
    sections.multiplayer = size % 2 == 1;
    qz::InterfaceState() = qz::CInterfaceState{};
    {
      qz::CStatementReader reader(input, "r");
      qz::ReadAllObjects(reader);
    }
    // The writer itself; the temporary file and its rename are left to the
    // tests (a flush to the disk per input would stall the fuzzer).
    qz::CStatementReader writer(output, "w");
    qz::WriteSaveFile(writer);
  }
  // Every token takes at least one byte of the file; more tokens than bytes
  // means the tokenizer went back over its input.
  if (tokens > size) std::abort();
  return 0;
}

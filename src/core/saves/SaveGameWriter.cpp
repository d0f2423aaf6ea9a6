#include "core/saves/SaveGameWriter.h"

#include <system_error>

#include "core/base/Diagnostics.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/saves/InterfaceSections.h"
#include "core/saves/SaveGameHooks.h"
#include "core/saves/YearReportSections.h"

namespace qz {
namespace {

class SectionWriterState {
 public:
  explicit SectionWriterState(CStatementReader& writer) : writer_(writer) {}

  int Result() const { return result_; }

  // Writes "key = tree" at depth 0 and releases the tree.
  int Emit(u32 keyword, CValueNode* tree) {
    if (tree == nullptr) return result_;
    const CValuePair section(keyword, tree);
    if (result_ != 0) return result_;
    if (!first_) result_ = writer_.PutRepeated(tok::kLineFeed, 2);
    first_ = false;
    if (result_ == 0) result_ = section.Write(writer_, 0);
    return result_;
  }

  int Run(u32 keyword, SectionWriter write) {
    if (result_ != 0 || write == nullptr) return result_;
    const int result = write([this, keyword](CValueNode* tree) { return Emit(keyword, tree); });
    if (result_ == 0) result_ = result;
    return result_;
  }

  int LineBreak() {
    if (result_ == 0) result_ = writer_.Put(tok::kLineFeed);
    return result_;
  }

 private:
  CStatementReader& writer_;
  int result_ = 0;
  bool first_ = true;
};

}  // namespace

int WriteSaveFile(CStatementReader& writer) {
  const SaveGameHooks& hooks = GetSaveGameHooks();
  SectionWriterState sections(writer);
  if (!writer.Tokenizer().IsOpen()) return -2;
  sections.Run(kw::header, hooks.writeHeader);
  sections.Run(kw::globaldata, hooks.writeGlobalData);
  sections.Run(kw::province, hooks.writeProvinces);
  sections.Run(kw::cot, hooks.writeCentresOfTrade);
  sections.LineBreak();
  sections.Run(kw::country, hooks.writeCountries);
  if (sections.Result() == 0) sections.Emit(kw::eyr, WriteYearReport());
  const bool multiplayer = hooks.isMultiplayer && hooks.isMultiplayer();
  if (!multiplayer) {
    if (sections.Result() == 0) sections.Emit(kw::interface, WriteInterfaceState());
    sections.Run(kw::mecenat, hooks.writeMecenats);
  }
  sections.Run(kw::combat, hooks.writeCombats);
  sections.Run(kw::ai, hooks.writeComputerPlayers);
  return sections.Result();
}

int WriteSaveGame(const std::filesystem::path& path) {
  if (path.empty() || !path.has_filename()) {
    ReportCritical("Couldn't open file:%s\n", path.string().c_str());
    return -2;
  }
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  int result = -2;
  bool opened = false;
  // A first save under the user folder ("save games" of a new player) finds
  // no folder yet.
  std::error_code folderError;
  std::filesystem::create_directories(path.parent_path(), folderError);
  {
    CStatementReader writer(temporary, "w");
    opened = writer.Tokenizer().IsOpen();
    if (opened) {
      result = WriteSaveFile(writer);
      if (!writer.Close() && result == 0) result = -2;
    }
  }
  std::error_code ec;
  if (result == 0) {
    std::filesystem::rename(temporary, path, ec);
    if (ec) result = -2;
  }
  if (result != 0) {
    if (opened) {
      std::filesystem::remove(temporary, ec);
      ReportCritical("Couldn't write file:%s\n", path.string().c_str());
    }
    DebugTrace("Save game %s not written; the previous one is kept\n", path.string().c_str());
  }
  return result;
}

}  // namespace qz

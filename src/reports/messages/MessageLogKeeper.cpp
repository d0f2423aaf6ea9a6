#include "reports/messages/MessageLogKeeper.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/files/DataPath.h"
#include "reports/messages/MessageLog.h"
#include "reports/messages/MessageLogLine.h"

namespace qz {
namespace {

// The save's own file below the user folder, however the name spells it;
// empty for a name that cannot be a save.
std::string FileKey(std::string_view file) { return UserPath(file).lexically_normal().string(); }

std::map<std::string, std::vector<CMessageLogItem>>& Kept() {
  static std::map<std::string, std::vector<CMessageLogItem>> kept;
  return kept;
}

}  // namespace

void KeepMessageLogFor(std::string_view file) {
  const CMessageLog* log = GetMessageLog();
  if (!log) return;
  std::vector<CMessageLogItem> lines;
  lines.reserve(static_cast<std::size_t>(log->Count()));
  for (int i = 0; i < log->Count(); ++i) lines.push_back(log->Item(i));
  const std::string key = FileKey(file);
  if (!key.empty()) Kept()[key] = std::move(lines);
}

void RestoreMessageLogFor(std::string_view file) {
  CMessageLog* log = GetMessageLog();
  if (!log) return;
  const auto found = Kept().find(FileKey(file));
  if (found == Kept().end()) return;
  for (const CMessageLogItem& line : found->second) log->AddLine(std::make_unique<CMessageLogItem>(line));
}

void ForgetKeptMessageLogs() { Kept().clear(); }

}  // namespace qz

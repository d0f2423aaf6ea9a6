#include "reports/messages/MessageLogKeeper.h"

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "reports/messages/MessageLog.h"
#include "reports/messages/MessageLogLine.h"

namespace qz {
namespace {

// One file named by either separator and in any case is the same file.
std::string FileKey(std::string_view file) {
  std::string key;
  key.reserve(file.size());
  for (const char c : file) {
    key.push_back(c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return key;
}

std::map<std::string, std::vector<CMessageLogItem>>& Kept() {
  static std::map<std::string, std::vector<CMessageLogItem>> kept;
  return kept;
}

}  // namespace

void KeepMessageLogFor(std::string_view file) {
  const CMessageLog* log = GetMessageLog();
  if (!log || file.empty()) return;
  std::vector<CMessageLogItem> lines;
  lines.reserve(static_cast<std::size_t>(log->Count()));
  for (int i = 0; i < log->Count(); ++i) lines.push_back(log->Item(i));
  Kept()[FileKey(file)] = std::move(lines);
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

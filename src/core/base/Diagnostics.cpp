#include "core/base/Diagnostics.h"

#include <cstdio>
#include <cstdlib>

namespace qz {
namespace {

constexpr std::size_t kBoxBuffer = 1024;

TraceSink& Sink() {
  static TraceSink sink;
  return sink;
}

CriticalBox& Box() {
  static CriticalBox box;
  return box;
}

int g_boxCount = 0;

std::string& LastMessage() {
  static std::string message;
  return message;
}

std::string FormatBounded(const char* format, va_list args) {
  char buffer[kBoxBuffer];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  return buffer;
}

CriticalAnswer DefaultBox(const std::string& boxText) {
  std::fprintf(stderr, "Critical error!%s\n", boxText.c_str());
  return CriticalAnswer::Ignore;
}

}  // namespace

void SetTraceSink(TraceSink sink) { Sink() = std::move(sink); }
void SetCriticalBox(CriticalBox box) { Box() = std::move(box); }

void DebugTrace(const char* format, ...) {
  if (!Sink()) return;
  va_list args;
  va_start(args, format);
  std::string line = FormatBounded(format, args);
  va_end(args);
  Sink()(line);
}

std::string CriticalBoxText(const std::string& message) {
  char buffer[kBoxBuffer];
  std::snprintf(buffer, sizeof buffer, "\n---  %s  ---\nDo you still want to continue?", message.c_str());
  return buffer;
}

namespace {
int g_tracedCriticals = 0;
}  // namespace

CTracedCriticals::CTracedCriticals() { ++g_tracedCriticals; }
CTracedCriticals::~CTracedCriticals() { --g_tracedCriticals; }

void ReportCritical(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = FormatBounded(format, args);
  va_end(args);

  const std::string boxText = CriticalBoxText(message);
  DebugTrace("%s", boxText.c_str());
  if (g_tracedCriticals > 0) return;
  ++g_boxCount;
  LastMessage() = message;

  const CriticalAnswer answer = Box() ? Box()(boxText) : DefaultBox(boxText);
  // Abort ends the program at once, without clean-up, as the runtime's
  // abnormal termination does. Retry without a debugger behaves as Ignore.
  if (answer == CriticalAnswer::Abort) std::_Exit(3);
}

int CriticalBoxCount() { return g_boxCount; }
void ResetCriticalBoxCount() { g_boxCount = 0; }
const std::string& LastCriticalMessage() { return LastMessage(); }

}  // namespace qz

#pragma once
// The two reporting roads of the whole program.
//
// DebugTrace: soft errors and trace lines. The game writes them nowhere; a
// test may install a sink to see them.
//
// ReportCritical: the "Critical error!" box with Abort, Retry and Ignore. The
// application shell installs the box of the active backend; until then (and
// in tests) the text goes to stderr and the answer is Ignore. Every box is
// counted, so a test can fail on any unexpected one.
//
// Both take a format written in the code, never a text from a data file.
#include <cstdarg>
#include <functional>
#include <string>

namespace qz {

enum class CriticalAnswer { Abort, Retry, Ignore };

void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ReportCritical(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The sink receives each trace line, already formatted. Empty: traces vanish.
using TraceSink = std::function<void(const std::string&)>;
void SetTraceSink(TraceSink sink);

// The box receives the full box text ("\n---  msg  ---\nDo you still want to
// continue?") and answers like the user would.
using CriticalBox = std::function<CriticalAnswer(const std::string& boxText)>;
void SetCriticalBox(CriticalBox box);

// Builds the box text for a formatted message, bounded to 1,024 bytes.
std::string CriticalBoxText(const std::string& message);

// While one lives, a critical error is traced and answered Ignore without a
// box: a file a peer sent must not open boxes on this machine.
class CTracedCriticals {
 public:
  CTracedCriticals();
  ~CTracedCriticals();
  CTracedCriticals(const CTracedCriticals&) = delete;
  CTracedCriticals& operator=(const CTracedCriticals&) = delete;
};

int CriticalBoxCount();
void ResetCriticalBoxCount();
const std::string& LastCriticalMessage();

}  // namespace qz

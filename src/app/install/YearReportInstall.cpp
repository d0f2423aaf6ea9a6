/*
 * Ties the year report book to the message log's creation and deletion, and passes save-game and
 * interface calls on to the current book. The slots fetch the book at the time of the call;
 * without one they do nothing or give a neutral answer. The two log entries are wrapped, not
 * filled if unset, because the log's own step must still run.
 */
#include "app/install/YearReportInstall.h"

#include <functional>
#include <utility>

#include "app/install/FillIfUnset.h"
#include "app/shell/ShellHooks.h"
#include "core/keywords/StatementReader.h"
#include "core/saves/YearReportSections.h"
#include "game/GameStartHooks.h"
#include "reports/yearreport/MonarchPages.h"
#include "reports/yearreport/YearReportBook.h"
#include "ui/screen/ScreenPartners.h"

namespace qz {
namespace {

// The book is made with the game's message log and goes before it.
struct MakeBookWithLog {
  // The entry the slot held before wrapping; it may be empty, so it is tested before the call.
  std::function<void()> log;
  void operator()() const {
    if (log) log();
    CreateYearReportBook();
  }
};

struct DeleteBookWithLog {
  std::function<void()> log;
  void operator()() const {
    DeleteYearReportBook();
    if (log) log();
  }
};

// A new game builds its pages and takes its first sample as it starts; a
// loaded one built them while reading its "eyr" section.
void PrepareBook() {
  CYearReportBook* book = GetYearReportBook();
  // Pages already built are left alone, or a loaded game would lose what it read and take an extra
  // sample.
  if (!book || book->IsBuilt()) return;
  book->BuildPages();
  book->SampleYear();
}

void InstallSaveHooks() {
  YearReportHooks& hooks = GetYearReportHooks();
  FillIfUnset(hooks.reset, [] {
    if (CYearReportBook* book = GetYearReportBook()) book->BuildPages();
  });
  FillIfUnset(hooks.readPage, [](int page, CStatementReader& reader) -> int {
    CYearReportBook* book = GetYearReportBook();
    // Without a book the block is still skipped, so that the reader moves past it.
    return book ? book->ReadPage(page, reader) : reader.SkipBlock();
  });
  FillIfUnset(hooks.writePage, [](int page) -> CValueNode* {
    CYearReportBook* book = GetYearReportBook();
    return book ? book->WritePage(page) : nullptr;
  });
}

void InstallSlots() {
  YearReportSlots& slots = GetYearReportSlots();
  FillIfUnset(slots.handleEvent, [](CQZEvent& event) {
    CYearReportBook* book = GetYearReportBook();
    return book ? book->HandleEvent(event) : kNotConsumed;
  });
  FillIfUnset(slots.isOpen, [] {
    const CYearReportBook* book = GetYearReportBook();
    return book && book->IsOpen();
  });
  FillIfUnset(slots.open, [] {
    if (CYearReportBook* book = GetYearReportBook()) book->Open();
  });
  FillIfUnset(slots.turnToPage, [](i32 page) {
    if (CYearReportBook* book = GetYearReportBook()) book->ShowPage(page);
  });
  FillIfUnset(slots.prepare, &PrepareBook);
  FillIfUnset(slots.draw, [] {
    if (CYearReportBook* book = GetYearReportBook()) book->Draw();
  });
  FillIfUnset(slots.rolloverText, [](i32 x, i32 y) -> const char* {
    CYearReportBook* book = GetYearReportBook();
    return book && book->IsOpen() ? book->GetRolloverText(x, y) : nullptr;
  });
  FillIfUnset(slots.delayedRolloverText, [](i32 x, i32 y) -> const char* {
    CYearReportBook* book = GetYearReportBook();
    return book && book->IsOpen() ? book->GetDelayedRolloverText(x, y) : nullptr;
  });
  FillIfUnset(slots.recordMonarch, [](const CMonarch* outgoing) {
    CYearReportBook* book = GetYearReportBook();
    if (!book || !book->IsBuilt()) return;
    // The cast gives null for a missing page or one of another type, and then nothing is recorded.
    if (auto* page = dynamic_cast<CPreviousMonarchsPage*>(book->PageByNumber(3))) page->RecordMonarch(outgoing);
  });
}

}  // namespace

void InstallYearReport() {
  GameStartHooks& start = GetGameStartHooks();
  // target() is null unless the slot already holds this wrapper. Without the test a second call
  // would wrap the wrapper, and one game start would run log, book, book. The log's own entry has
  // to be in place earlier, since a later FillIfUnset would find the slot taken.
  if (!start.createMessageLog.target<MakeBookWithLog>()) {
    start.createMessageLog = MakeBookWithLog{std::move(start.createMessageLog)};
  }
  ShutDownHooks& end = GetShutDownHooks();
  if (!end.deleteMessageLog.target<DeleteBookWithLog>()) {
    end.deleteMessageLog = DeleteBookWithLog{std::move(end.deleteMessageLog)};
  }
  InstallSaveHooks();
  InstallSlots();
}

}  // namespace qz

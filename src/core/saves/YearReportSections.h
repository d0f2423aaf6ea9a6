#pragma once
// The eyr section of a save game: the local player's year report, one block
// per page under the page's key (vp 0, monarch 3, wealth 4, pe 5, te 6,
// inflation 7, income 10, expense 11, landtech 20, navaltech 21, army 23,
// navy 24, size 29), written in that order.
//
// The book and its pages belong to the reports, which install the hooks
// below. Without them the pages' blocks are skipped when read and
// written empty.
#include "core/Types.h"

namespace qz {

class CStatementReader;
class CValueNode;
class CListNode;

inline constexpr int kYearReportPageCount = 30;
inline constexpr int kSavedYearReportPages = 13;

struct YearReportHooks {
  // Rebuilds every page of the book empty.
  void (*reset)() = nullptr;
  // The page (0 to 29) reads its block; the "{" is taken.
  int (*readPage)(int page, CStatementReader& reader) = nullptr;
  // The page's tree (count 0), or null for an empty page.
  CValueNode* (*writePage)(int page) = nullptr;
};

YearReportHooks& GetYearReportHooks();

// The page saved under an eyr key, or -1.
int YearReportPageOfKey(u32 keywordId);

// Reads the section after "eyr = {" to its "}": 0; -2 after "unknown EYR
// page"; -1 when the file ends inside it. The book is reset first.
int ReadYearReport(CStatementReader& reader);

// The list of the thirteen pairs (key, the page's tree).
CListNode* WriteYearReport();

}  // namespace qz

#pragma once
// Small readers of statement values shared by the settlement and
// construction blocks.
#include "core/GameDate.h"
#include "core/Types.h"

namespace qz {

class CStatementReader;

// Reads the statement's date block. A value that is no block is reported
// with the message and left; the result is 1. 0 when read; -1 or -2 as the
// date reader answers.
int ReadBlockDate(CStatementReader& reader, CGameDate& date, const char* noBlockMessage);

// The value is the keyword yes.
bool ValueIsYes(const CStatementReader& reader);

// The value's number, when it is a number token.
bool ReadNumberValue(const CStatementReader& reader, i32& value);
bool ReadFloatValue(const CStatementReader& reader, f32& value);

}  // namespace qz

#include "core/saves/SaveGameReader.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "core/base/Diagnostics.h"
#include "core/files/DataPath.h"
#include "core/keywords/CountryTags.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/RepeatLimits.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdSpace.h"
#include "core/saves/InterfaceSections.h"
#include "core/saves/SaveGameHooks.h"
#include "core/saves/YearReportSections.h"

namespace qz {
namespace {

using BlockReader = int (*)(CStatementReader&);

// Reads statements until one is read; false when the block ended first
// (its "}" taken) or the file did.
bool ReadFirstStatement(CStatementReader& reader) { return reader.ReadStatementInBlock() == 1; }

void ReadCountrySection(CStatementReader& reader) {
  for (;;) {
    if (!ReadFirstStatement(reader)) return;
    if (reader.KeyId() != kw::tag) {
      reader.Error("tag HAS to be first in country");
      return;
    }
    if (reader.ValueId() == tok::kString) break;
    if (reader.SkipValue() != 0) return;
  }
  const u32 countryId = LookupCountryTag(reader.Value().text);
  if (countryId == 0 || countryId >= kCountrySlotCount) {
    // Reading it into country 0 would corrupt a country that has no tag.
    reader.Error("unknown tag");
    reader.SkipBlock();
    return;
  }
  const SaveGameHooks& hooks = GetSaveGameHooks();
  if (hooks.readCountry) {
    hooks.readCountry(countryId, reader);
  } else {
    reader.SkipBlock();
  }
}

void ReadProvinceSection(CStatementReader& reader) {
  if (!ReadFirstStatement(reader)) return;
  if (reader.KeyId() != kw::id) {
    reader.Error("id HAS to be first in province");
    return;
  }
  if (reader.ValueId() != tok::kNumber) return;
  const i32 provinceId = TextToInt(reader.Value().text);
  if (provinceId < 0 || provinceId > kLastProvinceId) {
    reader.Error("illegal province id");
    reader.SkipBlock();
    return;
  }
  const SaveGameHooks& hooks = GetSaveGameHooks();
  if (hooks.readProvince) {
    hooks.readProvince(static_cast<u32>(provinceId), reader);
  } else {
    reader.SkipBlock();
  }
}

// A section that needs a block: its reader's result, or 0 without a block.
int ReadBlockSection(CStatementReader& reader, BlockReader read) {
  if (!reader.ValueIsBlock()) {
    reader.Error("No left curly");
    return 0;
  }
  return read ? read(reader) : reader.SkipBlock();
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

int IncludeDepth(const CStatementReader& reader) {
  int depth = 0;
  for (const CStatementReader* r = reader.Includer(); r != nullptr; r = r->Includer()) ++depth;
  return depth;
}

bool IsBeingRead(CStatementReader& reader, const std::filesystem::path& path) {
  for (CStatementReader* r = &reader; r != nullptr; r = r->Includer()) {
    if (SameFile(r->Tokenizer().Path(), path)) return true;
  }
  return false;
}

void ReadInclude(CStatementReader& reader) {
  if (IncludeDepth(reader) + 1 > kMaxIncludeDepth) {
    reader.Error("Includes nested too deep");
    return;
  }
  const std::filesystem::path path = DataPath(reader.Value().text);
  if (path.empty()) {
    reader.Error("Include outside the data folder");
    return;
  }
  if (IsBeingRead(reader, path)) {
    reader.Error("Include of a file that is being read");
    return;
  }
  CStatementReader included(path, "r");
  included.SetIncluder(&reader);
  int result = 0;
  do {
    result = ReadSaveFile(included);
  } while (result == 0);
  if (result == -2) DebugTrace("got a parsing error at line %d\n", static_cast<int>(included.Line() + 1));
}

void ReadMission(CStatementReader& reader) {
  const bool block = reader.ValueIsBlock();
  const int first = reader.ReadStatement();
  if (first == 0) {
    reader.Tokenizer().Next();
    return;
  }
  if (first == -1) {
    reader.EndOfInput();
    return;
  }
  if (first != 1 || reader.KeyId() != kw::tag) {
    reader.Error("tag must be first in mission field");
    if (block) reader.SkipBlock();
    return;
  }
  const SaveGameHooks& hooks = GetSaveGameHooks();
  const u32 countryId = LookupCountryTag(reader.Value().text);
  const bool exists = countryId != 0 && hooks.countryExists && hooks.countryExists(countryId);
  if (!exists) {
    reader.Error("mission referring to non existant country ");
    if (block) reader.SkipBlock();
    return;
  }
  if (hooks.readMission) {
    hooks.readMission(countryId, reader);
  } else if (block) {
    reader.SkipBlock();
  }
}

int ReadCombat(CStatementReader& reader) {
  const SaveGameHooks& hooks = GetSaveGameHooks();
  if (hooks.readCombat) return hooks.readCombat(reader) == 0 ? 0 : -2;
  reader.SkipValue();
  return 0;
}

// Readers of the sections whose block the hooks read as a whole; the result
// is dropped or passed on as the table of the format says.
int ReadDroppedResult(CStatementReader& reader, BlockReader read) {
  const int result = ReadBlockSection(reader, read);
  return result == -1 ? -1 : 0;
}

// The most sections of the statement's kind a file may hold; 0 for a key
// that is no section.
u32 SectionLimit(u32 key) {
  switch (key) {
    case kw::country: return read_limit::kCountrySections;
    case kw::province: return read_limit::kProvinceSections;
    case kw::combat: return read_limit::kCombats;
    case kw::mission: return read_limit::kMissions;
    case kw::cot: return read_limit::kCentresOfTrade;
    case kw::mecenat: return read_limit::kMecenats;
    case kw::ai: return read_limit::kComputerPlayerSections;
    case kw::include: return read_limit::kIncludes;
    case kw::globaldata:
    case kw::eyr:
    case kw::interface:
    case kw::header: return read_limit::kSingleSections;
    default: return 0;
  }
}

// Counts the section the statement opens: false (the section skipped and
// the first such refusal reported) once its kind is over its limit.
bool TakeSection(CStatementReader& reader) {
  const u32 limit = SectionLimit(reader.KeyId());
  if (limit == 0) return true;
  return reader.TakeRepeated(reader.KeyId(), limit, "Too many sections of this kind: the rest are left out");
}

}  // namespace

int ReadSaveFile(CStatementReader& reader) {
  reader.SetCurrentObject(nullptr);
  const int statement = reader.ReadStatement();
  if (statement == -1 || statement == -2) return statement;
  if (statement == 0) {
    reader.SkipUnexpected();  // a "}" with no block open
    return 0;
  }
  if (!TakeSection(reader)) return 0;
  const SaveGameHooks& hooks = GetSaveGameHooks();
  switch (reader.KeyId()) {
    case kw::country:
      if (reader.ValueIsBlock()) ReadCountrySection(reader);
      return 0;
    case kw::province:
      if (reader.ValueIsBlock()) ReadProvinceSection(reader);
      return 0;
    case kw::globaldata: return ReadBlockSection(reader, hooks.readGlobalData);
    case kw::eyr: return ReadBlockSection(reader, &ReadYearReport);
    case kw::interface: return ReadBlockSection(reader, &ReadInterfaceState);
    case kw::mecenat: return ReadDroppedResult(reader, hooks.readMecenat);
    case kw::header: return ReadBlockSection(reader, hooks.readHeader);
    case kw::cot: return ReadDroppedResult(reader, hooks.readCentreOfTrade);
    case kw::combat: return ReadCombat(reader);
    case kw::ai: return ReadDroppedResult(reader, hooks.readComputerPlayers);
    case kw::include: ReadInclude(reader); return 0;
    case kw::mission: ReadMission(reader); return 0;
    default:
      reader.Error("Illegal top level object");
      return -2;
  }
}

int ReadAllObjects(CStatementReader& reader) {
  int result = 0;
  do {
    result = ReadSaveFile(reader);
  } while (result == 0);
  if (result == -2) DebugTrace("got a parsing error at line %d\n", static_cast<int>(reader.Line() + 1));
  if (const auto done = GetSaveGameHooks().objectsRead) done();
  return 0;
}

}  // namespace qz

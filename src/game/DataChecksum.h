#pragma once
// The data checksum and version record: the number that two machines'
// db\ tables must share before one may join the other's game. A hosted
// session publishes the whole record; a found session is joinable only when
// its version number and checksum equal this machine's.
#include <type_traits>

#include "core/Types.h"

namespace qz {

struct CVersionRecord {
  u32 version = 0;
  u32 dataChecksum = 0;
  char text[256] = {};
};
static_assert(sizeof(CVersionRecord) == 264 && std::is_trivially_copyable_v<CVersionRecord>);

inline constexpr u32 kGameVersion = 125;
inline constexpr const char* kGameVersionText = "QZ 1.10";

// Fills the record from the ten db\ tables of the data folder, each folded
// by FileChecksum and added up in a fixed order; a table that is missing
// adds 0. Runs first thing at start-up.
void ComputeDataChecksum();

// The record as ComputeDataChecksum left it (zero before).
const CVersionRecord& VersionRecord();

}  // namespace qz

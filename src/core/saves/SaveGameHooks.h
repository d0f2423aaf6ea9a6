#pragma once
// The registration of the sections of scenario and save-game files.
//
// The top-level reader and writer (SaveGameReader.h, SaveGameWriter.h) own
// the file: its statements, their order and the checks of the first
// statement of a country, province or mission block. The objects the
// sections describe belong to later subsystems (countries, provinces, the
// global game state, the scenario header, centres of trade, combats,
// travelling colonists and merchants); each installs its functions here at
// start-up. A section whose reader is not installed is skipped (its block is
// read to its closing brace and dropped); a writer that is not installed
// writes nothing.
//
// Readers are called right after "key = {" (the "{" taken, except where
// noted) and read up to and including the block's "}". They answer the
// format's results (0, -1 end of input, -2 grammar error); the table of the
// top-level reader decides which results are passed on.
//
// Writers hand each of their trees, in save order, to emit, which writes
// "key = tree" and releases the tree. They answer the first non-zero result
// of emit (a failed write) or 0.
#include <functional>

#include "core/Types.h"

namespace qz {

class CStatementReader;
class CValueNode;

using SectionEmit = std::function<int(CValueNode* tree)>;
using SectionWriter = int (*)(const SectionEmit& emit);

struct SaveGameHooks {
  // country = { tag = XXX ... }: the tag is known and its id is 1 to 98.
  // Creates the country when missing, makes it the reader's current object,
  // lets it read the rest of the block, loads its shields, marks it
  // selectable when the scenario lists it, and runs its after-load step.
  int (*readCountry)(u32 countryId, CStatementReader& reader) = nullptr;
  // province = { id = N ... }: the record N (0 to 1,472) reads the rest.
  int (*readProvince)(u32 provinceId, CStatementReader& reader) = nullptr;
  int (*readGlobalData)(CStatementReader& reader) = nullptr;
  // A new travelling colonist or merchant reads its block.
  int (*readMecenat)(CStatementReader& reader) = nullptr;
  // Replaces the scenario information with a new one that reads the block.
  int (*readHeader)(CStatementReader& reader) = nullptr;
  // A new centre of trade reads its block and is registered.
  int (*readCentreOfTrade)(CStatementReader& reader) = nullptr;
  // combat = ...: called whatever the value token is (the reader's window
  // holds it); 0 when the combat was read.
  int (*readCombat)(CStatementReader& reader) = nullptr;
  // mission = { tag = XXX ... }: whether a country has the id, and its
  // scenario-country reader for the rest of the block.
  bool (*countryExists)(u32 countryId) = nullptr;
  int (*readMission)(u32 countryId, CStatementReader& reader) = nullptr;
  // ai = { ... }: what the computer players remember, taken up once they
  // have started in the loaded game.
  int (*readComputerPlayers)(CStatementReader& reader) = nullptr;
  // Once every section is read: what the objects must set up together.
  void (*objectsRead)() = nullptr;

  SectionWriter writeHeader = nullptr;          // once
  SectionWriter writeGlobalData = nullptr;      // once
  SectionWriter writeProvinces = nullptr;       // records 0 to 1,472 that need saving
  SectionWriter writeCentresOfTrade = nullptr;  // in list order
  SectionWriter writeCountries = nullptr;       // ids 0 to 98 that have a country
  SectionWriter writeMecenats = nullptr;        // the local player's list, in order
  SectionWriter writeCombats = nullptr;         // by province 1 to 1,472, list order
  SectionWriter writeComputerPlayers = nullptr; // once, only when they remember anything

  // A multiplayer game saves no interface and no travelling figures.
  bool (*isMultiplayer)() = nullptr;
};

SaveGameHooks& GetSaveGameHooks();

}  // namespace qz

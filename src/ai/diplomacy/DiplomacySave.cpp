/*
 * Writes the AI random stream and the relation agents' memory as a keyword list, and restores them
 * in two stages. Reading touches no agent: it only fills a static holding record.
 * TakeUpComputerPlayers later empties that record into the agents it finds, so the order must be
 * read, start the Kings, take up. Values left at their defaults are not written, and the reader
 * starts from the same defaults.
 */
#include "ai/diplomacy/DiplomacySave.h"

#include <vector>

#include "ai/agents/AITickReceiver.h"
#include "ai/diplomacy/AIRelationAgent.h"
#include "ai/king/AIKing.h"
#include "core/base/Diagnostics.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/time/GameDateText.h"
#include "world/settlements/BlockValues.h"

namespace qz {
namespace {

// Country ids: the owners are the real countries, the others any id.
constexpr u32 kFirstOwner = 1;
// Bounds the loops and the range checks alike; DiplomacySupport's Live also refuses ids from 99
// up.
constexpr u32 kLastCountry = 98;

struct RememberedRelation {
  u32 owner = 0;
  u32 other = 0;
  u32 peaceAnswerMode = war_reason::kNone;
  CGameDate lastContact;
};

struct Remembered {
  // Tells a saved stream state of 0 from a save that held no state.
  bool hasStream = false;
  u32 stream = 0;
  std::vector<RememberedRelation> relations;
};

Remembered& Loaded() {
  static Remembered remembered;
  return remembered;
}

// Null when the owner runs no King or has no relation agent for the other country; writing and
// taking up both skip such pairs.
CAIRelationAgent* AgentOf(u32 owner, u32 other) {
  CAIKing* king = ActiveKingOf(owner);
  return king ? dynamic_cast<CAIRelationAgent*>(king->RelationAgent(other)) : nullptr;
}

bool IsKnownMode(u32 mode) {
  return mode == war_reason::kNone || mode == war_reason::kHistoricalClaim || mode == war_reason::kOrdinary ||
         mode == war_reason::kRebelArmy;
}

CListNode* WriteRelation(u32 owner, u32 other, const CAIRelationAgent& agent) {
  auto* block = new CListNode;
  block->Add(new CValuePair(kw::country, new CIntegerNode(static_cast<i32>(owner))));
  block->Add(new CValuePair(kw::id, new CIntegerNode(static_cast<i32>(other))));
  // A missing key reads back as kNone or the default date, so leaving it out loses nothing.
  if (agent.peaceAnswerMode != war_reason::kNone) {
    block->Add(new CValuePair(kw::value, new CIntegerNode(static_cast<i32>(agent.peaceAnswerMode))));
  }
  if (agent.lastContact != CGameDate()) block->Add(new CValuePair(kw::date, WriteGameDate(agent.lastContact)));
  return block;
}

// One relation block; -1 on a broken block. A block naming no country, an
// id out of range or an unknown reason is dropped with a trace.
int ReadRelation(CStatementReader& reader, Remembered& into) {
  RememberedRelation relation;
  // The -1 makes a block without a country or an id fail the range test below, while a missing
  // reason stays 0, which is kNone and valid.
  i32 owner = -1;
  i32 other = -1;
  i32 mode = 0;
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) break;
    if (next < 0) return -1;
    switch (reader.KeyId()) {
      case kw::country: ReadNumberValue(reader, owner); break;
      case kw::id: ReadNumberValue(reader, other); break;
      case kw::value: ReadNumberValue(reader, mode); break;
      case kw::date: {
        const int read = ReadGameDateValue(reader, relation.lastContact, "No Left curly");
        if (read != 0 && read != 1) return -1;
        break;
      }
      default:
        // A block under an unknown key must be stepped over whole, or its inner statements would
        // be read as this relation's own.
        if (reader.ValueIsBlock() && reader.SkipBlock() != 0) return -1;
        break;
    }
  }
  // The signs are tested before the casts, since a negative number would become a huge unsigned
  // one. Country 3, id 1, value 3 is kept; the same block with value 2 is dropped. Dropping
  // returns 0, so the remaining relations still load.
  if (owner < static_cast<i32>(kFirstOwner) || owner > static_cast<i32>(kLastCountry) || other < 0 ||
      other > static_cast<i32>(kLastCountry) || mode < 0 || !IsKnownMode(static_cast<u32>(mode))) {
    DebugTrace("ai: relation %d of %d with reason %d dropped\n", other, owner, mode);
    return 0;
  }
  relation.owner = static_cast<u32>(owner);
  relation.other = static_cast<u32>(other);
  relation.peaceAnswerMode = static_cast<u32>(mode);
  into.relations.push_back(relation);
  return 0;
}

}  // namespace

int WriteComputerPlayers(const SectionEmit& emit) {
  bool anyKing = false;
  for (u32 owner = kFirstOwner; owner <= kLastCountry && !anyKing; ++owner) anyKing = ActiveKingOf(owner) != nullptr;
  // Without a King nothing is emitted, not even the stream's state.
  if (!anyKing) return 0;
  auto* list = new CListNode;
  // The stream's state as the bits of a signed number: the format has no other.
  list->Add(new CValuePair(kw::value, new CIntegerNode(static_cast<i32>(AIRand().State()))));
  for (u32 owner = kFirstOwner; owner <= kLastCountry; ++owner) {
    for (u32 other = 0; other <= kLastCountry; ++other) {
      const CAIRelationAgent* agent = AgentOf(owner, other);
      if (!agent || (agent->peaceAnswerMode == war_reason::kNone && agent->lastContact == CGameDate())) continue;
      list->Add(new CValuePair(kw::relation, WriteRelation(owner, other, *agent)));
    }
  }
  return emit(list);
}

int ReadComputerPlayers(CStatementReader& reader) {
  // Filled locally and moved to the holding record only at the end, so a broken block leaves what
  // was held before unchanged.
  Remembered fresh;
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) break;
    if (next < 0) return -1;
    if (reader.KeyId() == kw::value) {
      i32 state = 0;
      if (ReadNumberValue(reader, state)) {
        fresh.hasStream = true;
        // The cast undoes the signed form used in writing: -1325917162 becomes 2969050134 again.
        fresh.stream = static_cast<u32>(state);
      }
      continue;
    }
    if (reader.KeyId() == kw::relation && reader.ValueIsBlock()) {
      if (ReadRelation(reader, fresh) != 0) return -1;
      continue;
    }
    if (reader.ValueIsBlock() && reader.SkipBlock() != 0) return -1;
  }
  Loaded() = std::move(fresh);
  return 0;
}

void TakeUpComputerPlayers() {
  // The record is moved out and reset first, so a second call neither reseeds the stream nor
  // overwrites newer memory.
  Remembered remembered = std::move(Loaded());
  Loaded() = Remembered{};
  // Seeding after the Kings' start replaces whatever position their own draws left the stream in.
  if (remembered.hasStream) AIRand().Seed(remembered.stream);
  for (const RememberedRelation& relation : remembered.relations) {
    CAIRelationAgent* agent = AgentOf(relation.owner, relation.other);
    // Memory of a pair that has no agent now is dropped. If a pair was saved twice, the later
    // block wins.
    if (!agent) continue;
    agent->peaceAnswerMode = relation.peaceAnswerMode;
    agent->lastContact = relation.lastContact;
  }
}

}  // namespace qz

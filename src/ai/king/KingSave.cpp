#include "ai/king/KingSave.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "ai/agents/AIChannels.h"
#include "ai/agents/AITickReceiver.h"
#include "ai/king/AIKing.h"
#include "ai/king/AIPlayer.h"
#include "ai/king/KingSaveFields.h"
#include "core/events/EventClasses.h"
#include "core/events/Scheduler.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/KeywordTable.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/Token.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/PtrList.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/BlockValues.h"

namespace qz {
namespace {

using namespace king_save;

SavedBlock& Pending() {
  static SavedBlock block;
  return block;
}

const char* KeyText(const CStatementReader& reader) {
  if (reader.KeyId() == tok::kString) return reader.Key().text;
  const char* text = KeywordText(reader.KeyId());
  return text ? text : "";
}

CListNode* WordsNode(const Words& words) {
  auto* list = new CListNode;
  for (const i32 word : words) list->Add(new CIntegerNode(word));
  return list;
}

CValuePair* Pair(const char* key, CValueNode* value) { return new CValuePair(new CIdentifierNode(key), value); }

}  // namespace

// --- the block -----------------------------------------------------------------------------

int WriteComputerPlayers(const SectionEmit& emit) {
  bool any = false;
  for (u32 id = kFirstCountry; id <= kLastCountry && !any; ++id) {
    const CAIPlayer* player = ComputerCountry(id);
    any = player && player->King();
  }
  if (!any) return 0;
  auto* list = new CListNode;
  // The stream's state as the bits of a signed number: the format has no other.
  list->Add(new CValuePair(kw::value, new CIntegerNode(static_cast<i32>(AIRand().State()))));
  list->Add(Pair("agents", new CIntegerNode(static_cast<i32>(AgentIdCounter()))));
  std::vector<CAIAgent*> written;
  for (u32 id = kFirstCountry; id <= kLastCountry; ++id) {
    CAIPlayer* player = ComputerCountry(id);
    if (!player || !player->King()) continue;
    std::vector<CAIAgent*> tree{player->King()};
    for (std::size_t i = 0; i < tree.size(); ++i) {
      CAIAgent* agent = tree[i];
      const i32 kind = CAgentSave::KindOf(*agent);
      if (kind < 0) continue;
      written.push_back(agent);
      list->Add(Pair("agent", WordsNode(CAgentSave::WriteAgent(*agent, kind))));
      for (CAIAgent* child : agent->Children()) tree.push_back(child);
      for (CAIAgent* plan : CAgentSave::KeptPlans(*agent)) tree.push_back(plan);
    }
  }
  const auto isWritten = [&written](const CAIAgent* agent) {
    return agent && std::find(written.begin(), written.end(), agent) != written.end();
  };
  GetScheduler().ForEachAgentEvent([&](CQZEvent& event) {
    const CObjectId& receiver = event.GetBody()->receiver;
    if (receiver.kind != IdKind::kAgent || receiver.id == 0) return;
    const CGameDate& due = event.GetBody()->due;
    i32 value = 0;
    if (const auto* tick = dynamic_cast<const CAITickEvent*>(&event)) {
      value = static_cast<i32>(tick->TickPayload());
    } else if (const CAIResourceTickBody* body = BodyOf<CAIResourceTickBody>(event)) {
      value = static_cast<i32>(body->resource);
    }
    list->Add(Pair("event", WordsNode({static_cast<i32>(event.GetType()), static_cast<i32>(receiver.id), due.year,
                                        due.month, due.day, value})));
  });
  for (u32 id = kFirstCountry; id <= kLastCountry; ++id) {
    CCountry* country = GetCountry(id);
    if (!country) continue;
    EachUnitOf(*country, [&](CUnit& unit) {
      if (!isWritten(unit.GetAgent()) && unit.RejectedBy().empty()) return;
      Words words;
      CAgentSave::UnitRef(words, &unit);
      CAgentSave::AgentRef(words, isWritten(unit.GetAgent()) ? unit.GetAgent() : nullptr);
      std::vector<CAIAgent*> by;
      for (CAIAgent* agent : unit.RejectedBy()) {
        if (isWritten(agent)) by.push_back(agent);
      }
      words.push_back(static_cast<i32>(by.size()));
      for (const CAIAgent* agent : by) CAgentSave::AgentRef(words, agent);
      list->Add(Pair("unit", WordsNode(words)));
    });
  }
  if (ProvinceTable().HasRecords()) {
    Words lands;
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      const CProvince& province = GetProvince(id);
      if (!isWritten(province.agent)) continue;
      lands.push_back(static_cast<i32>(id));
      CAgentSave::AgentRef(lands, province.agent);
    }
    if (!lands.empty()) list->Add(Pair("land", WordsNode(lands)));
  }
  for (int channel = 0; channel < kAIChannelCount; ++channel) {
    Words words{channel};
    for (const CAIAgent* agent : ChannelListeners(channel)) {
      if (isWritten(agent)) CAgentSave::AgentRef(words, agent);
    }
    if (words.size() > 1) list->Add(Pair("channel", WordsNode(words)));
  }
  return emit(list);
}

int ReadComputerPlayers(CStatementReader& reader) {
  SavedBlock fresh;
  fresh.present = true;
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) break;
    if (next < 0) return -1;
    const std::string_view key = KeyText(reader);
    if (key == "value" || key == "agents") {
      i32 number = 0;
      if (ReadNumberValue(reader, number)) {
        if (key == "value") {
          fresh.hasStream = true;
          fresh.stream = static_cast<u32>(number);
        } else {
          fresh.counter = number > 0 ? static_cast<u32>(number) : 0;
        }
      }
      continue;
    }
    std::vector<Words>* into = key == "agent"     ? &fresh.agents
                               : key == "event"   ? &fresh.events
                               : key == "unit"    ? &fresh.units
                               : key == "land"    ? &fresh.lands
                               : key == "channel" ? &fresh.channels
                                                  : nullptr;
    if (!reader.ValueIsBlock()) continue;
    if (!into) {
      if (reader.SkipBlock() != 0) return -1;
      continue;
    }
    CPtrList values;
    if (reader.ReadIntList(values) != 0) return -1;
    Words words;
    for (CListCell* cell = values.GetFirst(); cell; cell = cell->next) words.push_back(ListValueToInt(cell->value));
    into->push_back(std::move(words));
  }
  Pending() = std::move(fresh);
  return 0;
}

bool SavedKingsPending() { return Pending().present; }

void ForgetSavedKings() { Pending() = SavedBlock{}; }

bool TakeUpSavedKings() {
  if (!Pending().present) return false;
  const SavedBlock block = std::move(Pending());
  Pending() = SavedBlock{};
  CAgentSave save(block);
  save.MakeAgents();
  save.LinkTree();
  save.FillAgents();
  save.ReadUnitLinks();
  save.CheckUnitLinks();
  save.ReadChannels();
  save.ReadEvents();
  // The save's numbers and stream go on; a King it did not name takes a
  // number after them and starts afresh.
  SetAgentIdCounter(std::max(block.counter, AgentIdCounter()));
  if (block.hasStream) AIRand().Seed(block.stream);
  MarkAIStreamSeeded();
  for (u32 id = kFirstCountry; id <= kLastCountry; ++id) {
    CAIPlayer* player = ComputerCountry(id);
    CAIKing* king = player ? player->King() : nullptr;
    if (!king || king->GetId().id != 0) continue;
    king->AssignNewId();
    king->Start();
  }
  return true;
}

}  // namespace qz

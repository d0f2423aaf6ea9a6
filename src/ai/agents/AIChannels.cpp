/*
 * Keeps an ordered list of listening agents for each channel and passes the host's game notices to
 * them. A notice turns its channel into a hook number, the hook into a member function, and then
 * walks the channel's list calling it. Unsubscribing only empties a cell; a later walk erases it,
 * so lists can change while they are being walked. Each agent records its live cells, and those
 * records must match the lists. The unit functions further down also tie units to their agents,
 * offering new ones and taking back those that are deleted, leave the game or change sides.
 */
#include "ai/agents/AIChannels.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "ai/agents/AIAgent.h"
#include "core/events/Router.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/War.h"
#include "military/units/Unit.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

using ChannelList = AIChannelList;

// Never destroyed: a computer country left standing when the process ends
// is destroyed with the country list, after the statics of this file, and
// its King still unsubscribes then.
std::array<ChannelList, kAIChannelCount>& Channels() {
  static auto* channels = new std::array<ChannelList, kAIChannelCount>;
  return *channels;
}

bool IsChannel(int channel) { return channel >= 0 && channel < kAIChannelCount; }

// Hook of each channel, by channel.
constexpr std::array<int, kAIChannelCount> kChannelHooks = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 21, 22, 24,
    25, 26, 16, 17, 18, 34, 35, 27, 20, 19, 23, 28, 28, 30, 31, 32, 33, 36};

using UnitHook = void (CAITickReceiver::*)(CUnit&);
// Indexed by hook number less one, so the order must follow the hook numbers: hook 5 is entry 4,
// OnArmyCreated.
constexpr std::array<UnitHook, 14> kUnitHooks = {
    &CAITickReceiver::OnArmyMoved,          &CAITickReceiver::OnFleetMoved,
    &CAITickReceiver::OnArmyHalted,         &CAITickReceiver::OnFleetHalted,
    &CAITickReceiver::OnArmyCreated,        &CAITickReceiver::OnFleetCreated,
    &CAITickReceiver::OnArmyDeleted,        &CAITickReceiver::OnFleetDeleted,
    &CAITickReceiver::OnArmyBuildCancelled, &CAITickReceiver::OnFleetBuildCancelled,
    &CAITickReceiver::OnArmyCombatStarted,  &CAITickReceiver::OnFleetCombatStarted,
    &CAITickReceiver::OnArmyCombatEnded,    &CAITickReceiver::OnFleetCombatEnded};

using OneValueHook = void (CAITickReceiver::*)(u32);
using TwoValueHook = void (CAITickReceiver::*)(u32, u32);

// Hooks that take one value. Null for any other number makes the one-value NotifyAgents return
// without walking the channel.
OneValueHook OneValueHookOf(int hook) {
  switch (hook) {
    case 19: return &CAITickReceiver::OnArmyOrdered;
    case 20: return &CAITickReceiver::OnSiegeEvent;
    case 27: return &CAITickReceiver::OnReligionChanged;
    default: return nullptr;
  }
}

// Hooks that take two values. A channel raised with the wrong number of values finds null and is
// dropped: channel 27 has hook 19, which is not listed here.
TwoValueHook TwoValueHookOf(int hook) {
  switch (hook) {
    case 17: return &CAITickReceiver::OnControllerChanged;
    case 18: return &CAITickReceiver::OnProvinceOwnerChanged;
    case 21: return &CAITickReceiver::OnProvinceChanged;
    case 22: return &CAITickReceiver::OnProvinceDiscovered;
    case 23: return &CAITickReceiver::OnCasusBelli;
    case 24: return &CAITickReceiver::OnTradeRefused;
    case 25: return &CAITickReceiver::OnPeaceBetween;
    case 26: return &CAITickReceiver::OnWarBetween;
    case 28: return &CAITickReceiver::OnAllianceChanged;
    case 29: return &CAITickReceiver::OnHook29;
    case 30: return &CAITickReceiver::OnAllianceJoined;
    case 31: return &CAITickReceiver::OnAllianceLeft;
    case 32: return &CAITickReceiver::OnHook32;
    case 33: return &CAITickReceiver::OnAllianceLeftThird;
    case 34: return &CAITickReceiver::OnSettlementChanged;
    case 35: return &CAITickReceiver::OnMerchantSucceeded;
    case 36: return &CAITickReceiver::OnLeaderNotice;
    default: return nullptr;
  }
}

// Calls `call` on every listener of the channel, dropping cleared cells as
// it meets them. A cell added meanwhile at the head is not visited; one
// added at the end is.
template <class F>
void WalkChannel(int channel, F&& call) {
  const auto index = static_cast<std::size_t>(channel);
  ChannelList& list = Channels()[index];
  // A raise is counted even when nobody listens; the heard count below rises once per call made.
  ++ChannelCounts().raised[index];
  for (auto cell = list.begin(); cell != list.end();) {
    // Only emptied cells are erased, and no agent records those. Erasing from a list leaves the
    // iterators to its other cells valid.
    if (*cell == nullptr) {
      cell = list.erase(cell);
      continue;
    }
    ++ChannelCounts().heard[index];
    // The listener may subscribe or unsubscribe agents here: new cells do not move this one, and
    // Unsubscribe empties a cell without erasing it.
    call(**cell);
    ++cell;
  }
}

}  // namespace

CChannelCounts& ChannelCounts() {
  static CChannelCounts counts;
  return counts;
}

// Channel and hook numbers differ from channel 15 on, which has hook 21, and channels 29 and 30
// share hook 28. A number outside the channels gives 0, which no notice accepts.
int ChannelHook(int channel) { return IsChannel(channel) ? kChannelHooks[static_cast<std::size_t>(channel)] : 0; }

// Does not look for an earlier subscription: an agent subscribed twice has two cells and is called
// twice.
void Subscribe(CAIAgent& agent, int channel, bool atHead) {
  if (!IsChannel(channel)) return;
  ChannelList& list = Channels()[static_cast<std::size_t>(channel)];
  if (atHead) {
    list.push_front(&agent);
    agent.channelCells_.push_back({channel, list.begin()});
  } else {
    list.push_back(&agent);
    // The iterator to the new cell stays valid until that cell is erased, whatever else joins or
    // leaves the list.
    agent.channelCells_.push_back({channel, std::prev(list.end())});
  }
}

// Returns a copy without the emptied cells, in hearing order; an agent with two cells appears
// twice.
std::vector<CAIAgent*> ChannelListeners(int channel) {
  std::vector<CAIAgent*> listeners;
  if (!IsChannel(channel)) return listeners;
  for (CAIAgent* agent : Channels()[static_cast<std::size_t>(channel)]) {
    if (agent) listeners.push_back(agent);
  }
  return listeners;
}

// A cleared cell has no record in its agent: the walk that erases it
// invalidates nothing an agent still holds.
void Unsubscribe(CAIAgent& agent, int channel) {
  if (!IsChannel(channel)) return;
  ChannelList& list = Channels()[static_cast<std::size_t>(channel)];
  // Empties only the agent's first cell in this channel; a second subscription stays in force.
  for (auto cell = list.begin(); cell != list.end(); ++cell) {
    if (*cell != &agent) continue;
    *cell = nullptr;
    std::erase_if(agent.channelCells_, [&](const AIChannelCell& record) { return record.at == cell; });
    return;
  }
}

// Goes by the agent's own records instead of searching the channels. It must run before the agent
// is freed, or walks would call through a dangling pointer.
void UnsubscribeEverywhere(CAIAgent& agent) {
  for (const AIChannelCell& record : agent.channelCells_) *record.at = nullptr;
  agent.channelCells_.clear();
}

bool ClearChannels() {
  for (ChannelList& list : Channels()) {
    for (CAIAgent* agent : list) {
      // The agents' records go before the cells do, or a later UnsubscribeEverywhere would write
      // through iterators into erased cells.
      if (agent) agent->channelCells_.clear();
    }
    list.clear();
  }
  return true;
}

// Counts emptied cells that no walk has erased yet, so it can exceed the number of listeners.
u32 ChannelCellCount(int channel) {
  return IsChannel(channel) ? static_cast<u32>(Channels()[static_cast<std::size_t>(channel)].size()) : 0;
}

u32 ChannelCellCount() {
  u32 count = 0;
  for (int channel = 0; channel < kAIChannelCount; ++channel) count += ChannelCellCount(channel);
  return count;
}

void NotifyUnitAgents(int channel, CUnit& unit) {
  if (!IsHost()) return;
  const int hook = ChannelHook(channel);
  if (hook < 1 || hook > 14) return;
  const UnitHook call = kUnitHooks[static_cast<std::size_t>(hook - 1)];
  // The unit's own agent hears first and needs no subscription; if it also listens on the channel,
  // it is called a second time by the walk.
  if (CAIAgent* agent = unit.GetAgent()) (agent->*call)(unit);
  WalkChannel(channel, [&](CAIAgent& listener) { (listener.*call)(unit); });
}

void NotifyAgents(int channel, u32 a) {
  if (!IsHost()) return;
  const OneValueHook call = OneValueHookOf(ChannelHook(channel));
  if (!call) return;
  WalkChannel(channel, [&](CAIAgent& listener) { (listener.*call)(a); });
}

void NotifyAgents(int channel, u32 a, u32 b) {
  if (!IsHost()) return;
  const TwoValueHook call = TwoValueHookOf(ChannelHook(channel));
  if (!call) return;
  WalkChannel(channel, [&](CAIAgent& listener) { (listener.*call)(a, b); });
}

void NotifyAgents(int channel, u32 a, CNamedObject* combat, u32 c) {
  // Only hook 15 takes these arguments, and among the channels only number 14 has it.
  if (!IsHost() || ChannelHook(channel) != 15) return;
  WalkChannel(channel, [&](CAIAgent& listener) { listener.OnCombatEvent(a, combat, c); });
}

void NotifyAgents(int channel, u32 a, u32 b, u32 c, f32 value) {
  // Hook 16 belongs to channel 20 alone; any other channel is ignored.
  if (!IsHost() || ChannelHook(channel) != 16) return;
  WalkChannel(channel, [&](CAIAgent& listener) { listener.OnHouseholdNotice(a, b, c, value); });
}

AIKingHooks& GetAIKingHooks() {
  static AIKingHooks hooks;
  return hooks;
}

namespace {

CAIAgent* ActiveKingOf(const CUnit& unit) {
  const auto king = GetAIKingHooks().activeKingOf;
  return king ? king(unit.GetOwnerId()) : nullptr;
}

// Offers a new unit to the agent it already names, then tells the channel, and turns to the active
// king last.
void OnUnitCreated(CUnit& unit, bool fleet) {
  if (!IsHost()) return;
  if (CAIAgent* agent = unit.GetAgent()) {
    if (fleet) {
      agent->OfferFleet(unit);
    } else {
      agent->OfferArmy(unit);
    }
  }
  NotifyUnitAgents(fleet ? ai_channel::kFleetCreated : ai_channel::kArmyCreated, unit);
  // The agent is read again because a listener may have taken the unit during the notice; the king
  // is offered only what is still unclaimed.
  if (unit.GetAgent()) return;
  if (CAIAgent* king = ActiveKingOf(unit)) {
    if (fleet) {
      king->OfferFleet(unit);
    } else {
      king->OfferArmy(unit);
    }
  }
}

void OnUnitDeleted(CUnit& unit, bool fleet) {
  if (!IsHost()) return;
  if (CAIAgent* agent = unit.GetAgent()) {
    // The unit stops naming its agent before the agent is told to release it.
    CAIAgent::SetUnitAgent(unit, nullptr);
    if (fleet) {
      agent->ReleaseFleet(unit);
    } else {
      agent->ReleaseArmy(unit);
    }
  }
  NotifyUnitAgents(fleet ? ai_channel::kFleetDeleted : ai_channel::kArmyDeleted, unit);
}

}  // namespace

void OnArmyCreated(CUnit& unit) { OnUnitCreated(unit, false); }
void OnFleetCreated(CUnit& unit) { OnUnitCreated(unit, true); }
void OnArmyDeleted(CUnit& unit) { OnUnitDeleted(unit, false); }
void OnFleetDeleted(CUnit& unit) { OnUnitDeleted(unit, true); }

void OnUnitLeavesGame(CUnit& unit) {
  // A unit its country deleted was told of inside the deletion; one that
  // goes with its country or the game is told of now.
  if (unit.deleted == 0) {
    if (unit.IsNaval()) {
      OnFleetDeleted(unit);
    } else {
      OnArmyDeleted(unit);
    }
  }
  // Whatever machine this is, no agent may keep the unit once it is gone.
  if (CAIAgent* agent = unit.GetAgent()) {
    CAIAgent::SetUnitAgent(unit, nullptr);
    // Both releases are called, without asking which kind of unit it is.
    agent->ReleaseArmy(unit);
    agent->ReleaseFleet(unit);
  }
  // Walks a copy, since RemoveRejected may change the unit's own list of refusers.
  const std::vector<CAIAgent*> refusers = unit.RejectedBy();
  for (CAIAgent* agent : refusers) agent->RemoveRejected(unit);
  CAIAgent::ClearRefusers(unit);
}

void OnUnitChangesSides(CUnit& unit) {
  // A loaded game hands a unit only to an agent of its own country: the
  // game going on must not keep it with the one it left.
  CAIAgent* agent = unit.GetAgent();
  // The unit must already have its new owner when this is called, or the comparison would still
  // match and the old agent would keep it.
  if (!agent || agent->GetCountry() == unit.GetOwner()) return;
  CAIAgent::SetUnitAgent(unit, nullptr);
  if (unit.IsNaval()) {
    agent->ReleaseFleet(unit);
  } else {
    agent->ReleaseArmy(unit);
  }
}

void OnProvinceNotice(u32 provinceId, u32 value) {
  if (!IsHost() || !ProvinceTable().HasRecords()) return;
  CProvince& province = GetProvince(provinceId);
  // The agent named by the province hears first, without a subscription, and the channel's
  // listeners follow.
  if (CAIAgent* agent = province.agent) agent->OnProvinceChanged(provinceId, value);
  NotifyAgents(ai_channel::kBlockade, provinceId, value);
}

void AnnounceWars() {
  if (!IsHost()) return;
  EachInList<CWar>(DiplomacyLists().wars, [](CWar& war) {
    // Both sides are dereferenced below, so a war lacking one is passed over.
    if (!war.HasBothSides()) return;
    for (u32 attacker : war.attackers->members) {
      // One notice goes out for each pair, attacker first: two attackers against three defenders
      // make six.
      for (u32 defender : war.defenders->members) NotifyAgents(ai_channel::kWar, attacker, defender);
    }
  });
}

}  // namespace qz

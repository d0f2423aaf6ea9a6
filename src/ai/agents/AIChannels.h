#pragma once
// The computer players' news. The game model calls these directly when it
// changes something: unit news reaches the unit's controlling agent first,
// then every agent subscribed to the channel; other news only the
// subscribers. There are 36 channels, each tied to one notification hook of
// CAITickReceiver (ai/agents/AITickReceiver.h). Every notification does
// nothing unless this machine runs the simulation.
//
// A channel is a list of cells. Unsubscribing (or an agent's deletion)
// clears the cell; the next notification on that channel drops it, so a
// hook may subscribe or unsubscribe while a walk is under way.
#include <array>
#include <vector>

#include "core/Types.h"

namespace qz {

class CAIAgent;
class CNamedObject;
class CUnit;

inline constexpr int kAIChannelCount = 36;

namespace ai_channel {
inline constexpr int kUnitMoved = 0;       // 1 for a fleet
inline constexpr int kUnitHalted = 2;      // 3 for a fleet
inline constexpr int kArmyCreated = 4;
inline constexpr int kFleetCreated = 5;
inline constexpr int kArmyDeleted = 6;
inline constexpr int kFleetDeleted = 7;
inline constexpr int kBuildCancelled = 8;  // 9 for a fleet
inline constexpr int kCombatStarted = 10;  // 11 for a fleet
inline constexpr int kCombatEnded = 12;    // 13 for a fleet
inline constexpr int kCombatEvent = 14;
inline constexpr int kBlockade = 15;
inline constexpr int kDiscovery = 16;
inline constexpr int kTradeRefused = 17;
inline constexpr int kPeace = 18;
inline constexpr int kWar = 19;
inline constexpr int kHousehold = 20;
inline constexpr int kController = 21;
inline constexpr int kOwner = 22;
inline constexpr int kSettlement = 23;
inline constexpr int kMerchant = 24;
inline constexpr int kReligion = 25;
inline constexpr int kSiege = 26;
inline constexpr int kArmyOrdered = 27;
inline constexpr int kCasusBelli = 28;
inline constexpr int kLeader = 35;
}  // namespace ai_channel

// The hook (1 to 36) a channel calls; 0 for a channel outside 0..35.
int ChannelHook(int channel);

// Adds the agent at the channel's head (plans) or end (other agents); a
// channel outside 0..35 takes nobody.
void Subscribe(CAIAgent& agent, int channel, bool atHead);
void Unsubscribe(CAIAgent& agent, int channel);
// Clears every cell of the agent in all channels (its deletion).
void UnsubscribeEverywhere(CAIAgent& agent);
// The listeners of a channel in their order, cleared cells left out.
std::vector<CAIAgent*> ChannelListeners(int channel);
// Frees every cell of all 36 lists; true.
bool ClearChannels();
// Cells (cleared ones too) of a channel, and of all channels.
u32 ChannelCellCount(int channel);
u32 ChannelCellCount();

// Unit news: the unit's agent, then the channel's listeners.
// How often each channel was raised and how many listeners heard it since
// the process began: what the benchmarks report.
struct CChannelCounts {
  std::array<u64, kAIChannelCount> raised{};
  std::array<u64, kAIChannelCount> heard{};
};
CChannelCounts& ChannelCounts();

void NotifyUnitAgents(int channel, CUnit& unit);
// Other news, to the listeners only, values passed unchanged.
void NotifyAgents(int channel, u32 a);
void NotifyAgents(int channel, u32 a, u32 b);
void NotifyAgents(int channel, u32 a, CNamedObject* combat, u32 c);
void NotifyAgents(int channel, u32 a, u32 b, u32 c, f32 value);

// --- the game model's entry points -------------------------------------------------
// A new army is offered to its agent (if any), heard on channel 4, and
// offered to its country's King while still without an agent.
void OnArmyCreated(CUnit& unit);
void OnFleetCreated(CUnit& unit);
// The agent releases the unit before the listeners hear of it.
void OnArmyDeleted(CUnit& unit);
void OnFleetDeleted(CUnit& unit);
// A unit leaves the game: the deletion notice of its kind (unless its
// country's deletion gave it already), and every agent that refused it
// forgets it.
void OnUnitLeavesGame(CUnit& unit);
// A unit gone over to another country (a switch of allegiance, an
// annexation) leaves the agent of the country it served.
void OnUnitChangesSides(CUnit& unit);
// A province's blockade state: its in-work agent, then channel 15.
void OnProvinceNotice(u32 provinceId, u32 value);
// Every war of the game at its start, attacker and defender pairs, on
// channel 19.
void AnnounceWars();

// What the ai area needs of the King, which is built later (unset: no
// country has an active King).
class CTerritory;
struct AIKingHooks {
  CAIAgent* (*activeKingOf)(u32 countryId) = nullptr;
  // The King of a computer country owning the land territory hears of a
  // sea territory linked to it or cut from it; every King, of a land
  // territory that goes; the owner of a besieged province, of its siege.
  void (*territoryLink)(CTerritory* land, CTerritory* sea, bool gained) = nullptr;
  void (*territoryRemoved)(CTerritory* land) = nullptr;
  void (*siegeNotice)(CNamedObject* combat) = nullptr;
};
AIKingHooks& GetAIKingHooks();

}  // namespace qz

#pragma once
// The bodies of the events battles and sieges send: each travels byte for
// byte in network packets, so every layout is pinned by its asserts. Every
// body starts with the common 20-byte head; object ids take 8 bytes.
#include <cstddef>
#include <vector>

#include "core/Types.h"
#include "core/events/Event.h"
#include "core/objects/ObjectId.h"
#include "core/time/GameDate.h"

namespace qz {

class CNamedObject;
class CQZEvent;

// The combat-unit event: a number, an object, a date. 25 (create, to the
// province: the kind), 26 (delete, to the province), 33 (the assault asked
// of the combat server), and a combat's own 30 (its next day), 31 (started),
// 32 (ended, to itself and to the combat server) and 34 (change of mode:
// the mode), each naming the combat.
struct CCombatCreateBody {
  CEventBody head;
  u32 kind = 0;
  CObjectId combat;
  CGameDate date;
  u32 spare = 0;
};
static_assert(sizeof(CCombatCreateBody) == 40 && offsetof(CCombatCreateBody, kind) == 20 &&
              offsetof(CCombatCreateBody, combat) == 24 && offsetof(CCombatCreateBody, date) == 32);

// 27 add, 28 destroy, 29 remove a unit: the combat that sends it, the unit
// and its side.
struct CCombatUnitBody {
  CEventBody head;
  CObjectId combat;
  CObjectId unit;
  u8 attacker = 0;
  u8 pad[3] = {};
};
static_assert(sizeof(CCombatUnitBody) == 40 && offsetof(CCombatUnitBody, combat) == 20 &&
              offsetof(CCombatUnitBody, unit) == 28 && offsetof(CCombatUnitBody, attacker) == 36);

// 37: one side's loss of one day.
struct CCombatResultBody {
  CEventBody head;
  CObjectId combat;
  u32 fire = 0;
  f32 men = 0.0f;
  f32 morale = 0.0f;
  u8 attacker = 0;
  u8 pad[3] = {};
};
static_assert(sizeof(CCombatResultBody) == 44 && offsetof(CCombatResultBody, fire) == 28 &&
              offsetof(CCombatResultBody, men) == 32 && offsetof(CCombatResultBody, morale) == 36 &&
              offsetof(CCombatResultBody, attacker) == 40);

// 35: a side retreats (province 0: each unit chooses).
struct CCombatRetreatBody {
  CEventBody head;
  CObjectId combat;
  u32 province = 0;
  u8 attacker = 0;
  u8 pad[3] = {};
};
static_assert(sizeof(CCombatRetreatBody) == 36 && offsetof(CCombatRetreatBody, province) == 28 &&
              offsetof(CCombatRetreatBody, attacker) == 32);

// 137, 139: won, with the losers' country ids after the head; 138, 140:
// lost, the head alone.
struct CBattleOutcomeBody {
  CEventBody head;
  u32 province = 0;
  u16 decisive = 0;
  u16 pad = 0;
  u16 count = 0;
  u16 pad2 = 0;
};
static_assert(sizeof(CBattleOutcomeBody) == 32 && offsetof(CBattleOutcomeBody, province) == 20 &&
              offsetof(CBattleOutcomeBody, decisive) == 24 && offsetof(CBattleOutcomeBody, count) == 28);
inline constexpr u32 kBattleLostSize = 28;

// 38: a month's siege roll.
struct CSiegeResultBody {
  CEventBody head;
  CObjectId siege;
  i32 roll = 0;
  i32 second = -100000;
};
static_assert(sizeof(CSiegeResultBody) == 36 && offsetof(CSiegeResultBody, roll) == 28 &&
              offsetof(CSiegeResultBody, second) == 32);

// 39: the garrison a siege builds.
struct CFortressUnitBody {
  CEventBody head;
  CObjectId siege;
  u32 ticks = 0;
  CObjectId unit;
  CObjectId leader;
  i32 infantry = 0;
  i32 cavalry = 0;
  i32 artillery = 0;
};
static_assert(sizeof(CFortressUnitBody) == 60 && offsetof(CFortressUnitBody, ticks) == 28 &&
              offsetof(CFortressUnitBody, unit) == 32 && offsetof(CFortressUnitBody, leader) == 40 &&
              offsetof(CFortressUnitBody, infantry) == 48 && offsetof(CFortressUnitBody, artillery) == 56);

// 40, 41: damage to the province's fortress or city.
struct CFortressDamageBody {
  CEventBody head;
  f32 amount = 0.0f;
};
static_assert(sizeof(CFortressDamageBody) == 24 && offsetof(CFortressDamageBody, amount) == 20);

// 169 to a combat: the leader who died.
struct CKillLeaderBody {
  CEventBody head;
  CObjectId leader;
};
static_assert(sizeof(CKillLeaderBody) == 28 && offsetof(CKillLeaderBody, leader) == 20);

// --- posting -----------------------------------------------------------------------------

// A unit event of a combat (27 to 29) for the combat, routed everywhere now.
void RouteCombatUnitEvent(u32 type, const CObjectId& combat, const CObjectId& unit, u8 attacker);
// A combat-unit event naming the combat (31, 32) to the receiver, routed
// everywhere now.
void RouteCombatNotice(u32 type, const CObjectId& receiver, const CObjectId& combat);
// The same body to the combat, local only, due on the date (the phase of
// tomorrow).
void PostCombatUnitEventAt(u32 type, const CObjectId& combat, const CGameDate& date);
// A won event (137 or 139) with the losers' ids, or a lost one (138, 140),
// routed everywhere now to the country.
void RouteBattleWon(u32 type, u32 country, u32 province, bool decisive, const std::vector<u32>& losers);
void RouteBattleLost(u32 type, u32 country, u32 province, bool decisive);
// The losers' ids a won event holds, never more than its body carries.
std::vector<u32> LosersOf(const CQZEvent& event);

}  // namespace qz

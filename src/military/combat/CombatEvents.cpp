/*
 * Builds the events that tell combats and countries how a battle goes, and reads the losers back
 * out of a won event. The senders fill a body and give the event away, either to the router for
 * every machine at once or to the scheduler for a later date. The won event's constructor and
 * LosersOf share one layout, a fixed head followed by packed u32 ids, so they must change
 * together.
 */
#include "military/combat/CombatEvents.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/events/EventClasses.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"

namespace qz {
namespace {

// The won event: a head and the losers' ids, as many as it was built for.
class CBattleWonEvent final : public CVariableBodyEvent {
 public:
  CBattleWonEvent(u32 type, const CObjectId& receiver, const std::vector<u32>& losers)
      : CVariableBodyEvent(type, receiver, static_cast<u32>(losers.size())) {
    // The ids get what the head leaves of the body: 44 bytes less the 32 of the head hold three.
    const std::size_t room = (GetSize() - sizeof(CBattleOutcomeBody)) / sizeof(u32);
    const std::size_t count = std::min(room, losers.size());
    Payload<CBattleOutcomeBody>().count = static_cast<u16>(count);
    // An empty list may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count > 0) std::memcpy(Bytes() + sizeof(CBattleOutcomeBody), losers.data(), count * sizeof(u32));
  }
  CBattleOutcomeBody& Head() { return Payload<CBattleOutcomeBody>(); }
};

}  // namespace

void RouteCombatUnitEvent(u32 type, const CObjectId& combat, const CObjectId& unit, u8 attacker) {
  auto event = std::make_unique<CPayloadEvent<CCombatUnitBody>>(type, combat);
  event->Body().combat = combat;
  event->Body().unit = unit;
  event->Body().attacker = attacker;
  RouteEventEverywhereNow(std::move(event));
}

void RouteCombatNotice(u32 type, const CObjectId& receiver, const CObjectId& combat) {
  auto event = std::make_unique<CPayloadEvent<CCombatCreateBody>>(type, receiver);
  event->Body().combat = combat;
  RouteEventEverywhereNow(std::move(event));
}

void PostCombatUnitEventAt(u32 type, const CObjectId& combat, const CGameDate& date) {
  auto event = std::make_unique<CPayloadEvent<CCombatCreateBody>>(type, combat);
  event->Body().combat = combat;
  // The due day goes to the scheduler alone; the body's own date keeps its default.
  PostEventAt(std::move(event), date);
}

void RouteBattleWon(u32 type, u32 country, u32 province, bool decisive, const std::vector<u32>& losers) {
  auto event = std::make_unique<CBattleWonEvent>(type, CountryId(country), losers);
  event->Head().province = province;
  event->Head().decisive = decisive ? 1 : 0;
  RouteEventEverywhereNow(std::move(event));
}

void RouteBattleLost(u32 type, u32 country, u32 province, bool decisive) {
  auto event = std::make_unique<CFixedBodyEvent>(type, CountryId(country), kBattleLostSize);
  auto* bytes = reinterpret_cast<u8*>(event->GetBody());
  // This body stops at 28 bytes, before the struct's count, so fields are copied in by offset
  // instead of through a reference to the full 32-byte struct.
  std::memcpy(bytes + offsetof(CBattleOutcomeBody, province), &province, sizeof(u32));
  const u16 flag = decisive ? 1 : 0;
  std::memcpy(bytes + offsetof(CBattleOutcomeBody, decisive), &flag, sizeof(u16));
  RouteEventEverywhereNow(std::move(event));
}

std::vector<u32> LosersOf(const CQZEvent& event) {
  std::vector<u32> losers;
  const auto* head = BodyOf<CBattleOutcomeBody>(event);
  if (!head) return losers;
  const std::size_t room = (event.GetSize() - sizeof(CBattleOutcomeBody)) / sizeof(u32);
  const u8* ids = event.GetBodyBytes() + sizeof(CBattleOutcomeBody);
  // The smaller number wins: a head that counts five ids in a 44-byte body yields three.
  for (std::size_t i = 0; i < std::min<std::size_t>(head->count, room); ++i) {
    u32 id = 0;
    std::memcpy(&id, ids + i * sizeof(u32), sizeof(u32));
    losers.push_back(id);
  }
  return losers;
}

}  // namespace qz

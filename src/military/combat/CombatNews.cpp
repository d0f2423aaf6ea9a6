#include "military/combat/CombatNews.h"

#include "country/object/MessageSlots.h"
#include "world/provinces/Province.h"

namespace qz {
namespace {

// The kinds whose text tells who attacks us: heading, place, attacker.
bool NamesTheAttacker(u32 type) {
  return type == combat_news::kNavalAttacked || type == combat_news::kLandAttacked ||
         type == combat_news::kSiegeOfOwnProvince;
}

}  // namespace

void PostCombatNews(u32 type, u32 attackerId, const char* attackerName, const CProvince& province) {
  const MessageSlots& slots = GetMessageSlots();
  const char* place = province.GetName();
  const i32 at = static_cast<i32>(province.provinceId);
  const i32 country = static_cast<i32>(attackerId);
  if (NamesTheAttacker(type)) {
    if (slots.post3At) slots.post3At(type, country, place, place, attackerName ? attackerName : "", at);
    return;
  }
  if (slots.post2At) slots.post2At(type, country, place, place, at);
}

}  // namespace qz

#include "app/hash/StateHash.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/events/Event.h"
#include "core/events/EventHeap.h"
#include "core/events/ScreenEvents.h"
#include "core/events/Scheduler.h"
#include "core/keywords/KeywordTable.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"
#include "country/blocks/CountryBlockKeys.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/FixedRuleCountries.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/state/GlobalState.h"
#include "game/ProvinceSection.h"
#include "military/combat/Combat.h"
#include "military/combat/CombatSave.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr u64 kPrime = 1099511628211ull;

// Releases a tree made for hashing.
class CTreeRef {
 public:
  explicit CTreeRef(CValueNode* node) : node_(node) {
    if (node_) node_->AddRef();
  }
  ~CTreeRef() {
    if (node_) node_->Release();
  }
  CTreeRef(const CTreeRef&) = delete;
  CTreeRef& operator=(const CTreeRef&) = delete;
  const CValueNode* get() const { return node_; }

 private:
  CValueNode* node_;
};

void AddWritten(CStateHash& hash, CValueNode* tree) {
  const CTreeRef ref(tree);
  hash.AddTree(ref.get());
}

// A key of the format's own is written as its keyword.
std::string_view KeyName(const CValueNode* key) {
  if (key == nullptr) return {};
  const u32 keyword = key->GetKeywordId();
  const char* text = keyword != 0 ? KeywordText(keyword) : key->GetName();
  return text ? text : "";
}

bool IsSkippedPair(const CValueNode* child, std::initializer_list<std::string_view> keys) {
  auto* pair = const_cast<CValueNode*>(child)->AsPair();
  const std::string_view name = pair ? KeyName(pair->Key()) : "";
  return !name.empty() && std::find(keys.begin(), keys.end(), name) != keys.end();
}

// A relation of value 0 that refuses no trade and holds no cause for war:
// the host writes one where it only carries the host's own marks, which the
// other machines never set, so the shared state leaves every such relation
// out on all machines alike.
bool IsBareRelation(const CValueNode* child, std::initializer_list<std::string_view> keys) {
  auto* pair = const_cast<CValueNode*>(child)->AsPair();
  if (pair == nullptr || KeyName(pair->Key()) != "relation") return false;
  CListNode* fields = pair->Value() ? pair->Value()->AsList() : nullptr;
  if (fields == nullptr) return false;
  bool bare = true;
  fields->EachChild([&bare, keys](const CValueNode* field) {
    if (IsSkippedPair(field, keys)) return;
    auto* entry = const_cast<CValueNode*>(field)->AsPair();
    const std::string_view name = entry ? KeyName(entry->Key()) : "";
    const CValueNode* value = entry ? entry->Value() : nullptr;
    if (name == "tag") return;
    if (name == "value" && value && value->GetFloat() == 0.0f) return;
    if (name == "refusetrade" && value && KeyName(value) == "no") return;
    bare = false;
  });
  return bare;
}

// The date of a war's last action: the host stamps it at every day of a
// battle, which it alone runs; the others learn of a battle's end only.
bool IsHostStamp(std::string_view within, const CValueNode* child) {
  auto* pair = const_cast<CValueNode*>(child)->AsPair();
  return within == "war" && pair && KeyName(pair->Key()) == "enddate";
}

// A written tree as CStateHash::AddTree hashes it, without the pairs of the
// named keys at any depth, the host's bare relations and its war stamps.

void AddTreeSkipping(CStateHash& hash, const CValueNode* node, std::initializer_list<std::string_view> keys,
                     std::string_view within = {}) {
  if (node == nullptr) {
    hash.AddTree(node);
    return;
  }
  auto* mutableNode = const_cast<CValueNode*>(node);
  if (CListNode* list = mutableNode->AsList()) {
    std::vector<const CValueNode*> kept;
    list->EachChild([&kept, keys, within](const CValueNode* child) {
      if (IsSkippedPair(child, keys) || IsBareRelation(child, keys) || IsHostStamp(within, child)) return;
      kept.push_back(child);
    });
    hash.AddU32(node->Kind());
    hash.AddU32(static_cast<u32>(kept.size()));
    for (const CValueNode* child : kept) AddTreeSkipping(hash, child, keys);
    return;
  }
  if (CValuePair* pair = mutableNode->AsPair()) {
    hash.AddU32(node->Kind());
    hash.AddTree(pair->Key());
    AddTreeSkipping(hash, pair->Value(), keys, KeyName(pair->Key()));
    return;
  }
  hash.AddTree(node);
}

// A written block without the pairs of the named keys, at any depth.
void AddTreeWithout(CStateHash& hash, CValueNode* tree, std::initializer_list<std::string_view> keys) {
  const CTreeRef ref(tree);
  AddTreeSkipping(hash, ref.get(), keys);
}

u32 IdOfCountry(const CCountry* country) { return country ? country->GetCountryId() : 0; }

void HashCountries(CStateHash& hash, bool shared) {
  for (u32 id = 0; id < kCountrySlotCount; ++id) {
    const CCountry* country = GetCountry(id);
    if (country == nullptr) continue;
    hash.AddU32(id);
    if (shared) {
      // What a country's block keeps of the host's own queue: its pending
      // random event and the undoing of the game events it applied; and the
      // pirates' next appearance, which the host alone draws; the day
      // each unit's next step ends, which the host's unit server keeps; the
      // names the host gave new units, which reach the others the next
      // day; and the host's marks of a war being declared and a question
      // awaiting its answer.
      AddTreeWithout(hash, country->Write(),
                     {country_block::kRandomEventKey, country_block::kEventUndoKey, country_block::kMonarchRestoreKey,
                      CPirateCountry::kSpawnKey, "movetime", country_block::kPendingRenameKey, "callmark",
                      "pendinganswer"});
    } else {
      AddWritten(hash, country->Write());
    }
    // Running values the save does not carry but every machine derives.
    for (const f32 rating : country->ratings) hash.AddF32(rating);
    hash.AddF32(country->lastMonthIncome);
    hash.AddF32(country->manpowerIncome);
    hash.AddI32(country->capital);
    for (const i32 count : country->unitCounts) hash.AddI32(count);
  }
}

void HashCentresOfTrade(CStateHash& hash) {
  const CCOTList& centres = CentresOfTrade();
  hash.AddU32(centres.Count());
  for (u32 i = 0; i < centres.Count(); ++i) {
    AddWritten(hash, centres.At(i)->Write());
    hash.AddF32(centres.At(i)->value);
  }
}

void HashProvinces(CStateHash& hash, bool shared) {
  // The records past the map too: their seasons are rolled with the rest.
  for (u32 id = 1; id < kProvinceCount; ++id) {
    const CProvince& province = GetProvince(id);
    if (shared) {
      // The natives' measure of a conquistador is the host's: its natives
      // server alone runs.
      AddTreeWithout(hash, WriteProvince(province), {"conquistador"});
    } else {
      AddWritten(hash, WriteProvince(province));
    }
    hash.AddU32(IdOfCountry(province.GetOwner()));
    hash.AddU32(IdOfCountry(province.GetController()));
    hash.AddBytes(province.knownBy.data(), province.knownBy.size());
    hash.AddU32(province.blockaded);
  }
}

// The running battles and sieges, by what a save keeps of them. The host
// alone runs a battle's days: the phase and its day count, the dice and
// losses of the phase and the next day's date are its own, a client keeps
// the first roll and follows the results. A siege's sides take their units'
// morale on the host's siege days, and while the besiegers fight a battle
// the host's may run ahead of the others', who take it with the next day's
// roll.
void HashCombats(CStateHash& hash, bool shared) {
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& province = GetProvince(id);
    for (const CCombat* combat : CombatsIn(province)) {
      if (shared) {
        if (IsSiegeKind(combat->Kind())) {
          AddTreeWithout(hash, WriteCombat(*combat), {"phase", "phase_day", "dice", "losses", "next", "morale"});
        } else {
          AddTreeWithout(hash, WriteCombat(*combat), {"phase", "phase_day", "dice", "losses", "next"});
        }
      } else {
        AddWritten(hash, WriteCombat(*combat));
      }
    }
  }
}

// An event every machine posts for itself: delivered here, never sent, not
// for the host's managers, which exist on the host alone, not the end of
// the game, which the host alone keeps waiting, and not a battle's next day
// or a unit's next step, which the host alone runs.
bool HeldByEveryMachine(const CQZEvent& event) {
  return event.toLocal != 0 && event.toNetwork == 0 && event.GetBody()->receiver.kind != IdKind::kHostManager &&
         event.GetType() != CQZEVT_GAME_END && event.GetType() != CQZEVT_COMBAT_PHASE &&
         event.GetType() != CQZEVT_UNNAMED_57;
}

// Each queued event by its type, date, receiver and body; their order in
// the queue does not count.
void HashQueue(CStateHash& hash, bool shared) {
  std::vector<u64> events;
  GetScheduler().ForEachEvent([&events, shared](CQZEvent& event) {
    // A window refresh is the screen's business: no save keeps it, so a
    // game loaded from one holds the same state without it.
    if (IsScreenOnlyEvent(event.GetType())) return;
    if (shared && !HeldByEveryMachine(event)) return;
    // The computer players' agents are the host's own machinery: a loaded
    // game starts them afresh.
    if (event.GetBody()->receiver.kind == IdKind::kAgent) return;
    events.push_back(EventFingerprint(event));
  });
  std::sort(events.begin(), events.end());
  hash.AddU32(static_cast<u32>(events.size()));
  for (const u64 event : events) hash.AddU64(event);
}

u64 HashGame(bool shared) {
  CStateHash hash;
  hash.AddI32(CurrentGameDate().DayNumber());
  HashCountries(hash, shared);
  HashProvinces(hash, shared);
  if (shared) {
    // The host's generator, the saved order of its queue and the events of
    // it that the save keeps whole, and its id counter: each machine numbers
    // its own objects.
    AddTreeWithout(hash, GlobalState().Write(),
                   {CGlobalState::kRandomStateKey, CGlobalState::kLocalRandomStateKey, CGlobalState::kQueueKey,
                    CGlobalState::kQueuedEventKey,
                    CGlobalState::kIdCounterKey});
  } else {
    AddWritten(hash, GlobalState().Write());
  }
  HashQueue(hash, shared);
  HashCentresOfTrade(hash);
  HashCombats(hash, shared);
  return hash.Value();
}


}  // namespace

void CStateHash::AddBytes(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const u8*>(data);
  for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * kPrime;
}

void CStateHash::AddText(std::string_view text) {
  AddU32(static_cast<u32>(text.size()));
  AddBytes(text.data(), text.size());
}

void CStateHash::AddTree(const CValueNode* node) {
  if (node == nullptr) {
    AddU32(0xFFFFFFFFu);
    return;
  }
  auto* mutableNode = const_cast<CValueNode*>(node);
  AddU32(node->Kind());
  if (CListNode* list = mutableNode->AsList()) {
    AddU32(list->Count());
    list->EachChild([this](const CValueNode* child) { AddTree(child); });
    return;
  }
  if (CValuePair* pair = mutableNode->AsPair()) {
    AddTree(pair->Key());
    AddTree(pair->Value());
    return;
  }
  switch (node->Kind()) {
    case node_kind::kInteger: AddI32(node->GetInt()); return;
    case node_kind::kFloat: AddF32(node->GetFloat()); return;
    case node_kind::kBool: AddU32(node->GetBool() ? 1 : 0); return;
    case node_kind::kString: AddText(node->GetString()); return;
    default:
      AddU32(node->GetKeywordId());
      AddText(node->GetName());
      AddU32(node->GetObjectId().kind);
      AddU32(node->GetObjectId().id);
      return;
  }
}

u64 ComputeStateHash() { return HashGame(false); }

u64 ComputeSharedStateHash() { return HashGame(true); }

}  // namespace qz

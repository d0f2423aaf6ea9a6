// The "globaldata" block of scenarios and save games:
//
//   globaldata = { startdate = { ... } enddate = { ... } name = "..." desc = fantasy
//                  emperor = { type = 3 id = 3 } discoveries = { america = yes ... }
//                  establishments = { ... } alliance = { ... } war = { ... }
//                  flags = { 1 2 } progress = { 0.000 12.500 ... } dutch = no }
#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "core/base/Diagnostics.h"
#include "core/base/GameRand.h"
#include "core/base/NumberText.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/RepeatLimits.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"
#include "core/objects/ObjectIdText.h"
#include "core/time/GameClock.h"
#include "core/time/GameDateText.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/DiplomacyText.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/War.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryList.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/ProvinceEconomy.h"
#include "country/state/EventFlagIndices.h"
#include "country/state/GlobalState.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"

namespace qz {
namespace {

// The queued events a save keeps whole (CGlobalState::kQueuedEventKey): a
// step or a siege's phase cancelled in place, the host's requests of these
// types, which their owners do not queue again on load, a leader's dated
// death, which a load posts again only for the leaders it reads with their
// units, and a historical event, which a load queues again only for the
// monarch on the throne (one queued for a monarch since gone still comes);
// the rest are.
bool IsRequeuedOnLoad(const CQZEvent& event) {
  if (event.GetBody()->receiver == kNullId) return true;
  switch (event.GetType()) {
    case CQZEVT_KILL_LEADER:
    case CQZEVT_START_EVENT: return true;
    case CQZEVT_REQUEST_REPLACEMENT_MONARCH:
    case CQZEVT_REQUEST_NATIVE_ATTACK:
    case CQZEVT_PACIFY_NATIVE: return IsHost();
    default: return false;
  }
}

// Every map province in the supply network, with its count, in id order.
std::vector<std::pair<u32, i32>> SupplyCounts() {
  std::vector<std::pair<u32, i32>> supply;
  if (!ProvinceTable().HasRecords()) return supply;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const i32 count = GetProvince(id).supplyCount;
    if (count > 0) supply.emplace_back(id, count);
  }
  return supply;
}

// Every goods record's month, in index order.
std::vector<CGlobalState::SavedGoods> GoodsMonth() {
  std::vector<CGlobalState::SavedGoods> month;
  for (int index = 0; index < kGoodsSlotCount; ++index) {
    if (const CGoods* g = GoodsTable().Get(index)) {
      month.push_back({static_cast<u32>(index), g->price, g->supply, g->demand, g->producingCities});
    }
  }
  return month;
}

// Every map province whose stored frontier exposure is not the one it
// would give now, with that stored value, in id order.
std::vector<std::pair<u32, i32>> StaleFrontiers() {
  std::vector<std::pair<u32, i32>> stale;
  if (!ProvinceTable().HasRecords()) return stale;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& province = GetProvince(id);
    if (province.frontierExposure != FrontierExposureOf(province)) stale.emplace_back(id, province.frontierExposure);
  }
  return stale;
}

// The countries whose total province value is not what their provinces
// would give now, with the value they hold.
std::vector<std::pair<u32, i32>> StaleProvinceValues() {
  std::vector<std::pair<u32, i32>> stale;
  if (!ProvinceTable().HasRecords()) return stale;
  for (u32 id = 0; id < kCountrySlotCount; ++id) {
    const CCountry* country = GetCountry(id);
    if (country && country->totalProvinceValue != country->MeasureProvinceValue()) {
      stale.emplace_back(id, country->totalProvinceValue);
    }
  }
  return stale;
}

// "key = { id number id number ... }", left out when there are none.
void AddIdNumbers(CListNode& list, std::string_view key, const std::vector<std::pair<u32, i32>>& pairs) {
  if (pairs.empty()) return;
  auto* words = new CListNode;
  for (const auto& [id, number] : pairs) {
    words->Add(new CIntegerNode(static_cast<i32>(id)));
    words->Add(new CIntegerNode(number));
  }
  list.Add(new CValuePair(new CIdentifierNode(key), words));
}

// The country list's members by id, first to last.
std::vector<u32> CountryOrder() {
  std::vector<u32> order;
  const CCountryList* countries = CountryList();
  if (countries == nullptr) return order;
  for (const CListCell* cell = countries->GetFirst(); cell != nullptr; cell = cell->next) {
    if (!cell->removed) order.push_back(static_cast<const CCountry*>(cell->value)->GetCountryId());
  }
  return order;
}

void SetProgress(u32 index, f32 value) {
  if (auto set = GetGlobalStateHooks().setProgress) set(index, std::min(value, kEventProgressCap));
}

// "flags = { 1 4 }": each listed flag is set.
int ReadFlags(CStatementReader& reader) {
  CPtrList list;
  const int read = reader.ReadIntList(list);
  for (CListCell* cell = list.GetFirst(); cell; cell = cell->next) {
    const i32 flag = ListValueToInt(cell->value);
    if (flag < 0 || static_cast<u32>(flag) >= kProgressValues) {
      DebugTrace("globals: event flag %d does not exist\n", flag);
      continue;
    }
    if (auto set = GetGlobalStateHooks().setRawFlag) set(static_cast<u32>(flag), true);
  }
  return read;
}

int ReadProgress(CStatementReader& reader) {
  CPtrList list;
  const int read = reader.ReadFloatList(list);
  u32 index = 0;
  for (CListCell* cell = list.GetFirst(); cell; cell = cell->next, ++index) {
    if (index == kProgressValues) {
      DebugTrace("globals: more than %u progress values, the rest ignored\n", kProgressValues);
      break;
    }
    SetProgress(index, ListValueToFloat(cell->value));
  }
  return read;
}

// The start and end dates of a game lie in the calendar its clock runs: a
// date outside is reported and held to the calendar's nearer end. (The game
// start refuses a scenario that starts outside it before reading it; this
// holds what reaches the block all the same, an included file's too.)
int ReadCalendarDate(CStatementReader& reader, CGameDate& date, const char* outsideMessage) {
  CGameDate read = date;
  const int result = ReadGameDate(reader, read);
  if (!IsInCalendar(read)) {
    reader.Error(outsideMessage);
    read = HeldToCalendar(read);
  }
  date = read;
  return result;
}

}  // namespace

int CGlobalState::Read(CStatementReader& reader) {
  fantasy = 0;
  savedRandomState.reset();
  savedLocalRandomState.reset();
  savedQueue.reset();
  savedCountryOrder.reset();
  savedFrontier.reset();
  savedProvinceValues.reset();
  savedGoods.reset();
  savedUnitEntries.reset();
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) return 0;
    if (next != 1) return -2;
    const u32 key = reader.KeyId();
    const bool blockKey = key == kw::war || key == kw::alliance || key == kw::peace || key == kw::startdate || key == kw::enddate ||
                          key == kw::discoveries || key == kw::establishments;
    if (blockKey && !reader.ValueIsBlock()) {
      reader.Error("No Left Curly");
      continue;
    }
    int read = 0;
    switch (key) {
      case kw::name:
        if (reader.ValueId() == tok::kString) name = reader.Value().text;
        break;
      case kw::war: {
        if (DiplomacyLists().wars.GetCount() >= read_limit::kWars) {
          reader.RefuseRepeated(kw::war, "Too many wars: the rest are left out");
          break;
        }
        auto war = std::make_unique<CWar>();
        read = war->Read(reader);
        // A war without both sides cannot be fought or ended: dropped.
        if (read == 0 && war->HasBothSides()) DiplomacyLists().wars.AddTail(war.release());
        break;
      }
      case kw::peace: {
        if (DiplomacyLists().peace.GetCount() >= read_limit::kPeaceOffers) {
          reader.RefuseRepeated(kw::peace, "Too many peace offers: the rest are left out");
          break;
        }
        // After the wars: an offer about no war of the game, without its
        // id or its two parties, is dropped.
        auto offer = std::make_unique<CPeaceOffer>();
        read = offer->Read(reader);
        const bool whole = !offer->GetId().IsNull() && FindWarById(offer->war) != nullptr && offer->from != 0 &&
                           offer->to != 0 && offer->from != offer->to;
        if (read == 0 && whole) DiplomacyLists().peace.AddTail(offer.release());
        // A block its reader gave up on is passed over to its end.
        if (read == -2 && reader.SkipBlock() == -1) return -1;
        read = 0;
        break;
      }
      case kw::alliance: {
        if (DiplomacyLists().alliances.GetCount() >= read_limit::kAlliances) {
          reader.RefuseRepeated(kw::alliance, "Too many alliances: the rest are left out");
          break;
        }
        auto alliance = std::make_unique<CAlliance>();
        alliance->Init();
        read = alliance->Read(reader);
        if (read == 0) DiplomacyLists().alliances.AddTail(alliance.release());
        break;
      }
      case kw::startdate:
        read = ReadCalendarDate(reader, startDate, "Globals : Start date outside the calendar");
        if (read == 0 && GameClock()) GameClock()->SetDate(startDate);
        break;
      case kw::enddate: read = ReadCalendarDate(reader, endDate, "Globals : End date outside the calendar"); break;
      case kw::desc:
        fantasy = 1;
        reader.SkipValue();
        break;
      case kw::emperor:
        // A tag, or the object id this block writes.
        if (reader.ValueIsBlock()) {
          CObjectId id;
          read = ReadObjectId(reader, id);
          if (read == 0 && id.id < kCountrySlots) emperor = id.id;
        } else if (const u32 id = TagToCountryId(reader.Value().text); id != 0) {
          emperor = id;
        }
        break;
      case kw::discoveries:
        if (!discoveries) discoveries = std::make_unique<CDiscoveries>();
        read = discoveries->Read(reader);
        break;
      case kw::establishments:
        if (!establishments) establishments = std::make_unique<CEstablishments>();
        read = establishments->Read(reader);
        break;
      case kw::flags:
      case kw::progress:
        if (!reader.ValueIsBlock()) {
          reader.Error(key == kw::flags ? "Global flags - No left curly brace" : "Global progress - No left curly brace");
          break;
        }
        read = key == kw::flags ? ReadFlags(reader) : ReadProgress(reader);
        break;
      case kw::protestant:
      case kw::reformed:
      case kw::counterreform: {
        f32 value = 0;
        if (ValueAsFloat(reader, value))
          SetProgress(key == kw::protestant ? 1 : key == kw::reformed ? 2 : 3, value);
        break;
      }
      case kw::dutch:
        ReadYesNo(reader, dutch, "Illegal Argument");
        break;
      case kw::failure: {
        i32 count = 0;
        if (ValueAsInt(reader, count)) coastalDiscoveryFailures = count > 0 ? static_cast<u32>(count) : 0;
        break;
      }
      default:
        if (ReadRunningState(reader)) break;
        reader.Error("Globals : Unexpected field");
        reader.SkipValue();
        return -2;
    }
    if (read == -1) return -1;
  }
}

CListNode* CGlobalState::Write() const {
  auto* list = new CListNode;
  // A loaded game resumes on the date its clock is set to: the day it was
  // saved, not the day its scenario began.
  const CGameClock* clock = GameClock();
  list->Add(new CValuePair(kw::startdate, WriteGameDate(clock ? clock->GetDate() : startDate)));
  list->Add(new CValuePair(kw::enddate, WriteGameDate(endDate)));
  list->Add(new CValuePair(kw::name, new CStringNode(name)));
  if (fantasy) list->Add(new CValuePair(kw::desc, new CIdentifierNode("fantasy")));
  list->Add(new CValuePair(kw::emperor, ObjectIdToValueNode(CObjectId(IdKind::kCountry, emperor))));
  if (discoveries) list->Add(new CValuePair(kw::discoveries, discoveries->Write()));
  if (establishments) list->Add(new CValuePair(kw::establishments, establishments->Write()));
  EachInList<CAlliance>(DiplomacyLists().alliances,
                        [&](CAlliance& a) { list->Add(new CValuePair(kw::alliance, a.Write())); });
  EachInList<CWar>(DiplomacyLists().wars, [&](CWar& w) { list->Add(new CValuePair(kw::war, w.Write())); });
  EachInList<CPeaceOffer>(DiplomacyLists().peace,
                          [&](CPeaceOffer& p) { list->Add(new CValuePair(kw::peace, p.Write())); });
  const GlobalStateHooks& hooks = GetGlobalStateHooks();
  auto* flags = new CListNode;
  auto* progress = new CListNode;
  for (u32 i = 0; i < kProgressValues; ++i) {
    if (hooks.rawFlag && hooks.rawFlag(i)) flags->Add(new CIntegerNode(static_cast<i32>(i)));
    progress->Add(new CFloatNode(hooks.progress ? hooks.progress(i) : 0.0f));
  }
  list->Add(new CValuePair(kw::flags, flags));
  list->Add(new CValuePair(kw::progress, progress));
  list->Add(new CValuePair(kw::dutch, new CIdentifierNode(dutch ? kw::yes : kw::no)));
  if (coastalDiscoveryFailures != 0) {
    list->Add(new CValuePair(kw::failure, new CIntegerNode(static_cast<i32>(coastalDiscoveryFailures))));
  }
  // As a signed number: the format reads no larger ones.
  const u32 random = savedRandomState.value_or(SimRand().State());
  list->Add(new CValuePair(new CIdentifierNode(kRandomStateKey), new CIntegerNode(static_cast<i32>(random))));
  const u32 local = savedLocalRandomState.value_or(LocalRand().State());
  list->Add(new CValuePair(new CIdentifierNode(kLocalRandomStateKey), new CIntegerNode(static_cast<i32>(local))));
  std::vector<i32> winters;
  for (u32 id = kLastMapProvince + 1; id < kProvinceCount; ++id) {
    if (GetProvince(id).IsWinter()) winters.push_back(static_cast<i32>(id));
  }
  if (!winters.empty()) {
    auto* ids = new CListNode;
    for (const i32 id : winters) ids->Add(new CIntegerNode(id));
    list->Add(new CValuePair(new CIdentifierNode(kWintersKey), ids));
  }
  if (const CObjectId counter = CurrentIdSpace(); counter.id != 0) {
    list->Add(new CValuePair(new CIdentifierNode(kIdCounterKey), ObjectIdToValueNode(counter)));
  }
  const std::vector<u32> order = savedCountryOrder.value_or(CountryOrder());
  if (!order.empty()) {
    auto* ids = new CListNode;
    for (const u32 id : order) ids->Add(new CIntegerNode(static_cast<i32>(id)));
    list->Add(new CValuePair(new CIdentifierNode(kCountryOrderKey), ids));
  }
  AddIdNumbers(*list, kSupplyKey, savedSupply.value_or(SupplyCounts()));
  if (unitEntries != 0) {
    list->Add(new CValuePair(new CIdentifierNode(kUnitEntriesKey), new CIntegerNode(static_cast<i32>(unitEntries))));
  }
  if (const std::vector<CGlobalState::SavedGoods> goods = savedGoods.value_or(GoodsMonth()); !goods.empty()) {
    auto* words = new CListNode;
    for (const SavedGoods& g : goods) {
      for (const i32 word : {static_cast<i32>(g.index), std::bit_cast<i32>(g.price), std::bit_cast<i32>(g.supply),
                             std::bit_cast<i32>(g.demand), static_cast<i32>(g.producingCities)}) {
        words->Add(new CIntegerNode(word));
      }
    }
    list->Add(new CValuePair(new CIdentifierNode(kGoodsKey), words));
  }
  AddIdNumbers(*list, kFrontierKey, savedFrontier.value_or(StaleFrontiers()));
  AddIdNumbers(*list, kProvinceValuesKey, savedProvinceValues.value_or(StaleProvinceValues()));
  // Each body as its size in bytes, then its bytes four to a signed number,
  // the first byte lowest.
  for (const std::vector<u8>& body : savedEvents.value_or(GetScheduler().HeapBodies(&IsRequeuedOnLoad))) {
    auto* words = new CListNode;
    words->Add(new CIntegerNode(static_cast<i32>(body.size())));
    for (std::size_t at = 0; at < body.size(); at += 4) {
      u32 word = 0;
      for (std::size_t i = 0; i < 4 && at + i < body.size(); ++i) word |= static_cast<u32>(body[at + i]) << (8 * i);
      words->Add(new CIntegerNode(static_cast<i32>(word)));
    }
    list->Add(new CValuePair(new CIdentifierNode(kQueuedEventKey), words));
  }
  // Each fingerprint as two signed numbers, its low half first.
  const std::vector<u64> queue = savedQueue.value_or(GetScheduler().HeapWalk());
  if (!queue.empty()) {
    auto* words = new CListNode;
    for (const u64 fingerprint : queue) {
      words->Add(new CIntegerNode(static_cast<i32>(static_cast<u32>(fingerprint))));
      words->Add(new CIntegerNode(static_cast<i32>(static_cast<u32>(fingerprint >> 32))));
    }
    list->Add(new CValuePair(new CIdentifierNode(kQueueKey), words));
  }
  return list;
}

namespace {

// "supply = { 12 3 13 3 }": an id and its number, then the next; a pair
// `keep` refuses is left out.
template <class Keep>
std::vector<std::pair<u32, i32>> ReadIdNumbers(CStatementReader& reader, Keep keep) {
  std::vector<std::pair<u32, i32>> numbers;
  if (!reader.ValueIsBlock()) {
    reader.Error("No Left Curly");
    return numbers;
  }
  CPtrList words;
  if (reader.ReadIntList(words) != 0) return numbers;
  for (CListCell* cell = words.GetFirst(); cell && cell->next; cell = cell->next->next) {
    const i32 id = ListValueToInt(cell->value);
    const i32 number = ListValueToInt(cell->next->value);
    if (keep(id, number)) numbers.emplace_back(static_cast<u32>(id), number);
  }
  return numbers;
}

// A map province and a number not below zero.
std::vector<std::pair<u32, i32>> ReadProvinceNumbers(CStatementReader& reader) {
  return ReadIdNumbers(reader, [](i32 id, i32 number) {
    return id >= 1 && id <= static_cast<i32>(kLastMapProvince) && number >= 0;
  });
}

// "provincevalues = { 1 97 ... }": a country slot and any number.
std::vector<std::pair<u32, i32>> ReadCountryNumbers(CStatementReader& reader) {
  return ReadIdNumbers(reader, [](i32 id, i32) { return id >= 0 && id < static_cast<i32>(kCountrySlotCount); });
}

// "goodsmonth = { 1 1077936128 ... }": five numbers a goods record; a
// record of an index outside the table, or with a number no month gives (a
// value not finite or below zero), is left out.
std::vector<CGlobalState::SavedGoods> ReadGoodsMonth(CStatementReader& reader) {
  std::vector<CGlobalState::SavedGoods> month;
  if (!reader.ValueIsBlock()) {
    reader.Error("No Left Curly");
    return month;
  }
  CPtrList words;
  if (reader.ReadIntList(words) != 0) return month;
  std::vector<i32> all;
  for (CListCell* cell = words.GetFirst(); cell; cell = cell->next) all.push_back(ListValueToInt(cell->value));
  const auto sound = [](f32 value) { return std::isfinite(value) && value >= 0.0f; };
  for (std::size_t at = 0; at + 5 <= all.size() && month.size() < kGoodsSlotCount; at += 5) {
    const CGlobalState::SavedGoods g{static_cast<u32>(all[at]), std::bit_cast<f32>(all[at + 1]),
                                     std::bit_cast<f32>(all[at + 2]), std::bit_cast<f32>(all[at + 3]),
                                     static_cast<u32>(all[at + 4])};
    if (all[at] < 0 || all[at] >= kGoodsSlotCount || all[at + 4] < 0) continue;
    if (!sound(g.price) || !sound(g.supply) || !sound(g.demand)) continue;
    month.push_back(g);
  }
  return month;
}

// "queuedevent = { 30 57 0 1496 ... }": a body's size, then its bytes four
// to a number; one whose count of numbers does not fit its size, or that is
// no event the save keeps, is left out with a trace.
std::optional<std::vector<u8>> ReadQueuedEvent(CStatementReader& reader) {
  if (!reader.ValueIsBlock()) {
    reader.Error("No Left Curly");
    return std::nullopt;
  }
  CPtrList words;
  if (reader.ReadIntList(words) != 0) return std::nullopt;
  const CListCell* cell = words.GetFirst();
  if (cell == nullptr) return std::nullopt;
  const i32 size = ListValueToInt(cell->value);
  std::vector<u8> body;
  if (size >= static_cast<i32>(kEventHeadSize) && size <= static_cast<i32>(CRestoredEvent::kMaxBody)) {
    body.reserve(static_cast<std::size_t>(size) + 3);
    for (cell = cell->next; cell != nullptr && body.size() < static_cast<std::size_t>(size) + 4; cell = cell->next) {
      const auto word = static_cast<u32>(ListValueToInt(cell->value));
      for (u32 i = 0; i < 4; ++i) body.push_back(static_cast<u8>(word >> (8 * i)));
    }
  }
  const bool fits = !body.empty() && cell == nullptr && body.size() >= static_cast<std::size_t>(size) &&
                    body.size() < static_cast<std::size_t>(size) + 4;
  if (fits) body.resize(static_cast<std::size_t>(size));
  if (!fits || !IsRequeuedOnLoad(CRestoredEvent(body))) {
    DebugTrace("globals: a queued event of %d bytes is left out\n", size);
    return std::nullopt;
  }
  return body;
}

// "winters = { 1473 1476 }": only records past the map are taken.
void ReadWinters(CStatementReader& reader) {
  if (!reader.ValueIsBlock()) {
    reader.Error("No Left Curly");
    return;
  }
  CPtrList ids;
  reader.ReadIntList(ids);
  for (CListCell* cell = ids.GetFirst(); cell; cell = cell->next) {
    const i32 id = ListValueToInt(cell->value);
    if (id > static_cast<i32>(kLastMapProvince) && id < static_cast<i32>(kProvinceCount)) {
      GetProvince(static_cast<u32>(id)).winter = 1;
    }
  }
}

}  // namespace

bool CGlobalState::ReadRunningState(CStatementReader& reader) {
  if (reader.KeyId() != tok::kString) return false;
  const std::string_view key = reader.Key().text;
  if (key == kRandomStateKey) {
    i32 state = 0;
    if (ValueAsInt(reader, state)) savedRandomState = static_cast<u32>(state);
    return true;
  }
  if (key == kLocalRandomStateKey) {
    i32 state = 0;
    if (ValueAsInt(reader, state)) savedLocalRandomState = static_cast<u32>(state);
    return true;
  }
  if (key == kWintersKey) {
    ReadWinters(reader);
    return true;
  }
  if (key == kIdCounterKey) {
    CObjectId counter;
    if (!reader.ValueIsBlock()) {
      reader.Error("No Left Curly");
      return true;
    }
    if (ReadObjectId(reader, counter) != 0) return true;
    // Only ever further on: ids the save's objects hold stay taken.
    const CObjectId current = CurrentIdSpace();
    if (counter.kind == current.kind && counter.id > current.id) InitIdSpace(counter);
    return true;
  }
  if (key == kSupplyKey) {
    savedSupply = ReadProvinceNumbers(reader);
    return true;
  }
  if (key == kUnitEntriesKey) {
    i32 entries = 0;
    if (ValueAsInt(reader, entries) && entries > 0) {
      unitEntries = static_cast<u32>(entries);
      savedUnitEntries = unitEntries;
    }
    return true;
  }
  if (key == kFrontierKey) {
    savedFrontier = ReadProvinceNumbers(reader);
    return true;
  }
  if (key == kProvinceValuesKey) {
    savedProvinceValues = ReadCountryNumbers(reader);
    return true;
  }
  if (key == kGoodsKey) {
    savedGoods = ReadGoodsMonth(reader);
    return true;
  }
  if (key == kCountryOrderKey) {
    // Ids of countries that may exist, each once; at most one per slot.
    if (!reader.ValueIsBlock()) {
      reader.Error("No Left Curly");
      return true;
    }
    CPtrList ids;
    if (reader.ReadIntList(ids) != 0) return true;
    std::vector<u32> order;
    std::vector<bool> seen(kCountrySlots, false);
    for (CListCell* cell = ids.GetFirst(); cell != nullptr && order.size() < kCountrySlots; cell = cell->next) {
      const i32 id = ListValueToInt(cell->value);
      if (id < 1 || id >= static_cast<i32>(kCountrySlots) || seen[static_cast<std::size_t>(id)]) continue;
      seen[static_cast<std::size_t>(id)] = true;
      order.push_back(static_cast<u32>(id));
    }
    savedCountryOrder = std::move(order);
    return true;
  }
  if (key == kQueuedEventKey) {
    if (std::optional<std::vector<u8>> body = ReadQueuedEvent(reader)) {
      if (!savedEvents) savedEvents.emplace();
      savedEvents->push_back(std::move(*body));
    }
    return true;
  }
  if (key != kQueueKey) return false;
  if (!reader.ValueIsBlock()) {
    reader.Error("No Left Curly");
    return true;
  }
  CPtrList words;
  if (reader.ReadIntList(words) != 0) return true;
  std::vector<u64> queue;
  for (CListCell* cell = words.GetFirst(); cell && cell->next; cell = cell->next->next) {
    const auto low = static_cast<u32>(ListValueToInt(cell->value));
    const auto high = static_cast<u32>(ListValueToInt(cell->next->value));
    queue.push_back(static_cast<u64>(high) << 32 | low);
  }
  savedQueue = std::move(queue);
  return true;
}

void CGlobalState::TakeUpSavedCountryOrder() {
  if (!savedCountryOrder) return;
  // Each named country in turn goes to the end: the named ones end up last,
  // in the saved order; any the save does not name stay ahead of them, in
  // the order they have.
  if (CCountryList* countries = CountryList(); countries != nullptr && !countries->IsBusy()) {
    for (const u32 id : *savedCountryOrder) {
      CCountry* country = GetCountry(id);
      if (country == nullptr || !countries->Contains(country)) continue;
      countries->Remove(country);
      countries->AddTail(country);
    }
  }
  savedCountryOrder.reset();
}

void CGlobalState::TakeUpSavedRunningState() {
  if (savedSupply && ProvinceTable().HasRecords()) {
    for (u32 id = 1; id <= kLastMapProvince; ++id) GetProvince(id).supplyCount = 0;
    for (const auto& [id, count] : *savedSupply) GetProvince(id).supplyCount = count;
    savedSupply.reset();
  }
  if (savedFrontier && ProvinceTable().HasRecords()) {
    for (const auto& [id, exposure] : *savedFrontier) GetProvince(id).frontierExposure = exposure;
    savedFrontier.reset();
  }
  if (savedProvinceValues) {
    for (const auto& [id, value] : *savedProvinceValues) {
      if (CCountry* country = GetCountry(id)) country->totalProvinceValue = value;
    }
    savedProvinceValues.reset();
  }
  if (savedGoods) {
    for (const SavedGoods& saved : *savedGoods) {
      CGoods* goods = GoodsTable().Get(static_cast<int>(saved.index));
      if (!goods) continue;
      goods->price = saved.price;
      goods->supply = saved.supply;
      goods->demand = saved.demand;
      goods->producingCities = saved.producingCities;
    }
    savedGoods.reset();
  }
  if (!savedRandomState && !savedLocalRandomState && !savedQueue) return;
  // Events the start has made due are routed first, as in the game saved
  // they had been.
  const CScheduler& scheduler = GetScheduler();
  const CQZEvent* top = scheduler.HeapTop();
  if (!scheduler.QueueIsEmpty() || (top != nullptr && CurrentGameDate().IsAtOrAfter(top->GetBody()->due))) return;
  if (savedRandomState) SimRand().Seed(*savedRandomState);
  savedRandomState.reset();
  if (savedLocalRandomState) LocalRand().Seed(*savedLocalRandomState);
  savedLocalRandomState.reset();
  // The events the save kept whole that the start did not queue again.
  if (savedQueue && savedEvents) GetScheduler().RestoreMissing(*savedQueue, *savedEvents);
  savedEvents.reset();
  // A save of an older game, or one whose events the start did not queue
  // again, keeps the order the start gave.
  if (savedQueue && !GetScheduler().ArrangeHeap(*savedQueue)) {
    DebugTrace("globals: the saved order of the queued events does not fit them; the start's order stays\n");
  }
  savedQueue.reset();
}

}  // namespace qz

// Colonists and traders under way in a save game: the dated event that ends
// a journey lives only in the running queue, so the country keeps the
// journey itself and writes it only while one travels:
//
//   journey = { type = 147 location = 811 date = { ... } value = 1 id = { type = 4712 id = 9 } }
//
// After a load the host posts each end again on its date.
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/base/Diagnostics.h"
#include "core/objects/ObjectIdText.h"
#include "core/time/GameDateText.h"
#include "country/blocks/CountryBlockKeys.h"
#include "country/object/Country.h"
#include "world/map/MapConstants.h"
#include "world/settlements/BlockValues.h"

namespace qz {
namespace {

bool IsJourneyEnd(u32 type) {
  return type == CQZEVT_COLONIST_ARRIVED || type == CQZEVT_COLONISATION_FAILED || type == CQZEVT_TRADER_ARRIVED ||
         type == CQZEVT_ESTABLISH_TRADEPOST_FAILED;
}

}  // namespace

void CCountry::WriteJourneys(CListNode& list) const {
  const i32 today = CurrentGameDate().DayNumber();
  for (const CJourney& journey : journeys) {
    if (journey.arrival.DayNumber() < today) continue;
    auto* block = new CListNode;
    block->Add(new CValuePair(kw::type, new CIntegerNode(static_cast<i32>(journey.type))));
    block->Add(new CValuePair(kw::location, new CIntegerNode(static_cast<i32>(journey.province))));
    block->Add(new CValuePair(kw::date, WriteGameDate(journey.arrival)));
    block->Add(new CValuePair(kw::value, new CIntegerNode(journey.count)));
    block->Add(new CValuePair(kw::id, ObjectIdToValueNode(journey.marker)));
    list.Add(new CValuePair(new CIdentifierNode(country_block::kJourneyKey), block));
  }
}

int CCountry::ReadJourney(CStatementReader& reader) {
  CJourney journey;
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) break;
    if (next < 0) return -1;
    i32 number = 0;
    switch (reader.KeyId()) {
      case kw::type:
        if (ReadNumberValue(reader, number)) journey.type = static_cast<u32>(number);
        break;
      case kw::location:
        if (ReadNumberValue(reader, number)) journey.province = static_cast<u32>(number);
        break;
      case kw::value:
        if (ReadNumberValue(reader, number)) journey.count = number;
        break;
      case kw::date: {
        const int read = ReadGameDateValue(reader, journey.arrival, "No Left curly");
        if (read == 1) break;
        if (read != 0) return -1;
        continue;
      }
      case kw::id:
        if (!reader.ValueIsBlock()) break;
        if (ReadObjectId(reader, journey.marker) != 0) return -1;
        continue;
      default: break;
    }
    reader.SkipValue();
  }
  // A hostile file may name anything: only a known end in a province of
  // the map, on a real date, with a count an arrival can carry, travels.
  if (!IsJourneyEnd(journey.type) || !IsMapProvince(journey.province) || journey.arrival.DayNumber() < 1 ||
      journey.count < 1 || journey.count > 6) {
    DebugTrace("journey of %s refused\n", GetTag());
    return 0;
  }
  journeys.push_back(journey);
  if (IsHost()) PostJourneyEnd(journey);
  return 0;
}

}  // namespace qz

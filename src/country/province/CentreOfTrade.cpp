#include "country/province/CentreOfTrade.h"

#include <cmath>
#include <cstddef>
#include <memory>

#include "core/base/Diagnostics.h"
#include "core/base/NumberText.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/RepeatLimits.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/Token.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/ObjectId.h"
#include "core/time/GameDateText.h"
#include "country/economy/MerchantEvents.h"
#include "country/object/TagTable.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr i32 kCultureNone = 19;
constexpr i32 kTypeCentreOfTrade = 6;
constexpr i32 kActionNone = 27;
constexpr i32 kDirectionNone = 10;
constexpr i32 kHalfMapWidth = kMapWidth / 2;

bool ReadNumber(const CStatementReader& reader, f32& value) {
  if (reader.ValueId() != tok::kNumber && reader.ValueId() != tok::kFloat) return false;
  value = TextToFloat(reader.Value().text);
  return std::isfinite(value);
}

bool ReadInteger(const CStatementReader& reader, i32& value) {
  if (reader.ValueId() != tok::kNumber) return false;
  value = TextToInt(reader.Value().text);
  return true;
}

// A country id of 1..98 from a tag value; 0 for anything else.
u32 ReadTag(const CStatementReader& reader) {
  if (reader.ValueIsBlock()) return 0;
  const u32 id = TagToCountryId(reader.Value().text);
  return id < kCountrySlots ? id : 0;
}

// An unknown key ends the block's reading.
int Unexpected(CStatementReader& reader, const char* message) {
  reader.Error(message);
  reader.SkipValue();
  return -2;
}

CValueNode* TagNode(u32 countryId) { return new CStringNode(CountryIdToTag(countryId)); }

}  // namespace

// --- CMerchantArrival ------------------------------------------------------

CListNode* CMerchantArrival::Write() const {
  auto* block = new CListNode;
  block->Add(new CValuePair(kw::country, TagNode(country)));
  block->Add(new CValuePair(kw::date, WriteGameDate(date)));
  block->Add(new CValuePair(kw::location, new CIntegerNode(static_cast<i32>(location))));
  block->Add(new CValuePair(kw::success, new CIdentifierNode(success ? kw::yes : kw::no)));
  return block;
}

int CMerchantArrival::Read(CStatementReader& reader) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) return 0;
    if (next != 1) return -2;
    switch (reader.KeyId()) {
      case kw::country: country = ReadTag(reader); break;
      case kw::location: {
        i32 id = 0;
        location = ReadInteger(reader, id) && IsMapProvince(static_cast<u32>(id)) ? static_cast<u32>(id) : 0;
        break;
      }
      case kw::success: success = reader.ValueId() == kw::yes ? 1 : 0; break;
      case kw::date:
        if (!reader.ValueIsBlock()) break;
        if (ReadGameDate(reader, date) != 0) return -2;
        continue;
      default:
        return Unexpected(reader, "Unexpected Field");
    }
    reader.SkipValue();
  }
}

// --- CCOTMerchant ----------------------------------------------------------

CListNode* CCOTMerchant::Write() const {
  auto* block = new CListNode;
  block->Add(new CValuePair(kw::tag, TagNode(country)));
  block->Add(new CValuePair(kw::level, new CFloatNode(level)));
  block->Add(new CValuePair(kw::value, new CFloatNode(value)));
  for (const auto& arrival : arrivals) block->Add(new CValuePair(kw::extra, arrival->Write()));
  return block;
}

int CCOTMerchant::Read(CStatementReader& reader, u32 centre) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) return 0;
    if (next != 1) return -2;
    switch (reader.KeyId()) {
      case kw::tag: country = ReadTag(reader); break;
      case kw::level: {
        f32 read = 0.0f;
        if (ReadNumber(reader, read)) SetLevel(read);
        break;
      }
      case kw::value: {
        f32 read = 0.0f;
        if (ReadNumber(reader, read)) value = read;
        break;
      }
      case kw::extra: {
        if (!reader.ValueIsBlock()) break;
        if (arrivals.size() >= read_limit::kArrivalsPerMerchant) {
          reader.RefuseRepeated(kw::extra, "Too many merchants on their way: the rest are left out");
          continue;
        }
        auto arrival = std::make_unique<CMerchantArrival>();
        if (arrival->Read(reader) != 0) return -2;
        // An arrival must name a country and the centre it travels to.
        if (arrival->country == 0 || arrival->location == 0 || (centre != 0 && arrival->location != centre)) {
          DebugTrace("COT: dropped a merchant arrival (country %u, location %u)\n", arrival->country,
                     arrival->location);
          continue;
        }
        // Every machine keeps the arrival's date; the host alone answers it.
        PostMerchantArrival(*arrival);
        arrivals.push_back(std::move(arrival));
        continue;
      }
      default:
        return Unexpected(reader, "Unexpected Field");
    }
    reader.SkipValue();
  }
}

void CCOTMerchant::PopArrival() {
  if (!arrivals.empty()) arrivals.erase(arrivals.begin());
}

// --- CCentreOfTrade ---------------------------------------------------------

CCentreOfTrade::CCentreOfTrade() {
  if (mapSprite) mapSprite->SetKey(kCultureNone, kTypeCentreOfTrade, kActionNone, kDirectionNone, 1);
}

CCentreOfTrade::~CCentreOfTrade() = default;

u32 CCentreOfTrade::SetProvinceId(u32 id) {
  CSpriteSetOwner::SetProvinceId(id);
  if (mapSprite && IsMapProvince(id)) mapSprite->MoveToProvince(static_cast<i32>(id));
  return id;
}

int CCentreOfTrade::Read(CStatementReader& reader) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) return 0;
    if (next != 1) return -2;
    switch (reader.KeyId()) {
      case kw::location: {
        i32 id = 0;
        if (!ReadInteger(reader, id) || !IsMapProvince(static_cast<u32>(id))) {
          reader.Error("COT : Unknown location");
          break;
        }
        // The province points here once the table takes the centre.
        SetProvinceId(static_cast<u32>(id));
        break;
      }
      case kw::value:
        if (ReadNumber(reader, value)) valueRead = 1;
        break;
      case kw::provinces: {
        if (!reader.ValueIsBlock()) {
          reader.Error("No left curly");
          break;
        }
        CPtrList ids;
        if (reader.ReadIntList(ids) != 0) return -2;
        for (CListCell* cell = ids.GetFirst(); cell != nullptr; cell = cell->next) {
          const i32 id = ListValueToInt(cell->value);
          if (IsMapProvince(static_cast<u32>(id))) membersRead.push_back(static_cast<u32>(id));
        }
        membersKnown = 1;
        continue;
      }
      case kw::merchant: {
        if (!reader.ValueIsBlock()) {
          reader.Error("No left curly");
          break;
        }
        auto record = std::make_unique<CCOTMerchant>();
        if (record->Read(reader, provinceId) != 0) return -2;
        if (record->country == 0) {
          reader.Error("COT Merchant needs to have a countrytag");
          continue;
        }
        merchants[record->country] = std::move(record);
        continue;
      }
      default:
        return Unexpected(reader, "COT : Unexpected field");
    }
    reader.SkipValue();
  }
}

CListNode* CCentreOfTrade::Write() const {
  auto* block = new CListNode;
  block->Add(new CValuePair(kw::location, new CIntegerNode(static_cast<i32>(provinceId))));
  // Written only when set, so that older saves read as before.
  if (value != 0.0f) block->Add(new CValuePair(kw::value, new CFloatNode(value)));
  // A list read and not yet taken by the start is written as it was read.
  auto* members = new CListNode;
  if (membersKnown) {
    for (const u32 id : membersRead) members->Add(new CIntegerNode(static_cast<i32>(id)));
  } else {
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      if (GetProvince(id).cot == this) members->Add(new CIntegerNode(static_cast<i32>(id)));
    }
  }
  if (members->Count() > 0) {
    block->Add(new CValuePair(kw::provinces, members));
  } else {
    members->Release();
  }
  for (const auto& record : merchants) {
    if (record) block->Add(new CValuePair(kw::merchant, record->Write()));
  }
  return block;
}

void CCentreOfTrade::SumMerchants() {
  u32 total = 0;
  for (const auto& record : merchants) {
    if (record) total += static_cast<u32>(std::trunc(record->level));
  }
  merchantTotal = total;
}

void CCentreOfTrade::ResetValues() {
  for (const auto& record : merchants) {
    if (record) record->value = 0.0f;
  }
}

f64 CCentreOfTrade::Distance2(u32 province) const {
  const CMapPoint a = GetProvince(provinceId).GetCentre();
  const CMapPoint b = GetProvince(province).GetCentre();
  i32 dx = a.x - b.x;
  const i32 dy = a.y - b.y;
  if (std::abs(dx) > kHalfMapWidth) dx = kMapWidth - std::abs(dx);
  return static_cast<f64>(dy * dy) + static_cast<f64>(dx) * static_cast<f64>(dx);
}

}  // namespace qz

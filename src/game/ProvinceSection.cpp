#include "game/ProvinceSection.h"

#include <array>
#include <cmath>
#include <memory>

#include "core/base/NumberText.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/RepeatLimits.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/time/GameDateText.h"
#include "country/diplomacy/DiplomacyText.h"
#include "country/state/GlobalState.h"
#include "world/provinces/Province.h"
#include "world/settlements/Construction.h"

namespace qz {
namespace {

// Religion keywords by religion id.
constexpr std::array<u32, 8> kReligionWords{kw::protestant, kw::reformed, kw::counterreform, kw::catholic,
                                            kw::orthodox,   kw::sunni,    kw::shiite,        kw::pagan};

int ReligionOfWord(u32 word) {
  for (std::size_t i = 0; i < kReligionWords.size(); ++i) {
    if (kReligionWords[i] == word) return static_cast<int>(i);
  }
  return -1;
}

i32 IntValue(const CStatementReader& reader) { return TextToInt(reader.Value().text); }

// Decimals stay decimals; an integer reads as before.
f32 DecimalValue(const CStatementReader& reader) { return TextToFloat(reader.Value().text); }

void ScheduleUnloot(const CProvince& province) {
  if (!IsHost()) return;
  PostEventEverywhereAt(std::make_unique<CFixedBodyEvent>(CQZEVT_UNLOOT_PROVINCE, province.GetId()),
                        province.unlootDate);
}

// A date value: one that is no block is reported and reading goes on; so
// does a block with a key no date has, whose rest the read loop skips.
int ReadDate(CStatementReader& reader, CGameDate& date) {
  return ReadGameDateValue(reader, date, "No Left curly") == -1 ? -1 : 0;
}

// One statement of the block: 0 go on, -1 end of file, -2 stop.
int ReadKey(CProvince& p, CStatementReader& reader) {
  switch (reader.KeyId()) {
    case kw::date: return ReadDate(reader, p.unlootDate);
    case kw::nationalism: return ReadDate(reader, p.nationalismDate);
    case kw::looted: {
      const u8 was = p.looted;
      ReadYesNo(reader, p.looted, "Illegal Argument");
      if (reader.ValueId() == kw::yes && was == 0) ScheduleUnloot(p);
      return 0;
    }
    case kw::winter: ReadYesNo(reader, p.winter, "Illegal Argument"); return 0;
    case kw::storm: ReadYesNo(reader, p.storm, "Illegal Argument"); return 0;
    case kw::whiteman: ReadYesNo(reader, p.whiteman, "Illegal Argument"); return 0;
    case kw::natives: p.natives = IntValue(reader); return 0;
    case kw::income:
    case kw::tax: p.tax = IntValue(reader); return 0;
    case kw::wilderness: p.wilderness = IntValue(reader); return 0;
    case kw::ferocity: p.ferocity = DecimalValue(reader); return 0;
    case kw::efficiency: p.efficiency = DecimalValue(reader); return 0;
    case kw::negotiation: p.negotiation = IntValue(reader); return 0;
    case kw::tolerance: p.tolerance = IntValue(reader); return 0;
    case kw::max: p.nativesMax = IntValue(reader); return 0;
    case kw::conquistador: ReadYesNo(reader, p.conquistadorTested, "Illegal Argument"); return 0;
    case kw::religion: {
      const int religion = ReligionOfWord(reader.ValueId());
      if (religion < 0) {
        reader.Error("Unknown religion");
        return reader.SkipValue() == -1 ? -1 : 0;
      }
      p.religion = religion;
      return 0;
    }
    case kw::construction: {
      if (!reader.ValueIsBlock()) {
        reader.Error("No Left curly");
        return 0;
      }
      if (p.constructions.GetCount() >= read_limit::kConstructionsPerProvince) {
        reader.RefuseRepeated(kw::construction, "Too many constructions in one province: the rest are left out");
        return 0;
      }
      if (!reader.TakeRepeated(kw::construction + read_limit::kFileTallies, read_limit::kConstructions,
                               "Too many constructions: the rest are left out")) {
        return 0;
      }
      auto* construction = new CConstruction;
      p.constructions.AddTail(construction);
      const int result = construction->Read(reader);
      return result == -1 ? -1 : 0;
    }
    default:
      reader.Error("Province : Unexpected field");
      return -2;
  }
}

}  // namespace

int ReadProvince(CProvince& province, CStatementReader& reader) {
  const int inside = reader.Depth();
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == -1) return -1;
    if (next == 0) return 0;
    const int result = ReadKey(province, reader);
    if (result == -1) return -1;
    // After an error the rest of the section is skipped; after a nested block
    // given up half-read (a date or a construction), the rest of that block.
    if (result == -2) return reader.SkipOutTo(inside - 1) == -1 ? -1 : -2;
    if (reader.SkipOutTo(inside) == -1) return -1;
  }
}

CListNode* WriteProvince(const CProvince& p) {
  auto* list = new CListNode;
  const auto add = [list](u32 key, CValueNode* value) { list->Add(new CValuePair(key, value)); };
  const auto flag = [](u8 value) { return new CIdentifierNode(value != 0 ? kw::yes : kw::no); };
  add(kw::id, new CIntegerNode(static_cast<i32>(p.provinceId)));
  add(kw::date, WriteGameDate(p.unlootDate));
  add(kw::nationalism, WriteGameDate(p.nationalismDate));
  add(kw::looted, flag(p.looted));
  add(kw::winter, flag(p.winter));
  add(kw::storm, flag(p.storm));
  add(kw::whiteman, flag(p.whiteman));
  add(kw::natives, new CIntegerNode(p.natives));
  add(kw::income, new CIntegerNode(p.tax));
  add(kw::wilderness, new CIntegerNode(p.wilderness));
  add(kw::tax, new CIntegerNode(p.tax));
  add(kw::ferocity, new CFloatNode(p.ferocity));
  add(kw::efficiency, new CFloatNode(p.efficiency));
  add(kw::negotiation, new CIntegerNode(p.negotiation));
  add(kw::tolerance, new CIntegerNode(p.tolerance));
  add(kw::max, new CIntegerNode(p.nativesMax));
  // The natives measure a conquistador once: a game saved after it keeps that.
  if (p.conquistadorTested != 0) add(kw::conquistador, flag(p.conquistadorTested));
  if (p.religion >= 0 && p.religion < static_cast<i32>(kReligionWords.size())) {
    add(kw::religion, new CIdentifierNode(kReligionWords[static_cast<std::size_t>(p.religion)]));
  }
  p.constructions.Each([&](const CConstruction& construction) { add(kw::construction, construction.Write()); });
  return list;
}

bool ProvinceNeedsSaving(const CProvince& p) {
  bool building = false;
  p.constructions.Each([&](const CConstruction&) { building = true; });
  return GlobalState().fantasy != 0 || p.looted != 0 || p.IsWinter() || p.storm != 0 || p.whiteman != 0 ||
         p.conquistadorTested != 0 || p.natives != p.nativesMax || p.tax != p.initialTax ||
         p.religion != p.initialReligion || building;
}

}  // namespace qz

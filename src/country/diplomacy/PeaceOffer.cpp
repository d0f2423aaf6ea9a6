#include "country/diplomacy/PeaceOffer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/NumberText.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"
#include "core/objects/ObjectIdText.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/DiplomacyText.h"
#include "country/object/TagTable.h"
#include "world/map/MapConstants.h"

namespace qz {
namespace {


template <class Match>
CPeaceOffer* FindOffer(const CObjectId& war, Match&& match) {
  CPeaceOffer* found = nullptr;
  EachInList<CPeaceOffer>(DiplomacyLists().peace, [&](CPeaceOffer& offer) {
    if (!found && offer.war == war && match(offer)) found = &offer;
  });
  return found;
}

}  // namespace

CPeaceOffer::CPeaceOffer() = default;
CPeaceOffer::~CPeaceOffer() = default;

bool CPeaceOffer::IsAcceptable() const {
  if (annexation || religion) return false;
  // Weighed wide: the terms of a file or a peer may be any numbers, and the
  // whole numbers of sound terms weigh the same either way.
  const f64 cost = 2.0 * static_cast<f64>(provinceCount) + std::trunc(static_cast<f64>(cash * 0.004f));
  const f64 offered = static_cast<f64>(value);
  return demanding ? offered - cost >= 4.0 : cost - 4.0 >= -offered;
}

bool CPeaceOffer::IsItem(u32 provinceId) const {
  for (u32 i = 0; i < provinceCount && i < kMaxPeaceProvinces; ++i)
    if (provinces[i] == provinceId) return true;
  return false;
}

int CPeaceOffer::ReadProvinces(CStatementReader& reader) {
  provinceCount = 0;
  return ReadWordList(reader, [&](const std::string& word) {
    const i32 id = TextToInt(word.c_str());
    if (id < 1 || static_cast<u32>(id) > kLastMapProvince) {
      reader.Error("Illegal province id");
      return false;
    }
    if (provinceCount >= kMaxPeaceProvinces) {
      reader.Error("Illegal province id");
      return true;  // only three fit
    }
    provinces[provinceCount++] = static_cast<u32>(id);
    return true;
  });
}

int CPeaceOffer::ReadNewOwners(CStatementReader& reader) {
  u32 n = 0;
  return ReadWordList(reader, [&](const std::string& word) {
    const u32 id = TagToCountryId(word);
    if (id == 0) {
      reader.Error("Illegal tag");
      return false;
    }
    if (n < kMaxPeaceProvinces) newOwners[n++] = id;
    return true;
  });
}

// "answers = { 2 1 0 }": the answers needed, the acceptances and the
// refusals; counts no offer could reach are left as they were.
int CPeaceOffer::ReadAnswers(CStatementReader& reader) {
  CPtrList numbers;
  if (reader.ReadIntList(numbers) != 0) return -2;
  std::vector<i32> read;
  numbers.ForEach([&read](void* value) { read.push_back(ListValueToInt(value)); });
  if (read.size() != 3) return 0;
  for (const i32 n : read) {
    if (n < 0 || n > static_cast<i32>(kMaxPeaceAnswers)) return 0;
  }
  answersNeeded = read[0];
  acceptances = read[1];
  refusals = read[2];
  return 0;
}

int CPeaceOffer::Read(CStatementReader& reader) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == -1) return -2;
    if (next == 0) return 0;
    if (std::string_view(reader.Key().text) == kPeaceAnswersKey) {
      if (!reader.ValueIsBlock()) {
        reader.Error("No left curly");
        continue;
      }
      if (ReadAnswers(reader) != 0) return -2;
      continue;
    }
    const u32 key = reader.KeyId();
    if (key == kw::id) {
      if (!reader.ValueIsBlock()) {
        reader.Error("No left curly");
        continue;
      }
      CObjectId id;
      if (ReadObjectId(reader, id) != 0) return -2;
      // An id another object holds is no offer's: the offer stays without
      // one, which its reader drops.
      if (id.IsNull() || FindObjectById(id) != nullptr) {
        reader.Error("Peace : Illegal id");
        continue;
      }
      SetId(id);
      continue;
    }
    if (key == kw::provinces || key == kw::newowners || key == kw::war) {
      if (!reader.ValueIsBlock()) {
        reader.Error("No left curly");
        continue;
      }
      int read = 0;
      if (key == kw::provinces) read = ReadProvinces(reader);
      else if (key == kw::newowners) read = ReadNewOwners(reader);
      else read = ReadObjectId(reader, war);
      if (read != 0) return -2;
      continue;
    }
    switch (key) {
      case kw::from:
      case kw::to: {
        const u32 id = reader.ValueId() == tok::kString ? TagToCountryId(reader.Value().text) : 0;
        if (id == 0) {
          reader.Error("Illegal tag");
          return -2;
        }
        (key == kw::from ? from : to) = id;
        break;
      }
      case kw::value: ValueAsInt(reader, value); break;
      case kw::numberofcolonies: ValueAsInt(reader, colonies); break;
      case kw::cash: ValueAsFloat(reader, cash); break;
      case kw::demanding: ReadYesNo(reader, demanding, "Illegal argument"); break;
      case kw::seperatefrom: ReadYesNo(reader, separateFrom, "Illegal argument"); break;
      case kw::seperateto: ReadYesNo(reader, separateTo, "Illegal argument"); break;
      case kw::isbetter: ReadYesNo(reader, isBetter, "Illegal argument"); break;
      case kw::annexation: ReadYesNo(reader, annexation, "Illegal argument"); break;
      case kw::religion: ReadYesNo(reader, religion, "Illegal argument"); break;
      default:
        reader.Error("Peace : Unexpected field");
        reader.SkipValue();
        return -2;
    }
  }
}

CListNode* CPeaceOffer::Write() const {
  auto* list = new CListNode;
  const auto flag = [](u8 value) { return new CIdentifierNode(value != 0 ? kw::yes : kw::no); };
  list->Add(new CValuePair(kw::id, ObjectIdToValueNode(GetId())));
  list->Add(new CValuePair(kw::war, ObjectIdToValueNode(war)));
  list->Add(new CValuePair(kw::from, new CStringNode(CountryIdToTag(from))));
  list->Add(new CValuePair(kw::to, new CStringNode(CountryIdToTag(to))));
  list->Add(new CValuePair(kw::value, new CIntegerNode(value)));
  list->Add(new CValuePair(kw::numberofcolonies, new CIntegerNode(colonies)));
  const u32 count = std::min(provinceCount, kMaxPeaceProvinces);
  auto* ids = new CListNode;
  auto* owners = new CListNode;
  // The new owners are read back by position: they stop at the first
  // province that names none.
  bool owned = true;
  for (u32 i = 0; i < count; ++i) {
    ids->Add(new CStringNode(std::to_string(provinces[i])));
    owned = owned && newOwners[i] != 0;
    if (owned) owners->Add(new CStringNode(CountryIdToTag(newOwners[i])));
  }
  list->Add(new CValuePair(kw::provinces, ids));
  list->Add(new CValuePair(kw::newowners, owners));
  list->Add(new CValuePair(kw::cash, new CFloatNode(cash)));
  list->Add(new CValuePair(kw::demanding, flag(demanding)));
  list->Add(new CValuePair(kw::seperatefrom, flag(separateFrom)));
  list->Add(new CValuePair(kw::seperateto, flag(separateTo)));
  list->Add(new CValuePair(kw::isbetter, flag(isBetter)));
  list->Add(new CValuePair(kw::annexation, flag(annexation)));
  list->Add(new CValuePair(kw::religion, flag(religion)));
  auto* answers = new CListNode;
  for (const i32 n : {answersNeeded, acceptances, refusals}) answers->Add(new CIntegerNode(n));
  list->Add(new CValuePair(new CIdentifierNode(kPeaceAnswersKey), answers));
  return list;
}

CPeaceOffer* FindPeaceBetweenLeaders(const CObjectId& war, u32 leaderA, u32 leaderB) {
  return FindOffer(war, [&](const CPeaceOffer& o) {
    return !o.separateFrom && !o.separateTo &&
           ((o.from == leaderA && o.to == leaderB) || (o.from == leaderB && o.to == leaderA));
  });
}

CPeaceOffer* FindSeparatePeace(const CObjectId& war, const std::vector<u32>& members, u32 leaderB) {
  return FindOffer(war, [&](const CPeaceOffer& o) {
    if (o.separateFrom && !o.separateTo) return ContainsId(members, o.from) && o.to == leaderB;
    if (o.separateTo && !o.separateFrom) return ContainsId(members, o.to) && o.from == leaderB;
    return false;
  });
}

CPeaceOffer* FindMutualSeparatePeace(const CObjectId& war, const std::vector<u32>& a, const std::vector<u32>& b) {
  return FindOffer(war, [&](const CPeaceOffer& o) {
    return o.separateFrom && o.separateTo &&
           ((ContainsId(a, o.from) && ContainsId(b, o.to)) || (ContainsId(b, o.from) && ContainsId(a, o.to)));
  });
}

}  // namespace qz

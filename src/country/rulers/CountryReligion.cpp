#include "country/rulers/CountryReligion.h"

#include "core/base/NumberText.h"
#include "core/files/TextDB.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "world/provinces/ProvinceServices.h"

namespace qz {
namespace {

bool EventFlag(int flag) {
  const auto hook = GetProvinceServices().eventFlag;
  return hook && hook(flag);
}

// Attitudes toward protestant, reformed, counter-reformed, catholic,
// orthodox, sunni and shiite; pagans are always 0.
using Row = std::array<f32, 7>;

Row DefaultRow(u32 religion, bool f1, bool f2) {
  switch (religion) {
    case kProtestant:
      return f2 ? Row{6, 2, -2, -2, 0, -6, -6} : Row{6, 0, 0, 0, 0, -6, -6};
    case kReformed: return {3, 5, -2, -2, 0, -6, -6};
    case kCounterReformed: return {-5, -5, 10, 10, 3, -3, -3};
    case kCatholic:
      if (f2) return {-4, -2, 10, 10, 2, -6, -6};
      if (f1) return {-4, 0, 10, 10, 2, -7, -7};
      return {0, 0, 10, 10, 0, 0, -10};
    case kOrthodox:
      if (f2) return {-3, -3, 0, 0, 10, -4, -4};
      if (f1) return {-2, 0, -2, -2, 10, -4, -4};
      return {0, 0, -4, -4, 10, -6, -6};
    case kSunni: return f1 ? Row{-2, -2, -2, -2, 0, 10, -6} : Row{0, 0, -3, -3, -1, 10, -6};
    case kShiite: return f1 ? Row{-2, -2, -2, -2, 0, -6, 10} : Row{0, 0, -3, -3, -1, -6, 10};
    default: return {};
  }
}

// The "type" keywords and the religion each names.
int ReligionOfTypeWord(u32 word) {
  switch (word) {
    case kw::catholic: return kCatholic;
    case kw::orthodox: return kOrthodox;
    case kw::protestant: return kProtestant;
    case kw::sunni: return kSunni;
    case kw::shiite: return kShiite;
    case kw::pagan: return kPagan;
    case kw::reformed: return kReformed;
    case kw::counterreform: return kCounterReformed;
    default: return -1;
  }
}

constexpr u32 kTypeWords[kReligionCount] = {kw::protestant, kw::reformed, kw::counterreform, kw::catholic,
                                            kw::orthodox,   kw::sunni,    kw::shiite,        kw::pagan};
constexpr const char* kTextKeys[kReligionCount] = {"PROTESTANT", "REFORMED", "CREFCATHOLIC", "CATHOLIC",
                                                   "ORTHODOX",   "SUNNI",    "SHIITE",       "PAGAN"};
// The order in which the block writes the attitudes.
constexpr int kWriteOrder[kReligionCount] = {kCatholic, kOrthodox,        kProtestant,
                                             kSunni,    kShiite,          kPagan,
                                             kReformed, kCounterReformed};

}  // namespace

CCountryReligion CCountryReligion::MakeDefault(u32 stateReligion) {
  CCountryReligion record;
  record.stateReligion = stateReligion;
  const Row row = DefaultRow(stateReligion, EventFlag(1), EventFlag(2));
  for (std::size_t i = 0; i < row.size(); ++i) record.attitude[i] = row[i];
  return record;
}

void CCountryReligion::SetAttitude(u32 religion, f32 value) {
  if (religion < static_cast<u32>(kReligionCount)) attitude[religion] = value;
  SyncCounterReform();
}

int CCountryReligion::Read(CStatementReader& reader) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) return 0;
    if (next != 1) return -2;
    const u32 key = reader.KeyId();
    if (key == kw::type) {
      const int religion = ReligionOfTypeWord(reader.ValueId());
      if (religion < 0) reader.Error("Unknown religion");
      *this = MakeDefault(religion < 0 ? stateReligion : static_cast<u32>(religion));
    } else if (ReligionOfTypeWord(key) >= 0) {
      // Read as the C library reads a number: a word that is none counts 0.
      if (!reader.ValueIsBlock()) {
        SetAttitude(static_cast<u32>(ReligionOfTypeWord(key)), TextToFloat(reader.Value().text));
      }
      SyncCounterReform();
    } else {
      reader.Error("Country : Unexpected field");
      return -2;
    }
    reader.SkipValue();
  }
}

CListNode* CCountryReligion::Write() const {
  auto* list = new CListNode;
  const u32 type = stateReligion < static_cast<u32>(kReligionCount) ? kTypeWords[stateReligion] : kw::pagan;
  list->Add(new CValuePair(kw::type, new CIdentifierNode(type)));
  for (const int religion : kWriteOrder) {
    list->Add(new CValuePair(kTypeWords[religion], new CFloatNode(attitude[static_cast<u32>(religion)])));
  }
  return list;
}

const char* ReligionText(u32 religion) {
  return TextDB().GetText(religion <= static_cast<u32>(kShiite) ? kTextKeys[religion] : "PAGAN");
}

bool IsOtherFaith(u32 a, u32 b) {
  if (a == b) return false;
  const auto catholic = [](u32 r) { return r == kCatholic || r == kCounterReformed; };
  return !(catholic(a) && catholic(b));
}

bool IsReligionAllowed(u32 religion) {
  const auto fantasy = GetReligionHooks().isFantasyMode;
  if (fantasy && fantasy()) return true;
  switch (religion) {
    case kProtestant: return EventFlag(1);
    case kReformed: return EventFlag(2);
    case kCounterReformed: return EventFlag(3) && !EventFlag(4);
    default: return true;
  }
}

ReligionHooks& GetReligionHooks() {
  static ReligionHooks hooks;
  return hooks;
}

}  // namespace qz

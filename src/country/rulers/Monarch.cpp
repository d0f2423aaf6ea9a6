#include "country/rulers/Monarch.h"

#include <cstring>

#include "core/base/GameRand.h"
#include "core/base/NumberText.h"
#include "core/events/CoreEvents.h"
#include "core/events/Scheduler.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"

namespace qz {
namespace {

void ReadValue(CStatementReader& reader, i32& field) {
  if (reader.ValueId() == tok::kNumber) field = TextToInt(reader.Value().text);
}

// Monarch blocks know no privateers.
int MonarchCategoryOf(u32 word) {
  switch (word) {
    case kw::general: return leader_category::kGeneral;
    case kw::admiral: return leader_category::kAdmiral;
    case kw::conquistador: return leader_category::kConquistador;
    case kw::explorer: return leader_category::kExplorer;
    case kw::monarch: return leader_category::kMonarch;
    default: return -1;
  }
}

}  // namespace

CMonarch::~CMonarch() = default;

int CMonarch::Read(CStatementReader& reader) {
  CLeader& leader = Leader();
  leader.category = leader_category::kMonarch;
  eventStart = 0;
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == 0) break;
    if (next != 1) return -2;
    switch (reader.KeyId()) {
      case kw::MIL: ReadValue(reader, mil); break;
      case kw::DIP: ReadValue(reader, dip); break;
      case kw::ADM: ReadValue(reader, adm); break;
      case kw::event2start: ReadValue(reader, eventStart); break;
      case kw::location: break;
      case kw::category: {
        const int read = MonarchCategoryOf(reader.ValueId());
        if (read < 0) reader.Error("unknown leader type");
        if (read >= 0) leader.category = static_cast<u32>(read);
        break;
      }
      case kw::scheduled:
        if (reader.ValueId() == kw::yes) {
          scheduled = 1;
        } else if (reader.ValueId() != kw::no) {
          reader.Error("Illegal Arugemnt");
        }
        break;
      default: {
        const int common = leader.ReadCommonKey(reader, "No left curly");
        if (common == 1) continue;
        if (common == 0) reader.Error("Monarch : Unexpected field");
        return -2;
      }
    }
    reader.SkipValue();
  }
  leader.SetOwner(CountryBeingRead(reader));
  FinishRead();
  return 0;
}

CListNode* CMonarch::Write() const {
  CListNode* list = Leader().Write();
  list->Add(new CValuePair(kw::ADM, new CIntegerNode(adm)));
  list->Add(new CValuePair(kw::DIP, new CIntegerNode(dip)));
  list->Add(new CValuePair(kw::MIL, new CIntegerNode(mil)));
  return list;
}

void CMonarch::InitGenerated() {
  CLeader& leader = Leader();
  leader.startDate = CurrentGameDate();
  leader.endDate = leader.startDate;
  leader.endDate.AddYears(static_cast<u16>(Rand() % 40 + 5));
  mil = dip = adm = kGeneratedValue;
}

void CMonarch::SetFromEvent(const CCreateMonarchBody& body) {
  Leader().InitFromEvent(body);
  mil = body.ratings[0];
  dip = body.ratings[1];
  adm = body.ratings[2];
}

CHistoricalMonarch::CHistoricalMonarch() {
  leader_.monarch = this;
  leader_.category = leader_category::kMonarch;
}
CHistoricalMonarch::~CHistoricalMonarch() = default;

CGeneratedMonarch::CGeneratedMonarch() {
  leader_.monarch = this;
  leader_.category = leader_category::kMonarch;
}
CGeneratedMonarch::~CGeneratedMonarch() = default;

void CGeneratedMonarch::FinishRead() {
  if (leader_.GetId().IsNull()) leader_.IdHolder().SetId(NewSharedObjectId());
}

CMonarch* MonarchOf(CLeader* leader) { return leader ? leader->monarch : nullptr; }

}  // namespace qz

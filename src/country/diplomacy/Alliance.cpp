#include "country/diplomacy/Alliance.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"
#include "core/objects/ObjectIdText.h"
#include "core/time/GameDateText.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/DiplomacyText.h"
#include "country/economy/EconomyHooks.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"

namespace qz {
namespace {

u32 TypeKeyword(u32 type) {
  switch (type) {
    case alliance_type::kDynastic: return kw::dynasticalliance;
    case alliance_type::kVassalization: return kw::vassalization;
    case alliance_type::kMilitary: return kw::militaryalliance;
    default: return kw::war;
  }
}

// -1 for a word that is no alliance type.
int TypeOfKeyword(u32 word) {
  switch (word) {
    case kw::dynasticalliance: return alliance_type::kDynastic;
    case kw::militaryalliance: return alliance_type::kMilitary;
    case kw::war: return alliance_type::kWarSide;
    case kw::vassalization: return alliance_type::kVassalization;
    default: return -1;
  }
}


// What a running alliance holds beyond its treaty: written only when set,
// so older saves read as before.
constexpr std::string_view kOpenOffersKey = "openoffers";
constexpr std::string_view kCalledToArmsKey = "calledtoarms";

bool IsKey(const CStatementReader& reader, std::string_view key) {
  return reader.KeyId() == tok::kString && std::string_view(reader.Key().text) == key;
}

u64& ChangeCount() {
  static u64 count = 0;
  return count;
}

}  // namespace

u64 AllianceChangeCount() { return ChangeCount(); }
void CountAllianceChange() { ++ChangeCount(); }

void CAllianceMembers::push_back(u32 id) {
  ids_.push_back(id);
  CountAllianceChange();
}

void CAllianceMembers::insert(const_iterator at, u32 id) {
  ids_.insert(at, id);
  CountAllianceChange();
}

void CAllianceMembers::erase(const_iterator at) {
  ids_.erase(at);
  CountAllianceChange();
}

void CAllianceMembers::Remove(u32 id) {
  std::erase(ids_, id);
  CountAllianceChange();
}

void CAllianceMembers::clear() {
  ids_.clear();
  CountAllianceChange();
}

CAllianceMembers& CAllianceMembers::Assign(const std::vector<u32>& ids) {
  ids_ = ids;
  CountAllianceChange();
  return *this;
}

CAlliance::CAlliance() { CountAllianceChange(); }
CAlliance::~CAlliance() { CountAllianceChange(); }

void CAlliance::Init() {
  members.clear();
  calledToArms.clear();
  openOffers = 0;
  start = CurrentGameDate();
}

bool CAlliance::IsMember(u32 countryId) const { return IsActive() && ContainsId(members, countryId); }

bool CAlliance::IsCalledToArms(u32 countryId) const { return IsActive() && ContainsId(calledToArms, countryId); }

int CAlliance::Dissolve() {
  PostEventNow(std::make_unique<CFixedBodyEvent>(CQZEVT_REFRESHWINDOWS, IdAll));
  members.clear();
  RecomputeRelationFlags();
  return 1;
}

int CAlliance::HandleEvent(CQZEvent& event) {
  if (event.GetType() != CQZEVT_TIMER_TICK_LOOP) return 0;
  const bool warSide = type == alliance_type::kWarSide;
  if (!warSide && openOffers <= 0 && members.size() < 2 && calledToArms.empty()) return Dissolve();
  if (!warSide && CurrentGameDate().IsAfter(expiry)) {
    if (IsActive()) TellLocalMemberOfExpiry();
    return Dissolve();
  }
  return 0;
}

void CAlliance::TellLocalMemberOfExpiry() const {
  const u32 local = LocalPlayerCountryId();
  const auto post = GetEconomyHooks().postGameMessage;
  if (local == 0 || !post || !ContainsId(members, local)) return;
  std::string others;
  for (u32 id : members) {
    const CCountry* country = id != local ? GetCountry(id) : nullptr;
    if (!country) continue;
    if (!others.empty()) others += ", ";
    others += country->GetName();
  }
  const u32 message = type == alliance_type::kMilitary ? kMilitaryExpiryMessage : kDynasticExpiryMessage;
  post(message, 0, local, "", others.c_str());
}

void CAlliance::ElectLeader() {
  i64 best = 0;
  std::size_t bestIndex = members.size();
  for (std::size_t i = 0; i < members.size(); ++i) {
    const CCountry* country = GetCountry(members[i]);
    if (!country) continue;
    i64 score = GetControllerType(members[i]) != 0 ? 100 : 0;
    if (country->major == 1) score += 25;
    score += static_cast<i64>(std::trunc(country->GetStability()));
    score += country->GetMonarchDip();
    score += (static_cast<i64>(country->unitCounts[kInfantry]) + country->unitCounts[kCavalry]) / 10000;
    if (score > best) {
      best = score;
      bestIndex = i;
    }
  }
  if (bestIndex >= members.size()) return;
  const u32 leader = members[bestIndex];
  members.erase(members.begin() + static_cast<std::ptrdiff_t>(bestIndex));
  members.insert(members.begin(), leader);
}

int CAlliance::Read(CStatementReader& reader) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == -1) return -2;
    if (next == 0) break;
    switch (reader.KeyId()) {
      case kw::name:
        if (reader.ValueId() == tok::kString) SetName(reader.Value().text);
        break;
      case kw::expirydate:
      case kw::startdate:
        if (ReadGameDateValue(reader, reader.KeyId() == kw::startdate ? start : expiry, "No Left Curly") < 0) return -2;
        break;
      case kw::type: {
        const int read = TypeOfKeyword(reader.ValueId());
        if (read < 0) reader.Error("Illegal AllianceType");
        else type = static_cast<u32>(read);
        reader.SkipValue();
        break;
      }
      case kw::participant: {
        if (!reader.ValueIsBlock()) {
          reader.Error("No Left Curly");
          break;
        }
        const int read = ReadWordList(reader, [&](const std::string& tag) {
          const u32 id = TagToCountryId(tag);
          if (id == 0) {
            reader.Error("Illegal Tag");
            return false;
          }
          members.push_back(id);
          return true;
        });
        if (read != 0) return -2;
        break;
      }
      case kw::id: {
        if (!reader.ValueIsBlock()) break;
        CObjectId id = GetId();
        if (ReadObjectId(reader, id) != 0) return -2;
        idHolder_.SetId(id);
        break;
      }
      default:
        if (IsKey(reader, kOpenOffersKey)) {
          i32 offers = openOffers;
          ValueAsInt(reader, offers);
          openOffers = offers;
          break;
        }
        if (IsKey(reader, kCalledToArmsKey) && reader.ValueIsBlock()) {
          const int read = ReadWordList(reader, [&](const std::string& tag) {
            if (const u32 id = TagToCountryId(tag); id != 0 && !ContainsId(calledToArms, id)) calledToArms.push_back(id);
            return true;
          });
          if (read != 0) return -2;
          break;
        }
        reader.Error("Illegal thingie");
        reader.SkipValue();
        return -2;
    }
  }
  if (GetId().IsNull()) idHolder_.SetId({kDiplomacyIdKind, NewSharedObjectId().id});
  return 0;
}

CListNode* CAlliance::Write() const {
  auto* list = new CListNode;
  list->Add(new CValuePair(kw::id, ObjectIdToValueNode(GetId())));
  list->Add(new CValuePair(kw::type, new CIdentifierNode(TypeKeyword(type))));
  list->Add(new CValuePair(kw::name, new CStringNode(GetName())));
  list->Add(new CValuePair(kw::startdate, WriteGameDate(start)));
  list->Add(new CValuePair(kw::expirydate, WriteGameDate(expiry)));
  auto* tags = new CListNode;
  for (u32 id : members) tags->Add(new CStringNode(CountryIdToTag(id)));
  list->Add(new CValuePair(kw::participant, tags));
  if (openOffers != 0) list->Add(new CValuePair(new CIdentifierNode(kOpenOffersKey), new CIntegerNode(openOffers)));
  if (!calledToArms.empty()) {
    auto* called = new CListNode;
    for (u32 id : calledToArms) called->Add(new CStringNode(CountryIdToTag(id)));
    list->Add(new CValuePair(new CIdentifierNode(kCalledToArmsKey), called));
  }
  return list;
}

}  // namespace qz

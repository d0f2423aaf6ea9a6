// Discovery: a province discovered (with the world's special areas and the
// owner's capital), a country's capital learnt, exploration shared and
// stolen, and objects renamed.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/objects/IdHolders.h"
#include "core/objects/IdSpace.h"
#include "core/objects/PtrList.h"
#include "country/diplomacy/Relations.h"
#include "country/handlers/HandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"
#include "country/requests/RequestBodies.h"
#include "country/state/GlobalState.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Discoveries.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/TradingPost.h"

namespace qz {
namespace {

constexpr u32 kMsgExploreOther = 145;
constexpr u32 kMsgSpecialArea = 148;
constexpr f32 kSharedMajorsRelation = 5.0f;

// The victory points of the first discovery of each special area, and its
// text key.
struct SpecialArea {
  const char* key;
  i32 points;
};
constexpr std::array<SpecialArea, kDiscoveryCount + 1> kSpecialAreas = {{
    {"", 0},
    {"SPEC_AMERICA", 50},
    {"SPEC_ASIA", 25},
    {"SPEC_QUEBEC", 5},
    {"SPEC_GREATLAKE", 10},
    {"SPEC_CAPEHORN", 10},
    {"SPEC_GOODHOPE", 10},
    {"SPEC_HUDSONBAY", 10},
    {"SPEC_ALASKA", 5},
    {"SPEC_PANAMA", 5},
    {"SPEC_INLANDCHINA", 20},
    {"SPEC_AMAZONEZ", 10},
    {"SPEC_NORTHAM", 20},
    {"SPEC_INDIA", 25},
    {"SPEC_KAMTCHATSKA", 10},
    {"SPEC_CALIFORNIA", 10},
    {"SPEC_PACIFIC", 10},
    {"SPEC_AUSTRALIA", 5},
}};

// The rename's header: the object, then its new name up to the body's end.
struct CRenameHead {
  CEventBody head;
  CObjectId object;
};
static_assert(sizeof(CRenameHead) == 28 && offsetof(CRenameHead, object) == 20);

void RouteToSelf(const CCountry& country, u32 type, u32 value) {
  if (type == CQZEVT_DISCOVERCOUNTRY) {
    auto event = std::make_unique<CPayloadEvent<CTwoWordBody>>(type, CountryId(country.GetCountryId()));
    event->Body().first = value;
    event->Body().second = 1;
    RouteNow(std::move(event));
    return;
  }
  auto event = std::make_unique<CPayloadEvent<CSimpleBody>>(type, CountryId(country.GetCountryId()));
  event->Body().value = value;
  RouteNow(std::move(event));
}

bool VictoryPointsCount() {
  const CSettingsFile* settings = SettingsFile();
  return settings && settings->Word(kWordBaseVictoryPoints) != 0;
}

// The area is claimed whether or not the points count: only the first
// discoverer of the game ever gets it. The points, and the news of them, only
// while victory points are counted.
void ClaimSpecialArea(CCountry& country, const CProvince& province) {
  CDiscoveries* record = GlobalState().discoveries.get();
  const u32 area = record ? record->Update(country.GetCountryId(), province) : 0;
  if (area == 0 || area > kDiscoveryCount || !VictoryPointsCount()) return;
  const SpecialArea& claimed = kSpecialAreas[area];
  const auto post = GetMessageSlots().post3At;
  if (post && country.IsLocalPlayer()) {
    const std::string points = std::to_string(claimed.points);
    post(kMsgSpecialArea, static_cast<i32>(country.GetCountryId()), "", TextDB().GetText(claimed.key), points,
         static_cast<i32>(province.provinceId));
  }
  country.baseVictoryPoints.Add(kVpDiscovery, static_cast<f32>(claimed.points));
}

// Another country's discovery, as news for the local player: its name heads
// the box and opens the line, the province follows.
void AnnounceForeignDiscovery(const CCountry& country, const CProvince& province) {
  const auto post = GetMessageSlots().post3At;
  if (!post || LocalPlayerCountryId() == 0) return;
  post(kMsgExploreOther, static_cast<i32>(country.GetCountryId()), country.GetName(), country.GetName(),
       province.GetName(), static_cast<i32>(province.provinceId));
}

CCountry* ExistingCountry(u32 id) { return id < kCountrySlotCount ? GetCountry(id) : nullptr; }

// The text after the rename's head, cut where the body ends.
std::string_view RenameText(const CQZEvent& event) {
  if (event.GetSize() <= sizeof(CRenameHead)) return {};
  const auto* text = reinterpret_cast<const char*>(event.GetBodyBytes() + sizeof(CRenameHead));
  return {text, strnlen(text, event.GetSize() - sizeof(CRenameHead))};
}

}  // namespace

void CCountry::ShareExplorationWith(u32 otherId) {
  const CCountry* other = ExistingCountry(otherId);
  if (!other || other == this) return;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& province = GetProvince(id);
    const bool mine = province.IsKnownBy(countryId_);
    const bool theirs = province.IsKnownBy(otherId);
    if (mine && !theirs) DiscoverProvince(otherId, id);
    if (theirs && !mine) DiscoverProvince(countryId_, id);
  }
}

int CCountry::OnDiscoverProvince(CQZEvent& event) {
  const CSimpleBody* body = BodyOf<CSimpleBody>(event);
  if (!body || !IsMapProvince(body->value)) return kConsumed;
  const CProvince& province = GetProvince(body->value);
  if (!IsLocalPlayer()) AnnounceForeignDiscovery(*this, province);
  DiscoverProvince(countryId_, body->value);
  ClaimSpecialArea(*this, province);
  // The owner's capital ends the chain: once it is known, so is its owner.
  const CCountry* owner = province.owner;
  if (!owner || !IsMapProvince(static_cast<u32>(owner->capital))) return kConsumed;
  if (GetProvince(static_cast<u32>(owner->capital)).IsKnownBy(countryId_)) return kConsumed;
  RouteToSelf(*this, CQZEVT_DISCOVERCOUNTRY, owner->GetCountryId());
  RouteToSelf(*this, CQZEVT_DISCOVERPROVINCE, static_cast<u32>(owner->capital));
  return kConsumed;
}

int CCountry::OnDiscoverCountry(CQZEvent& event) {
  const CTwoWordBody* body = BodyOf<CTwoWordBody>(event);
  const CCountry* other = body ? ExistingCountry(body->first) : nullptr;
  if (other && IsMapProvince(static_cast<u32>(other->capital))) {
    DiscoverProvince(countryId_, static_cast<u32>(other->capital));
  }
  return kConsumed;
}

int CCountry::OnAcceptShareExploration(CQZEvent& event) {
  const CTwoWordBody* body = BodyOf<CTwoWordBody>(event);
  const CCountry* other = body ? ExistingCountry(body->first) : nullptr;
  if (!other || other == this) return kConsumed;
  ShareExplorationWith(body->first);
  if (major && other->major) ChangeRelation(body->first, kSharedMajorsRelation);
  return kConsumed;
}

int CCountry::OnStealExploration(CQZEvent& event) {
  const CTwoWordBody* body = BodyOf<CTwoWordBody>(event);
  const CCountry* other = body ? ExistingCountry(body->first) : nullptr;
  if (!other || other == this) return kConsumed;
  // The list is copied first: each discovery may grow lists while it runs.
  const std::vector<u32> known = ProvinceIds(other->knownProvinces);
  for (u32 id : known) {
    if (IsMapProvince(id) && !GetProvince(id).IsKnownBy(countryId_)) RouteToSelf(*this, CQZEVT_DISCOVERPROVINCE, id);
  }
  return kConsumed;
}

int CCountry::OnRenameObject(CQZEvent& event) {
  const CRenameHead* head = BodyOf<CRenameHead>(event);
  if (!head) return kConsumed;
  const std::string_view name = RenameText(event);
  if (head->object.kind == IdKind::kProvince) {
    if (!IsMapProvince(head->object.id)) return kConsumed;
    CProvince& province = GetProvince(head->object.id);
    if (province.city) {
      province.city->SetName(name);
    } else if (province.tradingPost) {
      province.tradingPost->SetName(name);
    }
    return kConsumed;
  }
  const i32 today = CurrentGameDate().DayNumber();
  std::erase_if(pendingRenames, [&](const CPendingRename& rename) {
    return rename.object == head->object || rename.date.DayNumber() < today;
  });
  const CObjectIdHolder* holder = FindObjectById(head->object);
  if (holder && holder->GetOwner()) holder->GetOwner()->SetName(name);
  return kConsumed;
}

}  // namespace qz

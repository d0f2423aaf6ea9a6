// The birth of a nation out of a country's provinces, and the breakdown of a
// beaten country: its wars end, the rebels give its provinces back and its
// occupiers keep what they hold.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/economy/TechBase.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/handlers/UnitLifeHooks.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"
#include "country/object/TagTable.h"
#include "country/rulers/CountryReligion.h"
#include "country/rulers/Monarch.h"
#include "country/requests/RequestBodies.h"
#include "core/keywords/StatementReader.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr u32 kNewNation = 98;
constexpr u32 kBrokenUs = 100, kBrokenOther = 101;
constexpr u32 kReformedNation = 74, kProtestantNation = 75;
// The body of a new country: +20 its id, +28 the count, from +32 the ids.
constexpr std::size_t kNewIdOffset = 20;
constexpr std::size_t kCountOffset = 28;
constexpr std::size_t kProvincesOffset = 32;

bool NationFlag(int flag) {
  auto ask = GetProvinceServices().eventFlag;
  return ask && ask(flag);
}

template <class T>
bool ReadAt(const CQZEvent& event, std::size_t offset, T& out) {
  if (offset + sizeof(T) > event.GetSize()) return false;
  std::memcpy(&out, reinterpret_cast<const u8*>(event.GetBody()) + offset, sizeof(T));
  return true;
}

// The provinces a new country's event lists, as many as its count says and
// its body holds, each a province of the map.
std::vector<u32> ListedProvinces(const CQZEvent& event) {
  u16 count = 0;
  std::vector<u32> provinces;
  if (!ReadAt(event, kCountOffset, count)) return provinces;
  for (u32 i = 0; i < count; ++i) {
    u32 id = 0;
    if (!ReadAt(event, kProvincesOffset + 4 * static_cast<std::size_t>(i), id)) break;
    if (IsMapProvince(id)) provinces.push_back(id);
  }
  return provinces;
}

void SetUpNewCountry(CCountry& parent, CCountry& born, const std::vector<u32>& provinces) {
  for (u32 id : provinces) {
    CProvince& province = GetProvince(id);
    province.SetOwner(&born);
    province.nationalismDate = CGameDate{};
  }
  for (u32 id : ProvinceIds(parent.knownProvinces)) {
    if (GetProvince(id).IsKnownBy(born.GetCountryId())) continue;
    born.knownProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
    GetProvince(id).Discover(born.GetCountryId());
  }
  // The ruler is drawn on the host alone; the others receive him.
  const auto generate = GetCountryHooks().generateMonarch;
  if (IsHost() && generate && !born.monarch) WithLocalStream([&] { generate(born); });
  born.UpdateCapital();
  const CProvince* capital = born.GetCapitalProvince();
  u32 faith = capital ? static_cast<u32>(std::clamp(capital->religion, 0, 7)) : parent.religion.stateReligion;
  if (born.GetCountryId() == kReformedNation) faith = kReformed;
  if (born.GetCountryId() == kProtestantNation) faith = kProtestant;
  born.religion = CCountryReligion::MakeDefault(faith);
  born.relations->Init();
  if (born.technology && parent.technology) {
    for (u32 track : {kLandTech, kInfraTech, kTradeTech, kNavalTech})
      born.technology->SetLevel(track, parent.technology->GetLevel(track));
  }
  // A nation that comes back has its own rulers and commanders waiting in
  // the db\ tables of its tag, as it would have at a game's start.
  born.LoadDefaultLeaders();
  born.LoadDefaultMonarchs();
  // Its budget shares settled as a country's read from a file are: the same
  // nation read back from a save is then the same.
  born.NormaliseBudgetShares();
  // Last, as at a game's start: a computer player's head then finds the
  // nation whole.
  born.InitCountrySpecifics();
}

// The rebels' armies in the provinces the broken country takes back go.
// The host decides it; the deletion travels to every machine, whose rebels
// each delete the unit, so that all keep the same units.
void RemoveRebelUnitsIn(const std::vector<u32>& provinces) {
  CCountry* rebels = GetCountry(kRebelCountry);
  if (!rebels || provinces.empty()) return;
  const auto factsOf = GetUnitLifeHooks().unitFacts;
  if (!factsOf) return;
  std::vector<CObjectId> leaving;
  rebels->units.Each([&](const CNamedObject* object) {
    CUnitFacts facts;
    if (!factsOf(object, facts) || facts.deleted) return;
    const u32 at = facts.location != 0 ? facts.location : facts.carrierLocation;
    if (std::find(provinces.begin(), provinces.end(), at) != provinces.end()) leaving.push_back(facts.id);
  });
  for (const CObjectId& unit : leaving) {
    auto deletion = std::make_unique<CPayloadEvent<CObjectOrderBody>>(CQZEVT_UNITDELETE, rebels->IdHolder().GetId());
    deletion->Body().object = unit;
    RouteEventEverywhereNow(std::move(deletion));
  }
}

}  // namespace

int CCountry::OnCreateCountry(CQZEvent& event) {
  u32 newId = 0;
  if (!ReadAt(event, kNewIdOffset, newId) || !IsRealCountry(newId) || newId > 98 || GetCountry(newId)) {
    return kConsumed;
  }
  const std::vector<u32> provinces = ListedProvinces(event);
  CCountry* born = CreateCountry(newId);
  if (!born) return kConsumed;
  SetUpNewCountry(*this, *born, provinces);
  for (u32 id = 1; id <= 98; ++id) {
    CCountry* other = GetCountry(id);
    if (other && other->relations) other->relations->At(newId)->otherId = newId;
  }
  RecomputeRelationFlags();
  // News for every player, under the new nation's own shield.
  if (const auto post = GetMessageSlots().post3; post && LocalPlayerCountryId() != 0) {
    post(kNewNation, static_cast<i32>(newId), "", born->GetName(), GetName());
  }
  return kConsumed;
}

int CCountry::OnCountryBroken(CQZEvent&) {
  const u32 me = GetCountryId();
  if (const auto post = GetMessageSlots().post2; post && LocalPlayerCountryId() != 0) {
    post(IsLocalPlayer() ? kBrokenUs : kBrokenOther, static_cast<i32>(me), "", GetName());
  }
  if (monarch) monarch->adm = monarch->dip = monarch->mil = 3;
  std::vector<u32> enemies{me};
  for (u32 id = 1; id <= 98; ++id) {
    if (id == me || !IsLiveCountryId(id) || !relations || !relations->IsAtWarWith(id)) continue;
    enemies.push_back(id);
    relations->At(id)->refusesTrade = 0;
  }
  std::vector<CWar*> wars;
  EachInList<CWar>(DiplomacyLists().wars, [&](CWar& war) {
    if (war.IsAttacker(me) || war.IsDefender(me)) wars.push_back(&war);
  });
  for (CWar* war : wars) {
    if (!war->HasBothSides()) continue;
    CAlliance& own = war->IsAttacker(me) ? *war->attackers : *war->defenders;
    CAlliance& other = &own == war->attackers.get() ? *war->defenders : *war->attackers;
    own.members.Remove(me);
    if (own.Leader() != 0) own.ElectLeader();
    for (u32 m : other.members) {
      SetPeaceWith(m);
      if (CCountry* foe = IsLiveCountryId(m) ? GetCountry(m) : nullptr) foe->SetPeaceWith(me);
    }
    if (own.members.empty() || other.members.empty()) DeleteWar(war);
  }
  std::vector<u32> retaken;
  for (u32 id : ProvinceIds(ownedProvinces)) {
    CProvince& province = GetProvince(id);
    CCountry* holder = province.GetController();
    if (holder == this) continue;
    const bool rebels = holder && holder->GetCountryId() == kRebelCountry;
    if (rebels || static_cast<i32>(id) == capital) {
      province.SetController(this);
      retaken.push_back(id);
    } else if (holder && IsRealCountry(holder->GetCountryId())) {
      province.SetOwner(holder);
    }
  }
  if (IsHost()) RemoveRebelUnitsIn(retaken);
  for (u32 id : ProvinceIds(controlledProvinces)) {
    CProvince& province = GetProvince(id);
    if (province.GetOwner() && province.GetOwner() != this) province.SetController(province.GetOwner());
  }
  AddVictoryPoints(-100.0f);
  if (NationFlag(1) && !NationFlag(4)) {
    const u32 faith = religion.stateReligion;
    if (faith == kProtestant || faith == kReformed) religion = CCountryReligion::MakeDefault(kCatholic);
    else if (faith == kCounterReformed || faith == kCatholic) religion = CCountryReligion::MakeDefault(kProtestant);
  }
  SetStability(3);
  RecomputeRelationFlags();
  for (u32 id : enemies)
    if (CCountry* c = IsLiveCountryId(id) ? GetCountry(id) : nullptr) c->OnWarStatusChanged();
  return kConsumed;
}

}  // namespace qz

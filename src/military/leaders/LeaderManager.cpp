#include "military/leaders/LeaderManager.h"

#include <memory>

#include "core/base/Diagnostics.h"
#include "core/base/GameRand.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/rulers/Monarch.h"
#include "military/leaders/LeaderEvents.h"
#include "military/leaders/RandomLeaderNames.h"

namespace qz {
namespace {

CLeaderManager*& Current() {
  static CLeaderManager* manager = nullptr;
  return manager;
}

CCountry* CountryAt(u32 countryId) { return GetCountry(countryId); }

// A date whose day and month are both 0 is a year's placeholder: the leader
// dies on a random day of that year.
void RandomiseDeathDay(CGameDate& end) {
  if (end.day != 0 || end.month != 0) return;
  end.day = static_cast<i8>(Rand() % kDaysPerMonth);
  end.month = static_cast<i8>(Rand() % kMonthsPerYear);
}

// A ruler made today dies after today, whatever today is: one dead already
// would be succeeded at once, his successor likewise, without end.
void OutliveToday(CGameDate& end) {
  const CGameDate today = CurrentGameDate();
  if (end.IsAfter(today)) return;
  end = CGameDate::FromDayNumber(today.DayNumber() + kDaysPerYear);
}

LeaderValues ValuesOf(const CLeader& leader) {
  LeaderValues values;
  values.rank = static_cast<u32>(leader.rank);
  values.manoeuvre = static_cast<u32>(leader.manoeuvre);
  values.fire = static_cast<u32>(leader.GetFire());
  values.shock = static_cast<u32>(leader.GetShock());
  values.siege = static_cast<u32>(leader.siege);
  values.special = static_cast<u32>(leader.special);
  values.category = leader.category;
  values.id = leader.GetId();
  values.name = leader.GetName();
  values.start = leader.startDate;
  values.end = leader.endDate;
  return values;
}

CReceiverIdHolder* SlotHolder(u32 slot) {
  CLeader* leader = Current() ? Current()->At(slot) : nullptr;
  return leader ? &leader->IdHolder() : nullptr;
}

void ClearSlot(u32 slot, const CIdHolderBase* holder) {
  if (Current()) Current()->Release(slot, holder);
}

void RegisterLeaderHook(CLeader& leader) {
  if (Current()) Current()->RegisterLeader(leader);
}

void RegisterMonarchHook(CMonarch& monarch) {
  if (Current()) Current()->RegisterMonarch(monarch);
}

}  // namespace

LeaderUnitHooks& GetLeaderUnitHooks() {
  static LeaderUnitHooks hooks;
  return hooks;
}

CLeaderManager::CLeaderManager() : CNamedObject("leader manager") {}

CLeaderManager::~CLeaderManager() = default;

bool CLeaderManager::Enter(CLeader& leader) {
  const CObjectId& id = leader.GetId();
  if (id.kind != IdKind::kLeader) return true;
  if (id.id >= kSlotCount) {
    DebugTrace("leader number %u is beyond the leader table\n", id.id);
    return false;
  }
  CLeader*& slot = slots_[id.id];
  if (slot && slot != &leader) {
    DebugTrace("leader number %u is taken by %s; %s is not registered\n", id.id, slot->GetName(), leader.GetName());
    return false;
  }
  slot = &leader;
  return true;
}

void CLeaderManager::Release(u32 slot, const CIdHolderBase* holder) {
  if (slot >= kSlotCount || !slots_[slot] || &slots_[slot]->IdHolder() != holder) return;
  const CObjectId id = slots_[slot]->GetId();
  slots_[slot] = nullptr;
  // A leader gone for good (his country annexed before he came) arrives and
  // dies no more: his dated events would do nothing when due, and no save
  // keeps him to post them again, so a loaded game's queue would not be the
  // saved one's.
  GetScheduler().RemoveMatchingEvents(CQZEVT_ARRIVE_LEADER, kLeaderManagerId, [&id](const CQZEvent& event) {
    const auto* body = BodyOf<CLeaderIdBody>(event);
    return body && body->leader == id;
  });
  GetScheduler().RemoveMatchingEvents(CQZEVT_REQUEST_REPLACEMENT_LEADER, kLeaderManagerId, [&id](const CQZEvent& event) {
    const auto* body = BodyOf<CReplacementLeaderBody>(event);
    return body && body->leader == id;
  });
}

std::unique_ptr<CLeader> CLeaderManager::TakeCreatedLeader(const CLeader* leader) {
  for (auto it = created_.begin(); it != created_.end(); ++it) {
    if (it->get() != leader) continue;
    std::unique_ptr<CLeader> taken = std::move(*it);
    created_.erase(it);
    return taken;
  }
  return nullptr;
}

void CLeaderManager::RegisterLeader(CLeader& leader) {
  if (!Enter(leader) || !IsHost()) return;
  const CGameDate today = CurrentGameDate();
  if (leader.startDate.IsAfter(today) && !leader.arrivalScheduled) {
    auto arrive = std::make_unique<CPayloadEvent<CLeaderIdBody>>(CQZEVT_ARRIVE_LEADER, kLeaderManagerId);
    arrive->Body().leader = leader.GetId();
    PostEventAt(std::move(arrive), leader.startDate);
    leader.arrivalScheduled = 1;
    RandomiseDeathDay(leader.endDate);
  }
  auto death = std::make_unique<CPayloadEvent<CReplacementLeaderBody>>(CQZEVT_REQUEST_REPLACEMENT_LEADER,
                                                                       kLeaderManagerId);
  death->Body().country = leader.ownerId;
  death->Body().leader = leader.GetId();
  PostEventAt(std::move(death), leader.endDate);
}

void CLeaderManager::RegisterMonarch(CMonarch& monarch) {
  CLeader& leader = monarch.Leader();
  // Every machine crowns the ruler on its day: the accession is not sent
  // over the network, so a client that waited for the host's would keep
  // the old ruler for good.
  if (!Enter(leader)) return;
  if (!leader.startDate.IsAfter(CurrentGameDate()) || monarch.scheduled) return;
  auto activate = std::make_unique<CPayloadEvent<CMonarchLeaderBody>>(CQZEVT_ACTIVATE_MONARCH,
                                                                      CountryId(leader.ownerId));
  activate->Body().leaderKind = leader.GetId().kind;
  activate->Body().leaderNumber = leader.GetId().id;
  activate->Body().country = leader.ownerId;
  PostEventAt(std::move(activate), leader.startDate);
  monarch.scheduled = 1;
}

CLeader* CLeaderManager::CreateLeader(u32 countryId, const CObjectId& unit, int category) {
  CLeader* made = nullptr;
  WithLocalStream([&] { made = MakeLeader(countryId, unit, category); });
  return made;
}

// The host's manager alone makes leaders and sends them: their names and
// ratings are drawn from its own stream, never the game's.
CLeader* CLeaderManager::MakeLeader(u32 countryId, const CObjectId& unit, int category) {
  CCountry* country = CountryAt(countryId);
  if (!country) return nullptr;
  auto leader = std::make_unique<CGeneratedLeader>();
  leader->SetName(GetRandomLeaderName(countryId, 0));
  leader->IdHolder().AssignNewId();
  if (category < 0) {
    const auto isFleet = GetLeaderUnitHooks().unitIsFleet;
    category = (isFleet && isFleet(unit)) ? static_cast<int>(leader_category::kAdmiral)
                                          : static_cast<int>(leader_category::kGeneral);
  }
  leader->category = static_cast<u32>(category);
  leader->SetDefaultRatings(countryId);
  leader->SetOwner(country);
  leader->ownerId = countryId;
  auto create = std::make_unique<CCreateLeaderEvent>(CQZEVT_CREATE_LEADER, CountryId(countryId), ValuesOf(*leader));
  RouteEventRemoteNow(std::move(create));
  return leader.release();
}

void CLeaderManager::PostActivateLeader(CLeader& leader, const CObjectId& unit) {
  auto activate = std::make_unique<CPayloadEvent<CActivateLeaderBody>>(CQZEVT_ACTIVATE_LEADER,
                                                                       CountryId(leader.ownerId));
  activate->Body().unit = unit;
  activate->Body().leader = leader.GetId();
  RouteEventEverywhereNow(std::move(activate));
}

CObjectId CLeaderManager::FindUnitForLeader(CLeader& leader) {
  const auto find = GetLeaderUnitHooks().findUnitForLeader;
  return find ? find(leader) : kNullId;
}

int CLeaderManager::HandleEvent(CQZEvent& event) {
  if (!IsHost()) return kNotConsumed;
  switch (event.GetType()) {
    case CQZEVT_REQUEST_REPLACEMENT_LEADER: OnReplacementLeader(event); break;
    case CQZEVT_REQUEST_NEW_LEADER: OnNewLeader(event); break;
    case CQZEVT_ARRIVE_LEADER: OnArriveLeader(event); break;
    case CQZEVT_REQUEST_REPLACEMENT_MONARCH: OnReplacementMonarch(event); break;
    default: break;
  }
  return kNotConsumed;
}

void CLeaderManager::OnReplacementLeader(CQZEvent& event) {
  const auto* body = BodyOf<CReplacementLeaderBody>(event);
  if (!body || !LeaderFromId(body->leader)) return;
  auto kill = std::make_unique<CPayloadEvent<CLeaderIdBody>>(CQZEVT_KILL_LEADER, CountryId(body->country));
  kill->Body().leader = body->leader;
  RouteEventEverywhereNow(std::move(kill));
}

void CLeaderManager::OnNewLeader(CQZEvent& event) {
  const auto* body = BodyOf<CNewLeaderBody>(event);
  if (!body) return;
  const CObjectId unit(body->unitKind, body->unitNumber);
  const LeaderUnitHooks& units = GetLeaderUnitHooks();
  if (!units.unitExists || !units.unitExists(unit)) return;
  if (units.unitHasLeader && units.unitHasLeader(unit)) return;
  CLeader* leader = CreateLeader(body->country, unit, body->category);
  if (!leader) return;
  created_.emplace_back(leader);
  PostActivateLeader(*leader, unit);
}

void CLeaderManager::OnArriveLeader(CQZEvent& event) {
  const auto* body = BodyOf<CLeaderIdBody>(event);
  CLeader* leader = body ? LeaderFromId(body->leader) : nullptr;
  if (!leader) return;
  CCountry* owner = CountryAt(leader->ownerId);
  if (!owner) return;
  leader->SetOwner(owner);
  const CObjectId unit = FindUnitForLeader(*leader);
  if (!unit.IsNull()) PostActivateLeader(*leader, unit);
  if (const auto notify = GetLeaderUnitHooks().notifyNewLeader) notify(leader->ownerId, leader->category);
}

void CLeaderManager::OnReplacementMonarch(CQZEvent& event) {
  const auto* body = BodyOf<CMonarchLeaderBody>(event);
  CCountry* country = body ? CountryAt(body->country) : nullptr;
  if (!country || !country->monarch) return;
  const CObjectId carried(static_cast<u16>(body->leaderKind), body->leaderNumber);
  if (!(country->monarch->Leader().GetId() == carried)) return;
  WithLocalStream([&] { CreateMonarch(*country); });
}

CMonarch& CLeaderManager::CreateMonarch(CCountry& country) {
  const u32 countryId = country.GetCountryId();
  auto monarch = std::make_unique<CGeneratedMonarch>();
  CLeader& leader = monarch->Leader();
  monarch->SetName(GetRandomLeaderName(countryId, 0));
  leader.IdHolder().AssignNewId();
  monarch->InitGenerated();
  leader.SetOwner(&country);
  // A ruler made on the first day of a year would end on the first day of
  // another: he dies on a random day of that year instead. The day is rolled
  // before the ruler is sent: the other machines take his dates from the
  // message and schedule nothing of their own.
  RandomiseDeathDay(leader.endDate);
  OutliveToday(leader.endDate);
  RouteEventRemoteNow(std::make_unique<CCreateMonarchEvent>(
      CQZEVT_CREATE_MONARCH, CountryId(countryId), ValuesOf(leader),
      std::array<u32, 3>{static_cast<u32>(monarch->mil), static_cast<u32>(monarch->dip),
                         static_cast<u32>(monarch->adm)}));
  country.monarch = std::move(monarch);
  CMonarch& ruler = *country.monarch;
  ScheduleSuccession(countryId, ruler);
  return ruler;
}

void ScheduleSuccession(u32 countryId, const CMonarch& ruler) {
  auto replace = std::make_unique<CPayloadEvent<CMonarchLeaderBody>>(CQZEVT_REQUEST_REPLACEMENT_MONARCH,
                                                                     kLeaderManagerId);
  replace->Body().leaderKind = ruler.Leader().GetId().kind;
  replace->Body().leaderNumber = ruler.Leader().GetId().id;
  replace->Body().country = countryId;
  PostEventAt(std::move(replace), ruler.Leader().endDate);
}

void DropSuccession(const CMonarch& ruler) {
  const CObjectId id = ruler.Leader().GetId();
  GetScheduler().RemoveMatchingEvents(CQZEVT_REQUEST_REPLACEMENT_MONARCH, kLeaderManagerId, [id](const CQZEvent& event) {
    const auto* body = BodyOf<CMonarchLeaderBody>(event);
    return body && body->leaderKind == id.kind && body->leaderNumber == id.id;
  });
}

CLeaderManager* LeaderManager() { return Current(); }

void InstallLeaderManagerHooks() {
  GetIdSpaceHooks().leader = &SlotHolder;
  GetIdSpaceHooks().clearLeaderSlot = &ClearSlot;
  GetLeaderHooks().registerLeader = &RegisterLeaderHook;
  GetLeaderHooks().registerMonarch = &RegisterMonarchHook;
  GetLeaderHooks().scheduleSuccession = &ScheduleSuccession;
  GetLeaderHooks().dropSuccession = &DropSuccession;
}

void CreateLeaderManager() {
  DestroyLeaderManager();
  Current() = new CLeaderManager;
}

void DestroyLeaderManager() {
  delete Current();
  Current() = nullptr;
}

}  // namespace qz

// Wars begin, spread and end: the set-up of a war and its declarations, allies
// joining, wars merged, the separate peace that splits a war, and the white
// peace that ends one. Every machine applies them; what they ask of the
// host in turn (leaving alliances) only the host asks.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/events/AgentNotices.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/TextDB.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/handlers/HandlerSupport.h"
#include "country/handlers/WarNews.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"
#include "country/requests/RequestBodies.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// Message types of the declarations, joins and white peace.
constexpr u32 kDeclaredOnUs = 39;
constexpr u32 kDeclaredOther = 84;
constexpr u32 kJoinedOther = 86;
constexpr u32 kWhitePeaceUs = 96;
constexpr u32 kWhitePeaceOther = 97;

CRelation* WarRecord(CCountry& country, u32 id) { return country.relations ? country.relations->At(id) : nullptr; }

// The defender's player reads the insult and the attacker's name, and may go
// to the attacker's capital; every other player reads both names.
void TellDeclaration(const CCountry& defender, const CCountry& attacker, const std::string& insult) {
  const u32 local = LocalPlayerCountryId();
  if (local == 0) return;
  if (local != defender.GetCountryId()) {
    TellCountryOrOthers(defender.GetCountryId(), 0, kDeclaredOther, attacker.GetName(), defender.GetName());
    return;
  }
  if (const auto post = GetMessageSlots().post2At) {
    post(kDeclaredOnUs, static_cast<i32>(local), insult, attacker.GetName(), handlers::CapitalToGoTo(attacker));
  }
}

// Every player reads who joined, beside whom and against whom.
void TellJoining(const CCountry& joiner, const CAlliance& side, const CAlliance& enemies) {
  const auto post = GetMessageSlots().post4;
  if (!post || LocalPlayerCountryId() == 0) return;
  post(kJoinedOther, static_cast<i32>(joiner.GetCountryId()), joiner.GetName(), joiner.GetName(),
       CountryNameList(side.members), CountryNameList(enemies.members));
}

std::unique_ptr<CAlliance> NewWarSide(const CObjectId& id) {
  auto side = std::make_unique<CAlliance>();
  side->Init();
  side->type = alliance_type::kWarSide;
  side->SetId(id);
  return side;
}

// The side of the war that holds the country, else null.
CAlliance* SideOf(CWar& war, u32 id) {
  if (war.IsAttacker(id)) return war.attackers.get();
  if (war.IsDefender(id)) return war.defenders.get();
  return nullptr;
}

CAlliance* OppositeSide(CWar& war, const CAlliance* side) {
  if (side == war.attackers.get()) return war.defenders.get();
  if (side == war.defenders.get()) return war.attackers.get();
  return nullptr;
}

void RemoveMember(CAlliance& side, u32 id) {
  const bool led = side.Leader() == id;
  side.members.Remove(id);
  if (led && !side.members.empty()) side.ElectLeader();
}

// Leaves, through the host, every alliance the two countries share.
void LeaveAlliancesShared(CCountry& country, u32 other) {
  if (!IsHost()) return;
  std::vector<CObjectId> shared;
  EachInList<CAlliance>(DiplomacyLists().alliances, [&](CAlliance& a) {
    if (a.IsMember(country.GetCountryId()) && a.IsMember(other)) shared.push_back(a.GetId());
  });
  for (const CObjectId& id : shared) country.RequestLeaveAlliance(id);
}

void StatusChanged(const std::vector<u32>& ids) {
  for (u32 id : ids)
    if (CCountry* c = IsLiveCountryId(id) ? GetCountry(id) : nullptr) c->OnWarStatusChanged();
}

}  // namespace

// --- the shared steps --------------------------------------------------------------------

void CCountry::SetPeaceWith(u32 countryId) {
  if (countryId < warDates.size()) warDates[countryId] = CurrentGameDate();
  if (CRelation* record = WarRecord(*this, countryId)) record->atWar = 0;
  if (relations) UpdateWarStatus();
}

void CCountry::SetAtWarWith(u32 countryId) {
  CRelation* record = WarRecord(*this, countryId);
  if (!record) return;
  record->atWar = 1;
  UpdateWarStatus();
}

// The frames' own stamps of the last day at war and at peace fall on
// whatever dates each machine's frames see; the day the status changes is
// stamped here, the same on every machine, so the stamps agree again.
void CCountry::UpdateWarStatus() {
  const bool before = relations->IsAtWarWithAnybody();
  relations->UpdateAtWarFlag();
  if (relations->IsAtWarWithAnybody() == before) return;
  war = CurrentGameDate();
  lastPeace = war;
}

f32 CCountry::AddVictoryPoints(f32 points) {
  victoryPointTotal += points;
  return victoryPointTotal;
}

void CCountry::CallAlliesToArms(u32, const CObjectId&, const CObjectId&, u32) {}

// --- setting up and declaring ---------------------------------------------------------------

int CCountry::OnSetupWar(CQZEvent& event) {
  const auto* body = BodyOf<CWarSetupBody>(event);
  if (!body || !IsLiveCountryId(body->attacker) || !IsLiveCountryId(body->defender)) return kConsumed;
  if (body->attacker == body->defender || body->war.IsNull() || body->attackerSide.IsNull() ||
      body->defenderSide.IsNull()) {
    return kConsumed;
  }
  if (FindWarById(body->war) || FindAllianceById(body->attackerSide) || FindAllianceById(body->defenderSide)) {
    return kConsumed;
  }
  CCountry* attacker = GetCountry(body->attacker);
  if (attacker->relations && attacker->relations->IsAtWarWith(body->defender)) return kConsumed;
  auto* war = new CWar;
  war->SetId(body->war);
  war->start = war->end = CurrentGameDate();
  war->SetSide(true, NewWarSide(body->attackerSide));
  war->SetSide(false, NewWarSide(body->defenderSide));
  DiplomacyLists().wars.AddTail(war);
  AddAllianceMember(body->attackerSide, body->attacker);
  AddAllianceMember(body->defenderSide, body->defender);
  for (const auto& [type, receiver] : {std::pair{CQZEVT_WE_DECLARE_WAR, body->attacker},
                                       std::pair{CQZEVT_THEY_DECLARE_WAR, body->defender}}) {
    auto declaration = std::make_unique<CPayloadEvent<CWarSetupBody>>(type, CountryId(receiver));
    declaration->Body().war = body->war;
    declaration->Body().attackerSide = body->attackerSide;
    declaration->Body().defenderSide = body->defenderSide;
    declaration->Body().attacker = body->attacker;
    declaration->Body().defender = body->defender;
    RouteNow(std::move(declaration));
  }
  return kConsumed;
}

int CCountry::OnWeDeclareWar(CQZEvent& event) {
  const auto* body = BodyOf<CWarSetupBody>(event);
  const u32 enemy = body ? body->defender : 0;
  CRelation* record = WarRecord(*this, enemy);
  if (!IsLiveCountryId(enemy) || enemy == GetCountryId() || !record) return kConsumed;
  if (HasRecentPeaceWith(enemy)) {
    const i32 s = static_cast<i32>(std::trunc(GetStability()));
    DecreaseStability(5);
    if (IsHost()) CheckRevolts(-std::min(s, 0));
    for (u32 j = 1; j < neighbourFlags.size(); ++j)
      if (neighbourFlags[j] && IsLiveCountryId(j)) ChangeRelation(j, -50.0f);
    baseVictoryPoints.Add(kVictoryDiplomacy, -25.0f);
  }
  ChangeRelation(enemy, -100.0f);
  CCountry* foe = GetCountry(enemy);
  const CCountry* foesOverlord = foe->relations ? foe->relations->GetOverlord() : nullptr;
  for (u32 j = 1; j <= 98; ++j) {
    if (!IsLiveCountryId(j) || j == GetCountryId()) continue;
    const CRelation* theirs = foe->relations ? foe->relations->At(j) : nullptr;
    if (theirs && theirs->dynasticAlliance) ChangeRelation(j, -25.0f);
    if (foesOverlord && foesOverlord->GetCountryId() == j) ChangeRelation(j, -100.0f);
  }
  const bool cause = record->permanentCasusBelli || !record->casusBelli.empty();
  i32 increment = 1;
  if (!cause) {
    DecreaseStability(2);
    baseVictoryPoints.Add(kVictoryDiplomacy, -5.0f);
    increment = record->GetValue() < 0.0f ? 4 : 2;
  } else {
    baseVictoryPoints.Add(kVictoryDiplomacy, -3.0f);
  }
  const CProvince* capitalProvince = GetCapitalProvince();
  if (capitalProvince && capitalProvince->continent == kContinentEurope) badboy += increment;
  record->RemoveTemporaryCasusBelli();
  i32 loss = SharesFaithWith(*foe) ? 1 : 0;
  if (record->dynasticAlliance) loss += 1;
  if (record->militaryAlliance) loss += 2;
  if (relations && relations->IsOverlordOf(enemy)) loss += 3;
  if (loss > 0) DecreaseStability(loss);
  LeaveAlliancesShared(*this, enemy);
  SetAtWarWith(enemy);
  record->warDeclarationPending = 0;
  record->allianceQuestionPending = 0;
  bool inAlliance = false;
  EachInList<CAlliance>(DiplomacyLists().alliances,
                        [&](CAlliance& a) { inAlliance = inAlliance || a.IsMember(GetCountryId()); });
  if (inAlliance) CallAlliesToArms(enemy, body->war, body->attackerSide, 1);
  CancelLoansFrom(enemy);
  RefreshWindows();
  handlers::RecolourMap();
  return kConsumed;
}

int CCountry::OnTheyDeclareWar(CQZEvent& event) {
  const auto* body = BodyOf<CWarSetupBody>(event);
  const u32 attackerId = body ? body->attacker : 0;
  CRelation* record = WarRecord(*this, attackerId);
  if (!IsLiveCountryId(attackerId) || attackerId == GetCountryId() || !record) return kConsumed;
  const CCountry* attacker = GetCountry(attackerId);
  handlers::PlayIfLocal(*this, kWarDeclaredOnUsSound);
  const f64 rise = attacker->major ? 0.2 : 0.1;
  SetStability(static_cast<i32>(std::trunc(GetStability() + rise)));
  LeaveAlliancesShared(*this, attackerId);
  SetAtWarWith(attackerId);
  record->allianceQuestionPending = 0;
  if (relations && relations->IsInMilitaryAlliance()) {
    CallAlliesToArms(attackerId, body->war, body->defenderSide, 0);
  }
  CancelLoansFrom(attackerId);
  RefreshWindows();
  handlers::RecolourMap();
  TellAgents(agent_notice::kWar, attackerId, GetCountryId());
  StatusChanged({GetCountryId(), attackerId});
  // The insult follows the war's id, so that every machine tells the same.
  const std::string insult = TextDB().GetText(("MESS_BADWORDS" + std::to_string(body->war.id % 4 + 1)).c_str());
  TellDeclaration(*this, *attacker, insult);
  return kConsumed;
}

int CCountry::OnJoinWar(CQZEvent& event) {
  const auto* body = BodyOf<CWarSetupBody>(event);
  CWar* war = body ? FindWarById(body->war) : nullptr;
  if (!war || !war->HasBothSides()) return kConsumed;
  CAlliance* side = body->attackerSide == war->attackers->GetId()   ? war->attackers.get()
                    : body->attackerSide == war->defenders->GetId() ? war->defenders.get()
                                                                    : nullptr;
  CAlliance* enemies = side ? OppositeSide(*war, side) : nullptr;
  const u32 me = GetCountryId();
  if (!side || SideOf(*war, me)) return kConsumed;
  AddAllianceMember(side->GetId(), me);
  TellJoining(*this, *side, *enemies);
  CWarSide& ownTable = side == war->attackers.get() ? war->attackerScores : war->defenderScores;
  CWarSide& enemyTable = side == war->attackers.get() ? war->defenderScores : war->attackerScores;
  ownTable.records[me].scores.fill(0);
  for (CWarScoreRecord& record : enemyTable.records) record.scores[me] = 0;
  const std::vector<u32> foes = enemies->members;
  for (u32 m : foes) {
    CCountry* foe = IsLiveCountryId(m) ? GetCountry(m) : nullptr;
    if (!foe) continue;
    SetAtWarWith(m);
    foe->SetAtWarWith(me);
    TellAgents(agent_notice::kWar, me, m);
    CancelLoansFrom(m);
    LeaveAlliancesShared(*this, m);
  }
  StatusChanged(side->members);
  RefreshWindows();
  handlers::RecolourMap();
  return kConsumed;
}

// --- merged wars and separate peace ----------------------------------------------------------

int CCountry::OnMergeWar(CQZEvent& event) {
  const auto* body = BodyOf<CMergeWarBody>(event);
  CWar* staying = body ? FindWarById(body->war) : nullptr;
  CWar* merged = body ? FindWarById(body->ownWar) : nullptr;
  if (!staying || !merged || staying == merged || !staying->HasBothSides() || !merged->HasBothSides()) {
    return kConsumed;
  }
  const u32 who = body->ally;
  CAlliance* into = SideOf(*staying, who);
  if (!into) into = staying->defenders.get();
  CAlliance* from = SideOf(*merged, GetCountryId());
  if (!from) return kConsumed;
  CAlliance* opposite = OppositeSide(*staying, into);
  const std::vector<u32> newcomers = from->members;
  for (u32 m : newcomers) {
    if (m >= 99 || into->IsMember(m) || opposite->IsMember(m)) continue;
    into->members.push_back(m);
    CWarScoreRecord* mine = staying->GetParticipantRecord(m);
    const CWarScoreRecord* old = merged->GetParticipantRecord(m);
    for (u32 o : opposite->members) {
      if (o >= 99) continue;
      CWarScoreRecord* theirs = staying->GetParticipantRecord(o);
      const CWarScoreRecord* theirsOld = merged->GetParticipantRecord(o);
      if (mine && old) mine->scores[o] = std::clamp(old->scores[o], 0, kMaxWarScore);
      if (theirs && theirsOld) theirs->scores[m] = std::clamp(theirsOld->scores[m], 0, kMaxWarScore);
    }
  }
  DeleteWar(merged);
  RecomputeRelationFlags();
  return kConsumed;
}

int CCountry::OnCreateWarSide(CQZEvent& event) {
  const auto* body = BodyOf<CWarSideBody>(event);
  CWar* war = body ? FindWarById(body->war) : nullptr;
  if (!war || !war->HasBothSides() || body->newWar.IsNull() || FindWarById(body->newWar)) return kConsumed;
  if (FindAllianceById(body->firstSide) || FindAllianceById(body->secondSide)) return kConsumed;
  u32 x = body->first;
  u32 y = body->second;
  if (war->IsDefender(x) && war->IsAttacker(y)) std::swap(x, y);
  if (!war->IsAttacker(x) || !war->IsDefender(y)) return kConsumed;
  CCountry* first = GetCountry(x);
  CCountry* second = GetCountry(y);
  if (!first || !second) return kConsumed;
  first->SetPeaceWith(y);
  second->SetPeaceWith(x);
  TellAgents(agent_notice::kPeace, x, y);
  RemoveMember(*war->attackers, x);
  RemoveMember(*war->defenders, y);
  GiveCasusBelli(war->attackers->members, x);
  GiveCasusBelli(war->defenders->members, y);
  auto* split = new CWar;
  split->SetId(body->newWar);
  split->start = war->start;
  split->end = war->end;
  split->SetSide(true, NewWarSide(body->firstSide));
  split->SetSide(false, NewWarSide(body->secondSide));
  split->attackers->members = {x};
  split->defenders->members = war->defenders->members;
  for (u32 d : split->defenders->members) {
    if (d >= 99) continue;
    split->attackerScores.records[x].scores[d] = std::clamp(war->attackerScores.records[x].scores[d], 0, kMaxWarScore);
    split->defenderScores.records[d].scores[x] = std::clamp(war->defenderScores.records[d].scores[x], 0, kMaxWarScore);
  }
  DiplomacyLists().wars.AddTail(split);
  RecomputeRelationFlags();
  return kConsumed;
}

int CCountry::OnWhitePeace(CQZEvent& event) {
  const auto* body = BodyOf<CWarIdBody>(event);
  CWar* war = body ? FindWarById(body->war) : nullptr;
  if (!war) return kConsumed;
  const std::vector<u32> first = war->attackers ? war->attackers->members : std::vector<u32>{};
  const std::vector<u32> second = war->defenders ? war->defenders->members : std::vector<u32>{};
  const u32 local = LocalPlayerCountryId();
  const bool ours = local != 0 && (ContainsId(first, local) || ContainsId(second, local));
  TellCountryOrOthers(local, ours ? kWhitePeaceUs : kWhitePeaceOther, 0, CountryNameList(first),
                      CountryNameList(second));
  for (u32 m : first) {
    for (u32 o : second) {
      CCountry* a = IsLiveCountryId(m) ? GetCountry(m) : nullptr;
      CCountry* b = IsLiveCountryId(o) ? GetCountry(o) : nullptr;
      if (!a || !b) continue;
      a->SetPeaceWith(o);
      b->SetPeaceWith(m);
      ReturnOccupiedProvinces(m, o);
      ReturnOccupiedProvinces(o, m);
      TellAgents(agent_notice::kPeace, m, o);
    }
  }
  DeleteWar(war);
  RecomputeRelationFlags();
  std::vector<u32> all = first;
  all.insert(all.end(), second.begin(), second.end());
  StatusChanged(all);
  const auto play = GetCountryHooks().playEffect;
  if (play && ours) play(kPeaceMadeSound);
  return kConsumed;
}

}  // namespace qz

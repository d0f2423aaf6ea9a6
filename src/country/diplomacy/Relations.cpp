#include "country/diplomacy/Relations.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/DiplomaticMatrix.h"
#include "country/diplomacy/War.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/ProvinceListMarks.h"
#include "country/object/TagTable.h"
#include "country/state/GlobalState.h"
#include "world/map/MapConstants.h"
#include "world/map/WorldNames.h"
#include "world/provinces/ProvinceServices.h"

namespace qz {
namespace {

constexpr CGameDate kNoExpiry{0, 0, 9999};

// The vassalages of the world per (overlord, vassal) pair of country ids,
// as IsOverlordOf's walk of the alliances answers them (the overlord's own
// pair too). A path search asks it of every province it steps into, and the
// walk of every alliance at each question weighed heavily: the table is made
// by one walk, and made again only once an alliance has changed since. The
// same walk marks each country that some other country holds as a vassal
// (IsVassal, asked of a country's every month and by the computer players).
constexpr std::size_t kPairSide = kCountrySlots;
struct VassalageTable {
  bool filled = false;
  u64 changeCount = 0;
  u32 listCount = 0;
  std::array<u8, kPairSide * kPairSide> pairs{};
  std::array<u8, kPairSide> underOverlord{};
};

const VassalageTable& Vassalages() {
  static VassalageTable table;
  const COwningPtrList& alliances = DiplomacyLists().alliances;
  // The count of the list stands for an alliance listed after its last
  // change: no alliance leaves the list but deleted, which is counted.
  if (table.filled && table.changeCount == AllianceChangeCount() && table.listCount == alliances.GetCount())
    return table;
  table.pairs.fill(0);
  table.underOverlord.fill(0);
  EachInList<CAlliance>(alliances, [&](const CAlliance& a) {
    if (a.type != alliance_type::kVassalization || !a.IsActive()) return;
    const u32 leader = a.Leader();
    for (const u32 member : a.members) {
      if (member < kPairSide && member != leader) table.underOverlord[member] = 1;
    }
    if (leader >= kPairSide) return;
    for (const u32 member : a.members) {
      if (member < kPairSide) table.pairs[leader * kPairSide + member] = 1;
    }
  });
  table.filled = true;
  table.changeCount = AllianceChangeCount();
  table.listCount = alliances.GetCount();
  return table;
}

bool EventFlag(int flag) {
  auto ask = GetProvinceServices().eventFlag;
  return ask && ask(flag);
}

u32 StateReligion(const CCountry& country) { return country.religion.stateReligion; }

// The provinces a country holds, marked by id. Asked for every pair of
// countries twice a month, so each country's marks are kept until its list
// changes.
const CProvinceListMarks& HeldProvincesOf(const CCountry& country) {
  static std::array<CProvinceListMarks, kCountrySlots> kept;
  static CProvinceListMarks unkept;
  const CPtrList& list = country.ownedProvinces;
  const u32 id = country.GetCountryId();
  if (id >= kept.size()) {
    unkept.Refresh(list);
    return unkept;
  }
  kept[id].Follow(list);
  return kept[id];
}

bool OwnsNationalProvinceOf(const CCountry& other, const CCountry& owner) {
  if (owner.nationalProvinces.IsEmpty() || other.ownedProvinces.IsEmpty()) return false;
  // A list value that is no province id is searched for as it stands.
  const CProvinceListMarks& marks = HeldProvincesOf(other);
  for (const CListCell* cell = owner.nationalProvinces.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    const auto id = static_cast<i32>(static_cast<u32>(ListValueToInt(cell->value)));
    if (marks.AllProvinceIds() && id >= 0 && static_cast<u32>(id) < kProvinceCount) {
      if (marks.Holds(static_cast<u32>(id))) return true;
    } else if (other.ownedProvinces.Contains(IntToListValue(id))) {
      return true;
    }
  }
  return false;
}

// The first alliance of the type with both countries as members.
CAlliance* FindAllianceWith(u32 type, u32 a, u32 b) {
  CAlliance* found = nullptr;
  EachInList<CAlliance>(DiplomacyLists().alliances, [&](CAlliance& alliance) {
    if (!found && alliance.type == type && alliance.IsMember(a) && alliance.IsMember(b)) found = &alliance;
  });
  return found;
}

CObjectId IdOf(const CAlliance* alliance) { return alliance ? alliance->GetId() : CObjectId{}; }

}  // namespace

// --- CRelation -------------------------------------------------------------

void CRelation::Init(u32 id) {
  otherId = id;
  value = StartValue();
}

f32 CRelation::StartValue() const {
  return static_cast<f32>(StartingRelation(owner ? owner->GetCountryId() : 0, otherId));
}

bool CRelation::IsDefault() const {
  if (refusesTrade || !casusBelli.empty() || warDeclarationPending || allianceQuestionPending) return false;
  return value == 0.0f && StartValue() == 0.0f;
}

f32 CRelation::GetValue() const { return std::clamp(value, static_cast<f32>(kMinRelation), static_cast<f32>(kMaxRelation)); }

void CRelation::SetValue(f32 v) { value = std::clamp(v, static_cast<f32>(kMinRelation), static_cast<f32>(kMaxRelation)); }

void CRelation::CopyFrom(const CRelation& other) {
  tagText = other.tagText;
  refusesTrade = other.refusesTrade;
  value = other.value;
  casusBelli.insert(casusBelli.end(), other.casusBelli.begin(), other.casusBelli.end());
}

void CRelation::RemoveExpiredCasusBelli() {
  const CGameDate today = CurrentGameDate();
  std::erase_if(casusBelli, [&](const CCasusBelli& cb) { return today.IsAtOrAfter(cb.expiry); });
}

void CRelation::RemoveTemporaryCasusBelli() {
  std::erase_if(casusBelli, [](const CCasusBelli& cb) { return cb.temporary != 0; });
}

bool CRelation::ComputePermanentCasusBelli() {
  holdsNationalProvince = 0;
  const CCountry* other = GetCountry(otherId);
  if (!other || !owner) return false;
  if (other != owner && OwnsNationalProvinceOf(*other, *owner)) {
    holdsNationalProvince = 1;
    return true;
  }
  if (other->relations && other->relations->RefusesTradeWith(owner->GetCountryId()) && !other->refusesTradeWithAll)
    return true;
  const u32 mine = StateReligion(*owner);
  const u32 theirs = StateReligion(*other);
  if (mine == kCounterReformed && !EventFlag(4) && (theirs == kProtestant || theirs == kReformed)) return true;
  if (owner->GetCountryId() == 8 && (theirs == kSunni || theirs == kShiite || theirs == kPagan)) return true;
  return (mine == kSunni && theirs == kShiite) || (mine == kShiite && theirs == kSunni);
}

CGameDate CRelation::TemporaryCasusBelliExpiry() const {
  CGameDate earliest = kNoExpiry;
  for (const CCasusBelli& cb : casusBelli)
    if (cb.temporary && earliest.IsAfter(cb.expiry)) earliest = cb.expiry;
  return earliest;
}

// --- CRelations -------------------------------------------------------------

u32 CRelations::OwnerId() const { return country_ ? country_->GetCountryId() : 0; }

void CRelations::Init() {
  for (u32 id = 0; id < records_.size(); ++id) {
    records_[id].owner = country_;
    records_[id].Init(id);
  }
}

void CRelations::UpdateAtWarFlag() {
  atWarWithAnyone_ = 0;
  for (u32 id = 0; id < records_.size(); ++id)
    if (records_[id].atWar && qz::GetCountry(id)) atWarWithAnyone_ = 1;
}

int CRelations::HandleEvent(CQZEvent& event) {
  const u32 type = event.GetType();
  if (type == CQZEVT_GAME_STARTED) UpdateAtWarFlag();
  if (type != CQZEVT_GAME_STARTED && type != CQZEVT_TIMER_MONTH) return 0;
  // A loaded game keeps the casus belli the saved one held, one expired
  // since the month began too: the month's end takes it away in both.
  const bool keepExpired = type == CQZEVT_GAME_STARTED && GameLoadedFromSave();
  for (CRelation& record : records_) {
    record.owner = country_;
    if (!keepExpired) record.RemoveExpiredCasusBelli();
    record.UpdatePermanentCasusBelli();
  }
  return 0;
}

bool CRelations::IsAlliedWith(u32 id) const {
  const CRelation* r = At(id);
  if (!r) return false;
  if (r->dynasticAlliance || r->militaryAlliance || r->sameWarSide) return true;
  return FindAllianceWith(alliance_type::kVassalization, OwnerId(), id) != nullptr;
}

bool CRelations::RefusesTradeWith(u32 id) const {
  if (country_ && country_->refusesTradeWithAll && id != OwnerId()) return true;
  const CRelation* r = At(id);
  return r && r->refusesTrade;
}

bool CRelations::IsRefusedTradeBy(u32 id) const {
  const CCountry* other = qz::GetCountry(id);
  return other && other->relations && other->relations->RefusesTradeWith(OwnerId());
}

bool CRelations::HasPermanentCasusBelli(u32 id) {
  CRelation* r = At(id);
  if (!r) return false;
  r->owner = country_;
  r->UpdatePermanentCasusBelli();
  return r->permanentCasusBelli != 0;
}

bool CRelations::HasPendingWarDeclaration(u32 id) const {
  const CRelation* r = At(id);
  return r && r->warDeclarationPending;
}

bool CRelations::HasPendingAllianceQuestion(u32 id) const {
  const CRelation* r = At(id);
  return r && r->allianceQuestionPending;
}

CGameDate CRelations::GetTemporaryCasusBelliExpiry(u32 id) const {
  const CRelation* r = At(id);
  return r ? r->TemporaryCasusBelliExpiry() : kNoExpiry;
}

bool CRelations::IsOverlordOf(u32 id) const {
  const u32 me = OwnerId();
  if (me < kPairSide && id < kPairSide) return Vassalages().pairs[me * kPairSide + id] != 0;
  return AnyInList<CAlliance>(DiplomacyLists().alliances, [&](const CAlliance& a) {
    return a.type == alliance_type::kVassalization && a.Leader() == me && a.IsMember(id);
  });
}

CCountry* CRelations::GetOverlord() const {
  const u32 me = OwnerId();
  CCountry* overlord = nullptr;
  EachInList<CAlliance>(DiplomacyLists().alliances, [&](CAlliance& a) {
    if (!overlord && a.type == alliance_type::kVassalization && a.IsMember(me) && a.Leader() != me)
      overlord = qz::GetCountry(a.Leader());
  });
  return overlord;
}

bool CRelations::IsVassal() const {
  const u32 me = OwnerId();
  if (me < kPairSide) return Vassalages().underOverlord[me] != 0;
  return AnyInList<CAlliance>(DiplomacyLists().alliances, [&](const CAlliance& a) {
    return a.type == alliance_type::kVassalization && a.IsMember(me) && a.Leader() != me;
  });
}

namespace {

CAlliance* MilitaryAllianceOf(u32 countryId) {
  CAlliance* found = nullptr;
  EachInList<CAlliance>(DiplomacyLists().alliances, [&](CAlliance& a) {
    if (!found && a.type == alliance_type::kMilitary && a.IsMember(countryId)) found = &a;
  });
  return found;
}

}  // namespace

bool CRelations::IsInMilitaryAlliance() const { return MilitaryAllianceOf(OwnerId()) != nullptr; }

CObjectId CRelations::GetMilitaryAllianceId() const { return IdOf(MilitaryAllianceOf(OwnerId())); }

CAlliance* CRelations::FindMilitaryAllianceWith(u32 id) const {
  return FindAllianceWith(alliance_type::kMilitary, OwnerId(), id);
}

CObjectId CRelations::GetDynasticAllianceIdWith(u32 id) const {
  return IdOf(FindAllianceWith(alliance_type::kDynastic, OwnerId(), id));
}

CObjectId CRelations::GetVassalizationIdWith(u32 id) const {
  return IdOf(FindAllianceWith(alliance_type::kVassalization, OwnerId(), id));
}

CWar* CRelations::FindWarWith(u32 id) const {
  const u32 me = OwnerId();
  CWar* found = nullptr;
  EachInList<CWar>(DiplomacyLists().wars, [&](CWar& war) {
    if (found) return;
    if ((war.IsAttacker(me) && war.IsDefender(id)) || (war.IsDefender(me) && war.IsAttacker(id))) found = &war;
  });
  return found;
}

CObjectId CRelations::GetWarIdWith(u32 id) const {
  const CWar* war = FindWarWith(id);
  return war ? war->GetId() : CObjectId{};
}

void CRelations::LeaveAlliancesWith(u32 id) const {
  if (!country_) return;
  // The ids first: a request may change the list it was found in.
  std::vector<CObjectId> shared;
  EachInList<CAlliance>(DiplomacyLists().alliances, [&](CAlliance& a) {
    if (a.IsMember(OwnerId()) && a.IsMember(id)) shared.push_back(a.GetId());
  });
  for (const CObjectId& alliance : shared) country_->RequestLeaveAlliance(alliance);
}

void CRelations::BreakDynasticAlliancesWith(u32 id) {
  while (CAlliance* a = FindAllianceWith(alliance_type::kDynastic, OwnerId(), id))
    DiplomacyLists().alliances.RemoveAndDelete(a);
  RecomputeRelationFlags();
}

}  // namespace qz

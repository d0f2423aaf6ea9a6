// Which diplomatic actions a country may take toward another country or an
// alliance now: war, trade refusal, marriages, alliances, peace and its
// demands, exceptional taxes, and the faith tests they lean on. The
// diplomacy window offers an action only when its test holds, the computer
// players ask before they request, and the host asks again before it acts.
#include <cmath>

#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/economy/TechBase.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"

namespace qz {
namespace {

constexpr i32 kRecentPeaceMonths = 61;
constexpr i32 kMinTradeLevelToRefuse = 4;
constexpr u32 kTurkey = 10;

bool CandidateFlag(int flag) {
  auto ask = GetProvinceServices().eventFlag;
  return ask && ask(flag);
}

bool IsChristian(u32 faith) { return faith <= 4; }
bool IsMuslim(u32 faith) { return faith == 5 || faith == 6; }
bool IsOneOfPair(u32 r, u32 s, u32 a, u32 b) { return (r == a && s == b) || (r == b && s == a); }

// Months since the date, counted as years of twelve months plus months.
i32 MonthsSince(const CGameDate& date) {
  const CGameDate gap = CurrentGameDate().Minus(date);
  return gap.year * 12 + gap.month;
}

const CRelation* RecordToward(const CCountry& country, u32 id) {
  return country.relations ? country.relations->At(id) : nullptr;
}

bool AtWarWith(const CCountry& country, u32 id) { return country.relations && country.relations->IsAtWarWith(id); }

CAlliance* OwnMilitaryAlliance(const CCountry& country) {
  return country.relations ? FindAllianceById(country.relations->GetMilitaryAllianceId()) : nullptr;
}

// Every type-4 alliance with members that the country leads.
template <class F>
bool AnyLedMilitaryAlliance(u32 leader, F&& test) {
  bool found = false;
  EachInList<CAlliance>(DiplomacyLists().alliances, [&](CAlliance& alliance) {
    if (found || alliance.type != alliance_type::kMilitary || alliance.members.empty()) return;
    if (alliance.Leader() == leader && test(alliance)) found = true;
  });
  return found;
}

bool IsProperPartner(u32 id) { return id < 99 && IsRealCountry(id); }

}  // namespace

bool CCountry::CanDeclareWar(u32 id) const {
  if (id == 0 || id == kPirateCountry || id == kNativeCountry || id == kRebelCountry) return false;
  const CRelation* record = RecordToward(*this, id);
  if (!record || record->militaryAlliance) return false;
  if (GetStability() < -2.0) return false;
  if (id == GetCountryId() || AtWarWith(*this, id)) return false;
  if (record->warDeclarationPending || record->sameWarSide) return false;
  return CanSendDiplomat(id);
}

bool CCountry::CanRefuseTrade(u32 id) const {
  if (id == GetCountryId() || !relations || relations->RefusesTradeWith(id)) return false;
  if (!technology || technology->GetLevel(kTradeTech) < kMinTradeLevelToRefuse) return false;
  if (refusesTradeWithAll || id >= warDates.size()) return false;
  if (MonthsSince(warDates[id]) < kRecentPeaceMonths) return false;
  return CanSendDiplomat(id);
}

bool CCountry::CanResumeTrade(u32 id) const {
  if (id == GetCountryId() || !relations || !relations->RefusesTradeWith(id)) return false;
  if (refusesTradeWithAll) return false;
  return CanSendDiplomat(id);
}

bool CCountry::HasRecentPeaceWith(u32 id) const {
  if (id == GetCountryId() || id >= warDates.size()) return false;
  return MonthsSince(warDates[id]) < kRecentPeaceMonths;
}

bool CCountry::CanOfferDynasticAlliance(u32 id) const {
  if (!IsProperPartner(id)) return false;
  const CCountry* other = GetCountry(id);
  if (!other || AtWarWith(*this, id)) return false;
  if (other->relations && other->relations->IsVassal()) return false;
  if (IsReligiousEnemyOf(id)) return false;
  const CRelation* record = RecordToward(*this, id);
  if (!record || record->dynasticAlliance) return false;
  return CanSendDiplomat(id);
}

bool CCountry::CanBreakAlliance(u32 id) const {
  const CAlliance* alliance = OwnMilitaryAlliance(*this);
  if (!alliance || !alliance->IsMember(GetCountryId())) return false;
  if (alliance->Leader() != id || !alliance->calledToArms.empty()) return false;
  return CanSendDiplomat(id);
}

bool CCountry::CanLeaveAlliance(const CAlliance* alliance) const {
  if (!alliance || !relations || relations->IsAtWarWithAnybody()) return false;
  if (!alliance->IsMember(GetCountryId()) || !alliance->calledToArms.empty()) return false;
  return alliance->openOffers <= 0 || alliance->Leader() != GetCountryId();
}

bool CCountry::CanBanFromAlliance(const CAlliance* alliance, u32 id) const {
  if (!alliance || !alliance->IsMember(id) || alliance->Leader() != GetCountryId()) return false;
  const CRelation* record = RecordToward(*this, id);
  if (!record || (!record->permanentCasusBelli && record->casusBelli.empty())) return false;
  if (record->sameWarSide) return false;
  return CanSendDiplomat(id);
}

bool CCountry::CanInviteToMilitaryAlliance(u32 id) const {
  if (AtWarWith(*this, id) || !CanSendDiplomat(id)) return false;
  const bool open = AnyLedMilitaryAlliance(GetCountryId(), [id](const CAlliance& a) { return !a.IsMember(id); });
  return open && CanSendDiplomat(id);
}

bool CCountry::CanInviteIntoAlliance(const CAlliance* alliance, u32 id) const {
  if (!alliance || alliance->Leader() != GetCountryId()) return false;
  const CCountry* other = id < 99 ? GetCountry(id) : nullptr;
  if (!other || !other->relations || other->relations->IsInMilitaryAlliance()) return false;
  if (alliance->IsMember(id)) return false;
  if (other->relations->IsVassal() && other->relations->GetOverlord() != this) return false;
  for (u32 member : alliance->members)
    if (AtWarWith(*this, member)) return false;
  return CanSendDiplomat(id);
}

bool CCountry::CanInviteToAlliance(u32 id) const {
  if (!CanInviteToMilitaryAlliance(id)) return false;
  if (!AnyLedMilitaryAlliance(GetCountryId(), [&](const CAlliance& a) { return CanInviteIntoAlliance(&a, id); })) {
    return false;
  }
  return CanSendDiplomat(id);
}

bool CCountry::CanAskToJoinAlliance(const CAlliance* alliance) const {
  if (!alliance || !relations) return false;
  if (alliance->type == alliance_type::kMilitary && relations->IsInMilitaryAlliance()) return false;
  if (alliance->IsMember(GetCountryId())) return false;
  const u32 leaderId = alliance->Leader();
  const CCountry* leader = IsProperPartner(leaderId) ? GetCountry(leaderId) : nullptr;
  if (!leader) return false;
  if (relations->IsVassal() && relations->GetOverlord() != leader) return false;
  const CProvince* capital = leader->GetCapitalProvince();
  if (!capital || !capital->IsKnownBy(GetCountryId()) || leader == this) return false;
  for (u32 member : alliance->members)
    if (AtWarWith(*this, member)) return false;
  return true;
}

bool CCountry::CanAskToJoinWar(const CObjectId& warId, u32 id) const {
  if (AtWarWith(*this, id)) return false;
  const CWar* war = FindWarById(warId);
  if (!war || !war->HasBothSides() || war->IsAttacker(id) || war->IsDefender(id)) return false;
  const CAlliance* ours = war->IsAttacker(GetCountryId())   ? war->attackers.get()
                          : war->IsDefender(GetCountryId()) ? war->defenders.get()
                                                            : nullptr;
  if (!ours) return false;
  const CCountry* other = GetCountry(id);
  if (!other || !other->relations) return false;
  for (u32 member : ours->members)
    if (other->relations->IsAlliedWith(member)) return false;
  return CanSendDiplomat(id);
}

bool CCountry::CanOfferPeace(u32 id) const {
  if (id == 0 || !relations || !AtWarWith(*this, id)) return false;
  const CWar* war = relations->FindWarWith(id);
  if (!war || !war->HasBothSides()) return false;
  const bool theyAttack = war->attackers->IsMember(id);
  const CAlliance& ours = theyAttack ? *war->defenders : *war->attackers;
  const CAlliance& theirs = theyAttack ? *war->attackers : *war->defenders;
  const std::vector<u32> me{GetCountryId()};
  const std::vector<u32> them{id};
  if (FindMutualSeparatePeace(war->GetId(), me, them)) return false;
  if (FindSeparatePeace(war->GetId(), me, theirs.Leader()) || FindSeparatePeace(war->GetId(), them, ours.Leader())) {
    return false;
  }
  if (FindPeaceBetweenLeaders(war->GetId(), ours.Leader(), theirs.Leader())) return false;
  return CanSendDiplomat(id);
}

bool CCountry::CanOfferPeaceBetween(u32 ourParty, u32 theirParty, const CAlliance& ourSide,
                                    const CAlliance& theirSide, const CObjectId& war) const {
  const u32 ourLeader = ourSide.Leader();
  const u32 theirLeader = theirSide.Leader();
  if (ourParty && theirParty && FindMutualSeparatePeace(war, {ourParty}, {theirParty})) return false;
  if (ourParty && FindSeparatePeace(war, {ourParty}, theirLeader)) return false;
  if (theirParty && FindSeparatePeace(war, {theirParty}, ourLeader)) return false;
  if (FindPeaceBetweenLeaders(war, ourLeader, theirLeader)) return false;
  const u32 receiver = theirParty ? theirParty : theirLeader;
  return receiver != 0 && CanSendDiplomat(receiver);
}

bool CCountry::CanDemandAnnexation(u32 id) const {
  if (!OptionOn(kWordConquerCapital)) return false;
  const CCountry* other = id < 99 ? GetCountry(id) : nullptr;
  if (!other || !AtWarWith(*this, id) || other->major) return false;
  const CWar* war = relations->FindWarWith(id);
  if (!war || !war->HasBothSides()) return false;
  if (war->attackers->Leader() != GetCountryId() && war->defenders->Leader() != GetCountryId()) return false;
  return war->GetWarScore(GetCountryId(), GetCountryId(), id) >= kMaxWarScore;
}

bool CCountry::CanDemandConversion(u32 id) const {
  if (!AtWarWith(*this, id)) return false;
  const CCountry* other = id < 99 ? GetCountry(id) : nullptr;
  const CWar* war = other ? relations->FindWarWith(id) : nullptr;
  if (!war || war->GetWarScore(GetCountryId(), GetCountryId(), id) < 5) return false;
  const u32 theirs = other->religion.stateReligion;
  if (GetCountryId() == kTurkey && theirs == kShiite) return true;
  return religion.stateReligion == kCounterReformed && (theirs == kProtestant || theirs == kReformed);
}

bool CCountry::CanRaiseExceptionalTaxes() const {
  return relations && relations->IsAtWarWithAnybody() && warTax <= 0;
}

bool CCountry::IsReligiousFoe(const CCountry& other) const {
  const u32 r = religion.stateReligion;
  const u32 s = other.religion.stateReligion;
  if (r == kPagan || s == kPagan) return true;
  if (!CandidateFlag(4) && (IsOneOfPair(r, s, kProtestant, kCounterReformed) || IsOneOfPair(r, s, kProtestant, kCatholic))) {
    return true;
  }
  if (CurrentGameDate().year < 1700 && ((IsChristian(r) && IsMuslim(s)) || (IsChristian(s) && IsMuslim(r)))) return true;
  return IsOneOfPair(r, s, kSunni, kShiite);
}

bool CCountry::SharesFaithWith(const CCountry& other) const {
  const u32 r = religion.stateReligion;
  if (r != other.religion.stateReligion) return false;
  return CurrentGameDate().year < 1615 || r == kSunni || r == kShiite || r == kPagan;
}

bool CCountry::CanConvertTo(u32 s) const {
  const u32 r = religion.stateReligion;
  if (s == r) return true;
  const bool fantasy = IsFantasyMode();
  switch (r) {
    case kProtestant: return s == kCatholic || (s == kReformed && CandidateFlag(2));
    case kReformed: return s == kProtestant;
    case kCounterReformed: return s == kCatholic && !CandidateFlag(4);
    case kCatholic:
      if (fantasy) return s == kProtestant || s == kPagan;
      return (s == kProtestant && CandidateFlag(1)) || (s == kCounterReformed && CandidateFlag(3));
    case kOrthodox: return fantasy && (s == kCatholic || s == kPagan);
    case kSunni: return fantasy && (s == kShiite || s == kPagan);
    case kShiite: return fantasy && (s == kSunni || s == kPagan);
    case kPagan: return fantasy && (s == kOrthodox || s == kSunni);
    default: return false;
  }
}

bool CCountry::IsPeaceItemFree(u32 id) const {
  bool free = true;
  EachInList<CPeaceOffer>(DiplomacyLists().peace, [&](CPeaceOffer& offer) {
    if (offer.from == GetCountryId() && offer.IsItem(id)) free = false;
  });
  return free;
}

}  // namespace qz

// Relations and faith: a diplomat's relation change and its message, trade
// refused and allowed again, a casus belli given, a change of state religion
// or of tolerance.
#include <cmath>
#include <cstddef>
#include <string>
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
#include "country/economy/TechBase.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/handlers/HandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"
#include "country/requests/RequestBodies.h"
#include "country/rulers/CountryReligion.h"

namespace qz {
namespace {

// Applies events that alter a country's relations, trade, causes for war and faith, and tells the
// local player about some of them. Each handler checks its body first and consumes the event
// either way, so a bad one is dropped without effect. Changes are written to the relation record
// this country keeps of the other, while boxes go through message slots that may be unset. A
// change of faith reaches furthest: it reads the old faith first, settles relations, alliances and
// money by it, and only then replaces the religion record.
constexpr u32 kRelationChanged = 95;
// The two "own" numbers go to the country that refuses or allows trade, the other two to the
// country it does so to.
constexpr u32 kOwnTradeRefusal = 31, kTradeRefusal = 29, kOwnTradeAllowed = 32, kTradeAllowed = 30;
constexpr u32 kOwnReligion = 134, kOtherReligion = 133;
constexpr u32 kRelationExpenseGift = 14;
constexpr u32 kRelationIncomeGift = 6;
// Before this year a country has never changed its faith.
constexpr i16 kFirstYear = 1492;

// The executed relation change: the change, the price, the kind, the
// country, the other country.
struct CRelationChangeBody {
  CEventBody head;
  f32 change = 0;
  f32 price = 0;
  u32 kind = 0;
  u32 country = 0;
  u32 other = 0;
};
// The change sits at byte 20, just before the price, and five fields of 4 bytes bring the body to
// 40.
static_assert(sizeof(CRelationChangeBody) == 40 && offsetof(CRelationChangeBody, price) == 24 &&
              offsetof(CRelationChangeBody, kind) == 28 && offsetof(CRelationChangeBody, other) == 36);

bool SameFaith(const CCountry& a, u32 faith) { return !IsOtherFaith(a.religion.stateReligion, faith); }

// The host asks to leave every alliance in which another member keeps the
// old faith.
void LeaveAlliancesOfOldFaith(CCountry& country, u32 oldFaith) {
  if (!IsHost()) return;
  // The ids are collected first and the requests sent after the walk, so the list of alliances is
  // not changed while it is being read.
  std::vector<CObjectId> leave;
  EachInList<CAlliance>(DiplomacyLists().alliances, [&](CAlliance& a) {
    if (!a.IsMember(country.GetCountryId())) return;
    for (u32 m : a.members) {
      const CCountry* other = m != country.GetCountryId() && IsLiveCountryId(m) ? GetCountry(m) : nullptr;
      if (other && SameFaith(*other, oldFaith)) {
        leave.push_back(a.GetId());
        // Leaves only the lambda for this alliance: one member of the old faith is enough, and the
        // alliance is noted once.
        return;
      }
    }
  });
  for (const CObjectId& id : leave) country.RequestLeaveAlliance(id);
}

// The local player's own change names the drift of the old church's hold
// ("DECREASE" for a turn to the protestants) and both faiths; another's names
// the country twice, its new faith and what that faith means to the player.
void AnnounceNewFaith(const CCountry& country, u32 oldFaith, u32 newFaith) {
  const u32 local = LocalPlayerCountryId();
  const CCountry* player = IsLiveCountryId(local) ? GetCountry(local) : nullptr;
  if (!player) return;
  CTextDB& texts = TextDB();
  const i32 subject = static_cast<i32>(country.GetCountryId());
  if (player == &country) {
    const auto post = GetMessageSlots().post4;
    if (post) {
      post(kOwnReligion, subject, "", texts.GetText(newFaith == kProtestant ? "DECREASE" : "INCREASE"),
           ReligionText(oldFaith), ReligionText(newFaith));
    }
    return;
  }
  const auto post = GetMessageSlots().post4;
  if (!post) return;
  const u32 theirs = player->religion.stateReligion;
  // Seen from the player's own faith: if a country turns from catholic to protestant, a protestant
  // player reads OTHERFRIEND, a catholic one OTHERHERETIC and anyone else OTHERNEUTRAL.
  const char* stance = theirs == newFaith ? "OTHERFRIEND" : theirs == oldFaith ? "OTHERHERETIC" : "OTHERNEUTRAL";
  post(kOtherReligion, subject, country.GetName(), country.GetName(), ReligionText(newFaith), texts.GetText(stance));
}

// A refusal of trade, told to the local player on either side: the other
// country, named in the title and in the text, its capital to go to.
void TellRefusal(const CCountry& receiver, u32 type, const CCountry& other) {
  const auto post = GetMessageSlots().post2At;
  // OnRefuseTrade calls this for both countries with the roles swapped; the test for the local
  // player lets through only the one sitting at this machine.
  if (!post || !receiver.IsLocalPlayer()) return;
  const i32 goTo = handlers::CapitalToGoTo(other);
  post(type, static_cast<i32>(receiver.GetCountryId()), other.GetName(), other.GetName(), goTo);
}

}  // namespace

const char* RelationKindKey(u32 kind) {
  switch (kind) {
    case 25: return "RELCH_A_SGIFT";
    case 26: return "RELCH_A_PGIFT";
    case 27: return "RELCH_A_INT";
    case 28: return "RELCH_A_WARNING";
    case 29: return "RELCH_A_INSULT";
    // Any kind outside 25 to 29 ends up here.
    default: return "RELCH_A_EXCO";
  }
}

const char* RelationChangeKey(f32 c) {
  // The limits are tested from the lowest up and the first that fits wins: -30 gives RELCH_DEC_3,
  // 0 already counts as an increase with RELCH_INC_1, and 25 falls into RELCH_INC_3.
  if (c < -101.0f) return "RELCH_DEC_5";
  if (c < -51.0f) return "RELCH_DEC_4";
  if (c < -26.0f) return "RELCH_DEC_3";
  if (c < -11.0f) return "RELCH_DEC_2";
  if (c < 0.0f) return "RELCH_DEC_1";
  if (c < 11.0f) return "RELCH_INC_1";
  if (c < 25.0f) return "RELCH_INC_2";
  if (c < 51.0f) return "RELCH_INC_3";
  if (c < 101.0f) return "RELCH_INC_4";
  return "RELCH_INC_5";
}

const char* RelationResultKey(f32 r) {
  // The limits themselves belong to the lower band: 124 gives RELCH_R_2 and -74 gives RELCH_R_4.
  if (r > 175.0f) return "RELCH_R_0";
  if (r > 124.0f) return "RELCH_R_1";
  if (r > 76.0f) return "RELCH_R_2";
  if (r > -74.0f) return "RELCH_R_3";
  if (r > -124.0f) return "RELCH_R_4";
  if (r > -174.0f) return "RELCH_R_5";
  return "RELCH_R_6";
}

int CCountry::OnRelation(CQZEvent& event) {
  const auto* body = BodyOf<CRelationChangeBody>(event);
  // A missing body becomes country 0, which has to fail the live test, because the body is read
  // without a further check after it.
  const u32 other = body ? body->other : 0;
  if (!IsLiveCountryId(other) || other == GetCountryId()) return kConsumed;
  if (!std::isfinite(body->change) || !std::isfinite(body->price)) return kConsumed;
  CCountry* k = GetCountry(other);
  // Only a positive price moves money, and the other country receives exactly what this one pays.
  if (body->price > 0.0f) {
    SubtractMoney(kRelationExpenseGift, body->price);
    k->AddMoney(kRelationIncomeGift, body->price);
  }
  ChangeRelation(other, body->change);
  // A price of -1 or less serves as a sign to stay silent: the relation has changed, but no box is
  // shown.
  if (body->price <= -1.0f || !IsLocalPlayer()) return kConsumed;
  const auto post = GetMessageSlots().post5At;
  if (!post) return kConsumed;
  // Read after ChangeRelation, so the box describes the standing that results. Without a record it
  // is described as 0, which is RELCH_R_3.
  const CRelation* record = relations ? relations->At(other) : nullptr;
  CTextDB& texts = TextDB();
  const i32 goTo = handlers::CapitalToGoTo(*k);
  post(kRelationChanged, static_cast<i32>(GetCountryId()), k->GetName(), texts.GetText(RelationKindKey(body->kind)),
       texts.GetText(RelationChangeKey(body->change)), k->GetName(),
       texts.GetText(RelationResultKey(record ? record->GetValue() : 0.0f)), goTo);
  return kConsumed;
}

int CCountry::OnRefuseTrade(CQZEvent& event) {
  const auto* body = BodyOf<CTwoWordBody>(event);
  const u32 target = body ? body->second : 0;
  if (!IsLiveCountryId(target) || target == GetCountryId() || !relations) return kConsumed;
  const CCountry& targetCountry = *GetCountry(target);
  TellRefusal(*this, kOwnTradeRefusal, targetCountry);
  TellRefusal(targetCountry, kTradeRefusal, *this);
  // The target's relation takes 25, and below each other live country sharing its faith takes 10.
  ChangeRelation(target, -25.0f);
  const u32 faith = targetCountry.religion.stateReligion;
  for (u32 j = 1; j <= 98; ++j) {
    const CCountry* other = j != target && j != GetCountryId() && IsLiveCountryId(j) ? GetCountry(j) : nullptr;
    if (other && SameFaith(*other, faith)) ChangeRelation(j, -10.0f);
  }
  relations->At(target)->refusesTrade = 1;
  // Refusing trade costs stability only in peacetime; against an enemy in war it is free.
  if (!relations->IsAtWarWith(target)) DecreaseStability(1);
  TellAgents(agent_notice::kTradeRefused, GetCountryId(), target);
  RefreshWindows();
  return kConsumed;
}

int CCountry::OnUnrefuseTrade(CQZEvent& event) {
  const auto* body = BodyOf<CTwoWordBody>(event);
  const u32 target = body ? body->second : 0;
  if (!IsLiveCountryId(target) || target == GetCountryId() || !relations) return kConsumed;
  TellCountryOrOthers(GetCountryId(), kOwnTradeAllowed, 0, NameOfCountry(target), "");
  TellCountryOrOthers(target, kTradeAllowed, 0, GetName(), "");
  // Less than the 25 taken by the refusal, and the countries of the target's faith are given
  // nothing back, so refusing and allowing again is a net loss.
  ChangeRelation(target, 15.0f);
  relations->At(target)->refusesTrade = 0;
  RefreshWindows();
  return kConsumed;
}

int CCountry::OnGiveCasusBelli(CQZEvent& event) {
  const auto* body = BodyOf<CCasusBelliBody>(event);
  // The id counts only if its kind is a country; otherwise it becomes 0 and the event is dropped.
  const u32 against = body && body->against.kind == IdKind::kCountry ? body->against.id : 0;
  if (!IsLiveCountryId(against) || against == GetCountryId() || !relations) return kConsumed;
  CCasusBelli cause;
  cause.temporary = body->permanent;
  cause.spare = body->second;
  cause.expiry = body->until.date;
  // Added to the record this country keeps of the other, next to any causes already there, so
  // repeated events pile up.
  relations->At(against)->casusBelli.push_back(cause);
  RefreshWindows();
  TellAgents(agent_notice::kCasusBelli, GetCountryId(), against);
  return kConsumed;
}

int CCountry::OnChangeTolerance(CQZEvent& event) {
  const auto* body = BodyOf<CToleranceBody>(event);
  if (!body) return kConsumed;
  // One value for each faith from 0 to 7, the same range that OnChangeReligion accepts.
  for (u32 faith = 0; faith < 8; ++faith) religion.SetAttitude(faith, static_cast<f32>(body->values[faith]));
  return kConsumed;
}

int CCountry::OnChangeReligion(CQZEvent& event) {
  const auto* body = BodyOf<CTwoWordBody>(event);
  // A missing body yields 8, the first number past the valid faiths, so one test turns away both
  // cases.
  const u32 newFaith = body ? body->second : 8;
  if (newFaith > 7) return kConsumed;
  // Kept aside because the religion record is replaced further down, while the relations, the gift
  // and the message still need the old faith.
  const u32 oldFaith = religion.stateReligion;
  // No boost of stability for ten years.
  if (technology) {
    technology->Stability().nextBoostDate = CurrentGameDate();
    technology->Stability().nextBoostDate.AddYears(10);
  }
  // True when either faith is kCounterReformed, whatever the other is. Such a change skips the
  // loss of stability, the badboy, the shift in relations, the leaving of alliances and the
  // revolts.
  const bool withinTheChurch = oldFaith == kCounterReformed || newFaith == kCounterReformed;
  if (!withinTheChurch) {
    DecreaseStability(5);
    badboy += 1;
    for (u32 j = 1; j <= 98; ++j) {
      const CCountry* other = j != GetCountryId() && IsLiveCountryId(j) ? GetCountry(j) : nullptr;
      if (!other) continue;
      // The old faith is tested first, so a country is never both angered and pleased. The loss
      // goes through SameFaith, while the gain asks for exactly the new faith.
      if (SameFaith(*other, oldFaith)) ChangeRelation(j, -100.0f);
      else if (other->religion.stateReligion == newFaith) ChangeRelation(j, 50.0f);
    }
    LeaveAlliancesOfOldFaith(*this, oldFaith);
  }
  // Paid only on a first change, at 25 for each owned province, so eight provinces bring 200. It
  // has to come before religionChangeDate is set below, or the year would no longer show that the
  // faith had never changed.
  if (oldFaith == kCatholic && newFaith == kProtestant && religionChangeDate.year < kFirstYear) {
    AddMoney(kRelationIncomeGift, 25.0f * static_cast<f32>(ProvinceIds(ownedProvinces).size()));
  }
  AnnounceNewFaith(*this, oldFaith, newFaith);
  // Replaces the whole record, so attitudes set through OnChangeTolerance give way to the defaults
  // of the new faith.
  religion = CCountryReligion::MakeDefault(newFaith);
  TellAgents(agent_notice::kReligion, GetCountryId());
  // Only the host checks for revolts, and it does so once the new faith is in place.
  if (IsHost() && !withinTheChurch) CheckRevolts(5);
  religionChangeDate = CurrentGameDate();
  RecomputeRelationFlags();
  return kConsumed;
}

// The day before which no diplomat goes to the country again.
int CCountry::OnSetSendDate(CQZEvent& event) {
  const auto* body = BodyOf<CSendDateBody>(event);
  // The live test also guards the index into diplomaticDates. A later event for the same country
  // overwrites the date.
  if (body && IsLiveCountryId(body->target)) diplomaticDates[body->target] = body->date.date;
  return kConsumed;
}

}  // namespace qz

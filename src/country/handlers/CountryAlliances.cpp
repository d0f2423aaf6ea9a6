// Alliances are made, joined, left, broken and dissolved; allies answer
// calls to arms; a country annexes another by treaty. Every machine applies
// the executed events; relation changes between two countries are always
// symmetric (CCountry::ChangeRelation).
#include <algorithm>
#include <vector>

#include "core/events/AgentNotices.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/base/GameRand.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/Relations.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/handlers/HandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"
#include "country/requests/RequestBodies.h"
#include "country/rulers/CountryReligion.h"
#include "country/state/GlobalState.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// Applies executed alliance and annexation events to the country that receives them. Each handler
// looks its alliance or countries up by the ids in the event body and returns kConsumed without
// further effect when they no longer fit. Alliances are shared through DiplomacyLists();
// AddAllianceMember and DropMember keep member ids unique and replace a leader who goes.
// RecomputeRelationFlags has to follow a change of members, since relation records carry flags
// drawn from the alliances. A call to arms is held in the alliance's calledToArms until the
// country honours it, dishonours it or drops out. Dice and follow-up requests are left to the
// host.
constexpr u32 kNetherlands = 4;

// Messages of the alliance handlers.
constexpr u32 kRoyalMarriageAccepted = 51, kRoyalMarriageAcceptedOther = 83;
constexpr u32 kVassalAccepted = 66, kVassalAcceptedOther = 75;
// The first message is for an alliance that has just reached two members, the second for one that
// was larger already.
constexpr u32 kMilitaryAccepted = 54, kMilitaryInviteAccepted = 57, kMilitaryAcceptedOther = 78;
constexpr u32 kRoyalMarriageBroken = 91, kVassalBroken = 92, kMilitaryBroken = 90;
constexpr u32 kBannedOther = 80;
constexpr u32 kMarriageRejected = 52, kVassalRejected = 67, kMilitaryRejected = 55;
// One event, three viewpoints: the dishonouring country itself, a member of its alliance, and
// anyone else.
constexpr u32 kWeDishonour = 89, kAllyDishonours = 88, kDishonourOther = 82;
constexpr u32 kAnnexAccepted = 68, kAnnexAcceptedOther = 74, kAnnexRejected = 69;

// The sounds of an offer accepted, declined, and an alliance left.
constexpr i32 kAcceptedSound = 51, kDeclinedSound = 50, kLeftSound = 52;

// A change of alliances shows in the map's colours, also when the alliance
// it names is gone.
struct CRecolourOnLeaving {
  CRecolourOnLeaving() = default;
  // A copied guard would recolour the map a second time, so copying is barred.
  CRecolourOnLeaving(const CRecolourOnLeaving&) = delete;
  CRecolourOnLeaving& operator=(const CRecolourOnLeaving&) = delete;
  // Runs when the handler's scope ends, so the map is recoloured after the changes are made, and
  // on early returns as well.
  ~CRecolourOnLeaving() { handlers::RecolourMap(); }
};

// The end of a new alliance: a royal marriage lasts 25 years, a vassalage
// 350, any other alliance 10.
u16 AllianceYears(u32 type) {
  if (type == alliance_type::kDynastic) return 25;
  if (type == alliance_type::kVassalization) return 350;
  // OnCreateAlliance admits three types only, so for alliances made there this is the military
  // term.
  return 10;
}

// Id 0 stands for no local player, so without the first test country 0 would count as local on a
// machine that plays nobody.
bool IsLocalCountryId(u32 id) { return id != 0 && id == LocalPlayerCountryId(); }

// Takes a country out of both the members and the pending calls, so that no call outlives
// membership. The alliance object stays in its list even when it becomes empty; OnDestroyAlliance
// is what deletes it.
void DropMember(CAlliance& alliance, u32 id) {
  // Has to be read before the removal, while the leader is still among the members.
  const bool led = alliance.Leader() == id;
  alliance.members.Remove(id);
  alliance.calledToArms.erase(std::remove(alliance.calledToArms.begin(), alliance.calledToArms.end(), id),
                              alliance.calledToArms.end());
  // A new leader is needed only if the old one left and somebody remains to be chosen.
  if (led && !alliance.members.empty()) alliance.ElectLeader();
}

// A vassal's marriages with its overlord end, and it leaves the alliances
// its overlord does not share with it.
void SettleNewVassal(CCountry& overlord, u32 vassal) {
  if (overlord.relations) overlord.relations->BreakDynasticAlliancesWith(vassal);
  CCountry* subject = GetCountry(vassal);
  // The breaking of marriages above runs wherever the event is applied, but the requests below
  // come from the host alone; otherwise each machine would ask for the same departure.
  if (!subject || !IsHost()) return;
  // Ids are gathered first and the requests made after the walk, so that the alliance list cannot
  // change under the iteration.
  std::vector<CObjectId> leave;
  EachInList<CAlliance>(DiplomacyLists().alliances, [&](CAlliance& a) {
    if (!a.IsMember(vassal)) return;
    // A military alliance is kept only if the overlord is a member of it too.
    if (a.type == alliance_type::kMilitary && !a.IsMember(overlord.GetCountryId())) leave.push_back(a.GetId());
    if (a.type != alliance_type::kDynastic) return;
    for (u32 m : a.members) {
      // A marriage with a third country is given up when the overlord has a relation record with
      // that country but no marriage to it. With no record to consult, the marriage is kept.
      const CRelation* r = overlord.relations ? overlord.relations->At(m) : nullptr;
      if (m != vassal && m != overlord.GetCountryId() && r && !r->dynasticAlliance) {
        leave.push_back(a.GetId());
        return;
      }
    }
  });
  for (const CObjectId& id : leave) subject->RequestLeaveAlliance(id);
}

// Every local player hears who banned a member from which leader's
// alliance, and may go to the leader's capital.
void TellOfBan(u32 banner, u32 leader) {
  const auto post = GetMessageSlots().post3At;
  const u32 local = LocalPlayerCountryId();
  // The leader may be 0 or a country no longer alive; the message is then still posted, with -1 as
  // the place to go to.
  const CCountry* head = IsLiveCountryId(leader) ? GetCountry(leader) : nullptr;
  if (!post || local == 0) return;
  const std::string bannerName = NameOfCountry(banner);
  const std::string leaderName = NameOfCountry(leader);
  const i32 goTo = head ? handlers::CapitalToGoTo(*head) : -1;
  post(kBannedOther, static_cast<i32>(banner), bannerName, bannerName, leaderName, goTo);
}

}  // namespace

// --- members --------------------------------------------------------------------------------

void CCountry::AddAllianceMember(const CObjectId& allianceId, u32 countryId) {
  // An unknown alliance, a dead country or one that is already a member adds nothing, so applying
  // the same addition twice leaves a single entry. The flags and windows are refreshed in each
  // case.
  CAlliance* alliance = FindAllianceById(allianceId);
  if (alliance && IsLiveCountryId(countryId) && !ContainsId(alliance->members, countryId)) {
    alliance->members.push_back(countryId);
  }
  RecomputeRelationFlags();
  RefreshWindows();
}

// Changes the members at once, with none of the penalties or messages of OnLeaveAlliance.
// OnDishonorAlliance uses it after charging its own price.
void CCountry::RemoveAllianceMember(const CObjectId& allianceId, u32 countryId) {
  CAlliance* alliance = FindAllianceById(allianceId);
  if (!alliance) return;
  DropMember(*alliance, countryId);
  RefreshWindows();
  RecomputeRelationFlags();
}

// Concerns the royal marriage with the given country only. It changes nothing itself but puts in a
// request, and does nothing when there is no such marriage.
void CCountry::LeaveAllianceWith(u32 countryId) {
  if (!relations) return;
  const CObjectId id = relations->GetDynasticAllianceIdWith(countryId);
  if (!id.IsNull()) RequestLeaveAlliance(id);
}

// The same for the vassalage with the given country, whichever other alliances the two share.
// OnAnnexationDeclined relies on this to let an offended vassal break away.
void CCountry::LeaveCurrentAlliance(u32 countryId) {
  if (!relations) return;
  const CObjectId id = relations->GetVassalizationIdWith(countryId);
  if (!id.IsNull()) RequestLeaveAlliance(id);
}

// --- making and dissolving --------------------------------------------------------------------

int CCountry::OnCreateAlliance(CQZEvent& event) {
  const auto* body = BodyOf<CCreateAllianceBody>(event);
  // An id that already names an object is refused, so a repeated event cannot create a second
  // alliance under the same id.
  if (!body || body->alliance.IsNull() || FindObjectById(body->alliance)) return kConsumed;
  if (body->type != alliance_type::kDynastic && body->type != alliance_type::kVassalization &&
      body->type != alliance_type::kMilitary) {
    return kConsumed;
  }
  auto* alliance = new CAlliance;
  alliance->Init();
  alliance->SetId(body->alliance);
  alliance->type = body->type;
  alliance->expiry = CurrentGameDate();
  // Counted from the current date: a royal marriage made in 1500 expires in 1525.
  alliance->expiry.AddYears(AllianceYears(body->type));
  // The count starts with one offer; OnAllianceAddOffer and OnAllianceSubOffer move it from there.
  alliance->openOffers = 1;
  // Must come before AddAllianceMember, which finds the alliance by its id. The founder is then
  // its first member.
  DiplomacyLists().alliances.AddTail(alliance);
  AddAllianceMember(body->alliance, GetCountryId());
  return kConsumed;
}

int CCountry::OnAllianceAddOffer(CQZEvent& event) {
  const auto* body = BodyOf<CAllianceRequestBody>(event);
  if (CAlliance* alliance = body ? FindAllianceById(body->alliance) : nullptr) ++alliance->openOffers;
  return kConsumed;
}

int CCountry::OnAllianceSubOffer(CQZEvent& event) {
  const auto* body = BodyOf<CAllianceRequestBody>(event);
  if (CAlliance* alliance = body ? FindAllianceById(body->alliance) : nullptr) --alliance->openOffers;
  return kConsumed;
}

int CCountry::OnAllianceQuestion(CQZEvent& event) {
  const auto* body = BodyOf<CAllianceRequestBody>(event);
  CCountry* asker = body && IsLiveCountryId(body->country) ? GetCountry(body->country) : nullptr;
  // The mark sits in the asker's record about this country, not in this country's record about the
  // asker.
  CRelation* record = asker && asker->relations ? asker->relations->At(GetCountryId()) : nullptr;
  if (record) record->allianceQuestionPending = 0;
  return kConsumed;
}

int CCountry::OnDestroyAlliance(CQZEvent& event) {
  const CRecolourOnLeaving recolour;
  const auto* body = BodyOf<CAllianceRequestBody>(event);
  CAlliance* alliance = body ? FindAllianceById(body->alliance) : nullptr;
  // A war's side belongs to its war, not to the alliance list.
  if (alliance && DiplomacyLists().alliances.Contains(alliance)) {
    DiplomacyLists().alliances.RemoveAndDelete(alliance);
    // Follows the deletion, so that the flags no longer reflect the alliance that is gone.
    RecomputeRelationFlags();
  }
  return kConsumed;
}

// --- joining and leaving ----------------------------------------------------------------------

namespace {

// The computer players' channel of an alliance joined or left, by its type;
// -1 (nobody listens) for a war side.
int AllianceNotice(u32 type, bool joined) {
  switch (type) {
    case alliance_type::kDynastic: return joined ? agent_notice::kMarriageJoined : agent_notice::kMarriageLeft;
    case alliance_type::kVassalization: return joined ? agent_notice::kVassalageJoined : agent_notice::kVassalageLeft;
    case alliance_type::kMilitary:
      return joined ? agent_notice::kMilitaryAllianceJoined : agent_notice::kMilitaryAllianceLeft;
    default: return -1;
  }
}

}  // namespace

// Runs on the country that gains the partner: the body's country is the one added, while this one
// earns the victory points and hears the message.
int CCountry::OnJoinAlliance(CQZEvent& event) {
  const CRecolourOnLeaving recolour;
  const auto* body = BodyOf<CAllianceRequestBody>(event);
  CAlliance* alliance = body ? FindAllianceById(body->alliance) : nullptr;
  const u32 partner = body ? body->country : 0;
  if (!alliance || !IsLiveCountryId(partner) || partner == GetCountryId()) return kConsumed;
  AddAllianceMember(alliance->GetId(), partner);
  handlers::PlayIfLocal(*this, kAcceptedSound);
  const std::string partnerName = NameOfCountry(partner);
  // The gain in relations for a military alliance; marriage and vassalage replace it with 15 and
  // 50.
  f32 warmth = 20.0f;
  switch (alliance->type) {
    case alliance_type::kDynastic:
      baseVictoryPoints.Add(kVictoryDiplomacy, 2.0f);
      TellCountryOrOthers(GetCountryId(), kRoyalMarriageAccepted, kRoyalMarriageAcceptedOther, partnerName, GetName());
      warmth = 15.0f;
      break;
    case alliance_type::kVassalization:
      baseVictoryPoints.Add(kVictoryDiplomacy, 20.0f);
      TellCountryOrOthers(GetCountryId(), kVassalAccepted, kVassalAcceptedOther, partnerName, GetName());
      SettleNewVassal(*this, partner);
      warmth = 50.0f;
      break;
    case alliance_type::kMilitary: {
      baseVictoryPoints.Add(kVictoryDiplomacy, 5.0f);
      // The partner is already counted here. Two members mean the alliance has just come about,
      // while three or more mean the partner joined an existing one.
      const u32 own = alliance->members.size() == 2 ? kMilitaryAccepted : kMilitaryInviteAccepted;
      TellCountryOrOthers(GetCountryId(), own, kMilitaryAcceptedOther, partnerName,
                          CountryNameList(alliance->members, GetCountryId()));
      break;
    }
    default:
      break;
  }
  RefreshWindows();
  ChangeRelation(partner, warmth);
  TellAgents(AllianceNotice(alliance->type, true), GetCountryId(), partner);
  NotifyInterface();
  return kConsumed;
}

int CCountry::OnLeaveAlliance(CQZEvent& event) {
  const CRecolourOnLeaving recolour;
  const auto* body = BodyOf<CAllianceRequestBody>(event);
  CAlliance* alliance = body ? FindAllianceById(body->alliance) : nullptr;
  if (!alliance || !ContainsId(alliance->members, GetCountryId())) return kConsumed;
  // The partner is the country that bears the grudge. It may be 0 or no longer alive, in which
  // case the relation penalties are skipped but stability and victory points are still lost.
  const u32 partner = body->country;
  DropMember(*alliance, GetCountryId());
  const u32 local = LocalPlayerCountryId();
  // Tested after the departure, so the sound is for a local player who stays behind in the
  // alliance, not for the one leaving.
  if (ContainsId(alliance->members, local)) {
    if (const CCountry* member = GetCountry(local)) handlers::PlayIfLocal(*member, kLeftSound);
  }
  const std::vector<u32> remaining = alliance->members;
  // Leaving an alliance that has nobody else in it costs nothing and is not announced.
  if (!remaining.empty()) {
    const std::string names = CountryNameList(remaining);
    const bool hasPartner = IsLiveCountryId(partner) && partner != GetCountryId();
    switch (alliance->type) {
      case alliance_type::kDynastic:
        baseVictoryPoints.Add(kVictoryDiplomacy, -5.0f);
        DecreaseStability(1);
        if (hasPartner) ChangeRelation(partner, -45.0f);
        TellCountryOrOthers(0, 0, kRoyalMarriageBroken, GetName(), names);
        break;
      case alliance_type::kVassalization: {
        baseVictoryPoints.Add(kVictoryDiplomacy, -5.0f);
        TellCountryOrOthers(0, 0, kVassalBroken, GetName(), names);
        DecreaseStability(3);
        if (!hasPartner) break;
        ChangeRelation(partner, -150.0f);
        // Breaking a vassalage also offends the partner's fellow believers. With a Catholic
        // partner, relations fall by 150 with the partner and by 50 with each other live country
        // whose faith IsOtherFaith does not set apart from it.
        const u32 faith = GetCountry(partner)->religion.stateReligion;
        for (u32 j = 1; j <= 98; ++j) {
          const CCountry* other = IsLiveCountryId(j) && j != partner && j != GetCountryId() ? GetCountry(j) : nullptr;
          if (other && !IsOtherFaith(other->religion.stateReligion, faith)) ChangeRelation(j, -50.0f);
        }
        break;
      }
      case alliance_type::kMilitary:
        DecreaseStability(1);
        if (hasPartner) ChangeRelation(partner, -100.0f);
        baseVictoryPoints.Add(kVictoryDiplomacy, -5.0f);
        GiveCasusBelli(remaining, GetCountryId());
        TellCountryOrOthers(0, 0, kMilitaryBroken, GetName(), names);
        break;
      default:
        break;
    }
  }
  RecomputeRelationFlags();
  RefreshWindows();
  TellAgents(AllianceNotice(alliance->type, false), GetCountryId(), partner);
  NotifyInterface();
  return kConsumed;
}

// Runs on the country being banned; the body's country is the one that bans it.
int CCountry::OnBannedFromAlliance(CQZEvent& event) {
  const CRecolourOnLeaving recolour;
  const auto* body = BodyOf<CAllianceRequestBody>(event);
  CAlliance* alliance = body ? FindAllianceById(body->alliance) : nullptr;
  const u32 banner = body ? body->country : 0;
  if (!alliance || !IsLiveCountryId(banner) || banner == GetCountryId()) return kConsumed;
  ChangeRelation(banner, -50.0f);
  // Comes before DropMember, so that the message names the leader from before any new election.
  TellOfBan(banner, alliance->Leader());
  DropMember(*alliance, GetCountryId());
  CCountry* banning = GetCountry(banner);
  // The banned country has already been dropped and is not charged twice. If A bans D from an
  // alliance of A, B, C and D, relations between A and D fall by 50, those of A with B and with C
  // by 10 each.
  for (u32 m : std::vector<u32>(alliance->members))
    if (m != banner && IsLiveCountryId(m)) banning->ChangeRelation(m, -10.0f);
  if (CRelation* record = banning->relations ? banning->relations->At(GetCountryId()) : nullptr) {
    record->RemoveTemporaryCasusBelli();
  }
  RecomputeRelationFlags();
  RefreshWindows();
  return kConsumed;
}

// Runs on the country whose offer was refused. The alliance must still exist, because its type
// decides the loss in relations: 5 for a marriage, 30 for a vassalage, 10 for a military alliance.
int CCountry::OnAllianceOfferDeclined(CQZEvent& event) {
  const auto* body = BodyOf<CAllianceRequestBody>(event);
  const CAlliance* alliance = body ? FindAllianceById(body->alliance) : nullptr;
  const u32 decliner = body ? body->country : 0;
  if (!alliance || !IsLiveCountryId(decliner) || decliner == GetCountryId()) return kConsumed;
  const std::string name = NameOfCountry(decliner);
  handlers::PlayIfLocal(*this, kDeclinedSound);
  switch (alliance->type) {
    case alliance_type::kDynastic:
      ChangeRelation(decliner, -5.0f);
      TellCountryOrOthers(GetCountryId(), kMarriageRejected, 0, name, "");
      break;
    case alliance_type::kVassalization:
      ChangeRelation(decliner, -30.0f);
      TellCountryOrOthers(GetCountryId(), kVassalRejected, 0, name, "");
      break;
    case alliance_type::kMilitary:
      ChangeRelation(decliner, -10.0f);
      TellCountryOrOthers(GetCountryId(), kMilitaryRejected, 0, name, "");
      break;
    default:
      break;
  }
  return kConsumed;
}

// Unlike a declined offer, this needs no alliance to look up and leaves relations as they are;
// only the sound and the message follow.
int CCountry::OnAllianceJoinDeclined(CQZEvent& event) {
  const auto* body = BodyOf<CAllianceRequestBody>(event);
  if (body && IsLiveCountryId(body->country)) {
    handlers::PlayIfLocal(*this, kDeclinedSound);
    TellCountryOrOthers(GetCountryId(), kMilitaryRejected, 0, NameOfCountry(body->country), "");
  }
  return kConsumed;
}

// --- calls to arms ----------------------------------------------------------------------------

int CCountry::OnRequestHonorAlliance(CQZEvent& event) {
  const auto* body = BodyOf<CCallBody>(event);
  CAlliance* alliance = body ? FindAllianceById(body->ids[0]) : nullptr;
  // Listed once however often the call is repeated.
  if (alliance && !ContainsId(alliance->calledToArms, GetCountryId())) alliance->calledToArms.push_back(GetCountryId());
  return kConsumed;
}

int CCountry::OnHonorAlliance(CQZEvent& event) {
  const CRecolourOnLeaving recolour;
  const auto* body = BodyOf<CCallBody>(event);
  if (!body) return kConsumed;
  CAlliance* alliance = FindAllianceById(body->ids[0]);
  if (alliance) {
    auto& called = alliance->calledToArms;
    // The call is settled here, before the war is looked up, so it does not stay pending when the
    // war has ended in the meantime.
    called.erase(std::remove(called.begin(), called.end(), GetCountryId()), called.end());
  }
  // Country ids end at 98, so the bound keeps the lookup within the relation records.
  if (CRelation* record = relations && body->enemy < 99 ? relations->At(body->enemy) : nullptr) {
    record->allianceQuestionPending = 0;
  }
  CWar* war = FindWarById(body->ids[2]);
  if (!alliance || !war) return kConsumed;
  auto join = std::make_unique<CPayloadEvent<CWarSetupBody>>(CQZEVT_JOIN_WAR, CountryId(GetCountryId()));
  join->Body().war = body->ids[2];
  join->Body().attackerSide = body->ids[0];
  // Entering the war is an event of its own; this handler only sends it, and only when both
  // alliance and war still exist.
  RouteNow(std::move(join));
  return kConsumed;
}

int CCountry::OnDishonorAlliance(CQZEvent& event) {
  const CRecolourOnLeaving recolour;
  const auto* body = BodyOf<CCallBody>(event);
  CAlliance* alliance = body ? FindAllianceById(body->ids[0]) : nullptr;
  if (!alliance) return kConsumed;
  // The caller gets a casus belli against this country, provided it is alive and is not this
  // country itself.
  if (IsLiveCountryId(body->caller) && body->caller != GetCountryId()) {
    auto cause = std::make_unique<CPayloadEvent<CCasusBelliBody>>(CQZEVT_GIVECB, CountryId(body->caller));
    cause->Body().until.date = CurrentGameDate();
    cause->Body().until.date.AddMonths(6);
    cause->Body().against = CountryId(GetCountryId());
    cause->Body().permanent = 1;
    RouteNow(std::move(cause));
  }
  auto& called = alliance->calledToArms;
  called.erase(std::remove(called.begin(), called.end(), GetCountryId()), called.end());
  // Read before the removal below, so the list is of the alliance as it stood when the call was
  // refused.
  const std::string names = CountryNameList(alliance->members);
  const u32 local = LocalPlayerCountryId();
  if (IsLocalCountryId(GetCountryId())) {
    TellCountryOrOthers(local, kWeDishonour, 0, GetName(), names);
  } else {
    TellCountryOrOthers(local, alliance->IsMember(local) ? kAllyDishonours : kDishonourOther, 0, GetName(), names);
  }
  DecreaseStability(1);
  // Comes last because the messages above still need the membership. If this country led the
  // alliance, a new leader is elected.
  RemoveAllianceMember(alliance->GetId(), GetCountryId());
  return kConsumed;
}

// --- annexation -----------------------------------------------------------------------------

int CCountry::OnAnnexation(CQZEvent& event) {
  const auto* body = BodyOf<CTwoWordBody>(event);
  const u32 annexedId = body ? body->second : 0;
  // The body names the annexing country first and the annexed one second; the event is ignored
  // unless the first is this country.
  if (!body || body->first != GetCountryId() || !IsLiveCountryId(annexedId) || annexedId == GetCountryId()) {
    return kConsumed;
  }
  CCountry* annexed = GetCountry(annexedId);
  baseVictoryPoints.Add(kVictoryDiplomacy, 20.0f);
  handlers::PlayIfLocal(*this, kAcceptedSound);
  TellCountryOrOthers(GetCountryId(), kAnnexAccepted, kAnnexAcceptedOther, annexed->GetName(), GetName());
  if (GetCountryId() == kNetherlands) GlobalState().dutch = 1;
  // Other countries resent the annexation. This runs before TransferProvinces, so that likings and
  // neighbour flags are read while the annexed country still holds its land.
  for (u32 j = 1; j <= 98; ++j) {
    CCountry* other = IsLiveCountryId(j) && j != GetCountryId() && j != annexedId ? GetCountry(j) : nullptr;
    const CRelation* liking = other && other->relations ? other->relations->At(annexedId) : nullptr;
    // A country without a relation record for the annexed one is passed over entirely, the
    // penalties for neighbours included.
    if (!liking) continue;
    const f32 value = liking->GetValue();
    // Only the highest band reached applies, and the neighbour penalty comes on top of it. A
    // country that likes the annexed one at 120 and borders it loses 50 and then 40, so 90 in all.
    if (value > 150.0f) ChangeRelation(j, -100.0f);
    else if (value > 100.0f) ChangeRelation(j, -50.0f);
    else if (value > 50.0f) ChangeRelation(j, -25.0f);
    // Bordering the annexed country outweighs bordering the annexer; a country that borders both
    // loses 40, not 65.
    if (other->neighbourFlags[annexedId]) ChangeRelation(j, -40.0f);
    else if (other->neighbourFlags[GetCountryId()]) ChangeRelation(j, -25.0f);
  }
  TransferProvinces(annexedId);
  handlers::RecolourMap();
  handlers::UpdateEveryExile();
  NotifyInterface();
  return kConsumed;
}

int CCountry::OnAnnexationDeclined(CQZEvent& event) {
  const auto* body = BodyOf<CTwoWordBody>(event);
  const u32 decliner = body ? body->second : 0;
  if (!IsLiveCountryId(decliner) || decliner == GetCountryId()) return kConsumed;
  handlers::PlayIfLocal(*this, kDeclinedSound);
  TellCountryOrOthers(GetCountryId(), kAnnexRejected, 0, NameOfCountry(decliner), "");
  ChangeRelation(decliner, -50.0f);
  CCountry* other = GetCountry(decliner);
  // The host alone rolls and sends the outcome as a request. A human player's country is never
  // made to leave by this.
  if (IsHost() && other->IsComputerPlayer()) {
    // The roll runs from 0 to 11, so a skilled ruler is less likely to lose the vassal. With a
    // diplomacy of 5, rolls 6 to 11 break the vassalage, one chance in two; from 11 upward none
    // does.
    const i32 roll = static_cast<i32>(SimRand().Next() % 12);
    if (roll > GetMonarchDip()) other->LeaveCurrentAlliance(GetCountryId());
  }
  return kConsumed;
}

}  // namespace qz

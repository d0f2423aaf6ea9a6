// Peace offers and their answers. An offer waits for every country that must
// answer; once all have accepted, the payer pays, provinces change hands,
// the two parties make peace (for their whole sides or alone) and the terms
// of annexation and conversion are carried out.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/events/AgentNotices.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/economy/Ledger.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/handlers/HandlerSupport.h"
#include "country/handlers/PeaceTerms.h"
#include "country/handlers/WarNews.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"
#include "country/requests/RequestBodies.h"
#include "country/rulers/CountryReligion.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// Counts the answers to a peace offer and carries out its terms when acceptances match the number
// awaited. OnCreatePeaceOffer stores the offer, OnOfferPeace raises the number of answers it
// needs, and OnAcceptPeace and OnDeclinePeace count towards it. The last acceptance copies the
// offer into plain terms, deletes it and calls CarryOutPeace. There the two sides of the war
// become a payer x and a receiver y, which the helpers for cash, provinces, missions and news
// share. Ending the fighting comes after these, because it may delete the war they read from.
constexpr u32 kScenarioMissionsGame = 3;
// Equal in number to the game type above but compared with a country's missionType, so the two
// must not be merged.
constexpr u32 kPeaceMissionType = 3;
constexpr u32 kPeaceAccepted = 41, kPeaceAcceptedOther = 85, kPeaceRejected = 42;
// The combat and diplomacy manager turns a separate peace of two lone
// parties into the split of their war.
constexpr u32 kSplitWarRequest = 217;
// The minimap's marks of the player's provinces are redrawn a while after a
// peace, once the ceded provinces have settled.
constexpr i32 kMarksRefreshDays = 10;


struct CSplitWarBody {
  CEventBody head;
  CObjectId war;
  u32 first = 0;
  u32 second = 0;
};
// The layout is fixed: with first at byte 28, the two ids fill the last 8 of the 36 bytes.
static_assert(sizeof(CSplitWarBody) == 36 && offsetof(CSplitWarBody, first) == 28);

// Returns a copy, so a caller can walk the members while the alliance itself is being changed. A
// party without a side gives an empty list, and loops over it do nothing.
std::vector<u32> MembersOf(const CPeaceParty& party) {
  return party.side ? party.side->members : std::vector<u32>{};
}

// The id is tested before the table is read. Callers take null as a country to skip, so an id that
// has died since the offer was made does no harm to the rest of the peace.
CCountry* Live(u32 id) { return IsLiveCountryId(id) ? GetCountry(id) : nullptr; }

void MakePeaceBothWays(u32 a, u32 b) {
  CCountry* x = Live(a);
  CCountry* y = Live(b);
  // Nothing is written unless both countries are live, so peace is not recorded on one side alone.
  if (!x || !y) return;
  x->SetPeaceWith(b);
  y->SetPeaceWith(a);
}

void ChangeVictory(u32 id, f32 amount) {
  if (CCountry* c = Live(id)) c->baseVictoryPoints.Add(kVictoryWar, amount);
}

void RelationBetween(u32 a, u32 b, f32 amount) {
  // The test for a == b lets callers loop over a whole side, its leader included, without giving a
  // country a relation to itself.
  if (CCountry* c = Live(a); c && a != b && Live(b)) c->ChangeRelation(b, amount);
}

// Step of the cash: the payer pays, the receiving side shares it when it
// receives for the whole side, else the receiver takes all.
void PayCash(const CPeaceTerms& offer, const CPeaceParty& payer, const CPeaceParty& receiver) {
  if (CCountry* x = Live(payer.country)) x->SubtractMoney(kExpensePeace, offer.cash);
  if (offer.cash <= 0.0f) return;
  const std::vector<u32> members = MembersOf(receiver);
  // The test for an empty list also keeps the division below from dividing by zero.
  if (!receiver.separate && !members.empty()) {
    // With cash of 300 and three members, each share is 100, and each member other than the leader
    // warms to the leader by 0.04 * 100 = 4.
    const f32 share = offer.cash / static_cast<f32>(members.size());
    const u32 leader = members.front();
    for (u32 m : members) {
      RelationBetween(m, leader, 0.04f * share);
      if (CCountry* c = Live(m)) c->AddMoney(kIncomePeace, share);
    }
    return;
  }
  // Also reached when the receiver stands for its whole side but that side has no members.
  if (CCountry* y = Live(receiver.country)) y->AddMoney(kIncomePeace, offer.cash);
}

void CedeProvince(u32 provinceId, u32 newOwner, const CPeaceParty& receiving, const CWar& war) {
  CCountry* receiver = Live(newOwner);
  if (!receiver || !IsMapProvince(provinceId)) return;
  CProvince& province = GetProvince(provinceId);
  CCountry* giver = province.GetOwner();
  // A province without an owner skips this block: nobody loses victory points or relations over
  // it, yet it still passes to the new owner below.
  if (giver) {
    const auto income = GetCountryHooks().provinceTotalIncome;
    // The income is read while the giver still owns the province. The same value is taken from one
    // country and given to the other, so the two changes cancel out.
    const f32 value = income ? income(provinceId) : 0.0f;
    giver->baseVictoryPoints.Add(kVictoryWar, -value);
    receiver->baseVictoryPoints.Add(kVictoryWar, value);
    RelationBetween(giver->GetCountryId(), newOwner, -25.0f);
    const std::vector<u32> side = MembersOf(receiving);
    const u32 leader = side.empty() ? 0 : side.front();
    // Allies resent the leader for a province they did not get. Take a side of 5 (leader), 7 and
    // 9: if 5 gets the province, 7 and 9 each drop 10 towards 5; if 7 gets it, 9 drops 5 towards
    // 5, and 7 gains 50 below.
    for (u32 m : side) {
      if (leader == 0 || m == leader) continue;
      if (newOwner == leader) RelationBetween(m, leader, -10.0f);
      else if (m != newOwner) RelationBetween(m, leader, -5.0f);
    }
    if (leader != 0 && newOwner != leader) RelationBetween(newOwner, leader, 50.0f);
  }
  // Only a new owner on the attacking side pays in badboy, and only for European land. The giver's
  // badboy falls by one wherever the province lies, but not below zero.
  if (war.IsAttacker(newOwner) && province.continent == kContinentEurope) ++receiver->badboy;
  if (giver) giver->badboy = std::max(giver->badboy - 1, 0);
  // The owner changes only after the giver has been read from the province and settled with.
  province.SetOwner(receiver);
  if (!province.IsKnownBy(newOwner)) {
    auto discover = std::make_unique<CPayloadEvent<CSimpleBody>>(CQZEVT_DISCOVERPROVINCE, CountryId(newOwner));
    discover->Body().value = provinceId;
    RouteNow(std::move(discover));
  }
}

void AnnexByPeace(CCountry& annexer, u32 annexedId) {
  CCountry* annexed = Live(annexedId);
  // A country cannot annex itself; without this test its provinces would be transferred to itself.
  if (!annexed || annexed == &annexer) return;
  const u32 theirFaith = annexed->religion.stateReligion;
  // Countries sharing the annexed country's faith take offence, except those allied to the annexer
  // or on its side in a war, and those it has no relation record for.
  for (u32 j = 1; j <= 98; ++j) {
    const CCountry* other = j != annexer.GetCountryId() && j != annexedId ? Live(j) : nullptr;
    const CRelation* record = other && annexer.relations ? annexer.relations->At(j) : nullptr;
    if (!record || record->militaryAlliance || record->sameWarSide) continue;
    if (!IsOtherFaith(other->religion.stateReligion, theirFaith)) annexer.ChangeRelation(j, -100.0f);
  }
  const u32 ours = annexer.religion.stateReligion;
  // Faiths 0 to 4 form one group and 5 and 6 the other; 7 belongs to neither. So a country of
  // faith 0 annexing one of faith 5 gains no badboy, while annexing one of faith 7 costs it 5.
  const auto christian = [](u32 f) { return f <= 4; };
  const auto muslim = [](u32 f) { return f == 5 || f == 6; };
  const bool acrossFaiths = (christian(ours) && muslim(theirFaith)) || (christian(theirFaith) && muslim(ours));
  if (!acrossFaiths) annexer.badboy = std::max(annexer.badboy + 5, 0);
  annexer.TransferProvinces(annexedId);
}

void ConvertByPeace(CCountry& victor, u32 convertedId) {
  CCountry* converted = Live(convertedId);
  if (!converted) return;
  // The new faith depends on who the victor is, not on the faith the victor holds.
  const u32 faith = victor.GetCountryId() == kTurkeyId ? kSunni : kCatholic;
  // The whole religion record is replaced, not just the state religion.
  converted->religion = CCountryReligion::MakeDefault(faith);
  if (faith == kCatholic) victor.UpdateVictoryProgress(7);
  converted->religionChangeDate = CurrentGameDate();
  // Turkey earns 50 whatever the size of the convert; another victor earns 100 for a major country
  // and 20 for a minor one.
  const f32 points = victor.GetCountryId() == kTurkeyId ? 50.0f : converted->major ? 100.0f : 20.0f;
  victor.baseVictoryPoints.Add(kVictoryWar, points);
}

void CreditMissions(const CPeaceParty& payer, const CPeaceParty& receiver) {
  const auto type = GetCountryHooks().gameType;
  // The hook may be unset, in which case no mission is credited.
  if (!type || type() != kScenarioMissionsGame) return;
  const std::vector<u32> payers = MembersOf(payer);
  // The separate flags play no part here: each member of the receiving side with this mission is
  // credited with the whole paying side, even when one country alone makes peace.
  for (u32 m : MembersOf(receiver)) {
    CCountry* c = Live(m);
    if (c && c->missionType == static_cast<i32>(kPeaceMissionType)) c->AddPeaceMissionProgress(payers);
  }
}

// The peace itself, by the separate flags of payer X and receiver Y.
void EndTheFighting(CWar* war, const CPeaceTerms& offer, const CPeaceParty& x, const CPeaceParty& y) {
  // The sign of the value is dropped, so an offer valued at 30 or -30 moves 60 points per country.
  const f32 v = 2.0f * static_cast<f32>(std::abs(offer.value));
  // Both parties speak for their sides, so each pair across the two sides makes peace and gives
  // back what it occupies, and the war has nobody left to fight it.
  if (!x.separate && !y.separate) {
    const std::vector<u32> ys = MembersOf(y);
    for (u32 a : MembersOf(x)) {
      for (u32 b : ys) {
        MakePeaceBothWays(a, b);
        ReturnOccupiedProvinces(a, b);
        ReturnOccupiedProvinces(b, a);
        TellAgents(agent_notice::kPeace, a, b);
      }
      ChangeVictory(a, -v);
    }
    for (u32 b : ys) ChangeVictory(b, v);
    // The parties x and y point into this war, so neither they nor the war may be used after this
    // call.
    DeleteWar(war);
    return;
  }
  if (!x.separate) {
    for (u32 a : MembersOf(x)) ChangeVictory(a, -v);
    ChangeVictory(y.country, v);
    // The receiver alone leaves the war; its former partners stay in it. The next case does the
    // same with the payer leaving.
    MakeSeparatePeace(y, x);
    return;
  }
  if (!y.separate) {
    for (u32 b : MembersOf(y)) ChangeVictory(b, v);
    ChangeVictory(x.country, -v);
    MakeSeparatePeace(x, y);
    return;
  }
  const u32 p = war->IsAttacker(offer.from) ? offer.from : offer.to;
  const u32 q = p == offer.from ? offer.to : offer.from;
  ChangeVictory(p, -v);
  ChangeVictory(q, v);
  ReturnOccupiedProvinces(p, q);
  ReturnOccupiedProvinces(q, p);
  MakePeaceBothWays(p, q);
  // The two countries are already at peace here; only the host asks for the war to be split, so
  // that the request is raised once and not by each machine.
  if (IsHost()) {
    auto split = std::make_unique<CPayloadEvent<CSplitWarBody>>(kSplitWarRequest, kDiplomacyHostId);
    split->Body().war = war->GetId();
    split->Body().first = p;
    split->Body().second = q;
    RouteNow(std::move(split));
  }
  TellAgents(agent_notice::kPeace, q, p);
}

// The news is about the country that accepted: it heads the box, on the
// offering player's machine and on every other.
void TellPeaceAccepted(const CCountry& from, const CPeaceTerms& offer, const CPeaceParty& x, const CPeaceParty& y) {
  const u32 local = LocalPlayerCountryId();
  const bool ours = local != 0 && local == from.GetCountryId();
  if (ours) {
    CGameDate due = CurrentGameDate();
    due.AddDays(kMarksRefreshDays);
    PostEventAt(std::make_unique<CPlainEvent>(CQZEVT_UNNAMED_287, CountryId(local)), due);
  }
  if (local == 0) return;
  const std::string to = NameOfCountry(offer.to);
  const CCountry* accepting = Live(offer.to);
  // When the accepting country is no longer live, -1 is passed in place of a capital.
  const i32 goTo = accepting ? handlers::CapitalToGoTo(*accepting) : -1;
  const i32 subject = static_cast<i32>(offer.to);
  const MessageSlots& slots = GetMessageSlots();
  if (ours) {
    if (slots.post3At) slots.post3At(kPeaceAccepted, subject, to, to, to, goTo);
    return;
  }
  if (slots.post4At) {
    slots.post4At(kPeaceAcceptedOther, subject, to, to, from.GetName(), PeaceTermsText(offer, x.country, y.country),
                  goTo);
  }
}

}  // namespace

// Takes a copy of the terms, so the offer can be deleted before they are carried out.
CPeaceTerms TermsOf(const CPeaceOffer& offer) {
  CPeaceTerms terms;
  terms.war = offer.war;
  terms.from = offer.from;
  terms.to = offer.to;
  terms.value = offer.value;
  // The count is capped at the size of the arrays, so loops over provinces and newOwners stay
  // within them.
  terms.provinceCount = std::min(offer.provinceCount, kMaxPeaceProvinces);
  terms.provinces = offer.provinces;
  terms.newOwners = offer.newOwners;
  terms.cash = offer.cash;
  terms.demanding = offer.demanding;
  terms.separateFrom = offer.separateFrom;
  terms.separateTo = offer.separateTo;
  terms.annexation = offer.annexation;
  terms.religion = offer.religion;
  return terms;
}

// The side and the score table are borrowed from the war and last only as long as it does. A
// country on neither side gets no side, which CarryOutPeace tests before going on.
CPeaceParty PeacePartyOf(CWar& war, u32 countryId, bool separate) {
  CPeaceParty party;
  party.country = countryId;
  party.separate = separate;
  if (war.IsAttacker(countryId)) {
    party.side = war.attackers.get();
    party.table = &war.attackerScores;
  } else if (war.IsDefender(countryId)) {
    party.side = war.defenders.get();
    party.table = &war.defenderScores;
  }
  return party;
}

void MakeSeparatePeace(const CPeaceParty& leaving, const CPeaceParty& other) {
  if (!leaving.side) return;
  const u32 l = leaving.country;
  for (u32 m : MembersOf(other)) {
    MakePeaceBothWays(l, m);
    // The other side's scores against the leaving country are wiped. Both ids index the table,
    // hence the bound of 99 on each.
    if (other.table && m < 99 && l < 99) other.table->records[m].scores[l] = 0;
    ReturnOccupiedProvinces(l, m);
    ReturnOccupiedProvinces(m, l);
    TellAgents(agent_notice::kPeace, l, m);
  }
  CAlliance& side = *leaving.side;
  // Leadership has to be read before the removal, since afterwards the country is no longer in the
  // list. A new leader is elected only if someone remains to lead.
  const bool led = side.Leader() == l;
  side.members.Remove(l);
  if (led && !side.members.empty()) side.ElectLeader();
  // By now the list holds only the partners left behind, not the leaving country itself.
  if (CCountry* country = Live(l)) country->GiveCasusBelli(side.members, l);
}

std::string PeaceTermsText(const CPeaceTerms& offer, u32 payer, u32 receiver) {
  CTextDB& texts = TextDB();
  // Annexation hides the other terms in the text, and conversion hides cash and provinces.
  if (offer.annexation) {
    return FormatText(texts.GetText("PEACETERM_ANNEX"), {NameOfCountry(payer), NameOfCountry(receiver)});
  }
  if (offer.religion) return FormatText(texts.GetText("PEACETERM_CONV"), {NameOfCountry(payer)});
  const u32 n = std::min(offer.provinceCount, kMaxPeaceProvinces);
  // Cash below 1 with no province counts as no terms at all.
  if (offer.cash < 1.0f && n == 0) return texts.GetText("PEACETERM_QUO");
  std::string text;
  if (offer.cash > 0.0f) {
    // The amount is cut to a whole number, so 250.9 is shown as 250.
    text += FormatText(texts.GetText("PEACETERM_CASH"), {NameOfCountry(payer), static_cast<i64>(std::trunc(offer.cash))});
  }
  // Walks from the last province to the first, with the separator chosen by how many are still to
  // come: three provinces A, B and C read as "C, B & A.".
  for (u32 i = n; i-- > 0;) {
    const u32 province = offer.provinces[i];
    const std::string name = IsMapProvince(province) ? GetProvince(province).GetName() : "";
    // An owner of 0 stands for the receiver, as it does in CarryOutPeace.
    const u32 owner = offer.newOwners[i] != 0 ? offer.newOwners[i] : receiver;
    text += FormatText(texts.GetText("PEACETERM_PROV"), {name, NameOfCountry(owner)});
    text += i == 0 ? "." : i == 1 ? " & " : ", ";
  }
  return text;
}

// --- the offer and its answers -------------------------------------------------------------

int CCountry::OnCreatePeaceOffer(CQZEvent& event) {
  const auto* body = BodyOf<CPeaceOfferBody>(event);
  // The whole body is checked before anything is created, so a bad event leaves no half-filled
  // offer. An id already in use is refused, which makes a repeated event harmless.
  if (!body || body->offer.IsNull() || FindObjectById(body->offer) || !FindWarById(body->war)) return kConsumed;
  if (!IsLiveCountryId(body->from) || !IsLiveCountryId(body->to) || body->from == body->to) return kConsumed;
  // The test for a finite number is needed because NaN would pass the comparison with zero.
  // Bounding the count here keeps the loops below inside the arrays.
  if (body->provinceCount > kMaxPeaceProvinces || !std::isfinite(body->cash) || body->cash < 0.0f) return kConsumed;
  for (u32 i = 0; i < body->provinceCount; ++i) {
    if (!IsMapProvince(body->provinces[i])) return kConsumed;
    if (body->newOwners[i] != 0 && !IsLiveCountryId(body->newOwners[i])) return kConsumed;
  }
  auto* offer = new CPeaceOffer;
  offer->SetId(body->offer);
  offer->war = body->war;
  offer->from = body->from;
  offer->to = body->to;
  offer->value = body->value;
  offer->provinceCount = body->provinceCount;
  offer->colonies = static_cast<i32>(body->colonies);
  for (u32 i = 0; i < body->provinceCount; ++i) {
    offer->provinces[i] = body->provinces[i];
    offer->newOwners[i] = body->newOwners[i];
  }
  offer->cash = body->cash;
  offer->demanding = body->demanding;
  offer->separateFrom = body->separateFrom;
  offer->separateTo = body->separateTo;
  offer->isBetter = body->isBetter;
  offer->annexation = body->annexation;
  offer->religion = body->religion;
  // The list takes over the offer, which stays there until DeletePeaceOffer is called for it.
  DiplomacyLists().peace.AddTail(offer);
  RecomputeRelationFlags();
  return kConsumed;
}

int CCountry::OnOfferPeace(CQZEvent& event) {
  const auto* body = BodyOf<CPeaceAnswerBody>(event);
  // Called once for each country asked; the field named alliance carries the offer's id. All of
  // these events must come before the answers: if two countries are to be asked but only one has
  // been counted, the first acceptance gives 1 of 1 and the peace is carried out early.
  if (CPeaceOffer* offer = body ? FindPeaceOfferById(body->alliance) : nullptr) ++offer->answersNeeded;
  return kConsumed;
}

int CCountry::OnDeclinePeace(CQZEvent& event) {
  const auto* body = BodyOf<CPeaceAnswerBody>(event);
  CPeaceOffer* offer = body ? FindPeaceOfferById(body->alliance) : nullptr;
  if (!offer) return kConsumed;
  TellCountryOrOthers(GetCountryId(), kPeaceRejected, 0, NameOfCountry(offer->to), "");
  ++offer->refusals;
  // Both values are copied out because the offer may be deleted before the penalty is worked out.
  const bool demand = offer->demanding != 0;
  const u32 offering = offer->from;
  // A refusal does not close the offer at once; it stays until the last answer is in. With three
  // needed, two acceptances and one refusal make 3 and the offer goes without a peace.
  if (offer->acceptances + offer->refusals >= offer->answersNeeded) {
    DeletePeaceOffer(offer);
    RecomputeRelationFlags();
  }
  // Only a demand costs its sender something when refused, and it costs again for each refusal:
  // two of them take 2 stability and 50 points.
  CCountry* demander = demand ? Live(offering) : nullptr;
  if (!demander) return kConsumed;
  demander->DecreaseStability(1);
  demander->baseVictoryPoints.Add(kVictoryWar, -25.0f);
  if (IsHost()) demander->CheckRevolts(2);
  return kConsumed;
}

int CCountry::OnAcceptPeace(CQZEvent& event) {
  const auto* body = BodyOf<CPeaceAnswerBody>(event);
  CPeaceOffer* offer = body ? FindPeaceOfferById(body->alliance) : nullptr;
  if (!offer) return kConsumed;
  ++offer->acceptances;
  // Equality can be reached only if nobody refused. With three needed and one refusal, acceptances
  // stop at 2, and the sum of 3 closes the offer instead.
  if (offer->acceptances != offer->answersNeeded) {
    if (offer->acceptances + offer->refusals >= offer->answersNeeded) {
      DeletePeaceOffer(offer);
      RecomputeRelationFlags();
    }
    return kConsumed;
  }
  // Copy first, delete second, carry out last: the terms must not depend on an offer that is gone.
  const CPeaceTerms terms = TermsOf(*offer);
  DeletePeaceOffer(offer);
  CarryOutPeace(terms);
  return kConsumed;
}

// Runs on the offering country: the war is looked up from here to offer.to, and separateFrom is
// applied to this country.
void CCountry::CarryOutPeace(const CPeaceTerms& offer) {
  // Ids rather than pointers into the war, because they are used at the end, when the war may have
  // been deleted.
  std::vector<u32> involved;
  CWar* war = relations ? relations->FindWarWith(offer.to) : nullptr;
  if (war && war->HasBothSides()) {
    const CPeaceParty f = PeacePartyOf(*war, GetCountryId(), offer.separateFrom != 0);
    const CPeaceParty t = PeacePartyOf(*war, offer.to, offer.separateTo != 0);
    if (!f.side || !t.side) return;
    // In a demand the country that was asked pays; otherwise the offering country does.
    const CPeaceParty& x = offer.demanding ? t : f;
    const CPeaceParty& y = offer.demanding ? f : t;
    for (const CPeaceParty* party : {&f, &t}) {
      const std::vector<u32> own = party->separate ? std::vector<u32>{party->country} : MembersOf(*party);
      involved.insert(involved.end(), own.begin(), own.end());
    }
    // When something is handed over, the paying side drops its refusals to trade with the
    // receiving side. The opposite records are left alone.
    if (offer.cash > 0.0f || offer.provinceCount > 0) {
      for (u32 a : MembersOf(x)) {
        CCountry* c = Live(a);
        for (u32 b : MembersOf(y)) {
          if (CRelation* r = c && c->relations ? c->relations->At(b) : nullptr) r->refusesTrade = 0;
        }
      }
    }
    // The news comes before provinces move, so the capital it leads to is taken from the map as it
    // was at acceptance.
    TellPeaceAccepted(*this, offer, x, y);
    CreditMissions(x, y);
    if (offer.annexation) {
      if (CCountry* annexed = Live(offer.to)) annexed->annexed = 1;
    }
    PayCash(offer, x, y);
    for (u32 i = 0; i < std::min(offer.provinceCount, kMaxPeaceProvinces); ++i) {
      const u32 owner = offer.newOwners[i] != 0 ? offer.newOwners[i] : y.country;
      CedeProvince(offer.provinces[i], owner, y, *war);
    }
    // Must follow the cessions, since CedeProvince still asks the war who the attackers are.
    EndTheFighting(war, offer, x, y);
  }
  // Outside the block above, so annexation and conversion are carried out even when no war between
  // the two is found.
  if (offer.annexation) AnnexByPeace(*this, offer.to);
  if (offer.religion) ConvertByPeace(*this, offer.to);
  handlers::RecolourMap();
  if (CCountry* local = Live(LocalPlayerCountryId())) local->NotifyInterface();
  SetMapDirty();
  // Statistics are recomputed for all live countries, and only now, after cessions, returned
  // occupations and annexation have all moved provinces.
  for (u32 id = 1; id <= 98; ++id)
    if (CCountry* c = Live(id)) c->RecomputeProvinceStatistics();
  RecomputeRelationFlags();
  for (u32 id : involved) {
    CCountry* c = Live(id);
    if (!c) continue;
    c->OnWarStatusChanged();
    handlers::PlayIfLocal(*c, kPeaceMadeSound);
  }
  RefreshWindows();
}

}  // namespace qz

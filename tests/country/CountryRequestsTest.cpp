// Every request of the country, one row each: on a client (or, for what only
// the host sends, on the host) the packets it sends, their type, size,
// receiver and payload, each rebuilt from its bytes into an event of the
// same bytes and the same secondary address.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/events/CoreEvents.h"
#include "core/events/EventSizes.h"
#include "core/events/EventTypes.h"
#include "core/objects/IdSpace.h"
#include "core/packets/PacketBridge.h"
#include "core/packets/PacketLoopback.h"
#include "country/RequestWorldTest.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/War.h"
#include "country/economy/Loan.h"
#include "country/economy/TechBase.h"
#include "country/rulers/Monarch.h"
#include "core/base/GameRand.h"
#include "country/requests/CountryRequestsApi.h"
#include "country/state/GlobalState.h"
#include "world/settlements/Construction.h"

namespace qz::test {
namespace {

using Bytes = std::vector<u8>;

// Copies the bit pattern of a float, so a row can compare a payload word exactly: Bits(200.0f) is
// 0x43480000. The memcpy avoids reading the float through a pointer of another type, which C++
// leaves undefined.
u32 Bits(f32 value) {
  u32 bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
// A date field's value word (day, month, year) as it lies at +4 of the field.
u32 DateWord(const CGameDate& date) {
  // Only the first four bytes of the date are taken, so this relies on the value word lying first
  // in CGameDate. Days and months count from 0: CGameDate(0, 2, 1600) is 1 March 1600.
  u32 word;
  std::memcpy(&word, &date, sizeof word);
  return word;
}

// One expected 32-bit word of an event body. The offset counts bytes from the start of the body,
// where the type lies, and not from the packet header.
struct Field {
  u32 offset;
  u32 value;
};

// One packet a request should send. The size is that of the event body without the packet header.
// Words not listed in the fields are not compared with an expected value, so a row lists only
// those it cares about.
struct Expected {
  u32 type;
  u32 size;
  CObjectId receiver;
  std::vector<Field> fields;
  // The secondary address of the rebuilt event. It is compared for each packet, so a row that
  // leaves it out demands kNullId.
  CObjectId sender = kNullId;
};

// The packets stand in sending order, and an empty list means that the request must send nothing.
struct Row {
  std::string name;
  bool onHost;  // false: sent from a client
  std::function<void(CCountry& england, u32 province)> request;
  std::vector<Expected> packets;
};

// Sets up England as country 1 and two others, 6 and 7, for it to deal with. The loopback pair
// catches what this machine sends, so a test reads the packets from the remote end's inbox.
class CountryRequests : public RequestWorldTest {
 protected:
  void SetUp() override {
    RequestWorldTest::SetUp();
    InitIdSpace(kNullId);
    england_ = CreateCountry(1);
    // The worked numbers of the table rest on this state: stability 0, for one, adds nothing to
    // the bank's interest.
    england_->religion.stateReligion = kCatholic;
    england_->SetStability(0);
    CreateCountry(6);
    CreateCountry(7);
    pair_.Install();
  }
  void TearDown() override {
    // The router hooks are global and outlive the fixture, so a hook left here would decide the
    // host role in a later test.
    GetRouterHooks().isHost = nullptr;
    RequestWorldTest::TearDown();
  }

  // The messages the request sent, after the frame's queued events went.
  std::vector<Bytes> Run(const Row& row, u32 province) {
    // Static, because the hook's lambda captures nothing and could not read an automatic local.
    // Each call sets it anew from the row.
    static bool host = false;
    host = row.onHost;
    GetRouterHooks().isHost = [] { return host; };
    // Drops what an earlier row left queued, so that the packets returned belong to this row
    // alone.
    GetScheduler().Clear();
    row.request(*england_, province);
    // Due events must be routed before the outgoing packets are flushed, or the packets they
    // produce would be absent from the list returned.
    GetScheduler().RouteAllDue();
    GetScheduler().SendOutgoingPackets();
    // The messages are copied out before the inbox is emptied, because the result has to outlive
    // it. Without the emptying, the next row would count these packets as its own.
    std::vector<Bytes> sent(pair_.Remote().Inbox().begin(), pair_.Remote().Inbox().end());
    // The remote end keeps nothing: its events are not this test's.
    const_cast<std::deque<Bytes>&>(pair_.Remote().Inbox()).clear();
    return sent;
  }

  CCountry* england_ = nullptr;
  // Its remote end stands for the peer; Run and the later tests read what arrived there.
  CLoopbackPair pair_;
};

// Checks the head, then the listed words, then the round trip. An ASSERT here leaves only this
// function, so the caller still goes on to the row's next packet.
void CheckPacket(const Bytes& message, const Expected& want) {
  // A message that is too short must stop here, because the loads below read the header and the
  // event head at fixed offsets.
  ASSERT_GE(message.size(), kPacketHeaderSize + kEventHeadSize);
  const u8* body = message.data() + kPacketHeaderSize;
  EXPECT_EQ(LoadU32(body, 0), want.type);
  // The first 16 bits of the packet header hold the event size plus 2: a facility request of 60
  // bytes states 62.
  EXPECT_EQ(LoadU16(message.data(), 0), want.size + 2);
  // The receiver's kind is read as 16 bits at +12 and its id as 32 bits at +16. In payloads, IdAt
  // compares the kind as a whole 32-bit word.
  EXPECT_EQ(LoadU16(body, 12), want.receiver.kind);
  EXPECT_EQ(LoadU32(body, 16), want.receiver.id);
  for (const Field& field : want.fields) {
    // The four bytes of a field must lie within the event: in one of 60 bytes, +56 is the last
    // offset a row may name.
    ASSERT_LE(field.offset + 4, want.size);
    EXPECT_EQ(LoadU32(body, field.offset), field.value) << "at +" << field.offset;
  }
  // The peer builds the same bytes and the same secondary address.
  std::unique_ptr<CPacketEvent> packet = CPacketEvent::CopyFromMessage(message);
  ASSERT_TRUE(packet);
  // Takes the receiving side's path, from message to packet event to typed event, so a type that
  // cannot be rebuilt fails here even if its bytes were sent correctly.
  std::unique_ptr<CQZEvent> rebuilt = CreateEventFromPacket(*packet);
  ASSERT_TRUE(rebuilt);
  // The sizes must agree before the memcmp below, which reads want.size bytes from the rebuilt
  // body.
  ASSERT_EQ(rebuilt->GetSize(), want.size);
  EXPECT_EQ(std::memcmp(rebuilt->GetBodyBytes(), body, want.size), 0);
  EXPECT_EQ(rebuilt->GetSender(), want.sender);
}

constexpr CObjectId kEconomy{2, 6};
constexpr CObjectId kDiplomacy{2, 9};
// An id of all ones in place of a single manager's number. The split, merge and cancel rows expect
// it as receiver.
constexpr CObjectId kAllManagers{2, 0xFFFFFFFFu};
// Kind 3 addresses a country, with the country's number as its id.
constexpr CObjectId kEngland{3, 1};
constexpr CObjectId kOther{3, 6};
// These ids lie below 100, where each row starts the id space, so they cannot be mistaken for an
// id that a request takes, which is 101 or more.
constexpr CObjectId kUnit{4712, 55};
constexpr CObjectId kUnitB{4712, 56};
constexpr CObjectId kUnitC{4712, 57};
constexpr CObjectId kAlliance{4712, 9};
// The first id the request takes: the id space starts at {4712, 100}.
constexpr u32 kFirstNewId = 101;

// An id fills two payload words, the kind first: IdAt(20, kUnit) gives 4712 at +20 and 55 at +24.
std::vector<Field> IdAt(u32 offset, const CObjectId& id) { return {{offset, id.kind}, {offset + 4, id.id}}; }
// Takes the first list by value and appends the second. The order does not matter to CheckPacket,
// which looks up each field by its own offset.
std::vector<Field> Join(std::vector<Field> a, const std::vector<Field>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The rows run in order on one England, so a row that changes her state must put it back or leave
// something the later rows can bear.
TEST_F(CountryRequests, EveryRequestTravelsAsItsTableSays) {
  ASSERT_TRUE(loaded_);
  u32 p = 0, next = 0;
  // The first province gets England's city and serves the rows that need her own; the second stays
  // without one, for the army that must be refused there.
  ASSERT_TRUE(FindCoastalPair(p, next));
  PlaceCity(p, england_, 20000.0f);
  // Level 4 allows facility 1 in this province, while level 3 does not, as the second row shows.
  england_->technology->SetLevel(kInfraTech, 4);
  england_->technology->SetLevel(kTradeTech, 2);
  england_->treasury = 5000.0f;
  // Rows expect dates stamped with today or counted from it. OfferLoan takes a length, so (0, 0,
  // 2) arrives as 1602, while AcceptLoanOffer is handed the finished date 1602.
  const CGameDate today(0, 0, 1600);
  // England and country 6 attack country 7.
  CWar war;
  // The peace rows name the war by this id; 999 is used for a war that does not exist. The war is
  // a local of the test, so it lives through the whole run of the rows.
  war.SetId({4712, 300});
  // The true pass makes the attackers, countries 1 and 6, and the false pass the defender, 7. The
  // sides differ in size on purpose: two members allow a separate peace, a single one does not.
  for (bool attacker : {true, false}) {
    auto side = std::make_unique<CAlliance>();
    side->type = alliance_type::kWarSide;
    side->members = attacker ? std::vector<u32>{1, 6} : std::vector<u32>{7};
    war.SetSide(attacker, std::move(side));
  }
  // Builds a fresh offer for each call. The rows pass it as a dereferenced temporary, so the offer
  // is gone as soon as the request's statement ends, and the request may not keep a reference to
  // it.
  const auto proposal = [](u32 count, u8 demanding, f32 cash, i32 value, CObjectId warId) {
    auto offer = std::make_shared<CPeaceOffer>();
    offer->war = warId;
    offer->to = 7;
    offer->provinceCount = count;
    // Three provinces and owners are filled in whatever the count, which shows that the words
    // beyond the count go out as 0. With a count of 2, +60 and +64 hold 201 and 202 but +68 holds
    // 0, and owner 6 does not appear at +80.
    offer->provinces = {201, 202, 203};
    offer->newOwners = {1, 1, 6};
    offer->demanding = demanding;
    offer->cash = cash;
    offer->value = value;
    // Both sides ask for a separate peace, yet only England's wish is kept: the low half of the
    // word at +92 is 1 in both sent offers. The upper half says whether the offer is better, 1 for
    // the first and 0 for the demanding one.
    offer->separateFrom = 1;
    offer->separateTo = 1;
    return offer;
  };
  // These three checks hold the facility row's preconditions apart from the row itself, so a wrong
  // world setup fails here and not as a missing packet.
  ASSERT_TRUE(england_->CanStartConstruction(p));
  // The sum in brackets is 875, and 875 × 0.02 = 17.5 is cut to 17 before the multiplication by
  // 50. Rounding it up would give 900.
  ASSERT_DOUBLE_EQ(england_->GetFacilityCost(p, 1), 850.0);
  ASSERT_TRUE(england_->CanBuildFacility(p, 1));
  // Some words pack several values, lowest byte first. The eight tolerances go as signed bytes:
  // 0x807FFE02 holds 2, -2, 127 and -128, and 0x00000100 holds 0, 1, 0 and 0, as 0.5 and -0.5 are
  // cut to 0. A fleet's first two counts, 2 and 3, share the word at +60 as 16-bit halves.
  const std::vector<Row> rows = {
      // 850 = 50 × trunc((17 × 25 + 50 + 400) × 0.02) for England in 1600 with
      // no ruler (ADM 3) and no manufactory: A = 4 + 1, n = 0.
      {"facility", false, [](CCountry& c, u32 q) { c.RequestBuildFacility(q, 1); },
       {{CQZEVT_REQ_BUILD_FACILITY, 60, kEconomy,
         Join({{20, p}, {24, Bits(850.0f)}, {32, DateWord(CGameDate(0, 0, 1602))}, {36, 0}, {40, 0}, {44, 1},
               {48, 4712}, {52, kFirstNewId}, {56, 1}},
              {})}}},
      {"facility refused without the technology", false,
       [](CCountry& c, u32 q) {
         // One level too low, so the request must refuse by itself and send nothing. The level
         // goes back to 4 below because the later rows share this country.
         c.technology->SetLevel(kInfraTech, 3);
         c.RequestBuildFacility(q, 1);
         c.technology->SetLevel(kInfraTech, 4);
       },
       {}},
      {"stability investment", false, [](CCountry& c, u32) { c.BoostStability(); },
       {{CQZEVT_REQ_BOOST_INVESTMENT, 32, kEconomy, {{20, Bits(200.0f)}, {24, 2}, {28, 1}}}}},
      {"naval investment", false, [](CCountry& c, u32) { c.BoostNavalTech(); },
       {{CQZEVT_REQ_BOOST_INVESTMENT, 32, kEconomy, {{20, Bits(200.0f)}, {24, 4}, {28, 1}}}}},
      {"the host's own investment stays home", true, [](CCountry& c, u32) { c.BoostStability(); }, {}},
      // Interest: 10 - 0 + 0 - 0 = 10, England -3: 7.
      {"bank loan", false,
       [](CCountry& c, u32) {
         // With an empty treasury its part of the interest is 0, as in the sum above. The 5,000
         // are put back afterwards for the rows that follow.
         c.treasury = 0.0f;
         c.RequestLoan();
         c.treasury = 5000.0f;
       },
       {{CQZEVT_REQ_GETLOAN, 56, kEconomy,
         Join(IdAt(28, {3, 12}), {{36, Bits(200.0f)}, {40, 7}, {48, DateWord(CGameDate(0, 0, 1605))}, {52, 1}})}}},
      {"pay a loan of its own", false,
       [](CCountry& c, u32) {
         // The loan stays in England's list after this row. Each open loan adds 2 to the interest,
         // so placed before the bank loan row it would turn that row's 7 into 9.
         auto* loan = new CLoan(kEngland);
         // The request is given only an id, so the loan needs one before it can be found. The next
         // row asks for id 999, which no loan has.
         loan->IdHolder().SetId({4712, 77});
         loan->lender = {3, 12};
         loan->amount = 500;
         loan->interest = 9;
         loan->expiryDate = CGameDate(0, 0, 1603);
         c.loans.AddTail(loan);
         // The packet repeats the terms of the loan found in the list: its id at +20, its lender
         // at +28, and the amount as a float at +36.
         c.RequestPayLoan({4712, 77});
       },
       {{CQZEVT_REQ_PAYLOAN, 56, kEconomy,
         Join(Join(IdAt(20, {4712, 77}), IdAt(28, {3, 12})),
              {{36, Bits(500.0f)}, {40, 9}, {48, DateWord(CGameDate(0, 0, 1603))}, {52, 1}})}}},
      {"an unknown loan sends nothing", false, [](CCountry& c, u32) { c.RequestCancelLoan({4712, 999}); }, {}},
      {"budget shares, the first two crossed", false,
       [](CCountry& c, u32) { c.RequestInvestmentChange(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f); },
       {{CQZEVT_REQUEST_INVESTMENT_CHANGE, 48, kEconomy,
         {{20, 1}, {24, Bits(0.2f)}, {28, Bits(0.1f)}, {32, Bits(0.3f)}, {44, Bits(0.6f)}}}}},
      {"shares that are not numbers are not sent", false,
       [](CCountry& c, u32) { c.RequestInvestmentChange(0.1f, NAN, 0.3f, 0.4f, 0.5f, 0.6f); }, {}},
      {"maintenance", false, [](CCountry& c, u32) { c.RequestSetMaintenance(0.5f, 0.75f); },
       {{CQZEVT_REQUEST_SET_MAINTENANCE, 32, kEconomy, {{20, 1}, {24, Bits(0.5f)}, {28, Bits(0.75f)}}}}},
      {"fortress", false, [](CCountry& c, u32 q) { c.RequestExpandFortress(q); },
       {{CQZEVT_REQ_START_EXPANDING_FORTRESS, 36, kEconomy, {{20, p}, {24, 4712}, {28, kFirstNewId}, {32, 1}}}}},
      {"improvement", false, [](CCountry& c, u32 q) { c.RequestBuildImprovement(q, 3); },
       {{CQZEVT_REQ_START_BUILD_IMPROVEMENT, 40, kEconomy,
         {{20, p}, {24, 3}, {28, 4712}, {32, kFirstNewId}, {36, 1}}}}},
      // 2.9 → 2, -2.9 → -2, 300 held to 127, -300 to -128.
      {"tolerance", false,
       [](CCountry& c, u32) { c.RequestChangeTolerance({2.9f, -2.9f, 300.0f, -300.0f, 0.0f, 1.0f, 0.5f, -0.5f}); },
       {{CQZEVT_REQ_CHANGE_TOLERANCE, 32, kEconomy, {{20, 1}, {24, 0x807FFE02u}, {28, 0x00000100u}}}}},
      {"religion", false, [](CCountry& c, u32) { c.RequestChangeReligion(5); },
       {{CQZEVT_REQ_CHANGE_RELIGION, 28, kEconomy, {{20, 1}, {24, 5}}}}},
      {"offer annexation", false, [](CCountry& c, u32) { c.RequestOfferAnnexation(7); },
       {{CQZEVT_REQ_OFFER_ANNEXATION, 28, kDiplomacy, {{20, 1}, {24, 7}}, kEngland}}},
      {"accept annexation", false, [](CCountry& c, u32) { c.AcceptAnnexation(7); },
       {{CQZEVT_REQ_SET_ANNEXATION, 28, kDiplomacy, {{20, 7}, {24, 1}}, {3, 7}}}},
      {"invite to an alliance", false, [](CCountry& c, u32) { c.RequestInviteAlliance(kAlliance, 6); },
       {{CQZEVT_REQ_INVITE_ALLIANCE, 36, kDiplomacy, Join({{20, 6}, {32, 1}}, IdAt(24, kAlliance)), kEngland}}},
      {"allow a join", false, [](CCountry& c, u32) { c.AllowAllianceJoin(kAlliance, 6); },
       {{CQZEVT_REQ_JOIN_ALLIANCE, 36, kDiplomacy, {{20, 1}, {32, 6}}, kOther}}},
      {"leave an alliance", false, [](CCountry& c, u32) { c.RequestLeaveAlliance(kAlliance); },
       {{CQZEVT_REQ_LEAVE_ALLIANCE, 36, kDiplomacy, {{20, 0}, {32, 1}}, kEngland}}},
      {"honour a call", false, [](CCountry& c, u32) { c.HonorAlliance(kUnit, kUnitB, kUnitC, 6, 7); },
       {{CQZEVT_REQ_HONOR_ALLIANCE, 56, kDiplomacy,
         Join(Join(IdAt(24, kUnit), IdAt(32, kUnitB)), Join(IdAt(40, kUnitC), {{20, 1}, {48, 6}, {52, 7}}))}}},
      {"set up a war", false, [](CCountry& c, u32) { c.RequestSetupWar(6); },
       {{CQZEVT_REQ_SETUP_WAR, 52, kDiplomacy, {{20, 0}, {28, 0}, {36, 0}, {44, 1}, {48, 6}}, kEngland}}},
      {"accept peace", false, [](CCountry& c, u32) { c.RequestAcceptPeace(6, kAlliance); },
       {{CQZEVT_REQ_ACCEPT_PEACE, 36, kDiplomacy, Join({{20, 6}, {32, 1}}, IdAt(24, kAlliance)), kEngland}}},
      // Not demanding, value 5: better. England's side has two members, the
      // other one: a separate peace only from England's side.
      {"peace offer", false,
       [&](CCountry& c, u32) { c.RequestCreatePeaceOffer(*proposal(0, 0, 100.0f, 5, {4712, 300})); },
       {{CQZEVT_REQ_CREATE_PEACE_OFFER, 100, kDiplomacy,
         {{20, 1}, {24, 4712}, {28, kFirstNewId}, {32, 4712}, {36, 300}, {40, 1}, {44, 7}, {48, 0}, {52, 0},
          {60, 0}, {84, Bits(100.0f)}, {88, 5}, {92, 0x00010001u}, {96, 0}}}}},
      // Demanding 2 provinces and 500: D = trunc(4 + 2) = 6, not below 5.
      {"a demanding peace offer", false,
       [&](CCountry& c, u32) { c.RequestCreatePeaceOffer(*proposal(2, 1, 500.0f, 5, {4712, 300})); },
       {{CQZEVT_REQ_CREATE_PEACE_OFFER, 100, kDiplomacy,
         {{48, 1}, {52, 2}, {60, 201}, {64, 202}, {68, 0}, {72, 1}, {76, 1}, {80, 0}, {92, 0x00000001u}}}}},
      {"a peace offer of four provinces is not sent", false,
       [&](CCountry& c, u32) { c.RequestCreatePeaceOffer(*proposal(4, 0, 0.0f, 5, {4712, 300})); }, {}},
      {"a peace offer for a war that is gone is not sent", false,
       [&](CCountry& c, u32) { c.RequestCreatePeaceOffer(*proposal(0, 0, 0.0f, 5, {4712, 999})); }, {}},
      {"joining a war that is gone sends nothing", false, [](CCountry& c, u32) { c.MergeWar({4712, 999}, 6); },
       {}},
      {"a call to arms without an alliance sends nothing", false,
       [](CCountry& c, u32) { EXPECT_EQ(c.CallAllies(7, kUnitB, kUnitC), 0); }, {}},
      {"refuse trade", false, [](CCountry& c, u32) { c.RequestRefuseTrade(6); },
       {{CQZEVT_REQ_REFUSETRADE, 28, kDiplomacy, {{20, 1}, {24, 6}}}}},
      {"a relation bought", false, [](CCountry& c, u32) { c.RequestRelation(25, 6); },
       {{CQZEVT_REQ_RELATION, 40, kDiplomacy, {{20, 0}, {24, Bits(250.0f)}, {28, 25}, {32, 1}, {36, 6}}}}},
      {"a relation action without a price", false, [](CCountry& c, u32) { c.RequestRelation(30, 6); },
       {{CQZEVT_REQ_RELATION, 40, kDiplomacy, {{24, 0}, {28, 30}}}}},
      {"split", false, [](CCountry& c, u32) { c.RequestSplitArmy(kUnit); },
       {{CQZEVT_REQUEST_SPLIT_ARMY, 28, kAllManagers, IdAt(20, kUnit)}}},
      {"cancel a construction", false, [](CCountry& c, u32) { c.RequestCancelConstruction(kUnitB); },
       {{CQZEVT_REQUEST_CANCEL_CONSTRUCTION, 28, kAllManagers, IdAt(20, kUnitB)}}},
      {"native attack", false, [](CCountry& c, u32 q) { c.RequestNativeAttack(q); },
       {{CQZEVT_REQUEST_NATIVE_ATTACK, 24, {2, 8}, {{20, p}}}}},
      {"merge three", false,
       [](CCountry&, u32) {
         // The first unit is paired with each of the others, so three units give two packets, 55
         // with 56 and 55 with 57. The units' own order decides which one takes in the rest.
         const std::array<CObjectId, 3> units{kUnit, kUnitB, kUnitC};
         RequestMergeUnits(units);
       },
       {{CQZEVT_REQUEST_MERGE, 36, kAllManagers, Join(IdAt(20, kUnit), IdAt(28, kUnitB))},
        {CQZEVT_REQUEST_MERGE, 36, kAllManagers, Join(IdAt(20, kUnit), IdAt(28, kUnitC))}}},
      {"merge one", false,
       [](CCountry&, u32) {
         // A single unit has no partner, so the same pairing yields no packet.
         const std::array<CObjectId, 1> units{kUnit};
         RequestMergeUnits(units);
       },
       {}},
      {"exceptional taxes", false, [](CCountry& c, u32) { c.RequestExceptionalTaxes(); },
       {{CQZEVT_EXCEPTIONAL_TAXES, 20, kEngland, {}}}},
      // A client sends the offer; the host's run of it takes the money.
      {"offer a loan", false, [](CCountry& c, u32) { c.OfferLoan(6, 300, 8, CGameDate(0, 0, 2)); },
       {{CQZEVT_OFFERLOAN, 56, kOther,
         Join(IdAt(28, kEngland), {{36, Bits(300.0f)}, {40, 8}, {48, DateWord(CGameDate(0, 0, 1602))}, {52, 6}})}}},
      {"the host's loan offer takes the money too", true,
       [](CCountry& c, u32) { c.OfferLoan(6, 300, 8, CGameDate(0, 0, 2)); },
       {{CQZEVT_OFFERLOAN, 56, kOther, {{52, 6}}},
        {CQZEVT_LOSEMONEY, 28, kEngland, {{20, Bits(300.0f)}, {24, 12}}}}},
      {"accept a loan offer", false,
       [](CCountry& c, u32) { c.AcceptLoanOffer(kOther, 300, 8, CGameDate(0, 0, 1602)); },
       {{CQZEVT_REQ_GETLOAN, 56, kEconomy, Join(IdAt(28, kOther), {{36, Bits(300.0f)}, {40, 8}, {52, 1}})},
        {CQZEVT_ACCEPTLOANMSG, 28, kOther, {{20, 1}, {24, 1}}}}},
      {"decline a loan offer", false, [](CCountry& c, u32) { c.DeclineLoanOffer(kOther, 300); },
       {{CQZEVT_DECLINELOANMSG, 28, kOther, {{20, 1}, {24, 1}}}}},
      {"gift", false, [](CCountry& c, u32) { c.SendGift(6, 150); },
       {{CQZEVT_SENDGIFT, 28, kOther, {{20, Bits(150.0f)}, {24, 1}}}}},
      {"a gift below zero is not sent", false, [](CCountry& c, u32) { c.SendGift(6, -150); }, {}},
      {"a new alliance, then the partner's invitation", false, [](CCountry& c, u32) { c.CreateAlliance(4, 6); },
       {{CQZEVT_CREATE_ALLIANCE, 52, kEngland,
         {{24, 4712}, {28, kFirstNewId}, {32, 1}, {44, DateWord(today)}, {48, 4}}},
        {CQZEVT_REQ_INVITE_ALLIANCE, 36, kDiplomacy, {{20, 6}, {24, 4712}, {28, kFirstNewId}, {32, 1}}, kEngland}}},
      {"war pact", false, [](CCountry& c, u32) { c.InviteToWarPact(kAlliance, 6); },
       {{CQZEVT_INVITE_TO_WARPACT, 36, kOther, Join(IdAt(24, kAlliance), {{32, 1}}), kEngland}}},
      {"ask to share exploration", false, [](CCountry& c, u32) { c.AskShareExploration(6); },
       {{CQZEVT_ASK_SHARE_EXPLORATION, 28, kOther, {{20, 1}, {24, 1}}}}},
      {"army", false, [](CCountry& c, u32 q) { c.BuildArmy(kUnit, q, 3000, 1000, 10, kUnitC); },
       {{CQZEVT_BUILD_ARMY, 88, kEngland,
         Join(Join(IdAt(36, kUnitC), IdAt(52, kUnit)),
              {{20, p}, {28, 0}, {32, 0}, {48, DateWord(today)}, {60, 3000}, {64, 1000}, {68, 10}, {72, 4712},
               {76, kFirstNewId}, {80, 0}, {84, 0}})}}},
      {"no army in a province of another", false,
       [next](CCountry& c, u32) { c.BuildArmy(kUnit, next, 3000, 0, 0, kNullId); }, {}},
      {"fleet", false, [](CCountry& c, u32 q) { c.BuildFleet(kUnit, q, 2, 3, 4, kNullId); },
       {{CQZEVT_BUILD_FLEET, 84, kEngland,
         Join(IdAt(52, kUnit), {{20, p}, {48, DateWord(today)}, {60, 2 | (3u << 16)}, {64, 4}, {68, 0}, {76, 4712},
                                {80, kFirstNewId}})}}},
      {"grants come from the host alone", false, [](CCountry& c, u32) { c.GrantColonists(2); }, {}},
      {"two colonists granted", true, [](CCountry& c, u32) { c.GrantColonists(2); },
       {{CQZEVT_GET_COLONIST, 20, kEngland, {}}, {CQZEVT_GET_COLONIST, 20, kEngland, {}}}},
      {"no colonists granted", true, [](CCountry& c, u32) { c.GrantColonists(0); }, {}},
      {"merchants too come from the host alone", false, [](CCountry& c, u32) { c.GrantMerchants(2); }, {}},
      {"two merchants granted", true, [](CCountry& c, u32) { c.GrantMerchants(2); },
       {{CQZEVT_GET_MERCHANT, 20, kEngland, {}}, {CQZEVT_GET_MERCHANT, 20, kEngland, {}}}},
      // Only the besieging unit asks; today lies at +36, after the date
      // field's empty word.
      {"an assault asked by the besieging unit alone", false,
       [](CCountry& c, u32) {
         // Answers for the siege lookup: only unit 56 besieges, in siege {4712, 9} of kind 4. Unit
         // 55 comes first in the list and must be passed over without ending the search.
         GetCountryHooks().besiegedSiege = [](const CObjectId& unit, u32& kind, CObjectId& siege) {
           if (unit != kUnitB) return false;
           kind = 4;
           siege = kAlliance;
           return true;
         };
         const std::array<CObjectId, 2> units{kUnit, kUnitB};
         c.OrderAssault(units);
         // The country hooks are global too, so the fake is removed before the next row runs.
         GetCountryHooks().besiegedSiege = nullptr;
       },
       {{CQZEVT_SIEGE_ASSAULT, 40, {2, 2},
         Join(IdAt(24, kAlliance), {{20, 4}, {32, 0}, {36, DateWord(today)}})}}},
      {"a diplomat used", true,
       [](CCountry& c, u32) {
         // The event is handed over with its ownership and goes out last, after the diplomat's use
         // and the new send date for country 6. That date is one month after today, 1 February
         // 1600.
         auto event = std::make_unique<CPlainEvent>(CQZEVT_EXCEPTIONAL_TAXES, kOther);
         c.UseDiplomat(std::move(event), 6);
       },
       {{CQZEVT_USE_DIPLOMAT, 20, kEngland, {}},
        {CQZEVT_SET_SEND_DATE, 32, kEngland, {{20, 6}, {28, DateWord(CGameDate(0, 1, 1600))}}},
        {CQZEVT_EXCEPTIONAL_TAXES, 20, kOther, {}}}},
      {"a casus belli stays on this machine", true,
       [](CCountry& c, u32) { c.GiveCasusBelli({6, 7}, 1); }, {}},
  };
  for (const Row& row : rows) {
    // Adds the row's name to a failure message, since a failure inside CheckPacket would otherwise
    // not tell which request it belongs to.
    SCOPED_TRACE(row.name);
    // Restarted for each row, so that the first id taken is 101 whatever the earlier rows used up.
    InitIdSpace(CObjectId(IdKind::kRunTimeBase, 100));
    const std::vector<Bytes> sent = Run(row, p);
    // The counts must agree before the loop indexes both lists. A mismatch ends the test, so the
    // rows after it do not run.
    ASSERT_EQ(sent.size(), row.packets.size());
    for (std::size_t i = 0; i < sent.size(); ++i) CheckPacket(sent[i], row.packets[i]);
  }
}

TEST_F(CountryRequests, LoanInterestWorkedByHand) {
  ASSERT_TRUE(loaded_);
  CCountry* country = CreateCountry(4);
  // Stability 1 takes 1 off the base of 10, the cancelled and the extended loan add 3 each, and
  // the treasury of 2,000 takes 2 off.
  country->SetStability(1);
  country->cancelledLoans = 1;
  country->extendedLoans = 1;
  country->treasury = 2000.0f;
  // Two open loans, each worth 2 points. The list takes the raw pointers, and the test does not
  // delete them.
  for (u32 i = 0; i < 2; ++i) {
    auto* loan = new CLoan(CountryId(4));
    loan->lender = {3, 12};
    country->loans.AddTail(loan);
  }
  // 10 - 1 + 3 - 2 = 10; + 3 = 13; + 2 × 2 = 17; country 4: 14.
  EXPECT_EQ(country->GetLoanInterest(), 14u);
  // The halving comes last, on the finished rate: 14 becomes 7.
  country->stock = 1;
  EXPECT_EQ(country->GetLoanInterest(), 7u);
  // Never below 5 before the stock exchange halves it: 2 percent is possible.
  country->treasury = 100000.0f;
  // The treasury pushes the rate far below the floor of 5, and half of 5 is cut to 2. Were the
  // floor applied after the halving, the result would be 5.
  EXPECT_EQ(country->GetLoanInterest(), 2u);
  // A treasury beyond what the rate can follow holds it at a million:
  // rich, the floor 5 halved; in debt, 1,000,000 - 3 halved.
  const struct {
    f32 treasury;
    u32 interest;
  } cases[] = {{1.0e30f, 2u}, {std::numeric_limits<f32>::infinity(), 2u}, {-1.0e30f, 499998u}};
  // Converting such a float straight to an integer is undefined in C++, so the limit has to act
  // before the conversion. For the debt, 999,997 halved is 499,998.5, cut to 499,998.
  for (const auto& c : cases) {
    country->treasury = c.treasury;
    EXPECT_EQ(country->GetLoanInterest(), c.interest) << c.treasury;
  }
}

// The merchant's chance: 5 × (10 × (trunc(efficiency) + 1) + trunc(stability))
// + 3 × ADM, held to 1..99.
TEST_F(CountryRequests, MerchantChanceWorkedByHand) {
  ASSERT_TRUE(loaded_);
  // The chance reads ADM from the ruler, so England needs one whose value the test can set.
  england_->monarch = std::make_unique<CGeneratedMonarch>();
  // Each of these manufactories adds 0.01 to the efficiency. The 1.4 that results is cut to 1, so
  // the chance counts 10 × 2 + 2 = 22 before the factor 5, and 128 is held to 99.
  england_->manufactoryCounts[4] = 130;  // 0.10 of the first trade level + 1.30
  ASSERT_NEAR(england_->GetTradeEfficiency(), 1.4, 1e-6);
  england_->SetStability(2);
  england_->monarch->adm = 6;
  EXPECT_EQ(england_->GetMerchantChance(), 99);  // 5 × 22 + 18 = 128
  // Now 0.40 + 0.10 = 0.5 is cut to 0, leaving 10 × 1 - 3 = 7. The result, 41, lies inside the
  // limits, so it tests the formula where the first case tests the upper limit.
  england_->manufactoryCounts[4] = 40;
  ASSERT_NEAR(england_->GetTradeEfficiency(), 0.5, 1e-6);
  england_->SetStability(-3);
  england_->monarch->adm = 2;
  EXPECT_EQ(england_->GetMerchantChance(), 41);  // 5 × 7 + 6
}

// Fakes of the military's unit facts for the disband rule.
struct DisbandFakes {
  // The fakes' state is static because the hook lambdas capture nothing; a test changes it between
  // calls without installing the hooks again.
  static inline bool historical = false;
  // Sizes by arm. The test below fills slots 0 and 1 for a fleet and slots 3 and 5 for an army.
  static inline std::array<f32, 6> arms{};
  static inline std::vector<f32> losses;
  static void Install() {
    CountryHooks& hooks = GetCountryHooks();
    // Reports the unit as England's own under the id kUnit. The date and the last value are left
    // as the caller set them.
    hooks.unitRevoltFacts = [](const CNamedObject*, u32& owner, CObjectId& id, CGameDate&, bool& army, f32&) {
      owner = 1;
      id = kUnit;
      // Any land arm makes the unit an army. This picks the rule for what stays behind: 1,000 men
      // for an army, one ship for a fleet.
      army = arms[kInfantry] + arms[kCavalry] + arms[kArtillery] > 0.0f;
      return true;
    };
    hooks.unitArmSizes = [](const CNamedObject*, std::array<f32, 6>& sizes) { sizes = arms; };
    hooks.ledByHistoricalLeader = [](const CNamedObject*) { return historical; };
    // Records each loss instead of applying it, so the arms stay as the test set them from one
    // request to the next.
    hooks.postUnitLosses = [](const CNamedObject*, f32 men, u8 cause) {
      EXPECT_EQ(cause, kLossDisband);
      losses.push_back(men);
    };
  }
  // Takes the hooks away and empties the losses, but leaves the leader flag and the arms, so a
  // test must set these before it relies on them.
  static void Remove() {
    CountryHooks& hooks = GetCountryHooks();
    hooks.unitRevoltFacts = nullptr;
    hooks.unitArmSizes = nullptr;
    hooks.ledByHistoricalLeader = nullptr;
    hooks.postUnitLosses = nullptr;
    losses.clear();
  }
};

TEST_F(CountryRequests, AHistoricalLeadersArmyIsCutDownNotDisbanded) {
  ASSERT_TRUE(loaded_);
  DisbandFakes::Install();
  CNamedObject unit("army");
  DisbandFakes::historical = true;
  DisbandFakes::arms = {0, 0, 0, 1000.0f, 0, 0};
  // The check below for an empty scheduler means something only if nothing was queued beforehand.
  GetScheduler().Clear();
  england_->RequestDisbandUnit(unit);  // 1,000 - 1,000: nothing lost, nothing sent
  EXPECT_TRUE(DisbandFakes::losses.empty());
  EXPECT_EQ(GetScheduler().Peek(), nullptr);
  // The 2,499.5 men count as 2,500, and the 1.0 in the last slot counts as 1,000.
  DisbandFakes::arms = {0, 0, 0, 2499.5f, 0, 1.0f};
  england_->RequestDisbandUnit(unit);  // 2,500 + 1,000 - 1,000
  EXPECT_EQ(DisbandFakes::losses, std::vector<f32>{2500.0f});
  DisbandFakes::losses.clear();
  // The half ship counts as a whole one, hence 2 + 1.
  DisbandFakes::arms = {2.0f, 0.5f, 0, 0, 0, 0};  // a fleet keeps one ship: 2 + 1 - 1
  england_->RequestDisbandUnit(unit);
  EXPECT_EQ(DisbandFakes::losses, std::vector<f32>{2.0f});
  // Without such a leader the same fleet is not cut down: the request is queued as an event for
  // disbanding it.
  DisbandFakes::historical = false;
  england_->RequestDisbandUnit(unit);
  ASSERT_NE(GetScheduler().Peek(), nullptr);
  EXPECT_EQ(GetScheduler().Peek()->GetType(), CQZEVT_REQUEST_DISBAND_UNIT);
  DisbandFakes::Remove();
}

class ColonistRolls : public CountryRequests {
 protected:
  // An unsettled coastal province of chance 1 among natives of tolerance
  // 10, England's capital (a journey of 0 days: two months).
  u32 Hopeless() {
    u32 target = 0, next = 0;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
    // compile in a function that returns one.
    EXPECT_TRUE(FindCoastalPair(target, next));
    CProvince& p = Use(target);
    p.Discover(1);
    p.wilderness = 25;
    p.natives = 500;
    p.tolerance = 10;
    england_->capital = static_cast<i32>(target);
    // Two colonists allow one to be sent and leave one over; SettlersLeave later sets the number
    // to 0 to have a journey refused.
    england_->colonists = 2.0f;
    england_->treasury = 5000.0f;
    // Pins the threshold for the host's first roll. The seeded 41 is a failure only because the
    // chance is this low.
    EXPECT_EQ(england_->GetColonisationChance(target), 1);
    return target;
  }
};

// The host's own stream, seeded 1, draws 41, 18467, 6334: 41 > 1 fails, 67 < 100 brings the natives,
// 6334 mod 4 = 2: they strike 60 + 2 + 2 days on, 5 March 1600.
TEST_F(ColonistRolls, AFailedRollWhoseSecondRollHitsPostsTheNativeAttackFirst) {
  ASSERT_TRUE(loaded_);
  const u32 target = Hopeless();
  static bool host = true;
  GetRouterHooks().isHost = [] { return host; };
  // The seed fixes the three draws worked out above, so it must be set right before the journey:
  // any other draw in between would shift them.
  LocalRand().Seed(1);
  england_->SendColonist(target);
  // The host handles the journey at once: its failure and the end of its
  // construction are due on the arrival day, 1 March, besides the attack.
  ASSERT_EQ(GetScheduler().HeapCount(), 3u);
  const CQZEvent* attack = nullptr;
  u32 failures = 0;
  // Searches the heap by type, so the test does not depend on the order in which it holds the
  // three events.
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    if (event.GetType() == CQZEVT_REQUEST_NATIVE_ATTACK) attack = &event;
    // The due date is part of the condition, so a failure set for the wrong day shows up as a
    // count of 0.
    if (event.GetType() == CQZEVT_COLONISATION_FAILED && event.GetBody()->due == CGameDate(0, 2, 1600)) ++failures;
  });
  EXPECT_EQ(failures, 1u);
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->GetType(), CQZEVT_REQUEST_NATIVE_ATTACK);
  // The arrival on 1 March lies 60 days on, and four more days make 5 March, written (4, 2, 1600)
  // as both numbers count from 0.
  EXPECT_EQ(attack->GetBody()->due, CGameDate(4, 2, 1600));
  EXPECT_EQ(LoadU32(attack->GetBodyBytes(), 20), target);
  GetScheduler().SendOutgoingPackets();
  // Only the journey itself goes to the peer; the three events on the host's heap add no packet.
  ASSERT_EQ(pair_.Remote().Inbox().size(), 1u);
  const u8* body = pair_.Remote().Inbox().front().data() + kPacketHeaderSize;
  EXPECT_EQ(LoadU32(body, 0), CQZEVT_SEND_COLONIST);
  EXPECT_EQ(body[48], 0);  // the outcome: fails
  EXPECT_EQ(LoadU32(body, 32), DateWord(CGameDate(0, 2, 1600)));
}

TEST_F(ColonistRolls, AClientLeavesTheRollsToTheHost) {
  ASSERT_TRUE(loaded_);
  const u32 target = Hopeless();
  GetRouterHooks().isHost = [] { return false; };
  // The simulation's stream starts from a known state, so that a single draw would show in the
  // check after the journey.
  SRand(1);
  england_->SendColonist(target);
  EXPECT_EQ(SimRand().State(), 1u);
  EXPECT_EQ(GetScheduler().HeapCount(), 0u);
  GetScheduler().SendOutgoingPackets();
  ASSERT_EQ(pair_.Remote().Inbox().size(), 1u);
  // The client's packet carries 1 in the outcome byte, where the host's failed roll put 0,
  // although nothing has been rolled here.
  EXPECT_EQ(pair_.Remote().Inbox().front()[kPacketHeaderSize + 48], 1);
}


// A static behind a function, so the hook's lambda can reach it without a capture. It keeps its
// contents between tests, which is why SetUp clears it.
std::vector<i32>& HeardEffects() {
  static std::vector<i32> heard;
  return heard;
}

// Plays the part of a client whose sound hook writes each effect number into the list, so the
// tests can compare what was heard and in which order.
class SettlersLeave : public ColonistRolls {
 protected:
  void SetUp() override {
    ColonistRolls::SetUp();
    HeardEffects().clear();
    GetCountryHooks().playEffect = [](i32 effect) { HeardEffects().push_back(effect); };
    GetRouterHooks().isHost = [] { return false; };
  }
  void TearDown() override {
    // Removed because the hook is global and would go on recording in later tests.
    GetCountryHooks().playEffect = nullptr;
    ColonistRolls::TearDown();
  }
};

TEST_F(SettlersLeave, TheLocalPlayerHearsColonistsAndTradersLeave) {
  ASSERT_TRUE(loaded_);
  const u32 target = Hopeless();
  // Only a country under the local player's control is heard; England is not so by default, as the
  // next test shows.
  SetControllerType(1, kControllerLocalHuman);
  england_->SendColonist(target);
  EXPECT_EQ(HeardEffects(), std::vector<i32>{56});
  england_->technology->SetLevel(kTradeTech, 2);  // traders go from the second level
  england_->SendTrader(target);
  // The extra brackets keep the preprocessor from taking the comma inside the braces as a
  // separator between macro arguments.
  EXPECT_EQ(HeardEffects(), (std::vector<i32>{56, 56}));
}

TEST_F(SettlersLeave, NobodyElseHearsThemNorARefusedJourney) {
  ASSERT_TRUE(loaded_);
  const u32 target = Hopeless();
  england_->SendColonist(target);  // a computer's colonist
  EXPECT_TRUE(HeardEffects().empty());
  // From here on the player would hear a journey, so the silence that follows comes from the
  // refusal and not from the controller.
  SetControllerType(1, kControllerLocalHuman);
  england_->colonists = 0.0f;  // no colonist to send: refused
  england_->SendColonist(target);
  EXPECT_TRUE(HeardEffects().empty());
  // Without a sound system the journey still goes.
  GetCountryHooks().playEffect = nullptr;
  england_->colonists = 2.0f;
  england_->SendColonist(target);
  GetScheduler().SendOutgoingPackets();
  EXPECT_EQ(pair_.Remote().Inbox().size(), 2u);  // the computer's and this one
}

// A country that counts the construction notices its interface would take.
class NoticedCountry : public CCountry {
 public:
  void NotifyInterface() override { ++notices; }
  int notices = 0;
};

// Country 8 is the local player's and counts its interface notices. The harbour's sprite is owned
// by the fixture, while the province holds only a plain pointer to it.
class ScheduledWork : public CountryRequests {
 protected:
  void SetUp() override {
    CountryRequests::SetUp();
    // The controller and the factory hook must both be set before the country is created, since
    // that is when its class is chosen.
    SetControllerType(8, kControllerLocalHuman);
    GetCountryHooks().newLocalPlayer = []() -> CCountry* { return new NoticedCountry; };
    // Null if an ordinary country was made, so the tests check the pointer before using it.
    builder_ = dynamic_cast<NoticedCountry*>(CreateCountry(8));
  }
  void TearDown() override {
    GetCountryHooks().newLocalPlayer = nullptr;
    // The province outlives the fixture's sprite, so its pointer is cleared before port_ is
    // destroyed. A test that never called Harbour has no port to detach.
    if (port_) GetProvince(port_->provinceId).port = nullptr;
    CountryRequests::TearDown();
  }
  // A coastal province with a port symbol of its own.
  CProvince& Harbour() {
    u32 coastal = 0, next = 0;
    EXPECT_TRUE(FindCoastalPair(coastal, next));
    CProvince& p = Use(coastal);
    port_ = std::make_unique<CCityPortSprite>();
    // Besides describing the symbol, this number lets TearDown find the province again.
    port_->provinceId = coastal;
    p.port = port_.get();
    return p;
  }

  NoticedCountry* builder_ = nullptr;
  std::unique_ptr<CCityPortSprite> port_;
};

TEST_F(ScheduledWork, AFleetsWorkIsRecordedHidesThePortAndEndsLocallyOnItsDate) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(builder_, nullptr);
  CProvince& p = Harbour();
  const CObjectId id{4712, 900};
  const CGameDate end(14, 5, 1600);
  builder_->ScheduleConstructionEnd(7, p.provinceId, end, 1, 321, 654, id);

  CConstruction* work = nullptr;
  // The visitor hands out const references, hence the cast. With a single construction in the
  // list, the last one visited is the one sought.
  p.constructions.Each([&](const CConstruction& c) { work = const_cast<CConstruction*>(&c); });
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(work->GetKind(), 7);
  EXPECT_EQ(work->flags, 1u);
  EXPECT_EQ(work->sprite->GetX(), 321);
  EXPECT_EQ(work->sprite->GetY(), 654);
  EXPECT_EQ(work->endDate, end);
  EXPECT_EQ(work->province, p.provinceId);
  EXPECT_EQ(work->country, 8u);
  EXPECT_EQ(work->GetId(), id);
  // The id must lead back to the very object in the province's list, not to a copy.
  const CObjectIdHolder* holder = FindObjectById(id);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetOwner(), work);
  EXPECT_EQ(port_->visible, 0);
  EXPECT_EQ(builder_->notices, 1);

  // The expiry waits for the end date, addressed to the province, and never
  // leaves this machine.
  ASSERT_EQ(GetScheduler().HeapCount(), 1u);
  // The event is only looked at and stays in the heap, so the pointer remains usable until it is
  // handed to the province below.
  CQZEvent* expiry = GetScheduler().HeapTop();
  EXPECT_EQ(expiry->GetType(), CQZEVT_EXPIRE_CONSTRUCTION);
  EXPECT_EQ(expiry->GetBody()->receiver, ProvinceId(p.provinceId));
  EXPECT_EQ(expiry->toNetwork, 0);
  EXPECT_EQ(expiry->GetBody()->due, end);
  EXPECT_EQ(LoadU32(expiry->GetBodyBytes(), 20), 4712u);
  EXPECT_EQ(LoadU32(expiry->GetBodyBytes(), 24), 900u);
  EXPECT_EQ(LoadU32(expiry->GetBodyBytes(), 28), p.provinceId);
  GetScheduler().SendOutgoingPackets();
  EXPECT_TRUE(pair_.Remote().Inbox().empty());

  // When it comes the work goes and the port shows again.
  p.HandleEvent(*expiry);
  EXPECT_TRUE(p.constructions.IsEmpty());
  EXPECT_EQ(port_->visible, 1);
}

TEST_F(ScheduledWork, OtherWorkLeavesThePortAndNoWorkLiesOffTheMap) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(builder_, nullptr);
  CProvince& p = Harbour();
  // Kind 9 is recorded and gets its expiry like any other work but leaves the port showing. Kind
  // 13 below hides it, as kind 7 did in the test before.
  builder_->ScheduleConstructionEnd(9, p.provinceId, CGameDate(0, 3, 1600), 0, 0, 0, CObjectId{4712, 901});
  EXPECT_EQ(port_->visible, 1);
  EXPECT_FALSE(p.constructions.IsEmpty());
  builder_->ScheduleConstructionEnd(13, p.provinceId, CGameDate(0, 3, 1600), 1, 0, 0, CObjectId{4712, 902});
  EXPECT_EQ(port_->visible, 0);
  EXPECT_EQ(GetScheduler().HeapCount(), 2u);
  // Zero, 1473 and all ones count as off the map. The call must then return without a trace: no
  // expiry, no id registered and no notice, so the counts stay at the 2 from the valid works.
  for (u32 off : {0u, 1473u, 0xFFFFFFFFu}) {
    builder_->ScheduleConstructionEnd(6, off, CGameDate(0, 3, 1600), 1, 0, 0, CObjectId{4712, 903});
  }
  EXPECT_EQ(GetScheduler().HeapCount(), 2u);
  EXPECT_EQ(FindObjectById(CObjectId{4712, 903}), nullptr);
  EXPECT_EQ(builder_->notices, 2);
}

}  // namespace
}  // namespace qz::test

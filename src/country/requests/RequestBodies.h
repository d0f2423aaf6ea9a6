#pragma once
// The bodies of the country's requests and notices, one struct per body
// shape, laid out byte for byte as they cross the network. Each starts with
// the 20-byte event head; a date field is 8 bytes (a word that carries
// nothing, then the date), an id field 8 bytes (CObjectId). Posters build
// them as CPayloadEvent<Body>; receivers read them with BodyOf<Body>.
//
// The construction expiry is the settlements' (world/settlements/
// SettlementEvents.h), the loan body the ledger's (country/economy/Loan.h), the colonist and
// trader journey the engine core's (core/events/CoreEvents.h).
#include <cstddef>

#include "core/Types.h"
#include "core/events/Event.h"
#include "core/objects/ObjectId.h"
#include "core/time/GameDate.h"

namespace qz {

// A date as it lies in a body.
struct CBodyDate {
  u32 tag = 0;  // carries nothing
  CGameDate date;
};
static_assert(sizeof(CBodyDate) == 8 && offsetof(CBodyDate, date) == 4);

// One word: the province of a native attack, and other one-word bodies.
struct CSimpleBody {
  CEventBody head;
  u32 value = 0;
};
static_assert(sizeof(CSimpleBody) == 24 && offsetof(CSimpleBody, value) == 20);

// Two words: money moved (+20 f32, +24 category), the loan and exploration
// notices (+20 country, +24 u8 1), trade refusal, religion, annexation.
struct CTwoWordBody {
  CEventBody head;
  u32 first = 0;
  u32 second = 0;
};
static_assert(sizeof(CTwoWordBody) == 28 && offsetof(CTwoWordBody, first) == 20 &&
              offsetof(CTwoWordBody, second) == 24);

// Money moved: the amount, then the ledger category; also the gift (+24 the giver).
struct CMoneyBody {
  CEventBody head;
  f32 amount = 0;
  u32 category = 0;
};
static_assert(sizeof(CMoneyBody) == 28 && offsetof(CMoneyBody, amount) == 20 && offsetof(CMoneyBody, category) == 24);

// One amount alone: inflation and the research points of the production
// and trade efficiencies.
struct CAmountBody {
  CEventBody head;
  f32 amount = 0;
};
static_assert(sizeof(CAmountBody) == 24 && offsetof(CAmountBody, amount) == 20);

// A timed modifier for the country (_CQZEVT_CHANGE_MODIFIER_, from the host's
// game events): its kind, its months and its value.
struct CModifierChangeBody {
  CEventBody head;
  u8 kind = 0;
  u8 unused21 = 0;
  i16 months = 0;
  f32 value = 0;
};
static_assert(sizeof(CModifierChangeBody) == 28 && offsetof(CModifierChangeBody, kind) == 20 &&
              offsetof(CModifierChangeBody, months) == 22 && offsetof(CModifierChangeBody, value) == 24);

// One object id: the unit orders and the cancelled construction.
struct CObjectOrderBody {
  CEventBody head;
  CObjectId object;
};
static_assert(sizeof(CObjectOrderBody) == 28 && offsetof(CObjectOrderBody, object) == 20);

// An investment in a track: 200.0, the track, the country.
struct CBoostBody {
  CEventBody head;
  f32 amount = 0;
  u32 track = 0;
  u32 country = 0;
};
static_assert(sizeof(CBoostBody) == 32 && offsetof(CBoostBody, amount) == 20 && offsetof(CBoostBody, track) == 24 &&
              offsetof(CBoostBody, country) == 28);

struct CMaintenanceBody {
  CEventBody head;
  u32 country = 0;
  f32 army = 0;
  f32 navy = 0;
};
static_assert(sizeof(CMaintenanceBody) == 32 && offsetof(CMaintenanceBody, army) == 24 &&
              offsetof(CMaintenanceBody, navy) == 28);

struct CToleranceBody {
  CEventBody head;
  u32 country = 0;
  i8 values[8] = {};
};
static_assert(sizeof(CToleranceBody) == 32 && offsetof(CToleranceBody, values) == 24);

// The alliance requests and the war-pact invitation: +20 a country, +24 the
// alliance (or war pact), +32 a country (the secondary address).
struct CAllianceRequestBody {
  CEventBody head;
  u32 first = 0;
  CObjectId alliance;
  u32 country = 0;
};
static_assert(sizeof(CAllianceRequestBody) == 36 && offsetof(CAllianceRequestBody, alliance) == 24 &&
              offsetof(CAllianceRequestBody, country) == 32);

// A move order: the unit, its target, replace (1) or append (0).
struct CMoveOrderBody {
  CEventBody head;
  CObjectId unit;
  u16 province;
  u8 flag;
  u8 pad;
};
static_assert(sizeof(CMoveOrderBody) == 32 && offsetof(CMoveOrderBody, unit) == 20 &&
              offsetof(CMoveOrderBody, province) == 28 && offsetof(CMoveOrderBody, flag) == 30);

// A unit leaves its combat (29): the combat, the unit, its side.
struct CCombatRequestBody {
  CEventBody head;
  CObjectId combat;
  CObjectId unit;
  u8 attacker = 0;
  u8 pad[3] = {};
};
static_assert(sizeof(CCombatRequestBody) == 40 && offsetof(CCombatRequestBody, combat) == 20 &&
              offsetof(CCombatRequestBody, unit) == 28 && offsetof(CCombatRequestBody, attacker) == 36);

// An assault asked of a siege (33): the siege's kind, the siege, today as
// a date field (its value at +36).
struct CAssaultRequestBody {
  CEventBody head;
  u32 kind = 0;
  CObjectId combat;
  CBodyDate date;
};
static_assert(sizeof(CAssaultRequestBody) == 40 && offsetof(CAssaultRequestBody, kind) == 20 &&
              offsetof(CAssaultRequestBody, combat) == 24 && offsetof(CAssaultRequestBody, date) == 32);

// Two units: the one that stays, the one merged into it.
struct CMergeUnitsBody {
  CEventBody head;
  CObjectId kept;
  CObjectId merged;
};
static_assert(sizeof(CMergeUnitsBody) == 36 && offsetof(CMergeUnitsBody, kept) == 20 &&
              offsetof(CMergeUnitsBody, merged) == 28);

// A province order: the province, the new object's id, the country.
struct CProvinceRequestBody {
  CEventBody head;
  u32 province = 0;
  CObjectId object;
  u32 country = 0;
};
static_assert(sizeof(CProvinceRequestBody) == 36 && offsetof(CProvinceRequestBody, object) == 24 &&
              offsetof(CProvinceRequestBody, country) == 32);

// The peace answers: +20 the offering country, +24 the offer, +32 the answering one.
using CPeaceAnswerBody = CAllianceRequestBody;

struct CImprovementRequestBody {
  CEventBody head;
  u32 province = 0;
  u32 kind = 0;
  CObjectId object;
  u32 country = 0;
};
static_assert(sizeof(CImprovementRequestBody) == 40 && offsetof(CImprovementRequestBody, kind) == 24 &&
              offsetof(CImprovementRequestBody, object) == 28 && offsetof(CImprovementRequestBody, country) == 36);

struct CRelationBody {
  CEventBody head;
  u32 zero = 0;
  f32 price = 0;
  u32 kind = 0;
  u32 country = 0;
  u32 other = 0;
};
static_assert(sizeof(CRelationBody) == 40 && offsetof(CRelationBody, price) == 24 &&
              offsetof(CRelationBody, kind) == 28 && offsetof(CRelationBody, country) == 32 &&
              offsetof(CRelationBody, other) == 36);

struct CMergeWarBody {
  CEventBody head;
  CObjectId war;
  CObjectId ownWar;
  u32 ally = 0;
};
static_assert(sizeof(CMergeWarBody) == 40 && offsetof(CMergeWarBody, ownWar) == 28 &&
              offsetof(CMergeWarBody, ally) == 36);

struct CSendDateBody {
  CEventBody head;
  u32 target = 0;
  CBodyDate date;
};
static_assert(sizeof(CSendDateBody) == 32 && offsetof(CSendDateBody, date) == 24);

// A casus belli: until the date, against the id.
struct CCasusBelliBody {
  CEventBody head;
  u32 unused = 0;
  CBodyDate until;
  CObjectId against;
  u8 permanent = 0;
  u8 second = 0;
  u8 pad[2] = {};
};
static_assert(sizeof(CCasusBelliBody) == 44 && offsetof(CCasusBelliBody, until) == 24 &&
              offsetof(CCasusBelliBody, against) == 32 && offsetof(CCasusBelliBody, permanent) == 40 &&
              offsetof(CCasusBelliBody, second) == 41);

// The six budget shares; the first two in crossed order.
struct CInvestmentBody {
  CEventBody head;
  u32 country = 0;
  f32 shares[6] = {};  // a2, a1, a3, a4, a5, a6
};
static_assert(sizeof(CInvestmentBody) == 48 && offsetof(CInvestmentBody, shares) == 24);

struct CCreateAllianceBody {
  CEventBody head;
  u32 unused = 0;
  CObjectId alliance;
  u32 country = 0;
  u32 unused36 = 0;
  CBodyDate date;
  u32 type = 0;
};
static_assert(sizeof(CCreateAllianceBody) == 52 && offsetof(CCreateAllianceBody, alliance) == 24 &&
              offsetof(CCreateAllianceBody, country) == 32 && offsetof(CCreateAllianceBody, date) == 40 &&
              offsetof(CCreateAllianceBody, type) == 48);

// A war to set up: three ids the host fills, the declaring country (the
// secondary address) and its target.
struct CSetupWarBody {
  CEventBody head;
  CObjectId ids[3];
  u32 declarer = 0;
  u32 target = 0;
};
static_assert(sizeof(CSetupWarBody) == 52 && offsetof(CSetupWarBody, ids) == 20 &&
              offsetof(CSetupWarBody, declarer) == 44 && offsetof(CSetupWarBody, target) == 48);

// A call to arms and its answers.
// _CQZEVT_RENAME_OBJECT_ (56), to the owner country: a unit, or a
// province's city or trading post, and its new name.
struct CRenameObjectBody {
  CEventBody head;
  CObjectId object;
  char name[64];
};
static_assert(sizeof(CRenameObjectBody) == 92 && offsetof(CRenameObjectBody, object) == 20 &&
              offsetof(CRenameObjectBody, name) == 28);

struct CCallBody {
  CEventBody head;
  u32 country = 0;
  CObjectId ids[3];
  u32 enemy = 0;
  u32 caller = 0;
};
static_assert(sizeof(CCallBody) == 56 && offsetof(CCallBody, ids) == 24 && offsetof(CCallBody, enemy) == 48 &&
              offsetof(CCallBody, caller) == 52);

struct CBuildFacilityBody {
  CEventBody head;
  u32 province = 0;
  f32 price = 0;
  CBodyDate completion;
  CObjectId none;
  u32 kind = 0;
  CObjectId facility;
  u32 country = 0;
};
static_assert(sizeof(CBuildFacilityBody) == 60 && offsetof(CBuildFacilityBody, price) == 24 &&
              offsetof(CBuildFacilityBody, completion) == 28 && offsetof(CBuildFacilityBody, none) == 36 &&
              offsetof(CBuildFacilityBody, kind) == 44 && offsetof(CBuildFacilityBody, facility) == 48 &&
              offsetof(CBuildFacilityBody, country) == 56);

// A merchant on its way to a centre of trade, and its arrival.
struct CMerchantBody {
  CEventBody head;
  u32 province = 0;  // the centre's province
  f32 price = 0;
  CBodyDate arrival;
  CObjectId first;
  u32 count = 0;
  u32 spare48 = 0;
  CObjectId second;
  u8 success = 0;
  u8 spare61[3] = {};
};
static_assert(sizeof(CMerchantBody) == 64);
static_assert(offsetof(CMerchantBody, province) == 20 && offsetof(CMerchantBody, price) == 24 &&
              offsetof(CMerchantBody, arrival) == 28 && offsetof(CMerchantBody, first) == 36 &&
              offsetof(CMerchantBody, count) == 44 && offsetof(CMerchantBody, second) == 52 &&
              offsetof(CMerchantBody, success) == 60);

struct CFleetBody {
  CEventBody head;
  u32 province = 0;
  u8 unused24[12] = {};
  CObjectId agent;
  CBodyDate date;
  CObjectId fleet;
  u16 warships = 0;
  u16 galleys = 0;
  u16 transports = 0;
  u16 pad66 = 0;
  CObjectId leader;
  CObjectId construction;
};
static_assert(sizeof(CFleetBody) == 84 && offsetof(CFleetBody, agent) == 36 && offsetof(CFleetBody, date) == 44 &&
              offsetof(CFleetBody, fleet) == 52 && offsetof(CFleetBody, warships) == 60 &&
              offsetof(CFleetBody, galleys) == 62 && offsetof(CFleetBody, transports) == 64 &&
              offsetof(CFleetBody, leader) == 68 && offsetof(CFleetBody, construction) == 76);

struct CArmyBody {
  CEventBody head;
  u32 province = 0;
  u32 unused24 = 0;
  CBodyDate zeroDate;
  CObjectId agent;
  CBodyDate date;
  CObjectId army;
  u32 infantry = 0;
  u32 cavalry = 0;
  u32 artillery = 0;
  CObjectId construction;
  CObjectId leader;
};
static_assert(sizeof(CArmyBody) == 88 && offsetof(CArmyBody, zeroDate) == 28 && offsetof(CArmyBody, agent) == 36 &&
              offsetof(CArmyBody, date) == 44 && offsetof(CArmyBody, army) == 52 &&
              offsetof(CArmyBody, infantry) == 60 && offsetof(CArmyBody, cavalry) == 64 &&
              offsetof(CArmyBody, artillery) == 68 && offsetof(CArmyBody, construction) == 72 &&
              offsetof(CArmyBody, leader) == 80);

struct CPeaceOfferBody {
  CEventBody head;
  u32 country = 0;
  CObjectId offer;
  CObjectId war;
  u32 from = 0;
  u32 to = 0;
  u8 demanding = 0;
  u8 pad49[3] = {};
  u32 provinceCount = 0;
  u32 colonies = 0;
  u32 provinces[3] = {};
  u32 newOwners[3] = {};
  f32 cash = 0;
  i32 value = 0;
  u8 separateFrom = 0;
  u8 separateTo = 0;
  u8 isBetter = 0;
  u8 annexation = 0;
  u8 religion = 0;
  u8 pad97[3] = {};
};
static_assert(sizeof(CPeaceOfferBody) == 100 && offsetof(CPeaceOfferBody, offer) == 24 &&
              offsetof(CPeaceOfferBody, war) == 32 && offsetof(CPeaceOfferBody, from) == 40 &&
              offsetof(CPeaceOfferBody, to) == 44 && offsetof(CPeaceOfferBody, demanding) == 48 &&
              offsetof(CPeaceOfferBody, provinceCount) == 52 && offsetof(CPeaceOfferBody, colonies) == 56 &&
              offsetof(CPeaceOfferBody, provinces) == 60 && offsetof(CPeaceOfferBody, newOwners) == 72 &&
              offsetof(CPeaceOfferBody, cash) == 84 && offsetof(CPeaceOfferBody, value) == 88 &&
              offsetof(CPeaceOfferBody, separateFrom) == 92 && offsetof(CPeaceOfferBody, separateTo) == 93 &&
              offsetof(CPeaceOfferBody, isBetter) == 94 && offsetof(CPeaceOfferBody, annexation) == 95 &&
              offsetof(CPeaceOfferBody, religion) == 96);

}  // namespace qz

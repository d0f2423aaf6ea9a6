// Regiments, ships, armies aboard and leaders move from one of the country's
// units to another. A transfer names both units; a packet that names the
// same unit twice, another country's, a deleted one or one of the wrong
// kind, or a count the giver does not hold, changes nothing.
#include <cmath>

#include "core/events/EventClasses.h"
#include "country/handlers/UnitHandlerBodies.h"
#include "country/handlers/UnitLifeHooks.h"
#include "country/object/Country.h"

namespace qz {
namespace {

struct CTransferPair {
  CNamedObject* giver = nullptr;
  CNamedObject* taker = nullptr;
  CUnitFacts giverFacts;
};

// Both units exist, differ, are this country's and live, and are both
// fleets (naval) or both armies.
bool FindTransferPair(const CCountry& country, const CObjectId& giverId, const CObjectId& takerId, bool naval,
                      CTransferPair& pair) {
  CUnitFacts takerFacts;
  pair.giver = FindUnitWithFacts(giverId, pair.giverFacts);
  pair.taker = FindUnitWithFacts(takerId, takerFacts);
  if (!pair.giver || !pair.taker || pair.giver == pair.taker) return false;
  for (const CUnitFacts* facts : {&pair.giverFacts, &takerFacts}) {
    if (facts->owner != &country || facts->deleted || facts->naval != naval) return false;
  }
  return true;
}

// Either kind of unit, as long as the two are of the same kind.
bool FindLeaderPair(const CCountry& country, const CObjectId& giverId, const CObjectId& takerId,
                    CTransferPair& pair) {
  CUnitFacts facts;
  const CNamedObject* giver = FindUnitWithFacts(giverId, facts);
  return giver && FindTransferPair(country, giverId, takerId, facts.naval, pair);
}

int TransferArmOf(CCountry& country, CQZEvent& event, bool naval, int arm) {
  const auto* body = BodyOf<CArmTransferBody>(event);
  CTransferPair pair;
  if (!body || !FindTransferPair(country, body->giver, body->taker, naval, pair)) return kConsumed;
  // The game counts an arm by its strength rounded up, and a merge moves that
  // much: a count beyond it is one the giver does not hold.
  const f32 whole = std::ceil(pair.giverFacts.arms[static_cast<std::size_t>(arm)]);
  if (body->count <= 0 || static_cast<f32>(body->count) > whole) return kConsumed;
  if (auto move = GetUnitLifeHooks().transferArm) move(pair.giver, pair.taker, arm, body->count);
  return kConsumed;
}

}  // namespace

int CCountry::OnTransferInfantry(CQZEvent& event) { return TransferArmOf(*this, event, false, 0); }
int CCountry::OnTransferCavalry(CQZEvent& event) { return TransferArmOf(*this, event, false, 1); }
int CCountry::OnTransferArtillery(CQZEvent& event) { return TransferArmOf(*this, event, false, 2); }
int CCountry::OnTransferWarships(CQZEvent& event) { return TransferArmOf(*this, event, true, 0); }
int CCountry::OnTransferGalleys(CQZEvent& event) { return TransferArmOf(*this, event, true, 1); }
int CCountry::OnTransferTransports(CQZEvent& event) { return TransferArmOf(*this, event, true, 2); }

int CCountry::OnTransferAllArmies(CQZEvent& event) {
  const auto* body = BodyOf<CUnitPairBody>(event);
  CTransferPair pair;
  if (body && FindTransferPair(*this, body->giver, body->taker, true, pair)) {
    if (auto move = GetUnitLifeHooks().transferAllArmies) move(pair.giver, pair.taker);
  }
  RefreshWindows();
  return kConsumed;
}

int CCountry::OnTransferAllLeaders(CQZEvent& event) {
  const auto* body = BodyOf<CUnitPairBody>(event);
  CTransferPair pair;
  if (!body || !FindLeaderPair(*this, body->giver, body->taker, pair)) return kConsumed;
  if (auto move = GetUnitLifeHooks().transferAllLeaders) move(pair.giver, pair.taker);
  return kConsumed;
}

int CCountry::OnTransferOneLeader(CQZEvent& event) {
  const auto* body = BodyOf<CLeaderTransferBody>(event);
  CTransferPair pair;
  if (!body || !FindLeaderPair(*this, body->giver, body->taker, pair)) return kConsumed;
  if (auto move = GetUnitLifeHooks().transferLeader) move(pair.giver, pair.taker, body->leader);
  return kConsumed;
}

}  // namespace qz

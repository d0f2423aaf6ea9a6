#include "country/object/Country.h"

#include "core/events/Router.h"

// The country's handlers until the rules of each arrive: nothing changes.
// Clock, loss, unit-deletion, game-event and leader-death handlers answer 0
// so that events for all receivers go on to the next country; every other
// handler answers 3. The clock's handlers are in CountryMonth.cpp.
namespace qz {

int CCountry::IgnoreEvent(CQZEvent&) { return kConsumed; }




// Two event types each share one body through slots of their own, so that a
// subclass can answer them apart.
int CCountry::OnColonisationBounced(CQZEvent& event) { return OnSettlementBounced(event); }
int CCountry::OnTradePostBounced(CQZEvent& event) { return OnSettlementBounced(event); }
int CCountry::OnInviteAlliance(CQZEvent& event) { return OnAllianceQuestion(event); }
int CCountry::OnAskJoinAlliance(CQZEvent& event) { return OnAllianceQuestion(event); }

int CCountry::OnAskExtendLoan(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnOfferLoan(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnSendStatus(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnInviteToWarPact(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnDeclineWarPact(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnExecuteEvent(CQZEvent&) { return kNotConsumed; }
int CCountry::OnEcoTypeGoods(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnOfferAnnexation(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnAskShareExploration(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnProposal(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnDeclineShareExploration(CQZEvent& event) { return IgnoreEvent(event); }
}  // namespace qz
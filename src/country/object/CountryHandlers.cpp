#include "country/object/Country.h"

#include "core/events/Router.h"

// The country's handlers until the rules of each arrive: nothing changes.
// Clock, loss, unit-deletion, game-event and leader-death handlers answer 0
// so that events for all receivers go on to the next country; every other
// handler answers 3. The clock's handlers are in CountryMonth.cpp.
namespace qz {

int CCountry::IgnoreEvent(CQZEvent&) { return kConsumed; }

int CCountry::OnSettlementBounced(CQZEvent&) { return kConsumed; }

int CCountry::OnNewMission(CQZEvent&) { return kConsumed; }

// A client leaves missions to the host.
int CCountry::OnRequestNewMission(CQZEvent&) { return IsHost() ? kConsumed : kNotConsumed; }

// Two event types each share one body through slots of their own, so that a
// subclass can answer them apart.
int CCountry::OnColonisationBounced(CQZEvent& event) { return OnSettlementBounced(event); }
int CCountry::OnTradePostBounced(CQZEvent& event) { return OnSettlementBounced(event); }
int CCountry::OnInviteAlliance(CQZEvent& event) { return OnAllianceQuestion(event); }
int CCountry::OnAskJoinAlliance(CQZEvent& event) { return OnAllianceQuestion(event); }

int CCountry::OnRenameObject(CQZEvent&) { return kConsumed; }
int CCountry::OnBuildFacility(CQZEvent&) { return kConsumed; }
int CCountry::OnExceptionalTaxes(CQZEvent&) { return kConsumed; }
int CCountry::OnUseColonist(CQZEvent&) { return kConsumed; }
int CCountry::OnUseDiplomat(CQZEvent&) { return kConsumed; }
int CCountry::OnUseMerchant(CQZEvent&) { return kConsumed; }
int CCountry::OnGetColonist(CQZEvent&) { return kConsumed; }
int CCountry::OnGetMerchant(CQZEvent&) { return kConsumed; }
int CCountry::OnGetDiplomat(CQZEvent&) { return kConsumed; }
int CCountry::OnGainMoney(CQZEvent&) { return kConsumed; }
int CCountry::OnLoseMoney(CQZEvent&) { return kConsumed; }
int CCountry::OnGetLoan(CQZEvent&) { return kConsumed; }
int CCountry::OnCancelLoan(CQZEvent&) { return kConsumed; }
int CCountry::OnPayLoan(CQZEvent&) { return kConsumed; }
int CCountry::OnExtendLoan(CQZEvent&) { return kConsumed; }
int CCountry::OnAskExtendLoan(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnOfferLoan(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnAcceptLoanMessage(CQZEvent&) { return kConsumed; }
int CCountry::OnDeclineLoanMessage(CQZEvent&) { return kConsumed; }
int CCountry::OnResetCityCounters(CQZEvent&) { return kConsumed; }
int CCountry::OnExecBuildFacility(CQZEvent&) { return kConsumed; }
int CCountry::OnBuildFacilityFailed(CQZEvent&) { return kConsumed; }
int CCountry::OnIncreaseStability(CQZEvent&) { return kConsumed; }
int CCountry::OnDecreaseStability(CQZEvent&) { return kConsumed; }
int CCountry::OnDiscoverProvince(CQZEvent&) { return kConsumed; }
int CCountry::OnSendStatus(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnLoseTradeLevel(CQZEvent&) { return kConsumed; }
int CCountry::OnSendColonist(CQZEvent&) { return kConsumed; }
int CCountry::OnColonise(CQZEvent&) { return kConsumed; }
int CCountry::OnColonistArrived(CQZEvent&) { return kConsumed; }
int CCountry::OnColonisationFailed(CQZEvent&) { return kConsumed; }
int CCountry::OnSendTrader(CQZEvent&) { return kConsumed; }
int CCountry::OnTraderArrived(CQZEvent&) { return kConsumed; }
int CCountry::OnEstablishTradePost(CQZEvent&) { return kConsumed; }
int CCountry::OnTradePostFailed(CQZEvent&) { return kConsumed; }
int CCountry::OnSendMerchant(CQZEvent&) { return kConsumed; }
int CCountry::OnRequestMerchantSuccess(CQZEvent&) { return kConsumed; }
int CCountry::OnMerchantSuccess(CQZEvent&) { return kConsumed; }
int CCountry::OnStartExpandingFortress(CQZEvent&) { return kConsumed; }
int CCountry::OnExpandFortress(CQZEvent&) { return kConsumed; }
int CCountry::OnChangeModifier(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnSetMonarchValues(CQZEvent&) { return kConsumed; }
int CCountry::OnInviteToWarPact(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnDeclineWarPact(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnExecuteEvent(CQZEvent&) { return kNotConsumed; }
int CCountry::OnMissionActivated(CQZEvent&) { return kConsumed; }
int CCountry::OnMissionCompleted(CQZEvent&) { return kConsumed; }
int CCountry::OnMissionFailed(CQZEvent&) { return kConsumed; }
int CCountry::OnInflation(CQZEvent&) { return kConsumed; }
int CCountry::OnEcoTypeGoods(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnMonarchUpdate(CQZEvent&) { return kConsumed; }
int CCountry::OnSetMaintenance(CQZEvent&) { return kConsumed; }
int CCountry::OnOfferAnnexation(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnAskShareExploration(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnAcceptShareExploration(CQZEvent&) { return kConsumed; }
int CCountry::OnDeclineShareExploration(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnStealExploration(CQZEvent&) { return kConsumed; }
int CCountry::OnDiscoverCountry(CQZEvent&) { return kConsumed; }
int CCountry::OnSendGift(CQZEvent&) { return kConsumed; }
int CCountry::OnDestroyTradePost(CQZEvent&) { return kConsumed; }
int CCountry::OnCancelConstruction(CQZEvent&) { return kConsumed; }
int CCountry::OnStartBuildImprovement(CQZEvent&) { return kConsumed; }
int CCountry::OnFinishBuildImprovement(CQZEvent&) { return kConsumed; }
int CCountry::OnChangeTradeEfficiency(CQZEvent&) { return kConsumed; }
int CCountry::OnChangeProductionEfficiency(CQZEvent&) { return kConsumed; }
int CCountry::OnTradeRestrictions(CQZEvent&) { return kConsumed; }
int CCountry::OnCreateCentreOfTrade(CQZEvent&) { return kConsumed; }
int CCountry::OnCreateBank(CQZEvent&) { return kConsumed; }
int CCountry::OnCreateStock(CQZEvent&) { return kConsumed; }
int CCountry::OnGoldLost(CQZEvent&) { return kConsumed; }
int CCountry::OnCheckEcoData(CQZEvent&) { return kConsumed; }

}  // namespace qz

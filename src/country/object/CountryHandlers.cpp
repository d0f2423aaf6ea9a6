#include "country/object/Country.h"

#include "core/events/Router.h"

// The country's handlers until the rules of each arrive: nothing changes.
// Clock, loss, unit-deletion, game-event and leader-death handlers answer 0
// so that events for all receivers go on to the next country; every other
// handler answers 3. The clock's handlers are in CountryMonth.cpp.
namespace qz {

int CCountry::IgnoreEvent(CQZEvent&) { return kConsumed; }

int CCountry::OnAllianceQuestion(CQZEvent&) { return kConsumed; }

// Two event types each share one body through slots of their own, so that a
// subclass can answer them apart.
int CCountry::OnColonisationBounced(CQZEvent& event) { return OnSettlementBounced(event); }
int CCountry::OnTradePostBounced(CQZEvent& event) { return OnSettlementBounced(event); }
int CCountry::OnInviteAlliance(CQZEvent& event) { return OnAllianceQuestion(event); }
int CCountry::OnAskJoinAlliance(CQZEvent& event) { return OnAllianceQuestion(event); }

int CCountry::OnUnitDelete(CQZEvent&) { return kNotConsumed; }
int CCountry::OnUnitLosses(CQZEvent&) { return kNotConsumed; }
int CCountry::OnDisbandUnit(CQZEvent&) { return kConsumed; }
int CCountry::OnAskExtendLoan(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnOfferLoan(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnTransferInfantry(CQZEvent&) { return kConsumed; }
int CCountry::OnTransferArtillery(CQZEvent&) { return kConsumed; }
int CCountry::OnTransferCavalry(CQZEvent&) { return kConsumed; }
int CCountry::OnTransferWarships(CQZEvent&) { return kConsumed; }
int CCountry::OnTransferTransports(CQZEvent&) { return kConsumed; }
int CCountry::OnTransferGalleys(CQZEvent&) { return kConsumed; }
int CCountry::OnTransferAllArmies(CQZEvent&) { return kConsumed; }
int CCountry::OnTransferAllLeaders(CQZEvent&) { return kConsumed; }
int CCountry::OnTransferOneLeader(CQZEvent&) { return kConsumed; }
int CCountry::OnCreateArmy(CQZEvent&) { return kConsumed; }
int CCountry::OnBuildArmy(CQZEvent&) { return kConsumed; }
int CCountry::OnCreateArmyOnFleet(CQZEvent&) { return kConsumed; }
int CCountry::OnBuildFleet(CQZEvent&) { return kConsumed; }
int CCountry::OnCreateFleet(CQZEvent&) { return kConsumed; }
int CCountry::OnProvinceChangeControl(CQZEvent&) { return kConsumed; }
int CCountry::OnProvinceBattleWon(CQZEvent&) { return kConsumed; }
int CCountry::OnProvinceBattleLost(CQZEvent&) { return kConsumed; }
int CCountry::OnProvinceSiegeWon(CQZEvent&) { return kConsumed; }
int CCountry::OnProvinceSiegeLost(CQZEvent&) { return kConsumed; }
int CCountry::OnSendStatus(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnGiveCasusBelli(CQZEvent&) { return kConsumed; }
int CCountry::OnChangeModifier(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnCreateLeader(CQZEvent&) { return kConsumed; }
int CCountry::OnActivateLeader(CQZEvent&) { return kConsumed; }
int CCountry::OnKillLeader(CQZEvent&) { return kNotConsumed; }
int CCountry::OnCreateMonarch(CQZEvent&) { return kConsumed; }
int CCountry::OnActivateMonarch(CQZEvent&) { return kConsumed; }
int CCountry::OnInviteToWarPact(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnMergeWar(CQZEvent&) { return kConsumed; }
int CCountry::OnDeclineWarPact(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnExecuteEvent(CQZEvent&) { return kNotConsumed; }
int CCountry::OnMissionActivated(CQZEvent&) { return kConsumed; }
int CCountry::OnMissionCompleted(CQZEvent&) { return kConsumed; }
int CCountry::OnMissionFailed(CQZEvent&) { return kConsumed; }
int CCountry::OnCreateCountry(CQZEvent&) { return kConsumed; }
int CCountry::OnSetSendDate(CQZEvent&) { return kConsumed; }
int CCountry::OnSwitchAllegiance(CQZEvent&) { return kConsumed; }
int CCountry::OnEcoTypeGoods(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnCreateAlliance(CQZEvent&) { return kConsumed; }
int CCountry::OnAllianceAddOffer(CQZEvent&) { return kConsumed; }
int CCountry::OnAllianceSubOffer(CQZEvent&) { return kConsumed; }
int CCountry::OnCreateWarSide(CQZEvent&) { return kConsumed; }
int CCountry::OnWeDeclareWar(CQZEvent&) { return kConsumed; }
int CCountry::OnTheyDeclareWar(CQZEvent&) { return kConsumed; }
int CCountry::OnRequestHonorAlliance(CQZEvent&) { return kConsumed; }
int CCountry::OnJoinWar(CQZEvent&) { return kConsumed; }
int CCountry::OnOfferPeace(CQZEvent&) { return kConsumed; }
int CCountry::OnOfferAnnexation(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnAnnexation(CQZEvent&) { return kConsumed; }
int CCountry::OnAnnexationDeclined(CQZEvent&) { return kConsumed; }
int CCountry::OnDestroyAlliance(CQZEvent&) { return kConsumed; }
int CCountry::OnJoinAlliance(CQZEvent&) { return kConsumed; }
int CCountry::OnLeaveAlliance(CQZEvent&) { return kConsumed; }
int CCountry::OnBannedFromAlliance(CQZEvent&) { return kConsumed; }
int CCountry::OnAllianceOfferDeclined(CQZEvent&) { return kConsumed; }
int CCountry::OnAllianceJoinDeclined(CQZEvent&) { return kConsumed; }
int CCountry::OnAcceptPeace(CQZEvent&) { return kConsumed; }
int CCountry::OnDeclinePeace(CQZEvent&) { return kConsumed; }
int CCountry::OnCreatePeaceOffer(CQZEvent&) { return kConsumed; }
int CCountry::OnSetupWar(CQZEvent&) { return kConsumed; }
int CCountry::OnDishonorAlliance(CQZEvent&) { return kConsumed; }
int CCountry::OnHonorAlliance(CQZEvent&) { return kConsumed; }
int CCountry::OnRefuseTrade(CQZEvent&) { return kConsumed; }
int CCountry::OnUnrefuseTrade(CQZEvent&) { return kConsumed; }
int CCountry::OnChangeTolerance(CQZEvent&) { return kConsumed; }
int CCountry::OnChangeReligion(CQZEvent&) { return kConsumed; }
int CCountry::OnAskShareExploration(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnDeclineShareExploration(CQZEvent& event) { return IgnoreEvent(event); }
int CCountry::OnCountryBroken(CQZEvent&) { return kConsumed; }
int CCountry::OnNewEmperor(CQZEvent&) { return kConsumed; }
int CCountry::OnRelation(CQZEvent&) { return kConsumed; }
int CCountry::OnWhitePeace(CQZEvent&) { return kConsumed; }
int CCountry::OnUnitSizeLosses(CQZEvent&) { return kNotConsumed; }

}  // namespace qz

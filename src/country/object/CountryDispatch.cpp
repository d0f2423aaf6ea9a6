#include "country/object/CountryDispatch.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/files/SettingsFile.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/rulers/Leader.h"
#include "country/rulers/Monarch.h"

namespace qz {
namespace {

struct DispatchEntry {
  u32 type;
  CountryHandler handler;
};

// Types 21..316 with a handler of their own, ascending. A member pointer to
// a virtual handler calls the override of the country's class.
const std::array<DispatchEntry, 152> kDispatch = {{
    {21, &CCountry::OnTimerMonth},  // _CQZEVT_TIMER_MONTH_
    {22, &CCountry::OnTimerYear},  // _CQZEVT_TIMER_YEAR_
    {23, &CCountry::OnTickLoop},  // _CQZEVT_TIMER_TICK_LOOP_
    {51, &CCountry::OnUnitDelete},  // _CQZEVT_UNITDELETE_
    {52, &CCountry::OnUnitLosses},  // _CQZEVT_UNITLOSSES_
    {56, &CCountry::OnRenameObject},  // _CQZEVT_RENAME_OBJECT_
    {59, &CCountry::OnBuildFacility},  // _CQZEVT_BUILD_FACILITY_
    {68, &CCountry::OnDisbandUnit},  // _CQZEVT_DISBAND_UNIT_
    {78, &CCountry::OnGameStarted},  // _CQZEVT_GAME_STARTED_
    {84, &CCountry::OnExceptionalTaxes},  // _CQZEVT_EXCEPTIONAL_TAXES_
    {85, &CCountry::OnUseColonist},  // _CQZEVT_USE_COLONIST_
    {86, &CCountry::OnUseDiplomat},  // _CQZEVT_USE_DIPLOMAT_
    {87, &CCountry::OnUseMerchant},  // _CQZEVT_USE_MERCHANT_
    {88, &CCountry::OnGetColonist},  // _CQZEVT_GET_COLONIST_
    {89, &CCountry::OnGetMerchant},  // _CQZEVT_GET_MERCHANT_
    {90, &CCountry::OnGetDiplomat},  // _CQZEVT_GET_DIPLOMAT_
    {93, &CCountry::OnGainMoney},  // _CQZEVT_GAINMONEY_
    {94, &CCountry::OnLoseMoney},  // _CQZEVT_LOSEMONEY_
    {99, &CCountry::OnGetLoan},  // _CQZEVT_EXEC_GETLOAN_
    {100, &CCountry::OnCancelLoan},  // _CQZEVT_EXEC_CANCELLOAN_
    {101, &CCountry::OnPayLoan},  // _CQZEVT_EXEC_PAYLOAN_
    {102, &CCountry::OnExtendLoan},  // _CQZEVT_EXEC_EXTENDLOAN_
    {103, &CCountry::OnAskExtendLoan},  // _CQZEVT_ASKEXTENDLOAN_
    {104, &CCountry::OnOfferLoan},  // _CQZEVT_OFFERLOAN_
    {105, &CCountry::OnAcceptLoanMessage},  // _CQZEVT_ACCEPTLOANMSG_
    {106, &CCountry::OnDeclineLoanMessage},  // _CQZEVT_DECLINELOANMSG_
    {113, &CCountry::OnTransferInfantry},  // _CQZEVT_TRANSFER_INFANTRY_
    {114, &CCountry::OnTransferArtillery},  // _CQZEVT_TRANSFER_ARTILLERY_
    {115, &CCountry::OnTransferCavalry},  // _CQZEVT_TRANSFER_CAVALRY_
    {116, &CCountry::OnTransferWarships},  // _CQZEVT_TRANSFER_WARSHIPS_
    {117, &CCountry::OnTransferTransports},  // _CQZEVT_TRANSFER_TRANSPORTS_
    {118, &CCountry::OnTransferGalleys},  // _CQZEVT_TRANSFER_GALLEYS_
    {119, &CCountry::OnTransferAllArmies},  // _CQZEVT_TRANSFER_ALL_ARMIES_
    {120, &CCountry::OnTransferAllLeaders},  // _CQZEVT_TRANSFER_ALL_LEADERS_
    {122, &CCountry::OnTransferOneLeader},  // _CQZEVT_TRANSFER_ONE_LEADER_
    {123, &CCountry::OnResetCityCounters},  // type 123
    {125, &CCountry::OnExecBuildFacility},  // _CQZEVT_EXEC_BUILD_FACILITY_
    {126, &CCountry::OnBuildFacilityFailed},  // _CQZEVT_BUILDFACILITY_FAILED_
    {127, &CCountry::OnIncreaseStability},  // _CQZEVT_INCREASE_STABILITY_
    {128, &CCountry::OnDecreaseStability},  // _CQZEVT_DECREASE_STABILITY_
    {130, &CCountry::OnBoostInvestment},  // _CQZEVT_EXEC_BOOST_INVESTMENT_
    {131, &CCountry::OnCreateArmy},  // _CQZEVT_CREATE_ARMY_
    {132, &CCountry::OnBuildArmy},  // _CQZEVT_BUILD_ARMY_
    {133, &CCountry::OnCreateArmyOnFleet},  // _CQZEVT_CREATE_ARMY_ON_FLEET_
    {134, &CCountry::OnBuildFleet},  // _CQZEVT_BUILD_FLEET_
    {135, &CCountry::OnCreateFleet},  // _CQZEVT_CREATE_FLEET_
    {136, &CCountry::OnProvinceChangeControl},  // _CQZEVT_PROVCHANGECONTROL_
    {137, &CCountry::OnProvinceBattleWon},  // _CQZEVT_PROVBATTLEWON_
    {138, &CCountry::OnProvinceBattleLost},  // _CQZEVT_PROVBATTLELOST_
    {139, &CCountry::OnProvinceSiegeWon},  // _CQZEVT_PROVSIEGEWON_
    {140, &CCountry::OnProvinceSiegeLost},  // _CQZEVT_PROVSIEGELOST_
    {141, &CCountry::OnDiscoverProvince},  // _CQZEVT_DISCOVERPROVINCE_
    {142, &CCountry::OnSendStatus},  // _CQZEVT_SEND_STATUS_
    {144, &CCountry::OnLoseTradeLevel},  // _CQZEVT_LOSE_TRADELEVEL_
    {145, &CCountry::OnSendColonist},  // _CQZEVT_SEND_COLONIST_
    {146, &CCountry::OnColonise},  // _CQZEVT_COLONISE_
    {147, &CCountry::OnColonistArrived},  // _CQZEVT_COLONIST_ARRIVED_
    {148, &CCountry::OnColonisationFailed},  // _CQZEVT_COLONISATION_FAILED_
    {149, &CCountry::OnColonisationBounced},  // _CQZEVT_COLONISATION_BOUNCED_
    {150, &CCountry::OnSendTrader},  // _CQZEVT_SEND_TRADER_
    {151, &CCountry::OnTraderArrived},  // _CQZEVT_TRADER_ARRIVED_
    {152, &CCountry::OnEstablishTradePost},  // _CQZEVT_ESTABLISH_TRADEPOST_
    {153, &CCountry::OnTradePostFailed},  // _CQZEVT_ESTABLISH_TRADEPOST_FAILED_
    {154, &CCountry::OnTradePostBounced},  // _CQZEVT_ESTABLISH_TRADEPOST_BOUNCED_
    {155, &CCountry::OnSendMerchant},  // _CQZEVT_SEND_MERCHANT_
    {156, &CCountry::OnRequestMerchantSuccess},  // _CQZEVT_REQ_MERCHANT_SUCCESS_
    {157, &CCountry::OnMerchantSuccess},  // _CQZEVT_EXEC_MERCHANT_SUCCESS_
    {159, &CCountry::OnStartExpandingFortress},  // _CQZEVT_EXEC_START_EXPANDING_FORTRESS_
    {160, &CCountry::OnExpandFortress},  // _CQZEVT_EXPAND_FORTRESS_
    {161, &CCountry::OnGiveCasusBelli},  // _CQZEVT_GIVECB_
    {164, &CCountry::OnChangeModifier},  // _CQZEVT_CHANGE_MODIFIER_
    {165, &CCountry::OnCreateLeader},  // _CQZEVT_CREATE_LEADER_
    {166, &CCountry::OnActivateLeader},  // _CQZEVT_ACTIVATE_LEADER_
    {169, &CCountry::OnKillLeader},  // _CQZEVT_KILL_LEADER_
    {171, &CCountry::OnCreateMonarch},  // _CQZEVT_CREATE_MONARCH_
    {172, &CCountry::OnSetMonarchValues},  // _CQZEVT_SET_MONARCH_VALUES_
    {174, &CCountry::OnActivateMonarch},  // _CQZEVT_ACTIVATE_MONARCH_
    {176, &CCountry::OnInvestmentChange},  // _CQZEVT_INVESTMENT_CHANGE_
    {181, &CCountry::OnInviteToWarPact},  // _CQZEVT_INVITE_TO_WARPACT_
    {182, &CCountry::OnMergeWar},  // _CQZEVT_MERGE_WAR_
    {183, &CCountry::OnDeclineWarPact},  // _CQZEVT_DECLINE_WARPACT_
    {185, &CCountry::OnExecuteEvent},  // _CQZEVT_EXECUTE_EVENT_
    {186, &CCountry::OnMissionActivated},  // _CQZEVT_MISSION_ACTIVATED_
    {188, &CCountry::OnRequestNewMission},  // _CQZEVT_REQUEST_NEW_MISSION_
    {189, &CCountry::OnMissionCompleted},  // _CQZEVT_MISSION_COMPLETED_
    {190, &CCountry::OnMissionFailed},  // _CQZEVT_MISSION_FAILED_
    {191, &CCountry::OnNewMission},  // type 191
    {192, &CCountry::OnCreateCountry},  // _CQZEVT_CREATE_COUNTRY_
    {193, &CCountry::OnInflation},  // _CQZEVT_INFLATION_
    {199, &CCountry::OnSetSendDate},  // _CQZEVT_SET_SEND_DATE_
    {200, &CCountry::OnSwitchAllegiance},  // _CQZEVT_SWITCH_ALLEGIANCE_
    {201, &CCountry::EnableGodMode},  // _CQZEVT_ENABLE_GODMODE_
    {202, &CCountry::DisableGodMode},  // _CQZEVT_DISABLE_GODMODE_
    {208, &CCountry::OnEcoTypeGoods},  // _CQZEVT_ECOTYPEGOODS_
    {210, &CCountry::OnMonarchUpdate},  // type 210
    {213, &CCountry::OnSetMaintenance},  // _CQZEVT_SET_MAINTENANCE_
    {214, &CCountry::OnCreateAlliance},  // _CQZEVT_CREATE_ALLIANCE_
    {215, &CCountry::OnAllianceAddOffer},  // _CQZEVT_ALLIANCE_ADD_OFFER_
    {216, &CCountry::OnAllianceSubOffer},  // _CQZEVT_ALLIANCE_SUB_OFFER_
    {218, &CCountry::OnCreateWarSide},  // type 218
    {219, &CCountry::OnWeDeclareWar},  // _CQZEVT_WE_DECLARE_WAR_
    {220, &CCountry::OnTheyDeclareWar},  // _CQZEVT_THEY_DECLARE_WAR_
    {221, &CCountry::OnRequestHonorAlliance},  // _CQZEVT_REQUEST_HONOR_ALLIANCE_
    {222, &CCountry::OnJoinWar},  // _CQZEVT_JOIN_WAR_
    {223, &CCountry::OnOfferPeace},  // _CQZEVT_OFFER_PEACE_
    {244, &CCountry::OnOfferAnnexation},  // _CQZEVT_EXEC_OFFER_ANNEXATION_
    {245, &CCountry::OnAnnexation},  // _CQZEVT_EXEC_SET_ANNEXATION_
    {246, &CCountry::OnAnnexationDeclined},  // _CQZEVT_EXEC_DECLINE_ANNEXATION_
    {247, &CCountry::OnDestroyAlliance},  // _CQZEVT_EXEC_DESTROY_ALLIANCE_
    {248, &CCountry::OnJoinAlliance},  // _CQZEVT_EXEC_JOIN_ALLIANCE_
    {249, &CCountry::OnLeaveAlliance},  // _CQZEVT_EXEC_LEAVE_ALLIANCE_
    {250, &CCountry::OnInviteAlliance},  // _CQZEVT_EXEC_INVITE_ALLIANCE_
    {251, &CCountry::OnAskJoinAlliance},  // _CQZEVT_EXEC_ASKJOIN_ALLIANCE_
    {252, &CCountry::OnBannedFromAlliance},  // _CQZEVT_EXEC_BANNED_FROM_ALLIANCE_
    {253, &CCountry::OnAllianceOfferDeclined},  // _CQZEVT_EXEC_DECLINE_ALLIANCE_OFFER_
    {254, &CCountry::OnAllianceJoinDeclined},  // _CQZEVT_EXEC_DECLINE_ALLIANCE_JOIN_
    {255, &CCountry::OnAcceptPeace},  // _CQZEVT_EXEC_ACCEPT_PEACE_
    {256, &CCountry::OnDeclinePeace},  // _CQZEVT_EXEC_DECLINE_PEACE_
    {257, &CCountry::OnCreatePeaceOffer},  // _CQZEVT_EXEC_CREATE_PEACE_OFFER_
    {258, &CCountry::OnSetupWar},  // _CQZEVT_EXEC_SETUP_WAR_
    {259, &CCountry::OnDishonorAlliance},  // _CQZEVT_EXEC_DISHONOR_ALLIANCE_
    {260, &CCountry::OnHonorAlliance},  // _CQZEVT_EXEC_HONOR_ALLIANCE_
    {262, &CCountry::OnRefuseTrade},  // _CQZEVT_EXEC_REFUSETRADE_
    {263, &CCountry::OnUnrefuseTrade},  // _CQZEVT_EXEC_UNREFUSETRADE_
    {265, &CCountry::OnChangeTolerance},  // _CQZEVT_EXEC_CHANGE_TOLERANCE_
    {267, &CCountry::OnChangeReligion},  // _CQZEVT_EXEC_CHANGE_RELIGION_
    {269, &CCountry::OnAskShareExploration},  // _CQZEVT_ASK_SHARE_EXPLORATION_
    {270, &CCountry::OnAcceptShareExploration},  // _CQZEVT_ACCEPT_SHARE_EXPLORATION_
    {271, &CCountry::OnDeclineShareExploration},  // _CQZEVT_DECLINE_SHARE_EXPLORATION_
    {272, &CCountry::OnStealExploration},  // _CQZEVT_STEAL_EXPLORATION_
    {273, &CCountry::OnDiscoverCountry},  // _CQZEVT_DISCOVERCOUNTRY_
    {274, &CCountry::OnSendGift},  // _CQZEVT_SENDGIFT_
    {276, &CCountry::OnDestroyTradePost},  // _CQZEVT_EXEC_DESTROY_TPOST_
    {277, &CCountry::OnCountryBroken},  // _CQZEVT_COUNTRY_BROKEN_
    {279, &CCountry::OnNewEmperor},  // _CQZEVT_NEW_EMPEROR_
    {281, &CCountry::OnCancelConstruction},  // _CQZEVT_CANCEL_CONSTRUCTION_
    {284, &CCountry::OnStartBuildImprovement},  // _CQZEVT_EXEC_START_BUILD_IMPROVEMENT_
    {285, &CCountry::OnFinishBuildImprovement},  // _CQZEVT_FINISH_BUILD_IMPROVEMENT_
    {288, &CCountry::OnChangeTradeEfficiency},  // _CQZEVT_CHANGE_TE_
    {289, &CCountry::OnChangeProductionEfficiency},  // _CQZEVT_CHANGE_PE_
    {290, &CCountry::OnTradeRestrictions},  // _CQZEVT_TRADE_RESTRICTIONS_
    {291, &CCountry::OnCreateCentreOfTrade},  // _CQZEVT_CREATE_COT_
    {292, &CCountry::OnCreateBank},  // _CQZEVT_CREATE_BANK_
    {293, &CCountry::OnCreateStock},  // _CQZEVT_CREATE_STOCK_
    {294, &CCountry::OnGoldLost},  // _CQZEVT_GOLD_LOST_
    {297, &CCountry::OnRelation},  // _CQZEVT_EXEC_RELATION_
    {298, &CCountry::PassToMinister},  // _CQZEVT_SET_MINISTER_
    {299, &CCountry::PassToMinister},  // _CQZEVT_REMOVE_MINISTER_
    {304, &CCountry::OnWhitePeace},  // _CQZEVT_WHITE_PEACE_
    {314, &CCountry::AddVictoryPointsEvent},  // type 314
    {315, &CCountry::OnCheckEcoData},  // _CQZEVT_CHECK_ECO_DATA_
    {316, &CCountry::OnUnitSizeLosses},  // _CQZEVT_UNITSIZELOSSES_
}};

// The payload of type 314: points, then their category.
struct CVictoryPointsBody {
  CEventBody head;
  f32 amount;
  u32 category;
};
static_assert(sizeof(CVictoryPointsBody) == 28);

// The first member of a list offer that does not answer 0 ends the walk.
template <class F>
void OfferToUnits(CTypedPtrList<CNamedObject>& units, F&& offer) {
  for (CListCell* cell = units.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    if (offer(static_cast<CNamedObject*>(cell->value)) != kNotConsumed) return;
  }
}

}  // namespace

CountryHandler FindCountryHandler(u32 type) {
  const auto* found = std::lower_bound(kDispatch.begin(), kDispatch.end(), type,
                                       [](const DispatchEntry& entry, u32 t) { return entry.type < t; });
  return found != kDispatch.end() && found->type == type ? found->handler : nullptr;
}

int CCountry::HandleEvent(CQZEvent& event) {
  // The frame's tick loop passes the country by: its own tick loop belongs to
  // the game day, and the clock's day rules run it (DateDone).
  if (event.GetType() == CQZEVT_TIMER_TICK_LOOP) return kNotConsumed;
  if (const CountryHandler handler = FindCountryHandler(event.GetType())) return (this->*handler)(event);
  ForwardEventToParts(event);
  return kNotConsumed;
}

void CCountry::ForwardEventToParts(CQZEvent& event) {
  const u32 type = event.GetType();
  if (type == CQZEVT_TIMER_MONTH || type == CQZEVT_TIMER_YEAR || type == CQZEVT_GAME_STARTED) {
    relations->HandleEvent(event);
  } else if (type != CQZEVT_REFRESHWINDOWS) {
    OfferToUnits(units, [&event](CNamedObject* unit) { return unit->HandleEvent(event); });
    unitsUnderConstruction.Each([&event](CNamedObject* unit) { unit->HandleEvent(event); });
    relations->HandleEvent(event);
  }
  tradingPosts.OfferEvent(event);
  cities.OfferEvent(event);
  mecenats.OfferEvent(event);
}

int CCountry::EnableGodMode(CQZEvent&) {
  ApplyGodMode(true);
  return kNotConsumed;
}

int CCountry::DisableGodMode(CQZEvent&) {
  ApplyGodMode(false);
  return kNotConsumed;
}

int CCountry::PassToMinister(CQZEvent& event) {
  const CObjectId before = minister.id;
  const int result = minister.HandleEvent(event);
  // A minister appointed now serves the ruler of the day.
  if (event.GetType() == CQZEVT_SET_MINISTER && !(minister.id == before) && !minister.id.IsNull()) {
    minister.monarch = monarch ? monarch->Leader().GetId() : kNullId;
  }
  return result;
}

void CCountry::GainVictoryPointsEverywhere(u32 category, f32 amount) {
  auto event = std::make_unique<CPayloadEvent<CVictoryPointsBody>>(314, CountryId(GetCountryId()));
  CVictoryPointsBody& body = event->Body();
  body.amount = amount;
  body.category = category;
  RouteEventEverywhereNow(std::move(event));
}

int CCountry::AddVictoryPointsEvent(CQZEvent& event) {
  if (const CVictoryPointsBody* body = BodyOf<CVictoryPointsBody>(event)) {
    baseVictoryPoints.Add(body->category, body->amount);
  }
  return kConsumed;
}

}  // namespace qz

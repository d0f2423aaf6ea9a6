// What the player sees of the events addressed to the player's country: a
// pop-up for every offer or question another country makes (made by the
// information windows through GetMenuHooks()), and a message or a sound for
// the outcome of the player's own colonists, traders, builders and leaders.
// Every override leaves the state change to the country's own handler.
#include <algorithm>
#include <string>

#include "core/events/EventClasses.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "core/time/GameClock.h"
#include "core/events/Scheduler.h"
#include "country/economy/EconomyHooks.h"
#include "country/object/CountryTable.h"
#include "country/handlers/UnitHandlerBodies.h"
#include "country/requests/RequestBodies.h"
#include "country/rulers/Leader.h"
#include "country/state/GlobalState.h"
#include "core/events/CoreEvents.h"
#include "country/missions/CountryMission.h"
#include "military/units/Unit.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/UiHooks.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/SettlementEvents.h"

namespace qz {
namespace {

// Sounds of the outcomes.
constexpr i32 kSettledSound = 57;
constexpr i32 kSettlingFailedSound = 58;
constexpr i32 kFacilityBuiltSound = 59;
constexpr i32 kLeaderDiedSound = 49;
constexpr i32 kLeaderArrivedSound = 48;

// Days after the start in which arriving leaders are the scenario's own.
constexpr i32 kQuietStartDays = 10;

u32 SettlerProvince(const CQZEvent& event) {
  const CSendColonistBody* body = BodyOf<CSendColonistBody>(event);
  return body && IsMapProvince(body->b) ? body->b : 0;
}

void PostMessage(u32 type, u32 country, const char* first, const char* second) {
  if (const auto post = GetEconomyHooks().postGameMessage) post(type, 0, country, first, second);
}

CAnswerRequest AskFor(AnswerPopupKind kind, const CQZEvent& event) {
  CAnswerRequest request;
  request.kind = kind;
  request.event = &event;
  return request;
}

const char* CountryName(u32 id) {
  const CCountry* country = GetCountry(id);
  return country ? country->GetName() : "";
}

// The exchange of discoveries among the proposals other countries make.
constexpr u32 kExchangeProposal = 7;
// The window a mission's outcome opens.
constexpr u32 kMissionsWindow = 18;

bool ClockRuns() {
  const CGameClock* clock = GameClock();
  return clock && clock->IsRunning();
}

}  // namespace

// The name of a manufactory kind 1 to 5: its first key's text, and the
// second key's text after it when that one says anything.
std::string ManufactoryName(u32 kind) {
  static constexpr const char* kFirst[] = {"MANARTS1", "MANWEAP1", "MANNAV1", "MANREF1", "MANGOOD1"};
  static constexpr const char* kSecond[] = {"MANARTS2", "MANWEAP2", "MANNAV2", "MANREF2", "MANGOOD2"};
  if (kind < 1 || kind > 5) return {};
  const std::string first = TextDB().GetText(kFirst[kind - 1]);
  const std::string second = TextDB().GetText(kSecond[kind - 1]);
  return second.empty() ? first : FormatText("%s %s", {first, second});
}

void CMainInterface::PostProvinceNotice(u32 type, u32 province) {
  const auto post = GetEconomyHooks().postProvinceMessage;
  if (post && IsMapProvince(province)) post(type, GetCountryId(), GetProvince(province).GetName(), province);
}

bool CMainInterface::OpenAnswerPopup(const CAnswerRequest& request) {
  const AnswerPopupMaker make = GetMenuHooks().answerPopups[static_cast<std::size_t>(request.kind)];
  CDrawable* popup = make ? make(*this, request) : nullptr;
  AddPopup(popup);
  return popup != nullptr;
}

// Met or failed: the mission's title and the points it brings or costs,
// told before the country's handler lets the mission go. An outcome for a
// mission that is not one of ours in progress tells nothing, as it changes
// nothing.
void CMainInterface::PostMissionOutcome(const CQZEvent& event, bool met) {
  const CMissionOutcomeBody* body = BodyOf<CMissionOutcomeBody>(event);
  if (!body || body->mission.IsNull()) return;
  if (std::find(activeMissions.begin(), activeMissions.end(), body->mission) == activeMissions.end()) return;
  const CCountryMission* mission = FindMission(body->mission);
  if (!mission) return;
  const std::string points = FormatText("%d", {met ? mission->GetReward() : mission->GetPenalty()});
  const char* title = mission->GetTitle();
  if (const auto post = GetEconomyHooks().postGameMessage) {
    post(met ? 2 : 3, kMissionsWindow, GetCountryId(), title ? title : "", points.c_str());
  }
}

int CMainInterface::OnMissionCompleted(CQZEvent& event) {
  PostMissionOutcome(event, true);
  return CCountry::OnMissionCompleted(event);
}

int CMainInterface::OnMissionFailed(CQZEvent& event) {
  PostMissionOutcome(event, false);
  return CCountry::OnMissionFailed(event);
}

int CMainInterface::OnColonise(CQZEvent& event) {
  const u32 province = SettlerProvince(event);
  const bool settled = province && GetProvince(province).city != nullptr;
  const int answer = CCountry::OnColonise(event);
  PlayUiEffect(kSettledSound);
  PostProvinceNotice(settled ? 136 : 135, province);
  MarkShadingDue();
  SetMapDirty();
  return answer;
}

int CMainInterface::OnColonisationFailed(CQZEvent& event) {
  const u32 province = SettlerProvince(event);
  const int answer = CCountry::OnColonisationFailed(event);
  PlayUiEffect(kSettlingFailedSound);
  PostProvinceNotice(137, province);
  MarkShadingDue();
  SetMapDirty();
  return answer;
}

int CMainInterface::OnColonisationBounced(CQZEvent& event) {
  const u32 province = SettlerProvince(event);
  const int answer = CCountry::OnColonisationBounced(event);
  PlayUiEffect(kSettlingFailedSound);
  PostProvinceNotice(138, province);
  MarkShadingDue();
  SetMapDirty();
  return answer;
}

int CMainInterface::OnEstablishTradePost(CQZEvent& event) {
  const u32 province = SettlerProvince(event);
  const bool hadPost = province && GetProvince(province).tradingPost != nullptr;
  const int answer = CCountry::OnEstablishTradePost(event);
  PlayUiEffect(kSettledSound);
  PostProvinceNotice(hadPost ? 140 : 139, province);
  MarkShadingDue();
  SetMapDirty();
  return answer;
}

int CMainInterface::OnTradePostFailed(CQZEvent& event) {
  const u32 province = SettlerProvince(event);
  const bool hadPost = province && GetProvince(province).tradingPost != nullptr;
  const int answer = CCountry::OnTradePostFailed(event);
  PlayUiEffect(kSettlingFailedSound);
  PostProvinceNotice(hadPost ? 141 : 142, province);
  MarkShadingDue();
  SetMapDirty();
  return answer;
}

int CMainInterface::OnTradePostBounced(CQZEvent& event) {
  const u32 province = SettlerProvince(event);
  const int answer = CCountry::OnTradePostBounced(event);
  PlayUiEffect(kSettlingFailedSound);
  PostProvinceNotice(143, province);
  MarkShadingDue();
  SetMapDirty();
  return answer;
}

int CMainInterface::OnBuildFacility(CQZEvent& event) {
  const CProvinceBody* body = BodyOf<CProvinceBody>(event);
  const u32 province = body && IsMapProvince(body->province) ? body->province : 0;
  const CCity* city = province ? GetProvince(province).city : nullptr;
  const u32 kind = city ? city->facilityUnderConstruction : 0;
  const int answer = CCountry::OnBuildFacility(event);
  PlayUiEffect(kFacilityBuiltSound);
  if (ClockRuns() && kind >= 1 && kind <= 5) {
    if (const auto post = GetEconomyHooks().postProvinceMessage) {
      post(14, GetCountryId(), ManufactoryName(kind).c_str(), province);
    }
  }
  return answer;
}

int CMainInterface::OnBuildFacilityFailed(CQZEvent& event) {
  const CProvinceBody* body = BodyOf<CProvinceBody>(event);
  const u32 province = body && IsMapProvince(body->province) ? body->province : 0;
  const CCity* city = province ? GetProvince(province).city : nullptr;
  const u32 kind = city ? (city->facilityUnderConstruction ? city->facilityUnderConstruction : city->GetManufactory()) : 0;
  if (kind >= 1 && kind <= 5) {
    if (const auto post = GetEconomyHooks().postProvinceMessage) {
      post(15, GetCountryId(), ManufactoryName(kind).c_str(), province);
    }
  }
  return CCountry::OnBuildFacilityFailed(event);
}

int CMainInterface::OnKillLeader(CQZEvent& event) {
  const auto* body = BodyOf<COneIdBody>(event);
  const CLeader* leader = body ? LeaderFromId(body->id) : nullptr;
  if (leader && leader->GetUnit()) {
    PlayUiEffect(kLeaderDiedSound);
    PostMessage(104, GetCountryId(), "", leader->GetName());
  }
  return CCountry::OnKillLeader(event);
}

int CMainInterface::OnActivateLeader(CQZEvent& event) {
  const auto* body = BodyOf<CLeaderToUnitBody>(event);
  const CLeader* leader = body ? LeaderFromId(body->leader) : nullptr;
  if (leader) {
    PlayUiEffect(kLeaderArrivedSound);
    CGameDate quietEnd = GlobalState().startDate;
    quietEnd.AddDays(kQuietStartDays);
    const CUnit* unit = UnitFromId(body->unit);
    if (CurrentGameDate().DayNumber() >= quietEnd.DayNumber() && unit && IsMapProvince(unit->GetLocation())) {
      PostMessage(105, GetCountryId(), leader->GetName(), GetProvince(unit->GetLocation()).GetName());
    }
  }
  return CCountry::OnActivateLeader(event);
}

int CMainInterface::OnDiscoverProvince(CQZEvent& event) {
  const CSimpleBody* body = BodyOf<CSimpleBody>(event);
  if (body && IsMapProvince(body->value)) {
    PostProvinceNotice(144, body->value);
    DiscoverProvinceAndShow(GetCountryId(), body->value);
  }
  return CCountry::OnDiscoverProvince(event);
}

int CMainInterface::OnAskExtendLoan(CQZEvent& event) {
  OpenAnswerPopup(AskFor(AnswerPopupKind::kLoanExpired, event));
  return CCountry::OnAskExtendLoan(event);
}

int CMainInterface::OnOfferLoan(CQZEvent& event) {
  OpenAnswerPopup(AskFor(AnswerPopupKind::kLoanOffer, event));
  return CCountry::OnOfferLoan(event);
}

int CMainInterface::OnOfferPeace(CQZEvent& event) {
  CCountry::OnOfferPeace(event);
  const auto* body = BodyOf<CPeaceAnswerBody>(event);
  if (!body) return kConsumed;
  // A country that holds nothing has nothing to bargain with.
  if (controlledProvinces.IsEmpty()) {
    RequestAcceptPeace(body->first, body->alliance);
    return kConsumed;
  }
  OpenAnswerPopup(AskFor(AnswerPopupKind::kPeace, event));
  return kConsumed;
}

int CMainInterface::OnInviteAlliance(CQZEvent& event) {
  OpenAnswerPopup(AskFor(AnswerPopupKind::kAllianceInvitation, event));
  return CCountry::OnInviteAlliance(event);
}

int CMainInterface::OnAskJoinAlliance(CQZEvent& event) {
  OpenAnswerPopup(AskFor(AnswerPopupKind::kAskJoinAlliance, event));
  return CCountry::OnAskJoinAlliance(event);
}

int CMainInterface::OnRequestHonorAlliance(CQZEvent& event) {
  CCountry::OnRequestHonorAlliance(event);
  OpenAnswerPopup(AskFor(AnswerPopupKind::kHonourAlliance, event));
  return kConsumed;
}

int CMainInterface::OnInviteToWarPact(CQZEvent& event) {
  OpenAnswerPopup(AskFor(AnswerPopupKind::kWarPact, event));
  return CCountry::OnInviteToWarPact(event);
}

int CMainInterface::OnAskShareExploration(CQZEvent& event) {
  OpenAnswerPopup(AskFor(AnswerPopupKind::kExchange, event));
  return CCountry::OnAskShareExploration(event);
}

int CMainInterface::OnAcceptShareExploration(CQZEvent& event) {
  PostMessage(94, GetCountryId(), "", "");
  return CCountry::OnAcceptShareExploration(event);
}

int CMainInterface::OnDeclineShareExploration(CQZEvent& event) {
  const CTwoWordBody* body = BodyOf<CTwoWordBody>(event);
  PostMessage(93, GetCountryId(), "", body ? CountryName(body->first) : "");
  return CCountry::OnDeclineShareExploration(event);
}

int CMainInterface::OnStealExploration(CQZEvent& event) {
  const CTwoWordBody* body = BodyOf<CTwoWordBody>(event);
  if (body && (body->second & 0xFF) != 0) PostMessage(149, GetCountryId(), "", CountryName(body->first));
  return CCountry::OnStealExploration(event);
}

int CMainInterface::OnDiscoverCountry(CQZEvent& event) {
  const CTwoWordBody* body = BodyOf<CTwoWordBody>(event);
  PostMessage(150, GetCountryId(), "", body ? CountryName(body->first) : "");
  return CCountry::OnDiscoverCountry(event);
}

int CMainInterface::OnDestroyTradePost(CQZEvent& event) {
  const CProvinceBody* body = BodyOf<CProvinceBody>(event);
  if (body && IsMapProvince(body->province)) {
    const CProvince& province = GetProvince(body->province);
    if (const CCountry* controller = province.GetController()) {
      PostMessage(118, controller->GetCountryId(), controller->GetName(), province.GetName());
    }
  }
  return CCountry::OnDestroyTradePost(event);
}

int CMainInterface::OnProposal(CQZEvent& event) {
  const CTwoWordBody* body = BodyOf<CTwoWordBody>(event);
  if (body && body->second == kExchangeProposal) OpenAnswerPopup(AskFor(AnswerPopupKind::kExchange, event));
  return CCountry::OnProposal(event);
}

void CMainInterface::CallAlliesToArms(u32 enemy, const CObjectId& war, const CObjectId& side, u32 flag) {
  CAnswerRequest request;
  request.kind = AnswerPopupKind::kCallToArms;
  request.country = enemy;
  request.war = war;
  request.side = side;
  request.flag = flag;
  OpenAnswerPopup(request);
}

void CMainInterface::UseDiplomat(std::unique_ptr<CQZEvent> event, u32 target) {
  if (event) lastDiplomaticAction = event->GetType();
  CCountry::UseDiplomat(std::move(event), target);
}

}  // namespace qz

// The 27 actions of the tutorial's steps: what each does to the world or
// the interface, and what a waiting step waits for.
#include <algorithm>
#include <string>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/TechBase.h"
#include "country/object/CountryTable.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/requests/RequestBodies.h"
#include "military/units/NavalUnit.h"
#include "military/units/Unit.h"
#include "platform/pictures/Screen.h"
#include "reports/messages/MessageBoxes.h"
#include "reports/messages/MessageCenter.h"
#include "reports/messages/PauseControl.h"
#include "reports/tutorial/TutorialScreen.h"
#include "ui/screen/InfoArrow.h"
#include "ui/toolkit/ButtonSet.h"
#include "ui/toolkit/WindowFrame.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr u32 kTutorialMessageType = 1;
// A province arrow stays until "RemoveArrows": a century is more than the
// lesson lasts.
constexpr CGameDate kProvinceArrowDuration{0, 0, 100};

// A blank text field stays blank and is not looked up.
const char* Text(const std::string& key) { return key.empty() ? "" : TextDB().GetText(key); }

// Guards the province table: an id that is no map province gives null, which the callers test. A
// script can also be handed over whole, so its ids need not have passed the parser's check.
CProvince* MapProvince(i32 id) {
  return IsMapProvince(static_cast<u32>(id)) ? &GetProvince(static_cast<u32>(id)) : nullptr;
}

}  // namespace

// Carries out a step or tests its condition, and tells whether the lesson may go on. Steps that do
// something return true on their first call, apart from the message and arrow steps; tests return
// false until the player has met them. A test may thus be asked many times and must bear being
// repeated.
bool CTutorialScreen::Act(CTutorialStep& step) {
  switch (step.action) {
    case kTutorialShowMessage: return ShowMessage(step);
    case kTutorialSetNatives: SetNatives(step); return true;
    case kTutorialDiscover: return Discovered(step);
    // Number A is a minimum, so 0 passes at once and having more than asked is fine.
    case kTutorialCheckNumArmies: return CountUnits(false) >= step.numberA;
    case kTutorialCheckNumNavies: return CountUnits(true) >= step.numberA;
    case kTutorialColonization: return Colonised(step);
    case kTutorialNativesCleared: return NativesCleared(step);
    case kTutorialAlwaysSuccess: alwaysSuccess = 1; return true;
    // The arrows need the screen's positions: the drawing places them.
    case kTutorialAddArrows:
    case kTutorialAddArrowsPos:
    case kTutorialAddArrowsPid: return false;
    case kTutorialRemoveArrows: arrows_.clear(); return true;
    case kTutorialCreateCot: CreateCentres(step); return true;
    case kTutorialAddMerchants: SendMerchants(step); return true;
    // The merchant-success handler completes it.
    case kTutorialCheckMerchant: return step.arguments.empty();
    // The level is compared with number B, unlike the counts, which use A. Without a technology
    // object the step goes on waiting.
    case kTutorialCheckTradeLevel: return technology && technology->GetLevel(kTradeTech) >= step.numberB;
    case kTutorialSetProvinceIW: ShowProvinceWindow(step); return true;
    case kTutorialCheckMilAlliance: return InAlliance(step);
    case kTutorialDiscoverCapital: DiscoverCapitals(step); return true;
    case kTutorialCheckForCities: return CheckForCities(step);
    case kTutorialCheckForArmies: return ArmiesInRemembered(step);
    case kTutorialDeclareWar: DeclareWar(step); return true;
    case kTutorialCheckIfAnyLoadedUnits: return AnyLoadedUnits();
    case kTutorialEnableCavalry: cavalryEnabled = 1; return true;
    case kTutorialCheckNumTradingPosts: return static_cast<i32>(tradingPosts.GetCount()) >= step.numberA;
    case kTutorialDisableButtons: SetButtons(step, false); return true;
    case kTutorialEnableButtons: SetButtons(step, true); return true;
    // An id outside the list counts as done, so it cannot hold up the lesson.
    default: return true;
  }
}

// The first call opens the box and stops game time; later calls wait until
// the side bar no longer holds a box of that serial. A message the player
// reads in the log only (no box) is done at once: nothing would close it.
bool CTutorialScreen::ShowMessage(CTutorialStep& step) {
  // This flag tells the first call from the later ones. It is cleared along with the serial once
  // the box is gone, so that the next message step starts afresh.
  if (messageShown_) {
    if (openMessage_ != 0 && IsMessageBoxOpen(openMessage_)) return false;
    openMessage_ = 0;
    messageShown_ = 0;
    messageClosed_ = 1;
    // Only a pause that this step asked for is lifted. If the game already stood still when the
    // box opened, pausedForMessage_ is clear and the pause stays.
    if (pausedForMessage_) PostLocalPause(CQZEVT_UNPAUSE);
    pausedForMessage_ = 0;
    return true;
  }
  // A step not built by the parser may hold fewer than four texts, and the lines below index all
  // four.
  step.texts.resize(kTutorialMessageTexts);
  const std::string first = Text(step.texts[0]);
  const std::string second = Text(step.texts[1]);
  const std::string third = Text(step.texts[2]);
  std::string fourth = Text(step.texts[3]);
  // Puts the name of the province remembered by the last successful city search into the fourth
  // text. While the remembered id is no map province, the text stays as written.
  if (const CProvince* place = MapProvince(rememberedProvince_)) {
    fourth = FormatText(fourth, {place->GetName()});
  }
  // The post itself does not say whether it opened a box, so the last serial is compared before
  // and after it. An unchanged serial means that there is no box to wait for.
  const u32 before = LastMessageBoxSerial();
  // The fourth text is passed ahead of the third, so the arguments do not follow the script's
  // order.
  MessageCenter().Post5(kTutorialMessageType, static_cast<i32>(GetCountryId()), "", first, second, fourth, third);
  const u32 after = LastMessageBoxSerial();
  if (after == before || !IsMessageBoxOpen(after)) return true;
  messageShown_ = 1;
  openMessage_ = after;
  ShowArrowedProvincesBesideBox();
  // A box whose type pauses has stopped the game itself.
  const CPauseControl* pause = GetPauseControl();
  if (!pause || !pause->IsPaused()) {
    PostLocalPause(CQZEVT_PAUSE);
    pausedForMessage_ = 1;
  }
  return false;
}

// Completes the three arrow actions, for which Act returns false. New arrows are appended to
// arrows_, which owns them, so those of earlier steps stay until a step clears the list. False for
// another action means that nothing was done.
bool CTutorialScreen::ArrowAction(const CTutorialStep& step) {
  const auto& args = step.arguments;
  switch (step.action) {
    case kTutorialAddArrows:
      for (const i32 button : args) arrows_.push_back(std::make_unique<CInfoArrow>(static_cast<u32>(button), nullptr));
      return true;
    case kTutorialAddArrowsPos: {
      // A position off the screen is held at its edge.
      const i32 right = std::max(GetScreenWidth() - 1, 1);
      const i32 bottom = std::max(GetScreenHeight() - 1, 1);
      // Takes the coordinates in pairs; a single one left at the end is ignored.
      for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        arrows_.push_back(std::make_unique<CInfoArrow>(std::clamp(args[i], 1, right), std::clamp(args[i + 1], 1, bottom),
                                                       nullptr));
      }
      return true;
    }
    case kTutorialAddArrowsPid:
      for (const i32 province : args) {
        arrows_.push_back(std::make_unique<CInfoArrow>(kProvinceArrowDuration, static_cast<u32>(province), 0u));
      }
      ShowArrowedProvincesBesideBox();
      return true;
    default: return false;
  }
}

void CTutorialScreen::SetNatives(const CTutorialStep& step) const {
  for (const i32 id : step.arguments) {
    // The count is held between 0 and the province's maximum: with a maximum of 5000, number A of
    // 8000 sets 5000 and -1 sets 0. The inner max keeps the range valid for a negative maximum.
    if (CProvince* p = MapProvince(id)) p->SetNatives(std::clamp(step.numberA, 0, std::max(p->nativesMax, 0)));
  }
}

// Counts the listed provinces this country knows and leaves the choice between any and all to
// Enough. The colony, natives, alliance and city tests work the same way.
bool CTutorialScreen::Discovered(const CTutorialStep& step) const {
  std::size_t met = 0;
  for (const i32 id : step.arguments) {
    if (const CProvince* p = MapProvince(id); p && p->IsKnownBy(GetCountryId())) ++met;
  }
  return Enough(step, met);
}

i32 CTutorialScreen::CountUnits(bool naval) const {
  i32 count = 0;
  units.Each([&](CNamedObject* object) {
    const auto* unit = dynamic_cast<const CUnit*>(object);
    // The list holds named objects of a general type, hence the cast. A unit that is neither naval
    // nor land falls into neither count.
    if (unit && unit->IsNaval() == naval && (naval || unit->IsLand())) ++count;
  });
  return count;
}

// A city counts only while this country both owns and controls its province, so one held by an
// enemy fails. The id must be a map province, as it goes to the table without a test.
bool CTutorialScreen::HasOwnCity(u32 province) const {
  const CProvince& p = GetProvince(province);
  return p.city != nullptr && p.GetOwner() == this && p.GetController() == this;
}

bool CTutorialScreen::Colonised(const CTutorialStep& step) const {
  std::size_t met = 0;
  for (const i32 id : step.arguments) met += HasOwnCity(static_cast<u32>(id)) ? 1 : 0;
  return Enough(step, met);
}

bool CTutorialScreen::NativesCleared(const CTutorialStep& step) const {
  std::size_t met = 0;
  for (const i32 id : step.arguments) {
    const CProvince* p = MapProvince(id);
    // Natives still living there rule the province out, whoever's troops are present.
    if (!p || p->natives > 0) continue;
    // Stays true for a province without units; a single unit of another country makes it false.
    bool ours = true;
    p->units->Each([&](CUnit* unit) { ours = ours && unit && unit->GetOwner() == this; });
    met += ours ? 1 : 0;
  }
  return Enough(step, met);
}

void CTutorialScreen::CreateCentres(const CTutorialStep& step) const {
  for (const i32 id : step.arguments) CentresOfTrade().AddCentreOfTrade(static_cast<u32>(id));
}

// Merchants granted, then sent to each listed province's centre of trade as
// the player would send them, arriving as a merchant sent from here would.
void CTutorialScreen::SendMerchants(const CTutorialStep& step) {
  // A negative number would turn into a huge one when cast to unsigned for the event body.
  const i32 count = std::max(step.numberA, 0);
  for (const i32 id : step.arguments) {
    const CProvince* p = MapProvince(id);
    if (!p || !p->cot) continue;
    // The grant comes before the sending and is repeated for each listed province with a centre:
    // number A of 5 and three such provinces grant 15 merchants.
    GrantMerchants(count);
    // The merchants go to the province whose id the centre carries, which need not be the listed
    // one.
    const u32 centre = p->cot->provinceId;
    auto event = std::make_unique<CPayloadEvent<CMerchantBody>>(CQZEVT_SEND_MERCHANT, CountryId(GetCountryId()));
    CMerchantBody& body = event->Body();
    body.province = centre;
    body.count = static_cast<u32>(count);
    body.arrival.date = CurrentGameDate().Plus(GetMerchantArrivalDate(centre));
    body.success = 1;
    RouteEventEverywhereNow(std::move(event));
  }
}

void CTutorialScreen::ShowProvinceWindow(const CTutorialStep& step) {
  // Only the first listed province is used; an empty list leaves the interface as it is.
  if (step.arguments.empty()) return;
  const u32 province = static_cast<u32>(step.arguments.front());
  // The province is selected and made current before the window opens, so that both are already
  // set when it does.
  SelectProvince(province);
  currentProvince = province;
  ShowWindow(kWindowOwnProvince);
}

bool CTutorialScreen::InAlliance(const CTutorialStep& step) const {
  std::size_t met = 0;
  for (const i32 id : step.arguments) {
    // The whole test comes before the "?", so each ally adds 1; while relations is null nothing is
    // counted.
    met += relations && relations->FindMilitaryAllianceWith(static_cast<u32>(id)) != nullptr ? 1 : 0;
  }
  return Enough(step, met);
}

// Each capital as the country's own discovery would make it known (the
// owner learns of the country too).
void CTutorialScreen::DiscoverCapitals(const CTutorialStep& step) {
  for (const i32 id : step.arguments) {
    const CCountry* other = GetCountry(static_cast<u32>(id));
    const CProvince* capitalProvince = other ? other->GetCapitalProvince() : nullptr;
    // A capital already known is skipped, so no second discovery event is sent for it.
    if (!capitalProvince || capitalProvince->IsKnownBy(GetCountryId())) continue;
    auto event = std::make_unique<CPayloadEvent<CSimpleBody>>(CQZEVT_DISCOVERPROVINCE, CountryId(GetCountryId()));
    event->Body().value = capitalProvince->provinceId;
    RouteEventEverywhereNow(std::move(event));
  }
}

bool CTutorialScreen::CheckForCities(const CTutorialStep& step) {
  std::size_t met = 0;
  for (const i32 id : step.arguments) {
    if (!HasOwnCity(static_cast<u32>(id))) continue;
    // Remembers the first listed city that is ours: of 10, 20 and 30 with only 20 and 30 ours, it
    // is 20. The message text and the army test use it later. When none is ours the earlier value
    // stays.
    if (met == 0) rememberedProvince_ = id;
    ++met;
  }
  return Enough(step, met);
}

bool CTutorialScreen::ArmiesInRemembered(const CTutorialStep& step) const {
  const CProvince* p = MapProvince(rememberedProvince_);
  // Without a remembered province the step waits, so a city search has to come earlier in the
  // script.
  if (!p) return false;
  i32 men = 0;
  p->units->Each([&](CUnit* unit) {
    // Adds up men, not units: armies of 6000 and 4000 together meet a number A of 10000. Foreign
    // troops and ships in the province do not count.
    if (unit && unit->IsLand() && unit->GetOwner() == this) men += unit->GetSize();
  });
  return men >= step.numberA;
}

// Only requests the wars; the step is done once the requests are made and does not wait for their
// outcome.
void CTutorialScreen::DeclareWar(const CTutorialStep& step) {
  for (const i32 id : step.arguments) RequestSetupWar(static_cast<u32>(id));
}

bool CTutorialScreen::AnyLoadedUnits() const {
  bool loaded = false;
  units.Each([&](CNamedObject* object) {
    const auto* fleet = dynamic_cast<const CNavalUnit*>(object);
    loaded = loaded || (fleet && fleet->HasCargo());
  });
  return loaded;
}

// disabledButtons_ holds an id at most once, so one enabling step undoes any number of disabling
// ones. The list and the button must change together: an id left in the list would be switched off
// again by ApplyDisabledButtons.
void CTutorialScreen::SetButtons(const CTutorialStep& step, bool enable) {
  for (const i32 id : step.arguments) {
    auto at = std::find(disabledButtons_.begin(), disabledButtons_.end(), id);
    if (enable) {
      if (at != disabledButtons_.end()) disabledButtons_.erase(at);
      Buttons().EnableButton(id);
    } else {
      if (at == disabledButtons_.end()) disabledButtons_.push_back(id);
      Buttons().DisableButton(id);
    }
  }
}

// The interface enables its buttons anew as windows open and close; the
// script's disabled ones stay so.
void CTutorialScreen::ApplyDisabledButtons() {
  for (const i32 id : disabledButtons_) Buttons().DisableButton(id);
}

}  // namespace qz

// The player's OK before an order that costs money or cannot be undone: the
// question of each action with its price, and the request made once the
// player accepts.
#include <string>

#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "country/rulers/CountryReligion.h"
#include "country/rulers/Leader.h"
#include "military/units/Unit.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/ConfirmDialog.h"
#include "ui/toolkit/UiHooks.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

enum Action : i32 {
  kAskManufactory = 0,
  kAskFortress = 1,
  kAskMerchant = 2,
  kAskDisband = 3,
  kAskReligion = 4,
  kAskBailiff = 5,
  kAskCourthouse = 6,
  kAskCityRights = 7,
  kAskBarracks = 8,
  kAskShipyard = 9,
};

constexpr i32 kDisbandArmySound = 14;
constexpr i32 kDisbandFleetSound = 15;

// The city improvements: the question's key, the price before the price
// factor and the improvement kind asked for.
struct Improvement {
  const char* key;
  i32 basePrice;
  u32 kind;
};
constexpr Improvement kImprovements[] = {
    {"CONFIRMBAILIFF", 50, 2},    {"CONFIRMCOURTHOUSE", 100, 4}, {"CONFIRMCITYRIGHTS", 50, 3},
    {"CONFIRMBARRACKS", 250, 1},  {"CONFIRMSHIPYARD", 1000, 0},
};

const Improvement* ImprovementOf(i32 action) {
  return action >= kAskBailiff && action <= kAskShipyard ? &kImprovements[action - kAskBailiff] : nullptr;
}

const char* ProvinceName(u32 province) { return IsMapProvince(province) ? GetProvince(province).GetName() : ""; }

}  // namespace

void CMainInterface::AskConfirmation(i32 action) {
  // The question takes the player's eye: no tooltip stays over it.
  instantText_.clear();
  delayedText_.clear();
  if (action < kAskManufactory || action > kAskShipyard) return;
  const u32 province = pending.province;
  CTextDB& texts = TextDB();
  std::string question;
  switch (action) {
    case kAskManufactory:
      question = FormatText(texts.GetText("CONFIRMMAN"),
                            {ProvinceName(province), static_cast<i32>(GetFacilityCost(province, pending.facilityKind))});
      break;
    case kAskFortress:
      pending.fortressProvince = province;
      question = FormatText(texts.GetText("CONFIRMFORT"),
                            {ProvinceName(province), static_cast<i32>(GetFortressCost(province))});
      break;
    case kAskMerchant:
      question = FormatText(texts.GetText("CONFIRMMERCHANT"),
                            {ProvinceName(province), static_cast<i32>(GetMerchantCost(province))});
      break;
    case kAskDisband: {
      if (pending.disbandList.empty()) {
        selection_.ForEachUnit([this](CUnit* unit) { pending.disbandList.push_back(unit->GetId()); });
      }
      const CUnit* unit = GetSelectedObject();
      const CLeader* commander = unit ? unit->GetCommander() : nullptr;
      // A unit gone meanwhile has no commander to name.
      question = commander && commander->IsHistorical()
                     ? FormatText(texts.GetText("CONFIRMDISBANDHIS"), {commander->GetName()})
                     : FormatText(texts.GetText("CONFIRMDISBAND"));
      break;
    }
    case kAskReligion: {
      const char* current = ReligionText(religion.stateReligion);
      question = FormatText(texts.GetText("CONFIRMRELIGION"), {current, ReligionText(pending.religion), current});
      break;
    }
    default: {
      const Improvement& improvement = *ImprovementOf(action);
      const i32 price = static_cast<i32>((GetPriceFactor() + 1.0) * improvement.basePrice);
      question = FormatText(texts.GetText(improvement.key), {ProvinceName(province), price});
      break;
    }
  }
  pending.question = question;
  pending.dialog = std::make_unique<CConfirmDialog>(pending.question, action, this);
}

void CMainInterface::ExecuteConfirmedAction(i32 action) {
  const u32 province = pending.province;
  switch (action) {
    case kAskManufactory: RequestBuildFacility(province, pending.facilityKind); return;
    case kAskFortress: RequestExpandFortress(pending.fortressProvince); return;
    case kAskMerchant:
      SendMerchant(province);
      pending.lastMerchantTarget = province;
      return;
    case kAskDisband: {
      if (const CUnit* unit = GetSelectedObject()) {
        PlayUiEffect(unit->IsNaval() ? kDisbandFleetSound : kDisbandArmySound);
      }
      const std::vector<CObjectId> list = std::move(pending.disbandList);
      pending.disbandList.clear();
      for (const CObjectId& id : list) {
        CUnit* unit = UnitFromId(id);
        if (unit && unit->selected) RequestDisbandUnit(*unit);
      }
      ClearUnitSelection();
      ShowWindow(kWindowEmpty);
      return;
    }
    case kAskReligion:
      RequestChangeReligion(pending.religion);
      ShowWindow(kWindowEmpty);
      return;
    default:
      if (const Improvement* improvement = ImprovementOf(action)) RequestBuildImprovement(province, improvement->kind);
      return;
  }
}

int CMainInterface::OfferToConfirmation(CQZEvent& event) {
  if (!pending.dialog) return kNotConsumed;
  const int answer = pending.dialog->HandleEvent(event);
  if (answer != kRemoveAndDelete) return answer;
  pending.dialog.reset();
  // The dialog is done; to the country list a 1 would mean "delete me".
  return kConsumed;
}

}  // namespace qz

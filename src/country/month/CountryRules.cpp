// Small rules of the country that other rules call: the manufactory limit,
// the victory mission's progress from a peace, a temporary change of a
// monarch value, the scandal texts, the goods production, and what a change
// of war status refreshes.
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/TextDB.h"
#include "core/keywords/StatementReader.h"
#include "country/economy/TechBase.h"
#include "country/month/CountryEvents.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/rulers/Monarch.h"
#include "world/map/FixedIds.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"
#include "world/settlements/City.h"
#include "world/settlements/Settlement.h"
#include "world/settlements/TradingPost.h"

namespace qz {
namespace {

constexpr u32 kRussia = 7;
constexpr u32 kTurkey = 10;


}  // namespace

i32 CCountry::GetLandLevel() const { return technology ? technology->GetLevel(kLandTech) : 0; }
i32 CCountry::GetNavalLevel() const { return technology ? technology->GetLevel(kNavalTech) : 0; }

i32 CCountry::GetManufactoryLimit() const {
  const i32 y = std::max(CurrentGameDate().year - 1520, 0);
  const i32 base = y / 20;
  f32 f = 0.5f;
  if (countryId_ == kEngland) f = 1.0f;
  if (countryId_ == kRussia) f = y < 180 ? -0.5f : 0.0f;
  if (countryId_ == kSpain || countryId_ == kTurkey) f = -0.5f;
  const i32 extra = static_cast<i32>(std::trunc(static_cast<f32>(y) * f * 0.016666668f));
  return std::max(base + extra, 2);
}

void CCountry::AddPeaceMissionProgress(const std::vector<u32>& provinces) {
  const u32 n = missionArea.GetCount();
  if (n == 0) return;
  i32 k = 0;
  for (CListCell* cell = missionArea.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    const i32 id = ListValueToInt(cell->value);
    k += static_cast<i32>(std::count(provinces.begin(), provinces.end(), static_cast<u32>(id)));
  }
  missionPercentage += 101.0f / static_cast<f32>(n) * static_cast<f32>(k);
}

// Without a ruler there is no value to change and none to restore.
void CCountry::ChangeMonarchValueTemporarily(u32 which, i32 amount, i32 months) {
  if (!monarch) return;
  const i32 a = std::min(monarch->adm, 9);
  const i32 d = std::min(monarch->dip, 9);
  const i32 m = std::min(monarch->mil, 9);
  i32 values[3] = {a, d, m};
  if (which < 3) values[which] = std::max(values[which] - amount, 1);
  const CObjectId self = idHolder_.GetId();
  PostEventEverywhereNow(std::make_unique<CLeaderEvent>(CQZEVT_SET_MONARCH_VALUES, self, static_cast<u32>(values[0]),
                                                        static_cast<u32>(values[1]), static_cast<u32>(values[2])));
  CGameDate back = CurrentGameDate();
  back.AddMonths(months);
  PostMonarchRestore({back, a, d, m});
}

void CCountry::PostMonarchRestore(const CMonarchRestore& restore) {
  const CGameDate today = CurrentGameDate();
  std::erase_if(monarchRestores, [&](const CMonarchRestore& r) { return r.date.DayNumber() <= today.DayNumber(); });
  monarchRestores.push_back(restore);
  PostEventEverywhereAt(std::make_unique<CLeaderEvent>(CQZEVT_SET_MONARCH_VALUES, idHolder_.GetId(),
                                                       static_cast<u32>(restore.adm), static_cast<u32>(restore.dip),
                                                       static_cast<u32>(restore.mil)),
                        restore.date);
}

bool IsEventUndoType(u32 type) {
  return type == CQZEVT_TRADE_RESTRICTIONS || type == CQZEVT_GOLD_LOST || type == CQZEVT_REMOVE_MINISTER;
}

void CCountry::PostEventUndo(const CEventUndo& undo) {
  if (!IsEventUndoType(undo.type)) return;
  const CGameDate today = CurrentGameDate();
  std::erase_if(eventUndos, [&](const CEventUndo& u) { return u.date.DayNumber() <= today.DayNumber(); });
  eventUndos.push_back(undo);
  // The host's copy reaches every machine when it falls due.
  PostEventEverywhereAt(std::make_unique<CPlainEvent>(undo.type, idHolder_.GetId()), undo.date);
}

const char* GetScandalTypeText(i32 type) {
  static constexpr const char* kKeys[] = {"SCANDALTYPESEX", "SCANDALTYPEMONEY", "SCANDALTYPEFAMILY",
                                          "SCANDALTYPECORRUPTION", "SCANDALTYPEBETRAYAL"};
  if (type < 0 || type > 4) return "";
  return TextDB().GetText(kKeys[type]);
}

void CCountry::RecountGoodsProduction() {
  goodsProduction.fill(0.0f);
  tradedGoods.fill(0.0f);
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.GetOwner() != this || p.GetGoods() == nullptr) continue;
    const CSettlement* settlement = p.city ? static_cast<const CSettlement*>(p.city) : p.tradingPost;
    const u32 goods = p.GetGoods()->index;
    if (settlement && goods < goodsProduction.size()) goodsProduction[goods] += settlement->GetValue();
  }
}

void CCountry::OnWarStatusChanged() {
  const CountryHooks& hooks = GetCountryHooks();
  for (CListCell* cell = controlledProvinces.GetFirst(); cell; cell = cell->next) {
    const i32 id = ListValueToInt(cell->value);
    if (!cell->removed && id >= 1 && id <= static_cast<i32>(kLastMapProvince)) GetProvince(static_cast<u32>(id)).UpdateBlockade();
  }
  RecomputeControlledProvinces(this);
  if (hooks.updateExiled) hooks.updateExiled(units);
  // The host ends the battles the change leaves without a war last: the
  // others hear of those ends after this change, and every machine must
  // lay out the supply in that order.
  if (IsHost() && hooks.validateCombats) hooks.validateCombats(*this);
}

}  // namespace qz

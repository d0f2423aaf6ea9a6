#include "country/economy/LevelTables.h"
#include "country/economy/TechBase.h"
#include "country/state/GlobalState.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/economy/TechBase.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/state/EventFlagIndices.h"
#include "world/map/MapConstants.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {


bool Flag(u32 index) {
  auto ask = GetGlobalStateHooks().rawFlag;
  return ask && ask(index);
}

// _CQZEVT_WHITE_PEACE_: the war's id after the head.
struct CWhitePeaceBody {
  CEventBody head;
  CObjectId war;
};
static_assert(sizeof(CWhitePeaceBody) == 28 && offsetof(CWhitePeaceBody, war) == 20);

// England's yearly religious unrest.
constexpr u32 kUnrestCountry = 1;
constexpr u32 kUnrestFirstProvince = 240;
constexpr u32 kUnrestLastProvince = 250;
constexpr int kUnrestChance = 5;
constexpr u32 kUnrestEvent = 7;

bool IsImperialStateId(u32 id) {
  static constexpr u32 kStates[] = {3, 6, 18, 19, 20, 21, 27, 30, 31, 36, 38, 49, 50, 56, 61, 83, 84};
  return std::find(std::begin(kStates), std::end(kStates), id) != std::end(kStates);
}

}  // namespace

GlobalStateHooks& GetGlobalStateHooks() {
  static GlobalStateHooks hooks;
  return hooks;
}

bool GameLoadedFromSave() {
  const auto loaded = GetGlobalStateHooks().loadedFromSave;
  return loaded && loaded();
}

CGlobalState& GlobalState() {
  static CGlobalState state;
  return state;
}

u32 RevoltBand(i32 year) {
  static constexpr i32 kBandEnds[] = {1520, 1560, 1615, 1665, 1700, 1760};
  u32 band = 0;
  while (band < std::size(kBandEnds) && year >= kBandEnds[band]) ++band;
  return band;
}

CGlobalState::CGlobalState() = default;
CGlobalState::~CGlobalState() = default;

void CGlobalState::Init() {
  emperor = kDefaultEmperor;
  discoveries = std::make_unique<CDiscoveries>();
  establishments = std::make_unique<CEstablishments>();
  LoadRevoltTable();
  LoadRevoltRecords();
  LoadColonists();
  LoadTraders();
  LoadLevelTables();
}

void CGlobalState::ClearConsoleSwitches() {
  rebelsOff = 0;
  fogOfWarOff = 0;
  totalControl = 0;
  noTroopLimits = 0;
  aiPeaceful = 0;
  nativesAsleep = 0;
}

void CGlobalState::Free() {
  ClearDiplomacyLists();
  discoveries.reset();
  establishments.reset();
  for (auto& record : revoltRecords) record.reset();
  FreeLevelTables();
}

f32 CGlobalState::ColonistFactor(u32 row, u32 countryId) const {
  return row < kTableRows && countryId < kTableColumns ? colonists[row].factor[countryId] : 0.0f;
}

f32 CGlobalState::TraderFactor(u32 row, u32 countryId) const {
  return row < kTableRows && countryId < kTableColumns ? traders[row].factor[countryId] : 0.0f;
}

i32 CGlobalState::RevoltValue(u32 countryId, u32 band, u32 index) const {
  return countryId < revolt.size() && band < kRevoltBands && index < kRevoltValues ? revolt[countryId][band][index] : 0;
}

const CRevoltCountry* CGlobalState::RevoltRecord(u32 countryId) const {
  return countryId < revoltRecords.size() ? revoltRecords[countryId].get() : nullptr;
}

void CGlobalState::Grow(u32 index, f32 amount) const {
  const GlobalStateHooks& hooks = GetGlobalStateHooks();
  if (!hooks.progress || !hooks.setProgress) return;
  hooks.setProgress(index, std::min(hooks.progress(index) + amount, kEventProgressCap));
}

int CGlobalState::HandleEvent(CQZEvent& event) {
  switch (event.GetType()) {
    case CQZEVT_TIMER_MONTH: OnMonth(); break;
    case CQZEVT_TIMER_YEAR: OnYear(); break;
    case CQZEVT_GAME_STARTED: OnGameStarted(); break;
    default: break;
  }
  // An alliance's end is checked when a date is done (DateDone), not in a
  // frame: frames fall on different dates on different machines.
  if (event.GetType() != CQZEVT_TIMER_TICK_LOOP) DiplomacyLists().alliances.OfferEvent(event);
  return 0;
}

void CGlobalState::OnMonth() {
  const f32 step = DiplomacyLists().wars.IsEmpty() ? 0.01f : 0.25f;
  if (Flag(kCounterReformFlag)) Grow(kCounterReformEndFlag, step);
  Grow(kProtestantFlag, step);
  if (Flag(kReformedFlag)) {
    i32 reformed = 0;
    for (u32 id = 0; id < kCountrySlots; ++id) {
      const CCountry* c = GetCountry(id);
      if (c && (c->religion.stateReligion == kProtestant || c->religion.stateReligion == kReformed)) ++reformed;
    }
    Grow(kCounterReformFlag, 0.01f * static_cast<f32>(1 + reformed));
  }
  if (CurrentGameDate().year > 1620) {
    const i32 alliances = static_cast<i32>(DiplomacyLists().alliances.GetCount());
    Grow(kJapanClosedFlag, (static_cast<f32>(alliances / 3) + 3.0f) * (1.0f / 12.0f));
  }
  MonthlyRecount();
}

void CGlobalState::OnYear() {
  if (CurrentGameDate().year > 1500) {
    Grow(kProtestantFlag, 2.0f);
    if (Flag(kProtestantFlag)) Grow(kReformedFlag, 2.0f);
  }
  if (Flag(kReformedFlag)) Grow(kCounterReformFlag, 4.0f);
  if (Flag(kCounterReformFlag)) Grow(kCounterReformEndFlag, 0.5f);
  if (Flag(kReformedFlag) && IsHost()) RollEnglishUnrest();
}

// Random event 7 befalls England, 5 years in 100, while one of the English
// heartland's provinces 240 to 250 keeps a faith other than England's. The
// host alone rolls, from its own stream, and the event it starts reaches
// every machine.
void CGlobalState::RollEnglishUnrest() const {
  const CCountry* england = GetCountry(kUnrestCountry);
  if (!england || !ProvinceTable().HasRecords()) return;
  const int faith = static_cast<int>(england->religion.stateReligion);
  bool dissent = false;
  for (u32 id = kUnrestFirstProvince; id <= kUnrestLastProvince; ++id) {
    if (GetProvince(id).GetReligion() != faith) dissent = true;
  }
  if (!dissent || LocalRoll() % 100 >= kUnrestChance) return;
  if (const auto force = GetGlobalStateHooks().forceRandomEvent) force(kUnrestCountry, kUnrestEvent);
}

bool CGlobalState::SideHoldsProvincesOf(const CWar& war, bool attackersHold) {
  const CAlliance* holders = attackersHold ? war.attackers.get() : war.defenders.get();
  const CAlliance* losers = attackersHold ? war.defenders.get() : war.attackers.get();
  if (!holders || !losers) return false;
  for (u32 owner : losers->members) {
    const CCountry* country = GetCountry(owner);
    if (!country) continue;
    for (CListCell* cell = country->ownedProvinces.GetFirst(); cell; cell = cell->next) {
      if (cell->removed) continue;
      const u32 id = static_cast<u32>(ListValueToInt(cell->value));
      if (!IsMapProvince(id)) continue;
      const CCountry* controller = GetProvince(id).GetController();
      if (controller && holders->IsMember(controller->GetCountryId())) return true;
    }
  }
  return false;
}

// The local player's country concludes the peace; where the computer plays
// every country there is none, and a peace sent to nobody never ended the
// war: a country of the war concludes it instead.
u32 CGlobalState::WhitePeaceReceiver(const CObjectId& warId) {
  const u32 local = LocalPlayerCountryId();
  if (IsLiveCountryId(local)) return local;
  u32 receiver = local;
  EachInList<CWar>(DiplomacyLists().wars, [&](CWar& war) {
    if (receiver != local || !(war.GetId() == warId)) return;
    for (const CAlliance* side : {war.attackers.get(), war.defenders.get()}) {
      for (const u32 member : side ? side->members : std::vector<u32>{}) {
        if (receiver == local && IsLiveCountryId(member)) receiver = member;
      }
    }
  });
  return receiver;
}

std::vector<CObjectId> CGlobalState::WarsDueForWhitePeace() const {
  // Routing a peace may end wars: the caller walks this copy, not the list.
  std::vector<CObjectId> due;
  const CGameDate today = CurrentGameDate();
  EachInList<CWar>(DiplomacyLists().wars, [&](CWar& war) {
    CGameDate end = war.start;
    end.AddYears(3);
    const bool emptySide =
        !war.attackers || !war.defenders || war.attackers->members.empty() || war.defenders->members.empty();
    if (!today.IsAfter(end) && !emptySide) return;
    if (SideHoldsProvincesOf(war, true) || SideHoldsProvincesOf(war, false)) return;
    due.push_back(war.GetId());
  });
  return due;
}

void CGlobalState::RecountTechGroups() {
  techGroupCounts.fill(0);
  for (u32 id = 0; id < kCountrySlots; ++id) {
    const CCountry* country = GetCountry(id);
    if (!country || !country->technology) continue;
    const u32 group = country->technology->GetTechGroup();
    if (group < techGroupCounts.size()) ++techGroupCounts[group];
  }
}

// A new game takes the month's recount at once. A loaded game only counts
// again what the save does not carry: its white peaces and elections fall on
// the month's end, as in the game that was saved, so that a save made
// mid-month plays on exactly as the game never saved.
void CGlobalState::OnGameStarted() {
  if (!GameLoadedFromSave()) {
    MonthlyRecount();
    return;
  }
  RecountTechGroups();
  CountCountriesByTechGroup();
}

void CGlobalState::MonthlyRecount() {
  RecountTechGroups();
  if (IsHost() && !IsTutorialGame()) {
    for (const CObjectId& id : WarsDueForWhitePeace()) {
      auto peace = std::make_unique<CPayloadEvent<CWhitePeaceBody>>(
          CQZEVT_WHITE_PEACE, CObjectId(IdKind::kCountry, WhitePeaceReceiver(id)));
      peace->Body().war = id;
      // Queued, not routed inside the month: the other machines take it
      // after their month, so the host must too.
      PostEventEverywhereNow(std::move(peace));
    }
  }
  // The electors vote on the host, which draws its own rolls; the new
  // emperor reaches every machine.
  if (!GetCountry(emperor) && !fantasy && IsHost()) ElectEmperor();
  CountCountriesByTechGroup();
}

u32 CGlobalState::ChooseEmperor() {
  i64 best = 0;
  u32 chosen = kDefaultEmperor;
  for (u32 c = 0; c < kCountrySlots; ++c) {
    const CCountry* candidate = GetCountry(c);
    if (!candidate) continue;
    // The rules name no further condition for standing: every catholic
    // country, counter-reformed or not, is a candidate, and the electors'
    // relations decide.
    const u32 faith = candidate->religion.stateReligion;
    if (faith != kCatholic && faith != kCounterReformed) continue;
    i64 score = SimRand().Next() % 10;
    for (u32 v = 0; v < kCountrySlots; ++v) {
      const CCountry* voter = GetCountry(v);
      if (voter && IsImperialStateId(v)) {
        const CRelation* r = candidate->relations ? candidate->relations->At(v) : nullptr;
        score += 100 + static_cast<i64>(std::trunc(r ? r->GetValue() : 0.0f));
        if (v == 36 || v == 49) score *= 2;
        if (v == c) score += 200;
      }
      if (c == 3 || c == 8) score += 10;
    }
    if (score > best) {
      best = score;
      chosen = c;
    }
  }
  return chosen;
}

void CGlobalState::ElectEmperor() {
  // The host alone runs the election and sends its outcome: its rolls are
  // its own, or the game's generator would part from the other machines'.
  u32 chosen = 0;
  WithLocalStream([&chosen] { chosen = ChooseEmperor(); });
  if (!GetCountry(chosen)) return;
  // A plain event to the chosen country, as every machine reads the type: a
  // body any longer is refused by the clients' packet check.
  auto event = std::make_unique<CPlainEvent>(CQZEVT_NEW_EMPEROR, CObjectId(IdKind::kCountry, chosen));
  // Queued, as the white peace: the other machines take it after their
  // month, so the host does too, and every machine sums the same points in
  // the same order.
  PostEventEverywhereNow(std::move(event));
}

f32 DrainInOrder(f32* values, u32 n, f32 amount) {
  for (u32 i = 0; i < n && amount > 0.0f; ++i) {
    const f32 take = std::min(values[i], amount);
    values[i] -= take;
    amount -= take;
  }
  return amount;
}

f32 DrainEvenly(f32* values, u32 n, f32 amount) {
  // Each round empties a value or uses the amount; rounding may leave a
  // crumb, so the rounds are bounded.
  for (u32 round = 0; round <= n + 32 && amount > 0.0f; ++round) {
    u32 left = 0;
    for (u32 i = 0; i < n; ++i)
      if (values[i] > 0.0f) ++left;
    if (left == 0) break;
    const f32 share = amount / static_cast<f32>(left);
    for (u32 i = 0; i < n; ++i) {
      if (values[i] <= 0.0f) continue;
      const f32 take = std::min(values[i], share);
      values[i] -= take;
      amount -= take;
    }
  }
  return std::max(amount, 0.0f);
}

}  // namespace qz

#pragma once
// CGlobalState: what belongs to the world rather than to one country or
// province: the game's dates and name, the fantasy and dutch flags, the
// emperor, the colonist, trader and revolt tables, one revolt record per
// country, the discoveries and establishments, and (through
// DiplomacyLists) the alliances, wars and peace offers. It reads and writes
// the "globals" block of scenarios and save games and keeps the world's
// religious and political progress each month and year.
//
// The event flags and progress values live in the event-flag store, built
// later; GlobalStateHooks reaches them.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "core/objects/ObjectId.h"
#include "core/time/GameDate.h"
#include "country/object/RevoltCountry.h"
#include "world/provinces/Discoveries.h"

namespace qz {

class CListNode;
class CQZEvent;
class CStatementReader;
class CWar;

inline constexpr u32 kTableRows = 10;
inline constexpr u32 kTableColumns = 99;
inline constexpr u32 kRevoltBands = 10;
inline constexpr u32 kRevoltValues = 14;
inline constexpr u32 kProgressValues = 6;
inline constexpr u32 kDefaultEmperor = 3;
// The colonist and trader column that sets every country at once.
inline constexpr u32 kAllCountriesColumn = 12;

// One row of the colonist or trader table: its key and a factor per
// country id.
struct CFactorRow {
  i32 key = 0;
  std::array<f32, 99> factor{};
};
using CFactorTable = std::array<CFactorRow, kTableRows>;

// What the global state needs of the event-flag store. Unset: every flag
// clear, every progress 0, nothing stored.
struct GlobalStateHooks {
  bool (*rawFlag)(u32 index) = nullptr;
  void (*setRawFlag)(u32 index, bool set) = nullptr;
  f32 (*progress)(u32 index) = nullptr;
  void (*setProgress)(u32 index, f32 value) = nullptr;
  // Whether the running game was loaded from a save (unset: never).
  bool (*loadedFromSave)() = nullptr;
  // The world's own checks of a day (the religious and Japanese events),
  // last of the day's rules.
  void (*worldDayChecks)() = nullptr;
  // The local player's interface at the end of each day, after the
  // countries' own checks (its waiting answer pop-ups lapse on a game day).
  void (*localPlayerDayDone)() = nullptr;
  // Forces random event n on a country, outside its own chain of random
  // events (the host's random-event manager; unset: nothing).
  void (*forceRandomEvent)(u32 countryId, u32 n) = nullptr;
};
GlobalStateHooks& GetGlobalStateHooks();
// Whether the running game was loaded from a save.
bool GameLoadedFromSave();

// The band of a revolt row's year: 0 before 1520 ... 6 from 1760.
u32 RevoltBand(i32 year);

class CGlobalState {
 public:
  CGlobalState();
  ~CGlobalState();

  // The four tables, new records; the emperor becomes country 3.
  void Init();
  // The records made by Init; the diplomatic lists.
  void Free();
  int HandleEvent(CQZEvent& event);
  // The "globals" block after its "{" to its "}".
  int Read(CStatementReader& reader);
  CListNode* Write() const;

  // Clears the console's six switches, for a game that begins.
  void ClearConsoleSwitches();
  void MonthlyRecount();
  void OnGameStarted();
  void RecountTechGroups();
  // The wars a white peace ends now: three years old or with an empty side,
  // and neither side holding a province of the other.
  std::vector<CObjectId> WarsDueForWhitePeace() const;
  // The country whose handler concludes that war's white peace: the local
  // player's, else the first live country of the war.
  static u32 WhitePeaceReceiver(const CObjectId& warId);
  // The imperial election: the winner of ChooseEmperor, when it exists, is
  // told everywhere at once.
  void ElectEmperor();
  // The country the electors would choose now: the best score above 0 among
  // the candidates, else country 3. Draws one number per candidate.
  static u32 ChooseEmperor();
  // Some country of side a owns a province that a country of side b controls.
  static bool SideHoldsProvincesOf(const CWar& war, bool attackersHold);

  bool LoadColonists();
  bool LoadTraders();
  bool LoadRevoltTable();
  bool LoadRevoltRecords();

  f32 ColonistFactor(u32 row, u32 countryId) const;
  f32 TraderFactor(u32 row, u32 countryId) const;
  i32 RevoltValue(u32 countryId, u32 band, u32 index) const;
  const CRevoltCountry* RevoltRecord(u32 countryId) const;

  std::string name;
  CGameDate startDate;
  CGameDate endDate;
  u32 emperor = kDefaultEmperor;
  u8 fantasy = 0;
  u8 dutch = 0;
  // The console's switches, for the game being played on this machine
  // (single player only; never saved: each game starts with them clear, and
  // the fog of war as the game option says). No province revolts:
  u8 rebelsOff = 0;
  // The local player plays without fog of war (the game option off).
  u8 fogOfWarOff = 0;
  // Every unit on the map may be commanded by the local player.
  u8 totalControl = 0;
  // The provinces feed every army of the local player, however large.
  u8 noTroopLimits = 0;
  // Computer players declare no war.
  u8 aiPeaceful = 0;
  // The natives never attack.
  u8 nativesAsleep = 0;
  // Failed coastal discovery checks of fleets in a row, over all fleets.
  u32 coastalDiscoveryFailures = 0;
  // The simulation's random generator where a save game left it. The start
  // of a loaded game draws numbers of its own, so the position is taken up
  // once that start is over: at the end of the first frame of the started
  // game that has nothing due.
  std::optional<u32> savedRandomState;
  static constexpr std::string_view kRandomStateKey = "randomstate";
  // This machine's own stream (the host's managers and computer players)
  // where the save left it, taken up with the other.
  std::optional<u32> savedLocalRandomState;
  static constexpr std::string_view kLocalRandomStateKey = "localrandomstate";
  // Likewise the order of the dated events: the start of a loaded game
  // queues them again, but events due on one day leave in the order their
  // heap holds them, so the heap is laid out as the save's was.
  std::optional<std::vector<u64>> savedQueue;
  static constexpr std::string_view kQueueKey = "queue";
  // The order counts events that no owner queues again on load: steps
  // cancelled in place (their receiver the null id), a successor's accession
  // that a ruler gone or a country gone no longer takes, the natives' attacks
  // and pacifications the host waits to make. Each one's body, kept under
  // this key and queued again, once the start is over, where the loaded
  // game's queue lacks it.
  std::optional<std::vector<std::vector<u8>>> savedEvents;
  static constexpr std::string_view kQueuedEventKey = "queuedevent";
  // The province records past the map that the province section leaves
  // out roll their seasons with the rest, their winter in the roll's seed:
  // the records in winter, kept here.
  static constexpr std::string_view kWintersKey = "winters";
  // The supply network as the game saved left it, as pairs of a map
  // province and its count. The network grows with each change of control,
  // so the start's recompute of a loaded game can reach other counts; the
  // saved ones replace them once that start is over.
  std::optional<std::vector<std::pair<u32, i32>>> savedSupply;
  static constexpr std::string_view kSupplyKey = "supply";
  // The frontier exposure of each map province whose stored value is not
  // what the province would give now: the value is taken at the month's
  // change, and the start of a loaded game computes it afresh from control
  // as it stands, which the computer players would then read in place of
  // the month's. The saved ones replace it once that start is over.
  std::optional<std::vector<std::pair<u32, i32>>> savedFrontier;
  // Each country's total province value where it is not what its provinces
  // would give now: the value is taken with the province statistics at the
  // month's change, and the start of a loaded game sums the provinces'
  // incomes as they stand, which the computer players would then read in
  // place of the month's. Pairs of a country id and its value; the saved
  // ones replace the start's once that start is over.
  std::optional<std::vector<std::pair<u32, i32>>> savedProvinceValues;
  static constexpr std::string_view kProvinceValuesKey = "provincevalues";
  // The trade goods' month as the game saved left it: per goods index its
  // price, supply and demand (their bits) and its producing cities. The
  // prices are the month's, taken at its change; the start of a loaded game
  // prices the goods afresh from the settlements as they stand, which the
  // month's trade and income would then read. The saved ones replace them
  // once that start is over.
  struct SavedGoods {
    u32 index = 0;
    f32 price = 0.0f;
    f32 supply = 0.0f;
    f32 demand = 0.0f;
    u32 producingCities = 0;
  };
  std::optional<std::vector<SavedGoods>> savedGoods;
  static constexpr std::string_view kGoodsKey = "goodsmonth";
  // The count of the units' entries into provinces so far, by which each
  // province orders its units; a loaded game counts on from it.
  u32 unitEntries = 0;
  // The count as the save had it: reading the units places them (and a
  // fleet's armies board), which the count must not keep.
  std::optional<u32> savedUnitEntries;
  static constexpr std::string_view kUnitEntriesKey = "unitentries";
  static constexpr std::string_view kFrontierKey = "frontier";
  // The header keeps the highest id of each kind still in use, but numbering
  // goes on from the last id given, which an object since gone may have
  // held: this machine's counter, kept under this key.
  static constexpr std::string_view kIdCounterKey = "idcounter";
  // The country list's order, first to last, as country ids. Each country
  // takes a month, a year and every event offered to all in that order, and
  // what one country's month changes, a later one's sees (its rank among
  // the others, for one); a loaded game makes its countries in id order,
  // so the order is laid out again from this key once they all exist.
  std::optional<std::vector<u32>> savedCountryOrder;
  static constexpr std::string_view kCountryOrderKey = "countryorder";
  void TakeUpSavedCountryOrder();
  void TakeUpSavedRunningState();
  // The keys of a running game the format's own do not name; true when the
  // statement was one.
  bool ReadRunningState(CStatementReader& reader);
  CFactorTable colonists{};
  CFactorTable traders{};
  std::array<std::array<std::array<i32, kRevoltValues>, kRevoltBands>, 99> revolt{};
  std::unique_ptr<CDiscoveries> discoveries;
  std::unique_ptr<CEstablishments> establishments;
  std::array<std::unique_ptr<CRevoltCountry>, 99> revoltRecords;
  // Existing countries per technology group (latin, orthodox, muslim,
  // exotic), recounted every month.
  std::array<i32, 4> techGroupCounts{};

 private:
  void OnMonth();
  void OnYear();
  // The yearly chance, on the host, that England's religious unrest breaks
  // out while the reformed faith is allowed.
  void RollEnglishUnrest() const;
  void Grow(u32 index, f32 amount) const;
};

CGlobalState& GlobalState();

// A country's factor in the colonist or trader table for the era of the
// current game year (the bands of the revolt table); 0 for an id outside
// the table.
f32 EraValue(const CFactorTable& table, u32 countryId);

// Takes the amount from the values in order, emptying each before the
// next; answers what is left.
f32 DrainInOrder(f32* values, u32 n, f32 amount);
// Spreads the amount evenly over the values that are not yet empty, again
// and again, until it is used or all are empty; answers what is left.
f32 DrainEvenly(f32* values, u32 n, f32 amount);

// Plugs the global state into the router, the clock, the save game and
// the provinces.
void InstallGlobalState();

}  // namespace qz

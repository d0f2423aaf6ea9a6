// The country's block of scenarios and save games: CCountry::Read, the
// scenario's reduced "mission" block and the db\ default monarch and leader
// tables (CountryWrite.cpp writes the block).
//
// A read that stops on an error still skips to the section's closing brace
// and runs the closing steps, so the country is never left half-made and
// the reader goes on at the next section. Province ids are checked before
// they enter any list.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "core/base/Diagnostics.h"
#include "core/events/Router.h"
#include "core/files/DataPath.h"
#include "core/files/SettingsFile.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/RepeatLimits.h"
#include "core/keywords/StatementReader.h"
#include "core/time/GameDateText.h"
#include "country/blocks/CountryBlockKeys.h"
#include "country/diplomacy/DiplomacyText.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/Loan.h"
#include "country/missions/CountryMission.h"
#include "core/objects/ObjectIdText.h"
#include "country/object/Country.h"
#include "country/object/FixedRuleCountries.h"
#include "country/object/KnownProvinceMarks.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/rulers/ModifierSet.h"
#include "country/rulers/Monarch.h"
#include "os/system/OpenFile.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/TradingPost.h"

namespace qz {
namespace {

// What one statement asks of the read loop.
enum class Step { kGoOn, kStop, kEnd };

constexpr u16 kGameEventKind = 7;

f32 TreasuryFactor(u32 difficulty) {
  switch (difficulty) {
    case 0: return 3.0f;
    case 1: return 2.0f;
    case 3: return 0.75f;
    case 4: return 0.5f;
    default: return 1.0f;
  }
}

void ReadFloat(const CStatementReader& reader, f32& field) { ValueAsFloat(reader, field); }
void ReadInt(const CStatementReader& reader, i32& field) { ValueAsInt(reader, field); }

void ReadShare(const CStatementReader& reader, f32& share) {
  if (ValueAsFloat(reader, share)) share = std::clamp(share, 0.0f, 1.0f);
}

// The quoted or bare text of the value into a fixed field; false when the
// value is no string.
bool ReadText(const CStatementReader& reader, std::array<char, CCountry::kTextSize>& field) {
  if (reader.ValueId() != tok::kString) return false;
  const std::string_view text = reader.Value().text;
  const std::size_t n = std::min(text.size(), field.size() - 1);
  std::copy_n(text.data(), n, field.data());
  field[n] = '\0';
  return true;
}

// Moves a settlement into this country's list. It leaves whichever list
// holds it: the old owner's as a rule, but a file may have given the city to
// a country that does not own its province, and a settlement left in two
// lists would be deleted twice.
void TakeSettlement(CNamedObject* settlement, COwningPtrList CCountry::*list, CCountry& country) {
  if (settlement == nullptr) return;
  for (u32 id = 0; id < kCountrySlotCount; ++id) {
    CCountry* holder = GetCountry(id);
    if (holder != nullptr && holder != &country && (holder->*list).Contains(settlement)) {
      (holder->*list).Remove(settlement);
    }
  }
  if (!(country.*list).Contains(settlement)) (country.*list).AddTail(settlement);
}

void TakeOwnership(CCountry& country, CProvince& province) {
  CCountry* old = province.GetOwner();
  if (old != nullptr && old != &country) {
    if (province.city != nullptr) {
      province.city->ClearCapital();
      TakeSettlement(province.city, &CCountry::cities, country);
    }
    TakeSettlement(province.tradingPost, &CCountry::tradingPosts, country);
  }
  province.ChangeOwner(&country);
}

void TakeControl(CCountry& country, CProvince& province) { province.SetControllerQuiet(&country); }

// A table given by a file name: that file is read whole in place of a
// block; a file that does not open gives nothing.
template <class TTable>
int ReadTableFile(CCountry& country, TTable& table, const char* fileName) {
  const std::filesystem::path path = DataPath(fileName);
  CStatementReader file(path, "r");
  if (!file.Tokenizer().IsOpen()) return 0;
  file.SetCurrentObject(&country);
  return table.ReadFile(file);
}

// The db\ table of the country's tag ("db\monarchs\monarchs.ENG"), read
// whole; a missing file changes nothing and is not reported.
template <class TTable>
int LoadDefaultTable(CCountry& country, CNamedObject* current, const char* prefix, TTable& table) {
  const std::filesystem::path path = DataPath(std::string(prefix) + country.GetTag());
  if (path.empty() || !os::IsRegularFile(path)) return 0;
  CStatementReader file(path, "r");
  file.SetCurrentObject(current ? current : &country);
  return table.ReadFile(file);
}

// An id list block whose "{" was taken: the ids up to "}". False when the
// file ended inside it.
bool ReadIds(CStatementReader& reader, CPtrList& ids) { return reader.ReadIntList(ids) == 0; }

class CCountrySectionReader {
 public:
  CCountrySectionReader(CCountry& country, CStatementReader& reader) : country_(country), reader_(reader) {}

  int Run() {
    const int inside = reader_.Depth();
    for (;;) {
      const int next = reader_.ReadStatementInBlock();
      if (next == -1) return -1;  // the file ended inside the section: nothing more is read
      if (next == 0) break;
      const Step step = Statement();
      if (step == Step::kEnd) return -1;
      if (step == Step::kStop) {
        stopped_ = true;
        // Out of whatever block the error was met in, and out of the section.
        if (reader_.SkipOutTo(inside - 1) != 0) return -1;
        break;
      }
      // A nested reader that gave up inside its block leaves the rest of it
      // unread: the section goes on with its own next statement.
      if (reader_.SkipOutTo(inside) != 0) return -1;
    }
    Close();
    return stopped_ ? -2 : 0;
  }

 private:
  // A block key whose value must open a block.
  bool NeedsBlock() {
    if (reader_.ValueIsBlock()) return true;
    reader_.Error("No Left curly");
    return false;
  }

  // Results of the nested readers: -1 ends the section, -2 stops it.
  static Step Nested(int result) {
    if (result == -1) return Step::kEnd;
    return result == 0 ? Step::kGoOn : Step::kStop;
  }

  Step Statement() {
    CCountry& c = country_;
    CStatementReader& r = reader_;
    switch (r.KeyId()) {
      case kw::ai:
        if (!ReadText(r, c.aiFile)) r.Error("No filename");
        return Step::kGoOn;
      case kw::badboy: ReadInt(r, c.badboy); return Step::kGoOn;
      case kw::colonialattempts: ReadInt(r, c.colonialAttempts); return Step::kGoOn;
      case kw::colonialnation: ReadYesNo(r, c.colonialNation, "Illegal Argument"); return Step::kGoOn;
      case kw::major: ReadYesNo(r, c.major, "Illegal Argument"); return Step::kGoOn;
      case kw::bank: ReadYesNo(r, c.bank, "Illegal Argument"); return Step::kGoOn;
      case kw::stock: ReadYesNo(r, c.stock, "Illegal Argument"); return Step::kGoOn;
      case kw::ledger: return NeedsBlock() ? Nested(c.ledger->Read(r)) : Step::kGoOn;
      case kw::basevp: return NeedsBlock() ? Nested(c.baseVictoryPoints.Read(r)) : Step::kGoOn;
      case kw::vp: return VictoryPoints();
      case kw::modifiers: return NeedsBlock() ? Nested(c.modifiers->Read(r)) : Step::kGoOn;
      case kw::lastbankruptcy: return Date(c.lastBankruptcy);
      case kw::war: return Date(c.war);
      case kw::lastpeace: return Date(c.lastPeace);
      case kw::combatlosses: return Losses(kLossCombat);
      case kw::attritionlosses: return Losses(kLossAttrition);
      case kw::disbandlosses: return Losses(kLossDisband);
      case kw::cancelledloans: ReadInt(r, c.cancelledLoans); return Step::kGoOn;
      case kw::extendedloans: ReadInt(r, c.extendedLoans); return Step::kGoOn;
      case kw::treasury: Treasury(); return Step::kGoOn;
      case kw::income: ReadFloat(r, c.income); return Step::kGoOn;
      case kw::inflation: ReadFloat(r, c.inflation); return Step::kGoOn;
      case kw::beuraucracy: ReadFloat(r, c.bureaucracy); return Step::kGoOn;
      case kw::revolt: ReadFloat(r, c.revolt); return Step::kGoOn;
      case kw::manpower: ReadFloat(r, c.manpower); return Step::kGoOn;
      case kw::landmaintenance: ReadFloat(r, c.landMaintenance); return Step::kGoOn;
      case kw::navalmaintenance: ReadFloat(r, c.navalMaintenance); return Step::kGoOn;
      case kw::navalpercentage: ReadShare(r, c.navalShare); return Step::kGoOn;
      case kw::landpercentage: ReadShare(r, c.landShare); return Step::kGoOn;
      case kw::tepercentage: ReadShare(r, c.tradeShare); return Step::kGoOn;
      case kw::pepercentage: ReadShare(r, c.productionShare); return Step::kGoOn;
      case kw::stabilitypercentage: ReadShare(r, c.stabilityShare); return Step::kGoOn;
      case kw::treasurypercentage: ReadShare(r, c.treasuryShare); return Step::kGoOn;
      case kw::religion: return NeedsBlock() ? Nested(c.religion.Read(r)) : Step::kGoOn;
      case kw::minister: return NeedsBlock() ? Nested(c.minister.Read(r)) : Step::kGoOn;
      case kw::monarch: return Monarch(false);
      case kw::historicalmonarch: return Monarch(true);
      case kw::diplomacy: return NeedsBlock() ? Nested(c.relations->Read(r)) : Step::kGoOn;
      case kw::changedreligion:
        if (!r.ValueIsBlock()) return Step::kGoOn;
        return Date(c.religionChangeDate);
      case kw::missionpercentage: ReadFloat(r, c.missionPercentage); return Step::kGoOn;
      case kw::missiontype: MissionType(); return Step::kGoOn;
      case kw::missionareaname: MissionText(c.missionAreaName, "No Name (scenario mission area name)"); return Step::kGoOn;
      case kw::missionname: MissionText(c.missionName, "No Name (scenario mission name)"); return Step::kGoOn;
      case kw::missionarea: return MissionArea();
      case kw::missionalliance: return MissionAlliance();
      case kw::knownprovinces: return Provinces(&CCountrySectionReader::Known, c.knownProvinces);
      case kw::ownedprovinces: return Provinces(&CCountrySectionReader::Owned, c.ownedProvinces);
      case kw::controlledprovinces: return Provinces(&CCountrySectionReader::Controlled, c.controlledProvinces);
      case kw::nationalprovinces: return Provinces(nullptr, c.nationalProvinces);
      case kw::loan: return Loan();
      case kw::city: return Settlement<CCity>(c.cities, true);
      case kw::tradingpost: return Settlement<CTradingPost>(c.tradingPosts, false);
      case kw::monarchtable: return Table(c.monarchTable, monarchTableGiven_, "No filename");
      case kw::leadertable: return Table(c.leaderTable, leaderTableGiven_, "No filename ");
      case kw::landunit: return Unit(false);
      case kw::navalunit: return Unit(true);
      case kw::technology: return NeedsBlock() ? Nested(c.technology->Read(r)) : Step::kGoOn;
      case kw::mission: return Mission();
      case kw::archivedgameevents: return ArchivedGameEvents();
      case kw::diplomaticdates: return DatedTags(c.diplomaticDates);
      case kw::wardates: return DatedTags(c.warDates);
      case kw::colonists: return NotNegative(c.colonists, "Can't have negative colonists");
      case kw::diplomats: return NotNegative(c.diplomats, "Can't have negative diplomats");
      case kw::merchants: return NotNegative(c.merchants, "Can't have negative merchants");
      case kw::dynamism: ReadInt(r, c.dynamism); return Step::kGoOn;
      default:
        if (Step step = Step::kGoOn; RunningState(step)) return step;
        r.Error("Country : Unexpected field");
        r.SkipValue();
        return Step::kStop;
    }
  }

  // The keys of a running game's state, written only when set: true when
  // the statement is one of them.
  bool RunningState(Step& step) {
    CCountry& c = country_;
    CStatementReader& r = reader_;
    if (r.KeyId() != tok::kString) return false;
    const std::string_view key = r.Key().text;
    if (key == country_block::kWarTaxKey) {
      ReadInt(r, c.warTax);
      c.warTax = std::max(c.warTax, 0);
      return true;
    }
    if (key == country_block::kWithholdGoldKey) {
      c.withholdsGold = r.ValueId() == kw::yes ? 1 : 0;
      return true;
    }
    if (key == country_block::kTradeRestrictionsKey) {
      c.refusesTradeWithAll = r.ValueId() == kw::yes ? 1 : 0;
      return true;
    }
    if (key == country_block::kMonarchRestoreKey) {
      step = MonarchRestore();
      return true;
    }
    if (key == country_block::kOfferedMissionKey) {
      step = OfferedMission();
      return true;
    }
    if (key == country_block::kJourneyKey) {
      step = Journey();
      return true;
    }
    if (key == country_block::kEventUndoKey) {
      step = EventUndo();
      return true;
    }
    if (key == country_block::kRandomEventKey) {
      step = PendingRandomEvent();
      return true;
    }
    if (key == country_block::kPendingRenameKey) {
      step = PendingRename();
      return true;
    }
    if (key == country_block::kLastIncomeKey) {
      ReadFloat(r, c.lastMonthIncome);
      c.monthValuesRead = 1;
      return true;
    }
    if (key == country_block::kStandingKey) {
      // A place among at most 98 countries; anything else is none.
      i32 place = 0;
      ReadInt(r, place);
      c.standing = place >= 0 && place <= 98 ? place : 0;
      return true;
    }
    if (key == country_block::kProvinceCounterKey) {
      // At most every map province won, or lost, once over.
      constexpr i32 kMost = static_cast<i32>(kProvinceCount);
      i32 counter = 0;
      ReadInt(r, counter);
      c.provinceCounter = counter >= -kMost && counter <= kMost ? counter : 0;
      return true;
    }
    if (key == country_block::kManpowerIncomeKey) {
      ReadFloat(r, c.manpowerIncome);
      c.manpowerIncomeRead = 1;
      return true;
    }
    if (key == country_block::kRatingsKey) {
      step = ReadNumbers<f32>(c.ratings, &ListValueToFloat);
      return true;
    }
    if (key == country_block::kArmCountsKey) {
      step = ReadNumbers<i32>(c.unitCounts, &ListValueToInt);
      return true;
    }
    if (key == CPirateCountry::kSpawnKey) {
      std::array<i32, 2> spawn{};
      step = ReadNumbers<i32>(spawn, &ListValueToInt);
      // Kept only by the pirates, and only within the calendar and the map.
      if (auto* pirates = dynamic_cast<CPirateCountry*>(&c); pirates && spawn[0] >= 0 && spawn[0] < 4000 * 360 && spawn[1] >= 0 &&
                                                             spawn[1] <= static_cast<i32>(kLastMapProvince)) {
        pirates->nextSpawnDate = CGameDate::FromDayNumber(spawn[0]);
        pirates->lastSpawnProvince = static_cast<u32>(spawn[1]);
      }
      return true;
    }
    if (const auto readExtra = GetCountryHooks().readRunningExtra) {
      const int read = readExtra(c, r);
      if (read != 1) {
        step = read == -1 ? Step::kEnd : Step::kGoOn;
        return true;
      }
    }
    return false;
  }

  // "key = { a b ... }" into a fixed array: missing values stay as they
  // were, extra ones are dropped.
  template <class T, std::size_t N>
  Step ReadNumbers(std::array<T, N>& values, T (*convert)(const void*)) {
    if (!NeedsBlock()) return Step::kGoOn;
    CPtrList list;
    int read = 0;
    if constexpr (std::is_same_v<T, f32>) {
      read = reader_.ReadFloatList(list);
    } else {
      read = reader_.ReadIntList(list);
    }
    std::size_t i = 0;
    for (CListCell* cell = list.GetFirst(); cell != nullptr && i < N; cell = cell->next, ++i) {
      values[i] = convert(cell->value);
    }
    country_.monthValuesRead = 1;
    return Nested(read);
  }

  // A pending end of a temporary change of the ruler's values: queued again
  // on the host, kept for the next save.
  Step MonarchRestore() {
    if (!NeedsBlock()) return Step::kGoOn;
    CCountry::CMonarchRestore restore;
    for (;;) {
      const int next = reader_.ReadStatementInBlock();
      if (next == 0) break;
      if (next < 0) return Step::kEnd;
      switch (reader_.KeyId()) {
        case kw::date:
          if (ReadGameDateValue(reader_, restore.date, "No Left curly") < 0) return Step::kStop;
          break;
        case kw::ADM: ReadInt(reader_, restore.adm); break;
        case kw::DIP: ReadInt(reader_, restore.dip); break;
        case kw::MIL: ReadInt(reader_, restore.mil); break;
        default: reader_.SkipValue(); break;
      }
    }
    const auto valid = [](i32 v) { return v >= 1 && v <= 9; };
    if (restore.date.DayNumber() < 1 || !valid(restore.adm) || !valid(restore.dip) || !valid(restore.mil)) {
      DebugTrace("monarchrestore of %s refused\n", country_.GetTag());
      return Step::kGoOn;
    }
    if (IsHost()) {
      country_.PostMonarchRestore(restore);
    } else {
      country_.monarchRestores.push_back(restore);
    }
    return Step::kGoOn;
  }

  // The undoing of a game event's change: queued again on every machine.
  Step EventUndo() {
    if (!NeedsBlock()) return Step::kGoOn;
    CCountry::CEventUndo undo;
    for (;;) {
      const int next = reader_.ReadStatementInBlock();
      if (next == 0) break;
      if (next < 0) return Step::kEnd;
      switch (reader_.KeyId()) {
        case kw::date:
          if (ReadGameDateValue(reader_, undo.date, "No Left curly") < 0) return Step::kStop;
          break;
        case kw::type: {
          i32 type = 0;
          ReadInt(reader_, type);
          undo.type = static_cast<u32>(type);
          break;
        }
        default: reader_.SkipValue(); break;
      }
    }
    if (undo.date.DayNumber() < 1 || !IsEventUndoType(undo.type)) {
      DebugTrace("eventundo of %s refused\n", country_.GetTag());
      return Step::kGoOn;
    }
    if (IsHost()) {
      country_.PostEventUndo(undo);
    } else {
      country_.eventUndos.push_back(undo);
    }
    return Step::kGoOn;
  }

  // A unit's name on its way: queued again on the host, kept on a client.
  Step PendingRename() {
    if (!NeedsBlock()) return Step::kGoOn;
    CCountry::CPendingRename rename;
    for (;;) {
      const int next = reader_.ReadStatementInBlock();
      if (next == 0) break;
      if (next < 0) return Step::kEnd;
      switch (reader_.KeyId()) {
        case kw::date:
          if (ReadGameDateValue(reader_, rename.date, "No Left curly") < 0) return Step::kStop;
          break;
        case kw::id:
          if (reader_.ValueIsBlock() && ReadObjectId(reader_, rename.object) != 0) return Step::kStop;
          break;
        case kw::name:
          if (reader_.ValueId() == tok::kString) rename.name = std::string(reader_.Value().text).substr(0, 63);
          break;
        default: reader_.SkipValue(); break;
      }
    }
    if (rename.date.DayNumber() < 1 || rename.object.IsNull() || rename.name.empty()) {
      DebugTrace("pendingrename of %s refused\n", country_.GetTag());
      return Step::kGoOn;
    }
    country_.pendingRenames.push_back(rename);
    const auto post = GetCountryHooks().postRename;
    if (IsHost() && post) post(country_.GetCountryId(), rename.object, rename.name, rename.date);
    return Step::kGoOn;
  }

  // The random event the country waits for; its game start queues it again.
  Step PendingRandomEvent() {
    if (!NeedsBlock()) return Step::kGoOn;
    CCountry::CPendingRandomEvent pending;
    for (;;) {
      const int next = reader_.ReadStatementInBlock();
      if (next == 0) break;
      if (next < 0) return Step::kEnd;
      i32 value = 0;
      switch (reader_.KeyId()) {
        case kw::date:
          if (ReadGameDateValue(reader_, pending.date, "No Left curly") < 0) return Step::kStop;
          break;
        case kw::event: ReadInt(reader_, value); pending.event = static_cast<u32>(value); break;
        case kw::value: ReadInt(reader_, value); pending.random = static_cast<u32>(value); break;
        default: reader_.SkipValue(); break;
      }
    }
    // Only the random events (1 to 59) wait; anything else is refused.
    if (pending.date.DayNumber() < 1 || pending.event < 1 || pending.event > 59) {
      DebugTrace("randomevent of %s refused\n", country_.GetTag());
      return Step::kGoOn;
    }
    country_.pendingRandomEvent = pending;
    country_.pendingRandomEventRead = 1;
    return Step::kGoOn;
  }

  // A value that is no block is reported and reading goes on; so does a
  // block with a key no date has, whose rest the read loop skips.
  Step Date(CGameDate& date) {
    return ReadGameDateValue(reader_, date, "No Left curly") == -1 ? Step::kEnd : Step::kGoOn;
  }

  Step Losses(u32 cause) { return NeedsBlock() ? Nested(country_.losses[cause].Read(reader_)) : Step::kGoOn; }

  Step VictoryPoints() {
    f32 value = 0;
    if (!ValueAsFloat(reader_, value)) return Step::kGoOn;
    country_.victoryPoints = value;
    if (!vpRead_) country_.victoryPointTotal = value;
    vpRead_ = true;
    return Step::kGoOn;
  }

  void Treasury() {
    if (!ValueAsFloat(reader_, country_.treasury)) return;
    const CountryHooks& hooks = GetCountryHooks();
    if (hooks.isSaveGame && hooks.isSaveGame()) return;
    const u32 controller = GetControllerType(country_.GetCountryId());
    if (controller != kControllerLocalHuman && controller != kControllerRemoteHuman) return;
    const CSettingsFile* settings = SettingsFile();
    if (settings == nullptr) return;
    country_.treasury *= TreasuryFactor(settings->Word(kWordDifficulty));
  }

  void MissionType() {
    i32 type = 0;
    if (ValueAsInt(reader_, type)) country_.missionType = type - 1;
  }

  void MissionText(std::array<char, CCountry::kTextSize>& field, const char* message) {
    if (!ReadText(reader_, field)) reader_.Error(message);
  }

  Step MissionArea() {
    if (!NeedsBlock()) return Step::kGoOn;
    return ReadIds(reader_, country_.missionArea) ? Step::kGoOn : Step::kEnd;
  }

  Step MissionAlliance() {
    if (!NeedsBlock()) return Step::kGoOn;
    return reader_.ReadTagList(country_.missionArea) == 0 ? Step::kGoOn : Step::kEnd;
  }

  using ProvinceRule = void (CCountrySectionReader::*)(CProvince& province);

  void Known(CProvince& province) { DiscoverProvince(country_.GetCountryId(), province.provinceId); }

  void Owned(CProvince& province) {
    TakeOwnership(country_, province);
    DiscoverProvince(country_.GetCountryId(), province.provinceId);
  }

  // The rebels, natives and pirates take provinces in the game without
  // learning them: a save of such a province must not teach them either, or
  // the loaded game knows more than the one saved.
  void Controlled(CProvince& province) {
    TakeControl(country_, province);
    if (IsRealCountry(country_.GetCountryId())) DiscoverProvince(country_.GetCountryId(), province.provinceId);
  }

  // Each id in the file's order: a valid one joins the list and has its
  // effect; the first invalid one is reported and stops the section.
  Step Provinces(ProvinceRule rule, CPtrList& list) {
    if (!NeedsBlock()) return Step::kGoOn;
    CPtrList ids;
    if (!ReadIds(reader_, ids)) return Step::kEnd;
    // Which provinces the list holds, kept beside it: a file that names a
    // province over and over is read in time in proportion to its length,
    // not to its length times the list's.
    std::vector<bool> listed(kLastMapProvince + 1, false);
    std::vector<bool> named(kLastMapProvince + 1, false);
    for (CListCell* cell = list.GetFirst(); cell != nullptr; cell = cell->next) {
      const i32 id = ListValueToInt(cell->value);
      if (id >= 0 && id <= static_cast<i32>(kLastMapProvince)) listed[static_cast<std::size_t>(id)] = true;
    }
    for (CListCell* cell = ids.GetFirst(); cell != nullptr; cell = cell->next) {
      const i32 id = ListValueToInt(cell->value);
      if (id < 1 || id > static_cast<i32>(kLastMapProvince)) {
        char message[64];
        std::snprintf(message, sizeof message, "Illegal province ID  %d", id);
        reader_.Error(message);
        return Step::kStop;
      }
      const auto index = static_cast<std::size_t>(id);
      if (named[index]) continue;  // once is enough: the rules give a province to one country
      named[index] = true;
      if (!listed[index]) {
        listed[index] = true;
        // The known list goes through its marks, so that the discovery
        // that follows finds the province there without a walk.
        if (&list == &country_.knownProvinces) {
          AddKnownProvinceOnce(country_, static_cast<u32>(id));
        } else {
          list.AddTail(IntToListValue(id));
        }
      }
      if (rule == nullptr) continue;
      CListCell* last = list.GetLast();
      (this->*rule)(GetProvince(static_cast<u32>(id)));
      // A rule may list further provinces (a discovery shows the waters
      // around): they count as listed too.
      for (CListCell* added = last ? last->next : list.GetFirst(); added != nullptr; added = added->next) {
        const i32 other = ListValueToInt(added->value);
        if (other >= 0 && other <= static_cast<i32>(kLastMapProvince)) listed[static_cast<std::size_t>(other)] = true;
      }
    }
    return Step::kGoOn;
  }

  // A block of a kind the country already holds as many of as it may:
  // true when it was skipped (the first refusal in the file reported).
  bool Refused(u32 held, u32 limit, u32 kind, const char* message) {
    if (held < limit) return false;
    reader_.RefuseRepeated(kind, message);
    return true;
  }

  Step Journey() {
    if (!NeedsBlock()) return Step::kGoOn;
    if (Refused(static_cast<u32>(country_.journeys.size()), read_limit::kJourneysPerCountry, kw::location,
                "Too many journeys in one country: the rest are left out")) {
      return Step::kGoOn;
    }
    return Nested(country_.ReadJourney(reader_));
  }

  Step Monarch(bool historical) {
    if (!NeedsBlock()) return Step::kGoOn;
    if (Refused(monarchsRead_++, read_limit::kMonarchsPerCountry, kw::monarch,
                "Too many monarchs in one country: the rest are left out")) {
      return Step::kGoOn;
    }
    std::unique_ptr<CMonarch> monarch;
    if (historical) {
      monarch = std::make_unique<CHistoricalMonarch>();
    } else {
      monarch = std::make_unique<CGeneratedMonarch>();
    }
    const int result = monarch->Read(reader_);
    if (result != 0) return Nested(result);
    if (historical) {
      monarch->scheduled = 1;
      if (const auto registerMonarch = GetLeaderHooks().registerMonarch) registerMonarch(*monarch);
    } else if (const auto succession = GetLeaderHooks().scheduleSuccession) {
      succession(country_.GetCountryId(), *monarch);
    }
    country_.monarch = std::move(monarch);
    return Step::kGoOn;
  }

  Step Loan() {
    if (!NeedsBlock()) return Step::kGoOn;
    if (Refused(country_.loans.GetCount(), read_limit::kLoansPerCountry, kw::loan,
                "Too many loans in one country: the rest are left out")) {
      return Step::kGoOn;
    }
    if (CLoan* loan = ReadLoan(reader_, country_.IdHolder().GetId())) country_.loans.AddTail(loan);
    return Step::kGoOn;
  }

  template <class TSettlement>
  Step Settlement(COwningPtrList& list, bool city) {
    const u32 kind = city ? kw::city : kw::tradingpost;
    if (!NeedsBlock() || Refused(list.GetCount(), read_limit::kSettlementsPerCountry, kind,
                                 "Too many settlements in one country: the rest are left out")) {
      return Step::kGoOn;
    }
    if (!reader_.TakeRepeated(kind + read_limit::kFileTallies, read_limit::kSettlements,
                              "Too many settlements: the rest are left out")) {
      return Step::kGoOn;
    }
    CNamedObject* settlement = new TSettlement;
    list.AddTail(settlement);
    const int result = settlement->Read(reader_);
    if (city && static_cast<CCity*>(settlement)->IsCapitalCity()) country_.UpdateCapital();
    return Nested(result);
  }

  template <class TTable>
  Step Table(TTable& table, bool& given, const char* noFile) {
    given = true;
    if (reader_.ValueIsBlock()) return Nested(table.Read(reader_));
    if (reader_.ValueId() != tok::kString) {
      reader_.Error(noFile);
      return Step::kGoOn;
    }
    ReadTableFile(country_, table, reader_.Value().text);
    return Step::kGoOn;
  }

  Step Unit(bool naval) {
    if (!NeedsBlock()) return Step::kGoOn;
    const CountryHooks& hooks = GetCountryHooks();
    if (!hooks.readUnit) return reader_.SkipBlock() == 0 ? Step::kGoOn : Step::kEnd;
    return Nested(hooks.readUnit(country_, naval, reader_));
  }

  Step Mission() {
    if (!reader_.ValueIsBlock()) {
      reader_.Error("country.activemissions");
      return Step::kGoOn;
    }
    const CountryHooks& hooks = GetCountryHooks();
    if (!hooks.readMission) {
      DebugTrace("mission block of %s skipped: no missions exist\n", country_.GetTag());
      return reader_.SkipBlock() == 0 ? Step::kGoOn : Step::kEnd;
    }
    CCountryMission* mission = hooks.readMission(reader_);
    if (mission == nullptr) return Step::kGoOn;
    if (!country_.AddActiveMission(mission->GetId())) {
      reader_.Error("country.activemissions");
      delete mission;
    }
    return Step::kGoOn;
  }

  // An offered mission comes back into the list it was offered from.
  Step OfferedMission() {
    if (!NeedsBlock()) return Step::kGoOn;
    const CountryHooks& hooks = GetCountryHooks();
    if (!hooks.readMission) return reader_.SkipBlock() == 0 ? Step::kGoOn : Step::kEnd;
    const CCountryMission* mission = hooks.readMission(reader_);
    if (mission == nullptr) return Step::kGoOn;
    auto& offered = country_.missions;
    if (std::find(offered.begin(), offered.end(), mission->GetId()) == offered.end()) offered.push_back(mission->GetId());
    return Step::kGoOn;
  }

  Step ArchivedGameEvents() {
    if (!NeedsBlock()) return Step::kGoOn;
    const int result = reader_.ReadDatedIdList(kGameEventKind, [this](const CGameDate& date, const CObjectId& id) {
      country_.archivedGameEvents.push_back({date, id});
    });
    if (result == -1) return Step::kEnd;
    if (result != 0) {
      reader_.Error("country.archivedgameevents");
      return reader_.SkipBlock() == 0 ? Step::kGoOn : Step::kEnd;
    }
    return Step::kGoOn;
  }

  // A date that fails is left where it stopped, and the next tag is read.
  Step DatedTags(std::array<CGameDate, 99>& dates) {
    if (!NeedsBlock()) return Step::kGoOn;
    const int inside = reader_.Depth();
    for (;;) {
      const int next = reader_.ReadStatementInBlock();
      if (next == -1) return Step::kEnd;
      if (next == 0) return Step::kGoOn;
      const u32 id = TagToCountryId(reader_.Key().text);
      CGameDate scratch;
      CGameDate& date = id < dates.size() ? dates[id] : scratch;
      if (ReadGameDateValue(reader_, date, "No Left curly") == -1) return Step::kEnd;
      if (reader_.SkipOutTo(inside) != 0) return Step::kEnd;
    }
  }

  // A negative stock stops the section and is kept as none: a country
  // never goes on with fewer than no colonists, diplomats or merchants.
  Step NotNegative(f32& field, const char* message) {
    ValueAsFloat(reader_, field);
    if (field >= 0.0f) return Step::kGoOn;
    reader_.Error(message);
    field = 0.0f;
    return Step::kStop;
  }

  void Close() {
    if (!leaderTableGiven_ && country_.leaderTable.GetCount() == 0) country_.LoadDefaultLeaders(reader_);
    if (!monarchTableGiven_ && country_.monarchTable.GetCount() == 0) country_.LoadDefaultMonarchs(reader_);
    country_.UpdateCapital();
    country_.NormaliseBudgetShares();
    country_.LoadAIFile();
  }

  CCountry& country_;
  CStatementReader& reader_;
  bool vpRead_ = false;
  bool monarchTableGiven_ = false;
  u32 monarchsRead_ = 0;
  bool leaderTableGiven_ = false;
  bool stopped_ = false;
};

}  // namespace

int CCountry::Read(CStatementReader& reader) {
  CCountrySectionReader section(*this, reader);
  return section.Run();
}

int CCountry::LoadDefaultMonarchs(CStatementReader& reader) { return LoadDefaultMonarchs(reader.CurrentObject()); }

int CCountry::LoadDefaultLeaders(CStatementReader& reader) { return LoadDefaultLeaders(reader.CurrentObject()); }

int CCountry::LoadDefaultMonarchs(CNamedObject* current) {
  return LoadDefaultTable(*this, current, "db\\monarchs\\monarchs.", monarchTable);
}

int CCountry::LoadDefaultLeaders(CNamedObject* current) {
  return LoadDefaultTable(*this, current, "db\\leaders\\leaders.", leaderTable);
}

int CCountry::ReadScenarioMission(CStatementReader& reader) {
  major = 1;
  missionPercentage = 0;
  std::array<char, kTextSize>* text = nullptr;
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next == -1) return -1;
    if (next == 0) return 0;
    const char* message = nullptr;
    switch (reader.KeyId()) {
      case kw::missiontype: {
        i32 type = 0;
        if (ValueAsInt(reader, type)) missionType = type - 1;
        continue;
      }
      case kw::missionarea:
      case kw::missionalliance: {
        if (!reader.ValueIsBlock()) {
          reader.Error("No Left curly");
          continue;
        }
        const int read = reader.KeyId() == kw::missionarea ? reader.ReadIntList(missionArea) : reader.ReadTagList(missionArea);
        if (read != 0) return -1;
        continue;
      }
      case kw::missionareaname:
        text = &missionAreaName;
        message = "No Name (scenario mission area name)";
        break;
      case kw::missionname:
        text = &missionName;
        message = "No Name (scenario mission name)";
        break;
      case kw::missionpercentage: ValueAsFloat(reader, missionPercentage); continue;
      default:
        reader.Error("Country : Unexpected field");
        reader.SkipValue();
        reader.SkipBlock();
        return -2;
    }
    if (!ReadText(reader, *text)) reader.Error(message);
  }
}

}  // namespace qz

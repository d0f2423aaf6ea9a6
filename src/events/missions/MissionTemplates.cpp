#include "events/missions/MissionTemplates.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/Diagnostics.h"
#include "core/base/GameRand.h"
#include "core/base/NumberText.h"
#include "core/events/Scheduler.h"
#include "core/files/CsvReader.h"
#include "core/files/DataPath.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "country/missions/CountryMission.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/TagTable.h"
#include "events/missions/Mission.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Areas.h"

namespace qz::missions {
namespace {

constexpr u32 kTemplateLists = 99;
constexpr std::size_t kMaxMissionRows = 100000;

std::array<std::vector<CMissionTemplate>, kTemplateLists>& Templates() {
  static std::array<std::vector<CMissionTemplate>, kTemplateLists> templates;
  return templates;
}

std::vector<std::string_view> SplitRow(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t end = line.find(';');
    fields.push_back(line.substr(0, end));
    if (end == std::string_view::npos) return fields;
    line.remove_prefix(end + 1);
  }
}

bool IsCountryKind(u32 kind) { return kind == 2 || kind == 3 || kind == 9 || kind == 10; }

// The country a row is for: 0 for an empty or unknown tag, which ends the
// table.
u32 RowCountry(std::string_view line) {
  const std::size_t end = line.find(';');
  return TagToCountryId(line.substr(0, end));
}

// The row's template, or false when the row is bad.
bool ParseRow(std::string_view line, u32 countryId, CMissionTemplate& row) {
  const std::vector<std::string_view> f = SplitRow(line);
  if (f.size() < 5 || countryId >= kTemplateLists) return false;
  const i32 kind = TextToInt(std::string(f[1]).c_str());
  if (kind < 0 || !KindInfo(static_cast<u32>(kind))) return false;
  row.kind = static_cast<u32>(kind);
  row.firstYear = TextToInt(std::string(f[2]).c_str());
  row.lastYear = TextToInt(std::string(f[3]).c_str());
  if (IsCountryKind(row.kind) || row.kind == 5) {
    row.target = static_cast<i32>(TagToCountryId(f[4]));
    if (row.target == 0) return false;
    if (row.kind != 5) return true;
    row.region = f.size() > 5 ? GetRegionIndex(f[5]) : 0;
    return row.region != 0;
  }
  row.target = TextToInt(std::string(f[4]).c_str());
  return row.target >= 1 && IsMapProvince(static_cast<u32>(row.target));
}

// --- the country's hooks -----------------------------------------------------------------

// The host's offer: the mission is made to learn its goal, its fields go
// out in the event, and every machine (this one too) makes it from them.
// The four travelling words: +28 target, +32 region, +36 value, +40 penalty.
bool OfferMission(CCountry& country, u32 kind, CObjectId& id, std::array<u32, 4>& values, u32& missionKind,
                  CGameDate& date) {
  std::unique_ptr<CMission> mission(CreateMission(country, kind));
  if (!mission || !mission->HasTarget()) return false;
  id = mission->GetId();
  values = {static_cast<u32>(mission->GetTarget()), static_cast<u32>(mission->GetRegion()),
            static_cast<u32>(mission->GetReward()), static_cast<u32>(mission->GetPenalty())};
  missionKind = mission->GetKind();
  date = mission->GetDeadline();
  return true;
}

// The values come as {penalty, value, target, region}; value and penalty
// are the kind's own whatever an event says.
bool MakeOfferedMission(CCountry& country, const CObjectId& id, u32 kind, const CGameDate& date,
                        const std::array<u32, 4>& values) {
  return CreateMissionFromFields(country, id, date, kind, static_cast<i32>(values[2]), static_cast<i32>(values[3])) !=
         nullptr;
}

i32 OfferedMissionKind(const CObjectId& id) {
  const qz::CCountryMission* mission = FindMission(id);
  return mission ? static_cast<i32>(mission->GetKind()) : -1;
}

qz::CCountryMission* ReadCountryMission(CStatementReader& reader) {
  auto* country = dynamic_cast<CCountry*>(reader.CurrentObject());
  if (!country) {
    reader.SkipBlock();
    return nullptr;
  }
  return ReadMission(*country, reader);
}

}  // namespace

u32 LoadMissionsFrom(const std::filesystem::path& path) {
  FreeMissions();
  CCsvReader reader(path);
  if (!reader.IsOpen()) return 0;
  std::string line;
  reader.ReadLine(line);  // the header
  u32 taken = 0;
  for (std::size_t rows = 0; rows < kMaxMissionRows && reader.ReadLine(line); ++rows) {
    const u32 countryId = RowCountry(line);
    if (countryId == 0) break;
    CMissionTemplate row;
    if (!ParseRow(line, countryId, row)) {
      DebugTrace("missions: row %zu skipped\n", rows + 2);
      continue;
    }
    Templates()[countryId].push_back(row);
    ++taken;
  }
  return taken;
}

void LoadMissions() { LoadMissionsFrom(DataPath("db\\missions.csv")); }

void FreeMissions() {
  for (auto& list : Templates()) list.clear();
}

const std::vector<CMissionTemplate>& TemplatesOf(u32 countryId) {
  static const std::vector<CMissionTemplate> none;
  return countryId < kTemplateLists ? Templates()[countryId] : none;
}

CMission* CreateMission(CCountry& country, u32 kind) {
  CMission* mission = MakeMission(&country, kind);
  if (!mission) return nullptr;
  const i32 year = CurrentGameDate().year;
  std::vector<const CMissionTemplate*> fitting;
  for (const CMissionTemplate& t : TemplatesOf(country.GetCountryId())) {
    if (t.kind == kind && t.firstYear <= year && year <= t.lastYear) fitting.push_back(&t);
  }
  if (fitting.empty()) {
    mission->ChooseTarget();
  } else {
    const CMissionTemplate& chosen = *fitting[static_cast<std::size_t>(LocalRoll()) % fitting.size()];
    if (!mission->InitFromTemplate(chosen)) mission->ChooseTarget();
  }
  // Only a mission with a goal takes an id: a save keeps the highest id of
  // what exists, so an id spent on nothing would be handed out again after
  // a load, and the reloaded game would number its objects otherwise.
  if (mission->HasTarget()) mission->TakeNewId();
  return mission;
}

CMission* CreateMissionFromFields(CCountry& country, const CObjectId& id, const CGameDate& deadline, u32 kind,
                                  i32 target, i32 region) {
  std::unique_ptr<CMission> mission(MakeMission(&country, kind));
  if (!mission) return nullptr;
  mission->SetTarget(target);
  mission->SetRegion(region);
  mission->SetDeadline(deadline);
  if (!mission->HasValidTarget() || !mission->TakeId(id)) return nullptr;
  mission->MarkTarget(true);
  mission->ComposeTexts();
  return mission.release();
}

CMission* ReadMission(CCountry& country, CStatementReader& reader) {
  const int first = reader.ReadStatementInBlock();
  if (first <= 0) return nullptr;
  const i32 kind = reader.KeyId() == kw::type && !reader.ValueIsBlock() ? TextToInt(reader.Value().text) : -1;
  if (reader.KeyId() != kw::type) reader.Error("type HAS to be first in mission");
  std::unique_ptr<CMission> mission(kind >= 0 ? MakeMission(&country, static_cast<u32>(kind)) : nullptr);
  if (!mission) {
    if (reader.ValueIsBlock()) reader.SkipValue();
    reader.SkipBlock();
    return nullptr;
  }
  if (mission->Read(reader) != 0 || !mission->HasValidTarget()) return nullptr;
  if (mission->GetId().IsNull()) mission->TakeNewId();
  mission->MarkTarget(true);
  mission->ComposeTexts();
  return mission.release();
}

void InstallMissions() {
  CountryHooks& hooks = GetCountryHooks();
  hooks.readMission = &ReadCountryMission;
  hooks.offerMission = &OfferMission;
  hooks.createMission = &MakeOfferedMission;
  hooks.missionKind = &OfferedMissionKind;
}

}  // namespace qz::missions

#pragma once
// The mission table "db\missions.csv" and the making of missions: from a
// template of the year, by the automatic choice, from the fields an event
// carries, from a save's mission block. InstallMissions gives the country
// its mission hooks (the offer on the host, the mission every machine makes
// from the offer, the block reader and the kind of an offered id).
//
// The table: a header line, then "TAG;kind;firstYear;lastYear;target"
// where target is a tag for kinds 2, 3, 9 and 10, "tag;region name" for
// kind 5 and a province id for the others. A row without a known tag ends
// the table; another bad row is traced and skipped.
#include <filesystem>
#include <vector>

#include "core/Types.h"
#include "core/objects/ObjectId.h"
#include "core/time/GameDate.h"

namespace qz {

class CCountry;
class CStatementReader;

namespace missions {

class CMission;

struct CMissionTemplate {
  u32 kind = 0;
  i32 firstYear = 0;
  i32 lastYear = 0;
  i32 target = 0;  // a province id, or a country id for kinds 2, 3, 5, 9, 10
  i32 region = 0;  // kind 5 only
};

// Replaces the templates with those of the file; answers how many rows
// were taken.
u32 LoadMissionsFrom(const std::filesystem::path& path);
void LoadMissions();
void FreeMissions();
// The templates of a country id (an empty list outside 0..98).
const std::vector<CMissionTemplate>& TemplatesOf(u32 countryId);

// A new mission of the kind for the country: from a template of this year
// when one is met, else chosen automatically. With a target it takes a new
// id; without one (HasTarget false) it has none. Null for a kind above 10.
CMission* CreateMission(CCountry& country, u32 kind);
// The mission every machine makes from an offer's fields; null when the
// kind, target or region are out of range or the id is null or taken.
CMission* CreateMissionFromFields(CCountry& country, const CObjectId& id, const CGameDate& deadline, u32 kind,
                                  i32 target, i32 region);
// A save's mission block after its "{", up to its "}": the mission, or null
// when the block was dropped (its first statement is not "type", its kind
// or target are out of range).
CMission* ReadMission(CCountry& country, CStatementReader& reader);

void InstallMissions();

}  // namespace missions
}  // namespace qz

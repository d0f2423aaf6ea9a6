// The province rules' files: "map\terrain types.csv" (the ten terrain
// classes with their movement cost factors) and the texts of the revolt
// risk breakdown (RRISK_*), the supply and attrition lines of the province
// window (PROV_SUPPLY_*, PROV_ATTRITION_*) and the travelling figures'
// rollover (MECENATROLLOVER).
#include <fstream>
#include <string>

#include "Generator.h"

namespace worldgen {
namespace {

// Class, name, cost factor. Classes 0 to 4 are the land the province step
// assigns (plains, forest, mountains, desert, marsh), 5 the open sea, 6
// lakes; 7 to 9 name the other waters. A step costs its factor: forest and
// desert slow a march by half, marsh doubles it, mountains come dearest.
struct TerrainRow {
  int terrainClass;
  const char* name;
  const char* factor;
};
constexpr TerrainRow kTerrain[] = {
    {0, "Plains", "1.0"},     {1, "Forest", "1.5"},        {2, "Mountains", "2.5"}, {3, "Desert", "1.5"},
    {4, "Marsh", "2.0"},      {5, "Sea", "1.0"},           {6, "Lake", "1.25"},     {7, "Coastal waters", "1.0"},
    {8, "Impassable ice", "4.0"}, {9, "River", "1.25"},
};

bool WriteTerrainTypes(const Context& ctx) {
  std::string text = "class;name;factor\r\n";
  for (const TerrainRow& row : kTerrain) {
    text += std::to_string(row.terrainClass) + ";" + row.name + ";" + row.factor + "\r\n";
  }
  std::ofstream out(ctx.Out("map\\terrain types.csv"), std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

void AddTexts(Context& ctx) {
  static const char* const kTexts[][2] = {
      // Revolt risk: one line per term; the numbers are the term's share.
      {"RRISK_TP_COL", "Colonies and trading posts do not revolt."},
      {"RRISK_RELIGION", "Religious unrest: +%d"},
      {"RRISK_RELIGION2", "Religious contentment: %d"},
      {"RRISK_DUTCH", "The Dutch revolt: +%d"},
      {"RRISK_STAB", "Stability: %d"},
      {"RRISK_STABP", "Stability: +%d"},
      {"RRISK_MANU", "Manufactory: -1"},
      {"RRISK_CAP", "Capital: -2"},
      {"RRISK_OCCU", "Occupied: +1"},
      {"RRISK_BAILIFF", "Bailiff: +3"},
      {"RRISK_COURTHOUSE", "Courthouse: -1"},
      {"RRISK_REB", "Rebels next door: +2"},
      {"RRISK_EXHAU", "War exhaustion: +%d"},
      {"RRISK_WARTAXES", "War taxes: +1"},
      {"RRISK_BANKRUPTCY", "Bankruptcy within the year: +1"},
      {"RRISK_EVENT", "Events: %+d"},
      {"RRISK_NATIONALISM", "Nationalism: +%d"},
      // Supply: what the province feeds, in men.
      {"PROV_SUPPLY_1", "The land feeds %d"},
      {"PROV_SUPPLY_2", "Fortress: +%d"},
      {"PROV_SUPPLY_3", "Barrack: +10"},
      {"PROV_SUPPLY_4", "Storms without the ships for them: +10"},
      {"PROV_SUPPLY_5", "Ice without the ships for it: +10"},
      {"PROV_SUPPLY_6", "Coastal waters: -3"},
      {"PROV_SUPPLY_7", "A friendly port on the coast: -2"},
      // Attrition: the monthly loss of men, in percent.
      {"PROV_ATTRITION_0", "Attrition each month:"},
      {"PROV_ATTRITION_1", "At sea: 15%"},
      {"PROV_ATTRITION_2", "Base: %d%%"},
      {"PROV_ATTRITION_3", "Out of supply: +10%"},
      {"PROV_ATTRITION_4", "Winter: +10%"},
      {"PROV_ATTRITION_5", "Harsh climate: +5%"},
      {"PROV_ATTRITION_6", "Looted: +5%"},
      {"PROV_ATTRITION_7", "Marsh: +2%"},
      {"PROV_ATTRITION_8", "Mountains: +5%"},
      {"PROV_ATTRITION_9", "Tropical climate: +8%"},
      // The travelling figure: the destination, then the arrival date.
      {"MECENATROLLOVER", "On the way to %s, arriving %s."},
  };
  for (const auto& text : kTexts) ctx.AddText(text[0], text[1]);
}

bool Run(Context& ctx) {
  AddTexts(ctx);
  return WriteTerrainTypes(ctx);
}

const bool registered = RegisterStep({"province rules", kOrderTables + 40, &Run});

}  // namespace
}  // namespace worldgen

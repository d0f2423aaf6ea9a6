// The province step: writes "db\province.csv" (a header and one row per
// province 0 to 1,472, 51 fields each followed by ";") and "db\goods.csv"
// for the world the map step made, and the text keys of the areas,
// regions, continents and goods.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Generator.h"
#include "ProvinceNames.h"
#include "ProvinceTraits.h"
#include "WorldModel.h"
#include "world/map/MapConstants.h"
#include "world/map/WorldNames.h"

namespace worldgen {
namespace {

constexpr int kCityMargin = 24;
constexpr int kMarkerMargin = 14;
constexpr int kDecorationMargin = 8;
constexpr int kDecorations = 4;

// The columns of the header line.
constexpr const char* kHeader =
    "Id;Name;Picture;Religion;Value;Climate;Freezes;Storms;Flag9;Manpower;Tax;Terrain;Flag13;GoldValue;Goods;Flag16;"
    "ValueBonus;Wilderness;Natives;Ferocity;Efficiency;Negotiation;Tolerance;CityX;CityY;ArmyX;ArmyY;PortX;PortY;"
    "ManufactoryX;ManufactoryY;SeaZone;Deco1X;Deco1Y;Deco1Kind;Deco2X;Deco2Y;Deco2Kind;Deco3X;Deco3Y;Deco3Kind;"
    "Deco4X;Deco4Y;Deco4Kind;Area;Region;Continent;SecondName;Lake1;Lake2;Lake3;";

class Row {
 public:
  Row& operator<<(const std::string& text) {
    out_ << text << ';';
    return *this;
  }
  Row& operator<<(const char* text) { return *this << std::string(text); }
  Row& operator<<(int value) { return *this << std::to_string(value); }
  Row& operator<<(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return *this << std::string(buffer);
  }
  Row& operator<<(MapPoint p) { return *this << p.x << p.y; }
  std::string Line() const { return out_.str() + "\r\n"; }

 private:
  std::ostringstream out_;
};

MapPoint Offset(MapPoint p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

struct Positions {
  MapPoint city;
  MapPoint army;
  MapPoint manufactory;
  MapPoint port;
  int seaZone = 0;
  std::vector<std::array<int, 3>> decorations;
};

// The sea neighbour with the longest coast gets the port.
int PortSeaZone(const WorldModel& world, const WorldProvince& p) {
  for (const WorldNeighbour& n : p.neighbours) {
    if (world.provinces[static_cast<std::size_t>(n.id)].kind == ProvinceKind::Sea) return n.id;
  }
  return 0;
}

int DecorationCount(const WorldProvince& p, int terrain) {
  switch (terrain) {
    case 1: case 2: return 2;
    case 3: case 4: return 1;
    default: return Roll(p.id, 30, 2);
  }
}

Positions PlaceMarkers(const WorldModel& world, const WorldProvince& p, int terrain) {
  Positions at;
  const int w = p.bounds.right - p.bounds.left;
  const int h = p.bounds.bottom - p.bounds.top;
  const InteriorField field(world, p.id);
  at.city = field.Point(kCityMargin, p.centroid);
  at.army = field.Point(kMarkerMargin, Offset(at.city, w / 5 + 8, h / 6 + 8));
  at.manufactory = field.Point(kMarkerMargin, Offset(at.city, -w / 5 - 8, h / 6 + 8));
  at.seaZone = PortSeaZone(world, p);
  if (at.seaZone != 0) {
    const std::optional<MapPoint> port = world.PortPoint(p.id, at.seaZone);
    if (port) {
      at.port = *port;
    } else {
      at.seaZone = 0;
    }
  }
  const int count = DecorationCount(p, terrain);
  for (int k = 0; k < count; ++k) {
    const MapPoint near = Offset(at.city, (k == 0 ? -1 : 1) * (w / 4 + 8), -h / 5 - 8);
    const MapPoint d = field.Point(kDecorationMargin, near);
    at.decorations.push_back({d.x, d.y, Roll(p.id, 31 + k, 4)});
  }
  return at;
}

std::vector<int> LakesOf(const WorldModel& world, const WorldProvince& p) {
  std::vector<int> lakes;
  for (const WorldNeighbour& n : p.neighbours) {
    if (world.provinces[static_cast<std::size_t>(n.id)].kind == ProvinceKind::Lake && lakes.size() < 3) lakes.push_back(n.id);
  }
  lakes.resize(3, 0);
  return lakes;
}

std::string NameOf(int index, const auto& names) { return std::string(names[static_cast<std::size_t>(index)]); }

std::string ProvinceRow(const WorldModel& world, const WorldProvince& p, NameMaker& names, std::string& name) {
  const ProvinceTraits t = TraitsOf(p);
  const bool land = p.kind == ProvinceKind::Land;
  name = land ? names.Make(CultureOf(p), p.id, 0) : names.MakeWater(world, p);
  // A few lands are known by a second name of their own.
  const std::string second = land && Roll(p.id, 40, 6) == 0 ? names.Make(CultureOf(p), p.id, 1) : "#N/A";
  Positions at;
  if (land) at = PlaceMarkers(world, p, t.terrain);
  Row row;
  row << p.id << name << t.picture << t.religion << 0 << t.climate << t.freezes << t.storms << 0 << t.manpower
      << t.tax << t.terrain << 0 << t.goldValue << t.goods << 0 << t.valueBonus << t.wilderness << t.natives
      << t.ferocity << t.efficiency << t.negotiation << t.tolerance;
  row << at.city << at.army << at.port << at.manufactory << at.seaZone;
  for (int k = 0; k < kDecorations; ++k) {
    if (k < static_cast<int>(at.decorations.size())) {
      row << at.decorations[static_cast<std::size_t>(k)][0] << at.decorations[static_cast<std::size_t>(k)][1]
          << at.decorations[static_cast<std::size_t>(k)][2];
    } else {
      row << -1 << -1 << 0;
    }
  }
  row << NameOf(p.area, qz::kAreaNames) << NameOf(p.region, qz::kRegionNames) << NameOf(p.continent, qz::kContinentNames)
      << second;
  for (int lake : LakesOf(world, p)) row << lake;
  return row.Line();
}

// Province 0: never on the map, in no area, producing nothing.
std::string NullRow() {
  Row row;
  row << 0 << "Nowhere" << "plains" << "exotic";
  for (int k = 0; k < 10; ++k) row << 0;
  row << "NOTHING";
  for (int k = 0; k < 4; ++k) row << 0;
  row << 0.0 << 0.0 << 0 << 0;
  for (int k = 0; k < 9; ++k) row << 0;
  for (int k = 0; k < kDecorations; ++k) row << -1 << -1 << 0;
  row << "-" << "-" << "-" << "#N/A" << 0 << 0 << 0;
  return row.Line();
}

struct GoodsRow {
  const char* key;
  int basePrice;
  int luxury;    // column 3
  int colonial;  // column 4
  const char* name;
  const char* description;
};

constexpr GoodsRow kGoods[qz::kGoodsSlotCount] = {
    {"NOTHING", 0, 0, 0, "Nothing", "This land yields nothing worth trading."},
    {"CLO", 10, 0, 0, "Cloth", "Woven cloth, the staple of the great fairs."},
    {"GOLD", 30, 1, 1, "Gold", "Gold dug from mines and washed from rivers, paid straight to its owner."},
    {"COT", 7, 0, 1, "Cotton", "Raw cotton for the looms of the cloth towns."},
    {"FISH", 4, 0, 0, "Fish", "Salted and dried fish from the banks and coasts."},
    {"FURS", 9, 1, 1, "Furs", "Pelts from the northern forests, prized in every court."},
    {"GRAI", 3, 0, 0, "Grain", "Wheat, rye and barley that feed towns and armies."},
    {"IVOR", 11, 1, 1, "Ivory", "Tusks carried from the interior to the coast."},
    {"METAL", 8, 0, 0, "Metal", "Iron, copper and silver for smiths and mints."},
    {"MINERAL", 6, 0, 0, "Minerals", "Stone, alum and saltpetre from the hills."},
    {"ORIENT", 13, 1, 1, "Oriental goods", "Silk, porcelain and lacquer from the far east."},
    {"NAVS", 6, 0, 0, "Naval supplies", "Timber, tar, hemp and pitch for the shipyards."},
    {"SALT", 5, 0, 0, "Salt", "Salt from pans and mines, needed to keep every larder."},
    {"SLAV", 8, 0, 1, "Slaves", "People taken by force and sold across the sea."},
    {"SPIC", 14, 1, 1, "Spices", "Pepper, cloves and nutmeg worth their weight in silver."},
    {"SUG", 9, 1, 1, "Sugar", "Cane sugar from the plantations."},
    {"TOB", 8, 1, 1, "Tobacco", "Cured leaf from the new plantations."},
    {"WINE", 6, 0, 0, "Wine", "Wine from the vineyards of the south."},
    {"WOOL", 5, 0, 0, "Wool", "Fleece from the great flocks, the raw stuff of cloth."},
};

std::string GoodsTable() {
  std::string text = "Goods;BasePrice;Luxury;Colonial;Number;\r\n";
  for (int i = 0; i < qz::kGoodsSlotCount; ++i) {
    const GoodsRow& g = kGoods[i];
    text += std::string(g.key) + ";" + std::to_string(g.basePrice) + ";" + std::to_string(g.luxury) + ";" +
            std::to_string(g.colonial) + ";" + std::to_string(i) + ";\r\n";
  }
  return text;
}

// Display names of the sea regions, by index from 25.
constexpr const char* kSeaRegionNames[] = {
    "Gulf of Alaska", "Eastern Pacific", "South-west Pacific", "South-east Pacific", "Hudson Bay",
    "North American Coast", "Caribbean Sea", "West Central Atlantic", "South-west Atlantic", "North Central Atlantic",
    "South-east Atlantic", "East Central Atlantic", "Tagus Approaches", "North Atlantic", "Arctic Sea",
    "Baltic Sea", "Bay of Biscay", "North Sea", "Western Mediterranean", "Eastern Mediterranean", "Red Sea",
    "Persian Gulf", "South-west Indian Ocean", "North-west Indian Ocean", "South-east Indian Ocean",
    "North-east Indian Ocean", "Gulf of Siam", "Oceania", "Barrier Reef", "Western Pacific", "China Sea",
    "Sea of Japan", "Kamchatka Sea", "North-west Pacific",
};
static_assert(sizeof kSeaRegionNames / sizeof kSeaRegionNames[0] == 34);

std::string KeyOf(const char* prefix, std::string_view name) {
  std::string key = prefix;
  for (char c : name) key.push_back(c == ' ' ? '_' : c);
  return key;
}

void AddTexts(Context& ctx) {
  for (int a = 0; a < qz::kAreaCount; ++a) {
    const std::string_view name = qz::kAreaNames[static_cast<std::size_t>(a)];
    ctx.AddText(a == 7 ? std::string("AREA_Costa_rica") : KeyOf("AREA_", name), a == 0 ? "Unknown" : std::string(name));
  }
  for (int r = 0; r < qz::kRegionCount; ++r) {
    const std::string_view name = qz::kRegionNames[static_cast<std::size_t>(r)];
    std::string shown = r == 0 ? "Unknown" : r >= 25 && r <= 58 ? kSeaRegionNames[r - 25] : r == 8 ? "Holy Roman Empire" : std::string(name);
    if (r == 3) shown = "Caribbean";
    ctx.AddText(r == 0 ? std::string("REG") : KeyOf("REG_", name), shown);
  }
  for (int c = 0; c < qz::kContinentCount; ++c) {
    const std::string_view name = qz::kContinentNames[static_cast<std::size_t>(c)];
    ctx.AddText(KeyOf("CON_", name), c == 0 ? "Unknown" : std::string(name));
  }
  for (const GoodsRow& g : kGoods) {
    // The goods' own key names them: the windows and the goods map's tooltip.
    ctx.AddText(g.key, g.name);
    ctx.AddText(std::string(g.key) + "DESC", g.description);
    ctx.AddText(std::string(g.key) + "DEMAND", std::string("Demand for ") + g.name);
  }
}

bool WriteText(Context& ctx, const std::string& name, const std::string& text) {
  std::ofstream out(ctx.Out(name), std::ios::binary);
  out << text;
  if (!out) std::fprintf(stderr, "worldgen: cannot write %s\n", name.c_str());
  return static_cast<bool>(out);
}

bool Run(Context& ctx) {
  if (!ctx.world) {
    std::fprintf(stderr, "worldgen: provinces: the map step left no world\n");
    return false;
  }
  const WorldModel& world = *ctx.world;
  NameMaker names;
  std::string text = std::string(kHeader) + "\r\n" + NullRow();
  ctx.provinceNames.assign(qz::kLastMapProvince + 1, std::string());
  for (int id = 1; id <= static_cast<int>(qz::kLastMapProvince); ++id) {
    text += ProvinceRow(world, world.provinces[static_cast<std::size_t>(id)], names,
                        ctx.provinceNames[static_cast<std::size_t>(id)]);
  }
  AddTexts(ctx);
  return WriteText(ctx, "db\\goods.csv", GoodsTable()) && WriteText(ctx, "db\\province.csv", text);
}

const bool registered = RegisterStep({"provinces", kOrderProvinces, &Run});

}  // namespace
}  // namespace worldgen

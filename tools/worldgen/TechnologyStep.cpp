// The technology step: the four level tables "db\land.csv" (53 levels),
// "db\naval.csv" (43), "db\infra.csv" and "db\trade.csv" (11 each), with
// the name and the improvement text of every level.
//
// Each level carries the year it became common practice in Europe, after
// the history of warfare and commerce: pike and shot and the tercio,
// the Dutch and Swedish reforms, the flintlock and the socket bayonet,
// Frederick's oblique order and Gribeauval's field guns; the carrack and
// the galleon, the race-built ship, the line of battle and the copper-
// bottomed ship of the line; double-entry book-keeping, the bourse, the
// joint-stock company and the national bank (Parker, "The Military
// Revolution"; Rodger, "The Command of the Ocean"; Braudel, "Civilization
// and Capitalism"). A level's cost is its year less the year before it, so
// the years set the pace; factors and morale grow with the level.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Generator.h"

namespace worldgen {
namespace {

struct Level {
  int year;
  const char* name;
};

// Level n is reached by researching row n - 1; row 0's year sets the first
// level's cost.
const std::vector<Level> kLand = {
    {1494, "Medieval levies"},          {1497, "Pike and shot"},           {1500, "Swiss pike squares"},
    {1503, "Field works at Cerignola"}, {1507, "Landsknecht regiments"},   {1512, "Arquebusiers"},
    {1515, "Field guns at Marignano"},  {1520, "Mounted arquebusiers"},    {1525, "Volley at Pavia"},
    {1530, "Coronelias"},               {1534, "The tercio"},              {1540, "Wheel-lock pistols"},
    {1546, "Reiters"},                  {1552, "Heavy muskets"},           {1557, "The caracole"},
    {1562, "Trace italienne"},          {1567, "Spanish Road garrisons"},  {1572, "Siege trains"},
    {1578, "Military academies"},       {1584, "Drill manuals"},           {1590, "Dutch countermarch"},
    {1596, "Nassau battalions"},        {1602, "Standard calibres"},       {1608, "Drilled musketeers"},
    {1614, "Uniform pay"},              {1620, "Brigades"},                {1626, "Regimental guns"},
    {1631, "Swedish salvo"},            {1636, "Charge at the gallop"},    {1642, "Leather guns retired"},
    {1648, "Standing armies"},          {1653, "Matchlock muskets"},       {1659, "Magazines"},
    {1664, "Uniforms"},                 {1669, "Vauban's approaches"},     {1675, "Grenadiers"},
    {1681, "Plug bayonet"},             {1688, "Flintlock and bayonet"},   {1694, "Socket bayonet"},
    {1700, "Platoon fire"},             {1706, "Linear tactics"},          {1713, "Iron ramrods"},
    {1721, "Cadenced step"},            {1730, "Prussian drill"},          {1740, "Horse artillery"},
    {1746, "Oblique order"},            {1753, "Light infantry"},          {1760, "Field hospitals"},
    {1765, "Gribeauval guns"},          {1772, "Elevating screws"},        {1778, "Divisions"},
    {1786, "Columns and skirmishers"},  {1793, "Levee en masse"},
};

const std::vector<Level> kNaval = {
    {1494, "Cogs and balingers"},     {1498, "Caravels"},             {1503, "Carracks"},
    {1508, "Lateen mizzens"},         {1512, "Gunports"},             {1518, "Great ships"},
    {1523, "Bronze broadside guns"},  {1529, "Carrack castles cut"},  {1535, "Galleasses"},
    {1540, "Galleons"},               {1545, "Wrought-iron guns retired"}, {1551, "Topsails"},
    {1557, "Ocean pilots"},           {1563, "Naval dockyards"},      {1570, "Race-built galleons"},
    {1576, "Chain pumps"},            {1583, "Cast-iron guns"},       {1590, "Fluyts"},
    {1597, "Dutch frigates"},         {1604, "Sheathing"},            {1611, "Ship's wheel tackle"},
    {1618, "Three-deckers"},          {1626, "Ship money fleets"},    {1633, "Sovereign of the Seas"},
    {1640, "Naval rates"},            {1647, "Fighting instructions"}, {1653, "Line of battle"},
    {1660, "Dockyard standards"},     {1667, "Naval ordinance boards"}, {1675, "Frigate cruisers"},
    {1683, "Establishment of guns"},  {1692, "Bomb vessels"},         {1702, "Steering wheel"},
    {1712, "Jib sails"},              {1722, "Octants"},              {1732, "Establishment of dimensions"},
    {1742, "Seventy-fours"},          {1751, "Marine chronometer trials"}, {1760, "Copper sheathing"},
    {1768, "Copper bottoms"},         {1777, "Carronades"},           {1785, "Flintlock gunlocks"},
    {1793, "Ship of the line"},
};

const std::vector<Level> kInfra = {
    {1500, "Manorial estates"},     {1520, "Printing presses"},   {1545, "Royal surveys"},
    {1570, "Canals and locks"},     {1600, "Land reclamation"},   {1630, "Post roads"},
    {1660, "Royal manufactories"},  {1690, "Turnpikes"},          {1720, "Crop rotation"},
    {1755, "Steam pumps"},          {1793, "Spinning mills"},
};

const std::vector<Level> kTrade = {
    {1500, "Fairs and staples"},        {1518, "Double-entry book-keeping"}, {1540, "Bills of exchange"},
    {1565, "The bourse"},               {1590, "Marine insurance"},         {1605, "Joint-stock companies"},
    {1635, "Exchange banks"},           {1670, "Mercantilist tariffs"},     {1695, "National banks"},
    {1740, "Stock exchanges"},          {1793, "Free trade"},
};

bool WriteFile(const Context& ctx, const std::string& gameName, const std::string& text) {
  std::ofstream out(ctx.Out(gameName), std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

std::string Hundredths(int value) { return std::to_string(value) + ";"; }

std::string Fixed(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f;", value);
  return buffer;
}

std::string Factor(int hundredths) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d.%02d", hundredths / 100, hundredths % 100);
  return buffer;
}

// The level names and improvement texts of a track.
void AddLevelTexts(Context& ctx, const char* prefix, const std::vector<Level>& levels,
                   const std::vector<std::string>& improvements) {
  for (std::size_t n = 0; n < levels.size(); ++n) {
    ctx.AddText(std::string(prefix) + "_" + std::to_string(n), levels[n].name);
    ctx.AddText(std::string(prefix) + "_IMPSTRING_" + std::to_string(n), improvements[n]);
  }
}

bool WriteLand(Context& ctx) {
  std::string text = "level;year;infantry A;cavalry A;artillery A;infantry B;cavalry B;artillery B;"
                     "fire;morale;picture;price;name\r\n";
  std::vector<std::string> improvements;
  for (std::size_t n = 0; n < kLand.size(); ++n) {
    const int level = static_cast<int>(n);
    const int infantry = 100 + level * 6;
    const int cavalry = 120 + level * 4;
    const int artillery = level < 3 ? 0 : 80 + level * 8;
    const double morale = 1.0 + level * 0.05;
    text += std::to_string(level) + ";" + std::to_string(kLand[n].year) + ";" + Hundredths(infantry) +
            Hundredths(cavalry) + Hundredths(artillery) + Hundredths(infantry / 2 + 40) +
            Hundredths(cavalry / 2 + 60) + Hundredths(artillery / 2) + Fixed(1.0 + level * 0.04) + Fixed(morale) +
            std::to_string(level / 11) + ";" + std::to_string(level / 9) + ";" + kLand[n].name + "\r\n";
    improvements.push_back(std::string(kLand[n].name) + ": infantry " + Factor(infantry) + ", cavalry " +
                           Factor(cavalry) + ", artillery " + Factor(artillery) + ", morale " +
                           Factor(static_cast<int>(morale * 100 + 0.5)) + ".");
  }
  AddLevelTexts(ctx, "LTLEVEL", kLand, improvements);
  return WriteFile(ctx, "db\\land.csv", text);
}

bool WriteNaval(Context& ctx) {
  std::string text = "level;year;warship A;warship B;galley A;galley B;value;morale;speed;picture;price;name\r\n";
  std::vector<std::string> improvements;
  for (std::size_t n = 0; n < kNaval.size(); ++n) {
    const int level = static_cast<int>(n);
    const int warship = 100 + level * 7;
    const int galley = 100 + level * 3;
    const double morale = 1.0 + level * 0.06;
    text += std::to_string(level) + ";" + std::to_string(kNaval[n].year) + ";" + Hundredths(warship) +
            Hundredths(warship / 2 + 50) + Hundredths(galley) + Hundredths(galley / 2 + 50) +
            Fixed(1.0 + level * 0.05) + Fixed(morale) + Fixed(4.0 + level * 0.1) + std::to_string(level / 9) +
            ";" + std::to_string(level / 8) + ";" + kNaval[n].name + "\r\n";
    improvements.push_back(std::string(kNaval[n].name) + ": warships " + Factor(warship) + ", galleys " +
                           Factor(galley) + ", morale " + Factor(static_cast<int>(morale * 100 + 0.5)) + ".");
  }
  AddLevelTexts(ctx, "NTLEVEL", kNaval, improvements);
  return WriteFile(ctx, "db\\naval.csv", text);
}

bool WriteEfficiency(Context& ctx, const char* gameName, const char* prefix, const char* what,
                     const std::vector<Level>& levels) {
  std::string text = std::string("level;year;efficiency;name\r\n");
  std::vector<std::string> improvements;
  for (std::size_t n = 0; n < levels.size(); ++n) {
    const int efficiency = 10 + static_cast<int>(n) * 5;
    text += std::to_string(n) + ";" + std::to_string(levels[n].year) + ";" + std::to_string(efficiency) + ";" +
            levels[n].name + "\r\n";
    improvements.push_back(std::string(levels[n].name) + ": " + what + " efficiency " + Factor(efficiency) + ".");
  }
  AddLevelTexts(ctx, prefix, levels, improvements);
  return WriteFile(ctx, gameName, text);
}

bool Run(Context& ctx) {
  return WriteLand(ctx) && WriteNaval(ctx) &&
         WriteEfficiency(ctx, "db\\infra.csv", "INFLEVEL", "production", kInfra) &&
         WriteEfficiency(ctx, "db\\trade.csv", "TRADELEVEL", "trade", kTrade);
}

const bool registered = RegisterStep({"technology", kOrderTables + 35, &Run});

}  // namespace
}  // namespace worldgen

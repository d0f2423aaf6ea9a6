// The countries step: the displayed name of every tag (its text key is the
// tag), the AI preference files under "ai\" and the texts of the victory
// point categories.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "CountryCatalogue.h"
#include "Generator.h"
#include "WorldModel.h"

namespace worldgen {
namespace {

// What every computer country weighs unless its file says otherwise.
constexpr const char* kDefaultAI =
    "# The preferences of a computer country without a file of its own.\n"
    "ai-prefs = {\n"
    "  tradingpost = 10\n"
    "  neighbour = 20\n"
    "  enemies = 20\n"
    "  expansion = 15\n"
    "  traders = 10\n"
    "  monopoly = 5\n"
    "  war = 10\n"
    "}\n";

// Holland: a trading nation with its eyes on the Indies and the Americas.
constexpr const char* kHollandAI =
    "# Holland: trade, monopolies and colonies overseas.\n"
    "ai-prefs = {\n"
    "  tradingpost = 40\n"
    "  neighbour = 10\n"
    "  enemies = 15\n"
    "  expansion = 10\n"
    "  traders = 40\n"
    "  monopoly = 30\n"
    "  war = 5\n"
    "  area = { \"Low Countries\" \"Java\" \"Sumatra\" \"Ceylon\" \"The Cape\" \"Guiana\" }\n"
    "  region = { \"Indonesia\" \"Carribean\" }\n"
    "  continent = { \"Asia\" \"America\" }\n"
    "}\n";

bool WriteText(const Context& ctx, const std::string& gameName, const char* text) {
  std::ofstream out(ctx.Out(gameName), std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// With QZ_WORLDGEN_REPORT: the countries of 1492 that the map leaves
// without land (a small island state can fall between provinces).
void ReportHoldings(const Context& ctx) {
  if (!ctx.world || !std::getenv("QZ_WORLDGEN_REPORT")) return;
  const std::vector<int> owners = ProvinceOwners1492(*ctx.world);
  for (const CatalogueCountry& country : CountryCatalogue()) {
    if (!country.in1492 || country.extent.empty()) continue;
    bool holds = false;
    for (int owner : owners) holds = holds || owner == country.id;
    if (!holds) {
      std::fprintf(stderr, "worldgen: %.*s holds no province in 1492\n", static_cast<int>(country.tag.size()),
                   country.tag.data());
    }
  }
}

bool Run(Context& ctx) {
  for (const CatalogueCountry& country : CountryCatalogue()) {
    ctx.AddText(std::string(country.tag), std::string(country.name));
  }
  static const char* const kCategoryTexts[][2] = {
      {"BVPECO", "Economy"},         {"BVPPEACE", "Peace"},          {"BVPBATTLE", "Battles"},
      {"BVPDIP", "Diplomacy"},       {"BVPEST", "Establishments"},   {"BVPDISC", "Discoveries"},
      {"BVPMISS", "Missions"},       {"NONE", "None"},
  };
  for (const auto& text : kCategoryTexts) ctx.AddText(text[0], text[1]);
  ReportHoldings(ctx);
  return WriteText(ctx, "ai\\default.ai", kDefaultAI) && WriteText(ctx, "ai\\holland.ai", kHollandAI);
}

const bool registered = RegisterStep({"countries", kOrderTables + 10, &Run});

}  // namespace
}  // namespace worldgen

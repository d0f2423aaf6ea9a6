// Text keys of the world's special areas, whose first discovery is worth
// victory points: the message names the area by these.
#include "Generator.h"

namespace worldgen {
namespace {

bool Run(Context& ctx) {
  static const char* const kAreas[][2] = {
      {"SPEC_AMERICA", "the New World"},        {"SPEC_ASIA", "Asia"},
      {"SPEC_QUEBEC", "Quebec"},                {"SPEC_GREATLAKE", "the Great Lakes"},
      {"SPEC_CAPEHORN", "Cape Horn"},           {"SPEC_GOODHOPE", "the Cape of Good Hope"},
      {"SPEC_HUDSONBAY", "Hudson Bay"},         {"SPEC_ALASKA", "Alaska"},
      {"SPEC_PANAMA", "Panama"},                {"SPEC_INLANDCHINA", "inland China"},
      {"SPEC_AMAZONEZ", "the Amazon"},          {"SPEC_NORTHAM", "North America"},
      {"SPEC_INDIA", "India"},                  {"SPEC_KAMTCHATSKA", "Kamchatka"},
      {"SPEC_CALIFORNIA", "California"},        {"SPEC_PACIFIC", "the Pacific"},
      {"SPEC_AUSTRALIA", "Australia"},
  };
  for (const auto& area : kAreas) ctx.AddText(area[0], area[1]);
  return true;
}

const bool registered = RegisterStep({"discovery texts", kOrderTables, &Run});

}  // namespace
}  // namespace worldgen

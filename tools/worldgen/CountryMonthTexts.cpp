// Text keys of the country's month and year: the breakdowns of the yearly
// colonists, merchants and diplomats (each line a format with the one number
// the game fills in, ending its own line; a text that stands alone has no
// line break) and the scandal types of the historical events. The
// messages of bankruptcy, civil war and a new mission are the message
// types' texts (MessageTexts.cpp).
#include "Generator.h"

namespace worldgen {
namespace {

bool Run(Context& ctx) {
  static const char* const kTexts[][2] = {
      {"YEARLYCOL_FANTASY", "Fantasy game: 6 colonists a year."},
      {"YEARLYCOL_NOCOAST", "No coast: no colonists."},
      {"YEARLYCOL_DYN", "Dynamism: +%d\n"},
      {"YEARLYCOL_PROT", "Protestant faith: +%d\n"},
      {"YEARLYCOL_REF", "Reformed faith: +%d\n"},
      {"YEARLYCOL_CAT", "Catholic faith: +%d\n"},
      {"YEARLYCOL_ORT", "Orthodox faith: +%d\n"},
      {"YEARLYCOL_MUS", "Muslim faith: +%d\n"},
      {"YEARLYCOL_SHIPYARD", "Shipyards: +%d\n"},
      {"YEARLYCOL_MAX", "You can hold at most 6 colonists.\n"},
      {"YEARLYMER_FANTASY", "Fantasy game: 6 merchants a year."},
      {"YEARLYMER_REL", "Protestant and reformed ports: +%d\n"},
      {"YEARLYMER_TRADE", "Trade technology: +%d\n"},
      {"YEARLYMER_COT", "Centres of trade: +%d\n"},
      {"YEARLYMER_COASTAL", "Coastal provinces: +%d\n"},
      {"YEARLYMER_MONOPOLY", "Strong trade holdings: +%d\n"},
      {"YEARLYMER_STAB", "Stability: +%d\n"},
      {"YEARLYMER_STAB2", "Stability: %d\n"},
      {"YEARLYMER_12", "No more than 12 merchants a year.\n"},
      {"YEARLYMER_MAX", "A major power holds at most 6 merchants, a minor one 1.\n"},
      {"YEARLYDIP_KING", "The ruler's diplomacy: +%d\n"},
      {"YEARLYDIP_WAR", "At war: +1\n"},
      {"YEARLYDIP_PROT", "Protestant faith: +1\n"},
      {"YEARLYDIP_CATH", "Catholic faith: +2\n"},
      {"YEARLYDIP_MAX", "You can hold at most 6 diplomats.\n"},
      {"SCANDALTYPESEX", "an affair at court"},
      {"SCANDALTYPEMONEY", "embezzled crown revenues"},
      {"SCANDALTYPEFAMILY", "a quarrel in the royal family"},
      {"SCANDALTYPECORRUPTION", "bribery among the ministers"},
      {"SCANDALTYPEBETRAYAL", "a plot against the crown"},
  };
  for (const auto& text : kTexts) ctx.AddText(text[0], text[1]);
  return true;
}

const bool registered = RegisterStep({"country month texts", 370, &Run});

}  // namespace
}  // namespace worldgen

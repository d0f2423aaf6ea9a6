// Text keys of the province window's economy: the income lines (each the
// format of one line, with the numbers the game fills in), the delayed
// income notes, the trade share and the lines of the population growth.
#include "Generator.h"

namespace worldgen {
namespace {

bool Run(Context& ctx) {
  static const char* const kTexts[][2] = {
      {"PIWINC_NONE", "No settlement: no income."},
      {"PIWINC_TPBASEETAX", "Base tax %d (a trading post pays none)"},
      {"PIWINC_TAX", "Tax %.1f (base %d)"},
      {"PIWINC_PROD", "Production %.1f"},
      {"PIWINC_EXP", "Export %.1f"},
      {"PIWINC_HARB", "Harbour fees %d"},
      {"PIWINC_MANU", "Manufactory %d"},
      {"PIWINC_PIRATES", "Pirates take %d"},
      {"PIWINC_DELAYED1", "Tax is paid at the end of the year."},
      {"PIWINC_DELAYED2", "Production is paid every month."},
      {"PIWINC_DELAYED3", "Export income is paid with the trade."},
      {"PIWINC_DELAYED4", "Harbour fees come with the centre of trade."},
      {"PIWINC_DELAYED5", "The port is blockaded: tax and production are halved."},
      {"PIWTRADESHARE", "The province's goods go to its centre of trade."},
      {"PIWTRADESHAREDRO", "Trade share: what the merchants of the centre earn from this province."},
      {"POPGRWTH_STAB", "Stability: %+d"},
      {"POPGRWTH_COT", "Centre of trade: +5"},
      {"POPGRWTH_COTN", "Next to its centre of trade: +2"},
      {"POPGRWTH_MANUFACTURY", "Manufactory: +2"},
      {"POPGRWTH_COLONY", "Colonial growth: +5"},
      {"POPGRWTH_ENEMY", "Enemy troops: -5"},
      {"POPGRWTH_OCCU", "Occupied: -3"},
      {"POPGRWTH_CITYRIGHTS", "City rights: +1"},
      {"POPGRWTH_SIEGE", "Under siege: -5"},
      {"POPGRWTH_LOOTED", "Looted: -5"},
      {"POPGRWTH_LOC", "Location: %d"},
  };
  for (const auto& text : kTexts) ctx.AddText(text[0], text[1]);
  return true;
}

const bool registered = RegisterStep({"province economy texts", kOrderTables + 50, &Run});

}  // namespace
}  // namespace worldgen

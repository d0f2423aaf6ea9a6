// The economy step: "db\tax_stab.csv" (the tax of each stability level),
// "db\buildingcosts.csv" (each country's cost class A to D per unit type,
// X where it cannot build the type), the ledger's category labels and the
// investment window's breakdown lines.
#include <fstream>
#include <string>

#include "CountryCatalogue.h"
#include "Generator.h"

namespace worldgen {
namespace {

bool WriteFile(const Context& ctx, const std::string& gameName, const std::string& text) {
  std::ofstream out(ctx.Out(gameName), std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// Stability -3 takes half the tax, +3 a quarter more.
std::string TaxStabilityTable() {
  return "stability;tax\r\n"
         "-3;-50\r\n"
         "-2;-30\r\n"
         "-1;-15\r\n"
         "0;0\r\n"
         "1;8\r\n"
         "2;16\r\n"
         "3;25\r\n";
}

struct Classes {
  const char* letters;  // infantry, cavalry, artillery, warships, galleys, transports
};

bool IsMediterraneanOrBaltic(const CatalogueCountry& country) {
  const GeoPoint& at = country.capital;
  return at.latitude > 30.0 && at.latitude < 62.0 && at.longitude > -10.0 && at.longitude < 42.0;
}

// The classes of a country: A dearest, D cheapest, X none. Europe fields
// every arm; the Muslim states ride cheap and row galleys; the Americas have
// neither horses nor guns in 1492; Asia musters cheap foot.
std::string ClassesOf(const CatalogueCountry& country) {
  const std::string_view tag = country.tag;
  if (tag == "NAT") return "D;X;X;X;X;X";
  if (tag == "PIR") return "D;X;X;C;C;C";
  if (tag == "REB" || tag == "MUS" || tag == "MER") return "D;C;C;X;X;X";
  if (tag == "ENG" || tag == "HOL" || tag == "POR" || tag == "SPA") return "B;B;B;A;C;B";
  if (tag == "VEN" || tag == "GEN" || tag == "KNI") return "B;B;B;B;B;C";
  if (tag == "TUR") return "C;B;B;C;B;C";
  const std::string_view faith = country.religion;
  const bool galleys = IsMediterraneanOrBaltic(country);
  const bool americas = country.capital.longitude < -30.0;
  if (faith == "sunni" || faith == "shiite") return galleys ? "C;B;C;C;B;C" : "C;B;C;D;X;D";
  if (faith == "pagan") return americas ? "D;X;X;X;X;D" : "D;C;C;D;X;D";
  if (americas) return "B;B;B;B;X;B";  // the United States
  return galleys ? "B;B;B;B;C;B" : "B;B;B;B;X;B";
}

std::string BuildingCostTable() {
  std::string text = "tag;infantry;cavalry;artillery;warships;galleys;transports\r\n";
  for (const CatalogueCountry& country : CountryCatalogue()) {
    if (country.tag == "MIN" || country.tag == "ITA") continue;  // never fields an army
    text += std::string(country.tag) + ";" + ClassesOf(country) + "\r\n";
  }
  return text + "END;\r\n";
}

void AddLedgerTexts(Context& ctx) {
  static const char* const kTexts[][2] = {
      {"INCOMETAX", "Taxes"},
      {"INCOMETRADE", "Trade"},
      {"INCOMEPRODUCTION", "Production"},
      {"INCOMEPRODFAC", "Manufactories"},
      {"INCOMEGOLD", "Gold mines"},
      {"INCOMELOAN", "Loans"},
      {"INCOMEGIFT", "Gifts"},
      {"INCOMESOW", "Sale of war goods"},
      {"INCOMEDTAX", "Direct tax"},
      {"INCOMEEXPORTDUTIES", "Export duties"},
      {"INCOMEHARBORFEES", "Harbour fees"},
      {"EXPENSEAM", "Army maintenance"},
      {"EXPENSEFM", "Fleet maintenance"},
      {"EXPENSEARMY", "Recruiting armies"},
      {"EXPENSEFLEET", "Building fleets"},
      {"EXPENSEFORT", "Fortifications"},
      {"EXPENSECOL", "Colonists"},
      {"EXPENSETRA", "Trading posts"},
      {"EXPENSEMER", "Merchants"},
      {"EXPENSERSR", "Research"},
      {"EXPENSESTAB", "Stability"},
      {"EXPENSEPE", "Production investment"},
      {"EXPENSEMAN", "Manufactories"},
      {"EXPENSELOAN", "Loan repayment"},
      {"EXPENSEINTEREST", "Interest"},
      {"EXPENSEGIFT", "Gifts"},
      {"TWLAND_MIL", "Monarch's military skill: %d\n"},
      {"TWLAND_MAN", "Weapon manufactories: %d\n"},
      {"TWLAND_DELAY", "Catching up with the leaders: %d\n"},
      {"TWNAVAL_MIL", "Monarch's military skill: %d\n"},
      {"TWNAVAL_MAN", "Shipyard manufactories: %d\n"},
      {"TWNAVAL_DELAY", "Catching up with the leaders: %d\n"},
      {"TWINFRA_ADM", "Monarch's administrative skill: %d\n"},
      {"TWINFRA_MAN", "Refineries: %d\n"},
      {"TWTRADE_ADM", "Monarch's administrative skill: %d\n"},
      {"TWTRADE_MAN", "Goods manufactories: %d\n"},
      {"TWTRADE_REFUSE", "Countries refusing our trade: -%d\n"},
      {"TWSTAB_ADM", "Monarch's administrative skill: %d\n"},
      {"TWSTAB_MAN", "Fine arts academies: %d\n"},
      {"TWSTAB_PROT", "Protestant strife: -3\n"},
      {"TWSTAB_REF", "Reformed discipline: +5\n"},
      {"TWSTAB_CRC", "Counter-reformed zeal: +3\n"},
      {"TWSTAB_SHIT", "Shiite devotion: +5\n"},
  };
  for (const auto& text : kTexts) ctx.AddText(text[0], text[1]);
}

bool Run(Context& ctx) {
  AddLedgerTexts(ctx);
  return WriteFile(ctx, "db\\tax_stab.csv", TaxStabilityTable()) &&
         WriteFile(ctx, "db\\buildingcosts.csv", BuildingCostTable());
}

const bool registered = RegisterStep({"economy tables", kOrderTables + 25, &Run});

}  // namespace
}  // namespace worldgen

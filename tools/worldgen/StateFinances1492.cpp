#include "StateFinances1492.h"

#include <algorithm>
#include <cmath>

// Sources (the keys of the table):
// Revenue, yearly, as near to 1492 as an estimate was found:
// - "knecht": R. J. Knecht on French royal finance around 1500: total
//   revenue 4.9 million livres tournois in 1515, of which the taille 2.4
//   million.
// - "henry7": the parts of Henry VII's ordinary revenue in the early 1490s
//   as public teaching summaries give them (historylearningsite.co.uk,
//   "Henry VII and ordinary revenue", and revision notes): crown lands
//   29,000 pounds (1485, rising to 42,000 by 1509), customs 33,000 a year
//   over the first ten years, the French pension of Etaples 5,000 a year
//   from 1492, justice and feudal dues about 3,000: 70,000 pounds.
// - "cmh-castile": Cambridge Modern History vol. 1 (1902) p. 394: the
//   revenue of Castile at the beginning of Charles's reign (1516) about 600
//   million maravedis, the nearest whole-crown total found.
// - "azevedo": J. Lucio de Azevedo, Epocas de Portugal economico (2nd ed.
//   1947) p. 110, after Garcia de Resende: the public revenue, "formerly"
//   60 contos (60 million reais) a year before the Indies trade.
// - "sagundino": the relazione of Alvise Sagundino, back from Constantinople
//   in 1496, in Marino Sanudo's Diarii vol. 1 pp. 397-398: the Sultan's
//   income 2,400,000 ducats a year.
// - "daru-1469": P. Daru, Histoire de la republique de Venise vol. 2, after
//   Paolo Morosini: the revenue of the Republic 945,750 ducats in 1469.
// - "durant-1455": W. Durant, The Renaissance (1953), on the revenues of
//   the Italian states in 1455: Milan 500,000 ducats, the Papal States
//   400,000, Naples 310,000, Florence 200,000; the latest common estimate
//   for these states found.
// - "corvinus": Hungarian National Gallery, "Matthias Corvinus, the King"
//   (2008): some 200,000 florins a year reached the treasury in Matthias's
//   first years, the level the chamber of his successor fell back towards.
// Population around 1500:
// - "mols": the table "Population of early modern Europe by country" after
//   J. de Vries, European Urbanization 1500-1800 (1984) and R. Mols in the
//   Fontana Economic History of Europe vol. 2 (1974).
// - "avakov": Wikipedia, "List of countries by population in 1500", after
//   A. V. Avakov, Two Thousand Years of Economic Statistics vol. 1 and A.
//   Maddison (the lower bound where it gives a range).
// Every other state of 1492 falls back to the rule from its lands.

namespace worldgen {

namespace {

constexpr double kLivresFrance1515 = 4'900'000;
constexpr double kPoundsEngland1490s = 70'000;
constexpr double kMaravedisCastile1516 = 600'000'000;
constexpr double kReaisPortugal = 60'000'000;

constexpr int kTreasuryBase = 50;
constexpr double kDucatsPerTreasuryPoint = 10'000;
constexpr double kPeoplePerManpowerPoint = 600'000;
constexpr int kManpowerCap = 30;

}  // namespace

const std::vector<StateFinances1492>& StateFinancesTable1492() {
  static const std::vector<StateFinances1492> table = {
      {"ENG", kPoundsEngland1490s * kDucatsPerPoundSterling, 2'600'000, "henry7", "mols"},
      {"FRA", kLivresFrance1515 * kDucatsPerLivreTournois, 16'400'000, "knecht", "mols"},
      {"POR", kReaisPortugal * kDucatsPerReal, 1'000'000, "azevedo", "mols"},
      {"RUS", 0, 6'000'000, "", "avakov"},
      {"SPA", kMaravedisCastile1516 * kDucatsPerMaravedi, 6'800'000, "cmh-castile", "mols"},
      {"TUR", 2'400'000, 12'640'000, "sagundino", "avakov"},
      {"VEN", 945'750, 0, "daru-1469", ""},
      {"POL", 0, 7'500'000, "", "avakov"},
      {"HEL", 0, 650'000, "", "mols"},
      {"HUN", 200'000, 3'500'000, "corvinus", "avakov"},
      {"MAM", 0, 5'867'000, "", "avakov"},
      {"MOR", 0, 3'500'000, "", "avakov"},
      {"MLO", 500'000, 0, "durant-1455", ""},
      {"PAP", 400'000, 0, "durant-1455", ""},
      {"PER", 0, 4'000'000, "", "avakov"},
      {"SCO", 0, 800'000, "", "mols"},
      {"TOS", 200'000, 0, "durant-1455", ""},
      {"CHI", 0, 60'000'000, "", "avakov"},
      {"NIP", 0, 9'800'000, "", "avakov"},
      {"MOG", 0, 55'000'000, "", "avakov"},
      {"AZT", 0, 6'000'000, "", "avakov"},
      {"INC", 0, 12'000'000, "", "avakov"},
      {"NAP", 310'000, 0, "durant-1455", ""},
      {"EIR", 0, 1'000'000, "", "mols"},
  };
  return table;
}

int TreasuryFromRevenue(double revenueDucats) {
  return kTreasuryBase + static_cast<int>(std::lround(revenueDucats / kDucatsPerTreasuryPoint));
}

int ManpowerFromPopulation(double population) {
  const long thousands = std::lround(population / kPeoplePerManpowerPoint);
  return static_cast<int>(std::clamp(thousands, 1L, static_cast<long>(kManpowerCap)));
}

int TreasuryFromLands(int lands) { return kTreasuryBase + 10 * std::max(0, lands); }

int ManpowerFromLands(int lands) { return std::max(1, lands); }

namespace {

const StateFinances1492* Find(std::string_view tag) {
  for (const StateFinances1492& row : StateFinancesTable1492()) {
    if (row.tag == tag) return &row;
  }
  return nullptr;
}

}  // namespace

int StartingTreasury1492(std::string_view tag, int lands) {
  const StateFinances1492* row = Find(tag);
  return row && row->revenueDucats > 0 ? TreasuryFromRevenue(row->revenueDucats) : TreasuryFromLands(lands);
}

int StartingManpower1492(std::string_view tag, int lands) {
  const StateFinances1492* row = Find(tag);
  return row && row->population > 0 ? ManpowerFromPopulation(row->population) : ManpowerFromLands(lands);
}

}  // namespace worldgen

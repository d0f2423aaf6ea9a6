// What a state of 1492 knew beyond its borders, checked at real places
// (their modern coordinates): Latin Europe knew its own continent, the
// Atlantic islands and the sea charts' Mediterranean and Black Sea, not the
// Sahara's far side; Portugal alone knew Africa's coast to the Cape, and not
// the land behind it; Muscovy knew its north-east to the lower Ob.
#include <gtest/gtest.h>

#include "KnownWorld1492.h"

namespace worldgen {
namespace {

TEST(KnownWorld1492, EachStateKnowsTheRegionsItsTradeVoyagesAndEnvoysReached) {
  const struct {
    const char* tag;
    const char* place;
    KnownPlace at;
    bool known;
  } kCases[] = {
      {"ENG", "Venice", {12.33, 45.44, false, true}, true},
      {"ENG", "Moscow", {37.62, 55.76, false, false}, true},
      {"ENG", "Reykjavik", {-21.94, 64.15, false, true}, true},
      {"ENG", "Alexandria", {29.92, 31.20, false, true}, true},
      {"ENG", "Constantinople", {28.98, 41.01, false, true}, true},
      {"ENG", "Caffa", {35.38, 45.03, false, true}, true},
      {"ENG", "Funchal", {-16.91, 32.65, false, true}, true},
      {"ENG", "the Bay of Biscay", {-5.0, 45.5, true, true}, true},
      {"ENG", "Timbuktu", {-3.00, 16.77, false, false}, false},
      {"ENG", "Elmina", {-1.35, 5.08, false, true}, false},
      {"ENG", "Perm", {56.25, 58.01, false, false}, false},
      {"ENG", "Mecca", {39.83, 21.42, false, false}, false},
      {"POR", "Elmina", {-1.35, 5.08, false, true}, true},
      {"POR", "the Cape of Good Hope", {18.47, -34.36, false, true}, true},
      {"POR", "the sea off Angola", {11.0, -12.0, true, true}, true},
      {"POR", "Mbanza Kongo, inland", {14.25, -6.27, false, false}, false},
      {"POR", "the open South Atlantic", {-20.0, -20.0, true, false}, false},
      {"POR", "Sofala, beyond Dias's last pillar", {34.84, -20.16, false, true}, false},
      {"RUS", "Perm", {56.25, 58.01, false, false}, true},
      {"RUS", "the lower Ob", {66.0, 62.0, false, false}, true},
      {"RUS", "Kazan", {49.11, 55.79, false, false}, true},
      {"RUS", "Lisbon", {-9.14, 38.72, false, true}, true},
      {"TUR", "Mecca", {39.83, 21.42, false, false}, true},
      {"TUR", "Tabriz", {46.29, 38.08, false, false}, true},
      {"TUR", "Kiev", {30.52, 50.45, false, false}, true},
      {"TUR", "London", {-0.13, 51.51, false, true}, false},
      {"MAM", "Aden", {45.03, 12.79, false, true}, true},
      {"MOR", "Timbuktu", {-3.00, 16.77, false, false}, true},
      {"MOR", "Mecca", {39.83, 21.42, false, false}, true},
      {"CHI", "Malacca", {102.25, 2.20, false, true}, true},
      {"CHI", "Venice", {12.33, 45.44, false, true}, false},
      {"NIP", "Ningbo", {121.55, 29.87, false, true}, true},
      {"AZT", "Havana", {-82.37, 23.11, false, true}, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(KnownIn1492(c.tag, c.at), c.known) << c.tag << " and " << c.place;
  }
}

}  // namespace
}  // namespace worldgen

#pragma once
// Province names for the sample world: made up from syllable tables of one
// invented naming style per culture region, so that a province in the
// north of Europe sounds northern and one in the Andes sounds Andean,
// without copying any list of real or game place names. The same province
// always gets the same name.
#include <cstdint>
#include <set>
#include <string>

#include "WorldModel.h"

namespace worldgen {

enum class Culture : std::uint8_t {
  English, Celtic, Norse, Finnic, Slavic, Germanic, Lowland, French, Iberian, Italian, Magyar, Hellenic,
  Turkic, Caucasian, Arabic, Persian, Indic, Tibetan, Sinitic, Korean, Japonic, Thai, Malay, Siberian,
  Bantu, Sahelian, Horn, Malagasy, Nahua, Andean, Tupi, Woodland, Antillean, Austral, Inuit, Polynesian,
  Aboriginal, Papuan, Mariner,
};

// The naming culture of a land province (by its generation group and area).
Culture CultureOf(const WorldProvince& province);

class NameMaker {
 public:
  // A name of the culture that no earlier call has given; `salt` varies
  // the name for one province (0 the name, 1 the second name).
  std::string Make(Culture culture, int id, int salt);
  // A name for a sea zone or lake after the coast it touches.
  std::string MakeWater(const WorldModel& world, const WorldProvince& province);

 private:
  std::string Unique(Culture culture, int id, int salt, const std::string& prefix, const std::string& suffix);

  std::set<std::string> used_;
};

}  // namespace worldgen

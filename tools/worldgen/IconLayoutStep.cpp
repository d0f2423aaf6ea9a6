// The icon layouts of the province window's pictures,
// "gfx\interface\piw\<picture>.txt", one for each picture name of
// "db\province.csv". A land picture places the settlement's buildings in a
// cluster on its ground, the port on its shore at the right and the
// landscape's own trees where that land grows them; the sea and the lake
// show no icons. The picture is taken as 224 by 128 pixels.
#include <fstream>
#include <string>
#include <vector>

#include "Generator.h"

namespace worldgen {
namespace {

struct IconPlace {
  std::string name;
  int x;
  int y;
};

// Where the buildings stand on every land picture.
const std::vector<IconPlace>& TownIcons() {
  static const std::vector<IconPlace> icons = {
      {"fort", 96, 40},      {"FortUtbyggd", 96, 40}, {"church", 70, 52},  {"house1", 52, 68},
      {"house2", 80, 74},    {"house3", 112, 70},     {"house4", 132, 58}, {"port", 184, 76},
      {"barracks", 120, 88}, {"bank", 60, 90},        {"embassy", 88, 96}, {"merchant", 148, 92},
      {"resource", 24, 100}, {"trading", 150, 40},    {"native", 30, 40},  {"siege", 96, 20},
      {"blockade", 204, 96}};
  return icons;
}

// Trees by the land: none on the open plains' fields or the desert, a few on
// the marsh and the tundra, many in forest and jungle, scattered pines on
// the mountain.
int TreesOf(const std::string& picture) {
  if (picture == "forest" || picture == "jungle") return 12;
  if (picture == "mountain") return 5;
  if (picture == "marsh" || picture == "tundra") return 3;
  if (picture == "plains") return 4;
  return 0;
}

std::string LayoutText(const std::string& picture) {
  std::string text = "layout = {\n";
  if (picture == "sea" || picture == "lake") return text + "}\n";
  for (const IconPlace& icon : TownIcons()) {
    text += "  \"" + icon.name + "\" = { x = " + std::to_string(icon.x) + " y = " + std::to_string(icon.y) + " }\n";
  }
  const int trees = TreesOf(picture);
  for (int i = 0; i < trees; ++i) {
    // Along the picture's edges, away from the town in its middle.
    const int x = 8 + (i * 53) % 208;
    const int y = (i % 2 == 0) ? 10 + (i * 7) % 20 : 104 + (i * 5) % 16;
    text += "  \"tree" + std::to_string(1 + i % 15) + "\" = { x = " + std::to_string(x) + " y = " + std::to_string(y) + " }\n";
  }
  return text + "}\n";
}

bool Run(Context& ctx) {
  bool ok = true;
  for (const char* picture : {"plains", "forest", "jungle", "mountain", "desert", "marsh", "tundra", "sea", "lake"}) {
    std::ofstream out(ctx.Out(std::string("gfx\\interface\\piw\\") + picture + ".txt"), std::ios::binary);
    out << LayoutText(picture);
    ok &= static_cast<bool>(out);
  }
  return ok;
}

const bool registered = RegisterStep({"icon layouts", kOrderGraphics + 27, &Run});

}  // namespace
}  // namespace worldgen

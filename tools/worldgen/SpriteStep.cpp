// The map sprites: one definition file per look under "gfx\map\units\",
// named by its keys ("c-eng t-army a-walk d-ne l-2.spr"), over 8-bit frame
// strips under "gfx\map\units\bmp\". Strips are shared between the cultures:
// each culture's definitions name its own palette ("units_eng.bmp"), whose
// first two ramps are that nation's colours.
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "Generator.h"
#include "SpriteArt.h"
#include "SpritePictures.h"

namespace worldgen {
namespace {

constexpr const char* kDirections[] = {"n", "ne", "e", "se", "s", "sw", "w", "nw", "l", "r"};
constexpr int kLevels = 3;  // picture levels of units and sizes of settlements
constexpr const char* kNeutralPalette = "units.bmp";

struct Look {
  std::string keys;     // the file name without ".spr"
  std::string bitmap;   // under gfx\map\units\bmp\ .
  std::string palette;  // under gfx\palette\ .
  int frames;
  int speed;
  int originX, originY;
  bool isStatic = false;
  int transparency = 0;
};

class SpriteWriter {
 public:
  explicit SpriteWriter(Context& ctx) : ctx_(ctx) {}

  // Writes the strip once, whatever number of looks share it.
  void Picture(const std::string& bitmap, const Strip& strip) {
    if (!written_.insert(bitmap).second) return;
    ok_ &= WriteBmp8(ctx_.Out("gfx\\map\\units\\bmp\\" + bitmap), strip.canvas, NeutralPalette());
  }
  void Definition(const Look& look) {
    std::ostringstream text;
    text << "sprite = {\n\tbitmap = \"" << look.bitmap << "\"\n\tframes = " << look.frames << "\n\tspeed = " << look.speed
         << "\n\torigin = { x = " << look.originX << " y = " << look.originY << " }\n\tpalette = \"" << look.palette
         << "\"\n";
    if (look.isStatic) text << "\tstatic = yes\n";
    if (look.transparency != 0) text << "\ttransparency = " << look.transparency << "\n";
    text << "}\n";
    std::ofstream file(ctx_.Out("gfx\\map\\units\\" + look.keys + ".spr"), std::ios::binary);
    file << text.str();
    ok_ &= bool(file);
  }
  bool Ok() const { return ok_; }

 private:
  Context& ctx_;
  std::set<std::string> written_;
  bool ok_ = true;
};

std::string Culture(const CultureLook& c) { return std::string("c-") + c.key + " "; }
std::string Palette(const CultureLook& c) { return std::string("units_") + c.key + ".bmp"; }

// Armies stand and fire facing left or right and walk in eight directions;
// fleets also sink to the left or right.
void Units(SpriteWriter& out) {
  struct Action {
    const char* name;
    int id;
    bool navy;
    int speed;
  };
  const Action actions[] = {{"stand", 0, false, 40}, {"walk", 1, false, 8},  {"fire", 2, false, 9},
                            {"stand", 0, true, 45},  {"walk", 1, true, 12},  {"fire", 2, true, 10},
                            {"sink", 24, true, 16}};
  for (const Action& a : actions) {
    for (int d = 0; d < 10; ++d) {
      const bool sideways = d >= 8;
      if ((a.id == 1) == sideways) continue;  // walking: the compass; the rest: left and right
      for (int level = 1; level <= kLevels; ++level) {
        const std::string type = a.navy ? "navy" : "army";
        const std::string bitmap = type + "_" + a.name + "_" + kDirections[d] + "_l" + std::to_string(level) + ".bmp";
        const Strip strip = a.navy ? NavyStrip(a.id, d, level) : ArmyStrip(a.id, d, level);
        out.Picture(bitmap, strip);
        for (const CultureLook& c : Cultures()) {
          const std::string keys = Culture(c) + "t-" + type + " a-" + a.name + " d-" + kDirections[d] + " l-" +
                                   std::to_string(level);
          out.Definition({keys, bitmap, Palette(c), strip.frames, a.speed, a.navy ? 24 : 16, a.navy ? 26 : 28});
        }
      }
    }
  }
}

void Settlements(SpriteWriter& out) {
  for (const bool colony : {false, true}) {
    const std::string type = colony ? "colony" : "city";
    for (int fort = 0; fort <= 2; ++fort) {
      for (int level = 1; level <= kLevels; ++level) {
        for (const CultureLook& c : Cultures()) {
          const int style = colony ? 0 : c.style;
          const std::string bitmap = type + "_s" + std::to_string(style) + "_f" + std::to_string(fort) + "_l" +
                                     std::to_string(level) + ".bmp";
          const Strip strip = SettlementStrip(colony, style, fort, level);
          out.Picture(bitmap, strip);
          const std::string keys = Culture(c) + "t-" + type + " a-fort" + std::to_string(fort) + " l-" + std::to_string(level);
          out.Definition({keys, bitmap, Palette(c), strip.frames, 35, 24, 32});
          // A colony is re-keyed by its size alone and keeps the action it
          // was made with ("none"); only one that shrank from a city keeps
          // a fortification. Its two sizes show the unfortified pictures.
          if (colony && fort == 0 && level <= 2) {
            out.Definition({Culture(c) + "t-colony l-" + std::to_string(level), bitmap, Palette(c), strip.frames, 35, 24, 32});
          }
        }
      }
    }
  }
}

// Where an icon's picture hangs from its map point: most stand on it.
struct Origin {
  int x = 16;
  int y = 26;
};

// One icon look: its keys, its picture and how it draws.
void Icon(SpriteWriter& out, const std::string& keys, const std::string& what, int level, int speed,
          bool isStatic = false, int transparency = 0, Origin origin = {}) {
  std::string bitmap = what;
  if (level != 0) bitmap.append("_").append(std::to_string(level));
  bitmap += ".bmp";
  const Strip strip = IconStrip(what, level);
  out.Picture(bitmap, strip);
  out.Definition({keys, bitmap, kNeutralPalette, strip.frames, speed, origin.x, origin.y, isStatic, transparency});
}

void Icons(SpriteWriter& out) {
  for (int level = 1; level <= kLevels; ++level) {
    Icon(out, "t-tpost l-" + std::to_string(level), "tpost", level, 30);
    Icon(out, "t-cot l-" + std::to_string(level), "cot", level, 30);
  }
  Icon(out, "t-port", "port", 0, 30);
  Icon(out, "t-port a-blockade", "blockade", 0, 30);
  Icon(out, "t-port a-shipyard", "shipyard", 0, 30);
  Icon(out, "t-shipyard", "shipyard", 0, 30);
  // A harbour's level says whether ships lie in it (1) or none (2, the
  // level it is made with); a blockade shows over either kind of harbour.
  Icon(out, "t-port l-2", "port", 0, 30);
  Icon(out, "t-port a-blockade l-2", "blockade", 0, 30);
  Icon(out, "t-shipyard l-2", "shipyard", 0, 30);
  Icon(out, "t-shipyard a-blockade", "blockade", 0, 30);
  Icon(out, "t-shipyard a-blockade l-2", "blockade", 0, 30);
  for (int level = 0; level <= 3; ++level) Icon(out, "t-fire l-" + std::to_string(level), "fire", level, 5);
  // A city stormed shows the stormers' tower beside it (the army icon).
  Icon(out, "t-army a-siegetower", "siegetower", 0, 30);
  Icon(out, "t-smoke", "smoke", 0, 10, false, 1);
  Icon(out, "t-build", "build", 0, 25);
  // A building site is keyed by what is built there; all show the scaffold.
  for (const char* kind : {"fort0", "army", "navy", "tpost", "colony", "manufactory", "shipyard", "inshipyard", "barrack",
                           "improvement"}) {
    Icon(out, std::string("t-build a-") + kind, "build", 0, 25);
  }
  Icon(out, "t-loot", "loot", 0, 8);
  Icon(out, "t-strait", "strait", 0, 25, true);
  Icon(out, "t-barrack", "barrack", 0, 30);
  // A capital's stability: one still frame a step (speed 0: no animation),
  // -3 in frame 0 to +3 in frame 6. It hangs left of the city it shares its
  // point with, so that the town and its flag leave it in sight.
  Icon(out, "t-stability", "stability", 0, 0, false, 0, {44, 24});
  for (const char* kind : {"horse", "ship", "wagon", "goods", "arts", "weap", "wine", "naval"}) {
    Icon(out, std::string("t-manu a-") + kind, std::string("manu-") + kind, 0, 20);
  }
}

// A journey's figure: "t-mec" keyed by the action (walking or the trader's
// cart on land, a ship at sea), the direction of its leg and its level (1 a
// colonist, 2 a trader); plain "t-mec", the look a figure has before it is
// placed, is the settler facing east. The siege: "t-siege", the camp.
void Travellers(SpriteWriter& out) {
  struct Kind {
    const char* action;
    int level;
    TravellerLook look;
    const char* name;
    int speed;
  };
  const Kind kinds[] = {{"walk", 1, TravellerLook::kSettler, "settler", 10},
                        {"wagon", 2, TravellerLook::kCart, "cart", 8},
                        {"ship", 1, TravellerLook::kSettlerShip, "settlership", 30},
                        {"ship", 2, TravellerLook::kTraderShip, "tradership", 30}};
  const int originX = kTravellerWidth / 2, originY = kTravellerHeight - 2;
  for (const Kind& k : kinds) {
    for (int d = 0; d < 8; ++d) {
      const bool left = d >= 4;
      const std::string bitmap = std::string("mec_") + k.name + (left ? "_l" : "_r") + ".bmp";
      const Strip strip = TravellerStrip(k.look, d);
      out.Picture(bitmap, strip);
      const std::string keys = std::string("t-mec a-") + k.action + " d-" + kDirections[d] + " l-" + std::to_string(k.level);
      out.Definition({keys, bitmap, kNeutralPalette, strip.frames, k.speed, originX, originY});
    }
  }
  const Strip settler = TravellerStrip(TravellerLook::kSettler, 2);
  out.Definition({"t-mec", "mec_settler_r.bmp", kNeutralPalette, settler.frames, 10, originX, originY});
  const Strip camp = SiegeCampStrip();
  out.Picture("siege_camp.bmp", camp);
  out.Definition({"t-siege", "siege_camp.bmp", kNeutralPalette, camp.frames, 12, kSiegeCampWidth / 2, kSiegeCampHeight - 4});
}

// The natives' looks: a band keyed as a standing army without direction,
// its camp as a settlement of level 0, a village as a city without
// fortification. The cultures after "zul" have no village of their own (a
// large people there shows the "ind" one).
void Natives(SpriteWriter& out) {
  for (const char* culture : {"azt", "hin", "chi", "ind", "zul", "mus"}) {
    const CultureLook* look = nullptr;
    for (const CultureLook& c : Cultures()) {
      if (std::string(c.key) == culture) look = &c;
    }
    if (!look) continue;
    const std::string band = std::string("natives_band_") + culture + ".bmp";
    const Strip bandStrip = NativesStrip(culture, NativesPicture::kBand);
    out.Picture(band, bandStrip);
    out.Definition({Culture(*look) + "t-army a-stand", band, Palette(*look), bandStrip.frames, 40, kNativesBandWidth / 2, 20});
    const std::string camp = std::string("natives_camp_") + culture + ".bmp";
    const Strip campStrip = NativesStrip(culture, NativesPicture::kCamp);
    out.Picture(camp, campStrip);
    out.Definition({Culture(*look) + "t-city l-0", camp, Palette(*look), campStrip.frames, 12, kNativesCampWidth / 2, 22});
    if (std::string(culture) == "mus") continue;
    const std::string village = std::string("natives_village_") + culture + ".bmp";
    const Strip villageStrip = NativesStrip(culture, NativesPicture::kVillage);
    out.Picture(village, villageStrip);
    out.Definition({Culture(*look) + "t-city", village, Palette(*look), villageStrip.frames, 12, kNativesVillageWidth / 2, 34});
  }
}

bool Run(Context& ctx) {
  bool ok = WritePaletteBitmap(ctx.Out(std::string("gfx\\palette\\") + kNeutralPalette), NeutralPalette());
  for (const CultureLook& c : Cultures()) ok &= WritePaletteBitmap(ctx.Out("gfx\\palette\\" + Palette(c)), CulturePalette(c));
  SpriteWriter out(ctx);
  Units(out);
  Settlements(out);
  Icons(out);
  Travellers(out);
  Natives(out);
  return ok && out.Ok();
}

const bool registered = RegisterStep({"map sprites", kOrderGraphics + 20, &Run});

}  // namespace
}  // namespace worldgen

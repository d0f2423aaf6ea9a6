// The interface toolkit's pictures and texts: the window-frame pieces (16-
// and 8-pixel tiles, a see-through shadow ring at the outer edge), the four
// scroll-bar styles, the drop-down pieces, the three-piece text buttons "tb"
// and "tbsmall" with their palette, the save/load button, the patron
// placement picture, the five rating stars, the message flare with its
// palette, "config\buttons.txt" with every button's background and icon, and
// the texts these read. Everything is drawn by code from shapes and
// gradients; 16-bit pictures use pure green as their transparent colour.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Generator.h"
#include "Raster.h"

namespace worldgen {
namespace {

const Rgb kKey{0, 255, 0};
const Rgb kSeeThrough{35, 35, 35};
const Rgb kWoodDark{52, 32, 14};
const Rgb kWood{110, 72, 34};
const Rgb kGold{214, 170, 60};
const Rgb kGoldLight{250, 222, 130};
const Rgb kPanel{46, 34, 22};

Rgb Shade(Rgb c, double f) {
  auto s = [&](int v) { return std::uint8_t(std::clamp(int(v * f), 0, 255)); };
  return {s(c.r), s(c.g), s(c.b)};
}

// The panel texture: dark wood grain, the same for every tile so that tiles
// join without seams.
Rgb PanelAt(int x, int y, int tile) {
  const double grain = Hash01(x % tile, (y / 3) % tile, 17) * 0.18 + 0.91;
  return Shade(kPanel, grain);
}

// --- window frames --------------------------------------------------------------

// The nine pieces of one tile size. The border runs along the outer edge of
// the edge pieces: a see-through ring, dark wood, a gold line, then panel.
void DrawFramePiece(RgbCanvas& c, int t, bool top, bool bottom, bool left, bool right) {
  const int border = t == 16 ? 6 : 4;
  for (int y = 0; y < t; ++y)
    for (int x = 0; x < t; ++x) {
      int d = 99;  // distance from the outer edge this piece lies on
      if (top) d = std::min(d, y);
      if (bottom) d = std::min(d, t - 1 - y);
      if (left) d = std::min(d, x);
      if (right) d = std::min(d, t - 1 - x);
      Rgb p = PanelAt(x, y, t);
      if (d == 0) p = kSeeThrough;
      else if (d < border - 2) p = Mix(kWoodDark, kWood, Hash01(x, y, 5) * 0.5);
      else if (d == border - 2) p = kGold;
      else if (d == border - 1) p = Shade(kGold, 0.55);
      c.Set(x, y, p);
    }
}

bool WriteFrames(Context& ctx) {
  bool ok = true;
  struct PieceSpec {
    const char* name;
    bool top, bottom, left, right;
  };
  const PieceSpec specs[9] = {{"b", false, true, false, false},  {"bl", false, true, true, false},
                              {"br", false, true, false, true},  {"c", false, false, false, false},
                              {"cl", false, false, true, false}, {"cr", false, false, false, true},
                              {"t", true, false, false, false},  {"tl", true, false, true, false},
                              {"tr", true, false, false, true}};
  for (int t : {16, 8}) {
    for (const PieceSpec& s : specs) {
      RgbCanvas c(t, t, {});
      DrawFramePiece(c, t, s.top, s.bottom, s.left, s.right);
      const std::string name = std::string(t == 16 ? "gfx\\interface\\win_" : "gfx\\interface\\win8_") + s.name + ".bmp";
      ok &= WriteBmp24(ctx.Out(name), c);
    }
  }
  return ok;
}

// --- scroll bars and drop-downs -------------------------------------------------

struct Look {
  Rgb face, edge, mark;
};

// Four frames: plain, over (lighter), down (darker, shifted), disabled (grey).
Look LookOf(const Look& base, int frame) {
  switch (frame) {
    case 1: return {Shade(base.face, 1.25), Shade(base.edge, 1.2), Shade(base.mark, 1.15)};
    case 2: return {Shade(base.face, 0.75), Shade(base.edge, 0.8), base.mark};
    case 3: return {{96, 96, 96}, {60, 60, 60}, {140, 140, 140}};
    default: return base;
  }
}

enum class Mark { kUp, kDown, kKnob, kOpen, kClose };

void DrawMark(RgbCanvas& c, int x0, int w, int h, Mark mark, Rgb colour, int shift) {
  const double cx = x0 + w / 2.0 + shift, cy = h / 2.0 + shift;
  const double r = std::min(w, h) * 0.28;
  switch (mark) {
    case Mark::kUp:
    case Mark::kClose:
      c.Polygon({{cx - r, cy + r * 0.6}, {cx + r, cy + r * 0.6}, {cx, cy - r * 0.8}}, colour);
      break;
    case Mark::kDown:
    case Mark::kOpen:
      c.Polygon({{cx - r, cy - r * 0.6}, {cx + r, cy - r * 0.6}, {cx, cy + r * 0.8}}, colour);
      break;
    case Mark::kKnob:
      for (int k = -1; k <= 1; ++k) c.Line(cx - r, cy + k * 3, cx + r, cy + k * 3, 1.0, colour);
      break;
  }
}

bool WriteButtonStrip(Context& ctx, const std::string& name, int w, int h, const Look& base, Mark mark) {
  RgbCanvas c(4 * w, h, kKey);
  for (int f = 0; f < 4; ++f) {
    const Look look = LookOf(base, f);
    const int x0 = f * w;
    c.FillRect(x0, 0, x0 + w, h, look.edge);
    c.FillRect(x0 + 1, 1, x0 + w - 1, h - 1, look.face);
    c.FillRect(x0 + 1, 1, x0 + w - 1, 2, Shade(look.face, 1.3));
    DrawMark(c, x0, w, h, mark, look.mark, f == 2 ? 1 : 0);
  }
  return WriteBmp24(ctx.Out(name), c);
}

bool WriteScrollBars(Context& ctx) {
  bool ok = true;
  struct Style {
    const char* up;
    const char* down;
    const char* knob;
    Look look;
    int width;
    int arrowHeight;
  };
  // The small arrows are flat: the message log's text stands 9 pixels
  // below the strip's top line, and its up arrow sits just above the text.
  const Style styles[] = {
      {"gfx\\interface\\menu\\scrollbar_top.bmp", "gfx\\interface\\menu\\scrollbar_bottom.bmp",
       "gfx\\interface\\menu\\scrollbar_bar.bmp", {{178, 141, 12}, {64, 52, 14}, {255, 240, 180}}, 16, 16},
      {"gfx\\interface\\menu\\scrollbar_small_upp.bmp", "gfx\\interface\\menu\\scrollbar_small_ner.bmp",
       "gfx\\interface\\menu\\scrollbar_small_bar.bmp", {{175, 137, 10}, {77, 65, 22}, {255, 240, 180}}, 12, 8},
      {"gfx\\interface\\frontend\\scrollbar_top.bmp", "gfx\\interface\\frontend\\scrollbar_bottom.bmp",
       "gfx\\interface\\frontend\\scrollbar_bar.bmp", {{169, 150, 85}, {106, 92, 51}, {250, 240, 200}}, 16, 16},
      {"gfx\\interface\\eyr\\scrollbar_dark_pilupp.bmp", "gfx\\interface\\eyr\\scrollbar_dark_pilner.bmp",
       "gfx\\interface\\eyr\\scrollbar_dark_knapp.bmp", {{91, 83, 69}, {78, 72, 60}, {210, 200, 170}}, 16, 16},
  };
  for (const Style& s : styles) {
    ok &= WriteButtonStrip(ctx, s.up, s.width, s.arrowHeight, s.look, Mark::kUp);
    ok &= WriteButtonStrip(ctx, s.down, s.width, s.arrowHeight, s.look, Mark::kDown);
    ok &= WriteButtonStrip(ctx, s.knob, s.width, s.width + 8, s.look, Mark::kKnob);
  }
  const Look drop{{169, 150, 85}, {106, 92, 51}, {60, 40, 10}};
  ok &= WriteButtonStrip(ctx, "gfx\\interface\\frontend\\btn_dropdown_1.bmp", 16, 20, drop, Mark::kOpen);
  ok &= WriteButtonStrip(ctx, "gfx\\interface\\frontend\\btn_dropdown_2.bmp", 16, 20, drop, Mark::kClose);
  for (int open = 0; open < 2; ++open) {
    RgbCanvas c(152, open ? 130 : 28, kKey);
    c.FillRect(0, 0, c.Width(), c.Height(), {106, 92, 51});
    c.FillRect(2, 2, c.Width() - 2, c.Height() - 2, {40, 34, 22});
    c.FrameRect(4, 3, 128, 25, {200, 179, 102});
    if (open) c.FrameRect(6, 30, 146, 126, {146, 130, 73});
    ok &= WriteBmp24(ctx.Out(open ? "gfx\\interface\\frontend\\bg_dropdown_2.bmp" : "gfx\\interface\\frontend\\bg_dropdown_1.bmp"), c);
  }
  return ok;
}

// --- text buttons ---------------------------------------------------------------

bool WriteTextButtonPieces(Context& ctx, const std::string& style, int h) {
  bool ok = true;
  const char* looks[4] = {"plain", "over", "down", "dis"};
  const Look base{{120, 84, 36}, {48, 30, 12}, {}};
  // The disabled look is dark: its grey caption must stay readable on it.
  const Look disabled{{38, 36, 34}, {20, 20, 20}, {}};
  for (int k = 0; k < 4; ++k) {
    const Look look = k == 3 ? disabled : LookOf(base, k);
    auto vertical = [&](RgbCanvas& c, int x, int y) {
      const double t = double(y) / (h - 1);
      Rgb p = Mix(Shade(look.face, 1.35), Shade(look.face, 0.8), t);
      if (y == 0 || y == h - 1) p = look.edge;
      if (y == 1) p = Shade(look.face, 1.6);
      c.Set(x, y, p);
    };
    RgbCanvas centre(8, h, kKey);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 8; ++x) vertical(centre, x, y);
    ok &= WriteBmp24(ctx.Out("gfx\\interface\\" + style + "_" + looks[k] + "_c.bmp"), centre);
    for (int side = 0; side < 2; ++side) {
      RgbCanvas cap(6, h, kKey);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < 6; ++x) {
          const int fromEdge = side == 0 ? x : 5 - x;
          // Rounded ends: the corners stay transparent.
          const int inset = (y < 2 || y > h - 3) ? 2 - std::min(y, h - 1 - y) : 0;
          if (fromEdge < inset) continue;
          if (fromEdge == inset) cap.Set(x, y, look.edge);
          else vertical(cap, x, y);
        }
      ok &= WriteBmp24(ctx.Out("gfx\\interface\\" + style + "_" + looks[k] + (side == 0 ? "_l.bmp" : "_r.bmp")), cap);
    }
  }
  return ok;
}

Palette256 TextButtonPalette() {
  Palette256 p{};
  for (int i = 2; i < 256; ++i) p[i] = Mix({20, 12, 4}, {255, 236, 190}, (i - 2) / 253.0);
  return p;
}

Palette256 MedalPalette() {
  Palette256 p{};
  for (int i = 2; i < 256; ++i) p[i] = Mix({60, 30, 0}, {255, 250, 200}, (i - 2) / 253.0);
  return p;
}

bool WriteSwatch(const std::filesystem::path& path, const Palette256& palette) {
  IndexCanvas swatch(16, 16, 0);
  for (int i = 0; i < 256; ++i) swatch.Set(i % 16, i / 16, std::uint8_t(i));
  return WriteBmp8(path, swatch, palette);
}

// --- window pictures ------------------------------------------------------------

void DrawStar(RgbCanvas& c, double cx, double cy, double r, Rgb fill) {
  std::vector<std::array<double, 2>> points;
  for (int i = 0; i < 10; ++i) {
    const double a = -3.14159265358979 / 2 + i * 3.14159265358979 / 5;
    const double rr = (i % 2 == 0) ? r : r * 0.45;
    points.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  c.Polygon(points, fill);
}

bool WriteWindowPictures(Context& ctx) {
  bool ok = true;
  // The save/load button: four frames for the caption writer to fill.
  {
    const int w = 112, h = 30;
    RgbCanvas c(4 * w, h, kKey);
    const Look base{{96, 62, 26}, {40, 24, 8}, {}};
    for (int f = 0; f < 4; ++f) {
      const Look look = LookOf(base, f);
      c.FillRect(f * w, 0, f * w + w, h, look.edge);
      for (int y = 2; y < h - 2; ++y)
        c.FillRect(f * w + 2, y, f * w + w - 2, y + 1, Mix(Shade(look.face, 1.3), Shade(look.face, 0.8), double(y) / h));
    }
    ok &= WriteBmp24(ctx.Out("gfx\\interface\\btn_saveload.bmp"), c);
  }
  // The patron's placement: a pedestal plaque with room for a text.
  {
    RgbCanvas c(214, 300, kKey);
    c.FillRect(20, 40, 194, 260, {70, 50, 30});
    c.FrameRect(20, 40, 194, 260, kGold);
    c.FrameRect(24, 44, 190, 256, Shade(kGold, 0.6));
    c.FillRect(10, 260, 204, 280, kWood);
    c.FillRect(10, 260, 204, 262, kGoldLight);
    ok &= WriteBmp24(ctx.Out("gfx\\interface\\iw_mecenatplacement.bmp"), c);
  }
  // Five rating levels, from a dull bronze star to a bright gold one.
  {
    const int s = 14;
    RgbCanvas c(5 * s, s, kKey);
    for (int level = 0; level < 5; ++level) {
      const Rgb fill = Mix({130, 80, 40}, {255, 230, 90}, level / 4.0);
      DrawStar(c, level * s + s / 2.0, s / 2.0 + 0.5, s / 2.0 - 0.5, Shade(fill, 0.6));
      DrawStar(c, level * s + s / 2.0, s / 2.0 + 0.5, s / 2.0 - 2, fill);
    }
    ok &= WriteBmp24(ctx.Out("gfx\\interface\\prickar.bmp"), c);
  }
  // The flare under a message's shield: rays of the diplomatic gold.
  {
    const Palette256 medal = MedalPalette();
    IndexCanvas c(62, 62, 0);
    for (int ray = 0; ray < 12; ++ray) {
      const double a = ray * 3.14159265358979 / 6;
      c.Line(31, 31, 31 + 30 * std::cos(a), 31 + 30 * std::sin(a), 3.0, NearestIndex(medal, {230, 190, 80}));
    }
    c.Ring(31, 31, 18, 14, NearestIndex(medal, {255, 240, 160}));
    ok &= WriteBmp8(ctx.Out("gfx\\map\\shields\\shield_flarp_dip.bmp"), c, medal);
    ok &= WriteSwatch(ctx.Out("gfx\\palette\\palette_medal.bmp"), medal);
  }
  return ok;
}

// --- interface buttons ------------------------------------------------------------

enum class Icon { kArmy, kNavy, kPerson, kHouse, kPlus, kMinus, kEye, kCoin, kSword, kScroll, kDisk, kPause, kFlag, kFire, kGear, kBook };

struct ButtonSpec {
  const char* name;
  int id;
  const char* kind;
  Icon icon;
  const char* caption;  // the upper rollover text; generic buttons show it
  const char* shortcut;
};

const ButtonSpec kButtons[] = {
    {"BUTTON_LOCATE_ARMIES", 0, "press", Icon::kArmy, "Locate armies", nullptr},
    {"BUTTON_LOCATE_NAVIES", 1, "press", Icon::kNavy, "Locate navies", nullptr},
    {"BUTTON_LOCATE_CONQUISTADORS", 2, "press", Icon::kSword, "Locate conquistadors", nullptr},
    {"BUTTON_LOCATE_EXPLORERS", 3, "press", Icon::kEye, "Locate explorers", nullptr},
    {"BUTTON_LOCATE_COLONIES", 4, "press", Icon::kHouse, "Locate colonies", nullptr},
    {"BUTTON_LOCATE_TP", 5, "press", Icon::kCoin, "Locate trading posts", nullptr},
    {"BUTTON_ZOOM_IN", 6, "press", Icon::kPlus, "Zoom in", "+"},
    {"BUTTON_ZOOM_OUT", 7, "press", Icon::kMinus, "Zoom out", "-"},
    {"BUTTON_SHOW_ALL", 8, "press", Icon::kEye, "Show all", nullptr},
    {"BUTTON_SHOW_OWN", 9, "press", Icon::kFlag, "Show own", nullptr},
    {"BUTTON_SPLIT_ARMY", 12, "generic", Icon::kArmy, "Split", nullptr},
    {"BUTTON_CREATE_DETACHMENT", 13, "generic", Icon::kArmy, "Detach", nullptr},
    {"BUTTON_CREATE_UNIT", 14, "generic", Icon::kArmy, "Create unit", nullptr},
    {"BUTTON_REORGANISE_ARMY", 15, "generic", Icon::kArmy, "Reorganise", nullptr},
    {"BUTTON_DISBAND_ARMY", 16, "generic", Icon::kMinus, "Disband", nullptr},
    {"BUTTON_ASSAULT", 17, "generic", Icon::kSword, "Assault", nullptr},
    // The siege window's three buttons share its width: short captions.
    {"BUTTON_DETACH_SIEGE", 18, "generic", Icon::kSword, "Siege", nullptr},
    {"BUTTON_CREATE_COVER", 19, "generic", Icon::kArmy, "Cover", nullptr},
    {"BUTTON_MERGE", 20, "generic", Icon::kPlus, "Merge", nullptr},
    {"BUTTON_UNLOAD_ARMY", 21, "generic", Icon::kNavy, "Unload", nullptr},
    {"BUTTON_EXPAND_FORTRESS", 22, "press", Icon::kHouse, "Expand fortress", nullptr},
    {"BUTTON_EXPAND_COLONY", 23, "press", Icon::kHouse, "Expand colony", nullptr},
    {"BUTTON_BUILD_MANUFACTORY", 24, "press", Icon::kGear, "Build manufactory", nullptr},
    {"BUTTON_BUILD_ARMY", 25, "press", Icon::kArmy, "Build army", nullptr},
    {"BUTTON_BUILD_NAVY", 26, "press", Icon::kNavy, "Build navy", nullptr},
    {"BUTTON_LAND_TECHNOLOGY", 27, "press", Icon::kBook, "Land technology", nullptr},
    {"BUTTON_NAVAL_TECHNOLOGY", 28, "press", Icon::kBook, "Naval technology", nullptr},
    {"BUTTON_DECLARE_WAR_TEMP_CB", 29, "generic", Icon::kSword, "War (claim)", nullptr},
    {"BUTTON_DECLARE_WAR_CB", 30, "generic", Icon::kSword, "War (cause)", nullptr},
    {"BUTTON_DECLARE_WAR_ON_AGAINST", 31, "generic", Icon::kSword, "Join war", nullptr},
    {"BUTTON_DECLARE_WAR", 32, "generic", Icon::kSword, "Declare war", nullptr},
    {"BUTTON_OFFER_PEACE", 33, "generic", Icon::kScroll, "Offer peace", nullptr},
    {"BUTTON_BAN_FROM_ALLIANCE", 34, "generic", Icon::kMinus, "Expel", nullptr},
    {"BUTTON_DYNASTIC", 35, "generic", Icon::kPerson, "Royal marriage", nullptr},
    {"BUTTON_VASSAL", 36, "generic", Icon::kFlag, "Vassalise", nullptr},
    {"BUTTON_MILITARY", 37, "generic", Icon::kSword, "Alliance", nullptr},
    {"BUTTON_DISSOLVE_ALLIANCE", 38, "generic", Icon::kMinus, "Leave alliance", nullptr},
    {"BUTTON_CANCEL_VASSALIZATION", 39, "generic", Icon::kMinus, "Release vassal", nullptr},
    {"BUTTON_DIPLOMACY_MINISTER", 40, "press", Icon::kPerson, "Diplomacy", nullptr},
    {"BUTTON_DIPLOMAT", 41, "press", Icon::kScroll, "Diplomats", nullptr},
    {"BUTTON_MERCHANT", 42, "press", Icon::kCoin, "Merchants", nullptr},
    {"BUTTON_COLONIST", 43, "press", Icon::kHouse, "Colonists", nullptr},
    {"BUTTON_KILL_NATIVES", 44, "generic", Icon::kFire, "Attack natives", nullptr},
    {"BUTTON_PLACE_MERCHANT", 45, "generic", Icon::kCoin, "Place merchant", nullptr},
    {"BUTTON_SAVE_GAME", 46, "press", Icon::kDisk, "Save game", nullptr},
    {"BUTTON_LOAD_GAME", 47, "press", Icon::kBook, "Load game", nullptr},
    {"BUTTON_GAME_SETTING", 48, "press", Icon::kGear, "Settings", nullptr},
    {"BUTTON_EXIT_QUINTA", 49, "press", Icon::kMinus, "Leave the game", nullptr},
    {"BUTTON_INVEST_IN_STABILITY", 50, "hold", Icon::kPlus, "Invest in stability", nullptr},
    {"BUTTON_INVEST_IN_TRADE_EFFICIENCY", 51, "hold", Icon::kCoin, "Invest in trade", nullptr},
    {"BUTTON_INVEST_IN_PRODUCTION_EFFICIENCY", 52, "hold", Icon::kGear, "Invest in production", nullptr},
    {"BUTTON_REPAY_LOAN", 53, "generic", Icon::kCoin, "Repay loan", nullptr},
    {"BUTTON_TAKE_BANK_LOAN", 54, "generic", Icon::kCoin, "Take loan", nullptr},
    {"BUTTON_RAISE_WAR_TAXES", 55, "generic", Icon::kCoin, "War taxes", nullptr},
    {"BUTTON_OFFER_LOAN", 56, "generic", Icon::kCoin, "Offer loan", nullptr},
    {"BUTTON_GIFT", 57, "generic", Icon::kCoin, "Gift", nullptr},
    {"BUTTON_LOANS", 58, "press", Icon::kScroll, "Loans", nullptr},
    {"BUTTON_VIEW_STATISTICS", 59, "press", Icon::kBook, "Statistics", nullptr},
    {"BUTTON_MAPMODE_RESOURCE", 60, "press", Icon::kCoin, "Trade goods map", nullptr},
    {"BUTTON_MAPMODE_POLITICAL", 61, "press", Icon::kFlag, "Political map", nullptr},
    {"BUTTON_MAPMODE_NORMAL", 62, "press", Icon::kEye, "Terrain map", nullptr},
    {"BUTTON_CHURCH", 63, "press", Icon::kBook, "Religion", nullptr},
    {"BUTTON_VP", 64, "press", Icon::kFlag, "Victory points", nullptr},
    {"BUTTON_MISSION", 65, "press", Icon::kScroll, "Missions", nullptr},
    {"BUTTON_EVENTS", 10, "press", Icon::kBook, "Events of the reign", nullptr},
    {"BUTTON_SET_BUDGET", 66, "press", Icon::kCoin, "Budget", nullptr},
    {"BUTTON_VIEW_FINANCIAL", 67, "press", Icon::kCoin, "Finances", nullptr},
    {"BUTTON_VIEW_LAND", 68, "press", Icon::kArmy, "Land forces", nullptr},
    {"BUTTON_VIEW_NAVAL", 69, "press", Icon::kNavy, "Naval forces", nullptr},
    {"BUTTON_CANCEL_CONSTRUCTION", 70, "generic", Icon::kMinus, "Cancel", nullptr},
    {"BUTTON_QUICK_SAVE", 71, "press", Icon::kDisk, "Quick save", "f5"},
    {"BUTTON_QUICK_LOAD", 72, "press", Icon::kBook, "Quick load", "f9"},
    {"BUTTON_SELECT_ALL", 73, "generic", Icon::kPlus, "Select all", nullptr},
    {"BUTTON_REORGANISE", 74, "generic", Icon::kArmy, "Reorganise", nullptr},
    {"BUTTON_VIEW_PROVINCE", 75, "generic", Icon::kEye, "Province", nullptr},
    {"BUTTON_ENTER_PROVINCE", 76, "generic", Icon::kHouse, "Enter", nullptr},
    {"BUTTON_PLACE_COLONIST", 77, "generic", Icon::kHouse, "Send colonist", nullptr},
    {"BUTTON_PLACE_TRADER", 78, "generic", Icon::kCoin, "Send trader", nullptr},
    {"BUTTON_VIEW_COUNTRY", 79, "generic", Icon::kFlag, "Country", nullptr},
    {"BUTTON_SEND_DIPLOMAT", 80, "generic", Icon::kScroll, "Send diplomat", nullptr},
    {"BUTTON_ALLOW_TRADE", 81, "generic", Icon::kPlus, "Allow trade", nullptr},
    {"BUTTON_REFUSE_TRADE", 82, "generic", Icon::kMinus, "Refuse trade", nullptr},
    {"BUTTON_VIEW_PORT", 83, "generic", Icon::kNavy, "Port", nullptr},
    {"BUTTON_SEND_MERCHANT", 84, "generic", Icon::kCoin, "Send merchant", nullptr},
    {"BUTTON_VIEW_COT", 85, "generic", Icon::kCoin, "Centre of trade", nullptr},
    {"BUTTON_OFFER_A_LOAN", 86, "generic", Icon::kCoin, "Offer a loan", nullptr},
    {"BUTTON_BUILD_SHIPYARD", 87, "lighted", Icon::kNavy, "Shipyard", nullptr},
    {"BUTTON_BUILD_BARRACK", 88, "lighted", Icon::kArmy, "Barracks", nullptr},
    {"BUTTON_BUILD_BAILIFF", 89, "lighted", Icon::kPerson, "Bailiff", nullptr},
    {"BUTTON_BUILD_CITYRIGHTS", 90, "lighted", Icon::kScroll, "City rights", nullptr},
    {"BUTTON_BUILD_COURTHOUSE", 91, "lighted", Icon::kBook, "Courthouse", nullptr},
    {"BUTTON_VIEW_EYR_PAGE", 92, "press", Icon::kBook, "Year report", nullptr},
    {"BUTTON_PAUSE", 93, "press", Icon::kPause, "Pause", "p"},
    {"BUTTON_BURN_TP", 94, "generic", Icon::kFire, "Burn post", nullptr},
};

void DrawIcon(RgbCanvas& c, Icon icon, int s) {
  const Rgb ink{250, 230, 170}, dark{60, 36, 12};
  const double m = s / 2.0;
  switch (icon) {
    case Icon::kArmy:  // a soldier: head, body, pike
      c.Disc(m, s * 0.28, s * 0.12, ink);
      c.Polygon({{m - s * 0.16, s * 0.85}, {m + s * 0.16, s * 0.85}, {m + s * 0.1, s * 0.42}, {m - s * 0.1, s * 0.42}}, ink);
      c.Line(m + s * 0.28, s * 0.1, m + s * 0.28, s * 0.9, 2.0, ink);
      break;
    case Icon::kNavy:  // hull and sail
      c.Polygon({{s * 0.15, s * 0.65}, {s * 0.85, s * 0.65}, {s * 0.7, s * 0.85}, {s * 0.3, s * 0.85}}, ink);
      c.Line(m, s * 0.15, m, s * 0.65, 2.0, ink);
      c.Polygon({{m + 2, s * 0.18}, {m + 2, s * 0.58}, {s * 0.82, s * 0.58}}, ink);
      break;
    case Icon::kPerson:
      c.Disc(m, s * 0.32, s * 0.16, ink);
      c.Disc(m, s * 0.85, s * 0.3, ink);
      break;
    case Icon::kHouse:
      c.Polygon({{s * 0.15, s * 0.5}, {m, s * 0.15}, {s * 0.85, s * 0.5}}, ink);
      c.FillRect(int(s * 0.25), int(s * 0.5), int(s * 0.75), int(s * 0.85), ink);
      c.FillRect(int(m - 2), int(s * 0.62), int(m + 2), int(s * 0.85), dark);
      break;
    case Icon::kPlus:
      c.FillRect(int(m - 2), int(s * 0.2), int(m + 2), int(s * 0.8), ink);
      c.FillRect(int(s * 0.2), int(m - 2), int(s * 0.8), int(m + 2), ink);
      break;
    case Icon::kMinus:
      c.FillRect(int(s * 0.2), int(m - 2), int(s * 0.8), int(m + 2), ink);
      break;
    case Icon::kEye:
      c.Ring(m, m, s * 0.32, s * 0.24, ink);
      c.Disc(m, m, s * 0.12, ink);
      break;
    case Icon::kCoin:
      c.Disc(m, m, s * 0.32, {240, 200, 70});
      c.Ring(m, m, s * 0.32, s * 0.26, {150, 110, 20});
      break;
    case Icon::kSword:
      c.Line(s * 0.2, s * 0.8, s * 0.8, s * 0.2, 2.5, ink);
      c.Line(s * 0.2, s * 0.2, s * 0.8, s * 0.8, 2.5, ink);
      break;
    case Icon::kScroll:
      c.FillRect(int(s * 0.25), int(s * 0.2), int(s * 0.75), int(s * 0.8), ink);
      for (int k = 0; k < 3; ++k) c.Line(s * 0.32, s * (0.35 + 0.15 * k), s * 0.68, s * (0.35 + 0.15 * k), 1.0, dark);
      break;
    case Icon::kDisk:
      c.FillRect(int(s * 0.2), int(s * 0.2), int(s * 0.8), int(s * 0.8), ink);
      c.FillRect(int(s * 0.32), int(s * 0.2), int(s * 0.68), int(s * 0.42), dark);
      break;
    case Icon::kPause:
      c.FillRect(int(s * 0.28), int(s * 0.22), int(s * 0.43), int(s * 0.78), ink);
      c.FillRect(int(s * 0.57), int(s * 0.22), int(s * 0.72), int(s * 0.78), ink);
      break;
    case Icon::kFlag:
      c.Line(s * 0.25, s * 0.15, s * 0.25, s * 0.88, 2.0, ink);
      c.Polygon({{s * 0.27, s * 0.15}, {s * 0.8, s * 0.3}, {s * 0.27, s * 0.48}}, {220, 60, 40});
      break;
    case Icon::kFire:
      c.Polygon({{m, s * 0.12}, {s * 0.78, s * 0.7}, {m, s * 0.88}, {s * 0.22, s * 0.7}}, {250, 140, 40});
      c.Disc(m, s * 0.68, s * 0.12, {255, 230, 120});
      break;
    case Icon::kGear:
      c.Ring(m, m, s * 0.34, s * 0.14, ink);
      for (int k = 0; k < 8; ++k) {
        const double a = k * 3.14159265358979 / 4;
        c.Disc(m + s * 0.36 * std::cos(a), m + s * 0.36 * std::sin(a), s * 0.06, ink);
      }
      break;
    case Icon::kBook:
      c.FillRect(int(s * 0.22), int(s * 0.22), int(m - 1), int(s * 0.78), ink);
      c.FillRect(int(m + 1), int(s * 0.22), int(s * 0.78), int(s * 0.78), ink);
      break;
  }
}

const char* IconName(Icon icon) {
  static const char* const names[] = {"army", "navy", "person", "house", "plus", "minus", "eye", "coin",
                                      "sword", "scroll", "disk", "pause", "flag", "fire", "gear", "book"};
  return names[static_cast<int>(icon)];
}

// Icons are as large as the button background they lie on (both stand at
// the button's corner); the pictogram fills the middle.
constexpr int kIconSize = 32;
constexpr int kIconMargin = 5;

bool WriteButtonPictures(Context& ctx) {
  bool ok = true;
  // The square background of the picture buttons, and the building plaque of
  // the lighted ones, both in four looks.
  for (int lighted = 0; lighted < 2; ++lighted) {
    const int s = kIconSize;
    RgbCanvas c(4 * s, s, kKey);
    const Look base = lighted ? Look{{70, 90, 60}, {30, 40, 24}, {}} : Look{{110, 72, 34}, {40, 24, 8}, {}};
    for (int f = 0; f < 4; ++f) {
      const Look look = LookOf(base, f);
      c.FillRect(f * s, 0, f * s + s, s, look.edge);
      for (int y = 2; y < s - 2; ++y)
        c.FillRect(f * s + 2, y, f * s + s - 2, y + 1, Mix(Shade(look.face, 1.3), Shade(look.face, 0.75), double(y) / s));
      if (lighted && f == 2) c.FrameRect(f * s + 1, 1, f * s + s - 1, s - 1, kGoldLight);
    }
    ok &= WriteBmp24(ctx.Out(lighted ? "gfx\\interface\\piw\\buildings\\btn_building.bmp"
                                     : "gfx\\interface\\button area\\btn_square.bmp"),
                     c);
  }
  for (int i = 0; i <= static_cast<int>(Icon::kBook); ++i) {
    RgbCanvas glyph(kIconSize - 2 * kIconMargin, kIconSize - 2 * kIconMargin, kKey);
    DrawIcon(glyph, static_cast<Icon>(i), glyph.Width());
    RgbCanvas c(kIconSize, kIconSize, kKey);
    for (int y = 0; y < glyph.Height(); ++y)
      for (int x = 0; x < glyph.Width(); ++x) c.Set(x + kIconMargin, y + kIconMargin, glyph.At(x, y));
    ok &= WriteBmp24(ctx.Out(std::string("gfx\\interface\\button area\\icon_") + IconName(static_cast<Icon>(i)) + ".bmp"), c);
  }
  RgbCanvas empty(kIconSize, kIconSize, kKey);
  ok &= WriteBmp24(ctx.Out("gfx\\interface\\button area\\empty.bmp"), empty);
  return ok;
}

std::string KeyOf(const char* name, const char* suffix) {
  std::string key = name;
  key.replace(0, 7, "BTN_");  // "BUTTON_" -> "BTN_"
  return key + suffix;
}

// The building buttons stand on the province window's townscape: their
// picture is the building's strip in "gfx\interface\piw\buildings\", whose
// frames the window chooses, with no icon over it.
const char* TownscapePicture(int id) {
  switch (id) {
    case 22: return "fort.bmp";
    case 24: return "manufactory.bmp";
    case 25: return "barracks.bmp";
    case 26: return "port.bmp";
    case 63: return "church.bmp";
    case 89: return "bank.bmp";
    case 90: return "embassy.bmp";
    case 91: return "merchant.bmp";
    default: return nullptr;
  }
}

// The upper rollover text: the caption, or the longer words a short
// caption stands for.
const char* RolloverOf(const ButtonSpec& b) {
  switch (b.id) {
    case 18: return "Detach a siege force";
    case 19: return "Detach a covering force";
    case 29: return "Declare war on a claim";
    case 30: return "Declare war with our cause";
    case 31: return "Declare war on our allies' enemy";
    case 33: return "Negotiate peace";
    case 34: return "Expel from our alliance";
    case 35: return "Offer a royal marriage";
    case 36: return "Offer vassalage";
    case 37: return "Propose a military alliance";
    case 39: return "Release our vassal";
    case 45: return "Place a merchant in a centre of trade";
    default: return b.caption;
  }
}

bool WriteButtonsFile(Context& ctx) {
  std::ofstream out(ctx.Out("config\\buttons.txt"), std::ios::binary);
  out << "# The interface buttons: kind = { id, pictures, shortcut, rollover texts }\n";
  for (const ButtonSpec& b : kButtons) {
    const char* townscape = TownscapePicture(b.id);
    const std::string kind = townscape ? "lighted" : b.kind;
    out << kind << " = {\n\tid = " << b.name << "\n";
    if (townscape) {
      out << "\tbitmap = \"empty.bmp\"\n";
      out << "\tbackground = \"" << townscape << "\"\n";
    } else if (kind == "generic") {
      out << "\tbitmap = \"" << KeyOf(b.name, "") << "\"\n";
      ctx.AddText(KeyOf(b.name, ""), b.caption);
    } else {
      out << "\tbitmap = \"icon_" << IconName(b.icon) << ".bmp\"\n";
      out << "\tbackground = \"" << (kind == "lighted" ? "btn_building.bmp" : "btn_square.bmp") << "\"\n";
    }
    if (b.shortcut) out << "\tshortcut = \"" << b.shortcut << "\"\n";
    out << "\tupper = \"" << KeyOf(b.name, "_UP") << "\"\n";
    out << "\tlower = \"" << KeyOf(b.name, "_LO") << "\"\n";
    ctx.AddText(KeyOf(b.name, "_UP"), RolloverOf(b));
    ctx.AddText(KeyOf(b.name, "_LO"), b.shortcut ? std::string("Shortcut: ") + b.shortcut : std::string("Click to use"));
    if (kind == "generic" || kind == "lighted") out << "\tshadow = yes\n";
    // The three map modes act as one group: choosing one releases the others.
    if (std::string(b.name).rfind("BUTTON_MAPMODE_", 0) == 0) {
      out << "\tup = {";
      for (const char* mode : {"BUTTON_MAPMODE_RESOURCE", "BUTTON_MAPMODE_POLITICAL", "BUTTON_MAPMODE_NORMAL"})
        if (std::string(mode) != b.name) out << " \"" << mode << "\"";
      out << " }\n";
    }
    out << "}\n";
  }
  return static_cast<bool>(out);
}

void AddTexts(Context& ctx) {
  ctx.AddText("OK", "OK");
  ctx.AddText("CANCEL", "Cancel");
  ctx.AddText("DWMLORD", "My Lord,");
  ctx.AddText("DWAREYOUSURE1", "Are you certain");
  ctx.AddText("DWAREYOUSURE2", "that this is your wish?");
  ctx.AddText("INVAND", " and ");
  ctx.AddText("MECENATPLACE", "Here a patron of the arts may one day be honoured.");
  ctx.AddText("DROPDOWN_NO_SELECTION", "Nothing chosen");
}

bool Run(Context& ctx) {
  bool ok = WriteFrames(ctx);
  ok &= WriteScrollBars(ctx);
  ok &= WriteTextButtonPieces(ctx, "tb", 24);
  ok &= WriteTextButtonPieces(ctx, "tbsmall", 18);
  ok &= WriteSwatch(ctx.Out("gfx\\palette\\tb.bmp"), TextButtonPalette());
  ok &= WriteWindowPictures(ctx);
  ok &= WriteButtonPictures(ctx);
  ok &= WriteButtonsFile(ctx);
  AddTexts(ctx);
  return ok;
}

const bool registered = RegisterStep({"interface", kOrderGraphics + 25, &Run});

}  // namespace
}  // namespace worldgen

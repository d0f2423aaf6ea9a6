// The year report book's pictures, palettes and texts: the book's frame
// (top, bottom and right), four page backgrounds of old paper, the title
// banners, the page-number frame, the graph's axes and check box, the
// navigation and chapter buttons (four frames each: plain, over, down,
// disabled), the stone tablet of the tables in eleven pieces, the strip of
// 44 table symbols (the goods as the map shows them, then success, failure,
// progress, seven ranks, the six arms, manoeuvre, fire, shock and siege,
// the four leader kinds and a fortress) with its palette, and the colours of the
// income and expense curves. Everything is drawn by code; 16-bit pictures
// use pure green as their transparent colour.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "Generator.h"
#include "Raster.h"
#include "SpriteArt.h"

namespace worldgen {
namespace {

const Rgb kEyrKey{0, 255, 0};
const Rgb kLeather{70, 38, 22};
const Rgb kLeatherDark{40, 20, 12};
const Rgb kPaper{226, 208, 168};
const Rgb kPaperDark{186, 160, 116};
const Rgb kInk{60, 40, 24};
const Rgb kBrass{200, 160, 70};
const Rgb kBrassLight{245, 215, 130};
const Rgb kTabletStone{92, 88, 82};
const Rgb kTabletLight{140, 134, 124};

constexpr int kSymbolSize = 24;
constexpr int kSymbolFrames = 44;

Rgb Dim(Rgb c, double f) {
  auto s = [&](int v) { return std::uint8_t(std::clamp(int(v * f), 0, 255)); };
  return {s(c.r), s(c.g), s(c.b)};
}

std::filesystem::path EyrFile(const Context& ctx, const std::string& name) {
  return ctx.Out("gfx\\interface\\eyr\\" + name);
}

// Leather with a tooled brass line along the inner edge.
RgbCanvas LeatherPanel(int w, int h) {
  RgbCanvas c(w, h, kLeather);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.Set(x, y, Mix(kLeatherDark, kLeather, 0.55 + Hash01(x, y / 2, 31) * 0.45));
  return c;
}

bool WriteFrame(Context& ctx) {
  RgbCanvas top = LeatherPanel(800, 33);
  top.FillRect(0, 30, 800, 32, kBrass);
  RgbCanvas bottom = LeatherPanel(800, 78);
  bottom.FillRect(0, 1, 696, 3, kBrass);
  RgbCanvas right = LeatherPanel(104, 489);
  right.FillRect(1, 0, 3, 489, kBrass);
  // The spine's bands.
  for (int band = 0; band < 5; ++band) right.FillRect(20, 40 + band * 95, 84, 46 + band * 95, Dim(kBrass, 0.8));
  return WriteBmp24(EyrFile(ctx, "eyr_top.bmp"), top) && WriteBmp24(EyrFile(ctx, "eyr_bottom.bmp"), bottom) &&
         WriteBmp24(EyrFile(ctx, "eyr_right.bmp"), right);
}

// The graphs write their value scale in white just left of the plot, at
// page x up to 100: the margin column between the ruled line and the plot
// is washed a middle brown down the whole sheet, so those figures stay
// readable on the light paper. The wash fades towards the plot, as a brush
// stroke would.
void WashMargin(RgbCanvas& c, int sheet) {
  constexpr int kLeft = 41, kRight = 101, kTop = 20, kBottom = 470, kFade = 8;
  const Rgb wash = Mix(kLeather, kPaperDark, 0.55);
  for (int y = kTop; y < kBottom; ++y)
    for (int x = kLeft; x < kRight; ++x) {
      const int inside = std::min({kRight - 1 - x, y - kTop, kBottom - 1 - y});
      const double strength = 0.9 * std::min(1.0, (inside + 1) / double(kFade + 1));
      const Rgb grain = Mix(wash, Dim(wash, 1.12), Hash01(x / 2, y / 3, 70 + sheet));
      c.Set(x, y, Mix(c.At(x, y), grain, strength));
    }
}

// Four sheets of paper, each aged differently, with a ruled margin.
bool WritePages(Context& ctx) {
  bool ok = true;
  for (int n = 1; n <= 4; ++n) {
    RgbCanvas c(696, 489, kPaper);
    for (int y = 0; y < 489; ++y)
      for (int x = 0; x < 696; ++x) {
        const double edge = std::min({x, y, 695 - x, 488 - y}) / 40.0;
        const double stain = Hash01(x / 6 + n * 13, y / 6, 40 + n) * 0.12;
        c.Set(x, y, Mix(kPaperDark, kPaper, std::clamp(edge, 0.0, 1.0) * (0.9 - stain) + 0.1));
      }
    c.FillRect(40, 20, 41, 470, Dim(kPaperDark, 0.85));
    c.FillRect(655, 20, 656, 470, Dim(kPaperDark, 0.85));
    WashMargin(c, n);
    ok &= WriteBmp24(EyrFile(ctx, "eyr_page" + std::to_string(n) + ".bmp"), c);
  }
  return ok;
}

// A ribbon banner whose ends fold back, on the colour key.
RgbCanvas Banner(int w, int h) {
  RgbCanvas c(w, h, kEyrKey);
  const Rgb ribbon{180, 150, 90};
  c.FillRect(12, 0, w - 12, h, ribbon);
  c.Polygon({{0, 4}, {14, 4}, {14, double(h)}, {0, double(h)}, {6, h / 2.0 + 2}}, Dim(ribbon, 0.7));
  c.Polygon({{double(w), 4}, {w - 14.0, 4}, {w - 14.0, double(h)}, {double(w), double(h)}, {w - 6.0, h / 2.0 + 2}},
            Dim(ribbon, 0.7));
  c.FillRect(12, 0, w - 12, 2, kBrassLight);
  c.FillRect(12, h - 2, w - 12, h, Dim(ribbon, 0.55));
  return c;
}

bool WriteBannersAndAxes(Context& ctx) {
  // A paper plaque in a brass rim, centred under the page number.
  RgbCanvas frame(80, 28, kEyrKey);
  frame.FillRect(0, 0, 80, 28, kPaper);
  frame.FrameRect(0, 0, 80, 28, kBrass);
  frame.FrameRect(1, 1, 79, 27, Dim(kBrass, 0.6));
  // The plot is 235 pixels high: its five value rows are 47 apart. The axis
  // is four pixels wide, since a picture without a colour key is copied four
  // pixels at a time and a narrower one would not show at all.
  RgbCanvas vline(4, 235, kInk);
  vline.FillRect(3, 0, 4, 235, Dim(kInk, 1.6));
  RgbCanvas hline(526, 3, kInk);
  hline.FillRect(0, 2, 526, 3, Dim(kInk, 1.6));
  // Both banners are centred on the title's centre, x 348.
  return WriteBmp24(EyrFile(ctx, "eyr_banner_small.bmp"), Banner(336, 32)) &&
         WriteBmp24(EyrFile(ctx, "eyr_banner_large.bmp"), Banner(340, 36)) &&
         WriteBmp24(EyrFile(ctx, "eyr_sidenumber_frame.bmp"), frame) &&
         WriteBmp24(EyrFile(ctx, "eyr_graph_vline.bmp"), vline) && WriteBmp24(EyrFile(ctx, "eyr_graph_hline.bmp"), hline);
}

// A button of four frames side by side; draw paints one face at an offset.
template <class Face>
RgbCanvas FourFrames(int w, int h, Face face) {
  RgbCanvas c(w * 4, h, kEyrKey);
  for (int f = 0; f < 4; ++f) face(c, f * w, f);
  return c;
}

Rgb FaceColour(int frame) {
  switch (frame) {
    case 1: return Dim(kBrass, 1.15);
    case 2: return Dim(kBrass, 0.75);
    case 3: return {120, 116, 108};
    default: return kBrass;
  }
}

bool WriteNavigation(Context& ctx) {
  const auto arrow = [](bool forward) {
    return FourFrames(36, 28, [forward](RgbCanvas& c, int x0, int f) {
      c.FillRect(x0 + 2, 2, x0 + 34, 26, Dim(kLeatherDark, f == 2 ? 0.8 : 1.0));
      c.FrameRect(x0 + 2, 2, x0 + 34, 26, FaceColour(f));
      const double tip = forward ? x0 + 28 : x0 + 8, back = forward ? x0 + 10 : x0 + 26;
      c.Polygon({{tip, 14}, {back, 6}, {back, 22}}, FaceColour(f));
    });
  };
  const RgbCanvas exit = FourFrames(40, 40, [](RgbCanvas& c, int x0, int f) {
    c.Disc(x0 + 20, 20, 18, Dim(kLeatherDark, f == 2 ? 0.8 : 1.0));
    c.Ring(x0 + 20, 20, 18, 16, FaceColour(f));
    c.Line(x0 + 12, 12, x0 + 28, 28, 3, FaceColour(f));
    c.Line(x0 + 28, 12, x0 + 12, 28, 3, FaceColour(f));
  });
  const RgbCanvas check = FourFrames(14, 14, [](RgbCanvas& c, int x0, int f) {
    c.FillRect(x0, 0, x0 + 14, 14, kPaper);
    c.FrameRect(x0, 0, x0 + 14, 14, kInk);
    if (f == 2) {
      c.Line(x0 + 3, 7, x0 + 6, 11, 2, kInk);
      c.Line(x0 + 6, 11, x0 + 11, 3, 2, kInk);
    }
  });
  return WriteBmp24(EyrFile(ctx, "eyr_btn_back.bmp"), arrow(false)) &&
         WriteBmp24(EyrFile(ctx, "eyr_btn_forward.bmp"), arrow(true)) &&
         WriteBmp24(EyrFile(ctx, "eyr_btn_exit.bmp"), exit) && WriteBmp24(EyrFile(ctx, "eyr_btn_check_false.bmp"), check);
}

// The chapter tabs, each with its emblem: crown, coin, quill, astrolabe,
// crossed swords, tower, scroll.
void ChapterEmblem(RgbCanvas& c, int x0, int chapter, Rgb ink) {
  const double cx = x0 + 40, cy = 22;
  switch (chapter) {
    case 0:
      c.Polygon({{cx - 14, cy + 8}, {cx + 14, cy + 8}, {cx + 16, cy - 8}, {cx + 7, cy}, {cx, cy - 12}, {cx - 7, cy},
                 {cx - 16, cy - 8}},
                ink);
      break;
    case 1: c.Disc(cx, cy, 11, ink); c.Ring(cx, cy, 8, 6, Dim(ink, 0.6)); break;
    case 2: c.Line(cx - 12, cy + 10, cx + 12, cy - 10, 3, ink); c.Line(cx + 2, cy - 2, cx + 14, cy - 12, 6, ink); break;
    case 3: c.Ring(cx, cy, 12, 9, ink); c.Line(cx - 12, cy, cx + 12, cy, 2, ink); c.Line(cx, cy - 12, cx, cy + 12, 2, ink); break;
    case 4: c.Line(cx - 12, cy - 12, cx + 12, cy + 12, 3, ink); c.Line(cx + 12, cy - 12, cx - 12, cy + 12, 3, ink); break;
    case 5:
      c.FillRect(int(cx) - 8, int(cy) - 8, int(cx) + 8, int(cy) + 12, ink);
      for (int i = 0; i < 3; ++i) c.FillRect(int(cx) - 9 + i * 7, int(cy) - 13, int(cx) - 5 + i * 7, int(cy) - 7, ink);
      break;
    default: c.FillRect(int(cx) - 12, int(cy) - 9, int(cx) + 12, int(cy) + 9, ink); c.Disc(cx - 12, cy, 4, ink); c.Disc(cx + 12, cy, 4, ink); break;
  }
}

bool WriteChapterButtons(Context& ctx) {
  static const char* const kNames[7] = {"monarchy", "economy", "diplomacy", "technology",
                                        "military", "establishments", "history"};
  bool ok = true;
  for (int chapter = 0; chapter < 7; ++chapter) {
    const RgbCanvas c = FourFrames(80, 44, [chapter](RgbCanvas& canvas, int x0, int f) {
      canvas.FillRect(x0 + 2, 0, x0 + 78, 42, Dim(kLeather, f == 2 ? 1.3 : 1.0));
      canvas.FrameRect(x0 + 2, 0, x0 + 78, 42, FaceColour(f));
      ChapterEmblem(canvas, x0, chapter, FaceColour(f));
    });
    ok &= WriteBmp24(EyrFile(ctx, std::string("eyr_btn_") + kNames[chapter] + ".bmp"), c);
  }
  return ok;
}

// The tablet: a grey stone edge of 8 pixels round a darker field.
bool WriteTablet(Context& ctx) {
  const auto stone = [](int w, int h, bool top, bool bottom, bool left, bool right) {
    RgbCanvas c(w, h, kTabletStone);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Rgb p = Mix(Dim(kTabletStone, 0.8), kTabletLight, Hash01(x, y, 53) * 0.5);
        if ((top && y == h - 1) || (bottom && y == 0) || (left && x == w - 1) || (right && x == 0)) p = kTabletLight;
        c.Set(x, y, p);
      }
    return c;
  };
  // A picture without a colour key is copied four pixels at a time, so the
  // column rule is four wide: a light groove between two stone edges.
  RgbCanvas linev(4, 16, Dim(kTabletLight, 1.1));
  linev.FillRect(0, 0, 1, 16, kTabletStone);
  linev.FillRect(3, 0, 4, 16, kTabletStone);
  RgbCanvas lineh(16, 2, Dim(kTabletLight, 1.1));
  RgbCanvas centre(16, 16, Dim(kTabletStone, 0.5));
  return WriteBmp24(EyrFile(ctx, "eyr_tablet_uleft.bmp"), stone(8, 8, true, false, true, false)) &&
         WriteBmp24(EyrFile(ctx, "eyr_tablet_ucent.bmp"), stone(16, 8, true, false, false, false)) &&
         WriteBmp24(EyrFile(ctx, "eyr_tablet_uright.bmp"), stone(8, 8, true, false, false, true)) &&
         WriteBmp24(EyrFile(ctx, "eyr_tablet_lleft.bmp"), stone(8, 8, false, true, true, false)) &&
         WriteBmp24(EyrFile(ctx, "eyr_tablet_lcenter.bmp"), stone(16, 8, false, true, false, false)) &&
         WriteBmp24(EyrFile(ctx, "eyr_tablet_lright.bmp"), stone(8, 8, false, true, false, true)) &&
         WriteBmp24(EyrFile(ctx, "eyr_tablet_mleft.bmp"), stone(8, 16, false, false, true, false)) &&
         WriteBmp24(EyrFile(ctx, "eyr_tablet_mright.bmp"), stone(8, 16, false, false, false, true)) &&
         WriteBmp24(EyrFile(ctx, "eyr_tablet_linev.bmp"), linev) && WriteBmp24(EyrFile(ctx, "eyr_tablet_lineh.bmp"), lineh) &&
         WriteBmp24(EyrFile(ctx, "eyr_tablet_center.bmp"), centre);
}

// Symbols 19 to 43 after the goods: success, failure, progress, ranks 1 to
// 7, infantry, cavalry, artillery, warships, galleys, transports,
// manoeuvre, fire, shock, siege, general, admiral, conquistador, explorer,
// fortress.
void TableSymbol(Pen& p, int s) {
  const std::uint8_t gold = Shade(kGold, 0.8), dark = Shade(kDark, 0.2), metal = Shade(kMetal, 0.7);
  switch (s) {
    case 19: p.Line(5, 13, 10, 19, 3, Shade(kGreen, 0.6)); p.Line(10, 19, 19, 5, 3, Shade(kGreen, 0.6)); break;
    case 20: p.Line(6, 6, 18, 18, 3, Shade(kFire, 0.5)); p.Line(18, 6, 6, 18, 3, Shade(kFire, 0.5)); break;
    case 21: p.Ring(12, 12, 9, 7, gold); p.Line(12, 12, 12, 5, 2, gold); p.Line(12, 12, 17, 14, 2, gold); break;
    case 29: p.Rect(9, 10, 15, 20, metal); p.Disc(12, 7, 3, Shade(kSkin, 0.7)); p.Line(17, 4, 17, 20, 1, dark); break;
    case 30: p.Ellipse(11, 14, 7, 4, Shade(kWood, 0.5)); p.Disc(17, 9, 3, Shade(kWood, 0.5)); p.Rect(6, 16, 8, 21, Shade(kWood, 0.4)); p.Rect(14, 16, 16, 21, Shade(kWood, 0.4)); break;
    case 31: p.Rect(4, 12, 18, 15, metal); p.Disc(7, 17, 3, Shade(kWood, 0.5)); p.Disc(15, 17, 3, Shade(kWood, 0.5)); break;
    case 32: p.Poly({{3, 15}, {21, 15}, {18, 20}, {6, 20}}, Shade(kWood, 0.5)); p.Line(12, 15, 12, 3, 1.5, dark); p.Poly({{12, 4}, {19, 12}, {12, 12}}, Shade(kCloth, 0.9)); break;
    case 33: p.Poly({{3, 15}, {21, 15}, {18, 19}, {6, 19}}, Shade(kWood, 0.6)); for (int i = 0; i < 4; ++i) p.Line(6 + i * 4, 19, 4 + i * 4, 23, 1, dark); break;
    case 34: p.Poly({{3, 14}, {21, 14}, {19, 20}, {5, 20}}, Shade(kWood, 0.45)); p.Rect(8, 9, 16, 14, Shade(kCloth, 0.7)); break;
    case 35: p.Line(4, 18, 12, 6, 2, gold); p.Line(12, 6, 20, 18, 2, gold); break;
    case 36: p.Disc(12, 12, 6, Shade(kFire, 0.7)); p.Disc(12, 12, 3, Shade(kFire, 0.95)); break;
    case 37: p.Line(4, 20, 18, 6, 3, metal); p.Poly({{18, 6}, {21, 3}, {20, 8}}, metal); break;
    case 38: p.Rect(5, 8, 19, 20, Shade(kStone, 0.6)); p.Line(3, 4, 21, 4, 2, dark); break;
    case 39: p.Disc(12, 8, 4, Shade(kSkin, 0.7)); p.Rect(7, 12, 17, 21, Shade(kUniform, 0.5)); break;
    case 40: p.Disc(12, 8, 4, Shade(kSkin, 0.7)); p.Rect(7, 12, 17, 21, Shade(kWater, 0.4)); break;
    case 41: p.Disc(12, 8, 4, Shade(kMetal, 0.8)); p.Rect(7, 12, 17, 21, Shade(kRoof, 0.5)); break;
    case 42: p.Ring(12, 12, 9, 7, Shade(kWood, 0.4)); p.Poly({{12, 4}, {14, 12}, {12, 20}, {10, 12}}, Shade(kFire, 0.6)); break;
    case 43:
      p.Rect(5, 9, 19, 20, Shade(kStone, 0.6));
      for (int i = 0; i < 3; ++i) p.Rect(5 + i * 5.5, 5, 8 + i * 5.5, 9, Shade(kStone, 0.6));
      break;
    default: break;
  }
  if (s >= 22 && s <= 28) {  // ranks: one to seven bars
    for (int i = 0; i <= s - 22; ++i) p.Rect(4 + i * 2.5, 18 - i * 2, 6 + i * 2.5, 20, gold);
  }
}

bool WriteSymbols(Context& ctx) {
  const Palette256 palette = NeutralPalette();
  IndexCanvas strip(kSymbolSize * kSymbolFrames, kSymbolSize, kClear);
  for (int s = 1; s < kSymbolFrames; ++s) {
    Pen p(strip, s, kSymbolSize);
    if (s <= 18) {
      GoodsIcon(p, s);
    } else {
      TableSymbol(p, s);
    }
  }
  Outline(strip, kSymbolSize);
  return WriteBmp8(EyrFile(ctx, "eyr_symbols_strip.bmp"), strip, palette) &&
         WritePaletteBitmap(ctx.Out("gfx\\palette\\eyr_symbols_palette.bmp"), palette);
}

// Curve colours that stay apart on the paper: the first entries of each
// palette, one per category.
bool WriteCurvePalettes(Context& ctx) {
  static const Rgb kCurves[15] = {{150, 20, 20}, {20, 60, 150}, {20, 110, 40}, {140, 90, 0},   {110, 20, 120},
                                  {0, 110, 120}, {200, 90, 20}, {60, 60, 60},   {170, 40, 110}, {90, 120, 0},
                                  {40, 20, 90},  {120, 60, 30}, {0, 70, 70},    {190, 150, 0},  {80, 0, 0}};
  Palette256 income{}, expense{};
  for (int i = 0; i < 15; ++i) {
    expense[std::size_t(i)] = kCurves[i];
    if (i < 11) income[std::size_t(i)] = kCurves[i];
  }
  return WritePaletteBitmap(ctx.Out("gfx\\palette\\income.bmp"), income) &&
         WritePaletteBitmap(ctx.Out("gfx\\palette\\expense.bmp"), expense);
}

void AddBookTexts(Context& ctx) {
  static const char* const kTexts[][2] = {
      {"EYRVP", "Victory Points"}, {"EYRHISTVP", "Missions in Progress"}, {"EYRBASEVP", "Victory Points by Source"},
      {"EYRPREVMON", "Previous Monarchs"}, {"EYRWEALTH", "Wealth"}, {"EYRPE", "Infrastructure"},
      {"EYRTE", "Trade Technology"}, {"EYRINFLATION", "Inflation"}, {"EYRINCOME", "Income"},
      {"EYREXPENSE", "Expenses"}, {"EYRINCOMES", "Income by Category"}, {"EYREXPENSES", "Expenses by Category"},
      {"EYRPROVINCEVALUE", "Province Values"}, {"EYRTRADE", "Trade"}, {"EYRLOANS", "Loans"},
      {"EYRMAINTENANCE", "Maintenance"}, {"EYRALLIANCES", "Alliances"}, {"EYRWARS", "Wars"},
      {"EYRLANDTECH", "Land Technology"}, {"EYRNAVALTECH", "Naval Technology"}, {"EYRLEADERS", "Leaders"},
      {"EYRARMYSIZE", "Army Size"}, {"NAVYSIZE", "Navy Size"}, {"EYRARMIES", "Armies"}, {"EYRFLEETS", "Fleets"},
      {"EYRRECRUITS", "Recruits"}, {"EYRLOSSES", "Losses"}, {"EYRTSIZE", "Territory Size"},
      {"EYRTSPROVINCES", "Provinces"}, {"EYRCOLONIES", "Colonies"}, {"EYRHISTORY", "History"},
      {"EYRTOTAL", "Total"}, {"EYRSORTBY", "Sort by"}, {"EYR_EXIT_ROLLOVER", "Close the book"},
      {"CHAPTER_MONARCH", "Monarch"}, {"CHAPTER_ECONOMY", "Economy"}, {"CHAPTER_DIPLOMACY", "Diplomacy"},
      {"CHAPTER_TECHNOLOGY", "Technology"}, {"CHAPTER_MILITARY", "Military"},
      {"CHAPTER_ESTABLISHMENTS", "Establishments"}, {"CHAPTER_HISTORY", "History"},
      {"EYRMONNAME", "Name"}, {"EYRMONADM", "Administration"}, {"EYRMONMIL", "Military"},
      {"EYRMONDIP", "Diplomacy"}, {"EYRMONSTART", "From"}, {"EYRMONEND", "To"}, {"EYRMONVPS", "VP"},
      {"EYRVPSOURCE", "Source"}, {"EYRVPEARNED", "Earned"}, {"EYRVPOOR", "Very poor"}, {"EYRPOOR", "Poor"},
      {"EYRAVERAGE", "Average"}, {"EYRGOOD", "Good"}, {"EYRVGOOD", "Very good"}, {"EYREXCELLENT", "Excellent"},
      {"EYRVPINPROGRESS", "In progress:"},
  };
  for (const auto& text : kTexts) ctx.AddText(text[0], text[1]);
  static const char* const kSymbols[43][2] = {
      {"CLOTH", "Cloth"}, {"GOLD", "Gold"}, {"COTTON", "Cotton"}, {"FISH", "Fish"}, {"FURS", "Furs"},
      {"GRAIN", "Grain"}, {"IVORY", "Ivory"}, {"METAL", "Metal"}, {"MINERALS", "Minerals"},
      {"PRODUCTS_OF_THE_ORIENT", "Products of the Orient"}, {"NAVAL_SUPPLIES", "Naval supplies"}, {"SALT", "Salt"},
      {"SLAVES", "Slaves"}, {"SPICE", "Spice"}, {"SUGAR", "Sugar"}, {"TOBACCO", "Tobacco"}, {"WINE", "Wine"},
      {"WOOL", "Wool"}, {"SUCCESS", "Success"}, {"FAILURE", "Failure"}, {"PROGRESS", "In progress"},
      {"RANK1", "Rank 1"}, {"RANK2", "Rank 2"}, {"RANK3", "Rank 3"}, {"RANK4", "Rank 4"}, {"RANK5", "Rank 5"},
      {"RANK6", "Rank 6"}, {"RANK7", "Rank 7"}, {"INFANTRY", "Infantry"}, {"CAVALRY", "Cavalry"},
      {"ARTILLERY", "Artillery"}, {"WARSHIPS", "Warships"}, {"GALLEYS", "Galleys"}, {"TRANSPORTS", "Transports"},
      {"MANUEVER", "Manoeuvre"}, {"FIRE", "Fire"}, {"SHOCK", "Shock"}, {"SIEGE", "Siege"}, {"GENERAL", "General"},
      {"ADMIRAL", "Admiral"}, {"CONQUISTADOR", "Conquistador"}, {"EXPLORER", "Explorer"}, {"FORTRESS", "Fortress"},
  };
  for (const auto& symbol : kSymbols) ctx.AddText(std::string("_EYRSYMBOL_") + symbol[0] + "_ROLLOVER_", symbol[1]);
}

// The tables' headers and words. EYRFRIEND and EYRNMY take the country's
// name ("%s"); EYRALEXPIRY a month's name and a year ("%s %d").
void AddTableTexts(Context& ctx) {
  static const char* const kTexts[][2] = {
      // Economy.
      {"EYRSOURCE", "Source"}, {"EYRLASTYEAR", "Last year"}, {"EYRTHISYEAR", "This year"},
      {"EYRPERCENTAGE", "Share"}, {"EYRPERCENTAGEE", "Share"}, {"EYRPVPROVINCE", "Province"},
      {"EYRPVTAX", "Taxes"}, {"EYRPVMP", "Manpower"}, {"EYRPVPRODVAL", "Production"}, {"EYRPVPRODUCTION", "Goods"},
      {"EYRCOT", "Centre of trade"}, {"EYRTRADEOUR", "Our share"}, {"EYRTRADETOTAL", "Others"},
      {"EYRTRADEVALUE", "Value"}, {"EYRTCOST", "Merchant cost"}, {"EYRLENDER", "Lender"},
      {"EYRBORROWER", "Borrower"}, {"EYRDUCATS", "Ducats"}, {"EYRINTERESTPERC", "Interest"},
      {"EYRINTERESTCASH", "Yearly interest"}, {"EYRDUE", "Due"}, {"EYRCATEGORY", "Category"},
      {"EYRCURRENTNUM", "Number"}, {"EYRCOST", "Monthly cost"}, {"EYRBANK", "The bank"},
      {"JAN", "Jan"}, {"FEB", "Feb"}, {"MAR", "Mar"}, {"APR", "Apr"}, {"MAYS", "May"}, {"JUN", "Jun"},
      {"JUL", "Jul"}, {"AUG", "Aug"}, {"SEP", "Sep"}, {"OCT", "Oct"}, {"NOV", "Nov"}, {"DEC", "Dec"},
      // Diplomacy.
      {"EYRFRIEND", "The Friends of %s"}, {"EYRNMY", "The Enemies of %s"}, {"EYRFRNATION", "Nation"},
      {"EYRFRVAS", "Vassal"}, {"EYRFRMIL", "Alliance"}, {"EYRFRRM", "Marriage"}, {"EYRFRTR", "Refuses trade"},
      {"EYRFRCB", "Casus belli"}, {"EYRENNATION", "Nation"}, {"EYRENWAR", "War"}, {"EYRENTRADE", "Refuses trade"},
      {"EYRENCB", "Casus belli"}, {"EYRYES", "Yes"}, {"EYRNOPES", "No"}, {"EYRPERMANENT", "Permanent"},
      {"EYRALEXPIRY", "Alliance until %s %d:"}, {"EYRWAR", "War:"}, {"EYRALAGAINST", "against"},
      // Military.
      {"EYRLNAME", "Name"}, {"EYRLTYPE", "Type"}, {"EYRLRANK", "Rank"}, {"EYRLCOMMISION", "Command"},
      {"EYRLACTIVE", "Since"}, {"EYRANAME", "Army"}, {"EYRAPROV", "Province"}, {"EYRAAREA", "Area"},
      {"EYRAREGION", "Region"}, {"EYRFNAME", "Fleet"}, {"EYRFPROV", "Province"}, {"EYRFAREA", "Area"},
      {"EYRFREGION", "Region"}, {"EYRRECLOCATION", "Province"}, {"EYRRECAREA", "Area"},
      {"EYRRECREGION", "Region"}, {"EYRRECINF", "Inf."}, {"EYRRECCAV", "Cav."}, {"EYRRECART", "Art."},
      {"EYRRECWARSHIPS", "War."}, {"EYRRECGALLEYS", "Gal."}, {"EYRRECTRANSPORTS", "Tra."}, {"EYRRECREADY", "Ready"},
      {"EYRLOTYPE", "Type"}, {"EYRLOTOTAL", "Total"}, {"EYRLOCOMBAT", "Combat"}, {"EYRLOATT", "Attrition"},
      {"EYRLODIS", "Disbanded"},
      // Establishments.
      {"EYRTSPROVINCE", "Province"}, {"EYRTSAREA", "Area"}, {"EYRTSREGION", "Region"}, {"EYRTSCITY", "City"},
      {"EYRTSPOP", "Population"}, {"EYRTSMP", "Manpower"}, {"EYRTSFORTLEVEL", "Fortress"},
      {"EYRTSCONTROL", "Held"}, {"EYRCOLCAT", "Kind"}, {"EYRCOLPROV", "Province"}, {"EYRCOLREG", "Area"},
      {"EYRCOLCONTINENT", "Region"}, {"EYRCOLSIZE", "Size"}, {"EYRCOLCONTROL", "Held"},
      {"EYRCOLTP", "Trading post"}, {"EYRCOLCOL", "Colony"},
  };
  for (const auto& text : kTexts) ctx.AddText(text[0], text[1]);
}

bool Run(Context& ctx) {
  AddBookTexts(ctx);
  AddTableTexts(ctx);
  return WriteFrame(ctx) && WritePages(ctx) && WriteBannersAndAxes(ctx) && WriteNavigation(ctx) &&
         WriteChapterButtons(ctx) && WriteTablet(ctx) && WriteSymbols(ctx) && WriteCurvePalettes(ctx);
}

const bool registered = RegisterStep({"year report book", kOrderGraphics + 72, &Run});

}  // namespace
}  // namespace worldgen

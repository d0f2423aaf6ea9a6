// The diplomacy window's pictures and texts: its background (dark, framed
// boxes for the views, the heading and the lists), the side panel of the
// actions, the confirmation's pop-up, and the strip pictures (eight frames:
// continuation, royal marriage, military alliance, vassal, temporary and
// permanent casus belli, war, embargo); the window's labels, the action
// lines, the strips' texts, the confirmations' bodies and the tooltips.
// Texts used as formats carry exactly the conversions of the window's calls
// ("windows/WindowTextFormats.h", which the province window texts step checks).
#include <algorithm>
#include <string>

#include "Generator.h"
#include "Raster.h"

namespace worldgen {
namespace {

const Rgb kDipKey{0, 255, 0};
const Rgb kDipGold{214, 170, 60};
const Rgb kDipWood{58, 38, 20};
const Rgb kDipInset{30, 20, 10};

Rgb DipShade(Rgb c, double f) {
  auto s = [&](int v) { return std::uint8_t(std::clamp(int(v * f), 0, 255)); };
  return {s(c.r), s(c.g), s(c.b)};
}

// A dark wooden panel with a double gold frame.
RgbCanvas Panel(int w, int h) {
  RgbCanvas c(w, h, kDipWood);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.Set(x, y, DipShade(kDipWood, 0.9 + 0.2 * Hash01(x / 2, y / 5, 29)));
  c.FrameRect(3, 3, w - 3, h - 3, kDipGold);
  c.FrameRect(6, 6, w - 6, h - 6, DipShade(kDipGold, 0.6));
  return c;
}

void Inset(RgbCanvas& c, int x0, int y0, int x1, int y1) {
  c.FillRect(x0, y0, x1, y1, kDipInset);
  c.FrameRect(x0, y0, x1, y1, DipShade(kDipGold, 0.7));
}

bool WriteBackground(Context& ctx) {
  RgbCanvas c = Panel(224, 344);
  Inset(c, 18, 14, 206, 60);     // the view buttons
  Inset(c, 18, 66, 206, 128);    // the heading and our relation
  Inset(c, 20, 131, 204, 278);   // the strips or the countries
  return WriteBmp24(ctx.Out("gfx\\interface\\iw_drlw.bmp"), c);
}

bool WriteSidePanel(Context& ctx) {
  RgbCanvas c = Panel(224, 344);
  // The action list stands 32 right of the panel's edge and 72 below its
  // top, 112 shorter than the panel: the field holds all of it.
  Inset(c, 26, 68, 206, 308);
  return WriteBmp24(ctx.Out("gfx\\interface\\iw_draw.bmp"), c);
}

bool WritePopup(Context& ctx) {
  RgbCanvas c = Panel(300, 250);
  return WriteBmp24(ctx.Out("gfx\\interface\\dip_confirmpopup.bmp"), c);
}

// One strip picture, 16 x 14, per kind.
void StripFrame(RgbCanvas& c, int x0, int kind) {
  const double m = x0 + 8;
  const Rgb gold{240, 200, 80}, red{200, 40, 30}, steel{200, 205, 215}, orange{235, 140, 40};
  switch (kind) {
    case 1:  // royal marriage: two rings
      c.Ring(m - 3, 7, 4.5, 2.8, gold);
      c.Ring(m + 3, 7, 4.5, 2.8, gold);
      break;
    case 2:  // military alliance: crossed swords
      c.Line(x0 + 3, 2, x0 + 13, 12, 1.6, steel);
      c.Line(x0 + 13, 2, x0 + 3, 12, 1.6, steel);
      break;
    case 3:  // vassal: a small crown
      c.Polygon({{x0 + 2.0, 11}, {x0 + 14.0, 11}, {x0 + 14.0, 4}, {x0 + 11.0, 8}, {m, 2}, {x0 + 5.0, 8}, {x0 + 2.0, 4}}, gold);
      break;
    case 4:  // temporary casus belli: an hourglass
      c.Polygon({{x0 + 4.0, 1}, {x0 + 12.0, 1}, {m, 7}}, orange);
      c.Polygon({{m, 7}, {x0 + 12.0, 13}, {x0 + 4.0, 13}}, orange);
      break;
    case 5:  // permanent casus belli: a red pennant
      c.Line(x0 + 4, 1, x0 + 4, 13, 1.4, steel);
      c.Polygon({{x0 + 5.0, 1}, {x0 + 14.0, 4}, {x0 + 5.0, 8}}, red);
      break;
    case 6:  // war: red crossed swords
      c.Line(x0 + 3, 2, x0 + 13, 12, 2.0, red);
      c.Line(x0 + 13, 2, x0 + 3, 12, 2.0, red);
      break;
    case 7:  // embargo: a struck-through coin
      c.Disc(m, 7, 5.5, gold);
      c.Line(x0 + 2, 12, x0 + 14, 2, 1.6, red);
      break;
    default: break;  // a continuation line has no picture
  }
}

bool WriteStrips(Context& ctx) {
  constexpr int w = 16, h = 14, frames = 8;
  RgbCanvas c(w * frames, h, kDipKey);
  for (int f = 0; f < frames; ++f) StripFrame(c, f * w, f);
  return WriteBmp24(ctx.Out("GFX\\Interface\\alliance_strip.bmp"), c);
}

const char* const kDipTexts[][2] = {
    // The window.
    {"HEAD_DIP", "Diplomacy of %s"},
    {"DW_VIEW_ALL", "Alliances and wars"},
    {"DW_VIEW_REL", "Relations"},
    {"DW_OURREL", "Our relations: %c%d"},
    {"NOALLIANCES", "No alliances, wars or claims"},
    {"DIP_CURR_ALL", "The alliances of"},
    {"DIP_CURR_REL", "The relations of"},
    {"DIP_MODALL", "Alliances and war"},
    {"DIP_MODREL", "Relations"},
    {"DIP_SENDDIPLO", "Send a diplomat to"},
    {"BTNREL", "By value"},
    {"BTNNAT", "By name"},
    {"BACKTOMAIN", "Back"},
    {"DWGOTO", "Go to"},
    {"DWCLICK1", "Click a country on the map"},
    {"DWCLICK2", "to send it a diplomat."},
    {"DWCANTINVITE", "That country can no longer be invited into our alliance."},
    {"DWCANTJOIN", "We can no longer ask to join that alliance."},
    // The window's tooltips.
    {"DIWROLL_ALL_I", "Alliances, wars and claims"},
    {"DIWROLL_REL_I", "Relations with the known countries"},
    {"DIWROLL_ALL_D", "Shows the royal marriages, vassals, alliances, wars, claims and embargoes of the country, and colours the map by them."},
    {"DIWROLL_REL_D", "Shows how the country stands with every country it knows, and colours the map by it."},
    {"DIWROLL_BACK", "Close the diplomacy window."},
    {"DIWROLL_GOTO", "Show %s on the map."},
    // The action lines.
    {"DIPOFFDYN", "Offer a royal marriage"},
    {"DIPBRKDYN", "Break the royal marriage"},
    {"DIPOFFVAS", "Offer vassalage"},
    {"DIPBRKVAS", "Release the vassal"},
    {"DIPANNEX", "Offer annexation"},
    {"DIPWAR", "Declare war"},
    {"DIPPEACE", "Negotiate peace"},
    {"DIPINVAL", "Invite into our alliance"},
    {"DIPCNALL", "Propose an alliance"},
    {"DIPJOINALL", "Ask to join their alliance"},
    {"DIPBANALL", "Expel from our alliance"},
    {"DIPBRKALL", "Leave the alliance"},
    {"DIPEXCDIS", "Exchange discoveries"},
    {"DIPATRADE", "Resume trade"},
    {"DIPRTRADE", "Refuse trade"},
    {"DIPOLOAN", "Offer a loan"},
    {"DIP_STATE_GIFT", "State gift (250 ducats)"},
    {"DIP_PERSONAL_GIFT", "Personal gift (100 ducats)"},
    {"DIP_INTRODUCTION", "Introduction (25 ducats)"},
    {"DIP_WARNING", "Warning"},
    {"DIP_INSULT", "Insult"},
    {"DIP_EXCOMMUNICATION", "Call for excommunication"},
    // The action lines' tooltips.
    {"DIPROL_DIPS_INSTANT", "We have no diplomat to send."},
    {"DIPROL_NO_INSTANT", "Our last envoy has not long returned."},
    {"DIPROL_DIPS_DELAYED", "A diplomat must be at hand before any of these can be sent. Diplomats come with the year."},
    {"DIPROL_NO_DELAYED", "Their court will not receive another envoy of ours before %d %s %d."},
    {"DIPROL_RELIGION0", "Only a country of the %s faith would take one of our house."},
    {"DIPROL_DYN_VASSAL", "%s is a vassal of %s: its lord will not let it marry."},
    {"DIPROL_RELIGION1", "A marriage of the two houses: it lasts until %s %d unless broken."},
    {"DIPROL_DYNBRK0", "End the royal marriage with %s. No new marriage until %s %d."},
    {"DIPROL_VASSAL0", "They may accept to become our vassal."},
    {"DIPROL_VASSAL1", "Only a smaller country with good relations, married and allied to us, and at peace, may become our vassal."},
    {"DIPROL_VASBRK0", "Release %s from our overlordship. It will not be ours again before %s %d."},
    {"DIPROL_ANNEX0", "Our vassal may agree to join our realm."},
    {"DIPROL_ANNEX1", "Only a neighbouring vassal of ten years, in our alliance and at peace, may be annexed."},
    {"DIPROL_WAR0", "Declare war. Our allies will be called to arms."},
    {"DIPROL_WAR1", "We cannot declare war on %s before %s %d."},
    {"DIPROL_WAR2", "%s is our ally: leave the alliance first."},
    {"DIPROL_WAR3", "Our realm is too unsettled to go to war."},
    {"DIPROL_PEACE0", "Open peace talks."},
    {"DIPROL_PEACE1", "They will not hear of peace before %s %d."},
    {"DIPROL_INV0", "Invite %s into our alliance."},
    {"DIPROL_INV1", "%s is already allied with %s."},
    {"DIPROL_INV2", "We lead no alliance to invite %s into."},
    {"DIPROL_INV3", "We are at war with %s."},
    {"DIPROL_CNA0", "%s is already allied with %s."},
    {"DIPROL_CNA1", "We are allied with %s: propose nothing to %s while we are."},
    {"DIPROL_CNA2", "Propose a new military alliance."},
    {"DIPROL_JOIN0", "Ask to join the alliance of %s and %s."},
    {"DIPROL_JOIN1", "We are already in an alliance."},
    {"DIPROL_JOIN2", "We are at war with %s, a member of that alliance."},
    {"DIPROL_JOIN3", "Only %s may let us in, and %s does not wish it now."},
    {"DIPROL_BAN0", "%s cannot be expelled from our alliance now."},
    {"DIPROL_BAN1", "Expel %s from our alliance."},
    {"DIPROL_BRKMIL0", "We are in no alliance."},
    {"DIPROL_BRKMIL1", "Leave our alliance with %s. No new alliance before %s %d."},
    {"DIPROL_BRKMIL2", "%s does not lead our alliance: %s does."},
    {"DIPROL_DISC0", "Offer %s to share what our explorers and theirs have found."},
    {"DIPROL_ALL0", "Trade with %s again."},
    {"DIPROL_REFT0", "Close our markets to %s. %s will take it ill."},
    {"DIPROL_REFT1", "We made peace with %s only lately: an embargo will anger %s."},
    {"DIPROL_LOAN0", "Offer %s a loan."},
    {"DIPROL_R0", "A state gift will please them greatly. Our monarch's diplomacy: %d."},
    {"DIPROL_R1", "A personal gift will please them. Our monarch's diplomacy: %d."},
    {"DIPROL_R2", "An envoy to introduce ourselves. Our monarch's diplomacy: %d."},
    {"DIPROL_R3", "A warning will cool them. Our monarch's diplomacy: %d."},
    {"DIPROL_R4", "An insult will anger them. Our monarch's diplomacy: %d."},
    {"DIPROL_R5", "Ask Rome to cast them out of the Church. Our monarch's diplomacy: %d."},
    // The confirmations.
    {"AWDW1", "We are to declare war on %s."},
    {"AWDWLS", "It costs us %d stability."},
    {"AWDWCB", "We have no cause for war."},
    {"AWDWRM", "A royal marriage binds us."},
    {"AWDWMA", "They are our allies."},
    {"AWDWVA", "They are our vassal."},
    {"AWDWREL", "We share their faith."},
    {"AWDWQUAT", "We made peace with them lately."},
    {"AWINV", "We are to invite %s into our alliance with "},
    {"AWCNEW", "We are to propose an alliance to %s."},
    {"AWJOIN", "We are to ask %s to let us into its alliance"},
    {"AWBANALL", "We are to expel %s from our alliance."},
    {"AWLVALL", "We are to leave our alliance with %s."},
    {"AWEXCHANGE", "We are to share our maps with %s. They know %d places we do not, and we know %d they do not."},
    {"AWRTRADE", "We are to refuse trade with %s."},
    // The strips.
    {"DIRM", "Royal marriage with %s"},
    {"DILORD", "Overlord of %s"},
    {"DIVASSAL", "Vassal of %s"},
    {"DIMIL", "Allied with "},
    {"DIWAR", "At war beside "},
    {"DIWARALONE", "At war alone"},
    {"DIAGAINST", " against "},
    {"DIAND", " and "},
    {"DIWEPERMCB", "We have cause for war on "},
    {"DIWETEMPCB", "Claim on %s until %s %d"},
    {"DIWEREFTRADE", "We refuse trade with "},
    {"DITHEYREFTRADE", "Refusing us trade: "},
    {"ALL_EXPIRE", "Lasts until %s %d"},
    {"ALL_VASSAL", "Vassal since %s %d"},
};

bool RunDiplomacyArt(Context& ctx) {
  return WriteBackground(ctx) && WriteSidePanel(ctx) && WritePopup(ctx) && WriteStrips(ctx);
}

bool RunDiplomacyTexts(Context& ctx) {
  for (const auto& entry : kDipTexts) ctx.AddText(entry[0], entry[1]);
  return true;
}

// The texts before the province window texts step checks every format;
// the pictures after the window backgrounds of the game screen.
const bool textsRegistered = RegisterStep({"diplomacy window texts", kOrderTables + 58, &RunDiplomacyTexts});
const bool artRegistered = RegisterStep({"diplomacy window art", kOrderGraphics + 84, &RunDiplomacyArt});

}  // namespace
}  // namespace worldgen

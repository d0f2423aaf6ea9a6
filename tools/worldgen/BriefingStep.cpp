// The briefing windows' texts and picture: what each game type asks of the
// player (at the start and on F1), the two endings, the buttons, the
// victory-condition texts of a mission game, the hints, and the hint
// window's check box "gfx\interface\btn_kryssruta_small.bmp" (four frames:
// clear, clear under the mouse, ticked, greyed).
//
// Each joined text carries exactly the one directive its game type fills:
// the standard game's end date ("%s"), the points of a victory game or a
// deathmatch ("%d"), the list of a mission game's competitors ("%s"). The
// texts shared by two game types carry none. A deathmatch's second text is
// empty, so its rules follow its title directly.
#include <string>

#include "Generator.h"
#include "Raster.h"

namespace worldgen {
namespace {

// Bare pointers are enough here because the tables fill them with string literals, which live as
// long as the program. An empty english text is an entry like any other and is still handed to
// AddText.
struct KeyedText {
  const char* key;
  const char* english;
};

// Each game type has a HEADER and texts 1 to 4 for the start, and an INFO_HEADER with INFO_1 to
// INFO_5 for the later view; a place with nothing to say holds an empty text, so its key still
// exists. A new wording must keep the directive of the old one, with its type: %d takes a number
// and %s a text. The deathmatch's opening figure sits in SCENARIO_DEATHMATCH_INFO1, since its own
// texts 2 to 4 are empty. SCENARIOMISS_INFO_4 spells out "per cent", as a bare sign could be read
// as the start of a directive.
const KeyedText kGameTypeTexts[] = {
    {"STANDARDGAME_HEADER", "The grand campaign"},
    {"STANDARDGAME_1", "A STANDARD GAME"},
    {"STANDARDGAME_2", "The last day of the game is %s."},
    {"STANDARDGAME_3", "Most victory points wins"},
    {"STANDARDGAME_4", "Points come from wealth, peace, battles won, diplomacy, buildings, discoveries and missions."},
    {"VICTORYGAME_HEADER", "The race for supremacy"},
    {"VICTORYGAME_1", "A VICTORY GAME"},
    {"VICTORYGAME_2", "The first country to gather %d victory points wins the game."},
    {"VICTORYGAME_3", "First past the mark"},
    {"VICTORYGAME_4", "Every point counts: wealth, peace, victories, diplomacy, buildings, discoveries and missions."},
    {"DEATHMATCH_HEADER", "The struggle for land"},
    {"DEATHMATCH_1", "A DEATHMATCH"},
    {"DEATHMATCH_2", ""},
    {"DEATHMATCH_3", ""},
    {"DEATHMATCH_4", ""},
    {"SCENARIOMISS_HEADER", "The scenario's missions"},
    {"SCENARIOMISS_1", "A MISSION GAME"},
    {"SCENARIOMISS_2", "Every competing country has a mission of its own."},
    {"SCENARIOMISS_3", "The first to fulfil its mission wins"},
    {"SCENARIOMISS_4", "Press F1 at any time to see how far each has come."},
    {"SCENARIOMISS_5", "The competitors:\n%s"},
    {"SCENARIO_STANDSUP_INFO1", "Keep your treasury out of debt, your stability high and your provinces loyal."},
    {"SCENARIO_STANDSUP_MISSION", "Missions from your court earn victory points when fulfilled in time."},
    {"SCENARIO_STANDSUP_BASEVP", "Your country's standing earns victory points every year."},
    {"SCENARIO_F1INFO", "Press F1 to see the objectives and the leading countries."},
    {"SCENARIO_DEATHMATCH_INFO1", "The first country to hold %d provinces wins."},
    {"SCENARIO_DEATHMATCH_INFO2", "A country that loses all its provinces is out of the game."},
    {"STANDARDGAME_INFO_HEADER", "Objectives"},
    {"STANDARDGAME_INFO_1", "A STANDARD GAME"},
    {"STANDARDGAME_INFO_2", "The last day of the game is %s."},
    {"STANDARDGAME_INFO_3", "The leading countries"},
    {"STANDARDGAME_INFO_4", "The country with the most victory points then wins."},
    {"STANDARDGAME_INFO_5", ""},
    {"VICTORYGAME_INFO_HEADER", "Objectives"},
    {"VICTORYGAME_INFO_1", "A VICTORY GAME"},
    {"VICTORYGAME_INFO_2", "The first to %d victory points wins."},
    {"VICTORYGAME_INFO_3", "The leading countries"},
    {"VICTORYGAME_INFO_4", ""},
    {"VICTORYGAME_INFO_5", ""},
    {"DEATHMATCH_INFO_HEADER", "Objectives"},
    {"DEATHMATCH_INFO_1", "A DEATHMATCH"},
    {"DEATHMATCH_INFO_2", "The first to hold %d provinces wins."},
    {"DEATHMATCH_INFO_3", "The competitors"},
    {"DEATHMATCH_INFO_4", "Provinces held by each, shown beside its shield."},
    {"DEATHMATCH_INFO_5", ""},
    {"SCENARIOMISS_INFO_HEADER", "Objectives"},
    {"SCENARIOMISS_INFO_1", "A MISSION GAME"},
    {"SCENARIOMISS_INFO_2", "The first country to fulfil its mission wins."},
    {"SCENARIOMISS_INFO_3", "The competitors"},
    {"SCENARIOMISS_INFO_4", "Progress towards each mission, in per cent."},
    {"SCENARIOMISS_INFO_5", "Click a shield to read that country's mission."},
};

// The two endings mirror each other key by key, so a text added to one needs its partner in the
// other. Their %t is not a complete printf directive, where t only modifies the length of a
// number; it has to be replaced by other means, and these two texts must not be used as printf
// formats as they stand.
const KeyedText kEndTexts[] = {
    {"END_GOOD_HEADER", "The game is decided"},
    {"END_GOOD_1", "VICTORY"},
    {"END_GOOD_2", "%t, the chroniclers will remember your reign as the age of your country's greatness."},
    {"END_BAD_HEADER", "The game is decided"},
    {"END_BAD_1", "DEFEAT"},
    {"END_BAD_2", "%t, another crown has prevailed. Your country bows to the victor."},
    {"END_BUTTON", "Continue"},
    {"RESUME_BUTTON", "Resume"},
    {"MISS_INFO", "Mission"},
};

// The entries come in pairs, YOUR for the player's own mission and OTHER for a rival's, and both
// of a pair carry the same directives in the same order. Most take a single list or nothing, but
// the COLONIZE pair takes two texts, one before the colon and then the provinces; swapping them in
// a new wording would swap what is shown. The "five" of the MONOPOLY pair is plain wording, not
// filled in, so it has to be edited by hand if the number changes.
const KeyedText kConditionTexts[] = {
    {"CONQUER_YOUR", "Conquer and own these provinces: %s."},
    {"CONQUER_OTHER", "They must conquer and own these provinces: %s."},
    {"HOLD_YOUR", "Hold these provinces: %s."},
    {"HOLD_OTHER", "They must hold these provinces: %s."},
    {"COLONIZE_YOUR", "%s: build colonies in these provinces: %s."},
    {"COLONIZE_OTHER", "%s: they must build colonies in these provinces: %s."},
    {"DEFEAT_YOUR", "Defeat these countries: %s."},
    {"DEFEAT_OTHER", "They must defeat these countries: %s."},
    {"MONOPOLY_YOUR", "Hold the monopoly in five centres of trade."},
    {"MONOPOLY_OTHER", "They must hold the monopoly in five centres of trade."},
    {"COLOEMPIRE_YOUR", "Build a colonial empire of large colonies."},
    {"COLOEMPIRE_OTHER", "They must build a colonial empire of large colonies."},
    {"TRADEEMPIRE_YOUR", "Build a trading empire of trading posts."},
    {"TRADEEMPIRE_OTHER", "They must build a trading empire of trading posts."},
    {"CATHOLIC_YOUR", "Keep the Catholic faith in Christendom."},
    {"CATHOLIC_OTHER", "They must keep the Catholic faith in Christendom."},
    {"CONTROLL_YOUR", "Control these provinces, or see them free of any other crown: %s."},
    {"CONTROLL_OTHER", "They must control these provinces, or see them free of any other crown: %s."},
};

// Advice on the game's own rules, one per hint.
const char* const kHints[] = {
    "Stability above zero lowers the revolt risk in every province: a fall in stability is felt everywhere at once.",
    "A loan from the bank keeps the treasury above zero, but its interest is paid every month until it falls due.",
    "As inflation rises, armies, fleets, buildings and colonists all cost more: watch it in the treasury.",
    "Send colonists to provinces next to your own lands or ports: a colony grows each year until it becomes a city.",
    "A merchant placed in a centre of trade earns a share of its value every month: more merchants of yours there "
    "mean a larger share.",
    "An army larger than a province can feed loses men to attrition every month. Split large armies in poor or "
    "wintry lands.",
    "A fortress must be besieged before the province falls: artillery shortens a siege.",
    "Winter closes the northern seas and starves armies in the field: plan campaigns for the summer months.",
    "A military alliance brings allies into your wars: choose allies whose enemies you can afford.",
    "Making peace with war score on your side lets you demand provinces, money or vassalage.",
    "Tolerance towards a faith lowers the revolt risk of its provinces, at the cost of unity with your state "
    "religion.",
    "Research follows your budget: set the sliders for land, naval, infrastructure and trade technology to your "
    "aims.",
    "Manpower comes back slowly. A lost battle can cost years of recruits.",
    "Leaders make armies and fleets fight better: a leader's fire, shock and manoeuvre add to every battle.",
    "Explorers and conquistadors find new lands for your colonists: unexplored provinces cannot be colonised.",
    "A province that shares your culture and religion pays its taxes fully and seldom rebels.",
    "Missions from your court give victory points when fulfilled before their date.",
    "Press F1 during the game to see your objectives and the leading countries.",
    "Ctrl and + speed the game up, Ctrl and - slow it down: the pause button stops time at any moment.",
    "The year report book holds the graphs and tables of the past years: income, armies, trade and your rulers.",
    "Each message type can be shown in the log, as a box, or as a box that pauses the game: right-click a message "
    "to choose.",
    "Peace earns victory points of its own, year after year.",
    "Trading posts extend your merchants' reach where colonies would not take root.",
    "Diplomats carry every treaty: keep some in hand for peace offers, alliances and marriages.",
};

// These keys share the prefix HINT_ with the numbered hints that Run adds, but go on with a word
// where those have a number, so the two sets cannot collide. HINT_HEADER takes one whole number.
const KeyedText kHintTexts[] = {
    {"HINT_HEADER", "Hint %d"},        {"HINT_SHOWHINTS", "Show hints as a game starts"},
    {"HINT_BTN_CLOSE", "Close"},       {"HINT_BTN_NEXT", "Next"},
    {"HINT_BTN_PREVIOUS", "Previous"},
};

// A small tick box, 14 pixels square, on the parchment of the windows.
bool WriteCheckBox(Context& ctx) {
  // The key colour only fills the fresh canvas: the four frames cover all of it, so no transparent
  // pixel is left in the finished picture.
  const Rgb key{0, 255, 0}, paper{235, 222, 190}, ink{60, 40, 20}, light{250, 240, 215}, grey{150, 146, 138};
  constexpr int kSide = 14;
  RgbCanvas c(4 * kSide, kSide, key);
  for (int f = 0; f < 4; ++f) {
    const int x0 = f * kSide;
    // Frames 0 and 2 share the paper colour, so ticking the box changes nothing but the tick. The
    // fill must come before the border, which lies on the same square and would be lost under it.
    c.FillRect(x0, 0, x0 + kSide, kSide, f == 1 ? light : f == 3 ? grey : paper);
    c.FrameRect(x0, 0, x0 + kSide, kSide, ink);
    if (f == 2) {
      // The two strokes meet at (6, 11) within the frame, which closes the corner of the tick. In
      // the strip, where frame 2 starts at x = 28, they run from (31, 7) to (34, 11) and on to
      // (39, 3).
      c.Line(x0 + 3, 7, x0 + 6, 11, 2, ink);
      c.Line(x0 + 6, 11, x0 + 11, 3, 2, ink);
    }
  }
  return WriteBmp24(ctx.Out("gfx\\interface\\btn_kryssruta_small.bmp"), c);
}

// The texts go in first, so they are added even when the picture cannot be written. Nothing here
// checks for a key used twice, so a new one has to be compared with all four tables and the hint
// numbers.
bool Run(Context& ctx) {
  for (const KeyedText& t : kGameTypeTexts) ctx.AddText(t.key, t.english);
  for (const KeyedText& t : kEndTexts) ctx.AddText(t.key, t.english);
  for (const KeyedText& t : kConditionTexts) ctx.AddText(t.key, t.english);
  for (const KeyedText& t : kHintTexts) ctx.AddText(t.key, t.english);
  // A hint's key comes from its place in kHints: the first becomes HINT_1 and the last of the 24
  // HINT_24. Putting one in the middle renumbers those after it. Long hints are split into
  // neighbouring literals that the language joins, so a comma forgotten between two hints would
  // merge them without an error and shift the rest down by one.
  int number = 1;
  for (const char* hint : kHints) ctx.AddText("HINT_" + std::to_string(number++), hint);
  // The check box is the only thing that can make this step fail, as the calls to AddText yield no
  // result that is looked at.
  return WriteCheckBox(ctx);
}

// The registration is a side effect of initialising this constant. Run is passed by address and
// called later with the context, so no text or picture is made at this point.
const bool registered = RegisterStep({"briefing texts", kOrderGraphics + 76, &Run});

}  // namespace
}  // namespace worldgen

// Text keys of the centre-of-trade window, the merchant placement window and
// the colonist window: captions, buttons, the switch for sending merchants
// by themselves, the reasons a merchant, colonist or trader cannot go, the
// ladder's and the columns' tooltips. A text used as a format carries
// exactly the conversions of the window's call ("windows/WindowTextFormats.h",
// checked by the province window texts' step, which runs after this one).
// '$' is the coin glyph of the fonts; "\%" shows a percent sign.
#include "Generator.h"

namespace worldgen {
namespace {

const char* const kTexts[][2] = {
    // The centre of trade.
    {"HEAD_COT", "Centre of trade"},
    {"COTIWBACK", "Back"},
    {"COTIWSEND", "Send merchant"},
    {"COT_AUTO", "Automatic merchants"},
    {"COTIWSENDOK_I", "Send a merchant to %s for %d ducats."},
    {"COTIWSENDOK_D",
     "A merchant who settles here takes a share of the centre's trade. The more merchants we keep here, the larger our "
     "share: five keep a monopoly within reach."},
    {"COTIWSENDERR1_I", "We have no merchant to send."},
    {"COTIWSENDERR1_D", "Merchants come with the years: trade technology and a trade-minded court bring more of them."},
    {"COTIWSENDERR2_I", "%s refuses to trade with us."},
    {"COTIWSENDERR2_D", "While the owner of the centre refuses our trade, none of our merchants may settle there."},
    {"COTIWSENDERR3_I", "A merchant would cost %d ducats: the treasury cannot pay."},
    {"COTIWSENDERR4_I", "Our traders know too little of distant markets to send merchants."},
    {"COTIWSENDERR5_I", "Only a better trade technology lets more than four of our merchants stay here."},
    {"COTIWSENDERR6_I", "A monopoly needs a busier market: too few merchants trade here."},
    {"COTIWSENDERR7_I", "Too many of our merchants are already on their way here."},
    {"COTIWSENDERR8_I", "We do not know the way to %s."},
    {"COTIWROLLOVER", "Merchants at level %d."},
    {"COTIWROLLOVER2", "A monopoly: one country holds this centre's trade."},
    {"COTIWMONOPOLYD", "This country holds the monopoly of the centre."},
    {"COTIWSHIELD_D", "%s: merchants at level %d, %d ducats a year."},
    {"COTIW_REFUSED", "\n%s refuses to trade with them."},
    {"COTIWCENTER_I", "The centre of trade of %s, held by %s."},
    {"COTIWCENTER_D", "%s trades here with the provinces around it. %s, who owns the market, may close it to a rival."},
    {"COTIWNUMBERS_I", "Goods worth %d ducats a year pass here, and our merchants earn %.1f of them."},
    {"COTIWNUMBERS_D", "The centre is worth %d ducats a year, and %d\\%% of it is ours."},
    {"COTIWINC_I", "Our merchants earn %d ducats a year in %s."},
    {"COTIWINC_D", "Our share follows our merchants' level against the others'."},
    {"COTIW_DRO",
     "The centre is worth %d ducats a year.\nLevel: %d.\n%s trades with an efficiency of %d\\%%.\n%s earns %.1f "
     "ducats a year here.\nThe shield shows the merchants of %s."},
    // The colonist window.
    {"HEAD_COLP", "Colonisation"},
    {"COWBACK", "Back"},
    {"COWSENDOL", "Colonist"},
    {"COWSENDTRA", "Trader"},
    {"CWSENDC", "Send a colonist or a trader to"},
    {"CWMAXTAX", "Base tax: %d"},
    {"CWCITY", "A town of %d people"},
    {"CWTP", "A trading post of level %d"},
    {"CWNATIVEVILL", "A native village"},
    {"CWNOSET", "No settlement"},
    {"CWTIME", "Months"},
    {"CWCHANCE", "Chance"},
    {"CWCOST", "Cost"},
    {"CWTRADER", "Post"},
    {"CWCOLONIST", "Colony"},
    {"CWNATIVE", "Natives"},
    {"CWNATIVESTR", "Strength"},
    {"CWNATIVETOL", "Temper"},
    {"CWPRO", "Worth"},
    {"CWVLOW", "very low"},
    {"CWLOW", "low"},
    {"CWMEDIUM", "fair"},
    {"CWHIGH", "high"},
    {"CWVHIGH", "very high"},
    {"CCWCOLONISTS", "We have no colonist to send."},
    {"CCWCOLONISTSMONEY", "The treasury cannot pay for the colonists."},
    {"CCWCOASTAL", "Colonists reach only coasts and the land beside our own provinces."},
    {"CCWEMPTY", "Found a colony in %s."},
    {"CCWEMPTY2", "A colony grows with every colonist who follows, and becomes a town at 700 people."},
    {"CCWTP", "Colonists settle beside our trading post and make it a colony."},
    {"CCWEXPAND", "More settlers for the colony of %s."},
    {"CCWEXPAND2", "Each colonist adds to the colony's people, if the settlers survive the journey."},
    {"CCWTPLEVEL", "Only a better trade technology lets us found trading posts."},
    {"CCWCITY", "A trading post cannot be founded where a town stands."},
    {"CCWTPMAXXX", "The trading post cannot grow any further."},
    {"CCWTPMONEY", "The treasury cannot pay for the traders."},
    {"CCWEMPTYTP", "Found a trading post in %s."},
    {"CCWEMPTYTP2", "A trading post trades with the natives and pays without settling the land."},
    {"CCWEXPANDTP", "Strengthen the trading post of %s."},
    {"CCWEXPANDTP2", "Each trader raises the post's level, up to six."},
    {"CCWROLLGOOD", "Base price %d ducats. Supply %d\\%c, demand %d\\%c: it sells for %.2f ducats now."},
    {"CCWNATIVEROLLER", "The natives' strength and temper decide how often they attack settlers."},
};

bool Run(Context& ctx) {
  for (const auto& entry : kTexts) ctx.AddText(entry[0], entry[1]);
  return true;
}

const bool registered = RegisterStep({"trade window texts", kOrderTables + 57, &Run});

}  // namespace
}  // namespace worldgen

// Text keys of the economy windows: the treasury's rows, tooltips and
// buttons, the budget statement, the land and naval technology windows, the
// loan offer and the trade good window. A text used as a format carries
// exactly the conversions of the window's call ("windows/WindowTextFormats.h",
// checked by the province window texts' step, which runs after this one).
#include "Generator.h"

namespace worldgen {
namespace {

const char* const kTexts[][2] = {
    // Captions.
    {"HEAD_BUD", "Treasury"},
    {"HEAD_FIN", "Finances"},
    {"HEAD_LOA", "Offer a loan"},
    {"HEAD_RES", "Trade goods"},
    // The treasury window.
    {"TWLANDTECH", "Land technology"},
    {"TWNAVALTECH", "Naval technology"},
    {"TWSTABILITY", "Stability"},
    {"TWTRADE", "Trade"},
    {"TWPRODUCTION", "Production"},
    {"TWTREASURY", "Treasury"},
    {"TWBUDGET", "from this month's budget"},
    {"TWR_5LOANS", "The bankers will lend no more: five of their loans are still unpaid."},
    {"TWR_TAKELOAN", "Borrow %d ducats from the bankers, to be repaid with interest within five years."},
    {"TWR_WT", "Raise exceptional war taxes: a year's tax at once, paid for in stability."},
    {"TWR_WARTAX1", "War taxes are being raised already."},
    {"TWR_WARTAX2", "War taxes may only be raised while at war."},
    {"TWR_END_I", "The last level has been reached."},
    {"TWR_END_D", "Nothing more can be gained here: the budget's share goes to the treasury."},
    {"TWRCASH", "What is not invested goes to the treasury."},
    {"TWRINFLATION", "Money put into the treasury feeds inflation, which raises every price."},
    {"TWRLANDBAD", "At this rate the army will never reach %s."},
    {"TWRLANDOK", "The army reaches %s in %s %d."},
    {"TWRNAVALBAD", "At this rate the navy will never reach %s."},
    {"TWRNAVALOK", "The navy reaches %s in %s %d."},
    {"TWRSTABBAD", "Stability will not rise%sat this rate."},
    {"TWRSTABOK", "Stability rises%sin %s %d."},
    {"TWRTRADEBAD", "At this rate trade will never reach %s."},
    {"TWRTRADEOK", "Trade reaches %s in %s %d."},
    {"TWRINFRABAD", "At this rate production will never reach %s."},
    {"TWRINFRAOK", "Production reaches %s in %s %d."},
    {"LTLEVEL_LTIW", "Land technology improves the fighting strength of the regiments and opens new kinds of troops."},
    {"NTLEVEL_NTIW", "Naval technology improves the ships of the fleet and lets them sail into unknown seas."},
    {"STABLEVEL_STABIW", "Stability raises the taxes and keeps the provinces from revolt."},
    {"TRADELEVEL_TRADEIW", "Trade technology raises the efficiency of the merchants in the centres of trade."},
    {"INFLEVEL_INFIW", "Infrastructure raises the efficiency of production and allows new buildings."},
    // The budget window.
    {"IWBINCOME", "Income"},
    {"IWBTAXATION", "Taxation"},
    {"IWBPRODUCTION", "Production"},
    {"IWBTRADE", "Trade"},
    {"IWBGOLD", "Gold"},
    {"IWBTOTAL", "Total"},
    {"IWBFEXPENSE", "Fixed expenses"},
    {"IWBMAINTEN", "Maintenance"},
    {"IWBINTEREST", "Interest"},
    {"IWBBEXP", "Investments"},
    {"IWBLTECH", "Land technology"},
    {"IWBNTECH", "Naval technology"},
    {"IWBSTB", "Stability"},
    {"IWBPE", "Production"},
    {"IWBTE", "Trade"},
    {"IWBMONTHLY", "Monthly balance"},
    {"IWBINFLATION", "Inflation"},
    // The land and naval technology windows.
    {"MILLAND", "Land technology"},
    {"MILLANDMA", "The army"},
    {"MILNAVAL", "Naval technology"},
    {"MILNAVALMA", "The navy"},
    {"MILWRESEARCH", "Research"},
    {"MILWSHOCK", "Shock"},
    {"MILWMORALE", "Morale"},
    {"MILWFIRE", "Fire"},
    {"MILMAIN", "Maintenance level"},
    {"MILCOST", "Monthly cost"},
    {"MILTOTALS", "Forces"},
    {"MILWCLOSE", "Close"},
    // The loan offer window.
    {"LWTITLE", "A loan to"},
    {"LWAMOUNT", "Amount"},
    {"LWRATE", "Interest"},
    {"LWLENGTH", "Length"},
    {"LWMONTHS", "months"},
    // The trade good window.
    {"RWBASIC", "Basic price"},
    {"RWSUPPLY", "Supply"},
    {"RWDEMAND", "Demand"},
    {"RWCURRENT", "Current price"},
    {"RWPROD", "Production"},
    {"RWOURP", "Our production"},
    {"RWPE", "Production efficiency"},
    {"RWPINC", "Production income"},
    {"RWLEADING", "Leading producer"},
    {"RWTRADE", "Trade"},
    {"RWOURT", "Our trade"},
    {"RWTE", "Trade efficiency"},
    {"RWTINC", "Trade income"},
    {"RW_NA", "n/a"},
    {"RWNONE", "None"},
    {"RWUNITS", "%d units"},
    {"RWBACK", "Back"},
    {"RW_I_GOLD", "Gold has no market: the mines pay their owner directly."},
    {"RW_D_GOLD", "Each month the gold of the mines goes straight into the treasury, and feeds inflation."},
    {"RW_I_BASICPRICE", "The basic price of %s is %s."},
    {"RW_I_PRICE_L", "low"},
    {"RW_I_PRICE_M", "moderate"},
    {"RW_I_PRICE_H", "high"},
    {"RW_I_PRICE_VH", "very high"},
    {"RW_I_SUPPLY", "How much %s the world's provinces bring to the market."},
    {"RW_D_SUPPLY", "%d provinces produce %s."},
    {"RW_I_MAIN", "The current price follows the basic price, the supply and the demand."},
    {"RW_I_PROD", "What our provinces produce of %s."},
    {"RW_D_PROD", "Every province produces one good, and its output grows with its people."},
    {"RW_I_INFRA", "Our production efficiency is %d per cent."},
    {"RW_D_INFRA", "Production efficiency rises with infrastructure and with investment in production."},
    {"RW_I_OURPI", "What our production of %s earns each month."},
    {"RW_D_OURPI", "The income of production is taxed in the provinces that produce the good."},
    {"RW_I_LEADER", "The country that produces most %s."},
    {"RW_D_LEADER", "The leading producer of a good gains victory points each month."},
    {"RW_I_OTRADE", "What our merchants trade of this good in the centres of trade."},
    {"RW_D_OTRADE", "Merchants placed in centres of trade carry a share of every good traded there."},
    {"RW_I_TRADE", "Our trade efficiency is %d per cent."},
    {"RW_D_TRADE", "Trade efficiency rises with trade technology and with investment in trade."},
    {"RW_I_OURTI", "What our trade in %s earns each month."},
    {"RW_D_OURTI", "The income of trade comes from the merchants in the centres of trade."},
};

bool Run(Context& ctx) {
  for (const auto& entry : kTexts) ctx.AddText(entry[0], entry[1]);
  return true;
}

const bool registered = RegisterStep({"economy window texts", kOrderTables + 59, &Run});

}  // namespace
}  // namespace worldgen

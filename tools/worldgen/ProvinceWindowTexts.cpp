// Text keys of the province windows: the townscape's empty box, the building
// buttons' tooltips (instant, with the reason a building cannot start, and
// delayed), the manufactory panel, the foreign province window's labels,
// levels and tooltips, the sea zone's captions and the purchase windows.
// A text used as a format carries exactly the conversions of the window's
// call ("windows/WindowTextFormats.h"); the step fails when one does not.
#include <string>
#include <string_view>

#include "Generator.h"
#include "windows/WindowTextFormats.h"

namespace worldgen {
namespace {

// Each row is a key and the text stored under it. Run hands all rows to the context and then
// checks the texts that the windows use as formats, comparing the letters Conversions finds in
// them with those listed in kWindowTextFormats. The wording can be changed freely, but a listed
// text must keep the number, kind and order of its conversions. PIWNATIVE, for example, reads as
// "dsd": a number, a word, a number. A new format text also needs its entry in that list, since
// the check looks at nothing else.
const char* const kTexts[][2] = {
    // Captions.
    {"HEAD_CITY", "City"},
    {"HEAD_COL", "Colony"},
    {"HEAD_TP", "Trading post"},
    {"HEAD_ARC", "Raise an army"},
    {"HEAD_NAC", "Build a fleet"},
    {"BACK", "Back"},
    // The empty province.
    {"PIWEMPTYT", "Unsettled land"},
    {"PIWEMPTY1", "No town stands here yet."},
    {"PIWEMPTY2", "Send colonists or traders"},
    {"PIWEMPTY3", "to settle this province."},
    // The fortress.
    {"PIWEXPANDFORT_NONE", "Build a fortress to guard this city."},
    {"PIWEXPANDFORT", "Strengthen the fortress beyond level %d."},
    {"PIWEXPANDFORTERR1", "The fortress is already being strengthened."},
    {"PIWEXPANDFORTERR2", "The works would cost %d ducats: the treasury cannot pay."},
    {"PIWEXPANDFORTERR3", "Our engineers know no fortress stronger than level %d."},
    {"PIWEXPANDFORTERR4", "The fortress cannot be strengthened now."},
    {"PIWEXPANDFORTERR5", "A colony is too small for a fortress."},
    {"PIWEXPANDFORTERR6", "Other works are under way in this province."},
    {"PIWEXPANDFORTERR7", "The fortress is as strong as any in the world."},
    {"PIWEXPANDFORT_DRO", "A stronger fortress holds out longer against a siege and feeds more men."},
    // The manufactory.
    {"PIWFACILITY_LUXURYGOODS", "A manufactory of fine goods stands here."},
    {"PIWFACILITY_WEAPONS", "A weapons manufactory stands here."},
    {"PIWFACILITY_NAVALEQUIPMENTS", "A naval stores manufactory stands here."},
    {"PIWFACILITY_REFINERY", "A refinery stands here."},
    {"PIWFACILITY_MANUFACTUREDGOODS", "A manufactory of common goods stands here."},
    {"PIWBUILDMANUFACTORYERR2", "Found a manufactory in this city."},
    {"PIWBUILDMANUFACTORYERR3", "A manufactory is being founded here."},
    {"PIWBUILDMANU_DELAYED", "A manufactory adds to the income of the whole country."},
    {"MANARTS1", "Fine goods"},
    {"MANARTS2", "Silks and glass"},
    {"MANWEAP1", "Weapons"},
    {"MANWEAP2", "Muskets, cannon"},
    {"MANNAV1", "Naval stores"},
    {"MANNAV2", "Rope and sails"},
    {"MANREF1", "Refinery"},
    {"MANREF2", "Sugar, spirits"},
    {"MANGOOD1", "Common goods"},
    {"MANGOOD2", "Cloth and tools"},
    {"MANROLLARTS", "Fine goods yield %d a year. Free manufactories: %d. Cost: %d ducats."},
    {"MANROLLWEAP", "Weapons yield %d a year. Free manufactories: %d. Cost: %d ducats."},
    {"MANROLLNAVAL", "Naval stores yield %d a year. Free manufactories: %d. Cost: %d ducats."},
    {"MANROLLREF", "A refinery yields %d a year. Free manufactories: %d. Cost: %d ducats."},
    {"MANROLLGOOD", "Common goods yield %d a year. Free manufactories: %d. Cost: %d ducats."},
    {"MANROLLARTS_COST", "Found a manufactory of fine goods for %d ducats."},
    {"MANROLLWEAP_COST", "Found a weapons manufactory for %d ducats."},
    {"MANROLLNAVAL_COST", "Found a naval stores manufactory for %d ducats."},
    {"MANROLLREF_COST", "Found a refinery for %d ducats."},
    {"MANROLLGOOD_COST", "Found a manufactory of common goods for %d ducats."},
    {"MANROLLARTS_ERR", "Fine goods cannot be made here now (%d ducats)."},
    {"MANROLLWEAP_ERR", "Weapons cannot be made here now (%d ducats)."},
    {"MANROLLNAVAL_ERR", "Naval stores cannot be made here now (%d ducats)."},
    {"MANROLLREF_ERR", "No refinery can be founded here now (%d ducats)."},
    {"MANROLLGOOD_ERR", "Common goods cannot be made here now (%d ducats)."},
    // Troops and ships.
    {"PIWBUILDTROOPS", "Raise troops in this province: click to choose the regiments."},
    {"PIWBUILDTROOPS_COL", "A colony raises no troops."},
    {"PIWBUILDTROOPS_NOTAX", "This province is too poor to raise troops."},
    {"PIWBUILDSHIPS", "Build ships in this port: click to choose the ships."},
    {"PIWBUILDSHIPS_COL", "A colony builds no ships."},
    {"PIWBUILDSHIPS_NOTAX", "This province is too poor to build ships."},
    {"PIWPROVINFO", "The province in figures."},
    // The city buildings.
    {"PIWBAILIFF_I0", "A bailiff collects the taxes here."},
    {"PIWBAILIFF_I1", "A bailiff cannot be appointed here now."},
    {"PIWBAILIFF_I2", "Appoint a bailiff for %d ducats."},
    {"PIWBAILIFF_I3", "A bailiff would cost %d ducats: the treasury cannot pay."},
    {"PIWBAILIFF_D0", "The bailiff raises the province's taxes."},
    {"PIWBAILIFF_D1", "A bailiff needs better administration and a quiet province."},
    {"PIWBAILIFF_D2", "A bailiff raises the province's taxes."},
    {"PIWCITYRIGHTS_I0", "This city holds its charter."},
    {"PIWCITYRIGHTS_I1", "City rights cannot be granted now."},
    {"PIWCITYRIGHTS_I2", "Grant city rights for %d ducats."},
    {"PIWCITYRIGHTS_I3", "City rights would cost %d ducats: the treasury cannot pay."},
    {"PIWCITYRIGHTS_D0", "The charter draws trade and people to the city."},
    {"PIWCITYRIGHTS_D1", "City rights need better administration."},
    {"PIWCITYRIGHTS_D2", "A charter draws trade and people to the city."},
    {"PIWCOURTHOUSE_I0", "A courthouse keeps the peace here."},
    {"PIWCOURTHOUSE_I1", "A courthouse cannot be built now."},
    {"PIWCOURTHOUSE_I2", "Build a courthouse for %d ducats."},
    {"PIWCOURTHOUSE_I3", "A courthouse would cost %d ducats: the treasury cannot pay."},
    {"PIWCOURTHOUSE_I4", "A courthouse needs a bailiff first."},
    {"PIWCOURTHOUSE_D0", "The courthouse lowers the risk of revolt."},
    {"PIWCOURTHOUSE_D1", "A courthouse needs better administration and a bailiff."},
    {"PIWCOURTHOUSE_D2", "A courthouse lowers the risk of revolt."},
    {"PIW_ISIMPROVING", "Other works are under way in this province."},
    // Natives.
    {"PIWNATIVE", "About %d natives live here. They are %s (%d)."},
    {"CWNNONE", "peaceful"},
    {"CWNVLOW", "hardly hostile"},
    {"CWNLOW", "wary"},
    {"CWNMEDIUM", "hostile"},
    {"CWNHIGH", "very hostile"},
    {"CWNVHIGH", "warlike"},
    {"CWNEHIGH", "ferocious"},
    // The purchase windows.
    {"IWPTITLE", "Recruitment"},
    {"IWPAVIA", "Available"},
    {"IWPORD", "Ordered"},
    {"IWPCOST", "Cost a regiment"},
    {"IWPCOSTNAV", "Cost a ship"},
    {"IWPTOTAL", "Total:"},
    {"BUILDBARRACK", "Build barracks"},
    {"BUILDSHIPYARD", "Build a shipyard"},
    {"PURCHASEINF", "Infantry: 1,000 men a regiment."},
    {"PURCHASECAV", "Cavalry: 1,000 horse a regiment."},
    {"PURCHASEART", "Artillery: 10 guns a battery."},
    {"PURCHASEW", "Warships: the strength of a fleet."},
    {"PURCHASEG", "Galleys: fast in coastal waters."},
    {"PURCHASET", "Transports: carry armies over the sea."},
    {"PURCHASEBAR_D", "Barracks double the men a province can raise."},
    {"PURCHASESHIP_D", "A shipyard lets a port build ten times as many ships."},
    {"PURCHASEBAR_I1", "Build barracks for %d ducats."},
    {"PURCHASEBAR_IF1", "%s already has barracks."},
    {"PURCHASEBAR_IF2", "Barracks need a higher land technology."},
    {"PURCHASEBAR_IF3", "Barracks would cost %d ducats: the treasury cannot pay."},
    {"PURCHASEBAR_IF4", "Other works are under way in this province."},
    {"PURCHASEBAR_IF5", "Barracks are built only in national provinces."},
    {"PURCHASESHIP_I1", "Build a shipyard for %d ducats."},
    {"PURCHASESHIP_IF1", "%s already has a shipyard."},
    {"PURCHASESHIP_IF2", "A shipyard needs a higher naval technology."},
    {"PURCHASESHIP_IF3", "A shipyard would cost %d ducats: the treasury cannot pay."},
    {"PURCHASESHIP_IF4", "Other works are under way in this province."},
    {"PURCHASESHIP_IF5", "This province is too poor for a shipyard."},
    // The foreign province window.
    {"HPWPOP", "Population"},
    {"HPWREVOLT", "Revolt risk"},
    {"HPWMANPW", "Manpower"},
    {"HPWMANPW_I", "The men this province can give to armies."},
    {"HPWFORT", "Fortress"},
    {"HPWSUPPLY", "Supply"},
    {"HPWATTRITION", "Attrition"},
    {"HPWCOT", "Centre of trade"},
    {"HPWTAX", "Income"},
    {"HPWTRA", "Trade value"},
    {"HPNONE", "None (%d)"},
    {"HPVLOW", "Very low (%d)"},
    {"HPLOW", "Low (%d)"},
    {"HPMEDIUM", "Medium (%d)"},
    {"HPHIGH", "High (%d)"},
    {"HPVHIGH", "Very high (%d)"},
    {"HPEHIGH", "Extremely high (%d)"},
    {"HPCONI1", "Held by %s."},
    {"HPCONI2", "The country whose troops hold the province."},
    {"HPOWNI1", "Owned by %s."},
    {"HPOWNI2", "The country the province belongs to."},
    {"HPINFOABOUT", "About %s."},
    {"HPTAXINFO", "The income of %s."},
    {"HPCOTINFO", "Show the centre of trade of %s."},
    {"HPREL_IRO", "The people here are %s."},
    {"HPREL_DRO", "A faith unlike the state's raises the risk of revolt."},
    {"HPPOPI1", "The people of the province and their yearly growth."},
    {"HPPOPI2", "Growth: "},
    {"HPFORTI1", "The fortress guarding the province."},
    {"HPFORTI2", "A fortress must be besieged before the province falls."},
    {"HPREVOLT", "The risk that %s rises in revolt."},
    {"HPSUPPLY_IRO", "How many men the province can feed."},
    {"EYRFORT0", "None"},
    {"EYRFORT1", "Palisade"},
    {"EYRFORT2", "Walls"},
    {"EYRFORT3", "Castle"},
    {"EYRFORT4", "Fortress"},
    {"EYRFORT5", "Citadel"},
    {"EYRFORT6", "Star fortress"},
    // The sea zone.
    {"SEA_ICEY", "Ice"},
    {"SEA_STORMY", "Storm"},
    {"SEA_CLEAR", "Calm"},
};

// The conversion letters of a text, as the checked formatter reads them.
std::string Conversions(std::string_view text) {
  // One letter is added for each conversion, in the order of the text, so the result stands for
  // the arguments a call must pass. The text of MANROLLARTS gives "ddd", that of HPCONI1 gives
  // "s", and a text without a percent sign gives an empty string.
  std::string letters;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Ordinary characters are passed over, so only a percent sign can start a conversion.
    if (text[i] != '%') continue;
    // A doubled percent sign prints one sign and takes no argument. Both characters must be
    // skipped: in "100%% done" the second sign would otherwise start a conversion of its own, with
    // the blank read as a flag and the d of "done" as its letter. The test of the length comes
    // first, so a sign at the very end does not read past the text.
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    // From here j moves over flags, width, precision and length marks to the letter that names the
    // type. "%-5.2f" gives "f", and "%ld" gives the same "d" as "%d", so a difference in length is
    // not noticed. A star is not among the skipped characters and would itself be taken as the
    // letter.
    std::size_t j = i + 1;
    while (j < text.size() && std::string_view("-+ #0123456789.hlL").find(text[j]) != std::string_view::npos) ++j;
    // The letter i is stored as d, because both print a signed whole number and the list need not
    // tell them apart. If the text ends before a letter comes, as in "50%", nothing is added. A
    // single sign inside a sentence does count, though: "5% tax" would yield "t", so a percent
    // sign meant as such has to be doubled in a format.
    if (j < text.size()) letters += text[j] == 'i' ? 'd' : text[j];
    // The search goes on behind the letter, since the loop's own step moves i one further. If j
    // has reached the end of the text, the loop stops there.
    i = j;
  }
  return letters;
}

bool Run(Context& ctx) {
  // The texts must be added before the check below, which looks them up in the context and not in
  // the table.
  for (const auto& entry : kTexts) ctx.AddText(entry[0], entry[1]);
  bool ok = true;
  // The loop runs over the list of formats and not over kTexts. A listed key that has no text is
  // therefore found, while a text that is not listed goes unchecked. It does not stop at the first
  // mismatch, but the result says only that there was one and not which key it was.
  for (const qz::WindowTextFormat& format : qz::kWindowTextFormats) {
    // The lookup sees the whole text table of the context, so a listed key may also be one that
    // another step has added before this one.
    const auto text = ctx.text.find(std::string(format.key));
    // The test for a missing key has to stand first, because the second half reads the entry that
    // was found. The letters are compared as a whole string, so a wrong count or a swapped order
    // fails as surely as a wrong type: "%s ... %d" gives "sd" and does not match "ds".
    if (text == ctx.text.end() || Conversions(text->second) != format.conversions) ok = false;
  }
  // A failed check takes nothing back: the texts stay in the context, and the caller learns of the
  // failure only from this value.
  return ok;
}

// As nothing in the file calls Run directly, this constant's initialiser is what hands it to the
// generator. Its place in the order is kOrderTables plus 60. Steps that add texts for the listed
// keys would have to come earlier for the check to see them.
const bool registered = RegisterStep({"province window texts", kOrderTables + 60, &Run});

}  // namespace
}  // namespace worldgen

#include "ProvinceNames.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace worldgen {
namespace {

using Words = std::vector<std::string_view>;

// One invented naming style: a name is a start, an optional middle and an
// ending; the tables are this generator's own.
struct Style {
  Words starts;
  Words middles;  // "" entries make the middle optional
  Words ends;
};

const Style& StyleOf(Culture c) {
  static const std::array<Style, 39> styles = {{
      {{"Ash", "Brad", "Chel", "Dun", "Hart", "Kings", "Mar", "North", "Stan", "Wor", "Ely", "Thorn", "Lang", "Crow"},
       {"", "", "ing", "er"},
       {"ford", "ham", "ton", "bury", "wick", "ley", "field", "mouth", "stead", "borough", "combe"}},
      {{"Bal", "Dun", "Kil", "Glen", "Inver", "Ard", "Lis", "Car", "Strath", "Ben", "Tor"},
       {"", "", "na", "ly"},
       {"more", "ross", "garry", "eagh", "lough", "ach", "dale", "beg", "cairn", "arra"}},
      {{"Sval", "Tor", "Ask", "Hald", "Berg", "Ving", "Lund", "Stav", "Frey", "Ulf", "Kval", "Skar", "Hvit"},
       {"", "", "e", "s"},
       {"vik", "heim", "by", "fjord", "stad", "holm", "sund", "dal", "ness", "berg", "rud"}},
      {{"Kuo", "Jyv", "Ou", "Sa", "Lah", "Haa", "Rova", "Kemi", "Tam", "Ilo", "Vaa", "Kar"},
       {"", "ma", "ri", "la"},
       {"la", "nen", "jarvi", "koski", "niemi", "salo", "vaara", "linna", "ranta"}},
      {{"Vol", "Bel", "Novo", "Kras", "Vys", "Dob", "Zar", "Mir", "Sta", "Tver", "Pol", "Glu", "Rzh", "Ost"},
       {"", "", "o", "go", "ya"},
       {"grad", "sk", "ov", "ino", "ets", "ograd", "itsa", "opol", "any", "ava", "ichi"}},
      {{"Alt", "Brun", "Eis", "Falk", "Grun", "Hohen", "Kalt", "Linden", "Mark", "Rot", "Schwarz", "Stein", "Wald",
        "Weiss", "Dorn"},
       {"", "", "en", "er"},
       {"burg", "berg", "dorf", "feld", "hausen", "heim", "stadt", "au", "bach", "furt", "stein", "wang"}},
      {{"Zee", "Hol", "Over", "Gel", "Bre", "Dor", "Vlie", "Wes", "Ooster", "Lie", "Mar"},
       {"", "", "en", "er"},
       {"dam", "drecht", "hoven", "wijk", "land", "sluis", "gen", "rode", "loo"}},
      {{"Beau", "Mont", "Roche", "Ville", "Chateau", "Mar", "Bel", "Fontaine", "Ver", "Clair", "Sauve", "Pont"},
       {"", "", "e", "a"},
       {"mont", "ville", "court", "lieu", "fort", "val", "lac", "bourg", "ais", "onne", "ac", "ieux"}},
      {{"Val", "Villa", "Torre", "Sant", "Alca", "Mon", "Cas", "Bar", "Med", "Alba", "Sierra", "Ponte", "Ourem"},
       {"", "", "e", "a"},
       {"dolid", "franca", "cerro", "ejo", "ena", "illa", "oza", "ada", "ares", "eira", "ilha"}},
      {{"Monte", "Castel", "Ro", "Vi", "Fi", "Sa", "Ter", "Pa", "Bel", "Luc", "Ve", "Ser", "Chia"},
       {"", "", "ra", "le", "ga"},
       {"ano", "ello", "ona", "ia", "ino", "ezza", "ento", "esi", "etta", "ara"}},
      {{"Sze", "Ka", "Gyo", "Ba", "Pe", "De", "Mis", "Eger", "To", "Vesz"},
       {"", "ke", "ge", "le"},
       {"var", "falva", "hely", "szeg", "halma", "rad", "vasar"}},
      {{"Ni", "Pla", "Sko", "The", "Ka", "Ve", "Dra", "Lar", "Mo", "Pe", "Kor"},
       {"", "", "o", "ri", "la"},
       {"polis", "nia", "ova", "issa", "ikon", "atos", "evo", "grad", "ene"}},
      {{"Kara", "Ak", "Bay", "Kizil", "Er", "Kon", "Sar", "Tash", "Yesil", "Bal", "Ulu", "Kum"},
       {"", "", "ka", "ir", "su"},
       {"kent", "su", "dag", "hisar", "ova", "bel", "tepe", "lu", "kale", "yurt"}},
      {{"Tbi", "Ga", "Kut", "Mts", "Ar", "Shu", "Der", "Ze", "Kho", "Ani"},
       {"", "", "ra", "na"},
       {"eti", "ani", "asi", "bent", "khi", "uri", "avi"}},
      {{"Qas", "Bani", "Ras", "Wadi", "Dar", "Jab", "Tal", "Ain", "Bir", "Suq", "Nah", "Zah"},
       {"", "", "ra", "ma", "ha"},
       {"ba", "rah", "id", "un", "ar", "ira", "an", "ana", "at", "im", "ayn"}},
      {{"Shah", "Kar", "Isfa", "Nis", "Mar", "Tab", "Zan", "Kir", "Ghaz", "Fir", "Dar"},
       {"", "", "a", "i", "e"},
       {"abad", "stan", "shahr", "an", "dar", "gan", "van", "kuh", "rud"}},
      {{"Chan", "Raj", "Ma", "Kan", "Sur", "Bha", "Ja", "Vi", "Ha", "Na", "Go", "Pa", "Ko", "Ud"},
       {"", "ra", "da", "ka", "la"},
       {"pur", "abad", "garh", "nagar", "pet", "ur", "ganj", "kot", "wara", "pattinam"}},
      {{"Gyal", "Lha", "Shi", "Nag", "Tsa", "Dro", "Rin", "Sam"},
       {"", "", "pa", "me"},
       {"tse", "ka", "gang", "chu", "ri", "ling", "dzong"}},
      {{"Ping", "Tai", "Shan", "Lin", "An", "Wu", "Jin", "Yang", "He", "Fu", "Chang", "Kai", "Nan", "Bei", "Xi", "Qing"},
       {""},
       {"zhou", "yang", "an", "ning", "cheng", "ling", "shan", "du", "kou", "yuan", "tai"}},
      {{"Han", "Dae", "Gwang", "Cheon", "Pyeong", "Jin", "Mok", "Sun", "Gang"},
       {""},
       {"ju", "san", "won", "cheon", "do", "yang", "pyeong", "nam"}},
      {{"Ta", "Ka", "Mi", "Na", "Shi", "Yo", "Ha", "O", "Ku", "Sa", "To", "Fu"},
       {"", "ma", "ka", "ga", "no", "ri"},
       {"saki", "hara", "moto", "yama", "shima", "kawa", "oka", "zawa", "ta", "mura"}},
      {{"Chiang", "Nakh", "Phra", "Lam", "Sukh", "Ban", "Kho", "Thanh", "Binh", "Phan", "Muang"},
       {"", "", "o", "a"},
       {"buri", "thai", "phon", "nam", "hoa", "dinh", "rai", "pang", "thong"}},
      {{"Ban", "Ma", "Ta", "Pa", "Su", "Ke", "Bu", "Se", "Ja", "Lom", "Ti", "Ra"},
       {"", "la", "ra", "ma", "na"},
       {"jar", "ang", "ura", "ok", "bang", "kara", "ti", "lang", "wa", "pura"}},
      {{"Ya", "Chu", "Tun", "Ir", "Ol", "Ud", "Ke", "Ne", "Bu", "Sy", "Ev"},
       {"", "ga", "ry", "ul", "an"},
       {"kutsk", "insk", "yakh", "gan", "ur", "chan", "ta", "kan", "tui", "dyr"}},
      {{"Ki", "Ma", "Lu", "Mbu", "Nya", "Zi", "Ka", "Tu", "Bu", "Ngo", "Ru", "Sho"},
       {"", "la", "ku", "nga", "mbe"},
       {"mba", "ndi", "lu", "nde", "wa", "zi", "ga", "ngo", "sa", "bwe"}},
      {{"Ko", "Ba", "Ta", "Djen", "Ou", "Se", "Ga", "Ka", "Bo", "Ti", "Wa"},
       {"", "ma", "ra", "ke"},
       {"ko", "dou", "bo", "ra", "gou", "ne", "ssa", "fo", "ni", "le"}},
      {{"Ad", "Gon", "Ax", "Har", "Ma", "Ke", "Zan", "Mo", "Tig", "Be"},
       {"", "", "de", "ra"},
       {"ar", "dar", "ba", "ra", "aba", "ge", "ibar", "ka", "lle"}},
      {{"Anta", "Ambo", "Ivo", "Mana", "Tsi", "Fiana", "Mora", "Vohe"},
       {"", "", "ra", "la"},
       {"nana", "vo", "hitra", "ka", "tra", "rivo", "mena"}},
      {{"Tla", "Xo", "Chal", "Teo", "Cuau", "Izta", "Ma", "Co", "Yo", "Ocu"},
       {"", "pa", "co", "te", "ca"},
       {"tlan", "pan", "co", "tepec", "lco", "titlan", "ixtla", "huac"}},
      {{"Hua", "Cha", "Pa", "Tam", "Quil", "Ay", "Ca", "Chu", "Anta", "Pu"},
       {"", "ra", "ca", "cu"},
       {"nco", "pampa", "marca", "bamba", "caya", "yoc", "llo", "cocha"}},
      {{"Ita", "Pira", "Jacu", "Mara", "Ara", "Ipa", "Guara", "Tapa", "Cui", "Jura"},
       {"", "", "ra", "pa"},
       {"tiba", "puera", "nema", "caba", "guai", "ema", "ipe", "juba", "tinga"}},
      {{"Wa", "Ma", "Che", "Ke", "Mi", "Sha", "Ot", "Pe", "Ne", "Ka", "Mo", "Sa"},
       {"", "na", "ki", "sa", "wa"},
       {"tuck", "kee", "sha", "wan", "nock", "sett", "gan", "ego", "quin", "mish"}},
      {{"Gua", "Ba", "Ma", "Hi", "Yu", "Co", "Ca", "Ja", "Na"},
       {"", "", "na", "ya"},
       {"nabo", "ey", "yagua", "ba", "ama", "ari", "quey", "gua"}},
      {{"Pu", "Lon", "Che", "Ma", "Que", "Til", "Cu", "Ren", "Tol"},
       {"", "", "ca", "lle"},
       {"lafquen", "co", "hue", "mahuida", "leufu", "quen", "mapu"}},
      {{"Ik", "Qa", "Nu", "Ana", "Uma", "Kan", "Ig", "Pau", "Siu"},
       {"", "ti", "ga", "lu"},
       {"tuq", "vik", "naq", "miut", "luk", "jaq", "suaq"}},
      {{"Ha", "Ma", "Ka", "Lo", "Te", "Ra", "Vai", "Mo", "Wai", "Pu", "Ta"},
       {"", "la", "na", "ru", "ko"},
       {"kea", "nui", "lani", "roa", "tapu", "ura", "kai", "hiva", "moana"}},
      {{"Wa", "Yar", "Bun", "Koo", "Mir", "Gun", "Nar", "Ulu", "Wil", "Bar"},
       {"", "ra", "ga", "lin"},
       {"ra", "bong", "gai", "dah", "nya", "rup", "bee", "oo", "gul"}},
      {{"Wa", "Ko", "Mo", "Se", "Ta", "Ma", "Gu", "Ai"},
       {"", "", "ro", "ga"},
       {"roka", "gini", "bu", "ti", "ku", "pi", "mbe"}},
      {{"Aur", "Bor", "Cal", "Del", "Fer", "Hes", "Lum", "Mer", "Nor", "Ser", "Tal", "Vel", "Zeph", "Or"},
       {"", "", "i", "a", "e"},
       {"ia", "ara", "enne", "orn", "is", "ora", "ion", "anth", "esse"}},
  }};
  return styles[static_cast<std::size_t>(c)];
}

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::string_view Pick(const Words& words, std::uint64_t& state) {
  state = Mix(state);
  return words[state % words.size()];
}

// Culture of each land area by index (placeholder, sea and lake included).
Culture AreaCulture(int area) {
  using C = Culture;
  if (area >= 1 && area <= 24) {
    static constexpr std::array<C, 24> kAmerica = {
        C::Inuit, C::Woodland, C::Woodland, C::Nahua, C::Woodland, C::Nahua, C::Nahua, C::Nahua, C::Woodland,
        C::Woodland, C::Woodland, C::Antillean, C::Woodland, C::Woodland, C::Woodland, C::Woodland, C::Woodland,
        C::Woodland, C::Woodland, C::Woodland, C::Woodland, C::Woodland, C::Inuit, C::Inuit};
    return kAmerica[static_cast<std::size_t>(area - 1)];
  }
  if (area >= 25 && area <= 28) return C::Antillean;
  if (area >= 29 && area <= 30) return C::Andean;
  if (area == 31 || area == 40 || area == 41) return C::Austral;
  if (area >= 32 && area <= 39) return area == 38 ? C::Austral : C::Tupi;
  static const std::array<std::pair<int, C>, 95> kOthers = {{
      {42, C::Celtic},    {43, C::Celtic},     {44, C::English},   {45, C::Norse},     {46, C::Norse},
      {47, C::Finnic},    {48, C::Slavic},     {49, C::Finnic},    {50, C::Slavic},    {51, C::Germanic},
      {52, C::Slavic},    {53, C::Norse},      {54, C::Magyar},    {55, C::Hellenic},  {56, C::Lowland},
      {57, C::Italian},   {58, C::French},     {59, C::Iberian},   {60, C::Caucasian}, {61, C::Turkic},
      {62, C::Italian},   {63, C::Arabic},     {64, C::Arabic},    {65, C::Arabic},    {66, C::Arabic},
      {67, C::Siberian},  {68, C::Turkic},     {69, C::Persian},   {70, C::Persian},   {71, C::Indic},
      {72, C::Indic},     {73, C::Indic},      {74, C::Indic},     {75, C::Indic},     {76, C::Indic},
      {77, C::Indic},     {78, C::Indic},      {79, C::Indic},     {80, C::Indic},     {81, C::Indic},
      {82, C::Indic},     {83, C::Indic},      {84, C::Siberian},  {85, C::Siberian},  {86, C::Siberian},
      {87, C::Siberian},  {88, C::Siberian},   {89, C::Siberian},  {90, C::Sinitic},   {91, C::Korean},
      {92, C::Sinitic},   {93, C::Sinitic},    {94, C::Sinitic},   {95, C::Thai},      {96, C::Thai},
      {97, C::Malay},     {98, C::Malay},      {99, C::Malay},     {100, C::Japonic},  {101, C::Sinitic},
      {102, C::Malay},    {103, C::Malay},     {104, C::Malay},    {105, C::Malay},    {106, C::Malay},
      {107, C::Malay},    {108, C::Malay},     {109, C::Papuan},   {110, C::Aboriginal}, {111, C::Aboriginal},
      {112, C::Polynesian}, {113, C::Aboriginal}, {114, C::Arabic}, {115, C::Arabic},  {116, C::Horn},
      {117, C::Horn},     {118, C::Bantu},     {119, C::Bantu},    {120, C::Bantu},    {121, C::Bantu},
      {122, C::Bantu},    {123, C::Bantu},     {124, C::Bantu},    {125, C::Bantu},    {126, C::Bantu},
      {127, C::Sahelian}, {128, C::Sahelian},  {129, C::Sahelian}, {130, C::Arabic},   {131, C::Malagasy},
      {132, C::Malagasy}, {133, C::Malagasy},  {134, C::Polynesian}, {135, C::Polynesian}, {136, C::Polynesian},
  }};
  for (const auto& [a, culture] : kOthers) {
    if (a == area) return culture;
  }
  if (area == 137 || area == 138) return C::Iberian;  // empty Atlantic islands, named by their finders
  return C::Mariner;
}

// Joins never leave three equal letters in a row.
std::string Smoothed(const std::string& text) {
  std::string out;
  for (char c : text) {
    const std::size_t n = out.size();
    if (n >= 2 && out[n - 1] == c && out[n - 2] == c) continue;
    out.push_back(c);
  }
  return out;
}

std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

Culture CultureOf(const WorldProvince& p) {
  if (p.group == "Greenland" || p.group == "Arctic Islands") return Culture::Inuit;
  if (p.group == "Iceland") return Culture::Norse;
  if (p.group == "Austria" || p.group == "Empire Edge") return Culture::Germanic;
  if (p.group == "Tibet") return Culture::Tibetan;
  if (p.area == 24 && p.latitude < 58) return Culture::Woodland;
  return AreaCulture(p.area);
}

std::string NameMaker::Unique(Culture culture, int id, int salt, const std::string& prefix, const std::string& suffix) {
  const Style& style = StyleOf(culture);
  for (std::uint64_t attempt = 0;; ++attempt) {
    std::uint64_t state = Mix((static_cast<std::uint64_t>(id) << 20) ^ (static_cast<std::uint64_t>(salt) << 8) ^
                              (attempt << 40) ^ static_cast<std::uint64_t>(culture));
    std::string root(Pick(style.starts, state));
    root += Pick(style.middles, state);
    root += Pick(style.ends, state);
    // After many clashes a second ending keeps the name unique.
    if (attempt >= 64) root += Pick(style.ends, state);
    const std::string name = prefix + Capitalised(Smoothed(root)) + suffix;
    if (used_.insert(name).second) return name;
  }
}

std::string NameMaker::Make(Culture culture, int id, int salt) { return Unique(culture, id, salt, "", ""); }

std::string NameMaker::MakeWater(const WorldModel& world, const WorldProvince& p) {
  // The coast with the longest shared border gives the water its name.
  const WorldProvince* coast = nullptr;
  int longest = -1;
  for (const WorldNeighbour& n : p.neighbours) {
    const WorldProvince& q = world.provinces[static_cast<std::size_t>(n.id)];
    if (q.kind == ProvinceKind::Land && n.borderLength > longest) {
      coast = &q;
      longest = n.borderLength;
    }
  }
  const Culture culture = coast ? CultureOf(*coast) : Culture::Mariner;
  std::uint64_t state = Mix(static_cast<std::uint64_t>(p.id) * 7919u);
  if (p.kind == ProvinceKind::Lake) return Unique(culture, p.id, 0, "Lake ", "");
  if (!coast) {
    static const Words kOpen = {" Deep", " Reach", " Expanse", " Waters", " Basin"};
    return Unique(culture, p.id, 0, "", std::string(Pick(kOpen, state)));
  }
  static const Words kCoastSuffix = {" Sea", " Bay", " Sound", " Banks", " Strait", " Bight", " Roads"};
  static const Words kCoastPrefix = {"Gulf of ", "Cape ", "Bay of "};
  state = Mix(state);
  if (state % 4 == 0) return Unique(culture, p.id, 0, std::string(Pick(kCoastPrefix, state)), "");
  return Unique(culture, p.id, 0, "", std::string(Pick(kCoastSuffix, state)));
}

}  // namespace worldgen

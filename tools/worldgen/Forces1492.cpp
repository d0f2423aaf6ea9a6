// The standing forces of 1492, by country. Each entry names its sources and
// the figure taken; where a source gives a range, the entry says which end
// was taken and why. Men are counted as fighting men (the grooms and pages
// of a lance are left out where the source counts them apart); fleets by
// whole ships: sailing warships (carracks, caravels, galleons) as
// warships, oared ships (galleys, fuste) as galleys, store ships as
// transports. England's forces and Castile's fleet for Columbus are written
// by the armies step, Castile's host at Santa Fe by the scenario sections.
#include "Forces1492.h"

namespace worldgen {

const std::vector<Force1492>& Forces1492() {
  static const std::vector<Force1492> table = {
      // France. The compagnies d'ordonnance: 58 companies of 4,000 lances,
      // 24,000 men, in 1483 (Wikipedia/DBpedia "Compagnie d'ordonnance");
      // of the six men of a lance fournie two did not fight (1445: 9,000
      // men, 6,000 combatants, same source), so 4 x 4,000 = 16,000 horse.
      // Billeted in the towns of the realm, they are gathered at Paris.
      // Louis II de La Tremoille ran the Breton war with the admiral
      // (Wikipedia "Louis Malet de Graville"); he fell at Pavia in 1525.
      {"FRA", "Compagnies d'ordonnance", false, {2.35, 48.86}, 0, 16000, 0, 0, 0, 0,
       {"Louis de La Tremoille", "general", 1488, 1525, 2, 4, 3, 5, 3}, {}},
      // The army of Picardy. Philippe de Crevecoeur, lord of Esquerdes, the
      // king's lieutenant in Picardy from 1477 and Marshal of France, held
      // that frontier against Maximilian and the English until his death
      // at L'Arbresle on 22 April 1494; it was he who treated with Henry VII
      // before Boulogne in November 1492 (Wikipedia "Philippe de Crevecoeur
      // d'Esquerdes", "Treaty of Etaples"). No count of his army in 1492 was
      // found: the figure is the game's own, the frontier's garrisons
      // gathered at Amiens, 6,000 foot, 800 horse and 12 guns.
      {"FRA", "Army of Picardy", false, {2.30, 49.89}, 6000, 800, 12, 0, 0, 0,
       {"Philippe de Crevecoeur, lord of Esquerdes", "general", 1477, 1494, 2, 3, 3, 3, 3}, {}},
      // The squadron of the Channel. No count of the king's Norman ships in
      // 1492 was found; the nearest the sources give is the Breton duke's
      // fleet of six warships (G. Le Bouedec, L'Amiraute en Bretagne, ch.
      // I), which passed to the crown with Anne's marriage in December
      // 1491. Its admiral: Louis Malet de Graville, Admiral of France from
      // 1483, captain of Saint-Malo, Dieppe and Honfleur (Wikipedia), dead
      // on 30 October 1516.
      {"FRA", "Squadron of Normandy", true, {0.23, 49.42}, 0, 0, 0, 6, 0, 0,
       {"Louis Malet de Graville", "admiral", 1483, 1516, 3, 3, 2, 2, 0}, {}},
      // The galleys of Provence, the crown's since 1481: the French fleet at
      // Rapallo in 1495, seven galleys, two galleons and two fuste
      // (Wikipedia "Battle of Rapallo (1495)"), the first count of it found.
      {"FRA", "Galleys of Provence", true, {5.37, 43.30}, 0, 0, 0, 2, 9, 0, {}, {}},
      // The Ottomans. Janissaries: 7,841 in 1484 (Wikipedia "Janissary"),
      // quartered at Constantinople.
      {"TUR", "Janissaries", false, {28.98, 41.01}, 7841, 0, 0, 0, 0, 0, {}, {}},
      // Provincial sipahis: about 40,000 in the 15th and 16th centuries,
      // over half from Rumelia (theottomans.org, "The Cavalry"); half at the
      // Rumelian muster of Edirne, half at Kutahya, seat of the beylerbey of
      // Anatolia (Wikipedia "Anatolia Eyalet").
      {"TUR", "Sipahis of Rumelia", false, {26.56, 41.68}, 0, 20000, 0, 0, 0, 0, {}, {}},
      {"TUR", "Sipahis of Anatolia", false, {29.98, 39.42}, 0, 20000, 0, 0, 0, 0, {}, {}},
      // The fleet at Gallipoli, the Ottoman arsenal (turkishculture.org;
      // the fleet of 1499 sailed from there, Wikipedia "Battle of
      // Zonchio"): 80 to 100 ships under Hersekli Ahmed Pasha in 1488
      // (Wikipedia "Battle of Aga-Cayiri"); the low figure, as the high one
      // counts the ships pressed for that war. All oared, the galley being
      // the fleet's mainstay (Hurriyet Daily News, "Sailing the sea in
      // search of conquest").
      {"TUR", "Fleet of Gallipoli", true, {26.67, 40.41}, 0, 0, 0, 0, 80, 0,
       {"Hersekzade Ahmed Pasha", "admiral", 1488, 1517, 3, 3, 2, 3, 0}, {}},
      // Venice: the guard fleet of the Captain of the Gulf, 7 to 12 galleys
      // in peacetime, based at Corfu (Wikipedia "Captain of the Gulf"; A
      // Companion to Venetian History, p. 211); the low end, as those
      // counts are of the 16th century and the guard fleets before were
      // smaller (three or four galleys of the Gulf in the 14th century,
      // archiviostudiadriatici.it, libria 88233).
      {"VEN", "Fleet of the Gulf", true, {19.92, 39.62}, 0, 0, 0, 0, 7, 0, {}, {}},
      // Aragon: the Catalans were 40% of King Ferdinand's own 5,000 at the
      // siege and taking of Granada (M. Pons in elnacional.cat, "catalans
      // van anar guerra granada", 2024): 2,000 foot in the camp of Santa
      // Fe, beside Castile's host.
      {"ARG", "Catalans of King Ferdinand", false, {-3.72, 37.19}, 2000, 0, 0, 0, 0, 0, {}, "SPA"},
      // Portugal: Diogo de Azambuja's fleet for Sao Jorge da Mina, which
      // sailed from Lisbon on 12 December 1481, eleven ships (Wikipedia
      // "Elmina Castle" as lookingformaps.com quotes it; wikisum "Diogo de
      // Azambuja"), with the fort's stone and timber aboard. The sources
      // found do not say how many were caravels, so all eleven count as the
      // caravels of the Guinea voyages. Azambuja lived to 1518.
      {"POR", "Caravels of the Mina", true, {-9.14, 38.72}, 0, 0, 0, 11, 0, 0,
       {"Diogo de Azambuja", "admiral", 1481, 1518, 3, 4, 2, 2, 0}, {}},
      // Naples: the standing force of a thousand men-at-arms Alfonso V
      // founded and Ferrante made the crown's in 1464 (F. Storti, in
      // "Linguaggi e ideologie del Rinascimento monarchico aragonese",
      // FedOA 2018). Alfonso, Duke of Calabria, led the kingdom's armies at
      // Campomorto (1482) and against the pope (1486) (arsbellica.it); he
      // abdicated in January 1495 and died that year.
      {"NAP", "Men-at-arms of the Crown", false, {14.25, 40.85}, 0, 1000, 0, 0, 0, 0,
       {"Alfonso, Duke of Calabria", "general", 1482, 1495, 3, 3, 3, 4, 2}, {}},
      // Milan: 10,000 provisionati, the standing foot, by 1476
      // (theminiaturespage.com, "the Italian Wars" thread, msg 590118); the
      // horse of Lodovico Sforza's own company, 14 squadrons in the roll of
      // 1483 (the condottieri of the League, in the note XXI of Google
      // Books id mYUDAAAAQAAJ, p. 430), at 25 lances a squadron and four
      // men a Milanese lance from the 1470s (D. Nicolle, Italian Medieval
      // Armies 1300-1500): 14 x 25 x 4 = 1,400. Galeazzo Sanseverino,
      // Lodovico's favourite captain, in his service from June 1483 and at
      // the head of the Milanese army until 1500 (Wikipedia).
      {"MLO", "Army of Lodovico Sforza", false, {9.19, 45.46}, 10000, 1400, 0, 0, 0, 0,
       {"Galeazzo Sanseverino", "general", 1483, 1500, 4, 3, 2, 3, 2}, {}},
      // The Papacy: the Church's company with the papal legate, 26
      // squadrons in the same roll of 1483, at 25 lances a squadron and the
      // five-man corazza of the Papal States (Nicolle): 26 x 25 x 5 =
      // 3,250 horse at Rome. Niccolo Orsini, Count of Pitigliano, captain
      // general of the Church from 1489 until he took Venice's pay in 1495
      // (Wikipedia "Niccolo di Pitigliano").
      {"PAP", "Army of the Church", false, {12.48, 41.89}, 0, 3250, 0, 0, 0, 0,
       {"Niccolo Orsini di Pitigliano", "general", 1489, 1495, 2, 4, 3, 3, 3}, {}},
      // The Empire: the imperial army of Leitzersdorf (1484), 8,000 foot
      // and 4,000 heavy horse by Egry's estimate (Wikipedia "Battle of
      // Leitzersdorf"); the other estimates (6,000; 8,000 to 10,000) do not
      // split foot from horse. The 60,000 of Maximilian's Hungarian
      // campaign of 1490 (wienerkongress1515.at) broke up when the unpaid
      // lansquenets refused the winter siege, before the peace of Pressburg
      // of November 1491 (zum.de, "Habsburg Campaign in Hungary"). At
      // Vienna.
      {"HAB", "Army of the King of the Romans", false, {16.37, 48.21}, 8000, 4000, 0, 0, 0, 0, {}, {}},
      // Hungary: the Black Army, 20,000 hussars and 8,000 foot in its
      // count of 1465 (T. Babi, in essaydocs.org "B"; Wikipedia: "approx.
      // 28,000"); unpaid, it lay about Szeged in 1492 until its commander
      // Pal Kinizsi broke it at Halas (same source). The guns of the 1465
      // count are left out: no source places them with the army of 1492.
      // Kinizsi won at Breadfield in 1479 and died in 1494.
      {"HUN", "The Black Army", false, {20.15, 46.25}, 8000, 20000, 0, 0, 0, 0,
       {"Pal Kinizsi", "general", 1479, 1494, 2, 3, 3, 6, 3}, {}},
      // Poland-Lithuania: the permanent defence of the south-east, from
      // 1479, at first 1,200 foot and 900 horse, stationed at Kamieniec
      // Podolski, Trembowla and Bar (Wikipedia "Obrona potoczna"). Its
      // first commander, Jan Karnkowski, later hetman; the sources give no
      // end of his command, so it ends in 1500, by when the force was
      // counted anew (about 2,000, same source).
      {"POL", "Permanent Defence", false, {26.58, 48.68}, 1200, 900, 0, 0, 0, 0,
       {"Jan Karnkowski", "general", 1479, 1500, 4, 4, 2, 3, 1}, {}},
      // Muscovy: the army sent to defend Pskov from the Livonian Germans in
      // 1481, up to 20,000 (S. Soloviev, History of Russia); the
      // 180,000 said to have barred Akhmat's way in 1480 were the whole
      // levy. Muscovite servitors fought on horse (weaponsandwarfare.com,
      // "Grand Duchy of Muscovy"). At Moscow.
      {"RUS", "Host of the Grand Prince", false, {37.62, 55.75}, 0, 20000, 0, 0, 0, 0, {}, {}},
      // Scotland: Sir Andrew Wood's Flower and Yellow Carvel, two ships of
      // about 300 tons, at Leith (electricscotland.com, "The Story of
      // Leith", XVI); Wood fought them in the English war of 1480-1482
      // (newhavenstravaigs.scot) and died in 1515 (leithhistory.co.uk).
      {"SCO", "Flower and Yellow Carvel", true, {-3.17, 55.98}, 0, 0, 0, 2, 0, 0,
       {"Sir Andrew Wood", "admiral", 1480, 1515, 2, 5, 3, 4, 0}, {}},
      // Denmark: King Hans's fleets of 1483, 1487 and 1495 were mostly
      // hired (forsvaretsmuseer.no, "Kong Hans etablerer flaaten"); the
      // king's own ships the sources count are the three that fought six of
      // Lubeck off Gedser in 1510 (cld.bz, Danish naval history p. 51), his
      // flagship Gribshunden among them until it sank in 1495. At
      // Copenhagen.
      {"DAN", "The King's Ships", true, {12.57, 55.68}, 0, 0, 0, 3, 0, 0, {}, {}},
      // Sweden: Sten Sture's army at Brunkeberg (1471), 8,000 to 10,000
      // peasant levies and regulars and 1,000 to 2,000 knights (war.wikia
      // "Battle of Brunkeberg"); the low ends, as a levy of peasants was
      // not kept under arms. Nils Bosson Sture led its eastern wing; he died
      // in 1494 (weaponsandwarfare.com, "Brunkeberg 1471"). At Stockholm.
      {"SWE", "Levy of Sten Sture", false, {18.07, 59.33}, 8000, 1000, 0, 0, 0, 0,
       {"Nils Bosson Sture", "general", 1471, 1494, 3, 3, 2, 4, 2}, {}},
      // The Mamluks: 40,000 to 70,000 at Aga-Cayiri in 1488 under the emir
      // Ozbek (Wikipedia "Battle of Aga-Cayiri"), Azbak min Tutukh,
      // Qaitbay's commander in the war of 1485-1491 (wikisummaries.org,
      // "Mamluk-Ottoman Wars"), who died in 1499; the low figure, as for the
      // other hosts mustered for a war. Mamluk armies were horse. At Cairo.
      {"MAM", "Army of Egypt", false, {31.24, 30.04}, 0, 40000, 0, 0, 0, 0,
       {"Azbak min Tutukh", "general", 1485, 1499, 2, 4, 3, 5, 2}, {}},
      // The Aztecs: one xiquipilli of 8,000, the 400 each of the twenty
      // calpolli of Tenochtitlan (R. Hassig, Aztec Warfare, 1988, p. 56);
      // the 200,000 of the war with Coaixtlahuacan were a campaign muster.
      {"AZT", "Xiquipilli of Tenochtitlan", false, {-99.13, 19.43}, 8000, 0, 0, 0, 0, 0, {}, {}},
      // The Incas: armies of 30,000 to 200,000 (Wikipedia "Inca army"); the
      // low figure, the high one being Huayna Capac's greatest campaign
      // army. At Cusco.
      {"INC", "Host of the Sapa Inca", false, {-71.97, -13.53}, 30000, 0, 0, 0, 0, 0, {}, {}},
  };
  return table;
}

}  // namespace worldgen

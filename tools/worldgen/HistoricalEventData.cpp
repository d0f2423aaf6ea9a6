// The historical events of monarchs: real events of their reigns, each
// with the day it happened (from the same public lists and histories as the
// reigns, RulerData.h) and the effect kind that fits it: 1 a rising, 7 a
// province brought to the state faith, 10 a minister (name and ADM, MIL,
// DIP), 13 treasure, 17 settlers, 24 a meeting that warms relations with
// the first tag, 25 a victory admired by all, 26 an expedition, 28 a
// trading company, 33 a military reform, 35 a levy, 38 growth of the towns,
// 40 good government, 41 a disaster, 50 a quarrel that gives a casus belli
// against the tag, 57 fortifications, 58 an explorer. A date the sources
// give only by its year is 1 January of it; by its month, the month's first.
#include "EventTexts.h"

namespace worldgen {

const std::vector<HistoricalEventRow>& HistoricalEventRows() {
  static const std::vector<HistoricalEventRow> rows = {
      // England
      {"ENG", "Henry VII", 1485, {1497, 6, 17}, 1, 0, 0, 0, 0, "", "The Cornish Rebellion"},
      {"ENG", "Henry VII", 1485, {1497, 6, 24}, 58, 0, 0, 0, 0, "", "John Cabot reaches Newfoundland"},
      {"ENG", "Henry VIII", 1509, {1520, 6, 7}, 24, 0, 0, 0, 0, "FRA SPA HAB", "The Field of the Cloth of Gold"},
      {"ENG", "Henry VIII", 1509, {1536, 4, 14}, 13, 0, 0, 0, 0, "", "The Dissolution of the Monasteries"},
      {"ENG", "Henry VIII", 1509, {1536, 10, 13}, 1, 0, 0, 0, 0, "", "The Pilgrimage of Grace"},
      {"ENG", "Edward VI", 1547, {1549, 6, 10}, 1, 0, 0, 0, 0, "", "The Prayer Book Rebellion"},
      {"ENG", "Mary I", 1553, {1554, 1, 25}, 1, 0, 0, 0, 0, "", "Wyatt's Rebellion"},
      {"ENG", "Mary I", 1553, {1558, 1, 7}, 41, 0, 0, 0, 0, "", "The Loss of Calais"},
      {"ENG", "Elizabeth I", 1558, {1580, 9, 26}, 13, 0, 0, 0, 0, "", "Drake Returns from his Circumnavigation"},
      {"ENG", "Elizabeth I", 1558, {1588, 8, 8}, 25, 0, 0, 0, 0, "", "The Defeat of the Spanish Armada"},
      {"ENG", "Elizabeth I", 1558, {1600, 12, 31}, 28, 0, 0, 0, 0, "", "The East India Company Chartered"},
      {"ENG", "James I", 1603, {1607, 5, 14}, 17, 0, 0, 0, 0, "", "Jamestown Founded"},
      {"ENG", "Charles II", 1660, {1666, 9, 2}, 41, 0, 0, 0, 0, "", "The Great Fire of London"},
      {"ENG", "William III", 1689, {1694, 7, 27}, 40, 0, 0, 0, 0, "", "The Bank of England Founded"},
      {"ENG", "Anne", 1702, {1707, 5, 1}, 40, 0, 0, 0, 0, "", "The Act of Union with Scotland"},
      {"ENG", "George II", 1727, {1745, 8, 19}, 1, 0, 0, 0, 0, "", "The Jacobite Rising"},
      {"ENG", "George III", 1760, {1768, 8, 26}, 58, 0, 0, 0, 0, "", "Cook's First Voyage"},
      // France
      {"FRA", "Charles VIII", 1483, {1494, 9, 3}, 35, 0, 0, 0, 0, "", "The Invasion of Italy"},
      {"FRA", "Louis XII", 1498, {1508, 12, 10}, 24, 0, 0, 0, 0, "HAB SPA POR", "The League of Cambrai"},
      {"FRA", "Francis I", 1515, {1515, 9, 14}, 25, 0, 0, 0, 0, "", "The Victory of Marignano"},
      {"FRA", "Francis I", 1515, {1520, 6, 7}, 24, 0, 0, 0, 0, "ENG HAB SPA", "The Field of the Cloth of Gold"},
      {"FRA", "Francis I", 1515, {1534, 4, 20}, 58, 0, 0, 0, 0, "", "Jacques Cartier Sails for the New World"},
      {"FRA", "Francis I", 1515, {1539, 8, 10}, 40, 0, 0, 0, 0, "", "The Ordinance of Villers-Cotterets"},
      {"FRA", "Henry II", 1547, {1558, 1, 8}, 25, 0, 0, 0, 0, "", "The Capture of Calais"},
      {"FRA", "Charles IX", 1560, {1572, 8, 24}, 7, 0, 0, 0, 0, "", ""},
      {"FRA", "Henry IV", 1589, {1593, 1, 1}, 1, 0, 0, 0, 0, "", "The Estates of the League"},
      {"FRA", "Henry IV", 1589, {1598, 4, 13}, 40, 0, 0, 0, 0, "", "The Edict of Nantes"},
      {"FRA", "Henry IV", 1589, {1598, 6, 1}, 10, 12, 8, 5, 6, "Maximilien de Bethune, Duke of Sully", "Sully Superintendent of Finances"},
      {"FRA", "Henry IV", 1589, {1608, 7, 3}, 17, 0, 0, 0, 0, "", "Champlain Founds Quebec"},
      {"FRA", "Louis XIII", 1610, {1624, 8, 13}, 10, 18, 8, 6, 9, "Armand Jean du Plessis, Cardinal Richelieu", "Richelieu Chief Minister"},
      {"FRA", "Louis XIII", 1610, {1628, 10, 28}, 7, 0, 0, 0, 0, "", ""},
      {"FRA", "Louis XIV", 1643, {1649, 1, 6}, 1, 0, 0, 0, 0, "", "The Fronde"},
      {"FRA", "Louis XIV", 1643, {1665, 12, 12}, 10, 18, 9, 4, 6, "Jean-Baptiste Colbert", "Colbert Controller-General of Finances"},
      {"FRA", "Louis XIV", 1643, {1667, 5, 24}, 50, 0, -50, 0, 0, "SPA", "The War of Devolution"},
      {"FRA", "Louis XIV", 1643, {1678, 1, 4}, 57, 0, 0, 0, 0, "", "Vauban Commissioner of Fortifications"},
      {"FRA", "Louis XIV", 1643, {1685, 10, 22}, 7, 0, 0, 0, 0, "", ""},
      {"FRA", "Louis XV", 1715, {1720, 5, 21}, 41, 0, 0, 0, 0, "", "The Collapse of Law's System"},
      {"FRA", "Louis XVI", 1774, {1789, 7, 14}, 1, 0, 0, 0, 0, "", "The Storming of the Bastille"},
      // Austria
      {"HAB", "Maximilian I", 1493, {1495, 8, 7}, 40, 0, 0, 0, 0, "", "The Imperial Reform at Worms"},
      {"HAB", "Maximilian I", 1493, {1515, 7, 22}, 24, 0, 0, 0, 0, "HUN POL ENG", "The Double Wedding of Vienna"},
      {"HAB", "Ferdinand I", 1521, {1529, 10, 14}, 25, 0, 0, 0, 0, "", "The Siege of Vienna Lifted"},
      {"HAB", "Ferdinand I", 1521, {1555, 9, 25}, 40, 0, 0, 0, 0, "", "The Peace of Augsburg"},
      {"HAB", "Rudolf II", 1576, {1593, 7, 29}, 50, 0, -50, 0, 0, "TUR", "The Long Turkish War"},
      {"HAB", "Matthias", 1612, {1618, 5, 23}, 1, 0, 0, 0, 0, "", "The Defenestration of Prague"},
      {"HAB", "Ferdinand II", 1619, {1620, 11, 8}, 7, 0, 0, 0, 0, "", ""},
      {"HAB", "Ferdinand II", 1619, {1625, 4, 7}, 35, 0, 0, 0, 0, "", "Wallenstein Raises an Army"},
      {"HAB", "Leopold I", 1657, {1683, 9, 12}, 25, 0, 0, 0, 0, "", "The Relief of Vienna"},
      {"HAB", "Leopold I", 1657, {1699, 1, 26}, 40, 0, 0, 0, 0, "", "The Treaty of Karlowitz"},
      {"HAB", "Charles VI", 1711, {1713, 4, 19}, 40, 0, 0, 0, 0, "", "The Pragmatic Sanction"},
      {"HAB", "Charles VI", 1711, {1722, 12, 19}, 28, 0, 0, 0, 0, "", "The Ostend Company Chartered"},
      {"HAB", "Maria Theresa", 1740, {1749, 5, 2}, 10, 16, 8, 5, 5, "Friedrich Wilhelm von Haugwitz", "The Reforms of Haugwitz"},
      {"HAB", "Joseph II", 1780, {1781, 10, 13}, 40, 0, 0, 0, 0, "", "The Patent of Toleration"},
      // The Netherlands
      {"HOL", "William the Silent", 1572, {1574, 10, 3}, 25, 0, 0, 0, 0, "", "The Relief of Leiden"},
      {"HOL", "William the Silent", 1572, {1579, 1, 23}, 40, 0, 0, 0, 0, "", "The Union of Utrecht"},
      {"HOL", "Maurice of Nassau", 1585, {1600, 7, 2}, 25, 0, 0, 0, 0, "", "The Battle of Nieuwpoort"},
      {"HOL", "Maurice of Nassau", 1585, {1602, 3, 20}, 28, 0, 0, 0, 0, "", "The Dutch East India Company Founded"},
      {"HOL", "Maurice of Nassau", 1585, {1609, 4, 9}, 24, 0, 0, 0, 0, "SPA ENG FRA", "The Twelve Years' Truce"},
      {"HOL", "Frederick Henry", 1625, {1628, 9, 8}, 13, 0, 0, 0, 0, "", "Piet Hein Takes the Silver Fleet"},
      {"HOL", "Frederick Henry", 1625, {1629, 9, 14}, 57, 0, 0, 0, 0, "", "The Siege of 's-Hertogenbosch"},
      {"HOL", "Johan de Witt", 1653, {1667, 6, 19}, 25, 0, 0, 0, 0, "", "The Raid on the Medway"},
      {"HOL", "William III of Orange", 1672, {1672, 8, 20}, 41, 0, 0, 0, 0, "", "The Murder of the De Witt Brothers"},
      {"HOL", "William III of Orange", 1672, {1688, 11, 5}, 24, 0, 0, 0, 0, "ENG PRU SWE", "The Glorious Revolution"},
      // Portugal
      {"POR", "John II", 1481, {1494, 6, 7}, 24, 0, 0, 0, 0, "SPA ENG FRA", "The Treaty of Tordesillas"},
      {"POR", "Manuel I", 1495, {1498, 5, 20}, 58, 0, 0, 0, 0, "", "Vasco da Gama Reaches Calicut"},
      {"POR", "Manuel I", 1495, {1500, 4, 22}, 26, 0, 0, 0, 0, "", "Cabral Reaches Brazil"},
      {"POR", "Manuel I", 1495, {1510, 11, 25}, 13, 0, 0, 0, 0, "", "Albuquerque Takes Goa"},
      {"POR", "Manuel I", 1495, {1514, 3, 12}, 40, 0, 0, 0, 0, "", "The Manueline Ordinances"},
      {"POR", "John III", 1521, {1534, 3, 10}, 17, 0, 0, 0, 0, "", "The Captaincies of Brazil"},
      {"POR", "John III", 1521, {1536, 5, 23}, 7, 0, 0, 0, 0, "", ""},
      {"POR", "Sebastian", 1557, {1578, 8, 4}, 41, 0, 0, 0, 0, "", "The Battle of Alcacer Quibir"},
      {"POR", "John V", 1706, {1720, 1, 1}, 13, 0, 0, 0, 0, "", "The Gold of Minas Gerais"},
      {"POR", "Joseph I", 1750, {1756, 5, 6}, 10, 21, 8, 5, 7, "Sebastiao Jose de Carvalho e Melo", "Pombal Chief Minister"},
      {"POR", "Joseph I", 1750, {1755, 11, 1}, 41, 0, 0, 0, 0, "", "The Lisbon Earthquake"},
      // Brandenburg and Prussia
      {"PRU", "Joachim II Hector", 1535, {1539, 11, 1}, 40, 0, 0, 0, 0, "", "The Reformation in Brandenburg"},
      {"PRU", "Frederick William", 1640, {1675, 6, 28}, 25, 0, 0, 0, 0, "", "The Battle of Fehrbellin"},
      {"PRU", "Frederick William", 1640, {1685, 10, 29}, 17, 0, 0, 0, 0, "", "The Edict of Potsdam"},
      {"PRU", "Frederick I", 1688, {1701, 1, 18}, 25, 0, 0, 0, 0, "", "Coronation as King in Prussia"},
      {"PRU", "Frederick William I", 1713, {1733, 9, 15}, 33, 0, 0, 0, 0, "", "The Canton System"},
      {"PRU", "Frederick II", 1740, {1740, 12, 16}, 50, 0, -50, 0, 0, "HAB", "The Invasion of Silesia"},
      {"PRU", "Frederick II", 1740, {1756, 3, 24}, 38, 0, 0, 0, 0, "", "The Potato Order"},
      // Russia
      {"RUS", "Ivan III", 1462, {1497, 9, 1}, 40, 0, 0, 0, 0, "", "The Sudebnik"},
      {"RUS", "Vasili III", 1505, {1514, 8, 1}, 25, 0, 0, 0, 0, "", "The Capture of Smolensk"},
      {"RUS", "Ivan IV", 1533, {1552, 10, 2}, 25, 0, 0, 0, 0, "", "The Conquest of Kazan"},
      {"RUS", "Ivan IV", 1533, {1565, 2, 3}, 41, 0, 0, 0, 0, "", "The Oprichnina"},
      {"RUS", "Ivan IV", 1533, {1582, 10, 26}, 26, 0, 0, 0, 0, "", "Yermak Takes Sibir"},
      {"RUS", "Peter I", 1682, {1697, 3, 9}, 33, 0, 0, 0, 0, "", "The Grand Embassy"},
      {"RUS", "Peter I", 1682, {1703, 5, 27}, 38, 0, 0, 0, 0, "", "Saint Petersburg Founded"},
      {"RUS", "Peter I", 1682, {1709, 7, 8}, 25, 0, 0, 0, 0, "", "The Victory of Poltava"},
      {"RUS", "Peter I", 1682, {1722, 1, 24}, 40, 0, 0, 0, 0, "", "The Table of Ranks"},
      {"RUS", "Catherine II", 1762, {1773, 9, 17}, 1, 0, 0, 0, 0, "", "Pugachev's Rebellion"},
      // Castile and Spain
      {"SPA", "Isabella I", 1474, {1492, 1, 2}, 25, 0, 0, 0, 0, "", "The Fall of Granada"},
      {"SPA", "Isabella I", 1474, {1492, 3, 31}, 7, 0, 0, 0, 0, "", ""},
      {"SPA", "Isabella I", 1474, {1492, 10, 12}, 58, 0, 0, 0, 0, "", "Columbus Reaches the Indies"},
      {"SPA", "Isabella I", 1474, {1494, 6, 7}, 24, 0, 0, 0, 0, "POR ENG FRA", "The Treaty of Tordesillas"},
      {"SPA", "Charles I", 1516, {1519, 2, 18}, 26, 0, 0, 0, 0, "", "Cortes Sails for Mexico"},
      {"SPA", "Charles I", 1516, {1520, 6, 8}, 1, 0, 0, 0, 0, "", "The Revolt of the Comuneros"},
      {"SPA", "Charles I", 1516, {1545, 4, 1}, 13, 0, 0, 0, 0, "", "The Silver of Potosi"},
      {"SPA", "Philip II", 1556, {1571, 10, 7}, 25, 0, 0, 0, 0, "", "The Victory of Lepanto"},
      {"SPA", "Philip II", 1556, {1588, 8, 8}, 41, 0, 0, 0, 0, "", "The Defeat of the Armada"},
      {"SPA", "Philip III", 1598, {1609, 9, 22}, 7, 0, 0, 0, 0, "", ""},
      {"SPA", "Philip IV", 1621, {1622, 10, 1}, 10, 20, 6, 7, 6, "Gaspar de Guzman, Count-Duke of Olivares", "Olivares Chief Minister"},
      {"SPA", "Philip IV", 1621, {1640, 6, 7}, 1, 0, 0, 0, 0, "", "The Revolt of the Reapers"},
      {"SPA", "Charles III", 1759, {1766, 3, 23}, 1, 0, 0, 0, 0, "", "The Esquilache Riots"},
      // Sweden
      {"SWE", "Gustav I", 1523, {1527, 6, 24}, 40, 0, 0, 0, 0, "", "The Diet of Vasteras"},
      {"SWE", "Gustav I", 1523, {1542, 6, 1}, 1, 0, 0, 0, 0, "", "The Dacke War"},
      {"SWE", "Gustav II Adolf", 1611, {1612, 1, 6}, 10, 20, 9, 6, 8, "Axel Oxenstierna", "Oxenstierna Lord High Chancellor"},
      {"SWE", "Gustav II Adolf", 1611, {1630, 7, 6}, 35, 0, 0, 0, 0, "", "The Landing in Pomerania"},
      {"SWE", "Gustav II Adolf", 1611, {1631, 9, 17}, 25, 0, 0, 0, 0, "", "The Victory of Breitenfeld"},
      {"SWE", "Christina", 1632, {1648, 10, 24}, 25, 0, 0, 0, 0, "", "The Peace of Westphalia"},
      {"SWE", "Charles XII", 1697, {1700, 11, 30}, 25, 0, 0, 0, 0, "", "The Victory of Narva"},
      {"SWE", "Charles XII", 1697, {1709, 7, 8}, 41, 0, 0, 0, 0, "", "The Defeat at Poltava"},
      // The Ottoman Empire
      {"TUR", "Bayezid II", 1481, {1492, 7, 31}, 17, 0, 0, 0, 0, "", "The Sephardic Jews Welcomed"},
      {"TUR", "Selim I", 1512, {1514, 8, 23}, 25, 0, 0, 0, 0, "", "The Victory of Chaldiran"},
      {"TUR", "Selim I", 1512, {1517, 1, 22}, 13, 0, 0, 0, 0, "", "The Conquest of Egypt"},
      {"TUR", "Suleiman I", 1520, {1526, 8, 29}, 25, 0, 0, 0, 0, "", "The Victory of Mohacs"},
      {"TUR", "Suleiman I", 1520, {1529, 10, 14}, 41, 0, 0, 0, 0, "", "The Failure before Vienna"},
      {"TUR", "Suleiman I", 1520, {1533, 12, 1}, 10, 13, 6, 9, 5, "Hayreddin Barbarossa", "Barbarossa Grand Admiral"},
      {"TUR", "Selim II", 1566, {1571, 10, 7}, 41, 0, 0, 0, 0, "", "The Defeat at Lepanto"},
      {"TUR", "Mehmed IV", 1648, {1656, 9, 15}, 10, 5, 9, 8, 5, "Koprulu Mehmed Pasha", "Koprulu Grand Vizier"},
      {"TUR", "Mehmed IV", 1648, {1683, 9, 12}, 41, 0, 0, 0, 0, "", "The Defeat at Vienna"},
      // Venice
      {"VEN", "Agostino Barbarigo", 1486, {1495, 7, 6}, 25, 0, 0, 0, 0, "", "The Battle of Fornovo"},
      {"VEN", "Leonardo Loredan", 1501, {1509, 5, 14}, 41, 0, 0, 0, 0, "", "The Defeat of Agnadello"},
      {"VEN", "Pietro Lando", 1539, {1540, 10, 2}, 24, 0, 0, 0, 0, "TUR HAB SPA", "Peace with the Sultan"},
      {"VEN", "Alvise I Mocenigo", 1570, {1571, 10, 7}, 25, 0, 0, 0, 0, "", "The Victory of Lepanto"},
      {"VEN", "Alvise I Mocenigo", 1570, {1576, 7, 1}, 41, 0, 0, 0, 0, "", "The Plague of Venice"},
      {"VEN", "Francesco Morosini", 1688, {1688, 10, 12}, 41, 0, 0, 0, 0, "", "The Failed Siege of Negroponte"},
      // Poland
      {"POL", "Sigismund I", 1506, {1525, 4, 10}, 24, 0, 0, 0, 0, "PRU HAB HUN", "The Prussian Homage"},
      {"POL", "Sigismund II Augustus", 1548, {1569, 7, 1}, 40, 0, 0, 0, 0, "", "The Union of Lublin"},
      {"POL", "John III Sobieski", 1674, {1683, 9, 12}, 25, 0, 0, 0, 0, "", "The Relief of Vienna"},
      {"POL", "Stanislaw August Poniatowski", 1764, {1768, 2, 29}, 1, 0, 0, 0, 0, "", "The Confederation of Bar"},
      {"POL", "Stanislaw August Poniatowski", 1764, {1791, 5, 3}, 40, 0, 0, 0, 0, "", "The Constitution of the Third of May"},
      // Denmark
      {"DAN", "Christian II", 1513, {1520, 11, 8}, 41, 0, 0, 0, 0, "", "The Stockholm Bloodbath"},
      {"DAN", "Christian III", 1534, {1536, 10, 30}, 40, 0, 0, 0, 0, "", "The Reformation in Denmark"},
      {"DAN", "Christian IV", 1588, {1620, 11, 19}, 26, 0, 0, 0, 0, "", "Tranquebar Founded"},
      {"DAN", "Frederick III", 1648, {1660, 10, 18}, 40, 0, 0, 0, 0, "", "The Introduction of Absolutism"},
      {"DAN", "Christian V", 1670, {1683, 4, 15}, 40, 0, 0, 0, 0, "", "The Danish Code"},
      // Genoa: Rapallo taken back from the Neapolitans (5 September 1494)
      // and the French fleet taken at its moorings there (2 May 1495); the
      // French Briglia, besieged by Ottaviano Fregoso, was to surrender if
      // not relieved by 26 March 1514, and he had it razed the next day
      // (M. Bargellini, "Storia popolare di Genova"); the city gave itself
      // up to the Austrians on 7 September 1746, its people drove them out
      // by 10 December, and they left their second siege between 2 and 6
      // July 1747.
      {"GEN", "Agostino Adorno", 1488, {1494, 9, 5}, 25, 0, 0, 0, 0, "", "The Battle of Rapallo"},
      {"GEN", "Agostino Adorno", 1488, {1495, 5, 2}, 25, 0, 0, 0, 0, "", "The French Fleet Taken at Rapallo"},
      {"GEN", "Ottaviano Fregoso", 1513, {1514, 3, 27}, 25, 0, 0, 0, 0, "", "The Briglia Razed"},
      {"GEN", "Gian Francesco Brignole Sale", 1746, {1746, 9, 7}, 41, 0, 0, 0, 0, "", "Genoa Surrenders to the Austrians"},
      {"GEN", "Gian Francesco Brignole Sale", 1746, {1746, 12, 10}, 25, 0, 0, 0, 0, "", "The Austrians Driven from Genoa"},
      {"GEN", "Gian Francesco Brignole Sale", 1746, {1747, 7, 6}, 25, 0, 0, 0, 0, "", "The Siege of Genoa Lifted"},
      // Oman: the peace forced on the Portuguese of Muscat (31 October
      // 1648), Muscat's fort surrendered (28 January 1650), Fort Jesus at
      // Mombasa stormed (13 December 1698), Muhanna bin Sultan raised as a
      // rival imam (May 1719), and the fleet sent to relieve Basra, seen
      // passing Bushehr on 11 September 1775.
      {"OMA", "Nasir bin Murshid", 1624, {1648, 10, 31}, 25, 0, 0, 0, 0, "", "Peace Forced on the Portuguese of Muscat"},
      {"OMA", "Sultan bin Saif", 1649, {1650, 1, 28}, 25, 0, 0, 0, 0, "", "Muscat Taken from the Portuguese"},
      {"OMA", "Saif bin Sultan", 1692, {1698, 12, 13}, 25, 0, 0, 0, 0, "", "Fort Jesus Taken"},
      {"OMA", "Saif bin Sultan II", 1718, {1719, 5, 1}, 1, 0, 0, 0, 0, "", "Muhanna bin Sultan Proclaimed Imam"},
      {"OMA", "Ahmad bin Said", 1744, {1775, 9, 11}, 26, 0, 0, 0, 0, "", "The Fleet Sails to Relieve Basra"},
      // The United States: Hamilton at the Treasury from 11 September 1789
      // to January 1795, the Bank chartered on 25 February 1791, St.
      // Clair's defeat on the Wabash (4 November 1791), the Bill of Rights
      // ratified on 15 December 1791, the Coinage Act of 2 April 1792.
      {"USA", "George Washington", 1789, {1789, 9, 11}, 10, 5, 9, 4, 6, "Alexander Hamilton", "Hamilton Secretary of the Treasury"},
      {"USA", "George Washington", 1789, {1791, 2, 25}, 40, 0, 0, 0, 0, "", "The Bank of the United States Chartered"},
      {"USA", "George Washington", 1789, {1791, 11, 4}, 41, 0, 0, 0, 0, "", "St. Clair's Defeat"},
      {"USA", "George Washington", 1789, {1791, 12, 15}, 40, 0, 0, 0, 0, "", "The Bill of Rights Ratified"},
      {"USA", "George Washington", 1789, {1792, 4, 2}, 40, 0, 0, 0, 0, "", "The Coinage Act"},
      // Aragon: Roussillon and Cerdagne given back by the Treaty of
      // Barcelona (19 January 1493), the Garigliano (29 December 1503),
      // Pamplona's surrender (25 July 1512), the Brotherhoods of Valencia
      // (in arms from 1519) and Tunis entered on 21 July 1535.
      {"ARG", "Ferdinand II", 1479, {1493, 1, 19}, 24, 0, 0, 0, 0, "FRA SPA NAP", "The Treaty of Barcelona"},
      {"ARG", "Ferdinand II", 1479, {1503, 12, 29}, 25, 0, 0, 0, 0, "", "The Victory of the Garigliano"},
      {"ARG", "Ferdinand II", 1479, {1512, 7, 25}, 25, 0, 0, 0, 0, "", "The Conquest of Navarre"},
      {"ARG", "Charles I", 1516, {1519, 1, 1}, 1, 0, 0, 0, 0, "", "The Revolt of the Brotherhoods"},
      {"ARG", "Charles I", 1516, {1535, 7, 21}, 25, 0, 0, 0, 0, "", "The Conquest of Tunis"},
      // Hungary: Krbava Field (9 September 1493), the crusaders turned
      // rebels beating the nobles at Varad (22 May 1514), the double wedding
      // of Vienna (22 July 1515), Belgrade lost (29 August 1521) and the
      // Treaty of Nagyvarad (24 February 1538).
      {"HUN", "Vladislaus II", 1490, {1493, 9, 9}, 41, 0, 0, 0, 0, "", "The Defeat at Krbava Field"},
      {"HUN", "Vladislaus II", 1490, {1514, 5, 22}, 1, 0, 0, 0, 0, "", "The Dozsa Rebellion"},
      {"HUN", "Vladislaus II", 1490, {1515, 7, 22}, 24, 0, 0, 0, 0, "HAB POL BOH", "The Double Wedding of Vienna"},
      {"HUN", "Louis II", 1516, {1521, 8, 29}, 41, 0, 0, 0, 0, "", "The Fall of Belgrade"},
      {"HUN", "John I Zapolya", 1526, {1538, 2, 24}, 24, 0, 0, 0, 0, "HAB TUR POL", "The Treaty of Nagyvarad"},
      // The Mamluks: Husain al-Kurdi's fleet left Suez in November 1505,
      // beat the Portuguese at Chaul in March 1508 and was destroyed at
      // Diu on 3 February 1509; al-Ghawri's new market on the site of the
      // Khan al-Khalili (1511); Ridaniya (22 January 1517).
      {"MAM", "Qansuh al-Ghawri", 1501, {1505, 11, 1}, 26, 0, 0, 0, 0, "", "The Fleet Sails from Suez"},
      {"MAM", "Qansuh al-Ghawri", 1501, {1508, 3, 1}, 25, 0, 0, 0, 0, "", "The Victory of Chaul"},
      {"MAM", "Qansuh al-Ghawri", 1501, {1509, 2, 3}, 41, 0, 0, 0, 0, "", "The Defeat at Diu"},
      {"MAM", "Qansuh al-Ghawri", 1501, {1511, 1, 1}, 38, 0, 0, 0, 0, "", "The New Market of the Khan al-Khalili"},
      {"MAM", "Tuman bay II", 1516, {1517, 1, 22}, 41, 0, 0, 0, 0, "", "The Defeat at Ridaniya"},
      // The Aztecs: the Acuecuexco aqueduct, finished in 1499, flooded the
      // city; the last New Fire was kindled in 1507; Cortes entered
      // Tenochtitlan on 8 November 1519; the smallpox broke out in early
      // October 1520; the siege began on 26 May 1521.
      {"AZT", "Ahuitzotl", 1486, {1499, 1, 1}, 41, 0, 0, 0, 0, "", "The Acuecuexco Flood"},
      {"AZT", "Moctezuma II", 1502, {1507, 1, 1}, 40, 0, 0, 0, 0, "", "The New Fire Ceremony"},
      {"AZT", "Moctezuma II", 1502, {1519, 11, 8}, 41, 0, 0, 0, 0, "", "Cortes Enters Tenochtitlan"},
      {"AZT", "Cuitlahuac", 1520, {1520, 10, 1}, 41, 0, 0, 0, 0, "", "The Smallpox Epidemic"},
      {"AZT", "Cuauhtemoc", 1520, {1521, 5, 26}, 41, 0, 0, 0, 0, "", "The Siege of Tenochtitlan"},
      // The Incas, known to the year at best: Huayna Capac's army of 40,000
      // against the risings of the north (about 1515), the war of the
      // brothers (from 1529), Huascar taken at Quipaipan (April 1532) and
      // Atahualpa at Cajamarca (16 November 1532). In April 1528 Pizarro's
      // second voyage reached Tumbes, whose people received his men kindly.
      {"INC", "Huayna Capac", 1493, {1515, 1, 1}, 35, 0, 0, 0, 0, "", "The Army of the North"},
      {"INC", "Huascar", 1527, {1528, 4, 1}, 24, 0, 0, 0, 0, "SPA POR HAB", "Pizarro's Ship at Tumbes"},
      {"INC", "Huascar", 1527, {1529, 1, 1}, 1, 0, 0, 0, 0, "", "The War of the Two Brothers"},
      {"INC", "Atahualpa", 1532, {1532, 4, 1}, 25, 0, 0, 0, 0, "", "Huascar Taken at Quipaipan"},
      {"INC", "Atahualpa", 1532, {1532, 11, 16}, 41, 0, 0, 0, 0, "", "Atahualpa Taken at Cajamarca"},
  };
  return rows;
}

}  // namespace worldgen

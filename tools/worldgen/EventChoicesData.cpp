// The decisions of the historical events: records of HistoricalEventData.cpp
// at which history put a real question to the ruler, each with the choice
// made (first) and the one refused, and the effect kind of each as the
// records use them (13 treasure, 40 good government, 41 a disaster, 1 a
// rising, 35 a levy, 50 a quarrel giving a casus belli against the tag
// with the relation change in a). The sources:
//
// - The Alhambra Decree (31 March 1492): the Jews offered the sovereigns a
//   gift of thirty thousand ducats towards the Moorish war, and Torquemada
//   broke into the audience with a crucifix: "Judas Iscariot sold his master
//   for thirty pieces of silver" (W. H. Prescott, "History of the Reign of
//   Ferdinand and Isabella", II, ch. 6); the edict stood.
// - The Diet of Vasteras (June 1527): the bishops would not give up their
//   wealth; Gustav declared he would no longer be king and left the hall,
//   and after three days the Diet yielded; the Recess gave the crown the
//   bishops' castles and the Church's superfluous revenues (Cambridge
//   Modern History, II, ch. 17). Without them the crown's levy for the debt
//   to Lubeck had Dalarna near revolt (P. B. Watson, "The Swedish
//   Revolution under Gustavus Vasa", ch. 5).
// - The Pilgrimage of Grace (October 1536): on 6 December 1536 at Doncaster
//   Norfolk, allowed by the King to promise a Parliament, repeated the
//   offer of pardon, and the commons dispersed from 8 December; Henry had
//   first sent Norfolk north with an army (tudortimes.co.uk, "The
//   Pilgrimage of Grace"; S. Loughlin, "The Pilgrimage of Grace: Rhetoric,
//   Reward and Retribution", 2013).
// - The Estates of the League (January 1593): convoked by Mayenne to elect
//   a Catholic king, with Philip II pressing the Infanta's claim; Henry IV
//   announced his conversion and abjured at Saint-Denis on 25 July 1593, was
//   crowned at Chartres on 27 February 1594 and entered Paris the next
//   month (P. Smith, "The Age of the Reformation", ch. 5; F. Guizot, "A
//   Popular History of France", V).
#include "EventTexts.h"

namespace worldgen {

const std::vector<EventDecisionRow>& EventDecisionRows() {
  static const std::vector<EventDecisionRow> rows = {
      {"SPA", "Isabella I", 1474, {1492, 3, 31}, 7, "The Alhambra Decree",
       "Isaac Abravanel and Abraham Senior offer the Crowns thirty thousand ducats for the war if the edict is "
       "withdrawn. Torquemada throws his crucifix down before them: Judas sold his master for thirty pieces of "
       "silver. Will Your Majesties hold to the edict?",
       {{{"Hold to the edict", 41, 0, 0, 0, 0, ""}, {"Take the ducats", 13, 0, 0, 0, 0, ""}}}},
      {"SWE", "Gustav I", 1523, {1527, 6, 24}, 40, "The Diet of Vasteras",
       "The bishops will not give up their castles and rents, and the crown cannot pay Lubeck. The King says he "
       "will be their king no longer. Shall the crown take the Church's wealth?",
       {{{"Take the Church's wealth", 13, 0, 0, 0, 0, ""}, {"Leave the bishops their lands", 1, 0, 0, 0, 0, ""}}}},
      {"ENG", "Henry VIII", 1509, {1536, 10, 13}, 1, "The Pilgrimage of Grace",
       "Thirty thousand pilgrims under Robert Aske stand at Doncaster, far more than Norfolk's army. Shall Norfolk "
       "promise them a pardon and a Parliament, or give battle?",
       {{{"Promise a pardon and a Parliament", 40, 0, 0, 0, 0, ""}, {"Give battle at Doncaster", 35, 0, 0, 0, 0, ""}}}},
      {"FRA", "Henry IV", 1589, {1593, 1, 1}, 1, "The Estates of the League",
       "The Estates of the League meet in Paris to choose a Catholic king, and Spain presses the Infanta's claim. "
       "Paris will not open its gates to a Protestant. Will the King hear Mass?",
       {{{"Hear Mass at Saint-Denis", 40, 0, 0, 0, 0, ""}, {"Keep the Reformed faith", 50, 0, -50, 0, 0, "SPA"}}}},
  };
  return rows;
}

}  // namespace worldgen

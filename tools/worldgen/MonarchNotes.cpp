// The note a new ruler's message box shows ("MONARCH<id>"): the ruler's
// house and what the reign is remembered for, for the crowns of England,
// France and Spain, from the same lists of monarchs as RulerData.cpp
// ("List of English monarchs", "List of French monarchs", "List of Spanish
// monarchs") and the articles on each ruler they link; every other ruler's
// note gives the years of the reign those lists record.
#include "MonarchNotes.h"

#include <string>

namespace worldgen {
namespace {

struct KnownReign {
  std::string_view tag;
  std::string_view name;
  std::string_view note;
};

const KnownReign kKnownReigns[] = {
    {"ENG", "Henry VII", "House of Tudor. He won the crown at Bosworth in 1485, ended the Wars of the Roses and refilled the treasury."},
    {"ENG", "Henry VIII", "House of Tudor. He broke with Rome, made himself head of the Church of England and dissolved the monasteries."},
    {"ENG", "Edward VI", "House of Tudor. Crowned at nine, he saw his regents bring in the Book of Common Prayer of 1549."},
    {"ENG", "Mary I", "House of Tudor. She restored the Catholic faith, married Philip of Spain and lost Calais in 1558."},
    {"ENG", "Elizabeth I", "House of Tudor. She settled the Church of England and saw the Spanish Armada beaten in 1588."},
    {"ENG", "James I", "House of Stuart. Already James VI of Scotland, he joined the two crowns in 1603, and the King James Bible bears his name."},
    {"ENG", "Charles I", "House of Stuart. He quarrelled with Parliament, lost the Civil War and was beheaded in 1649."},
    {"ENG", "Oliver Cromwell", "Lord Protector of the Commonwealth from 1653, the general of the New Model Army."},
    {"ENG", "Richard Cromwell", "Lord Protector after his father Oliver, he saw the Protectorate fall within a year."},
    {"ENG", "Charles II", "House of Stuart. Restored to the throne in 1660, he saw London burn in the Great Fire of 1666."},
    {"ENG", "James II", "House of Stuart. A Catholic king, he was driven out in the Glorious Revolution of 1688."},
    {"ENG", "William III", "House of Orange. He took the crown with Mary II after the Glorious Revolution and fought Louis XIV for most of his reign."},
    {"ENG", "Anne", "House of Stuart, its last. The Acts of Union of 1707 made her the first sovereign of Great Britain."},
    {"ENG", "George I", "House of Hanover. The Elector of Hanover succeeded under the Act of Settlement, and Walpole rose in his reign."},
    {"ENG", "George II", "House of Hanover. The last British king to lead his army in battle, at Dettingen in 1743."},
    {"ENG", "George III", "House of Hanover. His reign saw the American colonies win their independence."},
    {"FRA", "Charles VIII", "House of Valois. His march on Naples in 1494 began the Italian Wars."},
    {"FRA", "Louis XII", "House of Valois-Orleans. Called the Father of the People, he fought for Milan and Naples."},
    {"FRA", "Francis I", "House of Valois-Angouleme. A patron of the Renaissance and rival of Charles V, he was taken prisoner at Pavia in 1525."},
    {"FRA", "Henry II", "House of Valois. He took Calais from England in 1558 and died of a wound taken at a tournament."},
    {"FRA", "Francis II", "House of Valois. The husband of Mary, Queen of Scots, he reigned for seventeen months."},
    {"FRA", "Charles IX", "House of Valois. His reign fell in the Wars of Religion and saw the massacre of Saint Bartholomew's Day in 1572."},
    {"FRA", "Henry III", "House of Valois, its last king. He was murdered in 1589."},
    {"FRA", "Henry IV", "House of Bourbon, its first king. He turned Catholic, granted the Edict of Nantes in 1598 and was murdered in 1610."},
    {"FRA", "Louis XIII", "House of Bourbon. With Cardinal Richelieu he strengthened the crown and took La Rochelle in 1628."},
    {"FRA", "Louis XIV", "House of Bourbon. The Sun King built Versailles and reigned for seventy-two years."},
    {"FRA", "Louis XV", "House of Bourbon. France lost New France in the Seven Years' War of his reign."},
    {"FRA", "Louis XVI", "House of Bourbon. He aided the American Revolution, was deposed in 1792 and beheaded in 1793."},
    {"SPA", "Isabella I", "House of Trastamara. Queen of Castile, she and Ferdinand of Aragon took Granada in 1492 and sent Columbus west."},
    {"SPA", "Joanna", "House of Trastamara. Called the Mad, she was queen of Castile in name while others ruled for her."},
    {"SPA", "Philip I", "House of Habsburg. Called the Handsome, Joanna's husband was king of Castile for a few months of 1506."},
    {"SPA", "Charles I", "House of Habsburg. Also the Emperor Charles V, he saw Mexico and Peru conquered and gave up his crowns in 1556."},
    {"SPA", "Philip II", "House of Habsburg. He won at Lepanto in 1571, became king of Portugal in 1580 and sent the Armada of 1588."},
    {"SPA", "Philip III", "House of Habsburg. He left the government to the Duke of Lerma and expelled the Moriscos in 1609."},
    {"SPA", "Philip IV", "House of Habsburg. With Olivares he fought the Thirty Years' War, and Portugal broke away in 1640."},
    {"SPA", "Charles II", "House of Habsburg, its last in Spain. He died childless, and the War of the Spanish Succession followed."},
    {"SPA", "Philip V", "House of Bourbon, its first in Spain. A grandson of Louis XIV, he won his throne in the War of the Spanish Succession."},
    {"SPA", "Louis I", "House of Bourbon. The son of Philip V, he reigned seven months before smallpox killed him in 1724."},
    {"SPA", "Ferdinand VI", "House of Bourbon. He kept Spain at peace and rebuilt its navy under the Marquis of Ensenada."},
    {"SPA", "Charles III", "House of Bourbon. He reformed the government of Spain and its empire and expelled the Jesuits in 1767."},
    {"SPA", "Charles IV", "House of Bourbon. He left the government to Godoy and gave up the crown in 1808."},
};

}  // namespace

std::string MonarchNote(std::string_view tag, const HistoricRuler& ruler) {
  for (const KnownReign& known : kKnownReigns) {
    if (known.tag == tag && known.name == ruler.name) return std::string(known.note);
  }
  return std::string(ruler.name) + " ruled from " + std::to_string(ruler.start.year) + " to " +
         std::to_string(ruler.end.year) + ".";
}

}  // namespace worldgen

// The grand campaign's rulers of 1 January 1492 reign from its first day:
// they stand in the countries and in a save of that day, the reigning
// ruler of a monarch file under the file's id, so that the file's next
// ruler follows him. Also the campaign's map of that day: Granada still
// the Emirate's with Castile's host before it, Roussillon French.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ShellFixture.h"
#include "core/files/DataPath.h"
#include "core/keywords/StatementReader.h"
#include "core/time/GameClock.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/rulers/Monarch.h"
#include "game/GameStart.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

class CampaignRulers : public test::CampaignStartTest {
 protected:
  // Saves the game as the player does; the file's text.
  static std::string Save() {
    const std::string game = "scenarios\\save games\\first day.qzg";
    std::filesystem::create_directories(UserPath(game).parent_path());
    EXPECT_TRUE(GameObject()->SaveNow(game));
    return test::ReadFile(UserPath(game));
  }
  static const CCountry* Nation(const char* tag) { return GetCountry(TagToCountryId(tag)); }
};

// The name in the first monarch block of the country's section of a save
// (sections open with "country" at the start of a line); empty when there
// is none.
std::string RulerInSave(const std::string& save, const std::string& tag) {
  const std::string opening = "\ncountry";
  for (std::size_t at = save.find(opening); at != std::string::npos;) {
    const std::size_t next = save.find(opening, at + 1);
    const std::string section = save.substr(at, next == std::string::npos ? std::string::npos : next - at);
    at = next;
    const std::size_t tagAt = section.find("tag");
    if (tagAt == std::string::npos) continue;
    const std::size_t value = section.find_first_not_of(" =\t", tagAt + 3);
    if (value == std::string::npos || section.compare(value, tag.size(), tag) != 0 ||
        !std::isspace(static_cast<unsigned char>(section[value + tag.size()]))) {
      continue;
    }
    const std::size_t monarch = section.find("monarch", value);
    const std::size_t name = monarch == std::string::npos ? monarch : section.find("name", monarch);
    const std::size_t open = name == std::string::npos ? name : section.find('"', name);
    const std::size_t close = open == std::string::npos ? open : section.find('"', open + 1);
    if (close == std::string::npos) return {};
    return section.substr(open + 1, close - open - 1);
  }
  return {};
}

TEST_F(CampaignRulers, TheRulersOf1492ReignFromTheFirstDayAndStandInTheSave) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(GameClock()->GetDate(), CGameDate(0, 0, 1492));
  const std::string save = Save();
  ASSERT_FALSE(save.empty());
  struct Case {
    const char* tag;
    const char* ruler;
    bool ofAFile;  // the ruler of a monarch file, who keeps the file's id
  };
  const Case cases[] = {
      {"ENG", "Henry VII", true},          {"FRA", "Charles VIII", true},       {"SPA", "Isabella I", true},
      {"ARG", "Ferdinand II", true},       {"POR", "John II", true},            {"TUR", "Bayezid II", true},
      {"VEN", "Agostino Barbarigo", true}, {"RUS", "Ivan III", true},           {"POL", "Casimir IV", true},
      {"HUN", "Vladislaus II", true},      {"MAM", "Qaitbay", true},            {"AZT", "Ahuitzotl", true},
      {"INC", "Tupac Inca Yupanqui", true}, {"SCO", "James IV", false},         {"PAP", "Innocent VIII", false},
      {"GRA", "Muhammad XII", false},      {"PRU", "Johann von Tiefen", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const CCountry* country = Nation(c.tag);
    ASSERT_NE(country, nullptr);
    ASSERT_NE(country->monarch, nullptr);
    EXPECT_STREQ(country->monarch->Leader().GetName(), c.ruler);
    EXPECT_EQ(country->monarch->IsHistorical(), c.ofAFile);
    EXPECT_EQ(RulerInSave(save, c.tag), c.ruler);
  }
  // Henry VII is the first ruler of England's file: leader number 1.
  EXPECT_EQ(Nation("ENG")->monarch->Leader().GetId(), CObjectId(IdKind::kLeader, 1));
  EXPECT_EQ(run_->Finish(), 0);
}

TEST_F(CampaignRulers, GranadaIsTheEmiratesWithCastilesHostBeforeItAndRoussillonIsFrench) {
  ASSERT_TRUE(Start());
  const CCountry* granada = Nation("GRA");
  const CCountry* castile = Nation("SPA");
  ASSERT_NE(granada, nullptr);
  ASSERT_NE(castile, nullptr);
  ASSERT_EQ(granada->ownedProvinces.GetCount(), 1u);
  // The war of 1482 is due for a white peace at the start: it is older than
  // three years and neither side holds a province of the other.
  EXPECT_FALSE(castile->relations->IsAtWarWith(TagToCountryId("GRA")));
  EXPECT_FALSE(Nation("ARG")->relations->IsAtWarWith(TagToCountryId("GRA")));
  // Castile's host: the fifty thousand of the last campaign, in one army.
  bool host = false;
  castile->units.Each([&host](const CNamedObject* unit) { host = host || std::string(unit->GetName()) == "The Host of Santa Fe"; });
  EXPECT_TRUE(host);
  // Of Aragon's national provinces France holds one on the first day:
  // Roussillon and Cerdanya, French until January 1493.
  const CCountry* aragon = Nation("ARG");
  ASSERT_NE(aragon, nullptr);
  int french = 0;
  for (const CListCell* cell = aragon->nationalProvinces.GetFirst(); cell; cell = cell->next) {
    const i32 id = ListValueToInt(cell->value);
    if (id > 0 && GetProvince(static_cast<u32>(id)).owner == Nation("FRA")) ++french;
  }
  EXPECT_EQ(french, 1);
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz

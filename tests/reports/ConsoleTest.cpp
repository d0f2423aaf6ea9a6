// The console without a running game: its input line, history and recall
// as the keys drive them, the toggle, and the words that need no country:
// help, language, the script line, the network words with a session faked
// through the console's slots, the single-player words in a game of
// several, and the line printer of the information lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/events/CoreEvents.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "core/input/InputEvents.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "reports/console/Console.h"
#include "reports/console/ConsoleSession.h"
#include "support/TestSupport.h"
#include "ui/UiFixture.h"
#include "world/settlements/TradingPost.h"

namespace qz {
namespace {

struct FakeSession {
  bool networked = false;
  bool multiplayer = false;
  std::vector<int> created;
  std::vector<std::pair<std::string, int>> sentToGroup;
};
FakeSession gSession;

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gSession = {};
    GetConsoleSessionSlots() = {};
    GetScheduler().Clear();
  }
  void TearDown() override {
    GetConsoleSessionSlots() = {};
    GetScheduler().Clear();
  }

  // A session as the network game would fill the slots.
  static void FakeNetworkGame(bool multiplayer) {
    gSession.networked = true;
    gSession.multiplayer = multiplayer;
    ConsoleSessionSlots& slots = GetConsoleSessionSlots();
    slots.isNetworked = [] { return gSession.networked; };
    slots.isMultiplayer = [] { return gSession.multiplayer; };
    slots.localPlayerIndex = [] { return 1u; };
    slots.createGroup = [](int slot) { gSession.created.push_back(slot); };
    slots.sendToGroup = [](std::string_view text, int slot) { gSession.sentToGroup.emplace_back(text, slot); };
  }

  int Key(u32 code) {
    CInputEvent event(CQZEVT_KEYUP, IdAll);
    event.Input().code = code;
    return console_.HandleEvent(event);
  }
  int Toggle() {
    CPlainEvent event(CQZEVT_TOGGLE_CONSOLE, IdAll);
    return console_.HandleEvent(event);
  }
  void Type(std::string_view text) {
    for (const char c : text) Key(static_cast<unsigned char>(c));
  }
  // Opens the console when closed, types the line and presses Enter.
  std::vector<std::string> Run(std::string_view line) {
    if (!console_.IsOpen()) Toggle();
    console_.SetInput(line);
    Key(CConsole::kKeyEnter);
    return Output();
  }
  // What the last command printed, in the order printed.
  std::vector<std::string> Output() const {
    std::vector<std::string> lines;
    for (i32 i = 0; const CConsole::Line* line = console_.LineAt(i); ++i) {
      if (line->kind == CConsole::kCommandLine) break;
      lines.insert(lines.begin(), line->text);
    }
    return lines;
  }

  CConsole console_;
};

const std::vector<std::string> kUnknown = {"%007?unknown %006command %005error\n", "\n"};
const std::vector<std::string> kNotNetworkGame = {"%007Not A Network Game\n"};

TEST_F(ConsoleTest, TheHundredAndFirstCharacterAndCharactersACommandCannotHoldAreIgnored) {
  Toggle();
  Type("a;b\"c_d(e)f*+,-./ 9");
  EXPECT_EQ(console_.Input(), "abcd(e)f*+,-./ 9");
  Key(CConsole::kKeyEnter);
  EXPECT_EQ(console_.Input(), "");
  Type(std::string(100, 'x'));
  EXPECT_EQ(console_.Input().size(), 100u);
  EXPECT_EQ(Key('y'), kConsumed);  // taken all the same
  EXPECT_EQ(console_.Input(), std::string(100, 'x'));
  Key(CConsole::kKeyBackspace);
  Type("yz");
  EXPECT_EQ(console_.Input(), std::string(99, 'x') + "y");
  // Codes past a byte keep only their low byte, which must be typeable.
  console_.SetInput("");
  Key(0x100 + 'q');
  Key(255);  // F1
  EXPECT_EQ(console_.Input(), "q");
}

TEST_F(ConsoleTest, TheToggleIsSeenByOthersAndWhileOpenEveryKeyIsTaken) {
  EXPECT_EQ(Key('a'), kNotConsumed);
  EXPECT_EQ(console_.Height(), 0);
  EXPECT_EQ(Toggle(), kNotConsumed);
  EXPECT_TRUE(console_.IsOpen());
  EXPECT_EQ(console_.Height(), CConsole::kOpenHeight);
  EXPECT_EQ(Key('a'), kConsumed);
  EXPECT_EQ(Key(3), kConsumed);  // arrow left: nothing, yet taken
  CInputEvent click(CQZEVT_MOUSELBUP, IdAll);
  EXPECT_EQ(console_.HandleEvent(click), kNotConsumed);
  EXPECT_EQ(Toggle(), kNotConsumed);
  EXPECT_FALSE(console_.IsOpen());
  EXPECT_EQ(Key('b'), kNotConsumed);
  EXPECT_EQ(console_.Height(), 0);
  // The input line and the history survive closing.
  Toggle();
  EXPECT_EQ(console_.Input(), "a");
}

// Drawn on a screen: open, the top left half darkens; closed by the toggle
// alone, with no other event after it, nothing is drawn.
class ConsoleDrawTest : public test::UiTest {};

TEST_F(ConsoleDrawTest, AConsoleClosedByItsToggleIsNoLongerDrawn) {
  CConsole console;
  CPlainEvent toggle(CQZEVT_TOGGLE_CONSOLE, IdAll);
  const u16 white = 0xFFFF;
  const auto fill = [&] { std::fill_n(reinterpret_cast<u16*>(Back()->pixels), Back()->rowStride / 2 * 600, white); };
  fill();
  console.HandleEvent(toggle);
  console.Draw();
  EXPECT_NE(Pixel(10, 10), white);
  EXPECT_EQ(Pixel(10, 400), white);
  console.HandleEvent(toggle);
  fill();
  console.Draw();
  EXPECT_EQ(Pixel(10, 10), white);
}

// Over a bright backdrop the panel is halved, and each line once more under
// its own extent, so white letters stand on a dark strip; beside the line the
// game still shows at half brightness.
TEST_F(ConsoleDrawTest, EachLineStandsOnAStripDarkerThanThePanel) {
  CConsole console;
  CPlainEvent toggle(CQZEVT_TOGGLE_CONSOLE, IdAll);
  std::fill_n(reinterpret_cast<u16*>(Back()->pixels), Back()->rowStride / 2 * 600, u16{0xFFFF});
  console.AddPrinted("zzzz");
  console.HandleEvent(toggle);
  console.Draw();
  CBitmapFont* font = CFontCache::GetFont(CConsole::kFontFile);
  ASSERT_NE(font, nullptr);
  const i32 w = font->GetTextWidth("zzzz"), h = font->GetCellHeight();
  const i32 lineY = 300 - 2 * h + 1;
  const struct {
    i32 x, y;
    u16 value;
  } cases[] = {
      {w + 1, lineY, 0x39E7},   // the strip just past the text: a quarter
      {w + 12, lineY, 0x7BEF},  // the panel beside the line: a half
      {2, 300 - h + 1, 0x7BEF}, // the empty input line has no strip
      {600, lineY, 0xFFFF},     // right of the panel, untouched
  };
  for (const auto& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.value) << c.x << "," << c.y;
}

TEST_F(ConsoleTest, AfterTwoHundredLinesTheOldestGoesAndADroppedCommandCannotBeRecalled) {
  Run("goto first");  // a command and its empty line
  EXPECT_EQ(console_.LineCount(), 2);
  EXPECT_EQ(console_.CommandCount(), 1);
  for (int i = 0; i < 198; ++i) console_.Print("line %d\n", {i});
  EXPECT_EQ(console_.LineCount(), 200);
  EXPECT_EQ(console_.LineAt(199)->text, "goto first");
  console_.Print("one more\n");
  EXPECT_EQ(console_.LineCount(), 200);
  EXPECT_EQ(console_.CommandCount(), 0);
  EXPECT_EQ(console_.LineAt(0)->text, "one more\n");
  EXPECT_EQ(console_.LineAt(199)->text, "\n");
  Key(CConsole::kKeyUp);
  EXPECT_EQ(console_.Input(), "");
  EXPECT_EQ(console_.Recall(), 0);
}

TEST_F(ConsoleTest, RecallStopsAtTheOldestAndTheNewestCommand) {
  Toggle();
  Key(CConsole::kKeyUp);  // no commands yet: nothing
  EXPECT_EQ(console_.Recall(), 0);
  EXPECT_EQ(console_.Input(), "");
  Run("goto a");
  Run("goto b");
  Run("goto c");
  Key(CConsole::kKeyUp);
  EXPECT_EQ(console_.Input(), "goto c");
  Key(CConsole::kKeyDown);  // from the newest recalled: nothing
  EXPECT_EQ(console_.Input(), "goto c");
  EXPECT_EQ(console_.Recall(), 1);
  for (int i = 0; i < 5; ++i) Key(CConsole::kKeyUp);
  EXPECT_EQ(console_.Input(), "goto a");  // past the oldest it stays there
  EXPECT_EQ(console_.Recall(), 3);
  Key(CConsole::kKeyDown);
  EXPECT_EQ(console_.Input(), "goto b");
  Key(CConsole::kKeyEnter);
  EXPECT_EQ(console_.Recall(), 0);
  EXPECT_EQ(console_.CommandCount(), 4);
}

TEST_F(ConsoleTest, HelpInAnyCasePrintsTheThirteenHelpLines) {
  const std::vector<std::string> help = {
      "%070     Help\n",         "%070----------------\n",
      "%070creategroup %077name (0-9)\n",
      "%070closegroup %077(0-9)\n",
      "%070messall %077'text'\n",
      "%070messgroup %077'text'\n",
      "%070addplayer %077 Group(0-9) CountryTag\n",
      "%070removeplayer %077CountryTag\n",
      "%070listplayers\n",
      "%070load %077filename\n",
      "%070save %077filename\n",
      "%070----------------\n",
      "%070READY.\n",
  };
  for (const char* word : {"HELP", "help", "Help", "hElP me"}) EXPECT_EQ(Run(word), help) << word;
}

TEST_F(ConsoleTest, AnEmptyLineIsACommandAndPrintsAnEmptyLine) {
  EXPECT_EQ(Run(""), std::vector<std::string>{"\n"});
  EXPECT_EQ(Run("   "), std::vector<std::string>{"\n"});
  EXPECT_EQ(console_.CommandCount(), 2);
  EXPECT_EQ(Run("frobnicate"), kUnknown);
}

TEST_F(ConsoleTest, TheNetworkWordsInANetworkedGame) {
  FakeNetworkGame(true);
  // The message is one word: only the first is sent.
  EXPECT_EQ(Run("messall a b"), std::vector<std::string>{"%070 Message sent to all players\n"});
  std::vector<std::string> chats;
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    if (const auto* chat = dynamic_cast<CChatEvent*>(&event)) {
      chats.emplace_back(chat->GetText());
      EXPECT_EQ(chat->GetPlayerIndex(), 1);
      EXPECT_TRUE(event.toNetwork != 0 && event.toLocal != 0);
    }
  });
  EXPECT_EQ(chats, std::vector<std::string>{"a"});

  const struct {
    const char* line;
    std::vector<std::string> printed;
  } cases[] = {
      {"creategroup x 12", {"%007Usage: %077creategroup name 0-9\n"}},
      {"creategroup x", {"%007Usage: %077creategroup name 0-9\n"}},
      {"creategroup x y", {"%007Usage: %077creategroup name 0-9\n"}},
      {"messgroup 3", {"%007Usage: %077messgroup num mess\n"}},
      {"messgroup 10 hi", {"%007Usage: %077messgroup num mess\n"}},
      {"closegroup -1", {"%007Usage: %077closegroup 0-9\n"}},
      {"messall", {"%007Usage: %077messall message\n"}},
      {"addplayer 3", {"%007Usage: %077addplayer group COUNTRYTAG\n"}},
      {"removeplayer 11 FRA", {"%007Usage: %077removeplayer group COUNTRYTAG\n"}},
      {"addplayer 3 ZZZ", {"%007 Wrong CountryTAG\n"}},
  };
  for (const auto& each : cases) EXPECT_EQ(Run(each.line), each.printed) << each.line;
  EXPECT_TRUE(gSession.created.empty());
  EXPECT_TRUE(gSession.sentToGroup.empty());

  EXPECT_EQ(Run("creategroup x 3"), std::vector<std::string>{"%770Group Created\n"});
  EXPECT_EQ(gSession.created, std::vector<int>{3});
  EXPECT_EQ(Run("messgroup 3 hello there"), std::vector<std::string>{"%070Message sent to all players in group %550#3\n"});
  ASSERT_EQ(gSession.sentToGroup.size(), 1u);
  EXPECT_EQ(gSession.sentToGroup[0], (std::pair<std::string, int>{"hello", 3}));
}

TEST_F(ConsoleTest, WithoutANetworkGameTheGroupWordsSaySo) {
  const struct {
    const char* line;
    std::vector<std::string> printed;
  } cases[] = {
      {"closegroup 1", kNotNetworkGame},
      {"creategroup x 12", kNotNetworkGame},  // the group is checked only in a network game
      {"messall hi", kNotNetworkGame},
      {"messgroup 3", kNotNetworkGame},
      {"messgroup 3 hi", {"%007Usage: %077messgroup num mess\n"}},
      {"listplayers", kNotNetworkGame},
      {"closegroup", {"%007Usage: %077closegroup 0-9\n"}},
  };
  for (const auto& each : cases) EXPECT_EQ(Run(each.line), each.printed) << each.line;
  EXPECT_TRUE(GetScheduler().IsEmpty());
}

TEST_F(ConsoleTest, InAGameOfSeveralTheSinglePlayerWordsAreUnknown) {
  FakeNetworkGame(true);
  const char* words[] = {"cardinaux", "stormhelde", "ironcrowntsar", "palvon",     "mire",     "brask",
                         "farsight",  "fogbreak",   "quetzarin",     "grimlockarmys", "willowmere", "norvik",
                         "skiff",     "brondale",   "velmar",        "hastigan",   "plume",    "zent",
                         "corvani",   "wendle",     "tarvek",        "glimp",      "brisco",   "tlcauvawbkr",
                         "event 12 fra", "event 12", "revolt 5", "info eng", "ai tur", "dump eng", "(+ 1 2)", "(x"};
  for (const char* line : words) EXPECT_EQ(Run(line), kUnknown) << line;
  EXPECT_TRUE(GetScheduler().IsEmpty());
}

TEST_F(ConsoleTest, AScriptLineSaysThereIsNoScriptSystem) {
  const std::vector<std::string> printed = {"\nError: Script system not initialized!\n", "\n"};
  EXPECT_EQ(Run("(print 1)"), printed);
  EXPECT_EQ(Run("(+ 1 2"), printed);
}

TEST_F(ConsoleTest, LanguageReloadsTheTextsAndPrintsTheirNameAsItIs) {
  SetDataRoot(test::TestDataDir());
  ASSERT_TRUE(TextDB().Load(0));
  const std::vector<std::string> usage = {"%007usage :  %077language num should be between 0 - 9\n"};
  EXPECT_EQ(Run("language 10"), usage);
  EXPECT_EQ(Run("language -1"), usage);
  EXPECT_EQ(Run("language"), usage);
  EXPECT_EQ(Run("language one"), usage);
  // Every column holds the English texts.
  const std::string name = "Language: English";
  ASSERT_EQ(TextDB().GetText("LANGUAGE"), name);
  EXPECT_EQ(Run("language 1"), std::vector<std::string>{name});
  EXPECT_EQ(Run("LANGUAGE 0"), std::vector<std::string>{name});
}

TEST_F(ConsoleTest, WithoutAGameLoadAndSaveOnlyShowTheirUsage) {
  const std::vector<std::string> load = {"\n%007Usage :  %077load %077filename\n", "\n"};
  const std::vector<std::string> save = {"\n%007Usage :  %077save %077filename\n", "\n"};
  EXPECT_EQ(Run("load probe"), load);
  EXPECT_EQ(Run("save probe"), save);
  EXPECT_EQ(Run("load"), load);
  EXPECT_EQ(Run("save ../up"), save);
}

TEST_F(ConsoleTest, TheLinePrinterAddsFormattedLinesAsTheyAre) {
  CreateConsole();
  CConsole* console = Console();
  ASSERT_NE(console, nullptr);
  CreateConsole();  // a second start keeps the console and its history
  EXPECT_EQ(Console(), console);
  CTradingPost post;
  post.SetName("Elmina");
  post.SetLevel(3.0f);
  post.PrintInfo(&PrintConsoleLine);
  PrintConsoleLine("50% more %d");
  ASSERT_EQ(console->LineCount(), 4);
  EXPECT_EQ(console->LineAt(3)->text, "%BLUE TradePost %WHITE Elmina\n");
  EXPECT_EQ(console->LineAt(2)->text, "Level %GREEN 3\n");
  EXPECT_EQ(console->LineAt(0)->text, "50% more %d");
  EXPECT_EQ(console->LineAt(0)->kind, CConsole::kPrintedLine);
  DeleteConsole();
  EXPECT_EQ(Console(), nullptr);
  PrintConsoleLine("nowhere");  // without a console: nothing
}

}  // namespace
}  // namespace qz

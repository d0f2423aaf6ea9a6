/*
 * Plays a parsed script against the running game by posting mouse and key messages to its window.
 * InstallPlayScript reads the script named in the environment, creates the one driver and hangs
 * its Frame on two frame hooks. Each Frame counts down a pause, clicks a message box if told to,
 * or runs steps until one has to wait. Steps look their targets up afresh on every try, among the
 * screens and windows open at that moment. The driver speaks to the outside through files in the
 * marks folder: NAME.ready for a shot, done or failed for the end.
 */
#include "app/gallery/PlayScriptDriver.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/gallery/PlayScript.h"
#include "app/shell/AppState.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/WindowProc.h"
#include "core/time/GameClock.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "frontend/FrontEndManager.h"
#include "frontend/panels/CountryChooser.h"
#include "frontend/screens/FrontEndScreen.h"
#include "frontend/screens/SinglePlayerSetupScreen.h"
#include "game/GameStart.h"
#include "military/units/Unit.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/ButtonSet.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/map/MapConstants.h"
#include "os/display/InputSource.h"
#include "platform/sprites/SpriteSet.h"
#include "platform/sprites/SpriteView.h"
#include "os/display/Window.h"
#include "reports/briefing/HintWindow.h"
#include "reports/briefing/ScenarioInfoWindow.h"
#include "reports/menu/OptionsMenu.h"
#include "reports/messages/MessageBoxes.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/FileDialog.h"
#include "ui/toolkit/FileListBox.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/TextEntry.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"

namespace qz {
// Named apart: the gallery's files are compiled together in one unit.
namespace play_driver {
namespace {

using os::InputKind;

// Frames after each click or key, enough for a screen it opens to take
// input; frames a shot stands before it is marked; frames a step may wait
// for its condition or target, and for its capture.
constexpr int kSettleFrames = 8;
constexpr int kShotFrames = 30;
// Counts tries of one step, so frames spent in a pause or on answering boxes do not use it up.
constexpr int kPatienceFrames = 20000;
// Differs from the 0 of a finished script, so whoever started the game can tell the two ends
// apart.
constexpr int kFailedExitCode = 3;
// Clicks on one box's button before the script gives up on it: a click
// may land while the box is still taking its place.
constexpr int kMostClicksOnABox = 5;

struct ScreenPoint {
  i32 x = 0;
  i32 y = 0;
};

// The whole word must be a decimal number: "48" and "-5" pass, while "", "+5", "4x" and a value
// too large for i32 give nothing.
std::optional<i32> Number(const std::string& word) {
  i32 value = 0;
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || ptr != word.data() + word.size()) return std::nullopt;
  return value;
}

// Gives an empty string past the last word, so callers can ask for an argument that the parser
// does not insist on.
std::string WordAt(const PlayStep& step, std::size_t index) {
  return index < step.words.size() ? step.words[index] : std::string();
}

// The front-most window of its kind: where boxes stack, the player sees and
// clicks the one in front, and a click aimed at one behind it lands on it.
template <class T>
T* OpenSidebarWindow() {
  const CSidebar* sidebar = GetSidebar();
  if (!sidebar) return nullptr;
  for (const CListCell* cell = sidebar->windows.GetLast(); cell; cell = cell->previous) {
    // A removed cell may still be linked in the list, but its window no longer counts as open.
    if (cell->removed) continue;
    // The cast also accepts classes derived from T, so asking for a base box finds its special
    // kinds as well.
    if (auto* window = dynamic_cast<T*>(static_cast<CNamedObject*>(cell->value))) return window;
  }
  return nullptr;
}

// Null when another screen is current or there is none, so callers have a single pointer to test.
CSinglePlayerSetupScreen* SetupScreen() {
  return dynamic_cast<CSinglePlayerSetupScreen*>(FrontEndManager().CurrentScreen());
}

i32 FrontEndScreenOf(const std::string& name) {
  if (name == "main") return screen_id::kMainMenu;
  if (name == "setup") return screen_id::kSinglePlayer;
  if (name == "winner") return screen_id::kWinner;
  if (name == "loser") return screen_id::kLoser;
  // The parser checks only verbs and word counts, so an unknown screen name comes as far as this.
  return -1;
}

bool ShowsFrontEndScreen(const std::string& name) {
  const CFrontEndScreen* screen = FrontEndManager().CurrentScreen();
  return FrontEndManager().IsShowing() && screen && screen->GetOwnId() == FrontEndScreenOf(name);
}

// False both for a stopped clock and for no game at all, which is why "until stopped" asks for the
// game object as well.
bool ClockRunning() { return GameObject() && GameClock() && GameClock()->IsRunning(); }

CFileDialog* OpenFileDialog() {
  const COptionsMenu* menu = OpenOptionsMenu();
  return menu ? menu->FileDialog() : nullptr;
}

ScreenPoint MiddleOf(i32 x, i32 y, i32 width, i32 height) {
  return ScreenPoint{x + width / 2, y + height / 2};
}

// Takes the first line whose name matches exactly, capitals included. The name is one word of the
// script, so it cannot hold a blank. The point lies a little inside the line, which is enough for
// a click to hit it.
std::optional<ScreenPoint> ListLine(CFileListBox* list, const std::string& name) {
  if (!list) return std::nullopt;
  for (i32 i = 0; i < list->LineCount(); ++i) {
    const CFileListItem* item = list->Item(i);
    if (item && item->name == name) return ScreenPoint{item->x + 4, item->y + 4};
  }
  return std::nullopt;
}

std::optional<ScreenPoint> ShieldOf(const std::string& tag) {
  const CSinglePlayerSetupScreen* setup = SetupScreen();
  if (!setup || !setup->chooser) return std::nullopt;
  // Shields are matched by country id, not by their place in the row, so a script does not depend
  // on the chooser's order.
  const u32 id = TagToCountryId(tag.c_str());
  for (int i = 0; i < setup->chooser->Count(); ++i) {
    const CCountryButton* shield = setup->chooser->Shield(i);
    if (shield && shield->countryId == id) return MiddleOf(shield->x, shield->y, shield->GetWidth(), shield->GetHeight());
  }
  return std::nullopt;
}

std::optional<ScreenPoint> StartButton() {
  const CSinglePlayerSetupScreen* setup = SetupScreen();
  const CPictureButton* start = setup ? setup->buttons[setup_button::kStart].get() : nullptr;
  // A disabled button counts as not found, so a click on "start" waits until the setup screen
  // allows it.
  if (!start || start->disabled) return std::nullopt;
  return ScreenPoint{start->x + 6, start->y + 6};
}

std::optional<ScreenPoint> BarButton(const std::string& word) {
  const CMainInterface* ui = CurrentPlayerInterface();
  const std::optional<i32> id = Number(word);
  // A word that is no number gives no button, just like an id the interface does not have.
  const CInterfaceButton* button = ui && id ? ui->GetButton(*id) : nullptr;
  if (!button) return std::nullopt;
  return MiddleOf(button->x, button->y, button->GetWidth(), button->GetHeight());
}

std::optional<ScreenPoint> MenuButton(const std::string& word) {
  static constexpr std::pair<const char*, COptionsMenu::Button> kButtons[] = {
      {"load", COptionsMenu::kLoad},   {"save", COptionsMenu::kSave}, {"options", COptionsMenu::kOptions},
      {"hints", COptionsMenu::kHints}, {"quit", COptionsMenu::kQuit}, {"back", COptionsMenu::kBack},
  };
  const COptionsMenu* menu = OpenOptionsMenu();
  if (!menu) return std::nullopt;
  for (const auto& [name, which] : kButtons) {
    if (word != name) continue;
    const CPictureButton* button = menu->GetButton(which);
    if (button) return MiddleOf(button->x, button->y, button->GetWidth(), button->GetHeight());
  }
  return std::nullopt;
}

std::optional<ScreenPoint> NameField() {
  const CFileDialog* dialog = OpenFileDialog();
  if (!dialog) return std::nullopt;
  const CTextEntry& field = dialog->NameField();
  // The field keeps its edges instead of a size, so the middle is their mean: left 100 and right
  // 180 give 140.
  return ScreenPoint{(field.left + field.right) / 2, (field.top + field.bottom) / 2};
}

std::optional<ScreenPoint> DialogOk() {
  const CFileDialog* dialog = OpenFileDialog();
  if (!dialog || !dialog->okButton) return std::nullopt;
  const CPictureButton& ok = *dialog->okButton;
  return MiddleOf(ok.x, ok.y, ok.GetWidth(), ok.GetHeight());
}

std::optional<ScreenPoint> QuestionButton() {
  const CQuestionBox* question = OpenSidebarWindow<CQuestionBox>();
  const CButton* first = question ? question->First() : nullptr;
  if (!first) return std::nullopt;
  return MiddleOf(first->x, first->y, first->GetWidth(), first->GetHeight());
}

std::optional<ScreenPoint> ResumeButton() {
  const CScenarioInfoWindow* window = OpenSidebarWindow<CScenarioInfoWindow>();
  const CButton* button = window ? window->Button() : nullptr;
  if (!button) return std::nullopt;
  return MiddleOf(button->x, button->y, button->GetWidth(), button->GetHeight());
}

std::optional<ScreenPoint> HintClose() {
  const CHintWindow* hint = OpenSidebarWindow<CHintWindow>();
  const CButton* button = hint ? hint->CloseButton() : nullptr;
  if (!button) return std::nullopt;
  return MiddleOf(button->x, button->y, button->GetWidth(), button->GetHeight());
}

// Gives nothing for an id of 0 or less, or when the province's centre has no place on the screen.
// The step then waits for the map to show it instead of clicking elsewhere.
std::optional<ScreenPoint> OnTheMap(i32 provinceId) {
  if (provinceId <= 0) return std::nullopt;
  const CMapPoint centre = GetProvinceCentre(provinceId);
  CMapPoint screen;
  if (!MapToScreen(centre.x, centre.y, screen)) return std::nullopt;
  return ScreenPoint{screen.x, screen.y};
}

// The figure of a country's first army that stands on the screen.
std::optional<ScreenPoint> FirstArmyOf(const std::string& tag) {
  const CCountry* country = GetCountry(TagToCountryId(tag.c_str()));
  if (!country) return std::nullopt;
  std::optional<ScreenPoint> found;
  country->units.Each([&](CNamedObject* object) {
    const auto* unit = dynamic_cast<const CUnit*>(object);
    // Each visits every unit, so the test of found keeps the first match. The army's province must
    // be on the screen too, although the click goes to the figure and not to the province's
    // centre.
    if (found || !unit || unit->deleted || !unit->IsLand() || !OnTheMap(static_cast<i32>(unit->GetLocation()))) return;
    const CSpriteSet* figure = unit->GetMapSprite();
    if (!figure || figure->IsHidden()) return;
    // The figure's position is in map coordinates and has to be converted before the pointer can
    // go there.
    const SpritePoint point = SpriteMapToScreen(figure->GetX(), figure->GetY());
    found = ScreenPoint{point.x, point.y};
  });
  return found;
}

std::optional<ScreenPoint> CapitalOf(const std::string& tag) {
  const CCountry* country = GetCountry(TagToCountryId(tag.c_str()));
  return country ? OnTheMap(country->capital) : std::nullopt;
}

// A land province beside the selected army's, on the screen: where a
// player sends it for a first march.
std::optional<ScreenPoint> BesideSelection() {
  const CMainInterface* ui = CurrentPlayerInterface();
  const CUnit* first = nullptr;
  if (ui) ui->Selection().ForEachUnit([&](const CUnit* unit) { first = first ? first : unit; });
  // The location is checked before GetProvince is asked for it, and the same is done for each
  // neighbour below.
  if (!first || !IsMapProvince(first->GetLocation())) return std::nullopt;
  const CProvince& here = GetProvince(first->GetLocation());
  const CProvinceNeighbours& list = here.Neighbours();
  // Only entries below the land count are read, which relies on the land neighbours standing first
  // in the list.
  for (int i = 0; i < list.GetLandCount(); ++i) {
    const u32 id = list.At(i).provinceId;
    // The neighbour must belong to the owner of the province the army stands in, which need not be
    // the army's own country.
    if (!IsMapProvince(id) || GetProvince(id).owner != here.owner) continue;
    if (auto point = OnTheMap(static_cast<i32>(id))) return point;
  }
  return std::nullopt;
}

// The default argument is evaluated at each call, so a plain BoxButton() looks for the front-most
// box anew. AnswerABox passes the box it already holds, so that the button and the serial it
// counts belong to the same box.
std::optional<ScreenPoint> BoxButton(const CMessageButtonsBox* box = OpenSidebarWindow<CMessageButtonsBox>()) {
  const CButton* first = box ? box->First() : nullptr;
  if (!first) return std::nullopt;
  return MiddleOf(first->x, first->y, first->GetWidth(), first->GetHeight());
}

// Nothing is returned both for a target that is not there yet and for a word that is not known.
// Click and Point wait in either case, so a misspelt target fails only when the patience runs out.
std::optional<ScreenPoint> FindTarget(const PlayStep& step) {
  const std::string kind = WordAt(step, 0);
  const std::string argument = WordAt(step, 1);
  // A leading number means screen pixels: "640 360" gives that point, and "640" alone gives
  // nothing.
  if (const auto x = Number(kind)) {
    const auto y = Number(argument);
    if (!y) return std::nullopt;
    return ScreenPoint{*x, *y};
  }
  if (kind == "scenario") return ListLine(SetupScreen() ? SetupScreen()->scenarios.get() : nullptr, argument);
  if (kind == "saved") return ListLine(SetupScreen() ? SetupScreen()->savedGames.get() : nullptr, argument);
  if (kind == "shield") return ShieldOf(argument);
  if (kind == "start") return StartButton();
  if (kind == "bar") return BarButton(argument);
  if (kind == "menu") return MenuButton(argument);
  if (kind == "field") return NameField();
  if (kind == "ok") return DialogOk();
  if (kind == "question") return QuestionButton();
  if (kind == "resume") return ResumeButton();
  if (kind == "hint-close") return HintClose();
  if (kind == "box") return BoxButton();
  if (kind == "capital") return CapitalOf(argument);
  if (kind == "beside-selection") return BesideSelection();
  if (kind == "army") return FirstArmyOf(argument);
  if (kind == "province") return Number(argument) ? OnTheMap(*Number(argument)) : std::nullopt;
  return std::nullopt;
}

// Keeps the place in the script between frames. Frame must be called once per frame, since pauses,
// patience and the standing time of a shot are all counted in its calls.
class CPlayScriptDriver {
 public:
  CPlayScriptDriver(std::vector<PlayStep> steps, std::filesystem::path marks)
      : steps_(std::move(steps)), marks_(std::move(marks)) {}

  void Frame() {
    if (finished_) return;
    // During a pause neither boxes nor steps are looked at, so the game has time to react to the
    // last input.
    if (pause_ > 0) {
      --pause_;
      return;
    }
    // Boxes come before the step, as one may cover its target. While a shot is marked they are
    // left alone, because a click would change the screen being captured.
    if (answerBoxes_ && !shotMarked_ && AnswerABox()) return;
    while (next_ < steps_.size()) {
      // waited_ is still 0 on a step's first try only, so each step is traced once however long it
      // waits.
      if (waited_ == 0) Trace(steps_[next_]);
      const Outcome outcome = Run(steps_[next_]);
      if (outcome == Outcome::kNotYet) {
        // The same step is run again next frame. With a patience of 20000 it fails on the 20001st
        // try that comes to nothing.
        if (++waited_ > kPatienceFrames) Fail(steps_[next_], "did not come true in time");
        return;
      }
      if (outcome == Outcome::kFailed) return Fail(steps_[next_], "cannot be played");
      ++next_;
      waited_ = 0;
      if (outcome == Outcome::kPause) return;
    }
    // A script that runs out of steps ends just as if its last line were "end".
    Finish("done", 0);
  }

 private:
  // kNext goes on to the following step in the same frame, and kPause does so in a later one.
  // kNotYet keeps the step for another try, and kFailed ends the script.
  enum class Outcome { kNext, kPause, kNotYet, kFailed };

  Outcome Run(const PlayStep& step) {
    if (step.verb == "wait") {
      // "wait 5" sets the pause here, the next five frames count it down and the sixth runs the
      // following step. A word that is no number counts as 0.
      pause_ = Number(WordAt(step, 0)).value_or(0);
      return Outcome::kPause;
    }
    if (step.verb == "until") {
      if (!Holds(step)) return Outcome::kNotYet;
      // A screen that just came takes input only after a few frames.
      pause_ = kSettleFrames;
      return Outcome::kPause;
    }
    if (step.verb == "click" || step.verb == "rclick") return Click(step, step.verb == "click");
    if (step.verb == "point") return Point(step);
    if (step.verb == "key") return Key(step);
    if (step.verb == "type") return Type(step.rest);
    if (step.verb == "shot") return Shot(step);
    if (step.verb == "boxes") {
      // Any word but "answer" turns the answering off.
      answerBoxes_ = WordAt(step, 0) == "answer";
      return Outcome::kNext;
    }
    // Only "end" gets here, since the parser lets no other verb through. The kPause leaves the
    // loop in Frame, and finished_ keeps later frames from ending the script twice.
    Finish("done", 0);
    return Outcome::kPause;
  }

  // Most of the "no-" conditions would hold trivially where there is no game interface, so they
  // ask for ui first: "until no-menu" does not come true in the front end. A condition that is not
  // known never holds.
  bool Holds(const PlayStep& step) {
    const std::string what = WordAt(step, 0);
    const CMainInterface* ui = CurrentPlayerInterface();
    if (what == "screen") return ShowsFrontEndScreen(WordAt(step, 1));
    if (what == "scenario-window") return OpenSidebarWindow<CScenarioInfoWindow>() != nullptr;
    if (what == "no-scenario-window") return ui && OpenSidebarWindow<CScenarioInfoWindow>() == nullptr;
    if (what == "running") return ClockRunning();
    if (what == "stopped") return GameObject() && !ClockRunning();
    // A missing or malformed number is an empty optional, which equals no window id.
    if (what == "window") return ui && Number(WordAt(step, 1)) == ui->GetOpenWindowId();
    if (what == "report") return ui && YearReportBookOpen();
    if (what == "no-report") return ui && !YearReportBookOpen();
    if (what == "menu") return OpenOptionsMenu() != nullptr;
    if (what == "no-menu") return ui && OpenOptionsMenu() == nullptr;
    if (what == "dialog") return OpenFileDialog() != nullptr;
    if (what == "box") return OpenSidebarWindow<CMessageButtonsBox>() != nullptr;
    if (what == "hint") return OpenSidebarWindow<CHintWindow>() != nullptr;
    if (what == "no-hint") return ui && OpenSidebarWindow<CHintWindow>() == nullptr;
    if (what == "question") return OpenSidebarWindow<CQuestionBox>() != nullptr;
    if (what == "selected") return ui && !ui->Selection().IsEmpty();
    if (what == "days") return DaysPassed() >= Number(WordAt(step, 1)).value_or(0);
    return false;
  }

  // Days count from the first time a script asks with a game clock there, not from the start of
  // the game. If "until days 10" is first asked on day 100 it holds on day 110, and a later "until
  // days 30" holds on day 130, since the start is kept.
  i32 DaysPassed() {
    if (!GameObject() || !GameClock()) return 0;
    const i32 today = GameClock()->GetDate().DayNumber();
    if (!firstDay_) firstDay_ = today;
    return today - *firstDay_;
  }

  // A player who reads each box as it opens and clicks its first button.
  bool AnswerABox() {
    const CMessageButtonsBox* box = OpenSidebarWindow<CMessageButtonsBox>();
    const std::optional<ScreenPoint> point = BoxButton(box);
    if (!point) return false;
    // A box that its button does not close would hold the script for ever.
    clicksOnBox_ = box->Serial() == answeredBox_ ? clicksOnBox_ + 1 : 1;
    answeredBox_ = box->Serial();
    if (clicksOnBox_ > kMostClicksOnABox && next_ < steps_.size()) {
      Fail(steps_[next_], "a box stays open however often its first button is clicked");
      return true;
    }
    ClickAt(*point, true);
    return true;
  }

  Outcome Click(const PlayStep& step, bool left) {
    const std::optional<ScreenPoint> point = FindTarget(step);
    // A missing target may still appear, so it is waited for, while a missing window ends the
    // script at once.
    if (!point) return Outcome::kNotYet;
    return ClickAt(*point, left) ? Outcome::kPause : Outcome::kFailed;
  }

  // The pointer rests on the target, for its rollover texts.
  Outcome Point(const PlayStep& step) {
    const std::optional<ScreenPoint> point = FindTarget(step);
    if (!point) return Outcome::kNotYet;
    if (!MovePointer(*point)) return Outcome::kFailed;
    pause_ = kSettleFrames;
    return Outcome::kPause;
  }

  // The window system's pointer goes where the player's hand would, so that
  // what follows the pointer (rollovers, the cursor) sees it there.
  static os::Window* MovePointer(ScreenPoint point) {
    // Returns the window so that ClickAt can post to it, or null when there is none.
    os::Window* window = App().window.get();
    if (!window) return nullptr;
    std::fprintf(stderr, "play script: pointer at %d %d\n", point.x, point.y);
    window->MoveCursor(point.x, point.y);
    return window;
  }

  bool ClickAt(ScreenPoint point, bool left) {
    os::Window* window = MovePointer(point);
    if (!window) return false;
    const InputKind down = left ? InputKind::kLeftButtonDown : InputKind::kRightButtonDown;
    const InputKind up = left ? InputKind::kLeftButtonUp : InputKind::kRightButtonUp;
    const u32 button = left ? os::mk::kLeftButton : os::mk::kRightButton;
    // The press names its button as held and the release names none, because by then no button is
    // down. Both carry the same point, so they land on the same control.
    window->Post(os::InputWindowMessage(os::MouseMessage(down, point.x, point.y, button)));
    window->Post(os::InputWindowMessage(os::MouseMessage(up, point.x, point.y)));
    pause_ = kSettleFrames;
    return true;
  }

  Outcome Key(const PlayStep& step) {
    const unsigned code = KeyCodeOfName(WordAt(step, 0));
    os::Window* window = App().window.get();
    // Waiting cannot mend an unknown key name, so the step fails at once.
    if (code == 0 || !window) return Outcome::kFailed;
    window->Post(os::InputWindowMessage(os::KeyMessage(InputKind::kKeyDown, code)));
    // The window system types the control characters of these keys too.
    if (code == 0x0D || code == 0x08 || code == os::vk::kEscape) {
      window->Post(os::InputWindowMessage(os::KeyMessage(InputKind::kChar, code)));
    }
    // The release comes last: "enter" posts key down, character and key up, all with code 13,
    // while "home" posts only down and up.
    window->Post(os::InputWindowMessage(os::KeyMessage(InputKind::kKeyUp, code)));
    pause_ = kSettleFrames;
    return Outcome::kPause;
  }

  Outcome Type(const std::string& text) {
    os::Window* window = App().window.get();
    if (!window) return Outcome::kFailed;
    for (const char c : text) {
      // Only characters are posted, without key presses, one for each byte. The cast keeps a byte
      // such as 0xE9 at 233, where a signed char would turn into a huge code.
      window->Post(os::InputWindowMessage(os::KeyMessage(InputKind::kChar, static_cast<unsigned char>(c))));
    }
    pause_ = kSettleFrames;
    return Outcome::kPause;
  }

  // First the screen stands for a few frames; then the mark waits for the
  // capturing script.
  Outcome Shot(const PlayStep& step) {
    const std::filesystem::path mark = marks_ / (WordAt(step, 0) + ".ready");
    if (!shotMarked_) {
      // The first 29 tries only count, and the thirtieth writes the mark, so the picture shows a
      // screen that has come to rest.
      if (++shotFrames_ < kShotFrames) return Outcome::kNotYet;
      std::ofstream(mark) << WordAt(step, 0) << "\n";
      shotMarked_ = true;
      return Outcome::kNotYet;
    }
    std::error_code error;
    // Deleting the mark is the capturing script's sign that it has its picture. The error overload
    // does not throw, and if the file cannot be queried the play goes on.
    if (std::filesystem::exists(mark, error)) return Outcome::kNotYet;
    // Both fields are shared by all shots, so they are reset for the next one to stand its full
    // time. Clearing shotMarked_ also lets boxes be answered again.
    shotMarked_ = false;
    shotFrames_ = 0;
    return Outcome::kNext;
  }

  static void Trace(const PlayStep& step) {
    std::fprintf(stderr, "play script: line %d: %s %s\n", step.line, step.verb.c_str(), step.rest.c_str());
  }

  void Fail(const PlayStep& step, const char* why) {
    std::ostringstream text;
    text << "line " << step.line << ": " << step.verb << " " << step.rest << ": " << why << "\n";
    std::fputs(("play script: " + text.str()).c_str(), stderr);
    Finish("failed", kFailedExitCode, text.str());
  }

  void Finish(const char* mark, int code, const std::string& text = "done\n") {
    finished_ = true;
    // The temporary stream closes at the end of this statement, so the mark is written before the
    // quit is asked for.
    std::ofstream(marks_ / mark) << text;
    RequestQuit(code);
  }

  std::vector<PlayStep> steps_;
  std::filesystem::path marks_;
  // The step being played. It equals the number of steps once the last one is done.
  std::size_t next_ = 0;
  int pause_ = 0;
  // Failed tries of the current step, set back to 0 when the step is done.
  int waited_ = 0;
  int shotFrames_ = 0;
  bool shotMarked_ = false;
  bool finished_ = false;
  bool answerBoxes_ = false;
  // Serial of the box clicked last. A serial is compared instead of an address, which a new box
  // could take over from a closed one.
  u32 answeredBox_ = 0;
  int clicksOnBox_ = 0;
  std::optional<i32> firstDay_;
};

// Owns the only driver. The frame hooks reach it through here without a null check, so it must be
// filled before they are set.
std::unique_ptr<CPlayScriptDriver>& Driver() {
  static std::unique_ptr<CPlayScriptDriver> driver;
  return driver;
}

// Reads the bytes unchanged, leaving line ends to the parser. A file that cannot be opened gives
// nothing, but an empty one gives an empty text: a script without steps, which is done at its
// first frame.
std::optional<std::string> ReadWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace
}  // namespace play_driver

// Does nothing unless both variables are set and not empty. Call it once: a second call would wrap
// the hooks again and make the driver advance twice a frame.
void InstallPlayScript() {
  using namespace play_driver;
  const char* script = std::getenv("QZ_PLAY_SCRIPT");
  const char* marks = std::getenv("QZ_PLAY_MARKS");
  if (!script || !*script || !marks || !*marks) return;
  const std::optional<std::string> text = ReadWhole(script);
  PlayScriptParse parse = text ? ParsePlayScript(*text) : PlayScriptParse{{}, "cannot be read"};
  if (!parse.error.empty()) {
    std::fprintf(stderr, "play script %s: %s\n", script, parse.error.c_str());
    // No driver exists yet to report this, so the mark is written here. The hooks stay as they
    // were and no step is played.
    std::ofstream(std::filesystem::path(marks) / "failed") << parse.error << "\n";
    return;
  }
  Driver() = std::make_unique<CPlayScriptDriver>(std::move(parse.steps), marks);
  // One step each frame, in the front end as in the game.
  FrameHooks& frame = GetFrameHooks();
  auto frontEnd = frame.drawFrontEnd;
  // The hook that was there before is kept and runs first, so the step sees the state it leaves.
  // Both hooks share one driver, so a pause or wait begun in the front end goes on in the game.
  frame.drawFrontEnd = [frontEnd] {
    if (frontEnd) frontEnd();
    Driver()->Frame();
  };
  auto game = frame.runPendingSaveLoad;
  frame.runPendingSaveLoad = [game] {
    if (game) game();
    Driver()->Frame();
  };
}

}  // namespace qz

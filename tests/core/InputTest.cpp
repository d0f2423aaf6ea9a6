#include "core/input/Input.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "EventCoreFixture.h"
#include "core/input/InputEvents.h"
#include "core/time/GameClock.h"
#include "os/display/InputSource.h"
#include "os/system/VirtualTickSource.h"

namespace qz {
namespace {

namespace vk = os::vk;
using os::InputKind;
using os::InputMessage;

// One queued input event as the handler sees it.
struct Got {
  u32 type;
  u32 code;
  i32 data;
  i32 x;
  i32 y;
  friend bool operator==(const Got&, const Got&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Got& g) {
    return out << "{" << g.type << ", " << g.code << ", " << g.data << ", " << g.x << ", " << g.y << "}";
  }
};

struct Handled {
  static inline std::vector<Got> events;
  static inline int consoleToggles = 0;
  static inline std::vector<u32> routed;  // events that reached the router's receivers
};

class InputTest : public test::EventCoreFixture {
 protected:
  void SetUp() override {
    EventCoreFixture::SetUp();
    Handled::events.clear();
    Handled::consoleToggles = 0;
    Handled::routed.clear();
    InputState() = {};
    GetInputHooks() = {};
    GetInputHooks().console = [](CQZEvent& event) {
      if (event.GetType() == CQZEVT_TOGGLE_CONSOLE) ++Handled::consoleToggles;
      return kConsumed;
    };
    RouterHooks& router = GetRouterHooks();
    router.inputHandler = [](CQZEvent& event) {
      const CInputEventBody& body = static_cast<CInputEvent&>(event).Input();
      Handled::events.push_back({body.head.type, body.code, static_cast<i32>(body.data), body.x, body.y});
      return kConsumed;
    };
    router.frontEnd = [](CQZEvent& event) {
      Handled::routed.push_back(event.GetType());
      return kNotConsumed;
    };
    SetInputSource(&source);
    auto ticks = std::make_unique<os::VirtualTickSource>();
    timer = ticks.get();
    ASSERT_TRUE(CGameClock::Start(kClockIntervalMs, std::move(ticks)));
  }

  void TearDown() override {
    CGameClock::Stop();
    SetInputSource(nullptr);
    GetInputHooks() = {};
    InputState() = {};
    EventCoreFixture::TearDown();
  }

  // Hands the scripted messages to the input code and routes what it queued.
  std::vector<Got> Feed(std::initializer_list<InputMessage> messages) {
    for (const InputMessage& m : messages) source.Push(m);
    InputMessage m;
    while (source.NextMessage(m)) DispatchInputMessage(m);
    return Route();
  }

  std::vector<Got> Poll() {
    PollCursor();
    return Route();
  }

  static std::vector<Got> Route() {
    Handled::events.clear();
    GetScheduler().RouteInputEvents();
    return Handled::events;
  }

  os::ScriptedInputSource source;
  os::VirtualTickSource* timer = nullptr;
};

InputMessage Down(u32 key) { return os::KeyMessage(InputKind::kKeyDown, key, 0x1d0001); }
InputMessage Up(u32 key) { return os::KeyMessage(InputKind::kKeyUp, key); }
InputMessage Char(u32 code) { return os::KeyMessage(InputKind::kChar, code, 0x1e0001); }
Got Key(u32 code, i32 data = 0x1d0001) { return {CQZEVT_KEYUP, code, data, 0, 0}; }

TEST_F(InputTest, KeysBecomeKeyCodes) {
  struct Case {
    const char* name;
    std::vector<InputMessage> messages;
    std::vector<Got> expected;
  };
  const Case cases[] = {
      {"Ctrl then numeric-pad plus", {Down(vk::kControl), Down(vk::kNumpadAdd)}, {Key('+')}},
      {"Ctrl then numeric-pad minus", {Down(vk::kControl), Down(vk::kNumpadSubtract)}, {Key('-')}},
      {"Ctrl then the main keyboard's plus", {Down(vk::kControl), Down(vk::kPlusKey)}, {Key('+')}},
      {"Ctrl then the main keyboard's minus", {Down(vk::kControl), Down(vk::kMinusKey)}, {Key('-')}},
      {"a plain letter", {Down('A'), Char('a'), Up('A')}, {Key('a', 0x1e0001)}},
      {"Ctrl holds back characters", {Down(vk::kControl), Down('A'), Char(1)}, {Key('A')}},
      {"characters again after Ctrl", {Down(vk::kControl), Up(vk::kControl), Char('b')}, {Key('b', 0x1e0001)}},
      {"Left", {Down(vk::kLeft)}, {Key(3)}},
      {"Ctrl+Left", {Down(vk::kControl), Down(vk::kLeft)}, {Key(3), Key(vk::kLeft)}},
      {"End keeps code 17", {Down(vk::kEnd)}, {Key(17)}},
      {"Escape", {Down(vk::kEscape)}, {Key(14)}},
      {"Tab", {Down(vk::kTab)}, {Key(267)}},
      {"F1", {Down(vk::kF1)}, {Key(255)}},
      {"F10", {Down(vk::kF10)}, {Key(246)}},
      {"Shift+F1", {Down(vk::kShift), Down(vk::kF1)}, {Key(256)}},
      {"Shift+F5 is Page Up's code", {Down(vk::kShift), Down(vk::kF1 + 4)}, {Key(260)}},
      {"Shift released", {Down(vk::kShift), Up(vk::kShift), Down(vk::kF1)}, {Key(255)}},
      {"F11", {Down(vk::kF11)}, {Key(266)}},
      {"Shift+F12 is Tab's code", {Down(vk::kShift), Down(vk::kF12)}, {Key(267)}},
      {"a letter key alone", {Down('Q')}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputState() = {};
    for (const InputMessage& m : c.messages) source.Push(m);
    EXPECT_EQ(Feed({}), c.expected);
  }
  EXPECT_EQ(Handled::consoleToggles, 0);
}

TEST_F(InputTest, F12AloneTogglesTheConsoleWithoutQueuing) {
  EXPECT_TRUE(Feed({Down(vk::kF12)}).empty());
  EXPECT_EQ(Handled::consoleToggles, 1);
  GetInputHooks().console = nullptr;  // no console: nothing
  EXPECT_TRUE(Feed({Down(vk::kF12)}).empty());
}

TEST_F(InputTest, WheelStepsHaveTheOppositeSignOfTheDelta) {
  struct Case {
    i32 delta;
    i32 steps;
  };
  InputState().origin = {100, 50};
  for (const Case c : {Case{120, -1}, Case{-120, 1}, Case{240, -2}, Case{60, 0}, Case{-359, 2}}) {
    SCOPED_TRACE(c.delta);
    EXPECT_EQ(Feed({os::WheelMessage(c.delta, 300, 200)}), (std::vector<Got>{{12, 0, c.steps, 200, 150}}));
  }
}

TEST_F(InputTest, MouseButtonsQueueTheirEventsWithTheButtonWord) {
  const u32 left = os::mk::kLeftButton;
  EXPECT_EQ(Feed({os::MouseMessage(InputKind::kLeftButtonDown, 10, 20, left)}),
            (std::vector<Got>{{CQZEVT_MOUSELBDOWN, 0, 1, 10, 20}}));
  EXPECT_TRUE(IsLeftButtonDown());
  EXPECT_EQ(Feed({os::MouseMessage(InputKind::kLeftButtonUp, 11, 21)}),
            (std::vector<Got>{{CQZEVT_MOUSELBUP, 0, 0, 11, 21}}));
  EXPECT_FALSE(IsLeftButtonDown());
  EXPECT_EQ(Feed({os::MouseMessage(InputKind::kLeftDoubleClick, 5, 6, left)}),
            (std::vector<Got>{{CQZEVT_MOUSELBDOUBLECLICK, 0, 1, 5, 6}}));
  EXPECT_TRUE(Feed({os::MouseMessage(InputKind::kRightButtonDown, 5, 6, os::mk::kRightButton)}).empty());
  EXPECT_EQ(Feed({os::MouseMessage(InputKind::kRightButtonUp, 7, 8)}),
            (std::vector<Got>{{CQZEVT_MOUSERBUP, 0, 0, 7, 8}}));
  // The position travels as two unsigned 16-bit halves.
  EXPECT_EQ(Feed({os::MouseMessage(InputKind::kRightButtonUp, -1, 70000)}),
            (std::vector<Got>{{CQZEVT_MOUSERBUP, 0, 0, 65535, 70000 - 65536}}));
}

TEST_F(InputTest, TheCursorPollReportsMovementAndTheHeldButton) {
  source.SetCursorPos(130, 90);
  InputState().origin = {30, 40};
  timer->Advance(3 * kClockIntervalMs);
  EXPECT_EQ(Poll(), (std::vector<Got>{{CQZEVT_MOUSEMOVE, 0, 0, 100, 50}}));
  EXPECT_EQ(InputState().lastMoveTick, 4u);
  EXPECT_EQ(GetMousePosition(), (CInputPoint{100, 50}));

  EXPECT_TRUE(Poll().empty()) << "a cursor that stays makes nothing";

  Feed({os::MouseMessage(InputKind::kLeftButtonDown, 100, 50, os::mk::kLeftButton)});
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_EQ(Poll(), (std::vector<Got>{{CQZEVT_MOUSELBHELD, 0, 0, 100, 50}}));
  }
}

TEST_F(InputTest, TheCursorIsClampedToTheScreen) {
  GetInputHooks().screenSize = [](i32& width, i32& height) {
    width = 640;
    height = 480;
  };
  InputState().leftButton = 1;
  source.SetCursorPos(900, 700);
  EXPECT_EQ(Poll(), (std::vector<Got>{{CQZEVT_MOUSEMOVE, 0, 0, 900, 700}, {CQZEVT_MOUSELBHELD, 0, 0, 639, 479}}));
  EXPECT_EQ(InputState().lastRaw, (CInputPoint{900, 700}));

  source.SetCursorPos(-20, 5);  // left of the window: 0
  EXPECT_EQ(Poll(), (std::vector<Got>{{CQZEVT_MOUSEMOVE, 0, 0, 0, 5}, {CQZEVT_MOUSELBHELD, 0, 0, 0, 5}}));

  source.cursorFails = true;  // unreadable: the cursor stays where it was
  EXPECT_EQ(Poll(), (std::vector<Got>{{CQZEVT_MOUSELBHELD, 0, 0, 0, 5}}));
}

TEST_F(InputTest, NothingHappensBeforeTheClockExists) {
  CGameClock::Stop();
  source.SetCursorPos(10, 10);
  InputState().leftButton = 1;
  EXPECT_TRUE(Poll().empty());
  EXPECT_TRUE(Feed({Down(vk::kControl), Down(vk::kLeft), Char('x'), os::WheelMessage(120, 0, 0),
                    os::MouseMessage(InputKind::kLeftButtonUp, 1, 1)})
                  .empty());
  EXPECT_EQ(InputState().ctrl, 0);
  EXPECT_EQ(InputState().leftButton, 1);
}

TEST_F(InputTest, InputEventsGoToTheInputHandlerOnly) {
  RouterHooks& router = GetRouterHooks();
  router.inputHandler = nullptr;  // no handler: dropped, never routed
  Feed({Down(vk::kLeft)});
  EXPECT_TRUE(Handled::routed.empty());

  CInputEvent event(CQZEVT_KEYUP, IdAll);
  EXPECT_EQ(event.GetSize(), 36);
  EXPECT_EQ(event.toLocal, 1);
  EXPECT_EQ(event.toNetwork, 0);
  EXPECT_TRUE(event.GetBody()->due.IsDueNow());
}

}  // namespace
}  // namespace qz

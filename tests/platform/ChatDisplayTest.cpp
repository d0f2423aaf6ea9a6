// Countdowns and the chat display: names of senders, the message-log copy,
// expiry on the clock's ticks, and chat lines that arrive from a peer.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "core/events/CoreEvents.h"
#include "core/packets/Packet.h"
#include "core/packets/PacketBridge.h"
#include "core/time/GameClock.h"
#include "os/system/VirtualTickSource.h"
#include "platform/drawables/ChatDisplay.h"
#include "platform/drawables/TimedDrawable.h"

namespace qz {
namespace {

using test::TickEvent;

struct Seen {
  static inline std::vector<i32> askedNames;
  static inline std::vector<std::string> logged;
};

const char* PlayerName(i32 index) {
  Seen::askedNames.push_back(index);
  static const char* const names[kMaxSessionPlayers] = {"Anna", nullptr, "Maria"};
  return names[index];
}

void Log(std::string_view line) { Seen::logged.emplace_back(line); }

// A running clock on virtual time, and the session's names and log.
class ChatDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto source = std::make_unique<os::VirtualTickSource>();
    timer_ = source.get();
    ASSERT_TRUE(CGameClock::Start(kClockIntervalMs, std::move(source)));
    GetChatHooks() = {&PlayerName, &Log};
    Seen::askedNames.clear();
    Seen::logged.clear();
  }
  void TearDown() override {
    GetChatHooks() = {};
    CGameClock::Stop();
  }

  void Tick(u32 n) { timer_->Advance(n * kClockIntervalMs); }
  void Chat(const std::string& text, i32 sender) {
    CChatEvent chat(text, sender, IdAll);
    EXPECT_EQ(display_.HandleEvent(chat), kNotConsumed);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& line : display_.Lines()) out.push_back(line->text);
    return out;
  }

  os::VirtualTickSource* timer_ = nullptr;
  CChatDisplay display_;
};

TEST(CountdownTest, ReportsWholeUnitsAndExpiresAtItsDeadline) {
  auto source = std::make_unique<os::VirtualTickSource>();
  os::VirtualTickSource* timer = source.get();
  ASSERT_TRUE(CGameClock::Start(kClockIntervalMs, std::move(source)));
  CCountdown countdown(30, "pause");
  TickEvent tick(1);
  EXPECT_EQ(countdown.GetRemaining(), 30);
  ASSERT_NE(countdown.GetText(), nullptr);
  EXPECT_EQ(*countdown.GetText(), "pause");
  timer->Advance(kClockIntervalMs);  // one tick gone: 29.98 units left
  EXPECT_EQ(countdown.GetRemaining(), 29);
  timer->Advance((30 * 70 - 2) * kClockIntervalMs);
  EXPECT_EQ(countdown.GetRemaining(), 0);
  EXPECT_EQ(countdown.HandleEvent(tick), kNotConsumed);
  timer->Advance(kClockIntervalMs);
  EXPECT_EQ(countdown.HandleEvent(tick), kRemoveAndDelete);
  CGameClock::Stop();

  const CCountdown silent(1, nullptr);
  EXPECT_EQ(silent.GetText(), nullptr);
  EXPECT_EQ(silent.expiry, kNeverDate);
}

TEST_F(ChatDisplayTest, LinesNameTheirSenderWhenTheSessionKnowsIt) {
  struct Case {
    i32 sender;
    std::string text;
    std::string line;
  } cases[] = {
      {-1, "hello", "hello"},
      {2, "hi", "Maria : hi"},
      {0, "a", "Anna : a"},
      {1, "nameless", "nameless"},
      {kMaxSessionPlayers, "beyond", "beyond"},
      {INT_MAX, "far", "far"},
      {INT_MIN, "low", "low"},
  };
  for (const Case& c : cases) Chat(c.text, c.sender);
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.push_back(c.line);
  EXPECT_EQ(Texts(), expected);
  EXPECT_EQ(Seen::logged, expected);
  // Only indices inside the player table are looked up.
  EXPECT_EQ(Seen::askedNames, (std::vector<i32>{2, 0, 1}));
}

TEST_F(ChatDisplayTest, WithoutSessionHooksTheTextStandsAlone) {
  GetChatHooks() = {};
  Chat("plain", 2);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"plain"}));
}

TEST_F(ChatDisplayTest, EachLineExpiresTwelveHundredSixtyTicksAfterItArrived) {
  TickEvent tick(1);
  Chat("first", -1);
  Tick(600);
  Chat("second", -1);
  Tick(1260 - 600 - 1);
  display_.HandleEvent(tick);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"first", "second"}));
  Tick(1);
  EXPECT_EQ(display_.HandleEvent(tick), kNotConsumed);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"second"}));
  Tick(600);
  display_.HandleEvent(tick);
  EXPECT_TRUE(display_.Lines().empty());
}

TEST_F(ChatDisplayTest, OtherEventsLeaveTheLinesAlone) {
  Chat("stays", -1);
  Tick(5000);
  CPlainEvent other(CQZEVT_KEYUP, IdAll);
  EXPECT_EQ(display_.HandleEvent(other), kNotConsumed);
  EXPECT_EQ(display_.Lines().size(), 1u);
  // A chat-typed event without a chat body adds nothing, and like any event
  // but the animation tick it expires nothing.
  CPlainEvent bare(APPMSG_CHATSTRING, IdAll);
  display_.HandleEvent(bare);
  EXPECT_EQ(display_.Lines().size(), 1u);
  Chat("new", -1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"stays", "new"}));
  TickEvent tick(1);
  display_.HandleEvent(tick);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"new"}));
}

TEST_F(ChatDisplayTest, LineFromAPeerIsBoundedByItsBody) {
  std::vector<u8> body(36, 0);
  const i32 sender = 2;
  const u16 count = 6;
  std::memcpy(body.data() + 20, &sender, 4);
  std::memcpy(body.data() + 24, &count, 2);
  std::memcpy(body.data() + 26, "abcdefghij", 10);  // no end inside the count
  std::vector<u8> message(40, 0);
  const u16 length = static_cast<u16>(body.size() + 2);
  std::memcpy(message.data(), &length, 2);
  std::memcpy(message.data() + kPacketHeaderSize, body.data(), body.size());
  auto packet = CPacketEvent::CopyFromMessage(message);
  ASSERT_NE(packet, nullptr);
  auto event = CreateEventFromPacket(*packet);
  ASSERT_NE(event, nullptr);
  display_.HandleEvent(*event);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Maria : abcde"}));
}

}  // namespace
}  // namespace qz

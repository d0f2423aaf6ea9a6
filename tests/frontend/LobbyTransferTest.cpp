/*
 * Plays a scenario file sender and a receiver against each other in one process, with a temporary
 * directory as the user root. The lobby send hook puts outgoing events into the list behind
 * Sent(), and Exchange takes them from the front, handing acknowledgements to the sender and the
 * rest to the receiver. A receiver has to be told by Expect what will come before it accepts a
 * start, so the tests call that first. The refusal tests skip the sender and hand made-up events
 * straight to the receiver, then look at its state and at the files on disk.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/CoreEvents.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/files/DataPath.h"
#include "frontend/lobby/LobbyEvents.h"
#include "frontend/lobby/ScenarioTransfer.h"
#include "frontend/net/SessionEvents.h"
#include "support/TestSupport.h"

namespace qz {
namespace {

constexpr u32 kHostSide = 77;  // the receiving player's session id
constexpr u32 kOtherPlayer = 78;

// What the lobbies sent to the other machines, in order.
std::vector<std::unique_ptr<CQZEvent>>& Sent() {
  // Held in a function so that the hook set in SetUp, a lambda without captures, can reach the
  // list. It outlives a single test, which is why SetUp and TearDown both clear it.
  static std::vector<std::unique_ptr<CQZEvent>> sent;
  return sent;
}

std::string PatternBytes(std::size_t n) {
  std::string bytes(n, '\0');
  // Gives 3, 10, 17 and so on; at i = 37 the value 262 wraps to 6. Neighbouring bytes differ, so a
  // shifted or dropped byte shows in the comparison.
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return bytes;
}

u32 SumFrom(u32 seed, const std::string& bytes) {
  // The cast to u8 matters where char is signed: byte 0xFF has to add 255, not subtract 1. The sum
  // wraps as u32.
  for (const char c : bytes) seed += static_cast<u8>(c);
  return seed;
}

std::unique_ptr<CQZEvent> AckFrom(u32 id) {
  auto event = std::make_unique<CPayloadEvent<CSessionWordBody>>(CQZEVT_UNNAMED_313, IdAll);
  event->Body().value = id;
  return event;
}

// Sets the id and the length but not the data, as the tests that use it turn on the header fields
// alone.
std::unique_ptr<CPayloadEvent<CFileChunkBody>> ChunkFor(u32 id, u32 length) {
  auto event = std::make_unique<CPayloadEvent<CFileChunkBody>>(CQZEVT_UNNAMED_312, IdAll);
  event->Body().playerId = id;
  event->Body().length = length;
  return event;
}

std::unique_ptr<CQZEvent> StartOf(u32 id, u32 size) {
  auto event = std::make_unique<CPayloadEvent<CFileStartBody>>(CQZEVT_UNNAMED_311, IdAll);
  event->Body().playerId = id;
  event->Body().fileSize = size;
  return event;
}

class LobbyTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousUser_ = UserRoot();
    SetUserRoot(dir_.Path());
    Sent().clear();
    GetScheduler().Clear();
    // Must be in place before a sender is made, since its constructor already sends the start
    // event.
    SetLobbySend([](std::unique_ptr<CQZEvent> event) { Sent().push_back(std::move(event)); });
    receiver_.SetLocalId(kHostSide);
  }
  void TearDown() override {
    SetLobbySend(nullptr);
    Sent().clear();
    GetScheduler().Clear();
    SetUserRoot(previousUser_);
  }

  // The host's file "scenarios\source.qzg" of n bytes.
  std::string HostFile(std::size_t n) {
    const std::string bytes = PatternBytes(n);
    test::WriteFile(dir_.Path() / "scenarios" / "source.qzg", bytes);
    return bytes;
  }

  // Runs sender and receiver against each other until neither has more to
  // say; answers the number of chunks sent.
  int Exchange(CScenarioFileSender& sender) {
    int chunks = 0;
    for (int rounds = 0; rounds < 1000 && !Sent().empty(); ++rounds) {
      // The event is moved out and its slot erased before it is handled, because handling may
      // append an answer to the same vector and move its elements.
      std::unique_ptr<CQZEvent> event = std::move(Sent().front());
      Sent().erase(Sent().begin());
      if (event->GetType() == CQZEVT_UNNAMED_313) {
        // The sender asks for its removal once the last acknowledgement is in. Here it is a local
        // of the test, so the request only ends the loop.
        if (sender.HandleEvent(*event) == kRemoveAndDelete) return chunks;
        continue;
      }
      if (event->GetType() == CQZEVT_UNNAMED_312) ++chunks;
      EXPECT_EQ(receiver_.HandleEvent(*event), kConsumed);
    }
    // Reached when the events run out before the sender has finished, or after 1000 rounds; -1
    // matches no expected chunk count.
    return -1;
  }

  // Declared before receiver_ and so destroyed after it: the directory still exists while the
  // receiver is torn down.
  test::TempDir dir_;
  std::filesystem::path previousUser_;
  CScenarioFileReceiver receiver_;
};

TEST_F(LobbyTransferTest, FilesGoInChunksOf16384AndArriveWhole) {
  struct Case {
    std::size_t size;
    int chunks;
  };
  // 16384 fills one chunk exactly, and one byte more needs a second. 40000 is two full chunks and
  // 7232 bytes, so three. An empty file ends on the acknowledgement of its start, without a chunk.
  for (const Case c : {Case{16384, 1}, Case{16385, 2}, Case{0, 0}, Case{40000, 3}}) {
    SCOPED_TRACE(c.size);
    const std::string bytes = HostFile(c.size);
    // The sum starts from the seed 9, not from 0, so the receiver has to use the seed it is given
    // to reach the same value.
    ASSERT_TRUE(receiver_.Expect("scenarios\\copy", static_cast<u32>(c.size), SumFrom(9, bytes), 9));
    CScenarioFileSender sender("scenarios\\source", kHostSide);
    ASSERT_FALSE(sender.Failed());
    EXPECT_EQ(Exchange(sender), c.chunks);
    EXPECT_EQ(test::ReadFile(dir_.Path() / "scenarios" / "copy.qzg"), bytes);
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "scenarios" / "copy.qzg.part"));
    EXPECT_EQ(sender.Percent(), 100);
    EXPECT_EQ(receiver_.GetState(), CScenarioFileReceiver::State::kIdle);
    // The host lobby hears of the end through the local request for the lobby's state.
    const auto posted = GetScheduler().PopDueEvent();
    // Popping also takes the event out of the scheduler, so the next case has to post its own.
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->GetType(), CQZEVT_UNNAMED_7);
  }
}

TEST_F(LobbyTransferTest, AnotherPlayersTransferIsAnsweredAndIgnored) {
  ASSERT_TRUE(receiver_.Expect("scenarios\\copy", 10, 0, 0));
  EXPECT_EQ(receiver_.HandleEvent(*StartOf(kOtherPlayer, 10)), kConsumed);
  auto chunk = ChunkFor(kOtherPlayer, 10);
  EXPECT_EQ(receiver_.HandleEvent(*chunk), kConsumed);
  // Still waiting for its own start: the other player's events were consumed without ending or
  // beginning anything.
  EXPECT_EQ(receiver_.GetState(), CScenarioFileReceiver::State::kAsked);
  EXPECT_TRUE(Sent().empty());
  // Nor does a sender answer another player's acknowledgement.
  HostFile(10);
  CScenarioFileSender sender("scenarios\\source", kHostSide);
  // Drops the start event the constructor queued, so that the check below sees just what the
  // acknowledgement causes.
  Sent().clear();
  EXPECT_EQ(sender.HandleEvent(*AckFrom(kOtherPlayer)), kNotConsumed);
  EXPECT_EQ(sender.BytesSent(), 0u);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(LobbyTransferTest, OutOfTurnForgedAndUnaskedTransfersAreRefused) {
  // A chunk before the start, and a start nobody asked for.
  auto early = ChunkFor(kHostSide, 5);
  EXPECT_EQ(receiver_.HandleEvent(*early), kConsumed);
  EXPECT_EQ(receiver_.HandleEvent(*StartOf(kHostSide, 5)), kConsumed);
  EXPECT_EQ(receiver_.GetState(), CScenarioFileReceiver::State::kIdle);
  EXPECT_TRUE(Sent().empty());

  // A start of another size than announced.
  ASSERT_TRUE(receiver_.Expect("scenarios\\copy", 100, 0, 0));
  // The wrong size does more than get ignored: it ends the expectation, and Expect is needed again
  // before another start.
  receiver_.HandleEvent(*StartOf(kHostSide, 101));
  EXPECT_EQ(receiver_.GetState(), CScenarioFileReceiver::State::kIdle);

  // A length past the chunk, and one past the announced size.
  for (const u32 length : {kFileChunkBytes + 1, 101u}) {
    SCOPED_TRACE(length);
    // The first length is too big for the chunk's buffer; 101 fits there but exceeds the announced
    // 100. Either one ends the transfer, so each pass announces and starts anew.
    ASSERT_TRUE(receiver_.Expect("scenarios\\copy", 100, 0, 0));
    receiver_.HandleEvent(*StartOf(kHostSide, 100));
    ASSERT_TRUE(receiver_.Running());
    auto forged = ChunkFor(kHostSide, length);
    receiver_.HandleEvent(*forged);
    EXPECT_FALSE(receiver_.Running());
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "scenarios" / "copy.qzg.part"));
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "scenarios" / "copy.qzg"));
  }

  // A second start while one runs is refused; the running one goes on.
  ASSERT_TRUE(receiver_.Expect("scenarios\\copy", 100, 0, 0));
  receiver_.HandleEvent(*StartOf(kHostSide, 100));
  receiver_.HandleEvent(*StartOf(kHostSide, 100));
  EXPECT_TRUE(receiver_.Running());

  // A file whose sum differs is not put in place.
  ASSERT_TRUE(receiver_.Expect("scenarios\\copy", 3, 12345, 0));
  receiver_.HandleEvent(*StartOf(kHostSide, 3));
  auto whole = ChunkFor(kHostSide, 3);
  receiver_.HandleEvent(*whole);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "scenarios" / "copy.qzg"));
  EXPECT_EQ(receiver_.Completed(), 0u);
}

TEST_F(LobbyTransferTest, OnlyPlainFilesUnderTheScenarioFoldersMayBeFetched) {
  struct Case {
    const char* name;
    bool fetched;
  };
  // Accepted names have one plain component after the scenario folder or its save folder, in any
  // letter case and with backslashes. Climbing, other subfolders, forward slashes, colons and an
  // empty last part are refused.
  const Case cases[] = {
      {"scenarios\\1492", true},
      {"SCENARIOS\\Save Games\\my war", true},
      {"scenarios\\save games\\autosave", true},
      {"..\\..\\x", false},
      {"scenarios\\..\\config", false},
      {"scenarios\\save games\\..\\..\\x", false},
      {"scenarios\\sub\\x", false},
      {"scenarios/x", false},
      {"scenarios\\", false},
      {"db\\province", false},
      {"/etc/passwd", false},
      {"scenarios\\c:x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDownloadableName(c.name), c.fetched) << c.name;
  // 10 characters of folder and 120 of name, 130 in all: well formed, but refused for its length.
  EXPECT_FALSE(IsDownloadableName(std::string("scenarios\\") + std::string(120, 'a')));
  // Expect applies the same rule itself, so a bad name is turned down before a transfer can begin.
  EXPECT_FALSE(receiver_.Expect("..\\..\\x", 10, 0, 0));
  EXPECT_EQ(receiver_.GetState(), CScenarioFileReceiver::State::kIdle);
}

TEST_F(LobbyTransferTest, AFileThatDoesNotReadIsNotSent) {
  CScenarioFileSender sender("scenarios\\missing", kHostSide);
  EXPECT_TRUE(sender.Failed());
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(sender.HandleEvent(*AckFrom(kHostSide)), kNotConsumed);
}

}  // namespace
}  // namespace qz

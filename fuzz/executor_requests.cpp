// Hands hostile request bodies to the host's two executors, the country's
// economic requests ({2, 6}) and its diplomatic ones ({2, 9}), inside a
// running grand campaign where every country, alliance and war of 1492
// exists. Each body comes through the packet factory, as a peer's would,
// and then goes straight to its executor without the host's checks of the
// sender: whatever ids, counts, amounts and indexes it names, the executor
// must drop it or carry it out without reading outside the body or the
// tables, and the executed events it sends must leave every handler whole.
//
// The input is a sequence of records: a byte choosing the request type, a
// byte giving the tail's count for the types whose body is counted, then
// the body's bytes after the event head (its size is the type's; an input
// that ends early leaves zeros). The event head is the target's own: the
// type chosen and the executor as the receiver.
//
// One game serves every input, and a frame runs after each so that what the
// executors posted for later happens too; every 500 inputs a new game
// begins, so that an input cannot lean on a world its predecessors wore out.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "FuzzTempDir.h"
#include "actions/executors/CountryRequestExecutor.h"
#include "actions/executors/DiplomacyExecutor.h"
#include "app/shell/AppState.h"
#include "app/headless/HeadlessRun.h"
#include "core/base/Diagnostics.h"
#include "core/events/Event.h"
#include "core/events/EventSizes.h"
#include "core/events/EventTypes.h"
#include "core/files/DataPath.h"
#include "core/packets/Packet.h"
#include "core/packets/PacketBridge.h"
#include "core/time/GameClock.h"
#include "game/GameStart.h"

namespace {

using namespace qz;

struct RequestType {
  u32 type;
  bool diplomatic;
};

constexpr std::array kRequests{
    RequestType{CQZEVT_REQUEST_INVESTMENT_CHANGE, false},
    RequestType{CQZEVT_REQUEST_SET_MAINTENANCE, false},
    RequestType{CQZEVT_REQ_BOOST_INVESTMENT, false},
    RequestType{CQZEVT_REQ_BUILD_FACILITY, false},
    RequestType{CQZEVT_REQ_CANCELLOAN, false},
    RequestType{CQZEVT_REQ_CHANGE_RELIGION, false},
    RequestType{CQZEVT_REQ_CHANGE_TOLERANCE, false},
    RequestType{CQZEVT_REQ_EXTENDLOAN, false},
    RequestType{CQZEVT_REQ_GETLOAN, false},
    RequestType{CQZEVT_REQ_PAYLOAN, false},
    RequestType{CQZEVT_REQ_START_BUILD_IMPROVEMENT, false},
    RequestType{CQZEVT_REQ_START_EXPANDING_FORTRESS, false},
    RequestType{CQZEVT_REQ_ACCEPT_PEACE, true},
    RequestType{CQZEVT_REQ_ASKJOIN_ALLIANCE, true},
    RequestType{CQZEVT_REQ_BANNED_FROM_ALLIANCE, true},
    RequestType{CQZEVT_REQ_CREATE_PEACE_OFFER, true},
    RequestType{CQZEVT_REQ_DECLINE_ALLIANCE_JOIN, true},
    RequestType{CQZEVT_REQ_DECLINE_ALLIANCE_OFFER, true},
    RequestType{CQZEVT_REQ_DECLINE_ANNEXATION, true},
    RequestType{CQZEVT_REQ_DECLINE_PEACE, true},
    RequestType{CQZEVT_REQ_DESTROY_ALLIANCE, true},
    RequestType{CQZEVT_REQ_DISHONOR_ALLIANCE, true},
    RequestType{CQZEVT_REQ_HONOR_ALLIANCE, true},
    RequestType{CQZEVT_REQ_INVITE_ALLIANCE, true},
    RequestType{CQZEVT_REQ_JOIN_ALLIANCE, true},
    RequestType{CQZEVT_REQ_LEAVE_ALLIANCE, true},
    RequestType{CQZEVT_REQ_OFFER_ANNEXATION, true},
    RequestType{CQZEVT_REQ_REFUSETRADE, true},
    RequestType{CQZEVT_REQ_RELATION, true},
    RequestType{CQZEVT_REQ_SETUP_WAR, true},
    RequestType{CQZEVT_REQ_SET_ANNEXATION, true},
    RequestType{CQZEVT_REQ_UNREFUSETRADE, true},
    RequestType{CQZEVT_UNNAMED_217, true},
};

constexpr int kStartFrames = 60;
constexpr int kInputsPerGame = 500;
constexpr std::size_t kMaxRecords = 32;

bool TimeRuns() { return GameClock() != nullptr && GameClock()->IsRunning(); }

// The body size of the type with the tail's count, 0 when none fits.
u32 BodySize(u32 type, u8 count) {
  const EventTypeInfo& info = GetEventTypeInfo(type);
  if (info.rule == SizeRule::kFixed) return info.size;
  if (info.rule != SizeRule::kVariable) return 0;
  const u32 n = std::max<u32>(count, info.variable.minCount);
  return info.variable.base + info.variable.unit * n;
}

// The message a peer would send for the body: the length field, two zero
// bytes, the body, the whole rounded up to 4.
std::vector<u8> Message(const std::vector<u8>& body) {
  std::vector<u8> message(RoundUpTo4(static_cast<u32>(body.size()) + 2), 0);
  const u32 length = static_cast<u32>(body.size()) + 2;
  message[0] = static_cast<u8>(length & 0xFF);
  message[1] = static_cast<u8>(length >> 8);
  std::memcpy(message.data() + kPacketHeaderSize, body.data(), std::min<std::size_t>(body.size(), message.size() - 4));
  return message;
}

void Execute(const RequestType& request, CQZEvent& event) {
  if (request.diplomatic) {
    if (CDiplomacyExecutor* executor = DiplomacyExecutor()) executor->ExecuteDiplomacyRequest(event);
  } else if (CCountryRequestExecutor* executor = CountryRequestExecutor()) {
    executor->ExecuteCountryRequest(event);
  }
}

class Game {
 public:
  explicit Game(const std::filesystem::path& folder) {
    SetCriticalBox([](const std::string&) { return CriticalAnswer::Ignore; });
    if (const char* world = std::getenv("QZ_TEST_DATA")) SetDataRoot(world);
    SetUserRoot(folder);
    setenv("QZ_SCENARIO", "1492.qzg", 1);
    setenv("QZ_SEED", "1", 1);
    unsetenv("QZ_LOAD");
    unsetenv("QZ_COUNTRY");
  }

  bool Ready() {
    if (run_ && !run_->IsRunning()) {
      run_->Finish();
      run_.reset();
    }
    if (run_ && played_ >= kInputsPerGame) {
      // A new game from the menu: the next frame begins it.
      DeleteGameObject();
      App().started = false;
      played_ = 0;
    }
    if (!run_) {
      run_ = std::make_unique<CHeadlessRun>();
      if (!run_->StartUp()) {
        run_.reset();
        return false;
      }
    }
    for (int i = 0; i < kStartFrames && !TimeRuns(); ++i) {
      if (run_->RunFrames(1, 1) == 0) break;
    }
    return TimeRuns();
  }

  // The game ends as a player's does, before the process's statics go.
  void End() {
    if (!run_) return;
    DeleteGameObject();
    run_->Finish();
    run_.reset();
  }

  void Play(const std::uint8_t* data, std::size_t size) {
    if (!Ready()) return;
    ++played_;
    std::size_t at = 0;
    for (std::size_t records = 0; records < kMaxRecords && at + 2 <= size; ++records) {
      const RequestType& request = kRequests[data[at] % kRequests.size()];
      const u32 bodySize = BodySize(request.type, data[at + 1]);
      at += 2;
      if (bodySize < kEventHeadSize || bodySize > 4096) continue;
      std::vector<u8> body(bodySize, 0);
      CEventBody head;
      head.type = request.type;
      head.receiver = request.diplomatic ? CDiplomacyExecutor::kId : CCountryRequestExecutor::kId;
      std::memcpy(body.data(), &head, sizeof head);
      const std::size_t taken = std::min<std::size_t>(bodySize - kEventHeadSize, size - at);
      std::memcpy(body.data() + kEventHeadSize, data + at, taken);
      at += taken;
      const std::vector<u8> message = Message(body);
      std::unique_ptr<CPacketEvent> packet = CPacketEvent::CopyFromMessage(message);
      std::unique_ptr<CQZEvent> event = packet ? CreateEventFromPacket(*packet) : nullptr;
      if (event) Execute(request, *event);
    }
    run_->RunFrames(1, 1);
  }

 private:
  std::unique_ptr<CHeadlessRun> run_;
  int played_ = 0;
};

}  // namespace

// The game lives as long as the process: at exit the territory lists, which
// are statics, go before the territories they hold, which only the game's
// end deletes. That is not a leak of the code under test.
extern "C" const char* __lsan_default_suppressions() { return "leak:qz::BuildTerritories\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::TempFolder folder("executor_requests");
  // Never destroyed: the statics the game's start-up made go before it at
  // exit, and its shut-down would need them.
  static Game* game = new Game(folder.Path());
  game->Play(data, size);
  // Registered once the first game's start-up has made its statics, so the
  // game ends before they go: a game left running at exit would leave its
  // computer players' Kings, which the game's end frees, behind.
  static const int ending = std::atexit([] { game->End(); });
  (void)ending;
  return 0;
}

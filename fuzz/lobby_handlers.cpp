// Offers hostile lobby messages to both lobbies' handlers, as packets that
// arrived: the host lobby takes what its clients may send, the client lobby
// what its host (or a peer the trust table let through) may send, every
// type of either alike, so that no field of any of them is used unchecked.
// The shell is started once on the headless backend with the front end, so
// that the lobbies have their fonts, texts and scenarios.
//
// The input: a byte whose low bit picks the lobby, then messages, each a
// little-endian u16 byte count and that many bytes (cut at the input's end).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <system_error>

#include "FuzzTempDir.h"
#include "app/install/FrontEndInstall.h"
#include "app/headless/HeadlessRun.h"
#include "core/base/Diagnostics.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/files/DataPath.h"
#include "core/packets/Packet.h"
#include "core/packets/PacketBridge.h"
#include "frontend/lobby/ClientLobbyScreen.h"
#include "frontend/lobby/HostLobbyScreen.h"
#include "frontend/lobby/ScenarioTransfer.h"
#include "frontend/net/SessionEvents.h"

namespace {

using namespace qz;

struct Lobbies {
  explicit Lobbies(const std::filesystem::path& folder) {
    SetCriticalBox([](const std::string&) { return CriticalAnswer::Ignore; });
    if (const char* world = std::getenv("QZ_TEST_DATA")) SetDataRoot(world);
    SetUserRoot(folder);
    unsetenv("QZ_SCENARIO");
    unsetenv("QZ_LOAD");
    unsetenv("QZ_HOST");
    unsetenv("QZ_JOIN");
    InstallFrontEnd();
    run = std::make_unique<CHeadlessRun>();
    run->StartUp();
    SetLobbySend([](std::unique_ptr<CQZEvent>) {});
    host = std::make_unique<CHostLobbyScreen>();
    client = std::make_unique<CClientLobbyScreen>();
  }
  std::unique_ptr<CHeadlessRun> run;
  std::unique_ptr<CHostLobbyScreen> host;
  std::unique_ptr<CClientLobbyScreen> client;
};

// The ban of this very client opens its notice and leaves; every other
// message is offered as it came.
bool BansThisClient(const CQZEvent& event) {
  if (event.GetType() != CQZEVT_UNNAMED_307) return false;
  const auto* word = BodyOf<CSessionWordBody>(event);
  return word && word->value == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static qz::fuzz::TempFolder folder("lobby_handlers");
  // Never destroyed: the statics the start-up made go before it at exit.
  static Lobbies* lobbies = new Lobbies(folder.Path());
  const bool toHost = (data[0] & 1) != 0;
  std::span<const u8> rest(data + 1, size - 1);
  while (rest.size() >= 2) {
    const std::size_t length = std::min<std::size_t>(rest[0] | (rest[1] << 8), rest.size() - 2);
    const std::span<const u8> message = rest.subspan(2, length);
    rest = rest.subspan(2 + length);
    const auto packet = CPacketEvent::CopyFromMessage(message);
    const auto event = packet ? CreateEventFromPacket(*packet) : nullptr;
    if (!event) continue;
    if (toHost) {
      lobbies->host->HandleLobbyMessage(*event);
    } else if (!BansThisClient(*event)) {
      lobbies->client->receiver.HandleEvent(*event);
      lobbies->client->HandleLobbyMessage(*event);
    }
  }
  GetScheduler().Clear();
  std::error_code error;
  std::filesystem::remove_all(folder.Path() / "scenarios", error);
  return 0;
}

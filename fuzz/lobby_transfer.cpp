// Drives the client's scenario file receiver with hostile transfer events
// as a host (or anyone the trust table let through) could send them: starts
// and chunks for any player, of any size and length, in any order, after
// any request. The receiver must never write past what it asked for, nor
// outside the user folder's scenario folders, nor leave a file in place
// whose length differs from the one announced.
//
// The input: operations, each a byte naming it and its fields, little-endian:
//   0 ask:   u8 name length, the name, u32 size, u32 sum, u32 seed
//   1 start: u8 player (0 this machine, else another), u32 size
//   2 chunk: u8 player, u32 length, u16 data bytes given, the data
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <system_error>

#include "FuzzTempDir.h"
#include "core/events/EventTypes.h"
#include "core/files/DataPath.h"
#include "frontend/lobby/LobbyEvents.h"
#include "frontend/lobby/ScenarioTransfer.h"

namespace {

using namespace qz;

constexpr u32 kLocal = 5;

class Input {
 public:
  explicit Input(std::span<const std::uint8_t> bytes) : rest_(bytes) {}
  bool Empty() const { return rest_.empty(); }
  u32 Word() {
    u32 value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<u32>(NextByte()) << (8 * i);
    return value;
  }
  u8 NextByte() {
    if (rest_.empty()) return 0;
    const u8 value = rest_[0];
    rest_ = rest_.subspan(1);
    return value;
  }
  std::span<const std::uint8_t> Bytes(std::size_t n) {
    n = std::min(n, rest_.size());
    const auto taken = rest_.subspan(0, n);
    rest_ = rest_.subspan(n);
    return taken;
  }

 private:
  std::span<const std::uint8_t> rest_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qz::fuzz::TempFolder folder("lobby_transfer");
  SetUserRoot(folder.Path());
  SetLobbySend([](std::unique_ptr<CQZEvent>) {});
  CScenarioFileReceiver receiver;
  receiver.SetLocalId(kLocal);
  Input input({data, size});
  for (int steps = 0; steps < 64 && !input.Empty(); ++steps) {
    switch (input.NextByte() % 3) {
      case 0: {
        const auto name = input.Bytes(input.NextByte());
        const u32 fileSize = input.Word() % (1u << 20);
        const u32 sum = input.Word();
        receiver.Expect(std::string(reinterpret_cast<const char*>(name.data()), name.size()), fileSize, sum,
                        input.Word());
        break;
      }
      case 1: {
        CPayloadEvent<CFileStartBody> start(CQZEVT_UNNAMED_311, IdAll);
        start.Body().playerId = input.NextByte() == 0 ? kLocal : kLocal + 1;
        start.Body().fileSize = input.Word();
        receiver.HandleEvent(start);
        break;
      }
      default: {
        auto chunk = std::make_unique<CPayloadEvent<CFileChunkBody>>(CQZEVT_UNNAMED_312, IdAll);
        chunk->Body().playerId = input.NextByte() == 0 ? kLocal : kLocal + 1;
        chunk->Body().length = input.Word();
        const u32 given = input.NextByte() | (static_cast<u32>(input.NextByte()) << 8);
        const auto bytes = input.Bytes(std::min<u32>(given, kFileChunkBytes));
        if (!bytes.empty()) std::memcpy(chunk->Body().data, bytes.data(), bytes.size());
        receiver.HandleEvent(*chunk);
        break;
      }
    }
    if (receiver.BytesReceived() > receiver.FileSize()) __builtin_trap();
  }
  // What one input wrote is not the next one's.
  std::error_code error;
  std::filesystem::remove_all(folder.Path() / "scenarios", error);
  return 0;
}

#include "frontend/lobby/ScenarioTransfer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>

#include "core/base/Diagnostics.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/files/BinaryFile.h"
#include "core/files/DataPath.h"
#include "core/files/FileLimits.h"
#include "frontend/lobby/LobbyEvents.h"
#include "frontend/net/SessionEvents.h"
#include "game/GameStart.h"

namespace qz {
namespace {

constexpr std::string_view kScenarioFolder = "scenarios\\";
constexpr std::string_view kSavedFolder = "save games\\";
constexpr std::size_t kAnnouncedNameBytes = 128;

LobbySend& SendSlot() {
  static LobbySend send = nullptr;
  return send;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

// A file name of its own: no folder, no climbing, nothing the file system
// would read as anything but a name.
bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|') {
      return false;
    }
  }
  return name.front() != ' ' && name.find("..") == std::string_view::npos;
}

u32 SumOf(u32 sum, const u8* bytes, u32 count) {
  for (u32 i = 0; i < count; ++i) sum += bytes[i];
  return sum;
}

}  // namespace

void SetLobbySend(LobbySend send) { SendSlot() = send; }

void SendToPeers(std::unique_ptr<CQZEvent> event) {
  if (const LobbySend send = SendSlot()) {
    send(std::move(event));
    return;
  }
  RouteEventRemoteNow(std::move(event));
}

bool IsDownloadableName(std::string_view name) {
  if (name.size() >= kAnnouncedNameBytes || name.find('\0') != std::string_view::npos) return false;
  if (!StartsWithIgnoringCase(name, kScenarioFolder)) return false;
  std::string_view rest = name.substr(kScenarioFolder.size());
  if (StartsWithIgnoringCase(rest, kSavedFolder)) rest.remove_prefix(kSavedFolder.size());
  return IsPlainFileName(rest);
}

// --- the host's sender -------------------------------------------------------------

CScenarioFileSender::CScenarioFileSender(std::string_view scenario, u32 playerId)
    : CNamedObject(std::string(scenario) + ".qzg"), playerId_(playerId) {
  file_ = std::make_unique<CBinaryFile>(ResolveGameFile(GetName()));
  if (!file_->IsOpen() || file_->Size() > kMaxKeywordTextBytes) {
    DebugTrace("scenario transfer: %s cannot be sent\n", GetName());
    failed_ = true;
    return;
  }
  fileSize_ = file_->Size();
  auto start = std::make_unique<CPayloadEvent<CFileStartBody>>(CQZEVT_UNNAMED_311, IdAll);
  start->Body().playerId = playerId_;
  start->Body().fileSize = fileSize_;
  SendToPeers(std::move(start));
}

CScenarioFileSender::~CScenarioFileSender() = default;

i32 CScenarioFileSender::Percent() const {
  if (fileSize_ == 0) return 100;
  return static_cast<i32>(std::min<u64>(u64{bytesSent_} * 100 / fileSize_, 100));
}

int CScenarioFileSender::HandleEvent(CQZEvent& event) {
  ++waited_;
  if (failed_ || event.GetType() != CQZEVT_UNNAMED_313) return kNotConsumed;
  const auto* ack = BodyOf<CSessionWordBody>(event);
  if (!ack || ack->value != playerId_) return kNotConsumed;
  waited_ = 0;
  if (bytesSent_ >= fileSize_) {
    // The host lobby announces everything again to the player who now has it.
    PostEventNow(std::make_unique<CPlainEvent>(CQZEVT_UNNAMED_7, IdAll));
    return kRemoveAndDelete;
  }
  const u32 n = std::min(fileSize_ - bytesSent_, kFileChunkBytes);
  auto chunk = std::make_unique<CPayloadEvent<CFileChunkBody>>(CQZEVT_UNNAMED_312, IdAll);
  if (!file_->Read(chunk->Body().data, n)) {
    DebugTrace("scenario transfer: %s could not be read at %u\n", GetName(), bytesSent_);
    failed_ = true;
    return kRemoveAndDelete;
  }
  bytesSent_ += n;
  chunk->Body().playerId = playerId_;
  chunk->Body().length = n;
  SendToPeers(std::move(chunk));
  return kConsumed;
}

// --- the client's receiver ---------------------------------------------------------

CScenarioFileReceiver::CScenarioFileReceiver() = default;

CScenarioFileReceiver::~CScenarioFileReceiver() {
  if (state_ == State::kReceiving) Abort("the lobby closed");
}

bool CScenarioFileReceiver::Expect(std::string_view scenario, u32 fileSize, u32 checksum, u32 seed) {
  if (!IsDownloadableName(scenario) || fileSize > kMaxKeywordTextBytes) {
    DebugTrace("scenario transfer: %.*s is not fetched\n", static_cast<int>(std::min<std::size_t>(scenario.size(), 128)),
               scenario.data());
    return false;
  }
  if (state_ == State::kReceiving) Abort("another file was asked for");
  scenario_ = scenario;
  SetName(scenario_ + ".qzg");
  expectedSize_ = fileSize;
  expectedSum_ = checksum;
  sum_ = seed;
  state_ = State::kAsked;
  return true;
}

void CScenarioFileReceiver::Acknowledge() const {
  auto ack = std::make_unique<CPayloadEvent<CSessionWordBody>>(CQZEVT_UNNAMED_313, IdAll);
  ack->Body().value = localId_;
  SendToPeers(std::move(ack));
}

int CScenarioFileReceiver::HandleEvent(CQZEvent& event) {
  switch (event.GetType()) {
    case CQZEVT_UNNAMED_311: return Start(event);
    case CQZEVT_UNNAMED_312: return Chunk(event);
    default: return kNotConsumed;
  }
}

int CScenarioFileReceiver::Start(const CQZEvent& event) {
  const auto* start = BodyOf<CFileStartBody>(event);
  if (!start || start->playerId != localId_) return kConsumed;  // another player's
  if (state_ != State::kAsked) {
    DebugTrace("scenario transfer: a start that was not asked for is refused\n");
    return kConsumed;
  }
  if (start->fileSize != expectedSize_) {
    Abort("the size differs from the announced one");
    return kConsumed;
  }
  target_ = UserPath(GetName());
  if (target_.empty()) {
    Abort("the name has no place in the user folder");
    return kConsumed;
  }
  temporary_ = target_;
  temporary_ += ".part";
  std::error_code error;
  std::filesystem::create_directories(target_.parent_path(), error);
  file_ = std::make_unique<CBinaryFile>(temporary_, "wb");
  if (!file_->IsOpen()) {
    Abort("the file cannot be written");
    return kConsumed;
  }
  fileSize_ = start->fileSize;
  bytesReceived_ = 0;
  state_ = State::kReceiving;
  if (fileSize_ == 0) Finish();
  Acknowledge();
  return kConsumed;
}

int CScenarioFileReceiver::Chunk(const CQZEvent& event) {
  const auto* chunk = BodyOf<CFileChunkBody>(event);
  if (!chunk || chunk->playerId != localId_) return kConsumed;
  if (state_ != State::kReceiving) {
    DebugTrace("scenario transfer: a chunk out of turn is refused\n");
    return kConsumed;
  }
  if (chunk->length > kFileChunkBytes || chunk->length > fileSize_ - bytesReceived_) {
    Abort("a chunk's length runs past the chunk or the file");
    return kConsumed;
  }
  if (chunk->length > 0 && !file_->Write(chunk->data, chunk->length)) {
    Abort("the file could not be written");
    return kConsumed;
  }
  bytesReceived_ += chunk->length;
  sum_ = SumOf(sum_, chunk->data, chunk->length);
  if (bytesReceived_ == fileSize_) Finish();
  Acknowledge();
  return kConsumed;
}

void CScenarioFileReceiver::Finish() {
  file_->Close();
  file_.reset();
  if (sum_ != expectedSum_) {
    Abort("the file's sum differs from the announced one");
    return;
  }
  std::error_code error;
  std::filesystem::rename(temporary_, target_, error);
  if (error) {
    Abort("the file could not be put in place");
    return;
  }
  ++completed_;
  state_ = State::kIdle;
}

void CScenarioFileReceiver::Abort(const char* why) {
  DebugTrace("scenario transfer of %s ended: %s\n", GetName(), why);
  file_.reset();
  if (!temporary_.empty()) {
    std::error_code error;
    std::filesystem::remove(temporary_, error);
  }
  state_ = State::kIdle;
  fileSize_ = bytesReceived_ = 0;
}

}  // namespace qz

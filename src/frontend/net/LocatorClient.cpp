#include "frontend/net/LocatorClient.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string_view>

#include "core/base/Diagnostics.h"
#include "frontend/net/DnsMessage.h"
#include "os/net/TimedStream.h"

namespace qz {

i32 LocatorStatus = 0;

namespace {

constexpr int kReferralRounds = 15;
constexpr u16 kDnsPort = 53;
constexpr std::size_t kGreetingBytes = 32;
constexpr std::size_t kReplyHeaderBytes = 6;
constexpr std::size_t kLxPriorityDigits = 3;
constexpr std::size_t kLxNumberDigits = 6;
constexpr u32 kLxNumberLimit = 65535;
constexpr std::size_t kTargetLimit = 256;
constexpr u8 kRequestByte = 100;

enum Status : i32 {
  kSuccess = 101,
  kNoAnswer = 102,
  kBadAddress = 103,
  kUnknownKind = 105,
  kNotResolved = 106,
  kSocketFailed = 107,
  kOtherCode = 108,
  kCodeTen = 109,
  kRefused = 110,
  kNoHost = 111,
  kAtAnswer = 112,
};

struct LocatorState {
  int deadlineMs = 5000;
  std::array<char, kLocatorReplyText> reply{};
  std::array<u8, 512> located{};
  std::vector<LocatorTextRecord> texts;
  std::string name;  // the part before the "@" of the last address checked
};

LocatorState& State() {
  static LocatorState state;
  return state;
}

// The locator's own generator: the game's and the C library's are never
// drawn from here.
std::minstd_rand& Generator() {
  static std::minstd_rand generator(static_cast<u32>(
      std::chrono::steady_clock::now().time_since_epoch().count() & 0x7FFFFFFF));
  return generator;
}

template <class T>
T Fail(i32 status, T answer) {
  LocatorStatus = status;
  return answer;
}

bool IsDotted(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

std::string_view DomainOf(const char* address) {
  const char* at = std::strchr(address, '@');
  return at ? std::string_view(at + 1) : std::string_view();
}

std::string_view HostPart(std::string_view server) { return server.substr(0, server.find(':')); }

u16 NextQueryId() { return static_cast<u16>(Generator()() & 0xFFFF); }

// One query and its reply over TCP.
std::optional<DnsReply> Exchange(const std::string& server, const std::vector<u8>& query, u16 id) {
  os::NetEndpoint endpoint;
  if (server.empty() || !os::ResolveEndpoint(server, kDnsPort, endpoint)) return Fail(kNotResolved, std::optional<DnsReply>());
  os::CTimedStream stream;
  const int deadline = State().deadlineMs;
  if (!stream.Connect(endpoint, deadline) || !stream.SendAll(query, deadline)) {
    return Fail(kSocketFailed, std::optional<DnsReply>());
  }
  std::array<u8, 2> length{};
  if (!stream.ReceiveAll(length, deadline)) return Fail(kSocketFailed, std::optional<DnsReply>());
  std::vector<u8> message(static_cast<std::size_t>(length[0] << 8 | length[1]));
  if (message.empty() || !stream.ReceiveAll(message, deadline)) return Fail(kSocketFailed, std::optional<DnsReply>());
  std::optional<DnsReply> reply = ParseDnsReply(message);
  if (!reply || reply->id != id) {
    DebugTrace("locator: a DNS reply that does not parse or answer the query\n");
    return Fail(kNoAnswer, std::optional<DnsReply>());
  }
  return reply;
}

// How a resolution judges its referrals: locating a server refuses a
// referral back to the server just asked and tells its own failures in the
// status; the text query follows every referral and leaves the status to
// the query's builder, the exchange and the parser.
enum class Referrals { kLocating, kTextQuery };

std::optional<DnsReply> Unresolved(Referrals referrals, i32 status) {
  if (referrals == Referrals::kLocating) LocatorStatus = status;
  return std::nullopt;
}

// The query sent to the server and, while it only refers to another, to
// that one: the first reply with answers.
std::optional<DnsReply> Resolve(char* dnsServer, const std::string& name, u16 type, Referrals referrals) {
  const u16 id = NextQueryId();
  const std::vector<u8> query = BuildDnsQuery(id, name, type);
  if (query.empty()) return Fail(kBadAddress, std::optional<DnsReply>());
  std::string current = dnsServer;
  for (int round = 0; round < kReferralRounds; ++round) {
    std::optional<DnsReply> reply = Exchange(current, query, id);
    if (!reply) {
      dnsServer[0] = '\0';
      return reply;
    }
    if (!reply->answers.empty()) return reply;
    const std::string& referred = reply->firstNameServer;
    if (referred.empty()) return Unresolved(referrals, kNoAnswer);
    std::string next = referred;
    if (!IsDotted(referred)) {
      u32 address = 0;
      if (!os::LookupHostAddress(referred, address)) {
        dnsServer[0] = '\0';
        return Unresolved(referrals, kNotResolved);
      }
      next = os::DottedAddress(address);
    }
    if (referrals == Referrals::kLocating && next == HostPart(current)) return Unresolved(referrals, kNoAnswer);
    current = next;
  }
  return Unresolved(referrals, kNotResolved);
}

struct Candidate {
  u8 kind = 0;
  u16 priority = 0;
  u16 weight = 0;
  u16 port = 0;
  std::string target;
};

class CLxReader {
 public:
  explicit CLxReader(std::string_view text) : text_(text) {}
  void SkipSeparators() {
    while (at_ < text_.size() && static_cast<u8>(text_[at_]) < '!') ++at_;
  }
  // A number of 1 to `digits` digits ended by a separator.
  std::optional<u32> Number(std::size_t digits) {
    SkipSeparators();
    const std::size_t start = at_;
    u32 value = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      if (at_ - start >= digits) return std::nullopt;
      value = value * 10 + static_cast<u32>(text_[at_++] - '0');
    }
    if (at_ == start || at_ >= text_.size() || static_cast<u8>(text_[at_]) >= '!') return std::nullopt;
    return value;
  }
  std::string_view Rest() {
    SkipSeparators();
    return text_.substr(at_);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

std::optional<Candidate> ParseLx(std::string_view text) {
  if (text.substr(0, 3) != "LX ") return std::nullopt;
  CLxReader reader(text.substr(3));
  const auto priority = reader.Number(kLxPriorityDigits);
  const auto weight = priority ? reader.Number(kLxNumberDigits) : std::nullopt;
  const auto port = weight ? reader.Number(kLxNumberDigits) : std::nullopt;
  if (!port || *weight >= kLxNumberLimit || *port >= kLxNumberLimit) return std::nullopt;
  const std::string_view target = reader.Rest();
  if (target.empty() || target.size() > kTargetLimit) return std::nullopt;
  return Candidate{static_cast<u8>(IsDotted(target) ? 1 : 0), static_cast<u16>(*priority), static_cast<u16>(*weight),
                   static_cast<u16>(*port), std::string(target)};
}

void TakeTxtCandidates(const DnsReply& reply, std::vector<Candidate>& candidates) {
  for (const DnsRecord& record : reply.answers) {
    if (record.type != kDnsTypeTxt) continue;
    for (const std::string& text : record.texts) {
      if (auto candidate = ParseLx(text)) candidates.push_back(std::move(*candidate));
    }
  }
}

void TakeSrvCandidates(const DnsReply& reply, std::vector<Candidate>& candidates) {
  for (const DnsRecord& record : reply.answers) {
    if (record.type != kDnsTypeSrv || record.target.empty() || record.target.size() > kTargetLimit) continue;
    candidates.push_back({static_cast<u8>(IsDotted(record.target) ? 1 : 0), record.priority, record.weight,
                          record.port, record.target});
  }
}

// Connected to the located server; false with the status set.
bool ConnectLocated(const u8* record, os::CTimedStream& stream) {
  const u8 kind = record[0];
  const u16 port = static_cast<u16>(record[1] << 8 | record[2]);
  const char* target = reinterpret_cast<const char*>(record + 3);
  if (kind > 1) return Fail(kUnknownKind, false);
  u32 address = 0;
  if (!os::LookupHostAddress(target, address)) return Fail(kNotResolved, false);
  if (!stream.Connect({address, port}, State().deadlineMs)) return Fail(kSocketFailed, false);
  return true;
}

std::vector<u8> RequestHeader(u8 mode, std::size_t length) {
  return {kRequestByte, static_cast<u8>(length >> 8), static_cast<u8>(length), 0, 0, mode};
}

bool AddressFits(const char* address) { return std::strlen(address) <= kLocatorAddressLimit; }

// The greeting, the request and the reply header; the reply header's
// result code and announced length are read from `header`.
const char* Lookup(char* address, char* dnsServer, u8 mode, bool singleRead) {
  LocatorState& state = State();
  state.reply[0] = '\0';
  if (CheckLocatorAddress(address) != 0 || !AddressFits(address)) return Fail(kBadAddress, nullptr);
  const u8* record = LocateServer(address, dnsServer);
  if (!record) return nullptr;
  os::CTimedStream stream;
  if (!ConnectLocated(record, stream)) return nullptr;
  const int deadline = state.deadlineMs;
  std::array<u8, kGreetingBytes> greeting{};
  const bool greeted = singleRead ? stream.ReceiveSome(greeting, deadline) > 0 : stream.ReceiveAll(greeting, deadline);
  if (!greeted) return Fail(kSocketFailed, nullptr);
  const std::string text = std::string(address) + "\n";
  std::vector<u8> request = RequestHeader(mode, text.size());
  request.insert(request.end(), text.begin(), text.end());
  if (!stream.SendAll(request, deadline)) return Fail(kSocketFailed, nullptr);
  std::array<u8, kReplyHeaderBytes> header{};
  const bool answered = singleRead ? stream.ReceiveSome(header, deadline) > 0 : stream.ReceiveAll(header, deadline);
  if (!answered) return Fail(kSocketFailed, nullptr);
  const std::size_t length = header[5] == 1 ? LocatorAnswerLength(header) : 0;
  if (!stream.ReceiveAll(std::span<u8>(reinterpret_cast<u8*>(state.reply.data()), length), deadline)) {
    return Fail(kSocketFailed, nullptr);
  }
  state.reply[length] = '\0';
  LocatorStatus = LocatorAnswerStatus(header, state.reply.data(), mode, singleRead);
  return LocatorStatus == kSuccess ? state.reply.data() : nullptr;
}

i32 Signed(char* address, const char* key, const char* hostAddress, char* dnsServer, u8 mode, bool singleRead) {
  const std::string host = std::string(hostAddress ? hostAddress : "").substr(0, kLocatorHostTextLimit);
  if (CheckLocatorAddress(address) != 0 || !AddressFits(address)) return Fail(kBadAddress, 0);
  const u8* record = LocateServer(address, dnsServer);
  if (!record) return 0;
  os::CTimedStream stream;
  if (!ConnectLocated(record, stream)) return 0;
  const int deadline = State().deadlineMs;
  std::array<u8, kGreetingBytes> greeting{};
  const bool greeted = singleRead ? stream.ReceiveSome(greeting, deadline) > 0 : stream.ReceiveAll(greeting, deadline);
  if (!greeted) return Fail(kSocketFailed, -1);
  // The digested text ends at its first zero byte: a greeting that came
  // short (its missing bytes zero) or holds a zero leaves the host text out.
  std::string digested = address;
  const auto zero = std::find(greeting.begin(), greeting.end(), 0);
  digested.append(greeting.begin(), zero);
  if (zero == greeting.end()) digested += host;
  const Md5Digest digest =
      HmacMd5(std::span<const u8>(reinterpret_cast<const u8*>(key ? key : ""), key ? std::strlen(key) : 0),
              std::span<const u8>(reinterpret_cast<const u8*>(digested.data()), digested.size()));
  std::string body = std::string(address) + "\n" + host + "\n";
  body.append(reinterpret_cast<const char*>(digest.data()), digest.size());
  body += "\n";
  std::vector<u8> request = RequestHeader(mode, body.size());
  request.insert(request.end(), body.begin(), body.end());
  if (!stream.SendAll(request, deadline)) return Fail(kSocketFailed, -1);
  std::array<u8, kReplyHeaderBytes> header{};
  const bool answered = singleRead ? stream.ReceiveSome(header, deadline) >= 0 : stream.ReceiveAll(header, deadline);
  if (!answered) return Fail(kSocketFailed, -1);
  switch (header[5]) {
    case 1:
      return Fail(kSuccess, 1);
    case 10:
      return Fail(kCodeTen, -1);
    case 12:
      return Fail(kRefused, -1);
    default:
      return Fail(kOtherCode, -1);
  }
}

}  // namespace

std::size_t LocatorAnswerLength(std::span<const u8, 6> header) {
  return std::min<std::size_t>(static_cast<std::size_t>(header[1] << 8 | header[2]), kLocatorReplyText - 1);
}

i32 LocatorAnswerStatus(std::span<const u8, 6> header, const char* answer, u8 mode, bool singleRead) {
  if (header[5] == 10) return kCodeTen;
  if (header[5] != 1) return kOtherCode;
  const std::string_view text(answer);
  if (mode == 2 && singleRead) return text == "@" ? kAtAnswer : kSuccess;
  return text == "0.0.0.0" ? kNoHost : kSuccess;
}

std::optional<LocatedServer> ParseLocatorRecord(std::string_view text) {
  const auto candidate = ParseLx(text);
  if (!candidate) return std::nullopt;
  return LocatedServer{candidate->kind, candidate->priority, candidate->weight, candidate->port, candidate->target};
}

void SetLocatorDeadline(int milliseconds) { State().deadlineMs = std::max(milliseconds, 1); }
int LocatorDeadline() { return State().deadlineMs; }

int GetDefaultLocatorServer(char* buffer) {
  std::string server;
  if (const char* variable = std::getenv(kLocatorServerVariable)) server = variable;
  if (server.empty() || server.size() >= kLocatorServerText) server = os::SystemNameServer();
  if (server.size() >= kLocatorServerText) server.clear();
  std::memcpy(buffer, server.c_str(), server.size() + 1);
  return 0;
}

i32 CheckLocatorAddress(char* address) {
  for (char* c = address; *c != '\0'; ++c) {
    if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
  }
  const char* at = std::strchr(address, '@');
  if (!at) return -1;
  const std::string_view domain(at + 1);
  const bool allowed = std::all_of(domain.begin(), domain.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
  });
  if (!allowed || domain.find('.') == std::string_view::npos) return -1;
  State().name.assign(address, static_cast<std::size_t>(at - address));
  return 0;
}

const char* LocatorName() { return State().name.c_str(); }

const u8* LocateServer(char* address, char* dnsServer) {
  if (CheckLocatorAddress(address) != 0) return Fail(kBadAddress, nullptr);
  const std::string domain(DomainOf(address));
  const std::string server = dnsServer;
  std::vector<Candidate> candidates;
  if (auto reply = Resolve(dnsServer, domain, kDnsTypeTxt, Referrals::kLocating)) {
    TakeTxtCandidates(*reply, candidates);
  } else if (LocatorStatus != kNoAnswer) {
    return nullptr;
  }
  if (candidates.empty()) {
    std::memcpy(dnsServer, server.c_str(), server.size() + 1);
    auto reply = Resolve(dnsServer, std::string(kLocatorServicePrefix) + "." + domain, kDnsTypeSrv, Referrals::kLocating);
    if (!reply) return nullptr;
    TakeSrvCandidates(*reply, candidates);
  }
  if (candidates.empty()) return Fail(kNoAnswer, nullptr);
  // The lowest priority wins; of equal ones the later in the answer.
  const Candidate* best = &candidates.front();
  for (const Candidate& candidate : candidates) {
    if (candidate.priority <= best->priority) best = &candidate;
  }
  auto& located = State().located;
  located.fill(0);
  located[0] = best->kind;
  located[1] = static_cast<u8>(best->port >> 8);
  located[2] = static_cast<u8>(best->port);
  std::memcpy(located.data() + 3, best->target.data(), best->target.size());
  return located.data();
}

const char* LocatorLookup(char* address, char* dnsServer) { return Lookup(address, dnsServer, 1, false); }
const char* LocatorLookupMode2(char* address, char* dnsServer) { return Lookup(address, dnsServer, 2, false); }
const char* LocatorLookupSingleRead(char* address, char* dnsServer) { return Lookup(address, dnsServer, 1, true); }
const char* LocatorLookupMode2SingleRead(char* address, char* dnsServer) {
  return Lookup(address, dnsServer, 2, true);
}

i32 LocatorSignedRequest(char* address, const char* key, const char* hostAddress, char* dnsServer, u8 mode) {
  return Signed(address, key, hostAddress, dnsServer, mode, false);
}
i32 LocatorSignedRequestMode3(char* address, const char* key, const char* hostAddress, char* dnsServer) {
  return Signed(address, key, hostAddress, dnsServer, 3, false);
}
i32 LocatorSignedRequestMode4(char* address, const char* key, const char* hostAddress, char* dnsServer) {
  return Signed(address, key, hostAddress, dnsServer, 4, false);
}
i32 LocatorSignedRequestMode3Default(char* address, const char* key, char* dnsServer) {
  return Signed(address, key, "0.0.0.0", dnsServer, 3, false);
}
i32 LocatorSignedRequestMode3SingleRead(char* address, const char* key, const char* hostAddress, char* dnsServer) {
  return Signed(address, key, hostAddress, dnsServer, 3, true);
}
i32 LocatorSignedRequestMode3DefaultSingleRead(char* address, const char* key, char* dnsServer) {
  return Signed(address, key, "0.0.0.0", dnsServer, 3, true);
}
i32 LocatorSignedRequestMode4SingleRead(char* address, const char* key, const char* hostAddress, char* dnsServer) {
  return Signed(address, key, hostAddress, dnsServer, 4, true);
}

const std::vector<LocatorTextRecord>* QueryLocatorText(char* address, char* dnsServer) {
  auto& texts = State().texts;
  texts.clear();
  if (CheckLocatorAddress(address) != 0) return Fail(kBadAddress, nullptr);
  const auto reply = Resolve(dnsServer, std::string(DomainOf(address)), kDnsTypeTxt, Referrals::kTextQuery);
  if (!reply) return nullptr;
  for (const DnsRecord& record : reply->answers) {
    const std::string text = record.texts.empty() ? std::string() : record.texts.front();
    texts.push_back({static_cast<u8>(IsDotted(text) ? 1 : 0), text});
  }
  return &texts;
}

int Md5Text(const char* text, u8* digest) {
  const Md5Digest result = Md5(std::span<const u8>(reinterpret_cast<const u8*>(text), std::strlen(text)));
  std::memcpy(digest, result.data(), result.size());
  return 0;
}

int HmacMd5Text(const char* key, const char* text, u8* digest) {
  const Md5Digest result = HmacMd5(std::span<const u8>(reinterpret_cast<const u8*>(key), std::strlen(key)),
                                   std::span<const u8>(reinterpret_cast<const u8*>(text), std::strlen(text)));
  std::memcpy(digest, result.data(), result.size());
  return 0;
}

void PrintDigest(const u8* digest) {
  for (int i = 0; i < 16; ++i) std::printf("%02x", digest[i]);
}

i32 LocatorRandom(i32 n) {
  if (n < 1 || n > 32767) return 0;
  Generator()();
  const i32 r = static_cast<i32>(Generator()() % 32768);
  return r / (32767 / n);
}

i32 GetPlatformKind() { return 0; }

bool LocateTypedAddress(const std::string& typed, std::string& address) {
  if (typed.size() > kLocatorAddressLimit) return Fail(kBadAddress, false);
  std::array<char, kLocatorAddressLimit + 1> text{};
  std::memcpy(text.data(), typed.data(), typed.size());
  std::array<char, kLocatorServerText> server{};
  GetDefaultLocatorServer(server.data());
  const char* found = LocatorLookup(text.data(), server.data());
  if (!found) return false;
  address = found;
  return true;
}

}  // namespace qz

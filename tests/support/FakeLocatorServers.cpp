#include "support/FakeLocatorServers.h"

#include <chrono>
#include <cstring>

#include "frontend/net/Md5.h"

namespace qz::test {
namespace {

using Clock = std::chrono::steady_clock;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Exactly n bytes within two seconds, or false.
bool ReadExact(const os::CSocket& s, std::vector<u8>& into, std::size_t n, const std::atomic<bool>& stop) {
  into.assign(n, 0);
  std::size_t have = 0;
  const auto until = Clock::now() + std::chrono::seconds(2);
  while (have < n) {
    if (stop || Clock::now() > until) return false;
    const long got = s.Read(std::span<u8>(into.data() + have, n - have));
    if (got < 0) return false;
    if (got == 0) Pause(1);
    have += static_cast<std::size_t>(got);
  }
  return true;
}

void WriteAll(const os::CSocket& s, std::span<const u8> bytes) {
  const auto until = Clock::now() + std::chrono::seconds(2);
  while (!bytes.empty() && Clock::now() < until) {
    const long n = s.Write(bytes);
    if (n < 0) return;
    if (n == 0) Pause(1);
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
}

void WriteText(const os::CSocket& s, std::string_view text) {
  WriteAll(s, std::span<const u8>(reinterpret_cast<const u8*>(text.data()), text.size()));
}

os::CSocket AcceptWithin(const os::CSocket& listener, const std::atomic<bool>& stop) {
  while (!stop) {
    os::CSocket client = listener.Accept();
    if (client.IsOpen()) return client;
    Pause(1);
  }
  return {};
}

void PutWord(std::vector<u8>& out, u16 value) {
  out.push_back(static_cast<u8>(value >> 8));
  out.push_back(static_cast<u8>(value));
}

void PutName(std::vector<u8>& out, const std::string& name) {
  std::size_t begin = 0;
  while (begin < name.size()) {
    const std::size_t dot = std::min(name.find('.', begin), name.size());
    out.push_back(static_cast<u8>(dot - begin));
    out.insert(out.end(), name.begin() + static_cast<std::ptrdiff_t>(begin), name.begin() + static_cast<std::ptrdiff_t>(dot));
    begin = dot + 1;
  }
  out.push_back(0);
}

}  // namespace

// --- DNS ---------------------------------------------------------------------------

FakeDnsServer::FakeDnsServer() : listener_(os::CSocket::ListenTcp(0)) {
  port_ = listener_.LocalPort();
  thread_ = std::thread([this] { Serve(); });
}

FakeDnsServer::~FakeDnsServer() {
  stop_ = true;
  thread_.join();
}

void FakeDnsServer::AddTxt(const std::string& name, std::vector<std::string> strings) {
  std::lock_guard lock(mutex_);
  txt_[name].push_back(std::move(strings));
}

void FakeDnsServer::AddSrv(const std::string& name, FakeSrv record) {
  std::lock_guard lock(mutex_);
  srv_[name].push_back(std::move(record));
}

std::vector<std::pair<std::string, u16>> FakeDnsServer::Asked() {
  std::lock_guard lock(mutex_);
  return asked_;
}

std::vector<u8> FakeDnsServer::Answer(const std::vector<u8>& query) {
  // The question: its name from the labels after the header, then the type.
  std::string name;
  std::size_t at = 12;
  while (at < query.size() && query[at] != 0) {
    if (!name.empty()) name.push_back('.');
    name.append(reinterpret_cast<const char*>(query.data() + at + 1), query[at]);
    at += 1 + query[at];
  }
  const std::size_t questionEnd = at + 5;
  if (questionEnd > query.size()) return {};
  const u16 type = static_cast<u16>(query[at + 1] << 8 | query[at + 2]);
  std::lock_guard lock(mutex_);
  asked_.emplace_back(name, type);
  std::vector<std::vector<u8>> records;
  if (type == 16) {
    for (const auto& strings : txt_[name]) {
      std::vector<u8> data;
      for (const std::string& s : strings) {
        data.push_back(static_cast<u8>(s.size()));
        data.insert(data.end(), s.begin(), s.end());
      }
      records.push_back(std::move(data));
    }
  } else if (type == 33) {
    for (const FakeSrv& srv : srv_[name]) {
      std::vector<u8> data;
      PutWord(data, srv.priority);
      PutWord(data, srv.weight);
      PutWord(data, srv.port);
      PutName(data, srv.target);
      records.push_back(std::move(data));
    }
  }
  const bool refer = records.empty() && !referral_.empty();
  std::vector<u8> reply = {query[0], query[1], 0x81, 0x80, 0, 1};
  PutWord(reply, static_cast<u16>(records.size()));
  reply.insert(reply.end(), {0, static_cast<u8>(refer ? 1 : 0), 0, 0});
  reply.insert(reply.end(), query.begin() + 12, query.begin() + static_cast<std::ptrdiff_t>(questionEnd));
  for (const auto& data : records) {
    reply.insert(reply.end(), {0xC0, 0x0C});
    PutWord(reply, type);
    PutWord(reply, 1);
    reply.insert(reply.end(), {0, 0, 1, 0});
    PutWord(reply, static_cast<u16>(data.size()));
    reply.insert(reply.end(), data.begin(), data.end());
  }
  if (refer) {
    std::vector<u8> server;
    PutName(server, referral_);
    reply.insert(reply.end(), {0xC0, 0x0C, 0, 2, 0, 1, 0, 0, 1, 0});
    PutWord(reply, static_cast<u16>(server.size()));
    reply.insert(reply.end(), server.begin(), server.end());
  }
  return reply;
}

void FakeDnsServer::Serve() {
  while (!stop_) {
    os::CSocket client = AcceptWithin(listener_, stop_);
    if (!client.IsOpen()) return;
    std::vector<u8> length, query;
    if (!ReadExact(client, length, 2, stop_)) continue;
    if (!ReadExact(client, query, static_cast<std::size_t>(length[0] << 8 | length[1]), stop_)) continue;
    if (silent_) {
      while (!stop_ && silent_) Pause(5);
      continue;
    }
    std::vector<u8> reply = Answer(query);
    std::vector<u8> framed;
    PutWord(framed, static_cast<u16>(reply.size()));
    framed.insert(framed.end(), reply.begin(), reply.end());
    WriteAll(client, framed);
    Pause(20);
  }
}

// --- the locator server ---------------------------------------------------------------

FakeLocatorServer::FakeLocatorServer() : listener_(os::CSocket::ListenTcp(0)) {
  port_ = listener_.LocalPort();
  thread_ = std::thread([this] { Serve(); });
}

FakeLocatorServer::~FakeLocatorServer() {
  stop_ = true;
  thread_.join();
}

void FakeLocatorServer::SetAnswer(u8 code, std::string text, int announced) {
  std::lock_guard lock(mutex_);
  code_ = code;
  answer_ = std::move(text);
  announced_ = announced;
}

void FakeLocatorServer::SetGreeting(std::string greeting, bool inTwoPieces) {
  std::lock_guard lock(mutex_);
  greeting_ = std::move(greeting);
  twoPieces_ = inTwoPieces;
}

std::vector<FakeLocatorRequest> FakeLocatorServer::Requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<FakeLocatorRequest> FakeLocatorServer::WaitForRequests(std::size_t count) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    std::vector<FakeLocatorRequest> requests = Requests();
    if (requests.size() >= count || std::chrono::steady_clock::now() >= until) return requests;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void FakeLocatorServer::ServeOne(os::CSocket& client) {
  std::string greeting;
  bool twoPieces = false;
  {
    std::lock_guard lock(mutex_);
    greeting = greeting_;
    twoPieces = twoPieces_;
  }
  if (twoPieces) {
    WriteText(client, std::string_view(greeting).substr(0, 16));
    Pause(150);
    WriteText(client, std::string_view(greeting).substr(16));
  } else {
    WriteText(client, greeting);
  }
  std::vector<u8> header, body;
  if (!ReadExact(client, header, 6, stop_)) return;
  const u16 length = static_cast<u16>(header[1] << 8 | header[2]);
  if (!ReadExact(client, body, length, stop_)) return;
  FakeLocatorRequest request{header[5], length, std::string(body.begin(), body.end()), false};
  std::lock_guard lock(mutex_);
  u8 code = code_;
  if (request.mode == 3 || request.mode == 4) {
    // address "\n" host "\n" digest "\n": the digest under the key over
    // the address, the greeting and the host text, to the first zero byte.
    const std::size_t first = request.body.find('\n');
    const std::size_t second = request.body.find('\n', first + 1);
    if (first != std::string::npos && second != std::string::npos && request.body.size() == second + 18) {
      std::string digested = request.body.substr(0, first) + greeting;
      digested += request.body.substr(first + 1, second - first - 1);
      digested = digested.substr(0, digested.find('\0'));
      const Md5Digest expected = HmacMd5(std::span<const u8>(reinterpret_cast<const u8*>(key_.data()), key_.size()),
                                         std::span<const u8>(reinterpret_cast<const u8*>(digested.data()), digested.size()));
      request.digestGood = std::memcmp(expected.data(), request.body.data() + second + 1, 16) == 0;
    }
    if (checkDigest_ && !request.digestGood) code = 12;
  }
  requests_.push_back(request);
  const std::size_t announced = announced_ >= 0 ? static_cast<std::size_t>(announced_) : answer_.size();
  std::vector<u8> reply = {0, static_cast<u8>(announced >> 8), static_cast<u8>(announced), 0, 0, code};
  if (request.mode != 3 && request.mode != 4) reply.insert(reply.end(), answer_.begin(), answer_.end());
  WriteAll(client, reply);
}

void FakeLocatorServer::Serve() {
  while (!stop_) {
    os::CSocket client = AcceptWithin(listener_, stop_);
    if (!client.IsOpen()) return;
    if (silent_) {
      while (!stop_ && silent_) Pause(5);
      continue;
    }
    ServeOne(client);
    Pause(20);
  }
}

}  // namespace qz::test

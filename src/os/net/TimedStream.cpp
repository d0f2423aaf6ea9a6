#include "os/net/TimedStream.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>

namespace qz::os {
namespace {

i64 NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

bool CTimedStream::Connect(const NetEndpoint& to, int timeoutMs) {
  socket_ = CSocket::ConnectTcp(to, timeoutMs);
  return socket_.IsOpen();
}

bool CTimedStream::WaitFor(short events, i64 deadlineMs) const {
  for (;;) {
    const i64 left = deadlineMs - NowMs();
    if (left <= 0) return false;
    pollfd p{socket_.Descriptor(), events, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

bool CTimedStream::SendAll(std::span<const u8> bytes, int timeoutMs) {
  if (!socket_.IsOpen()) return false;
  const i64 deadline = NowMs() + timeoutMs;
  while (!bytes.empty()) {
    if (!WaitFor(POLLOUT, deadline)) return false;
    const ssize_t n = send(socket_.Descriptor(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

long CTimedStream::ReceiveSome(std::span<u8> into, int timeoutMs) {
  if (!socket_.IsOpen() || into.empty()) return -1;
  const i64 deadline = NowMs() + timeoutMs;
  for (;;) {
    if (!WaitFor(POLLIN, deadline)) return -1;
    const ssize_t n = recv(socket_.Descriptor(), into.data(), into.size(), 0);
    if (n >= 0) return static_cast<long>(n);
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
  }
}

bool CTimedStream::ReceiveAll(std::span<u8> into, int timeoutMs) {
  const i64 deadline = NowMs() + timeoutMs;
  while (!into.empty()) {
    const i64 left = deadline - NowMs();
    if (left <= 0) return false;
    const long n = ReceiveSome(into, static_cast<int>(left));
    if (n <= 0) return false;
    into = into.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

bool LookupHostAddress(std::string_view name, u32& address) {
  const std::string text(name);
  if (text.empty()) return false;
  in_addr dotted{};
  if (inet_pton(AF_INET, text.c_str(), &dotted) == 1) {
    address = ntohl(dotted.s_addr);
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
  address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return true;
}

std::string DottedAddress(u32 address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
         std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

std::string SystemNameServer(const char* configuration) {
  std::ifstream file(configuration);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string keyword, server;
    if (!(words >> keyword >> server) || keyword != "nameserver") continue;
    in_addr dotted{};
    if (inet_pton(AF_INET, server.c_str(), &dotted) == 1) return server;
  }
  return {};
}

}  // namespace qz::os

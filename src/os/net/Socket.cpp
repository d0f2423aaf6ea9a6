#include "os/net/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qz::os {
namespace {

// Connections the system completes before the host takes them: room for
// a burst of idle ones with an honest player among them (the host takes
// them quickly and closes the idle ones, see CSessionLayer).
constexpr int kListenBacklog = 256;

bool MakeNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

void SetOption(int fd, int level, int name) {
  const int one = 1;
  setsockopt(fd, level, name, &one, sizeof one);
}

sockaddr_in ToSockaddr(const NetEndpoint& e) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(e.address);
  a.sin_port = htons(e.port);
  return a;
}

NetEndpoint FromSockaddr(const sockaddr_in& a) { return {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)}; }

CSocket OpenBound(int type, u16 port) {
  CSocket s(socket(AF_INET, type | SOCK_CLOEXEC, 0));
  if (!s.IsOpen() || !MakeNonBlocking(s.Descriptor())) return {};
  SetOption(s.Descriptor(), SOL_SOCKET, SO_REUSEADDR);
  const sockaddr_in a = ToSockaddr({INADDR_ANY, port});
  if (bind(s.Descriptor(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) return {};
  return s;
}

}  // namespace

std::string NetEndpoint::ToText() const {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
         std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255) + ":" + std::to_string(port);
}

bool ResolveEndpoint(std::string_view text, u16 defaultPort, NetEndpoint& out) {
  std::string host(text);
  u16 port = defaultPort;
  if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
    host = std::string(text.substr(0, colon));
    const std::string_view digits = text.substr(colon + 1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value == 0 || value > 65535) return false;
    port = static_cast<u16>(value);
  }
  if (host.empty()) host = "127.0.0.1";
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
  const auto* a = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  out = {ntohl(a->sin_addr.s_addr), port};
  freeaddrinfo(found);
  return true;
}

CSocket& CSocket::operator=(CSocket&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void CSocket::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void CSocket::ShutdownWrite() const {
  if (fd_ >= 0) ::shutdown(fd_, SHUT_WR);
}

CSocket CSocket::ListenTcp(u16 port) {
  CSocket s = OpenBound(SOCK_STREAM, port);
  if (!s.IsOpen() || listen(s.Descriptor(), kListenBacklog) != 0) return {};
  return s;
}

CSocket CSocket::BindUdp(u16 port) {
  CSocket s = OpenBound(SOCK_DGRAM, port);
  if (s.IsOpen()) SetOption(s.Descriptor(), SOL_SOCKET, SO_BROADCAST);
  return s;
}

CSocket CSocket::ConnectTcp(const NetEndpoint& to, int timeoutMs) {
  CSocket s(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!s.IsOpen() || !MakeNonBlocking(s.Descriptor())) return {};
  SetOption(s.Descriptor(), IPPROTO_TCP, TCP_NODELAY);
  const sockaddr_in a = ToSockaddr(to);
  if (connect(s.Descriptor(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
    if (errno != EINPROGRESS) return {};
    pollfd p{s.Descriptor(), POLLOUT, 0};
    if (poll(&p, 1, timeoutMs) != 1) return {};
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(s.Descriptor(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return {};
  }
  return s;
}

CSocket CSocket::Accept() const {
  CSocket s(accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
  if (s.IsOpen()) SetOption(s.Descriptor(), IPPROTO_TCP, TCP_NODELAY);
  return s;
}

u16 CSocket::LocalPort() const {
  sockaddr_in a{};
  socklen_t length = sizeof a;
  if (getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) != 0) return 0;
  return ntohs(a.sin_port);
}

long CSocket::Read(std::span<u8> into) const {
  const ssize_t n = recv(fd_, into.data(), into.size(), 0);
  if (n > 0) return static_cast<long>(n);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
  return -1;  // 0 bytes: the peer closed
}

long CSocket::Write(std::span<const u8> bytes) const {
  const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  if (n >= 0) return static_cast<long>(n);
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  return -1;
}

bool CSocket::ReceiveFrom(std::span<u8> into, std::size_t& size, NetEndpoint& from) const {
  sockaddr_in a{};
  socklen_t length = sizeof a;
  const ssize_t n = recvfrom(fd_, into.data(), into.size(), 0, reinterpret_cast<sockaddr*>(&a), &length);
  if (n < 0) return false;
  size = static_cast<std::size_t>(n);
  from = FromSockaddr(a);
  return true;
}

bool CSocket::SendTo(std::span<const u8> bytes, const NetEndpoint& to) const {
  const sockaddr_in a = ToSockaddr(to);
  return sendto(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a), sizeof a) ==
         static_cast<ssize_t>(bytes.size());
}

}  // namespace qz::os

#pragma once
// CTimedStream: a TCP connection used in turns (ask, then read the answer),
// as the name locator and its DNS exchange use one: every connect, send and
// receive waits at most the time given, so a silent server ends the
// exchange instead of holding the program. Also the blocking look-ups the
// locator needs: a host name to an address, and the system's name server.
#include <span>
#include <string>
#include <string_view>

#include "os/Types.h"
#include "os/net/Socket.h"

namespace qz::os {

class CTimedStream {
 public:
  bool Connect(const NetEndpoint& to, int timeoutMs);
  bool IsOpen() const { return socket_.IsOpen(); }
  void Close() { socket_.Close(); }
  // All the bytes, or false (an error, the peer gone, or the time out).
  bool SendAll(std::span<const u8> bytes, int timeoutMs);
  // One receive: the bytes read (> 0), 0 when the peer has closed, -1 on an
  // error or when nothing came in time.
  long ReceiveSome(std::span<u8> into, int timeoutMs);
  // Exactly that many bytes, in as many pieces as they come; false when the
  // peer closed first, on an error or when the whole did not come in time.
  bool ReceiveAll(std::span<u8> into, int timeoutMs);

 private:
  // Waits until the socket is ready for the events; false at the deadline.
  bool WaitFor(short events, i64 deadlineMs) const;

  CSocket socket_;
};

// A dotted address or a host name (looked up, blocking) to an IPv4 address
// in host order.
bool LookupHostAddress(std::string_view name, u32& address);
// The IPv4 address as dotted text, "a.b.c.d".
std::string DottedAddress(u32 address);
// The first "nameserver" of the resolver configuration that is an IPv4
// address; empty when there is none.
std::string SystemNameServer(const char* configuration = "/etc/resolv.conf");

}  // namespace qz::os

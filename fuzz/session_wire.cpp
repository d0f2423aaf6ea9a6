// Feeds a hostile peer's byte stream to the session layer's frame reader, in
// pieces whose sizes the input chooses, and every frame it accepts to the
// body decoder of its kind, as the layer does with what a connection brings.
// Discovery datagrams are decoded whole, probes checked as the host checks
// them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "os/net/SessionWire.h"

using namespace qz::os;

namespace {

void DecodeBody(const FrameHeader& header, const std::vector<u8>& payload) {
  switch (header.kind) {
    case FrameKind::kHello: (void)DecodeHello(payload); break;
    case FrameKind::kWelcome: (void)DecodeWelcome(payload); break;
    case FrameKind::kRefuse: (void)DecodeU32(payload); break;
    case FrameKind::kPlayerCreated: (void)DecodeName(payload); break;
    case FrameKind::kSessionInfo: (void)DecodeSessionInfo(payload); break;
    case FrameKind::kDataTo: (void)DecodeDataTo(payload); break;
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const u8> bytes(data, size);
  // A discovery datagram: the host answers only a whole probe.
  ApplicationId application{};
  if (size >= kFrameHeaderBytes + kApplicationIdBytes) {
    std::copy_n(bytes.begin() + kFrameHeaderBytes, kApplicationIdBytes, application.begin());
  }
  (void)IsProbeFor(bytes, application);
  FrameHeader header;
  if (DecodeFrameHeader(bytes, header) == HeaderStatus::kGood && size == kFrameHeaderBytes + header.length) {
    std::vector<u8> payload(bytes.begin() + kFrameHeaderBytes, bytes.end());
    DecodeBody(header, payload);
  }
  // The first byte sets the size of the pieces the stream arrives in.
  const std::size_t piece = 1 + data[0] % 64;
  CFrameReader reader;
  std::vector<u8> payload;
  for (std::size_t at = 1; at < size; at += piece) {
    reader.Append(bytes.subspan(at, piece < size - at ? piece : size - at));
    for (;;) {
      const auto status = reader.Next(header, payload);
      if (status == CFrameReader::Status::kBad) return 0;  // the peer is dropped
      if (status == CFrameReader::Status::kNone) break;
      if (payload.size() != header.length) __builtin_trap();
      DecodeBody(header, payload);
    }
  }
  return 0;
}

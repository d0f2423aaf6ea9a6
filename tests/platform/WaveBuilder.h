#pragma once
// Builds RIFF/WAVE files byte by byte, so a test can break any field.
#include <string>
#include <vector>

#include "core/Types.h"

namespace qz::test {

struct WaveSpec {
  u16 tag = 1;
  u16 channels = 1;
  u32 rate = 11025;
  u16 bits = 16;
  u16 blockAlign = 0;  // 0: channels × bytes per sample
  u32 byteRate = 0;    // 0: rate × block align
  u32 formatBytes = 16;
  u32 frames = 100;
  i16 value = 1000;    // every sample (8-bit: the byte value)
};

inline void PutLe(std::string& out, u32 value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string Chunk(const char* id, const std::string& data) {
  std::string out(id, 4);
  PutLe(out, static_cast<u32>(data.size()), 4);
  out += data;
  if (data.size() & 1) out.push_back('\0');
  return out;
}

inline std::string Riff(const std::string& chunks) {
  std::string out = "RIFF";
  PutLe(out, static_cast<u32>(chunks.size() + 4), 4);
  return out + "WAVE" + chunks;
}

inline std::string FormatChunk(const WaveSpec& s) {
  const u16 align = s.blockAlign ? s.blockAlign : static_cast<u16>(s.channels * (s.bits / 8));
  std::string fmt;
  PutLe(fmt, s.tag, 2);
  PutLe(fmt, s.channels, 2);
  PutLe(fmt, s.rate, 4);
  PutLe(fmt, s.byteRate ? s.byteRate : s.rate * align, 4);
  PutLe(fmt, align, 2);
  PutLe(fmt, s.bits, 2);
  fmt.resize(s.formatBytes, '\0');
  return Chunk("fmt ", fmt);
}

inline std::string DataChunk(const WaveSpec& s) {
  std::string data;
  for (u32 i = 0; i < s.frames * s.channels; ++i) PutLe(data, static_cast<u16>(s.value), s.bits / 8);
  return Chunk("data", data);
}

inline std::string Wave(const WaveSpec& s = {}) { return Riff(FormatChunk(s) + DataChunk(s)); }

}  // namespace qz::test

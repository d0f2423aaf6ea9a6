#include "platform/sound/WaveReader.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "core/files/FileBytes.h"

namespace qz {
namespace {

constexpr u32 kMinRate = 1000;
constexpr u32 kMaxRate = 100000;
constexpr u64 kMinFormatBytes = 16;

u32 Le32(const u8* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<u32>(p[3]) << 24); }
u16 Le16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }
bool IsId(const u8* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

struct Format {
  u16 tag, channels;
  u32 rate, byteRate;
  u16 blockAlign, bits;
};

bool FormatIsPlayable(const Format& f) {
  if (f.tag != 1) return false;
  if (f.channels < 1 || f.channels > 2) return false;
  if (f.bits != 8 && f.bits != 16) return false;
  if (f.rate < kMinRate || f.rate > kMaxRate) return false;
  if (f.blockAlign != f.channels * (f.bits / 8)) return false;
  return f.byteRate == f.rate * f.blockAlign;
}

}  // namespace

bool ParseWave(std::span<const u8> file, os::PcmSound& out) {
  if (file.size() < 12 || file.size() > kMaxWaveFileBytes) return false;
  if (!IsId(file.data(), "RIFF") || !IsId(file.data() + 8, "WAVE")) return false;
  const u8* format = nullptr;
  const u8* data = nullptr;
  u64 dataBytes = 0;
  for (u64 at = 12; at + 8 <= file.size() && !(format && data);) {
    const u8* chunk = file.data() + at;
    const u64 length = Le32(chunk + 4);
    const u64 end = at + 8 + length;
    if (end > file.size()) return false;
    if (!format && IsId(chunk, "fmt ")) {
      if (length < kMinFormatBytes) return false;
      format = chunk + 8;
    } else if (!data && IsId(chunk, "data")) {
      data = chunk + 8;
      dataBytes = length;
    }
    at = end + (length & 1);
  }
  if (!format || !data) return false;
  const Format f{Le16(format), Le16(format + 2), Le32(format + 4), Le32(format + 8), Le16(format + 12),
                 Le16(format + 14)};
  if (!FormatIsPlayable(f)) return false;
  const u64 frames = dataBytes / f.blockAlign;
  if (frames == 0) return false;
  os::PcmSound pcm;
  pcm.channels = f.channels;
  pcm.rate = f.rate;
  pcm.samples.resize(frames * f.channels);
  for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
    pcm.samples[i] = f.bits == 16 ? static_cast<i16>(Le16(data + 2 * i))
                                  : static_cast<i16>((static_cast<int>(data[i]) - 128) * 256);
  }
  out = std::move(pcm);
  return true;
}

bool ReadWaveFile(const std::filesystem::path& path, os::PcmSound& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<u64>(size) > kMaxWaveFileBytes) return false;
  in.seekg(0);
  CFileBytes bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
  return ParseWave(bytes, out);
}

}  // namespace qz

#pragma once
// A bounded reader over the bytes of a file held in memory. Every read checks
// the bytes that remain; a short read or a seek outside the data sets the
// error flag, after which every read and seek does nothing and answers false.
// The picture readers use it so that a hostile file can never be read past
// its end.
#include <cstddef>
#include <filesystem>
#include <vector>

#include "core/Types.h"
#include "core/files/FileBytes.h"

namespace qz {

class CByteReader {
 public:
  CByteReader(const u8* data, std::size_t size) : data_(data), size_(size) {}
  explicit CByteReader(CFileBytes bytes);
  CByteReader(const CByteReader&) = delete;
  CByteReader& operator=(const CByteReader&) = delete;

  // Reads exactly n bytes; a short read copies what there is, then fails.
  bool Read(void* out, std::size_t n);
  // The next n bytes where they lie, passed over; null (and failed) when
  // fewer remain. For a reader that uses them at once, without a copy.
  const u8* Take(std::size_t n);
  bool Seek(u64 position);
  bool Skip(u64 n);

  bool Failed() const { return failed_; }
  u64 Position() const { return position_; }
  u64 Size() const { return size_; }

 private:
  CFileBytes owned_;
  const u8* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t position_ = 0;
  bool failed_ = false;
};

// Reads a whole file; false (and traces) when it cannot be opened or read,
// or when it is larger than maxBytes (core/files/FileLimits.h names the limits).
bool ReadFileBytes(const std::filesystem::path& path, CFileBytes* out, u64 maxBytes);

}  // namespace qz

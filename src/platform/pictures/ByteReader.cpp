#include "platform/pictures/ByteReader.h"

#include <cstring>

#include "core/base/Diagnostics.h"
#include "core/files/FileLimits.h"
#include "os/system/OpenFile.h"

namespace qz {

CByteReader::CByteReader(CFileBytes bytes)
    : owned_(std::move(bytes)), data_(owned_.data()), size_(owned_.size()) {}

bool CByteReader::Read(void* out, std::size_t n) {
  if (failed_) return false;
  const std::size_t left = size_ - position_;
  const std::size_t take = n < left ? n : left;
  if (take) std::memcpy(out, data_ + position_, take);
  position_ += take;
  if (take < n) failed_ = true;
  return !failed_;
}

const u8* CByteReader::Take(std::size_t n) {
  if (failed_) return nullptr;
  if (n > size_ - position_) {
    position_ = size_;
    failed_ = true;
    return nullptr;
  }
  const u8* at = data_ + position_;
  position_ += n;
  return at;
}

bool CByteReader::Seek(u64 position) {
  if (failed_) return false;
  if (position > size_) {
    failed_ = true;
    return false;
  }
  position_ = static_cast<std::size_t>(position);
  return true;
}

bool CByteReader::Skip(u64 n) {
  if (failed_) return false;
  if (n > size_ - position_) {
    failed_ = true;
    return false;
  }
  position_ += static_cast<std::size_t>(n);
  return true;
}

bool ReadFileBytes(const std::filesystem::path& path, CFileBytes* out, u64 maxBytes) {
  out->clear();
  os::OpenedFile opened = os::OpenRegularFile(path, "rb");
  if (opened.stream == nullptr) {
    DebugTrace("Could not open file %s (%s)\n", path.string().c_str(), opened.error.c_str());
    return false;
  }
  if (!WithinFileLimit(path, opened.size, maxBytes)) {
    std::fclose(opened.stream);
    return false;
  }
  out->resize(static_cast<std::size_t>(opened.size));
  const bool read = out->empty() || std::fread(out->data(), 1, out->size(), opened.stream) == out->size();
  std::fclose(opened.stream);
  if (!read) {
    DebugTrace("Could not read file %s\n", path.string().c_str());
    out->clear();
    return false;
  }
  return true;
}

}  // namespace qz

#include "platform/ByteReader.h"

#include <cstring>
#include <fstream>
#include <system_error>

#include "core/Diagnostics.h"

namespace qz {

CByteReader::CByteReader(std::vector<u8> bytes)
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

bool ReadFileBytes(const std::filesystem::path& path, std::vector<u8>* out) {
  out->clear();
  if (path.empty()) return false;
  // A folder opens like a file here and claims an endless size.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    DebugTrace("Could not open file %s\n", path.string().c_str());
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    DebugTrace("Could not open file %s\n", path.string().c_str());
    return false;
  }
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size < 0) return false;
  file.seekg(0, std::ios::beg);
  out->resize(static_cast<std::size_t>(size));
  if (size > 0 && !file.read(reinterpret_cast<char*>(out->data()), size)) {
    DebugTrace("Could not read file %s\n", path.string().c_str());
    out->clear();
    return false;
  }
  return true;
}

}  // namespace qz

#include "frontend/net/DnsMessage.h"

#include <algorithm>

namespace qz {
namespace {

constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kLabelLimit = 63;
constexpr std::size_t kNameLimit = 255;
constexpr int kPointerJumpLimit = 16;

class CReader {
 public:
  explicit CReader(std::span<const u8> message) : message_(message) {}
  bool Ok() const { return ok_; }
  std::size_t At() const { return at_; }
  void Seek(std::size_t at) { at_ = at; }
  bool Has(std::size_t n) const { return ok_ && at_ <= message_.size() && message_.size() - at_ >= n; }
  u8 Byte() {
    if (!Has(1)) return Fail();
    return message_[at_++];
  }
  u16 Word() {
    if (!Has(2)) return Fail();
    const u16 value = static_cast<u16>(message_[at_] << 8 | message_[at_ + 1]);
    at_ += 2;
    return value;
  }
  bool Skip(std::size_t n) {
    if (!Has(n)) return Fail() != 0;
    at_ += n;
    return true;
  }
  // A name, its pointers followed; the reader stands after the name as it
  // appears here.
  std::string Name() {
    std::string name;
    std::size_t at = at_;
    std::optional<std::size_t> resume;
    int jumps = 0;
    for (;;) {
      if (at >= message_.size()) return Failed(name);
      const u8 length = message_[at];
      if ((length & 0xC0) == 0xC0) {
        if (at + 1 >= message_.size() || ++jumps > kPointerJumpLimit) return Failed(name);
        if (!resume) resume = at + 2;
        at = static_cast<std::size_t>((length & 0x3F) << 8 | message_[at + 1]);
        continue;
      }
      if ((length & 0xC0) != 0) return Failed(name);
      if (length == 0) {
        at_ = resume ? *resume : at + 1;
        return name;
      }
      if (at + 1 + length > message_.size() || name.size() + length + 1 > kNameLimit) return Failed(name);
      if (!name.empty()) name.push_back('.');
      name.append(reinterpret_cast<const char*>(message_.data() + at + 1), length);
      at += 1 + length;
    }
  }

 private:
  u8 Fail() {
    ok_ = false;
    return 0;
  }
  std::string Failed(std::string& name) {
    ok_ = false;
    name.clear();
    return name;
  }

  std::span<const u8> message_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

void ReadTexts(std::span<const u8> data, DnsRecord& record) {
  std::size_t at = 0;
  while (at < data.size()) {
    const std::size_t length = data[at];
    if (at + 1 + length > data.size()) return;
    record.texts.emplace_back(reinterpret_cast<const char*>(data.data() + at + 1), length);
    at += 1 + length;
  }
}

// One resource record; false when it runs past the message.
bool ReadRecord(CReader& reader, std::span<const u8> message, DnsRecord& record, std::string& nameServer) {
  reader.Name();
  record.type = reader.Word();
  reader.Word();  // class
  reader.Skip(4);  // time to live
  const u16 length = reader.Word();
  if (!reader.Ok() || !reader.Has(length)) return false;
  const std::size_t start = reader.At();
  const std::size_t end = start + length;
  if (record.type == kDnsTypeTxt) ReadTexts(message.subspan(start, length), record);
  if (record.type == kDnsTypeSrv && length >= 7) {
    record.priority = reader.Word();
    record.weight = reader.Word();
    record.port = reader.Word();
    record.target = reader.Name();
    if (!reader.Ok() || reader.At() > end) return false;
  }
  if (record.type == kDnsTypeNs) {
    nameServer = reader.Name();
    if (!reader.Ok() || reader.At() > end) return false;
  }
  reader.Seek(end);
  return true;
}

}  // namespace

std::vector<u8> BuildDnsQuery(u16 id, std::string_view name, u16 type) {
  std::vector<u8> encoded;
  std::size_t begin = 0;
  while (begin <= name.size()) {
    const std::size_t dot = std::min(name.find('.', begin), name.size());
    const std::size_t length = dot - begin;
    if (length == 0 || length > kLabelLimit) return {};
    encoded.push_back(static_cast<u8>(length));
    encoded.insert(encoded.end(), name.begin() + static_cast<std::ptrdiff_t>(begin),
                   name.begin() + static_cast<std::ptrdiff_t>(dot));
    begin = dot + 1;
  }
  encoded.push_back(0);
  if (encoded.size() > kNameLimit + 1) return {};
  const std::size_t body = kHeaderBytes + encoded.size() + 4;
  std::vector<u8> query = {static_cast<u8>(body >> 8), static_cast<u8>(body), static_cast<u8>(id >> 8),
                           static_cast<u8>(id), 0x01, 0x00, 0, 1, 0, 0, 0, 0, 0, 0};
  query.insert(query.end(), encoded.begin(), encoded.end());
  query.insert(query.end(), {static_cast<u8>(type >> 8), static_cast<u8>(type), 0, 1});
  return query;
}

std::optional<DnsReply> ParseDnsReply(std::span<const u8> message) {
  CReader reader(message);
  DnsReply reply;
  reply.id = reader.Word();
  reader.Word();  // flags
  const u16 questions = reader.Word();
  const u16 answers = reader.Word();
  const u16 authorities = reader.Word();
  reader.Word();  // additional records: not read
  if (!reader.Ok()) return std::nullopt;
  for (u16 i = 0; i < questions; ++i) {
    reader.Name();
    reader.Skip(4);
    if (!reader.Ok()) return std::nullopt;
  }
  std::string ignored;
  for (u16 i = 0; i < answers; ++i) {
    DnsRecord record;
    if (!ReadRecord(reader, message, record, ignored)) return std::nullopt;
    if (reply.answers.size() < kDnsAnswerLimit) reply.answers.push_back(std::move(record));
  }
  for (u16 i = 0; i < authorities; ++i) {
    DnsRecord record;
    std::string server;
    if (!ReadRecord(reader, message, record, server)) return std::nullopt;
    if (reply.firstNameServer.empty() && record.type == kDnsTypeNs) reply.firstNameServer = server;
  }
  return reply;
}

}  // namespace qz

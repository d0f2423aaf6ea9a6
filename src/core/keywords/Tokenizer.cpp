#include "core/keywords/Tokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/base/Diagnostics.h"
#include "core/keywords/KeywordIndex.h"
#include "core/keywords/KeywordTable.h"
#include "os/system/FileSync.h"
#include "os/system/OpenFile.h"

namespace qz {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// Character classes of the format: the token id of a one-character token,
// 9 for a comment start, 0 for the characters of words.
constexpr std::array<u8, 256> BuildClasses() {
  std::array<u8, 256> classes{};
  classes['='] = tok::kAssign;
  classes['"'] = tok::kQuote;
  classes['{'] = tok::kOpen;
  classes['}'] = tok::kClose;
  classes['('] = tok::kOpenParen;
  classes[')'] = tok::kCloseParen;
  classes[','] = tok::kComma;
  classes['!'] = tok::kComment;
  classes['#'] = tok::kComment;
  classes[';'] = tok::kComment;
  return classes;
}
constexpr std::array<u8, 256> kClasses = BuildClasses();

// Blanks as the C library's isspace knows them in the "C" locale.
constexpr bool IsBlank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

bool IsNumberWord(const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (!IsNumberChar(text[i])) return false;
  }
  return true;
}

bool IsBareToken(u32 id) { return id == tok::kQuote || (id >= tok::kString && id <= tok::kSpace); }

}  // namespace

CTokenizer::CTokenizer(const std::filesystem::path& path, const char* mode, u64 maxBytes) : path_(path) {
  FillKeywordMap();
  const std::string name = path.string();
  const std::size_t n = name.size() < kFileNameSize - 1 ? name.size() : kFileNameSize - 1;
  std::memcpy(fileName_, name.data(), n);
  fileName_[n] = '\0';
  writing_ = (mode != nullptr && mode[0] == 'w') ? 1 : 0;
  os::OpenedFile opened = os::OpenRegularFile(path, mode);
  if (opened.stream != nullptr && !writing_ && !WithinFileLimit(path, opened.size, maxBytes)) {
    std::fclose(opened.stream);
    opened.stream = nullptr;
  }
  file_ = opened.stream;
  if (file_ == nullptr) {
    if (!opened.error.empty()) DebugTrace("Could not open %s (%s)\n", fileName_, opened.error.c_str());
    ReportCritical("Couldn't open file:%s\n", fileName_);
    return;
  }
  if (writing_) {
    std::setvbuf(file_, nullptr, _IOFBF, kBufferSize);
  } else {
    // Read through this buffer alone: the stream keeps none of its own, and
    // a small file (most definitions are a few hundred bytes) gets a buffer
    // of its own size rather than the largest.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    capacity_ = static_cast<std::size_t>(std::clamp<u64>(opened.size, 1, kBufferSize));
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
  }
}

CTokenizer::~CTokenizer() {
  if (file_ != nullptr) std::fclose(file_);
}

bool CTokenizer::Refill() {
  if (file_ == nullptr || writing_) return false;
  end_ = std::fread(buffer_.get(), 1, capacity_, file_);
  pos_ = 0;
  return end_ > 0;
}

int CTokenizer::GetByte() {
  if (pos_ >= end_ && !Refill()) return EOF;
  return static_cast<unsigned char>(buffer_[pos_++]);
}

void CTokenizer::SetEnd() {
  current_.id = tok::kEnd;
  current_.text[0] = '\0';
  currentQuoted_ = 0;
}

bool CTokenizer::Next() {
  bool taken = false;
  if (peeked_) {
    peeked_ = 0;
    taken = lastResult_ != 0;
  } else {
    taken = ReadToken();
  }
  if (taken) CountDepth();
  return taken;
}

void CTokenizer::CountDepth() {
  if (current_.id == tok::kOpen) ++depth_;
  if (current_.id == tok::kClose) --depth_;
}

const CToken& CTokenizer::Peek() {
  if (!peeked_) {
    lastResult_ = ReadToken() ? 1 : 0;
    peeked_ = 1;
  }
  return current_;
}

bool CTokenizer::ReadToken() {
  for (;;) {
    int c = GetByte();
    while (c != EOF && IsBlank(c)) {
      if (c == '\n') ++line_;
      c = GetByte();
    }
    if (c == EOF) {
      SetEnd();
      return false;
    }
    const u8 cls = kClasses[static_cast<unsigned char>(c)];
    if (cls == tok::kComment) {
      do {
        c = GetByte();
      } while (c != EOF && c != '\n');
      if (c == '\n') ++line_;
      continue;
    }
    currentQuoted_ = 0;
    if (cls == tok::kQuote) {
      ReadQuoted();
      return true;
    }
    if (cls != 0) {
      current_.id = cls;
      current_.text[0] = static_cast<char>(c);
      current_.text[1] = '\0';
      return true;
    }
    if (ReadWord(c)) return true;
  }
}

void CTokenizer::ReadQuoted() {
  std::size_t length = 0;
  for (int c = GetByte(); c != EOF && c != '"'; c = GetByte()) {
    if (length < CToken::kTextSize - 1) current_.text[length++] = static_cast<char>(c);
  }
  current_.text[length] = '\0';
  current_.id = tok::kString;
  currentQuoted_ = 1;
}

bool CTokenizer::ReadWord(int first) {
  std::size_t length = 0;
  current_.text[length++] = static_cast<char>(first);
  for (;;) {
    const int c = GetByte();
    if (c == EOF) break;
    if (IsBlank(c)) {
      if (c == '\n') ++line_;
      break;
    }
    if (kClasses[static_cast<unsigned char>(c)] != 0) {
      UngetByte();
      break;
    }
    if (length < CToken::kTextSize - 1) current_.text[length++] = static_cast<char>(c);
  }
  current_.text[length] = '\0';
  // A NUL byte inside a word ends its text. A word with no text left is no
  // token: taken as an empty number or name it would be written as nothing,
  // and what followed it would read back as part of another statement.
  length = std::strlen(current_.text);
  if (length == 0) return false;
  // No keyword is made of number characters only, so such a word needs no
  // look-up.
  if (IsNumberWord(current_.text, length)) {
    current_.id = tok::kNumber;
    return true;
  }
  const i64 keyword = KeywordIndex().FindTag(std::string_view(current_.text, length));
  current_.id = keyword >= 0 ? static_cast<u32>(keyword) : tok::kString;
  return true;
}

const char* CTokenizer::TokenText(u32 id) const {
  switch (id) {
    case tok::kAssign: return "=";
    case tok::kQuote: return "\"";
    case tok::kOpen: return "{";
    case tok::kClose: return "}";
    case tok::kOpenParen: return "(";
    case tok::kCloseParen: return ")";
    case tok::kComma: return ",";
    case tok::kComment: return "#";
    case tok::kLineFeed: return "\n";
    case tok::kIndent: return "    ";
    case tok::kSpace: return " ";
    default: return KeywordText(id);
  }
}

int CTokenizer::WriteToken(u32 id, std::string_view text) {
  if (file_ == nullptr || !writing_ || writeFailed_) return -2;
  if (text.size() > CToken::kTextSize - 1) text = text.substr(0, CToken::kTextSize - 1);
  bool ok = text.empty() || std::fwrite(text.data(), 1, text.size(), file_) == text.size();
  if (ok && !IsBareToken(id)) ok = std::fputc(' ', file_) != EOF;
  if (!ok) {
    writeFailed_ = 1;
    return -2;
  }
  return 0;
}

int CTokenizer::WriteToken(u32 id) {
  const char* text = TokenText(id);
  if (text == nullptr) return -2;
  return WriteToken(id, text);
}

int CTokenizer::WriteTokenRepeated(u32 id, int count) {
  for (int i = 0; i < count; ++i) {
    const int result = WriteToken(id);
    if (result != 0) return result;
  }
  return 0;
}

bool CTokenizer::Close() {
  if (file_ == nullptr) return false;
  bool ok = true;
  if (writing_) ok = !writeFailed_ && std::ferror(file_) == 0 && os::SyncFile(file_);
  if (std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  return ok;
}

bool IsPlainWord(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c == '\0' || IsBlank(static_cast<unsigned char>(c)) || kClasses[static_cast<unsigned char>(c)] != 0) return false;
  }
  return IsNumberWord(text.data(), text.size()) || KeywordIndex().FindTag(text) < 0;
}

}  // namespace qz

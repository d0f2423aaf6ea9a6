#pragma once
// CTokenizer: the lexical layer of the keyword text format over one file.
//
// Opened with "r" it turns the file into tokens (core/keywords/Token.h): the
// punctuation "=", "{", "}", "(", ")", ",", keywords (case-insensitive),
// numbers (words made only of digits, "." and "-"), quoted strings (no
// escapes; line feeds inside are kept and not counted) and other words
// (strings). ";", "#" and "!" start a comment to the end of the line. A NUL
// byte ends a word's text; a word starting with one is skipped.
//
// Opened with "w" it is the output channel of the writer: WriteToken puts
// one token's text, followed by a space unless the token is written bare
// (the double quote, strings, line feeds, indentation, spaces).
//
// A file that does not open, or that is read and is larger than maxBytes,
// shows "Couldn't open file:%s\n" in the critical
// box; the tokenizer then answers end of input and refuses every write.
// Token texts longer than 1,023 characters are cut (the rest of the word or
// string is consumed); the file name kept for messages is cut to 255.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "core/Types.h"
#include "core/files/FileLimits.h"
#include "core/keywords/Token.h"

namespace qz {

class CTokenizer {
 public:
  static constexpr std::size_t kFileNameSize = 256;

  // path: an already resolved file (DataPath, UserPath); mode "r" or "w".
  CTokenizer(const std::filesystem::path& path, const char* mode, u64 maxBytes = kMaxKeywordTextBytes);
  virtual ~CTokenizer();
  CTokenizer(const CTokenizer&) = delete;
  CTokenizer& operator=(const CTokenizer&) = delete;

  // Makes the next token current; false at the end of input. A word that
  // ends the file is still returned; the call after it answers false.
  bool Next();
  // The blocks open at the current token: every "{" taken adds one, every
  // "}" taken removes one (a stray "}" may take it below 0). A reader that
  // gives up inside a block finds its own level again by it.
  int Depth() const { return depth_; }
  // The next token without taking it; id 473 at the end of input. Repeated
  // calls answer the same token until Next takes it.
  const CToken& Peek();
  // The text the writer prints for a punctuation, layout or keyword id;
  // null for the value ids and any other.
  virtual const char* TokenText(u32 id) const;

  const CToken& Current() const { return current_; }
  // The current token came from a quoted string (a bare word did not).
  bool CurrentQuoted() const { return currentQuoted_ != 0; }
  // Line feeds consumed so far; the current line is Line() + 1.
  u32 Line() const { return line_; }
  const char* FileName() const { return fileName_; }
  const std::filesystem::path& Path() const { return path_; }
  bool IsOpen() const { return file_ != nullptr; }

  // The writer's token output: 0, or -2 when the write fails.
  int WriteToken(u32 id, std::string_view text);
  int WriteToken(const CToken& token) { return WriteToken(token.id, token.Text()); }
  // A punctuation, layout or keyword token by id (text from TokenText).
  int WriteToken(u32 id);
  // The same token count times; stops at the first failure.
  int WriteTokenRepeated(u32 id, int count);
  // Flushes a file opened for writing down to the disk and closes it; true
  // when every byte written reached the file.
  bool Close();

 private:
  int GetByte();
  void UngetByte() { --pos_; }
  bool Refill();
  bool ReadToken();
  void ReadQuoted();
  // False for a word that a NUL byte leaves without text (skipped).
  bool ReadWord(int first);
  void SetEnd();
  void CountDepth();

  u32 lastResult_ = 0;
  std::FILE* file_ = nullptr;
  CToken current_;
  u8 peeked_ = 0;
  u8 currentQuoted_ = 0;
  u8 writing_ = 0;
  u8 writeFailed_ = 0;
  u32 line_ = 0;
  int depth_ = 0;
  char fileName_[kFileNameSize] = {};
  std::filesystem::path path_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

// True when text, written bare, reads back as one word that is not a
// keyword: not empty, no blank, punctuation, quote, comment character or
// NUL byte, and no keyword's text.
bool IsPlainWord(std::string_view text);

}  // namespace qz

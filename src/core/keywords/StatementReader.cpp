#include "core/keywords/StatementReader.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "core/base/Diagnostics.h"
#include "core/keywords/CountryTags.h"
#include "core/time/GameDateText.h"

namespace qz {
namespace {

// Copies only the used part of the 1,024-byte text.
void CopyToken(CToken& to, const CToken& from) {
  to.id = from.id;
  std::memcpy(to.text, from.text, std::strlen(from.text) + 1);
}

}  // namespace

CStatementReader::CStatementReader(const std::filesystem::path& path, const char* mode)
    : tokenizer_(std::make_unique<CTokenizer>(path, mode)) {}

CStatementReader::~CStatementReader() = default;

int CStatementReader::ReadStatement() {
  const u32 next = tokenizer_->Peek().id;
  if (next == tok::kClose) return 0;
  if (next == tok::kEnd) return -1;
  if (!tokenizer_->Next()) return -1;
  CopyToken(key_, tokenizer_->Current());
  if (!tokenizer_->Next()) return -1;
  if (tokenizer_->Current().id != tok::kAssign) return -2;
  CopyToken(op_, tokenizer_->Current());
  if (!tokenizer_->Next()) return -1;
  CopyToken(value_, tokenizer_->Current());
  valueQuoted_ = tokenizer_->CurrentQuoted() ? 1 : 0;
  return 1;
}

int CStatementReader::ReadStatementInBlock() {
  for (;;) {
    const int result = ReadStatement();
    if (result == 1) return 1;
    if (result == 0) {
      tokenizer_->Next();
      return 0;
    }
    if (result == -1) return EndOfInput();
  }
}

void CStatementReader::Error(const char* message) {
  ReportCritical("ERROR : (%s) '%s %s %s' Line = %d file = %s", message ? message : "", key_.text, op_.text,
                 value_.text, static_cast<int>(tokenizer_->Line() + 1), tokenizer_->FileName());
}

int CStatementReader::EndOfInput() {
  if (!endReported_) {
    endReported_ = 1;
    Error("Unexpected end of file");
  }
  return -1;
}

int CStatementReader::SkipBlock() {
  int depth = 1;
  while (tokenizer_->Next()) {
    const u32 id = tokenizer_->Current().id;
    if (id == tok::kOpen) ++depth;
    if (id == tok::kClose && --depth == 0) return 0;
  }
  return EndOfInput();
}

int CStatementReader::SkipValue() { return ValueIsBlock() ? SkipBlock() : 0; }

int CStatementReader::SkipOutTo(int depth) {
  while (tokenizer_->Depth() > depth) {
    if (!tokenizer_->Next()) return EndOfInput();
  }
  return 0;
}

CStatementReader& CStatementReader::Root() {
  CStatementReader* root = this;
  while (root->includer_ != nullptr) root = root->includer_;
  return *root;
}

bool CStatementReader::TakeRepeated(u32 kind, u32 limit, const char* message) {
  RepeatTally& tally = Root().repeats_[kind];
  if (tally.count < limit) {
    ++tally.count;
    return true;
  }
  RefuseRepeated(kind, message);
  return false;
}

void CStatementReader::RefuseRepeated(u32 kind, const char* message) {
  RepeatTally& tally = Root().repeats_[kind];
  // Once a file: a file of thousands of blocks too many shows one box.
  if (tally.refused == 0) {
    tally.refused = 1;
    Error(message);
  }
  SkipValue();
}

void CStatementReader::SkipUnexpected() {
  if (!tokenizer_->Next()) return;
  const std::string message = std::string("Unexpected token ") + tokenizer_->Current().text;
  const bool opensBlock = tokenizer_->Current().id == tok::kOpen;
  Error(message.c_str());
  if (opensBlock) SkipBlock();
}

template <class Append>
int CStatementReader::ReadList(u32 wanted, Append&& append) {
  for (;;) {
    const CToken& token = tokenizer_->Peek();
    if (token.id == tok::kClose) {
      tokenizer_->Next();
      return 0;
    }
    if (token.id == tok::kEnd) return EndOfInput();
    if (token.id == wanted) {
      tokenizer_->Next();
      append(token.text);
    } else if (token.id == tok::kComma) {
      tokenizer_->Next();
    } else {
      SkipUnexpected();
    }
  }
}

int CStatementReader::ReadIntList(CPtrList& list) {
  return ReadList(tok::kNumber, [&](const char* text) { list.AddTail(IntToListValue(TextToInt(text))); });
}

int CStatementReader::ReadFloatList(CPtrList& list) {
  return ReadList(tok::kNumber, [&](const char* text) { list.AddTail(FloatToListValue(TextToFloat(text))); });
}

int CStatementReader::ReadTagList(CPtrList& list) {
  return ReadList(tok::kString, [&](const char* text) {
    list.AddTail(IntToListValue(static_cast<i32>(LookupCountryTag(text))));
  });
}

int CStatementReader::ReadDatedIdList(u16 kind, const DatedIdSink& add) {
  for (;;) {
    const u32 next = tokenizer_->Peek().id;
    if (next == tok::kClose) {
      tokenizer_->Next();
      return 0;
    }
    if (next == tok::kEnd) return EndOfInput();
    if (next == tok::kComma) {
      tokenizer_->Next();
      continue;
    }
    if (next != tok::kOpen) {
      SkipUnexpected();
      continue;
    }
    tokenizer_->Next();
    CGameDate date;
    const int result = ReadGameDate(*this, date);
    if (result != 0) return result;
    if (tokenizer_->Peek().id != tok::kNumber) return -2;
    tokenizer_->Next();
    const i32 number = TextToInt(tokenizer_->Current().text);
    if (number < 0) return -2;
    if (add) add(date, CObjectId(kind, static_cast<u32>(number)));
  }
}

void* IntToListValue(i32 value) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(value)); }

void* FloatToListValue(f32 value) {
  u32 bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(bits));
}

i32 ListValueToInt(const void* value) { return static_cast<i32>(reinterpret_cast<std::intptr_t>(value)); }

f32 ListValueToFloat(const void* value) {
  const u32 bits = static_cast<u32>(reinterpret_cast<std::uintptr_t>(value));
  f32 result = 0.0f;
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

}  // namespace qz

#pragma once
// CStatementReader: reads the keyword text format one statement at a time
// into a window of three tokens (key, "=", value), reports grammar errors in
// the format's one message, and reads the flat lists found inside blocks.
// Opened with "w" it is the writer's output channel (Put*).
//
// Results of every reader of the format: 0 success, -1 end of input, -2 a
// grammar error. A block cut short by the end of the file is reported once
// per file ("Unexpected end of file") and answered with -1; a token a list
// cannot hold is taken and reported, so no reading loop can stall.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "core/keywords/Tokenizer.h"
#include "core/objects/ObjectId.h"
#include "core/objects/PtrList.h"
#include "core/time/GameDate.h"

namespace qz {

class CNamedObject;

// Receives one entry of a dated id list.
using DatedIdSink = std::function<void(const CGameDate& date, const CObjectId& id)>;

class CStatementReader {
 public:
  CStatementReader(const std::filesystem::path& path, const char* mode);
  ~CStatementReader();
  CStatementReader(const CStatementReader&) = delete;
  CStatementReader& operator=(const CStatementReader&) = delete;

  // 1 a statement was read; 0 the next token is "}" (left for the caller);
  // -1 end of input; -2 the second token is not "=" (key and that token
  // are consumed; only the key of the window is replaced).
  int ReadStatement();

  // The statement loop of every block reader, after the block's "{":
  // 1 a statement is in the window; 0 the block's "}" was taken; -1 the
  // file ended inside the block (reported). Statements without "=" are
  // dropped.
  int ReadStatementInBlock();

  // "ERROR : (%s) '%s %s %s' Line = %d file = %s" with the message, the
  // window, the line and the file name, in the critical box.
  void Error(const char* message);

  // Numbers (atoi), numbers as 32-bit floats (atof) and country tags (as
  // country ids, 0 for an unknown tag) up to the closing "}", which is
  // consumed; commas are optional. 0, or -1 at the end of input.
  int ReadIntList(CPtrList& list);
  int ReadFloatList(CPtrList& list);
  int ReadTagList(CPtrList& list);
  // Entries "{ date block } number" up to "}", each handed to add as
  // (date, {kind, number}); commas are optional. 0; a failed date read
  // answers its result; a missing or negative number -2.
  int ReadDatedIdList(u16 kind, const DatedIdSink& add);

  // After a "{" was taken: consumes everything up to its matching "}".
  int SkipBlock();
  // Skips the block the last statement's value opened (nothing else).
  int SkipValue();
  // The blocks open at the current token (CTokenizer::Depth).
  int Depth() const { return tokenizer_->Depth(); }
  // Consumes tokens until no more than depth blocks are open: a reader that
  // stopped inside a nested block (its own or one of its values') comes
  // back to its own statements. 0; -1 when the file ends first.
  int SkipOutTo(int depth);
  // Reports the end of input inside a block (once per file); answers -1.
  int EndOfInput();
  // Takes the next token, which no reader expects here, with its block
  // when it opens one, and reports it.
  void SkipUnexpected();

  CTokenizer& Tokenizer() { return *tokenizer_; }
  const CToken& Key() const { return key_; }
  const CToken& Op() const { return op_; }
  const CToken& Value() const { return value_; }
  u32 KeyId() const { return key_.id; }
  u32 ValueId() const { return value_.id; }
  bool ValueIsBlock() const { return value_.id == tok::kOpen; }
  // The value came from a quoted string rather than a bare word.
  bool ValueQuoted() const { return valueQuoted_ != 0; }
  u32 Line() const { return tokenizer_->Line(); }

  // The object whose section is being read (the country section sets it).
  CNamedObject* CurrentObject() const { return currentObject_; }
  void SetCurrentObject(CNamedObject* object) { currentObject_ = object; }

  // Repeated blocks of a kind (a keyword id, or any number the callers
  // agree on) over this file and the files it includes: TakeRepeated counts
  // one more and answers true while no more than limit are counted; beyond
  // it, as RefuseRepeated does for a limit its caller counts itself, the
  // statement's value is skipped, the first refusal of the kind in the file
  // is reported with message, and the answer is false.
  bool TakeRepeated(u32 kind, u32 limit, const char* message);
  void RefuseRepeated(u32 kind, const char* message);

  // The reader whose include statement opened this one, or null.
  CStatementReader* Includer() const { return includer_; }
  void SetIncluder(CStatementReader* includer) { includer_ = includer; }

  // The writer's token output (core/keywords/Tokenizer.h).
  int Put(u32 id, std::string_view text) { return tokenizer_->WriteToken(id, text); }
  int Put(const CToken& token) { return tokenizer_->WriteToken(token); }
  int Put(u32 id) { return tokenizer_->WriteToken(id); }
  int PutRepeated(u32 id, int count) { return tokenizer_->WriteTokenRepeated(id, count); }
  bool Close() { return tokenizer_->Close(); }

 private:
  template <class Append>
  int ReadList(u32 wanted, Append&& append);
  // The reader of the file that includes all others.
  CStatementReader& Root();

  struct RepeatTally {
    u32 count = 0;
    u8 refused = 0;
  };

  std::unique_ptr<CTokenizer> tokenizer_;
  CToken key_;
  CToken op_;
  CToken value_;
  u8 valueQuoted_ = 0;
  u8 endReported_ = 0;
  CNamedObject* currentObject_ = nullptr;
  CStatementReader* includer_ = nullptr;
  std::map<u32, RepeatTally> repeats_;
};

// Values of the pointer lists that the list readers fill.
void* IntToListValue(i32 value);
void* FloatToListValue(f32 value);
i32 ListValueToInt(const void* value);
f32 ListValueToFloat(const void* value);

}  // namespace qz

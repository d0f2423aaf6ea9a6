#pragma once
// CPeaceOffer: the terms one country offers another to end (its part of) a
// war, and the look-ups of the global peace list. The global block of a save
// carries the open offers after the wars ("peace = { ... }"): an offer lost
// in a load could never be answered, and the war it would end went on as
// the game never saved would not have. With the terms go the offer's id and
// its answers so far ("answers = { needed accepted refused }").
#include <array>
#include <vector>

#include "core/objects/IdHolders.h"
#include "core/objects/NamedObject.h"

namespace qz {

class CListNode;

inline constexpr u32 kMaxPeaceProvinces = 3;
// More answers than the countries of the game could give.
inline constexpr u32 kMaxPeaceAnswers = 256;
inline constexpr const char* kPeaceAnswersKey = "answers";

class CPeaceOffer : public CNamedObject {
 public:
  CPeaceOffer();
  ~CPeaceOffer() override;

  int Read(CStatementReader& reader) override;
  CListNode* Write() const;
  // The computer player's test of the terms.
  bool IsAcceptable() const;
  bool Names(u32 id) const { return from == id || to == id; }
  bool IsItem(u32 provinceId) const;

  const CObjectId& GetId() const { return idHolder_.GetId(); }
  void SetId(const CObjectId& id) { idHolder_.SetId(id); }

  CObjectId war;
  u32 from = 0;
  u32 to = 0;
  i32 value = 0;
  u32 provinceCount = 0;
  i32 colonies = 0;
  std::array<u32, kMaxPeaceProvinces> provinces{};
  std::array<u32, kMaxPeaceProvinces> newOwners{};
  f32 cash = 0;
  u8 demanding = 0;
  u8 separateFrom = 0;
  u8 separateTo = 0;
  u8 isBetter = 0;
  u8 annexation = 0;
  u8 religion = 0;
  // While the offer is open: how many countries must answer, and the
  // acceptances and refusals received.
  i32 answersNeeded = 0;
  i32 acceptances = 0;
  i32 refusals = 0;

 private:
  int ReadProvinces(CStatementReader& reader);
  int ReadNewOwners(CStatementReader& reader);
  int ReadAnswers(CStatementReader& reader);
  CObjectIdHolder idHolder_{this};
};

// Look-ups in the global peace list for one war; null when none.
CPeaceOffer* FindPeaceBetweenLeaders(const CObjectId& war, u32 leaderA, u32 leaderB);
CPeaceOffer* FindSeparatePeace(const CObjectId& war, const std::vector<u32>& members, u32 leaderB);
CPeaceOffer* FindMutualSeparatePeace(const CObjectId& war, const std::vector<u32>& a, const std::vector<u32>& b);

}  // namespace qz

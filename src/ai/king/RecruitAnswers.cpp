/*
 * Keeps, for one country at a time, whether it may recruit in each province, so that asking again
 * costs no second CanRecruitArmy call while a scope is open. Nested scopes count their depth in
 * one shared memory, MayRecruitIn fills that memory on demand, and closing the outermost scope
 * empties it.
 */
#include "ai/king/RecruitAnswers.h"

#include <vector>

#include "country/object/Country.h"
#include "world/map/MapConstants.h"

namespace qz {
namespace recruit_answers {

enum Answer : u8 { kUnknown = 0, kNo = 1, kYes = 2 };

struct CMemory {
  int depth = 0;
  const CCountry* country = nullptr;
  std::vector<u8> answers;
};

CMemory& Memory() {
  static CMemory memory;
  return memory;
}

}  // namespace recruit_answers

CRecruitAnswerScope::CRecruitAnswerScope() { ++recruit_answers::Memory().depth; }

CRecruitAnswerScope::~CRecruitAnswerScope() {
  recruit_answers::CMemory& memory = recruit_answers::Memory();
  if (--memory.depth == 0) ForgetRecruitAnswers();
}

void ForgetRecruitAnswers() {
  recruit_answers::CMemory& memory = recruit_answers::Memory();
  memory.country = nullptr;
  memory.answers.clear();
}

bool MayRecruitIn(const CCountry& country, u32 provinceId) {
  using namespace recruit_answers;
  CMemory& memory = Memory();
  if (memory.depth == 0 || !IsMapProvince(provinceId)) return country.CanRecruitArmy(provinceId, 0, 0, 0);
  // The answers are one country's: another's question starts them afresh.
  if (memory.country != &country) {
    // One slot per id from 0 to kLastMapProvince. ForgetRecruitAnswers leaves the country null, so
    // the next question comes through here before the emptied vector is indexed.
    memory.answers.assign(kLastMapProvince + 1, kUnknown);
    memory.country = &country;
  }
  u8& answer = memory.answers[provinceId];
  if (answer == kUnknown) answer = country.CanRecruitArmy(provinceId, 0, 0, 0) ? kYes : kNo;
  return answer == kYes;
}

}  // namespace qz

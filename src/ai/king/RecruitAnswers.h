#pragma once
// Whether a country may raise troops in a province, as the King asks it of
// every province a holder has when it hands one out for recruiting. While
// the King hands out provinces, nothing the answer depends on changes until
// a province changes hands: the answers are kept until then, and for no
// longer than the outermost CRecruitAnswerScope.
#include "core/Types.h"

namespace qz {

class CCountry;

class CRecruitAnswerScope {
 public:
  CRecruitAnswerScope();
  ~CRecruitAnswerScope();
  CRecruitAnswerScope(const CRecruitAnswerScope&) = delete;
  CRecruitAnswerScope& operator=(const CRecruitAnswerScope&) = delete;
};

// CCountry::CanRecruitArmy(provinceId, 0, 0, 0), kept within a scope.
bool MayRecruitIn(const CCountry& country, u32 provinceId);
// Drops every answer kept: a province changed hands, and what its new
// holder does may change what the answers depend on.
void ForgetRecruitAnswers();

}  // namespace qz

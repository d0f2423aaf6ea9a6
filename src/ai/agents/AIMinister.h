#pragma once
// CAIMinister: the base of the ministers of a King's household. Its owner,
// to whom it hands back what it holds, is the King that made it.
#include "ai/agents/AIAgent.h"

namespace qz {

class CAIMinister : public CAIAgent {
 public:
  // The minister plays for its King's country.
  explicit CAIMinister(CAIAgent* king);

  CAIAgent* GetKing() const { return king_; }
  CAIAgent* GetOwner() override { return king_; }
  CAIMinister* AsMinister() override { return this; }
  bool IsMinister() const override { return true; }

  // Questions a concrete minister answers: none or no here.
  virtual i32 FirstQuery() { return 0; }
  virtual bool FirstTest() { return false; }
  virtual i32 SecondQuery() { return 0; }
  virtual bool SecondTest() { return false; }

 private:
  CAIAgent* king_;
};

}  // namespace qz

#pragma once
// The country's timed modifiers; the rules of modifiers fill this class in.
#include "core/Types.h"

namespace qz {

class CModifierSet {
 public:
  virtual ~CModifierSet() = default;
  virtual double Total(u32 kind) const;
};

}  // namespace qz

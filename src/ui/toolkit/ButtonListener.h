#pragma once
// CButtonListener: what a button of the button set calls with its id when it
// is clicked. Apart from ButtonSet.h so that a listener's header need not read
// the buttons and their pictures.
#include "core/Types.h"

namespace qz {

class CButtonListener {
 public:
  virtual ~CButtonListener() = default;
  virtual void OnButton(i32 id) = 0;
};

}  // namespace qz

#pragma once
// The installers fill a hook only where nothing sits yet: a test that put
// its own entry there before start-up keeps it, and an installer that runs
// later never undoes an earlier one's choice.

namespace qz {

template <class Hook, class Fill>
void FillIfUnset(Hook& hook, Fill fill) {
  if (!hook) hook = fill;
}

}  // namespace qz

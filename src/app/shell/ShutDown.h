#pragma once
// ShutDown: releases what start-up built, in a fixed order (the table of
// ShutDownSteps); the objects of later subsystems go through the shut-down
// hooks of the same name (ShellHooks.h). Every object that does not exist is
// skipped, and every global is null after its delete. ShutDown runs once a
// run; a second call does nothing.
#include <vector>

namespace qz {

struct ShutDownStep {
  const char* name;
  void (*run)();
};

const std::vector<ShutDownStep>& ShutDownSteps();

void ShutDown();

}  // namespace qz

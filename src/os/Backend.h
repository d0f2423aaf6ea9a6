#pragma once
// Which backend the program runs on: `headless` when the environment
// variable QUINTA_BACKEND (or QZ_BACKEND) is "headless", `sdl` otherwise.
namespace qz::os {

bool HeadlessBackendChosen();

}  // namespace qz::os

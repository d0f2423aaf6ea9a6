#pragma once
// Plugs the computer players into the hooks through which the game model
// tells them what happens: unit news, new and vanished units, province
// owners, discoveries and blockades, territories, new leaders, the wars at
// the game's start and the country's and combats' notices. The channels
// themselves do nothing off the host. Calling it again changes nothing.
namespace qz {

void InstallAiArea();

}  // namespace qz

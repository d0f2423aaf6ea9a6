#pragma once
// Fills the start-up and shut-down hooks of the interface toolkit that are
// not set: the text-button styles, the free-span table and the window-frame
// pieces, and their release. Each run calls it as it begins.
namespace qz {

void InstallInterfaceToolkit();

}  // namespace qz

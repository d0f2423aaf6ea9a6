#pragma once
// The window gallery: with QZ_GALLERY naming a folder, a started game walks
// a fixed list of shots, each setting up its subject with the game's own
// operations (selecting a province, clicking a building, pointing at one)
// and opening a window. When a shot has stood for a few frames the driver
// writes "NN-name.ready" into the folder and waits until the capturing
// script removes it; after the last shot it writes "done" and ends the game.
// The list depends on the country played (QZ_COUNTRY).
namespace qz {

void InstallWindowGallery();

}  // namespace qz

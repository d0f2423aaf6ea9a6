#pragma once
// Screen work that start-up and the frames share.
#include <memory>

namespace qz {

class CImage;

// The town picture: shown under the loading bar at start-up and darkened
// behind the text while a new game waits for its players.
inline constexpr const char* kTownPicture = "gfx\\town.bmp";

// Fills the back buffer with black and presents it, twice, so that both
// buffers of the display are black.
void ClearBothBuffers();
// Loads a picture, copies it to the back buffer at (0, 0) and presents it
// twice; answers the picture.
std::unique_ptr<CImage> ShowFullScreenPicture(const char* fileName);

}  // namespace qz

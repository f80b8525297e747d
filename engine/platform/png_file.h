// A frame written as a PNG file, for the window's and the offscreen frame's
// screenshots. The picture is made in memory and then written through a
// checked output file: the image library's own file writing reports success
// on a device that takes no bytes.
#pragma once

#include <SDL.h>

#include <string>

namespace engine::platform {

// False, with a warning that names the file and why, when it cannot be written.
bool writePng(SDL_Surface& surface, const std::string& path);

}  // namespace engine::platform

// Picture files' first bytes through the engine's header check: never a crash
// nor a read past the bytes, and a picture it lets through to a decoder is of
// a decoded format, with a size for it, and within the bound in every frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/picture_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const engine::PictureHeader header =
      engine::readPictureHeader(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!header.problem.empty()) return 0;
  if (!header.format || header.frames.empty()) std::abort();
  for (const engine::PictureSize& frame : header.frames) {
    if (frame.width > engine::kLargestPictureSide || frame.height > engine::kLargestPictureSide)
      std::abort();
  }
  return 0;
}

// Texture atlases through the engine's reader: never a crash, and every region
// it gives has a size the renderer can draw.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::SkeletonData skeleton;
  std::string problem;
  if (!engine::parseAtlas(text, skeleton, problem)) {
    if (problem.empty()) std::abort();
    return 0;
  }
  for (const auto& [name, region] : skeleton.regions) {
    for (const float value :
         {region.x, region.y, region.width, region.height, region.pageWidth, region.pageHeight}) {
      if (!std::isfinite(value) || value < 0) std::abort();
    }
  }
  return 0;
}

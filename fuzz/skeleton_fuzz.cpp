// Skeleton JSON through the engine's reader: never a crash, and a file it
// refuses says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::SkeletonData skeleton;
  std::string problem;
  if (!engine::parseSkeletonJson(text, skeleton, problem) && problem.empty()) std::abort();
  return 0;
}

// Particle property lists, embedded gzip and base64 pictures included, through
// the engine's reader: never a crash, and a definition it gives is one a
// system can run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/particle_definition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const auto definition = engine::parseParticleDefinition(text, problem);
  if (definition && (definition->maxParticles < 0 || definition->maxParticles > 5000)) std::abort();
  if (!definition && problem.empty()) std::abort();
  return 0;
}

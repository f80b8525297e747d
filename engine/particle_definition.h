// The emitter settings read from a particle definition file (an XML property
// list), and the plain stand-in used when the file is missing or unreadable.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct ParticleDefinition {
  enum class Emitter { Gravity, Radial };

  bool placeholder = false;
  int maxParticles = 0;
  double duration = -1;  // seconds; -1 emits for ever
  Emitter emitter = Emitter::Gravity;
  float angle = 0, angleVariance = 0;
  float lifespan = 1, lifespanVariance = 0;
  float startSize = 0, startSizeVariance = 0;
  float finishSize = 0, finishSizeVariance = 0;  // finishSize -1: as at the start
  float rotationStart = 0, rotationStartVariance = 0;
  float rotationEnd = 0, rotationEndVariance = 0;
  Color4f startColor, startColorVariance{0, 0, 0, 0};
  Color4f finishColor, finishColorVariance{0, 0, 0, 0};
  Vec2 sourceVariance;
  // Gravity emitter.
  Vec2 gravity;
  float speed = 0, speedVariance = 0;
  float radialAcceleration = 0, radialAccelerationVariance = 0;
  float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
  // Radial emitter: particles circle from maxRadius in towards minRadius.
  float maxRadius = 0, maxRadiusVariance = 0;
  float minRadius = 0, minRadiusVariance = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;
  // The picture: a file beside the definition or under the assets, or a PNG
  // that came embedded in the file.
  std::string textureFile;
  std::vector<unsigned char> embeddedPng;
};

// A few plain white particles rising and fading, for a file that is missing or unreadable.
ParticleDefinition standInParticles();

// Reads a definition from the text of a particle file; null when it is not one.
// `problem` says why.
std::unique_ptr<ParticleDefinition> parseParticleDefinition(const std::string& text,
                                                            std::string& problem);

// Base64 text to bytes; skips whitespace, stops at padding. Nothing on bad input.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out);
// Far beyond any particle picture; a small file that inflates past it is a
// bomb, not a picture.
inline constexpr size_t kLargestEmbeddedPicture = 16 << 20;
enum class Inflated { Done, NotPacked, TooLarge };
// Inflates gzip or zlib data, never past `kLargestEmbeddedPicture`.
Inflated inflateBytes(const std::vector<unsigned char>& in, std::vector<unsigned char>& out);

}  // namespace engine

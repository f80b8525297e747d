/*
 * Simulates and draws an emitter of short-lived square particles from a shared, read-only
 * definition. init() must run before update(), which uses the definition unchecked. Each update()
 * first emits, then ages and moves the live particles, new ones included; draw() turns them into
 * triangles and changes nothing. A particle's place is an origin plus an offset, and the position
 * type decides both which origin update() stores and how draw() maps it onto the world, so the two
 * must agree.
 */
#include "engine/particle_system.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/assets.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/particle_definition.h"
#include "engine/platform/platform.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

// A number in [-1, 1] from the shared generator, so seeded runs repeat.
float spread() { return Random::instance().uniform01() * 2 - 1; }

float clamp01(float f) { return std::clamp(f, 0.0F, 1.0F); }

// Each channel draws its own random number. The braces fix the order red, green, blue, alpha,
// which seeded runs depend on.
Color4f varied(Color4f base, Color4f variance) {
  return {clamp01(base.r + variance.r * spread()), clamp01(base.g + variance.g * spread()),
          clamp01(base.b + variance.b * spread()), clamp01(base.a + variance.a * spread())};
}

// Definitions by full path. A file that cannot be read is stood in for once
// and stays stood in for, so its warning is given once.
std::shared_ptr<const ParticleDefinition> loadDefinition(const std::string& file) {
  // Entries stay until the program ends, so a file changed on disk is not read again. Systems made
  // from the same file share one definition.
  static std::map<std::string, std::shared_ptr<const ParticleDefinition>> byPath;
  auto path = Assets::instance().find(file);
  if (!path) {
    Assets::instance().warnMissing(file, "particle file");
    return std::make_shared<const ParticleDefinition>(standInParticles());
  }
  if (auto it = byPath.find(*path); it != byPath.end()) return it->second;
  std::string problem;
  const std::optional<std::string> text = readRegularFile(*path, kLargestAssetText, problem);
  std::shared_ptr<const ParticleDefinition> definition =
      text ? parseParticleDefinition(*text, problem) : nullptr;
  if (!definition) {
    warn("particle file \"" + file + "\" cannot be read (" + problem + "): using a stand-in");
    definition = std::make_shared<const ParticleDefinition>(standInParticles());
  }
  byPath[*path] = definition;
  return definition;
}

}  // namespace

struct ParticleSystem::State {
  struct Particle {
    Vec2 origin;  // where the emitter was, in the space of the position type
    Vec2 offset;  // from the origin
    Vec2 velocity;
    float radialAcceleration = 0, tangentialAcceleration = 0;
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    Color4f color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
  };
  std::vector<Particle> particles;
  double elapsed = 0;
  double emitCounter = 0;
  Ptr<Texture> texture;
};

ParticleSystem::ParticleSystem(std::string file)
    : file_(std::move(file)), state_(std::make_unique<State>()) {}

ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& file) {
  return autoreleasedOrNull(new ParticleSystem(file));
}

bool ParticleSystem::init() {
  definition_ = loadDefinition(file_);
  const ParticleDefinition& d = *definition_;
  // A stand-in ends by itself, so a burst marked to remove itself does go;
  // a caller that sets a duration overrides it.
  duration_ = d.placeholder ? kStandInDuration : d.duration;
  // An embedded picture wins over a named one. Without a backend, or when it refuses the picture,
  // the texture stays null and init() still succeeds.
  if (!d.embeddedPng.empty()) {
    platform::Backend* backend = platform::current();
    const std::string name = file_ + "#embedded";
    if (auto size = backend ? backend->media().addImage(name, d.embeddedPng) : std::nullopt) {
      state_->texture = new Texture(name, *size, false);
      state_->texture->release();
    }
  } else if (!d.textureFile.empty()) {
    // The picture sits beside the definition, or anywhere under the assets.
    const std::string beside =
        (std::filesystem::path(file_).parent_path() / d.textureFile).generic_string();
    // The first name that is found wins: for "fx/rain.plist" with the texture "drop.png",
    // "fx/drop.png" is tried before "drop.png".
    for (const std::string& name : {beside, d.textureFile}) {
      if (Assets::instance().find(name)) {
        state_->texture = TextureCache::instance().get(name);
        break;
      }
    }
  }
  return true;
}

int ParticleSystem::particleCount() const { return static_cast<int>(state_->particles.size()); }

void ParticleSystem::traceStart() const {
  Trace::instance().emit(
      {{"ev", "particle"}, {"file", file_}, {"x", x()}, {"y", y()}, {"z", localZOrder()}});
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
  traceStart();
}

void ParticleSystem::stopSystem() {
  active_ = false;
  state_->emitCounter = 0;
}

// Drops live particles at once, unlike stopSystem(), and starts the elapsed time over. `duration_`
// keeps what init() or the caller set.
void ParticleSystem::resetSystem() {
  active_ = true;
  state_->elapsed = 0;
  state_->emitCounter = 0;
  state_->particles.clear();
  traceStart();
}

void ParticleSystem::update(float dt) {
  const ParticleDefinition& d = *definition_;
  State& s = *state_;
  // Free and Relative particles keep the place where the emitter stood at their birth, so they
  // stay behind when it moves. Grouped ones keep a zero origin and move with the node.
  Vec2 origin;
  if (positionType_ == PositionType::Free) origin = convertToWorldSpace({});
  if (positionType_ == PositionType::Relative) origin = position();

  // The floor keeps the interval above zero even when the definition gives a lifespan of 0 or
  // less.
  const float lifespan = std::max(d.lifespan, 1e-3F);
  if (active_ && d.maxParticles > 0) {
    // Spreads `maxParticles` births over one lifespan: 100 particles and 2 s give one every 0.02
    // s. At 1/60 s a frame the first update gathers 0.0167 and emits none; the second reaches
    // 0.0333, emits one and carries 0.0133 over.
    const double interval = lifespan / static_cast<double>(d.maxParticles);
    // The counter stands still while the system is full; otherwise the time gathered would come
    // out as a burst once particles die.
    if (particleCount() < d.maxParticles) s.emitCounter += dt;
    while (particleCount() < d.maxParticles && s.emitCounter > interval) {
      State::Particle p;
      // Never zero, because the rates of change below are divided by it.
      p.timeToLive = std::max(1e-3F, d.lifespan + d.lifespanVariance * spread());
      p.origin = origin;
      p.offset = {d.sourceVariance.x * spread(), d.sourceVariance.y * spread()};
      p.color = varied(d.startColor, d.startColorVariance);
      const Color4f end = varied(d.finishColor, d.finishColorVariance);
      const float life = p.timeToLive;
      // Rates are per second and reach the end value as life runs out: red from 0.2 to 1.0 over 4
      // s gains 0.2 a second.
      p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life,
                      (end.b - p.color.b) / life, (end.a - p.color.a) / life};
      p.size = std::max(0.0F, d.startSize + d.startSizeVariance * spread());
      const float endSize = d.finishSize == -1
                                ? p.size
                                : std::max(0.0F, d.finishSize + d.finishSizeVariance * spread());
      p.deltaSize = (endSize - p.size) / life;
      p.rotation = d.rotationStart + d.rotationStartVariance * spread();
      p.deltaRotation = (d.rotationEnd + d.rotationEndVariance * spread() - p.rotation) / life;
      const float angle = (d.angle + d.angleVariance * spread()) * kRadiansPerDegree;
      if (d.emitter == ParticleDefinition::Emitter::Gravity) {
        const float speed = d.speed + d.speedVariance * spread();
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAcceleration = d.radialAcceleration + d.radialAccelerationVariance * spread();
        p.tangentialAcceleration =
            d.tangentialAcceleration + d.tangentialAccelerationVariance * spread();
      } else {
        const float startRadius = d.maxRadius + d.maxRadiusVariance * spread();
        const float endRadius = d.minRadius + d.minRadiusVariance * spread();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        // Held in radians per second, to match `angle`, to which it is added on each update.
        p.degreesPerSecond =
            (d.rotatePerSecond + d.rotatePerSecondVariance * spread()) * kRadiansPerDegree;
      }
      s.particles.push_back(p);
      s.emitCounter -= interval;
    }
    s.elapsed += dt;
    // A negative duration never ends. A duration of 0 still gets one update of emission before it
    // stops.
    if (duration_ >= 0 && s.elapsed >= duration_) stopSystem();
  }

  for (size_t i = 0; i < s.particles.size();) {
    State::Particle& p = s.particles[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      // The last particle fills the gap, so removal is cheap but order is not kept. `i` stays put
      // because the particle moved here has not been aged yet.
      p = s.particles.back();
      s.particles.pop_back();
      continue;
    }
    if (d.emitter == ParticleDefinition::Emitter::Gravity) {
      const float distance = p.offset.length();
      // A particle right on its origin has no direction outward, so only gravity acts on it;
      // dividing by its zero distance would spoil its position for good.
      const Vec2 radial = distance > 0 ? p.offset * (1 / distance) : Vec2{};
      // The outward direction turned a quarter turn counter-clockwise: (1, 0) becomes (0, 1).
      const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAcceleration;
      const Vec2 acceleration = radial * p.radialAcceleration + tangential + d.gravity;
      p.velocity += acceleration * dt;
      p.offset += p.velocity * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      // The offset is replaced, not added to, so the scatter from `sourceVariance` shows only with
      // gravity emitters. Angle 0 at radius 10 lies at (-10, 0).
      p.offset = Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
    }
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
               p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.0F, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }

  // An endless system gets here only after stopSystem(), since `active_` must be false as well as
  // the last particle gone.
  if (autoRemove_ && !active_ && s.particles.empty() && parent()) {
    // The pool keeps this alive until the frame is over: update() is still on the stack.
    retain();
    autorelease();
    removeFromParent(true);
  }
}

void ParticleSystem::draw(Renderer& renderer, const Transform& world) const {
  const State& s = *state_;
  if (s.particles.empty()) return;
  // The space particles live in, by position type, onto the world.
  Transform space = world;
  if (positionType_ == PositionType::Free) space = Transform::identity();
  // Taking the node's own transform back out of `world` leaves its parent's, the space in which
  // update() stored position(). Grouped uses `world` as it is.
  if (positionType_ == PositionType::Relative) space = world * nodeToParentTransform().inverse();
  const float opacityScale = static_cast<float>(opacity()) / 255;
  const Color3 tint = color();
  // Clamps first, since summed steps can drift past 0 or 1 and would wrap in a byte. A channel of
  // 0.5 under a tint of 128 gives 64.
  auto byte = [](float f, uint8_t scale) {
    return static_cast<uint8_t>(std::lround(clamp01(f) * static_cast<float>(scale)));
  };
  std::vector<Vertex> vertices;
  vertices.reserve(s.particles.size() * 6);
  for (const State::Particle& p : s.particles) {
    const Color4 c{byte(p.color.r, tint.r), byte(p.color.g, tint.g), byte(p.color.b, tint.b),
                   byte(p.color.a * opacityScale, 255)};
    const Vec2 centre = p.origin + p.offset;
    const float half = p.size / 2;
    // Positive rotation turns clockwise, as node rotations do.
    const float radians = -p.rotation * kRadiansPerDegree;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    auto corner = [&](float x, float y) {
      return space.apply(centre + Vec2(x * cosine - y * sine, x * sine + y * cosine));
    };
    // The lower corners take texture row 1 and the upper ones row 0, so the picture stands
    // upright.
    const Vertex v0{corner(-half, -half), {0, 1}, c};
    const Vertex v1{corner(half, -half), {1, 1}, c};
    const Vertex v2{corner(half, half), {1, 0}, c};
    const Vertex v3{corner(-half, half), {0, 0}, c};
    // Two triangles share the diagonal from v0 to v2, which makes the six vertices a particle
    // reserved above.
    vertices.insert(vertices.end(), {v0, v1, v2, v0, v2, v3});
  }
  renderer.drawTriangles(s.texture.get(), vertices);
}

void ParticleSystem::describe(nlohmann::json& out) const { out["file"] = file_; }

}  // namespace engine

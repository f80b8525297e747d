// A particle system from a particle definition file (the XML property-list
// format: gravity or radial emitter, colours, sizes, life, angle, speed, a
// texture by name or embedded). A missing or malformed file gives a few plain
// particles for the duration the caller sets, else for 1 s.
//
// When the system enters the running scene, and on each restart, it writes a
// "particle" event with its file, position (in the parent's space) and z.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"

namespace engine {

struct ParticleDefinition;

class ParticleSystem : public Node {
 public:
  static constexpr double kDurationInfinity = -1;
  // How long the stand-in for a missing or unreadable file emits, unless the
  // caller sets a duration.
  static constexpr double kStandInDuration = 1;
  enum class PositionType { Free, Relative, Grouped };

  static ParticleSystem* create(const std::string& file);
  bool init();
  ~ParticleSystem() override;

  void setDuration(double seconds) { duration_ = seconds; }
  [[nodiscard]] double duration() const { return duration_; }
  void setPositionType(PositionType type) { positionType_ = type; }
  [[nodiscard]] PositionType positionType() const { return positionType_; }
  // Stops emitting; live particles finish their lives.
  void stopSystem();
  void resetSystem();
  [[nodiscard]] bool isActive() const { return active_; }
  [[nodiscard]] int particleCount() const;
  // Off by default: a scene may keep a finished system to restart it.
  void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
  [[nodiscard]] bool isAutoRemoveOnFinish() const { return autoRemove_; }
  [[nodiscard]] const std::string& file() const { return file_; }

  void onEnter() override;
  void update(float dt) override;
  void draw(Renderer& renderer, const Transform& world) const override;
  [[nodiscard]] const char* typeName() const override { return "particle"; }
  [[nodiscard]] std::string fileName() const override { return file_; }
  void describe(nlohmann::json& out) const override;

 protected:
  explicit ParticleSystem(std::string file);

 private:
  void traceStart() const;
  struct State;
  std::string file_;
  std::shared_ptr<const ParticleDefinition> definition_;
  std::unique_ptr<State> state_;
  double duration_ = kDurationInfinity;
  PositionType positionType_ = PositionType::Free;
  bool active_ = true;
  bool autoRemove_ = false;
};

}  // namespace engine

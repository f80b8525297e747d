// The application the engine starts, and the render view it draws into.
#pragma once

#include <string>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

struct RenderAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
};

// The game derives its start-up class from this. The engine calls
// initRenderAttributes before the view exists, then applicationDidFinishLaunching.
class Application {
 public:
  Application();
  virtual ~Application();
  static Application* instance();

  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  virtual void setAnimationInterval(float interval);
  virtual void initRenderAttributes() {}

  static void setRenderAttributes(const RenderAttributes& attributes);
  static const RenderAttributes& renderAttributes();
};

enum class FitPolicy { ExactFit };

// The surface the design space is mapped onto: a window, or the headless frame.
class RenderView : public Ref {
 public:
  static RenderView* create(const std::string& name);
  bool init() { return true; }
  [[nodiscard]] const std::string& name() const { return name_; }
  // The frame in pixels, as the platform gives it.
  [[nodiscard]] Size frameSize() const { return frame_; }
  void setFrameSize(Size frame) { frame_ = frame; }
  void setDesignResolution(float width, float height, FitPolicy policy);
  [[nodiscard]] bool hasDesignResolution() const { return design_.width > 0; }
  [[nodiscard]] Size designResolution() const { return design_; }
  // Frame pixels per design point along each axis (exact fit stretches both).
  [[nodiscard]] float scaleX() const;
  [[nodiscard]] float scaleY() const;
  // A frame pixel (y down) to a design point (y up).
  [[nodiscard]] Vec2 frameToDesign(Vec2 pixel) const;
  // A design point to a frame pixel (y down).
  [[nodiscard]] Vec2 designToFrame(Vec2 point) const;

 protected:
  explicit RenderView(std::string name);

 private:
  std::string name_;
  Size frame_{768, 1024};
  Size design_;
};

}  // namespace engine

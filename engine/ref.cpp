#include "engine/ref.h"

namespace engine {

void Ref::release() {
  if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::instance().add(this);
  return this;
}

AutoreleasePool& AutoreleasePool::instance() {
  // Never destroyed: objects still pooled at exit stay reachable instead of
  // being freed behind the back of a director that may already be gone.
  static auto* pool = new AutoreleasePool();
  return *pool;
}

void AutoreleasePool::drain() {
  // Freeing an object can autorelease others (a destructor building a
  // replacement), so keep going until nothing is left.
  while (!objects_.empty()) {
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
  }
}

}  // namespace engine

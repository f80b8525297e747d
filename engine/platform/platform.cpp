/*
 * Holds one process-wide pointer to the running backend, without owning it; null until set.
 */
#include "engine/platform/platform.h"

namespace engine::platform {

namespace {
Backend* currentBackend = nullptr;
}

Backend* current() { return currentBackend; }
void setCurrent(Backend* backend) { currentBackend = backend; }

}  // namespace engine::platform

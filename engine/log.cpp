/*
 * Sends each message to standard error; log and logDebug also emit a "log" trace event, with
 * logDebug's tag as a separate field, while warnings stay out of the trace.
 */
#include "engine/log.h"

#include <cstdio>

#include "engine/trace.h"

namespace engine {

void log(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  Trace::instance().emit({{"ev", "log"}, {"text", text}});
}

void logDebug(const std::string& tag, const std::string& text) {
  std::fprintf(stderr, "D/%s: %s\n", tag.c_str(), text.c_str());
  Trace::instance().emit({{"ev", "log"}, {"tag", tag}, {"text", text}});
}

void warn(const std::string& text) { std::fprintf(stderr, "warning: %s\n", text.c_str()); }

}  // namespace engine

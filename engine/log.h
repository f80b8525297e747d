// The log: a line of text to the standard error stream and to the trace.
#pragma once

#include <string>

namespace engine {

// The engine's log, as the game writes to it.
void log(const std::string& text);
// A platform debug line under a tag, as a phone's system log takes it.
void logDebug(const std::string& tag, const std::string& text);
// A warning of the engine itself (missing asset, bad file): standard error only.
void warn(const std::string& text);

}  // namespace engine

/*
 * Answers static Java calls from memory: a lookup checks the declared table and fills a
 * MethodInfo, the call functions pass that on to the trace with the arguments and the result, and
 * releaseLocalRef gives back the reference the lookup counted. The table, the set answers and the
 * count sit in one shared StandIn.
 */
#include "engine/java.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/trace.h"

namespace engine::java {
namespace {

void record(const MethodInfo& info, const std::vector<Arg>& args, nlohmann::json ret) {
  // Starts as an explicit array so that a call without arguments is traced as [] and not as null;
  // ints stay JSON numbers and strings stay JSON strings.
  nlohmann::json values = nlohmann::json::array();
  for (const Arg& arg : args) std::visit([&values](const auto& v) { values.push_back(v); }, arg);
  Trace::instance().emit({{"ev", "java"},
                          {"class", info.classPath},
                          {"method", info.method},
                          {"sig", info.signature},
                          {"args", std::move(values)},
                          {"ret", std::move(ret)}});
}

}  // namespace

bool getStaticMethodInfo(MethodInfo& info, const std::string& classPath, const std::string& method,
                         const std::string& signature) {
  StandIn& standIn = StandIn::instance();
  // A failed lookup leaves info untouched and counts no reference, so there is nothing to release
  // after it.
  if (!standIn.knows(classPath, method, signature)) return false;
  info.classPath = classPath;
  info.method = method;
  info.signature = signature;
  info.classRefHeld = true;
  ++standIn.held_;
  return true;
}

void callStaticVoid(const MethodInfo& info, const std::vector<Arg>& args) {
  record(info, args, nullptr);
}

int callStaticInt(const MethodInfo& info, const std::vector<Arg>& args) {
  std::istringstream text(StandIn::instance().answer(info.method, "0"));
  int value = 0;
  // Text such as "NO" or a number too large for an int fails to parse and yields 0, while "12abc"
  // yields 12.
  if (!(text >> value)) value = 0;
  record(info, args, value);
  return value;
}

std::string callStaticString(const MethodInfo& info, const std::vector<Arg>& args) {
  std::string value = StandIn::instance().answer(info.method, "NO");
  record(info, args, value);
  return value;
}

void releaseLocalRef(MethodInfo& info) {
  // The flag makes a second release of the same info harmless to the count.
  if (!info.classRefHeld) return;
  info.classRefHeld = false;
  --StandIn::instance().held_;
}

StandIn& StandIn::instance() {
  static StandIn standIn;
  return standIn;
}

void StandIn::declare(const std::string& classPath, const std::string& method,
                      const std::string& signature) {
  methods_.emplace(classPath, method, signature);
}

// Drops every signature declared for the method, but keeps an answer set for it.
void StandIn::forget(const std::string& classPath, const std::string& method) {
  std::erase_if(methods_, [&](const auto& entry) {
    return std::get<0>(entry) == classPath && std::get<1>(entry) == method;
  });
}

bool StandIn::knows(const std::string& classPath, const std::string& method,
                    const std::string& signature) const {
  return methods_.contains({classPath, method, signature});
}

// Answers are keyed by method name alone, so methods of the same name in different classes share
// one.
void StandIn::setAnswer(const std::string& method, const std::string& text) {
  answers_[method] = text;
}

std::string StandIn::answer(const std::string& method, const std::string& fallback) const {
  const auto it = answers_.find(method);
  return it != answers_.end() ? it->second : fallback;
}

void StandIn::reset() {
  answers_.clear();
  held_ = 0;
}

}  // namespace engine::java

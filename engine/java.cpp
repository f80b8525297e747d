/*
 * Answers calls to static methods from tables in memory and emits each call to the trace.
 * getStaticMethodInfo looks up class, method and signature in the one StandIn and fills a
 * MethodInfo; the call functions take that as it is, without a second lookup. releaseLocalRef then
 * gives back the reference that the lookup counted. Answers are keyed by method name alone, so
 * methods of one name in different classes share an answer.
 */
#include "engine/java.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/trace.h"

namespace engine::java {
namespace {

// Integers stay numbers and text stays text in the `args` array; a void call passes nullptr, which
// is written as a JSON null.
void record(const MethodInfo& info, const std::vector<Arg>& args, nlohmann::json ret) {
  nlohmann::json values = nlohmann::json::array();
  for (const Arg& arg : args) std::visit([&values](const auto& v) { values.push_back(v); }, arg);
  Trace::instance().emit({{"ev", "java"},
                          {"class", info.classPath},
                          {"method", info.method},
                          {"sig", info.signature},
                          {"args", std::move(values)},
                          {"ret", std::move(ret)}});
}

std::string lowered(std::string text) {
  // tolower is undefined for negative values other than EOF, which a plain char may hold for
  // non-ASCII bytes, hence the cast.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The fewest letters to insert, delete or replace to make `a` into `b`.
size_t editDistance(const std::string& a, const std::string& b) {
  // One row of the distance table is enough: before pass i, row[j] is the distance from the first
  // i-1 letters of `a` to the first j of `b`. "cat" to "cart" ends at 1.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Keeps the old value before it is overwritten; the next column needs it as its diagonal.
      const size_t above = row[j];
      // In order: delete a letter of `a`, insert one of `b`, or replace, which is free when the
      // letters match.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

bool getStaticMethodInfo(MethodInfo& info, const std::string& classPath, const std::string& method,
                         const std::string& signature) {
  StandIn& standIn = StandIn::instance();
  // On failure `info` is left untouched and no reference is counted.
  if (!standIn.knows(classPath, method, signature)) return false;
  info.classPath = classPath;
  info.method = method;
  info.signature = signature;
  // The flag remembers a single reference, so each successful lookup is paired with one
  // releaseLocalRef before `info` is filled again.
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
  // Text that does not start with a number, or one too large for int, counts as 0; "12abc" gives
  // 12. The trace gets this parsed value, not the text.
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
  // A second release of the same `info` does nothing, so the count drops once per lookup.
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

void StandIn::forget(const std::string& classPath, const std::string& method) {
  // Drops every signature declared under this class and method.
  std::erase_if(methods_, [&](const auto& entry) {
    return std::get<0>(entry) == classPath && std::get<1>(entry) == method;
  });
}

bool StandIn::knows(const std::string& classPath, const std::string& method,
                    const std::string& signature) const {
  return methods_.contains({classPath, method, signature});
}

bool StandIn::takesAnswer(const std::string& method, std::string& problem) const {
  std::set<std::string> names;
  bool answers = false;
  for (const auto& [classPath, name, signature] : methods_) {
    names.insert(name);
    // A method that returns something ends its signature with what, not "V".
    if (name == method && !signature.ends_with(")V")) answers = true;
  }
  if (answers) return true;
  if (names.contains(method)) {
    problem = "the Java method '" + method + "' returns nothing, so it takes no answer";
    return false;
  }
  problem = "the Java stand-in knows no method '" + method + "'";
  // Must come before the search below, as min_element on an empty set returns end(), which may not
  // be dereferenced.
  if (names.empty()) {
    problem += ": none is declared";
    return false;
  }
  // A name off only in its case is nearest of all; the case then breaks ties.
  const auto distance = [&](const std::string& name) {
    // Pairs compare by their first part, then the second. For "getname", "getName" scores (0, 1)
    // and beats "getnam" at (1, 1). On a full tie the alphabetically first name wins.
    return std::pair(editDistance(lowered(method), lowered(name)), editDistance(method, name));
  };
  const std::string nearest = *std::min_element(
      names.begin(), names.end(),
      [&](const std::string& a, const std::string& b) { return distance(a) < distance(b); });
  problem += ": the nearest is '" + nearest + "'";
  return false;
}

void StandIn::setAnswer(const std::string& method, const std::string& text) {
  answers_[method] = text;
}

std::string StandIn::answer(const std::string& method, const std::string& fallback) const {
  const auto it = answers_.find(method);
  // An answer set to empty text still counts as set and hides the fallback.
  return it != answers_.end() ? it->second : fallback;
}

void StandIn::reset() {
  answers_.clear();
  held_ = 0;
}

}  // namespace engine::java

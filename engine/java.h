// The bridge to static Java methods, and its stand-in.
//
// On this machine there is no Java side: the stand-in knows the methods that
// were declared to it (the Java side's own table), records every call in the
// trace, and answers queries with configurable text ("NO" for text queries,
// "0" for integer ones, unless set). A lookup of an undeclared method fails,
// as it would on a phone.
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace engine::java {

struct MethodInfo {
  std::string classPath;
  std::string method;
  std::string signature;
  bool classRefHeld = false;
};

using Arg = std::variant<int, std::string>;

// Fills `info` and holds a local reference to the class; false when the
// class or method is unknown.
bool getStaticMethodInfo(MethodInfo& info, const std::string& classPath, const std::string& method,
                         const std::string& signature);
void callStaticVoid(const MethodInfo& info, const std::vector<Arg>& args = {});
int callStaticInt(const MethodInfo& info, const std::vector<Arg>& args = {});
std::string callStaticString(const MethodInfo& info, const std::vector<Arg>& args = {});
// Lets go of the class reference taken by the lookup.
void releaseLocalRef(MethodInfo& info);

class StandIn {
 public:
  static StandIn& instance();
  void declare(const std::string& classPath, const std::string& method,
               const std::string& signature);
  void forget(const std::string& classPath, const std::string& method);
  [[nodiscard]] bool knows(const std::string& classPath, const std::string& method,
                           const std::string& signature) const;
  // Whether a method of this name that returns something is declared, in any
  // class, so an answer set for it is used; else false, and `problem` says
  // why: the method returns nothing, or none of the name is declared and the
  // nearest declared one is named, so that a slip of the case or of a letter
  // shows.
  [[nodiscard]] bool takesAnswer(const std::string& method, std::string& problem) const;
  // The text a query method answers from now on.
  void setAnswer(const std::string& method, const std::string& text);
  [[nodiscard]] std::string answer(const std::string& method, const std::string& fallback) const;
  // Class references taken and not yet released.
  [[nodiscard]] int heldReferences() const { return held_; }
  // Forgets answers and held references. The declared methods stay: they are
  // the Java side's table, declared once per process like the game's scenes.
  void reset();

 private:
  friend bool getStaticMethodInfo(MethodInfo&, const std::string&, const std::string&,
                                  const std::string&);
  friend void releaseLocalRef(MethodInfo&);
  std::set<std::tuple<std::string, std::string, std::string>> methods_;
  std::map<std::string, std::string> answers_;
  int held_ = 0;
};

}  // namespace engine::java

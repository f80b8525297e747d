// The key-value store: one file, written through atomically on every change.
// A file that cannot be read is set aside (renamed with a ".corrupt" suffix),
// a warning is logged once, and the store starts empty. A single value that
// no getter can take (a number out of its type's range, a list) is kept as it
// stands and written back unchanged; read as a kind it does not hold, a key
// gives its default with one warning.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <variant>

namespace engine {

class Store {
 public:
  static Store& instance();

  // Opens (or creates) the store file in `folder`.
  void open(const std::string& folder);
  [[nodiscard]] const std::string& path() const { return path_; }

  [[nodiscard]] int getInteger(const std::string& key, int fallback = 0) const;
  void setInteger(const std::string& key, int value);
  [[nodiscard]] bool getBool(const std::string& key, bool fallback = false) const;
  void setBool(const std::string& key, bool value);
  [[nodiscard]] float getFloat(const std::string& key, float fallback = 0) const;
  void setFloat(const std::string& key, float value);
  [[nodiscard]] std::string getString(const std::string& key,
                                      const std::string& fallback = {}) const;
  void setString(const std::string& key, const std::string& value);
  void flush();

  // Forgets everything in memory (the file stays); for tests.
  void reset();

 private:
  // The value under key when it holds a T, else the fallback; a key that holds
  // another kind is warned of once, as a `kind` ("an integer") it is not.
  template <class T>
  T valueOr(const std::string& key, const T& fallback, const char* kind) const;
  // Takes a key and value into memory and the file; false, with a warning,
  // when JSON cannot hold them as they stand.
  template <class T>
  bool put(const std::string& key, T value);
  void write() const;
  // A value as the file held it, when it fits no getter.
  struct Unusable {
    nlohmann::json value;
  };
  // Numbers are kept in double precision, so a value read and written back is
  // not rounded to a float on the way.
  using Value = std::variant<int, bool, double, std::string, Unusable>;
  static Value fromJson(const nlohmann::json& value);
  static nlohmann::json toJson(const Value& value);
  std::map<std::string, Value> values_;
  std::string path_;
  // Keys already warned of as holding another kind, so a getter called every
  // frame warns once.
  mutable std::set<std::string> warned_;
};

}  // namespace engine

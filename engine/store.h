// The key-value store: one file, written through atomically on every change.
// A file that cannot be read is set aside (renamed with a ".corrupt" suffix),
// a warning is logged once, and the store starts empty.
#pragma once

#include <map>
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
  // The value under key when it holds a T, else the fallback.
  template <class T>
  T valueOr(const std::string& key, const T& fallback) const;
  void write() const;
  using Value = std::variant<int, bool, float, std::string>;
  std::map<std::string, Value> values_;
  std::string path_;
};

}  // namespace engine

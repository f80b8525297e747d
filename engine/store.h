// The key-value store: one file, written through atomically on every change.
// Games that share a data folder share the store: each change is made under an
// exclusive lock on a file beside it, to the store as the file holds it at
// that moment, so only the keys this game changed are written over and what
// another game wrote meanwhile stays. A getter answers the store as this game
// last read or wrote it.
// Only a regular file of at most 1 MiB is read as the store. One that cannot
// be read, at the start or when it is read again to write a change, is set
// aside (renamed with a ".corrupt" suffix) with a warning; the store then
// starts empty, or writes what it last read. A single value that no getter
// can take (a number out of its type's range, a list) is kept as it stands and
// written back unchanged; read as a kind it does not hold, a key gives its
// default with one warning. A change that cannot be written stays in memory,
// is warned of once, and goes with the next change that can be.
#pragma once

#include <functional>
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
  // Sets key to what `change` makes of the integer the file holds under it
  // (0 when there is none), in one step that no other game can come between,
  // so a count that two games keep at once loses none of its steps.
  void changeInteger(const std::string& key, const std::function<int(int)>& change);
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
  // A value as the file held it, when it fits no getter.
  struct Unusable {
    nlohmann::json value;
  };
  // Numbers are kept in double precision, so a value read and written back is
  // not rounded to a float on the way.
  using Value = std::variant<int, bool, double, std::string, Unusable>;

  // The value under key when it holds a T, else the fallback; a key that holds
  // another kind is warned of once, as a `kind` ("an integer") it is not.
  template <class T>
  T valueOr(const std::string& key, const T& fallback, const char* kind) const;
  // Whether JSON can hold the key and value as they stand; a warning when not.
  template <class T>
  static bool fits(const std::string& key, const T& value);
  // Takes a key and value into memory and the file; false, with a warning,
  // when JSON cannot hold them as they stand.
  template <class T>
  bool put(const std::string& key, T value);
  // A change of this game's, in memory and among those to write.
  void keep(const std::string& key, Value value);
  // Runs `change` on the store as the file holds it now and writes the
  // result, all under the lock.
  void update(const std::function<void()>& change);
  // Takes in what the file holds, with this game's unwritten changes on top.
  // A file that cannot be read is set aside; when it cannot be, the store
  // keeps to memory from then on.
  void reread(bool opening);
  void write();
  // Warns once of a cause the writes fail for, until one succeeds again.
  void tellOnce(const std::string& problem);
  static Value fromJson(const nlohmann::json& value);
  static nlohmann::json toJson(const Value& value);

  std::map<std::string, Value> values_;
  // The changes of this game not yet in the file.
  std::map<std::string, Value> unwritten_;
  std::string path_;
  // Keys already warned of as holding another kind, so a getter called every
  // frame warns once.
  mutable std::set<std::string> warned_;
  std::set<std::string> told_;
  // Another game kept the lock past the wait at the last try.
  bool lockStuck_ = false;
};

}  // namespace engine

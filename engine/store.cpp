#include "engine/store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <vector>

#include "engine/checks.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/trace.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "store.json";
// Far past what the game stores; a larger file is not the store.
constexpr size_t kMostBytes = size_t{1} << 20;
constexpr std::chrono::seconds kLockWait{1};

// The first of NAME.corrupt, NAME.corrupt.1, ... that is not taken, so an
// earlier aside is never overwritten.
fs::path asideName(const fs::path& file) {
  fs::path aside = file;
  aside += ".corrupt";
  std::error_code error;
  for (int n = 1; fs::exists(fs::symlink_status(aside, error)); ++n) {
    aside = file;
    aside += ".corrupt." + std::to_string(n);
  }
  return aside;
}

// Temporaries are named after the store and the writing process.
std::string temporaryPrefix(const std::string& file) { return file + ".tmp."; }

// The lock beside the store file, held until the descriptor closes; made when
// missing, never written. `stuck` says another game kept it past the wait:
// while it does, the lock is only tried, so a stuck game costs this one the
// wait once rather than at every change.
std::optional<OpenFile> lockStore(const std::string& file, bool& stuck, std::string& problem) {
  const std::string name = file + ".lock";
  // Opened for writing, as some network file systems lock no other file; a
  // FIFO under the name does not stall the opening, and is refused.
  OpenFile lock(::open(name.c_str(),
                       O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
  struct stat facts {};
  if (!lock.isOpen() || ::fstat(lock.fd(), &facts) != 0) {
    problem = name + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(facts.st_mode)) {
    problem = name + " is not a regular file";
    return std::nullopt;
  }
  // A write holds the lock for well under a millisecond; a game that keeps it
  // longer is stopped or stuck, and is not waited for without end.
  const auto deadline =
      std::chrono::steady_clock::now() + (stuck ? std::chrono::seconds(0) : kLockWait);
  while (::flock(lock.fd(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      problem = "cannot lock " + name + ": " + std::strerror(errno);
      return std::nullopt;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      problem = name + " is held by another game for over a second";
      stuck = true;
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  stuck = false;
  return lock;
}

// Writes the whole text to a temporary of this process's own, made anew, and
// renames it over the store; the reason it failed for, else empty.
std::string replaceFile(const std::string& file, const std::string& text) {
  // Under the lock no other writer is between making its temporary and
  // renaming it, so any temporary there is left by a game that died writing.
  const fs::path folder = fs::path(file).parent_path();
  const std::string prefix = fs::path(temporaryPrefix(file)).filename().string();
  std::vector<fs::path> left;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with(prefix)) left.push_back(it->path());
  }
  for (const fs::path& path : left) fs::remove(path, error);

  const std::string temporary = temporaryPrefix(file) + std::to_string(::getpid());
  // Made exclusively, so nothing already under the name is ever opened.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno);
  std::string reason;
  for (size_t done = 0; done < text.size() && reason.empty();) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      reason = wrote < 0 ? std::strerror(errno) : "nothing could be written";
    } else {
      done += static_cast<size_t>(wrote);
    }
  }
  if (::close(fd) != 0 && reason.empty()) reason = std::strerror(errno);
  if (reason.empty()) {
    fs::rename(temporary, file, error);
    if (error) reason = error.message();
  }
  if (!reason.empty()) fs::remove(temporary, error);
  return reason;
}

void emitStore(const char* op, const std::string& key, nlohmann::json value) {
  Trace::instance().emit({{"ev", "store"}, {"op", op}, {"key", key}, {"value", std::move(value)}});
}

}  // namespace

Store::Value Store::fromJson(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  // Unsigned is tested first because is_number_integer is true for it too, and a huge one read as
  // int64_t would wrap: 18446744073709551615 would become -1 and pass the range test. A number out
  // of range drops to the end and is kept as Unusable.
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    if (number <= INT_MAX) return static_cast<int>(number);
  } else if (value.is_number_integer()) {
    const auto number = value.get<int64_t>();
    if (number >= INT_MIN && number <= INT_MAX) return static_cast<int>(number);
  } else if (value.is_number_float()) {
    const auto number = value.get<double>();
    // The bounds are float's, so getFloat can narrow what is kept: 1e39 goes to Unusable.
    if (within(number, -FLT_MAX, FLT_MAX)) return number;
  } else if (value.is_string()) {
    return value.get<std::string>();
  }
  return Unusable{value};
}

nlohmann::json Store::toJson(const Value& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Unusable>)
          return v.value;
        else
          return v;
      },
      value);
}

Store& Store::instance() {
  static Store store;
  return store;
}

void Store::open(const std::string& folder) {
  reset();
  std::error_code error;
  fs::create_directories(folder, error);
  path_ = (fs::path(folder) / kFileName).string();
  // A folder where the lock cannot be made cannot take a change either, and
  // the first change says so; the store is read all the same.
  std::string problem;
  const std::optional<OpenFile> lock = lockStore(path_, lockStuck_, problem);
  reread(true);
}

void Store::reread(bool opening) {
  if (nothingAt(path_)) return;
  std::string problem;
  const std::optional<std::string> text = readRegularFile(path_, kMostBytes, problem);
  // Nesting is measured first: writing a value back walks it recursively.
  const bool shallow = text && jsonNesting(*text) <= kMostNesting;
  if (text && !shallow) problem = "nests too deep";
  const nlohmann::json document =
      shallow ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (shallow && !document.is_object()) problem = "holds no JSON object";
  if (document.is_object()) {
    values_.clear();
    for (auto it = document.begin(); it != document.end(); ++it) {
      values_[it.key()] = fromJson(it.value());
    }
    for (const auto& [key, value] : unwritten_) values_[key] = value;
    return;
  }

  // Never read further: a FIFO or a device is renamed like any bad file.
  const fs::path aside = asideName(path_);
  std::error_code error;
  fs::rename(path_, aside, error);
  if (error) {
    // Writing now would replace the only copy; keep the store in memory alone.
    warn("store " + path_ + " cannot be read (" + problem + ") nor set aside (" + error.message() +
         "); settings will not be saved");
    path_.clear();
    return;
  }
  warn("store " + path_ + " cannot be read (" + problem + "); set aside as " + aside.string() +
       (opening ? ", starting empty" : ", writing again the settings read before"));
}

template <class T>
T Store::valueOr(const std::string& key, const T& fallback, const char* kind) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  // insert succeeds just for a key not yet in the set; put takes the key out again, so a later
  // mismatch warns anew.
  if (warned_.insert(key).second) {
    warn("store \"" + key + "\" holds " + toJson(it->second).dump().substr(0, 40) + ", not " +
         kind + ": reading its default");
  }
  return fallback;
}

template <class T>
bool Store::fits(const std::string& key, const T& value) {
  std::string problem;
  if (!isValidUtf8(key)) problem = "a key that is not UTF-8";
  if constexpr (std::is_same_v<T, std::string>) {
    if (!isValidUtf8(value)) problem = "a text that is not UTF-8";
  }
  if constexpr (std::is_same_v<T, double>) {
    // The file could not be read back with it in.
    if (!std::isfinite(value)) problem = "a number that is not finite";
  }
  if (problem.empty()) return true;
  warn("store \"" + validUtf8(key) + "\" cannot take " + problem + ": left as it was");
  return false;
}

template <class T>
bool Store::put(const std::string& key, T value) {
  if (!fits(key, value)) return false;
  update([&] { keep(key, std::move(value)); });
  return true;
}

void Store::keep(const std::string& key, Value value) {
  values_[key] = value;
  unwritten_[key] = std::move(value);
  warned_.erase(key);
}

void Store::update(const std::function<void()>& change) {
  std::optional<OpenFile> lock;
  if (!path_.empty()) {
    std::string problem;
    lock = lockStore(path_, lockStuck_, problem);
    if (lock) {
      reread(false);
    } else {
      tellOnce("store " + path_ + " could not be written (" + problem +
               "); it keeps its last copy");
    }
  }
  change();
  if (lock && !path_.empty()) write();
}

int Store::getInteger(const std::string& key, int fallback) const {
  return valueOr(key, fallback, "an integer");
}

void Store::setInteger(const std::string& key, int value) {
  if (put(key, value)) emitStore("setInteger", key, value);
}

void Store::changeInteger(const std::string& key, const std::function<int(int)>& change) {
  if (!fits(key, 0)) return;
  int value = 0;
  update([&] {
    value = change(getInteger(key));
    keep(key, value);
  });
  emitStore("setInteger", key, value);
}

bool Store::getBool(const std::string& key, bool fallback) const {
  return valueOr(key, fallback, "a boolean");
}

void Store::setBool(const std::string& key, bool value) {
  if (put(key, value)) emitStore("setBool", key, value);
}

float Store::getFloat(const std::string& key, float fallback) const {
  // A whole-numbered float reads back from the file as an integer.
  const auto it = values_.find(key);
  if (const auto* i = it != values_.end() ? std::get_if<int>(&it->second) : nullptr) {
    return static_cast<float>(*i);
  }
  // double is named because deduction would pick float, which Value does not hold.
  return static_cast<float>(valueOr<double>(key, fallback, "a number"));
}

void Store::setFloat(const std::string& key, float value) { put(key, static_cast<double>(value)); }

std::string Store::getString(const std::string& key, const std::string& fallback) const {
  return valueOr(key, fallback, "a text");
}

void Store::setString(const std::string& key, const std::string& value) { put(key, value); }

void Store::flush() {
  Trace::instance().emit({{"ev", "store"}, {"op", "flush"}});
  update([] {});
}

void Store::reset() {
  values_.clear();
  unwritten_.clear();
  path_.clear();
  warned_.clear();
  told_.clear();
  lockStuck_ = false;
}

void Store::write() {
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values_) document[key] = toJson(value);
  const std::string reason = replaceFile(path_, document.dump(2) + '\n');
  if (!reason.empty()) {
    tellOnce("store " + path_ + " could not be written (" + reason + "); it keeps its last copy");
    return;
  }
  unwritten_.clear();
  told_.clear();
}

void Store::tellOnce(const std::string& problem) {
  if (told_.insert(problem).second) warn(problem);
}

}  // namespace engine

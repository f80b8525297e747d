// The asset folder: files by name, and the stand-ins for missing ones.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/geometry.h"

namespace engine {

// Asset files that are read whole (particle, skeleton and atlas files,
// "placeholders.txt") are at most this large: far past any the game ships.
inline constexpr size_t kLargestAssetText = size_t{16} << 20;

class Assets {
 public:
  static Assets& instance();

  void setRoot(const std::string& folder);
  [[nodiscard]] const std::string& root() const { return root_; }
  // The full path of a file under the root, when it exists. Names come from
  // asset files too, so one that is absolute or climbs out with ".." finds
  // nothing and stands in.
  [[nodiscard]] std::optional<std::string> find(const std::string& name) const;
  [[nodiscard]] static bool staysInside(const std::string& name);
  // Warns once per name that a file is missing and stood in for.
  void warnMissing(const std::string& name, const char* kind);
  // The same for a file that is there but cannot be read.
  void warnUnreadable(const std::string& name, const char* kind);
  // The size of a missing picture's placeholder: 64 x 64, or what the
  // folder's "placeholders.txt" gives ("NAME W H" lines).
  [[nodiscard]] Size placeholderSize(const std::string& name) const;
  void reset();

 private:
  std::string root_;
  std::set<std::string> warned_;
  std::map<std::string, Size> placeholderSizes_;
};

}  // namespace engine

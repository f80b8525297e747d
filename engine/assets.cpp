#include "engine/assets.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <sstream>

#include "engine/checks.h"
#include "engine/files.h"
#include "engine/log.h"

namespace engine {

namespace fs = std::filesystem;
namespace {

// A stand-in picture's pixels are made for its size: past this side, one
// picture would take more memory than the whole game.
constexpr float kLargestPlaceholderSide = 4096;
constexpr float kDefaultPlaceholderSide = 64;

// Carriage returns are cut too, so a table with Windows line ends parses the same. Blank text
// gives an empty string.
std::string trim(const std::string& text) {
  auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Cuts the last word off `text` when it is a number.
bool takeLastNumber(std::string& text, float& value) {
  // Expects text without trailing blanks: after one, the last word would be empty and no number.
  // On false the text is unchanged, but value may already be overwritten, as by "64x", which stops
  // at the x.
  auto space = text.find_last_of(" \t");
  if (space == std::string::npos) return false;
  const char* begin = text.data() + space + 1;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || ptr != end) return false;
  text = trim(text.substr(0, space));
  return true;
}

}  // namespace

Assets& Assets::instance() {
  static Assets assets;
  return assets;
}

void Assets::setRoot(const std::string& folder) {
  root_ = folder;
  // Sizes belong to one folder, so the old ones go even when the new folder has no table. Names
  // already warned about are kept; reset() forgets those.
  placeholderSizes_.clear();
  // Said once here, else a folder named wrong shows only as every asset missing.
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (!fs::exists(status)) {
    warn("the asset folder " + folder + " is not there: every asset stands in");
  } else if (!fs::is_directory(status)) {
    warn("the asset folder " + folder + " is not a folder: every asset stands in");
  }
  const std::string tablePath = (fs::path(folder) / "placeholders.txt").string();
  std::string problem;
  const std::optional<std::string> text =
      fs::is_directory(status) ? readRegularFile(tablePath, kLargestAssetText, problem)
                               : std::nullopt;
  if (!text && fs::is_directory(status) && !nothingAt(tablePath))
    warn("placeholders.txt " + problem + ": not read");
  std::istringstream table(text.value_or(std::string()));
  std::string line;
  std::string refused;
  int refusedCount = 0;
  for (int number = 1; std::getline(table, line); ++number) {
    // Picture names may hold spaces, so the size is the last two words.
    std::string rest = trim(line);
    float height = 0;
    float width = 0;
    // Height comes off first because it is the last word: "big coin 120 80" gives 80, then 120,
    // and leaves "big coin". Lines without two closing numbers are skipped silently.
    if (!takeLastNumber(rest, height) || !takeLastNumber(rest, width) || rest.empty()) continue;
    // from_chars also accepts "inf" and "nan"; within() turns both away.
    if (!within(width, 0, kLargestPlaceholderSide) || !within(height, 0, kLargestPlaceholderSide)) {
      refused += (refused.empty() ? " " : ", ") + std::to_string(number);
      ++refusedCount;
      continue;
    }
    // When a name appears twice, the later line wins.
    placeholderSizes_[rest] = Size{width, height};
  }
  if (!refused.empty()) {
    const std::string side = std::to_string(static_cast<int>(kDefaultPlaceholderSide));
    warn(std::string("placeholders.txt: ") + (refusedCount > 1 ? "lines" : "line") + refused +
         " give no size of 0 to " + std::to_string(static_cast<int>(kLargestPlaceholderSide)) +
         " points a side; their pictures stand in at " + side + " x " + side);
  }
}

bool Assets::staysInside(const std::string& name) {
  const fs::path path(name);
  if (path.has_root_path()) return false;
  // Compares whole path parts, so "a..b.png" passes, while "x/../y.png" is refused although it
  // would end up inside.
  return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

std::optional<std::string> Assets::find(const std::string& name) const {
  if (root_.empty() || name.empty() || !staysInside(name)) return std::nullopt;
  std::error_code error;
  fs::path path = fs::path(root_) / name;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  return path.string();
}

void Assets::warnMissing(const std::string& name, const char* kind) {
  // The set is keyed by name alone, so a name reported here is not reported again as unreadable,
  // nor under another kind.
  if (!warned_.insert(name).second) return;
  if (staysInside(name)) {
    warn(std::string("missing ") + kind + " \"" + name + "\": using a stand-in");
  } else {
    warn(std::string(kind) + " \"" + name + "\" lies outside the asset folder: using a stand-in");
  }
}

void Assets::warnUnreadable(const std::string& name, const char* kind) {
  if (warned_.insert(name).second) {
    warn(std::string(kind) + " \"" + name + "\" cannot be read: using a stand-in");
  }
}

Size Assets::placeholderSize(const std::string& name) const {
  auto found = placeholderSizes_.find(name);
  return found != placeholderSizes_.end() ? found->second
                                          : Size{kDefaultPlaceholderSide, kDefaultPlaceholderSide};
}

void Assets::reset() {
  root_.clear();
  warned_.clear();
  placeholderSizes_.clear();
}

}  // namespace engine

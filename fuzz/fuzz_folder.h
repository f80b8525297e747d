// A scratch folder of the fuzz run's own, for the readers that take a file
// from a folder rather than a text.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// Made on first use, under the system's temporary folder; one per process.
inline const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "brinloft-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

}  // namespace fuzz

// An asset folder's "placeholders.txt" through the engine's reader: never a
// crash, and no stand-in picture is given a size past 4096 points a side.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = fuzz::scratchFolder();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(folder / "placeholders.txt", std::ios::binary) << text;
  engine::Assets& assets = engine::Assets::instance();
  assets.setRoot(folder.string());
  // Every name a line could give: the line up to any of its blanks, trimmed.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    for (size_t blank = line.find_first_of(" \t"); blank != std::string::npos;
         blank = line.find_first_of(" \t", blank + 1)) {
      const std::string name = line.substr(0, blank);
      const size_t first = name.find_first_not_of(" \t\r");
      if (first == std::string::npos) continue;
      const engine::Size size =
          assets.placeholderSize(name.substr(first, name.find_last_not_of(" \t\r") - first + 1));
      if (!(size.width >= 0 && size.width <= 4096 && size.height >= 0 && size.height <= 4096))
        std::abort();
    }
  }
  assets.reset();
  return 0;
}

// The store file: whatever it holds, opening it never crashes, and the file
// the store then writes is one it reads back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store.h"
#include "engine/trace.h"
#include "fuzz_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "LevelPlay1";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Trace::instance().setKeepInMemory(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& folder = fuzz::scratchFolder();
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "store.json", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  engine::Store& store = engine::Store::instance();
  store.open(folder.string());
  const bool setAside = fs::exists(folder / "store.json.corrupt");
  const int count = store.getInteger(kKey);
  static_cast<void>(store.getBool(kKey));
  static_cast<void>(store.getFloat(kKey));
  static_cast<void>(store.getString(kKey));
  store.setInteger(kKey, count);

  // What the store wrote must open again without being set aside, and hold
  // the same count.
  store.reset();
  store.open(folder.string());
  if (fs::exists(folder / "store.json.corrupt") != setAside) std::abort();
  if (fs::exists(folder / "store.json.corrupt.1")) std::abort();
  if (store.getInteger(kKey) != count) std::abort();
  store.reset();
  return 0;
}

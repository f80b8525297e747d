// Numbers and nesting in asset files are checked where the files are read: a
// number that is not finite, negative where a size or count is meant or past a
// sane bound, or a file nested past a sane depth, makes the file (or the line)
// stand in, with one warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets.h"
#include "engine/particle_definition.h"
#include "engine/skeleton_data.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
  std::ifstream in(fs::path(BRINLOFT_TEST_DATA) / "media" / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fixture with its one `from` changed to `to`.
std::string changed(const std::string& name, const std::string& from, const std::string& to) {
  std::string text = fixture(name);
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct Case {
  std::string text;
  const char* says;  // in the problem; empty when the file is read
};

// Each case through a reader that answers whether it read the text.
template <size_t N, class Read>
void expectRead(const Case (&cases)[N], Read read) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 300));
    std::string problem;
    EXPECT_EQ(read(c.text, problem), *c.says == '\0');
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }
}

TEST(AssetNumbersTest, AParticleFileWithANumberItCannotUseStandsIn) {
  const auto with = [](const std::string& key, const std::string& value) {
    return changed("sparks.plist", "<key>" + key + "</key><real>",
                   "<key>" + key + "</key><real>" + value + "</real><real>");
  };
  const std::string deep =
      "<plist><dict><key>maxParticles</key><real>1</real>"
      "<key>particleLifespan</key><real>1</real><key>a</key>" +
      std::string(100000, '<') + "</dict></plist>";
  std::string nested =
      "<plist><dict><key>maxParticles</key><real>1</real>"
      "<key>particleLifespan</key><real>1</real><key>a</key>";
  for (int i = 0; i < 200; ++i) nested += "<dict>";
  for (int i = 0; i < 200; ++i) nested += "</dict>";
  nested += "</dict></plist>";
  const Case cases[] = {
      {with("maxParticles", "1e30"), "maxParticles"},
      {with("maxParticles", "inf"), "maxParticles"},
      {with("maxParticles", "nan"), "maxParticles"},
      {with("maxParticles", "-1"), "maxParticles"},
      {with("maxParticles", "5001"), "maxParticles"},
      {with("maxParticles", "5000"), ""},
      {with("maxParticles", "0"), ""},
      {with("speed", "nan"), "speed"},
      {with("gravityy", "1e39"), "gravityy"},
      {with("angle", "-inf"), "angle"},
      {with("startColorRed", "1e300"), "startColorRed"},
      {with("duration", "1e7"), "duration"},
      {with("duration", "-1"), ""},
      {deep, "not XML"},
      {nested, "not XML"},
  };
  expectRead(cases, [](const std::string& text, std::string& problem) {
    return parseParticleDefinition(text, problem) != nullptr;
  });
}

TEST(AssetNumbersTest, ASkeletonWithANumberItCannotUseOrNestedTooDeepStandsIn) {
  const std::string deepKeys =
      "\"idle\": {\"x\": " + std::string(100000, '[') + std::string(100000, ']') + ", ";
  const Case cases[] = {
      {changed("figure.json", "\"y\": 50, \"length\": 50", "\"y\": 1e39, \"length\": 50"), "y of"},
      {changed("figure.json", "\"y\": 50, \"length\": 50", "\"y\": 50, \"length\": -1"),
       "length of"},
      {changed("figure.json", "\"rotation\": 0", "\"rotation\": 1e300"), "rotation of"},
      {changed("figure.json", "\"width\": 40, \"height\": 100", "\"width\": -40, \"height\": 100"),
       "width of"},
      {changed("figure.json", "{\"time\": 1.5", "{\"time\": -1"), "time of"},
      {changed("figure.json", "{\"time\": 1.5", "{\"time\": 1e9"), "time of"},
      {changed("figure.json", "{\"time\": 2,", "{\"time\": 1e39,"), "time of"},
      {changed("figure.json", "{\"time\": 1.5", "{\"time\": 3600"), ""},
      {changed("figure.json", "\"x\": 2", "\"x\": -2"), ""},
      {changed("figure.json", "\"idle\": {", deepKeys), "nested deeper"},
  };
  expectRead(cases, [](const std::string& text, std::string& problem) {
    SkeletonData data;
    return parseSkeletonJson(text, data, problem);
  });
}

TEST(AssetNumbersTest, AnAtlasWithARegionSizeItCannotUseStandsIn) {
  const Case cases[] = {
      {changed("figure.atlas", "size: 16, 32", "size: nan, 32"), "line 10"},
      {changed("figure.atlas", "size: 16, 32", "size: 16, inf"), "line 10"},
      {changed("figure.atlas", "size: 16, 32", "size: 16, -32"), "line 10"},
      {changed("figure.atlas", "size: 16, 32", "size: 1e9, 32"), "line 10"},
      {changed("figure.atlas", "xy: 16, 0", "xy: 16, nan"), "line 16"},
      {changed("figure.atlas", "size: 32,32", "size: 99999,32"), "line 3"},
      {changed("figure.atlas", "size: 16, 32", "size: 16384, 32"), ""},
  };
  expectRead(cases, [](const std::string& text, std::string& problem) {
    SkeletonData data;
    return parseAtlas(text, data, problem);
  });
}

TEST(AssetNumbersTest, APlaceholderLineWithASizeItCannotUseStandsInWithOneWarning) {
  const fs::path folder = fs::path(::testing::TempDir()) / "asset_numbers_placeholders";
  fs::create_directories(folder);
  std::ofstream(folder / "placeholders.txt") << "board.png 300 120\n"
                                                "huge.png 20000 20000\n"
                                                "flat.png nan 10\n"
                                                "endless.png 10 inf\n"
                                                "back.png -1 10\n"
                                                "edge.png 4096 4096\n"
                                                "over.png 4097 1\n"
                                                "none.png 0 0\n";
  Assets& assets = Assets::instance();
  assets.reset();
  ::testing::internal::CaptureStderr();
  assets.setRoot(folder.string());
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_NE(errors.find("lines 2, 3, 4, 5, 7 "), std::string::npos) << errors;
  const std::pair<const char*, Size> sizes[] = {
      {"board.png", {300, 120}}, {"huge.png", {64, 64}}, {"flat.png", {64, 64}},
      {"endless.png", {64, 64}}, {"back.png", {64, 64}}, {"edge.png", {4096, 4096}},
      {"over.png", {64, 64}},    {"none.png", {0, 0}},
  };
  for (const auto& [name, size] : sizes) EXPECT_EQ(assets.placeholderSize(name), size) << name;
  assets.reset();
  fs::remove_all(folder);
}

}  // namespace
}  // namespace engine

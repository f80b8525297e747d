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
#include <vector>

#include <zlib.h>

#include "engine/assets.h"
#include "engine/particle_definition.h"
#include "engine/skeleton_data.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary, so line endings and bytes arrive as stored. A file that cannot
// be opened gives an empty string, which `changed` then reports as text it could not find.
std::string fixture(const std::string& name) {
  std::ifstream in(fs::path(BRINLOFT_TEST_DATA) / "media" / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fixture with its one `from` changed to `to`.
std::string changed(const std::string& name, const std::string& from, const std::string& to) {
  std::string text = fixture(name);
  // The first occurrence is the one replaced, so `from` has to carry enough of its surroundings to
  // pick out the intended place.
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // Replacing at npos would throw, so a missing `from` fails the expectation above and hands back
  // the text as it was.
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
    // Cut to 300 characters because some cases run to hundreds of thousands of them.
    SCOPED_TRACE(c.text.substr(0, 300));
    std::string problem;
    // `says` sets both expectations: an empty one means the reader must accept the text, any other
    // that it must refuse it and name that phrase. Searching for an empty string succeeds at 0, so
    // the next check holds for accepted cases whatever `problem` contains.
    EXPECT_EQ(read(c.text, problem), *c.says == '\0');
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }
}

// A picture packed as a particle file embeds it: zlib, then base64.
std::string packedPicture(const std::vector<unsigned char>& bytes) {
  // compressBound() gives the worst case for the buffer; compress() then overwrites `size` with
  // the length really used, and the buffer is trimmed to it before encoding.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<unsigned char> packed(size);
  EXPECT_EQ(compress(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size())), Z_OK);
  packed.resize(size);
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < packed.size(); i += 3) {
    // Three bytes form one 24-bit number, read off as four 6-bit digits. Bytes past the end count
    // as zero and their digits become '='. A final group of the single byte 7 gives n = 0x070000,
    // digits 1 and 48, and so "Bw==".
    const uint32_t n = (packed[i] << 16) | (i + 1 < packed.size() ? packed[i + 1] << 8 : 0) |
                       (i + 2 < packed.size() ? packed[i + 2] : 0);
    text += kDigits[(n >> 18) & 63];
    text += kDigits[(n >> 12) & 63];
    text += i + 1 < packed.size() ? kDigits[(n >> 6) & 63] : '=';
    text += i + 2 < packed.size() ? kDigits[n & 63] : '=';
  }
  return text;
}

TEST(AssetNumbersTest, AParticleFileWithANumberItCannotUseStandsIn) {
  // Puts a new <real> straight after the key and leaves the old one behind it, so the fixture's
  // own value need not be known. The cases below rely on the reader taking the first value after a
  // key.
  const auto with = [](const std::string& key, const std::string& value) {
    return changed("sparks.plist", "<key>" + key + "</key><real>",
                   "<key>" + key + "</key><real>" + value + "</real><real>");
  };
  // The fixture with its embedded picture replaced by `bytes`, packed.
  const auto withPicture = [](const std::vector<unsigned char>& bytes) {
    std::string text = fixture("sparks.plist");
    const std::string key = "<key>textureImageData</key><string>";
    // The span to replace runs from just after the opening tag to the next closing one, whatever
    // the length of the embedded picture.
    const size_t from = text.find(key) + key.size();
    return text.replace(from, text.find("</string>", from) - from, packedPicture(bytes));
  };
  // Both deep texts carry a particle count and a lifespan, so a refusal cannot be put down to
  // those being absent. This one is a run of opening brackets that never become tags.
  const std::string deep =
      "<plist><dict><key>maxParticles</key><real>1</real>"
      "<key>particleLifespan</key><real>1</real><key>a</key>" +
      std::string(100000, '<') + "</dict></plist>";
  // Every tag here is closed, so it is the 200 levels of dictionaries and not broken markup that
  // must be refused, with the same message.
  std::string nested =
      "<plist><dict><key>maxParticles</key><real>1</real>"
      "<key>particleLifespan</key><real>1</real><key>a</key>";
  for (int i = 0; i < 200; ++i) nested += "<dict>";
  for (int i = 0; i < 200; ++i) nested += "</dict>";
  nested += "</dict></plist>";
  // The limits are tested from both sides: 5000 particles pass and 5001 do not. 1e39 and 1e300 are
  // finite as doubles but too large for a float, whose limit is about 3.4e38. A duration of -1 is
  // accepted although a count of -1 is not. The 4096 bytes of 7 are no image, yet they pass, so
  // this reader checks how far the data inflates and not what it shows.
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
      // A few kilobytes that inflate to 17 MiB: no picture is that large.
      {withPicture(std::vector<unsigned char>(17 << 20)), "inflates past"},
      {withPicture(std::vector<unsigned char>(4096, 7)), ""},
  };
  // A null definition is the reader's refusal, turned here into the yes or no that expectRead
  // compares.
  expectRead(cases, [](const std::string& text, std::string& problem) {
    return parseParticleDefinition(text, problem) != nullptr;
  });
}

TEST(AssetNumbersTest, ASkeletonWithANumberItCannotUseOrNestedTooDeepStandsIn) {
  // Opens the "idle" object with an extra member that holds 100000 nested arrays, each one closed.
  // The trailing comma lets the fixture's own members follow on, so it is depth that gets the file
  // refused.
  const std::string deepKeys =
      "\"idle\": {\"x\": " + std::string(100000, '[') + std::string(100000, ']') + ", ";
  // The sign matters by field: an x of -2 is read, while a negative length, width or time is
  // refused. Times have an upper bound too, since 3600 passes and 1e9, which a float can hold,
  // does not.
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
    // Fresh data for each case, so nothing read from one text can carry over into the next.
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
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before setRoot() below has the folder read.
  std::ofstream(folder / "placeholders.txt") << "board.png 300 120\n"
                                                "huge.png 20000 20000\n"
                                                "flat.png nan 10\n"
                                                "endless.png 10 inf\n"
                                                "back.png -1 10\n"
                                                "edge.png 4096 4096\n"
                                                "over.png 4097 1\n"
                                                "none.png 0 0\n";
  Assets& assets = Assets::instance();
  // The assets are one instance shared by the tests in this program, so it is reset before the
  // test and again after it.
  assets.reset();
  ::testing::internal::CaptureStderr();
  assets.setRoot(folder.string());
  const std::string errors = ::testing::internal::GetCapturedStderr();
  // One newline in all means one warning for the five bad lines together, not one each.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_NE(errors.find("lines 2, 3, 4, 5, 7 "), std::string::npos) << errors;
  const std::pair<const char*, Size> sizes[] = {
      {"board.png", {300, 120}}, {"huge.png", {64, 64}}, {"flat.png", {64, 64}},
      {"endless.png", {64, 64}}, {"back.png", {64, 64}}, {"edge.png", {4096, 4096}},
      {"over.png", {64, 64}},    {"none.png", {0, 0}},
  };
  // Refused lines fall back to 64 by 64. A side of 4096 is kept and 4097 is not, and 0 by 0 is
  // kept as given and does not turn into the fallback.
  for (const auto& [name, size] : sizes) EXPECT_EQ(assets.placeholderSize(name), size) << name;
  assets.reset();
  fs::remove_all(folder);
}

TEST(AssetPathTest, ANameFromAFileFindsNothingOutsideTheAssetFolder) {
  const fs::path top = fs::path(::testing::TempDir()) / "asset_paths";
  fs::create_directories(top / "assets" / "fonts");
  std::ofstream(top / "assets" / "fonts" / "inside.ttf") << "x";
  // This file really exists, so a failed find() below means that the name was refused and not that
  // there was nothing to find.
  std::ofstream(top / "outside.png") << "x";
  Assets& assets = Assets::instance();
  assets.reset();
  assets.setRoot((top / "assets").string());
  EXPECT_TRUE(assets.find("fonts/inside.ttf"));
  EXPECT_TRUE(assets.find("fonts/./inside.ttf"));
  // Three ways out of the folder: straight up, up through a subfolder that exists, and an absolute
  // path. The second climbs from assets/fonts by two levels to `top`, where outside.png lies.
  for (const std::string& name : std::vector<std::string>{
           "../outside.png", "fonts/../../outside.png", (top / "outside.png").string()}) {
    EXPECT_FALSE(assets.find(name)) << name;
    ::testing::internal::CaptureStderr();
    assets.warnMissing(name, "picture");
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("outside the asset folder"),
              std::string::npos)
        << name;
  }
  // Reset before the folder is deleted, so the shared instance does not keep a root that is gone.
  assets.reset();
  fs::remove_all(top);
}

}  // namespace
}  // namespace engine

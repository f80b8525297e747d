// Text from outside the program that is not UTF-8 (a Java answer, a file
// name, a script word, a log line) reaches the trace replaced, never thrown on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/checks.h"
#include "engine/log.h"
#include "engine/trace.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(OutsideTextTest, OnlyWellFormedUtf8PassesAndTheRestIsReplacedBytewise) {
  struct Case {
    std::string text;
    bool valid;
    std::string repaired;
  };
  // U+FFFD, the replacement character, in UTF-8. One stands for each bad byte, not for each bad
  // sequence, so a three-byte surrogate becomes three of them.
  const std::string r = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"plain", true, "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true,
       "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"\xFF", false, r},
      {"a\xFFz", false, "a" + r + "z"},
      {"\xC0\xAF", false, r + r},                  // overlong slash
      {"\xE0\x80\xAF", false, r + r + r},          // overlong, three bytes
      {"\xED\xA0\x80", false, r + r + r},          // a surrogate
      {"\xF4\x90\x80\x80", false, r + r + r + r},  // past U+10FFFF
      {"\xE2\x82", false, r + r},                  // cut short
      {"\xC3", false, r},
  };
  for (const Case& c : cases) {
    // The repaired text labels the case because it is valid UTF-8, which the raw text may not be.
    SCOPED_TRACE(c.repaired);
    EXPECT_EQ(isValidUtf8(c.text), c.valid);
    EXPECT_EQ(validUtf8(c.text), c.repaired);
  }
}

TEST(OutsideTextTest, TheTraceWritesBadBytesAsReplacementsInMemoryAndInItsFile) {
  const fs::path file = fs::path(testing::TempDir()) / "outside_text_trace.jsonl";
  Trace& trace = Trace::instance();
  trace.clear();
  trace.open(file.string());
  // The inner braces make "args" an array, since its elements are not pairs; "slots" below becomes
  // an object, so a bad byte is tried in a key as well as in values.
  trace.emit({{"ev", "java"}, {"ret", "YES\xFF"}, {"args", {"\xFE", 3}}});
  trace.emit({{"ev", "dump"}, {"slots", {{"arm\xC0", 1}}}});
  // A log line becomes the third event, with its words under "text".
  log("line \xFF");
  trace.close();

  const auto& events = trace.events();
  ASSERT_EQ(events.size(), 3U);
  EXPECT_EQ(events[0]["ret"], "YES\xEF\xBF\xBD");
  EXPECT_EQ(events[0]["args"][0], "\xEF\xBF\xBD");
  EXPECT_EQ(events[0]["args"][1], 3);
  EXPECT_TRUE(events[1]["slots"].contains("arm\xEF\xBF\xBD"));
  EXPECT_EQ(events[2]["text"], "line \xEF\xBF\xBD");
  std::ifstream in(file);
  size_t lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    // The parser rejects bytes that are not UTF-8, so a line that parses was repaired in the file
    // too, and it must equal the event kept in memory.
    EXPECT_EQ(nlohmann::json::parse(line), events[lines]);
  }
  EXPECT_EQ(lines, 3U);
  trace.clear();
  fs::remove(file);
}

}  // namespace
}  // namespace engine

// The day's step files (tests/play/day/) as script lines: the child's number
// put in for "{C}", and each `rub X Y N` made into N moves that wobble 4
// points about (X, Y), a finger rubbing one spot.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace play {

inline std::vector<std::string> stepLines(const std::string& name, int character) {
  std::ifstream in(std::string(BRINLOFT_DAY_STEPS) + "/" + name + ".txt");
  EXPECT_TRUE(in.good()) << name;
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) {
    for (size_t at = line.find("{C}"); at != std::string::npos; at = line.find("{C}")) {
      line.replace(at, 3, std::to_string(character));
    }
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command != "rub") {
      out.push_back(line);
      continue;
    }
    double x = 0;
    double y = 0;
    int count = 0;
    words >> x >> y >> count;
    for (int i = 0; i < count; ++i) {
      out.push_back("move " + std::to_string(x + (i % 2 == 0 ? 4 : -4)) + " " + std::to_string(y));
    }
  }
  return out;
}

}  // namespace play

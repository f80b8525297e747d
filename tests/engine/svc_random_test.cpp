// The shared generator: closed integer ranges, [0, 1) floats, seeded runs repeat.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/random.h"

namespace engine {
namespace {

TEST(RandomTest, RangesAreClosedFloatsStayBelowOneAndASeedRepeats) {
  Random& random = Random::instance();
  random.seed(5);
  std::set<int> seen;
  std::vector<float> first;
  for (int i = 0; i < 2000; ++i) {
    const int n = random.uniformInt(8, 9);
    seen.insert(n);
    const float f = random.uniform01();
    EXPECT_GE(f, 0.0F);
    EXPECT_LT(f, 1.0F);
    first.push_back(f);
  }
  EXPECT_EQ(seen, (std::set<int>{8, 9})) << "both ends are drawn";
  EXPECT_EQ(random.uniformInt(3, 3), 3);

  // The second pass makes the same calls in the same order. The integer draw is thrown away but
  // stays in, because both kinds of draw come from one generator and leaving one out could shift
  // the floats that follow.
  random.seed(5);
  for (int i = 0; i < 2000; ++i) {
    random.uniformInt(8, 9);
    ASSERT_EQ(random.uniform01(), first[static_cast<size_t>(i)]) << "draw " << i;
  }
}

}  // namespace
}  // namespace engine

// A folder of the running test's own under the test temporary directory,
// named for the suite's `prefix` and the test, made empty: parallel test
// processes never share one, and nothing an earlier run left is met.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tests {

inline std::filesystem::path freshTestFolder(const std::string& prefix) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) /
      (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace tests

#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace sky::test {

// A fresh folder for the running test. The random tail keeps runs of the same test apart
// (two build trees testing at once, or a repeated run), which a name alone would not.
inline std::filesystem::path UniqueTempDir(const std::string& prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::random_device rd;
  char tail[17];
  std::snprintf(tail, sizeof tail, "%08x%08x", rd(), rd());
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (prefix + "-" + (info ? info->name() : "none") + "-" + tail);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace sky::test

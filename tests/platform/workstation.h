// A throw-away workstation root for one test: the platform state is reset before and after, and the
// folder is removed afterwards, so no test sees another's files, clock, timers or sinks.
#ifndef FOLIOSET_TESTS_PLATFORM_WORKSTATION_H_
#define FOLIOSET_TESTS_PLATFORM_WORKSTATION_H_

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstring>
#include <string>

#include "platform/control.h"

namespace folio::platform::testing {

class WorkstationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/foliowin-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    Reset();
    SetRoot(root_);
  }
  void TearDown() override {
    Reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Writes a file at a path relative to the root, creating folders.
  void Put(const std::string& relative, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(root_) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  std::string Get(const std::string& relative) const {
    std::ifstream in(std::filesystem::path(root_) / relative, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  bool Exists(const std::string& relative) const {
    return std::filesystem::exists(std::filesystem::path(root_) / relative);
  }

  std::string root_;
};

}  // namespace folio::platform::testing

#endif  // FOLIOSET_TESTS_PLATFORM_WORKSTATION_H_

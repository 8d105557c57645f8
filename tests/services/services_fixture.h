#pragma once
// Every test runs below its own data root, so nothing touches the real home directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/application.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"
#include "platform/core/screen.h"
#include "support/test_engine.h"
#include "support/test_files.h"

namespace velmora::test {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Paths::setDataRoot(dir_.path());
    platform::Preferences::reload();
    platform::Screen::reset();
    platform::Application::reset();
  }

  const std::filesystem::path& root() const { return dir_.path(); }
  std::filesystem::path prefsFile() const { return root() / "config" / "prefs.json"; }


 private:
  TempDir dir_;
};

}  // namespace velmora::test

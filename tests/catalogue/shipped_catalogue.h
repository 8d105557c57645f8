/*
 * Loads the shipped catalogue once per suite into a static pointer, which the tests then share
 * read-only through c() and group(). If the read throws a FieldError, the pointer stays null and
 * the error's text is kept, so that SetUp fails each test with that text before its body runs.
 */
#pragma once
// The catalogue that ships with the game, read once per test suite.

#include <gtest/gtest.h>

#include <string>

#include "data/catalogue.h"
#include "platform/core/fields.h"
#include "platform/core/templates.h"

namespace velmora::test {

class ShippedCatalogue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::Resources::setAssetsRoot(VELMORA_ASSETS_DIR);
    try {
      catalogue_ = new Catalogue(Catalogue::read());
    } catch (const platform::FieldError& e) {
      error_ = e.what();
    }
  }
  static void TearDownTestSuite() {
    delete catalogue_;
    catalogue_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(catalogue_, nullptr) << error_; }
  const Catalogue& c() const { return *catalogue_; }

  // Linear search that gives the first group with this id, or null when there is none, so callers
  // must check before they dereference.
  const ColorPaletteGroup* group(const std::string& id) const {
    for (const auto& g : c().colorPaletteGroups)
      if (g.groupID == id) return &g;
    return nullptr;
  }

  static inline Catalogue* catalogue_ = nullptr;
  static inline std::string error_;
};

}  // namespace velmora::test

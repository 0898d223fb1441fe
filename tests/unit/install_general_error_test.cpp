// The text of the box for errors that escape a handler.

#include <gtest/gtest.h>

#include "install/GeneralError.h"

namespace varnel {
namespace {

// Catches: a full stop added after one, or after a character that sorts
// before it, or missing after a letter or digit.
TEST(GeneralErrorTest, FullStopOnlyAfterCharactersThatSortAfterIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"Stream read error", "Stream read error."},
      {"'' is not a valid integer value", "'' is not a valid integer value."},
      {"Ends in a digit 7", "Ends in a digit 7."},
      {"Already ends.", "Already ends."},
      {"Ends in a bracket)", "Ends in a bracket)"},
      {"Ends in a bang!", "Ends in a bang!"},
      {"Ends in a slash/", "Ends in a slash/."},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GeneralErrorText(c.message), c.shown) << c.message;
}

}  // namespace
}  // namespace varnel

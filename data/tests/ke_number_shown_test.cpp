// Personnel and company numbers in the one form the clerk reads.

#include <gtest/gtest.h>

#include "ke_number_shown.h"

namespace {

TEST(KeNumberShown, SixDigitsOrTheStoredText) {
  const struct {
    const char *stored;
    const char *shown;
  } cases[] = {{"1", "000001"},       {"0002", "000002"}, {"123456", "123456"},
               {"000100", "000100"}, {"1234567", "1234567"}, {"12a", "12a"},
               {"", ""},             {" 1", " 1"},         {nullptr, ""}};
  for (const auto &c : cases)
    EXPECT_EQ(ke_number_shown(c.stored), c.shown) << (c.stored ? c.stored : "(null)");
}

}  // namespace

// Digits 6 to 9 of the activity key proposed from the old key and the
// person group.

#include <gtest/gtest.h>

#include "tevqKesaAngttConvOld.h"

TEST(AngttConvOld, ProposalsFromTheOldKey) {
  struct {
    const char *old;
    int pgrp;
    const char *want;
  } cases[] = {
      {"42", 101, "9211"}, {"43", 101, "4111"}, {"32", 101, "9311"}, {"92", 105, "9214"},
      // every fixed-term group, full and part time
      {"43", 102, "4113"}, {"43", 105, "4113"}, {"43", 106, "4113"}, {"43", 110, "4113"},
      {"83", 102, "4114"}, {"93", 106, "4114"}, {"83", 101, "4112"}, {"43", 109, "4111"},
      // training 5 and 6, unknown training, position 3 with training 4
      {"15", 101, "4511"}, {"16", 101, "4511"}, {"17", 101, "9911"}, {"34", 101, "4311"},
      // nothing usable
      {"", 101, "9911"}, {nullptr, 110, "9913"}, {"x", 101, "9911"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(tevqKesaAngttConvOld(c.old, c.pgrp), c.want)
        << (c.old ? c.old : "(null)") << " / " << c.pgrp;
}

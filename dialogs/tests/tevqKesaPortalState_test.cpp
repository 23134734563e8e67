// The portal state record: its start values and the stop flag that follows
// the run flag.

#include <gtest/gtest.h>

#include "tevqKesaPortalState.h"

TEST(TevqKesaPortalState, RunFlagDrivesStopFlag) {
  tevqKesaPortalState s;
  EXPECT_TRUE(s.isRunning());
  EXPECT_FALSE(s.isImporting());
  EXPECT_FALSE(s.stopFlag()->load());
  s.setImporting(true);
  s.setRunning(false);
  EXPECT_TRUE(s.isImporting());
  EXPECT_FALSE(s.isRunning());
  EXPECT_TRUE(s.stopFlag()->load());
  s.setRunning(true);
  EXPECT_FALSE(s.stopFlag()->load());
}
